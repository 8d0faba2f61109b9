"""Drives the reference board from outside: keys and pointer in; screen, log, NVRAM and resets out."""

import json
import os
import re
import socket
import subprocess
import sys
import time
from pathlib import Path

from PIL import Image, ImageOps

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "board" / "machine"))

from machine import DEFAULT_LOADER_PATH, FIRMWARE, Board, ipxe_network
from nvram import Nvram

NEXT_RELEASE = FIRMWARE.parent / "next-release"
NEXT_CAPSULE = NEXT_RELEASE / "VYX-Q200X-LTD-SERIES-VEMO-1203.CAP"

SETUP_ENTERED = "03050007"
NETWORK_STACK_GUID = "D1405D16-7AFC-4695-BB12-41459D3695A2"

# The firmware takes a burst of keys for one, and a move during a click for none, so input is paced: each
# event waits until the machine has had this many seconds of its own since the last one.
_INPUT_PAUSE = 0.15
_TABLET_RANGE = 0x7FFF
_KEY_NAMES = {
    " ": "spc",
    ".": "dot",
    ",": "comma",
    "-": "minus",
    "+": "shift+equal",
    "_": "shift+minus",
    "\\": "backslash",
    "/": "slash",
    ":": "shift+semicolon",
    "\n": "ret",
}


class VirtualMachine(Board):
    # Seconds. Only a failing test waits this long.
    patience = 180

    def __init__(self, folder):
        super().__init__(folder)
        self.variables = Nvram(self.nvram)
        self.resets = 0
        self._process = None
        self._processor = None
        # Those of Board.command for every power-on.
        self.devices = {}
        self.tpm = None
        # Where the last move took the pointer; None before the first.
        self.pointer = None

    def use_secure_platform(self, tpm, adapters=3):
        """The platform's Secure Boot build with a TPM 2.0, and adapters with iPXE's option ROM, on which the
        board's network stack is on."""
        self.devices = {"secure_boot": True, "network": ipxe_network(adapters)}
        self.tpm = tpm
        self.switch_network_stack_on()

    def switch_network_stack_on(self):
        """A new board has it off. On, with network boot over IPv4 and one check for a cable."""
        self.variables.set("NetworkStackVar", bytes([1, 1, 0, 0, 0, 1, 0, 0]), NETWORK_STACK_GUID, attributes=3)

    def install_client(self, name):
        """Makes tests/vm/clients/NAME.cpp what the system disk boots."""
        self.disk.put(DEFAULT_LOADER_PATH, FIRMWARE / f"{name}.efi")

    def power_on(self, *extra, launcher=(), **devices):
        """`devices` are those of Board.command; `launcher` is a command that runs QEMU, such as nsenter."""
        ours, theirs = socket.socketpair()
        monitor = ["-chardev", f"socket,id=qmp,fd={theirs.fileno()}", "-mon", "chardev=qmp,mode=control"]
        self.log.write_bytes(b"")
        self._log_position = 0
        if self.tpm:
            devices = {"tpm": self.tpm.serve(), **devices}
        command = [*launcher, *self.command(**{**self.devices, **devices}), "-display", "none", *monitor, *extra]
        self._process = subprocess.Popen(command, pass_fds=[theirs.fileno()], stdin=subprocess.DEVNULL)
        theirs.close()
        ours.settimeout(self.patience)
        self._monitor = ours.makefile("rw")
        self.qmp("qmp_capabilities")
        thread = self.qmp("query-cpus-fast")[0]["thread-id"]
        self._processor = Path(f"/proc/{self._process.pid}/task/{thread}")

    @property
    def pid(self):
        """Of QEMU, for a test that cuts the power."""
        return self._process.pid

    def power_off(self):
        if self._process:
            _stop(self._process)
            self._process = None

    def cut_power(self):
        """As a power cut: the machine gets no chance to finish anything."""
        self._process.kill()
        self._process.wait()
        self._process = None

    def reset(self):
        self.qmp("system_reset")

    def qmp(self, command, **arguments):
        self._monitor.write(json.dumps({"execute": command, "arguments": arguments}) + "\n")
        self._monitor.flush()
        for line in self._monitor:
            answer = json.loads(line)
            assert "error" not in answer, answer
            if "return" in answer:
                return answer["return"]
            if answer.get("event") == "RESET":
                self.resets += 1
        raise AssertionError("the virtual machine has ended")

    # Waiting

    def wait_until(self, condition, what, meanwhile=None):
        """Returns the condition's first true value. A failure leaves a screenshot in the state folder."""
        deadline = time.monotonic() + self.patience
        while not (result := condition()):
            if time.monotonic() > deadline:
                self.screenshot().save(self.folder / "timeout.png")
                raise AssertionError(f"never saw {what}; see {self.folder}\n{self.log_text()[-2000:]}")
            if meanwhile:
                meanwhile()
            time.sleep(0.1)
        return result

    def log_text(self):
        return self.log.read_text(encoding="latin-1")

    def wait_for_log(self, pattern, meanwhile=None):
        """The next match of a regular expression, behind the last one that was waited for."""
        search = re.compile(pattern).search
        match = self.wait_until(lambda: search(self.log_text(), self._log_position), repr(pattern), meanwhile)
        self._log_position = match.end()
        return match

    def wait_for_reset(self):
        """Returns once for each reset."""
        self.wait_until(lambda: self.qmp("query-status") and self.resets, "a reset")
        self.resets -= 1

    def wait_for_text(self, text, box=None):
        """Where on the screen the words are."""
        return self.wait_until(lambda: self.find_text(text, box), f"{text!r} on the screen")

    def enter_setup(self, key="f2"):
        """Taps the key through POST, as a user does."""
        self.wait_for_log("board: ready")
        self.wait_for_log(SETUP_ENTERED, meanwhile=lambda: self.press(key))

    def enter_advanced_mode(self):
        """Enters setup, which a new board opens in Quick mode, and goes on to the advanced frame."""
        self.enter_setup()
        self.wait_for_text("Boot Priority")
        self.press("f7")
        self.wait_for_text("Asset Tag")

    # Input

    def _processor_state(self):
        """Whether the machine's processor is waiting for nothing but an interrupt, and the seconds it has run.

        A busy host keeps a running processor waiting for a core, so that its time passes slower than the
        clock on the wall; a halted one is idle and takes input as soon as it comes."""
        try:
            state = (self._processor / "stat").read_text().rsplit(")", 1)[1].split()[0]
            ran = int((self._processor / "schedstat").read_text().split()[0]) / 1e9
        except (OSError, TypeError):
            return True, 0.0
        return state not in "RD", ran

    def _pause(self):
        """Gives the machine _INPUT_PAUSE seconds of its own time to take the last input."""
        had, (_, ran), now = 0.0, self._processor_state(), time.monotonic()
        while had < _INPUT_PAUSE:
            time.sleep(0.01)
            (idle, ran_now), later = self._processor_state(), time.monotonic()
            had += later - now if idle else ran_now - ran
            ran, now = ran_now, later

    def press(self, *keys):
        """QEMU's key names; "ctrl+f2" holds both."""
        for key in keys:
            codes = [{"type": "qcode", "data": name} for name in key.split("+")]
            self.qmp("send-key", keys=codes, **{"hold-time": 10})
            self._pause()

    def type(self, text):
        self.press(*(_KEY_NAMES.get(c, f"shift+{c.lower()}" if c.isupper() else c) for c in text))

    def _send_pointer(self, kind, *data):
        self.qmp("input-send-event", events=[{"type": kind, "data": item} for item in data])
        self._pause()

    def move(self, x, y):
        width, height = self.screenshot().size
        scaled = {"x": (x + 0.5) / width, "y": (y + 0.5) / height}
        self._send_pointer("abs", *({"axis": a, "value": int(v * _TABLET_RANGE)} for a, v in scaled.items()))
        self.pointer = (x, y)

    def button(self, down, name="left"):
        self._send_pointer("btn", {"button": name, "down": down})

    def click(self, x, y, name="left"):
        self.move(x, y)
        self.button(True, name)
        self.button(False, name)

    def click_text(self, text):
        self.click(*self.wait_for_text(text))

    # The screen

    def screenshot(self):
        path = self.folder / "screen.ppm"
        self.qmp("screendump", filename=str(path))
        return Image.open(path).convert("RGB")

    def find_text(self, text, box=None):
        """The middle of the first place where character recognition reads the words, or None.

        `box` (left, top, right, bottom) reads only that part of the screen."""
        wanted = _letters(text)
        left, top, *_ = box or (0, 0)
        screen = self.screenshot()
        for words in _read_lines(screen.crop(box) if box else screen, self.folder / "page.png"):
            for first in range(len(words)):
                if "".join(word for word, _ in words[first:]).startswith(wanted):
                    x, y = words[first][1]
                    return left + x, top + y
        return None

    def read_line(self, box, characters):
        """What character recognition reads in that part of the screen, as one line of these characters only.
        It is zoomed further than for find_text, which tells digits and capitals apart more surely."""
        command = [*_recognise(self.screenshot().crop(box), self.folder / "page.png", zoom=4), "--psm", "7"]
        command += ["-c", f"tessedit_char_whitelist={characters}"]
        return subprocess.run(command, capture_output=True, text=True, env=_ONE_THREAD).stdout.strip()


class Tpm:
    """A TPM 2.0 emulator whose state outlives the machines that use it, one after the other. The emulator
    ends with the machine that it served, so each power-on starts it again on the same state."""

    def __init__(self, folder):
        self._state = folder / "state"
        self._state.mkdir(parents=True, exist_ok=True)
        self.socket = folder / "control.sock"
        self._process = None

    def serve(self):
        """The control socket, once the emulator listens on it."""
        if self._process and self._process.poll() is None:
            return self.socket
        self.socket.unlink(missing_ok=True)
        command = ["swtpm", "socket", "--tpm2", "--tpmstate", f"dir={self._state}"]
        command += ["--ctrl", f"type=unixio,path={self.socket}"]
        self._process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        deadline = time.monotonic() + VirtualMachine.patience
        while not self.socket.exists():
            assert self._process.poll() is None, "the TPM emulator did not start"
            assert time.monotonic() < deadline, "the TPM emulator never opened its socket"
            time.sleep(0.05)
        return self.socket

    def stop(self):
        if self._process:
            _stop(self._process)
            self._process = None


def _stop(process, grace=30):
    """Asks a process to end, and kills it when it has not within the grace: QEMU can hang as it quits."""
    process.terminate()
    try:
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def _letters(text):
    """What recognition can be trusted with: no punctuation, no case, and look-alikes as one."""
    return re.sub(r"[^a-z0-9]", "", text.lower()).translate(str.maketrans("oil", "011"))


_ONE_THREAD = {**os.environ, "OMP_THREAD_LIMIT": "1"}


def _recognise(screen, scratch, zoom):
    """The start of a command that reads the screen, which it saves as dark text on light, `zoom` times larger."""
    page = ImageOps.invert(screen.convert("L")).resize((screen.width * zoom, screen.height * zoom), Image.BICUBIC)
    page.save(scratch, compress_level=1)
    return ["tesseract", scratch, "-"]


def _read_lines(screen, scratch):
    """The screen's lines of text, each a list of (letters, position)."""
    zoom = 2
    command = [*_recognise(screen, scratch, zoom), "--psm", "11", "-c", "thresholding_method=2", "tsv"]
    table = subprocess.run(command, capture_output=True, text=True, env=_ONE_THREAD).stdout
    lines = {}
    for row in table.splitlines()[1:]:
        *numbers, _, word = row.split("\t")
        _, _, block, paragraph, line, _, left, top, width, height = map(int, numbers)
        if _letters(word):
            middle = ((left + width // 2) // zoom, (top + height // 2) // zoom)
            lines.setdefault((block, paragraph, line), []).append((_letters(word), middle))
    return lines.values()

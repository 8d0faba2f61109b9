"""An Internet provider's access concentrator: Debian's pppoe-server and pppd, in a small Linux guest of its own,
as the host's kernel may have no PPP. It runs in the namespace of an Internet, whose name and web servers it
routes the sessions to. pppoe-server runs each session's pppd over a pty to its own PPPoE relay.

    namespace: "line" (the board's adapter) -- bridge "exchange" -- "access" = guest eth0, PPPoE
               "uplink" 203.0.113.129 ----------------------------- guest eth1 203.0.113.130, routing
"""

import getpass
import os
import re
import select
import shutil
import subprocess
import time
from pathlib import Path

from internet import HOST, RESOLVER, SILENT, WEB_SERVER, Internet

# The guest's addresses. Its name servers: one that never answers, and one that does and is not the fallback.
UPLINK, GUEST_UPLINK = "203.0.113.129", "203.0.113.130"
LOCAL, FIRST_CLIENT = "203.0.113.161", "203.0.113.170"
CLIENTS = "203.0.113.160/27"
SILENT_NAME_SERVER, NAME_SERVER_OF_THE_LINK = SILENT, RESOLVER
# The password holds a space, which must reach pppd as typed.
ACCOUNT, PASSWORD = "me", "secret 4isp"
BOARD_MAC = "02:00:00:00:00:b0"
_LCP = "0xc021"
_FIELDS = [
    "eth.src",
    "pppoe.code",
    "ppp.protocol",
    "ppp.code",
    "lcp.opt.magic_number",
    "lcp.magic_number",
    "ip.dst",
    "udp.dstport",
]

_CACHE = Path(os.environ.get("XDG_CACHE_HOME", Path.home() / ".cache")) / "vemo-setup" / "kernel"
_PROGRAMS = ["/usr/sbin/pppd", "/usr/sbin/pppoe-server", "/usr/sbin/pppoe"]
_MODULES = ["e1000", "ppp_async"]
_CONCENTRATOR_MAC = "02:00:00:00:0a:c0"
_DONE = "--done--"
# Seconds. Only a failing test waits this long.
_PATIENCE = 120

_INIT = f"""#!/bin/busybox sh
/bin/busybox mkdir -p /sbin /usr/bin /usr/sbin /proc /sys /dev /tmp /var/run /var/log /etc/ppp
/bin/busybox --install -s
mount -t proc proc /proc; mount -t sysfs sys /sys; mount -t devtmpfs dev /dev
mkdir -p /dev/pts; mount -t devpts devpts /dev/pts
for module in $(cat /modules); do insmod "$module"; done
ip link set lo up; ip link set eth0 up; ip link set eth1 up
ip address add {GUEST_UPLINK}/30 dev eth1; ip route add default via {UPLINK}
sysctl -q -w net.ipv4.ip_forward=1
echo ready > /dev/ttyS1
exec setsid sh -c 'stty -echo; while read -r command; do eval "$command"; done' </dev/ttyS1 >/dev/ttyS1 2>&1
"""

# What every session gets, whichever way it authenticates. The first name server is the primary.
_PPPD_OPTIONS = f"""auth
debug
logfile /tmp/pppd.log
ms-dns {SILENT_NAME_SERVER}
ms-dns {NAME_SERVER_OF_THE_LINK}
"""
_SECRETS = f'"{ACCOUNT}" * "{PASSWORD}" *\n'


def _kernel_package():
    """Downloads Debian's kernel once; it is not installed, only taken apart."""
    _CACHE.mkdir(parents=True, exist_ok=True)
    depends = subprocess.run(["apt-cache", "depends", "linux-image-amd64"], capture_output=True, text=True, check=True)
    name = next(line.split()[-1] for line in depends.stdout.splitlines() if "Depends: linux-image-" in line)
    found = sorted(_CACHE.glob(f"{name}_*.deb"))
    if not found:
        download = ["apt-get", "download", "-qq", "-o", f"APT::Sandbox::User={getpass.getuser()}", name]
        subprocess.run(download, cwd=_CACHE, check=True, capture_output=True)
        found = sorted(_CACHE.glob(f"{name}_*.deb"))
    return found[-1]


def _libraries(programs):
    needed = set()
    for program in programs:
        listing = subprocess.run(["ldd", program], capture_output=True, text=True, check=True).stdout
        needed.update(word for word in listing.split() if word.startswith("/"))
    return needed


def _module_paths(root, modules):
    """In the order that insmod needs: each after what it depends on, as its own modinfo says."""
    (base,) = (root / "lib" / "modules").iterdir()
    found = {path.stem.replace("-", "_"): path for path in base.rglob("*.ko")}
    ordered = []

    def visit(name):
        path = found.get(name.replace("-", "_"))
        if path is None:  # built into the kernel
            return
        depends = re.search(rb"\0depends=([^\0]*)", path.read_bytes()).group(1).decode()
        for need in filter(None, depends.split(",")):
            visit(need)
        if path not in ordered:
            ordered.append(path)

    for module in modules:
        visit(module)
    return [path.relative_to(base) for path in ordered], base


def _cpio(folder, output):
    """A newc archive of the folder, as the kernel unpacks an initramfs."""
    with open(output, "wb") as archive:
        for number, path in enumerate([*sorted(folder.rglob("*")), None], start=1):
            if path is None:
                name, mode, data = "TRAILER!!!", 0, b""
            else:
                status = path.lstat()
                name, mode = str(path.relative_to(folder)), status.st_mode
                data = os.readlink(path).encode() if path.is_symlink() else path.read_bytes() if path.is_file() else b""
            encoded = name.encode() + b"\0"
            fields = [number, mode, 0, 0, 1, 0, len(data), 0, 0, 0, 0, len(encoded), 0]
            header = b"070701" + b"".join(b"%08X" % field for field in fields)
            archive.write(header + encoded + b"\0" * (-(110 + len(encoded)) % 4))
            archive.write(data + b"\0" * (-len(data) % 4))


def build_guest(folder):
    """The kernel and an initramfs with busybox, the concentrator and pppd. Returns their paths."""
    folder = Path(folder)
    kernel_files = folder / "kernel"
    subprocess.run(["dpkg-deb", "-x", _kernel_package(), kernel_files], check=True)
    root = folder / "root"
    (root / "bin").mkdir(parents=True)
    shutil.copy("/bin/busybox", root / "bin" / "busybox")
    for program in [*_PROGRAMS, *_libraries(_PROGRAMS)]:
        target = root / program.lstrip("/")
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(program, target)
    (root / "etc" / "ppp").mkdir(parents=True)
    modules, base = _module_paths(kernel_files, _MODULES)
    for module in modules:
        target = root / "modules.d" / module
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(base / module, target)
    (root / "modules").write_text("".join(f"/modules.d/{module}\n" for module in modules))
    (root / "etc" / "ppp" / "pap-secrets").write_text(_SECRETS)
    (root / "etc" / "ppp" / "chap-secrets").write_text(_SECRETS)
    (root / "init").write_text(_INIT)
    (root / "init").chmod(0o755)
    initramfs = folder / "initramfs.cpio"
    _cpio(root, initramfs)
    (kernel,) = (kernel_files / "boot").glob("vmlinuz-*")
    return kernel, initramfs


class Isp:
    """The concentrator's guest, booted once; each `serve` starts a new concentrator with its own pppd options."""

    def __init__(self, internet: Internet):
        self.internet = internet
        folder = internet.folder / "isp"
        folder.mkdir()
        kernel, initramfs = build_guest(folder)
        internet.run_ip(
            "link add exchange type bridge",
            "tuntap add line mode tap",
            "tuntap add access mode tap",
            "link set line master exchange",
            "link set access master exchange",
            "link set line up",
            "link set access up",
            "link set exchange up",
            "tuntap add uplink mode tap",
            f"address add {UPLINK}/30 dev uplink",
            "link set uplink up",
            f"route add {CLIENTS} via {GUEST_UPLINK}",
        )
        internet.start_resolver(f"{HOST}. A {WEB_SERVER}")
        command = [
            *("qemu-system-x86_64", "-nodefaults", "-display", "none", "-m", "256"),
            *("-kernel", kernel, "-initrd", initramfs, "-append", "console=ttyS0 panic=-1 quiet"),
            *("-serial", f"file:{folder / 'console.log'}", "-chardev", "stdio,id=control,signal=off"),
            *("-serial", "chardev:control", "-no-reboot"),
            *("-netdev", "tap,id=access,ifname=access,script=no,downscript=no,vnet_hdr=off"),
            *("-device", f"e1000,netdev=access,mac={_CONCENTRATOR_MAC}"),
            *("-netdev", "tap,id=uplink,ifname=uplink,script=no,downscript=no,vnet_hdr=off"),
            *("-device", "e1000,netdev=uplink"),
        ]
        self.password = PASSWORD
        self._output, self._lines = b"", []
        self._guest = internet.start(*command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self._read_until("ready")
        self._capture = self._packets = None

    def _read_until(self, marker):
        """The guest's lines up to the one that starts with the marker, and that line."""
        deadline = time.monotonic() + _PATIENCE
        while (end := self._output.find(b"\n")) < 0 or not self._output.startswith(marker.encode()):
            if end >= 0:
                self._lines.append(self._output[: end + 1].decode(errors="replace"))
                self._output = self._output[end + 1 :]
                continue
            ready, _, _ = select.select([self._guest.stdout], [], [], max(0, deadline - time.monotonic()))
            chunk = os.read(self._guest.stdout.fileno(), 4096) if ready else b""
            if not chunk:
                raise AssertionError(f"no {marker} from the concentrator's guest: {''.join(self._lines)}")
            self._output += chunk.replace(b"\r", b"")
        line, self._output = self._output[: end + 1].decode(), self._output[end + 1 :]
        lines, self._lines = "".join(self._lines), []
        return line, lines

    def run(self, command):
        """Runs a shell command in the guest and returns its output; a failure fails the test."""
        self._guest.stdin.write(f"{command}; echo {_DONE} $?\n".encode())
        self._guest.stdin.flush()
        line, output = self._read_until(_DONE)
        assert line.split()[1] == "0", f"{command}: {output}"
        return output

    @property
    def launcher(self):
        return self.internet.launcher

    def serve(self, *options):
        """A new concentrator with no service name of its own, whose pppd takes these options besides those of
        every session. It records what crosses the line from now on."""
        self.run("killall -q pppoe-server pppd; true")
        text = (_PPPD_OPTIONS + "".join(f"{option}\n" for option in options)).replace("\n", "\\n")
        self.run(f"printf '{text}' > /etc/ppp/pppoe-server-options; rm -f /tmp/pppd.log")
        self.run(f"pppoe-server -I eth0 -L {LOCAL} -R {FIRST_CLIENT} -N 4")

    def kill_sessions(self):
        """pppd takes its PPPoE relay with it before its goodbye gets out; the relay sends a PADT."""
        self.run("killall pppd")

    def pppd_log(self):
        return self.run("cat /tmp/pppd.log 2>/dev/null; true")

    def wait_for_log(self, text):
        deadline = time.monotonic() + _PATIENCE
        while text not in (log := self.pppd_log()):
            assert time.monotonic() < deadline, f"pppd never logged {text!r}: {log}"
            time.sleep(0.5)

    def adapters(self):
        """QEMU's arguments for the board's adapter on the line to the concentrator."""
        return [
            *("-netdev", "tap,id=line,ifname=line,script=no,downscript=no,vnet_hdr=off"),
            *("-device", f"virtio-net-pci,netdev=line,mac={BOARD_MAC},romfile="),
        ]

    def start_capture(self, path):
        """tshark on the board's line, until `capture`."""
        self._packets = None
        self._capture_path = path
        self._capture = self.internet.start("tshark", "-q", "-i", "line", "-w", path, stderr=subprocess.PIPE)
        said = b""
        while b"Capturing on" not in said:
            ready, _, _ = select.select([self._capture.stderr], [], [], _PATIENCE)
            more = os.read(self._capture.stderr.fileno(), 4096) if ready else b""
            assert more, f"tshark did not start: {said.decode(errors='replace')}"
            said += more

    def capture(self):
        """Every frame on the line since `start_capture`: a dictionary of tshark's fields, empty ones left out."""
        if self._packets is None:
            self._capture.terminate()
            self._capture.wait()
            fields = [option for field in _FIELDS for option in ("-e", field)]
            decoded = subprocess.run(
                ["tshark", "-r", self._capture_path, "-T", "fields", "-E", "occurrence=f", *fields],
                capture_output=True,
                text=True,
                check=True,
            ).stdout
            self._packets = [
                {field: value for field, value in zip(_FIELDS, line.split("\t")) if value}
                for line in decoded.splitlines()
            ]
        return self._packets

    def wait_for_frame(self, display_filter):
        """Waits until the capture that is still running holds a frame that matches tshark's display filter."""
        deadline = time.monotonic() + _PATIENCE
        while True:
            # The file is read while tshark still writes it, so its last frame may be cut: tshark then exits 2.
            found = subprocess.run(
                ["tshark", "-r", self._capture_path, "-Y", display_filter], capture_output=True, text=True
            ).stdout
            if found.strip():
                return
            assert time.monotonic() < deadline, f"no frame on the line matched {display_filter!r}"
            time.sleep(0.5)

    def from_board(self):
        return [packet for packet in self.capture() if packet.get("eth.src") == BOARD_MAC]

    def name_queries(self):
        """To which servers the board sent its name queries, in order."""
        return [packet["ip.dst"] for packet in self.from_board() if packet.get("udp.dstport") == "53"]

    def acknowledged_magic(self):
        """The magic number in the board's last LCP request that the concentrator acknowledged."""
        ack = {"ppp.protocol": _LCP, "ppp.code": "2"}
        acks = [p for p in self.capture() if p.get("eth.src") != BOARD_MAC and ack.items() <= p.items()]
        return acks[-1]["lcp.opt.magic_number"]

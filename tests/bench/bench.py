"""Prints every budget beside its measured figure. probe.cpp, in the virtual machine, does the counting."""

import re
import statistics
import struct
import subprocess
import sys
import tempfile
from collections import namedtuple
from concurrent.futures import ThreadPoolExecutor
from contextlib import contextmanager
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "vm"))

from harness import FIRMWARE, SETUP_ENTERED, VirtualMachine
from machine import MIB, ROOT

M = 1_000_000
SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
FORMS_REQUEST_GUID = "7A1C4E55-B2D9-4C60-83F4-8A91E7D05B26"
# Its offset in "Setup".
FAST_BOOT = 4
TAB_COUNT = 8
USUAL_FORMS = b"\x01"  # of 100, 1,000 and 2,000 questions
LARGER_FORMS = b"\x02"  # of 2,000, 5,000 and 5,000
LARGEST_FORMS = b"\x03"  # of 5,000, 10,000 and 10,000
IDLE_SECONDS = 3
SETTLING_SECONDS = 4
DEFAULT_TIMEOUT_SECONDS = 3
# The first round settles the pages; growth compares the next three rounds with the three after them.
ROUNDS = 7
EARLIER_ROUNDS = 3

Reading = namedtuple("Reading", "first last frame held peak")
# Without a budget, a figure is shown for comparison with the one before it.
Figure = namedtuple("Figure", "what value budget unit scale", defaults=(None, "M", M))


class BenchMachine(VirtualMachine):
    # Counting instructions makes the machine many times slower.
    patience = 900

    def reading(self, meanwhile=None):
        line = self.wait_for_log(r"bench input .*\n", meanwhile)[0]
        return Reading(*map(int, re.findall(r"=(-?\d+)", line)))

    def key(self, name):
        self.press(name)
        return self.reading()

    def keys(self, *names):
        return [self.key(name) for name in names]

    def idle_seconds(self, count):
        """The instructions run in each of the next seconds of the machine's time without input."""
        return [int(self.wait_for_log(r"bench idle busy=(\d+)\n")[1]) for _ in range(count)]

    def open_setup(self):
        """Taps the setup key as a user does, several times a second, so that taps are still waiting when
        POST turns to setup."""
        self.wait_for_log("board: ready")
        self.wait_for_log(SETUP_ENTERED, meanwhile=lambda: [self.press("f2") for _ in range(4)])
        return self.reading()


    def start(self, network=None):
        self.power_on("-icount", "shift=0,sleep=off", network=network, loader=FIRMWARE / "bench_loader.efi")

    def boot_entry(self):
        """From the driver's entry to the boot loader's first instruction."""
        return int(self.wait_for_log(r"bench boot entry=(\d+) ")[1])


@contextmanager
def powered_on(network=None, **variables):
    with tempfile.TemporaryDirectory() as folder:
        vm = BenchMachine(folder)
        for name, (guid, value) in variables.items():
            vm.variables.set(name, value, guid)
        vm.start(network)
        try:
            yield vm
        finally:
            vm.power_off()


def typical(readings):
    """Of inputs that cause one frame. Any later Blt in such a reading is the clock's or the monitor's."""
    return statistics.median(reading.first for reading in readings)


def held_growth(rounds):
    """Setup's heap takes pages a slab at a time and keeps an emptied slab for the next block of its size, so
    a round may end with a slab more or less than the last, by the order in which the clock and the sensors
    happened to allocate. What a round really keeps shows at the ends of the rounds where no slab stands in
    reserve: the least of them."""
    ends = [readings[-1].held for readings in rounds[1:]]
    return min(ends[EARLIER_ROUNDS:]) - min(ends[:EARLIER_ROUNDS])


def switch_fast_boot_on(vm):
    setup = bytearray(vm.variables.get("Setup", SETUP_GUID))
    setup[FAST_BOOT] = 1
    vm.variables.set("Setup", bytes(setup), SETUP_GUID)


def measure_post():
    """A new board's first start lists its drives; the later ones find their options. While POST waits out its
    time-out for a key, the machine should rest."""
    no_wait = bytes(2)
    with powered_on(Timeout=(SETUP_GUID, no_wait)) as vm:
        first = vm.boot_entry()
        vm.power_off()
        vm.start()
        later = vm.boot_entry()
        vm.power_off()
        vm.variables.set("Timeout", struct.pack("<H", DEFAULT_TIMEOUT_SECONDS), SETUP_GUID)
        vm.start()
        waiting = vm.boot_entry()
        vm.power_off()
        vm.variables.set("Timeout", no_wait, SETUP_GUID)
        switch_fast_boot_on(vm)
        vm.start()
        fast = vm.boot_entry()
    return [
        Figure("driver entry and POST, to the loader's entry (time-out 0)", first, 100 * M),
        Figure("the same, a later start", later, 100 * M),
        Figure(f"the same, a later start with the default time-out of {DEFAULT_TIMEOUT_SECONDS} s", waiting),
        Figure("the same, a later start with Fast Boot on", fast, 100 * M),
    ]


def measure_setup():
    with powered_on() as vm:
        entering = vm.open_setup()
        vm.keys("f7", "right", "right")
        # Down the first rows of the page, so that each move leaves one row and enters the next.
        moves = []
        for step in range(7):
            vm.move(300, 130 + 24 * step)
            moves.append(vm.reading())
        focus = vm.keys(*["down", "up"] * 4)
        vm.keys("right", "right")
        rounds = [vm.keys(*["right"] * TAB_COUNT) for _ in range(ROUNDS)]
    return [
        Figure("entering setup, to the first complete frame", entering.first, 120 * M),
        Figure("pointer move, over a page's rows", typical(moves), 0.3 * M),
        Figure("focus move", typical(focus), 8 * M),
        Figure("one animation frame: the worst of any page slide", max(r.frame for r in sum(rounds[1:], [])), 16 * M),
        Figure("memory growth over three more rounds of all tabs", held_growth(rounds), 0, "KiB", 1024),
    ]


def measure_idle():
    """Each page at rest, clock running: Quick mode, where setup opens, the boot menu over it, and the advanced
    mode."""
    with powered_on() as vm:
        vm.open_setup()
        # The first seconds after the first frame still finish setting up.
        vm.idle_seconds(SETTLING_SECONDS)
        quick = vm.idle_seconds(IDLE_SECONDS)
        vm.key("f8")
        boot_menu = vm.idle_seconds(IDLE_SECONDS)
        vm.keys("esc", "f7")
        advanced = vm.idle_seconds(IDLE_SECONDS)
    return [
        Figure(f"one idle second in {page}, clock running", statistics.median(seconds), 1 * M)
        for page, seconds in (("Quick mode", quick), ("the boot menu", boot_menu), ("the advanced mode", advanced))
    ]


def open_bench_forms(vm):
    """Enters setup and opens the first bench form, behind the drivers' health at the end of its list."""
    vm.open_setup()
    vm.keys("f7", "right", "right", "end")
    # Without a network adapter only the drivers' health is listed behind the two forms.
    vm.keys("up", "up")
    first = vm.key("ret")
    vm.wait_for_text("Setting number")
    return first


def open_second_bench_form(vm):
    """From the first bench form, the next one in the list."""
    vm.keys("esc", "down")
    second = vm.key("ret")
    vm.wait_for_text("Setting number")
    return second


def search_877(vm):
    vm.keys("esc", "f9", "8", "7", "7")
    search = vm.key("ret")
    vm.wait_for_text("number 877")
    return search


def measure_large_forms():
    with powered_on(network=[], BenchForms=(FORMS_REQUEST_GUID, USUAL_FORMS)) as vm:
        open_bench_forms(vm)
        vm.key("down")
        changes = vm.keys(*["kp_add", "kp_subtract"] * 4)
        large = open_second_bench_form(vm)
        end = vm.key("end")
        search = search_877(vm)
    return [
        Figure("value change", typical(changes), 8 * M),
        Figure("opening a form of 1,000 questions (first time)", large.first, 80 * M),
        Figure("End in a form of 1,000, until the scroll settles", end.last, 40 * M),
        Figure("End in a form of 1,000, its worst frame", max(end.first, end.frame), 16 * M),
        Figure("search through 2,000 questions and the board's", search.first, 30 * M),
    ], (large.first, search.first)


def measure_larger_forms():
    with powered_on(network=[], BenchForms=(FORMS_REQUEST_GUID, LARGER_FORMS)) as vm:
        medium = open_bench_forms(vm)
        large = open_second_bench_form(vm)
        search = search_877(vm)
    return [
        Figure("memory in setup at the peak, forms of 2,000 and 5,000 open and a search", search.peak, 64 * 1024, "MiB", 1024),
    ], (medium.first, large.first, search.first, search.peak)


def measure_largest_forms():
    with powered_on(network=[], BenchForms=(FORMS_REQUEST_GUID, LARGEST_FORMS)) as vm:
        open_bench_forms(vm)
        large = open_second_bench_form(vm)
        search = search_877(vm)
    return [
        Figure("opening a form of 10,000 questions (first time)", large.first),
        Figure("search through 10,000 questions and the board's", search.first),
        Figure("memory in setup at the peak, forms of 5,000 and 10,000 open and a search", search.peak, None,
               "MiB", 1024),
    ], (large.first, search.first, search.peak)


def measure_growth(usual, larger, largest):
    """No cost may grow faster than the work, and the memory that a thousand questions more take stays
    within what it was."""
    (open_1000, search_2000), (open_2000, open_5000, search_5000) = usual, larger[:3]
    open_10000, search_10000, peak_largest = largest
    peak_larger = larger[3]
    # Of the questions of the three forms, 2,000, 5,000 and 5,000 against 5,000, 10,000 and 10,000.
    more_thousands = (5 + 10 + 10) - (2 + 5 + 5)
    return [
        Figure("opening a form of 2,000 questions, against 1,000", open_2000 / open_1000, 2, "times", 1),
        Figure("opening a form of 5,000 questions, against 1,000", open_5000 / open_1000, 5, "times", 1),
        Figure("opening a form of 10,000 questions, against 5,000", open_10000 / open_5000, 2, "times", 1),
        Figure("search through 5,000 questions, against 2,000", search_5000 / search_2000, 3, "times", 1),
        Figure("search through 10,000 questions, against 5,000", search_10000 / search_5000, 2, "times", 1),
        Figure("memory at the peak, for each thousand questions more", (peak_largest - peak_larger) / more_thousands,
               5.7 * 1024, "MiB", 1024),
    ]


def measure_sizes():
    return [
        Figure("setup.efi", (FIRMWARE / "setup.efi").stat().st_size, 1.5 * MIB, "MiB", MIB),
        Figure("the volume, with nine languages", (FIRMWARE / "volume.fv").stat().st_size, 4 * MIB, "MiB", MIB),
    ]


def measure_inflate():
    """Without the sanitizers, and optimised for size as in the firmware."""
    program = FIRMWARE.parent / "inflate_bench"
    sources = ["tests/bench/inflate_bench.cpp", "tools/common/files.cpp", "platform/support/bytes.cpp"]
    sources += [f"update/net/download/{name}.cpp" for name in ("inflate", "huffman")]
    subprocess.run(["g++", "-std=c++20", "-Os", "-I.", *sources, "-lz", "-o", program], check=True, cwd=ROOT)
    ratio = subprocess.run([program, FIRMWARE / "volume.fv"], check=True, capture_output=True).stdout
    return [Figure("inflating the volume, against zlib (host)", float(ratio), 2, "times", 1)]


def measure_jpeg():
    """The slowest of a photograph's worth of detail, 4000x3000 and subsampled as cameras write it, and of
    the same with noise at high quality, in full colour: a dense file, where the codes cost most. The
    decoder is built optimised for speed without the sanitizers, as the firmware builds it."""
    program = FIRMWARE.parent / "jpeg_bench"
    sources = ["tests/bench/jpeg_bench.cpp", "tools/common/files.cpp", "platform/support/bytes.cpp"]
    parts = ("headers", "scan", "huffman", "idct", "color")
    sources += [f"platform/gfx/decoders/jpeg_{name}.cpp" for name in parts]
    options = ["-std=c++20", "-O2", "-fno-exceptions", "-fno-rtti", "-fno-strict-aliasing", "-I."]
    subprocess.run(["g++", *options, *sources, "-ljpeg", "-o", program], check=True, cwd=ROOT)
    with tempfile.TemporaryDirectory() as folder:
        picture, noisy = Path(folder) / "picture.ppm", Path(folder) / "noisy.ppm"
        photograph, dense = Path(folder) / "photograph.jpg", Path(folder) / "dense.jpg"
        plasma = ["-seed", "7", "-size", "4000x3000", "plasma:fractal", "-depth", "8"]
        subprocess.run(["convert-im6.q16", *plasma, picture], check=True)
        noise = ["-seed", "7", "-attenuate", "0.6", "+noise", "Gaussian", "-depth", "8"]
        subprocess.run(["convert-im6.q16", picture, *noise, noisy], check=True)
        subprocess.run(["cjpeg", "-quality", "90", "-sample", "2x2", "-outfile", photograph, picture], check=True)
        subprocess.run(["cjpeg", "-quality", "95", "-sample", "1x1", "-outfile", dense, noisy], check=True)
        ratio = subprocess.run([program, photograph, dense], check=True, capture_output=True).stdout
    return [Figure("decoding JPEG files, the slowest of 4:2:0 and dense 4:4:4, against libjpeg-turbo (host)",
                   float(ratio), 2, "times", 1)]


def print_figures(figures):
    print("| what | measured | budget | |\n|---|---:|---:|---|")
    for what, value, budget, unit, scale in figures:
        verdict = "missed" if budget is not None and value > budget else ""
        shown_budget = f"{budget / scale:g} {unit}" if budget is not None else ""
        print(f"| {what} | {value / scale:.3g} {unit} | {shown_budget} | {verdict} |")


def measure_parts(names):
    """Only the parts named, for work on one of them: the whole bench takes long."""
    parts = {name[len("measure_") :]: value for name, value in globals().items() if name.startswith("measure_")}
    unknown = [name for name in names if name not in parts or name in ("parts", "growth")]
    if unknown:
        sys.exit(f"no such part: {', '.join(unknown)}; the parts are {', '.join(sorted(parts))}")
    with ThreadPoolExecutor() as pool:
        results = list(pool.map(lambda name: parts[name](), names))
    figures = sum((result[0] if isinstance(result, tuple) else result for result in results), [])
    forms = ("large_forms", "larger_forms", "largest_forms")
    if all(name in names for name in forms):
        figures += measure_growth(*(results[names.index(name)][1] for name in forms))
    return figures


def main():
    if len(sys.argv) > 1:
        return print_figures(measure_parts(sys.argv[1:]))
    with ThreadPoolExecutor() as pool:
        setup, idle, (forms, usual), (larger_forms, larger), (largest_forms, largest), post = pool.map(
            lambda measure: measure(),
            [measure_setup, measure_idle, measure_large_forms, measure_larger_forms, measure_largest_forms,
             measure_post],
        )
    figures = setup + idle + forms + larger_forms + largest_forms + measure_growth(usual, larger, largest) + post
    print_figures(figures + measure_inflate() + measure_jpeg() + measure_sizes())


if __name__ == "__main__":
    main()

"""The POST screen and the post manager, as other programs and the operating system meet them."""

import re
import struct

from PIL import Image, ImageChops, ImageStat

from harness import SETUP_ENTERED
from machine import FIRMWARE

ENGINE_GUID = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"
SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
STORED_BOOT_TIME = 3
SCALED_LOGO = 2
LARGEST_BITMAP = 1 << 20
SCALING_TOLERANCE = 8
BAR_GREY = (0xC0, 0xC0, 0xC0)


def power_on_with_scaled_logo(vm, client):
    vm.variables.set("BRKKSUSetup", bytes(80) + bytes([SCALED_LOGO]), ENGINE_GUID, STORED_BOOT_TIME)
    vm.install_client(client)
    vm.power_on()


def boot_graphics_tables(vm):
    """Each as sum, status, bitmap address, x and y."""
    vm.wait_for_log("no further tables")
    found = re.findall(r"BGRT sum (\d+) status (\d+) bitmap (\d+) at (\d+),(\d+)", vm.log_text())
    return [tuple(map(int, table)) for table in found]


def test_the_operating_system_finds_the_logo_and_no_other(vm):
    power_on_with_scaled_logo(vm, "boot_graphics_probe")
    [(checksum, status, address, x, y)] = boot_graphics_tables(vm)
    assert (checksum, status) == (0, 1)

    vm.qmp("pmemsave", val=address, size=LARGEST_BITMAP, filename=str(vm.folder / "logo.bmp"))
    bitmap, screen = Image.open(vm.folder / "logo.bmp"), vm.screenshot()
    assert (x, bitmap.width) == ((screen.width - bitmap.width) // 2, screen.width * 4 // 10)
    assert y + bitmap.height // 2 == screen.height * 382 // 1000
    logo = Image.open(FIRMWARE / "generated/post/logo.bmp").convert("RGB").resize(bitmap.size, Image.BILINEAR)
    assert max(ImageStat.Stat(ImageChops.difference(bitmap, logo)).mean) < SCALING_TOLERANCE


def test_tab_withdraws_the_logo_for_the_text_screen(vm):
    # Long enough to read the screen before the time-out ends.
    vm.variables.set("Timeout", struct.pack("<H", 15), SETUP_GUID)
    power_on_with_scaled_logo(vm, "boot_graphics_probe")
    vm.wait_for_log("board: ready")
    vm.wait_until(lambda: vm.press("tab") or vm.find_text("F8 for the boot menu"), "the text screen")
    vm.screenshot().save(vm.folder / "text_screen.png")
    for words in ("Press DEL or F2 to enter setup", "BIOS Ver. 1201", "Processor: QEMU", "Memory: 16384 MB"):
        assert vm.find_text(words), words
    vm.wait_for_log("boot: starting the target")
    [(checksum, status, *_)] = boot_graphics_tables(vm)
    assert (checksum, status) == (0, 0)


def test_another_program_calls_every_member(vm):
    def answer(prompt, keys, result):
        vm.wait_for_log(f"see {prompt}")
        vm.press(*keys)
        vm.wait_for_log(result)

    power_on_with_scaled_logo(vm, "post_manager_client")
    vm.wait_for_log("logo screen: EFI_SUCCESS EFI_SUCCESS EFI_SUCCESS")
    assert vm.screenshot().getpixel((150, 26)) == BAR_GREY
    answer("the logo", ["ret"], "text screen: EFI_SUCCESS state 7 attribute e cursor 10,6")
    answer("the question", ["right", "ret"], "button 1")
    answer("the warning", ["f10"], "button 255 key 14")
    answer("the progress", ["ret"], "progress EFI_SUCCESS, information EFI_SUCCESS")
    answer("one entry", ["a", "7", "ret"], "entry EFI_SUCCESS '7'")
    answer("another entry", ["8", "esc"], "entry EFI_ABORTED '7'")
    answer("the menu", ["down", "ret"], "menu EFI_SUCCESS 1")
    vm.wait_for_log(SETUP_ENTERED)


def test_the_logo_screen_says_how_to_enter_setup(vm):
    vm.variables.set("Timeout", struct.pack("<H", 5), SETUP_GUID)
    vm.variables.set("BRKKSUSetup", bytes(80) + bytes([SCALED_LOGO]), ENGINE_GUID, STORED_BOOT_TIME)
    vm.power_on()
    vm.wait_for_log("board: ready")
    vm.wait_for_text("Please press DEL or F2 to enter UEFI BIOS setting")

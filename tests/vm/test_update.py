"""The build's own .CAP file replaces the firmware in the flash, and the new firmware is what runs. What is not
this board's signed firmware is refused before anything is written."""

import random
import struct
import subprocess
import time

import pytest

from harness import FIRMWARE, NEXT_CAPSULE, NEXT_RELEASE
from machine import MIB, PLATFORM_CODE, Disk, drive_arguments

BOOT_MODE_GUID = "6F3D1A85-C2B7-4E90-8D46-19A7E05C3BF2"
BOOT_ON_FLASH_UPDATE = 18
BOOT_IN_RECOVERY_MODE = 32
UPDATE_REQUEST_GUID = "96569704-FCF8-4D11-9972-95C0E1FF65B7"
UPDATER_STARTED = "updater: started"
# On the utility's page; the help text names the Esc key "Exit" too.
EXIT_BUTTON = (919, 731)

# Made by the build when no signing key is configured.
DEVELOPMENT_KEY = FIRMWARE.parent / "development_key.pem"


# The loader says which firmware it starts.
RELEASE_STARTED = "loader: firmware 1201 from slot 1"
NEXT_RELEASE_STARTED = "loader: firmware 1203 from slot 2"


def packed_capsule(folder, model="VYX Q200X-LTD SERIES", key=DEVELOPMENT_KEY, version="1203"):
    """The next release as the packer makes it, for another model, with another key or naming another version
    than its volume."""
    output = folder / "packed.cap"
    subprocess.run(
        [FIRMWARE / "tools" / "capsule_tool", output, NEXT_RELEASE / "volume.fv", NEXT_RELEASE / "updater.efi", key]
        + [model, version, "06/30/2019"],
        check=True,
    )
    return output.read_bytes()


# Of board/update/capsule_format.h: the capsule header's size, and the firmware's offset and size.
HEADER_SIZE = struct.Struct("<16xI")
FIRMWARE_PLACE = struct.Struct("<30xII")


def resigned(folder, change):
    """The next release with its description changed by `change`, and signed with the board's key again."""
    capsule = NEXT_CAPSULE.read_bytes()
    offset, size = FIRMWARE_PLACE.unpack_from(capsule)
    signed = bytearray(capsule[: offset + size])
    change(signed)
    (folder / "signed").write_bytes(signed)
    command = ["openssl", "dgst", "-sha256", "-sign", DEVELOPMENT_KEY, folder / "signed"]
    return bytes(signed) + subprocess.run(command, check=True, capture_output=True).stdout


def header_size(size):
    return lambda signed: HEADER_SIZE.pack_into(signed, 0, size)


def whole_image_as_firmware(signed):
    """Which an updater once wrote into the slot, where the loader then found no volume."""
    FIRMWARE_PLACE.pack_into(signed, 0, 0, len(signed))


def open_the_stick(vm, **devices):
    vm.variables.set("EnterQkUpdate", b"\x01", UPDATE_REQUEST_GUID, attributes=3)
    vm.power_on(drives=drive_arguments(vm.stick, "usb"), **devices)
    # The storage road is chosen as the dialog opens: the keys go past the other option to Next.
    vm.wait_for_text("via Storage")
    vm.press("tab", "tab", "ret")
    # The dialog's question names the BIOS too, where the folder's row will not be.
    vm.wait_until(lambda: not vm.find_text("update method"), "the update method dialog closed")


def read_file(vm, name):
    vm.click_text(name)
    vm.wait_for_text("read this file")
    vm.press("ret")


def test_update_from_the_stick_keeps_the_settings(vm):
    vm.stick.put("BIOS/NEW.CAP", NEXT_CAPSULE)
    open_the_stick(vm)
    settings = vm.variables.get("Setup")
    vm.click_text("BIOS")
    read_file(vm, "NEW.CAP")
    vm.wait_for_text("Ver. 1203")
    vm.press("ret")
    vm.wait_for_reset()

    vm.wait_for_log(NEXT_RELEASE_STARTED)
    vm.enter_setup()
    vm.wait_for_text("1203")
    assert vm.variables.get("Setup") == settings


@pytest.mark.skipif(not DEVELOPMENT_KEY.exists(), reason="the build signs with a key of its own")
def test_what_is_not_this_boards_signed_firmware_is_refused(vm, tmp_path):
    foreign_key = tmp_path / "foreign.pem"
    subprocess.run(["openssl", "genrsa", "-out", foreign_key, "2048"], check=True, capture_output=True)
    changed = bytearray(NEXT_CAPSULE.read_bytes())
    changed[-1000] ^= 1
    cases = {
        # The name, the bytes, the answer, and whether the image's updater may run.
        "NOISE.CAP": (random.Random(1).randbytes(300_000), "not a UEFI BIOS", False),
        "FOREIGN.CAP": (packed_capsule(tmp_path, key=foreign_key), "not a proper BIOS", False),
        "OTHER.CAP": (packed_capsule(tmp_path, model="OTHER BOARD"), "not a proper BIOS", True),
        "CHANGED.CAP": (bytes(changed), "not a proper BIOS", True),
        "LONGER.CAP": (NEXT_CAPSULE.read_bytes() + bytes(4096), "not a proper BIOS", False),
        # The stock firmware's own image: searched through all its volumes, and no updater of ours in it.
        "STOCK.CAP": (PLATFORM_CODE.read_bytes(), "not a UEFI BIOS", False),
        # Signed with the board's key, and yet no firmware that would start, or one that says another version.
        # In a folder of their own, whose rows all fit the page.
        "SIGNED/OFFSET0.CAP": (resigned(tmp_path, whole_image_as_firmware), "not a proper BIOS", True),
        "SIGNED/HEADER0.CAP": (resigned(tmp_path, header_size(0)), "not a proper BIOS", True),
        "SIGNED/HEADER28.CAP": (resigned(tmp_path, header_size(28)), "not a proper BIOS", True),
        "SIGNED/HEADERFF.CAP": (resigned(tmp_path, header_size(0xFFFFFFFF)), "not a proper BIOS", True),
        "SIGNED/VERSION.CAP": (packed_capsule(tmp_path, version="1299"), "not a proper BIOS", True),
    }
    # The usual stick holds not all of them.
    vm.stick = Disk(tmp_path / "large_stick.img", "STICK", size=64 * MIB)
    for name, (content, _, _) in cases.items():
        vm.stick.put(name, content)
    flash = vm.flash.read_bytes()
    open_the_stick(vm)

    for name, (_, answer, updater_runs) in cases.items():
        folder, _, file = name.rpartition("/")
        if folder and not vm.find_text(file):
            vm.click_text(folder)
        starts = vm.log_text().count(UPDATER_STARTED)
        read_file(vm, file)
        vm.wait_for_text(answer)
        assert vm.log_text().count(UPDATER_STARTED) == starts + updater_runs, name
        vm.press("ret")
    vm.wait_for_text("File Path")
    assert vm.flash.read_bytes() == flash
    assert vm.resets == 0


def test_a_locked_flash_chip_fails_the_write_without_a_reset(vm):
    vm.stick.put("NEW.CAP", NEXT_CAPSULE)
    flash = vm.flash.read_bytes()
    open_the_stick(vm, flash_locked=True)
    read_file(vm, "NEW.CAP")
    vm.wait_for_text("Ver. 1203")
    vm.press("ret")
    vm.wait_for_text("BIOS update failed")
    vm.wait_for_text("cannot be written")
    vm.press("ret")
    vm.wait_for_text("File Path")
    # The console's input was locked for the write, and is the user's again.
    vm.press("esc")
    vm.wait_for_text("Do you want to leave")
    assert vm.resets == 0
    assert vm.flash.read_bytes() == flash


def test_capsule_is_flashed_without_a_key(vm):
    vm.stick.put("UPDATE.CAP", NEXT_CAPSULE)
    vm.variables.set("BoardBootMode", bytes([BOOT_ON_FLASH_UPDATE]), BOOT_MODE_GUID)
    vm.power_on()
    vm.wait_for_log(UPDATER_STARTED)
    vm.wait_for_reset()
    vm.wait_for_log(NEXT_RELEASE_STARTED)


def flash_writes(vm):
    return next(drive["stats"]["wr_operations"] for drive in vm.qmp("query-blockstats") if drive["device"] == "flash")


def flash_the_capsule_until(vm, writes):
    """Starts a new board in the flash-update mode, with the next release on the stick, and cuts its power once
    the updater has made that many writes to the flash; or, without a number, lets it end with its reset.
    Returns the writes made."""
    vm.write_flash()
    vm.variables.set("BoardBootMode", bytes([BOOT_ON_FLASH_UPDATE]), BOOT_MODE_GUID)
    vm.power_on()
    vm.wait_for_log(UPDATER_STARTED)
    if writes is None:
        vm.wait_for_reset()
    else:
        # The writes come some milliseconds apart, which the usual wait would overshoot by many.
        deadline = time.monotonic() + vm.patience
        while flash_writes(vm) < writes:
            assert time.monotonic() < deadline, f"never saw {writes} writes to the flash"
            time.sleep(0.002)
        # A stopped machine has finished the writes under way, and begins no other.
        vm.qmp("stop")
        assert vm.resets == 0
    made = flash_writes(vm)
    vm.cut_power()
    return made


def test_a_power_cut_while_flashing_leaves_a_board_that_starts(vm):
    vm.stick.put("UPDATE.CAP", NEXT_CAPSULE)
    # The slot's blocks, and last the record that puts it in force.
    writes = flash_the_capsule_until(vm, None)
    made = []
    for cut in [0, writes // 3, 2 * writes // 3, writes - 1, writes]:
        made.append(flash_the_capsule_until(vm, cut))
        new = made[-1] == writes
        vm.power_on()
        vm.wait_for_log(NEXT_RELEASE_STARTED if new else RELEASE_STARTED)
        vm.enter_setup()
        vm.wait_for_text("1203" if new else "1201")
        vm.power_off()
    # From before the first write to after the last.
    assert made[0] == 0 and made[-2] < writes and made[-1] == writes, made


def test_a_truncated_capsule_fails_and_leaving_resets(vm):
    vm.stick.put("UPDATE.CAP", NEXT_CAPSULE.read_bytes()[:20000])
    vm.variables.set("BoardBootMode", bytes([BOOT_ON_FLASH_UPDATE]), BOOT_MODE_GUID)
    flash = vm.flash.read_bytes()
    vm.power_on()
    vm.wait_for_text("Update failed")
    vm.press("ret", "esc")
    vm.wait_for_text("Do you want to leave")
    vm.press("ret")
    vm.wait_for_reset()
    assert vm.flash.read_bytes() == flash


def test_leaving_the_utility_in_recovery_resets(vm):
    vm.variables.set("BoardBootMode", bytes([BOOT_IN_RECOVERY_MODE]), BOOT_MODE_GUID)
    vm.power_on()
    vm.wait_for_text("Utility v03.00")
    vm.press("esc")
    vm.wait_for_text("Do you want to leave")
    vm.press("ret")
    vm.wait_for_reset()


def test_the_utility_opens_from_the_tools_tab_and_leaves_to_it(vm):
    vm.power_on()
    vm.enter_advanced_mode()
    vm.click_text("Tools")
    vm.click_text("Qk Flash Utility")
    vm.wait_for_text("via Storage")
    vm.screenshot().save(vm.folder / "update_method.png")
    # The storage road is chosen as the dialog opens.
    vm.click_text("Next")
    vm.wait_until(lambda: not vm.find_text("update method"), "the update method dialog closed")
    vm.click(*EXIT_BUTTON)
    vm.wait_for_text("Do you want to leave")
    vm.press("ret")
    vm.wait_for_text("Qk Flash Utility")
    assert not vm.find_text("File Path")

"""A loader that nobody here wrote, booted from each kind of drive."""

import struct

import pytest

from harness import SETUP_ENTERED
from machine import BOOT_LOADER, DEFAULT_LOADER_PATH, Disk, drive_arguments

SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
# Offsets in "Setup", and the USB setting that leaves only keyboards and mice.
FAST_BOOT = 4
FAST_BOOT_USB = 5
USB_PARTIAL = 1
# Without the PS/2 port the keyboard is on USB: a key that reaches setup came through it.
USB_KEYBOARD_ONLY = ("-machine", "i8042=off", "-device", "usb-kbd")
SECTOR = 512
FIRST_PARTITION_SECTOR = 2048
EFI_SYSTEM_PARTITION = 0xEF


def choose_firmware_setup_in_loader(vm):
    """That is the only entry of the loader's menu; it leaves its request and resets the machine."""
    vm.wait_for_log("boot: starting the target")
    vm.wait_for_log("board: ready", meanwhile=lambda: vm.press("ret"))


def put_behind_partition_table(disk):
    """Makes the disk's file system its first partition."""
    volume = disk.path.read_bytes()
    entry = struct.pack("<4xB3xII", EFI_SYSTEM_PARTITION, FIRST_PARTITION_SECTOR, len(volume) // SECTOR)
    table = struct.pack("<440xI2x64s2s", 0x56454D4F, entry, b"\x55\xaa")
    disk.path.write_bytes(table.ljust(FIRST_PARTITION_SECTOR * SECTOR, b"\0") + volume)


# What the option is called, and how Quick mode's boot list starts to show it: the drive by the model that it
# reports itself. Recognition reads the SATA model's last letter as a B.
BOOT_PRIORITY = (727, 346, 1015, 650)
DRIVE_NAMES = [
    ("sata", "UEFI OS", "UEFI OS (VEMO"),
    ("nvme", "UEFI OS", "UEFI OS (QEMU NVMe Ctrl)"),
    ("usb", "UEFI: QEMU USB HARDDRIVE", "UEFI: QEMU USB HARDDRIVE"),
]


@pytest.mark.parametrize("bus, description, shown", DRIVE_NAMES)
def test_a_real_loader_boots_and_can_ask_for_setup(vm, bus, description, shown):
    put_behind_partition_table(vm.disk)
    vm.power_on(drives=drive_arguments(vm.disk, bus))
    choose_firmware_setup_in_loader(vm)
    vm.wait_for_log(SETUP_ENTERED)
    assert vm.variables.get("OsIndications") == bytes(8)
    assert vm.variables.get("BootOrder") == struct.pack("<H", 1)
    assert description.encode("utf-16-le") in vm.variables.get("Boot0001")
    vm.wait_for_text(shown, box=BOOT_PRIORITY)


def switch_fast_boot_on(vm):
    setup = bytearray(vm.variables.get("Setup", SETUP_GUID))
    setup[FAST_BOOT], setup[FAST_BOOT_USB] = 1, USB_PARTIAL
    vm.variables.set("Setup", bytes(setup), SETUP_GUID)


def test_fast_boot_starts_the_loader_and_a_usb_keyboard_still_reaches_setup(vm):
    vm.power_on(*USB_KEYBOARD_ONLY)
    vm.wait_for_log("boot: starting the target")
    vm.power_off()
    options = vm.variables.get("BootOrder")
    switch_fast_boot_on(vm)

    vm.power_on(*USB_KEYBOARD_ONLY)
    vm.wait_for_log("board: fast boot, connected what the first boot option needs")
    vm.wait_for_log("boot: starting the target")
    vm.power_off()
    # The stick was left alone, and keeps its option.
    assert vm.variables.get("BootOrder") == options

    # A drive added since is left out of the start, and setup connects it: it gets its boot option.
    new_drive = Disk(vm.folder / "new.img", "NEW")
    new_drive.put(DEFAULT_LOADER_PATH, BOOT_LOADER)
    usual = drive_arguments(vm.disk, "sata") + drive_arguments(vm.stick, "usb")
    vm.power_on(*USB_KEYBOARD_ONLY, drives=usual + drive_arguments(new_drive, "nvme"))
    vm.wait_for_log("board: ready")
    vm.wait_for_log(SETUP_ENTERED, meanwhile=lambda: vm.press("f2"))
    assert "connected what the first boot option needs" in vm.log_text()
    assert "board: setup entered after a fast boot; connecting every device" in vm.log_text()
    vm.wait_for_text("UEFI: QEMU NVMe Ctrl", box=BOOT_PRIORITY)
    vm.power_off()
    assert len(vm.variables.get("BootOrder")) == len(options) + 2

"""The build's own .CAP file replaces the firmware in the flash, and the new firmware is what runs."""

from harness import NEXT_CAPSULE, NEXT_RELEASE
from machine import drive_arguments

BOOT_MODE_GUID = "6F3D1A85-C2B7-4E90-8D46-19A7E05C3BF2"
BOOT_ON_FLASH_UPDATE = 18
UPDATE_REQUEST_GUID = "96569704-FCF8-4D11-9972-95C0E1FF65B7"


def flash_holds_next_release(vm):
    return vm.flash.read_bytes().startswith((NEXT_RELEASE / "volume.fv").read_bytes())


def test_update_from_the_stick_keeps_the_settings(vm):
    vm.stick.put("BIOS/NEW.CAP", NEXT_CAPSULE)
    vm.variables.set("EnterQkUpdate", b"\x01", UPDATE_REQUEST_GUID, attributes=3)
    vm.power_on(drives=drive_arguments(vm.stick, "usb"))
    vm.click_text("via Storage")
    vm.click_text("Next")
    settings = vm.variables.get("Setup")
    vm.click_text("BIOS")
    vm.click_text("NEW.CAP")
    for question in ["read this file", "Ver. 1203"]:
        vm.wait_for_text(question)
        vm.press("ret")
    vm.wait_for_reset()

    assert flash_holds_next_release(vm)
    vm.enter_setup()
    vm.wait_for_text("1203")
    assert vm.variables.get("Setup") == settings


def test_capsule_is_flashed_without_a_key(vm):
    vm.stick.put("UPDATE.CAP", NEXT_CAPSULE)
    vm.variables.set("BoardBootMode", bytes([BOOT_ON_FLASH_UPDATE]), BOOT_MODE_GUID)
    vm.power_on()
    vm.wait_for_log("updater: started")
    vm.wait_for_reset()
    assert flash_holds_next_release(vm)

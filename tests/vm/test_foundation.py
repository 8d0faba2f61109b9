"""The built images are well formed, and the stock dispatcher starts the driver from the board's flash."""

import subprocess

import pytest

from harness import FIRMWARE
from machine import FIRMWARE_SLOTS, FLASH_SIZE


def output_of(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


@pytest.mark.parametrize("image", ["setup.efi", "board.efi", "updater.efi"])
def test_driver_is_a_boot_service_driver_without_imports(image):
    headers = output_of("x86_64-w64-mingw32-objdump", "-p", FIRMWARE / image)
    assert "(PE32+)" in headers and "(EFI boot service driver)" in headers
    assert "DLL Name" not in headers


def test_independent_parser_accepts_the_volume(tmp_path):
    volume = tmp_path / "volume.fv"
    volume.write_bytes((FIRMWARE / "volume.fv").read_bytes())
    assert output_of("UEFIExtract", volume, "report").strip() == ""
    assert "Setup" in (tmp_path / "volume.fv.report.txt").read_text()


def test_driver_is_dispatched_and_a_chosen_language_survives_the_reset(vm):
    vm.install_client("foundation_probe")
    vm.power_on()
    vm.wait_for_log("browsers 1, the post manager's 1")
    vm.wait_for_log("en-US is English\nde-DE is Deutsch")
    vm.wait_for_log("languages en-US;fr-FR;zh-cht;chs;ja-JP;de-DE;es-ES;ru-RU;ko-KR, chosen en-US")
    vm.wait_for_log("chosen ko-KR")


def damaged(flash, *slots):
    """A byte of each slot's volume turned over."""
    flash = bytearray(flash)
    for slot in slots:
        flash[FIRMWARE_SLOTS[slot] + 5000] ^= 1
    return bytes(flash)


@pytest.mark.parametrize(
    "damage, message",
    [
        (lambda flash: b"\xff" * FLASH_SIZE, "holds neither a firmware slot record nor a whole firmware volume"),
        (lambda flash: damaged(flash, 0, 1), "firmware volumes of both slots are damaged"),
    ],
    ids=["missing", "damaged"],
)
def test_bad_flash_gets_a_message(vm, damage, message):
    vm.write_flash(damage(vm.flash.read_bytes()))
    vm.power_on()
    vm.wait_for_log(message)
    vm.wait_for_text("halted")


def test_a_damaged_active_slot_gives_way_to_the_other(vm):
    vm.write_flash(damaged(vm.flash.read_bytes(), 0))
    vm.power_on()
    vm.wait_for_log("The firmware in slot 1 \\(version 1201\\) is damaged. Starting version 1201 from slot 2.")
    vm.enter_setup()
    vm.wait_for_text("Boot Priority")

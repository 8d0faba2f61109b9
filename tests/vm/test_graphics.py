"""The 2D kit, real USB pointers and a real FAT stick under the graphical setup's tools."""

import io
import re

import pytest
from PIL import Image, ImageChops

NONE, RIGHT, LEFT, WHEEL_UP, WHEEL_DOWN = 0, 1, 6, 7, 10


@pytest.mark.parametrize("pointer", ["usb-tablet", "usb-mouse"])
def test_kit_draws_and_the_pointer_reports(vm, pointer):
    vm.install_client("drawing")
    vm.power_on(pointer=pointer)
    vm.wait_for_log("4 damaged files refused")
    x, y = map(int, vm.wait_for_log(r"mouse (\d+),(\d+)").groups())
    vm.wait_for_text("Smooth letters")
    screen = vm.screenshot()
    assert (screen.getpixel((3, 10)), screen.getpixel((25, 5))) == ((255, 255, 255), (0x20, 0x30, 0x40))

    if pointer == "usb-tablet":
        vm.move(x - 200, y + 30)
    else:
        steps = [{"axis": "x", "value": -200}, {"axis": "y", "value": 30}]
        vm.qmp("input-send-event", events=[{"type": "rel", "data": step} for step in steps])
    place = f"mouse {x - 200},{y + 30} buttons"
    vm.wait_for_log(f"{place} {NONE};")
    for name, state in ("left", LEFT), ("right", RIGHT), ("wheel-up", WHEEL_UP), ("wheel-down", WHEEL_DOWN):
        vm.button(True, name)
        vm.button(False, name)
        vm.wait_for_log(f"{place} {state};\n{place} {NONE};")


def test_screenshot_profile_and_report_reach_the_stick(vm):
    vm.stick.put("one.CMO", b"an older profile")
    vm.stick.put("one_setting.txt", b"an older and longer report" * 10_000)
    vm.power_on()
    vm.enter_advanced_mode()
    vm.click_text("Tools")
    vm.click_text("User Profiles")
    vm.wait_for_text("Save Profile")
    screen = vm.screenshot()

    def save(key, question, answer):
        vm.press(key)
        vm.wait_for_text(question)
        vm.type("\n" if key == "f12" else "one\n")
        vm.wait_for_text(answer)
        vm.press("ret")

    save("f12", "Please select the USB", "Image saved in")
    save("f2", "Save as a new file", "saved successfully")
    save("ctrl+f2", "Save the current BIOS setting", "saved successfully")
    vm.power_off()

    picture, *others = sorted(vm.stick.names())
    assert others == ["one.CMO", "one_setting.txt"]
    saved = Image.open(io.BytesIO(vm.stick.get(picture))).convert("RGB")
    assert ImageChops.difference(saved, screen).getbbox() is None
    assert len(vm.stick.get("one.CMO")) > 100
    report = vm.stick.get("one_setting.txt")
    assert report.startswith(b"\xff\xfe")
    stamp, *lines, end = report.decode("utf-16").split("\r\n")
    assert re.fullmatch(r"\[\d{4}(/\d\d){2} \d\d(:\d\d){2}\]", stamp) and end == ""
    assert all(re.fullmatch(r"\S.* \[.*\]", line) for line in lines)
    # Fast boot is off, which hides its USB choice.
    assert "Fast Boot [Disabled]" in lines and not any(line.startswith("USB Support [") for line in lines)

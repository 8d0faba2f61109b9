"""The board's own forms where they meet the platform: its Config Routing and its SATA driver."""

TRANSFER_TIMEOUT = 3  # in "UsbSupport"
CHASSIS_1_MODE, DC_MODE = 18, 3  # in "Nimbo"


def test_a_buffer_store_and_a_fan_choice_are_saved(vm):
    vm.power_on()
    vm.enter_setup()
    vm.wait_for_text("VEMO SSD")
    vm.press("f6")
    vm.wait_for_text("Optimize All")
    vm.click_text("CHA1 FAN")
    vm.wait_for_log("fan chip: bank 2 0x21 = 0x81")
    vm.press("esc", "f7")
    vm.wait_for_text("Asset Tag")
    vm.press("right", "right")
    vm.click_text("USB Configuration")
    vm.wait_for_text("Single Port Control")
    vm.press("down", "down", "down", "down", "backspace", "backspace")
    vm.type("45")
    vm.press("ret", "f10")
    vm.wait_for_text("Save configuration and reset")
    vm.press("ret")
    vm.wait_for_reset()
    assert vm.variables.get("UsbSupport")[: TRANSFER_TIMEOUT + 1] == bytes([0, 1, 1, 45])
    assert vm.variables.get("Nimbo")[CHASSIS_1_MODE] == DC_MODE

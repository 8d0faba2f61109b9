"""The graphical setup on real firmware: from F2 to a saved setting, and the platform's own forms."""

import pytest

# Where the edited settings lie in the "Setup" variable.
FAST_BOOT, ASSET_TAG, ERP_READY, SERIAL_INTERRUPT = 4, 64, 128, 166
SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"

# A row's value widget begins left of this column, and a switch's "On" half covers it.
VALUE_COLUMN = 620
# The words of the tabs occur elsewhere on the screen too.
TABS = {"Advanced": (348, 102), "Boot": (524, 102), "Exit": (660, 102)}
BACK_ROW = (200, 145)
# Where the pointer hides no text.
EMPTY_SPOT = (920, 670)
# Typed as a Secure Boot signature's or a TLS certificate's owner.
OWNER_GUID = "12345678-9abc-4def-8123-456789abcdef"


@pytest.fixture
def setup(vm):
    """A new board in setup, which starts in Quick mode."""
    return enter_setup(vm)


def enter_setup(vm):
    vm.power_on()
    vm.enter_setup()
    vm.wait_for_text("Boot Priority")
    return vm


def step(vm, *keys, until):
    vm.press(*keys)
    vm.wait_for_text(until)


def click(vm, text, until):
    vm.click_text(text)
    vm.move(*EMPTY_SPOT)
    vm.wait_for_text(until)


def click_value(vm, prompt):
    vm.click(VALUE_COLUMN, vm.wait_for_text(prompt)[1])


def assert_saved(vm):
    vm.wait_for_reset()
    stored = vm.variables.get("Setup", SETUP_GUID)
    assert stored[ASSET_TAG:].decode("utf-16-le", "replace").startswith("desk\0")
    assert (stored[FAST_BOOT], stored[ERP_READY], stored[SERIAL_INTERRUPT]) == (1, 1, 0x20)
    log = vm.variables.get("BiosEventLog").decode("utf-16-le").split("\0")[:-1]
    assert len(log) == 5 and "Interrupt (hex) [4]->[20]" in log


def test_keyboard_alone_changes_and_saves_settings(setup):
    vm = setup
    step(vm, "f7", until="Asset Tag")
    # Past System Date and System Time, which the keys reach too.
    vm.press("down", "down", "down")
    vm.type("desk")
    step(vm, "ret", "right", until="Base Clock")
    step(vm, "right", until="Trusted Computing")
    step(vm, "down", "down", "down", "ret", until="Serial Port")
    step(vm, "end", "ret", until="Interrupt")
    vm.press("end", "backspace")
    vm.type("20")
    step(vm, "ret", "esc", "esc", "down", "ret", until="ErP Ready")
    step(vm, "down", "ret", "right", until="Chassis Fan")
    step(vm, "right", until="Fast Boot")
    step(vm, "ret", "down", "ret", until="USB Support")
    step(vm, "right", until="Memory Modules")
    step(vm, "right", until="Load Previous Values")
    step(vm, "f10", until="Save configuration and reset")
    vm.press("ret")
    assert_saved(vm)

    vm.enter_setup()
    vm.wait_for_text("Boot Priority")
    step(vm, "f7", until="Asset Tag")
    click(vm, "Last Modified", until="Interrupt (hex)")


def test_mouse_changes_and_saves_settings(setup):
    vm = setup
    click(vm, "Advanced Mode(F7)", until="Asset Tag")
    click_value(vm, "Asset Tag")
    vm.type("desk")
    vm.press("ret")

    vm.click(*TABS["Advanced"])
    click(vm, "Power Management", until="ErP Ready")
    click_value(vm, "ErP Ready")
    vm.click(*BACK_ROW)
    click(vm, "Onboard Devices", until="Serial Port")
    click(vm, "Serial Port", until="Interrupt")
    click_value(vm, "Interrupt")
    vm.press("backspace")
    vm.type("20")
    vm.press("ret")

    vm.click(*TABS["Boot"])
    click_value(vm, "Fast Boot")
    click(vm, "Enabled", until="USB Support")
    vm.click(*TABS["Exit"])
    click(vm, "Save Changes & Reset", until="Save configuration and reset")
    vm.click(563, 611)
    assert_saved(vm)


def open_platform_form(vm, title, until):
    """From the advanced tab, at whose end the other drivers' forms are listed."""
    vm.press("end")
    vm.wait_for_text("HTTP Boot Configuration")
    click(vm, title, until=until)


def card_settings(vm):
    return {key: value for key, value in vm.variables.values().items() if key[0] == "525400123456"}


def test_the_platforms_own_forms_work(vm):
    # The network stack brings forms of its own.
    vm.switch_network_stack_on()
    enter_setup(vm)
    step(vm, "f7", until="Asset Tag")
    step(vm, "right", "right", until="Trusted Computing")

    open_platform_form(vm, "RAM Disk Configuration", until="Create raw")
    click(vm, "Create raw", until="Create & Exit")
    click(vm, "Create & Exit", until="RAM Disk 0")
    vm.press("esc")

    open_platform_form(vm, "Platform Configuration", until="Commit Changes")
    step(vm, "down", "ret", "down", "ret", "down", "ret", until="Network Stack")
    vm.wait_until(lambda: vm.variables.get("PlatformConfig"), "the stored resolution")

    # The network driver keeps its settings in a variable named after the card's address.
    open_platform_form(vm, "IPv4 Network Configuration", until="Configured")
    step(vm, "down", "ret", until="Enable DHCP")
    before = card_settings(vm)
    step(vm, "down", "ret", "end", "ret", until="Save configuration and exit")
    vm.press("ret")
    vm.wait_until(lambda: card_settings(vm) != before, "the stored address policy")


def test_the_network_stack_comes_with_its_switch_at_the_next_start(setup):
    vm = setup
    step(vm, "f7", until="Asset Tag")
    step(vm, "right", "right", until="Trusted Computing")
    step(vm, "end", until="Driver Health")
    assert not vm.find_text("IPv4 Network Configuration")
    click(vm, "Network Stack", until="Off")
    click_value(vm, "Network Stack")
    step(vm, "f10", until="Save configuration and reset")
    vm.press("ret")
    vm.wait_for_reset()
    assert vm.variables.get("NetworkStackVar")[0] == 1

    vm.enter_setup()
    vm.wait_for_text("Boot Priority")
    step(vm, "f7", until="Asset Tag")
    step(vm, "right", "right", until="Trusted Computing")
    step(vm, "end", until="IPv4 Network Configuration")


def test_the_platforms_file_chooser_is_a_page_of_setup(vm):
    """The RAM disk form sends the platform's file chooser from its callback."""
    vm.stick.put("DISK.IMG", bytes(64 * 1024))
    enter_setup(vm)
    step(vm, "f7", until="Asset Tag")
    step(vm, "right", "right", until="Trusted Computing")
    click(vm, "RAM Disk Configuration", until="Create from file")
    click(vm, "Create from file", until="Advanced File Explorer")
    # Keys and the mouse both work in it. Its first row leads back.
    step(vm, "down", "ret", until="DISK.IMG")
    click(vm, "DISK.IMG", until="RAM Disk 0")
    assert vm.find_text("Create from file")
    assert not vm.find_text("File Explorer")

    # The Secure Boot and TLS forms keep a typed owner GUID where their store does not show it.
    vm.press("esc")
    step(vm, "end", until="Tls Auth Configuration")
    click(vm, "Secure Boot Configuration", until="Secure Boot Mode")
    click_value(vm, "Secure Boot Mode")
    click(vm, "Custom Mode", until="Custom Secure Boot Options")
    click(vm, "Custom Secure Boot Options", until="DB Options")
    click(vm, "DB Options", until="Enroll Signature")
    click(vm, "Enroll Signature", until="Signature GUID")
    type_owner_guid(vm, "Signature GUID")
    vm.press("esc", "esc", "esc", "esc")
    step(vm, "end", until="Tls Auth Configuration")
    click(vm, "Tls Auth Configuration", until="Server CA Configuration")
    click(vm, "Server CA Configuration", until="Enroll Cert")
    click(vm, "Enroll Cert", until="Cert GUID")
    type_owner_guid(vm, "Cert GUID")


def type_owner_guid(vm, prompt):
    """Types a GUID and goes on to the next row: the box then shows the text from its start."""
    click_value(vm, prompt)
    vm.type(OWNER_GUID)
    vm.press("ret", "down")
    vm.move(*EMPTY_SPOT)
    _, y = vm.wait_for_text(prompt)
    vm.wait_for_text(OWNER_GUID[:13], box=(VALUE_COLUMN - 60, y - 15, 820, y + 15))

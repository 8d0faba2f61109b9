"""The board on the platform's Secure Boot build, with a TPM 2.0 and adapters with iPXE's option ROM."""

from machine import DEFAULT_LOADER_PATH, UNSIGNED_BOOT_LOADER

ATTEMPT_ON, ATTEMPT_OFF = (618, 209), (713, 209)
# The values of the TCG2 form's revision rows.
CURRENT_REVISION, ATTEMPTED_REVISION = (420, 256, 820, 278), (570, 286, 820, 312)
BOOT_TAB = (524, 102)


def open_advanced_tab(vm):
    vm.wait_for_text("Asset Tag")
    vm.press("right", "right")
    vm.wait_for_text("Trusted Computing")


def open_form(vm, title, until):
    """One of the other drivers' forms, on the advanced tab, which lists them."""
    vm.wait_until(lambda: vm.find_text(title), repr(title), meanwhile=lambda: vm.press("down"))
    vm.click_text(title)
    vm.wait_for_text(until)


def test_the_adapters_are_named_and_a_tcg2_change_is_honoured_after_the_reset(secure_vm):
    vm = secure_vm
    vm.power_on()
    vm.enter_advanced_mode()
    open_advanced_tab(vm)
    vm.press("end")
    vm.wait_for_text("iPXE (52:54:00:12:34:03)")
    # The network stack's forms stand once for each adapter, and name it.
    vm.wait_for_text("HTTP Boot Configuration (MAC:52:54:00:12:34:03)")
    vm.press("home")
    open_form(vm, "TCG2 Configuration", until="Current Rev of TPM2 ACPI Table")
    vm.click(*vm.wait_for_text("Rev 4", box=ATTEMPTED_REVISION))
    vm.click_text("Rev 3")
    vm.press("f10")
    vm.wait_for_text("Save configuration and reset")
    vm.press("ret")
    vm.wait_for_reset()

    # The TPM emulator ends with the machine; it is started again on the same state.
    vm.power_off()
    vm.power_on()
    vm.enter_advanced_mode()
    open_advanced_tab(vm)
    open_form(vm, "TCG2 Configuration", until="Current Rev of TPM2 ACPI Table")
    vm.wait_for_text("Rev 3", box=CURRENT_REVISION)


def open_secure_boot_form(vm):
    open_advanced_tab(vm)
    open_form(vm, "Secure Boot Configuration", until="Attempt Secure Boot")


def attempt_secure_boot(vm, switch):
    """The platform's form asks for a reset in a box of its own, which Enter closes. A click meanwhile is for
    the box, and no tab of setup's takes it afterwards; setup paints the box over."""
    vm.click(*switch)
    vm.wait_for_text("please reset the platform")
    vm.click(*BOOT_TAB)
    vm.press("ret")
    vm.wait_until(lambda: not vm.find_text("please reset the platform"), "the box painted over")
    assert vm.find_text("Attempt Secure Boot")
    vm.press("f10")
    vm.wait_for_text("Save configuration and reset")
    vm.press("ret")
    vm.wait_for_reset()


def test_secure_boot_turned_on_in_setup_refuses_unsigned_loaders_and_keeps_setup(secure_vm):
    vm = secure_vm
    vm.disk.put(DEFAULT_LOADER_PATH, UNSIGNED_BOOT_LOADER)
    vm.power_on()
    # A new board enrolls its own keys, which turns Secure Boot on.
    vm.wait_for_log("secure boot: enrolled db EFI_SUCCESS\n.*KEK EFI_SUCCESS\n.*PK EFI_SUCCESS\n")
    vm.enter_advanced_mode()
    open_secure_boot_form(vm)
    attempt_secure_boot(vm, ATTEMPT_OFF)

    # The system disk's boot loader is now unsigned, and starts with Secure Boot off. Its one entry opens setup.
    vm.wait_for_log("boot: starting the target")
    vm.wait_until(lambda: vm.press("ret") or vm.resets, "the loader's reboot into setup")
    vm.wait_for_reset()
    vm.wait_for_text("Boot Priority")
    vm.press("f7")
    open_secure_boot_form(vm)
    vm.wait_for_text("Disabled")
    attempt_secure_boot(vm, ATTEMPT_ON)

    # The board's own loader is signed, so setup's driver starts; the disk's loader is refused.
    vm.wait_for_text("Secure Boot Violation")
    assert "boot: starting the target" not in vm.log_text()[vm._log_position :]
    vm.press("ret")
    vm.wait_for_text("Boot Priority")
    vm.press("f7")
    open_secure_boot_form(vm)
    vm.wait_for_text("Enabled")

"""The board on the platform's Secure Boot build, with a TPM 2.0 and adapters with iPXE's option ROM."""

from machine import DEFAULT_LOADER_PATH, UNSIGNED_BOOT_LOADER

ATTEMPT_ON, ATTEMPT_OFF = (618, 209), (713, 209)


def test_setup_opens_with_the_tpm_and_the_adapters(secure_vm):
    vm = secure_vm
    # The emulator takes the second machine as it took the first.
    for _ in range(2):
        vm.power_on()
        vm.enter_advanced_mode()
        vm.press("right", "right")
        vm.wait_for_text("Trusted Computing")
        vm.press("end")
        vm.wait_for_text("iPXE (52:54:00:12:34:03)")
        # The network stack's forms stand once for each adapter, and name it.
        vm.wait_for_text("HTTP Boot Configuration (MAC:52:54:00:12:34:03)")
        vm.wait_until(lambda: vm.find_text("TCG2 Configuration"), "the TPM's form", meanwhile=lambda: vm.press("up"))
        vm.power_off()


def open_secure_boot_form(vm):
    vm.wait_for_text("Asset Tag")
    vm.press("right", "right")
    vm.wait_for_text("Trusted Computing")
    vm.click_text("Secure Boot Configuration")
    vm.wait_for_text("Attempt Secure Boot")


def attempt_secure_boot(vm, switch):
    """The platform's form asks for a reset in a box of its own, which Enter closes."""
    vm.click(*switch)
    vm.wait_for_text("please reset the platform")
    vm.press("ret")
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

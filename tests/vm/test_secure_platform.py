"""The board on the platform's Secure Boot build, with a TPM 2.0 and adapters with iPXE's option ROM."""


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
        vm.wait_until(lambda: vm.find_text("TCG2 Configuration"), "the TPM's form", meanwhile=lambda: vm.press("up"))
        vm.power_off()

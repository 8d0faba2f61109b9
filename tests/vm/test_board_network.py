"""The board's first-generation IPv4 Config, on the platform's second: a program written for it gets an
address from the network's DHCP server."""


def test_ip4_config_configures_the_adapter_by_dhcp(vm):
    vm.switch_network_stack_on()
    vm.install_client("ip4_config_client")
    vm.power_on()
    vm.wait_for_log("ip4 config: 1 adapters\n")
    vm.wait_for_log("before start EFI_NOT_STARTED\n.*start EFI_SUCCESS\n.*again EFI_ALREADY_STARTED\n")
    vm.wait_for_log("done 1\n.*size EFI_BUFFER_TOO_SMALL\n")
    # The user network of the virtual machine.
    vm.wait_for_log(r"EFI_SUCCESS 10\.0\.2\.15/255\.255\.255\.0, 1 routes\n.*route 10\.0\.2\.0/255\.255\.255\.0")
    vm.wait_for_log("stop EFI_SUCCESS, again EFI_NOT_STARTED")

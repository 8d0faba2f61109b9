import pytest

from harness import Tpm, VirtualMachine


@pytest.fixture
def vm(tmp_path):
    """A new board, powered off, with a state folder of its own."""
    machine = VirtualMachine(tmp_path)
    yield machine
    machine.power_off()


@pytest.fixture
def secure_vm(vm, tmp_path):
    """A new board on the platform's Secure Boot build, with a TPM 2.0 and three iPXE adapters."""
    tpm = Tpm(tmp_path / "tpm")
    vm.use_secure_platform(tpm)
    yield vm
    vm.power_off()
    tpm.stop()

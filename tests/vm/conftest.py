import pytest

from harness import VirtualMachine


@pytest.fixture
def vm(tmp_path):
    """A new board, powered off, with a state folder of its own."""
    machine = VirtualMachine(tmp_path)
    yield machine
    machine.power_off()

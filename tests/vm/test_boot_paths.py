"""Boot options that other firmware and Linux's efibootmgr wrote, booting Debian's shim and GRUB from a GPT
disk, and the boot menu, which leaves the screen before the chosen target loads."""

import shutil
import struct
from pathlib import Path

import load_options as options
from gpt_disk import GptDisk
from machine import FIRMWARE, IPXE_ROMS, UNSIGNED_BOOT_LOADER, drive_arguments
from nvram import BOOT_TIME, NON_VOLATILE

SHIM = Path("/usr/lib/shim/shimx64.efi.signed")
GRUB = Path("/usr/lib/grub/x86_64-efi-signed/grubx64.efi.signed")
# The platform's variables with Microsoft's keys enrolled, and the board's own db key, which signs its images.
MICROSOFT_KEYS = Path("/usr/share/OVMF/OVMF_VARS_4M.ms.fd")
BOARD_DB_KEY = FIRMWARE.parent / "secure_boot" / "db.esl"
IMAGE_SECURITY_DATABASE = "D719B2CB-3D3A-4596-A3BC-DAD00E67656F"
# The platform's switch, which its Secure Boot form sets.
SECURE_BOOT_ENABLE = ("SecureBootEnable", "F0A30BC7-AF08-4556-99C4-001009C93A44")
# GRUB says which folder it was loaded from and waits; Esc gives control back to the boot manager.
GRUB_CONFIG = b'echo "GRUB started from $cmdpath"\nsleep --interruptible 3600\nexit\n'
# Where shim and GRUB lie for each option: installed as Debian does it, a second system, the removable-media
# file that a whole-disk option boots.
INSTALLED, SECOND_SYSTEM, REMOVABLE = "debian", "vemo", "BOOT"
LOADER_NOT_LOADED = "80000002 03051002"
SATA_CONTROLLER = (0x1F, 2)
NETWORK_SLOT = 5
ADAPTER_MAC = "52:54:00:12:34:01"
# What the platform puts behind the options that it makes itself.
PLATFORM_OPTION_MARK = bytes.fromhex("4eac0881119f594d850ee21a522c59b2")
# The menu's surfaces are the colours that cover at least this share of its picture; its text's colours are
# those of any text.
MENU_SURFACE = 1 / 100
IPXE_BANNER = (0, 0, 1024, 160)


def grub_started_from(vm, folder):
    vm.wait_for_log("boot: starting the target")
    vm.wait_for_text(f"GRUB started from (hd0,gpt1)/EFI/{folder}")


def give_control_back(vm):
    vm.press("esc")
    vm.wait_for_log("boot: the target returned")


def attach_system_disk(vm):
    """Shim and GRUB in three folders of the EFI system partition, and a loader that nobody signed."""
    disk = GptDisk(vm.folder / "gpt.img")
    for folder in (INSTALLED, SECOND_SYSTEM, REMOVABLE):
        shim = "BOOTX64.EFI" if folder == REMOVABLE else "shimx64.efi"
        disk.put(f"EFI/{folder}/{shim}", SHIM)
        disk.put(f"EFI/{folder}/grubx64.efi", GRUB)
        disk.put(f"EFI/{folder}/grub.cfg", GRUB_CONFIG)
    disk.put("EFI/systemd/systemd-bootx64.efi", UNSIGNED_BOOT_LOADER)
    vm.devices["drives"] = drive_arguments(disk, "sata")
    return disk


def store_options(vm, disk, order, extra=None):
    """An option for each form, and the BootOrder of the numbers in `order`."""
    made = {
        # efibootmgr -c -L debian -l '\EFI\debian\shimx64.efi'
        0x10: options.efibootmgr_option("debian", disk.partition, rf"\EFI\{INSTALLED}\shimx64.efi"),
        # The same with --file-dev-path.
        0x11: options.efibootmgr_file_option("vemo", rf"\EFI\{SECOND_SYSTEM}\shimx64.efi"),
        # The platform's own for the disk, marked as the platform marks those that it made.
        0x12: options.load_option(
            "UEFI VEMO SSD QM00001",
            options.pci_root(),
            options.pci(*SATA_CONTROLLER),
            options.sata(0),
            optional_data=PLATFORM_OPTION_MARK,
        ),
        0x13: options.efibootmgr_option("systemd", disk.partition, r"\EFI\systemd\systemd-bootx64.efi"),
        **(extra or {}),
    }
    for number, value in made.items():
        vm.variables.set(f"Boot{number:04X}", value)
    vm.variables.set("BootOrder", struct.pack(f"<{len(order)}H", *order))


def use_microsoft_keys(vm, secure_boot):
    """The platform's keys with Microsoft's db, to which the board's own key is added, as a board maker does."""
    shutil.copyfile(MICROSOFT_KEYS, vm.nvram)
    db = vm.variables.find("db", IMAGE_SECURITY_DATABASE)
    vm.variables.set("db", db.value + BOARD_DB_KEY.read_bytes(), IMAGE_SECURITY_DATABASE, db.attributes)
    if not secure_boot:
        vm.variables.set(SECURE_BOOT_ENABLE[0], b"\0", SECURE_BOOT_ENABLE[1], attributes=NON_VOLATILE | BOOT_TIME)


def boot_every_form(vm):
    """The partition's, the file's and the whole disk's option, in turn."""
    for folder in (INSTALLED, SECOND_SYSTEM, REMOVABLE):
        grub_started_from(vm, folder)
        give_control_back(vm)


def test_secure_boot_starts_shim_and_grub_through_every_form_of_option(vm):
    vm.devices = {"secure_boot": True}
    use_microsoft_keys(vm, secure_boot=True)
    store_options(vm, attach_system_disk(vm), [0x10, 0x11, 0x12, 0x13])
    vm.power_on()
    boot_every_form(vm)
    # The loader that nobody signed is refused: Secure Boot is on.
    vm.wait_for_text("Secure Boot Violation")
    assert LOADER_NOT_LOADED not in vm.log_text()


def ipxe_adapter():
    """An adapter whose option ROM is iPXE, which boots from inside the platform's LoadFile, and its option."""
    device = f"virtio-net-pci,netdev=net,mac={ADAPTER_MAC},addr={NETWORK_SLOT},romfile={IPXE_ROMS}/efi-virtio.rom"
    path = [options.pci_root(), options.pci(NETWORK_SLOT, 0), options.mac(ADAPTER_MAC)]
    return ["-netdev", "user,id=net,restrict=on", "-device", device], options.load_option("UEFI iPXE", *path)


def test_the_boot_menu_leaves_the_screen_to_its_choice_and_without_secure_boot_every_form_boots(vm):
    use_microsoft_keys(vm, secure_boot=False)
    network, ipxe_option = ipxe_adapter()
    vm.devices["network"] = network
    store_options(vm, attach_system_disk(vm), [0x14, 0x10, 0x11, 0x12], {0x14: ipxe_option})
    vm.power_on()

    vm.enter_setup(key="f8")
    vm.wait_for_text("Please select boot device")
    menu = vm.screenshot()
    menu.save(vm.folder / "menu.png")
    # iPXE's banner heads the screen for the few seconds in which it looks for something to boot.
    vm.press("ret")
    vm.wait_for_text("Open Source Network Boot Firmware", IPXE_BANNER)
    target = vm.screenshot()
    target.save(vm.folder / "target.png")
    least = menu.width * menu.height * MENU_SURFACE
    surfaces = {colour for count, colour in menu.getcolors(1 << 24) if count >= least and any(colour)}
    assert not surfaces & {colour for _, colour in target.getcolors(1 << 24)}

    # iPXE finds nothing to boot on that network; then every other entry of the menu boots, in its order.
    vm.wait_for_log(LOADER_NOT_LOADED)
    since = vm._log_position
    boot_every_form(vm)
    assert LOADER_NOT_LOADED not in vm.log_text()[since:]

"""The reference board as a virtual machine: its state folder and its QEMU command line.

Run as a program, it powers the board on; scripts/run does that.
"""

import argparse
import os
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FIRMWARE = ROOT / "build" / "firmware"
PLATFORM_CODE = Path("/usr/share/OVMF/OVMF_CODE_4M.fd")
# The same firmware with Secure Boot, which keeps its variables in system management mode. Its blank variables
# are those of the plain build: no keys, so the machine starts in setup mode.
SECURE_PLATFORM_CODE = Path("/usr/share/OVMF/OVMF_CODE_4M.secboot.fd")
PLATFORM_VARIABLES = Path("/usr/share/OVMF/OVMF_VARS_4M.fd")
IPXE_ROMS = Path("/usr/lib/ipxe/qemu")
# The adapters of ipxe_network are this and :01, :02 ...
ADAPTER_MAC_PREFIX = "52:54:00:12:34"
# Debian's systemd-boot, which is not signed, and the build's copy signed with the board's db key.
UNSIGNED_BOOT_LOADER = Path("/usr/lib/systemd/boot/efi/systemd-bootx64.efi")
BOOT_LOADER = FIRMWARE / "system_loader.efi"
DEFAULT_LOADER_PATH = "EFI/BOOT/BOOTX64.EFI"

MIB = 1 << 20
# As in board/flash/flash_chip and slot_record.h.
FLASH_SLOT = "0x1d"
FLASH_SIZE = 16 * MIB
FIRMWARE_SLOTS = (64 << 10, 8 * MIB)


class Disk:
    """A disk image that is one FAT file system, read and written from outside."""

    def __init__(self, path, label="VEMO", size=32 * MIB):
        self.path = Path(path)
        # Where mtools finds the file system.
        self.volume = self.path
        self.is_new = not self.path.exists()
        if self.is_new:
            with open(self.path, "wb") as image:
                image.truncate(size)
            self._mtools("mformat", "-v", label, "::")

    def _mtools(self, tool, *arguments, data=None, check=True):
        command = [tool, "-i", self.volume, *arguments]
        return subprocess.run(command, input=data, check=check, capture_output=True).stdout

    def put(self, name, content):
        """Writes bytes, or the content of a file, making the folders on the way."""
        for folder in reversed(Path(name).parents[:-1]):
            self._mtools("mmd", "-D", "s", f"::{folder}", check=False)
        data = content if isinstance(content, bytes) else Path(content).read_bytes()
        self._mtools("mcopy", "-o", "-", f"::{name}", data=data)

    def get(self, name):
        return self._mtools("mtype", f"::{name}")

    def names(self):
        listing = self._mtools("mdir", "-b", "-/", "::", check=False).decode()
        return [line.removeprefix("::/") for line in listing.splitlines()]


def drive_arguments(disk, bus, port=0):
    """Attaches a disk as "sata", "nvme" or "usb"."""
    name = f"{bus}{port}"
    device = {
        "sata": f"ide-hd,bus=ide.{port},model=VEMO SSD",
        "nvme": f"nvme,serial=VEMO{port}",
        "usb": f"usb-storage,removable=on,serial=VEMO{port}",
    }[bus]
    return ["-drive", f"if=none,id={name},format=raw,file={disk.path}", "-device", f"{device},drive={name}"]


class Board:
    """What survives a power cycle lies in one folder: NVRAM, flash, a system disk and a USB stick."""

    def __init__(self, folder):
        self.folder = Path(folder)
        self.folder.mkdir(parents=True, exist_ok=True)
        self.nvram = self.folder / "nvram.fd"
        self.flash = self.folder / "flash.img"
        self.log = self.folder / "debug.log"
        if not self.nvram.exists():
            shutil.copyfile(PLATFORM_VARIABLES, self.nvram)
        self._flash_new_build()

        self.disk = Disk(self.folder / "disk.img", "SYSTEM")
        if self.disk.is_new:
            self.disk.put(DEFAULT_LOADER_PATH, BOOT_LOADER)
            self.disk.put("loader/loader.conf", b"timeout menu-force\n")
        self.stick = Disk(self.folder / "stick.img", "STICK")

    def write_flash(self, content=FIRMWARE / "flash.img"):
        """What a new board's chip holds, or other bytes."""
        self.flash.write_bytes(content if isinstance(content, bytes) else content.read_bytes())

    def _flash_new_build(self):
        """An update made in setup stays in the flash until the firmware is built anew."""
        if not self.flash.exists() or self.flash.stat().st_mtime < (FIRMWARE / "flash.img").stat().st_mtime:
            self.write_flash()

    def command(
        self,
        *,
        drives=None,
        network=None,
        pointer="usb-tablet",
        loader=FIRMWARE / "loader.efi",
        flash_locked=False,
        secure_boot=False,
        tpm=None,
    ):
        """`drives` and `network` are QEMU arguments that replace the usual devices. A locked flash chip refuses
        every write, as one does whose write-protect pin is held. `secure_boot` runs the platform's Secure Boot
        build; `tpm` is the control socket of a TPM 2.0 emulator."""
        if drives is None:
            drives = drive_arguments(self.disk, "sata") + drive_arguments(self.stick, "usb")
        if network is None:
            network = ["-netdev", "user,id=net,restrict=on", "-device", "virtio-net-pci,netdev=net,romfile="]
        platform = [f"if=pflash,format=raw,readonly=on,file={PLATFORM_CODE}"]
        if secure_boot:
            platform = [f"if=pflash,format=raw,readonly=on,file={SECURE_PLATFORM_CODE}"]
            platform += ["-global", "driver=cfi.pflash01,property=secure,value=on", "-machine", "smm=on"]
            platform += ["-global", "ICH9-LPC.disable_s3=1"]
        if tpm:
            platform += ["-chardev", f"socket,id=tpm,path={tpm}", "-tpmdev", "emulator,id=tpm,chardev=tpm"]
            platform += ["-device", "tpm-tis,tpmdev=tpm"]
        return [
            *("qemu-system-x86_64", "-name", "Vemo Setup", "-nodefaults", "-M", "q35", "-m", "512"),
            "-drive",
            *platform,
            *("-drive", f"if=pflash,format=raw,file={self.nvram}"),
            *("-kernel", str(loader)),
            *("-drive", f"if=none,id=flash,format=raw,file={self.flash}" + (",readonly=on" if flash_locked else "")),
            *("-device", f"virtio-blk-pci,drive=flash,addr={FLASH_SLOT}"),
            *("-device", "ramfb", "-device", "qemu-xhci,p2=8,p3=8", "-device", pointer),
            *("-debugcon", f"file:{self.log}"),
            *drives,
            *network,
        ]


def ipxe_network(count):
    """`count` adapters of different models, each with iPXE's option ROM and its own user network."""
    models = (("virtio-net-pci", "efi-virtio.rom"), ("e1000", "efi-e1000.rom"), ("rtl8139", "efi-rtl8139.rom"))
    arguments = []
    for index in range(count):
        model, rom = models[index % len(models)]
        arguments += ["-netdev", f"user,id=net{index},restrict=on"]
        arguments += ["-device", f"{model},netdev=net{index},mac={ADAPTER_MAC_PREFIX}:{index + 1:02x},romfile={IPXE_ROMS / rom}"]
    return arguments


def display_arguments(headless):
    if headless:
        return ["-display", "none"]
    if os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"):
        return ["-display", "gtk,zoom-to-fit=off"]
    print("There is no display: the screen is on VNC at 127.0.0.1:5900, or the next free port.", flush=True)
    return ["-vnc", "127.0.0.1:0,to=99"]


def main():
    parser = argparse.ArgumentParser(prog="scripts/run", description="Powers on the reference board.")
    parser.add_argument("--state", metavar="DIR", default=ROOT / "state", help="where NVRAM, flash and disks persist")
    parser.add_argument("--headless", action="store_true", help="show no screen")
    parser.add_argument("--qmp", metavar="SOCKET", help="serve QEMU's machine protocol on this socket")
    parser.add_argument("--no-build", action="store_true", help="use the firmware as last built")
    parser.add_argument("--secure-boot", action="store_true", help="run the platform's Secure Boot build")
    parser.add_argument("qemu", nargs="*", metavar="-- QEMU ARGS")
    options = parser.parse_args()

    if not options.no_build and subprocess.run([ROOT / "scripts" / "build", "firmware"]).returncode != 0:
        sys.exit("The build failed.")
    if not (FIRMWARE / "flash.img").exists():
        sys.exit("The firmware has not been built yet.")
    board = Board(options.state)
    command = board.command(secure_boot=options.secure_boot) + display_arguments(options.headless) + options.qemu
    if options.qmp:
        command += ["-qmp", f"unix:{options.qmp},server,nowait"]
    print(f"Powering on; press F2 for setup. The board's state is in {board.folder}.", flush=True)
    os.execvp(command[0], command)


if __name__ == "__main__":
    main()

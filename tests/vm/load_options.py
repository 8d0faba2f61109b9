"""Boot options as other firmware and Linux's efibootmgr write them: device-path nodes and EFI_LOAD_OPTION."""

import struct
import uuid

LOAD_OPTION_ACTIVE = 0x1
END = bytes([0x7F, 0xFF, 4, 0])
# EFI_HARDDRIVE_DEVICE_PATH's partition format and signature type.
GPT_FORMAT, GUID_SIGNATURE = 2, 2
# The PNP id of a PCI root bridge, as the ACPI node holds it.
PCI_ROOT_HID = 0x0A0341D0
# A SATA device straight on its port, with no port multiplier.
NO_PORT_MULTIPLIER = 0xFFFF
ETHERNET = 1


def node(kind, subtype, data):
    return struct.pack("<BBH", kind, subtype, 4 + len(data)) + data


def pci_root(uid=0):
    return node(2, 1, struct.pack("<II", PCI_ROOT_HID, uid))


def pci(device, function):
    return node(1, 1, struct.pack("<BB", function, device))


def sata(port, lun=0):
    return node(3, 0x12, struct.pack("<HHH", port, NO_PORT_MULTIPLIER, lun))


def mac(address):
    """A network adapter, by its address as "52:54:00:12:34:01"."""
    return node(3, 11, bytes.fromhex(address.replace(":", "")).ljust(32, b"\0") + bytes([ETHERNET]))


def hard_drive(partition):
    """A GPT partition, named by its number, place and unique GUID."""
    signature = uuid.UUID(partition.guid).bytes_le
    data = struct.pack("<IQQ16sBB", partition.number, partition.first, partition.count, signature, GPT_FORMAT,
                       GUID_SIGNATURE)
    return node(4, 1, data)


def file_path(path):
    return node(4, 4, (path + "\0").encode("utf-16-le"))


def load_option(description, *nodes, attributes=LOAD_OPTION_ACTIVE, optional_data=b""):
    path = b"".join(nodes) + END
    name = (description + "\0").encode("utf-16-le")
    return struct.pack("<IH", attributes, len(path)) + name + path + optional_data


def efibootmgr_option(description, partition, loader):
    """What `efibootmgr -c -L DESCRIPTION -l LOADER` writes: the partition's node, then the file's."""
    return load_option(description, hard_drive(partition), file_path(loader))


def efibootmgr_file_option(description, loader):
    """The same with --file-dev-path: the file's node alone."""
    return load_option(description, file_path(loader))

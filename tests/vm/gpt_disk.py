"""A disk image with a GUID partition table whose one partition is an EFI system partition, as an installer
leaves it."""

import binascii
import struct
import uuid
from collections import namedtuple
from pathlib import Path

from machine import MIB, Disk

SECTOR = 512
GPT_REVISION, GPT_HEADER_SIZE = 0x00010000, 92
EFI_SYSTEM_PARTITION = "C12A7328-F81F-11D2-BA4B-00A0C93EC93B"
PROTECTIVE_MBR_TYPE = 0xEE
# The protective entry's first and last sector as cylinder, head and sector: the second sector, and beyond
# what those fields can tell.
PROTECTIVE_START_CHS, PROTECTIVE_END_CHS = (0, 2, 0), (0xFF, 0xFF, 0xFF)
ENTRY_COUNT, ENTRY_SIZE = 128, 128
ENTRY_SECTORS = ENTRY_COUNT * ENTRY_SIZE // SECTOR
FIRST_PARTITION_SECTOR = 2048

# Numbered from 1; `first` and `count` in sectors.
Partition = namedtuple("Partition", "number first count guid")


def _header(current, backup, entries_at, last_usable, disk_guid, entries):
    # Behind the protective MBR, the header and the entries.
    first_usable = 2 + ENTRY_SECTORS
    fields = [b"EFI PART", GPT_REVISION, GPT_HEADER_SIZE, 0, 0, current, backup, first_usable, last_usable]
    layout = "<8sIIIIQQQQ16sQIII"
    values = [*fields, uuid.UUID(disk_guid).bytes_le, entries_at, ENTRY_COUNT, ENTRY_SIZE, binascii.crc32(entries)]
    # The header's own checksum is taken over the header with that field zero.
    values[3] = binascii.crc32(struct.pack(layout, *values))
    return struct.pack(layout, *values).ljust(SECTOR, b"\0")


class GptDisk(Disk):
    """The partition's file system is read and written as a Disk's."""

    def __init__(self, path, size=64 * MIB, label="ESP", disk_guid="56454D4F-0000-4000-8000-000000000001"):
        self.path = Path(path)
        sectors = size // SECTOR
        last = sectors - 1
        last_usable = last - ENTRY_SECTORS - 1
        self.partition = Partition(1, FIRST_PARTITION_SECTOR, last_usable - FIRST_PARTITION_SECTOR + 1,
                                   "56454D4F-0000-4000-8000-0000000000E5")
        name = "EFI System Partition".encode("utf-16-le")
        entry = struct.pack("<16s16sQQQ72s", uuid.UUID(EFI_SYSTEM_PARTITION).bytes_le,
                            uuid.UUID(self.partition.guid).bytes_le, self.partition.first,
                            self.partition.first + self.partition.count - 1, 0, name)
        entries = entry.ljust(ENTRY_COUNT * ENTRY_SIZE, b"\0")
        mbr_entry = struct.pack("<B3sB3sII", 0, bytes(PROTECTIVE_START_CHS), PROTECTIVE_MBR_TYPE,
                                bytes(PROTECTIVE_END_CHS), 1, min(last, 0xFFFFFFFF))
        mbr = struct.pack("<446s16s48x2s", b"", mbr_entry, b"\x55\xaa")
        with open(self.path, "wb") as image:
            image.truncate(size)
            image.write(mbr + _header(1, last, 2, last_usable, disk_guid, entries) + entries)
            image.seek((last - ENTRY_SECTORS) * SECTOR)
            image.write(entries + _header(last, 1, last - ENTRY_SECTORS, last_usable, disk_guid, entries))
        self.volume = f"{self.path}@@{self.partition.first * SECTOR}"
        self._mtools("mformat", "-v", label, "-T", str(self.partition.count), "::")

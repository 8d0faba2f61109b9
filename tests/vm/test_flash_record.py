"""The flash's slot record, damaged as a chip decays or in ways that no update leaves it, and what the loader
starts from it; judged from the screen, the log and the flash."""

import struct
import zlib

from harness import FIRMWARE, NEXT_CAPSULE, NEXT_RELEASE
from machine import FIRMWARE_SLOTS

BOOT_MODE_GUID = "6F3D1A85-C2B7-4E90-8D46-19A7E05C3BF2"
BOOT_ON_FLASH_UPDATE = 18
RELEASE_CAPSULE = FIRMWARE / "VYX-Q200X-LTD-SERIES-VEMO-1201.CAP"

# As board/flash/slot_record.h lays it out: signature, sequence, active slot, and for each slot its version,
# length and CRC-32; then the CRC-32 of all that.
RECORD = struct.Struct("<IIB3x8sII8sII")
SIGNATURE = 0x544C5356
RECORD_COPIES = (0, 4096)
NO_RECORD = "holds no valid firmware slot record"


def read_record(flash, offset):
    """The copy at `offset` as a dictionary, or None where its checksum fails."""
    fields = flash[offset : offset + RECORD.size]
    (checksum,) = struct.unpack_from("<I", flash, offset + RECORD.size)
    if zlib.crc32(fields) != checksum:
        return None
    signature, sequence, active, *slots = RECORD.unpack(fields)
    versions = [slots[i].rstrip(b"\0").decode("latin-1") for i in (0, 3)]
    return {"signature": signature, "sequence": sequence, "active": active, "versions": versions}


def put_record(flash, offset, sequence, active, slots):
    """`slots` are (version, volume) pairs, or (version, length, checksum) triples."""
    fields = []
    for slot in slots:
        version, *rest = slot
        fields += [version, *rest] if len(rest) == 2 else [version, len(rest[0]), zlib.crc32(rest[0])]
    record = RECORD.pack(SIGNATURE, sequence, active, *fields)
    flash[offset : offset + RECORD.size + 4] = record + struct.pack("<I", zlib.crc32(record))


def two_releases():
    """The build's flash after an update to the next release: 1201 in the first slot, 1203 in the second and
    in force."""
    flash = bytearray((FIRMWARE / "flash.img").read_bytes())
    release = (FIRMWARE / "volume.fv").read_bytes()
    following = (NEXT_RELEASE / "volume.fv").read_bytes()
    flash[FIRMWARE_SLOTS[1] : FIRMWARE_SLOTS[1] + len(following)] = following
    put_record(flash, RECORD_COPIES[0], 2, 1, [(b"1201", release), (b"1203", following)])
    return flash, release, following


def damaged(flash, change):
    flash = bytearray(flash)
    for offset in RECORD_COPIES:
        change(flash, offset)
    return bytes(flash)


def flip_bit(flash, offset):
    flash[offset + 13] ^= 0x04


def fill(value):
    def change(flash, offset):
        flash[offset : offset + 4096] = bytes([value]) * 4096

    return change


def started_firmware(vm):
    """As the loader's log line says it: the version and the slot."""
    return " from slot ".join(vm.wait_for_log(r"loader: firmware ([^\r\n]*) from slot (\d)").groups())


def wait_for_notice(vm, text):
    """The loader's notice stands for seconds of the machine's time, which stops while the screen is read."""

    def read_stopped():
        vm.qmp("stop")
        try:
            return vm.find_text(text)
        finally:
            vm.qmp("cont")

    vm.wait_until(read_stopped, f"{text!r} on the screen")


def test_the_loader_starts_a_whole_slot_whatever_became_of_the_record(vm):
    updated, release, following = two_releases()
    new_board = bytearray((FIRMWARE / "flash.img").read_bytes())
    # A new board of an earlier build, which wrote one copy only.
    one_copy = bytearray(new_board)
    fill(0xFF)(one_copy, RECORD_COPIES[0])
    flip_bit(one_copy, RECORD_COPIES[1])
    # The later copy's checksum holds, over a slot that reaches past the flash.
    impossible = bytearray(new_board)
    put_record(impossible, RECORD_COPIES[0], 2, 1, [(b"1201", release), (b"1203", 0xFFFFF000, 0)])
    # The first slot damaged, and the second's version written with control characters.
    escaped = bytearray(updated)
    put_record(escaped, RECORD_COPIES[0], 2, 0, [(b"1201", len(release), 0), (b"\x1b[2J\xff", following)])

    states = {
        # The flash, what the screen says, and what starts.
        "both copies bit-flipped": (damaged(updated, flip_bit), NO_RECORD, "1203 from slot 2"),
        "both copies zeroed": (damaged(updated, fill(0)), NO_RECORD, "1203 from slot 2"),
        "both copies erased": (damaged(updated, fill(0xFF)), NO_RECORD, "1203 from slot 2"),
        "a new board, a bit flipped in its later copy": (
            damaged(new_board, lambda flash, offset: offset and flip_bit(flash, offset)),
            None,
            "1201 from slot 1",
        ),
        "a new board of one copy, a bit flipped in it": (bytes(one_copy), NO_RECORD, "1201 from slot 1"),
        "a later copy of impossible lengths": (bytes(impossible), None, "1201 from slot 1"),
        "a version with control characters": (bytes(escaped), "Starting version 2J from slot 2", "[2J from slot 2"),
    }
    for name, (flash, notice, started) in states.items():
        vm.write_flash(flash)
        vm.power_on()
        if notice:
            wait_for_notice(vm, notice)
        assert started_firmware(vm) == started, name
        assert notice or "loader: The" not in vm.log_text(), name
        vm.power_off()
    assert "\x1b" not in vm.log_text() and "\xff" not in vm.log_text()


def update_with(vm, capsule):
    """Flashes the capsule in the flash-update mode and returns the firmware that starts after the reset."""
    vm.stick.put("UPDATE.CAP", capsule)
    vm.variables.set("BoardBootMode", bytes([BOOT_ON_FLASH_UPDATE]), BOOT_MODE_GUID)
    vm.power_on()
    vm.wait_for_log("updater: started")
    vm.wait_for_reset()
    started = started_firmware(vm)
    vm.power_off()
    return started


def test_updates_after_a_lost_record_and_across_the_wrap_put_the_new_firmware_in_force(vm):
    # The loader starts the second slot's 1203 without a record; the update writes the first and both copies.
    updated, release, following = two_releases()
    vm.write_flash(damaged(updated, fill(0xFF)))
    assert update_with(vm, RELEASE_CAPSULE) == "1201 from slot 1"
    copies = [read_record(vm.flash.read_bytes(), offset) for offset in RECORD_COPIES]
    assert all(copies), copies
    assert {copy["active"] for copy in copies} == {0}
    assert all(copy["versions"] == ["1201", "1203"] for copy in copies), copies
    assert abs(copies[0]["sequence"] - copies[1]["sequence"]) == 1, copies

    # A new board whose record has counted to the end of its numbers.
    flash = bytearray((FIRMWARE / "flash.img").read_bytes())
    for offset, sequence in zip(RECORD_COPIES, (0xFFFFFFFE, 0xFFFFFFFF)):
        put_record(flash, offset, sequence, 0, [(b"1201", release), (b"1201", release)])
    vm.write_flash(bytes(flash))
    assert update_with(vm, NEXT_CAPSULE) == "1203 from slot 2"
    assert read_record(vm.flash.read_bytes(), RECORD_COPIES[0])["sequence"] == 0
    assert update_with(vm, RELEASE_CAPSULE) == "1201 from slot 1"
    assert read_record(vm.flash.read_bytes(), RECORD_COPIES[1])["sequence"] == 1

"""The harness reads the platform's variable store as the firmware does, also after a cut in the middle of a
write."""

import shutil

from machine import PLATFORM_VARIABLES
from nvram import _RECORD, _START_MARK, Nvram

GUID = "3C1D7E4A-0B9F-4E26-8A53-1F7D2C6B9E04"


def test_a_header_torn_by_a_cut_hides_nothing_behind_it(tmp_path):
    path = tmp_path / "nvram.fd"
    shutil.copyfile(PLATFORM_VARIABLES, path)
    store = Nvram(path)
    store.set("Before", b"\x01", GUID)
    free = store._scan()[1]
    # As a cut left one: the sizes written, the state and the end of the GUID not yet.
    torn = bytearray(_RECORD.pack(_START_MARK, 0xFF, 7, 8, 190, bytes(16)))
    torn[-8:] = b"\xff" * 8
    with open(path, "r+b") as image:
        image.seek(free)
        image.write(torn)
    store.set("After", b"\x02", GUID)
    store.set("Before", b"\x03", GUID)

    assert store.get("After") == b"\x02"
    assert store.get("Before") == b"\x03"
    assert store.find("After").offset == free + _RECORD.size

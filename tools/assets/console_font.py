"""Builds an HII package list with a simple font, from GNU Unifont, for the characters of the text screens.

Usage: console_font.py OUTPUT TEXT_FILE...
"""

import struct
import sys
import uuid
from pathlib import Path

from fonts import ALWAYS, characters_of, span

UNIFONT = Path("/usr/share/unifont/unifont.hex")
PACKAGE_LIST_GUID = uuid.UUID("6E1F3A52-9B47-4C0D-8D2E-54A7C3F90B18")
SIMPLE_FONTS_PACKAGE, END_PACKAGE = 0x07, 0xDF
WIDE_GLYPH = 0x02

# Unifont's glyphs have 16 rows and the console's cells 19.
SOURCE_ROWS, ROWS_ABOVE, ROWS_BELOW = 16, 1, 2
BOXES_AND_BLOCKS = span(0x2500, 0x259F)


def fill_cell(code, rows):
    """Lines and blocks run on to the cell's edges, so that they meet their neighbours."""
    if code in BOXES_AND_BLOCKS:
        return rows[:1] * ROWS_ABOVE + rows + rows[-ROWS_BELOW:]
    return bytes(ROWS_ABOVE) + rows + bytes(ROWS_BELOW)


def package(kind, body):
    return struct.pack("<I", kind << 24 | len(body) + 4) + body


def main(output, *texts):
    wanted = ALWAYS | BOXES_AND_BLOCKS | characters_of(texts)
    narrow, wide = [], []
    for line in UNIFONT.read_text().splitlines():
        digits, bits = line.split(":")
        code = int(digits, 16)
        if code not in wanted:
            continue
        rows = bytes.fromhex(bits)
        if len(rows) == SOURCE_ROWS:
            narrow.append(struct.pack("<HB19s", code, 0, fill_cell(code, rows)))
        else:
            halves = fill_cell(code, rows[::2]), fill_cell(code, rows[1::2])
            wide.append(struct.pack("<HB19s19s3x", code, WIDE_GLYPH, *halves))

    font = struct.pack("<HH", len(narrow), len(wide)) + b"".join(narrow + wide)
    packages = package(SIMPLE_FONTS_PACKAGE, font) + package(END_PACKAGE, b"")
    header = struct.Struct("<16sI")
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_bytes(header.pack(PACKAGE_LIST_GUID.bytes_le, header.size + len(packages)) + packages)


if __name__ == "__main__":
    main(*map(Path, sys.argv[1:]))

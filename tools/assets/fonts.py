"""Builds the setup's fonts from open fonts, with just the characters that are needed.

Usage: fonts.py OUTPUT_FOLDER CACHE_FOLDER [TEXT_FILE...]
Without text files it writes the header of the font that is built into the driver.
"""

import io
import re
import sys
from pathlib import Path

from outputs import cached, write_if_changed

ROBOTO = "/usr/share/fonts/truetype/roboto/unhinted"
REGULAR = f"{ROBOTO}/RobotoTTF/Roboto-Regular.ttf"
MEDIUM = f"{ROBOTO}/RobotoTTF/Roboto-Medium.ttf"
CONDENSED = f"{ROBOTO}/RobotoCondensed-Regular.ttf"
SYMBOLS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
EAST_ASIAN = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

UNITS_PER_EM = 2048
LICENCE_NAME_IDS = (0, 13, 14)
FIRST_EAST_ASIAN = 0x2E80


def span(first, last):
    return set(range(first, last + 1))


LATIN_1 = span(0x20, 0x7E) | span(0xA0, 0xFF)
# Other drivers' forms, file names and device names may use these whether or not our strings do.
ALWAYS = (
    LATIN_1
    | span(0x100, 0x17F)  # Latin Extended-A
    | span(0x386, 0x3CE)  # Greek
    | span(0x400, 0x45F)  # Cyrillic
    | span(0x2010, 0x2026)  # punctuation
    | span(0x2190, 0x2195)  # arrows
    | set(map(ord, "Ґґ€™℃℉−≤≥■□▲►▼◄○●✓"))
)


def characters_of(paths):
    text = "".join(path.read_text() for path in paths)
    escaped = {int(digits, 16) for digits in re.findall(r"\\u([0-9A-Fa-f]{4})", text)}
    return {code for code in escaped | set(map(ord, text)) if code >= ord(" ")}


def copy_glyph(glyph_set, name):
    """The glyph as a plain outline, with its advance and left bearing."""
    from fontTools.pens.recordingPen import DecomposingRecordingPen
    from fontTools.pens.ttGlyphPen import TTGlyphPen

    outline = DecomposingRecordingPen(glyph_set)
    glyph_set[name].draw(outline)
    pen = TTGlyphPen(None)
    outline.replay(pen)
    glyph = pen.glyph()
    glyph.recalcBounds(None)
    return glyph, (glyph_set[name].width, glyph.xMin)


def merge(family, sources, characters):
    """Each character comes from the first source that has it. The first source gives the line's metrics."""
    from fontTools.fontBuilder import FontBuilder
    from fontTools.ttLib import TTFont

    fonts = [TTFont(source, fontNumber=0, lazy=True) for source in sources]
    assert all(font["head"].unitsPerEm == UNITS_PER_EM for font in fonts)
    glyphs, names = {".notdef": copy_glyph(fonts[0].getGlyphSet(), ".notdef")}, {}
    for font in fonts:
        character_map, glyph_set = font.getBestCmap(), font.getGlyphSet()
        for code in sorted(characters & character_map.keys() - names.keys()):
            names[code] = f"u{code:04X}"
            glyphs[names[code]] = copy_glyph(glyph_set, character_map[code])

    builder = FontBuilder(UNITS_PER_EM)
    builder.font.recalcTimestamp = False
    builder.updateHead(created=fonts[0]["head"].created, modified=fonts[0]["head"].modified)
    builder.setupGlyphOrder(list(glyphs))
    builder.setupCharacterMap(names)
    builder.setupGlyf({name: glyph for name, (glyph, _) in glyphs.items()})
    builder.setupHorizontalMetrics({name: metrics for name, (_, metrics) in glyphs.items()})
    builder.setupHorizontalHeader(ascent=fonts[0]["hhea"].ascent, descent=fonts[0]["hhea"].descent)
    notices = [font["name"].getDebugName(id) or "" for font in fonts for id in LICENCE_NAME_IDS]
    builder.setupNameTable({"familyName": family, "styleName": "Regular", "copyright": "\n".join(notices)}, mac=False)
    builder.setupPost(keepGlyphNames=False)
    output = io.BytesIO()
    builder.save(output)
    return output.getvalue()


def font(cache, family, sources, characters):
    inputs = (Path(__file__).read_text(), family, sources, sorted(characters))
    return cached(cache, inputs, lambda: merge(family, sources, characters))


def header_text(data):
    rows = [",".join(map(str, data[start : start + 32])) for start in range(0, len(data), 32)]
    return "#pragma once\n\n#include <cstdint>\n\ninline constexpr uint8_t kBuiltinFont[] = {\n%s};\n" % ",\n".join(rows)


def main(output, cache, *texts):
    if not texts:
        write_if_changed(output / "builtin_font.h", header_text(font(cache, "Vemo Sans", [REGULAR], LATIN_1)))
        return
    used = ALWAYS | characters_of(texts)
    western = {code for code in used if code < FIRST_EAST_ASIAN}
    for name, sources, characters in (
        ("regular", [REGULAR, SYMBOLS, EAST_ASIAN], used),
        ("heading", [MEDIUM, SYMBOLS, EAST_ASIAN], used),
        ("condensed", [CONDENSED, SYMBOLS], western),
    ):
        write_if_changed(output / "fonts" / f"{name}.ttf", font(cache, f"Vemo Sans {name}", sources, characters))


if __name__ == "__main__":
    main(*map(Path, sys.argv[1:]))

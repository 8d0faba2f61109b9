"""Renders the pictures that the lists name into image packages, firmware files and a header of their names.

Usage: pictures.py PICTURE_FOLDER PALETTE_HEADER OUTPUT_FOLDER CACHE_FOLDER
resources/pictures/README.md explains the lists.
"""

import io
import itertools
import re
import struct
import subprocess
import sys
import zlib
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path
from xml.etree import ElementTree

from outputs import cached, write_if_changed

SETUP_PACKAGE = "CC5840D2-D8EA-459E-BAF4-349AC710EBBE"
FIRST_FREE_ID = 0x8000
OPTIONS = {"size", "color", "opacity", "rotate", "frames", "turn", "format"}
GUID = r"[0-9A-F]{8}(?:-[0-9A-F]{4}){3}-[0-9A-F]{12}"
PICTURE_LINE = re.compile(rf"(IMG_\w+)(?:\s+@(\d+)|\s+file\s+({GUID}))?\s*=\s*(\S+)((?:\s+\w+=\S+)*)")
SVG = "http://www.w3.org/2000/svg"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
PNG_COLOR_TYPES = {"RGB": 2, "RGBA": 6}
# Part of each picture's cache key: what changes the bytes that render() gives for the same picture.
ENCODING = "png: rows unfiltered, deflated at level 9"
ElementTree.register_namespace("", SVG)


@dataclass
class Picture:
    where: str
    name: str
    id: int | None
    file: str | None  # the GUID of a picture that is a firmware file of its own
    package: str
    source: Path
    options: dict

    @property
    def frames(self):
        return int(self.options.get("frames", 1))


def fail(where, message):
    sys.exit(f"{where}: error: {message}")


def read_list(path):
    package = SETUP_PACKAGE
    for number, line in enumerate(path.read_text().splitlines(), 1):
        where = f"{path}:{number}"
        line = re.sub(r"(^|\s)#.*", "", line).strip()
        if match := re.fullmatch(rf"package\s+({GUID})", line):
            package = match[1]
        elif match := PICTURE_LINE.fullmatch(line):
            options = dict(word.split("=", 1) for word in match[5].split())
            for unknown in options.keys() - OPTIONS:
                fail(where, f"no such option: {unknown}")
            source = path.parent / match[4]
            if not source.is_file():
                fail(where, f"no such file: {match[4]}")
            yield Picture(where, match[1], match[2] and int(match[2]), match[3], package, source, options)
        elif line:
            fail(where, "expected 'IMG_NAME = file.svg' or 'package GUID'")


def assign_ids(pictures):
    """The driver's cache knows a picture by its id alone, so ids are unique across packages."""
    owners = {}

    def claim(key, picture):
        if key in owners:
            fail(picture.where, f"{key} is already taken at {owners[key].where}")
        owners[key] = picture

    next_id = FIRST_FREE_ID
    for picture in pictures:
        claim(picture.name, picture)
        if picture.file:
            claim(picture.file, picture)
            continue
        if picture.id is None:
            picture.id = next_id
            next_id += picture.frames
        elif not 0 < picture.id <= FIRST_FREE_ID - picture.frames:
            fail(picture.where, f"a fixed id lies between 1 and {FIRST_FREE_ID - 1}")
        for frame in range(picture.frames):
            claim(picture.id + frame, picture)


def read_palette(header):
    """kSecondaryText = 0xFF9FA0A0 becomes "SecondaryText": "#9FA0A0FF"."""
    text = header.read_text()
    colors = re.findall(r"\bk(\w+) = 0x([0-9A-F]{2})([0-9A-F]{6});", text)
    palette = {name: f"#{rgb}{alpha}" for name, alpha, rgb in colors}
    return palette | {name: palette.get(other) for name, other in re.findall(r"\bk(\w+) = k(\w+);", text)}


def variant(picture, frame, palette):
    """The text of the picture's SVG with its options applied."""

    def color_of(name):
        return palette.get(name) or fail(picture.where, f"the palette has no colour {name}")

    options = picture.options
    text = re.sub(r"var\(--(\w+)\)", lambda match: color_of(match[1]), picture.source.read_text())
    try:
        root = ElementTree.fromstring(text)
    except ElementTree.ParseError as error:
        fail(picture.source, error)
    view_box = root.get("viewBox") or fail(picture.source, "the picture has no viewBox")
    left, top, width, height = map(float, view_box.split())
    size = options.get("size", f"{width:g}x{height:g}").split("x")
    color = options.get("color", "Text")
    root.attrib.update(width=size[0], height=size[-1], color=color if color[0] == "#" else color_of(color))

    degrees = float(options.get("rotate", 0)) + frame * float(options.get("turn", 0))
    group = ElementTree.Element(f"{{{SVG}}}g", opacity=options.get("opacity", "1"))
    group.set("transform", f"rotate({degrees} {left + width / 2} {top + height / 2})")
    group[:], root[:] = list(root), [group]
    return ElementTree.tostring(root)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def unfiltered_png(png):
    """The same pixels, with no row filtered and all deflated at the highest level. Setup spends more on
    undoing the renderer's filters than on inflating, and these pictures come out smaller without them."""
    from PIL import Image

    picture = Image.open(io.BytesIO(png))
    if picture.mode not in PNG_COLOR_TYPES:
        picture = picture.convert("RGBA")
    width, height = picture.size
    pixels = picture.tobytes()
    stride = len(pixels) // height
    rows = b"".join(b"\0" + pixels[y * stride : (y + 1) * stride] for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, PNG_COLOR_TYPES[picture.mode], 0, 0, 0)
    chunks = [(b"IHDR", header), (b"IDAT", zlib.compress(rows, 9)), (b"IEND", b"")]
    return PNG_SIGNATURE + b"".join(png_chunk(kind, data) for kind, data in chunks)


def render(svg, file_format):
    png = subprocess.run(["rsvg-convert"], input=svg, stdout=subprocess.PIPE, check=True).stdout
    if file_format == "png":
        return unfiltered_png(png)
    from PIL import Image

    picture = Image.open(io.BytesIO(png)).convert("RGBA")
    flat = Image.alpha_composite(Image.new("RGBA", picture.size, "black"), picture).convert("RGB")
    output = io.BytesIO()
    flat.save(output, file_format, quality=95, subsampling=0)
    return output.getvalue()


def package_bytes(images):
    """A count, then (id, offset, size) for each image, then the files; board/graphics/image_package.cpp reads it."""
    offsets = itertools.accumulate(map(len, images.values()), initial=4 + 12 * len(images))
    index = [struct.pack("<III", id, offset, len(data)) for (id, data), offset in zip(images.items(), offsets)]
    return b"".join([struct.pack("<I", len(images)), *index, *images.values()])


def header_text(pictures):
    lines = ["// Generated from resources/pictures/.", "#pragma once", "", '#include "platform/uefi/base.h"', ""]
    for picture in pictures:
        if picture.file:
            lines.append(f'inline constexpr EFI_GUID {picture.name} = "{picture.file}"_guid;')
        else:
            lines.append(f"inline constexpr uint16_t {picture.name} = {picture.id};")
    return "\n".join(lines) + "\n"


def main(folder, palette_header, output, cache):
    pictures = [picture for path in sorted(folder.rglob("*.txt")) for picture in read_list(path)]
    assign_ids(pictures)
    palette = read_palette(palette_header)
    frames = [(picture, frame) for picture in pictures for frame in range(picture.frames)]
    jobs = [(variant(picture, frame, palette), picture.options.get("format", "png")) for picture, frame in frames]
    with ThreadPoolExecutor(4) as pool:
        images = pool.map(lambda job: cached(cache, (*job, ENCODING), lambda: render(*job)), jobs)

    files, packages = {}, {}
    for (picture, frame), image in zip(frames, images):
        if picture.file:
            files[picture.file] = image
        else:
            packages.setdefault(picture.package, {})[picture.id + frame] = image
    files.update((guid, package_bytes(images)) for guid, images in packages.items())

    for guid, data in files.items():
        write_if_changed(output / "pictures" / guid, data)
    # Always written: its time tells the build that the volume must be packed again.
    (output / "pictures.txt").write_text(
        "".join(f"data {guid}\n  raw {output.name}/pictures/{guid}\n" for guid in files)
    )
    write_if_changed(output / "pictures.h", header_text(pictures))


if __name__ == "__main__":
    main(*map(Path, sys.argv[1:]))

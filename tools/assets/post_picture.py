"""Renders an SVG file on black as an 8-bit BMP file, which POST can draw.

Usage: post_picture.py SOURCE OUTPUT
"""

import io
import subprocess
import sys
from pathlib import Path

from PIL import Image


def main(source, output):
    png = subprocess.run(["rsvg-convert", "--background-color=black", source], check=True, stdout=subprocess.PIPE)
    output.parent.mkdir(parents=True, exist_ok=True)
    Image.open(io.BytesIO(png.stdout)).convert("RGB").quantize(dither=Image.Dither.NONE).save(output, "BMP")


if __name__ == "__main__":
    main(*map(Path, sys.argv[1:]))

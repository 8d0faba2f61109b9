"""Writes the sample pictures with other programs' encoders: Pillow, and cjpeg of libjpeg-turbo."""

import subprocess

from PIL import Image

# Neither side is a multiple of 8, and no row of a BMP is a multiple of 4 bytes.
picture = Image.new("RGB", (37, 21))
picture.putdata([(x * 6, 40 + y * 9, 220 - x * 3 - y * 4) for y in range(21) for x in range(37)])

for name, mode in ("color24", "RGB"), ("color32", "RGBA"), ("color8", "P"), ("mono", "1"):
    converted = picture.convert(mode)
    converted.save(f"{name}.bmp")
    converted.save(f"{name}.png")

translucent = Image.new("RGBA", (2, 1), (255, 0, 0, 128))
translucent.putpixel((1, 0), (9, 9, 9, 0))
translucent.save("translucent.png")

for name, options in {
    "444": "-sample 1x1",
    "420": "-sample 2x2",
    "422": "-sample 2x1",
    "restarts": "-sample 2x2 -restart 2B",
    "progressive": "-progressive",
    "grey": "-grayscale",
}.items():
    subprocess.run(f"cjpeg -quality 95 -optimize {options} -outfile {name}.jpg color24.bmp".split(), check=True)

#!/usr/bin/python3
"""Builds the editor's embedded typeface: a subset of DejaVu Sans (Debian's fonts-dejavu-core),
renamed "Morrowglade Sans" as the Bitstream Vera licence asks of modified fonts.

Needs python3-fonttools. Re-run after adding characters to the editor's texts:
    /usr/bin/python3 tools/make-font-subset.py   (Debian python3 with python3-fonttools)
Writes src/resources/fonts/MorrowgladeSans.ttf and copies the licence beside it."""

import pathlib
import shutil
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE = pathlib.Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
LICENCE = pathlib.Path("/usr/share/doc/fonts-dejavu-core/copyright")
OUT_DIR = ROOT / "src" / "resources" / "fonts"
OUT_FONT = OUT_DIR / "MorrowgladeSans.ttf"
FAMILY = "Morrowglade Sans"

# Printable ASCII, the whole Latin-1 supplement, and the few punctuation marks, arrows and symbols
# that texts typed by users or written by the editor are likely to hold.
RANGES = [(0x20, 0x7E), (0xA0, 0xFF)]
EXTRA = [
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026,  # dashes, quotes, bullet, ellipsis
    0x20AC, 0x2122, 0x2212, 0x2190, 0x2191, 0x2192, 0x2193,          # euro, trade mark, minus, arrows
    0x221E, 0x2248, 0x2264, 0x2265, 0x266D, 0x266F,                  # infinity, approx, <= >=, flat, sharp
]


def codepoints():
    points = set(EXTRA)
    for first, last in RANGES:
        points.update(range(first, last + 1))
    return sorted(points)


def rename(font):
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 16):
            names.setName(FAMILY, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID in (3, 4):
            names.setName(FAMILY, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 6:
            names.setName("MorrowgladeSans", record.nameID, record.platformID, record.platEncID, record.langID)


def main():
    if not SOURCE.exists():
        sys.exit(f"missing {SOURCE}: apt-get install fonts-dejavu-core")

    options = subset.Options()
    options.layout_features = ["kern", "liga"]
    options.hinting = True
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14, 16, 17]
    options.notdef_outline = True
    options.recalc_timestamp = False  # reproducible output

    font = TTFont(SOURCE, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codepoints())
    subsetter.subset(font)
    rename(font)

    OUT_DIR.mkdir(parents=True, exist_ok=True)
    font.save(OUT_FONT)
    shutil.copyfile(LICENCE, OUT_DIR / "LICENSE-DejaVu.txt")
    missing = [hex(c) for c in codepoints() if c not in font.getBestCmap()]
    print(f"wrote {OUT_FONT} ({OUT_FONT.stat().st_size} bytes), missing in source: {missing or 'none'}")


if __name__ == "__main__":
    main()

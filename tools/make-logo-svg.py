#!/usr/bin/python3
"""Writes the product logo, src/resources/logo/MorrowgladeLogo.svg: an emblem (a ring holding a
resonant filter curve) and the word MORROWGLADE in DejaVu Sans Bold outlines, 260 x 31 units.

Needs python3-fonttools and fonts-dejavu-core:  /usr/bin/python3 tools/make-logo-svg.py"""

import pathlib

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
OUT = ROOT / "src" / "resources" / "logo" / "MorrowgladeLogo.svg"

WORD = "MORROWGLADE"
WIDTH, HEIGHT = 260.0, 31.0
TEXT_LEFT, TEXT_RIGHT = 40.0, 259.0
CAP_HEIGHT = 17.0
BASELINE = 24.0


def wordmark_path():
    font = TTFont(FONT)
    cmap = font.getBestCmap()
    glyphs = font.getGlyphSet()
    hmtx = font["hmtx"]
    cap = getattr(font["OS/2"], "sCapHeight", 0) or 1493  # DejaVu Sans Bold cap height
    scale = CAP_HEIGHT / cap

    names = [cmap[ord(c)] for c in WORD]
    advance = sum(hmtx[n][0] for n in names) * scale
    spacing = (TEXT_RIGHT - TEXT_LEFT - advance) / (len(WORD) - 1)

    pen = SVGPathPen(glyphs)
    x = TEXT_LEFT
    for n in names:
        # font units are y-up; SVG is y-down
        glyphs[n].draw(TransformPen(pen, (scale, 0, 0, -scale, x, BASELINE)))
        x += hmtx[n][0] * scale + spacing
    return pen.getCommands()


def main():
    d = wordmark_path()
    svg = f"""<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH:g}" height="{HEIGHT:g}" viewBox="0 0 {WIDTH:g} {HEIGHT:g}">
  <defs>
    <linearGradient id="ring" x1="0" y1="0" x2="0" y2="31" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#b8f2f9"/>
      <stop offset="1" stop-color="#3aa9c2"/>
    </linearGradient>
    <linearGradient id="word" x1="0" y1="6" x2="0" y2="25" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#eef6fa"/>
      <stop offset="1" stop-color="#aebdca"/>
    </linearGradient>
  </defs>
  <path fill="url(#ring)" fill-rule="evenodd" d="M15.5 1.5a14 14 0 1 0 0.01 0zM15.5 4a11.5 11.5 0 1 1 -0.01 0z"/>
  <path fill="#6ee4f3" d="M5 21.5C9 21.5 10.5 21 12 17.5C13.2 14.5 13.8 8.5 15.5 8.5C17.2 8.5 17.8 14.5 19 17.5C20.5 21 22 21.5 26 21.5L26 23.5C21.5 23.5 19.3 22.8 17.5 18.5C16.6 16.3 16.2 12.5 15.5 12.5C14.8 12.5 14.4 16.3 13.5 18.5C11.7 22.8 9.5 23.5 5 23.5Z"/>
  <path fill="url(#word)" d="{d}"/>
</svg>
"""
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_text(svg)
    print(f"wrote {OUT} ({len(svg)} characters)")


if __name__ == "__main__":
    main()

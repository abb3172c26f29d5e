#!/usr/bin/env python3
"""Writes the small TrueType and OpenType fixtures of the TrueType font tests (fontTools is needed only
to regenerate them: python3-fonttools). Every face has 1000 units per em.

  shapes.ttf      "A" 700 high, "M" 1400 high (twice "A"), "R" a rectangle from x 100 to 300, "q" the
                  contour on-off-on, "w" on-off-off-on, "z" a contour of 60 consecutive off-curve points,
                  a space
  symbol.ttf      its letters in the symbol area: U+F041 "A", U+F04D "M"
  cff.otf         "A" and "M" with PostScript (CFF) outlines
  zeroheight.ttf  usWinAscent + usWinDescent = 0
  flatletter.ttf  "A" with zero bearing (its top on the baseline), ascender + descender 0
  nocmap.ttf      no character map at all (and no glyph names)
"""
import math
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphCoordinates
from fontTools.ttLib.tables import _g_l_y_f

OUT = os.path.dirname(os.path.abspath(__file__))


def box(x0, y0, x1, y1):
    pen = TTGlyphPen(None)
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()
    return pen.glyph()


def raw(points, flags):
    """A one-contour glyph of the points with the on-curve flags as given."""
    g = Glyph()
    g.numberOfContours = 1
    g.coordinates = GlyphCoordinates(points)
    g.flags = bytearray(flags)
    g.endPtsOfContours = [len(points) - 1]
    g.program = _g_l_y_f.ttProgram.Program()
    g.program.fromBytecode(b"")
    return g


def empty():
    return TTGlyphPen(None).glyph()


def build(name, glyphs, cmap, ascent=800, descent=200, win=(800, 200), hhea=None, outlines="glyf", names=True):
    order = [".notdef"] + [g for g in glyphs if g != ".notdef"]
    fb = FontBuilder(1000, isTTF=(outlines == "glyf"))
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    metrics = {g: (600, 0) for g in order}
    if outlines == "glyf":
        all_glyphs = {".notdef": empty()}
        all_glyphs.update(glyphs)
        fb.setupGlyf(all_glyphs)
        for g, glyph in all_glyphs.items():
            glyph.recalcBounds(fb.font["glyf"])
            metrics[g] = (600, getattr(glyph, "xMin", 0))
    else:
        charstrings = {}
        for g in order:
            pen = T2CharStringPen(600, None)
            if g in glyphs:
                glyphs[g](pen)
            charstrings[g] = pen.getCharString()
        fb.setupCFF(name, {"FullName": name}, charstrings, {})
    fb.setupHorizontalMetrics(metrics)
    asc, desc = hhea if hhea else (ascent, -descent)
    fb.setupHorizontalHeader(ascent=asc, descent=desc)
    fb.setupNameTable({"familyName": name, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=ascent, sTypoDescender=-descent, usWinAscent=win[0], usWinDescent=win[1],
                sCapHeight=700, xAvgCharWidth=500)
    fb.setupPost(keepGlyphNames=names)
    return fb.font


def save(font, file):
    font.save(os.path.join(OUT, file))


def main():
    zigzag = []
    for i in range(60):
        a = 2 * math.pi * i / 60
        zigzag.append((int(400 + 300 * math.cos(a)), int(400 + 300 * math.sin(a))))
    shapes = {
        "A": box(50, 0, 550, 700),
        "M": box(50, 0, 550, 1400),
        "R": box(100, 0, 300, 500),
        "q": raw([(100, 0), (300, 400), (500, 0)], [1, 0, 1]),
        "w": raw([(100, 0), (200, 400), (400, 400), (500, 0)], [1, 0, 0, 1]),
        "z": raw(zigzag, [0] * 60),
        "space": empty(),
    }
    cmap = {0x41: "A", 0x4D: "M", 0x52: "R", 0x71: "q", 0x77: "w", 0x7A: "z", 0x20: "space"}
    save(build("KvShapes", shapes, cmap), "shapes.ttf")

    save(build("KvSymbol", {"A": box(50, 0, 550, 700), "M": box(50, 0, 550, 1400)}, {0xF041: "A", 0xF04D: "M"}),
         "symbol.ttf")

    def cff_box(height):
        def draw(pen):
            pen.moveTo((50, 0))
            pen.lineTo((50, height))
            pen.curveTo((200, height + 50), (400, height + 50), (550, height))
            pen.lineTo((550, 0))
            pen.closePath()
        return draw
    save(build("KvCff", {"A": cff_box(700), "M": cff_box(1400)}, {0x41: "A", 0x4D: "M"}, outlines="cff"), "cff.otf")

    save(build("KvZeroHeight", {"A": box(50, 0, 550, 700)}, {0x41: "A"}, win=(0, 0)), "zeroheight.ttf")
    save(build("KvFlatLetter", {"A": box(50, -700, 550, 0)}, {0x41: "A"}, hhea=(800, -800)), "flatletter.ttf")

    # Without glyph names either, from which FreeType would make a character map of its own.
    font = build("KvNoCmap", {"A": box(50, 0, 550, 700)}, {0x41: "A"}, names=False)
    del font["cmap"]
    save(font, "nocmap.ttf")
    return 0


if __name__ == "__main__":
    sys.exit(main())

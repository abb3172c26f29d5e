#!/usr/bin/python3
"""Writes the drawings of texts in code pages that the text tests read (python3-ezdxf):

- big5_2000.dxf, gbk_2000.dxf, sjis_2000.dxf, korean_2000.dxf: DXF 2000 drawings in the code pages
  ANSI_950, ANSI_936, ANSI_932 and ANSI_949; utf8_2018.dxf: a DXF 2018 drawing (UTF-8).
- Each holds, per text below, one TEXT and one MTEXT in the style "Standard" (font txt.shx, no big
  font) and one of each in the style "BIG" (txt.shx with the big font of the code page), the texts in
  the order of TEXTS, one row each, TEXT at x 0 and MTEXT at x 100, BIG ones 50 lower.

- latin_2018.dxf (UTF-8), latin1250_2000.dxf and latin1252_2000.dxf (code pages ANSI_1250 and
  ANSI_1252): the texts of LATIN, one TEXT (x 0) and one MTEXT (x 100) per row of ten units, in the
  style "Standard" (txt.shx) and, 50 lower, in the style "SIMPLEX" (simplex.shx).

- alignments_2000.dxf: the text HELLO once per horizontal (0 to 5) and vertical (0 to 3) alignment and
  mirror flag (none, backward, upside down), in the style "Standard" and in the TrueType style "SANS";
  the first point equals the second but for aligned and fitted texts, as many writers leave it.

The TEXT and MTEXT strings are written as ezdxf encodes them for the file's code page (characters
outside it as \\U+ escapes); ESCAPES adds texts that hold \\U+ and \\M+ escapes themselves.

    make_text_drawings.py [FOLDER]
"""
import os
import sys

import ezdxf

TEXTS = {
    "big5_2000.dxf": ("R2000", "cp950", "chineset.shx", ["A中文C", "繁體字"]),
    "gbk_2000.dxf": ("R2000", "gbk", "gbcbig.shx", ["A中文C", "简体字"]),
    "sjis_2000.dxf": ("R2000", "cp932", "extfont.shx", ["Aカナ漢C", "ひらがな"]),
    "korean_2000.dxf": ("R2000", "cp949", "whgtxt.shx", ["A한글C", "대한민국"]),
    "utf8_2018.dxf": ("R2018", "cp1252", "gbcbig.shx", ["A中€ԱC", "한글ひら"]),
}
# Texts that carry escapes of their own: \U+ a Unicode character, \M+ a character of code page 5
# (ANSI_936): B0A1 is 啊.
ESCAPES = ["A\\U+4E2DC", "A\\M+5B0A1C"]


def write(folder, name, version, encoding, bigfont, texts):
    doc = ezdxf.new(version)
    doc.encoding = encoding
    doc.styles.new("BIG", dxfattribs={"font": "txt.shx", "bigfont": bigfont})
    standard = doc.styles.get("Standard")
    standard.dxf.font = "txt.shx"
    standard.dxf.bigfont = ""
    msp = doc.modelspace()
    rows = texts + (ESCAPES if version == "R2000" else [])
    for block, style in enumerate(("Standard", "BIG")):
        for row, text in enumerate(rows):
            y = -50.0 * block - 10.0 * row
            msp.add_text(text, dxfattribs={"style": style, "height": 2.5, "insert": (0, y)})
            msp.add_mtext(text, dxfattribs={"style": style, "char_height": 2.5, "insert": (100, y)})
    doc.saveas(os.path.join(folder, name), encoding=None)


LATIN = ["øØŠčßé", "Šola", "Größe", "Çé"]


def escaped(text, encoding):
    """The text with each character the code page lacks as a \\U+ escape."""
    return "".join(c if c.encode(encoding, "ignore") else "\\U+%04X" % ord(c) for c in text)


def latin(folder):
    for name, version, encoding in (("latin_2018.dxf", "R2018", "cp1252"), ("latin1250_2000.dxf", "R2000", "cp1250"),
                                    ("latin1252_2000.dxf", "R2000", "cp1252")):
        doc = ezdxf.new(version)
        doc.encoding = encoding
        doc.styles.get("Standard").dxf.font = "txt.shx"
        doc.styles.new("SIMPLEX", dxfattribs={"font": "simplex.shx"})
        msp = doc.modelspace()
        for block, style in enumerate(("Standard", "SIMPLEX")):
            for row, text in enumerate(LATIN):
                y = -50.0 * block - 10.0 * row
                text = escaped(text, encoding) if version == "R2000" else text
                msp.add_text(text, dxfattribs={"style": style, "height": 2.5, "insert": (0, y)})
                msp.add_mtext(text, dxfattribs={"style": style, "char_height": 2.5, "insert": (100, y)})
        doc.saveas(os.path.join(folder, name), encoding=None)


def alignments(folder):
    doc = ezdxf.new("R2000")
    doc.styles.new("SANS", dxfattribs={"font": "arial.ttf"})
    msp = doc.modelspace()
    for block, style in enumerate(("Standard", "SANS")):
        for column, flags in enumerate((0, 2, 4)):
            for vertical in range(4):
                for horizontal in range(6):
                    x = horizontal * 30 + column * 200
                    y = -block * 60 - vertical * 12
                    second = (x + 20, y) if horizontal in (3, 5) else (x, y)
                    msp.add_text("HELLO", dxfattribs={"style": style, "height": 2.5, "text_generation_flag": flags,
                        "halign": horizontal, "valign": vertical, "insert": (x, y), "align_point": second})
    doc.saveas(os.path.join(folder, "alignments_2000.dxf"))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, (version, encoding, bigfont, texts) in TEXTS.items():
        write(folder, name, version, encoding, bigfont, texts)
    latin(folder)
    alignments(folder)


if __name__ == "__main__":
    main()

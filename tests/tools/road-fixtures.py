#!/usr/bin/python3
"""Writes, with ezdxf, the small drawings the road tests convert, into a folder.

usage: road-fixtures.py FOLDER

Each drawing holds what one kind of drawing from other writers holds that a road has to keep:

- mtext_rotation: a multiline text turned by group 50 alone (in degrees, as the writers give it);
- dimension_without_block: an aligned and an ordinate dimension whose file names no block for them;
- handle_4a: lines enough that one of them has handle 4A (where a new drawing of the engine keeps a
  built-in linetype);
- kept_data: a spline with fit points and end tangents, a closed spline of fit points, lines of a
  true colour the palette has (red), of true black and of true white, a 3 x 2 multiple insert, a 3D
  face with corners at z 1, 2, 3 and 4, and an insert whose attributes follow in another order than
  their definitions;
- image_without_dictionary: a raster image whose definition no dictionary holds and which has no
  reactor, as some writers give them;
- layout_without_block: a paper layout whose block record link names no object;
- block_name_refused: a block named "2/2-directional valve" (a name the formats refuse, which
  ezdxf does not write: the name is put in afterwards) and one named "2_2-directional valve"
  already.
"""
import json
import os
import sys

import ezdxf


def mtext_rotation(folder):
    doc = ezdxf.new("R2018")
    doc.modelspace().add_mtext("N", dxfattribs={"rotation": 90, "char_height": 2.5, "insert": (10, 10)})
    doc.saveas(os.path.join(folder, "mtext_rotation.dxf"))


def dimension_without_block(folder):
    """Framed by a red rectangle (colour 1) as the page tests' drawings, with the cells the test
    looks into in dimension_without_block.cells.json: the measured line, and the dimension above
    it, whose line and text only a generated block draws."""
    doc = ezdxf.new("R2018", setup=True)
    msp = doc.modelspace()
    frame = [-10, -10, 110, 40]
    msp.add_lwpolyline([(-10, -10), (110, -10), (110, 40), (-10, 40)], close=True, dxfattribs={"color": 1})
    msp.add_line((0, 0), (100, 0))
    # Without render() the dimension has no block, as some writers leave it.
    msp.add_aligned_dim(p1=(0, 0), p2=(100, 0), distance=20, dimstyle="EZDXF")
    # An ordinate dimension, whose block the engine's generator cannot make: it stays without one.
    msp.add_ordinate_x_dim(feature_location=(100, -5), offset=(5, -3), dimstyle="EZDXF")
    doc.saveas(os.path.join(folder, "dimension_without_block.dxf"))
    with open(os.path.join(folder, "dimension_without_block.cells.json"), "w") as f:
        json.dump({"frame": frame, "cells": {"line": [5, -3, 95, 3], "dimension": [5, 14, 95, 32]}}, f)


def handle_4a(folder):
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    for i in range(64):
        msp.add_line((0, i), (10, i))
    doc.saveas(os.path.join(folder, "handle_4a.dxf"))


def kept_data(folder):
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    fitted = msp.add_spline(fit_points=[(0, 0), (2, 3), (5, 1), (8, 4)])
    fitted.dxf.start_tangent = (1, 0, 0)
    fitted.dxf.end_tangent = (0, 1, 0)
    loop = msp.add_spline(fit_points=[(0, 10), (3, 13), (6, 10), (3, 7)])
    loop.closed = True
    for i, rgb in enumerate([(255, 0, 0), (0, 0, 0), (255, 255, 255)]):
        line = msp.add_line((20, i), (30, i))
        line.rgb = rgb
    block = doc.blocks.new("B")
    block.add_circle((0, 0), 1)
    for i, tag in enumerate(["A1", "A2", "A3"]):
        block.add_attdef(tag, (0, i))
    array = msp.add_blockref("B", (40, 0))
    array.dxf.column_count = 3
    array.dxf.row_count = 2
    array.dxf.column_spacing = 3
    array.dxf.row_spacing = 4
    msp.add_3dface([(0, 20, 1), (5, 20, 2), (5, 25, 3), (0, 25, 4)])
    reference = msp.add_blockref("B", (60, 0))
    for tag, text in [("A3", "three"), ("A1", "one"), ("A2", "two")]:
        reference.add_attrib(tag, text, (60, 0))
    doc.saveas(os.path.join(folder, "kept_data.dxf"))


def image_without_dictionary(folder):
    doc = ezdxf.new("R2018")
    definition = doc.add_image_def("photos/site plan.png", (100, 100))
    image = doc.modelspace().add_image(definition, (0, 0), (10, 10))
    images = doc.rootdict["ACAD_IMAGE_DICT"]
    for name, _ in list(images.items()):
        images.discard(name)
    definition.dxf.owner = "0"
    definition.reactors = None
    reactor = doc.entitydb.get(image.dxf.get("image_def_reactor_handle"))
    image.dxf.discard("image_def_reactor_handle")
    image.reactors = None
    if reactor is not None:
        doc.objects.delete_entity(reactor)
    doc.saveas(os.path.join(folder, "image_without_dictionary.dxf"))


def replace_group(text, record, handle, subclass, code, value):
    """The file's text with the value of the first group of the code after the subclass marker in
    the record of that name and handle replaced."""
    lines = text.split("\n")
    at = 0
    while at + 1 < len(lines):
        if lines[at].strip() == "0" and lines[at + 1].strip() == record:
            end = at + 2
            while end + 1 < len(lines) and lines[end].strip() != "0":
                end += 2
            pairs = [(lines[k].strip(), k) for k in range(at + 2, end, 2)]
            if any(c == "5" and lines[k + 1].strip() == handle for c, k in pairs):
                inside = False
                for c, k in pairs:
                    inside = inside or (c == "100" and lines[k + 1].strip() == subclass)
                    if inside and c == str(code):
                        lines[k + 1] = value
                        return "\n".join(lines)
            at = end
        else:
            at += 2
    raise ValueError("no such group")


def layout_without_block(folder):
    doc = ezdxf.new("R2018")
    doc.modelspace().add_line((0, 0), (10, 10))
    sheet = doc.layouts.new("Sheet")
    sheet.add_line((0, 0), (5, 5))
    layout = sheet.dxf_layout
    path = os.path.join(folder, "layout_without_block.dxf")
    doc.saveas(path)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = replace_group(text, "LAYOUT", layout.dxf.handle, "AcDbLayout", 330, "FFFFF")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def block_name_refused(folder):
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    for name, x in [("PLACEHOLDER", 0), ("2_2-directional valve", 20)]:
        block = doc.blocks.new(name)
        block.add_line((0, 0), (5, 5))
        msp.add_blockref(name, (x, 0))
    path = os.path.join(folder, "block_name_refused.dxf")
    doc.saveas(path)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace("PLACEHOLDER", "2/2-directional valve"))


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for make in (mtext_rotation, dimension_without_block, handle_4a, kept_data, image_without_dictionary,
                 layout_without_block, block_name_refused):
        make(folder)


if __name__ == "__main__":
    main(sys.argv[1])

#!/usr/bin/python3
"""Looks at the pages the converter wrote for drawings, independently of how it drew them.

usage: page-check.py corpus MANIFEST
       page-check.py look FILE            (the summary of each page of a PDF or SVG, one JSON line)
       page-check.py probe FILE PAGE CELLS (what is drawn in the cells of a rendered page)

corpus: MANIFEST is a JSON list of drawings, each {"name": ..., "dxf": ..., "pdf": ..., "svg": ...}: the DXF
the facts about the drawing's layouts come from (read by ezdxf), the PDF of every layout and the SVG
of the active layout (either may be missing). Prints one JSON line per drawing, {"name": ...,
"pages": N, "failures": [...]}, where a failure is one of

  - a page count other than one page for model space and one for each paper layout holding more
    than its overall viewport;
  - a blank page (nothing drawn on it) for a layout that holds entities that are shown (solids and
    surfaces, which only a modeller shapes, and dimensions without their block show nothing);
  - a stroke or a fill painted in the page's colour, white (wipeouts excepted: their fill is the
    page's colour by design);
  - ink outside the page: a stroke (with half its width) or a fill reaching beyond the page edge by
    more than a hundredth of a millimetre, unless a clip inside the page cuts it; pages of layouts
    holding rays or construction lines are not looked at for this, as those are cut at the edge.

look: per page whether it is blank, how many strokes and fills are painted white, how far ink
reaches beyond it, the box of its ink, the colours of its strokes and fills ("rrggbb") and how many
fills are painted with a gradient or pattern instead.

probe: CELLS is a JSON file {"frame": [x0, y0, x1, y1], "cells": {name: [x0, y0, x1, y1]}} in drawing
units, the frame being a red rectangle the drawing has round everything (found on the page by its
pixels); prints {name: {"ink": pixels drawn, "colours": distinct colours among them (to 4 bits a
channel), "blue": pixels bluer than they are red or green}} with the frame's own red left out.

The PDF is first rewritten by qpdf with its streams uncompressed; its pages are then read by a small
interpreter of the operators that paint (paths, clips, colours, images and forms); the SVG likewise
by its elements (paths, rectangles, images, uses, groups with transforms and clip paths).
"""
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import zlib
import xml.etree.ElementTree as ET

# Ink may reach this far beyond the page (points; a hundredth of a millimetre is 0.028 pt).
TOLERANCE_PT = 0.03


# ------------------------------------------------------------------------------------------ boxes
class Box:
    def __init__(self, x0=math.inf, y0=math.inf, x1=-math.inf, y1=-math.inf):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1

    def empty(self):
        return not (self.x0 <= self.x1 and self.y0 <= self.y1)

    def add(self, x, y):
        self.x0, self.y0 = min(self.x0, x), min(self.y0, y)
        self.x1, self.y1 = max(self.x1, x), max(self.y1, y)

    def union(self, other):
        if not other.empty():
            self.add(other.x0, other.y0)
            self.add(other.x1, other.y1)

    def grown(self, d):
        return Box(self.x0 - d, self.y0 - d, self.x1 + d, self.y1 + d)

    def meet(self, other):
        return Box(max(self.x0, other.x0), max(self.y0, other.y0), min(self.x1, other.x1), min(self.y1, other.y1))

    def holds(self, other, tol):
        return (other.x0 >= self.x0 - tol and other.y0 >= self.y0 - tol and other.x1 <= self.x1 + tol
                and other.y1 <= self.y1 + tol)

    def beyond(self, page):
        """How far the box reaches beyond the page box."""
        return max(page.x0 - self.x0, page.y0 - self.y0, self.x1 - page.x1, self.y1 - page.y1, 0.0)

    def list(self):
        return [round(v, 3) for v in (self.x0, self.y0, self.x1, self.y1)]


EVERYWHERE = Box(-math.inf, -math.inf, math.inf, math.inf)


def drawing_clip(clip, page):
    """The part of a clip that is the drawing's: its sides at or beyond the page's edges are none,
    nor are sides within a point of an edge on a whole point (cairo cuts what it writes to the
    extents drawn, rounded to whole points)."""
    def open_side(v, edge, outward):
        return (v - edge) * outward >= 0 or (abs(v - edge) < 1.0 and abs(v - round(v)) < 1e-6)
    return Box(-math.inf if open_side(clip.x0, page.x0, -1) else clip.x0,
               -math.inf if open_side(clip.y0, page.y0, -1) else clip.y0,
               math.inf if open_side(clip.x1, page.x1, 1) else clip.x1,
               math.inf if open_side(clip.y1, page.y1, 1) else clip.y1)


# ------------------------------------------------------------------------------ affine and curves
def mul(m, n):
    """The map that applies m first, then n (both a, b, c, d, e, f)."""
    a, b, c, d, e, f = m
    A, B, C, D, E, F = n
    return (a * A + b * C, a * B + b * D, c * A + d * C, c * B + d * D, e * A + f * C + E, e * B + f * D + F)


def apply(m, x, y):
    a, b, c, d, e, f = m
    return (a * x + c * y + e, b * x + d * y + f)


def scale_of(m):
    a, b, c, d, _, _ = m
    return math.sqrt(abs(a * d - b * c))


IDENTITY = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)


def cubic_box(box, p0, p1, p2, p3):
    """Adds the cubic Bezier curve's own extremes (not its control points) to the box."""
    box.add(*p0)
    box.add(*p3)
    for k in (0, 1):
        a = -p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]
        b = 2 * (p0[k] - 2 * p1[k] + p2[k])
        c = p1[k] - p0[k]
        roots = []
        if abs(a) < 1e-12:
            if abs(b) > 1e-12:
                roots.append(-c / b)
        else:
            disc = b * b - 4 * a * c
            if disc >= 0:
                s = math.sqrt(disc)
                roots += [(-b + s) / (2 * a), (-b - s) / (2 * a)]
        for t in roots:
            if 0 < t < 1:
                u = 1 - t
                x = u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0]
                y = u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]
                box.add(x, y)


# --------------------------------------------------------------------------------- what a page got
class Page:
    def __init__(self, width, height):
        self.box = Box(0.0, 0.0, width, height)
        self.width, self.height = width, height
        self.items = 0
        self.ink = Box()
        self.paper = 0
        self.paper_fills = 0
        self.beyond = 0.0
        self.beyond_at = None
        self.colours = set()
        self.shades = 0

    def paint(self, kind, colour, box, clip, inner):
        """One painted thing: its box (in page units, ink grown), the clip in force and the part of
        it made of clips inside the page."""
        if box.empty():
            return
        seen = box.meet(clip).meet(self.box)
        if seen.empty():
            return
        if kind in ("stroke", "fill", "shade"):
            if colour is None:
                self.shades += 1
            else:
                self.colours.add("".join("%02x" % max(0, min(255, round(v * 255))) for v in colour))
        white = colour is not None and all(v >= 0.999 for v in colour)
        if white and kind in ("stroke", "fill"):
            self.paper += 1
            if kind == "fill":
                self.paper_fills += 1
            return
        self.items += 1
        self.ink.union(seen)
        kept = box.meet(inner)
        if not kept.empty():
            d = kept.beyond(self.box)
            if d > self.beyond:
                self.beyond, self.beyond_at = d, kept.list()

    def summary(self, unit_per_pt):
        return {"blank": self.items == 0, "paper": self.paper, "paper_fills": self.paper_fills,
                "beyond_pt": round(self.beyond / unit_per_pt, 4), "beyond_at": self.beyond_at,
                "ink": None if self.ink.empty() else self.ink.list(), "size": [self.width, self.height],
                "colours": sorted(self.colours), "shades": self.shades}


# ------------------------------------------------------------------------------------------- PDF
TOKEN = re.compile(rb"\s*(?:%[^\r\n]*[\r\n]+\s*)*(<<|>>|\[|\]|\{|\}|/[^\s/\[\]()<>{}%]*|\(|<[0-9A-Fa-f\s]*>|"
                   rb"[+-]?(?:\d+\.?\d*|\.\d+)|[^\s/\[\]()<>{}%]+)")


class PdfLexer:
    def __init__(self, data, at=0):
        self.data, self.at = data, at

    def string(self):
        depth, out, i = 1, bytearray(), self.at
        data = self.data
        while i < len(data) and depth:
            ch = data[i]
            if ch == 0x5C:
                out += data[i:i + 2]
                i += 2
                continue
            if ch == 0x28:
                depth += 1
            elif ch == 0x29:
                depth -= 1
                if depth == 0:
                    i += 1
                    break
            out.append(ch)
            i += 1
        self.at = i
        return ("str", bytes(out))

    def token(self):
        m = TOKEN.match(self.data, self.at)
        if not m:
            return None
        self.at = m.end()
        t = m.group(1)
        if t == b"(":
            return self.string()
        return t

    def value(self, t=None):
        """A whole value: numbers, names, strings, arrays, dictionaries and references."""
        if t is None:
            t = self.token()
        if t is None:
            return None
        if t == b"<<":
            d = {}
            while True:
                k = self.token()
                if k is None or k == b">>":
                    return d
                d[k] = self.value()
        if t == b"[":
            a = []
            while True:
                k = self.token()
                if k is None or k == b"]":
                    return a
                a.append(self.value(k))
        if isinstance(t, tuple):
            return t
        if re.fullmatch(rb"[+-]?(?:\d+\.?\d*|\.\d+)", t):
            save = self.at
            t2 = self.token()
            t3 = self.token() if t2 is not None else None
            if t2 is not None and re.fullmatch(rb"\d+", t2 or b"") and t3 == b"R" and re.fullmatch(rb"\d+", t):
                return ("ref", int(t))
            self.at = save
            return float(t)
        return t


class Pdf:
    def __init__(self, data):
        self.data = data
        self.offsets = {m.group(1): m.end() for m in re.finditer(rb"(?m)^(\d+)\s+\d+\s+obj\b", data)}
        self.cache = {}

    def obj(self, ref):
        if isinstance(ref, tuple) and ref[0] == "ref":
            n = ref[1]
            if n in self.cache:
                return self.cache[n]
            at = self.offsets.get(str(n).encode())
            if at is None:
                return None
            lex = PdfLexer(self.data, at)
            v = lex.value()
            if isinstance(v, dict):
                m = re.compile(rb"\s*stream\r?\n").match(self.data, lex.at)
                if m:
                    length = self.obj(v.get(b"/Length"))
                    start = m.end()
                    if isinstance(length, float):
                        raw = self.data[start:start + int(length)]
                    else:
                        raw = self.data[start:self.data.index(b"endstream", start)]
                    v = dict(v)
                    v[b"__stream"] = raw
            self.cache[n] = v
            return v
        return ref

    def stream(self, d):
        raw = d.get(b"__stream", b"")
        f = self.obj(d.get(b"/Filter"))
        if f == b"/FlateDecode" or f == [b"/FlateDecode"]:
            raw = zlib.decompress(raw)
        return raw

    def trailer_root(self):
        at = self.data.rfind(b"trailer")
        return PdfLexer(self.data, at + len(b"trailer")).value().get(b"/Root")

    def pages(self):
        out = []

        def walk(node, inherited):
            node = self.obj(node)
            if not isinstance(node, dict):
                return
            res = node.get(b"/Resources", inherited.get("res"))
            box = node.get(b"/MediaBox", inherited.get("box"))
            if self.obj(node.get(b"/Type")) == b"/Pages":
                for kid in self.obj(node.get(b"/Kids")) or []:
                    walk(kid, {"res": res, "box": box})
            else:
                out.append((node, self.obj(res), [self.obj(v) for v in self.obj(box)]))

        walk(self.obj(self.trailer_root()).get(b"/Pages"), {})
        return out


class PdfState:
    def __init__(self):
        self.ctm = IDENTITY
        self.clip = EVERYWHERE
        self.inner = EVERYWHERE
        self.stroke = (0.0, 0.0, 0.0)
        self.fill = (0.0, 0.0, 0.0)
        self.width = 1.0

    def copy(self):
        s = PdfState()
        s.__dict__.update(self.__dict__)
        return s


def pdf_page(pdf, node, resources, media):
    x0, y0, x1, y1 = media
    page = Page(x1 - x0, y1 - y0)
    page_box = Box(x0, y0, x1, y1)
    contents = pdf.obj(node.get(b"/Contents"))
    streams = contents if isinstance(contents, list) else [node.get(b"/Contents")]
    data = b"\n".join(pdf.stream(pdf.obj(s)) for s in streams if isinstance(pdf.obj(s), dict))
    state = PdfState()
    state.ctm = (1.0, 0.0, 0.0, 1.0, -x0, -y0)
    run_content(pdf, data, resources, state, page, page_box.grown(-0.0), 0)
    return page


def colour_of(operands):
    nums = [v for v in operands if isinstance(v, float)]
    if any(isinstance(v, bytes) and v.startswith(b"/") for v in operands):
        return None  # a pattern
    if len(nums) == 1:
        return (nums[0],) * 3
    if len(nums) == 3:
        return tuple(nums)
    if len(nums) == 4:
        c, m, y, k = nums
        return ((1 - c) * (1 - k), (1 - m) * (1 - k), (1 - y) * (1 - k))
    return None


def run_content(pdf, data, resources, state, page, page_box, depth):
    if depth > 8:
        return
    resources = pdf.obj(resources) or {}
    lex = PdfLexer(data)
    stack = []
    ops = []
    path = Box()
    current = (0.0, 0.0)
    start = (0.0, 0.0)
    pending_clip = False
    saved = []
    # The text matrix and the start of its line (BT, Tm, Td, TD, T*).
    text_matrix = line_matrix = IDENTITY
    leading = 0.0
    while True:
        t = lex.token()
        if t is None:
            break
        if isinstance(t, tuple) or t.startswith(b"/") or (t.startswith(b"<") and t != b"<<"):
            ops.append(t)
            continue
        if t in (b"[", b"<<"):
            ops.append(lex.value(t))
            continue
        first = t[:1]
        if first.isdigit() or first in (b"-", b"+", b"."):
            try:
                ops.append(float(t))
                continue
            except ValueError:
                pass
        if t in (b"true", b"false", b"null"):
            ops.append(t)
            continue
        op, operands, ops = t, ops, []
        n = [v for v in operands if isinstance(v, float)]

        def pt(x, y):
            return apply(state.ctm, x, y)

        if op == b"q":
            saved.append(state.copy())
        elif op == b"Q":
            if saved:
                state = saved.pop()
        elif op == b"cm" and len(n) == 6:
            state.ctm = mul(tuple(n), state.ctm)
        elif op == b"w" and n:
            state.width = n[0]
        elif op in (b"RG", b"G", b"K", b"SC", b"SCN"):
            state.stroke = colour_of(operands)
        elif op in (b"rg", b"g", b"k", b"sc", b"scn"):
            state.fill = colour_of(operands)
        elif op == b"m" and len(n) >= 2:
            current = start = pt(n[0], n[1])
            path.add(*current)
        elif op == b"l" and len(n) >= 2:
            current = pt(n[0], n[1])
            path.add(*current)
        elif op in (b"c", b"v", b"y") and len(n) >= 4:
            if op == b"c" and len(n) >= 6:
                p1, p2, p3 = pt(n[0], n[1]), pt(n[2], n[3]), pt(n[4], n[5])
            elif op == b"v":
                p1, p2, p3 = current, pt(n[0], n[1]), pt(n[2], n[3])
            else:
                p1, p2, p3 = pt(n[0], n[1]), pt(n[2], n[3]), pt(n[2], n[3])
            cubic_box(path, current, p1, p2, p3)
            current = p3
        elif op == b"h":
            current = start
        elif op == b"re" and len(n) >= 4:
            x, y, w, h = n[:4]
            for px, py in ((x, y), (x + w, y), (x + w, y + h), (x, y + h)):
                path.add(*pt(px, py))
            current = start = pt(x, y)
        elif op in (b"W", b"W*"):
            pending_clip = True
        elif op in (b"S", b"s", b"f", b"F", b"f*", b"B", b"B*", b"b", b"b*", b"n"):
            if op in (b"S", b"s", b"B", b"B*", b"b", b"b*"):
                half = state.width * scale_of(state.ctm) / 2.0
                page.paint("stroke", state.stroke, path.grown(half), state.clip, state.inner)
            if op in (b"f", b"F", b"f*", b"B", b"B*", b"b", b"b*"):
                page.paint("fill", state.fill, path, state.clip, state.inner)
            if pending_clip:
                state.clip = state.clip.meet(path)
                state.inner = state.inner.meet(drawing_clip(path, page_box))
                pending_clip = False
            path = Box()
        elif op == b"sh":
            page.paint("shade", None, state.clip.meet(page_box), state.clip, state.inner)
        elif op == b"Do" and operands:
            xobjects = pdf.obj(resources.get(b"/XObject")) or {}
            xo = pdf.obj(xobjects.get(operands[-1]))
            if not isinstance(xo, dict):
                continue
            sub = pdf.obj(xo.get(b"/Subtype"))
            if sub == b"/Image":
                box = Box()
                for px, py in ((0, 0), (1, 0), (1, 1), (0, 1)):
                    box.add(*pt(px, py))
                page.paint("image", None, box, state.clip, state.inner)
            elif sub == b"/Form":
                inner = state.copy()
                matrix = pdf.obj(xo.get(b"/Matrix"))
                if isinstance(matrix, list) and len(matrix) == 6:
                    inner.ctm = mul(tuple(pdf.obj(v) for v in matrix), inner.ctm)
                bbox = pdf.obj(xo.get(b"/BBox"))
                if isinstance(bbox, list) and len(bbox) == 4:
                    b = [pdf.obj(v) for v in bbox]
                    clip = Box()
                    for px, py in ((b[0], b[1]), (b[2], b[1]), (b[2], b[3]), (b[0], b[3])):
                        clip.add(*apply(inner.ctm, px, py))
                    inner.clip = inner.clip.meet(clip)
                    inner.inner = inner.inner.meet(drawing_clip(clip, page_box))
                run_content(pdf, pdf.stream(xo), xo.get(b"/Resources", resources), inner, page, page_box, depth + 1)
        elif op == b"BT":
            text_matrix = line_matrix = IDENTITY
        elif op == b"Tm" and len(n) == 6:
            text_matrix = line_matrix = tuple(n)
        elif op in (b"Td", b"TD") and len(n) >= 2:
            if op == b"TD":
                leading = -n[1]
            text_matrix = line_matrix = mul((1, 0, 0, 1, n[0], n[1]), line_matrix)
        elif op == b"TL" and n:
            leading = n[0]
        elif op in (b"T*", b"'", b'"'):
            text_matrix = line_matrix = mul((1, 0, 0, 1, 0, -leading), line_matrix)
        if op in (b"Tj", b"TJ", b"'", b'"'):
            # Text: counted where the text matrix stands, the start of its first glyph's cell (no font
            # metrics here), which stays within the page when the text's cells do.
            at = apply(mul(text_matrix, state.ctm), 0, 0)
            page.paint("text", state.fill, Box(*at, *at), state.clip, EVERYWHERE)
        elif op == b"BI":
            end = data.find(b"EI", lex.at)
            lex.at = len(data) if end < 0 else end + 2


def check_pdf(path):
    with tempfile.TemporaryDirectory() as folder:
        plain = os.path.join(folder, "plain.pdf")
        done = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", path, plain], capture_output=True)
        if done.returncode not in (0, 3):
            raise RuntimeError("qpdf refuses %s: %s" % (path, done.stderr.decode(errors="replace")[:200]))
        with open(plain, "rb") as f:
            pdf = Pdf(f.read())
    return [pdf_page(pdf, node, res, box).summary(1.0) for node, res, box in pdf.pages()]


# ------------------------------------------------------------------------------------------- SVG
SVG = "{http://www.w3.org/2000/svg}"
XLINK = "{http://www.w3.org/1999/xlink}"
NUMBER = re.compile(r"[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?")


def svg_length(text, default=0.0):
    if text is None:
        return default
    m = NUMBER.match(text.strip())
    return float(m.group(0)) if m else default


def svg_transform(text):
    m = IDENTITY
    for name, args in re.findall(r"(\w+)\s*\(([^)]*)\)", text or ""):
        v = [float(x) for x in NUMBER.findall(args)]
        if name == "matrix" and len(v) == 6:
            t = tuple(v)
        elif name == "translate" and v:
            t = (1, 0, 0, 1, v[0], v[1] if len(v) > 1 else 0)
        elif name == "scale" and v:
            t = (v[0], 0, 0, v[1] if len(v) > 1 else v[0], 0, 0)
        elif name == "rotate" and v:
            r = math.radians(v[0])
            t = (math.cos(r), math.sin(r), -math.sin(r), math.cos(r), 0, 0)
            if len(v) == 3:
                t = mul(mul((1, 0, 0, 1, -v[1], -v[2]), t), (1, 0, 0, 1, v[1], v[2]))
        else:
            continue
        m = mul(t, m)
    return m


def svg_colour(text):
    if text is None:
        return "none"
    text = text.strip().lower()
    if text in ("none", "transparent"):
        return "none"
    if text.startswith("url("):
        return None
    m = re.fullmatch(r"rgb\(\s*([\d.]+)(%?)\s*,\s*([\d.]+)(%?)\s*,\s*([\d.]+)(%?)\s*\)", text)
    if m:
        vals = []
        for i in (1, 3, 5):
            v = float(m.group(i))
            vals.append(v / 100.0 if m.group(i + 1) else v / 255.0)
        return tuple(vals)
    if text.startswith("#"):
        h = text[1:]
        if len(h) == 3:
            h = "".join(c * 2 for c in h)
        if len(h) == 6:
            return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    if text == "white":
        return (1.0, 1.0, 1.0)
    if text == "black":
        return (0.0, 0.0, 0.0)
    return None


def svg_path_box(d, m):
    box = Box()
    toks = re.findall(r"[MmLlHhVvCcSsQqTtAaZz]|" + NUMBER.pattern, d or "")
    i, cmd = 0, None
    cur = (0.0, 0.0)
    start = (0.0, 0.0)

    def nums(k):
        nonlocal i
        out = [float(x) for x in toks[i:i + k]]
        i += k
        return out

    def add(p):
        box.add(*apply(m, *p))

    while i < len(toks):
        if re.fullmatch(r"[A-Za-z]", toks[i]):
            cmd = toks[i]
            i += 1
            if cmd in "Zz":
                cur = start
                continue
        if cmd is None:
            break
        rel = cmd.islower()
        c = cmd.upper()
        ox, oy = cur if rel else (0.0, 0.0)
        try:
            if c in "ML":
                x, y = nums(2)
                cur = (ox + x, oy + y)
                if c == "M":
                    start = cur
                    cmd = "l" if rel else "L"
                add(cur)
            elif c == "H":
                (x,) = nums(1)
                cur = ((ox if rel else 0.0) + x, cur[1])
                add(cur)
            elif c == "V":
                (y,) = nums(1)
                cur = (cur[0], (oy if rel else 0.0) + y)
                add(cur)
            elif c == "C":
                v = nums(6)
                p1, p2, p3 = (ox + v[0], oy + v[1]), (ox + v[2], oy + v[3]), (ox + v[4], oy + v[5])
                cubic_box(box, apply(m, *cur), apply(m, *p1), apply(m, *p2), apply(m, *p3))
                cur = p3
            else:
                k = {"S": 4, "Q": 4, "T": 2, "A": 7}[c]
                v = nums(k)
                cur = (ox + v[-2], oy + v[-1])
                add(cur)
        except ValueError:
            break
    return box


def check_svg(path):
    root = ET.parse(path).getroot()
    ids = {el.get("id"): el for el in root.iter() if el.get("id")}
    vb = [float(v) for v in NUMBER.findall(root.get("viewBox", ""))]
    if len(vb) == 4:
        vx, vy, vw, vh = vb
    else:
        vx, vy, vw, vh = 0.0, 0.0, svg_length(root.get("width")), svg_length(root.get("height"))
    page = Page(vw, vh)
    page_box = Box(0.0, 0.0, vw, vh)
    # The SVG's pixels in points: a pixel is three quarters of a point.
    px_per_pt = 96.0 / 72.0

    def style_of(el, inherited):
        s = dict(inherited)
        for k in ("fill", "stroke", "stroke-width", "clip-path"):
            if el.get(k) is not None:
                s[k] = el.get(k)
        for part in (el.get("style") or "").split(";"):
            if ":" in part:
                k, v = part.split(":", 1)
                s[k.strip()] = v.strip()
        return s

    def clip_box(ref, m):
        m2 = re.match(r"url\(#([^)]+)\)", ref or "")
        el = ids.get(m2.group(1)) if m2 else None
        if el is None:
            return None
        box = Box()
        for child in el:
            box.union(shape_box(child, mul(svg_transform(child.get("transform")), m)))
        return box

    def shape_box(el, m):
        tag = el.tag.replace(SVG, "")
        if tag == "path":
            return svg_path_box(el.get("d"), m)
        if tag in ("rect", "image"):
            x, y = svg_length(el.get("x")), svg_length(el.get("y"))
            w, h = svg_length(el.get("width")), svg_length(el.get("height"))
            box = Box()
            for px, py in ((x, y), (x + w, y), (x + w, y + h), (x, y + h)):
                box.add(*apply(m, px, py))
            return box
        return Box()

    def walk(el, m, style, clip, inner, depth):
        if depth > 32:
            return
        tag = el.tag.replace(SVG, "")
        if tag in ("defs", "clipPath", "mask", "pattern", "linearGradient", "radialGradient", "symbol", "title",
                   "desc", "metadata", "style"):
            return
        m = mul(svg_transform(el.get("transform")), m)
        own = style_of(el, {k: v for k, v in style.items() if k != "clip-path"})
        if own.get("clip-path") not in (None, "none"):
            box = clip_box(own["clip-path"], m)
            if box is not None:
                clip = clip.meet(box)
                inner = inner.meet(drawing_clip(box, page_box))
        if tag in ("svg", "g", "a"):
            for child in el:
                walk(child, m, own, clip, inner, depth + 1)
        elif tag == "use":
            target = ids.get((el.get(XLINK + "href") or el.get("href") or "").lstrip("#"))
            if target is not None:
                moved = mul((1, 0, 0, 1, svg_length(el.get("x")), svg_length(el.get("y"))), m)
                if target.tag.replace(SVG, "") == "symbol":
                    for child in target:
                        walk(child, moved, own, clip, inner, depth + 1)
                else:
                    walk(target, moved, own, clip, inner, depth + 1)
        elif tag == "image":
            page.paint("image", None, shape_box(el, m), clip, inner)
        elif tag in ("path", "rect"):
            box = shape_box(el, m)
            fill = svg_colour(own.get("fill", "black"))
            stroke = svg_colour(own.get("stroke", "none"))
            if fill != "none":
                page.paint("fill", fill, box, clip, inner)
            if stroke != "none":
                half = svg_length(own.get("stroke-width"), 1.0) * scale_of(m) / 2.0
                page.paint("stroke", stroke, box.grown(half), clip, inner)

    top = (1, 0, 0, 1, -vx, -vy)
    for child in root:
        walk(child, top, {}, EVERYWHERE, EVERYWHERE, 0)
    return [page.summary(px_per_pt)]


# --------------------------------------------------------------------------------- the drawing
# Entities whose shape only a solid modeller gives: without one they show only the graphics a file
# keeps with them, which a DXF does not carry (ezdxf draws none either).
MODELLER_ONLY = {"3DSOLID", "REGION", "BODY", "SURFACE", "EXTRUDEDSURFACE", "LOFTEDSURFACE", "REVOLVEDSURFACE",
                 "SWEPTSURFACE", "PLANESURFACE", "NURBSURFACE"}


def drawing_facts(path):
    """Per layout (model space first, then the paper layouts by name, case ignored): whether it holds
    anything besides its overall viewport, whether any of that is shown, and whether it holds rays,
    construction lines or wipeouts; and which layout an export of the active layout draws."""
    import ezdxf
    from ezdxf import recover
    try:
        doc = ezdxf.readfile(path)
    except Exception:
        doc, _ = recover.readfile(path)

    def attr(e, name, default):
        try:
            return e.dxf.get(name, default)
        except Exception:  # an entity ezdxf keeps unmodelled has no such attribute
            return default

    def layer_shown(name):
        layer = doc.layers.get(name) if name else None
        if layer is None:
            return True
        return (not layer.is_off() and not layer.is_frozen() and layer.dxf.get("plot", 1) != 0
                and name.upper() != "DEFPOINTS")

    def scan(entities, inherited_layer, depth, seen):
        """(shown, rays, wipeouts) of the entities, layer 0 taking the inserting reference's layer."""
        shown = rays = wipeouts = False
        for e in entities:
            kind = e.dxftype()
            layer = attr(e, "layer", "0")
            if layer == "0" and inherited_layer is not None:
                layer = inherited_layer
            visible = layer_shown(layer) and not attr(e, "invisible", 0)
            if kind == "VIEWPORT":
                # A viewport on a layer that is off shows its view, without its border.
                frozen = doc.layers.get(layer) is not None and doc.layers.get(layer).is_frozen()
                visible = not frozen and not attr(e, "invisible", 0)
            rays = rays or kind in ("RAY", "XLINE")
            wipeouts = wipeouts or kind == "WIPEOUT"
            if not visible or (kind == "ATTDEF" and depth > 0):
                continue
            if kind == "VIEWPORT":
                shown = shown or attr(e, "status", 1) != 0
            elif kind in MODELLER_ONLY:
                pass
            elif kind in ("INSERT", "DIMENSION", "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION"):
                # What these show is their block (a dimension without one shows nothing).
                name = attr(e, "name" if kind == "INSERT" else "geometry", "")
                block = doc.blocks.get(name) if name else None
                if block is not None and name.upper() not in seen and depth < 16:
                    s, r, w = scan(block, layer, depth + 1, seen | {name.upper()})
                    shown, rays, wipeouts = shown or s, rays or r, wipeouts or w
                if kind == "INSERT":
                    shown = shown or any(layer_shown(attr(a, "layer", "0")) for a in e.attribs)
            else:
                shown = True
        return shown, rays, wipeouts


    layouts = []
    msp = doc.modelspace()
    s, r, w = scan(msp, None, 0, frozenset())
    layouts.append({"name": "Model", "holds": len(msp) > 0, "shown": s, "rays": r, "wipeouts": w})
    paper = sorted((l for l in doc.layouts if l.name != "Model"), key=lambda l: l.name.casefold())
    try:
        active_name = doc.layouts.active_layout().name
    except Exception:
        active_name = None
    active_paper = None
    for layout in paper:
        entities = list(layout)
        # The sheet's own viewport: the one numbered 1, and the first viewport of the layout.
        viewports = [e for e in entities if e.dxftype() == "VIEWPORT"]
        held = [e for e in entities if not (e.dxftype() == "VIEWPORT" and (attr(e, "id", 0) == 1
                                                                             or e is viewports[0]))]
        s, r, w = scan(held, None, 0, frozenset())
        entry = {"name": layout.name, "holds": bool(held), "shown": s, "rays": r, "wipeouts": w}
        layouts.append(entry)
        if layout.name == active_name:
            active_paper = entry
    tilemode = doc.header.get("$TILEMODE", 1)
    active = layouts[0]
    if not tilemode and active_paper is not None and active_paper["holds"]:
        active = active_paper
    return layouts, active


def check_pages(what, pages, layouts):
    failures = []
    for page, layout in zip(pages, layouts):
        where = "%s page of %s" % (what, layout["name"])
        if page["blank"] and layout["shown"]:
            failures.append("%s is blank, though the layout holds entities that are shown" % where)
        paper = page["paper"] - (page["paper_fills"] if layout["wipeouts"] else 0)
        if paper:
            failures.append("%s paints %d strokes or fills in the page's colour" % (where, paper))
        if not layout["rays"] and page["beyond_pt"] > TOLERANCE_PT:
            failures.append("%s: ink %.3f pt beyond the page edge at %s" % (where, page["beyond_pt"],
                                                                            page["beyond_at"]))
    return failures


def check(entry):
    out = {"name": entry["name"], "failures": []}
    try:
        layouts, active = drawing_facts(entry["dxf"])
    except Exception as error:
        out["failures"].append("ezdxf cannot read %s: %r" % (entry["dxf"], error))
        return out
    listed = [layouts[0]] + [l for l in layouts[1:] if l["holds"]]
    if entry.get("pdf"):
        try:
            pages = check_pdf(entry["pdf"])
        except Exception as error:
            out["failures"].append("the PDF cannot be looked at: %r" % (error,))
            pages = []
        out["pages"] = len(pages)
        if len(pages) != len(listed):
            out["failures"].append("the PDF has %d pages for the layouts %s" % (len(pages),
                                                                              [l["name"] for l in listed]))
        else:
            out["failures"] += check_pages("PDF", pages, listed)
        out["pdf"] = pages
    for key in ("svg", "web_pdf"):
        if entry.get(key):
            try:
                pages = check_svg(entry[key]) if key == "svg" else check_pdf(entry[key])
            except Exception as error:
                out["failures"].append("the %s cannot be looked at: %r" % (key, error))
                continue
            if len(pages) != 1:
                out["failures"].append("the %s has %d pages" % (key, len(pages)))
            out["failures"] += check_pages(key.replace("_", " ").upper(), pages[:1], [active])
            out[key] = pages
    return out


def look(path):
    return check_svg(path) if path.lower().endswith(".svg") else check_pdf(path)


def probe(path, page, cells_path):
    import numpy as np
    from PIL import Image
    with open(cells_path, encoding="utf-8") as f:
        request = json.load(f)
    with tempfile.TemporaryDirectory() as folder:
        png = os.path.join(folder, "page.png")
        if path.lower().endswith(".svg"):
            subprocess.run(["rsvg-convert", "-b", "white", "-z", "2", path, "-o", png], check=True)
        else:
            # About 2000 pixels along the page's longer side.
            size = check_pdf(path)[page - 1]["size"]
            dpi = 2000.0 * 72.0 / max(size)
            subprocess.run(["pdftoppm", "-f", str(page), "-l", str(page), "-r", "%.3f" % dpi, "-png", "-singlefile",
                            path, png[:-4]], check=True)
        rgb = np.asarray(Image.open(png).convert("RGB")).astype(int)
    r, g, b = rgb[..., 0], rgb[..., 1], rgb[..., 2]
    red = (r > 180) & (g < 90) & (b < 90)
    ink = (np.minimum(np.minimum(r, g), b) < 230) & ~red
    ys, xs = np.nonzero(red)
    if len(xs) == 0:
        return {"error": "no red frame on the page"}
    px0, px1, py0, py1 = xs.min(), xs.max(), ys.min(), ys.max()
    fx0, fy0, fx1, fy1 = request["frame"]
    out = {}
    for name, (x0, y0, x1, y1) in request["cells"].items():
        c0 = int(round(px0 + (x0 - fx0) / (fx1 - fx0) * (px1 - px0)))
        c1 = int(round(px0 + (x1 - fx0) / (fx1 - fx0) * (px1 - px0)))
        r0 = int(round(py1 - (y1 - fy0) / (fy1 - fy0) * (py1 - py0)))
        r1 = int(round(py1 - (y0 - fy0) / (fy1 - fy0) * (py1 - py0)))
        window = ink[r0:r1, c0:c1]
        shades = rgb[r0:r1, c0:c1][window] >> 4
        blue = b[r0:r1, c0:c1] - np.maximum(r[r0:r1, c0:c1], g[r0:r1, c0:c1]) > 60
        out[name] = {"ink": int(window.sum()), "colours": len({tuple(v) for v in shades.tolist()}),
                     "blue": int(blue.sum())}
    return out


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else ""
    if mode == "corpus":
        with open(sys.argv[2], encoding="utf-8") as f:
            manifest = json.load(f)
        for entry in manifest:
            print(json.dumps(check(entry)), flush=True)
    elif mode == "look":
        print(json.dumps(look(sys.argv[2])))
    elif mode == "probe":
        print(json.dumps(probe(sys.argv[2], int(sys.argv[3]), sys.argv[4])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()

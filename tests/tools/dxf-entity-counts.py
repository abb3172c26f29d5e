#!/usr/bin/env python3
"""Prints, for each DXF file named, one JSON line with the entities ezdxf reads in it, counted by
type: {"file": ..., "counts": {"LINE": 3, ...}} or {"file": ..., "failed": "..."}.

    dxf-entity-counts.py FILE...
    dxf-entity-counts.py --list LIST      (LIST: one path a line)

Counted are the entities of the model space and of every paper layout, under their DXF type names
(polylines by kind, POLYLINE2D, POLYLINE3D, POLYFACE or POLYMESH, as the DWG counting script names
them), and the attributes of block references as ATTRIB. A proxy entity counts under the DXF name of
the class it stands for (as the DWG counting script names it), and once more under "proxies":
{"file": ..., "counts": {...}, "proxies": {"MULTILEADER": 1, ...}}. Several processes share the
files.
"""
import collections
import concurrent.futures
import json
import os
import sys

import ezdxf

POLYLINE_KINDS = {
    "AcDb2dPolyline": "POLYLINE2D",
    "AcDb3dPolyline": "POLYLINE3D",
    "AcDbPolyFaceMesh": "POLYFACE",
    "AcDbPolygonMesh": "POLYMESH",
}


# Classes the DWG counting script names otherwise than their DXF name.
READER_NAMES = {"SECTIONOBJECT": "SECTION"}


def proxy_class(doc, entity):
    """The DXF name of the class a proxy entity stands for (its number in the class list), or None."""
    names = [key[0] for key in doc.classes.classes]
    for tag in entity.acdb_proxy_entity:
        if tag.code == 91 and 0 <= tag.value - 500 < len(names):
            return names[tag.value - 500]
    return None


def counts_of(path):
    doc = ezdxf.readfile(path)
    counts = collections.Counter()
    proxies = collections.Counter()
    for layout in doc.layouts:
        for entity in layout:
            kind = entity.dxftype()
            if kind == "POLYLINE":
                kind = POLYLINE_KINDS.get(entity.get_mode(), kind)
            if kind == "ACAD_PROXY_ENTITY":
                name = proxy_class(doc, entity)
                kind = READER_NAMES.get(name, name) or kind
                proxies[kind] += 1
            counts[kind] += 1
            if kind == "INSERT":
                counts["ATTRIB"] += len(entity.attribs)
    return dict(counts), dict(proxies)


def answer(path):
    try:
        counts, proxies = counts_of(path)
        return json.dumps({"file": path, "counts": counts, "proxies": proxies})
    except Exception as e:  # one file's failure is that file's answer
        return json.dumps({"file": path, "failed": f"{type(e).__name__}: {e}"})


def main(args):
    if args[:1] == ["--list"]:
        with open(args[1], encoding="utf-8") as f:
            paths = [line.rstrip("\n") for line in f if line.strip()]
    else:
        paths = args
    workers = max(1, min(4, os.cpu_count() or 1, len(paths)))
    with concurrent.futures.ProcessPoolExecutor(workers) as pool:
        for line in pool.map(answer, paths):
            print(line, flush=True)


if __name__ == "__main__":
    main(sys.argv[1:])

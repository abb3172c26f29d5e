#!/usr/bin/env python3
"""Prints, for each DXF file named, one JSON line with what ezdxf reads of the data a road has to
keep, or {"file": ..., "failed": "..."}:

    {"file": ..., "blocks": [names], "layouts": {name: entity count},
     "entities": {handle: {"type": ..., and by type:
        SPLINE "flags", "fit", "control", "start_tangent", "end_tangent";
        LINE "color", "true_color";
        MTEXT "rotation" (degrees), "text" (without format codes);
        INSERT "block", "columns", "rows", "attributes" ([tag, handle, text] in order), "inside"
            (the types and, for lines, the end points' z of what the block holds);
        3DFACE "z" (of the four corners);
        DIMENSION "block", "inside" (the count of entities of its block);
        IMAGE "definition" (the file name of its image definition, null for none)}}}

    dxf-entity-facts.py FILE...
"""
import json
import sys

import ezdxf


def facts(doc, entity):
    kind = entity.dxftype()
    d = entity.dxf
    out = {"type": kind}
    if kind == "SPLINE":
        out.update(flags=d.flags, fit=len(entity.fit_points), control=len(entity.control_points),
                   start_tangent=list(d.get("start_tangent", (0, 0, 0))), end_tangent=list(d.get("end_tangent", (0, 0, 0))))
    elif kind == "LINE":
        out.update(color=d.get("color", 256), true_color=d.get("true_color"))
    elif kind == "MTEXT":
        out.update(rotation=entity.get_rotation(), text=entity.plain_text())
    elif kind == "INSERT":
        block = doc.blocks.get(d.name)
        inside = []
        if block is not None and d.name.startswith("*"):
            for e in block:
                inside.append([e.dxftype()] + ([e.dxf.start.z, e.dxf.end.z] if e.dxftype() == "LINE" else []))
        out.update(block=d.name, columns=d.get("column_count", 1), rows=d.get("row_count", 1),
                   attributes=[[a.dxf.tag, a.dxf.handle, a.dxf.text] for a in entity.attribs], inside=inside)
    elif kind == "3DFACE":
        out.update(z=[d.get("vtx%d" % i).z for i in range(4)])
    elif kind == "DIMENSION":
        name = d.get("geometry")
        block = doc.blocks.get(name) if name else None
        out.update(block=name, inside=0 if block is None else len(block))
    elif kind == "IMAGE":
        definition = doc.entitydb.get(d.get("image_def_handle"))
        out.update(definition=None if definition is None else definition.dxf.get("filename"))
    return out


def read(path):
    doc = ezdxf.readfile(path)
    entities = {}
    for block in doc.blocks:
        for entity in block:
            entities[entity.dxf.handle] = facts(doc, entity)
    return {
        "blocks": [block.name for block in doc.blocks],
        "layouts": {layout.name: len(layout) for layout in doc.layouts},
        "entities": entities,
    }


def main(paths):
    for path in paths:
        try:
            line = {"file": path}
            line.update(read(path))
        except Exception as e:  # one file's failure is that file's answer
            line = {"file": path, "failed": f"{type(e).__name__}: {e}"}
        print(json.dumps(line), flush=True)


if __name__ == "__main__":
    main(sys.argv[1:])

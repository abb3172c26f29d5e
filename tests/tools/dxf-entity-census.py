#!/usr/bin/env python3
"""Prints, for each DXF file named, one JSON line with every entity ezdxf reads in it, by handle:
{"file": ..., "entities": {"2F": ["LINE", "layer", 256, null, "BYLAYER", -1], ...}} with the type,
layer, colour index, true colour (null for none), linetype and lineweight of each ("?" for a value
of a class ezdxf keeps as bare tags) and "handles": false for a file of release 12 or older without
handles (ezdxf numbers the entities), or {"file": ..., "failed": "..."}.

    dxf-entity-census.py FILE...

Counted are the entities of every block (model and paper spaces included) and the attributes of
block references, except those at or above the file's handle seed: ezdxf makes the arrowhead blocks
a drawing's dimension styles name when the file lacks them, under handles from the seed on. Missing
values read as their defaults: layer "0", colour 256 (by layer), linetype "BYLAYER" (names
upper-cased), lineweight -1 (by layer).
"""
import json
import sys

import ezdxf


# What an entity of a class ezdxf keeps as bare tags (it knows none of its attributes) has.
UNKNOWN = "?"


def value(dxf, name, default):
    try:
        found = dxf.get(name)
    except Exception:  # an attribute the entity's class does not know
        return UNKNOWN
    return default if found is None else found


def view(entity):
    d = entity.dxf
    return [
        entity.dxftype(),
        value(d, "layer", "0"),
        value(d, "color", 256),
        value(d, "true_color", None),
        str(value(d, "linetype", "BYLAYER")).upper(),
        value(d, "lineweight", -1),
    ]


def handle_seed(doc):
    try:
        return int(doc.header.get("$HANDSEED", "0"), 16)
    except ValueError:
        return 0


def has_handles(doc):
    """A file of release 12 or older may have no handles: ezdxf numbers its entities itself."""
    return doc.dxfversion > "AC1009" or doc.header.get("$HANDLING", 1) != 0


def census(path):
    doc = ezdxf.readfile(path)
    seed = handle_seed(doc)
    entities = {}

    def add(entity):
        handle = entity.dxf.handle
        if seed == 0 or int(handle, 16) < seed:
            entities[handle] = view(entity)

    for block in doc.blocks:
        for entity in block:
            add(entity)
            if entity.dxftype() == "INSERT":
                for attribute in entity.attribs:
                    add(attribute)
    return entities, has_handles(doc)


def main(paths):
    for path in paths:
        try:
            entities, handles = census(path)
            line = {"file": path, "entities": entities, "handles": handles}
        except Exception as e:  # one file's failure is that file's answer
            line = {"file": path, "failed": f"{type(e).__name__}: {e}"}
        print(json.dumps(line), flush=True)


if __name__ == "__main__":
    main(sys.argv[1:])

#!/usr/bin/env python3
"""Prints what ezdxf reads of every attribute and attribute definition of a DXF file, one line each:

    HANDLE TYPE TAG<TAB>TEXT<TAB>MULTILINE

MULTILINE is the plain text of the multiline text the attribute embeds, "-" when it embeds none.
A file ezdxf cannot read prints one line "failed: <reason>".

    dxf-attribute-texts.py FILE
"""
import sys

import ezdxf


def lines(doc):
    for block in doc.blocks:
        for entity in block:
            found = [entity] if entity.dxftype() == "ATTDEF" else []
            if entity.dxftype() == "INSERT":
                found = list(entity.attribs)
            for a in found:
                multiline = a.virtual_mtext_entity().plain_text() if a.has_embedded_mtext_entity else "-"
                yield f"{a.dxf.handle} {a.dxftype()} {a.dxf.tag}\t{a.dxf.text}\t{multiline}"


def main(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception as e:  # the file's failure is its answer
        print(f"failed: {type(e).__name__}: {e}")
        return
    for line in lines(doc):
        print(line)


if __name__ == "__main__":
    main(sys.argv[1])

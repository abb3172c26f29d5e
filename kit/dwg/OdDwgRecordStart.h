#pragma once

#include "kit/db/OdDbSymbolTableRecord.h"
#include "kit/dwg/OdDwgObjectOut.h"

// What every symbol table record of a DWG file begins with: its name, then before 2007 the
// referenced bit, the external reference index + 1 and whether it depends on an external
// reference, from 2007 on the index + 1 alone (0: not from an external reference). The record's
// reference to its external reference block comes first among its own references (block records
// have none there).
struct OdDwgRecordStart {
    OdString name;
    bool referenced = false; // the DXF files of the same drawings do not keep it
    OdInt16 xrefIndex = 0;
    bool dependent = false; // the name tells
    OdDbObjectId xrefBlock;

    // The start of a record as the kit keeps it (the writer's side).
    static OdDwgRecordStart of(const OdDbSymbolTableRecord* record)
    {
        OdDwgRecordStart r;
        r.name = record->getName();
        r.dependent = record->isDependent();
        r.xrefBlock = record->xrefBlockId();
        return r;
    }
    // Gives the record what the start holds (the reader's side).
    void applyTo(OdDbSymbolTableRecord* record, bool withXrefBlock = true) const
    {
        record->setName(name);
        if (withXrefBlock) {
            record->setXrefBlockId(xrefBlock);
        }
    }
};

template <class Io> void odDwgRecordStartFields(Io& io, OdDwgRecordStart& r, bool withXrefBlock = true)
{
    io.tv(r.name);
    if (!io.since(OdDb::vAC21)) {
        io.b(r.referenced);
        io.bs(r.xrefIndex);
        io.b(r.dependent);
    } else {
        io.bs(r.xrefIndex);
    }
    if (withXrefBlock) {
        io.ref(kDwgHardPointer, r.xrefBlock);
    }
}

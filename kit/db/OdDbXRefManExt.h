#pragma once

#include "kit/db/OdDbBlockTableRecord.h"

class OdDbDatabase;

// External references of a database.
class OdDbXRefManExt {
public:
    // Adds a block that refers to the drawing at path (attached, or overlaid), under the handle given
    // when it is free. The path is recorded only: the referenced drawing is never opened. An invalid
    // or taken name throws OdError (eInvalidSymbolTableName, eDuplicateRecordName).
    static OdDbBlockTableRecordPtr addNewXRefDefBlock(OdDbDatabase* database, const OdString& path,
        const OdString& name, bool overlaid, const OdString& password = OdString::kEmpty,
        OdDbHandle handle = OdDbHandle());
};

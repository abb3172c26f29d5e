#pragma once

#include "foundation/KvStringA.h"
#include "kit/runtime/OdSmartPtr.h"

class OdDbDatabase;

// The import of a DWF file into a new kit database through the kit's DWF import module.
class ImportDwf {
public:
    // The imported database, or null when the path is empty, the module or an importer is missing,
    // or the import fails. With a database the palette receives the kit's light or dark palette,
    // after the importer's "Background".
    static OdSmartPtr<OdDbDatabase> ImportFromOdDbDatabase(const KvStringA& path, unsigned int*& palette);
};

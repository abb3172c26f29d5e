#pragma once

#include "database/core/TbDb.h"
#include "foundation/KvStringA.h"
#include "kit/runtime/OdSmartPtr.h"
#include "kit/runtime/OdString.h"

#include <string>

class OdDbDatabase;

// The write side of the bridge: writes a kit database that is already open as DWG or DXF. One writer serves one call; a
// failing step writes its message into the error text.
class KvWriteOpt {
public:
    KvWriteOpt() = default;
    virtual ~KvWriteOpt();

    // Writes an open kit database: DXF for a path of file type "dxf", DWG for any other; audits it
    // first when asked.
    bool DoSave(OdSmartPtr<OdDbDatabase>& odDatabase, const char* path, const char* password,
        TbDb::TbDbDwgVersion version, bool audit);

    // A name with a leading "*" becomes "*U", which has the kit invent a fresh anonymous name when
    // the record is added; any other name stays as it is.
    OdString ProcAnonymityName(KvStringA name);

    const KvStringA& ErrorText() const { return m_error; }

private:
    KvStringA m_error;
};

// A font file name with an extension: the name itself when the text after its last "." is not
// empty and names no folder, else the name followed by ".shx". Null or empty gives "".
std::string ProcShxFileName(const char* name);

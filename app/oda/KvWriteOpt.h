#pragma once

#include "database/core/IKvDwg.h"
#include "database/core/TbDb.h"
#include "foundation/KvStringA.h"
#include "kit/runtime/OdSmartPtr.h"
#include "kit/runtime/OdString.h"

#include <string>

class KvDocArx;
class OdDbDatabase;
class TbDbDatabase;

// The write side of the bridge: converts a drawing database into a new kit database and writes it, or writes a kit
// database that is already open, as DWG or DXF. One writer serves one call; a failing step writes its message into the
// error text.
class KvWriteOpt {
public:
    KvWriteOpt() = default;
    virtual ~KvWriteOpt();

    // A new kit database with default content, stamped with the fixed creation and update times and
    // filled from the drawing database by the writing conversion; for PDF export and with the
    // clip record (a window print or cut) when given. The unnamed flag and the version are not
    // consulted. On false odDatabase may hold the new, incomplete database.
    bool GetOdDbDatabase(TbDbDatabase* database, OdSmartPtr<OdDbDatabase>& odDatabase, KvDocArx* document, bool,
        bool forPdfExport, TbDb::TbDbDwgVersion, IKvDwg::stuClipData* clip);

    // Converts the drawing database and writes it as DWG or DXF (by the save type) in the version,
    // audited first. The untyped pointer is not consulted; buffer and length are never filled.
    bool Do(TbDbDatabase* database, const char* path, const void*, const char* password, TbDb::TbDbDwgVersion version,
        TbDb::SaveType saveType, unsigned char** buffer = nullptr, long* length = nullptr);

    // DWF output is not offered: converts the drawing database as Do does, discards the result and
    // answers false.
    bool DoDwf(TbDbDatabase* database, const char* path);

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

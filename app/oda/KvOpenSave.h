#pragma once

#include "database/core/TbDb.h"
#include "foundation/KvStringA.h"
#include "kit/runtime/OdSmartPtr.h"
#include "kit/runtime/OdStreamBuf.h"
#include "kit/runtime/OdString.h"

#include <string>

class KvDocBase;
class OdDbDatabase;

// The one place where the bridge opens a DWG or DXF file into a kit database and writes a kit
// database to a file, and the repair of unnamed style records after opening. Paths are UTF-8 text.
// Every operation answers false with a message in the error text instead of throwing; no
// password is ever logged or kept.
class KvOpenSave {
public:
    // Opens the file; on success the database holds it. A failed full read is tried once more with
    // partial loading. Switches multi-threaded loading on or off and, when asked, tells the kit
    // that dimension blocks need no recomputation: both settings stay in force after the call.
    // False without a message while the kit is not started.
    static bool Open(const KvStringA& path, KvDocBase* document, OdSmartPtr<OdDbDatabase>& database, KvStringA& error,
        int shareMode, bool allowCodePageConversion, const char* password, bool partialLoad, bool multiThreadedLoad,
        bool noDimensionBlockRecompute);
    // Names every unnamed dimension style, then every unnamed text style, with a fresh unique name.
    // Always true.
    static bool FixEmptyNameTableRecord(OdSmartPtr<OdDbDatabase>& database);
    // Writes the database as DWG (save type 0) or DXF (1) in the version, after an audit that
    // repairs what it finds when asked. The file appears under the path only once it is complete:
    // a failed write leaves no partial file and an existing file at the path unchanged.
    static bool Write(const KvStringA& path, KvDocBase* document, OdSmartPtr<OdDbDatabase>& database, KvStringA& error,
        const char* password, TbDb::TbDbDwgVersion version, TbDb::SaveType saveType, bool saveThumbnail, bool audit);
    // Write without the audit.
    static bool WriteOdDbDatabaseToFileHelp(const KvStringA& path, OdDbDatabase* database, KvStringA& error,
        const char* password, TbDb::TbDbDwgVersion version, TbDb::SaveType saveType, bool saveThumbnail);

    // A new, empty file beside the target (a UTF-8 path), created exclusively through the kit's
    // system services so that no other file is ever opened or replaced; the data of a write goes
    // there and replaces the target only once complete. Answers the stream and sets the file's kit
    // path; throws OdError when no such file can be made (a missing folder, for one).
    static OdStreamBufPtr CreateTemporaryBeside(const KvStringA& target, OdString& temporary);
    // The file-system name the kit's system services give a kit path.
    static std::string NativePath(const OdString& path);
};

#pragma once

#include "foundation/KvStringA.h"
#include "kit/runtime/OdSmartPtr.h"

class OdDbDatabase;

// The tz split: opens a drawing a second time, keeps only what is or leads to a tz entity and
// writes that as the tz drawing "<path>_tz.dwg" beside it, a DWG of version 2018 ("AC1032"), which
// the viewer loads beside the converted drawing. The drawing being converted is never touched.
class KvProcTzFile {
public:
    KvProcTzFile() = default;
    virtual ~KvProcTzFile();

    // The split of a DWG or DXF file; true when a tz drawing was written. False, with nothing
    // written, for an unreadable file or one without tz entities. The flag is not consulted.
    bool Do(const char* path, bool flag);
    // Audits the database, repairing what it finds (an audit error is reported on standard error
    // and the write goes on), then writes it as WriteOdDbDatabaseToFileHelp does.
    bool Write(const KvStringA& path, OdSmartPtr<OdDbDatabase>& database, KvStringA& error);
    // Writes the database as a DWG of version 2018 without preview. The file appears under the path
    // only once complete: a failed write leaves no partial file and an existing file there as it
    // was. False when the write fails; when then no file is there the error text tells so.
    static bool WriteOdDbDatabaseToFileHelp(const KvStringA& path, OdDbDatabase* database, KvStringA& error);

    // The tz drawing of a source path.
    static KvStringA TzFileName(const char* path);

protected:
    // The audit of Write, with error fixing on and no messages; throws what the kit throws.
    virtual void auditDatabase(OdDbDatabase& database);
};

/*
 * Produces the tz drawing from a source file in one pass: open a separate kit database, strip it
 * with KvTzFileDeleteExceptTzEntity, audit it and write it through KvOpenSave. Do drives that
 * order and stops before writing when the search finds no tz entity. The audit is a virtual step
 * that may throw; Write absorbs the exception, so a failed audit does not prevent the file from
 * being written.
 */
#include "app/oda/KvProcTzFile.h"

#include "app/oda/KvOpenSave.h"
#include "app/oda/KvTzFileDeleteExceptTzEntity.h"
#include "app/oda/MyServicesSetDoc.h"
#include "conversion/KvConversionReport.h"
#include "database/core/KvArx.h"
#include "database/core/TbDb.h"
#include "foundation/KvT.h"
#include "kit/db/OdDbAuditInfo.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbEnums.h"
#include "kit/runtime/OdaFileModes.h"

#include <clocale>

KvProcTzFile::~KvProcTzFile() = default;

KvStringA KvProcTzFile::TzFileName(const char* path)
{
    KvStringA name;
    // The suffix follows the full name, extension included: "a/plan.dwg" gives
    // "a/plan.dwg_tz.dwg".
    name.Format("%s_tz.dwg", path != nullptr ? path : "");
    return name;
}

bool KvProcTzFile::Do(const char* path, bool /*flag*/)
{
    MyServicesSetDoc currentDocument(Kv::ActiveArxDoc());
    if (path == nullptr || *path == '\0')
        return false;
    OdSmartPtr<OdDbDatabase> database;
    KvStringA error;
    if (!KvOpenSave::Open(
            KvStringA(path), Kv::ActiveArxDoc(), database, error, Oda::kShareDenyNo, true, nullptr, false, true, true))
        return false;
    KvTzFileDeleteExceptTzEntity split(database.get());
    split.Do();
    // The flag comes from the search that split.Do() runs before it deletes anything.
    if (!split.isHaveTzEntity())
        return false;
    return Write(TzFileName(path), database, error);
}

void KvProcTzFile::auditDatabase(OdDbDatabase& database)
{
    OdDbAuditInfo info;
    info.setFixErrors(true);
    info.setPrintDest(OdDbAuditInfo::kSilent);
    database.auditDatabase(&info);
}

bool KvProcTzFile::Write(const KvStringA& path, OdSmartPtr<OdDbDatabase>& database, KvStringA& error)
{
    std::setlocale(LC_TIME, "");
    if (!database.isNull()) {
        // The audit runs with the loading flag set. The previous value is put back after the
        // catch, so it is restored whether or not the audit throws.
        const bool loading = database->isDatabaseLoading();
        database->setDatabaseLoading(true);
        try {
            auditDatabase(*database);
        } catch (...) {
            KvConversionReport::Caught("audit", "the audit before writing " + path + " stopped, written as it was");
        }
        database->setDatabaseLoading(loading);
    }
    return WriteOdDbDatabaseToFileHelp(path, database.get(), error);
}

bool KvProcTzFile::WriteOdDbDatabaseToFileHelp(const KvStringA& path, OdDbDatabase* database, KvStringA& error)
{
    // The shared writer goes through a temporary file beside the target; its own message is not
    // the tz drawing's.
    KvStringA writeError;
    const bool written = KvOpenSave::WriteOdDbDatabaseToFileHelp(
        path, database, writeError, nullptr, TbDb::TbDbDwgVersion(OdDb::kDHL_1032), TbDb::kDwg, false);
    // Looks only at whether a file is there. When a write fails over an older tz drawing, that
    // file remains, so this branch is skipped and false is returned with the error text unchanged.
    if (!KvT::isFileExist(path)) {
        error.Format("保存文件%s失败,详细信息:%s", path.c_str(), "该文件只读或被其它程序占用");
        return false;
    }
    return written;
}

#include "app/oda/KvOpenSave.h"

#include "app/oda/KvDwgInit.h"
#include "app/oda/MyServices.h"
#include "conversion/KvConversionReport.h"
#include "conversion/KvOdString.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvT.h"
#include "kit/db/OdDbAuditInfo.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/runtime/OdCharMapper.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxSystemServices.h"

#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Gives every unnamed, live record of a symbol table a fresh unique name.
void nameEmptyRecords(const OdDbObjectId& tableId)
{
    const OdDbSymbolTablePtr table = tableId.safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        const OdDbSymbolTableRecordPtr record = it->getRecord();
        if (!record->getName().isEmpty())
            continue;
        record->upgradeOpen();
        record->setName(OdString(KvT::CreateGUID().c_str(), KvOdStringCodePage::s_cp));
    }
}

} // namespace

std::string KvOpenSave::NativePath(const OdString& path)
{
    std::string native;
    OdCharMapper::wideToMultiByte(CP_CNT, path.c_str(), path.getLength(), native);
    return native;
}

OdStreamBufPtr KvOpenSave::CreateTemporaryBeside(const KvStringA& target, OdString& temporary)
{
    static std::atomic<unsigned> counter { 0 };
    OdRxSystemServices* system = odSystemServices();
    if (system == nullptr)
        throw OdError(eNotApplicable);
    for (int attempt = 0;; ++attempt) {
        KvStringA narrow;
        narrow.Format("%s.kvtmp%d_%u", target.c_str(), static_cast<int>(::getpid()), counter++);
        const OdString name(narrow.c_str(), CP_UTF_8);
        try {
            OdStreamBufPtr stream
                = system->createFile(name, static_cast<Oda::FileAccessMode>(Oda::kFileRead | Oda::kFileWrite),
                    Oda::kShareDenyReadWrite, Oda::kCreateNew);
            temporary = name;
            return stream;
        } catch (const OdError& e) {
            if (e.code() != eFileExists || attempt >= 100)
                throw;
        }
    }
}

bool KvOpenSave::Open(const KvStringA& path, KvDocBase* document, OdSmartPtr<OdDbDatabase>& database, KvStringA& error,
    int shareMode, bool allowCodePageConversion, const char* password, bool partialLoad, bool multiThreadedLoad,
    bool noDimensionBlockRecompute)
{
    if (!KvDwgInit::IsSucInit())
        return false;
    if (path.empty()) {
        error = "文件名为空 (no file name)";
        Kv::writeLog("KvOpenSave::Open file name empty", Kv::kLogError, KvLoss::kFailureMessages);
        return false;
    }
    const OdString passwordText(password != nullptr ? password : "", CP_UTF_8);
    // Paths are UTF-8 whatever the configuration says.
    const OdString fileName(path.c_str(), CP_UTF_8);

    MyServices* services = KvDwgInit::Services();
    int mode = services->getMtMode();
    if (multiThreadedLoad)
        mode |= OdDbHostAppServices::kMtLoading;
    else
        mode &= ~static_cast<int>(OdDbHostAppServices::kMtLoading);
    services->setMtMode(mode);
    if (noDimensionBlockRecompute)
        services->setRecomputeDimBlocksRequired(false);

    try {
        database = services->readFile(
            fileName, allowCodePageConversion, partialLoad, static_cast<Oda::FileShareMode>(shareMode), passwordText);
    } catch (const OdError&) {
        // The kit's own text names what went wrong and where (a version, a section, an offset).
        database = nullptr;
        error.Format("读取文件%s失败,详细信息:%s", path.c_str(), KvConversionReport::CaughtReason().c_str());
        Kv::writeLog("KvOpenSave::Open", Kv::kLogError, KvLoss::kFailureMessages);
        Kv::writeLog(error.c_str(), Kv::kLogError, KvLoss::kFailureMessages);
    } catch (...) {
        database = nullptr;
        error.Format("未知异常错误，文件存在问题: %s", KvConversionReport::CaughtReason().c_str());
        Kv::writeLog(("KvOpenSave::Open " + path + ": " + KvConversionReport::CaughtReason()).c_str(), Kv::kLogError,
            KvLoss::kFailureMessages);
        return false;
    }
    if (!database.isNull())
        return true;
    if (!partialLoad) {
        return Open(path, document, database, error, shareMode, allowCodePageConversion, password, true,
            multiThreadedLoad, noDimensionBlockRecompute);
    }
    // The reason of the last try stays; only a read that failed without one gets the plain text.
    if (error.empty())
        error.Format("读取文件%s失败", path.c_str());
    Kv::writeLog("KvOpenSave::Open 2", Kv::kLogError, KvLoss::kFailureMessages);
    Kv::writeLog(error.c_str(), Kv::kLogError, KvLoss::kFailureMessages);
    return false;
}

bool KvOpenSave::FixEmptyNameTableRecord(OdSmartPtr<OdDbDatabase>& database)
{
    if (database.isNull())
        return true;
    nameEmptyRecords(database->getDimStyleTableId());
    nameEmptyRecords(database->getTextStyleTableId());
    return true;
}

bool KvOpenSave::Write(const KvStringA& path, KvDocBase* /*document*/, OdSmartPtr<OdDbDatabase>& database,
    KvStringA& error, const char* password, TbDb::TbDbDwgVersion version, TbDb::SaveType saveType, bool saveThumbnail,
    bool audit)
{
    if (audit && !database.isNull()) {
        std::setlocale(LC_TIME, "");
        try {
            OdDbAuditInfo info;
            info.setFixErrors(true);
            info.setPrintDest(OdDbAuditInfo::kSilent);
            database->auditDatabase(&info);
        } catch (...) {
            KvConversionReport::Caught("audit", "the audit before writing " + path + " stopped, written as it was");
        }
    }
    return WriteOdDbDatabaseToFileHelp(path, database.get(), error, password, version, saveType, saveThumbnail);
}

bool KvOpenSave::WriteOdDbDatabaseToFileHelp(const KvStringA& path, OdDbDatabase* database, KvStringA& error,
    const char* /*password*/, TbDb::TbDbDwgVersion version, TbDb::SaveType saveType, bool saveThumbnail)
{
    OdString temporary;
    try {
        if (database == nullptr)
            throw OdError(eNullPtr);
        // Paths are UTF-8, as when opening: a file written under a name opens under it.
        const OdString target(path.c_str(), CP_UTF_8);
        if (target.isEmpty())
            throw OdError(eInvalidInput);
        database->closeInput();
        // The data goes to a new file beside the target, which replaces the target only once the
        // kit has written and flushed all of it.
        {
            OdStreamBufPtr stream = CreateTemporaryBeside(path, temporary);
            database->writeFile(stream.get(), static_cast<OdDb::SaveType>(saveType),
                static_cast<OdDb::DwgVersion>(static_cast<int>(version)), saveThumbnail, 16);
        }
        if (std::rename(NativePath(temporary).c_str(), NativePath(target).c_str()) != 0) {
            const std::string reason = "cannot replace " + NativePath(target) + ": " + std::strerror(errno);
            throw OdError(eFileAccessErr, OdString(reason.c_str(), CP_UTF_8));
        }
        return true;
    } catch (...) {
        error.Format("保存文件%s失败,详细信息:%s", path.c_str(), KvConversionReport::CaughtReason().c_str());
        Kv::writeLog(error.c_str(), Kv::kLogError, KvLoss::kFailureMessages);
    }
    if (!temporary.isEmpty())
        std::remove(NativePath(temporary).c_str());
    return false;
}

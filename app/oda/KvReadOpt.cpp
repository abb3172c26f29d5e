/*
 * Brings a DWG, DXF or DWF file into a drawing database in three steps: check the path, let the
 * kit build a temporary database, convert that database. Do and DoDwf differ in how the kit
 * database is obtained, while Convert starts from one the caller already has; all three end in the
 * same local convert function. Failures are returned as false with the text in m_error, and
 * exceptions from the conversion are turned into such a text there.
 */
#include "app/oda/KvReadOpt.h"

#include "app/oda/ImportDwf.h"
#include "app/oda/KvOpenSave.h"
#include "app/oda/MyServices.h"
#include "app/oda/MyServicesSetDoc.h"
#include "conversion/KvConversionReport.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/KvArx.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"
#include "display/KvDocArx.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvT.h"
#include "kit/db/OdDbDatabase.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <sys/stat.h>

namespace {

constexpr const char* kConvertingTip = "正在进行数据转换... ....";

// Runs the reading conversion of the kit database into the drawing database. A conversion that
// throws counts as failed. The kit database is released after it, so its entities leave memory as
// the conversion takes them.
bool convert(OdDbDatabase* odDatabase, TbDbDatabase* database, KvDocArx* document, const KvStringA& folder,
    int readContent, const std::function<KvStringA(const KvStringA&)>& mapName, bool resetTipFirst, KvStringA& error)
{
    KvOptDatabase context(odDatabase, database, document, folder);
    context.SetUnloadsConvertedEntities(true);
    context.SetInformationFace(MyServices::getInstance()->GetInformationFace());
    // The tip is reset either before the conversion or after it, never both: Do and Convert ask
    // for the first, DoDwf for the second. The later reset stands behind the catch, so a
    // conversion that throws still reaches it.
    if (resetTipFirst)
        context.RetSetTipInfo();
    context.SetTipInfo(kConvertingTip);
    std::set<KvStringA> names;
    bool converted = false;
    try {
        converted = context.Od2Tb(names, readContent, mapName);
        if (!converted)
            error = context.m_errorText;
    } catch (...) {
        // Keeps the text the conversion had set before it threw, or a general one if there was
        // none, and appends the reason of the exception after a colon.
        error = context.m_errorText.empty() ? KvStringA("数据转换失败") : context.m_errorText;
        error += ": ";
        error += KvConversionReport::CaughtReason();
    }
    if (!resetTipFirst)
        context.RetSetTipInfo();
    return converted;
}

// The document a read into the database works for: the database's own, else the active one.
KvDocArx* documentFor(TbDbDatabase* database)
{
    KvDocArx* document = MyServicesSetDoc::DocumentOf(database);
    // The cast gives null when the active document is of another type, so callers may get no
    // document at all.
    return document != nullptr ? document : dynamic_cast<KvDocArx*>(Kv::ActiveArxDoc());
}

} // namespace

KvReadOpt::~KvReadOpt() = default;

bool KvReadOpt::VerifyFilePath(const char* path, KvStringA& folder, KvStringA& error)
{
    KvStringA text(path != nullptr ? path : "");
    // Only this copy is changed; Do and DoDwf hand the path to the kit as it was given.
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    if (text.empty()) {
        error = "文件路径为空 (no file path)";
        return false;
    }
    // "C:\dwg\a.dwg" has become "C:/dwg/a.dwg" here and gives the folder "C:/dwg"; "/a.dwg" gives
    // an empty folder. A bare "a.dwg" leaves the caller's folder text as it was. This happens
    // before the existence test, so the folder may be set even when false is returned.
    const size_t slash = text.rfind('/');
    if (slash != KvStringA::npos)
        folder = KvStringA(text.substr(0, slash));
    if (!KvT::isFileExist(text)) {
        // What is there instead, in words a reader of the log need not translate.
        struct stat st;
        const char* reason = "no such file";
        // A successful stat means something is there that is not a regular file. Otherwise errno
        // tells why: ENOENT keeps "no such file", while a missing search permission on a folder,
        // for one, gives the system's own text. errno is read only after stat has failed, since it
        // has no meaning otherwise.
        if (::stat(text.c_str(), &st) == 0)
            reason = S_ISDIR(st.st_mode) ? "is a folder" : "not a regular file";
        else if (errno != ENOENT)
            reason = std::strerror(errno);
        error.Format("文件%s不存在 (%s)", text.c_str(), reason);
        return false;
    }
    return true;
}

bool KvReadOpt::Do(TbDbDatabase* database, const char* path, int shareMode, bool allowCodePageConversion,
    const char* password, Kcad::ReadContent readContent, const std::function<KvStringA(const KvStringA&)>& mapName)
{
    KvStringA folder;
    if (!VerifyFilePath(path, folder, m_error))
        return false;
    KvDocArx* document = documentFor(database);
    MyServicesSetDoc currentDocument(document);

    OdSmartPtr<OdDbDatabase> odDatabase;
    // Partial loading is one bit of the read-content flags; the whole set goes on to the
    // conversion below.
    if (!KvOpenSave::Open(KvStringA(path), document, odDatabase, m_error, shareMode, allowCodePageConversion, password,
            (readContent & Kcad::kReadPartialLoad) != 0, true, true)) {
        // m_error already holds what Open had to say, so the log only gets a fixed marker and the
        // path.
        Kv::writeLog("KvOpenSave Failed", Kv::kLogError, KvLoss::kFailureMessages);
        Kv::writeLog(path, Kv::kLogError, KvLoss::kFailureMessages);
        return false;
    }
    return convert(odDatabase.get(), database, document, folder, static_cast<int>(readContent), mapName, true, m_error);
}

bool KvReadOpt::Convert(TbDbDatabase* database, OdDbDatabase* odDatabase, const KvStringA& folder,
    Kcad::ReadContent readContent, const std::function<KvStringA(const KvStringA&)>& mapName)
{
    // As no path is checked here, the folder is passed on as the caller gave it.
    KvDocArx* document = documentFor(database);
    MyServicesSetDoc currentDocument(document);
    return convert(odDatabase, database, document, folder, static_cast<int>(readContent), mapName, true, m_error);
}

bool KvReadOpt::DoDwf(TbDbDatabase* database, const char* path, unsigned int* /*flags*/)
{
    KvStringA folder;
    if (!VerifyFilePath(path, folder, m_error))
        return false;
    // Takes only the database's own document, without the fallback to the active one that
    // documentFor has.
    KvDocArx* document = MyServicesSetDoc::DocumentOf(database);
    MyServicesSetDoc currentDocument(document);

    unsigned int* palette = nullptr;
    const OdSmartPtr<OdDbDatabase> odDatabase = ImportDwf::ImportFromOdDbDatabase(KvStringA(path), palette);
    if (odDatabase.isNull()) {
        m_error = "导入dwf文件失败..";
        return false;
    }
    // The folder found above served the path check only: the conversion of a DWF gets an empty
    // folder, the standard read content and no path mapping.
    return convert(odDatabase.get(), database, document, KvStringA(), Kcad::kReadContentStandard,
        std::function<KvStringA(const KvStringA&)>(), false, m_error);
}

#include "app/oda/KvWriteOpt.h"

#include "app/oda/KvDwgInit.h"
#include "app/oda/KvOpenSave.h"
#include "app/oda/MyServices.h"
#include "app/oda/MyServicesSetDoc.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"
#include "display/KvDocArx.h"
#include "foundation/KvLog.h"
#include "foundation/KvT.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDate.h"
#include "kit/runtime/OdError.h"

namespace {

// Every converted database carries the same creation time and, through the bridge's fixed clock,
// the same update time, so that writing one drawing twice gives the same file.
void stampDates(OdDbDatabase& database)
{
    OdDbDate created;
    created.setDate(1, 1, 2006);
    created.setTime(12, 0, 0, 0);
    created.localToUniversal();
    odDbSetTDUCREATE(database, created);

    OdDbDate updated;
    updated.getLocalTime();
    updated.localToUniversal();
    odDbSetTDUUPDATE(database, updated);
}

} // namespace

KvWriteOpt::~KvWriteOpt() = default;

bool KvWriteOpt::GetOdDbDatabase(TbDbDatabase* database, OdSmartPtr<OdDbDatabase>& odDatabase, KvDocArx* document, bool,
    bool forPdfExport, TbDb::TbDbDwgVersion, IKvDwg::stuClipData* clip)
{
    try {
        odDatabase = KvDwgInit::Services()->createDatabase(true, OdDb::kEnglish);
        stampDates(*odDatabase);

        KvOptDatabase context(odDatabase.get(), database, document, KvStringA());
        context.SetInformationFace(MyServices::getInstance()->GetInformationFace());
        if (forPdfExport)
            context.SetIsExportPdf(true);
        context.SetClipData(clip);
        context.SetTipInfo("convert data... ....");
        const bool converted = context.Tb2Od();
        context.RetSetTipInfo();
        if (!converted) {
            m_error = context.m_errorText;
            Kv::writeLog("data.Tb2Od error", Kv::kLogError);
            Kv::writeLog(m_error.c_str(), Kv::kLogError);
        }
        return converted;
    } catch (const OdError& e) {
        m_error.Format("KvWriteOpt::GetOdDbDatabase Error: %s", KvOdString(e.description()).c_str());
        Kv::writeLog("data.Tb2Od error", Kv::kLogError);
        Kv::writeLog(m_error.c_str(), Kv::kLogError);
    } catch (...) {
        m_error = "Unexpected error.";
    }
    return false;
}

bool KvWriteOpt::Do(TbDbDatabase* database, const char* path, const void*, const char* password,
    TbDb::TbDbDwgVersion version, TbDb::SaveType saveType, unsigned char** /*buffer*/, long* /*length*/)
{
    const KvStringA target(path != nullptr ? path : "");
    if (target.empty()) {
        m_error = "File Path Empty";
        Kv::writeLog("KvWriteOpt::Do error,File Path Empty", Kv::kLogError);
        return false;
    }
    KvDocArx* document = MyServicesSetDoc::DocumentOf(database);
    MyServicesSetDoc currentDocument(document);

    OdSmartPtr<OdDbDatabase> odDatabase;
    if (!GetOdDbDatabase(database, odDatabase, document, false, false, version, nullptr)) {
        Kv::writeLog("KvWriteOpt::Do get database error", Kv::kLogError);
        return false;
    }
    if (!KvOpenSave::Write(target, document, odDatabase, m_error, password, version, saveType, false, true)) {
        Kv::writeLog("KvWriteOpt::Do write error", Kv::kLogError);
        Kv::writeLog(target.c_str(), Kv::kLogError);
        return false;
    }
    return true;
}

bool KvWriteOpt::DoDwf(TbDbDatabase* database, const char* path)
{
    if (path == nullptr || path[0] == '\0') {
        m_error = "File Path Emtpy!";
        return false;
    }
    KvDocArx* document = MyServicesSetDoc::DocumentOf(database);
    MyServicesSetDoc currentDocument(document);
    OdSmartPtr<OdDbDatabase> odDatabase;
    GetOdDbDatabase(database, odDatabase, document, false, false, TbDb::TbDbDwgVersion(23), nullptr);
    return false;
}

bool KvWriteOpt::DoSave(OdSmartPtr<OdDbDatabase>& odDatabase, const char* path, const char* password,
    TbDb::TbDbDwgVersion version, bool audit)
{
    const KvStringA target(path != nullptr ? path : "");
    const TbDb::SaveType saveType = KvT::GetFileType(target, nullptr) == KvT::kFileDxf ? TbDb::kDxf : TbDb::kDwg;
    return KvOpenSave::Write(target, nullptr, odDatabase, m_error, password, version, saveType, false, audit);
}

OdString KvWriteOpt::ProcAnonymityName(KvStringA name)
{
    if (!name.empty() && name[0] == '*')
        name = "*U";
    return OdString(name.c_str());
}

std::string ProcShxFileName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return std::string();
    const std::string text(name);
    const size_t dot = text.rfind('.');
    if (dot != std::string::npos) {
        const std::string extension = text.substr(dot + 1);
        if (!extension.empty() && extension.find('/') == std::string::npos)
            return text;
    }
    KvStringA withExtension;
    withExtension.Format("%s%s", name, ".shx");
    return withExtension;
}

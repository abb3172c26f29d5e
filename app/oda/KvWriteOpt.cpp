/*
 * Turns a drawing database into a kit database and writes it as DWG, DXF or PDF, or only does the
 * writing for a kit database that is already open. The converting entry points share one path:
 * check the output path, make the database's document current through a guard, convert with
 * GetOdDbDatabase, then hand the result to KvOpenSave::Write or ExportOdDatabase. The guard is
 * declared before the smart pointer, so the local reference to the kit database is dropped while
 * the document is still current.
 */
#include "app/oda/KvWriteOpt.h"

#include "app/oda/ExportPdf.h"
#include "app/oda/KvDwgInit.h"
#include "app/oda/KvOpenSave.h"
#include "app/oda/MyServices.h"
#include "app/oda/MyServicesSetDoc.h"
#include "conversion/KvConversionReport.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"
#include "database/text/CMtextMeasureCache.h"
#include "display/KvDocArx.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvT.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDate.h"
#include "kit/runtime/OdError.h"

namespace {

// Every converted database carries the same creation time and, through the bridge's fixed clock,
// the same update time, so that writing one drawing twice gives the same file.
void stampDates(OdDbDatabase& database)
{
    // Set as local noon and then converted, because TDUCREATE holds universal time.
    OdDbDate created;
    created.setDate(1, 1, 2006);
    created.setTime(12, 0, 0, 0);
    created.localToUniversal();
    odDbSetTDUCREATE(database, created);

    // Read from the clock, unlike the creation time, so it stays constant only while the bridge's
    // fixed clock answers.
    OdDbDate updated;
    updated.getLocalTime();
    updated.localToUniversal();
    odDbSetTDUUPDATE(database, updated);
}

// A request with its null texts as empty ones and the all-layouts flag as the field's value.
ExportPdf::PdfParam pdfParam(const char* path, const char* author, const char* keywords, const char* creator,
    const char* title, const char* producer, double paperHeight, double paperWidth, bool allLayouts)
{
    // Building a std::string from a null pointer is undefined behaviour, so each text passes
    // through here first.
    const auto text = [](const char* value) { return std::string(value != nullptr ? value : ""); };
    ExportPdf::PdfParam parameters;
    parameters.outputPath = text(path);
    parameters.author = text(author);
    parameters.keywords = text(keywords);
    parameters.creator = text(creator);
    parameters.title = text(title);
    parameters.producer = text(producer);
    parameters.paperHeight = paperHeight;
    parameters.paperWidth = paperWidth;
    parameters.allLayouts = allLayouts ? 1 : 0;
    return parameters;
}

} // namespace

KvWriteOpt::~KvWriteOpt() = default;

// No exception leaves this method: whatever creating, stamping or converting throws becomes a
// message in m_error and a false result. odDatabase is filled before the conversion starts, so
// callers must go by the result and not by whether the pointer is null.
bool KvWriteOpt::GetOdDbDatabase(TbDbDatabase* database, OdSmartPtr<OdDbDatabase>& odDatabase, KvDocArx* document, bool,
    bool forPdfExport, TbDb::TbDbDwgVersion, IKvDwg::stuClipData* clip)
{
    try {
        odDatabase = KvDwgInit::Services()->createDatabase(true, OdDb::kEnglish);
        stampDates(*odDatabase);

        // The context gets a raw pointer; the reference that keeps the new database alive is the
        // caller's odDatabase.
        KvOptDatabase context(odDatabase.get(), database, document, KvStringA());
        context.SetInformationFace(MyServices::getInstance()->GetInformationFace());
        if (forPdfExport)
            context.SetIsExportPdf(true);
        // Null means no clip. A clip record stays the caller's and has to outlive this context.
        context.SetClipData(clip);
        context.SetTipInfo("convert data... ....");
        const bool converted = context.Tb2Od();
        // Done before the result is looked at, so a conversion that answers false resets the tip
        // as well.
        context.RetSetTipInfo();
        if (!converted) {
            // Copied now because the context, and its text with it, is gone once the try block
            // ends.
            m_error = context.m_errorText;
            Kv::writeLog("data.Tb2Od error", Kv::kLogError, KvLoss::kFailureMessages);
            Kv::writeLog(m_error.c_str(), Kv::kLogError, KvLoss::kFailureMessages);
        }
        return converted;
    } catch (...) {
        // CaughtReason takes no argument and works on the exception being handled, so it must be
        // called inside the handler.
        m_error.Format("KvWriteOpt::GetOdDbDatabase Error: %s", KvConversionReport::CaughtReason().c_str());
        Kv::writeLog("data.Tb2Od error", Kv::kLogError, KvLoss::kFailureMessages);
        Kv::writeLog(m_error.c_str(), Kv::kLogError, KvLoss::kFailureMessages);
    }
    return false;
}

bool KvWriteOpt::Do(TbDbDatabase* database, const char* path, const void*, const char* password,
    TbDb::TbDbDwgVersion version, TbDb::SaveType saveType, unsigned char** /*buffer*/, long* /*length*/)
{
    const KvStringA target(path != nullptr ? path : "");
    if (target.empty()) {
        m_error = "File Path Empty";
        Kv::writeLog("KvWriteOpt::Do error,File Path Empty", Kv::kLogError, KvLoss::kFailureMessages);
        return false;
    }
    KvDocArx* document = MyServicesSetDoc::DocumentOf(database);
    // Held to the end of the method, so that MyServices::GetDoc answers this document during both
    // the conversion and the write. Every return, early ones included, restores the previous
    // document.
    MyServicesSetDoc currentDocument(document);

    OdSmartPtr<OdDbDatabase> odDatabase;
    if (!GetOdDbDatabase(database, odDatabase, document, false, false, version, nullptr)) {
        Kv::writeLog("KvWriteOpt::Do get database error", Kv::kLogError, KvLoss::kFailureMessages);
        return false;
    }
    // The version takes effect only here, as the conversion ignores it. The last argument asks for
    // the audit, which DoSave leaves to its caller.
    if (!KvOpenSave::Write(target, document, odDatabase, m_error, password, version, saveType, false, true)) {
        Kv::writeLog("KvWriteOpt::Do write error", Kv::kLogError, KvLoss::kFailureMessages);
        Kv::writeLog(target.c_str(), Kv::kLogError, KvLoss::kFailureMessages);
        return false;
    }
    return true;
}

bool KvWriteOpt::ExportOdDatabase(OdDbDatabase* odDatabase, const ExportPdf::PdfParam& parameters,
    std::map<std::string, std::string>* map, bool logFailures)
{
    ExportPdf exporter;
    // An old message would defeat the empty test after the export and hide the exporter's own
    // text.
    m_error.clear();
    bool exported = false;
    // The runs of the drawing's multiline texts are measured once for each font, size and wording.
    KvNewText::CMtextMeasureCache::Scope measured;
    try {
        exported = exporter.ExportForOdDbDatabase(odDatabase, parameters, map);
    } catch (...) {
        m_error.Format("Error: %s", KvConversionReport::CaughtReason().c_str());
        if (logFailures) {
            Kv::writeLog("DoPdf2 error", Kv::kLogError, KvLoss::kFailureMessages);
            Kv::writeLog(m_error.c_str(), Kv::kLogError, KvLoss::kFailureMessages);
        }
    }
    // The text of a caught exception wins over the exporter's. This also runs after a successful
    // export, so the result, not the text, tells whether the export worked.
    if (m_error.empty())
        m_error = exporter.ErrorText();
    // With logFailures, an exception is logged twice, as "DoPdf2 error" in the handler and "DoPdf2
    // error 2" here, while an export that merely answers false gives only the second pair of
    // lines.
    if (!exported && logFailures) {
        Kv::writeLog("DoPdf2 error 2", Kv::kLogError, KvLoss::kFailureMessages);
        Kv::writeLog(m_error.c_str(), Kv::kLogError, KvLoss::kFailureMessages);
    }
    return exported;
}

bool KvWriteOpt::DoPdf(TbDbDatabase* database, const char* path, const char* author, const char* keywords,
    const char* creator, const char* title, const char* producer, double paperHeight, double paperWidth,
    bool allLayouts, std::map<std::string, std::string>* map)
{
    const ExportPdf::PdfParam parameters
        = pdfParam(path, author, keywords, creator, title, producer, paperHeight, paperWidth, allLayouts);
    if (parameters.outputPath.empty()) {
        m_error = "File Path Empty";
        return false;
    }
    KvDocArx* document = MyServicesSetDoc::DocumentOf(database);
    MyServicesSetDoc currentDocument(document);
    OdSmartPtr<OdDbDatabase> odDatabase;
    // The only call here that sets the PDF flag. The version is a filler the conversion does not
    // consult.
    if (!GetOdDbDatabase(database, odDatabase, document, false, true, TbDb::TbDbDwgVersion(23), nullptr))
        return false;
    // Export failures are not logged on this path; the caller learns of them from the result and
    // ErrorText.
    return ExportOdDatabase(odDatabase.get(), parameters, map, false);
}

bool KvWriteOpt::DoPdf2(OdDbDatabase* database, const char* path, const char* author, const char* keywords,
    const char* creator, const char* title, const char* producer, double paperHeight, double paperWidth,
    bool allLayouts, std::map<std::string, std::string>* map)
{
    const ExportPdf::PdfParam parameters
        = pdfParam(path, author, keywords, creator, title, producer, paperHeight, paperWidth, allLayouts);
    if (parameters.outputPath.empty()) {
        m_error = "File Path Empty";
        Kv::writeLog("DoPdf2 File Path Empty", Kv::kLogError, KvLoss::kFailureMessages);
        return false;
    }
    // No document is made current, since there is no drawing database to take one from. The kit
    // database remains the caller's.
    return ExportOdDatabase(database, parameters, map, true);
}

int KvWriteOpt::PrintPdf(IKvDwg::stuPrintPdf* request)
{
    // A null request is treated as an empty path and ends with 6, so the code below can use the
    // request without testing it again.
    const std::string path = request != nullptr ? request->outputPath : std::string();
    if (path.empty()) {
        m_error = "File Path Empty";
        Kv::writeLog("File Path Empty", Kv::kLogError, KvLoss::kFailureMessages);
        return 6;
    }
    KvDocArx* document = MyServicesSetDoc::DocumentOf(request->database);
    MyServicesSetDoc currentDocument(document);

    // The window reaches the PDF only through this record, which the conversion applies; the
    // export parameters carry just the path and the paper.
    IKvDwg::stuClipData clip;
    clip.type = 1;
    clip.firstCorner = request->firstCorner;
    clip.secondCorner = request->secondCorner;
    clip.rotation = request->rotation;
    OdSmartPtr<OdDbDatabase> odDatabase;
    if (!GetOdDbDatabase(request->database, odDatabase, document, false, false, TbDb::TbDbDwgVersion(23), &clip)) {
        Kv::writeLog("get database error", Kv::kLogError, KvLoss::kFailureMessages);
        return -1;
    }
    ExportPdf::PdfParam parameters;
    parameters.outputPath = path;
    parameters.paperHeight = request->paperHeight;
    parameters.paperWidth = request->paperWidth;
    parameters.allLayouts = 0;
    if (ExportOdDatabase(odDatabase.get(), parameters, request->parameters, false))
        return 0;
    // ExportOdDatabase was told not to log, so its message is written here, without the "DoPdf2"
    // lines.
    Kv::writeLog(m_error.c_str(), Kv::kLogError, KvLoss::kFailureMessages);
    return -1;
}

int KvWriteOpt::CutDwg(TbDbDatabase* database, IKvDwg::stuClipData* clip)
{
    if (clip == nullptr || clip->outputPath.empty()) {
        m_error = "File Path Empty";
        Kv::writeLog("cut: file path empty", Kv::kLogError, KvLoss::kFailureMessages);
        return 6;
    }
    KvDocArx* document = MyServicesSetDoc::DocumentOf(database);
    MyServicesSetDoc currentDocument(document);
    OdSmartPtr<OdDbDatabase> odDatabase;
    if (!GetOdDbDatabase(database, odDatabase, document, false, false, TbDb::TbDbDwgVersion(23), clip)) {
        Kv::writeLog("cut: get database error", Kv::kLogError, KvLoss::kFailureMessages);
        return 2;
    }
    // A cut is always written in version 2000 ("AC1015"), whatever the configured save version.
    const KvStringA target(clip->outputPath.c_str());
    // No path is refused for its type: "part.dxf" is written as DXF, while "part.dwg" and "part"
    // are both written as DWG.
    const TbDb::SaveType saveType = KvT::GetFileType(target, nullptr) == KvT::kFileDxf ? TbDb::kDxf : TbDb::kDwg;
    // Write puts its own message into m_error, so only the number is chosen here.
    return KvOpenSave::Write(target, nullptr, odDatabase, m_error, nullptr, TbDb::TbDbDwgVersion(OdDb::kDHL_1015),
               saveType, false, true)
        ? 0
        : 1;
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
    // The result is dropped, but a failed conversion still leaves its message in m_error and in
    // the log.
    GetOdDbDatabase(database, odDatabase, document, false, false, TbDb::TbDbDwgVersion(23), nullptr);
    return false;
}

bool KvWriteOpt::DoSave(OdSmartPtr<OdDbDatabase>& odDatabase, const char* path, const char* password,
    TbDb::TbDbDwgVersion version, bool audit)
{
    // A null path is passed on as an empty one, and its outcome is whatever Write answers.
    const KvStringA target(path != nullptr ? path : "");
    const TbDb::SaveType saveType = KvT::GetFileType(target, nullptr) == KvT::kFileDxf ? TbDb::kDxf : TbDb::kDwg;
    return KvOpenSave::Write(target, nullptr, odDatabase, m_error, password, version, saveType, false, audit);
}

OdString KvWriteOpt::ProcAnonymityName(KvStringA name)
{
    // Only the first character is tested, and everything after it is lost: "*D12" becomes "*U",
    // and so would "*Model_Space". Pass only names that may be replaced by a fresh one.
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
        // A "/" after the last dot means that the dot belongs to a folder: "v1.0/txt" gives
        // "0/txt" here and ends as "v1.0/txt.shx". "txt.shx" is returned unchanged, and "txt." has
        // an empty extension and becomes "txt..shx".
        const std::string extension = text.substr(dot + 1);
        if (!extension.empty() && extension.find('/') == std::string::npos)
            return text;
    }
    KvStringA withExtension;
    withExtension.Format("%s%s", name, ".shx");
    return withExtension;
}

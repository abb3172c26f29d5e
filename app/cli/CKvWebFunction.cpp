#include "app/cli/CKvWebFunction.h"

#include "app/cli/CRecursiveConvertExternalReference.h"
#include "app/cli/ImpConver.h"
#include "app/cli/ImpConverParam.h"
#include "app/cli/KvConversionRoute.h"
#include "app/cli/KvWriteTarget.h"
#include "app/cli/mainimp.h"
#include "app/engine/Korvel.h"
#include "app/engine/KvOcxObject.h"
#include "conversion/KvConversionReport.h"
#include "database/core/CKvDwgOpt.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/sutWriteFileParam.h"
#include "foundation/KvFileMd5Manager.h"
#include "foundation/KvInIData.h"
#include "foundation/KvKernel.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvSingleton.h"
#include "foundation/KvT.h"

#include <memory>

namespace {

// Progress lines for the test log, written only while the kernel's test-log status is on.
void trace(const char* text)
{
    if (Kv::isTestLogStatus())
        Kv::writeLog(text, Kv::kLogAlways);
}

void logFailure(const char* text, const std::string& path)
{
    Kv::writeLog(text, Kv::kLogError, KvLoss::kFailureMessages);
    Kv::writeLog(path.c_str(), Kv::kLogError, KvLoss::kFailureMessages);
}

int configuredReadContent()
{
    return static_cast<int>(KvSingleton<KvInIData>::getInstance()->getDwgReadContent());
}

} // namespace

CKvWebFunction::CKvWebFunction(const char* sourceText)
    : m_sourceText(sourceText != nullptr ? sourceText : "")
{
}

void CKvWebFunction::Do()
{
    m_code = 0;
    trace("kvwebfunction 1.0");
    std::string title;
    KvOcxObject* object = Korvel::CreateKorvel(1700, 1200, title, nullptr, true, 0, 0, nullptr);
    ImpConverParam* param = ImpConverParam::getInstance();
    std::string source;
    std::string output;
    GetTheOutputFilePathParameters(m_sourceText, Kv::GetDllPath(), param->outPath(), param->outName(), source, output);

    // The caller may have hashed the upload under its own name: the converted path shares it.
    KvFileMd5Manager* md5Cache = KvSingleton<KvFileMd5Manager>::getInstance();
    const std::string cached = md5Cache->haveFileMd5(m_sourceText);
    if (!cached.empty())
        md5Cache->addFileMd5(source, cached);

    m_resolvedSource = source;
    m_resolvedOutput = output;
    m_object = object;
    if (param->procTzFile()) {
        ProcTzFile(source);
    } else {
        m_sourceType = KvT::GetFileType(source, nullptr);
        m_targetType = KvT::GetFileType(output, nullptr);
        const KvConversionRoute route = ChooseConversion(param->cmd(), m_sourceType, m_targetType);
        std::string fault = KvWriteTarget::Fault(param->outName(), source, output);
        // A window cut into a web drawing writes a drawing beside the target first.
        if (fault.empty() && route == KvConversionRoute::kCutWindow && m_targetType == KvT::kFileWeb)
            fault = KvWriteTarget::TargetFault(source, output + ".cut.dwg");
        if (!fault.empty()) {
            KvWriteTarget::LogRefusal(fault, param->outName(), output);
            m_code = ImpConver::WriteFailureCode(route, m_targetType);
            m_message = "write refused";
        } else if (!BatchCommand()) {
            ImpConver conver;
            switch (route) {
            case KvConversionRoute::kPrintWindow:
                conver.PrintToPdf(source, output, object);
                m_code = conver.code();
                break;
            case KvConversionRoute::kCutWindow:
                conver.CupDwg(source, output, object);
                m_code = conver.code();
                break;
            case KvConversionRoute::kDrawingToSvg:
                conver.DwgToSvg(source, output);
                m_code = conver.code();
                m_message = conver.message();
                break;
            case KvConversionRoute::kDrawingToPdf:
                conver.DwgToPdf(source, output);
                m_code = conver.code();
                m_message = conver.message();
                break;
            case KvConversionRoute::kDrawingToDrawing:
                conver.DwgDxfInterconvert(source, output);
                m_code = conver.code();
                m_message = conver.message();
                break;
            case KvConversionRoute::kPlain:
                plainConversion();
                break;
            }
        }
    }
    // The engine object stays: it goes with the engine.
    trace("tabrekweb 2.8");
}

void CKvWebFunction::plainConversion()
{
    trace("tabrekweb 2.4");
    {
        // The read's report, which the engine's joins: its failure lines count in its end line.
        KvConversionReport report("read", m_resolvedSource);
        if (!Korvel::ReadFile(
                m_resolvedSource.c_str(), m_object, configuredReadContent(), false, nullptr, true, true)) {
            m_message = "read file error";
            m_code = 1;
            logFailure("read file error", m_resolvedSource);
            return;
        }
    }
    TbDbDatabase* db = m_object != nullptr ? m_object->getDatabase() : nullptr;
    m_hasTzEntity = db != nullptr && db->isHaveTzEntity();
    trace("tabrekweb 2.5");
    trace("tabrekweb 2.6");

    ImpConverParam* param = ImpConverParam::getInstance();
    if (m_targetType == KvT::kFilePdf) {
        double width = 2048.0;
        double height = 2048.0;
        param->getPaperSize(width, height);
        KvConversionReport report("pdf", m_resolvedOutput);
        // The paper goes height first: the page comes out "width" wide and "height" high.
        if (Korvel::ExprotPdf(m_object, m_resolvedOutput.c_str(), height, width, nullptr, 0) == 0) {
            KvConversionReport::OperationFailed("");
            m_message = "write pdf file error";
            m_code = 111;
            logFailure("write pdf file error", m_resolvedOutput);
        } else {
            m_code = 0;
        }
    } else {
        sutWriteFileParam write;
        write.compression = param->compression();
        // The MD5 of the resolved source: the cache entry of the source text was handed on to it, and
        // without one the unresolved text could name another file or none.
        write.md5 = KvSingleton<KvFileMd5Manager>::getInstance()->getFileMd5(m_resolvedSource.c_str());
        const bool writePreloading
            = m_targetType == KvT::kFileWeb && KvSingleton<KvInIData>::getInstance()->create_preloading_data;
        std::unique_ptr<CRecursiveConvertExternalReference> references;
        if (param->convertExternalReference()) {
            references = std::make_unique<CRecursiveConvertExternalReference>();
            references->Do(db, m_resolvedSource, write.md5);
            write.externalReferences = &references->convertedNames();
        }
        KvConversionReport report("write", m_resolvedOutput);
        if (!WriteFile(m_resolvedOutput.c_str(), m_object, writePreloading, &write)) {
            m_message = "write file error";
            m_code = 2;
            logFailure("write file error", m_resolvedOutput);
        } else {
            m_code = 0;
        }
    }
    trace("tabrekweb 2.7");
}

bool CKvWebFunction::BatchCommand()
{
    if (ImpConverParam::getInstance()->cmd() != "cut_dwg" || m_targetType != KvT::kFileWeb)
        return false;
    const std::string cut = m_resolvedOutput + ".cut.dwg";
    ImpConver conver;
    conver.CupDwg(m_resolvedSource, cut, m_object);
    m_code = conver.code();
    if (m_code != 0)
        return true;
    if (!Korvel::ReadFile(cut.c_str(), m_object, configuredReadContent(), false, nullptr, true, true)) {
        m_code = 1;
        Kv::writeLog("read cut dwg file error", Kv::kLogError, KvLoss::kFailureMessages);
    } else if (!Korvel::WriteFile(m_resolvedOutput.c_str(), m_object, nullptr, false, false)) {
        m_message = "write cut kvweb file error";
        m_code = 2;
    } else {
        m_code = 0;
    }
    return true;
}

void CKvWebFunction::GetTheOutputFilePathParameters(std::string sourcePath, std::string exeFolder,
    std::string outPath, std::string outName, std::string& resolvedSource, std::string& resolvedOutput)
{
    ::GetTheOutputFilePathParameters(std::move(sourcePath), std::move(exeFolder), std::move(outPath),
        std::move(outName), resolvedSource, resolvedOutput, KvSingleton<KvInIData>::getInstance()->zuzarufile_ext_name);
}

bool CKvWebFunction::ProcTzFile(std::string path)
{
    bool flag = false;
    const bool ok = CKvDwgOpt().ProcTzFile(path.c_str(), flag);
    m_code = ok ? 0 : 60;
    return ok;
}

bool CKvWebFunction::WriteFile(const char* path, KvOcxObject* object, bool writePreloading, sutWriteFileParam* write)
{
    return Korvel::WriteFile(path, object, write, writePreloading, false);
}

#include "app/oda/ExportSVG.h"

#include "conversion/KvConversionReport.h"
#include "database/core/stuExportSVG.h"
#include "kit/db/ExDbCommandContext.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/gi/OdGsModule.h"
#include "kit/runtime/OdEdEmptyInput.h"
#include "kit/runtime/OdRxDynamicLinker.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

ExportSVG::ExportSVG(OdDbDatabase* database)
    : m_database(database)
{
}

OdString ExportSVG::getString(const OdString& prompt, int options, OdEdStringTracker* tracker)
{
    if (m_answers.isNull() || m_answers->isEof())
        return OdString();
    const OdString answer = m_answers->getString(prompt, options, tracker);
    putString(prompt + L" " + answer);
    return answer;
}

void ExportSVG::putString(const OdString& /*text*/)
{
}

OdGePoint3d ExportSVG::getPoint(const OdString& prompt, int options, OdEdPointTracker* tracker)
{
    return OdEdBaseIO::getPoint(prompt, options, tracker);
}

OdUInt32 ExportSVG::getKeyState()
{
    return 0;
}

void ExportSVG::putError(const OdString& text)
{
    putString(text);
}

bool ExportSVG::interactive()
{
    return false;
}

OdString ExportSVG::commandPrompt() const
{
    return OdString(L"Command:");
}

OdEdCommandContextPtr ExportSVG::cmdCtx()
{
    return ExDbCommandContext::createObject(this, m_database);
}

bool ExportSVG::ExecuteCommand(const OdString& text, bool)
{
    try {
        const OdEdCommandContextPtr context = cmdCtx();
        OdEdCommandStack* commands = odedRegCmds();
        const std::wstring script(text.c_str());
        if (script.find_first_of(L" \t\r\n") == std::wstring::npos) {
            OdString name = text;
            commands->executeCommand(name.makeUpper(), context.get());
            return true;
        }
        m_answers = ExStringIO::create(text);
        try {
            while (!m_answers->isEof()) {
                OdString name = context->userIO()->getString(commandPrompt());
                commands->executeCommand(name.makeUpper(), context.get());
            }
        } catch (const OdEdEmptyInput&) {
        }
        return true;
    } catch (...) {
        m_error = "the command failed: " + KvConversionReport::CaughtReason();
        return false;
    }
}

bool ExportSVG::DoExport(const Kv::stuExportSVG* request)
{
    if (request == nullptr || m_database == nullptr) {
        m_error = "nothing to export";
        return false;
    }
    // A module of another kind than a graphics-system module counts as missing.
    const OdRxModulePtr module = odrxDynamicLinker()->loadModule(OdString(L"TD_SvgExport"), true);
    if (OdGsModule::cast(module.get()).isNull()) {
        m_error = "the SVG export module is missing";
        return false;
    }
    const OdString path(request->outPath.c_str(), CP_UTF_8);
    // The command's answers, each one entry: the path stays one answer whatever it holds. Then the
    // line weight scale, the precision, the default image base and URL, the image extension, the
    // substitute font, the scale (0 fits the drawing), the height and width in pixels, hidden line
    // removal, blended gradients and the colour policy.
    const std::vector<OdString> answers
        = { path, L"1", L"6", L"", L"", L".png", L"sans-serif", L"0", L"768", L"1024", L"Yes", L"Yes", L"Default" };
    m_answers = ExStringIO::create(answers);
    const bool ran = ExecuteCommand(OdString(L"svgout"), false);
    m_answers.release();
    if (!ran)
        return false;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(request->outPath.c_str()), error);
    if (error || size == 0) {
        m_error = "no SVG file was written";
        return false;
    }
    return true;
}

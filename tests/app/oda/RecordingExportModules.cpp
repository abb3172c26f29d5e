/*
 * Replaces the kit's PDF and SVG export modules with ones that tests can read and steer. Both
 * factories are registered during static initialisation; a PDF exporter made through them copies
 * each request into one shared record, then exports or answers a set code. The record and the two
 * switches keep their values from test to test until they are changed.
 */
#include "RecordingExportModules.h"

#include "kit/render/PdfExporter.h"
#include "kit/render/SvgExportModule.h"
#include "kit/runtime/OdCharMapper.h"
#include "kit/runtime/OdRxDynamicLinker.h"

namespace bridgetest {

namespace {

RecordedPdfExport g_recorded;
OdUInt32 g_answer = 0;
bool g_svgMissing = false;

std::string utf8(const OdString& text)
{
    std::string narrow;
    OdCharMapper::wideToMultiByte(CP_UTF_8, text.c_str(), text.getLength(), narrow);
    return narrow;
}

class RecordingPdfExporter : public PdfExporter {
public:
    OdUInt32 exportPdf(TD_PDF_2D_EXPORT::PDFExportParams& params) override
    {
        RecordedPdfExport& out = g_recorded;
        // Adds up over the whole run, while the other fields describe the last request only.
        ++out.calls;
        out.flags = params.exportFlags();
        out.colorPolicy = params.colorPolicy();
        out.texts = { utf8(params.title()), utf8(params.author()), utf8(params.subject()), utf8(params.keywords()),
            utf8(params.creator()), utf8(params.producer()) };
        out.version = params.version();
        out.layouts.clear();
        for (unsigned i = 0; i < params.layouts().size(); ++i)
            out.layouts.push_back(utf8(params.layouts()[i]));
        out.pages.clear();
        for (unsigned i = 0; i < params.pageParams().size(); ++i)
            out.pages.emplace_back(params.pageParams()[i].getPaperWidth(), params.pageParams()[i].getPaperHeight());
        // A set code skips the export, but the request is already recorded by then.
        return g_answer != 0 ? g_answer : PdfExporter::exportPdf(params);
    }
};

class RecordingPdfModule : public OdPdfExportModule {
public:
    PdfExporterPtr create() override { return OdRxObjectImpl<RecordingPdfExporter, PdfExporter>::createObject(); }
};

OdRxModulePtr svgModule(const OdString& /*name*/)
{
    // A null module stands for one that cannot be loaded.
    if (g_svgMissing)
        return OdRxModulePtr();
    return OdRxObjectImpl<SvgExportModule>::createObject();
}

// The null pair closes the list, which is passed on without a length.
const OdStaticModuleDesc kModules[] = {
    { L"TD_PdfExport", &odrxStaticModuleFactory<RecordingPdfModule> },
    { L"TD_SvgExport", &svgModule },
    { nullptr, nullptr },
};

// The comma expression runs the registration and yields true, so initialising this constant is
// what registers the modules.
const bool g_registered = (odrxInitStaticModuleMap(kModules), true);

} // namespace

RecordedPdfExport& recordedPdf()
{
    return g_recorded;
}

void setPdfAnswer(OdUInt32 code)
{
    g_answer = code;
}

void setSvgModuleMissing(bool missing)
{
    g_svgMissing = missing;
    // A loaded module stays loaded: take it out so that the next load asks the factory again.
    odrxDynamicLinker()->unloadModule(OdString(L"TD_SvgExport"));
}

} // namespace bridgetest

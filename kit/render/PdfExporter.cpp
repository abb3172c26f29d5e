#include "kit/render/PdfExporter.h"

#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbLayout.h"
#include "kit/render/OdRenderLayout.h"
#include "kit/render/OdRenderOutput.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdRxObjectImpl.h"
#include "kit/runtime/OdStreamBuf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <vector>

KV_RX_CONS_DEFINE_MEMBERS(PdfExporter, OdRxObject)
KV_RX_CONS_DEFINE_MEMBERS(OdPdfExportModule, OdRxModule)

using TD_PDF_2D_EXPORT::PDFExportParams;

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
// The largest paper side taken, in millimetres.
constexpr double kMaxPaperMm = 1.0e6;

struct PageJob {
    OdDbObjectId space;
    OdRenderPage page;
};

bool validPaper(const OdGsPageParams& paper)
{
    const double w = paper.getPaperWidth();
    const double h = paper.getPaperHeight();
    const double margins[4]
        = { paper.getLeftMargin(), paper.getRightMargin(), paper.getTopMargin(), paper.getBottomMargin() };
    if (!(w > 0.0) || !(h > 0.0) || w > kMaxPaperMm || h > kMaxPaperMm)
        return false;
    for (double m : margins)
        if (!(m >= 0.0) || !std::isfinite(m))
            return false;
    return margins[0] + margins[1] < w && margins[2] + margins[3] < h;
}

// The block of the layout of that name ("Model" is model space); null when there is none.
OdDbObjectId spaceOfLayout(OdDbDatabase* db, const OdString& name)
{
    if (name.iCompare(L"Model") == 0)
        return db->getModelSpaceId();
    const OdDbLayoutPtr layout = OdDbLayout::cast(db->findLayoutNamed(name).openObject().get());
    return layout.isNull() ? OdDbObjectId() : layout->getBlockTableRecordId();
}

std::string utf8(const OdString& text)
{
    return OdAnsiString(text, CP_UTF_8).c_str();
}

} // namespace

OdUInt32 PdfExporter::exportPdf(PDFExportParams& params)
{
    m_writeError = OdString();
    OdDbDatabase* db = params.database();
    if (db == nullptr)
        return kNoDatabase;
    OdStreamBuf* output = params.output();
    if (output == nullptr)
        return kNoOutput;
    if (params.version() < 10 || params.version() > 17)
        return kBadVersion;
    if (params.colorPolicy() < PDFExportParams::kNoPolicy || params.colorPolicy() > PDFExportParams::kGrayscale)
        return kBadColorPolicy;

    // One page per layout asked for, or the active layout.
    std::vector<OdDbObjectId> spaces;
    for (unsigned i = 0; i < params.layouts().size(); ++i) {
        const OdDbObjectId space = spaceOfLayout(db, params.layouts()[i]);
        if (space.isNull())
            return kLayoutNotFound;
        spaces.push_back(space);
    }
    if (spaces.empty())
        spaces.push_back(OdRenderLayout::activeSpace(db));
    std::vector<PageJob> jobs;
    for (std::size_t i = 0; i < spaces.size(); ++i) {
        const auto& pages = params.pageParams();
        const OdGsPageParams paper = pages.isEmpty()
            ? OdGsPageParams()
            : pages[static_cast<unsigned>(std::min<std::size_t>(i, pages.size() - 1))];
        if (!validPaper(paper))
            return kBadPage;
        PageJob job;
        job.space = spaces[i];
        job.page.width = paper.getPaperWidth() * kPointsPerMm;
        job.page.height = paper.getPaperHeight() * kPointsPerMm;
        job.page.left = paper.getLeftMargin() * kPointsPerMm;
        job.page.right = paper.getRightMargin() * kPointsPerMm;
        job.page.top = paper.getTopMargin() * kPointsPerMm;
        job.page.bottom = paper.getBottomMargin() * kPointsPerMm;
        jobs.push_back(job);
    }

    OdRenderSettings settings;
    settings.unitsPerMm = kPointsPerMm;
    settings.colorPolicy = params.colorPolicy();
    settings.trueTypeAsGeometry = (params.exportFlags() & PDFExportParams::kTrueTypeAsGeometry) != 0;
    settings.compact = true;
    OdRenderFit fit;
    fit.zoomToExtents = (params.exportFlags() & PDFExportParams::kZoomToExtents) != 0;

    OdRenderStreamSink sink;
    sink.stream = output;
    bool drawn = true;
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    {
        OdRenderSurfacePtr surface(cairo_pdf_surface_create_for_stream(
            &OdRenderStreamSink::write, &sink, jobs.front().page.width, jobs.front().page.height));
        // Cairo writes PDF 1.4 or 1.5; readers of later versions read 1.5.
        cairo_pdf_surface_restrict_to_version(
            surface.get(), params.version() >= 15 ? CAIRO_PDF_VERSION_1_5 : CAIRO_PDF_VERSION_1_4);
        const std::pair<cairo_pdf_metadata_t, const OdString*> information[] = {
            { CAIRO_PDF_METADATA_TITLE, &params.title() },
            { CAIRO_PDF_METADATA_AUTHOR, &params.author() },
            { CAIRO_PDF_METADATA_SUBJECT, &params.subject() },
            { CAIRO_PDF_METADATA_KEYWORDS, &params.keywords() },
            { CAIRO_PDF_METADATA_CREATOR, &params.creator() },
        };
        for (const auto& [key, text] : information)
            if (!text->isEmpty())
                cairo_pdf_surface_set_metadata(surface.get(), key, utf8(*text).c_str());
        OdRenderCairoPtr cairo(cairo_create(surface.get()));
        try {
            OdRenderResources resources(db, db->appServices());
            OdRenderLayout layout(resources, settings);
            for (const PageJob& job : jobs) {
                cairo_pdf_surface_set_size(surface.get(), job.page.width, job.page.height);
                layout.draw(cairo.get(), job.space, job.page, fit);
                cairo_show_page(cairo.get());
            }
        } catch (const OdError&) {
            drawn = false;
        } catch (const std::exception&) {
            drawn = false;
        }
        cairo.reset();
        cairo_surface_finish(surface.get());
        status = cairo_surface_status(surface.get());
    }
    if (sink.failed) {
        m_writeError = sink.error;
        return kWriteFailed;
    }
    if (!drawn || status != CAIRO_STATUS_SUCCESS)
        return kDrawingFailed;
    try {
        output->flush();
    } catch (const OdError& error) {
        m_writeError = error.description();
        return kWriteFailed;
    }
    return kOk;
}

OdString PdfExporter::exportPdfErrorCode(OdUInt32 errorCode)
{
    switch (errorCode) {
    case kOk:
        return L"No error";
    case kNoDatabase:
        return L"No drawing to export";
    case kNoOutput:
        return L"No output stream";
    case kBadVersion:
        return L"PDF version not supported";
    case kBadColorPolicy:
        return L"Colour policy not supported";
    case kLayoutNotFound:
        return L"Layout not found";
    case kBadPage:
        return L"Paper size or margins out of range";
    case kWriteFailed:
        // With the system's reason when the output told one (a full disk, a file-size limit).
        return m_writeError.isEmpty() ? OdString(L"The PDF file could not be written")
                                      : OdString(L"The PDF file could not be written: ") + m_writeError;
    case kDrawingFailed:
        return L"The drawing could not be drawn";
    default:
        return L"Unknown PDF export error";
    }
}

PdfExporterPtr OdPdfExportModule::create()
{
    return PdfExporter::createObject();
}

// Speed of PDF export to memory: a shared drawing's model space drawn onto one large page, and a
// paper layout with viewports.
#include "bench/kit/KitBenchStreams.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/render/PdfExporter.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdStaticRxObject.h"
#include "kit/runtime/RxSystemServicesImpl.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

struct PdfCase {
    const char* drawing; // relative to the shared drawings
    const wchar_t* layout; // null: the drawing's active layout
    double widthMm;
    double heightMm;
    const char* label;
};

void exportPdf(benchmark::State& state, const PdfCase& job)
{
    const std::string path = std::string(KV_CORPUS_DIR) + "/" + job.drawing;
    if (std::string(KV_CORPUS_DIR).empty() || !std::filesystem::exists(path)) {
        state.SkipWithError("no shared drawings");
        return;
    }
    static OdStaticRxObject<RxSystemServicesImpl> system;
    static OdStaticRxObject<ExHostAppServices> host;
    static const bool started = (odInitialize(&system), true);
    (void)started;
    OdDbDatabasePtr db = host.readFile(OdString(path.c_str(), CP_UTF_8));
    PdfExporterPtr exporter = OdPdfExportModule::createObject()->create();
    std::size_t written = 0;
    for (auto _ : state) {
        OdStaticRxObject<KitBenchMemoryOut> stream;
        TD_PDF_2D_EXPORT::PDFExportParams params;
        params.setDatabase(db.get());
        params.setOutput(&stream);
        params.setExportFlags(0x806);
        if (job.layout != nullptr)
            params.layouts().append(job.layout);
        params.pageParams().append(OdGsPageParams(job.widthMm, job.heightMm));
        if (exporter->exportPdf(params) != 0) {
            state.SkipWithError("the export failed");
            return;
        }
        written = stream.bytes.size();
    }
    state.counters["pdf_bytes"] = static_cast<double>(written);
    state.SetLabel(job.label);
}

void BM_ExportPdf(benchmark::State& state)
{
    exportPdf(state,
        { "acadsharp/sample_AC1009_ascii.dxf", L"Model", 2048, 2048, "sample_AC1009_ascii.dxf, 2048 x 2048 mm" });
}
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond);

// A paper layout whose viewports show parts of model space: most of what model space draws lies
// outside them.
void BM_ExportPdfLayoutViewports(benchmark::State& state)
{
    exportPdf(state, { "realworld/sample_AC1018.dwg", nullptr, 420, 297, "sample_AC1018.dwg, active layout, A3" });
}
BENCHMARK(BM_ExportPdfLayoutViewports)->Unit(benchmark::kMillisecond);

} // namespace

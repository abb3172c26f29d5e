// Speed of PDF export: a shared drawing's model space drawn onto one large page, written to memory.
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

void BM_ExportPdf(benchmark::State& state)
{
    const std::string path = std::string(KV_CORPUS_DIR) + "/acadsharp/sample_AC1009_ascii.dxf";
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
        params.layouts().append(L"Model");
        params.pageParams().append(OdGsPageParams(2048, 2048));
        if (exporter->exportPdf(params) != 0) {
            state.SkipWithError("the export failed");
            return;
        }
        written = stream.bytes.size();
    }
    state.counters["pdf_bytes"] = static_cast<double>(written);
    state.SetLabel("sample_AC1009_ascii.dxf, 2048 x 2048 mm");
}
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond);

} // namespace

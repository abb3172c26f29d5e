#include "foundation/KvIconv.h"
#include "foundation/KvIconvCharMap.h"

#include <benchmark/benchmark.h>

// First use of a double-byte code page (DWG 39, GBK) in each direction, as a conversion pays it once: the
// data file's directory, the table body, then the Unicode-to-code direction.
static void BM_KvIconvFirstUseOfCodePage(benchmark::State& state)
{
    const std::string path = KvIconv::dataFilePath();
    for (auto _ : state) {
        KvIconv conv;
        if (!conv.init(path)) {
            state.SkipWithError("no kviconv.data beside the benchmark");
            return;
        }
        wchar_t out = 0;
        conv.codepageToUnicode(0xD6D0, 39, out, nullptr);
        conv.unicodeToCodepage(0x4E2D, 39, out, false, nullptr);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_KvIconvFirstUseOfCodePage);

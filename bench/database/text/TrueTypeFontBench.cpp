#include "database/text/KvTrueTypeFont.h"

#include <benchmark/benchmark.h>

#include <iconv.h>

#include <filesystem>
#include <vector>

namespace {

// The Unicode characters of the GB2312 hanzi (B0A1-F7FE).
std::vector<wchar_t> gb2312Hanzi()
{
    std::vector<wchar_t> codes;
    iconv_t cd = iconv_open("UTF-32LE", "GB2312");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return codes;
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            char in[2] = { char(lead), char(trail) };
            unsigned char out[4] = {};
            char* inPtr = in;
            char* outPtr = reinterpret_cast<char*>(out);
            size_t inLeft = 2, outLeft = 4;
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) && outLeft == 0)
                codes.push_back(wchar_t(out[0] | out[1] << 8 | out[2] << 16));
        }
    }
    iconv_close(cd);
    return codes;
}

// Every GB2312 hanzi of the generated default face asked of a new font once through ask; the time per
// glyph is the time per item.
template <typename Ask>
void everyHanzi(benchmark::State& state, Ask ask)
{
    const std::filesystem::path path =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "fonts" / "syadobe.otf";
    const std::vector<wchar_t> codes = gb2312Hanzi();
    for (auto _ : state) {
        KvTTF::KvTrueTypeFont font;
        if (font.initialize(KvStringA(path.string().c_str()), KvTTF::KvTrueTypeContent {}) != 0) {
            state.SkipWithError("the generated default font is missing");
            return;
        }
        for (const wchar_t c : codes) {
            Kv::stuTrueTypeOutline outline;
            benchmark::DoNotOptimize(ask(font, c, outline));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(codes.size()));
}

// Each glyph built (outline and fill triangles).
void BuildEveryHanzi(benchmark::State& state)
{
    everyHanzi(state, [](KvTTF::KvTrueTypeFont& font, wchar_t c, Kv::stuTrueTypeOutline& outline) {
        return font.getFillTriangle(c, outline);
    });
}
BENCHMARK(BuildEveryHanzi)->Unit(benchmark::kMillisecond)->Iterations(1);

// Each glyph only measured (box and advance, as text layout asks for them): the outlines stay unbuilt.
void MeasureEveryHanzi(benchmark::State& state)
{
    everyHanzi(state, [](KvTTF::KvTrueTypeFont& font, wchar_t c, Kv::stuTrueTypeOutline& outline) {
        return font.getMetrics(c, outline);
    });
}
BENCHMARK(MeasureEveryHanzi)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

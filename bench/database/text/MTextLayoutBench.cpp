#include "database/text/CMtextParse.h"
#include "database/text/KvShxFilesManage.h"
#include "database/text/KvTrueTypeFontManager.h"
#include "database/text/TbDbMText.h"
#include "database/text/TbDbMTextImp.h"
#include "foundation/KernelData.h"
#include "foundation/KvIconv.h"
#include "foundation/KvKernel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// One paragraph of 1,000 words: plain words in the default SHX font, words in a TrueType face, heights,
// colours, underlines, stacks and tabs.
std::string mixedParagraph()
{
    static const char* const kPieces[] = { "plain ", "{\\fArial|b1;bold} ", "{\\H1.5x;tall} ", "{\\C1;red} ",
        "\\Lunder\\l ", "\\S1/2; ", "word\t", "{\\Ftxt.shx,hztxt;txt} ", "more ", "{\\Q15;slant} " };
    std::string contents;
    for (int i = 0; i < 1000; ++i)
        contents += kPieces[i % 10];
    return contents;
}

// The shipped fonts beside the program, in the kernel data.
struct ShippedFonts {
    ShippedFonts()
    {
        KvIconv::setDataFilePath(std::string(Kv::GetDllPath()) + "kviconv.data");
        KvIconv::Instance()->init(KvIconv::dataFilePath());
        registry.Init();
        manager.init();
        KernelData::Instance()->m_pShxFilesManage = &registry;
        KernelData::Instance()->m_pTrueTypeFontManager = &manager;
    }
    ~ShippedFonts()
    {
        KernelData::Instance()->m_pShxFilesManage = nullptr;
        KernelData::Instance()->m_pTrueTypeFontManager = nullptr;
    }
    KvShxFilesManage registry;
    KvTTF::KvTrueTypeFontManager manager;
};

} // namespace

// Laying out a 1,000-word paragraph of mixed formats, wrapped at a width of 100 text heights.
static void BM_MTextLayoutMixedParagraph(benchmark::State& state)
{
    ShippedFonts fonts;
    TbDbMText text;
    text.setContents(mixedParagraph().c_str());
    text.setTextHeight(2.5);
    text.setWidth(250);
    size_t records = 0;
    for (auto _ : state) {
        text.mtextImp()->clearFragments();
        benchmark::DoNotOptimize(KvNewText::CMtextParse::Do(&text, 39));
        records = text.mtextImp()->fragments().size();
    }
    state.counters["records"] = double(records);
}
BENCHMARK(BM_MTextLayoutMixedParagraph)->Unit(benchmark::kMillisecond);

#pragma once

#include "MTextParseTestSupport.h"
#include "tools/fixtures/ShxFixtures.h"
#include "ShxTestSupport.h"

#include "database/text/CMtextParse.h"
#include "database/text/KvShxFilesManage.h"
#include "database/text/MTextFragmentOutput.h"
#include "database/text/TbDbMTextImp.h"
#include "foundation/KernelData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A shape font whose every letter, digit and sign is a square of ink one cell high and wide that
// advances one cell: a run of n characters at height h is n h wide and its glyph top is h. The space
// advances one cell without ink.
inline ShxFixtures::Bytes squareFont()
{
    std::vector<KvShxWriter::Entry> shapes;
    for (int code = 0x21; code < 0x7F; ++code)
        shapes.push_back(ShxFixtures::Shape(uint16_t(code), { 0x01, 0xA4, 0xA0, 0x02, 0xAC, 0x00 }));
    shapes.push_back(ShxFixtures::Shape(' ', { 0x02, 0xA0, 0x00 }));
    return ShxFixtures::ShapeFontWith(shapes);
}

// An output that keeps what it is handed besides storing the records.
class RecordingOutput : public KvNewText::MTextFragmentOutput {
public:
    using KvNewText::MTextFragmentOutput::MTextFragmentOutput;
    struct Run {
        std::wstring text;
        double advance;
    };
    int outputMtextFragment(double (&position)[3], KvNewText::CTextFragmentStyle& style, const wchar_t* text, double (&lower)[3],
        double (&upper)[3]) override
    {
        runs.push_back({ text, lower[style.vertical == 1 ? 1 : 0] });
        return KvNewText::MTextFragmentOutput::outputMtextFragment(position, style, text, lower, upper);
    }
    void outputMtextLine(TbDbMText*, double* start, double* end) override
    {
        bars.push_back({ start[0], start[1], end[0], end[1] });
    }
    std::vector<Run> runs;
    std::vector<std::vector<double>> bars;
};

// Multiline texts in the square font "fix.shx", laid out through the registry of the kernel data.
class MTextLayoutTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        testing::internal::CaptureStderr(); // the registry reports the missing default fonts
        registry.Init();
        testing::internal::GetCapturedStderr();
        OpenedShxFont font = openShxFont(squareFont(), "fix.shx");
        ASSERT_TRUE(font.opened);
        registry.AddShxFile("fix.shx", font.font.release(), false);
        KernelData::Instance()->m_pShxFilesManage = &registry;
        style = mtexttest::addTextStyle(*db, "Fix", "fix.shx");
    }
    void TearDown() override
    {
        KernelData::Instance()->m_pShxFilesManage = nullptr;
        EntityTest::TearDown();
    }
    // A text at the origin with the contents, height 1, width 0, attachment top left.
    void make(TbDbMText& text, const char* contents, double height = 1.0)
    {
        text.setTextStyle(style);
        text.setTextHeight(height);
        text.setContents(contents);
    }
    // Lays the text out; the records it holds afterwards.
    const std::vector<TbDbMTextFragment>& layout(TbDbMText& text)
    {
        output = std::make_unique<RecordingOutput>(&text);
        EXPECT_EQ(KvNewText::CMtextParse::DoImp(*output, &text, 39), 0);
        return text.mtextImp()->fragments();
    }
    static std::vector<std::string> texts(const std::vector<TbDbMTextFragment>& records)
    {
        std::vector<std::string> out;
        for (const TbDbMTextFragment& r : records)
            out.push_back(r.text.GetString());
        return out;
    }

    KvShxFilesManage registry;
    TbDbObjectId style;
    std::unique_ptr<RecordingOutput> output;
};

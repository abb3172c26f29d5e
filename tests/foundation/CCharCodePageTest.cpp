#include "foundation/CCharCodePage.h"

#include <gtest/gtest.h>

TEST(CCharCodePage, NamesGiveWindowsCodePages)
{
    const struct {
        const char* name;
        int codePage;
    } cases[] = {
        { "ANSI_1252", 1252 },
        { "DOS866", 866 },
        { "Big5", 950 },
        { "mac-roman", 10001 },
        { "iso8859_8", 1255 },
        { "iso8859_1", 1252 },
        { "gb2312", 936 },
        { "KSC5601", 949 },
        { "johab", 1361 },
        { "ascii", 1252 },
        { "ansi_", 0 },
        { "ansi_x", 0 },
        { "dos", 0 },
        { "ansi_ 932", 932 },
        { "ansi_-5", -5 },
        { "dos437x", 437 },
        { "ansi", 936 },
        { "utf-8", 936 },
        { "", 936 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CCharCodePage::GetDwgCodepage(c.name), c.codePage) << c.name;
    }
}

TEST(CCharCodePage, DwgNumbersGiveWindowsCodePages)
{
    const int expected[] = {
        0,
        20127,
        28591,
        28592,
        28593,
        28594,
        28595,
        28596,
        28597,
        28598,
        28599,
        437,
        850,
        852,
        855,
        857,
        860,
        861,
        863,
        864,
        865,
        869,
        932,
        10000,
        10002,
        949,
        1361,
        866,
        1250,
        1251,
        1252,
        20936,
        1253,
        1254,
        1255,
        1256,
        1257,
        874,
        932,
        936,
        949,
        950,
        1361,
        0,
        1258,
        65001,
    };
    for (int dwg = 0; dwg <= 45; ++dwg) {
        EXPECT_EQ(CCharCodePage::AcadCpToAnsiCp(dwg), expected[dwg]) << dwg;
    }
    EXPECT_EQ(CCharCodePage::AcadCpToAnsiCp(46), 0);
    EXPECT_EQ(CCharCodePage::AcadCpToAnsiCp(-1), 0);
}

TEST(CCharCodePage, TablesFillOnceAndTheDefaultIs39)
{
    CCharCodePage pages;
    EXPECT_EQ(pages.m_defaultCodePage, 39);
    pages.Init();
    pages.InitAcadCpToAnsiCp();
    EXPECT_EQ(pages.m_nameTable.size(), 45u);
    EXPECT_EQ(pages.m_numberTable.size(), 45u);
    pages.m_nameTable["ascii"] = 1;
    pages.Init();
    pages.InitAcadCpToAnsiCp();
    EXPECT_EQ(pages.m_nameTable.size(), 45u);
    EXPECT_EQ(pages.m_nameTable["ascii"], 1);
    EXPECT_EQ(CCharCodePage::s_instance.m_defaultCodePage, 39);
}

#include "database/gi/TbGiTextStyle.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextStyleTest, DefaultStyle)
{
    TbGiTextStyle style;
    EXPECT_STREQ(style.fileName(), "txt.shx");
    EXPECT_STREQ(style.bigFontFileName(), "hztxt.shx");
    EXPECT_EQ(style.textSize(), 1.0);
    EXPECT_EQ(style.xScale(), 1.0);
    EXPECT_EQ(style.obliquingAngle(), 0.0);
    EXPECT_EQ(style.trackingPercent(), 1.0);
    EXPECT_FALSE(style.isBackward() || style.isUpsideDown() || style.isVertical() || style.isUnderlined()
        || style.isOverlined());
    const char* typeface = nullptr;
    bool bold = true;
    bool italic = true;
    int charset = -1;
    int pitch = -1;
    EXPECT_EQ(style.font(typeface, bold, italic, charset, pitch), 0);
    EXPECT_STREQ(typeface, "");
    EXPECT_FALSE(bold || italic);
    EXPECT_EQ(charset, 0);
    EXPECT_EQ(pitch, 0);
}

TEST(TextStyleTest, ConstructedStyleTakesItsValuesButNoTypeface)
{
    TbGiTextStyle style("romans.shx", nullptr, 2.5, 0.8, 0.2, 1.1, true, false, true, false, true, "Arial");
    EXPECT_STREQ(style.fileName(), "romans.shx");
    EXPECT_STREQ(style.bigFontFileName(), "");
    EXPECT_TRUE(style.getBigFontFileName().empty());
    EXPECT_EQ(style.textSize(), 2.5);
    EXPECT_EQ(style.xScale(), 0.8);
    EXPECT_EQ(style.obliquingAngle(), 0.2);
    EXPECT_EQ(style.trackingPercent(), 1.1);
    EXPECT_TRUE(style.isBackward());
    EXPECT_FALSE(style.isUpsideDown());
    EXPECT_TRUE(style.isVertical());
    EXPECT_FALSE(style.isOverlined());
    EXPECT_TRUE(style.isUnderlined());
    const char* typeface = nullptr;
    bool bold = true;
    bool italic = true;
    int charset = -1;
    int pitch = -1;
    style.font(typeface, bold, italic, charset, pitch);
    EXPECT_STREQ(typeface, "");
    EXPECT_FALSE(bold || italic);
    EXPECT_EQ(charset + pitch, 0);

    TbGiTextStyle unnamed(nullptr, nullptr, 1, 1, 0, 1, false, false, false, false, false, nullptr);
    EXPECT_STREQ(unnamed.fileName(), "");
    style.setFileName(nullptr);
    EXPECT_STREQ(style.fileName(), "");
    style.setBigFontFileName("gbcbig.shx");
    EXPECT_EQ(style.getBigFontFileName(), "gbcbig.shx");
}

TEST(TextStyleTest, XScaleNotAboveTheBoundBecomesOne)
{
    struct Case {
        double scale;
        double kept;
    };
    const Case cases[] = { { 0.0, 1.0 }, { -0.5, 1.0 }, { 1e-9, 1.0 }, { 1e-8, 1.0 }, { 1e-7, 1e-7 }, { 3.0, 3.0 } };
    for (const Case& c : cases) {
        TbGiTextStyle constructed("txt.shx", "", 1, c.scale, 0, 1, false, false, false, false, false, "");
        EXPECT_EQ(constructed.xScale(), c.kept) << c.scale;
        TbGiTextStyle set;
        set.setXScale(c.scale);
        EXPECT_EQ(set.xScale(), c.kept) << c.scale;
    }
}

TEST(TextStyleTest, SetFontHandsTheFiveValuesBack)
{
    TbGiTextStyle style;
    EXPECT_EQ(style.setFont("SimSun", true, false, 134, 2), 0);
    const char* typeface = nullptr;
    bool bold = false;
    bool italic = true;
    int charset = 0;
    int pitch = 0;
    EXPECT_EQ(style.font(typeface, bold, italic, charset, pitch), 0);
    EXPECT_STREQ(typeface, "SimSun");
    EXPECT_TRUE(bold);
    EXPECT_FALSE(italic);
    EXPECT_EQ(charset, 134);
    EXPECT_EQ(pitch, 2);

    style.setFont(nullptr, false, true, 0, 0);
    style.font(typeface, bold, italic, charset, pitch);
    EXPECT_STREQ(typeface, "");
    EXPECT_TRUE(italic);
}

TEST(TextStyleTest, ExtentsOfNoTextIsTheTextHeightHigh)
{
    TbGiTextStyle style;
    style.setTextSize(3.5);
    for (const char* text : { static_cast<const char*>(nullptr), "" }) {
        const TbGePoint2d box = style.extents(text, false, -1, false, nullptr);
        EXPECT_EQ(box.x, 0.0);
        EXPECT_EQ(box.y, 3.5);
    }
}

#include "kit/ge/OdCmColor.h"

#include <gtest/gtest.h>

TEST(OdCmColor, MethodsIndexesAndChannels)
{
    OdCmColor c;
    EXPECT_EQ(c.colorMethod(), OdCmEntityColor::kByLayer);
    EXPECT_EQ(c.colorIndex(), 256);

    const struct {
        std::uint16_t index;
        OdCmEntityColor::ColorMethod method;
        std::uint16_t indexBack;
    } indexes[] = {
        { 0, OdCmEntityColor::kByBlock, 0 },
        { 256, OdCmEntityColor::kByLayer, 256 },
        { 257, OdCmEntityColor::kNone, 257 },
        { 1, OdCmEntityColor::kByACI, 1 },
        { 7, OdCmEntityColor::kByACI, 7 },
        { 255, OdCmEntityColor::kByACI, 255 },
    };
    for (const auto& i : indexes) {
        c.setColorIndex(i.index);
        EXPECT_EQ(c.colorMethod(), i.method) << i.index;
        EXPECT_EQ(c.colorIndex(), i.indexBack) << i.index;
    }

    c.setRGB(10, 20, 30);
    EXPECT_EQ(c.colorMethod(), OdCmEntityColor::kByColor);
    EXPECT_EQ(c.color(), 0xC20A141Eu);
    EXPECT_EQ(c.red(), 10);
    EXPECT_EQ(c.green(), 20);
    EXPECT_EQ(c.blue(), 30);
    c.setRGB(250, 2, 1);
    EXPECT_EQ(c.colorIndex(), 1); // nearest palette entry

    // The method byte values are part of the file formats.
    const std::uint8_t methods[] = { OdCmEntityColor::kByLayer, OdCmEntityColor::kByBlock, OdCmEntityColor::kByColor,
        OdCmEntityColor::kByACI, OdCmEntityColor::kByPen, OdCmEntityColor::kForeground, OdCmEntityColor::kLayerOff,
        OdCmEntityColor::kLayerFrozen, OdCmEntityColor::kNone };
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(methods[i], 0xC0 + i);
    c.setColorMethod(OdCmEntityColor::kForeground);
    EXPECT_EQ(c.colorIndex(), 7);
    EXPECT_TRUE(c.isForeground());
    EXPECT_TRUE(OdCmColor(OdCmEntityColor::kByBlock).isByBlock());
}

TEST(OdCmEntityColor, PaletteEntries)
{
    const struct {
        std::uint16_t index;
        std::uint32_t rgb;
    } entries[] = {
        { 1, 0xFF0000 },
        { 2, 0xFFFF00 },
        { 3, 0x00FF00 },
        { 4, 0x00FFFF },
        { 5, 0x0000FF },
        { 6, 0xFF00FF },
        { 7, 0xFFFFFF },
        { 8, 0x808080 },
        { 9, 0xC0C0C0 },
        { 10, 0xFF0000 },
        { 11, 0xFF7F7F },
        { 12, 0xCC0000 },
        { 19, 0x4C2626 },
        { 21, 0xFF9F7F },
        { 26, 0x7F1F00 },
        { 30, 0xFF7F00 },
        { 31, 0xFFBF7F },
        { 60, 0xBFFF00 },
        { 140, 0x00BFFF },
        { 170, 0x0000FF },
        { 250, 0x333333 },
        { 254, 0xBEBEBE },
        { 255, 0xFFFFFF },
        { 0, 0 },
        { 300, 0 },
    };
    for (const auto& e : entries)
        EXPECT_EQ(OdCmEntityColor::lookUpRGB(e.index), e.rgb) << e.index;

    OdCmEntityColor aci;
    aci.setColorIndex(31);
    EXPECT_EQ(aci.red(), 0xFF);
    EXPECT_EQ(aci.green(), 0xBF);
    EXPECT_EQ(aci.blue(), 0x7F);
    EXPECT_EQ(aci.colorIndex(), 31);
    EXPECT_EQ(OdCmEntityColor::lookUpACI(255, 255, 255), 7);
    EXPECT_EQ(OdCmEntityColor::lookUpACI(0x33, 0x33, 0x33), 250);
}

// The looks of texts without a style record are kept once each: a look differing from another in
// any one field keeps a style of its own, an equal look finds the style kept before.
#include "kit/db/OdDbGiTextStyles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

OdGiTextStyle baseLook()
{
    OdGiTextStyle look;
    look.setFont(OdString(L"Sans"), false, false, 0, 34);
    look.setFileName(OdString(L"sans.ttf"));
    look.setBigFontFileName(OdString(L""));
    look.setStyleName(OdString(L"Notes"));
    look.setTextSize(2.5);
    look.setXScale(1.0);
    look.setObliquingAngle(0.0);
    look.setTrackingPercent(1.0);
    return look;
}

struct Change {
    const char* field;
    std::function<void(OdGiTextStyle&)> apply;
};

} // namespace

TEST(GiTextStylesTest, EachFieldOfALookKeepsAStyleOfItsOwn)
{
    const std::vector<Change> changes = {
        { "file", [](OdGiTextStyle& s) { s.setFileName(OdString(L"serif.ttf")); } },
        { "big font", [](OdGiTextStyle& s) { s.setBigFontFileName(OdString(L"big.shx")); } },
        { "typeface", [](OdGiTextStyle& s) { s.setFont(OdString(L"Serif"), false, false, 0, 34); } },
        { "style name", [](OdGiTextStyle& s) { s.setStyleName(OdString(L"Titles")); } },
        // Text fields end where they end: moving a character from one to the next is another look.
        { "file and big font split apart",
            [](OdGiTextStyle& s) {
                s.setFileName(OdString(L"sans.tt"));
                s.setBigFontFileName(OdString(L"f"));
            } },
        { "bold", [](OdGiTextStyle& s) { s.setFont(OdString(L"Sans"), true, false, 0, 34); } },
        { "italic", [](OdGiTextStyle& s) { s.setFont(OdString(L"Sans"), false, true, 0, 34); } },
        { "charset", [](OdGiTextStyle& s) { s.setFont(OdString(L"Sans"), false, false, 1, 34); } },
        { "negative charset", [](OdGiTextStyle& s) { s.setFont(OdString(L"Sans"), false, false, -1, 34); } },
        { "pitch", [](OdGiTextStyle& s) { s.setFont(OdString(L"Sans"), false, false, 0, 18); } },
        { "size", [](OdGiTextStyle& s) { s.setTextSize(2.5000000000000004); } },
        { "width factor", [](OdGiTextStyle& s) { s.setXScale(0.8); } },
        { "obliquing", [](OdGiTextStyle& s) { s.setObliquingAngle(0.1); } },
        { "tracking", [](OdGiTextStyle& s) { s.setTrackingPercent(1.2); } },
        { "shape", [](OdGiTextStyle& s) { s.setShape(true); } },
        { "vertical", [](OdGiTextStyle& s) { s.setVertical(true); } },
        { "backward", [](OdGiTextStyle& s) { s.setBackward(true); } },
        { "upside down", [](OdGiTextStyle& s) { s.setUpsideDown(true); } },
        { "underlined", [](OdGiTextStyle& s) { s.setUnderlined(true); } },
        { "overlined", [](OdGiTextStyle& s) { s.setOverlined(true); } },
        { "struck", [](OdGiTextStyle& s) { s.setStriked(true); } },
    };

    OdDbGiTextStyles styles;
    const OdGiTextStyle& base = styles.intern(baseLook());
    std::vector<const OdGiTextStyle*> kept { &base };
    for (const Change& change : changes) {
        OdGiTextStyle look = baseLook();
        change.apply(look);
        const OdGiTextStyle& style = styles.intern(look);
        for (const OdGiTextStyle* other : kept)
            EXPECT_NE(&style, other) << change.field << " shares a style with another look";
        kept.push_back(&style);
        // The style kept is the look asked for, and the same look finds it again.
        EXPECT_EQ(style.textSize(), look.textSize()) << change.field;
        EXPECT_EQ(style.fileName(), look.fileName()) << change.field;
        EXPECT_EQ(style.isStriked(), look.isStriked()) << change.field;
        OdGiTextStyle again = baseLook();
        change.apply(again);
        EXPECT_EQ(&styles.intern(again), &style) << change.field;
    }
    EXPECT_EQ(&styles.intern(baseLook()), &base);
}

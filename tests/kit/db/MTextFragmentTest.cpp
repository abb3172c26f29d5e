#include "DbTestSupport.h"
#include "EntityTestUtil.h"
#include "GiRecorder.h"

#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbMTextFragment.h"
#include "kit/db/OdDbTextDrawing.h"
#include "kit/gi/OdGiTextStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using gitest::Primitive;
using gitest::Recorder;

namespace {

// A layout of the test: three fragments, the second underlined, in red.
OdResult testLayout(const OdDbMText& text, OdGiWorldDraw*, OdDbMTextEnum emit, void* param)
{
    for (int i = 0; i < 3; ++i) {
        OdDbMTextFragment fragment;
        fragment.location = text.location() + OdGeVector3d(i, 0, 0);
        fragment.text = OdString(L"F") + OdString(OdChar(L'0' + i), 1);
        fragment.font = L"romans.shx";
        fragment.capsHeight = 2;
        fragment.color = OdCmEntityColor(255, 0, 0);
        fragment.underlined = i == 1;
        fragment.underPoints[0] = OdGePoint3d(i, -0.2, 0);
        fragment.underPoints[1] = OdGePoint3d(i + 1, -0.2, 0);
        emit(&fragment, param);
    }
    return eOk;
}

// Restores the program's layout when a test ends.
struct HookGuard {
    ~HookGuard() { OdDbMText::setLayoutHook(nullptr); }
};

struct Collected {
    std::vector<OdString> texts;
    int answer = 1;
    static int take(OdDbMTextFragment* fragment, void* self)
    {
        Collected& c = *static_cast<Collected*>(self);
        c.texts.push_back(fragment->text);
        return c.answer;
    }
};

} // namespace

TEST(MTextFragments, WithoutALayoutNothingIsEnumeratedAndParagraphsAreLines)
{
    OdDbMTextPtr text = OdDbMText::createObject();
    text->setContents(L"{\\Fromans|b0;one}\\Ptwo\\~\\S1^2;%%d");
    text->setTextHeight(3);
    text->setLineSpacingFactor(1.5);
    text->setLocation(OdGePoint3d(10, 20, 0));
    Collected collected;
    EXPECT_EQ(text->explodeFragments(&Collected::take, &collected), eNotImplementedYet);
    EXPECT_TRUE(collected.texts.empty());

    Recorder recorder;
    recorder.run(text.get());
    const std::vector<Primitive> lines = recorder.of("text");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, OdString(L"one"));
    EXPECT_EQ(lines[1].text, OdString(L"two\u00a01/2\u00b0"));
    // Top left: the first baseline one height below the location, the next 5/3 x height x factor on.
    expectNear(lines[0].points[0], OdGePoint3d(10, 17, 0), 1e-12);
    expectNear(lines[1].points[0], OdGePoint3d(10, 17 - 5.0 / 3.0 * 3 * 1.5, 0), 1e-12);
    EXPECT_EQ(lines[0].height, 3);

    // Bottom right, measured: the last line sits on the location, ends there.
    text->setAttachment(OdDbMText::kBottomRight);
    Recorder measured;
    measured.context.measures = true;
    measured.run(text.get());
    const std::vector<Primitive> placed = measured.of("text");
    expectNear(placed[1].points[0], OdGePoint3d(10 - 0.8 * 3 * 8, 20, 0), 1e-12);
}

TEST(MTextFragments, AnInstalledLayoutGivesTheFragments)
{
    HookGuard guard;
    OdDbMText::setLayoutHook(&testLayout);
    OdDbMTextPtr text = OdDbMText::createObject();
    text->setContents(L"ignored by the test layout");
    Collected collected;
    ASSERT_EQ(text->explodeFragments(&Collected::take, &collected), eOk);
    EXPECT_EQ(collected.texts, (std::vector<OdString> { L"F0", L"F1", L"F2" }));

    // A callback that answers 0 ends the explosion after its first fragment.
    Collected first;
    first.answer = 0;
    text->explodeFragments(&Collected::take, &first);
    EXPECT_EQ(first.texts.size(), 1u);

    Recorder recorder;
    recorder.run(text.get());
    const std::vector<Primitive> texts = recorder.of("text");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2].text, OdString(L"F2"));
    expectNear(texts[2].points[0], OdGePoint3d(2, 0, 0));
    EXPECT_EQ(texts[0].style->fileName(), OdString(L"romans.shx"));
    EXPECT_EQ(texts[0].height, 2);
    EXPECT_EQ(texts[0].traits.color, OdCmEntityColor(255, 0, 0));
    EXPECT_EQ(texts[0].styleAddress, texts[1].styleAddress);
    const std::vector<Primitive> underlines = recorder.of("polyline");
    ASSERT_EQ(underlines.size(), 1u);
    expectNear(underlines[0].points[1], OdGePoint3d(2, -0.2, 0));
}

namespace {

// Layouts of the test that count how often they are asked: one that gives the three fragments of
// testLayout, and one that fails before its first fragment.
int g_layouts = 0;

OdResult countedLayout(const OdDbMText& text, OdGiWorldDraw* draw, OdDbMTextEnum emit, void* param)
{
    ++g_layouts;
    return testLayout(text, draw, emit, param);
}

OdResult failingLayout(const OdDbMText&, OdGiWorldDraw*, OdDbMTextEnum, void*)
{
    ++g_layouts;
    return eNotApplicable;
}

// The texts, first points and polylines a recording holds, in order.
std::vector<std::string> shapeOf(const Recorder& recorder)
{
    std::vector<std::string> shape;
    for (const Primitive& p : recorder.primitives) {
        std::string line = p.kind + " " + OdAnsiString(p.text, CP_UTF_8).c_str();
        for (const OdGePoint3d& point : p.points)
            line += " " + std::to_string(point.x) + "," + std::to_string(point.y);
        shape.push_back(line);
    }
    return shape;
}

} // namespace

// A session that keeps a memo lays a text of the database out once and draws it the same each time;
// without a memo, or for a text outside a database (no id to keep it by), each drawing lays it out.
TEST(MTextFragments, ASessionsMemoLaysAStoredTextOutOnce)
{
    struct Case {
        const char* name;
        OdDbMTextLayoutHook layout;
        bool stored;
        bool memo;
        int layouts;
        const char* firstText;
    };
    const Case cases[] = {
        { "stored, memo", &countedLayout, true, true, 1, "F0" },
        { "stored, no memo", &countedLayout, true, false, 3, "F0" },
        { "not stored, memo", &countedLayout, false, true, 3, "F0" },
        // A failed layout is kept as failed: the plain layout draws the contents each time.
        { "failing, memo", &failingLayout, true, true, 1, "the contents" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HookGuard guard;
        OdDbMText::setLayoutHook(c.layout);
        OdDbDatabasePtr db = newTestDatabase();
        OdDbMTextPtr text = OdDbMText::createObject();
        text->setDatabaseDefaults(db.get());
        text->setContents(L"the contents");
        text->setLocation(OdGePoint3d(5, 7, 0));
        if (c.stored) {
            OdDbBlockTableRecordPtr modelSpace = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
            modelSpace->appendOdDbEntity(text);
        }
        OdGiDrawableMemo memo;
        g_layouts = 0;
        std::vector<std::vector<std::string>> drawings;
        for (int i = 0; i < 3; ++i) {
            Recorder recorder;
            recorder.context.memo = c.memo ? &memo : nullptr;
            recorder.run(text.get());
            drawings.push_back(shapeOf(recorder));
            ASSERT_FALSE(recorder.of("text").empty());
            EXPECT_EQ(recorder.of("text")[0].text, OdString(c.firstText));
        }
        EXPECT_EQ(g_layouts, c.layouts);
        EXPECT_EQ(drawings[1], drawings[0]);
        EXPECT_EQ(drawings[2], drawings[0]);
    }
}

namespace {

// A field of a fragment's look changed; the layout below gives a fragment, one with the change, and
// the first again.
using LookChange = void (*)(OdDbMTextFragment&);
LookChange g_change = nullptr;

OdResult changingLayout(const OdDbMText& text, OdGiWorldDraw*, OdDbMTextEnum emit, void* param)
{
    for (int i = 0; i < 3; ++i) {
        OdDbMTextFragment fragment;
        fragment.location = text.location() + OdGeVector3d(i, 0, 0);
        fragment.text = L"F";
        fragment.font = L"romans.shx";
        fragment.bigfont = L"big.shx";
        fragment.fontname = L"";
        fragment.capsHeight = 2;
        if (i == 1)
            g_change(fragment);
        emit(&fragment, param);
    }
    return eOk;
}

} // namespace

TEST(MTextFragments, EachFragmentIsDrawnInItsOwnLook)
{
    HookGuard guard;
    OdDbMText::setLayoutHook(&changingLayout);
    const std::vector<std::pair<const char*, LookChange>> changes {
        { "font", [](OdDbMTextFragment& f) { f.font = L"simplex.shx"; } },
        { "big font", [](OdDbMTextFragment& f) { f.bigfont = L""; } },
        { "typeface", [](OdDbMTextFragment& f) { f.fontname = L"Arial"; } },
        { "height", [](OdDbMTextFragment& f) { f.capsHeight = 2.5; } },
        { "width factor", [](OdDbMTextFragment& f) { f.widthFactor = 0.8; } },
        { "oblique", [](OdDbMTextFragment& f) { f.obliqueAngle = 0.25; } },
        { "tracking", [](OdDbMTextFragment& f) { f.trackingFactor = 1.5; } },
        { "vertical", [](OdDbMTextFragment& f) { f.vertical = true; } },
        { "bold", [](OdDbMTextFragment& f) { f.bold = true; } },
        { "italic", [](OdDbMTextFragment& f) { f.italic = true; } },
        { "charset", [](OdDbMTextFragment& f) { f.charset = 134; } },
        { "negative zero", [](OdDbMTextFragment& f) { f.obliqueAngle = -0.0; } },
    };
    for (const auto& [name, change] : changes) {
        g_change = change;
        OdDbMTextPtr text = OdDbMText::createObject();
        text->setContents(L"ignored by the test layout");
        Recorder recorder;
        recorder.run(text.get());
        const std::vector<Primitive> texts = recorder.of("text");
        ASSERT_EQ(texts.size(), 3u) << name;
        OdDbMTextFragment changed;
        changed.font = L"romans.shx";
        changed.bigfont = L"big.shx";
        changed.capsHeight = 2;
        change(changed);
        const OdGiTextStyle wanted = OdDbTextDrawing::fragmentStyle(changed);
        const OdGiTextStyle& got = *texts[1].style;
        OdString typeface;
        bool bold = false;
        bool italic = false;
        int charset = 0;
        int pitch = 0;
        got.font(typeface, bold, italic, charset, pitch);
        EXPECT_EQ(got.fileName(), wanted.fileName()) << name;
        EXPECT_EQ(got.bigFontFileName(), wanted.bigFontFileName()) << name;
        EXPECT_EQ(typeface, wanted.typeface()) << name;
        EXPECT_EQ(got.textSize(), wanted.textSize()) << name;
        EXPECT_EQ(got.xScale(), wanted.xScale()) << name;
        EXPECT_EQ(std::signbit(got.obliquingAngle()), std::signbit(wanted.obliquingAngle())) << name;
        EXPECT_EQ(got.obliquingAngle(), wanted.obliquingAngle()) << name;
        EXPECT_EQ(got.trackingPercent(), wanted.trackingPercent()) << name;
        EXPECT_EQ(got.isVertical(), wanted.isVertical()) << name;
        EXPECT_EQ(bold, changed.bold) << name;
        EXPECT_EQ(italic, changed.italic) << name;
        EXPECT_EQ(charset, changed.charset) << name;
        // The looks are told apart, and the first look is found again after the changed one.
        EXPECT_NE(texts[0].styleAddress, texts[1].styleAddress) << name;
        EXPECT_EQ(texts[0].styleAddress, texts[2].styleAddress) << name;
        EXPECT_EQ(texts[0].style->fileName(), OdString(L"romans.shx")) << name;
    }
}

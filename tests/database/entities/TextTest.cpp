#include "EntityTestSupport.h"
#include "GiRecorder.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbDwgCopyFiler.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbAttributeDefinition.h"
#include "database/entities/TbDbExtents.h"
#include "database/curves/XxxMirror.h"
#include "database/entities/TbDbText.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "database/text/KvShxFilesManage.h"
#include "foundation/KernelData.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

namespace {

constexpr double kPi = std::numbers::pi;

// A font registry with two fonts: "big.shx" (id 7: above 1, below 0.25) and every other name (id
// 1, the neutral metrics). Every byte that is not a space measures 5 x height x width factor.
class FontDouble : public KvShxFilesManage {
public:
    long long GetIdForShxFileName(KvStringA name, bool*, bool, bool) override
    {
        return name.empty() ? kInvalidShxId : name == "big.shx" ? 7 : 1;
    }
    void GetShxFileParam(long long id, double& above, double& below, double& space) override
    {
        IKvShxFilesManage::GetShxFileParam(id, above, below, space);
        if (id == 7)
            below = 0.25;
    }
    double ComputeShxTextWidth(const char* text, long long, long long, double height, double widthFactor, bool) override
    {
        double width = 0.0;
        for (const char* c = text; c != nullptr && *c != '\0'; ++c)
            width += *c == ' ' ? 0.0 : 5.0 * height * widthFactor;
        return width;
    }
};

// Texts in a database whose current style "Standard" has the big font "big.shx", measured by the
// font double.
class TextTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        KernelData::Instance()->m_pShxFilesManage = &fonts;
        style = db->textstyle();
        TbDbObjectPointer<TbDbTextStyleTableRecord> record(style, TbDb::kForWrite);
        record->setBigFontFileName("big.shx");
    }
    void TearDown() override
    {
        KernelData::Instance()->m_pShxFilesManage = nullptr;
        EntityTest::TearDown();
    }

    // A text of the style with the modes, the string, position and alignment point, aligned at once.
    std::unique_ptr<TbDbText> aligned(
        int h, int v, const char* text, const TbGePoint3d& position, const TbGePoint3d& alignment, bool mirrorX = false)
    {
        auto t = std::make_unique<TbDbText>();
        t->setTextStyle(style);
        t->setHorizontalMode(static_cast<TbDb::TextHorzMode>(h));
        t->setVerticalMode(static_cast<TbDb::TextVertMode>(v));
        t->setTextString(text);
        t->setPosition(position);
        t->setAlignmentPoint(alignment);
        t->mirrorInX(mirrorX);
        EXPECT_EQ(t->adjustAlignment(db.get()), Kcad::eOk);
        return t;
    }

    FontDouble fonts;
    TbDbObjectId style;
};

void expectNear(const TbGePoint3d& actual, const TbGePoint3d& expected, const char* what)
{
    EXPECT_TRUE(actual.isEqualTo(expected)) << what << ": " << gi_recorder::text(actual);
}

} // namespace

TEST_F(TextTest, DefaultsSettersAndStrings)
{
    TbDbText text;
    EXPECT_EQ(text.height(), 1.0);
    EXPECT_EQ(text.widthFactor(), 1.0);
    EXPECT_EQ(text.verticalMode(), TbDb::kTextBottom);
    EXPECT_STREQ(text.textStringConst(), "");
    text.setHeight(0.1);
    EXPECT_EQ(text.height(), 0.10000000149011612);
    text.setPosition(TbGePoint3d(1, 2, 3));
    EXPECT_EQ(text.position(), TbGePoint3d(1, 2, 0)) << "points are planar";
    text.setTextString("abc");
    char* copy = text.textString();
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "abc");
    Kv::tbutDelString(copy);
    text.setTextString("");
    EXPECT_STREQ(text.textStringConst(), "");

    const TbDbText made(TbGePoint3d(4, 5, 6), "x", style, 2.5, 0.5);
    EXPECT_EQ(made.position(), TbGePoint3d(4, 5, 0));
    EXPECT_EQ(made.textImp()->m_position.z, 0.0) << "the constructor drops z";
    EXPECT_EQ(made.textImp()->m_flags, TbDbTextImp::kOutOfDate);
    EXPECT_EQ(made.textStyle(), style);
    EXPECT_EQ(TbDbText::desc()->GetFileId(), 40);
}

TEST_F(TextTest, CloseAlignsAChangedText)
{
    // Bottom mode: the position hangs the descent (0.25 x height) above the alignment point.
    auto* text = new TbDbText();
    text->setTextString("AB");
    text->setPosition(TbGePoint3d(5, 5, 0));
    const TbDbObjectId id = append(text);
    {
        TbDbObjectPointer<TbDbText> read(id, TbDb::kForRead);
        expectNear(read->position(), TbGePoint3d(0, 0.25, 0), "bottom");
    }

    // Left/baseline: the position stays and the alignment point drops to (0, 0, z).
    auto left = aligned(0, 0, "AB", TbGePoint3d(3, 4, 0), TbGePoint3d(9, 9, 0));
    left->textImp()->m_position.z = 2.0;
    left->textImp()->AdjustAlignmentImp(style);
    expectNear(left->position(), TbGePoint3d(3, 4, 0), "left position");
    expectNear(left->textImp()->m_alignmentPoint, TbGePoint3d(0, 0, 2), "left alignment");
    auto empty = aligned(1, 0, "", TbGePoint3d(3, 4, 0), TbGePoint3d(9, 9, 0));
    expectNear(empty->position(), TbGePoint3d(3, 4, 0), "an empty text is not touched");

    // A text read inside the reading guard keeps its stored points; outside it the close aligns.
    // (A right/bottom text stored with its alignment out of date.)
    TbDbText unaligned;
    unaligned.setTextStyle(style);
    unaligned.setHorizontalMode(TbDb::kTextRight);
    unaligned.setTextString("AB");
    unaligned.setPosition(TbGePoint3d(3, 4, 0));
    unaligned.setAlignmentPoint(TbGePoint3d(30, 0, 0));
    TbDbDwgCopyFiler filer;
    unaligned.textImp()->dwgOutFields(&filer);
    for (const bool reading : { true, false }) {
        auto* stored = new TbDbText();
        const TbDbObjectId storedId = append(stored);
        filer.seek(0, 0);
        {
            TbDbObjectPointer<TbDbText> open(storedId, TbDb::kForWrite);
            ASSERT_EQ(open->textImp()->dwgInFields(&filer), Kcad::eOk);
            std::optional<KvSetCallReadOpt> guard;
            if (reading)
                guard.emplace();
            open.close();
        }
        TbDbObjectPointer<TbDbText> read(storedId, TbDb::kForRead);
        expectNear(read->position(), reading ? TbGePoint3d(3, 4, 0) : TbGePoint3d(20, 0.25, 0),
            reading ? "read" : "realigned");
    }
}

TEST_F(TextTest, AlignmentModes)
{
    const TbGePoint3d origin(0, 0, 0);
    const TbGePoint3d right(20, 0, 0);
    // Aligned scales the height, fit the width factor; mirrored in X the text runs backwards.
    auto alignedText = aligned(3, 0, "AB", origin, right);
    EXPECT_DOUBLE_EQ(alignedText->height(), 2.0);
    EXPECT_DOUBLE_EQ(alignedText->rotation(), 0.0);
    auto fit = aligned(5, 0, "AB", origin, right);
    EXPECT_DOUBLE_EQ(fit->height(), 1.0);
    EXPECT_DOUBLE_EQ(fit->widthFactor(), 2.0);
    auto backwards = aligned(3, 0, "AB", origin, right, true);
    EXPECT_NEAR(backwards->rotation(), kPi, 1e-6);
    auto down = aligned(3, 0, "AB", origin, TbGePoint3d(0, -20, 0));
    EXPECT_NEAR(down->rotation(), 3 * kPi / 2, 1e-6) << "normalised into one turn";

    // Coincident points change nothing, not even a zero height; otherwise a zero height becomes 1.
    auto coincident = aligned(3, 0, "AB", origin, origin);
    coincident->setHeight(0.0);
    coincident->textImp()->AdjustAlignmentImp(style);
    EXPECT_EQ(coincident->height(), 0.0);
    coincident->setAlignmentPoint(right);
    coincident->textImp()->AdjustAlignmentImp(style);
    EXPECT_DOUBLE_EQ(coincident->height(), 1.0);

    // Centred: the leading and trailing white space adds k x H x W each (k 1 with a style, 0.5 when
    // the style does not open, and then nothing measures).
    auto centred = aligned(1, 0, "  AB ", origin, TbGePoint3d(10, 0, 0));
    expectNear(centred->position(), TbGePoint3d(10 - 6.5, 0, 0), "centred with a style");
    auto unstyled = aligned(1, 0, "  AB ", origin, TbGePoint3d(10, 0, 0));
    unstyled->setTextStyle(db->modelSpace());
    unstyled->textImp()->AdjustAlignmentImp(db->modelSpace());
    expectNear(unstyled->position(), TbGePoint3d(10 - 0.75, 0, 0), "centred without a usable style");

    // Middle centres on both axes; right and top hang to the other side.
    auto middle = aligned(4, 0, "AB", origin, TbGePoint3d(10, 10, 0));
    expectNear(middle->position(), TbGePoint3d(5, 9.5, 0), "middle");
    auto topRight = aligned(2, 3, "AB", origin, TbGePoint3d(10, 10, 0));
    expectNear(topRight->position(), TbGePoint3d(0, 9, 0), "top right");

    EXPECT_EQ(TbDbText().adjustAlignment(nullptr), Kcad::eInvalidInput) << "no style and no database";
}

TEST_F(TextTest, BoxesTransformGripsAndSnaps)
{
    auto text = aligned(0, 0, "AB", TbGePoint3d(10, 10, 0), TbGePoint3d(0, 0, 0));
    text->setHeight(2.5);
    TbDbExtents box;
    ASSERT_EQ(text->getGeomExtents(box, true), Kcad::eOk);
    EXPECT_EQ(box.minPoint(), TbGePoint3d(7.5, 7.5, 0));
    EXPECT_EQ(box.maxPoint(), TbGePoint3d(12.5, 12.5, 0));
    ASSERT_EQ(text->getGeomExtents(box), Kcad::eOk);
    EXPECT_EQ(box.minPoint(), TbGePoint3d(10, 10, 0));
    EXPECT_EQ(box.maxPoint(), TbGePoint3d(35, 12.5, 0));

    TbDbExtents untouched(TbGePoint3d(1, 1, 1), TbGePoint3d(2, 2, 2));
    text->setHeight(0.0);
    EXPECT_EQ(text->getGeomExtents(untouched), Kcad::eNotApplicable);
    text->setHeight(2.5);
    text->setTextString("   ");
    EXPECT_EQ(text->getGeomExtents(box), Kcad::eNotApplicable);
    EXPECT_EQ(text->textImp()->getGeomExtents(box, style, true, -1), Kcad::eOk);
    EXPECT_EQ(box.maxPoint(), TbGePoint3d(10, 10, 0));
    text->setTextString("AB");
    text->setTextStyle(TbDbObjectId::kNull);
    EXPECT_EQ(text->getGeomExtents(box), Kcad::eNotApplicable);
    EXPECT_EQ(text->getGeomExtents(box, true), Kcad::eNotApplicable);
    text->setTextStyle(style);

    // Transforms scale the height and turn the rotation; flags and width factor stay.
    text->recordGraphicsModified(false);
    text->mirrorInY(true);
    text->recordGraphicsModified(false);
    text->transformBy(TbGeMatrix3d::scaling(2.0));
    EXPECT_DOUBLE_EQ(text->height(), 5.0);
    EXPECT_EQ(text->rotation(), 0.0);
    text->transformBy(TbGeMatrix3d::rotation(kPi / 2, TbGeVector3d::kZAxis));
    EXPECT_NEAR(text->rotation(), kPi / 2, 1e-6);
    expectNear(text->position(), TbGePoint3d(-20, 20, 0), "rotated position");
    EXPECT_TRUE(text->isMirroredInY());
    EXPECT_EQ(text->widthFactor(), 1.0);
    EXPECT_EQ(text->textImp()->m_flags & TbDbTextImp::kOutOfDate, 0) << "a transform keeps the alignment";

    // Grips and grip moves; an empty index list changes nothing at all.
    TbArray<TbGePoint3d> grips;
    TbArray<int> modes;
    TbArray<int> ids;
    auto fit = aligned(5, 0, "AB", TbGePoint3d(0, 0, 0), TbGePoint3d(20, 0, 0));
    fit->getGripPoints(grips, modes, ids);
    ASSERT_EQ(grips.length(), 2);
    EXPECT_EQ(grips[0], TbGePoint3d(20, 0, 0));
    EXPECT_EQ(fit->moveGripPointsAt(TbArray<int>(), TbGeVector3d(1, 1, 1)), Kcad::eOk);
    EXPECT_EQ(fit->textImp()->m_flags & TbDbTextImp::kOutOfDate, 0);
    TbArray<int> second;
    second.append(1);
    fit->moveGripPointsAt(second, TbGeVector3d(1, 1, 1));
    EXPECT_EQ(fit->textImp()->m_position, TbGePoint3d(1, 1, 1));
    EXPECT_NE(fit->textImp()->m_flags & TbDbTextImp::kOutOfDate, 0);

    TbArray<TbGePoint3d> snaps;
    fit->getOsnapPoints(TbDb::kOsModeEnd, 0, TbGePoint3d(), TbGePoint3d(), TbGeMatrix3d(), snaps, ids);
    fit->getOsnapPoints(TbDb::kOsModeIns, 0, TbGePoint3d(), TbGePoint3d(), TbGeMatrix3d(), snaps, ids);
    ASSERT_EQ(snaps.length(), 1);
    EXPECT_EQ(snaps[0], TbGePoint3d(1, 1, 0));
}

TEST_F(TextTest, MirrorKeepsTheTextReadable)
{
    auto text = aligned(0, 0, "AB", TbGePoint3d(2, 0, 0), TbGePoint3d(0, 0, 0));
    EXPECT_EQ(text->Mirror(TbGePoint3d(1, 1, 0), TbGePoint3d(1, 1, 0)), Kcad::eInvalidInput);
    // About the Y axis the text would read backwards: it is turned round and moved back by its width.
    EXPECT_EQ(text->Mirror(TbGePoint3d(0, 0, 0), TbGePoint3d(0, 1, 0)), Kcad::eOk);
    EXPECT_NEAR(std::remainder(text->rotation(), 2 * kPi), 0.0, 1e-6) << "a whole turn";
    expectNear(text->position(), TbGePoint3d(-12, 0, 0), "mirrored about the y axis");
    EXPECT_FALSE(text->isMirroredInX());
    // About the X axis it stays readable and moves down by its height.
    auto other = aligned(0, 0, "AB", TbGePoint3d(2, 3, 0), TbGePoint3d(0, 0, 0));
    other->Mirror(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0));
    EXPECT_NEAR(other->rotation(), 0.0, 1e-9);
    expectNear(other->position(), TbGePoint3d(2, -4, 0), "mirrored about the x axis");
}

// Mirroring about lines at 90, 0, 30 and 60 degrees through the origin: a left-baseline text of
// width W and height H at (1, 0) is placed and turned to cover the mirrored place; right-aligned and
// centred texts move their alignment point with it or keep it mirrored; rotations that are not
// usable count as 0.
TEST_F(TextTest, MirrorPlacesAndTurnsByTheTextsSize)
{
    auto probe = aligned(0, 0, "AB", TbGePoint3d(1, 0, 0), TbGePoint3d(0, 0, 0));
    TbDbExtents box;
    ASSERT_EQ(probe->getGeomExtents(box), Kcad::eOk);
    const double w = box.maxPoint().x - box.minPoint().x;
    const double h = box.maxPoint().y - box.minPoint().y;
    ASSERT_GT(w, 0.0);
    ASSERT_GT(h, 0.0);
    const double c30 = 0.8660254037844386;
    struct Case {
        const char* name;
        double lineAngle;
        double rotation;
        TbGePoint3d position;
    };
    const Case cases[] = {
        { "Y axis", kPi / 2, 6.283185307179586, TbGePoint3d(-1 - w, 0, 0) },
        { "X axis", 0, 0, TbGePoint3d(1, -h, 0) },
        { "30 degrees", kPi / 6, kPi / 3, TbGePoint3d(0.5 + c30 * h, c30 - 0.5 * h, 0) },
        { "60 degrees", kPi / 3, 5 * kPi / 3, TbGePoint3d(-0.5 - 0.5 * w, c30 + c30 * w, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = aligned(0, 0, "AB", TbGePoint3d(1, 0, 0), TbGePoint3d(0, 0, 0));
        XxxMirror::DoText(TbGePoint3d(0, 0, 0), TbGePoint3d(std::cos(c.lineAngle), std::sin(c.lineAngle), 0), text.get());
        EXPECT_NEAR(text->rotation(), c.rotation, 1e-6); // kept in single precision
        expectNear(text->position(), c.position, c.name);
        EXPECT_FALSE(text->isMirroredInX());
        EXPECT_FALSE(text->isMirroredInY());
    }
    // About the Y axis a right-aligned text's alignment point moves on by W along the new baseline, a
    // centred one stays at its mirror image.
    for (const auto& [mode, shift] : { std::pair(2, 1.0), std::pair(1, 0.0) }) {
        SCOPED_TRACE(mode);
        auto text = aligned(mode, 0, "AB", TbGePoint3d(0, 0, 0), TbGePoint3d(5, 0, 0));
        const TbGePoint3d before = text->alignmentPoint();
        XxxMirror::DoText(TbGePoint3d(0, 0, 0), TbGePoint3d(0, 1, 0), text.get());
        expectNear(text->alignmentPoint(), TbGePoint3d(-before.x + shift * w, before.y, 0), "alignment point");
    }
    // A rotation of NaN or 1e7 is taken as 0: mirrored about the X axis the text stays at rotation 0.
    for (double rotation : { std::nan(""), 1e7 }) {
        auto text = aligned(0, 0, "AB", TbGePoint3d(1, 0, 0), TbGePoint3d(0, 0, 0));
        text->textImp()->m_rotation = static_cast<float>(rotation);
        XxxMirror::DoText(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0), text.get());
        EXPECT_EQ(text->rotation(), 0.0);
        expectNear(text->position(), TbGePoint3d(1, -h, 0), "unusable rotation");
    }
}

TEST_F(TextTest, DrawingAndRecord)
{
    auto text = aligned(2, 1, "AB", TbGePoint3d(0, 0, 0), TbGePoint3d(30, 7, 0));
    RecordingWorldDraw draw;
    EXPECT_TRUE(draw.draw(*text));
    EXPECT_EQ(draw.recordedGeometry().calls, (std::vector<std::string> { "styledText (30,7,0) 0 AB" }));

    // Center/bottom text close above its baseline is drawn on it.
    auto centred = aligned(1, 1, "AB", TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0));
    centred->textImp()->m_alignmentPoint.y = 1.5;
    RecordingWorldDraw centredDraw;
    centred->worldDraw(&centredDraw);
    EXPECT_EQ(centredDraw.recordedGeometry().calls.front(),
        "styledText (10," + gi_recorder::text(centred->textImp()->m_position.y) + ",0) 0 AB");

    text->setTextStyle(TbDbObjectId::kNull);
    testing::internal::CaptureStderr();
    RecordingWorldDraw nullStyle;
    EXPECT_FALSE(text->worldDraw(&nullStyle));
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("Kv: TbDbText::worldDraw text style is null"), std::string::npos);
    EXPECT_TRUE(nullStyle.recordedGeometry().calls.empty());

    // The record round trip keeps every field, the modes as nibbles and the flags byte.
    text->setTextStyle(style);
    text->setOblique(0.25);
    text->mirrorInY(true);
    TbDbDwgCopyFiler filer;
    ASSERT_EQ(text->dwgOut(&filer), Kcad::eOk);
    filer.seek(0, 0);
    TbDbText copy;
    ASSERT_EQ(copy.dwgIn(&filer), Kcad::eOk);
    EXPECT_EQ(copy.horizontalMode(), TbDb::kTextRight);
    EXPECT_EQ(copy.verticalMode(), TbDb::kTextBottom);
    EXPECT_TRUE(copy.isMirroredInY());
    EXPECT_NE(copy.textImp()->m_flags & TbDbTextImp::kOutOfDate, 0);
    EXPECT_EQ(copy.oblique(), 0.25);
    EXPECT_STREQ(copy.textStringConst(), "AB");
    EXPECT_EQ(copy.alignmentPoint(), TbGePoint3d(30, 7, 0));
}

TEST_F(TextTest, AttributeDefinitionDrawsItsTag)
{
    TbDbAttributeDefinition definition;
    EXPECT_TRUE(definition.isInvisible());
    EXPECT_FALSE(definition.isConstant() || definition.isVerifiable() || definition.isPreset());
    EXPECT_EQ(definition.fieldLength(), 1);
    EXPECT_EQ(definition.setFieldLength(20), Kcad::eOk);
    EXPECT_EQ(definition.fieldLength(), 1);
    EXPECT_STREQ(definition.tagConst(), "");
    EXPECT_STREQ(definition.promptConst(), "");

    definition.setTextStyle(style);
    definition.setTag("NAME");
    definition.setPrompt("Your name");
    definition.setInvisible(false);
    definition.setConstant(true);
    definition.setVerifiable(true);
    definition.setPreset(true);
    definition.recordGraphicsModified(false);
    const uint8_t flags = definition.textImp()->m_flags;
    RecordingWorldDraw draw;
    EXPECT_TRUE(draw.draw(definition));
    ASSERT_EQ(draw.recordedGeometry().calls.size(), 1u);
    EXPECT_NE(draw.recordedGeometry().calls[0].find("NAME"), std::string::npos);
    EXPECT_STREQ(definition.textStringConst(), "");
    EXPECT_EQ(definition.textImp()->m_flags, flags) << "drawing changes nothing";
    TbDbExtents box;
    EXPECT_EQ(definition.getGeomExtents(box), Kcad::eNotApplicable) << "the extents follow the empty value";

    definition.setTextString("Ann");
    TbDbDwgCopyFiler filer;
    ASSERT_EQ(definition.dwgOut(&filer), Kcad::eOk);
    filer.seek(0, 0);
    TbDbAttributeDefinition copy;
    ASSERT_EQ(copy.dwgIn(&filer), Kcad::eOk);
    EXPECT_STREQ(copy.tagConst(), "NAME");
    EXPECT_STREQ(copy.promptConst(), "Your name");
    EXPECT_STREQ(copy.textStringConst(), "Ann");
    EXPECT_FALSE(copy.isInvisible());
    EXPECT_TRUE(copy.isConstant() && copy.isVerifiable() && copy.isPreset());
    EXPECT_EQ(TbDbAttributeDefinition::desc()->GetFileId(), 42);
    std::unique_ptr<TbRxObject> made(TbDbAttributeDefinition::desc()->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), TbDbAttributeDefinition::desc());
}

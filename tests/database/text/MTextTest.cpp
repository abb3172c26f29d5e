#include "../entities/EntityTestSupport.h"
#include "MTextTestSupport.h"

#include "database/core/KvArx.h"
#include "database/core/TbDbDeepCloneFiler.h"
#include "database/core/TbDbDwgCopyFiler.h"
#include "database/core/TbDbIdMapping.h"
#include "database/core/TbDbUndoFiler.h"
#include "database/text/TbDbMText.h"
#include "database/text/TbDbMTextImpTmpDisabledObjectCloseProc.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using MTextTest = EntityTest;
using mtexttest::describe;
using mtexttest::fragmentOf;



// The ten properties of a text, as one comparable text.
std::string propertiesOf(const TbDbMText& t)
{
    const float* d = t.mtextImp()->m_direction;
    return std::to_string(t.location().x) + "," + std::to_string(t.location().y) + " " + std::to_string(d[0]) + ","
        + std::to_string(d[1]) + " " + std::to_string(t.rotation()) + " " + std::to_string(t.width()) + " "
        + std::to_string(t.textHeight()) + " " + std::to_string(t.attachment()) + " "
        + std::to_string(t.flowDirection()) + " " + t.contents().c_str() + " " + std::to_string(t.lineSpacingFactor())
        + " " + std::to_string(t.lineSpacingStyle());
}

void setProperties(TbDbMText& t, double scale)
{
    t.setLocation(TbGePoint3d(scale, 2 * scale, 0));
    t.setDirection(TbGeVector3d(0, scale, 0));
    t.setRotation(0.5 * scale);
    t.setWidth(10 * scale);
    t.setTextHeight(0.1 * scale);
    t.setAttachment(TbDbMText::kMiddleCenter);
    t.setFlowDirection(TbDbMText::kTtoB);
    t.setContents(scale > 1 ? "{\\Lbig}\\Ptext" : "small");
    t.setLineSpacingFactor(1.5 * scale);
    t.setLineSpacingStyle(TbDb::kExactly);
}

} // namespace

TEST_F(MTextTest, NewTextPropertiesAndTheOutOfDateFlag)
{
    TbDbMText text;
    EXPECT_EQ(text.location(), TbGePoint3d(0, 0, 0));
    EXPECT_EQ(text.direction(), TbGeVector3d(1, 0, 0));
    EXPECT_EQ(text.rotation(), 0.0);
    EXPECT_EQ(text.width(), 0.0);
    EXPECT_EQ(text.lineSpacingFactor(), 1.0);
    EXPECT_EQ(text.textHeight(), 1.0);
    EXPECT_EQ(text.attachment(), TbDbMText::kTopLeft);
    EXPECT_EQ(text.flowDirection(), TbDbMText::kLtoR);
    EXPECT_EQ(text.lineSpacingStyle(), TbDb::kAtLeast);
    EXPECT_STREQ(text.contents().c_str(), "");
    EXPECT_TRUE(text.mtextImp()->fragments().empty());
    EXPECT_TRUE(text.mtextImp()->isUpTextFragment());

    // Sizes are kept in single precision.
    text.setTextHeight(0.1);
    EXPECT_EQ(text.textHeight(), 0.10000000149011612);

    // The direction follows the rotation alone.
    text.setDirection(TbGeVector3d(0, 1, 0));
    EXPECT_EQ(text.direction(), TbGeVector3d(1, 0, 0));
    text.setRotation(std::numbers::pi / 2);
    EXPECT_NEAR(text.direction().x, 0.0, 1e-7);
    EXPECT_NEAR(text.direction().y, 1.0, 1e-12);
    EXPECT_EQ(text.direction().z, 0.0);

    text.setContents("abc");
    text.setContents("");
    EXPECT_STREQ(text.contents().c_str(), "");
    text.setContents("abc");
    text.setContents(nullptr);
    EXPECT_STREQ(text.contents().c_str(), "");

    // Every setter flags the fragments again once they were laid out.
    const std::vector<std::function<void(TbDbMText&)>> setters = {
        [](TbDbMText& t) { t.setLocation(TbGePoint3d(1, 1, 0)); },
        [](TbDbMText& t) { t.setDirection(TbGeVector3d(0, 1, 0)); },
        [](TbDbMText& t) { t.setRotation(1.0); },
        [](TbDbMText& t) { t.setWidth(3.0); },
        [](TbDbMText& t) { t.setTextHeight(2.0); },
        [](TbDbMText& t) { t.setAttachment(TbDbMText::kBottomRight); },
        [](TbDbMText& t) { t.setFlowDirection(TbDbMText::kByStyle); },
        [](TbDbMText& t) { t.setContents("x"); },
        [](TbDbMText& t) { t.setLineSpacingFactor(2.0); },
        [](TbDbMText& t) { t.setLineSpacingStyle(TbDb::kExactly); },
    };
    for (size_t i = 0; i < setters.size(); ++i) {
        text.mtextImp()->SetIsUpTextFragment(false);
        setters[i](text);
        EXPECT_TRUE(text.mtextImp()->isUpTextFragment()) << "setter " << i;
    }

    // Enumerated values out of their ranges are refused and change nothing.
    EXPECT_EQ(text.setAttachment(static_cast<TbDbMText::AttachmentPoint>(10)), Kcad::eInvalidInput);
    EXPECT_EQ(text.setAttachment(static_cast<TbDbMText::AttachmentPoint>(0)), Kcad::eInvalidInput);
    EXPECT_EQ(text.setFlowDirection(static_cast<TbDbMText::FlowDirection>(6)), Kcad::eInvalidInput);
    EXPECT_EQ(text.setLineSpacingStyle(static_cast<TbDb::LineSpacingStyle>(3)), Kcad::eInvalidInput);
    EXPECT_EQ(text.attachment(), TbDbMText::kBottomRight);
    EXPECT_EQ(text.flowDirection(), TbDbMText::kByStyle);
    EXPECT_EQ(text.lineSpacingStyle(), TbDb::kExactly);

    TbDbMTextImpTmpDisabledObjectCloseProc scope(text.mtextImp());
    EXPECT_EQ(scope.imp(), text.mtextImp());
}

TEST_F(MTextTest, FragmentsAreValuesWithOwnedLinePoints)
{
    const TbDbMTextFragment fresh;
    EXPECT_EQ(fresh.decorationPoints, nullptr);
    EXPECT_EQ(fresh.height, 1.0f);
    EXPECT_EQ(fresh.widthFactor, 1.0f);
    EXPECT_EQ(fresh.direction[0], 0.0f);
    EXPECT_EQ(fresh.color.value, 0x03000000u);
    EXPECT_EQ(fresh.color.alpha, 255);

    TbDbMTextFragment source = fragmentOf("abc", TbDbMTextFragment::kUnderlined);
    TbDbMTextFragment copy(source);
    TbDbMTextFragment assigned = fragmentOf("other", TbDbMTextFragment::kOverlined);
    assigned = source;
    for (const TbDbMTextFragment* made : { &copy, &assigned }) {
        EXPECT_EQ(describe(*made), describe(source));
        ASSERT_NE(made->decorationPoints, nullptr);
        EXPECT_NE(made->decorationPoints.get(), source.decorationPoints.get());
        EXPECT_NE(made->text.Buffer(), source.text.Buffer());
    }
    // A record is owned by the text once added: the caller's may change or go.
    TbDbMText text;
    text.mtextImp()->AddTextFragment(source);
    (*source.decorationPoints)[0] = TbGePoint3d(99, 99, 0);
    source.text.SetString("changed");
    EXPECT_STREQ(text.mtextImp()->fragments()[0].text.GetString(), "abc");
    EXPECT_EQ((*text.mtextImp()->fragments()[0].decorationPoints)[0], TbGePoint3d(0, 1, 0));
    assigned = TbDbMTextFragment();
    EXPECT_EQ(assigned.decorationPoints, nullptr);
}

TEST_F(MTextTest, CopyFilersCarryFragmentsTheUndoFilerOnlyProperties)
{
    TbDbMText source;
    setProperties(source, 2);
    source.mtextImp()->AddTextFragment(fragmentOf("one", TbDbMTextFragment::kUnderlined | TbDbMTextFragment::kBold));
    source.mtextImp()->AddTextFragment(fragmentOf(
        "two", TbDbMTextFragment::kStackTop | TbDbMTextFragment::kStackBottom | TbDbMTextFragment::kItalic, 7));

    // The copy filers' layout after the entity fields: the properties, the count, then per fragment
    // the values up to the colour, the four stack and line flags one by one, the line points, the
    // typeface and bold and italic as booleans.
    {
        TbDbDwgCopyFiler filer;
        ASSERT_EQ(source.dwgOutFields(&filer), Kcad::eOk);
        filer.seek(0, 0);
        TbDbEntity skipped;
        ASSERT_EQ(skipped.dwgInFields(&filer), Kcad::eOk);
        TbGePoint3d point;
        TbGeVector3d vector;
        double real = 0.0;
        signed char byte = 0;
        KvStringVariable string;
        for (int i = 0; i < 5; ++i) // location, direction, rotation, width, height
            i < 1 ? filer.readPoint3d(&point) : i < 2 ? filer.readVector3d(&vector) : filer.readReal(&real);
        filer.readInt8(&byte);
        filer.readInt8(&byte);
        filer.readStringVar(string);
        EXPECT_STREQ(string.GetString(), "{\\Lbig}\\Ptext");
        filer.readReal(&real);
        filer.readInt8(&byte);
        EXPECT_EQ(byte, TbDb::kExactly);
        short count = 0;
        filer.readInt16(&count);
        ASSERT_EQ(count, 2);
        for (const int fragment : { 0, 1 }) {
            filer.readPoint3d(&point);
            filer.readVector3d(&vector);
            filer.readVector3d(&vector);
            for (int s = 0; s < 3; ++s)
                filer.readStringVar(string);
            filer.readPoint3d(&point);
            for (int r = 0; r < 4; ++r)
                filer.readReal(&real);
            EXPECT_EQ(real, 1.0);
            TbCmColor color;
            filer.readColor(color);
            std::vector<int> flags(4);
            for (int& flag : flags) {
                filer.readInt8(&byte);
                flag = byte;
            }
            EXPECT_EQ(flags, fragment == 0 ? std::vector<int>({ 0, 0, 1, 0 }) : std::vector<int>({ 1, 1, 0, 0 }));
            for (int p = 0; p < 4; ++p)
                filer.readPoint3d(&point);
            EXPECT_EQ(point, fragment == 0 ? TbGePoint3d(4, 5, 0) : TbGePoint3d(0, 0, 0));
            filer.readStringVar(string);
            EXPECT_STREQ(string.GetString(), "Arial");
            bool bold = false, italic = false;
            filer.readBoolean(&bold);
            filer.readBoolean(&italic);
            EXPECT_EQ(bold, fragment == 0);
            EXPECT_EQ(italic, fragment == 1);
        }
    }

    // Copy, deep-clone and the unused type 11 read back every fragment and the properties.
    for (const int type : { 1, 6, 11 }) {
        TbDbDwgFilerImplement filer(static_cast<TbDb::FilerType>(type), TbDb::kKvEntityFileVersionCurrent);
        ASSERT_EQ(source.dwgOutFields(&filer), Kcad::eOk) << type;
        filer.seek(0, 0);
        TbDbMText read;
        read.mtextImp()->AddTextFragment(fragmentOf("replaced"));
        ASSERT_EQ(read.dwgInFields(&filer), Kcad::eOk) << type;
        EXPECT_EQ(describe(read), describe(source)) << type;
        EXPECT_EQ(propertiesOf(read), propertiesOf(source)) << type;
        EXPECT_TRUE(read.mtextImp()->isUpTextFragment()) << type << ": reading keeps the flag";
    }

    // Undo: the properties come back, the fragments stay those held before the read.
    TbDbUndoFiler undo;
    ASSERT_EQ(source.dwgOutFields(&undo), Kcad::eOk);
    undo.seek(0, 0);
    TbDbMText later;
    setProperties(later, 1);
    later.mtextImp()->AddTextFragment(fragmentOf("kept", TbDbMTextFragment::kOverlined));
    const std::vector<std::string> kept = describe(later);
    later.mtextImp()->SetIsUpTextFragment(false);
    ASSERT_EQ(later.dwgInFields(&undo), Kcad::eOk);
    EXPECT_EQ(propertiesOf(later), propertiesOf(source));
    EXPECT_EQ(describe(later), kept);
    EXPECT_FALSE(later.mtextImp()->isUpTextFragment());
}

TEST_F(MTextTest, ClonesAndDeepClones)
{
    // A copy with fragments is drawn from them; one without needs a layout.
    for (const bool withFragment : { true, false }) {
        TbDbMText source;
        setProperties(source, 2);
        if (withFragment)
            source.mtextImp()->AddTextFragment(fragmentOf("one", TbDbMTextFragment::kUnderlined));
        std::unique_ptr<TbRxObject> copy(source.clone());
        ASSERT_NE(copy, nullptr);
        ASSERT_TRUE(copy->isKindOf(TbDbMText::desc()));
        auto* text = static_cast<TbDbMText*>(copy.get());
        EXPECT_EQ(describe(*text), describe(source));
        EXPECT_EQ(propertiesOf(*text), propertiesOf(source));
        EXPECT_EQ(text->mtextImp()->isUpTextFragment(), !withFragment);
    }

    auto* original = new TbDbMText();
    original->mtextImp()->AddTextFragment(fragmentOf("deep"));
    const TbDbObjectId id = append(original);
    const TbDbObjectId block = addBlock("TARGET");
    TbDbObjectPointer<TbDbMText> source(id, TbDb::kForRead);
    TbDbObjectPointer<TbDbBlockTableRecord> owner(block, TbDb::kForWrite);
    TbDbIdMapping mapping;
    TbDbObject* clone = nullptr;
    ASSERT_EQ(source->deepClone(owner.object(), clone, mapping, true), Kcad::eOk);
    ASSERT_NE(clone, nullptr);
    auto* cloned = static_cast<TbDbMText*>(clone);
    EXPECT_EQ(describe(*cloned), describe(*source));
    EXPECT_FALSE(cloned->mtextImp()->isUpTextFragment());
    clone->close();

    // A base deep clone that fails (cloned already, no owner) gives 3.
    TbDbObject* again = nullptr;
    EXPECT_EQ(source->deepClone(owner.object(), again, mapping, true), Kcad::eInvalidInput);
    EXPECT_EQ(source->deepClone(nullptr, again, mapping, true), Kcad::eInvalidInput);
    EXPECT_EQ(again, nullptr);
}

TEST_F(MTextTest, TextsOfTheFragments)
{
    struct Case {
        std::vector<const char*> left;
        std::vector<const char*> right;
        bool differ;
    };
    const Case cases[] = {
        { { "a " }, { " a" }, false },
        { { "a" }, { "b" }, true },
        { {}, {}, false },
        { {}, { "  ", "" }, false },
        { { "ab" }, { "a", "b" }, false },
        { { "a", "b" }, { "a" }, true },
        { { "a\t" }, { "a" }, true },
    };
    for (const Case& c : cases) {
        TbDbMText left;
        TbDbMText right;
        for (const char* text : c.left)
            left.mtextImp()->AddTextFragment(fragmentOf(text));
        for (const char* text : c.right)
            right.mtextImp()->AddTextFragment(fragmentOf(text));
        EXPECT_EQ(left.mtextImp()->compareContent(&right), c.differ) << c.left.size() << " " << c.right.size();
        EXPECT_EQ(right.mtextImp()->compareContent(&left), c.differ);
    }

    TbDbMText text;
    text.setContents("never laid out");
    text.setLocation(TbGePoint3d(5, 6, 0));
    std::vector<KvStringA> all = { KvStringA("stale") };
    EXPECT_TRUE(text.getAllText(all));
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(text.mtextImp()->getOCSPostion(), TbGePoint3d(5, 6, 0));

    text.mtextImp()->AddTextFragment(fragmentOf("x", 0, 8));
    text.mtextImp()->AddTextFragment(TbDbMTextFragment());
    EXPECT_TRUE(text.getAllText(all));
    EXPECT_EQ(all, std::vector<KvStringA>({ KvStringA("x"), KvStringA("") }));
    EXPECT_EQ(text.mtextImp()->getOCSPostion(), TbGePoint3d(8, 2, 3));
}

TEST_F(MTextTest, RuntimeClassAndTheDrawingTool)
{
    TbRxClass* cls = Kv::ClassDictionaryAt(short(50));
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls, TbDbMText::desc());
    EXPECT_EQ(cls->name(), KvStringA("TbDbMText"));
    ASSERT_NE(cls->GetParent(), nullptr);
    EXPECT_EQ(cls->GetParent()->name(), KvStringA("TbDbEntity"));
    EXPECT_EQ(cls->DXF0(), KvStringA("MTEXT"));
    EXPECT_EQ(cls->App(), KvStringA("多行文字"));
    EXPECT_EQ(cls->GetFileId(), 50);
    std::unique_ptr<TbRxObject> made(cls->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), TbDbMText::desc());

    const TbDbObjectId block = addBlock("NOTES");
    TbDbObjectId id;
    {
        TbDbObjectPointer<TbDbBlockTableRecord> record(block, TbDb::kForWrite);
        TbDbMText* text = Kv::AddMText(record.object(), "a\\Pb", TbGePoint3d(1, 2, 0), 10, 2.5, 0.3,
            TbGeVector3d(1, 0, 0), 5, 1, 1.5, TbDb::kExactly);
        ASSERT_NE(text, nullptr);
        id = text->objectId();
        text->close();
    }
    ASSERT_FALSE(id.isNull());
    TbDbObjectPointer<TbDbMText> text(id, TbDb::kForRead);
    ASSERT_NE(text.object(), nullptr);
    EXPECT_EQ(text->ownerId(), block);
    EXPECT_STREQ(text->contents().c_str(), "a\\Pb");
    EXPECT_EQ(text->location(), TbGePoint3d(1, 2, 0));
    EXPECT_EQ(text->width(), 10.0);
    EXPECT_EQ(text->textHeight(), 2.5);
    EXPECT_EQ(text->rotation(), static_cast<double>(0.3f));
    const float* direction = text->mtextImp()->m_direction;
    EXPECT_EQ(std::vector<float>(direction, direction + 3), std::vector<float>({ 1, 0, 0 }));
    EXPECT_EQ(text->attachment(), TbDbMText::kMiddleCenter);
    EXPECT_EQ(text->flowDirection(), TbDbMText::kLtoR);
    EXPECT_EQ(text->lineSpacingFactor(), 1.5);
    EXPECT_EQ(text->lineSpacingStyle(), TbDb::kExactly);

    std::unique_ptr<TbDbMText> loose(Kv::AddMText(
        nullptr, "loose", TbGePoint3d(0, 0, 0), 0, 1, 0, TbGeVector3d(1, 0, 0), 1, 1, 1, TbDb::kAtLeast));
    ASSERT_NE(loose, nullptr);
    EXPECT_TRUE(loose->objectId().isNull());
    EXPECT_STREQ(loose->contents().c_str(), "loose");
}

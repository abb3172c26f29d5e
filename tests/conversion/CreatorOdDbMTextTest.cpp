/*
 * Multiline texts are converted between kit and engine, first one by one through the converter and
 * finally as whole drawings. On reading, the engine text gets its fragments either from the kit's
 * layout, which reaches the converter through a global hook, or from the engine's own layout. The
 * fixture saves and restores that hook, and a spy put in its place shows which path was taken.
 * Writing is checked for value limits and annotative data, and the corpus test compares values
 * recorded by handle after each crossing.
 */
#include "ConversionTestSupport.h"

#include "conversion/CreatorOdDbMText.h"
#include "conversion/KvOdString.h"
#include "database/core/KvTbut.h"
#include "database/core/resbuf.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbSymbolTableRecord.h"
#include "database/text/TbDbMText.h"
#include "kit/db/OdDbAnnotativeObjectPE.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"

#include <filesystem>
#include <strings.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The layout the tests install in the kit: it records the width of each text it lays out and
// emits one fragment.
struct LayoutSpy {
    // Static because the hook is a plain function pointer with no object behind it. The values
    // therefore outlive a test, and calls has to be reset before it is counted.
    static inline int calls = 0;
    static inline double width = 0.0;

    static OdResult layout(const OdDbMText& text, OdGiWorldDraw*, OdDbMTextEnum emit, void* param)
    {
        ++calls;
        // Records the width as it stands during the call, which is how a temporary widening by the
        // converter becomes visible.
        width = text.width();
        OdDbMTextFragment fragment;
        fragment.text = OdString(L"piece");
        // The param belongs to whoever installed the callback, so it is handed back untouched.
        emit(&fragment, param);
        return eOk;
    }
};

// Tests the text converter alone, with a kit layout hook that each test may replace.
class MTextConverterTest : public ConverterTest<CreatorOdDbMText> {
protected:
    void SetUp() override
    {
        ConverterTest<CreatorOdDbMText>::SetUp();
        // The hook is shared by the whole process, so the one in force is kept here before a test
        // can install the spy.
        previousHook = OdDbMText::layoutHook();
        LayoutSpy::calls = 0;
    }
    void TearDown() override
    {
        // Without this the spy would stay in place for later tests, and their texts would all be
        // laid out as "piece".
        OdDbMText::setLayoutHook(previousHook);
        ConverterTest<CreatorOdDbMText>::TearDown();
    }

    OdDbObjectId addTextStyle(const wchar_t* name, const wchar_t* fontFile)
    {
        // The table is opened for write because a record is added to it. The returned id is what a
        // text needs to use the style.
        OdDbTextStyleTablePtr table = odDatabase->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
        OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
        style->setName(OdString(name));
        style->setFileName(OdString(fontFile));
        return table->add(style);
    }

    // A kit text in model space (the converter opens it for write to widen it).
    OdDbMTextPtr addKitText(OdDbObjectId style, const OdString& contents, const OdGeVector3d& normal)
    {
        OdDbMTextPtr text = OdDbMText::createObject();
        // Defaults go in first, so that the style, normal and width set afterwards are the ones
        // that last.
        text->setDatabaseDefaults(odDatabase);
        text->setTextStyle(style);
        text->setContents(contents);
        text->setNormal(normal);
        // This width is the base of the later expectations: 10 in the engine text, 12 during the
        // kit's layout.
        text->setWidth(10.0);
        OdDbBlockTableRecordPtr modelSpace = odDatabase->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        modelSpace->appendOdDbEntity(text);
        return text;
    }

    std::unique_ptr<TbDbMText> read(OdDbMText* text)
    {
        // The converter returns a raw pointer that the caller owns; the unique_ptr deletes it, as
        // the text is in no database. The cast relies on this converter producing multiline texts.
        return std::unique_ptr<TbDbMText>(static_cast<TbDbMText*>(creator.GetKvEntity(text, nullptr)));
    }

    OdDbMTextPtr write(TbDbMText& text)
    {
        // The context stays in writing mode after this call, so a test that reads as well has to
        // read first.
        context->SetReading(false);
        OdDbBlockTableRecordPtr modelSpace = odDatabase->getModelSpaceId().safeOpenObject();
        // The new text is not appended to model space here. A test that needs it there appends it
        // itself.
        return OdDbMTextPtr(creator.GetOdEntity(&text, modelSpace.get()));
    }

    OdDbMTextLayoutHook previousHook = nullptr;
};

} // namespace

TEST_F(MTextConverterTest, TheLayoutFollowsFontContentsAndNormal)
{
    OdDbMText::setLayoutHook(&LayoutSpy::layout);
    const OdDbObjectId shx = addTextStyle(L"Shx", L"txt.shx");
    // The upper-case extension is deliberate input: the expectations below hold only if a font
    // collection is recognised whatever the case of its extension.
    const OdDbObjectId ttc = addTextStyle(L"Collection", L"SimSun.TTC");
    // 200 plain characters count as long contents, while the 5 of "short" do not.
    const OdString ascii(L'a', 200);
    // Only seven characters, two of them outside ASCII, so this string qualifies by its characters
    // and not by its length. The space after the second escape also ends it.
    const OdString wide(L"\x6587\x5b57 text");
    struct Case {
        const char* name;
        OdDbObjectId style;
        OdString contents;
        OdGeVector3d normal;
        // True when the kit's layout is expected to run and supply the fragments, false when the
        // engine lays the text out.
        bool fragments;
    };
    // The engine's own layout needs three things together: a collection font, contents that are
    // long or not ASCII, and a +Z normal. The first row fails on the font, the third on the
    // contents and the fourth on the normal; the other two rows meet all three.
    const Case cases[] = {
        { "shx font, long ASCII", shx, ascii, OdGeVector3d::kZAxis, true },
        { "collection font, long ASCII, +Z", ttc, ascii, OdGeVector3d::kZAxis, false },
        { "collection font, short ASCII", ttc, OdString(L"short"), OdGeVector3d::kZAxis, true },
        { "collection font, non-ASCII, -Z", ttc, wide, -OdGeVector3d::kZAxis, true },
        { "collection font, non-ASCII, +Z", ttc, wide, OdGeVector3d::kZAxis, false },
    };
    for (const Case& c : cases) {
        // The counter is static and would otherwise add up over the rows, while each row expects
        // exactly 0 or 1.
        LayoutSpy::calls = 0;
        OdDbMTextPtr text = addKitText(c.style, c.contents, c.normal);
        std::unique_ptr<TbDbMText> own = read(text.get());
        EXPECT_EQ(LayoutSpy::calls, c.fragments ? 1 : 0) << c.name;
        if (!c.fragments) {
            // The engine lays the contents out itself.
            std::string joined;
            for (const TbDbMTextFragment& fragment : own->mtextImp()->fragments())
                joined += fragment.text.GetString();
            // The contents carry no formatting codes, so the fragments put together must give back
            // the very same string.
            EXPECT_EQ(joined, std::string(own->contents())) << c.name;
        } else {
            EXPECT_EQ(own->mtextImp()->fragments().size(), 1u) << c.name;
        }
        EXPECT_EQ(own->width(), 10.0) << c.name << ": the engine text keeps the width read";
        if (c.fragments) {
            // 10 times 1.2 is 12. The widening touches only the kit text, since the engine text
            // was just found to have kept 10.
            EXPECT_DOUBLE_EQ(LayoutSpy::width, 12.0) << c.name << ": the kit text is widened before the explosion";
            EXPECT_STREQ(own->mtextImp()->fragments()[0].text.GetString(), "piece") << c.name;
        }
    }
    // The scale is shared static state that multiplies fragment widths, so a read must leave it at
    // 1.0 or the next text would inherit it.
    EXPECT_EQ(CreatorOdDbMText::s_dGetTextFragWidthScale, 1.0);
}

TEST_F(MTextConverterTest, FragmentsCarryTheirMembers)
{
    OdDbMTextFragment fragment;
    fragment.location = OdGePoint3d(1, 2, 3);
    fragment.text = OdString(L"abc");
    fragment.font = OdString(L"txt.shx");
    fragment.bigfont = OdString(L"gbcbig.shx");
    fragment.extents = OdGePoint2d(9, 9);
    fragment.capsHeight = 2.5;
    fragment.widthFactor = 0.8;
    fragment.obliqueAngle = 0.25;
    fragment.trackingFactor = 3.0;
    fragment.vertical = true;
    fragment.stackTop = true;
    fragment.stackBottom = true;
    fragment.underlined = true;
    // Off, although the overline points below are filled: the single underline flag is enough for
    // both pairs of points to be carried over.
    fragment.overlined = false;
    fragment.underPoints[0] = OdGePoint3d(1, 0, 0);
    fragment.underPoints[1] = OdGePoint3d(2, 0, 0);
    fragment.overPoints[0] = OdGePoint3d(3, 0, 0);
    fragment.overPoints[1] = OdGePoint3d(4, 0, 0);
    // Odd values that must not turn up in the result, where only the underline and overline points
    // have a place.
    fragment.strikePoints[0] = OdGePoint3d(7, 7, 7);
    fragment.fontname = OdString(L"Arial");
    fragment.charset = 134;
    fragment.bold = true;
    fragment.italic = false;
    fragment.color.setColorIndex(1);

    TbDbMText text;
    // A scale of 2.0 turns the width factor 0.8 into the 1.6 expected below. The check that
    // follows is an EXPECT, so a failure there still reaches the line that sets the scale back.
    CreatorOdDbMText::s_dGetTextFragWidthScale = 2.0;
    EXPECT_EQ(CreatorOdDbMText::GetTextFrag(&fragment, text.mtextImp()), 1);
    CreatorOdDbMText::s_dGetTextFragWidthScale = 1.0;
    ASSERT_EQ(text.mtextImp()->fragments().size(), 1u);
    const TbDbMTextFragment& own = text.mtextImp()->fragments()[0];
    EXPECT_EQ(own.location, TbGePoint3d(1, 2, 3));
    EXPECT_STREQ(own.text.GetString(), "abc");
    EXPECT_STREQ(own.fontFile.GetString(), "txt.shx");
    EXPECT_STREQ(own.bigFontFile.GetString(), "gbcbig.shx");
    EXPECT_STREQ(own.typeface.GetString(), "Arial");
    EXPECT_EQ(own.height, 2.5f);
    EXPECT_EQ(own.widthFactor, 1.6f);
    EXPECT_EQ(own.obliqueAngle, 0.25f);
    // The fragment was given no direction, so this is the default X axis.
    EXPECT_EQ(own.direction[0], 1.0f);
    EXPECT_EQ(own.direction[1], 0.0f);
    EXPECT_EQ(own.direction[2], 0.0f);
    // The top byte 3 marks a true colour, as in the table below, and the rest is pure red: colour
    // index 1 arrives resolved to its RGB value.
    EXPECT_EQ(own.color.value, 0x03FF0000u);
    EXPECT_EQ(own.color.alpha, 255);
    // An exact match, so the flags that are off, and the vertical one that is on, must add no bit
    // of their own.
    EXPECT_EQ(own.flags,
        TbDbMTextFragment::kUnderlined | TbDbMTextFragment::kBold | TbDbMTextFragment::kStackTop
            | TbDbMTextFragment::kStackBottom);
    ASSERT_NE(own.decorationPoints, nullptr);
    const TbDbMTextFragment::DecorationPoints points
        = { TbGePoint3d(1, 0, 0), TbGePoint3d(2, 0, 0), TbGePoint3d(3, 0, 0), TbGePoint3d(4, 0, 0) };
    EXPECT_EQ(*own.decorationPoints, points);

    // Without either line flag there are no line points; colours by their method.
    fragment.underlined = false;
    struct ColourCase {
        OdCmEntityColor::ColorMethod method;
        // The expected top byte of the engine colour value, which tells how the colour is to be
        // found.
        uint32_t expected;
    };
    const ColourCase colours[] = {
        { OdCmEntityColor::kByLayer, 1 },
        { OdCmEntityColor::kByBlock, 2 },
        { OdCmEntityColor::kForeground, 6 },
        { OdCmEntityColor::kNone, 9 },
        { OdCmEntityColor::kByColor, 3 },
    };
    for (const ColourCase& c : colours) {
        // Built afresh for each row, since changing the method alters the colour. The kByColor row
        // keeps it as constructed.
        fragment.color = OdCmEntityColor(10, 20, 30);
        if (c.method != OdCmEntityColor::kByColor)
            fragment.color.setColorMethod(c.method);
        TbDbMText other;
        CreatorOdDbMText::GetTextFrag(&fragment, other.mtextImp());
        const TbDbMTextFragment& result = other.mtextImp()->fragments()[0];
        EXPECT_EQ(result.color.value >> 24, c.expected) << c.method;
        EXPECT_EQ(result.decorationPoints, nullptr);
        if (c.method == OdCmEntityColor::kByColor) {
            // 10, 20, 30 in hexadecimal are 0A, 14, 1E. For the other methods the low bytes are
            // not compared.
            EXPECT_EQ(result.color.value & 0xFFFFFFu, 0x0A141Eu);
        }
    }
}

TEST_F(MTextConverterTest, WritingKeepsValuesInRange)
{
    struct Case {
        double spacing;
        double expectedSpacing;
        double size;
        double expectedSize;
        int attachment;
    };
    // Spacing is kept from 0.25 to 4.0, both ends included; 5.0 and 0.1 fall back to 1.0 and are
    // not moved to the nearer end. Sizes of 0 and 1e-11 are raised to 1e-9. Attachments 0 and 10
    // lie just outside the valid 1 to 9.
    const Case cases[] = {
        { 5.0, 1.0, 0.0, 1e-9, 0 },
        { 0.25, 0.25, 2.0, 2.0, 5 },
        { 4.0, 4.0, 1e-11, 1e-9, 9 },
        { 0.1, 1.0, 3.0, 3.0, 10 },
    };
    // An untouched kit text supplies the default attachment, which is what an out-of-range value
    // has to leave in place.
    OdDbMTextPtr fresh = OdDbMText::createObject();
    for (const Case& c : cases) {
        TbDbMText own;
        own.setContents("contents");
        own.setLineSpacingFactor(c.spacing);
        own.setTextHeight(c.size);
        // Height and width share one input because the same lower limit applies to both.
        own.setWidth(c.size);
        own.setAttachment(static_cast<TbDbMText::AttachmentPoint>(c.attachment));
        OdDbMTextPtr text = write(own);
        EXPECT_EQ(text->lineSpacingFactor(), c.expectedSpacing) << c.spacing;
        EXPECT_EQ(text->textHeight(), c.expectedSize) << c.size;
        EXPECT_EQ(text->width(), c.expectedSize) << c.size;
        EXPECT_EQ(int(text->attachment()), c.attachment >= 1 && c.attachment <= 9 ? c.attachment : int(fresh->attachment()));
        EXPECT_EQ(text->contents(), OdString(L"contents"));
    }
}

TEST_F(MTextConverterTest, AnnotativeTextsStayAnnotative)
{
    TbDbObjectId id;
    {
        // Everything opened for write in this block is closed at its end, so the text can be
        // opened again by its id for reading.
        TbDbObject* object = nullptr;
        ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, database->modelSpace(), TbDb::kForWrite), Kcad::eOk);
        auto* record = static_cast<TbDbBlockTableRecord*>(object);
        auto* text = new TbDbMText();
        // Appending hands the text over to the database and fills in the id. From here on it is
        // closed, never deleted.
        record->appendAcDbEntity(id, text);
        // Each value follows its group code: 1001 names the application, 1000 is a string, 1002 a
        // brace and 1070 a short integer. The braces must pair up, and the final 0 ends the
        // argument list.
        resbuf* chain = Kv::tbutBuildList(1001, "AcadAnnotative", 1000, "AnnotativeData", 1002, "{", 1070, 1, 1070, 1,
            1002, "}", 0);
        text->setXData(chain);
        Kv::tbutRelRb(chain);
        text->close();
        record->close();
    }
    TbDbObject* object = nullptr;
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead), Kcad::eOk);
    auto* own = static_cast<TbDbMText*>(object);
    // Makes sure the engine accepts the list as annotative; otherwise a failure further down could
    // come from the input and not from the conversion.
    ASSERT_TRUE(own->isAnnotativeByXdata());
    OdDbMTextPtr text = write(*own);
    object->close();
    OdDbBlockTableRecordPtr modelSpace = odDatabase->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    // The converted text joins the drawing before its annotative state is asked for.
    modelSpace->appendOdDbEntity(text);
    OdDbAnnotativeObjectPEPtr annotative = OdDbAnnotativeObjectPE::cast(text.get());
    ASSERT_FALSE(annotative.isNull());
    EXPECT_TRUE(annotative->annotative(text.get()));
    EXPECT_FALSE(text->xData(OdString(L"AcadAnnotative")).isNull());
}

// The multiline texts of real drawings arrive with their properties and are written back equal.
TEST_F(ConversionTest, CorpusMultilineTextsCrossBothWays)
{
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path& file : corpusDxfFiles()) {
        const std::string name = file.filename().string();
        // Leader.dxf is taken from every folder, Text.dxf only from the one named 2007.
        if (name == "Leader.dxf" || (name == "Text.dxf" && file.parent_path().filename() == "2007"))
            files.push_back(file);
    }
    if (files.empty())
        GTEST_SKIP() << "no shared drawings";
    // Plain copies of the values, with no kit pointers, because the drawing they come from is
    // replaced before the second comparison.
    struct Values {
        std::string contents;
        OdGePoint3d location;
        double height;
        double width;
        int attachment;
        double rotation;
        std::string style;
    };
    int texts = 0;
    for (const std::filesystem::path& file : files) {
        odDatabase = readDxfFile(file, &services());
        database = std::make_unique<TbDbDatabase>();
        // Keyed by handle, the one thing that identifies a text in the original, in the engine and
        // in the rewritten drawing.
        std::map<uint64_t, Values> originals;
        {
            OdDbBlockTableRecordPtr modelSpace = odDatabase->getModelSpaceId().safeOpenObject();
            // Walks only the entities directly in model space; texts inside other blocks are not
            // recorded.
            for (OdDbObjectIteratorPtr it = modelSpace->newIterator(); !it->done(); it->step()) {
                OdDbMTextPtr text = OdDbMText::cast(it->entity().get());
                if (text.isNull())
                    continue;
                OdDbTextStyleTableRecordPtr style = text->textStyle().safeOpenObject();
                originals[OdUInt64(text->getDbHandle())] = { KvOdString(text->contents()), text->location(),
                    text->textHeight(), text->width(), int(text->attachment()), text->rotation(),
                    KvOdString(style->getName()) };
            }
        }
        {
            // The inner block ends the reading conversion before the kit database it works on is
            // replaced.
            KvOptDatabase reading(odDatabase.get(), database.get(), nullptr, KvStringA());
            std::set<KvStringA> names;
            ASSERT_TRUE(reading.Od2Tb(names, Kcad::kReadContentStandard, nullptr)) << file;
        }
        for (const auto& [handle, expected] : originals) {
            TbDbObject* object = nullptr;
            ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, engineIdOf(handle), TbDb::kForRead), Kcad::eOk) << file;
            ASSERT_TRUE(object->isKindOf(TbDbMText::desc())) << file;
            auto* own = static_cast<TbDbMText*>(object);
            EXPECT_EQ(own->contents(), expected.contents) << file;
            EXPECT_EQ(own->location().x, expected.location.x) << file;
            // Only x and y are compared on this side; the full point, z included, is compared
            // after writing back.
            EXPECT_EQ(own->location().y, expected.location.y) << file;
            // The engine text keeps its sizes and its rotation in single precision.
            EXPECT_EQ(own->textHeight(), static_cast<float>(expected.height)) << file;
            EXPECT_EQ(own->width(), static_cast<float>(expected.width)) << file;
            EXPECT_EQ(own->attachment(), expected.attachment) << file;
            EXPECT_EQ(own->rotation(), static_cast<float>(expected.rotation)) << file;
            TbDbObject* style = nullptr;
            ASSERT_EQ(Kv::tbdbOpenTbDbObject(style, own->textStyle(), TbDb::kForRead), Kcad::eOk) << file;
            KvStringA styleName;
            static_cast<TbDbSymbolTableRecord*>(style)->getName(styleName);
            // Symbol names compare without case: "STANDARD" of an older file is the engine's "Standard".
            EXPECT_EQ(strcasecmp(styleName.c_str(), expected.style.c_str()), 0) << file << ' ' << styleName;
            style->close();
            object->close();
            ++texts;
        }

        // Writing starts from a new drawing, so a text found there by its old handle can only have
        // come out of the engine.
        odDatabase = services().createDatabase(true, OdDb::kEnglish);
        KvOptDatabase writing(odDatabase.get(), database.get(), nullptr, KvStringA());
        ASSERT_TRUE(writing.Tb2Od()) << file;
        for (const auto& [handle, expected] : originals) {
            OdDbObjectId id = odDatabase->getOdDbObjectId(OdDbHandle(handle));
            // Unlike safeOpenObject, openObject answers null for an id that cannot be opened, so a
            // missing text fails the assertion with its file and handle and does not throw.
            OdDbMTextPtr text = OdDbMText::cast(id.openObject().get());
            ASSERT_FALSE(text.isNull()) << file << " " << handle;
            EXPECT_EQ(std::string(KvOdString(text->contents())), expected.contents) << file;
            EXPECT_EQ(text->location(), expected.location) << file;
            // The passage through the engine has rounded the value to single precision, so the
            // original is rounded the same way before comparing.
            EXPECT_EQ(text->textHeight(), static_cast<float>(expected.height)) << file;
            EXPECT_EQ(text->width(), static_cast<float>(expected.width)) << file;
            EXPECT_EQ(int(text->attachment()), expected.attachment) << file;
            // Rotation alone gets a tolerance, and 1e-12 is far finer than a single-precision step
            // near 1, about 1e-7.
            EXPECT_NEAR(text->rotation(), static_cast<float>(expected.rotation), 1e-12) << file;
            OdDbTextStyleTableRecordPtr style = text->textStyle().safeOpenObject();
            EXPECT_EQ(strcasecmp(KvOdString(style->getName()).c_str(), expected.style.c_str()), 0) << file;
        }
    }
    // Guards against passing on nothing: drawings without any multiline text would skip every
    // check in the loops.
    EXPECT_GT(texts, 0);
}

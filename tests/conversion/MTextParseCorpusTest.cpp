/*
 * Tests multiline text from parsing its contents to laying it out in lines, on shared drawings and
 * on texts made in the tests. The fixtures build on one another: the first reads a drawing into
 * both databases, the next puts font managers into the kernel data, and the last installs the
 * layout hook through which the kit asks for fragments. Because hook, fonts and font fix-up are
 * global state, they are set before a conversion and put back afterwards. The closing tests run
 * the same texts through two hooks and demand identical fragments. Tests that depend on shared
 * drawings skip themselves when none of theirs is present.
 */
#include "ConversionTestSupport.h"

#include "database/tables/TbDbTextStyleTable.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "conversion/CreatorOdDbMText.h"
#include "conversion/KvMTextLayout.h"
#include "database/text/CMtextParse.h"
#include "database/text/KvShxFilesManage.h"
#include "database/text/KvTrueTypeFontManager.h"
#include "database/text/MTextFragmentOutput.h"
#include "database/text/TbDbMTextImp.h"
#include "foundation/KernelData.h"
#include "foundation/KvIconv.h"
#include "foundation/KvKernel.h"
#include "database/text/TbDbMText.h"
#include "geometry/facade/KvExtents.h"
#include "geometry/facade/KvTDrawing.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace KvNewText;

namespace {

// Reads a shared drawing into the engine database as the bridge does; false when it is absent.
class MTextCorpusTest : public ConversionTest {
protected:
    bool read(const char* relative)
    {
        // With an empty corpus folder the joined path would be relative to the working directory,
        // so the folder is tested as well as the file.
        const std::filesystem::path path = std::filesystem::path(KV_CORPUS_DIR) / relative;
        if (std::string(KV_CORPUS_DIR).empty() || !std::filesystem::is_regular_file(path))
            return false;
        odDatabase = readDxfFile(path, &services());
        // Replaces the engine database of an earlier call, so ids and objects obtained before a
        // second read() must no longer be used.
        database = std::make_unique<TbDbDatabase>();
        KvOptDatabase reading(odDatabase.get(), database.get(), nullptr, KvStringA());
        std::set<KvStringA> names;
        // A failed conversion is recorded, but the function still returns true: the result only
        // tells whether the drawing was found.
        EXPECT_TRUE(reading.Od2Tb(names, Kcad::kReadContentStandard, nullptr)) << relative;
        return true;
    }
    // The engine ids of the model space's multiline texts.
    std::vector<TbDbObjectId> texts()
    {
        // Walks the kit's model space and finds each engine counterpart by handle, so it relies on
        // the conversion having kept the handles. The order is that of the kit's iterator.
        std::vector<TbDbObjectId> out;
        OdDbBlockTableRecordPtr modelSpace = odDatabase->getModelSpaceId().safeOpenObject();
        for (OdDbObjectIteratorPtr it = modelSpace->newIterator(); !it->done(); it->step()) {
            // cast() gives a null pointer for an entity of another type, which filters out
            // everything but multiline texts.
            if (!OdDbMText::cast(it->entity().get()).isNull())
                out.push_back(engineIdOf(OdUInt64(it->entity()->getDbHandle())));
        }
        return out;
    }
    TbDbObjectId style(const char* name)
    {
        TbDbTextStyleTable* table = nullptr;
        EXPECT_EQ(database->getSymbolTable(table, TbDb::kForRead), Kcad::eOk);
        TbDbObjectId id;
        EXPECT_EQ(table->getAt(name, id), Kcad::eOk) << name;
        table->close();
        return id;
    }
};

} // namespace

// Converts the "Standard" style of two drawings, one with a TrueType face and one with a plain
// font file, into the format a parse starts from. A missing drawing is passed over, and the test
// skips only when both are absent.
TEST_F(MTextCorpusTest, RealTextStylesGiveTheStartingFormat)
{
    struct Case {
        const char* file;
        const char* fontFile;
        const char* typeface;
    } cases[] = { { "libredwg/2007/Text.dxf", "arial.ttf", "Arial" }, { "libredwg/sample_2000.dxf", "txt", "" } };
    int read = 0;
    for (const Case& c : cases) {
        // The local counter hides the fixture's method of the same name, so the call needs this->.
        if (!this->read(c.file))
            continue;
        ++read;
        CTextFragmentStyle format;
        ASSERT_TRUE(CMtextParse::ArxTextStyleToTextFragmentStyle(style("Standard"), format)) << c.file;
        EXPECT_EQ(format.fontFile, c.fontFile) << c.file;
        EXPECT_EQ(format.typeface, c.typeface) << c.file;
        EXPECT_EQ(format.widthFactor, 1.0) << c.file;
        EXPECT_EQ(format.obliqueAngle, 0.0) << c.file;
        // A text style height of 0 means that the style fixes no height, leaving it to the text.
        EXPECT_EQ(format.height, 0.0) << c.file;
        EXPECT_EQ(format.vertical, 0) << c.file;
    }
    if (read == 0)
        GTEST_SKIP() << "no shared drawings";
}

// Parses the one multiline text of a real drawing and checks that it splits into words, all on the
// first line of the first paragraph.
TEST_F(MTextCorpusTest, RealContentsParseIntoWords)
{
    if (!read("libredwg/2007/Text.dxf"))
        GTEST_SKIP() << "no shared drawings";
    const std::vector<TbDbObjectId> ids = texts();
    ASSERT_EQ(ids.size(), 1u);
    TbDbObject* object = nullptr;
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, ids[0], TbDb::kForRead), Kcad::eOk);
    auto* text = static_cast<TbDbMText*>(object);
    std::vector<CMtextFragment> fragments;
    std::vector<CMtextParagraphStyle> styles;
    std::vector<CMtextParagraph> paragraphs;
    // Success is 1 here, unlike CMtextParse::DoImp() and Do(), which answer 0.
    EXPECT_EQ(gr_mtextparse(fragments, styles, paragraphs, text, 30), 1);
    EXPECT_EQ(fragments.size(), 19u);
    std::wstring joined;
    for (const CMtextFragment& f : fragments) {
        EXPECT_EQ(f.kind, CMtextFragment::kText);
        EXPECT_EQ(f.lineNo, 1);
        EXPECT_EQ(f.paragraph, 0);
        // A fragment that contains a space must end with one: "word " passes and "two words"
        // fails.
        EXPECT_TRUE(f.text.find(L' ') == std::wstring::npos || f.text.back() == L' ');
        joined += f.text;
    }
    const std::string contents = text->contents();
    // The spaces stay at the ends of the words, so joining the fragments without separators must
    // give back the contents. Widening byte by byte is enough for plain ASCII text.
    EXPECT_EQ(joined, std::wstring(contents.begin(), contents.end()));
    object->close();
}

// Checks, for the same drawing saved in several formats, that a single word comes out as one
// fragment. The text is recognised by its contents, and others in the model space are only opened
// and closed.
TEST_F(MTextCorpusTest, LeaderAnnotationsAreOneRun)
{
    int checked = 0;
    for (const char* folder : { "2000", "2004", "2007", "2010", "2013", "2018", "r14" }) {
        const std::string file = std::string("libredwg/") + folder + "/Leader.dxf";
        if (!read(file.c_str()))
            continue;
        // texts() is asked again after each read(), because the ids of the previous drawing went
        // away with its database.
        for (const TbDbObjectId id : texts()) {
            TbDbObject* object = nullptr;
            ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead), Kcad::eOk);
            auto* text = static_cast<TbDbMText*>(object);
            if (text->contents() == "MTEXT") {
                std::vector<CMtextFragment> fragments;
                std::vector<CMtextParagraphStyle> styles;
                std::vector<CMtextParagraph> paragraphs;
                EXPECT_EQ(gr_mtextparse(fragments, styles, paragraphs, text, 30), 1) << file;
                ASSERT_EQ(fragments.size(), 1u) << file;
                EXPECT_EQ(fragments[0].text, L"MTEXT") << file;
                ++checked;
            }
            object->close();
        }
    }
    if (checked == 0)
        GTEST_SKIP() << "no shared drawings";
    // This counts texts, not files. Once one has been found at least six are required, so a corpus
    // holding only a few of these drawings fails rather than skips.
    EXPECT_GE(checked, 6);
}

namespace {

// Keeps the advance of every record it is handed.
class AdvanceOutput : public MTextFragmentOutput {
public:
    using MTextFragmentOutput::MTextFragmentOutput;
    // Saves the advance from lower[0] before the base class receives the array by non-const
    // reference and could change it. The call is then passed on, so the text gets its records as
    // usual and advances[i] belongs to record i.
    int outputMtextFragment(double (&position)[3], CTextFragmentStyle& style, const wchar_t* text, double (&lower)[3],
        double (&upper)[3]) override
    {
        advances.push_back(lower[0]);
        return MTextFragmentOutput::outputMtextFragment(position, style, text, lower, upper);
    }
    std::vector<double> advances;
};

// The fonts shipped beside the program, in the kernel data.
class ShippedFontsTest : public MTextCorpusTest {
protected:
    void SetUp() override
    {
        MTextCorpusTest::SetUp();
        // The path must be set before init(), which is given the path read back from the
        // converter.
        KvIconv::setDataFilePath(std::string(Kv::GetDllPath()) + "kviconv.data");
        KvIconv::Instance()->init(KvIconv::dataFilePath());
        registry.Init();
        manager.init();
        // The kernel data is handed plain pointers to members of this fixture, so they hold only
        // as long as the fixture does.
        KernelData::Instance()->m_pShxFilesManage = &registry;
        KernelData::Instance()->m_pTrueTypeFontManager = &manager;
    }
    void TearDown() override
    {
        // Cleared before the managers are destroyed with the fixture; otherwise the global kernel
        // data would point at dead objects in the next test.
        KernelData::Instance()->m_pShxFilesManage = nullptr;
        KernelData::Instance()->m_pTrueTypeFontManager = nullptr;
        MTextCorpusTest::TearDown();
    }
    KvShxFilesManage registry;
    KvTTF::KvTrueTypeFontManager manager;
};

} // namespace

// Lays a real text out at its own width and at 5.0, then measures each line again with the font
// and compares it with the recorded advance, the width and the line distance. Afterwards it
// replaces the contents to check the exact spacing of plain capitals.
TEST_F(ShippedFontsTest, RealTextIsLaidOutInLinesWithinItsWidth)
{
    if (!read("libredwg/2007/Text.dxf"))
        GTEST_SKIP() << "no shared drawings";
    const std::vector<TbDbObjectId> ids = texts();
    ASSERT_EQ(ids.size(), 1u);
    TbDbObject* object = nullptr;
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, ids[0], TbDb::kForWrite), Kcad::eOk);
    auto* text = static_cast<TbDbMText*>(object);
    const std::string contents = text->contents();
    for (const double width : { double(text->width()), 5.0 }) {
        text->setWidth(width);
        // Drops the records of the previous layout, so that records and advances both describe
        // this pass alone.
        text->mtextImp()->clearFragments();
        AdvanceOutput output(text);
        ASSERT_EQ(CMtextParse::DoImp(output, text, 30), 0);
        const std::vector<TbDbMTextFragment>& records = text->mtextImp()->fragments();
        ASSERT_EQ(records.size(), output.advances.size());
        std::string joined;
        for (size_t i = 0; i < records.size(); ++i) {
            const std::string line = records[i].text.GetString();
            joined += line;
            // A line counts as one word when it has no space or its first space is its last
            // character: in "concrete " the space is at 8 and 8 + 1 equals the size of 9. Such a
            // line may exceed the width, as it offers no earlier place to break.
            const bool oneWord = line.find(' ') == std::string::npos || line.find(' ') + 1 == line.size();
            // The line fits up to its last character that is not a space (the spaces after it may
            // reach past the width).
            std::string inked = line;
            while (!inked.empty() && inked.back() == ' ')
                inked.pop_back();
            KvExtents box;
            KvT::CalceTrueTypeFontSize(inked.c_str(), records[i].height, records[i].widthFactor,
                records[i].typeface.GetString(), box, nullptr);
            EXPECT_LE(box.maxX - box.minX, output.advances[i] + 1e-9) << line;
            // The small allowance absorbs rounding in the measurement.
            EXPECT_TRUE(box.maxX - box.minX <= width + 1e-4 || oneWord) << line << ' ' << box.maxX - box.minX;
            // One record per line: each lies below the one before, the line height after it (at least 5/3
            // of the text height; more where the face's ascenders stand above its capitals).
            if (i > 0) {
                // Lines run downwards, so the earlier y is the larger one. With a text height of
                // 0.2 the gap must be at least 5/3 * 0.2 = 0.3333 and stay under 1.1 times that,
                // 0.3667.
                const double gap = records[i - 1].location.y - records[i].location.y;
                EXPECT_GE(gap, 5.0 / 3 * 0.2 - 1e-9) << line;
                EXPECT_LT(gap, 1.1 * 5.0 / 3 * 0.2) << line;
            }
        }
        EXPECT_EQ(joined, contents);
        // The narrow width has to force wrapping; without this check a layout that never broke a
        // line could pass by other means.
        if (width == 5.0) {
            EXPECT_GE(records.size(), 3u);
        }
    }
    // Lines whose highest glyphs are flat-topped capitals and digits stand 5/3 of the text height apart,
    // as the authoring program spaces this text (its line spacing distance 0.333333).
    std::string capitals;
    // Eight times 19 characters make 152, enough to wrap at the width of 5.0 still set by the
    // loop's last pass.
    for (int i = 0; i < 8; ++i)
        capitals += "THE HELIX KNIT 147 ";
    text->setContents(capitals.c_str());
    text->mtextImp()->clearFragments();
    ASSERT_EQ(CMtextParse::Do(text, 30), 0);
    const std::vector<TbDbMTextFragment>& records = text->mtextImp()->fragments();
    ASSERT_GE(records.size(), 3u);
    for (size_t i = 1; i < records.size(); ++i)
        EXPECT_NEAR(records[i - 1].location.y - records[i].location.y, 5.0 / 3 * 0.2, 5e-4) << i;
    object->close();
}

namespace {

// Kit texts laid out through the installed layout.
class KitLayoutTest : public ShippedFontsTest {
protected:
    // The fonts are in place before the layout is installed, and the hook found beforehand is kept
    // so that TearDown() can put it back.
    void SetUp() override
    {
        ShippedFontsTest::SetUp();
        previous = OdDbMText::layoutHook();
        KvMTextLayout::Install();
    }
    void TearDown() override
    {
        // Undone in reverse order: the hook goes first, so no layout can be asked for once the
        // font managers are withdrawn.
        OdDbMText::setLayoutHook(previous);
        ShippedFontsTest::TearDown();
    }
    OdDbObjectId kitStyle(const wchar_t* name, const wchar_t* file, const wchar_t* face)
    {
        OdDbTextStyleTablePtr table = odDatabase->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
        OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
        style->setName(OdString(name));
        style->setFileName(OdString(file));
        // Without a face the style keeps only its font file, which gives fragments with a font
        // file and an empty font name.
        if (*face)
            style->setFont(OdString(face), false, false, 0, 0);
        return table->add(style);
    }
    OdDbMTextPtr kitText(OdDbObjectId style)
    {
        OdDbMTextPtr text = OdDbMText::createObject();
        // Comes first because the database defaults would otherwise replace the style and other
        // properties set below.
        text->setDatabaseDefaults(odDatabase);
        text->setTextStyle(style);
        text->setContents(OdString(L"one\\Ptwo"));
        text->setTextHeight(2.5);
        text->setAttachment(OdDbMText::kTopLeft);
        text->setLocation(OdGePoint3d(0, 0, 0));
        // The text is put into the model space so that it belongs to the drawing whose styles it
        // refers to; the caller still gets it open.
        OdDbBlockTableRecordPtr modelSpace = odDatabase->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        modelSpace->appendOdDbEntity(text);
        return text;
    }
    TbDbObjectId engineStyle(const char* file)
    {
        TbDbTextStyleTable* table = nullptr;
        EXPECT_EQ(database->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
        auto* style = new TbDbTextStyleTableRecord();
        style->setName("Shx");
        style->setFileName(file);
        TbDbObjectId id;
        // add() gives the id but leaves the record open, so record and table are both closed by
        // hand.
        EXPECT_EQ(table->add(id, style), Kcad::eOk);
        style->close();
        table->close();
        return id;
    }
    // Callback for explodeFragments(): copies the fragment into the vector behind param and
    // answers 1 to go on or 0 to stop. With a limit of 1 the first push makes the size 1, which is
    // not below the limit, so the layout ends after one fragment.
    static int collect(OdDbMTextFragment* fragment, void* param)
    {
        auto* out = static_cast<std::vector<OdDbMTextFragment>*>(param);
        out->push_back(*fragment);
        return out->size() < limit ? 1 : 0;
    }
    // Static because the callback is a plain function without a fixture. The value outlasts a
    // test, so each test that collects sets it first.
    static inline size_t limit = 100;
    OdDbMTextLayoutHook previous = nullptr;
};

} // namespace

// Compares the fragments the kit gets through the hook with those of an engine text of the same
// font, contents and height. It then covers a TrueType style, an early stop and the kit without a
// hook.
TEST_F(KitLayoutTest, KitTextsAreLaidOutLikeEngineTexts)
{
    OdDbMTextPtr kit = kitText(kitStyle(L"Shx", L"txt.shx", L""));
    std::vector<OdDbMTextFragment> fragments;
    limit = 100;
    ASSERT_EQ(kit->explodeFragments(&KitLayoutTest::collect, &fragments), eOk);
    // The \P code breaks the paragraph, so "one" and "two" each become a fragment.
    ASSERT_EQ(fragments.size(), 2u);

    TbDbMText own;
    own.setTextStyle(engineStyle("txt.shx"));
    own.setContents("one\\Ptwo");
    own.setTextHeight(2.5);
    // Uses the code page of the kit drawing, so that both texts are laid out under the same one.
    own.mtextImp()->RecomputeMText(&own, odDatabase->getDWGCODEPAGE());
    const std::vector<TbDbMTextFragment>& records = own.mtextImp()->fragments();
    ASSERT_EQ(records.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(fragments[i].location, OdGePoint3d(records[i].location.x, records[i].location.y, records[i].location.z));
        EXPECT_EQ(KvOdString(fragments[i].text), records[i].text.GetString());
        EXPECT_EQ(KvOdString(fragments[i].font), records[i].fontFile.GetString());
        EXPECT_EQ(fragments[i].capsHeight, records[i].height);
        EXPECT_TRUE(fragments[i].fontname.isEmpty());
    }
    EXPECT_EQ(KvOdString(fragments[0].text), "one");

    // A style with a typeface gives TrueType fragments; an emit answering 0 stops the layout.
    OdDbMTextPtr faced = kitText(kitStyle(L"Faced", L"arial.ttf", L"Arial"));
    fragments.clear();
    limit = 1;
    // Stopping early from the callback still counts as success.
    ASSERT_EQ(faced->explodeFragments(&KitLayoutTest::collect, &fragments), eOk);
    ASSERT_EQ(fragments.size(), 1u);
    EXPECT_EQ(KvOdString(fragments[0].fontname), "Arial");

    // Without the hook the kit keeps its own answer.
    OdDbMText::setLayoutHook(nullptr);
    fragments.clear();
    EXPECT_EQ(kit->explodeFragments(&KitLayoutTest::collect, &fragments), eNotImplementedYet);
    EXPECT_TRUE(fragments.empty());
}

// A real drawing read with the layout installed: its multiline text arrives with fragments that give
// back its contents.
TEST_F(KitLayoutTest, ConvertedTextsHoldTheirFragments)
{
    if (!read("libredwg/2007/Text.dxf"))
        GTEST_SKIP() << "no shared drawings";
    const std::vector<TbDbObjectId> ids = texts();
    ASSERT_EQ(ids.size(), 1u);
    TbDbObject* object = nullptr;
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, ids[0], TbDb::kForRead), Kcad::eOk);
    auto* text = static_cast<TbDbMText*>(object);
    std::string joined;
    for (const TbDbMTextFragment& f : text->mtextImp()->fragments())
        joined += f.text.GetString();
    // Tested apart from the joined text, because empty contents with no fragments would also
    // compare equal.
    EXPECT_GE(text->mtextImp()->fragments().size(), 1u);
    EXPECT_EQ(joined, std::string(text->contents()));
    object->close();
}

namespace {

// The installed layout behind another hook, so that the converter explodes the kit text into kit
// fragments instead of taking the layout's records directly.
OdResult forwardedLayout(const OdDbMText& text, OdGiWorldDraw* context, OdDbMTextEnum emit, void* param)
{
    // Gives the same answers as the installed layout but under another function address, which is
    // what makes the converter take the other route.
    return KvMTextLayout::Layout(text, context, emit, param);
}

// A font fix-up callback that delivers its result through a static of the creator, not through a
// return value.
void scaleWidths() { CreatorOdDbMText::s_dGetTextFragWidthScale = 0.75; }

// Whether two engine fragments are the same to the bit.
void expectSameFragment(const TbDbMTextFragment& a, const TbDbMTextFragment& b, const std::string& where)
{
    // Comparing the bits tells 0.0 from -0.0, which a plain float comparison treats as equal.
    const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    EXPECT_EQ(std::memcmp(&a.location, &b.location, sizeof a.location), 0) << where;
    EXPECT_STREQ(a.text.GetString(), b.text.GetString()) << where;
    // Also demands that both strings have a buffer or both have none, a difference that comparing
    // the characters need not show.
    EXPECT_EQ(a.text.Buffer() == nullptr, b.text.Buffer() == nullptr) << where;
    EXPECT_STREQ(a.fontFile.GetString(), b.fontFile.GetString()) << where;
    EXPECT_STREQ(a.bigFontFile.GetString(), b.bigFontFile.GetString()) << where;
    EXPECT_STREQ(a.typeface.GetString(), b.typeface.GetString()) << where;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bits(a.direction[i]), bits(b.direction[i])) << where;
    EXPECT_EQ(bits(a.height), bits(b.height)) << where;
    EXPECT_EQ(bits(a.widthFactor), bits(b.widthFactor)) << where;
    EXPECT_EQ(bits(a.obliqueAngle), bits(b.obliqueAngle)) << where;
    EXPECT_EQ(a.color.value, b.color.value) << where;
    EXPECT_EQ(a.color.alpha, b.color.alpha) << where;
    EXPECT_EQ(a.flags, b.flags) << where;
    // Both pointers must be null or both set before either is followed; the ASSERT leaves the
    // function on a mismatch.
    ASSERT_EQ(a.decorationPoints == nullptr, b.decorationPoints == nullptr) << where;
    if (a.decorationPoints != nullptr)
        EXPECT_EQ(std::memcmp(a.decorationPoints->data(), b.decorationPoints->data(), sizeof *a.decorationPoints), 0)
            << where;
}

} // namespace

// The converter takes the installed layout's records without making kit fragments of them: its
// texts must hold the very fragments the kit's explosion gives, whatever the contents, fonts, code
// pages of the drawing and of the bridge, and width scale of the font fix-up.
TEST_F(KitLayoutTest, DirectLayoutGivesTheExplodedFragments)
{
    const OdDbObjectId shx = kitStyle(L"Shx", L"txt.shx", L"");
    const OdDbObjectId faced = kitStyle(L"Faced", L"arial.ttf", L"Arial");
    const OdDbObjectId big = kitStyle(L"Big", L"txt.shx", L"");
    {
        // kitStyle() has no parameter for the big font, so the record is reopened, and released
        // again before a text uses the style.
        OdDbTextStyleTableRecordPtr record = big.safeOpenObject(OdDb::kForWrite);
        record->setBigFontFileName(OdString(L"gbcbig.shx"));
    }
    // Between them the contents cover font switches, wrapping, under- and overlines, stacked
    // fractions, colours, size changes, characters outside ASCII, written escapes, tabs and
    // paragraph settings.
    const wchar_t* contents[] = {
        L"one",
        L"{\\fArial|b1;Wall} type W2\\Pconcrete 200 mm, plaster both sides",
        L"a long line of plain words that wraps over several lines within the column width of the text",
        L"\\Lunder\\l plain \\Oover\\o {\\L\\Oboth}",
        L"1\\S1/2; and 3\\S4#5; and \\S+0.1^-0.2;",
        L"\\C1;red \\c255;blue {\\C256;layer} \\H2x;big \\W0.5;narrow \\Q15;slanted \\T2;wide",
        L"caf\x00e9 \x6587\x5b57 \x00fc\x00df",
        L"\x0160ola Ko\x010dar \x20ac",
        L"Vezana plo\x0161\x010da 4mm",
        L"escaped \\U+00E9t\\U+00E9 and \\M+1B0A1 and a\\\\b {\\}",
        L"tab\there\tand \\Fgdt.shx;font {\\Fsimplex|c0;switch}",
        L"\\pi1,l2,t4;indented\\Pnext\nline feed",
    };
    const OdDbObjectId styles[] = { shx, faced, big };
    const OdDbMText::AttachmentPoint attachments[]
        = { OdDbMText::kTopLeft, OdDbMText::kMiddleCenter, OdDbMText::kBottomRight };
    struct CodePages {
        int drawing;
        OdCodePageId bridge;
    };
    // The drawing's page and the bridge's page agree in one pair and differ in the others, so
    // mixing up the two would show.
    const CodePages codePages[] = {
        { CP_ANSI_1252, CP_ANSI_936 },
        { CP_ANSI_936, CP_ANSI_936 },
        { CP_ANSI_1252, CP_UTF_8 },
        { CP_ANSI_936, CP_ANSI_1252 },
    };
    // Declared before the context and the pass, so it is destroyed after them; it must therefore
    // let go of the pass at the end.
    OdStaticRxObject<CreatorOdDbMText> creator;
    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    KvOptBlockTableRecordEntity pass(&context);
    creator.Init(&pass);
    size_t compared = 0;
    for (const CodePages& pages : codePages) {
        odDbSetDWGCODEPAGE(*odDatabase, pages.drawing);
        // Holds for one turn of the loop and ends with it, so the next pair starts from the
        // original bridge page.
        KvOdStringCodePageScope bridge(pages.bridge);
        for (const bool scaled : { false, true }) {
            CreatorOdDbMText::SetFontFixFunction(scaled ? &scaleWidths : nullptr);
            for (const OdDbObjectId& style : styles) {
                // The loop variable is a reference to the array element, because its address is
                // used below to work out the index; a copy would make that subtraction
                // meaningless.
                for (const wchar_t* const& text : contents) {
                    const std::string where = std::to_string(pages.drawing) + "/" + std::to_string(pages.bridge)
                        + (scaled ? " scaled " : " ") + KvOdString(OdString(text));
                    std::unique_ptr<TbDbMText> results[2];
                    for (int path = 0; path < 2; ++path) {
                        // Each route gets a text of its own, so that nothing left in the kit text
                        // by the first conversion can help the second.
                        OdDbMTextPtr kit = kitText(style);
                        kit->setContents(OdString(text));
                        kit->setWidth(6.0);
                        kit->setColorIndex(3);
                        // Centred and right-attached texts place their lines by their measured width.
                        kit->setAttachment(attachments[(&text - contents) % std::size(attachments)]);
                        // Route 0 lets the converter take the layout's records directly, and route
                        // 1 goes through kit fragments.
                        OdDbMText::setLayoutHook(path == 0 ? &KvMTextLayout::Layout : &forwardedLayout);
                        // The unique_ptr takes over the converted entity, which is never added to
                        // a database here.
                        results[path].reset(static_cast<TbDbMText*>(creator.GetKvEntity(kit.get(), nullptr)));
                        ASSERT_NE(results[path], nullptr) << where;
                    }
                    const std::vector<TbDbMTextFragment>& direct = results[0]->mtextImp()->fragments();
                    const std::vector<TbDbMTextFragment>& exploded = results[1]->mtextImp()->fragments();
                    ASSERT_EQ(direct.size(), exploded.size()) << where;
                    // Two empty results would compare equal, so an empty layout is ruled out
                    // separately.
                    EXPECT_FALSE(direct.empty()) << where;
                    for (size_t i = 0; i < direct.size(); ++i)
                        expectSameFragment(direct[i], exploded[i], where + " #" + std::to_string(i));
                    compared += direct.size();
                }
            }
        }
    }
    // The callback is static state that would reach later tests, and the creator must not keep a
    // pointer to the local pass.
    CreatorOdDbMText::SetFontFixFunction(nullptr);
    creator.Init(nullptr);
    // 4 page pairs, 2 scale settings, 3 styles and 12 contents make 288 texts, so more than 400
    // fragments proves that many of them gave several.
    EXPECT_GT(compared, 400u);
}

// Real drawings read with the layout taken directly and through the kit's explosion: every multiline
// text holds the same fragments.
TEST_F(KitLayoutTest, RealDrawingsGetTheExplodedFragments)
{
    const char* drawings[] = { "qcad/cici_A4L.dxf", "libredwg/2007/Text.dxf", "realworld/sample_AC1018.dxf" };
    int checked = 0;
    for (const char* drawing : drawings) {
        std::vector<std::vector<TbDbMTextFragment>> results[2];
        for (int path = 0; path < 2; ++path) {
            // Set before read(), since the texts get their fragments during the conversion.
            // TearDown() puts back the hook that was there before the test.
            OdDbMText::setLayoutHook(path == 0 ? &KvMTextLayout::Layout : &forwardedLayout);
            if (!read(drawing))
                break;
            for (const TbDbObjectId& id : texts()) {
                TbDbObject* object = nullptr;
                ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead), Kcad::eOk);
                // The fragments are copied out, because the object is closed next and the
                // following read() replaces the whole database.
                results[path].push_back(static_cast<TbDbMText*>(object)->mtextImp()->fragments());
                object->close();
            }
        }
        // Covers both an absent drawing and one without multiline texts; neither counts as
        // checked.
        if (results[0].empty())
            continue;
        ++checked;
        // The number of texts, and below it the number of fragments, must agree before the second
        // result is indexed with the positions of the first.
        ASSERT_EQ(results[0].size(), results[1].size()) << drawing;
        for (size_t t = 0; t < results[0].size(); ++t) {
            ASSERT_EQ(results[0][t].size(), results[1][t].size()) << drawing << " text " << t;
            for (size_t i = 0; i < results[0][t].size(); ++i)
                expectSameFragment(results[0][t][i], results[1][t][i],
                    std::string(drawing) + " text " + std::to_string(t) + " #" + std::to_string(i));
        }
    }
    if (checked == 0)
        GTEST_SKIP() << "no shared drawings";
}

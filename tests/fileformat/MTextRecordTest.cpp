// The multiline text in web drawing files: its record byte by byte, its fragments read back, the
// counts the format cannot hold and hostile records.
#include "../database/text/MTextTestSupport.h"
#include "ObjectRecordTestSupport.h"

#include "database/core/sutWriteFileParam.h"
#include "database/text/TbDbMText.h"
#include "fileformat/KvFileOpt.h"
#include "fileformat/KvStatisticsFiler.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using mtexttest::describe;
using mtexttest::fragmentOf;

class MTextRecordTest : public ObjectRecordFixture {
protected:
    // The body the web filer writes for object (points as x and y with points2d); the status dwgOut
    // answered in status.
    Bytes bodyOf(const TbDbObject& object, Kcad::ErrorStatus* status = nullptr, bool points2d = false)
    {
        return writeWith(
            [&] {
                KvFileFiler filer(nullptr, 1, nullptr, false);
                const Kcad::ErrorStatus result = object.dwgOut(&filer);
                if (status != nullptr)
                    *status = result;
                else
                    EXPECT_EQ(result, Kcad::eOk);
            },
            points2d);
    }

    // Reads body into text through a web filer; dwgIn's status.
    Kcad::ErrorStatus readInto(TbDbMText& text, const Bytes& body)
    {
        startReading(body, target.get());
        KvFileFiler filer(nullptr, 1, nullptr, false);
        return text.dwgIn(&filer);
    }
};

void appendI8(Bytes& bytes, int value)
{
    bytes.push_back(static_cast<uint8_t>(value));
}

void appendPoint(Bytes& bytes, double x, double y, double z)
{
    for (double value : { x, y, z })
        appendDouble(bytes, value);
}

void appendString(Bytes& bytes, const std::string& text)
{
    appendU16(bytes, static_cast<uint16_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}


// The fragment's fields after its location as the web filer writes them, its flags packed.
void appendFragment(Bytes& bytes, const TbDbMTextFragment& f, int packed)
{
    appendPoint(bytes, f.location.x, f.location.y, f.location.z);
    appendPoint(bytes, 0, 0, 0);
    appendPoint(bytes, f.direction[0], f.direction[1], f.direction[2]);
    appendString(bytes, f.text.GetString());
    appendString(bytes, f.fontFile.GetString());
    appendString(bytes, f.bigFontFile.GetString());
    appendPoint(bytes, 0, 0, 0);
    for (double value : { double(f.height), double(f.widthFactor), double(f.obliqueAngle), 1.0 })
        appendDouble(bytes, value);
    appendU32(bytes, f.color.value);
    for (int i = 0; i < 4; ++i) {
        const TbGePoint3d p = f.decorationPoints != nullptr ? (*f.decorationPoints)[i] : TbGePoint3d(0, 0, 0);
        appendPoint(bytes, p.x, p.y, p.z);
    }
    appendString(bytes, f.typeface.GetString());
    appendI8(bytes, packed);
}


void setProperties(TbDbMText& text)
{
    text.setLocation(TbGePoint3d(1, 2, 3));
    text.setDirection(TbGeVector3d(0, 1, 0));
    text.setRotation(0.5);
    text.setWidth(10.1);
    text.setTextHeight(0.2);
    text.setAttachment(TbDbMText::kBottomCenter);
    text.setFlowDirection(TbDbMText::kByStyle);
    text.setContents("{\\Lab}");
    text.setLineSpacingFactor(1.25);
    text.setLineSpacingStyle(TbDb::kExactly);
}

} // namespace

TEST_F(MTextRecordTest, RecordLayoutAndItsSize)
{
    TbDbMText text;
    setProperties(text);
    const TbDbMTextFragment underlinedBold
        = fragmentOf("ab", TbDbMTextFragment::kUnderlined | TbDbMTextFragment::kBold, 1);
    const TbDbMTextFragment stackedOverlined = fragmentOf(
        "c", TbDbMTextFragment::kStackTop | TbDbMTextFragment::kOverlined | TbDbMTextFragment::kItalic, 6);
    text.mtextImp()->AddTextFragment(underlinedBold);
    text.mtextImp()->AddTextFragment(stackedOverlined);

    Bytes expected = bodyOf(TbDbEntity());
    appendPoint(expected, 1, 2, 3);
    appendPoint(expected, 0, 1, 0);
    for (float value : { 0.5f, 10.1f, 0.2f })
        appendDouble(expected, value);
    appendI8(expected, 8);
    appendI8(expected, 5);
    appendString(expected, "{\\Lab}");
    appendDouble(expected, 1.25);
    appendI8(expected, 2);
    appendU16(expected, 2);
    appendFragment(expected, underlinedBold, 0x14);
    appendFragment(expected, stackedOverlined, 0x29);
    expected.insert(expected.end(), { 0, 0, 0, 0 }); // no display data
    const Bytes body = bodyOf(text);
    EXPECT_EQ(body, expected);

    // The counting filer agrees with the bytes written, with 3D and with 2D points.
    for (const bool small : { false, true }) {
        KvFileWriteStream switches(false, small);
        KvStatisticsFiler counter(&switches, TbDb::kKvEntityFileVersion11, 1);
        ASSERT_EQ(text.dwgOut(&counter), Kcad::eOk);
        EXPECT_EQ(counter.GetCount(), bodyOf(text, nullptr, small).size()) << small;
    }
}

TEST_F(MTextRecordTest, FragmentsReadBackEqual)
{
    TbDbMText text;
    setProperties(text);
    text.mtextImp()->AddTextFragment(fragmentOf("under", TbDbMTextFragment::kUnderlined, 1));
    text.mtextImp()->AddTextFragment(fragmentOf("plain", TbDbMTextFragment::kStackBottom, 2));
    text.mtextImp()->AddTextFragment(fragmentOf("over", TbDbMTextFragment::kOverlined | TbDbMTextFragment::kBold, 3));
    TbDbMTextFragment empty;
    text.mtextImp()->AddTextFragment(empty);
    const Bytes body = bodyOf(text);

    // Reading leaves the flag telling that the fragments are out of date as it was.
    for (const bool up : { true, false }) {
        TbDbMText read;
        read.mtextImp()->AddTextFragment(fragmentOf("replaced", 0, 9));
        read.mtextImp()->SetIsUpTextFragment(up);
        ASSERT_EQ(readInto(read, body), Kcad::eOk);
        EXPECT_EQ(m_readStream->GetBytesLeft(), 0u);
        EXPECT_EQ(describe(read), describe(text));
        EXPECT_EQ(read.mtextImp()->fragments()[1].decorationPoints, nullptr);
        EXPECT_EQ(read.mtextImp()->isUpTextFragment(), up);
        EXPECT_STREQ(read.contents().c_str(), "{\\Lab}");
        EXPECT_EQ(read.textHeight(), 0.2f);
        EXPECT_EQ(read.attachment(), TbDbMText::kBottomCenter);
        EXPECT_EQ(read.lineSpacingStyle(), TbDb::kExactly);
    }

    // Through the record reader of a load the class makes its own object.
    auto* stored = new TbDbMText();
    stored->mtextImp()->AddTextFragment(fragmentOf("kept", TbDbMTextFragment::kUnderlined, 4));
    const Bytes record = recordOf(appendTo(*db, stored));
    startReading(record, target.get());
    TbDbObjectId id;
    ASSERT_EQ(readEntity(id), 0);
    TbDbObjectPointer<TbDbMText> loaded(id, TbDb::kForRead);
    ASSERT_NE(loaded.object(), nullptr);
    EXPECT_EQ(describe(*loaded), std::vector<std::string>({ describe(fragmentOf("kept", TbDbMTextFragment::kUnderlined, 4)) }));
}

TEST_F(MTextRecordTest, MoreFragmentsThanTheCountHoldsAreNotWritten)
{
    auto* text = new TbDbMText();
    const Bytes properties = bodyOf(*text);
    for (int i = 0; i < 32768; ++i)
        text->mtextImp()->AddTextFragment(TbDbMTextFragment());
    Kcad::ErrorStatus status = Kcad::eOk;
    const Bytes body = bodyOf(*text, &status);
    EXPECT_EQ(status, Kcad::eInvalidInput);
    // Only the entity fields and the properties reached the stream: no count, no fragment.
    EXPECT_EQ(body, Bytes(properties.begin(), properties.end() - 6));
    KvStatisticsFiler counter(nullptr, TbDb::kKvEntityFileVersion11, 1);
    EXPECT_EQ(text->dwgOut(&counter), Kcad::eInvalidInput);

    // The save of a drawing holding it fails with that code and leaves no file.
    appendTo(*db, text);
    sutWriteFileParam param;
    param.compression = 0;
    const std::string path = m_dir.file("many.kvweb");
    EXPECT_EQ(KvFileOpt::saveAs(db.get(), path.c_str(), nullptr, 1, false, 0, nullptr, false, nullptr, &param), 3);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(MTextRecordTest, HostileRecordsFailAndKeepTheFragments)
{
    TbDbMText source;
    setProperties(source);
    const Bytes valid = bodyOf(source);
    // The entity fields and the properties, without the count and the display data.
    const Bytes head(valid.begin(), valid.end() - 6);
    const size_t attachmentAt = bodyOf(TbDbEntity()).size() + 72;

    struct Case {
        const char* name;
        std::function<Bytes()> body;
    };
    const Case cases[] = {
        { "count 0x7FFF before 100 bytes",
            [&] {
                Bytes b = head;
                appendU16(b, 0x7FFF);
                b.resize(b.size() + 100, 0);
                return b;
            } },
        { "negative count",
            [&] {
                Bytes b = head;
                appendU16(b, 0x8000);
                b.resize(b.size() + 1000, 0);
                return b;
            } },
        { "two fragments announced, one there",
            [&] {
                Bytes b = head;
                appendU16(b, 2);
                appendFragment(b, fragmentOf("one", 0, 1), 0);
                b.resize(b.size() + 120, 0);
                return b;
            } },
        { "attachment 0",
            [&] {
                Bytes b = valid;
                b[attachmentAt] = 0;
                return b;
            } },
        { "flow direction 6",
            [&] {
                Bytes b = valid;
                b[attachmentAt + 1] = 6;
                return b;
            } },
    };
    for (const Case& c : cases) {
        TbDbMText read;
        read.mtextImp()->AddTextFragment(fragmentOf("before", TbDbMTextFragment::kUnderlined, 5));
        const std::vector<std::string> before = describe(read);
        EXPECT_EQ(readInto(read, c.body()), Kcad::eBadStoredData) << c.name;
        EXPECT_EQ(describe(read), before) << c.name;
    }
}

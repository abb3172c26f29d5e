// Multiline styles and multilines in web drawing files: a style crosses with every field and
// element in order, and damaged records of either fail within their bytes.
#include "ObjectRecordTestSupport.h"

#include "database/core/TbDbDwgCopyFiler.h"
#include "database/curves/TbDbMline.h"
#include "database/curves/TbDbMlineStyle.h"

#include <string>
#include <vector>

namespace {

class MlineRecordTest : public ObjectRecordFixture {
protected:
    // The style's own fields as the web filer writes them.
    Bytes styleRecord(const TbDbMlineStyle& style)
    {
        return writeWith([&] {
            KvFileFiler filer(nullptr, 1, nullptr, false);
            EXPECT_EQ(style.mlineStyleImp()->dwgOutFields(&filer), Kcad::eOk);
        });
    }

    Kcad::ErrorStatus readStyle(const Bytes& bytes, TbDbMlineStyle& into, std::vector<long long>* fileIds = nullptr)
    {
        startReading(bytes, target.get());
        KvFileFiler filer(nullptr, 1, fileIds, fileIds != nullptr);
        return into.mlineStyleImp()->dwgInFields(&filer);
    }

    // The whole record of a multiline of model space.
    Bytes mlineRecord(TbDbObjectId id)
    {
        return writeWith([&] {
            TbDbObjectPointer<TbDbMline> mline(id, TbDb::kForRead);
            KvFileFiler filer(nullptr, 1, nullptr, false);
            EXPECT_EQ(mline->dwgOutFields(&filer), Kcad::eOk);
        });
    }

    Kcad::ErrorStatus readMline(const Bytes& bytes)
    {
        startReading(bytes, target.get());
        KvFileFiler filer(nullptr, 1, nullptr, false);
        TbDbMline read;
        return read.dwgInFields(&filer);
    }

    // A multiline of model space with vertices, each with segments of the given parameter counts.
    TbDbObjectId addMline(int vertices, int segments, int parameters)
    {
        auto* mline = new TbDbMline();
        for (int v = 0; v < vertices; ++v) {
            mline->appendSeg(TbGePoint3d(v, 2.0 * v, 0));
            TbArray<TbMLSegment> list;
            for (int s = 0; s < segments; ++s) {
                TbMLSegment segment;
                for (int p = 0; p < parameters; ++p)
                    segment.segParams.append(0.5 * p);
                list.append(segment);
            }
            mline->mlineImp()->setParametersAtEx(v, list);
        }
        return appendTo(*db, mline);
    }
};

TbCmColor colorOf(uint32_t value, uint8_t alpha)
{
    TbCmColor color;
    color.value = value;
    color.alpha = alpha;
    return color;
}

TEST_F(MlineRecordTest, AStyleCrossesTheWebFilerWholeAndANullDescriptionKeepsTheOld)
{
    TbDbMlineStyle source;
    source.setName("WALL");
    source.setDescription("outer wall");
    source.setShowMiters(true);
    source.setStartSquareCap(true);
    source.setStartRoundCap(true);
    source.setStartInnerArcs(true);
    source.setEndSquareCap(true);
    source.setEndRoundCap(true);
    source.setEndInnerArcs(true);
    source.setFilled(true);
    source.setFillColor(colorOf(0x030A141E, 200));
    source.setStartAngle(0.5);
    source.setEndAngle(1.5);
    const TbDbObjectId linetype = db->modelSpace();
    int index = -1;
    source.addElement(index, 0.5, colorOf(0x01000000, 255), linetype);
    source.addElement(index, 0.0, colorOf(0x03FF0000, 10), TbDbObjectId::kNull);
    source.addElement(index, -0.5, colorOf(0x02000000, 255), linetype);

    TbDbMlineStyle read;
    std::vector<long long> fileIds;
    ASSERT_EQ(readStyle(styleRecord(source), read, &fileIds), Kcad::eOk);
    EXPECT_STREQ(read.name(), "WALL");
    EXPECT_STREQ(read.description(), "outer wall");
    EXPECT_EQ(std::vector<bool>({ read.showMiters(), read.startSquareCap(), read.startRoundCap(), read.startInnerArcs(),
                  read.endSquareCap(), read.endRoundCap(), read.endInnerArcs(), read.filled() }),
        std::vector<bool>(8, true));
    // The web record's colour is the colour word alone.
    EXPECT_EQ(read.fillColor().value, 0x030A141Eu);
    EXPECT_EQ(read.startAngle(), 0.5);
    EXPECT_EQ(read.endAngle(), 1.5);
    ASSERT_EQ(read.numElements(), 3);
    const double offsets[] = { 0.5, 0.0, -0.5 };
    const uint32_t values[] = { 0x01000000, 0x03FF0000, 0x02000000 };
    for (int i = 0; i < 3; ++i) {
        double offset = 0.0;
        TbCmColor color;
        TbDbObjectId id;
        ASSERT_EQ(read.getElementAt(i, offset, color, id), Kcad::eOk);
        EXPECT_EQ(offset, offsets[i]) << i;
        EXPECT_EQ(color.value, values[i]) << i;
    }
    // The linetypes are resolved after the read, through the file ids in element order.
    ASSERT_EQ(fileIds.size(), 3u);
    EXPECT_NE(fileIds[0], 0);
    EXPECT_EQ(fileIds[1], 0);
    EXPECT_EQ(fileIds[2], fileIds[0]);

    // A copy-filer record that holds no text where the description goes keeps the one the style had.
    TbDbDwgCopyFiler empty;
    TbDbMlineStyle kept;
    kept.setDescription("kept");
    EXPECT_EQ(kept.mlineStyleImp()->dwgInFields(&empty), Kcad::eOk);
    EXPECT_STREQ(kept.description(), "kept");
}

TEST_F(MlineRecordTest, DamagedRecordsFailWithinTheirBytes)
{
    TbDbMlineStyle style;
    int index = -1;
    style.addElement(index, 0.5, TbCmColor(), TbDbObjectId::kNull);
    style.addElement(index, -0.5, TbCmColor(), TbDbObjectId::kNull);
    const Bytes styleBytes = styleRecord(style);
    const Bytes mlineBytes = mlineRecord(addMline(2, 2, 3));

    // Every cut of either record fails.
    for (size_t length = 0; length < styleBytes.size(); ++length) {
        TbDbMlineStyle read;
        EXPECT_NE(readStyle(Bytes(styleBytes.begin(), styleBytes.begin() + length), read), Kcad::eOk) << length;
    }
    for (size_t length = 0; length < mlineBytes.size(); ++length)
        EXPECT_NE(readMline(Bytes(mlineBytes.begin(), mlineBytes.begin() + length)), Kcad::eOk) << length;

    // Counts from outside, each the last field of a record that ends there: a vertex count with a
    // few bytes behind it, a segment count, a parameter count, an element count.
    struct Case {
        const char* name;
        Bytes record;
        int width;
        uint32_t value;
        Bytes behind;
    };
    const Case cases[] = {
        { "vertex count", mlineRecord(addMline(0, 0, 0)), 2, 0xFFFF, Bytes(12, 0x11) },
        { "segment count", mlineRecord(addMline(1, 0, 0)), 4, 0x7FFFFFFF, Bytes(8, 0x22) },
        { "negative parameter count", mlineRecord(addMline(1, 1, 0)), 8, uint32_t(-5), Bytes(4, 0) },
        { "element count", styleRecord(TbDbMlineStyle()), 4, 0x7FFFFFFF, Bytes(16, 0x33) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = c.record;
        if (c.width == 2)
            putLe<uint16_t>(damaged, damaged.size() - 2, static_cast<uint16_t>(c.value));
        else // the first of the trailing counts (segment values, then fill values) is replaced
            putLe<uint32_t>(damaged, damaged.size() - static_cast<size_t>(c.width), c.value);
        damaged.insert(damaged.end(), c.behind.begin(), c.behind.end());
        if (std::string(c.name) == "element count") {
            TbDbMlineStyle read;
            EXPECT_NE(readStyle(damaged, read), Kcad::eOk);
            EXPECT_EQ(read.numElements(), 0);
        } else {
            EXPECT_NE(readMline(damaged), Kcad::eOk);
        }
    }
}

} // namespace

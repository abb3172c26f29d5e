#include "../entities/EntityTestSupport.h"

#include "database/core/TbDbDwgCopyFiler.h"
#include "database/curves/TbDbMlineStyle.h"

namespace {

using MlineStyleTest = EntityTest;

TbCmColor colorOf(uint32_t value, uint8_t alpha)
{
    TbCmColor color;
    color.value = value;
    color.alpha = alpha;
    return color;
}

} // namespace

TEST_F(MlineStyleTest, RecordRoundTripKeepsEveryFieldAndElementInOrder)
{
    TbDbMlineStyle source;
    source.setName("DOUBLE");
    source.setDescription("two walls");
    source.setShowMiters(true);
    source.setStartRoundCap(true);
    source.setEndSquareCap(true);
    source.setEndInnerArcs(true);
    source.setFilled(true);
    source.setFillColor(colorOf(0x030A141E, 128));
    source.setStartAngle(1.25);
    source.setEndAngle(2.5);
    const TbDbObjectId linetype = db->modelSpace();
    int index = -1;
    source.addElement(index, 0.5, colorOf(0x01000000, 255), linetype);
    source.addElement(index, 0.0, colorOf(0x03FF0000, 10), TbDbObjectId::kNull);
    source.addElement(index, -0.5, colorOf(0x02000000, 255), linetype);
    TbDbDwgCopyFiler filer;
    ASSERT_EQ(source.dwgOutFields(&filer), Kcad::eOk);

    filer.seek(0, 0);
    TbDbMlineStyle read;
    read.setStartSquareCap(true); // every flag is read, so this one turns false
    read.addElement(index, 9.0, TbCmColor(), TbDbObjectId::kNull); // replaced by the record's
    ASSERT_EQ(read.dwgInFields(&filer), Kcad::eOk);
    EXPECT_STREQ(read.name(), "DOUBLE");
    EXPECT_STREQ(read.description(), "two walls");
    EXPECT_EQ(std::vector<bool>({ read.showMiters(), read.startSquareCap(), read.startRoundCap(), read.startInnerArcs(),
                  read.endSquareCap(), read.endRoundCap(), read.endInnerArcs(), read.filled() }),
        std::vector<bool>({ true, false, true, false, true, false, true, true }));
    EXPECT_EQ(read.fillColor().value, 0x030A141Eu);
    EXPECT_EQ(read.fillColor().alpha, 128);
    EXPECT_EQ(read.startAngle(), 1.25);
    EXPECT_EQ(read.endAngle(), 2.5);
    ASSERT_EQ(read.numElements(), 3);
    struct Expected {
        double offset;
        uint32_t value;
        uint8_t alpha;
        TbDbObjectId linetype;
    };
    const Expected expected[] = { { 0.5, 0x01000000, 255, linetype }, { 0.0, 0x03FF0000, 10, TbDbObjectId::kNull },
        { -0.5, 0x02000000, 255, linetype } };
    for (int i = 0; i < 3; ++i) {
        double offset = 0.0;
        TbCmColor color;
        TbDbObjectId id;
        ASSERT_EQ(read.getElementAt(i, offset, color, id), Kcad::eOk);
        EXPECT_EQ(offset, expected[i].offset) << i;
        EXPECT_EQ(color.value, expected[i].value) << i;
        EXPECT_EQ(color.alpha, expected[i].alpha) << i;
        EXPECT_EQ(id, expected[i].linetype) << i;
    }
}

// An element count read from outside beyond what a style holds fails the read; a negative one
// leaves no elements.
TEST_F(MlineStyleTest, ElementCountsFromOutside)
{
    struct Case {
        int count;
        Kcad::ErrorStatus status;
        int kept;
    };
    for (const Case& c : { Case { 2000000000, Kcad::eBadStoredData, 0 }, Case { 1025, Kcad::eBadStoredData, 0 },
             Case { -3, Kcad::eOk, 0 }, Case { 1, Kcad::eOk, 1 } }) {
        TbDbMlineStyle blank;
        TbDbDwgCopyFiler filer;
        ASSERT_EQ(blank.TbDbObject::dwgOutFields(&filer), Kcad::eOk);
        filer.writeString(KvStringA(std::string("d")));
        filer.writeString(KvStringA(std::string("n")));
        for (int i = 0; i < 8; ++i) {
            if (i == 7)
                filer.writeColor(TbCmColor());
            filer.writeBool(false);
        }
        filer.writeDouble(0.0);
        filer.writeDouble(0.0);
        filer.writeInt(c.count);
        filer.writeDouble(0.25);
        filer.writeColor(TbCmColor());
        filer.writeHardPointerId(TbDbObjectId::kNull);
        filer.seek(0, 0);
        TbDbMlineStyle read;
        EXPECT_EQ(read.dwgInFields(&filer), c.status) << c.count;
        EXPECT_EQ(read.numElements(), c.kept) << c.count;
    }
}

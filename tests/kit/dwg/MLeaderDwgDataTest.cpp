// Multileaders read from DWG files explode from their own data: leader lines from the arrow tip to
// the landing point, the dog leg and the multiline text, at the places an independent DWG reader
// reports for the same records.
#include "DwgReadSupport.h"

#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbMLeader.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbSolid.h"

#include <gtest/gtest.h>

namespace {

// Compares x and y only, so z goes unchecked. The tolerance covers the rounding of the expected
// values, which are written to at most five decimals.
void ExpectNear(const OdGePoint3d& actual, double x, double y)
{
    EXPECT_NEAR(actual.x, x, 1e-4);
    EXPECT_NEAR(actual.y, y, 1e-4);
}

} // namespace

TEST(MLeaderDwgData, CorpusMultileadersExplodeFromTheirDwgData)
{
    const std::string bytes = dwgtest::corpusBytes("realworld/dim_linear_tutorial.dwg");
    if (bytes.empty())
        GTEST_SKIP() << "shared drawings not present";
    OdDbDatabasePtr db = dwgtest::readDwg(bytes);
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject().get());
    int multileaders = 0;
    for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
        OdDbMLeaderPtr mleader = OdDbMLeader::cast(it->entity().get());
        if (mleader.isNull())
            continue;
        ++multileaders;
        // Without DXF data on the entity, the explode below has to work from what the DWG record
        // held.
        EXPECT_FALSE(mleader->opaqueData().hasDxfData());
        OdRxObjectPtrArray pieces;
        EXPECT_EQ(mleader->explode(pieces), eOk);
    }
    // Guards the loop above, which would pass without checking anything if no entity cast to a
    // multileader.
    EXPECT_EQ(multileaders, 16);

    // Handle, text, its location, the arrow tip and the landing point.
    struct Expected {
        OdUInt64 handle;
        const wchar_t* text;
        double textX, textY, tipX, tipY, landX, landY;
    };
    const Expected cases[] = {
        { 0x158, L"extension line", 0.395, 1.13556, 0.0, 0.85, 0.245, 1.095 },
        { 0x16E, L"p1", 0.33, 0.2329, 0.0, 0.0, 0.18, 0.18 },
        { 0x5A7, L"upper tolerance", 16.5476, 0.7794, 16.1085, 0.4375, 16.3976, 0.7266 },
    };
    for (const Expected& c : cases) {
        // The handle shows in decimal in a failure message: 0x158 appears as 344.
        SCOPED_TRACE(c.handle);
        OdDbMLeaderPtr mleader = OdDbMLeader::cast(db->getOdDbObjectId(OdDbHandle(c.handle)).openObject().get());
        ASSERT_FALSE(mleader.isNull());
        OdRxObjectPtrArray pieces;
        ASSERT_EQ(mleader->explode(pieces), eOk);
        std::vector<OdDbMTextPtr> texts;
        std::vector<OdDbLinePtr> lines;
        int arrows = 0;
        for (const OdRxObjectPtr& piece : pieces) {
            // The casts sort the pieces by type. What is neither text nor line adds one to arrows
            // if it is a solid or a block reference, the two forms accepted for an arrowhead, and
            // adds nothing otherwise.
            if (OdDbMTextPtr text = OdDbMText::cast(piece.get()); !text.isNull())
                texts.push_back(text);
            else if (OdDbLinePtr line = OdDbLine::cast(piece.get()); !line.isNull())
                lines.push_back(line);
            else
                arrows += !OdDbSolid::cast(piece.get()).isNull() || !OdDbBlockReference::cast(piece.get()).isNull();
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->contents(), OdString(c.text));
        ExpectNear(texts[0]->location(), c.textX, c.textY);
        EXPECT_NEAR(texts[0]->textHeight(), 0.08, 1e-9);
        ASSERT_EQ(lines.size(), 2u); // the leader line and the dog leg
        // The order of the pieces matters here: the leader line has to come before the dog leg,
        // and it has to run from tip to landing, not back.
        ExpectNear(lines[0]->startPoint(), c.tipX, c.tipY);
        ExpectNear(lines[0]->endPoint(), c.landX, c.landY);
        ExpectNear(lines[1]->startPoint(), c.landX, c.landY);
        // Only the length of the dog leg is checked, not its direction. In the first case it takes
        // 0.1 of the 0.15 between the landing at x 0.245 and the text at 0.395.
        EXPECT_NEAR(lines[1]->startPoint().distanceTo(lines[1]->endPoint()), 0.1, 1e-9);
        EXPECT_EQ(arrows, 1);
    }
}

// A record cut short or with bits turned over anywhere explodes or answers eNotApplicable, never
// reading past its data or its references (the sanitizers watch).
TEST(MLeaderDwgData, DamagedRecordsFailCleanly)
{
    const std::string bytes = dwgtest::corpusBytes("realworld/dim_linear_tutorial.dwg");
    if (bytes.empty())
        GTEST_SKIP() << "shared drawings not present";
    OdDbDatabasePtr db = dwgtest::readDwg(bytes);
    // Opened for write because the test changes the record's opaque data in place.
    OdDbMLeaderPtr mleader = OdDbMLeader::cast(db->getOdDbObjectId(OdDbHandle(0x158)).openObject(OdDb::kForWrite).get());
    ASSERT_FALSE(mleader.isNull());
    // A copy, not a reference: it bounds both loops and restores the record while the live data is
    // being damaged.
    const OdDbOpaqueData original = mleader->opaqueData();
    const auto explodes = [&] {
        OdRxObjectPtrArray pieces;
        const OdResult result = mleader->explode(pieces);
        return result == eOk || result == eNotApplicable;
    };
    // Starts with an empty record. As 3 and 8 share no factor, the cuts fall at every bit offset
    // within a byte: 0, 3, 6, 1, 4, 7, 2, 5.
    for (OdUInt64 bits = 0; bits < original.dwgDataBits; bits += 3) {
        mleader->opaqueData().dwgDataBits = bits;
        EXPECT_TRUE(explodes()) << bits;
    }
    // The last cut left the bit count short, so the full record is put back before single bytes
    // are damaged.
    mleader->opaqueData() = original;
    for (unsigned at = 0; at < original.dwgData.size(); ++at) {
        // The mask turns over four of the eight bits, so the byte changes whatever its value: 0x00
        // becomes 0xA5 and 0xFF becomes 0x5A.
        mleader->opaqueData().dwgData[at] = static_cast<OdUInt8>(original.dwgData[at] ^ 0xA5);
        EXPECT_TRUE(explodes()) << at;
        // Put back at once, so that each pass sees exactly one damaged byte.
        mleader->opaqueData().dwgData[at] = original.dwgData[at];
    }
    mleader->opaqueData().dwgReferences.clear();
    EXPECT_TRUE(explodes());
    // The references stay empty here, so this last case lacks both them and the strings. The bit
    // count is zeroed too, to agree with the emptied buffer.
    mleader->opaqueData().dwgStrings.clear();
    mleader->opaqueData().dwgStringBits = 0;
    EXPECT_TRUE(explodes());
}

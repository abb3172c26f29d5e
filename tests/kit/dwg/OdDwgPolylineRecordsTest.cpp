// The lightweight polyline's record on a bare bit stream, as entities and proxy graphics store it.
#include "kit/dwg/OdDwgPolylineRecords.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/dwg/OdDwgBitReader.h"
#include "kit/dwg/OdDwgBitWriter.h"

#include <gtest/gtest.h>

namespace {

OdDbPolylinePtr ReadBack(const OdDwgBitWriter& bits, OdDb::DwgVersion version, std::uint64_t* left = nullptr)
{
    OdDwgBitReader reader(bits.bytes().data(), bits.bytes().size(), version);
    reader.setEndBit(bits.position());
    OdDbPolylinePtr pline = OdDbPolyline::createObject();
    OdDwgPolylineRecords::readLwPolylineFields(reader, pline.get());
    if (left != nullptr) {
        *left = reader.bitsLeft();
    }
    return pline;
}

} // namespace

// Every field survives a write and a read in each form: raw vertices before 2000, each vertex
// against the one before from 2000 on, identifiers from 2010 on.
TEST(OdDwgPolylineRecords, LightweightPolylineReadsBackInEveryVersion)
{
    for (const OdDb::DwgVersion version : { OdDb::vAC14, OdDb::vAC15, OdDb::vAC18, OdDb::vAC24, OdDb::vAC32 }) {
        SCOPED_TRACE(static_cast<int>(version));
        OdDbPolylinePtr pline = OdDbPolyline::createObject();
        pline->addVertexAt(0, OdGePoint2d(1.5, -2.0), 0.25, 0.5, 1.0, 7);
        pline->addVertexAt(1, OdGePoint2d(1.5, 3.0), 0.0, 2.0, 2.0, 8);
        pline->addVertexAt(2, OdGePoint2d(-4.0, 3.0), -1.0, 0.0, 0.0, 9);
        pline->setElevation(2.5);
        pline->setThickness(0.75);
        pline->setNormal(OdGeVector3d(0.0, 1.0, 0.0));
        pline->setClosed(true);
        pline->setPlinegen(true);
        OdDwgBitWriter bits(version);
        OdDwgPolylineRecords::writeLwPolylineFields(bits, pline.get());
        std::uint64_t left = 1;
        const OdDbPolylinePtr back = ReadBack(bits, version, &left);
        EXPECT_EQ(left, 0u);
        ASSERT_EQ(back->numVerts(), 3u);
        for (unsigned i = 0; i < 3; ++i) {
            OdGePoint2d p;
            OdGePoint2d q;
            pline->getPointAt(i, p);
            back->getPointAt(i, q);
            EXPECT_EQ(p, q);
            EXPECT_EQ(back->getBulgeAt(i), pline->getBulgeAt(i));
            double s1 = 0.0, e1 = 0.0, s2 = 0.0, e2 = 0.0;
            pline->getWidthsAt(i, s1, e1);
            back->getWidthsAt(i, s2, e2);
            EXPECT_EQ(s1, s2);
            EXPECT_EQ(e1, e2);
            EXPECT_EQ(back->getVertexIdentifierAt(i), version >= OdDb::vAC24 ? pline->getVertexIdentifierAt(i) : 0);
        }
        EXPECT_EQ(back->elevation(), 2.5);
        EXPECT_EQ(back->thickness(), 0.75);
        EXPECT_EQ(back->normal(), OdGeVector3d(0.0, 1.0, 0.0));
        EXPECT_TRUE(back->isClosed());
        EXPECT_TRUE(back->hasPlinegen());
    }
}

// Each list after the vertices has its own count: a shorter one leaves the rest at their defaults,
// a longer one is read to its end and its extra values passed over.
TEST(OdDwgPolylineRecords, ListsOfOtherLengthsThanTheVertices)
{
    OdDwgBitWriter bits(OdDb::vAC15);
    bits.bs(16 | 32); // bulges and widths follow
    bits.bl(2); // vertices
    bits.bl(1); // bulges
    bits.bl(3); // widths
    bits.rd2(OdGePoint2d(0.0, 0.0));
    bits.dd(1.0, 0.0);
    bits.dd(0.0, 0.0);
    bits.bd(0.5);
    for (int i = 0; i < 3; ++i) {
        bits.bd(i + 1.0);
        bits.bd(i + 2.0);
    }
    std::uint64_t left = 1;
    const OdDbPolylinePtr back = ReadBack(bits, OdDb::vAC15, &left);
    EXPECT_EQ(left, 0u);
    ASSERT_EQ(back->numVerts(), 2u);
    EXPECT_EQ(back->getBulgeAt(0), 0.5);
    EXPECT_EQ(back->getBulgeAt(1), 0.0);
    double s = 0.0, e = 0.0;
    back->getWidthsAt(1, s, e);
    EXPECT_EQ(s, 2.0);
    EXPECT_EQ(e, 3.0);
}

// A count beyond the data fails the read instead of reserving room for it.
TEST(OdDwgPolylineRecords, ACountBeyondTheDataFails)
{
    OdDwgBitWriter bits(OdDb::vAC15);
    bits.bs(0);
    bits.bl(1000000);
    bits.rd2(OdGePoint2d(0.0, 0.0));
    EXPECT_ANY_THROW(ReadBack(bits, OdDb::vAC15));
}

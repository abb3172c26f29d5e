// The records of polylines, vertices and multilines against bits laid out by hand: what the
// reader takes from each stored form, and the form the writer chooses.
#include "kit/dwg/OdDwgPolylineRecords.h"

#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbMline.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/dwg/OdDwgBitReader.h"
#include "kit/dwg/OdDwgBitWriter.h"
#include "kit/dwg/OdDwgObjectIn.h"
#include "kit/dwg/OdDwgObjectOut.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/dwg/OdDwgWriteContext.h"

#include "DwgFieldSupport.h"

#include <gtest/gtest.h>

namespace {

// Reads one object's own fields from the data and reference bits given, to the end of the data.
template <class Read>
void ReadObject(OdDb::DwgVersion version, const OdDwgBitWriter& data, const OdDwgBitWriter& handles, Read read)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    OdDwgReadContext ctx(*db);
    OdDwgObjectIn in(ctx, version);
    in.handle = 0x40;
    in.data = OdDwgBitReader(data.bytes().data(), data.bytes().size(), version);
    in.data.setEndBit(data.position());
    in.handles = OdDwgBitReader(handles.bytes().data(), handles.bytes().size(), version);
    read(in);
    EXPECT_EQ(in.data.bitsLeft(), 0u);
}

// The data bits one object's own fields are written as.
std::vector<std::uint8_t> WrittenData(OdDb::DwgVersion version, const OdDbObject* object,
    void (*write)(OdDwgObjectOut&, const OdDbObject*), std::uint64_t& bits)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    dwgtest::NoClassesFormat format;
    OdDbWritePlan plan(*db, version, format);
    OdDwgWriteContext ctx(*db, version, plan);
    OdDwgObjectOut out(ctx, 0x40);
    write(out, object);
    bits = out.data.position();
    return out.data.bytes();
}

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

// Equal widths of a 2D vertex are stored as one negative start width: the reader takes any negative
// start width for both, the writer stores one only for equal positive widths (a zero width would
// lose its sign).
TEST(OdDwgPolylineRecords, VertexWidthsInTheirOneAndTwoValueForms)
{
    struct Case {
        double start;
        double end;
        bool oneValue;
    };
    const Case cases[] = { { 2.0, 2.0, true }, { 0.0, 0.0, false }, { 1.0, 3.0, false }, { 3.0, 1.0, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.end));
        OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
        vertex->setPosition(OdGePoint3d(1.0, 2.0, 0.0));
        vertex->setStartWidth(c.start);
        vertex->setEndWidth(c.end);
        vertex->setBulge(0.5);
        std::uint64_t bits = 0;
        const std::vector<std::uint8_t> written
            = WrittenData(OdDb::vAC15, vertex.get(), &OdDwgPolylineRecords::writeVertex2d, bits);
        OdDwgBitReader raw(written.data(), written.size(), OdDb::vAC15);
        raw.setEndBit(bits);
        raw.rc();
        raw.bd3();
        if (c.oneValue) {
            EXPECT_EQ(raw.bd(), -c.start);
        } else {
            EXPECT_EQ(raw.bd(), c.start);
            EXPECT_EQ(raw.bd(), c.end);
        }
        EXPECT_EQ(raw.bd(), 0.5);
        raw.bd(); // tangent
        EXPECT_EQ(raw.bitsLeft(), 0u);
    }

    // A stored negative start width is both widths.
    OdDwgBitWriter data(OdDb::vAC15);
    data.rc(0);
    data.bd3(OdGePoint3d(1.0, 2.0, 0.0));
    data.bd(-0.25);
    data.bd(0.5);
    data.bd(0.0);
    OdDwgBitWriter handles(OdDb::vAC15);
    OdDb2dVertexPtr back = OdDb2dVertex::createObject();
    ReadObject(
        OdDb::vAC15, data, handles, [&](OdDwgObjectIn& in) { OdDwgPolylineRecords::readVertex2d(in, back.get()); });
    EXPECT_EQ(back->startWidth(), 0.25);
    EXPECT_EQ(back->endWidth(), 0.25);
    EXPECT_EQ(back->bulge(), 0.5);
}

// A negative count of a line's parameters at a vertex reads as none, and the fields after it are
// read in their place.
TEST(OdDwgPolylineRecords, MultilineNegativeParameterCountIsNone)
{
    OdDwgBitWriter data(OdDb::vAC15);
    data.bd(2.0); // scale
    data.rc(1); // justification
    data.bd3(OdGePoint3d());
    data.bd3(OdGeVector3d(0.0, 0.0, 1.0));
    data.bs(1); // has vertices
    data.rc(1); // lines
    data.bs(2); // vertices
    for (int i = 0; i < 2; ++i) {
        data.bd3(OdGePoint3d(i * 10.0, 0.0, 0.0));
        data.bd3(OdGeVector3d(1.0, 0.0, 0.0));
        data.bd3(OdGeVector3d(0.0, 1.0, 0.0));
        data.bs(i == 0 ? -1 : 1);
        if (i == 1) {
            data.bd(0.75);
        }
        data.bs(1);
        data.bd(0.25);
    }
    OdDwgBitWriter handles(OdDb::vAC15);
    handles.h(5, 0);
    OdDbMlinePtr mline = OdDbMline::createObject();
    ReadObject(
        OdDb::vAC15, data, handles, [&](OdDwgObjectIn& in) { OdDwgPolylineRecords::readMline(in, mline.get()); });
    ASSERT_EQ(mline->numVertices(), 2);
    EXPECT_EQ(mline->scale(), 2.0);
    OdMLSegmentArray first;
    mline->getParametersAt(0, first);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].m_SegParams.isEmpty());
    ASSERT_EQ(first[0].m_AreaFillParams.size(), 1u);
    EXPECT_EQ(first[0].m_AreaFillParams[0], 0.25);
    OdMLSegmentArray second;
    mline->getParametersAt(1, second);
    ASSERT_EQ(second.size(), 1u);
    ASSERT_EQ(second[0].m_SegParams.size(), 1u);
    EXPECT_EQ(second[0].m_SegParams[0], 0.75);
    EXPECT_EQ(mline->vertexAt(1), OdGePoint3d(10.0, 0.0, 0.0));
}

/*
 * Checks that a multiline survives conversion from a kit drawing to the engine and back. Each test
 * puts a kit multiline in model space, calls read(), inspects the engine object and the proxy
 * contents made for it, then calls writeBack() and inspects the kit object that returns. The
 * parameter helpers build the same data for input and expectation, so no copy of the input has to
 * be kept.
 */
#include "ConversionRoadTestSupport.h"

#include "conversion/EntityCreator.h"
#include "database/curves/TbDbMline.h"
#include "kit/db/OdDbMline.h"

namespace {

using CreatorOdDbMlineTest = ConversionRoadTest;

// Element e at vertex v: e + 1 segment parameters starting at v * 100 + e, and an area-fill list
// only for odd elements.
OdMLSegmentArray parametersOf(int vertex, int elements)
{
    // Parameters encode their place, so a swapped vertex or element shows up as a wrong number.
    // For vertex 2, element 1 gets 201 and 201.5 with the area-fill value -1, while element 0 gets
    // just 200 and no fill.
    OdMLSegmentArray out;
    for (int e = 0; e < elements; ++e) {
        OdMLSegment segment;
        for (int k = 0; k <= e; ++k)
            segment.m_SegParams.append(vertex * 100.0 + e + k * 0.5);
        if (e % 2 == 1)
            segment.m_AreaFillParams.append(-e);
        out.append(segment);
    }
    return out;
}

void expectSameParameters(const OdMLSegmentArray& got, const OdMLSegmentArray& expected)
{
    // Sizes are asserted before indexing, but a failed ASSERT leaves just this helper, and the
    // calling test goes on. Exact comparison of doubles works because every value is a multiple of
    // 0.5.
    ASSERT_EQ(got.size(), expected.size());
    for (OdMLSegmentArray::size_type e = 0; e < got.size(); ++e) {
        ASSERT_EQ(got[e].m_SegParams.size(), expected[e].m_SegParams.size()) << e;
        for (OdGeDoubleArray::size_type k = 0; k < got[e].m_SegParams.size(); ++k)
            EXPECT_EQ(got[e].m_SegParams[k], expected[e].m_SegParams[k]) << e << " " << k;
        ASSERT_EQ(got[e].m_AreaFillParams.size(), expected[e].m_AreaFillParams.size()) << e;
        for (OdGeDoubleArray::size_type k = 0; k < got[e].m_AreaFillParams.size(); ++k)
            EXPECT_EQ(got[e].m_AreaFillParams[k], expected[e].m_AreaFillParams[k]) << e << " " << k;
    }
}

} // namespace

// A closed multiline with suppressed end caps and sixteen elements per vertex (parameter counts
// differing between elements, some area-fill lists empty) keeps everything both ways, and reads
// with its explosion in its proxy.
TEST_F(CreatorOdDbMlineTest, DefinitionCrossesBothWays)
{
    OdDbMlinePtr source = OdDbMline::createObject();
    addToKitModelSpace(source);
    const OdGePoint3d points[] = { OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), OdGePoint3d(10, 5, 0) };
    for (const OdGePoint3d& point : points)
        source->appendSeg(point);
    source->setClosedMline(true);
    source->setSupressEndCaps(true);
    source->setJustification(Mline::kZero);
    source->setScale(2.0);
    // The middle vertex gets 3 elements and its neighbours 16, so code that takes one element
    // count for the whole multiline fails here.
    for (int v = 0; v < 3; ++v)
        source->setParametersAt(v, parametersOf(v, v == 1 ? 3 : 16));
    ASSERT_TRUE(read());

    const std::vector<TbDbObjectId> ids = engineModelSpace();
    ASSERT_EQ(ids.size(), 1u);
    {
        EngineObject<TbDbMline> mline(ids[0]);
        ASSERT_TRUE(mline.isA());
        EXPECT_TRUE(mline->closedMline());
        EXPECT_FALSE(mline->supressStartCaps());
        EXPECT_TRUE(mline->supressEndCaps());
        // The engine gives justification as the plain number 1 where the kit has Mline::kZero.
        EXPECT_EQ(mline->justification(), 1);
        EXPECT_EQ(mline->scale(), 2.0);
        ASSERT_EQ(mline->numVertices(), 3);
        EXPECT_EQ(mline->vertexAt(2), TbGePoint3d(10, 5, 0));
        const TbArray<TbMLSegment>* segments = nullptr;
        ASSERT_EQ(mline->mlineImp()->getParametersAt(0, segments), Kcad::eOk);
        ASSERT_EQ(segments->length(), 16);
        // Element 15 is the last of 16: it has 15 + 1 parameters, and one area-fill value because
        // 15 is odd.
        EXPECT_EQ((*segments)[15].segParams.length(), 16);
        EXPECT_EQ((*segments)[15].areaFillParams.length(), 1);
        EXPECT_EQ((*segments)[0].areaFillParams.length(), 0);
        // The proxy holds the pieces the kit multiline explodes into.
        std::list<TbDbObjectId>* inner = mline->GetInnerListId();
        ASSERT_EQ(inner->size(), 1u);
        OdRxObjectPtrArray pieces;
        source->explode(pieces);
        // Without this check, the count comparison below would also hold for an explosion that
        // yields nothing.
        EXPECT_GT(pieces.size(), 0u);
        EXPECT_EQ(heldBy(inner->front()).size(), pieces.size());
    }

    const std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), 1u);
    OdDbMlinePtr back = OdDbMline::cast(written[0]);
    ASSERT_FALSE(back.isNull());
    EXPECT_TRUE(back->closedMline());
    EXPECT_FALSE(back->supressStartCaps());
    EXPECT_TRUE(back->supressEndCaps());
    EXPECT_EQ(back->justification(), Mline::kZero);
    EXPECT_EQ(back->scale(), 2.0);
    ASSERT_EQ(back->numVertices(), 3);
    for (int v = 0; v < 3; ++v) {
        EXPECT_TRUE(back->vertexAt(v).isEqualTo(points[v])) << v;
        OdMLSegmentArray got;
        back->getParametersAt(v, got);
        expectSameParameters(got, parametersOf(v, v == 1 ? 3 : 16));
    }
}

// A multiline of no vertices converts with none and an empty proxy.
TEST_F(CreatorOdDbMlineTest, NoVertices)
{
    addToKitModelSpace(OdDbMline::createObject());
    ASSERT_TRUE(read());
    const std::vector<TbDbObjectId> ids = engineModelSpace();
    ASSERT_EQ(ids.size(), 1u);
    {
        EngineObject<TbDbMline> mline(ids[0]);
        ASSERT_TRUE(mline.isA());
        EXPECT_EQ(mline->numVertices(), 0);
        std::list<TbDbObjectId>* inner = mline->GetInnerListId();
        // The inner list still has its one entry; what is empty is the content that entry holds.
        ASSERT_EQ(inner->size(), 1u);
        EXPECT_TRUE(heldBy(inner->front()).empty());
    }
    const std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), 1u);
    OdDbMlinePtr back = OdDbMline::cast(written[0]);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back->numVertices(), 0);
}

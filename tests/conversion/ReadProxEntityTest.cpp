#include "ConversionRoadTestSupport.h"

#include "conversion/ReadProxEntity.h"
#include "database/curves/TbDbHatch.h"
#include "database/curves/TbDbPolyline.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbEllipse.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbProxyEntity.h"
#include "database/entities/TbDbProxyEntityImp.h"
#include "database/entities/TbDbText.h"
#include "kit/db/OdDbGiPolyline.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/ge/OdGeEllipArc3d.h"
#include "kit/gi/OdGiTextStyle.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <climits>
#include <cmath>
#include <list>
#include <string>

namespace {

// A capture into a new engine proxy in the engine model space, the proxy kept open until the
// captured entities are asked for.
class ReadProxEntityTest : public ConversionRoadTest {
protected:
    void SetUp() override
    {
        ConversionRoadTest::SetUp();
        context = std::make_unique<KvOptDatabase>(odDatabase.get(), database.get(), nullptr, KvStringA());
        proxy = new TbDbProxyEntity();
        EngineObject<TbDbBlockTableRecord> record(database->modelSpace(), TbDb::kForWrite);
        ASSERT_EQ(record->appendAcDbEntity(proxyId, proxy), Kcad::eOk);
    }
    void TearDown() override
    {
        draw.reset();
        geometry.reset();
        closeProxy();
        context.reset();
        ConversionRoadTest::TearDown();
    }

    void capture(bool textOnly)
    {
        geometry = std::make_unique<ReadProxEntityOdGiWorldGeometry>(proxy, odDatabase.get(), context.get(), textOnly);
        draw = std::make_unique<ReadProxEntityOdGiWorldDraw>(&context->m_linetypesOd2Tb, geometry.get());
    }

    void closeProxy()
    {
        if (proxy != nullptr)
            proxy->close();
        proxy = nullptr;
    }

    // The captured entities in order (the proxy is closed first).
    std::vector<TbDbObjectId> captured()
    {
        closeProxy();
        EngineObject<TbDbProxyEntity> owner(proxyId);
        std::list<TbDbObjectId> ids;
        owner->proxyImp()->GetEnttityIds(ids);
        return std::vector<TbDbObjectId>(ids.begin(), ids.end());
    }

    std::unique_ptr<KvOptDatabase> context;
    TbDbProxyEntity* proxy = nullptr;
    TbDbObjectId proxyId;
    std::unique_ptr<ReadProxEntityOdGiWorldGeometry> geometry;
    std::unique_ptr<ReadProxEntityOdGiWorldDraw> draw;
};

TbGePoint3d onArc(const TbDbArc& arc, double angle)
{
    const TbGePoint3d c = arc.center();
    return TbGePoint3d(c.x + arc.radius() * std::cos(angle), c.y + arc.radius() * std::sin(angle), c.z);
}

// Whether the point lies on the arc's circle within the arc's sweep.
bool liesOn(const TbDbArc& arc, double x, double y)
{
    const TbGePoint3d c = arc.center();
    if (std::fabs(std::hypot(x - c.x, y - c.y) - arc.radius()) > 1e-9)
        return false;
    const double twoPi = 2.0 * M_PI;
    double sweep = std::fmod(arc.endAngle() - arc.startAngle(), twoPi);
    if (sweep <= 0)
        sweep += twoPi;
    double at = std::fmod(std::atan2(y - c.y, x - c.x) - arc.startAngle(), twoPi);
    if (at < 0)
        at += twoPi;
    return at <= sweep + 1e-9 || at >= twoPi - 1e-9;
}

} // namespace

TEST_F(ReadProxEntityTest, TextOnlyKeepsTheTextsAlone)
{
    capture(true);
    const OdGePoint3d line[2] = { { 0, 0, 0 }, { 1, 1, 0 } };
    geometry->circle(OdGePoint3d(0, 0, 0), 2, OdGeVector3d::kZAxis);
    geometry->worldLine(line);
    geometry->polyline(2, line);
    geometry->text(OdGePoint3d(1, 2, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 2.5, 0, 0, OdString(L"AB"));
    geometry->circle(OdGePoint3d(5, 0, 0), 1, OdGeVector3d::kZAxis);
    const std::vector<TbDbObjectId> ids = captured();
    ASSERT_EQ(ids.size(), 1u);
    EngineObject<TbDbText> text(ids[0]);
    ASSERT_TRUE(text.isA());
    EXPECT_STREQ(text->textStringConst(), "AB");
    EXPECT_EQ(text->height(), 2.5);
    EXPECT_EQ(text->position(), TbGePoint3d(1, 2, 0));
}

TEST_F(ReadProxEntityTest, CurvesBecomeEngineCurves)
{
    capture(false);
    // A circle drawn in a tilted plane lands flat.
    geometry->circle(OdGePoint3d(1, 2, 0), 3, OdGeVector3d(1, 0, 0));
    // The two three-point arcs through (1, 0), (0, 1), (-1, 0): counter-clockwise and clockwise.
    geometry->circularArc(OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(-1, 0, 0));
    geometry->circularArc(OdGePoint3d(-1, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(1, 0, 0));
    // Centre form: from the y axis, a quarter turn.
    geometry->circularArc(OdGePoint3d(0, 0, 0), 2, OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, M_PI / 2);
    geometry->ellipArc(OdGeEllipArc3d(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 4, 2));
    const OdGePoint3d square[4] = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } };
    geometry->polygon(4, square);
    geometry->polyline(3, square);
    const std::vector<TbDbObjectId> ids = captured();
    ASSERT_EQ(ids.size(), 7u);
    {
        EngineObject<TbDbCircle> circle(ids[0]);
        ASSERT_TRUE(circle.isA());
        EXPECT_EQ(circle->normal(), TbGeVector3d::kZAxis);
        EXPECT_EQ(circle->center(), TbGePoint3d(1, 2, 0));
        EXPECT_EQ(circle->radius(), 3.0);
    }
    for (int i = 1; i <= 2; ++i) {
        EngineObject<TbDbArc> arc(ids[i]);
        ASSERT_TRUE(arc.isA()) << i;
        EXPECT_NEAR(arc->radius(), 1.0, 1e-12);
        EXPECT_TRUE(liesOn(*arc.get(), 1, 0)) << i;
        EXPECT_TRUE(liesOn(*arc.get(), 0, 1)) << i;
        EXPECT_TRUE(liesOn(*arc.get(), -1, 0)) << i;
        EXPECT_FALSE(liesOn(*arc.get(), 0, -1)) << i;
    }
    {
        EngineObject<TbDbArc> arc(ids[3]);
        ASSERT_TRUE(arc.isA());
        EXPECT_NEAR(arc->startAngle(), M_PI / 2, 1e-12);
        const TbGePoint3d end = onArc(*arc.get(), arc->endAngle());
        EXPECT_NEAR(end.x, -2.0, 1e-12);
        EXPECT_NEAR(end.y, 0.0, 1e-12);
    }
    {
        EngineObject<TbDbEllipse> ellipse(ids[4]);
        ASSERT_TRUE(ellipse.isA());
        EXPECT_NEAR(ellipse->majorAxis().length(), 4.0, 1e-12);
        EXPECT_NEAR(ellipse->radiusRatio(), 0.5, 1e-12);
    }
    {
        EngineObject<TbDbPolyline> closed(ids[5]);
        EngineObject<TbDbPolyline> open(ids[6]);
        ASSERT_TRUE(closed.isA() && open.isA());
        EXPECT_TRUE(closed->isClosed());
        EXPECT_EQ(closed->numVerts(), 4u);
        EXPECT_FALSE(open->isClosed());
        EXPECT_EQ(open->numVerts(), 3u);
    }
}

// Face lists: the first holds a face of four and one of three; each later one ends in a bad entry
// after one good face of three, which alone is kept.
TEST_F(ReadProxEntityTest, ShellFacesBecomeLoopsOfOneSolidHatch)
{
    capture(false);
    const OdGePoint3d vertices[7]
        = { { 0, 0, 0 }, { 4, 0, 0 }, { 4, 4, 0 }, { 0, 4, 0 }, { 1, 1, 0 }, { 2, 1, 0 }, { 1, 2, 0 } };
    const std::vector<std::vector<OdInt32>> lists = {
        { 4, 0, 1, 2, 3, -3, 4, 5, 6 },
        { 3, 4, 5, 6, 4, 0, 1, 2 }, // the count runs past the list
        { 3, 4, 5, 6, 3, 0, 1, 7 }, // an index past the vertices
        { 3, 4, 5, 6, 3, 0, -1, 2 }, // a negative index
        { 3, 4, 5, 6, INT_MIN, 0, 1, 2 },
    };
    for (const std::vector<OdInt32>& list : lists)
        geometry->shell(7, vertices, OdInt32(list.size()), list.data());
    const std::vector<TbDbObjectId> ids = captured();
    ASSERT_EQ(ids.size(), lists.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        EngineObject<TbDbHatch> hatch(ids[i]);
        ASSERT_TRUE(hatch.isA()) << i;
        EXPECT_TRUE(hatch->isSolid());
        const std::vector<int> expected = i == 0 ? std::vector<int> { 4, 3 } : std::vector<int> { 3 };
        ASSERT_EQ(hatch->numLoops(), int(expected.size())) << i;
        for (int loop = 0; loop < hatch->numLoops(); ++loop) {
            int type = 0;
            TbArray<TbGePoint2d> points;
            TbArray<double> bulges;
            ASSERT_EQ(hatch->getLoopAt(loop, type, points, bulges), Kcad::eOk);
            EXPECT_EQ(type & 1, 1) << "external";
            EXPECT_EQ(points.length(), expected[loop]) << i << " " << loop;
        }
    }
}

TEST_F(ReadProxEntityTest, PlineKeepsItsVerticesAndNeverReadsPastTheLast)
{
    capture(false);
    OdDbPolylinePtr source = OdDbPolyline::createObject();
    source->addVertexAt(0, OdGePoint2d(0, 0), 0.5, 0, 0);
    source->addVertexAt(1, OdGePoint2d(2, 0), 0, 1, 2);
    source->addVertexAt(2, OdGePoint2d(2, 2), 0, 0, 0);
    source->setClosed(true);
    const OdStaticRxObject<OdDbGiPolyline> drawn(*source);
    geometry->pline(drawn, 0, 0);
    geometry->pline(drawn, 1, 7);
    geometry->pline(*source, 0xFFFFFFF0u, 0x20u);
    const std::vector<TbDbObjectId> ids = captured();
    ASSERT_EQ(ids.size(), 3u);
    {
        EngineObject<TbDbPolyline> all(ids[0]);
        ASSERT_TRUE(all.isA());
        EXPECT_TRUE(all->isClosed());
        ASSERT_EQ(all->numVerts(), 3u);
        double bulge = 0;
        all->getBulgeAt(0, bulge);
        EXPECT_EQ(bulge, 0.5);
        double start = 0;
        double end = 0;
        all->getWidthsAt(1, start, end);
        EXPECT_EQ(start, 1.0);
        EXPECT_EQ(end, 2.0);
        // (0, 0) widths are no widths: the vertex answers none.
        all->getWidthsAt(0, start, end);
        EXPECT_EQ(start, 0.0);
        EXPECT_EQ(end, 0.0);
    }
    EngineObject<TbDbPolyline> tail(ids[1]);
    EXPECT_EQ(tail->numVerts(), 2u);
    EngineObject<TbDbPolyline> none(ids[2]);
    EXPECT_EQ(none->numVerts(), 0u);
}

TEST_F(ReadProxEntityTest, StyledTextsShareAnonymousStylesByLook)
{
    capture(true);
    OdGiTextStyle style;
    style.setFont(OdString(L"Arial"), false, false, 0, 0);
    style.setTextSize(3);
    style.setXScale(0.8);
    OdGiTextStyle italic = style;
    italic.setFont(OdString(L"Arial"), false, true, 0, 0);
    const std::wstring longText(250, L'x');
    geometry->text(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, longText.c_str(), -1, false,
        &style);
    geometry->text(OdGePoint3d(0, 5, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, L"abcdef", 3, false, &style);
    geometry->text(OdGePoint3d(0, 9, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, L"it", -1, false, &italic);
    const std::vector<TbDbObjectId> ids = captured();
    ASSERT_EQ(ids.size(), 3u);
    EngineObject<TbDbText> first(ids[0]);
    EngineObject<TbDbText> second(ids[1]);
    EngineObject<TbDbText> third(ids[2]);
    ASSERT_TRUE(first.isA() && second.isA() && third.isA());
    EXPECT_EQ(std::string(first->textStringConst()), std::string(200, 'x'));
    EXPECT_NEAR(first->rotation(), M_PI / 2, 1e-6);
    EXPECT_EQ(first->height(), 3.0);
    EXPECT_NEAR(first->widthFactor(), 0.8, 1e-6);
    EXPECT_STREQ(second->textStringConst(), "abc");
    EXPECT_FALSE(first->textStyle().isNull());
    EXPECT_EQ(first->textStyle(), second->textStyle());
    EXPECT_FALSE(third->textStyle().isNull());
    EXPECT_NE(third->textStyle(), first->textStyle());
    EngineObject<TbDbTextStyleTableRecord> record(third->textStyle());
    ASSERT_TRUE(record.isA());
    const char* face = nullptr;
    bool bold = true;
    bool isItalic = false;
    int charset = 0;
    int pitch = 0;
    record->font(face, bold, isItalic, charset, pitch);
    EXPECT_STREQ(face, "Arial");
    EXPECT_TRUE(isItalic);
}

TEST_F(ReadProxEntityTest, ModelTransformsMoveWhatFollowsUntilPopped)
{
    capture(false);
    const OdGePoint3d line[2] = { { 0, 0, 0 }, { 1, 0, 0 } };
    geometry->pushModelTransform(OdGeVector3d(5, 0, 0));
    OdGeMatrix3d lift;
    lift.entry[2][3] = 2;
    geometry->pushModelTransform(lift);
    geometry->worldLine(line);
    geometry->popModelTransform();
    geometry->worldLine(line);
    geometry->popModelTransform();
    geometry->worldLine(line);
    EXPECT_EQ(geometry->getModelToWorldTransform(), OdGeMatrix3d());
    const std::vector<TbDbObjectId> ids = captured();
    ASSERT_EQ(ids.size(), 3u);
    const TbGePoint3d starts[3] = { { 5, 0, 2 }, { 5, 0, 0 }, { 0, 0, 0 } };
    for (int i = 0; i < 3; ++i) {
        EngineObject<TbDbLine> moved(ids[i]);
        ASSERT_TRUE(moved.isA());
        EXPECT_EQ(moved->startPoint(), starts[i]) << i;
    }
}

TEST_F(ReadProxEntityTest, TraitsColourLinetypeAndLayerReachTheEntities)
{
    capture(false);
    const TbDbObjectId layer = database->clayer();
    draw->traits().setLayer(layer);
    draw->traits().setColor(3);
    const OdGePoint3d line[2] = { { 0, 0, 0 }, { 1, 0, 0 } };
    geometry->worldLine(line);
    OdCmEntityColor blue(0, 0, 255);
    draw->subEntityTraits().setTrueColor(blue);
    geometry->worldLine(line);
    const std::vector<TbDbObjectId> ids = captured();
    ASSERT_EQ(ids.size(), 2u);
    EngineObject<TbDbLine> green(ids[0]);
    EngineObject<TbDbLine> rgb(ids[1]);
    EXPECT_EQ(green->color().colorIndex(), 3);
    EXPECT_EQ(green->layerId(), layer);
    EXPECT_EQ(rgb->color().value, 0x030000FFu);
}

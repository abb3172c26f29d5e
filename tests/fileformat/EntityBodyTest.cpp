#include "WebFileTestSupport.h"

#include "database/core/KvArx.h"
#include "database/core/KvTbut.h"
#include "database/core/resbuf.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbAttribute.h"
#include "database/entities/TbDbAttributeDefinition.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbCurve.h"
#include "database/entities/TbDbCustomEntity.h"
#include "database/entities/TbDbCustomEntityDwgFiler.h"
#include "database/entities/TbDbEllipse.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbPoint.h"
#include "database/entities/TbDbProxyEntity.h"
#include "database/entities/TbDbProxyEntityImp.h"
#include "database/entities/TbDbRasterImage.h"
#include "database/entities/TbDbRasterImageDef.h"
#include "database/entities/TbDbSolid.h"
#include "database/entities/TbDbSpatialFilter.h"
#include "database/entities/TbDbSpline.h"
#include "database/entities/TbDbText.h"
#include "database/entities/TbDbTrace.h"
#include "database/entities/TbDbWipeout.h"
#include "database/entities/TbDbXline.h"
#include "fileformat/KvStatisticsFiler.h"
#include "geometry/facade/TbGeCurveLibrary.h"

#include <cstring>
#include <initializer_list>
#include <numbers>

namespace {

class EntityBodyTest : public WebFilerFixture {
protected:
    void SetUp() override { Kv::InitArx(); }
    void TearDown() override { Kv::UnInitArx(); }

    Bytes bodyOf(const TbDbObject& object)
    {
        return writeWith([&](KvFileFiler& filer) { EXPECT_EQ(object.dwgOut(&filer), Kcad::eOk); });
    }
};

TbArray<TbGePoint3d> pointList(std::initializer_list<TbGePoint3d> values)
{
    TbArray<TbGePoint3d> list;
    for (const TbGePoint3d& value : values)
        list.append(value);
    return list;
}

TbArray<double> realList(std::initializer_list<double> values)
{
    TbArray<double> list;
    for (double value : values)
        list.append(value);
    return list;
}

// Stands in for the curve library's fitter: the fit points (four or more) become the control points
// of a clamped cubic; the calls are counted.
struct CountingFitter {
    static inline int calls = 0;

    static bool fit(int, const TbArray<TbGePoint3d>& fitPoints, double, TbGeVector3d, TbGeVector3d, bool,
        TbArray<TbGePoint3d>& controlPoints, TbArray<double>& knots)
    {
        ++calls;
        if (fitPoints.length() != 4)
            return false;
        controlPoints = fitPoints;
        knots = realList({ 0, 0, 0, 0, 1, 1, 1, 1 });
        return true;
    }
};

struct SplineDefinition {
    int degree = 0;
    bool periodic = false;
    TbArray<TbGePoint3d> points;
    TbArray<double> knots;
    TbArray<double> weights;
};

SplineDefinition definitionOf(const TbDbSpline& spline)
{
    SplineDefinition definition;
    bool rational = false;
    bool closed = false;
    double controlTol = 0;
    double knotTol = 0;
    spline.getNurbsData(definition.degree, rational, closed, definition.periodic, definition.points, definition.knots,
        definition.weights, controlTol, knotTol);
    return definition;
}

} // namespace

TEST_F(EntityBodyTest, CommonFieldsAndLinePoints)
{
    // The object's empty extension list, then colour, scale, visibility, lineweight, normal, draw
    // order, alpha and the entity's empty extension list.
    Bytes expected = { 0x00, 0xFF, 0xFF, 0xFF, 0x09 };
    appendDouble(expected, 1.0);
    expected.insert(expected.end(), { 0, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF });
    appendDouble(expected, 0.0);
    appendDouble(expected, 0.0);
    appendDouble(expected, 1.0);
    expected.insert(expected.end(), { 0, 0, 0, 0, 0xFF, 0x00 });
    const TbDbEntity entity;
    const Bytes body = bodyOf(entity);
    EXPECT_EQ(body.size(), 1u + 50u);
    EXPECT_EQ(body, expected);

    const TbDbLine line(TbGePoint3d(1, 2, 3), TbGePoint3d(4, 5, 6));
    const Bytes lineBody = bodyOf(line);
    ASSERT_EQ(lineBody.size(), 99u);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), lineBody.begin()));
    Bytes points;
    for (double value : { 1, 2, 3, 4, 5, 6 })
        appendDouble(points, value);
    EXPECT_TRUE(std::equal(points.begin(), points.end(), lineBody.end() - 48));

    startReading(lineBody);
    auto filer = reader();
    TbDbLine read;
    EXPECT_EQ(read.dwgIn(filer.get()), Kcad::eOk);
    EXPECT_EQ(read.endPoint(), TbGePoint3d(4, 5, 6));
    EXPECT_EQ(m_readStream->GetBytesLeft(), 0u);

    // A body of version 10 has no alpha: the entity keeps 255.
    Bytes old(lineBody.begin() + 1, lineBody.end());
    old.erase(old.begin() + 48, old.begin() + 50);
    startReading(old);
    KvFileObject::m_entityVersion = TbDb::kKvEntityFileVersion10;
    filer = reader();
    TbDbLine fromOld;
    EXPECT_EQ(fromOld.dwgIn(filer.get()), Kcad::eOk);
    EXPECT_EQ(fromOld.color().alpha, 255);
    EXPECT_EQ(fromOld.startPoint(), TbGePoint3d(1, 2, 3));

    // A body cut short fails the read.
    startReading(Bytes(lineBody.begin(), lineBody.end() - 8));
    filer = reader();
    TbDbLine cut;
    EXPECT_EQ(cut.dwgIn(filer.get()), KvStream::kReadFailed);
    EXPECT_TRUE(filer->IsReadFailed());
}

TEST_F(EntityBodyTest, XlineFilesBasePointAndDirectionAfterTheCurve)
{
    const TbDbCurve curve;
    TbDbXline xline;
    xline.setBasePoint(TbGePoint3d(1, 2, 3));
    xline.setUnitDir(TbGeVector3d(4, 5, 6));
    Bytes expected = bodyOf(curve);
    for (double value : { 1, 2, 3, 4, 5, 6 })
        appendDouble(expected, value);
    const Bytes body = bodyOf(xline);
    EXPECT_EQ(body, expected);

    startReading(body);
    auto filer = reader();
    TbDbXline read;
    EXPECT_EQ(read.dwgIn(filer.get()), Kcad::eOk);
    EXPECT_EQ(read.basePoint(), TbGePoint3d(1, 2, 3));
    EXPECT_EQ(read.unitDir(), TbGeVector3d(4, 5, 6));
}

TEST_F(EntityBodyTest, EllipseBodyAndItsOlderForm)
{
    const TbDbEllipse ellipse(TbGePoint3d(1, 2, 3), TbGeVector3d::kZAxis, TbGeVector3d(0, 2, 0), 0.5, 1, 2);
    const Bytes common = bodyOf(TbDbCurve());
    for (const bool points2d : { false, true }) {
        SCOPED_TRACE(points2d);
        const Bytes body
            = writeWith([&](KvFileFiler& filer) { EXPECT_EQ(ellipse.dwgOut(&filer), Kcad::eOk); }, false, points2d);
        // Center (x and y only with 2D points), direction (always three reals), major and minor radius,
        // start and end angle.
        Bytes fields;
        for (double value : { 1.0, 2.0 })
            appendDouble(fields, value);
        if (!points2d)
            appendDouble(fields, 3.0);
        for (double value : { 0.0, 2.0, 0.0, 2.0, 1.0, 1.0, 2.0 })
            appendDouble(fields, value);
        ASSERT_EQ(body.size(), common.size() + fields.size());
        EXPECT_TRUE(std::equal(fields.begin(), fields.end(), body.end() - static_cast<long>(fields.size())));

        startReading(body, false, points2d);
        auto filer = reader();
        TbDbEllipse read;
        EXPECT_EQ(read.dwgIn(filer.get()), Kcad::eOk);
        EXPECT_EQ(read.center(), TbGePoint3d(1, 2, points2d ? 0 : 3));
        EXPECT_EQ(read.majorAxis(), TbGeVector3d(0, 2, 0));
        EXPECT_EQ(read.radiusRatio(), 0.5);
        EXPECT_EQ(read.endAngle(), 2.0);
        EXPECT_EQ(m_readStream->GetBytesLeft(), 0u);
    }

    // Before version 9 the direction is one angle from the X axis.
    Bytes old(common.begin() + 1, common.end());
    old.erase(old.begin() + 48, old.begin() + 50);
    for (double value : { 1.0, 2.0, 3.0, std::numbers::pi / 2, 4.0, 1.0, 0.0, 1.0 })
        appendDouble(old, value);
    startReading(old);
    KvFileObject::m_entityVersion = static_cast<TbDb::TbDbKvEntityFileVersion>(8);
    auto filer = reader();
    TbDbEllipse fromOld;
    EXPECT_EQ(fromOld.dwgIn(filer.get()), Kcad::eOk);
    EXPECT_EQ(fromOld.center(), TbGePoint3d(1, 2, 3));
    EXPECT_NEAR(fromOld.majorAxis().x, 0.0, 1e-12);
    EXPECT_NEAR(fromOld.majorAxis().y, 4.0, 1e-12);
    EXPECT_EQ(fromOld.radiusRatio(), 0.25);
    EXPECT_EQ(fromOld.endAngle(), 1.0);
    EXPECT_EQ(m_readStream->GetBytesLeft(), 0u);
}

TEST_F(EntityBodyTest, SplineBodyRoundTripsWithItsFitPoints)
{
    TbDbSpline spline;
    spline.setNurbsData(3, true, false, false, pointList({ { 0, 0, 0 }, { 1, 2, 0 }, { 3, 2, 0 }, { 4, 0, 0 } }),
        realList({ 0, 0, 0, 0, 1, 1, 1, 1 }), realList({ 1, 2, 2, 1 }), 0, 0);
    const Bytes common = bodyOf(TbDbCurve());
    const Bytes body = bodyOf(spline);
    // Degree, two flags, knot tolerance, a zero, 8 knots, 4 control points, 4 weights, no fit points,
    // two tolerances, the tangents flag and two tangents.
    ASSERT_EQ(body.size(), common.size() + 1 + 2 + 16 + 2 + 64 + 2 + 96 + 2 + 32 + 2 + 16 + 1 + 48);
    EXPECT_EQ(body[common.size()], 3);
    EXPECT_EQ(body[common.size() + 1], 1) << "rational";

    startReading(body);
    auto filer = reader();
    TbDbSpline read;
    EXPECT_EQ(read.dwgIn(filer.get()), Kcad::eOk);
    EXPECT_EQ(m_readStream->GetBytesLeft(), 0u);
    const SplineDefinition original = definitionOf(spline);
    const SplineDefinition copy = definitionOf(read);
    EXPECT_EQ(copy.degree, 3);
    ASSERT_EQ(copy.points.length(), 4);
    EXPECT_EQ(copy.points[1], original.points[1]);
    EXPECT_EQ(copy.knots.length(), 8);
    ASSERT_EQ(copy.weights.length(), 4);
    EXPECT_EQ(copy.weights[1], 2.0);

    // Fit points beside the definition: the definition is read as stored (another writer's fit
    // may differ from ours), the fit points are kept; one fit point leaves the definition as read.
    TbGeCurveLibrary library;
    library.getFittingSpline = &CountingFitter::fit;
    TbGe::SetCurveLibrary(library);
    CountingFitter::calls = 0;
    TbDbSpline fitted;
    fitted.setFitData(pointList({ { 0, 0, 0 }, { 1, 1, 0 }, { 2, 0, 0 }, { 3, 1, 0 } }), 3, 1e-6,
        TbGeVector3d::kIdentity, TbGeVector3d::kIdentity, false);
    const Bytes fitBody = bodyOf(fitted);
    startReading(fitBody);
    filer = reader();
    TbDbSpline refitted;
    EXPECT_EQ(refitted.dwgIn(filer.get()), Kcad::eOk);
    EXPECT_EQ(CountingFitter::calls, 1) << "fitted when made, not again when read";
    const SplineDefinition made = definitionOf(fitted);
    const SplineDefinition asRead = definitionOf(refitted);
    ASSERT_EQ(asRead.points.length(), made.points.length());
    for (int i = 0; i < made.points.length(); ++i)
        EXPECT_EQ(asRead.points[i], made.points[i]);
    TbArray<TbGePoint3d> fitPoints;
    int degree = 0;
    double tol = 0;
    bool tangents = false;
    TbGeVector3d start;
    TbGeVector3d end;
    EXPECT_EQ(refitted.getFitData(fitPoints, degree, tol, tangents, start, end), Kcad::eOk);
    EXPECT_EQ(fitPoints.length(), 4);
    TbGe::SetCurveLibrary({});

    // The same record as the plain spline's with one fit point in place of none.
    Bytes single(body.begin(), body.end() - 67);
    single.insert(single.end(), { 1, 0 });
    for (double value : { 9.0, 9.0, 0.0 })
        appendDouble(single, value);
    single.insert(single.end(), body.end() - 65, body.end());
    startReading(single);
    filer = reader();
    TbDbSpline kept;
    EXPECT_EQ(kept.dwgIn(filer.get()), Kcad::eOk);
    EXPECT_EQ(m_readStream->GetBytesLeft(), 0u);
    EXPECT_EQ(definitionOf(kept).points.length(), 4);
    EXPECT_EQ(kept.getFitData(fitPoints, degree, tol, tangents, start, end), Kcad::eKeyNotFound);

    // A record announcing 32767 knots that ends after two, and one with a negative count.
    for (const short count : { short(32767), short(-2) }) {
        Bytes announced(body.begin(), body.begin() + static_cast<long>(common.size()) + 19);
        announced.push_back(static_cast<uint8_t>(count & 0xFF));
        announced.push_back(static_cast<uint8_t>((count >> 8) & 0xFF));
        appendDouble(announced, 0.0);
        appendDouble(announced, 0.0);
        startReading(announced);
        filer = reader();
        TbDbSpline cut;
        EXPECT_EQ(cut.dwgIn(filer.get()), KvStream::kReadFailed) << count;
        EXPECT_EQ(definitionOf(cut).knots.length(), 0) << "the curve is not set from a failed record";
    }
}

// Later entity kinds add themselves to this list.
TEST_F(EntityBodyTest, CountingFilerCountsEveryKindExactly)
{
    TbDbLine line(TbGePoint3d(1, 2, 3), TbGePoint3d(4, 5, 6));
    line.setPropertiesWindowCustom(true); // extended data travels outside the body
    const TbDbEntity entity;
    const TbDbCurve curve;
    const TbDbCircle circle(TbGePoint3d(1, 2, 3), TbGeVector3d(0, 1, 0), 4);
    const TbDbArc arc(TbGePoint3d(1, 2, 3), 4, 0.5, 6);
    const TbDbPoint point;
    const TbDbSolid solid(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0), TbGePoint3d(0, 1, 0));
    const TbDbTrace trace;
    TbDbRasterImage image;
    TbArray<TbGePoint3d> vertices;
    vertices.append(TbGePoint3d(1, 2, 3));
    image.setVertices(vertices);
    TbArray<TbGePoint2d> boundary;
    boundary.append(TbGePoint2d(4, 5));
    image.setClipBoundary(TbDbRasterImage::kRect, boundary);
    const TbDbWipeout wipeout;
    TbDbRasterImageDef definition;
    definition.setSourceFileName("a.png");
    TbDbXline xline;
    xline.setBasePoint(TbGePoint3d(1, 2, 3));
    TbDbProxyEntity proxy;
    proxy.proxyImp()->setOdOriginalClassName("AcDbFoo");
    const TbDbEllipse ellipse(TbGePoint3d(1, 2, 3), TbGeVector3d::kZAxis, TbGeVector3d(0, 2, 0), 0.5, 1, 2);
    TbDbSpline spline;
    spline.setNurbsData(3, false, false, false, pointList({ { 0, 0, 0 }, { 1, 2, 0 }, { 3, 2, 0 }, { 4, 0, 0 } }),
        realList({ 0, 0, 0, 0, 1, 1, 1, 1 }), TbArray<double>(), 0, 0);
    const TbDbText text(TbGePoint3d(1, 2, 3), "text", TbDbObjectId::kNull, 2.5, 0.5);
    TbDbAttributeDefinition attribute;
    attribute.setTag("TAG");
    const TbDbAttribute value(TbGePoint3d(1, 2, 3), "v", "T", TbDbObjectId::kNull);
    const TbDbBlockReference reference(TbGePoint3d(1, 2, 3), TbDbObjectId::kNull);
    const std::vector<const TbDbObject*> kinds = { &entity, &curve, &line, &circle, &arc, &point, &solid, &trace,
        &image, &wipeout, &definition, &proxy, &text, &attribute, &value, &reference, &xline, &ellipse, &spline };
    for (const bool points2d : { false, true }) {
        for (const TbDbObject* object : kinds) {
            SCOPED_TRACE(object->isA()->name());
            const Bytes body = writeWith([&](KvFileFiler& filer) { object->dwgOut(&filer); }, false, points2d);
            KvFileReadStream settings;
            settings.Init(false, points2d);
            KvStatisticsFiler counter(&settings, TbDb::kKvEntityFileVersion11, 1);
            EXPECT_EQ(object->dwgOut(&counter), Kcad::eOk);
            EXPECT_EQ(counter.GetCount(), body.size());
        }
    }
}

TEST_F(EntityBodyTest, ImagePointCountsNeverSizeTheRead)
{
    const TbDbRasterImage image;
    const Bytes body = bodyOf(image);
    // From the end: the image size (16 bytes), fade, contrast, brightness, options, the vertex count
    // and the clip point count.
    const size_t clipCount = body.size() - 40;
    const struct {
        uint32_t count;
        const char* what;
    } cases[] = { { 0x7FFFFFFFu, "a huge count in a short stream" }, { 0xFFFFFFFFu, "a negative count" } };
    for (const auto& c : cases) {
        Bytes bad = body;
        std::memcpy(bad.data() + clipCount, &c.count, 4);
        startReading(bad);
        auto filer = reader();
        TbDbRasterImage read;
        EXPECT_EQ(read.dwgIn(filer.get()), KvStream::kReadFailed) << c.what;
    }
    startReading(body);
    auto filer = reader();
    TbDbRasterImage read;
    EXPECT_EQ(read.dwgIn(filer.get()), Kcad::eOk);
    EXPECT_EQ(m_readStream->GetBytesLeft(), 0u);
}

TEST_F(EntityBodyTest, TextRecord)
{
    TbDbText text;
    text.setHeight(0.1);
    text.setHorizontalMode(TbDb::kTextAlign);
    text.setVerticalMode(TbDb::kTextVertMid);
    text.setTextString("AB");
    const Bytes entityBody = bodyOf(TbDbEntity());
    const Bytes body = bodyOf(text);
    ASSERT_EQ(body.size(), entityBody.size() + 48 + 32 + 4 + 2 + 4);
    Bytes tail;
    appendDouble(tail, static_cast<double>(0.1f));
    appendDouble(tail, 1.0);
    // The text with its 16-bit count, the modes h | v << 4, the flags (alignment out of date), no
    // display data.
    tail.insert(tail.end(), { 0x02, 0x00, 'A', 'B', 0x23, 0x04, 0x00, 0x00, 0x00, 0x00 });
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), body.end() - tail.size()));

    startReading(body);
    auto filer = reader();
    TbDbText read;
    ASSERT_EQ(read.dwgIn(filer.get()), Kcad::eOk);
    EXPECT_EQ(read.height(), 0.10000000149011612);
    EXPECT_EQ(read.horizontalMode(), TbDb::kTextAlign);
    EXPECT_EQ(read.verticalMode(), TbDb::kTextVertMid);
    EXPECT_STREQ(read.textStringConst(), "AB");
    EXPECT_EQ(m_readStream->GetBytesLeft(), 0u);
}

TEST_F(EntityBodyTest, BlockReferenceBodyHoldsPlacementOnly)
{
    TbDbBlockReference reference(TbGePoint3d(1, 2, 3), TbDbObjectId::kNull);
    reference.setScaleFactors(TbGeScale3d(2, 3, 4));
    reference.setRotation(0.5);
    const Bytes body = bodyOf(reference);
    ASSERT_EQ(body.size(), bodyOf(TbDbEntity()).size() + 24 + 24 + 8);
    Bytes tail;
    for (double value : { 1.0, 2.0, 3.0, 2.0, 3.0, 4.0, static_cast<double>(0.5f) })
        appendDouble(tail, value);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), body.end() - tail.size()));
}

TEST_F(EntityBodyTest, SpatialFilterRecord)
{
    TbDbSpatialFilter filter;
    TbArray<TbGePoint2d> points;
    for (const TbGePoint2d& p : { TbGePoint2d(0, 0), TbGePoint2d(1, 0), TbGePoint2d(0, 1) })
        points.append(p);
    filter.setBoundary(points);
    filter.setFilterInverted(true);
    const Bytes base = bodyOf(TbDbObject());
    const Bytes body = bodyOf(filter);
    // Normal, two flags, two distances, origin, enabled, the count, three points, two matrices and,
    // at the current version, the inverted flag.
    ASSERT_EQ(body.size(), base.size() + 24 + 2 + 16 + 24 + 1 + 4 + 3 * 16 + 32 * 8 + 1);
    EXPECT_EQ(body.back(), 1);

    startReading(body);
    auto filer = reader();
    TbDbSpatialFilter read;
    ASSERT_EQ(read.dwgIn(filer.get()), Kcad::eOk);
    EXPECT_TRUE(read.isFilterInverted());
    EXPECT_EQ(m_readStream->GetBytesLeft(), 0u);

    // A huge count in a short stream fails without reserving room for it.
    Bytes bad = body;
    const uint32_t huge = 0x7FFFFFFFu;
    std::memcpy(bad.data() + base.size() + 24 + 2 + 16 + 24 + 1, &huge, 4);
    startReading(bad);
    filer = reader();
    TbDbSpatialFilter damaged;
    EXPECT_EQ(damaged.dwgIn(filer.get()), KvStream::kReadFailed);
}

TEST_F(EntityBodyTest, NamedValuesInNameOrderWithTheirKinds)
{
    TbDbCustomEntityValueMap map;
    TbDbCustomEntityDwgFiler values(&map);
    values.SetDouble(KvStringA("b"), 2.5);
    values.SetString(KvStringA("a"), KvStringA("xy"));
    values.SetPoint(KvStringA("c"), TbGePoint3d(1, 2, 3));
    values.SetDouble(KvStringA("B"), 1.0);
    resbuf* idNumber = Kv::tbutNewRb(-8000);
    idNumber->value.rlong = 7;
    values.SetValue(KvStringA("d"), idNumber);
    resbuf* unknown = Kv::tbutNewRb(5003);
    values.SetValue(KvStringA("e"), unknown);

    const Bytes body = writeWith([&](KvFileFiler& filer) { EXPECT_EQ(values.dwgOutFields(&filer), Kcad::eOk); });
    const Bytes expected = writeWith([&](KvFileFiler& filer) {
        filer.writeInt32(6);
        filer.writeString(KvStringA("B")); // capitals sort first
        filer.writeInt32(5001);
        filer.writeDouble(1.0);
        filer.writeString(KvStringA("a"));
        filer.writeInt32(5005);
        filer.writeString("xy");
        filer.writeString(KvStringA("b"));
        filer.writeInt32(5001);
        filer.writeDouble(2.5);
        filer.writeString(KvStringA("c"));
        filer.writeInt32(5009);
        filer.writePoint3d(TbGePoint3d(1, 2, 3));
        filer.writeString(KvStringA("d"));
        filer.writeInt32(-8000);
        filer.writeInt32(7);
        filer.writeString(KvStringA("e")); // a kind without a value: name and type only
        filer.writeInt32(5003);
    });
    EXPECT_EQ(body, expected);

    startReading(body);
    auto filer = reader();
    TbDbCustomEntityDwgFiler read(nullptr);
    ASSERT_EQ(read.dwgInFields(filer.get()), Kcad::eOk);
    EXPECT_EQ(read.getMap()->size(), 5u) << "the kind without a value is dropped";
    const resbuf* d = read.GetValue(KvStringA("d"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->restype, 5010);
    EXPECT_EQ(d->value.rlong, 7);
    KvStringA a;
    EXPECT_TRUE(read.GetString(KvStringA("a"), a));
    EXPECT_EQ(a, KvStringA("xy"));

    // An empty map is its count alone.
    TbDbCustomEntityValueMap empty;
    const Bytes none = writeWith([&](KvFileFiler& out) { TbDbCustomEntityDwgFiler(&empty).dwgOutFields(&out); });
    EXPECT_EQ(none, Bytes({ 0, 0, 0, 0 }));
    startReading(none);
    auto emptyReader = reader();
    ASSERT_EQ(read.dwgInFields(emptyReader.get()), Kcad::eOk);
    EXPECT_TRUE(read.getMap()->empty());
    values.clearEmptyMap(); // the borrowed map's chains are its owner's to release
}

TEST_F(EntityBodyTest, AHugeNamedValueCountInAShortStreamFails)
{
    Bytes stream;
    appendU32(stream, 0x7FFFFFFF);
    appendU32(stream, 1);
    stream.push_back('a');
    startReading(stream);
    auto filer = reader();
    TbDbCustomEntityDwgFiler read(nullptr);
    EXPECT_EQ(read.dwgInFields(filer.get()), 360);
}

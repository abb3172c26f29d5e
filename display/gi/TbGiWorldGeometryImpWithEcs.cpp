#include "display/gi/TbGiWorldGeometryImpWithEcs.h"

#include "geometry/facade/ODDrawingRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>

TB_GI_DEFINE_MEMBERS(TbGiWorldGeometryImpWithEcs, TbGiWorldGeometryImp)

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Copies of display-data records with their points mapped; the copies point into storage kept
// here for the time of one hand-over.
class MappedRecords {
public:
    template <class Map>
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& full(
        const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& records, Map&& map)
    {
        m_fullItems.resize(records.size());
        m_points.resize(records.size() * 2);
        for (size_t i = 0; i < records.size(); ++i) {
            const ODDRAWING::stuODDrawingEntityGLExchangeData& in = *records[i];
            ODDRAWING::stuODDrawingEntityGLExchangeData& out = m_fullItems[i];
            out = in;
            out.vertices = mapAll(in.vertices, in.vertexCount, m_points[2 * i], map);
            out.vertices2 = mapAll(in.vertices2, in.vertexCount2, m_points[2 * i + 1], map);
            m_fullPointers.push_back(&out);
        }
        return m_fullPointers;
    }

    template <class Map>
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& simplified(
        const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records, Map&& map)
    {
        m_simplifiedItems.resize(records.size());
        m_offsets.resize(records.size() * 2);
        for (size_t i = 0; i < records.size(); ++i) {
            const ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d& in = *records[i];
            ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d& out = m_simplifiedItems[i];
            out = in;
            // The mapped points, then their offsets from the smallest x and y.
            std::vector<TbGePoint2d> fill, line;
            for (uint16_t k = 0; in.vertices != nullptr && k < in.vertexCount; ++k)
                fill.push_back(map(TbGePoint2d(in.basePoint[0] + in.vertices[k][0], in.basePoint[1] + in.vertices[k][1])));
            for (uint16_t k = 0; in.vertices2 != nullptr && k < in.vertexCount2; ++k)
                line.push_back(
                    map(TbGePoint2d(in.basePoint[0] + in.vertices2[k][0], in.basePoint[1] + in.vertices2[k][1])));
            double minX = std::numeric_limits<double>::max(), minY = std::numeric_limits<double>::max();
            for (const auto* points : { &fill, &line }) {
                for (const TbGePoint2d& p : *points) {
                    minX = std::min(minX, p.x);
                    minY = std::min(minY, p.y);
                }
            }
            out.basePoint[0] = fill.empty() && line.empty() ? in.basePoint[0] : minX;
            out.basePoint[1] = fill.empty() && line.empty() ? in.basePoint[1] : minY;
            out.vertices = offsets(fill, out.basePoint, m_offsets[2 * i]);
            out.vertices2 = offsets(line, out.basePoint, m_offsets[2 * i + 1]);
            m_simplifiedPointers.push_back(&out);
        }
        return m_simplifiedPointers;
    }

private:
    struct Point3 {
        double v[3];
    };
    struct Point2 {
        float v[2];
    };

    template <class Map>
    static const double (*mapAll(const double (*in)[3], uint16_t count, std::vector<Point3>& store, Map&& map))[3]
    {
        if (in == nullptr)
            return nullptr;
        store.resize(count);
        for (uint16_t k = 0; k < count; ++k) {
            const TbGePoint3d p = map(TbGePoint3d(in[k][0], in[k][1], in[k][2]));
            store[k] = Point3 { { p.x, p.y, p.z } };
        }
        return reinterpret_cast<const double(*)[3]>(store.data());
    }

    static const float (*offsets(const std::vector<TbGePoint2d>& points, const double base[2],
        std::vector<Point2>& store))[2]
    {
        if (points.empty())
            return nullptr;
        store.resize(points.size());
        for (size_t k = 0; k < points.size(); ++k)
            store[k] = Point2 { { static_cast<float>(points[k].x - base[0]), static_cast<float>(points[k].y - base[1]) } };
        return reinterpret_cast<const float(*)[2]>(store.data());
    }

    std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData> m_fullItems;
    std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*> m_fullPointers;
    std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d> m_simplifiedItems;
    std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*> m_simplifiedPointers;
    std::vector<std::vector<Point3>> m_points;
    std::vector<std::vector<Point2>> m_offsets;
};

} // namespace

TbGiWorldGeometryImpWithEcs::TbGiWorldGeometryImpWithEcs(
    const TbGiWorldGeometryImp& parent, const TbGeMatrix3d& matrix, bool uniformScale, double scale)
    : TbGiWorldGeometryImp(parent.GetGraphUnitOpt())
    , m_target(const_cast<TbGiWorldGeometryImp*>(&parent))
    , m_matrix(matrix)
    , m_uniformScale(uniformScale)
    , m_scale(std::fabs(scale))
{
    if (const auto* outer = dynamic_cast<const TbGiWorldGeometryImpWithEcs*>(&parent)) {
        m_target = outer->m_target;
        m_matrix = outer->m_matrix * matrix;
        m_uniformScale = uniformScale && outer->m_uniformScale;
        m_scale = std::fabs(scale) * outer->m_scale;
    }
    m_matrix2d = m_matrix.convertToLocalXYPlane();
}

TbGiWorldGeometryImpWithEcs::~TbGiWorldGeometryImpWithEcs() = default;

TbGePoint3d TbGiWorldGeometryImpWithEcs::map(const TbGePoint3d& p) const
{
    return m_matrix * p;
}

TbGePoint2d TbGiWorldGeometryImpWithEcs::map(const TbGePoint2d& p) const
{
    return m_matrix2d * p;
}

TbGeVector3d TbGiWorldGeometryImpWithEcs::mapDirection(const TbGeVector3d& v) const
{
    return (m_matrix * v).normal();
}

int TbGiWorldGeometryImpWithEcs::segmentsFor(double radius, double sweepAngle)
{
    const double r = std::fabs(radius) * m_scale;
    const double eps = m_target->getCalcDisperseApproxEps(r);
    double step = kTwoPi / 64;
    if (r > 0 && eps > 0 && eps < r)
        step = std::max(2 * std::acos(1 - eps / r), kTwoPi / 4096);
    const double segments = std::ceil(std::fabs(sweepAngle) / step);
    return static_cast<int>(std::clamp(segments, 4.0, 4096.0));
}

bool TbGiWorldGeometryImpWithEcs::mappedArc(const TbGePoint3d& centre, double radius, const TbGeVector3d& normal,
    const TbGeVector3d& startVector, double sweepAngle)
{
    const TbGeVector3d n = normal.normal();
    const TbGeVector3d x = startVector.normal();
    const TbGeVector3d y = n.crossProduct(x);
    if (m_uniformScale) {
        // A similarity keeps the arc an arc; its plane's orientation follows the mapped axes, so a
        // mirroring matrix turns the sweep the other way round.
        const TbGeVector3d mappedX = m_matrix * x;
        const TbGeVector3d mappedY = m_matrix * y;
        return m_target->circularArc(
            map(centre), radius * m_scale, mappedX.crossProduct(mappedY).normal(), mappedX.normal(), sweepAngle);
    }
    const int segments = segmentsFor(radius, sweepAngle);
    TbArray<TbGePoint3d> points(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        const double angle = sweepAngle * i / segments;
        points.append(map(centre + radius * (std::cos(angle) * x + std::sin(angle) * y)));
    }
    return m_target->lines3d(points);
}

bool TbGiWorldGeometryImpWithEcs::line(const TbGePoint3d& start, const TbGePoint3d& end)
{
    return m_target->line(map(start), map(end));
}

bool TbGiWorldGeometryImpWithEcs::line(const TbGePoint2d& start, const TbGePoint2d& end)
{
    return m_target->line(map(start.Point3d()), map(end.Point3d()));
}

bool TbGiWorldGeometryImpWithEcs::circle(const TbGePoint3d& centre, double radius, const TbGeVector3d& normal)
{
    const TbGeVector3d start = TbGeMatrix3d::planeToWorld(normal).getCsXAxis();
    return mappedArc(centre, radius, normal, start, kTwoPi);
}

bool TbGiWorldGeometryImpWithEcs::Arc(const TbGePoint3d& centre, double radius, double startAngle, double endAngle)
{
    double sweep = std::fmod(endAngle - startAngle, kTwoPi);
    if (sweep <= 0)
        sweep += kTwoPi;
    const TbGeVector3d start(std::cos(startAngle), std::sin(startAngle), 0.0);
    return mappedArc(centre, radius, TbGeVector3d::kZAxis, start, sweep);
}

bool TbGiWorldGeometryImpWithEcs::circularArc(const TbGePoint3d& centre, double radius, const TbGeVector3d& normal,
    const TbGeVector3d& startVector, double sweepAngle)
{
    return mappedArc(centre, radius, normal, startVector, sweepAngle);
}

bool TbGiWorldGeometryImpWithEcs::lines3d(const TbArray<TbGePoint3d>& points)
{
    TbArray<TbGePoint3d> mapped(points.length());
    for (int i = 0; i < points.length(); ++i)
        mapped.append(map(points[i]));
    return m_target->lines3d(mapped);
}

bool TbGiWorldGeometryImpWithEcs::point(const TbGePoint3d& position)
{
    return m_target->point(map(position));
}

double TbGiWorldGeometryImpWithEcs::getSamplePointsApproxPrecision(double radius)
{
    return m_target->getSamplePointsApproxPrecision(radius);
}

bool TbGiWorldGeometryImpWithEcs::text(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation,
    double height, double widthFactor, double obliqueAngle, const char* text, TbDb::TextHorzMode horzMode,
    TbDb::TextVertMode vertMode, double fillValue)
{
    return m_target->text(map(position), mapDirection(normal), rotation, height * m_scale, widthFactor, obliqueAngle,
        text, horzMode, vertMode, fillValue);
}

bool TbGiWorldGeometryImpWithEcs::text(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation,
    const char* text, long length, bool raw, const TbGiTextStyle& style, TbDb::TextHorzMode horzMode,
    TbDb::TextVertMode vertMode, double fillValue)
{
    return m_target->text(
        map(position), mapDirection(normal), rotation, text, length, raw, style, horzMode, vertMode, fillValue);
}

bool TbGiWorldGeometryImpWithEcs::text(const TbGiTextData&, const TbGiTextStyle&)
{
    return false;
}

bool TbGiWorldGeometryImpWithEcs::Ellipse(const TbGePoint3d& centre, double majorRadius, double minorRadius,
    double rotation, double startAngle, double endAngle)
{
    double sweep = endAngle - startAngle;
    if (!(std::fabs(sweep) < kTwoPi))
        sweep = kTwoPi;
    const int segments = segmentsFor(std::max(std::fabs(majorRadius), std::fabs(minorRadius)), sweep);
    const double c = std::cos(rotation), s = std::sin(rotation);
    TbArray<TbGePoint3d> points(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        const double t = startAngle + sweep * i / segments;
        const double u = majorRadius * std::cos(t), v = minorRadius * std::sin(t);
        points.append(map(TbGePoint3d(centre.x + c * u - s * v, centre.y + s * u + c * v, centre.z)));
    }
    return m_target->lines3d(points);
}

bool TbGiWorldGeometryImpWithEcs::pline(const TbDbPolyline&, unsigned, unsigned, bool)
{
    return false;
}

bool TbGiWorldGeometryImpWithEcs::xline(const TbGePoint3d&, const TbGePoint3d&)
{
    return true;
}

bool TbGiWorldGeometryImpWithEcs::polyline(
    unsigned count, const TbGePoint3d* points, const TbGeVector3d* normal, long long tag)
{
    std::vector<TbGePoint3d> mapped;
    for (unsigned i = 0; points != nullptr && i < count; ++i)
        mapped.push_back(map(points[i]));
    const TbGeVector3d mappedNormal = normal != nullptr ? mapDirection(*normal) : TbGeVector3d::kZAxis;
    return m_target->polyline(
        static_cast<unsigned>(mapped.size()), mapped.data(), normal != nullptr ? &mappedNormal : nullptr, tag);
}

bool TbGiWorldGeometryImpWithEcs::Owner3D(TbDbEntity*)
{
    return false;
}

bool TbGiWorldGeometryImpWithEcs::BlockReference(const TbGeMatrix3d& blockMatrix, long long firstHandle,
    long long secondHandle, bool flag, double value1, double value2, double value3, double value4, double value5,
    double value6, const TbArray<TbGePoint3d>* boundary, bool secondFlag)
{
    return m_target->BlockReference(m_matrix * blockMatrix, firstHandle, secondHandle, flag, value1, value2, value3,
        value4, value5, value6, boundary, secondFlag);
}

bool TbGiWorldGeometryImpWithEcs::IsNewBrownerMode()
{
    return m_target->IsNewBrownerMode();
}

double TbGiWorldGeometryImpWithEcs::getCalcDisperseApproxEps(double radius)
{
    return m_target->getCalcDisperseApproxEps(radius);
}

bool TbGiWorldGeometryImpWithEcs::lineXCLIPFRAME(const TbGePoint2d& start, const TbGePoint2d& end)
{
    return m_target->lineXCLIPFRAME(map(start), map(end));
}

double TbGiWorldGeometryImpWithEcs::getScaleValue()
{
    return m_scale;
}

bool TbGiWorldGeometryImpWithEcs::lines(const std::vector<TbGePoint2d>& points, const std::vector<double>* pattern)
{
    std::vector<TbGePoint2d> mapped;
    mapped.reserve(points.size());
    for (const TbGePoint2d& p : points)
        mapped.push_back(map(p));
    return m_target->lines(mapped, pattern);
}

bool TbGiWorldGeometryImpWithEcs::TextImp(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation,
    double height, double widthFactor, double obliqueAngle, const char* text, bool upsideDown, bool backward,
    bool vertical, TbDb::TextHorzMode horzMode, TbDb::TextVertMode vertMode, long long fontId, long long bigFontId,
    const TbGeMatrix2d* matrix, const char* typeface, bool bold, bool italic, int charset, int pitchAndFamily,
    double fillValue)
{
    // Text positions stay in part coordinates: the matrix carries them to drawing coordinates.
    const TbGeMatrix2d composed = matrix != nullptr ? m_matrix2d * *matrix : m_matrix2d;
    return m_target->TextImp(position, normal, rotation, height, widthFactor, obliqueAngle, text, upsideDown, backward,
        vertical, horzMode, vertMode, fontId, bigFontId, &composed, typeface, bold, italic, charset, pitchAndFamily,
        fillValue);
}

bool TbGiWorldGeometryImpWithEcs::Hatch(const TbDbHatchImp*)
{
    return false;
}

bool TbGiWorldGeometryImpWithEcs::Spline(const TbDbSplineImp*)
{
    return false;
}

bool TbGiWorldGeometryImpWithEcs::Solid(
    const TbGePoint2d& p1, const TbGePoint2d& p2, const TbGePoint2d& p3, const TbGePoint2d& p4)
{
    return m_target->Solid(map(p1), map(p2), map(p3), map(p4));
}

bool TbGiWorldGeometryImpWithEcs::Wiepout(const TbArray<TbGePoint3d>& boundary, bool flag)
{
    TbArray<TbGePoint3d> mapped(boundary.length());
    for (int i = 0; i < boundary.length(); ++i)
        mapped.append(map(boundary[i]));
    return m_target->Wiepout(mapped, flag);
}

bool TbGiWorldGeometryImpWithEcs::ViewProt(const TbGePoint3d& corner1, const TbGePoint3d& corner2,
    const TbArray<TbGePoint3d>& boundary, void* displayHandle, double value)
{
    return m_target->ViewProt(corner1, corner2, boundary, displayHandle, value);
}

bool TbGiWorldGeometryImpWithEcs::MText(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation,
    const char* text, long length, bool raw, const TbGiTextStyle& style, TbDb::TextHorzMode horzMode,
    TbDb::TextVertMode vertMode, const TbGeMatrix2d* matrix, double fillValue)
{
    const TbGeMatrix2d composed = matrix != nullptr ? m_matrix2d * *matrix : m_matrix2d;
    return m_target->MText(
        position, normal, rotation, text, length, raw, style, horzMode, vertMode, &composed, fillValue);
}

bool TbGiWorldGeometryImpWithEcs::PermanentGrid(const TbGePoint3d&, unsigned, int)
{
    return true;
}

bool TbGiWorldGeometryImpWithEcs::DrawImage(
    const TbGePoint2d& position, double width, double height, double rotation, KvStringA imageName)
{
    const TbGeVector2d u = TbGeVector2d(std::cos(rotation), std::sin(rotation)) * width;
    const TbGeVector2d v = TbGeVector2d(-std::sin(rotation), std::cos(rotation)) * height;
    const TbGePoint2d origin = map(position);
    const TbGeVector2d mappedU = m_matrix2d * u;
    const TbGeVector2d mappedV = m_matrix2d * v;
    const TbGeVector2d along = map(position + u) - origin;
    double angle = std::atan2(along.y, along.x);
    if (angle < 0)
        angle += kTwoPi;
    return m_target->DrawImage(origin, mappedU.length(), mappedV.length(), angle, imageName);
}

bool TbGiWorldGeometryImpWithEcs::drawExDrawingEntity(
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& records, bool flag, double value)
{
    MappedRecords mapped;
    return m_target->drawExDrawingEntity(
        mapped.full(records, [this](const TbGePoint3d& p) { return map(p); }), flag, value);
}

bool TbGiWorldGeometryImpWithEcs::drawExDrawingEntity_SimplifyData2d(
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records, bool flag, double value)
{
    MappedRecords mapped;
    return m_target->drawExDrawingEntity_SimplifyData2d(
        mapped.simplified(records, [this](const TbGePoint2d& p) { return map(p); }), flag, value);
}

bool TbGiWorldGeometryImpWithEcs::SelectLine(TbGePoint3d start, TbGePoint3d end)
{
    return m_target->SelectLine(map(start), map(end));
}

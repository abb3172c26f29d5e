#include "display/gi/TbGiWorldGeometryImpWithEcs.h"

#include "database/curves/TbDbHatch.h"
#include "database/curves/TbDbPolyline.h"
#include "database/curves/TbDbPolylineImp.h"
#include "database/entities/TbDbSplineImp.h"
#include "database/text/KvShxFilesManage.h"
#include "display/gi/TbGiWorldDrawImp.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "geometry/facade/TbGeTool.h"
#include "geometry/facade/TbGeVector2d.h"

#include <cmath>

TB_GI_DEFINE_MEMBERS(TbGiWorldGeometryImpWithEcs, TbGiWorldGeometryImp)

TbGiWorldGeometryImpWithEcs::TbGiWorldGeometryImpWithEcs(
    const TbGiWorldGeometryImp& parent, const TbGeMatrix3d& matrix, bool uniformScale, double scale)
    : TbGiWorldGeometryImp(parent.GetGraphUnitOpt())
    , m_matrix(matrix)
    , m_uniformScale(uniformScale)
    , m_dScale(std::fabs(scale))
    , m_pParent(const_cast<TbGiWorldGeometryImp*>(&parent))
    , m_pRoot(m_pParent)
{
    m_pWorldDraw = parent.GetWorldDraw();
    m_pTraits = parent.GetTraits();
    if (parent.isKindOf(desc())) {
        const auto& outer = static_cast<const TbGiWorldGeometryImpWithEcs&>(parent);
        m_matrix = outer.m_matrix * matrix;
        m_uniformScale = uniformScale && outer.m_uniformScale;
        m_dScale = std::fabs(scale) * outer.m_dScale;
        m_pRoot = outer.m_pRoot;
    }
    TbGeVector3d zAxis = TbGeVector3d::kZAxis;
    double elevation = 0.0;
    m_matrix2d = m_matrix.convertToLocal(zAxis, elevation);
}

TbGiWorldGeometryImpWithEcs::~TbGiWorldGeometryImpWithEcs() = default;

bool TbGiWorldGeometryImpWithEcs::line(const TbGePoint3d& start, const TbGePoint3d& end)
{
    return m_pRoot->line(m_matrix * start, m_matrix * end);
}

bool TbGiWorldGeometryImpWithEcs::line(const TbGePoint2d& start, const TbGePoint2d& end)
{
    return m_pRoot->line(m_matrix * start.Point3d(), m_matrix * end.Point3d());
}

bool TbGiWorldGeometryImpWithEcs::lineXCLIPFRAME(const TbGePoint2d& start, const TbGePoint2d& end)
{
    return m_pRoot->lineXCLIPFRAME(start, end);
}

bool TbGiWorldGeometryImpWithEcs::SelectLine(TbGePoint3d start, TbGePoint3d end)
{
    return m_pRoot->SelectLine(m_matrix * start, m_matrix * end);
}

bool TbGiWorldGeometryImpWithEcs::point(const TbGePoint3d& position)
{
    return m_pRoot->point(m_matrix * position);
}

bool TbGiWorldGeometryImpWithEcs::circle(const TbGePoint3d& centre, double radius, const TbGeVector3d& normal)
{
    if (m_uniformScale)
        return m_pRoot->circle(m_matrix * centre, radius * m_dScale, normal);
    if (!PrepareDraw())
        return false;
    TbArray<TbGePoint2d> points;
    TbGePoint2d low;
    TbGePoint2d high;
    m_pGraphUnitOpt->ToolDisperseCircle(centre.convertXYPlanar2d(), radius, points, low, high,
        m_pGraphUnitOpt->CalcDisperseViewRadius(radius * m_dScale));
    std::vector<TbGePoint2d> mapped;
    mapped.reserve(static_cast<size_t>(points.length()));
    for (int i = 0; i < points.length(); ++i)
        mapped.push_back(m_matrix2d * points[i]);
    m_pGraphUnitOpt->Lines(mapped, false, false);
    return true;
}

bool TbGiWorldGeometryImpWithEcs::Arc(const TbGePoint3d& centre, double radius, double startAngle, double endAngle)
{
    if (!PrepareDraw())
        return false;
    return ImpArc(centre.convertXYPlanar2d(), radius, startAngle, endAngle, m_pGraphUnitOpt, &m_matrix, m_uniformScale,
        m_dScale);
}

bool TbGiWorldGeometryImpWithEcs::Ellipse(const TbGePoint3d& centre, double majorRadius, double minorRadius,
    double rotation, double startAngle, double endAngle)
{
    if (!PrepareDraw())
        return false;
    return ImpEllipseArc(centre, majorRadius, minorRadius, rotation, startAngle, endAngle, m_pGraphUnitOpt,
        &m_matrix2d, m_dScale);
}

bool TbGiWorldGeometryImpWithEcs::circularArc(const TbGePoint3d& centre, double radius, const TbGeVector3d& normal,
    const TbGeVector3d& startVector, double sweepAngle)
{
    if (m_pGraphUnitOpt == nullptr)
        return false;
    const double tolerance = m_pGraphUnitOpt->ToolCalcDisperseApproxEps(radius);
    TbArray<TbGePoint3d> points;
    TbGeTool::circularArcProc(centre, radius, normal, startVector, sweepAngle, tolerance, points);
    for (int i = 0; i < points.length(); ++i)
        points[i] = m_matrix * points[i];
    return m_pRoot->lines3d(points);
}

bool TbGiWorldGeometryImpWithEcs::lines3d(const TbArray<TbGePoint3d>& points)
{
    TbArray<TbGePoint3d> mapped(points.length());
    for (int i = 0; i < points.length(); ++i)
        mapped.append(m_matrix * points[i]);
    return m_pRoot->lines3d(mapped);
}

bool TbGiWorldGeometryImpWithEcs::lines(const std::vector<TbGePoint2d>& points, const std::vector<double>* pattern)
{
    std::vector<TbGePoint2d> mapped;
    mapped.reserve(points.size());
    for (const TbGePoint2d& p : points)
        mapped.push_back(m_matrix2d * p);
    return m_pRoot->lines(mapped, pattern);
}

bool TbGiWorldGeometryImpWithEcs::Solid(
    const TbGePoint2d& p1, const TbGePoint2d& p2, const TbGePoint2d& p3, const TbGePoint2d& p4)
{
    return m_pRoot->Solid(m_matrix2d * p1, m_matrix2d * p2, m_matrix2d * p3, m_matrix2d * p4);
}

bool TbGiWorldGeometryImpWithEcs::Wiepout(const TbArray<TbGePoint3d>& boundary, bool flag)
{
    TbArray<TbGePoint3d> mapped(boundary.length());
    for (int i = 0; i < boundary.length(); ++i)
        mapped.append(m_matrix * boundary[i]);
    return m_pRoot->Wiepout(mapped, flag);
}

bool TbGiWorldGeometryImpWithEcs::pline(const TbDbPolyline& polyline, unsigned, unsigned, bool flag)
{
    if (!PrepareDraw())
        return false;
    polyline.polylineImp()->ImpWorldDraw(m_pWorldDraw, m_pGraphUnitOpt, flag, &m_matrix, m_uniformScale, m_dScale);
    return true;
}

bool TbGiWorldGeometryImpWithEcs::Hatch(const TbDbHatchImp* hatch)
{
    if (hatch == nullptr || !PrepareDraw())
        return false;
    return hatch->ImpWorldDraw(m_pWorldDraw, m_pGraphUnitOpt, &m_matrix);
}

bool TbGiWorldGeometryImpWithEcs::Spline(const TbDbSplineImp* spline)
{
    if (spline == nullptr || !PrepareDraw())
        return false;
    return spline->ImpWorldDraw(m_pWorldDraw, m_pGraphUnitOpt, &m_matrix);
}

bool TbGiWorldGeometryImpWithEcs::DrawImage(
    const TbGePoint2d& position, double width, double height, double rotation, KvStringA imageName)
{
    const TbGeVector2d u = TbGeVector2d(std::cos(rotation), std::sin(rotation)) * width;
    const TbGeVector2d v = TbGeVector2d(-std::sin(rotation), std::cos(rotation)) * height;
    const TbGePoint2d origin = m_matrix2d * position;
    const double mappedWidth = (m_matrix2d * u).length();
    const double mappedHeight = (m_matrix2d * v).length();
    const double angle = ((m_matrix2d * (position + u)) - origin).angle();
    return m_pRoot->DrawImage(origin, mappedWidth, mappedHeight, angle, imageName);
}

bool TbGiWorldGeometryImpWithEcs::drawExDrawingEntity(
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& records, bool flag, double value)
{
    return DrawExchangeRecords(records, &m_matrix, flag, value);
}

bool TbGiWorldGeometryImpWithEcs::drawExDrawingEntity_SimplifyData2d(
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records, bool flag, double value)
{
    return DrawExchangeRecords(records, &m_matrix, flag, value);
}

bool TbGiWorldGeometryImpWithEcs::xline(const TbGePoint3d&, const TbGePoint3d&)
{
    return true;
}

bool TbGiWorldGeometryImpWithEcs::PermanentGrid(const TbGePoint3d&, unsigned, int)
{
    return true;
}

double TbGiWorldGeometryImpWithEcs::getScaleValue()
{
    return m_dScale;
}

bool TbGiWorldGeometryImpWithEcs::text(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation,
    double height, double widthFactor, double obliqueAngle, const char* text, TbDb::TextHorzMode horzMode,
    TbDb::TextVertMode vertMode, double fillValue)
{
    return m_pParent->TextImp(position, normal, rotation, height, widthFactor, obliqueAngle, text, false, false, false,
        horzMode, vertMode, KvShxFilesManage::kInvalidShxId, KvShxFilesManage::kInvalidShxId, &m_matrix2d, nullptr, false, false, 0, 0,
        fillValue);
}

bool TbGiWorldGeometryImpWithEcs::text(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation,
    const char* text, long length, bool raw, const TbGiTextStyle& style, TbDb::TextHorzMode horzMode,
    TbDb::TextVertMode vertMode, double fillValue)
{
    return TextUseStyleImp(
        position, normal, rotation, text, length, raw, style, horzMode, vertMode, &m_matrix2d, m_pParent, fillValue);
}

bool TbGiWorldGeometryImpWithEcs::MText(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation,
    const char* text, long length, bool raw, const TbGiTextStyle& style, TbDb::TextHorzMode horzMode,
    TbDb::TextVertMode vertMode, const TbGeMatrix2d* matrix, double fillValue)
{
    const TbGeMatrix2d composed = matrix != nullptr ? m_matrix2d * *matrix : m_matrix2d;
    return TextUseStyleImp(
        position, normal, rotation, text, length, raw, style, horzMode, vertMode, &composed, nullptr, fillValue);
}

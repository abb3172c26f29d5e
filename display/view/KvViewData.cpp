#include "display/view/KvViewData.h"

#include "display/store/SpaceData.h"
#include "geometry/facade/KvTDrawing.h"
#include "geometry/facade/Mat4.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

#include <algorithm>
#include <cmath>

KvViewData::KvViewData(void* displayHandle, double width, double height, unsigned colour)
    : m_pDisplayHandle(displayHandle)
    , m_dWidth(width)
    , m_dHeight(height)
    , m_dwBackgroundColor((colour & 0xFFFFFFu) | 0xFF000000u)
{
    const double side = double(SpaceData::c_uiX2);
    const double scale = side / 250000.0;
    SetDToL(TbGeMatrix3d::translation(TbGeVector3d(side / 2.0, side / 2.0, 0.0))
        * TbGeMatrix3d::scaling(scale, scale, 1.0));
    m_dDocToLogicScale = scale;
}

KvViewData::~KvViewData() = default;

void KvViewData::copyTo(KvViewData* other) const
{
    if (other == nullptr || other == this)
        return;
    other->m_matDocToLogic = m_matDocToLogic;
    other->m_matLogicToDoc = m_matLogicToDoc;
    other->m_matDocToSmall = m_matDocToSmall;
    other->m_matSmallToDoc = m_matSmallToDoc;
    other->m_dSmallUnitsPerPixel = m_dSmallUnitsPerPixel;
    other->m_dPixelSize = m_dPixelSize;
    other->m_dDocToLogicScale = m_dDocToLogicScale;
    other->m_dPointSize = m_dPointSize;
    other->m_dMinLinetypeLen = m_dMinLinetypeLen;
    other->m_dLinePixelLen = m_dLinePixelLen;
    other->m_dWidth = m_dWidth;
    other->m_dHeight = m_dHeight;
    other->m_dwBackgroundColor = m_dwBackgroundColor;
    other->m_dViewTwist = m_dViewTwist;
    other->m_matModelView = m_matModelView;
    other->m_matModelViewInverse = m_matModelViewInverse;
    other->m_bShowLineWeight = m_bShowLineWeight;
    other->m_bPaperSpace = m_bPaperSpace;
    other->m_bOrthographic = m_bOrthographic;
    other->m_matProjection = m_matProjection;
    other->m_matProjectionInverse = m_matProjectionInverse;
    other->m_dSmallFrameScale = m_dSmallFrameScale;
    other->m_bakMin = m_bakMin;
    other->m_bakMax = m_bakMax;
}

void KvViewData::SetDToL(const TbGeMatrix3d& docToLogic)
{
    m_matDocToLogic = docToLogic;
    m_matLogicToDoc = docToLogic.inverse();
}

TbGePoint3d KvViewData::VToS(const TbGePoint3d& pixel) const
{
    if (m_bOrthographic) {
        TbGePoint3d small(pixel.x, pixel.y, 0.0);
        return small.transformBy(m_matModelViewInverse);
    }
    TbGePoint3d device(pixel.x / m_dWidth * 2.0 - 1.0, pixel.y / m_dHeight * 2.0 - 1.0, 0.0);
    return device.transformBy_new(m_matProjectionInverse).transformBy(m_matModelViewInverse);
}

bool KvViewData::ZoomW(TbGePoint3d corner1, TbGePoint3d corner2, bool& needRegen)
{
    needRegen = false;
    TbGePoint3d p1(std::min(corner1.x, corner2.x), std::min(corner1.y, corner2.y), 0.0);
    TbGePoint3d p2(std::max(corner1.x, corner2.x), std::max(corner1.y, corner2.y), 0.0);

    // A window outside the index square gets a new logic frame around it.
    const TbGePoint3d q1 = TbGePoint3d(p1).transformBy(m_matDocToLogic);
    const TbGePoint3d q2 = TbGePoint3d(p2).transformBy(m_matDocToLogic);
    const double side = double(SpaceData::c_uiX2);
    if (q1.x < 0.0 || q2.x > side || q1.y < 0.0 || q2.y > side) {
        const double extent = std::max(p2.x - p1.x, p2.y - p1.y);
        const double scale = extent > 0.0 ? side / (16.0 * extent) : 1.0;
        SetDToL(TbGeMatrix3d::translation(TbGeVector3d(side / 2.0, side / 2.0, 0.0))
            * TbGeMatrix3d::scaling(scale, scale, 1.0)
            * TbGeMatrix3d::translation(TbGeVector3d(-(p1.x + p2.x) / 2.0, -(p1.y + p2.y) / 2.0, 0.0)));
        needRegen = true;
    }

    const TbGePoint3d s1 = TbGePoint3d(p1).transformBy(m_matDocToSmall);
    const TbGePoint3d s2 = TbGePoint3d(p2).transformBy(m_matDocToSmall);
    const double kx = s2.x > s1.x ? m_dWidth / (s2.x - s1.x) : 0.0;
    const double ky = s2.y > s1.y ? m_dHeight / (s2.y - s1.y) : 0.0;
    double pixelsPerUnit = std::min(kx, ky);
    if (kx == 0.0 || ky == 0.0)
        pixelsPerUnit = std::max(kx, ky);
    if (pixelsPerUnit <= 0.0)
        pixelsPerUnit = m_dSmallUnitsPerPixel > 0.0 ? 1.0 / m_dSmallUnitsPerPixel : 1.0;
    showAround(TbGePoint3d((s1.x + s2.x) / 2.0, (s1.y + s2.y) / 2.0, 0.0), pixelsPerUnit);
    return true;
}

void KvViewData::setViewSize(double width, double height, bool& needRegen)
{
    needRegen = false;
    const TbGePoint3d centre = VToS(TbGePoint3d(m_dWidth / 2.0, m_dHeight / 2.0, 0.0));
    m_dWidth = width;
    m_dHeight = height;
    m_bOrthographic = true;
    showAround(centre, m_dSmallUnitsPerPixel > 0.0 ? 1.0 / m_dSmallUnitsPerPixel : 1.0);
}

void KvViewData::showAround(const TbGePoint3d& smallCentre, double pixelsPerUnit)
{
    m_matModelView = TbGeMatrix3d::translation(TbGeVector3d(m_dWidth / 2.0, m_dHeight / 2.0, 0.0))
        * TbGeMatrix3d::scaling(pixelsPerUnit, pixelsPerUnit, 1.0)
        * TbGeMatrix3d::translation(TbGeVector3d(-smallCentre.x, -smallCentre.y, 0.0));
    m_matModelViewInverse = m_matModelView.inverse();
    recalculateScale();
}

void KvViewData::recalculateScale()
{
    // Measured over 1000 pixels, so that rounding stays small.
    const TbGePoint3d a = VToS(TbGePoint3d(0.0, 0.0, 0.0));
    const TbGePoint3d b = VToS(TbGePoint3d(1000.0, 0.0, 0.0));
    m_dSmallUnitsPerPixel = a.distanceTo(b) / 1000.0;
    m_dPixelSize
        = TbGePoint3d(a).transformBy(m_matSmallToDoc).distanceTo(TbGePoint3d(b).transformBy(m_matSmallToDoc)) / 1000.0;
    const TbGePoint3d o = TbGePoint3d(0.0, 0.0, 0.0).transformBy(m_matDocToLogic);
    const TbGePoint3d x = TbGePoint3d(1000.0, 0.0, 0.0).transformBy(m_matDocToLogic);
    m_dDocToLogicScale = o.distanceTo(x) / 1000.0;
    m_dMinLinetypeLen = m_dPixelSize;
    m_dLinePixelLen = m_dPixelSize;
    m_dPointSize = m_dPixelSize * 0.01;
}

void KvViewData::GetViewDocBound(TbGePoint3d& min, TbGePoint3d& max) const
{
    const TbGePoint3d a = VToS(TbGePoint3d(0.0, 0.0, 0.0)).transformBy(m_matSmallToDoc);
    const TbGePoint3d b = VToS(TbGePoint3d(m_dWidth, m_dHeight, 0.0)).transformBy(m_matSmallToDoc);
    min.set(std::min(a.x, b.x), std::min(a.y, b.y), 0.0);
    max.set(std::max(a.x, b.x), std::max(a.y, b.y), 0.0);
}

void KvViewData::BakViewDocBound()
{
    GetViewDocBound(m_bakMin, m_bakMax);
}

void KvViewData::GetBakViewDocBound(TbGePoint3d& min, TbGePoint3d& max) const
{
    min = m_bakMin;
    max = m_bakMax;
}

TbGePoint3d KvViewData::docToSmallCoordinates(TbGePoint3d point) const
{
    return point.transformBy(m_matDocToSmall);
}

void KvViewData::setCameraMat(const cocos2d::Mat4* modelView, const cocos2d::Mat4* projection)
{
    if (modelView != nullptr)
        KvT::CoscoMat4ToTbGeMatrix3d(*modelView, m_matModelView);
    if (projection != nullptr)
        KvT::CoscoMat4ToTbGeMatrix3d(*projection, m_matProjection);
    m_bOrthographic = false;
    m_matModelViewInverse = m_matModelView.inverse();
    m_matProjectionInverse = m_matProjection.inverse_new();
    recalculateScale();
}

bool KvViewData::TestOutOfTheScopeRange() const
{
    const double side = double(SpaceData::c_uiX2);
    const TbGePoint3d first
        = VToS(TbGePoint3d(0.0, 0.0, 0.0)).transformBy(m_matSmallToDoc).transformBy(m_matDocToLogic);
    const TbGePoint3d second = VToS(TbGePoint3d(double(float(m_dWidth)), double(float(m_dHeight)), 0.0))
                                   .transformBy(m_matSmallToDoc)
                                   .transformBy(m_matDocToLogic);
    return first.x < 0.0 || second.x > side || first.y < 0.0 || second.y > side;
}

bool KvViewData::TestMaxScaleOfTheScopeRange() const
{
    return m_dPixelSize * m_dDocToLogicScale < c_dMinLLenForOnView;
}

bool KvViewData::TestFloatPrecisionOfTheScopeRangeFromAutoRegen() const
{
    const TbGePoint3d centre = VToS(TbGePoint3d(m_dWidth / 2.0, m_dHeight / 2.0, 0.0));
    const double step = m_dPixelSize * m_dSmallFrameScale * 0.1;
    const double tolerance = step * 0.1;
    const auto lost
        = [step, tolerance](double value) { return std::fabs(double(float(value + step)) - value - step) > tolerance; };
    return lost(centre.x) || lost(centre.y);
}

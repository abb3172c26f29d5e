#include "display/view/KvViewData.h"

#include "display/KvViewBase.h"
#include "display/store/SpaceData.h"
#include "display/view/KvDisplay.h"
#include "foundation/Kv3dBase.h"
#include "foundation/KvStringA.h"
#include "foundation/KvT.h"
#include "geometry/facade/KvExtents.h"
#include "geometry/facade/KvTDrawing.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGeVector3d.h"

#include <algorithm>
#include <cmath>

const uint32_t KvViewData::c_uiLlong = SpaceData::c_uiX2;
const uint32_t KvViewData::c_uiLxy1 = SpaceData::c_uiX1;
const uint32_t KvViewData::c_uiLxy2 = SpaceData::c_uiX2;

namespace {

constexpr double kSide = double(SpaceData::c_uiX2);
constexpr double kDepth = 10240.0;

bool finitePoint(const TbGePoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

KvViewData::KvViewData(void* displayHandle, double width, double height, unsigned colour)
    : m_pDisplayHandle(displayHandle)
    , m_dWidth(width)
    , m_dHeight(height)
    , m_dwBackgroundColor((colour & 0xFFFFFFu) | 0xFF000000u)
{
    if (KvViewBase* view = getViewBase())
        m_pDoc = view->document();
    initOrthographic();
    const double scale = kSide / 250000.0;
    SetDToL(TbGeMatrix3d::translation(TbGeVector3d(kSide / 2.0, kSide / 2.0, 0.0))
        * TbGeMatrix3d::scaling(scale, scale, 1.0));
    const TbGePoint3d min(-10.0 * width, -10.0 * height, 0.0);
    const TbGePoint3d max(10.0 * width, 10.0 * height, 0.0);
    ReCalcDocToSmallCoordinates(min, max);
    bool rebuilt = false;
    ZoomWHelp(min, max, rebuilt, true);
    // Until the first zoom after construction the view reports one document unit per pixel.
    m_dSmallUnitsPerPixel = m_dPixelSize = 1.0;
    m_dViewTwist = 0.0;
    m_bShowLineWeight = false;
    createProjectionView();
    m_bPaperSpace = false;
    m_dPointSize = m_dMinLinetypeLen = m_dLinePixelLen = 1.0;
}

KvViewData::~KvViewData() = default;

KvViewBase* KvViewData::getViewBase() const
{
    return m_pDisplayHandle != nullptr ? KvDisplay::TraitsView(m_pDisplayHandle) : nullptr;
}

// ---- Frames ----

void KvViewData::SetDToL(const TbGeMatrix3d& docToLogic)
{
    m_matDocToLogic = docToLogic;
    m_matLogicToDoc = docToLogic.inverse();
}

bool KvViewData::centreLogicFrame(double centreX, double centreY, double extent, double factor)
{
    const double scale = kSide / (factor * extent);
    if (!std::isfinite(scale) || !(scale > 0.0) || !std::isfinite(centreX) || !std::isfinite(centreY))
        return false;
    SetDToL(TbGeMatrix3d::translation(TbGeVector3d(kSide / 2.0, kSide / 2.0, 0.0))
        * TbGeMatrix3d::scaling(scale, scale, 1.0) * TbGeMatrix3d::translation(TbGeVector3d(-centreX, -centreY, 0.0)));
    return true;
}

// The small frame keeps the window's sides near 10^4 units: a side below 0.1 or above 1e16 is
// scaled by the power of ten (found by repeated multiplication or division in double precision)
// that brings it there; z is never moved or scaled.
void KvViewData::ReCalcDocToSmallCoordinates(const TbGePoint3d& min, const TbGePoint3d& max)
{
    if (Kv3d::_kv_is3D) {
        m_matDocToSmall = TbGeMatrix3d();
        m_matSmallToDoc = TbGeMatrix3d();
        return;
    }
    const TbGeMatrix3d shift = TbGeMatrix3d::translation(TbGeVector3d(-min.x, -min.y, 0.0));
    double side = std::max(max.x - min.x, max.y - min.y);
    double d = 1.0;
    bool scaled = false;
    if (side < 1e-14)
        side = 1e-14;
    if (side < 0.1) {
        do {
            side *= 10.0;
            d *= 10.0;
        } while (side < 10000.0);
        scaled = m_bSmallFrameScaled = true;
    } else if (side > 1e16) {
        while (side > 10000.0) {
            side /= 10.0;
            d /= 10.0;
        }
        scaled = m_bSmallFrameScaled = true;
    } else if (m_bSmallFrameScaled) {
        scaled = true;
    }
    if (scaled) {
        m_matDocToSmall = TbGeMatrix3d::scaling(d, d, 1.0) * shift;
        m_dSmallFrameScale = d;
    } else {
        m_matDocToSmall = shift;
    }
    m_matSmallToDoc = m_matDocToSmall.inverse();
}

TbGePoint3d KvViewData::docToSmallCoordinates(TbGePoint3d point) const
{
    return point.transformBy(m_matDocToSmall);
}

TbGePoint3d KvViewData::deviceToSmall(const TbGePoint3d& device) const
{
    if (m_bOrthographic) {
        // The pixel projection's own formula, exact where its single-precision matrix is not.
        TbGePoint3d pixel((device.x + 1.0) * m_dWidth / 2.0, (device.y + 1.0) * m_dHeight / 2.0, -device.z * kDepth);
        return pixel.transformBy(m_matModelViewInverse);
    }
    return TbGePoint3d(device).transformBy_new(m_matProjectionInverse).transformBy(m_matModelViewInverse);
}

TbGePoint3d KvViewData::smallToDevice(const TbGePoint3d& small) const
{
    TbGePoint3d pixel = TbGePoint3d(small).transformBy(m_matModelView);
    if (m_bOrthographic)
        return TbGePoint3d(pixel.x / m_dWidth * 2.0 - 1.0, pixel.y / m_dHeight * 2.0 - 1.0, -pixel.z / kDepth);
    return pixel.transformBy_new(m_matProjection);
}

TbGePoint3d KvViewData::deviceToDoc(double x, double y, double z) const
{
    return deviceToSmall(TbGePoint3d(x, y, z)).transformBy(m_matSmallToDoc);
}

TbGePoint3d KvViewData::VToS(const TbGePoint3d& pixel) const
{
    if (m_bOrthographic)
        return TbGePoint3d(pixel.x, pixel.y, 0.0).transformBy(m_matModelViewInverse);
    return deviceToSmall(TbGePoint3d(pixel.x / m_dWidth * 2.0 - 1.0, pixel.y / m_dHeight * 2.0 - 1.0, 0.0));
}

TbGePoint3d KvViewData::SToV(const TbGePoint3d& small) const
{
    const TbGePoint3d device = smallToDevice(small);
    return TbGePoint3d((device.x + 1.0) * m_dWidth / 2.0, (device.y + 1.0) * m_dHeight / 2.0, device.z);
}

// ---- Projection and measures ----

void KvViewData::initOrthographic()
{
    createProjectionView();
    KvT::CoscoMat4ToTbGeMatrix3d(m_matPixelProjection, m_matProjection);
    m_bOrthographic = true;
}

void KvViewData::createProjectionView()
{
    m_matPixelProjection = cocos2d::Mat4(float(2.0 / m_dWidth), 0.0f, 0.0f, 0.0f, 0.0f, float(2.0 / m_dHeight), 0.0f,
        0.0f, 0.0f, 0.0f, float(-1.0 / kDepth), 0.0f, -1.0f, -1.0f, -0.0f, 1.0f);
}

void KvViewData::recalculateProjectionModleViewMatrix()
{
    m_matSmallToDevice = m_matProjection * m_matModelView;
    m_matProjectionInverse = m_matProjection.inverse_new();
    m_matModelViewInverse = m_matModelView.inverse();
    m_matDeviceToSmall = m_matModelViewInverse * m_matProjectionInverse;
}

// Measured over 1000 pixels, so that rounding stays small.
void KvViewData::recalculateScale()
{
    const TbGePoint3d a = VToS(TbGePoint3d(0.0, 0.0, 0.0));
    const TbGePoint3d b = VToS(TbGePoint3d(1000.0, 0.0, 0.0));
    m_dSmallUnitsPerPixel = a.distanceTo(b) / 1000.0;
    m_dPixelSize
        = TbGePoint3d(a).transformBy(m_matSmallToDoc).distanceTo(TbGePoint3d(b).transformBy(m_matSmallToDoc)) / 1000.0;
    const TbGePoint3d o = TbGePoint3d(0.0, 0.0, 0.0).transformBy(m_matDocToLogic);
    const TbGePoint3d x = TbGePoint3d(1000.0, 0.0, 0.0).transformBy(m_matDocToLogic);
    m_dDocToLogicScale = o.distanceTo(x) / 1000.0;
    m_matSmallToLogic2d = (m_matDocToLogic * m_matSmallToDoc).convertToLocalXYPlane();
    m_matLogicToSmall2d = m_matSmallToLogic2d.inverse();
}

void KvViewData::recalculatePointSize()
{
    m_dMinLinetypeLen = m_dLinePixelLen = m_dPixelSize;
    m_dPointSize = m_dPixelSize * 0.01;
}

// ---- Zoom, size, re-centring ----

bool KvViewData::ZoomW(TbGePoint3d p1, TbGePoint3d p2, bool& needRegen)
{
    needRegen = false;
    return ZoomWHelp(p1, p2, needRegen, true);
}

bool KvViewData::ZoomWHelp(TbGePoint3d p1, TbGePoint3d p2, bool& rebuilt, bool allowRebuild)
{
    rebuilt = false;
    if (!finitePoint(p1) || !finitePoint(p2))
        return false;
    if (p1.x > p2.x)
        std::swap(p1.x, p2.x);
    if (p1.y > p2.y)
        std::swap(p1.y, p2.y);
    p1.z = p2.z = 0.0;
    if (p1.x == p2.x && p1.y == p2.y)
        return false;

    // Pixels per small unit: the window fits whole, the other axis gets more room. It does not
    // depend on the logic frame, so it is checked before anything changes.
    const TbGePoint3d s1 = TbGePoint3d(p1).transformBy(m_matDocToSmall);
    const TbGePoint3d s2 = TbGePoint3d(p2).transformBy(m_matDocToSmall);
    const double k = std::min(m_dWidth / (s2.x - s1.x), m_dHeight / (s2.y - s1.y));
    if (!std::isfinite(k) || !(k > 0.0))
        return false;

    const TbGePoint3d q1 = TbGePoint3d(p1).transformBy(m_matDocToLogic);
    const TbGePoint3d q2 = TbGePoint3d(p2).transformBy(m_matDocToLogic);
    if (allowRebuild && (q1.x < 0.0 || q2.x > kSide || q1.y < 0.0 || q2.y > kSide)) {
        const double extent = std::max(std::fabs(p2.x - p1.x), std::fabs(p2.y - p1.y));
        rebuilt = centreLogicFrame(p1.x + (p2.x - p1.x) * 0.5, p1.y + (p2.y - p1.y) * 0.5, extent, 16.0);
    }

    const double csx = s1.x + (s2.x - s1.x) * 0.5;
    const double csy = s1.y + (s2.y - s1.y) * 0.5;
    m_matModelView = TbGeMatrix3d::translation(TbGeVector3d(m_dWidth / 2.0, m_dHeight / 2.0, 0.0))
        * TbGeMatrix3d::scaling(k, k, 1.0) * TbGeMatrix3d::translation(TbGeVector3d(-csx, -csy, 0.0));
    recalculateProjectionModleViewMatrix();
    // The linetype and point lengths take the pixel size as it stood before this zoom.
    recalculatePointSize();
    recalculateScale();
    return true;
}

void KvViewData::setViewSize(double width, double height, bool& needRegen)
{
    needRegen = false;
    const TbGePoint3d centre = VToS(TbGePoint3d(m_dWidth / 2.0, m_dHeight / 2.0, 0.0)).transformBy(m_matSmallToDoc);
    const double pixel = m_dPixelSize;
    m_dWidth = width;
    m_dHeight = height;
    initOrthographic();
    ZoomWHelp(TbGePoint3d(centre.x - pixel * width / 2.0, centre.y - pixel * height / 2.0, 0.0),
        TbGePoint3d(centre.x + pixel * width / 2.0, centre.y + pixel * height / 2.0, 0.0), needRegen, true);
    createProjectionView();
}

void KvViewData::ReCalcData_SearchSpaceRebuild(double factor)
{
    const double f = factor >= 0.0 ? factor : 32.0;
    const TbGePoint3d a = VToS(TbGePoint3d(0.0, 0.0, 0.0)).transformBy(m_matSmallToDoc);
    const TbGePoint3d b = VToS(TbGePoint3d(m_dWidth, m_dHeight, 0.0)).transformBy(m_matSmallToDoc);
    centreLogicFrame(a.x + (b.x - a.x) * 0.5, a.y + (b.y - a.y) * 0.5,
        std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)), f);
}

bool KvViewData::ReCalcData(double factor)
{
    const double f = factor >= 0.0 ? factor : 32.0;
    const double pixel = m_dPixelSize;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    GetVisibleDocOrthRect(minX, minY, maxX, maxY, false);
    if (!centreLogicFrame(
            minX + (maxX - minX) * 0.5, minY + (maxY - minY) * 0.5, std::max(maxX - minX, maxY - minY), f))
        return false;
    const TbGePoint3d min(minX, minY, 0.0);
    const TbGePoint3d max(maxX, maxY, 0.0);
    ReCalcDocToSmallCoordinates(min, max);
    bool rebuilt = false;
    const bool zoomed = ZoomWHelp(min, max, rebuilt, false);
    m_dPixelSize = pixel;
    m_dSmallUnitsPerPixel = m_dSmallFrameScale * pixel;
    return zoomed;
}

// ---- Host camera, pan and scale ----

bool KvViewData::setCameraMat(const cocos2d::Mat4* modelView, const cocos2d::Mat4* projection)
{
    for (const cocos2d::Mat4* matrix : { modelView, projection })
        if (matrix != nullptr)
            for (float value : matrix->m)
                if (!std::isfinite(value))
                    return false;
    if (modelView != nullptr)
        KvT::CoscoMat4ToTbGeMatrix3d(*modelView, m_matModelView);
    if (projection != nullptr)
        KvT::CoscoMat4ToTbGeMatrix3d(*projection, m_matProjection);
    m_bOrthographic = false;
    recalculateProjectionModleViewMatrix();
    recalculateScale();
    return true;
}

bool KvViewData::Pan(double dx, double dy)
{
    if (!m_bOrthographic || !std::isfinite(dx) || !std::isfinite(dy))
        return false;
    m_matModelView = TbGeMatrix3d::translation(TbGeVector3d(double(float(dx)), double(float(dy)), 0.0)) * m_matModelView;
    recalculateProjectionModleViewMatrix();
    return true;
}

bool KvViewData::Scale(float x, float y, float factor)
{
    if (!m_bOrthographic || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(factor) || !(factor > 0.0f))
        return false;
    const double logicPerPixel = m_dPixelSize * m_dDocToLogicScale;
    double f = factor;
    if (logicPerPixel / f < 1.0)
        f = double(float(logicPerPixel));
    m_matModelView = TbGeMatrix3d::scaling(f, f, 1.0, TbGePoint3d(x, y, 0.0)) * m_matModelView;
    recalculateProjectionModleViewMatrix();
    recalculateScale();
    return true;
}

// ---- Bounds ----

void KvViewData::GetVisibleDocOrthRect(
    double& minX, double& minY, double& maxX, double& maxY, bool isRetLogicCoord) const
{
    KvExtents box;
    for (const auto& [x, y] : { std::pair(-1.0, -1.0), std::pair(-1.0, 1.0), std::pair(1.0, 1.0), std::pair(1.0, -1.0) }) {
        TbGePoint3d corner = deviceToDoc(x, y, 1.0);
        if (isRetLogicCoord)
            corner.transformBy(m_matDocToLogic);
        box.addPoint(corner);
    }
    minX = box.minX;
    minY = box.minY;
    maxX = box.maxX;
    maxY = box.maxY;
}

void KvViewData::GetViewDocBound(TbGePoint3d& min, TbGePoint3d& max) const
{
    const TbGePoint3d a = deviceToDoc(-1.0, -1.0, 1.0);
    const TbGePoint3d b = deviceToDoc(1.0, 1.0, 1.0);
    min.set(std::min(a.x, b.x), std::min(a.y, b.y), 0.0);
    max.set(std::max(a.x, b.x), std::max(a.y, b.y), 0.0);
}

void KvViewData::GetFullViewDocBound(TbGePoint3d& min, TbGePoint3d& max) const
{
    const TbGePoint3d a = deviceToDoc(-1.0, -1.0, -1.0);
    const TbGePoint3d b = deviceToDoc(1.0, 1.0, 1.0);
    min.set(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    max.set(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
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

bool KvViewData::IsCorrectDisplayOrder() const
{
    TbGePoint3d min;
    TbGePoint3d max;
    GetFullViewDocBound(min, max);
    return KvT::IsEqual(min.z, -kDepth, 0.01) && KvT::IsEqual(max.z, kDepth, 0.01);
}

// ---- Scope tests ----

bool KvViewData::TestOutOfTheScopeRange() const
{
    const TbGePoint3d first
        = VToS(TbGePoint3d(0.0, 0.0, 0.0)).transformBy(m_matSmallToDoc).transformBy(m_matDocToLogic);
    const TbGePoint3d second = VToS(TbGePoint3d(double(float(m_dWidth)), double(float(m_dHeight)), 0.0))
                                   .transformBy(m_matSmallToDoc)
                                   .transformBy(m_matDocToLogic);
    return first.x < 0.0 || second.x > kSide || first.y < 0.0 || second.y > kSide;
}

bool KvViewData::TestMaxScaleOfTheScopeRange() const
{
    return m_dPixelSize * m_dDocToLogicScale < c_dMinLLenForOnView;
}

namespace {

// Whether floats at the small point centre can no longer resolve step (within a tenth of it).
bool floatsLoseStep(const TbGePoint3d& centre, double step)
{
    const double tolerance = step * 0.1;
    auto lost = [&](double value) { return std::fabs(double(float(value + step)) - value - step) > tolerance; };
    return lost(centre.x) || lost(centre.y);
}

} // namespace

bool KvViewData::TestFloatPrecisionOfTheScopeRange() const
{
    return floatsLoseStep(
        VToS(TbGePoint3d(m_dWidth / 2.0, m_dHeight / 2.0, 0.0)), m_dPixelSize * m_dSmallFrameScale);
}

bool KvViewData::TestFloatPrecisionOfTheScopeRangeFromAutoRegen() const
{
    return floatsLoseStep(
        VToS(TbGePoint3d(m_dWidth / 2.0, m_dHeight / 2.0, 0.0)), m_dPixelSize * m_dSmallFrameScale * 0.1);
}

// ---- Copy and diagnostics ----

void KvViewData::copyTo(KvViewData* target) const
{
    if (target == nullptr || target == this)
        return;
    target->m_matDocToLogic = m_matDocToLogic;
    target->m_matLogicToDoc = m_matLogicToDoc;
    target->m_matProjection = m_matProjection;
    target->m_matModelView = m_matModelView;
    target->m_matDocToSmall = m_matDocToSmall;
    target->m_matSmallToDoc = m_matSmallToDoc;
    target->recalculateProjectionModleViewMatrix();
    target->m_dPointSize = m_dPointSize;
    target->m_dMinLinetypeLen = m_dMinLinetypeLen;
    target->m_dLinePixelLen = m_dLinePixelLen;
    target->m_dWidth = m_dWidth;
    target->m_dHeight = m_dHeight;
    target->m_dwBackgroundColor = m_dwBackgroundColor;
    target->recalculateScale();
    target->recalculatePointSize();
    target->createProjectionView();
}

void KvViewData::printDebugData() const
{
    KvStringA text;
    text.Format("\nviewWidth:%lf", m_dWidth);
    KvT::Bug(text.c_str());
    text.Format("\nviewHeight:%lf", m_dHeight);
    KvT::Bug(text.c_str());
    TbGePoint3d a = TbGePoint3d(-1.0, -1.0, -1.0).transformBy_new(m_matProjectionInverse);
    TbGePoint3d b = TbGePoint3d(1.0, 1.0, 1.0).transformBy_new(m_matProjectionInverse);
    text.Format("pt1:%lf,%lf,%lf,pt2:%lf,%lf,%lf", a.x, a.y, a.z, b.x, b.y, b.z);
    KvT::Bug(text.c_str());
    a.transformBy(m_matModelViewInverse);
    b.transformBy(m_matModelViewInverse);
    text.Format("pt1:%lf,%lf,%lf,pt2:%lf,%lf,%lf", a.x, a.y, a.z, b.x, b.y, b.z);
    KvT::Bug(text.c_str());
    TbGePoint3d min;
    TbGePoint3d max;
    GetViewDocBound(min, max);
    const TbGePoint3d smallMin = docToSmallCoordinates(min);
    const TbGePoint3d smallMax = docToSmallCoordinates(max);
    text.Format("\nViewDocBound:%lf,%lf,%lf,%lf,nViewSamllDocBound:%lf,%lf,%lf,%lf", min.x, min.y, max.x, max.y,
        smallMin.x, smallMin.y, smallMax.x, smallMax.y);
    KvT::Bug(text.c_str());
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    GetVisibleDocOrthRect(minX, minY, maxX, maxY, true);
    text.Format("\nGetVisibleDocOrthRect  isRetLogicCoord:%lf,%lf,%lf,%lf,", minX, minY, maxX, maxY);
    KvT::Bug(text.c_str());
    cocos2d::Mat4 projection;
    cocos2d::Mat4 modelView;
    KvT::TbGeMatrix3dToCoscoMat4(m_matProjection, projection);
    KvT::TbGeMatrix3dToCoscoMat4(m_matModelView, modelView);
    cocos2d::Mat4 product;
    cocos2d::Mat4::multiply(projection, modelView, &product);
    TbGeMatrix3d productInverse;
    KvT::CoscoMat4ToTbGeMatrix3d(product, productInverse);
    productInverse = productInverse.inverse_new();
    a = TbGePoint3d(-1.0, -1.0, -1.0).transformBy_new(productInverse);
    b = TbGePoint3d(1.0, 1.0, 1.0).transformBy_new(productInverse);
    text.Format("\nSamllDDocDisplayBound1:%lf,%lf,%lf,SamllDDocDisplayBound1:%lf,%lf,%lf", a.x, a.y, a.z, b.x, b.y, b.z);
    KvT::Bug(text.c_str());
    GetVisibleDocOrthRect(minX, minY, maxX, maxY, false);
    text.Format("\n DocOrthRect minPt:%lf,%lf,%lf,maxPt:%lf,%lf,%lf", minX, minY, 0.0, maxX, maxY, 0.0);
    KvT::Bug(text.c_str());
}

void KvViewData::printTestOpenGLPoint(TbGePoint3d point) const
{
    cocos2d::Mat4 projection;
    cocos2d::Mat4 modelView;
    KvT::TbGeMatrix3dToCoscoMat4(m_matProjection, projection);
    KvT::TbGeMatrix3dToCoscoMat4(m_matModelView, modelView);
    cocos2d::Mat4 product;
    cocos2d::Mat4::multiply(projection, modelView, &product);
    TbGeMatrix3d matrix;
    KvT::CoscoMat4ToTbGeMatrix3d(product, matrix);
    const TbGePoint3d projected = TbGePoint3d(point).transformBy_new(matrix);
    KvStringA text;
    text.Format("\nptTest,SamllDDoc:%lf,%lf,%lf,OpenGLProjection:%lf,%lf,%lf", point.x, point.y, point.z, projected.x,
        projected.y, projected.z);
    KvT::Bug(text.c_str());
}

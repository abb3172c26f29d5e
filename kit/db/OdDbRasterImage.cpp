#include "kit/db/OdDbRasterImage.h"

#include "kit/db/OdDbDxfFiler.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(
    OdDbRasterImage, OdDbEntity, L"AcDbRasterImage", L"IMAGE", L"ISM", 0, 0, 127, &OdDbRasterImage::pseudoConstructor)
KV_DB_DEFINE_CONS(OdDbRasterImage)

namespace {

// Image pixels along an axis for turning whole-image vectors into pixel vectors; 1 for a size not
// set, so that the vectors stay usable.
double pixelCount(double size)
{
    return size > 0.0 ? size : 1.0;
}

} // namespace

OdGeVector2d OdDbRasterImage::imageSize(bool) const
{
    return m_size;
}

void OdDbRasterImage::getOrientation(OdGePoint3d& origin, OdGeVector3d& u, OdGeVector3d& v) const
{
    origin = m_origin;
    u = m_u * pixelCount(m_size.x);
    v = m_v * pixelCount(m_size.y);
}

bool OdDbRasterImage::setOrientation(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v)
{
    if (u.isZeroLength() || v.isZeroLength() || u.isParallelTo(v))
        return false;
    m_origin = origin;
    m_u = u / pixelCount(m_size.x);
    m_v = v / pixelCount(m_size.y);
    return true;
}

void OdDbRasterImage::setPixelOrientation(
    const OdGePoint3d& origin, const OdGeVector3d& pixelU, const OdGeVector3d& pixelV)
{
    m_origin = origin;
    m_u = pixelU;
    m_v = pixelV;
}

void OdDbRasterImage::getVertices(OdGePoint3dArray& vertices) const
{
    vertices.clear();
    const double width = pixelCount(m_size.x);
    const double height = pixelCount(m_size.y);
    // World point of a pixel coordinate: x from the left edge, y from the top edge.
    auto toWorld = [&](const OdGePoint2d& p) { return m_origin + m_u * (p.x + 0.5) + m_v * (height - (p.y + 0.5)); };
    OdGePoint2dArray outline;
    if (m_clipType == kRect && m_clipBoundary.size() >= 2) {
        const OdGePoint2d& a = m_clipBoundary[0];
        const OdGePoint2d& b = m_clipBoundary[1];
        outline = { a, OdGePoint2d(b.x, a.y), b, OdGePoint2d(a.x, b.y) };
    } else if (m_clipType == kPoly && m_clipBoundary.size() >= 3) {
        outline = m_clipBoundary;
    } else {
        const OdGePoint2dArray frame = imageFrame();
        const OdGePoint2d& a = frame[0];
        const OdGePoint2d& b = frame[1];
        outline = { OdGePoint2d(a.x, b.y), b, OdGePoint2d(b.x, a.y), a };
    }
    for (const OdGePoint2d& p : outline)
        vertices.append(toWorld(p));
    if (!outline.isEmpty() && !outline.first().isEqualTo(outline.last()))
        vertices.append(vertices.first());
}

OdGePoint2dArray OdDbRasterImage::imageFrame() const
{
    return { OdGePoint2d(-0.5, -0.5), OdGePoint2d(pixelCount(m_size.x) - 0.5, pixelCount(m_size.y) - 0.5) };
}

void OdDbRasterImage::setClipBoundary(const OdGePoint2dArray& points)
{
    if (points.size() == 1)
        throw OdError(eInvalidInput);
    const ClipBoundaryType type = points.isEmpty() ? kInvalid : (points.size() == 2 ? kRect : kPoly);
    setClipBoundary(type, points);
}

void OdDbRasterImage::setClipBoundary(ClipBoundaryType type, const OdGePoint2dArray& points)
{
    if (type < kInvalid || type > kPoly)
        throw OdError(eInvalidInput);
    m_clipType = static_cast<OdUInt16>(type);
    m_clipBoundary = points;
    m_clipped = type != kInvalid && !points.isEmpty();
}

void OdDbRasterImage::setDisplayOpt(ImageDisplayOpt option, bool value)
{
    m_displayOptions = static_cast<OdUInt16>(value ? (m_displayOptions | option) : (m_displayOptions & ~option));
}

void OdDbRasterImage::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbRasterImage");
    filer->wrInt32(90, m_classVersion);
    filer->wrPoint3d(10, m_origin);
    filer->wrVector3d(11, m_u);
    filer->wrVector3d(12, m_v);
    filer->wrPoint2d(13, OdGePoint2d(m_size.x, m_size.y));
    filer->wrObjectId(340, imageDefId());
    filer->wrInt16(70, static_cast<OdInt16>(m_displayOptions));
    filer->wrInt8(280, m_clipped ? 1 : 0);
    filer->wrInt8(281, m_brightness);
    filer->wrInt8(282, m_contrast);
    filer->wrInt8(283, m_fade);
    filer->wrObjectIdOpt(360, reactorId());
    if (m_clipType != kInvalid) {
        filer->wrInt16(71, static_cast<OdInt16>(m_clipType));
        filer->wrInt32(91, static_cast<OdInt32>(m_clipBoundary.size()));
        for (const OdGePoint2d& point : m_clipBoundary)
            filer->wrPoint2d(14, point);
    }
    if (filer->holds(OdDb::vAC24))
        filer->wrBool(290, m_clipInverted);
    // A wipeout adds its own (empty) subclass.
    if (isA() != OdDbRasterImage::desc())
        filer->wrSubclassMarker(isA()->name());
}

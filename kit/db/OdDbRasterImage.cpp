#include "kit/db/OdDbRasterImage.h"

#include "kit/db/OdDbDxfField.h"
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
    OdDbDxf::outFields(filer, *this, dxfFields());
    if (m_clipType != kInvalid) {
        filer->wrInt16(71, static_cast<OdInt16>(m_clipType));
        filer->wrInt32(91, static_cast<OdInt32>(m_clipBoundary.size()));
        for (const OdGePoint2d& point : m_clipBoundary)
            filer->wrPoint2d(14, point);
    }
    OdDbDxf::outFields(filer, *this, dxfClipFields());
    // A wipeout adds its own (empty) subclass.
    if (isA() != OdDbRasterImage::desc())
        filer->wrSubclassMarker(isA()->name());
}

std::span<const OdDbDxfField<OdDbRasterImage>> OdDbRasterImage::dxfFields()
{
    using Field = OdDbDxfField<OdDbRasterImage>;
    static const Field fields[] = {
        KV_DXF_FIELD(90, kInt32, o.m_classVersion),
        KV_DXF_FIELD(10, kPoint3d, o.m_origin),
        KV_DXF_FIELD(11, kVector3d, o.m_u),
        KV_DXF_FIELD(12, kVector3d, o.m_v),
        KV_DXF_FIELD(13, kVector2d, o.m_size),
        KV_DXF_FIELD(340, kReference, o.m_imageDef),
        KV_DXF_FIELD(70, kInt16, o.m_displayOptions),
        // The file reader keeps the clipping once the boundary, which sets it, is read.
        KV_DXF_FIELD(280, kInt8, o.m_clipped),
        KV_DXF_FIELD(281, kInt8, o.m_brightness),
        KV_DXF_FIELD(282, kInt8, o.m_contrast),
        KV_DXF_FIELD(283, kInt8, o.m_fade),
        KV_DXF_FIELD(360, kReference, o.m_reactor).unlessDefault(),
    };
    return fields;
}

std::span<const OdDbDxfField<OdDbRasterImage>> OdDbRasterImage::dxfClipFields()
{
    using Field = OdDbDxfField<OdDbRasterImage>;
    static const Field fields[] = {
        KV_DXF_FIELD(290, kBool, o.m_clipInverted).from(OdDb::vAC24),
    };
    return fields;
}

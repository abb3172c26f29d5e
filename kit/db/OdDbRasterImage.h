#pragma once

#include "kit/db/OdDbEntity.h"
#include "kit/ge/OdGePoint2dArray.h"
#include "kit/ge/OdGePoint3dArray.h"
#include "kit/ge/OdGeVector2d.h"
#include "kit/ge/OdGeVector3d.h"

// A raster image placed in the drawing: the image definition it shows, its size in pixels, where it
// lies (the lower-left corner, the U vector along the bottom edge and the V vector along the left
// edge), its clip boundary in pixel coordinates, display options and picture adjustments.
//
// The drawing formats store the U and V vectors of one pixel; the class keeps them so (pixelU,
// pixelV). getOrientation and setOrientation work with the vectors of the whole image, so the image
// size must be set before setOrientation. Pixel coordinates have their origin at the centre of the
// upper-left pixel with y growing downwards: the whole image runs from (-0.5, -0.5) to
// (width - 0.5, height - 0.5).
class OdDbRasterImage : public OdDbEntity {
    KV_RX_DECLARE_MEMBERS(OdDbRasterImage)

public:
    enum ImageDisplayOpt { kShow = 1, kShowUnAligned = 2, kClip = 4, kTransparent = 8 };
    enum ClipBoundaryType { kInvalid = 0, kRect = 1, kPoly = 2 };

    OdDbObjectId imageDefId() const { return OdDbObjectId(m_imageDef); }
    void setImageDefId(OdDbObjectId imageDefId) { m_imageDef = imageDefId; }
    // The image definition's reactor object that ties the image to it.
    OdDbObjectId reactorId() const { return OdDbObjectId(m_reactor); }
    void setReactorId(OdDbObjectId reactorId) { m_reactor = reactorId; }

    OdGeVector2d imageSize(bool cachedValue = false) const;
    void setImageSize(const OdGeVector2d& size) { m_size = size; }

    void getOrientation(OdGePoint3d& origin, OdGeVector3d& u, OdGeVector3d& v) const;
    // False (nothing changed) when u or v is a zero vector or they are parallel.
    bool setOrientation(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v);
    OdGePoint3d origin() const { return m_origin; }
    OdGeVector3d pixelU() const { return m_u; }
    OdGeVector3d pixelV() const { return m_v; }
    void setPixelOrientation(const OdGePoint3d& origin, const OdGeVector3d& pixelU, const OdGeVector3d& pixelV);

    // The frame in world coordinates as a closed outline (first point repeated): the clip boundary
    // when there is one, else the image rectangle.
    void getVertices(OdGePoint3dArray& vertices) const;

    // The whole image in pixel coordinates, as the two opposite corners of a rectangle.
    OdGePoint2dArray imageFrame() const;

    ClipBoundaryType clipBoundaryType() const { return static_cast<ClipBoundaryType>(m_clipType); }
    const OdGePoint2dArray& clipBoundary() const { return m_clipBoundary; }
    // Sets the clip boundary in pixel coordinates and the clipping state. Two points make a
    // rectangle (two opposite corners), three or more a polygon, none removes the boundary; one
    // point throws OdError(eInvalidInput).
    void setClipBoundary(const OdGePoint2dArray& points);
    // The boundary as stored with its type (a reader's form); a type outside 0..2 throws
    // OdError(eInvalidInput).
    void setClipBoundary(ClipBoundaryType type, const OdGePoint2dArray& points);
    bool isClipped() const { return m_clipped; }
    void setClipped(bool clipped) { m_clipped = clipped; }
    // Newer drawing formats can show the part outside the boundary instead of inside.
    bool isClipInverted() const { return m_clipInverted; }
    void setClipInverted(bool inverted) { m_clipInverted = inverted; }

    bool isSetDisplayOpt(ImageDisplayOpt option) const { return (m_displayOptions & option) != 0; }
    void setDisplayOpt(ImageDisplayOpt option, bool value);
    // The display option bits as the drawing formats store them.
    OdUInt16 displayOptions() const { return m_displayOptions; }
    void setDisplayOptions(OdUInt16 options) { m_displayOptions = options; }

    // Picture adjustments, 0..100 in the drawing formats.
    OdInt8 brightness() const { return m_brightness; }
    void setBrightness(OdInt8 value) { m_brightness = value; }
    OdInt8 contrast() const { return m_contrast; }
    void setContrast(OdInt8 value) { m_contrast = value; }
    OdInt8 fade() const { return m_fade; }
    void setFade(OdInt8 value) { m_fade = value; }

    // The class version the drawing formats store with the image data.
    OdInt32 classVersion() const { return m_classVersion; }
    void setClassVersion(OdInt32 version) { m_classVersion = version; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The plain groups of the AcDbRasterImage subclass: those before the clip boundary, and the one
    // after it.
    static std::span<const OdDbDxfField<OdDbRasterImage>> dxfFields();
    static std::span<const OdDbDxfField<OdDbRasterImage>> dxfClipFields();

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbRasterImage() = default;

private:
    OdGePoint2dArray m_clipBoundary;
    OdGePoint3d m_origin;
    OdGeVector3d m_u = OdGeVector3d::kXAxis;
    OdGeVector3d m_v = OdGeVector3d::kYAxis;
    OdGeVector2d m_size;
    OdDbStub* m_imageDef = nullptr;
    OdDbStub* m_reactor = nullptr;
    OdInt32 m_classVersion = 0;
    OdUInt16 m_displayOptions = kShow;
    OdUInt16 m_clipType = kInvalid;
    OdInt8 m_brightness = 50;
    OdInt8 m_contrast = 50;
    OdInt8 m_fade = 0;
    bool m_clipped = false;
    bool m_clipInverted = false;
};

typedef OdSmartPtr<OdDbRasterImage> OdDbRasterImagePtr;

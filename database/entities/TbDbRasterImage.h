#pragma once

#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbEntityImp.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector2d.h"
#include "geometry/facade/TbGeVector3d.h"

class TbDbRasterImage;

// Implementation of TbDbRasterImage and TbDbWipeout: the placement (origin and the two edge
// vectors), the clip boundary as the source drawing gives it and in world coordinates, the picture
// size in pixels, the definition's id and the stored-only display settings.
class TbDbRasterImageImp : public TbDbEntityImp {
public:
    explicit TbDbRasterImageImp(TbDbRasterImage* image);
    ~TbDbRasterImageImp() override;

    // The insertion mode gives the origin; other modes nothing. 0.
    virtual Kcad::ErrorStatus getOsnapPoints(TbDb::OsnapMode mode, TbArray<TbGePoint3d>& snapPoints) const;
    // Nothing to remove: the image keeps no temporary file.
    void ClearTempFile() { }

    // The corners C0 = origin, C1 = origin + u, C2 = origin + u + v, C3 = origin + v.
    TbGePoint3d corner(int index) const;
    // The angle of u counter-clockwise from the world X axis about +Z.
    double rotation() const;

    TbGePoint3d m_origin;
    TbGeVector3d m_u;
    TbGeVector3d m_v;
    TbArray<TbGePoint2d> m_clipBoundary;
    TbArray<TbGePoint3d> m_vertices;
    TbGeVector2d m_imageSize { 1.0, 1.0 };
    TbDbObjectId m_imageDefId;
    unsigned m_displayOptions = 1;
    int m_brightness = 50;
    int m_contrast = 50;
    int m_fade = 0;
    int m_clipBoundaryType = 0;
};

// A picture placed in the drawing ("IMAGE"): a parallelogram from an origin and two edge vectors
// showing the image file that a raster image definition (TbDbRasterImageDef) names, optionally
// clipped by a boundary. Drawing and grip editing treat it as a rectangle of width |u| and height
// |v| turned by the angle of u.
class TbDbRasterImage : public TbDbEntity {
    TB_DECLARE_MEMBERS(TbDbRasterImage)

public:
    enum ClipBoundaryType : int {
        kInvalid = 0,
        kRect = 1,
        kPoly = 2,
    };
    enum ImageDisplayOpt : int {
        kShow = 1,
        kShowUnAligned = 2,
        kClip = 4,
        kTransparent = 8,
    };

    TbDbRasterImage();
    ~TbDbRasterImage() override;

    // true.
    bool setOrientation(const TbGePoint3d& origin, const TbGeVector3d& u, const TbGeVector3d& v);
    void getOrientation(TbGePoint3d& origin, TbGeVector3d& u, TbGeVector3d& v) const;
    void setImageSize(const TbGeVector2d& size);
    TbGeVector2d getImageSize() const;
    Kcad::ErrorStatus setImageDefId(TbDbObjectId id);
    TbDbObjectId imageDefId() const;
    // The clip boundary in world coordinates (a wipeout's polygon).
    void setVertices(TbArray<TbGePoint3d>& vertices);
    const TbArray<TbGePoint3d>& getVertices() const;
    // Stores the type and a copy of the points; 0.
    virtual Kcad::ErrorStatus setClipBoundary(ClipBoundaryType type, const TbArray<TbGePoint2d>& points);
    virtual const TbArray<TbGePoint2d>& clipBoundary() const;
    virtual ClipBoundaryType clipBoundaryType() const;
    void setClipBoundaryType(ClipBoundaryType type);
    bool isClipped() const;
    // Sets or clears the bits; the query is true when any of the bits is set.
    void setDisplayOpt(ImageDisplayOpt option, bool value);
    bool isSetDisplayOpt(ImageDisplayOpt option) const;
    // Stored as given, no range check.
    void setBrightness(int value);
    int brightness() const;
    void setContrast(int value);
    int contrast() const;
    void setFade(int value);
    int fade() const;
    // Whether the definition opens as a raster image definition whose source file exists.
    bool isHaveImage() const;

    // The common entity fields, then origin, u, v, the definition id, the clip type, the counted
    // clip points, the counted vertices, options, brightness, contrast, fade and, from entity file
    // version 10 on, the image size. Reading fails with 360 on a negative count or an unknown clip
    // type; the points are read one by one, so a count never sizes an allocation.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // While dragging (regeneration type 11) only the frame; otherwise the picture of the
    // definition's file, clipped by the vertex polygon (and the clips of enclosing references) when
    // the image is clipped. Nothing without the system's own geometry or without a definition. true,
    // or what the image primitive answers.
    bool worldDraw(TbGiWorldDraw* draw) override;
    // C0, C1, C2, C3.
    Kcad::ErrorStatus getGripPoints(
        TbArray<TbGePoint3d>& points, TbArray<int>& osnapModes, TbArray<int>& geomIds) const override;
    // The first index counts: 0 moves the image, 1 drags the width, 3 the height, 2 scales it
    // keeping its aspect (along the diagonal); other indices change nothing. The clip boundary and
    // the vertices stay. 0.
    Kcad::ErrorStatus moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset) override;
    // The box of the corners; 3 without a definition or without its picture file.
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& box, bool flag = false) const override;
    // Origin and edge vectors through their end points, the clip boundary by the planar part and
    // the vertices by the whole matrix. 0.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;
    // The insertion mode gives the origin. 0.
    Kcad::ErrorStatus getOsnapPoints(TbDb::OsnapMode mode, int gsSelectionMark, const TbGePoint3d& pickPoint,
        const TbGePoint3d& lastPoint, const TbGeMatrix3d& viewTransform, TbArray<TbGePoint3d>& snapPoints,
        TbArray<int>& geomIds) const override;

    TbDbRasterImageImp* imageImp() const;

protected:
    explicit TbDbRasterImage(TbDbRasterImageImp* imp);
};

// The create function of the runtime class.
TbRxObject* makeTbDbRasterImage();

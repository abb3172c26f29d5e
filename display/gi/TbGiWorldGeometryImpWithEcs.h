#pragma once

#include "display/gi/TbGiWorldGeometryImp.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGeMatrix3d.h"

// The world geometry through which an entity draws its parts in its own coordinates (a block
// reference its block, an entity its object plane): every primitive is mapped through the entity
// matrix E (drawing coordinates = E x part coordinates; 2D primitives through M, the upper-left
// 2x2 block of E with its x, y translation) and drawn into the builder of the geometry it was made
// over, with the same world draw and traits. Made over another mapping geometry, it composes the
// matrices (the given one applies first), multiplies the absolute scales and keeps the uniform
// flag only when both have it.
//
// What stays the same primitive once mapped (lines, points, point lists, polygons, images and
// circles under a uniform scale) is handed to the drawing-coordinate geometry at the bottom of the
// nesting, which resolves the traits and emits it. What the matrix turns into something else goes
// to the builder directly: arcs stay arcs of the mapped reference direction under a uniform scale,
// otherwise circles and arcs are discretised and mapped point by point, as ellipses always are;
// polylines, hatches and splines draw themselves through the matrix. The
// two text forms are drawn by the TextImp of the geometry it was made over (through its virtual
// slot, so a geometry that draws no text suppresses them too); MText draws with this geometry's
// own TextImp. Text keeps part coordinates and receives M as its matrix.
class TbGiWorldGeometryImpWithEcs : public TbGiWorldGeometryImp {
    TB_GI_DECLARE_MEMBERS(TbGiWorldGeometryImpWithEcs)

public:
    using TbGiGeometry::text;

    // uniformScale: the matrix keeps circles circular; scale: the factor by which it scales lengths
    // (its absolute value is kept).
    TbGiWorldGeometryImpWithEcs(
        const TbGiWorldGeometryImp& parent, const TbGeMatrix3d& matrix, bool uniformScale, double scale);
    ~TbGiWorldGeometryImpWithEcs() override;

    // The composed entity matrix, its 2D form and the uniform flag.
    const TbGeMatrix3d& GetEcsMatrix() const { return m_matrix; }
    const TbGeMatrix2d& GetEcsMatrix2d() const { return m_matrix2d; }
    bool IsUniformScale() const { return m_uniformScale; }
    // The geometry it was made over, and the drawing-coordinate geometry at the bottom of the
    // nesting.
    TbGiWorldGeometryImp* GetParent() const { return m_pParent; }
    TbGiWorldGeometryImp* GetRoot() const { return m_pRoot; }

    bool line(const TbGePoint3d& start, const TbGePoint3d& end) override;
    bool line(const TbGePoint2d& start, const TbGePoint2d& end) override;
    // Unmapped: the frame is in drawing coordinates.
    bool lineXCLIPFRAME(const TbGePoint2d& start, const TbGePoint2d& end) override;
    bool circle(const TbGePoint3d& centre, double radius, const TbGeVector3d& normal) override;
    bool Arc(const TbGePoint3d& centre, double radius, double startAngle, double endAngle) override;
    bool circularArc(const TbGePoint3d& centre, double radius, const TbGeVector3d& normal,
        const TbGeVector3d& startVector, double sweepAngle) override;
    bool lines3d(const TbArray<TbGePoint3d>& points) override;
    bool point(const TbGePoint3d& position) override;
    bool text(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation, double height,
        double widthFactor, double obliqueAngle, const char* text, TbDb::TextHorzMode horzMode,
        TbDb::TextVertMode vertMode, double fillValue) override;
    bool text(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation, const char* text, long length,
        bool raw, const TbGiTextStyle& style, TbDb::TextHorzMode horzMode, TbDb::TextVertMode vertMode,
        double fillValue) override;
    // The angles reach the elliptical arc as given: no normalisation, no full-ellipse rule and no
    // zero-radius test.
    bool Ellipse(const TbGePoint3d& centre, double majorRadius, double minorRadius, double rotation,
        double startAngle, double endAngle) override;
    bool pline(const TbDbPolyline& polyline, unsigned fromIndex, unsigned count, bool flag) override;
    bool xline(const TbGePoint3d& first, const TbGePoint3d& second) override;
    // The scale value of the composed matrix.
    double getScaleValue() override;

    bool lines(const std::vector<TbGePoint2d>& points, const std::vector<double>* pattern) override;
    bool Hatch(const TbDbHatchImp* hatch) override;
    bool Spline(const TbDbSplineImp* spline) override;
    bool Solid(const TbGePoint2d& p1, const TbGePoint2d& p2, const TbGePoint2d& p3, const TbGePoint2d& p4) override;
    bool Wiepout(const TbArray<TbGePoint3d>& boundary, bool flag) override;
    bool MText(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation, const char* text, long length,
        bool raw, const TbGiTextStyle& style, TbDb::TextHorzMode horzMode, TbDb::TextVertMode vertMode,
        const TbGeMatrix2d* matrix, double fillValue) override;
    bool PermanentGrid(const TbGePoint3d& position, unsigned value, int flags) override;
    // The image's corner through M, its sides' mapped lengths and the counter-clockwise angle in
    // [0, 2 pi) of its mapped bottom side, so that a mirror turns the image round.
    bool DrawImage(
        const TbGePoint2d& position, double width, double height, double rotation, KvStringA imageName) override;
    bool drawExDrawingEntity(
        const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& records, bool flag, double value) override;
    bool drawExDrawingEntity_SimplifyData2d(const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>&
                                                records,
        bool flag, double value) override;
    bool SelectLine(TbGePoint3d start, TbGePoint3d end) override;

private:
    TbGeMatrix3d m_matrix;
    TbGeMatrix2d m_matrix2d;
    bool m_uniformScale;
    double m_dScale;
    TbGiWorldGeometryImp* m_pParent;
    TbGiWorldGeometryImp* m_pRoot;
};

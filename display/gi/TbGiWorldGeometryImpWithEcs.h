#pragma once

#include "display/gi/TbGiWorldGeometryImp.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGeMatrix3d.h"

// The world geometry through which an entity draws its parts in its own coordinates: every
// primitive is mapped through the entity matrix E (drawing coordinates = E x part coordinates; 2D
// primitives through M, the upper-left 2x2 block of E with its x, y translation) and handed to the
// geometry it was made over. Made over another mapping geometry, it composes the matrices (the
// given one applies first), multiplies the absolute scales and keeps the uniform flag only when
// both have it; the mapped primitives then go straight to the innermost geometry.
//
// Least form, to be extended, not replaced: primitives are handed on to the wrapped geometry
// rather than to the graph-unit builder. Lines, points, point lists, polygons and images are
// mapped exactly; circles and arcs are mapped as arcs when the scale is uniform and as point
// lists otherwise, ellipses always as point lists; text keeps its matrix forms (TextImp, MText
// receive M) and the other text forms get a mapped position, normal and height. Polylines,
// hatches, splines, 3D owners and text data need the builder and draw nothing (false).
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
    // The geometry the mapped primitives go to.
    TbGiWorldGeometryImp* GetTarget() const { return m_target; }

    bool line(const TbGePoint3d& start, const TbGePoint3d& end) override;
    bool line(const TbGePoint2d& start, const TbGePoint2d& end) override;
    bool circle(const TbGePoint3d& centre, double radius, const TbGeVector3d& normal) override;
    bool Arc(const TbGePoint3d& centre, double radius, double startAngle, double endAngle) override;
    bool circularArc(const TbGePoint3d& centre, double radius, const TbGeVector3d& normal,
        const TbGeVector3d& startVector, double sweepAngle) override;
    bool lines3d(const TbArray<TbGePoint3d>& points) override;
    bool point(const TbGePoint3d& position) override;
    double getSamplePointsApproxPrecision(double radius) override;
    bool text(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation, double height,
        double widthFactor, double obliqueAngle, const char* text, TbDb::TextHorzMode horzMode,
        TbDb::TextVertMode vertMode, double fillValue) override;
    bool text(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation, const char* text, long length,
        bool raw, const TbGiTextStyle& style, TbDb::TextHorzMode horzMode, TbDb::TextVertMode vertMode,
        double fillValue) override;
    bool text(const TbGiTextData& data, const TbGiTextStyle& style) override;
    bool Ellipse(const TbGePoint3d& centre, double majorRadius, double minorRadius, double rotation,
        double startAngle, double endAngle) override;
    bool pline(const TbDbPolyline& polyline, unsigned fromIndex, unsigned count, bool flag) override;
    bool xline(const TbGePoint3d& first, const TbGePoint3d& second) override;
    bool polyline(unsigned count, const TbGePoint3d* points, const TbGeVector3d* normal, long long tag) override;
    bool Owner3D(TbDbEntity* entity) override;
    bool BlockReference(const TbGeMatrix3d& blockMatrix, long long firstHandle, long long secondHandle, bool flag,
        double value1, double value2, double value3, double value4, double value5, double value6,
        const TbArray<TbGePoint3d>* boundary, bool secondFlag) override;
    bool IsNewBrownerMode() override;
    double getCalcDisperseApproxEps(double radius) override;
    bool lineXCLIPFRAME(const TbGePoint2d& start, const TbGePoint2d& end) override;
    double getScaleValue() override;

    bool lines(const std::vector<TbGePoint2d>& points, const std::vector<double>* pattern) override;
    bool TextImp(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation, double height,
        double widthFactor, double obliqueAngle, const char* text, bool upsideDown, bool backward, bool vertical,
        TbDb::TextHorzMode horzMode, TbDb::TextVertMode vertMode, long long fontId, long long bigFontId,
        const TbGeMatrix2d* matrix, const char* typeface, bool bold, bool italic, int charset, int pitchAndFamily,
        double fillValue) override;
    bool Hatch(const TbDbHatchImp* hatch) override;
    bool Spline(const TbDbSplineImp* spline) override;
    bool Solid(const TbGePoint2d& p1, const TbGePoint2d& p2, const TbGePoint2d& p3, const TbGePoint2d& p4) override;
    bool Wiepout(const TbArray<TbGePoint3d>& boundary, bool flag) override;
    bool ViewProt(const TbGePoint3d& corner1, const TbGePoint3d& corner2, const TbArray<TbGePoint3d>& boundary,
        void* displayHandle, double value) override;
    bool MText(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation, const char* text, long length,
        bool raw, const TbGiTextStyle& style, TbDb::TextHorzMode horzMode, TbDb::TextVertMode vertMode,
        const TbGeMatrix2d* matrix, double fillValue) override;
    bool PermanentGrid(const TbGePoint3d& position, unsigned value, int flags) override;
    bool DrawImage(
        const TbGePoint2d& position, double width, double height, double rotation, KvStringA imageName) override;
    bool drawExDrawingEntity(
        const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& records, bool flag, double value) override;
    bool drawExDrawingEntity_SimplifyData2d(const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>&
                                                records,
        bool flag, double value) override;
    bool SelectLine(TbGePoint3d start, TbGePoint3d end) override;

private:
    TbGePoint3d map(const TbGePoint3d& p) const;
    TbGePoint2d map(const TbGePoint2d& p) const;
    // A direction through the linear part of E, normalised.
    TbGeVector3d mapDirection(const TbGeVector3d& v) const;
    // The arc in the plane of normal from startVector over sweep, mapped: an arc under a uniform
    // scale, a mapped point list otherwise.
    bool mappedArc(const TbGePoint3d& centre, double radius, const TbGeVector3d& normal,
        const TbGeVector3d& startVector, double sweepAngle);
    // The segments for sampling a curve of that radius over sweep, from the target's chord
    // tolerance.
    int segmentsFor(double radius, double sweepAngle);

    TbGiWorldGeometryImp* m_target;
    TbGeMatrix3d m_matrix;
    TbGeMatrix2d m_matrix2d;
    bool m_uniformScale;
    double m_scale;
};

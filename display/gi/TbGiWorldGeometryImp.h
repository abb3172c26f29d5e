#pragma once

#include "database/gi/TbGiWorldGeometry.h"
#include "foundation/KvStringA.h"
#include "geometry/facade/TbGeMatrix2d.h"

#include <vector>

class GraphUnitOpt;
class TbDbHatchImp;
class TbDbSplineImp;
class TbGiSubEntityTraitsImp;
class TbGiWorldDrawImp;

namespace ODDRAWING {
struct stuODDrawingEntityGLExchangeData;
struct stuODDrawingEntityGLExchangeSimplifyData2d;
} // namespace ODDRAWING

// The world geometry of a drawing pass: turns every primitive into graph units of one builder, in
// drawing coordinates. Before each primitive that emits anything, the traits of its world draw
// bring the drawing properties up to date and their display parameters become the builder's, so
// every unit carries the entity's colour, layer, linetype, depth, sub-entity ids and clip points.
// The primitives that draw nothing (construction lines, viewports, grids, 3D owners, block
// references, text data) leave the traits alone.
//
// The world draw and the traits are set when a world draw is made over the geometry (or by
// SetWordDraw); a geometry without a builder draws nothing and answers false.
class TbGiWorldGeometryImp : public TbGiWorldGeometry {
    TB_GI_DECLARE_MEMBERS(TbGiWorldGeometryImp)

public:
    using TbGiGeometry::text;

    // Geometry that emits into the builder (not owned; may be null).
    explicit TbGiWorldGeometryImp(GraphUnitOpt* builder = nullptr);
    ~TbGiWorldGeometryImp() override;

    // Takes the world draw and its traits.
    void SetWordDraw(TbGiWorldDrawImp* worldDraw);
    TbGiWorldDrawImp* GetWorldDraw() const { return m_pWorldDraw; }
    TbGiSubEntityTraitsImp* GetTraits() const { return m_pTraits; }
    // The graph-unit builder the geometry emits into; entities take clip-point sets and sub-entity
    // id arrays from it. Null when the geometry has none.
    GraphUnitOpt* GetGraphUnitOpt() const { return m_pGraphUnitOpt; }

    bool line(const TbGePoint3d& start, const TbGePoint3d& end) override;
    bool line(const TbGePoint2d& start, const TbGePoint2d& end) override;
    // A radius within 1e-10 of zero draws a one-point line at the centre; the normal is not used.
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
    // Length and raw are not used.
    bool text(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation, const char* text, long length,
        bool raw, const TbGiTextStyle& style, TbDb::TextHorzMode horzMode, TbDb::TextVertMode vertMode,
        double fillValue) override;
    // Draws nothing and answers false.
    bool text(const TbGiTextData& data, const TbGiTextStyle& style) override;
    // Angles above a turn are taken modulo a turn, negative ones from a turn; a start of 0 with an
    // end within 1e-4 of a turn draws the closed ellipse. Both radii zero draw a one-point line.
    bool Ellipse(const TbGePoint3d& centre, double majorRadius, double minorRadius, double rotation,
        double startAngle, double endAngle) override;
    // The polyline's own drawing into the builder; from and count are not used.
    bool pline(const TbDbPolyline& polyline, unsigned fromIndex, unsigned count, bool flag) override;
    bool xline(const TbGePoint3d& first, const TbGePoint3d& second) override;
    // The points with z dropped, through lines; normal and tag are not used.
    bool polyline(unsigned count, const TbGePoint3d* points, const TbGeVector3d* normal, long long tag) override;
    bool Owner3D(TbDbEntity* entity) override;
    bool BlockReference(const TbGeMatrix3d& blockMatrix, long long firstHandle, long long secondHandle, bool flag,
        double value1, double value2, double value3, double value4, double value5, double value6,
        const TbArray<TbGePoint3d>* boundary, bool secondFlag) override;
    bool IsNewBrownerMode() override;
    double getCalcDisperseApproxEps(double radius) override;
    bool lineXCLIPFRAME(const TbGePoint2d& start, const TbGePoint2d& end) override;
    // 1.0: the geometry draws in drawing coordinates.
    double getScaleValue() override;
    bool buildsGraphUnits() const override { return true; }
    // The builder's entity id.
    void SetEntityId(long long id) override;
    std::unique_ptr<TbGiScope> pushClipPoints(
        TbGiSubEntityTraits* traits, const TbArray<TbGePoint2d>& ring, bool keepCurrent) override;

    // A polyline of 2D points. With a pattern of two or more entries it is dashed with that pattern
    // (drawing lengths, unscaled) instead of the entity's linetype, for this call only; fewer than
    // two points draw nothing.
    virtual bool lines(const std::vector<TbGePoint2d>& points, const std::vector<double>* pattern);
    // Single-line text: TrueType with the typeface while the drawing runtime supports TrueType text
    // and the regeneration's TrueType budget lasts, else SHX with the font ids. The normal is not
    // used and italic is not passed on.
    virtual bool TextImp(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation, double height,
        double widthFactor, double obliqueAngle, const char* text, bool upsideDown, bool backward, bool vertical,
        TbDb::TextHorzMode horzMode, TbDb::TextVertMode vertMode, long long fontId, long long bigFontId,
        const TbGeMatrix2d* matrix, const char* typeface, bool bold, bool italic, int charset, int pitchAndFamily,
        double fillValue);
    bool Hatch(const TbDbHatchImp* hatch) override;
    bool Spline(const TbDbSplineImp* spline) override;
    bool Solid(const TbGePoint2d& p1, const TbGePoint2d& p2, const TbGePoint2d& p3, const TbGePoint2d& p4) override;
    // Fewer than three points draw nothing; otherwise the polygon is filled with the traits'
    // near-background colour.
    bool Wiepout(const TbArray<TbGePoint3d>& boundary, bool flag) override;
    virtual bool ViewProt(const TbGePoint3d& corner1, const TbGePoint3d& corner2, const TbArray<TbGePoint3d>& boundary,
        void* displayHandle, double value);
    bool MText(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation, const char* text,
        long length, bool raw, const TbGiTextStyle& style, TbDb::TextHorzMode horzMode, TbDb::TextVertMode vertMode,
        const TbGeMatrix2d* matrix, double fillValue) override;
    virtual bool PermanentGrid(const TbGePoint3d& position, unsigned value, int flags);
    bool DrawImage(
        const TbGePoint2d& position, double width, double height, double rotation, KvStringA imageName) override;
    bool drawExDrawingEntity(
        const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& records, bool flag, double value) override;
    bool drawExDrawingEntity_SimplifyData2d(
        const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records, bool flag, double value) override;
    // An invisible line that hit tests find.
    bool SelectLine(TbGePoint3d start, TbGePoint3d end) override;

    // The shared path of the text forms that take a text style: the style's SHX fonts (the big-font
    // default only when a big font is named) and typeface, drawn by the TextImp of target (this
    // geometry when null) through its virtual slot. Length and raw are not used.
    bool TextUseStyleImp(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation, const char* text,
        long length, bool raw, const TbGiTextStyle& style, TbDb::TextHorzMode horzMode, TbDb::TextVertMode vertMode,
        const TbGeMatrix2d* matrix, const TbGiWorldGeometryImp* target, double fillValue);

    // A circular arc from start to end (radians, counter-clockwise). With a matrix it is drawn
    // through it: as an arc when the matrix scales uniformly (the arc's angles follow the mapped
    // reference direction and turn round under a mirror), else as the discretised arc mapped point
    // by point; a radius that scale makes zero draws the mapped centre as a one-point line.
    static bool ImpArc(const TbGePoint2d& centre, double radius, double startAngle, double endAngle,
        GraphUnitOpt* builder, const TbGeMatrix3d* matrix, bool uniformScale, double scale);
    // An elliptical arc between two geometric angles, discretised by the larger radius (times scale
    // under a matrix) and mapped through the matrix when given.
    static bool ImpEllipseArc(const TbGePoint3d& centre, double radius1, double radius2, double rotation,
        double startAngle, double endAngle, GraphUnitOpt* builder, const TbGeMatrix2d* matrix, double scale);

protected:
    // Brings the traits' drawing properties up to date and makes their display parameters the
    // builder's; false when there is no builder.
    bool PrepareDraw();
    // The exchange records of an exported entity, through the matrix when given.
    bool DrawExchangeRecords(const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& records,
        const TbGeMatrix3d* matrix, bool flag, double value);
    bool DrawExchangeRecords(const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records,
        const TbGeMatrix3d* matrix, bool flag, double value);

    TbGiWorldDrawImp* m_pWorldDraw = nullptr;
    GraphUnitOpt* m_pGraphUnitOpt;
    TbGiSubEntityTraitsImp* m_pTraits = nullptr;
};

#pragma once

#include "display/gi/TbGiWorldGeometry.h"
#include "foundation/KvStringA.h"
#include "geometry/facade/TbGeMatrix2d.h"

#include <vector>

class GraphUnitOpt;
class TbDbHatchImp;
class TbDbSplineImp;

namespace ODDRAWING {
struct stuODDrawingEntityGLExchangeData;
struct stuODDrawingEntityGLExchangeSimplifyData2d;
} // namespace ODDRAWING

// The world geometry of a drawing pass: turns every primitive into graph units of one builder. It
// adds the operations below to the primitives of TbGiGeometry; both sets are drawn by the
// implementation over the graph-unit builder.
class TbGiWorldGeometryImp : public TbGiWorldGeometry {
    TB_GI_DECLARE_MEMBERS(TbGiWorldGeometryImp)

public:
    // Geometry that emits into the builder (not owned; may be null).
    explicit TbGiWorldGeometryImp(GraphUnitOpt* builder = nullptr);
    ~TbGiWorldGeometryImp() override;

    // The graph-unit builder the geometry emits into; entities take clip-point sets and sub-entity
    // id arrays from it. Null when the geometry has none.
    GraphUnitOpt* GetGraphUnitOpt() const { return m_pGraphUnitOpt; }

    // A polyline of 2D points, dashed with the pattern when one is given.
    virtual bool lines(const std::vector<TbGePoint2d>& points, const std::vector<double>* pattern) = 0;
    // Single-line text with SHX fonts (font ids) or, when a typeface is given, a TrueType face.
    virtual bool TextImp(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation, double height,
        double widthFactor, double obliqueAngle, const char* text, bool upsideDown, bool backward, bool vertical,
        TbDb::TextHorzMode horzMode, TbDb::TextVertMode vertMode, long long fontId, long long bigFontId,
        const TbGeMatrix2d* matrix, const char* typeface, bool bold, bool italic, int charset, int pitchAndFamily,
        double fillValue)
        = 0;
    virtual bool Hatch(const TbDbHatchImp* hatch) = 0;
    virtual bool Spline(const TbDbSplineImp* spline) = 0;
    virtual bool Solid(const TbGePoint2d& p1, const TbGePoint2d& p2, const TbGePoint2d& p3, const TbGePoint2d& p4) = 0;
    virtual bool Wiepout(const TbArray<TbGePoint3d>& boundary, bool flag) = 0;
    virtual bool ViewProt(const TbGePoint3d& corner1, const TbGePoint3d& corner2, const TbArray<TbGePoint3d>& boundary,
        void* displayHandle, double value)
        = 0;
    virtual bool MText(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation, const char* text,
        long length, bool raw, const TbGiTextStyle& style, TbDb::TextHorzMode horzMode, TbDb::TextVertMode vertMode,
        const TbGeMatrix2d* matrix, double fillValue)
        = 0;
    virtual bool PermanentGrid(const TbGePoint3d& position, unsigned value, int flags) = 0;
    virtual bool DrawImage(
        const TbGePoint2d& position, double width, double height, double rotation, KvStringA imageName)
        = 0;
    virtual bool drawExDrawingEntity(
        const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& records, bool flag, double value)
        = 0;
    virtual bool drawExDrawingEntity_SimplifyData2d(
        const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records, bool flag, double value)
        = 0;
    // An invisible line that hit tests find.
    virtual bool SelectLine(TbGePoint3d start, TbGePoint3d end) = 0;

protected:
    GraphUnitOpt* m_pGraphUnitOpt;
};

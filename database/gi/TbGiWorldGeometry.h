#pragma once

#include "database/gi/TbGiGeometry.h"
#include "database/gi/TbGiScope.h"
#include "foundation/KvStringA.h"

#include <memory>
#include <vector>

class TbDbHatchImp;
class TbDbSplineImp;
class TbGeMatrix2d;
class TbGiSubEntityTraits;

namespace ODDRAWING {
struct stuODDrawingEntityGLExchangeData;
struct stuODDrawingEntityGLExchangeSimplifyData2d;
} // namespace ODDRAWING

// The geometry handed to entities while they draw. Besides the primitives of TbGiGeometry it has the
// primitives only the display's geometry draws, which turns them into graph units (fills, images,
// captured display data): here they draw nothing and answer false.
class TbGiWorldGeometry : public TbGiGeometry {
    TB_GI_DECLARE_MEMBERS(TbGiWorldGeometry)

public:
    ~TbGiWorldGeometry() override;

    // Whether the geometry is the display's, which turns primitives into graph units; false here.
    virtual bool buildsGraphUnits() const;

    virtual bool Hatch(const TbDbHatchImp* hatch);
    virtual bool Spline(const TbDbSplineImp* spline);
    virtual bool Solid(const TbGePoint2d& p1, const TbGePoint2d& p2, const TbGePoint2d& p3, const TbGePoint2d& p4);
    virtual bool Wiepout(const TbArray<TbGePoint3d>& boundary, bool flag);
    virtual bool MText(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation, const char* text,
        long length, bool raw, const TbGiTextStyle& style, TbDb::TextHorzMode horzMode, TbDb::TextVertMode vertMode,
        const TbGeMatrix2d* matrix, double fillValue);
    virtual bool DrawImage(
        const TbGePoint2d& position, double width, double height, double rotation, KvStringA imageName);
    virtual bool drawExDrawingEntity(
        const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& records, bool flag, double value);
    virtual bool drawExDrawingEntity_SimplifyData2d(
        const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records, bool flag, double value);
    // An invisible line that hit tests find.
    virtual bool SelectLine(TbGePoint3d start, TbGePoint3d end);

    // Tags the graph units made next with the entity id; nothing here.
    virtual void SetEntityId(long long id);
    // Makes a clip-point set of the ring (a closed polygon followed by its box corners, as the clip
    // sets hold them) current in the traits for the life of the scope, together with the rings of
    // the set current before when keepCurrent is set. No scope, and no clip, for a geometry that
    // adds to no display store or traits that are not the display's; none here.
    virtual std::unique_ptr<TbGiScope> pushClipPoints(
        TbGiSubEntityTraits* traits, const TbArray<TbGePoint2d>& ring, bool keepCurrent);
};

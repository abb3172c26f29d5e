/*
 * Fills a dimension of whichever kind from one DXF record. A single pass over the groups gathers
 * points, flags, angles and names into local variables, because what a value means depends on the
 * kind of dimension and, for a few codes, on which side of a subclass marker it stands. After the
 * pass, the style and block names are resolved, the common placement is set, and a chain of class
 * tests hands the gathered points to the setters of the matching kind. A block that can't be found
 * yet is deferred and attached later through a callback.
 */
#include "kit/dxf/OdDxfDimensionFields.h"

#include "kit/db/OdDb2LineAngularDimension.h"
#include "kit/db/OdDb3PointAngularDimension.h"
#include "kit/db/OdDbAlignedDimension.h"
#include "kit/db/OdDbArcDimension.h"
#include "kit/db/OdDbDiametricDimension.h"
#include "kit/db/OdDbOrdinateDimension.h"
#include "kit/db/OdDbRadialDimension.h"
#include "kit/db/OdDbRadialDimensionLarge.h"
#include "kit/db/OdDbRotatedDimension.h"
#include "kit/dxf/OdDxfFieldReader.h"
#include "kit/dxf/OdDxfFields.h"
#include "kit/dxf/OdDxfReadContext.h"

namespace {

// Callback for deferBlock(), used when the dimension's block isn't found while the dimension is
// read. The cast is unchecked, so it may only be registered for the id of a dimension.
void SetDimBlock(OdDbObject* object, OdDbObjectId blockId)
{
    static_cast<OdDbDimension*>(object)->setDimBlockId(blockId);
}

// The points of a dimension by group code (10 to 17), in the coordinates the file gives them.
struct Points {
    // Indexed by group code minus 10, so code 15 is p[5]. The accessors don't check the range:
    // only codes 10 to 17 may be passed. A point the file omits keeps its default value, and
    // given() tells the two cases apart.
    OdGePoint3d p[8];
    bool has[8] = {};
    const OdGePoint3d& operator[](int code) const { return p[code - 10]; }
    bool given(int code) const { return has[code - 10]; }
};

} // namespace

void OdDxfDimensionFields::dimension(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    OdDbDimension* dim = static_cast<OdDbDimension*>(entity);
    Points pts;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    const OdDxfGroup* blockName = nullptr;
    const OdDxfGroup* styleName = nullptr;
    std::int64_t flags = 0;
    double rotation = 0.0;
    double oblique = 0.0;
    double leaderLength = 0.0;
    double params[2] = { 0.0, 0.0 };
    std::int64_t arcFlags[2] = { 0, 0 };
    const auto& d = f.data();
    // The groups of the dimension's kind follow the first subclass marker after AcDbDimension;
    // release 12 dimensions have no markers and all their groups are common ones.
    std::size_t kindStart = d.size();
    // The search starts one past the AcDbDimension marker, so that this marker isn't taken for the
    // one that opens the kind's groups. If no marker follows, kindStart stays at the end and every
    // group counts as common.
    for (std::size_t i = f.markerIndex("AcDbDimension") + 1; i < d.size(); ++i) {
        if (d[i].code == 100) {
            kindStart = i;
            break;
        }
    }
    OdDxfFieldReader::read(ctx, f, *dim, OdDbDimension::dxfFields());
    for (std::size_t i = 0; i < d.size(); ++i) {
        const OdDxfGroup& g = d[i];
        // All points are collected by code first, since 13, for example, is an extension line
        // point for one kind and the defining point of an ordinate dimension for another.
        if (g.code >= 10 && g.code <= 17) {
            pts.has[g.code - 10] = true;
            pts.p[g.code - 10] = f.point3d(i);
            continue;
        }
        switch (g.code) {
        case 280:
            dim->setDimensionVersion(static_cast<OdUInt8>(g.integer));
            break;
        case 2:
            // Only a pointer to the group is kept; it points into the record's data, and the name
            // is looked up after the loop.
            blockName = &g;
            break;
        case 3:
            styleName = &g;
            break;
        case 70:
            // Codes 70, 71 and 41 occur twice with different meanings. Before kindStart they are
            // common dimension data; after it they are the partial flag, the leader flag and the
            // end parameter of an arc dimension. Without this test, an arc dimension's 70 would
            // overwrite the common flags.
            if (i < kindStart) {
                flags = g.integer;
            } else {
                arcFlags[0] = g.integer;
            }
            break;
        case 71:
            if (i < kindStart) {
                OdDxfFieldReader::take(ctx, f, i, *dim, OdDbDimension::dxfFields());
            } else {
                arcFlags[1] = g.integer;
            }
            break;
        case 41:
            if (i < kindStart) {
                OdDxfFieldReader::take(ctx, f, i, *dim, OdDbDimension::dxfFields());
            } else {
                params[1] = g.real;
            }
            break;
        case 210:
            normal = ctx.normal(f, i);
            break;
        case 50:
            rotation = OdDxfFields::radians(g.real);
            break;
        case 52:
            oblique = OdDxfFields::radians(g.real);
            break;
        case 40:
            // One code with several uses: leader length for radial and diametric dimensions, jog
            // angle for large radial ones, start parameter for arc dimensions. Both variables are
            // filled and the branches below pick the one they need.
            leaderLength = g.real;
            params[0] = g.real;
            break;
        default:
            break;
        }
    }

    // A dimension that names no style gets "Standard", so a style is always looked up.
    if (styleName != nullptr) {
        dim->setDimensionStyle(ctx.record(OdDxfReadContext::kDimStyleName, *styleName));
    } else {
        dim->setDimensionStyle(ctx.record(OdDxfReadContext::kDimStyleName, OdString(L"Standard")));
    }
    if (blockName != nullptr) {
        const OdDbObjectId blockId = ctx.record(OdDxfReadContext::kBlockName, *blockName);
        // A null id means that the block isn't known yet. The dimension's id and the name are then
        // handed over, with SetDimBlock to make the link later.
        if (blockId.isNull()) {
            ctx.deferBlock(dim->objectId(), *blockName, &SetDimBlock);
        } else {
            dim->setDimBlockId(blockId, (flags & 32) != 0);
        }
    }
    dim->setNormal(normal);
    // The text position (11) and the block position (12) are in object coordinates; the text
    // position's z is the elevation.
    if (pts.given(11)) {
        dim->setElevation(pts[11].z);
        dim->setOcsTextPosition(OdGePoint2d(pts[11].x, pts[11].y));
    }
    if (pts.given(12)) {
        dim->setOcsDimBlockPosition(OdGePoint2d(pts[12].x, pts[12].y));
    }
    // Bit 128 marks text that the user has placed. A value of 160 is 128 + 32, so it turns on both
    // this and the flag passed with the block above.
    if ((flags & 128) != 0) {
        dim->useSetTextPosition();
    } else {
        dim->useDefaultTextPosition();
    }

    // From here on the first class that matches decides how the points are used. Points missing
    // from the file are passed on with their default value, without a check.
    if (OdDbRotatedDimension* rotated = OdDbRotatedDimension::cast(dim).get()) {
        rotated->setXLine1Point(pts[13]);
        rotated->setXLine2Point(pts[14]);
        rotated->setDimLinePoint(pts[10]);
        rotated->setRotation(rotation);
        rotated->setOblique(oblique);
    } else if (OdDbAlignedDimension* aligned = OdDbAlignedDimension::cast(dim).get()) {
        aligned->setXLine1Point(pts[13]);
        aligned->setXLine2Point(pts[14]);
        aligned->setDimLinePoint(pts[10]);
        aligned->setOblique(oblique);
    } else if (OdDb2LineAngularDimension* angular2 = OdDb2LineAngularDimension::cast(dim).get()) {
        angular2->setXLine1Start(pts[13]);
        angular2->setXLine1End(pts[14]);
        angular2->setXLine2Start(pts[15]);
        angular2->setXLine2End(pts[10]);
        // Unlike the other points of this kind, 16 is passed as a 2D point, so its z is dropped.
        angular2->setOcsArcPoint(OdGePoint2d(pts[16].x, pts[16].y));
    } else if (OdDb3PointAngularDimension* angular3 = OdDb3PointAngularDimension::cast(dim).get()) {
        angular3->setXLine1Point(pts[13]);
        angular3->setXLine2Point(pts[14]);
        angular3->setCenterPoint(pts[15]);
        angular3->setArcPoint(pts[10]);
    } else if (OdDbDiametricDimension* diametric = OdDbDiametricDimension::cast(dim).get()) {
        diametric->setChordPoint(pts[15]);
        diametric->setFarChordPoint(pts[10]);
        diametric->setLeaderLength(leaderLength);
    } else if (OdDbRadialDimension* radial = OdDbRadialDimension::cast(dim).get()) {
        radial->setChordPoint(pts[15]);
        radial->setCenter(pts[10]);
        radial->setLeaderLength(leaderLength);
    } else if (OdDbOrdinateDimension* ordinate = OdDbOrdinateDimension::cast(dim).get()) {
        ordinate->setOrigin(pts[10]);
        ordinate->setDefiningPoint(pts[13]);
        ordinate->setLeaderEndPoint(pts[14]);
        // Bit 64 chooses the measured axis of an ordinate dimension: set for X, clear for Y.
        if ((flags & 64) != 0) {
            ordinate->useXAxis();
        } else {
            ordinate->useYAxis();
        }
    } else if (OdDbRadialDimensionLarge* large = OdDbRadialDimensionLarge::cast(dim).get()) {
        large->setCenter(pts[10]);
        large->setOverrideCenter(pts[12]);
        large->setJogPoint(pts[13]);
        large->setChordPoint(pts[15]);
        // The value of group 40 is passed on as it stands, without the degree conversion that 50
        // and 52 get.
        large->setJogAngle(leaderLength);
    } else if (OdDbArcDimension* arc = OdDbArcDimension::cast(dim).get()) {
        arc->setArcPoint(pts[10]);
        arc->setXLine1Point(pts[13]);
        arc->setXLine2Point(pts[14]);
        arc->setCenterPoint(pts[15]);
        arc->setLeader1Point(pts[16]);
        arc->setLeader2Point(pts[17]);
        arc->setArcStartParam(params[0]);
        arc->setArcEndParam(params[1]);
        arc->setIsPartial(arcFlags[0] != 0);
        arc->setHasLeader(arcFlags[1] != 0);
    }
}

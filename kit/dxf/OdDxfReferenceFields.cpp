/*
 * Fills block references, tables, viewports and raster images from the groups of their DXF
 * records. Declarative field lists set the plain properties first; the loops after them take the
 * groups that need a look-up, a precedence rule or several groups together. INSERT and ACAD_TABLE
 * share one routine for the block reference part. What the loops collect, such as frozen layers,
 * colour and clip points, goes to the entity after the loop, when the order of the groups no
 * longer matters.
 */
#include "kit/dxf/OdDxfReferenceFields.h"

#include "kit/db/OdDbMInsertBlock.h"
#include "kit/db/OdDbRasterImage.h"
#include "kit/db/OdDbTable.h"
#include "kit/db/OdDbViewport.h"
#include "kit/dxf/OdDxfFieldReader.h"
#include "kit/dxf/OdDxfFields.h"
#include "kit/dxf/OdDxfReadContext.h"
#include "kit/dxf/OdDxfUcsGroups.h"
#include "kit/ge/OdGeScale3d.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"

#include <vector>

namespace {

// A plain function, so that its address can go to deferBlock. The unchecked cast holds because
// ReadReference passes it together with the id of a block reference.
void SetBlock(OdDbObject* object, OdDbObjectId blockId)
{
    static_cast<OdDbBlockReference*>(object)->setBlockTableRecord(blockId);
}

// The block reference groups [begin, end) of INSERT and ACAD_TABLE.
void ReadReference(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbBlockReference* ref, std::size_t end)
{
    OdDxfFieldReader::read(ctx, f, *ref, OdDbBlockReference::dxfFields(), 0, end);
    OdDxfFieldReader::read(ctx, f, *ref, OdDbBlockReference::dxfNormalFields(), 0, end);
    if (OdDbMInsertBlock* minsert = OdDbMInsertBlock::cast(ref).get()) {
        OdDxfFieldReader::read(ctx, f, *minsert, OdDbMInsertBlock::dxfFields(), 0, end);
    }
    const OdDxfGroup* name = nullptr;
    // The last group 2 in the range names the block; an earlier one is replaced.
    for (std::size_t i = 0; i < end && i < f.data().size(); ++i) {
        name = f.data()[i].code == 2 ? &f.data()[i] : name;
    }
    if (name != nullptr) {
        const OdDbObjectId blockId = ctx.record(OdDxfReadContext::kBlockName, *name);
        // The name may belong to a block that is not known yet; the context then gets the
        // reference's id, the name group and the setter to finish the job later.
        if (blockId.isNull()) {
            ctx.deferBlock(ref->objectId(), *name, &SetBlock);
        } else {
            ref->setBlockTableRecord(blockId);
        }
    }
    // The scale factors are taken only together, and only when none is zero.
    const OdGeScale3d scale = ref->scaleFactors();
    // The field lists have already stored the file's factors one by one. Setting 1 first leaves a
    // valid scale in place when the setter throws on the three together, as it does for (2, 0, 1).
    ref->setScaleFactors(OdGeScale3d(1.0));
    try {
        ref->setScaleFactors(scale);
    } catch (const OdError&) {
        ctx.warn(KvLoss::kValuesReplaced, f.position(), "%s: scale (%g, %g, %g) refused; the scale stays 1",
            f.name().c_str(), scale.sx, scale.sy, scale.sz);
    }
}

// The view of a release 12 viewport: the extended data "ACAD" "MVIEW" { version, target,
// direction, twist, view height, view center x and y, lens length, front and back clip, view mode,
// circle sides, fast zoom, UCS icon, snap, grid, snap style, snap pair, snap angle, snap base x and
// y, snap spacing x and y, grid spacing x and y, hidden in plot, { frozen layers } }.
void ReadRelease12View(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbViewport* vp, OdDbObjectIdArray& frozen)
{
    const auto& x = f.xdata();
    std::size_t i = 0;
    while (i < x.size() && !x[i].is(1001, "ACAD")) {
        ++i;
    }
    // When the search found no "ACAD" entry, i equals x.size(), so the size test covers that case
    // too.
    if (i + 2 >= x.size() || !x[i + 1].is(1000, "MVIEW") || !x[i + 2].is(1002, "{")) {
        return;
    }
    i += 3;
    // The items in order; the view is taken only when they are all there.
    std::vector<const OdDxfGroup*> items;
    const int codes[] = { 1070, 1010, 1010, 1040, 1040, 1040, 1040, 1040, 1040, 1040, 1070, 1070, 1070, 1070, 1070,
        1070, 1070, 1070, 1040, 1040, 1040, 1040, 1040, 1040, 1040, 1070 };
    for (const int code : codes) {
        if (i >= x.size() || x[i].code != code) {
            return;
        }
        items.push_back(&x[i]);
        // point3d moves j on to the last group of the point, so i steps over the whole point and
        // not just its 1010 group.
        std::size_t j = i;
        if (code == 1010) {
            OdDxfFields::point3d(x, j);
        }
        i = j + 1;
    }
    auto point = [&](std::size_t k) {
        // The position in x comes back from the item's address, which works because x is not
        // changed while the items are held. The numbers below are positions in codes: 0 is the
        // version, 1 the target, 25 the hidden-in-plot flag.
        std::size_t j = static_cast<std::size_t>(items[k] - x.data());
        return OdDxfFields::point3d(x, j);
    };
    vp->setViewTarget(point(1));
    const OdGePoint3d direction = point(2);
    vp->setViewDirection(OdGeVector3d(direction.x, direction.y, direction.z));
    vp->setTwistAngle(items[3]->real);
    vp->setViewHeight(items[4]->real);
    vp->setViewCenter(OdGePoint2d(items[5]->real, items[6]->real));
    vp->setLensLength(items[7]->real);
    vp->setFrontClipDistance(items[8]->real);
    vp->setBackClipDistance(items[9]->real);
    const std::int64_t mode = items[10]->integer;
    vp->setCircleSides(static_cast<OdUInt16>(items[11]->integer));
    // The five low bits of the view mode serve unchanged as status bits and higher ones are
    // dropped: mode 33 (0x21) gives 1. The other flags come from items of their own.
    std::uint32_t flags = static_cast<std::uint32_t>(mode & 0x1F);
    flags |= items[12]->integer != 0 ? std::uint32_t(OdDbViewport::kFastZoom) : 0u;
    flags |= (items[13]->integer & 1) != 0 ? std::uint32_t(OdDbViewport::kUcsIconVisible) : 0u;
    flags |= (items[13]->integer & 2) != 0 ? std::uint32_t(OdDbViewport::kUcsIconAtOrigin) : 0u;
    flags |= items[14]->integer != 0 ? std::uint32_t(OdDbViewport::kSnap) : 0u;
    flags |= items[15]->integer != 0 ? std::uint32_t(OdDbViewport::kGrid) : 0u;
    flags |= items[16]->integer != 0 ? std::uint32_t(OdDbViewport::kIsometricSnap) : 0u;
    flags |= items[25]->integer != 0 ? std::uint32_t(OdDbViewport::kHidePlot) : 0u;
    // The caller may have switched the viewport off just before; without this line the rebuilt
    // flags would switch it on again.
    flags |= vp->statusFlags() & OdDbViewport::kOff;
    vp->setStatusFlags(flags | OdDbViewport::kAlwaysEnabled);
    // A pair outside 0 to 2 leaves the viewport's present value.
    if (items[17]->integer >= 0 && items[17]->integer <= 2) {
        vp->setSnapIsoPair(static_cast<OdUInt16>(items[17]->integer));
    }
    vp->setSnapAngle(items[18]->real);
    vp->setSnapBasePoint(OdGePoint2d(items[19]->real, items[20]->real));
    vp->setSnapIncrement(OdGeVector2d(items[21]->real, items[22]->real));
    vp->setGridIncrement(OdGeVector2d(items[23]->real, items[24]->real));
    // The frozen layers, by name.
    if (i < x.size() && x[i].is(1002, "{")) {
        // The list ends at the first group that is not a layer name, normally the closing brace.
        // Names without a layer record are skipped.
        for (++i; i < x.size() && x[i].code == 1003; ++i) {
            const OdDbObjectId layer = ctx.record(OdDxfReadContext::kLayerName, x[i]);
            if (!layer.isNull()) {
                frozen.append(layer);
            }
        }
    }
}

} // namespace

void OdDxfReferenceFields::insert(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    ReadReference(ctx, f, static_cast<OdDbBlockReference*>(entity), f.data().size());
}

void OdDxfReferenceFields::table(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    OdDbTable* table = static_cast<OdDbTable*>(entity);
    // The block reference part is read; the table's own data is kept as it stands.
    const std::size_t mark = f.markerIndex("AcDbTable");
    // The marker splits the record: groups before it belong to the block reference, those from it
    // on are kept raw. A group 2 in the table's own data therefore cannot be taken for the block
    // name.
    ReadReference(ctx, f, table, mark);
    ctx.keepGroups(table->tableData(), f.data(), mark, f.data().size());
}

void OdDxfReferenceFields::viewport(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    OdDbViewport* vp = static_cast<OdDbViewport*>(entity);
    for (const auto fields : { OdDbViewport::dxfFields(), OdDbViewport::dxfViewFields(), OdDbViewport::dxfPlotFields(),
             OdDbViewport::dxfUcsFields(), OdDbViewport::dxfSunFields() }) {
        OdDxfFieldReader::read(ctx, f, *vp, fields);
    }
    OdDxfUcsGroups ucs;
    bool hasFlags = false;
    // A viewport without group 68 counts as on.
    std::int64_t status = 1;
    OdDbObjectIdArray frozen;
    OdCmColor ambient;
    bool trueAmbient = false;
    const auto& d = f.data();
    for (std::size_t i = 0; i < d.size(); ++i) {
        // Groups the UCS collector accepts are not looked at again below; they reach the viewport
        // together in applyTo.
        if (ucs.take(f, i)) {
            continue;
        }
        const OdDxfGroup& g = d[i];
        switch (g.code) {
        case 68:
            status = g.integer;
            break;
        case 331:
        case 341: {
            const OdDbObjectId id = ctx.ref(g);
            if (!id.isNull()) {
                frozen.append(id);
            }
            break;
        }
        case 90:
            vp->setStatusFlags(static_cast<OdUInt32>(g.integer));
            hasFlags = true;
            break;
        case 63:
            // A true colour (421) wins over the index (63) whichever comes first.
            if (!trueAmbient) {
                // An index outside 0 to 257 becomes 256: both -5 and 300 end as 256.
                ambient.setColorIndex(static_cast<OdUInt16>(g.integer < 0 || g.integer > 257 ? 256 : g.integer));
            }
            break;
        case 421: {
            const auto rgb = static_cast<OdUInt32>(g.integer);
            // Red is in bits 16-23, green in 8-15, blue in 0-7: 0xFF8000 gives (255, 128, 0).
            ambient.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8), static_cast<OdUInt8>(rgb));
            trueAmbient = true;
            break;
        }
        default:
            break;
        }
    }
    ucs.applyTo(vp);
    // Files without the status word (release 12) tell only on and off here, and keep the view in
    // the extended data of the drawing program.
    if (!hasFlags) {
        // This has to come before ReadRelease12View, which carries the off bit over into the flags
        // it builds.
        if (status == 0) {
            vp->setOff();
        }
        ReadRelease12View(ctx, f, vp, frozen);
    }
    vp->setAmbientLightColor(ambient);
    vp->freezeLayersInViewport(frozen);
}

void OdDxfReferenceFields::image(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    OdDbRasterImage* image = static_cast<OdDbRasterImage*>(entity);
    OdDxfFieldReader::read(ctx, f, *image, OdDbRasterImage::dxfFields());
    OdDxfFieldReader::read(ctx, f, *image, OdDbRasterImage::dxfClipFields());
    // The clip boundary: its kind (71), then its points (14).
    OdGePoint2dArray clip;
    std::int64_t clipType = 0;
    const auto& d = f.data();
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (d[i].code == 71) {
            clipType = d[i].integer;
        } else if (d[i].code == 14) {
            clip.append(f.point2d(i));
        }
    }
    // The clipped state from the field lists is put back after the boundary is set, so the file's
    // value holds whatever setClipBoundary does to it.
    const bool clipped = image->isClipped();
    // Without points, or with a kind that is neither rectangle nor polygon, the image keeps the
    // boundary it has.
    if (!clip.isEmpty() && (clipType == OdDbRasterImage::kRect || clipType == OdDbRasterImage::kPoly)) {
        image->setClipBoundary(static_cast<OdDbRasterImage::ClipBoundaryType>(clipType), clip);
        image->setClipped(clipped);
    }
}

// The symbol tables of a DWG file: the control objects (the kit's tables) and their records, field
// by field in the order of each version.
#include "kit/db/OdDbArrowBlocks.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbDimStyleTableRecord.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbLinetypeTableRecord.h"
#include "kit/db/OdDbRegAppTable.h"
#include "kit/db/OdDbRegAppTableRecord.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/db/OdDbUCSTable.h"
#include "kit/db/OdDbUCSTableRecord.h"
#include "kit/db/OdDbViewTable.h"
#include "kit/db/OdDbViewTableRecord.h"
#include "kit/db/OdDbViewportTable.h"
#include "kit/db/OdDbViewportTableRecord.h"
#include "kit/dwg/OdDwgDimStyleFields.h"
#include "kit/dwg/OdDwgHeaderReader.h"
#include "kit/dwg/OdDwgObjectIn.h"
#include "kit/dwg/OdDwgObjectTypes.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/runtime/OdError.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace {

template <class T> OdDbObjectPtr Make(OdDwgObjectIn&)
{
    return OdDbObjectPtr(T::createObject().get());
}

// A control object: the number of records, then their references (blocks add model and paper
// space, linetypes ByLayer and ByBlock, after the counted ones).
void ReadControl(OdDwgObjectIn& in, OdDbObject*)
{
    const OdInt32 value = in.data.bl();
    if (value < 0) {
        in.data.fail("a negative count");
    }
    const OdUInt32 count = static_cast<OdUInt32>(value);
    in.handles.requireItems(count, 8);
    // Dimension styles of 2000 and later: a number of further records follows.
    unsigned extra = 0;
    if (in.type == 68 && in.version() >= OdDb::vAC15) {
        extra = in.data.rc();
    }
    in.links.ownsList = true;
    for (OdUInt32 i = 0; i < count; ++i) {
        const OdUInt64 h = in.h().handle;
        if (h != 0) {
            in.links.owned.push_back(h);
        }
    }
    for (unsigned i = 0; i < extra && in.handles.bitsLeft() >= 8; ++i) {
        const OdUInt64 h = in.h().handle;
        if (h != 0) {
            in.links.owned.push_back(h);
        }
    }
    // Blocks: *MODEL_SPACE and *PAPER_SPACE; linetypes: ByLayer and ByBlock.
    if (in.type == 48 || in.type == 56) {
        for (int i = 0; i < 2 && in.handles.bitsLeft() >= 8; ++i) {
            const OdUInt64 h = in.h().handle;
            if (h != 0) {
                in.links.owned.push_back(h);
            }
        }
    }
}

// What every record begins with: its name, then before 2007 the referenced bit, the external
// reference index + 1 and whether it depends on an external reference, from 2007 on the index + 1
// alone; the record's reference to its external reference block comes first among its own
// references.
void ReadRecordStart(OdDwgObjectIn& in, OdDbSymbolTableRecord* record, bool readXrefBlock = true)
{
    record->setName(in.tv());
    if (in.version() < OdDb::vAC21) {
        in.data.b(); // referenced (the DXF files of the same drawings do not keep it)
        in.data.bs(); // external reference index + 1
        in.data.b(); // depends on an external reference (the name tells)
    } else {
        in.data.bs(); // external reference index + 1
    }
    if (readXrefBlock) {
        record->setXrefBlockId(in.ref());
    }
}

void ReadBlockHeader(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbBlockTableRecord* block = static_cast<OdDbBlockTableRecord*>(object);
    const OdDb::DwgVersion v = in.version();
    ReadRecordStart(in, block, false);
    in.data.b(); // anonymous (the name tells)
    in.data.b(); // has attribute definitions
    const bool isXref = in.data.b();
    const bool isOverlay = in.data.b();
    block->setIsFromExternalReference(isXref);
    block->setIsFromOverlayReference(isOverlay);
    if (v >= OdDb::vAC15) {
        block->setIsUnloaded(in.data.b());
    }
    // The entities a block owns are counted from 2004 on, as they were chained before, only when
    // it is no external reference.
    OdUInt32 owned = 0;
    if (v >= OdDb::vAC18 && !isXref && !isOverlay) {
        owned = in.refCount(in.data.bl());
    }
    block->setOrigin(in.data.bd3());
    block->setPathName(in.tv());
    OdUInt32 inserts = 0;
    if (v >= OdDb::vAC15) {
        for (int guard = 0; guard < (1 << 20) && in.data.rc() != 0; ++guard) {
            ++inserts;
        }
        block->setComments(in.tv());
        const OdUInt32 preview = in.count(in.data.bl(), 8);
        for (OdUInt32 i = 0; i < preview; ++i) {
            in.data.rc();
        }
    }
    if (v >= OdDb::vAC21) {
        const OdInt16 units = in.data.bs();
        block->setBlockInsertUnits(static_cast<OdDb::UnitsValue>(units >= 0 && units <= OdDb::kUnitsMax ? units : 0));
        block->setExplodable(in.data.b());
        block->setBlockScaling(in.data.rc());
    }
    in.h(); // null
    in.links.blockBegin = in.h().handle;
    if (v <= OdDb::vAC15) {
        if (!isXref && !isOverlay) {
            in.links.first = in.h().handle;
            in.links.last = in.h().handle;
        }
    } else {
        in.readOwnedList(owned);
    }
    in.links.blockEnd = in.h().handle;
    if (v >= OdDb::vAC15) {
        in.handles.requireItems(inserts, 8);
        for (OdUInt32 i = 0; i < inserts; ++i) {
            in.h();
        }
        block->setLayoutId(in.ref());
    }
}

void ReadLayer(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbLayerTableRecord* layer = static_cast<OdDbLayerTableRecord*>(object);
    const OdDb::DwgVersion v = in.version();
    ReadRecordStart(in, layer);
    bool off = false;
    if (v <= OdDb::vAC14) {
        layer->setIsFrozen(in.data.b());
        off = in.data.b(); // set when the layer is off
        layer->setVPDFLT(in.data.b());
        layer->setIsLocked(in.data.b());
    } else {
        const unsigned flags = static_cast<OdUInt16>(in.data.bs());
        layer->setIsFrozen((flags & 1) != 0);
        off = (flags & 2) != 0;
        layer->setVPDFLT((flags & 4) != 0);
        layer->setIsLocked((flags & 8) != 0);
        layer->setIsPlottable((flags & 16) != 0);
        layer->setLineWeight(static_cast<OdDb::LineWeight>(odDwgLineWeight((flags & 0x3E0) >> 5)));
    }
    const OdDwgColor color = in.cmc();
    if (color.index < 0) {
        off = true;
    }
    layer->setColor(OdDwgObjectIn::kitColor(color));
    layer->setIsOff(off);
    if (v >= OdDb::vAC15) {
        layer->setPlotStyleName(in.ref());
    }
    if (v >= OdDb::vAC21) {
        layer->setMaterialId(in.ref());
    }
    layer->setLinetypeObjectId(in.ref());
    if (v >= OdDb::vAC27) {
        in.h(); // unknown, null
    }
}

void ReadTextStyle(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbTextStyleTableRecord* style = static_cast<OdDbTextStyleTableRecord*>(object);
    ReadRecordStart(in, style);
    // The first bit is the shape-file flag (DXF bit 1), the second the vertical flag (DXF bit 4).
    style->setIsShapeFile(in.data.b());
    style->setIsVertical(in.data.b());
    style->setTextSize(in.data.bd());
    style->setXScale(in.data.bd());
    style->setObliquingAngle(in.data.bd());
    const unsigned generation = in.data.rc();
    style->setIsBackwards((generation & 2) != 0);
    style->setIsUpsideDown((generation & 4) != 0);
    style->setPriorSize(in.data.bd());
    style->setFileName(in.tv());
    style->setBigFontFileName(in.tv());
}

void ReadLinetype(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbLinetypeTableRecord* linetype = static_cast<OdDbLinetypeTableRecord*>(object);
    const OdDb::DwgVersion v = in.version();
    ReadRecordStart(in, linetype);
    linetype->setComments(in.tv());
    linetype->setPatternLength(in.data.bd());
    linetype->setAlignment(static_cast<OdChar>(in.data.rc()));
    const unsigned dashes = in.data.rc();
    in.data.requireItems(dashes, 2 + 2 + 64 + 64 + 2 + 2 + 2);
    linetype->setNumDashes(static_cast<int>(dashes));
    std::vector<OdUInt16> textOffsets(dashes, 0xFFFF);
    bool hasText = false;
    for (unsigned i = 0; i < dashes; ++i) {
        const int d = static_cast<int>(i);
        linetype->setDashLengthAt(d, in.data.bd());
        const OdUInt16 shape = static_cast<OdUInt16>(in.data.bs());
        const double x = in.data.rd();
        const double y = in.data.rd();
        linetype->setShapeOffsetAt(d, OdGeVector2d(x, y));
        linetype->setShapeScaleAt(d, in.data.bd());
        linetype->setShapeRotationAt(d, in.data.bd());
        // The element of a dash, as in DXF files: 1 its rotation is absolute, 2 it is a text
        // (the field above is its place in the text area), 4 a shape (the field is its number).
        const unsigned flags = static_cast<OdUInt16>(in.data.bs());
        linetype->setShapeIsUcsOrientedAt(d, (flags & 1) != 0);
        if ((flags & 2) != 0) {
            textOffsets[i] = shape;
            hasText = true;
        } else if ((flags & 4) != 0) {
            linetype->setShapeNumberAt(d, shape);
        }
    }
    // The texts of the dashes: a 256-byte area of zero-ended 8-bit texts (UTF-16 pairs of bytes
    // in 2007 and later, 512 bytes, present only when a dash has text).
    if (v <= OdDb::vAC18) {
        std::string area(256, '\0');
        in.data.bytes(area.data(), area.size());
        for (unsigned i = 0; i < dashes; ++i) {
            if (textOffsets[i] < area.size()) {
                const std::size_t at = textOffsets[i];
                const std::size_t end = area.find('\0', at);
                linetype->setTextAt(static_cast<int>(i), in.ctx().text(area.substr(at, end - at)));
            }
        }
    } else if (hasText) {
        std::string area(512, '\0');
        in.data.bytes(area.data(), area.size());
        for (unsigned i = 0; i < dashes; ++i) {
            if (textOffsets[i] < 256) {
                std::u16string text;
                for (std::size_t at = std::size_t(textOffsets[i]) * 2; at + 1 < area.size(); at += 2) {
                    const char16_t c = static_cast<char16_t>(
                        static_cast<std::uint8_t>(area[at]) | (static_cast<std::uint8_t>(area[at + 1]) << 8));
                    if (c == 0) {
                        break;
                    }
                    text.push_back(c);
                }
                linetype->setTextAt(static_cast<int>(i), OdDwgReadContext::text(text));
            }
        }
    }
    for (unsigned i = 0; i < dashes; ++i) {
        linetype->setShapeStyleAt(static_cast<int>(i), in.ref());
    }
}

// The view settings views and viewport records share: height, (width or aspect), centre, target,
// direction, twist, lens, clipping, view mode bits, render mode and lighting.
void ReadViewMode(OdDwgObjectIn& in, OdDbAbstractViewTableRecord* view)
{
    OdUInt16 mode = 0;
    mode |= in.data.b() ? 1 : 0;
    mode |= in.data.b() ? 2 : 0;
    mode |= in.data.b() ? 4 : 0;
    mode |= in.data.b() ? 0 : 16;
    view->setViewMode(mode);
}

void ReadLighting(OdDwgObjectIn& in, OdDbAbstractViewTableRecord* view)
{
    const OdDb::DwgVersion v = in.version();
    if (v >= OdDb::vAC15) {
        const unsigned mode = in.data.rc();
        view->setRenderMode(static_cast<OdDb::RenderMode>(mode <= 6 ? mode : 0));
    }
    if (v >= OdDb::vAC21) {
        view->setDefaultLightingOn(in.data.b());
        view->setDefaultLightingType(in.data.rc());
        view->setBrightness(in.data.bd());
        view->setContrast(in.data.bd());
        view->setAmbientLightColor(OdDwgObjectIn::kitColor(in.cmc()));
    }
}

void ReadView(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbViewTableRecord* view = static_cast<OdDbViewTableRecord*>(object);
    const OdDb::DwgVersion v = in.version();
    ReadRecordStart(in, view);
    view->setHeight(in.data.bd());
    view->setWidth(in.data.bd());
    view->setCenterPoint(in.data.rd2());
    view->setTarget(in.data.bd3());
    const OdGePoint3d dir = in.data.bd3();
    view->setViewDirection(OdGeVector3d(dir.x, dir.y, dir.z));
    view->setViewTwist(in.data.bd());
    view->setLensLength(in.data.bd());
    view->setFrontClipDistance(in.data.bd());
    view->setBackClipDistance(in.data.bd());
    ReadViewMode(in, view);
    ReadLighting(in, view);
    view->setIsPaperspaceView(in.data.b());
    bool associated = false;
    if (v >= OdDb::vAC15) {
        associated = in.data.b();
        if (associated) {
            const OdGePoint3d origin = in.data.bd3();
            const OdGePoint3d x = in.data.bd3();
            const OdGePoint3d y = in.data.bd3();
            view->setUcs(origin, OdGeVector3d(x.x, x.y, x.z), OdGeVector3d(y.x, y.y, y.z));
            view->setElevation(in.data.bd());
            in.data.bs(); // orthographic view type
        }
    }
    if (v >= OdDb::vAC21) {
        view->setIsCameraPlottable(in.data.b());
        view->setBackground(in.ref());
        view->setVisualStyle(in.ref());
        view->setSunId(in.ref());
    }
    if (v >= OdDb::vAC15 && associated) {
        view->setBaseUcsName(in.ref());
        const OdDbObjectId named = in.ref();
        if (!named.isNull()) {
            view->setUcs(named);
        }
    }
    if (v >= OdDb::vAC21) {
        view->setLiveSection(in.ref());
    }
    if (!associated) {
        view->disassociateUcsFromView();
    }
}

void ReadUcs(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbUCSTableRecord* ucs = static_cast<OdDbUCSTableRecord*>(object);
    const OdDb::DwgVersion v = in.version();
    ReadRecordStart(in, ucs);
    ucs->setOrigin(in.data.bd3());
    const OdGePoint3d x = in.data.bd3();
    const OdGePoint3d y = in.data.bd3();
    ucs->setXAxis(OdGeVector3d(x.x, x.y, x.z));
    ucs->setYAxis(OdGeVector3d(y.x, y.y, y.z));
    if (v >= OdDb::vAC15) {
        ucs->setElevation(in.data.bd());
        const OdInt16 view = in.data.bs();
        ucs->setOrthoView(static_cast<OdDb::OrthographicView>(view >= 0 && view <= 6 ? view : 0));
        in.data.bs(); // orthographic type
        ucs->setBaseUcs(in.ref());
        in.h(); // named UCS
    }
}

void ReadViewportRecord(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbViewportTableRecord* vp = static_cast<OdDbViewportTableRecord*>(object);
    const OdDb::DwgVersion v = in.version();
    ReadRecordStart(in, vp);
    const double height = in.data.bd();
    const double aspectTimesHeight = in.data.bd();
    vp->setHeight(height);
    vp->setWidth(aspectTimesHeight);
    vp->setCenterPoint(in.data.rd2());
    vp->setTarget(in.data.bd3());
    const OdGePoint3d dir = in.data.bd3();
    vp->setViewDirection(OdGeVector3d(dir.x, dir.y, dir.z));
    vp->setViewTwist(in.data.bd());
    vp->setLensLength(in.data.bd());
    vp->setFrontClipDistance(in.data.bd());
    vp->setBackClipDistance(in.data.bd());
    ReadViewMode(in, vp);
    ReadLighting(in, vp);
    vp->setLowerLeftCorner(in.data.rd2());
    vp->setUpperRightCorner(in.data.rd2());
    vp->setUcsFollowMode(in.data.b());
    vp->setCircleSides(static_cast<OdUInt16>(in.data.bs()));
    vp->setFastZoomsEnabled(in.data.b());
    vp->setIconEnabled(in.data.b());
    vp->setIconAtOrigin(in.data.b());
    vp->setGridEnabled(in.data.b());
    const OdGePoint2d grid = in.data.rd2();
    vp->setGridIncrements(OdGeVector2d(grid.x, grid.y));
    vp->setSnapEnabled(in.data.b());
    vp->setIsometricSnapEnabled(in.data.b());
    vp->setSnapPair(in.data.bs());
    vp->setSnapAngle(in.data.bd());
    vp->setSnapBase(in.data.rd2());
    const OdGePoint2d snap = in.data.rd2();
    vp->setSnapIncrements(OdGeVector2d(snap.x, snap.y));
    if (v >= OdDb::vAC15) {
        in.data.b();
        vp->setUcsPerViewport(in.data.b());
        const OdGePoint3d origin = in.data.bd3();
        const OdGePoint3d x = in.data.bd3();
        const OdGePoint3d y = in.data.bd3();
        vp->setUcs(origin, OdGeVector3d(x.x, x.y, x.z), OdGeVector3d(y.x, y.y, y.z));
        vp->setElevation(in.data.bd());
        in.data.bs(); // orthographic type
    }
    if (v >= OdDb::vAC21) {
        const unsigned flags = static_cast<OdUInt16>(in.data.bs());
        vp->setGridAdaptive((flags & 1) != 0);
        vp->setGridSubdivisionRestricted((flags & 2) != 0);
        vp->setGridBoundToLimits((flags & 4) == 0);
        vp->setGridFollow((flags & 8) != 0);
        vp->setGridMajor(static_cast<OdUInt16>(in.data.bs()));
        vp->setBackground(in.ref());
        vp->setVisualStyle(in.ref());
        vp->setSunId(in.ref());
    }
    if (v >= OdDb::vAC15) {
        const OdDbObjectId named = in.ref();
        if (!named.isNull()) {
            vp->setUcs(named);
        }
        vp->setBaseUcsName(in.ref());
    }
}

void ReadRegApp(OdDwgObjectIn& in, OdDbObject* object)
{
    ReadRecordStart(in, static_cast<OdDbSymbolTableRecord*>(object));
    in.data.rc();
}

// The dimension variables of a style record, by name, in the kit's types.
struct DimSetter {
    void (*set)(OdDbDimStyleTableRecord* style, OdDwgObjectIn& in, char code);
};

template <class T> T DimValue(OdDwgObjectIn& in, char code)
{
    // code: 'B' bit, 'S' bit short, 'C' raw char, 'D' bit double, 'T' text, 'M' colour (CMC),
    // 'W' line weight (bit short), 'H' reference.
    if constexpr (std::is_same_v<T, OdDbObjectId>) {
        return in.ref();
    } else if constexpr (std::is_same_v<T, OdString>) {
        return in.tv();
    } else if constexpr (std::is_same_v<T, OdCmColor>) {
        if (code == 'M') {
            return OdDwgObjectIn::kitColor(in.cmc());
        }
        OdDwgColor c;
        c.index = in.data.bs();
        return OdDwgObjectIn::kitColor(c);
    } else if constexpr (std::is_same_v<T, double>) {
        return in.data.bd();
    } else if constexpr (std::is_same_v<T, bool>) {
        return in.data.b();
    } else if constexpr (std::is_same_v<T, OdChar>) {
        return static_cast<OdChar>(in.data.bs());
    } else if constexpr (std::is_same_v<T, OdDb::LineWeight>) {
        // Only a weight's number becomes a weight; the record keeps its default otherwise.
        const OdInt16 weight = in.data.bs();
        if (!odDbIsValidLineWeight(weight)) {
            throw OdError(eOutOfRange);
        }
        return static_cast<T>(weight);
    } else {
        switch (code) {
        case 'B':
            return static_cast<T>(in.data.b() ? 1 : 0);
        case 'C':
            return static_cast<T>(in.data.rc());
        default:
            return static_cast<T>(in.data.bs());
        }
    }
}

const std::unordered_map<std::string, DimSetter>& DimSetters()
{
    static const std::unordered_map<std::string, DimSetter> map = {
#define KV_DV(NAME, GETTER, SETTER, KIND, HEADERDXF, RECORDDXF, ENGLISH, METRIC, CHECK)                                \
    { #NAME, { [](OdDbDimStyleTableRecord* style, OdDwgObjectIn& in, char code) {                                      \
         style->SETTER(DimValue<KvHvT_##KIND>(in, code));                                                              \
     } } },
#include "kit/db/OdDbDimVars.h"
#undef KV_DV
    };
    return map;
}

void ReadDimStyle(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbDimStyleTableRecord* style = static_cast<OdDbDimStyleTableRecord*>(object);
    const OdDb::DwgVersion v = in.version();
    ReadRecordStart(in, style);
    const auto& setters = DimSetters();
    for (const OdDwgDimField& f : kOdDwgDimFields) {
        if (v < f.from || v > f.to) {
            continue;
        }
        // Files of release 14 and older name the arrow blocks; the blocks are read later, and a
        // built-in arrow named without its block gets one.
        if (f.code == 'T' && std::strncmp(f.name, "DIMBLK", 6) == 0) {
            const OdString name = in.tv();
            const OdDbObjectId styleId = in.ctx().db().getOdDbObjectId(OdDbHandle(in.handle), false);
            const std::string variable = f.name;
            OdDwgReadContext* ctx = &in.ctx();
            ctx->defer([ctx, styleId, name, variable] {
                OdDbDimStyleTableRecordPtr s = OdDbDimStyleTableRecord::cast(styleId.openObject(OdDb::kForWrite).get());
                if (s.isNull() || name.isEmpty()) {
                    return;
                }
                const OdDbObjectId block = odDbResolveArrowBlock(ctx->db(), name);
                if (variable == "DIMBLK") {
                    s->setDimblk(block);
                } else if (variable == "DIMBLK1") {
                    s->setDimblk1(block);
                } else {
                    s->setDimblk2(block);
                }
            });
            continue;
        }
        const auto it = f.name[0] != '\0' ? setters.find(f.name) : setters.end();
        if (it == setters.end()) {
            switch (f.code) {
            case 'B':
                in.data.b();
                break;
            case 'C':
                in.data.rc();
                break;
            case 'S':
            case 'W':
                in.data.bs();
                break;
            case 'D':
                in.data.bd();
                break;
            case 'T':
                in.tv();
                break;
            case 'M':
                in.cmc();
                break;
            default:
                in.h();
                break;
            }
            continue;
        }
        try {
            it->second.set(style, in, f.code);
        } catch (const OdError&) {
            // A value the record refuses keeps its default; reading goes on with the next field.
        }
    }
}

} // namespace

const OdDwgObjectType OdDwgTableFields::kTypes[] = {
    { 48, "BLOCK_CONTROL", false, &Make<OdDbBlockTable>, &ReadControl },
    { 49, "BLOCK_RECORD", false, &Make<OdDbBlockTableRecord>, &ReadBlockHeader },
    { 50, "LAYER_CONTROL", false, &Make<OdDbLayerTable>, &ReadControl },
    { 51, "LAYER", false, &Make<OdDbLayerTableRecord>, &ReadLayer },
    { 52, "STYLE_CONTROL", false, &Make<OdDbTextStyleTable>, &ReadControl },
    { 53, "STYLE", false, &Make<OdDbTextStyleTableRecord>, &ReadTextStyle },
    { 56, "LTYPE_CONTROL", false, &Make<OdDbLinetypeTable>, &ReadControl },
    { 57, "LTYPE", false, &Make<OdDbLinetypeTableRecord>, &ReadLinetype },
    { 60, "VIEW_CONTROL", false, &Make<OdDbViewTable>, &ReadControl },
    { 61, "VIEW", false, &Make<OdDbViewTableRecord>, &ReadView },
    { 62, "UCS_CONTROL", false, &Make<OdDbUCSTable>, &ReadControl },
    { 63, "UCS", false, &Make<OdDbUCSTableRecord>, &ReadUcs },
    { 64, "VPORT_CONTROL", false, &Make<OdDbViewportTable>, &ReadControl },
    { 65, "VPORT", false, &Make<OdDbViewportTableRecord>, &ReadViewportRecord },
    { 66, "APPID_CONTROL", false, &Make<OdDbRegAppTable>, &ReadControl },
    { 67, "APPID", false, &Make<OdDbRegAppTableRecord>, &ReadRegApp },
    { 68, "DIMSTYLE_CONTROL", false, &Make<OdDbDimStyleTable>, &ReadControl },
    { 69, "DIMSTYLE", false, &Make<OdDbDimStyleTableRecord>, &ReadDimStyle },
};
const std::size_t OdDwgTableFields::kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);

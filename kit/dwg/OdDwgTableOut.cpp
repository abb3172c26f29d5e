// The symbol tables of a DWG file written field by field in the order of each version, the mirror
// of the readers of OdDwgTableFields.cpp: the control objects (the kit's tables) and their records.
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
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/db/OdDbUCSTable.h"
#include "kit/db/OdDbUCSTableRecord.h"
#include "kit/db/OdDbViewTable.h"
#include "kit/db/OdDbViewTableRecord.h"
#include "kit/db/OdDbViewportTable.h"
#include "kit/db/OdDbViewportTableRecord.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/dwg/OdDwgDimStyleFields.h"
#include "kit/dwg/OdDwgObjectOut.h"
#include "kit/dwg/OdDwgObjectWriters.h"

#include <string>
#include <type_traits>
#include <unordered_map>

namespace {

// A control object: the number of records, then their references (blocks add model and paper
// space, linetypes ByBlock and ByLayer, after the counted ones).
void WriteControl(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbSymbolTable* table = static_cast<const OdDbSymbolTable*>(object);
    OdDbDatabase& db = out.ctx().db();
    std::vector<OdUInt64> counted;
    std::vector<OdUInt64> after;
    const bool blocks = table->isKindOf(OdDbBlockTable::desc());
    const bool linetypes = table->isKindOf(OdDbLinetypeTable::desc());
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        const OdDbObjectId id = it->getRecordId();
        const OdUInt64 h = out.ctx().handleOf(id);
        if (h == 0) {
            continue;
        }
        const bool special = (blocks && (id == db.getModelSpaceId() || id == db.getPaperSpaceId()))
            || (linetypes && (id == db.getLinetypeByLayerId() || id == db.getLinetypeByBlockId()));
        if (!special) {
            counted.push_back(h);
        }
    }
    // Registered applications the writer adds.
    if (table->isKindOf(OdDbRegAppTable::desc())) {
        for (const auto& app : out.ctx().plan().freshApps()) {
            counted.push_back(app.second.value());
        }
    }
    if (blocks) {
        after = { out.ctx().handleOf(db.getModelSpaceId()), out.ctx().handleOf(db.getPaperSpaceId()) };
    } else if (linetypes) {
        after = { out.ctx().handleOf(db.getLinetypeByBlockId()), out.ctx().handleOf(db.getLinetypeByLayerId()) };
    }
    out.data.bl(static_cast<OdInt32>(counted.size()));
    // Dimension styles of 2000 and later: the number of further records (none).
    if (table->isKindOf(OdDbDimStyleTable::desc()) && out.version() >= OdDb::vAC15) {
        out.data.rc(0);
    }
    for (OdUInt64 h : counted) {
        out.refHandle(kDwgSoftOwner, h);
    }
    for (OdUInt64 h : after) {
        out.refHandle(kDwgSoftOwner, h);
    }
}

// What every record begins with: its name, then before 2007 the referenced bit, the external
// reference index + 1 and whether it depends on an external reference, from 2007 on the index + 1
// alone (0: not from an external reference); the record's reference to its external reference block
// comes first among its own references.
void WriteRecordStart(OdDwgObjectOut& out, const OdDbSymbolTableRecord* record, bool writeXrefBlock = true)
{
    out.tv(record->getName());
    if (out.version() < OdDb::vAC21) {
        out.data.b(false);
        out.data.bs(0);
        out.data.b(record->isDependent());
    } else {
        out.data.bs(0);
    }
    if (writeXrefBlock) {
        out.ref(kDwgHardPointer, record->xrefBlockId());
    }
}

void WriteBlockHeader(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbBlockTableRecord* block = static_cast<const OdDbBlockTableRecord*>(object);
    OdDwgWriteContext& ctx = out.ctx();
    const OdDb::DwgVersion v = out.version();
    WriteRecordStart(out, block, false);
    const bool isXref = block->isFromExternalReference();
    const bool isOverlay = block->isFromOverlayReference();
    out.data.b(block->isAnonymous());
    out.data.b(block->hasAttributeDefinitions());
    out.data.b(isXref);
    out.data.b(isOverlay);
    if (v >= OdDb::vAC15) {
        out.data.b(block->isUnloaded());
    }
    std::vector<OdUInt64> entities;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        const OdUInt64 h = ctx.handleOf(it->objectId());
        if (h != 0) {
            entities.push_back(h);
        }
    }
    // Counted only for a block that is no external reference, as the reader reads it.
    if (v >= OdDb::vAC18 && !isXref && !isOverlay) {
        out.data.bl(static_cast<OdInt32>(entities.size()));
    }
    out.data.bd3(block->origin());
    out.tv(block->pathName());
    const std::vector<OdUInt64>& inserts = ctx.referencesTo(block->objectId());
    if (v >= OdDb::vAC15) {
        for (std::size_t i = 0; i < inserts.size(); ++i) {
            out.data.rc(1);
        }
        out.data.rc(0);
        out.tv(block->comments());
        out.data.bl(0); // no preview of the block
    }
    if (v >= OdDb::vAC21) {
        out.data.bs(static_cast<OdInt16>(block->blockInsertUnits()));
        out.data.b(block->explodable());
        out.data.rc(static_cast<OdUInt8>(block->blockScaling()));
    }
    out.refHandle(kDwgSoftPointer, 0);
    const auto& freshBegin = ctx.plan().freshBegin();
    const auto begin = freshBegin.find(block->objectId());
    out.refHandle(kDwgHardOwner, begin != freshBegin.end() ? begin->second.value() : ctx.handleOf(block->blockBeginId()));
    if (v <= OdDb::vAC15) {
        if (!isXref && !isOverlay) {
            out.refHandle(kDwgSoftPointer, entities.empty() ? 0 : entities.front());
            out.refHandle(kDwgSoftPointer, entities.empty() ? 0 : entities.back());
        }
    } else if (!isXref && !isOverlay) {
        for (OdUInt64 h : entities) {
            out.refHandle(kDwgHardOwner, h);
        }
    }
    const auto& freshEnd = ctx.plan().freshEnd();
    const auto end = freshEnd.find(block->objectId());
    out.refHandle(kDwgHardOwner, end != freshEnd.end() ? end->second.value() : ctx.handleOf(block->blockEndId()));
    if (v >= OdDb::vAC15) {
        for (OdUInt64 h : inserts) {
            out.refHandle(kDwgSoftPointer, h);
        }
        out.ref(kDwgHardPointer, block->getLayoutId());
    }
}

void WriteLayer(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbLayerTableRecord* layer = static_cast<const OdDbLayerTableRecord*>(object);
    const OdDb::DwgVersion v = out.version();
    WriteRecordStart(out, layer);
    if (v <= OdDb::vAC14) {
        out.data.b(layer->isFrozen());
        out.data.b(layer->isOff()); // set when the layer is off
        out.data.b(layer->VPDFLT());
        out.data.b(layer->isLocked());
    } else {
        const unsigned flags = (layer->isFrozen() ? 1 : 0) | (layer->isOff() ? 2 : 0) | (layer->VPDFLT() ? 4 : 0)
            | (layer->isLocked() ? 8 : 0) | (layer->isPlottable() ? 16 : 0)
            | (odDwgLineWeightIndex(layer->lineWeight()) << 5);
        out.data.bs(static_cast<OdInt16>(flags));
    }
    // A layer that is off keeps its colour index negative.
    OdCmColor color = layer->color();
    if (layer->isOff() && color.isByACI()) {
        const OdInt16 index = static_cast<OdInt16>(color.colorIndex());
        out.data.bs(static_cast<OdInt16>(-index));
        if (v >= OdDb::vAC18) {
            out.data.bl(static_cast<OdInt32>(color.color()));
            out.data.rc(0);
        }
    } else {
        out.cmc(color);
    }
    if (v >= OdDb::vAC15) {
        out.ref(kDwgHardPointer, layer->plotStyleNameId());
    }
    if (v >= OdDb::vAC21) {
        out.ref(kDwgHardPointer, layer->materialId());
    }
    out.ref(kDwgHardPointer, layer->linetypeObjectId());
    if (v >= OdDb::vAC27) {
        out.refHandle(kDwgHardPointer, 0);
    }
}

void WriteTextStyle(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbTextStyleTableRecord* style = static_cast<const OdDbTextStyleTableRecord*>(object);
    WriteRecordStart(out, style);
    // The first bit is the shape-file flag (DXF bit 1), the second the vertical flag (DXF bit 4).
    out.data.b(style->isShapeFile());
    out.data.b(style->isVertical());
    out.data.bd(style->textSize());
    out.data.bd(style->xScale());
    out.data.bd(style->obliquingAngle());
    out.data.rc(static_cast<OdUInt8>((style->isBackwards() ? 2 : 0) | (style->isUpsideDown() ? 4 : 0)));
    out.data.bd(style->priorSize());
    out.tv(style->fileName());
    out.tv(style->bigFontFileName());
}

void WriteLinetype(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbLinetypeTableRecord* linetype = static_cast<const OdDbLinetypeTableRecord*>(object);
    const OdDb::DwgVersion v = out.version();
    WriteRecordStart(out, linetype);
    out.tv(linetype->comments());
    out.data.bd(linetype->patternLength());
    out.data.rc(static_cast<OdUInt8>(linetype->alignment()));
    const int dashes = linetype->numDashes();
    out.data.rc(static_cast<OdUInt8>(out.count(static_cast<std::size_t>(dashes < 0 ? 0 : dashes), 0xFF, "dashes")));
    // The texts of the dashes go into an area of zero-ended texts (256 bytes of 8-bit texts, or
    // 256 UTF-16 units from 2007 on, present only when a dash has text); a dash names its text by
    // its place in the area.
    const bool wide = v >= OdDb::vAC21;
    std::string area;
    bool hasText = false;
    for (int i = 0; i < dashes; ++i) {
        const OdString text = linetype->textAt(i);
        const OdUInt16 shape = linetype->shapeNumberAt(i);
        const bool isText = !text.isEmpty();
        unsigned flags = linetype->shapeIsUcsOrientedAt(i) ? 1 : 0;
        OdUInt16 shapeField = 0;
        // The element's kind as in DXF files: 2 a text, 4 a shape.
        if (isText) {
            flags |= 2;
            hasText = true;
            shapeField = static_cast<OdUInt16>(wide ? area.size() / 2 : area.size());
            if (wide) {
                for (char16_t c : OdDwgWriteContext::text16(text)) {
                    area.push_back(static_cast<char>(c & 0xFF));
                    area.push_back(static_cast<char>(c >> 8));
                }
                area.append(2, '\0');
            } else {
                area += out.ctx().text8(text);
                area.push_back('\0');
            }
        } else if (shape != 0) {
            flags |= 4;
            shapeField = shape;
        }
        out.data.bd(linetype->dashLengthAt(i));
        out.data.bs(static_cast<OdInt16>(shapeField));
        const OdGeVector2d offset = linetype->shapeOffsetAt(i);
        out.data.rd(offset.x);
        out.data.rd(offset.y);
        out.data.bd(linetype->shapeScaleAt(i));
        out.data.bd(linetype->shapeRotationAt(i));
        out.data.bs(static_cast<OdInt16>(flags));
    }
    const std::size_t areaSize = wide ? 512 : 256;
    if (area.size() > areaSize) {
        out.refuse("the texts of its dashes take " + std::to_string(area.size()) + " bytes, more than the "
            + std::to_string(areaSize) + " the format holds");
    }
    if (!wide || hasText) {
        area.resize(areaSize, '\0');
        out.data.bytes(area.data(), area.size());
    }
    for (int i = 0; i < dashes; ++i) {
        out.ref(kDwgHardPointer, linetype->shapeStyleAt(i));
    }
}

// The view settings views and viewport records share.
void WriteViewMode(OdDwgObjectOut& out, const OdDbAbstractViewTableRecord* view)
{
    const OdUInt16 mode = view->viewMode();
    out.data.b((mode & 1) != 0);
    out.data.b((mode & 2) != 0);
    out.data.b((mode & 4) != 0);
    out.data.b((mode & 16) == 0);
}

void WriteLighting(OdDwgObjectOut& out, const OdDbAbstractViewTableRecord* view)
{
    const OdDb::DwgVersion v = out.version();
    if (v >= OdDb::vAC15) {
        out.data.rc(static_cast<OdUInt8>(view->renderMode()));
    }
    if (v >= OdDb::vAC21) {
        out.data.b(view->isDefaultLightingOn());
        out.data.rc(static_cast<OdUInt8>(view->defaultLightingType()));
        out.data.bd(view->brightness());
        out.data.bd(view->contrast());
        out.cmc(view->ambientLightColor());
    }
}

void WriteView(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbViewTableRecord* view = static_cast<const OdDbViewTableRecord*>(object);
    const OdDb::DwgVersion v = out.version();
    WriteRecordStart(out, view);
    out.data.bd(view->height());
    out.data.bd(view->width());
    out.data.rd2(view->centerPoint());
    out.data.bd3(view->target());
    out.data.bd3(view->viewDirection());
    out.data.bd(view->viewTwist());
    out.data.bd(view->lensLength());
    out.data.bd(view->frontClipDistance());
    out.data.bd(view->backClipDistance());
    WriteViewMode(out, view);
    WriteLighting(out, view);
    out.data.b(view->isPaperspaceView());
    const bool associated = v >= OdDb::vAC15 && view->isUcsAssociatedToView();
    if (v >= OdDb::vAC15) {
        out.data.b(associated);
        if (associated) {
            OdGePoint3d origin;
            OdGeVector3d x;
            OdGeVector3d y;
            view->getUcs(origin, x, y);
            out.data.bd3(origin);
            out.data.bd3(x);
            out.data.bd3(y);
            out.data.bd(view->elevation());
            OdDb::OrthographicView ortho = OdDb::kNonOrthoView;
            view->isUcsOrthographic(ortho);
            out.data.bs(static_cast<OdInt16>(ortho));
        }
    }
    if (v >= OdDb::vAC21) {
        out.data.b(view->isCameraPlottable());
        out.ref(kDwgHardPointer, view->background());
        out.ref(kDwgHardPointer, view->visualStyle());
        out.ref(kDwgHardPointer, view->sunId());
    }
    if (associated) {
        out.ref(kDwgHardPointer, view->baseUcsName());
        out.ref(kDwgHardPointer, view->ucsName());
    }
    if (v >= OdDb::vAC21) {
        out.ref(kDwgHardPointer, view->liveSection());
    }
}

void WriteUcs(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbUCSTableRecord* ucs = static_cast<const OdDbUCSTableRecord*>(object);
    const OdDb::DwgVersion v = out.version();
    WriteRecordStart(out, ucs);
    out.data.bd3(ucs->origin());
    out.data.bd3(ucs->xAxis());
    out.data.bd3(ucs->yAxis());
    if (v >= OdDb::vAC15) {
        out.data.bd(ucs->elevation());
        out.data.bs(static_cast<OdInt16>(ucs->orthoView()));
        out.data.bs(0); // orthographic type
        out.ref(kDwgHardPointer, ucs->baseUcs());
        out.refHandle(kDwgSoftPointer, 0); // named UCS
    }
}

void WriteViewportRecord(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbViewportTableRecord* vp = static_cast<const OdDbViewportTableRecord*>(object);
    const OdDb::DwgVersion v = out.version();
    WriteRecordStart(out, vp);
    out.data.bd(vp->height());
    out.data.bd(vp->width());
    out.data.rd2(vp->centerPoint());
    out.data.bd3(vp->target());
    out.data.bd3(vp->viewDirection());
    out.data.bd(vp->viewTwist());
    out.data.bd(vp->lensLength());
    out.data.bd(vp->frontClipDistance());
    out.data.bd(vp->backClipDistance());
    WriteViewMode(out, vp);
    WriteLighting(out, vp);
    out.data.rd2(vp->lowerLeftCorner());
    out.data.rd2(vp->upperRightCorner());
    out.data.b(vp->ucsFollowMode());
    out.data.bs(static_cast<OdInt16>(vp->circleSides()));
    out.data.b(vp->fastZoomsEnabled());
    out.data.b(vp->iconEnabled());
    out.data.b(vp->iconAtOrigin());
    out.data.b(vp->gridEnabled());
    const OdGeVector2d grid = vp->gridIncrements();
    out.data.rd2(OdGePoint2d(grid.x, grid.y));
    out.data.b(vp->snapEnabled());
    out.data.b(vp->isometricSnapEnabled());
    out.data.bs(vp->snapPair());
    out.data.bd(vp->snapAngle());
    out.data.rd2(vp->snapBase());
    const OdGeVector2d snap = vp->snapIncrements();
    out.data.rd2(OdGePoint2d(snap.x, snap.y));
    if (v >= OdDb::vAC15) {
        out.data.b(false);
        out.data.b(vp->isUcsSavedWithViewport());
        OdGePoint3d origin;
        OdGeVector3d x;
        OdGeVector3d y;
        vp->getUcs(origin, x, y);
        out.data.bd3(origin);
        out.data.bd3(x);
        out.data.bd3(y);
        out.data.bd(vp->elevation());
        OdDb::OrthographicView ortho = OdDb::kNonOrthoView;
        vp->isUcsOrthographic(ortho);
        out.data.bs(static_cast<OdInt16>(ortho));
    }
    if (v >= OdDb::vAC21) {
        const unsigned flags = (vp->isGridAdaptive() ? 1 : 0) | (vp->isGridSubdivisionRestricted() ? 2 : 0)
            | (vp->isGridBoundToLimits() ? 0 : 4) | (vp->isGridFollow() ? 8 : 0);
        out.data.bs(static_cast<OdInt16>(flags));
        out.data.bs(static_cast<OdInt16>(vp->gridMajor()));
        out.ref(kDwgHardPointer, vp->background());
        out.ref(kDwgHardPointer, vp->visualStyle());
        out.ref(kDwgHardPointer, vp->sunId());
    }
    if (v >= OdDb::vAC15) {
        out.ref(kDwgHardPointer, vp->ucsName());
        out.ref(kDwgHardPointer, vp->baseUcsName());
    }
}

void WriteRegApp(OdDwgObjectOut& out, const OdDbObject* object)
{
    WriteRecordStart(out, static_cast<const OdDbSymbolTableRecord*>(object));
    out.data.rc(0);
}

// The dimension variables of a style record, by name, in the kit's types.
typedef void (*DimGetter)(OdDwgObjectOut& out, const OdDbDimStyleTableRecord* style, char code);

template <class T> void DimWrite(OdDwgObjectOut& out, const T& value, char code)
{
    if constexpr (std::is_same_v<T, OdDbObjectId>) {
        out.ref(kDwgHardPointer, value);
    } else if constexpr (std::is_same_v<T, OdString>) {
        out.tv(value);
    } else if constexpr (std::is_same_v<T, OdCmColor>) {
        if (code == 'M') {
            out.cmc(value);
        } else {
            out.colorIndex(value);
        }
    } else if constexpr (std::is_same_v<T, double>) {
        out.data.bd(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        out.data.b(value);
    } else {
        switch (code) {
        case 'B':
            out.data.b(value != 0);
            break;
        case 'C':
            out.data.rc(static_cast<OdUInt8>(value));
            break;
        default:
            out.data.bs(static_cast<OdInt16>(value));
            break;
        }
    }
}

const std::unordered_map<std::string, DimGetter>& DimGetters()
{
    static const std::unordered_map<std::string, DimGetter> map = {
#define KV_DV(NAME, GETTER, SETTER, KIND, HEADERDXF, RECORDDXF, ENGLISH, METRIC, CHECK)                                \
    { #NAME, [](OdDwgObjectOut& out, const OdDbDimStyleTableRecord* style, char code) {                                \
         DimWrite<KvHvT_##KIND>(out, style->GETTER(), code);                                                           \
     } },
#include "kit/db/OdDbDimVars.h"
#undef KV_DV
    };
    return map;
}

void WriteDimStyle(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbDimStyleTableRecord* style = static_cast<const OdDbDimStyleTableRecord*>(object);
    const OdDb::DwgVersion v = out.version();
    WriteRecordStart(out, style);
    const auto& getters = DimGetters();
    for (const OdDwgDimField& f : kOdDwgDimFields) {
        if (v < f.from || v > f.to) {
            continue;
        }
        const auto it = f.name[0] != '\0' ? getters.find(f.name) : getters.end();
        if (it != getters.end()) {
            it->second(out, style, f.code);
            continue;
        }
        // A field the record does not keep: its empty value.
        switch (f.code) {
        case 'B':
            out.data.b(false);
            break;
        case 'C':
            out.data.rc(0);
            break;
        case 'S':
        case 'W':
            out.data.bs(0);
            break;
        case 'D':
            out.data.bd(0.0);
            break;
        case 'T':
            out.tv(OdString());
            break;
        case 'M':
            out.cmc(OdCmColor());
            break;
        default:
            out.refHandle(kDwgHardPointer, 0);
            break;
        }
    }
}

} // namespace

const OdDwgWriterType OdDwgTableOut::kTypes[] = {
    { &OdDbBlockTable::desc, "BLOCK_CONTROL", &WriteControl },
    { &OdDbBlockTableRecord::desc, "BLOCK_RECORD", &WriteBlockHeader },
    { &OdDbLayerTable::desc, "LAYER_CONTROL", &WriteControl },
    { &OdDbLayerTableRecord::desc, "LAYER", &WriteLayer },
    { &OdDbTextStyleTable::desc, "STYLE_CONTROL", &WriteControl },
    { &OdDbTextStyleTableRecord::desc, "STYLE", &WriteTextStyle },
    { &OdDbLinetypeTable::desc, "LTYPE_CONTROL", &WriteControl },
    { &OdDbLinetypeTableRecord::desc, "LTYPE", &WriteLinetype },
    { &OdDbViewTable::desc, "VIEW_CONTROL", &WriteControl },
    { &OdDbViewTableRecord::desc, "VIEW", &WriteView },
    { &OdDbUCSTable::desc, "UCS_CONTROL", &WriteControl },
    { &OdDbUCSTableRecord::desc, "UCS", &WriteUcs },
    { &OdDbViewportTable::desc, "VPORT_CONTROL", &WriteControl },
    { &OdDbViewportTableRecord::desc, "VPORT", &WriteViewportRecord },
    { &OdDbRegAppTable::desc, "APPID_CONTROL", &WriteControl },
    { &OdDbRegAppTableRecord::desc, "APPID", &WriteRegApp },
    { &OdDbDimStyleTable::desc, "DIMSTYLE_CONTROL", &WriteControl },
    { &OdDbDimStyleTableRecord::desc, "DIMSTYLE", &WriteDimStyle },
};
const std::size_t OdDwgTableOut::kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);

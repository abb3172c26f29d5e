// Each record below is described once by its `fields` template: the order, the bit codes and the
// version splits of its own data as the file stores them. OdDwgFieldIn reads through the
// description, OdDwgFieldOut writes through it; the read and write functions only move the values
// between the record and the kit object.
#include "kit/dwg/OdDwgTableRecords.h"

#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbLinetypeTableRecord.h"
#include "kit/db/OdDbRegAppTable.h"
#include "kit/db/OdDbRegAppTableRecord.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/db/OdDbUCSTableRecord.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/dwg/OdDwgHeaderReader.h"
#include "kit/dwg/OdDwgRecordIo.h"
#include "kit/dwg/OdDwgRecordStart.h"

#include <string>
#include <vector>

namespace {

// --- Control objects ------------------------------------------------------------------------------

// The number of records, then their references (blocks add model and paper space, linetypes
// ByBlock and ByLayer, after the counted ones; dimension styles of 2000 and later count further
// records in a byte of their own).
struct ControlRecord {
    bool dimStyles = false;
    bool twoAfter = false; // blocks and linetypes
    std::vector<OdUInt64> counted;
    std::vector<OdUInt64> extra;
    OdUInt64 after[2] = { 0, 0 };
};

template <class Io> void fields(Io& io, ControlRecord& r)
{
    OdUInt32 n = static_cast<OdUInt32>(r.counted.size());
    io.blRefCount(n);
    OdUInt8 extra = static_cast<OdUInt8>(r.extra.size());
    if (r.dimStyles && io.since(OdDb::vAC15)) {
        io.rc(extra);
    }
    io.resize(r.counted, n);
    for (OdUInt64& h : r.counted) {
        io.h(kDwgSoftOwner, h);
    }
    // The further records and the two after the counted ones are read while references are left.
    io.resize(r.extra, extra);
    for (std::size_t i = 0; i < r.extra.size() && io.hasRef(); ++i) {
        io.h(kDwgSoftOwner, r.extra[i]);
    }
    if (r.twoAfter) {
        for (int i = 0; i < 2 && io.hasRef(); ++i) {
            io.h(kDwgSoftOwner, r.after[i]);
        }
    }
}

// --- BLOCK_HEADER ---------------------------------------------------------------------------------

struct BlockRecord {
    OdDwgRecordStart start;
    bool anonymous = false; // the name tells
    bool hasAttributes = false;
    bool isXref = false;
    bool isOverlay = false;
    bool unloaded = false;
    OdGePoint3d origin;
    OdString pathName;
    std::vector<OdUInt64> inserts; // the writer's; the reader counts them
    OdUInt32 insertCount = 0;
    OdString comments;
    OdInt16 units = 0;
    bool explodable = true;
    OdUInt8 scaling = 0;
    OdUInt64 blockBegin = 0;
    // The entities: their list from 2004 on (none for an external reference), the first and the
    // last before.
    std::vector<OdUInt64> entities;
    OdUInt64 first = 0;
    OdUInt64 last = 0;
    OdUInt64 blockEnd = 0;
    OdDbObjectId layout;
};

template <class Io> void fields(Io& io, BlockRecord& r)
{
    odDwgRecordStartFields(io, r.start, false);
    io.b(r.anonymous);
    io.b(r.hasAttributes);
    io.b(r.isXref);
    io.b(r.isOverlay);
    const bool external = r.isXref || r.isOverlay;
    if (io.since(OdDb::vAC15)) {
        io.b(r.unloaded);
    }
    // The entities a block owns are counted from 2004 on, as they were chained before, only when it
    // is no external reference.
    OdUInt32 owned = 0;
    if (io.since(OdDb::vAC18) && !external) {
        owned = static_cast<OdUInt32>(r.entities.size());
        io.blRefCount(owned);
    }
    io.bd3(r.origin);
    io.tv(r.pathName);
    if (io.since(OdDb::vAC15)) {
        // A byte 1 for each insert of the block, then a 0 (a reader stops after 2^20).
        OdUInt32 inserts = 0;
        for (;;) {
            if (Io::kReading && inserts >= (1u << 20)) {
                break;
            }
            OdUInt8 more = inserts < r.inserts.size() ? 1 : 0;
            io.rc(more);
            if (more == 0) {
                break;
            }
            ++inserts;
        }
        r.insertCount = inserts;
        io.tv(r.comments);
        // The preview of the block (the writer keeps none).
        const OdUInt32 preview = io.blCount(0, 8, "preview bytes");
        for (OdUInt32 i = 0; i < preview; ++i) {
            OdUInt8 byte = 0;
            io.rc(byte);
        }
    }
    if (io.since(OdDb::vAC21)) {
        io.bs(r.units);
        io.b(r.explodable);
        io.rc(r.scaling);
    }
    OdUInt64 none = 0;
    io.h(kDwgSoftPointer, none);
    io.h(kDwgHardOwner, r.blockBegin);
    if (io.version() <= OdDb::vAC15) {
        if (!external) {
            io.h(kDwgSoftPointer, r.first);
            io.h(kDwgSoftPointer, r.last);
        }
    } else {
        io.requireRefs(owned);
        io.resize(r.entities, owned);
        for (OdUInt64& h : r.entities) {
            io.h(kDwgHardOwner, h);
        }
    }
    io.h(kDwgHardOwner, r.blockEnd);
    if (io.since(OdDb::vAC15)) {
        io.requireRefs(r.insertCount);
        for (OdUInt32 i = 0; i < r.insertCount; ++i) {
            OdUInt64 h = i < r.inserts.size() ? r.inserts[i] : 0;
            io.h(kDwgSoftPointer, h);
        }
        io.ref(kDwgHardPointer, r.layout);
    }
}

// --- LAYER ----------------------------------------------------------------------------------------

struct LayerRecord {
    OdDwgRecordStart start;
    bool frozen = false;
    bool off = false;
    bool vpdflt = false;
    bool locked = false;
    bool plottable = true;
    unsigned lineWeightIndex = 29;
    OdCmColor color;
    OdDbObjectId plotStyle;
    OdDbObjectId material;
    OdDbObjectId linetype;
};

template <class Io> void fields(Io& io, LayerRecord& r)
{
    odDwgRecordStartFields(io, r.start);
    if (!io.since(OdDb::vAC15)) {
        io.b(r.frozen);
        io.b(r.off);
        io.b(r.vpdflt);
        io.b(r.locked);
    } else {
        // The flags: frozen 1, off 2, frozen in new viewports 4, locked 8, plotted 16, then the
        // line weight's index in bits 5 to 9.
        OdInt16 flags = static_cast<OdInt16>((r.frozen ? 1 : 0) | (r.off ? 2 : 0) | (r.vpdflt ? 4 : 0)
            | (r.locked ? 8 : 0) | (r.plottable ? 16 : 0) | (r.lineWeightIndex << 5));
        io.bs(flags);
        const unsigned f = static_cast<OdUInt16>(flags);
        r.frozen = (f & 1) != 0;
        r.off = (f & 2) != 0;
        r.vpdflt = (f & 4) != 0;
        r.locked = (f & 8) != 0;
        r.plottable = (f & 16) != 0;
        r.lineWeightIndex = (f & 0x3E0) >> 5;
    }
    // A layer that is off keeps its colour index negative.
    bool negative = r.off;
    io.cmc(r.color, negative);
    r.off = r.off || negative;
    if (io.since(OdDb::vAC15)) {
        io.ref(kDwgHardPointer, r.plotStyle);
    }
    if (io.since(OdDb::vAC21)) {
        io.ref(kDwgHardPointer, r.material);
    }
    io.ref(kDwgHardPointer, r.linetype);
    if (io.since(OdDb::vAC27)) {
        OdUInt64 unknown = 0;
        io.h(kDwgHardPointer, unknown);
    }
}

// --- STYLE ----------------------------------------------------------------------------------------

struct TextStyleRecord {
    OdDwgRecordStart start;
    // The first bit is the shape-file flag (DXF bit 1), the second the vertical flag (DXF bit 4).
    bool shapeFile = false;
    bool vertical = false;
    double textSize = 0.0;
    double xScale = 1.0;
    double obliquingAngle = 0.0;
    OdUInt8 generation = 0; // backwards 2, upside down 4
    double priorSize = 0.0;
    OdString fileName;
    OdString bigFontFileName;
};

template <class Io> void fields(Io& io, TextStyleRecord& r)
{
    odDwgRecordStartFields(io, r.start);
    io.b(r.shapeFile);
    io.b(r.vertical);
    io.bd(r.textSize);
    io.bd(r.xScale);
    io.bd(r.obliquingAngle);
    io.rc(r.generation);
    io.bd(r.priorSize);
    io.tv(r.fileName);
    io.tv(r.bigFontFileName);
}

// --- LTYPE ----------------------------------------------------------------------------------------

struct DashRecord {
    double length = 0.0;
    // A shape's number, or a text's place in the text area.
    OdInt16 shapeField = 0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double scale = 0.0;
    double rotation = 0.0;
    // The element of a dash, as in DXF files: 1 its rotation is absolute, 2 it is a text, 4 a shape.
    OdInt16 flags = 0;
    OdDbObjectId style;
};

struct LinetypeRecord {
    OdDwgRecordStart start;
    OdString comments;
    double patternLength = 0.0;
    OdUInt8 alignment = 0;
    std::vector<DashRecord> dashes;
    // The texts of the dashes: an area of zero-ended texts, 256 bytes of 8-bit texts, from 2007 on
    // 256 UTF-16 units present only when a dash has text.
    std::string area;
};

template <class Io> void fields(Io& io, LinetypeRecord& r)
{
    odDwgRecordStartFields(io, r.start);
    io.tv(r.comments);
    io.bd(r.patternLength);
    io.rc(r.alignment);
    const OdUInt32 n = io.rcCount(r.dashes.size(), 2 + 2 + 64 + 64 + 2 + 2 + 2, "dashes");
    io.resize(r.dashes, n);
    bool hasText = false;
    for (DashRecord& d : r.dashes) {
        io.bd(d.length);
        io.bs(d.shapeField);
        io.rd(d.offsetX);
        io.rd(d.offsetY);
        io.bd(d.scale);
        io.bd(d.rotation);
        io.bs(d.flags);
        hasText = hasText || (static_cast<OdUInt16>(d.flags) & 2) != 0;
    }
    const bool wide = io.since(OdDb::vAC21);
    const std::size_t areaSize = wide ? 512 : 256;
    if constexpr (!Io::kReading) { // the writer refuses texts the area cannot hold
        if (r.area.size() > areaSize) {
            io.out.refuse("the texts of its dashes take " + std::to_string(r.area.size()) + " bytes, more than the "
                + std::to_string(areaSize) + " the format holds");
        }
    }
    if (!wide || hasText) {
        io.rcBytes(r.area, areaSize);
    }
    for (DashRecord& d : r.dashes) {
        io.ref(kDwgHardPointer, d.style);
    }
}

// --- UCS ------------------------------------------------------------------------------------------

struct UcsRecord {
    OdDwgRecordStart start;
    OdGePoint3d origin;
    OdGeVector3d xAxis;
    OdGeVector3d yAxis;
    double elevation = 0.0;
    OdInt16 orthoView = 0;
    OdInt16 orthoType = 0;
    OdDbObjectId baseUcs;
    OdUInt64 namedUcs = 0;
};

template <class Io> void fields(Io& io, UcsRecord& r)
{
    odDwgRecordStartFields(io, r.start);
    io.bd3(r.origin);
    io.bd3(r.xAxis);
    io.bd3(r.yAxis);
    if (io.since(OdDb::vAC15)) {
        io.bd(r.elevation);
        io.bs(r.orthoView);
        io.bs(r.orthoType);
        io.ref(kDwgHardPointer, r.baseUcs);
        io.h(kDwgSoftPointer, r.namedUcs);
    }
}

// --- APPID ----------------------------------------------------------------------------------------

struct RegAppRecord {
    OdDwgRecordStart start;
    OdUInt8 unknown = 0;
};

template <class Io> void fields(Io& io, RegAppRecord& r)
{
    odDwgRecordStartFields(io, r.start);
    io.rc(r.unknown);
}

void Own(OdDwgObjectIn& in, OdUInt64 h)
{
    if (h != 0) {
        in.links.owned.push_back(h);
    }
}

} // namespace

namespace OdDwgTableRecords {

void readControl(OdDwgObjectIn& in, OdDbObject*)
{
    ControlRecord r;
    r.dimStyles = in.type == 68;
    r.twoAfter = in.type == 48 || in.type == 56;
    OdDwgFieldIn io(in);
    fields(io, r);
    in.links.ownsList = true;
    for (OdUInt64 h : r.counted) {
        Own(in, h);
    }
    for (OdUInt64 h : r.extra) {
        Own(in, h);
    }
    for (OdUInt64 h : r.after) {
        Own(in, h);
    }
}

void writeControl(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbSymbolTable* table = static_cast<const OdDbSymbolTable*>(object);
    OdDbDatabase& db = out.ctx().db();
    ControlRecord r;
    const bool blocks = table->isKindOf(OdDbBlockTable::desc());
    const bool linetypes = table->isKindOf(OdDbLinetypeTable::desc());
    r.dimStyles = table->isKindOf(OdDbDimStyleTable::desc());
    r.twoAfter = blocks || linetypes;
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        const OdDbObjectId id = it->getRecordId();
        const OdUInt64 h = out.ctx().handleOf(id);
        if (h == 0) {
            continue;
        }
        const bool special = (blocks && (id == db.getModelSpaceId() || id == db.getPaperSpaceId()))
            || (linetypes && (id == db.getLinetypeByLayerId() || id == db.getLinetypeByBlockId()));
        if (!special) {
            r.counted.push_back(h);
        }
    }
    // Registered applications the writer adds.
    if (table->isKindOf(OdDbRegAppTable::desc())) {
        for (const auto& app : out.ctx().plan().freshApps()) {
            r.counted.push_back(app.second.value());
        }
    }
    if (blocks) {
        r.after[0] = out.ctx().handleOf(db.getModelSpaceId());
        r.after[1] = out.ctx().handleOf(db.getPaperSpaceId());
    } else if (linetypes) {
        r.after[0] = out.ctx().handleOf(db.getLinetypeByBlockId());
        r.after[1] = out.ctx().handleOf(db.getLinetypeByLayerId());
    }
    odDwgWriteRecord(out, r);
}

void readBlockHeader(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbBlockTableRecord* block = static_cast<OdDbBlockTableRecord*>(object);
    const OdDb::DwgVersion v = in.version();
    const BlockRecord r = odDwgReadRecord<BlockRecord>(in);
    r.start.applyTo(block, false);
    block->setIsFromExternalReference(r.isXref);
    block->setIsFromOverlayReference(r.isOverlay);
    if (v >= OdDb::vAC15) {
        block->setIsUnloaded(r.unloaded);
    }
    block->setOrigin(r.origin);
    block->setPathName(r.pathName);
    if (v >= OdDb::vAC15) {
        block->setComments(r.comments);
    }
    if (v >= OdDb::vAC21) {
        block->setBlockInsertUnits(
            static_cast<OdDb::UnitsValue>(r.units >= 0 && r.units <= OdDb::kUnitsMax ? r.units : 0));
        block->setExplodable(r.explodable);
        block->setBlockScaling(r.scaling);
    }
    in.links.blockBegin = r.blockBegin;
    if (v <= OdDb::vAC15) {
        if (!r.isXref && !r.isOverlay) {
            in.links.first = r.first;
            in.links.last = r.last;
        }
    } else {
        in.links.ownsList = true;
        in.links.owned.insert(in.links.owned.end(), r.entities.begin(), r.entities.end());
    }
    in.links.blockEnd = r.blockEnd;
    if (v >= OdDb::vAC15) {
        block->setLayoutId(r.layout);
    }
}

void writeBlockHeader(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbBlockTableRecord* block = static_cast<const OdDbBlockTableRecord*>(object);
    OdDwgWriteContext& ctx = out.ctx();
    BlockRecord r;
    r.start = OdDwgRecordStart::of(block);
    r.anonymous = block->isAnonymous();
    r.hasAttributes = block->hasAttributeDefinitions();
    r.isXref = block->isFromExternalReference();
    r.isOverlay = block->isFromOverlayReference();
    r.unloaded = block->isUnloaded();
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        const OdUInt64 h = ctx.handleOf(it->objectId());
        if (h != 0) {
            r.entities.push_back(h);
        }
    }
    if (!r.entities.empty()) {
        r.first = r.entities.front();
        r.last = r.entities.back();
    }
    // An external reference lists no entities.
    if (r.isXref || r.isOverlay) {
        r.entities.clear();
    }
    r.origin = block->origin();
    r.pathName = block->pathName();
    r.inserts = ctx.referencesTo(block->objectId());
    r.comments = block->comments();
    r.units = static_cast<OdInt16>(block->blockInsertUnits());
    r.explodable = block->explodable();
    r.scaling = static_cast<OdUInt8>(block->blockScaling());
    const auto& freshBegin = ctx.plan().freshBegin();
    const auto begin = freshBegin.find(block->objectId());
    r.blockBegin = begin != freshBegin.end() ? begin->second.value() : ctx.handleOf(block->blockBeginId());
    const auto& freshEnd = ctx.plan().freshEnd();
    const auto end = freshEnd.find(block->objectId());
    r.blockEnd = end != freshEnd.end() ? end->second.value() : ctx.handleOf(block->blockEndId());
    r.layout = block->getLayoutId();
    odDwgWriteRecord(out, r);
}

void readLayer(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbLayerTableRecord* layer = static_cast<OdDbLayerTableRecord*>(object);
    const OdDb::DwgVersion v = in.version();
    const LayerRecord r = odDwgReadRecord<LayerRecord>(in);
    r.start.applyTo(layer);
    layer->setIsFrozen(r.frozen);
    layer->setVPDFLT(r.vpdflt);
    layer->setIsLocked(r.locked);
    if (v >= OdDb::vAC15) {
        layer->setIsPlottable(r.plottable);
        layer->setLineWeight(static_cast<OdDb::LineWeight>(odDwgLineWeight(r.lineWeightIndex)));
    }
    layer->setColor(r.color);
    layer->setIsOff(r.off);
    if (v >= OdDb::vAC15) {
        layer->setPlotStyleName(r.plotStyle);
    }
    if (v >= OdDb::vAC21) {
        layer->setMaterialId(r.material);
    }
    layer->setLinetypeObjectId(r.linetype);
}

void writeLayer(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbLayerTableRecord* layer = static_cast<const OdDbLayerTableRecord*>(object);
    LayerRecord r;
    r.start = OdDwgRecordStart::of(layer);
    r.frozen = layer->isFrozen();
    r.off = layer->isOff();
    r.vpdflt = layer->VPDFLT();
    r.locked = layer->isLocked();
    r.plottable = layer->isPlottable();
    r.lineWeightIndex = odDwgLineWeightIndex(layer->lineWeight());
    r.color = layer->color();
    r.plotStyle = layer->plotStyleNameId();
    r.material = layer->materialId();
    r.linetype = layer->linetypeObjectId();
    odDwgWriteRecord(out, r);
}

void readTextStyle(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbTextStyleTableRecord* style = static_cast<OdDbTextStyleTableRecord*>(object);
    const TextStyleRecord r = odDwgReadRecord<TextStyleRecord>(in);
    r.start.applyTo(style);
    style->setIsShapeFile(r.shapeFile);
    style->setIsVertical(r.vertical);
    style->setTextSize(r.textSize);
    style->setXScale(r.xScale);
    style->setObliquingAngle(r.obliquingAngle);
    style->setIsBackwards((r.generation & 2) != 0);
    style->setIsUpsideDown((r.generation & 4) != 0);
    style->setPriorSize(r.priorSize);
    style->setFileName(r.fileName);
    style->setBigFontFileName(r.bigFontFileName);
}

void writeTextStyle(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbTextStyleTableRecord* style = static_cast<const OdDbTextStyleTableRecord*>(object);
    TextStyleRecord r { OdDwgRecordStart::of(style), style->isShapeFile(), style->isVertical(), style->textSize(),
        style->xScale(), style->obliquingAngle(),
        static_cast<OdUInt8>((style->isBackwards() ? 2 : 0) | (style->isUpsideDown() ? 4 : 0)), style->priorSize(),
        style->fileName(), style->bigFontFileName() };
    odDwgWriteRecord(out, r);
}

void readLinetype(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbLinetypeTableRecord* linetype = static_cast<OdDbLinetypeTableRecord*>(object);
    const OdDb::DwgVersion v = in.version();
    const LinetypeRecord r = odDwgReadRecord<LinetypeRecord>(in);
    r.start.applyTo(linetype);
    linetype->setComments(r.comments);
    linetype->setPatternLength(r.patternLength);
    linetype->setAlignment(static_cast<OdChar>(r.alignment));
    const unsigned dashes = static_cast<unsigned>(r.dashes.size());
    linetype->setNumDashes(static_cast<int>(dashes));
    std::vector<OdUInt16> textOffsets(dashes, 0xFFFF);
    for (unsigned i = 0; i < dashes; ++i) {
        const DashRecord& dash = r.dashes[i];
        const int d = static_cast<int>(i);
        linetype->setDashLengthAt(d, dash.length);
        linetype->setShapeOffsetAt(d, OdGeVector2d(dash.offsetX, dash.offsetY));
        linetype->setShapeScaleAt(d, dash.scale);
        linetype->setShapeRotationAt(d, dash.rotation);
        const unsigned flags = static_cast<OdUInt16>(dash.flags);
        const OdUInt16 shape = static_cast<OdUInt16>(dash.shapeField);
        linetype->setShapeIsUcsOrientedAt(d, (flags & 1) != 0);
        if ((flags & 2) != 0) {
            textOffsets[i] = shape;
        } else if ((flags & 4) != 0) {
            linetype->setShapeNumberAt(d, shape);
        }
    }
    const std::string& area = r.area;
    if (v <= OdDb::vAC18) {
        for (unsigned i = 0; i < dashes; ++i) {
            if (textOffsets[i] < area.size()) {
                const std::size_t at = textOffsets[i];
                const std::size_t end = area.find('\0', at);
                linetype->setTextAt(static_cast<int>(i), in.ctx().text(area.substr(at, end - at)));
            }
        }
    } else if (!area.empty()) {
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
        linetype->setShapeStyleAt(static_cast<int>(i), r.dashes[i].style);
    }
}

void writeLinetype(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbLinetypeTableRecord* linetype = static_cast<const OdDbLinetypeTableRecord*>(object);
    LinetypeRecord r;
    r.start = OdDwgRecordStart::of(linetype);
    r.comments = linetype->comments();
    r.patternLength = linetype->patternLength();
    r.alignment = static_cast<OdUInt8>(linetype->alignment());
    const int dashes = linetype->numDashes();
    // A dash names its text by its place in the area (in UTF-16 units from 2007 on).
    const bool wide = out.version() >= OdDb::vAC21;
    for (int i = 0; i < dashes; ++i) {
        DashRecord d;
        const OdString text = linetype->textAt(i);
        const OdUInt16 shape = linetype->shapeNumberAt(i);
        unsigned flags = linetype->shapeIsUcsOrientedAt(i) ? 1 : 0;
        OdUInt16 shapeField = 0;
        if (!text.isEmpty()) {
            flags |= 2;
            shapeField = static_cast<OdUInt16>(wide ? r.area.size() / 2 : r.area.size());
            if (wide) {
                for (char16_t c : OdDwgWriteContext::text16(text)) {
                    r.area.push_back(static_cast<char>(c & 0xFF));
                    r.area.push_back(static_cast<char>(c >> 8));
                }
                r.area.append(2, '\0');
            } else {
                r.area += out.ctx().text8(text);
                r.area.push_back('\0');
            }
        } else if (shape != 0) {
            flags |= 4;
            shapeField = shape;
        }
        d.length = linetype->dashLengthAt(i);
        d.shapeField = static_cast<OdInt16>(shapeField);
        const OdGeVector2d offset = linetype->shapeOffsetAt(i);
        d.offsetX = offset.x;
        d.offsetY = offset.y;
        d.scale = linetype->shapeScaleAt(i);
        d.rotation = linetype->shapeRotationAt(i);
        d.flags = static_cast<OdInt16>(flags);
        d.style = linetype->shapeStyleAt(i);
        r.dashes.push_back(d);
    }
    odDwgWriteRecord(out, r);
}

void readUcs(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbUCSTableRecord* ucs = static_cast<OdDbUCSTableRecord*>(object);
    const UcsRecord r = odDwgReadRecord<UcsRecord>(in);
    r.start.applyTo(ucs);
    ucs->setOrigin(r.origin);
    ucs->setXAxis(r.xAxis);
    ucs->setYAxis(r.yAxis);
    if (in.version() >= OdDb::vAC15) {
        ucs->setElevation(r.elevation);
        ucs->setOrthoView(
            static_cast<OdDb::OrthographicView>(r.orthoView >= 0 && r.orthoView <= 6 ? r.orthoView : 0));
        ucs->setBaseUcs(r.baseUcs);
    }
}

void writeUcs(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbUCSTableRecord* ucs = static_cast<const OdDbUCSTableRecord*>(object);
    UcsRecord r { OdDwgRecordStart::of(ucs), ucs->origin(), ucs->xAxis(), ucs->yAxis(), ucs->elevation(),
        static_cast<OdInt16>(ucs->orthoView()), 0, ucs->baseUcs(), 0 };
    odDwgWriteRecord(out, r);
}

void readRegApp(OdDwgObjectIn& in, OdDbObject* object)
{
    odDwgReadRecord<RegAppRecord>(in).start.applyTo(static_cast<OdDbSymbolTableRecord*>(object));
}

void writeRegApp(OdDwgObjectOut& out, const OdDbObject* object)
{
    RegAppRecord r { OdDwgRecordStart::of(static_cast<const OdDbSymbolTableRecord*>(object)), 0 };
    odDwgWriteRecord(out, r);
}

} // namespace OdDwgTableRecords

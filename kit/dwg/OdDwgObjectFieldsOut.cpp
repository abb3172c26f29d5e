// The non-graphical objects of a DWG file written field by field in the order of each version, the
// mirror of the readers of OdDwgObjectFields.cpp; with proxies and opaque records.
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbDictionaryWithDefault.h"
#include "kit/db/OdDbGroup.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbMlineStyle.h"
#include "kit/db/OdDbPlaceHolder.h"
#include "kit/db/OdDbColor.h"
#include "kit/db/OdDbPlotSettings.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbProxyObject.h"
#include "kit/db/OdDbRasterImageDef.h"
#include "kit/db/OdDbRasterVariables.h"
#include "kit/db/OdDbSortentsTable.h"
#include "kit/db/OdDbSpatialFilter.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbWipeoutVariables.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/db/OdDbXrecord.h"
#include "kit/dwg/OdDwgFlagMaps.h"
#include "kit/dwg/OdDwgImageRecords.h"
#include "kit/dwg/OdDwgObjectOut.h"
#include "kit/dwg/OdDwgObjectWriters.h"
#include "kit/runtime/OdDxfCode.h"
#include "kit/runtime/OdResBuf.h"

#include <string>

namespace {

void WriteDictionaryData(OdDwgObjectOut& out, const OdDbDictionary* dictionary, bool withDefault)
{
    const OdDb::DwgVersion v = out.version();
    std::vector<std::pair<OdString, OdUInt64>> entries;
    for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(OdRx::kDictCollated); !it->done(); it->next()) {
        const OdUInt64 h = out.ctx().handleOf(it->objectId());
        if (h != 0) {
            entries.emplace_back(it->name(), h);
        }
    }
    out.data.bl(static_cast<OdInt32>(entries.size()));
    if (v == OdDb::vAC14 && !withDefault) {
        out.data.rc(0);
    }
    if (v >= OdDb::vAC15 || (v == OdDb::vAC14 && withDefault)) {
        out.data.bs(static_cast<OdInt16>(dictionary->mergeStyle()));
        out.data.rc(dictionary->isTreatElementsAsHard() ? 1 : 0);
    }
    for (const auto& entry : entries) {
        out.tv(entry.first);
    }
    const unsigned code = dictionary->isTreatElementsAsHard() ? kDwgHardOwner : kDwgSoftOwner;
    for (const auto& entry : entries) {
        out.refHandle(code, entry.second);
    }
}

void WriteDictionary(OdDwgObjectOut& out, const OdDbObject* object)
{
    WriteDictionaryData(out, static_cast<const OdDbDictionary*>(object), false);
}

void WriteDictionaryWithDefault(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbDictionaryWithDefault* dictionary = static_cast<const OdDbDictionaryWithDefault*>(object);
    WriteDictionaryData(out, dictionary, true);
    out.ref(kDwgHardPointer, dictionary->defaultId());
}

// The reference code the handle of an extended record's group takes among the object's references.
unsigned XrecordRefCode(int groupCode)
{
    if (groupCode >= 330 && groupCode <= 339) {
        return kDwgSoftPointer;
    }
    if (groupCode >= 340 && groupCode <= 349) {
        return kDwgHardPointer;
    }
    if (groupCode >= 350 && groupCode <= 359) {
        return kDwgSoftOwner;
    }
    return kDwgHardOwner;
}

// The data of an extended record: pairs of a group code and its value, in the value's form.
void WriteXrecord(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbXrecord* xrecord = static_cast<const OdDbXrecord*>(object);
    const OdDb::DwgVersion v = out.version();
    OdDwgWriteContext& ctx = out.ctx();
    OdDwgBitWriter items(v);
    std::vector<std::pair<unsigned, OdUInt64>> references;
    OdResBufPtr chain = xrecord->rbChain(nullptr, &ctx.db());
    for (const OdResBuf* rb = chain.get(); rb != nullptr; rb = rb->next().get()) {
        const int code = rb->restype();
        const OdDxfCode::Type type = OdDxfCode::_getType(code);
        switch (type) {
        case OdDxfCode::Name:
        case OdDxfCode::String:
        case OdDxfCode::LayerName:
            items.rs(static_cast<OdInt16>(code));
            if (v >= OdDb::vAC21) {
                const std::u16string units = OdDwgWriteContext::text16(rb->getString());
                items.rs(static_cast<OdInt16>(out.count(units.size(), OdDwgObjectOut::kMaxText, "characters of a text")));
                items.utf16(units);
            } else {
                const std::string bytes = ctx.text8(rb->getString());
                items.rs(static_cast<OdInt16>(out.count(bytes.size(), OdDwgObjectOut::kMaxText, "bytes of a text")));
                items.rc(static_cast<OdUInt8>(ctx.codePageNumber()));
                items.bytes(bytes.data(), bytes.size());
            }
            break;
        case OdDxfCode::Point:
            items.rs(static_cast<OdInt16>(code));
            items.rd3(rb->getPoint3d());
            break;
        case OdDxfCode::Double:
        case OdDxfCode::Angle:
            items.rs(static_cast<OdInt16>(code));
            items.rd(rb->getDouble());
            break;
        case OdDxfCode::Integer16:
            items.rs(static_cast<OdInt16>(code));
            items.rs(static_cast<OdInt16>(rb->getInt64()));
            break;
        case OdDxfCode::Integer32:
            items.rs(static_cast<OdInt16>(code));
            items.rl(static_cast<OdInt32>(rb->getInt64()));
            break;
        case OdDxfCode::Integer8:
        case OdDxfCode::Bool:
            items.rs(static_cast<OdInt16>(code));
            items.rc(static_cast<OdUInt8>(rb->getInt64()));
            break;
        case OdDxfCode::Integer64:
            items.rs(static_cast<OdInt16>(code));
            items.rll(static_cast<OdUInt64>(rb->getInt64()));
            break;
        case OdDxfCode::BinaryChunk: {
            const OdBinaryData chunk = rb->getBinaryChunk();
            items.rs(static_cast<OdInt16>(code));
            items.rc(static_cast<OdUInt8>(out.count(chunk.size(), 0xFF, "bytes of a binary chunk")));
            items.bytes(chunk.data(), chunk.size());
            break;
        }
        case OdDxfCode::Handle:
        case OdDxfCode::ObjectId:
        case OdDxfCode::SoftPointerId:
        case OdDxfCode::HardPointerId:
        case OdDxfCode::SoftOwnershipId:
        case OdDxfCode::HardOwnershipId: {
            const OdUInt64 h = ctx.handleOf(ctx.db().getOdDbObjectId(rb->getHandle()));
            items.rs(static_cast<OdInt16>(code));
            items.rll(h);
            if (code >= 330 && code <= 369) {
                references.emplace_back(XrecordRefCode(code), h);
            }
            break;
        }
        default:
            // A group the format has no form for is not written.
            break;
        }
    }
    out.data.bl(static_cast<OdInt32>(items.byteSize()));
    out.data.appendBits(items);
    if (v >= OdDb::vAC15) {
        out.data.bs(static_cast<OdInt16>(xrecord->mergeStyle()));
    }
    for (const auto& [code, h] : references) {
        out.refHandle(code, h);
    }
}

void WriteGroup(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbGroup* group = static_cast<const OdDbGroup*>(object);
    out.tv(group->description());
    out.data.bs(group->isAnonymous() ? 1 : 0);
    out.data.bs(group->isSelectable() ? 1 : 0);
    OdDbObjectIdArray ids;
    group->allEntityIds(ids);
    std::vector<OdUInt64> members;
    for (const OdDbObjectId& id : ids) {
        const OdUInt64 h = out.ctx().handleOf(id);
        if (h != 0) {
            members.push_back(h);
        }
    }
    out.data.bl(static_cast<OdInt32>(members.size()));
    for (OdUInt64 h : members) {
        out.refHandle(kDwgHardPointer, h);
    }
}

void WriteMlineStyle(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbMlineStyle* style = static_cast<const OdDbMlineStyle*>(object);
    const OdDb::DwgVersion v = out.version();
    OdDbDatabase& db = out.ctx().db();
    out.tv(style->name());
    out.tv(style->description());
    out.data.bs(static_cast<OdInt16>(odDwgMapFlags(kOdDwgMlineStyleFlags, style->flags(), false)));
    out.cmc(style->fillColor());
    out.data.bd(style->startAngle());
    out.data.bd(style->endAngle());
    const int lines = style->numElements();
    out.data.rc(static_cast<OdUInt8>(out.count(static_cast<std::size_t>(lines), 0xFF, "elements")));
    // Older files name an element's linetype by its place in the linetype table's records (the
    // counted ones, as the control object lists them), 32767 ByLayer and 32766 ByBlock.
    std::vector<OdDbObjectId> linetypes;
    if (v < OdDb::vAC32) {
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db.getLinetypeTableId().openObject().get());
        for (OdDbSymbolTableIteratorPtr it = table.isNull() ? OdDbSymbolTableIteratorPtr() : table->newIterator();
             !it.isNull() && !it->done(); it->step()) {
            const OdDbObjectId id = it->getRecordId();
            if (out.ctx().isWritten(id) && id != db.getLinetypeByLayerId() && id != db.getLinetypeByBlockId()) {
                linetypes.push_back(id);
            }
        }
    }
    for (int i = 0; i < lines; ++i) {
        double offset = 0.0;
        OdCmColor color;
        OdDbObjectId linetype;
        style->getElementAt(i, offset, color, linetype);
        out.data.bd(offset);
        out.cmc(color);
        if (v >= OdDb::vAC32) {
            out.ref(kDwgHardPointer, linetype);
            continue;
        }
        OdInt16 index = 32767;
        if (linetype == db.getLinetypeByBlockId()) {
            index = 32766;
        } else if (linetype != db.getLinetypeByLayerId()) {
            const auto it = std::find(linetypes.begin(), linetypes.end(), linetype);
            if (it != linetypes.end()) {
                index = static_cast<OdInt16>(it - linetypes.begin());
            }
        }
        out.data.bs(index);
    }
}

void WritePlotSettingsData(OdDwgObjectOut& out, const OdDbPlotSettings* settings)
{
    const OdDb::DwgVersion v = out.version();
    out.tv(settings->getPlotSettingsName());
    out.tv(settings->getPlotCfgName());
    out.data.bs(static_cast<OdInt16>(settings->plotLayoutFlags()));
    out.data.bd(settings->getLeftMargin());
    out.data.bd(settings->getBottomMargin());
    out.data.bd(settings->getRightMargin());
    out.data.bd(settings->getTopMargin());
    double width = 0.0;
    double height = 0.0;
    settings->getPlotPaperSize(width, height);
    out.data.bd(width);
    out.data.bd(height);
    out.tv(settings->getCanonicalMediaName());
    double x = 0.0;
    double y = 0.0;
    settings->getPlotOrigin(x, y);
    out.data.bd2(OdGePoint2d(x, y));
    out.data.bs(static_cast<OdInt16>(settings->plotPaperUnits()));
    out.data.bs(static_cast<OdInt16>(settings->plotRotation()));
    out.data.bs(static_cast<OdInt16>(settings->plotType()));
    double xMin = 0.0;
    double yMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;
    settings->getPlotWindowArea(xMin, yMin, xMax, yMax);
    out.data.bd2(OdGePoint2d(xMin, yMin));
    out.data.bd2(OdGePoint2d(xMax, yMax));
    if (v <= OdDb::vAC15) {
        out.tv(settings->getPlotViewName());
    }
    double numerator = 1.0;
    double denominator = 1.0;
    settings->getCustomPrintScale(numerator, denominator);
    out.data.bd(numerator);
    out.data.bd(denominator);
    out.tv(settings->getCurrentStyleSheet());
    out.data.bs(static_cast<OdInt16>(settings->stdScaleType()));
    out.data.bd(settings->getStdScale());
    out.data.bd2(settings->paperImageOrigin());
    if (v >= OdDb::vAC18) {
        out.data.bs(static_cast<OdInt16>(settings->shadePlot()));
        out.data.bs(settings->shadePlotResLevel());
        out.data.bs(settings->shadePlotCustomDPI());
    }
}

void WritePlotSettingsRefs(OdDwgObjectOut& out, const OdDbPlotSettings* settings)
{
    if (out.version() >= OdDb::vAC18) {
        out.refHandle(kDwgHardPointer, 0); // plot view
    }
    if (out.version() >= OdDb::vAC21) {
        out.ref(kDwgHardPointer, settings->shadePlotId());
    }
}

void WritePlotSettings(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbPlotSettings* settings = static_cast<const OdDbPlotSettings*>(object);
    WritePlotSettingsData(out, settings);
    WritePlotSettingsRefs(out, settings);
}

void WriteLayout(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbLayout* layout = static_cast<const OdDbLayout*>(object);
    const OdDb::DwgVersion v = out.version();
    WritePlotSettingsData(out, layout);
    out.tv(layout->getLayoutName());
    out.data.bl(layout->getTabOrder());
    out.data.bs(static_cast<OdInt16>((layout->getPSLTSCALE() ? 1 : 0) | (layout->getLIMCHECK() ? 2 : 0)));
    OdGePoint3d origin;
    OdGeVector3d x;
    OdGeVector3d y;
    layout->getUcs(origin, x, y);
    out.data.bd3(origin);
    out.data.rd2(layout->getLIMMIN());
    out.data.rd2(layout->getLIMMAX());
    out.data.bd3(layout->getINSBASE());
    out.data.bd3(x);
    out.data.bd3(y);
    out.data.bd(layout->getELEVATION());
    out.data.bs(layout->ucsOrthoViewType());
    out.data.bd3(layout->getEXTMIN());
    out.data.bd3(layout->getEXTMAX());
    if (v >= OdDb::vAC18) {
        out.data.bl(0); // no viewports listed
    }
    WritePlotSettingsRefs(out, layout);
    out.ref(kDwgHardPointer, layout->getBlockTableRecordId());
    out.ref(kDwgSoftPointer, layout->activeViewportId());
    out.ref(kDwgHardPointer, layout->baseUcsName());
    out.ref(kDwgHardPointer, layout->ucsName());
}

void WriteImageDef(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbRasterImageDef* def = static_cast<const OdDbRasterImageDef*>(object);
    out.data.bl(0); // class version
    const OdGeVector2d size = def->size();
    out.data.rd2(OdGePoint2d(size.x, size.y));
    out.tv(def->sourceFileName());
    out.data.b(def->isLoaded());
    out.data.rc(static_cast<OdUInt8>(def->resolutionUnits()));
    const OdGeVector2d pixel = def->resolutionMMPerPixel();
    out.data.rd2(OdGePoint2d(pixel.x, pixel.y));
}

void WriteSortentsTable(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbSortentsTable* table = static_cast<const OdDbSortentsTable*>(object);
    std::vector<std::pair<OdUInt64, OdUInt64>> pairs; // (entity, sort handle)
    for (unsigned i = 0; i < table->numPairs(); ++i) {
        OdDbObjectId entity;
        OdDbHandle sortHandle;
        table->pairAt(i, entity, sortHandle);
        const OdUInt64 h = out.ctx().handleOf(entity);
        if (h != 0) {
            pairs.emplace_back(h, sortHandle.value());
        }
    }
    out.data.bl(static_cast<OdInt32>(pairs.size()));
    for (const auto& pair : pairs) {
        out.data.h(0, pair.second);
    }
    out.ref(kDwgSoftPointer, table->blockId());
    for (const auto& pair : pairs) {
        out.refHandle(kDwgSoftPointer, pair.first);
    }
}

void WriteSpatialFilter(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbSpatialFilter* filter = static_cast<const OdDbSpatialFilter*>(object);
    OdGePoint2dArray points;
    filter->boundary(points);
    out.data.bs(static_cast<OdInt16>(out.count(points.size(), OdDwgObjectOut::kMaxText, "boundary points")));
    for (const OdGePoint2d& p : points) {
        out.data.rd2(p);
    }
    out.data.bd3(filter->normal());
    out.data.bd3(filter->origin());
    out.data.bs(filter->isEnabled() ? 1 : 0);
    out.data.bs(filter->frontClipEnabled() ? 1 : 0);
    if (filter->frontClipEnabled()) {
        out.data.bd(filter->frontClipDist());
    }
    out.data.bs(filter->backClipDistEnabled() ? 1 : 0);
    if (filter->backClipDistEnabled()) {
        out.data.bd(filter->backClipDist());
    }
    for (const OdGeMatrix3d& m : { filter->inverseBlockTransform(), filter->clipSpaceTransform() }) {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                out.data.bd(m.entry[r][c]);
            }
        }
    }
}

void WriteWipeoutVariables(OdDwgObjectOut& out, const OdDbObject* object)
{
    out.data.bs(static_cast<const OdDbWipeoutVariables*>(object)->showFrame() ? 1 : 0);
}

void WriteNothing(OdDwgObjectOut&, const OdDbObject*) { }

void WriteColor(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbColor* color = static_cast<const OdDbColor*>(object);
    out.cmc(color->cmColor(), color->colorName(), color->bookName());
}

// References as read, each with its code: a relative code stays when it still reaches the object,
// else the reference takes the absolute form of a soft pointer.
void WriteReferences(OdDwgObjectOut& out, const OdArray<OdDbOpaqueData::Reference>& references)
{
    for (const OdDbOpaqueData::Reference& r : references) {
        const OdUInt64 h = out.ctx().handleOf(r.id);
        unsigned code = static_cast<unsigned>(r.code) & 0x0F;
        switch (code) {
        case 0x6:
            if (h != 0 && h == out.handle + 1) {
                out.handles.h(code, 0);
                continue;
            }
            break;
        case 0x8:
            if (h != 0 && h + 1 == out.handle) {
                out.handles.h(code, 0);
                continue;
            }
            break;
        case 0xA:
            if (h != 0 && h > out.handle) {
                out.handles.h(code, h - out.handle);
                continue;
            }
            break;
        case 0xC:
            if (h != 0 && h < out.handle) {
                out.handles.h(code, out.handle - h);
                continue;
            }
            break;
        default:
            out.handles.h(code, h);
            continue;
        }
        out.handles.h(kDwgSoftPointer, h);
    }
}

} // namespace

void odDwgWriteOpaqueData(OdDwgObjectOut& out, const OdDbOpaqueData& data)
{
    out.data.appendBits(data.dwgData.data(), data.dwgDataBits);
    if (out.version() >= OdDb::vAC21) {
        out.strings.appendBits(data.dwgStrings.data(), data.dwgStringBits);
    }
    WriteReferences(out, data.dwgReferences);
}

// A proxy: the class of the custom object (its number in the file's class list), the format the
// object was in when it became a proxy and whether its data is in DXF form, then the custom data as
// its bits and the objects it refers to.
void odDwgWriteProxy(OdDwgObjectOut& out, const OdDbProxyData& data)
{
    const OdDb::DwgVersion v = out.version();
    if (v >= OdDb::vAC15) {
        out.data.bl(out.ctx().plan().classNumber(data.dxfName));
        if (v >= OdDb::vAC32) {
            out.data.bl(static_cast<OdInt32>(data.drawingFormat & 0xFFFF));
            out.data.bl(static_cast<OdInt32>((data.drawingFormat >> 16) & 0x7FFF));
        } else {
            out.data.bl(static_cast<OdInt32>(data.drawingFormat));
        }
        out.data.b(data.originalDataFormat == OdDbProxyData::kDxfFormat);
    }
    out.data.appendBits(data.data.data(), data.dataBits);
    WriteReferences(out, data.references);
}

const OdDwgWriterType OdDwgObjectFieldsOut::kTypes[] = {
    { &OdDbDictionaryWithDefault::desc, "ACDBDICTIONARYWDFLT", &WriteDictionaryWithDefault },
    { &OdDbDictionary::desc, "DICTIONARY", &WriteDictionary },
    { &OdDbGroup::desc, "GROUP", &WriteGroup },
    { &OdDbMlineStyle::desc, "MLINESTYLE", &WriteMlineStyle },
    { &OdDbXrecord::desc, "XRECORD_FIXED", &WriteXrecord },
    { &OdDbPlaceHolder::desc, "ACDBPLACEHOLDER", &WriteNothing },
    { &OdDbLayout::desc, "LAYOUT", &WriteLayout },
    { &OdDbPlotSettings::desc, "PLOTSETTINGS", &WritePlotSettings },
    { &OdDbRasterImageDef::desc, "IMAGEDEF", &WriteImageDef },
    { &OdDbSortentsTable::desc, "SORTENTSTABLE", &WriteSortentsTable },
    { &OdDbSpatialFilter::desc, "SPATIAL_FILTER", &WriteSpatialFilter },
    { &OdDbWipeoutVariables::desc, "WIPEOUTVARIABLES", &WriteWipeoutVariables },
    { &OdDbRasterVariables::desc, "RASTERVARIABLES", &OdDwgImageRecords::writeRasterVariables },
    { &OdDbColor::desc, "DBCOLOR", &WriteColor },
};
const std::size_t OdDwgObjectFieldsOut::kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);

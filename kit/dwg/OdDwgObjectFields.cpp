// The non-graphical objects of a DWG file, field by field in the order of each version.
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryWithDefault.h"
#include "kit/db/OdDbGroup.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbMlineStyle.h"
#include "kit/db/OdDbPlaceHolder.h"
#include "kit/db/OdDbColor.h"
#include "kit/db/OdDbPlotSettings.h"
#include "kit/db/OdDbPlotSettingsValidator.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbProxyObject.h"
#include "kit/db/OdDbRasterImageDef.h"
#include "kit/db/OdDbRasterVariables.h"
#include "kit/db/OdDbSortentsTable.h"
#include "kit/db/OdDbSpatialFilter.h"
#include "kit/db/OdDbWipeoutVariables.h"
#include "kit/db/OdDbXrecord.h"
#include "kit/dwg/OdDwgFlagMaps.h"
#include "kit/dwg/OdDwgImageRecords.h"
#include "kit/dwg/OdDwgObjectIn.h"
#include "kit/dwg/OdDwgObjectTypes.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/runtime/OdDxfCode.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <cstring>

namespace {

template <class T> OdDbObjectPtr Make(OdDwgObjectIn&)
{
    return OdDbObjectPtr(T::createObject().get());
}

void ReadDictionaryData(OdDwgObjectIn& in, OdDbDictionary* dictionary, bool withDefault)
{
    const OdDb::DwgVersion v = in.version();
    const OdUInt32 count = in.textCount(in.data.bl());
    // R14 files give dictionaries an unknown byte where later files keep the cloning flag and the
    // hard-owner flag; dictionaries with a default keep those two in R14 as well.
    if (v == OdDb::vAC14 && !withDefault) {
        in.data.rc();
    }
    if (v >= OdDb::vAC15 || (v == OdDb::vAC14 && withDefault)) {
        const OdInt16 cloning = in.data.bs();
        if (cloning >= 0 && cloning <= 5) {
            dictionary->setMergeStyle(static_cast<OdDb::DuplicateRecordCloning>(cloning));
        }
        dictionary->setTreatElementsAsHard(in.data.rc() != 0);
    }
    std::vector<OdString> names;
    names.reserve(count);
    for (OdUInt32 i = 0; i < count; ++i) {
        names.push_back(in.tv());
    }
    in.handles.requireItems(count, 8);
    for (OdUInt32 i = 0; i < count; ++i) {
        const OdUInt64 h = in.h().handle;
        if (h != 0) {
            in.links.entries.emplace_back(names[i], h);
        }
    }
}

void ReadDictionary(OdDwgObjectIn& in, OdDbObject* object)
{
    ReadDictionaryData(in, static_cast<OdDbDictionary*>(object), false);
}

void ReadDictionaryWithDefault(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbDictionaryWithDefault* dictionary = static_cast<OdDbDictionaryWithDefault*>(object);
    ReadDictionaryData(in, dictionary, true);
    dictionary->setDefaultId(in.ref());
}

// The data of an extended record: pairs of a group code and its value, in the value's form.
void ReadXrecord(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbXrecord* xrecord = static_cast<OdDbXrecord*>(object);
    const OdDb::DwgVersion v = in.version();
    const OdUInt32 size = in.count(in.data.bl(), 8);
    std::vector<std::uint8_t> bytes(size);
    in.data.bytes(bytes.data(), size);
    OdDwgBitReader r(bytes.data(), bytes.size(), v);
    OdResBufPtr head;
    OdResBuf* tail = nullptr;
    while (r.bitsLeft() >= 16) {
        const int code = r.rs();
        OdResBufPtr rb = OdResBuf::newRb(code);
        switch (OdDxfCode::_getType(code)) {
        case OdDxfCode::Name:
        case OdDxfCode::String:
        case OdDxfCode::LayerName:
            if (v >= OdDb::vAC21) {
                rb->setString(OdDwgReadContext::text(r, static_cast<OdUInt16>(r.rs())));
            } else {
                const unsigned length = static_cast<OdUInt16>(r.rs());
                r.rc(); // code page
                r.requireItems(length, 8);
                std::string text(length, '\0');
                r.bytes(text.data(), length);
                rb->setString(in.ctx().text(text));
            }
            break;
        case OdDxfCode::Point: {
            const OdGePoint3d p = r.rd3();
            rb->setPoint3d(p);
            break;
        }
        case OdDxfCode::Double:
        case OdDxfCode::Angle:
            rb->setDouble(r.rd());
            break;
        case OdDxfCode::Integer16:
            rb->setInt64(r.rs());
            break;
        case OdDxfCode::Integer32:
            rb->setInt64(r.rl());
            break;
        case OdDxfCode::Integer8:
        case OdDxfCode::Bool:
            rb->setInt64(r.rc());
            break;
        case OdDxfCode::Integer64:
            rb->setInt64(static_cast<OdInt64>(r.rll()));
            break;
        case OdDxfCode::BinaryChunk: {
            const unsigned length = r.rc();
            r.requireItems(length, 8);
            OdBinaryData chunk;
            chunk.resize(length);
            r.bytes(chunk.data(), length);
            rb->setBinaryChunk(chunk);
            break;
        }
        case OdDxfCode::Handle:
        case OdDxfCode::ObjectId:
        case OdDxfCode::SoftPointerId:
        case OdDxfCode::HardPointerId:
        case OdDxfCode::SoftOwnershipId:
        case OdDxfCode::HardOwnershipId: {
            const OdUInt64 h = r.rll();
            const OdDbObjectId id = in.ctx().ref(OdDwgHandleRef { 5, h }, in.handle);
            rb->setHandle(id.isNull() ? OdDbHandle() : id.getHandle());
            break;
        }
        default:
            in.data.fail("an extended record group of an unknown kind");
        }
        if (tail == nullptr) {
            head = rb;
        } else {
            tail->setNext(rb.get());
        }
        tail = rb.get();
    }
    if (v >= OdDb::vAC15) {
        const OdInt16 cloning = in.data.bs();
        if (cloning >= 0 && cloning <= 5) {
            xrecord->setMergeStyle(static_cast<OdDb::DuplicateRecordCloning>(cloning));
        }
    }
    // The references the data names follow among the object's references.
    while (in.handles.bitsLeft() >= 8) {
        in.h();
    }
    xrecord->takeRbChain(head, &in.ctx().db());
}

void ReadGroup(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbGroup* group = static_cast<OdDbGroup*>(object);
    group->setDescription(in.tv());
    group->setAnonymous(in.data.bs() != 0);
    group->setSelectable(in.data.bs() != 0);
    const OdUInt32 count = in.refCount(in.data.bl());
    for (OdUInt32 i = 0; i < count; ++i) {
        const OdDbObjectId id = in.ref();
        if (!id.isNull()) {
            group->append(id);
        }
    }
}

void ReadMlineStyle(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbMlineStyle* style = static_cast<OdDbMlineStyle*>(object);
    const OdDb::DwgVersion v = in.version();
    style->setName(in.tv());
    style->setDescription(in.tv());
    // The flags of the file map to the DXF flags bit by bit.
    const unsigned dwg = static_cast<OdUInt16>(in.data.bs());
    style->setFlags(static_cast<OdUInt16>(odDwgMapFlags(kOdDwgMlineStyleFlags, dwg, true)));
    style->setFillColor(OdDwgObjectIn::kitColor(in.cmc()));
    style->setStartAngle(in.data.bd());
    style->setEndAngle(in.data.bd());
    const unsigned lines = in.data.rc();
    struct Element {
        double offset;
        OdCmColor color;
        OdInt16 index;
        OdDbObjectId linetype;
    };
    std::vector<Element> elements;
    for (unsigned i = 0; i < lines; ++i) {
        Element e;
        e.offset = in.data.bd();
        e.color = OdDwgObjectIn::kitColor(in.cmc());
        e.index = 0;
        if (v >= OdDb::vAC32) {
            e.linetype = in.ref();
        } else {
            e.index = in.data.bs();
        }
        elements.push_back(e);
    }
    for (unsigned i = 0; i < lines; ++i) {
        style->addElement(elements[i].offset, elements[i].color, elements[i].linetype);
    }
    if (v < OdDb::vAC32 && lines > 0) {
        // Older files name an element's linetype by its place in the linetype table (32767
        // ByLayer, 32766 ByBlock); the table is complete only when every object is read.
        const OdDbObjectId styleId = in.ctx().db().getOdDbObjectId(OdDbHandle(in.handle), false);
        OdDwgReadContext* ctx = &in.ctx();
        ctx->defer([ctx, styleId, elements] {
            OdSmartPtr<OdDbMlineStyle> s = OdDbMlineStyle::cast(styleId.openObject(OdDb::kForWrite).get());
            if (s.isNull()) {
                return;
            }
            OdDbDatabase& db = ctx->db();
            OdSmartPtr<OdDbSymbolTable> table = OdDbSymbolTable::cast(db.getLinetypeTableId().openObject().get());
            for (std::size_t i = 0; i < elements.size(); ++i) {
                OdDbObjectId linetype;
                const OdInt16 index = elements[i].index;
                if (index == 32767 || index == -1) {
                    linetype = db.getLinetypeByLayerId();
                } else if (index == 32766 || index == -2) {
                    linetype = db.getLinetypeByBlockId();
                } else if (!table.isNull() && index >= 0 && static_cast<unsigned>(index) < table->numRecords()) {
                    linetype = table->recordIdAt(static_cast<unsigned>(index));
                }
                s->setElement(static_cast<int>(i), elements[i].offset, elements[i].color, linetype);
            }
        });
    }
}

void ReadPlotSettingsData(OdDwgObjectIn& in, OdDbPlotSettings* settings)
{
    const OdDb::DwgVersion v = in.version();
    OdStaticRxObject<OdDbPlotSettingsValidator> validator;
    settings->setPlotSettingsName(in.tv());
    validator.setPlotCfgName(settings, in.tv());
    const OdUInt16 flags = static_cast<OdUInt16>(in.data.bs());
    double margins[4];
    for (double& m : margins) {
        m = in.data.bd();
    }
    const double paperWidth = in.data.bd();
    const double paperHeight = in.data.bd();
    validator.setCanonicalMediaName(settings, in.tv());
    const OdGePoint2d origin = in.data.bd2();
    const OdInt16 units = in.data.bs();
    const OdInt16 rotation = in.data.bs();
    const OdInt16 type = in.data.bs();
    const OdGePoint2d windowMin = in.data.bd2();
    const OdGePoint2d windowMax = in.data.bd2();
    if (v <= OdDb::vAC15) {
        validator.setPlotViewName(settings, in.tv());
    }
    const double numerator = in.data.bd();
    const double denominator = in.data.bd();
    validator.setCurrentStyleSheet(settings, in.tv());
    const OdInt16 scaleType = in.data.bs();
    const double scale = in.data.bd();
    settings->setPaperImageOrigin(in.data.bd2());
    if (v >= OdDb::vAC18) {
        const OdInt16 shade = in.data.bs();
        settings->setShadePlot(shade >= 0 && shade <= 3 ? static_cast<OdDbPlotSettings::ShadePlotType>(shade)
                                                        : OdDbPlotSettings::kAsDisplayed);
        settings->setShadePlotResLevel(in.data.bs());
        settings->setShadePlotCustomDPI(in.data.bs());
    }
    validator.setPlotPaperMargins(settings, margins[0], margins[1], margins[2], margins[3]);
    validator.setPlotPaperSize(settings, paperWidth, paperHeight);
    validator.setPlotOrigin(settings, origin.x, origin.y);
    if (units >= 0 && units <= 2) {
        validator.setPlotPaperUnits(settings, static_cast<OdDbPlotSettings::PlotPaperUnits>(units));
    }
    if (rotation >= 0 && rotation <= 3) {
        validator.setPlotRotation(settings, static_cast<OdDbPlotSettings::PlotRotation>(rotation));
    }
    if (type >= 0 && type <= 5) {
        validator.setPlotType(settings, static_cast<OdDbPlotSettings::PlotType>(type));
    }
    validator.setPlotWindowArea(settings, windowMin.x, windowMin.y, windowMax.x, windowMax.y);
    validator.setCustomPrintScale(settings, numerator, denominator);
    validator.setStdScaleType(settings, scaleType);
    validator.setStdScale(settings, scale);
    settings->setPlotLayoutFlags(flags);
}

void ReadPlotSettingsRefs(OdDwgObjectIn& in, OdDbPlotSettings* settings)
{
    if (in.version() >= OdDb::vAC18) {
        in.h(); // plot view
    }
    if (in.version() >= OdDb::vAC21) {
        settings->setShadePlotId(in.ref());
    }
}

void ReadPlotSettings(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbPlotSettings* settings = static_cast<OdDbPlotSettings*>(object);
    ReadPlotSettingsData(in, settings);
    ReadPlotSettingsRefs(in, settings);
}

void ReadLayout(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbLayout* layout = static_cast<OdDbLayout*>(object);
    const OdDb::DwgVersion v = in.version();
    ReadPlotSettingsData(in, layout);
    layout->setLayoutName(in.tv());
    layout->setTabOrder(in.data.bl());
    const unsigned flags = static_cast<OdUInt16>(in.data.bs());
    layout->setPSLTSCALE((flags & 1) != 0);
    layout->setLIMCHECK((flags & 2) != 0);
    const OdGePoint3d ucsOrigin = in.data.bd3();
    layout->setLIMMIN(in.data.rd2());
    layout->setLIMMAX(in.data.rd2());
    layout->setINSBASE(in.data.bd3());
    const OdGePoint3d x = in.data.bd3();
    const OdGePoint3d y = in.data.bd3();
    layout->setUcs(ucsOrigin, OdGeVector3d(x.x, x.y, x.z), OdGeVector3d(y.x, y.y, y.z));
    layout->setELEVATION(in.data.bd());
    layout->setUcsOrthoViewType(in.data.bs());
    layout->setEXTMIN(in.data.bd3());
    layout->setEXTMAX(in.data.bd3());
    OdUInt32 viewports = 0;
    if (v >= OdDb::vAC18) {
        // A bit long in the files (the description gives a raw long).
        viewports = in.refCount(in.data.bl());
    }
    ReadPlotSettingsRefs(in, layout);
    layout->setBlockTableRecordId(in.ref());
    layout->setActiveViewportId(in.ref());
    layout->setBaseUcsName(in.ref());
    layout->setUcsName(in.ref());
    if (v >= OdDb::vAC18) {
        in.handles.requireItems(viewports, 8);
        for (OdUInt32 i = 0; i < viewports; ++i) {
            in.h();
        }
    }
}

void ReadImageDef(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbRasterImageDef* def = static_cast<OdDbRasterImageDef*>(object);
    in.data.bl(); // class version
    const OdGePoint2d size = in.data.rd2();
    def->setSize(OdGeVector2d(size.x, size.y));
    def->setSourceFileName(in.tv());
    def->setLoadedFlag(in.data.b());
    const unsigned units = in.data.rc();
    if (units == 0 || units == 2 || units == 5) {
        def->setResolutionUnits(static_cast<OdDbRasterImageDef::Units>(units));
    }
    const OdGePoint2d pixel = in.data.rd2();
    def->setResolutionMMPerPixel(OdGeVector2d(pixel.x, pixel.y));
}

void ReadSortentsTable(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbSortentsTable* table = static_cast<OdDbSortentsTable*>(object);
    const OdUInt32 count = in.count(in.data.bl(), 8);
    std::vector<OdUInt64> sortHandles;
    sortHandles.reserve(count);
    for (OdUInt32 i = 0; i < count; ++i) {
        sortHandles.push_back(in.data.h().handle);
    }
    table->setBlockId(in.ref());
    in.handles.requireItems(count, 8);
    for (OdUInt32 i = 0; i < count; ++i) {
        const OdDbObjectId id = in.ref();
        if (!id.isNull()) {
            table->setSortHandle(id, OdDbHandle(sortHandles[i]));
        }
    }
}

void ReadSpatialFilter(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbSpatialFilter* filter = static_cast<OdDbSpatialFilter*>(object);
    const OdInt16 count = in.data.bs();
    if (count < 0) {
        in.data.fail("a negative count");
    }
    in.data.requireItems(static_cast<std::uint64_t>(count), 128);
    OdGePoint2dArray points;
    for (OdInt16 i = 0; i < count; ++i) {
        points.append(in.data.rd2());
    }
    const OdGePoint3d n = in.data.bd3();
    const OdGePoint3d origin = in.data.bd3();
    const bool display = in.data.bs() != 0;
    const bool front = in.data.bs() != 0;
    const double frontDist = front ? in.data.bd() : 0.0;
    const bool back = in.data.bs() != 0;
    const double backDist = back ? in.data.bd() : 0.0;
    OdGeMatrix3d inverse;
    OdGeMatrix3d clip;
    for (OdGeMatrix3d* m : { &inverse, &clip }) {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                m->entry[r][c] = in.data.bd();
            }
        }
    }
    filter->setBoundary(points);
    filter->setNormal(OdDwgObjectIn::normal(OdGeVector3d(n.x, n.y, n.z)));
    filter->setOrigin(origin);
    filter->setEnabled(display);
    filter->setFrontClipEnabled(front);
    filter->setFrontClipDist(frontDist);
    filter->setBackClipDistEnabled(back);
    filter->setBackClipDist(backDist);
    filter->setInverseBlockTransform(inverse);
    filter->setClipSpaceTransform(clip);
}

void ReadWipeoutVariables(OdDwgObjectIn& in, OdDbObject* object)
{
    static_cast<OdDbWipeoutVariables*>(object)->setShowFrame(in.data.bs() != 0, false);
}

void ReadNothing(OdDwgObjectIn&, OdDbObject*) { }

void ReadColor(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbColor* color = static_cast<OdDbColor*>(object);
    const OdDwgColor c = in.cmc();
    color->setColor(OdDwgObjectIn::kitColor(c));
    color->setNames(OdString(c.colorName.c_str(), CP_UTF_8), OdString(c.bookName.c_str(), CP_UTF_8));
}

} // namespace

// A proxy: the class of the custom object, its version, then the custom data as its bits and the
// objects it refers to.
void odDwgReadProxy(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbProxyData data;
    const OdDb::DwgVersion v = in.version();
    if (v >= OdDb::vAC15) {
        data.applicationClassId = in.data.bl();
        if (v >= OdDb::vAC32) {
            const OdUInt32 version = static_cast<OdUInt32>(in.data.bl());
            const OdUInt32 maintenance = static_cast<OdUInt32>(in.data.bl());
            data.drawingFormat = version | (maintenance << 16);
        } else {
            data.drawingFormat = static_cast<OdUInt32>(in.data.bl());
        }
        data.originalDataFormat = in.data.b() ? OdDbProxyData::kDxfFormat : OdDbProxyData::kDwgFormat;
    }
    if (const OdDwgReadContext::ClassInfo* info = in.ctx().classByType(data.applicationClassId)) {
        data.className = info->className;
        data.dxfName = info->dxfName;
        data.appName = info->appName;
        data.proxyFlags = info->proxyFlags;
    }
    data.proxyClassId = in.type;
    data.graphics = in.graphics;
    OdUInt64 bits = 0;
    in.takeRestOfData(data.data, bits);
    data.dataBits = static_cast<OdUInt32>(bits);
    in.takeRestOfReferences(data.references);
    if (OdDbProxyEntity* e = OdDbProxyEntity::cast(object).get()) {
        e->setProxyData(data);
    } else if (OdDbProxyObject* o = OdDbProxyObject::cast(object).get()) {
        o->setProxyData(data);
    }
}

const OdDwgObjectType OdDwgObjectFields::kTypes[] = {
    { 42, "DICTIONARY", false, &Make<OdDbDictionary>, &ReadDictionary },
    { 72, "GROUP", false, &Make<OdDbGroup>, &ReadGroup },
    { 73, "MLINESTYLE", false, &Make<OdDbMlineStyle>, &ReadMlineStyle },
    { 79, "XRECORD_FIXED", false, &Make<OdDbXrecord>, &ReadXrecord },
    { 80, "ACDBPLACEHOLDER_FIXED", false, &Make<OdDbPlaceHolder>, &ReadNothing },
    { 82, "LAYOUT_FIXED", false, &Make<OdDbLayout>, &ReadLayout },
    { 0, "ACDBDICTIONARYWDFLT", false, &Make<OdDbDictionaryWithDefault>, &ReadDictionaryWithDefault },
    { 0, "DICTIONARYWDFLT", false, &Make<OdDbDictionaryWithDefault>, &ReadDictionaryWithDefault },
    { 0, "XRECORD", false, &Make<OdDbXrecord>, &ReadXrecord },
    { 0, "ACDBPLACEHOLDER", false, &Make<OdDbPlaceHolder>, &ReadNothing },
    { 0, "LAYOUT", false, &Make<OdDbLayout>, &ReadLayout },
    { 0, "PLOTSETTINGS", false, &Make<OdDbPlotSettings>, &ReadPlotSettings },
    { 0, "IMAGEDEF", false, &Make<OdDbRasterImageDef>, &ReadImageDef },
    { 0, "SORTENTSTABLE", false, &Make<OdDbSortentsTable>, &ReadSortentsTable },
    { 0, "SPATIAL_FILTER", false, &Make<OdDbSpatialFilter>, &ReadSpatialFilter },
    { 0, "WIPEOUTVARIABLES", false, &Make<OdDbWipeoutVariables>, &ReadWipeoutVariables },
    { 0, "RASTERVARIABLES", false, &Make<OdDbRasterVariables>, &OdDwgImageRecords::readRasterVariables },
    { 0, "DBCOLOR", false, &Make<OdDbColor>, &ReadColor },
};
const std::size_t OdDwgObjectFields::kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);

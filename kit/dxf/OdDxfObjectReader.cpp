#include "kit/dxf/OdDxfObjectReader.h"
#include "kit/dxf/OdDxfProxyFields.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionaryWithDefault.h"
#include "kit/db/OdDbGroup.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbMlineStyle.h"
#include "kit/db/OdDbOpaqueObject.h"
#include "kit/db/OdDbPlaceHolder.h"
#include "kit/db/OdDbColor.h"
#include "kit/db/OdDbPlotSettingsValidator.h"
#include "kit/db/OdDbProxyObject.h"
#include "kit/db/OdDbRasterImageDef.h"
#include "kit/db/OdDbSortentsTable.h"
#include "kit/db/OdDbSpatialFilter.h"
#include "kit/db/OdDbWipeoutVariables.h"
#include "kit/db/OdDbXrecord.h"
#include "kit/dxf/OdDxfFieldReader.h"
#include "kit/dxf/OdDxfFields.h"
#include "kit/dxf/OdDxfReadContext.h"
#include "kit/ge/OdGeMatrix3d.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <unordered_map>

namespace {

enum class Kind {
    kDictionary,
    kDictionaryWithDefault,
    kXrecord,
    kGroup,
    kLayout,
    kPlotSettings,
    kMlineStyle,
    kImageDef,
    kSortents,
    kSpatialFilter,
    kWipeoutVariables,
    kPlaceHolder,
    kColor,
    kProxy,
    kOpaque
};

Kind KindOf(const std::string& name)
{
    static const std::unordered_map<std::string, Kind> kinds = {
        { "DICTIONARY", Kind::kDictionary },
        { "ACDBDICTIONARYWDFLT", Kind::kDictionaryWithDefault },
        { "XRECORD", Kind::kXrecord },
        { "GROUP", Kind::kGroup },
        { "LAYOUT", Kind::kLayout },
        { "PLOTSETTINGS", Kind::kPlotSettings },
        { "MLINESTYLE", Kind::kMlineStyle },
        { "IMAGEDEF", Kind::kImageDef },
        { "SORTENTSTABLE", Kind::kSortents },
        { "SPATIAL_FILTER", Kind::kSpatialFilter },
        { "WIPEOUTVARIABLES", Kind::kWipeoutVariables },
        { "ACDBPLACEHOLDER", Kind::kPlaceHolder },
        { "DBCOLOR", Kind::kColor },
        { "ACAD_PROXY_OBJECT", Kind::kProxy },
    };
    const auto it = kinds.find(name);
    return it == kinds.end() ? Kind::kOpaque : it->second;
}

OdDbObjectPtr Create(Kind kind)
{
    switch (kind) {
    case Kind::kDictionary:
        return OdDbDictionary::createObject().get();
    case Kind::kDictionaryWithDefault:
        return OdDbDictionaryWithDefault::createObject().get();
    case Kind::kXrecord:
        return OdDbXrecord::createObject().get();
    case Kind::kGroup:
        return OdDbGroup::createObject().get();
    case Kind::kLayout:
        return OdDbLayout::createObject().get();
    case Kind::kPlotSettings:
        return OdDbPlotSettings::createObject().get();
    case Kind::kMlineStyle:
        return OdDbMlineStyle::createObject().get();
    case Kind::kImageDef:
        return OdDbRasterImageDef::createObject().get();
    case Kind::kSortents:
        return OdDbSortentsTable::createObject().get();
    case Kind::kSpatialFilter:
        return OdDbSpatialFilter::createObject().get();
    case Kind::kWipeoutVariables:
        return OdDbWipeoutVariables::createObject().get();
    case Kind::kPlaceHolder:
        return OdDbPlaceHolder::createObject().get();
    case Kind::kColor:
        return OdDbColor::createObject().get();
    case Kind::kProxy:
        return OdDbProxyObject::createObject().get();
    case Kind::kOpaque:
        break;
    }
    return OdDbOpaqueObject::createObject().get();
}

OdCmColor ColorOf(std::int64_t index)
{
    OdCmColor color;
    color.setColorIndex(static_cast<OdUInt16>(index < 0 || index > 257 ? 256 : index));
    return color;
}

} // namespace

void OdDxfObjectReader::read(const OdDxfFields& f)
{
    const Kind kind = KindOf(f.name());
    OdDbObjectPtr object = Create(kind);
    OdDbDatabase& db = m_ctx.db();
    const OdDbObjectId ownerId = f.owner() != nullptr ? m_ctx.ref(*f.owner()) : OdDbObjectId();
    const OdDbObjectId id = m_ctx.addObject(object, ownerId, f);
    // The root of the objects is the first dictionary that nothing owns.
    if ((kind == Kind::kDictionary || kind == Kind::kDictionaryWithDefault) && ownerId.isNull()
        && db.getNamedObjectsDictionaryId().isNull()) {
        db.setWellKnownId(OdDbDatabase::kNamedObjectsDictionary, id);
    }
    try {
        switch (kind) {
        case Kind::kDictionary:
        case Kind::kDictionaryWithDefault:
            readDictionary(f, object);
            break;
        case Kind::kXrecord:
            readXrecord(f, object);
            break;
        case Kind::kGroup:
            readGroup(f, object);
            break;
        case Kind::kLayout:
            readLayout(f, object);
            break;
        case Kind::kPlotSettings:
            readPlotSettings(f, object, f.data().size());
            break;
        case Kind::kMlineStyle:
            readMlineStyle(f, object);
            break;
        case Kind::kImageDef:
            readImageDef(f, object);
            break;
        case Kind::kSortents:
            readSortents(f, object);
            break;
        case Kind::kSpatialFilter:
            readSpatialFilter(f, object);
            break;
        case Kind::kWipeoutVariables:
            readWipeoutVariables(f, object);
            break;
        case Kind::kPlaceHolder:
            break;
        case Kind::kColor:
            readColor(f, object);
            break;
        case Kind::kProxy:
            readProxy(f, object);
            break;
        case Kind::kOpaque:
            readOpaque(f, object);
            break;
        }
    } catch (const OdError& e) {
        m_ctx.warn(KvLoss::kValuesDropped, f.position(), "%s: %s", f.name().c_str(),
            OdDxfReadContext::utf8(e.description()).c_str());
    }
    m_ctx.applyXData(object, f);
}

void OdDxfObjectReader::readDictionary(const OdDxfFields& f, OdDbObject* object)
{
    OdDbDictionary* dictionary = static_cast<OdDbDictionary*>(object);
    const OdDxfGroup* name = nullptr;
    for (const OdDxfGroup& g : f.data()) {
        switch (g.code) {
        case 280:
            dictionary->setTreatElementsAsHard(g.integer != 0);
            break;
        case 281:
            if (const auto value = m_ctx.enumValue<OdDb::DuplicateRecordCloning>(g)) {
                dictionary->setMergeStyle(*value);
            }
            break;
        case 3:
            name = &g;
            break;
        case 350:
        case 360:
            // Each entry: its name (3), then the object.
            if (name != nullptr) {
                m_ctx.deferDictionaryEntry(dictionary->objectId(), m_ctx.text(*name), g);
                name = nullptr;
            }
            break;
        case 340:
            if (OdDbDictionaryWithDefault* withDefault = OdDbDictionaryWithDefault::cast(dictionary).get()) {
                withDefault->setDefaultId(m_ctx.ref(g));
            }
            break;
        default:
            break;
        }
    }
}

void OdDxfObjectReader::readXrecord(const OdDxfFields& f, OdDbObject* object)
{
    OdDbXrecord* xrecord = static_cast<OdDbXrecord*>(object);
    const auto& d = f.data();
    std::size_t begin = f.markerIndex("AcDbXrecord");
    begin = begin < d.size() ? begin + 1 : 0;
    // The cloning flag opens the record's data.
    if (begin < d.size() && d[begin].code == 280) {
        if (const auto value = m_ctx.enumValue<OdDb::DuplicateRecordCloning>(d[begin])) {
            xrecord->setMergeStyle(*value);
        }
        ++begin;
    }
    // The chain is made for the record alone: its nodes are handed over, not copied.
    xrecord->takeRbChain(m_ctx.resBufChain(d, begin, d.size(), true));
}

void OdDxfObjectReader::readGroup(const OdDxfFields& f, OdDbObject* object)
{
    OdDbGroup* group = static_cast<OdDbGroup*>(object);
    OdDxfFieldReader::read(m_ctx, f, *group, OdDbGroup::dxfFields());
    // The entities (340), in order.
    for (const OdDxfGroup& g : f.data()) {
        if (g.code == 340) {
            const OdDbObjectId id = m_ctx.ref(g);
            if (!id.isNull()) {
                group->append(id);
            }
        }
    }
}

void OdDxfObjectReader::readPlotSettings(const OdDxfFields& f, OdDbObject* object, std::size_t end)
{
    OdDbPlotSettings* settings = static_cast<OdDbPlotSettings*>(object);
    OdStaticRxObject<OdDbPlotSettingsValidator> validator;
    double margins[4] = { 0.0, 0.0, 0.0, 0.0 };
    double paper[2] = { 0.0, 0.0 };
    double origin[2] = { 0.0, 0.0 };
    double window[4] = { 0.0, 0.0, 0.0, 0.0 };
    double scale[2] = { 1.0, 1.0 };
    OdGePoint2d imageOrigin;
    std::int64_t flags = -1;
    OdDxfFieldReader::read(m_ctx, f, *settings, OdDbPlotSettings::dxfFields(), 0, end);
    const auto& d = f.data();
    for (std::size_t i = 0; i < end && i < d.size(); ++i) {
        const OdDxfGroup& g = d[i];
        switch (g.code) {
        case 2:
            validator.setPlotCfgName(settings, m_ctx.text(g));
            break;
        case 4:
            validator.setCanonicalMediaName(settings, m_ctx.text(g));
            break;
        case 6:
            validator.setPlotViewName(settings, m_ctx.text(g));
            break;
        case 7:
            validator.setCurrentStyleSheet(settings, m_ctx.text(g));
            break;
        case 40:
        case 41:
        case 42:
        case 43:
            margins[g.code - 40] = g.real;
            break;
        case 44:
        case 45:
            paper[g.code - 44] = g.real;
            break;
        case 46:
        case 47:
            origin[g.code - 46] = g.real;
            break;
        case 48:
        case 49:
            window[g.code - 48] = g.real;
            break;
        case 140:
        case 141:
            window[g.code - 138] = g.real;
            break;
        case 142:
        case 143:
            scale[g.code - 142] = g.real;
            break;
        case 70:
            flags = g.integer;
            break;
        case 72:
            if (const auto value = m_ctx.enumValue<OdDbPlotSettings::PlotPaperUnits>(g)) {
                validator.setPlotPaperUnits(settings, *value);
            }
            break;
        case 73:
            if (const auto value = m_ctx.enumValue<OdDbPlotSettings::PlotRotation>(g)) {
                validator.setPlotRotation(settings, *value);
            }
            break;
        case 74:
            if (const auto value = m_ctx.enumValue<OdDbPlotSettings::PlotType>(g)) {
                validator.setPlotType(settings, *value);
            }
            break;
        case 75:
            validator.setStdScaleType(settings, static_cast<int>(g.integer));
            break;
        case 147:
            validator.setStdScale(settings, g.real);
            break;
        case 148:
            imageOrigin.x = g.real;
            break;
        case 149:
            imageOrigin.y = g.real;
            break;
        default:
            break;
        }
    }
    validator.setPlotPaperMargins(settings, margins[0], margins[1], margins[2], margins[3]);
    validator.setPlotPaperSize(settings, paper[0], paper[1]);
    validator.setPlotOrigin(settings, origin[0], origin[1]);
    validator.setPlotWindowArea(settings, window[0], window[1], window[2], window[3]);
    validator.setCustomPrintScale(settings, scale[0], scale[1]);
    settings->setPaperImageOrigin(imageOrigin);
    // The flags last: the validator's setters above may change some of them.
    if (flags >= 0) {
        settings->setPlotLayoutFlags(static_cast<OdUInt16>(flags));
    }
}

void OdDxfObjectReader::readLayout(const OdDxfFields& f, OdDbObject* object)
{
    OdDbLayout* layout = static_cast<OdDbLayout*>(object);
    const std::size_t mark = f.markerIndex("AcDbLayout");
    readPlotSettings(f, object, mark);
    OdDxfFieldReader::read(m_ctx, f, *layout, OdDbLayout::dxfFields(), mark);
    const auto& d = f.data();
    for (std::size_t i = mark; i < d.size(); ++i) {
        if (d[i].code == 70) {
            layout->setPSLTSCALE((d[i].integer & 1) != 0);
            layout->setLIMCHECK((d[i].integer & 2) != 0);
        }
    }
}

void OdDxfObjectReader::readMlineStyle(const OdDxfFields& f, OdDbObject* object)
{
    OdDbMlineStyle* style = static_cast<OdDbMlineStyle*>(object);
    // Each element: its offset (49), colour (62, or true colour 420) and linetype (6).
    struct Element {
        double offset = 0.0;
        OdCmColor color;
        OdDbObjectId linetype;
    };
    std::vector<Element> elements;
    bool inElements = false;
    for (const OdDxfGroup& g : f.data()) {
        switch (g.code) {
        case 2:
            style->setName(m_ctx.text(g));
            break;
        case 70:
            style->setFlags(static_cast<OdUInt16>(g.integer));
            break;
        case 3:
            style->setDescription(m_ctx.text(g));
            break;
        case 62:
            if (inElements && !elements.empty()) {
                elements.back().color = ColorOf(g.integer);
            } else if (!inElements) {
                style->setFillColor(ColorOf(g.integer));
            }
            break;
        case 420: {
            const auto rgb = static_cast<OdUInt32>(g.integer);
            OdCmColor color;
            color.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8), static_cast<OdUInt8>(rgb));
            if (inElements && !elements.empty()) {
                elements.back().color = color;
            } else if (!inElements) {
                style->setFillColor(color);
            }
            break;
        }
        case 51:
            style->setStartAngle(OdDxfFields::radians(g.real));
            break;
        case 52:
            style->setEndAngle(OdDxfFields::radians(g.real));
            break;
        case 71:
            inElements = true;
            break;
        case 49:
            elements.emplace_back().offset = g.real;
            break;
        case 6:
            if (!elements.empty()) {
                elements.back().linetype = m_ctx.record(OdDxfReadContext::kLinetypeName, g);
            }
            break;
        default:
            break;
        }
    }
    for (const Element& e : elements) {
        try {
            style->addElement(e.offset, e.color, e.linetype, false);
        } catch (const OdError&) {
            m_ctx.warn(KvLoss::kValuesDropped, f.position(), "MLINESTYLE: more than 16 elements; the rest are dropped");
            break;
        }
    }
}

void OdDxfObjectReader::readImageDef(const OdDxfFields& f, OdDbObject* object)
{
    OdDxfFieldReader::read(m_ctx, f, *static_cast<OdDbRasterImageDef*>(object), OdDbRasterImageDef::dxfFields());
}

void OdDxfObjectReader::readSortents(const OdDxfFields& f, OdDbObject* object)
{
    OdDbSortentsTable* table = static_cast<OdDbSortentsTable*>(object);
    OdDbObjectId entity;
    bool hasEntity = false;
    for (const OdDxfGroup& g : f.data()) {
        switch (g.code) {
        case 330:
            table->setBlockId(m_ctx.ref(g));
            break;
        case 331:
            entity = m_ctx.ref(g);
            hasEntity = true;
            break;
        case 5:
            // The sort handle of the entity before it.
            if (hasEntity && !entity.isNull()) {
                table->setSortHandle(entity, OdDbHandle(OdDxfReadContext::handleValue(g)));
            }
            hasEntity = false;
            break;
        default:
            break;
        }
    }
}

void OdDxfObjectReader::readSpatialFilter(const OdDxfFields& f, OdDbObject* object)
{
    OdDbSpatialFilter* filter = static_cast<OdDbSpatialFilter*>(object);
    OdGePoint2dArray points;
    std::vector<double> matrices;
    bool frontPending = false;
    const auto& d = f.data();
    for (std::size_t i = 0; i < d.size(); ++i) {
        const OdDxfGroup& g = d[i];
        switch (g.code) {
        case 10:
            points.append(f.point2d(i));
            break;
        case 210:
            filter->setNormal(m_ctx.normal(f, i));
            break;
        case 11:
            filter->setOrigin(f.point3d(i));
            break;
        case 71:
            filter->setEnabled(g.integer != 0);
            break;
        case 72:
            filter->setFrontClipEnabled(g.integer != 0);
            frontPending = g.integer != 0;
            break;
        case 73:
            filter->setBackClipDistEnabled(g.integer != 0);
            frontPending = false;
            break;
        case 41:
            filter->setBackClipDist(g.real);
            break;
        case 40:
            // The front clip distance when front clipping is on, then two matrices of twelve.
            if (frontPending) {
                filter->setFrontClipDist(g.real);
                frontPending = false;
            } else {
                matrices.push_back(g.real);
            }
            break;
        default:
            break;
        }
    }
    m_ctx.checkCount(f, 70, points.size(), "boundary points");
    filter->setBoundary(points);
    // Each matrix is the affine part (three rows of rotation and translation), written row by row:
    // the DXF reference calls it a 4x3 matrix (translation in the fourth row) written column by
    // column, which is the same sequence. The database writes it the same way.
    if (matrices.size() >= 24) {
        OdGeMatrix3d inverseBlock;
        OdGeMatrix3d clipSpace;
        for (int k = 0; k < 12; ++k) {
            inverseBlock.entry[k / 4][k % 4] = matrices[static_cast<std::size_t>(k)];
            clipSpace.entry[k / 4][k % 4] = matrices[static_cast<std::size_t>(12 + k)];
        }
        filter->setInverseBlockTransform(inverseBlock);
        filter->setClipSpaceTransform(clipSpace);
    }
}

void OdDxfObjectReader::readWipeoutVariables(const OdDxfFields& f, OdDbObject* object)
{
    if (const OdDxfGroup* g = f.find(70)) {
        static_cast<OdDbWipeoutVariables*>(object)->setShowFrame(g->integer != 0, false);
    }
}

// A colour book's colour: its index (62), true colour (420) and names ("book$colour", 430).
void OdDxfObjectReader::readColor(const OdDxfFields& f, OdDbObject* object)
{
    OdDbColor* color = static_cast<OdDbColor*>(object);
    OdCmColor value;
    if (const OdDxfGroup* g = f.find(62)) {
        value = ColorOf(g->integer);
    }
    if (const OdDxfGroup* g = f.find(420)) {
        const auto rgb = static_cast<OdUInt32>(g->integer);
        value.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8), static_cast<OdUInt8>(rgb));
    }
    color->setColor(value);
    if (const OdDxfGroup* g = f.find(430)) {
        OdString colorName;
        OdString bookName;
        m_ctx.colorNames(*g, colorName, bookName);
        color->setNames(colorName, bookName);
    }
}

void OdDxfObjectReader::readProxy(const OdDxfFields& f, OdDbObject* object)
{
    OdDxfProxyFields::proxy(m_ctx, f, static_cast<OdDbProxyObject*>(object)->proxyData(), false);
}

void OdDxfObjectReader::readOpaque(const OdDxfFields& f, OdDbObject* object)
{
    OdDbOpaqueObject* opaque = static_cast<OdDbOpaqueObject*>(object);
    const OdDxfReadContext::ClassInfo* info = m_ctx.classByDxfName(f.name());
    opaque->setOriginalClass(info != nullptr ? info->className : OdString(), OdString(f.name().c_str(), CP_UTF_8),
        info != nullptr ? info->appName : OdString(), info != nullptr ? info->proxyFlags : 0);
    m_ctx.keepGroups(opaque->opaqueData(), f.data(), 0, f.data().size());
}

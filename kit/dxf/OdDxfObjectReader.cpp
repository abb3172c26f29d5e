#include "kit/dxf/OdDxfObjectReader.h"
#include "kit/dxf/OdDxfProxyFields.h"

#include "kit/db/OdDbColor.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionaryWithDefault.h"
#include "kit/db/OdDbGroup.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbMlineStyle.h"
#include "kit/db/OdDbOpaqueObject.h"
#include "kit/db/OdDbPlaceHolder.h"
#include "kit/db/OdDbPlotSettings.h"
#include "kit/db/OdDbProxyObject.h"
#include "kit/db/OdDbRasterImageDef.h"
#include "kit/db/OdDbRasterVariables.h"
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

namespace {

template <class T> OdDbObjectPtr Make()
{
    return T::createObject().get();
}

OdCmColor ColorOf(std::int64_t index)
{
    OdCmColor color;
    color.setColorIndex(static_cast<OdUInt16>(index < 0 || index > 257 ? 256 : index));
    return color;
}

} // namespace

// The kinds the reader models, each with its DXF name, how it is made and how its data is read
// (a place holder has none).
const OdDxfObjectReader::Kind OdDxfObjectReader::kKinds[] = {
    { "DICTIONARY", &Make<OdDbDictionary>, &OdDxfObjectReader::readDictionary },
    { "ACDBDICTIONARYWDFLT", &Make<OdDbDictionaryWithDefault>, &OdDxfObjectReader::readDictionary },
    { "XRECORD", &Make<OdDbXrecord>, &OdDxfObjectReader::readXrecord },
    { "GROUP", &Make<OdDbGroup>, &OdDxfObjectReader::readGroup },
    { "LAYOUT", &Make<OdDbLayout>, &OdDxfObjectReader::readLayout },
    { "PLOTSETTINGS", &Make<OdDbPlotSettings>, &OdDxfObjectReader::readPageSetup },
    { "MLINESTYLE", &Make<OdDbMlineStyle>, &OdDxfObjectReader::readMlineStyle },
    { "IMAGEDEF", &Make<OdDbRasterImageDef>, &OdDxfObjectReader::readImageDef },
    { "SORTENTSTABLE", &Make<OdDbSortentsTable>, &OdDxfObjectReader::readSortents },
    { "SPATIAL_FILTER", &Make<OdDbSpatialFilter>, &OdDxfObjectReader::readSpatialFilter },
    { "WIPEOUTVARIABLES", &Make<OdDbWipeoutVariables>, &OdDxfObjectReader::readWipeoutVariables },
    { "RASTERVARIABLES", &Make<OdDbRasterVariables>, &OdDxfObjectReader::readRasterVariables },
    { "ACDBPLACEHOLDER", &Make<OdDbPlaceHolder>, nullptr },
    { "DBCOLOR", &Make<OdDbColor>, &OdDxfObjectReader::readColor },
    { "ACAD_PROXY_OBJECT", &Make<OdDbProxyObject>, &OdDxfObjectReader::readProxy },
};

void OdDxfObjectReader::read(const OdDxfFields& f)
{
    // Any other kind is kept as an opaque object with its groups.
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds) {
        if (f.name() == k.name) {
            kind = &k;
            break;
        }
    }
    OdDbObjectPtr object = kind != nullptr ? kind->make() : Make<OdDbOpaqueObject>();
    OdDbDatabase& db = m_ctx.db();
    const OdDbObjectId ownerId = f.owner() != nullptr ? m_ctx.ref(*f.owner()) : OdDbObjectId();
    const OdDbObjectId id = m_ctx.addObject(object, ownerId, f);
    // The root of the objects is the first dictionary that nothing owns.
    if (!OdDbDictionary::cast(object).isNull() && ownerId.isNull() && db.getNamedObjectsDictionaryId().isNull()) {
        db.setWellKnownId(OdDbDatabase::kNamedObjectsDictionary, id);
    }
    try {
        const auto readData = kind != nullptr ? kind->read : &OdDxfObjectReader::readOpaque;
        if (readData != nullptr) {
            (this->*readData)(f, object);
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
    OdDxfFieldReader::read(m_ctx, f, *dictionary, OdDbDictionary::dxfFields());
    if (OdDbDictionaryWithDefault* withDefault = OdDbDictionaryWithDefault::cast(dictionary).get()) {
        OdDxfFieldReader::read(m_ctx, f, *withDefault, OdDbDictionaryWithDefault::dxfFields());
    }
    // The entries: a run of names (3), each followed by its object.
    const OdDxfGroup* name = nullptr;
    for (const OdDxfGroup& g : f.data()) {
        if (g.code == 3) {
            name = &g;
        } else if ((g.code == 350 || g.code == 360) && name != nullptr) {
            m_ctx.deferDictionaryEntry(dictionary->objectId(), m_ctx.text(*name), g);
            name = nullptr;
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
    // The entities: a run of references.
    for (const OdDxfGroup& g : f.data()) {
        if (g.code != 340)
            continue;
        const OdDbObjectId id = m_ctx.ref(g);
        if (!id.isNull()) {
            group->append(id);
        }
    }
}

void OdDxfObjectReader::readPlotSettings(const OdDxfFields& f, OdDbObject* object, std::size_t end)
{
    OdDxfFieldReader::read(m_ctx, f, *static_cast<OdDbPlotSettings*>(object), OdDbPlotSettings::dxfFields(), 0, end);
}

void OdDxfObjectReader::readPageSetup(const OdDxfFields& f, OdDbObject* object)
{
    readPlotSettings(f, object, f.data().size());
}

void OdDxfObjectReader::readLayout(const OdDxfFields& f, OdDbObject* object)
{
    // Both subclasses hold groups 1 and 70: each list reads the groups of its own subclass.
    const std::size_t mark = f.markerIndex("AcDbLayout");
    readPlotSettings(f, object, mark);
    OdDxfFieldReader::read(m_ctx, f, *static_cast<OdDbLayout*>(object), OdDbLayout::dxfFields(), mark);
}

void OdDxfObjectReader::readMlineStyle(const OdDxfFields& f, OdDbObject* object)
{
    OdDbMlineStyle* style = static_cast<OdDbMlineStyle*>(object);
    OdDxfFieldReader::read(m_ctx, f, *style, OdDbMlineStyle::dxfFields());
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
    OdDxfFieldReader::read(m_ctx, f, *table, OdDbSortentsTable::dxfFields());
    // Each entity (331) followed by the sort handle it takes (5).
    OdDbObjectId entity;
    bool hasEntity = false;
    for (const OdDxfGroup& g : f.data()) {
        if (g.code == 331) {
            entity = m_ctx.ref(g);
            hasEntity = true;
        } else if (g.code == 5) {
            if (hasEntity && !entity.isNull()) {
                table->setSortHandle(entity, OdDbHandle(OdDxfReadContext::handleValue(g)));
            }
            hasEntity = false;
        }
    }
}

void OdDxfObjectReader::readSpatialFilter(const OdDxfFields& f, OdDbObject* object)
{
    OdDbSpatialFilter* filter = static_cast<OdDbSpatialFilter*>(object);
    OdDxfFieldReader::read(m_ctx, f, *filter, OdDbSpatialFilter::dxfFields());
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
        case 72:
            filter->setFrontClipEnabled(g.integer != 0);
            frontPending = g.integer != 0;
            break;
        case 73:
            filter->setBackClipDistEnabled(g.integer != 0);
            frontPending = false;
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
    OdDxfFieldReader::read(m_ctx, f, *static_cast<OdDbWipeoutVariables*>(object), OdDbWipeoutVariables::dxfFields());
}

void OdDxfObjectReader::readRasterVariables(const OdDxfFields& f, OdDbObject* object)
{
    OdDxfFieldReader::read(m_ctx, f, *static_cast<OdDbRasterVariables*>(object), OdDbRasterVariables::dxfFields());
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

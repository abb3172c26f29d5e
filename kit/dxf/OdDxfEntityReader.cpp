/*
 * Turns split DXF records into database entities in two steps: create picks the class by the
 * record's name and, for a few names, by its flags; read then fills that entity from the same
 * record. Both look the name up in one constant table, whose rows pair a name with a creator, a
 * form that selects how class data is read, and a field reader where the form needs one. Names
 * outside the table become opaque entities that keep their groups. read takes common data, class
 * data and extended data in that order, and an OdError in one of the first two does not stop what
 * follows.
 */
#include "kit/dxf/OdDxfEntityReader.h"
#include "kit/dxf/OdDxfProxyFields.h"

#include "kit/db/OdDb2LineAngularDimension.h"
#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDb3PointAngularDimension.h"
#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDb3dPolylineVertex.h"
#include "kit/db/OdDb3dSolid.h"
#include "kit/db/OdDbAlignedDimension.h"
#include "kit/db/OdDbArc.h"
#include "kit/db/OdDbArcAlignedText.h"
#include "kit/db/OdDbArcDimension.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbBody.h"
#include "kit/db/OdDbCamera.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDgnReference.h"
#include "kit/db/OdDbDiametricDimension.h"
#include "kit/db/OdDbDwfReference.h"
#include "kit/db/OdDbEllipse.h"
#include "kit/db/OdDbExtrudedSurface.h"
#include "kit/db/OdDbFace.h"
#include "kit/db/OdDbFaceRecord.h"
#include "kit/db/OdDbFcf.h"
#include "kit/db/OdDbHatch.h"
#include "kit/db/OdDbHelix.h"
#include "kit/db/OdDbLeader.h"
#include "kit/db/OdDbLight.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbLoftedSurface.h"
#include "kit/db/OdDbMInsertBlock.h"
#include "kit/db/OdDbMLeader.h"
#include "kit/db/OdDbMPolygon.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbMline.h"
#include "kit/db/OdDbNurbSurface.h"
#include "kit/db/OdDbOle2Frame.h"
#include "kit/db/OdDbOpaqueEntity.h"
#include "kit/db/OdDbOrdinateDimension.h"
#include "kit/db/OdDbPdfReference.h"
#include "kit/db/OdDbPlaneSurface.h"
#include "kit/db/OdDbPoint.h"
#include "kit/db/OdDbPolyFaceMesh.h"
#include "kit/db/OdDbPolyFaceMeshVertex.h"
#include "kit/db/OdDbPolygonMesh.h"
#include "kit/db/OdDbPolygonMeshVertex.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbRadialDimension.h"
#include "kit/db/OdDbRadialDimensionLarge.h"
#include "kit/db/OdDbRasterImage.h"
#include "kit/db/OdDbRay.h"
#include "kit/db/OdDbRegion.h"
#include "kit/db/OdDbRevolvedSurface.h"
#include "kit/db/OdDbRotatedDimension.h"
#include "kit/db/OdDbSection.h"
#include "kit/db/OdDbSequenceEnd.h"
#include "kit/db/OdDbShape.h"
#include "kit/db/OdDbSolid.h"
#include "kit/db/OdDbSpline.h"
#include "kit/db/OdDbSurface.h"
#include "kit/db/OdDbSweptSurface.h"
#include "kit/db/OdDbTable.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbTrace.h"
#include "kit/db/OdDbViewport.h"
#include "kit/db/OdDbWipeout.h"
#include "kit/db/OdDbXline.h"
#include "kit/dxf/OdDxfCurveFields.h"
#include "kit/dxf/OdDxfDimensionFields.h"
#include "kit/dxf/OdDxfFields.h"
#include "kit/dxf/OdDxfHatchFields.h"
#include "kit/dxf/OdDxfReadContext.h"
#include "kit/dxf/OdDxfReferenceFields.h"
#include "kit/dxf/OdDxfTextFields.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"

#include <unordered_map>

namespace {

// Called only for rows of form kFields; rows of the other forms hold a null pointer in its place.
typedef void (*FieldReader)(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
// The owner may be null, and MakeVertex is the one creator that looks at it.
typedef OdDbEntityPtr (*Creator)(const OdDxfFields& f, const OdDbEntity* owner);

// How an entity's class data is read.
enum class Form { kFields, kNothing, kOpaque, kProxy };

// A row of form kFields must have a reader, since OdDxfEntityReader::read calls it without a null
// check.
struct Kind {
    const char* name;
    Creator create;
    Form form;
    FieldReader read;
};

// Both parameters go unused: they give each instance the Creator signature, so that its address
// can stand in the table.
template <class T> OdDbEntityPtr Make(const OdDxfFields&, const OdDbEntity*)
{
    OdSmartPtr<T> entity = T::createObject();
    return OdDbEntityPtr(entity.get());
}

// The bits are tested from the most specific mesh kind down, so a record with both 64 and 16
// becomes a polyface mesh. Flags 9 (8 + 1) miss 64 and 16, match 8 and make a 3D polyline; a
// record without group 70 reads as 0 and makes a 2D polyline.
OdDbEntityPtr MakePolyline(const OdDxfFields& f, const OdDbEntity*)
{
    const std::int64_t flags = f.integer(70);
    if ((flags & 64) != 0) {
        return Make<OdDbPolyFaceMesh>(f, nullptr);
    }
    if ((flags & 16) != 0) {
        return Make<OdDbPolygonMesh>(f, nullptr);
    }
    if ((flags & 8) != 0) {
        return Make<OdDb3dPolyline>(f, nullptr);
    }
    return Make<OdDb2dPolyline>(f, nullptr);
}

// A vertex takes the kind of its polyline; without one, the kind its flags tell.
OdDbEntityPtr MakeVertex(const OdDxfFields& f, const OdDbEntity* owner)
{
    const std::int64_t flags = f.integer(70);
    // The owner's class outranks the vertex flags, so a vertex with wrong or missing flags still
    // fits the polyline that holds it.
    if (owner != nullptr) {
        if (owner->isKindOf(OdDb2dPolyline::desc())) {
            return Make<OdDb2dVertex>(f, nullptr);
        }
        if (owner->isKindOf(OdDb3dPolyline::desc())) {
            return Make<OdDb3dPolylineVertex>(f, nullptr);
        }
        if (owner->isKindOf(OdDbPolygonMesh::desc())) {
            return Make<OdDbPolygonMeshVertex>(f, nullptr);
        }
        if (owner->isKindOf(OdDbPolyFaceMesh::desc())) {
            // A polyface mesh holds two kinds of vertex record, and here the flags decide after
            // all: 192 (128 + 64) is a mesh vertex, 128 alone a face record.
            return (flags & 64) != 0 ? Make<OdDbPolyFaceMeshVertex>(f, nullptr) : Make<OdDbFaceRecord>(f, nullptr);
        }
    }
    // Reached without an owner, or with one that is none of the four polyline kinds. 128 has to be
    // tested before 64: flags of 192 carry both bits and would otherwise make a polygon mesh
    // vertex.
    if ((flags & 128) != 0) {
        return (flags & 64) != 0 ? Make<OdDbPolyFaceMeshVertex>(f, nullptr) : Make<OdDbFaceRecord>(f, nullptr);
    }
    if ((flags & 64) != 0) {
        return Make<OdDbPolygonMeshVertex>(f, nullptr);
    }
    if ((flags & 32) != 0) {
        return Make<OdDb3dPolylineVertex>(f, nullptr);
    }
    return Make<OdDb2dVertex>(f, nullptr);
}

// The column and row counts default to 1, so an insert that gives neither, or gives 1 for both, is
// a plain block reference. One count above 1 is enough for the array form.
OdDbEntityPtr MakeInsert(const OdDxfFields& f, const OdDbEntity*)
{
    if (f.integer(70, 1) > 1 || f.integer(71, 1) > 1) {
        return Make<OdDbMInsertBlock>(f, nullptr);
    }
    return Make<OdDbBlockReference>(f, nullptr);
}

// The low three bits of group 70 hold the dimension type, and the mask drops the flag bits above
// them: 162 (128 + 32 + 2) gives 2, a two-line angular dimension. Types 0 and 7 and a missing
// group 70 all make a rotated dimension.
OdDbEntityPtr MakeDimension(const OdDxfFields& f, const OdDbEntity*)
{
    switch (f.integer(70) & 7) {
    case 1:
        return Make<OdDbAlignedDimension>(f, nullptr);
    case 2:
        return Make<OdDb2LineAngularDimension>(f, nullptr);
    case 3:
        return Make<OdDbDiametricDimension>(f, nullptr);
    case 4:
        return Make<OdDbRadialDimension>(f, nullptr);
    case 5:
        return Make<OdDb3PointAngularDimension>(f, nullptr);
    case 6:
        return Make<OdDbOrdinateDimension>(f, nullptr);
    default:
        return Make<OdDbRotatedDimension>(f, nullptr);
    }
}

// Row order does not matter, but names must be unique, because KindOf keeps the first row of a
// name and ignores later ones. Some names share a reader, such as SOLID and TRACE or IMAGE and
// WIPEOUT, so a change to that reader affects each of them. When adding a row, choose the form
// with classUsesCode in mind: kOpaque and kProxy also claim every common code for the class data.
const Kind kKinds[] = {
    { "LINE", &Make<OdDbLine>, Form::kFields, &OdDxfCurveFields::line },
    { "POINT", &Make<OdDbPoint>, Form::kFields, &OdDxfCurveFields::point },
    { "CIRCLE", &Make<OdDbCircle>, Form::kFields, &OdDxfCurveFields::circle },
    { "ARC", &Make<OdDbArc>, Form::kFields, &OdDxfCurveFields::arc },
    { "ELLIPSE", &Make<OdDbEllipse>, Form::kFields, &OdDxfCurveFields::ellipse },
    { "SOLID", &Make<OdDbSolid>, Form::kFields, &OdDxfCurveFields::quad },
    { "TRACE", &Make<OdDbTrace>, Form::kFields, &OdDxfCurveFields::quad },
    { "3DFACE", &Make<OdDbFace>, Form::kFields, &OdDxfCurveFields::face },
    { "RAY", &Make<OdDbRay>, Form::kFields, &OdDxfCurveFields::unboundedLine },
    { "XLINE", &Make<OdDbXline>, Form::kFields, &OdDxfCurveFields::unboundedLine },
    { "LWPOLYLINE", &Make<OdDbPolyline>, Form::kFields, &OdDxfCurveFields::lwpolyline },
    { "POLYLINE", &MakePolyline, Form::kFields, &OdDxfCurveFields::polyline },
    { "VERTEX", &MakeVertex, Form::kFields, &OdDxfCurveFields::vertex },
    { "SEQEND", &Make<OdDbSequenceEnd>, Form::kNothing, nullptr },
    { "SPLINE", &Make<OdDbSpline>, Form::kFields, &OdDxfCurveFields::spline },
    { "HELIX", &Make<OdDbHelix>, Form::kFields, &OdDxfCurveFields::helix },
    { "MLINE", &Make<OdDbMline>, Form::kFields, &OdDxfCurveFields::mline },
    { "LEADER", &Make<OdDbLeader>, Form::kFields, &OdDxfCurveFields::leader },
    { "TEXT", &Make<OdDbText>, Form::kFields, &OdDxfTextFields::text },
    { "ATTDEF", &Make<OdDbAttributeDefinition>, Form::kFields, &OdDxfTextFields::attributeDefinition },
    { "ATTRIB", &Make<OdDbAttribute>, Form::kFields, &OdDxfTextFields::attribute },
    { "MTEXT", &Make<OdDbMText>, Form::kFields, &OdDxfTextFields::mtext },
    { "SHAPE", &Make<OdDbShape>, Form::kFields, &OdDxfTextFields::shape },
    { "TOLERANCE", &Make<OdDbFcf>, Form::kFields, &OdDxfTextFields::tolerance },
    { "INSERT", &MakeInsert, Form::kFields, &OdDxfReferenceFields::insert },
    { "ACAD_TABLE", &Make<OdDbTable>, Form::kFields, &OdDxfReferenceFields::table },
    { "VIEWPORT", &Make<OdDbViewport>, Form::kFields, &OdDxfReferenceFields::viewport },
    { "IMAGE", &Make<OdDbRasterImage>, Form::kFields, &OdDxfReferenceFields::image },
    { "WIPEOUT", &Make<OdDbWipeout>, Form::kFields, &OdDxfReferenceFields::image },
    { "DIMENSION", &MakeDimension, Form::kFields, &OdDxfDimensionFields::dimension },
    { "ARC_DIMENSION", &Make<OdDbArcDimension>, Form::kFields, &OdDxfDimensionFields::dimension },
    { "LARGE_RADIAL_DIMENSION", &Make<OdDbRadialDimensionLarge>, Form::kFields, &OdDxfDimensionFields::dimension },
    { "HATCH", &Make<OdDbHatch>, Form::kFields, &OdDxfHatchFields::hatch },
    { "ACAD_PROXY_ENTITY", &Make<OdDbProxyEntity>, Form::kProxy, nullptr },
    { "3DSOLID", &Make<OdDb3dSolid>, Form::kOpaque, nullptr },
    { "BODY", &Make<OdDbBody>, Form::kOpaque, nullptr },
    { "REGION", &Make<OdDbRegion>, Form::kOpaque, nullptr },
    { "OLE2FRAME", &Make<OdDbOle2Frame>, Form::kOpaque, nullptr },
    { "SURFACE", &Make<OdDbSurface>, Form::kOpaque, nullptr },
    { "EXTRUDEDSURFACE", &Make<OdDbExtrudedSurface>, Form::kOpaque, nullptr },
    { "LOFTEDSURFACE", &Make<OdDbLoftedSurface>, Form::kOpaque, nullptr },
    { "NURBSURFACE", &Make<OdDbNurbSurface>, Form::kOpaque, nullptr },
    { "PLANESURFACE", &Make<OdDbPlaneSurface>, Form::kOpaque, nullptr },
    { "REVOLVEDSURFACE", &Make<OdDbRevolvedSurface>, Form::kOpaque, nullptr },
    { "SWEPTSURFACE", &Make<OdDbSweptSurface>, Form::kOpaque, nullptr },
    { "MULTILEADER", &Make<OdDbMLeader>, Form::kOpaque, nullptr },
    { "MPOLYGON", &Make<OdDbMPolygon>, Form::kOpaque, nullptr },
    { "LIGHT", &Make<OdDbLight>, Form::kOpaque, nullptr },
    { "SECTIONOBJECT", &Make<OdDbSection>, Form::kOpaque, nullptr },
    { "CAMERA", &Make<OdDbCamera>, Form::kOpaque, nullptr },
    { "ARCALIGNEDTEXT", &Make<OdDbArcAlignedText>, Form::kOpaque, nullptr },
    { "DGNUNDERLAY", &Make<OdDbDgnReference>, Form::kOpaque, nullptr },
    { "DWFUNDERLAY", &Make<OdDbDwfReference>, Form::kOpaque, nullptr },
    { "PDFUNDERLAY", &Make<OdDbPdfReference>, Form::kOpaque, nullptr },
};

// The map is built on the first call and reused after that. Its values point into kKinds, which
// lives as long as the program, so a returned row stays valid. The match is exact and
// case-sensitive, and an unknown name gives null, which each caller has to handle.
const Kind* KindOf(const std::string& name)
{
    static const std::unordered_map<std::string, const Kind*> byName = [] {
        std::unordered_map<std::string, const Kind*> map;
        for (const Kind& k : kKinds) {
            map.emplace(k.name, &k);
        }
        return map;
    }();
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

// create and read must both fall back to this row, so that the class made for an unknown name is
// the one readOpaque expects.
const Kind kUnknown = { "", &Make<OdDbOpaqueEntity>, Form::kOpaque, nullptr };

// A negative index counts by its magnitude, so -7 gives colour 7. Anything above 257 becomes 256,
// which is ByLayer. The range is checked before the cast to 16 bits; otherwise 65537 would wrap
// round to 1.
OdCmColor IndexColor(std::int64_t index)
{
    OdCmColor color;
    if (index < 0) {
        index = -index;
    }
    color.setColorIndex(static_cast<OdUInt16>(index > 257 ? 256 : index));
    return color;
}

} // namespace

bool OdDxfEntityReader::classUsesCode(const std::string& name, int code)
{
    // These two names have no row in the table. Without this early answer they would pass for
    // unknown records and claim every code.
    if (name == "BLOCK" || name == "ENDBLK") {
        return false;
    }
    const Kind* kind = KindOf(name);
    // The class data of these records has to stay whole, so they claim every code. When this
    // function serves as the class code callback of OdDxfFields::split, a true answer keeps a
    // group in the class data instead of moving it to the common data.
    if (kind == nullptr || kind->form == Form::kOpaque || kind->form == Form::kProxy || name == "ACAD_TABLE") {
        return true;
    }
    return (name == "MTEXT" && code == 48) || (name == "VIEWPORT" && code == 348);
}

bool OdDxfEntityReader::isSubentity(const std::string& name)
{
    return name == "VERTEX" || name == "ATTRIB" || name == "SEQEND";
}

bool OdDxfEntityReader::inPaperSpace(const OdDxfFields& f)
{
    // Looks at the common groups only, so the record must have been split as an entity. The first
    // group 67 decides, and a record without one counts as model space.
    for (const OdDxfGroup& g : f.common()) {
        if (g.code == 67) {
            return g.integer != 0;
        }
    }
    return false;
}

// An unknown name is not an error: it yields an opaque entity. The owner matters for VERTEX
// records only.
OdDbEntityPtr OdDxfEntityReader::create(const OdDxfFields& f, const OdDbEntity* owner) const
{
    const Kind* kind = KindOf(f.name());
    if (kind == nullptr) {
        kind = &kUnknown;
    }
    return kind->create(f, owner);
}

// The entity must come from create for this same record, because the reader is chosen again by
// name and then works on the class that name implies.
void OdDxfEntityReader::read(const OdDxfFields& f, OdDbEntity* entity)
{
    const Kind* kind = KindOf(f.name());
    if (kind == nullptr) {
        kind = &kUnknown;
    }
    // Common data has a guard of its own, so that an error in it costs one log line and the class
    // data below is still read.
    try {
        readCommon(f, entity);
    } catch (const OdError& e) {
        m_ctx.warn(KvLoss::kValuesDropped, f.position(), "%s: %s", f.name().c_str(),
            OdDxfReadContext::utf8(e.description()).c_str());
    }
    try {
        switch (kind->form) {
        case Form::kFields:
            kind->read(m_ctx, f, entity);
            break;
        case Form::kOpaque:
            readOpaque(f, entity);
            break;
        case Form::kProxy:
            readProxy(f, entity);
            break;
        // SEQEND has no class data to read; it gets its common data above and its extended data
        // below.
        case Form::kNothing:
            break;
        }
    } catch (const OdError& e) {
        m_ctx.warn(KvLoss::kValuesDropped, f.position(), "%s: %s", f.name().c_str(),
            OdDxfReadContext::utf8(e.description()).c_str());
    }
    // Stands after both guarded steps, so extended data is applied even when one of them failed.
    m_ctx.applyXData(entity, f);
}

// Layer, linetype, colour and graphics are collected during the loop and set once after it; the
// other values are set as their groups are met. For a repeated code the last usable group counts,
// except that an index colour never replaces a true colour.
void OdDxfEntityReader::readCommon(const OdDxfFields& f, OdDbEntity* entity)
{
    // The two standard ids are looked up once, at the first record, and kept for the life of the
    // reader. The database must therefore hold its standard layer and linetypes before the first
    // call.
    if (!m_standardIds) {
        m_byLayer = m_ctx.db().getLinetypeByLayerId();
        m_layerZero = m_ctx.db().getLayerZeroId();
        m_standardIds = true;
    }
    // These defaults remain when the record names no layer or linetype, or names one that cannot
    // be found.
    OdDbObjectId layer = m_layerZero;
    OdDbObjectId linetype = m_byLayer;
    OdCmColor color;
    bool trueColor = false;
    OdBinaryData graphics;
    for (const OdDxfGroup& g : f.common()) {
        switch (g.code) {
        case 92:
        case 160:
            // The byte count of the graphics; the 310 chunks that follow carry the bytes.
            graphics.clear();
            break;
        case 310:
            // Successive chunks are appended in file order. The cast keeps each byte's value where
            // char is signed: 0xF0 is stored as 240, not as a negative number.
            for (const char byte : g.text) {
                graphics.push_back(static_cast<OdUInt8>(byte));
            }
            break;
        case 8: {
            const OdDbObjectId id = m_ctx.record(OdDxfReadContext::kLayerName, g);
            if (!id.isNull()) {
                layer = id;
            }
            break;
        }
        case 6: {
            const OdDbObjectId id = m_ctx.record(OdDxfReadContext::kLinetypeName, g);
            if (id.isNull()) {
                m_ctx.warn(KvLoss::kLinetypesReplaced, g.position,
                    "%s: linetype \"%.64s\" is not in the linetype table; ByLayer is taken", f.name().c_str(),
                    std::string(g.text).c_str());
            } else {
                linetype = id;
            }
            break;
        }
        case 62:
            // True colour wins over the index colour in either order: a 62 after a 420 is skipped
            // here, and a 420 after a 62 overwrites the colour.
            if (!trueColor) {
                color = IndexColor(g.integer);
            }
            break;
        case 420: {
            // The value packs red, green and blue from the high byte down: 16711680 is 0xFF0000,
            // so red is 255 and the other two are 0. The casts to 8 bits drop whatever lies above
            // each component.
            const auto rgb = static_cast<OdUInt32>(g.integer);
            color.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8), static_cast<OdUInt8>(rgb));
            trueColor = true;
            break;
        }
        case 370:
            // A value that enumValue does not accept leaves the entity's line weight as it was.
            if (const auto value = m_ctx.enumValue<OdDb::LineWeight>(g)) {
                entity->setLineWeight(*value);
            }
            break;
        case 48:
            entity->setLinetypeScale(g.real);
            break;
        case 60:
            entity->setVisibility(g.integer != 0 ? OdDb::kInvisible : OdDb::kVisible);
            break;
        case 440: {
            OdCmTransparency transparency;
            transparency.serializeIn(static_cast<OdUInt32>(g.integer));
            entity->setTransparency(transparency);
            break;
        }
        case 390: {
            const OdDbObjectId id = m_ctx.ref(g);
            // A null reference leaves the plot style untouched, while material and visual style
            // below are set to whatever the reference gives.
            if (!id.isNull()) {
                entity->setPlotStyleName(OdDb::kPlotStyleNameById, id);
            }
            break;
        }
        case 284:
            // The mask limits the value to 0 to 3 before the cast to the enumeration, so 5 is
            // taken as 1.
            entity->setShadowFlags(static_cast<OdDb::ShadowFlags>(g.integer & 3));
            break;
        case 347:
            entity->setMaterial(m_ctx.ref(g));
            break;
        case 348:
            entity->setVisualStyle(m_ctx.ref(g));
            break;
        default:
            break;
        }
    }
    // Set outside the loop, so that an entity whose record lacks these groups still gets layer
    // "0", linetype ByLayer and a default colour.
    entity->setLayer(layer, false);
    entity->setLinetype(linetype, false);
    entity->setColor(color, false);
    entity->setProxyGraphics(graphics);
    // The colour book name ("book$colour") needs the colour set first.
    for (const OdDxfGroup& g : f.common()) {
        // This needs a second pass over the groups, because 430 may stand before 62 or 420 in the
        // record.
        if (g.code == 430) {
            OdString colorName;
            OdString bookName;
            m_ctx.colorNames(g, colorName, bookName);
            entity->setColorName(colorName, bookName);
        }
    }
}

void OdDxfEntityReader::readOpaque(const OdDxfFields& f, OdDbEntity* entity)
{
    // An entity that is not opaque makes the cast give null, and its class data is then left
    // unread.
    OdDbOpaqueEntity* opaque = OdDbOpaqueEntity::cast(entity).get();
    if (opaque == nullptr) {
        return;
    }
    const OdDxfReadContext::ClassInfo* info = m_ctx.classByDxfName(f.name());
    // Compares the exact class: a derived class such as the one for 3DSOLID counts as named, while
    // an entity made from kUnknown is the base class itself and does not.
    const bool named = opaque->isA() != OdDbOpaqueEntity::desc();
    // Classes the kit names answer their own names; others keep the names of the file.
    const OdString className = named || info == nullptr ? OdString() : info->className;
    const OdString dxfName = named ? OdString() : OdString(f.name().c_str(), CP_UTF_8);
    // The file's class list may lack this name. The application name is then empty and the flags
    // are 0, but an unknown entity still keeps its DXF name.
    opaque->setOriginalClass(
        className, dxfName, info != nullptr ? info->appName : OdString(), info != nullptr ? info->proxyFlags : 0);
    // Keeps the whole class data, subclass markers included. The common groups are not among it,
    // as split has put them aside for readCommon.
    m_ctx.keepGroups(opaque->opaqueData(), f.data(), 0, f.data().size());
}

void OdDxfEntityReader::readProxy(const OdDxfFields& f, OdDbEntity* entity)
{
    // The unchecked cast holds because ACAD_PROXY_ENTITY is the one row of form kProxy and its
    // creator makes an OdDbProxyEntity. Another row of that form would need a class derived from
    // it.
    OdDxfProxyFields::proxy(m_ctx, f, static_cast<OdDbProxyEntity*>(entity)->proxyData(), true);
}

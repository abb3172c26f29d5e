/*
 * Keeps a block reference's clip (outline, plane, front and back distances, two transforms), fills
 * it from a boundary record or from points with a matrix, and carries it through DXF. Writing and
 * reading depend on one group order, because the front clip distance and both matrices share group
 * code 40 and differ only by position. The functions of OdDbIndexFilterManager attach filters to
 * an entity: they reach the ACAD_FILTER dictionary inside its extension dictionary through one
 * helper, which creates missing dictionaries only when a filter is added.
 */
#include "kit/db/OdDbSpatialFilter.h"

#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbIndexFilterManager.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

#include <cmath>

KV_RX_DEFINE_MEMBERS(OdDbFilter, OdDbObject, L"AcDbFilter", L"", L"ObjectDBX Classes", 0, 0, 0, nullptr)
KV_DB_DEFINE_MEMBERS(OdDbSpatialFilter, OdDbFilter, L"AcDbSpatialFilter", L"SPATIAL_FILTER", 0, 0, 0)

void OdDbSpatialFilter::setDefinition(const OdGiClipBoundary& boundary, bool enabled)
{
    setBoundary(boundary.m_Points);
    m_normal = boundary.m_vNormal;
    m_origin = boundary.m_ptPoint;
    m_frontClipOn = boundary.m_bClippingFront;
    m_backClipOn = boundary.m_bClippingBack;
    m_frontClip = boundary.m_dFrontClipZ;
    m_backClip = boundary.m_dBackClipZ;
    m_toClipSpace = boundary.m_xToClipSpace;
    m_inverseBlock = boundary.m_xInverseBlockRefXForm;
    m_enabled = enabled;
}

void OdDbSpatialFilter::getDefinition(OdGiClipBoundary& boundary, bool& enabled, bool) const
{
    // The record may come in with points from earlier use, so it is emptied before the outline is
    // appended.
    boundary.m_Points.clear();
    for (const OdGePoint2d& p : m_points)
        boundary.m_Points.append(p);
    boundary.m_vNormal = m_normal;
    boundary.m_ptPoint = m_origin;
    boundary.m_bClippingFront = m_frontClipOn;
    boundary.m_bClippingBack = m_backClipOn;
    boundary.m_dFrontClipZ = m_frontClip;
    boundary.m_dBackClipZ = m_backClip;
    boundary.m_xToClipSpace = m_toClipSpace;
    boundary.m_xInverseBlockRefXForm = m_inverseBlock;
    boundary.m_bDrawBoundary = m_enabled;
    enabled = m_enabled;
}

// Derives the plane from the matrix instead of taking it ready-made as the record overload does.
// The point count is checked before any member changes, so a throw leaves the old clip whole.
void OdDbSpatialFilter::setDefinition(
    const OdGePoint2dArray& points, const OdGeMatrix3d& xform, double frontClip, double backClip, bool enabled)
{
    if (points.size() < 2)
        throw OdError(eInvalidInput);
    setBoundary(points);
    OdGeVector3d normal = xform.getCsZAxis();
    // xform may scale, so its z axis is brought to unit length: (0, 0, 2) has length 2 and becomes
    // (0, 0, 1). A zero axis cannot be divided and falls back to (0, 0, 1).
    const double length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    m_normal
        = length > 0.0 ? OdGeVector3d(normal.x / length, normal.y / length, normal.z / length) : OdGeVector3d(0, 0, 1);
    m_origin = xform.getCsOrigin();
    // xform leads from clip space into the block, while the member holds the opposite direction,
    // hence the inverse.
    m_toClipSpace = xform.inverse();
    // This overload is given no block reference transform, so identity replaces one left by an
    // earlier definition.
    m_inverseBlock = OdGeMatrix3d::kIdentity;
    // NaN, infinity and magnitudes from 1e300 up, of either sign, switch the plane off and store
    // 0.0. A distance of -5.0 stays on as given, but -1e300 means no plane.
    m_frontClipOn = std::isfinite(frontClip) && std::fabs(frontClip) < kNoClipPlane;
    m_backClipOn = std::isfinite(backClip) && std::fabs(backClip) < kNoClipPlane;
    m_frontClip = m_frontClipOn ? frontClip : 0.0;
    m_backClip = m_backClipOn ? backClip : 0.0;
    m_enabled = enabled;
}

void OdDbSpatialFilter::boundary(OdGePoint2dArray& points) const
{
    points.clear();
    for (const OdGePoint2d& p : m_points)
        points.append(p);
}

void OdDbSpatialFilter::setBoundary(const OdGePoint2dArray& points)
{
    m_points.assign(points.begin(), points.end());
}

namespace {

// Writes twelve 40 groups row by row, four columns to a row. The fourth row is left out, and
// reading leaves it untouched as well.
void writeMatrix(OdDbDxfFiler* filer, const OdGeMatrix3d& m)
{
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            filer->wrDouble(40, m.entry[row][col]);
}

} // namespace

void OdDbSpatialFilter::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbFilter");
    filer->wrSubclassMarker(L"AcDbSpatialFilter");
    // The count is for other readers of the group: dxfInFields takes one point from each 10 group
    // and does not use the 70.
    filer->wrInt16(70, static_cast<OdInt16>(m_points.size()));
    for (const OdGePoint2d& p : m_points)
        filer->wrPoint2d(10, p);
    OdDbDxf::outFields(filer, *this, dxfFields());
    // The inverse block transform must come before the clip space transform, since dxfInFields
    // tells the two apart only by their place in the run of 40 groups.
    writeMatrix(filer, m_inverseBlock);
    writeMatrix(filer, m_toClipSpace);
}

std::span<const OdDbDxfField<OdDbSpatialFilter>> OdDbSpatialFilter::dxfFields()
{
    using Field = OdDbDxfField<OdDbSpatialFilter>;
    // The back clip distance has code 41 to itself among these groups, so the table can read it
    // without the care the 40 needs.
    static const Field fields[] = {
        // The file reader checks the normal as every reader of a normal does.
        KV_DXF_FIELD(210, kVector3d, o.m_normal).byHand(),
        KV_DXF_FIELD(11, kPoint3d, o.m_origin),
        KV_DXF_FIELD(71, kInt16, o.m_enabled),
        // A 40 is the front clip distance only right after a 72 that turns front clipping on (the
        // matrices are 40s too), so both are read by hand.
        KV_DXF_FIELD(72, kInt16, o.m_frontClipOn).onlyWritten(),
        KV_DXF_FIELD(40, kReal, o.m_frontClip)
            .onlyIf([](const OdDbSpatialFilter& o) { return o.m_frontClipOn; })
            .onlyWritten(),
        KV_DXF_FIELD(73, kInt16, o.m_backClipOn).onlyWritten(),
        KV_DXF_FIELD(41, kReal, o.m_backClip).onlyIf([](const OdDbSpatialFilter& o) { return o.m_backClipOn; }),
    };
    return fields;
}

OdResult OdDbSpatialFilter::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    // Both markers must follow one another in this order; the second is looked for only once the
    // first is found.
    if (!filer->atSubclassData(L"AcDbFilter") || !filer->atSubclassData(L"AcDbSpatialFilter"))
        return eBadDxfSequence;
    // Points are appended one by one below, so an outline already held would otherwise stay in
    // front of the new one.
    m_points.clear();
    // The 40 items: the front clip distance when front clipping is on, then twelve of each matrix.
    std::vector<double> reals;
    // The last clip flag read, 72 or 73, or 0 once a front distance was taken. With 72 = 1, 40 =
    // 2.5, 73 = 0 and then twenty-four 40 groups, 2.5 becomes the front distance and the rest go
    // to the matrices. With 72 = 0, the very first 40 is already a matrix entry.
    int lastFlag = 0;
    OdDbDxf::inFields(filer, *this, dxfFields(), [&](int code) {
        switch (code) {
        case 10:
            m_points.push_back(filer->rdPoint2d());
            break;
        case 72:
            m_frontClipOn = filer->rdInt16() != 0;
            lastFlag = 72;
            break;
        case 73:
            m_backClipOn = filer->rdInt16() != 0;
            lastFlag = 73;
            break;
        case 40:
            if (lastFlag == 72 && m_frontClipOn) {
                m_frontClip = filer->rdDouble();
                // Only one 40 belongs to the flag; without this reset the following ones would
                // overwrite the distance instead of reaching the matrices.
                lastFlag = 0;
            } else {
                reals.push_back(filer->rdDouble());
            }
            break;
        default:
            break;
        }
    });
    // With fewer than 24 values both matrices keep what they held, so neither is ever half filled;
    // values past the 24th are ignored.
    if (reals.size() >= 24) {
        for (int i = 0; i < 12; ++i) {
            // Index i runs along the rows: i = 7 gives row 1, column 3, filled from reals[7] here
            // and from reals[19] for the second matrix.
            m_inverseBlock.entry[i / 4][i % 4] = reals[static_cast<size_t>(i)];
            m_toClipSpace.entry[i / 4][i % 4] = reals[static_cast<size_t>(12 + i)];
        }
    }
    return eOk;
}

namespace OdDbIndexFilterManager {

namespace {

// Finds the ACAD_FILTER dictionary of an entity. Without create, a missing dictionary at either
// level gives a null pointer and nothing is added to the drawing.
OdDbDictionaryPtr filterDictionary(const OdDbEntity* reference, bool create)
{
    OdDbObjectId xdict = reference->extensionDictionary();
    if (xdict.isNull() || !xdict.isValid()) {
        if (!create)
            return OdDbDictionaryPtr();
        // The lookups pass a const entity and share this helper; the const is cast away only on
        // the create path, which addFilter enters with an entity it may change.
        const_cast<OdDbEntity*>(reference)->createExtensionDictionary();
        xdict = reference->extensionDictionary();
    }
    OdDbDictionaryPtr dict = OdDbDictionary::cast(xdict.openObject(OdDb::kForWrite).get());
    if (dict.isNull())
        return dict;
    OdDbDictionaryPtr filters = OdDbDictionary::cast(dict->getAt(L"ACAD_FILTER", OdDb::kForWrite).get());
    if (filters.isNull() && create) {
        filters = OdDbDictionary::createObject();
        dict->setAt(L"ACAD_FILTER", filters);
    }
    return filters;
}

} // namespace

void addFilter(OdDbEntity* reference, OdDbFilter* filter)
{
    if (reference == nullptr || filter == nullptr)
        throw OdError(eNullPtr);
    // Both checks run before filterDictionary, so a rejected call leaves no empty dictionaries
    // behind.
    if (reference->database() == nullptr)
        throw OdError(eNoDatabase);
    OdDbDictionaryPtr filters = filterDictionary(reference, true);
    // The filter names its own entry; a spatial filter gives SPATIAL, whatever the reference.
    filters->setAt(filter->filterKey(), filter);
}

OdDbFilterPtr getFilter(const OdDbEntity* reference, const OdRxClass* filterClass, OdDb::OpenMode mode)
{
    if (reference == nullptr)
        return OdDbFilterPtr();
    OdDbDictionaryPtr filters = filterDictionary(reference, false);
    if (filters.isNull())
        return OdDbFilterPtr();
    // The search goes by class, not by key: the first entry that is of filterClass or derived from
    // it wins, so passing a base class finds whichever matching filter the iterator reaches first.
    for (OdDbDictionaryIteratorPtr it = filters->newIterator(); !it->done(); it->next()) {
        OdDbObjectPtr object = it->getObject(mode);
        if (!object.isNull() && object->isKindOf(filterClass))
            return OdDbFilter::cast(object.get());
    }
    return OdDbFilterPtr();
}

bool removeFilter(OdDbEntity* reference, const OdRxClass* filterClass)
{
    // Opened for write because it is erased next. A null reference, or one without such a filter,
    // comes back null here and answers false.
    OdDbFilterPtr filter = getFilter(reference, filterClass, OdDb::kForWrite);
    if (filter.isNull())
        return false;
    filter->erase(true);
    return true;
}

int numFilters(const OdDbEntity* reference)
{
    if (reference == nullptr)
        return 0;
    OdDbDictionaryPtr filters = filterDictionary(reference, false);
    // Counts the dictionary's entries as they are, without looking at their classes as getFilter
    // does.
    return filters.isNull() ? 0 : static_cast<int>(filters->numEntries());
}

} // namespace OdDbIndexFilterManager

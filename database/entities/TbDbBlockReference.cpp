/*
 * Places a block in a drawing: a block record id with position, scales, rotation and normal, plus
 * the ids of the attributes that travel with it and a cached clip test. blockTransform turns the
 * placement into the matrix that extents and new attributes go through, while moves, mirrors and
 * transforms change the placement and pass the same change on to each attribute. The attribute
 * list is a null pointer until something is added. The clip test is built by InitFilter, which
 * must run before getClipPoints can answer. Extents calls share one stack of block records to stop
 * a block from measuring itself.
 */
#include "database/entities/TbDbBlockReference.h"
#include "database/core/ArxScopeGuards.h"
#include "database/core/KvArx.h"
#include "database/core/KvIdListDirectReadObject.h"
#include "database/core/KvIdListDirectWriteObject.h"
#include "database/core/KvTbut.h"
#include "database/core/KvUndo.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/core/TbDbObjectIterator.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/KvFilter.h"
#include "database/entities/TbDbAttribute.h"
#include "database/entities/TbDbAttributeDefinition.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbSpatialFilter.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordImp.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "foundation/KvFloat.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGeContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

TB_DEFINE_MEMBERS(TbDbBlockReference)

namespace {

constexpr const char* kTzBlockName = "_TzBlockName";
constexpr const char* kSortDrawEntity = "KvWebSortDrawEntity";
constexpr auto kNotInDatabase = static_cast<Kcad::ErrorStatus>(137);
// The answer of createAttribute when the reference already has attributes.
constexpr auto kAttributesExist = Kcad::eDuplicateName;

// The block records whose extents are being measured on the current call path: a reference to one
// of them inserts its own block and has no extents.
std::vector<TbDbObjectId>& measuring()
{
    // One stack for all references, so that a nested extents call sees the records its callers are
    // still measuring.
    static std::vector<TbDbObjectId> records;
    return records;
}

// Pushes a record for the lifetime of the scope. The destructor pops it on every return path,
// which keeps the stack in step with the calls. Copying is forbidden because a copy would pop a
// second time.
class MeasuringScope {
public:
    explicit MeasuringScope(TbDbObjectId record) { measuring().push_back(record); }
    ~MeasuringScope() { measuring().pop_back(); }
    MeasuringScope(const MeasuringScope&) = delete;
    MeasuringScope& operator=(const MeasuringScope&) = delete;
};

bool isMeasuring(TbDbObjectId record)
{
    return std::find(measuring().begin(), measuring().end(), record) != measuring().end();
}

// The box of the eight corners of box under transform.
void transformedBox(const TbDbExtents& box, const TbGeMatrix3d& transform, TbDbExtents& out)
{
    // All eight corners are needed because a rotation can bring any of them to the outside. A unit
    // square turned by 45 degrees has its two stored corners at x = 0, yet it spans x from -0.707
    // to 0.707 through the other two.
    const TbGePoint3d& lo = box.minPoint();
    const TbGePoint3d& hi = box.maxPoint();
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the high or low side for x, y and z: i = 5 (binary 101) gives hi.x,
        // lo.y, hi.z.
        TbGePoint3d corner((i & 1) != 0 ? hi.x : lo.x, (i & 2) != 0 ? hi.y : lo.y, (i & 4) != 0 ? hi.z : lo.z);
        corner.transformBy(transform);
        // The first corner starts the box, so whatever out held before does not widen the result.
        if (i == 0)
            out.set(corner, corner);
        else
            out.addPoint(corner);
    }
}

// The group after the application name of an extended-data chain.
resbuf* secondGroup(resbuf* chain)
{
    return chain != nullptr ? chain->next : nullptr;
}

} // namespace

TbRxObject* makeTbDbBlockReference()
{
    return new TbDbBlockReference();
}

TbDbBlockReference::TbDbBlockReference() = default;

TbDbBlockReference::TbDbBlockReference(const TbGePoint3d& position, TbDbObjectId blockRecord)
    : m_position(position)
    , m_blockRecord(blockRecord)
{
}

// The reference owns the clip test and the list. The list holds ids, so the attribute objects
// themselves are not touched here.
TbDbBlockReference::~TbDbBlockReference()
{
    delete m_pFilter;
    delete m_pAttributes;
}

// ---- Properties ------------------------------------------------------------------------------------

TbDbObjectId TbDbBlockReference::blockTableRecord() const
{
    assertReadEnabled();
    return m_blockRecord;
}

Kcad::ErrorStatus TbDbBlockReference::setBlockTableRecord(TbDbObjectId id)
{
    assertWriteEnabled(true, true, true, true, true);
    m_blockRecord = id;
    return Kcad::eOk;
}

TbGePoint3d TbDbBlockReference::position() const
{
    assertReadEnabled();
    return m_position;
}

Kcad::ErrorStatus TbDbBlockReference::setPosition(const TbGePoint3d& position)
{
    assertWriteEnabled(true, true, true, true, true);
    m_position = position;
    return Kcad::eOk;
}

TbGeScale3d TbDbBlockReference::scaleFactors() const
{
    assertReadEnabled();
    return TbGeScale3d(m_scale[0], m_scale[1], m_scale[2]);
}

// The factors are kept as floats, so a value such as 0.1 does not come back from scaleFactors with
// its full double precision. The rotation is stored the same way.
Kcad::ErrorStatus TbDbBlockReference::setScaleFactors(const TbGeScale3d& scale)
{
    assertWriteEnabled(true, true, true, true, true);
    m_scale[0] = KvNarrowToFloat(scale.sx);
    m_scale[1] = KvNarrowToFloat(scale.sy);
    m_scale[2] = KvNarrowToFloat(scale.sz);
    return Kcad::eOk;
}

double TbDbBlockReference::rotation() const
{
    assertReadEnabled();
    return m_rotation;
}

Kcad::ErrorStatus TbDbBlockReference::setRotation(double rotation)
{
    assertWriteEnabled(true, true, true, true, true);
    m_rotation = KvNarrowToFloat(rotation);
    return Kcad::eOk;
}

// Takes the placement from a matrix, which must be invertible and scale evenly with perpendicular
// axes; otherwise nothing is changed. The normal is not set here.
Kcad::ErrorStatus TbDbBlockReference::setBlockTransform(const TbGeMatrix3d& transform)
{
    assertWriteEnabled(true, true, true, true, true);
    if (transform.isSingular(TbGeContext::gTol) || !transform.isUniScaledOrtho(TbGeContext::gTol))
        return Kcad::eInvalidInput;
    TbGePoint3d origin;
    TbGeVector3d x;
    TbGeVector3d y;
    TbGeVector3d z;
    transform.getCoordSystem(origin, x, y, z);
    m_position = origin;
    if (!x.isZeroLength()) {
        m_scale[0] = KvNarrowToFloat(x.length());
        // The angle is taken from x to the X axis about -Z, which equals the angle from the X axis
        // to x about +Z. For x = (0, 2, 0) the scale becomes 2 and the rotation pi/2.
        m_rotation = KvNarrowToFloat(x.angleTo(TbGeVector3d::kXAxis, -TbGeVector3d::kZAxis));
    }
    if (!y.isZeroLength())
        m_scale[1] = KvNarrowToFloat(y.length());
    m_scale[2] = 1.0f;
    return Kcad::eOk;
}

// Builds the matrix from block coordinates to the owner's coordinates. With flatten the z of both
// position and base point is dropped. A reference without a block record gives the identity.
TbGeMatrix3d TbDbBlockReference::blockTransform(bool flatten) const
{
    assertReadEnabled();
    if (m_blockRecord.isNull())
        return TbGeMatrix3d::kIdentity;
    // If the record cannot be opened or is not a block table record, base keeps its default value
    // and the rest of the placement still applies.
    TbGePoint3d base;
    {
        KvIdListDirectReadObject record(m_blockRecord);
        if (record.GetObject() != nullptr && record.GetObject()->isKindOf(TbDbBlockTableRecord::desc()))
            base = static_cast<TbDbBlockTableRecord*>(record.GetObject())->origin();
    }
    TbGePoint3d position = m_position;
    if (flatten) {
        position.z = 0.0;
        base.z = 0.0;
    }
    const TbGeMatrix3d scale = TbGeMatrix3d().setCoordSystem(TbGePoint3d::kOrigin, TbGeVector3d::kXAxis * m_scale[0],
        TbGeVector3d::kYAxis * m_scale[1], TbGeVector3d::kZAxis * m_scale[2]);
    const TbGeMatrix3d turn = TbGeMatrix3d::rotation(m_rotation, TbGeVector3d::kZAxis);
    const TbGeMatrix3d toBase = TbGeMatrix3d::translation(TbGePoint3d::kOrigin - base);
    const TbGeMatrix3d toPosition = TbGeMatrix3d::translation(position - TbGePoint3d::kOrigin);
    const TbGeVector3d normal = this->normal();
    // The product works from right to left: base point to the origin, scale, turn, tilt into the
    // plane of the normal, move to the position. With base (1, 0), scale 2, a quarter turn and
    // position (10, 5), the point (2, 0) goes to (1, 0), (2, 0), (0, 2) and ends at (10, 7).
    // Scaling after the turn would stretch along the wrong axes when the factors differ.
    if (!normal.isEqualTo(TbGeVector3d::kZAxis, TbGeContext::gTol))
        return toPosition * TbGeMatrix3d::planeToWorld(normal) * turn * scale * toBase;
    return toPosition * turn * scale * toBase;
}

// Reads the name from the extended data: the group after the application name must be a 1000
// string. With no data, another group type or a null string the result is empty.
KvStringA TbDbBlockReference::getTzBlockName() const
{
    assertReadEnabled();
    KvStringA name;
    resbuf* chain = xData(kTzBlockName);
    const resbuf* value = secondGroup(chain);
    if (value != nullptr && value->restype == 1000 && value->value.rstring != nullptr)
        name = value->value.rstring;
    // The chain belongs to this method and is released on the single way out, after the name has
    // been taken from it, because the string lives in the chain.
    Kv::tbutRelRb(chain);
    return name;
}

void TbDbBlockReference::setTzBlockName(const char* name)
{
    assertWriteEnabled(true, true, true, true, true);
    // For a null or empty name the chain holds the application name alone, the usual extended-data
    // way to remove that application's groups.
    resbuf* chain = name == nullptr || *name == '\0' ? Kv::tbutBuildList(1001, kTzBlockName, 0)
                                                     : Kv::tbutBuildList(1001, kTzBlockName, 1000, name, 0);
    setXData(chain);
    Kv::tbutRelRb(chain);
}

bool TbDbBlockReference::isSortDrawEntity() const
{
    assertReadEnabled();
    return isHaveExData(kSortDrawEntity);
}

// The mark is the presence of the extended data; isSortDrawEntity does not look at the stored 1.
// Switching it off when it is already absent returns early and writes nothing.
void TbDbBlockReference::setSortDrawEntity(bool on)
{
    assertWriteEnabled(true, true, true, true, true);
    if (!on && !isHaveExData(kSortDrawEntity))
        return;
    // The 1 is passed as a long because 1071 is a long integer group and a variadic call does not
    // convert its arguments.
    resbuf* chain
        = on ? Kv::tbutBuildList(1001, kSortDrawEntity, 1071, 1L, 0) : Kv::tbutBuildList(1001, kSortDrawEntity, 0);
    setXData(chain);
    Kv::tbutRelRb(chain);
}

bool TbDbBlockReference::isReFindFilter() const
{
    return (m_flags & kReFindFilter) != 0;
}

// Asks the next InitFilter to look the filter up in the dictionaries. Neither this nor its getter
// asserts an open mode.
void TbDbBlockReference::setReFindFilter(bool on)
{
    m_flags = on ? m_flags | kReFindFilter : m_flags & ~kReFindFilter;
}

// ---- Clip filter -------------------------------------------------------------------------------------

namespace {

constexpr const char* kFilterDictionary = "ACAD_FILTER";
constexpr const char* kSpatialFilter = "SPATIAL";

// The entry of the dictionary of id, or null.
TbDbObjectId entryOf(TbDbObjectId dictionaryId, const char* key)
{
    TbDbObjectPointer<TbDbDictionary> dictionary(dictionaryId, TbDb::kForRead);
    TbDbObjectId id;
    // A dictionary that cannot be opened and a key that is not there give the same null id, so
    // callers cannot tell the two apart.
    if (dictionary.object() == nullptr || dictionary->getAt(key, id) != Kcad::eOk)
        return TbDbObjectId::kNull;
    return id;
}

// "ACAD_FILTER" of the extension dictionary, made when missing; null when it cannot be.
TbDbObjectId filterDictionaryOf(TbDbObject& owner)
{
    // Creating the extension dictionary changes the owner, and it stays even if a later step
    // fails. Use getSpatialFilter for a lookup that creates nothing.
    if (owner.extensionDictionary().isNull())
        owner.createExtensionDictionary();
    TbDbObjectPointer<TbDbDictionary> extension(owner.extensionDictionary(), TbDb::kForWrite);
    if (extension.object() == nullptr)
        return TbDbObjectId::kNull;
    TbDbObjectId id;
    if (extension->getAt(kFilterDictionary, id) == Kcad::eOk)
        return id;
    auto* filters = new TbDbDictionary();
    // On success the dictionary has taken the new object, which is still open and must be closed.
    // On failure nobody else holds it, so it is deleted.
    if (extension->setAt(kFilterDictionary, filters, id) != Kcad::eOk) {
        delete filters;
        return TbDbObjectId::kNull;
    }
    filters->close();
    return id;
}

// Brings an erased object back and leaves any other untouched. The final true of the open call
// asks for erased objects too.
void unerase(TbDbObjectId id)
{
    if (!id.isObjectEraseSataus())
        return;
    TbDbObject* object = nullptr;
    if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForWrite, true) == Kcad::eOk && object != nullptr) {
        object->erase(false);
        object->close();
    }
}

} // namespace

// Follows extension dictionary, filter dictionary and filter entry. A missing step gives a null
// id, and nothing is created on the way.
TbDbObjectId TbDbBlockReference::getSpatialFilter() const
{
    const TbDbObjectId filters = entryOf(extensionDictionary(), kFilterDictionary);
    return filters.isNull() ? filters : entryOf(filters, kSpatialFilter);
}

// Returns the id of the clip filter, making one if there is none. A filter found in the dictionary
// is unerased if necessary and keeps its boundary; it is not reset. A null id means that the
// dictionary or the entry could not be made.
TbDbObjectId TbDbBlockReference::createSpatialFilter()
{
    const TbDbObjectId existing = getSpatialFilter();
    if (existing.isValid()) {
        unerase(existing);
        return existing;
    }
    const TbDbObjectId filtersId = filterDictionaryOf(*this);
    TbDbObjectPointer<TbDbDictionary> filters(filtersId, TbDb::kForWrite);
    if (filters.object() == nullptr)
        return TbDbObjectId::kNull;
    TbDbObjectId id;
    // A second lookup in the opened dictionary, so that an entry the first check did not accept is
    // reused and not replaced by a new filter.
    if (filters->getAt(kSpatialFilter, id) == Kcad::eOk) {
        unerase(id);
        return id;
    }
    auto* filter = new TbDbSpatialFilter();
    if (filters->setAt(kSpatialFilter, filter, id) != Kcad::eOk) {
        delete filter;
        return TbDbObjectId::kNull;
    }
    filter->close();
    return id;
}

// Gives this reference its own clone of a filter, so a later change to one does not reach the
// other. An existing filter is not overwritten: the answer is then false.
bool TbDbBlockReference::copySpatialFilter(TbDbObjectId filterId)
{
    if (getSpatialFilter().isValid() || filterId.isNull())
        return false;
    // The source is opened before filterDictionaryOf runs, so a source that cannot be read does
    // not leave new, empty dictionaries on this reference.
    TbDbObjectPointer<TbDbSpatialFilter> source(filterId, TbDb::kForRead);
    if (source.object() == nullptr)
        return false;
    TbDbObjectPointer<TbDbDictionary> filters(filterDictionaryOf(*this), TbDb::kForWrite);
    TbDbObjectId id;
    if (filters.object() == nullptr || filters->getAt(kSpatialFilter, id) == Kcad::eOk)
        return false;
    auto* copy = static_cast<TbDbObject*>(source->clone());
    if (copy == nullptr)
        return false;
    if (filters->setAt(kSpatialFilter, copy, id) != Kcad::eOk) {
        delete copy;
        return false;
    }
    copy->close();
    return true;
}

bool TbDbBlockReference::copySpatialFilter(const TbDbBlockReference* reference)
{
    assertWriteEnabled(true, true, true, true, true);
    return reference != nullptr && copySpatialFilter(reference->getSpatialFilter());
}

// Gives the clip boundary in block coordinates. Pass an empty array: the two-point case appends to
// it, and the transform at the end runs over everything in it. Without a filter the array is left
// alone and inverted is false.
void TbDbBlockReference::getTbDbSpatialFilterBoundary(TbArray<TbGePoint2d>& points, bool& inverted) const
{
    inverted = false;
    TbDbObjectPointer<TbDbSpatialFilter> filter(getSpatialFilter(), TbDb::kForRead);
    if (filter.object() == nullptr)
        return;
    const TbDbSpatialFilterImp* imp = filter->spatialFilterImp();
    inverted = imp->m_inverted;
    // Two stored points stand for a rectangle, so the corners come from polygon(); a longer
    // boundary is already the outline.
    if (imp->m_boundary.length() == 2) {
        const TbArray<TbGePoint2d> corners = imp->polygon();
        for (int i = 0; i < corners.length(); ++i)
            points.append(corners[i]);
    } else {
        points = imp->m_boundary;
    }
    // The inverse of m_clipBound is applied first and m_inverseBlock after it. The points enter
    // with z = 0, and the resulting z is dropped.
    const TbGeMatrix3d toBlock = imp->m_inverseBlock * imp->m_clipBound.inverse();
    for (int i = 0; i < points.length(); ++i) {
        TbGePoint3d point(points[i].x, points[i].y, 0.0);
        point.transformBy(toBlock);
        points[i].set(point.x, point.y);
    }
}

// Refreshes the cached clip test for the given composed transform. With no cached test and no
// request to search, it returns at once, which spares unclipped references the dictionary lookup
// on each call.
void TbDbBlockReference::InitFilter(const TbGeMatrix3d& composed)
{
    if (m_pFilter == nullptr) {
        if (!isReFindFilter())
            return;
        // The request is cleared before the search, so a reference without a filter is searched
        // once per request and not on every call.
        setReFindFilter(false);
        m_filterId = getSpatialFilter();
    }
    // The filter is opened again on every call (the cache keeps its id, never a pointer to it), and
    // the cached clip test is re-initialised from it in place.
    TbDbObjectPointer<TbDbSpatialFilter> filter(m_filterId, TbDb::kForRead);
    // The filter is gone or cannot be opened, so the cached test is dropped too; otherwise the
    // reference would stay clipped by a boundary that no longer exists.
    if (filter.object() == nullptr) {
        delete m_pFilter;
        m_pFilter = nullptr;
        m_filterId = TbDbObjectId::kNull;
        return;
    }
    KvFilter* refreshed = filter->spatialFilterImp()->CreateKvFilter(composed.inverse(), m_pFilter);
    // With a null result the old test is still owned here and would leak once the pointer is
    // overwritten.
    if (refreshed == nullptr)
        delete m_pFilter;
    m_pFilter = refreshed;
}

// Answers false until InitFilter has built a clip test.
bool TbDbBlockReference::getClipPoints(TbArray<TbGePoint2d>* points) const
{
    return m_pFilter != nullptr && m_pFilter->initClipPoints(points, false);
}

// ---- Attributes ------------------------------------------------------------------------------------

template <class F> void TbDbBlockReference::forEachAttribute(F f)
{
    // Opens each attribute for writing and passes it to f. Ids that cannot be opened as an
    // attribute are skipped without an error.
    if (m_pAttributes == nullptr)
        return;
    // Applies to a reference outside any database and lives through the whole loop, so it is in
    // force for every open and close below.
    std::optional<CDisableCloseOption> noClose;
    if (database() == nullptr)
        noClose.emplace();
    // Works on a copy of the ids, so the loop stays valid even if f changes the reference's list.
    const std::list<TbDbObjectId> ids = *m_pAttributes;
    for (const TbDbObjectId& id : ids) {
        TbDbObjectPointer<TbDbAttribute> attribute(id, TbDb::kForWrite);
        if (attribute.object() == nullptr)
            continue;
        // When the reference has no database but its attributes do, undo recording is switched off
        // on the attribute's database. Being declared after the pointer, the guard ends before the
        // attribute is closed.
        std::optional<CNoRecordUndoManager> noUndo;
        if (database() == nullptr && attribute->database() != nullptr)
            noUndo.emplace(attribute->database()->undoController(), false);
        f(*attribute.object());
    }
}

// Forgets the attributes without erasing them. The pointer must become null, since the other
// methods take null to mean no attributes and the destructor deletes it again.
void TbDbBlockReference::clearAttributes()
{
    delete m_pAttributes;
    m_pAttributes = nullptr;
}

// Adds an attribute at the end of the list. In a database the object is added there and gets this
// reference as owner; outside one it must already live in a database, and just its id is recorded.
// On failure the list is unchanged and the object is still the caller's to delete; on success it
// is still open and the caller closes it.
Kcad::ErrorStatus TbDbBlockReference::appendAttribute(TbDbObjectId& id, TbDbEntity* attribute)
{
    assertWriteEnabled(true, true, true, true, true);
    if (attribute == nullptr)
        return Kcad::eInvalidInput;
    if (TbDbDatabase* db = database()) {
        const Kcad::ErrorStatus status = db->addTbDbObject(id, attribute);
        if (status != Kcad::eOk)
            return status;
        attribute->setOwnerId(objectId(), db);
    } else {
        if (attribute->database() == nullptr || attribute->objectId().isNull())
            return Kcad::eNotInDatabase;
        id = attribute->objectId();
    }
    if (m_pAttributes == nullptr)
        m_pAttributes = new std::list<TbDbObjectId>();
    m_pAttributes->push_back(id);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbBlockReference::appendAttribute(TbDbEntity* attribute)
{
    TbDbObjectId id;
    return appendAttribute(id, attribute);
}

// Returns a new iterator, or null when there is no list, so callers must test the result before
// using it.
TbDbObjectIterator* TbDbBlockReference::attributeIterator() const
{
    assertReadEnabled();
    return m_pAttributes != nullptr ? new TbDbObjectIterator(*m_pAttributes) : nullptr;
}

void TbDbBlockReference::eraseAllAttribute()
{
    assertWriteEnabled(true, true, true, true, true);
    if (m_pAttributes == nullptr)
        return;
    // The objects are erased before the list goes, because their ids are known to this reference
    // through the list alone.
    for (const TbDbObjectId& id : *m_pAttributes) {
        TbDbObjectPointer<TbDbObject> attribute(id, TbDb::kForWrite);
        if (attribute.object() != nullptr)
            attribute->erase(true);
    }
    clearAttributes();
}

// Clones the attributes one by one and appends them to target, after any it already has. An
// attribute that cannot be opened, cloned or appended is skipped, and the answer is still true.
bool TbDbBlockReference::copyAtrributeImp(TbDbBlockReference* target) const
{
    if (target == nullptr || database() == nullptr || m_pAttributes == nullptr)
        return false;
    CDisableCloseOption noClose;
    for (const TbDbObjectId& id : *m_pAttributes) {
        TbDbObjectPointer<TbDbEntity> attribute(id, TbDb::kForRead);
        if (attribute.object() == nullptr)
            continue;
        auto* copy = static_cast<TbDbEntity*>(attribute->clone());
        if (copy == nullptr)
            continue;
        // An accepted copy is closed; a refused one has no other owner and is deleted.
        if (target->appendAttribute(copy) == Kcad::eOk)
            copy->close();
        else
            delete copy;
    }
    return true;
}

// Replaces the attributes of target, which must be in a database like this reference. If this
// reference has none, target ends up with none.
Kcad::ErrorStatus TbDbBlockReference::copyAttribute(TbDbBlockReference* target) const
{
    if (target == nullptr || database() == nullptr || target->database() == nullptr)
        return Kcad::eInvalidInput;
    target->eraseAllAttribute();
    copyAtrributeImp(target);
    return Kcad::eOk;
}

TbDbBlockReference* TbDbBlockReference::MyClone() const
{
    auto* copy = static_cast<TbDbBlockReference*>(clone());
    if (copy != nullptr)
        copyAtrributeImp(copy);
    return copy;
}

// Makes one attribute for each attribute definition in the block, in the block's order. The
// reference must have an id and no attributes yet. A definition that cannot be turned into an
// attribute is passed over, and the answer is still eOk.
Kcad::ErrorStatus TbDbBlockReference::createAttribute()
{
    assertWriteEnabled(true, true, true, true, true);
    if (m_pAttributes != nullptr && !m_pAttributes->empty())
        return kAttributesExist;
    if (objectId().isNull())
        return kNotInDatabase;
    // The ids are collected first, so that the iterator and the record are released before
    // blockTransform opens the record again and new objects are added to the database.
    std::vector<TbDbObjectId> definitions;
    {
        TbDbObjectPointer<TbDbBlockTableRecord> record(m_blockRecord, TbDb::kForRead);
        if (record.object() == nullptr)
            return Kcad::eNotBlockRecord;
        TbDbBlockTableRecordIterator* raw = nullptr;
        if (record->newIterator(raw, true, true) != Kcad::eOk || raw == nullptr)
            return Kcad::eInvalidInput;
        std::unique_ptr<TbDbBlockTableRecordIterator> iterator(raw);
        for (; !iterator->done(); iterator->step(true, true)) {
            TbDbObjectId id;
            iterator->getEntityId(id);
            TbDbObjectPointer<TbDbAttributeDefinition> definition(id, TbDb::kForRead);
            // The typed pointer yields an object for attribute definitions alone, which filters
            // out the block's other entities.
            if (definition.object() != nullptr)
                definitions.push_back(id);
        }
    }
    const TbGeMatrix3d transform = blockTransform(false);
    for (const TbDbObjectId& id : definitions)
        appendAttributeEx(id, &transform);
    return Kcad::eOk;
}

// Builds an attribute from a definition in the same database, moves it by transform if one is
// given, and appends it. The values are first copied in block coordinates.
Kcad::ErrorStatus TbDbBlockReference::appendAttributeEx(TbDbObjectId definitionId, const TbGeMatrix3d* transform)
{
    TbDbObjectPointer<TbDbAttributeDefinition> definition(definitionId, TbDb::kForRead);
    if (definition.object() == nullptr)
        return Kcad::eNotBlockRecord;
    if (database() == nullptr)
        return kNotInDatabase;
    if (definition->database() != database())
        return Kcad::eInvalidInput;
    auto* attribute = new TbDbAttribute();
    attribute->setVisibility(definition->visibility(), true);
    attribute->setPosition(definition->textImp()->m_position);
    // The z is also written straight into the implementation, here and for the alignment point, so
    // the definition's height is kept whatever the setter does with it.
    attribute->textImp()->m_position.z = definition->textImp()->m_position.z;
    attribute->setAlignmentPoint(definition->textImp()->m_alignmentPoint);
    attribute->textImp()->m_alignmentPoint.z = definition->textImp()->m_alignmentPoint.z;
    attribute->setOblique(definition->oblique());
    attribute->setRotation(definition->rotation());
    attribute->setHeight(definition->height());
    attribute->setColor(definition->color(), true);
    attribute->setLayer(definition->layerId(), true);
    attribute->setTextStyle(definition->textStyle());
    attribute->setWidthFactor(definition->widthFactor());
    const char* value = definition->textStringConst();
    // An attribute made from a definition without a default value shows the tag: value "" and tag
    // "NO" give the text "NO".
    attribute->setTextString(value != nullptr && *value != '\0' ? value : definition->tagConst());
    attribute->setHorizontalMode(definition->horizontalMode());
    attribute->setVerticalMode(definition->verticalMode());
    attribute->setTag(definition->tagConst());
    // A new attribute starts invisible, so this call is what makes it visible when the definition
    // is. The other three flags are not carried over.
    attribute->setInvisible(definition->isInvisible());
    // Comes after the setters, since a position set later would put block coordinates back over
    // the transformed ones.
    if (transform != nullptr)
        attribute->transformBy(*transform);
    const Kcad::ErrorStatus status = appendAttribute(attribute);
    if (status != Kcad::eOk) {
        delete attribute;
        return status;
    }
    attribute->recordGraphicsModified(false);
    attribute->close();
    return Kcad::eOk;
}

// ---- Filing ----------------------------------------------------------------------------------------

Kcad::ErrorStatus TbDbBlockReference::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus base = TbDbEntity::dwgOutFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    // The order is position, scale, rotation, block id, attribute ids, and dwgInFields must match
    // it. How far the record goes depends on the filer type.
    filer->writePoint3d(m_position);
    filer->writeScale3d(TbGeScale3d(m_scale[0], m_scale[1], m_scale[2]));
    filer->writeReal(m_rotation);
    const TbDb::FilerType type = filer->filerType();
    // A web file record ends after the placement, without the block id or the attributes.
    if (type == TbDb::kWebFileFiler)
        return Kcad::eOk;
    filer->writeHardPointerId(TbDbHardPointerId(m_blockRecord));
    // Just the deep clone record lists the attributes. They are written as hard ownership ids, the
    // kind of reference through which cloning reaches owned objects.
    if (type == TbDb::kDeepCloneFiler) {
        // A 32-bit count: a byte would lose attributes beyond 127.
        filer->writeInt32(m_pAttributes != nullptr ? static_cast<int>(m_pAttributes->size()) : 0);
        if (m_pAttributes != nullptr) {
            for (const TbDbObjectId& id : *m_pAttributes)
                filer->writeHardOwnershipId(TbDbHardOwnershipId(id));
        }
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbBlockReference::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus base = TbDbEntity::dwgInFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    const TbDb::FilerType type = filer->filerType();
    // The web record carries no attributes, so a list from before the read would be stale. The
    // block id is not in it either and keeps its old value.
    if (type == TbDb::kWebFileFiler)
        clearAttributes();
    Kcad::ErrorStatus status = filer->readPoint3d(&m_position);
    TbGeScale3d scale;
    if (status == Kcad::eOk)
        status = filer->readScale3d(&scale);
    // Scale and rotation are read into locals and stored after success, so a failed read leaves
    // the old values.
    if (status == Kcad::eOk) {
        m_scale[0] = KvNarrowToFloat(scale.sx);
        m_scale[1] = KvNarrowToFloat(scale.sy);
        m_scale[2] = KvNarrowToFloat(scale.sz);
    }
    double rotation = 0.0;
    if (status == Kcad::eOk)
        status = filer->readReal(&rotation);
    if (status == Kcad::eOk)
        m_rotation = KvNarrowToFloat(rotation);
    if (status != Kcad::eOk || type == TbDb::kWebFileFiler)
        return status;
    TbDbHardPointerId record;
    status = filer->readHardPointerId(&record);
    if (status == Kcad::eOk)
        m_blockRecord = record;
    // Other filer types stop here and leave the present attribute list as it is.
    if (status != Kcad::eOk || type != TbDb::kDeepCloneFiler)
        return status;
    clearAttributes();
    int count = 0;
    status = filer->readInt32(&count);
    // A count of zero leaves the list pointer null. If a read fails part way, the ids read so far
    // stay in the list and the failure is returned.
    for (int i = 0; i < count && status == Kcad::eOk; ++i) {
        TbDbHardOwnershipId id;
        status = filer->readHardOwnershipId(&id);
        if (status != Kcad::eOk)
            break;
        if (m_pAttributes == nullptr)
            m_pAttributes = new std::list<TbDbObjectId>();
        m_pAttributes->push_back(id);
    }
    return status;
}

TbDbObjectId TbDbBlockReference::GetInnerId() const
{
    return m_blockRecord;
}

// Changes the block id directly, without the write assertion that setBlockTableRecord makes.
void TbDbBlockReference::SetInnerId(TbDbObjectId id)
{
    m_blockRecord = id;
}

// Hands out the reference's own list, not a copy. It can be null, must not be deleted by the
// caller, and is gone after clearAttributes.
std::list<TbDbObjectId>* TbDbBlockReference::GetInnerListId() const
{
    return m_pAttributes;
}

// Copies the ids into the reference's own list; the argument stays with the caller. A null or
// empty list removes the present one.
void TbDbBlockReference::SetInnerListId(std::list<TbDbObjectId>* ids)
{
    if (ids == nullptr || ids->empty()) {
        clearAttributes();
        return;
    }
    if (m_pAttributes == nullptr)
        m_pAttributes = new std::list<TbDbObjectId>();
    *m_pAttributes = *ids;
    // Each attribute that can be opened gets this reference as owner, so that ownership agrees
    // with the list.
    for (const TbDbObjectId& id : *m_pAttributes) {
        KvIdListDirectWriteObject attribute(id);
        if (attribute.GetObject() != nullptr)
            attribute.GetObject()->setOwnerId(objectId(), database());
    }
}

// ---- Grips, extents, transforms and snaps ------------------------------------------------------------

Kcad::ErrorStatus TbDbBlockReference::getGripPoints(
    TbArray<TbGePoint3d>& points, TbArray<int>& osnapModes, TbArray<int>& geomIds) const
{
    // The order of the points is a contract with moveGripPointsAt, which receives them back as
    // indices. In box mode they are the low corner, the high corner and the middle; otherwise the
    // position, then one point per attribute that is visible and has text.
    assertReadEnabled();
    if ((Kv::GetArxDataFlag() & kBoxGrips) != 0) {
        TbDbExtents box;
        if (getGeomExtents(box) != Kcad::eOk)
            return Kcad::eOk;
        points.append(box.minPoint());
        points.append(box.maxPoint());
        // For a box from (0, 0, 0) to (4, 2, 0) this is (2, 1, 0).
        points.append(box.minPoint() + (box.maxPoint() - box.minPoint()) * 0.5);
        return Kcad::eOk;
    }
    points.append(m_position);
    if (m_pAttributes == nullptr)
        return Kcad::eOk;
    for (const TbDbObjectId& id : *m_pAttributes) {
        TbDbObjectPointer<TbDbAttribute> attribute(id, TbDb::kForRead);
        if (attribute.object() == nullptr || attribute->isInvisible() || *attribute->textStringConst() == '\0')
            continue;
        TbArray<TbGePoint3d> grips;
        attribute->getGripPoints(grips, osnapModes, geomIds);
        // Leaving out one attribute would shift the indices of those after it, since
        // moveGripPointsAt would still count it. So all points are withdrawn.
        if (grips.length() == 0) {
            points.setLogicalLength(0);
            return Kcad::eNotApplicable;
        }
        points.append(grips[0]);
    }
    return Kcad::eOk;
}

// Acts on the first index alone and reads it by the order of getGripPoints. The box grip flag must
// therefore be the same in both calls.
Kcad::ErrorStatus TbDbBlockReference::moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset)
{
    assertWriteEnabled(true, true, true, true, true);
    if (indices.length() == 0)
        return Kcad::eOk;
    const int index = indices[0];
    const auto moveAll = [&]() {
        m_position += offset;
        forEachAttribute([&](TbDbAttribute& attribute) {
            // Position and alignment point move together; shifting one of them would change how
            // the text is aligned.
            attribute.textImp()->m_position += offset;
            attribute.textImp()->m_alignmentPoint += offset;
        });
    };
    if ((Kv::GetArxDataFlag() & kBoxGrips) != 0) {
        TbDbExtents box;
        if (index == 2) {
            moveAll();
        } else if ((index == 0 || index == 1) && getGeomExtents(box) == Kcad::eOk) {
            // Dragging a corner scales the reference about the opposite one by the ratio of the
            // diagonals. With a box from (0, 0) to (3, 4) and the high corner moved by (3, 4), the
            // diagonal grows from 5 to 10 and the factor is 2.
            const TbGePoint3d moved = (index == 0 ? box.minPoint() : box.maxPoint()) + offset;
            const TbGePoint3d fixed = index == 0 ? box.maxPoint() : box.minPoint();
            const double before = (box.minPoint() - box.maxPoint()).length();
            const double after = (moved - fixed).length();
            // A zero length before would divide by zero, and a zero length after would shrink the
            // reference to a point, so both leave it unchanged.
            if (!KvT::IsZero(before, 1e-10) && !KvT::IsZero(after, 1e-10))
                transformBy(TbGeMatrix3d::scaling(after / before, fixed));
        }
        return Kcad::eOk;
    }
    if (index == 0) {
        moveAll();
        return Kcad::eOk;
    }
    if (m_pAttributes == nullptr)
        return Kcad::eOk;
    // Index 0 is the position, so attributes count from 1. The test for skipping must stay the
    // same as in getGripPoints, or the wrong attribute would move.
    int counted = 0;
    for (const TbDbObjectId& id : *m_pAttributes) {
        TbDbObjectPointer<TbDbAttribute> attribute(id, TbDb::kForWrite);
        if (attribute.object() == nullptr || attribute->isInvisible() || *attribute->textStringConst() == '\0')
            continue;
        if (++counted == index) {
            TbArray<int> first;
            first.append(0);
            attribute->moveGripPointsAt(first, offset);
            break;
        }
    }
    return Kcad::eOk;
}

// Takes the box the block record reports and carries its corners through the placement. For a
// turned reference the result can be larger than the tight box of the contents.
Kcad::ErrorStatus TbDbBlockReference::getGeomExtents(TbDbExtents& box, bool) const
{
    assertReadEnabled();
    // Reached again when the block contains itself, directly or through other blocks. Without this
    // test the calls would not end.
    if (isMeasuring(m_blockRecord))
        return Kcad::eNotApplicable;
    MeasuringScope scope(m_blockRecord);
    TbDbObjectPointer<TbDbBlockTableRecord> record(m_blockRecord, TbDb::kForRead);
    if (record.object() == nullptr)
        return Kcad::eNotApplicable;
    TbDbExtents blockBox;
    if (record->blockImp()->getGeomExtents(blockBox) != Kcad::eOk)
        return Kcad::eNotApplicable;
    // Closed before blockTransform, which opens the same record itself.
    record.close();
    transformedBox(blockBox, blockTransform(false), box);
    return Kcad::eOk;
}

// Measures the block entity by entity instead of asking the record for its box. External
// references are refused with eInvalidInput; a block with nothing measurable gives eNotApplicable.
Kcad::ErrorStatus TbDbBlockReference::getGeomExtentsImp(TbDbExtents& box, bool limit) const
{
    assertReadEnabled();
    if (isMeasuring(m_blockRecord))
        return Kcad::eNotApplicable;
    MeasuringScope scope(m_blockRecord);
    TbDbObjectPointer<TbDbBlockTableRecord> record(m_blockRecord, TbDb::kForRead);
    if (record.object() == nullptr)
        return Kcad::eNotApplicable;
    if (record->isFromExternalReference())
        return Kcad::eInvalidInput;
    TbDbBlockTableRecordIterator* raw = nullptr;
    if (record->newIterator(raw, true, true) != Kcad::eOk || raw == nullptr)
        return Kcad::eNotApplicable;
    std::unique_ptr<TbDbBlockTableRecordIterator> iterator(raw);
    if (limit) {
        int count = 0;
        for (; !iterator->done(); iterator->step(true, true))
            ++count;
        // With limit set, a block of 300 entities is still measured and one of 301 is not.
        // Counting has used up the iterator, so it is started again afterwards.
        if (count >= 301)
            return Kcad::eNotApplicable;
        iterator->start(true, true);
    }
    bool counted = false;
    TbDbExtents all;
    for (; !iterator->done(); iterator->step(true, true)) {
        TbDbObjectId id;
        iterator->getEntityId(id);
        if (id == objectId())
            break;
        TbDbObjectPointer<TbDbEntity> entity(id, TbDb::kForRead);
        // Attribute definitions are left out of the box, as are entities that are not visible. The
        // class comparison is exact, so a class derived from the definition would be measured.
        if (entity.object() == nullptr || entity->isA() == TbDbAttributeDefinition::desc()
            || entity->visibility() == TbDb::kInvisible)
            continue;
        TbDbExtents part;
        if (entity->getGeomExtents(part, true) != Kcad::eOk)
            continue;
        // The first part sets the box, so the initial contents of all do not enter the result.
        if (counted)
            all.addExt(part);
        else
            all.set(part.minPoint(), part.maxPoint());
        counted = true;
    }
    if (!counted)
        return Kcad::eNotApplicable;
    record.close();
    transformedBox(all, blockTransform(false), box);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbBlockReference::geomExtentsBestFit(TbDbExtents& box, const TbGeMatrix3d& transform) const
{
    const Kcad::ErrorStatus status = getGeomExtents(box, true);
    if (status != Kcad::eOk || transform == TbGeMatrix3d::kIdentity)
        return status;
    TbGePoint3d lo = box.minPoint();
    TbGePoint3d hi = box.maxPoint();
    lo.transformBy(transform);
    hi.transformBy(transform);
    box.set(lo, hi);
    return Kcad::eOk;
}

// Finds the rotation and scale factor of transform by following a vector of length 10 along X.
// Taking the difference of the two images cancels any translation. A quarter turn with scale 2
// gives (0, 20, 0), so factor is 2 and the angle pi/2.
double TbDbBlockReference::turnedRotation(const TbGeMatrix3d& transform, double& factor) const
{
    TbGePoint3d origin(0, 0, 0);
    TbGePoint3d tip(10, 0, 0);
    origin.transformBy(transform);
    tip.transformBy(transform);
    const TbGeVector3d v = tip - origin;
    factor = v.length() / 10.0;
    const double a = v.angleTo(TbGeVector3d::kXAxis, -TbGeVector3d::kZAxis);
    // With the normal pointing down, the plane is seen from behind and the same turn counts in the
    // other direction.
    return KvT::IsEqual(normal().z, -1.0, 1e-10) ? m_rotation - a : m_rotation + a;
}

// All three scales get the one factor measured along X, so the transform is expected to scale
// evenly. The normal is not changed here. Attributes get the full matrix, as they are stored in
// the owner's coordinates.
Kcad::ErrorStatus TbDbBlockReference::transformBy(const TbGeMatrix3d& transform)
{
    assertWriteEnabled(true, true, true, true, true);
    m_position.transformBy(transform);
    double factor = 1.0;
    m_rotation = KvNarrowToFloat(turnedRotation(transform, factor));
    for (float& scale : m_scale)
        scale = KvNarrowToFloat(scale * factor);
    forEachAttribute([&](TbDbAttribute& attribute) { attribute.transformBy(transform); });
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbBlockReference::transformByexplode(const TbGeMatrix3d& transform, const TbGeScale3d& outer)
{
    m_position.transformBy(transform);
    double factor = 1.0;
    double rotation = turnedRotation(transform, factor);
    // If the outer scale flips X alone, transform turns the X axis round and turnedRotation adds
    // pi. This second pi completes the full turn, and the flip is carried by the negative X scale
    // instead.
    if (outer.sx * outer.sy < 0.0)
        rotation += 3.1415927f; // pi as a float
    m_rotation = KvNarrowToFloat(rotation);
    const double signs[3] = { outer.sx, outer.sy, outer.sz };
    // factor is a length and has no sign, so the outer signs are applied per axis: scale 2, factor
    // 1.5 and a negative outer sign give -3.
    for (int i = 0; i < 3; ++i) {
        const double scaled = m_scale[i] * factor;
        m_scale[i] = KvNarrowToFloat(signs[i] < 0.0 ? -scaled : scaled);
    }
    forEachAttribute([&](TbDbAttribute& attribute) {
        attribute.transformBy(transform);
        // An attribute without an owner becomes this reference's; one that has an owner keeps it.
        if (attribute.ownerId().isNull())
            attribute.setOwnerId(objectId(), attribute.database());
    });
    return Kcad::eOk;
}

// Adds no snap points of its own and still answers eOk.
Kcad::ErrorStatus TbDbBlockReference::getOsnapPoints(TbDb::OsnapMode, int, const TbGePoint3d&, const TbGePoint3d&,
    const TbGeMatrix3d&, TbArray<TbGePoint3d>&, TbArray<int>&) const
{
    assertReadEnabled();
    return Kcad::eOk;
}

// Mirrors across the line through two points, which must differ to give it a direction. The flip
// is stored by turning the normal's z round and correcting the rotation; the scales keep their
// signs.
Kcad::ErrorStatus TbDbBlockReference::Mirror(TbGePoint3d first, TbGePoint3d second)
{
    assertWriteEnabled(true, true, true, true, true);
    if (first.isEqualTo(second, TbGeContext::gTol))
        return Kcad::eInvalidInput;
    m_position.transformBy(TbGeMatrix3d::mirroring(first, second));
    TbGeVector3d n = normal();
    n.z = -n.z;
    setNormal(n);
    TbGeVector3d d = second - first;
    // Points the line upwards, so swapping the two points does not change the outcome for a
    // sloping line.
    if (d.dotProduct(TbGeVector3d::kYAxis) < 0.0)
        d = -d;
    const double a = d.angleTo(TbGeVector3d::kXAxis, -TbGeVector3d::kZAxis);
    const double half = std::numbers::pi / 2;
    // The normal is read after the flip. Mirroring an upright reference across a vertical line
    // gives a = pi/2 and leaves the rotation as it was; a horizontal line with a = 0 adds pi.
    const double rotation = normal().z == -1.0 ? m_rotation + 2.0 * (half - a) : m_rotation + 2.0 * (a + half);
    m_rotation = KvNarrowToFloat(rotation);
    forEachAttribute([&](TbDbAttribute& attribute) { attribute.Mirror(first, second); });
    return Kcad::eOk;
}

#include "kit/db/OdDbDatabase.h"

#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbClasses.h"
#include "kit/db/OdDbDatabaseImpl.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbDictionaryWithDefault.h"
#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbRegAppTable.h"
#include "kit/db/OdDbSubentities.h"
#include "kit/db/OdDbSymUtil.h"
#include "kit/db/OdDbSymbolTable.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdRxClass.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

KV_RX_DEFINE_MEMBERS(
    OdDbDatabase, OdRxObject, L"AcDbDatabase", L"", L"ObjectDBX Classes", 0, 0, 0, &OdDbDatabase::pseudoConstructor)

namespace {

// The database joins the kit's start as soon as a program holds it; the hooks are also in place for a
// program that never starts the kit.
const bool g_layerRegistered = [] {
    odDbInstallHooks();
    odrxAddLayerHooks(&odDbStartLayer, nullptr);
    return true;
}();

} // namespace

OdRxObjectPtr OdDbDatabase::pseudoConstructor()
{
    return OdRxObjectPtr(new OdDbDatabase, kOdRxObjAttach);
}

OdSmartPtr<OdDbDatabase> OdDbDatabase::createObject()
{
    return OdSmartPtr<OdDbDatabase>(new OdDbDatabase, kOdRxObjAttach);
}

OdDbStub* OdDbDatabaseImpl::newStub(OdUInt64 handle)
{
    if (stubsUsedInLastChunk == kStubChunk) {
        void* block = std::aligned_alloc(kOdDbStubBlockBytes, kOdDbStubBlockBytes);
        if (block == nullptr)
            throw std::bad_alloc();
        auto* head = static_cast<OdDbStubBlockHead*>(block);
        head->database = self;
        head->reserved = 0;
        std::memset(head->unloaded, 0, sizeof head->unloaded);
        stubChunks.emplace_back(reinterpret_cast<OdDbStub*>(head + 1));
        stubsUsedInLastChunk = 0;
    }
    OdDbStub* stub = new (stubChunks.back().get() + stubsUsedInLastChunk++) OdDbStub;
    stub->handle = handle;
    handles.insert(stub);
    if (handle >= handseed)
        handseed = handle + 1;
    return stub;
}

OdDbStub* OdDbDatabaseImpl::stubOf(OdUInt64 handle)
{
    OdDbStub* stub = handles.find(handle);
    return stub != nullptr ? stub : newStub(handle);
}

OdDbDatabase::OdDbDatabase()
    : m_impl(std::make_unique<OdDbDatabaseImpl>(this))
{
}

OdDbDatabase::~OdDbDatabase()
{
    // Objects outliving the database (still held by a caller) lose their id; then the database's
    // references go.
    std::vector<OdDbObject*> objects;
    objects.reserve(m_impl->handles.size());
    m_impl->handles.forEach([&](OdDbStub* stub) {
        if (stub->object != nullptr) {
            objects.push_back(stub->object);
            stub->object->m_stub = nullptr;
            stub->object->m_owner = nullptr;
            stub->object = nullptr;
        }
    });
    // An object that only the database holds goes at once; the objects it held (the vertices of a
    // polyline, the attributes of a reference) are then held by the database alone and go in the next
    // round. What is left when a round frees nothing is held from outside.
    for (size_t freed = 1; freed != 0 && !objects.empty();) {
        const size_t before = objects.size();
        std::erase_if(objects, [](OdDbObject* object) {
            if (object->numRefs() > 1)
                return false;
            object->release();
            return true;
        });
        freed = before - objects.size();
    }
    const bool survivors = !objects.empty();
    for (OdDbObject* object : objects)
        object->release();
    if (survivors) {
        // The survivors may still hold ids of this database (a layer, an owner of a sub-object). Their
        // stubs stay readable, empty and without database, until the program ends.
        static std::vector<std::unique_ptr<OdDbStub, OdDbDatabaseImpl::StubBlockFree>> retired;
        for (auto& block : m_impl->stubChunks) {
            (reinterpret_cast<OdDbStubBlockHead*>(block.get()) - 1)->database = nullptr;
            retired.push_back(std::move(block));
        }
        m_impl->stubChunks.clear();
    }
}

void OdDbDatabase::release()
{
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

OdDbHostAppServices* OdDbDatabase::appServices() const
{
    return m_impl->services;
}

void OdDbDatabase::setAppServices(OdDbHostAppServices* services)
{
    m_impl->services = services;
}

// --- Handles ------------------------------------------------------------------------------------

OdDbHandle OdDbDatabase::handseed() const
{
    return OdDbHandle(m_impl->handseed);
}

void OdDbDatabase::setHandseed(const OdDbHandle& seed)
{
    if (seed.value() > m_impl->handseed)
        m_impl->handseed = seed.value();
}

OdDbObjectId OdDbDatabase::getOdDbObjectId(const OdDbHandle& handle, bool createIfNotFound)
{
    if (handle.isNull())
        return OdDbObjectId();
    OdDbStub* stub = m_impl->handles.find(handle.value());
    if (stub == nullptr && createIfNotFound)
        stub = m_impl->newStub(handle.value());
    return OdDbObjectId(stub);
}

OdDbObjectId OdDbDatabase::addOdDbObject(OdDbObject* object, OdDbObjectId ownerId, OdDbHandle handle)
{
    if (object == nullptr)
        throw OdError(eNullPtr);
    if (object->m_stub != nullptr)
        throw OdError(eAlreadyInDb);
    if (!ownerId.isNull() && ownerId.database() != this)
        throw OdError(eWrongDatabase);
    OdDbStub* stub = nullptr;
    if (!handle.isNull()) {
        stub = m_impl->handles.find(handle.value());
        if (stub == nullptr)
            stub = m_impl->newStub(handle.value());
        else if (stub->object != nullptr)
            stub = nullptr; // held by another object: a fresh handle instead
    }
    if (stub == nullptr)
        stub = m_impl->newStub(m_impl->handseed);
    object->addRef();
    stub->object = object;
    object->m_stub = stub;
    object->m_owner = ownerId;
    object->subAddedToDatabase();
    return OdDbObjectId(stub);
}

void OdDbDatabase::swapHandles(const OdDbObjectId& first, const OdDbObjectId& second)
{
    OdDbStub* a = first;
    OdDbStub* b = second;
    if (a == nullptr || b == nullptr)
        throw OdError(eNullObjectId);
    if (a->database() != this || b->database() != this)
        throw OdError(eWrongDatabase);
    if (a == b)
        return;
    m_impl->handles.erase(a->handle);
    m_impl->handles.erase(b->handle);
    std::swap(a->handle, b->handle);
    m_impl->handles.insert(a);
    m_impl->handles.insert(b);
}

bool OdDbDatabase::unloadObject(const OdDbObjectId& id)
{
    OdDbStub* stub = id;
    if (stub == nullptr || stub->database() != this) {
        return false;
    }
    OdDbObject* object = stub->object;
    if (object == nullptr || object->isErased() || object->numRefs() != 1) {
        return false;
    }
    // What the object owns through its list of sub-entities goes with it.
    std::vector<OdDbObjectId> owned;
    const bool entity = object->isKindOf(OdDbEntity::desc());
    if (entity && odDbKeepsSubentityList(static_cast<OdDbEntity*>(object))) {
        OdDbEntity* entity = static_cast<OdDbEntity*>(object);
        for (OdDbObjectIteratorPtr it = odDbSubentityIterator(entity); !it.isNull() && !it->done(); it->step()) {
            owned.push_back(it->objectId());
        }
        const OdDbObjectId end = odDbExistingSequenceEnd(entity);
        if (!end.isNull()) {
            owned.push_back(end);
        }
        if (object->numRefs() != 1) {
            return false;
        }
    }
    // A table record (never an entity) leaves its table's index of names; the table stays in memory.
    if (!entity && object->isKindOf(OdDbSymbolTableRecord::desc()) && object->m_owner != nullptr) {
        OdDbObject* owner = object->m_owner->object;
        if (owner != nullptr && owner->isKindOf(OdDbSymbolTable::desc()))
            static_cast<OdDbSymbolTable*>(owner)->recordUnloaded(static_cast<OdDbSymbolTableRecord*>(object));
    }
    stub->setUnloaded();
    object->m_stub = nullptr;
    object->m_owner = nullptr;
    stub->object = nullptr;
    ++m_impl->unloaded;
    object->release();
    for (const OdDbObjectId& sub : owned) {
        unloadObject(sub);
    }
    return true;
}

OdUInt64 OdDbDatabase::unloadedObjects() const
{
    return m_impl->unloaded;
}

OdUInt64 OdDbDatabase::unloadedObjectsAskedFor() const
{
    return m_impl->unloadedAskedFor;
}

void OdDbDatabase::noteUnloadedAskedFor()
{
    ++m_impl->unloadedAskedFor;
}

OdUInt64 OdDbDatabase::numObjectIds() const
{
    return m_impl->handles.size();
}

void OdDbDatabase::reserveObjectIds(OdUInt64 largest, OdUInt64 count)
{
    m_impl->handles.reserve(largest, static_cast<std::size_t>(std::min<OdUInt64>(count, OdUInt64(1) << 40)));
}

OdDbObjectIdArray OdDbDatabase::allObjectIds() const
{
    std::vector<OdDbStub*> stubs;
    stubs.reserve(m_impl->handles.size());
    m_impl->handles.forEach([&](OdDbStub* stub) { stubs.push_back(stub); });
    std::sort(stubs.begin(), stubs.end(), [](const OdDbStub* a, const OdDbStub* b) { return a->handle < b->handle; });
    OdDbObjectIdArray ids;
    ids.reserve(static_cast<unsigned>(stubs.size()));
    for (OdDbStub* stub : stubs)
        ids.append(OdDbObjectId(stub));
    return ids;
}

// --- Tables and dictionaries --------------------------------------------------------------------

OdDbObjectId OdDbDatabase::getBlockTableId() const
{
    return m_impl->wellKnown[kBlockTable];
}
OdDbObjectId OdDbDatabase::getLayerTableId() const
{
    return m_impl->wellKnown[kLayerTable];
}
OdDbObjectId OdDbDatabase::getTextStyleTableId() const
{
    return m_impl->wellKnown[kTextStyleTable];
}
OdDbObjectId OdDbDatabase::getLinetypeTableId() const
{
    return m_impl->wellKnown[kLinetypeTable];
}
OdDbObjectId OdDbDatabase::getViewTableId() const
{
    return m_impl->wellKnown[kViewTable];
}
OdDbObjectId OdDbDatabase::getUCSTableId() const
{
    return m_impl->wellKnown[kUCSTable];
}
OdDbObjectId OdDbDatabase::getViewportTableId() const
{
    return m_impl->wellKnown[kViewportTable];
}
OdDbObjectId OdDbDatabase::getRegAppTableId() const
{
    return m_impl->wellKnown[kRegAppTable];
}
OdDbObjectId OdDbDatabase::getDimStyleTableId() const
{
    return m_impl->wellKnown[kDimStyleTable];
}
OdDbObjectId OdDbDatabase::getNamedObjectsDictionaryId() const
{
    return m_impl->wellKnown[kNamedObjectsDictionary];
}

void OdDbDatabase::setWellKnownId(TableKind kind, OdDbObjectId id)
{
    if (kind < 0 || kind >= kTableKindCount)
        throw OdError(eInvalidInput);
    if (!id.isNull() && id.database() != this)
        throw OdError(eWrongDatabase);
    m_impl->wellKnown[kind] = id;
}

namespace {

OdDbObjectId recordIn(OdDbObjectId tableId, const OdChar* name)
{
    if (!tableId.isResident())
        return OdDbObjectId();
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject().get());
    return table.isNull() ? OdDbObjectId() : table->getAt(OdString(name));
}

} // namespace

OdDbObjectId OdDbDatabase::getModelSpaceId() const
{
    return recordIn(getBlockTableId(), L"*Model_Space");
}
OdDbObjectId OdDbDatabase::getPaperSpaceId() const
{
    return recordIn(getBlockTableId(), L"*Paper_Space");
}
OdDbObjectId OdDbDatabase::getLayerZeroId() const
{
    return recordIn(getLayerTableId(), L"0");
}
OdDbObjectId OdDbDatabase::getLinetypeByLayerId() const
{
    return recordIn(getLinetypeTableId(), L"ByLayer");
}
OdDbObjectId OdDbDatabase::getLinetypeByBlockId() const
{
    return recordIn(getLinetypeTableId(), L"ByBlock");
}
OdDbObjectId OdDbDatabase::getLinetypeContinuousId() const
{
    return recordIn(getLinetypeTableId(), L"Continuous");
}
OdDbObjectId OdDbDatabase::getRegAppAcadId() const
{
    return recordIn(getRegAppTableId(), L"ACAD");
}

OdDbObjectId OdDbDatabase::getLayerDefpointsId(bool createIfNotFound)
{
    OdDbObjectId id = recordIn(getLayerTableId(), L"Defpoints");
    if (id.isNull() && createIfNotFound) {
        OdDbLayerTablePtr table = OdDbLayerTable::cast(getLayerTableId().safeOpenObject(OdDb::kForWrite).get());
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
        layer->setName(L"Defpoints");
        layer->setIsPlottable(false);
        id = table->add(layer);
    }
    return id;
}

namespace {

// An entry of the named-objects dictionary, made when missing and asked for.
OdDbObjectId namedDictionary(OdDbDatabase& db, const OdChar* name, bool create, bool withDefault = false)
{
    const OdDbObjectId nodId = db.getNamedObjectsDictionaryId();
    if (!nodId.isResident())
        return OdDbObjectId();
    OdDbDictionaryPtr nod = OdDbDictionary::cast(nodId.openObject().get());
    if (nod.isNull())
        return OdDbObjectId();
    OdDbObjectId id = nod->getAt(OdString(name));
    if (id.isNull() && create) {
        OdDbDictionaryPtr dict;
        if (withDefault)
            dict = OdDbDictionaryWithDefault::createObject();
        else
            dict = OdDbDictionary::createObject();
        id = nod->setAt(OdString(name), dict);
    }
    return id;
}

} // namespace

OdDbObjectId OdDbDatabase::getGroupDictionaryId(bool createIfNotFound)
{
    return namedDictionary(*this, L"ACAD_GROUP", createIfNotFound);
}

OdDbObjectId OdDbDatabase::getLayoutDictionaryId(bool createIfNotFound)
{
    return namedDictionary(*this, L"ACAD_LAYOUT", createIfNotFound);
}

OdDbObjectId OdDbDatabase::getMLStyleDictionaryId(bool createIfNotFound)
{
    return namedDictionary(*this, L"ACAD_MLINESTYLE", createIfNotFound);
}

OdDbObjectId OdDbDatabase::getPlotSettingsDictionaryId(bool createIfNotFound)
{
    return namedDictionary(*this, L"ACAD_PLOTSETTINGS", createIfNotFound);
}

OdDbObjectId OdDbDatabase::getPlotStyleNameDictionaryId(bool createIfNotFound)
{
    return namedDictionary(*this, L"ACAD_PLOTSTYLENAME", createIfNotFound, true);
}

bool OdDbDatabase::newRegApp(const OdString& applicationName)
{
    OdDbRegAppTablePtr table = OdDbRegAppTable::cast(getRegAppTableId().safeOpenObject(OdDb::kForWrite).get());
    if (!table->getAt(applicationName).isNull())
        return false;
    OdDbRegAppTableRecordPtr record = OdDbRegAppTableRecord::createObject();
    record->setName(applicationName);
    table->add(record);
    return true;
}

OdDbObjectId OdDbDatabase::findLayoutNamed(const OdString& layoutName)
{
    const OdDbObjectId dictId = getLayoutDictionaryId(false);
    if (!dictId.isResident())
        return OdDbObjectId();
    OdDbDictionaryPtr dict = OdDbDictionary::cast(dictId.openObject().get());
    if (dict.isNull())
        return OdDbObjectId();
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
        OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject().get());
        if (!layout.isNull() && OdDbSymUtil::namesEqual(layout->getLayoutName(), layoutName))
            return it->objectId();
    }
    return OdDbObjectId();
}

OdDbObjectId OdDbDatabase::currentLayoutId()
{
    const OdDbObjectId blockId = getTILEMODE() ? getModelSpaceId() : getPaperSpaceId();
    if (!blockId.isResident())
        return OdDbObjectId();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject().get());
    return block.isNull() ? OdDbObjectId() : block->getLayoutId();
}

// --- Versions, loading, undo, files -------------------------------------------------------------

OdDb::DwgVersion OdDbDatabase::version() const
{
    return m_impl->version;
}
void OdDbDatabase::setOriginalFileVersion(OdDb::DwgVersion version)
{
    m_impl->version = version;
}
int OdDbDatabase::maintenanceReleaseVersion() const
{
    return m_impl->maintenanceRelease;
}
void OdDbDatabase::setMaintenanceReleaseVersion(int release)
{
    m_impl->maintenanceRelease = release;
}
OdString OdDbDatabase::getFilename() const
{
    return m_impl->fileName;
}
void OdDbDatabase::setFilename(const OdString& fileName)
{
    m_impl->fileName = fileName;
}
const OdBinaryData& OdDbDatabase::thumbnailBitmap() const
{
    return m_impl->thumbnail;
}
void OdDbDatabase::setThumbnailBitmap(const void* data, OdUInt32 size)
{
    m_impl->thumbnail.resize(data == nullptr ? 0 : size);
    if (data != nullptr && size != 0)
        std::memcpy(m_impl->thumbnail.data(), data, size);
}
bool OdDbDatabase::isDatabaseLoading() const
{
    return m_impl->loading;
}
void OdDbDatabase::setDatabaseLoading(bool loading)
{
    m_impl->loading = loading;
}
void OdDbDatabase::disableUndoRecording(bool disable)
{
    m_impl->undoDisabled = disable;
}
bool OdDbDatabase::isUndoRecordingDisabled() const
{
    return m_impl->undoDisabled;
}
void OdDbDatabase::closeInput()
{
    m_impl->inputClosed = true;
}
bool OdDbDatabase::isInputClosed() const
{
    return m_impl->inputClosed;
}

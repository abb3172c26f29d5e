/*
 * Holds what the proxy owns: the id list, the handles, the class names, a raw data block and a
 * resbuf chain. AddEnt and replaceOwnedIds change the id list, make the proxy the owner of the
 * entities and drop the kept extents box; forEachEntity then walks the list to open the entities.
 * The lists, the chain and the block are each released in their own way, so a new owner of such
 * memory must match the allocation.
 */
#include "database/entities/TbDbProxyEntityImp.h"

#include "database/core/KvIdListDirectWriteObject.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbProxyEntity.h"

#include <cstdlib>

namespace {

// The file class id of the proxy's own class, also before the runtime registered it.
short proxyClassNumber()
{
    const TbRxClass* cls = TbDbProxyEntity::desc();
    return cls != nullptr ? cls->GetFileId() : 43;
}

} // namespace

TbDbProxyEntityImp::TbDbProxyEntityImp(TbDbProxyEntity* proxy)
    : TbDbEntityImp(proxy)
    , m_pIds(new std::list<TbDbObjectId>())
    , m_pHandles(new std::vector<TbDbHandle>())
    , m_classNumber(proxyClassNumber())
{
}

TbDbProxyEntityImp::~TbDbProxyEntityImp()
{
    delete m_pIds;
    delete m_pHandles;
    Kv::tbutRelRb(m_pEntData);
    std::free(m_pData);
}

Kcad::ErrorStatus TbDbProxyEntityImp::AddEnt(TbDbEntity* entity)
{
    TbDbDatabase* db = database();
    if (db == nullptr)
        return Kcad::eNotInDatabase;
    TbDbObjectId id;
    // The id is appended only after the database has taken the entity, so a failed add leaves the
    // list and the kept box unchanged.
    if (const Kcad::ErrorStatus status = db->addTbDbObject(id, entity); status != Kcad::eOk)
        return status;
    entity->setOwnerId(objectId(), db);
    m_pIds->push_back(id);
    ExtentsCache_discard();
    return Kcad::eOk;
}

void TbDbProxyEntityImp::GetEnttityIds(std::list<TbDbObjectId>& ids) const
{
    ids = *m_pIds;
}

void TbDbProxyEntityImp::SetProxyClass(const KvStringA& name, short number)
{
    m_classNumber = number;
    m_className.SetString(name.data(), static_cast<int32_t>(name.size()));
}

void TbDbProxyEntityImp::GetProxyClass(KvStringA& name, short& number) const
{
    number = m_classNumber;
    name.assign(m_className.IsEmpty() ? std::string() : std::string(m_className.Buffer(), m_className.Length()));
}

void TbDbProxyEntityImp::setOdOriginalClassName(const char* name)
{
    m_odaClassName.SetString(name);
}

const char* TbDbProxyEntityImp::OdOriginalClassName() const
{
    return m_odaClassName.GetString();
}

Kcad::ErrorStatus TbDbProxyEntityImp::SetKvCustomEntityData(
    const std::vector<TbDbHandle>& handles, const std::list<TbDbObjectId>& ids, void* data, uint32_t length)
{
    m_state = kCustomEntityData;
    *m_pHandles = handles;
    // Handing in the block already held, as obtained from GetKvCustomEntityData, must not free it
    // before it is kept again.
    if (m_pData != data)
        std::free(m_pData);
    m_pData = data;
    // A null block forces the length to 0, so the length cannot announce bytes that do not exist.
    m_dataLength = data != nullptr ? length : 0;
    replaceOwnedIds(ids);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbProxyEntityImp::GetKvCustomEntityData(
    std::vector<TbDbHandle>& handles, std::list<TbDbObjectId>& ids, const void*& data, uint32_t& length) const
{
    handles = *m_pHandles;
    ids = *m_pIds;
    // The pointer is good until another block is set or the proxy is deleted.
    data = m_pData;
    length = m_dataLength;
    return Kcad::eOk;
}

void TbDbProxyEntityImp::SetKvSystemEntityData()
{
    m_state = kSystemEntityData;
}

void TbDbProxyEntityImp::SetEntData(resbuf* chain)
{
    if (chain != m_pEntData)
        Kv::tbutRelRb(m_pEntData);
    m_pEntData = chain;
}

void TbDbProxyEntityImp::replaceOwnedIds(const std::list<TbDbObjectId>& ids)
{
    *m_pIds = ids;
    ExtentsCache_discard();
    const TbDbObjectId self = objectId();
    for (const TbDbObjectId& id : *m_pIds) {
        KvIdListDirectWriteObject write(id);
        // An id without an object stays in the list; it just gets no owner.
        if (TbDbObject* object = write.GetObject())
            object->setOwnerId(self, database());
    }
}

void TbDbProxyEntityImp::forEachEntity(TbDb::OpenMode mode, const std::function<void(TbDbEntity*)>& visit) const
{
    // The loop walks the live list, so visit must not replace the list or remove ids from it. Each
    // entity pointer lives for one pass, ending before the next id is opened.
    for (const TbDbObjectId& id : *m_pIds) {
        TbDbObjectPointer<TbDbEntity> entity(id, mode);
        if (entity.object() != nullptr)
            visit(entity.object());
    }
}

#include "kit/db/OdDbSortentsTable.h"

#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDxfField.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

#include <algorithm>

KV_DB_DEFINE_MEMBERS(OdDbSortentsTable, OdDbObject, L"AcDbSortentsTable", L"SORTENTSTABLE", 0, 0, 0)

OdUInt64 OdDbSortentsTable::keyOf(const OdDbStub* entity) const
{
    for (const Pair& pair : m_pairs)
        if (pair.entity == entity)
            return pair.sortHandle;
    return entity->handle;
}

std::vector<OdDbStub*> OdDbSortentsTable::blockEntities() const
{
    std::vector<OdDbStub*> entities;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId().openObject().get());
    if (block.isNull())
        return entities;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
        entities.push_back(it->objectId());
    return entities;
}

void OdDbSortentsTable::getFullDrawOrder(OdDbObjectIdArray& ids, OdUInt8) const
{
    std::vector<OdDbStub*> entities = blockEntities();
    std::vector<std::pair<OdUInt64, OdDbStub*>> keyed;
    keyed.reserve(entities.size());
    for (OdDbStub* entity : entities)
        keyed.emplace_back(keyOf(entity), entity);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ids.clear();
    for (const auto& item : keyed)
        ids.append(OdDbObjectId(item.second));
}

void OdDbSortentsTable::getRelativeDrawOrder(OdDbObjectIdArray& ids, OdUInt8) const
{
    std::vector<std::pair<OdUInt64, OdDbObjectId>> keyed;
    for (const OdDbObjectId& id : ids)
        keyed.emplace_back(keyOf(id), id);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (unsigned i = 0; i < ids.size(); ++i)
        ids[i] = keyed[i].second;
}

void OdDbSortentsTable::setRelativeDrawOrder(const OdDbObjectIdArray& ids)
{
    std::vector<OdUInt64> keys;
    keys.reserve(ids.size());
    for (const OdDbObjectId& id : ids) {
        if (id.isNull())
            throw OdError(eNullObjectId);
        keys.push_back(keyOf(id));
    }
    std::sort(keys.begin(), keys.end());
    for (unsigned i = 0; i < ids.size(); ++i)
        setSortHandle(ids[i], OdDbHandle(keys[i]));
}

void OdDbSortentsTable::moveToBottom(const OdDbObjectIdArray& ids)
{
    OdDbObjectIdArray order;
    getFullDrawOrder(order);
    OdDbObjectIdArray wanted(ids);
    for (const OdDbObjectId& id : order)
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            wanted.append(id);
    setRelativeDrawOrder(wanted);
}

void OdDbSortentsTable::moveToTop(const OdDbObjectIdArray& ids)
{
    OdDbObjectIdArray order;
    getFullDrawOrder(order);
    OdDbObjectIdArray wanted;
    for (const OdDbObjectId& id : order)
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            wanted.append(id);
    wanted.append(ids);
    setRelativeDrawOrder(wanted);
}

OdDbHandle OdDbSortentsTable::sortHandle(OdDbObjectId entityId) const
{
    return entityId.isNull() ? OdDbHandle() : OdDbHandle(keyOf(entityId));
}

void OdDbSortentsTable::setSortHandle(OdDbObjectId entityId, OdDbHandle sortHandle)
{
    OdDbStub* entity = entityId;
    for (Pair& pair : m_pairs) {
        if (pair.entity == entity) {
            pair.sortHandle = sortHandle;
            return;
        }
    }
    m_pairs.push_back({ entity, sortHandle });
}

void OdDbSortentsTable::pairAt(unsigned index, OdDbObjectId& entityId, OdDbHandle& sortHandle) const
{
    const Pair& pair = m_pairs.at(index);
    entityId = pair.entity;
    sortHandle = pair.sortHandle;
}

void OdDbSortentsTable::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbSortentsTable");
    OdDbDxf::outFields(filer, *this, dxfFields());
    // Each entity with its sort handle: a run of pairs.
    for (const Pair& pair : m_pairs) {
        filer->wrObjectId(331, OdDbObjectId(pair.entity));
        filer->wrString(5, OdDbHandle(pair.sortHandle).ascii());
    }
}

std::span<const OdDbDxfField<OdDbSortentsTable>> OdDbSortentsTable::dxfFields()
{
    using Field = OdDbDxfField<OdDbSortentsTable>;
    static const Field fields[] = {
        KV_DXF_FIELD(330, kReference, o.m_block).unlessDefault(),
    };
    return fields;
}

OdResult OdDbSortentsTable::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbSortentsTable"))
        return eBadDxfSequence;
    OdDbObjectId entity;
    OdDbDxf::inFields(filer, *this, dxfFields(), [&](int code) {
        if (code == 331)
            entity = filer->rdObjectId();
        else if (code == 5 && !entity.isNull())
            setSortHandle(entity, OdDbHandle(filer->rdString()));
    });
    return eOk;
}

#include "kit/db/OdDbGroup.h"

#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDxfField.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

#include <algorithm>

KV_DB_DEFINE_MEMBERS(OdDbGroup, OdDbObject, L"AcDbGroup", L"GROUP", 0, 0, 0)

OdString OdDbGroup::name() const
{
    OdDbDictionaryPtr owner = OdDbDictionary::cast(ownerId().openObject().get());
    return owner.isNull() ? OdString() : owner->nameAt(objectId());
}

void OdDbGroup::append(OdDbObjectId entityId)
{
    if (entityId.isNull())
        throw OdError(eNullObjectId);
    if (has(entityId))
        return;
    m_entities.push_back(entityId);
    if (entityId.isResident() && !objectId().isNull())
        entityId.openObject(OdDb::kForWrite, true)->addPersistentReactor(objectId());
}

void OdDbGroup::append(const OdDbObjectIdArray& entityIds)
{
    for (const OdDbObjectId& id : entityIds)
        if (id.isNull())
            throw OdError(eNullObjectId);
    for (const OdDbObjectId& id : entityIds)
        append(id);
}

void OdDbGroup::remove(OdDbObjectId entityId)
{
    const auto it = std::find(m_entities.begin(), m_entities.end(), static_cast<OdDbStub*>(entityId));
    if (it == m_entities.end())
        return;
    m_entities.erase(it);
    if (entityId.isResident())
        entityId.openObject(OdDb::kForWrite, true)->removePersistentReactor(objectId());
}

void OdDbGroup::clear()
{
    while (!m_entities.empty())
        remove(OdDbObjectId(m_entities.back()));
}

bool OdDbGroup::has(OdDbObjectId entityId) const
{
    return std::find(m_entities.begin(), m_entities.end(), static_cast<OdDbStub*>(entityId)) != m_entities.end();
}

void OdDbGroup::allEntityIds(OdDbObjectIdArray& entityIds) const
{
    entityIds.clear();
    for (OdDbStub* stub : m_entities)
        if (stub->object == nullptr || !stub->object->isErased())
            entityIds.append(OdDbObjectId(stub));
}

void OdDbGroup::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbGroup");
    OdDbDxf::outFields(filer, *this, dxfFields());
    // The entities, each once (a run of references the list cannot hold).
    for (OdDbStub* stub : m_entities)
        if ((stub->object == nullptr || !stub->object->isErased()) && filer->includesObject(OdDbObjectId(stub)))
            filer->wrObjectId(340, OdDbObjectId(stub));
}

std::span<const OdDbDxfField<OdDbGroup>> OdDbGroup::dxfFields()
{
    using Field = OdDbDxfField<OdDbGroup>;
    static const Field fields[] = {
        KV_DXF_FIELD(300, kText, o.m_description),
        KV_DXF_FIELD(70, kInt16, o.m_anonymous),
        KV_DXF_FIELD(71, kInt16, o.m_selectable),
    };
    return fields;
}

OdResult OdDbGroup::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbGroup"))
        return eBadDxfSequence;
    m_entities.clear();
    OdDbDxf::inFields(filer, *this, dxfFields(), [&](int code) {
        if (code != 340)
            return;
        const OdDbObjectId id = filer->rdObjectId();
        if (!id.isNull() && !has(id))
            m_entities.push_back(id);
    });
    return eOk;
}

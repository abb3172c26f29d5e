#include "conversion/KvOptLastReplaceId.h"

#include "conversion/KvOptDatabase.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbGroup.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/tables/TbDbViewport.h"
#include "kit/db/OdDbGroup.h"
#include "kit/db/OdDbViewport.h"

KvOptLastReplaceId::KvOptLastReplaceId(KvOptDatabase* context)
    : m_context(context)
{
}

KvOptLastReplaceId::~KvOptLastReplaceId() = default;

void KvOptLastReplaceId::AddMap_KvViewport(TbDbObjectId ownViewport, OdDbObjectId odaClipEntity)
{
    m_viewportsKv2Od.emplace(ownViewport, odaClipEntity);
}

void KvOptLastReplaceId::AddMap_OdViewport(OdDbObjectId odaViewport, TbDbObjectId ownClipEntity)
{
    m_viewportsOd2Kv.emplace(odaViewport, ownClipEntity);
}

void KvOptLastReplaceId::AddMap_GroupKv2Od(const TbDbObjectId& ownGroup, const OdArray<OdDbObjectId>& odaMembers)
{
    m_groupsKv2Od.emplace(ownGroup, odaMembers);
}

void KvOptLastReplaceId::AddMap_GroupOd2Kv(const OdDbObjectId& odaGroup, const TbArray<TbDbObjectId>& ownMembers)
{
    m_groupsOd2Kv.emplace(odaGroup, ownMembers);
}

void KvOptLastReplaceId::DoReplace()
{
    Replace_Group();
    Relpace_Viewport();
}

TbDbObjectId KvOptLastReplaceId::engineIdOf(OdDbObjectId odaId) const
{
    // A kit entity the entity pass converted opened then, and may have left memory since.
    TbDbObjectId own;
    if (!converted(odaId, own))
        return TbDbObjectId();
    return own;
}

bool KvOptLastReplaceId::converted(OdDbObjectId odaId, TbDbObjectId& own) const
{
    TbDbDatabase* database = m_context->GetTbDatabase();
    TbDbDatabaseImp* imp = database != nullptr ? database->GetInteriorData() : nullptr;
    return imp != nullptr && m_context->m_entitiesOd2Tb.find(odaId, *imp->handleTable(), own);
}

bool KvOptLastReplaceId::opens(OdDbObjectId odaId) const
{
    TbDbObjectId own;
    return converted(odaId, own) || !odaId.openObject().isNull();
}

OdDbObjectId KvOptLastReplaceId::kitIdOf(TbDbObjectId ownId) const
{
    const auto found = m_context->m_entitiesTb2Od.find(ownId);
    return found == m_context->m_entitiesTb2Od.end() ? OdDbObjectId() : found->second;
}

TbArray<TbDbObjectId> KvOptLastReplaceId::ReplaceEntityId(OdArray<OdDbObjectId>* odaIds)
{
    TbArray<TbDbObjectId> ids;
    if (odaIds == nullptr)
        return ids;
    for (const OdDbObjectId& odaId : *odaIds) {
        const TbDbObjectId id = engineIdOf(odaId);
        if (!id.isNull())
            ids.append(id);
    }
    return ids;
}

OdArray<OdDbObjectId> KvOptLastReplaceId::ReplaceEntityId(TbArray<TbDbObjectId>* ownIds)
{
    OdArray<OdDbObjectId> ids;
    if (ownIds == nullptr)
        return ids;
    for (int i = 0; i < ownIds->length(); ++i) {
        const OdDbObjectId id = kitIdOf((*ownIds)[i]);
        if (!id.isNull())
            ids.append(id);
    }
    return ids;
}

void KvOptLastReplaceId::Replace_Group()
{
    if (m_context->IsReading()) {
        for (auto& [groupId, members] : m_groupsKv2Od) {
            TbDbObjectPointer<TbDbGroup> group(groupId, TbDb::kForWrite);
            if (group.openStatus() != Kcad::eOk)
                continue;
            group->append(ReplaceEntityId(&members));
        }
        return;
    }
    for (auto& [groupId, members] : m_groupsOd2Kv) {
        OdDbObjectPtr object = groupId.openObject(OdDb::kForWrite);
        if (object.isNull())
            continue;
        OdDbGroupPtr group = object; // another class raises OdError_NotThatKindOfClass
        group->append(ReplaceEntityId(&members));
    }
}

void KvOptLastReplaceId::Relpace_Viewport()
{
    if (m_context->IsReading()) {
        for (const auto& [viewportId, clipId] : m_viewportsKv2Od) {
            TbDbObjectPointer<TbDbViewport> viewport(viewportId, TbDb::kForWrite);
            if (viewport.openStatus() != Kcad::eOk || !opens(clipId))
                continue;
            viewport->setNonRectClipEntityId(engineIdOf(clipId));
        }
        return;
    }
    for (const auto& [viewportId, clipId] : m_viewportsOd2Kv) {
        OdDbObjectPtr object = viewportId.openObject(OdDb::kForWrite);
        if (object.isNull())
            continue;
        OdDbViewportPtr viewport = object; // another class raises OdError_NotThatKindOfClass
        const OdDbObjectId clip = kitIdOf(clipId);
        if (!clip.isNull())
            viewport->setNonRectClipEntityId(clip);
    }
}

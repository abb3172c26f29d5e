#include "display/instances/KvDisplayBlockReocrdInstanceSearchSpace.h"

#include "display/KvDispalyTable.h"
#include "display/KvDocArx.h"
#include "display/graphunit/GraphUnitOptForSearchSpace.h"
#include "display/instances/KvDisplayBlockReocrdInstance.h"
#include "display/instances/KvDisplayBlockReocrdSpace.h"
#include "display/instances/KvDisplayBlockReocrdSpaceInstanceDraw.h"
#include "display/store/KvSubEntityIdArray.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"

KvDisplayBlockReocrdInstanceSearchSpace::KvDisplayBlockReocrdInstanceSearchSpace()
{
    m_displayParam.pLineProperty = &m_lineProperty;
}

KvDisplayBlockReocrdInstanceSearchSpace::~KvDisplayBlockReocrdInstanceSearchSpace() { Clear(); }

bool KvDisplayBlockReocrdInstanceSearchSpace::Init(KvDocArx* doc)
{
    m_pDoc = doc;
    KvDispalyTable* table = doc->DisplayTable();
    if (m_pDisplayHandle != nullptr)
        table->RemoveRcord(m_pDisplayHandle);
    m_pDisplayHandle = table->CreateRecord(doc->View(), KvDisplay::kAuxiliarySpace);
    KvViewData* current = KvDisplay::GetViewData(table->DisplayHandle());
    KvViewData* own = KvDisplay::GetViewData(m_pDisplayHandle);
    if (current != nullptr && own != nullptr)
        current->copyTo(own);
    return true;
}

void KvDisplayBlockReocrdInstanceSearchSpace::Clear()
{
    if (m_pDoc != nullptr && m_pDisplayHandle != nullptr) {
        m_pDoc->DisplayTable()->RemoveRcord(m_pDisplayHandle);
        m_pDisplayHandle = nullptr;
    }
}

bool KvDisplayBlockReocrdInstanceSearchSpace::FreeBlockInstance(KvDisplayBlockReocrdInstance* instance)
{
    if (m_pDisplayHandle == nullptr || instance->m_pSearchUnit == nullptr)
        return false;
    SpaceData::stuGraphUnit* unit = instance->m_pSearchUnit;
    instance->setGraphUnit(nullptr);
    KvDisplay::RemoveSpaceData(unit, m_pDisplayHandle);
    return true;
}

void KvDisplayBlockReocrdInstanceSearchSpace::PrepareBuilder(GraphUnitOpt& builder, KvDisplayBlockReocrdInstance* instance)
{
    builder.m_pDisplayParam = &m_displayParam;
    builder.m_llUnitId = static_cast<long long>(reinterpret_cast<intptr_t>(instance));
    builder.m_llEntityId = builder.m_llUnitId;
    builder.m_pLastUnit = nullptr;
}

void KvDisplayBlockReocrdInstanceSearchSpace::CreateInstanceToSearchSpace(
    KvDisplayBlockReocrdInstance* instance, const TbGePoint3d& min, const TbGePoint3d& max)
{
    if (m_pDisplayHandle == nullptr)
        return;
    GraphUnitOptForSearchSpace builder(m_pDisplayHandle, -1);
    TbGePoint3d a = min;
    TbGePoint3d b = max;
    a.transformBy(instance->m_matrix);
    b.transformBy(instance->m_matrix);
    instance->setBoundDocLen(a.distanceTo(b));
    PrepareBuilder(builder, instance);
    builder.SelectLine(a, b);
    instance->setGraphUnit(builder.GetLastGraphUnitData());
}

void KvDisplayBlockReocrdInstanceSearchSpace::UpInstanceDrawDataForInstanceSearchSpace(
    const TbGePoint3d& min, const TbGePoint3d& max, KvViewData*, KvDisplayBlockReocrdSpaces*)
{
    if (m_pDisplayHandle == nullptr)
        return;
    std::vector<SpaceData::stuGraphUnit*> heads;
    SpaceData::stuGraphUnit* virtualUnits = nullptr;
    KvDisplay::GetDisplayDataAndVirtual(min, max, heads, virtualUnits, m_pDisplayHandle);
    for (SpaceData::stuGraphUnit* head : heads)
        for (SpaceData::stuGraphUnit* unit = head; unit != nullptr; unit = unit->pNextResult) {
            // Every unit of this store is the selection line of the instance it was made for, whose
            // address is the unit's owner word (the last word of its sub-entity path, else its id).
            const Kv::KvSubEntityIdArray* path = unit->pSubEntityIds;
            const long long owner = path != nullptr && path->pIds != nullptr && path->usCount > 0
                ? path->pIds[path->usCount - 1]
                : unit->llId;
            auto* instance = reinterpret_cast<KvDisplayBlockReocrdInstance*>(static_cast<intptr_t>(owner));
            if (instance == nullptr)
                continue;
            KvDisplayBlockReocrdSpace* space = instance->m_pSpace;
            (*instance->m_pLayerShown == 0 ? space->m_pHiddenLayerDraw : space->m_pInstanceDraw)
                ->m_visible.push_back(instance);
        }
}

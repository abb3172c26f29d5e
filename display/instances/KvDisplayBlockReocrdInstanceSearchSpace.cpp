#include "display/instances/KvDisplayBlockReocrdInstanceSearchSpace.h"

#include "display/KvDispalyTable.h"
#include "display/KvDocArx.h"
#include "display/gi/stuLineGraphProperty.h"
#include "display/instances/KvDisplayBlockReocrdInstance.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"

KvDisplayBlockReocrdInstanceSearchSpace::KvDisplayBlockReocrdInstanceSearchSpace()
{
    m_property.pWord0 = &m_property.words[0];
    m_property.pWord1 = &m_property.words[1];
    m_property.pLayerIsShow = &Kv::stuLineGraphProperty::s_dwLayerIsShowFromEmptyLayerRec;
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

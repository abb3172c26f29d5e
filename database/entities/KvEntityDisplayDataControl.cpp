#include "database/entities/KvEntityDisplayDataControl.h"

#include "database/core/IKvDisplay.h"
#include "database/core/KvIdList.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbEntityImp.h"

KvEntityDisplayDataControl::KvEntityDisplayDataControl(TbDbEntity* entity)
    : TbDbObjectImp(entity)
{
}

KvEntityDisplayDataControl::~KvEntityDisplayDataControl() = default;

void KvEntityDisplayDataControl::SetGraphUnit(Kv::stuGraphUnit* unit, const SpaceData* store)
{
    if (unit == nullptr) {
        m_link.reset();
        return;
    }
    if (m_link == nullptr)
        m_link = std::make_unique<Link>();
    m_link->unit = unit;
    m_link->store = store;
    m_link->generation = store != nullptr ? IKvDisplay::Instance().StoreGeneration(store) : 0;
}

Kv::stuGraphUnit* KvEntityDisplayDataControl::GraphUnitIn(void* displayHandle) const
{
    return m_link != nullptr ? IKvDisplay::Instance().GraphUnitIn(*this, displayHandle) : nullptr;
}

bool KvEntityDisplayDataControl::ClearGraphUnit(void* displayHandle)
{
    if (m_link == nullptr)
        return false;
    return IKvDisplay::Instance().ClearGraphUnit(*this, displayHandle);
}

void KvEntityDisplayDataControl::UpDisplay()
{
    IKvDisplay::Instance().UpDisplay(*this);
}

void KvEntityDisplayDataControl::OnObjectAttributeModiftEvent(unsigned flags)
{
    if ((flags & 2) != 0) {
        // A change of the geometry makes the captured display data stale: the entity draws its own.
        static_cast<TbDbEntityImp*>(this)->clearODDrawingOpenGLData();
        IKvDisplay::Instance().OnObjectAttributeModiftEvent(*this, flags);
    } else if ((flags & 1) != 0) {
        setStateFlag(kAttributeChanged, true);
    }
}

void KvEntityDisplayDataControl::OnObjectCloseEvent()
{
    if (publicObject() == nullptr || KvIdList::tbdbObjectOpenStatus(objectId()) != KvIdList::kOpenForWrite)
        return;
    IKvDisplay::Instance().OnObjectCloseEvent(*this);
    setStateFlag(kAttributeChanged, false);
}

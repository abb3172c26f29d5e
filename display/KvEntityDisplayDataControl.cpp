#include "display/KvEntityDisplayDataControl.h"

#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbEntityImp.h"

KvEntityDisplayDataControl::KvEntityDisplayDataControl(TbDbEntity* entity)
    : TbDbObjectImp(entity)
{
}

KvEntityDisplayDataControl::~KvEntityDisplayDataControl() = default;

void KvEntityDisplayDataControl::OnObjectAttributeModiftEvent(unsigned flags)
{
    // A change of the geometry makes the captured display data stale: the entity draws its own.
    if ((flags & 2) != 0)
        static_cast<TbDbEntityImp*>(this)->clearODDrawingOpenGLData();
}

void KvEntityDisplayDataControl::OnObjectCloseEvent()
{
}

void KvEntityDisplayDataControl::UpDisplay()
{
}

#include "display/vertex/KvGraphUnitBaseHelp.h"

#include "display/vertex/KvVBOObject.h"

void KvGraphUnitBaseHelp::Clear(SpaceData::stuGraphUnit* unit)
{
    if (unit == nullptr || ((unit->uiFlag & SpaceData::kFlagKindMask) >> 8) != SpaceData::kOpenGLObject)
        return;
    auto* record = static_cast<SpaceData::stuOpenGLObjectPropery*>(unit->pProperty);
    if (record == nullptr)
        return;
    delete record->pVBOObject; // with the objects chained behind it
    record->pVBOObject = nullptr;
}

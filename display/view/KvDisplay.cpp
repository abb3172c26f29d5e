#include "display/view/KvDisplay.h"

#include "display/KvViewBase.h"
#include "display/store/SpaceData.h"
#include "display/store/SpaceDataForGet.h"
#include "display/view/KvViewData.h"
#include "foundation/KvKernel.h"

namespace {

struct stuDisplayHandle {
    KvViewBase* pView = nullptr;
    SpaceData* pSpaceData = nullptr;
    KvViewData* pViewData = nullptr;
    Kv::stuLineGraphProperty lineProperty;
    KvDisplay::DisplayDataSpaceType spaceType = KvDisplay::kModelSpace;
};

long s_liveHandles = 0;
long s_dynamicRefreshes = 0;

stuDisplayHandle* record(void* handle)
{
    return static_cast<stuDisplayHandle*>(handle);
}

} // namespace

void* KvDisplay::InitDisplay(KvViewBase* view, DisplayDataSpaceType type)
{
    auto* handle = new stuDisplayHandle();
    handle->pView = view;
    handle->spaceType = type;
    handle->pSpaceData = new SpaceData(view);
    const double width = view != nullptr ? view->width() : 1000.0;
    const double height = view != nullptr ? view->height() : 1000.0;
    handle->pViewData = new KvViewData(handle, width, height, Kv::GetDefBkColor());
    handle->pSpaceData->SetViewData(handle->pViewData);
    ++s_liveHandles;
    return handle;
}

void KvDisplay::Release(void* handle)
{
    if (handle == nullptr)
        return;
    stuDisplayHandle* display = record(handle);
    delete display->pSpaceData;
    delete display->pViewData;
    delete display;
    --s_liveHandles;
}

KvViewBase* KvDisplay::TraitsView(void* handle)
{
    return handle != nullptr ? record(handle)->pView : nullptr;
}

SpaceData* KvDisplay::GetSpaceData(void* handle)
{
    return handle != nullptr ? record(handle)->pSpaceData : nullptr;
}

KvViewData* KvDisplay::GetViewData(void* handle)
{
    return handle != nullptr ? record(handle)->pViewData : nullptr;
}

Kv::stuLineGraphProperty* KvDisplay::GetLineGraphProperty(void* handle)
{
    return handle != nullptr ? &record(handle)->lineProperty : nullptr;
}

long KvDisplay::LiveHandleCount()
{
    return s_liveHandles;
}

SpaceDataForGet* KvDisplay::GetFastSelectData(
    double minX, double minY, double maxX, double maxY, void* handle, SpaceData::GetFlag, bool, unsigned int)
{
    SpaceData* store = GetSpaceData(handle);
    KvViewData* view = GetViewData(handle);
    if (store == nullptr || view == nullptr)
        return nullptr;
    TbGePoint3d low(minX, minY, 0.0);
    TbGePoint3d high(maxX, maxY, 0.0);
    low.transformBy(view->m_matDocToLogic);
    high.transformBy(view->m_matDocToLogic);
    return new SpaceDataForGet(store, store->FindUnits(low.x, low.y, high.x, high.y));
}

bool KvDisplay::ReSetSpaceData(void* handle)
{
    SpaceData* store = GetSpaceData(handle);
    if (store == nullptr)
        return false;
    store->ReSet();
    return true;
}

void KvDisplay::UpdateDynmicDrawDisplay(KvDocBase* doc, void* handle)
{
    if (doc != nullptr && handle != nullptr)
        ++s_dynamicRefreshes;
}

long KvDisplay::DynmicDrawDisplayCount()
{
    return s_dynamicRefreshes;
}

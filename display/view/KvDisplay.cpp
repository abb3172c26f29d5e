/*
 * Ties a display store and a view transform together behind one untyped handle, and runs queries
 * and redraws through it. Queries and updates reach the parts through GetSpaceData and
 * GetViewData, whose null results make them stop early. Selection queries map document coordinates
 * into the logic frame before asking the store, while the display-list queries pass their
 * rectangles on unmapped. UpdateDisplay and UpdateDynmicDrawDisplay collect units, start a new
 * pass and hand the lists to the view's rendering manager. The file-level counters are shared by
 * all handles.
 */
#include "display/view/KvDisplay.h"

#include "display/KvViewBase.h"
#include "display/store/SpaceData.h"
#include "display/store/SpaceDataForGet.h"
#include "display/view/KvViewData.h"
#include "display/KvDocBase.h"
#include "display/vertex/KvOpenGLRenderingManage.h"
#include "foundation/Kv3dBase.h"
#include "foundation/KvKernel.h"
#include "geometry/facade/TbGeMatrix2d.h"

#include <algorithm>
#include <cmath>

namespace {

// What a handle points to. The record owns pSpaceData and pViewData, which Release deletes; pView
// is borrowed and must be destroyed by someone else.
struct stuDisplayHandle {
    KvViewBase* pView = nullptr;
    SpaceData* pSpaceData = nullptr;
    KvViewData* pViewData = nullptr;
    Kv::stuLineGraphProperty lineProperty;
    KvDisplay::DisplayDataSpaceType spaceType = KvDisplay::kModelSpace;
};

// s_liveHandles goes up in InitDisplay and down in Release; the other two counters only grow.
long s_liveHandles = 0;
long s_dynamicRefreshes = 0;
long s_removals = 0;

// The cast is unchecked, so the pointer must come from InitDisplay and not yet have been released.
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
    // The view data receives the handle itself, so the record has to exist first. The store was
    // made before the view data and is linked to it afterwards.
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
    // The store was given a pointer to the view data, so it goes first, while that pointer is
    // still good.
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

// The result points into the handle's own record: writing through it changes the current property,
// and it dies with Release.
Kv::stuLineGraphProperty* KvDisplay::GetLineGraphProperty(void* handle)
{
    return handle != nullptr ? &record(handle)->lineProperty : nullptr;
}

long KvDisplay::LiveHandleCount()
{
    return s_liveHandles;
}

namespace {

// x mapped through (x, 0, 0) and y through (0, y, 0): the document-to-logic matrix is a scale and
// a translation, so this equals mapping the point.
void toLogic(const KvViewData* view, double& x, double& y)
{
    // With a scale of 2 and an x shift of 5, x = 3 becomes 11 whatever y is.
    TbGePoint3d px(x, 0.0, 0.0), py(0.0, y, 0.0);
    px.transformBy(view->m_matDocToLogic);
    py.transformBy(view->m_matDocToLogic);
    x = px.x;
    y = py.y;
}

// Maps the corner as one point, so both coordinates can contribute to each result, unlike in
// toLogic.
void toLogicPoint(const KvViewData* view, double& x, double& y)
{
    TbGePoint3d p(x, y, 0.0);
    p.transformBy(view->m_matDocToLogic);
    x = p.x;
    y = p.y;
}

// A logic value truncated toward zero to a 32-bit integer, held in that range first.
double truncated32(double v)
{
    // -3.7 becomes -3 and 5e9 becomes 2147483647. A NaN would pass through both calls, so the
    // caller has to reject it first.
    return std::trunc(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Whether the logic rectangle lies within the bounds of the store's root square.
bool insideRoot(const SpaceData* store, double minX, double minY, double maxX, double maxY)
{
    // Touching an edge still counts as inside.
    const SpaceData::stuSearchSpaceUnit& root = store->RootSearchSpace();
    return minX >= double(root.uiX1) && minY >= double(root.uiY1) && maxX <= double(root.uiX2)
        && maxY <= double(root.uiY2);
}

} // namespace

SpaceDataForGet* KvDisplay::GetFastSelectData(double minX, double minY, double maxX, double maxY, void* handle,
    SpaceData::GetFlag flag, bool useTwist, unsigned int options)
{
    SpaceData* store = GetSpaceData(handle);
    KvViewData* view = GetViewData(handle);
    if (store == nullptr || view == nullptr)
        return nullptr;
    toLogic(view, minX, minY);
    toLogic(view, maxX, maxY);
    return store->Get(minX, minY, maxX, maxY, flag, useTwist ? view->m_dViewTwist : 0.0, options);
}

SpaceDataForGet* KvDisplay::GetSubEntityData(double minX, double minY, double maxX, double maxY, void* handle,
    SpaceData::GetFlag flag, bool useTwist, unsigned int options)
{
    SpaceData* store = GetSpaceData(handle);
    KvViewData* view = GetViewData(handle);
    if (store == nullptr || view == nullptr)
        return nullptr;
    toLogic(view, minX, minY);
    toLogic(view, maxX, maxY);
    // Checked after mapping and before truncation: truncated32 would turn an infinity into an
    // ordinary corner at the end of the range and hide it.
    for (double v : { minX, minY, maxX, maxY })
        if (!std::isfinite(v))
            return nullptr;
    return store->GetSubEntity(truncated32(minX), truncated32(minY), truncated32(maxX), truncated32(maxY), flag,
        useTwist ? view->m_dViewTwist : 0.0, options);
}

bool KvDisplay::GetDataFromPointForFastExitWhenMessage(double x, double y, void* handle,
    const std::function<bool()>& abort, const std::function<void(SpaceData::stuGraphUnit*)>& found, double radius,
    bool wholeEntity, unsigned int options, SpaceData::GetFlag flag)
{
    SpaceData* store = GetSpaceData(handle);
    KvViewData* view = GetViewData(handle);
    if (store == nullptr || view == nullptr)
        return false;
    // The radius is in document units because it is applied before the mapping. With a pixel size
    // of 0.5 the default is 5, so x = 100 gives a window from 95 to 105.
    if (radius <= 0.0)
        radius = 10.0 * view->m_dPixelSize;
    double x1 = x - radius, y1 = y - radius, x2 = x + radius, y2 = y + radius;
    toLogicPoint(view, x1, y1);
    toLogicPoint(view, x2, y2);
    return store->GetForFastExitWhenMessage(x1, y1, x2, y2, flag, 0.0, abort, found, wholeEntity, options);
}

bool KvDisplay::GetFastSelectDataForFastExitWhenMessage(double minX, double minY, double maxX, double maxY,
    void* handle, SpaceData::GetFlag flag, const std::function<bool()>& abort,
    const std::function<void(SpaceData::stuGraphUnit*)>& found, bool wholeEntity, unsigned int options)
{
    SpaceData* store = GetSpaceData(handle);
    KvViewData* view = GetViewData(handle);
    if (store == nullptr || view == nullptr)
        return false;
    // The window goes to the store with a twist of 0; this query has no useTwist choice.
    toLogicPoint(view, minX, minY);
    toLogicPoint(view, maxX, maxY);
    return store->GetForFastExitWhenMessage(minX, minY, maxX, maxY, flag, 0.0, abort, found, wholeEntity, options);
}

bool KvDisplay::GetDisplayDataAndVirtual(const TbGePoint3d& p1, const TbGePoint3d& p2,
    std::vector<SpaceData::stuGraphUnit*>& out, SpaceData::stuGraphUnit*& virtualOut, void* handle)
{
    // Cleared before the checks, so a caller that gets false never sees an old pointer here.
    virtualOut = nullptr;
    SpaceData* store = GetSpaceData(handle);
    if (store == nullptr || GetViewData(handle) == nullptr)
        return false;
    // p1 and p2 are already logic coordinates and must not be mapped again.
    return store->GetForDisplayAndVirtual(p1.x, p1.y, p2.x, p2.y, out, virtualOut, true);
}

bool KvDisplay::GetDisplayDataAndVirtual(std::vector<SpaceData::stuGraphUnit*>& out,
    SpaceData::stuGraphUnit*& virtualOut, SpaceData::stuGraphUnit*& staticOut, void* handle)
{
    // Only virtualOut is cleared. staticOut is written only when the visible rectangle leaves the
    // root square, so the caller sets it to null beforehand, as UpdateDisplay does.
    virtualOut = nullptr;
    SpaceData* store = GetSpaceData(handle);
    KvViewData* view = GetViewData(handle);
    if (store == nullptr || view == nullptr)
        return false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    view->GetVisibleDocOrthRect(minX, minY, maxX, maxY, true);
    if (!insideRoot(store, minX, minY, maxX, maxY))
        staticOut = store->GetStaticObject();
    return store->GetForDisplayAndVirtual(minX, minY, maxX, maxY, out, virtualOut, false);
}

bool KvDisplay::GetAllDisplayDataAndVirtual(std::vector<SpaceData::stuGraphUnit*>& out,
    SpaceData::stuGraphUnit*& virtualOut, SpaceData::stuGraphUnit*& staticOut, void* handle)
{
    virtualOut = nullptr;
    SpaceData* store = GetSpaceData(handle);
    if (store == nullptr || GetViewData(handle) == nullptr)
        return false;
    // The query below covers 0 to c_uiX2 by 0 to c_uiY2. Static units are fetched only when the
    // root square differs from that area; otherwise staticOut keeps the caller's value.
    const SpaceData::stuSearchSpaceUnit& root = store->RootSearchSpace();
    if (root.uiX1 != 0 || root.uiY1 != 0 || root.uiX2 != SpaceData::c_uiX2 || root.uiY2 != SpaceData::c_uiY2)
        staticOut = store->GetStaticObject();
    return store->GetForDisplayAndVirtual(0, 0, SpaceData::c_uiX2, SpaceData::c_uiY2, out, virtualOut, false);
}

bool KvDisplay::GetAllStaticObjectDisplayData(SpaceData::stuGraphUnit*& out, void* handle)
{
    SpaceData* store = GetSpaceData(handle);
    // Here out is set on both paths, so the caller need not prepare it.
    if (store == nullptr || GetViewData(handle) == nullptr) {
        out = nullptr;
        return false;
    }
    out = store->GetStaticObject();
    return true;
}

bool KvDisplay::RebuildSearchSpace(void* handle, const TbGeMatrix2d& logicToLogic)
{
    SpaceData* store = GetSpaceData(handle);
    if (store == nullptr)
        return false;
    store->reBuildSearchSpace(logicToLogic);
    return true;
}

bool KvDisplay::RemoveSpaceData(SpaceData::stuGraphUnit* unit, void* handle)
{
    // Counts calls, not removals: a null unit or handle is counted too and also answers true.
    ++s_removals;
    SpaceData* store = GetSpaceData(handle);
    if (store != nullptr && unit != nullptr)
        store->DelGrapUnitAndPriPubConnection(unit);
    return true;
}

long KvDisplay::RemoveSpaceDataCount()
{
    return s_removals;
}

bool KvDisplay::SetEntityDisplayDataVirtualFalg(SpaceData::stuGraphUnit* unit, bool on)
{
    SpaceData::SetEntityDisplayDataVirtualFalg(unit, on);
    return true;
}

namespace {

// The integer part of a number of logic units, held in the unsigned range.
unsigned logicUnits(double v)
{
    // Converting a NaN or an out-of-range double to unsigned is undefined, so both are dealt with
    // first: 2.9 gives 2, -1 gives 0, and a NaN or infinity gives 0.
    return std::isfinite(v) ? unsigned(std::clamp(v, 0.0, 4294967295.0)) : 0u;
}

// Advances the manager's pass counter; past 65530 the store's pools forget what was drawn.
void nextPass(KvOpenGLRenderingManage* manager, SpaceData* store)
{
    manager->clearDrawData();
    ++manager->m_usDrawCount;
    // 0xFFFA is 65530, which is still used as a pass number. At 65531 the draw status is reset and
    // counting restarts at 1, not 0.
    if (manager->m_usDrawCount > 0xFFFA) {
        store->reSetDrawStatus();
        manager->m_usDrawCount = 1;
    }
}

} // namespace

bool KvDisplay::UpdateDisplay(KvDocBase* doc, void* handle, const cocos2d::Mat4*, const cocos2d::Mat4*)
{
    KvViewBase* viewBase = doc != nullptr ? doc->View() : nullptr;
    KvOpenGLRenderingManage* manager = viewBase != nullptr ? viewBase->renderingManage() : nullptr;
    SpaceData* store = GetSpaceData(handle);
    KvViewData* view = GetViewData(handle);
    if (manager == nullptr || store == nullptr || view == nullptr)
        return false;
    // The second argument is true when no regeneration is pending. The flag must be read here,
    // before the next line clears it.
    manager->updateOpenGLDisplayData(handle, !viewBase->isNeedRegen());
    viewBase->setNeedRegen(false);
    std::vector<SpaceData::stuGraphUnit*> units;
    SpaceData::stuGraphUnit* virtualUnits = nullptr;
    SpaceData::stuGraphUnit* staticUnits = nullptr;
    // In 3D mode the window query is skipped: units stays empty, virtualUnits stays null, and only
    // the static units are drawn.
    if (Kv3d::Kv3dBase::s_pInstance == nullptr || !Kv3d::Kv3dBase::s_pInstance->is3dMode())
        GetDisplayDataAndVirtual(units, virtualUnits, staticUnits, handle);
    else
        staticUnits = store->GetStaticObject();
    // One pixel in logic units. A pixel size of 0.5 and a scale of 4 give 2, so the manager gets
    // 4, 8, 8 and 56. Since lp is truncated before it is doubled, a pixel of 0.9 gives 1, 2, 3 and
    // 25.
    const double pixel = view->m_dPixelSize * view->m_dDocToLogicScale;
    const unsigned lp = logicUnits(2.0 * pixel);
    // nextPass clears the manager's draw data, so it has to run before setDrawData, or the new
    // lists would be lost.
    nextPass(manager, store);
    store->clearClipPointsTempDrawData();
    manager->setDrawData(units, virtualUnits, staticUnits, lp, 2 * lp, logicUnits(4.0 * pixel), logicUnits(28.0 * pixel));
    return true;
}

bool KvDisplay::UpdateEmptyDisplay(KvDocBase*)
{
    return true;
}

bool KvDisplay::ReSetSpaceData(void* handle)
{
    SpaceData* store = GetSpaceData(handle);
    if (store == nullptr)
        return false;
    // Only the store's content goes; the handle, its view data and its line property stay usable.
    store->ReSet();
    return true;
}

void KvDisplay::UpdateDynmicDrawDisplay(KvDocBase* doc, void* handle)
{
    if (doc == nullptr || handle == nullptr)
        return;
    // Counted before the manager is looked up, so a refresh for a view without one still counts,
    // while a null doc or handle does not.
    ++s_dynamicRefreshes;
    KvViewBase* viewBase = doc->View();
    KvOpenGLRenderingManage* manager = viewBase != nullptr ? viewBase->renderingManage() : nullptr;
    SpaceData* store = GetSpaceData(handle);
    KvViewData* view = GetViewData(handle);
    if (manager == nullptr || store == nullptr || view == nullptr)
        return;
    // Passes true without consulting the view's regeneration flag, which stays set for the next
    // UpdateDisplay.
    manager->updateOpenGLDisplayData(handle, true);
    std::vector<SpaceData::stuGraphUnit*> units;
    // Takes the store's units without a visible-window query, so no virtual or static list is
    // handed over below.
    store->GetAllOpenGLObject(units);
    const double pixel = view->m_dPixelSize * view->m_dDocToLogicScale;
    const unsigned lp = logicUnits(3.0 * view->m_dPixelSize);
    nextPass(manager, store);
    manager->setDrawData(units, nullptr, nullptr, lp, 2 * lp, logicUnits(5.0 * pixel), logicUnits(20.0 * pixel));
}

long KvDisplay::DynmicDrawDisplayCount()
{
    return s_dynamicRefreshes;
}

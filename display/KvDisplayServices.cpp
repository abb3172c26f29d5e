/*
 * Carries out the database side's display requests by passing them on to the document, the view
 * data behind a display handle, the entity link or the selection code. Document calls work on the
 * KvDocArx they are given, while view calls on a handle first look up its KvViewData and stop when
 * there is none. The class adds no fields of its own, so the state lives in the documents, views
 * and stores it reaches. The selection calls run a query and copy the ids out before the query's
 * result goes away.
 */
#include "display/KvDisplayServices.h"

#include "display/KvDispalyTable.h"
#include "display/KvDocArx.h"
#include "display/KvEntityDisplayLink.h"
#include "display/KvEntityUpDisplayManager.h"
#include "display/KvLayoutBackground.h"
#include "display/KvLayoutViewport.h"
#include "display/KvViewArx.h"
#include "display/KvViewBase.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/select/KrxDbgSelSet.h"
#include "display/store/KvSubEntityIdArray.h"
#include "display/store/SpaceData.h"
#include "display/store/SpaceDataForGet.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvRegen.h"
#include "display/view/KvViewData.h"

void KvDisplayServices::Install()
{
    // The static pointer is initialised once, even when threads arrive together, and a later call
    // passes the same object to Init again. Because the object is on the heap and is not deleted,
    // it stays valid while static objects are destroyed at program exit.
    static KvDisplayServices* const services = new KvDisplayServices();
    IKvDisplay::Init(services);
}

KvDocArx* KvDisplayServices::DocArx(KvDocBase* document)
{
    // A null document, or one that is not a KvDocArx at run time, gives null.
    return dynamic_cast<KvDocArx*>(document);
}

KvDocBase* KvDisplayServices::DocBase(KvDocArx* document)
{
    // The implicit upcast needs the full KvDocArx type, so its header has to stay included; null
    // stays null.
    return document;
}

TbApDocument* KvDisplayServices::TbApDoc(KvDocArx* document)
{
    return document != nullptr ? document->TbApDoc() : nullptr;
}

TbDbHostApplicationServices* KvDisplayServices::AppServices(KvDocArx* document)
{
    return document != nullptr ? document->AppServices() : nullptr;
}

TbDbDatabase* KvDisplayServices::DataBase(KvDocArx* document)
{
    return document != nullptr ? document->DataBase() : nullptr;
}

void* KvDisplayServices::DisplayHandle(KvDocBase* document)
{
    return document != nullptr ? document->DisplayHandle() : nullptr;
}

void* KvDisplayServices::DisplayHandle(KvDocArx* document)
{
    return document != nullptr ? document->DisplayHandle() : nullptr;
}

void KvDisplayServices::SetCurDisplayData(KvDocArx* document, void* displayHandle)
{
    // Without a document or a table the request is dropped. The handle itself is passed on
    // unchecked, null included.
    if (document != nullptr && document->DisplayTable() != nullptr)
        document->DisplayTable()->SetCurDisplayData(displayHandle);
}

void KvDisplayServices::ClearOpenGL(KvDocArx* document)
{
    // The test of the document sits inside the initialiser, so view is null for a missing document
    // as well as for a missing view.
    if (KvViewArx* view = document != nullptr ? document->ViewArx() : nullptr)
        view->clearOpenGL();
}

void KvDisplayServices::ClearDisplayTable(KvDocArx* document)
{
    if (KvDispalyTable* table = document != nullptr ? document->DisplayTable() : nullptr)
        table->Clear();
}

KvLayoutViewportComponent* KvDisplayServices::GetModelSpaceViewprotComponent(KvDocArx* document)
{
    return document != nullptr ? document->GetModelSpaceViewprotComponent() : nullptr;
}

bool KvDisplayServices::GetViewWindowSize(KvDocArx* document, double& width, double& height)
{
    KvViewBase* view = document != nullptr ? document->View() : nullptr;
    if (view == nullptr)
        return false;
    width = view->width();
    height = view->height();
    return true;
}

bool KvDisplayServices::SetViewWindowSize(KvDocArx* document, int width, int height, int x, int y)
{
    KvViewBase* view = document != nullptr ? document->View() : nullptr;
    if (view == nullptr)
        return false;
    view->setSize(width, height, x, y);
    return true;
}

bool KvDisplayServices::GetPixelSize(void* displayHandle, double& size)
{
    const KvViewData* view = KvDisplay::GetViewData(displayHandle);
    if (view == nullptr)
        return false;
    size = view->m_dPixelSize;
    return true;
}

bool KvDisplayServices::GetViewDocBound(void* displayHandle, TbGePoint3d& min, TbGePoint3d& max)
{
    const KvViewData* view = KvDisplay::GetViewData(displayHandle);
    if (view == nullptr)
        return false;
    view->GetViewDocBound(min, max);
    return true;
}

bool KvDisplayServices::GetViewPixels(void* displayHandle, double& width, double& height)
{
    const KvViewData* view = KvDisplay::GetViewData(displayHandle);
    if (view == nullptr)
        return false;
    width = view->GetVxlong();
    height = view->GetVylong();
    return true;
}

bool KvDisplayServices::ViewToDocument(void* displayHandle, double x, double y, TbGePoint3d& point)
{
    const KvViewData* view = KvDisplay::GetViewData(displayHandle);
    if (view == nullptr)
        return false;
    // The position goes in with z 0. The matrix acts on what VToS returns, not on the view
    // position, so the two steps cannot be swapped.
    point = view->VToS(TbGePoint3d(x, y, 0.0));
    point.transformBy(view->m_matSmallToDoc);
    return true;
}

bool KvDisplayServices::GetViewTwist(void* displayHandle, double& twist)
{
    const KvViewData* view = KvDisplay::GetViewData(displayHandle);
    if (view == nullptr)
        return false;
    twist = view->m_dViewTwist;
    return true;
}

bool KvDisplayServices::SetViewSize(void* displayHandle, double width, double height, bool& needRegen)
{
    KvViewData* view = KvDisplay::GetViewData(displayHandle);
    if (view == nullptr)
        return false;
    // needRegen is handed straight through, so without view data it keeps the value the caller
    // gave it.
    view->setViewSize(width, height, needRegen);
    return true;
}

bool KvDisplayServices::ZoomW(
    void* displayHandle, const TbGePoint3d& corner1, const TbGePoint3d& corner2, bool& needRegen)
{
    KvViewData* view = KvDisplay::GetViewData(displayHandle);
    if (view == nullptr)
        return false;
    view->ZoomW(corner1, corner2, needRegen);
    return true;
}

KvLayoutViewportComponent* KvDisplayServices::NewLayoutViewport(TbDbLayoutImp* layout, TbDbObjectId viewRecordId,
    KvDocArx* document, TbDbObjectId layoutBackgroundId, TbDbObjectId dwgBackgroundId)
{
    // No pointer to the new viewport is kept here, so this class cannot free it later.
    return new KvLayoutViewport(layout, viewRecordId, document, layoutBackgroundId, dwgBackgroundId);
}

void KvDisplayServices::SyncLayoutBackground(KvLayoutBackground* sheet, const TbGePoint3d& origin, double paperWidth,
    double paperHeight, double leftMargin, double rightMargin, double topMargin, double bottomMargin)
{
    if (sheet == nullptr)
        return;
    // The values are stored as given, with no check of margins against the paper size, and no
    // redraw is requested here.
    sheet->m_sheetOrigin = origin;
    sheet->m_dPaperWidth = paperWidth;
    sheet->m_dPaperHeight = paperHeight;
    sheet->m_dLeftMargin = leftMargin;
    sheet->m_dRightMargin = rightMargin;
    sheet->m_dTopMargin = topMargin;
    sheet->m_dBottomMargin = bottomMargin;
}

bool KvDisplayServices::Regen(TbApDocument* document, double factor, TbDbObjectId layoutId, bool recalc)
{
    // The Kv:: prefix is needed: a bare Regen would name this method, which would then call itself
    // without end.
    return Kv::Regen(document, factor, layoutId, recalc);
}

KvEntityUpDisplayManager* KvDisplayServices::NewEntityUpDisplayManager(TbDbDatabase* database)
{
    return new KvEntityUpDisplayManager(database);
}

void KvDisplayServices::ClearEntityUpDisplayManager(KvEntityUpDisplayManager* queue, bool clearFlags)
{
    // Clearing empties the queue through its own method and leaves the object alive for further
    // use; DeleteEntityUpDisplayManager is the call that ends it.
    if (queue != nullptr)
        queue->clear(clearFlags);
}

void KvDisplayServices::DeleteEntityUpDisplayManager(KvEntityUpDisplayManager* queue)
{
    // Deleting null is harmless, so no test is needed. The full type must be known here for its
    // destructor to run, and the caller's pointer is dangling afterwards.
    delete queue;
}

void KvDisplayServices::OnObjectAttributeModiftEvent(KvEntityDisplayDataControl& entity, unsigned flags)
{
    KvEntityDisplayLink::OnObjectAttributeModiftEvent(entity, flags);
}

void KvDisplayServices::OnObjectCloseEvent(KvEntityDisplayDataControl& entity)
{
    KvEntityDisplayLink::OnObjectCloseEvent(entity);
}

void KvDisplayServices::UpDisplay(KvEntityDisplayDataControl& entity)
{
    KvEntityDisplayLink::UpDisplay(entity);
}

Kv::stuGraphUnit* KvDisplayServices::GraphUnitIn(const KvEntityDisplayDataControl& entity, void* displayHandle)
{
    return KvEntityDisplayLink::GraphUnitIn(entity, displayHandle);
}

bool KvDisplayServices::ClearGraphUnit(KvEntityDisplayDataControl& entity, void* displayHandle)
{
    return KvEntityDisplayLink::ClearGraphUnit(entity, displayHandle);
}

uint64_t KvDisplayServices::StoreGeneration(const SpaceData* store)
{
    // A null store gives 0, which a caller cannot tell apart from a store whose Generation() is 0.
    return store != nullptr ? store->Generation() : 0;
}

void KvDisplayServices::PointSelect(
    const TbGePoint3d& point, const resbuf* filter, double aperture, TbArray<TbDbObjectId>& ids)
{
    KrxDbgSelSet selection;
    selection.pointSelect(point, filter, aperture);
    // The selection set is local and ends with this call, so the ids have to be copied into the
    // caller's array first.
    selection.asArray(ids);
}

bool KvDisplayServices::CrossingSelect(
    const TbGePoint3d& first, const TbGePoint3d& second, const resbuf* filter, TbArray<TbDbObjectId>& ids)
{
    KrxDbgSelSet selection;
    // Any status other than kStored ends the call before ids is touched.
    if (selection.crossingSelect(first, second, filter) != KrxDbgSelSet::kStored)
        return false;
    selection.asArray(ids);
    return true;
}

std::vector<TbDbObjectId> KvDisplayServices::GetFastSelectData(
    double minX, double minY, double maxX, double maxY, void* displayHandle)
{
    std::vector<TbDbObjectId> ids;
    // The pointer owns the query result, which is freed on each way out of the method. The units
    // are reached through it, so the loop below must finish with them before it goes.
    const std::unique_ptr<SpaceDataForGet> found(
        KvDisplay::GetFastSelectData(minX, minY, maxX, maxY, displayHandle, SpaceData::kGetEntityUnits, false, 0));
    if (found == nullptr)
        return ids;
    // The walk follows pNextResult, the link between the units of this result, until it reaches
    // null.
    for (const SpaceData::stuGraphUnit* unit = found->Data(); unit != nullptr; unit = unit->pNextResult) {
        const Kv::KvSubEntityIdArray* path = unit->pSubEntityIds;
        TbDbObjectId id;
        // The last id of the path wins over the unit's own id. With usCount 3 the id comes from
        // pIds[2]; with a null path or usCount 0 it comes from llId, which also keeps the index
        // from going below 0.
        id.setFromOldId(path != nullptr && path->usCount > 0 ? path->pIds[path->usCount - 1] : unit->llId);
        ids.push_back(id);
    }
    return ids;
}

std::unique_ptr<TbGiGraphUnitBuilder> KvDisplayServices::NewCurveBuilder(void* displayHandle)
{
    // The builder is created as a GraphUnitOpt but handed over as its base type, so callers depend
    // on the interface alone.
    return std::make_unique<GraphUnitOpt>(displayHandle, false, -1);
}

KvTextPlacement::Placement KvDisplayServices::TextPlacement()
{
    // Just the address of ComputeText is returned; no text is placed by this call.
    return &GraphUnitOpt::ComputeText;
}

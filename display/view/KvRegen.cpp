#include "display/view/KvRegen.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/KvArx.h"
#include "database/core/KvIdListDirectReadObject.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/tables/KvLayoutViewportComponent.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordImp.h"
#include "database/tables/TbDbLayout.h"
#include "database/tables/TbDbLayoutBackground.h"
#include "display/KvDocArx.h"
#include "display/KvLayoutBackground.h"
#include "display/KvViewArx.h"
#include "display/view/KvBulidSpaceDataOpt.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvGridDraw.h"
#include "display/view/KvViewData.h"
#include "foundation/KvKernel.h"
#include "foundation/KvTempSet3dVariablerStatus.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGeMatrix3d.h"

namespace {

long s_regenCount = 0;
TbDbObjectId s_lastRegenLayout;
long s_searchSpaceCount = 0;

KvDocArx* engineDocument(TbApDocument* document)
{
    return document != nullptr ? document->Doc() : dynamic_cast<KvDocArx*>(Kv::ActiveDoc());
}

// The database a document argument stands for: its own, or the working database of the active
// engine document.
TbDbDatabase* documentDatabase(TbApDocument* document, KvDocArx* engine)
{
    if (document != nullptr)
        return document->database();
    return engine != nullptr ? engine->DataBase() : nullptr;
}

// What regeneration needs of a layout, read once: its block record, whether it is model space and
// its paper linetype scaling (-1 for model space). False when the id does not open as a layout.
struct LayoutFacts {
    TbDbObjectId blockRecord;
    bool model = true;
    double psltscale = -1.0;
};

bool readLayout(const TbDbObjectId& layoutId, LayoutFacts& facts)
{
    TbDbObjectPointerBase<TbDbLayout> layout(layoutId, TbDb::kForRead);
    if (layout.openStatus() != Kcad::eOk)
        return false;
    facts.blockRecord = layout->getBlockTableRecordId();
    facts.model = layout->layoutImp() == nullptr || layout->layoutImp()->IsModelSpace();
    facts.psltscale = facts.model ? -1.0 : (layout->getPSLTSCALE() ? 1.0 : 0.0);
    return true;
}

// The paper sheet of the view: shown, with its values taken from the layout's sheet entity, for a
// paper layout in 2D; hidden otherwise.
void showSheet(KvViewArx* view, const KvLayoutViewportComponent* component, bool paperLayout)
{
    KvLayoutBackground* sheet = view->LayoutBackground();
    KvDocBase* document = view->document();
    if (!paperLayout || (document != nullptr && document->Is3D())) {
        sheet->m_bShow = false;
        return;
    }
    sheet->m_bShow = true;
    sheet->clearCanche();
    KvIdListDirectReadObject read(component->LayoutBackgroundId());
    if (const auto* entity = dynamic_cast<const TbDbLayoutBackground*>(read.GetObject()))
        entity->syncData(sheet);
}

} // namespace

bool Kv::Regen(TbApDocument* document, double factor, TbDbObjectId layoutId, bool recalc)
{
    KvDocArx* engine = engineDocument(document);
    if (engine == nullptr)
        return false;
    if (layoutId.isNull()) {
        if (TbDbDatabase* database = documentDatabase(document, engine))
            layoutId = database->currentLayoutId();
    }
    ++s_regenCount;
    s_lastRegenLayout = layoutId;
    // A layout that cannot be read cannot be displayed: the display stays as it is.
    LayoutFacts layout;
    if (!readLayout(layoutId, layout))
        return false;
    KvViewArx* view = engine->ViewArx();
    view->clearOpenGL();
    BulidSpaceData(layoutId, factor, recalc, layout.psltscale, view->textureManager(), engine->Is3D() ? 2 : 1);
    view->regenOpenGLInstance(layout.blockRecord);
    return true;
}

bool Kv::BulidSpaceData(
    TbDbObjectId layoutId, double factor, bool recalc, double psltscale, KorvelTextureManager* textures, int mode)
{
    KvLayoutViewportComponent* component = TbDbLayoutImp::GetViewprotComponent(layoutId);
    void* handle = component != nullptr ? component->DisplayHandle() : nullptr;
    KvViewData* viewData = KvDisplay::GetViewData(handle);
    LayoutFacts layout;
    if (viewData == nullptr || !readLayout(layoutId, layout) || layout.blockRecord.isNull())
        return false;
    Kv3d::KvTempSet3dVariablerStatus mode3d;
    auto* view = dynamic_cast<KvViewArx*>(KvDisplay::TraitsView(handle));
    if (view != nullptr) {
        viewData->m_bShowLineWeight = view->isShowLineWeight();
        view->GridDraw()->SetNeedRegen();
    }
    if (recalc)
        viewData->ReCalcData(factor);
    TbArray<TbDbObjectId> extras(0, 8);
    extras.append(component->DwgBackgroundId());
    if (view != nullptr)
        showSheet(view, component, !layout.model);
    viewData->m_bPaperSpace = !layout.model;
    return KvBulidSpaceDataOpt::Do(handle, layout.blockRecord, layout.blockRecord, true, nullptr, false, psltscale,
        textures, mode, &extras);
}

long Kv::RegenCount()
{
    return s_regenCount;
}

TbDbObjectId Kv::LastRegenLayoutId()
{
    return s_lastRegenLayout;
}

bool Kv::RegenSearchSapce(TbApDocument* document, double factor)
{
    KvDocArx* engine = engineDocument(document);
    if (engine == nullptr)
        return false;
    ++s_searchSpaceCount;
    TbDbDatabase* database = documentDatabase(document, engine);
    LayoutFacts layout;
    if (database == nullptr || !readLayout(database->currentLayoutId(), layout))
        return false;
    KvViewArx* view = engine->ViewArx();
    view->clearOpenGL_InstanceDraw();
    void* handle = engine->DisplayHandle();
    KvViewData* viewData = KvDisplay::GetViewData(handle);
    if (viewData != nullptr) {
        const TbGeMatrix3d oldLogicToDoc = viewData->m_matLogicToDoc;
        viewData->ReCalcData_SearchSpaceRebuild(factor);
        const TbGeMatrix3d oldToNew = viewData->m_matDocToLogic * oldLogicToDoc;
        KvBulidSpaceDataOpt::DoRebuildSearchSpace(handle, oldToNew.convertToLocalXYPlane());
    }
    view->regenOpenGLInstance(layout.blockRecord);
    return true;
}

long Kv::RegenSearchSapceCount()
{
    return s_searchSpaceCount;
}

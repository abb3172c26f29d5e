#include "database/tables/TbDbLayoutManager.h"

#include "database/core/KvArx.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDictionary.h"
#include "database/tables/TbDbAbstractViewTableRecordImp.h"
#include "database/tables/TbDbLayout.h"
#include "display/KvDispalyTable.h"
#include "display/KvDocArx.h"
#include "display/KvLayoutViewport.h"
#include "display/KvViewBase.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvRegen.h"
#include "display/view/KvViewData.h"

namespace {

// The document point shown at a pixel of the view.
TbGePoint3d documentPointAt(const KvViewData& view, double x, double y)
{
    TbGePoint3d point = view.VToS(TbGePoint3d(x, y, 0.0));
    return point.transformBy(view.m_matSmallToDoc);
}

} // namespace

TbDbLayoutManagerImp::~TbDbLayoutManagerImp() = default;

Kcad::ErrorStatus TbDbLayoutManagerImp::setCurrentLayoutId(TbDbObjectId layoutId)
{
    if (m_database == nullptr)
        return Kcad::eInvalidInput;
    TbDbDatabaseImp* database = m_database->GetInteriorData();
    KvDabebaseSystemVariable* sysVars = database->SysVar();
    if (sysVars == nullptr)
        return Kcad::eInvalidInput;
    if (layoutId == sysVars->currentLayoutId)
        return Kcad::eOk;
    sysVars->currentLayoutId = layoutId;
    if ((database->stateFlags() & 1) != 0)
        return Kcad::eInvalidInput;

    // Without a document there is no display to switch.
    TbApDocument* document = database->GetDocument();
    KvDocArx* engineDocument = document != nullptr ? document->Doc() : nullptr;
    if (engineDocument == nullptr)
        return Kcad::eOk;
    KvLayoutViewport* component = TbDbLayoutImp::GetViewprotComponent(layoutId);
    if (component == nullptr)
        return Kcad::eOk;
    component->CreateDisplayHandle();
    void* handle = component->DisplayHandle();
    if (handle == nullptr)
        return Kcad::eOk;
    engineDocument->DisplayTable()->SetCurDisplayData(handle);

    // The layout's view takes the document view's size, showing what it showed in the middle.
    KvViewData* view = KvDisplay::GetViewData(handle);
    KvViewBase* window = engineDocument->View();
    if (view != nullptr && window != nullptr) {
        const double width = window->width();
        const double height = window->height();
        if (width != view->GetVxlong() || height != view->GetVylong()) {
            const double oldWidth = view->GetVxlong();
            const double oldHeight = view->GetVylong();
            const TbGePoint3d corner1 = documentPointAt(*view, (oldWidth - width) / 2.0, (oldHeight - height) / 2.0);
            const TbGePoint3d corner2 = documentPointAt(*view, (oldWidth + width) / 2.0, (oldHeight + height) / 2.0);
            bool needRegen = false;
            view->setViewSize(width, height, needRegen);
            view->ZoomW(corner1, corner2, needRegen);
            const TbGePoint3d middle = documentPointAt(*view, width / 2.0, height / 2.0);
            TbGePoint2d centre(middle.x, middle.y);
            double twist = view->m_dViewTwist;
            TbDbAbstractViewTableRecordImp::SetData(
                sysVars->GetCurViewportId(), width * view->m_dPixelSize, height * view->m_dPixelSize, centre, &twist);
        }
    }
    Kv::Regen(document, -1.0, TbDbObjectId::kNull, true);
    return Kcad::eOk;
}

TbDbObjectId TbDbLayoutManagerImp::currentLayoutId() const
{
    if (m_database == nullptr)
        return TbDbObjectId::kNull;
    return m_database->currentLayoutId();
}

Kcad::ErrorStatus TbDbLayoutManagerImp::setCurrentLayout(const char* name)
{
    if (m_database == nullptr)
        return Kcad::eInvalidInput;
    TbDbObject* opened = nullptr;
    if (Kv::tbdbOpenTbDbObject(opened, m_database->layoutDictionaryId(), TbDb::kForRead, false) != Kcad::eOk)
        return Kcad::eNotApplicable;
    if (!opened->isKindOf(TbDbDictionary::desc())) {
        opened->close();
        return Kcad::eNotApplicable;
    }
    auto* layouts = static_cast<TbDbDictionary*>(opened);
    TbDbObjectId layoutId;
    const Kcad::ErrorStatus found = layouts->getAt(name, layoutId);
    layouts->close();
    if (found != Kcad::eOk)
        return Kcad::eInvalidInput;
    return setCurrentLayoutId(layoutId);
}

TbDbLayoutManager::TbDbLayoutManager()
    : m_pImp(new TbDbLayoutManagerImp())
{
}

TbDbLayoutManager::~TbDbLayoutManager()
{
    delete m_pImp;
}

Kcad::ErrorStatus TbDbLayoutManager::setCurrentLayoutId(TbDbObjectId layoutId)
{
    return m_pImp->setCurrentLayoutId(layoutId);
}

TbDbObjectId TbDbLayoutManager::currentLayoutId() const
{
    return m_pImp->currentLayoutId();
}

Kcad::ErrorStatus TbDbLayoutManager::setCurrentLayout(const char* name)
{
    return m_pImp->setCurrentLayout(name);
}

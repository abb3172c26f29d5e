#include "database/tables/TbDbLayoutManager.h"

#include "database/core/IKvDisplay.h"
#include "database/core/KvArx.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDictionary.h"
#include "database/tables/KvLayoutViewportComponent.h"
#include "database/tables/TbDbAbstractViewTableRecordImp.h"
#include "database/tables/TbDbLayout.h"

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
    KvLayoutViewportComponent* component = TbDbLayoutImp::GetViewprotComponent(layoutId);
    if (component == nullptr)
        return Kcad::eOk;
    component->CreateDisplayHandle();
    void* handle = component->DisplayHandle();
    if (handle == nullptr)
        return Kcad::eOk;
    IKvDisplay& display = IKvDisplay::Instance();
    display.SetCurDisplayData(engineDocument, handle);

    // The layout's view takes the document view's size, showing what it showed in the middle.
    double width = 0.0;
    double height = 0.0;
    double oldWidth = 0.0;
    double oldHeight = 0.0;
    if (display.GetViewPixels(handle, oldWidth, oldHeight) && display.GetViewWindowSize(engineDocument, width, height)
        && (width != oldWidth || height != oldHeight)) {
        TbGePoint3d corner1;
        TbGePoint3d corner2;
        display.ViewToDocument(handle, (oldWidth - width) / 2.0, (oldHeight - height) / 2.0, corner1);
        display.ViewToDocument(handle, (oldWidth + width) / 2.0, (oldHeight + height) / 2.0, corner2);
        bool needRegen = false;
        display.SetViewSize(handle, width, height, needRegen);
        display.ZoomW(handle, corner1, corner2, needRegen);
        TbGePoint3d middle;
        display.ViewToDocument(handle, width / 2.0, height / 2.0, middle);
        TbGePoint2d centre(middle.x, middle.y);
        double twist = 0.0;
        double pixelSize = 0.0;
        display.GetViewTwist(handle, twist);
        display.GetPixelSize(handle, pixelSize);
        TbDbAbstractViewTableRecordImp::SetData(
            sysVars->GetCurViewportId(), width * pixelSize, height * pixelSize, centre, &twist);
    }
    display.Regen(document, -1.0, TbDbObjectId::kNull, true);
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

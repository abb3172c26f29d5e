#include "display/KvDocArx.h"

#include "database/core/TbApDocumentImp.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbHostApplicationServices.h"
#include "database/core/KvArx.h"
#include "database/core/KvIdListDirectReadObject.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbDictionaryIterator.h"
#include "database/tables/TbDbLayout.h"
#include "display/KvEntityUpDisplayManager.h"
#include "display/KvDispalyTable.h"
#include "display/KvLayoutViewport.h"
#include "display/KvViewArx.h"

KvDocArx::KvDocArx()
    : KvDocBase(new KvViewArx())
    , m_document(new TbApDocumentImp(this))
{
}

KvDocArx::~KvDocArx()
{
    delete m_appServices;
    m_appServices = nullptr;
    delete m_document;
    m_document = nullptr;
}

KvViewArx* KvDocArx::ViewArx() const
{
    return static_cast<KvViewArx*>(View());
}

TbDbDatabase* KvDocArx::DataBase() const
{
    return m_appServices != nullptr ? m_appServices->workingDatabase() : nullptr;
}

TbDbHostApplicationServices* KvDocArx::CreateAppServices()
{
    delete m_appServices;
    m_appServices = new TbDbHostApplicationServices();
    if (TbDbDatabase* database = m_appServices->workingDatabase())
        database->GetInteriorData()->SetDocument(m_document);
    return m_appServices;
}

bool KvDocArx::CreateView(
    int width, int height, std::string& text, void* window, bool flag, int x, int y, Kv::stuCreateKorvelParam* param)
{
    const bool created = View()->Create(width, height, text, window, flag, x, y, param);
    TbDbDatabase* database = DataBase();
    if (database == nullptr)
        return created;
    KvLayoutViewportComponent* component = TbDbLayoutImp::GetViewprotComponent(GetCurLayoutId());
    if (component == nullptr)
        return created;
    component->CreateDisplayHandle();
    if (void* handle = component->DisplayHandle())
        DisplayTable()->SetCurDisplayData(handle);
    return created;
}

TbDbObjectId KvDocArx::GetCurLayoutId() const
{
    TbDbDatabase* database = DataBase();
    return database != nullptr ? database->currentLayoutId() : TbDbObjectId();
}

TbDbObjectId KvDocArx::GetCurLayoutBlockTableRecordId() const
{
    const TbDbObjectId layoutId = GetCurLayoutId();
    if (layoutId.isNull())
        return TbDbObjectId();
    KvIdListDirectReadObject reader(layoutId);
    auto* layout = dynamic_cast<TbDbLayout*>(reader.GetObject());
    return layout != nullptr ? layout->getBlockTableRecordId() : TbDbObjectId();
}

bool KvDocArx::IsNeedWordDrawWaitDisplayEntity() const
{
    TbDbDatabase* database = DataBase();
    KvEntityUpDisplayManager* queue = database != nullptr ? database->GetInteriorData()->redisplay() : nullptr;
    return queue != nullptr && queue->isNeedUpDisplay();
}

void KvDocArx::WordDrawWaitDisplayEntity()
{
    TbDbDatabase* database = DataBase();
    if (KvEntityUpDisplayManager* queue = database != nullptr ? database->GetInteriorData()->redisplay() : nullptr)
        queue->upDisplay();
}

KvLayoutViewport* KvDocArx::GetModelSpaceViewprotComponent() const
{
    TbDbDatabase* database = DataBase();
    if (database == nullptr)
        return nullptr;
    TbDbObject* opened = nullptr;
    if (Kv::tbdbOpenTbDbObject(opened, database->layoutDictionaryId(), TbDb::kForRead, false) != Kcad::eOk)
        return nullptr;
    auto* layouts = dynamic_cast<TbDbDictionary*>(opened);
    TbDbDictionaryIterator* entries = layouts != nullptr ? layouts->newIterator() : nullptr;
    TbDbObjectId modelId;
    for (; entries != nullptr && !entries->done() && modelId.isNull(); entries->next()) {
        TbDbObject* entry = nullptr;
        if (entries->getObject(entry, TbDb::kForRead) != Kcad::eOk || entry == nullptr)
            continue;
        auto* layout = dynamic_cast<TbDbLayout*>(entry);
        if (layout != nullptr && layout->layoutImp() != nullptr && layout->layoutImp()->IsModelSpace())
            modelId = entries->objectId();
        entry->close();
    }
    delete entries;
    opened->close();
    return modelId.isNull() ? nullptr : dynamic_cast<KvLayoutViewport*>(TbDbLayoutImp::GetViewprotComponent(modelId));
}

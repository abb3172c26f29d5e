#include "display/KvDocArx.h"

#include "database/core/TbApDocumentImp.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbHostApplicationServices.h"
#include "database/tables/TbDbLayout.h"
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

void* KvDocArx::CreateView(
    int width, int height, std::string& text, void* window, bool flag, int x, int y, Kv::stuCreateKorvelParam* param)
{
    (void)text;
    (void)window;
    (void)flag;
    (void)param;
    View()->setSize(width, height, x, y);
    TbDbDatabase* database = DataBase();
    if (database == nullptr)
        return DisplayHandle();
    KvLayoutViewport* component = TbDbLayoutImp::GetViewprotComponent(database->currentLayoutId());
    if (component == nullptr)
        return DisplayHandle();
    component->CreateDisplayHandle();
    if (void* handle = component->DisplayHandle())
        DisplayTable()->SetCurDisplayData(handle);
    return DisplayHandle();
}

KvLayoutViewport* KvDocArx::GetModelSpaceViewprotComponent() const
{
    TbDbDatabase* database = DataBase();
    return database != nullptr ? TbDbLayoutImp::GetViewprotComponent(database->modelSpaceLayoutId()) : nullptr;
}

#include "app/engine/KvOcxObject.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/IKorvel.h"
#include "app/engine/Korvel.h"
#include "app/engine/KorvelData.h"
#include "app/engine/KvOcxObjectDatabaseReactor.h"
#include "database/core/KvUndo.h"
#include "database/core/TbDbDatabase.h"
#include "display/KvViewBase.h"
#include "display/view/KvDisplay.h"
#include "foundation/Kv3dBase.h"
#include "foundation/KvKernel.h"
#include "foundation/KvThreadTask.h"

namespace {

IKorvel* host()
{
    KorvelData* data = KorvelData::existingInstance();
    return data != nullptr ? data->m_pKorvel : nullptr;
}

} // namespace

KvOcxObject::KvOcxObject()
{
    m_pDoc = new COcxDoc(this);
    m_pDoc->Init();
    if (IKorvel* korvel = host())
        m_pExData = korvel->NewKvOcxObjectExData(this);
    m_pDbReactor = new KvOcxObjectDatabaseReactor(this);
}

KvOcxObject::~KvOcxObject()
{
    if (m_pOsnapTask != nullptr)
        m_pOsnapTask->release();
    m_pOsnapTask = nullptr;
    if (m_pOpenFileTask != nullptr)
        m_pOpenFileTask->release();
    m_pOpenFileTask = nullptr;
    // The kernel must not keep the document as the active one once it is gone.
    if (Kv::ActiveDoc() == m_pDoc)
        Kv::SetActiveDoc(nullptr);
    delete m_pDoc;
    m_pDoc = nullptr;
    if (IKorvel* korvel = host())
        korvel->FreeKvOcxObjectExData(this);
    else
        m_pExData = nullptr;
    delete m_pDbReactor;
    m_pDbReactor = nullptr;
}

bool KvOcxObject::Create(
    int width, int height, std::string& text, void* window, bool flag, int x, int y, Kv::stuCreateKorvelParam* param)
{
    m_pDoc->CreateView(width, height, text, window, flag, x, y, param);
    Kv::SetActiveDoc(m_pDoc);
    if (TbDbDatabase* database = getDatabase())
        database->addReactor(m_pDbReactor);
    return true;
}

void KvOcxObject::Destroy()
{
    if (KvViewBase* view = m_pDoc->View())
        view->OnDestroy();
}

TbDbDatabase* KvOcxObject::getDatabase() const
{
    return m_pDoc->DataBase();
}

bool KvOcxObject::newFile()
{
    Korvel::NewFile(this);
    void* handle = m_pDoc->DisplayHandle();
    if (KvViewBase* view = KvDisplay::TraitsView(handle))
        view->RegenInDraw(KvDisplay::GetViewData(handle));
    return true;
}

void KvOcxObject::setSize(long width, long height)
{
    m_pDoc->View()->setSize(static_cast<int>(width), static_cast<int>(height), 0, 0);
}

const char* KvOcxObject::getViewDataJsonParam(bool useSavedBox)
{
    Kv3d::Kv3dBase* provider = Kv3d::Kv3dBase::s_pInstance;
    return provider != nullptr ? provider->getViewDataJsonParam(this, useSavedBox) : "";
}

void KvOcxObject::EnableUndo(bool enable)
{
    TbDbDatabase* database = getDatabase();
    if (database == nullptr || database->IsEnableUndo() == enable)
        return;
    if (KvUndo* undo = database->undoController())
        undo->EnableRecordUndo(enable);
}

bool KvOcxObject::isRuningOpenFileTask() const
{
    return m_pOpenFileTask != nullptr && !m_pOpenFileTask->isFinished();
}

int KvOcxObject::loadTz(const char* path)
{
    (void)path;
    return 0;
}

int KvOcxObject::openWebFile(const char* path, bool flag, long value, const char* text, long value2, bool flag2)
{
    (void)path;
    (void)flag;
    (void)value;
    (void)text;
    (void)value2;
    (void)flag2;
    return 0;
}

void KvOcxObject::setOpenFileTask(KvThreadTask* task)
{
    if (task != nullptr)
        task->retain();
    if (m_pOpenFileTask != nullptr)
        m_pOpenFileTask->release();
    m_pOpenFileTask = task;
}

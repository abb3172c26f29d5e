#include "app/engine/KvThreadOpenFileTask.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/Korvel.h"
#include "app/engine/KvOcxObject.h"
#include "database/core/KvDabebaseTempForbiddenReactors.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbObjectId.h"
#include "display/KvViewBase.h"
#include "display/view/KvBackGroundManage.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvRegen.h"
#include "foundation/KvT.h"

namespace {

void regen(KvOcxObject* object)
{
    COcxDoc* document = object != nullptr ? object->getDoc() : nullptr;
    if (document != nullptr)
        Kv::Regen(document->TbApDoc(), -1.0, TbDbObjectId(), true);
}

KvViewBase* handleView(KvOcxObject* object)
{
    COcxDoc* document = object != nullptr ? object->getDoc() : nullptr;
    return document != nullptr ? KvDisplay::TraitsView(document->DisplayHandle()) : nullptr;
}

} // namespace

KvThreadOpenFileTask::KvThreadOpenFileTask(const char* path, KvOcxObject* object, long callId, sutOpenFileParam open)
    : m_path(path != nullptr ? path : "")
    , m_pObject(object)
    , m_callId(callId)
    , m_open(open)
{
}

KvThreadOpenFileTask::~KvThreadOpenFileTask() = default;

void KvThreadOpenFileTask::onBeginRun()
{
    if (KvViewBase* view = handleView(m_pObject))
        view->backGroundManage()->fireClearCanche();
    TbDbDatabase* database = m_pObject != nullptr ? m_pObject->getDatabase() : nullptr;
    if (database == nullptr)
        return;
    {
        KvDabebaseTempForbiddenReactors silent(database->GetInteriorData());
        Korvel::NewFile(m_pObject);
    }
    database->ReInit();
}

void KvThreadOpenFileTask::onRun()
{
    m_bRegenAtEnd = false;
    const bool ok
        = Korvel::ReadFile(m_path.c_str(), m_pObject, Kcad::kReadContentStandard, false, &m_open, false, false);
    KvT::DeleteFile(m_path.c_str());
    if (!ok) {
        m_nResult = 270;
        KvT::Bug("kv:open file failed");
        return;
    }
    m_nResult = 0;
    TbDbDatabase* database = m_pObject != nullptr ? m_pObject->getDatabase() : nullptr;
    if (database != nullptr && database->GetInteriorData()->isHaveCustomEntity())
        m_bRegenAtEnd = true;
    else
        regen(m_pObject);
}

void KvThreadOpenFileTask::onEndRun()
{
    if (m_bRegenAtEnd)
        regen(m_pObject);
    if (KvViewBase* view = handleView(m_pObject))
        view->RegenInDraw(KvDisplay::GetViewData(m_pObject->getDoc()->DisplayHandle()));
    if (isStop())
        m_nResult = 271;
}

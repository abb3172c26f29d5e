#include "app/engine/Korvel.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/IKorvel.h"
#include "app/engine/KorvelData.h"
#include "app/engine/Kv3dInit.h"
#include "app/engine/KvOcxObject.h"
#include "app/engine/KvOcxObjectObjectAlloc.h"
#include "app/oda/KvDwgModule.h"
#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "display/view/KvRegen.h"
#include "foundation/KvKernel.h"

KvDocBase* Kv::ActiveOcxDoc()
{
    return Kv::ActiveDoc();
}

namespace Korvel {

namespace {

KvOcxObject* resolve(KvOcxObject* object)
{
    return object != nullptr ? object : GetCurOcxHandle();
}

} // namespace

int InitKorvel(IKorvel* host)
{
    KorvelData* data = KorvelData::Instance();
    if (!data->m_bInit) {
        Kv3d::init(false);
        data->Init();
        Kv::InitKernel();
        Kv::InitArx();
        KvDwgModule::Init();
    }
    // The engine owns its host: one replaced by another is deleted.
    if (data->m_pKorvel != host)
        delete data->m_pKorvel;
    data->m_pKorvel = host;
    data->m_bInit = true;
    return 1;
}

int UnInitKorvel()
{
    KorvelData* data = KorvelData::existingInstance();
    if (data == nullptr || !data->m_bInit)
        return 1;
    data->Uninit();
    KorvelData::destroyInstance();
    // The kit stops once the engine objects are gone, while the log still writes.
    KvDwgModule::Uninit();
    Kv::AdvanceUnInitArx();
    Kv::UnInitKernel();
    Kv::UnInitArx();
    return 1;
}

KvOcxObject* CreateKorvel(
    int width, int height, std::string& text, void* window, bool flag, int x, int y, Kv::stuCreateKorvelParam* param)
{
    KorvelData* data = KorvelData::existingInstance();
    if (data == nullptr || !data->m_bInit || data->m_pAlloc == nullptr)
        return nullptr;
    KvOcxObject* object = data->m_pAlloc->AllocObject();
    if (!object->Create(width, height, text, window, flag, x, y, param)) {
        data->m_pAlloc->FreeObject(object);
        return nullptr;
    }
    return object;
}

int FreeKorvel(KvOcxObject* object)
{
    if (object == nullptr)
        return 0;
    KorvelData* data = KorvelData::existingInstance();
    KvOcxObjectObjectAlloc* alloc = data != nullptr ? data->m_pAlloc : nullptr;
    if (alloc != nullptr && GetCurOcxHandle() == object) {
        COcxDoc* next = nullptr;
        for (KvOcxObject* other : alloc->objects()) {
            if (other != object) {
                next = other->getDoc();
                break;
            }
        }
        Kv::SetActiveDoc(next);
    }
    object->Destroy();
    if (alloc != nullptr)
        alloc->FreeObject(object);
    return 1;
}

KvOcxObject* GetCurOcxHandle()
{
    auto* document = dynamic_cast<COcxDoc*>(Kv::ActiveDoc());
    return document != nullptr ? document->owner() : nullptr;
}

int SetCurOcxHandle(KvOcxObject* object)
{
    if (object == nullptr)
        return 0;
    Kv::SetActiveDoc(object->getDoc());
    return 1;
}

void Enable3D(bool enable)
{
    Kv3d::_kv_isEnable3D = enable;
}

bool NewFile(KvOcxObject* object)
{
    object = resolve(object);
    if (object == nullptr)
        return false;
    if (TbDbDatabase* database = object->getDatabase())
        database->ReInit();
    Kv3d::init(false);
    COcxDoc* document = object->getDoc();
    Kv::Regen(document != nullptr ? document->TbApDoc() : nullptr, -1.0, TbDbObjectId(), true);
    return true;
}

} // namespace Korvel

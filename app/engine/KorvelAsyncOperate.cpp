#include "app/engine/KorvelAsyncOperate.h"

#include "foundation/KvThreadTask.h"

KorvelAsyncOperate::KorvelAsyncOperate(KvOcxObject* owner)
    : m_pOwner(owner)
{
}

KorvelAsyncOperate::~KorvelAsyncOperate()
{
    if (m_pTask != nullptr)
        m_pTask->release();
    m_pTask = nullptr;
}

int KorvelAsyncOperate::insertBlock(
    const char* file, const char* blockName, bool, long, const char*, long, bool)
{
    (void)file;
    (void)blockName;
    return 0;
}

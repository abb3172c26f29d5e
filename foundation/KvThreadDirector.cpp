#include "foundation/KvThreadDirector.h"

#include "foundation/KvThreadTask.h"

KvThreadDirector* KvThreadDirector::s_pInstance = nullptr;

KvThreadDirector* KvThreadDirector::getInstance()
{
    if (s_pInstance == nullptr)
        s_pInstance = new KvThreadDirector();
    return s_pInstance;
}

void KvThreadDirector::destroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

void KvThreadDirector::RunTask(KvThreadTask* task)
{
    if (task == nullptr)
        return;
    task->Init(this);
    task->run();
    task->m_finished = true;
    task->onEndRun();
    task->release();
}

void KvThreadDirector::TaskRunComplete(KvThreadTask* task)
{
    if (task == nullptr)
        return;
    task->m_finished = true;
    task->onEndRun();
    task->release();
}

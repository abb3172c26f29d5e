/*
 * Settles the tasks in the pending set: sub-steps report through TaskEndExecution, which lowers a
 * task's count, and onTime passes on the results of the tasks at zero and deletes them. Run adds
 * nothing to that set.
 */
#include "app/engine/KorvelAsyncOperateNew.h"

KorvelAsyncOperateNew* KorvelAsyncOperateNew::s_pInstance = nullptr;

void KorvelAsyncOperateNewTask::TaskEndExecution(int result)
{
    m_results.push_back(result);
    --m_count;
}

KorvelAsyncOperateNew* KorvelAsyncOperateNew::getInstance()
{
    if (s_pInstance == nullptr)
        s_pInstance = new KorvelAsyncOperateNew();
    return s_pInstance;
}

void KorvelAsyncOperateNew::destroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

void KorvelAsyncOperateNew::Run(
    const Body& body, void* userData, const Completion& completion, KorvelAsyncOperateNewTask* parent)
{
    (void)body;
    (void)userData;
    (void)completion;
    (void)parent;
}

void KorvelAsyncOperateNew::onTime()
{
    // Finished tasks are gathered first, because erasing from the set inside the range loop would
    // invalidate its iterator. A parent whose count reaches 0 only during this pass is therefore
    // left for a later onTime call.
    std::vector<KorvelAsyncOperateNewTask*> finished;
    for (KorvelAsyncOperateNewTask* task : m_tasks)
        if (task->m_count == 0)
            finished.push_back(task);
    for (KorvelAsyncOperateNewTask* task : finished) {
        m_tasks.erase(task);
        if (task->m_parent != nullptr) {
            --task->m_parent->m_count;
            task->m_parent->m_results.insert(
                task->m_parent->m_results.end(), task->m_results.begin(), task->m_results.end());
        }
        if (task->m_completion)
            task->m_completion(task->m_results, task->m_userData);
        for (KorvelAsyncOperateNewTask* other : m_tasks)
            if (other->m_parent == task)
                other->m_parent = nullptr;
        delete task;
    }
}

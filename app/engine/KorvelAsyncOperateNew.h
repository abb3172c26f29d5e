#pragma once

#include <functional>
#include <set>
#include <vector>

// One task of the asynchronous-operation scheduler. Sub-steps of its body report one integer each
// (0 success, 1 a requested file was not available, 2 a font was not loaded); when the pending count
// reaches 0 the scheduler's completion step hands the collected results to the completion.
class KorvelAsyncOperateNewTask {
public:
    // The completion receives the task's results and its user pointer.
    using Completion = std::function<void(std::vector<int>&, void*)>;

    KorvelAsyncOperateNewTask() = default;
    KorvelAsyncOperateNewTask(const KorvelAsyncOperateNewTask&) = delete;
    KorvelAsyncOperateNewTask& operator=(const KorvelAsyncOperateNewTask&) = delete;

    // One sub-step reports: appends result and lowers the pending count by one.
    void TaskEndExecution(int result);

    int m_count = 1;
    Completion m_completion;
    KorvelAsyncOperateNewTask* m_parent = nullptr;
    void* m_userData = nullptr;
    std::vector<int> m_results;
};

// The process-wide asynchronous-operation scheduler. The engine is headless and has no timer or
// event loop, so this scheduler is inert: Run, StartTime and StopTime do nothing, no task body or
// completion handed to Run is ever called, and nothing calls onTime. A host that waits for the
// completion of an operation built on it (a font load, an external-reference load) with work to do
// waits forever. The completion step and the reporting protocol are kept as the contract the
// operations' task bodies are written against.
class KorvelAsyncOperateNew {
public:
    using Body = std::function<void(KorvelAsyncOperateNewTask*)>;
    using Completion = KorvelAsyncOperateNewTask::Completion;

    KorvelAsyncOperateNew() = default;
    // Frees the pending set, not the tasks it lists.
    virtual ~KorvelAsyncOperateNew() = default;
    KorvelAsyncOperateNew(const KorvelAsyncOperateNew&) = delete;
    KorvelAsyncOperateNew& operator=(const KorvelAsyncOperateNew&) = delete;

    // The singleton, made on first use.
    static KorvelAsyncOperateNew* getInstance();
    // Deletes the singleton (not the tasks its set lists) and clears the pointer; the engine stop
    // calls it.
    static void destroyInstance();

    // Would run body in a new task with userData, completion and parent; does nothing here. The
    // caller keeps the callables and destroys them after the call, so whatever they own goes with
    // them.
    virtual void Run(const Body& body, void* userData, const Completion& completion, KorvelAsyncOperateNewTask* parent);
    void StartTime() { }
    void StopTime() { }
    // The completion step: every pending task whose count is 0, in the set's order, leaves the set,
    // counts as one reported sub-step of its parent (which also takes its results), has its
    // completion called, and is deleted. Tasks still counting stay. A pending task whose parent is
    // deleted loses its parent, so that it never reports into a deleted task.
    void onTime();

    // The pending tasks, ordered by address; empty in this engine because Run stores nothing.
    std::set<KorvelAsyncOperateNewTask*>& pendingTasks() { return m_tasks; }

    // The singleton; null before the first use and after destroyInstance.
    static KorvelAsyncOperateNew* s_pInstance;

private:
    std::set<KorvelAsyncOperateNewTask*> m_tasks;
};

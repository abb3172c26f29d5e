#pragma once

class KvThreadTask;

// Runs tasks. The engine is headless and single-threaded, so every task runs to its end on the
// calling thread inside RunTask; no task is ever pending when control returns to the caller.
class KvThreadDirector {
public:
    static KvThreadDirector* getInstance();
    static void destroyInstance();

    // Takes over one reference of the task: a caller that keeps the task retains it first.
    void RunTask(KvThreadTask* task);
    void TaskRunComplete(KvThreadTask* task);
    bool IsRuningTask() const { return false; }
    int getCurrentTaskType() const { return 0; }
    void TaskAbortExit() { }

private:
    KvThreadDirector() = default;
    static KvThreadDirector* s_pInstance;
};

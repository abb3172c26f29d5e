#pragma once

class KvThreadDirector;

// A unit of work handed to the thread director: begin, run and end steps, reference counted.
// A task is created with one reference and deletes itself when its last reference is dropped.
class KvThreadTask {
public:
    KvThreadTask() = default;
    KvThreadTask(const KvThreadTask&) = delete;
    KvThreadTask& operator=(const KvThreadTask&) = delete;

    void retain() { ++m_refCount; }
    void release();

    // Records the director, marks the task as running and calls onBeginRun.
    void Init(KvThreadDirector* director);
    void run() { onRun(); }

    KvThreadDirector* getDirector() const { return m_director; }
    int getRefCount() const { return m_refCount; }
    bool isStop() const { return m_stop; }
    // Asks the task to stop; its steps read the request (isStop). The engine itself never asks.
    void setStop() { m_stop = true; }
    bool isFinished() const { return m_finished; }

protected:
    virtual ~KvThreadTask() = default;

public:
    virtual void onRun() = 0;
    virtual int getType() = 0;
    virtual void onBeginRun() = 0;
    virtual void onEndRun() = 0;

private:
    friend class KvThreadDirector;

    KvThreadDirector* m_director = nullptr;
    int m_refCount = 1;
    bool m_stop = false;
    bool m_finished = true;
};

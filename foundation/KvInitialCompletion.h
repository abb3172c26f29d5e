#pragma once

// Runs a completion callback at once on the calling thread.
class KvInitialCompletion {
public:
    static KvInitialCompletion* getInstance();
    static void destroyInstance();

    void RunTask(void (*fn)(void*), void* data);

private:
    KvInitialCompletion() = default;
    static KvInitialCompletion* s_pInstance;
};

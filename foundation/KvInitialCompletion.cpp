#include "foundation/KvInitialCompletion.h"

KvInitialCompletion* KvInitialCompletion::s_pInstance = nullptr;

KvInitialCompletion* KvInitialCompletion::getInstance()
{
    if (s_pInstance == nullptr)
        s_pInstance = new KvInitialCompletion();
    return s_pInstance;
}

void KvInitialCompletion::destroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

void KvInitialCompletion::RunTask(void (*fn)(void*), void* data)
{
    if (fn != nullptr)
        fn(data);
}

#include "foundation/KvPrepareOpenFileCompletion.h"

KvPrepareOpenFileCompletion* KvPrepareOpenFileCompletion::s_pInstance = nullptr;

KvPrepareOpenFileCompletion* KvPrepareOpenFileCompletion::getInstance()
{
    if (s_pInstance == nullptr)
        s_pInstance = new KvPrepareOpenFileCompletion();
    return s_pInstance;
}

void KvPrepareOpenFileCompletion::destroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

void KvPrepareOpenFileCompletion::RunTask(void (*fn)(void*), void* data)
{
    if (fn != nullptr)
        fn(data);
}

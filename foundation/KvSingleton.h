#pragma once

#include <cstdlib>

// Process-wide instance of T, created on the first getInstance() and deleted at process exit.
// pCreate, when set, replaces the default constructor for that creation.
template <class T> class KvSingleton {
public:
    static T* getInstance()
    {
        if (pInstance == nullptr) {
            pInstance = pCreate != nullptr ? pCreate() : new T();
            std::atexit(&KvSingleton::destroyInstanceHelper);
        }
        return pInstance;
    }

    static void destroyInstanceHelper()
    {
        delete pInstance;
        pInstance = nullptr;
    }

    static inline T* pInstance = nullptr;
    static inline T* (*pCreate)() = nullptr;
};

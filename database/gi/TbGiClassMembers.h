#pragma once

#include "database/core/KvArx.h"
#include "database/core/TbRxObject.h"

// The runtime-class members of a drawing-interface class: desc() and isA() as for every runtime
// class, and rxInit, which registers the class under its parent (without create function) when no
// class of its name is registered yet and otherwise changes nothing.
#define TB_GI_DECLARE_MEMBERS(ClassName)                                                                               \
    TB_DECLARE_MEMBERS(ClassName)                                                                                      \
    static void rxInit(const char* dxfName, short fileId, const char* displayName, bool flag, short value);

#define TB_GI_DEFINE_MEMBERS(ClassName, ParentName)                                                                    \
    TB_DEFINE_MEMBERS(ClassName)                                                                                       \
    void ClassName::rxInit(const char* dxfName, short fileId, const char* displayName, bool flag, short value)         \
    {                                                                                                                  \
        if (ClassName::desc() != nullptr)                                                                              \
            return;                                                                                                    \
        Kv::innerNewTbRxClass(                                                                                         \
            KvStringA(#ClassName), KvStringA(#ParentName), nullptr, dxfName, true, fileId, displayName, flag, value);  \
    }

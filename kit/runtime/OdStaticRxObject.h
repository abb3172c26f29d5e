#pragma once

#include "kit/runtime/OdRxObject.h"

#include <utility>

// An object of the class system whose lifetime is not counted: addRef and release do nothing, so it
// can live as a static or automatic object and be handed to smart pointers without being freed.
template <class T> class OdStaticRxObject : public T {
public:
    template <class... Args>
    explicit OdStaticRxObject(Args&&... args)
        : T(std::forward<Args>(args)...)
    {
    }

    void addRef() override { }
    void release() override { }
    long numRefs() const override { return 1; }
};

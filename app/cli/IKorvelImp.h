#pragma once

#include "app/engine/IKorvel.h"

// The converter's host of the engine: it keeps no data of its own for engine objects.
class IKorvelImp : public IKorvel {
public:
    ~IKorvelImp() override;
    // No host data for a new engine object: null.
    void* NewKvOcxObjectExData(KvOcxObject* object) override;
    void FreeKvOcxObjectExData(KvOcxObject* object) override;
};

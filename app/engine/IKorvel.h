#pragma once

class KvOcxObject;

// The host's callbacks. The engine keeps the pointer NewKvOcxObjectExData answers with each new
// engine object and tells the host when that object goes away. The engine owns the host object
// handed to Korvel::InitKorvel and deletes it at the stop, so it must come from new.
class IKorvel {
public:
    virtual ~IKorvel() = default;
    virtual void* NewKvOcxObjectExData(KvOcxObject* object) = 0;
    virtual void FreeKvOcxObjectExData(KvOcxObject* object) = 0;
};

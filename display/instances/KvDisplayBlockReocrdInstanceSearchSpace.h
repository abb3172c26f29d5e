#pragma once

#include <cstdint>

class KvDisplayBlockReocrdInstance;
class KvDocArx;

// The auxiliary display store holding one unit per block instance, so that the instances in view are
// found by one rectangle query; with the display-property block its units use.
class KvDisplayBlockReocrdInstanceSearchSpace {
public:
    KvDisplayBlockReocrdInstanceSearchSpace();
    // Releases its display handle.
    virtual ~KvDisplayBlockReocrdInstanceSearchSpace();
    KvDisplayBlockReocrdInstanceSearchSpace(const KvDisplayBlockReocrdInstanceSearchSpace&) = delete;
    KvDisplayBlockReocrdInstanceSearchSpace& operator=(const KvDisplayBlockReocrdInstanceSearchSpace&) = delete;

    // A new auxiliary handle for the document's view, with the view data of its current handle.
    bool Init(KvDocArx* doc);
    // Releases the handle (when it has a document and a handle) and forgets it.
    void Clear();
    void* GetDisplayHandle() const { return m_pDisplayHandle; }
    // Takes the instance's unit out of the store; false without a handle or a unit.
    bool FreeBlockInstance(KvDisplayBlockReocrdInstance* instance);

    // The display-property block of the units, laid out like a display handle's default one.
    struct stuDisplayProperty {
        uint32_t words[2] = { 0, 0 };
        uint64_t longWords[2] = { 0, 0 };
        const uint32_t* pWord0 = nullptr;
        const uint32_t* pWord1 = nullptr;
        const uint32_t* pLayerIsShow = nullptr;
        int32_t one = 1;
    };

    void* m_pDisplayHandle = nullptr;
    KvDocArx* m_pDoc = nullptr;
    stuDisplayProperty m_property;
};

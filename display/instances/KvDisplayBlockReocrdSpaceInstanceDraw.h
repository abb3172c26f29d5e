#pragma once

#include <vector>

class KvDisplayBlockReocrdInstance;
class KvDisplayBlockReocrdSpace;

// The per-draw instance lists of one block-record display space: one draw for instances on shown
// layers, one (hidden-layer flag true) for instances whose layer is switched off.
class KvDisplayBlockReocrdSpaceInstanceDraw {
public:
    KvDisplayBlockReocrdSpaceInstanceDraw(KvDisplayBlockReocrdSpace* space, bool hiddenLayers);
    virtual ~KvDisplayBlockReocrdSpaceInstanceDraw();
    KvDisplayBlockReocrdSpaceInstanceDraw(const KvDisplayBlockReocrdSpaceInstanceDraw&) = delete;
    KvDisplayBlockReocrdSpaceInstanceDraw& operator=(const KvDisplayBlockReocrdSpaceInstanceDraw&) = delete;

    // Empties the visible and small-object lists.
    void Clear();

    bool IsHiddenLayerDraw() const { return m_hiddenLayers; }
    std::vector<KvDisplayBlockReocrdInstance*> m_visible;
    std::vector<KvDisplayBlockReocrdInstance*> m_smallObjects;

private:
    KvDisplayBlockReocrdSpace* m_pSpace;
    bool m_hiddenLayers;
};

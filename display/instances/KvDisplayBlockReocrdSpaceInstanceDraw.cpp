#include "display/instances/KvDisplayBlockReocrdSpaceInstanceDraw.h"

KvDisplayBlockReocrdSpaceInstanceDraw::KvDisplayBlockReocrdSpaceInstanceDraw(
    KvDisplayBlockReocrdSpace* space, bool hiddenLayers)
    : m_pSpace(space)
    , m_hiddenLayers(hiddenLayers)
{
}

KvDisplayBlockReocrdSpaceInstanceDraw::~KvDisplayBlockReocrdSpaceInstanceDraw() { Clear(); }

void KvDisplayBlockReocrdSpaceInstanceDraw::Clear()
{
    m_visible.clear();
    m_smallObjects.clear();
}

#include "display/KvViewBase.h"

KvViewBase::KvViewBase(KvDocBase* doc)
    : m_document(doc)
{
}

KvViewBase::~KvViewBase() = default;

void KvViewBase::setSize(int width, int height, int x, int y)
{
    (void)x;
    (void)y;
    if (width == m_width && height == m_height)
        return;
    m_width = width < 1 ? 10 : width;
    m_height = height < 1 ? 10 : height;
    onSize();
}

void KvViewBase::RegenInDraw(KvViewData* viewData)
{
    (void)viewData;
}

void KvViewBase::OnDestroy()
{
    m_destroyed = true;
}

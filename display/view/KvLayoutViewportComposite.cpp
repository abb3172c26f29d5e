#include "display/view/KvLayoutViewportComposite.h"

KvLayoutViewportComposite::KvLayoutViewportComposite()
    : m_pChildren(new std::vector<KvLayoutViewportComponent*>())
{
}

KvLayoutViewportComposite::~KvLayoutViewportComposite()
{
    for (KvLayoutViewportComponent* child : *m_pChildren)
        delete child;
    delete m_pChildren;
}

TbDbObjectId KvLayoutViewportComposite::currentId(IdGetter getter) const
{
    return m_pCurrent != nullptr ? (m_pCurrent->*getter)() : TbDbObjectId();
}

void KvLayoutViewportComposite::CreateDisplayHandle()
{
    for (KvLayoutViewportComponent* child : *m_pChildren)
        child->CreateDisplayHandle();
}

void* KvLayoutViewportComposite::DisplayHandle() const
{
    return m_pCurrent != nullptr ? m_pCurrent->DisplayHandle() : nullptr;
}

TbDbObjectId KvLayoutViewportComposite::ActiveViewRecordId() const
{
    return currentId(&KvLayoutViewportComponent::ActiveViewRecordId);
}

TbDbObjectId KvLayoutViewportComposite::LayoutBackgroundId() const
{
    return currentId(&KvLayoutViewportComponent::LayoutBackgroundId);
}

TbDbObjectId KvLayoutViewportComposite::DwgBackgroundId() const
{
    return currentId(&KvLayoutViewportComponent::DwgBackgroundId);
}

TbDbObjectId KvLayoutViewportComposite::getBlockTableRecordId() const
{
    return currentId(&KvLayoutViewportComponent::getBlockTableRecordId);
}

TbDbObjectId KvLayoutViewportComposite::GeLayoutId() const
{
    return currentId(&KvLayoutViewportComponent::GeLayoutId);
}

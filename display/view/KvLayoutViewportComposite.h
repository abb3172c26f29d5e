#pragma once

#include "database/tables/KvLayoutViewportComponent.h"

#include <vector>

// Several layout display components as one: the getters answer those of the current child (null
// and null ids without one), and making the display handle makes every child's.
class KvLayoutViewportComposite : public KvLayoutViewportComponent {
public:
    KvLayoutViewportComposite();
    // Deletes every child.
    ~KvLayoutViewportComposite() override;
    KvLayoutViewportComposite(const KvLayoutViewportComposite&) = delete;
    KvLayoutViewportComposite& operator=(const KvLayoutViewportComposite&) = delete;

    void CreateDisplayHandle() override;
    void* DisplayHandle() const override;
    TbDbObjectId ActiveViewRecordId() const override;
    TbDbObjectId LayoutBackgroundId() const override;
    TbDbObjectId DwgBackgroundId() const override;
    TbDbObjectId getBlockTableRecordId() const override;
    TbDbObjectId GeLayoutId() const override;

    // The children, owned; the current one is one of them or null.
    std::vector<KvLayoutViewportComponent*>& Children() { return *m_pChildren; }
    KvLayoutViewportComponent* Current() const { return m_pCurrent; }
    void SetCurrent(KvLayoutViewportComponent* child) { m_pCurrent = child; }

private:
    using IdGetter = TbDbObjectId (KvLayoutViewportComponent::*)() const;
    // The id the current child answers, or the null id.
    TbDbObjectId currentId(IdGetter getter) const;

    std::vector<KvLayoutViewportComponent*>* m_pChildren;
    KvLayoutViewportComponent* m_pCurrent = nullptr;
};

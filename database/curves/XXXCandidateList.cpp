#include "database/curves/XXXCandidateList.h"

#include "curvelib/Kv3D.h"
#include "curvelib/KvQx.h"
#include "curvelib/KvRandom.h"
#include "curvelib/KvXlLj.h"
#include "database/curves/XXXCandidate.h"

namespace {

// How many levels of islands the hatch-finalist flag reaches when a face is selected.
constexpr int kHatchFinalistDepth = 24;

} // namespace

XXXCandidateList::XXXCandidateList(KvBoundaryBuilder* builder, Kv::IslandOption option)
    : m_builder(builder)
    , m_option(option)
{
}

XXXCandidateList::~XXXCandidateList()
{
    // A record still being filled belongs to no list yet.
    delete m_current;
}

long XXXCandidateList::NewShape()
{
    m_path = 0;
    auto* candidate = new XXXCandidate();
    const long status = m_candidates.Add(candidate);
    if (status != 0)
        delete candidate;
    return status;
}

long XXXCandidateList::NewPath(unsigned char)
{
    XXXCandidate* candidate = Item(Size() - 1);
    if (candidate == nullptr)
        return -1;
    auto* path = new KvXlLj();
    const long status = candidate->Region().Add(path);
    if (status != 0) {
        delete path;
        return status;
    }
    delete m_current;
    m_current = new XXXObjHandleRecord();
    m_current->shape = m_shape;
    m_current->path = m_path;
    return 0;
}

long XXXCandidateList::AcceptCurve(KvQx* curve, long long id)
{
    if (curve == nullptr)
        return 0;
    XXXCandidate* candidate = Item(Size() - 1);
    KvXlLj* path = candidate != nullptr ? candidate->Region().Path(candidate->Region().count - 1) : nullptr;
    if (path == nullptr)
        return -1;
    curve->getExtents(0, 0, candidate->Extents(), nullptr);
    const long status = path->Add(curve, 1);
    if (status != 0)
        return status;
    if (m_current != nullptr)
        m_current->AddId(id);
    return 0;
}

long XXXCandidateList::WrapUpPath()
{
    XXXCandidate* candidate = Item(Size() - 1);
    KvXlLj* path = candidate != nullptr ? candidate->Region().Path(candidate->Region().count - 1) : nullptr;
    if (path == nullptr)
        return -1;
    const long status = path->WrapUp();
    if (m_current != nullptr) {
        m_records.Add(m_current);
        m_current = nullptr;
    }
    ++m_path;
    return status;
}

long XXXCandidateList::WrapUpShape(long long, unsigned char, unsigned char)
{
    ++m_shape;
    return 0;
}

long XXXCandidateList::ClickPoint(const Kv3D& point)
{
    XXXCandidate* chosen = nullptr;
    for (int i = 0; i < Size() && chosen == nullptr; ++i)
        if (Item(i)->Contains(point))
            chosen = Item(i);
    if (chosen == nullptr)
        return -2;
    chosen->SetMostRecentlySelected(true, m_depth);
    if (m_toggle) {
        chosen->Toggle(m_depth);
        chosen->ToggleHatchFinalist(kHatchFinalistDepth);
    } else {
        chosen->SetFinalist(true, m_depth);
        chosen->SetHatchFinalist(true, kHatchFinalistDepth);
    }
    return 0;
}

long XXXCandidateList::GetIslands()
{
    for (int i = 0; i < Size(); ++i) {
        const int container = Item(i)->GetContainer(this, true);
        if (container < 0)
            continue;
        const long status = Item(container)->AddAsIsland(Item(i));
        if (status != 0)
            return status;
    }
    return 0;
}

void XXXCandidateList::SetDepth(int depth)
{
    m_depth = depth;
    if (depth != 0)
        KvRandom::Seed(0);
}

int XXXCandidateList::Size() const
{
    return m_candidates.count;
}

XXXCandidate* XXXCandidateList::Item(int i) const
{
    return static_cast<XXXCandidate*>(m_candidates[i]);
}

bool XXXCandidateList::IsFinalist(int i) const
{
    return Item(i) != nullptr && Item(i)->IsFinalist();
}

bool XXXCandidateList::IsHatchFinalist(int i) const
{
    return Item(i) != nullptr && Item(i)->IsHatchFinalist();
}

bool XXXCandidateList::IsMostRecentlySelected(int i) const
{
    return Item(i) != nullptr && Item(i)->IsMostRecentlySelected();
}

KvQy* XXXCandidateList::CurrentRegion() const
{
    XXXCandidate* last = Item(Size() - 1);
    return last != nullptr ? &last->Region() : nullptr;
}

KvXlLj* XXXCandidateList::CurrentPath() const
{
    KvQy* region = CurrentRegion();
    return region != nullptr ? region->Path(region->count - 1) : nullptr;
}

KvFw* XXXCandidateList::CurrentExtents() const
{
    XXXCandidate* last = Item(Size() - 1);
    return last != nullptr ? &last->Extents() : nullptr;
}

int XXXCandidateList::ClearMostRecentlySelected()
{
    for (int i = 0; i < Size(); ++i)
        Item(i)->SetMostRecentlySelected(false, m_depth);
    return Size();
}

int XXXCandidateList::NumHatchPaths() const
{
    int paths = 0;
    for (int i = 0; i < Size(); ++i)
        if (Item(i)->IsFinalist())
            paths += Item(i)->Region().count;
    return paths;
}

bool XXXCandidateList::HasSelectedCandidate(const Kv3D& point) const
{
    for (int i = 0; i < Size(); ++i)
        if (Item(i)->IsFinalist() && Item(i)->Contains(point))
            return true;
    return false;
}

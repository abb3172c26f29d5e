#pragma once

#include "curvelib/KvFw.h"
#include "curvelib/KvJhDxSz.h"
#include "curvelib/KvQy.h"

struct Kv3D;
class KvXlLj;
class XXXCandidateList;

// One face found by a boundary search: its region (path 0 the outer boundary, the others its
// holes), its selection flags, the faces lying in one of its holes (its islands, not owned) and the
// face in whose hole it lies (its parent). The flag setters take a depth: 0 or less touches this face
// alone, 1 also its islands, 2 their islands too, and so on.
class XXXCandidate : public KvJhDx {
public:
    XXXCandidate() = default;
    XXXCandidate(const XXXCandidate&) = delete;
    XXXCandidate& operator=(const XXXCandidate&) = delete;
    // Unlinks itself from its islands and its parent.
    ~XXXCandidate() override;

    // The point lies in the box and on or inside the region.
    bool Contains(const Kv3D& point);
    // The index in the list of the face having a hole that encloses this face's outer boundary, the
    // nearest such hole winning; -1 for none. Random rays are cast outward from points of the outer
    // boundary; with skipTouching a hole passing through the ray's origin (this face's own outline,
    // seen from the neighbour it borders) does not count.
    int GetContainer(XXXCandidateList* list, bool skipTouching);
    // Some curve of the outer boundary is shared with no other face's outer boundary.
    bool IsOpen(XXXCandidateList* list);
    // Appends the island and makes this face its parent; 0.
    long AddAsIsland(XXXCandidate* island);

    KvQy& Region() { return m_region; }
    XXXCandidate* Island(int i) const;
    int IslandCount() const { return m_islands.count; }
    KvFw& Extents() { return m_box; }
    int HoleCount() const { return m_region.count - 1; }
    KvXlLj* Hole(int i) const { return m_region.Path(i + 1); }
    KvXlLj* OuterBoundary() const { return m_region.Path(0); }
    XXXCandidate* GetParent() const { return m_parent; }

    bool IsFinalist() const { return m_finalist; }
    void SetFinalist(bool on, int depth);
    void Toggle(int depth);
    bool IsHatchFinalist() const { return m_hatchFinalist; }
    void SetHatchFinalist(bool on, int depth);
    void ToggleHatchFinalist(int depth);
    bool IsMostRecentlySelected() const { return m_mostRecentlySelected; }
    void SetMostRecentlySelected(bool on, int depth);
    bool IsCurrentlySelected() const { return m_currentlySelected; }
    void SetCurrentlySelected(bool on, int depth);

private:
    void Spread(bool XXXCandidate::*flag, bool on, int depth);
    // One attempt of GetContainer from a point of the outer boundary along dir: the container found
    // and whether the attempt was conclusive (no crossing the rays could not count).
    int ContainerAlong(
        XXXCandidateList* list, const Kv3D& origin, const Kv3D& dir, bool skipTouching, bool& conclusive);

    KvQy m_region;
    bool m_finalist = false;
    bool m_hatchFinalist = false;
    bool m_mostRecentlySelected = false;
    bool m_currentlySelected = false;
    KvJhDxSz m_islands;
    KvFw m_box;
    XXXCandidate* m_parent = nullptr;
};

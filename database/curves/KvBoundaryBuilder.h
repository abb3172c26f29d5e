#pragma once

#include "database/core/TbDbObjectId.h"
#include "database/curves/XXXCandidateList.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint3d.h"

class KvPd;
class KvXlLj;
class TbDbExtents;
class TbDbHatch;

// Makes a hatch from a picked point: the lines, lightweight polylines, circles, arcs, ellipses and
// splines crossing the search window become paths, the region partition cuts them into faces, the
// face containing the point is chosen and its boundary (with its holes, by the island option)
// written as the hatch's loops. One pick at a time; each pick replaces the previous one's state.
class KvBoundaryBuilder {
public:
    enum Status : int {
        kNotRun = 0,
        kPartitioned = 1,
        kFailed = 2,
    };

    KvBoundaryBuilder() = default;
    KvBoundaryBuilder(const KvBoundaryBuilder&) = delete;
    KvBoundaryBuilder& operator=(const KvBoundaryBuilder&) = delete;
    virtual ~KvBoundaryBuilder();

    // The whole pick: a new hatch owned by the caller (in no database), or null. The window is the
    // search area (the current view's bounds without one); onlyThese, when not empty, limits the
    // entities to those listed; layer, when given, to that layer. A negative tolerance is taken from
    // the window's diagonal. Without a window more than the runtime's boundary limit of entities is
    // refused.
    TbDbHatch* PickPoint(TbGePoint3d point, Kv::IslandOption option, TbDbExtents* window,
        TbArray<TbDbObjectId>* onlyThese, const char* layer, double tolerance);
    // Feeds the path's curves to the partition (which takes them over) and deletes the path.
    long Accept(KvXlLj* path, long long id);
    // Runs the partition, links islands and selects the face at (x, y).
    long ClickPoint(double x, double y);
    // Writes the loops of every finalist face into the hatch.
    long Persist();
    long PersistMostRecentlySelected(bool& written);
    // Writes candidate region's outer boundary (or all its paths) as loops of candidate c.
    long PersistRegion(int region, bool outerOnly, int c);
    // Writes one loop, its flags chosen by where the path lies (outer boundary or hole) and whether
    // the face lies inside another face's hole.
    long PersistPath(KvXlLj* path, int c, int pathIndex);

    XXXCandidateList* Candidates() const { return m_candidates; }
    KvPd* Partition() const { return m_partition; }
    int RunStatus() const { return m_status; }
    bool Done() const { return m_done; }
    int LoopCount() const { return m_loops; }

private:
    // The search window's corners: the given extents, else the current view's bounds; false when
    // neither can be had.
    static bool SearchWindow(TbDbExtents* window, TbGePoint3d& first, TbGePoint3d& second);
    // The selected entities in selection order, only those listed when a non-empty list is given.
    static void SelectEntities(const TbGePoint3d& first, const TbGePoint3d& second, const char* layer,
        TbArray<TbDbObjectId>* onlyThese, TbArray<TbDbObjectId>& ids);
    // Converts the entity to paths and feeds them, unless it cannot be opened or measured or is
    // smaller than minSize across.
    void FeedEntity(TbDbObjectId id, double minSize);

    KvPd* m_partition = nullptr;
    XXXCandidateList* m_candidates = nullptr;
    bool m_done = false;
    int m_status = kNotRun;
    TbDbHatch* m_hatch = nullptr;
    int m_loops = -1;
};

namespace Kv {
// One pick with a builder of its own (see KvBoundaryBuilder::PickPoint).
TbDbHatch* BuilderHatchFromPoint(TbGePoint3d point, IslandOption option, TbDbExtents* window,
    TbArray<TbDbObjectId>* onlyThese, const char* layer, double tolerance);
} // namespace Kv

/*
 * Turns a picked point into a hatch in one run: select entities in the window, feed their curves
 * to the partition, run it, pick the face at the point and write that face's paths as loops. The
 * steps share the partition, the candidate list and the hatch being filled, so Accept has to come
 * before ClickPoint and ClickPoint before Persist. The builder owns all three objects; only a
 * successful PickPoint hands the hatch over.
 */
#include "database/curves/KvBoundaryBuilder.h"

#include "curvelib/Kv3D.h"
#include "curvelib/KvPd.h"
#include "curvelib/KvQx.h"
#include "curvelib/KvXlLj.h"
#include "database/core/ArxData.h"
#include "database/core/IKvDisplay.h"
#include "database/core/KrxDbgUtils.h"
#include "database/core/KvArx.h"
#include "database/core/KvTbut.h"
#include "database/curves/TbDbHatch.h"
#include "database/curves/XXXCDWGToGeo.h"
#include "database/curves/XXXCGeoToDWG.h"
#include "database/curves/XXXCandidate.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbExtents.h"

#include <cmath>
#include <list>

namespace {

// The entity kinds that can bound an area.
constexpr const char* kBoundaryKinds = "LINE,LWPOLYLINE,CIRCLE,ARC,ELLIPSE,SPLINE";
// An entity less than this many tolerances across bounds nothing worth a loop.
constexpr double kSmallestEntity = 30.0;
// The tolerance per unit of window diagonal when the caller gives none.
constexpr double kToleranceFactor = 6.21e-6 * 2;

} // namespace

KvBoundaryBuilder::~KvBoundaryBuilder()
{
    // Null after a successful pick, so this frees only a hatch that was never handed out.
    delete m_hatch;
    delete m_candidates;
    delete m_partition;
}

bool KvBoundaryBuilder::SearchWindow(TbDbExtents* window, TbGePoint3d& first, TbGePoint3d& second)
{
    if (window != nullptr) {
        first = window->minPoint();
        second = window->maxPoint();
        return true;
    }
    IKvDisplay& display = IKvDisplay::Instance();
    return display.GetViewDocBound(display.DisplayHandle(Kv::ActiveArxDoc()), first, second);
}

void KvBoundaryBuilder::SelectEntities(const TbGePoint3d& first, const TbGePoint3d& second, const char* layer,
    TbArray<TbDbObjectId>* onlyThese, TbArray<TbDbObjectId>& ids)
{
    // The comma-separated kinds match any one of them; group code 8 adds the layer condition, left
    // out when layer is null.
    resbuf* filter = layer != nullptr ? Kv::tbutBuildList(RTDXFZERO, kBoundaryKinds, 8, layer, RTNONE)
                                      : Kv::tbutBuildList(RTDXFZERO, kBoundaryKinds, RTNONE);
    TbArray<TbDbObjectId> selected;
    IKvDisplay::Instance().CrossingSelect(
        KrxDbgUtils::wcsToUcs(first), KrxDbgUtils::wcsToUcs(second), filter, selected);
    Kv::tbutRelRb(filter);
    // An empty list means no limit, just like a null one.
    const bool limited = onlyThese != nullptr && !onlyThese->isEmpty();
    for (int i = 0; i < selected.length(); ++i)
        if (!limited || onlyThese->find(selected[i]) >= 0)
            ids.append(selected[i]);
}

void KvBoundaryBuilder::FeedEntity(TbDbObjectId id, double minSize)
{
    TbDbObject* object = nullptr;
    if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead) != Kcad::eOk || object == nullptr)
        return;
    bool usable = object->isKindOf(TbDbEntity::desc());
    if (usable) {
        TbDbExtents box;
        usable = static_cast<TbDbEntity*>(object)->getGeomExtents(box) == Kcad::eOk;
        if (usable) {
            const double across = std::hypot(box.maxPoint().x - box.minPoint().x, box.maxPoint().y - box.minPoint().y);
            usable = across >= minSize;
        }
    }
    // Closed before the conversion below, which works from the id and not from this open object.
    object->close();
    if (!usable)
        return;
    std::list<KvXlLj*> paths;
    if (XXXCDWGToGeo().ExtractEntity(id, paths) != 0) {
        // After a failed extraction the paths gathered so far still belong to this method; after a
        // good one Accept deletes each.
        for (KvXlLj* path : paths)
            delete path;
        return;
    }
    for (KvXlLj* path : paths)
        Accept(path, ObjectId2Geo(id));
}

TbDbHatch* KvBoundaryBuilder::PickPoint(TbGePoint3d point, Kv::IslandOption option, TbDbExtents* window,
    TbArray<TbDbObjectId>* onlyThese, const char* layer, double tolerance)
{
    // A hatch left by an earlier failed pick goes here. The new one stays in m_hatch on every
    // failing return, for the next pick or the destructor to delete.
    delete m_hatch;
    m_hatch = new TbDbHatch();
    TbGePoint3d first;
    TbGePoint3d second;
    if (!SearchWindow(window, first, second))
        return nullptr;
    const double diagonal = std::hypot(second.x - first.x, second.y - first.y, second.z - first.z);
    // Written as a negated comparison so that a NaN diagonal is refused too.
    if (!(std::fabs(diagonal) > 1e-10))
        return nullptr;

    delete m_candidates;
    delete m_partition;
    m_partition = nullptr;
    m_done = false;
    m_status = kNotRun;
    m_candidates = new XXXCandidateList(this, option);
    // A window diagonal of 1000 gives a tolerance of about 0.0124, so entities under about 0.37
    // across are skipped below. A tolerance of 0 is used as given and skips none for size.
    const double t = tolerance >= 0 ? tolerance : diagonal * kToleranceFactor;
    m_partition = new KvPd(t, m_candidates);

    TbArray<TbDbObjectId> ids;
    SelectEntities(first, second, layer, onlyThese, ids);
    const int limit = ArxData::Instance()->boundaryLimit;
    // An explicit window lifts the limit on the count, but an empty selection fails either way.
    if (ids.isEmpty() || (ids.length() > limit && window == nullptr))
        return nullptr;
    for (int i = 0; i < ids.length(); ++i)
        FeedEntity(ids[i], kSmallestEntity * t);

    if (ClickPoint(point.x, point.y) != 0 || Persist() != 0)
        return nullptr;
    TbDbHatch* hatch = m_hatch;
    // Letting go of the pointer keeps the destructor and the next pick from deleting the caller's
    // hatch.
    m_hatch = nullptr;
    return hatch;
}

// Uses up any non-null path, even when there is no partition or a curve is refused, so the caller
// must not touch it afterwards.
long KvBoundaryBuilder::Accept(KvXlLj* path, long long id)
{
    if (path == nullptr)
        return -1;
    long status = m_partition != nullptr ? m_partition->AddNewPath(0, 0, id) : -1;
    // The partition owns each curve it is handed, whatever it answers; the curves not handed over
    // go with the path.
    for (int i = 0; i < path->count && status == 0; ++i) {
        auto* curve = static_cast<KvQx*>(path->objects[i]);
        // The emptied slot keeps the path's deletion from reaching a curve the partition now owns.
        path->objects[i] = nullptr;
        status = m_partition->AcceptCurve(curve, id);
    }
    if (status == 0)
        status = m_partition->EndPathIn();
    delete path;
    return status;
}

long KvBoundaryBuilder::ClickPoint(double x, double y)
{
    if (m_partition == nullptr || m_candidates == nullptr)
        return -1;
    // The order is fixed: the islands can be linked only once the partition has run and wrapped
    // up.
    long status = m_partition->Operate(0);
    if (status == 0)
        status = m_partition->WrapUp();
    if (status != 0) {
        m_status = kFailed;
        return status;
    }
    status = m_candidates->GetIslands();
    // Set even when linking the islands failed; m_status tells the two outcomes apart.
    m_done = true;
    if (status != 0) {
        m_status = kFailed;
        return status;
    }
    m_status = kPartitioned;
    m_candidates->ClearMostRecentlySelected();
    // A point that selects no face shows only in this result, as m_status already says
    // kPartitioned.
    return m_candidates->ClickPoint(Kv3D(x, y, 0));
}

long KvBoundaryBuilder::Persist()
{
    m_loops = 0;
    if (m_candidates == nullptr)
        return 0;
    const bool outerOnly = m_candidates->GetIslandOption() == Kv::kIslandOuterOnly;
    for (int i = 0; i < m_candidates->Size(); ++i) {
        if (!m_candidates->IsFinalist(i))
            continue;
        KvQy& region = m_candidates->Item(i)->Region();
        // Path 0 is the outer boundary, so the outer-only option stops after it and leaves the
        // holes out.
        const int paths = outerOnly ? 1 : region.count;
        for (int j = 0; j < paths; ++j) {
            const long status = PersistPath(region.Path(j), i, j);
            // Counted before the status is looked at, so a path that failed is included.
            ++m_loops;
            if (status != 0)
                return status;
        }
    }
    return 0;
}

long KvBoundaryBuilder::PersistMostRecentlySelected(bool& written)
{
    const long status = Persist();
    // False also when some loops went into the hatch before the one that failed.
    written = status == 0;
    return status;
}

// The paths come from candidate region, while c only decides the flags through its container. The
// loop count runs on from its present value, since only Persist sets it back to 0.
long KvBoundaryBuilder::PersistRegion(int region, bool outerOnly, int c)
{
    XXXCandidate* candidate = m_candidates != nullptr ? m_candidates->Item(region) : nullptr;
    if (candidate == nullptr)
        return -1;
    const int paths = outerOnly ? 1 : candidate->Region().count;
    for (int k = 0; k < paths; ++k) {
        const long status = PersistPath(candidate->Region().Path(k), c, k);
        ++m_loops;
        if (status != 0)
            return status;
    }
    return 0;
}

long KvBoundaryBuilder::PersistPath(KvXlLj* path, int c, int pathIndex)
{
    XXXCandidate* candidate = m_candidates != nullptr ? m_candidates->Item(c) : nullptr;
    if (candidate == nullptr || path == nullptr || m_hatch == nullptr)
        return -1;
    int flags = 0;
    // Path 0 gets 5 when its face has no container and 4 when it has one. Path 1 gets 0x14 under
    // every option; path 2 and later get 0x14 only with kIslandAllOutermost, otherwise 4.
    if (pathIndex == 0)
        flags = candidate->GetContainer(m_candidates, true) < 0 ? 5 : 4;
    else
        flags = pathIndex == 1 || m_candidates->GetIslandOption() == Kv::kIslandAllOutermost ? 0x14 : 4;
    return XXXCGeoToDWG::BhatchFromPath(path, flags, m_hatch);
}

TbDbHatch* Kv::BuilderHatchFromPoint(TbGePoint3d point, IslandOption option, TbDbExtents* window,
    TbArray<TbDbObjectId>* onlyThese, const char* layer, double tolerance)
{
    // The local builder takes its partition and candidates with it on return, and on failure the
    // unfinished hatch as well.
    KvBoundaryBuilder builder;
    return builder.PickPoint(point, option, window, onlyThese, layer, tolerance);
}

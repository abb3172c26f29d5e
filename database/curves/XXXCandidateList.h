#pragma once

#include "curvelib/KvCcq.h"
#include "curvelib/KvJhDxSz.h"
#include "database/curves/XXXObjHandleRecordList.h"

struct Kv3D;
class KvBoundaryBuilder;
class KvFw;
class KvQy;
class KvXlLj;
class XXXCandidate;

namespace Kv {
// Which loops of the chosen face a boundary hatch gets: 0 the outer boundary only; 1 also every hole,
// each as an outermost loop; any other value also every hole, the first as an outermost loop.
enum IslandOption : int {
    kIslandOuterOnly = 0,
    kIslandAllOutermost = 1,
    kIslandNested = 2,
};
} // namespace Kv

// The faces of a boundary search, received from the region partition as its result sink: each shape
// becomes a candidate (in the order sent), each of its paths a path of the candidate's region, and the
// ids of the entities behind every path are recorded. Selecting a face sets its flags and, down to the
// depth, those of its islands.
class XXXCandidateList : public KvCcq {
public:
    explicit XXXCandidateList(KvBoundaryBuilder* builder = nullptr, Kv::IslandOption option = Kv::kIslandOuterOnly);
    XXXCandidateList(const XXXCandidateList&) = delete;
    XXXCandidateList& operator=(const XXXCandidateList&) = delete;
    ~XXXCandidateList() override;

    long NewShape() override;
    long NewPath(unsigned char flag) override;
    // A null curve is ignored; otherwise the curve joins the last path of the last face (the list
    // owns it on 0) and the face's box grows by it.
    long AcceptCurve(KvQx* curve, long long id) override;
    long WrapUpPath() override;
    long WrapUpShape(long long id, unsigned char flag1, unsigned char flag2) override;

    // Selects the first face containing the point (-2 for none): its most-recently-selected flag is
    // set; in toggle mode its finalist flag is inverted (islands down to the depth) and its hatch
    // finalist flag too (islands down to 24 levels), otherwise both are set.
    long ClickPoint(const Kv3D& point);
    // Links every face lying in another face's hole to it as its island; the first failure.
    long GetIslands();

    // A non-zero depth also restarts the curve library's random generator.
    void SetDepth(int depth);
    int Depth() const { return m_depth; }
    void SetIslandOption(Kv::IslandOption option) { m_option = option; }
    Kv::IslandOption GetIslandOption() const { return m_option; }
    void SetToggleMode(bool on) { m_toggle = on; }
    int Size() const;
    XXXCandidate* Item(int i) const;
    bool IsFinalist(int i) const;
    bool IsHatchFinalist(int i) const;
    bool IsMostRecentlySelected(int i) const;
    // The last face's region, last path and box; null without faces.
    KvQy* CurrentRegion() const;
    KvXlLj* CurrentPath() const;
    KvFw* CurrentExtents() const;
    // Clears that flag everywhere (islands down to the depth); the number of faces.
    int ClearMostRecentlySelected();
    // The number of region paths of the finalist faces.
    int NumHatchPaths() const;
    bool HasSelectedCandidate(const Kv3D& point) const;
    const XXXObjHandleRecordList& Records() const { return m_records; }
    KvBoundaryBuilder* Builder() const { return m_builder; }

private:
    int m_depth = 0;
    KvBoundaryBuilder* m_builder = nullptr;
    Kv::IslandOption m_option = Kv::kIslandOuterOnly;
    KvJhDxSz m_candidates;
    int m_shape = 0;
    int m_path = 0;
    XXXObjHandleRecord* m_current = nullptr;
    XXXObjHandleRecordList m_records;
    bool m_toggle = true;
};

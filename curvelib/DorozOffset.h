#pragma once

#include "curvelib/Kv3D.h"
#include "curvelib/XPoint.h"

#include <list>
#include <vector>

class KvQx;
class KvTyQx;
class KvXlLj;

// How two curves a and b touch (ends within 1e-6), tried in this order.
enum IntType {
    kStartToStart = 0,
    kStartToEnd = 1,
    kEndToStart = 2,
    kEndToEnd = 3,
    kUnconnected = 4,
};

// Offset of a planar path of segments and circular arcs toward a side point: every curve offset on its
// own, neighbours joined by coincidence, by trimming or extending to their intersection or by a cusp
// arc, the loops of the joined offset cut away, and only the pieces at the full distance from the input
// kept.
//
// Statuses: 0 done; -5001 no usable input, side or offset; 33880 nothing left after bridging gaps;
// 33881 a join that needs a cusp arc that cannot be made; else the failure of an intersection search.
class DorozOffset {
public:
    static constexpr long kFailed = -5001;
    static constexpr long kEmptyJoin = 33880;
    static constexpr long kNoCusp = 33881;

    // The offset of path by distance toward sidePoint (mode 1: by the side point's own distance; flip:
    // to the other side), appended to results as new paths the caller owns. path may be replaced by its
    // simplified form (the old one deleted) and loses the input curves whose offsets were not used.
    static long offset_pline_ppath(KvXlLj*& path, double distance, Kv3D sidePoint, int mode,
        std::vector<KvXlLj*>& results, bool flip);

    // Short segments dropped and collinear ones merged (also within chordTol of the chord when it is not
    // negative); a new path, null when nothing is left.
    static KvXlLj* SimplifyOffsetPath(KvXlLj* path, double minExtent, double chordTol);
    // Small arcs and sharp corners on the offset side (s) removed; a new path or null.
    static KvXlLj* RemoveSmallLocalConcaveHulls(KvXlLj*& path, double side, double distance);
    // Removes from both index-aligned paths the vanishing offsets and the offset arcs that lie within
    // a neighbour's offset band.
    static void RemoveUnqualifiedOffsetArcs(KvXlLj*& path, double distance, KvXlLj*& offsets);
    static bool IsArcInsideOffsetZone(KvTyQx* arc, KvQx* neighbour, KvQx* offsetNeighbour, double distance);

    // Two consecutive offsets continue each other (two segments meeting in line are moved to the middle
    // of their gap).
    static bool areCoincident(KvQx* a, KvQx* b);
    // Trims or extends cur's end and next's start to their intersection, or says which one lies wholly
    // beyond it; -1 without a usable intersection. Only the end-to-start form (2) is served.
    static long trim_or_extend(IntType type, bool unused, KvQx* cur, KvQx* next, bool& dropCur, bool& dropNext);
    static long trim_or_extend(KvQx* cur, KvQx* next, bool& dropCur, bool& dropNext);
    // The arc of radius |d| from cur's end to next's start where their directions turn back; null when
    // none fits (two segments, directions that do not turn back, more than a half circle).
    static KvQx* ConstructCuspOffset(KvQx* cur, KvQx* next, double signedDistance);
    // Segments across the gaps between consecutive curves (and the closing gap of a closed path).
    static void FixupPath(KvXlLj*& path);

    // The part of the path between two positions (wrapping round a closed path); null when empty.
    static KvXlLj* GetSubpathOf(KvXlLj* path, const XPoint& from, const XPoint& to);
    // Whether the part [t0, t1] of the curve comes closer to the path than the distance.
    static bool IsSegmentInOffsetZone(KvXlLj* path, double distance, KvQx* curve, double t0, double t1);
    static bool IsSubpathInOffsetZone(KvXlLj* piece, KvXlLj* path, double distance);
    // Chains pieces end to start into one path, taking them off the list.
    static KvXlLj* FindCandidatePath(std::list<KvXlLj*>& pieces);
    static void FindValidOffsetPaths(std::list<KvXlLj*>& pieces, std::vector<KvXlLj*>& results);

    static IntType get_IntType(KvQx* a, KvQx* b);
    // Turns the curves to run end to start; -1 where two do not touch.
    static long AlignCurves(KvXlLj*& path);
    static void AdjustStart(KvQx* curve, double& t);
    static void AdjustEnd(KvQx* curve, double& t);
    static long AdjustAndResetStart(KvQx* curve, double& t);
    static long AdjustAndResetEnd(KvQx* curve, double& t);

    // Cuts the joined path (taken over) at its self-intersections and appends the pieces that keep the
    // distance from the input path to results; a path without self-intersections goes there whole. The
    // first failing intersection search ends the scan with its status.
    static long CutAtSelfIntersections(KvXlLj* joined, KvXlLj* input, double distance, std::vector<KvXlLj*>& results);

private:
    // The offsets joined into a new path; the input curves whose offsets were dropped are listed.
    static long JoinOffsets(KvXlLj* input, KvXlLj* offsets, double d, KvXlLj*& joined, std::vector<int>& drops);
};

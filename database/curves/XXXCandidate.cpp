/*
 * Works out how the faces of a boundary search lie inside one another and keeps their links and
 * selection flags. GetContainer casts rays from random points of the outer boundary, and
 * ContainerAlong counts how often a ray crosses the holes of other faces. IsOpen instead compares
 * outer boundaries curve by curve. AddAsIsland records a nesting on both sides as plain pointers,
 * and the destructor removes both sides again. The flag setters all go through Spread, which walks
 * down the islands.
 */
#include "database/curves/XXXCandidate.h"

#include "curvelib/Kv3D.h"
#include "curvelib/KvQx.h"
#include "curvelib/KvQxPair.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvXlLj.h"
#include "database/curves/XXXCandidateList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Rounds of attempts over the outer boundary's curves before the last answer is taken.
constexpr int kContainerRounds = 7;

// An empty set gives the largest double, which cannot win a search for the nearest crossing.
double Smallest(const KvSxXz& values)
{
    double smallest = std::numeric_limits<double>::max();
    for (int i = 0; i < values.count; ++i)
        smallest = std::min(smallest, values[i]);
    return smallest;
}

// Whether every crossing of the ray with the curve is a clean one the parity can count: inside the
// curve, where it can be evaluated, and not tangential.
bool CleanCrossings(KvQx* curve, const KvSxXz& onCurve, const Kv3D& dir)
{
    for (int j = 0; j < onCurve.count; ++j) {
        const double t = onCurve[j];
        // A ray through the joint of two curves may be found on both or on neither, which would
        // upset the odd-even count.
        if (std::fabs(t - curve->startparam()) <= 1e-9 || std::fabs(t - curve->endParam()) <= 1e-9)
            return false;
        Kv3D P;
        Kv3D D;
        if (curve->CalcParam(t, P, D) != 0)
            return false;
        // The cross product is near zero when the curve runs along the ray: there the curve may
        // touch the ray without changing sides, yet it would count as a crossing.
        if (std::fabs(D.x * dir.y - D.y * dir.x) <= 1e-6)
            return false;
    }
    return true;
}

// The ends are compared in both orders, because two faces may hold the same curve in opposite
// directions.
bool EndsMatch(KvQx* a, KvQx* b)
{
    Kv3D as;
    Kv3D ae;
    Kv3D bs;
    Kv3D be;
    if (a->GetStartPoint(as) != 0 || a->GetEndPoint(ae) != 0 || b->GetStartPoint(bs) != 0 || b->GetEndPoint(be) != 0)
        return false;
    return (Pointdist(as, bs) <= 1e-6 && Pointdist(ae, be) <= 1e-6)
        || (Pointdist(as, be) <= 1e-6 && Pointdist(ae, bs) <= 1e-6);
}

// Curves with matching ends meet there in any case, so for them only a true duplicate counts. For
// other pairs one common point within 1e-6 is enough. A failed library call counts as not shared.
bool Shared(KvQx* curve, KvQx* other)
{
    if (EndsMatch(curve, other)) {
        unsigned char duplicate = 0;
        return AreDuplicates(curve, other, 1e-6, duplicate) == 0 && duplicate != 0;
    }
    KvSxXz onCurve;
    KvSxXz onOther;
    return Intersect(curve, other, onCurve, onOther, 1e-6) == 0 && onCurve.count > 0;
}

} // namespace

XXXCandidate::~XXXCandidate()
{
    // Without this the islands would keep a pointer to a destroyed parent and follow it in their
    // own destructors.
    for (int i = 0; i < m_islands.count; ++i)
        if (auto* island = Island(i))
            island->m_parent = nullptr;
    if (m_parent != nullptr) {
        KvJhDxSz& siblings = m_parent->m_islands;
        // Going backwards keeps a removal from shifting entries that are still to be checked, and
        // going on after a match also removes an island that was added twice.
        for (int i = siblings.count - 1; i >= 0; --i)
            if (siblings[i] == this)
                siblings.Remove(i);
    }
    m_islands.RemoveAll();
}

XXXCandidate* XXXCandidate::Island(int i) const
{
    return static_cast<XXXCandidate*>(m_islands[i]);
}

bool XXXCandidate::Contains(const Kv3D& point)
{
    Kv3D corners[3]
        = { Kv3D(m_box.xmin, m_box.ymin, 0), Kv3D(m_box.xmax, m_box.ymin, 0), Kv3D(m_box.xmax, m_box.ymax, 0) };
    // The point is turned away early only when both box tests refuse it; this spares the costlier
    // region test.
    if (IsPointInBox(point, corners, 0) == 0 && !m_box.Contain(point, true))
        return false;
    int where = 0;
    return m_region.pointTest(point, 0, where) == 0 && (where == 1 || where == 2);
}

// Uses the odd-even rule for each hole: one or three crossings mean that the origin lies inside
// it, none or two that it lies outside. Faces whose box does not contain the origin are passed
// over, and if that leaves none the answer is a conclusive -1.
int XXXCandidate::ContainerAlong(
    XXXCandidateList* list, const Kv3D& origin, const Kv3D& dir, bool skipTouching, bool& conclusive)
{
    KvSx ray(origin, dir);
    double best = std::numeric_limits<double>::max();
    int result = -1;
    conclusive = true;
    for (int c = 0; c < list->Size(); ++c) {
        XXXCandidate* other = list->Item(c);
        if (other == this || other == nullptr || !other->m_box.Contain(origin, true))
            continue;
        for (int h = 0; h < other->HoleCount(); ++h) {
            KvXlLj* hole = other->Hole(h);
            int crossings = 0;
            double nearest = std::numeric_limits<double>::max();
            bool failed = false;
            bool touching = false;
            for (int k = 0; hole != nullptr && k < hole->count; ++k) {
                KvQx* curve = hole->Curve(k);
                KvSxXz onCurve;
                KvSxXz onRay;
                if (Intersect(curve, &ray, onCurve, onRay, 1e-9) != 0) {
                    if (crossings % 2 == 1)
                        best = std::min(best, nearest);
                    failed = true;
                    break;
                }
                if (!CleanCrossings(curve, onCurve, dir)) {
                    failed = true;
                    break;
                }
                if (onCurve.count == 0)
                    continue;
                const double first = Smallest(onRay);
                // A first crossing at, say, 4e-7 means that the origin lies on the hole's own
                // outline. The hole is then dropped whatever was counted so far.
                if (skipTouching && std::fabs(first) <= 1e-6) {
                    touching = true;
                    break;
                }
                crossings += onCurve.count;
                nearest = std::min(nearest, first);
            }
            if (failed) {
                conclusive = false;
                break;
            }
            conclusive = true;
            // A hole first crossed at distance 2 beats one first crossed at 5, as the nearer one
            // is the inner of two nested holes. On a tie the earlier find stays.
            if (!touching && crossings % 2 == 1 && nearest < best) {
                best = nearest;
                result = c;
            }
        }
    }
    return result;
}

int XXXCandidate::GetContainer(XXXCandidateList* list, bool skipTouching)
{
    KvXlLj* outer = OuterBoundary();
    if (outer == nullptr || list == nullptr)
        return -1;
    int result = -1;
    // Each attempt draws a new random point, so a ray that hit a joint is unlikely to do so again.
    // An outline of four curves gets at most 28 attempts, and the first conclusive one ends the
    // search.
    for (int round = 0; round < kContainerRounds; ++round) {
        for (int k = 0; k < outer->count; ++k) {
            double t = 0;
            Kv3D P;
            Kv3D T;
            if (outer->Curve(k)->RandomPoint(t, P, T) != 0) {
                result = -1;
                continue;
            }
            // On a counter-clockwise outline the left side is the face's interior, so the negated
            // direction below leads out of it. A tangent of (1, 0) on the bottom edge turns
            // upwards, and the ray goes down.
            T.RandomTurnLeft();
            bool conclusive = false;
            result = ContainerAlong(list, P, -T, skipTouching, conclusive);
            if (conclusive)
                return result;
        }
    }
    return result;
}

bool XXXCandidate::IsOpen(XXXCandidateList* list)
{
    // Tested ahead of the outline, so an empty list answers true even for a face without curves.
    if (list == nullptr || list->Size() == 0)
        return true;
    KvXlLj* outer = OuterBoundary();
    if (outer == nullptr || outer->count == 0)
        return false;
    for (int k = 0; k < outer->count; ++k) {
        KvQx* curve = outer->Curve(k);
        bool shared = false;
        for (int c = 0; c < list->Size() && !shared; ++c) {
            XXXCandidate* other = list->Item(c);
            // The face itself must be left out, or it would find each of its curves shared with
            // its own outline. A null here skips the inner loop.
            KvXlLj* otherOuter = other != nullptr && other != this ? other->OuterBoundary() : nullptr;
            for (int j = 0; otherOuter != nullptr && j < otherOuter->count && !shared; ++j)
                shared = Shared(curve, otherOuter->Curve(j));
        }
        if (!shared)
            return true;
    }
    return false;
}

long XXXCandidate::AddAsIsland(XXXCandidate* island)
{
    if (island == nullptr)
        return -1;
    // The parent is set only after the list has taken the island, so the two links agree. The
    // island should have no parent yet, because a former parent's list is not updated here.
    const long status = m_islands.Add(island);
    if (status == 0)
        island->m_parent = this;
    return status;
}

// The member pointer chooses the flag, so one walk serves all the setters. The falling depth ends
// the recursion, and null islands are skipped.
void XXXCandidate::Spread(bool XXXCandidate::*flag, bool on, int depth)
{
    this->*flag = on;
    if (depth < 1)
        return;
    for (int i = 0; i < m_islands.count; ++i)
        if (auto* island = Island(i))
            island->Spread(flag, on, depth - 1);
}

void XXXCandidate::SetFinalist(bool on, int depth)
{
    Spread(&XXXCandidate::m_finalist, on, depth);
}

// The new value is worked out once from this face and handed down, so islands are aligned with it
// and not flipped one by one: a face that is off with an island that is on ends with both on.
void XXXCandidate::Toggle(int depth)
{
    Spread(&XXXCandidate::m_finalist, !m_finalist, depth);
}

void XXXCandidate::SetHatchFinalist(bool on, int depth)
{
    Spread(&XXXCandidate::m_hatchFinalist, on, depth);
}

void XXXCandidate::ToggleHatchFinalist(int depth)
{
    Spread(&XXXCandidate::m_hatchFinalist, !m_hatchFinalist, depth);
}

// Only this face and the islands within depth are written; another face that holds the flag keeps
// it until it is cleared there.
void XXXCandidate::SetMostRecentlySelected(bool on, int depth)
{
    Spread(&XXXCandidate::m_mostRecentlySelected, on, depth);
}

void XXXCandidate::SetCurrentlySelected(bool on, int depth)
{
    Spread(&XXXCandidate::m_currentlySelected, on, depth);
}

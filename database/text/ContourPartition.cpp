// The partition of a face into convex pieces: bridging its holes into the outer ring and cutting the
// ring at its reflex corners.
#include "database/text/Contour.h"

#include "database/text/OptimizedHolderMemory.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeLineSeg2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace KvTTF {

namespace {

    // Rays reach past the far side of the face.
    constexpr double kRayReach = 1.1;
    // A corner turning left by more than this (as the sine of its turn) is convex enough to need no cut.
    constexpr double kConvexSine = 0.1;
    // A corner turning right by more than this casts its ray along its bisector, a flatter one square
    // to its incoming edge.
    constexpr double kReflexSine = -0.2;

    double distance2(const Vertex* a, const Vertex* b)
    {
        const double dx = a->contour->x(a) - b->contour->x(b);
        const double dy = a->contour->y(a) - b->contour->y(b);
        return dx * dx + dy * dy;
    }

    int ringsVertexCount(const Contour* first)
    {
        int count = 0;
        for (const Contour* c = first; c != nullptr; c = c->next)
            count += c->vertexCount();
        return count;
    }

} // namespace

bool Contour::rayEnd(const Vertex* v, double length, LocalVert& end) const
{
    const double px = x(v);
    const double py = y(v);
    const double e1x = px - x(v->prev);
    const double e1y = py - y(v->prev);
    const double e2x = px - x(v->next);
    const double e2y = py - y(v->next);
    const double l1 = e1x * e1x + e1y * e1y;
    const double l2 = e2x * e2x + e2y * e2y;
    const double tol2 = tolerance * tolerance;
    if (KvT::IsZero(l1, tol2) || KvT::IsZero(l2, tol2))
        return false;
    const double sine = (e1y * e2x - e1x * e2y) / std::sqrt(l1 * l2);
    if (sine > kConvexSine || (sine > 0.0 && e1x * e2x + e1y * e2y > 0.0))
        return false;
    if (sine < kReflexSine) {
        // Along the bisector, away from both neighbours.
        const double bx = e1x + e2x;
        const double by = e1y + e2y;
        const double scale = length / std::hypot(bx, by);
        end = { px + bx * scale, py + by * scale };
    } else {
        // Square to the incoming edge, into the interior on its left.
        const double scale = length / std::sqrt(l1);
        end = { px - e1y * scale, py + e1x * scale };
    }
    return true;
}

Vertex* Contour::chooseEnd(Vertex* v, std::vector<Intersection>& hits, std::vector<Intersection>& crossed,
    const Contour* hole, const std::vector<Edge>& edges, int rounds) const
{
    double best = std::numeric_limits<double>::infinity();
    for (int round = 0; round < rounds && !hits.empty(); ++round) {
        Vertex* w = hits.front().vertex;
        if (hole != nullptr && w->contour == hole)
            return nullptr;
        Vertex* pick = nullptr;
        double pickDistance = 0.0;
        for (Vertex* candidate : { w, w->next }) {
            if (candidate == v->prev || candidate == v->next)
                continue;
            if (!isIncomming(v, candidate) || !isIncomming(candidate, v))
                continue;
            const double d = distance2(v, candidate);
            if (pick == nullptr || d <= pickDistance) {
                pick = candidate;
                pickDistance = d;
            }
        }
        if (pick == nullptr) {
            // The same edge met again the other way round (the two sides of a bridge): try the next.
            if (hits.size() > 1 && hits[1].vertex->index == w->next->index && hits[1].vertex->next->index == w->index) {
                hits.erase(hits.begin());
                continue;
            }
            return nullptr;
        }
        if (pickDistance > best || pickDistance <= tolerance)
            return nullptr;
        best = pickDistance;
        if (!edgeHits(v, pick->contour->x(pick), pick->contour->y(pick), pick->index, edges, crossed))
            return pick;
        // The way to the end is blocked: choose again on the nearest edge in the way.
        if (hole != nullptr && crossed.front().vertex->contour == hole)
            return nullptr;
        hits.swap(crossed);
    }
    return nullptr;
}

void Contour::unlink(Contour* ring)
{
    for (Contour* c = this; c != nullptr; c = c->next) {
        if (c->next == ring) {
            c->next = ring->next;
            ring->next = nullptr;
            return;
        }
    }
}

int Contour::bridgeHole(Contour* hole, double D, std::vector<Intersection>& hits, std::vector<Intersection>& crossed,
    std::vector<Edge>& edges)
{
    // The rings do not change until a bridge is made, which ends the pass.
    collectEdges(edges, 1);
    const int rounds = ringsVertexCount(this);
    Vertex* v = hole->head;
    do {
        LocalVert end;
        if (hole->rayEnd(v, kRayReach * D, end) && edgeHits(v, end.x, end.y, -1, edges, hits)
            && hits.front().vertex->contour != hole) {
            if (Vertex* w = chooseEnd(v, hits, crossed, hole, edges, rounds)) {
                Contour* other = w->contour;
                if (other == this) {
                    concatContours(w, hole, v);
                    return 1;
                }
                hole->concatContours(v, other, w);
                unlink(other);
                return 2;
            }
        }
        v = v->next;
    } while (v != hole->head);
    return 0;
}

bool Contour::normalize(double D, double tol)
{
    std::vector<Intersection> hits;
    std::vector<Intersection> crossed;
    std::vector<Edge> edges;
    hits.reserve(30);
    crossed.reserve(30);
    for (Contour* c = next; c != nullptr; c = c->next)
        c->tolerance = tolerance;
    removeEqualVertexes(tolerance);
    checkClockwiseOriented(1, tol);
    if (flags & kDegenerate)
        return false;
    // The outer ring runs counter-clockwise, the holes clockwise: the interior is on the left of each.
    if (!(flags & kCounterClockwise))
        inverse();
    for (Contour* c = next; c != nullptr; c = c->next) {
        if (c->flags & kCounterClockwise)
            c->inverse();
    }

    // Every hole handled leaves the list, so the first hole is always the next one to handle.
    while (Contour* hole = next) {
        const bool tooSmall = hole->head == nullptr || hole->head->next == hole->head->prev;
        int result = 0;
        for (int attempt = 0; !tooSmall && attempt < 2; ++attempt) {
            result = bridgeHole(hole, D, hits, crossed, edges);
            if (result != 0 || attempt == 1)
                break;
            // No vertex found a bridge. When the last ray met the hole's own edges an even number of
            // times past its first hit, it ran outside the hole: the hole may be wound the wrong way.
            std::size_t onHole = 0;
            for (std::size_t i = 1; i < hits.size(); ++i)
                onHole += hits[i].vertex->contour == hole ? 1 : 0;
            if (hits.size() >= 2 && onHole % 2 == 1)
                break;
            hole->inverse();
        }
        if (result == 2)
            continue; // another hole joined this one: start again with it
        // Bridged into the outer ring, or dropped: the face is filled over a hole no bridge reaches.
        next = hole->next;
        hole->next = nullptr;
    }
    return true;
}

bool Contour::splitOnCoincidentPoint(double tol)
{
    if (head == nullptr)
        return false;
    const TbGeTol tolerance(tol);
    TbGeLineSeg2d segment;
    Vertex* v = head;
    do {
        if (v->next->next == v)
            return false; // two vertices or one
        const double px = x(v);
        const double py = y(v);
        for (Vertex* j = v->next->next; j != v->prev; j = j->next) {
            Vertex* k = j->next;
            const double jx = x(j);
            const double jy = y(j);
            const double kx = x(k);
            const double ky = y(k);
            if (px < std::min(jx, kx) - tol || px > std::max(jx, kx) + tol || py < std::min(jy, ky) - tol
                || py > std::max(jy, ky) + tol)
                continue;
            segment.set(TbGePoint2d(jx, jy), TbGePoint2d(kx, ky));
            if (!segment.isOn(TbGePoint2d(px, py), tolerance))
                continue;
            flags &= std::uint8_t(~kDegenerate);
            const double len2 = (kx - jx) * (kx - jx) + (ky - jy) * (ky - jy);
            const double t = len2 > 0.0 ? ((px - jx) * (kx - jx) + (py - jy) * (ky - jy)) / len2 : 1.0;
            if (std::fabs(t - 1.0) > 1e-10) {
                // The touch point joins the edge; the part of the edge behind it keeps the edge's flags.
                Vertex* touch = memory->newVertex();
                touch->contour = this;
                touch->index = v->index;
                touch->edgeFlags = j->edgeFlags;
                touch->prev = j;
                touch->next = k;
                j->next = touch;
                k->prev = touch;
                k = touch;
            }
            // This ring keeps v.prev -> k -> ... and a new ring takes v -> ... -> j.
            Vertex* before = v->prev;
            before->next = k;
            k->prev = before;
            j->next = v;
            v->prev = j;
            head = k;
            splitOff(v);
            return true;
        }
        v = v->next;
    } while (v != head);
    return false;
}

void Contour::breakToConvex2(double D)
{
    std::vector<Intersection> hits;
    std::vector<Intersection> crossed;
    std::vector<Edge> edges;
    hits.reserve(30);
    crossed.reserve(30);
    // Every cut makes a piece smaller, so the work is finite; the bounds keep it so whatever the
    // rounding does. A piece left when a bound is reached is fanned as it stands.
    const int faceVertices = ringsVertexCount(this);
    const long long maxCuts = 4LL * faceVertices;
    long long cuts = 0;
    for (Contour* piece = this; piece != nullptr; piece = piece->next) {
        piece->tolerance = tolerance;
        for (int restarts = 0; restarts < faceVertices; ++restarts) {
            const int size = piece->vertexCount();
            if (size <= 3)
                break;
            piece->flags &= std::uint8_t(~kDegenerate);
            piece->collectEdges(edges, 0);
            bool cut = false;
            Vertex* v = piece->head;
            do {
                LocalVert end;
                if (piece->rayEnd(v, kRayReach * D, end)) {
                    piece->flags |= kDegenerate; // a cut is pending
                    if (piece->edgeHits(v, end.x, end.y, -1, edges, hits)) {
                        if (Vertex* to = piece->chooseEnd(v, hits, crossed, nullptr, edges, size)) {
                            piece->flags &= std::uint8_t(~kDegenerate);
                            piece->splitPolygon(v, to);
                            cut = true;
                            break;
                        }
                    }
                }
                v = v->next;
            } while (v != piece->head);
            // A reflex corner no ray could cut from may still touch an edge of the piece.
            if (!cut && (piece->flags & kDegenerate))
                cut = piece->splitOnCoincidentPoint(TbGeContext::gTol.equalPoint);
            if (!cut)
                break;
            if (++cuts >= maxCuts)
                return;
        }
    }
}

Contour* Contour::breakToConvex(unsigned flagsIn, double tol)
{
    Contour* work = (flagsIn & 0x1) ? copy(1) : this;
    double D = 0.0;
    calcMaxCoordValue(D);
    tolerance = tol < 0.0 ? -tol : D * (tol == 0.0 ? 1e-9 : tol);
    work->tolerance = tolerance;
    if (!(flagsIn & 0x4) && !work->normalize(D, tol))
        return nullptr;
    work->breakToConvex2(D);
    return work;
}

} // namespace KvTTF

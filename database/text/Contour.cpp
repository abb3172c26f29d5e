#include "database/text/Contour.h"

#include "database/text/OptimizedHolderMemory.h"
#include "foundation/KvBase.h"
#include "geometry/facade/TbGePoint2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace KvTTF {

namespace {

    // The machine epsilon of doubles, which bounds the rounding of the area sums.
    constexpr double kAreaEpsilon = 2.220446049250313e-16;

    double cross(double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; }

    // Does the segment A -> B meet the edge C -> D, within the squared tolerance tau? A hit at D belongs
    // to the next edge and one at B to no edge; t receives the position of the hit on the segment.
    bool segmentMeetsEdge(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy,
        double tau, double& t)
    {
        const double abx = bx - ax;
        const double aby = by - ay;
        const double acx = cx - ax;
        const double acy = cy - ay;
        const double lambda = abx * abx + aby * aby;
        auto onSegment = [&](double at) {
            if (at < 0.0)
                return lambda * at * at <= tau;
            if (at < 1.0)
                return lambda * (1.0 - at) * (1.0 - at) > tau;
            return false;
        };
        const double side = cross(abx, aby, acx, acy);
        if (side * side <= tau) {
            // C lies on the carrier of the segment.
            if (lambda <= 0.0)
                return false;
            t = (abx * acx + aby * acy) / lambda;
            return onSegment(t);
        }
        const double cdx = dx - cx;
        const double cdy = dy - cy;
        const double kappa = cross(abx, aby, cdx, cdy);
        if (kappa * kappa <= tau)
            return false;
        const double s = cross(acx, acy, abx, aby) / kappa;
        const double cd2 = cdx * cdx + cdy * cdy;
        if (s < 0.0) {
            if (cd2 * s * s > tau)
                return false;
        } else if (s >= 1.0 || cd2 * (1.0 - s) * (1.0 - s) <= tau) {
            return false;
        }
        t = cross(acx, acy, cdx, cdy) / kappa;
        return onSegment(t);
    }

} // namespace

Contour* Contour::create(const double* coords, OptimizedHolderMemory* memory)
{
    return create(coords, true, memory);
}

Contour* Contour::create(const double* coords, bool is2d, OptimizedHolderMemory* memory)
{
    Contour* contour = memory->newContour();
    contour->coords = coords;
    contour->flags = std::uint8_t(contour->flags & 0xF0);
    if (is2d)
        contour->flags |= k2d;
    return contour;
}

Vertex* Contour::addVertex(int index, unsigned edgeFlags)
{
    Vertex* vertex = memory->newVertex();
    vertex->index = index;
    vertex->edgeFlags = edgeFlags;
    return addVertex(vertex);
}

Vertex* Contour::addVertex(Vertex* vertex)
{
    vertex->contour = this;
    if (head == nullptr) {
        head = vertex;
        vertex->next = vertex;
        vertex->prev = vertex;
        return vertex;
    }
    Vertex* last = head->prev;
    last->next = vertex;
    vertex->prev = last;
    vertex->next = head;
    head->prev = vertex;
    return vertex;
}

void Contour::removeVertex(Vertex* vertex)
{
    if (vertex->next == vertex) {
        head = nullptr;
        return;
    }
    vertex->prev->next = vertex->next;
    vertex->next->prev = vertex->prev;
    if (head == vertex)
        head = vertex->next;
}

void Contour::delVertex(Vertex* vertex)
{
    removeVertex(vertex);
    memory->deleteVertex(vertex);
}

int Contour::vertexCount() const
{
    if (head == nullptr)
        return 0;
    int count = 0;
    const Vertex* v = head;
    do {
        ++count;
        v = v->next;
    } while (v != head);
    return count;
}

Contour* Contour::copy(int all) const
{
    Contour* first = nullptr;
    Contour* last = nullptr;
    for (const Contour* c = this; c != nullptr; c = all ? c->next : nullptr) {
        Contour* copied = create(c->coords, (c->flags & k2d) != 0, memory);
        copied->flags |= c->flags & kCounterClockwise;
        copied->tolerance = c->tolerance;
        if (c->head != nullptr) {
            const Vertex* v = c->head;
            do {
                copied->addVertex(v->index, v->edgeFlags);
                v = v->next;
            } while (v != c->head);
        }
        if (last != nullptr)
            last->next = copied;
        else
            first = copied;
        last = copied;
    }
    return first;
}

void Contour::inverse()
{
    flags ^= kCounterClockwise;
    if (head == nullptr)
        return;
    // The edge prev -> v becomes v -> prev and takes its flags along to v.
    unsigned carried = head->prev->edgeFlags;
    Vertex* v = head;
    do {
        Vertex* following = v->next;
        const unsigned own = v->edgeFlags;
        v->edgeFlags = carried;
        carried = own;
        std::swap(v->next, v->prev);
        v = following;
    } while (v != head);
}

void Contour::breakContour(Vertex* v)
{
    head = v;
    addVertex(v->index, v->edgeFlags);
}

namespace {

    // A copy of the vertex's point inserted before it in its ring.
    Vertex* insertBefore(Vertex* at, int index, unsigned edgeFlags)
    {
        Vertex* vertex = at->contour->memory->newVertex();
        vertex->contour = at->contour;
        vertex->index = index;
        vertex->edgeFlags = edgeFlags;
        vertex->prev = at->prev;
        vertex->next = at;
        at->prev->next = vertex;
        at->prev = vertex;
        return vertex;
    }

} // namespace

void Contour::adopt(Vertex* first)
{
    Vertex* v = first;
    do {
        v->contour = this;
        v = v->next;
    } while (v != first);
}

namespace {

    // Copies of a and b go in before them, and the copies lead across: a's copy to b and b's copy to a,
    // two new edges between the points of a and b, one each way, with flags 0.
    void crossLink(Vertex* a, Vertex* b)
    {
        Vertex* aCopy = insertBefore(a, a->index, 0);
        Vertex* bCopy = insertBefore(b, b->index, 0);
        aCopy->next = b;
        b->prev = aCopy;
        bCopy->next = a;
        a->prev = bCopy;
    }

} // namespace

Contour* Contour::splitOff(Vertex* first)
{
    Contour* piece = create(coords, (flags & k2d) != 0, memory);
    piece->tolerance = tolerance;
    piece->head = first;
    piece->adopt(first);
    piece->next = next;
    next = piece;
    return piece;
}

void Contour::concatContours(Vertex* v, Contour* other, Vertex* w)
{
    crossLink(v, w);
    adopt(v);
    other->head = nullptr;
}

Contour* Contour::splitPolygon(Vertex* a, Vertex* b)
{
    crossLink(a, b);
    head = a;
    return splitOff(b);
}

double Contour::squareValue(bool relative) const
{
    if (head == nullptr)
        return 0.0;
    const double ox = relative ? x(head) : 0.0;
    const double oy = relative ? y(head) : 0.0;
    double sum = 0.0;
    const Vertex* v = head;
    do {
        const Vertex* p = v->prev;
        sum += (x(p) - ox) * (y(v) - oy) - (x(v) - ox) * (y(p) - oy);
        v = v->next;
    } while (v != head);
    return sum / 2.0;
}

double Contour::squareTolerance(double tol, bool relative) const
{
    double sumX = 0.0;
    double sumY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double minX = std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    int count = 0;
    if (head != nullptr) {
        for (const Vertex* v = head->next; v != head; v = v->next) {
            const double ax = std::fabs(x(v));
            const double ay = std::fabs(y(v));
            sumX += ax;
            sumY += ay;
            maxX = std::max(maxX, ax);
            maxY = std::max(maxY, ay);
            minX = std::min(minX, ax);
            minY = std::min(minY, ay);
            ++count;
        }
    }
    const double largest = std::max(maxX, maxY);
    if (!relative)
        return std::max((sumX + sumY) * tol, 2.0 * largest * (maxX == largest ? sumY : sumX) * kAreaEpsilon);
    if (count == 0)
        return 0.0;
    const double spread = ((maxX - minX) + (maxY - minY)) * count;
    return std::max(spread * tol, largest * kAreaEpsilon * spread * 1000.0);
}

void Contour::checkClockwiseOriented(int all, double tol)
{
    for (Contour* c = this; c != nullptr; c = all ? c->next : nullptr) {
        c->flags &= std::uint8_t(~kDegenerate);
        if (c->head == nullptr)
            continue;
        double area = c->squareValue(false);
        if (std::fabs(area) <= c->squareTolerance(tol, false)) {
            // Far from the origin the plain sum loses its digits; taken about the head it keeps them.
            area = c->squareValue(true);
            if (std::fabs(area) <= c->squareTolerance(tol, true)) {
                c->flags |= kDegenerate;
                continue;
            }
        }
        if (area >= 0.0)
            c->flags |= kCounterClockwise;
        else
            c->flags &= std::uint8_t(~kCounterClockwise);
    }
}

void Contour::removeEqualVertexes(double tol)
{
    const TbGeTol tolerance(tol);
    for (Contour* c = this; c != nullptr; c = c->next) {
        const int count = c->vertexCount();
        Vertex* v = c->head;
        for (int i = 0; i < count && c->head != nullptr && c->head->next != c->head; ++i) {
            Vertex* following = v->next;
            const TbGePoint2d point(c->x(v), c->y(v));
            if (point.isEqualTo(TbGePoint2d(c->x(v->prev), c->y(v->prev)), tolerance))
                c->delVertex(v);
            v = following;
        }
    }
}

double Contour::calcMaxCoordValue(double& D) const
{
    D = 0.0;
    if (head == nullptr)
        return 0.0;
    double minX = x(head);
    double maxX = minX;
    double minY = y(head);
    double maxY = minY;
    for (const Vertex* v = head->next; v != head; v = v->next) {
        minX = std::min(minX, x(v));
        maxX = std::max(maxX, x(v));
        minY = std::min(minY, y(v));
        maxY = std::max(maxY, y(v));
    }
    D = std::hypot(maxX - minX, maxY - minY);
    const double largest = std::max({ std::fabs(minX), std::fabs(maxX), std::fabs(minY), std::fabs(maxY) });
    return std::max(D, largest);
}

bool Contour::isIncomming(const Vertex* a, const Vertex* b)
{
    const Contour* ring = a->contour;
    const double ax = ring->x(a);
    const double ay = ring->y(a);
    const double e1x = ax - ring->x(a->prev); // the incoming edge
    const double e1y = ay - ring->y(a->prev);
    const double e2x = ax - ring->x(a->next); // the outgoing edge, reversed
    const double e2y = ay - ring->y(a->next);
    const double wx = ax - b->contour->x(b); // from b to a
    const double wy = ay - b->contour->y(b);
    // With the interior on the left of the ring, a -> b lies inside the angle when it turns left of
    // the incoming edge and left of the outgoing one: both at a convex corner, either at a reflex one.
    const double leftOfIncoming = cross(wx, wy, e1x, e1y);
    const double leftOfOutgoing = cross(e2x, e2y, wx, wy);
    if (cross(e2x, e2y, e1x, e1y) >= 0.0)
        return leftOfIncoming > 0.0 && leftOfOutgoing > 0.0;
    return leftOfIncoming > 0.0 || leftOfOutgoing > 0.0;
}

void Contour::collectEdges(std::vector<Edge>& edges, int all) const
{
    edges.clear();
    for (const Contour* c = this; c != nullptr; c = all ? c->next : nullptr) {
        if (Vertex* e = c->head) {
            do {
                const Vertex* f = e->next;
                edges.push_back({ c->x(e), c->y(e), c->x(f), c->y(f), e, e->index, f->index });
                e = e->next;
            } while (e != c->head);
        }
    }
}

bool Contour::edgeHits(const Vertex* from, double tx, double ty, int toIndex, const std::vector<Edge>& edges,
    std::vector<Intersection>& list) const
{
    list.clear();
    const double ax = x(from);
    const double ay = y(from);
    const int fromIndex = from->index;
    const double tau = tolerance * tolerance;
    const double boxMinX = std::min(ax, tx) - tolerance;
    const double boxMaxX = std::max(ax, tx) + tolerance;
    const double boxMinY = std::min(ay, ty) - tolerance;
    const double boxMaxY = std::max(ay, ty) + tolerance;
    // Large faces test every ray against thousands of edges: a plain pointer walk keeps that cheap in
    // unoptimised builds too.
    const Edge* const last = edges.data() + edges.size();
    for (const Edge* e = edges.data(); e != last; ++e) {
        if (e->startIndex == fromIndex || e->endIndex == fromIndex || e->startIndex == toIndex
            || e->endIndex == toIndex)
            continue;
        if ((e->cx < boxMinX && e->dx < boxMinX) || (e->cx > boxMaxX && e->dx > boxMaxX)
            || (e->cy < boxMinY && e->dy < boxMinY) || (e->cy > boxMaxY && e->dy > boxMaxY))
            continue;
        double t = 0.0;
        if (segmentMeetsEdge(ax, ay, tx, ty, e->cx, e->cy, e->dx, e->dy, tau, t))
            list.push_back({ e->start, t });
    }
    // Nearest first; hits at one distance by their edges' indexes, so that the order does not depend on
    // where the walk round the ring began.
    std::sort(list.begin(), list.end(), [](const Intersection& l, const Intersection& r) {
        if (l.t != r.t)
            return l.t < r.t;
        if (l.vertex->index != r.vertex->index)
            return l.vertex->index < r.vertex->index;
        return l.vertex->next->index < r.vertex->next->index;
    });
    return !list.empty();
}

bool Contour::intersections(const Vertex* from, const Vertex* to, std::vector<Intersection>& list, int all) const
{
    std::vector<Edge> edges;
    collectEdges(edges, all);
    return edgeHits(from, to->contour->x(to), to->contour->y(to), to->index, edges, list);
}

bool Contour::intersections_lv(
    const Vertex* from, const LocalVert& to, std::vector<Intersection>& list, int all) const
{
    std::vector<Edge> edges;
    collectEdges(edges, all);
    return edgeHits(from, to.x, to.y, -1, edges, list);
}

} // namespace KvTTF

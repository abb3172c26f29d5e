/*
 * Cuts a polygon into triangles in three stages that hand data on through members. initializate
 * gives each vertex a type and fills eventQueue; partition2Monotone pops that queue and calls one
 * handler per vertex, which keeps sweepStatus and the edge helpers up to date and adds diagonals.
 * searchMonotones then walks edges and diagonals into monotonePieces, using up startAdjEdges on
 * the way, and triangulateMonotone turns each piece into triangles. Because the stages consume
 * their input, an object serves for one run, with InitStatus called before its edges are made.
 */
#include "display/triangulation/CPolygon.h"

#include "display/triangulation/Orient2d.h"

#include <algorithm>
#include <cmath>

namespace {

// Refreshes the key of one status edge for the sweep height y.
void UpdateKey(BTreeNode<Linebase*, double>* node, double y)
{
    node->data->setKeyValue(y);
}

} // namespace

CPolygon::CPolygon(bool)
{
}

CPolygon::~CPolygon()
{
    for (auto& entry : points)
        delete entry.second;
    // Diagonals are listed in edges as well as in diagonals, so deleting through edges alone frees
    // each of them once.
    for (auto& entry : edges)
        delete entry.second;
}

void CPolygon::InitStatus()
{
    l_id = 0;
}

Pointbase* CPolygon::Point(unsigned int id) const
{
    const auto it = points.find(id);
    return it == points.end() ? nullptr : it->second;
}

Linebase* CPolygon::Edge(unsigned int id) const
{
    const auto it = edges.find(id);
    return it == edges.end() ? nullptr : it->second;
}

bool CPolygon::IsMerge(unsigned int id) const
{
    const Pointbase* point = Point(id);
    return point != nullptr && point->type == MERGE;
}

unsigned int CPolygon::prev(unsigned int id) const
{
    // The search finds the first path whose last id is not below id, which needs the running
    // totals that AllEnd leaves. With contourEnds {4, 7}, id 5 falls in the second path, whose
    // first id is 4 + 1 = 5, so prev(5) is 7 and next(7) is 5.
    const auto path = std::lower_bound(contourEnds.begin(), contourEnds.end(), id);
    if (id == 0 || path == contourEnds.end())
        return 0;
    const unsigned int first = path == contourEnds.begin() ? 1 : *(path - 1) + 1;
    return id == 1 || id == first ? *path : id - 1;
}

unsigned int CPolygon::next(unsigned int id) const
{
    const auto path = std::lower_bound(contourEnds.begin(), contourEnds.end(), id);
    if (id == 0 || path == contourEnds.end())
        return 0;
    const unsigned int first = path == contourEnds.begin() ? 1 : *(path - 1) + 1;
    return id == *path ? first : id + 1;
}

void CPolygon::rotate(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (auto& entry : points) {
        Pointbase* p = entry.second;
        // The old x is kept because p->x is overwritten before the new y is computed from it.
        const double x = p->x;
        p->x = x * c - p->y * s;
        p->y = x * s + p->y * c;
    }
}

void CPolygon::initializate()
{
    for (auto& entry : points) {
        const unsigned int id = entry.first;
        Pointbase* p = entry.second;
        const Pointbase* a = Point(prev(id));
        const Pointbase* b = Point(next(id));
        if (a != nullptr && b != nullptr) {
            // A vertex between its neighbours in sweep order is regular: down when the path
            // descends through it, up when it climbs.
            if (*p > *b && *a > *p) {
                p->type = REGULAR_DOWN;
            } else if (*p > *a && *b > *p) {
                p->type = REGULAR_UP;
            } else {
                double pa[2] = { a->x, a->y };
                double pp[2] = { p->x, p->y };
                double pb[2] = { b->x, b->y };
                // With both neighbours on the same side, the turn tells a convex corner from a
                // reflex one. In the counter-clockwise triangle (0,0), (4,1), (1,3) the top vertex
                // has area 11, a left turn with both neighbours below, hence START. An area of
                // exactly 0 falls to MERGE or SPLIT.
                const double area = orient2d(pa, pp, pb);
                if (*a > *p && *b > *p)
                    p->type = area > 0 ? END : MERGE;
                else if (*a < *p && *b < *p)
                    p->type = area > 0 ? START : SPLIT;
            }
        }
        // The queue stores a copy, so the type has to be set before the push; a later change to
        // the record would not reach the sweep.
        eventQueue.push(*p);
        // Boundary edge k starts at point k, so the point's own id is also the id of its outgoing
        // edge. This holds only if the edge counter was 0 when AllEnd ran.
        startAdjEdges[id].insert(id);
    }
}

bool CPolygon::triangulation()
{
    // The highest vertex must be a START: an outline that runs clockwise shows a right turn there
    // and is refused before the sweep. The && chain keeps the stages in order and stops at the
    // first that fails.
    const bool done = !eventQueue.empty() && eventQueue.top().type == START && partition2Monotone()
        && searchMonotones() && std::all_of(monotonePieces.begin(), monotonePieces.end(), [this](auto& piece) {
               return triangulateMonotone(piece);
           });
    if (!done)
        triangles.clear();
    return done;
}

bool CPolygon::partition2Monotone()
{
    // Handlers by vertex type; unset, boundary (unclassified) and diagonal types end the sweep.
    using Handler = bool (CPolygon::*)(unsigned int);
    static const std::map<Type, Handler> handlers = {
        { START, &CPolygon::handleStartVertex },
        { END, &CPolygon::handleEndVertex },
        { SPLIT, &CPolygon::handleSplitVertex },
        { MERGE, &CPolygon::handleMergeVertex },
        { REGULAR_UP, &CPolygon::handleRegularVertexUp },
        { REGULAR_DOWN, &CPolygon::handleRegularVertexDown },
    };
    while (!eventQueue.empty()) {
        // The vertex is copied because the reference from top() does not survive pop().
        const Pointbase vertex = eventQueue.top();
        eventQueue.pop();
        const auto handler = handlers.find(vertex.type);
        if (handler == handlers.end() || !(this->*(handler->second))(vertex.id))
            return false;
    }
    return true;
}

void CPolygon::RefreshKeys(double y)
{
    // Status edges are searched by their x at the sweep height, so their keys must be brought to
    // the current y before a search, insertion or removal. Rewriting them in place relies on the
    // edges keeping their left-to-right order, which holds while they do not cross.
    sweepStatus.InOrder(UpdateKey, sweepStatus.Root(), y);
}

bool CPolygon::InsertOutEdge(Linebase* out, unsigned int i, double y)
{
    out->helper = i;
    out->setKeyValue(y);
    return sweepStatus.Insert(out);
}

// The handlers answer false only where the triangulation cannot go on (a missing record, a diagonal to
// nowhere, keys that cannot be told apart); the guards of the published method (an empty status, no
// edge to the left, a helper never set) end just the step in hand.
CPolygon::Step CPolygon::ConnectToMergeHelper(unsigned int i, unsigned int h)
{
    if (Point(h) == nullptr)
        return Step::Stop;
    // A merge vertex leaves a piece open below it; the diagonal from the next vertex that meets it
    // as a helper closes that gap.
    if (IsMerge(h) && !addDiagonal(i, h))
        return Step::Fail;
    return Step::Go;
}

CPolygon::Step CPolygon::BeginInEdgeVertex(unsigned int i, const Pointbase*& v, const Linebase*& in)
{
    // Edge k runs from point k to next(k), so the edge that ends at i is the one numbered prev(i).
    v = Point(i);
    in = Edge(prev(i));
    if (v == nullptr || in == nullptr)
        return Step::Fail;
    RefreshKeys(v->y);
    return ConnectToMergeHelper(i, in->helper);
}

bool CPolygon::handleStartVertex(unsigned int i)
{
    const Pointbase* v = Point(i);
    Linebase* out = Edge(i);
    if (v == nullptr || out == nullptr)
        return false;
    RefreshKeys(v->y);
    // The out-edge goes down with the interior on its right. Only such edges enter the status,
    // which is why a vertex on a right-hand side has to look for the edge to its left.
    return InsertOutEdge(out, i, v->y);
}

bool CPolygon::handleEndVertex(unsigned int i)
{
    const Pointbase* v = nullptr;
    const Linebase* in = nullptr;
    const Step step = BeginInEdgeVertex(i, v, in);
    // Stop ends this vertex but lets the sweep go on, so it is answered as true; only Fail gives
    // false.
    if (step != Step::Go)
        return step == Step::Stop;
    if (!sweepStatus.IsEmpty())
        sweepStatus.Remove(in->key);
    return true;
}

bool CPolygon::handleSplitVertex(unsigned int i)
{
    const Pointbase* v = Point(i);
    Linebase* out = Edge(i);
    if (v == nullptr || out == nullptr)
        return false;
    if (sweepStatus.IsEmpty())
        return true;
    RefreshKeys(v->y);
    const auto* node = sweepStatus.MaxBelow(v->x);
    if (node == nullptr)
        return true;
    Linebase* left = node->data;
    // A split vertex is joined to the left edge's helper whatever that helper's type, because the
    // interior above it must be divided in two. The helper is replaced only afterwards, since the
    // diagonal needs the old one.
    if (!addDiagonal(i, left->helper))
        return false;
    left->helper = i;
    return InsertOutEdge(out, i, v->y);
}

bool CPolygon::handleMergeVertex(unsigned int i)
{
    const Pointbase* v = nullptr;
    const Linebase* in = nullptr;
    const Step step = BeginInEdgeVertex(i, v, in);
    if (step != Step::Go)
        return step == Step::Stop;
    if (sweepStatus.IsEmpty())
        return true;
    // The in-edge leaves before the search below, so it cannot be found as its own vertex's left
    // neighbour.
    sweepStatus.Remove(in->key);
    if (sweepStatus.IsEmpty())
        return true;
    const auto* node = sweepStatus.MaxBelow(v->x);
    if (node == nullptr)
        return true;
    Linebase* left = node->data;
    // This may be the second diagonal from the same vertex: one went to the in-edge's helper, this
    // one goes to the helper of the edge on the left.
    if (IsMerge(left->helper) && !addDiagonal(i, left->helper))
        return false;
    left->helper = i;
    return true;
}

bool CPolygon::handleRegularVertexUp(unsigned int i)
{
    const Pointbase* v = Point(i);
    if (v == nullptr)
        return false;
    if (sweepStatus.IsEmpty())
        return true;
    RefreshKeys(v->y);
    // Here the interior lies to the left and the path climbs, so no edge enters or leaves the
    // status; only the left edge's helper changes.
    const auto* node = sweepStatus.MaxBelow(v->x);
    if (node == nullptr)
        return true;
    Linebase* left = node->data;
    const Step step = ConnectToMergeHelper(i, left->helper);
    if (step != Step::Go)
        return step == Step::Stop;
    left->helper = i;
    return true;
}

bool CPolygon::handleRegularVertexDown(unsigned int i)
{
    Linebase* out = Edge(i);
    if (out == nullptr)
        return false;
    const Pointbase* v = nullptr;
    const Linebase* in = nullptr;
    const Step step = BeginInEdgeVertex(i, v, in);
    if (step != Step::Go)
        return step == Step::Stop;
    if (!sweepStatus.IsEmpty())
        sweepStatus.Remove(in->key);
    // The out-edge takes the place of the in-edge on the same side of the interior, so the removal
    // comes first.
    return InsertOutEdge(out, i, v->y);
}

bool CPolygon::addDiagonal(unsigned int i, unsigned int j)
{
    Pointbase* from = Point(i);
    Pointbase* to = Point(j);
    if (from == nullptr || to == nullptr || i == j)
        return false;
    auto* diagonal = new Linebase(from, to, DIAGONAL);
    edges[diagonal->id] = diagonal;
    diagonals[diagonal->id] = diagonal;
    // The diagonal is listed at both ends because the two pieces it separates walk it in opposite
    // directions.
    startAdjEdges[i].insert(diagonal->id);
    startAdjEdges[j].insert(diagonal->id);
    return true;
}

bool CPolygon::searchMonotones()
{
    std::map<unsigned int, Linebase*> open = edges;
    // A sound walk takes each boundary edge once and each diagonal once in either direction.
    const std::size_t stepLimit = 2 * edges.size() + 1;
    // A quadrilateral with one diagonal has 5 edges; its two triangles take 6 steps, within the
    // limit of 11.
    std::size_t steps = 0;
    // Boundary edges leave open as they are walked while diagonals stay, so the walk is finished
    // when only the diagonals remain. Boundary edges were numbered before the diagonals, so
    // begin() yields one while any is left.
    while (diagonals.size() < open.size()) {
        Linebase* e = open.begin()->second;
        if (e->type == DIAGONAL)
            return false; // only diagonals left below a boundary edge: nothing would be consumed
        Pointbase* start = e->endpoints[0];
        std::list<unsigned int> piece { start->id };
        for (;;) {
            if (++steps > stepLimit)
                return false;
            if (e->type != DIAGONAL) {
                open.erase(e->id);
                const auto adjacent = startAdjEdges.find(e->endpoints[0]->id);
                if (adjacent != startAdjEdges.end())
                    adjacent->second.erase(e->id);
            }
            Pointbase* to = e->endpoints[1];
            if (to == start) {
                monotonePieces.push_back(piece);
                break;
            }
            piece.push_back(to->id);
            const unsigned int nextId = selectNextEdge(e);
            // Id 0, an edge already used up, or e itself, which would run straight back along a
            // diagonal, means the piece cannot be closed.
            const auto found = open.find(nextId);
            if (nextId == 0 || found == open.end() || found->second == e)
                return false;
            Linebase* f = found->second;
            // A diagonal may still point the way its last use left it, so it is turned to start at
            // the point just reached.
            if (f->endpoints[0] != to)
                f->reverse();
            e = f;
        }
    }
    return true;
}

unsigned int CPolygon::selectNextEdge(Linebase* e)
{
    Pointbase* a = e->endpoints[0];
    Pointbase* b = e->endpoints[1];
    const auto adjacent = startAdjEdges.find(b->id);
    if (adjacent == startAdjEdges.end() || adjacent->second.empty())
        return 0;
    const std::set<unsigned int> candidates = adjacent->second;
    if (candidates.size() == 1)
        return *candidates.begin();
    double pa[2] = { a->x, a->y };
    double pb[2] = { b->x, b->y };
    unsigned int bestLeft = 0;
    unsigned int bestOther = 0;
    // Both starting values lie outside the range of a cosine, so the first real one replaces them.
    // A NaN from a zero-length edge compares false and is never chosen.
    double bestLeftCos = -2.0;
    double bestOtherCos = 2.0;
    for (const unsigned int id : candidates) {
        Linebase* candidate = Edge(id);
        if (id == e->id || candidate == nullptr)
            continue;
        if (candidate->endpoints[0] != b)
            candidate->reverse();
        const Pointbase* d = candidate->endpoints[1];
        double pd[2] = { d->x, d->y };
        const double area = orient2d(pa, pb, pd);
        const double c = angleCosb(pa, pb, pd);
        // The next side is the one with the smallest interior angle. Among left turns that is the
        // largest cosine: coming from (0,0) to (2,0), the candidate (0,2) with about 0.71 beats
        // (2,2) with 0. Without a left turn the angle exceeds 180 degrees, and the smallest cosine
        // marks the smallest one.
        if (area > 0 && c > bestLeftCos) {
            bestLeft = id;
            bestLeftCos = c;
        } else if (c < bestOtherCos) {
            bestOther = id;
            bestOtherCos = c;
        }
    }
    return bestLeft != 0 ? bestLeft : bestOther;
}

double CPolygon::angleCosb(double* a, double* b, double* c)
{
    const double ux = a[0] - b[0];
    const double uy = a[1] - b[1];
    const double vx = c[0] - b[0];
    const double vy = c[1] - b[1];
    return (ux * vx + uy * vy) / std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
}

bool CPolygon::triangulateMonotone(std::list<unsigned int>& piece)
{
    // Two vertices go straight onto the stack and one must remain for the closing fan, so fewer
    // than three cannot be handled.
    if (piece.size() < 3)
        return false;
    std::priority_queue<Pointbase> queue;
    for (auto it = piece.begin(); it != piece.end(); ++it) {
        const auto following = std::next(it) == piece.end() ? piece.begin() : std::next(it);
        const Pointbase* vertex = Point(*it);
        const Pointbase* successor = Point(*following);
        if (vertex == nullptr || successor == nullptr)
            return false;
        Pointbase copy = *vertex;
        // The flag is set on the copy because a vertex on a diagonal belongs to several pieces and
        // may lie on a different chain in each. Walking counter-clockwise, a vertex whose
        // successor is lower is on the left chain.
        copy.leftChain = *vertex > *successor;
        queue.push(copy);
    }
    auto addTriangle = [this](const Pointbase& a, const Pointbase& b, const Pointbase& c) {
        triangles.push_back({ a.id, b.id, c.id });
    };
    std::vector<Pointbase> stack;
    stack.push_back(queue.top());
    queue.pop();
    stack.push_back(queue.top());
    queue.pop();
    while (queue.size() > 1) {
        const Pointbase q = queue.top();
        // A vertex on the opposite chain sees the whole stack: with a, b, c stacked, q gives (q,
        // c, b) and (q, b, a), and c and q remain as the new upper edge.
        if (q.leftChain != stack.back().leftChain) {
            const Pointbase top = stack.back();
            while (stack.size() > 1) {
                const Pointbase p1 = stack.back();
                stack.pop_back();
                addTriangle(q, p1, stack.back());
            }
            stack.pop_back();
            stack.push_back(top);
            stack.push_back(q);
        } else {
            while (stack.size() > 1) {
                const Pointbase& s1 = stack[stack.size() - 1];
                const Pointbase& s2 = stack[stack.size() - 2];
                double pq[2] = { q.x, q.y };
                double p2[2] = { s2.x, s2.y };
                double p1[2] = { s1.x, s1.y };
                const double area = orient2d(pq, p2, p1);
                // On the same chain a triangle is cut only while the corner at s1 is convex
                // towards the interior. A reflex or collinear corner stays stacked for a later
                // vertex.
                if (!((area > 0 && s1.leftChain) || (area < 0 && !s1.leftChain)))
                    break;
                // The triangle is stored before the pop, since s1 refers into the stack.
                addTriangle(q, s2, s1);
                stack.pop_back();
            }
            stack.push_back(q);
        }
        queue.pop();
    }
    const Pointbase last = queue.top();
    // The lowest vertex fans out over what is left on the stack, which brings a piece of n
    // vertices to n - 2 triangles.
    while (stack.size() > 1) {
        const Pointbase t = stack.back();
        stack.pop_back();
        addTriangle(last, t, stack.back());
    }
    return true;
}

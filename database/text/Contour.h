#pragma once

#include "database/text/Vertex.h"

#include <cstdint>
#include <vector>

namespace KvTTF {

class OptimizedHolderMemory;

// One ring of a face and the partition of a face into convex pieces. A face is an outer ring followed
// (through next) by its hole rings, all indexing one shared buffer of points. normalize bridges every
// hole into the outer ring; breakToConvex2 then cuts that ring into convex pieces, which follow it in
// the list. Rings and vertices come from the face's OptimizedHolderMemory and are never freed one by
// one.
class Contour {
public:
    enum Flags : std::uint8_t {
        k2d = 0x1, // the buffer holds (x, y) pairs, else (x, y, z) triples
        kCounterClockwise = 0x2, // twice the signed area is >= 0
        kDegenerate = 0x4, // zero area within tolerance; during the partition: a cut is still pending
    };

    OptimizedHolderMemory* memory = nullptr;
    Vertex* head = nullptr;
    Contour* next = nullptr;
    const double* coords = nullptr;
    std::uint8_t flags = 0;
    double tolerance = 0.0;

    // A new empty ring in the holder, over the buffer (of pairs, or as is2d tells).
    static Contour* create(const double* coords, OptimizedHolderMemory* memory);
    static Contour* create(const double* coords, bool is2d, OptimizedHolderMemory* memory);

    // Appends a vertex before the head (the last place of the ring); the first becomes the head.
    Vertex* addVertex(int index, unsigned edgeFlags);
    Vertex* addVertex(Vertex* vertex);
    // Unlinks the vertex, moving the head on (or clearing it when the ring had one vertex).
    void removeVertex(Vertex* vertex);
    // Unlinks the vertex and hands it back to the holder.
    void delVertex(Vertex* vertex);
    int vertexCount() const;

    // Copies of this ring (and of every following ring when all is non-zero) in the same holder, linked
    // in the same order; the first copy.
    Contour* copy(int all) const;
    // Reverses the ring; every edge keeps its flags and the orientation bit toggles.
    void inverse();
    // v becomes the head, and a copy of v the last vertex: the ring starts and ends at v's point.
    void breakContour(Vertex* v);
    // Splices other's ring into this one through the bridge v - w (v of this ring, w of other's): this
    // ring then runs ..., v's copy, w, (other's ring), w's copy, v, ... and other is left empty.
    void concatContours(Vertex* v, Contour* other, Vertex* w);
    // Cuts along the diagonal a - b: this ring keeps a ... b (closed by a copy of b), a new ring linked
    // behind this one takes b ... a (closed by a copy of a). The new ring.
    Contour* splitPolygon(Vertex* a, Vertex* b);
    // Where a vertex lies on an edge of its own ring (within tol) the ring is cut at that point into
    // two rings; true when a cut was made.
    bool splitOnCoincidentPoint(double tol);

    // Bridges the holes following this outer ring into it. False, with every ring unchanged but for
    // repeated points, when the outer ring has no area. D is the size of the face (calcMaxCoordValue).
    bool normalize(double D, double tol);
    // Cuts this ring, and every ring it leaves behind it, into convex pieces.
    void breakToConvex2(double D);
    // normalize (unless flags bit 2) and breakToConvex2 on this face, or on a copy of it with flags
    // bit 0. tol < 0 is the ring tolerance itself, 0 asks for size x 1e-9, others for size x tol. The
    // rings worked on, or null when normalize failed.
    Contour* breakToConvex(unsigned flags, double tol);

    // The edges of this ring (all: and of the following rings) that the segment from - to meets,
    // nearest first; edges sharing an index with from or to are not tested. False when none.
    bool intersections(const Vertex* from, const Vertex* to, std::vector<Intersection>& list, int all) const;
    // The same for the segment from a vertex to a free point.
    bool intersections_lv(const Vertex* from, const LocalVert& to, std::vector<Intersection>& list, int all) const;
    // Does the direction from a towards b leave a into the interior angle of its ring at a?
    static bool isIncomming(const Vertex* a, const Vertex* b);
    // The bound under which this ring's area counts as zero, from its coordinates (relative: from the
    // spread of its coordinates).
    double squareTolerance(double tol, bool relative) const;
    // Half the signed shoelace sum round the ring, with coordinates relative to the head when relative.
    double squareValue(bool relative) const;
    // Sets the orientation or the zero-area bit of this ring (all: and of every following ring).
    void checkClockwiseOriented(int all, double tol);
    // Removes every vertex equal (within tol) to its predecessor, in this and every following ring; a
    // ring keeps at least one vertex.
    void removeEqualVertexes(double tol);
    // D receives the diagonal of the ring's box; the larger of D and the largest absolute box
    // coordinate is returned.
    double calcMaxCoordValue(double& D) const;

    // The point of a vertex of this face.
    double x(const Vertex* v) const { return coords[stride() * v->index]; }
    double y(const Vertex* v) const { return coords[stride() * v->index + 1]; }

private:
    int stride() const { return (flags & k2d) ? 2 : 3; }

    // One edge with its end points, gathered once for the many segment tests made between two changes
    // of the rings.
    struct Edge {
        double cx, cy, dx, dy;
        Vertex* start;
        int startIndex, endIndex;
    };
    // The edges of this ring (all: and of every following ring).
    void collectEdges(std::vector<Edge>& edges, int all) const;
    // The hits of the segment from -> (tx, ty) on the edges (toIndex: the index of the far end, or -1),
    // nearest first.
    bool edgeHits(const Vertex* from, double tx, double ty, int toIndex, const std::vector<Edge>& edges,
        std::vector<Intersection>& list) const;
    // The end of a bridge or cut from v, chosen on the edges hit (nearest first); null to give v up.
    // hole: the ring whose own edges give v up (null when cutting a piece); edges are those a way to the
    // end must not cross; crossed is scratch; at most rounds edges are tried.
    Vertex* chooseEnd(Vertex* v, std::vector<Intersection>& hits, std::vector<Intersection>& crossed,
        const Contour* hole, const std::vector<Edge>& edges, int rounds) const;
    // The far end of the ray cast from v (of this ring) to cut or bridge; false when v needs none.
    bool rayEnd(const Vertex* v, double length, LocalVert& end) const;
    // One pass over the vertices of hole for a bridge. 0 none found, 1 the hole was bridged into this
    // ring, 2 another hole was merged into it.
    int bridgeHole(Contour* hole, double D, std::vector<Intersection>& hits, std::vector<Intersection>& crossed,
        std::vector<Edge>& edges);
    // Unlinks the ring from the list behind this one.
    void unlink(Contour* ring);
    // A new ring linked behind this one, made of the ring of vertices from first round.
    Contour* splitOff(Vertex* first);
    // Makes every vertex of the ring from first round belong to this contour.
    void adopt(Vertex* first);
};

} // namespace KvTTF

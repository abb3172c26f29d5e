#pragma once

#include "display/triangulation/BDMFile.h"
#include "display/triangulation/SplayTree.h"

#include <list>
#include <map>
#include <queue>
#include <set>
#include <vector>

// Triangulates one polygon built through BDMFile (outline counter-clockwise, holes clockwise, so the
// interior lies left of every path): a top-to-bottom sweep adds diagonals that cut it into y-monotone
// pieces, the pieces are traced out of the edges and diagonals, and each piece is triangulated with a
// stack. Triangles are triples of point ids; no point is added. Degenerate or self-crossing input makes
// triangulation() answer false instead of looping or reading past its data. One triangulation runs at
// a time in the process (see l_id and SplayTree).
class CPolygon : public BDMFile {
public:
    explicit CPolygon(bool unused = false);
    ~CPolygon() override;

    // Resets the process-wide edge counter; called before every polygon so boundary edge ids equal
    // point ids.
    static void InitStatus();

    // Previous and next point of the same path, wrapping around; 0 for an id outside every path.
    unsigned int prev(unsigned int id) const;
    unsigned int next(unsigned int id) const;
    // Turns every stored point about the origin by angle radians, counter-clockwise.
    void rotate(double angle);

    // Classifies every vertex and queues it for the sweep; once, after AllEnd.
    void initializate();
    // True when triangles holds the triangulation.
    bool triangulation();

    bool partition2Monotone();
    bool handleStartVertex(unsigned int i);
    bool handleEndVertex(unsigned int i);
    bool handleSplitVertex(unsigned int i);
    bool handleMergeVertex(unsigned int i);
    bool handleRegularVertexUp(unsigned int i);
    bool handleRegularVertexDown(unsigned int i);
    // Adds the diagonal from point i to point j; false when either point has no record or i == j.
    bool addDiagonal(unsigned int i, unsigned int j);
    bool searchMonotones();
    // Id of the edge along which a piece goes on after e, 0 for none.
    unsigned int selectNextEdge(Linebase* e);
    // Cosine of the angle at b between a and c.
    static double angleCosb(double* a, double* b, double* c);
    bool triangulateMonotone(std::list<unsigned int>& piece);

    std::priority_queue<Pointbase> eventQueue;
    SplayTree<Linebase*, double> sweepStatus;
    std::list<std::list<unsigned int>> monotonePieces;
    std::map<unsigned int, std::set<unsigned int>> startAdjEdges;
    std::map<unsigned int, Linebase*> diagonals;
    std::list<std::vector<unsigned int>> triangles;

private:
    enum class Step { Go, Stop, Fail };

    // Adds the diagonal from i to its helper h when h is a merge vertex: Stop when h has no record (the
    // step ends there), Fail when the diagonal cannot be made.
    Step ConnectToMergeHelper(unsigned int i, unsigned int h);
    // Start of the vertices that end an edge (end, merge, regular down): finds vertex i and its in-edge
    // (Fail without them), refreshes the keys for its height and connects to the in-edge's helper.
    Step BeginInEdgeVertex(unsigned int i, const Pointbase*& v, const Linebase*& in);
    Pointbase* Point(unsigned int id) const;
    Linebase* Edge(unsigned int id) const;
    bool IsMerge(unsigned int id) const;
    void RefreshKeys(double y);
    // Sets the edge's helper to i, its key for height y, and inserts it into the status.
    bool InsertOutEdge(Linebase* out, unsigned int i, double y);
};

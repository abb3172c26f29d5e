#pragma once

#include "curvelib/KvFw.h"
#include "curvelib/KvXlLjLb.h"

struct Kv3D;
class KvCcq;
class KvJj;
class KvQx;
class KvZzJjPath;

// Whether the curve's extents are finite and not empty and its points at the ends and the middle of
// its domain finite.
bool FiniteCurve(const KvQx* curve);

// The region engine: takes paths curve by curve, cuts every path wherever it meets itself or another
// path, joins the pieces into a graph of junctions, walks the graph into closed loops and sends them
// to a sink. Each engine is used once: built, fed (AddNewPath, AcceptCurve, EndPathIn per path),
// operated, wrapped up, destroyed. Its subclasses decide what becomes of the pieces.
//
// Every construction reseeds the curve library's random generator with 0, so the random rays and
// points drawn later repeat from run to run.
class KvZzJj : public KvJhDx {
public:
    KvZzJj();
    KvZzJj(int operation, double tolerance, KvCcq* sink);
    KvZzJj(const KvZzJj&) = delete;
    KvZzJj& operator=(const KvZzJj&) = delete;
    // Deletes the current path, the junctions with their paths and both lists.
    ~KvZzJj() override;

    // Whether curves are restricted to their domains before output.
    virtual unsigned char Trim();
    // A new empty current path with the two bytes and id. The engine itself takes only closed
    // fillable paths (14 otherwise). A current path left open is discarded first.
    virtual long AddNewPath(unsigned char closed, unsigned char fillable, long long id);
    // Takes the curve (the engine's in every case), cut at its cusps, into the current path; a
    // degenerate curve or slice is left out. 2100 (the curve deleted) without a current path; -1 (the curve deleted) for a curve
    // that is not finite (FiniteCurve).
    virtual long AcceptCurve(KvQx* curve, long long id);
    // The current list cut at the crossings of its paths (found at the realistic tolerance) and
    // oriented.
    virtual long Organize(long long id);
    // One operand: the first is organised; each later one is organised, cut against the result so
    // far and classified, and the pieces the operation keeps (inside for 2, outside for 3, shared
    // boundaries running the same way once) merged. An intersection with an empty operand is empty.
    virtual long Operate(long long id);
    // Files the path at the junction, which becomes its start junction.
    virtual long AddPathToJunction(KvZzJjPath* path, KvJj* junction);
    // Opens a path at the sink: NewPath(1).
    virtual long NewPathOut(KvZzJjPath* path);
    // The result loops sent as one shape.
    virtual long WrapUp();
    // Walks the graph from every junction, always taking the sharpest left turn; every closed walk
    // becomes one closed path of the first list, edges that lead nowhere are deleted. 0.
    virtual long Assemble();

    // A new empty current path with any bytes; a current path left open is discarded first.
    long StartPath(unsigned char closed, unsigned char fillable, long long id);
    // 0 when the curve may join the current path; otherwise the curve is deleted and the answer is
    // 2100 without a current path (or for no curve) and -1 for a curve that is not finite.
    long Admit(KvQx* curve);
    // The curve taken whole (not sliced) into the current path; a degenerate curve is left out.
    long AcceptWhole(KvQx* curve, long long id);
    // Ends the current path: the extents grow by its box; a path with curves joins the current list,
    // one without is discarded. 0 without a current path.
    long EndPathIn();
    // max(t, 1e-9 times the largest magnitude of the extents' x and y bounds, at least 1).
    double RealisticTolerance() const;
    // Deletes the paths of both lists.
    void Purge();
    long GetArea(double& area);

    // The current list's tag set and its paths cut at their crossings with themselves and each other.
    long CutCurrentList(long long id);
    // Moves every path of the first list into the junction graph; 2 when a junction is missing.
    long ConstructGraph();
    // The first junction within t of p in x, y and z (strictly), made when there is none.
    KvJj* GetJunction(const Kv3D& p);
    // Sends the paths of list to the sink as one shape (NewShape, the paths, WrapUpShape(0, a, b))
    // and empties the list; nothing for an empty list.
    long CreateShape(long long id, unsigned char a, unsigned char b, KvXlLjLb& list, KvCcq* sink);

    // Whether the result is known to be empty already (an intersection with an empty operand); the
    // first list is emptied then.
    bool EmptyIntersection();
    // Both lists cut at their mutual crossings; with classify every piece in state 0 classified
    // against the other list.
    long Process(unsigned char classify);
    // The second list's paths appended to the first, every state 0.
    long MergeSecondList();

    KvXlLjLb firstList;
    KvXlLjLb secondList;
    KvZzJjPath* currentPath = nullptr;
    KvXlLjLb* currentList = nullptr;
    KvJhDxSz junctions;
    int operation = 0;
    double tolerance = 0.0;
    KvFw extents;
    long long shapeId = 0;
    bool emptyIntersection = false;
    KvCcq* sink = nullptr;
};

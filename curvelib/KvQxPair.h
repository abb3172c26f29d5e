#pragma once

#include "curvelib/Kv3D.h"

#include <vector>

class Kv3X;
class KvQx;
class KvSxXz;
class KvTyQx;
class KvZx;

// Intersection of two curves by a short-lived pair object chosen from their kinds. Results come as two
// parameter lists of equal length, entry i of both naming the same point on the caller's first and
// second curve; a point whose first parameter lies within 1e-6 of one held, or whose second does, is
// not added again. The pair borrows the curves.
class KvQxPair {
public:
    KvQxPair() = default;
    // swapped: first and second are the caller's curves in exchanged order (results go crosswise).
    KvQxPair(KvQx* first, KvQx* second, unsigned char swapped);
    virtual ~KvQxPair() = default;

    // The trim parameters of a fillet of the radius (made smaller when the curves are too short)
    // between the end of first and the start of second, within the given fractions of their domains,
    // by offset curves; 14 when three halvings of the offset miss, -1 for fractions outside (1e-6, 1].
    virtual long RoundCorner(double frac1, double frac2, double& radius, double& t1, double& t2);
    // By Newton distance searches from every pair of seeds; -1 beyond 8000 seed pairs.
    virtual long Intersect(KvSxXz& list1, KvSxXz& list2, double tol);
    // The intersections seen along dir.
    virtual long ProjIntersect(const Kv3X& dir, KvSxXz& list1, KvSxXz& list2, double tol);
    // Whether three random points of second lie within tol of first.
    long AreDuplicates(double tol, unsigned char& dup);
    // One intersection from a pair of seeds; 14 when the search ends apart or singular.
    long IntersectSeed(double s1, double s2, double& t1, double& t2, double tol);

    KvQx* first = nullptr;
    KvQx* second = nullptr;
    unsigned char swapped = 0;

protected:
    // Adds the point of parameter a on first and b on second to the caller's lists.
    long AddPair(KvSxXz& list1, KvSxXz& list2, double a, double b) const;
};

// Straight curve and straight curve (segments, rays, lines), in closed form.
class KvZxs : public KvQxPair {
public:
    using KvQxPair::KvQxPair;
    // The trim parameters of a fillet between two straight curves.
    long RoundCorner(double frac1, double frac2, double& radius, double& t1, double& t2) override;
    // Parallel curves (collinear overlaps too) give nothing.
    long Intersect(KvSxXz& list1, KvSxXz& list2, double tol) override;
    long AreDuplicates(double tol, unsigned char& dup);
};

// Straight curve and elliptical arc.
class KvXxTyYf : public KvQxPair {
public:
    using KvQxPair::KvQxPair;
    // -1 when the line pierces the arc's plane away from the arc.
    long Intersect(KvSxXz& list1, KvSxXz& list2, double tol) override;
    long AreDuplicates(double tol, unsigned char& dup);
};

// Elliptical arc and elliptical arc: circles in closed form, a circle and an ellipse through a quartic,
// two ellipses by the Newton method.
class KvTyQxEllipArc : public KvQxPair {
public:
    using KvQxPair::KvQxPair;
    // -1 for arcs in parallel planes apart.
    long Intersect(KvSxXz& list1, KvSxXz& list2, double tol) override;
};

// A curve and a composite curve (the second), segment by segment.
class KvQxCompositeCurve : public KvQxPair {
public:
    using KvQxPair::KvQxPair;
    // -1 when nothing is found.
    long Intersect(KvSxXz& list1, KvSxXz& list2, double tol) override;
    long ProjIntersect(const Kv3X& dir, KvSxXz& list1, KvSxXz& list2, double tol) override;
};

// Two composite curves: the first one's segments against the whole second.
class KvQxCompositeCompositeCurve : public KvQxPair {
public:
    using KvQxPair::KvQxPair;
    long Intersect(KvSxXz& list1, KvSxXz& list2, double tol) override;
    long ProjIntersect(const Kv3X& dir, KvSxXz& list1, KvSxXz& list2, double tol) override;
};

// The pair object for two curves, owned by the caller; with mayOrder the curves may be exchanged so
// that the smaller kind comes first (the swapped flag set), without it a kind above the other's gives
// the generic pair. 0.
long GetCurvePair(KvQx* c1, KvQx* c2, unsigned char mayOrder, KvQxPair*& pair);
// All intersections of two curves, end contacts included.
long Intersect(KvQx* c1, KvQx* c2, KvSxXz& list1, KvSxXz& list2, double tol);
// One intersection from seeds (tol at least 1e-9); 14 when none.
long Intersect(KvQx* c1, KvQx* c2, double s1, double s2, double& t1, double& t2, double tol);
// Adds the end points of a lying within tol of b.
long GetEndIntersections(KvQx* a, KvQx* b, KvSxXz& listA, KvSxXz& listB, double tol);
// The intersections of the two curves seen along dir.
long ProjIntersect(KvQx* c1, KvQx* c2, const Kv3X& dir, KvSxXz& list1, KvSxXz& list2, double tol);
// Whether c2 lies on c1 (three random points within tol).
long AreDuplicates(KvQx* c1, KvQx* c2, double tol, unsigned char& dup);
// A fillet arc of the radius between the end of c1 and the start of c2, both trimmed to it; 14 for a
// gap. On failure arc is null and both curves keep their ends.
long RoundCorner(KvQx* c1, double frac1, KvQx* c2, double frac2, double radius, KvTyQx*& arc);
// To which side c2 turns from c1 where they meet: 1 left, -1 right; 0 (and the failure) when either
// cannot be evaluated.
long RelativeDirection(KvQx& c1, KvQx& c2, double t1, double t2, int& dir);
// Unit direction and length of a straight curve from its start to its end; 14 for a length at most
// 1e-6.
long DirectionAnddist(KvZx* seg, Kv3D& dir, double& len);
// The points where two axis-aligned ellipses (centres, radii along x and y) meet, z 0.
std::vector<Kv3D> compute2DEllipseEllipseIntersections(double cx1, double cy1, double rx1, double ry1, double cx2,
    double cy2, double rx2, double ry2);

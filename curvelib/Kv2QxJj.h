#pragma once

#include "curvelib/Kv3D.h"

class KvQx;

// The local model of a curve at t: point P, unit tangent T, speed s, centre C and signed radius r.
// r = 0 is a point (s = 0 as well), r = 1e30 a line (the tangent), any other r a circle turning left
// for r > 0 with C = P + r left(T). A curve whose curvature times speed is at most 0.001 is taken as
// straight there. Answers the curve's evaluation status.
long GetCurveGeometry(const KvQx* curve, double t, Kv3D& P, Kv3D& T, Kv3D& C, double& s, double& r);

// Newton scheme on two curves: each step replaces both curves by their local models, solves the model
// problem exactly (a correction) and turns the motion along each model into a parameter step. The
// curves are borrowed. The solution is read from t after Solve.
class Kv2QxJj {
public:
    Kv2QxJj(KvQx* c0, KvQx* c1);
    virtual ~Kv2QxJj() = default;

    // Clears curves, parameters, steps, speeds, radii and the singular flag.
    void init();
    // At most 21 rounds from (t0, t1); a step beyond a curve's period (or 100 domain lengths) or a
    // singular model stops without applying it. 14 when a parameter ends outside its domain, else the
    // status of the rounds (0 when they ran out).
    long Solve(double t0, double t1);
    // The models at the current parameters are degenerate for this problem: two points, two lines of
    // one direction, two circles of one radius (or the flag was set by a correction).
    bool Singular();

    KvQx* curve[2] = { nullptr, nullptr };
    double t[2] = { 0, 0 };
    double dt[2] = { 0, 0 };
    Kv3D P[2];
    Kv3D T[2];
    double s[2] = { 0, 0 };
    Kv3D C[2];
    double r[2] = { 0, 0 };
    unsigned char singular = 0;

protected:
    // Corrections: a and b name the curve (0 or 1) in the first and second role. The base sets both
    // steps to 0 and answers 14.
    virtual long xzPointToLine(int a, int b);
    virtual long xzPointToArc(int a, int b);
    virtual long xzLineToLine();
    virtual long xzLineToArc(int a, int b);
    virtual long xzArcToArc();
    virtual bool IsSatisfied();

    // Both models at the current parameters.
    long BuildModels();
    // Dispatches on the model kinds; ends (14 written to stop) for two points.
    long Correct(bool& stop);
    // The parameter step of circle i to the direction dir from its centre.
    double ArcStep(int i, const Kv3D& dir) const;
};

// Smallest distance between two curves: the corrections move to the exact closest points of the models.
class KvQxsdist : public Kv2QxJj {
public:
    KvQxsdist(KvQx* c0, KvQx* c1, double tol);

    double tolSquared;
    // The squared distance of the last test.
    double lastDistSquared = 1e30;

protected:
    long xzPointToLine(int a, int b) override;
    long xzPointToArc(int a, int b) override;
    long xzLineToLine() override;
    long xzLineToArc(int a, int b) override;
    long xzArcToArc() override;
    // |P0 - P1|^2 at most tolSquared.
    bool IsSatisfied() override;
};

// The same, measured in x and y only (strictly below the tolerance).
class KvQxsXYdist : public KvQxsdist {
public:
    KvQxsXYdist(KvQx* c0, KvQx* c1, double tol);

protected:
    bool IsSatisfied() override;
};

// A line tangent to both curves, corrected on circle models only.
class KvCjQx : public Kv2QxJj {
public:
    KvCjQx(KvQx* c0, KvQx* c1);

protected:
    long xzArcToArc() override;
    // The chord between the two points is along both tangents.
    bool IsSatisfied() override;
};

// Smallest distance d of two curves (d in: the best known so far) with the parameters and points;
// from every pair of seeds, then from the cusps of each curve against the other. 0 when a distance
// was found, else 14.
long dist(KvQx* c0, KvQx* c1, double& d, double& t0, double& t1, Kv3D& P0, Kv3D& P1, double tol);

// A common tangent of two curves from (t0, t1); 0 with the parameters in out0, out1.
long CommonTangent(KvQx* c0, KvQx* c1, double t0, double t1, double& out0, double& out1);

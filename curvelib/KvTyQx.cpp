/*
 * Describes an elliptical arc as centre + majorAxis * cos t + minorAxis * sin t, with t from
 * startAngle to endAngle. The constructors reduce circles, boxes, chords with a bulge or height,
 * tangents and point triples to these five fields. Clockwise arcs get ascending angles by negating
 * both angles and minorAxis, which keeps the points. Evaluation and projection work on the fields
 * directly, and changes of domain or position end with SetExtents(nullptr).
 */
#include "curvelib/KvTyQx.h"
#include "curvelib/KvCcq.h"
#include "curvelib/KvFS.h"

#include <cmath>
#include <utility>

// Picks a right-handed pair across the normal m. e1 is the cross product of Z and m, but that gets
// very short when m is close to the Z axis, so there Y takes the place of Z. The normal (1, 0, 0)
// gives (0, 1, 0) and (0, 0, 1); (0, 0, -1) gives (-1, 0, 0) and (0, 1, 0).
void ArbitraryAxes(const Kv3X& normal, Kv3D& e1, Kv3D& e2)
{
    Kv3D m = normal.Point();
    m.Unitize();
    if (std::fabs(m.z - 1) <= 5e-6) {
        e1 = { 1, 0, 0 };
        e2 = { 0, 1, 0 };
        return;
    }
    if (std::fabs(m.x) <= 0.015625 && std::fabs(m.y) <= 0.015625)
        e1 = { m.z, 0, -m.x };
    else
        e1 = { -m.y, m.x, 0 };
    e1.Unitize();
    e2 = m ^ e1;
    e2.Unitize();
}

KvTyQx::KvTyQx(const Kv3D& C, const Kv3D& U, const Kv3D& V, double start, double end)
    : startAngle(start)
    , endAngle(end)
    , centre(C)
    , majorAxis(U)
    , minorAxis(V)
{
}

KvTyQx::KvTyQx(const Kv3D& C, double r, long& status)
    : centre(C)
    , majorAxis(r, 0, 0)
    , minorAxis(0, r, 0)
{
    status = std::fabs(r) <= 1e-6 ? -1 : 0;
}

KvTyQx::KvTyQx(const Kv3D& C, double r, const Kv3X& normal, long& status)
    : centre(C)
{
    Kv3D e1;
    Kv3D e2;
    ArbitraryAxes(normal, e1, e2);
    majorAxis = e1 * r;
    minorAxis = e2 * r;
    status = std::fabs(r) <= 1e-6 ? -1 : 0;
}

KvTyQx::KvTyQx(const Kv3D& C, double a, double b, double rot, long& status)
    : centre(C)
    , majorAxis(a * std::cos(rot), a * std::sin(rot), 0)
    , minorAxis(-b * std::sin(rot), b * std::cos(rot), 0)
{
    status = 0;
}

KvTyQx::KvTyQx(double x1, double y1, double x2, double y2)
    : centre((x1 + x2) / 2, (y1 + y2) / 2, 0)
    , majorAxis((x2 - x1) / 2, 0, 0)
    , minorAxis(0, (y1 - y2) / 2, 0)
{
}

KvTyQx::KvTyQx(int q, const Kv3D& C, double a, double b)
    : startAngle(q * kQuarterTurn)
    , endAngle(q * kQuarterTurn + kQuarterTurn)
    , centre(C)
    , majorAxis(a, 0, 0)
    , minorAxis(0, b, 0)
{
}

long KvTyQx::SetCircularArc(double r, const Kv3D& C, const Kv3D& e1, const Kv3D& e2, double start, double sweep)
{
    if (std::fabs(r) <= 1e-6) {
        startAngle = endAngle = 0;
        centre = majorAxis = minorAxis = Kv3D();
        return 2104;
    }
    centre = C;
    majorAxis = e1 * r;
    minorAxis = e2 * r;
    startAngle = start;
    endAngle = start + sweep;
    // With start 1 and sweep -0.5 the stored range is -1 to -0.5; as minorAxis is negated too, t =
    // -1 is the point meant by angle 1.
    if (sweep < 0) {
        // The same points run clockwise.
        startAngle = -start;
        endAngle = -(start + sweep);
        minorAxis = -minorAxis;
    }
    return 0;
}

KvTyQx::KvTyQx(double r, const Kv3D& C, double start, double sweep, long& status)
{
    status = SetCircularArc(r, C, Kv3D(1, 0, 0), Kv3D(0, 1, 0), start, sweep);
}

KvTyQx::KvTyQx(double r, const Kv3D& C, const Kv3X& normal, double start, double sweep, long& status)
{
    Kv3D e1;
    Kv3D e2;
    ArbitraryAxes(normal, e1, e2);
    status = SetCircularArc(r, C, e1, e2, start, sweep);
}

// bulge is the tangent of a quarter of the sweep, negative for clockwise, and must not be 0
// because k divides by it. From (1, 0) to (-1, 0) bulge 1 gives k = 0, the centre halfway and half
// a turn. A normal passed in has to be a unit vector perpendicular to the chord, as it is used
// unscaled.
KvTyQx::KvTyQx(const Kv3D& P1, const Kv3D& P2, double bulge, long& status, Kv3D* normal)
{
    const Kv3D N = normal ? *normal : Kv3D(0, 0, 1);
    const Kv3D h = (P1 - P2) / 2;
    const double k = (1 - bulge * bulge) / (2 * bulge);
    majorAxis = h + (N ^ h) * k;
    centre = P1 - majorAxis;
    minorAxis = N ^ majorAxis;
    if (bulge < 0)
        minorAxis = -minorAxis;
    startAngle = 0;
    endAngle = 4 * std::atan(std::fabs(bulge));
    status = 0;
}

// h is the arc's height over its chord, positive for a counterclockwise arc, which bows to the
// right of the way from P1 to P2. A chord of length 2 with h = 0.5 gives R = (1 / 0.5 + 0.5) / 2 =
// 1.25 and a centre 0.75 to the left of the chord's midpoint.
KvTyQx::KvTyQx(const Kv3D& P1, double h, const Kv3D& P2, long& status)
{
    status = -1;
    const Kv3D d = P2 - P1;
    const double half = std::sqrt(d * d) / 2;
    if (half <= 1e-6 || std::fabs(h) <= 1e-6)
        return;
    const Kv3D M = (P1 + P2) / 2;
    const Kv3D n = Kv3D(-d.y, d.x, 0) / (2 * half);
    const double R = (half * half / h + h) / 2;
    centre = M + n * (R - h);
    majorAxis = { std::fabs(R), 0, 0 };
    minorAxis = { 0, std::fabs(R), 0 };
    if (!DirectionAngle(P1, startAngle) || !DirectionAngle(P2, endAngle))
        return;
    if (h < 0) {
        startAngle = -startAngle;
        endAngle = -endAngle;
        minorAxis = -minorAxis;
    }
    if (endAngle < startAngle) {
        if (endAngle < 0)
            endAngle += kFullTurn;
        else
            startAngle -= kFullTurn;
    }
    status = 0;
}

KvTyQx::KvTyQx(const Kv3D& P1, const Kv3D& T, const Kv3D& P2, double r, long& status)
{
    const Kv3D c = P2 - P1;
    const double k = (T ^ c).z;
    if (std::fabs(k) <= 1e-9 || std::fabs(r) <= 1e-6) {
        status = 14;
        return;
    }
    if (r < 0) {
        // A circle of negative radius would not pass through P1.
        status = -1;
        return;
    }
    Kv3D n(-T.y, T.x, 0);
    if (k < 0)
        n = -n;
    status = n.Unitize();
    if (status != 0)
        return;
    status = -1;
    centre = P1 + n * r;
    majorAxis = { r, 0, 0 };
    minorAxis = { 0, r, 0 };
    // P2 gives just the end direction from the centre and need not lie on the circle.
    if (!DirectionAngle(P2, endAngle) || !DirectionAngle(P1, startAngle))
        return;
    if (std::fabs(endAngle - startAngle) * r < 1e-6)
        return;
    // The radius at P1 crossed with T shows whether the arc leaves counterclockwise. If not, the
    // start is first raised above the end, so that negating both puts them in ascending order.
    if (((P1 - centre) ^ T).z > 0) {
        if (startAngle > endAngle)
            endAngle += kFullTurn;
    } else {
        if (startAngle < endAngle)
            startAngle += kFullTurn;
        startAngle = -startAngle;
        endAngle = -endAngle;
        minorAxis = -minorAxis;
    }
    status = 0;
}

KvTyQx::KvTyQx(const Kv3D& P1, const Kv3D& P2, const Kv3D& P3, double rot, double ratio, long& status)
{
    if (Collinear(P3, P1, P2, 1e-6)) {
        status = 14;
        return;
    }
    // ratio is major over minor length: with ratio 2, an ellipse with half axes 4 and 2 becomes a
    // circle of radius 4, and angles on that circle are the ellipse's own parameters.
    const double c = std::cos(rot);
    const double s = std::sin(rot);
    // Into the space where the ellipse is a circle.
    const auto map = [c, s, ratio](const Kv3D& p) {
        return Kv3D(c * p.x + s * p.y, ratio * (-s * p.x + c * p.y), p.z);
    };
    const Kv3D m1 = map(P1);
    const Kv3D m2 = map(P2);
    const Kv3D m3 = map(P3);
    status = CenterFrom3Pts(m1, m2, m3);
    if (status != 0)
        return;
    // centre still holds the circle's centre here; radius and angles must be taken before it is
    // mapped back.
    const double rho = (m1 - centre).Norm();
    status = -1;
    if (rho <= 1e-6)
        return;
    status = GetAngles(m1, m2, m3);
    if (status != 0)
        return;
    const Kv3D q = centre;
    centre = { c * q.x - (s / ratio) * q.y, s * q.x + (c / ratio) * q.y, 0 };
    majorAxis = Kv3D(c, s, 0) * rho;
    minorAxis = Kv3D(-s, c, 0) * (rho / ratio);
    if (startAngle > endAngle) {
        startAngle = -startAngle;
        endAngle = -endAngle;
        minorAxis = -minorAxis;
    }
    // Evaluating both ends checks the result against the input; points well off the plane z = 0,
    // for example, are not reproduced and give -1.
    Kv3D first;
    Kv3D last;
    CalcParam(startAngle, first);
    CalcParam(endAngle, last);
    const double a = majorAxis.Norm();
    const double b = minorAxis.Norm();
    const bool good = first == P1 && last == P3 && std::fabs(majorAxis.y / a - s) <= 1e-9
        && std::fabs(a / b - ratio) <= 1e-9;
    status = good ? 0 : -1;
}

KvTyQx::KvTyQx(double x1, double y1, double x2, double y2, const Kv3D& A, const Kv3D& B, long& status)
    : KvTyQx(x1, y1, x2, y2)
{
    status = 2104;
    if (!(std::fabs((x2 - x1) / 2) > 1e-6 && std::fabs((y1 - y2) / 2) > 1e-6))
        return;
    if (RayAngle(A, startAngle) != 0 || RayAngle(B, endAngle) != 0)
        return;
    if (startAngle > endAngle)
        endAngle += kFullTurn;
    status = 0;
}

KvQx* KvTyQx::Clone() const
{
    return new KvTyQx(*this);
}

bool KvTyQx::Angles(double t, double& c, double& s)
{
    // Written so that NaN fails too. The cosine and sine of angle 0 are set even then, so callers
    // deliver a defined point beside their -1.
    if (!(std::fabs(t) <= 1000)) {
        c = 1;
        s = 0;
        return false;
    }
    const double a = std::fmod(t, kFullTurn);
    c = std::cos(a);
    s = std::sin(a);
    return true;
}

long KvTyQx::CalcParam(double t, Kv3D& P) const
{
    double c = 0;
    double s = 0;
    const bool ok = Angles(t, c, s);
    P = centre + majorAxis * c + minorAxis * s;
    return ok ? 0 : -1;
}

long KvTyQx::CalcParam(double t, Kv3D& P, Kv3D& D) const
{
    double c = 0;
    double s = 0;
    const bool ok = Angles(t, c, s);
    P = centre + majorAxis * c + minorAxis * s;
    D = minorAxis * c - majorAxis * s;
    return ok ? 0 : -1;
}

long KvTyQx::CalcParam(double t, int n, Kv3D* D) const
{
    double c = 0;
    double s = 0;
    const bool ok = Angles(t, c, s);
    const Kv3D radial = majorAxis * c + minorAxis * s;
    const Kv3D tangent = minorAxis * c - majorAxis * s;
    // The derivatives repeat after four, so D[5] is the tangent again. D needs room for n + 1
    // vectors.
    const Kv3D cycle[4] = { tangent, -radial, -tangent, radial };
    D[0] = centre + radial;
    for (int k = 1; k <= n; ++k)
        D[k] = cycle[(k - 1) % 4];
    return ok ? 0 : -1;
}

// P comes by value, so nearest may be the caller's own point. Dividing by the squared axis lengths
// makes atan2 exact for a circle; otherwise its angle is handed on to the base class. On a circle
// of radius 2 about the origin, (0, 5) has y = 10 / 4 = 2.5, a quarter turn, and distance 3.
long KvTyQx::clacBack(Kv3D P, Kv3D& nearest, double& t, double& dist, double, double avoid) const
{
    dist = 1e30;
    t = 0;
    const Kv3D w = P - centre;
    const double uu = majorAxis * majorAxis;
    const double vv = minorAxis * minorAxis;
    const double e = (uu + vv) * 1e-9;
    const bool circular = std::fabs(uu - vv) <= e && std::fabs(majorAxis * minorAxis) <= e;
    if (std::fabs(uu) <= 1e-9 || std::fabs(vv) <= 1e-9) {
        t = startAngle;
        nearest = centre;
        dist = w.Norm();
    } else {
        const double x = (w * majorAxis) / uu;
        const double y = (w * minorAxis) / vv;
        t = std::atan2(y, x);
        if (circular) {
            if (std::fabs(x) <= 1e-9 && std::fabs(y) <= 1e-9)
                t = (startAngle + endAngle) / 2;
            else if (!pullDomain(t))
                return 14;
            CalcParam(t, nearest);
            dist = (P - nearest).Norm();
        } else {
            double sq = 0;
            const long status = KvQx::clacBack(P, t, nearest, t, sq, 1e-9);
            if (status != 0)
                return status;
            dist = std::sqrt(sq);
        }
    }
    return std::fabs(t - avoid) <= 1e-9 ? 14 : 0;
}

bool KvTyQx::isclosed() const
{
    return std::fabs(endAngle - startAngle - kFullTurn) <= 1e-9;
}

long KvTyQx::SetDomain(double start, double end)
{
    if (!(start < end - 1e-6))
        return -1;
    startAngle = start;
    endAngle = end;
    SetExtents(nullptr);
    return 0;
}

long KvTyQx::ResetStart(double start)
{
    if (!(start <= endAngle))
        return -1;
    startAngle = start;
    SetExtents(nullptr);
    return 0;
}

long KvTyQx::ResetEnd(double end)
{
    if (!(end >= startAngle))
        return -1;
    endAngle = end;
    SetExtents(nullptr);
    return 0;
}

long KvTyQx::transform(KvBianH& t)
{
    Kv3D C;
    Kv3D U;
    Kv3D V;
    // Results go into locals first, so a failing step leaves the arc unchanged.
    long status = t.DoPoint(centre, C);
    if (status == 0)
        status = t.DoToVector(majorAxis, U);
    if (status == 0)
        status = t.DoToVector(minorAxis, V);
    if (status != 0)
        return status;
    centre = C;
    majorAxis = U;
    minorAxis = V;
    double rot = 0;
    // A transform may leave the axes oblique; RecalcAxes then turns them by rot, and taking rot
    // off both angles keeps the range on the same points.
    if (RecalcAxes(rot)) {
        startAngle -= rot;
        endAngle -= rot;
    }
    SetExtents(nullptr);
    return 0;
}

long KvTyQx::Reverse()
{
    // The range 0 to 1 becomes -1 to 0 with minorAxis negated, so the new start is the old end and
    // the points covered stay the same.
    const double start = -endAngle;
    endAngle = -startAngle;
    startAngle = start;
    minorAxis = -minorAxis;
    return 0;
}

long KvTyQx::SelfIntersect(KvSxXz&, double)
{
    return 0;
}

long KvTyQx::Move(const Kv3D& v)
{
    centre += v;
    SetExtents(nullptr);
    return 0;
}

long KvTyQx::GetApproximation(double, KvQx*& out)
{
    out = Clone();
    return out ? 0 : 2;
}

long KvTyQx::InitiatePath(KvCcq* sink) const
{
    // A larger sweep starts no path and still answers 0; Persist has the same limit and sends such
    // an arc as an ellipse.
    if (endAngle - startAngle <= 6.2831853061796)
        return sink->InitiateCurve(this);
    return 0;
}

long KvTyQx::Persist(KvCcq* sink) const
{
    if (endAngle - startAngle <= 6.2831853061796)
        return sink->AcceptEllipArc(this);
    // This ellipse lives on the stack, so the pointer given to the sink is valid during the call
    // alone.
    const KvTy full(*this);
    return sink->AcceptEllipse(&full);
}

bool KvTyQx::IsCircular(double& r) const
{
    const double a = majorAxis.Norm();
    const double b = minorAxis.Norm();
    r = a > b ? a : b;
    return std::fabs(a - b) <= 1e-6;
}

double KvTyQx::Radius() const
{
    double r = 0;
    IsCircular(r);
    return r;
}

Kv3X KvTyQx::GetNormal() const
{
    // Growing t runs counterclockwise about this normal, so negating minorAxis, as Reverse does,
    // turns it over.
    Kv3D n = majorAxis ^ minorAxis;
    n.Unitize();
    return Kv3X(n);
}

long KvTyQx::AngleToPoint(const Kv3D& P, double& t) const
{
    const Kv3D w = P - centre;
    const double x = w * majorAxis;
    const double y = w * minorAxis;
    if (std::fabs(x) <= 1e-9 && std::fabs(y) <= 1e-9)
        return -1;
    t = std::atan2(y, x);
    return 0;
}

long KvTyQx::RayAngle(const Kv3D& P, double& t) const
{
    const Kv3D w = P - centre;
    const double c = w * majorAxis;
    const double d = w * minorAxis;
    const double h = std::sqrt(c * c + d * d);
    if (h <= 1e-9) {
        t = 0;
        return 2104;
    }
    t = std::atan2(d / h, c / h);
    return 0;
}

bool KvTyQx::IsOnXYPlane() const
{
    return std::fabs(centre.z) <= 1e-6 && std::fabs(majorAxis.z) <= 1e-6 && std::fabs(minorAxis.z) <= 1e-6;
}

namespace {

// The frame of the arc: origin C, unit axes along U and V and their cross product.
KvFS ArcFrame(const KvTyQx& arc)
{
    KvFS frame;
    frame.Set(arc.centre, arc.majorAxis, arc.minorAxis, nullptr, true);
    return frame;
}

} // namespace

bool KvTyQx::IsOnPlane(const Kv3D& P) const
{
    Kv3D local;
    if (ArcFrame(*this).DoInverseToPoint(P, local) != 0)
        return false;
    return std::fabs(local.z) <= 1e-6;
}

bool KvTyQx::IsCoplanarWith(const KvTyQx& other) const
{
    const KvFS frame = ArcFrame(*this);
    Kv3D C;
    Kv3D U;
    Kv3D V;
    if (frame.DoInverseToPoint(other.centre, C) != 0 || frame.DoInverseToVector(other.majorAxis, U) != 0
        || frame.DoInverseToVector(other.minorAxis, V) != 0)
        return false;
    return std::fabs(C.z) <= 1e-6 && std::fabs(U.z) <= 1e-6 && std::fabs(V.z) <= 1e-6;
}

long KvTyQx::CenterFrom3Pts(const Kv3D& A, const Kv3D& B, const Kv3D& D)
{
    // Solves the two equations for equal distance to the three points; den is near 0 when they are
    // collinear or coincide. (0, 0), (2, 0) and (0, 2) give den = 8 and the centre (1, 1).
    const double den = 2 * ((B - A) ^ (D - A)).z;
    if (std::fabs(den) <= 1e-9)
        return -1;
    const double qa = A * A;
    const double qb = B * B;
    const double qd = D * D;
    centre.x = ((qb - qa) * (D.y - A.y) - (B.y - A.y) * (qd - qa)) / den;
    centre.y = ((qd - qa) * (B.x - A.x) - (D.x - A.x) * (qb - qa)) / den;
    centre.z = 0;
    return 0;
}

bool KvTyQx::DirectionAngle(const Kv3D& P, double& angle) const
{
    const double dx = P.x - centre.x;
    const double dy = P.y - centre.y;
    if (std::fabs(dx) <= 1e-9 && std::fabs(dy) <= 1e-9)
        return false;
    angle = std::atan2(dy, dx);
    return true;
}

long KvTyQx::GetAngles(const Kv3D& A, const Kv3D& B, const Kv3D& D)
{
    double start = 0;
    double end = 0;
    double middle = 0;
    if (!DirectionAngle(A, start) || !DirectionAngle(D, end) || !DirectionAngle(B, middle))
        return -1;
    // B decides which way round to go. With A at 0, D at 90 and B at 180 degrees, the start
    // becomes 360 and the arc falls through 180 to 90. A start above the end thus means clockwise,
    // which the constructor then negates.
    const bool between = (start < middle && middle < end) || (end < middle && middle < start);
    if (!between)
        start += start < end ? kFullTurn : -kFullTurn;
    startAngle = start;
    endAngle = end;
    return 0;
}

// Keeps the points and the start but inverts the order of the angles: 3 down to 1 becomes -3 up to
// -1. Reverse, by contrast, also swaps the ends.
void KvTyQx::FlipMinorAxis()
{
    startAngle = -startAngle;
    endAngle = -endAngle;
    minorAxis = -minorAxis;
}

void KvTyQx::SwapAxes()
{
    const Kv3D U = majorAxis;
    majorAxis = minorAxis;
    minorAxis = -U;
    // Taking a quarter turn off the angles makes up for the exchanged axes. A closed curve keeps
    // its range, so its start moves on by a quarter turn.
    if (!isclosed()) {
        startAngle -= kQuarterTurn;
        endAngle -= kQuarterTurn;
    }
}

bool KvTyQx::RecalcAxes(double& rot)
{
    const double d = majorAxis * minorAxis;
    if (std::fabs(d) <= 1e-9)
        return false;
    // rot is where the distance from the centre peaks, so majorAxis becomes the longest radius,
    // perpendicular to minorAxis. Axes (1, 0) and (1, 1) have d = 1 and rot = atan2(2, -1) / 2,
    // about 1.017, giving lengths of about 1.618 and 0.618.
    rot = std::atan2(2 * d, majorAxis * majorAxis - minorAxis * minorAxis) / 2;
    const double c = std::cos(rot);
    const double s = std::sin(rot);
    const Kv3D U = majorAxis * c + minorAxis * s;
    const Kv3D V = minorAxis * c - majorAxis * s;
    majorAxis = U;
    minorAxis = V;
    return true;
}

KvTy::KvTy(const Kv3D& C, const Kv3D& A, const Kv3D& B)
    : KvTyQx(C, A - C, B - C, 0, kFullTurn)
{
    double rot = 0;
    // rot can be dropped, since a full turn covers the same ellipse from a shifted start.
    RecalcAxes(rot);
}

KvTy::KvTy(const KvTyQx& arc)
    : KvTyQx(arc)
{
}

KvQx* KvTy::Clone() const
{
    return new KvTy(*this);
}

// On success this object is deleted, so it must come from new and may not be used afterwards; out
// then holds the arc, owned by the caller. On failure the ellipse lives on and out is null.
long KvTy::ReplaceWithRestriction(double s, double e, KvQx*& out)
{
    auto* arc = new KvTyQx(centre, majorAxis, minorAxis, startAngle, endAngle);
    arc->projected2D = projected2D;
    arc->tag = tag;
    if (!(s < e - 1e-6)) {
        delete arc;
        out = nullptr;
        return -1;
    }
    arc->SetDomain(s, e);
    out = arc;
    // The arc takes this ellipse's place.
    delete this;
    return 0;
}

long KvTy::Persist(KvCcq* sink) const
{
    return sink->AcceptEllipse(this);
}

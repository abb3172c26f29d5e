/*
 * Edits existing splines: knot insertion, reversal, moving and mapping, end snapping, projection,
 * splitting, degree elevation and joining. The larger edits build their result in a second spline
 * and take it over with SwapDataWith, so a failure before the swap leaves this spline's own data
 * alone. Splitting rests on knot insertion, and Subset and the trimming before a join rest on
 * Split. Stored control points carry their weight as a factor, so edits in plain space take
 * ControlPointGeom and multiply by the weight again.
 */
#include "curvelib/KvBianH.h"
#include "curvelib/KvKzDXz.h"
#include "curvelib/KvKzDdXz.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvYtx.h"

#include <cmath>
#include <memory>

// Adds t to the knots without changing the curve's shape. If nothing was inserted, the call
// returns with the spline untouched, and its status can still be 0, so callers should look at
// inserted.
long KvYtx::InsertKnot(double& t, int r, int& index, int& inserted)
{
    if (!knots || !points)
        return 2102;
    long status = 0;
    KvYtx copy(*this, status);
    if (status != 0)
        return status;
    status = copy.knots->InsertKnot(t, r, index, inserted);
    if (status != 0 || inserted < 1)
        return status;
    // Open slots for the new control points, then refit the affected ones on the unchanged curve.
    copy.points->MakeRoom(index - 1, inserted);
    if (copy.weights)
        copy.weights->MakeRoom(index - 1, inserted);
    // Inserting r knots into a curve of degree p changes r + p - 1 control points: one knot in a
    // cubic refits 3. The points outside that range are already right and serve as fixed values.
    status = copy.Approximate(*this, index - Degree(), inserted + Degree() - 1);
    if (status != 0)
        return status;
    SwapDataWith(copy);
    start = copy.start;
    end = copy.end;
    period = copy.period;
    return 0;
}

// Runs the curve backwards by mapping a parameter u to K - u.
long KvYtx::Reverse()
{
    if (!knots || !points)
        return 2102;
    const int n = ControlPointCount();
    // K has to be read before the knots are reversed.
    const double K = knots->Knot(n + Degree());
    long status = knots->Reverse();
    if (status != 0)
        return status;
    points->ReverseOrder();
    if (weights)
        weights->Reverse();
    // start is overwritten before end is computed, so its old value is kept. With K = 5 and a
    // domain of 0 to 3 the new domain is 2 to 5.
    const double oldStart = start;
    start = K - end;
    end = K - oldStart;
    SetExtents(nullptr);
    return 0;
}

long KvYtx::Move(const Kv3D& v)
{
    // The shift is applied to the plain point and the weight multiplied back in. A stored 4 with
    // weight 2 is the place 2; moved by 1 it is stored as 6, not 5.
    for (int i = 0; i < ControlPointCount(); ++i)
        (*points)[i] = (ControlPointGeom(i) + v) * Weight(i);
    SetExtents(nullptr);
    return 0;
}

// Maps the control points and keeps their weights, which gives the exact image of the curve when
// the map is affine.
long KvYtx::transform(KvBianH& t)
{
    for (int i = 0; i < ControlPointCount(); ++i) {
        Kv3D mapped;
        const long status = t.DoPoint(ControlPointGeom(i), mapped);
        if (status != 0)
            return status;
        (*points)[i] = mapped * Weight(i);
    }
    SetExtents(nullptr);
    return 0;
}

// Moves only the outermost control point, so the shape changes just in the spans that this point
// influences. Any side other than START_SIDE means the end.
long KvYtx::SnapEnd(SIDE side, const Kv3D& point)
{
    const int i = side == START_SIDE ? 0 : ControlPointCount() - 1;
    (*points)[i] = point * Weight(i);
    SetExtents(nullptr);
    return 0;
}

// Closes a small gap by putting the last control point on the first one; the last keeps its own
// weight. The status is 0 whether or not something moved, and a gap equal to tol is left open.
long KvYtx::SnapClosed(double tol)
{
    const int n = ControlPointCount();
    if (period != 0.0 || n < 2)
        return 0;
    const Kv3D first = ControlPointGeom(0);
    if (Pointdist(ControlPointGeom(n - 1), first) < tol) {
        (*points)[n - 1] = first * Weight(n - 1);
        SetExtents(nullptr);
    }
    return 0;
}

// Projects the control points and reuses copies of the knots and weights. The caller owns the
// result, and null means failure.
KvQx* KvYtx::ProjectTo(const KvPm& plane, const Kv3X* direction, bool to2D) const
{
    if (!knots || !points)
        return nullptr;
    KvKzDXz* projected = points->ProjectTo(plane, direction, to2D);
    if (!projected)
        return nullptr;
    long status = 0;
    auto* k = new KvCZSz(*knots, status);
    KvSxXz* w = weights ? new KvSxXz(*weights, status) : nullptr;
    auto spline = std::make_unique<KvYtx>(k, projected, w, status);
    if (status != 0)
        return nullptr;
    // The domain is copied over because this spline may be trimmed to less than its knots cover.
    spline->start = start;
    spline->end = end;
    spline->period = period;
    spline->projected2D = to2D ? 1 : 0;
    spline->planar = 1;
    return spline.release();
}

namespace {

// A spline of the stored knots knots[from .. from + n - 1] (first replaced by firstKnot), its shift,
// and the control points and weights from index at.
long Piece(const KvYtx& source, const KvCZSz& knots, int from, int n, double firstKnot, double shift, int at,
    KvQx*& out)
{
    long status = 0;
    auto* k = new KvCZSz(knots.degree, n, status);
    for (int i = 0; i < n; ++i)
        k->Set(i, i == 0 ? firstKnot : knots.Knot(from + i));
    k->Set(n, firstKnot + shift);
    auto* p = new KvKzDXz(n, status);
    KvSxXz* w = source.weights ? new KvSxXz(n, status) : nullptr;
    // Points are copied in their stored, weighted form, so the weights must come from the same
    // indices.
    for (int i = 0; i < n; ++i) {
        (*p)[i] = (*source.points)[at + i];
        if (w)
            w->values[i] = source.Weight(at + i);
    }
    auto spline = std::make_unique<KvYtx>(k, p, w, status);
    if (status == 0)
        out = spline.release();
    return status;
}

} // namespace

// Cuts the curve at t. side -1 asks for the left piece, 1 for the right and 2 for both, and the
// caller owns what it gets. A piece that was not asked for, or that would be empty, stays null
// even with status 0.
long KvYtx::Split(double t, int side, KvQx*& left, KvQx*& right) const
{
    left = nullptr;
    right = nullptr;
    if (!knots || !points)
        return 2102;
    double lo = 0;
    double hi = 0;
    knots->GetDomainInterval(lo, hi);
    // A cut at the very start leaves the whole curve on the right and nothing on the left; the
    // test against hi is the mirror case.
    if (std::fabs(t - lo) < 1e-6) {
        if (side == 1 || side == 2)
            right = Clone();
        return 0;
    }
    if (std::fabs(t - hi) < 1e-6) {
        if (side == 2 || side == -1)
            left = Clone();
        return 0;
    }
    // t at full multiplicity: the control points on either side of it describe the two pieces.
    long status = 0;
    KvYtx refined(*this, status);
    if (status != 0)
        return status;
    int index = 0;
    int inserted = 0;
    status = refined.InsertKnot(t, 0, index, inserted);
    if (status != 0)
        return status;
    const KvCZSz& tau = *refined.knots;
    const int p = Degree();
    const int F = tau.count;
    int last = -1;
    // The exact comparison works on t as InsertKnot left it, since t is passed by reference.
    for (int i = 0; i < F; ++i)
        if (tau[i] == t)
            last = i;
    if (last < 0)
        return -1;
    // k is the index of the first of the p copies of t. A cubic with four knots at 0 and domain 0
    // to 1, cut at 0.5, stores 0.5 at 4, 5 and 6, so last = 6 and k = 4.
    const int k = last - p + 1;
    const int full = refined.period != 0.0 ? F : F + p + 1;
    if (side == 2 || side == -1) {
        status = Piece(refined, tau, 0, k, tau[0], t - tau[0], 0, left);
        if (status != 0)
            return status;
    }
    if (side == 1 || side == 2) {
        // The right piece starts one knot before the copies of t, and that knot is replaced by t
        // to give p + 1 equal ones. In the example count = 11 - 6 - 1 = 4, using points 3 to 6.
        // Point 3 also ends the left piece, because the curve passes through it at t.
        const int count = full - (k + p - 1) - 1;
        const double lastKnot = tau.Knot(full - 1);
        status = Piece(refined, tau, k - 1, count, t, lastKnot - t, k - 1, right);
    }
    return status;
}

// Gives the caller the part from a to b as a new curve. The end is cut first, then the start is
// cut from what remains.
long KvYtx::Subset(double a, double b, KvQx*& out) const
{
    out = nullptr;
    if (a < start - 1e-9 || b > end + 1e-9)
        return -1;
    double lo = 0;
    double hi = 0;
    knots->GetDomainInterval(lo, hi);
    if (std::fabs(a - lo) <= 1e-9 && std::fabs(b - hi) <= 1e-9) {
        out = Clone();
        return 0;
    }
    KvQx* before = nullptr;
    KvQx* unused = nullptr;
    long status = Split(b, -1, before, unused);
    // Split can succeed without a piece when b lies at the start of the knots. Status 0 then comes
    // with a null out, which callers must check.
    if (status != 0 || !before)
        return status;
    std::unique_ptr<KvQx> owned(before);
    KvQx* piece = nullptr;
    status = static_cast<KvYtx*>(before)->Split(a, 1, unused, piece);
    if (status == 0)
        out = piece;
    else
        delete piece;
    return status;
}

// On success this spline deletes itself, so it must have been created with new and must not be
// touched afterwards. On failure it stays alive.
long KvYtx::ReplaceWithRestriction(double a, double b, KvQx*& out)
{
    const long status = Subset(a, b, out);
    if (status != 0)
        return status;
    if (!out) {
        // No piece: the spline stays as it was rather than being lost.
        return -1;
    }
    delete this;
    return 0;
}

long KvYtx::Elevate()
{
    if (!knots || !points)
        return 2102;
    // The curve refitted over the knots of one degree more, whose space holds it exactly.
    long status = 0;
    KvYtx raised(*this, Degree() + 1, status);
    if (status != 0)
        return status;
    // The raised copy takes its domain from its knots. The old start and end are put back so that
    // a trimmed spline stays trimmed.
    const double s = start;
    const double e = end;
    SwapDataWith(raised);
    start = s;
    end = e;
    return 0;
}

namespace {

// The piece of the spline over its own domain when that is narrower than its knot domain.
long TrimToDomain(KvYtx& spline, bool atEnd)
{
    double lo = 0;
    double hi = 0;
    spline.knots->GetDomainInterval(lo, hi);
    const double at = atEnd ? spline.endParam() : spline.startparam();
    if (std::fabs(at - (atEnd ? hi : lo)) <= 1e-9)
        return 0;
    KvQx* left = nullptr;
    KvQx* right = nullptr;
    // Only the side facing the join is cut. If the knots reach 10 and the domain ends at 8, the
    // left piece up to 8 is kept.
    const long status = spline.Split(at, atEnd ? -1 : 1, left, right);
    std::unique_ptr<KvQx> piece(atEnd ? left : right);
    delete (atEnd ? right : left);
    if (status != 0 || !piece)
        return status;
    spline.SwapDataWith(*static_cast<KvYtx*>(piece.get()));
    return 0;
}

} // namespace

// Appends other to this spline, and on success deletes it and sets the pointer to null. Trimming,
// weights and degree are adjusted on other itself, so it may come back changed when a later step
// fails.
long KvYtx::JoinWith(KvYtx*& other)
{
    if (!other || !knots || !points || !other->knots || !other->points)
        return 2100;
    long status = 0;
    KvYtx C(*this, status);
    if (status == 0)
        status = TrimToDomain(C, true);
    if (status == 0)
        status = TrimToDomain(*other, false);
    if (status != 0)
        return status;
    const bool merge = Pointdist(C.ControlPointGeom(C.ControlPointCount() - 1), other->ControlPointGeom(0)) <= 1e-6;
    if (C.Rational() != other->Rational()) {
        status = C.Rational() ? other->Rationalize() : C.Rationalize();
        if (status != 0)
            return status;
    }
    // At most one of the two loops runs: the spline of lower degree is raised to the other's.
    while (status == 0 && C.Degree() < other->Degree())
        status = C.Elevate();
    while (status == 0 && other->Degree() < C.Degree())
        status = other->Elevate();
    if (status != 0)
        return status;
    // If either part is too short to join, the call returns 0 with other still alive. A null
    // other, not the status, tells that the join took place.
    if (other->GetLength(other->startparam(), other->endParam()) < 1e-6
        || C.GetLength(C.startparam(), C.endParam()) < 1e-6)
        return 0;
    const double shift = other->knots->period;
    // The knots of other are moved to begin where C ends: with C ending at 4 and a knot length of
    // 3, the joined end is 7. merge goes to the knots and the points alike, so that their counts
    // still match.
    status = other->knots->StartAt(C.end);
    if (status == 0)
        status = C.knots->JoinWith(*other->knots, merge);
    if (status != 0)
        return status;
    C.end += shift;
    const bool rational = C.Rational();
    KvKzDdXz records(*C.points, C.weights);
    records.JoinWith(KvKzDdXz(*other->points, other->weights), merge);
    delete C.points;
    C.points = records.GetPoints();
    if (rational) {
        delete C.weights;
        C.weights = records.GetWeights();
    }
    C.knots->SetInterval(C.start, C.end, C.period);
    // SetInterval has just written the start of the knots into C.start, so the start of this
    // spline's own domain is restored before the swap.
    C.start = start;
    SwapDataWith(C);
    delete other;
    other = nullptr;
    SetExtents(nullptr);
    return 0;
}

// Hands out the curve in pieces between cusps. With cusps at 2 and 5 on a domain of 0 to 8, three
// calls give 0 to 2, 2 to 5 and 5 to 8. The last piece is this object itself, not a copy, and
// comes with the nonzero status that ends the loop.
long KvYtx::NextSlice(int& count, KvQx*& piece)
{
    piece = nullptr;
    double cusp = start;
    const long status = NextCusp(start, cusp);
    if (status == 0) {
        KvQx* front = Clone();
        if (front) {
            front->ResetEnd(cusp);
            ResetStart(cusp);
        }
        piece = front;
    } else {
        piece = this;
    }
    ++count;
    return status;
}

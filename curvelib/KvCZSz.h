#pragma once

#include "curvelib/KvSxXz.h"

#include <functional>

// Knot vector of a spline in periodic form: as many stored knots as control points, the full sequence
// Knot(i) = stored knot (i mod n) + wraps * period. A clamped vector starts with degree + 1 equal
// knots and the wrap supplies the equal end knots; the domain is [stored knot 0, + period]. At most
// 1640 knots, kept in non-decreasing order and never sorted.
//
// Status codes: 2100 degree out of range (sub-range), 2101 more than 1640 knots, 2102 invalid count,
// degree, order, run or domain, -1 more than 8 periods away or a run above the degree. A constructor
// that fails leaves an empty vector.
class KvCZSz : public KvSxXz {
public:
    enum BEZTYPE {
        BEZIER = 0,
    };
    static constexpr int kMaxKnots = 1640;
    static constexpr int kMaxDegree = 9;

    KvCZSz() = default;
    // count zero knots; 2102 for a count above 1640 or a degree outside 1..9.
    KvCZSz(int degree, int count, long& status);
    // A full list of n knots: the first n - 1 are stored, the period spans the list.
    KvCZSz(const KvSxXz& knots, int degree, long& status);
    KvCZSz(const KvCZSz& other, long& status);
    KvCZSz(const KvCZSz& other);
    // Reads the packed form (count, degree, period, knots) and advances the cursor; a degree outside
    // 1..9 or a count outside 0..1640 gives 2102 and an empty vector, the cursor past the header.
    KvCZSz(unsigned char*& cursor, long& status);
    // The same spline's knots at another degree.
    KvCZSz(const KvCZSz& src, int degree, long& status);
    // The Bezier form: every span a Bezier segment.
    KvCZSz(const KvCZSz& src, BEZTYPE type, long& status);
    // The clamped vector of the sub-range [a, b] of src.
    KvCZSz(KvCZSz* src, double a, double b, int degree, long& status);
    KvCZSz& operator=(const KvCZSz& other);

    double Knot(int i) const;
    // The period when the vector is periodic (its start is not clamped), else 0.
    double loop() const;
    void GetDomainInterval(double& start, double& end) const;
    // A query: the domain and the period, 0 for a clamped start.
    void SetInterval(double& start, double& end, double& periodOut) const;
    // The span of t: the largest index whose knot is at most t (the first non-empty span before the
    // start), offset by the wraps of a periodic vector. 2102 for an empty vector, -1 beyond 8 periods.
    long FindSpan(double t, int& span) const;
    // The degree + 1 basis functions at t of the span and, for arrays given, their first and second
    // derivatives. 2102, writing nothing, for a degree outside 1..9.
    long EvaluateBasis(int span, double t, double* N, double* dN, double* d2N) const;
    long EvaluateBasis(double t, double* N) const;
    // Locates t among the knots, snapping it to a knot within 1e-9: the run of that knot and its
    // multiplicity, or the span's ends and 0.
    long GetKnot(double& t, int& first, int& last, int& multiplicity) const;
    // Raises the multiplicity of t to degree - continuity; added copies and where they went.
    long InsertKnot(double& t, int continuity, int& index, int& added);
    // n copies of value before stored position index.
    long Insert(double value, int index, int n);
    // n knots from index (reduced into the vector), going on at position 0 past the end.
    long Remove(int index, int n) override;
    // Sets stored knot i; i equal to the count sets the period instead.
    long Set(int i, double value);
    // Makes value the domain end; 2102 when it would shorten the domain.
    long AddAsLast(double value);
    // Reverses the parameter direction; the period stays.
    long Reverse();
    // Knot(k) becomes knot 0.
    long StartAt(int k);
    // Shifts the knots so that the first becomes x.
    long StartAt(double x);
    // The domain becomes [0, 1].
    long Normalized();
    // The domain becomes [a, b]; -1 for a zero period or interval.
    long Stretch(double a, double b);
    // t brought into the domain by whole periods; shift = wraps * count; -1 beyond 8 periods.
    long PullToInterval(double& t, int& shift) const;
    // A new list owned by the caller: the parameters in [t0, t1] where the spline is less smooth than
    // continuity; null on failure.
    long Breaks(double t0, double t1, int continuity, KvSxXz*& list) const;
    // Validates the vector and makes knots within 1e-9 of their run's first value equal to it.
    long Sanitize();
    // A new list owned by the caller: the stored knots and, for a clamped start or a zero period, the
    // degree + 1 end knots.
    KvSxXz* GetAllKnots() const;
    // Appends the knots whose run has exactly that length (and the domain end for degree + 1 on a
    // clamped start); the list's count.
    int GetKnots(int multiplicity, KvSxXz& list) const;
    // The knots for the degree raised by one; -1 without knots.
    long Elevate();
    // Appends other's knots (without its first when skipFirst) and its period.
    long JoinWith(const KvCZSz& other, bool skipFirst);
    long Pack(unsigned char*& cursor) const;
    int PackingSize() const { return 8 * count + 16; }

    // Knots are never reordered.
    void Sort() override { }

    int degree = 0;
    int spanHint = 0;
    double period = 0.0;

private:
    bool ClampedStart() const;
    // Walks runs of knots within 1e-9 of their first value: each run's value and length. A run longer
    // than the degree past the first degree + 1 positions fails with -1.
    template <typename Visit>
    long ForEachRun(Visit visit) const;
    // Appends each run of src's knots copies(multiplicity, first run) times and takes src's period;
    // the vector is emptied on failure.
    long FillRuns(const KvCZSz& src, const std::function<int(int, bool)>& copies);
    void Empty();
};

#include "display/triangulation/Orient2d.h"

// Every step below relies on each operation being rounded on its own: a fused multiply-add would
// change the error-free transformations.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace {

struct Constants {
    double epsilon = 1.0;
    double splitter = 1.0;
    double resulterrbound = 0.0;
    double ccwerrboundA = 0.0;
    double ccwerrboundB = 0.0;
    double ccwerrboundC = 0.0;
};

// Halves epsilon until 1 + epsilon rounds to 1; the splitter is 2^ceil(p/2) + 1 for a p-bit mantissa.
Constants InitConstants()
{
    Constants k;
    bool everyOther = true;
    double check = 1.0;
    double lastCheck = 0.0;
    do {
        lastCheck = check;
        k.epsilon *= 0.5;
        if (everyOther)
            k.splitter *= 2.0;
        everyOther = !everyOther;
        check = 1.0 + k.epsilon;
    } while (check != 1.0 && check != lastCheck);
    k.splitter += 1.0;
    const double e = k.epsilon;
    k.resulterrbound = (3.0 + 8.0 * e) * e;
    k.ccwerrboundA = (3.0 + 16.0 * e) * e;
    k.ccwerrboundB = (2.0 + 12.0 * e) * e;
    k.ccwerrboundC = (9.0 + 64.0 * e) * e * e;
    return k;
}

const Constants& K()
{
    static const Constants constants = InitConstants();
    return constants;
}

// x + y == a + b exactly, for |a| >= |b|.
inline void FastTwoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    const double bVirtual = x - a;
    y = b - bVirtual;
}

// x + y == a + b exactly.
inline void TwoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    const double bVirtual = x - a;
    const double aVirtual = x - bVirtual;
    const double bRound = b - bVirtual;
    const double aRound = a - aVirtual;
    y = aRound + bRound;
}

// The rounding error y of x = fl(a - b).
inline double TwoDiffTail(double a, double b, double x)
{
    const double bVirtual = a - x;
    const double aVirtual = x + bVirtual;
    const double bRound = bVirtual - b;
    const double aRound = a - aVirtual;
    return aRound + bRound;
}

inline void TwoDiff(double a, double b, double& x, double& y)
{
    x = a - b;
    y = TwoDiffTail(a, b, x);
}

// a == hi + lo with each half fitting half the mantissa, so their products are exact.
inline void Split(double a, double& hi, double& lo)
{
    const double c = K().splitter * a;
    const double big = c - a;
    hi = c - big;
    lo = a - hi;
}

// x + y == a * b exactly.
inline void TwoProduct(double a, double b, double& x, double& y)
{
    x = a * b;
    double aHi = 0.0;
    double aLo = 0.0;
    double bHi = 0.0;
    double bLo = 0.0;
    Split(a, aHi, aLo);
    Split(b, bHi, bLo);
    const double err1 = x - (aHi * bHi);
    const double err2 = err1 - (aLo * bHi);
    const double err3 = err2 - (aHi * bLo);
    y = (aLo * bLo) - err3;
}

// (a1 + a0) - b as the expansion x2 + x1 + x0.
inline void TwoOneDiff(double a1, double a0, double b, double& x2, double& x1, double& x0)
{
    double i = 0.0;
    TwoDiff(a0, b, i, x0);
    TwoSum(a1, i, x2, x1);
}

// (a1 + a0) - (b1 + b0) as the four-component expansion x[3] .. x[0].
inline void TwoTwoDiff(double a1, double a0, double b1, double b0, double* x)
{
    double j = 0.0;
    double zero = 0.0;
    TwoOneDiff(a1, a0, b0, j, zero, x[0]);
    TwoOneDiff(j, zero, b1, x[3], x[2], x[1]);
}

// (a1 * b1) - (a2 * b2) exactly as a four-component expansion.
inline void ProductDiff(double a1, double b1, double a2, double b2, double* x)
{
    double s1 = 0.0;
    double s0 = 0.0;
    double t1 = 0.0;
    double t0 = 0.0;
    TwoProduct(a1, b1, s1, s0);
    TwoProduct(a2, b2, t1, t0);
    TwoTwoDiff(s1, s0, t1, t0, x);
}

double Estimate(int length, const double* e)
{
    double q = e[0];
    for (int i = 1; i < length; ++i)
        q += e[i];
    return q;
}

double Abs(double v)
{
    return v >= 0.0 ? v : -v;
}

} // namespace

const double splitter = K().splitter;
const double ccwerrboundA = K().ccwerrboundA;
const double ccwerrboundB = K().ccwerrboundB;
const double ccwerrboundC = K().ccwerrboundC;
const double resulterrbound = K().resulterrbound;

int fast_expansion_sum_zeroelim(int lengthA, double* a, int lengthB, double* b, double* sum)
{
    // Merges the components of both expansions in order of magnitude, carrying the running sum q and
    // keeping each nonzero rounding error as a component. Components are read only inside their
    // arrays.
    int ia = 0;
    int ib = 0;
    int out = 0;
    auto takeA = [&]() {
        if (ia >= lengthA)
            return false;
        if (ib >= lengthB)
            return true;
        const double fa = a[ia];
        const double fb = b[ib];
        return (fb > fa) == (fb > -fa);
    };
    double q = 0.0;
    if (takeA())
        q = a[ia++];
    else
        q = b[ib++];
    if (ia < lengthA && ib < lengthB) {
        double next = 0.0;
        double h = 0.0;
        if (takeA())
            FastTwoSum(a[ia++], q, next, h);
        else
            FastTwoSum(b[ib++], q, next, h);
        q = next;
        if (h != 0.0)
            sum[out++] = h;
    }
    while (ia < lengthA || ib < lengthB) {
        double next = 0.0;
        double h = 0.0;
        if (takeA())
            TwoSum(q, a[ia++], next, h);
        else
            TwoSum(q, b[ib++], next, h);
        q = next;
        if (h != 0.0)
            sum[out++] = h;
    }
    if (q != 0.0 || out == 0)
        sum[out++] = q;
    return out;
}

double orient2dadapt(double* a, double* b, double* c, double magnitudeSum)
{
    const Constants& k = K();
    const double acx = a[0] - c[0];
    const double bcx = b[0] - c[0];
    const double acy = a[1] - c[1];
    const double bcy = b[1] - c[1];

    double bExpansion[4];
    ProductDiff(acx, bcy, acy, bcx, bExpansion);
    double det = Estimate(4, bExpansion);
    double errBound = k.ccwerrboundB * magnitudeSum;
    if (det >= errBound || -det >= errBound)
        return det;

    const double acxTail = TwoDiffTail(a[0], c[0], acx);
    const double bcxTail = TwoDiffTail(b[0], c[0], bcx);
    const double acyTail = TwoDiffTail(a[1], c[1], acy);
    const double bcyTail = TwoDiffTail(b[1], c[1], bcy);
    if (acxTail == 0.0 && acyTail == 0.0 && bcxTail == 0.0 && bcyTail == 0.0)
        return det;

    errBound = k.ccwerrboundC * magnitudeSum + k.resulterrbound * Abs(det);
    det += (acx * bcyTail + bcy * acxTail) - (acy * bcxTail + bcx * acyTail);
    if (det >= errBound || -det >= errBound)
        return det;

    double u[4];
    double c1[8];
    double c2[12];
    double d[16];
    ProductDiff(acxTail, bcy, acyTail, bcx, u);
    const int c1Length = fast_expansion_sum_zeroelim(4, bExpansion, 4, u, c1);
    ProductDiff(acx, bcyTail, acy, bcxTail, u);
    const int c2Length = fast_expansion_sum_zeroelim(c1Length, c1, 4, u, c2);
    ProductDiff(acxTail, bcyTail, acyTail, bcxTail, u);
    const int dLength = fast_expansion_sum_zeroelim(c2Length, c2, 4, u, d);
    return d[dLength - 1];
}

double orient2d(double* a, double* b, double* c)
{
    const double detLeft = (a[0] - c[0]) * (b[1] - c[1]);
    const double detRight = (a[1] - c[1]) * (b[0] - c[0]);
    const double det = detLeft - detRight;
    double magnitudeSum = 0.0;
    if (detLeft > 0.0) {
        if (detRight <= 0.0)
            return det;
        magnitudeSum = detLeft + detRight;
    } else if (detLeft < 0.0) {
        if (detRight >= 0.0)
            return det;
        magnitudeSum = -detLeft - detRight;
    } else {
        return det;
    }
    const double errBound = K().ccwerrboundA * magnitudeSum;
    if (det >= errBound || -det >= errBound)
        return det;
    return orient2dadapt(a, b, c, magnitudeSum);
}

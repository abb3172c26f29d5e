/*
 * Keeps a polynomial's coefficients in one heap array and finds its real roots, either in closed
 * form or by a search inside an interval. Value constructors and assignment fill the array through
 * assign, while setDegree and simplify can lower the count below the allocated size. getRoots
 * empties the caller's list, drops negligible leading terms and picks the solver for the degree
 * that remains; the quartic solver calls the cubic one, and both fall back on a lower degree when
 * zero is a root. getRootsInInterval recurses through the derivatives and hands the pieces between
 * their roots to bisection.
 */
#include "curvelib/KvDxs.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>

namespace {

constexpr double kTol = 1e-6;

bool hasZero(const std::vector<double>& roots)
{
    // The whole list is searched, so a zero that was there before the solver ran counts too.
    for (double r : roots) {
        if (std::fabs(r) <= kTol)
            return true;
    }
    return false;
}

// Real roots of c0 + c1 x + c2 x^2 appended to roots.
void quadratic(double c0, double c1, double c2, std::vector<double>& roots)
{
    // A negligible c2 makes this a linear equation, which also keeps the divisions below away from
    // zero. If c1 is negligible as well, nothing is appended, whatever c0 is.
    if (std::fabs(c2) <= kTol) {
        if (std::fabs(c1) > kTol)
            roots.push_back(-c0 / c1);
        return;
    }
    const double g = c1 * c1 - 4 * c2 * c0;
    // A discriminant within the tolerance counts as a double root and is appended once, even when
    // rounding has made it slightly negative.
    if (std::fabs(g) < kTol) {
        roots.push_back(-c1 / (2 * c2));
    } else if (g > 0) {
        const double root = std::sqrt(g);
        // For x^2 - 3x + 2, g = 9 - 8 = 1, which gives (1 + 3) / 2 = 2 and then (3 - 1) / 2 = 1.
        roots.push_back((root - c1) / (2 * c2));
        roots.push_back((-c1 - root) / (2 * c2));
    }
}

} // namespace

KvDxs::KvDxs(int degree)
{
    // A negative degree leaves the null array and zero counts of the member initializers.
    if (degree >= 0) {
        m_coefficients = new double[degree + 1]();
        m_count = m_allocated = degree + 1;
    }
}

KvDxs::KvDxs(double c0, double c1)
{
    const double c[] = { c0, c1 };
    assign(c, 2);
}

KvDxs::KvDxs(double c0, double c1, double c2)
{
    const double c[] = { c0, c1, c2 };
    assign(c, 3);
}

KvDxs::KvDxs(double c0, double c1, double c2, double c3)
{
    const double c[] = { c0, c1, c2, c3 };
    assign(c, 4);
}

KvDxs::KvDxs(double c0, double c1, double c2, double c3, double c4)
{
    const double c[] = { c0, c1, c2, c3, c4 };
    assign(c, 5);
}

KvDxs::KvDxs(double c0, double c1, double c2, double c3, double c4, double c5)
{
    const double c[] = { c0, c1, c2, c3, c4, c5 };
    assign(c, 6);
}

KvDxs::KvDxs(const std::vector<double>& c)
{
    assign(c.data(), int(c.size()));
}

KvDxs::KvDxs(const KvDxs& other)
{
    assign(other.m_coefficients, other.m_count);
}

KvDxs::~KvDxs()
{
    delete[] m_coefficients;
}

// Replaces the contents by n values. The source must not point into this object's own array,
// because that array may be freed before the copy; operator= rules this out with its self test.
void KvDxs::assign(const double* c, int n)
{
    // Storage is reused only when its size matches exactly, so a shorter source also gets a new
    // array.
    if (n != m_allocated) {
        delete[] m_coefficients;
        m_coefficients = n > 0 ? new double[n] : nullptr;
        m_allocated = n;
    }
    if (n > 0)
        std::copy(c, c + n, m_coefficients);
    m_count = n;
}

KvDxs& KvDxs::operator=(const KvDxs& other)
{
    if (this != &other)
        assign(other.m_coefficients, other.m_count);
    return *this;
}

bool KvDxs::operator==(const KvDxs& other) const
{
    // The counts are compared first, so the element comparison cannot run past the end of the
    // other array.
    return m_count == other.m_count && std::equal(m_coefficients, m_coefficients + m_count, other.m_coefficients);
}

void KvDxs::setCoefficient(int i, double v)
{
    assert(i >= 0 && i < m_count);
    m_coefficients[i] = v;
}

double KvDxs::getCoefficient(int i) const
{
    assert(i >= 0 && i < m_count);
    return m_coefficients[i];
}

double KvDxs::evaluate(double x) const
{
    double value = 0.0;
    // With 1 + 2x + 3x^2 at x = 2 the value goes 3, then 3 * 2 + 2 = 8, then 8 * 2 + 1 = 17.
    for (int i = m_count - 1; i >= 0; --i)
        value = value * x + m_coefficients[i];
    return value;
}

void KvDxs::setDegree(int degree)
{
    const int n = std::max(degree + 1, 0);
    // Shrinking keeps the storage, so a later increase up to m_allocated needs no allocation.
    if (n <= m_count) {
        std::fill(m_coefficients + n, m_coefficients + m_count, 0.0);
        m_count = n;
        return;
    }
    if (n > m_allocated) {
        double* grown = new double[n]();
        std::copy(m_coefficients, m_coefficients + m_count, grown);
        delete[] m_coefficients;
        m_coefficients = grown;
        m_allocated = n;
    } else {
        // simplify lowers the count without clearing what it drops, so the reopened slots may hold
        // small leftovers and have to be zeroed here.
        std::fill(m_coefficients + m_count, m_coefficients + n, 0.0);
    }
    m_count = n;
}

KvDxs* KvDxs::getDerivative() const
{
    assert(m_count > 0);
    // The derivative has one coefficient fewer, hence degree m_count - 2: 1 + 2x + 3x^2 becomes 2
    // + 6x. A constant gives degree -1, the empty polynomial.
    auto* derivative = new KvDxs(m_count - 2);
    for (int i = 1; i < m_count; ++i)
        derivative->m_coefficients[i - 1] = i * m_coefficients[i];
    return derivative;
}

KvDxs& KvDxs::operator*(double s)
{
    for (int i = 0; i < m_count; ++i)
        m_coefficients[i] *= s;
    return *this;
}

KvDxs& KvDxs::operator*(const KvDxs& other)
{
    if (m_count == 0 || other.m_count == 0) {
        setDegree(-1);
        return *this;
    }
    // The product is built in a separate zeroed array because the factors are read throughout the
    // loops; this also lets a polynomial be multiplied by itself. (1 + x)(1 - x) collects 1, -1 +
    // 1 = 0 and -1.
    KvDxs product(getDegree() + other.getDegree());
    for (int i = 0; i < m_count; ++i) {
        for (int j = 0; j < other.m_count; ++j)
            product.m_coefficients[i + j] += m_coefficients[i] * other.m_coefficients[j];
    }
    return *this = product;
}

void KvDxs::simplify()
{
    // The count can reach 0 when no coefficient exceeds the tolerance; the storage stays
    // allocated.
    while (m_count > 0 && std::fabs(m_coefficients[m_count - 1]) <= kTol)
        --m_count;
}

long KvDxs::getLinearRoot(double& r) const
{
    if (m_count >= 2 && std::fabs(m_coefficients[1]) > kTol)
        r = -m_coefficients[0] / m_coefficients[1];
    return 0;
}

bool KvDxs::getRoots(std::vector<double>& roots) const
{
    roots.clear();
    // The solvers test for an exact degree, so a negligible leading term has to go first: a cubic
    // with c3 = 1e-9 is solved as a quadratic.
    const_cast<KvDxs*>(this)->simplify();
    switch (getDegree()) {
    case 2:
        return getQuadraticRoots(roots);
    case 3:
        return getCubicRoots(roots);
    case 4:
        return getQuarticRoots(roots);
    default:
        return false;
    }
}

bool KvDxs::getQuadraticRoots(std::vector<double>& roots) const
{
    if (getDegree() != 2)
        return false;
    // The list is not cleared here, so entries the caller left in it also make the answer true.
    // The cubic and quartic solvers below behave the same way.
    quadratic(m_coefficients[0], m_coefficients[1], m_coefficients[2], roots);
    return !roots.empty();
}

bool KvDxs::getCubicRoots(std::vector<double>& roots) const
{
    if (getDegree() != 3)
        return false;
    const double* c = m_coefficients;
    // With c0 negligible, x factors out and the quadratic c1 + c2 x + c3 x^2 remains. Zero is then
    // added unless the list already holds it.
    if (std::fabs(c[0]) <= kTol) {
        quadratic(c[1], c[2], c[3], roots);
        if (!hasZero(roots))
            roots.push_back(0.0);
        return !roots.empty();
    }
    double a = c[2];
    double b = c[1];
    double d = c[0];
    if (std::fabs(c[3]) > kTol) {
        a /= c[3];
        b /= c[3];
        d /= c[3];
    }
    // Substituting x = t - a / 3 removes the square term and leaves t^3 + p t + q = 0, so each
    // root below is shifted back by a / 3.
    const double p = (3 * b - a * a) / 3;
    const double q = (2 * a * a * a - 9 * a * b + 27 * d) / 27;
    const double disc = q * q / 4 + p * p * p / 27;
    // Here two roots coincide, and the double one is listed once. x^3 - 3x + 2 has q = 2 and u =
    // 1, which gives -2 and 1.
    if (std::fabs(disc) <= kTol) {
        const double u = std::cbrt(q / 2);
        roots.push_back(-2 * u - a / 3);
        roots.push_back(u - a / 3);
    } else if (disc > 0) {
        const double s = std::sqrt(disc);
        roots.push_back(std::cbrt(-q / 2 + s) + std::cbrt(-q / 2 - s) - a / 3);
    } else {
        // Three distinct real roots. A negative disc requires p < 0, so the square root is real.
        // x^3 - 7x + 6 yields 2, -3 and 1 in that order.
        const double r = std::sqrt(-p / 3);
        const double phi = std::atan2(std::sqrt(-disc), -q / 2) / 3;
        const double cs = std::cos(phi);
        const double sn = std::sin(phi);
        roots.push_back(2 * r * cs - a / 3);
        roots.push_back(-r * (cs + 1.7320508075688772 * sn) - a / 3);
        roots.push_back(-r * (cs - 1.7320508075688772 * sn) - a / 3);
    }
    return !roots.empty();
}

bool KvDxs::getQuarticRoots(std::vector<double>& roots) const
{
    if (getDegree() != 4)
        return false;
    const double* c = m_coefficients;
    if (std::fabs(c[0]) <= kTol) {
        const KvDxs quotient(c[1], c[2], c[3], c[4]);
        if (!quotient.getCubicRoots(roots))
            return false;
        if (!hasZero(roots))
            roots.push_back(0.0);
        return true;
    }
    double a = c[3];
    double b = c[2];
    double cc = c[1];
    double d = c[0];
    if (std::fabs(c[4]) > kTol) {
        a /= c[4];
        b /= c[4];
        cc /= c[4];
        d /= c[4];
    }
    // Ferrari's method: a real root y of this cubic lets the monic quartic be split into two
    // quadratics.
    const KvDxs resolvent(4 * b * d - a * a * d - cc * cc, a * cc - 4 * d, -b, 1.0);
    std::vector<double> ys;
    if (!resolvent.getCubicRoots(ys))
        return !roots.empty();
    const double y = ys.front();
    const double r2 = a * a / 4 - b + y;
    // Appends -a/4 + (s ± root)/2 for a square root of value when it is not below 0 (one value when 0).
    if (std::fabs(r2) > kTol) {
        // x^4 - 5x^2 + 4 has y = 4 and r2 = 5 + 4 = 9, so r = 3, t = 0 and s = -9 + 10 = 1. Both
        // d2 and e2 are 1, giving 2, 1, -1 and -2.
        if (r2 >= 0) {
            const double r = std::sqrt(r2);
            const double t = (4 * a * b - 8 * cc - a * a * a) / (4 * r);
            const double s = 3 * a * a / 4 - r2 - 2 * b;
            double d2 = s + t;
            double e2 = s - t;
            if (std::fabs(d2) <= kTol)
                d2 = 0;
            if (std::fabs(e2) <= kTol)
                e2 = 0;
            if (d2 >= 0) {
                const double dd = std::sqrt(d2);
                roots.push_back(-a / 4 + (r + dd) / 2);
                roots.push_back(-a / 4 + (r - dd) / 2);
            }
            if (e2 >= 0) {
                const double e = std::sqrt(e2);
                roots.push_back(-a / 4 + (e - r) / 2);
                roots.push_back(-a / 4 - (r + e) / 2);
            }
        }
    } else {
        // With r2 near 0, the formula for t above would divide by almost nothing, so t comes from
        // y and d instead. For x^4 - 16, y = 0, w = 64 and t = 16; v2 = 16 gives 2 and -2, and v2
        // = -16 is skipped.
        const double w = y * y - 4 * d;
        if (w >= -kTol) {
            const double t = w >= 0 ? 2 * std::sqrt(w) : 0.0;
            const double s = 3 * a * a / 4 - 2 * b;
            for (double v2 : { s + t, s - t }) {
                if (v2 < -kTol)
                    continue;
                const double v = v2 > 0 ? std::sqrt(v2) : 0.0;
                if (v == 0) {
                    roots.push_back(-a / 4);
                } else {
                    roots.push_back(-a / 4 + v / 2);
                    roots.push_back(-a / 4 - v / 2);
                }
            }
        }
    }
    return !roots.empty();
}

// Expects a < b, since the number of halvings is taken from the logarithm of b - a.
bool KvDxs::bisection(double& r, double a, double b) const
{
    double fa = evaluate(a);
    const double fb = evaluate(b);
    if (std::fabs(fa) <= kTol) {
        r = a;
        return true;
    }
    if (std::fabs(fb) <= kTol) {
        r = b;
        return true;
    }
    if (fa * fb > 0)
        return false;
    // The halvings that bring the interval below 1e-6; none when it already is.
    const double halvings = std::ceil((std::log(b - a) + 13.815510557964275) / 0.6931471805599453);
    // An interval of length 1 gives 13.8155 / 0.6931 = 19.93, rounded up to 20 halvings.
    r = (a + b) / 2;
    for (int i = 0; i < halvings; ++i) {
        const double m = (a + b) / 2;
        r = m;
        const double fm = evaluate(m);
        if (std::fabs(fm) <= kTol)
            break;
        // fa moves together with a, so the sign change stays between a and b after each halving.
        if (fm * fa < 0) {
            b = m;
        } else {
            a = m;
            fa = fm;
        }
    }
    return true;
}

bool KvDxs::getRootsInInterval(std::vector<double>& roots, double a, double b) const
{
    // The recursion ends here, because a linear polynomial has at most one root to look for.
    if (getDegree() == 1) {
        double r = 0;
        const bool found = bisection(r, a, b);
        if (found)
            roots.push_back(r);
        return found;
    }
    const std::unique_ptr<KvDxs> derivative(getDerivative());
    std::vector<double> critical;
    double r = 0;
    if (derivative->getRootsInInterval(critical, a, b)) {
        double from = a;
        // Between neighbouring critical points the polynomial is monotone, so a piece holds at
        // most one root. The critical list comes out in ascending order because its pieces are
        // searched from left to right. A root lying on a critical point is found from both sides:
        // (x - 1)^2 over [0, 2] appends 1 twice.
        for (double to : critical) {
            if (bisection(r, from, to))
                roots.push_back(r);
            from = to;
        }
        if (bisection(r, from, b))
            roots.push_back(r);
    } else if (bisection(r, a, b)) {
        // Reached when a linear derivative has no root in the interval, so the whole interval is a
        // single monotone piece.
        roots.push_back(r);
    }
    return true;
}

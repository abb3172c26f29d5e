#include "kit/ge/OdGeNurbCurve2d.h"

#include <vector>

OdGeNurbCurve2d::OdGeNurbCurve2d(int degree, const OdGeKnotVector& knots, const OdGePoint2dArray& controlPoints,
    const OdGeDoubleArray& weights, bool isPeriodic)
{
    set(degree, knots, controlPoints, weights, isPeriodic);
}

OdGeNurbCurve2d& OdGeNurbCurve2d::set(int degree, const OdGeKnotVector& knots, const OdGePoint2dArray& controlPoints,
    const OdGeDoubleArray& weights, bool isPeriodic)
{
    m_degree = degree;
    m_knots = knots;
    m_controlPoints = controlPoints;
    m_weights = weights;
    m_periodic = isPeriodic;
    return *this;
}

void OdGeNurbCurve2d::getDefinitionData(int& degree, bool& rational, bool& periodic, OdGeKnotVector& knots,
    OdGePoint2dArray& controlPoints, OdGeDoubleArray& weights) const
{
    degree = m_degree;
    rational = isRational();
    periodic = m_periodic;
    knots.set(m_knots.length(), m_knots.getPtr(), knots.tolerance());
    controlPoints = m_controlPoints;
    weights = m_weights;
}

double OdGeNurbCurve2d::weightAt(int i) const
{
    if (!isRational()) {
        (void)m_controlPoints.at(static_cast<unsigned>(i)); // the index check of a rational curve
        return 1.0;
    }
    return m_weights.at(static_cast<unsigned>(i));
}

OdGeNurbCurve2d& OdGeNurbCurve2d::setFitData(
    const OdGePoint2dArray& fitPoints, const OdGeVector2d& startTangent, const OdGeVector2d& endTangent)
{
    m_fitPoints = fitPoints;
    m_startTangent = startTangent;
    m_endTangent = endTangent;
    return *this;
}

bool OdGeNurbCurve2d::getFitData(
    OdGePoint2dArray& fitPoints, OdGeVector2d& startTangent, OdGeVector2d& endTangent) const
{
    if (m_fitPoints.isEmpty())
        return false;
    fitPoints = m_fitPoints;
    startTangent = m_startTangent;
    endTangent = m_endTangent;
    return true;
}

bool OdGeNurbCurve2d::isWellDefined() const
{
    const long long p = m_degree;
    const long long n = numControlPoints();
    if (p < 1 || n < p + 1 || m_knots.length() != n + p + 1)
        return false;
    if (isRational() && static_cast<long long>(m_weights.size()) != n)
        return false;
    for (int i = 1; i < m_knots.length(); ++i)
        if (!(m_knots[i - 1] <= m_knots[i]))
            return false;
    return m_knots[m_degree] < m_knots[static_cast<int>(n)];
}

double OdGeNurbCurve2d::startParam() const
{
    if (isWellDefined())
        return m_knots[m_degree];
    return m_knots.startParam();
}

double OdGeNurbCurve2d::endParam() const
{
    if (isWellDefined())
        return m_knots[numControlPoints()];
    return m_knots.endParam();
}

OdGePoint2d OdGeNurbCurve2d::evalPoint(double param) const
{
    if (!isWellDefined()) {
        OdGeContext::reportError(eInvalidInput);
        return m_controlPoints.isEmpty() ? OdGePoint2d::kOrigin : m_controlPoints.first();
    }
    const int p = m_degree;
    const int n = numControlPoints();
    const double lo = m_knots[p];
    const double hi = m_knots[n];
    const double t = param < lo ? lo : (param > hi ? hi : param);

    // The knot span k with knots[k] <= t < knots[k + 1], p <= k < n; the end of the range belongs to
    // the last span of positive length.
    int k = n - 1;
    while (k > p && !(m_knots[k] < m_knots[k + 1]))
        --k;
    if (t < hi) {
        int low = p;
        int high = n - 1;
        while (low < high) {
            const int mid = (low + high + 1) / 2;
            if (m_knots[mid] <= t)
                low = mid;
            else
                high = mid - 1;
        }
        k = low;
    }

    // De Boor's algorithm on homogeneous points (x w, y w, w).
    struct H {
        double x, y, w;
    };
    std::vector<H> d(static_cast<size_t>(p) + 1);
    for (int j = 0; j <= p; ++j) {
        const int i = k - p + j;
        const double w = isRational() ? m_weights[static_cast<unsigned>(i)] : 1.0;
        const OdGePoint2d& c = m_controlPoints[static_cast<unsigned>(i)];
        d[static_cast<size_t>(j)] = { c.x * w, c.y * w, w };
    }
    for (int r = 1; r <= p; ++r) {
        for (int j = p; j >= r; --j) {
            const int i = k - p + j;
            const double span = m_knots[i + p - r + 1] - m_knots[i];
            const double a = span > 0.0 ? (t - m_knots[i]) / span : 0.0;
            H& cur = d[static_cast<size_t>(j)];
            const H& prev = d[static_cast<size_t>(j) - 1];
            cur = { (1.0 - a) * prev.x + a * cur.x, (1.0 - a) * prev.y + a * cur.y, (1.0 - a) * prev.w + a * cur.w };
        }
    }
    const H& r = d[static_cast<size_t>(p)];
    if (r.w == 0.0) {
        OdGeContext::reportError(eInvalidInput);
        return m_controlPoints.first();
    }
    return OdGePoint2d(r.x / r.w, r.y / r.w);
}

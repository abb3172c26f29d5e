#pragma once

// Tolerance pair of the kit geometry: equalPoint bounds the distance of two points that count as
// equal, equalVector bounds vector lengths, angles and matrix entries.
class OdGeTol {
public:
    constexpr OdGeTol(double tol = 1e-10)
        : m_equalPoint(tol)
        , m_equalVector(tol)
    {
    }
    constexpr OdGeTol(double tolPoint, double tolVector)
        : m_equalPoint(tolPoint)
        , m_equalVector(tolVector)
    {
    }

    double equalPoint() const { return m_equalPoint; }
    double equalVector() const { return m_equalVector; }
    void setEqualPoint(double tol) { m_equalPoint = tol; }
    void setEqualVector(double tol) { m_equalVector = tol; }

private:
    double m_equalPoint;
    double m_equalVector;
};

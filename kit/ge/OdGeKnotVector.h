#pragma once

#include "kit/ge/OdGeDoubleArray.h"

// Knots of a spline, in the order given, with the tolerance within which two knots count as one
// (for multiplicities).
class OdGeKnotVector {
public:
    explicit OdGeKnotVector(double tolerance = 1e-9)
        : m_tolerance(tolerance)
    {
    }
    OdGeKnotVector(int size, const double* knots, double tolerance = 1e-9);
    explicit OdGeKnotVector(const OdGeDoubleArray& knots, double tolerance = 1e-9)
        : m_knots(knots)
        , m_tolerance(tolerance)
    {
    }

    double tolerance() const { return m_tolerance; }
    OdGeKnotVector& setTolerance(double tolerance)
    {
        m_tolerance = tolerance;
        return *this;
    }

    int length() const { return static_cast<int>(m_knots.size()); }
    int logicalLength() const { return length(); }
    bool isEmpty() const { return m_knots.isEmpty(); }
    double& operator[](int i) { return m_knots[static_cast<unsigned>(i)]; }
    double operator[](int i) const { return m_knots[static_cast<unsigned>(i)]; }
    const double* getPtr() const { return m_knots.getPtr(); }
    const double* asArrayPtr() const { return m_knots.getPtr(); }
    const OdGeDoubleArray& getDoubleArray() const { return m_knots; }

    // The first and the last knot; 0 for an empty vector.
    double startParam() const { return m_knots.isEmpty() ? 0.0 : m_knots.first(); }
    double endParam() const { return m_knots.isEmpty() ? 0.0 : m_knots.last(); }
    // How many knots equal the knot at index i within the tolerance; 0 for a bad index.
    int multiplicityAt(int i) const;

    OdGeKnotVector& append(double knot)
    {
        m_knots.append(knot);
        return *this;
    }
    OdGeKnotVector& setLogicalLength(int n)
    {
        m_knots.setLogicalLength(n < 0 ? 0u : static_cast<unsigned>(n));
        return *this;
    }
    OdGeKnotVector& set(int size, const double* knots, double tolerance = 1e-9);
    bool isEqualTo(const OdGeKnotVector& other) const;
    bool operator==(const OdGeKnotVector& other) const { return isEqualTo(other); }

private:
    OdGeDoubleArray m_knots;
    double m_tolerance;
};

#pragma once

#include <concepts>

// A parameter range that may be unbounded on either side, with its own tolerance. The stored bound
// of an unbounded side keeps whatever value it held. The field order is part of the layout that
// callers hand over unchanged.
class KgeInterval {
public:
    // Unbounded on both sides, bounds 0.
    KgeInterval() = default;
    explicit KgeInterval(double tol)
        : m_tol(tol)
    {
    }
    // [lower, upper], bounded on both sides.
    KgeInterval(double lower, double upper, double tol = 1e-12);
    // boundedBelow: [bound, +inf) with both stored bounds at bound; otherwise (-inf, bound] with lower 0.
    // (Only a real bool selects this form, so KgeInterval(0, 10, tol) is the bounded interval.)
    template <std::same_as<bool> Bool>
    KgeInterval(Bool boundedBelow, double bound, double tol)
        : m_tol(tol)
        , m_upper(bound)
        , m_lower(boundedBelow ? bound : 0.0)
        , m_boundedAbove(!boundedBelow)
        , m_boundedBelow(boundedBelow)
    {
    }

    double tolerance() const { return m_tol; }
    double lowerBound() const { return m_lower; }
    double upperBound() const { return m_upper; }
    bool isBoundedBelow() const { return m_boundedBelow; }
    bool isBoundedAbove() const { return m_boundedAbove; }
    bool isBounded() const { return m_boundedBelow && m_boundedAbove; }
    bool isUnBounded() const { return !m_boundedBelow && !m_boundedAbove; }
    double length() const { return m_upper - m_lower; }

    KgeInterval& setTolerance(double tol);
    // [lower, upper], bounded on both sides; the tolerance does not change.
    KgeInterval& set(double lower, double upper);
    // As the half-bounded constructor, except that the lower bound is written only when boundedBelow.
    template <std::same_as<bool> Bool> KgeInterval& set(Bool boundedBelow, double bound)
    {
        return setHalf(boundedBelow, bound);
    }
    // Unbounded on both sides; the stored bounds do not change.
    KgeInterval& set();
    KgeInterval& setLower(double lower);
    KgeInterval& setUpper(double upper);

    // Both flags equal and both stored bounds within 1e-10; the tolerances are not compared.
    bool operator==(const KgeInterval& other) const;
    bool operator!=(const KgeInterval& other) const { return !(*this == other); }

    // Bounded on both sides with |upper - lower| <= the tolerance.
    bool isSingleton() const;
    // The upper bound when bounded above, else the lower bound when bounded below, else 0.
    double element() const;

    // T below is the larger of the two tolerances, t this interval's own.
    bool isEqualAtUpper(const KgeInterval& other) const;
    bool isEqualAtLower(const KgeInterval& other) const;
    bool isEqualAtUpper(double value) const;
    bool isEqualAtLower(double value) const;
    bool isContinuousAtUpper(const KgeInterval& other) const;

    // The common part (exact test, no tolerance); false and result untouched when there is none.
    bool intersectWith(const KgeInterval& other, KgeInterval& result) const;
    // The common part when it is bounded on both sides and not empty.
    bool finiteIntersectWith(const KgeInterval& other, KgeInterval& result) const;
    // Bounded on a side only when both intervals are; result's tolerance is not touched.
    void getMerge(const KgeInterval& other, KgeInterval& result) const;
    bool isDisjoint(const KgeInterval& other) const;
    bool contains(const KgeInterval& other) const;
    // This interval runs into the other across its upper end; overlap becomes [other.lower, upper].
    bool isOverlapAtUpper(const KgeInterval& other, KgeInterval& overlap) const;
    // Removes the other interval from this one and answers the number of pieces left (0, 1 or 2),
    // written to left and then right. Ends within this interval's tolerance count as equal.
    int subtract(const KgeInterval& other, KgeInterval& left, KgeInterval& right) const;
    // Moves param by whole periods towards this interval and answers whether it lies in it (within
    // the tolerance). An interval unbounded on a side answers true; a period that is not a positive
    // finite number moves nothing.
    bool isPeriodicallyOn(double period, double& param) const;

private:
    KgeInterval& setHalf(bool boundedBelow, double bound);

    double m_tol = 1e-12;
    double m_upper = 0.0;
    double m_lower = 0.0;
    bool m_boundedAbove = false;
    bool m_boundedBelow = false;
};

#pragma once

#include <vector>

// Real polynomial, coefficient i belonging to x^i; count = degree + 1 (0 for the empty polynomial).
// Real roots in closed form up to degree four, and a root search inside an interval by derivative
// splitting and bisection. Every tolerance is the absolute 1e-6. The root finders append to the list
// they are given (unsorted, maybe repeated) and answer whether it is non-empty afterwards.
class KvDxs {
public:
    // degree + 1 zero coefficients (none for -1).
    explicit KvDxs(int degree);
    KvDxs(double c0, double c1);
    KvDxs(double c0, double c1, double c2);
    KvDxs(double c0, double c1, double c2, double c3);
    KvDxs(double c0, double c1, double c2, double c3, double c4);
    KvDxs(double c0, double c1, double c2, double c3, double c4, double c5);
    explicit KvDxs(const std::vector<double>& c);
    KvDxs(const KvDxs& other);
    virtual ~KvDxs();

    // Horner's scheme; 0 for the empty polynomial.
    virtual double evaluate(double x) const;
    // Below the degree: higher coefficients become 0 and the count shrinks. Above: new zero
    // coefficients.
    virtual void setDegree(int degree);
    virtual int getDegree() const { return m_count - 1; }
    // A new polynomial owned by the caller; empty for a constant. Not for the empty polynomial.
    virtual KvDxs* getDerivative() const;
    // Simplifies this polynomial in place first (although const), then the closed form of its degree
    // (2 to 4); any other degree answers false.
    virtual bool getRoots(std::vector<double>& roots) const;
    // Degree at least 1. Roots between a and b by bisection between the derivative's roots there.
    virtual bool getRootsInInterval(std::vector<double>& roots, double a, double b) const;
    // The same count and exactly the same coefficients.
    virtual bool operator==(const KvDxs& other) const;
    virtual bool operator!=(const KvDxs& other) const { return !(*this == other); }
    virtual KvDxs& operator=(const KvDxs& other);
    // Replaces this polynomial by the product; empty when either factor is.
    virtual KvDxs& operator*(const KvDxs& other);
    // Scales every coefficient in place.
    virtual KvDxs& operator*(double s);

    int count() const { return m_count; }
    void setCoefficient(int i, double v);
    double getCoefficient(int i) const;
    // Drops leading coefficients within 1e-6 of 0.
    void simplify();
    // c0 + c1 x: r = -c0 / c1 when |c1| > 1e-6, else r is left. Answers 0.
    long getLinearRoot(double& r) const;
    // A root between a and b to 1e-6: an end within 1e-6 of 0, or bisection of a sign change (the
    // midpoint of an interval already shorter than 1e-6). False, r unchanged, without a sign change.
    bool bisection(double& r, double a, double b) const;
    bool getQuadraticRoots(std::vector<double>& roots) const;
    bool getCubicRoots(std::vector<double>& roots) const;
    bool getQuarticRoots(std::vector<double>& roots) const;

private:
    void assign(const double* c, int n);

    double* m_coefficients = nullptr;
    int m_count = 0;
    int m_allocated = 0;
};

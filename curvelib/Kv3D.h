#pragma once

// Plain record of a point in the XY plane.
struct tagWCPoint {
    double x = 0.0;
    double y = 0.0;
};

// A point or vector of the planar curve library: x, y, z. Coordinates compare equal within 1e-9;
// squared lengths below 1e-15 count as 0.
struct Kv3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr Kv3D() = default;
    constexpr Kv3D(double xx, double yy, double zz)
        : x(xx)
        , y(yy)
        , z(zz)
    {
    }

    Kv3D operator+(const Kv3D& b) const { return { x + b.x, y + b.y, z + b.z }; }
    Kv3D operator-(const Kv3D& b) const { return { x - b.x, y - b.y, z - b.z }; }
    Kv3D operator-() const { return { -x, -y, -z }; }
    // Dot product.
    double operator*(const Kv3D& b) const { return x * b.x + y * b.y + z * b.z; }
    Kv3D operator*(double s) const { return { x * s, y * s, z * s }; }
    // Multiplication by the reciprocal.
    Kv3D operator/(double s) const { return *this * (1.0 / s); }
    Kv3D& operator*=(double s);
    Kv3D& operator/=(double s);
    Kv3D& operator+=(const Kv3D& b);
    Kv3D& operator-=(const Kv3D& b);
    // Cross product.
    Kv3D operator^(const Kv3D& b) const { return { y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x }; }
    // Every coordinate differs by strictly less than 1e-9.
    bool operator==(const Kv3D& b) const;
    bool operator!=(const Kv3D& b) const { return !(*this == b); }

    // Length; 0 when the squared length is below 1e-15.
    double Norm() const;
    // Divides by the length: 0, or 2103 with the vector unchanged when the length is at most 1e-9.
    long Unitize();
    // Replaces the vector by normal x vector (normal +Z when null) and answers it.
    Kv3D TurnLeft(const Kv3D* normal = nullptr);
    // Turns (x, y) counter-clockwise by an angle between 60 and 120 degrees drawn from the library's
    // random generator; z stays.
    void RandomTurnLeft();

    operator tagWCPoint() const { return { x, y }; }

    // 24 bytes: x, y, z as doubles in the machine's byte order. The cursor advances past them.
    long Pack(unsigned char*& cursor) const;
    long Unpack(unsigned char*& cursor);
    int PackingSize() const { return 24; }
};

inline Kv3D operator*(double s, const Kv3D& a)
{
    return a * s;
}

// Distance; 0 when the squared distance is below 1e-15.
double Pointdist(const Kv3D& a, const Kv3D& b);
// (a x b) . normal (normal +Z when null): positive for a left turn in XY.
double Determinant(const Kv3D& a, const Kv3D& b, Kv3D* normal = nullptr);
// The determinant of the rows a, b, c: a . (b x c).
double Determinant(const Kv3D& a, const Kv3D& b, const Kv3D& c);
// The angle from a to b about the normal (+Z when null) in (-pi, pi]; 0. When the dot and the triple
// product are both within 1e-9 of 0: angle 0 and 2103.
long Angle(const Kv3D& a, const Kv3D& b, double& angle, Kv3D* normal = nullptr);
// The cosine of the angle between a and b; 0, or 2103 with cosine unset for a degenerate vector.
long CosAngle(const Kv3D& a, const Kv3D& b, double& cosine);
// Whether p3 lies within twice tol of the line p1 p2 in XY (true for a base no longer than tol).
bool Collinear(const Kv3D& p1, const Kv3D& p2, const Kv3D& p3, double tol);
// Whether [a0, a1] and [b0, b1] overlap with a slack of 1e-6.
bool IntervalsOverlap(double a0, double a1, double b0, double b1);
// Where p lies in the parallelogram of corners[1] with the edges to corners[0] and corners[2]:
// 0 outside, 1 inside, 2 on one side, 3 at a corner (within tol).
int IsPointIn2DBox(const Kv3D& p, Kv3D* corners, double tol);
int IsPointInBox(const Kv3D& p, Kv3D* corners, double tol);

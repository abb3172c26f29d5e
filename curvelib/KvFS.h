#pragma once

#include "curvelib/Kv3Jz.h"
#include "curvelib/KvBianH.h"

class Kv3X;

// Mirror kind of a transform, as GetRotation reports it: none, or x or y mirrored before the rotation.
enum FLIP_TYPE {
    FLIP_NONE = 0,
    FLIP_X = 1,
    FLIP_Y = 2,
};

// Affine transform: a 3 x 3 linear part m (row-major) and a translation t. Points are columns: the
// image of p is m p + t, of a vector v it is m v. The default is the identity.
//
// Rotations about +Z take their angle with the period 6.2831853071796 and snap to exact quarter turns
// within 5e-6 of 0, 1.5707963267949, 3.1415926535898 and 4.7123889803847.
class KvFS : public KvBianH {
public:
    KvFS() = default;
    // diag(sx, sy, 1).
    KvFS(double sx, double sy);
    // Rotation by angle about the axis through the origin; the caller's axis is made a unit vector.
    KvFS(Kv3D* axis, double angle);
    // The frame of a plane by the arbitrary-axis rule: plane coordinates to world coordinates.
    explicit KvFS(const Kv3X& normal);
    // Set(*origin, *x, *y, z, true).
    KvFS(Kv3D* origin, Kv3D* x, Kv3D* y, Kv3D* z);
    // a after b.
    KvFS(const KvFS& a, const KvFS& b);
    KvFS(const KvFS&) = default;
    KvFS& operator=(const KvFS&) = default;

    // The frame whose columns are x, y and z (x cross y when none is given) and whose translation is
    // origin. With normalize x and y become unit vectors and a given z too (unless shorter than 1e-6);
    // an x or y of zero length then leaves the transform as it was.
    void Set(const Kv3D& origin, const Kv3D& x, const Kv3D& y, const Kv3D* z, bool normalize);
    void Get(Kv3D& origin, Kv3D& x, Kv3D& y, Kv3D& z) const;
    // m = identity; t stays.
    void InitializeMatrix();
    // m = [[a, b, 0], [c, d, 0], [0, 0, 1]], t = (e, f, 0).
    void SetFromScratch(double a, double b, double c, double d, double e, double f);
    // m row by row, then t.
    void SetFromScratch(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
        double m21, double m22, double tx, double ty, double tz);
    // diag(-1 or 1, -1 or 1, 1), t = 0.
    void Set(unsigned char flipX, unsigned char flipY);
    // The whole transform becomes the rotation about +Z.
    void SetRotation(double angle);
    void SetScale(double s);
    void SetMove(const Kv3D& v);
    // Local x along xdir (as given), local y to its left, origin at origin.
    void SetOriginAndX(const Kv3D& origin, const Kv3D& xdir);
    // Maps the ray onto the positive x axis; 0.
    long RayToXAxis(const Kv3D& origin, const Kv3D& dir);
    // The inverse of other; 2104 with this transform unchanged when other is singular.
    long SetInverse(const KvFS& other);

    void Move(const Kv3D& v);
    // The rotation about the origin applied after this transform.
    void Rotate(double angle);
    // The rotation about centre applied after this transform.
    void RotateAbout(double angle, const Kv3D& centre);
    // Replaces the linear part by the rotation about the unit axis through the origin; t stays.
    void RotateAbout(double angle, const Kv3X& axis);
    // 2D scaling after this transform; tz becomes 0.
    void Scale(double sx, double sy);
    // Scales the XY part so that the image of the x axis has length s.
    void ResetScale(double s);

    bool NearGeo() const override { return true; }
    long DoPoint(Kv3D p, Kv3D& out) const override;
    long DoToVector(Kv3D v, Kv3D& out) const override;
    // 2104 without a result when m is singular.
    long DoInverseToPoint(Kv3D p, Kv3D& out) const;
    long DoInverseToVector(Kv3D v, Kv3D& out) const;
    void GetTranslation(Kv3D& out) const { out = t; }
    // The rotation in XY; with flip, also the mirror kind, a mirrored angle within [-pi/2, pi/2].
    double GetRotation(FLIP_TYPE* flip) const;
    double GetXScale() const;
    double GetYScale() const;
    // The XY plane maps onto itself.
    bool IsXY() const;
    bool IsRotated() const;
    Kv3Jz GetMatrix() const;
    // m exactly equal, t equal as points.
    bool operator==(const KvFS& other) const;

    double m[3][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
    Kv3D t;
};

// The inverse by cofactors; 2104 with out untouched when |determinant| < 1e-9.
long inverse(const double m[3][3], double (&out)[3][3]);
// (m00 x + m01 y, m10 x + m11 y, z).
Kv3D operator*(const double (&m)[2][2], const Kv3D& p);
Kv3D operator*(const double (&m)[3][3], const Kv3D& p);
// The affine transform of the XY plane taking p[0..2] to q[0..2]; -1 (out unchanged) for a z other
// than 0 or a degenerate triangle.
long Near3Pt(Kv3D* p, Kv3D* q, KvFS& out);
// The similarity of the XY plane taking p[0], p[1] to q[0], q[1]; -1 for coincident points.
long Orthogonal2Pt(Kv3D* p, Kv3D* q, KvFS& out);

#pragma once

#include "curvelib/Kv3X.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvSufe.h"

#include <memory>

class KvSx;
class KvUndX;

// Plane: an origin, a unit normal N and a unit in-plane U axis, which define the plane's coordinates
// (x along U, y along V = N x U, z along N). The world-to-plane transform is built on first use and
// kept until origin, normal or U axis change.
class KvPm : public KvSufe {
public:
    enum PLANETYPE {
        XY_PLANE = 0,
        YZ_PLANE = 1,
        XZ_PLANE = 2,
        OTHER_PLANE = 3,
    };

    // Through the origin, normal +Z, U +X.
    KvPm();
    // Through the origin: XY_PLANE normal +Z, U +X; YZ_PLANE normal +X, U +Y; any other value normal +Y,
    // U +Z.
    explicit KvPm(PLANETYPE type);
    // Through the origin, the U axis chosen from +X.
    explicit KvPm(const Kv3X& normal);
    // The U axis chosen from the given direction.
    KvPm(const Kv3D& origin, const Kv3X& normal, const Kv3D& uDirection);
    // The U axis chosen from the given axis, or from +X.
    KvPm(const Kv3D& origin, const Kv3X& normal, const Kv3X* uAxis);
    KvPm(const KvPm& other);
    KvPm& operator=(const KvPm& other);
    ~KvPm() override;

    KvSufe* Clone() const override { return new KvPm(*this); }
    int Type() const override { return 0; }
    // Drops the cached transform; origin, normal and U axis become their images (not normalised again),
    // stopping at the first failing status.
    long transform(KvBianH& t) override;
    long TransformCopy(KvBianH& t, KvSufe*& out) const override;
    // origin + u U + v V.
    long CalcParam(double u, double v, Kv3D& p) const override;
    // (u, v, w): p in plane coordinates; foot: the nearest point of the plane.
    long closedPoint(Kv3D p, Kv3D& foot, double& u, double& v, double& w) const override;
    // The point where the line through p along direction meets the plane: in plane coordinates (z 0)
    // when inPlane, else in world coordinates. -1 when the direction is parallel to the plane.
    long ProjectPoint(const Kv3D& p, const Kv3X& direction, Kv3D& out, bool inPlane) const override;
    // The projection of p minus that of the world origin.
    long ProjectVector(const Kv3X& v, const Kv3X& direction, Kv3X& out, bool inPlane) const override;
    // A plane of the same origin (within 1e-9) and exactly the same normal and U axis.
    bool equal(const KvSufe& other) const override;
    // N . (origin - p): positive on the side opposite to the normal.
    double distTo(const Kv3D& p) const override;

    // A copy of the world-to-plane transform.
    KvFS WcsToEcsTransform() const;
    bool IsOnPlane(const Kv3D& p) const;
    Kv3D Mirror(const Kv3D& p) const;
    // Normals of the same orientation within 1e-6.
    bool IsParallelTo(const KvPm& other) const;
    bool IsPerpendicularTo(const KvPm& other) const;
    // The common point of this plane, b and c; false (point unchanged) when there is none.
    bool IntersectWith(const KvPm& b, const KvPm& c, Kv3D& point) const;
    // The line common to both planes, unbounded both ways and owned by the caller; null for parallel
    // planes (either orientation).
    KvUndX* IntersectWith(const KvPm& other) const;
    // Whether the ray's line meets the plane (not parallel within 1e-9); distance from the ray's start
    // to the hit, which may lie behind it.
    bool pointTest(const KvSx& ray, double& distance) const override;
    PLANETYPE PlaneType() const;

    // Each drops the cached transform; axes are made unit vectors (kept when shorter than 1e-6), the
    // other axis is not adjusted.
    void SetOrigin(const Kv3D& origin);
    void SetNormal(const Kv3X& normal);
    void SetUAxis(const Kv3X& uAxis);

    Kv3D origin;
    Kv3X normal { 0, 0, 1 };
    Kv3X uAxis { 1, 0, 0 };

private:
    // The plane-to-world frame: columns U, V, N, translation origin.
    KvFS Frame() const;
    const KvFS& Cache() const;
    // Takes the normal and the U axis nearest to candidate in the plane, then builds the cache.
    void ChooseAxes(const Kv3X& givenNormal, const Kv3X* candidate);

    mutable std::unique_ptr<KvFS> m_frameCache;
};

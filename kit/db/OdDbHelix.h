#pragma once

#include "kit/db/OdDbSpline.h"
#include "kit/ge/OdGeVector3d.h"
#include "kit/runtime/OdEnumRange.h"

// A helix: a spline (its curve) with the helix parameters it was made from: the axis through a base
// point along a vector, the start point, the base and top radii, the number of turns and the turn height, the turning
// sense and which value is held when the others change.
class OdDbHelix : public OdDbSpline {
    KV_RX_DECLARE_MEMBERS(OdDbHelix)

public:
    enum ConstrainType { kTurnHeight = 0, kTurns = 1, kHeight = 2 };
    enum Twist { kCW = 0, kCCW = 1 };

    OdGePoint3d axisPoint() const { return m_axisPoint; }
    void setAxisPoint(const OdGePoint3d& point) { m_axisPoint = point; }
    OdGeVector3d axisVector() const { return m_axisVector; }
    void setAxisVector(const OdGeVector3d& vector) { m_axisVector = vector; }
    OdGePoint3d startPoint() const { return m_startPoint; }
    void setStartPoint(const OdGePoint3d& point) { m_startPoint = point; }
    double baseRadius() const { return m_radius; }
    // Sets the base radius to the distance of the start point from the axis (the drawing formats
    // store only the top radius).
    void setBaseRadiusFromStartPoint();
    void setBaseRadius(double radius) { m_radius = radius; }
    double topRadius() const { return m_topRadius; }
    void setTopRadius(double radius) { m_topRadius = radius; }
    double turns() const { return m_turns; }
    void setTurns(double turns) { m_turns = turns; }
    double turnHeight() const { return m_turnHeight; }
    void setTurnHeight(double height) { m_turnHeight = height; }
    Twist twist() const { return static_cast<Twist>(m_twist); }
    void setTwist(Twist twist) { m_twist = static_cast<OdUInt8>(twist); }
    ConstrainType constrain() const { return static_cast<ConstrainType>(m_constrain); }
    void setConstrain(ConstrainType constrain) { m_constrain = static_cast<OdUInt8>(constrain); }
    // The helix data version the drawing formats store (major and maintenance).
    OdInt32 majorVersion() const { return m_majorVersion; }
    void setMajorVersion(OdInt32 version) { m_majorVersion = version; }
    OdInt32 maintenanceVersion() const { return m_maintVersion; }
    void setMaintenanceVersion(OdInt32 version) { m_maintVersion = version; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbHelix subclass.
    static std::span<const OdDbDxfField<OdDbHelix>> dxfFields();

protected:
    OdDbHelix() = default;

private:
    OdGePoint3d m_axisPoint;
    OdGeVector3d m_axisVector = OdGeVector3d::kZAxis;
    OdGePoint3d m_startPoint;
    double m_radius = 0.0;
    double m_topRadius = 0.0;
    double m_turns = 1.0;
    double m_turnHeight = 0.0;
    OdInt32 m_majorVersion = 0;
    OdInt32 m_maintVersion = 0;
    OdUInt8 m_twist = kCCW;
    OdUInt8 m_constrain = kHeight;
};

KV_ENUM_RANGE(OdDbHelix::ConstrainType, OdDbHelix::kTurnHeight, OdDbHelix::kHeight);

typedef OdSmartPtr<OdDbHelix> OdDbHelixPtr;

#pragma once

#include "kit/db/OdDbCircularCurve.h"

// A circular arc in the plane of its normal. It runs counter-clockwise (seen against the normal)
// from the start angle to the end angle; the angles are measured from the x axis of the object
// coordinate system of the normal.
class OdDbArc : public OdDbCircularCurve {
    KV_RX_DECLARE_MEMBERS(OdDbArc)

public:
    double startAngle() const { return m_startAngle; }
    void setStartAngle(double angle) { m_startAngle = angle; }
    double endAngle() const { return m_endAngle; }
    void setEndAngle(double angle) { m_endAngle = angle; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbArc subclass.
    static std::span<const OdDbDxfField<OdDbArc>> dxfFields();

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbArc() = default;

private:
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
};

typedef OdSmartPtr<OdDbArc> OdDbArcPtr;

#pragma once

#include "kit/db/OdDbEnums.h"
#include "kit/db/OdDbSymbolTableRecord.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"

#include <map>

// A named user coordinate system: origin, axes, elevation and the origins of its orthographic views.
class OdDbUCSTableRecord : public OdDbSymbolTableRecord {
    KV_RX_DECLARE_MEMBERS(OdDbUCSTableRecord)

public:
    OdGePoint3d origin() const { return m_origin; }
    void setOrigin(const OdGePoint3d& origin) { m_origin = origin; }
    OdGeVector3d xAxis() const { return m_xAxis; }
    void setXAxis(const OdGeVector3d& axis) { m_xAxis = axis; }
    OdGeVector3d yAxis() const { return m_yAxis; }
    void setYAxis(const OdGeVector3d& axis) { m_yAxis = axis; }
    double elevation() const { return m_elevation; }
    void setElevation(double elevation) { m_elevation = elevation; }
    // The origin of an orthographic view (top, bottom, front, back, left, right) of this UCS.
    OdGePoint3d ucsBaseOrigin(OdDb::OrthographicView view) const;
    void setUcsBaseOrigin(const OdGePoint3d& origin, OdDb::OrthographicView view);
    OdDbObjectId baseUcs() const { return OdDbObjectId(m_baseUcs); }
    void setBaseUcs(OdDbObjectId ucsId) { m_baseUcs = ucsId; }
    OdDb::OrthographicView orthoView() const { return static_cast<OdDb::OrthographicView>(m_orthoView); }
    void setOrthoView(OdDb::OrthographicView view) { m_orthoView = static_cast<OdUInt8>(view); }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbUCSTableRecord subclass between its name and flags and the origins of
    // the orthographic views.
    static std::span<const OdDbDxfField<OdDbUCSTableRecord>> dxfFields();
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbUCSTableRecord() = default;

private:
    OdGePoint3d m_origin;
    OdGeVector3d m_xAxis { 1.0, 0.0, 0.0 };
    OdGeVector3d m_yAxis { 0.0, 1.0, 0.0 };
    double m_elevation = 0.0;
    std::map<int, OdGePoint3d> m_baseOrigins;
    OdDbStub* m_baseUcs = nullptr;
    OdUInt8 m_orthoView = 0;
};

typedef OdSmartPtr<OdDbUCSTableRecord> OdDbUCSTableRecordPtr;

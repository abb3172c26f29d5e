#pragma once

#include "kit/db/OdDbPlotSettings.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"

class OdDbViewport;

// A layout: the page setup of a space (model space or a paper space) with its name, tab order and
// the limits, extents and insertion base of that space.
class OdDbLayout : public OdDbPlotSettings {
    KV_RX_DECLARE_MEMBERS(OdDbLayout)

public:
    OdString getLayoutName() const { return m_layoutName; }
    // A name the layout rules refuse (empty, longer than 255 characters, or a character refused in
    // symbol names: < > / \ " : ; ? * | , = `) throws OdError(eInvalidLayoutName).
    void setLayoutName(const OdString& name);
    int getTabOrder() const { return m_tabOrder; }
    void setTabOrder(int order) { m_tabOrder = order; }
    bool getTabSelected() const { return m_tabSelected; }
    void setTabSelected(bool selected) { m_tabSelected = selected; }

    OdDbObjectId getBlockTableRecordId() const { return OdDbObjectId(m_block); }
    void setBlockTableRecordId(OdDbObjectId blockId) { m_block = blockId; }
    // The overall paper viewport of the layout: the first viewport entity of its block (null when
    // none).
    OdDbObjectId overallVportId() const;
    OdDbObjectId activeViewportId() const { return OdDbObjectId(m_lastActiveViewport); }
    void setActiveViewportId(OdDbObjectId viewportId) { m_lastActiveViewport = viewportId; }

    bool getPSLTSCALE() const { return (m_layoutFlags & 1) != 0; }
    void setPSLTSCALE(bool on) { m_layoutFlags = on ? (m_layoutFlags | 1) : (m_layoutFlags & ~1); }
    bool getLIMCHECK() const { return (m_layoutFlags & 2) != 0; }
    void setLIMCHECK(bool on) { m_layoutFlags = on ? (m_layoutFlags | 2) : (m_layoutFlags & ~2); }
    OdGePoint2d getLIMMIN() const { return m_limMin; }
    void setLIMMIN(const OdGePoint2d& point) { m_limMin = point; }
    OdGePoint2d getLIMMAX() const { return m_limMax; }
    void setLIMMAX(const OdGePoint2d& point) { m_limMax = point; }
    OdGePoint3d getINSBASE() const { return m_insBase; }
    void setINSBASE(const OdGePoint3d& point) { m_insBase = point; }
    OdGePoint3d getEXTMIN() const { return m_extMin; }
    void setEXTMIN(const OdGePoint3d& point) { m_extMin = point; }
    OdGePoint3d getEXTMAX() const { return m_extMax; }
    void setEXTMAX(const OdGePoint3d& point) { m_extMax = point; }

    // The UCS of the layout.
    void getUcs(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis) const;
    void setUcs(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis);
    double getELEVATION() const { return m_elevation; }
    void setELEVATION(double elevation) { m_elevation = elevation; }
    OdInt16 ucsOrthoViewType() const { return m_orthoView; }
    void setUcsOrthoViewType(OdInt16 view) { m_orthoView = view; }
    OdDbObjectId ucsName() const { return OdDbObjectId(m_ucsName); }
    void setUcsName(OdDbObjectId ucsId) { m_ucsName = ucsId; }
    OdDbObjectId baseUcsName() const { return OdDbObjectId(m_baseUcs); }
    void setBaseUcsName(OdDbObjectId ucsId) { m_baseUcs = ucsId; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbLayout subclass.
    static std::span<const OdDbDxfField<OdDbLayout>> dxfFields();
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbLayout() = default;

private:
    OdString m_layoutName;
    OdGePoint2d m_limMin { 0.0, 0.0 };
    OdGePoint2d m_limMax { 12.0, 9.0 };
    OdGePoint3d m_insBase;
    OdGePoint3d m_extMin { 1e20, 1e20, 1e20 };
    OdGePoint3d m_extMax { -1e20, -1e20, -1e20 };
    OdGePoint3d m_ucsOrigin;
    OdGeVector3d m_ucsX { 1.0, 0.0, 0.0 };
    OdGeVector3d m_ucsY { 0.0, 1.0, 0.0 };
    double m_elevation = 0.0;
    OdDbStub* m_block = nullptr;
    OdDbStub* m_lastActiveViewport = nullptr;
    OdDbStub* m_ucsName = nullptr;
    OdDbStub* m_baseUcs = nullptr;
    int m_tabOrder = 0;
    OdInt16 m_orthoView = 0;
    OdUInt16 m_layoutFlags = 1;
    bool m_tabSelected = false;
};

typedef OdSmartPtr<OdDbLayout> OdDbLayoutPtr;

// Whether the viewport is the overall viewport of its layout (the one of the id given, or the one
// numbered 1): the sheet itself, which shows nothing of model space.
bool odDbIsOverallViewport(const OdDbViewport& viewport, const OdDbObjectId& overallId);

// Whether the block of a space holds something to draw: any live entity of model space; of a paper
// space, a live entity other than its layout's overall viewport (a layout holding only that one
// draws a blank sheet).
bool odDbSpaceHoldsDrawing(const OdDbObjectId& spaceId);

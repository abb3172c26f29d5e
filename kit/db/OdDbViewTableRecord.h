#pragma once

#include "kit/db/OdDbAbstractViewTableRecord.h"

// A named view.
class OdDbViewTableRecord : public OdDbAbstractViewTableRecord {
    KV_RX_DECLARE_MEMBERS(OdDbViewTableRecord)

public:
    bool isPaperspaceView() const { return m_paperspace; }
    void setIsPaperspaceView(bool paperspace) { m_paperspace = paperspace; }
    OdString getCategoryName() const { return m_category; }
    void setCategoryName(const OdString& category) { m_category = category; }
    OdString getLayerState() const { return m_layerState; }
    void setLayerState(const OdString& layerState) { m_layerState = layerState; }
    bool isCameraPlottable() const { return m_cameraPlottable; }
    void setIsCameraPlottable(bool plottable) { m_cameraPlottable = plottable; }
    OdDbObjectId liveSection() const { return OdDbObjectId(m_liveSection); }
    void setLiveSection(OdDbObjectId sectionId) { m_liveSection = sectionId; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbViewTableRecord subclass: those of the view before its lens and clipping
    // (dxfLensFields), and those after them up to the UCS (dxfUcsFields).
    static std::span<const OdDbDxfField<OdDbViewTableRecord>> dxfFields();
    static std::span<const OdDbDxfField<OdDbViewTableRecord>> dxfModeFields();
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbViewTableRecord() = default;

private:
    OdString m_category;
    OdString m_layerState;
    OdDbStub* m_liveSection = nullptr;
    bool m_paperspace = false;
    bool m_cameraPlottable = false;
};

typedef OdSmartPtr<OdDbViewTableRecord> OdDbViewTableRecordPtr;

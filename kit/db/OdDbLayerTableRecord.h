#pragma once

#include "kit/db/OdCmTransparency.h"
#include "kit/db/OdDbEnums.h"
#include "kit/db/OdDbSymbolTableRecord.h"
#include "kit/ge/OdCmColor.h"

// A layer: colour, linetype, line weight, transparency, plot style and material of the entities on
// it, and its states (off, frozen, locked, frozen in new viewports, plottable).
class OdDbLayerTableRecord : public OdDbSymbolTableRecord {
    KV_RX_DECLARE_MEMBERS(OdDbLayerTableRecord)

public:
    bool isFrozen() const { return (m_layerFlags & kFrozen) != 0; }
    void setIsFrozen(bool frozen) { setFlag(kFrozen, frozen); }
    bool isOff() const { return (m_layerFlags & kOff) != 0; }
    void setIsOff(bool off) { setFlag(kOff, off); }
    bool isLocked() const { return (m_layerFlags & kLocked) != 0; }
    void setIsLocked(bool locked) { setFlag(kLocked, locked); }
    // Frozen in viewports made from now on.
    bool VPDFLT() const { return (m_layerFlags & kVpdflt) != 0; }
    void setVPDFLT(bool frozen) { setFlag(kVpdflt, frozen); }
    bool isPlottable() const { return (m_layerFlags & kNoPlot) == 0; }
    void setIsPlottable(bool plottable) { setFlag(kNoPlot, !plottable); }
    bool isHidden() const { return (m_layerFlags & kHidden) != 0; }
    void setIsHidden(bool hidden) { setFlag(kHidden, hidden); }

    OdCmColor color() const { return m_color; }
    // A colour by layer or by block is no layer colour: OdError(eInvalidInput).
    void setColor(const OdCmColor& color);
    OdDbObjectId linetypeObjectId() const { return OdDbObjectId(m_linetype); }
    void setLinetypeObjectId(OdDbObjectId linetypeId);
    OdDb::LineWeight lineWeight() const { return static_cast<OdDb::LineWeight>(m_lineWeight); }
    // By layer and by block are no layer weights, nor is a weight outside the standard ones:
    // OdError(eInvalidInput).
    void setLineWeight(OdDb::LineWeight weight);
    OdCmTransparency transparency() const { return m_transparency; }
    void setTransparency(const OdCmTransparency& transparency) { m_transparency = transparency; }
    // Placeholder of the plot-style name dictionary; null for the default.
    OdDbObjectId plotStyleNameId() const { return OdDbObjectId(m_plotStyleName); }
    void setPlotStyleName(OdDbObjectId placeholderId) { m_plotStyleName = placeholderId; }
    OdDbObjectId materialId() const { return OdDbObjectId(m_material); }
    void setMaterialId(OdDbObjectId materialId) { m_material = materialId; }
    OdString description() const { return m_description; }
    void setDescription(const OdString& description) { m_description = description; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbLayerTableRecord subclass after its name, flags, colour and linetype.
    static std::span<const OdDbDxfField<OdDbLayerTableRecord>> dxfFields();
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbLayerTableRecord();
    void subAddedToDatabase() override;

private:
    enum LayerFlags : OdUInt8 { kFrozen = 1, kOff = 2, kLocked = 4, kVpdflt = 8, kNoPlot = 16, kHidden = 32 };
    void setFlag(OdUInt8 flag, bool on) { m_layerFlags = on ? (m_layerFlags | flag) : (m_layerFlags & ~flag); }

    OdCmColor m_color;
    OdDbStub* m_linetype = nullptr;
    OdDbStub* m_plotStyleName = nullptr;
    OdDbStub* m_material = nullptr;
    OdString m_description;
    OdCmTransparency m_transparency { static_cast<OdUInt8>(255) };
    OdInt16 m_lineWeight = OdDb::kLnWtByLwDefault;
    OdUInt8 m_layerFlags = 0;
};

typedef OdSmartPtr<OdDbLayerTableRecord> OdDbLayerTableRecordPtr;

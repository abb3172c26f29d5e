#pragma once

#include "kit/db/OdDbObject.h"

// The drawing-wide settings of wipeouts ("ACAD_WIPEOUT_VARS" in the named-objects dictionary):
// whether their frames are shown.
class OdDbWipeoutVariables : public OdDbObject {
    KV_RX_DECLARE_MEMBERS(OdDbWipeoutVariables)

public:
    bool showFrame() const { return m_showFrame; }
    // The second argument is accepted for callers (it asks for the change to be recorded).
    void setShowFrame(bool showFrame, bool recordModified = true);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbWipeoutVariables subclass.
    static std::span<const OdDbDxfField<OdDbWipeoutVariables>> dxfFields();
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbWipeoutVariables() = default;

private:
    bool m_showFrame = true;
};

typedef OdSmartPtr<OdDbWipeoutVariables> OdDbWipeoutVariablesPtr;

#pragma once

#include "kit/db/OdDbDictionary.h"

// A dictionary with a default entry (the plot-style name dictionary, whose default is "Normal").
class OdDbDictionaryWithDefault : public OdDbDictionary {
    KV_RX_DECLARE_MEMBERS(OdDbDictionaryWithDefault)

public:
    OdDbObjectId defaultId() const { return OdDbObjectId(m_default); }
    void setDefaultId(OdDbObjectId id) { m_default = id; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbDictionaryWithDefault subclass.
    static std::span<const OdDbDxfField<OdDbDictionaryWithDefault>> dxfFields();
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbDictionaryWithDefault() = default;

private:
    OdDbStub* m_default = nullptr;
};

typedef OdSmartPtr<OdDbDictionaryWithDefault> OdDbDictionaryWithDefaultPtr;

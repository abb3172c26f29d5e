#pragma once

#include "kit/db/OdDbSymbolTableRecord.h"

// A registered application: the name under which objects carry extended data.
class OdDbRegAppTableRecord : public OdDbSymbolTableRecord {
    KV_RX_DECLARE_MEMBERS(OdDbRegAppTableRecord)

public:
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbRegAppTableRecord() = default;
};

typedef OdSmartPtr<OdDbRegAppTableRecord> OdDbRegAppTableRecordPtr;

#pragma once

#include "kit/db/OdDbObject.h"

// Base of the filters a block reference keeps in its extension dictionary ("ACAD_FILTER").
class OdDbFilter : public OdDbObject {
    KV_RX_DECLARE_MEMBERS(OdDbFilter)

public:
    // The entry name of the filter in the reference's filter dictionary ("SPATIAL").
    virtual OdString filterKey() const = 0;

protected:
    OdDbFilter() = default;
};

typedef OdSmartPtr<OdDbFilter> OdDbFilterPtr;

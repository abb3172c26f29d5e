#pragma once

#include "kit/db/OdDbObject.h"

// An object that only stands for its entry name (the plot-style names of the plot-style name
// dictionary).
class OdDbPlaceHolder : public OdDbObject {
    KV_RX_DECLARE_MEMBERS(OdDbPlaceHolder)

protected:
    OdDbPlaceHolder() = default;
};

typedef OdSmartPtr<OdDbPlaceHolder> OdDbPlaceHolderPtr;

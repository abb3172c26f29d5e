#pragma once

#include "kit/db/OdDbWritePlan.h"

namespace dwgtest {

// The format of a write plan for tests that write single records: it lists no classes and writes
// every opaque record back.
class NoClassesFormat : public OdDbWritePlan::Format {
public:
    OdString opaqueReason(const OdDbObject*, const OdDbOpaqueData&, OdDb::DwgVersion) const override
    {
        return OdString();
    }
    bool listsClass(const OdString&, OdDb::DwgVersion) const override { return false; }
};

} // namespace dwgtest

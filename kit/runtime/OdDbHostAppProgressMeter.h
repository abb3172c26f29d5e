#pragma once

#include "kit/runtime/OdString.h"

// Progress of a long operation (reading or writing a drawing), reported to the host.
class OdDbHostAppProgressMeter {
public:
    virtual ~OdDbHostAppProgressMeter() = default;
    virtual void start(const OdString& displayString = OdString::kEmpty) = 0;
    virtual void stop() = 0;
    virtual void meterProgress() = 0;
    virtual void setLimit(int max) = 0;
};

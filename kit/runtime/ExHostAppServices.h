#pragma once

#include "kit/runtime/OdDbHostAppProgressMeter.h"
#include "kit/runtime/OdDbHostAppServices.h"

// The host services a host derives its own from. It is its own progress meter: while output is not
// disabled (it is at construction), progress goes to standard error as text lines.
class ExHostAppServices : public OdDbHostAppServices, public OdDbHostAppProgressMeter {
public:
    void start(const OdString& displayString = OdString::kEmpty) override;
    void stop() override;
    void meterProgress() override;
    void setLimit(int max) override;

    OdDbHostAppProgressMeter* newProgressMeter() override { return this; }
    void releaseProgressMeter(OdDbHostAppProgressMeter* /*meter*/) override { }

    void disableOutput(bool disable) { m_disableOutput = disable; }
    bool isOutputDisabled() const { return m_disableOutput; }

private:
    bool m_disableOutput = true;
    int m_limit = 0;
    int m_position = 0;
    int m_shownPercent = -1;
};

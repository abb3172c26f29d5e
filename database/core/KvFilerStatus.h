#pragma once

#include "database/core/KcadErrorStatus.h"

// The first non-zero status of a sequence of filer calls: status << filer->writeReal(x) << ...
// The calls all run; a failed one is remembered, later ones do not replace it.
class KvFilerStatus {
public:
    KvFilerStatus& operator<<(Kcad::ErrorStatus status)
    {
        if (m_status == Kcad::eOk)
            m_status = status;
        return *this;
    }
    bool ok() const { return m_status == Kcad::eOk; }
    operator Kcad::ErrorStatus() const { return m_status; }

private:
    Kcad::ErrorStatus m_status = Kcad::eOk;
};

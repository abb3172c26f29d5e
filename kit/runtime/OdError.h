#pragma once

#include "kit/ge/OdResult.h"
#include "kit/runtime/OdString.h"

// The exception of the kit: a result code and, optionally, a text of its own. description() is that
// text, or else the message of the code (formatted by the system services when there are any).
class OdError {
public:
    explicit OdError(OdResult code);
    // An error described by a text; its code is eExtendedError.
    explicit OdError(const OdString& description);
    OdError(OdResult code, const OdString& description);
    virtual ~OdError();
    OdError(const OdError&) = default;
    OdError& operator=(const OdError&) = default;

    OdResult code() const { return m_code; }
    OdString description() const;

private:
    OdResult m_code;
    OdString m_description;
};

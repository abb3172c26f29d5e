#pragma once

#include "kit/ge/OdGePoint3d.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxObject.h"
#include "kit/runtime/OdString.h"

// Follows the input a command is given while it is typed (unused by the kit's commands).
class OdEdStringTracker;
class OdEdPointTracker;

// Thrown by a point request answered with text instead of a point: the text is handed back to the
// command as other input.
class OdEdOtherInput : public OdError {
public:
    explicit OdEdOtherInput(const OdString& input);
    const OdString& input() const { return m_input; }

private:
    OdString m_input;
};

// Where a command reads its answers and writes its messages: a user at a prompt, or a script.
class OdEdBaseIO : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(OdEdBaseIO)

public:
    // The next answer to the prompt; a source that holds no more throws OdEdEmptyInput.
    virtual OdString getString(const OdString& prompt, int options = 0, OdEdStringTracker* tracker = nullptr) = 0;
    virtual void putString(const OdString& text) = 0;
    // A point: the base asks getString and hands the answer back as other input (OdEdOtherInput).
    virtual OdGePoint3d getPoint(const OdString& prompt, int options = 0, OdEdPointTracker* tracker = nullptr);
    // The keys held down (none).
    virtual OdUInt32 getKeyState() { return 0; }
    // An error message; the base writes it as a message.
    virtual void putError(const OdString& text) { putString(text); }
    // True when a user answers at the prompts.
    virtual bool interactive() { return false; }

protected:
    OdEdBaseIO() = default;
};

typedef OdSmartPtr<OdEdBaseIO> OdEdBaseIOPtr;

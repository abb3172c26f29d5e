#pragma once

#include "kit/runtime/OdEdBaseIO.h"

#include <deque>
#include <vector>

// Scripted answers for commands: each getString takes the next answer, and a script that holds no
// more throws OdEdEmptyInput. Messages are kept, not shown.
class ExStringIO : public OdEdBaseIO {
    KV_RX_DECLARE_MEMBERS(ExStringIO)

public:
    // The answers of a text: split at every blank, tab and line break (a CR LF pair counts as one
    // break), so two breaks in a row give an empty answer; the text's last break ends the script.
    static OdSmartPtr<ExStringIO> create(const OdString& text);
    // The answers as given, one each (a path with blanks stays one answer).
    static OdSmartPtr<ExStringIO> create(const std::vector<OdString>& answers);

    OdString getString(const OdString& prompt, int options = 0, OdEdStringTracker* tracker = nullptr) override;
    void putString(const OdString& text) override { m_messages.push_back(text); }

    // True when no answer is left.
    bool isEof() const { return m_answers.empty(); }
    // The prompts asked and the messages written, in order.
    const std::vector<OdString>& messages() const { return m_messages; }

protected:
    ExStringIO() = default;

private:
    std::deque<OdString> m_answers;
    std::vector<OdString> m_messages;
};

typedef OdSmartPtr<ExStringIO> ExStringIOPtr;

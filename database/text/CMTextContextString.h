#pragma once

#include "foundation/KvStringA.h"

#include <string>

namespace KvNewText {

// Multiline text contents turned into wide characters for parsing.
class CMTextContextString {
public:
    // The contents converted from the code page (escapes left as they are); an empty source gives none.
    CMTextContextString(const KvStringA& contents, int codePage);
    virtual ~CMTextContextString();
    CMTextContextString(const CMTextContextString&) = delete;
    CMTextContextString& operator=(const CMTextContextString&) = delete;

    // The converted characters, zero-terminated; null for an empty source.
    const wchar_t* Get() const { return data; }

private:
    const wchar_t* data = nullptr;
    std::wstring wide;
};

} // namespace KvNewText

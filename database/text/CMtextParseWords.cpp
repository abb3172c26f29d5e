#include "database/text/CMtextParse.h"

#include <cwchar>
#include <string>

namespace KvNewText {

namespace {

bool isNumberChar(wchar_t c) { return c == L'+' || c == L'-' || c == L'.' || (c >= L'0' && c <= L'9'); }

} // namespace

bool CMtextParseWords::createText(std::wstring& out)
{
    if (words.empty()) {
        out.clear();
        return false;
    }
    out.assign(words.data(), words.size());
    words.clear();
    return true;
}

int getValue(wchar_t* s, int count, double& value)
{
    value = 0.0;
    if (s == nullptr || count < 1)
        return 0;
    int length = 0;
    while (length < count && isNumberChar(s[length]))
        ++length;
    if (length == 0)
        return 0;
    // The run is converted from a copy of its own: the conversion must not read past it, nor past count,
    // and the text stays as it is.
    wchar_t shortRun[64];
    if (length < 64) {
        std::wmemcpy(shortRun, s, static_cast<size_t>(length));
        shortRun[length] = L'\0';
        value = std::wcstod(shortRun, nullptr);
    } else {
        const std::wstring run(s, static_cast<size_t>(length));
        value = std::wcstod(run.c_str(), nullptr);
    }
    return length;
}

int getValueT(const char* s, int count)
{
    if (s == nullptr || count < 1)
        return 0;
    int length = 0;
    while (length < count && isNumberChar(static_cast<unsigned char>(s[length])))
        ++length;
    return length;
}

double wstrToDouble(const wchar_t* s) { return s != nullptr ? std::wcstod(s, nullptr) : 0.0; }

long wstrToint(const wchar_t* s) { return s != nullptr ? std::wcstol(s, nullptr, 10) : 0; }

} // namespace KvNewText

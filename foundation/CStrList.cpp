#include "foundation/CStrList.h"

#include "foundation/KvStringType.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace {

void trimLeadingBlanks(KvStringA& text)
{
    text.erase(0, text.find_first_not_of(' '));
}

// Inside lists and strings a backslash-quote pair stands for a quote.
void unescapeQuotes(KvStringA& item)
{
    for (size_t at = item.find("\\\""); at != std::string::npos; at = item.find("\\\"", at))
        item.erase(at, 1);
}

// A quote that is not preceded by a backslash.
bool isDelimiter(const KvStringA& text, size_t at)
{
    return text[at] == '"' && (at == 0 || text[at - 1] != '\\');
}

// The text of a list without its outer parentheses (the last character is taken to be the
// matching ')'), ready to be read item by item.
KvStringA listBody(KvStringA text)
{
    trimLeadingBlanks(text);
    if (!text.empty() && text[0] == '(')
        text = text.size() >= 2 ? KvStringA(text.substr(1, text.size() - 2)) : KvStringA();
    return text;
}

// Skips the separator behind an item: blanks, or one comma with blanks around it.
void skipSeparator(KvStringA& text)
{
    trimLeadingBlanks(text);
    if (!text.empty() && text[0] == ',') {
        text.erase(0, 1);
        trimLeadingBlanks(text);
    }
}

// Removes one quote at each end of a quoted item; quotes that belong to the content stay.
KvStringA stripQuotes(KvStringA item)
{
    if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
        return KvStringA(item.substr(1, item.size() - 2));
    return item;
}

} // namespace

CStrList::CStrList(KvStringA text)
    : m_text(std::move(text))
{
}

CStrList::~CStrList() = default;

void CStrList::Init(KvStringA text)
{
    m_text = std::move(text);
}

KvStringA CStrList::Data() const
{
    return m_text;
}

int CStrList::GetCount() const
{
    return GetCount(m_text);
}

KvStringA CStrList::GetStrAt(int index) const
{
    if (m_text.empty())
        return KvStringA();
    return GetAt(m_text, index, 1);
}

int CStrList::GetIntAt(int index) const
{
    if (m_text.empty())
        return kBadInt;
    return GetIntAt(GetAt(m_text, index, 1), true);
}

double CStrList::GetDoubleAt(int index) const
{
    if (m_text.empty())
        return kBadDouble;
    return GetDoubleAt(GetAt(m_text, index, 1), true);
}

int CStrList::GetAllItem(std::vector<KvStringA>& items, unsigned char strip) const
{
    KvStringA text = listBody(m_text);
    for (;;) {
        const size_t before = text.size();
        KvStringA item = GetAtHelper(text);
        if (text.size() >= before)
            break;
        items.push_back(strip != 0 ? stripQuotes(std::move(item)) : std::move(item));
        skipSeparator(text);
    }
    return static_cast<int>(items.size());
}

int CStrList::GetCount(KvStringA text)
{
    text = listBody(std::move(text));
    int count = 0;
    for (;;) {
        const size_t before = text.size();
        GetAtHelper(text);
        if (text.size() >= before)
            return count;
        ++count; // an item that was read counts even when it is empty (a lone sign)
        skipSeparator(text);
    }
}

KvStringA CStrList::GetAt(KvStringA text, int index, unsigned char strip)
{
    if (index < 0)
        return KvStringA();
    text = listBody(std::move(text));
    KvStringA item;
    for (int position = 0;; ++position) {
        const KvStringA before = text;
        item = GetAtHelper(text);
        if (position == index)
            break;
        skipSeparator(text);
        // Past the last readable item every further attempt reads the same thing again.
        if (text == before)
            break;
    }
    return strip != 0 ? stripQuotes(std::move(item)) : item;
}

int CStrList::GetIntAt(const KvStringA& item, bool check)
{
    if (item.empty() || (check && !KvStringType::IsNum(item)))
        return kBadInt;
    return static_cast<int>(std::strtol(item.c_str(), nullptr, 10));
}

double CStrList::GetDoubleAt(const KvStringA& item, bool check)
{
    if (item.empty() || (check && !KvStringType::IsNum(item)))
        return kBadDouble;
    return std::strtod(item.c_str(), nullptr);
}

KvStringA CStrList::GetAtHelper(KvStringA& text)
{
    trimLeadingBlanks(text);
    if (text.empty())
        return KvStringA();
    const char first = text[0];
    if (first == '(')
        return GetListAtHelper(text);
    if (first == '"')
        return GetStrAtHelper(text);
    if (first == 'N' || first == 'n')
        return GetNilAtHelper(text);
    if ((first >= '0' && first <= '9') || first == '.' || first == '+' || first == '-')
        return GetNumAtHelper(text);
    return KvStringA("\"\"");
}

KvStringA CStrList::GetListAtHelper(KvStringA& text)
{
    int depth = 0;
    bool inString = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isDelimiter(text, i)) {
            inString = !inString;
        } else if (inString) {
            continue;
        } else if (text[i] == '(') {
            if (++depth == 1)
                start = i;
        } else if (text[i] == ')' && depth > 0 && --depth == 0) {
            KvStringA item(text.substr(start, i - start + 1));
            text.erase(0, i + 1);
            unescapeQuotes(item);
            return item;
        }
    }
    return KvStringA();
}

KvStringA CStrList::GetStrAtHelper(KvStringA& text)
{
    size_t open = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isDelimiter(text, i))
            continue;
        if (open == std::string::npos) {
            open = i;
            continue;
        }
        KvStringA item(text.substr(open, i - open + 1));
        text.erase(0, i + 1);
        unescapeQuotes(item);
        return item;
    }
    return KvStringA();
}

KvStringA CStrList::GetNilAtHelper(KvStringA& text)
{
    trimLeadingBlanks(text);
    if (text.size() < 3)
        return KvStringA();
    for (size_t i = 0; i < 3; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != "nil"[i])
            return KvStringA();
    text.erase(0, 3);
    return KvStringA("Nil");
}

KvStringA CStrList::GetNumAtHelper(KvStringA& text)
{
    trimLeadingBlanks(text);
    size_t end = 0;
    for (; end < text.size(); ++end) {
        const char c = text[end];
        if ((c >= '0' && c <= '9') || c == '.')
            continue;
        if ((c == '+' || c == '-') && end == 0)
            continue;
        break;
    }
    KvStringA token(text.substr(0, end));
    text.erase(0, end);

    if (!token.empty() && token[0] == '+')
        token.erase(0, 1);
    if (!token.empty() && token[0] == '.')
        token.insert(0, "0");
    else if (token.size() >= 2 && token[0] == '-' && token[1] == '.')
        token.insert(1, "0");
    return token;
}

/*
 * Formats text and cuts pieces out of it. Format only collects its variable arguments for FormatV,
 * which measures, allocates, prints and then replaces the string. The cutting methods leave the
 * string alone and return copies, clipped at its end.
 */
#include "foundation/KvStringA.h"

#include <cstdio>
#include <cstring>

KvStringA& KvStringA::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
    return *this;
}

void KvStringA::FormatV(const char* format, va_list args)
{
    if (format == nullptr) {
        clear();
        return;
    }
    // vsnprintf uses up the list it is given, so measuring runs on a copy and args stays fresh for
    // the printing pass.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) {
        clear();
        return;
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(std::strlen(text.c_str())); // a "%c" of 0 ends the text
    assign(std::move(text));
}

KvStringA KvStringA::Left(int n) const
{
    if (n < 0 || static_cast<size_t>(n) >= size())
        return *this;
    return KvStringA(substr(0, static_cast<size_t>(n)));
}

KvStringA KvStringA::Right(int n) const
{
    if (n <= 0)
        return KvStringA();
    if (static_cast<size_t>(n) >= size())
        return *this;
    return KvStringA(substr(size() - static_cast<size_t>(n)));
}

KvStringA KvStringA::Mid(int start, int count) const
{
    const size_t from = start < 0 ? 0 : static_cast<size_t>(start);
    if (from >= size())
        return KvStringA();
    if (count < 0)
        return KvStringA(substr(from));
    // substr clips an oversized count: Mid(3, 10) of "abcde" gives "de".
    return KvStringA(substr(from, static_cast<size_t>(count)));
}

#pragma once

#include <cstdarg>
#include <string>

// Narrow byte text used for names, paths and messages. It carries no code page of its own: the
// caller knows whether the bytes are a DWG code page, the local code page or UTF-8.
// It is exactly one std::string and offers all of its operations.
class KvStringA : public std::string {
public:
    using std::string::string;
    KvStringA() = default;
    KvStringA(const std::string& s) : std::string(s) {}
    KvStringA(std::string&& s) noexcept : std::string(std::move(s)) {}

    // Replaces the text by the printf-style formatted text (empty for a null format). The text is
    // formatted into a temporary first, so the string's own text may be passed as an argument.
    KvStringA& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

    KvStringA Left(int n) const;
    KvStringA Right(int n) const;
    KvStringA Mid(int start, int count) const;

    int GetLength() const { return static_cast<int>(size()); }
    bool IsEmpty() const { return empty(); }
};

#include "database/core/KvStringVariable.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

KvStringVariable& KvStringVariable::operator=(const KvStringVariable& other)
{
    if (this != &other)
        SetString(other.m_buffer, other.m_length);
    return *this;
}

KvStringVariable& KvStringVariable::operator=(KvStringVariable&& other) noexcept
{
    if (this != &other) {
        Clear();
        m_buffer = other.m_buffer;
        m_length = other.m_length;
        other.m_buffer = nullptr;
        other.m_length = 0;
    }
    return *this;
}

void KvStringVariable::SetString(const char* text)
{
    if (text == m_buffer)
        return;
    if (text == nullptr || *text == '\0') {
        Clear();
        return;
    }
    const size_t length = std::strlen(text);
    // The length is kept in 32 bits; longer texts cannot be held.
    if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max() - 1))
        throw std::bad_alloc();
    SetString(text, static_cast<int32_t>(length));
}

void KvStringVariable::SetString(const char* text, int32_t length)
{
    if (text == nullptr || length < 1) {
        Clear();
        return;
    }
    char* copy = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
    if (copy == nullptr)
        throw std::bad_alloc();
    std::memcpy(copy, text, static_cast<size_t>(length));
    copy[length] = '\0';
    Clear();
    m_buffer = copy;
    m_length = length;
}

void KvStringVariable::Clear()
{
    std::free(m_buffer);
    m_buffer = nullptr;
    m_length = 0;
}

const char* KvStringVariable::GetString() const
{
    return IsEmpty() ? "" : m_buffer;
}

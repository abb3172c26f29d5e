#pragma once

#include <cstdint>

// A byte string kept by an object together with its length: an owned, zero-terminated heap copy
// (allocated with malloc) and a signed 32-bit length. No text is a null buffer with length 0.
class KvStringVariable {
public:
    KvStringVariable() = default;
    explicit KvStringVariable(const char* text) { SetString(text); }
    KvStringVariable(const KvStringVariable& other) { SetString(other.m_buffer, other.m_length); }
    // A move takes the other's buffer over and leaves the other without text.
    KvStringVariable(KvStringVariable&& other) noexcept
        : m_buffer(other.m_buffer)
        , m_length(other.m_length)
    {
        other.m_buffer = nullptr;
        other.m_length = 0;
    }
    KvStringVariable& operator=(const KvStringVariable& other);
    KvStringVariable& operator=(KvStringVariable&& other) noexcept;
    ~KvStringVariable() { Clear(); }

    // Replaces the text with a copy of text up to its first zero byte; a null or empty text leaves
    // no text.
    void SetString(const char* text);
    // Replaces the text with a copy of its first length bytes, zero bytes included, and a
    // terminating zero; a null text or a length below 1 leaves no text.
    void SetString(const char* text, int32_t length);
    // Frees the text: null buffer, length 0.
    void Clear();
    // The text, or "" when there is none (null buffer or a length below 1).
    const char* GetString() const;
    // The owned buffer itself, null when there is no text.
    const char* Buffer() const { return m_buffer; }
    int32_t Length() const { return m_length; }
    bool IsEmpty() const { return m_buffer == nullptr || m_length < 1; }

private:
    char* m_buffer = nullptr;
    int32_t m_length = 0;
};

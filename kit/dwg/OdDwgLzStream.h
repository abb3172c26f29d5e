#pragma once

#include <cstddef>
#include <cstring>
#include <cstdint>

// The input and output of a section decompressor, with every access bounded: input bytes, literal
// runs and copies of earlier output are checked against both buffers before they are touched.
// Damage throws OdDwgDamage naming what was wrong and where, in input and output.
class OdDwgLzStream {
public:
    OdDwgLzStream(const std::uint8_t* src, std::size_t srcSize, std::uint8_t* dst, std::size_t dstSize)
        : m_src(src)
        , m_srcSize(srcSize)
        , m_dst(dst)
        , m_dstSize(dstSize)
    {
    }

    [[noreturn]] void fail(const char* what) const { failAt(what, m_in, m_out); }
    // The same from the positions alone: the checks below pass their values, never the stream
    // itself, so that a decoder's stream can live in registers.
    [[noreturn]] static void failAt(const char* what, std::size_t in, std::size_t out);

    bool atEnd() const { return m_in >= m_srcSize; }
    // The next input byte; `ending` says what an input ending here means.
    unsigned next(const char* ending)
    {
        if (m_in >= m_srcSize) {
            failAt(ending, m_in, m_out);
        }
        return m_src[m_in++];
    }
    // A literal run of `count` input bytes: answers where they are, the caller writing them to
    // `to`; both buffers are passed over by `count`.
    const std::uint8_t* literal(std::size_t count, std::uint8_t*& to)
    {
        if (count > m_srcSize - m_in) {
            failAt("a literal run past the end of the data", m_in, m_out);
        }
        if (count > m_dstSize - m_out) {
            failAt("a literal run past the end of the output", m_in, m_out);
        }
        const std::uint8_t* from = m_src + m_in;
        to = m_dst + m_out;
        m_in += count;
        m_out += count;
        return from;
    }
    // `count` bytes of the output from `distance` back; a copy longer than its distance repeats
    // the last `distance` bytes.
    void copy(std::size_t distance, std::size_t count)
    {
        if (distance == 0 || distance > m_out) {
            failAt("a copy from before the start of the output", m_in, m_out);
        }
        if (count > m_dstSize - m_out) {
            failAt("a copy past the end of the output", m_in, m_out);
        }
        if (count <= distance) {
            copyBytes(m_dst + m_out, m_dst + m_out - distance, count);
            m_out += count;
            return;
        }
        if (count <= 32) {
            // A short repeat byte by byte, each byte from one already written.
            std::uint8_t* to = m_dst + m_out;
            const std::uint8_t* from = to - distance;
            for (std::size_t i = 0; i < count; ++i) {
                to[i] = from[i];
            }
            m_out += count;
            return;
        }
        // The output is periodic from `distance` back on, so each step may copy from as far back
        // as it has already written.
        std::size_t step = distance;
        while (count > 0) {
            const std::size_t n = count < step ? count : step;
            std::memcpy(m_dst + m_out, m_dst + m_out - step, n);
            m_out += n;
            count -= n;
            step *= 2;
        }
    }

    std::size_t written() const { return m_out; }

    // Copies count bytes between buffers that do not overlap; the short copies the streams are
    // made of go through two words each (the first and the last, overlapping) instead of a call.
    static void copyBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t count)
    {
        // (The shortest first: they are the most.)
        if (count <= 16) {
            if (count >= 8) {
                copyTwoWords<std::uint64_t>(to, from, count);
            } else if (count >= 4) {
                copyTwoWords<std::uint32_t>(to, from, count);
            } else {
                for (std::size_t i = 0; i < count; ++i) {
                    to[i] = from[i];
                }
            }
        } else if (count <= 32) {
            copyTwoWords<Block16>(to, from, count);
        } else {
            std::memcpy(to, from, count);
        }
    }
    std::size_t outputSize() const { return m_dstSize; }

private:
    struct Block16 {
        std::uint64_t low;
        std::uint64_t high;
    };
    // count bytes (one to two words long) as the first and the last word.
    template <class Word> static void copyTwoWords(std::uint8_t* to, const std::uint8_t* from, std::size_t count)
    {
        Word first;
        Word last;
        std::memcpy(&first, from, sizeof(Word));
        std::memcpy(&last, from + count - sizeof(Word), sizeof(Word));
        std::memcpy(to, &first, sizeof(Word));
        std::memcpy(to + count - sizeof(Word), &last, sizeof(Word));
    }

    const std::uint8_t* m_src;
    std::size_t m_srcSize;
    std::uint8_t* m_dst;
    std::size_t m_dstSize;
    std::size_t m_in = 0;
    std::size_t m_out = 0;
};

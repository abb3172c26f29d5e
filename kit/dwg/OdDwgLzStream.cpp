#include "kit/dwg/OdDwgLzStream.h"

#include "kit/dwg/OdDwgBitReader.h"

#include <cstring>
#include <string>

void OdDwgLzStream::fail(const char* what) const
{
    throw OdDwgDamage { std::string("compressed data: ") + what + " at input byte " + std::to_string(m_in)
        + ", output byte " + std::to_string(m_out) };
}

const std::uint8_t* OdDwgLzStream::literal(std::size_t count, std::uint8_t*& to)
{
    if (count > m_srcSize - m_in) {
        fail("a literal run past the end of the data");
    }
    if (count > m_dstSize - m_out) {
        fail("a literal run past the end of the output");
    }
    const std::uint8_t* from = m_src + m_in;
    to = m_dst + m_out;
    m_in += count;
    m_out += count;
    return from;
}

void OdDwgLzStream::copy(std::size_t distance, std::size_t count)
{
    if (distance == 0 || distance > m_out) {
        fail("a copy from before the start of the output");
    }
    if (count > m_dstSize - m_out) {
        fail("a copy past the end of the output");
    }
    if (count <= distance) {
        copyBytes(m_dst + m_out, m_dst + m_out - distance, count);
        m_out += count;
        return;
    }
    // The output is periodic from `distance` back on, so each step may copy from as far back as
    // it has already written.
    std::size_t step = distance;
    while (count > 0) {
        const std::size_t n = count < step ? count : step;
        std::memcpy(m_dst + m_out, m_dst + m_out - step, n);
        m_out += n;
        count -= n;
        step *= 2;
    }
}

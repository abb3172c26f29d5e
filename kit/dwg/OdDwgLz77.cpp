#include "kit/dwg/OdDwgLz77.h"

#include "kit/dwg/OdDwgLzMatchFinder.h"
#include "kit/dwg/OdDwgLzStream.h"

#include <cstring>

namespace {

// The decoder keeps its positions in locals of its one loop (so that they stay in registers) and
// checks every input byte, literal run and copy against both buffers before touching them, as
// OdDwgLzStream does for the other decoders; a failure names the same place.
class Decoder {
public:
    Decoder(const std::uint8_t* src, std::size_t srcSize, std::uint8_t* dst, std::size_t dstSize)
        : m_src(src)
        , m_srcSize(srcSize)
        , m_dst(dst)
        , m_dstSize(dstSize)
    {
    }
    std::size_t run();

private:
    const std::uint8_t* m_src;
    std::size_t m_srcSize;
    std::uint8_t* m_dst;
    std::size_t m_dstSize;
};

std::size_t Decoder::run()
{
    const std::uint8_t* const src = m_src;
    const std::size_t srcSize = m_srcSize;
    std::uint8_t* const dst = m_dst;
    const std::size_t dstSize = m_dstSize;
    std::size_t in = 0;
    std::size_t out = 0;
    auto fail = [&](const char* what) { OdDwgLzStream::failAt(what, in, out); };
    auto next = [&]() -> unsigned {
        if (in >= srcSize) [[unlikely]] {
            fail("the data ends without its end marker");
        }
        return src[in++];
    };
    // A length of the long form: zero bytes add 255 each, the first non-zero byte ends it.
    auto longLength = [&]() -> std::size_t {
        std::size_t total = 0;
        for (;;) {
            const unsigned b = next();
            if (b != 0) {
                return total + b;
            }
            total += 0xFF;
            if (total > dstSize) {
                fail("a length beyond the output");
            }
        }
    };
    // The length of a literal run from its opcode (0x00 - 0x0F).
    auto literalLength = [&](unsigned opcode) -> std::size_t { return (opcode != 0 ? opcode : 0x0F + longLength()) + 3; };
    // Literal bytes are stored as they are.
    auto literal = [&](std::size_t count) {
        if (count > srcSize - in) [[unlikely]] {
            fail("a literal run past the end of the data");
        }
        if (count > dstSize - out) [[unlikely]] {
            fail("a literal run past the end of the output");
        }
        OdDwgLzStream::copyBytes(dst + out, src + in, count);
        in += count;
        out += count;
    };
    // `count` bytes of the output from `distance` back; a copy longer than its distance repeats
    // the last `distance` bytes.
    auto copy = [&](std::size_t distance, std::size_t count) {
        if (distance == 0 || distance > out) [[unlikely]] {
            fail("a copy from before the start of the output");
        }
        if (count > dstSize - out) [[unlikely]] {
            fail("a copy past the end of the output");
        }
        std::uint8_t* to = dst + out;
        const std::uint8_t* from = to - distance;
        out += count;
        if (count <= distance) [[likely]] {
            OdDwgLzStream::copyBytes(to, from, count);
            return;
        }
        if (count <= 32) {
            // A short repeat byte by byte, each byte from one already written.
            for (std::size_t i = 0; i < count; ++i) {
                to[i] = from[i];
            }
            return;
        }
        // The output is periodic from `distance` back on, so each step may copy from as far back
        // as it has already written.
        std::size_t step = distance;
        while (count > 0) {
            const std::size_t n = count < step ? count : step;
            std::memcpy(to, to - step, n);
            to += n;
            count -= n;
            step *= 2;
        }
    };

    // The one to three literal bytes a copy counts in its low bits, the input known to hold them.
    auto shortLiterals = [&](unsigned count) {
        if (count > dstSize - out) [[unlikely]] {
            fail("a literal run past the end of the output");
        }
        std::uint8_t* to = dst + out;
        const std::uint8_t* from = src + in;
        to[0] = from[0];
        if (count > 1) {
            to[1] = from[1];
            if (count > 2) {
                to[2] = from[2];
            }
        }
        in += count;
        out += count;
    };

    unsigned opcode = next();
    if ((opcode & 0xF0) == 0) {
        literal(literalLength(opcode));
        opcode = next();
    }
    for (;;) {
        // The copies of the short and medium forms with the input holding their distance bytes,
        // up to three literals and the next opcode: those bytes are taken without a check each.
        constexpr std::size_t kFastInput = 6;
        if (opcode >= 0x21 && srcSize - in >= kFastInput) {
            std::size_t count;
            std::size_t distance;
            unsigned literals;
            if (opcode >= 0x40) {
                count = ((opcode & 0xF0) >> 4) - 1;
                distance = ((unsigned(src[in]) << 2) | ((opcode & 0x0C) >> 2)) + 1;
                literals = opcode & 3;
                in += 1;
            } else {
                count = opcode - 0x1E;
                const unsigned first = src[in];
                distance = ((first >> 2) | (unsigned(src[in + 1]) << 6)) + 1;
                literals = first & 3;
                in += 2;
            }
            copy(distance, count);
            if (literals != 0) {
                shortLiterals(literals);
            }
            opcode = src[in++];
            if (literals == 0 && (opcode & 0xF0) == 0) {
                literal(literalLength(opcode));
                opcode = next();
            }
            continue;
        }
        std::size_t count = 0;
        std::size_t distance = 0;
        unsigned literals = 0;
        // The kinds by how often streams hold them.
        if (opcode >= 0x40) {
            count = ((opcode & 0xF0) >> 4) - 1;
            distance = ((next() << 2) | ((opcode & 0x0C) >> 2)) + 1;
            literals = opcode & 3;
        } else if (opcode >= 0x21) {
            count = opcode - 0x1E;
            const unsigned first = next();
            distance = ((first >> 2) | (next() << 6)) + 1;
            literals = first & 3;
        } else if (opcode == 0x20) {
            count = longLength() + 0x21;
            const unsigned first = next();
            distance = ((first >> 2) | (next() << 6)) + 1;
            literals = first & 3;
        } else if (opcode == 0x11) {
            return out;
        } else if (opcode >= 0x10) {
            count = (opcode & 7) != 0 ? (opcode & 7) + 2 : longLength() + 9;
            const unsigned first = next();
            distance = ((opcode & 8) << 11) + ((first >> 2) | (next() << 6)) + 0x4000;
            literals = first & 3;
        } else {
            fail("an opcode of no kind");
        }
        copy(distance, count);
        if (literals != 0) {
            // Up to three literal bytes follow the copy.
            if (literals > srcSize - in) [[unlikely]] {
                fail("a literal run past the end of the data");
            }
            shortLiterals(literals);
            opcode = next();
        } else {
            // Or a literal run of its own length opcode.
            opcode = next();
            if ((opcode & 0xF0) == 0) {
                literal(literalLength(opcode));
                opcode = next();
            }
        }
    }
}

// The longest distance back a copy reaches, and the longest the shorter forms reach.
constexpr std::size_t kMaxDistance = 0xBFFF;
constexpr std::size_t kNearDistance = 0x4000;
constexpr std::size_t kShortDistance = 0x400;

// A length of the long form (n >= 1): a zero byte for each 255, then the rest.
void LongLength(std::vector<std::uint8_t>& out, std::size_t n)
{
    while (n > 0xFF) {
        out.push_back(0);
        n -= 0xFF;
    }
    out.push_back(static_cast<std::uint8_t>(n));
}

// A literal run of its own opcode (four bytes or more).
void LiteralRun(std::vector<std::uint8_t>& out, const std::uint8_t* bytes, std::size_t count)
{
    if (count <= 0x12) {
        out.push_back(static_cast<std::uint8_t>(count - 3));
    } else {
        out.push_back(0);
        LongLength(out, count - 0x12);
    }
    out.insert(out.end(), bytes, bytes + count);
}

// A copy of `count` bytes from `distance` back, with up to three literal bytes after it counted in
// its low bits. Copies from beyond kNearDistance are at least four bytes long (the opcode of a
// three-byte one is the end marker).
void Copy(std::vector<std::uint8_t>& out, std::size_t count, std::size_t distance, unsigned literals)
{
    if (distance <= kShortDistance && count <= 14) {
        const std::size_t d = distance - 1;
        out.push_back(static_cast<std::uint8_t>(((count + 1) << 4) | ((d & 3) << 2) | literals));
        out.push_back(static_cast<std::uint8_t>(d >> 2));
        return;
    }
    std::size_t d = distance - 1;
    if (distance <= kNearDistance) {
        if (count <= 0x21) {
            out.push_back(static_cast<std::uint8_t>(0x1E + count));
        } else {
            out.push_back(0x20);
            LongLength(out, count - 0x21);
        }
    } else {
        d = distance - kNearDistance;
        const unsigned high = static_cast<unsigned>((d >> 14) & 1) << 3;
        d &= 0x3FFF;
        if (count <= 9) {
            out.push_back(static_cast<std::uint8_t>(0x10 | high | (count - 2)));
        } else {
            out.push_back(static_cast<std::uint8_t>(0x10 | high));
            LongLength(out, count - 9);
        }
    }
    out.push_back(static_cast<std::uint8_t>(((d & 0x3F) << 2) | literals));
    out.push_back(static_cast<std::uint8_t>(d >> 6));
}

// The end marker: the opcode 0x11 with the two bytes of a far copy, zero. Other readers read those
// two bytes as they do for every opcode of its kind, and fail on a stream that ends at the opcode.
void End(std::vector<std::uint8_t>& out)
{
    out.insert(out.end(), { 0x11, 0x00, 0x00 });
}

} // namespace

std::vector<std::uint8_t> odDwgLz77Compress(const std::uint8_t* src, std::size_t size)
{
    std::vector<std::uint8_t> out;
    out.reserve(size / 2 + 16);
    if (size == 0) {
        End(out);
        return out;
    }
    if (size < 4) {
        const std::uint8_t padded[4]
            = { src[0], size > 1 ? src[1] : std::uint8_t(0), size > 2 ? src[2] : std::uint8_t(0), 0 };
        LiteralRun(out, padded, 4);
        End(out);
        return out;
    }
    OdDwgLzMatchFinder matches(src, size);
    auto insert = [&matches](std::size_t at) { matches.insert(at); };
    // The first literal run holds at least four bytes.
    std::size_t literalStart = 0;
    std::size_t at = 0;
    for (; at < 4; ++at) {
        insert(at);
    }
    bool first = true;
    // The copy waiting for the literals that follow it (they go into its low bits when fewer than
    // four).
    std::size_t pendingCount = 0;
    std::size_t pendingDistance = 0;
    auto flush = [&](std::size_t literalEnd) {
        const std::size_t literals = literalEnd - literalStart;
        if (first) {
            if (literals > 0) {
                LiteralRun(out, src + literalStart, literals);
            }
            first = false;
        } else {
            Copy(out, pendingCount, pendingDistance, literals <= 3 ? static_cast<unsigned>(literals) : 0);
            if (literals <= 3) {
                out.insert(out.end(), src + literalStart, src + literalEnd);
            } else {
                LiteralRun(out, src + literalStart, literals);
            }
        }
    };
    while (at + 4 <= size) {
        const OdDwgLzMatchFinder::Match best = matches.find(at, kMaxDistance);
        const std::size_t bestCount = best.count;
        const std::size_t bestDistance = best.distance;
        // A far copy of three bytes has no opcode of its own (it would be the end marker).
        if (bestCount < 3 || (bestCount == 3 && bestDistance > kNearDistance)) {
            insert(at);
            ++at;
            continue;
        }
        flush(at);
        pendingCount = bestCount;
        pendingDistance = bestDistance;
        for (std::size_t end = at + bestCount; at < end; ++at) {
            insert(at);
        }
        literalStart = at;
    }
    flush(size);
    End(out);
    return out;
}

std::size_t odDwgLz77Decompress(const std::uint8_t* src, std::size_t srcSize, std::uint8_t* dst, std::size_t dstSize)
{
    return Decoder(src, srcSize, dst, dstSize).run();
}

#include "kit/dwg/OdDwgLz77R21.h"

#include "kit/dwg/OdDwgLzMatchFinder.h"
#include "kit/dwg/OdDwgLzStream.h"

#include <cstring>

namespace {

// One part of a literal run of fewer than 32 bytes: `size` bytes from `from` in the run, copied
// as they are (4, 8), reversed (1, 2, 3) or as two 8-byte halves in reverse order (16).
struct Part {
    std::uint8_t size;
    std::uint8_t from;
};

// The parts of a run of each length, in output order.
const Part kRuns[32][6] = {
    {},
    { { 1, 0 } },
    { { 2, 0 } },
    { { 3, 0 } },
    { { 4, 0 } },
    { { 1, 4 }, { 4, 0 } },
    { { 1, 5 }, { 4, 1 }, { 1, 0 } },
    { { 2, 5 }, { 4, 1 }, { 1, 0 } },
    { { 8, 0 } },
    { { 1, 8 }, { 8, 0 } },
    { { 1, 9 }, { 8, 1 }, { 1, 0 } },
    { { 2, 9 }, { 8, 1 }, { 1, 0 } },
    { { 4, 8 }, { 8, 0 } },
    { { 1, 12 }, { 4, 8 }, { 8, 0 } },
    { { 1, 13 }, { 4, 9 }, { 8, 1 }, { 1, 0 } },
    { { 2, 13 }, { 4, 9 }, { 8, 1 }, { 1, 0 } },
    { { 16, 0 } },
    { { 8, 9 }, { 1, 8 }, { 8, 0 } },
    { { 1, 17 }, { 16, 1 }, { 1, 0 } },
    { { 3, 16 }, { 16, 0 } },
    { { 4, 16 }, { 8, 8 }, { 8, 0 } },
    { { 1, 20 }, { 4, 16 }, { 8, 8 }, { 8, 0 } },
    { { 2, 20 }, { 4, 16 }, { 8, 8 }, { 8, 0 } },
    { { 3, 20 }, { 4, 16 }, { 8, 8 }, { 8, 0 } },
    { { 8, 16 }, { 16, 0 } },
    { { 8, 17 }, { 1, 16 }, { 16, 0 } },
    { { 1, 25 }, { 8, 17 }, { 1, 16 }, { 16, 0 } },
    { { 2, 25 }, { 8, 17 }, { 1, 16 }, { 16, 0 } },
    { { 4, 24 }, { 8, 16 }, { 8, 8 }, { 8, 0 } },
    { { 1, 28 }, { 4, 24 }, { 8, 16 }, { 8, 8 }, { 8, 0 } },
    { { 2, 28 }, { 4, 24 }, { 8, 16 }, { 8, 8 }, { 8, 0 } },
    { { 1, 30 }, { 4, 26 }, { 8, 18 }, { 8, 10 }, { 8, 2 }, { 2, 0 } },
};

std::uint8_t* CopyPart(std::uint8_t* dst, const std::uint8_t* src, const Part& part)
{
    src += part.from;
    switch (part.size) {
    case 1:
    case 2:
    case 3:
        for (unsigned i = part.size; i-- > 0;) {
            *dst++ = src[i];
        }
        return dst;
    case 16:
        std::memcpy(dst, src + 8, 8);
        std::memcpy(dst + 8, src, 8);
        return dst + 16;
    default:
        std::memcpy(dst, src, part.size);
        return dst + part.size;
    }
}

// The decoder reads and writes through the bounded stream it is.
class Decoder : private OdDwgLzStream {
public:
    using OdDwgLzStream::OdDwgLzStream;
    std::size_t run();

private:
    unsigned next() { return OdDwgLzStream::next("an opcode cut off by the end of the data"); }

    // The length of a literal run from its opcode (0x00 - 0x0F): 8 more than the opcode; 0x0F
    // adds the next byte, and a byte of 0xFF adds 16-bit words until one is not 0xFFFF.
    std::size_t literalLength(unsigned opcode)
    {
        std::size_t length = opcode + 8;
        if (length != 0x17) {
            return length;
        }
        unsigned n = next();
        length += n;
        if (n == 0xFF) {
            do {
                n = next();
                n |= next() << 8;
                length += n;
                if (length > outputSize()) {
                    fail("a literal run past the end of the output");
                }
            } while (n == 0xFFFF);
        }
        return length;
    }

    // The operands of a copy: its distance and length; the opcode becomes the last byte read,
    // whose low bits give the literal run that follows.
    void instruction(unsigned& opcode, std::size_t& distance, std::size_t& length)
    {
        switch (opcode >> 4) {
        case 0: {
            length = (opcode & 0x0F) + 0x13;
            distance = next();
            opcode = next();
            length += (opcode >> 3) & 0x10;
            distance += ((opcode & 0x78) << 5) + 1;
            break;
        }
        case 1:
            length = (opcode & 0x0F) + 3;
            distance = next();
            opcode = next();
            distance += ((opcode & 0xF8) << 5) + 1;
            break;
        case 2:
            distance = next();
            distance |= next() << 8;
            length = opcode & 7;
            if ((opcode & 8) == 0) {
                opcode = next();
                length += opcode & 0xF8;
            } else {
                ++distance;
                length += next() << 3;
                opcode = next();
                length += ((opcode & 0xF8) << 8) + 0x100;
            }
            break;
        default:
            length = opcode >> 4;
            distance = opcode & 0x0F;
            opcode = next();
            distance += ((opcode & 0xF8) << 1) + 1;
            break;
        }
    }

    void literal(std::size_t count)
    {
        std::uint8_t* dst = nullptr;
        const std::uint8_t* src = OdDwgLzStream::literal(count, dst);
        for (; count >= 32; count -= 32, src += 32) {
            // Blocks of 32 bytes: their four 8-byte parts in reverse order.
            for (int part = 3; part >= 0; --part) {
                std::memcpy(dst, src + part * 8, 8);
                dst += 8;
            }
        }
        for (const Part& part : kRuns[count]) {
            if (part.size == 0) {
                break;
            }
            dst = CopyPart(dst, src, part);
        }
    }
};

std::size_t Decoder::run()
{
    std::size_t length = 0;
    unsigned opcode = next();
    if ((opcode & 0xF0) == 0x20) {
        // A first literal run of at most 7 bytes, given after two bytes the reader passes over.
        next();
        next();
        length = next() & 7;
    }
    while (!atEnd()) {
        if (length == 0) {
            length = literalLength(opcode);
        }
        literal(length);
        length = 0;
        if (atEnd()) {
            break;
        }
        opcode = next();
        std::size_t distance = 0;
        instruction(opcode, distance, length);
        for (;;) {
            copy(distance, length);
            length = opcode & 7;
            if (length != 0 || atEnd()) {
                break;
            }
            opcode = next();
            if ((opcode >> 4) == 0) {
                break;
            }
            if ((opcode >> 4) == 0x0F) {
                opcode &= 0x0F;
            }
            instruction(opcode, distance, length);
        }
    }
    return written();
}

} // namespace

namespace {

// The length of a literal run of 8 bytes or more, in its opcode (0x00 - 0x0F) and what follows it.
void LiteralLength(std::vector<std::uint8_t>& out, std::size_t size)
{
    if (size <= 0x16) {
        out.push_back(static_cast<std::uint8_t>(size - 8));
        return;
    }
    out.push_back(0x0F);
    std::size_t rest = size - 0x17;
    if (rest < 0xFF) {
        out.push_back(static_cast<std::uint8_t>(rest));
        return;
    }
    out.push_back(0xFF);
    rest -= 0xFF;
    for (;; rest -= 0xFFFF) {
        const std::size_t word = rest < 0xFFFF ? rest : 0xFFFF;
        out.push_back(static_cast<std::uint8_t>(word));
        out.push_back(static_cast<std::uint8_t>(word >> 8));
        if (word != 0xFFFF) {
            return;
        }
    }
}

// The bytes of a literal run in the order the decompressor puts back: whole blocks of 32 with
// their 8-byte parts reversed, then the parts of the rest.
void LiteralBytes(std::vector<std::uint8_t>& out, const std::uint8_t* src, std::size_t size)
{
    const std::size_t at = out.size();
    out.resize(at + size);
    std::uint8_t* dst = out.data() + at;
    std::size_t count = size;
    for (; count >= 32; count -= 32, src += 32, dst += 32) {
        for (int part = 3; part >= 0; --part) {
            std::memcpy(dst + part * 8, src + (3 - part) * 8, 8);
        }
    }
    std::size_t done = 0;
    for (const Part& part : kRuns[count]) {
        if (part.size == 0) {
            break;
        }
        std::uint8_t* to = dst + part.from;
        const std::uint8_t* from = src + done;
        switch (part.size) {
        case 1:
        case 2:
        case 3:
            for (unsigned i = 0; i < part.size; ++i) {
                to[part.size - 1 - i] = from[i];
            }
            break;
        case 16:
            std::memcpy(to + 8, from, 8);
            std::memcpy(to, from + 8, 8);
            break;
        default:
            std::memcpy(to, from, part.size);
            break;
        }
        done += part.size;
    }
}

// A copy in the form of 16-bit distances (opcode 0x20 - 0x27): pieces of at most 255 bytes, the
// last one carrying the count of the literal bytes that follow (0 - 7) in its low bits.
void Copy(std::vector<std::uint8_t>& out, std::size_t count, std::size_t distance, unsigned literals)
{
    while (count > 0) {
        const std::size_t piece = count < 0xFF ? count : 0xFF;
        count -= piece;
        out.push_back(static_cast<std::uint8_t>(0x20 | (piece & 7)));
        out.push_back(static_cast<std::uint8_t>(distance));
        out.push_back(static_cast<std::uint8_t>(distance >> 8));
        out.push_back(static_cast<std::uint8_t>((piece & 0xF8) | (count == 0 ? literals : 0)));
    }
}

constexpr std::size_t kMaxDistance = 0xFFFF;
constexpr std::size_t kMinCopy = 5;

} // namespace

std::vector<std::uint8_t> odDwgLz77R21Compress(const std::uint8_t* src, std::size_t size)
{
    std::vector<std::uint8_t> out;
    if (size == 0) {
        return out;
    }
    out.reserve(size / 2 + 16);
    OdDwgLzMatchFinder matches(src, size);
    auto insert = [&matches](std::size_t at) { matches.insert(at); };
    bool first = true;
    std::size_t literalStart = 0;
    std::size_t pendingCount = 0;
    std::size_t pendingDistance = 0;
    // The copy waiting for the literal run after it, then that run.
    auto flush = [&](std::size_t literalEnd) {
        const std::size_t literals = literalEnd - literalStart;
        if (first) {
            // The stream opens with a literal run; one of up to 7 bytes has a form of its own.
            if (literals < 8) {
                out.insert(out.end(), { 0x20, 0, 0, static_cast<std::uint8_t>(literals) });
            } else {
                LiteralLength(out, literals);
            }
            first = false;
        } else {
            Copy(out, pendingCount, pendingDistance, literals < 8 ? static_cast<unsigned>(literals) : 0);
            if (literals >= 8) {
                LiteralLength(out, literals);
            }
        }
        LiteralBytes(out, src + literalStart, literals);
    };
    insert(0);
    std::size_t at = 1;
    while (at + 4 <= size) {
        const OdDwgLzMatchFinder::Match best = matches.find(at, kMaxDistance);
        const std::size_t bestCount = best.count;
        const std::size_t bestDistance = best.distance;
        if (bestCount < kMinCopy) {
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
    return out;
}

std::size_t odDwgLz77R21Decompress(const std::uint8_t* src, std::size_t srcSize, std::uint8_t* dst, std::size_t dstSize)
{
    return Decoder(src, srcSize, dst, dstSize).run();
}

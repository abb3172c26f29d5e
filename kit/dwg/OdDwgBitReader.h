#pragma once

#include "kit/db/OdDbEnums.h"
#include "kit/ge/OdGePoint2d.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"
#include "kit/runtime/OdTypes.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Thrown when data of a DWG file breaks the format: a read past the end of its stream, a count
// beyond the data, a value the format does not allow. The reader turns it into a skipped object or
// OdError(eInvalidDrawing), never into undefined behaviour.
struct OdDwgDamage {
    std::string text;
};

// A colour as a DWG file stores it (CMC, or ENC for entities): the index, a true colour and
// transparency when given, and the names of a book colour.
struct OdDwgColor {
    OdInt16 index = 256;
    OdUInt32 rgb = 0; // 0xC2rrggbb style method byte in the top byte, as stored
    bool hasRgb = false;
    OdUInt32 transparency = 0;
    bool hasTransparency = false;
    bool hasBookReference = false; // ENC: a book colour object follows among the references
    std::string colorName;
    std::string bookName;
};

// A handle reference as stored: the reference code (2 soft owner, 3 hard owner, 4 soft pointer,
// 5 hard pointer; 6, 8, 10, 12 relative to the referring object) and the handle it yields.
struct OdDwgHandleRef {
    OdUInt8 code = 0;
    OdUInt64 handle = 0;
};

// Reads the bit codes of a DWG stream from [data, data + bits/8): values are packed most
// significant bit first without regard to byte boundaries; raw values of several bytes are little
// endian. Every read is checked against the end of the stream (which may lie before the end of
// the bytes, at a bit position); a read past it throws OdDwgDamage. The data stays the caller's.
class OdDwgBitReader {
public:
    OdDwgBitReader() = default;
    OdDwgBitReader(const std::uint8_t* data, std::size_t size, OdDb::DwgVersion version)
        : m_data(data)
        , m_endBit(static_cast<std::uint64_t>(size) * 8)
        , m_size(size)
        , m_version(version)
    {
    }

    OdDb::DwgVersion version() const { return m_version; }
    void setVersion(OdDb::DwgVersion version) { m_version = version; }
    const std::uint8_t* data() const { return m_data; }

    // Position and end in bits from the start of the data.
    std::uint64_t position() const { return m_pos; }
    std::uint64_t endBit() const { return m_endBit; }
    std::uint64_t bitsLeft() const { return m_pos < m_endBit ? m_endBit - m_pos : 0; }
    // Moves the position; beyond the end throws.
    void seek(std::uint64_t bit);
    // Ends the stream earlier (a sub-stream of an object); never later than it was.
    void setEndBit(std::uint64_t bit);
    // Throws unless at least that many bits are left (a count checked before it sizes anything).
    void require(std::uint64_t bits) const;
    // Throws unless a count of items, each at least minBits long, fits in what is left.
    void requireItems(std::uint64_t count, std::uint64_t minBits) const;
    // A count read from the data, checked: not negative, and its items (each at least minBits long)
    // fit in what is left.
    OdUInt32 itemCount(OdInt32 value, std::uint64_t minBits) const;
    void alignToByte() { m_pos = (m_pos + 7) & ~std::uint64_t(7); }

    [[noreturn]] void fail(const char* what) const;

    // --- Bit codes ----------------------------------------------------------------------------
    bool b() { return bits(1) != 0; }
    unsigned bb() { return bits(2); }
    unsigned b3();
    // The bit codes below are read from one or two loads where the data hold every bit the code
    // may take; elsewhere (and for a code that fails) the long way reads them bit field by field.
    OdInt16 bs()
    {
        const std::uint64_t at = m_pos >> 3;
        if (at + 8 <= m_size && bitsLeft() >= 18) {
            const std::uint64_t window = loadAt(at) << static_cast<unsigned>(m_pos & 7);
            switch (window >> 62) {
            case 0: {
                m_pos += 18;
                const unsigned v = static_cast<unsigned>(window >> 46) & 0xFFFF;
                return static_cast<OdInt16>(static_cast<OdUInt16>((v >> 8) | ((v & 0xFF) << 8)));
            }
            case 1:
                m_pos += 10;
                return static_cast<OdInt16>(static_cast<OdUInt8>(window >> 54));
            case 2:
                m_pos += 2;
                return 0;
            default:
                m_pos += 2;
                return 256;
            }
        }
        return bsLong();
    }
    OdInt32 bl()
    {
        const std::uint64_t at = m_pos >> 3;
        if (at + 8 <= m_size && bitsLeft() >= 34) {
            const std::uint64_t window = loadAt(at) << static_cast<unsigned>(m_pos & 7);
            switch (window >> 62) {
            case 0:
                m_pos += 34;
                return static_cast<OdInt32>(__builtin_bswap32(static_cast<std::uint32_t>(window >> 30)));
            case 1:
                m_pos += 10;
                return static_cast<OdInt32>(static_cast<OdUInt8>(window >> 54));
            case 2:
                m_pos += 2;
                return 0;
            default:
                break;
            }
        }
        return blLong();
    }
    OdUInt64 bll();
    double bd()
    {
        const std::uint64_t at = m_pos >> 3;
        if (at + 16 <= m_size && bitsLeft() >= 66) {
            const unsigned shift = static_cast<unsigned>(m_pos & 7);
            const std::uint64_t first = loadAt(at);
            switch ((first << shift) >> 62) {
            case 0: {
                // The 64 bits after the code, the first byte the low one.
                const unsigned from = shift + 2;
                const std::uint64_t bits = (first << from) | (loadAt(at + 8) >> (64 - from));
                m_pos += 66;
                const std::uint64_t raw = __builtin_bswap64(bits);
                double v;
                std::memcpy(&v, &raw, sizeof v);
                return v;
            }
            case 1:
                m_pos += 2;
                return 1.0;
            case 2:
                m_pos += 2;
                return 0.0;
            default:
                break;
            }
        }
        return bdLong();
    }
    double dd(double defaultValue);
    double bt();
    OdGeVector3d be();
    OdUInt8 rc() { return static_cast<OdUInt8>(bits(8)); }
    OdInt16 rs();
    double rd()
    {
        const OdUInt64 raw = rll();
        double v;
        std::memcpy(&v, &raw, sizeof v);
        return v;
    }
    OdInt32 rl();
    OdUInt64 rll()
    {
        const std::uint64_t at = m_pos >> 3;
        if (bitsLeft() >= 64 && at + 16 <= m_size) {
            // The eight bytes from two loads of eight; the first byte is the low one.
            const unsigned shift = static_cast<unsigned>(m_pos & 7);
            std::uint64_t window = loadAt(at);
            if (shift != 0) {
                window = (window << shift) | (loadAt(at + 8) >> (64 - shift));
            }
            m_pos += 64;
            return __builtin_bswap64(window);
        }
        return rllLong();
    }
    // Modular char: signed (the 0x40 bit of the last byte is the sign) or unsigned.
    OdInt64 mc();
    OdUInt64 umc();
    OdUInt32 ms();
    // A handle: code, then that many bytes of value (most significant first). Most handles are
    // short: the code byte and up to six bytes of value come from one load of eight bytes, which
    // holds at least 57 bits from the position; the others take the long way.
    OdDwgHandleRef h()
    {
        const std::uint64_t at = m_pos >> 3;
        if (at + 8 <= m_size && bitsLeft() >= 8) {
            std::uint64_t window;
            std::memcpy(&window, m_data + at, 8);
            if constexpr (std::endian::native == std::endian::little) {
                window = __builtin_bswap64(window);
            }
            window <<= static_cast<unsigned>(m_pos & 7);
            const unsigned first = static_cast<unsigned>(window >> 56);
            const unsigned counter = first & 0x0F;
            if (counter <= 6 && 8 + std::uint64_t(counter) * 8 <= bitsLeft()) {
                OdDwgHandleRef ref;
                ref.code = static_cast<OdUInt8>(first >> 4);
                ref.handle = counter == 0 ? 0 : (window << 8) >> (64 - counter * 8);
                m_pos += 8 + std::uint64_t(counter) * 8;
                return ref;
            }
        }
        return longHandle();
    }
    // A handle reference resolved against the handle of the referring object.
    OdDwgHandleRef h(OdUInt64 ownHandle)
    {
        OdDwgHandleRef ref = h();
        switch (ref.code) {
        case 0x6:
            ref.handle = ownHandle + 1;
            break;
        case 0x8:
            ref.handle = ownHandle - 1;
            break;
        case 0xA:
            ref.handle = ownHandle + ref.handle;
            break;
        case 0xC:
            ref.handle = ownHandle - ref.handle;
            break;
        default:
            break;
        }
        return ref;
    }
    // Object type: BS, or in files of 2010 and later the two-bit form.
    OdInt32 ot()
    {
        if (m_version < OdDb::vAC24) {
            return static_cast<OdUInt16>(bs());
        }
        const std::uint64_t at = m_pos >> 3;
        if (at + 8 <= m_size && bitsLeft() >= 18) {
            const std::uint64_t window = loadAt(at) << static_cast<unsigned>(m_pos & 7);
            switch (window >> 62) {
            case 0:
                m_pos += 10;
                return static_cast<OdUInt8>(window >> 54);
            case 1:
                m_pos += 10;
                return static_cast<OdUInt8>(window >> 54) + 0x1F0;
            default: {
                m_pos += 18;
                const unsigned v = static_cast<unsigned>(window >> 46) & 0xFFFF;
                return static_cast<OdUInt16>((v >> 8) | ((v & 0xFF) << 8));
            }
            }
        }
        return otLong();
    }
    OdGePoint2d rd2();
    OdGePoint3d rd3();
    OdGePoint2d bd2();
    OdGePoint3d bd3();
    OdGePoint2d dd2(const OdGePoint2d& defaultValue);

    // Texts: the bytes of an 8-bit text (T, TV: before 2007) or the UTF-16 units of a Unicode text
    // (TU, and TV from 2007 on, read from an object's string stream).
    std::string t8();
    std::u16string tu();
    // That many UTF-16 units (the text of extended data and records of 2007 and later).
    std::u16string utf16(unsigned length);

    // Raw bytes (bit aligned).
    void bytes(void* out, std::size_t count);

private:
    // The next count bits (1 to 32), most significant first. Where eight bytes from the current
    // byte lie within the data they are loaded at once; near the end of the data the bytes that
    // hold the bits are gathered one by one.
    unsigned bits(unsigned count)
    {
        if (count > bitsLeft()) {
            fail("read past the end of the stream");
        }
        const std::uint64_t byte = m_pos >> 3;
        if (byte + 8 <= m_size) {
            std::uint64_t window;
            std::memcpy(&window, m_data + byte, 8);
            if constexpr (std::endian::native == std::endian::little) {
                window = __builtin_bswap64(window);
            }
            window <<= static_cast<unsigned>(m_pos & 7);
            m_pos += count;
            return static_cast<unsigned>(window >> (64 - count));
        }
        return bitsNearEnd(count);
    }
    unsigned bitsNearEnd(unsigned count);
    // Eight bytes of the data from byte `at`, the first the most significant.
    std::uint64_t loadAt(std::uint64_t at) const
    {
        std::uint64_t window;
        std::memcpy(&window, m_data + at, 8);
        if constexpr (std::endian::native == std::endian::little) {
            window = __builtin_bswap64(window);
        }
        return window;
    }
    OdInt16 bsLong();
    OdUInt64 rllLong();
    OdInt32 otLong();
    OdInt32 blLong();
    double bdLong();
    // A handle byte by byte or of more than six bytes of value, or one near the end of the data.
    OdDwgHandleRef longHandle();

    const std::uint8_t* m_data = nullptr;
    std::uint64_t m_pos = 0;
    std::uint64_t m_endBit = 0;
    std::size_t m_size = 0; // the bytes at m_data that may be read, which the end never passes
    OdDb::DwgVersion m_version = OdDb::vAC15;
};

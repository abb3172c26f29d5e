#pragma once

#include "kit/db/OdDbEnums.h"
#include "kit/ge/OdGePoint2d.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"
#include "kit/runtime/OdTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Writes the bit codes of a DWG stream, the mirror of OdDwgBitReader: values are packed most
// significant bit first without regard to byte boundaries; raw values of several bytes are little
// endian. Each code takes the shortest form the format gives it (a bit double of 0.0 is two bits);
// what OdDwgBitReader reads back is the value given, bit for bit.
class OdDwgBitWriter {
public:
    explicit OdDwgBitWriter(OdDb::DwgVersion version = OdDb::vAC15)
        : m_version(version)
    {
    }

    OdDb::DwgVersion version() const { return m_version; }
    void setVersion(OdDb::DwgVersion version) { m_version = version; }

    // The number of bits written; the bytes hold them, the last byte padded with zero bits.
    std::uint64_t position() const { return m_bits; }
    std::size_t byteSize() const { return static_cast<std::size_t>((m_bits + 7) / 8); }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::vector<std::uint8_t>& bytes() { return m_bytes; }
    void clear()
    {
        m_bytes.clear();
        m_bits = 0;
    }
    void reserve(std::size_t bytes) { m_bytes.reserve(bytes); }
    // Zero bits up to the next byte boundary.
    void alignToByte() { m_bits = static_cast<std::uint64_t>(m_bytes.size()) * 8; }
    // Gives up the bytes (the writer is empty afterwards).
    std::vector<std::uint8_t> take()
    {
        std::vector<std::uint8_t> out = std::move(m_bytes);
        m_bytes.clear();
        m_bits = 0;
        return out;
    }

    // The lowest `count` bits of value (count up to 64), most significant first.
    void bits(std::uint64_t value, unsigned count)
    {
        // The common case: the bits fit in the last byte's free bits.
        const unsigned used = static_cast<unsigned>(m_bits & 7);
        if (used == 0 && count == 8) {
            m_bytes.push_back(static_cast<std::uint8_t>(value));
            m_bits += 8;
            return;
        }
        if (used != 0 && count <= 8 - used) {
            value &= (std::uint64_t(1) << count) - 1;
            m_bytes.back() = static_cast<std::uint8_t>(m_bytes.back() | (value << (8 - used - count)));
            m_bits += count;
            return;
        }
        bitsSlow(value, count);
    }
    // Bits [0, count) of data, packed from the most significant bit of its first byte.
    void appendBits(const std::uint8_t* data, std::uint64_t count);
    void appendBits(const OdDwgBitWriter& other) { appendBits(other.m_bytes.data(), other.m_bits); }

    // --- Bit codes ----------------------------------------------------------------------------
    void b(bool value) { bits(value ? 1 : 0, 1); }
    void bb(unsigned value) { bits(value & 3, 2); }
    void b3(unsigned value);
    void bs(OdInt16 value);
    void bl(OdInt32 value);
    // Up to seven bytes (values below 2^56).
    void bll(OdUInt64 value);
    void bd(double value);
    // A double against its default: only the bytes that differ from it.
    void dd(double value, double defaultValue);
    // Thickness: one bit for 0.0 from 2000 on.
    void bt(double value);
    // Extrusion: one bit for the z axis from 2000 on.
    void be(const OdGeVector3d& value);
    void rc(OdUInt8 value) { bits(value, 8); }
    void rs(OdInt16 value);
    void rd(double value);
    void rl(OdInt32 value);
    void rll(OdUInt64 value);
    // Modular chars: signed (the 0x40 bit of the last byte is the sign) and unsigned.
    void mc(OdInt64 value);
    void umc(OdUInt64 value);
    void ms(OdUInt32 value);
    // A handle: the code, then the value's bytes (most significant first, none for 0).
    void h(unsigned code, OdUInt64 handle);
    // Object type: BS, or in files of 2010 and later the two-bit form.
    void ot(int type);
    void rd2(const OdGePoint2d& p);
    void rd3(const OdGePoint3d& p);
    void bd2(const OdGePoint2d& p);
    void bd3(const OdGePoint3d& p);
    void bd3(const OdGeVector3d& v) { bd3(OdGePoint3d(v.x, v.y, v.z)); }
    void dd2(const OdGePoint2d& value, const OdGePoint2d& defaultValue);

    // Texts: an 8-bit text (BS length, then the bytes) and a Unicode text (BS length in units, then
    // the units); utf16 writes the units alone.
    void t8(const std::string& bytes);
    void tu(const std::u16string& units);
    void utf16(const std::u16string& units);

    // Raw bytes (bit aligned).
    void bytes(const void* data, std::size_t count);

private:
    void bitsSlow(std::uint64_t value, unsigned count);

    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_bits = 0;
    OdDb::DwgVersion m_version;
};

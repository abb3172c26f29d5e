/*
 * Collects the fields of one object in separate bit streams and joins its data and texts in the
 * form the file version wants. Texts go through tv into the data or, from 2007 on, into the string
 * stream. dataAndStringsBits works out the length that appendDataAndStrings then writes, so the
 * two must change together; the references are not joined here. A value too large for its field
 * ends in refuse, which does not return.
 */
#include "kit/dwg/OdDwgObjectOut.h"

#include "kit/ge/OdCmEntityColor.h"

#include <string>

OdDwgObjectOut::OdDwgObjectOut(OdDwgWriteContext& ctx, OdUInt64 ownHandle)
    : data(ctx.version())
    , strings(ctx.version())
    , handles(ctx.version())
    , handle(ownHandle)
    , m_ctx(ctx)
{
}

void OdDwgObjectOut::tv(const OdString& text)
{
    if (version() >= OdDb::vAC21) {
        const std::u16string units = OdDwgWriteContext::text16(text);
        if (units.size() > kMaxText) {
            refuse("a text of " + std::to_string(units.size()) + " characters is longer than its field holds");
        }
        strings.tu(units);
        return;
    }
    const std::string bytes = m_ctx.text8(text);
    if (bytes.size() > kMaxText) {
        refuse("a text of " + std::to_string(bytes.size()) + " bytes is longer than its field holds");
    }
    data.t8(bytes);
}

void OdDwgObjectOut::colorIndex(const OdCmColor& color)
{
    // A colour given by its RGB value has no index to write, so lookUpACI supplies one.
    if (color.isByColor()) {
        data.bs(static_cast<OdInt16>(OdCmEntityColor::lookUpACI(color.red(), color.green(), color.blue())));
        return;
    }
    data.bs(static_cast<OdInt16>(color.colorIndex()));
}

void OdDwgObjectOut::cmc(const OdCmColor& color, const OdString& colorName, const OdString& bookName)
{
    colorIndex(color);
    if (version() < OdDb::vAC18) {
        return;
    }
    data.bl(static_cast<OdInt32>(color.color()));
    // Bit 0 says that a colour name follows and bit 1 a book name, so both together give 3.
    data.rc(static_cast<OdUInt8>((colorName.isEmpty() ? 0 : 1) | (bookName.isEmpty() ? 0 : 2)));
    if (!colorName.isEmpty()) {
        tv(colorName);
    }
    if (!bookName.isEmpty()) {
        tv(bookName);
    }
}

std::uint64_t OdDwgObjectOut::dataAndStringsBits() const
{
    if (version() < OdDb::vAC21) {
        return data.position();
    }
    const std::uint64_t texts = strings.position();
    if (texts == 0) {
        return data.position() + 1;
    }
    // With 200 data bits and 100 text bits this is 200 + 100 + 16 + 1 = 317.
    return data.position() + texts + (texts < 0x8000 ? 16 : 32) + 1;
}

void OdDwgObjectOut::appendDataAndStrings(OdDwgBitWriter& to) const
{
    to.appendBits(data);
    if (version() < OdDb::vAC21) {
        return;
    }
    const std::uint64_t texts = strings.position();
    if (texts == 0) {
        to.b(false);
        return;
    }
    // The two size words hold 16 and 15 bits of the size, 31 together.
    if (texts >= std::uint64_t(1) << 31) {
        refuse("its texts are larger than their size field holds");
    }
    to.appendBits(strings);
    // The size in bits: fifteen bits, or with the high bit set, a second word of the high bits
    // before it.
    if (texts >= 0x8000) {
        // A size of 70000 bits goes out as 2 and then 0x9170 (4464 with the high bit set): 2 *
        // 32768 + 4464 gives it back.
        to.rs(static_cast<OdInt16>(static_cast<OdUInt16>(texts >> 15)));
        to.rs(static_cast<OdInt16>(static_cast<OdUInt16>((texts & 0x7FFF) | 0x8000)));
    } else {
        to.rs(static_cast<OdInt16>(static_cast<OdUInt16>(texts)));
    }
    to.b(true);
}

OdUInt32 OdDwgObjectOut::count(std::size_t value, std::size_t limit, const char* what) const
{
    if (value > limit) {
        refuse(std::string("its ") + what + " (" + std::to_string(value) + ") are more than the field holds ("
            + std::to_string(limit) + ")");
    }
    return static_cast<OdUInt32>(value);
}

// The index is the weight's place in the table, so 25 gives 7; a weight that is neither there nor
// -2 or -3 is stored as ByLayer.
unsigned odDwgLineWeightIndex(int lineWeight)
{
    static const int kWeights[24]
        = { 0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211 };
    for (unsigned i = 0; i < 24; ++i) {
        if (kWeights[i] == lineWeight) {
            return i;
        }
    }
    switch (lineWeight) {
    case -2:
        return 30;
    case -3:
        return 31;
    default:
        return 29;
    }
}

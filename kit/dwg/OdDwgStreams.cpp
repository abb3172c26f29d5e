#include "kit/dwg/OdDwgStreams.h"

#include "kit/dwg/OdDwgReadContext.h"

OdDwgStreams::OdDwgStreams(OdDwgReadContext& ctx, OdDb::DwgVersion version)
    : m_ctx(ctx)
    , m_version(version)
{
}

OdString OdDwgStreams::tv()
{
    if (m_version >= OdDb::vAC21) {
        OdDwgBitReader& r = text();
        const unsigned length = static_cast<OdUInt16>(r.bs());
        return OdDwgReadContext::text(r, length);
    }
    return m_ctx.text(text().t8());
}

OdDwgColor OdDwgStreams::cmc()
{
    OdDwgColor color;
    color.index = data.bs();
    if (m_version < OdDb::vAC18) {
        return color;
    }
    color.rgb = static_cast<OdUInt32>(data.bl());
    color.hasRgb = true;
    const unsigned flags = data.rc();
    if ((flags & 1) != 0) {
        color.colorName = OdDwgReadContext::utf8(tv());
    }
    if ((flags & 2) != 0) {
        color.bookName = OdDwgReadContext::utf8(tv());
    }
    return color;
}

OdDwgColor OdDwgStreams::enc()
{
    if (m_version < OdDb::vAC18) {
        return cmc();
    }
    OdDwgColor color;
    const unsigned flags = static_cast<OdUInt16>(data.bs());
    color.index = static_cast<OdInt16>(flags & 0x1FF);
    // A book colour (0x4000, with 0x8000) is a colour object among the references, which holds
    // the true colour and the names; only a true colour of its own (0x8000 alone) follows here.
    if ((flags & 0x4000) != 0) {
        color.hasBookReference = true;
    } else if ((flags & 0x8000) != 0) {
        color.rgb = static_cast<OdUInt32>(data.bl());
        color.hasRgb = true;
    }
    if ((flags & 0x2000) != 0) {
        color.transparency = static_cast<OdUInt32>(data.bl());
        color.hasTransparency = true;
    }
    return color;
}

void OdDwgStreams::locateStrings(std::uint64_t endBit)
{
    // endBit is the end of the data and strings; the flag is its last bit.
    if (endBit < 1) {
        data.fail("no room for the string flag");
    }
    OdDwgBitReader probe = data;
    probe.seek(endBit - 1);
    const bool present = probe.b();
    if (!present) {
        data.setEndBit(endBit - 1);
        strings = OdDwgBitReader();
        m_separateStrings = true;
        return;
    }
    std::uint64_t at = endBit - 1;
    if (at < 16) {
        data.fail("no room for the size of the strings");
    }
    at -= 16;
    probe.seek(at);
    std::uint64_t size = static_cast<OdUInt16>(probe.rs());
    if ((size & 0x8000) != 0) {
        if (at < 16) {
            data.fail("no room for the size of the strings");
        }
        at -= 16;
        probe.seek(at);
        const std::uint64_t hi = static_cast<OdUInt16>(probe.rs());
        size = (size & 0x7FFF) | (hi << 15);
    }
    if (size > at) {
        data.fail("strings larger than the object");
    }
    const std::uint64_t start = at - size;
    strings = data;
    strings.seek(start);
    strings.setEndBit(at);
    data.setEndBit(start);
    m_separateStrings = true;
}

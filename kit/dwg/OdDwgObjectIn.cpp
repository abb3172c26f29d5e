/*
 * Turns raw values of the object being read into the kit's types and guards the counts a type
 * reader takes from the data. Counts are checked against the stream that holds the items before a
 * loop or an allocation relies on them. References come from the handle stream and are resolved
 * against the object's own handle, so that handle must be set first. The two takeRest methods
 * empty what is left of their streams.
 */
#include "kit/dwg/OdDwgObjectIn.h"

#include "kit/dwg/OdDwgReadContext.h"

#include <cmath>

OdGeVector3d OdDwgObjectIn::normal(const OdGeVector3d& v)
{
    // (The z axis, which most entities have, is usable as it stands.)
    if (v.x == 0.0 && v.y == 0.0 && v.z == 1.0) {
        return v;
    }
    const double length = v.length();
    // The negated comparison also catches a NaN length. A usable vector is returned with its
    // length unchanged: (0, 0, 2) stays as it is.
    if (!(length > 1e-12) || !std::isfinite(length)) {
        return OdGeVector3d::kZAxis;
    }
    return v;
}

OdCmColor OdDwgObjectIn::kitColor(const OdDwgColor& c)
{
    OdCmColor color;
    if (c.hasRgb) {
        // The top byte selects the form: 0xC2FF8000 gives RGB 255, 128, 0 and 0xC3000007 gives
        // index 7. An unlisted one falls back to the index below.
        const unsigned method = c.rgb >> 24;
        switch (method) {
        case 0xC0:
            color.setColorIndex(256);
            return color;
        case 0xC1:
            color.setColorIndex(0);
            return color;
        case 0xC2:
            color.setRGB(static_cast<std::uint8_t>(c.rgb >> 16), static_cast<std::uint8_t>(c.rgb >> 8),
                static_cast<std::uint8_t>(c.rgb));
            return color;
        case 0xC3:
            color.setColorIndex(static_cast<std::uint16_t>(c.rgb & 0xFF));
            return color;
        default:
            break;
        }
    }
    // The sign is dropped, so -7 gives 7; values above 257 become 256.
    const int index = c.index < 0 ? -c.index : c.index;
    color.setColorIndex(static_cast<std::uint16_t>(index > 257 ? 256 : index));
    return color;
}

OdUInt32 OdDwgObjectIn::count(OdInt32 value, std::uint64_t minBits)
{
    return data.itemCount(value, minBits);
}

OdUInt32 OdDwgObjectIn::textCount(OdInt32 value)
{
    // Tested before the cast, which would turn -1 into a huge unsigned count.
    if (value < 0) {
        data.fail("a negative count");
    }
    // The shortest text is its length alone, a two-bit code for zero.
    text().requireItems(static_cast<std::uint64_t>(value), 2);
    return static_cast<OdUInt32>(value);
}

OdDbObjectId OdDwgObjectIn::ref()
{
    return ctx().ref(h(), handle);
}

OdUInt32 OdDwgObjectIn::refCount(OdInt32 value)
{
    if (value < 0) {
        data.fail("a negative count");
    }
    handles.requireItems(static_cast<std::uint64_t>(value), 8);
    return static_cast<OdUInt32>(value);
}

void OdDwgObjectIn::readOwnedList(OdUInt32 count)
{
    handles.requireItems(count, 8);
    links.ownsList = true;
    for (OdUInt32 i = 0; i < count; ++i) {
        links.owned.push_back(h().handle);
    }
}

void OdDwgObjectIn::takeRestOfData(OdBinaryData& bits, OdUInt64& bitCount)
{
    bitCount = data.bitsLeft();
    bits.resize(static_cast<unsigned>((bitCount + 7) / 8));
    // With 13 bits left, two bytes are reserved, one is copied whole, and the last 5 bits are
    // shifted up by 3 so that they fill the second byte from its top.
    const std::size_t i = static_cast<std::size_t>(bitCount / 8);
    if (i > 0) {
        data.bytes(bits.data(), i);
    }
    if (data.bitsLeft() > 0) {
        const unsigned left = static_cast<unsigned>(data.bitsLeft());
        unsigned value = 0;
        for (unsigned k = 0; k < left; ++k) {
            value = (value << 1) | (data.b() ? 1u : 0u);
        }
        bits[static_cast<unsigned>(i)] = static_cast<std::uint8_t>(value << (8 - left));
    }
}

void OdDwgObjectIn::takeRestOfReferences(OdArray<OdDbOpaqueData::Reference>& references)
{
    // A reference takes at least one byte, so a shorter remainder is padding.
    while (handles.bitsLeft() >= 8) {
        const OdDwgHandleRef r = h();
        OdDbOpaqueData::Reference reference;
        reference.code = r.code;
        reference.id = r.handle == 0 ? OdDbObjectId() : ctx().ref(r, handle);
        references.append(reference);
    }
}

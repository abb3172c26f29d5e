#include "database/core/TbCmColor.h"

#include "database/core/KvColorIndex.h"
#include "database/core/KwColor.h"
#include "database/core/TbDbDwgFiler.h"

namespace {

constexpr short kTrueColorFlag = 1;

} // namespace

TbCmColor::TbCmColor(const KwColor& colour)
{
    const uint32_t r = static_cast<uint32_t>(colour.GetIntR()) & 0xFF;
    const uint32_t g = static_cast<uint32_t>(colour.GetIntG()) & 0xFF;
    const uint32_t b = static_cast<uint32_t>(colour.GetIntB()) & 0xFF;
    value = 0x03000000 | r << 16 | g << 8 | b;
    alpha = static_cast<uint8_t>(colour.GetIntA() & 0xFF);
}

uint16_t TbCmColor::colorIndex() const
{
    switch (method()) {
    case 1:
        return 256;
    case 2:
        return 0;
    default: {
        const unsigned int rgb
            = static_cast<unsigned int>(blue()) << 16 | static_cast<unsigned int>(green()) << 8 | red();
        return static_cast<uint16_t>(Kv::tbedRGB2Index(rgb, true));
    }
    }
}

int TbCmColor::setColorIndex(uint16_t index)
{
    trueColor = false;
    if (index == 256) {
        value = 0x01FFFFFF;
    } else if (index == 0) {
        value = 0x02FFFFFF;
    } else {
        const uint32_t rgb = Kv::tbedGetRGB(index);
        value = 0x03000000 | (rgb & 0xFF) << 16 | ((rgb >> 8) & 0xFF) << 8 | ((rgb >> 16) & 0xFF);
    }
    return 0;
}

KwColor TbCmColor::getKwColor() const
{
    return KwColor(red() / 255.0f, green() / 255.0f, blue() / 255.0f, alpha / 255.0f);
}

int TbCmColor::dwgOut(TbDbDwgFiler* filer) const
{
    filer->writeUInt32(value);
    filer->writeUInt8(alpha);
    filer->writeInt16(static_cast<short>(trueColor ? kTrueColorFlag : 0));
    return 0;
}

int TbCmColor::dwgIn(TbDbDwgFiler* filer)
{
    filer->readUInt32(&value);
    filer->readUInt8(&alpha);
    short flags = 0;
    filer->readInt16(&flags);
    trueColor = (flags & kTrueColorFlag) != 0;
    return 0;
}

#include "kit/dwg/OdDwgSectionFrame.h"

#include "kit/dwg/OdDwgCrc.h"
#include "kit/dwg/OdDwgLittleEndian.h"
#include "kit/dwg/OdDwgReadContext.h"

#include <cstring>

bool odDwgSectionHasHighSize(OdDb::DwgVersion version, int maintenanceVersion)
{
    return version >= OdDb::vAC32 || ((version == OdDb::vAC24 || version == OdDb::vAC27) && maintenanceVersion > 3);
}

OdDwgSlice odDwgSectionData(
    const OdDwgSlice& section, const std::uint8_t (&sentinel)[16], const char* name, OdDwgReadContext& ctx)
{
    // The size is a 32-bit word; files of 2018, and of 2010 and 2013 from their fourth maintenance
    // release on, follow it with a second word for the high half, which the check value covers
    // as well.
    const std::size_t sizeBytes = odDwgSectionHasHighSize(ctx.version(), ctx.maintenanceVersion()) ? 8 : 4;
    const std::size_t dataStart = 16 + sizeBytes;
    if (section.size < dataStart + 2) {
        OdDwgReadContext::structure("%s at byte offset %zu: %zu bytes", name, section.fileOffset, section.size);
    }
    if (std::memcmp(section.data, sentinel, 16) != 0) {
        ctx.checkFailed(name, section.fileOffset, "the start sentinel");
    }
    const std::size_t size = odDwgLe32(section.data + 16);
    if ((sizeBytes == 8 && odDwgLe32(section.data + 20) != 0) || size > section.size - dataStart - 2) {
        OdDwgReadContext::structure(
            "%s at byte offset %zu: its size %zu leaves the section", name, section.fileOffset, size);
    }
    const std::uint16_t stored
        = static_cast<std::uint16_t>(section.data[dataStart + size] | (section.data[dataStart + size + 1] << 8));
    if (odDwgCrc16(section.data + 16, size + sizeBytes, 0xC0C1) != stored) {
        ctx.checkFailed(name, section.fileOffset, "the check value");
    }
    OdDwgSlice data;
    data.data = section.data + dataStart;
    data.size = size;
    data.fileOffset = section.fileOffset + dataStart;
    return data;
}

#include "kit/dwg/OdDwgModelerFields.h"

#include "kit/db/OdDbModelerGeometry.h"
#include "kit/db/OdDbOpaqueData.h"
#include "kit/dwg/OdDwgBitReader.h"
#include "kit/dwg/OdDwgObjectOut.h"
#include "kit/runtime/OdError.h"

bool odDwgReadSat(const OdDbOpaqueData& data, std::string& sat)
{
    const OdDb::DwgVersion version = static_cast<OdDb::DwgVersion>(data.dwgVersion);
    if (version < OdDb::vAC15 || version > OdDb::vAC24 || data.dwgData.isEmpty())
        return false;
    try {
        OdDwgBitReader in(data.dwgData.data(), data.dwgData.size(), version);
        in.setEndBit(data.dwgDataBits);
        if (in.b())
            return false; // an empty model
        in.b();
        if (in.bs() != 1)
            return false; // a model in binary form
        std::string coded;
        for (OdInt32 size = in.bl(); size != 0; size = in.bl()) {
            const OdUInt32 count = in.itemCount(size, 8);
            const std::size_t at = coded.size();
            coded.resize(at + count);
            for (OdUInt32 i = 0; i < count; ++i)
                coded[at + i] = static_cast<char>(in.rc());
        }
        sat = OdDbModelerGeometry::codeSat(coded);
        return !sat.empty();
    } catch (const OdDwgDamage&) {
        return false;
    } catch (const OdError&) {
        return false;
    }
}

bool odDwgWritesSat(OdDb::DwgVersion version)
{
    return version == OdDb::vAC15 || version == OdDb::vAC18;
}

void odDwgWriteSat(OdDwgObjectOut& out, const std::string& sat)
{
    out.data.b(false);
    out.data.b(true);
    out.data.bs(1);
    const std::string coded = OdDbModelerGeometry::codeSat(sat);
    out.data.bl(static_cast<OdInt32>(out.count(coded.size(), 0x7FFFFFFF, "bytes of model data")));
    out.data.bytes(coded.data(), coded.size());
    out.data.bl(0);
    out.data.b(false); // no wireframe
    out.data.b(true);
}

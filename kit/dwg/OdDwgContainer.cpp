#include "kit/dwg/OdDwgContainer.h"

#include "kit/db/OdDbVersionNames.h"
#include "kit/dwg/OdDwgFileR15.h"
#include "kit/dwg/OdDwgFileR18.h"
#include "kit/dwg/OdDwgFileR21.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/runtime/OdError.h"

#include <string>

void odDwgOpenContainer(const std::uint8_t* data, std::size_t size, OdDwgFile& file, OdDwgReadContext& ctx)
{
    std::string text;
    for (std::size_t i = 0; i < 6 && i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        text.push_back(c >= 0x20 && c < 0x7F ? c : '?');
    }
    OdDb::DwgVersion version = OdDb::vAC09;
    const bool known = odDbVersionOfName(text, version);
    if (!known || version <= OdDb::vAC09) {
        // Releases before 13 name themselves "AC1001" to "AC1009", and the first ones "AC1.40",
        // "AC2.10" or "MC0.0".
        const bool old = text.size() == 6
            && ((text.compare(0, 2, "AC") == 0 && (text < "AC1012" || text.find('.') != std::string::npos))
                || text.compare(0, 5, "MC0.0") == 0);
        if (known || old) {
            throw OdError(eNotImplementedYet,
                OdString(("DWG version " + text + " (release 12 and older) is not read").c_str(), CP_UTF_8));
        }
        throw OdError(eInvalidDrawing,
            OdString(("file header at byte offset 0: unknown DWG version \"" + text + "\"").c_str(), CP_UTF_8));
    }
    file.version = version;
    file.versionText = text;
    ctx.setVersion(version);
    if (version <= OdDb::vAC15) {
        OdDwgFileR15::open(data, size, file, ctx);
    } else if (version == OdDb::vAC21) {
        OdDwgFileR21::open(data, size, file, ctx);
    } else {
        OdDwgFileR18::open(data, size, file, ctx);
    }
    ctx.setMaintenanceVersion(file.maintenanceVersion);
    if (file.codePage > 0 && file.codePage < CP_CNT) {
        ctx.setCodePage(static_cast<OdCodePageId>(file.codePage));
    }
}

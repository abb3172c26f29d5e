#include "kit/dwg/OdDwgReader.h"

#include "kit/db/OdDbArrowBlocks.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbMLeaderGeometry.h"
#include "kit/db/OdDbModelerGeometry.h"
#include "kit/db/OdDbProxyGraphics.h"
#include "kit/dwg/OdDwgClassReader.h"
#include "kit/dwg/OdDwgContainer.h"
#include "kit/dwg/OdDwgFile.h"
#include "kit/dwg/OdDwgHeaderReader.h"
#include "kit/dwg/OdDwgMLeaderFields.h"
#include "kit/dwg/OdDwgModelerFields.h"
#include "kit/dwg/OdDwgObjectReader.h"
#include "kit/dwg/OdDwgObjectTypes.h"
#include "kit/dwg/OdDwgPreview.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdStreamBuf.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace {

void ReadDwgFile(OdDbDatabase& database, OdStreamBuf& stream, bool, const OdString&)
{
    const OdStreamBytes data = odStreamReadRest(stream);
    OdDwgReader::read(database, data.data(), data.size());
}

// The reader joins every program that holds it, and every kit start.
const bool g_installed = [] {
    OdDwgReader::install();
    odrxAddLayerHooks(&OdDwgReader::install, nullptr);
    return true;
}();

} // namespace

// Every program that links this library asks the linker for this symbol (see the library's
// CMakeLists.txt), so this file, and with it the registration above, is always linked in.
extern "C" const int kvKitDwgReaderLinked = 1;

void OdDwgReader::read(OdDbDatabase& database, const char* data, std::size_t size)
{
    const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(data);
    OdDwgReadContext ctx(database);
    OdDwgFile file;
    try {
        odDwgOpenContainer(bytes, size, file, ctx);
        OdDwgHeaderReader header;
        header.read(file.header, ctx);
        header.readTemplate(file.templateData, file.version);
        OdDwgClassReader::read(file.classes, ctx);
        OdDwgObjectReader objects(ctx, file, header);
        objects.read();
        ctx.runDeferred();
        header.apply(ctx);
        // Dimension overrides of release 14 and older name their arrow blocks; later files refer
        // to them by handle.
        if (file.version <= OdDb::vAC14) {
            odDbArrowOverridesByHandle(database);
        }
        const OdBinaryData preview = odDwgReadPreview(file.preview, ctx);
        if (!preview.isEmpty()) {
            database.setThumbnailBitmap(preview.data(), preview.size());
        }
    } catch (const OdDwgStructureError& e) {
        // The text names the damaged part and its place; the version tells how the file is laid out.
        const std::string text = (file.versionText.empty() ? std::string("damaged DWG file: ")
                                                           : "damaged DWG file of version " + file.versionText + ": ")
            + e.text;
        throw OdError(eInvalidDrawing, OdString(text.c_str(), CP_UTF_8));
    }
    database.setOriginalFileVersion(file.version);
    database.setMaintenanceReleaseVersion(file.maintenanceVersion);
}

void OdDwgReader::install()
{
    (void)g_installed;
    OdDbDatabase::setFileReader(OdDb::kDwg, &ReadDwgFile);
    OdDbProxyGraphics::setLwPolylineReader(&odDwgReadProxyLwPolyline);
    OdDbModelerGeometry::setDwgSatReader(&odDwgReadSat);
    OdDbMLeaderGeometry::setDwgReader(&odDwgReadMLeader);
}

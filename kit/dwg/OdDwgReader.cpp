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
    OdStreamBytes data = odStreamReadRest(stream);
    OdDwgReader::read(database, data);
}

// Whether a section lies (in part) in the bytes [begin, end).
bool liesIn(const OdDwgSlice& slice, const char* begin, const char* end)
{
    const char* data = reinterpret_cast<const char*>(slice.data);
    return slice.present() && slice.size != 0 && data < end && begin < data + slice.size;
}

void readDwg(OdDbDatabase& database, const char* data, std::size_t size, OdStreamBytes* owner);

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
    readDwg(database, data, size, nullptr);
}

void OdDwgReader::read(OdDbDatabase& database, OdStreamBytes& file)
{
    readDwg(database, file.data(), file.size(), &file);
}

namespace {

void readDwg(OdDbDatabase& database, const char* data, std::size_t size, OdStreamBytes* owner)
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
        // Once the objects are read only the sections in storage of their own are looked at again
        // (the object map, the preview): the file's bytes (the compressed object pages of 2004 and
        // later files) can go before the linking, which makes the most of the read's memory.
        const auto objectsRead = [&] {
            const char* end = data + size;
            if (owner == nullptr || liesIn(file.header, data, end) || liesIn(file.classes, data, end)
                || liesIn(file.handles, data, end) || liesIn(file.preview, data, end)
                || liesIn(file.templateData, data, end)) {
                return;
            }
            file.objects.release();
            *owner = OdStreamBytes();
        };
        objects.read(objectsRead);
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

} // namespace

void OdDwgReader::install()
{
    (void)g_installed;
    OdDbDatabase::setFileReader(OdDb::kDwg, &ReadDwgFile);
    OdDbProxyGraphics::setLwPolylineReader(&odDwgReadProxyLwPolyline);
    OdDbModelerGeometry::setDwgSatReader(&odDwgReadSat);
    OdDbMLeaderGeometry::setDwgReader(&odDwgReadMLeader);
}

// Reading and writing drawing files through the codecs, and the database's part of the kit's start.
#include "kit/db/OdDbClasses.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbLayoutManager.h"
#include "kit/db/OdDbPlotSettingsValidator.h"
#include "kit/db/OdDbReadRepairs.h"
#include "kit/db/OdHatchPatternManager.h"
#include "kit/runtime/OdDbHostAppServices.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxSystemServices.h"
#include "kit/runtime/OdStaticRxObject.h"
#include "kit/runtime/OdStreamBuf.h"

namespace {

// Connects drawing files with databases through function pointers. Codecs are registered in two
// tables indexed by save type; reading and writing throw eNotImplementedYet while the slot they
// need is empty, so registration must come first. A read through the host services opens a stream,
// picks the reader from the first bytes, fills a new database and then repairs it. The installed
// hooks also let the services create databases and reach the shared validator and layout manager.
constexpr int kSaveTypes = 3;
OdDbDatabase::FileWriter g_writers[kSaveTypes] = {};
OdDbDatabase::FileReader g_readers[kSaveTypes] = {};

// The value is used as an index into the codec tables, so this range has to agree with kSaveTypes.
bool validType(OdDb::SaveType type)
{
    return type >= OdDb::kDwg && type <= OdDb::kDxb;
}

// Resets the loading flag however the reader leaves.
struct LoadingScope {
    OdDbDatabase& db;
    explicit LoadingScope(OdDbDatabase& database)
        : db(database)
    {
        db.setDatabaseLoading(true);
    }
    ~LoadingScope() { db.setDatabaseLoading(false); }
};

OdDbDatabasePtr createDatabaseHook(
    OdDbHostAppServices& services, bool defaultContent, OdDb::MeasurementValue measurement)
{
    // Without default content the database is returned empty, and initialize can still be called
    // on it later.
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->setAppServices(&services);
    if (defaultContent)
        db->initialize(measurement);
    return db;
}

OdDbDatabasePtr readFileHook(OdDbHostAppServices& services, const OdString& fileName, bool, bool partialLoad,
    Oda::FileShareMode shareMode, const OdPassword& password)
{
    OdRxSystemServices* system = odSystemServices();
    if (system == nullptr)
        throw OdError(eNotApplicable);
    OdStreamBufPtr stream = system->createFile(fileName, Oda::kFileRead, shareMode, Oda::kOpenExisting);
    return OdDbDatabase::readFile(&services, *stream, fileName, partialLoad, password);
}

// One instance of each serves the whole process; the hooks hand out its address, so callers must
// not delete it.
OdStaticRxObject<OdDbPlotSettingsValidator> g_validator;
OdStaticRxObject<OdDbLayoutManager> g_layoutManager;

OdDbPlotSettingsValidator* validatorHook()
{
    return &g_validator;
}

OdDbLayoutManager* layoutManagerHook()
{
    return &g_layoutManager;
}

} // namespace

void odDbInstallHooks()
{
    OdDbHostAppServices::setCreateDatabaseFunc(&createDatabaseHook);
    OdDbHostAppServices::setReadFileFunc(&readFileHook);
    OdDbHostAppServices::setPlotSettingsValidatorFunc(&validatorHook);
    OdDbHostAppServices::setLayoutManagerFunc(&layoutManagerHook);
    OdDbHostAppServices::setPatternManagerFunc(&OdHatchPatternManager::forServices);
}

void odDbStartLayer()
{
    odDbInstallHooks();
    odDbRegisterClasses();
}

// A later call replaces the earlier writer, and a null writer empties the slot again.
void OdDbDatabase::setFileWriter(OdDb::SaveType type, FileWriter writer)
{
    if (!validType(type))
        throw OdError(eInvalidInput);
    g_writers[type] = writer;
}

void OdDbDatabase::setFileReader(OdDb::SaveType type, FileReader reader)
{
    if (!validType(type))
        throw OdError(eInvalidInput);
    g_readers[type] = reader;
}

void OdDbDatabase::writeFile(
    OdStreamBuf* stream, OdDb::SaveType type, OdDb::DwgVersion version, bool saveThumbnailImage, int dxfPrecision)
{
    if (stream == nullptr || !validType(type))
        throw OdError(eInvalidInput);
    if (g_writers[type] == nullptr)
        throw OdError(eNotImplementedYet);
    g_writers[type](*this, *stream, type, version, saveThumbnailImage, dxfPrecision);
    // The write is done only when every byte has reached the stream's storage.
    stream->flush();
}

OdDbDatabasePtr OdDbDatabase::readFile(OdDbHostAppServices* services, OdStreamBuf& stream, const OdString& fileName,
    bool partialLoad, const OdString& password)
{
    // The first bytes tell the format: a DWG file opens with its version ("AC1015"; the first
    // releases "AC1.40", "AC2.10", "MC0.0"), which the DWG reader names when it does not read it.
    char head[6] = {};
    const OdUInt64 length = stream.length();
    // Reading starts at the stream's current position, which need not be zero.
    const OdUInt64 start = stream.tell();
    if (length <= start)
        throw OdError(eInvalidDrawing, OdString(L"the file is empty"));
    if (length - start >= sizeof head)
        stream.getBytes(head, sizeof head);
    // Goes back so that the reader sees the signature bytes too.
    stream.seek(static_cast<OdInt64>(start), OdDb::kSeekFromStart);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // "AC1015" passes by its two digits, "AC1.40" by the digit and the dot, "MC0.0" by the second
    // alternative. Everything else is taken for DXF.
    const bool dwg = (head[0] == 'A' && head[1] == 'C' && digit(head[2]) && (digit(head[3]) || head[3] == '.'))
        || (head[0] == 'M' && head[1] == 'C' && head[2] == '0' && head[3] == '.' && head[4] == '0');
    const FileReader reader = g_readers[dwg ? OdDb::kDwg : OdDb::kDxf];
    if (reader == nullptr)
        throw OdError(eNotImplementedYet);
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->setAppServices(services);
    db->setFilename(fileName);
    {
        // Within this block the header setters skip their checks and many unknown names become
        // null ids instead of errors. The block ends before the repairs, which therefore run with
        // checks on.
        LoadingScope loading(*db);
        reader(*db, stream, partialLoad, password);
    }
    // What the file left inconsistent is mended once the drawing is whole and loaded.
    odDbRepairAfterRead(*db);
    return db;
}

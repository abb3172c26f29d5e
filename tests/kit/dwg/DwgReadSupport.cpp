/*
 * Carries drawings between DWG bytes and databases for tests. Bytes from corpusBytes or writeDwg
 * can go to readDwg, so a written drawing can be read back. A missing corpus gives empty results,
 * not an error, which lets callers skip.
 */
#include "DwgReadSupport.h"
#include "DxfTestFiles.h"
#include "DxfWriteSupport.h"

#include "kit/dwg/OdDwgReader.h"

#include <algorithm>
#include <filesystem>

namespace dwgtest {

OdDbDatabasePtr readDwg(std::string_view bytes, dxftest::LogServices* services)
{
    // Static because the returned database outlives this call; every call without services shares
    // it.
    static OdStaticRxObject<dxftest::LogServices> quiet;
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->setAppServices(services != nullptr ? services : &quiet);
    db->setDatabaseLoading(true);
    try {
        OdDwgReader::read(*db, bytes.data(), bytes.size());
    } catch (...) {
        // Loading is switched off on failure too, and the reader's exception goes on unchanged.
        db->setDatabaseLoading(false);
        throw;
    }
    db->setDatabaseLoading(false);
    return db;
}

std::string corpusBytes(const std::string& relative)
{
    const std::string path = dxftest::corpusPath(relative);
    // An existing zero-length file also gives an empty string, so callers cannot tell it from a
    // missing one.
    if (path.empty() || !std::filesystem::exists(path)) {
        return std::string();
    }
    return dxftest::readFile(path);
}

std::vector<std::string> corpusDwgFiles()
{
    std::vector<std::string> files;
    const std::string root = dxftest::corpusPath("");
    if (root.empty() || !std::filesystem::exists(root)) {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".dwg") {
            files.push_back(entry.path().string());
        }
    }
    // Directory iteration order is unspecified; sorting keeps runs comparable.
    std::sort(files.begin(), files.end());
    return files;
}

std::string writeDwg(OdDbDatabase* db, OdDb::DwgVersion version, bool saveThumbnail)
{
    OdStaticRxObject<dxftest::MemoryStream> stream;
    db->writeFile(&stream, OdDb::kDwg, version, saveThumbnail);
    return stream.bytes();
}

} // namespace dwgtest

// Every shared drawing written as DWG in each version the writer writes and as DXF, then read by
// other programs: an independent DWG reader for DWG files, ezdxf for DXF files. Where that reader
// reads the source drawing, it reads each written file with no error of its own and finds the same
// entities by type (an entity written as a proxy counts under its class), less those the target
// cannot carry yet (one table, IndependentReader.cpp).
// One run of each reader over all written files keeps the check short.
#include "DwgReadSupport.h"
#include "DxfTestFiles.h"
#include "DxfWriteSupport.h"
#include "IndependentReader.h"

#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdError.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    OdDb::SaveType type;
    OdDb::DwgVersion version;
    const char* extension;
};

const Target kTargets[] = {
    { "DWG AC1015", OdDb::kDwg, OdDb::kDHL_1015, ".AC1015.dwg" },
    { "DWG AC1018", OdDb::kDwg, OdDb::kDHL_1018, ".AC1018.dwg" },
    { "DWG AC1021", OdDb::kDwg, OdDb::kDHL_1021, ".AC1021.dwg" },
    { "DWG AC1024", OdDb::kDwg, OdDb::kDHL_1024, ".AC1024.dwg" },
    { "DWG AC1027", OdDb::kDwg, OdDb::kDHL_1027, ".AC1027.dwg" },
    { "DWG AC1032", OdDb::kDwg, OdDb::kDHL_1032, ".AC1032.dwg" },
    { "DXF AC1032", OdDb::kDxf, OdDb::kDHL_1032, ".AC1032.dxf" },
};

TEST(WrittenReadElsewhere, SameEntitiesInEveryTarget)
{
    std::vector<std::string> sources = dwgtest::corpusDwgFiles();
    const std::vector<std::string> dxf = dxftest::corpusDxfFiles();
    sources.insert(sources.end(), dxf.begin(), dxf.end());
    if (sources.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    for (const std::string& missing : { kvtest::dwgReaderMissing(), kvtest::dxfReaderMissing() }) {
        if (!missing.empty()) {
            GTEST_SKIP() << missing;
        }
    }
    const fs::path folder = fs::temp_directory_path() / ("kv_read_elsewhere_" + std::to_string(getpid()));
    fs::create_directories(folder);

    // Each drawing our readers read, written to every target: the written file of source s and
    // target t is written[s * targets + t] ("" when the write failed).
    const std::size_t targets = std::size(kTargets);
    std::vector<std::string> read;
    std::vector<std::string> written;
    for (const std::string& path : sources) {
        const bool dwgSource = fs::path(path).extension() == ".dwg";
        OdDbDatabasePtr db;
        try {
            const std::string bytes = dxftest::readFile(path);
            db = dwgSource ? dwgtest::readDwg(bytes) : dxftest::readDxf(bytes);
        } catch (const OdError&) {
            continue; // what our readers do not read is their tests' concern
        }
        read.push_back(path);
        const std::string stem = dxftest::testNameOf(path) + fs::path(path).extension().string();
        for (const Target& target : kTargets) {
            const fs::path out = folder / (stem + target.extension);
            try {
                const std::string bytes = target.type == OdDb::kDwg ? dwgtest::writeDwg(db, target.version)
                                                                    : dxftest::writeDxf(db, target.version);
                std::ofstream(out, std::ios::binary) << bytes;
                written.push_back(out.string());
            } catch (const OdError& e) {
                ADD_FAILURE() << path << " as " << target.name
                              << ": the write failed: " << OdAnsiString(e.description(), CP_UTF_8).c_str();
                written.emplace_back();
            }
        }
    }

    std::vector<std::string> files = read;
    for (const std::string& w : written) {
        if (!w.empty()) {
            files.push_back(w);
        }
    }
    std::map<std::string, kvtest::EntityCounts> counts;
    for (kvtest::EntityCounts& c : kvtest::entityCounts(files)) {
        counts[c.file] = std::move(c);
    }
    // Where a DWG file and a DXF file are compared, only the types the DWG reader gives count.
    std::vector<kvtest::EntityCounts> dwgRead;
    for (const auto& c : counts) {
        if (fs::path(c.first).extension() == ".dwg") {
            dwgRead.push_back(c.second);
        }
    }
    const std::set<std::string> dwgTypes = kvtest::typesFound(dwgRead);

    for (std::size_t t = 0; t < targets; ++t) {
        const Target& target = kTargets[t];
        int judged = 0;
        int readWithoutError = 0;
        int readerOwnOnly = 0;
        int equal = 0;
        std::string failures;
        for (std::size_t s = 0; s < read.size(); ++s) {
            const kvtest::EntityCounts& before = counts[read[s]];
            const std::string& out = written[s * targets + t];
            if (!before.read || out.empty()) {
                continue; // the other program does not read the source: no judge
            }
            ++judged;
            kvtest::EntityCounts after = counts[out];
            readWithoutError += after.read && (after.error & ~before.error) == 0 ? 1 : 0;
            const int ownBits = target.type == OdDb::kDwg
                ? kvtest::dwgReaderOwnErrors(after, target.version >= OdDb::kDHL_1024)
                : 0;
            readerOwnOnly += after.read && (after.error & ~before.error) != 0
                    && (after.error & ~before.error & ~ownBits) == 0
                ? 1
                : 0;
            after.error &= ~ownBits;
            const bool sameReader = (fs::path(read[s]).extension() == ".dwg") == (target.type == OdDb::kDwg);
            const std::string differences
                = kvtest::compareCounts(before, after, target.name, sameReader ? nullptr : &dwgTypes);
            equal += differences.empty() ? 1 : 0;
            if (!differences.empty()) {
                failures += "\n  " + read[s] + ": " + differences;
            }
        }
        std::cout << target.name << ": " << judged << " written files whose source the other program reads; "
                  << readWithoutError << " read there with no error, " << readerOwnOnly
                  << " more with only the reader's own errors, " << equal << " with the same entities\n";
        EXPECT_EQ(failures, "") << "written as " << target.name;
    }
    fs::remove_all(folder);
}

} // namespace

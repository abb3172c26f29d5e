// The writer against the shared drawings: every drawing read, written in each version and read
// again gives the same database, apart from what the version cannot hold; and an independent DXF
// reader opens what the writer wrote.
#include "DxfDatabaseDigest.h"
#include "DxfReadSupport.h"
#include "DxfTestFiles.h"
#include "DxfWriteSupport.h"

#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <unistd.h>
#include <string>

namespace {

struct Case {
    std::string path;
    dxftest::WrittenVersion version;
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const std::string& path : dxftest::corpusDxfFiles()) {
        for (const dxftest::WrittenVersion& version : dxftest::writtenVersions()) {
            cases.push_back({ path, version });
        }
    }
    // Without the shared drawings one case stands for the set and skips.
    if (cases.empty()) {
        cases.push_back({ std::string(), dxftest::writtenVersions().front() });
    }
    return cases;
}

std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    if (info.param.path.empty()) {
        return "NoCorpus";
    }
    const std::filesystem::path p(info.param.path);
    std::string name = p.parent_path().parent_path().filename().string() + "_" + p.parent_path().filename().string()
        + "_" + p.stem().string() + "_" + info.param.version.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

class OdDxfWriterRoundTrip : public testing::TestWithParam<Case> { };

TEST_P(OdDxfWriterRoundTrip, ReadsBackEqual)
{
    const Case& c = GetParam();
    if (c.path.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    OdStaticRxObject<dxftest::LogServices> sourceLog;
    OdDbDatabasePtr first = dxftest::readDxf(dxftest::readFile(c.path), &sourceLog);
    const dxftest::ReadBack back = dxftest::writeAndReadBack(first, c.version.version,
        [](OdDbDatabase* db, OdDb::DwgVersion version) { return dxftest::writeDxf(db, version); }, &dxftest::readDxf);
    ASSERT_EQ(back.failure, "");
    const OdDbDatabasePtr& second = back.db;
    // What the writer wrote reads without complaint: no reference names a handle the file lacks.
    // What the source has to be mended for once read (a dimension without a block, which no
    // generator mends here) is the source's.
    const std::set<std::string> fromSource(sourceLog.lines.begin(), sourceLog.lines.end());
    for (const std::string& line : back.log) {
        if (fromSource.count(line) == 0) {
            ADD_FAILURE() << "reader: " << line;
        }
    }
    EXPECT_EQ(second->originalFileVersion(), c.version.version);
    EXPECT_GE(second->handseed().value(), first->handseed().value());
    const std::string objects = dxftest::compareDigests(dxftest::digestFor(first, c.version.version),
        dxftest::digestFor(second, c.version.version, first->handseed().value()), 1e-15);
    EXPECT_EQ(objects, "");
    EXPECT_EQ(dxftest::compareHeaders(first, second, c.version.version, 1e-15), "");
}

INSTANTIATE_TEST_SUITE_P(Corpus, OdDxfWriterRoundTrip, testing::ValuesIn(Cases()), CaseName);

TEST(OdDxfWriterCorpus, IndependentReaderOpensTheOutput)
{
    const std::string path = dxftest::corpusPath("libredwg/sample_2018.dxf");
    if (path.empty() || !std::filesystem::exists(path)) {
        GTEST_SKIP() << "no shared drawings";
    }
    bool hasEzdxf = false;
    const std::string python = dxftest::pythonWithEzdxf(hasEzdxf);
    if (python.empty()) {
        GTEST_SKIP() << "no Python";
    }
    ASSERT_TRUE(hasEzdxf) << "Python without the ezdxf package (Debian python3-ezdxf)";
    OdDbDatabasePtr db = dxftest::readDxf(dxftest::readFile(path));
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kv_dxf_writer_ezdxf_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const dxftest::WrittenVersion& version : dxftest::writtenVersions()) {
        SCOPED_TRACE(version.name);
        const std::filesystem::path out = dir / (std::string("sample_2018_") + version.name + ".dxf");
        {
            std::ofstream file(out, std::ios::binary);
            file << dxftest::writeDxf(db, version.version);
        }
        EXPECT_EQ(dxftest::ezdxfAuditErrors(python, out.string()), "");
    }
    std::filesystem::remove_all(dir);
}

} // namespace

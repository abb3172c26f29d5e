// The converter on the shared real drawings: each DWG converted to DXF keeps every entity an
// independent reader finds in it (reference-census.json), read back through the kit, or names its
// kind in the day log among the records the DXF file leaves out (entities of classes the kit keeps
// as read from the DWG file, whose data a DXF file cannot hold yet).
#include "CliTestSupport.h"
#include "IndependentReader.h"
#include "ReferenceCensus.h"
#include "TestTools.h"

#include "kit/db/OdDbAttribute.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const kvtest::ReferenceCensus& Census()
{
    static const kvtest::ReferenceCensus census = [] {
        const fs::path path = clitest::corpusFile("realworld/reference-census.json");
        std::ifstream in(path, std::ios::binary);
        return kvtest::ReferenceCensus(
            path.empty() ? std::string() : std::string(std::istreambuf_iterator<char>(in), {}));
    }();
    return census;
}

std::vector<std::string> Drawings()
{
    std::vector<std::string> drawings = Census().drawings();
    // Without the shared drawings one case stands for the set and skips.
    if (drawings.empty()) {
        drawings.push_back("");
    }
    return drawings;
}

class RealworldToDxf : public ::testing::TestWithParam<std::string> { };

TEST_P(RealworldToDxf, KeepsEveryCensusEntityOrLogsItsKind)
{
    const fs::path source = GetParam().empty() ? fs::path() : clitest::corpusFile("realworld/" + GetParam());
    if (source.empty())
        GTEST_SKIP() << "shared drawings not present";
    clitest::TempFolder folder;
    clitest::LogCapture log;
    EXPECT_EQ(clitest::runCommand({ clitest::conversionCommand(source, folder.path(), "back.dxf") }),
        "{\"code\":0,\"message\":\"true\"}");
    const std::string logged = log.finish();
    // Nothing of the read is lost.
    EXPECT_EQ(logged.find(" is skipped"), std::string::npos) << logged;
    const fs::path back = fs::path(folder.path()) / "back.dxf";
    ASSERT_TRUE(fs::exists(back));
    OdStaticRxObject<ExHostAppServices> services;
    try {
        OdDbDatabasePtr db = services.readFile(OdString(back.string().c_str(), CP_UTF_8));
        ASSERT_FALSE(db.isNull());
        std::istringstream missing(Census().missing(db, GetParam()));
        std::string entry;
        while (std::getline(missing, entry, ';')) {
            // "<block> <handle> <type>: no entity", or another difference.
            std::istringstream words(entry);
            std::string block, handle, type, what;
            words >> block >> handle >> type >> what;
            if (what != "no" || type.empty() || type.back() != ':') {
                EXPECT_TRUE(entry.find_first_not_of(' ') == std::string::npos) << entry;
                continue;
            }
            type.pop_back();
            EXPECT_NE(logged.find(" " + type + " record"), std::string::npos) << entry << " is lost silently";
        }
    } catch (const OdError& e) {
        ADD_FAILURE() << "OdError " << e.code();
    }
}

// The drawing of 2018 with a multiline attribute: converted to DXF, to a web drawing and from it to
// DXF and DWG, the attribute keeps its tag, its text and its handle (ezdxf reads the DXF files, the
// kit the DWG file), and each road that writes it as a single-line attribute says so.
TEST(RealworldMultilineAttribute, CrossesEveryRoadWithItsText)
{
    const fs::path source = clitest::corpusFile("realworld/sample_AC1032.dwg");
    if (source.empty())
        GTEST_SKIP() << "shared drawings not present";
    if (const std::string missing = kvtest::dxfReaderMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    const std::string text = "my multi line text for the attrrib";
    clitest::TempFolder folder;
    const auto convert = [&](const fs::path& from, const std::string& name) {
        clitest::LogCapture log;
        EXPECT_EQ(clitest::runCommand({ clitest::conversionCommand(from, folder.path(), name) }),
            "{\"code\":0,\"message\":\"true\"}")
            << name;
        return log.finish();
    };
    const fs::path out(folder.path());
    const std::string directLog = convert(source, "direct.dxf");
    const std::string webLog = convert(source, "web.kvweb");
    convert(out / "web.kvweb", "back.dxf");
    convert(out / "web.kvweb", "back.dwg");
    EXPECT_NE(directLog.find("2 multiline attributes written as single-line attributes"), std::string::npos)
        << directLog;
    EXPECT_NE(webLog.find("AcDbAttribute 79D: crosses as a single-line attribute with its text"), std::string::npos)
        << webLog;
    EXPECT_NE(webLog.find("multiline attribute 2"), std::string::npos) << webLog;

    for (const char* written : { "direct.dxf", "back.dxf" }) {
        std::string output;
        EXPECT_EQ(kvtest::runEzdxfScript("dxf-attribute-texts.py", (out / written).string(), output), 0) << output;
        EXPECT_NE(output.find("79D ATTRIB MULTI_LINE_ATT\t" + text + "\t-\n"), std::string::npos)
            << written << ":\n" << output;
    }
    OdStaticRxObject<ExHostAppServices> services;
    try {
        OdDbDatabasePtr db = services.readFile(OdString((out / "back.dwg").string().c_str(), CP_UTF_8));
        ASSERT_FALSE(db.isNull());
        OdDbAttributePtr attribute
            = OdDbAttribute::cast(db->getOdDbObjectId(OdDbHandle(0x79D)).openObject().get());
        ASSERT_FALSE(attribute.isNull());
        EXPECT_EQ(attribute->tag(), OdString(L"MULTI_LINE_ATT"));
        EXPECT_EQ(attribute->textString(), OdString(text.c_str()));
    } catch (const OdError& e) {
        ADD_FAILURE() << "OdError " << e.code();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, RealworldToDxf, ::testing::ValuesIn(Drawings()), [](const ::testing::TestParamInfo<std::string>& info) { return clitest::testNameOf(info.param); });

} // namespace

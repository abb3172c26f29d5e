// Drawings as other programs write them (tests/tools/road-fixtures.py writes them with ezdxf),
// through DXF -> DXF and DXF -> web drawing -> DXF, each written file read by ezdxf
// (tests/tools/dxf-entity-facts.py): what each holds comes back, or the day log says what became of
// it.
#include "CliTestSupport.h"
#include "IndependentReader.h"
#include "PageCheck.h"
#include "TestTools.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::string kOk = "{\"code\":0,\"message\":\"true\"}";

// What ezdxf reads of a file: the file's JSON object (failed, blocks, layouts, entities).
using Facts = std::shared_ptr<rapidjson::Document>;

std::map<std::string, Facts> ReadFacts(const std::vector<std::string>& files)
{
    std::string command = kvtest::ezdxfPython() + " " + kvtest::shellQuoted(kvtest::testToolsFolder() + "/dxf-entity-facts.py");
    for (const std::string& f : files) {
        command += " " + kvtest::shellQuoted(f);
    }
    std::string output;
    kvtest::runTool(command + " 2>/dev/null", output);
    std::map<std::string, Facts> out;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        auto doc = std::make_shared<rapidjson::Document>();
        doc->Parse(line.c_str());
        if (!doc->HasParseError() && doc->IsObject() && doc->HasMember("file") && (*doc)["file"].IsString())
            out[(*doc)["file"].GetString()] = doc;
    }
    return out;
}

class OtherWritersRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string missing = kvtest::dxfReaderMissing();
        if (!missing.empty())
            GTEST_SKIP() << missing;
        std::string output;
        ASSERT_EQ(kvtest::runTool(kvtest::ezdxfPython() + " "
                          + kvtest::shellQuoted(kvtest::testToolsFolder() + "/road-fixtures.py") + " "
                          + kvtest::shellQuoted(m_folder.path()) + " 2>&1",
                      output),
            0)
            << output;
    }

    std::string fixture(const std::string& name) const { return (fs::path(m_folder.path()) / (name + ".dxf")).string(); }
    std::string out(const std::string& name) const { return (fs::path(m_folder.path()) / name).string(); }

    // Converts a file into the folder under the name; answers the day log of the conversion.
    std::string convert(const std::string& from, const std::string& name) const
    {
        clitest::LogCapture log;
        EXPECT_EQ(clitest::runCommand({ clitest::conversionCommand(from, m_folder.path(), name) }), kOk) << name;
        return log.finish();
    }

    // The roads of a fixture: NAME.direct.dxf and NAME.back.dxf (through NAME.kvweb); the logs of both.
    void roads(const std::string& name, std::string& directLog, std::string& webLog) const
    {
        directLog = convert(fixture(name), name + ".direct.dxf");
        webLog = convert(fixture(name), name + ".kvweb");
        webLog += convert(out(name + ".kvweb"), name + ".back.dxf");
    }

    clitest::TempFolder m_folder;
};

const rapidjson::Value& Entity(const Facts& facts, const char* handle)
{
    static const rapidjson::Value none;
    const auto& entities = (*facts)["entities"];
    return entities.HasMember(handle) ? entities[handle] : none;
}

// The handle of the first entity of the type in the source (ezdxf's view).
std::string HandleOf(const Facts& facts, const char* type, int skip = 0)
{
    for (const auto& m : (*facts)["entities"].GetObject()) {
        if (m.value["type"] == type && skip-- == 0)
            return m.name.GetString();
    }
    return std::string();
}

TEST_F(OtherWritersRoad, MultilineTextTurnedByGroup50KeepsItsAngle)
{
    std::string directLog, webLog;
    roads("mtext_rotation", directLog, webLog);
    const auto facts = ReadFacts({ fixture("mtext_rotation"), out("mtext_rotation.direct.dxf"), out("mtext_rotation.back.dxf") });
    const Facts& source = facts.at(fixture("mtext_rotation"));
    const std::string text = HandleOf(source, "MTEXT");
    ASSERT_FALSE(text.empty());
    EXPECT_NEAR(Entity(source, text.c_str())["rotation"].GetDouble(), 90.0, 1e-9);
    // The engine keeps a multiline text's direction in single precision.
    for (const auto& [written, tolerance] : { std::pair { "mtext_rotation.direct.dxf", 1e-9 },
             std::pair { "mtext_rotation.back.dxf", 1e-5 } }) {
        const Facts& f = facts.at(out(written));
        ASSERT_FALSE(f->HasMember("failed")) << written;
        EXPECT_NEAR(Entity(f, text.c_str())["rotation"].GetDouble(), 90.0, tolerance) << written;
    }
}

TEST_F(OtherWritersRoad, DimensionWithoutBlockGetsOneOnEveryRoad)
{
    std::string directLog, webLog;
    roads("dimension_without_block", directLog, webLog);
    std::string pdfLog = convert(fixture("dimension_without_block"), "dimension_without_block.pdf");
    const auto facts = ReadFacts({ fixture("dimension_without_block"), out("dimension_without_block.direct.dxf"),
        out("dimension_without_block.back.dxf") });
    const std::string dimension = HandleOf(facts.at(fixture("dimension_without_block")), "DIMENSION");
    ASSERT_FALSE(dimension.empty());
    const std::string ordinate = HandleOf(facts.at(fixture("dimension_without_block")), "DIMENSION", 1);
    ASSERT_FALSE(ordinate.empty());
    for (const std::string* log : { &directLog, &webLog, &pdfLog }) {
        EXPECT_NE(log->find(" " + dimension + " has no block; one is generated from its points and style"), std::string::npos)
            << *log;
        EXPECT_NE(log->find(" " + ordinate + " has no block, and none could be generated; it draws nothing"),
            std::string::npos)
            << *log;
    }
    for (const char* written : { "dimension_without_block.direct.dxf", "dimension_without_block.back.dxf" }) {
        const Facts& f = facts.at(out(written));
        ASSERT_FALSE(f->HasMember("failed")) << written << ": " << (*f)["failed"].GetString();
        const rapidjson::Value& written_ = Entity(f, dimension.c_str());
        ASSERT_TRUE(written_.IsObject()) << written;
        EXPECT_TRUE(written_["block"].IsString()) << written;
        EXPECT_GT(written_["inside"].GetInt(), 0) << written;
        const rapidjson::Value& unmade = Entity(f, ordinate.c_str());
        ASSERT_TRUE(unmade.IsObject()) << written;
        EXPECT_FALSE(unmade["block"].IsString()) << written << ": an empty block is no block";
    }
    // The page draws the dimension's line, arrows and text above the measured line.
    const std::string missing = kvtest::pageToolsMissing();
    if (!missing.empty())
        GTEST_SKIP() << missing;
    const auto cells = kvtest::probeCells(
        out("dimension_without_block.pdf"), 1, out("dimension_without_block.cells.json"));
    ASSERT_EQ(cells.count("dimension"), 1u);
    EXPECT_GT(cells.at("line").ink, 0);
    EXPECT_GT(cells.at("dimension").ink, 0);
}

TEST_F(OtherWritersRoad, SourceHandlesStayWhereTheEngineKeepsBuiltInRecords)
{
    std::string directLog, webLog;
    roads("handle_4a", directLog, webLog);
    const auto facts = ReadFacts({ fixture("handle_4a"), out("handle_4a.back.dxf") });
    ASSERT_EQ(Entity(facts.at(fixture("handle_4a")), "4A")["type"], "LINE");
    const Facts& back = facts.at(out("handle_4a.back.dxf"));
    for (const auto& m : (*facts.at(fixture("handle_4a")))["entities"].GetObject())
        EXPECT_EQ(Entity(back, m.name.GetString())["type"], m.value["type"]) << m.name.GetString();
}

TEST_F(OtherWritersRoad, WebDrawingKeepsWhatTheEngineCanHold)
{
    std::string directLog, webLog;
    roads("kept_data", directLog, webLog);
    const auto facts = ReadFacts({ fixture("kept_data"), out("kept_data.back.dxf") });
    const Facts& source = facts.at(fixture("kept_data"));
    const Facts& back = facts.at(out("kept_data.back.dxf"));
    ASSERT_FALSE(back->HasMember("failed"));

    // Splines: fit points and end tangents beside the control points, the closed flag.
    const std::string fitted = HandleOf(source, "SPLINE");
    const std::string loop = HandleOf(source, "SPLINE", 1);
    EXPECT_EQ(Entity(back, fitted.c_str())["fit"].GetInt(), 4);
    EXPECT_DOUBLE_EQ(Entity(back, fitted.c_str())["start_tangent"][0].GetDouble(), 1.0);
    EXPECT_DOUBLE_EQ(Entity(back, fitted.c_str())["end_tangent"][1].GetDouble(), 1.0);
    EXPECT_EQ(Entity(back, loop.c_str())["fit"].GetInt(), 4);
    EXPECT_EQ(Entity(back, loop.c_str())["flags"].GetInt() & 1, 1);
    EXPECT_GT(Entity(back, loop.c_str())["control"].GetInt(), 0);

    // True colours the palette has, true black and true white stay true colours.
    for (int i = 0; i < 3; ++i) {
        const std::string line = HandleOf(source, "LINE", i);
        EXPECT_EQ(Entity(back, line.c_str())["true_color"], Entity(source, line.c_str())["true_color"]) << line;
    }

    // The 3 x 2 multiple insert: six inserts of its block where the cells lie.
    const std::string array = HandleOf(source, "INSERT");
    const rapidjson::Value& cells = Entity(back, array.c_str())["inside"];
    ASSERT_EQ(cells.Size(), 6u);
    for (const auto& cell : cells.GetArray())
        EXPECT_EQ(cell[0], "INSERT");
    EXPECT_NE(webLog.find("AcDbMInsertBlock entity kept as a proxy of the pieces it draws"), std::string::npos)
        << webLog;

    // The 3D face: its edges at the corners' heights.
    const std::string face = HandleOf(source, "3DFACE");
    const rapidjson::Value& edges = Entity(back, face.c_str())["inside"];
    ASSERT_EQ(edges.Size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(edges[i][0], "LINE");
        EXPECT_DOUBLE_EQ(edges[i][1].GetDouble(), i + 1.0);
        EXPECT_DOUBLE_EQ(edges[i][2].GetDouble(), (i + 1) % 4 + 1.0);
    }

    // The attributes in their order, under their handles, with their texts.
    const std::string reference = HandleOf(source, "INSERT", 1);
    EXPECT_EQ(Entity(back, reference.c_str())["attributes"], Entity(source, reference.c_str())["attributes"]);
}

TEST_F(OtherWritersRoad, ImageWhoseDefinitionNoDictionaryHoldsCrossesEveryRoad)
{
    std::string directLog, webLog;
    roads("image_without_dictionary", directLog, webLog);
    const auto facts = ReadFacts({ fixture("image_without_dictionary"), out("image_without_dictionary.direct.dxf"),
        out("image_without_dictionary.back.dxf") });
    const std::string image = HandleOf(facts.at(fixture("image_without_dictionary")), "IMAGE");
    ASSERT_FALSE(image.empty());
    for (const char* written : { "image_without_dictionary.direct.dxf", "image_without_dictionary.back.dxf" }) {
        const Facts& f = facts.at(out(written));
        ASSERT_FALSE(f->HasMember("failed")) << written << ": " << (*f)["failed"].GetString();
        const rapidjson::Value& kept = Entity(f, image.c_str());
        ASSERT_TRUE(kept.IsObject()) << written;
        ASSERT_TRUE(kept["definition"].IsString()) << written;
        EXPECT_STREQ(kept["definition"].GetString(), "photos/site plan.png") << written;
    }
    for (const std::string* log : { &directLog, &webLog })
        EXPECT_NE(log->find("is in no dictionary; it is entered in ACAD_IMAGE_DICT as \"site plan\""), std::string::npos)
            << *log;
}

TEST_F(OtherWritersRoad, LayoutWithoutItsBlockRecordIsLinkedWithItsOwn)
{
    std::string directLog, webLog;
    roads("layout_without_block", directLog, webLog);
    // ezdxf cannot read the source; it reads what we write, with the layout and its line.
    const auto facts = ReadFacts({ fixture("layout_without_block"), out("layout_without_block.direct.dxf"),
        out("layout_without_block.back.dxf") });
    EXPECT_TRUE(facts.at(fixture("layout_without_block"))->HasMember("failed"));
    for (const char* written : { "layout_without_block.direct.dxf", "layout_without_block.back.dxf" }) {
        const Facts& f = facts.at(out(written));
        ASSERT_FALSE(f->HasMember("failed")) << written << ": " << (*f)["failed"].GetString();
        ASSERT_TRUE((*f)["layouts"].HasMember("Sheet")) << written;
        EXPECT_EQ((*f)["layouts"]["Sheet"].GetInt(), 1) << written;
    }
    for (const std::string* log : { &directLog, &webLog })
        EXPECT_NE(log->find("layout \"Sheet\""), std::string::npos) << *log;
    EXPECT_NE(directLog.find("it is linked with its own block *Paper_Space"), std::string::npos) << directLog;
}

TEST_F(OtherWritersRoad, BlockNameTheFormatRefusesIsWrittenAsTheNearestFreeName)
{
    std::string directLog, webLog;
    roads("block_name_refused", directLog, webLog);
    const auto facts = ReadFacts({ out("block_name_refused.back.dxf") });
    const Facts& back = facts.at(out("block_name_refused.back.dxf"));
    ASSERT_FALSE(back->HasMember("failed"));
    std::vector<std::string> blocks;
    for (const auto& b : (*back)["blocks"].GetArray())
        blocks.push_back(b.GetString());
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), "2_2-directional valve"), blocks.end());
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), "2_2-directional valve_2"), blocks.end());
    EXPECT_EQ(std::count_if(blocks.begin(), blocks.end(), [](const std::string& b) { return b.rfind("*U", 0) == 0; }), 0);
    EXPECT_NE(webLog.find("the name \"2/2-directional valve\" is refused by the target, written as \"2_2-directional "
                          "valve_2\""),
        std::string::npos)
        << webLog;
}

// The shared drawings of the other writer that showed the faults.
TEST(OtherWritersCorpus, DrawingWhoseEntitiesNameTheirLayerAfterTheirSubclassIsDrawn)
{
    const fs::path source = clitest::corpusFile("qcad/cici_A4L.dxf");
    if (source.empty())
        GTEST_SKIP() << "shared drawings not present";
    const std::string missing = kvtest::pageToolsMissing();
    if (!missing.empty())
        GTEST_SKIP() << missing;
    clitest::TempFolder folder;
    ASSERT_EQ(clitest::runCommand({ clitest::conversionCommand(source, folder.path(), "cici.pdf") }), kOk);
    // Layer 0 is off and frozen: read on it, every entity would be hidden and the page blank.
    const std::vector<kvtest::PageLook> pages = kvtest::lookAtPages((fs::path(folder.path()) / "cici.pdf").string());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_FALSE(pages[0].blank);
}

TEST(OtherWritersCorpus, NorthArrowLettersKeepTheirAngles)
{
    const fs::path source = clitest::corpusFile("qcad/DIN-A3-Nordpfeile.dxf");
    if (source.empty())
        GTEST_SKIP() << "shared drawings not present";
    const std::string missing = kvtest::dxfReaderMissing();
    if (!missing.empty())
        GTEST_SKIP() << missing;
    clitest::TempFolder folder;
    const std::string direct = (fs::path(folder.path()) / "direct.dxf").string();
    const std::string back = (fs::path(folder.path()) / "back.dxf").string();
    ASSERT_EQ(clitest::runCommand({ clitest::conversionCommand(source, folder.path(), "direct.dxf") }), kOk);
    ASSERT_EQ(clitest::runCommand({ clitest::conversionCommand(source, folder.path(), "web.kvweb") }), kOk);
    ASSERT_EQ(clitest::runCommand(
                  { clitest::conversionCommand(fs::path(folder.path()) / "web.kvweb", folder.path(), "back.dxf") }),
        kOk);
    const auto facts = ReadFacts({ source.string(), direct, back });
    int letters = 0;
    for (const auto& m : (*facts.at(source.string()))["entities"].GetObject()) {
        if (m.value["type"] != "MTEXT" || m.value["text"] != "N")
            continue;
        ++letters;
        const double angle = m.value["rotation"].GetDouble();
        // The letters stand at whole multiples of 45 degrees, as the arrows they label.
        EXPECT_NEAR(std::remainder(angle, 45.0), 0.0, 1e-6) << m.name.GetString();
        for (const std::string& written : { direct, back }) {
            const double now = Entity(facts.at(written), m.name.GetString())["rotation"].GetDouble();
            EXPECT_NEAR(std::remainder(now - angle, 360.0), 0.0, 1e-5) << written << " " << m.name.GetString();
        }
    }
    EXPECT_GT(letters, 0);
}

} // namespace

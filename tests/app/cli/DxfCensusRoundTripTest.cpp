// The converter on the DXF drawings of the shared corpus (those of other writers in "qcad", the
// authoring program's in "realworld", "libredwg" and "acadsharp"), checked by an independent reader: every
// entity ezdxf reads in the source comes back from DXF -> DXF and from DXF -> web drawing -> DXF
// under its handle with its type, layer, colour, true colour, linetype and lineweight, as ezdxf
// reads the written files, unless the day log of that road names the entity (by its class and
// handle) or counts what the written version cannot hold (true colours in a file of 2000, kinds it
// writes as proxy entities). The
// kinds a web drawing carries as another kind (README) may come back as that kind.
#include "CliTestSupport.h"
#include "IndependentReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Drawings()
{
    std::vector<std::string> drawings;
    for (const char* folder : { "qcad", "realworld", "libredwg", "acadsharp" }) {
        const fs::path root = clitest::corpusFile(folder);
        if (root.empty()) {
            continue;
        }
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file() && entry.path().extension() == ".dxf") {
                drawings.push_back(fs::relative(entry.path(), root.parent_path()).string());
            }
        }
    }
    std::sort(drawings.begin(), drawings.end());
    // Without the shared drawings one case stands for the set and skips.
    if (drawings.empty()) {
        drawings.push_back("");
    }
    return drawings;
}

// The kinds the web drawing carries as another kind: the engine's proxies come back as block
// references of their pieces, old-style 2D polylines as lightweight ones.
bool CarriedAs(const std::string& from, const std::string& to)
{
    static const char* const kAsInsert[] = { "LEADER", "TOLERANCE", "3DFACE", "MULTILEADER", "MLINE", "ACAD_TABLE",
        "ACAD_PROXY_ENTITY", "REGION", "SHAPE", "MESH", "3DSOLID", "POLYLINE" };
    if (to == "INSERT") {
        return std::find(std::begin(kAsInsert), std::end(kAsInsert), from) != std::end(kAsInsert);
    }
    return from == "POLYLINE" && to == "LWPOLYLINE";
}

std::string Upper(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// Whether a line of the log names the entity: its class (of the kit, the engine or the drawing
// format) followed by its handle, or a line that merges repeats of such lines ("[3 more] AcDbLine #:
// ... (1F; 2A; ...)") with the handle among those it lists, or, where it lists only some, with the
// entity's type.
bool Named(const std::string& log, const std::string& handle, const std::string& type)
{
    const std::regex named("\\b(AcDb|TbDb|OdDb)\\w* " + Upper(handle) + "\\b", std::regex::icase);
    const std::regex listed("\\[\\d+ more\\] (AcDb|TbDb|OdDb)\\w* #[^\\n]*\\((|[^()\\n]*; )" + Upper(handle) + "(;|\\))",
        std::regex::icase);
    const std::regex counted(
        "\\[\\d+ more\\] (AcDb|TbDb|OdDb)\\w* # \\(" + type + "\\)[^\\n]*; \\.\\.\\.\\)", std::regex::icase);
    return std::regex_search(log, named) || std::regex_search(log, listed) || std::regex_search(log, counted);
}

// A file without handles (release 12 and older) is compared by what its entities are: the
// entities of each type, layer, colours, linetype and lineweight, however ezdxf numbers them.
std::string KindDifferences(const kvtest::DxfCensus& source, const kvtest::DxfCensus& written)
{
    const auto kinds = [](const kvtest::DxfCensus& census) {
        std::map<std::string, int> counts;
        for (const auto& [handle, e] : census.entities) {
            ++counts[e.type + " " + Upper(e.layer) + " " + std::to_string(e.color) + " " + std::to_string(e.trueColor)
                + " " + e.linetype + " " + std::to_string(e.lineWeight)];
        }
        return counts;
    };
    const std::map<std::string, int> was = kinds(source);
    const std::map<std::string, int> now = kinds(written);
    std::ostringstream out;
    for (const auto& [kind, count] : was) {
        const auto found = now.find(kind);
        const int written = found == now.end() ? 0 : found->second;
        if (written != count) {
            out << kind << ": " << count << " -> " << written << "\n";
        }
    }
    return out.str();
}

// The differences of one written file from its source, one entry per entity, except what the log
// accounts for.
std::string Differences(const kvtest::DxfCensus& source, const kvtest::DxfCensus& written, const std::string& log,
    bool webRoad)
{
    const bool trueColorsCounted = log.find("true colours written as their nearest index colours") != std::string::npos;
    std::ostringstream out;
    for (const auto& [handle, was] : source.entities) {
        const auto found = written.entities.find(handle);
        std::vector<std::string> fields;
        if (found == written.entities.end()) {
            fields.push_back("missing");
        } else {
            const kvtest::EntityView& now = found->second;
            // A kind the written version has no record for is written as a proxy entity, counted by kind.
            const bool standsIn = now.type == "ACAD_PROXY_ENTITY"
                && std::regex_search(log, std::regex("\\b" + was.type + " entit(y|ies) written as (a )?proxy entit"));
            if (now.type != was.type && !standsIn && !(webRoad && CarriedAs(was.type, now.type))) {
                fields.push_back("type " + was.type + " -> " + now.type);
            }
            // ezdxf knows none of the properties of some kinds.
            if (was.known && now.known) {
                if (Upper(now.layer) != Upper(was.layer)) {
                    fields.push_back("layer " + was.layer + " -> " + now.layer);
                }
                // A true colour decides the colour; its index is the nearest the palette has.
                if (now.trueColor != was.trueColor && !(trueColorsCounted && now.trueColor == -1)) {
                    fields.push_back(
                        "true colour " + std::to_string(was.trueColor) + " -> " + std::to_string(now.trueColor));
                } else if (was.trueColor == -1 && now.trueColor == -1 && now.color != was.color) {
                    fields.push_back("colour " + std::to_string(was.color) + " -> " + std::to_string(now.color));
                }
                if (now.linetype != was.linetype) {
                    fields.push_back("linetype " + was.linetype + " -> " + now.linetype);
                }
                if (now.lineWeight != was.lineWeight) {
                    fields.push_back(
                        "lineweight " + std::to_string(was.lineWeight) + " -> " + std::to_string(now.lineWeight));
                }
            }
        }
        if (fields.empty() || Named(log, handle, was.type)) {
            continue;
        }
        out << was.type << " " << handle << ":";
        for (const std::string& field : fields) {
            out << " " << field << ";";
        }
        out << "\n";
    }
    return out.str();
}

class DxfCensusRoundTrip : public ::testing::TestWithParam<std::string> { };

TEST_P(DxfCensusRoundTrip, EveryEntityCrossesOrItsChangeIsLogged)
{
    const fs::path source = GetParam().empty() ? fs::path() : clitest::corpusFile(GetParam());
    if (source.empty()) {
        GTEST_SKIP() << "shared drawings not present";
    }
    const std::string missing = kvtest::dxfReaderMissing();
    if (!missing.empty()) {
        GTEST_SKIP() << missing;
    }
    clitest::TempFolder folder;
    const std::string ok = "{\"code\":0,\"message\":\"true\"}";
    const auto convert = [&](const fs::path& from, const char* name) {
        clitest::LogCapture log;
        EXPECT_EQ(clitest::runCommand({ clitest::conversionCommand(from, folder.path(), name) }), ok) << name;
        return log.finish();
    };
    const std::string direct = convert(source, "direct.dxf");
    const fs::path web = fs::path(folder.path()) / "web.kvweb";
    std::string webLog = convert(source, "web.kvweb");
    webLog += convert(web, "back.dxf");

    const fs::path directFile = fs::path(folder.path()) / "direct.dxf";
    const fs::path backFile = fs::path(folder.path()) / "back.dxf";
    const std::vector<kvtest::DxfCensus> census
        = kvtest::dxfCensus({ source.string(), directFile.string(), backFile.string() });
    ASSERT_EQ(census.size(), 3u);
    ASSERT_TRUE(census[0].read) << census[0].failure;
    // A file we write that the independent reader refuses is a failure.
    ASSERT_TRUE(census[1].read) << "DXF -> DXF: " << census[1].failure;
    ASSERT_TRUE(census[2].read) << "DXF -> web drawing -> DXF: " << census[2].failure;
    if (!census[0].handles) {
        EXPECT_EQ(KindDifferences(census[0], census[1]), "") << "DXF -> DXF";
        return;
    }
    EXPECT_EQ(Differences(census[0], census[1], direct, false), "") << "DXF -> DXF";
    EXPECT_EQ(Differences(census[0], census[2], webLog, true), "") << "DXF -> web drawing -> DXF";
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, DxfCensusRoundTrip, ::testing::ValuesIn(Drawings()), [](const ::testing::TestParamInfo<std::string>& info) { return clitest::testNameOf(info.param); });

} // namespace

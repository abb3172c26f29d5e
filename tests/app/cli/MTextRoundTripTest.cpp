// Multiline texts through the converter program: a DXF into a web drawing and that web drawing back
// into a DXF keep each multiline text's contents, placement and sizes (sizes in single precision).
// The DXF written is read as plain group pairs, apart from the kit's reader.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The group pairs of the entity with this handle, by group code (the last value of a repeated code).
std::map<int, std::string> entityGroups(const fs::path& dxf, const std::string& handle)
{
    std::ifstream in(dxf);
    std::vector<std::pair<int, std::string>> entity;
    std::string code;
    std::string value;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        const int group = std::stoi(code);
        if (group == 0) {
            for (const auto& [c, v] : entity) {
                if (c == 5 && v == handle) {
                    std::map<int, std::string> groups;
                    for (const auto& [g, text] : entity)
                        groups[g] = text;
                    return groups;
                }
            }
            entity.clear();
        }
        entity.emplace_back(group, value);
    }
    return {};
}

} // namespace

TEST(MTextRoundTrip, AMultilineTextCrossesAWebDrawingAndBack)
{
    const fs::path source = clitest::corpusFile("libredwg/2007/Text.dxf");
    if (source.empty())
        GTEST_SKIP() << "shared drawings not present";
    clitest::TempFolder folder;
    const std::string success = "{\"code\":0,\"message\":\"true\"}";
    EXPECT_EQ(clitest::runProgram({ clitest::conversionCommand(source, folder.path(), "web.kvweb") }).out, success);
    const fs::path web = fs::path(folder.path()) / "web.kvweb";
    ASSERT_TRUE(fs::exists(web));
    EXPECT_EQ(clitest::runProgram({ clitest::conversionCommand(web, folder.path(), "back.dxf") }).out, success);
    const fs::path back = fs::path(folder.path()) / "back.dxf";
    ASSERT_TRUE(fs::exists(back));

    const std::map<int, std::string> text = entityGroups(back, "1C0");
    ASSERT_FALSE(text.empty()) << "the multiline text is missing";
    EXPECT_EQ(text.at(0), "MTEXT");
    EXPECT_EQ(text.at(1),
        "This a multiline text to check if libredwg is able to read this in the current file format version");
    EXPECT_EQ(std::stod(text.at(10)), 7.332977713194921);
    EXPECT_EQ(std::stod(text.at(20)), 14.11579835023011);
    EXPECT_EQ(std::stod(text.at(30)), 0.0);
    EXPECT_EQ(std::stoi(text.at(71)), 1);
    // Sizes come back as their float roundings (written with 16 digits): far from the values read
    // (0.2 is 3e-9 away from its rounding), within printing precision of the roundings.
    EXPECT_NEAR(std::stod(text.at(40)), static_cast<double>(0.2f), 1e-12);
    EXPECT_NEAR(std::stod(text.at(41)), static_cast<double>(13.03188524183636f), 1e-12);
}

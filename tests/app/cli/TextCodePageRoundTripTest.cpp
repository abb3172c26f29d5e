// Non-ASCII text of a Western (ANSI_1252) drawing through a web drawing and back to DXF, in both text
// settings of the web drawing and in both DXF families: a DXF before AC1021 holds the drawing's code
// page bytes and \U+ escapes for characters outside it, exactly what a direct DXF to DXF conversion
// writes; a DXF from AC1021 on is UTF-8 whatever its DWGCODEPAGE says.
#include "CliTestSupport.h"

#include "foundation/KvKernel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using clitest::conversionCommand;
using clitest::runCommand;

const std::string kSucceeded = "{\"code\":0,\"message\":\"true\"}";

// The value of each group 1 and of $ACADVER in a DXF, by entity handle ("ACADVER" for the header).
std::map<std::string, std::string> textsByHandle(const fs::path& dxf)
{
    std::ifstream in(dxf, std::ios::binary);
    std::map<std::string, std::string> texts;
    std::string code;
    std::string value;
    std::string handle;
    bool version = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        const int group = std::stoi(code);
        if (group == 0 || group == 9)
            handle.clear();
        else if (group == 5)
            handle = value;
        else if (group == 1 && !handle.empty())
            texts[handle] = value;
        else if (group == 1 && version)
            texts["ACADVER"] = value;
        version = group == 9 && value == "$ACADVER";
    }
    return texts;
}

// Restores the web text setting and the version a drawing is saved in.
class SettingsScope {
public:
    SettingsScope()
        : m_utf8(Kv::isWebUseUtf8())
        , m_version(Kv::getDefaultDwgVersion())
    {
    }
    ~SettingsScope()
    {
        Kv::setWebUseUtf8(m_utf8);
        Kv::setDefaultDwgVersion(m_version);
    }

private:
    bool m_utf8;
    int m_version;
};

} // namespace

// TEXT 30 holds "94°" (the byte B0) and a \U+2205 escape, MTEXT 31 the same in "45° ∅6".
TEST(TextCodePageRoundTrip, WesternTextArrivesAsInTheSource)
{
    const fs::path source = fs::path(clitest::programFolder()) / KV_TEST_DATA_DIR / "dxf" / "text_1252.dxf";
    clitest::TempFolder folder;
    const fs::path direct = fs::path(folder.path()) / "direct.dxf";
    ASSERT_EQ(runCommand({ conversionCommand(source, folder.path(), "direct.dxf") }), kSucceeded);
    const auto straight = textsByHandle(direct);
    ASSERT_EQ(straight.at("30"), "94\xB0 \\U+2205");
    ASSERT_EQ(straight.at("31"), "45\xB0 \\U+22056");

    const struct {
        int version;
        const char* acadver;
        const char* text;
        const char* mtext;
    } versions[] = {
        { 23, "AC1015", "94\xB0 \\U+2205", "45\xB0 \\U+22056" },
        { 33, "AC1032", "94\xC2\xB0 \xE2\x88\x85", "45\xC2\xB0 \xE2\x88\x85"
                                                    "6" },
    };
    for (const bool utf8 : { false, true }) {
        for (const auto& row : versions) {
            SCOPED_TRACE(std::string(row.acadver) + (utf8 ? ", web text UTF-8" : ", web text narrow"));
            SettingsScope settings;
            Kv::setWebUseUtf8(utf8);
            Kv::setDefaultDwgVersion(row.version);
            ASSERT_EQ(runCommand({ conversionCommand(source, folder.path(), "web.kvweb") }), kSucceeded);
            const fs::path web = fs::path(folder.path()) / "web.kvweb";
            ASSERT_EQ(runCommand({ conversionCommand(web, folder.path(), "back.dxf") }), kSucceeded);
            const auto back = textsByHandle(fs::path(folder.path()) / "back.dxf");
            EXPECT_EQ(back.at("ACADVER"), row.acadver);
            ASSERT_EQ(back.count("30"), 1u);
            ASSERT_EQ(back.count("31"), 1u);
            EXPECT_EQ(back.at("30"), row.text);
            EXPECT_EQ(back.at("31"), row.mtext);
            if (row.version == 23) {
                EXPECT_EQ(back.at("30"), straight.at("30"));
                EXPECT_EQ(back.at("31"), straight.at("31"));
            }
        }
    }
}

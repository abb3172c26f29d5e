/*
 * Checks how a configuration object takes its settings from JSON, given as text or read from a
 * file in the folder held by the kernel record. Only values of the right type inside a "dwg"
 * object count, and applying a second text builds on the state the first one left. Two of the
 * settings live outside the object in shared kernel state, so the fixture saves them, sets known
 * values and restores them. Error reports are captured from the output streams and compared
 * exactly. The last tests cover the text-file reader and the lookup of boolean JSON members.
 */
#include "foundation/KvInIData.h"
#include "TestTempDir.h"
#include "foundation/KernelData.h"
#include "foundation/KvJsonGet.h"
#include "foundation/KvKernel.h"
#include "foundation/KvSingleton.h"
#include "foundation/KvT.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace {

// Returns standard output followed by standard error, so the order between the two streams is
// lost. gtest allows one capture per stream at a time, so run must not call this function itself.
std::string captured(const std::function<void()>& run)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run();
    // Text still waiting in the C buffer would otherwise be missing from the captured result.
    std::fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    return out + testing::internal::GetCapturedStderr();
}

// Replaces earlier content and writes by length, so zero bytes are kept. The stream closes on
// return, so a reader called next sees the whole file.
void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A fresh configuration; the two settings kept in the kernel record are put back afterwards.
class KvInIDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_utf8 = Kv::isWebUseUtf8();
        m_version = Kv::getDefaultDwgVersion();
        // Known starting values, different from those the settings test applies, so that a later
        // true or 25 can only have come from the JSON.
        Kv::setWebUseUtf8(false);
        Kv::setDefaultDwgVersion(33);
    }
    void TearDown() override
    {
        Kv::setWebUseUtf8(m_utf8);
        Kv::setDefaultDwgVersion(m_version);
    }

    bool m_utf8 = false;
    int m_version = 33;
};

} // namespace

TEST_F(KvInIDataTest, DefaultsAndSingleton)
{
    KvInIData config;
    EXPECT_EQ(config.getDwgReadContent(), 0x301C2u);
    EXPECT_FALSE(config.support_tz);
    EXPECT_FALSE(config.ole_base64);
    EXPECT_EQ(config.ole_image_size, 500);
    EXPECT_FALSE(config.create_preloading_data);
    EXPECT_TRUE(config.linux_replace_arial_font);
    EXPECT_FALSE(config.file_new_zip);
    EXPECT_EQ(config.zuzarufile_ext_name, "kvweb");
    EXPECT_EQ(KvSingleton<KvInIData>::getInstance(), KvSingleton<KvInIData>::getInstance());
}

// Flags are judged by their difference from the default 0x301C2: "ex_drawing" false removes
// 0x20000, "read_exdata" true adds 0x800, and the two dictionary keys together add 0x30. JSON
// without a usable "dwg" object is still accepted, silently and with the flags unchanged.
TEST_F(KvInIDataTest, ReadContentFlags)
{
    const struct {
        const char* text;
        uint32_t flags;
    } cases[] = {
        { R"({"dwg":{"ex_drawing":false}})", 0x101C2 },
        { R"({"dwg":{"ex_drawing":true}})", 0x301C2 },
        { R"({"dwg":{"read_exdata":true}})", 0x309C2 },
        { R"({"dwg":{"read_exdata":false}})", 0x301C2 },
        { R"({"dwg":{"partial_load":true,"read_xrecord":true}})", 0x1303C2 },
        { R"({"dwg":{"read_objects_dictionary":true,"read_group_dictionary":true}})", 0x301F2 },
        { R"({"dwg":{"ex_drawing":0,"read_exdata":1,"partial_load":"true"}})", 0x301C2 }, // wrong types
        { R"({"DWG":{"ex_drawing":false}})", 0x301C2 }, // names are case-sensitive
        { R"({"other":1,"dwg":{"ex_drawing":false}})", 0x101C2 },
        { R"({"dwg":[{"ex_drawing":false}]})", 0x301C2 },
        { R"({"dwg":5})", 0x301C2 },
        { "[1,2]", 0x301C2 },
        { " 7 ", 0x301C2 },
        { R"("text")", 0x301C2 },
    };
    for (const auto& c : cases) {
        KvInIData config;
        // Starts opposite to the expected answer, so the check depends on the assignment inside
        // the lambda.
        bool result = false;
        EXPECT_EQ(captured([&] { result = config.initSet(c.text); }), "") << c.text;
        EXPECT_TRUE(result) << c.text;
        EXPECT_EQ(config.getDwgReadContent(), c.flags) << c.text;
    }

    // A second text acts on the current flags: set flags stay unless cleared by their own key.
    KvInIData config;
    config.initSet(R"({"dwg":{"read_exdata":true,"partial_load":true}})");
    config.initSet(R"({"dwg":{"read_exdata":false,"partial_load":false}})");
    // This is the default plus 0x800: the bit of "partial_load" went with its false, while the one
    // set by "read_exdata" is still there after its false.
    EXPECT_EQ(config.getDwgReadContent(), 0x309C2u);
}

TEST_F(KvInIDataTest, SettingsOfTheRightTypeOnly)
{
    KvInIData config;
    EXPECT_TRUE(config.initSet(R"({"dwg":{"support_tz":true,"ole_base64":true,"ole_image_size":64,
        "create_preloading_data":true,"linux_replace_arial_font":false,"file_new_zip":true,
        "zuzarufile_ext_name":"kvw2","use_utf8":true,"default_dwg_save_version":25}})"));
    EXPECT_TRUE(config.support_tz);
    EXPECT_TRUE(config.ole_base64);
    EXPECT_EQ(config.ole_image_size, 64);
    EXPECT_TRUE(config.create_preloading_data);
    EXPECT_FALSE(config.linux_replace_arial_font);
    EXPECT_TRUE(config.file_new_zip);
    EXPECT_EQ(config.zuzarufile_ext_name, "kvw2");
    EXPECT_TRUE(Kv::isWebUseUtf8());
    EXPECT_EQ(Kv::getDefaultDwgVersion(), 25);
    // The configured extension is what file-type detection is given.
    EXPECT_EQ(KvT::GetFileType("plan.KVW2", config.zuzarufile_ext_name.c_str()), KvT::kFileWeb);

    // Absent or of another type: every setting keeps its value, except the extension, which goes
    // back to "kvweb" whenever a "dwg" object is applied.
    EXPECT_TRUE(config.initSet(R"({"dwg":{"support_tz":1,"ole_base64":"yes","ole_image_size":64.0,
        "create_preloading_data":null,"linux_replace_arial_font":0,"file_new_zip":[],
        "zuzarufile_ext_name":5,"use_utf8":"false","default_dwg_save_version":33.0}})"));
    EXPECT_TRUE(config.support_tz);
    EXPECT_TRUE(config.ole_base64);
    EXPECT_EQ(config.ole_image_size, 64);
    EXPECT_TRUE(config.create_preloading_data);
    EXPECT_FALSE(config.linux_replace_arial_font);
    EXPECT_TRUE(config.file_new_zip);
    EXPECT_EQ(config.zuzarufile_ext_name, "kvweb");
    EXPECT_TRUE(Kv::isWebUseUtf8());
    // 33.0 parses as a floating-point number, not an integer, so the version applied before stays.
    EXPECT_EQ(Kv::getDefaultDwgVersion(), 25);

    // Integers must fit 32 bits.
    EXPECT_TRUE(config.initSet(R"({"dwg":{"ole_image_size":4294967296,"default_dwg_save_version":-1}})"));
    // 4294967296 is 2 to the 32nd, one more than 32 bits can hold, so the old size stays. The -1
    // fits a signed integer and is stored; no range check is applied to the version.
    EXPECT_EQ(config.ole_image_size, 64);
    EXPECT_EQ(Kv::getDefaultDwgVersion(), -1);
}

TEST_F(KvInIDataTest, TextThatIsNotJsonIsReported)
{
    // A bare "null" is refused like malformed text, although it is valid JSON. Anything but
    // whitespace after the first value is an error too, even a second complete object.
    const char* texts[] = { "", " \n\t ", "null", "{", R"({"dwg":{}} x)", "{} {}", "[1,]", "tru" };
    for (const char* text : texts) {
        KvInIData config;
        bool result = true;
        EXPECT_EQ(captured([&] { result = config.initSet(text); }), "tabrek_ini.json format error\n") << text;
        EXPECT_FALSE(result) << text;
        EXPECT_EQ(config.getDwgReadContent(), 0x301C2u);
    }
}

// A parser that called itself for each bracket could exhaust the stack at 200000 levels. The
// balanced text is valid JSON and accepted; the unclosed one must fail with the usual report after
// going just as deep.
TEST_F(KvInIDataTest, DeepNestingIsParsedWithoutRecursion)
{
    const std::string open(200000, '[');
    const std::string close(200000, ']');
    KvInIData config;
    EXPECT_TRUE(config.initSet(open + close));
    std::string out = captured([&] { EXPECT_FALSE(config.initSet(open)); });
    EXPECT_EQ(out, "tabrek_ini.json format error\n");
}

TEST_F(KvInIDataTest, ReadsTheFileBesideTheExecutable)
{
    TestTempDir dir;
    ASSERT_FALSE(dir.path().empty());
    // A reference into the shared kernel record: assigning to it redirects readIni to the
    // temporary folder, and the saved copy has to be put back at the end.
    std::string& folder = KernelData::Instance()->m_dllPath;
    const std::string saved = folder;
    folder = dir.path() + "/";
    const std::string file = dir.file("tabrek_ini.json");

    KvInIData config;
    bool result = true;
    // Missing and empty files fail without a message, whereas a file holding only whitespace is
    // reported as a format error.
    EXPECT_EQ(captured([&] { result = config.readIni(); }), ""); // missing
    EXPECT_FALSE(result);

    writeFile(file, "");
    EXPECT_EQ(captured([&] { result = config.readIni(); }), ""); // empty
    EXPECT_FALSE(result);

    writeFile(file, "  \n");
    EXPECT_EQ(captured([&] { result = config.readIni(); }), "tabrek_ini.json format error\n");
    EXPECT_FALSE(result);

    // The word after the zero byte would break the JSON, so success proves that the text ends at
    // that byte.
    writeFile(file, std::string(R"({"dwg":{"ex_drawing":false}})") + '\0' + "ignored");
    EXPECT_TRUE(config.readIni());
    EXPECT_EQ(config.getDwgReadContent(), 0x101C2u);

    // A folder in the file's place reads as empty.
    std::remove(file.c_str());
    // Works only because the file was removed first; mkdir fails on a name already in use.
    ASSERT_EQ(::mkdir(file.c_str(), 0700), 0);
    EXPECT_FALSE(config.readIni());

    folder = saved;
}

// A missing file, an empty one and a folder all give an empty string, so callers cannot tell them
// apart by the result. The 200000-character row guards against text being cut at a buffer size.
TEST(KvTReadTextFile, WholeTextUpToTheFirstZero)
{
    TestTempDir dir;
    const std::string file = dir.file("a.txt");
    EXPECT_EQ(KvT::ReadTextFile(file), "");
    const std::string big(200000, 'x');
    const struct {
        std::string content;
        std::string text;
    } cases[] = {
        { "", "" },
        { "line 1\nline 2\n", "line 1\nline 2\n" },
        { std::string("ab\0cd", 5), "ab" },
        { big, big },
    };
    for (const auto& c : cases) {
        writeFile(file, c.content);
        EXPECT_EQ(KvT::ReadTextFile(file), c.text);
    }
    EXPECT_EQ(KvT::ReadTextFile(dir.path()), "");
}

// A member counts only if it is a JSON boolean; numbers and the string "true" are not converted.
// For "twice" the first member is the number 1, so the lookup fails although a boolean of that
// name follows.
TEST(KvJsonGet, BooleanMembersOnly)
{
    rapidjson::Document doc;
    doc.Parse(R"({"yes":true,"no":false,"one":1,"text":"true","twice":1,"twice":true,"list":[true]})");
    ASSERT_FALSE(doc.HasParseError());
    const struct {
        const char* name;
        bool found;
        bool value;
    } cases[] = {
        { "yes", true, true },
        { "no", true, false },
        { "one", false, true },
        { "text", false, true },
        { "twice", false, true }, // the first member of that name decides
        { "missing", false, true },
        { "YES", false, true },
        { nullptr, false, true },
    };
    for (const auto& c : cases) {
        // Starting at true shows both effects: "no" must change it to false, and a failed lookup
        // must leave it alone, so callers can preset a default.
        bool out = true;
        EXPECT_EQ(KvJsonGet::GetJsonBool(doc, c.name, out), c.found) << (c.name ? c.name : "(null)");
        EXPECT_EQ(out, c.value);
    }
    bool out = false;
    EXPECT_FALSE(KvJsonGet::GetJsonBool(doc["list"], "0", out)); // not an object
}

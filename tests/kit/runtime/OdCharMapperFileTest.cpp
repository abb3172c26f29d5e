#include "kit/runtime/OdCharMapper.h"
#include "kit/runtime/OdCodePageNames.h"
#include "kit/runtime/OdString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string readFile(const char* path)
{
    std::string data;
    if (std::FILE* f = std::fopen(path, "rb")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            data.append(buffer, n);
        std::fclose(f);
    }
    return data;
}

void writeFile(const char* path, const std::string& data)
{
    std::FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
}

// A mapper file of the given records (code-page number, name).
std::string mapperFile(std::initializer_list<std::pair<int, std::string>> records, unsigned version = 1)
{
    std::string data(kOdCodePageFileMagic, sizeof(kOdCodePageFileMagic));
    data += static_cast<char>(version);
    data += '\0';
    data += static_cast<char>(records.size());
    data += '\0';
    for (const auto& [id, name] : records) {
        data += static_cast<char>(id);
        data += static_cast<char>(name.size());
        data += name;
    }
    return data;
}

OdString nameOf(OdCodePageId id)
{
    OdString name;
    EXPECT_EQ(OdCharMapper::codepageIdToDesc(id, name), eOk);
    return name;
}

} // namespace

// The tests run in the folder of the programs, beside the generated "kvcode.bin".
TEST(OdCharMapperFile, GeneratedFileLoadsAndNamesCodePages)
{
    EXPECT_EQ(OdCharMapper::initialize(L"kvcode.bin"), eOk);
    EXPECT_EQ(nameOf(CP_ANSI_1252), OdString(L"ANSI_1252"));
    EXPECT_EQ(nameOf(CP_ANSI_936), OdString(L"ANSI_936"));
    EXPECT_EQ(nameOf(CP_UTF_8), OdString(L"UTF-8"));
    OdCodePageId id = CP_UNDEFINED;
    EXPECT_EQ(OdCharMapper::codepageDescToId(L"ansi_1252", id), eOk);
    EXPECT_EQ(id, CP_ANSI_1252);
    EXPECT_EQ(OdCharMapper::codepageDescToId(L"gb2312", id), eOk);
    EXPECT_EQ(id, CP_GB2312);
    EXPECT_NE(OdCharMapper::codepageDescToId(L"KLINGON", id), eOk);
    OdString name;
    EXPECT_NE(OdCharMapper::codepageIdToDesc(CP_CNT, name), eOk);
}

TEST(OdCharMapperFile, DamagedFilesAreRefusedAndChangeNothing)
{
    const std::string good = readFile("kvcode.bin");
    ASSERT_FALSE(good.empty());
    const char* path = "kvcode_test.bin";
    std::string bigCount = mapperFile({ { 30, "X" } });
    bigCount[10] = 47; // more records than code pages
    const std::string cases[] = {
        "", // empty
        good.substr(0, 11), // cut inside the header
        good.substr(0, good.size() - 1), // cut inside the last record
        good + "x", // trailing bytes
        "kvcodX" + good.substr(6), // wrong magic
        mapperFile({ { 30, "A" } }, 2), // unknown version
        bigCount, mapperFile({}), // no records
        mapperFile({ { 46, "CNT" } }), // no such code page
        mapperFile({ { 30, "A" }, { 30, "B" } }), // a code page twice
        mapperFile({ { 30, "" } }), // empty name
        mapperFile({ { 30, "BAD NAME" } }), // blank inside a name
        mapperFile({ { 30, std::string(33, 'N') } }), // name too long
    };
    for (const std::string& data : cases) {
        writeFile(path, data);
        EXPECT_NE(OdCharMapper::initialize(path), eOk) << data.size();
        EXPECT_EQ(nameOf(CP_ANSI_1252), OdString(L"ANSI_1252"));
    }
    EXPECT_EQ(OdCharMapper::initialize(L"no_such_kvcode.bin"), eFileNotFound);

    // A well-formed file replaces the names in use.
    writeFile(path, mapperFile({ { 30, "WESTERN" } }));
    EXPECT_EQ(OdCharMapper::initialize(path), eOk);
    EXPECT_EQ(nameOf(CP_ANSI_1252), OdString(L"WESTERN"));
    OdString name;
    EXPECT_NE(OdCharMapper::codepageIdToDesc(CP_ANSI_936, name), eOk);
    EXPECT_EQ(OdCharMapper::initialize(L"kvcode.bin"), eOk);
    EXPECT_EQ(nameOf(CP_ANSI_1252), OdString(L"ANSI_1252"));
    std::remove(path);
}

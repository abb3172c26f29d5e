// ./run.sh as a user runs it: the converter's result line on standard output, and on standard error
// where the output went, as the converter resolved the path, however the command named it.
#include "CliTestSupport.h"
#include "foundation/KvStringUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(RunScript, ReportsTheOutputPathTheConverterResolved)
{
    clitest::TempFolder folder;
    const std::string source = folder.path() + "/plan one.dxf";
    std::filesystem::copy_file(clitest::programFolder() + KV_SAMPLE_DIR "/sample.dxf", source);
    const auto hex = [](const std::string& text) { return KvStringUtils::stringToHex(text.c_str()); };
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
    };
    const Case cases[] = {
        // The default name beside the source.
        { { "{\"srcpath\":\"" + source + "\"}" }, source + ".kvweb" },
        // Paths given as hexadecimal text.
        { { "{\"srcpath\":\"" + hex(source) + "\",\"outpath\":\"" + hex(folder.path()) + "\",\"outname\":\""
              + hex("hex") + "\",\"hexstring\":true}" },
            folder.path() + "/hex.kvweb" },
        // Single quotes, and the object split by a shell at a blank.
        { { "{'srcpath':'" + source + "',", "'outname':'split.dxf'}" }, folder.path() + "/split.dxf" },
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts
            = { "/usr/bin/env", std::string("KV_RUN_BUILD=") + clitest::programFolder() + KV_RUN_BUILD, "bash",
                  clitest::programFolder() + KV_RUN_SCRIPT };
        texts.insert(texts.end(), c.arguments.begin(), c.arguments.end());
        const clitest::ProgramRun run = clitest::runExecutable(texts);
        EXPECT_EQ(run.status, 0) << c.arguments[0] << run.err;
        EXPECT_EQ(run.out, "{\"code\":0,\"message\":\"true\"}") << c.arguments[0] << run.err;
        EXPECT_NE(run.err.find("kvconvert: output in " + c.output + "\n"), std::string::npos) << c.arguments[0] << "\n"
                                                                                              << run.err;
        EXPECT_TRUE(std::filesystem::exists(c.output)) << c.output;
        // The converter's own line is read, not passed on.
        EXPECT_EQ(run.err.find("kvconvert output: "), std::string::npos) << run.err;
    }
}

} // namespace

// A request writes only where it says: an output name that is no plain file name, a target that is
// the source itself (also through a hard or symbolic link) and an existing target that may not be
// written fail with the road's write-failure code before anything is read or written.
#include "CliTestSupport.h"

#include "app/cli/KvWriteTarget.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file under a folder with its content.
std::map<std::string, std::string> snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_symlink())
            files[entry.path().string()] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            files[entry.path().string()] = bytesOf(entry.path());
    }
    return files;
}

TEST(WriteTarget, OutputNamesAreFileNames)
{
    for (const char* name : { "plan.kvweb", "plan", "a..b.dwg", ".hidden.pdf", "C.dwg", "名称.svg" })
        EXPECT_EQ(KvWriteTarget::NameFault(name), "") << name;
    const struct {
        std::string name;
        const char* fault;
    } faults[] = {
        { "../x.kvweb", "the output name holds a path separator" },
        { "a/b.dwg", "the output name holds a path separator" },
        { "a\\b.dwg", "the output name holds a path separator" },
        { "/d/x.pdf", "the output name holds a path separator" },
        { "..", "the output name names a folder" },
        { ".", "the output name names a folder" },
        { std::string("h6.kvweb\0.dwg", 13), "the output name holds a zero byte" },
        { "C:x.dwg", "the output name begins with a drive" },
    };
    for (const auto& f : faults)
        EXPECT_EQ(KvWriteTarget::NameFault(f.name), f.fault) << f.name;
}

struct Road {
    const char* name;
    const char* extension; // of the target
    const char* command; // extra members of the request
    int code; // its write-failure code
};

const Road kRoads[] = {
    { "plain", "kvweb", "", 2 },
    { "interconversion", "dwg", "", 233 },
    { "pdf", "pdf", "", 223 },
    { "svg", "svg", "", 276 },
    { "print window", "pdf",
        ",\"cmd\":\"print_to_pdf\",\"bd_pt1_x\":\"0\",\"bd_pt1_y\":\"0\",\"bd_pt2_x\":\"10\",\"bd_pt2_y\":\"10\","
        "\"width\":\"100\",\"height\":\"100\"",
        203 },
    { "cut window", "dwg", ",\"cmd\":\"cut_dwg\",\"bd_pt1_x\":\"0\",\"bd_pt1_y\":\"0\",\"bd_pt2_x\":\"10\",\"bd_pt2_y\":\"10\"",
        213 },
};

class WriteTargetRoads : public testing::Test {
protected:
    void SetUp() override
    {
        root = folder.path();
        out = root / "out";
        fs::create_directories(out);
        source = out / "plan.dxf";
        fs::copy_file(fs::path(clitest::programFolder()) / KV_SAMPLE_DIR / "sample.dxf", source);
    }

    // The request converting the source into out/ under the name; answers the result line.
    std::string run(const std::string& name, const Road& road)
    {
        return clitest::runCommand({ "{\"srcpath\":\"" + source.string() + "\",\"outpath\":\"" + out.string()
            + "\",\"outname\":\"" + name + "\"" + road.command + "}" });
    }

    clitest::TempFolder folder;
    fs::path root;
    fs::path out;
    fs::path source;
};

TEST_F(WriteTargetRoads, RefusedTargetsFailWithTheRoadsCodeAndNothingIsWritten)
{
    const std::string original = bytesOf(source);
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        const std::string ext = road.extension;
        fs::create_hard_link(source, out / ("same." + ext));
        fs::create_symlink(source, out / ("link." + ext));
        std::ofstream(out / ("ro." + ext)) << "keep";
        fs::permissions(out / ("ro." + ext), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        std::vector<std::string> names = { "../x." + ext, "a/b." + ext, (root / ("x." + ext)).string(), "same." + ext,
            "link." + ext, "ro." + ext, "C:x." + ext };
        if (road.code == 233)
            names.push_back("plan.dxf"); // the source's own name in its own folder
        const auto before = snapshot(root);
        for (const std::string& name : names) {
            clitest::RecordingDwg dwg(true);
            clitest::DwgInstall install(&dwg);
            clitest::LogCapture capture;
            EXPECT_EQ(run(name, road), "{\"code\":" + std::to_string(road.code) + ",\"message\":\"false\"}") << name;
            const std::string log = capture.finish();
            EXPECT_NE(kvtest::lineWith(log, "write refused: "), "") << name;
            EXPECT_TRUE(dwg.calls.empty()) << name << ": " << dwg.calls.front();
            EXPECT_EQ(snapshot(root), before) << name;
        }
        EXPECT_EQ(bytesOf(source), original);
        EXPECT_EQ(bytesOf(out / ("ro." + ext)), "keep");
        fs::remove(out / ("same." + ext));
        fs::remove(out / ("link." + ext));
        fs::remove(out / ("ro." + ext));
    }
}

// The same requests with a plain new name reach the bridge.
TEST_F(WriteTargetRoads, APlainNameGoesAhead)
{
    for (const Road& road : kRoads) {
        clitest::RecordingDwg dwg(true);
        clitest::DwgInstall install(&dwg);
        run(std::string("new.") + road.extension, road);
        EXPECT_FALSE(dwg.calls.empty()) << road.name;
    }
}

// A symbolic link to another file is replaced, as a write replaces any file it may write.
TEST(WriteTarget, AWritableTargetIsNoFault)
{
    clitest::TempFolder folder;
    const fs::path source = fs::path(folder.path()) / "a.dxf";
    const fs::path other = fs::path(folder.path()) / "other.dwg";
    std::ofstream(source) << "source";
    std::ofstream(other) << "other";
    fs::create_symlink(other, fs::path(folder.path()) / "link.dwg");
    EXPECT_EQ(KvWriteTarget::TargetFault(source.string(), other.string()), "");
    EXPECT_EQ(KvWriteTarget::TargetFault(source.string(), folder.path() + "/link.dwg"), "");
    EXPECT_EQ(KvWriteTarget::TargetFault(source.string(), folder.path() + "/new.dwg"), "");
    EXPECT_EQ(KvWriteTarget::TargetFault(source.string(), folder.path()), "the target is not a regular file");
    EXPECT_EQ(KvWriteTarget::TargetFault(source.string(), "/dev/null"), "the target is not a regular file");
}

} // namespace

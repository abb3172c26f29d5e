// The count of what an operation lost: every error line written on the thread while a tally runs
// is counted, whatever wrote it; lines of several losses carry their number; repeated lines merge.
#include "foundation/KvLossTally.h"
#include "LogCapture.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The texts of the lines of a log of one level word ("error", "always", ...), in order.
std::vector<std::string> linesOf(const std::string& log, const std::string& level)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const size_t text = line.find('}');
        if (text != std::string::npos && line.compare(1, level.size() + 1, level + ":") == 0)
            lines.push_back(line.substr(text + 1));
    }
    return lines;
}

TEST(KvLossTally, CountsEveryErrorLineOfTheThreadUnderItsKind)
{
    kvtest::LogCapture capture;
    std::map<std::string, std::size_t> failures;
    std::map<std::string, std::size_t> notes;
    std::size_t other = 0;
    {
        KvLossTally tally;
        EXPECT_TRUE(tally.isOuter());
        {
            KvLossTally inner;
            EXPECT_FALSE(inner.isOuter()) << "a tally started inside another joins it";
            KvLossTally::Line(KvLoss::kReferencesDropped, "object 2A refers to handle 99; the reference is dropped");
        }
        KvLossTally::Line(KvLoss::kRecordsLeftOut, "DXF AC1015: SCALE records left out: their data", 33);
        Kv::writeLog("an error line that names no kind", Kv::kLogError);
        Kv::writeLog("a line of its own kind", Kv::kLogError, "hatch pattern");
        Kv::writeLog("an info line", Kv::kLogInfo);
        KvLossTally::Line(KvLoss::kFlawsRepaired, "line 23: ENDSEC outside a section is ignored");
        // Another thread's lines are not this tally's, unless it is a worker that shares it.
        std::thread([&other] {
            Kv::writeLog("elsewhere", Kv::kLogError);
            other = KvLossTally::Total();
        }).join();
        std::thread([state = KvLossTally::Current()] {
            KvLossTally::Share share(state);
            KvLossTally::Line(KvLoss::kRecordsLeftOut, "written by a worker");
        }).join();
        failures = KvLossTally::Failures();
        notes = KvLossTally::Notes();
        EXPECT_EQ(KvLossTally::Total(), 37u);
        EXPECT_EQ(KvLossTally::Count("records left out"), 34u);
    }
    EXPECT_FALSE(KvLossTally::Running());
    Kv::writeLog("after the tally", Kv::kLogError);
    EXPECT_EQ(KvLossTally::Total(), 0u);
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(failures,
        (std::map<std::string, std::size_t> {
            { "hatch pattern", 1 }, { "other errors", 1 }, { "records left out", 34 }, { "references dropped", 1 } }));
    EXPECT_EQ(notes, (std::map<std::string, std::size_t> { { "flaws repaired", 1 } }));

    const std::string log = capture.finish();
    EXPECT_EQ(linesOf(log, "error"),
        (std::vector<std::string> { "object 2A refers to handle 99; the reference is dropped",
            "[33] DXF AC1015: SCALE records left out: their data", "an error line that names no kind",
            "a line of its own kind", "elsewhere", "written by a worker", "after the tally" }));
    // A note is no error line.
    EXPECT_EQ(linesOf(log, "always"), (std::vector<std::string> { "line 23: ENDSEC outside a section is ignored" }));
}

TEST(KvLossTally, RepeatedLinesMergeIntoOneWithTheirNumberAndTheFirstNumbersOfThem)
{
    kvtest::LogCapture capture;
    {
        KvLossTally tally;
        for (int handle : { 0x80F, 0x812, 0x820, 0x830, 0x840 }) {
            std::ostringstream line;
            line << "object " << std::hex << std::uppercase << handle << " refers to handle " << handle + 1
                 << ", which no object of the file has; the reference is dropped";
            KvLossTally::Line(KvLoss::kReferencesDropped, line.str());
        }
        // Other words, another class or another kind: lines of their own.
        KvLossTally::Line(KvLoss::kEntitiesLeftOut, "AcDbShape 889 left out: the engine has no form for its class");
        KvLossTally::Line(KvLoss::kEntitiesLeftOut, "AcDbShape 88A left out: the engine has no form for its class");
        KvLossTally::Line(KvLoss::kEntitiesLeftOut, "AcDbRay 1C0 left out: the engine has no form for its class");
        KvLossTally::Line(KvLoss::kKindsChanged, "AcDbRay 1C1 left out: the engine has no form for its class");
        // Lines of several losses merge too; the merged line gives the sum.
        KvLossTally::Line(KvLoss::kRecordsLeftOut, "KvFileWrite: objects of class A left out", 2);
        KvLossTally::Line(KvLoss::kRecordsLeftOut, "KvFileWrite: objects of class A left out", 3);
        // The lines that tell a failure keep their order, repeated or not.
        Kv::writeLog("/d/a.dwg", Kv::kLogError);
        Kv::writeLog("/d/a.dwg", Kv::kLogError, KvLoss::kFailureMessages);
        Kv::writeLog("/d/a.dwg", Kv::kLogError, KvLoss::kFailureMessages);
        EXPECT_EQ(KvLossTally::Count("references dropped"), 5u);
        EXPECT_EQ(KvLossTally::Count("entities left out"), 3u);
        EXPECT_EQ(KvLossTally::Count("records left out"), 5u);
    }
    EXPECT_EQ(linesOf(capture.finish(), "error"),
        (std::vector<std::string> {
            "object 80F refers to handle 810, which no object of the file has; the reference is dropped",
            "AcDbShape 889 left out: the engine has no form for its class",
            "AcDbRay 1C0 left out: the engine has no form for its class",
            "AcDbRay 1C1 left out: the engine has no form for its class",
            "[2] KvFileWrite: objects of class A left out",
            "/d/a.dwg",
            "/d/a.dwg",
            "/d/a.dwg",
            "[4 more] object # refers to handle #, which no object of the file has; the reference is dropped "
            "(812 813; 820 821; 830 831; ...)",
            "[1 more] AcDbShape # left out: the engine has no form for its class (88A)",
            "[3 more] KvFileWrite: objects of class A left out",
        }));
}

TEST(KvLossTally, TheFirstReasonGivenIsTheReasonOfTheFailure)
{
    kvtest::LogCapture capture;
    {
        KvLossTally tally;
        EXPECT_EQ(KvLossTally::FailureReason(), "");
        KvLossTally::Reason("cannot write /o/a.kvweb: No space left on device");
        KvLossTally::Reason("the encoder failed");
        EXPECT_EQ(KvLossTally::FailureReason(), "cannot write /o/a.kvweb: No space left on device");
        EXPECT_EQ(KvLossTally::Count("failure messages"), 2u);
    }
    EXPECT_EQ(KvLossTally::FailureReason(), "");
    EXPECT_EQ(linesOf(capture.finish(), "error"),
        (std::vector<std::string> { "cannot write /o/a.kvweb: No space left on device", "the encoder failed" }));
}

} // namespace

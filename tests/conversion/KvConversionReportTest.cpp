// The report of the failures a conversion goes on from: one error line each, counts by kind, and
// one end line from the operation that started it.
#include "conversion/KvConversionReport.h"
#include "LogCapture.h"
#include "kit/runtime/OdError.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

namespace {

// The inner report passes its failures to the outer one: one entity and one proxy explosion from
// inside, then one entity from outside, give 2, 1 and a total of 3.
TEST(KvConversionReport, NestedOperationsGiveOneEndLineWithTheCounts)
{
    // Capturing starts before any report exists and finishes after the last one has closed,
    // because the end line is written when the outer report goes out of scope.
    kvtest::LogCapture capture;
    {
        KvConversionReport outer("read", "/d/a.dwg");
        EXPECT_TRUE(outer.IsOuter());
        {
            // The conversion the bridge runs joins the bridge's report.
            KvConversionReport inner("read", "/d");
            EXPECT_FALSE(inner.IsOuter());
            KvConversionReport::Failure("entity", "AcDbLine 2A left out", "the kit refused it");
            KvConversionReport::Failure("proxy explosion", "AcDbRegion 2B: not exploded", "");
        }
        KvConversionReport::Failure("entity", "AcDbArc 2C left out", "no reason");
        EXPECT_EQ(KvConversionReport::Count("entity"), 2);
        EXPECT_EQ(KvConversionReport::Count("proxy explosion"), 1);
        EXPECT_EQ(KvConversionReport::Count("spline data"), 0);
        EXPECT_EQ(KvConversionReport::Total(), 3);
    }
    // Outside a report a failure is still logged, and counted nowhere.
    KvConversionReport::Failure("entity", "AcDbLine 2D left out", "alone");
    // With the outer report closed, nothing of its counts remains for a later conversion to
    // inherit.
    EXPECT_EQ(KvConversionReport::Total(), 0);
    EXPECT_EQ(KvConversionReport::EndLine(), "");
    {
        // A report without failures still writes its end line.
        KvConversionReport clean("write", "/o/b.dxf");
    }
    const std::string log = capture.finish();
    EXPECT_TRUE(kvtest::hasLogLine(log, "AcDbLine 2A left out: the kit refused it")) << log;
    EXPECT_TRUE(kvtest::hasLogLine(log, "AcDbRegion 2B: not exploded")) << log;
    EXPECT_TRUE(kvtest::hasLogLine(log, "AcDbLine 2D left out: alone")) << log;
    EXPECT_NE(log.find("{error:"), std::string::npos) << "failures are error lines";
    EXPECT_TRUE(kvtest::hasLogLine(log, "conversion read /d/a.dwg: 3 failures (entity 2, proxy explosion 1)")) << log;
    EXPECT_TRUE(kvtest::hasLogLine(log, "conversion write /o/b.dxf: no failures")) << log;
    // The colon matters: the outer path also begins with /d, and only a line for the inner path
    // would match "/d:".
    EXPECT_EQ(log.find("conversion read /d:"), std::string::npos) << "the joined report writes no end line";
}

// The reason given to OperationFailed leads the end line and is not counted as a failure: the one
// entity failure still reads as 1.
TEST(KvConversionReport, AFailedOperationSaysWhyInItsEndLine)
{
    kvtest::LogCapture capture;
    {
        KvConversionReport report("read", "/d/old.dwg");
        KvConversionReport::Failure("entity", "AcDbLine 2A left out", "x");
        KvConversionReport::OperationFailed("DWG version AC1009 (release 12 and older) is not read");
    }
    const std::string log = capture.finish();
    EXPECT_TRUE(kvtest::hasLogLine(log, "read /d/old.dwg failed: DWG version AC1009 (release 12 and older) is not read")) << log;
    EXPECT_TRUE(kvtest::hasLogLine(log,
        "conversion read /d/old.dwg: failed (DWG version AC1009 (release 12 and older) is not read), 1 failure "
        "(entity 1); 1 failure message"))
        << log;
}

TEST(KvConversionReport, CaughtNamesTheReasonOfTheException)
{
    kvtest::LogCapture capture;
    KvConversionReport report("write", "/o/b.dwg");
    const auto caught = [](auto&& thrower) {
        try {
            thrower();
        } catch (...) {
            // CaughtReason takes no argument and works on the exception being handled, so it must
            // be called inside a catch block.
            return KvConversionReport::CaughtReason();
        }
        return std::string("nothing thrown");
    };
    EXPECT_EQ(caught([] { throw OdError(OdString(L"frame refused")); }), "frame refused");
    EXPECT_EQ(caught([] { throw std::runtime_error("out of range"); }), "out of range");
    // An int is neither a kit error nor a std::exception, so it has no message and gets a fixed
    // text.
    EXPECT_EQ(caught([] { throw 7; }), "unknown exception");
    // The wording for an error code is the kit's own, so the test only asks that there is some.
    EXPECT_FALSE(caught([] { throw OdError(eInvalidInput); }).empty()) << "a code's message";
    try {
        throw OdError(OdString(L"scale refused"));
    } catch (...) {
        // Caught also adds one failure of the given kind to the running report, which the count
        // below confirms.
        KvConversionReport::Caught("insert scale", "AcDbBlockReference 3F");
    }
    EXPECT_EQ(KvConversionReport::Count("insert scale"), 1);
}

// Each thread has its own running report: a conversion on another thread neither joins nor counts
// into this one.
TEST(KvConversionReport, ReportsOfOtherThreadsAreApart)
{
    KvConversionReport report("read", "/d/a.dwg");
    int otherCount = -1;
    bool otherOuter = false;
    // The second report opens and closes within the thread while the first is still running, so a
    // shared state would show as a joined report or a wrong total.
    std::thread other([&] {
        KvConversionReport own("read", "/d/b.dwg");
        otherOuter = own.IsOuter();
        KvConversionReport::Failure("entity", "AcDbLine 1 left out", "x");
        otherCount = KvConversionReport::Total();
    });
    // The results are plain variables written by the other thread; joining first makes reading
    // them free of a data race.
    other.join();
    EXPECT_TRUE(otherOuter);
    EXPECT_EQ(otherCount, 1);
    EXPECT_EQ(KvConversionReport::Total(), 0);
}

} // namespace

#include "foundation/KvNewLog.h"
#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::tm at(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A running log with a fixed clock (7 May 2024, 14:03:09) and thread id 12345.
class KvNewLogTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.path().empty());
        m_folder = m_dir.file("logs");
        m_log = KvNewLog::InitInstance();
        m_log->setTimeSource([this] { return clock(); });
        m_log->setThreadIdSource([] { return 12345; });
    }
    void TearDown() override { KvNewLog::destroyInstance(); }

    std::string dayFile(const char* day) const { return m_folder + "/tabrek_" + day + ".log"; }

    TestTempDir m_dir;
    std::string m_folder;
    KvNewLog* m_log = nullptr;
    std::tm clock()
    {
        std::lock_guard<std::mutex> lock(m_clockMutex);
        return m_clock;
    }
    void setClock(const std::tm& t)
    {
        std::lock_guard<std::mutex> lock(m_clockMutex);
        m_clock = t;
    }

private:
    std::mutex m_clockMutex;
    std::tm m_clock = at(2024, 5, 7, 14, 3, 9);
};

} // namespace

TEST_F(KvNewLogTest, ExactLineFormatInTheDaysFile)
{
    Kv::writeLog("before the folder is set", Kv::kLogError); // dropped: nothing is kept for later
    m_log->pushStart("early");
    Kv::setLogPath(m_folder + "/", "tabrek_");
    EXPECT_EQ(m_log->getLogPath(), m_folder + "/");
    EXPECT_EQ(m_log->getLogFilePath(), m_folder + "//tabrek_2024_5_7.log");
    m_log->pushStart("abc");
    KvNewLog::destroyInstance();
    EXPECT_EQ(readAll(dayFile("2024_5_7")), "\n{info:time:5 .7  14:3 :9 ),tid:12345  }abc");

    struct stat st;
    ASSERT_EQ(::lstat(m_folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::lstat(dayFile("2024_5_7").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(KvNewLogTest, LevelFilterAndLevelWords)
{
    Kv::setLogPath(m_folder, "tabrek_");
    EXPECT_EQ(m_log->getOutLevel(), 1);
    const struct {
        Kv::LogOutLevel out;
        Kv::LogType level;
        const char* word; // null: dropped
    } cases[] = {
        { 1, 1, "error" },
        { 1, 2, nullptr },
        { 1, 3, nullptr },
        { 1, 4, "always" },
        { 1, 5, "info " },
        { 1, 0, nullptr },
        { 2, 1, "error" },
        { 2, 2, "warn" },
        { 2, 3, nullptr },
        { 2, 5, "info " },
        { 3, 2, "warn" },
        { 3, 3, "info" },
        { 3, 0, "info" },
        { 7, 6, "info" },
    };
    std::string expected;
    for (const auto& c : cases) {
        Kv::setLogLevel(c.out);
        EXPECT_EQ(m_log->isWirte(c.level), c.word != nullptr) << c.out << "/" << c.level;
        const std::string text = "line " + std::to_string(c.out) + "/" + std::to_string(c.level);
        Kv::writeLog(text.c_str(), c.level);
        if (c.word != nullptr)
            expected += std::string("\n{") + c.word + ":time:5 .7  14:3 :9 ),tid:12345  }" + text;
    }
    Kv::setLogLevel(1);
    Kv::startLog("DiZodADA start"); // start lines pass any filter
    Kv::writeLog(nullptr, Kv::kLogError);
    expected += "\n{info:time:5 .7  14:3 :9 ),tid:12345  }              ";
    expected += "\n{info:time:5 .7  14:3 :9 ),tid:12345  }DiZodADA start";
    KvNewLog::destroyInstance();
    EXPECT_EQ(readAll(dayFile("2024_5_7")), expected);
}

TEST_F(KvNewLogTest, DestroyDrainsTheQueueAndSecondCallDoesNothing)
{
    Kv::setLogPath(m_folder, "tabrek_");
    std::string expected;
    for (int i = 0; i < 500; ++i) {
        const std::string text = "line " + std::to_string(i) + " 100% %s";
        m_log->pushWrite(text, Kv::kLogAlways);
        expected += "\n{always:time:5 .7  14:3 :9 ),tid:12345  }" + text;
    }
    KvNewLog::destroyInstance();
    KvNewLog::destroyInstance();
    EXPECT_EQ(readAll(dayFile("2024_5_7")), expected);

    // Without an instance the fallback logger drops queued lines.
    KvNewLog* fallback = KvNewLog::getInstance();
    fallback->setLogPath(m_folder, "fallback_");
    Kv::writeLog("dropped", Kv::kLogError);
    EXPECT_FALSE(std::ifstream(m_folder + "/fallback_" + fallback->getCurrentSystemDay() + ".log").good());
    fallback->setLogPath("", "");
}

// A flush returns once every line queued before it is in the file, and the writer goes on: lines
// queued after it are written too, and a flush with nothing queued returns at once.
TEST_F(KvNewLogTest, FlushWaitsForTheQueuedLinesAndKeepsTheWriter)
{
    Kv::setLogPath(m_folder, "tabrek_");
    KvNewLog::flushInstance();
    std::string expected;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 200; ++i) {
            const std::string text = "line " + std::to_string(round) + "." + std::to_string(i);
            m_log->pushWrite(text, Kv::kLogAlways);
            expected += "\n{always:time:5 .7  14:3 :9 ),tid:12345  }" + text;
        }
        KvNewLog::flushInstance();
        EXPECT_EQ(readAll(dayFile("2024_5_7")), expected) << round;
    }
    // A line taken from the queue by its caller is not waited for.
    m_log->pushWrite("taken", Kv::kLogAlways);
    int id = 0;
    m_log->getWrite(id);
    KvNewLog::flushInstance();
}

// Flushes on several threads while lines are queued: the flushing threads and the writer share the
// queue, and every line is written once, whole and in the order it was queued.
TEST_F(KvNewLogTest, ConcurrentFlushesWriteEachLineOnceInQueueOrder)
{
    Kv::setLogPath(m_folder, "tabrek_");
    KvNewLog::flushInstance();
    constexpr int kLines = 600;
    std::atomic<bool> done { false };
    std::vector<std::thread> flushers;
    for (int t = 0; t < 2; ++t) {
        flushers.emplace_back([&done] {
            while (!done.load())
                KvNewLog::flushInstance();
        });
    }
    std::string expected;
    for (int i = 0; i < kLines; ++i) {
        const std::string text = "queued " + std::to_string(i);
        m_log->pushWrite(text, Kv::kLogAlways);
        expected += "\n{always:time:5 .7  14:3 :9 ),tid:12345  }" + text;
        if (i % 50 == 0)
            KvNewLog::flushInstance();
    }
    done = true;
    for (std::thread& flusher : flushers)
        flusher.join();
    KvNewLog::flushInstance();
    EXPECT_EQ(readAll(dayFile("2024_5_7")), expected);
}

TEST_F(KvNewLogTest, NewDayStartsANewFileAndExistingFilesAreAppendedTo)
{
    Kv::setLogPath(m_folder, "tabrek_");
    // A line written directly first creates the file; the queued lines must not truncate it.
    Kv::directWriteLog("direct", Kv::kLogWarn);
    Kv::writeLog("queued", Kv::kLogError);
    KvNewLog::destroyInstance();
    m_log = KvNewLog::InitInstance();
    m_log->setTimeSource([this] { return clock(); });
    m_log->setThreadIdSource([] { return 7; });
    Kv::setLogPath(m_folder, "tabrek_");
    Kv::directWriteLog("same day", Kv::kLogError);
    // The day is the day of writing: once the clock passes midnight, lines go to the next day's file.
    setClock(at(2024, 5, 8, 0, 0, 1));
    EXPECT_EQ(m_log->getLogFilePath(), dayFile("2024_5_8"));
    Kv::writeLog("next day", Kv::kLogError);
    KvNewLog::destroyInstance();

    EXPECT_EQ(readAll(dayFile("2024_5_7")),
        "\n{warn:time:5 .7  14:3 :9 ),tid:12345  }direct"
        "\n{error:time:5 .7  14:3 :9 ),tid:12345  }queued"
        "\n{error:time:5 .7  14:3 :9 ),tid:7      }same day");
    EXPECT_EQ(readAll(dayFile("2024_5_8")), "\n{error:time:5 .8  0 :0 :1 ),tid:7      }next day");
}

TEST_F(KvNewLogTest, RefusesLinkedOrForeignFoldersAndLinkedFiles)
{
    // The first line lost is told once, with its reason; the later losses are not told again.
    std::vector<std::string> notices;
    m_log->setLostNotice([&notices](const std::string& reason) { notices.push_back(reason); });
    // A folder reached through a symbolic link is refused: the log is off.
    const std::string real = m_dir.file("real");
    ASSERT_EQ(::mkdir(real.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(real.c_str(), m_folder.c_str()), 0);
    Kv::setLogPath(m_folder + "/", "tabrek_");
    EXPECT_EQ(m_log->getLogFilePath(), "");
    Kv::writeLog("through the link", Kv::kLogError);
    Kv::directWriteLog("through the link", Kv::kLogError);

    // A log file that is a symbolic link is not followed.
    Kv::setLogPath(real, "tabrek_");
    const std::string target = m_dir.file("target");
    ASSERT_EQ(::symlink(target.c_str(), (real + "/tabrek_2024_5_7.log").c_str()), 0);
    Kv::directWriteLog("into the link", Kv::kLogError);
    EXPECT_FALSE(std::ifstream(target).good());

    if (::geteuid() == 0) {
        // A folder belonging to another user is refused as well.
        const std::string foreign = m_dir.file("foreign");
        ASSERT_EQ(::mkdir(foreign.c_str(), 0777), 0);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(m_log->createDir(foreign.c_str()));
        Kv::setLogPath(foreign, "tabrek_");
        Kv::directWriteLog("foreign", Kv::kLogError);
        EXPECT_FALSE(std::ifstream(foreign + "/tabrek_2024_5_7.log").good());
    }
    KvNewLog::destroyInstance();
    EXPECT_FALSE(std::ifstream(real + "/tabrek_2024_5_7.log").good());
    EXPECT_EQ(notices, std::vector<std::string>({ m_folder + " is not a folder" }));
}

// A log that cannot be written (here a file-size limit below the first line) loses its lines: the
// process is not killed by the limit's signal, goes on, and is told once why it has no log.
TEST(KvNewLogLimits, AFileSizeLimitLosesLinesWithoutStoppingTheProcess)
{
    TestTempDir dir;
    ASSERT_FALSE(dir.path().empty());
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        const rlimit limit { 64, 64 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        KvNewLog* log = KvNewLog::InitInstance();
        log->setLostNotice([&pipe](const std::string& reason) {
            const std::string line = reason + "\n";
            (void)!::write(pipe[1], line.data(), line.size());
        });
        Kv::setLogPath(dir.file("logs"), "tabrek_");
        for (int i = 0; i < 20; ++i)
            Kv::writeLog("a line longer than the limit of the file, written again and again", Kv::kLogError);
        KvNewLog::destroyInstance();
        ::_exit(7);
    }
    ::close(pipe[1]);
    std::string told;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, static_cast<size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find("writing " + dir.file("logs") + "/tabrek_"), std::string::npos) << told;
    EXPECT_NE(told.find(std::strerror(EFBIG)), std::string::npos) << told;
}

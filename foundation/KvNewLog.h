#pragma once

#include "foundation/KvLog.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// The day-rotated log. Any thread may queue a line; one writer thread drains the queue and appends
// each line to "<folder>/<prefix><year>_<month>_<day>.log". Each line is
// "\n{<level word>:time:<month>.<day> <hour>:<minute>:<second>),tid:<thread id>}<text>".
//
// The log folder must be a real folder owned by this user; it is created with owner-only access
// when missing. A folder that is a symbolic link or belongs to someone else is refused, and the log
// is then off. Log files are only ever appended to and never opened through a link.
//
// A line the log cannot write (the folder refused, the file not opened, a write that fails: a full
// disk, a file-size limit) is lost and the conversion goes on; the first loss is told once, with
// its reason, to the notice set with setLostNotice.
class KvNewLog {
public:
    struct stuWaitWrite {
        std::string text;
        int threadId = 0;
        Kv::LogType level = 0;
    };

    // Seams for the clock and the thread id (tests); empty functions mean local time and the
    // kernel thread id of the calling thread.
    using TimeSource = std::function<std::tm()>;
    using ThreadIdSource = std::function<int()>;
    // Told once, with the reason, when the log first loses a line (from any thread).
    using LostNotice = std::function<void(const std::string& reason)>;

    virtual ~KvNewLog();
    KvNewLog(const KvNewLog&) = delete;
    KvNewLog& operator=(const KvNewLog&) = delete;

    // Creates the instance and starts its writer thread (once); returns the instance.
    static KvNewLog* InitInstance();
    // The instance, or a fallback logger without a writer thread (which drops queued lines).
    static KvNewLog* getInstance();
    // Writes every line still queued, stops the writer and deletes the instance. No-op without one.
    static void destroyInstance();
    // Returns once every line queued before the call is written: the caller writes those the writer
    // has not taken yet, in their order; the writer goes on running. For a process that ends at
    // once afterwards. No-op without an instance.
    static void flushInstance();

    void setLogPath(const std::string& folder, const std::string& prefix);
    std::string getLogPath();
    // Today's file; empty while no folder is set or when the folder was refused.
    std::string getLogFilePath();
    std::string getCurrentSystemDay();
    std::string getCurrentSystemTime();
    // Makes sure the folder exists as a real folder owned by this user (created with mode 0700).
    bool createDir(const char* path);
    void setLostNotice(LostNotice notice);

    void setOutLevel(Kv::LogOutLevel level) { m_outLevel = level; }
    Kv::LogOutLevel getOutLevel();
    bool isWirte(Kv::LogType level) const;

    void setAppInstanceId(int id);
    std::unique_ptr<stuWaitWrite> getWrite(int& id);
    void setExit();
    bool isExit();

    void pushStart(const char* text);
    void pushWrite(const char* text, Kv::LogType level);
    void pushWrite(const std::string& text, Kv::LogType level);
    void directWrite(const char* text, Kv::LogType level);
    // Appends one line to today's file; the third argument is not used.
    void Write(const std::string& text, unsigned int threadId, int, int level);
    void callWriteThreadFuntion();

    void setTimeSource(TimeSource source);
    void setThreadIdSource(ThreadIdSource source);

private:
    KvNewLog() = default;

    // Counting semaphore waking the writer thread.
    struct Semaphore {
        int64_t count = 1;
        int64_t pending = 0;
        std::mutex mutex;
        std::condition_variable wakeUp;
        void post();
        void wait();
    };

    std::tm now();
    int currentThreadId();
    void queue(const char* text, size_t length, Kv::LogType level);
    // Writes the queued lines in their order (the writer thread, or a flush on its caller's thread).
    void drain();
    bool hasWriter();
    void stopWriter();
    // Why the folder cannot hold the log (after creating it when missing); empty when it can.
    static std::string folderProblem(const char* path);
    void lost(const std::string& reason);

    static std::atomic<KvNewLog*> s_pInstance;

    std::mutex m_stateMutex;
    // Held while a line is taken from the queue and written.
    std::mutex m_writeMutex;
    bool m_exit = false;
    Semaphore m_semaphore;
    std::unique_ptr<std::thread> m_thread;
    std::string m_logFilePath;
    std::string m_prefix;
    std::string m_folder;
    std::string m_day;
    std::deque<std::unique_ptr<stuWaitWrite>> m_queue;
    // Lines queued, and lines taken from the queue and done with (written or lost), since the start.
    uint64_t m_queued = 0;
    uint64_t m_done = 0;
    std::condition_variable m_doneChanged;
    int m_appInstanceId = -1;
    std::atomic<Kv::LogOutLevel> m_outLevel { 1 };
    bool m_folderUsable = false;
    TimeSource m_timeSource;
    ThreadIdSource m_threadIdSource;
    LostNotice m_lostNotice;
    bool m_lostNoticed = false;
};

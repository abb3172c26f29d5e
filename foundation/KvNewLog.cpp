#include "foundation/KvNewLog.h"

#include "foundation/KvLossKind.h"
#include "foundation/KvLossTally.h"
#include "foundation/KvStringA.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::atomic<KvNewLog*> KvNewLog::s_pInstance { nullptr };

namespace {

const char* levelWord(int level)
{
    switch (level) {
    case Kv::kLogError:
        return "error";
    case Kv::kLogWarn:
        return "warn";
    case Kv::kLogAlways:
        return "always";
    case Kv::kLogInfo:
        return "info ";
    default:
        return "info";
    }
}

bool writeAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

void KvNewLog::Semaphore::post()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (count++ < 0) {
        ++pending;
        wakeUp.notify_one();
    }
}

void KvNewLog::Semaphore::wait()
{
    std::unique_lock<std::mutex> lock(mutex);
    if (--count < 0) {
        wakeUp.wait(lock, [this] { return pending > 0; });
        --pending;
    }
}

KvNewLog::~KvNewLog()
{
    stopWriter();
}

KvNewLog* KvNewLog::InitInstance()
{
    if (KvNewLog* existing = s_pInstance.load())
        return existing;
    // A file-size limit below the log's size must not kill the process at its next line: the write
    // then fails (EFBIG) and the line is lost, like any other line the log cannot write.
    std::signal(SIGXFSZ, SIG_IGN);
    KvNewLog* log = new KvNewLog();
    s_pInstance.store(log);
    auto thread = std::make_unique<std::thread>(&KvNewLog::callWriteThreadFuntion, log);
    std::lock_guard<std::mutex> lock(log->m_stateMutex);
    log->m_thread = std::move(thread);
    return log;
}

KvNewLog* KvNewLog::getInstance()
{
    if (KvNewLog* log = s_pInstance.load())
        return log;
    static KvNewLog fallback;
    return &fallback;
}

void KvNewLog::destroyInstance()
{
    KvNewLog* log = s_pInstance.load();
    if (log == nullptr)
        return;
    log->stopWriter();
    s_pInstance.store(nullptr);
    delete log;
}

void KvNewLog::flushInstance()
{
    KvNewLog* log = s_pInstance.load();
    if (log == nullptr)
        return;
    // The lines still queued are written here, after the one the writer may be writing: the caller
    // does not wait for the writer to wake up for them.
    if (log->hasWriter())
        log->drain();
    std::unique_lock<std::mutex> lock(log->m_stateMutex);
    const uint64_t queued = log->m_queued;
    log->m_doneChanged.wait(lock, [log, queued] { return !log->m_thread || log->m_done >= queued; });
}

bool KvNewLog::hasWriter()
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_thread != nullptr;
}

void KvNewLog::stopWriter()
{
    std::unique_ptr<std::thread> thread;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (!m_thread)
            return;
        m_exit = true;
    }
    m_semaphore.post();
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        thread = std::move(m_thread);
    }
    if (thread->joinable())
        thread->join();
}

std::tm KvNewLog::now()
{
    TimeSource source;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        source = m_timeSource;
    }
    if (source)
        return source();
    const time_t seconds = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&seconds, &local);
    return local;
}

int KvNewLog::currentThreadId()
{
    ThreadIdSource source;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        source = m_threadIdSource;
    }
    return source ? source() : static_cast<int>(::gettid());
}

void KvNewLog::setTimeSource(TimeSource source)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_timeSource = std::move(source);
}

void KvNewLog::setThreadIdSource(ThreadIdSource source)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_threadIdSource = std::move(source);
}

std::string KvNewLog::getCurrentSystemDay()
{
    const std::tm t = now();
    KvStringA day;
    day.Format("%d_%d_%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return day;
}

std::string KvNewLog::getCurrentSystemTime()
{
    const std::tm t = now();
    KvStringA time;
    time.Format("%-2d.%-2d %-2d:%-2d:%-2d)", t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return time;
}

bool KvNewLog::createDir(const char* path)
{
    return folderProblem(path).empty();
}

std::string KvNewLog::folderProblem(const char* path)
{
    if (path == nullptr || *path == '\0')
        return "no log folder";
    // lstat of a path ending in '/' would follow a link: look at the folder itself.
    std::string folder(path);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return folder + ": " + std::strerror(errno);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return "cannot create " + folder + ": " + std::strerror(errno);
        if (::lstat(folder.c_str(), &st) != 0)
            return folder + ": " + std::strerror(errno);
    }
    if (!S_ISDIR(st.st_mode))
        return folder + " is not a folder";
    if (st.st_uid != ::geteuid())
        return folder + " belongs to another user (uid " + std::to_string(st.st_uid) + ")";
    return std::string();
}

void KvNewLog::setLostNotice(LostNotice notice)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_lostNotice = std::move(notice);
}

void KvNewLog::lost(const std::string& reason)
{
    LostNotice notice;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (m_lostNoticed)
            return;
        m_lostNoticed = true;
        notice = m_lostNotice;
    }
    if (notice)
        notice(reason);
}

void KvNewLog::setLogPath(const std::string& folder, const std::string& prefix)
{
    const std::string day = getCurrentSystemDay();
    std::string problem;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_folder = folder;
        m_day = day;
        problem = folderProblem(folder.c_str());
        m_folderUsable = problem.empty();
        m_prefix = prefix;
        KvStringA path;
        path.Format("%s/%s%s.log", m_folder.c_str(), m_prefix.c_str(), m_day.c_str());
        m_logFilePath = path;
    }
    if (!problem.empty())
        lost(problem);
}

std::string KvNewLog::getLogPath()
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_folder;
}

std::string KvNewLog::getLogFilePath()
{
    const std::string today = getCurrentSystemDay();
    std::string day, folder, prefix;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        day = m_day;
        folder = m_folder;
        prefix = m_prefix;
    }
    if (folder.empty())
        return std::string();
    if (today != day)
        setLogPath(folder, prefix);
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_folderUsable ? m_logFilePath : std::string();
}

Kv::LogOutLevel KvNewLog::getOutLevel()
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_outLevel;
}

bool KvNewLog::isWirte(Kv::LogType level) const
{
    if (level == Kv::kLogAlways || level == Kv::kLogInfo)
        return true;
    const Kv::LogOutLevel out = m_outLevel;
    if (out == 1)
        return level == Kv::kLogError;
    if (out == 2)
        return level == Kv::kLogError || level == Kv::kLogWarn;
    return true;
}

void KvNewLog::setAppInstanceId(int id)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_appInstanceId = id;
}

std::unique_ptr<KvNewLog::stuWaitWrite> KvNewLog::getWrite(int& id)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    id = m_appInstanceId;
    if (!m_thread || m_queue.empty())
        return nullptr;
    std::unique_ptr<stuWaitWrite> record = std::move(m_queue.front());
    m_queue.pop_front();
    // The caller takes the line over: a flush does not wait for it.
    ++m_done;
    m_doneChanged.notify_all();
    return record;
}

void KvNewLog::setExit()
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_exit = true;
}

bool KvNewLog::isExit()
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_exit;
}

void KvNewLog::queue(const char* text, size_t length, Kv::LogType level)
{
    auto record = std::make_unique<stuWaitWrite>();
    record->text.assign(text, length);
    record->threadId = currentThreadId();
    record->level = level;
    std::lock_guard<std::mutex> lock(m_stateMutex);
    // Lines are not kept for later: without a writer or a usable folder they are dropped.
    if (!m_thread || m_folder.empty() || !m_folderUsable)
        return;
    m_queue.push_back(std::move(record));
    ++m_queued;
    m_semaphore.post();
}

void KvNewLog::pushStart(const char* text)
{
    if (text != nullptr)
        queue(text, std::strlen(text), Kv::kLogStart);
}

void KvNewLog::pushWrite(const char* text, Kv::LogType level)
{
    if (text != nullptr && isWirte(level))
        queue(text, std::strlen(text), level);
}

void KvNewLog::pushWrite(const std::string& text, Kv::LogType level)
{
    if (isWirte(level))
        queue(text.data(), text.size(), level);
}

void KvNewLog::directWrite(const char* text, Kv::LogType level)
{
    if (text != nullptr)
        Write(text, static_cast<unsigned int>(currentThreadId()), 0, level);
}

void KvNewLog::Write(const std::string& text, unsigned int threadId, int, int level)
{
    const std::string path = getLogFilePath();
    if (path.empty())
        return;
    // A line that cannot be written is lost; the first loss is told once (setLostNotice).
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        lost(path + ": " + std::strerror(errno));
        return;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        lost(path + " is not a regular file of this user");
        return;
    }
    KvStringA line;
    line.Format(
        "\n{%s:time:%s,tid:%-7d}", levelWord(level), getCurrentSystemTime().c_str(), static_cast<int>(threadId));
    line += text;
    if (!writeAll(fd, line.data(), line.size()))
        lost("writing " + path + ": " + std::strerror(errno));
    ::close(fd);
}

void KvNewLog::drain()
{
    for (;;) {
        // One line is taken and written at a time, by whichever thread drains: the lines keep their
        // order in the file.
        std::lock_guard<std::mutex> writing(m_writeMutex);
        std::unique_ptr<stuWaitWrite> record;
        {
            std::lock_guard<std::mutex> lock(m_stateMutex);
            if (m_queue.empty())
                return;
            record = std::move(m_queue.front());
            m_queue.pop_front();
        }
        Write(record->text, static_cast<unsigned int>(record->threadId), 0, record->level);
        std::lock_guard<std::mutex> lock(m_stateMutex);
        ++m_done;
        m_doneChanged.notify_all();
    }
}

void KvNewLog::callWriteThreadFuntion()
{
    for (;;) {
        if (isExit()) {
            drain();
            return;
        }
        m_semaphore.wait();
        drain();
    }
}

void Kv::InitLog()
{
    KvNewLog::InitInstance();
}

void Kv::writeLog(const char* text, LogType level)
{
    writeLog(text, level, KvLoss::kOtherErrors);
}

void Kv::writeLog(const char* text, LogType level, const char* kind)
{
    if (text == nullptr)
        return;
    // An error line while an operation counts its losses is one of them.
    if (level == kLogError && KvLossTally::Running()) {
        KvLossTally::Line(kind, text);
        return;
    }
    KvNewLog::getInstance()->pushWrite(text, level);
}

void Kv::directWriteLog(const char* text, LogType level)
{
    KvNewLog::getInstance()->directWrite(text, level);
}

void Kv::setLogPath(const std::string& folder, const std::string& prefix)
{
    KvNewLog::getInstance()->setLogPath(folder, prefix);
}

void Kv::setLogLevel(LogOutLevel level)
{
    KvNewLog::getInstance()->setOutLevel(level);
}

void Kv::startLog(const char* text)
{
    KvNewLog* log = KvNewLog::getInstance();
    log->pushStart("              ");
    log->pushStart(text);
}

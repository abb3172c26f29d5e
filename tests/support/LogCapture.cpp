#include "LogCapture.h"

#include "foundation/KvLog.h"
#include "foundation/KvNewLog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kvtest {

LogCapture::LogCapture()
{
    std::string name = (std::filesystem::temp_directory_path() / "kvtestlogXXXXXX").string();
    if (::mkdtemp(name.data()) != nullptr)
        m_folder = name;
    KvNewLog::InitInstance();
    Kv::setLogPath(m_folder + "/logs", "test_");
}

LogCapture::~LogCapture()
{
    finish();
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder);
}

std::string LogCapture::finish()
{
    if (m_finished)
        return std::string();
    m_finished = true;
    const std::string file = KvNewLog::getInstance()->getLogFilePath();
    KvNewLog::destroyInstance();
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool hasLogLine(const std::string& log, const std::string& text)
{
    const std::string line = "}" + text;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
        const size_t end = at + line.size();
        if (end == log.size() || log[end] == '\n')
            return true;
    }
    return false;
}

std::string lineWith(const std::string& log, const std::string& part)
{
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const size_t text = line.find('}');
        const size_t start = text == std::string::npos ? 0 : text + 1;
        if (line.find(part, start) != std::string::npos)
            return line.substr(start);
    }
    return std::string();
}

} // namespace kvtest

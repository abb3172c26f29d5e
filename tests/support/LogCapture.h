#pragma once

#include <string>

namespace kvtest {

// Lines the engine's log writes while a capture is alive, into a temporary folder of its own.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Stops the log and answers everything it wrote.
    std::string finish();

private:
    std::string m_folder;
    bool m_finished = false;
};

// Whether the log holds a line of exactly this text.
bool hasLogLine(const std::string& log, const std::string& text);

// The text of the first log line that holds part, without its level and time; "" when none does.
std::string lineWith(const std::string& log, const std::string& part);

} // namespace kvtest

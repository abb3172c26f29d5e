#pragma once

#include <string>

// The engine's log interface. Lines are queued and written by the log's writer thread into one file
// a day in the log folder; nothing is kept before a folder is set. See KvNewLog.
namespace Kv {

// Level of a line: 1 error, 2 warning, 4 always, 5 info; 0 is used for start lines.
using LogType = int;
// Output level: 1 writes errors only, 2 errors and warnings, anything else every level. Levels 4 and
// 5 are written whatever the output level.
using LogOutLevel = int;

inline constexpr LogType kLogStart = 0;
inline constexpr LogType kLogError = 1;
inline constexpr LogType kLogWarn = 2;
inline constexpr LogType kLogAlways = 4;
inline constexpr LogType kLogInfo = 5;

void InitLog();
// Queues a line; a null text is ignored. The text is written as it stands (never used as a format).
// An error line written while an operation counts its losses (KvLossTally) is counted under kind,
// or under "other errors" by the form without one.
void writeLog(const char* text, LogType level);
void writeLog(const char* text, LogType level, const char* kind);
// Writes a line at once on the calling thread, with no level filter.
void directWriteLog(const char* text, LogType level);
void setLogPath(const std::string& folder, const std::string& prefix);
void setLogLevel(LogOutLevel level);
// Queues a line of 14 blanks and then the text, both as start lines.
void startLog(const char* text);

} // namespace Kv

// The converter program: starts the log and reads the configuration, runs the command of its
// arguments (which starts the engine when it converts) and ends. The exit status is always 0: the
// outcome is in the result line.
#include "app/cli/mainimp.h"
#include "app/engine/Korvel.h"
#include "database/core/KvToolFunctions.h"
#include "foundation/KvInIData.h"
#include "foundation/KvLog.h"
#include "foundation/KvNewLog.h"
#include "foundation/KvSingleton.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    Kv::InitLog();
    // The conversion goes on without its day log; whoever runs it learns so once.
    KvNewLog::getInstance()->setLostNotice(
        [](const std::string& reason) { std::fprintf(stderr, "kvconvert: no day log: %s\n", reason.c_str()); });
    Kv::setLogPath(TabrekGetLogPath(), "tabrek_");
    Kv::startLog("DiZodADA start");
    Kv::writeLog(Kv::GetVersionString(false, false).c_str(), Kv::kLogAlways);
    // Without a configuration file the defaults stay.
    KvSingleton<KvInIData>::getInstance()->readIni();
    const int result = mainimp(argc, argv);
#if KV_EXIT_FREES
    // The sanitizer builds stop the engine and free every object, so that the leak check sees what
    // the stop leaves behind.
    Korvel::UnInitKorvel();
    KvNewLog::destroyInstance();
    return result;
#else
    // Every output is closed and the result line is printed: the log's writer writes every queued
    // line, and the process ends without stopping it and without freeing the engine's and the kit's
    // objects one by one, which the system takes back at once.
    KvNewLog::flushInstance();
    std::fflush(nullptr);
    _exit(result);
#endif
}

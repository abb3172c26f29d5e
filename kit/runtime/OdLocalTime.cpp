#include "kit/runtime/OdLocalTime.h"

#include <ctime>
#include <sys/time.h>

OdLocalTimeFunc g_pLocalTimeFunc = nullptr;

OdLocalTime odrxLocalTime()
{
    OdLocalTime now;
    if (g_pLocalTimeFunc != nullptr) {
        g_pLocalTimeFunc(now);
        return now;
    }
    timeval tv {};
    gettimeofday(&tv, nullptr);
    const time_t seconds = tv.tv_sec;
    std::tm parts {};
    localtime_r(&seconds, &parts);
    now.year = parts.tm_year + 1900;
    now.month = parts.tm_mon + 1;
    now.day = parts.tm_mday;
    now.hour = parts.tm_hour;
    now.minute = parts.tm_min;
    now.second = parts.tm_sec;
    now.millisecond = static_cast<int>(tv.tv_usec / 1000);
    return now;
}

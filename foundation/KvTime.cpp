#include "foundation/KvTime.h"

#include <sys/time.h>

int KvTime::gettimeofdayCocos2d(kv_timeval* time, void*)
{
    if (time != nullptr) {
        timeval now {};
        gettimeofday(&now, nullptr);
        time->tv_sec = now.tv_sec;
        time->tv_usec = now.tv_usec;
    }
    return 0;
}

double KvTime::timersubCocos2d(kv_timeval* start, kv_timeval* end)
{
    if (start == nullptr || end == nullptr)
        return 0;
    const double startMs = static_cast<double>(start->tv_sec) * 1000 + static_cast<double>(start->tv_usec) / 1000;
    const double endMs = static_cast<double>(end->tv_sec) * 1000 + static_cast<double>(end->tv_usec) / 1000;
    return endMs - startMs;
}

#pragma once

#include <cstdint>

// A time of day: seconds and microseconds since the epoch.
struct kv_timeval {
    int64_t tv_sec;
    int64_t tv_usec;
};

// Elapsed-time helpers around the time of day.
class KvTime {
public:
    // Fills time (when not null) with the current time of day; the second argument is ignored.
    // Always returns 0.
    static int gettimeofdayCocos2d(kv_timeval* time, void* unused);

    // Milliseconds from start to end, unrounded; 0 when either is null.
    static double timersubCocos2d(kv_timeval* start, kv_timeval* end);
};

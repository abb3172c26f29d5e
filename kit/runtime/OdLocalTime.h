#pragma once

// A local calendar time (month 1..12, day 1..31).
struct OdLocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The kit's clock. A host may replace it (for example to stamp drawings with a fixed time); while the
// hook is null the system clock answers.
typedef void (*OdLocalTimeFunc)(OdLocalTime& localTime);
extern OdLocalTimeFunc g_pLocalTimeFunc;

// The current local time, through g_pLocalTimeFunc when it is set.
OdLocalTime odrxLocalTime();

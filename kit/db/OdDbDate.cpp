#include "kit/db/OdDbDate.h"

#include "kit/runtime/OdLocalTime.h"

#include <cmath>
#include <ctime>

namespace {

constexpr OdInt64 kMsecPerDay = 86400000;

// Julian day number of a Gregorian calendar date.
OdInt32 toJulianDay(int year, int month, int day)
{
    const int a = (14 - month) / 12;
    const OdInt64 y = static_cast<OdInt64>(year) + 4800 - a;
    const int m = month + 12 * a - 3;
    return static_cast<OdInt32>(day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045);
}

void fromJulianDay(OdInt32 julianDay, int& year, int& month, int& day)
{
    const OdInt64 a = static_cast<OdInt64>(julianDay) + 32044;
    const OdInt64 b = (4 * a + 3) / 146097;
    const OdInt64 c = a - 146097 * b / 4;
    const OdInt64 d = (4 * c + 3) / 1461;
    const OdInt64 e = c - 1461 * d / 4;
    const OdInt64 m = (5 * e + 2) / 153;
    day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
    month = static_cast<int>(m + 3 - 12 * (m / 10));
    year = static_cast<int>(100 * b + d - 4800 + m / 10);
}

// Julian day of 1970-01-01, the epoch of time_t.
constexpr OdInt32 kUnixEpochJulianDay = 2440588;

} // namespace

OdDbDate::OdDbDate(InitialValue init)
{
    if (init == kInitLocalTime)
        getLocalTime();
    else if (init == kInitUniversalTime)
        getUniversalTime();
}

void OdDbDate::getDate(short& month, short& day, short& year) const
{
    int y = 0, m = 0, d = 0;
    fromJulianDay(m_julianDay, y, m, d);
    month = static_cast<short>(m);
    day = static_cast<short>(d);
    year = static_cast<short>(y);
}

void OdDbDate::setDate(int month, int day, int year)
{
    m_julianDay = toJulianDay(year, month, day);
}

void OdDbDate::getTime(short& hour, short& minute, short& second, short& millisecond) const
{
    OdInt32 ms = m_msec;
    hour = static_cast<short>(ms / 3600000);
    ms %= 3600000;
    minute = static_cast<short>(ms / 60000);
    ms %= 60000;
    second = static_cast<short>(ms / 1000);
    millisecond = static_cast<short>(ms % 1000);
}

void OdDbDate::setTime(int hour, int minute, int second, int millisecond)
{
    setMsecsPastMidnight(((hour * 60 + minute) * 60 + second) * 1000 + millisecond);
}

void OdDbDate::setMsecsPastMidnight(OdInt32 msec)
{
    OdInt64 days = msec / kMsecPerDay;
    OdInt64 rest = msec % kMsecPerDay;
    if (rest < 0) {
        rest += kMsecPerDay;
        --days;
    }
    m_julianDay = static_cast<OdInt32>(m_julianDay + days);
    m_msec = static_cast<OdInt32>(rest);
}

void OdDbDate::setJulianDate(OdInt32 julianDay, OdInt32 msec)
{
    m_julianDay = julianDay;
    m_msec = 0;
    setMsecsPastMidnight(msec);
}

double OdDbDate::julianFraction() const
{
    return m_julianDay + static_cast<double>(m_msec) / kMsecPerDay;
}

void OdDbDate::setJulianFraction(double value)
{
    if (!std::isfinite(value) || value < -2147483648.0 || value > 2147483647.0) {
        m_julianDay = 0;
        m_msec = 0;
        return;
    }
    const double days = std::floor(value);
    m_julianDay = static_cast<OdInt32>(days);
    m_msec = static_cast<OdInt32>(std::llround((value - days) * kMsecPerDay));
    if (m_msec >= kMsecPerDay) {
        m_msec -= static_cast<OdInt32>(kMsecPerDay);
        ++m_julianDay;
    }
}

void OdDbDate::getLocalTime()
{
    const OdLocalTime now = odrxLocalTime();
    setDate(now.month, now.day, now.year);
    m_msec = 0;
    setTime(now.hour, now.minute, now.second, now.millisecond);
}

void OdDbDate::getUniversalTime()
{
    getLocalTime();
    localToUniversal();
}

void OdDbDate::localToUniversal()
{
    short month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, ms = 0;
    getDate(month, day, year);
    getTime(hour, minute, second, ms);
    std::tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1))
        return;
    std::tm utc {};
    if (gmtime_r(&t, &utc) == nullptr)
        return;
    setDate(utc.tm_mon + 1, utc.tm_mday, utc.tm_year + 1900);
    m_msec = 0;
    setTime(utc.tm_hour, utc.tm_min, utc.tm_sec, ms);
}

void OdDbDate::universalToLocal()
{
    const OdInt64 seconds = (static_cast<OdInt64>(m_julianDay) - kUnixEpochJulianDay) * 86400 + m_msec / 1000;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local {};
    if (localtime_r(&t, &local) == nullptr)
        return;
    const int ms = m_msec % 1000;
    setDate(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    m_msec = 0;
    setTime(local.tm_hour, local.tm_min, local.tm_sec, ms);
}

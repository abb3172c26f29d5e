#pragma once

#include "kit/runtime/OdTypes.h"

// A date and time as drawing files store them: a Julian day number and the milliseconds past
// midnight. The same class holds spans of time (TDINDWG, TDUSRTIMER): whole days and milliseconds.
// Whether a value is local or universal time is up to the variable that holds it.
class OdDbDate {
public:
    enum InitialValue { kInitZero = 1, kInitLocalTime = 2, kInitUniversalTime = 3 };

    OdDbDate() = default;
    explicit OdDbDate(InitialValue init);

    // Calendar date (Gregorian) and time of day.
    void getDate(short& month, short& day, short& year) const;
    void setDate(int month, int day, int year);
    void getTime(short& hour, short& minute, short& second, short& millisecond) const;
    void setTime(int hour, int minute, int second, int millisecond);

    OdInt32 julianDay() const { return m_julianDay; }
    void setJulianDay(OdInt32 julianDay) { m_julianDay = julianDay; }
    OdInt32 msecsPastMidnight() const { return m_msec; }
    // Milliseconds past midnight; whole days beyond one day move into the day number.
    void setMsecsPastMidnight(OdInt32 msec);
    void setJulianDate(OdInt32 julianDay, OdInt32 msec);
    // Days and fraction of a day, as the DXF header writes it.
    double julianFraction() const;
    void setJulianFraction(double value);

    // The current time of the kit's clock (local) or its universal counterpart.
    void getLocalTime();
    void getUniversalTime();
    // Converts between local and universal time by the time zone of the C library.
    void localToUniversal();
    void universalToLocal();

    bool operator==(const OdDbDate& other) const { return m_julianDay == other.m_julianDay && m_msec == other.m_msec; }
    bool operator!=(const OdDbDate& other) const { return !(*this == other); }
    bool operator<(const OdDbDate& other) const
    {
        return m_julianDay < other.m_julianDay || (m_julianDay == other.m_julianDay && m_msec < other.m_msec);
    }

private:
    OdInt32 m_julianDay = 0;
    OdInt32 m_msec = 0;
};

#pragma once

// A plain range of two doubles, lower then upper. No order is enforced.
struct KgeFanWei {
    double lower = 0.0;
    double upper = 0.0;
};

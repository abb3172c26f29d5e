#include "curvelib/RealToInt.h"

#include <cmath>

int RealToInt(double x)
{
    const double rounded = std::floor(x + 0.500000001);
    if (!(rounded > -32761.0))
        return -32761;
    if (rounded > 32760.0)
        return 32760;
    return int(rounded);
}

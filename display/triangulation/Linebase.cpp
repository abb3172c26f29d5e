/*
 * Creates polygon edges numbered from a shared counter and finds the x that orders each one in the
 * sweep.
 */
#include "display/triangulation/Linebase.h"

#include <algorithm>
#include <utility>

unsigned long long l_id = 0;

Linebase::Linebase(Pointbase* from, Pointbase* to, Type t)
    : id(static_cast<unsigned int>(++l_id))
    , endpoints { from, to }
    , type(t)
{
}

void Linebase::reverse()
{
    std::swap(endpoints[0], endpoints[1]);
}

// The edge (0, 0) to (4, 2) at y = 1 gives 1 * 4 / 2 + 0 = 2.
void Linebase::setKeyValue(double y)
{
    const double x0 = endpoints[0]->x;
    const double y0 = endpoints[0]->y;
    const double x1 = endpoints[1]->x;
    const double y1 = endpoints[1]->y;
    if (y1 != y0)
        key = (y - y0) * (x1 - x0) / (y1 - y0) + x0;
    else
        key = std::min(x0, x1);
}

#pragma once

#include "display/store/SpaceData.h"

#include <random>
#include <vector>

struct Box {
    double x1, y1, x2, y2;
};

// Boxes 0 to 2^12 logic units wide and high, uniformly at random in the 2^25 x 2^25 region centred
// in the index square.
inline std::vector<Box> randomBoxes(size_t count)
{
    std::mt19937_64 rng(12345);
    const double centre = double(SpaceData::c_uiX2) / 2;
    const double half = double(1u << 24);
    std::uniform_real_distribution<double> at(centre - half, centre + half);
    std::uniform_real_distribution<double> size(0.0, double(1u << 12));
    std::vector<Box> boxes(count);
    for (Box& box : boxes) {
        box.x1 = at(rng);
        box.y1 = at(rng);
        box.x2 = box.x1 + size(rng);
        box.y2 = box.y1 + size(rng);
    }
    return boxes;
}

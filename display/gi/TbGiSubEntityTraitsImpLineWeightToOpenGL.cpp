#include "display/gi/TbGiSubEntityTraitsImpLineWeightToOpenGL.h"

#include <cstddef>

namespace {

constexpr std::array<uint8_t, 212> MakeLineWeightClasses()
{
    constexpr int standard[]
        = { 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211 };
    std::array<uint8_t, 212> classes {};
    uint8_t position = 0;
    for (int weight : standard)
        classes[static_cast<std::size_t>(weight)] = ++position;
    return classes;
}

} // namespace

const std::array<uint8_t, 212> TbGiSubEntityTraitsImpLineWeightToOpenGL::s_aryLineWeight = MakeLineWeightClasses();

uint8_t TbGiSubEntityTraitsImpLineWeightToOpenGL::Class(int lineWeight)
{
    if (lineWeight < 0)
        return 0;
    return s_aryLineWeight[static_cast<std::size_t>(lineWeight < 211 ? lineWeight : 211)];
}

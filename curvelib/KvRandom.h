#pragma once

#include <cstdint>

// The curve library's own random generator. Its randomised searches and tessellation reseed it with 0
// and then draw from it, so their results depend on nothing else in the process; the C library's
// generator is never touched. It gives the same sequence as the additive feedback generator behind
// the GNU C library's rand(): after Seed(0) the first draws are 1804289383, 846930886, 1681692777.
// Process-wide state, like rand(): the library runs on one thread.
class KvRandom {
public:
    // Restarts the sequence; a seed of 0 counts as 1.
    static void Seed(unsigned int seed);
    // The next value in [0, 2147483647].
    static int Next();

private:
    static constexpr int kDegree = 31;
    static constexpr int kSeparation = 3;
    static uint32_t s_state[kDegree];
    static int s_front;
    static int s_rear;
};

#include "curvelib/KvRandom.h"

namespace {

// The state after Seed(0), filled before the first draw.
struct SeedAtStart {
    SeedAtStart() { KvRandom::Seed(0); }
};

} // namespace

uint32_t KvRandom::s_state[kDegree];
int KvRandom::s_front = 0;
int KvRandom::s_rear = 0;

static SeedAtStart s_seedAtStart;

void KvRandom::Seed(unsigned int seed)
{
    int32_t word = seed == 0 ? 1 : int32_t(seed);
    s_state[0] = uint32_t(word);
    // Park-Miller minimal standard steps, computed without overflow (Schrage's method).
    for (int i = 1; i < kDegree; ++i) {
        const int32_t hi = word / 127773;
        const int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0)
            word += 2147483647;
        s_state[i] = uint32_t(word);
    }
    s_front = kSeparation;
    s_rear = 0;
    for (int i = 0; i < 10 * kDegree; ++i)
        Next();
}

int KvRandom::Next()
{
    s_state[s_front] += s_state[s_rear];
    const int result = int((s_state[s_front] >> 1) & 0x7fffffff);
    s_front = (s_front + 1) % kDegree;
    s_rear = (s_rear + 1) % kDegree;
    return result;
}

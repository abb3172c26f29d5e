#pragma once

#include "foundation/KvStringA.h"

#include <cstdint>
#include <cstdlib>

// The colour of a generated primitive: the colour index of DXF group 62 (0 by block, 256 by layer),
// the packed colour word it stands for and a colour-book name.
struct VuvAzaDbColorInf {
    int32_t colorIndex = 7;
    uint32_t colorWord = 0xC3000007u;
    KvStringA bookName;

    VuvAzaDbColorInf() = default;
    explicit VuvAzaDbColorInf(int index) { set_62(index); }

    // Stores the index and its word (by block, by layer, else an indexed colour of the index's
    // magnitude) and forgets the book name.
    void set_62(int index)
    {
        colorIndex = index;
        bookName.clear();
        const uint32_t magnitude = static_cast<uint32_t>(std::abs(static_cast<long long>(index)));
        if (magnitude == 0)
            colorWord = 0xC1000000u;
        else if (magnitude == 256)
            colorWord = 0xC0000000u;
        else
            colorWord = 0xC3000000u | (magnitude & 0xFFFFu);
    }
};

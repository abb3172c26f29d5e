#pragma once

// The colour of a generated primitive as a colour index (0 by block, 256 by layer).
struct VuvAzaDbColorInf {
    int colorIndex = 256;
};

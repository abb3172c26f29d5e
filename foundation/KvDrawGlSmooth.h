#pragma once

// Marker type of the smoothed-line drawing mode; it carries no data.
class KvDrawGlSmooth {
public:
    virtual ~KvDrawGlSmooth() = default;
};

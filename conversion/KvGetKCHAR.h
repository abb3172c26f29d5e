#pragma once

#include <cstdint>

// A signed 32-bit integer holder, 0 from the start.
class KvGetKCHAR {
public:
    KvGetKCHAR() = default;
    virtual ~KvGetKCHAR() { }

    int32_t m_value = 0;
};

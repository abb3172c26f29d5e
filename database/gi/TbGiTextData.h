#pragma once

#include <cstdint>

// Text data handed to the text primitive that takes it: one record, owned.
class TbGiTextData {
public:
    struct stuTextData {
        int32_t iVersion = 0;
    };

    // A zero-filled record of version 1.
    TbGiTextData();
    ~TbGiTextData();
    TbGiTextData(const TbGiTextData&) = delete;
    TbGiTextData& operator=(const TbGiTextData&) = delete;

private:
    stuTextData* m_data;
};

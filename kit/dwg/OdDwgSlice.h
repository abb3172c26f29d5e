#pragma once

#include <cstddef>
#include <cstdint>

// A slice of bytes of a DWG file: a section as the container gives it. The bytes live in the file
// buffer or in the storage of the OdDwgFile that holds the section (decompressed sections).
struct OdDwgSlice {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    // Where the slice starts in the file, for messages (the first page of a paged section).
    std::size_t fileOffset = 0;
    bool present() const { return data != nullptr; }
};

#pragma once

#include "foundation/KvStringA.h"

#include <cstddef>
#include <cstdio>
#include <vector>

class TbDbHatch;

// Reader of the body lines of one hatch pattern in the classic pattern file syntax: after a header
// line "*NAME, description", one line per pattern line "angle, x origin, y origin, x offset, y offset
// [, dash lengths]", angles in degrees.
class VuvAzaLoadPattern {
public:
    // The longest line kept in the caller's buffer (longer lines go on as further lines).
    static constexpr std::size_t kMaxLineLength = 2047;

    // Reads lines from the file into the caller's buffer of `size` bytes (at most size - 1 and at
    // most kMaxLineLength characters a line; carriage returns skipped) and adds each body line to the
    // hatch, its angle in radians, until the next header line (beginning with "*"), which stays in
    // the buffer, or the end of the file or a line of fewer than five fields, after which the buffer is
    // empty. Empty lines and lines beginning with ";" are passed over. 1 when a line was added, else 0;
    // 0 with an empty buffer for a null file, 0 for a null or empty buffer.
    static int GetPatternDefinitionHelp(std::FILE* file, TbDbHatch* hatch, char* line, std::size_t size);

    // Loading whole pattern files is not provided: each reads nothing and answers 0.
    static int GetPatternName(KvStringA fileName, std::vector<KvStringA>& names, std::vector<KvStringA>& descriptions,
        std::vector<TbDbHatch*>& hatches);
    static int GetPatternDefinition(KvStringA fileName, KvStringA name, TbDbHatch* hatch);
};

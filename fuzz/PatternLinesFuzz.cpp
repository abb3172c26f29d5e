// The hatch pattern body-line reader on any file contents, into a hatch, with buffers of the usual
// size and of a few bytes; an answer is an answer, nothing else (a crash, a sanitizer report, a
// leak, an exception) is allowed.
#include "database/core/KvArx.h"
#include "database/curves/TbDbHatch.h"
#include "database/curves/VuvAzaLoadPattern.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = (Kv::InitArx(), true);
    (void)started;
    if (size == 0)
        return 0;
    for (std::size_t bufferSize : { std::size_t(2048), std::size_t(7) }) {
        std::vector<std::uint8_t> copy(data, data + size);
        std::FILE* file = fmemopen(copy.data(), copy.size(), "rb");
        if (file == nullptr)
            return 0;
        std::vector<char> line(bufferSize);
        TbDbHatch hatch;
        for (int pattern = 0; pattern < 4; ++pattern)
            VuvAzaLoadPattern::GetPatternDefinitionHelp(file, &hatch, line.data(), line.size());
        std::fclose(file);
    }
    return 0;
}

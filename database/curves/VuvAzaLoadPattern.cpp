#include "database/curves/VuvAzaLoadPattern.h"

#include "database/curves/TbDbHatch.h"
#include "database/curves/VuvAzaLoadLinetype.h"
#include "geometry/facade/TbArray.h"

#include <algorithm>
#include <numbers>
#include <string>

namespace {

// Reads one line into the buffer (at most limit characters, the terminator after them): up to a line
// feed, the character 127 or the end of the file, none of them kept; carriage returns are skipped. A
// longer line loses the character after the limit and goes on as the next line. False when the file
// ended before any character was read.
bool ReadLine(std::FILE* file, char* line, std::size_t limit)
{
    std::size_t length = 0;
    bool any = false;
    int c = 0;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n' || c == 127)
            break;
        if (c == '\r')
            continue;
        if (length == limit)
            break; // the character after the limit is dropped
        line[length++] = static_cast<char>(c);
    }
    line[length] = '\0';
    return any;
}

} // namespace

int VuvAzaLoadPattern::GetPatternDefinitionHelp(std::FILE* file, TbDbHatch* hatch, char* line, std::size_t size)
{
    if (line == nullptr || size == 0)
        return 0;
    line[0] = '\0';
    if (file == nullptr)
        return 0;
    const std::size_t limit = std::min(kMaxLineLength, size - 1);
    bool added = false;
    while (!std::feof(file)) {
        const bool read = ReadLine(file, line, limit);
        if (!read && line[0] == '\0')
            break;
        if (line[0] == '\0' || line[0] == ';')
            continue;
        if (line[0] == '*')
            return added ? 1 : 0;
        const std::vector<std::string> fields = VuvAzaLoadLinetype::SplitFields(line);
        if (fields.size() < 5)
            break;
        TbArray<double> dashes(0, 8);
        for (std::size_t i = 5; i < fields.size(); ++i)
            dashes.append(VuvAzaLoadLinetype::ReadNumber(fields[i].c_str()));
        const double angle = VuvAzaLoadLinetype::ReadNumber(fields[0].c_str()) * std::numbers::pi / 180.0;
        if (hatch != nullptr)
            hatch->addPatternDefinition(angle, VuvAzaLoadLinetype::ReadNumber(fields[1].c_str()),
                VuvAzaLoadLinetype::ReadNumber(fields[2].c_str()), VuvAzaLoadLinetype::ReadNumber(fields[3].c_str()),
                VuvAzaLoadLinetype::ReadNumber(fields[4].c_str()), dashes);
        added = true;
    }
    line[0] = '\0';
    return added ? 1 : 0;
}

int VuvAzaLoadPattern::GetPatternName(KvStringA, std::vector<KvStringA>&, std::vector<KvStringA>&, std::vector<TbDbHatch*>&)
{
    return 0;
}

int VuvAzaLoadPattern::GetPatternDefinition(KvStringA, KvStringA, TbDbHatch*)
{
    return 0;
}

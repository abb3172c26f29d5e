#include "database/curves/VuvAzaLoadLinetype.h"

#include "database/tables/TbDbLinetypeTableRecord.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The fields between commas, blanks (spaces) trimmed at both ends; runs of commas separate once
// and leading or trailing commas give no field.
std::vector<std::string> splitFields(const std::string& text)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        const size_t first = text.find_first_not_of(' ', start);
        if (first != std::string::npos && first < end) {
            const size_t last = text.find_last_not_of(' ', end - 1);
            fields.push_back(text.substr(first, last - first + 1));
        }
        start = end + 1;
    }
    return fields;
}

} // namespace

double VuvAzaLoadLinetype::ReadNumber(const char* field)
{
    if (field == nullptr)
        return 0.0;
    const char* p = field;
    while (*p == ' ')
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    const char* digits = p;
    while (isDigit(*p))
        ++p;
    bool any = p != digits;
    if (*p == '.') {
        ++p;
        const char* fraction = p;
        while (isDigit(*p))
            ++p;
        any = any || p != fraction;
    }
    if (!any)
        return 0.0;
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        if (isDigit(*exponent)) {
            p = exponent;
            while (isDigit(*p))
                ++p;
        }
    }
    // Only the matched digits reach the conversion: no hexadecimal, infinity or NaN forms.
    const std::string number(start, p);
    const double value = std::strtod(number.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}

TbDbLinetypeTableRecord* VuvAzaLoadLinetype::CreateLinetypeRecord(KvStringA definition, TbDbDatabase* /*database*/)
{
    if (definition.size() > kMaxDefinitionLength)
        definition.resize(kMaxDefinitionLength);
    const std::string work(definition.c_str());
    std::vector<double> lengths;
    for (const std::string& field : splitFields(work)) {
        if (field[0] == '[')
            return nullptr;
        lengths.push_back(ReadNumber(field.c_str()));
    }
    if (lengths.empty())
        return nullptr;
    auto* record = new TbDbLinetypeTableRecord();
    record->setNumDashes(static_cast<int>(lengths.size()));
    record->setIsScaledToFit(false);
    for (size_t i = 0; i < lengths.size(); ++i)
        record->setDashLengthAt(static_cast<int>(i), lengths[i]);
    return record;
}

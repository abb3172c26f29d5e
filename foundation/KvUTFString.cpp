#include "foundation/KvUTFString.h"

#include "foundation/KvConvertUTF.h"

#include <vector>

namespace {

template <typename InUnit, typename OutUnit>
using Converter = int (*)(const InUnit**, const InUnit*, OutUnit**, OutUnit*, int);

// Converts the whole input in strict mode into a scratch buffer sized for the worst case (maxOut
// target units per source unit), so that only ill-formed input fails, and replaces the output on
// success.
template <typename InUnit, typename OutUnit, typename InString, typename OutString>
bool convertWhole(const InString& in, OutString& out, size_t maxOut, Converter<InUnit, OutUnit> convert)
{
    static_assert(sizeof(InUnit) == sizeof(typename InString::value_type));
    static_assert(sizeof(OutUnit) == sizeof(typename OutString::value_type));
    if (in.empty()) {
        out.clear();
        return true;
    }
    std::vector<OutUnit> buffer(in.size() * maxOut);
    const auto* source = reinterpret_cast<const InUnit*>(in.data());
    OutUnit* target = buffer.data();
    if (convert(&source, source + in.size(), &target, buffer.data() + buffer.size(), kvStrictConversion)
        != kvConversionOK)
        return false;
    out.assign(reinterpret_cast<const typename OutString::value_type*>(buffer.data()),
        static_cast<size_t>(target - buffer.data()));
    return true;
}

} // namespace

// Worst cases: a UTF-16 unit becomes at most 3 bytes (a pair 4), a UTF-32 value at most 4 bytes or
// 2 UTF-16 units; UTF-8 and UTF-16 input never yield more units than they hold.
bool UTF16ToUTF8(const std::u16string& in, std::string& out)
{
    return convertWhole<KvUTF16, KvUTF8>(in, out, 3, ConvertUTF16toUTF8);
}

bool UTF32ToUTF8(const std::u32string& in, std::string& out)
{
    return convertWhole<KvUTF32, KvUTF8>(in, out, 4, ConvertUTF32toUTF8);
}

bool UTF8ToUTF16(const std::string& in, std::u16string& out)
{
    return convertWhole<KvUTF8, KvUTF16>(in, out, 1, ConvertUTF8toUTF16);
}

bool UTF32ToUTF16(const std::u32string& in, std::u16string& out)
{
    return convertWhole<KvUTF32, KvUTF16>(in, out, 2, ConvertUTF32toUTF16);
}

bool UTF16ToUTF32(const std::u16string& in, std::u32string& out)
{
    return convertWhole<KvUTF16, KvUTF32>(in, out, 1, ConvertUTF16toUTF32);
}

bool UTF8ToUTF32(const std::string& in, std::u32string& out)
{
    return convertWhole<KvUTF8, KvUTF32>(in, out, 1, ConvertUTF8toUTF32);
}

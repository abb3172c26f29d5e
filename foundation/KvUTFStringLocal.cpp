#include "foundation/KvUTFString.h"

#include "foundation/KvT.h"

bool UTF32ToASSCII(const std::u32string& in, std::string& out)
{
    std::string utf8;
    if (!UTF32ToUTF8(in, utf8))
        utf8.clear();
    out = KvT::Utf8ToGb2312(utf8, nullptr);
    return true;
}

bool ASCIIToUTF32(const std::string& in, std::u32string& out)
{
    const std::string utf8 = KvT::Gb2312ToUtf8(in, nullptr);
    if (utf8.empty()) {
        out.clear();
        return true;
    }
    return UTF8ToUTF32(utf8, out);
}

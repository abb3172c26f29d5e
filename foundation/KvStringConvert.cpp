/*
 * Thin adapters that hand whole texts to the KvT converters.
 */
#include "foundation/KvStringConvert.h"

#include "foundation/KvT.h"

std::string KvStringConvert::KvStringToUtf8(const KvStringA& text)
{
    return std::string(text.c_str());
}

std::string KvStringConvert::LocalToUtf8(const KvStringA& text)
{
    return KvT::Gb2312ToUtf8(text, nullptr);
}

KvStringA KvStringConvert::Utf8ToLocal(const std::string& text)
{
    return KvStringA(KvT::Utf8ToGb2312(text, nullptr));
}

void KvStringConvert::AsciiToUtf8(std::vector<std::string>& texts)
{
    // Pure ASCII elements come back unchanged; an element that cannot be converted becomes empty.
    for (std::string& text : texts)
        text = KvT::Gb2312ToUtf8(text, nullptr);
}

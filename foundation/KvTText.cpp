/*
 * Examines and converts text, makes ids and writes debug reports. The number test is left to
 * KvStringType, and BugEx formats through KvStringA before Bug prints the line. The functions keep
 * no data of their own between calls, so code_convert opens and closes a converter every time.
 */
#include "foundation/KvT.h"

#include "foundation/KvStringType.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iconv.h>
#include <sys/time.h>

bool KvT::IsNumerical(const char* text)
{
    // Null is treated as empty text, which is not a number.
    return KvStringType::IsNum(KvStringA(text == nullptr ? "" : text));
}

void KvT::GetUtf8Length(const char* text, int* counts)
{
    if (text == nullptr || counts == nullptr)
        return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        const unsigned char lead = *p;
        int width;
        if (lead < 0xC0)
            width = 1; // ASCII, or a stray continuation byte
        else if (lead < 0xE0)
            width = 2;
        else if (lead < 0xF0)
            width = 3;
        else
            width = 4;
        // The counters are only added to, so the caller clears them before a fresh count. The
        // width serves as the index: "a" and one three-byte character add 2 to counts[0] and 1
        // each to counts[1] and counts[3].
        ++counts[0];
        ++counts[width];
        // Never step over the terminating zero of a sequence cut short.
        for (int i = 0; i < width && *p != 0; ++i)
            ++p;
    }
}

bool KvT::isASCII(const char* text)
{
    if (text == nullptr)
        return true;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        if (*p >= 0x80)
            return false;
    }
    return true;
}

bool isASCII(const char* text)
{
    return KvT::isASCII(text);
}

int KvT::code_convert(
    const char* sourceSet, const char* targetSet, char* input, size_t inputLength, char* output, size_t outputLength)
{
    if (sourceSet == nullptr || targetSet == nullptr || output == nullptr)
        return -1;
    iconv_t cd = ::iconv_open(targetSet, sourceSet);
    // iconv_open reports failure as -1 cast to its handle type, so a null test would miss it.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fputs("iconv_open failed\n", stderr);
        std::perror("iconv_open");
        return -1;
    }
    // Clearing the buffer is what terminates the result, provided the converted bytes leave room
    // for a zero; the written length is not reported.
    std::memset(output, 0, outputLength);
    char* in = input;
    size_t inLeft = input == nullptr ? 0 : inputLength;
    char* out = output;
    size_t outLeft = outputLength;
    int result = 0;
    // A null input converts nothing and succeeds. On an invalid sequence or a full buffer, iconv
    // stops and output keeps what was converted so far; the converter is closed either way.
    if (in != nullptr && ::iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
        std::fputs("iconv failed\n", stderr);
        std::perror("iconv_open");
        result = -1;
    }
    ::iconv_close(cd);
    return result;
}

int KvT::UTF8ToUTF16(const char*, std::u16string&)
{
    return -1;
}

KvStringA KvT::CreateGUID()
{
    struct timeval now;
    ::gettimeofday(&now, nullptr);
    const time_t seconds = now.tv_sec;
    struct tm local;
    ::localtime_r(&seconds, &local);
    const long millis = static_cast<long>(now.tv_sec) * 1000 + static_cast<long>(now.tv_usec) / 1000;
    const float fraction = static_cast<float>(std::rand()) * (1.0f / 2147483648.0f) * 100.0f;
    KvStringA id;
    // The fields are not padded: day 7 at 09:05 starts the id with "795", and rand() = 1073741824
    // ends it with "50.000000".
    id.Format("%d%d%d%ld%f", local.tm_mday, local.tm_hour, local.tm_min, millis, static_cast<double>(fraction));
    return id;
}

void KvT::Bug(const char* text)
{
    if (text == nullptr)
        return;
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
}

void KvT::BugEx(const char* format, ...)
{
    if (format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    KvStringA text;
    text.FormatV(format, args);
    va_end(args);
    // Bug prints with fputs, so percent signs in the finished text are not interpreted again.
    Bug(text.c_str());
}

bool KvT::isWorkThread()
{
    return false;
}

bool KvT::AnalyzeString(KvStringA text, KvStringA separator, std::vector<KvStringA>& pieces)
{
    // Only one character separates, so "ab" splits at each "a". An empty separator looks for zero
    // bytes, and a text without them stays one piece.
    const char delimiter = separator.empty() ? '\0' : separator[0];
    size_t from = 0;
    // "a,,b," split at a comma gives "a", an empty piece and "b"; a trailing separator adds no
    // last empty piece.
    while (from < text.size()) {
        const size_t at = text.find(delimiter, from);
        if (at == std::string::npos) {
            pieces.emplace_back(text.substr(from));
            break;
        }
        pieces.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
    // Pieces left from an earlier call count too, so even an empty text can answer true.
    return !pieces.empty();
}

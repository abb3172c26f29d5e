#pragma once

#include "kit/ge/OdArray.h"
#include "kit/ge/OdResult.h"
#include "kit/runtime/OdCodePageId.h"
#include "kit/runtime/OdTypes.h"

#include <string>

class OdString;

typedef OdArray<char> OdAnsiCharArray;
typedef OdArray<OdChar> OdCharArray;

// Character conversions of the kit: UTF-8, code pages (through the foundation's code-page converter)
// and the code-page names of drawings. The names start as the built-in table and can be replaced by
// the records of a mapper file ("kvcode.bin").
class OdCharMapper {
public:
    // Loads the code-page names of a mapper file. eOk on success; on any failure (missing file, bad
    // header, a record out of bounds, trailing bytes) the names in use stay unchanged.
    static OdResult initialize(const OdString& mapperPath);

    // UTF-8 of wide units (surrogate pairs are joined; a lone surrogate is kept as its three-byte form).
    // The bytes are appended to dst, without a terminating zero. srcSize < 0 means up to the first zero.
    static void unicodeToUtf8(const OdChar* src, int srcSize, OdAnsiCharArray& dst);
    // Wide units of UTF-8 text, appended to dst; a byte that starts no well-formed sequence becomes one
    // unit of its own value. Answers false when such a byte was met. srcSize < 0: up to the first zero.
    static bool utf8ToUnicode(const char* src, int srcSize, OdCharArray& dst);

    // The name under which drawings declare a code page ("ANSI_1252"), and back (ignoring case).
    static OdResult codepageIdToDesc(OdCodePageId id, OdString& desc);
    static OdResult codepageDescToId(const OdString& desc, OdCodePageId& id);

    // CP_CNT stands for the system code page of the system services (UTF-8 without services).
    static OdCodePageId resolveCodePage(OdCodePageId codePage);
    // Narrow text of a code page to wide units (replacing out). Unmappable bytes come through as the
    // code-page converter's escapes, so that converting back gives the same bytes.
    static void multiByteToWide(OdCodePageId codePage, const char* text, int length, std::wstring& out);
    // Wide units to narrow text of a code page (replacing out); unmappable units become "\U+XXXX".
    static void wideToMultiByte(OdCodePageId codePage, const OdChar* text, int length, std::string& out);
};

#pragma once

#include <string>

// Whole-string conversion between UTF-8 (narrow string), UTF-16 and UTF-32. Each converts in strict
// mode and returns true on success; an empty input gives an empty output and true. On ill-formed
// input the result is false and the output is left as it was.
bool UTF16ToUTF8(const std::u16string& in, std::string& out);
bool UTF32ToUTF8(const std::u32string& in, std::string& out);
bool UTF8ToUTF16(const std::string& in, std::u16string& out);
bool UTF32ToUTF16(const std::u32string& in, std::u16string& out);
bool UTF16ToUTF32(const std::u16string& in, std::u32string& out);
bool UTF8ToUTF32(const std::string& in, std::u32string& out);

// Between UTF-32 and the local code page, through UTF-8. UTF32ToASSCII always returns true (text that
// is not valid UTF-32 gives an empty output); ASCIIToUTF32 returns the result of the UTF-8 step.
bool UTF32ToASSCII(const std::u32string& in, std::string& out);
bool ASCIIToUTF32(const std::string& in, std::u32string& out);

#pragma once

#include "kit/runtime/OdString.h"

#include <string>

// Name rules of symbol tables, dictionaries and layouts.
namespace OdDbSymUtil {

// The key names are compared by: upper case for the letters of ASCII, Latin-1, Greek and Cyrillic,
// every other character as it is. The same on every run, whatever the C locale.
std::wstring upperKey(const OdString& name);
// True when two names are equal ignoring case (by upperKey).
bool namesEqual(const OdString& a, const OdString& b);

// The rules of symbol names: not empty, at most 255 characters, no control characters and none of
// < > / \ " : ; ? , = ` ; an asterisk only as the first character (reserved and anonymous names such
// as "*Model_Space", "*Active", "*U3"); a vertical bar only inside the name (names of symbols
// that depend on an external reference, "XREF|LAYER").
bool isValidSymbolName(const OdString& name);
// The nearest name the rules take: each character they refuse becomes "_", a name longer than 255
// characters is cut there, and the empty name becomes "_". A valid name comes back as it is.
OdString validSymbolName(const OdString& name);

} // namespace OdDbSymUtil

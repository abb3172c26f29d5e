#pragma once

#include "foundation/KvStringA.h"

#include <string>

namespace Korvel {

// Splits a path (backslashes read as "/") into the folder before its last "/", the base name and
// the extension after the base name's last ".". An output whose part is missing is left as it
// was: a path without "/" leaves the folder, a name without "." the extension. 0 for an empty path
// (nothing touched), else 1.
int SplitPath(KvStringA path, KvStringA& folder, KvStringA& baseName, KvStringA& extension);

// The whole content of a text file, as its bytes; empty when the file is missing or empty.
std::string ReadTextFile(const std::string& path);
// Writes the text as the file's content, replacing what was there. The content appears under the
// path only once it is completely written: false, with nothing written and an older file kept, when
// the file cannot be made (a missing folder, for one) or the write fails.
bool WriteTextFile(const std::string& path, const std::string& text);

} // namespace Korvel

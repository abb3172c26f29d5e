#pragma once

#include "foundation/KvStringA.h"

namespace Korvel {

// Splits a path (backslashes read as "/") into the folder before its last "/", the base name and
// the extension after the base name's last ".". An output whose part is missing is left as it
// was: a path without "/" leaves the folder, a name without "." the extension. 0 for an empty path
// (nothing touched), else 1.
int SplitPath(KvStringA path, KvStringA& folder, KvStringA& baseName, KvStringA& extension);

} // namespace Korvel

#include "app/engine/KorvelFileOperations.h"

#include <algorithm>

int Korvel::SplitPath(KvStringA path, KvStringA& folder, KvStringA& baseName, KvStringA& extension)
{
    if (path.empty())
        return 0;
    std::replace(path.begin(), path.end(), '\\', '/');
    KvStringA name = path;
    if (const size_t slash = path.rfind('/'); slash != std::string::npos) {
        folder = path.substr(0, slash);
        name = path.substr(slash + 1);
    }
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) {
        extension = name.substr(dot + 1);
        name.resize(dot);
    }
    baseName = name;
    return 1;
}

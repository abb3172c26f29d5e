/*
 * Splits paths and reads or writes whole text files. Writing goes through a temporary file next to
 * the target, which is renamed over it only after a complete write.
 */
#include "app/engine/KorvelFileOperations.h"

#include "foundation/KvFile.h"
#include "foundation/KvT.h"

#include <algorithm>
#include <cstdio>
#include <limits>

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
    // Only the name is searched, so a dot in a folder is not taken for an extension.
    // "C:\dwg\a.b.dwg" gives "C:/dwg", "a.b" and "dwg"; ".cfg" gives an empty base name and "cfg".
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) {
        extension = name.substr(dot + 1);
        name.resize(dot);
    }
    baseName = name;
    return 1;
}

std::string Korvel::ReadTextFile(const std::string& path)
{
    return KvT::ReadTextFile(path);
}

bool Korvel::WriteTextFile(const std::string& path, const std::string& text)
{
    // The length is passed to Write as unsigned, so a longer text would be cut by the cast.
    if (path.empty() || text.size() > std::numeric_limits<unsigned>::max())
        return false;
    // A new file beside the target takes the text and then replaces the target.
    const KvStringA part = KvT::CreateFreshFile(KvStringA(path) + ".", ".part", 0666);
    if (part.empty())
        return false;
    bool written = false;
    {
        KvFile file;
        if (file.Open(part.c_str(), 0x5000)) { // create, text
            written = file.Write(text.data(), static_cast<unsigned>(text.size())) && file.Flush();
            file.Close();
        }
    }
    if (written && std::rename(part.c_str(), path.c_str()) == 0)
        return true;
    // Reached after a failed write as well as a failed rename, so no partial file stays behind.
    std::remove(part.c_str());
    return false;
}

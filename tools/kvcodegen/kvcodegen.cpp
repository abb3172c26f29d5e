// Writes the character-mapper file "kvcode.bin": the code-page names of drawings by DWG code-page
// number, in the layout described with the table in kit/runtime/OdCodePageNames.h.
#include "kit/runtime/OdCodePageNames.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvcodegen <output file>\n");
        return 2;
    }
    std::string data(kOdCodePageFileMagic, sizeof(kOdCodePageFileMagic));
    const unsigned count = sizeof(kOdCodePageNames) / sizeof(kOdCodePageNames[0]);
    const unsigned header[] = { kOdCodePageFileVersion, count };
    for (unsigned value : header) {
        data += static_cast<char>(value & 0xFF);
        data += static_cast<char>((value >> 8) & 0xFF);
    }
    for (const OdCodePageName& entry : kOdCodePageNames) {
        const size_t length = std::strlen(entry.name);
        if (length == 0 || length > kOdCodePageFileMaxName) {
            std::fprintf(stderr, "kvcodegen: bad name for code page %d\n", entry.id);
            return 1;
        }
        data += static_cast<char>(entry.id);
        data += static_cast<char>(length);
        data += entry.name;
    }
    const std::string temporary = std::string(argv[1]) + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        std::perror(temporary.c_str());
        return 1;
    }
    const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), argv[1]) != 0) {
        std::perror(argv[1]);
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}

#pragma once

#include "kit/dxf/OdDxfFileType.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The drawings the DXF benchmarks run on.
namespace dxfbench {

// The ASCII ".dxf" named by KV_DXF_BENCH_FILE when that is set (a large drawing made elsewhere, such
// as the road benchmark's), else the largest one under the shared drawings folder; empty when there
// is none.
inline std::string LargestAsciiDxf()
{
    static const std::string path = [] {
        if (const char* chosen = std::getenv("KV_DXF_BENCH_FILE"); chosen != nullptr && *chosen != '\0') {
            return std::string(chosen);
        }
        std::string best;
        std::uintmax_t bestSize = 0;
        const std::string root = KV_CORPUS_DIR;
        if (root.empty() || !std::filesystem::is_directory(root)) {
            return best;
        }
        for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
            if (!e.is_regular_file() || e.path().extension() != ".dxf" || e.file_size() <= bestSize) {
                continue;
            }
            std::ifstream in(e.path(), std::ios::binary);
            char head[22] = {};
            in.read(head, sizeof head);
            if (odDxfFileType(head, static_cast<std::size_t>(in.gcount())) == OdDxfFileType::kAscii) {
                best = e.path().string();
                bestSize = e.file_size();
            }
        }
        return best;
    }();
    return path;
}

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace dxfbench

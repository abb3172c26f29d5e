#include "DxfTestFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace dxftest {

std::vector<std::string> corpusDxfFiles()
{
    std::vector<std::string> files;
    const std::string root = KV_CORPUS_DIR;
    if (root.empty() || !std::filesystem::is_directory(root)) {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".dxf") {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string corpusPath(const std::string& relative)
{
    const std::string root = KV_CORPUS_DIR;
    if (root.empty() || !std::filesystem::is_directory(root)) {
        return {};
    }
    return root + "/" + relative;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::pair<int, std::string>> scanAsciiPairs(const std::string& text)
{
    std::vector<std::pair<int, std::string>> pairs;
    std::istringstream in(text);
    std::string code;
    std::string value;
    auto chomp = [](std::string& s) {
        if (!s.empty() && s.back() == '\r') {
            s.pop_back();
        }
    };
    while (std::getline(in, code)) {
        chomp(code);
        if (code.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        if (!std::getline(in, value)) {
            break;
        }
        chomp(value);
        pairs.emplace_back(std::stoi(code), value);
    }
    return pairs;
}

} // namespace dxftest

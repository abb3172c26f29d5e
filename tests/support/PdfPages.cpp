#include "PdfPages.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

namespace kvtest {

std::vector<PdfPage> pdfPages(const std::string& bytes)
{
    static const std::regex page(R"(/Type\s*/Page(?!s)[^>]*?/MediaBox\s*\[\s*(\S+)\s+(\S+)\s+(\S+)\s+(\S+)\s*\])");
    std::vector<PdfPage> pages;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), page); it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        pages.push_back({ std::atof(match[3].str().c_str()) - std::atof(match[1].str().c_str()),
            std::atof(match[4].str().c_str()) - std::atof(match[2].str().c_str()) });
    }
    return pages;
}

int qpdfCheck(const std::string& path)
{
    if (std::system("command -v qpdf >/dev/null 2>&1") != 0)
        return -1;
    const std::string command = "qpdf --check '" + path + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? 1 : 0;
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace kvtest

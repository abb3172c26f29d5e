#pragma once

#include <string>
#include <utility>
#include <vector>

// Helpers shared by the DXF tests. They read files on their own, apart from the reader under test.
namespace dxftest {

// Every ".dxf" file under the shared drawings folder (empty when the folder is absent), sorted.
std::vector<std::string> corpusDxfFiles();
// The path of a file under the shared drawings folder, or empty when the folder is absent.
std::string corpusPath(const std::string& relative);
std::string readFile(const std::string& path);

// A plain scan of an ASCII DXF: lines in pairs, the code trimmed and converted, the value with its
// line end removed. Comments (999) are kept. Stops at the end of the text.
std::vector<std::pair<int, std::string>> scanAsciiPairs(const std::string& text);

} // namespace dxftest

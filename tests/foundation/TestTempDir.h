#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A private folder for one test, removed with everything in it when the test ends.
class TestTempDir {
public:
    TestTempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kvtest_XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TestTempDir()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    TestTempDir(const TestTempDir&) = delete;
    TestTempDir& operator=(const TestTempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

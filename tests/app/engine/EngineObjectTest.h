#pragma once

#include "EngineTestHost.h"

#include "app/engine/Korvel.h"
#include "app/engine/KvOcxObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// The engine started with a recording host and one engine object, and a temporary folder of the
// test's own (named by the prefix and the process), removed at the end.
class EngineObjectTest : public ::testing::Test {
protected:
    explicit EngineObjectTest(const char* folderPrefix, int width = 1700, int height = 1200)
        : m_prefix(folderPrefix)
        , m_width(width)
        , m_height(height)
    {
    }
    void SetUp() override
    {
        Korvel::InitKorvel(new RecordingHost(events, "host"));
        std::string text;
        object = Korvel::CreateKorvel(m_width, m_height, text, nullptr, true, 0, 0, nullptr);
        ASSERT_NE(object, nullptr);
        folder = std::filesystem::temp_directory_path() / (m_prefix + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        Korvel::UnInitKorvel();
        std::filesystem::remove_all(folder);
    }

    TbDbDatabase* db() const { return object->getDatabase(); }
    std::string path(const char* name) const { return (folder / name).string(); }

    std::vector<std::string> events;
    KvOcxObject* object = nullptr;
    std::filesystem::path folder;

private:
    std::string m_prefix;
    int m_width;
    int m_height;
};

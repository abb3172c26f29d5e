/*
 * Checks how SplitPath cuts a path at its last separator and last dot, turning backslashes into
 * slashes.
 */
#include "app/engine/KorvelFileOperations.h"

#include <gtest/gtest.h>

namespace {

TEST(KorvelSplitPath, FolderBaseNameAndExtension)
{
    KvStringA folder = "f";
    KvStringA baseName = "b";
    KvStringA extension = "e";
    EXPECT_EQ(Korvel::SplitPath("C:\\data\\plan.old.dwg", folder, baseName, extension), 1);
    EXPECT_EQ(folder, "C:/data");
    EXPECT_EQ(baseName, "plan.old");
    EXPECT_EQ(extension, "dwg");

    // Parts that are missing leave their outputs as they were.
    folder = "f";
    extension = "e";
    EXPECT_EQ(Korvel::SplitPath("readme", folder, baseName, extension), 1);
    EXPECT_EQ(folder, "f");
    EXPECT_EQ(baseName, "readme");
    EXPECT_EQ(extension, "e");

    EXPECT_EQ(Korvel::SplitPath("/a.dwg", folder, baseName, extension), 1);
    // A leading slash gives an empty folder, whereas "readme", without a slash, left the old
    // value.
    EXPECT_EQ(folder, "");
    EXPECT_EQ(baseName, "a");

    baseName = "b";
    // An empty path answers 0 and writes no base name.
    EXPECT_EQ(Korvel::SplitPath("", folder, baseName, extension), 0);
    EXPECT_EQ(baseName, "b");
}

} // namespace

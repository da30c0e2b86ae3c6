/*
 * Checks how facts about the program's location become data and settings folders, and how a
 * settings folder is created on disk. The decision works on plain values, so a table of made-up
 * paths covers it; the creation test uses a real temporary folder.
 */
#include "platform/programfolders.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TFoldersCase {
    const char* Name;
    TFolderFacts Facts;
    const char* Data;
    const char* Settings;
    bool Portable;
};

// The facts are the program's folder, whether it is a build folder, whether it is writable,
// XDG_CONFIG_HOME and the home folder. Portable needs both flags true. An installed program swaps
// its last folder for share/wren/, so /usr/bin gives /usr/share/wren/.
const TFoldersCase kCases[] = {
    {"build folder, writable: portable", {"/src/build/bin", true, true, "/x/cfg", "/home/u"},
     "/src/build/bin/", "/src/build/bin/", true},
    {"build folder, read-only: data beside, settings per user",
     {"/media/ro/wren/", true, false, "", "/home/u"}, "/media/ro/wren/", "/home/u/.config/wren/",
     false},
    {"installed under /usr, XDG_CONFIG_HOME set", {"/usr/bin", false, false, "/x/cfg", "/home/u"},
     "/usr/share/wren/", "/x/cfg/wren/", false},
    {"installed under /usr, XDG_CONFIG_HOME unset", {"/usr/bin/", false, false, "", "/home/u"},
     "/usr/share/wren/", "/home/u/.config/wren/", false},
    {"relative XDG_CONFIG_HOME is ignored", {"/usr/bin", false, false, "cfg", "/home/u"},
     "/usr/share/wren/", "/home/u/.config/wren/", false},
    {"writable prefix still keeps settings per user",
     {"/home/u/.local/bin", false, true, "", "/home/u"}, "/home/u/.local/share/wren/",
     "/home/u/.config/wren/", false},
};

TEST(ProgramFolders, DecidesDataAndSettingsFolders) {
    for (const TFoldersCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        const TProgramFolders folders = DecideProgramFolders(c.Facts);
        EXPECT_EQ(folders.Data, c.Data);
        EXPECT_EQ(folders.Settings, c.Settings);
        EXPECT_EQ(folders.Portable, c.Portable);
    }
}

TEST(ProgramFolders, MakesMissingSettingsFoldersPrivate) {
    // mkdtemp overwrites the XXXXXX in place, so the string must be writable and afterwards holds
    // the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "wren-pf-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string nested = pattern + "/config/wren/";
    ASSERT_TRUE(MakePrivateFolder(nested));
    ASSERT_TRUE(MakePrivateFolder(nested)); // an existing folder is fine
    // Both levels were missing, so the parent must be made private too, not just the last folder.
    for (const std::string& made : {pattern + "/config", pattern + "/config/wren"}) {
        struct stat info {};
        ASSERT_EQ(stat(made.c_str(), &info), 0) << made;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    std::filesystem::remove_all(pattern);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The rules by which file names are kept relative to the project's folder.
#include "project/uFileLoader.h"
#include "project/uFileNames.h"

#include <gtest/gtest.h>

TEST(FileNames, RulesAgainstTheProjectFolder) {
    TFileLoad::ProjectPath = "/home/user/plant/";
    const struct {
        const char* name;
        const char* path;
        const char* relative;
        const char* absolute;
        const char* stripped;
    } cases[] = {
        {"/home/user/plant/log.txt", "/home/user/plant/", "log.txt", "/home/user/plant/log.txt",
         "/home/user/plant/log"},
        {"log.txt", "", "log.txt", "/home/user/plant/log.txt", "log"},
        {"/other/log.txt", "/other/", "/other/log.txt", "/other/log.txt", "/other/log"},
        // Below the project's folder: relative with its folders, and back again.
        {"/home/user/plant/sub/x", "/home/user/plant/sub/", "sub/x", "/home/user/plant/sub/x",
         "/home/user/plant/sub/x"},
        {"sub/x.png", "sub/", "sub/x.png", "/home/user/plant/sub/x.png", "sub/x"},
        {"/home/user/plant/a..b.txt", "/home/user/plant/", "a..b.txt", "/home/user/plant/a..b.txt",
         "/home/user/plant/a..b"},
        // Beside or above it, or a folder whose name only begins the same: absolute.
        {"/home/user/plant/../x", "/home/user/plant/../", "/home/user/plant/../x",
         "/home/user/plant/../x", "/home/user/plant/../x"},
        {"/home/user/plantation/x", "/home/user/plantation/", "/home/user/plantation/x",
         "/home/user/plantation/x", "/home/user/plantation/x"},
        {"/home/user/plant/", "/home/user/plant/", "/home/user/plant/", "/home/user/plant/",
         "/home/user/plant/"},
        {"/a.dir/file", "/a.dir/", "/a.dir/file", "/a.dir/file", "/a.dir/file"},
        {"C:\\data\\p.qndr", "C:\\data\\", "C:\\data\\p.qndr", "C:\\data\\p.qndr", "C:\\data\\p"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractPath(c.name), c.path) << c.name;
        EXPECT_EQ(MakeRelative(c.name), c.relative) << c.name;
        EXPECT_EQ(MakeAbsolute(c.name), c.absolute) << c.name;
        EXPECT_EQ(StripExtension(c.name), c.stripped) << c.name;
    }
    // A project named on the command line from the working folder has a relative folder.
    TFileLoad::ProjectPath = "examples/";
    EXPECT_EQ(MakeRelative("examples/demo.qndr"), "demo.qndr");
    EXPECT_EQ(MakeRelative("examples/pics/a.png"), "pics/a.png");
    EXPECT_EQ(MakeAbsolute("pics/a.png"), "examples/pics/a.png");
    // A project not saved yet has no folder: every name stays as given.
    TFileLoad::ProjectPath.clear();
    EXPECT_EQ(MakeRelative("/home/user/plant/log.txt"), "/home/user/plant/log.txt");
}

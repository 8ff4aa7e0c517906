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
        {"/home/user/plant/sub/x", "/home/user/plant/sub/", "/home/user/plant/sub/x",
         "/home/user/plant/sub/x", "/home/user/plant/sub/x"},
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
    TFileLoad::ProjectPath.clear();
}

// The folder memories of the file dialogs: only a folder that exists now is remembered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <stdlib.h>

#include "file/folder_memory.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace calvera::file;

using FolderMemory = TempFolderTest;

TEST_F(FolderMemory, ExistingFolderIsRemembered) {
    const std::string folder = dir_.string();
    EXPECT_EQ(remembered_folder_of_text(folder), folder);
    EXPECT_EQ(remembered_folder_of_text(folder + "\n"), folder);
    EXPECT_EQ(remembered_folder_of_text(folder + "\r\nsecond line"), folder);
    const std::string memory = (dir_ / "cirdirectory.ini").string();
    std::ofstream(memory) << folder;  // the program writes the folder without a line end
    EXPECT_EQ(remembered_folder(memory), folder);
}

TEST_F(FolderMemory, AnythingElseIsForgotten) {
    const std::string file = (dir_ / "plain.txt").string();
    std::ofstream(file) << "x";
    for (const std::string& text :
         {std::string(), (dir_ / "gone").string(), file, std::string("relative/folder"), std::string("."),
          dir_.string() + std::string("\0/x", 3), dir_.string() + std::string(300, 'x')}) {
        EXPECT_EQ(remembered_folder_of_text(text), "") << text;
    }
    EXPECT_EQ(remembered_folder((dir_ / "missing.ini").string()), "");
    EXPECT_EQ(remembered_folder(dir_.string()), "");  // a folder cannot be read as a file
}

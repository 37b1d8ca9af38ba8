/*
 * Checks how XdgFolders turns the environment and the files of a home folder into settings, data,
 * documents, temporary and program folders, and what it answers when a folder cannot be made. The
 * fixture supplies a temporary home; a test first changes variables or puts files in the way and
 * then builds an XdgFolders, so the object starts from the changed state. Results are compared as
 * text and, where a folder must exist, on disk through the two stat helpers. The last tests cover
 * the functions that probe a folder and make unique files, and FixedFolders behind the Folders
 * interface.
 */
#include "platform/folders.h"

#include "platform/paths.h"
#include "platform/services_test_support.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

namespace calvera::platform {
namespace {

using testing::TempHome;

// Answers 0 when stat fails, which matches no mode expected here. The mask drops the file type but
// keeps the set-id and sticky bits, so equality with 0700 rules those out too.
mode_t permissions_of(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

bool is_folder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

class XdgFoldersTest : public ::testing::Test {
protected:
    TempHome home;
    std::string home_path(const std::string& relative) { return home.tree.path("home/" + relative); }
};

TEST_F(XdgFoldersTest, SettingsFolderIsTheMakersConfigFolderCreatedPrivate) {
    XdgFolders folders;
    const std::string settings = folders.settings_folder();
    // Settings, temporary and program folders end in a slash, so a file name can be appended
    // directly; the data and documents folders do not.
    EXPECT_EQ(settings, home_path(".config/Pellarin/"));
    EXPECT_TRUE(is_folder(settings));
    EXPECT_EQ(permissions_of(settings), 0700u);
    EXPECT_TRUE(folder_is_writable(settings));
}

TEST_F(XdgFoldersTest, UnsetOrRelativeConfigVariableMeansDotConfigInHome) {
    // The cast gives the null entry the type of its neighbours; without it the braced list has no
    // common type. An empty or relative value counts as unset.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/config"}) {
        home.env.set("XDG_CONFIG_HOME", value);
        XdgFolders folders;
        EXPECT_EQ(folders.settings_folder(), home_path(".config/Pellarin/")) << (value ? value : "(unset)");
    }
}

TEST_F(XdgFoldersTest, UnusableConfigFolderNeverFallsBackToTemporaryOrProgramFolders) {
    // The configuration folder is a plain file, so nothing can be made below it.
    const std::string blocked = home.tree.write("blocked", "not a folder");
    home.env.set("XDG_CONFIG_HOME", blocked);
    XdgFolders folders(xdg_locations::from_environment(), home.tree.make_folder("program/bin"));
    const std::string settings = folders.settings_folder();
    // The path is answered although the folder cannot be made, so a caller has to ask
    // folder_is_writable before storing anything.
    EXPECT_EQ(settings, blocked + "/Pellarin/");
    EXPECT_FALSE(folder_is_writable(settings));
    EXPECT_NE(settings.rfind(home.tree.path("tmp"), 0), 0u) << "settings under the temporary folder";
    EXPECT_NE(settings.rfind(home.tree.path("program"), 0), 0u) << "settings beside the program";
}

TEST_F(XdgFoldersTest, AppdataIsTheMakersDataFolder) {
    XdgFolders folders;
    EXPECT_EQ(folders.appdata_folder(), home_path(".local/share/Pellarin"));
    EXPECT_TRUE(is_folder(home_path(".local/share/Pellarin")));
}

TEST_F(XdgFoldersTest, AppdataFallsBackToTheDataFolderWhenTheMakerFolderCannotBeMade) {
    home.tree.write("home/.local/share/Pellarin", "a file in the way");
    XdgFolders folders;
    EXPECT_EQ(folders.appdata_folder(), home_path(".local/share"));
}

TEST_F(XdgFoldersTest, DocumentsFolderComesFromUserDirs) {
    // $HOME has to be expanded, the space kept and the other lines skipped. The test writes only
    // this file, so the documents folder found below was made by the call.
    home.tree.write("home/.config/user-dirs.dirs",
                    "# written by xdg-user-dirs-update\n"
                    "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                    "XDG_DOCUMENTS_DIR=\"$HOME/Eigene Dateien\"\n");
    XdgFolders folders;
    EXPECT_EQ(folders.documents_folder(), home_path("Eigene Dateien/Pellarin"));
    EXPECT_TRUE(is_folder(home_path("Eigene Dateien/Pellarin")));
}

TEST_F(XdgFoldersTest, DocumentsFolderTakesAnAbsoluteUserDirsEntry) {
    const std::string elsewhere = home.tree.make_folder("elsewhere/docs");
    // The slash at the end of the entry must not be doubled when the subfolder is appended.
    home.tree.write("home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + elsewhere + "/\"\n");
    XdgFolders folders;
    EXPECT_EQ(folders.documents_folder(), elsewhere + "/Pellarin");
}

TEST_F(XdgFoldersTest, DocumentsFolderWithoutUserDirsIsDocumentsInHome) {
    XdgFolders folders;
    EXPECT_EQ(folders.documents_folder(), home_path("Documents/Pellarin"));
}

// The path of a line holding a NUL is refused whole: cut at the NUL it would name another
// folder ("Work" for "Work\0Papers").
TEST_F(XdgFoldersTest, DocumentsFolderWithANulInUserDirsIsDocumentsInHome) {
    std::ifstream in(std::string(CALVERA_TEST_DATA_DIR) + "/platform/user_dirs_with_nul.dirs", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without the NUL the entry would be an ordinary path and the checks below would test
    // something else.
    ASSERT_NE(text.find('\0'), std::string::npos);
    home.tree.write("home/.config/user-dirs.dirs", text);
    XdgFolders folders;
    const std::string documents = folders.documents_folder();
    EXPECT_EQ(documents, home_path("Documents/Pellarin"));
    EXPECT_EQ(documents.find('\0'), std::string::npos);
    EXPECT_FALSE(is_folder(home_path("Work")));
}

TEST_F(XdgFoldersTest, DocumentsFolderFallsBackToItsParent) {
    home.tree.write("home/Documents/Pellarin", "a file in the way");
    XdgFolders folders;
    EXPECT_EQ(folders.documents_folder(), home_path("Documents"));
}

TEST_F(XdgFoldersTest, TempFolderIsPrivateUniqueAndStable) {
    XdgFolders first;
    XdgFolders second;
    const std::string a = first.temp_folder();
    const std::string b = second.temp_folder();
    // Stops on an empty path, since back() and size() - 1 below need at least one character.
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(first.temp_folder(), a) << "one folder for the whole run";
    // The closing slash is cut first so that folder_of sees the folder's own name as the last part
    // and answers its parent.
    EXPECT_EQ(folder_of(a.substr(0, a.size() - 1)), home.tree.path("tmp/"));
    EXPECT_EQ(a.back(), '/');
    EXPECT_TRUE(is_folder(a));
    EXPECT_EQ(permissions_of(a), 0700u);
}

TEST_F(XdgFoldersTest, TempFolderIsEmptyWhenItCannotBeMade) {
    // An unusable TMPDIR gives an empty string and not some other folder, so callers have to test
    // for it.
    home.env.set("TMPDIR", home.tree.write("not-a-folder", "x"));
    XdgFolders folders;
    EXPECT_EQ(folders.temp_folder(), "");
}

TEST_F(XdgFoldersTest, ProgramFolderIsTheRunningProgramsFolder) {
    XdgFolders folders;
    // Qt gives this path without a closing slash and needs a live QCoreApplication for it.
    const std::string expected = QCoreApplication::applicationDirPath().toStdString() + "/";
    EXPECT_EQ(folders.program_folder(), expected);
    EXPECT_EQ(running_program_folder(), expected);
}

TEST(FolderIsWritable, LeavesNoTestFileBehind) {
    testing::TempTree tree;
    EXPECT_TRUE(folder_is_writable(tree.root()));
    EXPECT_FALSE(std::filesystem::exists(tree.path("test.ini")));
    EXPECT_FALSE(folder_is_writable(tree.path("missing")));
}

TEST(CreateUniqueFile, MakesDistinctPrivateFilesWithTheExtension) {
    testing::TempTree tree;
    const auto first = create_unique_file(tree.root(), "touch", ".s1p");
    const auto second = create_unique_file(tree.root(), "touch", ".s1p");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    for (const std::string& path : {*first, *second}) {
        EXPECT_EQ(folder_of(path), tree.root() + "/");
        EXPECT_EQ(file_name(path).rfind("touch", 0), 0u);
        EXPECT_EQ(path.substr(path.size() - 4), ".s1p");
        EXPECT_EQ(permissions_of(path), 0600u);
        // The empty file already exists when its name is returned, so the name is taken and the
        // next call must choose another.
        EXPECT_EQ(std::filesystem::file_size(path), 0u);
    }
    EXPECT_FALSE(create_unique_file(tree.path("missing"), "x", ".txt"));
}

TEST(FixedFolders, AnswersWhatItWasGiven) {
    FixedFolders folders;
    folders.settings = "/s/";
    folders.program = "/p/";
    // Going through the base class shows that the overrides answer the fields as they stand;
    // neither folder has to exist.
    Folders& as_interface = folders;
    EXPECT_EQ(as_interface.settings_folder(), "/s/");
    EXPECT_EQ(as_interface.program_folder(), "/p/");
}

}  // namespace
}  // namespace calvera::platform

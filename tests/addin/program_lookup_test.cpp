/*
 * Checks how the open command registered for a design file becomes the path of a program that can
 * be started. The fixture lays out real executable files in a scratch folder, while the registry
 * lives in memory and PATH and the current folder are passed as arguments. The registry step
 * yields one command word; locate_program turns that word into the path as found, a link-free path
 * and a working folder. Not found shows as empty strings, not as an exception.
 */
#include "addin/program_lookup.h"

#include <gtest/gtest.h>

#include <optional>

#include "addin_test_support.h"

namespace calvera::addin {
namespace {

using platform::MemoryRegistry;
using platform::registry_root;
using testing::make_executable;
using testing::scratch_folder;

// Registers `command` as the open command of files of `extension`, through a class of its own.
void associate(MemoryRegistry& registry, std::string_view extension, const std::string& command) {
    // The extension becomes part of the class name, giving "Pellarin.Design.ftr1" and
    // "Pellarin.Design.ftr"; with one shared class the second call would overwrite the command of
    // the first.
    const std::string cls = "Pellarin.Design." + std::string(extension);
    registry.set_default(registry_root::classes_root, "." + std::string(extension), cls);
    registry.set_default(registry_root::classes_root, cls + "\\shell\\open\\command", command);
}

// A scratch installation: calvera in a folder with a blank in its name, an older copy elsewhere,
// and a folder for PATH with a program named "calvera-bin".
class ProgramLookup : public ::testing::Test {
protected:
    // Declared first because the members below build their paths from it, and members are
    // initialized in order of declaration.
    scratch_folder root;
    std::string installed = make_executable(root.path() + "/Program Files/Pellarin/calvera");
    std::string older = make_executable(root.path() + "/old/calvera");
    std::string bin = root.path() + "/bin";
    std::string on_path = make_executable(bin + "/calvera-bin");
};

TEST_F(ProgramLookup, RegisteredCommandsLeadToTheProgram) {
    // In ftr1 and ftr, nullopt leaves the extension unregistered, while "" registers an empty
    // command.
    struct lookup_case {
        const char* what;
        std::optional<std::string> ftr1;  // the open command of ".ftr1", when registered
        std::optional<std::string> ftr;
        std::string expected_program;  // "" = not found
        std::string expected_folder;
    };
    const std::string folder = root.path() + "/Program Files/Pellarin";
    const lookup_case cases[] = {
        {"quoted path, quoted %1", "\"" + installed + "\" \"%1\"", std::nullopt, installed, folder},
        {"unquoted %1 after a quoted path", "\"" + installed + "\" %1", std::nullopt, installed, folder},
        {"further arguments are no part of the program", "\"" + installed + "\" --new \"%1\"", std::nullopt,
         installed, folder},
        {"only .ftr registered", std::nullopt, "\"" + older + "\" \"%1\"", older, root.path() + "/old"},
        {".ftr1 wins over .ftr", "\"" + installed + "\" \"%1\"", "\"" + older + "\" \"%1\"", installed, folder},
        {".ftr is not asked when .ftr1's program is gone", "\"" + root.path() + "/gone/calvera\" \"%1\"",
         "\"" + older + "\" \"%1\"", "", ""},
        {"a bare name on PATH", "calvera-bin \"%1\"", std::nullopt, on_path, ""},
        {"a bare name nowhere on PATH", "calvera-missing \"%1\"", std::nullopt, "", ""},
        {"an environment reference is not expanded", "\"$CALVERA_TEST_HOME/calvera\" \"%1\"", std::nullopt, "", ""},
        {"a Windows variable is not expanded", "\"%ProgramFiles%/Pellarin/calvera\" \"%1\"", std::nullopt, "", ""},
        {"a relative path is read against the current folder", "\"Program Files/Pellarin/calvera\" %1",
         std::nullopt, installed, folder},
        {"a folder is no program", "\"" + folder + "\" \"%1\"", std::nullopt, "", ""},
        {"an empty command", "", std::nullopt, "", ""},
        {"nothing registered", std::nullopt, std::nullopt, "", ""},
    };
    ::setenv("CALVERA_TEST_HOME", folder.c_str(), 1);
    // The variable set above names the folder of the installed copy, so a lookup that expanded it
    // would find a real program and fail its row.
    for (const lookup_case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryRegistry registry;
        if (c.ftr1) associate(registry, "ftr1", *c.ftr1);
        if (c.ftr) associate(registry, "ftr", *c.ftr);
        // root.path() stands for the current folder: "Program Files/Pellarin/calvera" joined to it
        // is the installed copy.
        const program_location where = locate_program(registered_calvera(registry), bin, root.path());
        EXPECT_EQ(where.program, c.expected_program);
        EXPECT_EQ(where.working_folder, c.expected_folder);
        // canonical() throws for a path that does not exist, so the not-found rows must bypass it.
        const std::string canonical =
            c.expected_program.empty() ? "" : std::filesystem::canonical(c.expected_program).string();
        EXPECT_EQ(where.canonical, canonical);
    }
    ::unsetenv("CALVERA_TEST_HOME");
}

TEST_F(ProgramLookup, FindProgramCommandNeedsEveryKey) {
    MemoryRegistry registry;
    EXPECT_EQ(find_program_command(registry, "ftr1"), "");
    registry.set_default(registry_root::classes_root, ".ftr1", "Pellarin.Design");
    EXPECT_EQ(find_program_command(registry, "ftr1"), "");  // the class has no command
    // The key now exists but holds no default value, a different state from the missing key before
    // it.
    registry.add_key(registry_root::classes_root, "Pellarin.Design\\shell\\open\\command");
    EXPECT_EQ(find_program_command(registry, "ftr1"), "");  // the command has no value
    // The command is found although its key is written with capitals here and in lower case
    // elsewhere in these tests. Of the value only the quoted word comes back, its blank kept.
    registry.set_default(registry_root::classes_root, "Pellarin.Design\\Shell\\Open\\Command", "\"/a b/c\" \"%1\"");
    EXPECT_EQ(find_program_command(registry, "ftr1"), "/a b/c");
    registry.set_default(registry_root::classes_root, ".ftr", "");
    EXPECT_EQ(find_program_command(registry, "ftr"), "");  // an empty class name
    EXPECT_EQ(find_program_command(registry, ""), "");
}

TEST_F(ProgramLookup, LinksAreResolvedForTheRunningTest) {
    const std::string link = bin + "/calvera-link";
    std::filesystem::create_symlink(installed, link);
    const program_location where = locate_program("calvera-link", bin, root.path());
    // The path is reported as found, through the link; only canonical follows it to the installed
    // file.
    EXPECT_EQ(where.program, link);
    EXPECT_EQ(where.canonical, std::filesystem::canonical(installed).string());
    EXPECT_EQ(where.working_folder, "");
}

TEST_F(ProgramLookup, PathSearchTakesTheFirstFolderThatHoldsTheProgram) {
    const std::string second = make_executable(root.path() + "/second/calvera-bin");
    // The "/empty" folder is not created here, so the search has to pass over it.
    EXPECT_EQ(find_on_path("calvera-bin", root.path() + "/empty:" + bin + ":" + root.path() + "/second"), on_path);
    EXPECT_EQ(find_on_path("calvera-bin", root.path() + "/second:" + bin), second);
    EXPECT_EQ(find_on_path("calvera-bin", ""), "");
    // bin/calvera-bin does exist under this folder, so simply joining the two would find it; the
    // slash in the name rules it out.
    EXPECT_EQ(find_on_path("bin/calvera-bin", root.path()), "");  // only bare names are looked up
    // A file that is not executable is no program.
    std::filesystem::permissions(second, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The mode set above replaces the old one, which leaves no execute bit for owner, group or
    // others.
    EXPECT_EQ(find_on_path("calvera-bin", root.path() + "/second"), "");
}

}  // namespace
}  // namespace calvera::addin

// calvera's registration for its design files: the registry text gains the open command of both
// extensions unless an existing program is registered, every other line stays; the desktop entry
// names the program (blanks, quotes, '$' and '%' in its path) and the design-file type; the
// writing step fills a fresh user's folders once and never replaces a registry file it cannot
// read.
#include "addin/design_file_registration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "addin/program_lookup.h"
#include "addin_test_support.h"
#include "platform/desktop_entry.h"
#include "platform/launcher.h"
#include "platform/registry.h"

namespace calvera::addin {
namespace {

namespace fs = std::filesystem;
using testing::make_executable;
using testing::scratch_folder;

std::string text_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What calveralink reads from the text: the program word of ".ftr1", else of ".ftr".
std::string registered_in(const std::string& text) {
    platform::MemoryRegistry keys;
    platform::FileRegistry::parse(text, keys);
    return registered_calvera(keys);
}

std::string association(const std::string& ext, const std::string& command) {
    return "[HKEY_CLASSES_ROOT\\." + ext + "]\n@=Old.Class\n[HKEY_CLASSES_ROOT\\Old.Class\\shell\\open\\command]\n@=" +
           command + "\n";
}

TEST(DesignFileRegistration, TheRegistryTextGainsCalveraUnlessAnExistingProgramIsRegistered) {
    const scratch_folder root;
    const std::string installed = make_executable(root.path() + "/installed/calvera");
    const std::string program = root.path() + "/build dir/\"new\"/calvera";
    const std::string sonnet = "[HKEY_CLASSES_ROOT\\.son]\n@=Sonnet.Project\n";
    struct row {
        const char* name;
        std::string text;
        bool changed;
    };
    const row rows[] = {
        {"empty file", "", true},
        {"other keys only", sonnet, true},
        {"an installed calvera for .ftr1", association("ftr1", "\"" + installed + "\" \"%1\""), false},
        {"an installed calvera for .ftr alone", association("ftr", installed + " %1"), false},
        {"a program that is gone", sonnet + association("ftr1", "\"" + root.path() + "/gone/calvera\" \"%1\""), true},
        {"a bare name not on the path", association("ftr1", "nowhere-calvera %1"), true},
        {"no final line end", "; a comment", true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto out = registry_with_calvera(r.text, program, "/usr/bin:/bin", root.path());
        ASSERT_EQ(out.has_value(), r.changed);
        if (!out) continue;
        // Every earlier line stays, in its place.
        EXPECT_EQ(out->substr(0, r.text.size()), r.text);
        EXPECT_EQ(registered_in(*out), program);
        // Both extensions lead to the class, whose command opens the file.
        platform::MemoryRegistry keys;
        platform::FileRegistry::parse(*out, keys);
        for (const char* ext : {".ftr1", ".ftr"})
            EXPECT_EQ(keys.read_default(platform::registry_root::classes_root, ext), std::string(design_file_class));
        const auto command = keys.read_default(platform::registry_root::classes_root,
                                               std::string(design_file_class) + "\\shell\\open\\command");
        ASSERT_TRUE(command);
        EXPECT_EQ(platform::split_command_text(*command), (std::vector<std::string>{program, "%1"}));
        // Once written, the text is left alone.
        make_executable(program);
        EXPECT_FALSE(registry_with_calvera(*out, program, "/usr/bin:/bin", root.path()).has_value());
        fs::remove(program);
    }
}

TEST(DesignFileRegistration, TheDesktopEntryNamesTheProgramAndTheDesignFileType) {
    for (const std::string program : {"/opt/calvera/bin/calvera", "/home/a b/calvera", "/x/\"q\"/$HOME/50%/c\\d/calvera"}) {
        SCOPED_TRACE(program);
        const std::string entry = calvera_desktop_entry(program);
        const auto command = platform::command_of_desktop_entry_text(entry);
        ASSERT_TRUE(command);
        EXPECT_EQ(platform::split_command_text(*command), (std::vector<std::string>{program, "%1"}));
        EXPECT_NE(entry.find("\nMimeType=application/x-calvera-design;\n"), std::string::npos);
    }
    const std::string xml = design_mime_package();
    for (const char* part : {"type=\"application/x-calvera-design\"", "<glob pattern=\"*.ftr1\"/>", "<glob pattern=\"*.ftr\"/>"})
        EXPECT_NE(xml.find(part), std::string::npos) << part;
}

TEST(DesignFileRegistration, AFreshUserGetsAllThreeFilesAndAnUnreadableRegistryStays) {
    const scratch_folder root;
    registration_places places;
    places.registry_file = root.path() + "/config/Pellarin/registry.ini";
    places.data_home = root.path() + "/data";
    places.program = make_executable(root.path() + "/build/calvera");
    places.path_variable = "/usr/bin:/bin";
    places.current_folder = root.path();
    EXPECT_EQ(register_design_files(places), "");
    EXPECT_EQ(registered_in(text_of(places.registry_file)), places.program);
    EXPECT_EQ(text_of(places.data_home + "/applications/calvera.desktop"), calvera_desktop_entry(places.program));
    EXPECT_EQ(text_of(places.data_home + "/mime/packages/calvera.xml"), design_mime_package());
    // A second start changes nothing.
    const std::string first = text_of(places.registry_file);
    EXPECT_EQ(register_design_files(places), "");
    EXPECT_EQ(text_of(places.registry_file), first);

    // A registry file too long to be one is the user's: never replaced.
    fs::resize_file(places.registry_file, platform::FileRegistry::longest_registry_file + 1);
    EXPECT_NE(register_design_files(places), "");
    EXPECT_EQ(fs::file_size(places.registry_file), platform::FileRegistry::longest_registry_file + 1);
    // A relative program path is refused.
    places.program = "calvera";
    EXPECT_NE(register_design_files(places), "");
}

}  // namespace
}  // namespace calvera::addin

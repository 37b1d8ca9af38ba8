// The real services together, in a temporary home: the registry file in the settings folder,
// the desktop's default applications through a fake xdg-mime, and real programs started.
#include "platform/services.h"
#include "platform/services_test_support.h"
#include "platform/shell_open.h"

#include "platform/paths.h"

#include <gtest/gtest.h>

#include <memory>

namespace calvera::platform {
namespace {

using testing::parse_recorded_run;
using testing::wait_for_file;
using testing::write_recording_program;
using words = std::vector<std::string>;

// Members are destroyed in reverse order of declaration, so the home, with its environment
// variables and folder tree, outlives the objects that use it.
class RealServicesTest : public ::testing::Test {
protected:
    testing::TempHome home;
    std::unique_ptr<XdgFolders> folders;
    std::unique_ptr<LayeredRegistry> registry;
    DetachedLauncher launcher;
    MemoryClipboard clipboard;
    RecordingSystemActions system;
    std::unique_ptr<ScopedServices> scope;

    std::string sonnet;   // the fake registered program for Sonnet projects
    std::string browser;  // the fake default web browser of the desktop

    void SetUp() override {
        // The locations come from the environment, which TempHome has already pointed into the
        // tree when SetUp runs.
        folders = std::make_unique<XdgFolders>(xdg_locations::from_environment(),
                                               home.tree.make_folder("program"));
        // The space in the folder name makes the quotation marks in the registered command
        // necessary.
        sonnet = write_recording_program(home.tree, "opt/Sonnet Suite/bin/sonnet");
        browser = write_recording_program(home.tree, "opt/browser/browser");
        const std::string registry_file = join(folders->settings_folder(), registry_file_name);
        // write() takes a path relative to the tree, so the root and its slash are cut off: with
        // the root "/tmp/t" (6 characters), "/tmp/t/home/x" from position 7 is "home/x".
        home.tree.write(registry_file.substr(home.tree.root().size() + 1),
                        "[HKEY_CLASSES_ROOT\\.son]\n@=Sonnet.Project\n"
                        "[HKEY_CLASSES_ROOT\\Sonnet.Project\\shell\\open\\command]\n"
                        "@=\"" + sonnet + "\" \"%1\"\n"
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavik\\Orvex\\EMSimulators\\Sonnet.sonnettavik]\n");
        home.tree.write("system/share/applications/browser.desktop",
                        "[Desktop Entry]\nType=Application\nExec=\"" + browser + "\" --new-window %u\n");
        home.tree.write("bin/xdg-mime",
                        "#!/bin/sh\ncase \"$3\" in text/html) echo browser.desktop;; *) exit 4;; esac\n", 0755);
        std::vector<std::unique_ptr<RegistryStore>> layers;
        // The file comes first, so its entries take precedence over the desktop's defaults.
        layers.push_back(std::make_unique<FileRegistry>(registry_file));
        DesktopAssociations::settings desktop;
        desktop.xdg_mime_program = home.tree.path("bin/xdg-mime");
        desktop.application_folders = {home.tree.path("home/.local/share/applications"),
                                       home.tree.path("system/share/applications")};
        layers.push_back(std::make_unique<DesktopAssociations>(desktop));
        registry = std::make_unique<LayeredRegistry>(std::move(layers));
        // The set holds plain addresses of the fixture's members and owns none of them.
        scope = std::make_unique<ScopedServices>(
            service_set{folders.get(), registry.get(), &launcher, &clipboard, &system});
    }
    // Ends the scope while the services it points to still exist.
    void TearDown() override { scope.reset(); }
};

// The name holds quotation marks, a semicolon, '$' and backticks. It must arrive as one unchanged
// argument, which it would not if a shell read the command line.
TEST_F(RealServicesTest, RegisteredProgramOpensAProjectWhoseNameHoldsShellCharacters) {
    const std::string folder = join(folders->temp_folder(), "PellarinSonnetFiles");
    const std::string project = home.tree.write(
        (folder + "/a \"b\" ;c $HOME `d` 'e'.son").substr(home.tree.root().size() + 1), "project");
    ASSERT_EQ(open_with_registered_program("son", project), 1);
    // The launcher does not wait for the program, so a result of 1 says only that it started. Its
    // output file is what shows that it ran and with which arguments.
    const auto output = wait_for_file(sonnet + ".out");
    ASSERT_TRUE(output) << "the registered program did not run";
    const auto run = parse_recorded_run(*output);
    EXPECT_EQ(run.arguments, words{project});
    // The script reports its folder with links resolved, so the expected path has to be resolved
    // the same way.
    EXPECT_EQ(run.working_folder, testing::canonical(folder));
}

TEST_F(RealServicesTest, SimulatorStatusProgramStartsFromTheRegisteredFolder) {
    std::string folder;
    ASSERT_EQ(find_registered_command("son", folder), 1);
    // The folder keeps its final slash and is given without the program's name, ready to be joined
    // with a neighbouring program.
    EXPECT_EQ(folder, home.tree.path("opt/Sonnet Suite/bin/"));
    const std::string status = write_recording_program(home.tree, "opt/Sonnet Suite/bin/emstatus");
    const std::string project = home.tree.write("work/sonfile.son", "");
    ASSERT_TRUE(start_program_on_file(words{join(folder, "emstatus"), "-Run"}, project));
    const auto output = wait_for_file(status + ".out");
    ASSERT_TRUE(output);
    EXPECT_EQ(parse_recorded_run(*output).arguments, (words{"-Run", project}));
}

// .html is not in the registry file, so the lookup passes to the desktop layer: text/html,
// browser.desktop, then its Exec line. The address names no existing folder, which is why the
// browser starts in the program folder.
TEST_F(RealServicesTest, WebAddressOpensInTheDesktopsBrowser) {
    const std::string address = "https://example.com/a b?x=1&y=$z;w";
    ASSERT_TRUE(open_html(address));
    const auto output = wait_for_file(browser + ".out");
    ASSERT_TRUE(output);
    const auto run = parse_recorded_run(*output);
    EXPECT_EQ(run.arguments, (words{"--new-window", address}));
    EXPECT_EQ(run.working_folder, testing::canonical(home.tree.path("program")));
}

TEST_F(RealServicesTest, FailedStartOfARegisteredProgramIsReportedAsFailure) {
    // The registration stays while its program is gone, so the lookup succeeds and the start
    // fails. The check-only call below starts nothing and therefore still gives 1.
    std::filesystem::remove(sonnet);
    EXPECT_EQ(open_with_registered_program("son", home.tree.write("p.son", "")), 0);
    EXPECT_EQ(open_with_registered_program_ex("son", "", true), 1) << "still registered";
}

TEST_F(RealServicesTest, UnregisteredTypesAndKeysAreMissing) {
    // Neither layer knows the type: the file has no such section and the script exits with 4.
    EXPECT_EQ(open_with_registered_program("wmv", "/v.wmv"), 0);
    EXPECT_EQ(open_with_registered_program_ex("pdf", "/a.pdf", true), 0);
    EXPECT_TRUE(registry->key_exists(registry_root::local_machine,
                                     "software\\tavik\\orvex\\emsimulators\\sonnet.sonnettavik"));
}

}  // namespace
}  // namespace calvera::platform

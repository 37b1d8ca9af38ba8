/*
 * Checks how a file, address or help document is opened through the registered programs, and how
 * an installed Sonnet is detected. An extension leads to a class, the class to its open command,
 * and the command with the file filled in becomes a request to the launcher. Each test has its own
 * TestServices, whose registry is filled by hand and whose launcher records requests instead of
 * starting programs, so that program, arguments and working folder can be compared. The services
 * must exist, and the registrations be made, before the function under test is called.
 */
#include "platform/shell_open.h"

#include "platform/help.h"
#include "platform/services.h"
#include "platform/services_test_support.h"
#include "platform/sonnet_lookup.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace calvera::platform {
// This file's own names, apart from those of the other tests compiled with it.
namespace shell_open_test_file {
namespace {

constexpr auto hkcr = registry_root::classes_root;
constexpr auto hklm = registry_root::local_machine;
using words = std::vector<std::string>;

// Writes the two links of an association: for "wmv" and "Player.File", the key .wmv gets the class
// as its default, and Player.File\shell\open\command gets the command. The extension is passed
// without its dot.
void register_command(MemoryRegistry& registry, const std::string& extension, const std::string& cls,
                      const std::string& command) {
    registry.set_default(hkcr, "." + extension, cls);
    registry.set_default(hkcr, cls + "\\shell\\open\\command", command);
}

struct open_case {
    const char* name;
    // A function, because the registry it fills is created anew for each test by the fixture.
    std::function<void(MemoryRegistry&)> registrations;
    bool launch_succeeds;
    // 1 when the program was started, 0 when nothing is registered or the start failed, -1 when
    // the open command exists but is empty or blank.
    int expected;             // of open_with_registered_program
    // Differs from the result above where only a start can show the failure: such cases give 1
    // here and 0 there.
    int expected_check_only;  // of open_with_registered_program_ex with check_only
    words launched;           // empty: nothing was started
};

void PrintTo(const open_case& c, std::ostream* out) { *out << c.name; }

class OpenWithRegisteredProgramTest : public ::testing::TestWithParam<open_case> {
protected:
    TestServices services_;
    void SetUp() override {
        GetParam().registrations(services_.registry);
        // Set before the call under test, because it decides what the launcher reports for the
        // request.
        services_.launcher.succeed = GetParam().launch_succeeds;
    }
};

TEST_P(OpenWithRegisteredProgramTest, ResultAndStartedProgram) {
    // The space must not split the name into two arguments. The folder does not exist, and that
    // alone does not prevent the start.
    const std::string file = "/nonexistent/a b.wmv";
    EXPECT_EQ(open_with_registered_program("wmv", file), GetParam().expected);
    if (GetParam().launched.empty()) {
        EXPECT_TRUE(services_.launcher.requests.empty());
    } else {
        // Must stop the test on failure, since the next line reads the first request. A failed
        // start is recorded too, so start_fails also expects one request.
        ASSERT_EQ(services_.launcher.requests.size(), 1u);
        EXPECT_EQ(services_.launcher.requests[0].arguments, GetParam().launched);
    }
}

TEST_P(OpenWithRegisteredProgramTest, CheckOnlyStartsNothing) {
    // The launcher's setting plays no part here: the answer comes from the registration alone.
    EXPECT_EQ(open_with_registered_program_ex("wmv", "/x", true), GetParam().expected_check_only);
    EXPECT_TRUE(services_.launcher.requests.empty());
}

// The last case shows how far the check goes: the command "" "%1" is not blank, so the check gives
// 1, but its program word is empty, so opening gives 0 without a request. In start_fails the
// command has no %1, and the file is added at its end.
const open_case open_cases[] = {
    {"registered", [](MemoryRegistry& r) { register_command(r, "wmv", "Player.File", "\"/opt/player\" \"%1\""); },
     true, 1, 1, {"/opt/player", "/nonexistent/a b.wmv"}},
    {"nothing_registered", [](MemoryRegistry&) {}, true, 0, 0, {}},
    {"empty_class_of_wmv_is_the_media_player",
     [](MemoryRegistry& r) {
         // An empty class would normally lead nowhere. For wmv the fixed class registered on the
         // next line takes its place.
         r.set_default(hkcr, ".wmv", "");
         r.set_default(hkcr, "WMP11.AssocFile.ASX\\shell\\open\\command", "mplayer %1");
     },
     true, 1, 1, {"mplayer", "/nonexistent/a b.wmv"}},
    {"class_without_open_command",
     [](MemoryRegistry& r) {
         r.set_default(hkcr, ".wmv", "Player.File");
         // The path stops one key short of "command". A missing command key means not registered
         // (0), whereas an existing one with a blank value means -1.
         r.add_key(hkcr, "Player.File\\shell\\open");
     },
     true, 0, 0, {}},
    {"class_key_missing", [](MemoryRegistry& r) { r.set_default(hkcr, ".wmv", "Player.File"); }, true, 0, 0, {}},
    {"empty_command_needs_repair", [](MemoryRegistry& r) { register_command(r, "wmv", "Player.File", ""); },
     true, -1, -1, {}},
    {"blank_command_needs_repair", [](MemoryRegistry& r) { register_command(r, "wmv", "Player.File", "  "); },
     true, -1, -1, {}},
    {"start_fails", [](MemoryRegistry& r) { register_command(r, "wmv", "Player.File", "/opt/player"); }, false, 0,
     1, {"/opt/player", "/nonexistent/a b.wmv"}},
    {"empty_program_is_not_started",
     [](MemoryRegistry& r) { register_command(r, "wmv", "Player.File", "\"\" \"%1\""); }, true, 0, 1, {}},
};


INSTANTIATE_TEST_SUITE_P(Cases, OpenWithRegisteredProgramTest, ::testing::ValuesIn(open_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same registrations as in the wmv case, but the media player's class must not take over
// another extension.
TEST(OpenWithRegisteredProgram, EmptyClassOfOtherExtensionsIsNotRegistered) {
    TestServices services;
    services.registry.set_default(hkcr, ".son", "");
    services.registry.set_default(hkcr, "WMP11.AssocFile.ASX\\shell\\open\\command", "mplayer %1");
    EXPECT_EQ(open_with_registered_program("son", "/p.son"), 0);
    EXPECT_TRUE(services.launcher.requests.empty());
}

// The folder of the file is used when it exists. An address and a file in a missing folder both
// fall back to the program folder, and the start goes ahead in each case.
TEST(OpenWithRegisteredProgram, WorksInTheFilesFolderOrElseTheProgramFolder) {
    testing::TempTree tree;
    TestServices services;
    services.folders.program = "/opt/calvera/";
    register_command(services.registry, "son", "Sonnet.Project", "sonnet %1");
    const std::string project = tree.write("PellarinSonnetFiles/sonfile.son", "");
    ASSERT_EQ(open_with_registered_program("son", project), 1);
    ASSERT_EQ(open_with_registered_program("son", "https://example.com/x"), 1);
    // path() only builds the name, so "missing folder" is never created.
    ASSERT_EQ(open_with_registered_program("son", tree.path("missing folder/x.son")), 1);
    ASSERT_EQ(services.launcher.requests.size(), 3u);
    EXPECT_EQ(services.launcher.requests[0].working_folder, tree.path("PellarinSonnetFiles/"));
    EXPECT_EQ(services.launcher.requests[1].working_folder, "/opt/calvera/");
    EXPECT_EQ(services.launcher.requests[2].working_folder, "/opt/calvera/");
}

TEST(OpenWithRegisteredProgram, ProgramFilesVariableUsesTheProgramFilesFolder) {
    TestServices services;
    services.folders.program_files = "/opt";
    // The variable becomes /opt and the backslash after it a slash, giving /opt/Player/player. %L
    // stands for the file just as %1 does, and the switch /prefetch is left alone although it
    // begins with a slash.
    register_command(services.registry, "wmv", "Player.File", "\"%ProgramFiles%\\Player/player\" /prefetch \"%L\"");
    ASSERT_EQ(open_with_registered_program("wmv", "/v.wmv"), 1);
    EXPECT_EQ(services.launcher.requests.at(0).arguments, (words{"/opt/Player/player", "/prefetch", "/v.wmv"}));
}

struct html_case {
    const char* name;
    bool html_registered;
    bool htm_registered;
    bool launches_succeed;
    bool expected;
    // Program words in the order of the attempts, including those that failed.
    words programs_tried;
};

void PrintTo(const html_case& c, std::ostream* out) { *out << c.name; }

class OpenHtmlTest : public ::testing::TestWithParam<html_case> {};

// .htm is the second choice both when .html is not registered and when its program fails to start.
// After a successful start nothing more is tried, so html_first lists one program although both
// are registered.
TEST_P(OpenHtmlTest, TriesHtmlThenHtm) {
    const html_case& c = GetParam();
    TestServices services;
    if (c.html_registered) register_command(services.registry, "html", "htmlfile", "html-viewer %1");
    if (c.htm_registered) register_command(services.registry, "htm", "htmfile", "htm-viewer %1");
    services.launcher.succeed = c.launches_succeed;
    EXPECT_EQ(open_html("https://example.com/?a=1;b=$2"), c.expected);
    words tried;
    for (const auto& request : services.launcher.requests) {
        tried.push_back(request.arguments.at(0));
        // Every attempt must get the same unchanged address, including a second one after a
        // failure.
        EXPECT_EQ(request.arguments.at(1), "https://example.com/?a=1;b=$2");
    }
    EXPECT_EQ(tried, c.programs_tried);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenHtmlTest,
    ::testing::Values(html_case{"html_first", true, true, true, true, {"html-viewer"}},
                      html_case{"htm_when_no_html", false, true, true, true, {"htm-viewer"}},
                      html_case{"htm_after_failed_html", true, true, false, false, {"html-viewer", "htm-viewer"}},
                      html_case{"neither", false, false, true, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartProgramOnFile, FileIsTheOneArgumentAfterTheCommand) {
    testing::TempTree tree;
    TestServices services;
    services.folders.program_files = "/usr/bin";
    const std::string project = tree.write("p q/sonfile.son", "");
    // The variable is recognised here without its leading percent sign, and the result is
    // /usr/bin/Sonnet/bin/sonnet.
    EXPECT_TRUE(start_program_on_file("ProgramFiles%/Sonnet/bin/sonnet", project));
    EXPECT_TRUE(start_program_on_file(words{"/opt/sonnet/bin/emstatus", "-Run"}, project));
    // A command given as words is not a template: "%1" stays as it is and the file still follows
    // as the last argument.
    EXPECT_TRUE(start_program_on_file(words{"/opt/x", "%1"}, "/f"));
    ASSERT_EQ(services.launcher.requests.size(), 3u);
    // Compares the whole request, so the working folder, with its final slash, is checked along
    // with the arguments.
    EXPECT_EQ(services.launcher.requests[0], (launch_request{{"/usr/bin/Sonnet/bin/sonnet", project}, tree.path("p q/")}));
    EXPECT_EQ(services.launcher.requests[1].arguments, (words{"/opt/sonnet/bin/emstatus", "-Run", project}));
    EXPECT_EQ(services.launcher.requests[2].arguments, (words{"/opt/x", "%1", "/f"})) << "the command's own words stay";
    services.launcher.succeed = false;
    EXPECT_FALSE(start_program_on_file("/opt/x", "/f"));
    EXPECT_FALSE(start_program_on_file(words{}, "/f"));
    EXPECT_FALSE(start_program_on_file("", "/f"));
}

// The result tells whether a command is registered, and the string is written only in that case. A
// caller must therefore look at the result first: an empty folder with 1 means a program named
// without a path, while 0 leaves the old content in place.
TEST(FindRegisteredCommand, GivesTheFolderOfTheRegisteredProgram) {
    TestServices services;
    std::string out = "unchanged";
    EXPECT_EQ(find_registered_command("son", out), 0);
    EXPECT_EQ(out, "unchanged");
    register_command(services.registry, "son", "Sonnet.Project", "\"/opt/Sonnet 18/bin/sonnet\" \"%1\"");
    EXPECT_EQ(find_registered_command("son", out), 1);
    EXPECT_EQ(out, "/opt/Sonnet 18/bin/");
    // Registering again replaces the command, because set_default overwrites the value of an
    // existing key.
    register_command(services.registry, "son", "Sonnet.Project", "sonnet %1");
    EXPECT_EQ(find_registered_command("son", out), 1);
    EXPECT_EQ(out, "") << "a program found on the search path has no folder";
    EXPECT_TRUE(services.launcher.requests.empty());
}

TEST(ShowHelpTopic, OpensTheProgramsHelpDocumentWithTheChmViewer) {
    testing::TempTree tree;
    TestServices services;
    // make_folder returns the path without a final slash, which is added to match the form of the
    // program folder used by the other tests.
    services.folders.program = tree.make_folder("prog dir") + "/";
    register_command(services.registry, "chm", "chmfile", "xchm %1");
    // The viewer is already registered, so the missing document is what makes this call fail, and
    // it must do so before anything is started.
    EXPECT_FALSE(show_help_topic(0, 0)) << "no help document";
    EXPECT_TRUE(services.launcher.requests.empty());

    const std::string document = tree.write("prog dir/calvera.chm", "");
    EXPECT_TRUE(show_help_topic(0, 0));
    ASSERT_EQ(services.launcher.requests.size(), 1u);
    // The document is passed by its full path, and the viewer works in the folder that holds it.
    EXPECT_EQ(services.launcher.requests[0], (launch_request{{"xchm", document}, tree.path("prog dir/")}));

    services.launcher.succeed = false;
    EXPECT_FALSE(show_help_topic(0, 0)) << "the viewer did not start";
}

TEST(ShowHelpTopic, FailsWithoutAViewerAndLooksOnlyInTheProgramFolder) {
    testing::TempTree tree;
    TestServices services;
    services.folders.program = tree.make_folder("prog") + "/";
    tree.write("prog/calvera.chm", "");
    // The reverse of the test above: the document is there, but no program is registered for chm.
    EXPECT_FALSE(show_help_topic(0, 0)) << "no viewer registered";

    testing::TempTree other;
    other.write("calvera.chm", "");
    register_command(services.registry, "chm", "chmfile", "xchm %1");
    // From here on a viewer is registered and the program folder is empty, so the one calvera.chm
    // within reach lies in the current folder.
    services.folders.program = tree.make_folder("empty") + "/";
    // The current folder belongs to the whole process, so it is put back before the temporary tree
    // is removed and other tests run. The check in between is an EXPECT, which lets the test go on
    // to that step after a failure.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(other.root());
    EXPECT_FALSE(show_help_topic(0, 0)) << "a document in the current folder is not the program's";
    std::filesystem::current_path(previous);
}

struct sonnet_case {
    const char* name;
    bool classes_key;
    bool simulators_key;
    bool expected;
};

void PrintTo(const sonnet_case& c, std::ostream* out) { *out << c.name; }

class FindSonnetProgramTest : public ::testing::TestWithParam<sonnet_case> {};

// Only the presence of a key counts, so the keys are added without values. The key added to the
// other root in every case must not change the result; the "neither" case would show it if it did.
TEST_P(FindSonnetProgramTest, EitherInstallationKeyIsEnough) {
    TestServices services;
    if (GetParam().classes_key) services.registry.add_key(hklm, "SOFTWARE\\CLASSES\\Tavik\\Sonnet.sonnettavik");
    if (GetParam().simulators_key) {
        services.registry.add_key(hklm, "SOFTWARE\\Tavik\\Orvex\\EMSimulators\\Sonnet.sonnettavik");
    }
    // The same keys under the classes root do not count.
    services.registry.add_key(hkcr, "SOFTWARE\\CLASSES\\Tavik\\Sonnet.sonnettavik");
    EXPECT_EQ(find_sonnet_program(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindSonnetProgramTest,
                         ::testing::Values(sonnet_case{"neither", false, false, false},
                                           sonnet_case{"first_only", true, false, true},
                                           sonnet_case{"second_only", false, true, true},
                                           sonnet_case{"both", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FindSonnetProgram, ParentKeyAloneIsNotEnough) {
    TestServices services;
    // The folder key can exist without Sonnet's own key below it, so the lookup has to ask for the
    // full path.
    services.registry.add_key(hklm, "SOFTWARE\\Tavik\\Orvex\\EMSimulators");
    EXPECT_FALSE(find_sonnet_program());
}

}  // namespace
}  // namespace shell_open_test_file
}  // namespace calvera::platform

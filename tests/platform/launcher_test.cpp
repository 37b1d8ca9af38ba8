/*
 * Follows a command from stored text to a running process: tables check how text is split into
 * words and how a file takes its place among them, and real launches check that such a word list
 * arrives unchanged. The process tests write a small program into a temporary tree, start it, wait
 * for the record it leaves beside itself, and compare that with the request. The last test covers
 * the launcher that keeps its requests and answers by a flag.
 */
#include "platform/launcher.h"

#include "platform/services_test_support.h"

#include <gtest/gtest.h>

#include <ostream>

namespace calvera::platform {
namespace {

using testing::parse_recorded_run;
using testing::TempTree;
using testing::wait_for_file;
using testing::write_recording_program;
using words = std::vector<std::string>;

struct split_case {
    const char* name;
    const char* text;
    words expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; without it a failing case would be shown as raw bytes.
void PrintTo(const split_case& c, std::ostream* out) { *out << c.name; }

class SplitCommandTest : public ::testing::TestWithParam<split_case> {};

TEST_P(SplitCommandTest, SplitsAtBlanksOutsideQuotes) {
    EXPECT_EQ(split_command_text(GetParam().text), GetParam().expected);
}

// Inside quotes a backslash is dropped only before a quote or another backslash, which is why
// C:\Program Files keeps its own. Quotes group text but do not end a word: --name="a b"c is the
// single word --name=a bc.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandTest,
    ::testing::Values(
        split_case{"plain", "prog a b", {"prog", "a", "b"}},
        split_case{"extra_blanks", "  prog \t a  ", {"prog", "a"}},
        split_case{"quoted_blanks", "\"/opt/My App/app\" \"%1\"", {"/opt/My App/app", "%1"}},
        split_case{"windows_path_backslashes_kept", "\"C:\\Program Files\\App\\app.exe\" \"%1\"",
                   {"C:\\Program Files\\App\\app.exe", "%1"}},
        split_case{"escaped_quote", "a \"say \\\"hi\\\"\"", {"a", "say \"hi\""}},
        split_case{"escaped_backslash", "a \"x\\\\\"", {"a", "x\\"}},
        split_case{"empty_quoted_word", "a \"\" b", {"a", "", "b"}},
        split_case{"quote_inside_word", "--name=\"a b\"c", {"--name=a bc"}},
        split_case{"nothing", "   ", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuoteCommandWord, SplitGivesEveryWordBackUnchanged) {
    // The empty word is the sharpest entry: unless quoting writes something for it, it would
    // vanish among the blanks and shift the words after it.
    const words nasty = {"plain", "two words", "quote\"inside", "back\\slash", "ends with \\", "\\\"",
                         "", "semi;colon $HOME `cmd` 'single'", "%1 as text", "tab\there"};
    std::string text;
    // Two blanks follow each word, so the split must also take a run of blanks as one break and
    // add no empty word at the end.
    for (const std::string& word : nasty) text += quote_command_word(word) + "  ";
    EXPECT_EQ(split_command_text(text), nasty);
}

struct arguments_case {
    const char* name;
    const char* command;
    // Put in as plain text: blanks, quotes or %1 inside it must not be read again as command
    // syntax.
    const char* file;
    words expected;
};

void PrintTo(const arguments_case& c, std::ostream* out) { *out << c.name; }

class CommandArgumentsTest : public ::testing::TestWithParam<arguments_case> {};

TEST_P(CommandArgumentsTest, PutsTheFileInItsPlaceAsOneArgument) {
    EXPECT_EQ(command_arguments(GetParam().command, GetParam().file, "/pf"), GetParam().expected);
}

// The file goes in after the split, so an unquoted %1 still yields one argument for a name with
// blanks. With no place in the command the file is appended, but an empty command stays empty
// instead of becoming the file alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandArgumentsTest,
    ::testing::Values(
        // A quoted program path and a quoted place for the file: the program unquoted, the file
        // as its argument.
        arguments_case{"quoted_program_and_place", "\"/opt/Some Vendor/app.exe\" \"%1\"", "/d/x y.son",
                       {"/opt/Some Vendor/app.exe", "/d/x y.son"}},
        arguments_case{"no_place_appends", "/usr/bin/viewer", "/d/f", {"/usr/bin/viewer", "/d/f"}},
        arguments_case{"own_arguments_kept", "player --fullscreen %1 --quit", "/v.wmv",
                       {"player", "--fullscreen", "/v.wmv", "--quit"}},
        arguments_case{"long_name_place", "app /Open \"%L\"", "/v.wmv", {"app", "/Open", "/v.wmv"}},
        arguments_case{"rest_of_arguments_dropped", "app \"%1\" %*", "/f", {"app", "/f"}},
        arguments_case{"place_inside_word", "app --file=%1", "/f", {"app", "--file=/f"}},
        arguments_case{"file_holding_a_place_is_not_expanded", "app %1", "/d/%1 and %L",
                       {"app", "/d/%1 and %L"}},
        arguments_case{"program_files_variable", "\"%ProgramFiles%\\Media\\player\" \"%1\"", "/f",
                       {"/pf/Media\\player", "/f"}},
        arguments_case{"program_files_word_after_cut", "ProgramFiles%/sonnet/bin/sonnet %1", "/f",
                       {"/pf/sonnet/bin/sonnet", "/f"}},
        arguments_case{"program_files_only_at_start", "app %1 ProgramFiles%/x", "/f",
                       {"app", "/f", "ProgramFiles%/x"}},
        arguments_case{"empty_command", "", "/f", {}},
        arguments_case{"nasty_file", "app \"%1\"", "/d/a \"b\" ;c $d `e`.son", {"app", "/d/a \"b\" ;c $d `e`.son"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExpandProgramFiles, ReplacesOnlyALeadingVariableWithItsSeparator) {
    // The opening percent sign may be missing. The variable and the one separator after it become
    // the folder and a slash; later backslashes stay as they are.
    EXPECT_EQ(expand_program_files("ProgramFiles%\\Sonnet\\emstatus", "/usr/bin"), "/usr/bin/Sonnet\\emstatus");
    EXPECT_EQ(expand_program_files("%ProgramFiles%/x", "/usr/bin/"), "/usr/bin/x");
    // With no separator after the variable the text comes back untouched.
    EXPECT_EQ(expand_program_files("ProgramFiles%", "/usr/bin"), "ProgramFiles%");
    EXPECT_EQ(expand_program_files("/opt/ProgramFiles%/x", "/usr/bin"), "/opt/ProgramFiles%/x");
}

// ------------------------------------------------------------------ real processes

class DetachedLauncherTest : public ::testing::Test {
protected:
    // Declared before the launcher, so it is destroyed after it.
    TempTree tree;
    DetachedLauncher launcher;
};

TEST_F(DetachedLauncherTest, ProgramGetsItsArgumentsUnchangedInItsWorkingFolder) {
    const std::string program = write_recording_program(tree, "bin/fake program");
    const std::string work = tree.make_folder("work folder");
    // Each entry would change if a shell or a second split touched it: quotes, $HOME, an empty
    // word, a newline, a lone asterisk.
    const words arguments = {program,
                             tree.path("work folder/a \"quoted\" name; rm -rf $HOME `x` 'y'.son"),
                             "",
                             "-Run",
                             "tab\tand\nnewline",
                             "%1 %PATH% \\ *"};
    ASSERT_TRUE(launcher.start({arguments, work}));
    // The program runs on its own, so its record may appear some time after start returns. The
    // assertion that follows guards the dereference of the result.
    const auto output = wait_for_file(program + ".out");
    ASSERT_TRUE(output) << "the program did not run";
    const auto run = parse_recorded_run(*output);
    // Both sides are in canonical form, so a symbolic link in the temporary path cannot make equal
    // folders differ.
    EXPECT_EQ(run.working_folder, testing::canonical(work));
    // The record leaves out the program path, hence the comparison from the second word on.
    EXPECT_EQ(run.arguments, words(arguments.begin() + 1, arguments.end()));
}

TEST_F(DetachedLauncherTest, EmptyWorkingFolderKeepsOurs) {
    const std::string program = write_recording_program(tree, "bin/p");
    ASSERT_TRUE(launcher.start({{program}, ""}));
    const auto output = wait_for_file(program + ".out");
    ASSERT_TRUE(output);
    EXPECT_EQ(parse_recorded_run(*output).working_folder,
              testing::canonical(std::filesystem::current_path().string()));
}

// The answer has to be known when start returns, so a failure that shows up only while launching
// must still come back as false.
TEST_F(DetachedLauncherTest, FailuresAreReportedAsFailures) {
    const std::string program = write_recording_program(tree, "bin/p");
    // A valid script, but mode 0644 has no execute bit, so the mode is the reason for the refusal.
    const std::string not_executable = tree.write("bin/plain.txt", "#!/bin/sh\nexit 0\n", 0644);
    EXPECT_FALSE(launcher.start({{tree.path("bin/missing")}, tree.root()}));
    EXPECT_FALSE(launcher.start({{not_executable}, tree.root()}));
    // The program itself is good here, which leaves the missing folder as the cause.
    EXPECT_FALSE(launcher.start({{program}, tree.path("no such folder")}));
    EXPECT_FALSE(launcher.start({{}, tree.root()}));
    EXPECT_FALSE(launcher.start({{""}, tree.root()}));
    EXPECT_FALSE(launcher.start({{"calvera-no-such-program-on-path"}, tree.root()}));
}

TEST(RecordingLauncher, RecordsRequestsAndAnswersAsTold) {
    RecordingLauncher launcher;
    EXPECT_TRUE(launcher.start({{"a", "b"}, "/w"}));
    // The flag changes the answer only: the refused request is still recorded, so two are expected
    // below.
    launcher.succeed = false;
    EXPECT_FALSE(launcher.start({{"c"}, ""}));
    ASSERT_EQ(launcher.requests.size(), 2u);
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(launcher.requests[0], (launch_request{{"a", "b"}, "/w"}));
}

}  // namespace
}  // namespace calvera::platform

/*
 * Checks the stores that answer registry lookups: one in memory, one read from a text file, one
 * derived from the desktop's default applications, and a layered one that asks other stores in
 * turn. They answer the same two questions, whether a key exists and what its default value is,
 * and the tests keep a missing key (no value) apart from a key whose value is empty. The desktop
 * path runs from extension to MIME type to entry id to Exec line to command; its steps are tested
 * alone first, then together through a fake xdg-mime script in a temporary tree.
 */
#include "platform/desktop_entry.h"
#include "platform/registry.h"

#include "platform/launcher.h"
#include "platform/services_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace calvera::platform {
namespace {

constexpr auto hkcr = registry_root::classes_root;
constexpr auto hklm = registry_root::local_machine;

// One set_default on a four-part key must also make its three parents, and a lookup in other
// letter case must find the same key.
TEST(MemoryRegistry, KeysCompareWithoutLetterCaseAndParentsExist) {
    MemoryRegistry registry;
    registry.set_default(hkcr, "Sonnet.Project\\shell\\open\\command", "\"/opt/son\" \"%1\"");
    EXPECT_TRUE(registry.key_exists(hkcr, "sonnet.project\\SHELL\\Open\\command"));
    EXPECT_TRUE(registry.key_exists(hkcr, "Sonnet.Project\\shell"));
    EXPECT_TRUE(registry.key_exists(hkcr, "Sonnet.Project"));
    EXPECT_EQ(registry.read_default(hkcr, "SONNET.PROJECT\\shell\\open\\command"), "\"/opt/son\" \"%1\"");
    // A parent made by its child has no default value, but exists.
    EXPECT_EQ(registry.read_default(hkcr, "Sonnet.Project\\shell"), "");
    // No value at all is expected here. The check on the parent above needs a value that is
    // present and empty, because an empty optional never equals "".
    EXPECT_FALSE(registry.read_default(hkcr, "Sonnet.Project\\shell\\edit"));
    // "Sonnet" is the beginning of "Sonnet.Project" but not a whole part between backslashes, so a
    // search for parents by prefix must stop at part ends.
    EXPECT_FALSE(registry.key_exists(hkcr, "Sonnet"));
    // The empty name is not a key, even though the root holds some.
    EXPECT_FALSE(registry.key_exists(hkcr, ""));
}

TEST(MemoryRegistry, RootsAreSeparate) {
    MemoryRegistry registry;
    registry.add_key(hklm, "SOFTWARE\\Tavik");
    EXPECT_TRUE(registry.key_exists(hklm, "software\\tavik"));
    EXPECT_FALSE(registry.key_exists(hkcr, "SOFTWARE\\Tavik"));
}

// Callers rely on this difference: an extension with an empty class is registered, one without a
// key is not.
TEST(MemoryRegistry, EmptyDefaultDiffersFromMissingKey) {
    MemoryRegistry registry;
    registry.set_default(hkcr, ".wmv", "");
    EXPECT_EQ(registry.read_default(hkcr, ".wmv"), "");
    EXPECT_FALSE(registry.read_default(hkcr, ".avi").has_value());
}

// The sample mixes CRLF and LF line ends, long and short root names, both comment signs, and
// values with and without quotation marks. The order matters too: the section of the unread root
// directly follows a key without a default, so a reader that skipped only the header would give
// "never read" to that key.
constexpr const char* sample_file =
    "; the program registered for Sonnet projects\r\n"
    "[HKEY_CLASSES_ROOT\\.son]\r\n"
    "@=Sonnet.Project\r\n"
    "\r\n"
    "[HKEY_CLASSES_ROOT\\Sonnet.Project\\shell\\open\\command]\n"
    "@=\"/opt/sonnet/bin/sonnet\" \"%1\"\n"
    "# comment\n"
    "[HKLM\\SOFTWARE\\Tavik\\Orvex\\EMSimulators\\Sonnet.sonnettavik]\n"
    "[HKEY_CURRENT_USER\\Software\\Ignored]\n"
    "@=never read\n"
    "[HKCR\\.wmv]\n"
    "@=\n"
    "name=a named value, not needed\n"
    "[HKCR\\Tavik.Orvex.7.0]\n";

TEST(FileRegistry, ReadsSectionsDefaultsAndBothRoots) {
    testing::TempTree tree;
    FileRegistry registry(tree.write("registry.ini", sample_file));
    // The line ends in CRLF, so a reader that cut only at the line feed would return the class
    // with a carriage return at its end, and the class key would then not be found.
    EXPECT_EQ(registry.read_default(hkcr, ".son"), "Sonnet.Project");
    // The quotation marks are part of the value. Stripping an outer pair would leave
    // /opt/sonnet/bin/sonnet" "%1, which no longer splits into program and file.
    EXPECT_EQ(registry.read_default(hkcr, "Sonnet.Project\\shell\\open\\command"),
              "\"/opt/sonnet/bin/sonnet\" \"%1\"");
    EXPECT_TRUE(registry.key_exists(hklm, "SOFTWARE\\Tavik\\Orvex\\EMSimulators\\Sonnet.sonnettavik"));
    // A section header alone makes the key, with an empty default. This also proves that the
    // "@=never read" line after the next header was dropped.
    EXPECT_EQ(registry.read_default(hklm, "SOFTWARE\\Tavik\\Orvex\\EMSimulators\\Sonnet.sonnettavik"), "");
    EXPECT_FALSE(registry.key_exists(hkcr, "Software\\Ignored"));
    EXPECT_FALSE(registry.key_exists(hklm, "Software\\Ignored"));
    // "@=" with nothing after it sets an empty default, and the named value on the following line
    // must not replace it.
    EXPECT_EQ(registry.read_default(hkcr, ".wmv"), "");
    // The last section has no lines of its own, so the key has to be stored when its header is
    // read or at the end of the file. The dots belong to the name; only backslashes separate
    // parts.
    EXPECT_TRUE(registry.key_exists(hkcr, "Tavik.Orvex.7.0"));
}

TEST(FileRegistry, MissingFileIsAnEmptyStore) {
    testing::TempTree tree;
    // path() only joins names and creates nothing, so the file does not exist when the store opens
    // it.
    FileRegistry registry(tree.path("none.ini"));
    EXPECT_FALSE(registry.key_exists(hkcr, ".son"));
}

// ------------------------------------------------------------------ desktop associations

struct mime_case {
    // Written without the leading dot, unlike the extension keys of the registry.
    const char* extension;
    // Empty when the extension has no known type.
    const char* type;
};

// GoogleTest finds this by argument-dependent lookup and uses it in its messages. Without it the
// struct would be printed as raw bytes, here the values of two pointers.
void PrintTo(const mime_case& c, std::ostream* out) { *out << c.extension; }

class MimeTypeTest : public ::testing::TestWithParam<mime_case> {};

// The expected types are those of the shared MIME database (freedesktop.org.xml).
TEST_P(MimeTypeTest, ExtensionsMapToTheirSharedDatabaseTypes) {
    EXPECT_EQ(DesktopAssociations::mime_type_of_extension(GetParam().extension), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Cases, MimeTypeTest,
                         ::testing::Values(mime_case{"html", "text/html"}, mime_case{"htm", "text/html"},
                                           mime_case{"wmv", "video/x-ms-wmv"},
                                           mime_case{"chm", "application/vnd.ms-htmlhelp"},
                                           mime_case{"pdf", "application/pdf"},
                                           mime_case{"son", "application/x-sonnet-project"},
                                           mime_case{"zzqqx", ""}, mime_case{"", ""}),
                         [](const auto& info) {
                             // GoogleTest accepts only non-empty names of letters, digits and
                             // underscores, so the case with the empty extension needs a
                             // substitute name.
                             return std::string(*info.param.extension ? info.param.extension : "empty");
                         });

struct exec_case {
    const char* name;
    // The text after "Exec=" exactly as it stands in the entry file, with the file format's own
    // escapes still in it.
    const char* exec;
    std::vector<std::string> arguments;  // for the file "/d/a b.son"
};

void PrintTo(const exec_case& c, std::ostream* out) { *out << c.name; }

class DesktopEntryTest : public ::testing::TestWithParam<exec_case> {};

// The conversion yields one command string, which command_arguments then splits and fills with the
// file. The space in "/d/a b.son" shows that the name goes in after the splitting; put in earlier
// it would become two arguments.
TEST_P(DesktopEntryTest, ExecLineBecomesACommandThatOpensTheFile) {
    testing::TempTree tree;
    // The second group has an Exec line of its own. Reading has to end with the [Desktop Entry]
    // group, or "wrong" would become the program.
    const std::string entry = tree.write("viewer.desktop",
                                         "[Desktop Entry]\nType=Application\nName=Viewer\n"
                                         "Exec=" + std::string(GetParam().exec) + "\n"
                                         "[Desktop Action other]\nExec=wrong %f\n");
    const auto command = DesktopAssociations::command_of_desktop_entry(entry);
    ASSERT_TRUE(command);
    EXPECT_EQ(command_arguments(*command, "/d/a b.son", "/usr/bin"), GetParam().arguments) << *command;
}

// In quoted_escapes the file holds "echo \\$HOME \\\\" inside quotation marks. The entry format's
// escapes turn this into \$HOME \\, and the quoting rules then into $HOME \, so two rounds of
// unescaping are needed in that order. Where no code stands for the file, as in no_code, it is
// added as the last argument. The codes %i, %c and %k vanish as whole words and leave no empty
// arguments, while the @@ markers of flatpak pass through as ordinary words.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopEntryTest,
    ::testing::Values(
        exec_case{"url_code", "firefox %u", {"firefox", "/d/a b.son"}},
        exec_case{"list_code", "vlc --started-from-file %U", {"vlc", "--started-from-file", "/d/a b.son"}},
        exec_case{"no_code", "viewer", {"viewer", "/d/a b.son"}},
        exec_case{"quoted_program", "\"/opt/My App/run\" %f", {"/opt/My App/run", "/d/a b.son"}},
        exec_case{"other_codes_dropped", "app %i %c --x %k %F", {"app", "--x", "/d/a b.son"}},
        exec_case{"percent_escape", "app --rate=50%% %f", {"app", "--rate=50%", "/d/a b.son"}},
        exec_case{"code_inside_word", "app --open=%f", {"app", "--open=/d/a b.son"}},
        exec_case{"quoted_escapes", "sh -c \"echo \\\\$HOME \\\\\\\\\" %f", {"sh", "-c", "echo $HOME \\", "/d/a b.son"}},
        exec_case{"flatpak", "/usr/bin/flatpak run --branch=stable org.x.App @@u %u @@",
                  {"/usr/bin/flatpak", "run", "--branch=stable", "org.x.App", "@@u", "/d/a b.son", "@@"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An Exec line in another group does not count, and an entry file that does not exist gives the
// same empty result as one without the line.
TEST(DesktopEntry, WithoutExecLineGivesNothing) {
    testing::TempTree tree;
    EXPECT_FALSE(DesktopAssociations::command_of_desktop_entry(
        tree.write("a.desktop", "[Desktop Entry]\nName=No exec\n[Other]\nExec=x\n")));
    EXPECT_FALSE(DesktopAssociations::command_of_desktop_entry(tree.path("missing.desktop")));
}

// An entry whose program word is empty names nothing to start.
TEST(DesktopEntry, ExecWithoutProgramGivesNothing) {
    EXPECT_FALSE(command_of_desktop_entry_text("[Desktop Entry]\nExec=\"\" %f\n"));
    // Codes are not a program. If they were filled in first, the opened file itself would stand in
    // the program's place.
    EXPECT_FALSE(command_of_desktop_entry_text("[Desktop Entry]\nExec=%f %u\n"));
    EXPECT_FALSE(command_of_desktop_entry_text("[Desktop Entry]\nExec=\n"));
}

struct answer_case {
    // What xdg-mime printed, including its line end.
    const char* answer;
    // No value when the answer must not be used as an entry id.
    std::optional<std::string> id;
};

class XdgMimeAnswer : public ::testing::TestWithParam<answer_case> {};

TEST_P(XdgMimeAnswer, GivesOnlyPlainEntryIds) { EXPECT_EQ(desktop_entry_id_of_answer(GetParam().answer), GetParam().id); }

// Surrounding blanks are trimmed and the first id of a list separated by semicolons is taken. What
// remains needs a name before ".desktop", nothing after it, and neither kind of slash. A '-' may
// stand for a folder separator, so "x-.-y.desktop" could be read as x/./y.desktop and is turned
// down for its dot part.
INSTANTIATE_TEST_SUITE_P(
    Answers, XdgMimeAnswer,
    ::testing::Values(answer_case{"vim.desktop\n", "vim.desktop"},
                      answer_case{"  org.x.App.desktop;other.desktop\n", "org.x.App.desktop"},
                      answer_case{"acme-viewer.desktop", "acme-viewer.desktop"},
                      answer_case{"", std::nullopt}, answer_case{".desktop", std::nullopt},
                      answer_case{"viewer.desktopx", std::nullopt}, answer_case{"a/b.desktop", std::nullopt},
                      answer_case{"a\\b.desktop", std::nullopt},
                      // read with '-' as separators this would climb out of the applications folder
                      answer_case{"..-..-etc-evil.desktop", std::nullopt},
                      answer_case{"x-.-y.desktop", std::nullopt}));

// The text starts with a valid section for .son, so its length is the one reason for the key to be
// missing.
TEST(FileRegistry, FileTooLongToBeAListOfAssociationsIsNotTaken) {
    testing::TempTree tree;
    std::string text = "[HKCR\\.son]\n@=Sonnet.Project\n";
    // The padding is blank lines up to one byte past the limit, the smallest size that must be
    // turned down.
    text.resize(FileRegistry::longest_registry_file + 1, '\n');
    FileRegistry registry(tree.write("registry.ini", text));
    EXPECT_FALSE(registry.key_exists(hkcr, ".son"));
    FileRegistry folder(tree.path(""));  // a folder opens but cannot be read
    EXPECT_FALSE(folder.key_exists(hkcr, ".son"));
}

// A fake xdg-mime that knows one default application per MIME type, as a desktop would.
class DesktopAssociationsTest : public ::testing::Test {
protected:
    testing::TempTree tree;
    // Filled by SetUp and handed to each test's DesktopAssociations, so a test can write its
    // script first and construct the store afterwards.
    DesktopAssociations::settings how;

    void SetUp() override {
        how.application_folders = {tree.path("user/applications"), tree.path("system/applications")};
        how.xdg_mime_program = tree.path("bin/xdg-mime");
        // The entry lies in a subfolder, and its id joins folder and file name with '-':
        // acme/viewer.desktop is found under the id acme-viewer.desktop.
        tree.write("system/applications/acme/viewer.desktop",
                   "[Desktop Entry]\nType=Application\nExec=/opt/acme/viewer --single %U\n");
        tree.write("user/applications/player.desktop", "[Desktop Entry]\nExec=player %f\n");
    }
    // Takes branches of a shell case statement, such as "text/html) echo x.desktop;;", and puts
    // them before the catch-all branch. The script accepts only "query default TYPE" and exits
    // with 2 on other calls and with 4 on a type it does not know. Mode 0755 is needed for it to
    // be run as a program.
    void answer(const std::string& cases) {
        tree.write("bin/xdg-mime",
                   "#!/bin/sh\n[ \"$1\" = query ] && [ \"$2\" = default ] || exit 2\n"
                   "case \"$3\" in\n" + cases + "*) exit 4;;\nesac\n",
                   0755);
    }
};

// The class name is treated as opaque: the test takes whatever the extension's default gives and
// appends the open command's path to it, as a caller of a registry would.
TEST_F(DesktopAssociationsTest, ExtensionClassAndOpenCommandComeFromTheDefaultApplication) {
    answer("text/html) echo acme-viewer.desktop;;\nvideo/x-ms-wmv) echo player.desktop;;\n");
    DesktopAssociations desktop(how);
    const auto cls = desktop.read_default(hkcr, ".html");
    ASSERT_TRUE(cls);
    EXPECT_TRUE(desktop.key_exists(hkcr, *cls + "\\shell\\open"));
    // The class key exists but carries no text of its own.
    EXPECT_EQ(desktop.read_default(hkcr, *cls), "");
    const auto command = desktop.read_default(hkcr, *cls + "\\shell\\open\\command");
    ASSERT_TRUE(command);
    // The address keeps its '?', '&' and '$' and stays one argument in the place of %U.
    EXPECT_EQ(command_arguments(*command, "https://example.com/a?b=1&c=$x", "/usr/bin"),
              (std::vector<std::string>{"/opt/acme/viewer", "--single", "https://example.com/a?b=1&c=$x"}));

    // The extension is matched without letter case. The entry comes from the user's folder this
    // time, and its program is a bare name that stays as written.
    const auto wmv = desktop.read_default(hkcr, ".WMV");
    ASSERT_TRUE(wmv);
    EXPECT_EQ(command_arguments(*desktop.read_default(hkcr, *wmv + "\\shell\\open\\command"), "/v.wmv", ""),
              (std::vector<std::string>{"player", "/v.wmv"}));
}

// Each lookup fails at a different point: .son has a type but no default application, .pdf gets an
// id without an entry file, .zzqqx has no type, "htmlfile" is not a class this store handed out,
// and the local machine root holds nothing here.
TEST_F(DesktopAssociationsTest, TypesWithoutDefaultApplicationAreNotRegistered) {
    answer("text/html) echo acme-viewer.desktop;;\napplication/pdf) echo missing.desktop;;\n");
    DesktopAssociations desktop(how);
    EXPECT_FALSE(desktop.key_exists(hkcr, ".son"));
    EXPECT_FALSE(desktop.key_exists(hkcr, ".pdf")) << "an entry that cannot be found";
    EXPECT_FALSE(desktop.key_exists(hkcr, ".zzqqx"));
    EXPECT_FALSE(desktop.key_exists(hkcr, "htmlfile\\shell\\open\\command"));
    EXPECT_FALSE(desktop.key_exists(hklm, ".html"));
    EXPECT_FALSE(desktop.key_exists(hkcr, "Tavik.Orvex.7.0"));
}

// The script knows nothing of text/html, so .htm can get its class only through the handler of the
// https scheme.
TEST_F(DesktopAssociationsTest, WebPagesFallBackToTheWebBrowser) {
    answer("x-scheme-handler/https) echo player.desktop;;\n");
    DesktopAssociations desktop(how);
    const auto cls = desktop.read_default(hkcr, ".htm");
    ASSERT_TRUE(cls);
    EXPECT_TRUE(desktop.read_default(hkcr, *cls + "\\shell\\open\\command"));
}

TEST_F(DesktopAssociationsTest, WithoutXdgMimeNothingIsRegistered) {
    // SetUp wrote the entry files, so the missing script is what leaves every type unregistered. A
    // program that cannot be run counts as "no default" and not as an error.
    DesktopAssociations desktop(how);  // the program was never written
    EXPECT_FALSE(desktop.key_exists(hkcr, ".html"));
    EXPECT_FALSE(desktop.read_default(hkcr, ".son"));
}

TEST_F(DesktopAssociationsTest, AnIdWithSeparatorsIsRefused) {
    // Seen from the user's applications folder this path leads back to the player.desktop that
    // SetUp wrote. The entry would be found, so the id must be turned down for its form.
    answer("text/html) echo ../../user/applications/player.desktop;;\n");
    DesktopAssociations desktop(how);
    EXPECT_FALSE(desktop.key_exists(hkcr, ".html"));
}

// .son is in both stores and the first one's value wins, while .html and the local machine key
// come from the second because the first lacks them.
TEST(LayeredRegistry, FirstStoreThatHasTheKeyAnswers) {
    auto file = std::make_unique<MemoryRegistry>();
    auto desktop = std::make_unique<MemoryRegistry>();
    file->set_default(hkcr, ".son", "Sonnet.Project");
    desktop->set_default(hkcr, ".son", "other");
    desktop->set_default(hkcr, ".html", "browser");
    desktop->add_key(hklm, "SOFTWARE\\X");
    std::vector<std::unique_ptr<RegistryStore>> layers;
    // The order of the vector is the order of precedence. Both stores are filled beforehand
    // because the moves leave file and desktop null.
    layers.push_back(std::move(file));
    layers.push_back(std::move(desktop));
    LayeredRegistry registry(std::move(layers));
    EXPECT_EQ(registry.read_default(hkcr, ".son"), "Sonnet.Project");
    EXPECT_EQ(registry.read_default(hkcr, ".html"), "browser");
    EXPECT_TRUE(registry.key_exists(hklm, "software\\x"));
    EXPECT_FALSE(registry.key_exists(hkcr, ".pdf"));
    EXPECT_FALSE(registry.read_default(hkcr, ".pdf"));
}

}  // namespace
}  // namespace calvera::platform

/*
 * Runs calveralink's decision path from its arguments to its exit status, with doubles for the
 * launcher, the process table and the registry. Each run() packs the fixture's current fields into
 * a wizard_environment, so a test changes a field, runs, then reads the recorded launches,
 * registrations and message text. The expected flow is to check the id, then the host version,
 * find calvera by its registration or else beside calveralink and on PATH, and launch it unless it
 * already runs. The program files are real ones in scratch folders. Further tests cover the
 * candidate list, version reading, the display check and the dialog that can replace the printed
 * message.
 */
#include "addin/wizard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "addin_test_support.h"
#include "platform/controls_std.h"
#include "platform/forms_modal.h"

namespace calvera::addin {
namespace {

using platform::launch_request;
using platform::MemoryRegistry;
using platform::RecordingLauncher;
using platform::registry_root;
using testing::make_executable;
using testing::scratch_folder;

constexpr const char* id = "{6B1F2C9E-3D4A-4E8B-9A51-7C0D2E6F8A13}";
// Equal to the id above but for letter case; a run given this one must launch with the other.
constexpr const char* id_lower = "{6b1f2c9e-3d4a-4e8b-9a51-7c0d2e6f8a13}";

// A registry whose every read fails, as a broken store would.
class FailingRegistry final : public platform::RegistryStore {
public:
    // The wizard is expected to catch this, print its text after "calveralink: " and return
    // exit_error.
    bool key_exists(registry_root, std::string_view) const override { throw std::runtime_error("registry unreadable"); }
    std::optional<std::string> read_default(registry_root, std::string_view) const override {
        throw std::runtime_error("registry unreadable");
    }
};

// calvera installed in a scratch folder and registered for ".ftr1"; the launcher, the process
// table and the message stream are doubles.
class Wizard : public ::testing::Test {
public:
    scratch_folder root;
    std::string folder = root.path() + "/Program Files/Pellarin";
    std::string installed = make_executable(folder + "/calvera");
    MemoryRegistry registry;
    RecordingLauncher launcher;
    FixedProcessTable processes;
    std::ostringstream messages;
    FailingRegistry failing;
    // Empty by default, and then the not-found text goes to messages; a test that sets it gets the
    // box instead.
    std::function<void(const std::string&)> report_not_found;
    const platform::RegistryStore* store = &registry;
    std::string path_variable;
    // Empty means that no folder beside calveralink is searched, which leaves PATH as the one
    // fallback.
    std::string own_folder;
    std::vector<std::string> registered;  // what the registration double was asked to register
    // What the registration double returns: "" reports success, other text is the reason for a
    // failure.
    std::string registration_failure;

    void SetUp() override {
        // EveryExitStatus also calls this by hand, to register the program again after it has
        // emptied the registry.
        registry.set_default(registry_root::classes_root, ".ftr1", "Pellarin.Design1");
        registry.set_default(registry_root::classes_root, "Pellarin.Design1\\shell\\open\\command",
                             "\"" + installed + "\" \"%1\"");
    }

    int run(const std::vector<std::string>& arguments) {
        // Built on each call, so that fields changed between two runs take effect. root.path() is
        // passed as the current folder.
        const wizard_environment env{*store,
                                     launcher,
                                     processes,
                                     path_variable,
                                     root.path(),
                                     report_not_found,
                                     messages,
                                     own_folder,
                                     [this](const std::string& program) {
                                         registered.push_back(program);
                                         return registration_failure;
                                     }};
        return run_wizard(arguments, env);
    }
};

TEST_F(Wizard, StartsTheRegisteredProgramInItsFolderWithTheInstanceId) {
    EXPECT_EQ(run({id_lower}), exit_started);
    // The id is passed in the braced upper-case form that calvera reads.
    EXPECT_EQ(launcher.requests, (std::vector<launch_request>{{{installed, "-CLSID", id}, folder}}));
    EXPECT_EQ(messages.str(), "");
}

TEST_F(Wizard, AFoundProgramRunningAlreadyIsNotStartedAgain) {
    // Running programs are compared by their link-free paths, so the installed path is resolved
    // first; the scratch folder itself may lie behind a link.
    processes.files = {"/usr/bin/sh", std::filesystem::canonical(installed).string()};
    EXPECT_EQ(run({id}), exit_started);
    EXPECT_TRUE(launcher.requests.empty());
    EXPECT_EQ(messages.str(), "calveralink: calvera already runs (" + std::filesystem::canonical(installed).string() +
                                  "); nothing was started.\n");
}

TEST_F(Wizard, ARunningCopyWhosePathDiffersInLetterCaseIsAnotherProgram) {
    std::string other_case = std::filesystem::canonical(installed).string();
    // Changes only the last "Pellarin", the folder that holds the program; the result must not
    // match the installed path, since letter case counts.
    other_case.replace(other_case.rfind("Pellarin"), 8, "PELLARIN");
    processes.files = {other_case};
    EXPECT_EQ(run({id}), exit_started);
    EXPECT_EQ(launcher.requests.size(), 1u);
}

TEST_F(Wizard, EveryExitStatus) {
    const std::string invalid = std::string(invalid_object_model_text) + "\n" + usage_text + "\n";
    const std::string newer = std::string(newer_host_text) + "\n";
    const std::string not_found = std::string(not_found_line1) + "\n" + not_found_line2 + "\n";
    // With own_folder and path_variable empty, two places are listed, and PATH shows as "()".
    const std::string nothing_registered = not_found + "Looked for calvera:\n"
                                           "- the program registered for .ftr1 and .ftr files: none is registered\n"
                                           "- calvera on PATH ()\n";
    // A null setup leaves the registered program in place and startable. starts counts the
    // requests handed to the launcher, including one that fails.
    struct status_case {
        const char* what;
        std::vector<std::string> arguments;
        std::function<void(Wizard&)> setup;
        int status;
        std::string message;
        std::size_t starts;
    };
    // A version option without its value counts as an old host. A failed start shares
    // exit_not_found with a failed search, but its message names the program that could not be
    // started instead of the places searched.
    const status_case cases[] = {
        {"started", {id}, nullptr, exit_started, "", 1},
        {"no arguments", {}, nullptr, exit_invalid_host, invalid, 0},
        {"a malformed id", {"6B1F2C9E-3D4A-4E8B-9A51-7C0D2E6F8A13"}, nullptr, exit_invalid_host, invalid, 0},
        {"an id one digit short", {"{6B1F2C9E-3D4A-4E8B-9A51-7C0D2E6F8A1}"}, nullptr, exit_invalid_host, invalid, 0},
        {"an empty id", {""}, nullptr, exit_invalid_host, invalid, 0},
        {"two ids", {id, id}, nullptr, exit_invalid_host, invalid, 0},
        {"an unknown option", {"--verbose", id}, nullptr, exit_invalid_host, invalid, 0},
        {"a bad id comes before an old host", {"--host-version", "4.9", "x"}, nullptr, exit_invalid_host, invalid, 0},
        {"an old host", {"--host-version", "4.9", id}, nullptr, exit_old_host, newer, 0},
        {"a version option without its value", {id, "--host-version"}, nullptr, exit_old_host, newer, 0},
        {"a recent host, option with '='", {"--host-version=4.10", id}, nullptr, exit_started, "", 1},
        {"not registered", {id}, [](Wizard& w) { w.registry = MemoryRegistry(); }, exit_not_found, nothing_registered,
         0},
        {"the start fails", {id}, [](Wizard& w) { w.launcher.succeed = false; }, exit_not_found,
         not_found + "Could not start " + installed + "\n", 1},
        {"already running", {id},
         [](Wizard& w) { w.processes.files = {std::filesystem::canonical(w.installed).string()}; }, exit_started,
         "calveralink: calvera already runs (" + std::filesystem::canonical(installed).string() +
             "); nothing was started.\n",
         0},
        {"the registry fails", {id}, [](Wizard& w) { w.store = &w.failing; }, exit_error,
         "calveralink: registry unreadable\n", 0},
    };
    for (const status_case& c : cases) {
        SCOPED_TRACE(c.what);
        Wizard& w = *this;
        launcher = RecordingLauncher();
        processes.files.clear();
        messages.str("");
        registry = MemoryRegistry();
        // A setup may have pointed store at the failing registry; it must point back before the
        // next row runs.
        store = &registry;
        SetUp();
        // Comes after the reset, which would otherwise undo what the row arranges.
        if (c.setup) c.setup(w);
        EXPECT_EQ(run(c.arguments), c.status);
        EXPECT_EQ(messages.str(), c.message);
        EXPECT_EQ(launcher.requests.size(), c.starts);
    }
}

// A user who never started calvera has no registration: calveralink looks beside itself (and in
// the build tree's program folder), then on PATH, registers what it finds and starts it.
TEST_F(Wizard, WithoutARegistrationFindsCalveraBesideItselfOrOnPathAndRegistersIt) {
    // The path ends in src/addin, as in a build tree; that is what brings src/app/calvera into the
    // search as well.
    const std::string own = root.path() + "/build/src/addin";
    const std::string beside = own + "/calvera";
    const std::string built = root.path() + "/build/src/app/calvera";
    const std::string on_path = root.path() + "/bin/calvera";
    const std::string stale = root.path() + "/gone/calvera";
    // The paths are written under root.path() but serve as patterns: both the files to create and
    // the expected results are moved to a folder of the row's own.
    struct lookup_case {
        const char* what;
        std::vector<std::string> programs;  // the calvera files that exist
        std::string registered_word;        // "" for none
        std::string started;                // "" for none
        std::string folder;                 // the working folder asked for
    };
    // The first three rows take away one program at a time from the front, which proves the order:
    // beside calveralink, build tree, PATH.
    const lookup_case cases[] = {
        {"beside calveralink", {beside, built, on_path}, "", beside, own},
        {"in the build tree", {built, on_path}, "", built, root.path() + "/build/src/app"},
        {"on PATH", {on_path}, "", on_path, ""},
        {"a registration of a program that is gone", {built}, stale, built, root.path() + "/build/src/app"},
        {"nowhere", {}, "", "", ""},
        {"nowhere, a registration of a program that is gone", {}, stale, "", ""},
    };
    for (const lookup_case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder per row keeps programs created for one row from being found in the next.
        scratch_folder here;
        // Swaps the leading root path for this row's folder: root + "/bin/calvera" becomes here +
        // "/bin/calvera".
        const auto moved = [&](const std::string& path) { return here.path() + path.substr(root.path().size()); };
        for (const std::string& p : c.programs) make_executable(moved(p));
        registry = MemoryRegistry();
        if (!c.registered_word.empty()) {
            registry.set_default(registry_root::classes_root, ".ftr1", "Pellarin.Design1");
            registry.set_default(registry_root::classes_root, "Pellarin.Design1\\shell\\open\\command",
                                 "\"" + moved(c.registered_word) + "\" \"%1\"");
        }
        own_folder = moved(own);
        path_variable = "/nonexistent:" + here.path() + "/bin";
        launcher = RecordingLauncher();
        registered.clear();
        messages.str("");
        if (c.started.empty()) {
            EXPECT_EQ(run({id}), exit_not_found);
            EXPECT_TRUE(launcher.requests.empty());
            EXPECT_TRUE(registered.empty());
            // The lines name every place tried.
            const std::string registration =
                c.registered_word.empty() ? "none is registered" : "\"" + moved(c.registered_word) + "\", not found";
            EXPECT_EQ(messages.str(), std::string(not_found_line1) + "\n" + not_found_line2 +
                                          "\nLooked for calvera:\n"
                                          "- the program registered for .ftr1 and .ftr files: " + registration + "\n"
                                          "- " + moved(beside) + "\n- " + moved(built) + "\n"
                                          "- calvera on PATH (" + path_variable + ")\n");
            continue;
        }
        EXPECT_EQ(run({id}), exit_started);
        // Registration takes the link-free path, while the launch uses the path as it was found;
        // the two differ when the scratch folder lies behind a link.
        const std::string program = std::filesystem::canonical(moved(c.started)).string();
        // A program found on PATH gets "" as its working folder; one found by its folder starts in
        // that folder.
        EXPECT_EQ(launcher.requests, (std::vector<launch_request>{
                                         {{moved(c.started), "-CLSID", id}, c.folder.empty() ? "" : moved(c.folder)}}));
        EXPECT_EQ(registered, std::vector<std::string>{program});
        EXPECT_EQ(messages.str(), "calveralink: registered " + program + " for the design files.\n");
    }
}

TEST_F(Wizard, ARegisteredProgramIsStartedWithoutRegisteringAndAFailedRegistrationStillStarts) {
    own_folder = root.path() + "/link";
    // A second copy, beside calveralink, which must lose to the registered one.
    make_executable(own_folder + "/calvera");
    EXPECT_EQ(run({id}), exit_started);
    EXPECT_TRUE(registered.empty());
    EXPECT_EQ(launcher.requests.at(0).arguments.at(0), installed);

    registry = MemoryRegistry();
    registration_failure = "Cannot read \"registry.ini\"";
    messages.str("");
    EXPECT_EQ(run({id}), exit_started);
    const std::string program = std::filesystem::canonical(own_folder + "/calvera").string();
    EXPECT_EQ(messages.str(), "calveralink: " + program + " is not registered: Cannot read \"registry.ini\"\n");
    // The launcher was not reset, so the request of the second run is at index 1.
    EXPECT_EQ(launcher.requests.at(1).arguments.at(0), own_folder + "/calvera");
}

TEST(UnregisteredCandidates, OwnFolderThenTheBuildTreesProgramThenPath) {
    // The bare name comes last and is the one looked up on PATH. This folder is no src/addin, so
    // no build-tree entry is added.
    EXPECT_EQ(unregistered_candidates("/opt/calvera/bin"),
              (std::vector<std::string>{"/opt/calvera/bin/calvera", "calvera"}));
    EXPECT_EQ(unregistered_candidates("/home/u/calvera/build/src/addin"),
              (std::vector<std::string>{"/home/u/calvera/build/src/addin/calvera",
                                        "/home/u/calvera/build/src/app/calvera", "calvera"}));
    EXPECT_EQ(unregistered_candidates(""), std::vector<std::string>{"calvera"});
}

TEST(HostVersion, ReadsAsTheHostsTypeInformationDoes) {
    struct version_case {
        const char* text;
        double value;
    };
    // "4.1" and "4.10" read as 5.0, while 4.9 and 4.65 keep their value. Digits are needed on both
    // sides of a point; signs, blanks, a second point and 70000.0 are refused, and a refused text
    // gives 0.0.
    const version_case cases[] = {
        {"5.0", 5.0}, {"4.9", 4.9},  {"4.1", 5.0},   {"4.10", 5.0}, {"7.0", 7.0}, {"6.5", 6.5},
        {"4.65", 4.65}, {"7", 7.0}, {"", 0.0},     {"x", 0.0},    {"5.", 0.0},  {".5", 0.0},
        {"5.0.1", 0.0}, {"-5.0", 0.0}, {"+5.0", 0.0}, {" 5.0", 0.0}, {"70000.0", 0.0},
    };
    for (const version_case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(host_version_value(c.text), c.value);
    }
}

TEST_F(Wizard, HostVersionsBelowFiveAreRefused) {
    // "unreadable" reads as 0.0 and so falls below five; "4.1" passes because it reads as 5.0.
    const std::pair<const char*, int> cases[] = {
        {"5.0", exit_started}, {"4.9", exit_old_host}, {"4.1", exit_started}, {"4.10", exit_started},
        {"7.0", exit_started}, {"unreadable", exit_old_host},
    };
    for (const auto& [version, status] : cases) {
        SCOPED_TRACE(version);
        EXPECT_EQ(run({"--host-version", version, id}), status);
    }
}

TEST(DisplayAvailable, ThePlatformChosenDecidesElseADisplayServer) {
    struct display_case {
        const char* qpa;
        const char* display;
        const char* wayland;
        bool available;
    };
    // Empty strings count as unset. A chosen platform outweighs the display variables both ways:
    // "xcb" passes without them, "offscreen" and "minimal" fail despite them. Options after a
    // colon do not change the answer.
    const display_case cases[] = {
        {nullptr, nullptr, nullptr, false},      {nullptr, ":0", nullptr, true},
        {nullptr, nullptr, "wayland-0", true},   {"", "", "", false},
        {"xcb", nullptr, nullptr, true},         {"offscreen", ":0", "wayland-0", false},
        {"offscreen:configfile=/x.json", ":0", nullptr, false}, {"minimal", ":0", nullptr, false},
    };
    for (const display_case& c : cases) {
        EXPECT_EQ(display_available(c.qpa, c.display, c.wayland), c.available)
            << (c.qpa ? c.qpa : "-") << " " << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-");
    }
}

TEST(NotFoundBox, HasTheTextsAndLayoutOfTheDialog) {
    std::unique_ptr<TNotFoundBox> box(CreateForm<TNotFoundBox>(nullptr));
    EXPECT_EQ(box->Caption(), "Orvex Pellarin Filter Wizard");
    EXPECT_EQ(box->BorderStyle(), bsDialog);
    EXPECT_EQ(box->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(box->Font()->Size(), 8);
    // 317 x 193 dialog units at 6 x 13 base units.
    EXPECT_EQ(box->ClientWidth(), 476);
    EXPECT_EQ(box->ClientHeight(), 314);
    EXPECT_FALSE(box->Execute->Visible());
    EXPECT_EQ(box->Execute->Caption(), "Execute");
    EXPECT_EQ(box->Execute->BoundsRect(), (TRect{390, 7, 465, 30}));
    EXPECT_TRUE(box->CloseButton->Visible());
    EXPECT_EQ(box->CloseButton->Caption(), "Close");
    EXPECT_EQ(box->CloseButton->BoundsRect(), (TRect{200, 189, 275, 212}));
    EXPECT_EQ(box->Message->Caption(), "Pellarin Application Not Found!\nPlease install before trying to run this wizard.");
    EXPECT_EQ(box->Message->BoundsRect(), (TRect{116, 119, 359, 158}));
    // Where calveralink looked, below the button; empty until a search fills it.
    EXPECT_EQ(box->Searched->Caption(), "");
    // Starts 9 pixels below the button's bottom edge at 212 and leaves 12 pixels at either side
    // and 8 at the bottom.
    EXPECT_EQ(box->Searched->BoundsRect(), (TRect{12, 221, 464, 306}));
}

TEST_F(Wizard, NotFoundBoxEndsByCloseEscapeOrTheWindowsClose) {
    registry = MemoryRegistry();  // nothing registered
    report_not_found = show_not_found_box;
    path_variable = "/nonexistent";
    const std::function<void(TNotFoundBox&)> endings[] = {
        [](TNotFoundBox& box) { box.CloseButton->Click(); },
        [](TNotFoundBox& box) {
            // The handler takes the key by reference and sets it to 0 to mark it as handled, so it
            // needs a variable.
            std::uint16_t key = VK_ESCAPE;
            box.OnKeyDown(&box, key, 0);
            EXPECT_EQ(key, 0);
        },
        [](TNotFoundBox& box) { box.Close(); },
    };
    for (const auto& end : endings) {
        ModalScript script;
        int result = mrNone;
        // Queued before run(), because run() does not return while the modal box is open; the
        // script acts from inside that wait.
        script.then([&](TCustomForm& form) {
            auto* box = dynamic_cast<TNotFoundBox*>(&form);
            // A failed ASSERT leaves only this lambda; result then stays mrNone and the check
            // after run() fails too.
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->Modal());
            EXPECT_EQ(box->Searched->Caption(),
                      "Looked for calvera:\n- the program registered for .ftr1 and .ftr files: none is registered\n"
                      "- calvera on PATH (/nonexistent)");
            box->Execute->Click();  // does nothing: the box stays open
            EXPECT_TRUE(box->Visible());
            end(*box);
            EXPECT_FALSE(box->Visible());
            // Copied out here because the box is created by show_not_found_box and is out of reach
            // once run() returns.
            result = box->ModalResult();
        });
        messages.str("");
        EXPECT_EQ(run({id}), exit_not_found);
        EXPECT_EQ(script.handled(), 1);
        EXPECT_EQ(script.unexpected(), 0);
        EXPECT_EQ(result, mrCancel);
        EXPECT_EQ(messages.str(), "");  // the box stands in for the two lines
        EXPECT_TRUE(launcher.requests.empty());
    }
}

}  // namespace
}  // namespace calvera::addin

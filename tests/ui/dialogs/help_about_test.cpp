// The Help menu: the help document's failure notice, the videos through the registered player
// or the browser, and the about box with its centred layout.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "numeric/notice.h"
#include "platform/forms_modal.h"
#include "platform/help.h"
#include "ui/dialogs/about_page.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"
#include "../ui_test_support.h"

namespace {

using calvera::platform::registry_root;

// Drives the Help menu by clicking items on the main form and reads the outcome from what the
// fixture's launcher and a notice sink recorded. Each test first puts in place what the program
// will look up: register_command links an extension to a class and the class to its open command,
// and install_video writes a file. The registry and the request list belong to services_ and last
// for the whole test, so an entry made early still counts for later clicks, and requests are
// cleared before a click whose launches are counted.
void register_command(calvera::platform::MemoryRegistry& registry, const std::string& extension,
                      const std::string& command) {
    // For "htm" the class is "htm.File": ".htm" points to it, and "htm.File\shell\open\command"
    // holds the command line.
    const std::string cls = extension + ".File";
    registry.set_default(registry_root::classes_root, "." + extension, cls);
    registry.set_default(registry_root::classes_root, cls + "\\shell\\open\\command", command);
}

class HelpMenuTest : public ShownMainWindowTest {
protected:
    // Builds a new list on each call, so a result is a snapshot. In each entry the program comes
    // first and the file or address after it.
    std::vector<std::vector<std::string>> launched() const {
        std::vector<std::vector<std::string>> out;
        for (const auto& r : services_.launcher.requests) out.push_back(r.arguments);
        return out;
    }
    // Puts a video where the program looks for it.
    static void install_video(const std::string& file) {
        const std::filesystem::path path = std::filesystem::path(program_folder) / "Videos" / file;
        // An output stream does not create folders, so without this the write would fail silently
        // and the video would still be missing.
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test clicks.
        std::ofstream(path) << "video";
    }
};

struct video_case {
    // A pointer to member lets the table be built before the main form exists; it is resolved
    // against Main at each click.
    TMenuItem* TMain::*item;
    const char* file;
};
const video_case video_cases[] = {{&TMain::EMAnalysisWithSonnet1, "Sonnet Hairpin.wmv"},
                                  {&TMain::VanterZentrixEMOptimization1, "Vanter_Zentrix.wmv"},
                                  {&TMain::PellarinSonnetTavikEMPortTuning1, "Port_Tune_Video.wmv"}};

TEST(CentreIn, HalvesTruncateTowardZero) {
    struct centre_case {
        int left, top, width, height, w, h, want_left, want_top;
    };
    // First case: (1400 - 301) / 2 = 549 and (900 - 200) / 2 = 350. In the third, (1280 - 1283) /
    // 2 is -1, giving -1281, where rounding down would give -1282.
    for (const centre_case& c : {centre_case{0, 0, 1400, 900, 301, 200, 549, 350},
                                 centre_case{1920, 10, 1280, 1024, 1281, 1025, 1920, 10},  // -1 / 2 is 0
                                 centre_case{-1280, 0, 1280, 1024, 1283, 100, -1281, 462}}) {
        const centred_place p = centre_in(c.left, c.top, c.width, c.height, c.w, c.h);
        EXPECT_EQ(p.left, c.want_left);
        EXPECT_EQ(p.top, c.want_top);
    }
}

TEST_F(HelpMenuTest, HelpWithoutAViewerTellsTheUser) {
    // The sink is handed to nobody, so it must already be alive when the click raises the notice.
    RecordingNoticeSink sink;
    Main->ContentsM->Click();
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "Error!");
    EXPECT_EQ(sink.notices[0].line1, "Help Failed");
    EXPECT_EQ(sink.notices[0].line2, "Contact Pellarin Technical Support");
    EXPECT_TRUE(services_.launcher.requests.empty());
}

TEST_F(HelpMenuTest, VideosPlayWithTheRegisteredPlayerElseInTheBrowser) {
    const std::string videos = program_folder + "Videos/";
    // With every file installed beforehand, only the registry entries decide what is started.
    for (const video_case& c : video_cases) install_video(c.file);
    // No player: the browser registered for "htm" (none for "html").
    register_command(services_.registry, "htm", "\"/opt/browser\" \"%1\"");
    for (const video_case& c : video_cases) {
        services_.launcher.requests.clear();
        (Main->*c.item)->Click();
        ASSERT_EQ(launched().size(), 1u) << c.file;
        // The quotes of the registered command are gone and "%1" has become the full path, as one
        // argument.
        EXPECT_EQ(launched()[0], (std::vector<std::string>{"/opt/browser", videos + c.file}));
    }
    // With a player, the player only.
    register_command(services_.registry, "wmv", "\"/opt/player\" \"%1\"");
    // The "htm" entry is still registered here, so a single request to the player shows that it
    // takes precedence and that the browser is not started as well.
    for (const video_case& c : video_cases) {
        services_.launcher.requests.clear();
        (Main->*c.item)->Click();
        ASSERT_EQ(launched().size(), 1u) << c.file;
        EXPECT_EQ(launched()[0], (std::vector<std::string>{"/opt/player", videos + c.file}));
    }
}

// The "Third Party Videos" are never silent: a video that is not installed is named as the
// other help links name theirs, and one that nothing can show says so; nothing is started.
TEST_F(HelpMenuTest, VideosNameWhatIsMissing) {
    RecordingNoticeSink sink;
    // No command is registered in this test, so both clicks fail, each for its own reason: first
    // the file is absent, then it exists but nothing can show it. This needs the program folder to
    // hold none of these videos at the start.
    for (const video_case& c : video_cases) {
        SCOPED_TRACE(c.file);
        sink.notices.clear();
        services_.launcher.requests.clear();
        (Main->*c.item)->Click();
        EXPECT_TRUE(launched().empty());
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0].title, "NOTICE!");
        EXPECT_EQ(sink.notices[0].line1, std::string("\"") + c.file + "\" Is Not Installed");
        install_video(c.file);
        sink.notices.clear();
        (Main->*c.item)->Click();
        EXPECT_TRUE(launched().empty());
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0].line1, "No Video Player Is Installed");
        EXPECT_EQ(sink.notices[0].line2, std::string("Install a player for \"") + c.file + "\"");
    }
}

TEST_F(HelpMenuTest, AboutBoxShowsTheVersionCentredAndIsReused) {
    ModalScript script;
    TAboutPage* first = nullptr;
    // The click returns only after the modal form closes, so this step just keeps the pointer and
    // closes. The checks can follow because AboutPage still owns the form.
    script.then([&](TCustomForm& form) {
        first = dynamic_cast<TAboutPage*>(&form);
        form.Close();
    });
    script.then([](TCustomForm& form) { form.Close(); });
    Main->AboutM->Click();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, AboutPage.get());
    EXPECT_EQ(first->Caption(), "About Calvera");
    EXPECT_EQ(first->Text1->Caption(), "Version " + version_full_text);
    EXPECT_EQ(first->Link->Caption(), maker_web_address);
    TGroupBox* box = first->GroupBox1;
    // With a logo 200 wide, the box is 220 and the client area 240, which leaves a margin of 10 on
    // both sides.
    EXPECT_EQ(box->Width(), first->Logo->Width() + 20);
    EXPECT_EQ(first->ClientWidth(), box->Width() + 20);
    // Each half is truncated on its own, which can differ by one from halving the difference: for
    // 320 and 301, 160 - 150 is 10, while 19 / 2 is 9.
    EXPECT_EQ(box->Left(), first->ClientWidth() / 2 - box->Width() / 2);
    EXPECT_EQ(box->Top(), first->ClientHeight() / 2 - box->Height() / 2);
    for (TControl* c : {static_cast<TControl*>(first->Text1), static_cast<TControl*>(first->Link),
                        static_cast<TControl*>(first->OK), static_cast<TControl*>(first->Logo)})
        EXPECT_EQ(c->Left(), box->Width() / 2 - c->Width() / 2) << c->Name();
    Main->AboutM->Click();
    EXPECT_EQ(AboutPage.get(), first);
    EXPECT_EQ(script.unexpected(), 0);
    // Two handled steps prove that the second click showed the box again instead of only leaving
    // the pointer unchanged.
    EXPECT_EQ(script.handled(), 2);
}

TEST_F(HelpMenuTest, AboutLinkOpensTheMakersPageInTheBrowser) {
    register_command(services_.registry, "html", "\"/opt/browser\" \"%1\"");
    ModalScript script;
    script.then([](TCustomForm& form) {
        // The link is clicked while the box is still modal, and the request is read after it
        // closes.
        static_cast<TAboutPage&>(form).Link->Click();
        form.Close();
    });
    Main->AboutM->Click();
    ASSERT_EQ(launched().size(), 1u);
    EXPECT_EQ(launched()[0], (std::vector<std::string>{"/opt/browser", maker_web_address}));
}

}  // namespace

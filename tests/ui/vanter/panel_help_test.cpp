// The design panel's help column: the videos and the tutorial open where the program installs
// them with the programs registered for their types (a notice names a file that is not
// installed and nothing starts), and the web labels and the logo open their home pages.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "numeric/notice.h"
#include "platform/qt_mirror.h"
#include "ui/main_window/main_state.h"
#include "ui/vanter/panel_help.h"
#include "ui/vanter/vanter_panel.h"
#include "../ui_test_support.h"
#include "panel_fixture.h"

namespace {

using calvera::platform::registry_root;

class PanelHelpTest : public VanterPanelFixture {
protected:
    void register_command(const std::string& extension, const std::string& program) {
        const std::string cls = extension + ".File";
        services_.registry.set_default(registry_root::classes_root, "." + extension, cls);
        services_.registry.set_default(registry_root::classes_root, cls + "\\shell\\open\\command",
                                       "\"" + program + "\" \"%1\"");
    }
    // Puts a help file where the program looks for it and returns its path.
    static std::string install(const std::string& relative) {
        const std::filesystem::path path = std::filesystem::path(program_folder) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "help";
        return path.string();
    }
    std::vector<std::vector<std::string>> launched() const {
        std::vector<std::vector<std::string>> out;
        for (const auto& r : services_.launcher.requests) out.push_back(r.arguments);
        return out;
    }
    TControl* control(const char* name) { return dynamic_cast<TControl*>(panel().FindComponent(name)); }
    RecordingNoticeSink sink;
};

struct video_case {
    const char* control;
    const char* file;
};
const video_case video_cases[] = {{"VideoImage", "Port_Tune_Video.wmv"}, {"Video", "Port_Tune_Video.wmv"},
                                  {"VideoPlint", "Vanter_Zentrix.wmv"},   {"VideoPlintLink", "Vanter_Zentrix.wmv"},
                                  {"HairSon", "Sonnet Hairpin.wmv"},      {"HairSonLink", "Sonnet Hairpin.wmv"}};

}  // namespace

TEST_F(PanelHelpTest, VideosPlayWithThePlayerElseTheBrowserAndAMissingOneIsNamed) {
    register_command("htm", "/opt/browser");
    for (const video_case& c : video_cases) {
        SCOPED_TRACE(c.control);
        ASSERT_NE(control(c.control), nullptr);
        EXPECT_EQ(control(c.control)->Cursor(), crHandPoint);
        // Not installed: the notice names the file; neither the browser nor a player starts.
        services_.launcher.requests.clear();
        sink.notices.clear();
        control(c.control)->Click();
        EXPECT_TRUE(launched().empty());
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0].title, "NOTICE!");
        EXPECT_EQ(sink.notices[0].line1, std::string("\"") + c.file + "\" Is Not Installed");
        EXPECT_EQ(sink.notices[0].line2, "Expected at " + program_folder + "Videos/");
    }
    for (const video_case& c : video_cases) install(std::string("Videos/") + c.file);
    for (const char* player : {"", "/opt/player"}) {
        if (*player) register_command("wmv", player);
        for (const video_case& c : video_cases) {
            SCOPED_TRACE(c.control);
            services_.launcher.requests.clear();
            sink.notices.clear();
            control(c.control)->Click();
            const std::string program = *player ? player : "/opt/browser";
            EXPECT_EQ(launched(), (std::vector<std::vector<std::string>>{
                                      {program, program_folder + "Videos/" + c.file}}));
            EXPECT_TRUE(sink.notices.empty());
        }
    }
}

TEST_F(PanelHelpTest, TutorialOpensInThePdfReaderOrSaysWhatIsMissing) {
    TControl* tutorial = control("Tutorial");
    EXPECT_EQ(tutorial->Caption(), "View the Pellarin/Sonnet/Tavik EM Port Tuning Tutorial");
    EXPECT_EQ(tutorial->Hint(), "PDF  Port Tuning Tutorial");
    EXPECT_EQ(tutorial->Cursor(), crHandPoint);
    const notice no_reader{"NOTICE!", "Install or Repair Acrobat, and Try Again.", "", false};
    // Not installed: the file is named, nothing starts.
    tutorial->Click();
    EXPECT_TRUE(launched().empty());
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "\"Pellarin_Sonnet EM Port Tune.pdf\" Is Not Installed");
    // Installed without a reader, or with an empty command: the reader notice.
    const std::string path = install("Pellarin_Sonnet EM Port Tune.pdf");
    for (bool empty_command : {false, true}) {
        if (empty_command) {
            services_.registry.set_default(registry_root::classes_root, ".pdf", "pdf.File");
            services_.registry.set_default(registry_root::classes_root, "pdf.File\\shell\\open\\command", " ");
        }
        sink.notices.clear();
        tutorial->Click();
        EXPECT_TRUE(launched().empty());
        EXPECT_EQ(sink.notices, std::vector<notice>{no_reader});
    }
    // With a reader: it gets the full path, whatever the current folder; a missing reader
    // program (the start fails) brings the reader notice again.
    register_command("pdf", "/opt/reader");
    sink.notices.clear();
    tutorial->Click();
    EXPECT_EQ(launched(), (std::vector<std::vector<std::string>>{{"/opt/reader", path}}));
    EXPECT_TRUE(sink.notices.empty());
    services_.launcher.succeed = false;
    tutorial->Click();
    EXPECT_EQ(sink.notices, std::vector<notice>{no_reader});
}

TEST_F(PanelHelpTest, AVideoUnderALongProgramFolderKeepsItsWholePath) {
    // A program folder far past two hundred characters.
    const std::string saved = program_folder;
    program_folder = saved + std::string(120, 'a') + "/" + std::string(120, 'b') + "/";
    const std::string path = install("Videos/Sonnet Hairpin.wmv");
    register_command("wmv", "/opt/player");
    control("HairSon")->Click();
    EXPECT_EQ(launched(), (std::vector<std::vector<std::string>>{{"/opt/player", path}}));
    program_folder = saved;
}

TEST_F(PanelHelpTest, WebLabelsShowTheirHostAndOpenTheirHomePage) {
    using namespace calvera::ui;
    struct web_case {
        const char* control;
        const std::string* address;
    };
    const web_case cases[] = {{"PellarinLink", &vanter_maker_page}, {"PellarinLogo", &vanter_maker_page},
                              {"SonnetLink", &vanter_sonnet_page},  {"SonnetLink2", &vanter_sonnet_page},
                              {"TavikLink", &vanter_tavik_page},    {"TavikLink2", &vanter_tavik_page}};
    // Without a browser a click does nothing and says nothing.
    for (const web_case& c : cases) control(c.control)->Click();
    EXPECT_TRUE(launched().empty());
    EXPECT_TRUE(sink.notices.empty());
    register_command("html", "/opt/browser");
    for (const web_case& c : cases) {
        SCOPED_TRACE(c.control);
        TControl* link = control(c.control);
        EXPECT_EQ(link->Hint(), address_without_scheme(*c.address));
        if (std::string(c.control) != "PellarinLogo") {
            EXPECT_EQ(link->Caption(), address_without_scheme(*c.address));
        }
        EXPECT_EQ(link->Cursor(), crHandPoint);
        services_.launcher.requests.clear();
        link->Click();
        EXPECT_EQ(launched(), (std::vector<std::vector<std::string>>{{"/opt/browser", *c.address}}));
    }
    EXPECT_EQ(address_without_scheme("https://www.pellarin.example/"), "www.pellarin.example");
    EXPECT_EQ(address_without_scheme("www.a.example"), "www.a.example");
}

TEST_F(PanelHelpTest, AClickOnTheShownCaptionUnderAVideoPlaysIt) {
    open();
    Application()->ProcessMessages();
    install("Videos/Vanter_Zentrix.wmv");
    register_command("wmv", "/opt/player");
    auto* caption = dynamic_cast<TMemo*>(control("VideoPlintLink"));
    ASSERT_TRUE(caption->Visible());
    EXPECT_EQ(caption->Lines()->Count(), 2);
    EXPECT_EQ(caption->Lines()->Strings(0), "Watch EM Optimization");
    // The pointer lands on the memo's text area.
    QWidget* area = qt_widget(caption);
    if (auto* scroll = qobject_cast<QAbstractScrollArea*>(area)) area = scroll->viewport();
    QTest::mouseClick(area, Qt::LeftButton);
    Application()->ProcessMessages();
    EXPECT_EQ(launched(), (std::vector<std::vector<std::string>>{
                              {"/opt/player", program_folder + "Videos/Vanter_Zentrix.wmv"}}));
}

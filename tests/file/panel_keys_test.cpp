// The design panel's keys of the design file: written from the panel's controls found by name,
// the lengths of the requirement rows in metres, the option boxes ticked or not, the general
// editor only while the panel shows, nothing without a panel.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "design/main_values.h"
#include "design/mode_flags.h"
#include "file/design_file.h"
#include "platform/controls.h"
#include "platform/controls_grids.h"

using namespace calvera::file;

namespace {

std::vector<std::string> lines_with(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
}

class PanelKeysTest : public ::testing::Test {
protected:
    TForm window{nullptr};
    TForm panel{nullptr};

    void SetUp() override {
        auto* general = add<TValueListEditor>("Requirements");
        for (const char* row : {"3.010 dB", "40 dB", "50 Ohms", "1", "2 m"}) general->InsertRow("k", row, true);
        auto* store = add<TValueListEditor>("RequireSav");
        for (const char* row : {"Inf", "Inf", "50 um", "1 In", "0", "no number", "50 Ohms"}) store->InsertRow("k", row, true);
        add<TValueListEditor>("LowPassRequire")->InsertRow("Pass Band Frequency", "1 GHz", true);
        auto* list = add<TListBox>("TopoCirSelect");
        for (const char* item : {"Minimum Inductors", "Minimum Capacitors"}) list->Items()->Add(item);
        list->SetItemIndex(1);
        auto* hidden = add<TListBox>("TopoDigSelect");
        hidden->Items()->Add("Bilinear");
        hidden->SetItemIndex(0);
        hidden->SetVisible(false);
        auto* force = add<TCheckBox>("ForceOrder");
        force->SetChecked(true);
        force->SetEnabled(false);
        add<TEdit>("BasOrd")->SetText("5");
        add<TCheckBox>("LinFreq")->SetChecked(true);
        add<TCheckBox>("ViewGroup");
        add<TEdit>("Minf")->SetText("10 MHz");
    }
    void TearDown() override {
        ETunits = 0;
        implementation = implementation_flags{};
    }
    template <class T>
    T* add(const char* name) {
        auto* c = new T(&panel);
        c->SetName(name);
        return c;
    }
    std::string text(bool shown, bool with_panel = true) {
        design_file_sources s;
        s.main = &window;
        s.panel = with_panel ? &panel : nullptr;
        s.panel_shown = shown;
        return design_zeros_and_terminations_text(s);
    }
};

TEST_F(PanelKeysTest, TheShownPanelWritesItsEditorsListsAndBoxes) {
    ETunits = 2;  // inches
    implementation.transline = 1;
    const std::string t = text(true);
    EXPECT_EQ(lines_with(t, "lbasicpanel"), std::vector<std::string>{"lbasicpanel=1"});
    // Rows 4 to 7 of a distributed design's general editor are lengths, written in metres
    // (1 inch; "2 m" is 2 milli-inches).
    const auto value = [&](const std::string& key) { return std::stod(lines_with(t, key + "=").at(0).substr(key.size() + 1)); };
    EXPECT_EQ(lines_with(t, "Basic_requirements[").size(), 5u);
    EXPECT_EQ(lines_with(t, "Basic_requirements[1]=3.010 dB").size(), 1u);
    EXPECT_EQ(lines_with(t, "Basic_requirements[3]=50 Ohms").size(), 1u);
    EXPECT_NEAR(value("Basic_requirements[4]"), 0.0254, 1e-18);
    EXPECT_NEAR(value("Basic_requirements[5]"), 0.0000508, 1e-20);
    // Rows 3 to 6 of the store are always lengths (50 um typed as inches: 50e-6 in); a text
    // without a number is 0.
    EXPECT_EQ(lines_with(t, "Basic_requiresav2[").size(), 7u);
    EXPECT_EQ(lines_with(t, "Basic_requiresav2[1]=Inf").size(), 1u);
    EXPECT_NEAR(value("Basic_requiresav2[3]"), 50e-6 * 0.0254, 1e-22);
    EXPECT_NEAR(value("Basic_requiresav2[4]"), 0.0254, 1e-18);
    EXPECT_EQ(lines_with(t, "Basic_requiresav2[5]=0").size(), 1u);
    EXPECT_EQ(lines_with(t, "Basic_requiresav2[6]=0").size(), 1u);
    EXPECT_EQ(lines_with(t, "Basic_requiresav2[7]=50 Ohms").size(), 1u);
    EXPECT_EQ(lines_with(t, "Basic_LowPassRequire"), std::vector<std::string>{"Basic_LowPassRequire[1]=1 GHz"});
    EXPECT_EQ(lines_with(t, "Basic_Toposelect"),
              (std::vector<std::string>{"Basic_Toposelect=1", "Basic_ToposelectText=Minimum Capacitors"}));
    // A hidden list: its item, no text.
    EXPECT_EQ(lines_with(t, "Basic_TopoDigselect"),
              (std::vector<std::string>{"Basic_TopoDigselect=0", "Basic_TopoDigselectText="}));
    // Boxes ticked or not, so that they reopen as saved whatever the user's defaults.
    for (const char* line : {"Basic_ForceOrder=1", "Basic_ForceOrderE=0", "Basic_BasOrdE=1", "Basic_LinFreq=1",
                             "Basic_ViewGroup=0", "Basic_BasOrd=5", "MinBasicFreq=10 MHz"})
        EXPECT_EQ(lines_with(t, line).size(), 1u) << line;
    // The panel's keys stand between the frozen limits and the terminations.
    EXPECT_LT(t.find("zinfrez="), t.find("lbasicpanel="));
    EXPECT_LT(t.find("MinBasicFreq="), t.find("rgrovalue="));
}

TEST_F(PanelKeysTest, AHiddenPanelKeepsItsStoresButNotItsGeneralEditorNorTheFlag) {
    const std::string t = text(false);
    EXPECT_TRUE(lines_with(t, "lbasicpanel").empty());
    EXPECT_TRUE(lines_with(t, "Basic_requirements").empty());
    EXPECT_EQ(lines_with(t, "Basic_requiresav2[").size(), 7u);
    EXPECT_EQ(lines_with(t, "Basic_ToposelectText=Minimum Capacitors").size(), 1u);
}

TEST_F(PanelKeysTest, WithoutAPanelOnlyTheFlagIsWritten) {
    const std::string t = text(true, false);
    EXPECT_EQ(lines_with(t, "lbasicpanel"), std::vector<std::string>{"lbasicpanel=1"});
    EXPECT_TRUE(lines_with(t, "Basic_").empty());
    EXPECT_TRUE(lines_with(t, "MinBasicFreq").empty());
}

}  // namespace

// A design saved while the design panel shows reopens in it with File → Open: the same
// requirement editors, topology lists, option boxes and view, no result window on the screen,
// and the same bytes when saved again. The restore's own rules on hand-made states.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "design/mode_flags.h"
#include "design/specification.h"
#include "file/design_reader.h"
#include "numeric/notice.h"
#include "platform/controls_reading.h"
#include "platform/forms_modal.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/refresh_state.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/digital_view.h"
#include "ui/vanter/panel_restore.h"
#include "ui/vanter/panel_views.h"
#include "ui/graphs/frequency_window.h"
#include "ui/vanter/frequency_pane.h"
#include "ui/vanter/vanter_panel.h"
#include "../ui_test_support.h"
#include "panel_fixture.h"

namespace {

std::string read_bytes(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first lines that differ, for a readable failure.
std::string first_differences(const std::string& a, const std::string& b) {
    const auto lines = [](const std::string& t) {
        std::vector<std::string> v;
        std::istringstream in(t);
        for (std::string l; std::getline(in, l);) v.push_back(l);
        return v;
    };
    const std::vector<std::string> x = lines(a), y = lines(b);
    std::string out;
    for (std::size_t i = 0, shown = 0; i < std::max(x.size(), y.size()) && shown < 8; ++i) {
        const std::string l = i < x.size() ? x[i] : "<none>", r = i < y.size() ? y[i] : "<none>";
        if (l != r) {
            out += std::to_string(i + 1) + ": " + l + "  |  " + r + "\n";
            ++shown;
        }
    }
    return out;
}

// What the user sees of the panel after a load.
struct panel_picture {
    int implementation;
    std::vector<std::string> cells;  // every value of the five editors and the store
    std::vector<std::string> lists;  // the selected text of each topology list
    std::vector<bool> boxes;         // the option boxes, and whether "Force Order" takes a click
    std::vector<std::string> texts;  // the order and the tap count
    std::vector<bool> shown;         // editors and view frames shown
    bool operator==(const panel_picture&) const = default;
};

panel_picture picture_of(const TVanterBasic& p) {
    panel_picture r;
    r.implementation = calvera::ui::current_implementation();
    for (const TValueListEditor* e : {p.Requirements, p.RequireSav, p.LowPassRequire, p.HighPassRequire,
                                      p.BandPassRequire, p.BandStopRequire})
        for (int row = 1; row < e->RowCount(); ++row) r.cells.push_back(e->Cells(1, row));
    for (const TListBox* l : {p.TopoCirSelect, p.TopoTrnSelect, p.TopoActSelect, p.TopoSwtSelect, p.TopoDigSelect})
        r.lists.push_back(selected_text(l));
    for (const TCheckBox* b : {p.ForceOrder, p.ViewGroup, p.LinFreq, p.AutoFreq, p.Anofirst, p.SwParallel, p.ETOptimize})
        r.boxes.push_back(b->Checked());
    r.boxes.push_back(p.ForceOrder->Enabled());
    r.texts = {p.BasOrd->Text(), p.FIRtaps->Text()};
    for (const TControl* c : std::initializer_list<const TControl*>{p.LowPassRequire, p.HighPassRequire,
                                                                    p.BandPassRequire, p.BandStopRequire, p.CirFrame,
                                                                    p.TrnFrame, p.ActFrame, p.DigFrame})
        r.shown.push_back(c->Visible());
    return r;
}

class PanelRestoreTest : public VanterPanelFixture {
protected:
    void SetUp() override {
        VanterPanelFixture::SetUp();
        calvera::ui::install_vanter_views();
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    void open_file(const std::string& file) {
        FileDialogScript dialogs;
        dialogs.choose(file);
        Main->OpenMClick(nullptr);
        EXPECT_EQ(dialogs.unexpected(), 0);
    }
    // The window the panel shows for the current implementation.
    TCustomForm* view_window() {
        if (implementation.passive) return Main->CirDrawWindows[0].get();
        if (implementation.transline) return Main->CirTlineWindows[0].get();
        if (implementation.digital) return GZfunc.get();
        const int slot = panel().ActiveWindowSlot;
        return slot >= 0 && slot < active_slots ? Main->CirActWindows[static_cast<std::size_t>(slot)].get() : nullptr;
    }
    calvera::file::design_read_state panel_state() {
        calvera::file::design_read_state s;
        s.basic_panel_flag = true;
        return s;
    }
};

struct design_row {
    const char* name;
    TSpeedButton* TVanterBasic::*implementation;
    TSpeedButton* TVanterBasic::*band;
    TSpeedButton* TVanterBasic::*other;  // another implementation, open when the file is read
    void (*choose)(TVanterBasic&) = nullptr;  // the user's further choices before the save
};

// A Butterworth response for the line filter: no topology of the panel's list realises the
// elliptic low pass on the default alumina within 0.5 dB of its ladder across the pass band
// (1.06 to 1.42 dB off, each refused with its reason), and its stop band holds 19.4 dB at its
// 1.98 GHz edge where 39.9 dB is designed (ngspice on its netlist: 19.48 dB).
void butterworth(TVanterBasic& p) { p.Butter_Basic->Click(); }

// A binary number format in the digital view, taken by the next run.
void binary_format(TVanterBasic& p) {
    if (auto* view = dynamic_cast<TVanterDig*>(p.DigFrame)) view->Signed->SetItemIndex(3);
    p.Update->Click();
}

const design_row designs[] = {
    {"lumped band pass", &TVanterBasic::BaseLumped, &TVanterBasic::BPass_But, &TVanterBasic::BaseDigital},
    {"distributed low pass", &TVanterBasic::BaseDistrib, &TVanterBasic::LoPas_But, &TVanterBasic::BaseLumped, butterworth},
    {"active high pass", &TVanterBasic::BaseActive, &TVanterBasic::HiPas_But, &TVanterBasic::BaseDistrib},
    {"switched capacitor low pass", &TVanterBasic::BaseSwCap, &TVanterBasic::LoPas_But, &TVanterBasic::BaseActive},
    {"digital elliptic low pass", &TVanterBasic::BaseDigital, &TVanterBasic::LoPas_But, &TVanterBasic::BaseSwCap},
    {"digital elliptic low pass, binary format", &TVanterBasic::BaseDigital, &TVanterBasic::LoPas_But,
     &TVanterBasic::BaseLumped, binary_format},
};

TEST_F(PanelRestoreTest, EveryImplementationReopensInThePanelAndSavesTheSameBytes) {
    open();
    // Inductor lines of 0.01 heights (13 um on the default alumina).
    Main->ETresval->SetText("0.01");
    for (const design_row& d : designs) {
        for (const bool panel_left_open : {false, true}) {
            SCOPED_TRACE(std::string(d.name) + (panel_left_open ? ", panel open on another design" : ", panel closed"));
            if (!vanter_mode) open();
            (panel().*d.implementation)->Click();
            (panel().*d.band)->Click();
            panel().Elliptic_Basic->Click();
            if (d.choose) d.choose(panel());
            const panel_picture saved = picture_of(panel());
            ASSERT_NE(view_window(), nullptr);
            const std::string file = path("panel.ftr");
            ASSERT_TRUE(Main->save_filter_file(file.c_str()));
            const std::string bytes = read_bytes(file);
            ASSERT_NE(bytes.find("lbasicpanel=1\n"), std::string::npos);
            // Something else on the screen when the file is opened.
            (panel().*d.other)->Click();
            panel().HiPas_But->Click();
            if (!panel_left_open) Main->VanterPanel->Click();

            RecordingNoticeSink sink;
            open_file(file);
            EXPECT_TRUE(sink.notices.empty());
            EXPECT_TRUE(sink.reports.empty());
            ASSERT_EQ(vanter_mode, 1);
            EXPECT_TRUE(panel().Visible());
            EXPECT_EQ(panel().opened_by_file, 0);
            EXPECT_EQ(panel().MirroringFreq, 0);
            EXPECT_EQ(controls_updating, 0);
            EXPECT_EQ(layout_updating, 0);
            const panel_picture now = picture_of(panel());
            EXPECT_EQ(now.implementation, saved.implementation);
            ASSERT_EQ(now.cells.size(), saved.cells.size());
            for (std::size_t i = 0; i < now.cells.size(); ++i) EXPECT_EQ(now.cells[i], saved.cells[i]) << i;
            EXPECT_EQ(now.lists, saved.lists);
            EXPECT_EQ(now.boxes, saved.boxes);
            EXPECT_EQ(now.texts, saved.texts);
            EXPECT_EQ(now.shown, saved.shown);
            TCustomForm* w = view_window();
            ASSERT_NE(w, nullptr);
            EXPECT_FALSE(w->Visible());
            if (implementation.digital) {
                auto* view = dynamic_cast<TVanterDig*>(panel().DigFrame);
                ASSERT_NE(view, nullptr);
                EXPECT_EQ(view->Signed->ItemIndex(), GZfunc->Signed->ItemIndex());
                EXPECT_EQ(GZfunc->Signed->ItemIndex(), d.choose ? 3 : 0);
            }
            EXPECT_FALSE(Main->AnyResultWindowVisible());
            for (std::size_t k = 1; k < circuit_slots; ++k) {
                EXPECT_FALSE(Main->CirDrawWindows[k]) << k;
                EXPECT_FALSE(Main->CirTlineWindows[k]) << k;
            }
            const std::string again = path("again.ftr");
            ASSERT_TRUE(Main->save_filter_file(again.c_str()));
            const std::string written = read_bytes(again);
            EXPECT_TRUE(written == bytes) << first_differences(bytes, written);
        }
    }
}

TEST_F(PanelRestoreTest, APanelDesignOpenedWithThePanelClosedLeavesNoWindowOnScreen) {
    open();
    panel().BaseLumped->Click();
    ASSERT_TRUE(Main->save_filter_file(path("l.ftr").c_str()));
    Main->VanterPanel->Click();
    ASSERT_EQ(vanter_mode, 0);
    open_file(path("l.ftr"));
    EXPECT_EQ(vanter_mode, 1);
    EXPECT_TRUE(panel().CirFrame->Visible());
    EXPECT_FALSE(Main->AnyResultWindowVisible());
    EXPECT_NE(panel().CirPaint->Picture()->Graphic(), nullptr);
    // The restored panel's response graph draws into the frequency view's buffer image.
    const auto* pane = dynamic_cast<const TVanterFreq*>(panel().FreqFrame);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(panel().FreqWindow);
    EXPECT_EQ(panel().FreqWindow->current().image, static_cast<void*>(pane->Monte));
}

TEST_F(PanelRestoreTest, ADiplexerSavedWithThePanelFlagOpensInTheAdvancedLayoutAndSaysSo) {
    open();
    lopas = hipas = bpass = bstop = 0;
    diplex = 1;
    calvera::file::design_read_state s = panel_state();
    calvera::ui::restore_vanter_panel(*Main, s);
    EXPECT_EQ(vanter_mode, 0);
    ASSERT_TRUE(Main->ErrorMemo->Visible());
    EXPECT_NE(Main->ErrorMemo->Lines()->Text().find("advanced layout"), std::string::npos);
    EXPECT_EQ(panel().opened_by_file, 0);
}

TEST_F(PanelRestoreTest, WithoutAnImplementationOnlyTheEditorsAndForceOrderChange) {
    implementation = implementation_flags{};
    lopas = hipas = bstop = 0;
    bpass = 1;
    panel().ForceOrder->SetEnabled(false);
    calvera::ui::restore_vanter_panel(*Main, panel_state());
    EXPECT_EQ(vanter_mode, 0);
    EXPECT_TRUE(panel().BandPassRequire->Visible());
    EXPECT_FALSE(panel().LowPassRequire->Visible());
    EXPECT_FALSE(panel().ForceOrder->Enabled());
    // A file without the flag changes nothing.
    bpass = 0;
    lopas = 1;
    calvera::ui::restore_vanter_panel(*Main, calvera::file::design_read_state{});
    EXPECT_TRUE(panel().BandPassRequire->Visible());
}

TEST_F(PanelRestoreTest, TheBranchRulesOnHandMadeStates) {
    open();
    struct row {
        const char* name;
        TSpeedButton* TVanterBasic::*button;
        const char* lumped_text;
        bool link_frequency;
        int view_group;  // -1: left as it was
        int lumped_slots_kept;  // -1: not checked (see the digital row)
        bool line_slots_kept;
    } rows[] = {
        {"distributed", &TVanterBasic::BaseDistrib, "", false, 1, 1, false},
        {"active", &TVanterBasic::BaseActive, "", true, 0, 0, false},
        // The digital update's discrete frequency window takes the bare windows made here with
        // it; that the restore itself leaves lumped slots alone shows in the distributed row.
        {"digital", &TVanterBasic::BaseDigital, "", false, -1, -1, false},
        {"lumped, singly terminated at the source", &TVanterBasic::BaseLumped, "Singly Terminated at Source", true, 0,
         0, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        (panel().*r.button)->Click();
        // Windows in slot 2 of both tables; the lumped or distributed view comes from slot 1.
        for (std::size_t slot : {std::size_t{1}, std::size_t{2}}) {
            Main->CirDrawWindows[slot] = CreateForm<TCirDraw>(Main);
            Main->CirTlineWindows[slot] = CreateForm<TCirTline>(Main);
        }
        TCirDraw* lumped_one = Main->CirDrawWindows[1].get();
        TCirTline* line_one = Main->CirTlineWindows[1].get();
        panel().ViewGroup->SetVisible(true);
        panel().LinFreq->SetChecked(r.link_frequency);
        calvera::file::design_read_state s = panel_state();
        s.basic_topo_text = r.lumped_text;
        calvera::ui::restore_vanter_panel(*Main, s);
        EXPECT_EQ(vanter_mode, 1);
        EXPECT_EQ(logdef, r.link_frequency ? 0 : 1);
        if (r.view_group >= 0) {
            EXPECT_EQ(panel().ViewGroup->Visible(), r.view_group == 1);
        }
        if (implementation.passive) {
            EXPECT_EQ(Main->CirDrawWindows[0].get(), lumped_one);
        }
        if (implementation.transline) {
            EXPECT_EQ(Main->CirTlineWindows[0].get(), line_one);
        }
        if (r.lumped_slots_kept >= 0) {
            EXPECT_EQ(static_cast<bool>(Main->CirDrawWindows[2]), r.lumped_slots_kept == 1);
        }
        EXPECT_EQ(static_cast<bool>(Main->CirTlineWindows[2]), r.line_slots_kept);
        EXPECT_FALSE(Main->AnyResultWindowVisible());
        for (std::size_t slot = 1; slot < circuit_slots; ++slot) {
            release_window(Main->CirDrawWindows[slot]);
            release_window(Main->CirTlineWindows[slot]);
        }
    }
}

TEST_F(PanelRestoreTest, SavedTopologiesAreSelectedByTextAndSallenAndKeyByItsPlace) {
    open();
    panel().BaseActive->Click();
    ASSERT_GT(panel().TopoActSelect->Items()->Count(), 3);
    calvera::file::design_read_state s = panel_state();
    s.basic_topo_act_text = "Sallen & Key";
    calvera::ui::restore_vanter_panel(*Main, s);
    EXPECT_EQ(panel().TopoActSelect->ItemIndex(), 3);
    // A text the list does not offer selects nothing, and the strip says so.
    s.basic_topo_act_text = "No Such Topology";
    calvera::ui::restore_vanter_panel(*Main, s);
    EXPECT_EQ(panel().TopoActSelect->ItemIndex(), -1);
    ASSERT_TRUE(Main->ErrorMemo->Visible());
    EXPECT_NE(Main->ErrorMemo->Lines()->Text().find("No Such Topology"), std::string::npos);
}

TEST_F(PanelRestoreTest, SwitchedCapacitorTakesTheSlotOfItsImplementationPlusTen) {
    open();
    panel().BaseSwCap->Click();
    // "Parallel Topology" is the panel's choice of the switched-capacitor item.
    panel().SwParallel->SetChecked(true);
    ASSERT_EQ(Main->SwitchType->ItemIndex(), 1);
    calvera::ui::restore_vanter_panel(*Main, panel_state());
    EXPECT_EQ(panel().ActiveWindowSlot, 11);
    EXPECT_FALSE(panel().ViewGroup->Visible());
    EXPECT_TRUE(panel().ActFrame->Visible());
}

TEST_F(PanelRestoreTest, AShownPanelIsNotSwitchedAgain) {
    open();
    panel().BaseDigital->Click();
    // The "Vanter" switch toggles: run on a shown panel it would close it.
    calvera::ui::restore_vanter_panel(*Main, panel_state());
    EXPECT_EQ(vanter_mode, 1);
    EXPECT_TRUE(panel().Visible());
    EXPECT_TRUE(panel().DigFrame->Visible());
}

}  // namespace

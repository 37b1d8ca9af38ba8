// The resonator options of the line page after a synthesis: an option the synthesis reads marks
// the line results stale, so that "Synthesize Filter" lays out the line of the options as they
// now are (not a redraw of the line before the change), and an option that opens up other boxes
// refreshes the page at once.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "circuit/lines/records.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "numeric/notice.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/main_window/main_state.h"
#include "../line_results_support.h"
#include "../ui_test_support.h"

namespace line_page_options_test_file {

namespace {

void choose(const char* name, const char* item_text) {
    auto* g = main_window_control<TRadioGroup>(name);
    const int i = g->Items()->IndexOf(item_text);
    ASSERT_GE(i, 0) << name << " has no " << item_text;
    g->SetItemIndex(i);
}

// "Synthesize Filter" on the line page; the line the window shows then.
std::unique_ptr<transline> synthesise() {
    RecordingNoticeSink notices;
    Main->DrawTrans->Click();
    Application()->ProcessMessages();
    TCirTline* w = Main->CirTlineWindows[1].get();
    EXPECT_NE(w, nullptr) << (notices.notices.empty() ? "" : notices.notices[0].line2);
    if (w == nullptr || w->trn().val != 1) return nullptr;
    return std::make_unique<transline>(w->trn());
}

}  // namespace

class LinePageOptions : public PermanentFormsTest {
protected:
    void SetUp() override {
        PermanentFormsTest::SetUp();
        start();
    }
    void TearDown() override {
        if (Main) Main->CloseResultWindows();
        lhavetrn = lhavecir = 0;
        notice_shown = 0;
        PermanentFormsTest::TearDown();
    }
    static void start() {
        create_permanent_forms();
        design_busy = 0;
        layout_updating = 0;
        notice_shown = 0;
    }
    static void restart() {
        Main->CloseResultWindows();
        lhavetrn = lhavecir = 0;
        destroy_forms();
        start();
    }
};

// Each row: a fifth-order Chebyshev line filter of the class and topology given, with the boxes
// and entries given (the page refreshed after them, as after the user's next edit), synthesised;
// then the one option changed as the user changes it, and "Synthesize Filter" again. The line
// must be the one a fresh synthesis of the page gives, and the page must show the boxes its
// refresh shows for the new state. The rows take every option of the resonator and geometry
// boxes that the synthesis reads (where it changes the line) and those that open other boxes:
// - "Wide Band" on an interdigital filter: "Pinned" comes up and "Tapped" goes;
// - "Via Ends" on a hairpin: the tuning boxes go, "Wide Band" and "Tapped" come up;
// - "Pinned" on a parallel edge coupled filter, "Tapped" off on an interdigital one and
//   "Tuning Type 1" off on a hairpin: read by the synthesis only. These and the two above keep
//   the coupled sections' dimensions; the line takes them as its options, which its layout
//   export reads (the tapped input, the vias);
// - "Offset" (its value given beforehand) and the offset value on radial stubs, "Optimize" off on
//   shunt stubs: the geometry of the stubs;
// - "Set Center Zo" and the hairpin's and the miniature hairpin's "Set Gap Width": they open their
//   value edits and leave the line as it was (the synthesis does not read them).
TEST_F(LinePageOptions, AChangedOptionGivesTheLineOfTheNewOptionsAndThePageFollows) {
    // What the option does to the line: changes it, leaves it, or the topology has no line
    // (the program does not compute it; the page is checked alone).
    enum class line_kind { changes, same, none };
    constexpr line_kind changes = line_kind::changes, same = line_kind::same, none = line_kind::none;
    struct row {
        const char* filter_class;
        const char* topology;
        std::vector<std::pair<const char*, bool>> boxes;
        std::vector<std::pair<const char*, const char*>> entries;
        const char* option;       // the box or edit changed
        bool tick;                // a box's new state
        const char* value;        // an edit's new text (nullptr for a box)
        line_kind line;
    };
    const std::vector<row> rows = {
        {"Band Pass", "Interdigital", {}, {}, "ETWideBand", true, nullptr, changes},
        {"Band Pass", "Hairpin", {}, {}, "ETViaEnds", true, nullptr, changes},
        {"Band Pass", "Parallel Edge Coupled", {}, {}, "ETPinned", true, nullptr, changes},
        {"Band Pass", "Interdigital", {{"ETTapped", true}}, {}, "ETTapped", false, nullptr, changes},
        {"Band Pass", "Hairpin", {{"HairTune1", true}}, {}, "HairTune1", false, nullptr, changes},
        {"Low Pass", "Lumped Translation", {{"ETrad", true}, {"ETOffset", false}}, {{"ETOffsetVal", "1"}, {"ETresval", "0.05"}},
         "ETOffset", true, nullptr, changes},
        {"Low Pass", "Lumped Translation", {{"ETrad", true}, {"ETOffset", true}}, {{"ETOffsetVal", "1"}, {"ETresval", "0.05"}},
         "ETOffsetVal", false, "0.5", changes},
        {"Low Pass", "Lumped Translation", {{"ETOptimize", true}, {"ETfixwid", false}}, {}, "ETOptimize", false, nullptr,
         changes},
        {"Band Pass", "Interdigital", {{"ETSetZ", false}}, {}, "ETSetZ", true, nullptr, same},
        {"Band Pass", "Hairpin", {{"ETSetZ", true}, {"ETSetHgap", false}}, {}, "ETSetHgap", true, nullptr, same},
        {"Band Pass", "Miniature Hairpin", {{"ETSetZ", true}, {"ETSetRHgap", false}}, {}, "ETSetRHgap", true, nullptr,
         none},
    };
    // One row; a failed assertion ends that row only.
    const auto check = [&](const row& r) {
        restart();
        choose("FilImp", "Distrib");
        choose("FilType", "Chebyshev I");
        choose("HiLoPass", r.filter_class);
        main_window_control<TControl>("Order")->SetText("5");
        auto* topology = main_window_control<TComboBox>("ETDistribTop");
        const int index = topology->Items()->IndexOf(r.topology);
        ASSERT_GE(index, 0) << r.topology;
        if (topology->ItemIndex() != index) {
            topology->SetItemIndex(index);
            Main->ETDistribTopChange(topology);
        }
        for (auto [box, on] : r.boxes) main_window_control<TCheckBox>(box)->SetChecked(on);
        for (auto [edit, value] : r.entries) main_window_control<TControl>(edit)->SetText(value);
        Main->RefreshControls();
        std::unique_ptr<transline> before;
        if (r.line != none) {
            before = synthesise();
            ASSERT_NE(before, nullptr);
        }

        // The change, as the user makes it on the page.
        if (r.value != nullptr) {
            auto* edit = main_window_control<TControl>(r.option);
            ASSERT_TRUE(edit->Visible());
            ASSERT_NE(edit->Text(), r.value);
            edit->SetText(r.value);
        } else {
            auto* box = main_window_control<TCheckBox>(r.option);
            ASSERT_TRUE(box->Visible());
            ASSERT_NE(box->Checked(), r.tick);
            box->SetChecked(r.tick);
        }
        Application()->ProcessMessages();
        const std::map<std::string, std::string> shown = line_page_shown();
        // What the refresh shows for the page as it now is.
        const auto page_follows = [&] {
            Main->RefreshControls();
            EXPECT_EQ(page_difference(line_page_shown(), shown), "");
        };
        if (r.line == none) {
            page_follows();
            return;
        }
        const std::unique_ptr<transline> after = synthesise();
        ASSERT_NE(after, nullptr);

        // The page and what a fresh synthesis of it lays out.
        page_follows();
        Main->ClearLineResults();
        const std::unique_ptr<transline> fresh = synthesise();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(line_difference(*fresh, *after), "");
        if (r.line == changes) {
            EXPECT_NE(line_difference(*before, *fresh), "") << "the option leaves the line as it was";
        } else {
            EXPECT_EQ(line_difference(*before, *fresh), "");
        }
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.filter_class) + " " + r.topology + ", " + r.option);
        check(r);
    }
}

}  // namespace line_page_options_test_file

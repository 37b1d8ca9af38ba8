// Shared by the tests of the automatic re-synthesis: the result windows are opened by the real
// "Synthesize Filter" buttons for a design the commands build, the design is changed with
// automatic updates held off, and what an open window shows afterwards tells whether the
// re-synthesis ran the command for it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "active/records.h"
#include "circuit/lines/records.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "platform/handler_guard.h"
#include "spec_edits_support.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/commands/passive_command_windows.h"
#include "ui/dialogs/error_box.h"

class ResynthesisTest : public SpecEditTest {
protected:
    void SetUp() override {
        SpecEditTest::SetUp();
        reset_command_state();
        // A fifth-order Butterworth low pass at 1 rad/s between 50-ohm terminations, typed as a
        // user types it; every implementation's command builds it.
        SpecEditTest::click(m->FilImp, "Lumped");
        SpecEditTest::click(m->FilType, "Butterworth");
        SpecEditTest::click(m->HiLoPass, "Low Pass");
        m->RefreshControls();
        type_text(m->Order, "5");
        type_text(m->F1, "1");
        type_text(m->GenResistor, "50");
        type_text(m->LoadResistor, "50");
        gs.val = 0;
    }
    void TearDown() override {
        auto_update = vanter_mode = 0;
        reset_command_state();
        SpecEditTest::TearDown();
    }
    // The command's failure and exit marks, as at the program's start (the result marks and
    // notice_shown are the edits' fixture's).
    static void reset_command_state() {
        ifailpont = dist_terminations = prototype_failed = notice_painted = 0;
        synthesis_ok = 1;
    }

    // Runs `change` with automatic updates off: the design changes, nothing is re-synthesised.
    template <class F>
    static void quietly(F&& change) {
        byte_guard<std::uint8_t> off(auto_update, std::uint8_t{0});
        change();
    }
    // The page of an implementation in front, as the user picks it.
    void show_page(const std::string& implementation_item) {
        quietly([&] { SpecEditTest::click(m->FilImp, implementation_item); });
        m->RefreshControls();
    }
    // A new filter order, typed with automatic updates off.
    void order_quietly(int order) {
        quietly([&] { type_text(m->Order, std::to_string(order)); });
        ASSERT_EQ(norder, order);
    }
    // The button pressed with automatic updates off: the windows of its command open.
    static void synthesise(TButton* button) {
        quietly([&] { button->Click(); });
    }
    // The active or switched-capacitor window of the item, built by the page's button (null
    // when it did not open, or opened elsewhere than in the slot of `code`, when one is given).
    TCirAct* open_active(TRadioGroup* group, TButton* button, const std::string& item, int code = -1) {
        quietly([&] { SpecEditTest::click(group, item); });
        synthesise(button);
        if (code >= 0 && active_impl_code != code) {
            ADD_FAILURE() << item << " has the code " << active_impl_code << ", not " << code;
            return nullptr;
        }
        TCirAct* w = m->CirActWindows[static_cast<std::size_t>(active_impl_code)].get();
        if (w != nullptr && w->Visible() && w->Current().val) return w;
        ADD_FAILURE() << item << " did not open";
        return nullptr;
    }

    // The result passes that filled lumped or distributed windows so far, and since the mark.
    static unsigned passes() { return passive_result_passes; }
    void count_from_here() { counted_from_ = passes(); }
    unsigned runs() const { return passes() - counted_from_; }
    // The filter order each window shows (0: no window there, -1: a window that holds none).
    static int order_of(TCirDraw* w) { return w == nullptr ? 0 : w->base_record().param.norder; }
    static int order_of(TCirTline* w) { return w == nullptr ? 0 : w->trn().param.norder; }
    static int order_of(TCirAct* w) { return w == nullptr ? 0 : w->Current().param.norder; }
    // Whether the active window's circuit was synthesised afresh since it opened or was last
    // asked; marks it stale again for the next question.
    static bool rebuilt(TCirAct* w) {
        if (w == nullptr) return false;
        const bool fresh = w->Current().val != 0;
        w->Current().val = 0;
        return fresh;
    }

    // The item of the radio group at each of its clicks (the re-synthesis chooses each window's
    // topology through the group, as a user's click does); the group's own handler still runs.
    void record_clicks(TRadioGroup* group) {
        const auto handler = group->OnClick;
        group->OnClick = [this, group, handler](TObject* sender) {
            clicked_items.push_back(group->ItemIndex());
            if (handler) handler(sender);
        };
    }
    std::vector<int> clicked_items;
    unsigned counted_from_ = 0;
};

// The program's notice box in place of the test's notice sink for the life of the keeper, its
// notices headed for the message strip as with real-time updates on: the box shows
// (notice_shown) and paints (notice_painted) inside the run that raised the notice.
class notice_box_in_use {
public:
    notice_box_in_use() : before_(current_notice_sink()) {
        install_notice_box();
        popup_notices = 0;
    }
    ~notice_box_in_use() {
        dispose_notice_box();
        set_notice_sink(before_);
    }
    notice_box_in_use(const notice_box_in_use&) = delete;
    notice_box_in_use& operator=(const notice_box_in_use&) = delete;

private:
    NoticeSink* before_;
};

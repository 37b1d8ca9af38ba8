// The automatic re-synthesis of the open result windows: which command runs for which windows,
// its guards, what it marks stale, the choice it puts back, the failures it survives and the
// focus repair of the edit variants. The windows are opened by the real buttons and rebuilt by
// the real commands: a run shows as the new filter order in the open windows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/controls_reading.h"
#include "platform/services.h"
#include "platform/system.h"
#include "../resynthesis_support.h"
#include "ui/commands/auto_resynthesis.h"
#include "ui/dialogs/error_box.h"

namespace {

// The system actions with an hourglass that cannot be shown.
class NoHourglass final : public calvera::platform::SystemActions {
public:
    void pause(unsigned long) override {}
    void beep() override {}
    void show_busy_cursor() override { throw std::runtime_error("cursor"); }
    void show_default_cursor() override {}
};

class AutoResynthesisTest : public ResynthesisTest {
protected:
    void SetUp() override {
        ResynthesisTest::SetUp();
        vanter_mode = 0;
    }
    void TearDown() override {
        for (TRef<TCirDraw>& w : own_windows)
            if (w) delete w.get();
        own_windows.clear();
        ResynthesisTest::TearDown();
    }
    // A lumped window of the test's own in a slot (not one the command fills).
    TCirDraw* own_window_in(std::size_t slot) {
        auto* w = new TCirDraw(m);
        w->Show();
        m->CirDrawWindows[slot] = w;
        own_windows.emplace_back(w);
        return w;
    }
    std::vector<TRef<TCirDraw>> own_windows;
};

// The guards are the same for both implementations; each is tried on its own windows (a line run
// clears the lumped results, so the two kinds are not on screen together).
TEST_F(AutoResynthesisTest, GuardsOfTheLumpedAndLineRuns) {
    RecordingNoticeSink sink;
    struct guard_case {
        bool implementation_on, automatic, panel;
        bool runs;
        int order;  // the order typed before the run
    };
    const guard_case cases[] = {
        {true, true, false, true, 3},
        {false, true, false, false, 4},
        {true, false, false, false, 6},  // real-time updates off
        {true, true, true, false, 7},    // the one-page panel
        {true, true, false, true, 4},
    };
    for (const bool line : {false, true}) {
        const char* kind = line ? "line" : "lumped";
        if (line) show_page("Distrib");
        ASSERT_NO_FATAL_FAILURE(order_quietly(5));
        synthesise(line ? m->DrawTrans : m->DrawCircuit);
        const auto shown_order = [&] {
            return line ? order_of(m->CirTlineWindows[1].get()) : order_of(m->CirDrawWindows[1].get());
        };
        ASSERT_EQ(shown_order(), 5) << kind;
        int shown = 5;
        for (const guard_case& c : cases) {
            ASSERT_NO_FATAL_FAILURE(order_quietly(c.order));
            implementation = {};
            (line ? implementation.transline : implementation.passive) = c.implementation_on;
            auto_update = c.automatic;
            vanter_mode = c.panel;
            lhavecir = lhavetrn = 1;
            const unsigned before = passes();
            if (line)
                m->AutoResynthLine();
            else
                m->AutoResynthLumped();
            vanter_mode = 0;
            if (c.runs) shown = c.order;
            // One pass of the command, filling the open windows with the new order.
            EXPECT_EQ(passes() - before, c.runs ? 1u : 0u) << kind << " " << c.order;
            EXPECT_EQ(shown_order(), shown) << kind << " " << c.order;
            // The results are marked stale whatever the guards say; a run makes them current
            // again.
            EXPECT_EQ(line ? lhavetrn : lhavecir, c.runs ? 1 : 0) << kind << " " << c.order;
            EXPECT_EQ(auto_update, c.automatic || c.runs ? 1 : 0) << kind << " " << c.order;
        }
    }
    EXPECT_TRUE(sink.notices.empty()) << sink.notices.front().line1;
}

TEST_F(AutoResynthesisTest, WindowsOfSlotsOneToEightCount) {
    RecordingNoticeSink sink;
    implementation.passive = implementation.transline = 1;
    auto_update = 1;
    // The one-page panel's window (slot 0) alone: nothing to re-synthesise.
    own_window_in(0);
    unsigned before = passes();
    m->AutoResynthLumped();
    EXPECT_EQ(passes(), before);
    EXPECT_FALSE(m->CirDrawWindows[1]);
    // A window in slot 8, the last of a run, alone on screen: the command runs and fills the
    // slots of the design's variants (the windows above them go).
    own_window_in(8);
    m->AutoResynthLumped();
    EXPECT_EQ(passes(), before + 1);
    EXPECT_EQ(order_of(m->CirDrawWindows[1].get()), 5);
    EXPECT_FALSE(m->CirDrawWindows[8]);
    // Hidden windows do not count.
    for (TRef<TCirDraw>& w : m->CirDrawWindows)
        if (w) w->Hide();
    ASSERT_NO_FATAL_FAILURE(order_quietly(3));
    before = passes();
    m->AutoResynthLumped();
    EXPECT_EQ(passes(), before);
    EXPECT_EQ(order_of(m->CirDrawWindows[1].get()), 5);
    // The same for a line window of slot 8.
    auto* line = new TCirTline(m);
    line->Show();
    m->CirTlineWindows[8] = line;
    const TRef<TCirTline> line_alive(line);
    show_page("Distrib");
    implementation.passive = implementation.transline = 1;
    before = passes();
    m->AutoResynthLine();
    EXPECT_EQ(passes(), before + 1);
    EXPECT_EQ(order_of(m->CirTlineWindows[1].get()), 3);
    EXPECT_FALSE(line_alive);
    EXPECT_TRUE(sink.notices.empty()) << sink.notices.front().line1;
}

// A failure inside the command (its hourglass cannot be shown) is the command's own: it reports
// its point and gives the run's state back. A failure of the re-synthesis itself (the message
// strip cannot be taken away: the main window's resize fails) is reported with the
// re-synthesis's point. Either way real-time updates are on again afterwards and the window
// keeps the circuit it showed.
TEST_F(AutoResynthesisTest, AFailureLeavesRealTimeUpdatesOn) {
    struct failure_case {
        int point;  // the failure point reported
        bool in_command, active;
        const char* where;
    };
    const failure_case cases[] = {
        {19, true, false, "lumped command"},
        {63, false, false, "lumped re-synthesis"},
        {65, false, true, "active re-synthesis"},
    };
    synthesise(m->DrawCircuit);
    TCirAct* thomas = nullptr;
    for (const failure_case& c : cases) {
        if (c.active && thomas == nullptr) {
            show_page("Active");
            ASSERT_NE(thomas = open_active(m->ActType, m->DrawActive, "Thomas 1", 0), nullptr);
        }
        implementation = {};
        (c.active ? implementation.active : implementation.passive) = 1;
        const auto shown_order = [&] { return c.active ? order_of(thomas) : order_of(m->CirDrawWindows[1].get()); };
        const int shown = shown_order();
        ASSERT_GT(shown, 0) << c.where;
        ASSERT_NO_FATAL_FAILURE(order_quietly(shown == 3 ? 4 : 3));
        RecordingNoticeSink sink;
        NoHourglass no_hourglass;
        calvera::platform::TestServices& s = services_;
        calvera::platform::ScopedServices scope(calvera::platform::service_set{
            &s.folders, &s.registry, &s.launcher, &s.clipboard,
            c.in_command ? static_cast<calvera::platform::SystemActions*>(&no_hourglass) : &s.system});
        const auto resize = m->OnResize;
        if (!c.in_command) {
            m->ShowErrorStrip(true);
            ASSERT_TRUE(m->ErrorMemo->Visible());
            m->OnResize = [](TObject*) { throw std::runtime_error("resize failed"); };
        }
        ifailpont = 0;
        auto_update = 1;
        const unsigned before = passes();
        if (c.active)
            m->AutoResynthActive();
        else
            m->AutoResynthLumped();
        m->OnResize = resize;
        EXPECT_EQ(sink.reports, std::vector<int>{c.point}) << c.where;
        EXPECT_EQ(auto_update, 1) << c.where;
        EXPECT_EQ(passes(), before) << c.where;
        EXPECT_EQ(shown_order(), shown) << c.where;
        if (m->ErrorMemo->Visible()) m->ShowErrorStrip(false);
    }
}

// The windows are rebuilt in the order of the topology list (multiple feedback before
// Sallen & Key, unlike their codes and items), each with its own topology chosen in the group
// (the group's handler runs as at a user's click); the user's choice comes back.
TEST_F(AutoResynthesisTest, ActiveWindowsAreRebuiltInTheirOrderAndTheChoiceComesBack) {
    RecordingNoticeSink sink;
    show_page("Active");
    TCirAct* sallen_key = open_active(m->ActType, m->DrawActive, "Sallen && Key", 2);
    TCirAct* mfb = open_active(m->ActType, m->DrawActive, "MFB", 3);
    ASSERT_TRUE(sallen_key != nullptr && mfb != nullptr);
    quietly([&] { SpecEditTest::click(m->ActType, "Thomas 2"); });
    ASSERT_NO_FATAL_FAILURE(order_quietly(3));
    record_clicks(m->ActType);
    implementation.active = 1;  // (the choice's refresh derives the flags from the lumped page)
    auto_update = 1;
    m->AutoResynthActive();
    // Multiple feedback (item 4) first, then Sallen & Key (item 3), then the user's choice.
    EXPECT_EQ(clicked_items, (std::vector<int>{4, 3, 1}));
    EXPECT_EQ(order_of(mfb), 3);
    EXPECT_EQ(order_of(sallen_key), 3);
    EXPECT_FALSE(m->CirActWindows[1]);  // no window of the choice itself
    EXPECT_EQ(selected_text(m->ActType), "Thomas 2");
    EXPECT_EQ(auto_update, 1);
    EXPECT_TRUE(sink.notices.empty()) << sink.notices.front().line2;
    // No window open: no run, the choice untouched.
    mfb->Hide();
    sallen_key->Hide();
    rebuilt(mfb);
    rebuilt(sallen_key);
    clicked_items.clear();
    implementation.active = 1;
    m->AutoResynthActive();
    EXPECT_TRUE(clicked_items.empty());
    EXPECT_FALSE(rebuilt(mfb));
    EXPECT_FALSE(rebuilt(sallen_key));
    EXPECT_EQ(selected_text(m->ActType), "Thomas 2");
}

// The open discrete frequency window is recomputed before the switched-capacitor windows are
// rebuilt.
TEST_F(AutoResynthesisTest, SwitchedCapacitorRunRegraphsFirst) {
    RecordingNoticeSink sink;
    show_page("SwCap");
    impl("SwCap");
    // A pass band the default switch rate (10 GHz) samples.
    quietly([&] { type_text(m->F1, "1G"); });
    TFreqGraf* display = open_frequency_display();
    auto_update = 1;
    m->AutoResynthSwitchedCap();
    EXPECT_TRUE(redrawn(display));  // also with no switched-capacitor window open
    EXPECT_EQ(auto_update, 1);
    TCirAct* parallel = open_active(m->SwitchType, m->DrawSwitch, "Parallel", 11);
    TCirAct* cascade = open_active(m->SwitchType, m->DrawSwitch, "Cascade", 10);
    ASSERT_TRUE(parallel != nullptr && cascade != nullptr);
    quietly([&] { SpecEditTest::click(m->SwitchType, "Cascade"); });
    ASSERT_NO_FATAL_FAILURE(order_quietly(3));
    redrawn(display);
    record_clicks(m->SwitchType);
    auto_update = 1;
    m->AutoResynthSwitchedCap();
    EXPECT_TRUE(redrawn(display));
    // The re-display of the open windows runs the switched-capacitor windows' command first,
    // then the re-synthesis rebuilds them: each time cascade (item 0, the choice already: no
    // click), parallel (item 1), and the user's "Cascade" again.
    EXPECT_EQ(clicked_items, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(order_of(cascade), 3);
    EXPECT_EQ(order_of(parallel), 3);
    EXPECT_FALSE(m->CirActWindows[12]);
    EXPECT_EQ(m->SwitchType->ItemIndex(), 0);
    EXPECT_TRUE(sink.notices.empty()) << sink.notices.front().line2;
    // Real-time updates off: nothing at all.
    ASSERT_NO_FATAL_FAILURE(order_quietly(4));
    redrawn(display);
    clicked_items.clear();
    auto_update = 0;
    m->AutoResynthSwitchedCap();
    EXPECT_FALSE(redrawn(display));
    EXPECT_TRUE(clicked_items.empty());
    EXPECT_EQ(order_of(cascade), 3);
}

TEST_F(AutoResynthesisTest, EditVariantGivesTheCaretBackAfterANotice) {
    const notice_box_in_use box;
    m->Show();
    synthesise(m->DrawCircuit);
    implementation.passive = 1;
    auto_update = 1;
    TEdit* edit = m->Lqdef;  // an edit whose change stores nothing
    edit->SetText("12345");
    // An order the lumped command refuses with its notice.
    ASSERT_NO_FATAL_FAILURE(order_quietly(21));
    edit->SetSelStart(2);
    m->AutoResynthLumpedFromEdit(edit);
    EXPECT_EQ(order_of(m->CirDrawWindows[1].get()), 5);
    ASSERT_TRUE(m->ErrorMemo->Visible());
    EXPECT_NE(m->ErrorMemo->Lines()->Strings(0).find("Maximum Allowable Order"), std::string::npos);
    EXPECT_EQ(edit->SelStart(), 2);
    EXPECT_EQ(m->ActiveControl(), edit);
    EXPECT_EQ(notice_shown, 0);
    EXPECT_EQ(notice_painted, 0);
    // Without a notice the focus stays where the run left it.
    ASSERT_NO_FATAL_FAILURE(order_quietly(3));
    m->F1->SetFocus();
    m->AutoResynthLumpedFromEdit(edit);
    EXPECT_EQ(order_of(m->CirDrawWindows[1].get()), 3);
    EXPECT_NE(m->ActiveControl(), edit);
    // A notice box that only painted (the command's own notice mark already cleared again, as a
    // refused active synthesis does) gives the focus back too; the marks are clear afterwards.
    // A multiple-feedback band stop without "Final Gain Stage" is refused with its notice.
    show_page("Active");
    // The class through its handler, as the user chooses it: the band comes from the edits.
    quietly([&] { SpecEditTest::click(m->HiLoPass, "Band Stop"); });
    check(m->Afingain, true);
    m->RefreshControls();
    ASSERT_NE(open_active(m->ActType, m->DrawActive, "MFB", 3), nullptr);
    check(m->Afingain, false);
    m->RefreshControls();
    implementation.active = 1;
    TEdit* gain = m->Again;  // the page's gain of 1, written as the program does not write it
    text(gain, "1.000");
    gain->SetSelStart(4);
    m->F1->SetFocus();
    m->AutoResynthActiveFromEdit(gain);
    EXPECT_FALSE(m->CirActWindows[3]);  // the refused topology's window goes
    ASSERT_TRUE(m->ErrorMemo->Visible());
    EXPECT_NE(m->ErrorMemo->Lines()->Strings(0).find("Unable to Synthesize Desired Filter"), std::string::npos);
    EXPECT_EQ(m->ActiveControl(), gain);
    EXPECT_EQ(gain->SelStart(), 4);
    EXPECT_EQ(notice_shown, 0);
    EXPECT_EQ(notice_painted, 0);
}

// Design-entry edits with real-time updates on rebuild the open lumped windows of the lumped
// page, as they do the line windows of the line page: the order (it left the window titled with
// its earlier order), a band edge, the pass-band edge definition, the type and the class. The ladder
// shown is the textbook Butterworth one, g_k = 2 sin((2k - 1) pi / 2n) at 50 ohm and the
// frequency where the design's response is 3.01 dB down.
TEST_F(AutoResynthesisTest, DesignEntryEditsRebuildTheOpenLumpedWindows) {
    RecordingNoticeSink sink;
    synthesise(m->DrawCircuit);
    ASSERT_EQ(order_of(m->CirDrawWindows[1].get()), 5);
    struct edit_case {
        const char* what;
        std::function<void(TMain&)> edit;
        int order;
        double w3;  // the 3.01 dB frequency, rad/s
    };
    // A 1 dB edge at 2 rad/s: |H|^2 = 1 / (1 + e^2 (w / 2)^6), e^2 = 10^0.1 - 1, 3.01 dB where
    // e^2 (w / 2)^6 = 1.
    const double e2 = std::pow(10.0, 0.1) - 1;
    const edit_case cases[] = {
        {"order 3", [](TMain& main) { type_text(main.Order, "3"); }, 3, 1.0},
        {"pass band 2 rad/s", [](TMain& main) { type_text(main.F1, "2"); }, 3, 2.0},
        {"order 4", [](TMain& main) { type_text(main.Order, "4"); }, 4, 2.0},
        {"a 1 dB edge", [](TMain& main) {
             type_text(main.Order, "3");
             main.StandardCut->SetChecked(false);
             type_text(main.CutOffAtten, "1");
         }, 3, 2.0 * std::pow(e2, -1.0 / 6)},
    };
    auto_update = 1;
    for (const edit_case& c : cases) {
        count_from_here();
        c.edit(*m);
        Application()->ProcessMessages();
        EXPECT_EQ(auto_update, 1) << c.what;
        TCirDraw* w = m->CirDrawWindows[1].get();
        ASSERT_NE(w, nullptr) << c.what;
        EXPECT_TRUE(w->Visible()) << c.what;
        EXPECT_EQ(order_of(w), c.order) << c.what;
        EXPECT_GE(runs(), 1u) << c.what;
        const circuit& shown = w->base_record();
        int reactive = 0;
        for (int i = 1; i <= shown.nele; ++i) {
            const bool cap = shown.typ[i] == circuit::capacitor, ind = shown.typ[i] == circuit::inductor;
            if (!cap && !ind) continue;
            ++reactive;
            const double g = 2 * std::sin((2 * reactive - 1) * M_PI / (2 * c.order));
            const double got = static_cast<double>(shown.siz[i]) * (cap ? 50.0 * c.w3 : c.w3 / 50.0);
            EXPECT_NEAR(got, g, 1e-6 * g) << c.what << ", element " << i;
        }
        EXPECT_EQ(reactive, c.order) << c.what;
    }
    // A type and a class chosen: the window shows the design of the new choice.
    count_from_here();
    SpecEditTest::click(m->FilType, "Chebyshev I");
    Application()->ProcessMessages();
    ASSERT_NE(m->CirDrawWindows[1].get(), nullptr);
    EXPECT_EQ(m->CirDrawWindows[1]->base_record().param.itype, 3);
    EXPECT_GE(runs(), 1u);
    count_from_here();
    SpecEditTest::click(m->HiLoPass, "High Pass");
    Application()->ProcessMessages();
    ASSERT_NE(m->CirDrawWindows[1].get(), nullptr);
    EXPECT_EQ(m->CirDrawWindows[1]->base_record().param.hipas, 1);
    EXPECT_GE(runs(), 1u);
    // The one pass of the order edit: the display regraph does not run the lumped command.
    auto_update = 1;
    count_from_here();
    type_text(m->Order, "5");
    Application()->ProcessMessages();
    EXPECT_EQ(runs(), 1u);
    EXPECT_EQ(order_of(m->CirDrawWindows[1].get()), 5);
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
}

}  // namespace

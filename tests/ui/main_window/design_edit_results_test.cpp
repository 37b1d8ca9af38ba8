// With "Enable Real Time Updates" on, a design-entry edit leaves no open result window showing
// an earlier design as the current one, whatever implementation page is in front: each window
// of every family either shows the edited design afterwards or has been closed, with a notice
// that says so. Frozen copies are copies and stay.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../resynthesis_support.h"
#include "graph/spec_summary.h"
#include "paint/distributed_painter.h"
#include "paint/lumped_painter.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/result_windows.h"

namespace {

enum class family { lumped, distributed, active, switched_cap, digital, frequency, transfer };

const char* name_of(family f) {
    switch (f) {
    case family::lumped: return "lumped";
    case family::distributed: return "distributed";
    case family::active: return "active";
    case family::switched_cap: return "switched capacitor";
    case family::digital: return "digital frequency";
    case family::frequency: return "frequency";
    case family::transfer: return "transfer function";
    }
    return "?";
}

class DesignEditResults : public ResynthesisTest {
protected:
    void TearDown() override {
        auto_update = real_time_updates = 0;
        quietly([&] { m->CloseResultWindows(); });
        ResynthesisTest::TearDown();
    }

    // The page as the notices name it.
    static std::string page_title(const std::string& item) {
        if (item == "Distrib") return "Distributed";
        if (item == "SwCap") return "Switched Capacitor";
        return item;
    }
    // The page the family's window is opened from.
    static const char* home_page(family f) {
        switch (f) {
        case family::distributed: return "Distrib";
        case family::active: return "Active";
        case family::switched_cap: return "SwCap";
        case family::digital: return "Digital";
        default: return "Lumped";
        }
    }

    // Opens the family's window from its own page, as the user does, for the fixture's design.
    // Returns the window (null when it did not open).
    TCustomForm* open(family f) {
        show_page(home_page(f));
        quietly([&] {
            SpecEditTest::click(m->FilType, "Butterworth");
            type_text(m->Order, "5");
            type_text(m->F1, "1G");
        });
        m->RefreshControls();
        switch (f) {
        case family::lumped: synthesise(m->DrawCircuit); return m->CirDrawWindows[1].get();
        case family::distributed: synthesise(m->DrawTrans); return m->CirTlineWindows[1].get();
        case family::active: return open_active(m->ActType, m->DrawActive, "Sallen && Key", 2);
        case family::switched_cap: return open_active(m->SwitchType, m->DrawSwitch, "Cascade", 10);
        case family::digital:
        case family::frequency: return open_frequency_display();
        case family::transfer: quietly([&] { m->Sdomain->Click(); }); return GSfunc.get();
        }
        return nullptr;
    }

    // The design block of what the family's open window shows, or nothing when none is open.
    std::optional<param> shown(family f) {
        const auto live = [](auto* w) { return w != nullptr && w->Visible(); };
        switch (f) {
        case family::lumped:
            if (TCirDraw* w = m->CirDrawWindows[1].get(); live(w)) return w->base_record().param;
            break;
        case family::distributed:
            if (TCirTline* w = m->CirTlineWindows[1].get(); live(w)) return w->trn().param;
            break;
        case family::active:
            if (TCirAct* w = m->CirActWindows[2].get(); live(w)) return w->Current().param;
            break;
        case family::switched_cap:
            if (TCirAct* w = m->CirActWindows[10].get(); live(w)) return w->Current().param;
            break;
        case family::digital:
            if (TFreqGraf* w = m->DiscFreqWindow.get(); live(w)) return w->current().param;
            break;
        case family::frequency:
            if (TFreqGraf* w = m->ContFreqWindow.get(); live(w)) return w->current().param;
            break;
        case family::transfer:
            if (TGSfunc* w = GSfunc.get(); live(w)) return w->shown_function().param;
            break;
        }
        return std::nullopt;
    }
};

struct design_edit {
    const char* what;
    std::function<void(TMain&)> apply;
    int order, type;       // the order and type code the edited design has
    double pass_band;      // its pass-band edge, rad/s
};

TEST_F(DesignEditResults, EveryOpenWindowShowsTheEditedDesignOrIsClosedWithANotice) {
    const design_edit edits[] = {
        {"order 3", [](TMain& main) { type_text(main.Order, "3"); }, 3, 2, 1e9},
        {"pass band 2 Grad/s", [](TMain& main) { type_text(main.F1, "2G"); }, 5, 2, 2e9},
        {"Chebyshev I", [](TMain& main) { SpecEditTest::click(main.FilType, "Chebyshev I"); }, 5, 3, 1e9},
    };
    const family families[] = {family::lumped,  family::distributed, family::active,  family::switched_cap,
                               family::digital, family::frequency,   family::transfer};
    const char* pages[] = {"Lumped", "Distrib", "Active", "SwCap", "Digital"};
    for (const family f : families) {
        for (const char* page : pages) {
            for (const design_edit& e : edits) {
                std::ostringstream where;
                where << name_of(f) << " window, " << page << " page in front, " << e.what;
                SCOPED_TRACE(where.str());
                quietly([&] { m->CloseResultWindows(); });
                TCustomForm* w = open(f);
                ASSERT_NE(w, nullptr);
                ASSERT_TRUE(shown(f).has_value());
                show_page(page);
                RecordingNoticeSink sink;
                real_time_updates = auto_update = 1;
                e.apply(*m);
                Application()->ProcessMessages();
                real_time_updates = auto_update = 0;
                ASSERT_EQ(norder, e.order);
                const std::optional<param> now = shown(f);
                // A lumped or distributed window under another page than its own is closed, with
                // the one notice naming the windows and the page; every other window shows the
                // edited design, and no notice is given.
                const bool other_page = std::string(page) != home_page(f);
                const bool closes = other_page && (f == family::lumped || f == family::distributed);
                if (closes) {
                    EXPECT_FALSE(now.has_value()) << "still shows order " << now->norder << ", type " << now->itype;
                    const std::string kind = f == family::lumped ? "Lumped" : "Distributed";
                    EXPECT_EQ(sink.notices.size(), 1u);
                    if (sink.notices.size() != 1) continue;
                    EXPECT_EQ(sink.notices[0].title, "Notice");
                    EXPECT_EQ(sink.notices[0].line1, "The Design Changed Under the " + page_title(page) +
                                                         " Page: Its " + kind + " Filter Windows Were Closed");
                    EXPECT_EQ(sink.notices[0].line2, "Synthesize Filter on the " + kind + " Page Builds the New Circuits");
                    continue;
                }
                for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
                ASSERT_TRUE(now.has_value()) << "closed";
                EXPECT_EQ(now->norder, e.order);
                EXPECT_EQ(now->itype, e.type);
                EXPECT_NEAR(now->cutfr, e.pass_band, 1e-9 * e.pass_band);
            }
        }
    }
}

struct option_edit {
    const char* what;
    std::function<void(TMain&)> setup;               // before the window opens, quietly
    std::function<void(TMain&)> apply;               // the edit, with real-time updates on
    std::function<bool(const param&)> shows_edit;    // what the rebuilt window's design block holds
};

// The design options beside the order, band and type entries take the same follow-up: on the
// window's own page it is synthesised again once, for the edited design; under another page it
// is closed with the notice. Each option's handler is run as the user's click or typing runs it.
TEST_F(DesignEditResults, EveryDesignOptionFollowsOnItsOwnPageAndClosesElsewhere) {
    const auto none = [](TMain&) {};
    const auto equaliser = [](TMain& main) { main.Equal->SetChecked(true); };
    const option_edit edits[] = {
        {"Delay Equalize", none, equaliser, nullptr},
        {"Constrict Ripple", none, [](TMain& main) { main.ConstrictPassband->SetChecked(true); }, nullptr},
        {"Order of Delay Equalizer", equaliser, [](TMain& main) { type_text(main.Nequ, "4"); },
         [](const param& p) { return p.Nequ == 4; }},
        {"delay-equalised attenuation", equaliser, [](TMain& main) { type_text(main.Equdb, "10"); },
         [](const param& p) { return p.equdb == 10; }},
        {"Bessel delay ripple period",
         [](TMain& main) {
             SpecEditTest::click(main.FilType, "Bessel");
             main.BesEqui->SetChecked(true);
             // Its line filter follows the ladder as stepped impedances (translated, its series
             // lines are 44.3 deg long and it departs 1.28 dB from the ladder in the pass band:
             // refused).
             const int stepped = main.ETDistribTop->Items()->IndexOf("Stepped Impedance");
             main.ETDistribTop->SetItemIndex(stepped);
             main.ETDistribTop->SetText("Stepped Impedance");
         },
         [](TMain& main) { type_text(main.Ndel, "1.5"); }, [](const param& p) { return p.Ndel == 1.5; }},
        {"Even Order Mod", none, [](TMain& main) { main.EvenOrder->SetChecked(true); }, nullptr},
        {"Comp Source", none, [](TMain& main) { main.SourceCmp->SetChecked(true); }, nullptr},
        {"Transmission Zeros of the magnitude fit", none, [](TMain& main) { main.MagTrZ->SetChecked(true); },
         nullptr},
        {"source Impedance Compensate", none, [](TMain& main) { main.ZCirRScomp->SetChecked(true); }, nullptr},
        {"source fit order", none, [](TMain& main) { type_text(main.ZorCirRS, "3"); }, nullptr},
    };
    const family families[] = {family::lumped, family::distributed};
    const char* pages[] = {"Lumped", "Distrib", "Active"};
    const std::vector<std::pair<TEdit*, std::string>> entries = {
        {m->Nequ, m->Nequ->Text()}, {m->Equdb, m->Equdb->Text()}, {m->Ndel, m->Ndel->Text()},
        {m->ZorCirRS, m->ZorCirRS->Text()}};
    const int topology = m->ETDistribTop->ItemIndex();
    const std::string topology_text = m->ETDistribTop->Text();
    for (const family f : families) {
        for (const char* page : pages) {
            for (const option_edit& e : edits) {
                std::ostringstream where;
                where << name_of(f) << " window, " << page << " page in front, " << e.what;
                SCOPED_TRACE(where.str());
                quietly([&] {
                    m->CloseResultWindows();
                    // Each case starts from the fixture's options.
                    for (TCheckBox* box : {m->Equal, m->BesEqui, m->EvenOrder, m->SourceCmp, m->MagTrZ,
                                           m->ConstrictPassband, m->ZCirRScomp})
                        box->SetChecked(false);
                    for (const auto& [edit, text] : entries) type_text(edit, text);
                    m->ETDistribTop->SetItemIndex(topology);
                    m->ETDistribTop->SetText(topology_text);
                    show_page(home_page(f));
                    SpecEditTest::click(m->FilType, "Butterworth");
                    e.setup(*m);
                    type_text(m->Order, "5");
                    type_text(m->F1, "1G");
                });
                m->RefreshControls();
                synthesise(f == family::lumped ? m->DrawCircuit : m->DrawTrans);
                ASSERT_TRUE(shown(f).has_value()) << "did not open";
                if (e.shows_edit) {
                    ASSERT_FALSE(e.shows_edit(*shown(f))) << "the window holds the edit already";
                }
                show_page(page);
                RecordingNoticeSink sink;
                count_from_here();
                real_time_updates = auto_update = 1;
                e.apply(*m);
                Application()->ProcessMessages();
                real_time_updates = auto_update = 0;
                const std::optional<param> now = shown(f);
                if (std::string(page) != home_page(f)) {
                    EXPECT_FALSE(now.has_value()) << "still shows the design from before the edit";
                    EXPECT_EQ(runs(), 0u);
                    EXPECT_EQ(sink.notices.size(), 1u);
                    if (sink.notices.size() != 1) continue;
                    const std::string kind = f == family::lumped ? "Lumped" : "Distributed";
                    EXPECT_EQ(sink.notices[0].line1, "The Design Changed Under the " + page_title(page) +
                                                         " Page: Its " + kind + " Filter Windows Were Closed");
                    continue;
                }
                for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
                EXPECT_EQ(runs(), 1u) << "synthesised again that many times";
                EXPECT_TRUE(now.has_value()) << "closed";
                if (!now) continue;
                if (e.shows_edit) {
                    EXPECT_TRUE(e.shows_edit(*now)) << "the window shows the design from before";
                }
            }
        }
    }
}

// The Custom type's boxes are design entries too: a polynomial typed into them, another
// definition or another form is followed up on the lumped page and closes the window elsewhere.
// The ladders rebuilt on their own page hold the closed-form values of what was typed, at
// 1 Grad/s between 50 ohms: Butterworth g = 1, 2, 1 (C = g / (w R), L = g R / w), and the single
// element value "15" that "Gvals" then reads from the numerator box.
TEST_F(DesignEditResults, TheCustomBoxesFollowOnTheLumpedPageAndCloseElsewhere) {
    constexpr double w = 1e9, r = 50;
    struct custom_edit {
        const char* what;
        std::function<void(TMain&)> apply;
        int order;                   // of the rebuilt window
        std::vector<double> values;  // its element values, in ladder order
    };
    const custom_edit edits[] = {
        // 15 / (15 s^3 + 30 s^2 + 30 s + 15): the Butterworth prototype over the numerator kept.
        {"Butterworth typed", [](TMain& main) { main.CusDen->SetText("15\n30\n30\n15"); }, 3,
         {1 / (w * r), 2 * r / w, 1 / (w * r)}},
        {"Gvals chosen", [](TMain& main) { SpecEditTest::click(main.CusDef, "Gvals"); }, 1, {15 / (w * r)}},
    };
    const char* pages[] = {"Lumped", "Active"};
    for (const char* page : pages) {
        for (const custom_edit& e : edits) {
            std::ostringstream where;
            where << page << " page in front, " << e.what;
            SCOPED_TRACE(where.str());
            quietly([&] {
                m->CloseResultWindows();
                show_page("Lumped");
                SpecEditTest::click(m->FilType, "Custom");
                m->RefreshControls();
                SpecEditTest::click(m->CusDef, "Proto S");
                SpecEditTest::click(m->CusType, "Poly");
                // A third-order Bessel prototype.
                m->CusNum->SetText("15");
                m->CusDen->SetText("1\n6\n15\n15");
                type_text(m->F1, "1G");
            });
            m->RefreshControls();
            synthesise(m->DrawCircuit);
            ASSERT_TRUE(shown(family::lumped).has_value()) << "did not open";
            show_page(page);
            RecordingNoticeSink sink;
            count_from_here();
            real_time_updates = auto_update = 1;
            e.apply(*m);
            Application()->ProcessMessages();
            real_time_updates = auto_update = 0;
            if (std::string(page) != "Lumped") {
                EXPECT_FALSE(shown(family::lumped).has_value()) << "still shows the design from before the edit";
                EXPECT_EQ(runs(), 0u);
                EXPECT_EQ(sink.notices.size(), 1u);
                if (!sink.notices.empty()) {
                    EXPECT_EQ(sink.notices[0].line1,
                              "The Design Changed Under the Active Page: Its Lumped Filter Windows Were Closed");
                }
                continue;
            }
            for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
            EXPECT_GE(runs(), 1u);
            TCirDraw* window = m->CirDrawWindows[1].get();
            ASSERT_TRUE(window != nullptr && window->Visible()) << "closed";
            const circuit& c = window->base_record();
            EXPECT_EQ(c.param.norder, e.order);
            ASSERT_EQ(c.nele, static_cast<int>(e.values.size()));
            for (std::size_t k = 0; k < e.values.size(); ++k)
                EXPECT_NEAR(static_cast<double>(c.siz[k + 1]), e.values[k], 1e-6 * e.values[k]) << "element " << k + 1;
        }
    }
    quietly([&] { SpecEditTest::click(m->FilType, "Butterworth"); });
}

// The closing notice stands until a synthesis shows again every kind of window it named: a
// lumped run leaves the notice that names the distributed windows too; the distributed run then
// takes it away. A notice shown after it stays.
TEST_F(DesignEditResults, TheClosingNoticeGoesOnceTheClosedWindowsAreShownAgain) {
    const notice_box_in_use box;
    m->Show();
    const auto strip_first = [&]() -> std::string {
        if (!m->ErrorMemo->Visible() || m->ErrorMemo->Lines()->Count() == 0) return "";
        return m->ErrorMemo->Lines()->Strings(0);
    };
    // The user's own press, real-time updates on (the command then leaves the strip as it is).
    const auto press = [&](TButton* button) {
        real_time_updates = auto_update = 1;
        button->Click();
        Application()->ProcessMessages();
        real_time_updates = auto_update = 0;
    };
    const std::string both =
        "Notice  The Design Changed Under the Active Page: Its Lumped and Distributed Filter Windows Were Closed";

    ASSERT_NE(open(family::lumped), nullptr);
    ASSERT_NE(open(family::distributed), nullptr);
    ASSERT_TRUE(shown(family::lumped).has_value());
    show_page("Active");
    real_time_updates = auto_update = 1;
    type_text(m->Order, "3");
    Application()->ProcessMessages();
    real_time_updates = auto_update = 0;
    ASSERT_EQ(strip_first(), both);

    show_page("Lumped");
    press(m->DrawCircuit);
    ASSERT_TRUE(shown(family::lumped).has_value());
    EXPECT_EQ(shown(family::lumped)->norder, 3);
    EXPECT_EQ(strip_first(), both) << "the distributed windows are still closed";
    show_page("Distrib");
    press(m->DrawTrans);
    ASSERT_TRUE(shown(family::distributed).has_value());
    EXPECT_EQ(shown(family::distributed)->norder, 3);
    EXPECT_EQ(strip_first(), "");

    // Closed again under another page, then another notice in the strip: the run leaves that one.
    show_page("Active");
    real_time_updates = auto_update = 1;
    type_text(m->Order, "4");
    Application()->ProcessMessages();
    real_time_updates = auto_update = 0;
    ASSERT_EQ(strip_first(), "Notice  The Design Changed Under the Active Page: Its Lumped and Distributed Filter "
                             "Windows Were Closed");
    show_notice("Notice", "A Later Notice", "It Stays");
    Application()->ProcessMessages();
    ASSERT_EQ(strip_first(), "Notice  A Later Notice");
    show_page("Lumped");
    press(m->DrawCircuit);
    show_page("Distrib");
    press(m->DrawTrans);
    ASSERT_TRUE(shown(family::distributed).has_value());
    EXPECT_EQ(strip_first(), "Notice  A Later Notice");
}

// With real-time updates off the windows wait for the user's own "Synthesize Filter", on every
// page; a frozen copy is a copy and stays when its live window closes; an edit under an FIR
// design closes the lumped window as under any other page; and a lumped diplexer's
// outer band, edited on its own page, re-synthesises the open window as the other band entries do.
TEST_F(DesignEditResults, RealTimeOffFrozenCopiesAndTheDiplexerBand) {
    RecordingNoticeSink sink;
    ASSERT_NE(open(family::lumped), nullptr);
    show_page("Active");
    type_text(m->Order, "3");  // real-time updates off
    Application()->ProcessMessages();
    ASSERT_EQ(norder, 3);
    ASSERT_TRUE(shown(family::lumped).has_value());
    EXPECT_EQ(shown(family::lumped)->norder, 5);
    EXPECT_TRUE(sink.notices.empty());

    // Frozen, then the design edited under another page: the live window goes, the copy stays.
    ASSERT_NE(open(family::lumped), nullptr);
    m->CirDrawWindows[1]->Freeze->Click();
    TCirDraw* frozen = m->FrozenCirDraw[0].get();
    ASSERT_NE(frozen, nullptr);
    ASSERT_TRUE(frozen->Visible());
    // The program's own notice box: the notice stands in the message strip after the edit (the
    // distributed page's re-run, which takes the strip away as it starts, comes first).
    show_page("Distrib");
    {
        const notice_box_in_use box;
        m->Show();
        real_time_updates = auto_update = 1;
        type_text(m->Order, "4");
        Application()->ProcessMessages();
        real_time_updates = auto_update = 0;
        ASSERT_TRUE(m->ErrorMemo->Visible());
        ASSERT_GE(m->ErrorMemo->Lines()->Count(), 2);
        EXPECT_EQ(m->ErrorMemo->Lines()->Strings(0),
                  "Notice  The Design Changed Under the Distributed Page: Its Lumped Filter Windows Were Closed");
        EXPECT_EQ(m->ErrorMemo->Lines()->Strings(1), "Synthesize Filter on the Lumped Page Builds the New Circuits");
    }
    EXPECT_FALSE(shown(family::lumped).has_value());
    ASSERT_EQ(m->FrozenCirDraw[0].get(), frozen);
    EXPECT_TRUE(frozen->Visible());
    EXPECT_EQ(frozen->base_record().param.norder, 5);

    // An FIR design in front: its pass band is the lumped design's too, and the lumped window
    // goes under its notice.
    quietly([&] { m->CloseResultWindows(); });
    ASSERT_NE(open(family::lumped), nullptr);
    show_page("Digital");
    quietly([&] { SpecEditTest::click(m->IIRFIR, "FIR"); });
    m->RefreshControls();
    ASSERT_TRUE(fir_mode);
    sink.notices.clear();
    real_time_updates = auto_update = 1;
    type_text(m->F1, "2G");
    Application()->ProcessMessages();
    real_time_updates = auto_update = 0;
    EXPECT_FALSE(shown(family::lumped).has_value());
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "The Design Changed Under the Digital Page: Its Lumped Filter Windows Were Closed");
    quietly([&] { SpecEditTest::click(m->IIRFIR, "IIR"); });

    // A "BP 1" diplexer: channels flanking a 400 Mrad/s inner band about 1 Grad/s, 800 Mrad/s
    // outer band; the outer band is edited.
    quietly([&] { m->CloseResultWindows(); });
    show_page("Lumped");
    quietly([&] {
        SpecEditTest::click(m->HiLoPass, "Diplexer 1");
        m->RefreshControls();
        m->DipType->SetItemIndex(1);
        m->RefreshControls();
        type_text(m->Order, "5");
        type_text(m->F1, "1G");
        type_text(m->F2, "400M");
    });
    ASSERT_TRUE(m->BWd->Visible());
    quietly([&] { type_text(m->BWd, "800M"); });
    synthesise(m->DrawCircuit);
    ASSERT_TRUE(shown(family::lumped).has_value());
    const double before = shown(family::lumped)->bw;
    sink.notices.clear();
    count_from_here();
    real_time_updates = auto_update = 1;
    type_text(m->BWd, "700M");
    Application()->ProcessMessages();
    real_time_updates = auto_update = 0;
    EXPECT_EQ(runs(), 1u);
    ASSERT_TRUE(shown(family::lumped).has_value());
    EXPECT_NE(shown(family::lumped)->bw, before);
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
}

// The design block of every circuit window states whether the design it shows is delay
// equalised: "Delay Equalize" ticked with its order 3 on the lumped page, where the box shows,
// is the equalised design on every page; the distributed page hides the box and keeps its
// order, and its windows said "not equalised" before. The lumped ladder ends in the equaliser's
// sections and its summary states the equaliser; the other circuits (the line filter on the
// page's Microstrip, where no lattice form exists) are synthesised from the filter without it:
// their summary says so and claims no equaliser.
TEST_F(DesignEditResults, EveryCircuitWindowsDesignBlockStatesTheDelayEqualiser) {
    const family families[] = {family::lumped, family::distributed, family::active, family::switched_cap};
    for (const family f : families) {
        for (const bool equalised : {false, true}) {
            SCOPED_TRACE(std::string(name_of(f)) + (equalised ? ", equalised" : ", not equalised"));
            quietly([&] { m->CloseResultWindows(); });
            show_page("Lumped");
            quietly([&] {
                SpecEditTest::click(m->FilType, "Butterworth");
                m->RefreshControls();
                m->Equal->SetChecked(equalised);
                m->RefreshControls();
                if (equalised) type_text(m->Nequ, "4");
            });
            ASSERT_EQ(m->Equal->Visible(), true);
            ASSERT_NE(open(f), nullptr);
            const std::optional<param> block = shown(f);
            ASSERT_TRUE(block.has_value());
            EXPECT_EQ(block->equal, equalised ? 1 : 0);
            if (equalised) EXPECT_EQ(block->Nequ, 4);
            // What the window's painter states: the lumped one from the circuit it shows.
            const bool carries = f == family::lumped;
            const equaliser_shown state = carries ? lumped_equaliser_shown(m->CirDrawWindows[1]->base_record())
                                          : f == family::distributed ? distributed_equaliser_shown(m->CirTlineWindows[1]->trn())
                                                                     : equaliser_shown::not_in_circuit;
            bool claimed = false;
            bool without = false;
            for (const summary_row& r : build_spec_summary(*block, false, state).rows) {
                if (r.text == "Equalization Order = 4") claimed = true;
                if (r.text == "Circuit Is the Filter Without Its Delay Equalizer") without = true;
            }
            EXPECT_EQ(claimed, equalised && carries);
            EXPECT_EQ(without, equalised && !carries);
        }
    }
    quietly([&] {
        show_page("Lumped");
        m->Equal->SetChecked(false);
        m->RefreshControls();
    });
}

}  // namespace

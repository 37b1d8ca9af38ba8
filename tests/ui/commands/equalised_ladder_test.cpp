// "Synthesize Filter" of a delay-equalised lumped design: every ladder window's circuit ends in the
// equaliser's all-pass sections, its design block states the equaliser, and its netlist as written,
// run in ngspice, gives the equalised G(s): the load voltage over G(j w) is one complex constant
// over the band and beyond it (so the magnitude is the filter's and the delay the equalised one),
// between equal and unequal terminations and from an ideal source. A section of the wrong zero
// keeps the magnitude: the synthesis's closing check holds the phase too, and refuses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "approx/delay_equalizer.h"
#include "approx/delay_equalizer_design.h"
#include "circuit/circuit.h"
#include "design/design_state.h"
#include "graph/spec_summary.h"
#include "paint/lumped_painter.h"
#include "synth/ladder_synthesis.h"
#include "synth/response_check.h"
#include "lumped_design_support.h"

namespace equalised_ladder_test_file {

constexpr double pi = 3.14159265358979323846;

class EqualisedLadder : public LumpedDesignTest {
protected:
    // The design typed into the main window with "Delay Equalize" ticked over the pass band.
    void enter(const std::string& type, int order, double ripple, int equaliser, double width, const std::string& rg,
               const std::string& rl, int order_hi = 0) {
        type_text(m->GenResistor, rg);
        type_text(m->LoadResistor, rl);
        click(m->HiLoPass, width > 0 ? "Band Pass" : "Low Pass");
        refresh();
        click(m->FilType, type);
        refresh();
        type_text(m->Order, std::to_string(order));
        type_text(m->F1, "1");
        if (width > 0) {
            select(m->BWcorners, "Center Freq");
            cenfreq = 1;
            refresh();
            char w[32];
            std::snprintf(w, sizeof w, "%.17g", width);
            type_text(m->F2, w);
            type_text(m->F1, "1");
        }
        if (m->Ripple->Visible()) type_text(m->Ripple, std::to_string(ripple));
        m->Asymmetric->SetChecked(order_hi != 0);
        refresh();
        if (order_hi != 0) type_text(m->OrderHi, std::to_string(order_hi));
        m->Equal->SetChecked(true);
        refresh();
        type_text(m->Nequ, std::to_string(equaliser));
        m->Equw->SetChecked(true);
        refresh();
        gs.val = 0;
        refresh();
    }
};

struct ladder_row {
    const char* type;
    int order;
    double ripple;
    int equaliser;
    double width;  // band pass about 1 rad/s; 0: low pass
    const char* rg;
    const char* rl;
    int order_hi = 0;  // a two-sided band pass: the order above the band
};

// Each second-order section is one three-position section; an odd order adds a first-order one.
int sections_of(int equaliser) { return equaliser / 2 + equaliser % 2; }

TEST_F(EqualisedLadder, EveryLadderEndsInTheEqualizerAndItsNetlistGivesTheEqualisedResponse) {
    const ladder_row rows[] = {
        {"Butterworth", 3, 0, 1, 0, "50", "50"},
        {"Butterworth", 5, 0, 4, 0, "50", "50"},
        {"Butterworth", 7, 0, 4, 0, "50", "100"},
        {"Chebyshev I", 3, 0.5, 2, 0, "50", "50"},
        {"Chebyshev I", 5, 0.1, 4, 0, "0", "50"},
        {"Chebyshev I", 7, 0.05, 3, 0, "50", "50"},
        {"Butterworth", 4, 0, 2, 0.2, "50", "50"},
        {"Butterworth", 3, 0, 2, 0.5, "0", "50"},
        {"Chebyshev I", 3, 0.1, 4, 0.3, "50", "50"},
        {"Elliptic", 5, 0.1, 3, 0, "50", "50"},
        {"Legendre", 4, 0.1, 2, 0, "50", "50"},
        {"Chebyshev I", 4, 0.1, 2, 0, "50", "50"},
        {"Butterworth", 5, 0, 2, 0, "50", "0"},
        {"Butterworth", 5, 0, 4, 0, "100", "50"},
        {"Elliptic", 4, 0.1, 2, 0.2, "50", "50"},
        {"Butterworth", 3, 0, 2, 0.3, "50", "50", 2},
    };
    for (const ladder_row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " " + std::to_string(r.order) + (r.width > 0 ? " band pass" : "") +
                     ", equaliser " + std::to_string(r.equaliser) + ", " + r.rg + "/" + r.rl + " ohm");
        sink_.notices.clear();
        enter(r.type, r.order, r.ripple, r.equaliser, r.width, r.rg, r.rl, r.order_hi);
        m->DrawCircuit->Click();
        for (const notice& n : sink_.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
        // The ideal design after the command is the equalised G(s) the ladders must give.
        ASSERT_EQ(gs.param.equal, 1);
        const int filter_order = r.order_hi != 0 ? r.order + r.order_hi : (r.width > 0 ? 2 : 1) * r.order;
        ASSERT_EQ(gs.den.or, filter_order + r.equaliser);
        const double lo = r.width > 0 ? static_cast<double>(bw1) / 1.5 : 1e-3;
        const double hi = r.width > 0 ? 1.5 * static_cast<double>(bw2) : 1.5;
        constexpr int points = 301;
        char sweep[120];
        std::snprintf(sweep, sizeof sweep, ".AC LIN %d %.17g %.17g", points, lo / (2 * pi), hi / (2 * pi));
        int windows = 0;
        for (int s = 1; s < static_cast<int>(Main->CirDrawWindows.size()); ++s) {
            TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(s)].get();
            if (w == nullptr || !w->Visible()) continue;
            ++windows;
            SCOPED_TRACE(w->Caption());
            const circuit& c = *w->Working;
            EXPECT_EQ(c.npas, sections_of(r.equaliser));
            // The design block states the equaliser and no longer says the circuit lacks it.
            const spec_summary summary = build_spec_summary(c.param, false, lumped_equaliser_shown(c));
            bool stated = false;
            for (const summary_row& row : summary.rows)
                stated = stated || row.text == "Equalization Order = " + std::to_string(r.equaliser);
            EXPECT_TRUE(stated);
            for (const summary_row& row : summary.rows)
                EXPECT_NE(row.text, "Circuit Is the Filter Without Its Delay Equalizer");
            std::vector<std::complex<double>> f, v;
            saved_node_response(window_netlist(s, sweep), f, v);
            ASSERT_EQ(v.size(), static_cast<std::size_t>(points));
            std::complex<double> level;
            double worst_db = 0, worst_phase = 0;
            for (int i = 0; i < points; ++i) {
                const double wr = 2 * pi * f[static_cast<std::size_t>(i)].real();
                const complexl g = gs.evaluate(complexl(0, wr));
                const std::complex<double> ratio =
                    v[static_cast<std::size_t>(i)] / std::complex<double>(static_cast<double>(g.re), static_cast<double>(g.im));
                if (i == 0) level = ratio;
                worst_db = std::max(worst_db, std::fabs(20 * std::log10(std::abs(ratio / level))));
                worst_phase = std::max(worst_phase, std::fabs(std::arg(ratio / level)));
            }
            // 1e-3 dB in magnitude; the phase within 1e-4 rad of G's everywhere, so the delay,
            // its slope, is the equalised one.
            EXPECT_LT(worst_db, 1e-3);
            EXPECT_LT(worst_phase, 1e-4);
        }
        EXPECT_GT(windows, 0);
        Main->CloseResultWindows();
    }
}

// The closing check holds the sections by their phase: the delivered ladder meets its reference,
// and the same ladder with one section moved in frequency (every part of it scaled by 1.1: still
// an all-pass section, so the magnitude stays the design's) is refused, where the magnitude alone
// would take it.
TEST_F(EqualisedLadder, TheClosingCheckRefusesASectionOfAnotherZero) {
    const ladder_row rows[] = {
        {"Butterworth", 3, 0, 1, 0, "50", "50"},
        {"Chebyshev I", 5, 0.1, 4, 0, "50", "50"},
        {"Butterworth", 4, 0, 2, 0.2, "50", "50"},
    };
    for (const ladder_row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " " + std::to_string(r.order) + ", equaliser " + std::to_string(r.equaliser));
        sink_.notices.clear();
        enter(r.type, r.order, r.ripple, r.equaliser, r.width, r.rg, r.rl);
        m->DrawCircuit->Click();
        for (const notice& n : sink_.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
        const int sections = sections_of(r.equaliser);
        ASSERT_TRUE(cir[1].val);
        ASSERT_EQ(cir[1].npas, sections);
        const ladder_reference* ref = last_ladder_reference();
        ASSERT_NE(ref, nullptr);
        ASSERT_NE(ref->allpass, nullptr);
        ASSERT_EQ(ref->allpass->or, sections);
        circuit delivered = cir[1];
        delivered.src = 'V';
        analyse_alone(delivered);
        const long double bound = ladder_check_bound(ref->order);
        EXPECT_LE(ladder_response_misfit(delivered, *ref), bound);
        ladder_reference magnitude_only = *ref;
        magnitude_only.allpass = nullptr;
        for (int section = 0; section < sections; ++section) {
            SCOPED_TRACE("section " + std::to_string(section + 1));
            circuit moved = delivered;
            const int first = moved.nele - 3 * (sections - section) + 1;
            for (int k = first; k < first + 3; ++k) {
                moved.siz[k] *= 1.1L;
                moved.tl[k] *= 1.1L;
                moved.tc[k] *= 1.1L;
                moved.passiz[k] *= 1.1L;
            }
            EXPECT_LE(ladder_response_misfit(moved, magnitude_only), bound);
            EXPECT_GT(ladder_response_misfit(moved, *ref), 100 * bound);
        }
        Main->CloseResultWindows();
    }
}

// An equaliser the design cannot have ends "Synthesize Filter" with its reason and no window:
// the ladder is never shown as equalised without its sections.
TEST_F(EqualisedLadder, AnEqualizerThatCannotBeMetIsRefusedWithItsReason) {
    enter("Butterworth", 5, 0, 3, 0, "50", "50");
    type_text(m->Nequ, "0");
    gs.val = 0;
    sink_.notices.clear();
    m->DrawCircuit->Click();
    ASSERT_FALSE(sink_.notices.empty());
    EXPECT_EQ(sink_.notices[0].line1, "Order of Delay Equalizer Must Be at Least 1");
    for (int s = 1; s < static_cast<int>(Main->CirDrawWindows.size()); ++s) {
        TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(s)].get();
        EXPECT_FALSE(w != nullptr && w->Visible()) << s;
    }
}

// A refused equaliser ends "Synthesize Filter" with its own reason alone: the strip and the notice
// box show why, not a general "Unable to Compute Desired Filter" after it (which would replace the
// reason in the strip). Each reason the equaliser can give for a lumped design, low and band pass.
TEST_F(EqualisedLadder, ARefusedEqualizerShowsItsOwnReasonAlone) {
    struct refused_row {
        const char* name;
        ladder_row design;
        const char* level;  // typed into "Equalize To", the pass band box cleared; nullptr: over the pass band
        const char* line1;  // the start of the one notice
    };
    const refused_row rows[] = {
        {"order 0", {"Butterworth", 5, 0, 0, 0, "50", "50"}, nullptr, "Order of Delay Equalizer Must Be at Least 1"},
        {"a section that adds nothing", {"Butterworth", 5, 0, 3, 0, "50", "50"}, nullptr,
         "A Delay Equalizer of Order 3 Gives Nothing Over Order 2"},
        {"band pass, a section that adds nothing", {"Chebyshev I", 3, 0.1, 3, 0.2, "50", "50"}, nullptr,
         "A Delay Equalizer of Order 3 Gives Nothing Over Order 2"},
        {"a level the filter never reaches", {"Butterworth", 5, 0, 2, 0, "50", "50"}, "400",
         "The Filter Never Falls 400 dB Below Its Pass Band"},
        {"from an ideal source", {"Butterworth", 3, 0, 3, 0.5, "0", "50"}, nullptr,
         "A Delay Equalizer of Order 3 Gives Nothing Over Order 2"},
    };
    for (const refused_row& row : rows) {
        SCOPED_TRACE(row.name);
        const ladder_row& r = row.design;
        enter(r.type, r.order, r.ripple, r.equaliser, r.width, r.rg, r.rl);
        if (row.level != nullptr) {
            m->Equw->SetChecked(false);
            refresh();
            type_text(m->Equdb, row.level);
            gs.val = 0;
            refresh();
        }
        sink_.notices.clear();
        m->DrawCircuit->Click();
        std::string all;
        for (const notice& n : sink_.notices) all += "[" + n.line1 + " / " + n.line2 + "] ";
        EXPECT_EQ(sink_.notices.size(), 1u) << all;
        if (sink_.notices.empty()) continue;
        EXPECT_EQ(sink_.notices[0].line1.rfind(row.line1, 0), 0u) << all;
        for (int s = 1; s < static_cast<int>(Main->CirDrawWindows.size()); ++s) {
            TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(s)].get();
            EXPECT_FALSE(w != nullptr && w->Visible()) << s;
        }
    }
}

// An order whose fitted network has a section far out of the band (its delay over the band a
// constant to well under 0.1 % of the spread) is refused, with the order that acts: the ladder
// would carry parts at many times the band's frequency for nothing. That order then gives the
// same spread, and its ladder is built.
TEST_F(EqualisedLadder, AnOrderWhoseSectionAddsNothingIsRefusedWithTheOrderThatActs) {
    struct idle_row {
        ladder_row design;
        int acts;  // the order the notice names
    };
    const idle_row rows[] = {
        {{"Butterworth", 5, 0, 3, 0, "50", "50"}, 2},
        {{"Chebyshev I", 3, 0.1, 3, 0.2, "50", "50"}, 2},
        {{"Butterworth", 3, 0, 3, 0.5, "0", "50"}, 2},
    };
    for (const idle_row& row : rows) {
        const ladder_row& r = row.design;
        SCOPED_TRACE(std::string(r.type) + " " + std::to_string(r.order) + (r.width > 0 ? " band pass" : "") +
                     ", equaliser " + std::to_string(r.equaliser));
        sink_.notices.clear();
        enter(r.type, r.order, r.ripple, r.equaliser, r.width, r.rg, r.rl);
        m->DrawCircuit->Click();
        ASSERT_FALSE(sink_.notices.empty());
        EXPECT_EQ(sink_.notices[0].line1, "A Delay Equalizer of Order " + std::to_string(r.equaliser) +
                                              " Gives Nothing Over Order " + std::to_string(row.acts));
        const std::string tail = "Enter Order " + std::to_string(row.acts);
        EXPECT_EQ(sink_.notices[0].line2.substr(sink_.notices[0].line2.size() - std::min(tail.size(), sink_.notices[0].line2.size())), tail)
            << sink_.notices[0].line2;
        for (int s = 1; s < static_cast<int>(Main->CirDrawWindows.size()); ++s) {
            TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(s)].get();
            EXPECT_FALSE(w != nullptr && w->Visible()) << s;
        }
        // The fit of the entered order and of the one named: the same spread.
        delay_band band;
        param p = gs.param;
        p.cutfr = cutfr;
        p.bw1 = bw1;
        p.bw2 = bw2;
        p.bpass = r.width > 0 ? 1 : 0;
        ASSERT_TRUE(design_equaliser_band(p, gsmp, band));
        const equaliser_fit asked = fit_delay_equalizer(gsmp, band, r.equaliser);
        const equaliser_fit named = fit_delay_equalizer(gsmp, band, row.acts);
        EXPECT_NEAR(static_cast<double>(named.after.stdev), static_cast<double>(asked.after.stdev),
                    1e-6 * static_cast<double>(asked.after.stdev));
        // The order named is built.
        sink_.notices.clear();
        type_text(m->Nequ, std::to_string(row.acts));
        gs.val = 0;
        refresh();
        m->DrawCircuit->Click();
        for (const notice& n : sink_.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
        ASSERT_TRUE(cir[1].val);
        EXPECT_EQ(cir[1].npas, sections_of(row.acts));
        Main->CloseResultWindows();
    }
}

}  // namespace equalised_ladder_test_file

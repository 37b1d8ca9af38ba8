// "Gvals" on the lumped page through the real "Synthesize Filter": the Custom prototype given by
// its ladder element values g1 ... gN typed into the numerator box. The published Butterworth and
// Chebyshev rows give the textbook ladders, and the netlists of their windows, run as written by
// ngspice, have the transducer attenuation scipy gives those designs
// (tools/gen_gvalue_reference.py); an entry that cannot define a ladder is refused with a notice
// that says what to type where.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "../spec_edits_support.h"
#include "lumped_design_support.h"
#include "support/ngspice_run.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/commands/passive_command.h"
#include "ui/main_window/main_window.h"

namespace {

struct gvalue_reference_row {
    const char* cls;
    int order;
    double ripple;
    double load;
    double g[8];
    double attenuation[301];
};

#include "gvalue_reference.inc"

constexpr int sweep_points = 301;

// The sweep of the reference table: 0.01 Hz to 10 Hz, 100 points a decade.
constexpr const char* reference_sweep = ".AC DEC 100 0.01 10";

std::string text_of(double x)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", x);
    return b;
}

class GvalueDesignTest : public LumpedDesignTest {
protected:
    // A lumped design of the class at 1 rad/s (the band pass between 0.4 and 1 rad/s) between
    // the terminations, entered under another type (the custom box takes the place of the band
    // entries), then "Custom" with "Gvals" and the lines typed into the numerator box.
    void design(const std::string& cls, const std::vector<std::string>& lines, const std::string& source,
                const std::string& load) {
        click(m->FilImp, "Lumped");
        click(m->FilType, "Butterworth");
        click(m->HiLoPass, cls);
        m->RefreshControls();
        type_text(m->F1, "1");
        if (m->F2->Visible()) type_text(m->F2, "0.4");
        if (cls == "Band Pass") {
            EXPECT_DOUBLE_EQ(bw1, 0.4);
            EXPECT_DOUBLE_EQ(bw2, 1.0);
        }
        type_text(m->GenResistor, source);
        type_text(m->LoadResistor, load);
        click(m->FilType, "Custom");
        m->RefreshControls();
        click(m->CusDef, "Gvals");
        m->RefreshControls();
        m->CusNum->Lines()->Clear();
        for (const std::string& l : lines) m->CusNum->Lines()->Add(l);
        gs.val = 0;
    }
    // Clicks "Synthesize Filter"; the number of lumped windows it left open.
    int synthesize() {
        sink_.notices.clear();
        notice_shown = 0;
        m->DrawCircuit->Click();
        int open = 0;
        for (const auto& w : Main->CirDrawWindows)
            if (w.get() != nullptr && w->Visible()) ++open;
        return open;
    }
};

// The shown ladder of a low-pass or high-pass row that starts with the shunt element beside the
// source: each element is the row's g scaled to 50 ohm and 1 rad/s (low pass: C = g / R,
// L = g R; high pass: the shunt L = R / g, the series C = 1 / (g R)).
void expect_textbook_ladder(const circuit& c, const gvalue_reference_row& row) {
    ASSERT_EQ(c.nele, row.order);
    const bool high = std::string(row.cls) == "High Pass";
    for (int k = 1; k <= row.order; ++k) {
        SCOPED_TRACE("element " + std::to_string(k));
        const bool shunt = k % 2 == 1;
        const double g = row.g[k - 1];
        const int type = (shunt != high) ? circuit::capacitor : circuit::inductor;
        ASSERT_EQ(c.typ[k], type);
        const double want = !high ? (shunt ? g / 50 : g * 50) : (shunt ? 50 / g : 1 / (g * 50));
        EXPECT_NEAR(static_cast<double>(c.siz[k]) / want, 1.0, 1e-9);
    }
}

TEST_F(GvalueDesignTest, TextbookRowsGiveTheTextbookLaddersAndResponses) {
    const bool have_ngspice = !calvera::testing::find_ngspice().empty();
    for (const gvalue_reference_row& row : gvalue_reference_rows) {
        SCOPED_TRACE(std::string(row.cls) + " order " + std::to_string(row.order) + " ripple " +
                     text_of(row.ripple) + " into " + text_of(row.load) + " ohm");
        std::vector<std::string> lines;
        for (int k = 0; k < row.order; ++k) lines.push_back(text_of(row.g[k]));
        design(row.cls, lines, "50", text_of(row.load));
        ASSERT_GE(synthesize(), 1);
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " | " << n.line1 << " | " << n.line2;
        EXPECT_EQ(norder, row.order);
        // The design's G(s), as its windows show it: the transducer gain of the row between its
        // terminations is 4 Rs Rl / (Rs + Rl)^2 |G|^2.
        const double k = 2 * std::sqrt(50 * row.load) / (50 + row.load);
        for (int i = 0; i < sweep_points; ++i) {
            const long double w = 2 * M_PI * 0.01 * std::pow(10.0, i / 100.0);
            const double db = -20 * std::log10(k * static_cast<double>(gs.magnitude(complexl(0, w))));
            if (row.attenuation[i] < 100) { EXPECT_NEAR(db, row.attenuation[i], 1e-6) << static_cast<double>(w); }
        }
        // The textbook ladder, in a variant that starts with the shunt element.
        if (std::string(row.cls) != "Band Pass") {
            bool found = false;
            for (int v = 1; v < passive_slots && !found; ++v) {
                const circuit& c = cir[v];
                if (!c.val || c.nele != row.order) continue;
                const bool shunt_first = std::string(row.cls) == "High Pass" ? c.typ[1] == circuit::inductor
                                                                              : c.typ[1] == circuit::capacitor;
                if (!shunt_first || c.rg != 50) continue;
                found = true;
                SCOPED_TRACE("variant " + std::to_string(v));
                expect_textbook_ladder(c, row);
            }
            EXPECT_TRUE(found);
        }
        // ngspice on the first window's netlist as written (its sweep the table's): the
        // attenuation from the 50 ohm source's available power, within 0.01 dB down to 80 dB.
        if (!have_ngspice) continue;
        const std::string text = window_netlist(1, reference_sweep);
        ASSERT_FALSE(text.empty());
        std::vector<std::complex<double>> f, v;
        ASSERT_NO_FATAL_FAILURE(saved_node_response(text, f, v));
        ASSERT_EQ(f.size(), static_cast<std::size_t>(sweep_points));
        // The load of the variant window 1 shows (the window s shows the variant whose icount is s).
        double rl = 0;
        for (int s = 1; s < passive_slots; ++s)
            if (cir[s].icount == 1) rl = static_cast<double>(cir[s].rl);
        EXPECT_NEAR(rl, row.load, 1e-9 * row.load);
        int compared = 0;
        double worst = 0;
        for (int i = 0; i < sweep_points; ++i) {
            EXPECT_NEAR(f[i].real() / (0.01 * std::pow(10.0, i / 100.0)), 1.0, 1e-9);
            if (row.attenuation[i] > 80) continue;
            ++compared;
            const double db = -20 * std::log10(2 * std::sqrt(50 / rl) * std::abs(v[i]));
            worst = std::max(worst, std::abs(db - row.attenuation[i]));
        }
        EXPECT_GT(compared, 100);
        EXPECT_LE(worst, 0.01);
    }
}

struct open_load_case {
    const char* load;   // as typed into "Load Res"
    bool ideal_first;   // "Frequency Resp." before "Synthesize Filter"
};

// Into an open load, typed any way the design takes as open, the singly terminated Butterworth
// row 1/2, 4/3, 3/2 (g1 beside the source, g3 at the open end) gives its textbook ladder from the
// 50 ohm source, C = g / R, L = g R at 1 rad/s, and a G(s) of 1 / (1 + 2s + 2s^2 + s^3), the
// ladder walked by hand. Before, "Synthesize Filter" without the ideal response before it read the
// row in the turned view of its open-load synthesis and delivered the row reversed (3/2 beside the
// source, G(j) 0.46 dB down where the row is 3.01 dB down). ngspice on the delivered netlist as
// written meets -10 log10(1 + w^6) within 0.01 dB down to 80 dB.
TEST_F(GvalueDesignTest, AnOpenLoadGivesTheSinglyTerminatedLadderInItsOrder) {
    const bool have_ngspice = !calvera::testing::find_ngspice().empty();
    const open_load_case cases[] = {{"0", false}, {"0", true}, {"Inf", false}, {"1e14", false}, {"5e16", true}};
    for (const open_load_case& t : cases) {
        SCOPED_TRACE(std::string("load ") + t.load + (t.ideal_first ? ", ideal response first" : ""));
        design("Low Pass", {"0.5", "1.3333333333333333", "1.5"}, "50", t.load);
        if (t.ideal_first) {
            m->FreqI->Click();
            ASSERT_EQ(gs.val, 1);
        }
        ASSERT_GE(synthesize(), 1);
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " | " << n.line1 << " | " << n.line2;
        for (long double w : {0.1L, 0.5L, 1.0L, 1.7L, 4.0L}) {
            const complexl s(0, w);
            const complexl want = complexl(1, 0) / (complexl(1, 0) + s * 2.0L + s * s * 2.0L + s * s * s);
            EXPECT_LE(static_cast<double>(abs(gs.evaluate(s) - want) / abs(want)), 1e-12) << static_cast<double>(w);
        }
        const double want[] = {0.5 / 50, 4.0 / 3.0 * 50, 1.5 / 50};
        int checked = 0;
        for (int v = 1; v < passive_slots; ++v) {
            const circuit& c = cir[v];
            if (!c.val || c.nele != 3 || c.typ[1] != circuit::capacitor || c.rg != 50) continue;
            ++checked;
            SCOPED_TRACE("variant " + std::to_string(v));
            EXPECT_EQ(c.rl, 50 * 1e15L);
            for (int k = 1; k <= 3; ++k) {
                EXPECT_EQ(c.typ[k], k == 2 ? circuit::inductor : circuit::capacitor) << k;
                EXPECT_NEAR(static_cast<double>(c.siz[k]) / want[k - 1], 1.0, 1e-9) << k;
            }
        }
        EXPECT_GE(checked, 1);
        if (!have_ngspice) continue;
        const std::string text = window_netlist(1, reference_sweep);
        ASSERT_FALSE(text.empty());
        std::vector<std::complex<double>> f, v;
        ASSERT_NO_FATAL_FAILURE(saved_node_response(text, f, v));
        ASSERT_EQ(f.size(), static_cast<std::size_t>(sweep_points));
        // The level at the sweep's first point (0.0628 rad/s, 3e-8 dB below DC) is the reference.
        const double level = std::abs(v[0]) * std::sqrt(1 + std::pow(2 * M_PI * 0.01, 6));
        double worst = 0;
        for (int i = 0; i < sweep_points; ++i) {
            const double w = 2 * M_PI * f[i].real();
            const double a = 10 * std::log10(1 + std::pow(w, 6));
            if (a > 80) continue;
            worst = std::max(worst, std::abs(-20 * std::log10(std::abs(v[i]) / level) - a));
        }
        EXPECT_LE(worst, 0.01);
    }
}

struct refused_case {
    const char* name;
    std::vector<std::string> lines;
    const char* line1;
    const char* line2;
};

// An entry that defines no ladder: one notice that names the box, no circuit window.
TEST_F(GvalueDesignTest, EntriesThatDefineNoLadderAreRefusedWithWhatToType) {
    const char* hint = "Enter g1 to gN in the Numerator Box, One Value per Line";
    const refused_case cases[] = {
        {"Empty", {}, "Gvals: the Numerator Box Holds No g Values", hint},
        {"OnlyBlankLines", {"", "  "}, "Gvals: the Numerator Box Holds No g Values", hint},
        {"Word", {"0.618", "abc", "0.618"}, "Gvals: Line 2 of the Numerator Box Is Not a Positive Number", hint},
        {"Negative", {"1", "2", "-1"}, "Gvals: Line 3 of the Numerator Box Is Not a Positive Number", hint},
        {"Zero", {"0", "2", "1"}, "Gvals: Line 1 of the Numerator Box Is Not a Positive Number", hint},
        {"TwoNumbers", {"1 2"}, "Gvals: Line 1 of the Numerator Box Is Not a Positive Number", hint},
    };
    for (const refused_case& t : cases) {
        SCOPED_TRACE(t.name);
        design("Low Pass", t.lines, "50", "50");
        EXPECT_EQ(synthesize(), 0);
        ASSERT_EQ(sink_.notices.size(), 1u);
        EXPECT_EQ(sink_.notices[0].title, "Error!");
        EXPECT_EQ(sink_.notices[0].line1, t.line1);
        EXPECT_EQ(sink_.notices[0].line2, t.line2);
    }
}

// The order is the number of values typed (blank lines do not count); above 20 it is refused
// with the order rule's words.
TEST_F(GvalueDesignTest, TheOrderIsTheNumberOfValues) {
    design("Low Pass", {"1", "", "2", "1", ""}, "50", "50");
    EXPECT_EQ(norder, 3);
    ASSERT_GE(synthesize(), 1);
    EXPECT_TRUE(sink_.notices.empty());
    EXPECT_EQ(norder, 3);
    design("Low Pass", std::vector<std::string>(21, "1"), "50", "50");
    EXPECT_EQ(norder, 21);
    EXPECT_EQ(synthesize(), 0);
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0].line1, "Gvals: the Numerator Box Holds 21 g Values");
    EXPECT_EQ(sink_.notices[0].line2, "Maximum Allowable Order for Analog and IIR Filters is 20");
}

}  // namespace

// Two-sided all-pole band passes of unequal orders through the real "Synthesize Filter": the
// order's zeros at infinity and the upper order's at the origin make a band pass that is no band
// transformation of a low-pass prototype. Their whole response, the stop band on both sides
// included, is held against the defining closed forms computed by an independent generator
// (tools/two_sided_band_reference.py, mpmath): the design's G(s) as its windows show it, and
// every delivered ladder's netlist run as written by ngspice on a dense sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "circuit/circuit.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "graph/spec_summary.h"
#include "numeric/notice.h"
#include "../spec_edits_support.h"
#include "lumped_design_support.h"
#include "support/ngspice_run.h"
#include "support/reference_server.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/commands/passive_command.h"
#include "ui/main_window/main_window.h"

namespace {

// The dense sweep: 0.01 to 10 rad/s, 1000 points a decade.
constexpr const char* sweep_card = ".AC DEC 1000 0.00159154943091895 1.59154943091895";
constexpr const char* sweep_args[] = {"1000", "0.00159154943091895", "1.59154943091895"};

// The band the fixture's entries give: 0.4 .. 1 rad/s.
constexpr double lower_edge = 0.4, upper_edge = 1.0;

// The generator's attenuation (dB) on the sweep's grid: pairs (w, A). The generator runs in one
// interpreter for the test binary (mpmath loaded once).
std::vector<std::pair<double, double>> reference(const char* kind, int n_inf, int n_0, double ripple) {
    static calvera::testing::reference_server server(CALVERA_TWO_SIDED_REFERENCE);
    char r[32];
    std::snprintf(r, sizeof r, "%.17g", ripple);
    const std::vector<std::string> args = {"--grid", kind, std::to_string(n_inf), std::to_string(n_0), "0.4", "1", r,
                                           sweep_args[0], sweep_args[1], sweep_args[2]};
    const calvera::testing::reference_answer answer = server.ask(args);
    EXPECT_EQ(answer.status, 0) << answer.out;
    std::vector<std::pair<double, double>> rows;
    std::istringstream in(answer.out);
    double w = 0, a = 0;
    while (in >> w >> a) rows.emplace_back(w, a);
    return rows;
}

class TwoSidedStopBandTest : public LumpedDesignTest {
protected:
    // The two-sided band pass of the type between 0.4 and 1 rad/s (ripple 0.5 dB where the type
    // has one), orders low / high, from the source into 50 ohm.
    void design(const std::string& type, int order, int order_hi, const std::string& source) {
        click(m->FilImp, "Lumped");
        click(m->FilType, type);
        click(m->HiLoPass, "Band Pass");
        m->RefreshControls();
        type_text(m->Order, std::to_string(order));
        type_text(m->F1, "1");
        type_text(m->F2, "0.4");
        if (m->Ripple->Visible()) type_text(m->Ripple, "0.5");
        type_text(m->GenResistor, source);
        type_text(m->LoadResistor, "50");
        m->Asymmetric->SetChecked(true);
        m->RefreshControls();
        type_text(m->OrderHi, std::to_string(order_hi));
        m->RefreshControls();
        ASSERT_DOUBLE_EQ(bw1, lower_edge);
        ASSERT_DOUBLE_EQ(bw2, upper_edge);
        gs.val = 0;
    }
};

struct two_sided_row {
    const char* type;
    const char* kind;  // the generator's name of it
    int order, order_hi;
    const char* source;
    // More zeros at the origin than at infinity: the ladder expansion places at most one
    // high-pass element after each low-pass one, and the run is refused with this reason.
    bool refused = false;
};

// G(s) and every delivered ladder against the generator over 0.01 .. 10 rad/s: the attenuation
// below the peak within 1e-6 dB for G(s) down to 120 dB, within 0.01 dB for ngspice on the
// netlists as written down to 100 dB (its level the divider of the terminations), and on both
// sides of the band the stop band itself, not only the ripple. (Measured: G(s) within 5e-13 dB,
// the netlists within 1e-10 dB.) The designs with more zeros at the origin than at infinity have
// no ladder of the extraction's form and are refused with its reason; their G(s) is held alike,
// since the graphs show it.
TEST_F(TwoSidedStopBandTest, UnequalOrdersMeetTheirClosedFormsOnBothSides) {
    const bool have_ngspice = !calvera::testing::find_ngspice().empty();
    const two_sided_row rows[] = {
        {"Chebyshev I", "chebyshev", 5, 3, "50"},         {"Chebyshev I", "chebyshev", 3, 5, "50", true},
        {"Chebyshev I", "chebyshev", 5, 3, "30"},         {"Chebyshev I", "chebyshev", 6, 2, "50"},
        {"Chebyshev I", "chebyshev", 7, 5, "30"},         {"Butterworth", "butterworth", 5, 3, "50"},
        {"Butterworth", "butterworth", 3, 5, "30", true}, {"Butterworth", "butterworth", 4, 2, "30"},
        {"Butterworth", "butterworth", 2, 4, "50", true},
    };
    for (const two_sided_row& t : rows) {
        SCOPED_TRACE(std::string(t.type) + " " + std::to_string(t.order) + "/" + std::to_string(t.order_hi) +
                     " from " + t.source + " ohm");
        ASSERT_NO_FATAL_FAILURE(design(t.type, t.order, t.order_hi, t.source));
        sink_.notices.clear();
        notice_shown = 0;
        m->DrawCircuit->Click();
        if (t.refused) {
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_EQ(sink_.notices[0].line1, "Circuit is not implementable");
            EXPECT_EQ(sink_.notices[0].line2, "Try the High/Low Pass Option");
        } else {
            for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " | " << n.line1 << " | " << n.line2;
        }
        const double ripple = std::string(t.kind) == "chebyshev" ? 0.5 : 0.0;
        // What the summary states of the design: its band and ripple, no stop band (these types
        // state none; a stated figure would have to meet the generator too).
        bool ripple_row = false;
        for (const summary_row& r : build_spec_summary(gs.param, false).rows) {
            EXPECT_EQ(r.text.find("Stop"), std::string::npos) << r.text;
            if (r.text == "Pass Band Ripple = 0.5 dB") ripple_row = true;
        }
        EXPECT_EQ(ripple_row, ripple > 0);
        const auto ref = reference(t.kind, t.order, t.order_hi, ripple);
        ASSERT_EQ(ref.size(), 3001u);
        // G(s): its level is its value where the generator has the least attenuation, scaled by
        // that attenuation (a sampled peak of the ripple misses the top by 1e-6 dB).
        std::size_t best = 0;
        for (std::size_t i = 0; i < ref.size(); ++i)
            if (ref[i].second < ref[best].second) best = i;
        const long double peak = gs.magnitude(complexl(0, ref[best].first)) * std::pow(10.0L, ref[best].second / 20);
        int sides[2] = {0, 0};
        double worst_g = 0;
        for (const auto& [w, a] : ref) {
            if (a > 120) continue;
            const double db = -20 * std::log10(static_cast<double>(gs.magnitude(complexl(0, w)) / peak));
            worst_g = std::max(worst_g, std::abs(db - a));
            if (w < lower_edge && a > 3) ++sides[0];
            if (w > upper_edge && a > 3) ++sides[1];
        }
        std::printf("[ two-sided ] %s %d/%d: G(s) within %.2e dB\n", t.type, t.order, t.order_hi, worst_g);
        EXPECT_LE(worst_g, 1e-6);
        EXPECT_GT(sides[0], 300);
        EXPECT_GT(sides[1], 300);
        if (!have_ngspice) continue;
        const double rs = std::stod(t.source), level = 50 / (rs + 50);
        int windows = 0;
        for (int s = 1; s < passive_slots; ++s) {
            const std::string text = window_netlist(s, sweep_card);
            if (text.empty()) continue;
            ++windows;
            SCOPED_TRACE("window " + std::to_string(s));
            std::vector<std::complex<double>> f, v;
            ASSERT_NO_FATAL_FAILURE(saved_node_response(text, f, v));
            ASSERT_EQ(f.size(), ref.size());
            double worst[2] = {0, 0};  // in the band and outside
            for (std::size_t i = 0; i < ref.size(); ++i) {
                const auto [w, a] = ref[i];
                ASSERT_NEAR(2 * M_PI * f[i].real() / w, 1.0, 1e-9);
                if (a > 100) continue;
                const double db = -20 * std::log10(std::abs(v[i]) / level);
                const bool inside = w >= lower_edge && w <= upper_edge;
                worst[inside ? 0 : 1] = std::max(worst[inside ? 0 : 1], std::abs(db - a));
            }
            std::printf("[ two-sided ] %s %d/%d from %s ohm, window %d: %.2e dB in the band, %.2e dB outside\n",
                        t.type, t.order, t.order_hi, t.source, s, worst[0], worst[1]);
            EXPECT_LE(worst[0], 0.01);
            EXPECT_LE(worst[1], 0.01);
        }
        if (t.refused) {
            EXPECT_EQ(windows, 0);
        } else {
            EXPECT_GE(windows, 1);
        }
    }
}

}  // namespace

// "Delay Equalize" on the distributed page with ideal ("RGLC") lines, through the real window: a
// low pass typed on the lumped page with its equaliser, the distributed page chosen,
// "Synthesize Filter" pressed. The ladder ends in the equaliser's all-pass sections; the window
// delivers the filter as its plain ladder's lines followed by one lattice position of stubs per
// section (second-order: eight stubs; first-order: four), balanced. ngspice on the window's
// netlist as written is held to scipy (tools/line_lattice_equaliser_reference.py): over the pass
// band the equalised filter's transmission over that of the same netlist with its lattices taken
// out is an all-pass whose phase is the lumped network's at the Richards frequency
// Omega = wc tan(theta(w)) / tan(theta(wc)) of the stubs, and its delay is that of scipy's
// lumped filter and network at that frequency, within what the filter's series lines depart
// from their inductors. The window's own analysis follows ngspice. On a physical medium the
// design describes no lattice: the window delivers the filter alone and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../commands/lumped_design_support.h"
#include "approx/delay_equalizer.h"
#include "approx/delay_equalizer_design.h"
#include "design/design_state.h"
#include "graph/spec_summary.h"
#include "paint/distributed_painter.h"
#include "support/ngspice_run.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/result_windows.h"

namespace line_delay_equaliser_test_file {

struct lattice_case {
    const char* type;
    int order;
    const char* ripple;
    int equaliser;
    double quarter_hz;   // "1/4 Len Freq"
    int zeros;           // the network's zeros a + j b (b >= 0; b = 0 a first-order section)
    double re[3], im[3];
    bool delivered;      // else refused with its reason
    double lower_hz, upper_hz;  // a band pass's edges; 0 for a low pass
    int first, count;    // its rows in the point table
};

struct lattice_point {
    double f;            // Hz
    double phase;        // rad, the network's phase at the Richards frequency
    double delay;        // s, lumped filter and network at that frequency, on the lines' scale
    double filter_db;    // |H| of the lumped filter there, dB from its peak
};

#include "line_lattice_reference.inc"

class LineDelayEqualiser : public LumpedDesignTest {
protected:
    void TearDown() override {
        m->Equal->SetChecked(false);
        LumpedDesignTest::TearDown();
    }
    // The design typed on the lumped page, "Delay Equalize" ticked (or not), then the
    // distributed page with the medium and the quarter-wave frequency, and "Synthesize Filter".
    void design(const lattice_case& c, bool equalised, int medium) { design(c, equalised, medium, c.quarter_hz); }
    // quarter_hz 0: the page's own quarter-wave frequency.
    void design(const lattice_case& c, bool equalised, int medium, double quarter_hz) {
        click(m->RadHz, "Hertz");
        click(m->FilImp, "Lumped");
        click(m->FilType, c.type);
        const bool band = c.lower_hz > 0;
        click(m->HiLoPass, band ? "Band Pass" : "Low Pass");
        m->RefreshControls();
        type_text(m->Order, std::to_string(c.order));
        if (band) {
            char f[32];
            std::snprintf(f, sizeof f, "%.12g", c.lower_hz);
            type_text(m->F1, f);
            std::snprintf(f, sizeof f, "%.12g", c.upper_hz);
            type_text(m->F2, f);
        } else {
            type_text(m->F1, "1e9");
        }
        if (m->Ripple->Visible()) type_text(m->Ripple, c.ripple);
        type_text(m->GenResistor, "50");
        type_text(m->LoadResistor, "50");
        zeros.or = 0;
        m->Equal->SetChecked(equalised);
        m->RefreshControls();
        if (equalised) {
            type_text(m->Nequ, std::to_string(c.equaliser));
            m->Equw->SetChecked(true);
            m->RefreshControls();
        }
        gs.val = 0;
        click(m->FilImp, "Distrib");
        m->PhysType->SetItemIndex(medium);
        m->RefreshControls();
        m->ETSetAlias->SetChecked(quarter_hz > 0);
        m->RefreshControls();
        if (quarter_hz > 0) {
            char q[32];
            std::snprintf(q, sizeof q, "%.12g", quarter_hz);
            type_text(m->ETnull, q);
        }
        m->RefreshControls();
        gs.val = 0;
        sink_.notices.clear();
        m->DrawTrans->Click();
        Application()->ProcessMessages();
    }
    TCirTline* first_window() {
        for (std::size_t k = 1; k < Main->CirTlineWindows.size(); ++k) {
            TCirTline* w = Main->CirTlineWindows[k].get();
            if (w != nullptr && w->Visible()) return w;
        }
        return nullptr;
    }
    // The window's netlist as written, its sweep replaced by the table's points.
    static std::string netlist_text(TCirTline& w, const lattice_case& c) {
        return netlist_text(w, c.count, lattice_points[c.first].f, lattice_points[c.first + c.count - 1].f);
    }
    static std::string netlist_text(TCirTline& w, int count, double f0, double f1) {
        w.NetList->Click();
        Application()->ProcessMessages();
        std::string text;
        for (int i = 0; i < w.DataNet->Lines()->Count(); ++i) {
            const std::string line = w.DataNet->Lines()->Strings(i);
            if (line.rfind(".AC ", 0) == 0) {
                char card[96];
                std::snprintf(card, sizeof card, ".AC LIN %d %.15g %.15g", count, f0, f1);
                text += std::string(card) + "\n";
                continue;
            }
            text += line + "\n";
        }
        w.NetList->Click();
        Application()->ProcessMessages();
        return text;
    }
    // ngspice on a netlist: the voltage across its load resistor "Rl a b" at each point.
    static std::vector<std::complex<double>> load_voltages(const std::string& text, int count) {
        int a = -1, b = -1;
        std::size_t at = text.find("\nRl ");
        if (at != std::string::npos) std::sscanf(text.c_str() + at + 1, "Rl %d %d", &a, &b);
        std::vector<std::complex<double>> v;
        EXPECT_GT(a, 0) << text;
        if (a <= 0) return v;
        const calvera::testing::node_simulation run =
            calvera::testing::simulate_nodes(text, b > 0 ? std::vector<int>{a, b} : std::vector<int>{a});
        EXPECT_EQ(run.points.size(), static_cast<std::size_t>(count)) << run.log;
        for (const auto& p : run.points) v.push_back(p.v[0] - (b > 0 ? p.v[1] : std::complex<double>()));
        return v;
    }
    // The same netlist with the lines of the lattice positions `lattices` taken out, each
    // position's upper and lower arm replaced by a through connection: the filter without its
    // equaliser, on the same lines.
    static std::string without_lattices(const std::string& text, const std::vector<int>& lattices) {
        std::istringstream in(text);
        std::string line, out;
        int k = 0;
        while (std::getline(in, line)) {
            bool lattice_line = false;
            for (const int p : lattices)
                for (int r = 1; r <= 8; ++r) {
                    const std::string name = "OT" + std::to_string(r) + "S" + std::to_string(p) + " ";
                    if (line.rfind(name, 0) != 0) continue;
                    lattice_line = true;
                    int n1 = 0, n2 = 0;
                    std::sscanf(line.c_str() + name.size(), "%d %d", &n1, &n2);
                    if (r == 1 || r == 5) out += "Vthrough" + std::to_string(++k) + " " + std::to_string(n1) + " " +
                                                 std::to_string(n2) + " 0\n";
                }
            if (!lattice_line) out += line + "\n";
        }
        return out;
    }
    // The filter the window delivered for `c`: one lattice position per section, its network the
    // table's, and ngspice on its netlist as written (and with its lattices taken out) held to
    // scipy's network phase, delay and magnitude at the Richards frequency.
    void check_delivered(const lattice_case& c) {
        for (const notice& n : sink_.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
        TCirTline* w = first_window();
        ASSERT_NE(w, nullptr);
        // The network the design fits is the table's (the lumped equaliser's own least squares).
        delay_band band;
        param p = gs.param;
        p.cutfr = cutfr;
        p.bw1 = bw1;
        p.bw2 = bw2;
        p.bpass = c.lower_hz > 0 ? 1 : 0;
        ASSERT_TRUE(design_equaliser_band(p, gsmp, band));
        if (c.lower_hz > 0) {
            EXPECT_NEAR(static_cast<double>(bw1), 2 * M_PI * c.lower_hz, 1e-9 * bw1);
            EXPECT_NEAR(static_cast<double>(bw2), 2 * M_PI * c.upper_hz, 1e-9 * bw2);
        }
        const equaliser_fit fit = fit_delay_equalizer(gsmp, band, c.equaliser);
        std::vector<std::pair<double, double>> fitted;
        for (int k = 0; k < fit.network.second; ++k)
            fitted.emplace_back(static_cast<double>(fit.network.a[k]), static_cast<double>(std::fabs(fit.network.b[k])));
        if (fit.network.first) fitted.emplace_back(static_cast<double>(fit.network.a_first), 0.0);
        ASSERT_EQ(static_cast<int>(fitted.size()), c.zeros);
        for (int k = 0; k < c.zeros; ++k) {
            const double size = std::hypot(c.re[k], c.im[k]);
            EXPECT_NEAR(fitted[static_cast<std::size_t>(k)].first, c.re[k], 1e-6 * size);
            EXPECT_NEAR(fitted[static_cast<std::size_t>(k)].second, c.im[k], 1e-6 * size);
        }
        // One lattice position per section, in the working block the window draws and writes.
        transline& shown = *w->WorkingBlock();
        EXPECT_EQ(shown.lattice_count(), c.zeros);
        EXPECT_EQ(shown.cbal, 1);
        // Its design block states the equaliser.
        bool stated = false;
        for (const summary_row& r : build_spec_summary(shown.param, false, distributed_equaliser_shown(shown)).rows) {
            stated = stated || r.text == "Equalization Order = " + std::to_string(c.equaliser);
            EXPECT_NE(r.text, "Circuit Is the Filter Without Its Delay Equalizer");
        }
        EXPECT_TRUE(stated);
        std::vector<int> lattices;
        for (int q = 1; q <= shown.Ns; ++q)
            if (shown.lallp[q]) lattices.push_back(q);
        const std::string text = netlist_text(*w, c);
        for (const int q : lattices) EXPECT_NE(text.find("\nOT1S" + std::to_string(q) + " "), std::string::npos) << text;
        const std::vector<std::complex<double>> equalised = load_voltages(text, c.count);
        ASSERT_EQ(equalised.size(), static_cast<std::size_t>(c.count));
        const std::vector<std::complex<double>> plain = load_voltages(without_lattices(text, lattices), c.count);
        ASSERT_EQ(plain.size(), static_cast<std::size_t>(c.count));

        const lattice_point* pt = &lattice_points[c.first];
        // The window's own analysis of the filter it shows (its response windows' trace)
        // follows ngspice: one complex constant (the source's level) over the band.
        {
            transline analysed = shown;
            const complexl h0 = analysed.transfer_at(2 * M_PI * pt[0].f);
            const std::complex<double> k0 = equalised[0] / std::complex<double>(static_cast<double>(h0.re), static_cast<double>(h0.im));
            double worst = 0;
            for (int i = 0; i < c.count; ++i) {
                const complexl h = analysed.transfer_at(2 * M_PI * pt[i].f);
                const std::complex<double> r = equalised[static_cast<std::size_t>(i)] /
                                               std::complex<double>(static_cast<double>(h.re), static_cast<double>(h.im)) / k0;
                worst = std::max(worst, std::abs(r - 1.0));
            }
            EXPECT_LT(worst, 1e-6);
        }
        // The ratio is the network: its magnitude 1, its phase the table's (one constant allowed:
        // the balanced form may turn the sign).
        const std::complex<double> level = equalised[0] / plain[0] / std::polar(1.0, pt[0].phase);
        double worst_ratio_db = 0, worst_phase = 0;
        for (int i = 0; i < c.count; ++i) {
            const std::complex<double> r = equalised[static_cast<std::size_t>(i)] / plain[static_cast<std::size_t>(i)] /
                                           level / std::polar(1.0, pt[i].phase);
            worst_ratio_db = std::max(worst_ratio_db, std::fabs(20 * std::log10(std::abs(r))));
            worst_phase = std::max(worst_phase, std::fabs(std::arg(r)));
        }
        // The delay from ngspice's phase between neighbouring points against the table's mean
        // there; the magnitude against scipy's filter.
        double worst_delay = 0, mean_delay = 0, worst_db = 0;
        for (int i = 0; i + 1 < c.count; ++i) {
            const double dw = 2 * M_PI * (pt[i + 1].f - pt[i].f);
            const double ng = -std::arg(equalised[static_cast<std::size_t>(i + 1)] / equalised[static_cast<std::size_t>(i)]) / dw;
            const double ref = 0.5 * (pt[i].delay + pt[i + 1].delay);
            mean_delay += ref / (c.count - 1);
            worst_delay = std::max(worst_delay, std::fabs(ng - ref));
        }
        for (int i = 0; i < c.count; ++i)
            worst_db = std::max(worst_db, std::fabs(20 * std::log10(2 * std::abs(equalised[static_cast<std::size_t>(i)])) - pt[i].filter_db));
        std::printf("[ lattice ] %s %d/%d: ratio %.3g dB, phase %.3g rad, delay %.3g %% of %.4g ns, |S21| %.3g dB\n",
                    c.type, c.order, c.equaliser, worst_ratio_db, worst_phase, 100 * worst_delay / mean_delay,
                    1e9 * mean_delay, worst_db);
        // The lattice is exact on ideal lines; the filter's series lines only approach their
        // inductors, the more closely the shorter they are: their departure grows as the square
        // of the electrical length, (cut-off / quarter-wave frequency)^2 (low passes, when this
        // was written: at 8 GHz 1.4 % and 0.032 dB at worst, at 4 GHz 3.6 % and 0.13 dB). A band
        // pass's lines are tuned to its edges by the centre and width of its ladder, which the
        // transform at the centre does not follow: its filter departs 0.38 dB and its delay
        // 20 % from scipy's there (the window holds only that its lattices flatten the lines'
        // delay).
        const bool band_pass = c.lower_hz > 0;
        const double length = std::pow(8e9 / c.quarter_hz, 2);
        EXPECT_LT(worst_ratio_db, 1e-5);
        EXPECT_LT(worst_phase, 1e-6);
        EXPECT_LT(worst_delay, (band_pass ? 0.25 : 0.02 * length) * mean_delay);
        EXPECT_LT(worst_db, band_pass ? 0.5 : 0.05 * length);
    }
};

// Each case through the window, then the same entries without "Delay Equalize": the equalised
// filter is delivered with one lattice position per section, its network is the table's, and
// ngspice on both netlists as written holds the ratio of the two to the network's phase at the
// Richards frequency, and the equalised filter to scipy's delay and magnitude.
TEST_F(LineDelayEqualiser, LatticePositionsRealiseTheNetworkAtTheRichardsFrequency) {
    for (const lattice_case& c : lattice_cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.order) + ", equaliser " + std::to_string(c.equaliser) +
                     " at " + std::to_string(c.quarter_hz / 1e9) + " GHz");
        design(c, true, 0);
        if (!c.delivered) {
            // Refused, with the reason: no window holds the filter without a section.
            ASSERT_FALSE(sink_.notices.empty());
            EXPECT_EQ(sink_.notices.back().title, "No Distributed Filters Found");
            EXPECT_NE(sink_.notices.back().line2.find("all-pass sections give 1 lattice positions"), std::string::npos)
                << sink_.notices.back().line2;
            EXPECT_EQ(first_window(), nullptr);
            continue;
        }
        check_delivered(c);
    }
}

// The lines stretch the lumped delay by the slope of tan(theta): at the page's own quarter-wave
// frequency (twice the cut-off) the lattices leave the lines' delay more spread than the lines
// alone. The filter is refused with both spreads and the change the command tried, and that
// change delivers when the user makes it on the page as the refusal left it (the lumped design
// kept): the named 1/4 Len Freq typed, the filter holds the table's network, delay and magnitude
// at that frequency, and ngspice on its netlist as written finds its delay over the pass band
// less spread than that of the same netlist with its lattices taken out.
TEST_F(LineDelayEqualiser, LinesThatSpreadTheDelayAreRefusedAndTheNamedQuarterWaveHoldsIt) {
    const lattice_case& c = lattice_cases[0];
    design(c, true, 0, 0);
    ASSERT_FALSE(sink_.notices.empty());
    const notice n = sink_.notices.back();
    EXPECT_EQ(n.title, "No Distributed Filters Found");
    EXPECT_NE(n.line2.find("The delay equalizer does not flatten the delay on these lines"), std::string::npos) << n.line2;
    EXPECT_EQ(first_window(), nullptr);
    // "; 1/4 Len Freq 4 GHz meets the design"
    const std::string lead = "; 1/4 Len Freq ", tail = " meets the design";
    const std::size_t at = n.line2.find(lead);
    ASSERT_NE(at, std::string::npos) << n.line2;
    const std::size_t stop = n.line2.find(tail, at);
    ASSERT_NE(stop, std::string::npos) << n.line2;
    const std::string said = n.line2.substr(at + lead.size(), stop - at - lead.size());
    double value = 0;
    char unit[8] = {};
    ASSERT_EQ(std::sscanf(said.c_str(), "%lf %7s", &value, unit), 2) << said;
    const double scale = std::string(unit) == "GHz" ? 1e9 : std::string(unit) == "MHz" ? 1e6 : 0;
    ASSERT_GT(scale, 0) << said;
    const double named = value * scale;
    const lattice_case* row = nullptr;
    for (const lattice_case& r : lattice_cases)
        if (std::string(r.type) == c.type && r.order == c.order && r.equaliser == c.equaliser && r.lower_hz == 0 &&
            std::fabs(r.quarter_hz - named) < 1e-6 * named)
            row = &r;
    ASSERT_NE(row, nullptr) << "no reference row at the named " << said;

    // The user's change: "Set 1/4 Len Freq" ticked and the named frequency typed, nothing else.
    m->ETSetAlias->SetChecked(true);
    m->RefreshControls();
    char typed[32];
    std::snprintf(typed, sizeof typed, "%.6gG", named / 1e9);
    type_text(m->ETnull, typed);
    m->RefreshControls();
    sink_.notices.clear();
    m->DrawTrans->Click();
    Application()->ProcessMessages();
    {
        SCOPED_TRACE(std::string("the named ") + said);
        check_delivered(*row);
    }
    TCirTline* w = first_window();
    ASSERT_NE(w, nullptr);
    std::vector<int> lattices;
    for (int q = 1; q <= w->WorkingBlock()->Ns; ++q)
        if (w->WorkingBlock()->lallp[q]) lattices.push_back(q);
    ASSERT_EQ(lattices.size(), 1u);
    constexpr int points = 201;
    constexpr double f0 = 5e6, f1 = 1e9;
    const std::string text = netlist_text(*w, points, f0, f1);
    // The spread (standard deviation) of ngspice's delay between neighbouring points.
    auto spread = [&](const std::vector<std::complex<double>>& v) {
        std::vector<double> tau;
        for (std::size_t i = 0; i + 1 < v.size(); ++i)
            tau.push_back(-std::arg(v[i + 1] / v[i]) / (2 * M_PI * (f1 - f0) / (points - 1)));
        double mean = 0, square = 0;
        for (const double t : tau) mean += t / static_cast<double>(tau.size());
        for (const double t : tau) square += (t - mean) * (t - mean) / static_cast<double>(tau.size());
        return std::sqrt(square);
    };
    const std::vector<std::complex<double>> equalised = load_voltages(text, points);
    const std::vector<std::complex<double>> alone = load_voltages(without_lattices(text, lattices), points);
    ASSERT_EQ(equalised.size(), static_cast<std::size_t>(points));
    ASSERT_EQ(alone.size(), static_cast<std::size_t>(points));
    const double with = spread(equalised), without = spread(alone);
    std::printf("[ lattice ] 1/4 Len Freq %g GHz: delay spread %.4g ps, %.4g ps without the lattice\n", named / 1e9,
                1e12 * with, 1e12 * without);
    EXPECT_LT(with, 0.99 * without);
}

// The design depends on its entries alone: the same entries pressed again, with nothing changed
// (the lumped design kept from the first press and its refusal's trials), give the same answer.
// A kept G(s) once lost the equaliser's zeros before the base ladders were built, and the second
// press realised the lines against a base without its all-pass tail and delivered what the
// first refused.
TEST_F(LineDelayEqualiser, TheSameEntriesPressedAgainGiveTheSameAnswer) {
    const lattice_case& c = lattice_cases[0];
    for (const double quarter_hz : {3e9, 4e9}) {
        SCOPED_TRACE("1/4 Len Freq " + std::to_string(quarter_hz / 1e9) + " GHz");
        design(c, true, 0, quarter_hz);
        const std::vector<notice> first = sink_.notices;
        TCirTline* w = first_window();
        const int ns = w != nullptr ? w->WorkingBlock()->Ns : -1;
        sink_.notices.clear();
        m->DrawTrans->Click();
        Application()->ProcessMessages();
        ASSERT_EQ(sink_.notices.size(), first.size());
        for (std::size_t k = 0; k < first.size(); ++k) {
            EXPECT_EQ(sink_.notices[k].title, first[k].title);
            EXPECT_EQ(sink_.notices[k].line2, first[k].line2);
        }
        TCirTline* again = first_window();
        EXPECT_EQ(again != nullptr, w != nullptr);
        if (again != nullptr) EXPECT_EQ(again->WorkingBlock()->Ns, ns);
    }
}

// On a physical medium the design describes no lattice: the line filter is the filter alone, and
// its design block says so.
TEST_F(LineDelayEqualiser, OnMicrostripTheFilterIsDeliveredAloneAndSaysSo) {
    const lattice_case& c = lattice_cases[0];
    design(c, true, 2);
    for (const notice& n : sink_.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
    TCirTline* w = first_window();
    ASSERT_NE(w, nullptr);
    transline& shown = *w->WorkingBlock();
    EXPECT_EQ(shown.lattice_count(), 0);
    EXPECT_EQ(shown.param.equal, 1);
    bool without = false;
    for (const summary_row& r : build_spec_summary(shown.param, false, distributed_equaliser_shown(shown)).rows) {
        without = without || r.text == "Circuit Is the Filter Without Its Delay Equalizer";
        EXPECT_NE(r.text, "Equalization Order = " + std::to_string(c.equaliser));
    }
    EXPECT_TRUE(without);
}

}  // namespace line_delay_equaliser_test_file

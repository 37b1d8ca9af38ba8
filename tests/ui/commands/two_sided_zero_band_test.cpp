// Two-sided band passes with transmission zeros (Chebyshev II, Hourglass, Elliptic with
// "Asymmetric" and unequal orders) through the real "Synthesize Filter": the "Low Stop Atten" and
// "High Stop Atten" the transfer-function view and every result window state are held against an
// independent generator (tools/two_sided_zero_band_reference.py, mpmath and scipy) run on the
// design's G(s), and against ngspice on every delivered ladder's netlist as written. The low-pass
// leg ("Low Stop Ratio") is the stop band above the pass band, the high-pass leg ("High Stop
// Ratio") the one below it, each beginning where its ratio puts the edge of a stop band that many
// times as wide as the pass band about its geometric centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "graph/spec_summary.h"
#include "numeric/notice.h"
#include "platform/atomic_file.h"
#include "../spec_edits_support.h"
#include "lumped_design_support.h"
#include "support/ngspice_run.h"
#include "support/reference_server.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/commands/design_file_commands.h"
#include "ui/commands/passive_command.h"
#include "ui/main_window/main_window.h"

namespace {

constexpr double zero_band_w2 = 1.0;

std::string zero_band_coefficients(const polyl& p) {
    std::string s;
    char b[48];
    for (int i = 0; i <= p.or; ++i) {
        std::snprintf(b, sizeof b, "%s%.21Lg", i == 0 ? "" : ",", p.co[i]);
        s += b;
    }
    return s;
}

// What the generator finds of G(s): each leg's edge and least attenuation, and its lobes.
struct zero_band_legs {
    double edge[2] = {0, 0}, least[2] = {-1, -1};  // [0] low-pass leg (above), [1] high-pass leg
    std::vector<double> lobes[2];
};

// The generator, loaded once for the shard.
calvera::testing::reference_server& zero_band_server() {
    static calvera::testing::reference_server server(CALVERA_TWO_SIDED_ZERO_REFERENCE);
    return server;
}

zero_band_legs zero_band_reference(const poly2l& g, const char* low_pass_ratio, const char* high_pass_ratio,
                                   const char* w1 = "0.4") {
    const calvera::testing::reference_answer a = zero_band_server().ask(
        {"--p", zero_band_coefficients(g.num), "--e", zero_band_coefficients(g.den), "--w1", w1, "--w2", "1",
         "--low-pass-ratio", low_pass_ratio, "--high-pass-ratio", high_pass_ratio});
    EXPECT_EQ(a.status, 0);
    zero_band_legs r;
    std::istringstream in(a.out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string leg, what, at;
        double a = 0, b = 0;
        l >> leg >> what;
        const int k = leg == "low-pass-leg" ? 0 : leg == "high-pass-leg" ? 1 : -1;
        if (k < 0) continue;
        if (what == "edge" && (l >> a >> at >> b)) {
            r.edge[k] = a;
            r.least[k] = b;
        } else if (what == "lobe" && (l >> a >> b)) {
            r.lobes[k].push_back(b);
        }
    }
    return r;
}

// The equiripple Elliptic design of the same entries (the generator's --design): each leg's
// attenuation at its edge, and the count of zeros at infinity and at the origin.
struct equiripple_legs {
    double least[2] = {-1, -1};
    int at_infinity = -1, at_origin = -1;
};

equiripple_legs zero_band_equiripple(int order, int order_hi, const char* low_pass_ratio, const char* high_pass_ratio) {
    const calvera::testing::reference_answer a =
        zero_band_server().ask({"--design", std::to_string(order), std::to_string(order_hi), low_pass_ratio,
                                high_pass_ratio, "0.5", "--w1", "0.4", "--w2", "1"});
    EXPECT_EQ(a.status, 0);
    equiripple_legs r;
    std::istringstream in(a.out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string leg, word;
        double edge = 0, least = 0;
        l >> leg;
        if ((leg == "low-pass-leg" || leg == "high-pass-leg") && (l >> word >> edge >> word >> least))
            r.least[leg == "low-pass-leg" ? 0 : 1] = least;
        if (leg == "zeros") {
            while (l >> word) {
                if (word == "infinity") l >> r.at_infinity;
                if (word == "origin") l >> r.at_origin;
            }
        }
    }
    return r;
}

// The two figures a summary states ("Low Stop Atten = A dB, High Stop Atten = B dB"); -1 when
// the row is missing.
std::pair<double, double> stated_legs(const spec_summary& s) {
    for (const summary_row& r : s.rows) {
        const std::string low = "Low Stop Atten = ", high = ", High Stop Atten = ";
        const std::size_t h = r.text.find(high);
        if (r.text.rfind(low, 0) == 0 && h != std::string::npos)
            return {std::stod(r.text.substr(low.size())), std::stod(r.text.substr(h + high.size()))};
    }
    return {-1, -1};
}

// Attenuation of G(s) at the pass band's two edges below its top, from the independent checker
// (tools/pass_band_edge_check.py, numpy/scipy): {lower, upper}, -1 when missing.
std::pair<double, double> pass_edge_reference(const poly2l& g, const char* w1 = "0.4") {
    static calvera::testing::reference_server server(CALVERA_PASS_BAND_EDGE_CHECK);
    const calvera::testing::reference_answer a = server.ask(
        {"--p", zero_band_coefficients(g.num), "--e", zero_band_coefficients(g.den), "--w1", w1, "--w2", "1"});
    EXPECT_EQ(a.status, 0);
    std::pair<double, double> r{-1, -1};
    std::istringstream in(a.out);
    std::string word;
    double v = 0;
    while (in >> word >> v) {
        if (word == "lower") r.first = v;
        if (word == "upper") r.second = v;
    }
    return r;
}

// The largest difference in dB between a ladder's |S21| (rows of w, |V| sqrt(Rs / Rl) from
// ngspice, driven by a 1 V source) and |G| relative to its top over the pass band
// w1 .. 1, where |G| is above -60 dB, by the independent mpmath check
// (tools/ladder_response_against_g.py); -1 when missing.
double ladder_misfit_db(const poly2l& g, const std::vector<std::pair<double, double>>& rows, const char* w1) {
    calvera::testing::temp_folder folder;
    const std::string points = folder.file("points");
    {
        std::ofstream f(points);
        char line[96];
        for (const auto& [w, v] : rows) {
            std::snprintf(line, sizeof line, "%.17g %.17g\n", w, v);
            f << line;
        }
    }
    static calvera::testing::reference_server server(CALVERA_LADDER_RESPONSE_AGAINST_G);
    const calvera::testing::reference_answer a = server.ask({"--p", zero_band_coefficients(g.num), "--e",
                                                             zero_band_coefficients(g.den), "--w1", w1, "--w2", "1",
                                                             "--points", points});
    EXPECT_EQ(a.status, 0);
    std::istringstream in(a.out);
    std::string word;
    double worst = -1;
    int count = 0;
    while (in >> word) {
        if (word == "points") in >> count;
        if (word == "worst") in >> worst;
    }
    EXPECT_GT(count, 50);
    return worst;
}

class TwoSidedZeroBandTest : public LumpedDesignTest {
protected:
    // The terminations design() types.
    std::string source_ohm_ = "50", load_ohm_ = "50";
    // The entries: the two ratios, or with by_attenuation the two attenuations (dB).
    void design(const std::string& type, int order, int order_hi, const char* low_entry, const char* high_entry,
                bool by_attenuation = false, const char* lower_edge = "0.4") {
        click(m->FilImp, "Lumped");
        click(m->FilType, type);
        click(m->HiLoPass, "Band Pass");
        m->RefreshControls();
        type_text(m->Order, std::to_string(order));
        type_text(m->F1, "1");
        type_text(m->F2, lower_edge);
        if (m->Ripple->Visible()) type_text(m->Ripple, "0.5");
        type_text(m->GenResistor, source_ohm_);
        type_text(m->LoadResistor, load_ohm_);
        m->Asymmetric->SetChecked(true);
        m->RefreshControls();
        type_text(m->OrderHi, std::to_string(order_hi));
        m->RefreshControls();
        if (by_attenuation) {
            ASSERT_TRUE(m->StopBand->Visible());
        }
        if (m->StopBand->Visible()) {
            select(m->StopBand, by_attenuation ? "Atten (dB)" : "Ratio");
            m->StopBandClick(m->StopBand);
        }
        m->RefreshControls();
        type_text(m->F3, low_entry);
        ASSERT_TRUE(m->F3a->Visible());
        type_text(m->F3a, high_entry);
        m->RefreshControls();
        ASSERT_EQ(m->F3txt->Caption(), by_attenuation ? "Low Stop Atten" : "Low Stop Ratio");
        ASSERT_EQ(m->F3atxt->Caption(), by_attenuation ? "High Stop Atten" : "High Stop Ratio");
        ASSERT_DOUBLE_EQ(bw1, std::stod(lower_edge));
        ASSERT_DOUBLE_EQ(bw2, zero_band_w2);
        gs.val = 0;
    }
    // The sweep cards, one a line, for window_netlist: the netlist of result window s as written
    // with its sweep card replaced by them is window_netlist(s, sweep_cards(sweeps)).
    static std::string sweep_cards(const std::vector<std::string>& sweeps) {
        std::string cards;
        for (const std::string& sweep : sweeps) cards += (cards.empty() ? "" : "\n") + sweep;
        return cards;
    }
    // The load voltage of a result window's netlist as written, its sweep card replaced by the
    // given ones (`text`, as sweep_cards above gives it; its transient left out: only the AC
    // results are read), all of them in one ngspice run: (w, |v|) for each sweep in turn, empty
    // where it gave nothing. The raw file holds the run's own doubles (a sweep of 15,000 points
    // is written and read in a fraction of the time its text takes).
    static std::vector<std::vector<std::pair<double, double>>> window_responses(const std::string& text,
                                                                                const std::vector<std::string>& sweeps) {
        std::vector<std::vector<std::pair<double, double>>> runs(sweeps.size());
        if (text.empty()) return runs;
        const calvera::testing::batch_run run =
            calvera::testing::run_ac_sweep(text, calvera::testing::raw_values::binary);
        EXPECT_EQ(run.status, 0) << run.log << text;
        const std::size_t at = text.find(".SAVE V(");
        // The raw file holds the last analysis first.
        std::vector<const calvera::testing::raw_plot*> plots;
        for (const calvera::testing::raw_plot& p : run.plots)
            if (p.name.rfind("AC", 0) == 0) plots.insert(plots.begin(), &p);
        if (plots.size() != sweeps.size() || at == std::string::npos) {
            ADD_FAILURE() << plots.size() << " AC results of " << sweeps.size() << "\n" << text;
            return runs;
        }
        const std::string load = "v(" + std::to_string(std::stoi(text.substr(at + 8))) + ")";
        for (std::size_t k = 0; k < sweeps.size(); ++k) {
            const auto* f = plots[k]->vector("frequency");
            const auto* v = plots[k]->vector(load);
            // Each result is its sweep's: it starts at the sweep's first frequency.
            std::istringstream card(sweeps[k]);
            std::string word;
            double start = 0;
            card >> word >> word >> word >> start;
            if (!(f && v) || f->empty() || !(std::fabs((*f)[0].real() / start - 1) < 1e-12)) {
                ADD_FAILURE() << sweeps[k] << "\n" << text;
                continue;
            }
            for (std::size_t i = 0; i < f->size(); ++i)
                runs[k].emplace_back(2 * M_PI * (*f)[i].real(), std::abs((*v)[i]));
        }
        return runs;
    }
};

// The source (R0) or the load resistor (the one from the saved node to ground) of a window's
// netlist as written (its text); -1 when missing.
double netlist_resistor(const std::string& netlist, bool source) {
    std::vector<std::string> lines;
    std::istringstream text(netlist);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    std::string load_node;
    for (const std::string& line : lines)
        if (line.rfind(".SAVE V(", 0) == 0) load_node = line.substr(8, line.find(')') - 8);
    for (const std::string& line : lines) {
        std::istringstream l(line);
        std::string name, a, b, value;
        if (!(l >> name >> a >> b >> value) || name.empty() || name[0] != 'R') continue;
        if (source ? name == "R0" : (name.rfind("Rq", 0) != 0 && a == load_node && b == "0")) return std::stod(value);
    }
    return -1;
}

// |S21| = 2 |V| sqrt(Rs / Rl) from a 1 V source: the factor on |V| of a window's netlist.
double netlist_level(const std::string& netlist) {
    const double rs = netlist_resistor(netlist, true), rl = netlist_resistor(netlist, false);
    EXPECT_GT(rs, 0);
    EXPECT_GT(rl, 0);
    return rs > 0 && rl > 0 ? std::sqrt(rs / rl) : 1.0;
}

struct two_sided_zero_row {
    const char* type;
    int order, order_hi;
    const char* low_entry;   // a ratio, or an attenuation (dB) for the rows given so
    const char* high_entry;
    const char* lower_edge = "0.4";  // the band lower_edge .. 1 rad/s
};

// Half power in dB, 10 log10(2): the pass-band edge attenuation asked of the Hourglass and
// Chebyshev II rows.
constexpr double half_power_db = 3.0102999566398120;

// The design through "Synthesize Filter" and its transfer-function view; then each leg's stated
// attenuation against the generator's least on the design's G(s) from the stated ratio's edge,
// within 1e-6 dB (the title rounds it to four digits), the expected figures where given (the
// entries of a design given by its attenuations), and every delivered ladder in ngspice within
// 0.01 dB of the generator on both legs (a sweep of 5000 points a decade over three decades, plus
// the two edges themselves). For the Elliptic the equiripple design of the same entries.
class TwoSidedZeroBandCheck : public TwoSidedZeroBandTest {
protected:
    void check(const two_sided_zero_row& t, bool by_attenuation) {
        const bool have_ngspice = !calvera::testing::find_ngspice().empty();
        ASSERT_NO_FATAL_FAILURE(
            design(t.type, t.order, t.order_hi, t.low_entry, t.high_entry, by_attenuation, t.lower_edge));
        sink_.notices.clear();
        notice_shown = 0;
        m->DrawCircuit->Click();
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " | " << n.line1 << " | " << n.line2;
        m->Sdomain->Click();
        Application()->ProcessMessages();
        ASSERT_EQ(gslcl.val, 1);
        const auto view = stated_legs(build_spec_summary(gslcl, false));
        ASSERT_GT(view.first, 0);
        ASSERT_GT(view.second, 0);
        // The ratios stated, at full precision: entered, or derived from the attenuations.
        const param& p = gslcl.param;
        const double f = by_attenuation && p.cutdel != 0 ? p.cutdel : 1.0;
        char low_ratio[40], high_ratio[40];
        std::snprintf(low_ratio, sizeof low_ratio, "%.17g", by_attenuation ? p.passf / f : std::stod(t.low_entry));
        std::snprintf(high_ratio, sizeof high_ratio, "%.17g", by_attenuation ? p.passfhi / f : std::stod(t.high_entry));
        if (!by_attenuation) {
            EXPECT_DOUBLE_EQ(p.passf, std::stod(t.low_entry));
            EXPECT_DOUBLE_EQ(p.passfhi, std::stod(t.high_entry));
        }
        const zero_band_legs ref = zero_band_reference(gslcl, low_ratio, high_ratio, t.lower_edge);
        ASSERT_GT(ref.least[0], 0);
        ASSERT_GT(ref.least[1], 0);
        std::printf("[ two-sided zeros ] %s %d/%d at %s/%s%s over %s .. 1: ratios %.6f / %.6f, stated %.4f / %.4f dB, "
                    "generator %.8f / %.8f dB\n",
                    t.type, t.order, t.order_hi, t.low_entry, t.high_entry, by_attenuation ? " dB" : "",
                    t.lower_edge, std::stod(low_ratio), std::stod(high_ratio), view.first, view.second, ref.least[0], ref.least[1]);
        EXPECT_NEAR(p.stopdb, ref.least[0], 1e-6);
        EXPECT_NEAR(p.stopdbhi, ref.least[1], 1e-6);
        EXPECT_NEAR(view.first, ref.least[0], 5e-4 * ref.least[0]);
        EXPECT_NEAR(view.second, ref.least[1], 5e-4 * ref.least[1]);
        if (by_attenuation) {
            EXPECT_EQ(p.stopdb, std::stod(t.low_entry));
            EXPECT_EQ(p.stopdbhi, std::stod(t.high_entry));
        }
        // No stated figure lies above a lobe of its leg.
        for (int k = 0; k < 2; ++k)
            for (double lobe : ref.lobes[k]) EXPECT_LE(ref.least[k], lobe + 1e-9);
        if (std::string(t.type) == "Elliptic") {
            // The design against the equiripple one of the same ratios and the same zeros at
            // infinity and at the origin: no design of these counts is above it on both legs.
            const equiripple_legs eq = zero_band_equiripple(t.order, t.order_hi, low_ratio, high_ratio);
            int origin = 0;
            while (origin <= gslcl.num.or && gslcl.num.co[origin] == 0) ++origin;
            EXPECT_EQ(eq.at_origin, origin);
            EXPECT_EQ(eq.at_infinity, gslcl.den.or - gslcl.num.or);
            ASSERT_GT(eq.least[0], 0);
            ASSERT_GT(eq.least[1], 0);
            std::printf("[ two-sided zeros ]   equiripple design of the ratios: %.6f / %.6f dB\n", eq.least[0],
                        eq.least[1]);
            EXPECT_FALSE(ref.least[0] > eq.least[0] + 1e-6 && ref.least[1] > eq.least[1] + 1e-6);
        }
        const auto pass_edges = pass_edge_reference(gslcl, t.lower_edge);
        const std::string type = t.type;
        const bool half_power = type == "Hourglass" || type == "Chebyshev II";
        if (half_power) {
            EXPECT_NEAR(pass_edges.first, half_power_db, 1e-6);
            EXPECT_NEAR(pass_edges.second, half_power_db, 1e-6);
        }
        int windows = 0;
        // The edges themselves: a point on each and one a part in 1e10 outside it.
        char above[96], below[96];
        std::snprintf(above, sizeof above, ".AC LIN 2 %.17g %.17g", ref.edge[0] / (2 * M_PI),
                      ref.edge[0] * (1 + 1e-10) / (2 * M_PI));
        std::snprintf(below, sizeof below, ".AC LIN 2 %.17g %.17g", ref.edge[1] * (1 - 1e-10) / (2 * M_PI),
                      ref.edge[1] / (2 * M_PI));
        for (int s = 1; s < passive_slots; ++s) {
            TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(s)].get();
            if (w == nullptr || !w->Visible()) continue;
            ++windows;
            SCOPED_TRACE("window " + std::to_string(s));
            EXPECT_EQ(stated_legs(build_spec_summary(cir[s].param, false)), view);
            if (!have_ngspice) continue;
            // The pass-band edges of the ladder where the independent checker puts those of G(s),
            // and for the Hourglass on the asked 3.01 dB: swept in the same run.
            char edges_sweep[96];
            std::snprintf(edges_sweep, sizeof edges_sweep, ".AC LIN 3 %.17g 0.159154943091895",
                          std::stod(t.lower_edge) / (2 * M_PI));
            const std::vector<std::string> sweeps = {".AC DEC 5000 0.00159154943091895 1.59154943091895",
                                                     std::string(above), std::string(below), std::string(edges_sweep)};
            const auto runs = window_responses(window_netlist(s, sweep_cards(sweeps)), sweeps);
            std::vector<std::pair<double, double>> response;
            for (std::size_t k = 0; k < 3; ++k) response.insert(response.end(), runs[k].begin(), runs[k].end());
            double lowest[2] = {HUGE_VAL, HUGE_VAL};
            int points[2] = {0, 0};
            bool edge_seen[2] = {false, false};
            for (const auto& [wr, v] : response) {
                const int leg = wr >= ref.edge[0] * (1 - 1e-12) ? 0 : wr <= ref.edge[1] * (1 + 1e-12) ? 1 : -1;
                if (leg < 0) continue;
                if (std::fabs(wr / ref.edge[leg] - 1) < 1e-9) edge_seen[leg] = true;
                ++points[leg];
                lowest[leg] = std::min(lowest[leg], -20 * std::log10(v / 0.5));
            }
            std::printf("[ two-sided zeros ]   window %d: ngspice %.6f / %.6f dB\n", s, lowest[0], lowest[1]);
            EXPECT_GT(points[0], 1000);
            EXPECT_GT(points[1], 1000);
            EXPECT_TRUE(edge_seen[0]);
            EXPECT_TRUE(edge_seen[1]);
            EXPECT_NEAR(lowest[0], ref.least[0], 0.01);
            EXPECT_NEAR(lowest[1], ref.least[1], 0.01);
            const auto& at_edges = runs[3];
            ASSERT_GE(at_edges.size(), 2u);
            EXPECT_NEAR(at_edges.front().first, std::stod(t.lower_edge), 1e-9);
            EXPECT_NEAR(at_edges.back().first, 1.0, 1e-9);
            const double edge_db[2] = {-20 * std::log10(at_edges.front().second / 0.5),
                                       -20 * std::log10(at_edges.back().second / 0.5)};
            std::printf("[ two-sided zeros ]   window %d: ngspice %.6f / %.6f dB at the pass-band edges, G %.6f / %.6f\n",
                        s, edge_db[0], edge_db[1], pass_edges.first, pass_edges.second);
            EXPECT_NEAR(edge_db[0], pass_edges.first, 0.01);
            EXPECT_NEAR(edge_db[1], pass_edges.second, 0.01);
            if (half_power) {
                EXPECT_NEAR(edge_db[0], half_power_db, 1e-4);
                EXPECT_NEAR(edge_db[1], half_power_db, 1e-4);
            }
        }
        EXPECT_GE(windows, 1);
    }
};

// Given by the two ratios. Before, the figures were those of the outermost lobe on each side
// (Elliptic 4/6 at 1.5/1.8: 41.08/73.75 dB where the generator finds 29.00/54.88 dB from the
// edges, an inner lobe of the high-pass leg at 72.43 dB): a stated figure the response does not
// reach. The generator's lobes show why: no leg here is equiripple from its edge.
TEST_F(TwoSidedZeroBandCheck, EachLegStatesTheLeastAttenuationItsResponseReaches) {
    const two_sided_zero_row rows[] = {
        {"Elliptic", 4, 6, "1.5", "1.8"},     {"Elliptic", 6, 4, "1.5", "1.8"},
        {"Elliptic", 5, 3, "1.5", "1.8"},     {"Elliptic", 3, 5, "2", "1.4"},
        {"Chebyshev II", 4, 6, "1.5", "1.8"}, {"Chebyshev II", 5, 3, "1.6", "2.2"},
        {"Chebyshev II", 6, 6, "1.5", "1.8"}, {"Chebyshev II", 6, 4, "1.8", "1.5"},
        {"Hourglass", 5, 3, "1.5", "1.8"},    {"Hourglass", 7, 5, "1.5", "1.8"},
        {"Hourglass", 6, 4, "1.8", "1.5"},    {"Hourglass", 4, 6, "1.5", "1.8"},
        {"Hourglass", 3, 3, "1.5", "1.8"},    {"Hourglass", 7, 7, "1.5", "1.8"},
    };
    for (const two_sided_zero_row& t : rows) {
        SCOPED_TRACE(std::string(t.type) + " " + std::to_string(t.order) + "/" + std::to_string(t.order_hi) +
                     " at " + t.low_entry + "/" + t.high_entry + " over " + t.lower_edge + " .. 1");
        check(t, false);
    }
}

// Given by the two attenuations (the odd Elliptic shows the choice): each leg keeps its entry from
// the edge of the ratio stated. Before, the ratios were those at which the outermost extrema met
// the entries, and the stop band of those ratios fell short (5/3 at 40/30 dB: ratio 1.278 stated,
// 31.13 dB at its edge and an inner lobe at 39.86 dB; 3/5 at 30/45 dB: 34.30 dB at the high-pass
// leg's edge of ratio 1.378).
TEST_F(TwoSidedZeroBandCheck, LegsGivenByAttenuationKeepItFromTheStatedRatio) {
    const two_sided_zero_row rows[] = {
        {"Elliptic", 5, 3, "40", "30"},
        {"Elliptic", 3, 5, "30", "45"},
        {"Elliptic", 7, 5, "50", "40"},
    };
    for (const two_sided_zero_row& t : rows) {
        SCOPED_TRACE(std::string(t.type) + " " + std::to_string(t.order) + "/" + std::to_string(t.order_hi) +
                     " at " + t.low_entry + "/" + t.high_entry + " dB");
        check(t, true);
    }
}


// What a design through the real window came to: shown, refused because a pass-band edge is
// further down than asked, or refused by another rule or the design's own check.
enum class edge_outcome { shown, refused_at_an_edge, refused_otherwise, undecided };

class TwoSidedPassEdgeTest : public TwoSidedZeroBandTest {
protected:
    // The design (band lower_edge .. 1 rad/s) through "Frequency Resp."'s ideal response: shown
    // when the independent checker finds both edges within 0.01 dB of the asked attenuation
    // (3.01 dB, the Elliptic's ripple) or less far down, refused with a notice saying how far the
    // worse edge is down otherwise, by the ideal response window and by "Synthesize Filter" alike.
    edge_outcome run(const char* type, int order, int order_hi, const char* low_ratio, const char* high_ratio,
                     const char* lower_edge, std::pair<double, double>* edges = nullptr) {
        const std::string name = std::string(type) + " " + std::to_string(order) + "/" + std::to_string(order_hi) +
                                 " at " + low_ratio + "/" + high_ratio + " over " + lower_edge + " .. 1";
        SCOPED_TRACE(name);
        design(type, order, order_hi, low_ratio, high_ratio, false, lower_edge);
        if (HasFatalFailure()) return edge_outcome::undecided;
        const double asked = std::string(type) == "Elliptic" ? 0.5 : 3.0103;
        sink_.notices.clear();
        notice_shown = 0;
        m->Sdomain->Click();
        Application()->ProcessMessages();
        const bool delivered = gs.val == 1;
        const std::vector<notice> seen = sink_.notices;
        if ((order + order_hi) % 2 != 0) {
            // Refused before any G(s) by the rule of even sums.
            EXPECT_FALSE(delivered);
            if (seen.empty()) {
                ADD_FAILURE() << "no notice";
                return edge_outcome::undecided;
            }
            EXPECT_EQ(seen[0].line1, "The Sum of High and Low Orders Must be even");
            return edge_outcome::refused_otherwise;
        }
        if (!delivered && !seen.empty() && seen[0].line1 != "These orders do not hold the pass band to its edges:") {
            // Refused by the design's own check of its result: not delivered either.
            std::printf("[ pass edges ] %s: refused: %s %s\n", name.c_str(), seen[0].line1.c_str(),
                        seen[0].line2.c_str());
            return edge_outcome::refused_otherwise;
        }
        if (gs.den.or <= 0) {
            ADD_FAILURE() << "no G(s)";
            return edge_outcome::undecided;
        }
        const auto ref = pass_edge_reference(gs, lower_edge);
        if (edges != nullptr) *edges = ref;
        EXPECT_GE(ref.first, 0);
        EXPECT_GE(ref.second, 0);
        std::printf("[ pass edges ] %s: %.6f / %.6f dB at the edges (%.4f asked), %s\n", name.c_str(), ref.first,
                    ref.second, asked, delivered ? "shown" : "refused");
        const double worst = std::max(ref.first, ref.second);
        // Within a few thousandths of a dB of the program's slack either answer is sound.
        if (std::fabs(worst - (asked + 0.01)) < 0.003) return edge_outcome::undecided;
        const bool misses = worst > asked + 0.01;
        EXPECT_EQ(delivered, !misses);
        if (!misses) {
            for (const auto& n : seen) ADD_FAILURE() << n.title << " | " << n.line1 << " | " << n.line2;
            return edge_outcome::shown;
        }
        EXPECT_EQ(seen.size(), 1u);
        if (seen.empty()) return edge_outcome::undecided;
        EXPECT_EQ(seen[0].line1, "These orders do not hold the pass band to its edges:");
        char line[160];
        const bool lower = ref.first > asked + 0.01;
        std::snprintf(line, sizeof line, "%s pass band edge is %.2f dB down where %.2f dB is asked",
                      lower ? "The lower" : "The upper", lower ? ref.first : ref.second, asked);
        EXPECT_EQ(seen[0].line2, line);
        // "Synthesize Filter" refuses it too: the same notice, no circuit.
        sink_.notices.clear();
        notice_shown = 0;
        gs.val = 0;
        m->DrawCircuit->Click();
        Application()->ProcessMessages();
        EXPECT_FALSE(sink_.notices.empty());
        if (!sink_.notices.empty()) {
            EXPECT_EQ(sink_.notices[0].line2, line);
        }
        EXPECT_EQ(lhavecir, 0);
        for (int s = 1; s < passive_slots; ++s) {
            TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(s)].get();
            EXPECT_FALSE(w != nullptr && w->Visible()) << "window " << s;
        }
        return edge_outcome::refused_at_an_edge;
    }
};

// Every leg order 3 .. 7 of each type with transmission zeros (ratios 1.5 / 1.8, ripple 0.5 dB,
// 0.4 .. 1 rad/s; odd sums are refused by their own rule): a design whose G(s) is further down at
// a pass-band edge than the attenuation asked there is refused with a notice, every other design
// is shown without one. Every Hourglass and Chebyshev II design of an even sum is shown with both
// edges at half power within 1e-6 dB: before, eight Hourglass designs were delivered 0.07 .. 2.0
// dB off an edge (the 4/6 4.78 dB down at 1 rad/s), then refused, and the Chebyshev II designs of
// two even orders were shown less attenuated than asked at their edges (4/6 2.41 / 2.69 dB, 6/6
// 2.95 / 1.61 dB).
TEST_F(TwoSidedPassEdgeTest, DesignsThatDoNotHoldThePassBandToItsEdgesAreRefused) {
    int half_power_shown = 0;
    for (const char* type : {"Hourglass", "Elliptic", "Chebyshev II"})
        for (int order = 3; order <= 7; ++order)
            for (int order_hi = 3; order_hi <= 7; ++order_hi) {
                std::pair<double, double> edges{-1, -1};
                const edge_outcome o = run(type, order, order_hi, "1.5", "1.8", "0.4", &edges);
                if (std::string(type) != "Elliptic" && (order + order_hi) % 2 == 0) {
                    EXPECT_EQ(o, edge_outcome::shown) << type << " " << order << "/" << order_hi;
                    EXPECT_NEAR(edges.first, half_power_db, 1e-6) << type << " " << order << "/" << order_hi;
                    EXPECT_NEAR(edges.second, half_power_db, 1e-6) << type << " " << order << "/" << order_hi;
                    if (o == edge_outcome::shown) ++half_power_shown;
                }
            }
    EXPECT_EQ(half_power_shown, 26);
}

// Narrow two-sided Hourglass and Chebyshev II bands (10 % and 5 % of the band's top, below the
// width from which they are designed on a widened band and carried back), every leg order 3 .. 7
// with an even sum at both orders of the two stop ratios: shown, both edges at half power within
// 1e-6 dB by the independent checker. Before, the carried-back design landed 0.1 .. 1.4 dB off an
// edge and was refused (Hourglass 6/4 at 1.5/1.8 over 0.9 .. 1: 2.86 / 3.62 dB; Chebyshev II
// 6/4 there 3.45 dB at the lower edge). For a few of them each leg's stated
// attenuation is the least the independent generator finds on G(s) from its ratio's edge.
// "Synthesize Filter" then either opens ladders whose netlists, as written, are at half power at
// both edges in ngspice (and for those few rows keep each leg's least attenuation from the
// generator), or refuses with a notice and opens no window. Before, every narrow ladder was
// refused: Z(s) was the carried-back design's, a few tenths of a dB off the edges, and its
// extracted ladder missed it by 5 % of the reflection in the band.
TEST_F(TwoSidedPassEdgeTest, NarrowBandsHoldBothEdges) {
    const std::vector<std::string> legs_checked = {
        "Hourglass 6/4 at 1.8/1.5 over 0.9 .. 1",    "Hourglass 3/5 at 1.5/1.8 over 0.95 .. 1",
        "Hourglass 7/7 at 1.5/1.8 over 0.95 .. 1",   "Chebyshev II 6/4 at 1.5/1.8 over 0.9 .. 1",
        "Chebyshev II 3/5 at 1.8/1.5 over 0.95 .. 1", "Chebyshev II 7/7 at 1.5/1.8 over 0.9 .. 1"};
    const bool have_ngspice = !calvera::testing::find_ngspice().empty();
    int shown = 0;
    int legs = 0;
    int ladders = 0;
    for (const char* type : {"Hourglass", "Chebyshev II"})
    for (const char* lower_edge : {"0.9", "0.95"})
        for (const auto& [low_ratio, high_ratio] : {std::pair{"1.5", "1.8"}, {"1.8", "1.5"}})
            for (int order = 3; order <= 7; ++order)
                for (int order_hi = 3; order_hi <= 7; ++order_hi) {
                    if ((order + order_hi) % 2 != 0) continue;
                    const std::string name = std::string(type) + " " + std::to_string(order) + "/" + std::to_string(order_hi) + " at " +
                                             low_ratio + "/" + high_ratio + " over " + lower_edge + " .. 1";
                    SCOPED_TRACE(name);
                    std::pair<double, double> edges{-1, -1};
                    const edge_outcome o = run(type, order, order_hi, low_ratio, high_ratio, lower_edge, &edges);
                    EXPECT_EQ(o, edge_outcome::shown);
                    if (o == edge_outcome::shown) ++shown;
                    EXPECT_NEAR(edges.first, half_power_db, 1e-6);
                    EXPECT_NEAR(edges.second, half_power_db, 1e-6);
                    const bool leg_row =
                        std::find(legs_checked.begin(), legs_checked.end(), name) != legs_checked.end();
                    zero_band_legs ref;
                    if (leg_row) {
                        ++legs;
                        const auto view = stated_legs(build_spec_summary(gs, false));
                        ref = zero_band_reference(gs, low_ratio, high_ratio, lower_edge);
                        ASSERT_GT(ref.least[0], 0);
                        ASSERT_GT(ref.least[1], 0);
                        std::printf("[ narrow legs ] %s: stated %.4f / %.4f dB, generator %.8f / %.8f dB\n",
                                    name.c_str(), view.first, view.second, ref.least[0], ref.least[1]);
                        EXPECT_NEAR(gs.param.stopdb, ref.least[0], 1e-6);
                        EXPECT_NEAR(gs.param.stopdbhi, ref.least[1], 1e-6);
                        EXPECT_NEAR(view.first, ref.least[0], 5e-4 * ref.least[0]);
                        EXPECT_NEAR(view.second, ref.least[1], 5e-4 * ref.least[1]);
                    }
                    sink_.notices.clear();
                    notice_shown = 0;
                    m->DrawCircuit->Click();
                    Application()->ProcessMessages();
                    int windows = 0;
                    for (int s = 1; s < passive_slots; ++s) {
                        TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(s)].get();
                        if (w == nullptr || !w->Visible()) continue;
                        ++windows;
                        if (!have_ngspice) continue;
                        SCOPED_TRACE("window " + std::to_string(s));
                        // A band ladder ends in the source its function leaves (50.05 ohm for 50 into
                        // 50 in a Chebyshev II 4/4 over 10 %, netlist as written): |S21| is
                        // 2 |V| sqrt(Rs / Rl) from a 1 V source.
                        // The sweeps below, all in one ngspice run: the edges, the first ladder's
                        // band, and for the leg rows each leg (the edges themselves swept too).
                        char edges_sweep[96], band_sweep[96], above[96], below[96];
                        std::snprintf(edges_sweep, sizeof edges_sweep, ".AC LIN 3 %.17g 0.159154943091895",
                                      std::stod(lower_edge) / (2 * M_PI));
                        std::snprintf(band_sweep, sizeof band_sweep, ".AC LIN 600 %.17g %.17g",
                                      0.8 * std::stod(lower_edge) / (2 * M_PI), 1.25 / (2 * M_PI));
                        std::vector<std::string> sweeps = {edges_sweep};
                        if (windows == 1) sweeps.emplace_back(band_sweep);
                        const std::size_t legs_from = sweeps.size();
                        if (leg_row) {
                            std::snprintf(above, sizeof above, ".AC LIN 2 %.17g %.17g", ref.edge[0] / (2 * M_PI),
                                          ref.edge[0] * (1 + 1e-10) / (2 * M_PI));
                            std::snprintf(below, sizeof below, ".AC LIN 2 %.17g %.17g",
                                          ref.edge[1] * (1 - 1e-10) / (2 * M_PI), ref.edge[1] / (2 * M_PI));
                            sweeps.insert(sweeps.end(), {".AC DEC 4000 0.0159154943091895 1.59154943091895",
                                                         std::string(above), std::string(below)});
                        }
                        const std::string netlist = window_netlist(s, sweep_cards(sweeps));
                        const double level = netlist_level(netlist);
                        std::printf("[ narrow ladders ] %s window %d: source %.9g, load %.9g ohm (circuit %.9Lg / %.9Lg)\n",
                                    name.c_str(), s, netlist_resistor(netlist, true), netlist_resistor(netlist, false),
                                    cir[s].rg, cir[s].rl);
                        auto runs = window_responses(netlist, sweeps);
                        for (auto& run : runs)
                            for (auto& row : run) row.second *= level;
                        const auto& at_edges = runs[0];
                        ASSERT_GE(at_edges.size(), 2u);
                        const double edge_db[2] = {-20 * std::log10(at_edges.front().second / 0.5),
                                                   -20 * std::log10(at_edges.back().second / 0.5)};
                        std::printf("[ narrow ladders ] %s window %d: ngspice %.7f / %.7f dB at the edges\n",
                                    name.c_str(), s, edge_db[0], edge_db[1]);
                        EXPECT_NEAR(edge_db[0], half_power_db, 1e-4);
                        EXPECT_NEAR(edge_db[1], half_power_db, 1e-4);
                        if (windows == 1) {
                            // The first ladder's whole response about the band against G(s).
                            const double misfit = ladder_misfit_db(gs, runs[1], lower_edge);
                            std::printf("[ narrow ladders ] %s window %d: ngspice within %.3g dB of G\n", name.c_str(),
                                        s, misfit);
                            EXPECT_GE(misfit, 0);
                            EXPECT_LT(misfit, 1e-4);
                        }
                        if (!leg_row) continue;
                        // Each leg's least attenuation from its edge, as the generator finds it on G(s)
                        // (the edges themselves swept too: the least of a steep leg lies there).
                        std::vector<std::pair<double, double>> response;
                        for (std::size_t k = legs_from; k < runs.size(); ++k)
                            response.insert(response.end(), runs[k].begin(), runs[k].end());
                        double lowest[2] = {HUGE_VAL, HUGE_VAL};
                        for (const auto& [wr, v] : response) {
                            const int leg = wr >= ref.edge[0] * (1 - 1e-12) ? 0 : wr <= ref.edge[1] * (1 + 1e-12) ? 1 : -1;
                            if (leg >= 0) lowest[leg] = std::min(lowest[leg], -20 * std::log10(v / 0.5));
                        }
                        std::printf("[ narrow ladders ] %s window %d: ngspice legs %.6f / %.6f dB\n", name.c_str(), s,
                                    lowest[0], lowest[1]);
                        EXPECT_NEAR(lowest[0], ref.least[0], 0.01);
                        EXPECT_NEAR(lowest[1], ref.least[1], 0.01);
                    }
                    if (windows > 0) {
                        ++ladders;
                        EXPECT_EQ(lhavecir, 1);
                    } else {
                        // Refused: a notice, and no circuit.
                        EXPECT_FALSE(sink_.notices.empty());
                        EXPECT_EQ(lhavecir, 0);
                        std::printf("[ narrow ladders ] %s: refused: %s\n", name.c_str(),
                                    sink_.notices.empty() ? "" : sink_.notices[0].line1.c_str());
                    }
                }
    std::printf("[ narrow ladders ] %d of 104 delivered\n", ladders);
    // Every one of them. Before, four 7/7 rows were refused: the Chebyshev II at 1.8/1.5 over both
    // widths and the Hourglass at 1.8/1.5 over 5 % had a negative element or missed the design in
    // the one order of their zeros tried, and the Chebyshev II at 1.5/1.8 over 5 % had no exact
    // function (the roots of its power polynomial did not settle apart).
    EXPECT_EQ(ladders, 104);
    EXPECT_EQ(shown, 104);
    EXPECT_EQ(legs, static_cast<int>(legs_checked.size()));
}

// Hourglass band passes, every leg order 3 .. 7 with an even sum, at both orders of the two stop
// ratios: both pass-band edges at half power within 1e-6 dB by the independent checker
// (before: the 6/4 at 1.8/1.5 11.59 dB down at 0.4 rad/s, the 4/6 at 1.5/1.8 4.78 dB at 1 rad/s).
// For one design of each road through the generator (both orders even, designed on the
// symmetric geometry and carried back; both odd; the higher order on the high-pass leg, designed
// mirrored) each leg's stated attenuation is the least the independent generator finds on G(s)
// from the edge its stated ratio gives (the transfer-function view rounds to four digits; the
// design's own figure within 1e-6 dB).
TEST_F(TwoSidedPassEdgeTest, HourglassBandPassesHoldBothEdgesAndStateTheirLegs) {
    const std::vector<std::string> legs_checked = {"6/4 at 1.8/1.5", "4/6 at 1.5/1.8", "3/3 at 1.5/1.8",
                                                   "7/7 at 1.5/1.8", "3/7 at 1.8/1.5"};
    int legs = 0;
    for (const auto& [low_ratio, high_ratio] : {std::pair{"1.5", "1.8"}, {"1.8", "1.5"}})
        for (int order = 3; order <= 7; ++order)
            for (int order_hi = 3; order_hi <= 7; ++order_hi) {
                if ((order + order_hi) % 2 != 0) continue;
                const std::string name = std::to_string(order) + "/" + std::to_string(order_hi) + " at " +
                                         low_ratio + "/" + high_ratio;
                SCOPED_TRACE(name);
                std::pair<double, double> edges{-1, -1};
                ASSERT_EQ(run("Hourglass", order, order_hi, low_ratio, high_ratio, "0.4", &edges),
                          edge_outcome::shown);
                EXPECT_NEAR(edges.first, half_power_db, 1e-6);
                EXPECT_NEAR(edges.second, half_power_db, 1e-6);
                if (std::find(legs_checked.begin(), legs_checked.end(), name) == legs_checked.end()) continue;
                ++legs;
                const auto view = stated_legs(build_spec_summary(gs, false));
                const zero_band_legs ref = zero_band_reference(gs, low_ratio, high_ratio);
                ASSERT_GT(ref.least[0], 0);
                ASSERT_GT(ref.least[1], 0);
                std::printf("[ hourglass legs ] %s: stated %.4f / %.4f dB, generator %.8f / %.8f dB\n", name.c_str(),
                            view.first, view.second, ref.least[0], ref.least[1]);
                EXPECT_NEAR(gs.param.stopdb, ref.least[0], 1e-6);
                EXPECT_NEAR(gs.param.stopdbhi, ref.least[1], 1e-6);
                EXPECT_NEAR(view.first, ref.least[0], 5e-4 * ref.least[0]);
                EXPECT_NEAR(view.second, ref.least[1], 5e-4 * ref.least[1]);
            }
    EXPECT_EQ(legs, static_cast<int>(legs_checked.size()));
}

// Narrow bands between other ends than 50 into 50 ohm, from an ideal source, and reopened from
// their design file: "Synthesize Filter" opens ladders whose netlists, as written, follow G(s) in
// ngspice (each response relative to its own peak in the band: between unequal ends the peak is
// the mismatch the design keeps), or refuses with a notice and opens no window. A reopened file
// shows its ladders again, and "Synthesize Filter" keeps them. Before, the rows from an ideal
// source were refused (Z(s) and the check were the widened design's), and so was the Hourglass
// 7/7 from 25 into 50 ohm (the roots of its exact reflection did not separate).
TEST_F(TwoSidedPassEdgeTest, NarrowBandsBetweenOtherEndsAndReopenedFollowTheirDesign) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice is not installed";
    struct end_row {
        const char* type;
        int order, order_hi;
        const char *low_ratio, *high_ratio, *lower_edge, *source, *load;
        bool reopened;
    };
    const end_row rows[] = {
        {"Hourglass", 6, 4, "1.8", "1.5", "0.9", "50", "25", false},
        {"Chebyshev II", 6, 4, "1.5", "1.8", "0.9", "50", "75", false},
        {"Chebyshev II", 7, 7, "1.8", "1.5", "0.9", "50", "25", false},
        {"Hourglass", 7, 7, "1.5", "1.8", "0.95", "25", "50", false},
        {"Hourglass", 4, 4, "1.5", "1.8", "0.95", "0", "50", false},
        {"Chebyshev II", 6, 4, "1.5", "1.8", "0.9", "0", "50", false},
        {"Chebyshev II", 7, 7, "1.8", "1.5", "0.9", "50", "50", true},
    };
    calvera::testing::temp_folder folder;
    int delivered = 0;
    for (const end_row& r : rows) {
        const std::string name = std::string(r.type) + " " + std::to_string(r.order) + "/" + std::to_string(r.order_hi) +
                                 " at " + r.low_ratio + "/" + r.high_ratio + " over " + r.lower_edge + " .. 1, " +
                                 r.source + " into " + r.load + " ohm" + (r.reopened ? ", reopened" : "");
        SCOPED_TRACE(name);
        source_ohm_ = r.source;
        load_ohm_ = r.load;
        std::pair<double, double> edges{-1, -1};
        ASSERT_EQ(run(r.type, r.order, r.order_hi, r.low_ratio, r.high_ratio, r.lower_edge, &edges), edge_outcome::shown);
        const poly2l g = gs;
        sink_.notices.clear();
        notice_shown = 0;
        m->DrawCircuit->Click();
        Application()->ProcessMessages();
        // Each shown window's netlist against G(s): both edges at half power below the response's
        // peak in the band, and the whole band within 1e-4 dB of |G| / max |G|.
        auto held_to_g = [&](const char* when) -> int {
            int windows = 0;
            for (int s = 1; s < passive_slots; ++s) {
                TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(s)].get();
                if (w == nullptr || !w->Visible()) continue;
                ++windows;
                SCOPED_TRACE(std::string(when) + " window " + std::to_string(s));
                char band_sweep[96];
                std::snprintf(band_sweep, sizeof band_sweep, ".AC LIN 600 %.17g %.17g",
                              0.8 * std::stod(r.lower_edge) / (2 * M_PI), 1.25 / (2 * M_PI));
                char edges_sweep[96];
                std::snprintf(edges_sweep, sizeof edges_sweep, ".AC LIN 3 %.17g 0.159154943091895",
                              std::stod(r.lower_edge) / (2 * M_PI));
                const std::vector<std::string> sweeps = {band_sweep, edges_sweep};
                const std::string netlist = window_netlist(s, sweep_cards(sweeps));
                auto runs = window_responses(netlist, sweeps);
                auto& band = runs[0];
                const auto& at_edges = runs[1];
                double peak = 0;
                for (const auto& row : band) peak = std::max(peak, row.second);
                if (band.size() < 600u || at_edges.size() < 2u || !(peak > 0)) {
                    ADD_FAILURE() << "no response";
                    continue;
                }
                // Between finite ends the design keeps the mismatch at its peak: |S21|^2 = 4 R / (1 + R)^2
                // (within 1e-4 dB: the grid steps 7.5e-4 rad/s past the peak).
                const double rs = netlist_resistor(netlist, true), rl = netlist_resistor(netlist, false);
                if (rs > 0 && rl > 0) {
                    const double ratio = rs / rl, s21 = 2 * peak * std::sqrt(ratio);
                    const double t = 4 * ratio / ((1 + ratio) * (1 + ratio));
                    EXPECT_NEAR(s21 * s21, t, 2.3e-5 * t);
                }
                // The tool takes |S21| / 2, at most 0.5 (the level of a matched 1 V source).
                for (auto& row : band) row.second *= 0.5 / peak;
                const double edge_db[2] = {-20 * std::log10(at_edges.front().second / peak),
                                           -20 * std::log10(at_edges.back().second / peak)};
                const double misfit = ladder_misfit_db(g, band, r.lower_edge);
                std::printf("[ narrow ends ] %s, %s window %d: source %.9g, load %.9g ohm, peak 2|V| %.9f, "
                            "edges %.7f / %.7f dB, within %.3g dB of G\n",
                            name.c_str(), when, s, rs, rl, 2 * peak,
                            edge_db[0], edge_db[1], misfit);
                EXPECT_NEAR(edge_db[0], half_power_db, 1e-4);
                EXPECT_NEAR(edge_db[1], half_power_db, 1e-4);
                EXPECT_GE(misfit, 0);
                EXPECT_LT(misfit, 1e-4);
            }
            return windows;
        };
        const int windows = held_to_g("synthesised");
        if (windows == 0) {
            // Refused: a notice saying why, and no circuit.
            ASSERT_FALSE(sink_.notices.empty());
            EXPECT_EQ(lhavecir, 0);
            std::printf("[ narrow ends ] %s: refused: %s / %s\n", name.c_str(), sink_.notices[0].line1.c_str(),
                        sink_.notices[0].line2.c_str());
            EXPECT_NE(sink_.notices[0].line1, "Unable to Compute Desired Filter");
            continue;
        }
        ++delivered;
        EXPECT_EQ(lhavecir, 1);
        if (!r.reopened) continue;
        // The design file, opened again: its ladders, then built again from the reopened design.
        const std::string path = folder.file("narrow.ftr");
        ASSERT_EQ(calvera::platform::write_file_atomically(path, calvera::ui::current_design_text(*m)), "");
        for (circuit_table* t : {&cir, &cir_def, &cir_bas})
            for (circuit& c : *t) c.clear();
        ASSERT_TRUE(m->read_design_file(path));
        Application()->ProcessMessages();
        EXPECT_EQ(held_to_g("reopened"), windows);
        // "Synthesize Filter" on the reopened windows keeps them: they show the current design.
        sink_.notices.clear();
        notice_shown = 0;
        m->DrawCircuit->Click();
        Application()->ProcessMessages();
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " | " << n.line1 << " | " << n.line2;
        EXPECT_EQ(held_to_g("reopened, synthesised again"), windows);
    }
    source_ohm_ = load_ohm_ = "50";
    // Every row opens its ladders.
    EXPECT_EQ(delivered, static_cast<int>(std::size(rows)));
}

}  // namespace


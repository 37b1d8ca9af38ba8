// Elliptic, inverse Chebyshev and Chebyshev low passes realised as translated lines on ideal
// lines, through the real window: the design typed on the main window (order 5, 0.5 dB, stop
// band from 1.5 times the 1 GHz cut-off), the distributed page chosen, "Synthesize Filter"
// pressed. Each inductor becomes a series line, each transmission zero a line piece ended in an
// open stub. With the page's own quarter-wave frequency the series lines are 45 deg long at the
// cut-off and no longer follow their inductors: the run is refused and the notice says so.
// With shorter lines the stop band is held from its edge up to the edge's image about the
// quarter-wave frequency, where the lines' response turns back to their second pass band. The
// filters with zeros climb back towards their pass band inside that reach (ngspice on their
// netlists: 9.1 dB at 4.1 GHz where 35.78 dB is designed), so they are refused with the level
// and the frequency. The Chebyshev low pass is delivered: ngspice on the netlist as written
// meets the design at the edge (its ripple) and holds its stop-edge attenuation over the whole
// reach; where that attenuation is less than the design's (closed form), the view states both
// figures, ngspice's and the closed form's to two decimals.
// The frequency written under each zero's pair is the null ngspice finds on that netlist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../commands/lumped_design_support.h"
#include "circuit/lines/coupled_design.h"
#include "export/distributed_netlist.h"
#include "paint/distributed_layout.h"
#include "support/ngspice_run.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/result_windows.h"
#include "../canvas_audit_support.h"

namespace {

// The least stop-band loss (dB) of the elliptic low pass of order n with `ripple` dB in its
// pass band and its stop band from `ratio` times the cut-off: 10 log10(1 + (10^(ripple/10) - 1)
// / k1^2), where the degree equation gives k1 from k = 1 / ratio through the nomes, q1 = q^n,
// k1 = 4 sqrt(q1) prod ((1 + q1^2m) / (1 + q1^(2m-1)))^4.
double elliptic_stop_db(int n, double ripple, double ratio) {
    const double k = 1.0 / ratio, kp = std::sqrt(1.0 - k * k);
    const double q = std::exp(-M_PI * std::comp_ellint_1(kp) / std::comp_ellint_1(k));
    const double q1 = std::pow(q, n);
    double k1 = 4.0 * std::sqrt(q1);
    for (int m = 1; m < 30; ++m) k1 *= std::pow((1.0 + std::pow(q1, 2 * m)) / (1.0 + std::pow(q1, 2 * m - 1)), 4);
    return 10.0 * std::log10(1.0 + (std::pow(10.0, ripple / 10.0) - 1.0) / (k1 * k1));
}

TEST(EllipticStopLevel, MeetsTheDegreeEquationsPublishedFigures) {
    // Order 5, 0.5 dB, stop band from 1.5 fc: 50.6071 dB (mpmath, 40 digits, in
    // tools/elliptic_stop_level.py; scipy's ellip meets each at its stop edge).
    EXPECT_NEAR(elliptic_stop_db(5, 0.5, 1.5), 50.607055, 1e-5);
    EXPECT_NEAR(elliptic_stop_db(3, 0.1, 2.0), 24.010365, 1e-5);
    EXPECT_NEAR(elliptic_stop_db(7, 0.5, 1.2), 58.154841, 1e-5);
}

class LineLowPassZeros : public LumpedDesignTest {
protected:
    void design(const char* type, const char* quarter_wave, const char* ripple = "0.5", const char* order = "5",
                int medium = 0) {
        click(m->RadHz, "Hertz");
        click(m->FilImp, "Lumped");
        click(m->FilType, type);
        click(m->HiLoPass, "Low Pass");
        m->RefreshControls();
        type_text(m->Order, order);
        type_text(m->F1, "1e9");
        if (m->Ripple->Visible()) type_text(m->Ripple, ripple);
        type_text(m->GenResistor, "50");
        type_text(m->LoadResistor, "50");
        zeros.or = 0;
        m->RefreshControls();
        gs.val = 0;
        click(m->FilImp, "Distrib");
        m->PhysType->SetItemIndex(medium);  // 0: ideal lines
        if (m->StopBand->Visible()) {
            select(m->StopBand, "Ratio");
            m->StopBandClick(m->StopBand);
        }
        if (m->F3->Visible()) type_text(m->F3, "1.5");
        if (quarter_wave != nullptr) {
            m->ETSetAlias->SetChecked(true);
            m->RefreshControls();
            type_text(m->ETnull, quarter_wave);
        }
        m->RefreshControls();
        gs.val = 0;
        sink_.notices.clear();
        m->DrawTrans->Click();
        Application()->ProcessMessages();
    }
};

TEST_F(LineLowPassZeros, MeetTheirEdgeOrSayTheirLinesAreTooLong) {
    struct row {
        const char* type;
        const char* quarter_wave;  // "1/4 Len Freq"; null: the page's own (twice the cut-off)
        double edge_db;            // the design's edge attenuation, closed form
        bool delivered;            // else refused: lines too long (page's own), stop band short
        const char* ripple = "0.5";
    };
    const row rows[] = {
        // The page's own quarter-wave frequency first: a typed one stays on the page.
        {"Elliptic", nullptr, 0.5, false},   {"Chebyshev II", nullptr, 3.0103, false},
        {"Elliptic", "4e9", 0.5, false},     {"Elliptic", "8e9", 0.5, false},
        {"Chebyshev II", "4e9", 3.0103, false}, {"Chebyshev II", "8e9", 3.0103, false},
        {"Chebyshev I", "4e9", 0.5, true},   {"Chebyshev I", "8e9", 0.5, true},
        {"Chebyshev I", "4e9", 0.05, true, "0.05"},
    };
    // ngspice's loss (dB) on the netlist of `t` as written, from f0 to f1 hertz.
    auto losses = [](transline& t, double f0, double f1) {
        distributed_netlist_range range;
        range.Minf = 2 * M_PI * f0;
        range.Maxf = 2 * M_PI * f1;
        const std::vector<std::string> net = write_distributed_netlist(t, range);
        int load = -1;
        for (const std::string& l : net)
            if (l.rfind("Rl ", 0) == 0) load = std::stoi(l.substr(3));
        EXPECT_GT(load, 0);
        std::vector<std::pair<double, double>> out;
        if (load <= 0) return out;
        const auto run = calvera::testing::simulate(net, load, 0);
        EXPECT_GE(run.points.size(), 1u) << run.log;
        for (const auto& p : run.points)
            out.emplace_back(p.f, -20.0 * std::log10(2.0 * std::sqrt(static_cast<double>(t.rg / t.rl)) * std::abs(p.v)));
        return out;
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " / 1/4 Len Freq " + (r.quarter_wave ? r.quarter_wave : "as given"));
        ASSERT_NO_FATAL_FAILURE(design(r.type, r.quarter_wave, r.ripple));
        const double quarter = r.quarter_wave != nullptr ? std::atof(r.quarter_wave) : 2e9;
        // The stop band's reach: from its edge to the edge's image about the quarter-wave frequency.
        const double reach_from = 1.5e9, reach_to = 2 * quarter - 1.5e9;
        int delivered = 0, stated = 0;
        for (std::size_t k = 1; k < Main->CirTlineWindows.size(); ++k) {
            TCirTline* w = Main->CirTlineWindows[k].get();
            if (w == nullptr || !w->Visible()) continue;
            ++delivered;
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            const auto edge = losses(t, 1e9, 1.5e9);
            ASSERT_GE(edge.size(), 2u);
            EXPECT_NEAR(edge.front().first, 1e9, 1.0);
            EXPECT_NEAR(edge.front().second, r.edge_db, 0.05);
            EXPECT_NEAR(edge.back().first, 1.5e9, 1e3);
            // Over the whole reach the netlist holds the loss it has at the stop edge, which meets
            // the design's there: the view states nothing.
            // The reach as ngspice shows it: up to the edge's image, or, where the netlist climbs
            // back to its cut-off loss sooner above the quarter-wave frequency (lines lengthened
            // by the tuning), that frequency less the edge's distance from the cut-off.
            const auto sweep = losses(t, reach_from, 2 * quarter);
            double reach = reach_to;
            for (const auto& [f, db] : sweep)
                if (f > quarter && db <= edge.front().second) {
                    reach = std::min(reach, f - (reach_from - 1e9));
                    break;
                }
            double least = 1e300;
            for (const auto& [f, db] : sweep)
                if (f <= reach) least = std::min(least, db);
            EXPECT_GE(least, edge.back().second - 0.01);
            std::printf("%s %s: edge %.4f dB, stop edge %.4f dB, least to %.4g Hz %.4f dB\n", r.type, r.quarter_wave,
                        edge.front().second, edge.back().second, reach, least);
            // The Chebyshev design's attenuation at its 1.5 GHz stop edge, closed form; where the
            // netlist has less there the view states both, ngspice's figure to two decimals.
            const double e2 = std::pow(10.0, std::atof(r.ripple) / 10.0) - 1.0, x = 1.5;
            const double t5 = 16 * std::pow(x, 5) - 20 * std::pow(x, 3) + 5 * x;
            const double designed = 10.0 * std::log10(1.0 + e2 * t5 * t5);
            const std::vector<std::string> said = line_filter_statement(t, w->trn_bas());
            // The last line states the reach and the least the lines hold over it: ngspice's
            // least to two decimals (and the few per mille of the sweep's steps), and the reach's
            // end where ngspice finds it.
            ASSERT_FALSE(said.empty());
            {
                double held = 0, from = 0, to = 0;
                char unit_from[8] = {}, unit_to[8] = {};
                ASSERT_EQ(std::sscanf(said.back().c_str(), "Stop Band Holds %lf dB From %lf %7s to %lf %7s", &held, &from,
                                      unit_from, &to, unit_to),
                          5)
                    << said.back();
                EXPECT_STREQ(unit_from, "GHz");
                EXPECT_STREQ(unit_to, "GHz");
                EXPECT_NEAR(from * 1e9, reach_from, 1e6) << said.back();
                EXPECT_NEAR(to * 1e9, reach, 0.02 * reach) << said.back();
                EXPECT_NEAR(held, least, 0.05) << said.back();
            }
            if (edge.back().second < designed - 0.005) {
                ASSERT_EQ(said.size(), 2u);
                double level = 0, design_level = 0;
                ASSERT_EQ(std::sscanf(said[0].c_str(), "Stop Band Edge %lf dB Where %lf dB Is Designed", &level,
                                      &design_level),
                          2)
                    << said[0];
                // Two decimals: within their rounding of ngspice's figure and the closed form's.
                EXPECT_NEAR(level, edge.back().second, 0.006) << said[0];
                EXPECT_NEAR(design_level, designed, 0.006) << said[0];
                std::printf("stated: %s; ngspice %.4f dB, closed form %.4f dB\n", said[0].c_str(), edge.back().second,
                            designed);
                ++stated;
            } else {
                EXPECT_EQ(said.size(), 1u) << said.front();
            }
        }
        for (const auto& n : sink_.notices) std::printf("notice: %s | %s | %s\n", n.title.c_str(), n.line1.c_str(), n.line2.c_str());
        if (r.delivered) {
            EXPECT_GE(delivered, 1);
            // The 0.05 dB design's dual variant falls short at its edge (15.06 dB where 16.51).
            if (std::string(r.ripple) == "0.05") EXPECT_GE(stated, 1);
            EXPECT_TRUE(sink_.notices.empty());
            continue;
        }
        EXPECT_EQ(delivered, 0);
        ASSERT_EQ(sink_.notices.size(), 1u);
        EXPECT_EQ(sink_.notices[0].title, "No Distributed Filters Found");
        const std::string& why = sink_.notices[0].line2;
        if (r.quarter_wave == nullptr) {
            EXPECT_NE(why.find(" deg at the cut-off, too long for inductors: raise 1/4 Len Freq"), std::string::npos)
                << why;
            continue;
        }
        // "The realised stop band falls to <dB> dB at <f> GHz where the design holds <dB> dB over
        // its stop band": a level under half the design's, within the reach.
        double level = 0, ghz = 0, designed = 0;
        ASSERT_EQ(std::sscanf(why.c_str(), "The realised stop band falls to %lf dB at %lf GHz where the design holds %lf dB",
                              &level, &ghz, &designed),
                  3)
            << why;
        // The design's least over its stop band, closed form, to the notice's two decimals.
        EXPECT_NEAR(designed, std::string(r.type) == "Elliptic" ? elliptic_stop_db(5, 0.5, 1.5) : 35.7787, 0.006)
            << why;
        EXPECT_LT(level, designed / 2) << why;
        EXPECT_GE(ghz * 1e9, reach_from * (1 - 1e-6)) << why;
        EXPECT_LE(ghz * 1e9, reach_to * (1 + 1e-6)) << why;
    }
}

}  // namespace

namespace {

// Every text a form paints, through its own OnPaint.
std::vector<std::string> painted_texts(TCustomForm& form) {
    std::vector<std::string> out;
    for (const CanvasCall& call : canvas_audit::painted(form))
        if (call.op == CanvasOp::TextOut) out.push_back(call.text);
    return out;
}

// The netlist with its sweep card replaced by a linear sweep of n points from f1 to f2 (Hz) and
// its output cards left out (every node is kept); the circuit as written.
std::string with_sweep(const std::vector<std::string>& net, double f1, double f2, int n) {
    std::string text;
    char card[128];
    std::snprintf(card, sizeof card, ".AC LIN %d %.12g %.12g", n, f1, f2);
    for (const std::string& l : net) {
        if (l.rfind(".SAVE", 0) == 0 || l.rfind(".PLOT", 0) == 0) continue;
        text += (l.rfind(".AC ", 0) == 0 ? std::string(card) : l) + "\n";
    }
    return text;
}

// For each pair of nodes (a, b): where |v(b) / v(a)| is least, in ngspice on the netlist: a sweep
// from f1 to f2, then twice a sweep of four steps about each least point. Zero where ngspice
// gives nothing.
std::vector<double> nulls_of_ratio(const std::vector<std::string>& net, const std::vector<std::pair<int, int>>& pairs,
                                   double f1, double f2, std::string& log) {
    std::vector<double> found(pairs.size(), 0.0);
    const int n = 3001;
    double step = (f2 - f1) / (n - 1);
    auto least = [](const calvera::testing::node_simulation& run, std::size_t a, std::size_t b) {
        double best = 0, size = 1e300;
        for (const auto& p : run.points) {
            const double r = std::abs(p.v[b] / p.v[a]);
            if (r < size) size = r, best = p.f;
        }
        return best;
    };
    std::vector<int> nodes;
    for (const auto& [a, b] : pairs) nodes.insert(nodes.end(), {a, b});
    const auto run = calvera::testing::simulate_nodes(with_sweep(net, f1, f2, n), nodes);
    log = run.log;
    if (run.points.empty()) return found;
    for (std::size_t k = 0; k < pairs.size(); ++k) found[k] = least(run, 2 * k, 2 * k + 1);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            const auto fine = calvera::testing::simulate_nodes(
                with_sweep(net, found[k] - 2 * step, found[k] + 2 * step, 401), {pairs[k].first, pairs[k].second});
            if (fine.points.empty()) return std::vector<double>(pairs.size(), 0.0);
            found[k] = least(fine, 0, 1);
        }
        step /= 100;
    }
    return found;
}

// A transmission zero of a line low pass is a line piece ended in an open stub, hung from the
// main line: where the pair is a short circuit the node it hangs from has no voltage. The label
// under each pair states that frequency; ngspice on the netlist as written finds it as the null
// of that node's voltage over the voltage where the series line before it starts (a short
// further up nulls both, so the node's own voltage alone would not tell the pairs apart).
TEST_F(LineLowPassZeros, EachZeroPairIsLabelledWithTheNullOfItsNode) {
    struct row {
        const char* type;
        const char* order;
        const char* quarter_wave;
        int medium;  // 0 ideal lines, 2 microstrip (its default substrate)
    };
    // On ideal lines every one of these climbs back inside its stop band, where the zero's line
    // piece and open stub are not commensurate with the other lines, and is refused with the
    // level and the frequency (ngspice on the netlists with the check bypassed: 9.12 dB at
    // 4.136 GHz for the Chebyshev II at 4 GHz); the microstrip one is delivered and its labels
    // are held to ngspice's nulls.
    const row rows[] = {
        {"Elliptic", "5", "4e9", 0},     {"Elliptic", "5", "8e9", 0}, {"Chebyshev II", "5", "4e9", 0},
        {"Chebyshev II", "5", "8e9", 0}, {"Elliptic", "3", "4e9", 0}, {"Elliptic", "7", "8e9", 0},
        {"Chebyshev II", "5", "8e9", 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " order " + r.order + " / 1/4 Len Freq " + r.quarter_wave + " / medium " +
                     std::to_string(r.medium));
        ASSERT_NO_FATAL_FAILURE(design(r.type, r.quarter_wave, "0.5", r.order, r.medium));
        int delivered = 0;
        for (std::size_t k = 1; k < Main->CirTlineWindows.size(); ++k) {
            TCirTline* w = Main->CirTlineWindows[k].get();
            if (w == nullptr || !w->Visible()) continue;
            ++delivered;
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            const std::vector<std::string> texts = painted_texts(*w);
            distributed_netlist_range range;
            range.Minf = 2 * M_PI * 1e9;
            range.Maxf = 2 * M_PI * 1.5e9;
            const std::vector<std::string> net = write_distributed_netlist(t, range);
            // The pairs, the nodes their pieces hang from ("T2S<p> node 0 ...") and the nodes
            // where the series lines that end there start ("Tseg<q> start 0 node 0").
            std::vector<int> positions;
            std::vector<std::pair<int, int>> nodes;
            auto token = [](const std::string& l, int i) {
                std::istringstream words(l);
                std::string w;
                for (int k = 0; k <= i; ++k) words >> w;
                return std::stoi(w);
            };
            for (int p = 1; p <= t.Ns; ++p) {
                const tstub& s1 = t.stub[1][p];
                const tstub& s2 = t.stub[2][p];
                if (!(s1.stubval && !s1.stublshort && s2.stubval && s2.stublseg)) continue;
                const std::string name = "T2S" + std::to_string(p) + " ";
                int node = -1, start = -1;
                for (const std::string& l : net)
                    if (l.rfind(name, 0) == 0 || l.rfind("O" + name, 0) == 0) node = token(l, 1);
                for (const std::string& l : net)
                    if ((l.rfind("Tseg", 0) == 0 || l.rfind("OTseg", 0) == 0) && token(l, 3) == node) start = token(l, 1);
                ASSERT_GT(node, 0) << "no line piece at position " << p;
                ASSERT_GT(start, 0) << "no series line ends at node " << node;
                positions.push_back(p);
                nodes.emplace_back(start, node);
            }
            ASSERT_EQ(static_cast<int>(positions.size()), (std::stoi(r.order) - 1) / 2);
            std::string log;
            const double quarter = std::stod(r.quarter_wave);
            const std::vector<double> nulls = nulls_of_ratio(net, nodes, 1e9, 0.98 * quarter, log);
            for (std::size_t i = 0; i < positions.size(); ++i) {
                const tstub& s1 = t.stub[1][positions[i]];
                const double labelled = static_cast<double>(s1.stubweq) / (2 * M_PI);
                ASSERT_GT(nulls[i], 0) << log;
                EXPECT_NEAR(labelled / nulls[i], 1.0, 2e-5)
                    << "position " << positions[i] << ": labelled " << labelled << " Hz, ngspice's null " << nulls[i];
                // The null is in the stop band, past the edge of the design.
                EXPECT_GT(nulls[i], 1.2e9);
                const std::string label = frequency_label(s1.stubweq, t.param.lhz != 0, t.param.sigdig);
                EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label << " is not painted";
                std::printf("%s %s %s medium %d: position %d labelled %s, ngspice null %.7g Hz\n", r.type, r.order,
                            r.quarter_wave, r.medium, positions[i], label.c_str(), nulls[i]);
            }
        }
        for (const auto& n : sink_.notices) std::printf("notice: %s | %s | %s\n", n.title.c_str(), n.line1.c_str(), n.line2.c_str());
        if (r.medium != 0) {
            EXPECT_EQ(delivered, 1);
            continue;
        }
        EXPECT_EQ(delivered, 0);
        ASSERT_EQ(sink_.notices.size(), 1u);
        EXPECT_EQ(sink_.notices[0].line2.rfind("The realised stop band falls to ", 0), 0u) << sink_.notices[0].line2;
    }
}

}  // namespace

namespace {

// Band passes with stop-band zeros on ideal lines, through the real window: their ladders hold
// the zeros' branches, so the realisation tunes the band's centre only (no width knob), and the
// translated lines leave the band narrower than designed. They are refused, and the notice says
// so after its figure.
class LineBandPassZeros : public LumpedDesignTest {};

TEST_F(LineBandPassZeros, AreRefusedWithTheReasonTheirBandMisses) {
    struct row {
        const char* type;
        const char* lower;         // the band from here to 1 GHz
        const char* quarter_wave;  // null: the page's own
    };
    const row rows[] = {
        {"Elliptic", "400e6", nullptr}, {"Elliptic", "400e6", "8e9"}, {"Elliptic", "800e6", "8e9"},
        {"Elliptic", "900e6", "8e9"},   {"Chebyshev II", "400e6", "8e9"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " " + r.lower + " - 1 GHz / 1/4 Len Freq " + (r.quarter_wave ? r.quarter_wave : "as given"));
        click(m->RadHz, "Hertz");
        click(m->FilImp, "Lumped");
        click(m->FilType, r.type);
        click(m->HiLoPass, "Band Pass");
        m->RefreshControls();
        type_text(m->Order, "5");
        type_text(m->F1, "1e9");
        ASSERT_TRUE(m->F2->Visible());
        type_text(m->F2, r.lower);
        if (m->Ripple->Visible()) type_text(m->Ripple, "0.5");
        type_text(m->GenResistor, "50");
        type_text(m->LoadResistor, "50");
        zeros.or = 0;
        m->RefreshControls();
        gs.val = 0;
        click(m->FilImp, "Distrib");
        m->PhysType->SetItemIndex(0);
        if (m->StopBand->Visible()) {
            select(m->StopBand, "Ratio");
            m->StopBandClick(m->StopBand);
        }
        if (m->F3->Visible()) type_text(m->F3, "1.5");
        m->ETSetAlias->SetChecked(r.quarter_wave != nullptr);
        m->RefreshControls();
        if (r.quarter_wave != nullptr) type_text(m->ETnull, r.quarter_wave);
        m->RefreshControls();
        gs.val = 0;
        sink_.notices.clear();
        m->DrawTrans->Click();
        Application()->ProcessMessages();
        int delivered = 0;
        for (std::size_t k = 1; k < Main->CirTlineWindows.size(); ++k)
            if (Main->CirTlineWindows[k].get() != nullptr && Main->CirTlineWindows[k]->Visible()) ++delivered;
        EXPECT_EQ(delivered, 0);
        ASSERT_EQ(sink_.notices.size(), 1u);
        const auto& n = sink_.notices[0];
        EXPECT_EQ(n.title, "No Distributed Filters Found");
        EXPECT_EQ(n.line2.rfind("The realised band edge misses the design by -", 0), 0u) << n.line2;
        const std::string why = ": the lines narrow the band, and with stop-band zeros only its centre is tuned";
        // The reason, then the change of the page tried for the refusal (or that none meets it).
        const std::size_t at = n.line2.find(why + "; ");
        ASSERT_NE(at, std::string::npos) << n.line2;
        const std::string tried = n.line2.substr(at + why.size());
        EXPECT_TRUE(tried.rfind("; none of the page's topologies on this substrate meets it", 0) == 0
                    || tried.find(" meets the design") + std::strlen(" meets the design") == tried.size())
            << n.line2;
        std::printf("%s %s: %s\n", r.type, r.lower, n.line2.c_str());
    }
}

}  // namespace

namespace {

// Elliptic and inverse Chebyshev low passes of odd order whose stop band rests on their zero
// branches alone (the translated forms have no capacitor stub: their ladder is series inductors
// between shunt series resonators). Where their lines are a quarter wave every zero branch is
// open and the series lines are quarter-wave transformers: the refused filter's netlist, run by
// ngspice as written, has there the loss of that chain of transformers (closed form), far under
// the design's stop band, whatever 1/4 Len Freq. The refusal says so and names the topology
// that holds the stop band; with "Spaced Stubs" chosen the filter is delivered, and ngspice on
// its netlist follows the design in the pass band and holds the designed least over the stop
// band up to the edge's image about the stubs' quarter wave (twice the cut-off).
TEST_F(LineLowPassZeros, OddOrderZeroFormsPassAtTheirQuarterWaveAndSpacedStubsHoldThem) {
    struct row {
        const char* type;
        const char* order;
        const char* quarter_wave;
        double least_db;  // the design's least over its stop band: closed form or scipy
    };
    // Inverse Chebyshev: 10 log10(1 + T_n(1.5)^2). Elliptic 0.5 dB at a selectivity of 1.5: scipy
    // (the degree equation by `ellipk`, tools/line_low_pass_zero_forms.py).
    auto inverse_chebyshev = [](int n) {
        const double t = std::cosh(n * std::acosh(1.5));
        return 10.0 * std::log10(1.0 + t * t);
    };
    const row rows[] = {
        {"Chebyshev II", "3", "4e9", inverse_chebyshev(3)}, {"Chebyshev II", "5", "4e9", inverse_chebyshev(5)},
        {"Chebyshev II", "5", "8e9", inverse_chebyshev(5)}, {"Elliptic", "3", "4e9", 21.9231},
        {"Elliptic", "5", "4e9", 50.6071},                  {"Elliptic", "5", "8e9", 50.6071},
    };
    const std::string advice = ": no stub shorts the line; use Spaced Stubs";
    // ngspice's loss (dB) on a netlist as written, at n points from f1 to f2 hertz.
    auto losses = [](transline& t, double f1, double f2, int n) {
        const std::vector<std::string> net = write_distributed_netlist(t, distributed_netlist_range{});
        int load = -1;
        for (const std::string& l : net)
            if (l.rfind("Rl ", 0) == 0) load = std::stoi(l.substr(3));
        EXPECT_GT(load, 0);
        std::vector<std::pair<double, double>> out;
        if (load <= 0) return out;
        const auto run = calvera::testing::simulate_nodes(with_sweep(net, f1, f2, n), {load});
        EXPECT_GE(run.points.size(), 1u) << run.log;
        for (const auto& p : run.points)
            out.emplace_back(p.f, -20.0 * std::log10(2.0 * std::sqrt(static_cast<double>(t.rg / t.rl)) * std::abs(p.v[0])));
        return out;
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " " + r.order + " / 1/4 Len Freq " + r.quarter_wave);
        ASSERT_NO_FATAL_FAILURE(design(r.type, r.quarter_wave, "0.5", r.order));
        ASSERT_EQ(Main->ETDistribTop->ItemIndex(), 0);  // "Lumped Translation"
        for (std::size_t k = 1; k < Main->CirTlineWindows.size(); ++k) {
            TCirTline* w = Main->CirTlineWindows[k].get();
            EXPECT_FALSE(w != nullptr && w->Visible()) << k;
        }
        ASSERT_EQ(sink_.notices.size(), 1u);
        EXPECT_EQ(sink_.notices[0].title, "No Distributed Filters Found");
        const std::string& said = sink_.notices[0].line2;
        EXPECT_EQ(said.rfind("The realised stop band falls to ", 0), 0u) << said;
        // The topology that holds the stop band, and that no quarter-wave frequency the program
        // tried makes this one; the page's own changes were tried after that, and the notice
        // names the topology they found to meet the design. The window keeps the realisation's
        // reason (the notice without the page's note).
        const std::string none = advice + "; no 1/4 Len Freq from 1.5 to 8 times the cut-off meets it";
        const std::string note = "; the Spaced Stubs topology meets the design";
        ASSERT_GE(said.size(), none.size() + note.size());
        EXPECT_EQ(said.substr(said.size() - none.size() - note.size()), none + note) << said;
        const std::string why = said.substr(0, said.size() - note.size());

        // The refused filter as the window realises it: the first variant that leads with a
        // series inductor (the shunt-led ones, whose zeros are series tanks, are not line forms
        // and the command does not take them to its windows).
        int variant = 0;
        for (int v = 1; v < 9 && variant == 0; ++v)
            if (cir[v].val && cir[v].nele >= 3 && cir[v].typ[1] == circuit::inductor) variant = v;
        ASSERT_GT(variant, 0);
        {
            pending_circuit_variant = variant;
            pending_line_window_number = 1;
            const TRef<TCirTline> w(CreateForm<TCirTline>(Main));
            w->FormCreate(Main);
            pending_circuit_variant = 0;
            pending_line_window_number = 0;
            ASSERT_TRUE(w->SetupRefused);
            EXPECT_EQ(w->RealisationRefusal, why);
            auto t = std::make_unique<transline>(w->trn());
            release_window(static_cast<TCustomForm*>(w.get()));
            ASSERT_EQ(t->tsub.tsubtype, 0);
            // Its series lines, source to load, and the one length every line and stub has.
            std::vector<double> chain;
            double length = 0, velocity = 0;
            for (int p = 0; p <= t->Ns; ++p) {
                const tseg& g = t->seg[p];
                if (g.So > 0.0L) {
                    chain.push_back(static_cast<double>(g.Zo));
                    if (length == 0) length = static_cast<double>(g.So), velocity = static_cast<double>(g.Vo);
                    EXPECT_NEAR(static_cast<double>(g.So), length, 1e-9 * length) << p;
                    EXPECT_NEAR(static_cast<double>(g.Vo), velocity, 1e-9 * velocity) << p;
                }
                for (int row_index = 1; row_index < transline::stub_rows; ++row_index) {
                    const tstub& s = t->stub[row_index][p];
                    if (p == 0 || !s.stubval || s.stublump) continue;
                    EXPECT_NEAR(static_cast<double>(s.stubSo), length, 1e-9 * length) << p << " row " << row_index;
                    // Every zero branch is a piece ended in an open stub: no open stub of its own.
                    if (!s.stublshort && s.stubori == 0 && !s.stublseg) {
                        EXPECT_TRUE(row_index == 1 && t->stub[2][p].stubval && t->stub[2][p].stublseg) << p;
                    }
                }
            }
            ASSERT_GE(chain.size(), 2u);
            const double quarter = velocity / (4.0 * length);
            // Each quarter-wave line turns its load Z into Zo^2 / Z.
            const double rs = static_cast<double>(t->rg), rl = static_cast<double>(t->rl);
            double z = rl;
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) z = *it * *it / z;
            const double closed = 10.0 * std::log10((rs + z) * (rs + z) / (4.0 * rs * z));
            t->val = 1;  // only to have the writer write the refused lines
            const auto at = losses(*t, quarter, quarter, 1);
            ASSERT_EQ(at.size(), 1u);
            EXPECT_NEAR(at[0].second, closed, 0.01) << quarter;
            EXPECT_LT(at[0].second, r.least_db / 2);
            EXPECT_GT(quarter, 1.5e9);
            EXPECT_LT(quarter, 2 * std::atof(r.quarter_wave) - 1.5e9);
            std::printf("%s %s at %s: lines a quarter wave at %.4f GHz, ngspice %.4f dB, chain %.4f dB, designed %.4f dB\n",
                        r.type, r.order, r.quarter_wave, quarter / 1e9, at[0].second, closed, r.least_db);
        }

        // The advice: Spaced Stubs.
        const int spaced = Main->ETDistribTop->Items()->IndexOf("Spaced Stubs");
        ASSERT_GE(spaced, 0);
        Main->ETDistribTop->SetItemIndex(spaced);
        Main->ETDistribTop->OnChange(Main->ETDistribTop);
        m->RefreshControls();
        gs.val = 0;
        sink_.notices.clear();
        m->DrawTrans->Click();
        Application()->ProcessMessages();
        EXPECT_TRUE(sink_.notices.empty()) << sink_.notices.front().line2;
        int delivered = 0;
        for (std::size_t k = 1; k < Main->CirTlineWindows.size(); ++k) {
            TCirTline* w = Main->CirTlineWindows[k].get();
            if (w == nullptr || !w->Visible()) continue;
            ++delivered;
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            const int n = std::atoi(r.order);
            const double ts = std::cosh(n * std::acosh(1.5));
            double departs = 0, ripple_low = 1e300, ripple_high = -1e300;
            for (const auto& [f, db] : losses(t, 0.05e9, 1e9, 191)) {
                if (std::string(r.type) == "Elliptic") {
                    ripple_low = std::min(ripple_low, db);
                    ripple_high = std::max(ripple_high, db);
                } else {
                    // Inverse Chebyshev, 3.0103 dB at the cut-off: 10 log10(1 + T_n(1.5)^2 / T_n(1.5 fc / f)^2).
                    const double tx = std::cosh(n * std::acosh(1.5e9 / f));
                    departs = std::max(departs, std::fabs(db - 10.0 * std::log10(1.0 + ts * ts / (tx * tx))));
                }
            }
            if (std::string(r.type) == "Elliptic") {
                EXPECT_GT(ripple_low, -0.01);
                EXPECT_LT(ripple_high, 0.51);
            } else {
                EXPECT_LE(departs, 0.5);  // the in-band bound every line low pass is held to
            }
            const auto stop = losses(t, 1.5e9, 2.5e9, 1001);
            double least = 1e300;
            for (const auto& [f, db] : stop) least = std::min(least, db);
            EXPECT_GE(least, r.least_db - 0.01);
            if (std::string(r.type) == "Elliptic")
                std::printf("  Spaced Stubs, window %zu: pass band %.4f..%.4f dB, least %.4f dB to 2.5 GHz, designed %.4f dB\n",
                            k, ripple_low, ripple_high, least, r.least_db);
            else
                std::printf("  Spaced Stubs, window %zu: pass band %.4f dB from the closed form, least %.4f dB to 2.5 GHz, "
                            "designed %.4f dB\n",
                            k, departs, least, r.least_db);
        }
        EXPECT_GE(delivered, 1);
        // The next row starts from the translated form again.
        Main->ETDistribTop->SetItemIndex(0);
        Main->ETDistribTop->OnChange(Main->ETDistribTop);
    }
}

}  // namespace

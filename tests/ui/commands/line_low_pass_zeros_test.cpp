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
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "../commands/lumped_design_support.h"
#include "circuit/lines/coupled_design.h"
#include "export/distributed_netlist.h"
#include "support/ngspice_run.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/main_window/main_window.h"

namespace {

class LineLowPassZeros : public LumpedDesignTest {
protected:
    void design(const char* type, const char* quarter_wave, const char* ripple) {
        click(m->RadHz, "Hertz");
        click(m->FilImp, "Lumped");
        click(m->FilType, type);
        click(m->HiLoPass, "Low Pass");
        m->RefreshControls();
        type_text(m->Order, "5");
        type_text(m->F1, "1e9");
        if (m->Ripple->Visible()) type_text(m->Ripple, ripple);
        type_text(m->GenResistor, "50");
        type_text(m->LoadResistor, "50");
        zeros.or = 0;
        m->RefreshControls();
        gs.val = 0;
        click(m->FilImp, "Distrib");
        m->PhysType->SetItemIndex(0);  // ideal lines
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
            if (edge.back().second < designed - 0.005) {
                ASSERT_EQ(said.size(), 1u);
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
                EXPECT_TRUE(said.empty()) << said.front();
            }
        }
        for (const auto& n : sink_.notices) std::printf("notice: %s | %s | %s\n", n.title.c_str(), n.line1.c_str(), n.line2.c_str());
        if (r.delivered) {
            EXPECT_GE(delivered, 1);
            // The 0.05 dB design's dual variant falls short at its edge (15.05 dB where 16.51).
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
        EXPECT_NEAR(designed, std::string(r.type) == "Elliptic" ? 50.607 : 35.779, 0.05) << why;
        EXPECT_LT(level, designed / 2) << why;
        EXPECT_GE(ghz * 1e9, reach_from * (1 - 1e-6)) << why;
        EXPECT_LE(ghz * 1e9, reach_to * (1 + 1e-6)) << why;
    }
}

}  // namespace

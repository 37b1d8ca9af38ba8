// The optimisation goals a host export adds, for designs made through the real "Synthesize Filter":
// every sloped goal of the lumped export (the transitions between the bands) lies on or above the
// ladder's response and touches it, and every flat goal (a pass band held above its level, a stop band held below its attenuation, and
// their return-loss twins) is held against the design's own G(s) by an independent scipy check
// (tools/goal_response_check.py): the response meets the goal over its whole range and touches
// its level, so the goal sits on the design's real edge at the design's real attenuation. For
// two-sided band passes given by their ratios the stop-band goals' edges are also held against the
// legs' edges worked out there from the entries alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/specification.h"
#include "host/export_distributed.h"
#include "host/export_lumped.h"
#include "host/recording_host.h"
#include "numeric/notice.h"
#include "../spec_edits_support.h"
#include "lumped_design_support.h"
#include "support/ngspice_run.h"
#include "support/reference_server.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/commands/passive_command.h"
#include "ui/main_window/main_window.h"

namespace {

using calvera::host::goal_values;

std::string goal_coefficients(const polyl& p) {
    std::string s;
    char b[48];
    for (int i = 0; i <= p.or; ++i) {
        std::snprintf(b, sizeof b, "%s%.21Lg", i == 0 ? "" : ",", p.co[i]);
        s += b;
    }
    return s;
}

std::string number(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// What the check finds: per goal its margin (dB, positive: missed) and the response at its ends;
// the legs' edges when asked.
struct goal_check {
    std::vector<double> margin, end1, end2;
    double above = 0, below = 0;
};

goal_check check_goals(const poly2l& g, double w1, double w2, const std::vector<goal_values>& goals,
                       const std::vector<std::string>& legs) {
    // The check, loaded once for the shard.
    static calvera::testing::reference_server server(CALVERA_GOAL_RESPONSE_CHECK);
    std::vector<std::string> args = {"--p", goal_coefficients(g.num), "--e", goal_coefficients(g.den), "--band",
                                     number(w1), number(w2)};
    for (const goal_values& v : goals) {
        const std::size_t at = v.measurement.find("|S(");
        args.push_back("--goal=" + v.measurement.substr(at + 3, 1) + "," + std::to_string(v.kind) + "," +
                       number(v.x1) + "," + number(v.x2) + "," + number(v.y1) + "," + number(v.y2));
    }
    if (!legs.empty()) {
        args.emplace_back("--legs");
        args.insert(args.end(), legs.begin(), legs.end());
    }
    const calvera::testing::reference_answer answer = server.ask(args);
    EXPECT_EQ(answer.status, 0);
    goal_check r;
    std::istringstream in(answer.out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string word, at, ends;
        l >> word;
        if (word == "legs") {
            l >> word >> r.above >> word >> r.below;
        } else if (word == "goal") {
            int i = 0;
            double m = 0, f = 0, a = 0, b = 0;
            if (l >> i >> word >> m >> at >> f >> ends >> a >> b) {
                r.margin.push_back(m);
                r.end1.push_back(a);
                r.end2.push_back(b);
            }
        }
    }
    EXPECT_EQ(r.margin.size(), goals.size());
    return r;
}

struct goal_row {
    const char* label;
    const char* kind;   // "Low Pass", "High Pass", "Band Pass", "Band Stop"
    const char* type;   // the filter type
    int order, order_hi;  // order_hi 0: symmetric
    const char* stop;   // "Ratio" or "Atten (dB)"
    const char* f3;     // the stop-band entries
    const char* f3a;    // the second one of a two-sided band pass, else nullptr
    int pass = 0;       // the pass-band goals: 0 met and touching, 1 met, 2 not held (see the row)
};

class ExportGoalsTest : public LumpedDesignTest {
protected:
    void design(const goal_row& t) {
        click(m->FilImp, "Lumped");
        click(m->FilType, t.type);
        click(m->HiLoPass, t.kind);
        m->RefreshControls();
        type_text(m->Order, std::to_string(t.order));
        const bool band = std::string(t.kind).find("Band") == 0;
        type_text(m->F1, "1");
        if (band) type_text(m->F2, "0.4");
        if (m->Ripple->Visible()) type_text(m->Ripple, "0.5");
        type_text(m->GenResistor, "50");
        type_text(m->LoadResistor, "50");
        if (t.order_hi != 0) {
            m->Asymmetric->SetChecked(true);
            m->RefreshControls();
            type_text(m->OrderHi, std::to_string(t.order_hi));
        }
        m->RefreshControls();
        // The stop band of the designs that offer no other way is given by its ratio.
        if (std::string(t.stop) != "Ratio") {
            ASSERT_TRUE(m->StopBand->Visible());
        }
        if (m->StopBand->Visible()) {
            select(m->StopBand, t.stop);
            m->StopBandClick(m->StopBand);
            m->RefreshControls();
        }
        type_text(m->F3, t.f3);
        if (t.f3a != nullptr) {
            ASSERT_TRUE(m->F3a->Visible());
            type_text(m->F3a, t.f3a);
        }
        m->RefreshControls();
        gs.val = 0;
    }
    // The goals of the first circuit window's ladder as the lumped export adds them.
    static std::vector<goal_values> lumped_goals(const circuit& c) {
        calvera::host::recording_host host;
        circuit leg = c;
        leg.orvex_discretes.Tavikoptgoals = 1;
        leg.orvex_discretes.Tavikdb = 1;
        {
            const calvera::host::ref<calvera::host::project> proj = host.application()->open_project();
            const calvera::host::ref<calvera::host::schematic> s = proj->schematics()->add("F");
            calvera::host::add_lumped_goals(*proj, *s, leg, false, {});
        }
        std::vector<goal_values> goals;
        for (const auto& g : host.document().goals) goals.push_back(g.values);
        return goals;
    }
    // The same design block as the distributed export reads it.
    static std::vector<goal_values> distributed_goals(const circuit& c) {
        calvera::host::recording_host host;
        auto line = std::make_unique<transline>();
        line->param = c.param;
        line->Ns = -1;  // the design block alone: no line filter to follow
        line->rg = static_cast<double>(c.rg);
        line->rl = static_cast<double>(c.rl);
        line->orvex_discretes.Tavikoptgoals = 1;
        line->orvex_discretes.Tavikdb = 1;
        {
            const calvera::host::ref<calvera::host::project> proj = host.application()->open_project();
            const calvera::host::ref<calvera::host::schematic> s = proj->schematics()->add("F");
            calvera::host::add_distributed_goals(*proj, *s, *line, false, {});
        }
        std::vector<goal_values> goals;
        for (const auto& g : host.document().goals) goals.push_back(g.values);
        return goals;
    }
    // Every flat goal of one exporter against the design's G(s): met (within 1e-4 dB) and
    // touching; the pass-band goals as the row says.
    void check_goal_set(const goal_row& t, const char* exporter, const std::vector<goal_values>& goals,
                        bool slopes = false) {
        SCOPED_TRACE(exporter);
        ASSERT_FALSE(goals.empty());
        // The pass band the response is measured against (rad/s).
        const std::string kind = t.kind;
        const double w1 = kind == "Low Pass" ? 1e-3 : kind == "High Pass" ? 1.0 : kind == "Band Pass" ? 0.4 : 1e-3;
        const double w2 = kind == "High Pass" ? 1e3 : kind == "Band Stop" ? 0.4 : 1.0;
        // Two-sided band passes given by their ratios: the legs' edges from the entries alone.
        const bool two_sided_ratios = t.order_hi != 0 && std::string(t.stop) == "Ratio";
        std::vector<std::string> legs;
        if (two_sided_ratios) legs = {"0.4", "1", t.f3, t.f3a};
        const goal_check c = check_goals(gslcl, w1, w2, goals, legs);
        ASSERT_EQ(c.margin.size(), goals.size());
        int stop_goals = 0, stop_edges = 0, sloped = 0;
        for (std::size_t i = 0; i < goals.size(); ++i) {
            const goal_values& g = goals[i];
            std::printf("[ goals ] %s, %s: %s kind %d %.9g..%.9g Hz at %.6g..%.6g dB: margin %.3g dB, response "
                        "%.6g / %.6g dB at the ends\n",
                        t.label, exporter, g.measurement.c_str(), g.kind, g.x1, g.x2, g.y1, g.y2, c.margin[i],
                        c.end1[i], c.end2[i]);
            if (g.y1 != g.y2) {
                // A piece of a transition or roll-off goal: the ladder's own response stays
                // under it and comes within the writer's margin of it (the straight line from
                // the pass level to the stop level is missed by the design, by 2.4 dB in the
                // elliptic 5 low pass at 1.5).
                if (!slopes) continue;
                SCOPED_TRACE(std::string(t.label) + ": sloped goal " + std::to_string(i));
                EXPECT_LT(c.margin[i], 1e-4) << "the design misses its own sloped goal";
                EXPECT_GT(c.margin[i], -3e-3) << "the sloped goal does not touch the design's response";
                ++sloped;
                continue;
            }
            SCOPED_TRACE(std::string(t.label) + ": goal " + std::to_string(i) + " " + g.measurement);
            const bool stop = (g.measurement == "DB(|S(2,1)|)" && g.kind == 1) ||
                              (g.measurement == "DB(|S(1,1)|)" && g.kind == 2);
            if (stop) ++stop_goals;
            if (stop || t.pass <= 1) {
                EXPECT_LT(c.margin[i], 1e-4) << "the design misses its own goal";
            }
            if (stop || t.pass == 0) {
                EXPECT_GT(c.margin[i], -1e-4) << "the goal does not touch the design's response";
            }
            if (!stop || !two_sided_ratios) continue;
            // The high-pass leg's goal ends at its edge below the band, the low-pass leg's starts
            // at its edge above it.
            const bool below = g.x2 < 0.4 / (2 * M_PI);
            const double w = 2 * M_PI * (below ? g.x2 : g.x1);
            const double edge = below ? c.below : c.above;
            EXPECT_NEAR(w, edge, 1e-12 * edge) << (below ? "below" : "above") << " the band";
            ++stop_edges;
        }
        EXPECT_GT(stop_goals, 0);
        if (slopes && t.order_hi == 0) {
            EXPECT_GT(sloped, 0) << "no transition goal";
        }
        if (two_sided_ratios) {
            EXPECT_EQ(stop_edges, 4);  // both legs, S(2,1) and S(1,1)
        }
    }
    void run(const goal_row& t) {
        ASSERT_NO_FATAL_FAILURE(design(t));
        sink_.notices.clear();
        notice_shown = 0;
        m->DrawCircuit->Click();
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " | " << n.line1 << " | " << n.line2;
        m->Sdomain->Click();
        Application()->ProcessMessages();
        ASSERT_EQ(gslcl.val, 1);
        const circuit* leg = nullptr;
        for (int s = 1; s < passive_slots && leg == nullptr; ++s) {
            TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(s)].get();
            if (w != nullptr && w->Visible()) leg = &cir[s];
        }
        ASSERT_NE(leg, nullptr);
        check_goal_set(t, "lumped", lumped_goals(*leg), true);
        check_goal_set(t, "distributed", distributed_goals(*leg));
    }
};

// Two-sided band passes with transmission zeros: the stop bands of the legs. Before, the goals
// took the design block's stop fields as the legs' edges, which they are not for these designs:
// the 0.4-1 rad/s Elliptic 4/6 at 1.5/1.8 had its stop goals below 0.2767 and above 1.3108 rad/s
// where the legs begin at 0.2916 and 1.2262, the Hourglass 4/6 a goal 9.35 dB below what its
// response reaches under 0.3066 rad/s, and given by attenuations the Elliptic 5/3 at 40/30 dB a
// goal above the band 0.15 dB below its response. The even Elliptic and Chebyshev II stay inside
// their pass goal without reaching it, and so do these Hourglass designs (a two-sided design that
// falls below the asked attenuation at a pass-band edge, such as the Hourglass 4/6 at 1.5/1.8, is
// refused before any goal is written).
TEST_F(ExportGoalsTest, TwoSidedBandPassStopGoalsSitOnTheLegsEdges) {
    const goal_row rows[] = {
        {"Elliptic 4/6 at 1.5/1.8", "Band Pass", "Elliptic", 4, 6, "Ratio", "1.5", "1.8", 1},
        {"Elliptic 5/3 at 1.5/1.8", "Band Pass", "Elliptic", 5, 3, "Ratio", "1.5", "1.8"},
        {"Elliptic 3/5 at 2/1.4", "Band Pass", "Elliptic", 3, 5, "Ratio", "2", "1.4"},
        {"Chebyshev II 4/6 at 1.5/1.8", "Band Pass", "Chebyshev II", 4, 6, "Ratio", "1.5", "1.8", 1},
        {"Chebyshev II 5/3 at 1.6/2.2", "Band Pass", "Chebyshev II", 5, 3, "Ratio", "1.6", "2.2"},
        {"Hourglass 5/3 at 1.5/1.8", "Band Pass", "Hourglass", 5, 3, "Ratio", "1.5", "1.8", 1},
        {"Hourglass 7/5 at 1.5/1.8", "Band Pass", "Hourglass", 7, 5, "Ratio", "1.5", "1.8", 1},
        {"Elliptic 5/3 at 40/30 dB", "Band Pass", "Elliptic", 5, 3, "Atten (dB)", "40", "30"},
        {"Elliptic 3/5 at 30/45 dB", "Band Pass", "Elliptic", 3, 5, "Atten (dB)", "30", "45"},
        {"Elliptic 7/5 at 50/40 dB", "Band Pass", "Elliptic", 7, 5, "Atten (dB)", "50", "40"},
    };
    for (const goal_row& t : rows) {
        SCOPED_TRACE(t.label);
        run(t);
    }
}

// The single-band classes of the stop-band types, by ratio and by attenuation, and the all-pole
// types' return-loss goal over the pass band: every flat goal on the design's own edge and level.
TEST_F(ExportGoalsTest, SingleBandGoalsSitOnTheDesignsEdges) {
    const goal_row rows[] = {
        {"Elliptic 5 low pass at 1.5", "Low Pass", "Elliptic", 5, 0, "Ratio", "1.5", nullptr},
        {"Elliptic 5 low pass at 40 dB", "Low Pass", "Elliptic", 5, 0, "Atten (dB)", "40", nullptr},
        {"Elliptic 4 high pass at 1.5", "High Pass", "Elliptic", 4, 0, "Ratio", "1.5", nullptr},
        {"Elliptic 5 high pass at 40 dB", "High Pass", "Elliptic", 5, 0, "Atten (dB)", "40", nullptr},
        {"Elliptic 5 band pass at 1.5", "Band Pass", "Elliptic", 5, 0, "Ratio", "1.5", nullptr},
        {"Elliptic 5 band pass at 40 dB", "Band Pass", "Elliptic", 5, 0, "Atten (dB)", "40", nullptr},
        {"Elliptic 5 band stop at 1.5", "Band Stop", "Elliptic", 5, 0, "Ratio", "1.5", nullptr},
        {"Elliptic 5 band stop at 40 dB", "Band Stop", "Elliptic", 5, 0, "Atten (dB)", "40", nullptr},
        {"Chebyshev II 5 low pass at 1.5", "Low Pass", "Chebyshev II", 5, 0, "Ratio", "1.5", nullptr},
        {"Chebyshev II 5 high pass at 40 dB", "High Pass", "Chebyshev II", 5, 0, "Atten (dB)", "40", nullptr},
        {"Chebyshev II 5 band pass at 1.5", "Band Pass", "Chebyshev II", 5, 0, "Ratio", "1.5", nullptr},
        {"Chebyshev II 5 band stop at 40 dB", "Band Stop", "Chebyshev II", 5, 0, "Atten (dB)", "40", nullptr},
        {"Hourglass 5 low pass at 1.5", "Low Pass", "Hourglass", 5, 0, "Ratio", "1.5", nullptr},
        {"Hourglass 5 band pass at 1.5", "Band Pass", "Hourglass", 5, 0, "Ratio", "1.5", nullptr},
        {"Hourglass 5 band stop at 1.5", "Band Stop", "Hourglass", 5, 0, "Ratio", "1.5", nullptr},
    };
    for (const goal_row& t : rows) {
        SCOPED_TRACE(t.label);
        run(t);
    }
}

}  // namespace

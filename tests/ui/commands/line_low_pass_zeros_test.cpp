// Elliptic and inverse Chebyshev low passes realised as translated lines on ideal lines, through
// the real window: the design typed on the main window (order 5, 0.5 dB, stop band from 1.5 times
// the 1 GHz cut-off), the distributed page chosen, "Synthesize Filter" pressed. Each inductor
// becomes a series line, each transmission zero a line piece ended in an open stub. With the
// page's own quarter-wave frequency the series lines are 45 deg long at the cut-off and no longer
// follow their inductors: the run is refused and the notice says so. With shorter lines the
// filter is delivered, and ngspice on the netlist as written meets the design at the edge (the
// closed-form 0.5 dB of the elliptic ripple; 3.0103 dB, half the power, for the inverse
// Chebyshev) and holds at least half its least stop-band attenuation in dB at the stop edge;
// where it holds less than the design there, the foot of the view states both figures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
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
    void design(const char* type, const char* quarter_wave) {
        click(m->RadHz, "Hertz");
        click(m->FilImp, "Lumped");
        click(m->FilType, type);
        click(m->HiLoPass, "Low Pass");
        m->RefreshControls();
        type_text(m->Order, "5");
        type_text(m->F1, "1e9");
        if (m->Ripple->Visible()) type_text(m->Ripple, "0.5");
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
        double stop_db;            // the design's least stop-band attenuation (dB)
        bool stated;               // the stop band falls short: the view's foot says so
    };
    const row rows[] = {
        // The page's own quarter-wave frequency first: a typed one stays on the page.
        {"Elliptic", nullptr, 0.5, 50.607, false},      {"Chebyshev II", nullptr, 3.0103, 35.779, false},
        {"Elliptic", "4e9", 0.5, 50.607, false},        {"Elliptic", "8e9", 0.5, 50.607, false},
        {"Chebyshev II", "4e9", 3.0103, 35.779, true},  {"Chebyshev II", "8e9", 3.0103, 35.779, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " / 1/4 Len Freq " + (r.quarter_wave ? r.quarter_wave : "as given"));
        ASSERT_NO_FATAL_FAILURE(design(r.type, r.quarter_wave));
        int delivered = 0;
        for (std::size_t k = 1; k < Main->CirTlineWindows.size(); ++k) {
            TCirTline* w = Main->CirTlineWindows[k].get();
            if (w == nullptr || !w->Visible()) continue;
            ++delivered;
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            distributed_netlist_range range;
            range.Minf = 2 * M_PI * 1e9;
            range.Maxf = 2 * M_PI * 1.5e9;
            const std::vector<std::string> net = write_distributed_netlist(t, range);
            int load = -1;
            for (const std::string& l : net)
                if (l.rfind("Rl ", 0) == 0) load = std::stoi(l.substr(3));
            ASSERT_GT(load, 0);
            const auto run = calvera::testing::simulate(net, load, 0);
            ASSERT_GE(run.points.size(), 2u) << run.log;
            auto loss = [&](const calvera::testing::sample& p) {
                return -20.0 * std::log10(2.0 * std::sqrt(static_cast<double>(t.rg / t.rl)) * std::abs(p.v));
            };
            EXPECT_NEAR(run.points.front().f, 1e9, 1.0);
            EXPECT_NEAR(loss(run.points.front()), r.edge_db, 0.05);
            EXPECT_NEAR(run.points.back().f, 1.5e9, 1e3);
            EXPECT_GE(loss(run.points.back()), r.stop_db / 2);
            std::printf("%s %s: edge %.4f dB, stop edge %.4f dB\n", r.type, r.quarter_wave,
                        loss(run.points.front()), loss(run.points.back()));
            // The statement at the foot of the view: the stop edge's attenuation as ngspice
            // reads it beside the design's, only where it falls short.
            const std::vector<std::string> said = line_filter_statement(t);
            if (!r.stated) {
                EXPECT_TRUE(said.empty()) << said.front();
                continue;
            }
            ASSERT_EQ(said.size(), 1u);
            char wanted[96];
            std::snprintf(wanted, sizeof wanted, "Stop Band Edge %.2f dB Where %.2f dB Is Designed",
                          loss(run.points.back()), r.stop_db);
            EXPECT_EQ(said[0], wanted);
            std::printf("stated: %s\n", said[0].c_str());
        }
        for (const auto& n : sink_.notices) std::printf("notice: %s | %s | %s\n", n.title.c_str(), n.line1.c_str(), n.line2.c_str());
        if (r.quarter_wave == nullptr) {
            EXPECT_EQ(delivered, 0);
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_EQ(sink_.notices[0].title, "No Distributed Filters Found");
            EXPECT_NE(sink_.notices[0].line2.find(" deg at the cut-off, too long for inductors: raise 1/4 Len Freq"),
                      std::string::npos)
                << sink_.notices[0].line2;
        } else {
            EXPECT_GE(delivered, 1);
            EXPECT_TRUE(sink_.notices.empty());
        }
    }
}

}  // namespace

// Elliptic and inverse Chebyshev low passes realised as translated lines on ideal lines, through
// the real window: the design typed on the main window (order 5, 0.5 dB, stop band from 1.5 times
// the 1 GHz cut-off), the distributed page chosen, "Synthesize Filter" pressed. Each inductor
// becomes a series line, each transmission zero a line piece ended in an open stub. With the
// page's own quarter-wave frequency the series lines are 45 deg long at the cut-off and no longer
// follow their inductors: the run is refused and the notice says so. With shorter lines the
// filter is delivered, and ngspice on the netlist as written meets the design at the edge (the
// closed-form 0.5 dB of the elliptic ripple; 3.0103 dB, half the power, for the inverse
// Chebyshev) and holds at least half its least stop-band attenuation in dB at the stop edge.
// The frequency written under each zero's pair is the null ngspice finds on that netlist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../commands/lumped_design_support.h"
#include "export/distributed_netlist.h"
#include "paint/distributed_layout.h"
#include "support/ngspice_run.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/main_window/main_window.h"
#include "../canvas_audit_support.h"

namespace {

class LineLowPassZeros : public LumpedDesignTest {
protected:
    void design(const char* type, const char* quarter_wave, const char* order = "5", int medium = 0) {
        click(m->RadHz, "Hertz");
        click(m->FilImp, "Lumped");
        click(m->FilType, type);
        click(m->HiLoPass, "Low Pass");
        m->RefreshControls();
        type_text(m->Order, order);
        type_text(m->F1, "1e9");
        if (m->Ripple->Visible()) type_text(m->Ripple, "0.5");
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
        double stop_db;            // the design's least stop-band attenuation (dB)
    };
    const row rows[] = {
        // The page's own quarter-wave frequency first: a typed one stays on the page.
        {"Elliptic", nullptr, 0.5, 50.607},      {"Chebyshev II", nullptr, 3.0103, 35.779},
        {"Elliptic", "4e9", 0.5, 50.607},        {"Elliptic", "8e9", 0.5, 50.607},
        {"Chebyshev II", "4e9", 3.0103, 35.779}, {"Chebyshev II", "8e9", 3.0103, 35.779},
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
    const row rows[] = {
        {"Elliptic", "5", "4e9", 0},     {"Elliptic", "5", "8e9", 0}, {"Chebyshev II", "5", "4e9", 0},
        {"Chebyshev II", "5", "8e9", 0}, {"Elliptic", "3", "4e9", 0}, {"Elliptic", "7", "8e9", 0},
        {"Chebyshev II", "5", "8e9", 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " order " + r.order + " / 1/4 Len Freq " + r.quarter_wave + " / medium " +
                     std::to_string(r.medium));
        ASSERT_NO_FATAL_FAILURE(design(r.type, r.quarter_wave, r.order, r.medium));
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
        EXPECT_EQ(delivered, 1);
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
        EXPECT_TRUE(n.line2.size() > why.size() && n.line2.compare(n.line2.size() - why.size(), why.size(), why) == 0)
            << n.line2;
        std::printf("%s %s: %s\n", r.type, r.lower, n.line2.c_str());
    }
}

}  // namespace

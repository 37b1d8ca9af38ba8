// Legendre designs and the inverse boxes through the real "Synthesize Filter". The inverse form
// is offered where its boxes show (the active, switched-capacitor and digital pages): its finite
// zeros lie off the jw axis, which no LC ladder places. A box ticked there and hidden on the
// lumped page asks for nothing on it: the lumped ladder is the plain optimum monotonic one.
// Both are held to tools/legendre_reference.py (numpy, from the definition of the polynomials),
// the ladders by ngspice on their netlists as written on a dense sweep.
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
#include "numeric/notice.h"
#include "../spec_edits_support.h"
#include "lumped_design_support.h"
#include "support/ngspice_run.h"
#include "support/reference_server.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/commands/passive_command.h"
#include "ui/main_window/main_window.h"

namespace {

// The dense sweep: 0.01 to 10 rad/s, 400 points a decade.
constexpr const char* sweep_card = ".AC DEC 400 0.00159154943091895 1.59154943091895";
constexpr const char* sweep_args[] = {"400", "0.01", "10"};

// The generator's attenuation (dB) on the sweep's grid: pairs (w, A).
std::vector<std::pair<double, double>> reference(const std::vector<std::string>& mode) {
    // The generator, loaded once for the shard.
    static calvera::testing::reference_server server(CALVERA_LEGENDRE_REFERENCE);
    std::vector<std::string> args = mode;
    args.insert(args.end(), std::begin(sweep_args), std::end(sweep_args));
    const calvera::testing::reference_answer answer = server.ask(args);
    EXPECT_EQ(answer.status, 0);
    std::vector<std::pair<double, double>> rows;
    std::istringstream in(answer.out);
    double w = 0, a = 0;
    while (in >> w >> a) rows.emplace_back(w, a);
    return rows;
}

std::string number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

class LegendrePagesTest : public LumpedDesignTest {
protected:
    void TearDown() override {
        m->InvLegendre->SetChecked(false);
        m->InvLegendre2->SetChecked(false);
        LumpedDesignTest::TearDown();
    }
    // A Legendre design of the order on the page: low pass to 1 rad/s, or band pass about
    // 1 rad/s 0.2 rad/s wide, between 50 ohm ends.
    void design(const std::string& page, const std::string& cls, int order) {
        click(m->FilImp, page);
        click(m->FilType, "Legendre");
        click(m->HiLoPass, cls);
        m->RefreshControls();
        type_text(m->Order, std::to_string(order));
        type_text(m->F1, "1");
        if (cls == "Band Pass") type_text(m->F2, "0.2");
        if (page == "Lumped") {
            type_text(m->GenResistor, "50");
            type_text(m->LoadResistor, "50");
        }
        m->RefreshControls();
        gs.val = 0;
    }
    std::vector<std::pair<int, long double>> synthesise_lumped() {
        sink_.notices.clear();
        notice_shown = 0;
        lhavecir = 0;
        m->DrawCircuit->Click();
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " | " << n.line1 << " | " << n.line2;
        std::vector<std::pair<int, long double>> parts;
        for (int j = 1; j <= cir[1].nele; ++j) parts.emplace_back(cir[1].typ[j], cir[1].siz[j]);
        return parts;
    }
};

struct legendre_row {
    const char* cls;
    int order;
};

// "Inverse Legendre 1" or "2" ticked on the active page, then the lumped page: the boxes hide,
// the design and its ladders are the plain Legendre ones (before, the prototype took the inverse
// characteristic function as the plain one and the run ended in "Unable to Compute Desired
// Filter"). Every window's netlist meets 1 / (1 + L_n(x^2)) within 0.01 dB down to 100 dB.
TEST_F(LegendrePagesTest, AnInverseBoxHiddenOnTheLumpedPageLeavesThePlainLadder) {
    const bool have_ngspice = !calvera::testing::find_ngspice().empty();
    const legendre_row rows[] = {{"Low Pass", 3}, {"Low Pass", 4}, {"Low Pass", 5}, {"Low Pass", 6},
                                 {"Band Pass", 3}, {"Band Pass", 4}, {"Band Pass", 5}, {"Band Pass", 6}};
    for (const legendre_row& r : rows) {
        for (TCheckBox* box : {m->InvLegendre, m->InvLegendre2}) {
            SCOPED_TRACE(std::string(r.cls) + " " + std::to_string(r.order) + ", " + box->Caption());
            ASSERT_NO_FATAL_FAILURE(design("Active", r.cls, r.order));
            ASSERT_TRUE(box->Visible());
            box->SetChecked(true);
            ASSERT_NO_FATAL_FAILURE(design("Lumped", r.cls, r.order));
            ASSERT_TRUE(box->Checked());
            ASSERT_FALSE(box->Visible());
            const auto ladder = synthesise_lumped();
            ASSERT_EQ(lhavecir, 1);
            ASSERT_FALSE(ladder.empty());
            // The same ladder as with the box clear.
            box->SetChecked(false);
            m->RefreshControls();
            gs.val = 0;
            const auto plain = synthesise_lumped();
            ASSERT_EQ(plain.size(), ladder.size());
            for (std::size_t j = 0; j < plain.size(); ++j) {
                EXPECT_EQ(plain[j].first, ladder[j].first) << j;
                EXPECT_NEAR(static_cast<double>(plain[j].second / ladder[j].second), 1.0, 1e-12) << j;
            }
            box->SetChecked(true);
            m->RefreshControls();
            gs.val = 0;
            ASSERT_EQ(synthesise_lumped().size(), ladder.size());
            // Both boxes leave the same ladder; the first one's is run in ngspice.
            if (!have_ngspice || box != m->InvLegendre) continue;
            const std::string kind = std::string(r.cls) == "Low Pass"
                                         ? std::string("lp")
                                         : "bp:" + number(bw1) + ":" + number(bw2);
            const auto ref = reference({"--grid", std::to_string(r.order), kind});
            ASSERT_EQ(ref.size(), 1201u);
            int windows = 0;
            for (int s = 1; s < passive_slots; ++s) {
                const std::string text = window_netlist(s, sweep_card);
                if (text.empty()) continue;
                ++windows;
                SCOPED_TRACE("window " + std::to_string(s));
                std::vector<std::complex<double>> f, v;
                ASSERT_NO_FATAL_FAILURE(saved_node_response(text, f, v));
                ASSERT_EQ(f.size(), ref.size());
                double worst = 0;
                for (std::size_t i = 0; i < ref.size(); ++i) {
                    const auto [w, a] = ref[i];
                    ASSERT_NEAR(2 * M_PI * f[i].real() / w, 1.0, 1e-9);
                    if (a > 100) continue;
                    worst = std::max(worst, std::abs(-20 * std::log10(std::abs(v[i]) / 0.5) - a));
                }
                std::printf("[ legendre ] %s %d, window %d: within %.2e dB\n", r.cls, r.order, s, worst);
                EXPECT_LE(worst, 0.01);
            }
            EXPECT_GE(windows, 1);
        }
    }
}

// Where the boxes show, the design is the inverse form: on the active page G(s) meets
// L_n(1/w^2) / (1 + L_n(1/w^2)) within 1e-6 dB down to 120 dB.
TEST_F(LegendrePagesTest, TheActivePageDesignsTheInverseForm) {
    for (int order : {3, 4, 5, 6}) {
        SCOPED_TRACE(order);
        ASSERT_NO_FATAL_FAILURE(design("Active", "Low Pass", order));
        m->InvLegendre->SetChecked(true);
        m->RefreshControls();
        gs.val = 0;
        sink_.notices.clear();
        notice_shown = 0;
        m->DrawActive->Click();
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " | " << n.line1 << " | " << n.line2;
        ASSERT_EQ(gs.val, 1);
        const auto ref = reference({"--inverse-grid", std::to_string(order)});
        ASSERT_EQ(ref.size(), 1201u);
        const long double level = gs.magnitude(complexl(0, 1e-3L));
        double worst = 0;
        for (const auto& [w, a] : ref) {
            if (a > 120) continue;
            const double db = -20 * std::log10(static_cast<double>(gs.magnitude(complexl(0, w)) / level));
            worst = std::max(worst, std::abs(db - a));
        }
        std::printf("[ legendre ] inverse %d on the active page: G(s) within %.2e dB\n", order, worst);
        EXPECT_LE(worst, 1e-6);
        m->InvLegendre->SetChecked(false);
    }
}

}  // namespace

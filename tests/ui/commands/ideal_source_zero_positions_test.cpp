// Chebyshev II low and high passes from an ideal source or into an open load with a close stop
// band (ratio 1.2 or 1.5, 1 dB typed at the pass-band edge): their only ladders of positive parts
// have a plain element before the zero sections at the load end (tools/zero_order_ladders.py,
// which finds them from G(s) alone, the same ladders value by value). With four or five zeros
// (orders 10 to 12 at a ratio of 1.2) the ladders were refused with a negative capacitor or
// inductor ("Circuit is not implementable"), and so were the band passes built on those
// prototypes: the zeros were searched in every position only up to three of them. Order 12 with
// the page's 3.01 dB edge has 204 ladders of positive parts from 0 ohm (tools/zero_order_ladders.py
// --kind cheb2 --order 12 --ratio 1.2 --ap 3.0103 --ends 0:50); the prototype ladder its band pass
// at 50 % of the centre is built on, Ls Cp Ls Sp@3.307 Ls Sp@1.520 Ls Sp@1.211 Ls Sp@1.301 Ls
// Sp@2.001 from the load, is among them value for value. Designed through
// "Synthesize Filter", every window's netlist in ngspice is held to the closed form of the
// inverse Chebyshev response (modified for even orders: the highest zero moved to infinity, the
// edge kept), not to anything the program computed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "lumped_design_support.h"
#include "ui/main_window/main_window.h"

namespace {

struct ideal_end_row {
    const char* cls;     // "Low Pass" or "High Pass"
    int order;
    const char* ratio;   // "Stop Band Ratio"
    double ratio_value;
    const char* source;  // "0": the ideal source
    const char* load;    // "0": the open load
    const char* lower = nullptr;  // a band pass's lower edge (its upper one at 1 rad/s)
};

double chebyshev(int n, double x) {
    return x <= 1 ? std::cos(n * std::acos(x)) : std::cosh(n * std::acosh(x));
}

// |G(jw)| of the Chebyshev II low pass with 1 dB at w = 1 and its stop band from ws on (the
// classical design for odd n; for even n the classical one whose stop edge wc maps onto ws under
// y = alpha x / (1 - x / b^2), x = w^2, b the highest zero, alpha = 1 - 1 / b^2).
double inverse_chebyshev(int n, double ws, double w) {
    double edge = ws, x = w * w;
    if (n % 2 == 0) {
        const double c = std::sin(static_cast<double>(pi) / (2 * n));
        edge = std::sqrt(ws * ws * (1 - c * c) + c * c);
        const double b2 = edge * edge / (c * c), alpha = 1 - 1 / b2;
        x = b2 * x / (alpha * b2 + x);  // the classical frequency squared
    }
    const double e2 = 1 / ((std::pow(10.0, 0.1) - 1) * chebyshev(n, edge) * chebyshev(n, edge));
    const double t = chebyshev(n, edge / std::sqrt(x));
    return std::sqrt(e2 * t * t / (1 + e2 * t * t));
}

class IdealSourceZeroPositions : public LumpedDesignTest {
protected:
    void enter(const ideal_end_row& r) {
        click(m->FilImp, "Lumped");
        click(m->FilType, "Chebyshev II");
        click(m->HiLoPass, r.cls);
        m->RefreshControls();
        type_text(m->Order, std::to_string(r.order));
        type_text(m->F1, "1");
        if (r.lower != nullptr) type_text(m->F2, r.lower);
        m->StandardCut->SetChecked(false);
        m->RefreshControls();
        ASSERT_TRUE(m->CutOffAtten->Visible());
        type_text(m->CutOffAtten, "1");
        type_text(m->F3, r.ratio);
        type_text(m->GenResistor, r.source);
        type_text(m->LoadResistor, r.load);
        m->RefreshControls();
        gs.val = 0;
    }
};

TEST_F(IdealSourceZeroPositions, CloseStopBandsAreBuiltAndMeetTheClosedFormInNgspice) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    const ideal_end_row rows[] = {
        {"High Pass", 5, "1.5", 1.5, "0", "50"}, {"High Pass", 5, "1.2", 1.2, "0", "50"},
        {"High Pass", 5, "1.5", 1.5, "50", "0"}, {"Low Pass", 5, "1.2", 1.2, "0", "50"},
        {"Low Pass", 3, "1.5", 1.5, "0", "50"},  {"Low Pass", 4, "1.5", 1.5, "0", "50"},
        {"High Pass", 4, "1.2", 1.2, "50", "0"}, {"Low Pass", 6, "1.2", 1.2, "0", "50"},
        {"High Pass", 6, "1.5", 1.5, "0", "50"}, {"Low Pass", 7, "1.2", 1.2, "50", "0"},
        {"Low Pass", 12, "1.2", 1.2, "0", "50"}, {"Low Pass", 10, "1.2", 1.2, "50", "0"},
        {"High Pass", 11, "1.2", 1.2, "0", "50"}, {"Band Pass", 12, "1.2", 1.2, "0", "50", "0.6"},
        {"Band Pass", 10, "1.2", 1.2, "50", "0", "0.6"},
    };
    for (const ideal_end_row& r : rows) {
        SCOPED_TRACE(std::string(r.cls) + " " + std::to_string(r.order) + " ratio " + r.ratio + ", " + r.source +
                     "/" + r.load + " ohm");
        sink_.notices.clear();
        enter(r);
        m->DrawCircuit->Click();
        for (const notice& n : sink_.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
        const bool high = std::string(r.cls) == "High Pass";
        const bool band = r.lower != nullptr;
        // A band pass is its low-pass prototype at x = (w^2 - w0^2) / (B w), w0^2 = lower x 1.
        const double lower = band ? std::stod(r.lower) : 0, w0 = std::sqrt(lower), bw = 1 - lower;
        const auto prototype = [&](double wr) {
            return band ? std::fabs(wr * wr - w0 * w0) / (bw * wr) : high ? 1 / wr : wr;
        };
        constexpr int points = 150;  // at least: 60 a decade over 2.6 decades
        // 0.05 to 20 rad/s, log-spaced: both bands and the zeros.
        char sweep[120];
        std::snprintf(sweep, sizeof sweep, ".AC DEC 60 %.17g %.17g", 0.05 / (2 * static_cast<double>(pi)), 20.0 / (2 * static_cast<double>(pi)));
        int windows = 0;
        for (int s = 1; s < static_cast<int>(Main->CirDrawWindows.size()); ++s) {
            TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(s)].get();
            if (w == nullptr || !w->Visible()) continue;
            ++windows;
            SCOPED_TRACE(w->Caption());
            std::vector<std::complex<double>> f, v;
            saved_node_response(window_netlist(s, sweep), f, v);
            ASSERT_GE(v.size(), static_cast<std::size_t>(points));
            // The level where the design passes most (DC, the top of the sweep for a high pass,
            // the point nearest the centre for a band pass).
            std::size_t ref = high ? v.size() - 1 : 0;
            if (band)
                for (std::size_t i = 0; i < v.size(); ++i)
                    if (std::fabs(std::log(2 * static_cast<double>(pi) * f[i].real() / w0)) <
                        std::fabs(std::log(2 * static_cast<double>(pi) * f[ref].real() / w0)))
                        ref = i;
            const auto shape = [&](std::size_t i) {
                return inverse_chebyshev(r.order, r.ratio_value, prototype(2 * static_cast<double>(pi) * f[i].real()));
            };
            const double level = std::abs(v[ref]) / shape(ref);
            double worst = 0, most_in_stop = 0;
            for (std::size_t i = 0; i < v.size(); ++i) {
                const double want = shape(i), got = std::abs(v[i]) / level;
                worst = std::max(worst, std::fabs(got - want));
                const bool stop = prototype(2 * static_cast<double>(pi) * f[i].real()) >= r.ratio_value;
                if (stop) most_in_stop = std::max(most_in_stop, got);
            }
            // Within 1e-6 of the passing level everywhere, the 1 dB edge and the stop band's
            // equal ripples included.
            EXPECT_LT(worst, 1e-6);
            const double stop_db = -20 * std::log10(inverse_chebyshev(r.order, r.ratio_value, r.ratio_value));
            EXPECT_GT(-20 * std::log10(most_in_stop), stop_db - 0.01) << "the stop band keeps its level";
        }
        EXPECT_GT(windows, 0) << "no result window";
        Main->CloseResultWindows();
    }
}

}  // namespace

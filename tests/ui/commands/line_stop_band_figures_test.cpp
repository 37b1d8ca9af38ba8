// The figures a line low pass states at the foot of its view, through the real window: the
// measured stop-band loss against ngspice on the window's own netlist (its NetList panel as
// written, only the sweep card changed), the designed loss against the closed form of the design
// (the Butterworth's 10 log10(1 + (fs / fc)^2n), the elliptic's from its modulus by the degree
// equation, both computed here).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "circuit/lines/coupled_design.h"
#include "support/ngspice_run.h"
#include "support/reference_server.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "platform/forms_modal.h"
#include "../layout_audit_support.h"
#include "../ui_test_support.h"

namespace {

// The netlist of a line window as its NetList panel shows it, with its ".AC" card replaced by
// `card`.
std::string line_window_netlist(TCirTline& w, const std::string& card)
{
    w.NetList->Click();
    Application()->ProcessMessages();
    std::string text;
    for (int i = 0; i < w.DataNet->Lines()->Count(); ++i) {
        const std::string line = w.DataNet->Lines()->Strings(i);
        text += (line.rfind(".AC ", 0) == 0 ? card : line) + "\n";
    }
    w.NetList->Click();
    Application()->ProcessMessages();
    return text;
}

// The same with a two-point sweep at f hertz (the second point a part in 1e9 above it).
std::string line_window_netlist(TCirTline& w, double f)
{
    char card[96];
    std::snprintf(card, sizeof card, ".AC LIN 2 %.12g %.12g", f, f * (1 + 1e-9));
    return line_window_netlist(w, card);
}

// The loss in dB that ngspice gives at each frequency of the netlist's sweep: the load node's
// voltage against the available power of the source (the matched half of the source voltage
// between rg and rl); (f, loss) in the sweep's order.
std::vector<std::pair<double, double>> ngspice_losses_db(const std::string& text, double rg, double rl)
{
    std::vector<std::pair<double, double>> losses;
    int load = -1;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.rfind("Rl ", 0) == 0) load = std::stoi(line.substr(3));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    EXPECT_GT(load, 0) << text;
    if (load <= 0) return losses;
    const auto run = calvera::testing::simulate_nodes(text, {load});
    EXPECT_GE(run.points.size(), 1u) << run.log;
    for (const auto& p : run.points)
        losses.emplace_back(p.f, -20.0 * std::log10(2.0 * std::sqrt(rg / rl) * std::abs(p.v[0])));
    return losses;
}

// The same at f alone (the netlist's two-point sweep starting there).
double ngspice_loss_db(const std::string& text, double f, double rg, double rl)
{
    const auto losses = ngspice_losses_db(text, rg, rl);
    if (losses.empty()) return NAN;
    EXPECT_NEAR(losses.front().first, f, f * 1e-6);
    return losses.front().second;
}

// The stated reaches of a "... Hold(s) a dB From x U to y U[ Where d dB Is Designed], b dB From
// ..." line of window `w` against ngspice: each stated least lies between ngspice's least over
// the reach as written (four figures: a part in 2000 either way at each end) taken inside and
// outside, within 0.006 dB. `designed(from, to)` gives the closed form's figure for a reach
// (hertz), which a stated "Where ... Is Designed" meets within 0.006 dB. Returns the reaches
// that state a designed figure.
int expect_reaches_as_ngspice(TCirTline& w, const std::string& line, std::size_t lead,
                              const std::function<double(double, double)>& designed)
{
    const transline& t = w.trn();
    std::vector<std::string> parts;
    {
        const std::string body = line.substr(lead);
        std::size_t at = 0, comma;
        while ((comma = body.find(", ", at)) != std::string::npos) {
            parts.push_back(body.substr(at, comma - at));
            at = comma + 2;
        }
        parts.push_back(body.substr(at));
    }
    const auto hertz = [](double v, const char* unit) {
        return v * (std::strcmp(unit, "GHz") == 0 ? 1e9 : std::strcmp(unit, "MHz") == 0 ? 1e6 : 1e3);
    };
    int stated = 0;
    for (const std::string& part : parts) {
        double figure = 0, from = 0, to = 0, design = -1;
        char u1[8] = {}, u2[8] = {};
        EXPECT_GE(std::sscanf(part.c_str(), "%lf dB From %lf %7s to %lf %7s Where %lf dB Is Designed", &figure, &from,
                              u1, &to, u2, &design),
                  5)
            << part;
        const double a = hertz(from, u1), b = hertz(to, u2);
        // ngspice's least over the reach at 40 points, refined about the least; each grid is one
        // linear sweep of the netlist.
        const auto least_over = [&](double lo, double hi) {
            const auto losses = [&](int points, double from, double to) {
                char card[96];
                std::snprintf(card, sizeof card, ".AC LIN %d %.12g %.12g", points, from, to);
                const auto rows =
                    ngspice_losses_db(line_window_netlist(w, card), static_cast<double>(t.rg), static_cast<double>(t.rl));
                EXPECT_EQ(rows.size(), static_cast<std::size_t>(points)) << card;
                return rows;
            };
            double least = 1e300, at = lo;
            for (const auto& [f, l] : losses(41, lo, hi))
                if (l < least) least = l, at = f;
            const double step = (hi - lo) / 40.0;
            for (const auto& [f, l] : losses(11, at - step, at + step))
                if (f >= lo * (1 - 1e-12) && f <= hi * (1 + 1e-12)) least = std::min(least, l);
            return least;
        };
        const double inside = least_over(a * (1 + 5e-4), b * (1 - 5e-4));
        const double outside = least_over(a * (1 - 5e-4), b * (1 + 5e-4));
        std::printf("  %s: ngspice least %.4f .. %.4f dB\n", part.c_str(), outside, inside);
        EXPECT_GE(figure, outside - 0.006) << part;
        EXPECT_LE(figure, inside + 0.006) << part;
        if (design >= 0) {
            EXPECT_NEAR(design, designed(a, b), 0.006) << part;
            EXPECT_LT(figure, design) << part;
            ++stated;
        }
    }
    return stated;
}

// The topology chosen in the page's list as a user does, then "Synthesize Filter".
void synthesise_as(const char* topology)
{
    const int index = Main->ETDistribTop->Items()->IndexOf(topology);
    ASSERT_GE(index, 0) << topology;
    Main->ETDistribTop->SetItemIndex(index);
    Main->ETDistribTop->OnChange(Main->ETDistribTop);
    Application()->ProcessMessages();
    Main->DrawTrans->Click();
    Application()->ProcessMessages();
}

// The band passes the page refuses are not run again with the page's other choices here (the
// refusal's tried changes have their own test).
class LineStopBandFigures : public ShownMainWindowTest {
protected:
    void SetUp() override
    {
        ShownMainWindowTest::SetUp();
        try_refusal_changes = 0;
    }
    void TearDown() override
    {
        try_refusal_changes = 1;
        ShownMainWindowTest::TearDown();
    }
};

// The start-up design on the distributed page (Butterworth 5 at 1 GHz, its stop edge at
// 1.2 GHz, microstrip on alumina): a window that falls short at its stop edge states the loss
// ngspice finds there and the design's loss, each to two decimals.
TEST_F(LineStopBandFigures, TheStartUpLowPassStatesNgspicesLossAndTheButterworthsDesign)
{
    ModalScript notices;
    ASSERT_TRUE(layout_audit::click(Main->FilImp, "Distrib"));
    Main->DrawTrans->Click();
    Application()->ProcessMessages();
    int stated = 0;
    for (std::size_t k = 1; k < Main->CirTlineWindows.size(); ++k) {
        TCirTline* w = Main->CirTlineWindows[k].get();
        if (w == nullptr || !w->Visible()) continue;
        transline& t = w->trn();
        ASSERT_EQ(t.val, 1);
        const double fc = static_cast<double>(t.param.cutfr) / (2 * M_PI);
        const double fs = static_cast<double>(t.param.stopfreq) / (2 * M_PI);
        const int order = t.param.norder;
        std::printf("window %zu: fc %.6g fs %.6g order %d\n", k, fc, fs, order);
        const std::vector<std::string> said = line_filter_statement(t, w->trn_bas());
        for (const auto& s : said) std::printf("  %s\n", s.c_str());
        const double measured = ngspice_loss_db(line_window_netlist(*w, fs), fs, static_cast<double>(t.rg),
                                                static_cast<double>(t.rl));
        const double designed = 10.0 * std::log10(1.0 + std::pow(fs / fc, 2.0 * order));
        std::printf("  ngspice %.5f dB, closed form %.5f dB\n", measured, designed);
        // Every window states its reach; one that falls short at its edge says so first.
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back().rfind("Stop Band Holds ", 0), 0u) << said.back();
        if (said[0].rfind("Stop Band Edge ", 0) != 0) continue;
        ++stated;
        double level = 0, design_level = 0;
        ASSERT_EQ(std::sscanf(said[0].c_str(), "Stop Band Edge %lf dB Where %lf dB Is Designed", &level, &design_level),
                  2)
            << said[0];
        EXPECT_NEAR(level, measured, 0.006) << said[0];
        EXPECT_NEAR(design_level, designed, 0.006) << said[0];
    }
    EXPECT_GE(stated, 1);
}

// A Butterworth 5 band pass of 200 MHz at 1 GHz on the start-up microstrip, in the page's band-pass
// forms: every delivered window states its two stop bands, each from the design's stop edge to
// where the lines turn back, with the least the lines hold there. The figure is ngspice's least
// on the window's netlist over that reach (within its two decimals and the sweep's steps), and
// where it falls short the designed figure is the Butterworth's at the stop edge,
// 10 log10(1 + W^10) with W = (f / f0 - f0 / f) f0 / B, computed here.
TEST_F(LineStopBandFigures, BandPassFormsStateTheirStopBandsAsNgspiceFindsThem)
{
    ModalScript notices;
    ASSERT_TRUE(layout_audit::click(Main->FilImp, "Distrib"));
    ASSERT_TRUE(layout_audit::click(Main->HiLoPass, "Band Pass"));
    Application()->ProcessMessages();
    int stated = 0;
    for (const char* topology : {"Hairpin", "Parallel Edge Coupled", "Interdigital", "Shunt Stub Resonators"}) {
        SCOPED_TRACE(topology);
        ASSERT_NO_FATAL_FAILURE(synthesise_as(topology));
        for (std::size_t k = 1; k < Main->CirTlineWindows.size(); ++k) {
            TCirTline* w = Main->CirTlineWindows[k].get();
            if (w == nullptr || !w->Visible()) continue;
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            const double f1 = static_cast<double>(t.param.bw1) / (2 * M_PI), f2 = static_cast<double>(t.param.bw2) / (2 * M_PI);
            const double f0 = std::sqrt(f1 * f2), band = f2 - f1;
            const std::vector<std::string> said = line_filter_statement(t, w->trn_bas());
            for (const auto& l : said) std::printf("%s window %zu: %s\n", topology, k, l.c_str());
            const std::string* held = nullptr;
            for (const auto& l : said)
                if (l.rfind("Stop Bands Hold ", 0) == 0) held = &l;
            ASSERT_NE(held, nullptr);
            // "Stop Bands Hold a dB From x U to y U[ Where d dB Is Designed], b dB From ..."
            EXPECT_EQ(std::count(held->begin(), held->end(), ','), 1) << *held;
            // The design's stop edges: its stop width about the geometric centre.
            const auto designed = [&](double a, double b) {
                const double width = static_cast<double>(t.param.stopfreq) / (2 * M_PI);
                const double lower = 0.5 * (std::sqrt(width * width + 4 * f0 * f0) - width);
                const double edge = std::min(a, b) > f2 ? lower + width : lower;
                const double W = (edge / f0 - f0 / edge) * f0 / band;
                return 10.0 * std::log10(1.0 + std::pow(W, 10.0));
            };
            stated += expect_reaches_as_ngspice(*w, *held, std::strlen("Stop Bands Hold "), designed);
        }
    }
    EXPECT_GE(stated, 1);
}

// The forms the table above leaves out, as the page makes them: on the start-up microstrip a
// combline Butterworth 3 band pass of 100 MHz at 1 GHz, a spaced-stub Chebyshev 0.5 dB band stop
// of order 3 and 500 MHz, and a Butterworth 5 band stop of 100 MHz in notch resonators; on ideal
// lines ("RGLC") the first translation's Butterworth 7 band stop of 500 MHz and its Butterworth 5
// band pass of 300 MHz with its lines a half wave at 4 GHz ("1/2 Len Freq"; on the microstrip
// their pass bands depart from the design and are refused).
// The first window each delivers states its stop bands as ngspice finds them on its netlist, and the
// figure it says is designed is the closed form's at the stop edge: a band pass's
// 10 log10(1 + W^2n) at its stop width about the geometric centre, a band stop's Butterworth
// 10 log10(1 + x^2n) or Chebyshev 10 log10(1 + e^2 T_n(x)^2) with x = (B / f0) / |f / f0 - f0 / f|
// at its stop edges (its stop width about the geometric centre). Its netlist as written is
// then held by ngspice to scipy's response of what was asked (tools/line_band_response_check.py):
// its pass band within 0.05 dB of the edge loss and 0.5 dB of the design (the window's own
// tolerances, less the sweep's steps), and every stop band it states as holding with no
// shortfall short of scipy's response by no more than 0.05 dB.
TEST_F(LineStopBandFigures, RemainingFormsStateTheirBandsAsNgspiceAndScipyFindThem)
{
    struct row {
        const char* cls;
        const char* topology;
        const char* type;
        int order;
        const char* band;
        const char* lead;
        const char* half_wave;  // typed into "1/2 Len Freq", or the page's own
        const char* medium;     // the "Physical Type" chosen, or the start-up microstrip
    };
    const row rows[] = {
        {"Band Pass", "Combline", "Butterworth", 3, "100M", "Stop Bands Hold ", nullptr, nullptr},
        {"Band Stop", "Spaced Stubs", "Chebyshev I", 3, "500M", "Stop Band Holds ", nullptr, nullptr},
        {"Band Stop", "Notch Resonators", "Butterworth", 5, "100M", "Stop Band Holds ", nullptr, nullptr},
        {"Band Stop", "Lumped Translation", "Butterworth", 7, "500M", "Stop Band Holds ", nullptr, "RGLC"},
        {"Band Pass", "Lumped Translation", "Butterworth", 5, "300M", "Stop Bands Hold ", "4G", "RGLC"},
    };
    calvera::testing::temp_folder folder;
    ModalScript notices;
    ASSERT_TRUE(layout_audit::click(Main->FilImp, "Distrib"));
    int delivered = 0, stated = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.cls) + " " + r.topology);
        ASSERT_TRUE(layout_audit::click(Main->HiLoPass, r.cls));
        ASSERT_TRUE(layout_audit::click(Main->FilType, r.type));
        Main->Order->SetText(std::to_string(r.order));
        if (Main->Ripple->Visible()) Main->Ripple->SetText("0.5");
        Main->F1->SetText("1G");
        Main->F2->SetText(r.band);
        Application()->ProcessMessages();
        if (r.medium != nullptr) {
            ASSERT_TRUE(layout_audit::click(Main->PhysType, r.medium));
            Application()->ProcessMessages();
        }
        if (r.half_wave != nullptr) {
            Main->ETSetAlias->SetChecked(true);
            Application()->ProcessMessages();
            ASSERT_TRUE(Main->ETnull->Visible());
            ASSERT_EQ(Main->ETnulltxt->Caption(), "1/2 Len Freq");
            Main->ETnull->SetText(r.half_wave);
            Application()->ProcessMessages();
        }
        ASSERT_NO_FATAL_FAILURE(synthesise_as(r.topology));
        const bool chebyshev = std::string(r.type) == "Chebyshev I";
        for (std::size_t k = 1; k < Main->CirTlineWindows.size(); ++k) {
            TCirTline* w = Main->CirTlineWindows[k].get();
            if (w == nullptr || !w->Visible()) continue;
            transline& t = w->trn();
            ASSERT_EQ(t.val, 1);
            ++delivered;
            const double f1 = static_cast<double>(t.param.bw1) / (2 * M_PI), f2 = static_cast<double>(t.param.bw2) / (2 * M_PI);
            const double f0 = std::sqrt(f1 * f2), band = f2 - f1;
            const std::vector<std::string> said = line_filter_statement(t, w->trn_bas());
            for (const auto& l : said) std::printf("%s window %zu: %s\n", r.topology, k, l.c_str());
            const std::string* held = nullptr;
            for (const auto& l : said)
                if (l.rfind(r.lead, 0) == 0) held = &l;
            ASSERT_NE(held, nullptr);
            const auto response = [&](double x) {
                x = std::fabs(x);
                if (!chebyshev) return 10.0 * std::log10(1.0 + std::pow(x, 2.0 * r.order));
                const double e2 = std::pow(10.0, 0.05) - 1.0;
                const double c = x <= 1.0 ? std::cos(r.order * std::acos(x)) : std::cosh(r.order * std::acosh(x));
                return 10.0 * std::log10(1.0 + e2 * c * c);
            };
            std::function<double(double, double)> designed;
            if (std::string(r.cls) == "Band Pass") {
                designed = [&](double a, double b) {
                    const double width = static_cast<double>(t.param.stopfreq) / (2 * M_PI);
                    const double lower = 0.5 * (std::sqrt(width * width + 4 * f0 * f0) - width);
                    const double edge = std::min(a, b) > f2 ? lower + width : lower;
                    return response((edge / f0 - f0 / edge) * f0 / band);
                };
            } else {
                // The stop edges: the design's stop width about the geometric centre.
                designed = [&](double, double) {
                    const double width = static_cast<double>(t.param.stopfreq) / (2 * M_PI);
                    const double lower = 0.5 * (std::sqrt(width * width + 4 * f0 * f0) - width);
                    const auto at = [&](double f) { return response(band / f0 / std::fabs(f / f0 - f0 / f)); };
                    return std::min(at(lower), at(lower + width));
                };
            }
            stated += expect_reaches_as_ngspice(*w, *held, std::strlen(r.lead), designed);
            // The reaches stated as holding the design ("a dB From x U to y U" with no "Where").
            std::vector<std::string> args = {"/usr/bin/python3", CALVERA_BAND_RESPONSE_CHECK, "", "",
                                             chebyshev ? "cheby1" : "butter", std::to_string(r.order),
                                             std::to_string(f1), std::to_string(f2), "0.5"};
            for (std::size_t at = std::strlen(r.lead); at < held->size();) {
                const std::size_t comma = held->find(", ", at);
                const std::string part = held->substr(at, comma == std::string::npos ? std::string::npos : comma - at);
                at = comma == std::string::npos ? held->size() : comma + 2;
                double figure = 0, from = 0, to = 0;
                char u1[8] = {}, u2[8] = {};
                ASSERT_EQ(std::sscanf(part.c_str(), "%lf dB From %lf %7s to %lf %7s", &figure, &from, u1, &to, u2), 5)
                    << part;
                if (part.find(" Where ") != std::string::npos) continue;
                const auto hertz = [](double v, const char* unit) {
                    return v * (std::strcmp(unit, "GHz") == 0 ? 1e9 : std::strcmp(unit, "MHz") == 0 ? 1e6 : 1e3);
                };
                // Inside the four-figure ends.
                args.push_back(std::to_string(hertz(from, u1) * (1 + 5e-4)));
                args.push_back(std::to_string(hertz(to, u2) * (1 - 5e-4)));
            }
            const std::string net = folder.file(std::string("band") + std::to_string(delivered) + ".cir");
            std::ofstream(net, std::ios::binary) << line_window_netlist(*w, ".AC LIN 2 1e9 1.000001e9");
            args[2] = net;
            args[3] = std::string(r.cls) == "Band Pass" ? "bandpass" : "bandstop";
            // The check, loaded once for the shard (its arguments follow the interpreter and script).
            static calvera::testing::reference_server check(CALVERA_BAND_RESPONSE_CHECK);
            const calvera::testing::reference_answer answer =
                check.ask(std::vector<std::string>(args.begin() + 2, args.end()));
            ASSERT_EQ(answer.status, 0);
            const std::string& text = answer.out;
            std::printf("%s window %zu against scipy:\n%s", r.topology, k, text.c_str());
            double edge = 0, shape = 0, stop = 0;
            ASSERT_EQ(std::sscanf(text.c_str(), "edge %lf", &edge), 1) << text;
            ASSERT_NE(text.find("shape "), std::string::npos) << text;
            ASSERT_NE(text.find("stop "), std::string::npos) << text;
            shape = std::stod(text.substr(text.find("shape ") + 6));
            stop = std::stod(text.substr(text.find("stop ") + 5));
            EXPECT_LE(edge, 0.06) << text;
            EXPECT_LE(shape, 0.51) << text;
            if (args.size() > 9) EXPECT_LE(stop, 0.06) << text;
            break;  // one window a row: its ngspice sweeps take seconds
        }
    }
    Main->ETSetAlias->SetChecked(false);
    EXPECT_EQ(delivered, 5);
    EXPECT_GE(stated, 1);
}

}  // namespace

// The delivered gain of every active topology. Designs of the program's own approximation chain
// (Bessel, Butterworth, Chebyshev I with 0.5 dB ripple, elliptic; low, high, band pass and band
// stop at 1 kHz; orders 3 and 4) are synthesised with "Filter Gain" 1 and 10 and the page's
// default options, as the "Synthesize Filter" command does (the ladder topologies' zero rules
// first). Each circuit either comes with buildable parts and its largest pass-band magnitude by
// its own analysis equal to the requested gain within 0.01 dB, or is refused with a notice; the
// refusals are the ones listed here. The built circuits of gain 10 and order 4 are also read
// back from their netlists by tools/active_netlist_mna.py, an independent nodal analysis with
// ideal op-amps, whose peak must be the requested gain too.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "active/command_rules.h"
#include "active/delivered_check.h"
#include "export/active_netlist.h"
#include "ladder_design_fixture.h"
#include "peak_support.h"
#include "support/ngspice_run.h"
#include "support/reference_server.h"

namespace {

using namespace ladder_forms;

const char* const topology_names[] = {"Thomas1", "Thomas2", "SallenKey", "MFB", "Parallel", "GIC", "AkerbergMossberg", "LeapFrog", "GICLadder"};
const char* type_name(int t) { return t == 1 ? "bessel" : t == 2 ? "butter" : t == 3 ? "cheby" : "ellip"; }

// What the command checks before it builds a ladder topology, from the design and the page
// (no stop-band zeros here; "Even Order Mod" hidden, "Top Caps" ticked as the page starts).
std::optional<notice> ladder_rule(int code)
{
    if (code != 7 && code != 8) return std::nullopt;
    active_command_rules::ladder_zero_inputs in = active_command_rules::ladder_zero_inputs_of_design(code == 8);
    in.top_caps = true;
    return active_command_rules::ladder_zero_rule(in);
}

// The refusals the table expects, by topology, type, class and order: the band-pass GIC ladders
// (their coupled-resonator form misses G(s) by about the relative width, or the set-up finds no
// form at this width), and the even-order elliptic leap frogs, which need "Even Order Mod".
bool expected_refusal(int code, int type, cls c, int n)
{
    if (code == 8 && c == cls::band) return true;
    return code == 7 && type == 6 && n % 2 == 0;
}

// Every present part a buildable number: finite, not above 1e15, a capacitor above 0, a
// resistor not below 0 (a 0-ohm resistor is the program's wire).
std::string unusable_parts(const Actcir& a)
{
    std::string bad;
    const int first = a.casc ? 1 : 0;
    const int last = !a.casc && a.addsum ? a.nbiq + 1 : a.nbiq;
    for (int k = first; k <= last; ++k)
        for (int i = 0; i < astage::elements; ++i) {
            const astage& s = a.stages[k];
            if (s.Rpres[i] && !(std::isfinite(static_cast<double>(s.R[i])) && s.R[i] >= 0.0L && s.R[i] <= 1e15L))
                bad += " R" + std::to_string(k) + "." + std::to_string(i) + "=" + std::to_string(static_cast<double>(s.R[i]));
            if (s.Cpres[i] && !(std::isfinite(static_cast<double>(s.C[i])) && s.C[i] > 0.0L && s.C[i] <= 1e15L))
                bad += " C" + std::to_string(k) + "." + std::to_string(i) + "=" + std::to_string(static_cast<double>(s.C[i]));
        }
    return bad;
}

long double own_peak(Actcir& a)
{
    return active_test::sampled_peak([&a](long double x) { return abs(a.response_at(x)); }, w0 / 100.0L, w0 * 100.0L, 1500);
}

struct spot {
    std::string name, path;
    long double gain;
};

// The spots' netlists read back by the independent nodal analysis (tools/active_netlist_mna.py),
// all in one run: each peak is 20 log10 of its gain within 0.01 dB. The netlists are removed.
void expect_independent_peaks(const std::vector<spot>& spots)
{
    // The analysis, loaded once for the shard.
    static calvera::testing::reference_server mna(CALVERA_ACTIVE_MNA);
    std::vector<std::string> args = {"1", "1e6"};
    for (const spot& s : spots) args.push_back(s.path);
    const calvera::testing::reference_answer answer = mna.ask(args);
    ASSERT_EQ(answer.status, 0);
    std::istringstream lines(answer.out);
    std::string line;
    std::size_t k = 0;
    while (std::getline(lines, line) && k < spots.size()) {
        std::istringstream fields(line);
        std::string path;
        double db = 0.0;
        fields >> path >> db;
        EXPECT_EQ(path, spots[k].path) << line;
        EXPECT_NEAR(db, 20.0 * std::log10(static_cast<double>(spots[k].gain)), 0.01) << spots[k].name << ": " << line;
        std::remove(spots[k].path.c_str());
        ++k;
    }
    EXPECT_EQ(k, spots.size());
}

class DeliveredGain : public ::testing::TestWithParam<int> {};

TEST_P(DeliveredGain, IsTheRequestOrTheRunIsRefusedWithItsNotice)
{
    const int code = GetParam();
    std::string failures;
    int built = 0, refused = 0;
    std::vector<spot> spots;
    char dir_template[] = "/tmp/calvera_delivered_XXXXXX";
    const char* dir = mkdtemp(dir_template);
    ASSERT_NE(dir, nullptr);
    for (const int type : {1, 2, 3, 6})
        for (const cls c : {cls::low, cls::high, cls::band, cls::stop})
            for (const int n : {3, 4})
                for (const long double gain : {1.0L, 10.0L}) {
                    ladder_forms::design_fixture f(type, c, n);
                    f.controls.links.Anofirst->SetChecked(true);
                    f.controls.links.Tcaps->SetChecked(true);
                    f.top_caps(true);
                    f.controls.links.Again->SetText(gain == 1.0L ? "1" : "10");
                    const std::string id = std::string(type_name(type)) + std::to_string(n) + "_" + name_of(c) + " gain " +
                                           std::to_string(static_cast<int>(gain));
                    const bool expected = expected_refusal(code, type, c, n);
                    if (const auto rule = ladder_rule(code)) {
                        if (!expected) failures += id + ": refused by " + rule->line1 + "\n";
                        ++refused;
                        continue;
                    }
                    auto a = std::make_unique<Actcir>();
                    const int r = synthesize_active_filter(*a, 10000.0L, gain, code);
                    if (r != 1) {
                        // The command's notice for the result: a first line always, and for the
                        // delivery checks the reason.
                        const notice why = active_command_rules::failure_notice({r, code});
                        if (why.line1.empty()) failures += id + ": no notice for " + std::to_string(r) + "\n";
                        if (!expected) failures += id + ": refused (" + std::to_string(r) + ") " + why.line2 + "\n";
                        ++refused;
                        continue;
                    }
                    if (expected) failures += id + ": built, refusal expected\n";
                    ++built;
                    if (const std::string bad = unusable_parts(*a); !bad.empty()) failures += id + ":" + bad + "\n";
                    const long double peak = own_peak(*a);
                    const double db = 20.0 * std::log10(static_cast<double>(peak / gain));
                    if (!(std::fabs(db) <= 0.01)) failures += id + ": peak off by " + std::to_string(db) + " dB\n";
                    if (gain == 10.0L && n == 4) {
                        a->number_parts();
                        a->param.sigdig = 17;
                        const std::string path = std::string(dir) + "/" + std::to_string(spots.size()) + ".cir";
                        std::ofstream out(path);
                        for (const std::string& line : write_active_netlist(*a, netlist_graph_range{})) out << line << "\n";
                        spots.push_back({id, path, gain});
                    }
                }
    EXPECT_EQ(failures, "") << topology_names[code];
    EXPECT_EQ(built + refused, 64);
    EXPECT_GE(built, 40) << topology_names[code];

    // The spot check by the independent nodal analysis, all netlists in one run.
    if (!spots.empty()) expect_independent_peaks(spots);
    rmdir(dir);
}

INSTANTIATE_TEST_SUITE_P(Topologies, DeliveredGain, ::testing::Range(0, 9),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(topology_names[i.param]); });

}  // namespace

namespace {

using namespace ladder_forms;

// MFB with "Pos  Enhance" (ratio 2, as the design panel sets it): the low-, high- and band-pass
// stages take the positive feedback (R8 = 2 rcon1); notch stages are built without it, whose forms
// with R8 came out unbuildable, so designs with notches are built instead of refused. Each is
// the request at its peak by its own analysis and, read back from its netlist, by the
// independent nodal analysis of tools/active_netlist_mna.py.
TEST(MfbEnhancement, NotchStagesAreBuiltWithoutItAndTheRestKeepIt)
{
    struct row {
        int type;
        cls c;
        int n;
        bool notches, enhanced;  // holds notch stages; holds stages with R8
    } rows[] = {{2, cls::stop, 4, true, false}, {6, cls::low, 5, true, false}, {6, cls::stop, 4, true, false},
                {6, cls::band, 3, true, true},  {2, cls::low, 4, false, true}};
    char dir_template[] = "/tmp/calvera_enhance_XXXXXX";
    const char* dir = mkdtemp(dir_template);
    ASSERT_NE(dir, nullptr);
    std::vector<spot> spots;
    for (const row& t : rows) {
        ladder_forms::design_fixture f(t.type, t.c, t.n);
        f.controls.links.Acompyes->SetChecked(true);
        f.controls.links.Acomp->SetText("2");
        f.controls.links.Again->SetText("10");
        const std::string id = std::string(type_name(t.type)) + std::to_string(t.n) + "_" + name_of(t.c);
        auto a = std::make_unique<Actcir>();
        ASSERT_EQ(synthesize_active_filter(*a, 10000.0L, 10.0L, 3), 1) << id;
        int notch = 0, with_r8 = 0;
        for (int k = 1; k <= a->nbiq; ++k) {
            const astage& s = a->stages[k];
            if (s.type != stage_mfb) continue;
            const bool is_notch = s.Rpres[6] && s.Rpres[7];
            notch += is_notch;
            if (s.Rpres[8]) {
                ++with_r8;
                EXPECT_FALSE(is_notch) << id << " stage " << k;
                EXPECT_NEAR(static_cast<double>(s.R[8] / s.R[7]), 2.0, 1e-12) << id << " stage " << k;
            }
        }
        EXPECT_EQ(notch > 0, t.notches) << id;
        EXPECT_EQ(with_r8 > 0, t.enhanced) << id;
        EXPECT_EQ(unusable_parts(*a), "") << id;
        EXPECT_NEAR(20.0 * std::log10(static_cast<double>(own_peak(*a))), 20.0, 0.01) << id;
        a->number_parts();
        a->param.sigdig = 17;
        const std::string path = std::string(dir) + "/" + std::to_string(spots.size()) + ".cir";
        std::ofstream out(path);
        for (const std::string& line : write_active_netlist(*a, netlist_graph_range{})) out << line << "\n";
        spots.push_back({id, path, 10.0L});
    }
    expect_independent_peaks(spots);
    rmdir(dir);
}

}  // namespace

// The response windows of a circuit window against closed forms: a third-order Butterworth
// ladder between 50 ohm (S21 = 1/B3(s/wc), its group delay and step response from the
// polynomial, S11 and S22 from the power balance, Zin and Zout of the network written out by
// hand), the record layout of each kind, and the refusal of points the analysis cannot give.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>
#include <complex>
#include <memory>

#include "circuit/circuit.h"
#include "circuit/loss_statement.h"
#include "design/main_values.h"
#include "design/specification.h"
#include "export/lumped_netlist.h"
#include "graph/circuit_response.h"
#include "graph_test_support.h"
#include "support/ladder_fixtures.h"

namespace circuit_response_test_file {

namespace {

using namespace graph_test;
using cd = std::complex<double>;

constexpr double R0 = 50.0;
constexpr double wc = 2.0 * M_PI * 1e6;

// Shunt C, series L, shunt C: g = 1, 2, 1 at 50 ohm and wc.
std::unique_ptr<circuit> butterworth3()
{
    auto c = std::make_unique<circuit>();
    c->rg = c->rl = R0;
    c->src = 'V';
    c->nores = 1;
    c->param.cutfr = wc;
    c->param.prg = c->param.prl = R0;
    const std::uint8_t t[] = {circuit::capacitor, circuit::inductor, circuit::capacitor};
    const std::uint8_t o[] = {circuit::shunt, circuit::series, circuit::shunt};
    const long double v[] = {1.0L / (R0 * wc), 2.0L * R0 / wc, 1.0L / (R0 * wc)};
    for (int i = 1; i <= 3; ++i) {
        c->typ[i] = t[i - 1];
        c->ori[i] = o[i - 1];
        c->siz[i] = v[i - 1];
    }
    c->nele = 3;
    return c;
}

// The same ladder with part Q on its inductor and capacitors.
std::unique_ptr<circuit> lossy_butterworth3(double qind, double qcap)
{
    auto c = butterworth3();
    c->nores = 0;
    param p;
    p.qind = qind;
    p.qcap = qcap;
    c->regroup_elements();
    c->assign_part_losses(p);
    return c;
}

// B3(p) = p^3 + 2p^2 + 2p + 1 and its derivative at p = j w / wc.
cd b3(cd p) { return ((p + 2.0) * p + 2.0) * p + 1.0; }
cd b3_slope(cd p) { return (3.0 * p + 4.0) * p + 2.0; }

// The network by hand: from the load, C || R, + L, || C.
cd zin_by_hand(double w)
{
    const cd jw(0, w);
    const double C = 1 / (R0 * wc), L = 2 * R0 / wc;
    const cd z1 = 1.0 / (jw * C + 1.0 / R0);
    const cd z2 = z1 + jw * L;
    return 1.0 / (jw * C + 1.0 / z2);
}

response_grid decades(int points)
{
    response_grid g;
    g.minf = 0.1L * wc;
    g.maxf = 10.0L * wc;
    g.points = points;
    g.logarithmic = true;
    g.hertz = true;
    return g;
}

double to_rad(double deg) { return deg * M_PI / 180.0; }

TEST(CircuitResponse, FrequencyRecordIsS21OfTheButterworthPolynomial)
{
    graph_guard guard;
    auto c = butterworth3();
    auto r = fresh_record();
    const response_grid g = decades(200);
    ASSERT_TRUE(fill_circuit_graph(*r, circuit_graph::frequency, lumped_port_analysis(*c),
                                   lumped_port_options(*c, false), g));
    EXPECT_EQ(r->val, 1);
    EXPECT_EQ(r->npts, 200);
    EXPECT_EQ(r->type, data::frequency);
    EXPECT_EQ(r->ltrace3, 0);
    EXPECT_STREQ(r->ytitle[0], "S21 (dB)");
    for (int j = 0; j <= 200; ++j) {
        const double w = static_cast<double>(grid_frequency(g, j));
        const cd p(0, w / wc);
        const cd s21 = 1.0 / b3(p);
        EXPECT_NEAR(r->y[0][j], 20 * std::log10(std::abs(s21)), 1e-9) << j;
        EXPECT_NEAR(std::remainder(to_rad(r->y[1][j]) - std::arg(s21), 2 * M_PI), 0.0, 1e-10) << j;
        EXPECT_NEAR(r->y[3][j], std::abs(s21), 1e-12) << j;
        EXPECT_NEAR(r->y[5][j], s21.real(), 1e-12) << j;
        EXPECT_NEAR(r->y[6][j], s21.imag(), 1e-12) << j;
        // tau = Re{B3'(p)/B3(p)} / wc.
        const double tau = (b3_slope(p) / b3(p)).real() / wc;
        EXPECT_NEAR(r->y[2][j], tau, 1e-8 * tau) << j;
    }
    // x axis: 0.1 wc .. 10 wc, logarithmic.
    EXPECT_EQ(r->llogx, 1);
    EXPECT_NEAR(std::exp(r->lxmin), 0.1 * wc, 1e-6 * wc);
    EXPECT_NEAR(std::exp(r->lxmax), 10 * wc, 1e-5 * wc);
}

TEST(CircuitResponse, ReflectionsImpedancesAndSParameters)
{
    graph_guard guard;
    auto c = butterworth3();
    const response_grid g = decades(100);
    const port_options o = lumped_port_options(*c, false);
    auto in = fresh_record(), out = fresh_record(), zin = fresh_record(), zout = fresh_record(), s = fresh_record();
    const port_analysis a = lumped_port_analysis(*c);
    ASSERT_TRUE(fill_circuit_graph(*in, circuit_graph::reflection_in, a, o, g));
    ASSERT_TRUE(fill_circuit_graph(*out, circuit_graph::reflection_out, a, o, g));
    ASSERT_TRUE(fill_circuit_graph(*zin, circuit_graph::impedance_in, a, o, g));
    ASSERT_TRUE(fill_circuit_graph(*zout, circuit_graph::impedance_out, a, o, g));
    ASSERT_TRUE(fill_circuit_graph(*s, circuit_graph::s_parameters, a, o, g));
    EXPECT_EQ(in->type, data::reflection);
    EXPECT_EQ(zin->type, data::input_impedance);
    EXPECT_EQ(s->ltrace3, 1);
    EXPECT_EQ(s->lnodelay3, 0);
    for (int j = 0; j <= 100; ++j) {
        const double w = static_cast<double>(grid_frequency(g, j));
        const cd z = zin_by_hand(w);
        const cd s11 = (z - R0) / (z + R0);
        const cd s21 = 1.0 / b3(cd(0, w / wc));
        // Lossless: |S11|^2 + |S21|^2 = 1, and the symmetric ladder has S22 = S11.
        EXPECT_NEAR(std::norm(s11) + std::norm(s21), 1.0, 1e-12) << j;
        EXPECT_NEAR(in->y[5][j], s11.real(), 1e-12) << j;
        EXPECT_NEAR(in->y[6][j], s11.imag(), 1e-12) << j;
        EXPECT_NEAR(out->y[5][j], s11.real(), 1e-12) << j;
        EXPECT_NEAR(out->y[6][j], s11.imag(), 1e-12) << j;
        EXPECT_NEAR(zin->y[3][j], std::abs(z), 1e-10 * std::abs(z)) << j;
        EXPECT_NEAR(to_rad(zin->y[1][j]), std::arg(z), 1e-11) << j;
        EXPECT_NEAR(zin->y[2][j], z.real(), 1e-10 * std::abs(z)) << j;
        EXPECT_NEAR(zout->y[3][j], std::abs(z), 1e-10 * std::abs(z)) << j;
        // The Smith pair of an impedance record is its reflection on the port's resistance.
        EXPECT_NEAR(zin->y[5][j], s11.real(), 1e-12) << j;
        EXPECT_NEAR(s->y[0][j], 20 * std::log10(std::abs(s21)), 1e-9) << j;
        EXPECT_NEAR(s->y[4][j], std::abs(s11), 1e-12) << j;
        EXPECT_NEAR(s->y[5][j], std::abs(s11), 1e-12) << j;
        EXPECT_NEAR(s->y[6][j], s21.real(), 1e-12) << j;
        EXPECT_NEAR(s->y[9][j], s11.imag(), 1e-12) << j;
    }
}

// Unequal terminations and a current source: S21 = 2 sqrt(Rs/Rl) Vl/Es, and for the Norton
// form of the same source the same S21 (the transfer then is the load current per source
// current).
TEST(CircuitResponse, S21OfUnequalTerminationsAndACurrentSource)
{
    graph_guard guard;
    auto v = butterworth3();
    v->rg = 20;
    v->param.prg = 20;
    auto i = std::make_unique<circuit>(*v);
    i->src = 'I';
    const response_grid g = decades(20);
    auto rv = fresh_record(), ri = fresh_record();
    ASSERT_TRUE(fill_circuit_graph(*rv, circuit_graph::frequency, lumped_port_analysis(*v), lumped_port_options(*v, false), g));
    ASSERT_TRUE(fill_circuit_graph(*ri, circuit_graph::frequency, lumped_port_analysis(*i), lumped_port_options(*i, false), g));
    for (int j = 0; j <= 20; ++j) {
        const double w = static_cast<double>(grid_frequency(g, j));
        const cd jw(0, w);
        const double C = 1 / (R0 * wc), L = 2 * R0 / wc;
        // Node voltages by hand: Vl/Es through the divider of Rs and the ladder.
        const cd z1 = 1.0 / (jw * C + 1.0 / R0);  // C || Rl
        const cd z2 = z1 + jw * L;
        const cd zin = 1.0 / (jw * C + 1.0 / z2);
        const cd v1 = zin / (zin + 20.0);
        const cd vl = v1 * z1 / z2;
        const cd s21 = 2.0 * std::sqrt(20.0 / R0) * vl;
        EXPECT_NEAR(rv->y[5][j], s21.real(), 1e-12) << j;
        EXPECT_NEAR(rv->y[6][j], s21.imag(), 1e-12) << j;
        EXPECT_NEAR(ri->y[5][j], s21.real(), 1e-12) << j;
        EXPECT_NEAR(ri->y[6][j], s21.imag(), 1e-12) << j;
    }
}

// With a zero source resistance "Freq" shows the voltage transfer itself.
TEST(CircuitResponse, SinglyTerminatedLadderShowsItsVoltageTransfer)
{
    graph_guard guard;
    auto c = butterworth3();
    c->rg = 0;
    c->param.prg = 0;
    const port_options o = lumped_port_options(*c, false);
    EXPECT_FALSE(o.both_terminated);
    auto r = fresh_record();
    const response_grid g = decades(10);
    ASSERT_TRUE(fill_circuit_graph(*r, circuit_graph::frequency, lumped_port_analysis(*c), o, g));
    EXPECT_STREQ(r->ytitle[0], "Magnitude (dB)");
    for (int j = 0; j <= 10; ++j) {
        const long double w = grid_frequency(g, j);
        const complexl h = c->transfer_at(w);
        EXPECT_DOUBLE_EQ(r->y[5][j], static_cast<double>(h.re)) << j;
        EXPECT_DOUBLE_EQ(r->y[6][j], static_cast<double>(h.im)) << j;
    }
}

// A point that is not a result leaves no curve: the record stays invalid.
TEST(CircuitResponse, APointThatIsNoResultLeavesTheRecordInvalid)
{
    graph_guard guard;
    auto r = fresh_record();
    r->val = 1;
    int calls = 0;
    const port_analysis broken = [&calls](long double) {
        port_point p;
        p.zs = p.zl = complexl(50, 0);
        p.zin = p.zout = complexl(50, 0);
        p.h = complexl(0.5L, 0);
        p.valid = ++calls < 30;
        return p;
    };
    EXPECT_FALSE(fill_circuit_graph(*r, circuit_graph::s_parameters, broken, port_options{}, decades(100)));
    EXPECT_EQ(r->val, 0);
    const port_analysis nan = [](long double) {
        port_point p;
        p.h = complexl(std::nanl(""), 0);
        return p;
    };
    EXPECT_FALSE(fill_circuit_graph(*r, circuit_graph::frequency, nan, port_options{}, decades(10)));
    EXPECT_EQ(r->val, 0);
    // An empty or reversed range is refused too.
    response_grid bad = decades(10);
    bad.maxf = bad.minf;
    EXPECT_FALSE(fill_circuit_graph(*r, circuit_graph::frequency, lumped_port_analysis(*butterworth3()),
                                    port_options{}, bad));
}

// "Time": the ladder's own transfer function through the ideal window's time computation; the
// step response of 1/B3(p) is 1 - e^-t - (2/sqrt 3) e^(-t/2) sin(sqrt(3) t / 2), t = wc x time.
TEST(CircuitResponse, TimeRecordIsTheStepResponseOfTheLadder)
{
    graph_guard guard;
    auto c = butterworth3();
    mint = 0;
    maxt = 20 / wc;
    time_points = 400;
    auto r = fresh_record();
    ASSERT_TRUE(fill_lumped_time_response(*r, *c, lumped_port_options(*c, false)));
    EXPECT_EQ(r->type, data::time);
    EXPECT_STREQ(r->caption, "Circuit Time Response");
    ASSERT_EQ(r->npts, 400);
    for (int j = 0; j <= 400; ++j) {
        const double t = j * 20.0 / 400;
        const double step = 1 - std::exp(-t) - 2 / std::sqrt(3.0) * std::exp(-t / 2) * std::sin(std::sqrt(3.0) * t / 2);
        EXPECT_NEAR(r->y[0][j], step, 1e-9) << j;
    }
}

// Part Q enters every window as one network: each part's loss resistance at its loss
// frequency. Q 20 on the inductor, 200 on the capacitors of the Butterworth ladder at 1 MHz: by
// hand at DC that is 50 ohm, 10 kohm shunt, 5 ohm series, 10 kohm || 50 ohm, so Freq towards
// DC gives 2 Vl/Es = 0.9474 and the Time step settles there; every window and the netlist say
// so.
TEST(CircuitResponse, EveryWindowAnalysesTheOneLossModelItStates)
{
    graph_guard guard;
    auto ideal = butterworth3();
    ideal->nores = 0;
    ideal->regroup_elements();
    EXPECT_EQ(fixed_resistance_statement(*ideal, true), "");

    auto c = lossy_butterworth3(20, 200);
    EXPECT_EQ(fixed_resistance_statement(*c, true), "Losses: Fixed Resistances at 1 MHz");
    EXPECT_EQ(fixed_resistance_statement(*c, false).rfind("Losses: Fixed Resistances at 6.283", 0), 0u)
        << fixed_resistance_statement(*c, false);

    // The fixed-resistance ladder at DC, by hand.
    const double C = 1 / (R0 * wc), L = 2 * R0 / wc;
    const double rc = 200 / (wc * C), rl = wc * L / 20;
    const double far = 1.0 / (1.0 / rc + 1.0 / R0);          // shunt C's resistor || load
    const double in = 1.0 / (1.0 / rc + 1.0 / (rl + far));   // seen after the source resistor
    const double fixed_dc = 2.0 * (in / (R0 + in)) * (far / (rl + far));
    ASSERT_NEAR(fixed_dc, 0.94742, 1e-5);

    // "Time": the step settles at the DC gain.
    mint = 0;
    maxt = 60 / wc;
    time_points = 600;
    auto t = fresh_record();
    ASSERT_TRUE(fill_lumped_time_response(*t, *c, lumped_port_options(*c, false)));
    EXPECT_NEAR(t->y[0][t->npts], fixed_dc, 1e-6);

    // "Freq" (and Z in, which the same analysis gives) towards DC: the same network.
    const port_point low = lumped_port_analysis(*c)(1e-6L * wc);
    EXPECT_NEAR(static_cast<double>(abs(shown_transfer(low, lumped_port_options(*c, false)))), fixed_dc, 1e-6);
    EXPECT_NEAR(static_cast<double>(low.zin.re), rc * (rl + far) / (rc + rl + far), 1e-3);

    // The netlist states the model once for both of its analyses, whichever annotation ("Q" or
    // "Res") the schematic shows.
    netlist_graph_range range;
    range.Minf = 0.1 * wc;
    range.Maxf = 10 * wc;
    range.Mint = 0;
    range.Maxt = 60 / wc;
    auto has = [](const std::vector<std::string>& lines, const std::string& text) {
        for (const std::string& l : lines)
            if (l == text) return true;
        return false;
    };
    std::vector<std::string> lines;
    for (int dispres : {0, 1}) {
        c->dispres = static_cast<std::uint8_t>(dispres);
        write_netlist_analysis(*c, range, lines);
        EXPECT_TRUE(has(lines, "* Losses: Fixed Resistances at 1 MHz")) << dispres;
        for (const std::string& l : lines) {
            EXPECT_EQ(l.find("hertz"), std::string::npos) << l;
            EXPECT_EQ(l.find("Constant"), std::string::npos) << l;
        }
    }
    write_netlist_analysis(*ideal, range, lines);
    for (const std::string& l : lines) EXPECT_EQ(l.find("Losses:"), std::string::npos) << l;
}

// The transfer function in s (rad/s), from which "Time" is computed, equals the frequency
// windows' analysis on the jw axis at every frequency, DC included: both take each part's Q as
// the resistance of its loss frequency. A low pass (every part at the cut-off), a band pass of
// series and shunt pairs (each part at its pair's resonance) and a ladder whose pairs resonate
// at three different frequencies.
TEST(CircuitResponse, TransferFunctionEqualsTheAnalysisAtEveryFrequency)
{
    graph_guard guard;
    using namespace calvera::testing;
    struct one {
        const char* name;
        std::unique_ptr<circuit> c;
    };
    std::vector<one> cases;
    cases.push_back({"butterworth3 Q 20/200", lossy_butterworth3(20, 200)});
    cases.push_back({"band pass", ladder(band_pass(chebyshev_g(3, 0.5L), R0, 3 * wc, wc), 'V', R0, R0, 3 * wc)});
    cases.push_back({"staggered pairs",
                     ladder({{L, S, 2e-5L}, {C, S, 1.0L / (wc * wc * 2e-5L)}, {L, P, 1e-6L},
                             {C, P, 1.0L / (4 * wc * wc * 1e-6L)}, {L, S, 3e-5L}, {C, S, 1.0L / (9 * wc * wc * 3e-5L)}},
                            'V', R0, R0, wc)});
    for (one& k : cases) {
        SCOPED_TRACE(k.name);
        circuit& c = *k.c;
        c.nores = 0;
        c.param.prg = c.param.prl = R0;
        param p;
        p.qind = 20;
        p.qcap = 200;
        c.regroup_elements();
        c.assign_part_losses(p);
        const port_options o = lumped_port_options(c, false);
        const poly2l h = lumped_transfer_function(c, o);
        ASSERT_EQ(h.val, 1);
        for (double x : {0.0, 1e-4, 0.3, 1.0, 2.0, 3.0, 3.3, 10.0}) {
            const long double w = x * wc;
            const complexl got = h.evaluate(complexl(0, w));
            const complexl want = shown_transfer(lumped_port_analysis(c)(w), o);
            EXPECT_NEAR(static_cast<double>(got.re), static_cast<double>(want.re), 1e-11) << x;
            EXPECT_NEAR(static_cast<double>(got.im), static_cast<double>(want.im), 1e-11) << x;
        }
    }
}

// ---- the range a circuit window's graphs plot ----

enum class band { low, high, pass, stop, none };

struct range_case {
    const char* name;
    band cls;
    double w0, width;          // cut-off or centre, band width (rad/s)
    double minf, maxf;         // the main window's range (rad/s)
    bool automatic;            // the automatic graph limits
    double decades;
    bool fitted;               // the design's own range is plotted
};

param design_of(const range_case& c)
{
    param p{};
    p.lopas = c.cls == band::low;
    p.hipas = c.cls == band::high;
    p.bpass = c.cls == band::pass;
    p.bstop = c.cls == band::stop;
    p.cutfr = c.w0;
    p.bw = c.width;
    // Corners geometric about the centre, width apart.
    const double upper = c.width / 2 + std::sqrt(c.width * c.width / 4 + c.w0 * c.w0);
    p.bw2 = c.width > 0 ? upper : 0;
    p.bw1 = c.width > 0 ? c.w0 * c.w0 / upper : 0;
    return p;
}

class CircuitWindowRange : public ::testing::TestWithParam<range_case> {
protected:
    void SetUp() override
    {
        saved_ = {minf, maxf, mint, maxt, freq_decades};
        saved_bytes_ = {auto_freq_scale, logdef, lhz};
        saved_points_ = freq_points;
    }
    void TearDown() override
    {
        minf = saved_[0];
        maxf = saved_[1];
        mint = saved_[2];
        maxt = saved_[3];
        freq_decades = saved_[4];
        auto_freq_scale = saved_bytes_[0];
        logdef = saved_bytes_[1];
        lhz = saved_bytes_[2];
        freq_points = saved_points_;
    }
    std::array<double, 5> saved_{};
    std::array<std::uint8_t, 3> saved_bytes_{};
    int saved_points_ = 0;
};

TEST_P(CircuitWindowRange, PlotsTheShownDesignUnlessTheUsersRangeShowsIt)
{
    const range_case& c = GetParam();
    minf = c.minf;
    maxf = c.maxf;
    mint = 0;
    maxt = 3e-3;
    freq_points = 300;
    logdef = 1;
    lhz = 1;
    auto_freq_scale = c.automatic ? 1 : 0;
    freq_decades = c.decades;
    const param p = design_of(c);
    const circuit_graph_range r = circuit_window_range(p);
    EXPECT_EQ(r.fitted, c.fitted);
    EXPECT_EQ(r.grid.points, 300);
    EXPECT_TRUE(r.grid.logarithmic && r.grid.hertz);
    if (!c.fitted) {
        // The main window's range and time range as they stand.
        EXPECT_EQ(r.grid.minf, c.minf);
        EXPECT_EQ(r.grid.maxf, c.maxf);
        EXPECT_EQ(r.maxt, 3e-3);
        return;
    }
    // A decade count the automatic limits refuse (0 here) counts as their start value, 2.
    const double h = std::pow(10.0, (c.decades > 0 ? c.decades : 2) / 2);
    const double lo = static_cast<double>(r.grid.minf), hi = static_cast<double>(r.grid.maxf);
    if (c.cls == band::low || c.cls == band::high) {
        EXPECT_NEAR(lo, c.w0 / h, 1e-12 * c.w0);
        EXPECT_NEAR(hi, c.w0 * h, 1e-12 * c.w0 * h);
    } else {
        // Both ends at the prototype frequency h of the class transformation, geometric about
        // the centre.
        for (double w : {lo, hi}) EXPECT_NEAR(std::abs(w / c.w0 - c.w0 / w) * c.w0 / c.width, h, 1e-9 * h) << w;
        EXPECT_NEAR(lo * hi, c.w0 * c.w0, 1e-12 * c.w0 * c.w0);
    }
    // The time span of the automatic limits, in seconds of the hertz display: decades over the
    // cut-off, or over half the band width.
    const double f = (c.cls == band::pass || c.cls == band::stop ? c.width / 2 : c.w0) / (2 * M_PI);
    EXPECT_EQ(r.mint, 0.0);
    EXPECT_NEAR(r.maxt, h / f, 1e-12 * h / f);
    // A time range the user typed for this design stays with the design's own frequency range
    // (unless the automatic limits are on: they set the time range themselves); one set for
    // another design, ending more than the decades' factor away from the span, gives way.
    const double span = h / f;
    struct typed_case {
        double from, to;  // over the span
        bool kept;
    };
    for (const typed_case& t : {typed_case{0, 0.5, true}, typed_case{0.1, 0.5, true}, typed_case{0, 1.01 / h, true},
                                typed_case{0, 0.99 * h, true}, typed_case{0, 0.99 / h, false}, typed_case{0, 1.01 * h, false},
                                typed_case{1.5, 2, false}}) {
        SCOPED_TRACE(std::to_string(t.from) + " to " + std::to_string(t.to));
        mint = t.from * span;
        maxt = t.to * span;
        const circuit_graph_range typed = circuit_window_range(p, true);
        EXPECT_EQ(typed.fitted, true);
        EXPECT_EQ(typed.grid.minf, r.grid.minf);
        EXPECT_EQ(typed.grid.maxf, r.grid.maxf);
        const bool kept = t.kept && !c.automatic;
        EXPECT_EQ(typed.mint, kept ? mint : 0.0);
        EXPECT_NEAR(typed.maxt, kept ? maxt : span, 1e-12 * span);
        // Not typed (the start values): the span, whatever the range.
        EXPECT_NEAR(circuit_window_range(p, false).maxt, span, 1e-12 * span);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CircuitWindowRange,
    ::testing::Values(
        range_case{"low pass inside the range", band::low, 1e6, 0, 1e5, 1e7, false, 2, false},
        range_case{"low pass, range zoomed into the pass band", band::low, 1e6, 0, 2e5, 9e5, false, 2, false},
        range_case{"low pass, range far below it", band::low, 1e9, 0, 1e5, 1e7, false, 2, true},
        range_case{"low pass, range above it", band::low, 1e6, 0, 2e6, 1e8, false, 2, true},
        range_case{"high pass inside the range", band::high, 1e6, 0, 1e5, 1e7, false, 2, false},
        range_case{"high pass, range below it", band::high, 1e6, 0, 1e3, 9e5, false, 2, true},
        range_case{"band pass far above the range", band::pass, 2e7, 2e6, 1e5, 1e7, false, 2, true},
        range_case{"band pass, range over its band", band::pass, 1e6, 2e5, 1e5, 1e7, false, 2, false},
        range_case{"band pass, range between its stop band and band", band::pass, 1e6, 1e5, 1e5, 9e5, false, 2, true},
        range_case{"band stop far below the range", band::stop, 1e6, 5e5, 1e7, 1e8, false, 2, true},
        range_case{"band pass with the automatic limits", band::pass, 1e6, 2e5, 1e5, 1e7, true, 2, true},
        range_case{"low pass with the automatic limits: the same range", band::low, 1e6, 0, 1e5, 1e7, true, 2, false},
        range_case{"four decades", band::low, 1e6, 0, 1e9, 1e10, false, 4, true},
        range_case{"a refused decade count takes two", band::high, 1e6, 0, 1e8, 1e9, false, 0, true},
        range_case{"no usable frequency keeps the range", band::none, 0, 0, 1e5, 1e7, true, 2, false}),
    [](const ::testing::TestParamInfo<range_case>& i) {
        std::string n = i.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace

}  // namespace circuit_response_test_file

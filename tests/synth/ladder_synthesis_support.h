// Design set-up, state guard and the round-trip measures for the tests of the passive ladder
// synthesis: a low-pass design on a closed-form prototype (Butterworth or Chebyshev I poles and
// K(s)), its Z(s) from the reflection computation, and a call of the synthesis with circuits of
// the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "approx/main_window_controls.h"
#include "approx/transfer_gs.h"
#include "approx/transfer_test_support.h"
#include "design/design_state.h"
#include "numeric/notice.h"
#include "synth/ladder_synthesis.h"
#include "synth/synthesis_controls.h"

namespace ladder_test {

using transfer_test::cld;
inline constexpr long double eps = std::numeric_limits<long double>::epsilon();
inline constexpr long double pi = 3.14159265358979323846264338327950288L;

// The specification block as the main window fills it, from the design globals.
inline void fill_from_globals(param& p)
{
    p.itype = itype;
    p.itypes = itypes;
    p.norder = norder;
    p.norderhi = norderhi;
    p.lopas = lopas;
    p.hipas = hipas;
    p.bpass = bpass;
    p.bstop = bstop;
    p.diplex = diplex;
    p.diplex2 = diplex2;
    p.prg = rgvalue;
    p.prl = rlvalue;
    p.TRg = static_cast<double>(TRg);
    p.TRl = static_cast<double>(TRl);
    p.cutfr = cutfr;
    p.bw = bw;
    // The part Qs, as the main window's fill takes them from the parasitics page.
    p.qind = qind;
    p.qcap = qcap;
}

// The run flags and result globals of the synthesis, saved and put back, and the hook tables
// reset for the test.
class synthesis_guard {
public:
    synthesis_guard()
        : ok_(synthesis_ok), shown_(notice_shown), quiet_(quiet_synthesis), active_(active_ladder_mode),
          diplex_(active_ladder_diplex), circuit_(circuit_context), ideal_(ideal_context),
          full_(custom_zeros_full), auto_(auto_update), controls_(synthesis_controls),
          allzero_(std::make_unique<rootl>(allzero)), gsallzero_(std::make_unique<rootl>(gsallzero)),
          synth_zeros_(std::make_unique<rootl>(synth_zeros)), qcap_(qcap), qind_(qind),
          main_(main_controls)
    {
        synthesis_controls = synthesis_control_links{};
        main_controls.fill_param_from_main = &fill_from_globals;
        notice_shown = 0;
        quiet_synthesis = active_ladder_mode = active_ladder_diplex = 0;
        auto_update = 0;
        allzero.clear();
        gsallzero.clear();
        qcap = qind = 0;
    }
    ~synthesis_guard()
    {
        synthesis_ok = ok_;
        notice_shown = shown_;
        quiet_synthesis = quiet_;
        active_ladder_mode = active_;
        active_ladder_diplex = diplex_;
        circuit_context = circuit_;
        ideal_context = ideal_;
        custom_zeros_full = full_;
        auto_update = auto_;
        synthesis_controls = controls_;
        allzero = *allzero_;
        gsallzero = *gsallzero_;
        synth_zeros = *synth_zeros_;
        qcap = qcap_;
        qind = qind_;
        main_controls = main_;
    }
    synthesis_guard(const synthesis_guard&) = delete;
    synthesis_guard& operator=(const synthesis_guard&) = delete;

private:
    std::uint8_t ok_, shown_, quiet_, active_, diplex_, circuit_, ideal_, full_, auto_;
    synthesis_control_links controls_;
    std::unique_ptr<rootl> allzero_, gsallzero_, synth_zeros_;
    double qcap_, qind_;
    main_window_controls main_;
};

// Chebyshev polynomial T_n as coefficients, constant term first.
inline std::vector<long double> chebyshev_t(int n)
{
    std::vector<long double> a{1}, b{0, 1};
    if (n == 0) return a;
    for (int k = 2; k <= n; ++k) {
        std::vector<long double> c(k + 1, 0);
        for (std::size_t i = 0; i < b.size(); ++i) c[i + 1] += 2 * b[i];
        for (std::size_t i = 0; i < a.size(); ++i) c[i] -= a[i];
        a = b;
        b = c;
    }
    return b;
}

inline long double ripple_factor(long double ripple_db)
{
    return std::sqrt(std::pow(10.0L, ripple_db / 10) - 1);
}

struct design_case {
    const char* name;
    int type;              // 2 Butterworth, 3 Chebyshev I
    int n;
    long double ripple_db; // Chebyshev I
    long double ratio;     // source over load as entered
};

inline void PrintTo(const design_case& c, std::ostream* os)
{
    *os << c.name;
}

// The natural source-over-load ratio c^2 = coth^2(beta / 4) of an even-order Chebyshev I ladder
// (the load of the closed-form ladder with its source of 1).
inline long double chebyshev_even_ratio(long double ripple_db)
{
    const long double beta = std::log(1.0L / std::tanh(ripple_db / (40.0L / std::log(10.0L))));
    const long double c = 1.0L / std::tanh(beta / 4.0L);
    return c * c;
}

inline constexpr double load = 50.0;

inline bool even_chebyshev(const design_case& d)
{
    return d.type == 3 && d.n % 2 == 0;
}

// A low-pass design of the case on its closed-form prototype, with G(s), rho(s) and Z(s) built
// for the case's terminations (load 50 ohm). The specification block of `c` is filled as the
// main window fills the result slots.
enum class filter_class { low_pass, high_pass, band_pass, band_stop };

inline void design_between(const design_case& d, double load_ohm, double source_ohm,
                           filter_class cls = filter_class::low_pass, double fo = 1.0, double width = 0.0)
{
    transfer_test::plain_design(d.type, d.n, fo);
    if (width != 0.0) transfer_test::set_band(fo, width);
    lopas = cls == filter_class::low_pass;
    hipas = cls == filter_class::high_pass;
    bpass = cls == filter_class::band_pass;
    bstop = cls == filter_class::band_stop;
    polyl k(d.n);
    if (d.type == 2) {
        transfer_test::set_all_pole_prototype(transfer_test::butterworth_poles(d.n));
        k.co[d.n] = 1;  // K(s) = s^n
    } else {
        const long double e = ripple_factor(d.ripple_db);
        dbrip = -d.ripple_db;
        transfer_test::set_all_pole_prototype(transfer_test::chebyshev_poles(d.n, e));
        // K(s) = T_n(s / j) j^n / 2^(n - 1), monic like the pole polynomial E(s): then
        // |E(jw)|^2 = |K(jw)|^2 + 1 / (e 2^(n - 1))^2. Only every other power is present, and
        // the powers n, n - 2, ... take the signs of j^n / j^i.
        const std::vector<long double> t = chebyshev_t(d.n);
        const long double scale = std::ldexp(1.0L, 1 - d.n);
        for (int i = 0; i <= d.n; ++i) {
            const int q = (d.n - i) / 2;
            k.co[i] = (d.n - i) % 2 == 0 ? (q % 2 == 0 ? t[i] : -t[i]) * scale : 0.0L;
        }
    }
    ks.clear();
    ks.num = k;
    ks.den = constant_poly(1);
    ks.val = 1;
    // The ripple factor that goes with K as the design's generators leave it,
    // |G|^2 = 1 / (1 + atten^2 |K / K(j)|^2): e for Chebyshev I (|K(j)| = 2^(1 - n), the pole
    // polynomial's constant 1 / (e 2^(n - 1))), 1 for Butterworth. The reflection of a design
    // between unequal terminations is built from it; a wrong factor gives a wrong Z(s).
    atten = d.type == 2 ? 1.0L : ripple_factor(d.ripple_db);
    gprzero.clear();
    rlvalue = load_ohm;
    rgvalue = source_ohm;
    // The specification block carries the terminations as entered; the builder of G(s) may
    // lower the source resistance of the design (even-order Chebyshev I) but not the entry.
    gs.param.prg = rgvalue;
    gs.param.prl = rlvalue;
    compute_transfer_gs();
    ASSERT_EQ(gs.val, 1);
    gs.param.prg = source_ohm;
    gs.param.prl = rlvalue;
    ro.val = 0;
}

inline void design(const design_case& d, filter_class cls = filter_class::low_pass, double fo = 1.0,
                   double width = 0.0)
{
    design_between(d, load, static_cast<double>(d.ratio * load), cls, fo, width);
}

// The circuits of one call: the ladder, its dual, the output pair and the eighteen
// coupled-resonator places.
struct call_circuits {
    std::vector<circuit> c = std::vector<circuit>(22);
    circuit& ladder() { return c[0]; }
    circuit& dual() { return c[1]; }
    circuit& out() { return c[2]; }
    circuit& dual_out() { return c[3]; }
};

inline void synthesize(poly2l& z, call_circuits& k)
{
    // The specification blocks as the main window fills them (the test's double when set).
    void (*fill)(param&) = main_controls.fill_param_from_main != nullptr ? main_controls.fill_param_from_main
                                                                          : &fill_from_globals;
    for (circuit& x : k.c) {
        x.clear();
        fill(x.param);
        x.val = 1;
    }
    auto& c = k.c;
    synthesize_filter_circuit(z, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11],
                              c[12], c[13], c[14], c[15], c[16], c[17], c[18], c[19], c[20], c[21]);
}

// The ladder for the analysis: lossless, driven by a voltage source.
inline circuit analysed(const circuit& c)
{
    circuit a = c;
    a.nores = 1;
    a.src = 'V';
    return a;
}

// The ladder at a load of 1 ohm (source as the ratio), lossless, for the analysis of designs
// whose elements are at the normalised level.
inline circuit normalised(const circuit& c)
{
    return analysed(c);
}

// The element values at 1 ohm: inductors over the load resistance, capacitors times it.
inline long double normalised_value(const circuit& c, int i)
{
    return c.typ[i] == circuit::inductor ? c.siz[i] / c.rl : c.siz[i] * c.rl;
}

// |S21| between the ladder's own terminations.
inline long double s21(const circuit& c, long double w)
{
    return 2.0L * std::sqrt(c.rg / c.rl) * abs(c.transfer_at(w));
}

inline long double s11(const circuit& c, long double w)
{
    const complexl z = c.input_impedance_at(w);
    return abs((z - c.rg) / (z + c.rg));
}

// The designs of the tables whose ladder has an inductor or capacitor of no positive value (a
// negative element that no order of the zeros avoids; the response was the design's, but no such
// ladder can be built). The run refuses them: "Error!" / "Circuit is not implementable".
inline bool unbuildable_design(const std::string& name)
{
    static const std::set<std::string> names = {
        // Hourglass low passes: steep with a low ripple.
        "LowPass5_Ripple01_Steep", "LowPass7_Ripple01_Steep",
        // Off-axis zeros (a negative end inductor beside the quadruplets).
        "DefaultSequence_Order9", "Order11_TwoQuadrupletsAndAxisZero",
        // Two-sided band designs with zeros on one side or the other.
        "InverseChebyshev7", "Closing5_3_TwoBelow", "Pairs6_6_OddZeros", "BothSides7_5", "EllipticBothSides7_5",
        "Order5_3_TwoZeros"};
    return names.count(name) != 0;
}

// The state the refusal of an unbuildable ladder leaves.
template <class Sink>
void expect_refused_as_unbuildable(const Sink& sink, const circuit& ladder)
{
    EXPECT_EQ(synthesis_ok, 0);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "Error!");
    EXPECT_EQ(sink.notices[0].line1, "Circuit is not implementable");
    EXPECT_EQ(ladder.val, 0);
}

// A parameterised test of whole synthesis runs: the result tables are empty before and after,
// and the design, synthesis and notice state is put back.
template <class Param>
class SynthesisRunTest : public ::testing::TestWithParam<Param> {
protected:
    SynthesisRunTest() { clear_tables(); }
    ~SynthesisRunTest() override { clear_tables(); }
    static void clear_tables()
    {
        for (circuit_table* t : {&cir, &cir_bas, &cir_def})
            for (circuit& c : *t) c.clear();
    }
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
};

}  // namespace ladder_test

#pragma once
// A design of the program's own prototype chain (Butterworth or Chebyshev I with 0.5 dB ripple,
// low, high or band pass at 1 kHz), its G(s) computed by the continuous-transfer driver, with
// the active page's controls and the termination edits installed; and the checks the ladder
// forms ("Leap Frog", "GIC Ladder") are held to: the response is G(s) times one real constant,
// and it has the shape of the doubly terminated LC ladder of the same design, computed here by
// its own ABCD chain.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "active/active_synthesis.h"
#include "active/stage_synthesis.h"
#include "active_controls_fixture.h"
#include "active_design_fixture.h"
#include "approx/prototype_update.h"
#include "approx/transfer_driver_support.h"
#include "design/main_values.h"
#include "platform/handler_guard.h"
#include "synth/ladder_synthesis.h"
#include "synth/ladder_synthesis_support.h"

namespace ladder_forms {

enum class cls { low, high, band, stop };

inline const char* name_of(cls c) { return c == cls::low ? "lp" : c == cls::high ? "hp" : c == cls::band ? "bp" : "bs"; }

inline constexpr double w0 = 2.0 * M_PI * 1000.0;

// The main window's parameter fill as the drivers see it, with the terminations and the band
// edges the active synthesis reads.
inline void fill_with_band_edges(param& p)
{
    driver_tests::test_fill_param(p);
    p.prg = rgvalue;
    p.prl = rlvalue;
    p.TRg = static_cast<double>(TRg);
    p.TRl = static_cast<double>(TRl);
}

struct design_fixture {
    driver_tests::driver_state_guard state;
    ladder_test::synthesis_guard synthesis;
    active_controls_fixture controls;
    byte_guard<double> q1{rsind}, q2{rscap}, q3{rpind}, q4{rpcap};
    TEdit* source = controls.edit("50");
    TEdit* load = controls.edit("75");
    std::unique_ptr<poly2l> g = std::make_unique<poly2l>();

    // type 1 Bessel, 2 Butterworth, 3 Chebyshev I, 5 Chebyshev II, 6 elliptic (stop band from
    // twice the edge); a band pass or stop of relative width 0.4 (as scipy's designs in
    // active_designs.inc), its edges as the band edits give them.
    design_fixture(int type, cls c, int n, double width = 0.4)
    {
        const bool band = c == cls::band || c == cls::stop;
        driver_tests::driver_design(type,
                                    c == cls::low    ? driver_tests::filter_class::low
                                    : c == cls::high ? driver_tests::filter_class::high
                                    : c == cls::band ? driver_tests::filter_class::band
                                                     : driver_tests::filter_class::stop,
                                    n, w0, band ? width * w0 : 0.0, 0.0);
        if (band) {
            bw2 = (std::sqrt(bw * bw + 4.0 * cutfr * cutfr) + bw) / 2.0;
            bw1 = cutfr * cutfr / bw2;
        }
        main_controls.fill_param_from_main = &fill_with_band_edges;
        implementation = implementation_flags{};
        implementation.active = 1;
        rgvalue = 50.0;
        rlvalue = 75.0;
        main_controls.GenResistor = source;
        main_controls.LoadResistor = load;
        // "Final Gain Stage" as the page starts: a ladder between equal terminations loses half
        // its voltage, which only a gain stage gives back (without it the run is refused).
        controls.links.Afingain->SetChecked(true);
        {
            byte_guard<std::uint8_t> busy(design_busy, std::uint8_t{1});
            gs.clear();
            update_prototype();
            compute_continuous_transfer();
        }
        *g = gs;
    }
    // Top capacitors of a GIC ladder: "Top Caps" ticked keeps them (both terminations).
    void top_caps(bool on) { controls.links.TopCaps->SetChecked(on); }
    std::unique_ptr<Actcir> build(int code)
    {
        auto a = std::make_unique<Actcir>();
        result = synthesize_active_filter(*a, 10000.0L, 1.0L, code);
        return a;
    }
    int result = -1;
};

inline std::vector<long double> log_points(long double lo, long double hi, int n)
{
    std::vector<long double> xs(n);
    for (int i = 0; i < n; ++i) xs[i] = lo * std::pow(hi / lo, static_cast<long double>(i) / (n - 1));
    return xs;
}

// The response of `a` over 200 log-spaced points from w0/20 to 20 w0 against f(x): one real
// constant within tol (relative to the largest |f| of the sweep). f is read once a point.
template <class F, class H>
::testing::AssertionResult same_shape(const H& h, const F& f, long double tol)
{
    const std::vector<long double> xs = log_points(w0 / 20.0, w0 * 20.0, 200);
    std::vector<decltype(f(w0))> fs;
    fs.reserve(xs.size());
    long double peak = 0, x_ref = w0;
    for (long double x : xs) {
        fs.push_back(f(x));
        const long double m = std::abs(fs.back());
        if (m > peak) {
            peak = m;
            x_ref = x;
        }
    }
    bool valid = true;
    // x_ref is w0 itself only where no point has a peak above 0.
    const std::size_t i_ref = static_cast<std::size_t>(std::find(xs.begin(), xs.end(), x_ref) - xs.begin());
    const std::complex<long double> r = h(x_ref, valid) / (i_ref < xs.size() ? fs[i_ref] : f(x_ref));
    if (!valid) return ::testing::AssertionFailure() << "response refused";
    if (std::abs(r.imag()) > tol * std::abs(r))
        return ::testing::AssertionFailure() << "complex constant " << static_cast<double>(r.real()) << " "
                                             << static_cast<double>(r.imag());
    const long double c = r.real();
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const long double x = xs[i];
        const std::complex<long double> got = h(x, valid);
        if (!valid) return ::testing::AssertionFailure() << "refused at " << static_cast<double>(x);
        if (std::abs(got - fs[i] * c) > tol * std::abs(c) * peak)
            return ::testing::AssertionFailure() << "ratio " << static_cast<double>(std::abs(got / fs[i]) / std::abs(c))
                                                 << " at " << static_cast<double>(x / w0) << " w0";
    }
    return ::testing::AssertionSuccess();
}

// A response h(x, valid) computed once a frequency and read again from its table: the same
// circuit held to several truths on the same points is analysed once.
template <class H>
class remembered_response {
public:
    explicit remembered_response(H h) : h_(std::move(h)) {}
    std::complex<long double> operator()(long double x, bool& valid) const
    {
        auto it = seen_.find(x);
        if (it == seen_.end()) {
            bool ok = true;
            const std::complex<long double> v = h_(x, ok);
            it = seen_.emplace(x, std::make_pair(v, ok)).first;
        }
        if (!it->second.second) valid = false;
        return it->second.first;
    }

private:
    H h_;
    mutable std::map<long double, std::pair<std::complex<long double>, bool>> seen_;
};

inline auto circuit_response(Actcir& a)
{
    return [&a](long double x, bool& valid) {
        const complexl v = a.response_at(x, &valid);
        return std::complex<long double>(v.re, v.im);
    };
}

// The response of a GIC ladder by the nodal path (op-amps by the near-ideal default model) and by
// the ladder sweep (ideal op-amps).
inline auto nodal_response(Actcir& a)
{
    return [&a](long double x, bool& valid) {
        byte_guard<std::uint8_t> model(a.LAmp, std::uint8_t{1});
        const complexl v = a.response_at(x, &valid);
        return std::complex<long double>(v.re, v.im);
    };
}

inline auto sweep_response(Actcir& a)
{
    return [&a](long double x) {
        bool valid = true;
        const complexl v = a.response_at(x, &valid);
        return valid ? std::complex<long double>(v.re, v.im) : std::complex<long double>(0.0L);
    };
}

inline auto function_of(const poly2l& g)
{
    return [&g](long double x) {
        const complexl v = g.evaluate(complexl(0.0L, x));
        return std::complex<long double>(v.re, v.im);
    };
}

// scipy's G(s) of the same design (active_designs.inc), or nullptr when the table has none.
inline const active_design* scipy_design(int type, cls c, int n)
{
    if (type != 2 && type != 3) return nullptr;
    const std::string name = std::string(type == 2 ? "butter" : "cheby1") + std::to_string(n) + "_" + name_of(c);
    for (const active_design& d : active_designs)
        if (name == d.name) return &d;
    return nullptr;
}

inline auto zpk_of(const active_design* d)
{
    return [d](long double x) {
        const complexl v = active_test::zpk_function{d}.evaluate(complexl(0.0L, x));
        return std::complex<long double>(v.re, v.im);
    };
}

// The LC ladder of the design between 1-ohm terminations, as the passive synthesis builds it.
inline std::unique_ptr<circuit> passive_ladder()
{
    auto A = std::make_unique<circuit>();
    auto B = std::make_unique<circuit>();
    auto V = std::make_unique<circuit[]>(18);
    A->clear();
    B->clear();
    byte_guard<double> rg(rgvalue, 1.0), rl(rlvalue, 1.0);
    byte_guard<std::uint8_t> quiet(quiet_synthesis, std::uint8_t{1}), mode(active_ladder_mode, std::uint8_t{1});
    byte_guard<std::uint8_t> hold(gs_hold, std::uint8_t{1});
    synthesize_filter_circuit(zs, *A, *B, *A, *B, V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7], V[8], V[9], V[10],
                              V[11], V[12], V[13], V[14], V[15], V[16], V[17]);
    return A;
}

// The voltage over the load of a ladder of capacitors (typ 2), inductors (typ 3) and resonators
// (typ 5: inductance tl, capacitance tc), series (ori 1) or shunt (ori 0), between its source
// and load resistances: its ABCD chain.
inline std::complex<long double> ladder_transfer(const circuit& c, long double x)
{
    using cl = std::complex<long double>;
    const cl s(0.0L, x);
    cl A = 1, B = c.rg, C = 0, D = 1;  // the source resistance in series
    for (int p = 1; p <= c.nele; ++p) {
        const long double v = c.siz[p];
        cl z = c.typ[p] == circuit::capacitor ? 1.0L / (s * v) : s * v;
        // A compound position: a series resonator as a shunt branch, a parallel one in series.
        if (c.typ[p] == circuit::compound)
            z = c.ori[p] == 1 ? 1.0L / (s * c.tc[p] + 1.0L / (s * c.tl[p])) : s * c.tl[p] + 1.0L / (s * c.tc[p]);
        if (c.ori[p] == 1) {
            B += A * z;
            D += C * z;
        } else {
            A += B / z;
            C += D / z;
        }
    }
    // Vs = A V + B I, with I = V / RL.
    return 1.0L / (A + B / static_cast<long double>(c.rl));
}

}  // namespace ladder_forms

namespace ladder_forms {

// The response of `a` against the design's G(s), scipy's G(s) of the design where the table
// has it (counted in `with_scipy`) and the LC ladder: the failures, one line each.
inline std::string against_three_truths(Actcir& a, const poly2l& g, const active_design* scipy, const circuit& ladder,
                                        long double tol, int& with_scipy)
{
    std::string failures;
    const remembered_response h(circuit_response(a));
    if (auto r = same_shape(h, function_of(g), tol); !r) failures += std::string("G(s) ") + r.message() + "; ";
    if (scipy != nullptr) {
        ++with_scipy;
        if (auto r = same_shape(h, zpk_of(scipy), tol); !r) failures += std::string("scipy ") + r.message() + "; ";
    }
    auto lc = [&ladder](long double x) { return ladder_transfer(ladder, x); };
    if (auto r = same_shape(h, lc, tol); !r) failures += std::string("LC ladder ") + r.message();
    return failures;
}

}  // namespace ladder_forms

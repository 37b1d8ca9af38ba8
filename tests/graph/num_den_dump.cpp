// Writes the Copy Num / Den text of five designs, each with its form, domain, digit count and
// the values of the function at five frequencies, for tools/check_num_den_round_trip.py, which
// parses the text, evaluates the vectors with numpy and compares.
//
// Output, per design:
//   design <name>
//   form standard|cascade|parallel
//   domain s|z
//   digits <N>
//   text
//   <the text, its CR LF line ends kept>
//   end
//   point <w> <Re G> <Im G>      (five lines: G(jw), or G(e^jw) in z)
#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "graph/coefficient_texts.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "numeric/sections.h"

namespace {

using cld = std::complex<long double>;

polyl from_roots(const std::vector<cld>& roots, long double gain)
{
    // The product of (x - r) over the roots, real for conjugate sets.
    std::vector<cld> c{1};
    for (const cld& r : roots) {
        std::vector<cld> next(c.size() + 1, 0);
        for (std::size_t i = 0; i < c.size(); ++i) {
            next[i + 1] += c[i];
            next[i] -= r * c[i];
        }
        c = next;
    }
    polyl p;
    p.or = static_cast<int>(c.size()) - 1;
    for (std::size_t i = 0; i < c.size(); ++i) p.co[i] = gain * c[i].real();
    return p;
}

std::vector<cld> butterworth_poles(int n)
{
    std::vector<cld> p;
    for (int k = 0; k < n; ++k) {
        const long double a = std::numbers::pi_v<long double> * (2 * k + n + 1) / (2 * n);
        p.emplace_back(std::cos(a), std::sin(a));
    }
    return p;
}

std::vector<cld> chebyshev_poles(int n, long double ripple_db)
{
    const long double e = std::sqrt(std::pow(10.0L, ripple_db / 10) - 1);
    const long double a = std::asinh(1 / e) / n;
    std::vector<cld> p;
    for (int k = 1; k <= n; ++k) {
        const long double t = std::numbers::pi_v<long double> * (2 * k - 1) / (2 * n);
        p.emplace_back(-std::sinh(a) * std::sin(t), std::cosh(a) * std::cos(t));
    }
    return p;
}

cld value(const poly2l& f, cld x)
{
    auto eval = [](const polyl& p, cld v) {
        cld s = 0;
        for (int j = p.or; j >= 0; --j) s = s * v + cld(p.co[j]);
        return s;
    };
    return eval(f.num, x) / eval(f.den, x);
}

void dump(const char* name, const char* form, bool z, int digits, const std::string& text, const poly2l& f,
          long double factor, const std::vector<long double>& freqs)
{
    std::printf("design %s\nform %s\ndomain %s\ndigits %d\ntext\n%s\nend\n", name, form, z ? "z" : "s", digits,
                text.c_str());
    for (long double w : freqs) {
        const cld x = z ? std::polar(1.0L, w) : cld(0, w);
        const cld g = factor * value(f, x);
        std::printf("point %.17Lg %.21Lg %.21Lg\n", w, g.real(), g.imag());
    }
}

}  // namespace

int main()
{
    const vector_names names;
    const std::vector<long double> analog{0.1L, 0.7L, 1.0L, 1.3L, 3.0L};
    const std::vector<long double> digital{0.05L, 0.4L, 1.0L, 2.0L, 3.0L};

    // 5th-order Butterworth low pass in standard form, 12 digits.
    auto bw = std::make_unique<poly2l>(polyl_one, from_roots(butterworth_poles(5), 1));
    auto none = std::make_unique<polyml>();
    dump("butterworth 5 standard", "standard", false, 12,
         continuous_num_den_text(*bw, *none, 1, 12, 1.0L, names), *bw, 1.0L, analog);

    // 4th-order 0.5 dB Chebyshev I low pass as a cascade with the source divider 1/2, 10 digits.
    auto ch = std::make_unique<poly2l>(polyl_one, from_roots(chebyshev_poles(4, 0.5L), 1));
    ch->num.co[0] = ch->den.co[0] / std::sqrt(std::pow(10.0L, 0.05L));
    auto ch_cascade = std::make_unique<polyml>(to_sections(*ch));
    dump("chebyshev 4 cascade", "cascade", false, 10, continuous_num_den_text(*ch, *ch_cascade, 2, 10, 0.5L, names),
         *ch, 0.5L, analog);

    // 4th-order Butterworth low pass with a transmission zero pair at s = +-2j, as a sum of
    // sections, 9 digits.
    auto zp = std::make_unique<poly2l>(from_roots({cld(0, 2), cld(0, -2)}, 0.25L),
                                       from_roots(butterworth_poles(4), 1));
    auto zp_cascade = std::make_unique<polyml>(to_sections(*zp));
    auto zp_parallel = std::make_unique<polyml>(to_parallel(*zp_cascade, *zp));
    dump("butterworth 4 with zeros parallel", "parallel", false, 9,
         continuous_num_den_text(*zp, *zp_parallel, 3, 9, 1.0L, names), *zp, 1.0L, analog);

    // A digital function with a numerator below the denominator order and a pole at the origin,
    // (0.2 z + 0.1) / (z^3 - 0.5 z^2 + 0.2 z), standard form, 12 digits.
    auto gz = std::make_unique<poly2l>(polyl(1, 0.0L), polyl(3, 0.0L));
    gz->num.co[0] = 0.1L;
    gz->num.co[1] = 0.2L;
    gz->den.co[1] = 0.2L;
    gz->den.co[2] = -0.5L;
    gz->den.co[3] = 1.0L;
    gz->param.z = 1;
    gz->param.sigdig = 12;
    const polyL taps;
    dump("digital standard", "standard", true, 12,
         discrete_num_den_text(gz->param, gz->param, *gz, taps, *none, 1, names), *gz, 1.0L, digital);

    // A digital 4th-order function from poles inside the unit circle as a cascade, 10 digits.
    auto dz = std::make_unique<poly2l>(from_roots({cld(-1), cld(-1), cld(0.5L)}, 0.05L),
                                       from_roots({cld(0.6L, 0.3L), cld(0.6L, -0.3L), cld(0.3L, 0.5L),
                                                   cld(0.3L, -0.5L)},
                                                  1));
    dz->param.z = 1;
    dz->param.sigdig = 10;
    auto dz_cascade = std::make_unique<polyml>(to_sections(*dz));
    dz_cascade->meml[1].param = dz->param;
    dump("digital cascade", "cascade", true, 10,
         discrete_num_den_text(dz->param, dz->param, *dz, taps, *dz_cascade, 2, names), *dz, 1.0L, digital);
    return 0;
}

// Lumped matching networks between complex terminations: the exact two- and three-element
// solutions at one frequency, the fit of a network's element values to the terminations over
// the table, the alternative topologies it is run on, and the reflection the results are
// scored by.
#include <cmath>
#include <memory>

#include "circuit/circuit.h"
#include "circuit/matching.h"
#include "circuit/matching_controls.h"
#include "circuit/reflection_rms.h"
#include "numeric/guarded.h"

matching_window_controls& matching_controls()
{
    static matching_window_controls controls;
    return controls;
}

namespace {

bool checked(const TCheckBox* box) { return box != nullptr && box->Checked(); }

// One element from its reactance at unit frequency: an inductor of value X for X >= 0, a
// capacitor of value -1/X otherwise. A zero reactance is an inductor of value 0 (a short).
void put_element(circuit& c, int i, long double X, std::uint8_t orientation)
{
    c.ori[i] = orientation;
    if (X >= c_0) {
        c.typ[i] = circuit::inductor;
        c.siz[i] = X;
    } else {
        c.typ[i] = circuit::capacitor;
        c.siz[i] = -c_1 / X;
    }
}

// Real roots of a2 x^2 + a1 x + a0 when the first root is (nearly) real and not zero:
// xa the larger and xb the smaller real part.
bool real_roots(long double a2, long double a1, long double a0, long double& xa, long double& xb)
{
    if (a2 == c_0) return false;
    const long double p = a1 / a2;
    const long double q = a0 / a2;
    const long double disc = p * p - 4 * q;
    long double re1, im1, re2;
    if (disc < c_0) {
        re1 = re2 = -p / 2;
        im1 = std::sqrt(-disc) / 2;
    } else {
        re1 = (-p + std::sqrt(disc)) / 2;
        re2 = (-p - std::sqrt(disc)) / 2;
        im1 = c_0;
    }
    if (!(std::fabs(im1) < 0.001L * std::fabs(re1))) return false;
    xa = re1 > re2 ? re1 : re2;
    xb = re1 > re2 ? re2 : re1;
    return true;
}

// The terminations of point 0: A = XL + Xs, B = Rs RL + Xs XL, D = Rs - RL, E = Rs XL - RL Xs.
struct match_terms {
    long double Rs, Xs, RL, XL, A, B, D, E;
};

match_terms terms_of(const circuit& c)
{
    match_terms t{};
    t.Rs = c.zs[0].re;
    t.Xs = c.zs[0].im;
    t.RL = c.zl[0].re;
    t.XL = c.zl[0].im;
    t.A = t.XL + t.Xs;
    t.B = t.Rs * t.RL + t.Xs * t.XL;
    t.D = t.Rs - t.RL;
    t.E = t.Rs * t.XL - t.RL * t.Xs;
    return t;
}

// The T of series x, shunt y, series K x for ratio K; false when its roots are not real.
bool tee_for_ratio(const match_terms& t, long double K, long double& xa, long double& xb)
{
    if (t.D == c_0) return false;
    const long double M = (K * t.Rs - t.RL) / t.D;
    return real_roots(K - (K + 1) * M, K * t.Xs + t.XL - (K + 1) * t.E / t.D - t.A * M,
                      t.B - t.A * t.E / t.D, xa, xb);
}

long double tee_shunt(const match_terms& t, long double K, long double x)
{
    return -(t.E + (K * t.Rs - t.RL) * x) / t.D;
}

// Fills circuit c with the T (pi false) or its Pi equivalent for the series reactance x;
// false, leaving it empty, when the Pi has no value (a zero shunt reactance).
bool fill_three(circuit& c, const match_terms& t, long double K, long double x, bool pi)
{
    const long double y = tee_shunt(t, K, x);
    c.nele = 0;
    if (!pi) {
        put_element(c, 1, x, circuit::series);
        put_element(c, 2, y, circuit::shunt);
        put_element(c, 3, K * x, circuit::series);
    } else {
        if (y == c_0) return false;
        const long double p1 = x + y + y / K;
        const long double s = x * (1 + K + K * x / y);
        put_element(c, 1, p1, circuit::shunt);
        put_element(c, 2, s, circuit::series);
        put_element(c, 3, K * p1, circuit::shunt);
    }
    c.nele = 3;
    return true;
}

// The ratios K tried after K = 1: 1.5^m up to 12, 1.5^-m down to 1/12, then the same
// negative ones; the scan is bounded by those limits.
int ratio_candidates(long double* out)
{
    int n = 0;
    out[n++] = c_1;
    for (long double K = 1.5L; K <= 12; K *= 1.5L) out[n++] = K;
    for (long double K = c_1 / 1.5L; K >= 1.0L / 12; K /= 1.5L) out[n++] = K;
    for (long double K = -c_1; K <= -1.0L / 12; K /= 1.5L) out[n++] = K;
    for (long double K = -1.5L; K >= -12; K *= 1.5L) out[n++] = K;
    return n;
}

// Loss settings of position i by the sign of its parameter, on the normalised scale.
void assign_losses(circuit& c, int i)
{
    const long double z = c.zbas != c_0 ? c.zbas : c_1;
    if (c.siz[i] > c_0) {
        c.sizq[i] = c.Lq;
        c.sizrs[i] = c.Lrs / z;
        c.sizrp[i] = c.Lrp / z;
    } else if (c.siz[i] < c_0) {
        c.sizq[i] = c.Cq;
        c.sizrs[i] = c.Crs / z;
        c.sizrp[i] = c.Crp / z;
    }
}

long double limited(long double x, long double bound)
{
    return x > bound ? bound : (x < -bound ? -bound : x);
}

}  // namespace

complexl circuit::reflection_at_index(int i) const
{
    if (i < 0 || i >= table_size) return cl_zero;
    return power_wave_reflection(input_impedance_at_index(i), zs[i]);
}

void circuit::reflection_rms_error()
{
    const int last = ntab < table_size ? ntab : table_size - 1;
    if (last <= 0) {
        roerr = abs(reflection_at_index(0));
        return;
    }
    const reflection_rms r = rms_reflection_over_table(
        zomega, last, [&](long double w) { return input_impedance_at(w); },
        [&](long double w) { return source_impedance_at(w); },
        [&](int i) { return reflection_power(reflection_at_index(i)); });
    roerr = r.swept;
    ptroerr = r.points;
}

bool build_two_element_match(circuit set[])
{
    const match_terms t = terms_of(set[1]);
    if (t.D == c_0) return false;
    long double xa, xb;
    bool any = false;
    // Form 1: series x at the source end, shunt y behind it.
    for (int k : {1, 2}) {
        set[k].nele = 0;
        set[k].ori[1] = circuit::series;
        set[k].ori[2] = circuit::shunt;
    }
    if (real_roots(t.RL / t.D, t.XL - t.E / t.D + t.A * t.RL / t.D, t.B - t.A * t.E / t.D, xa,
                   xb)) {
        for (int k : {1, 2}) {
            const long double x = k == 1 ? xa : xb;
            put_element(set[k], 1, x, circuit::series);
            put_element(set[k], 2, (t.RL * x - t.E) / t.D, circuit::shunt);
            set[k].nele = 2;
        }
        any = true;
    }
    // Form 2: shunt y at the source end, series x behind it.
    for (int k : {3, 4}) {
        set[k].nele = 0;
        set[k].ori[1] = circuit::shunt;
        set[k].ori[2] = circuit::series;
    }
    if (real_roots(-t.Rs / t.D, t.Xs - t.E / t.D - t.A * t.Rs / t.D, t.B - t.A * t.E / t.D, xa,
                   xb)) {
        for (int k : {3, 4}) {
            const long double x = k == 3 ? xa : xb;
            put_element(set[k], 1, -(t.Rs * x + t.E) / t.D, circuit::shunt);
            put_element(set[k], 2, x, circuit::series);
            set[k].nele = 2;
        }
        any = true;
    }
    return any;
}

bool build_three_element_match(circuit set[])
{
    long double ratios[64];
    const int count = ratio_candidates(ratios);
    for (int pass = 0; pass < 2; ++pass) {
        circuit& first = set[pass == 0 ? 1 : 3];
        circuit& second = set[pass == 0 ? 2 : 4];
        const match_terms t = terms_of(first);
        for (int r = 0; r < count; ++r) {
            first.nele = second.nele = 0;
            long double xa, xb;
            if (!tee_for_ratio(t, ratios[r], xa, xb)) continue;
            const bool pi = pass == 1;
            if (fill_three(first, t, ratios[r], xa, pi) &&
                fill_three(second, t, ratios[r], xb, pi))
                break;
            first.nele = second.nele = 0;
        }
    }
    return true;
}

long double circuit::fit_score(int last) const
{
    if (last < 0) return c_0;
    if (last >= table_size) last = table_size - 1;
    const TRadioGroup* distrib = matching_controls().Distrib;
    long double sum = c_0;
    if (distrib != nullptr && distrib->ItemIndex() != 0) {
        const long double w0 = zomega[0];
        const long double w1 = zomega[last];
        for (int d = 0; d <= 50; ++d) {
            const long double w = w0 + d * (w1 - w0) / 50;
            sum += reflection_power(
                power_wave_reflection(chain_impedance_from_load_at(w), source_impedance_at(w)));
        }
        return sum / 51;
    }
    for (int k = 0; k <= last; ++k)
        sum += reflection_power(power_wave_reflection(chain_impedance_from_load_point(k), zs[k]));
    const int points = ntab >= 0 ? ntab + 1 : last + 1;
    return sum / points;
}

bool circuit::fit_complex_terminations(bool search)
{
    // Without a termination table there is nothing to fit to.
    if (ntab < 0 || nele < 1 || nele > max_elements) return false;
    const int N = ntab < table_size ? ntab : table_size - 1;
    const int n = nele;
    long double X = c_0;
    for (int k = 0; k <= N; ++k) X += abs(zs[k]) + abs(zl[k]);
    X /= 2 * N + 2;

    auto best = std::make_unique<circuit>(*this);
    long double best_score = 1e300L;
    long double s = 1e300L;
    const long double h = 1e-6L;
    const auto score = [&]() {
        s = fit_score(N);
        if (s < best_score) {
            best_score = s;
            *best = *this;
        }
        return s;
    };

    // Start candidates: every sign pattern for up to four elements, eleven spread over the
    // patterns beyond. The pattern count is kept in 64 bits; positions past the 62nd take the
    // sign of the last bit.
    const int bits = n < 62 ? n : 62;
    const long long patterns = 1LL << bits;
    const long long stride = search ? (patterns / 10 > 1 ? patterns / 10 : 1) : patterns;
    for (long long k = 1; k <= patterns; k += stride) {
        if (search) {
            const auto bit = [&](int b) { return ((k >> (b < 62 ? b : 61)) & 1) != 0; };
            if (param.ztype1 != 0) {
                for (int i = 1; i <= n; ++i) {
                    siz[i] = bit(i - 1) ? X : -X;
                    assign_losses(*this, i);
                }
            } else if (param.ztype2 != 0) {
                for (int i = 1; i <= n; i += 2) {
                    const bool set = bit(i - 1);
                    siz[i] = set ? X : -X;
                    assign_losses(*this, i);
                    if (i + 1 <= n) {
                        siz[i + 1] = set ? -X : X;
                        assign_losses(*this, i + 1);
                    }
                }
            }
        }
        for (int pass = 0; s > 1e-4L && pass < 16; ++pass) {
            for (int i = 1; i <= n; ++i) {
                if (zlfix[i] != 0) continue;
                const long double s0 = score();
                siz[i] += h;
                assign_losses(*this, i);
                const long double s1 = fit_score(N);
                siz[i] -= h;
                assign_losses(*this, i);
                const long double g = (s1 - s0) / h;
                if (g == c_0) break;
                siz[i] -= limited(s0 / g, 0.315L);
                assign_losses(*this, i);
            }
        }
        if (!search) break;
    }

    *this = *best;
    int stalls = 0;
    for (int pass = 0; s > 1e-9L && pass < 1000 && stalls < 100; ++pass) {
        const long double previous = s;
        for (int i = 1; i <= n; ++i) {
            if (zlfix[i] != 0) continue;
            const long double s0 = score();
            siz[i] += h;
            assign_losses(*this, i);
            const long double sp = fit_score(N);
            siz[i] -= 2 * h;
            assign_losses(*this, i);
            const long double sm = fit_score(N);
            siz[i] += h;
            assign_losses(*this, i);
            const long double d1 = (sp - s0) / h;
            const long double d2 = (s0 - sm) / h;
            const long double q = (d1 - d2) / h;
            if (q == c_0) break;
            siz[i] -= limited(((d1 + d2) / 2) / q, 0.1L);
            assign_losses(*this, i);
        }
        if (std::fabs(s) > std::fabs(previous)) ++stalls;
    }
    *this = *best;

    for (int i = 1; i <= nele; ++i) {
        typ[i] = siz[i] > c_0 ? inductor : capacitor;
        if (siz[i] < c_0) siz[i] = -c_1 / siz[i];
        if (typ[i] == inductor) {
            sizq[i] = Lq;
            sizrs[i] = Lrs;
            sizrp[i] = Lrp;
            sizXr[i] = Lx;
        } else {
            sizq[i] = Cq;
            sizrs[i] = Crs;
            sizrp[i] = Crp;
            sizXr[i] = Cx;
        }
    }
    val = 1;

    if (param.ztype2 != 0) {
        for (int i = 1; i < nele; ++i) {
            if (ori[i] != ori[i + 1] || typ[i] != typ[i + 1]) continue;
            // Elements that add: series inductors and shunt capacitors; the others combine
            // like resistors in parallel.
            const bool adds = (ori[i] == series) == (typ[i] == inductor);
            siz[i] = adds ? siz[i] + siz[i + 1] : parl(siz[i], siz[i + 1]);
            if (lbal[i] != 0) bsiz[i] = adds ? bsiz[i] + bsiz[i + 1] : parl(bsiz[i], bsiz[i + 1]);
            shift_elements(i + 1, 1);
        }
    }
    return true;
}

std::uint8_t build_alternative_circuits(circuit slots[])
{
    for (int k = 1; k <= 8; ++k) slots[k].val = 0;
    const matching_window_controls& mc = matching_controls();
    int built = 0;
    for (int variant = 1; variant <= 4; ++variant) {
        const bool shunt_first = variant == 1 || variant == 3;
        const bool type2 = variant >= 3;
        const ::param& p = slots[built].param;
        const bool flag = shunt_first ? p.zfshunt != 0 : p.zfseries != 0;
        const bool box = type2 ? checked(mc.Type2) : checked(mc.Type1);
        if (!flag || !box || built >= 8) continue;
        ++built;
        circuit& c = slots[built];
        c.param.ztype1 = 1;
        c.param.ztype2 = type2 ? 1 : 0;
        const int n = c.nele < circuit::max_elements ? c.nele : circuit::max_elements;
        for (int i = 1; i <= n; ++i) {
            bool series_here;
            if (!type2) {
                series_here = ((i % 2) == 1) != shunt_first;  // 1: odd positions shunt
            } else {
                const int k = (i % 2) == 1 ? i : i - 1;     // pairs (k, k + 1), k odd
                const bool bit1 = (k & 2) != 0;
                series_here = shunt_first ? bit1 : !bit1;
            }
            c.ori[i] = series_here ? circuit::series : circuit::shunt;
        }
        c.fit_complex_terminations(true);
    }
    for (int k = built + 1; k <= 8; ++k) slots[k].nele = -1;
    return 0;
}

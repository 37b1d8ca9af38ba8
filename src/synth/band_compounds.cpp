// Band images of compound elements. The image of a prototype compound is worked out on the
// centre-normalised scale (band centre 1): with k = w0 / B (band pass) a prototype inductor x
// becomes a series pair k x, 1 / (k x) and a capacitor x a parallel pair k x, 1 / (k x); with
// q = B / w0 (band stop) an inductor becomes a parallel pair q x, 1 / (q x) and a capacitor a
// series pair 1 / (q x), q x. Every value is divided by w0 at the end to reach real frequencies.
//
// In all four cases (class, shunt or series compound) the image is a series pair L1, C1 and a
// parallel pair L2, C2: added for a shunt compound, in parallel for a series one. The split
// function F (admittance of a shunt image, impedance of a series image) is then
//   shunt:  F = C1 s (L2 C2 s^2 + 1) / D,   series: F = L2 s (L1 C1 s^2 + 1) / D,
//   D = L1 C1 L2 C2 s^4 + (L1 C1 + L2 C2 + L2 C1) s^2 + 1,
// whose two partial fractions N1 s / (s^2 + D0) are two series resonators (shunt) or two
// parallel tanks (series): the two-section form. Where that split is not wanted (non-positive
// values, or a shunt band-pass compound above a compound or a pair) the direct form keeps the
// image whole as one compound with a second tank and a placeholder resistor above it.

#include "synth/band_compounds.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <iterator>

namespace {

struct image_pairs {
    long double L1, C1;  // series pair
    long double L2, C2;  // parallel pair
};

image_pairs image_of(long double tl, long double tc, band_image cls, long double k)
{
    if (cls == band_image::pass)
        return {k * tl, 1.0L / (k * tl), 1.0L / (k * tc), k * tc};
    // Band stop, k = q: the capacitor gives the series pair, the inductor the parallel pair.
    return {1.0L / (k * tc), k * tc, k * tl, 1.0L / (k * tl)};
}

void clear_position(circuit& c, int p, std::uint8_t ori)
{
    c.typ[p] = circuit::compound;
    c.ori[p] = ori;
    c.ires[p] = 0;
    c.ltank2[p] = 0;
    c.siz[p] = 0;
}

// The prototype immittance of a compound with a second tank, F(x = s^2) = s (n1 + n3 x) /
// (1 + d2 x + d4 x^2): the admittance of a shunt compound (series tl, tc in series with the tank
// tl2 || tc2), the impedance of a series compound (tank tl || tc in parallel with tl2 + tc2).
struct double_tank_function {
    long double n1, n3, d2, d4;
};

double_tank_function prototype_function(long double tl, long double tc, long double tl2, long double tc2,
                                        bool shunt)
{
    const long double t2 = tl2 * tc2;
    const long double lc = tl * tc;
    if (shunt) return {tc, tc * t2, lc + t2 + tl2 * tc, lc * t2};
    return {tl, tl * t2, lc + t2 + tl * tc2, lc * t2};
}

// Four-root form: the image of a compound with a second tank is an immittance s h(s^2) whose
// h has four simple poles y in s^2, the two band images (y and 1/y) of each of the prototype's
// two poles x in s_p^2. With the prototype's partial fractions s_p sum rho / (s_p^2 - x):
//   band pass, s_p = k (y + 1) / s:  image poles  k^2 (y + 1)^2 - x y = 0,
//                                    residues     rho k (y + 1) / (2 k^2 (y + 1) - x);
//   band stop, s_p = q s / (1 + y):  image poles  q^2 y - x (1 + y)^2 = 0,
//                                    residues     rho q (1 + y) / (q^2 - 2 x (1 + y)).
// The poles are grouped in two by magnitude, the two of smaller |y| for the lower position:
// real poles (a prototype of positive values) give the two lower and the two upper band
// frequencies, complex ones (negative values, as an off-axis zero section has) a conjugate pair
// each. Each group r1 s / (s^2 - y1) + r2 s / (s^2 - y2) is again a compound with a second tank,
// read from the coefficients of its immittance s (N1 + N3 s^2) / (1 + D2 s^2 + D4 s^4).
band_compound_result convert_double_tank(circuit& c, int i, int lower, band_image cls, long double k,
                                         long double w0)
{
    using cplx = std::complex<long double>;
    const std::uint8_t ori = c.ori[i];
    const bool shunt = ori == circuit::shunt;
    const long double tl = c.tl[i], tc = c.tc[i], tl2 = c.tl2[i], tc2 = c.tc2[i];
    if (tl == 0.0L || tc == 0.0L || tl2 == 0.0L || tc2 == 0.0L) return band_compound_result::split_failed;
    const double_tank_function f = prototype_function(tl, tc, tl2, tc2, shunt);
    // Prototype poles: the roots x of d4 x^2 + d2 x + 1, without cancellation.
    const cplx disc = std::sqrt(cplx(f.d2 * f.d2 - 4.0L * f.d4, 0.0L));
    const cplx big = f.d2 >= 0.0L ? -(f.d2 + disc) / (2.0L * f.d4) : (-f.d2 + disc) / (2.0L * f.d4);
    const cplx x[2] = {1.0L / (f.d4 * big), big};
    if (std::abs(x[0] - x[1]) == 0.0L) return band_compound_result::split_failed;
    struct pole {
        cplx y, r;
    };
    pole poles[4];
    for (int j = 0; j < 2; ++j) {
        const cplx rho = (f.n1 + f.n3 * x[j]) / (f.d4 * (x[j] - x[1 - j]));
        // The image poles: a y^2 + b y + a' = 0 with product 1.
        cplx a2, b1;
        if (cls == band_image::pass) {
            a2 = k * k;
            b1 = 2.0L * k * k - x[j];
        } else {
            a2 = -x[j];
            b1 = k * k - 2.0L * x[j];
        }
        const cplx d = std::sqrt(b1 * b1 - 4.0L * a2 * a2);
        const cplx ya = std::abs(-b1 + d) >= std::abs(-b1 - d) ? (-b1 + d) / (2.0L * a2) : (-b1 - d) / (2.0L * a2);
        const cplx ys[2] = {ya, 1.0L / ya};
        for (int side = 0; side < 2; ++side) {
            const cplx y = ys[side];
            const cplx r = cls == band_image::pass ? rho * k * (y + 1.0L) / (2.0L * k * k * (y + 1.0L) - x[j])
                                                   : rho * k * (1.0L + y) / (k * k - 2.0L * x[j] * (1.0L + y));
            poles[2 * j + side] = {y, r};
        }
    }
    std::sort(std::begin(poles), std::end(poles),
              [](const pole& p, const pole& q) { return std::abs(p.y) < std::abs(q.y); });
    // The values of the compound of the group {p1, p2}; false when the group is not a real
    // function (its poles not paired with their conjugates) or a value is 0 or not finite.
    auto group_values = [&](const pole& p1, const pole& p2, long double* out) {
        // Over the constant term y1 y2 of the group's denominator (s^2 - y1)(s^2 - y2).
        const cplx d0 = p1.y * p2.y;
        const cplx co[4] = {-(p1.r * p2.y + p2.r * p1.y) / d0, (p1.r + p2.r) / d0, -(p1.y + p2.y) / d0, 1.0L / d0};
        long double re[4];
        for (int m = 0; m < 4; ++m) {
            if (!(std::fabs(co[m].imag()) <= std::abs(co[m]) * 1024 * std::numeric_limits<long double>::epsilon()))
                return false;
            re[m] = co[m].real();
        }
        const long double N1 = re[0], N3 = re[1], D2 = re[2], D4 = re[3];
        const long double t = N3 / N1;
        const long double first = N1;        // tc of a shunt, tl of a series compound
        const long double second = D4 / N3;  // tl of a shunt, tc of a series compound
        const long double third = (D2 - t - first * second) / N1;
        const long double fourth = t / third;
        // Centre-normalised values brought to real frequencies like every other element.
        out[0] = (shunt ? second : first) / w0;   // tl
        out[1] = (shunt ? first : second) / w0;   // tc
        out[2] = (shunt ? third : fourth) / w0;   // tl2
        out[3] = (shunt ? fourth : third) / w0;   // tc2
        for (int m = 0; m < 4; ++m)
            if (!std::isfinite(out[m]) || out[m] == 0.0L) return false;
        return true;
    };
    // The grouping by magnitude first; poles on the unit circle (conjugate images of one
    // prototype pole) may need another of the three groupings.
    static constexpr int groupings[3][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 1, 2}};
    long double vals[2][4];
    bool found = false;
    for (const auto& gr : groupings) {
        if (group_values(poles[gr[0]], poles[gr[1]], vals[0]) && group_values(poles[gr[2]], poles[gr[3]], vals[1])) {
            found = true;
            break;
        }
    }
    if (!found) return band_compound_result::split_failed;
    for (int g = 0; g < 2; ++g) {
        const int pos = lower + g;
        clear_position(c, pos, ori);
        c.ltank2[pos] = 1;
        c.tl[pos] = vals[g][0];
        c.tc[pos] = vals[g][1];
        c.tl2[pos] = vals[g][2];
        c.tc2[pos] = vals[g][3];
    }
    return band_compound_result::done;
}

}  // namespace

band_compound_result convert_band_compound(circuit& c, int i, int lower, band_image cls, long double B,
                                           long double w0, bool split_allowed)
{
    const int upper = lower + 1;
    const std::uint8_t ori = c.ori[i];
    const bool shunt = ori == circuit::shunt;
    const long double tl = c.tl[i];
    const long double tc = c.tc[i];
    const long double k = cls == band_image::pass ? w0 / B : B / w0;
    if (c.ltank2[i]) return convert_double_tank(c, i, lower, cls, k, w0);

    if (!(tl > 0.0L && tc > 0.0L && split_allowed)) {
        // Direct form: the whole image in the lower position (a series pair in series with a
        // parallel pair as a shunt branch; a parallel pair in parallel with a series pair as a
        // series arm), an open shunt or shorted series placeholder above it.
        const image_pairs p = image_of(tl, tc, cls, k);
        clear_position(c, lower, ori);
        c.ltank2[lower] = 1;
        if (shunt) {
            c.tl[lower] = p.L1 / w0;
            c.tc[lower] = p.C1 / w0;
            c.tl2[lower] = p.L2 / w0;
            c.tc2[lower] = p.C2 / w0;
        } else {
            c.tl[lower] = p.L2 / w0;
            c.tc[lower] = p.C2 / w0;
            c.tl2[lower] = p.L1 / w0;
            c.tc2[lower] = p.C1 / w0;
        }
        c.typ[upper] = circuit::resistor;
        c.ori[upper] = ori;
        c.ires[upper] = 0;
        c.ltank2[upper] = 0;
        c.siz[upper] = shunt ? static_cast<long double>(1e50) : static_cast<long double>(1e-50);
        return band_compound_result::done;
    }

    // Two-section form: F = (n3 s^3 + n1 s) / (d4 s^4 + d2 s^2 + 1), split over the two roots
    // u1, u2 (in s^2) of the denominator.
    const image_pairs p = image_of(tl, tc, cls, k);
    const long double d4 = p.L1 * p.C1 * p.L2 * p.C2;
    const long double d2 = p.L1 * p.C1 + p.L2 * p.C2 + p.L2 * p.C1;
    const long double n3 = shunt ? p.C1 * p.L2 * p.C2 : p.L2 * p.L1 * p.C1;
    const long double n1 = shunt ? p.C1 : p.L2;
    const long double disc = d2 * d2 - 4.0L * d4;
    if (!(d4 > 0.0L) || !(disc > 0.0L)) return band_compound_result::split_failed;
    // The root of smaller magnitude without cancellation, the other from the product 1 / d4.
    const long double big = -(d2 + std::sqrt(disc)) / (2.0L * d4);
    const long double small = 1.0L / (d4 * big);
    const long double u[2] = {small, big};
    long double N1[2], D0[2];
    for (int j = 0; j < 2; ++j) {
        const long double other = u[1 - j];
        N1[j] = (n3 * u[j] + n1) / (d4 * (u[j] - other));
        D0[j] = -u[j];
    }
    // The band-pass split also needs a non-zero residue in the rest; band stop only D0.
    if (D0[0] == 0.0L || (cls == band_image::pass && N1[1] == 0.0L) || D0[1] == 0.0L)
        return band_compound_result::split_failed;
    if (!std::isfinite(N1[0]) || !std::isfinite(N1[1]) || !(N1[0] > 0.0L) || !(N1[1] > 0.0L) ||
        !(D0[0] > 0.0L) || !(D0[1] > 0.0L))
        return band_compound_result::split_failed;
    for (int j = 0; j < 2; ++j) {
        const int pos = j == 0 ? lower : upper;
        clear_position(c, pos, ori);
        if (shunt) {
            c.tl[pos] = 1.0L / (N1[j] * w0);
            c.tc[pos] = N1[j] / (D0[j] * w0);
        } else {
            c.tl[pos] = N1[j] / (D0[j] * w0);
            c.tc[pos] = 1.0L / (N1[j] * w0);
        }
    }
    return band_compound_result::done;
}

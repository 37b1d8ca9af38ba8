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

#include <cmath>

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
    if (c.ltank2[i]) return band_compound_result::not_built;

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

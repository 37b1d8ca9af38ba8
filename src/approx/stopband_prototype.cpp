// The stop-band prototype: prepares the input of the K(s) generators and completes their
// output.

#include "approx/stopband_prototype.h"

#include <cmath>
#include <utility>

#include "approx/butterworth.h"
#include "approx/chebyshev1.h"
#include "approx/chebyshev2.h"
#include "approx/elliptic.h"
#include "approx/legendre.h"
#include "approx/main_window_controls.h"
#include "approx/spec_checks.h"
#include "approx/axis_extrema.h"
#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/capacity.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"
#include "numeric/notice.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/roots.h"
#include "platform/controls_reading.h"
#include "platform/forms.h"

namespace {

// 1/(2 pi) as the zero check compares hertz.
constexpr double inverse_two_pi = 0.15915494309189535;

struct band_values {
    double bw;
    double bw1;
    double bw2;
    double cutfr;
};

band_values keep_band() { return {bw, bw1, bw2, cutfr}; }

void restore_band(const band_values& b)
{
    bw = b.bw;
    bw1 = b.bw1;
    bw2 = b.bw2;
    cutfr = b.cutfr;
}

bool checked(const TCheckBox* box) { return is_checked_and_visible(box); }

int zero_format() { return stopband_links.zero_format != nullptr ? stopband_links.zero_format() : 0; }

void run_hourglass()
{
    if (stopband_links.hourglass_prototype != nullptr) stopband_links.hourglass_prototype();
}

// The generator of the pre-warped width iteration (types 4 to 6; others none).
void run_stopband_generator()
{
    switch (itype) {
    case 4: chebyshev2_prototype(); break;
    case 5: run_hourglass(); break;
    case 6: elliptic_prototype(); break;
    default: break;
    }
}

long double magnitude_at(long double w) { return abs(ks.evaluate(complexl(c_0, w))); }

// A manual stop-band zero inside the pass band: the notice's second line by the zero format and
// the class; empty for a class the frequency test does not know.
const char* inside_pass_band_line(int format)
{
    if (format != 1) return "has a ratio of less than or equal to 1.";
    if (lopas) return "is less than or equal to the pass band frequency";
    if (hipas) return "is greater than or equal to the pass band frequency";
    if (bpass) return "is less than or equal to the pass band width";
    if (bstop) return "is greater than or equal to the pass band width";
    return "";
}

bool zero_inside_pass_band(int format)
{
    bool bad = false;
    const int count = zerosor();
    if (format == 1 && (lopas || hipas || bpass || bstop)) {
        double L = (lopas || hipas) ? cutfr : bw;
        if (lhz) L *= inverse_two_pi;
        for (int k = 1; k <= count; ++k) {
            const long double v = zerosraw.co[k];
            if (zerosraw.co[k + zero_table_capacity] != c_0 || !(v > c_0)) continue;
            if ((lopas && v <= L) || (hipas && v >= L) || (bpass && v <= L) || (bstop && v >= L))
                bad = true;
        }
    }
    for (int k = 1; k <= count; ++k)
        if (zerosco(k) > c_0 && zerosco(k) <= c_1 && zeroscoim(k) == c_0) bad = true;
    return bad;
}

// An asymmetric band pass whose two sides are one (the same order, and for the types with a stop
// band the same stop band on both sides) is the ordinary band pass, and is designed as one: the
// high-side order goes, as the main window's refresh takes it away for such entries. The
// high-side path would level and shape the same response another way (an even Chebyshev I of
// order 10 over 0.8 .. 1.25 rad/s 6e-3 off the ordinary one) or lose it altogether (orders 8 and
// 10 over 0.9 .. 1.1 rad/s refused). "Hi/Lo 2" asks for the two sides, and a design moved in
// the s-plane, or with the user's zeros of a Butterworth or Chebyshev I, keeps them.
void equal_sides_to_band_pass()
{
    if (!bpass || diplex || diplex2 || norderhi == 0 || norderhi != norder) return;
    if ((itype == 2 || itype == 3) && zerosor() == 0) {
        norderhi = 0;
        return;
    }
    const bool same_stop_band = ldb ? stopdb == stopdbhi : passf == passfhi;
    if (itype >= 4 && itype <= 6 && itype == itypes && !checked(main_controls.PasHiLo2) &&
        (norder < 3 || same_stop_band))
        norderhi = 0;
}

// Order redistribution of asymmetric designs by the sides their real zeros lie on; returns the
// side sums S_low and S_high.
std::pair<int, int> redistribute_orders()
{
    int c_low = 0;
    int c_high = 0;
    const bool applies = (norderhi != 0 || (bpass && checked(main_controls.Asymmetric))) &&
                         checked(main_controls.PasHiLo) && zerosor() != 0 && (itype == 2 || itype == 3);
    if (applies) {
        int n = 0, n_low = 0, n_high = 0;
        // Sequence numbers exist for zeros 1..20 only; later zeros count on neither side.
        const int count = zerosor();
        for (int k = 1; k <= count; ++k) {
            const int q = k <= sequence_capacity ? iseq[k] : -1;
            if (zerosco(k) < c_0) {
                ++n;
                if (q >= 0 && q < norder) ++n_low;
                if (q >= 0 && q > norder) ++n_high;
            } else if (zeroscoim(k) != c_0 && q >= 0) {
                if (q < norder) ++c_low;
                if (q > norder) ++c_high;
            }
        }
        if (n != 0) {
            if (norderhi == 0) norderhi = norder;
            if (norder < norderhi) {
                norderhi += n;
                norder -= n;
            } else if (norderhi < norder) {
                norderhi -= n;
                norder += n;
            } else {
                norder += n_low - n_high;
                norderhi += n_high - n_low;
            }
        }
    }
    return {norder + c_low, norderhi + c_high};
}

// The band edges of a narrow substitute band of width c about 1: the moduli of the roots of
// s^2 - c s - 1.
void substitute_band_edges(long double c)
{
    const rootl r = quadratic_poly(c_1, -c, c_m1).roots();
    long double a = abs(r.root[1]);
    long double b = r.or >= 2 ? abs(r.root[2]) : a;
    if (a > b) std::swap(a, b);
    bw1 = static_cast<double>(a);
    bw2 = static_cast<double>(b);
}

// (1 + (sqrt(x) - 1)/k)^2: the map of the symmetric geometry back to the real band.
long double map_back(long double x, long double k)
{
    const long double t = c_1 + (sqrtl_safe(x) - c_1) / k;
    return t * t;
}

rootl map_roots_back(const rootl& r, long double k)
{
    rootl out;
    out.clear();
    out.val = 1;
    for (int i = 1; i <= r.or; ++i) {
        const complexl z = r.root[i];
        if (z.im > c_0) {
            if (out.or + 2 > rootl::max_count) {
                report_capacity_exceeded("compute_stopband_prototype", out.or + 2, rootl::max_count);
                break;
            }
            const long double m = map_back(z.im, k);
            out.root[++out.or] = complexl(c_0, m);
            out.root[++out.or] = complexl(c_0, -m);
        } else if (z.re == c_0 && z.im == c_0) {
            if (out.or + 1 > rootl::max_count) break;
            out.root[++out.or] = cl_zero;
        }
    }
    return out;
}

// The stop-band frequencies of the two sides exchanged through the real centre (ks.param.cutfr,
// which the substitute geometries do not change); a zero divisor gives 0.
void swap_stop_frequencies_through_centre()
{
    const double c2 = ks.param.cutfr * ks.param.cutfr;
    const double old = stopfreq;
    stopfreq = stopfreqhi != 0 ? c2 / stopfreqhi : 0;
    stopfreqhi = old != 0 ? c2 / old : 0;
    ks.param.stopfreq = stopfreq;
    ks.param.stopfreqhi = stopfreqhi;
}

// The symmetric even-order geometry carried back to the real band (S2: the band before it).
void map_symmetric_geometry_back(const band_values& s2, bool& F)
{
    long double T = c_1;
    if (hipas && norderhi != 0) {
        F = true;
        swap_stop_frequencies_through_centre();
    }
    rootl Z = ks.num.roots();
    rootl P = ks.den.roots();
    ks.param.norder = norder;
    ks.param.norderhi = norderhi;
    ks.param.itype = itype;
    if (evenor && norderhi % 2 == 0) poly2l::from_roots(ks, Z, P, &T, true);

    long double L = (sqrtl_safe(T * T + c_4) - T) / c_2;
    long double U = c_1 / L;
    long double k = T * s2.cutfr / s2.bw;
    if (itype == 6) {
        if (norderhi == 2) k *= c_1 - static_cast<long double>(norder) / 60;
        if (norder + norderhi > 8) k *= c_1 - 0.0025L * (norder + norderhi);
    }
    ks.num = polyl(map_roots_back(Z, k));
    ks.den = polyl(map_roots_back(P, k));
    L = map_back(L, k);
    U = map_back(U, k);
    ks.param.rmid = static_cast<double>(map_back(ks.param.rmid, k));

    stopfreq = ks.param.stopfreq;
    stopfreqhi = ks.param.stopfreqhi;
    const long double centre = ks.param.cutfr;
    // A centre of 0 (no specification filled in) leaves the frequencies as they are.
    if (centre != c_0) {
        if (stopfreq != 0) stopfreq = static_cast<double>(centre * map_back(stopfreq / centre, k));
        if (stopfreqhi != 0)
            stopfreqhi = static_cast<double>(centre * map_back(stopfreqhi / centre, k));
    }
    ks.param.stopfreq = stopfreq;
    ks.param.stopfreqhi = stopfreqhi;

    ks.num /= (magnitude_at(U) + magnitude_at(L)) / c_2;
    const long double g = sqrtl_safe(L * U);
    L /= g;
    U /= g;
    ks.scale_variable(g);
    ks.num /= (magnitude_at(U) + magnitude_at(L)) / c_2;
    // The mean of the two edges leaves a Chebyshev II K unequal there, the warp having spoilt the
    // balance its generator made (4/6 at 1.5/1.8 over 0.4 .. 1: 2.41 / 2.69 dB where 3.01 dB is
    // asked): its numerator's variable is scaled (the transmission zeros kept) until |K| = 1 at
    // both edges of the band designed.
    if (itype == 4) {
        long double scale = c_1;
        equalize_asymmetric_edges(ks, static_cast<long double>(s2.bw1) / s2.cutfr,
                                  static_cast<long double>(s2.bw2) / s2.cutfr, norder, norderhi, scale);
    }

    long double a = c_0;
    long double b = c_0;
    if (axis_zero_range(ks, atten, a, b)) {
        stopdb = static_cast<double>(-a);
        stopdbhi = static_cast<double>(-b);
        ks.param.stopdb = stopdb;
        ks.param.stopdbhi = stopdbhi;
    }
}

// The Hourglass stop-band search: the pass-band edge for which |K(j passf)| reaches the level
// of stopdb. False when it fails.
bool hourglass_stopband_search()
{
    const long double D = db20(sqrtl_safe(pow10l(stopdb / 10.0L) - c_1));
    passf = 1.5L;
    long double u = logl(0.5L);
    run_hourglass();
    const long double m0 = magnitude_at(passf);
    long double h = std::fabs(stopdb) > 160 ? 1e-3L : 1e-4L;
    static poly2l best_ks;
    best_ks = ks;
    long double best_passf = passf;
    long double best_err = 1e300L;
    long double best_level = db20(m0);
    long double err = 1e300L;
    Screen()->SetCursor(crHourGlass);
    bool ok = true;
    for (int pass = 1; pass <= 14; ++pass) {
        if (absl(err) <= 1e-6L) break;
        passf = c_1 + expl_clamped(u + h);
        const bool last = passf < 1.0000001L;
        run_hourglass();
        const long double m1 = magnitude_at(passf);
        passf = c_1 + expl_clamped(u);
        run_hourglass();
        const long double m2 = magnitude_at(passf);
        if (!(m1 > c_0) || !(m2 > c_0)) {
            ok = false;
            break;
        }
        const long double d1 = db20(m1);
        const long double d2 = db20(m2);
        const long double slope = (d1 - d2) / h;
        err = d1 - D;
        if (absl(err) < absl(best_err)) {
            best_ks = ks;
            best_passf = passf;
            best_err = err;
            best_level = d1;
        }
        if (slope == c_0) {
            ok = false;
            break;
        }
        u -= err / slope;
        if (pass == 9) h *= 10;
        if (last) break;
    }
    Screen()->SetCursor(crDefault);
    if (!ok) return false;
    ks = best_ks;
    (void)best_passf;
    passf = c_1 + expl_clamped(u);
    stoprip = stopdb;
    return absl(D - best_level) <= 0.1L;
}

}  // namespace

void compute_stopband_prototype()
{
    static polyl kept_zeros;
    static polyl kept_zerosraw;

    // Preparation.
    if (design_loading) return;
    lfliphi = 0;
    const bool A = checked(main_controls.Asymmetric) && (bpass || diplex || diplex2);
    if (ks.val) return;
    narrow_band = 0;
    if (check_specification()) {
        gsproto.val = 0;
        ks.val = 0;
        return;
    }
    ks.clear();

    // Manual stop-band zeros inside the pass band.
    if ((itype == 2 || itype == 3) && !splane_drag) {
        const int format = zero_format();
        if (zero_inside_pass_band(format) && norderhi == 0 && !A) {
            const char* line2 = inside_pass_band_line(format);
            if (*line2 != '\0')
                show_notice("Error!", "At least one of your Stop Band Zeros", line2);
            else
                show_notice("Error!", "At least one of your Stop Band Zeros");
            ks.val = 0;
            return;
        }
    }

    // Types without a K(s) generator.
    if (itype <= 1 || (itype >= 7 && itype <= 11)) {
        ks.val = 1;
        ks.param.rmid = 1.0;
        return;
    }
    ks.param.rmid = 1.0;

    // Ripple factor.
    long double a_db = dbcut;
    if (itype == 3 || itype == 6) {
        a_db = dbrip;
        if ((itype == 6 || zerosor() != 0) && constrictvar && !stcut) a_db = dbcut;
    }
    if (stcut && itype != 3 && itype != 6)
        atten = c_1;
    else
        atten = sqrtl_safe(pow10l(absl(a_db) / 10.0L) - c_1);

    // Zeros set aside for constricted designs.
    const bool set_aside = constrictvar && itype != 2 && itype != 3;
    if (set_aside) {
        kept_zeros = zeros;
        kept_zerosraw = zerosraw;
        zeros = polyl();
        zerosraw = polyl();
    }

    // Asymmetric orders and orientation.
    equal_sides_to_band_pass();
    const int N0 = norder;
    const int H0 = norderhi;
    const auto [s_low, s_high] = redistribute_orders();
    if (!checked(main_controls.Asymmetric)) {
        passfhi = passf;
        stopdbhi = stopdb;
        stopfreqhi = stopfreq;
    }
    if ((itype == 2 || itype == 3) && checked(main_controls.PasHiLo)) {
        norder = N0;
        norderhi = H0;
        if (s_low < s_high) {
            std::swap(norder, norderhi);
            hipas = 1;
            lfliphi = 1;
        }
    } else if (norder < norderhi) {
        std::swap(norder, norderhi);
        std::swap(stopdb, stopdbhi);
        std::swap(passf, passfhi);
        hipas = 1;
        lfliphi = 1;
    }
    ks.param.rmid = 1.0;
    fill_param_from_main(ks.param);
    bool F = false;

    const bool both_even = norder % 2 == 0 && norderhi % 2 == 0;
    long double R = 1.5L;
    if (norderhi == 2) {
        R = 5.0L;
        if (norder == 4) R = 1.9L;
        if (norder == 6) R = 2.2L;
        if (norder == 8) R = 2.5L;
    }
    const bool prewarp_width =
        bw / cutfr >= R && norderhi != 0 && both_even && itype > 3 && evenor &&
        !(norder == norderhi && nearly_equal(passf, passfhi, 1e-5) && ks.param.lapasshilo2);

    band_values s1{};
    band_values s2{};
    bool symmetric = false;
    bool failed = false;
    if (prewarp_width) {
        // Pre-warped width for asymmetric even-order band-pass designs.
        const band_values kept = keep_band();
        const long double r = bw / cutfr;
        const long double W = static_cast<long double>(cutfr) * cutfr;
        long double T = 1e300L;
        for (int pass = 0; pass < 30 && T > 1.0001L * r; ++pass) {
            ks.val = 0;
            run_stopband_generator();
            poly2l::rebuild_from_roots(ks, &T, true);
            long double p = 1.0L;
            if (r < 1.31L)
                p = 2.0L;
            else if (r < 1.61L)
                p = 1.6L;
            else if (r < 1.81L)
                p = 1.35L;
            else if (r < 2.01L)
                p = 1.25L;
            else if (r < 3.01L)
                p = 1.1L;
            const long double width = bw * powl_signed(r / T, p);
            bw = static_cast<double>(width);
            bw1 = static_cast<double>((sqrtl_safe(width * width + c_4 * W) - width) / c_2);
            bw2 = static_cast<double>(W / bw1);
        }
        restore_band(kept);
    } else {
        // Narrow band-pass substitution.
        s1 = keep_band();
        narrow_center_freq = cutfr;
        narrow_band_width = bw;
        const int total = norder + norderhi;
        const long double c = total <= 13 ? 0.1999L : total <= 17 ? 0.2499L : 0.3999L;
        if (bw / cutfr < c && norderhi != 0) {
            narrow_band = 1;
            cutfr = 1.0;
            bw = static_cast<double>(c);
            substitute_band_edges(c);
        }
        s2 = keep_band();

        // Symmetric even-order geometry.
        const bool G = implementation.passive && checked(main_controls.PasHiLo2);
        if ((checked(main_controls.Asymmetric) || G) && norderhi != 0 &&
            norder % 2 == 0 && norderhi % 2 == 0 && itype > 3 && evenor &&
            !(G && nearly_equal(passfhi, passf, 1e-9) && norderhi == norder)) {
            bw = 0.5;
            bw2 = static_cast<double>((sqrtl_safe(0.25L + c_4) + 0.5L) / c_2);
            bw1 = 1.0 / bw2;
            cutfr = 1.0;
            symmetric = true;
        }

        // The generator of the type.
        const bool H = norder % 2 != 0 && implementation.passive &&
                       (checked(main_controls.ZigZag) || checked(main_controls.PasHiLo2));
        switch (itype) {
        case 2: butterworth_prototype(); break;
        case 3: chebyshev1_prototype(); break;
        case 4: chebyshev2_prototype(); break;
        case 5:
            run_hourglass();
            if (ldb && !H && !hourglass_stopband_search()) {
                show_notice("Error!", "Algorithm Failed", "Try Increasing Stop Band Attenuation");
                ks.val = 0;
                failed = true;
            }
            break;
        case 6: elliptic_prototype(); break;
        case 12: legendre_prototype(); break;
        default: break;
        }

        if (!failed) {
            if ((itype == 2 || itype == 3) && gprzero.or != 0 &&
                stopband_links.prototype_zeros_moved != nullptr &&
                stopband_links.prototype_zeros_moved() &&
                stopband_links.default_zero_sequence != nullptr)
                stopband_links.default_zero_sequence(gprzero);
            if (symmetric) map_symmetric_geometry_back(s2, F);
        }

        // Band values back (this also undoes the symmetric geometry).
        restore_band(narrow_band ? s1 : s2);
    }

    // Orientation back.
    if (hipas && norderhi != 0) {
        std::swap(norder, norderhi);
        hipas = 1;
        std::swap(stopdb, stopdbhi);
        std::swap(passf, passfhi);
        std::swap(ks.param.stopdb, ks.param.stopdbhi);
        std::swap(ks.param.passf, ks.param.passfhi);
        if (F) swap_stop_frequencies_through_centre();
    }

    if (set_aside) {
        zeros = kept_zeros;
        zerosraw = kept_zerosraw;
    }
}

// Magnitude-fit custom prototype.

#include "approx/magnitude_fit.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "approx/main_window_controls.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"
#include "numeric/number_text.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "platform/forms.h"

namespace {

constexpr long double fit_target = 1e-5L;  // RMS deviation in dB that ends the fit
constexpr int pass_limit = 500;
constexpr int stall_limit = 30;
// The passes before this number divide the error by its slope. From this pass on, newton divides
// the slope by the curvature.
constexpr int first_mode_limit = 100;  // passes that step toward zero error before minimising
constexpr long double step = 1e-4L;    // absolute change of a coefficient for the slopes

// The points of the grid, indexed from 1.
struct fit_points {
    int count = 0;
    // Element 0 is a placeholder, so data() can go straight to magnitude_fit_error, which reads
    // from index 1.
    std::vector<long double> freq{0.0L};
    std::vector<long double> db{0.0L};
};

// The coefficient limits of one kind of coefficient.
enum class coefficient { pole_square, pole_damping, zero_square };

// The zero limits are squared frequencies divided by cutfr, comparable with the constant term of
// s^2 + w^2. They may arrive in either order, because apply_limits sorts them.
struct fit_limits {
    long double qmin, qmax;
    long double zlo, zhi;
};

// Keeps the section Q, sqrt(c0)/c1, within [qmin, qmax].
void clamp_q(polysl& den, const fit_limits& lim)
{
    // Without a second-order term, or with a zero coefficient, there is no finite, nonzero Q to
    // clamp, and the section stays unchanged.
    if (den.or != 2 || den.co[0] == c_0 || den.co[1] == c_0) return;
    const long double root = sqrtl_safe(den.co[0]);
    const long double a = root / lim.qmax;
    const long double b = root / lim.qmin;
    // With co[0] = 1, qmin = 0.25 and qmax = 2 the allowed damping is 0.5 to 4: a value of 0.3
    // rises to 0.5 (Q = 2) and 5 drops to 4 (Q = 0.25).
    den.co[1] = maxl(minl(a, b), minl(den.co[1], maxl(a, b)));
}

void apply_limits(polys2l& s, coefficient kind, const fit_limits& lim)
{
    switch (kind) {
    case coefficient::pole_square:
        // The square root in clamp_q needs a non-negative term. Moving this term also moves the Q,
        // so the damping may be adjusted here as well.
        s.den.co[0] = absl(s.den.co[0]);
        clamp_q(s.den, lim);
        break;
    case coefficient::pole_damping:
        clamp_q(s.den, lim);
        break;
    case coefficient::zero_square: {
        const long double lo = minl(lim.zlo, lim.zhi);
        const long double hi = maxl(lim.zlo, lim.zhi);
        s.num.co[0] = maxl(lo, minl(s.num.co[0], hi));
        break;
    }
    }
}

// Returns a reference into the section, so newton can change the coefficient in place and have
// error() see it.
long double& coefficient_of(polys2l& s, coefficient kind)
{
    switch (kind) {
    case coefficient::pole_square:
        return s.den.co[0];
    case coefficient::pole_damping:
        return s.den.co[1];
    case coefficient::zero_square:
        break;
    }
    return s.num.co[0];
}

// The state of the iteration.
struct fit_state {
    polyml& w;       // working cascade
    polyml& best_w;  // best cascade so far
    const fit_points& points;
    const fit_limits& limits;
    long double err = c_0;
    long double best = 1e300L;
    // A pass resets this to zero. Within a pass, a zero curvature leaves the preceding
    // coefficient's step here, which newton then bounds for the current one.
    long double g = c_0;  // the last step value of the pass
    int pass = 0;
    int mode_limit = first_mode_limit;
    bool improved = false;

    long double error()
    {
        // Changing a coefficient also shifts the overall gain, so the gain is renormalised before
        // each measurement and only the shape of the response is compared.
        w.normalize_gain(c_1);
        return magnitude_fit_error(w, points.count, points.freq.data(), points.db.data());
    }

    // One Newton step on one coefficient of section i: toward zero error in the first passes,
    // toward the minimum afterwards; never more than a quarter of the coefficient.
    void newton(int i, coefficient kind)
    {
        long double& p = coefficient_of(w.section[i], kind);
        const long double start = p;
        p = start + step;
        const long double up = error();
        p = start - step;
        const long double down = error();
        // The coefficient goes back to its start before the step is applied; err still holds the
        // error measured there, which both formulas below rely on.
        p = start;
        const long double slope = (up - down) / (c_2 * step);
        if (pass < mode_limit && slope != c_0) {
            g = err / slope;
        } else {
            const long double curvature = (up + down - c_2 * err) / (step * step);
            if (curvature != c_0) g = slope / curvature;
        }
        // With p = 0.8 the step is cut to at most 0.2, so p lands between 0.6 and 1.0. The step
        // can therefore not flip a sign, and a zero coefficient gets no step.
        const long double bound = absl(p) / c_4;
        g = maxl(-bound, minl(g, bound));
        p = p - g;
        apply_limits(w.section[i], kind, limits);
        // Measured after the limits, so err belongs to the coefficient actually kept. A worse step
        // is kept too; best_w preserves the best result.
        err = error();
        if (err < best) {
            best = err;
            best_w = w;
            improved = true;
        }
    }
};

// The points of the grid: frequencies (times 2 pi in hertz) until the first that reads 0.
void read_points(fit_points& pts, long double& fmin, long double& fmax, int& row_min, int& row_max)
{
    // The caller reuses the same object between fits, so old points are dropped and only the
    // placeholder at index 0 remains.
    pts.count = 0;
    pts.freq.resize(1);
    pts.db.resize(1);
    fmin = 1e300L;
    fmax = -1e300L;
    row_min = row_max = 1;
    const TStringGrid* grid = main_controls.MagGrid;
    for (int row = 1;; ++row) {
        long double f = parse_value(control_cell(grid, 0, row));
        if (lhz) f = f * two_pi;
        if (f == c_0) break;
        pts.freq.push_back(f);
        pts.db.push_back(parse_value(control_cell(grid, 1, row)));
        ++pts.count;
        // Rows are stored without gaps, so a row number is also the index of its point. The strict
        // comparison keeps the first of equal frequencies.
        if (f < fmin) {
            fmin = f;
            row_min = row;
        }
        if (f > fmax) {
            fmax = f;
            row_max = row;
        }
    }
}

long double last_fit_rms = 0.0L;

}  // namespace

long double last_magnitude_fit_rms_db() { return last_fit_rms; }

long double magnitude_fit_error(const polyml& w, int count, const long double* freq,
                                const long double* target_db)
{
    // Without points there is nothing to miss (the grid is empty): no error.
    if (count < 1) return c_0;
    long double sum = c_0;
    long double d = c_0;
    for (int i = 1; i <= count; ++i) {
        const long double a = abs(w.evaluate(complexl(c_0, freq[i])));
        if (a != c_0) d = db20(a) - target_db[i];
        sum = sum + d * d;
    }
    // Deviations of 3 and 4 dB at two points give sqrt(25 / 2), about 3.54 dB.
    return sqrtl_safe(sum / count);
}

// Scales the cascade to gain x at zero frequency, or at infinite frequency when hipas is set, so
// hipas must be right before the call. The constant goes into section 0, replacing what was there.
void polyml::normalize_gain(long double x)
{
    long double q = c_1;
    for (int i = 1; i <= npol; ++i) {
        const polys2l& s = section[i];
        const long double n = hipas ? s.num.co[s.num.or < 0 ? 0 : s.num.or] : s.num.co[0];
        const long double d = hipas ? s.den.co[s.den.or < 0 ? 0 : s.den.or] : s.den.co[0];
        if (d != c_0) q = q * (n / d);
    }
    // Section ratios of 2 and 3 with x = 1 give k = 1/6. A zero product cannot be scaled and
    // leaves k at zero.
    k = q != c_0 ? x / q : q;
    section[0].num = polysl_one;
    section[0].num.co[0] = k;
    section[0].den = polysl_one;
}

void magnitude_fit_from_start()
{
    // These objects persist between calls and are shared by them, so two fits must not overlap.
    static polyml w;
    static polyml best_w;
    static fit_points points;

    Screen()->SetCursor(crHourGlass);
    bpass = bstop = diplex = diplex2 = 0;
    w.from_rational(gsproto);

    long double fmin = c_0;
    long double fmax = c_0;
    int row_min = 1;
    int row_max = 1;
    read_points(points, fmin, fmax, row_min, row_max);
    // An empty grid leaves the centre as it is and the start design unfitted.
    if (points.count > 0) {
        // The geometric mean centres the grid on 1: points from 100 to 400 give a centre of 200
        // and scaled frequencies from 0.5 to 2.
        cutfr = static_cast<double>(sqrtl_safe(absl(fmin * fmax)));
        for (int i = 1; i <= points.count; ++i) points.freq[i] = points.freq[i] / cutfr;
    }

    // Transmission zeros at geometric steps strictly inside their range. The count is limited to
    // the sections there are.
    int zeros_wanted = 0;
    if (control_checked(main_controls.MagTrZ))
        zeros_wanted = static_cast<int>(std::atol(control_text(main_controls.MagZ).c_str()));
    zeros_wanted = imax(0, imin(zeros_wanted, w.npol));
    const long double zmin = parse_value(control_text(main_controls.Zeromin)) / cutfr;
    const long double zmax = parse_value(control_text(main_controls.Zeromax)) / cutfr;
    fit_limits limits{};
    limits.zlo = zmin * zmin;
    limits.zhi = zmax * zmax;
    limits.qmax = parse_value(control_text(main_controls.MaxQ));
    limits.qmin = parse_value(control_text(main_controls.MinQ));
    // Squares from 1 to 8 with two zeros wanted give a ratio of 2, hence steps at 2 and 4, both
    // inside the range.
    const long double ratio =
        expl_clamped((logl_safe(limits.zhi) - logl_safe(limits.zlo)) / (zeros_wanted + 1));

    // A magnitude lower at the lowest frequency than at the highest means high pass; equal values
    // count as low pass. The count test comes first because an empty grid has no such entries.
    const bool high_pass = points.count > 0 && points.db[row_min] < points.db[row_max];
    if (high_pass) {
        hipas = 1;
        lopas = 0;
        for (int i = 1; i <= w.npol; ++i) {
            w.section[i] = invert_variable(w.section[i]);
            w.section[i].den.trim();
        }
        w.section[0].num = polysl_one;
        w.section[0].den = polysl_one;
    } else {
        lopas = 1;
        hipas = 0;
    }

    long double z = limits.zlo;
    for (int i = 1; i <= zeros_wanted; ++i) {
        z = z * ratio;
        const long double square = high_pass ? c_1 / z : z;
        w.section[i].num = to_polysl(quadratic_poly(c_1, c_0, square));
    }

    fit_state fit{w, best_w, points, limits};
    fit.err = magnitude_fit_error(w, points.count, points.freq.data(), points.db.data());
    // Gives best_w a valid design even when the start already meets the target and the loop never
    // runs.
    best_w = w;
    int limit = pass_limit;
    int stalled = 0;
    while (fit.err > fit_target && fit.pass <= limit) {
        ++fit.pass;
        stalled = fit.improved ? 0 : stalled + 1;
        fit.improved = false;
        // Thirty passes in a row without a new best end the early mode and restart from the best
        // cascade. If minimising is already under way, a limit of zero makes this the last pass.
        if (stalled == stall_limit) {
            if (fit.pass > fit.mode_limit) {
                limit = 0;
            } else {
                fit.mode_limit = 0;
                stalled = 0;
                w = best_w;
            }
        }
        if (fit.pass == fit.mode_limit) w = best_w;
        fit.g = c_0;
        // The cascade may just have been replaced by best_w, and newton needs the error of the
        // current coefficients.
        fit.err = fit.error();
        for (int i = 1; i <= w.npol; ++i) {
            fit.newton(i, coefficient::pole_square);
            if (w.section[i].den.or == 2) fit.newton(i, coefficient::pole_damping);
            // A constant numerator has no zero to move, and a zero at the origin stays there.
            if (w.section[i].num.or == 2 && w.section[i].num.co[0] != c_0)
                fit.newton(i, coefficient::zero_square);
        }
    }

    // The best cascade, in low-pass form, as one rational function.
    best_w.normalize_gain(c_1);
    // Measured before the inversion, because the points describe the response as fitted, high pass
    // included.
    last_fit_rms = magnitude_fit_error(best_w, points.count, points.freq.data(), points.db.data());
    if (high_pass) best_w.invert_variable();
    gsproto.num = constant_poly(best_w.section[0].num.co[0]);
    gsproto.den = polyl_one;
    for (int i = 1; i <= best_w.npol; ++i) {
        const poly2l s(best_w.section[i]);
        gsproto.multiply(s.num, s.den);
    }
    gsproto.val = 1;
    Screen()->SetCursor(crDefault);
}

// Impedance-to-width table and lookup.

#include "circuit/lines/width_table.h"

#include <array>
#include <cmath>
#include <utility>
#include <memory>
#include <numbers>

#include "circuit/lines/kept_solutions.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/line_state.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"
#include "numeric/special.h"

namespace {

// Exact comparison, with no tolerance: a change in the last bit of any of these values makes the
// table count as belonging to another substrate. A field that influences the tabulated impedances
// must appear here and in set_key alike, or a stale table would be reused.
bool same_key(const width_table& w, const tsub& s)
{
    return w.key_type == s.tsubtype && w.key_er == s.tsuber && w.key_h == s.tsubh
           && w.key_h2 == s.tsubh2 && w.key_s == s.tsubs && w.key_t == s.tsubt
           && w.key_ref == s.ref_height;
}

void set_key(width_table& w, const tsub& s)
{
    w.key_type = s.tsubtype;
    w.key_er = s.tsuber;
    w.key_h = s.tsubh;
    w.key_h2 = s.tsubh2;
    w.key_s = s.tsubs;
    w.key_t = s.tsubt;
    w.key_ref = s.ref_height;
}

// The layered kinds are solved numerically: fewer points, each refined by Newton.
int points_for(int kind) { return kind >= 3 && kind <= 5 ? 60 : 600; }

// Makes the table hold the points of substrate s; false when it cannot.
bool ensure_table(const tsub& s)
{
    width_table& w = line_width_table_state();
    // The valid flag is tested along with the key because the key is stored before the build:
    // after a failed build the key matches although the points cannot be used, and the next lookup
    // tries the build again.
    if (w.valid && same_key(w, s))
        return true;
    set_key(w, s);
    // n is the last index, so n + 1 points are stored: 600 gives 601, which fits the capacity of
    // 602.
    w.n = points_for(s.tsubtype);
    // Both spline directions are marked stale, since their stored coefficients belong to the
    // previous points.
    w.spline_reset = 1;
    w.forward_reset = 1;
    ++w.builds;
    // A failed build leaves the table invalid: lookups on this substrate then fail too.
    w.valid = build_width_table(w.ln_width, w.impedance, w.n, s);
    w.impedance_monotone = w.valid && spline_abscissae_monotone(w.n + 1, w.impedance);
    w.ln_width_monotone = w.valid && spline_abscissae_monotone(w.n + 1, w.ln_width);
    return w.valid;
}
}  // namespace

line_state& lines_state()
{
    static line_state state;
    return state;
}

// A limit of 0 means no limit; width_for_impedance tests for it before clamping.
void set_width_upper_limit(long double metres) { lines_state().width_upper_limit = metres; }
void set_width_lower_limit(long double metres) { lines_state().width_lower_limit = metres; }
void set_gap_upper_limit(long double metres) { lines_state().gap_upper_limit = metres; }
void set_gap_lower_limit(long double metres) { lines_state().gap_lower_limit = metres; }

width_table& line_width_table_state()
{
    static const std::unique_ptr<width_table> table = std::make_unique<width_table>();
    return *table;
}

// The key is left as it is: clearing valid is enough to make ensure_table rebuild, even for the
// same substrate.
void invalidate_width_table()
{
    width_table& w = line_width_table_state();
    w.valid = false;
    w.spline_reset = 1;
    w.forward_reset = 1;
}

bool build_width_table(long double* ln_width, long double* impedance, int n, const tsub& s)
{
    const long double H = s.total_height();
    const long double t = s.tsubt;
    // A positive thickness is required because the first width is a fraction of it, and a zero
    // would reach the logarithm below.
    if (t <= 0.0L || H <= t || H <= 0.0L || s.tsuber <= 0.0L)
        return false;
    const long double tb = t / H;
    const long double w0 = 0.4L * tb;
    // Widths grow geometrically from 0.4 t to 1100 H, so they are evenly spaced in ln(width). With
    // t/H = 0.01 and n = 600, w0 is 0.004 and q = exp(12.52 / 600), about 1.021. The span reaches
    // a little past the t/2 and 1000 H bounds that width_for_impedance accepts.
    const long double q = std::exp((std::log(1100.0L) - std::log(w0)) / n);
    long double wi = w0;
    for (int i = 0; i <= n; ++i) {
        if (s.tsubtype >= 1 && s.tsubtype <= 6) {
            long double sq = 1.0L;
            impedance[i] = s.line_impedance_at(wi * H, sq);
        }
        ln_width[i] = std::log(wi * H);
        wi *= q;
    }
    return true;
}

// Z and So are both input and output: Z returns as the impedance of the width finally taken, which
// differs from the request when a limit applies, and So is recomputed from Sbas.
long double width_for_impedance(long double& Z, long double Sbas, long double& So,
                                long double& sqere, long double& PVo, long double& Vo,
                                long double& Lo, long double& Co, long double& Ao,
                                long double& Aco, long double& Ado, long double& Aro, double w,
                                const tsub& s, const param& p)
{
    const int kind = s.tsubtype;
    if (So == 0.0L || kind == 0) {
        // PVo is a velocity in percent of light speed, so 50 gives sqere = 2; an unset PVo counts
        // as 1 percent, giving 100.
        sqere = PVo == 0.0L ? 100.0L : 100.0L / PVo;
        So = Sbas;
        if (Z != 0.0L) {
            Co = sqere / (light_speed * Z);
            Lo = Z * Z * Co;
        }
        return 0.0L;
    }
    if (!ensure_table(s))
        return -1.0L;
    width_table& tab = line_width_table_state();
    tab.cursor = tab.impedance_monotone ? spline_start_cursor(Z, tab.n + 1, tab.impedance) : 0;
    // The spline runs over ln(width), so the exponential turns its result into a positive starting
    // width.
    long double x = std::exp(spline_interpolate_work(Z, tab.n + 1, tab.impedance, tab.ln_width,
                                                     tab.spline_reset, 2, tab.cursor, tab.b,
                                                     tab.c, tab.d));
    const long double H = s.total_height();
    // The search's outcome is kept by the exact impedance and substrate: a filter's tuning
    // passes size the same sections again and again, and each search solves the line some
    // forty times. The store forgets its least recently used half when it grows past its bound,
    // and keeps far more while a command holds the solutions (kept_solutions.h). A trial of a
    // refused design's changes, which asks only whether a change delivers a filter, sizes its
    // lines to 1e-10 of their impedance, a design to 1e-13; the tolerance is part of the key.
    const double tolerance = lines_state().screening_trials != 0 ? 1e-10 : 1e-13;
    using search_key = std::array<long double, 9>;
    static line_solutions::recent_store<search_key, std::pair<long double, long double>> searched(8192);
    // The comma expression registers the trim callback once, when this static is initialised, not
    // on every call.
    static const bool trimmed = (line_solutions::on_release([] { searched.trim(); }), true);
    (void)trimmed;
    // Neither the width limits nor the frequency w belong in the key: the stored pair is the
    // unclamped width and its sqere, and limits and losses are applied afterwards on every call.
    const search_key key{Z, static_cast<long double>(kind), s.tsuber, s.tsubh, s.tsubh2, s.tsubs, s.tsubt,
                         s.ref_height, tolerance};
    bool ordered = true;  // a NaN has no place in the ordering
    for (long double v : key) ordered = ordered && !std::isnan(v);
    const auto* found = ordered ? searched.find(key) : nullptr;
    if (found != nullptr) {
        x = found->first;
        sqere = found->second;
    } else if (kind >= 1 && kind <= 6 && x > 0.0L && x < 1e300L) {
        long double s0 = sqrtl_safe(s.effective_permittivity_at(x));
        long double zc = s.line_impedance_at(x, s0);
        long double best_x = x, best_s = s0, best_err = 1e300L;
        const long double dx = 1e-6L;
        const long double limit = H / 10.0L;
        // At most 19 passes with two impedance solutions in each, plus the one before the loop,
        // make 39.
        for (int it = 0; !nearly_equal(zc, Z, tolerance) && it < 19; ++it) {
            long double sc = sqrtl_safe(s.effective_permittivity_at(x));
            zc = s.line_impedance_at(x, sc);
            if (std::fabs(zc - Z) < best_err) {
                best_x = x;
                best_s = sc;
                best_err = std::fabs(zc - Z);
            }
            // Met: the next step's slope would not be used.
            if (nearly_equal(zc, Z, tolerance)) break;
            long double s2 = sc;
            const long double z2 = s.line_impedance_at(x + dx, s2);
            // The difference is taken backwards, so slope is positive where impedance falls with
            // width, and a too high zc widens the strip. With zc = 52, Z = 50 and slope = 2e4 the
            // step is 1e-4 m; for H = 0.5 mm it is cut to H/10 = 5e-5 m.
            const long double slope = (zc - z2) / dx;
            if (slope != 0.0L) {
                x += std::fmax(-limit, std::fmin(limit, (zc - Z) / slope));
                if (x <= 0.0L)
                    break;
            }
        }
        // The closest point evaluated is taken, not the last x, which may have been stepped
        // without being solved or have gone below zero.
        x = best_x;
        sqere = best_s;
        if (ordered) searched.put(key, std::pair{x, sqere});
    }
    const line_state& st = lines_state();
    bool limited = false;
    if (st.width_upper_limit != 0.0L && x > st.width_upper_limit) {
        x = st.width_upper_limit;
        limited = true;
    }
    // Tested after the upper limit, so the lower one wins if the two conflict.
    if (st.width_lower_limit != 0.0L && x < st.width_lower_limit) {
        x = st.width_lower_limit;
        limited = true;
    }
    const long double t = s.tsubt;
    const bool bad = (st.width_lower_limit == 0.0L && t == 0.0L && x <= 1e-7L * H) || x < t / 2.0L
                     || (st.width_upper_limit == 0.0L && x > 1000.0L * H);
    if (!bad)
        Z = s.line_impedance_at(x, sqere);
    if (kind == 1 || kind == 6) {
        So = Sbas;
        sqere = s.sqrt_er;
    } else {
        if ((kind == 4 || kind == 5) && !limited)
            Z = s.line_impedance_at(x, sqere);
        // The physical length scales inversely with sqere: sqrt_er = 3 and sqere = 2.5 make So 1.2
        // times Sbas.
        So = Sbas * s.sqrt_er / sqere;
    }
    long double result = x;
    if (Z != 0.0L) {
        // These follow the final Z and sqere, so they must come after the clamping and the choice
        // by kind.
        Co = sqere / (light_speed * Z);
        Lo = Co * Z * Z;
        Vo = light_speed / sqere;
        PVo = 100.0L / sqere;
    } else {
        result = 0.0L;
    }
    // The line quantities have already been overwritten here, so a caller must check for -1 before
    // using them.
    if (bad) {
        Ao = Aco = Ado = Aro = 0.0L;
        return -1.0L;
    }
    line_loss_hook(s, Z, &Ao, &Aco, &Ado, &Aro, x, sqere * sqere, w, p);
    return result;
}

long double line_width_table(long double width, const tsub& s)
{
    if (width <= 0.0L || !ensure_table(s))
        return -1.0L;
    width_table& tab = line_width_table_state();
    const long double ln_w = std::log(width);
    // This direction has its own cursor, reset flag and coefficients, so alternating it with
    // width_for_impedance does not disturb either spline. The result is the plain spline value,
    // without Newton refinement.
    tab.forward_cursor = tab.ln_width_monotone ? spline_start_cursor(ln_w, tab.n + 1, tab.ln_width) : 0;
    return spline_interpolate_work(ln_w, tab.n + 1, tab.ln_width, tab.impedance,
                                   tab.forward_reset, 2, tab.forward_cursor, tab.fb, tab.fc,
                                   tab.fd);
}

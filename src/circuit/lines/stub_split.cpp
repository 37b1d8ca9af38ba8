// The stub splitting pass of the realisation and the width trim of a straight stub.
//
// Splitting: a stub wider than `Tsplitrat` substrate heights (or a delta or radial stub whose
// apex angle exceeds `Tsplitrat` degrees) is replaced by two stubs at two adjacent positions
// joined by a zero-length segment; each half is scaled so that the two in parallel present the
// element of the unsplit stub, and is refitted on the substrate. A split needs one free position:
// at the capacity of the position tables the stub stays whole and the pass goes on.
//
// Trim: a damped Newton iteration on the width of a straight stub that brings its input reactance
// at the reference frequency to a target, at most 29 steps, keeping the best width found within
// the "Min Width"/"Max Width" limits.

#include <cmath>

#include "circuit/lines/line_controls.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/records.h"
#include "circuit/lines/stub_solvers.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"
#include "numeric/notice.h"
#include "platform/controls_reading.h"

bool optimize_checked() { return is_checked_and_visible(line_controls().ETOptimize); }

void show_shaped_stub_notice(int shape)
{
    line_state& st = lines_state();
    if (st.stub_notice_shown) return;
    st.stub_notice_shown = 1;
    if (shape == 1)
        show_notice("Error", "Unable to Compute Delta Stubs",
                    "Try Straight or Radial Stubs, Fixed angle, or Different 1/4 Length Frequency "
                    "or Dielectric Height.");
    else
        show_notice("Error", "Unable to Compute Radial Stubs",
                    "Try Straight or Delta Stubs, Fixed angle, or Different 1/4 Length Frequency "
                    "or Dielectric Height.");
}

// ---- width trim ------------------------------------------------------------------------------

namespace {

void remodel(tstub& s, const tsub& sub, const param& p)
{
    s.compute_line_model(sub, p);
    s.compute_end_effects(sub);
}

long double relative_error(long double x, long double target)
{
    return std::fabs(std::fabs(x / target) - 1.0L);
}

}  // namespace

bool tstub::trim_width(const ::tsub& sub, long double w, const ::param& p)
{
    return trim_width_to(cl_zero, sub, w, p);
}

bool tstub::trim_width_to(complexl Zt, const ::tsub& sub, long double w, const ::param& p)
{
    const line_state& limits = lines_state();
    const long double lower = limits.width_lower_limit, upper = limits.width_upper_limit;
    long double Xt = Zt.im;
    const bool default_target = Xt == 0.0L;
    if (stubtximp == 0 || stublseg || (default_target && (stublshort || stubwfixed))
        || stubishape != 0 || (lower != 0.0L && stubWid <= lower)
        || (upper != 0.0L && stubWid >= upper))
        return true;

    const flag saved_nores = stub_nores_copy, saved_switch = stub_model_switch;
    auto finish = [&] {
        stub_nores_copy = saved_nores;
        stub_model_switch = saved_switch;
    };
    stub_nores_copy = stub_model_switch = 1;
    if (default_target) {
        // The target: the bare line as it stands, without its open end or via.
        tstub bare = *this;
        bare.stubcap = bare.stubviaind = 0.0L;
        Zt = bare.input_impedance_at(p, w, sub);
        Xt = Zt.im;
    }
    stub_nores_copy = 0;
    complexl Z = input_impedance_at(p, w, sub);
    // A purely real target leaves no reactance to match: the stub stays as it is.
    if (Z == cl_zero || Zt == cl_zero || Xt == 0.0L || nearly_equal(Z.im, Xt, 0.001)) {
        finish();
        return true;
    }

    tstub B = *this;
    const long double e0 = relative_error(Z.im, Xt);
    stubWid = stubWid * Z.im / Xt;
    remodel(*this, sub, p);
    Z = input_impedance_at(p, w, sub);
    long double e = relative_error(Z.im, Xt);
    const long double u = 0.001L * stubWid;
    if (e < e0) B = *this;

    long double best = 1e300L, g = 0.2L;
    for (int i = 1; e > 0.01L && i < 30; ++i) {
        stubWid += u;
        remodel(*this, sub, p);
        const complexl Z1 = input_impedance_at(p, w, sub);
        stubWid -= u;
        const long double c = (Z.im - Z1.im) / u;
        if (c == 0.0L || !std::isfinite(c)) break;
        const long double limit = g * stubWid;
        stubWid += std::fmin(std::fmax(0.5L * (Z.im - Xt) / c, -limit), limit);
        remodel(*this, sub, p);
        Z = input_impedance_at(p, w, sub);
        e = relative_error(Z.im, Xt);
        if (e < best) {
            best = e;
            B = *this;
        }
        if (i == 10 || i == 20) {
            // Back to the best width with a smaller step; its reactance is the one to go on from.
            *this = B;
            g /= 5.0L;
            Z = input_impedance_at(p, w, sub);
            e = relative_error(Z.im, Xt);
        }
    }
    if (lower != 0.0L) B.stubWid = std::fmax(B.stubWid, lower);
    if (upper != 0.0L) B.stubWid = std::fmin(B.stubWid, upper);
    *this = B;
    finish();
    remodel(*this, sub, p);
    return true;
}

// ---- splitting pass --------------------------------------------------------------------------

namespace {

bool within_width_limits(long double W)
{
    const line_state& limits = lines_state();
    return (limits.width_upper_limit == 0.0L || W <= limits.width_upper_limit)
           && (limits.width_lower_limit == 0.0L || limits.width_lower_limit <= W);
}

}  // namespace

bool transline::split_wide_stubs()
{
    if (tsub.tsubtype == 0) return false;
    const long double H = tsub.total_height();
    const long double R = static_cast<long double>(param.Tsplitrat);
    const bool keep = keep_lengths != 0;

    auto qualifies = [&](int n) {
        const bool left = seg[n - 1].So != 0.0L || n == 1 || stub[1][n - 1].stublump;
        const bool right = seg[n].So != 0.0L || n == Ns || stub[1][n + 1].stublump;
        const bool first = stub[1][n - 1].stubisplit < 1 || n == 1;
        return left && right && first && ires[n] == 0;
    };
    auto too_large = [&](const tstub& s) {
        if (!s.stubval || s.stubtximp == 0 || s.stublump) return false;
        return s.stubishape == 0 ? s.stubWid > H * R : s.stubradang > R * pi / 180.0L;
    };

    int n = 1;
    while (n <= Ns && n + 1 < positions) {
        bool split = false;
        if (qualifies(n))
            for (int j = 1; j <= 8 && !split; ++j) split = too_large(stub[j][n]);
        // A split adds a position; at the capacity (positions 0 .. Ns + 1 in use) it is left out.
        if (split && Ns + 2 > positions - 1) split = false;
        if (!split) {
            update_junction_capacitance(n);
            ++n;
            continue;
        }

        ++Ns;
        for (int k = Ns; k >= n + 1; --k) {
            seg[k] = seg[k - 1];
            ires[k] = ires[k - 1];
            icoup[k] = icoup[k - 1];
            lallp[k] = lallp[k - 1];
            lpas[k] = lpas[k - 1];
            lbal[k] = lbal[k - 1];
            womod[k] = womod[k - 1];
            womodb[k] = womodb[k - 1];
            for (int j = 1; j <= 8; ++j) {
                if (stub[j][k - 1].stubval)
                    stub[j][k] = stub[j][k - 1];
                else
                    stub[j][k].stubval = 0;
            }
        }
        seg[n].clear();

        long double p = 0.0L;   // a width carried from row to row
        for (int j = 8; j >= 1; --j) {
            tstub& S = stub[j][n];
            if (!S.stubval) continue;
            tstub& N = stub[j - 1][n];
            tstub& S2 = stub[j][n + 1];
            tstub& N2 = stub[j - 1][n + 1];
            S.stublpointup = S2.stublpointup = 0;
            const bool sized = S.stubsiz != 0.0L && !S.stubwfixed && S.stublfixangwid;
            if (S.stubishape == 0) {
                if (param.Tfixres && S.stublshort && S.stublseg && sized) {
                    S.stubsiz *= 2.0L;
                    N.stubsiz /= 2.0L;
                    S.fit_to_lumped_value(N, param, tsub, n, true, keep);
                    S.stubsiz /= 2.0L;
                    N.stubsiz *= 2.0L;
                    S2.stubsiz *= 2.0L;
                    S2.fit_to_lumped_value(N2, param, tsub, n + 1, true, keep);
                    S2.stubsiz /= 2.0L;
                } else if (param.Tfixres && sized && S.stublshort) {
                    S.stubsiz *= 2.0L;
                    S2.stubsiz *= 2.0L;
                    S.fit_to_lumped_value(N, param, tsub, n, true, keep);
                    S2.fit_to_lumped_value(N2, param, tsub, n, true, keep);
                    S.stubsiz /= 2.0L;
                    S2.stubsiz /= 2.0L;
                } else if (param.Tfixwidrad && sized && !S.stublshort) {
                    S.stubsiz /= 2.0L;
                    S2.stubsiz /= 2.0L;
                    S.fit_to_lumped_value(N, param, tsub, n, true, keep);
                    S2.fit_to_lumped_value(N2, param, tsub, n, true, keep);
                    S.stubsiz *= 2.0L;
                    S2.stubsiz *= 2.0L;
                } else {
                    S.stubZo = S2.stubZo = 2.0L * S.stubZo;
                    // The width lookup takes the length as measured in the bare dielectric; the
                    // fit stored the physical length. Hand it the base length of the present
                    // electrical length, so that each half keeps it at twice the impedance.
                    S.stubSbas = S.stubSo * S.stubsqere / tsub.sqrt_er;
                    const long double w = S.compute_physical(param.cutfr, tsub, param);
                    S.stubWid = S.stubWidbas = S2.stubWid = S2.stubWidbas = w;
                }
            } else {
                S.stubZo = S2.stubZo = 2.0L * S.stubZo;
            }

            const bool end_model = !(S.stublseg && S.stublshort);
            if (!S.stublfixangwid && within_width_limits(S.stubWid)) {
                if (end_model) S.compute_end_effects(tsub);
                if (!optimize_checked()) S.trim_width(tsub, param.cutfr, param);
            } else if (end_model) {
                S.compute_end_effects(tsub);
            }

            for (tstub* s : {&S, &S2}) {
                if (s->stubwfixed) {
                    s->stubtc /= 2.0L;
                    s->stubtl *= 2.0L;
                } else if (s->stublshort) {
                    s->stubsiz *= 2.0L;
                } else {
                    s->stubsiz /= 2.0L;
                }
            }

            if (stub[1][n].stubishape != 0) {
                if (j == 1 && stub[2][n].stubval && stub[2][n].stublseg) {
                    if (p < S.stubWid) {
                        S.stubWid = p;
                        S.stublradshunt = 0;
                    } else {
                        p = 0.0L;
                        S.stubishape = 0;
                    }
                } else {
                    p = S.stubWid;
                    S.stubWid = 0.0L;
                    stub[1][n].stublradshunt = 1;
                }
                tstub solved = S;
                const bool ok = solve_shaped_stub(*this, n, solved);
                S = solved;
                if (!ok) {
                    if (S.stubishape != 0) {
                        show_shaped_stub_notice(param.Tshape);
                        S.stubishape = 0;
                    }
                    S.stubWid = p;
                }
            }

            S2 = S;
            S.stubisplit = 1;
            S2.stubisplit = -1;
        }
        update_junction_capacitance(n + 1);
        n += 2;
    }

    rg = rg + xbrg;
    xbrg = 0.0;
    cbal = 0;
    for (int i = 0; i <= Ns && i < positions; ++i) lbal[i] = 0;
    return true;
}

// The dimensioning stage of the distributed realisation: widths and physical lengths of the
// segments and stubs on the filter's substrate, lumped-equivalent lengths, shaped stubs, end and
// junction corrections, the spacers of coupled sections, and the stub offsets of shaped stubs.

#include <cmath>
#include <memory>

#include "circuit/lines/coupled_models.h"
#include "circuit/lines/line_controls.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/realisation_steps.h"
#include "circuit/lines/stub_solvers.h"
#include "numeric/guarded.h"

namespace {

bool within_limits(long double x)
{
    const line_state& st = lines_state();
    if (st.width_upper_limit != 0.0L && x > st.width_upper_limit) return false;
    if (st.width_lower_limit != 0.0L && x < st.width_lower_limit) return false;
    return true;
}

// Clamps x into the width limits; true when it stands at a limit. The width lookup already
// holds its widths within the limits, so a width it returned at a limit was clamped there too:
// the line it gives does not have the impedance it was asked for, and its length is refitted.
bool clamp_width(long double& x)
{
    const line_state& st = lines_state();
    if (st.width_upper_limit != 0.0L && x >= st.width_upper_limit) {
        x = st.width_upper_limit;
        return true;
    }
    if (st.width_lower_limit != 0.0L && x <= st.width_lower_limit) {
        x = st.width_lower_limit;
        return true;
    }
    return false;
}

long double clamp_unit(long double x)
{
    return x < -1.0L ? -1.0L : (x > 1.0L ? 1.0L : x);
}

// The width search of a capacitive segment wider than long: the full line model on two working
// copies, a secant step per iteration, at most 199 iterations.
void search_wide_width(tseg& g, const tsub& sub, const param& p)
{
    const long double target = g.Zo;
    tseg A = g, B = g;
    long double present = 1e300L;
    for (int it = 1; it < 200; ++it) {
        if (std::fabs(present - target) <= 0.001L) break;
        B.segWid = 1.01L * A.segWid;
        A.compute_line_model(sub, p);
        B.compute_line_model(sub, p);
        present = A.Zo;
        if (B.Zo == A.Zo) continue;
        const long double slope = (B.segWid - A.segWid) / (B.Zo - A.Zo);
        long double step = slope * (A.Zo - target);
        if (step > A.segWid / 2.0L) step = A.segWid / 2.0L;
        A.segWid -= step;
    }
    g = A;
}

void fit_series_length(tseg& g, const tsub& sub, const param& p, bool capacitive)
{
    const long double w = p.cutfr;
    g.compute_line_model(sub, p);
    const long double x = capacitive ? g.Zo * w * g.capval : w * g.indval / g.Zo;
    g.So = g.Sbas = g.Vo * std::asin(clamp_unit(x)) / w;
    g.compute_line_model(sub, p);
}

// A band-stop notch section (a through line beside a quarter-wave resonator line, shorted at
// one end and open at the other) on the substrate: the width and gap of its two modes, and the
// length that keeps its electrical length at their mean velocity. Its open end and via move
// its notch; the realisation's tuning of the ladder takes them in, as it does every other end.
// Without such a pair of strips on this substrate the width and gap stay 0; with strips outside
// the page's width limits (its gap limits bound a host export's tuning only) the width is the
// one it needs and the gap 0. Either way the realisation is refused with the section named.
void size_notch_section(tseg& g, const tsub& sub, const param& p)
{
    // The ideal section's electrical length per rad/s, and the frequency at which it is a
    // quarter wave (the resonator's).
    const long double delay = g.So / g.Vo;
    const long double w0 = pi / (2.0L * delay);
    long double w = 0.0L, s = 0.0L;
    g.segWid = g.segGap = 0.0L;
    if (!(g.Ze > g.Zo) || !coupled_line_dimensions(sub, g.Ze, g.Zo, w0 / (2.0L * pi), w, s)) return;
    if (!within_limits(w)) {
        g.segWid = w;  // the strips it needs, named by the refusal
        return;
    }
    tseg sized = g;
    sized.segWid = w;
    sized.segGap = s;
    if (!sized.compute_line_model(sub, p)) return;
    sized.So = sized.Sbas = delay * light_speed / ((sized.sqere + sized.sqero) / 2.0L);
    sized.compute_line_model(sub, p);
    g = sized;
}

void size_segments(realisation_context& c)
{
    transline& t = c.out;
    const param& pr = t.param;
    const tsub& sub = t.tsub;
    const bool physical = sub.tsubtype != 0;
    const long double H = sub.total_height();
    const double w = pr.cutfr;
    for (int q = 0; q <= t.Ns; ++q) {
        tseg& g = t.seg[q];
        g.lostub = pr.Tostub;
        g.Sbas = g.So;
        g.segtximp = sub.tsubtype;
        if (t.keep_lengths || !physical) continue;
        if (g.iport != 0) {
            if (g.iport == 1 && pr.bstop && pr.Tcoup && g.So > 0.0L) size_notch_section(g, sub, pr);
            segment_acceptance_hook(g, sub, pr);
            continue;
        }
        if (g.seglseg && g.So != 0.0L) {
            const bool inductive = g.captyp == 3;
            const bool capacitive = g.captyp == 2;
            if (inductive && pr.Tfixres) {
                g.segWid = static_cast<long double>(pr.Tresval) * H;
                fit_series_length(g, sub, pr, false);
            } else if (capacitive && pr.Tfixwidrad) {
                g.segWid = static_cast<long double>(pr.Twidval) * H;
                fit_series_length(g, sub, pr, true);
            } else {
                g.segWid = g.compute_physical_default(w, sub, pr);
                if (capacitive && g.capval > 0.0L && g.segWid > 0.750001L * g.So)
                    search_wide_width(g, sub, pr);
            }
            const bool carries = (g.lcap && g.capval > 0.0L) || (g.lind && g.indval > 0.0L);
            if (pr.Tshape == 0 && pr.adjlen && g.segWid > 0.0L && carries && !g.seglspace
                && !g.segllres && clamp_width(g.segWid)) {
                g.compute_line_model(sub, pr);
                fit_series_length(g, sub, pr, g.lumppar != 0);
            }
        } else {
            g.segWid = g.compute_physical_default(w, sub, pr);
        }
    }
}

namespace {

// The step onto the end line where a port line runs into the junction of the stub at q (every
// segment between the port and q of no length): the stub shares the port's node with it.
long double port_node_step(const transline& t, int q)
{
    bool source = q >= 1, load = q <= t.Ns;
    for (int k = 0; k < q && source; ++k) source = !(t.seg[k].So > 0.0L);
    for (int k = q; k <= t.Ns && load; ++k) load = !(t.seg[k].So > 0.0L);
    return source ? t.port_step_capacitance(false) : load ? t.port_step_capacitance(true) : 0.0L;
}

}  // namespace

void size_stubs(realisation_context& c)
{
    transline& t = c.out;
    const param& pr = t.param;
    const tsub& sub = t.tsub;
    const bool physical = sub.tsubtype != 0;
    const long double cutfr = pr.cutfr;
    for (int q = 0; q <= t.Ns; ++q)
        for (int r = 8; r >= 1; --r) {
            tstub& s = t.stub[r][q];
            if (!s.stubval) continue;
            const tstub& above = t.stub[r - 1][q];
            s.stubSbas = s.stubSo;
            s.stubtximp = sub.tsubtype;
            const bool shaped = pr.Tshape != 0 && !s.stublshort;
            if (!shaped && pr.Tfixwidrad && !s.stublshort && !s.stublseg && s.stubsiz != 0.0L
                && !s.stubwfixed) {
                if (!physical) {
                    s.stubSo = s.stubSbas =
                        s.stubVo * acotl(1.0L / (s.stubsiz * s.stubZo * cutfr)) / cutfr;
                } else {
                    // A width-fixed end stub on a port's node is cut for its value less the
                    // step it shares the node with (a free width takes it in the ladder).
                    const long double kept = s.stubsiz;
                    const long double step = r == 1 && s.stubori == 0 ? port_node_step(t, q) : 0.0L;
                    if (step > 0.0L && step < 0.5L * s.stubsiz) s.stubsiz -= step;
                    s.fit_to_lumped_value(above, pr, sub, q, true, t.keep_lengths);
                    s.stubsiz = kept;
                }
                s.stublfixangwid = 1;
            } else if (!shaped && pr.Tfixres && s.stublshort && s.stubsiz != 0.0L
                       && !s.stubwfixed) {
                if (physical) s.fit_to_lumped_value(above, pr, sub, q, true, t.keep_lengths);
                s.stublfixangwid = 1;
            } else if (!t.keep_lengths && physical) {
                s.stubWid = s.stubWidbas = s.compute_physical(cutfr, sub, pr);
                if (pr.adjlen && !shaped && s.stubWid > 0.0L && clamp_width(s.stubWid)
                    && s.stubishape == 0 && s.stubsiz != 0.0L && !s.stubwfixed
                    && (!s.stublseg || above.stublseg)) {
                    s.stubWidbas = s.stubWid;
                    s.fit_to_lumped_value(above, pr, sub, q, false, t.keep_lengths);
                    s.stublfixangwid = 1;
                }
            }
        }
}

void solve_shaped_stubs(realisation_context& c)
{
    transline& t = c.out;
    const param& pr = t.param;
    if (pr.Tshape == 0 || t.tsub.tsubtype == 0) return;
    const int middle = (t.Ns + 1) / 2;
    auto work = std::make_unique<transline>();
    for (int q = 1; q <= t.Ns; ++q) {
        long double set_aside = 0.0L;
        for (int r = 8; r >= 1; --r) {
            tstub& s = t.stub[r][q];
            if (!s.stubval || s.stublshort) continue;
            if (t.lsym && q > middle) {
                int m = t.Ns - q;
                if (!t.stub[r][0].stubval) m += 1;
                if (m >= 1 && m <= t.Ns) {
                    const std::int32_t index = s.stubindex;
                    const flag up = s.stublpointup;
                    s = t.stub[r][m];
                    s.stubindex = index;
                    s.stublpointup = up;
                }
                continue;
            }
            const long double kept = s.stubWid;
            if (r == 1 && t.stub[2][q].stubval && t.stub[2][q].stublseg) {
                if (s.stubWid <= set_aside) {
                    s.stubWid = 0.0L;
                    set_aside = 0.0L;
                } else {
                    s.stubWid = set_aside;
                }
                s.stublradshunt = 0;
            } else {
                set_aside = kept;
                s.stubWid = 0.0L;
                t.stub[1][q].stublradshunt = 1;
            }
            *work = t;
            if (transline::solve_shaped_stub(*work, q, s)) continue;
            if (s.stubishape != 0) {
                show_shaped_stub_notice(pr.Tshape);
                s.stubishape = 0;
            }
            s.stubWid = kept;
        }
    }
}

void equal_coupled_widths(transline& t)
{
    const param& pr = t.param;
    if (!(pr.Tequal && pr.bstop && pr.Tcoup && t.seg[0].iport == 1 && t.tsub.tsubtype != 0))
        return;
    if (t.Ns < 1) return;   // no segments to average
    long double sum = 0.0L;
    for (int q = 1; q <= t.Ns; ++q) sum += t.seg[q].segWid;
    const long double mean = sum / t.Ns;
    for (int q = 0; q <= t.Ns; ++q) {
        t.seg[q].segWid = mean;
        t.seg[q].compute_line_model(t.tsub, pr);
        t.seg[q].capj = 0.0L;
    }
}

void diplexer_junctions(realisation_context& c)
{
    transline& t = c.out;
    const param& pr = t.param;
    if (!pr.diplex && !pr.diplex2) return;
    for (int r = 0; r <= 2; ++r)
        for (int k = 0; k <= 2; ++k) {
            tstub& s = t.dstub[r][k];
            if (s.stubSo == 0.0L) s.stubval = 0;
            if (!s.stubval) continue;
            s.stubSbas = s.stubSo;
            s.stubWid = s.stubWidbas = s.compute_physical(pr.cutfr, t.tsub, pr);
            s.stubtximp = t.tsub.tsubtype;
            s.stubldipstub = 1;
        }
    for (int k = 0; k < transline::dip_positions; ++k) {
        tseg& g = t.dseg[k];
        g.So = g.Sbas = c.default_spacing;
        const bool physical_main = t.seg[k].segtximp != 0;
        g.Ro = physical_main ? 0.0L : c.resistance_per_length;
        g.Go = physical_main ? 0.0L : c.conductance_per_length;
        g.Zo = c.load_resistance;
        g.Vo = c.phase_velocity;
        g.PVo = c.velocity_percent;
        g.segtximp = t.tsub.tsubtype;
        g.segWid = g.compute_physical_default(pr.cutfr, t.tsub, pr);
        g.segldipseg = 1;
    }
}

}  // namespace

void pair_frequencies(transline& t)
{
    auto pair = [&](int p, int ra, int qa, int rb, int qb, bool fixed_too) {
        tstub& a = t.stub[ra][qa];
        tstub& b = t.stub[rb][qb];
        if (!a.stubval || !b.stubval) return;
        if (!fixed_too && (a.stubwfixed || b.stubwfixed)) return;
        const long double w = a.pair_resonant_frequency(t.seg[p], b, t.param, t.tsub);
        a.stubweq = b.stubweq = w;
    };
    for (int p = 1; p <= t.Ns; ++p) {
        if (t.lallp[p] && !t.stub[1][p].stubwfixed) {
            pair(p, 1, p, 3, p, false);
            pair(p, 5, p, 7, p, false);
            pair(p, 2, p, 4, p, false);
            pair(p, 6, p, 8, p, false);
        } else if (t.ires[p] == 0) {
            pair(p, 1, p, 2, p, false);
            pair(p, 5, p, 6, p, false);
        } else if (p > 1 && t.ires[p] < 0) {
            pair(p, 1, p, 1, p - 1, true);
            pair(p, 5, p, 5, p - 1, true);
        }
    }
}

namespace {

// Sets a coupled section of position q between two spacers: the positions above it move up
// two places, the section one; false when the filter has no room for them.
bool space_section(transline& t, int q)
{
    if (t.Ns + 2 > transline::positions - 2) return false;
    for (int k = t.Ns + 1; k >= q + 1; --k) copy_position(t, k, k + 2);
    const tseg section = t.seg[q];
    t.Ns += 2;
    t.seg[q + 1] = section;
    t.seg[q + 1].So -= section.segWid;
    for (int k : {q + 1, q + 2})
        for (int r = 0; r < transline::stub_rows; ++r) t.stub[r][k].clear();
    for (int k : {q + 1, q + 2}) {
        t.ires[k] = t.icoup[k] = 0;
        t.lbal[k] = t.lallp[k] = t.lpas[k] = 0;
    }
    for (int k : {q, q + 2}) {
        tseg& sp = t.seg[k];
        sp = section;
        sp.iport = 0;
        sp.segGap = 0.0L;
        sp.So = sp.Sbas = section.segWid / 2.0L;
        sp.seglseg = 0;
        sp.seglspace = 1;
        sp.segllres = 0;
        sp.Ze = 0.0L;
        sp.compute_line_model(t.tsub, t.param);
    }
    return true;
}

bool corrections(realisation_context& c)
{
    transline& t = c.out;
    const param& pr = t.param;
    const tsub& sub = t.tsub;
    if (sub.tsubtype == 0) return true;
    const bool trim = !optimize_checked();
    bool spaced_last = false, spaced_first = false;
    for (int q = 0; q <= t.Ns; ++q) {
        if (q > 0)
            for (int r = 1; r <= 8; ++r) {
                tstub& s = t.stub[r][q];
                if (!s.stubval || s.stublfixangwid || !within_limits(s.stubWid)) continue;
                if (!(s.stublseg && s.stublshort)) s.compute_end_effects(sub);
                if (trim) s.trim_width(sub, pr.cutfr, pr);
            }
        if (q > 0 && t.seg[q].So > 0.0L && t.seg[q - 1].So > 0.0L) t.update_junction_capacitance(q);
        const tseg& g = t.seg[q];
        const bool stub_here = q == 0 ? t.stub[1][1].stubval : t.stub[1][q].stubval;
        if (t.Ns > 0 && g.iport >= 2 && g.So > 0.0L && g.segWid > 0.0L && stub_here) {
            const bool last = q == t.Ns;
            if (!space_section(t, q)) {
                show_position_capacity_notice();
                return false;
            }
            if (q == 0) spaced_first = true;
            if (last) spaced_last = true;
            q += 2;
        }
    }
    if (spaced_last) {
        --t.Ns;
        t.seg[t.Ns].So += t.seg[t.Ns].segWid / 2.0L;
        t.seg[t.Ns].Sbas = t.seg[t.Ns].So;
    }
    if (spaced_first) {
        for (int k = 0; k <= t.Ns - 1; ++k) copy_position(t, k + 1, k);
        --t.Ns;
        t.seg[0].So += t.seg[0].segWid / 2.0L;
        t.seg[0].Sbas = t.seg[0].So;
    }
    return true;
}

}  // namespace

void transline::add_stub_offsets()
{
    if (!(param.TOffsetval > 0.0)) return;
    const long double H = tsub.total_height();
    for (int p = 1; p <= Ns; ++p) {
        tstub& s1 = stub[1][p];
        tstub& s2 = stub[2][p];
        if (!s1.stubval || s1.stubtximp == 0 || s1.stubishape == 0 || s2.stubval) continue;
        s2 = s1;
        s2.stubishape = 0;
        s2.stublradshunt = 0;
        s2.stubori = 1;
        s2.stublseg = 1;
        s2.stublshort = 1;
        s2.stubloffstub = 1;
        s2.stubSo = s2.stubSbas = static_cast<long double>(param.TOffsetval) * H;
        s1.stubori = 0;
        s1.stublradshunt = s1.stublseg = s1.stublshort = 0;
        s1.stublback = 0;
        s2.stublback = 1;
        s1.stublcomp = s2.stublcomp = 1;
        s1.stublup = s2.stublup = 1;
        s2.compute_line_model(tsub, param);
    }
}

void dimension_filter(realisation_context& c)
{
    transline& t = c.out;
    const param& pr = t.param;
    const bool physical = t.tsub.tsubtype != 0;
    t.update_port_widths();
    size_segments(c);
    size_stubs(c);
    solve_shaped_stubs(c);
    if (physical) {
        equal_coupled_widths(t);
        if (pr.bstop && pr.Tcoup)
            for (int q = 0; q <= t.Ns; ++q) {
                t.seg[q].compute_end_effects(t.tsub);
                if (!pr.Tequal) t.update_junction_capacitance(q);
            }
        if (pr.Tsplit) t.split_wide_stubs();
    }
    if (pr.Tshape != 0) t.add_stub_offsets();
    if (physical) realisation_final_hook(t);
    diplexer_junctions(c);
    if (!c.pairs_later) pair_frequencies(t);
    t.lreal = t.has_real_parts() ? 1 : 0;
    if (!corrections(c)) c.refused = true;
}

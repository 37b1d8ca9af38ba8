// The distributed realisation driver: the set-up of a realisation (header fields, reference
// resistances, the frequency that sets the stub lengths), the three stages that follow it, and
// the final bookkeeping; and the clean-up stage of the position list.

#include "circuit/lines/realisation.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "circuit/circuit.h"
#include "circuit/lines/coupled_design.h"
#include "circuit/lines/line_controls.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/realisation_band_edge.h"
#include "circuit/lines/realisation_steps.h"
#include "circuit/lines/stub_band_stop.h"
#include "circuit/lines/line_state.h"
#include "circuit/open_load.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"
#include "numeric/notice.h"
#include "numeric/time_stamp.h"

long double realisation_context::theta(long double x) const
{
    return pi * x / half_wave_frequency;
}

namespace {

// The per-position entries of `copy_position` but the stub rows and the segment.
void copy_position_tables(transline& t, int from, int to)
{
    t.ires[to] = t.ires[from];
    t.icoup[to] = t.icoup[from];
    t.lbal[to] = t.lbal[from];
    t.lallp[to] = t.lallp[from];
    t.lpas[to] = t.lpas[from];
    t.womod[to] = t.womod[from];
    t.womodb[to] = t.womodb[from];
    t.layout_table[to] = t.layout_table[from];
    t.flag_table1[to] = t.flag_table1[from];
    t.flag_table2[to] = t.flag_table2[from];
}

}  // namespace

void copy_position(transline& t, int from, int to)
{
    for (int r = 0; r < transline::stub_rows; ++r) t.stub[r][to] = t.stub[r][from];
    t.seg[to] = t.seg[from];
    copy_position_tables(t, from, to);
}

void show_position_capacity_notice()
{
    show_notice("Error", "Too Many Positions for a Distributed Filter",
                "A distributed filter holds at most 50 positions: reduce the order.");
}

namespace {

bool busy()
{
    const std::uint8_t* b = line_controls().design_busy;
    return b != nullptr && *b != 0;
}

// The positions as the compaction below moves them down the filter. A position's nine stub
// rows and its segment are large: which position's record each place holds is followed, and the
// records are copied into their places once (a place only ever takes a record from above it, so
// copying in order from the first place overwrites none still to be read); the small per-position
// tables move at once.
class moving_positions {
public:
    explicit moving_positions(transline& t) : t_(t)
    {
        for (int k = 0; k < transline::positions; ++k) stubs_from_[k] = segs_from_[k] = k;
    }
    const tseg& seg(int p) const { return t_.seg[segs_from_[p]]; }
    const tstub& first_stub(int p) const { return t_.stub[1][stubs_from_[p]]; }
    // Position p gives way: every later one, to Ns + 1, moves down one place.
    void remove(int p)
    {
        --t_.Ns;
        for (int k = p; k <= t_.Ns; ++k) {
            stubs_from_[k] = stubs_from_[k + 1];
            segs_from_[k] = segs_from_[k + 1];
            copy_position_tables(t_, k + 1, k);
        }
    }
    // Position `to` takes the segment position `from` holds.
    void take_segment(int to, int from) { segs_from_[to] = segs_from_[from]; }
    // The segments copied into their places.
    void place_segments()
    {
        for (int k = 0; k < transline::positions; ++k)
            if (segs_from_[k] != k) {
                t_.seg[k] = t_.seg[segs_from_[k]];
                segs_from_[k] = k;
            }
    }
    // The stub rows copied into their places.
    void place_stubs()
    {
        for (int k = 0; k < transline::positions; ++k)
            if (stubs_from_[k] != k) {
                for (int r = 0; r < transline::stub_rows; ++r) t_.stub[r][k] = t_.stub[r][stubs_from_[k]];
                stubs_from_[k] = k;
            }
    }

private:
    transline& t_;
    std::array<int, transline::positions> stubs_from_{}, segs_from_{};
};

// Removes every position of the default spacing with no stub, its coupling and partner marks
// going to the position before; then merges each stub-less position into a filler segment
// before it: the stubs of every later position move down one place and the position's segment
// takes the filler's place, so the line stays where it is in the chain. (A position moved into
// the place of one removed is not looked at again.)
void compact_positions(realisation_context& c)
{
    transline& t = c.out;
    const long double d = c.default_spacing;
    moving_positions moved(t);
    for (int p = 0; p <= t.Ns - 1; ++p)
        if (moved.seg(p).So == d && moved.first_stub(p).stubSo == 0.0L && moved.seg(p).iport == 0) {
            if (p > 0) {
                t.icoup[p - 1] = t.icoup[p];
                t.lpas[p - 1] = t.lpas[p];
            }
            moved.remove(p);
        }
    moved.place_segments();
    tseg& last = t.seg[t.Ns + 1];
    last.So = d;
    last.Zo = c.load_resistance;
    last.Ze = 0.0L;
    last.seglseg = 0;
    for (int p = 1; p <= t.Ns; ++p)
        if (moved.first_stub(p).stubSo == 0.0L && moved.seg(p - 1).So == d && moved.seg(p - 1).iport == 0) {
            t.icoup[p - 1] = t.icoup[p];
            t.lpas[p - 1] = t.lpas[p];
            moved.take_segment(p - 1, p);
            moved.remove(p);
        }
    moved.place_segments();
    moved.place_stubs();
}

void store_resonances(transline& t)
{
    for (int p = 0; p <= t.Ns; ++p) {
        tseg& g = t.seg[p];
        if (g.iport == 1) continue;
        tstub& s1 = t.stub[1][p];
        if ((g.segtc != 0.0L && g.seglseg) || g.segllres) {
            g.segwo = g.resonant_frequency();
        } else if (p > 0 && t.ires[p] > 0 && !s1.stublshort && s1.stubval && g.seglseg) {
            const long double w = s1.pair_resonant_frequency(g, t.stub[5][p], t.param, t.tsub);
            s1.stubweq = t.stub[5][p].stubweq = w;
            s1.stubwo = w;
            g.segwo = w;
        } else if (!g.segllres) {
            g.segwo = t.param.cutfr;
        }
    }
}

void move_series_segments(transline& t)
{
    for (int p = 0; p <= t.Ns - 1; ++p) {
        const tseg& a = t.seg[p];
        const tseg& b = t.seg[p + 1];
        const tstub& s1 = t.stub[1][p + 1];
        if (a.seglseg && a.iport == 0 && !(b.seglseg && b.iport == 0) && s1.stubval
            && !s1.stublshort && s1.stubori == 1 && !t.stub[2][p + 1].stubval && !t.lpas[p + 1]) {
            std::swap(t.seg[p], t.seg[p + 1]);
            t.ires[p + 1] = 1;
        }
    }
}

void orient_stubs(transline& t)
{
    if (!t.param.Taltstub) {
        for (int p = 0; p <= t.Ns; ++p)
            for (int r = 1; r <= 8; ++r) t.stub[r][p].stublpointup = 0;
        return;
    }
    const bool physical = t.tsub.tsubtype != 0;
    bool side = false;
    for (int p = 0; p <= t.Ns; ++p) {
        bool present = false;
        for (int r = 0; r <= 8; ++r)
            if (t.stub[r][p].stubval) {
                t.stub[r][p].stublpointup = physical && side ? 1 : 0;
                present = true;
            }
        const tstub& s1 = t.stub[1][p];
        const bool lone_series_lump = s1.stubval && s1.stublump && s1.stubori == 1;
        if ((present && lone_series_lump) || t.seg[p].So != 0.0L || p == t.Ns
            || (t.param.Tstub && p > 0))
            side = !side;
    }
    auto shunt_stub = [&](int p) {
        const tstub& s1 = t.stub[1][p];
        return s1.stubval && (t.stub[2][p].stubval || s1.stubori != 1);
    };
    for (int p = 1; p <= t.Ns; ++p)
        if (t.seg[p - 1].So == 0.0L && shunt_stub(p - 1) && shunt_stub(p))
            for (int r = 1; r <= 8; ++r) t.stub[r][p - 1].stublpointup = t.stub[r][p].stublpointup = 0;
}

void set_lattice_flags(tstub& s, bool up, bool back, bool comp)
{
    s.stublup = up ? 1 : 0;
    s.stublback = back ? 1 : 0;
    s.stublcomp = comp ? 1 : 0;
}

// Folds every balanced all-pass section (a positive coupling mark and the two positions after
// it) into one lattice position; every per-position table moves with its position.
void fold_lattices(realisation_context& c)
{
    transline& t = c.out;
    if (!t.cbal) return;
    for (int p = 1; p + 2 <= t.Ns; ++p) {
        if (t.icoup[p] <= 0) continue;
        auto S = [&](int r, int q) -> tstub& { return t.stub[r][q]; };
        if (!c.single_here && S(2, p).stubval) {
            S(4, p) = S(2, p);
            S(2, p) = S(1, p);
            S(6, p) = S(1, p + 2);
            S(8, p) = S(2, p + 2);
            S(1, p) = S(1, p + 1);
            S(3, p) = S(2, p + 1);
            S(5, p) = S(5, p + 1);
            S(7, p) = S(6, p + 1);
            for (int r = 1; r <= 8; ++r) S(r, p).stubori = r % 2 == 1 ? 1 : 0;
            S(3, p).stubval = S(4, p).stubval = S(7, p).stubval = S(8, p).stubval = 1;
            set_lattice_flags(S(1, p), true, false, false);
            set_lattice_flags(S(2, p), true, false, true);
            set_lattice_flags(S(3, p), true, true, false);
            set_lattice_flags(S(4, p), true, true, true);
            set_lattice_flags(S(5, p), false, false, false);
            set_lattice_flags(S(6, p), false, false, true);
            set_lattice_flags(S(7, p), false, true, false);
            set_lattice_flags(S(8, p), false, true, true);
        } else {
            S(2, p) = S(1, p);
            S(1, p) = S(1, p + 1);
            S(5, p) = S(5, p + 1);
            S(6, p) = S(1, p + 2);
            S(2, p).stublback = S(6, p).stublback = 1;
            S(1, p).stublback = S(5, p).stublback = 0;
            S(1, p).stublup = S(2, p).stublup = 1;
            S(5, p).stublup = S(6, p).stublup = 0;
        }
        S(1, p).stubval = S(2, p).stubval = S(5, p).stubval = S(6, p).stubval = 1;
        t.lbal[p] = 1;
        t.lallp[p] = 1;
        for (int r = 1; r <= 8; ++r) S(r, p).stublallp = 1;
        t.Ns -= 2;
        for (int k = p + 1; k <= t.Ns + 1; ++k) {
            for (int r = 1; r <= 8; ++r) t.stub[r][k] = t.stub[r][k + 2];
            t.seg[k] = t.seg[k + 2];
            t.ires[k] = t.ires[k + 2];
            t.icoup[k] = t.icoup[k + 2];
            t.lbal[k] = t.lbal[k + 2];
            t.lallp[k] = t.lallp[k + 2];
            t.lpas[k] = t.lpas[k + 2];
            t.womod[k] = t.womod[k + 2];
            t.womodb[k] = t.womodb[k + 2];
        }
    }
}

void set_stub_constants(realisation_context& c)
{
    transline& t = c.out;
    for (int p = 1; p <= t.Ns; ++p)
        for (int r = 1; r <= 8; ++r) {
            tstub& s = t.stub[r][p];
            s.stubindex = p;
            s.stubjloc = r;
            s.stubRo = s.stubtximp != 0 ? 0.0L : c.resistance_per_length;
            s.stubGo = s.stubtximp != 0 ? 0.0L : c.conductance_per_length;
            s.stubVo = c.phase_velocity;
            s.stubPVo = c.phase_velocity / 299792458.0L * 100.0L;
            if (!s.stubval) continue;
            s.stubLo = s.stubZo / s.stubVo;
            s.stubCo = 1.0L / (s.stubZo * s.stubVo);
            s.stubwo = s.stubSo == 0.0L ? 1.0L : pi * s.stubVo / (2.0L * s.stubSo);
        }
    for (int p = 0; p <= t.Ns + 1 && p < transline::positions; ++p) t.stub[0][p].stubval = 0;
}

}  // namespace

void clean_up_positions(realisation_context& c)
{
    transline& t = c.out;
    t.Ns = c.lumped.nele - c.absorbed;
    t.val = 1;
    if (t.param.Tstub) {
        t.seg[0].So = 0.0L;
        if (!t.param.equal) t.seg[t.Ns].So = 0.0L;
    }
    compact_positions(c);
    store_resonances(t);
    move_series_segments(t);
    orient_stubs(t);
    transline::set_text(t.timestamp, transline::timestamp_size,
                        transfer_time_stamp(transfer_time_now()));
    fold_lattices(c);
    set_stub_constants(c);
}

namespace {

// The angular frequency at which the stub impedances are computed.
void choose_working_frequency(transline& t)
{
    const param& p = t.param;
    double w = p.cutfr;
    if (!p.diplex && !p.diplex2) {
        if (t.lres && (p.bpass || p.bstop)) w = p.bw1;
    } else if (p.diplex) {
        if (p.diplo)
            w = p.lLoHiMid ? p.bwd1 : p.bw1;
        else if (p.diphi)
            w = p.bw2;
        t.wdipcur1 = p.bw1;
    } else {
        if (p.diplo)
            w = p.lLoHiMid ? p.bwd1 : p.bw1;
        else if (p.diphi)
            w = p.lLoHiMid ? p.bwd2 : p.bwd1;
        else if (p.dipmid)
            w = p.bw1;
        t.wdipcur1 = p.bwd1;
        t.wdipcur2 = p.bw2;
    }
    t.wcur = w;
}

void copy_termination_tables(transline& t, const circuit& L)
{
    auto last = [](int n) { return n < transline::table_size ? n : transline::table_size - 1; };
    t.ntabzs = last(L.ntabzs);
    t.ntabzl = last(L.ntabzl);
    t.lpolzs = L.lpolzs;
    t.lpolzl = L.lpolzl;
    t.lpolxs = L.lpolxs;
    t.lpolxl = L.lpolxl;
    for (int k = 0; k <= t.ntabzs; ++k) {
        t.zs[k] = L.zs[k];
        t.zsomega[k] = L.zsomega[k];
    }
    for (int k = 0; k <= t.ntabzl; ++k) {
        t.zl[k] = L.zl[k];
        t.zlomega[k] = L.zlomega[k];
    }
}

bool flanked_gap(const circuit& L)
{
    const int n = L.nele;
    if (n <= 4) return false;
    for (int i = 3; i <= n - 3; ++i) {
        bool compound = false;
        for (int k = i - 2; k <= i + 2; ++k) compound = compound || L.typ[k] == circuit::compound;
        if (!compound && L.ires[i - 2] != 0 && L.ires[i - 1] != 0 && L.ires[i + 1] != 0
            && L.ires[i + 2] != 0 && L.ires[i] == 0)
            return true;
    }
    return false;
}

void prepare_junction_stubs(transline& t)
{
    const param& p = t.param;
    for (int r = 0; r <= 2; ++r)
        for (int k = 0; k <= 2; ++k) {
            tstub& s = t.dstub[r][k];
            s.clear();
            s.stubldipstub = 1;
            part_losses(s, p, r == 1);
            tank_capacitor_losses(s, p);
            tank_inductor_losses(s, p);
        }
}

void comb_correction(transline& t)
{
    param& p = t.param;
    if (!(p.hipas && p.Tcoup && p.Tcomb) || p.cutfr == 0.0) return;
    const double kept = p.bw1;
    p.bw1 = p.cutfr;
    long double f3 = 0, f_high = 0, peak = 0;
    const bool found = t.find_3db_band(f3, f_high, peak);
    p.bw1 = kept;
    if (!found) return;
    const long double k = f3 / p.cutfr;
    for (int q = 0; q <= t.Ns; ++q) t.seg[q].So *= k;
    for (int q = 0; q <= t.Ns; ++q)
        for (int r = 1; r <= 8; ++r)
            if (t.stub[r][q].stubval) t.stub[r][q].stubSo *= k;
}

}  // namespace

namespace {

// Lines without a physical medium travel at the phase velocity the line page gives them; the
// lossless line analysis reads that velocity through the line's velocity factor (sqere = c / v),
// so the factor is set from the velocity the realisation gave each line. Lines left at the
// speed of light keep the factor 1.
void match_velocity_factors(transline& t)
{
    for (int q = 0; q <= t.Ns && q < transline::positions; ++q) {
        tseg& g = t.seg[q];
        if (g.segtximp != 0 || !(g.Vo > 0.0L)) continue;
        const long double factor = light_speed / g.Vo;
        if (g.sqero == g.sqere) g.sqero = factor;
        g.sqere = factor;
    }
    for (int p = 0; p <= t.Ns + 1 && p < transline::positions; ++p)
        for (int r = 1; r <= 8; ++r) {
            tstub& s = t.stub[r][p];
            if (s.stubtximp != 0 || !(s.stubVo > 0.0L)) continue;
            s.stubsqere = light_speed / s.stubVo;
        }
}

}  // namespace

namespace {

// `pairs_later`: the caller sets the stub pairs' resonance frequencies on the filter it keeps
// (pair_frequencies), so this realisation leaves them as the translation gave them.
void realize_once(transline& out, const circuit& lumped, const circuit& partner,
                  long double load_resistance, long double phase_velocity,
                  long double velocity_percent, long double resistance_per_length,
                  long double conductance_per_length, long double quarter_wave_frequency,
                  long double default_spacing, bool single_stub_mode, long double band_stop_edge_db,
                  bool pairs_later = false)
{
    realisation_context c(out, lumped, partner);
    c.band_stop_edge_db = band_stop_edge_db;
    c.pairs_later = pairs_later;
    if (lumped.param.Tstub || out.double_quarter_freq)
        quarter_wave_frequency = 2.0L * static_cast<long double>(lumped.param.cutfr);
    c.half_wave_frequency = 2.0L * quarter_wave_frequency;
    c.quarter_length = 2.0L * pi * phase_velocity / (2.0L * c.half_wave_frequency);
    const flag keep_lengths = out.keep_lengths;

    if (!lumped.val || lumped.nele < 1) {
        out.val = 0;
        out.Ns = -1;
        out.param = lumped.param;
        return;
    }
    // A ladder of more positions than a filter holds (a damaged or hand-made record).
    if (lumped.nele > transline::positions - 2) {
        out.val = 0;
        show_position_capacity_notice();
        return;
    }

    {
        const ::tsub kept_sub = out.tsub;
        const ::param kept_param = out.param;
        const flag kept_lres = out.lres;
        out.clear();
        out.tsub = kept_sub;
        out.param = kept_param;
        out.lres = kept_lres;
    }
    if (out.tsub.tsubtype != 0) default_spacing = 0.0L;
    out.keep_lengths = keep_lengths;

    c.load_resistance = load_resistance;
    c.phase_velocity = phase_velocity;
    c.velocity_percent = velocity_percent;
    c.resistance_per_length = resistance_per_length;
    c.conductance_per_length = conductance_per_length;
    c.default_spacing = default_spacing;
    c.single_stub_mode = single_stub_mode;

    const circuit& L = lumped;
    out.param = L.param;
    const param& P = out.param;
    out.src = L.src;
    out.ntank = L.ntank;
    out.rg = static_cast<double>(L.rg);
    out.xbrg = static_cast<double>(L.brg);
    out.rl = static_cast<double>(L.rl);
    out.index = L.index;
    out.cbal = L.cbal;
    out.rtu = L.rtu;
    out.rescheck = L.rescheck;
    out.disperr = L.disperr;
    out.ldupcomp = L.ldupcomp;
    out.ori1 = static_cast<std::int8_t>(L.ori1);
    out.flanked_gap = 0;
    out.lalt = 0;

    const bool narrowband_ok = single_stub_mode || ((P.itype == 2 || P.itype == 3) && L.ntank == 0);
    bool sym = L.lsym && narrowband_ok && P.Tseg && out.tsub.tsubtype != 0
               && !(P.bstop && P.Tcoup && P.norder % 2 == 0 && out.rl != out.rg);
    if (sym && !single_stub_mode)
        for (int i = 1; i <= L.nele; ++i)
            if (L.typ[i] == circuit::capacitor && L.ori[i] == 1 && L.ires[i] != 0) sym = false;
    out.lsym = sym ? 1 : 0;

    const double rg = out.rg, rl = out.rl;
    long double ref = rl;
    const bool open_end = calvera::loads::taken_as_open_load(rg, rl);
    if (open_end) ref = rg + (out.cbal ? out.xbrg : 0.0);
    c.reference_resistance = ref;
    c.reference_resistance2 = ref * ref;
    long double port = rl;
    if (open_end) port = rg;
    c.port_resistance = port;
    c.port_resistance2 = port * port;

    copy_termination_tables(out, L);
    out.flanked_gap = flanked_gap(L) ? 1 : 0;
    prepare_junction_stubs(out);

    // The group data: the circuit holds fewer entries than the filter.
    const long long gn = std::llabs(static_cast<long long>(L.Gn));
    const int groups = gn < circuit::group_size - 1 ? static_cast<int>(gn) : circuit::group_size - 1;
    for (int k = 0; k <= groups; ++k) out.Gx[k] = L.Gx[k];
    out.Gn = L.lrev ? -L.Gn : L.Gn;
    out.Cr = L.ori[1] != L.ori[2] ? static_cast<double>(L.siz[3]) : static_cast<double>(L.siz[2]);

    choose_working_frequency(out);
    c.w = out.wcur;
    c.bandstop_stubs = P.bstop && P.Tstub && !P.Tcoup;

    // The coupled-resonator band passes are built from the prototype by their own design
    // equations: the translation of the ladder's resonators into coupled sections gives mode
    // impedances no pair of lines has and a response that misses the band.
    const coupled_topology coupled = coupled_topology_of(P);
    if (coupled != coupled_topology::none) {
        if (!realize_coupled_band_pass(c, coupled)) {
            out.val = 0;
            out.Ns = -1;
            return;
        }
        transline::set_text(out.timestamp, transline::timestamp_size,
                            transfer_time_stamp(transfer_time_now()));
        out.stubs_equal = 0;
        return;
    }

    translate_ladder_positions(c);
    clean_up_positions(c);
    place_stub_band_stop(c);
    place_notch_band_stop(c);
    dimension_filter(c);
    if (c.refused) {
        out.val = 0;
        return;
    }

    comb_correction(out);
    for (int q = 0; q <= out.Ns; ++q) out.seg[q].segindex = q;
    if (out.tsub.tsubtype == 0) match_velocity_factors(out);
    if (out.tsub.tsubtype != 0) out.update_line_models();
    if (c.stub_band_stop_frequency > 0.0L) size_stub_band_stop_lines(c);
    out.stubs_equal = out.stubs_pairwise_equal() ? 1 : 0;
}

}  // namespace

namespace {

// The quarter-wave frequencies a refused low or high pass is tried at, as multiples of its
// cut-off.
constexpr long double quarter_wave_trials[] = {1.5L, 2.0L, 3.0L, 4.0L, 6.0L, 8.0L};
bool trying_quarter_waves = false;

// For a low or high pass refused for its response (`why`), the same ladder realised on the same
// substrate with the one entry of the page that moves its lines: where a width is fixed, a
// narrower Inductor width (0.5 down to 0.01 heights; fixed where only the stub width is), else
// "1/4 Len Freq" at the other trial frequencies. A note naming the first change that is delivered
// ("; 1/4 Len Freq 4 GHz meets the design", "; an Inductor width of 0.05 heights meets the
// design"), or saying none of them is. "" for other filters and refusals (a stub without
// length); a line without a width and stubs too wide for the line between them are tried. A
// 1/4 Len Freq the note names is given in `named` too (else it is left as it is).
std::string quarter_wave_advice(const transline& refused, const circuit& lumped, const circuit& partner,
                                long double load_resistance, long double phase_velocity, long double velocity_percent,
                                long double resistance_per_length, long double conductance_per_length,
                                long double quarter_wave_frequency, long double default_spacing,
                                bool single_stub_mode, const std::string& why, named_line_change& named)
{
    const param& p = refused.param;
    if (trying_quarter_waves || lines_state().outcome_trials || !(p.lopas || p.hipas) || p.Tstub
        || refused.double_quarter_freq || p.Tcoup
        || refused.lzmode != 0 || p.diplex || p.diplex2 || refused.keep_lengths)
        return {};
    // A response missed, or a line or stub the substrate cannot make (the quarter-wave frequency
    // sets the impedances of the stepped and stub forms' lines).
    const bool response = why.rfind("The realised", 0) == 0 || why.rfind("The pass band departs", 0) == 0;
    const std::string no_width_tail = " has no width on this substrate";
    const bool no_width = why.size() > no_width_tail.size()
                          && why.compare(why.size() - no_width_tail.size(), no_width_tail.size(), no_width_tail) == 0
                          && why.find("coupled") == std::string::npos;
    // Stubs too wide for the line between them: the quarter-wave frequency sets both.
    const bool overlap = why.rfind("The stubs are too wide for the ", 0) == 0;
    if (!response && !no_width && !overlap) return {};
    const long double wc = p.cutfr;
    if (!(wc > 0.0L)) return {};
    struct trying {
        trying() { trying_quarter_waves = true; }
        ~trying() { trying_quarter_waves = false; }
    } marked;
    const std::string kept = lines_state().refusal;
    const named_line_change kept_change = lines_state().refusal_change;
    auto trial = std::make_unique<transline>();
    // The ladders carry the page's choices too (the realisation takes its specification from
    // them): each trial is the run the page gives with that entry changed.
    const bool own_partner = &partner == &lumped;
    auto ladder = std::make_unique<circuit>(lumped);
    auto ladder_partner = own_partner ? nullptr : std::make_unique<circuit>(partner);
    const auto delivered = [&](const std::function<void(param&)>& change, long double q) {
        *trial = refused;
        *ladder = lumped;
        change(trial->param);
        change(ladder->param);
        if (ladder_partner) {
            *ladder_partner = partner;
            change(ladder_partner->param);
        }
        realize_distributed_filter(*trial, *ladder, own_partner ? *ladder : *ladder_partner, load_resistance,
                                   phase_velocity, velocity_percent, resistance_per_length, conductance_per_length, q,
                                   default_spacing, single_stub_mode);
        return trial->val != 0;
    };
    std::string found;
    // The note naming quarter-wave frequency q ("; 1/4 Len Freq 4 GHz meets the design", `lead`
    // before the frequency), and the change it names.
    const auto name_quarter_wave = [&](long double q, const char* lead, bool free_widths) {
        const bool hertz = p.lhz != 0;
        const long double f = hertz ? q / (2.0L * pi) : q;
        const long double scale = !hertz ? 1.0L : f >= 1e9L ? 1e9L : f >= 1e6L ? 1e6L : f >= 1e3L ? 1e3L : 1.0L;
        const char* unit = !hertz ? "Rad/Sec" : f >= 1e9L ? "GHz" : f >= 1e6L ? "MHz" : f >= 1e3L ? "kHz" : "Hz";
        const char* prefix = !hertz ? "" : f >= 1e9L ? "G" : f >= 1e6L ? "M" : f >= 1e3L ? "k" : "";
        char number[32];
        std::snprintf(number, sizeof number, "%.4g", static_cast<double>(f / scale));
        found = std::string(lead) + number + " " + unit + " meets the design";
        named.what = named_line_change::kind::quarter_wave;
        named.said = found;
        named.typed = std::string(number) + prefix;
        named.free_widths = free_widths;
    };
    // With a width fixed on a substrate the page offers no quarter-wave frequency (the lines are
    // sized by their widths, or cut at twice the cut-off): a narrower inductor line (a higher
    // impedance) is the change, fixed where only the stub width is.
    if (refused.tsub.tsubtype != 0 && (p.Tfixres || p.Tfixwidrad)) {
        const long double now = p.Tfixres ? static_cast<long double>(p.Tresval) : 1e300L;
        for (long double heights : {0.5L, 0.2L, 0.1L, 0.05L, 0.02L, 0.01L}) {
            if (!(heights < now * 0.99L)) continue;
            if (!delivered(
                    [&](param& q) {
                        q.Tfixres = 1;
                        q.Tresval = static_cast<double>(heights);
                    },
                    quarter_wave_frequency))
                continue;
            char text[96];
            std::snprintf(text, sizeof text, p.Tfixres ? "; an Inductor width of %.3g heights meets the design"
                                                       : "; the Inductor width fixed at %.3g heights meets the design",
                          static_cast<double>(heights));
            found = text;
            break;
        }
        // Then the widths left free (unticked on the page), which offers the quarter-wave frequency.
        if (found.empty())
            for (long double k : quarter_wave_trials) {
                const long double q = k * wc;
                if (!delivered(
                        [&](param& c) {
                            c.Tfixres = 0;
                            c.Tfixwidrad = 0;
                            c.Tnull = static_cast<double>(q);
                        },
                        q))
                    continue;
                name_quarter_wave(q, "; with no width fixed, 1/4 Len Freq ", true);
                break;
            }
        lines_state().refusal = kept;
        lines_state().refusal_change = kept_change;
        if (!found.empty()) return found;
        return p.Tfixres ? "; no narrower Inductor width down to 0.01 heights meets it"
                         : "; no Inductor width fixed from 0.5 to 0.01 heights meets it";
    }
    for (long double k : quarter_wave_trials) {
        const long double q = k * wc;
        if (std::fabs(q / quarter_wave_frequency - 1.0L) < 0.01L) continue;
        if (!delivered([&](param& c) { c.Tnull = static_cast<double>(q); }, q)) continue;
        name_quarter_wave(q, "; 1/4 Len Freq ", false);
        break;
    }
    lines_state().refusal = kept;
    lines_state().refusal_change = kept_change;
    if (!found.empty()) return found;
    return "; no 1/4 Len Freq from 1.5 to 8 times the cut-off meets it";
}

// The shares of the edge loss a refused Chebyshev band stop of spaced stubs is designed again to
// ripple by, in turn.
constexpr long double stub_band_stop_ripple_shares[] = {0.9L, 0.8L};

}  // namespace

void realize_distributed_filter(transline& out, const circuit& lumped, const circuit& partner,
                                long double load_resistance, long double phase_velocity,
                                long double velocity_percent, long double resistance_per_length,
                                long double conductance_per_length,
                                long double quarter_wave_frequency, long double default_spacing,
                                bool single_stub_mode)
{
    // While the main window rebuilds the design nothing is realised; the filter it holds is
    // not a result of this pass.
    if (busy()) {
        out.val = 0;
        return;
    }
    lines_state().refusal.clear();
    lines_state().refusal_change = {};
    forget_stub_band_stop_start();
    const bool own_partner = &partner == &lumped;
    // The edges a realisation is tuned to and held to: those of the design's own ladder (the
    // partner, whose values the filter shows, where it is another ladder of the same design:
    // the ladder realised may have its band set for the lines' frequency warping).
    const bool same_design = !own_partner && partner.val && partner.nele == lumped.nele
                             && partner.param.lopas == lumped.param.lopas && partner.param.hipas == lumped.param.hipas
                             && partner.param.bpass == lumped.param.bpass && partner.param.bstop == lumped.param.bstop;
    band_edges edges = band_edge_targets(same_design ? partner : lumped);
    // A band stop of spaced stubs is designed for the ladder's attenuation at its edges.
    long double edge_db = 0.0L;
    if (edges.kind == band_kind::band_stop && edges.gain[0] > 0.0L && edges.peak > 0.0L)
        edge_db = 20.0L * std::log10(edges.peak / std::fmin(edges.gain[0], edges.gain[1]));
    auto realise = [&](const circuit& ladder) {
        realize_once(out, ladder, own_partner ? ladder : partner, load_resistance, phase_velocity,
                     velocity_percent, resistance_per_length, conductance_per_length,
                     quarter_wave_frequency, default_spacing, single_stub_mode, edge_db);
    };
    // The filter realised from the ladder and tuned to its edges; false where the realisation
    // built none, or where a band stop of spaced stubs asks for a line the substrate or the width
    // limits do not give (refused before any tuning: the knobs move impedances by per cents).
    std::string early_refusal;
    bool tunable = false;
    const auto build = [&]() -> bool {
        early_refusal.clear();
        realise(lumped);
        if (!out.val) return false;
        if (!stub_band_stop_refusal().empty()) {
            out.val = 0;
            early_refusal = stub_band_stop_refusal();
            return false;
        }
        if (out.lzmode != 0 || out.param.diplex || out.param.diplex2) edges = band_edges{};
        // Coupled-resonator band passes are sized by their own design equations.
        if (out.param.bpass && out.param.Tcoup) edges = band_edges{};
        const bool plain = edges.kind == band_kind::low_pass && band_edge_applies(out, lumped);
        tunable = edges.count > 0 && !out.keep_lengths;
        if (plain) {
            // The lines' own shunt (and series) parts go into their neighbours: the ladder is
            // realised again with its elements reduced, until the parts no longer change.
            auto adjusted = std::make_unique<circuit>(lumped);
            for (int pass = 0; pass < 6; ++pass) {
                auto next = std::make_unique<circuit>(lumped);
                if (!absorb_line_parts(out, lumped, *next)) break;
                long double change = 0.0L;
                for (int i = 1; i <= lumped.nele; ++i)
                    change = lumped.typ[i] == circuit::compound
                                 ? std::fmax(change, std::fabs(next->tc[i] / adjusted->tc[i] - 1.0L))
                                 : std::fmax(change, std::fabs(next->siz[i] / adjusted->siz[i] - 1.0L));
                adjusted = std::move(next);
                realise(*adjusted);
                if (!out.val || change < 1e-12L) break;
            }
            if (!out.val) return false;
            if (tunable) {
                // The lengths are tuned on the whole model (its junction reactances are recomputed
                // from the new lengths and the tuning repeated while they move the edge).
                for (int pass = 0; pass < 8; ++pass) {
                    tune_band_edge(out, edges);
                    if (out.tsub.tsubtype == 0) break;
                    out.update_line_models();
                    if (realisation_refusal(out, edges).empty() && std::fabs(band_edge_miss(out, edges)) < 1e-6L) break;
                }
            }
        } else if (tunable && std::fabs(band_edge_miss(out, edges)) > 1e-4L) {
            // Any other filter: the ladder (and the partner whose values it shows) is scaled in
            // frequency, and a band's width changed about its centre, until the realised filter
            // meets the edges; each trial is a whole realisation, widths and end corrections
            // included.
            const bool two =
                width_knob_applies(lumped, edges.kind) && (own_partner || width_knob_applies(partner, edges.kind));
            auto scaled = std::make_unique<circuit>(), scaled_partner = std::make_unique<circuit>();
            bool scaled_made = false, scaled_partner_made = false;
            auto realise_scaled = [&](long double centre, long double width) {
                if (!scale_ladder(lumped, edges.kind, centre, width, *scaled, scaled_made)) return false;
                scaled_made = true;
                if (!own_partner) {
                    if (!scale_ladder(partner, edges.kind, centre, width, *scaled_partner, scaled_partner_made))
                        return false;
                    scaled_partner_made = true;
                }
                // The stub pairs' frequencies are set once, on the filter the search leaves (below).
                realize_once(out, *scaled, own_partner ? *scaled : *scaled_partner, load_resistance, phase_velocity,
                             velocity_percent, resistance_per_length, conductance_per_length, quarter_wave_frequency,
                             default_spacing, single_stub_mode, edge_db, true);
                return out.val != 0;
            };
            auto deliverable = [&] {
                return stub_band_stop_refusal().empty() && realisation_refusal(out, edges).empty();
            };
            if (!tune_band_knobs(out, edges, two, realise_scaled, deliverable) && !out.val) realise(lumped);
            if (!out.val) return false;
        }
        // The pairs' resonances were found while the lines still had their first velocity factors
        // (1 on ideal lines, where a pair of slow lines then resonated c / v times too high) and
        // their first lengths (the comb, stub band-stop and tuning steps rescale them): the pairs as
        // delivered give the frequencies their labels state.
        if (out.val && coupled_topology_of(out.param) == coupled_topology::none) pair_frequencies(out);
        return true;
    };
    // The filter as it came, for a design made again (a realisation leaves its widths and
    // lengths in it).
    const param& asked = lumped.param;
    const bool chebyshev_band_stop =
        asked.itype == 3 && edges.kind == band_kind::band_stop && asked.bstop && asked.Tstub && !asked.Tcoup;
    const auto given = chebyshev_band_stop ? std::make_unique<transline>(out) : nullptr;
    const auto refusal_of_built = [&]() {
        if (!stub_band_stop_refusal().empty())
            return realisation_verdict{stub_band_stop_refusal(), realisation_miss::made, 0.0L};
        realisation_verdict v = realisation_verdict_of(out, edges);
        return v.reason.empty() && chebyshev_band_stop ? band_stop_ripple_verdict(out, edges) : v;
    };
    bool built = build();
    const realisation_verdict verdict = built ? refusal_of_built() : realisation_verdict{};
    std::string why = verdict.reason;
    // A Chebyshev band stop of spaced stubs is designed to ripple by its edge loss on ideal
    // lines; the realised tee junctions, open ends, port steps and dispersion lift the ripple
    // lobes next to the edges a few hundredths of a dB beyond them (order 5 across 30 % on the
    // start-up alumina: 0.08 dB at 1.184 GHz), or move a stub onto a width limit. Refused so,
    // the stubs and lines are designed again to a smaller ripple, the knobs putting the edge
    // loss back on the edges, and the first such filter the realised model passes is taken.
    if (given && ((!built && !early_refusal.empty()) || (built && smaller_ripple_may_meet(verdict)))) {
        const auto refused = std::make_unique<transline>(out);
        const bool refused_built = built;
        const std::string refused_why = built ? why : early_refusal, refused_state = lines_state().refusal;
        const named_line_change refused_change = lines_state().refusal_change;
        bool met = false;
        {
            struct share_back {
                ~share_back() { stub_band_stop_ripple_share() = 1.0L; }
            } restored;
            for (long double share : stub_band_stop_ripple_shares) {
                stub_band_stop_ripple_share() = share;
                forget_stub_band_stop_start();
                out = *given;
                lines_state().refusal.clear();
                lines_state().refusal_change = {};
                if (build() && refusal_of_built().reason.empty()) {
                    met = true;
                    break;
                }
            }
        }
        if (met) {
            built = true;
            why.clear();
        } else {
            out = *refused;
            lines_state().refusal = refused_state;
            lines_state().refusal_change = refused_change;
            built = refused_built;
            if (built)
                why = refused_why;
            else
                early_refusal = refused_why;
        }
    }
    if (!built) {
        out.val = 0;
        if (!early_refusal.empty()) {
            lines_state().refusal = early_refusal;
            lines_state().refusal_change = {};
        }
        return;
    }
    if (!why.empty()) {
        out.val = 0;
        // A band pass whose ladder holds the branches of stop-band zeros has no width knob: when
        // its centred edges both miss, the lines have narrowed (or widened) the band, and the
        // notice says so.
        bool zero_branches = false;
        for (int i = 1; i <= lumped.nele; ++i) zero_branches = zero_branches || lumped.typ[i] == circuit::compound;
        const bool centre_only = edges.kind == band_kind::band_pass && tunable && zero_branches
                                 && !(width_knob_applies(lumped, edges.kind)
                                      && (own_partner || width_knob_applies(partner, edges.kind)));
        const std::string note = centre_only && verdict.kind == realisation_miss::band_edge
                                     ? centre_only_band_note(out, edges)
                                     : std::string();
        named_line_change named;
        const std::string tried = quarter_wave_advice(out, lumped, partner, load_resistance, phase_velocity,
                                                      velocity_percent, resistance_per_length, conductance_per_length,
                                                      quarter_wave_frequency, default_spacing, single_stub_mode, why,
                                                      named);
        // Where the widths were tried and none of them delivers, the reason does not advise one;
        // where the widths left free do, the line figures give way to that change (the reason
        // shares one line of the main window's message strip).
        std::string said = why;
        if (tried.rfind("; with no width fixed", 0) == 0 || tried.rfind("; no narrower", 0) == 0
            || tried.rfind("; no Inductor width", 0) == 0)
            for (const char* advice : {": narrow the Inductor width", ": fix a narrow Inductor width"}) {
                const std::size_t at = said.rfind(advice);
                if (at != std::string::npos && at + std::strlen(advice) == said.size()) said.erase(at);
            }
        if (tried.rfind("; with no width fixed", 0) == 0) {
            const std::size_t at = said.rfind(": series lines ");
            if (at != std::string::npos && said.find(" deg at the cut-off", at) + std::strlen(" deg at the cut-off") == said.size())
                said.erase(at);
        }
        lines_state().refusal = said + note + tried;
        lines_state().refusal_change = named;
    }
}

int trailing_allpass_sections(const circuit& balanced)
{
    if (!balanced.cbal) return 0;
    int sections = 0;
    for (int i = balanced.nele - 2; i >= 1 && balanced.icoup[i] > 0; i -= 3) ++sections;
    return sections;
}

circuit without_tail(const circuit& c, int sections)
{
    circuit r = c;
    const int kept = std::max(0, c.nele - 3 * sections);
    // The positions after the ladder read as no element, as behind any ladder (the translation
    // looks at the element after a position).
    for (int i = kept + 1; i <= c.nele; ++i) {
        r.icoup[i] = r.lpas[i] = r.ires[i] = 0;
        r.lbal[i] = r.ltank2[i] = 0;
        r.typ[i] = r.ori[i] = r.pastyp[i] = 0;
        r.siz[i] = r.tl[i] = r.tc[i] = r.bsiz[i] = r.btl[i] = r.btc[i] = r.passiz[i] = 0;
    }
    r.nele = kept;
    r.npas = 0;
    return r;
}

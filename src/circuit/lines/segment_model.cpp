// The electrical description of a segment from its dimensions (single line, wide line, short
// wide section, corner, gap piece, coupled pair), the gap model of two facing line ends, the
// corner capacitance model of the substrate and the update of a whole filter.

#include <cmath>

#include "circuit/element_models.h"
#include "circuit/lines/coupled_design.h"
#include "circuit/lines/coupled_models.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/records.h"

namespace {

constexpr long double light_speed_squared = 8.987551787368176e16L;

// Vo, PVo, Lo and Co of a single line from its Zo and sqere.
void complete_single_line(tseg& g)
{
    g.Vo = light_speed / g.sqere;
    g.PVo = 100.0L * g.Vo * light_speed_reciprocal;
    g.Lo = g.Zo / g.Vo;
    g.Co = 1.0L / (g.Zo * g.Vo);
}

bool compute_coupled_pair(tseg& g, const tsub& sub, const param& p)
{
    if (g.segGap <= 0.0L) return false;
    const long double H = sub.total_height();
    long double modes[5] = {g.Ze, g.Zo, g.sqere, g.sqero, 1.0L};
    long double junction[2] = {g.cap, g.viaind};
    line_solver_hook(modes, g.segWid / H, g.segGap / H, junction, g.iport, sub, p.cutfr);
    if (g.field_pair && sub.tsubtype == 2) {
        const pair_field_correction k{g.field_ze, g.field_zo, g.field_ee, g.field_eo};
        coupled_modes m;
        if (coupled_line_modes_corrected(sub, g.segWid, g.segGap, static_cast<long double>(p.cutfr) / (2.0L * pi), k, m)) {
            modes[0] = m.Ze;
            modes[1] = m.Zo;
            modes[2] = std::sqrt(m.ee);
            modes[3] = std::sqrt(m.eo);
        }
    }
    g.Ze = modes[0], g.Zo = modes[1], g.sqere = modes[2], g.sqero = modes[3];
    g.cap = junction[0], g.viaind = junction[1];
    g.Ve = light_speed / g.sqere;
    g.Vo = light_speed / g.sqero;
    g.PVe = 100.0L * g.Ve * light_speed_reciprocal;
    g.PVo = 100.0L * g.Vo * light_speed_reciprocal;
    g.Le = g.Ze / g.Ve;
    g.Lo = g.Zo / g.Vo;
    // A pair without mode data (Ze or Zo of 0) gets the open-circuit value instead of an
    // infinite capacitance.
    g.Ce = guarded_reciprocal(g.Ze * g.Ve);
    g.Co = guarded_reciprocal(g.Zo * g.Vo);
    g.Zo1 = sub.line_impedance_at(g.segWid, g.sqere1);
    g.Vo1 = light_speed / g.sqere1;
    g.Lo1 = g.Zo1 / g.Vo1;
    g.Co1 = 1.0L / (g.Zo1 * g.Vo1);
    line_loss_hook(sub, g.Zo1, &g.Ao1, &g.Aco1, &g.Ado1, &g.Aro1, g.segWid, g.sqere1 * g.sqere1,
                   p.cutfr, p);
    return true;
}

// A present segment wider than 0.750001 times its length that carries a capacitor: its total
// capacitance includes the open ends of both overhangs.
void compute_short_wide_section(tseg& g, const tsub& sub, const param& p)
{
    g.Zo = sub.line_impedance_at(g.segWid, g.sqere);
    g.Vo = light_speed / g.sqere;
    g.Co = g.So / (g.Zo * g.Vo);
    tstub overhang;
    overhang.stubWid = g.segWid - 0.750001L * g.So;
    overhang.stubSo = g.So;
    overhang.stubSbas = g.Sbas;
    overhang.stubtximp = sub.tsubtype;
    overhang.compute_end_effects(sub);
    g.Co = (g.Co + 2.0L * overhang.stubcap) / g.So;
    if (sub.tsuber > 1.0L) {
        tseg in_air = g;
        in_air.compute_line_model(air_substrate(sub), p);
        g.sqere = std::fmax(std::sqrt(std::fabs(g.Co / in_air.Co)), 1.0L);
        g.Vo = light_speed / g.sqere;
    }
    g.Lo = 1.0L / (g.Co * g.Vo * g.Vo);
    g.Zo = std::sqrt(g.Lo / g.Co);
    g.Vo = 1.0L / std::sqrt(g.Lo * g.Co);
    g.sqere = light_speed / g.Vo;
}

}  // namespace

tsub air_substrate(const tsub& s)
{
    tsub a = s;
    a.tsuber = a.sqrt_er = a.tsub_ratio = 1.0L;
    a.edge_cap = s.edge_cap_air;
    a.plate_cap = s.plate_cap_air;
    return a;
}

long double tsub::width_capacitance(long double x) const
{
    const bool dielectric = tsuber > 1.0L;
    const long double a = dielectric ? edge_cap : edge_cap_air;
    const long double b = dielectric ? plate_cap : plate_cap_air;
    return b * x * x * 0.5L + sqrt2 * a * x;
}

void tsub::effective_constants_at(long double x, long double& C, long double& L) const
{
    C = width_capacitance(x);
    const long double r = C / (x / 2.0L);
    long double q;
    if (tsuber == 1.0L) {
        q = 1.0L / (r * light_speed_squared);
    } else {
        tsub air = *this;
        air.tsuber = air.sqrt_er = 1.0L;
        const long double C0 = air.width_capacitance(x);
        // The inductance of a strip does not depend on the dielectric: one factor C/C0 (the
        // effective permittivity) over r c^2 cancels the dielectric in r.
        q = (C / C0) / (r * light_speed_squared);
    }
    L = q * x / 2.0L;
}

bool tseg::compute_line_model(const ::tsub& sub, const ::param& p)
{
    viaind = cap = capj = indj1 = indj2 = 0.0L;
    if (segtximp == 0 || sub.tsubtype == 0) return true;
    if (segWid <= 0.0L) return false;
    if (lgaponly) {
        tgap gap;
        gap.width = segWid;
        gap.spacing = So;
        if (gap.compute_capacitances(sub, p)) {
            Ce = gap.shunt_cap;
            Co = gap.series_cap;
        } else {
            Co = Ce = 0.0L;
        }
        return true;
    }
    if (lcorner) {
        iport = 0;
        So = Sbas = segWid * sqrt2 / 2.0L;
        cap = 0.0L;
        long double C = 0.0L, L = 0.0L;
        sub.effective_constants_at(segWid, C, L);
        Co = C / So;
        Lo = L / So;
        Zo = std::sqrt(Lo / Co);
        Vo = 1.0L / std::sqrt(Co * Lo);
        PVo = 100.0L * Vo * light_speed_reciprocal;
        if (!seg_model_switch) corner_loss_hook(sub, *this, p.cutfr, p);
        return true;
    }
    if (iport != 0) {
        if (!compute_coupled_pair(*this, sub, p)) return false;
    } else {
        if (seglfat && segwidfat != 0.0L)
            Zo = sub.line_impedance_at(segwidfat, segsqerefat);
        else if (!seglseg || segllres || segWid <= 0.750001L * So || (captyp != 2 && capval <= 0.0L)
                 || sub.tsubtype == 2 || sub.tsubtype == 1)
            // Microstrip: a wide section is its line; its ends are the width steps, whose
            // capacitance (Hammerstad's, of the full widths) the junction model adds. The
            // overhang rule below counted the long edges' fringe a second time: a stepped
            // 2 GHz low pass on 1.27 mm alumina had 16 % more capacitance per length in its
            // wide sections than their line, and the full wave of its layout put the 3-dB
            // point 5 % above its analysis (see the README). Stripline: the same, its steps
            // being Altschuler and Oliner's, whose parallel-plate guides are the strips' full
            // widths.
            Zo = sub.line_impedance_at(segWid, sqere);
        else
            compute_short_wide_section(*this, sub, p);
        complete_single_line(*this);
    }
    corner_loss_hook(sub, *this, p.cutfr, p);
    if (iport != 0) compute_end_effects(sub);
    return true;
}

bool tgap::compute_capacitances(const ::tsub& sub, const ::param& p)
{
    shunt_cap = series_cap = 0.0L;
    if (width == 0.0L || spacing == 0.0L) return false;
    const long double H = sub.total_height();
    tseg pair;
    pair.iport = 3;
    pair.segGap = spacing;
    pair.segWid = 8.0L * H;
    pair.segtximp = sub.tsubtype;
    pair.compute_line_model(sub, p);
    // Without the mode impedances of the pair (no coupled-line solution) there is no gap
    // model: report it instead of infinite capacitances.
    if (!(pair.Ze > 0.0L && pair.Zo > 0.0L)) return false;
    const long double shunt =
        std::fmax(0.0L, 2.0L * pair.Ce - 2.0L * sub.plate_cap * pair.segWid - 2.0L * sub.edge_cap);
    const long double series = std::fmax(0.0L, pair.Co - pair.Ce) / 2.0L;
    const long double k = width / H;
    const long double f = width * (k + 0.22L) / (k + 0.88L);
    shunt_cap = shunt * f;
    series_cap = series * f;
    return true;
}

void set_pair_field_correction(tseg& g, const tsub& sub)
{
    pair_field_correction k;
    g.field_pair = sub.tsubtype == 2 && g.iport != 0 && pair_field_correction_of(sub, g.segWid, g.segGap, k);
    g.field_ze = k.ze, g.field_zo = k.zo, g.field_ee = k.ee, g.field_eo = k.eo;
}

void transline::update_line_models()
{
    auto stub_model = [&](tstub& st) {
        st.stub_nores_copy = nores;
        st.compute_line_model(tsub, param);
    };
    // The feeds at the ports (segments of no length and no width at the ends) are the port
    // lines: their per-metre values are those of the port line's own width on the substrate,
    // not of the bare dielectric.
    long double source_width = 0.0L, load_width = 0.0L;
    if (tsub.tsubtype != 0 && Ns >= 0) port_widths(source_width, load_width);
    auto feed = [&](tseg& g, long double width) {
        if (tsub.tsubtype == 0 || g.So != 0.0L || g.segWid != 0.0L || g.iport != 0 || !(width > 0.0L)) return;
        long double sq = tsub.sqrt_er;
        const long double z = tsub.line_impedance_at(width, sq);
        if (!(z > 0.0L)) return;
        g.Zo = z;
        g.sqere = sq;
        complete_single_line(g);
    };
    const bool hairpin = topology_kind == static_cast<std::int32_t>(coupled_topology::hairpin);
    // (a hairpin's sections too: Kirschning and Jansen's odd-mode impedance of its close end
    // sections is 0.5 % low, which put its lower band edge 0.2 % of f0 high)
    const bool edge_coupled = topology_kind == static_cast<std::int32_t>(coupled_topology::edge_coupled);
    for (int i = 0; i <= Ns && i < positions; ++i) {
        seg[i].segnores = nores;
        if (edge_coupled || hairpin) set_pair_field_correction(seg[i], tsub);
        seg[i].compute_line_model(tsub, param);
        if (hairpin) hairpin_bend_at_centre(seg[i], tsub, param);
        if (i == 0) feed(seg[i], source_width);
        if (i == Ns) feed(seg[i], load_width);
        for (auto& row : stub)
            if (row[i].stubval) stub_model(row[i]);
        seg[i].capj = 0.0L;
        if (tsub.tsubtype != 0) update_junction_capacitance(i);
    }
    if (param.diplex || param.diplex2) {
        for (int r = 1; r <= 2; ++r)
            for (int i = 1; i <= 2; ++i)
                if (dstub[r][i].stubval) stub_model(dstub[r][i]);
        for (tseg& g : dseg) {
            g.capj = 0.0L;
            if (g.So > 0.0L) {
                g.segnores = nores;
                g.compute_line_model(tsub, param);
            }
        }
    }
}

// The translation stage of the distributed realisation: every position of the lumped ladder
// becomes stubs (an element stub, a quarter-wave resonator, a tank pair) and the segment after
// it; under the segment options series elements become line segments and coupled sections.
// Impedances and lengths are electrical here; the dimensioning stage sizes them.

#include <cmath>

#include "circuit/circuit.h"
#include "circuit/lines/realisation_steps.h"
#include "circuit/lines/stub_solvers.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"

namespace {

// The quality, series and parallel resistance and series-reactance ratio of an inductor or a
// capacitor, read from the design's parameter block.
void set_losses(long double& q, long double& rs, long double& rp, long double& xr, const param& p,
                bool inductor)
{
    q = inductor ? p.Tlq : p.Tcq;
    rs = inductor ? p.Tls : p.Tcs;
    rp = inductor ? p.Tlp : p.Tcp;
    xr = inductor ? p.reserved1 : p.reserved2;
}

}  // namespace

void tank_capacitor_losses(tstub& s, const param& p)
{
    set_losses(s.stubtcq, s.stubtcs, s.stubtcp, s.stubtcXr, p, false);
}

void tank_inductor_losses(tstub& s, const param& p)
{
    set_losses(s.stubtlq, s.stubtls, s.stubtlp, s.stubtlXr, p, true);
}

void part_losses(tstub& s, const param& p, bool inductor)
{
    set_losses(s.stubsizq, s.stubRser, s.stubRpar, s.stubsizXr, p, inductor);
}

namespace {

void capacitor_losses(tstub& s, const param& p)
{
    part_losses(s, p, false);
    tank_capacitor_losses(s, p);
}

void inductor_losses(tstub& s, const param& p)
{
    part_losses(s, p, true);
    tank_inductor_losses(s, p);
}

void both_losses(tstub& s, const param& p)
{
    tank_capacitor_losses(s, p);
    tank_inductor_losses(s, p);
}

void segment_capacitor_losses(tseg& g, const param& p)
{
    set_losses(g.capq, g.caprs, g.caprp, g.capXr, p, false);
}

void segment_inductor_losses(tseg& g, const param& p)
{
    set_losses(g.indq, g.indrs, g.indrp, g.indXr, p, true);
}

long double in_series(long double a, long double b)
{
    return a * b / (b + a);
}

bool elliptic_kind(const param& p)
{
    return (p.itype >= 4 && p.itype <= 6) || p.itypes == 4 || p.itypes == 6;
}

void remove_stub(tstub& s)
{
    s.stubSo = 0.0L;
    s.stubval = 0;
}

struct walker {
    realisation_context& c;
    transline& t;
    const circuit& L;
    const circuit& P;
    const param& pr;
    bool previous_open = false;   // the last stub that passed the coupled band-stop rule

    explicit walker(realisation_context& ctx)
        : c(ctx), t(ctx.out), L(ctx.lumped), P(ctx.partner), pr(ctx.out.param)
    {
    }

    long double th() const { return c.theta(c.w); }

    void element_stub(tstub& s, std::uint8_t kind, long double value, long double shown)
    {
        s.stubval = 1;
        if (kind == circuit::capacitor) {
            s.stublshort = 0;
            s.stubZo = stub_impedance_for_element(value, c.w, c.half_wave_frequency, false);
            s.stubsiz = shown;
            s.stubtc = value;
            capacitor_losses(s, pr);
        } else {
            s.stublshort = 1;
            s.stubZo = stub_impedance_for_element(value, c.w, c.half_wave_frequency, true);
            s.stubsiz = shown;
            s.stubtl = value;
            inductor_losses(s, pr);
        }
    }

    // The quarter-wave resonator of the element pair i (kind `kind`) and i + 1; `L_` the
    // inductance and `C_` the capacitance of the pair, `w0` its frequency.
    void resonator_stub(tstub& s, std::uint8_t ori, long double L_, long double C_,
                        long double w0, long double shownL, long double shownC, bool twin)
    {
        s.stubval = 1;
        s.stublshort = ori == 0 ? 1 : 0;
        s.stubSo = 2.0L * pi * c.phase_velocity / (4.0L * w0);
        s.stubZplain = s.stubZo;
        s.stubZo = resonator_stub_impedance(w0, L_, s.stublshort);
        s.stubtl = L_;
        s.stubtc = C_;
        s.stubtl_show = twin ? 2.0L * shownL : shownL;
        s.stubtc_show = twin ? shownC / 2.0L : shownC;
        both_losses(s, pr);
        s.stubwfixed = 1;
    }

    bool resonator_position(int i, bool single_here) const
    {
        if (L.ires[i] < 1 || i + 1 > L.nele) return false;
        if (single_here) return true;
        const bool diplexer = pr.diplex || pr.diplex2;
        if (L.typ[i] == circuit::capacitor)
            return (pr.Tcoup && pr.Tseg) || (!diplexer && pr.Tseg && L.ori[i] == 1);
        return pr.Tseg && L.ori[i] == 1 && (!diplexer || pr.Tcoup);
    }

    bool exchanged_tank(int i) const
    {
        return pr.bstop && c.bandstop_stubs && pr.Tseg && !pr.Tcoup && P.ori[i] == 1;
    }

    // Translates element i into the stubs of position p; returns whether the next ladder
    // position was absorbed.
    bool translate_element(int i, int p, bool single_here)
    {
        tstub& s1 = t.stub[1][p];
        tstub& s2 = t.stub[2][p];
        tstub& s5 = t.stub[5][p];
        tstub& s6 = t.stub[6][p];
        const bool bal = L.lbal[i] != 0;
        const std::uint8_t kind = L.typ[i];
        const long double th = this->th();
        const long double w = c.w;
        const long double R2 = c.port_resistance2;
        if (kind == circuit::capacitor || kind == circuit::inductor) {
            if (resonator_position(i, single_here)) {
                const int li = kind == circuit::capacitor ? i + 1 : i;
                const int ci = kind == circuit::capacitor ? i : i + 1;
                element_stub(s1, kind, L.siz[i], P.siz[i]);
                resonator_stub(s1, L.ori[i], L.siz[li], L.siz[ci], L.wo[li], P.siz[li],
                               P.siz[ci], false);
                if (bal) {
                    element_stub(s5, kind, L.bsiz[i], P.bsiz[i]);
                    resonator_stub(s5, L.ori[i], L.bsiz[li], L.bsiz[ci], L.bwo[li], P.siz[li],
                                   P.siz[ci], true);
                }
                return true;
            }
            element_stub(s1, kind, L.siz[i], P.siz[i]);
            if (bal) element_stub(s5, kind, L.bsiz[i], P.bsiz[i]);
            return false;
        }
        if (kind != circuit::compound) return false;
        const bool wide = !single_here
                          || (L.ori[i] == 1 && L.dispres == 0 && pr.Tseg && !c.bandstop_stubs
                              && !(pr.bstop && pr.Tcoup) && !(pr.bstop && pr.Tstub));
        const bool exchange = exchanged_tank(i);
        if (wide) {
            auto pair = [&](tstub& a, tstub& b, long double tl, long double tc, long double ptl,
                            long double ptc) {
                long double C = tc, Lv = tl, sC = ptc, sL = ptl;
                if (exchange) {
                    C = tl / R2;
                    Lv = R2 * tc;
                    sC = ptl / R2;
                    sL = R2 * ptc;
                }
                a.stubval = b.stubval = 1;
                a.stublshort = 0;
                a.stubZo = exchange ? std::tan(th) / (L.wo[i] * C) : std::tan(th) / (w * C);
                if (exchange) a.stubori = 0;
                b.stublshort = 1;
                b.stubori = 1;
                b.stubZo = Lv * w * cotl(th);
                a.stubSo = b.stubSo = c.quarter_length;
                a.stublcomp = b.stublcomp = a.stubori != b.stubori ? 1 : 0;
                a.stubsiz = sC;
                a.stubtc = C;
                b.stubsiz = sL;
                b.stubtl = Lv;
                capacitor_losses(a, pr);
                inductor_losses(b, pr);
            };
            pair(s1, s2, L.tl[i], L.tc[i], P.tl[i], P.tc[i]);
            if (bal) {
                s5.stubori = s1.stubori;
                pair(s5, s6, L.btl[i], L.btc[i], P.btl[i], P.btc[i]);
            }
            return false;
        }
        // A tank resonator.
        long double tl = L.tl[i], tc = L.tc[i];
        s1.stubval = 1;
        if (exchange) {
            s1.stubori = 0;
            s1.stublshort = 0;
            tc = L.tl[i] / R2;
            tl = R2 * L.tc[i];
        } else {
            s1.stublshort = L.ori[i] == 1 ? 1 : 0;
        }
        s1.stubtl = tl;
        s1.stubtc = tc;
        s1.stubZo = resonator_stub_impedance(L.wo[i], tl, s1.stublshort);
        s1.stubSo = 2.0L * pi * c.phase_velocity / (4.0L * L.wo[i]);
        s1.stubwfixed = 1;
        both_losses(s1, pr);
        if (bal) {
            s5.stubval = 1;
            s5.stubSo = 2.0L * pi * c.phase_velocity / (4.0L * L.bwo[i]);
            s5.stublshort = L.ori[i] == 1 ? 1 : 0;
            const long double f = s1.stublshort ? pi / 4.0L : 4.0L / pi;
            s5.stubZo = std::fabs(f * L.bwo[i] * L.btl[i]);
            s5.stubtl = P.btl[i];
            s5.stubtc = P.btc[i];
            s5.stubwfixed = 1;
            both_losses(s5, pr);
        }
        return false;
    }

    void set_lsym(bool need_physical, bool exact)
    {
        const bool kind = pr.itype == 2 || pr.itype == 3;
        const bool ends = exact ? t.rl == t.rg : nearly_equal_double(t.rl, t.rg, 1e-4);
        t.lsym = kind && ends && (!need_physical || t.tsub.tsubtype != 0) ? 1 : 0;
    }

    // The low- and high-pass stub duals: the row-1 stub becomes a shunt stub of the dual end
    // and impedance R^2 / Zo between lines twice its length.
    void stub_dual(int p, bool to_short)
    {
        tstub& s1 = t.stub[1][p];
        tseg& g = t.seg[p];
        const long double R2 = c.port_resistance2;
        s1.stubori = 0;
        s1.stublshort = to_short ? 1 : 0;
        s1.stubZo = R2 / s1.stubZo;
        s1.stubsiz = to_short ? s1.stubsiz * R2 : s1.stubsiz / R2;
        if (to_short) {
            inductor_losses(s1, pr);
            g.Vo = c.phase_velocity;
        } else {
            capacitor_losses(s1, pr);
        }
        g.So = 2.0L * s1.stubSo;
        g.Zo = c.port_resistance;
        g.seglseg = 0;
        if (p > 0) t.seg[p - 1].So = g.So;
        set_lsym(false, false);
    }

    // The series-element rules; the first whose condition holds is carried out.
    void segment_rules(int i, int p, bool single_here)
    {
        tstub& s1 = t.stub[1][p];
        tstub& s2 = t.stub[2][p];
        tstub& s5 = t.stub[5][p];
        tseg& g = t.seg[p];
        const bool bal = t.lbal[p] != 0;
        const long double R = c.port_resistance;
        const long double R2 = c.port_resistance2;
        const long double w = c.w;
        const long double th = this->th();
        const long double Rr = c.reference_resistance;
        const bool fixed = s1.stubwfixed != 0;
        const bool open = !s1.stublshort;
        const bool absent2 = !s2.stubval;
        const bool elliptic = elliptic_kind(pr);

        // 1. Low-pass stub dual.
        if (pr.Tstub && !c.bandstop_stubs && (pr.lopas || pr.diplo) && absent2 && !open && !fixed) {
            stub_dual(p, false);
            return;
        }
        // 2. Band-pass comb dual.
        if (pr.Tstub && !c.bandstop_stubs && pr.bpass && pr.Tcomb
            && (pr.itype <= 3 || pr.itype == 12)) {
            if (open) {
                s1.stubZo = R2 / s1.stubZo;
                // The capacitance C of the open stub becomes the inductance R^2 C of the
                // short-circuited one.
                const long double C = s1.stubtc;
                s1.stubtc = s1.stubtl / R2;
                s1.stubtl = R2 * C;
            }
            s1.stubori = 0;
            s1.stublshort = 1;
            g.So = s1.stubSo;
            g.Zo = R;
            g.lcap = g.lind = g.seglseg = 0;
            if (p > 0) t.seg[p - 1] = g;
            set_lsym(true, false);
            return;
        }
        // 3. Series inductor segment.
        if (s1.stubori == 1 && !open && !fixed && s1.stubsiz != 0.0L) {
            g.seglseg = 1;
            g.captyp = 3;
            g.indval = s1.stubsiz + (bal ? s5.stubsiz : 0.0L);
            segment_inductor_losses(g, pr);
            g.lind = 1;
            g.segtl = s1.stubtl + (bal ? s5.stubtl : 0.0L);
            g.Zo = g.segtl * w * std::fabs(cscl(th));
            g.So = s1.stubSo;
            remove_stub(s1);
            return;
        }
        // 4. Capacitive segment.
        if (pr.Tcap && absent2 && s1.stubori == 0 && open && !fixed && s1.stubsiz != 0.0L) {
            g.seglseg = 1;
            g.captyp = 2;
            g.capval = bal && s5.stubsiz != 0.0L ? in_series(s1.stubsiz, s5.stubsiz) : s1.stubsiz;
            segment_capacitor_losses(g, pr);
            g.lcap = g.lumppar = 1;
            g.segtl = L.siz[i];
            g.Zo = std::fabs(std::sin(th)) / (g.segtl * w);
            g.So = s1.stubSo;
            remove_stub(s1);
            return;
        }
        // 5. High-pass stub dual.
        if (pr.Tstub && (pr.hipas || pr.diphi) && absent2 && open && !fixed) {
            if (pr.diphi && p == 1) return;
            stub_dual(p, true);
            return;
        }
        // 6. Series open stub.
        if (s1.stubori == 1 && open && !fixed && absent2) {
            const bool elliptic_series_cap = L.typ[i] == circuit::capacitor && L.ori[i] == 1
                                             && L.ires[i] == 0 && elliptic;
            if (!(single_here && pr.hipas && !elliptic_series_cap)) {
                s1.stublump = 1;
                if (s5.stubval) s5.stublump = 1;
                return;
            }
            if (p == 0) return;
            g.seglseg = 1;
            g.lumppar = 0;
            g.capval = bal && s5.stubsiz != 0.0L ? in_series(s1.stubsiz, s5.stubsiz) : s1.stubsiz;
            g.lcap = 1;
            segment_capacitor_losses(g, pr);
            const long double Tn = pr.Tnull;
            const long double Zr =
                (Rr + std::sqrt(Rr * Rr + 1.0L / (g.capval * g.capval * Tn * Tn))) * pi / 8.0L;
            if (!pr.Tcoup) {
                g.So = 2.0L * s1.stubSo;
                s1.stublshort = 1;
                s1.stubSo = 0.0L;
                g.Zo = Zr;
                g.Ze = 0.0L;
                g.iport = 0;
            } else {
                g.So = c.quarter_length;
                g.iport = 3;
                long double X = 0;
                if (pr.itype <= 2) {
                    const long double Ceq = std::tan(th) / (Zr * w);
                    const long double Cc = 1.0L / (Ceq * 1.2L * pr.cutfr * Tn);
                    g.Zo = stub_impedance_for_element(Ceq, w, c.half_wave_frequency, false) / 2.0L;
                    X = Cc * w * std::fabs(cscl(th));
                } else {
                    g.Zo = 1.2L * s1.stubZo / 2.0L;
                    const long double Cc =
                        1.0L / (0.7142857142857143L * 1.2L * pr.cutfr * Tn * g.capval);
                    X = Cc * w / std::fabs(std::sin(1.2L * th));
                }
                g.Ze = g.Zo + 2.0L * X;
            }
            return;
        }
        // 7. Half-wave resonator segment.
        if (s1.stubori == 1 && open && fixed && s1.stubtl != 0.0L) {
            g.Vo = c.phase_velocity;
            g.set_half_wave_resonator(s1, s5, bal, static_cast<double>(Rr), pr);
            if (pr.Tcoup) {
                long double z = g.Zo;
                if (s5.stubval && s5.stubSo != 0.0L) z += s5.stubZplain;
                g.So = c.quarter_length;
                g.Zo = z / 2.0L;
                g.Ze = g.Zo + 2.0L * g.segtl * w * cscl(th);
                g.iport = 3;
            }
            return;
        }
        // 8. Series tank segment.
        const bool tank_a = s1.stubori == 1 && s2.stubori == 1 && s2.stubval && s2.stublshort
                            && s1.stubsiz != 0.0L && !pr.Tstub && !c.bandstop_stubs;
        const bool tank_b = elliptic && pr.Tcoup && !pr.bstop && !open && s1.stubori == 1;
        if (tank_a || tank_b) {
            g.seglseg = 1;
            g.segtl = s2.stubsiz + (bal ? t.stub[6][p].stubsiz : 0.0L);
            if (!pr.bstop && !(pr.diplex2 && pr.diphi)) {
                g.Zo = g.segtl * w * std::fabs(cscl(th));
                g.So = s1.stubSo;
                g.segtc = s1.stubsiz;
                set_losses(g.segtcq, g.segtcrs, g.segtcrp, g.segtcXr, pr, false);
                if (bal) {
                    g.segbtc = s5.stubsiz;
                    set_losses(g.segbtcq, g.segbtcrs, g.segbtcrp, g.segbtc_parasitic, pr, false);
                }
            } else {
                g.Vo = c.phase_velocity;
                const long double C = s1.stubsiz, Lv = s2.stubsiz;
                // A width-fixed stub carries no element value: it keeps its own length.
                if (C != 0.0L && Lv != 0.0L) {
                    const long double w0 = 1.0L / sqrt_abs(Lv * C);
                    g.So = pi * c.phase_velocity / (2.0L * w0);
                    g.Zo = (Rr + std::sqrt(Rr * Rr + Lv / C)) * pi / 4.0L;
                } else {
                    g.So = s1.stubSo;
                }
                g.segtl = Lv;
            }
            g.indval = g.segtl;
            g.capval = bal && s5.stubsiz != 0.0L ? in_series(s1.stubsiz, s5.stubsiz) : s1.stubsiz;
            g.lumppar = g.lind = 1;
            g.lcap = g.segtc == 0.0L ? 1 : 0;
            segment_capacitor_losses(g, pr);
            segment_inductor_losses(g, pr);
            g.segnores = L.nores;
            return;
        }
        // 9. Shunt stubs outside coupled band-stop designs.
        if (!(pr.bstop && pr.Tcoup)) {
            if (s1.stubori == 0 && open && s1.stubsiz != 0.0L && s2.stubval && s2.stublshort) {
                long double X2 = s2.stubsiz;
                long double ws = pr.cutfr;
                if (band_edge_stub_design(pr)) {
                    if (s2.stubweq < 0.99L * pr.cutfr)
                        ws = pr.bw1;
                    else if (s2.stubweq > 1.0101010101010102L * pr.cutfr)
                        ws = pr.bw2;
                }
                if (exchanged_tank(i)) {
                    X2 = R2 * P.tc[i];
                    ws = w;
                }
                s2.stublseg = 1;
                s2.stubZo = X2 * ws * std::fabs(cotl(pi * ws / c.half_wave_frequency));
                // That impedance is the short-circuited stub's that presents X2. As a line piece
                // ended in the open stub the pair presents Zo2 (Zo2 t^2 - Zo1) / (t (Zo1 + Zo2))
                // (t the tangent of their common length), not the series pair's
                // (Zo2 t^2 - Zo1) / t: at the cut-off a quarter of the resonator's reactance and
                // less. On ideal lines nothing refits the lengths, so the pair takes the
                // impedances that make it the series pair at every frequency: the piece
                // Zo2 + Zo1, the open stub Zo1 (Zo1 + Zo2) / Zo2. (On a substrate the piece's
                // length is fitted to the pair.) Low passes only: a band design's piece is set
                // for a band edge, its stub for the centre.
                if (pr.lopas && t.tsub.tsubtype == 0 && s1.stubZo > 0.0L && s2.stubZo > 0.0L
                    && s1.stubSo == s2.stubSo) {
                    const long double a = s2.stubZo, b = s1.stubZo;
                    s2.stubZo = a + b;
                    s1.stubZo = b * (a + b) / a;
                }
            }
            if (pr.Tcoup && s1.stubori == 0 && !open && fixed && s1.stubtc != 0.0L) {
                g.iport = 2;
                g.segllres = g.seglseg = 1;
                g.So = c.quarter_length;
                g.Ze = stub_impedance_for_element(2.0L * s1.stubtl, w, c.half_wave_frequency, true);
                const long double X = std::fabs(std::sin(th)) / (s1.stubtc * w);
                g.Zo = g.Ze * X / (X + 2.0L * g.Ze);
                remove_stub(s1);
            }
            return;
        }
        // 10. Coupled band-stop sections.
        set_lsym(true, true);
        g.Vo = c.phase_velocity;
        g.So = s1.stubSo;
        g.Zo = R;
        g.seglseg = 0;
        const tstub entry = s1;
        const bool entry_open = !entry.stublshort;
        // A stub short-circuited on entry is taken as the dual of an open stub already.
        long double Zd = s1.stubZo;
        if (entry_open) {
            Zd = R2 / s1.stubZo;
            if (elliptic) {
                s1.stubZo = Zd;
                s1.stubori = 1;
                s1.stublshort = 1;
            }
        }
        if (elliptic) {
            const std::uint8_t next_ori = i + 1 <= L.nele ? L.ori[i + 1] : std::uint8_t{0};
            if (next_ori == 0) {
                s1.stubori = 0;
                s1.stublshort = 0;
                s1.stubZo = R2 / Zd;
                if (!entry_open && previous_open && pr.norder > 3) g.So = 0.0L;
            } else if (entry_open && !previous_open && pr.norder > 3) {
                g.So = 0.0L;
            }
        }
        previous_open = entry_open;
        if (!pr.Tstub) {
            if (elliptic && pr.norder >= 4) return;
            // The section (the resonator line shorted at one end, open at the other, beside the
            // through line) is exactly a line of (Ze + Zo) / 2 with a shunt open stub of
            // 2 Ze Zo (Ze + Zo) / (Ze - Zo)^2 at one end: the line R and the open stub R^2 / Zd
            // it stands for give Ze, Zo = R (1 +- sqrt(R / (R + R^2 / Zd))).
            const long double Z = R;
            const long double Zs = R2 / Zd;
            const long double k = std::sqrt(Z / (Z + Zs));
            g.Ze = Z * (1.0L + k);
            g.Zo = Z * (1.0L - k);
            g.iport = 1;
            g.segllres = g.seglseg = 1;
            g.segwo = s1.stubweq;
            // Every section the same way round: one line between consecutive stubs, the
            // quarter-wave inverter the stubs' design assumes.
            if (pr.TRl == 0.0)
                g.seglrev = pr.TDistTop == 0 ? 1 : 0;
            else if (elliptic)
                g.seglrev = p < 3 ? 1 : 0;
            else
                g.seglrev = 0;
            remove_stub(s1);
            remove_stub(s2);
            return;
        }
        s1 = entry;
        s1.stubori = 1;
        s1.stublshort = 1;
    }

    void segment_defaults(tseg& g)
    {
        g.So = c.default_spacing;
        g.Ro = g.segtximp != 0 ? 0.0L : c.resistance_per_length;
        g.Go = g.segtximp != 0 ? 0.0L : c.conductance_per_length;
        g.Zo = c.load_resistance;
        g.Vo = c.phase_velocity;
        g.PVo = c.velocity_percent;
    }

    void segment_constants(tseg& g, int i)
    {
        g.Lo = g.Zo / g.Vo;
        g.Co = 1.0L / (g.Zo * g.Vo);
        if (g.iport == 0) {
            g.segwo = L.wo[i];
            return;
        }
        g.Le = g.Ze / g.Vo;
        g.Ce = 1.0L / (g.Ze * g.Vo);
        g.Re = g.Ro;
        g.Ge = g.Go;
        if (g.iport >= 2) g.segwo = g.resonant_frequency();
    }

    void run()
    {
        const int n = L.nele;
        int absorbed = 0;
        for (int i = 0; i <= n; ++i) {
            const int p = i - absorbed;
            const bool diplexer_kind = (pr.diplex2 && pr.dipmid) || (pr.diplex && pr.diptype != 0)
                                       || (pr.diplex2 && pr.diptype == 0);
            const bool single_here =
                c.single_stub_mode && !(L.ori[i] != 0 && pr.Tseg && diplexer_kind);
            c.single_here = single_here;
            bool absorbs = false;
            if (i >= 1) {
                for (int r = 0; r <= 8; ++r) t.stub[r][p].clear();
                t.stub[1][p].stubSo = t.stub[5][p].stubSo = c.quarter_length;
                t.ires[p] = single_here ? 0 : L.ires[i];
                for (int r = 1; r <= 4; ++r) t.stub[r][p].stubweq = L.wo[i];
                if (L.lbal[i])
                    for (int r = 5; r <= 8; ++r) t.stub[r][p].stubweq = L.bwo[i];
                if (t.ires[p] < 0 && i > 1 && p > 0) {
                    const long double wp = 1.0L / sqrt_abs(L.siz[i - 1] * L.siz[i]);
                    for (int q : {p, p - 1})
                        for (int r = 1; r <= 2; ++r) t.stub[r][q].stubweq = wp;
                    if (L.lbal[i]) {
                        const long double wb = 1.0L / sqrt_abs(L.bsiz[i - 1] * L.bsiz[i]);
                        for (int q : {p, p - 1})
                            for (int r = 5; r <= 6; ++r) t.stub[r][q].stubweq = wb;
                    }
                }
                t.stub[1][p].stubori = t.stub[5][p].stubori = static_cast<std::int8_t>(L.ori[i]);
                t.icoup[p] = L.icoup[i];
                t.stub[1][p].stubval = 1;
                t.lbal[p] = L.lbal[i];
                t.lpas[p] = L.lpas[i];
                absorbs = translate_element(i, p, single_here);
                if (pr.openshuntstubs && !t.stub[1][p].stublshort) {
                    t.stub[1][p].stublump = 1;
                    if (t.stub[5][p].stubval) t.stub[5][p].stublump = 1;
                }
            }
            t.stub[1][p].stublup = t.stub[2][p].stublup = 1;
            t.stub[2][p].stublback = t.stub[6][p].stublback = 1;
            tseg& g = t.seg[p];
            segment_defaults(g);
            // The middle of a balanced all-pass section stays a pair of stubs: the lattice it is
            // folded into takes its arms from the stubs of all three positions.
            const bool lattice_middle = L.cbal && i >= 2 && L.icoup[i - 1] > 0;
            if (i >= 1 && pr.Tseg && !t.stub[3][p].stubval && !t.stub[4][p].stubval
                && t.icoup[p] == 0 && !L.lpas[i] && L.dispres == 0 && t.stub[1][p].stubval && !lattice_middle)
                segment_rules(i, p, single_here);
            if (g.seglseg) {
                for (int r : {1, 2, 5, 6}) remove_stub(t.stub[r][p]);
                t.stub[1][p].stublshort = 0;
                t.stub[1][p].stubori = 0;
                t.stub[5][p].stublshort = 0;
            }
            if (i >= 1 && pr.bstop && c.bandstop_stubs && L.ori[i] == 1) {
                g.So = 2.0L * c.quarter_length;
                g.Zo = c.port_resistance;
                if (p > 0) {
                    tseg& before = t.seg[p - 1];
                    before.So = g.So;
                    before.Zo = g.Zo;
                    before.Lo = before.Zo / before.Vo;
                    before.Co = 1.0L / (before.Zo * before.Vo);
                }
            }
            segment_constants(g, i);
            if (absorbs) {
                ++absorbed;
                ++i;
            }
        }
        c.absorbed = absorbed;
    }
};

}  // namespace

void translate_ladder_positions(realisation_context& c)
{
    walker(c).run();
}

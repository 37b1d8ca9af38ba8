// The two balanced (differential) views of a single-ended ladder. The first halves every
// series element over the two lines and rebuilds coupled and symmetric bridged groups as
// shunt-series-shunt sections; the second keeps those groups as they are and only splits them.
// Both read their sources and build a new circuit; the sources never change.
#include <initializer_list>

#include "circuit/circuit.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"

namespace {

using values = long double (circuit::*)[circuit::positions];

// One value array with its loss data (Q, series loss, parallel loss, parasitic), its derived
// loss resistance and the bottom-line companions of all six.
struct value_group {
    values v, q, rs, rp, Xr, r;
    values bv, bq, brs, brp, bXr, br;
};

constexpr value_group siz_group{&circuit::siz,  &circuit::sizq,  &circuit::sizrs,
                                &circuit::sizrp, &circuit::sizXr, &circuit::sizr,
                                &circuit::bsiz, &circuit::bsizq, &circuit::bsizrs,
                                &circuit::bsizrp, &circuit::bsizXr, &circuit::bsizr};
constexpr value_group tl_group{&circuit::tl,  &circuit::tlq,  &circuit::tlrs,
                               &circuit::tlrp, &circuit::tlXr, &circuit::tlr,
                               &circuit::btl, &circuit::btlq, &circuit::btlrs,
                               &circuit::btlrp, &circuit::btlXr, &circuit::btlr};
constexpr value_group tc_group{&circuit::tc,  &circuit::tcq,  &circuit::tcrs,
                               &circuit::tcrp, &circuit::tcXr, &circuit::tcr,
                               &circuit::btc, &circuit::btcq, &circuit::btcrs,
                               &circuit::btcrp, &circuit::btcXr, &circuit::btcr};
constexpr value_group pas_group{&circuit::passiz,  &circuit::passizq,  &circuit::passizrs,
                                &circuit::passizrp, &circuit::passizXr, &circuit::passizr,
                                &circuit::bpassiz, &circuit::bpassizq, &circuit::bpassizrs,
                                &circuit::bpassizrp, &circuit::bpassizXr, &circuit::bpassizr};

// The four loss values of group g at position i of `to` from group h at position j of `from`;
// with `both` also into the bottom-line companions.
void copy_losses(circuit& to, const value_group& g, int i, const circuit& from,
                 const value_group& h, int j, bool both)
{
    (to.*g.q)[i] = (from.*h.q)[j];
    (to.*g.rs)[i] = (from.*h.rs)[j];
    (to.*g.rp)[i] = (from.*h.rp)[j];
    (to.*g.Xr)[i] = (from.*h.Xr)[j];
    if (!both) return;
    (to.*g.bq)[i] = (from.*h.q)[j];
    (to.*g.brs)[i] = (from.*h.rs)[j];
    (to.*g.brp)[i] = (from.*h.rp)[j];
    (to.*g.bXr)[i] = (from.*h.Xr)[j];
}

// The bottom-line companions of the four loss values from the top-line values of `from`.
void copy_losses_to_twin(circuit& to, const value_group& g, int i, const circuit& from)
{
    (to.*g.bq)[i] = (from.*g.q)[i];
    (to.*g.brs)[i] = (from.*g.rs)[i];
    (to.*g.brp)[i] = (from.*g.rp)[i];
    (to.*g.bXr)[i] = (from.*g.Xr)[i];
}

// Writes x to array a (and its companion b when `both`) at position i.
void put(circuit& c, values a, values b, int i, long double x, bool both)
{
    (c.*a)[i] = x;
    if (both) (c.*b)[i] = x;
}

// Half an inductor, twice anything else: the value of each half of a split series element.
long double split_value(long double v, std::uint8_t kind)
{
    return kind == circuit::inductor ? v / c_2 : c_2 * v;
}

// The partner element split over the two lines: twice a capacitor, half anything else.
long double partner_split(long double v, std::uint8_t kind)
{
    return kind == circuit::capacitor ? c_2 * v : v / c_2;
}

long double inductive_resistance(long double x, long double w, long double q)
{
    return q == c_0 ? c_0 : x * w / q;
}

long double capacitive_resistance(long double x, long double w, long double q)
{
    return (q == c_0 || x == c_0 || w == c_0) ? c_0 : q / (x * w);
}

// The resonance of x and y, or 1 when their product is zero.
long double resonance(long double x, long double y)
{
    const long double p = x * y;
    return p == c_0 ? c_1 : c_1 / sqrt_abs(p);
}

// The inductor and capacitor parts of the element at i.
struct lc_parts {
    long double L;
    long double C;
};

lc_parts parts_of(const circuit& c, int i)
{
    if (c.typ[i] == circuit::capacitor) return {c_0, c.siz[i]};
    if (c.typ[i] == circuit::inductor) return {c.siz[i], c_0};
    return {c.tl[i], c.tc[i]};
}

// Loss resistances of the tank at i from its current values.
void tank_loss_resistances(circuit& r, int i, bool both)
{
    put(r, &circuit::tlr, &circuit::btlr, i, inductive_resistance(r.tl[i], r.wo[i], r.tlq[i]),
        both);
    put(r, &circuit::tcr, &circuit::btcr, i, capacitive_resistance(r.tc[i], r.wo[i], r.tcq[i]),
        both);
}

// The plain split of the three-position group at i into the two lines, from the single-ended
// source s: outer elements halved, the middle one kept, the partner split. Shared by the two
// balanced views.
void split_group(circuit& r, const circuit& s, int i)
{
    const int m = i + 1;
    const int e = i + 2;
    r.lbal[i] = r.lbal2[i] = 1;
    r.lbal[m] = r.lbal2[m] = 0;
    r.lbal[e] = r.lbal2[e] = 1;
    r.lpas[i] = s.lpas[i];
    r.pastyp[i] = s.pastyp[i];
    for (int k = i; k <= e; ++k) {
        r.typ[k] = s.typ[k];
        r.ori[k] = s.ori[k];
        r.icoup[k] = s.icoup[k];
    }
    for (int k : {i, e}) {
        put(r, &circuit::siz, &circuit::bsiz, k, split_value(s.siz[k], s.typ[k]), true);
        copy_losses(r, siz_group, k, s, siz_group, k, true);
        put(r, &circuit::sizr, &circuit::bsizr, k, s.sizr[k] / c_2, true);
    }
    r.siz[m] = s.siz[m];
    r.tl[m] = s.tl[m];
    r.tc[m] = s.tc[m];
    if (s.typ[m] == circuit::compound && s.ori[m] == circuit::shunt) {
        const long double t = sqrt_abs(r.tl[m] * r.tc[m]);
        if (t != c_0) r.wo[m] = c_1 / t;
    }
    copy_losses(r, siz_group, m, s, siz_group, m, false);
    copy_losses(r, tl_group, m, s, tl_group, m, false);
    copy_losses(r, tc_group, m, s, tc_group, m, false);
    r.sizr[m] = s.sizr[m];
    r.tlr[m] = s.tlr[m];
    r.tcr[m] = s.tcr[m];
    put(r, &circuit::passiz, &circuit::bpassiz, i, partner_split(s.passiz[i], s.pastyp[i]), true);
    copy_losses(r, pas_group, i, s, pas_group, i, true);
    put(r, &circuit::passizr, &circuit::bpassizr, i, s.passizr[i] / c_2, true);
}

// Outer and middle positions of a group rebuilt as shunt, series, shunt tanks.
void make_tank_section(circuit& r, int i)
{
    for (int k = i; k <= i + 2; ++k) r.typ[k] = circuit::compound;
    r.ori[i] = circuit::shunt;
    r.ori[i + 1] = circuit::series;
    r.ori[i + 2] = circuit::shunt;
}

// Rule A: coupled series inductor, shunt capacitor, series element -> shunt capacitor, series
// inductor, shunt capacitor.
void rebuild_coupled_tee(circuit& r, const circuit& s, int i)
{
    const int m = i + 1;
    const int e = i + 2;
    r.typ[i] = r.typ[e] = circuit::capacitor;
    r.ori[i] = r.ori[e] = circuit::shunt;
    r.typ[m] = circuit::inductor;
    r.ori[m] = circuit::series;
    r.wo[i] = r.wo[e] = s.wo[i];
    put(r, &circuit::wo, &circuit::bwo, m, s.wo[i], true);
    r.siz[i] = r.siz[e] = s.siz[m] / c_2;
    put(r, &circuit::siz, &circuit::bsiz, m, s.siz[i] + s.siz[e], true);
    for (int k : {i, e}) {
        r.sizq[k] = s.sizq[m];
        r.sizrs[k] = s.sizrs[m];
        r.sizrp[k] = s.sizrp[m];
        r.sizXr[k] = s.sizXr[m];
    }
    put(r, &circuit::sizq, &circuit::bsizq, m, s.sizq[i], true);
    put(r, &circuit::sizrs, &circuit::bsizrs, m, s.sizrs[i], true);
    put(r, &circuit::sizrp, &circuit::bsizrp, m, static_cast<long double>(s.param.rpind), true);
    put(r, &circuit::sizXr, &circuit::bsizXr, m, static_cast<long double>(s.param.Xind), true);
    put(r, &circuit::sizr, &circuit::bsizr, m,
        inductive_resistance(r.siz[m], r.wo[m], r.sizq[m]), true);
    // The shunt capacitors' loss resistance; zero when the source inductor or the new
    // capacitor is zero, so that a zero divisor never gives an infinite resistance.
    long double rc = c_0;
    if (s.siz[i] != c_0) rc = capacitive_resistance(r.siz[i], r.wo[i], r.sizq[i]);
    r.sizr[i] = r.sizr[e] = rc;
}

// Rule B: coupled symmetric section with a partner -> shunt, series, shunt tanks.
void rebuild_coupled_symmetric(circuit& r, const circuit& s, int i)
{
    const int m = i + 1;
    const int e = i + 2;
    make_tank_section(r, i);
    put(r, &circuit::tl, &circuit::btl, m, s.siz[i] + s.siz[e], true);
    put(r, &circuit::tc, &circuit::btc, m, c_2 * s.passiz[i], true);
    copy_losses(r, tl_group, m, s, siz_group, i, true);
    copy_losses(r, tc_group, m, s, pas_group, i, true);
    // A zero product has no resonance; the fallback of the other rebuilt groups keeps the loss
    // resistances finite.
    put(r, &circuit::wo, &circuit::bwo, m, resonance(r.tl[m], r.tc[m]), true);
    tank_loss_resistances(r, m, true);
    for (int k : {i, e}) {
        if (s.typ[m] == circuit::compound) {
            r.tl[k] = c_2 * s.tl[m];
            r.tc[k] = s.tc[m] / c_2;
            r.wo[k] = resonance(r.tl[k], r.tc[k]);
            r.tlq[k] = s.sizq[i];
            r.tlrs[k] = s.sizrs[i];
            r.tlrp[k] = s.tlrp[m];
            r.tlXr[k] = s.tlXr[m];
            copy_losses(r, tc_group, k, s, tc_group, m, false);
            tank_loss_resistances(r, k, false);
        } else {
            r.typ[k] = circuit::inductor;
            r.siz[k] = c_2 * s.siz[m];
            r.wo[k] = s.paswo[i];
            r.sizq[k] = s.sizq[i];
            r.sizrs[k] = s.sizrs[i];
            r.sizrp[k] = static_cast<long double>(s.param.rpind);
            r.sizXr[k] = static_cast<long double>(s.param.Xind);
            r.sizr[k] = inductive_resistance(r.siz[k], r.wo[k], r.sizq[k]);
        }
    }
}

// Rules C and D: symmetric group with an inductive (C) or capacitive (D) partner.
void rebuild_symmetric_partnered(circuit& r, const circuit& s, int i, bool inductive_partner)
{
    const int m = i + 1;
    const int e = i + 2;
    const long double avg = (s.siz[i] + s.siz[e]) / c_2;
    const lc_parts p = parts_of(s, m);
    make_tank_section(r, i);
    long double outer_tl;
    long double outer_tc;
    long double outer_wo;
    if (inductive_partner) {
        put(r, &circuit::tl, &circuit::btl, m, s.passiz[i] / c_2, true);
        put(r, &circuit::tc, &circuit::btc, m, avg, true);
        outer_tl = c_2 * p.L;
        outer_tc = p.C == c_0 ? avg : parl(p.C / c_2, avg);
        outer_wo = resonance(p.L, p.C);  // of the source element's parts
    } else {
        put(r, &circuit::tl, &circuit::btl, m, avg, true);
        put(r, &circuit::tc, &circuit::btc, m, c_2 * s.passiz[i], true);
        outer_tl = c_2 * p.L + avg;
        outer_tc = p.C / c_2;
        outer_wo = resonance(outer_tl, outer_tc);
    }
    put(r, &circuit::wo, &circuit::bwo, m, resonance(r.tl[m], r.tc[m]), true);
    // The capacitor's losses come from the middle element's capacitor: its tank part, or the
    // element itself when it is a plain capacitor (only possible with a capacitive partner).
    const value_group& c_losses =
        (!inductive_partner && s.typ[m] != circuit::compound) ? siz_group : tc_group;
    for (int k : {i, m, e}) {
        const bool both = k == m;
        if (k != m) {
            r.tl[k] = outer_tl;
            r.tc[k] = outer_tc;
            r.wo[k] = outer_wo;
        }
        copy_losses(r, tl_group, k, s, tl_group, m, both);
        copy_losses(r, tc_group, k, s, c_losses, m, both);
        tank_loss_resistances(r, k, both);
    }
    r.icoup[i] = 1;
    r.icoup[e] = -1;
}

// Rule F: a series element halved over the two lines. A compound with a second tank stays
// whole on the main line: a second tank has no twin on the return line, and halving only its
// first tank would put another branch in the arm.
void split_series_element(circuit& r, const circuit& s, int i)
{
    if (r.ori[i] != circuit::series) return;
    if (r.typ[i] == circuit::compound && r.ltank2[i] != 0) return;
    r.lbal[i] = 1;
    r.bwo[i] = s.wo[i];
    switch (r.typ[i]) {
        case circuit::capacitor:
        case circuit::inductor:
            put(r, &circuit::siz, &circuit::bsiz, i, split_value(s.siz[i], r.typ[i]), true);
            put(r, &circuit::sizr, &circuit::bsizr, i, s.sizr[i] / c_2, true);
            copy_losses_to_twin(r, siz_group, i, s);
            break;
        case circuit::compound:
            put(r, &circuit::tl, &circuit::btl, i, s.tl[i] / c_2, true);
            put(r, &circuit::tc, &circuit::btc, i, c_2 * s.tc[i], true);
            put(r, &circuit::tlr, &circuit::btlr, i, s.tlr[i] / c_2, true);
            put(r, &circuit::tcr, &circuit::btcr, i, s.tcr[i] / c_2, true);
            copy_losses_to_twin(r, tl_group, i, s);
            copy_losses_to_twin(r, tc_group, i, s);
            break;
        default:
            break;  // a resistor (or anything else) keeps its value
    }
    if (r.lpas[i] == 0) return;
    copy_losses_to_twin(r, pas_group, i, r);
    put(r, &circuit::passizr, &circuit::bpassizr, i, r.passizr[i] / c_2, true);
    if (r.pastyp[i] == circuit::inductor || r.pastyp[i] == circuit::resistor)
        put(r, &circuit::passiz, &circuit::bpassiz, i, r.passiz[i] / c_2, true);
    else if (r.pastyp[i] == circuit::capacitor)
        put(r, &circuit::passiz, &circuit::bpassiz, i, c_2 * r.passiz[i], true);
}

// The equaliser's series groups split over the two lines. Group 1 is the shunt equaliser,
// 2/3 the series equaliser and its twin, 4 the constant-resistance shunt arm, 5/6 its bridge
// and twin; the tail holds the four series resistances.
void split_equaliser(::ampcomp& r, const ::ampcomp& s)
{
    if (s.shunteq[24] == c_0) return;
    struct pair {
        const long double* from;
        long double* first;
        long double* second;
    };
    const pair pairs[2] = {{s.serieseq, r.serieseq, r.serieseqb},
                           {s.creqbridge, r.creqbridge, r.creqbridgeb}};
    auto pass = [&](int parity) {
        for (const pair& p : pairs) {
            for (int k = parity; k <= 26; k += 2) {
                const int base = k - parity;  // the even slot of the entry's row in the table
                if (base == 0 || base == 4 || base == 6) {
                    p.first[k] = p.second[k] = p.from[k] / c_2;
                } else if (base == 2) {
                    p.first[k] = p.second[k] = c_2 * p.from[k];
                } else if (base >= 8 && base <= 24) {
                    p.second[k] = p.from[k];
                } else if (k == 26) {
                    p.first[k] = p.second[k] = p.from[k] / c_2;
                }
            }
        }
    };
    pass(0);
    r.creqseries[0] = r.creqseries[2] = s.creqseries[0] / c_2;
    r.creqseries[1] = r.creqseries[3] = s.creqseries[1] / c_2;
    if (s.shunteq[25] != c_0) pass(1);
}

bool symmetric_at(const circuit& s, int i)
{
    return i <= s.nele - 2 && s.typ[i] != circuit::compound && s.lpas[i] != 0 &&
           nearly_equal(s.siz[i], s.siz[i + 2], 1e-7);
}

}  // namespace

circuit circuit::prepare_display_copy(const circuit& s)
{
    long double rref = s.rl;
    if (s.param.prl == 0.0 && s.rg != c_0) rref = s.rg + (s.cbal != 0 ? s.brg : c_0);
    circuit r = s;
    // The rules read and write up to two positions past the last element.
    if (rref == c_0 || s.nele <= 0 || s.nele > max_elements) return r;

    r.cbal = 1;
    if (s.src == 'V') r.rg = r.brg = s.rg / c_2;
    for (int k = 0; k <= s.nele; ++k) r.bwo[k] = s.wo[k];

    int i = 1;
    while (i <= s.nele) {
        r.bchangefreq[i] = 0;
        const bool coupled_series_inductor =
            s.icoup[i] > 0 && s.ori[i] == series && s.typ[i] == inductor;
        const bool symmetric = symmetric_at(s, i);
        bool rebuilt = true;
        if (coupled_series_inductor && s.typ[i + 1] == capacitor && s.lpas[i] == 0) {
            rebuild_coupled_tee(r, s, i);
        } else if (coupled_series_inductor && symmetric) {
            rebuild_coupled_symmetric(r, s, i);
        } else if (s.lpas[i] != 0 && symmetric && s.pastyp[i] == inductor &&
                   s.typ[i] == capacitor &&
                   (s.typ[i + 1] == compound || s.typ[i + 1] == inductor)) {
            rebuild_symmetric_partnered(r, s, i, true);
        } else if (s.lpas[i] != 0 && symmetric && s.pastyp[i] == capacitor &&
                   (s.typ[i + 1] == compound || s.typ[i + 1] == capacitor)) {
            rebuild_symmetric_partnered(r, s, i, false);
        } else {
            rebuilt = false;
        }
        if (rebuilt) {
            r.lpas[i] = 0;
            r.lbal[i] = 0;
            r.lbal[i + 1] = 1;
            r.lbal[i + 2] = 0;
            r.ires[i] = r.ires[i + 1] = r.ires[i + 2] = 0;
            i += 3;
            continue;
        }
        if (s.lpas[i] != 0 && !symmetric) {
            split_group(r, s, i);
            r.paswo[i] = r.bpaswo[i] = s.paswo[i];
            r.ires[i] = r.ires[i + 1] = r.ires[i + 2] = 0;
        } else {
            split_series_element(r, s, i);
        }
        ++i;
    }

    // The partner count adds to the count copied from the source.
    for (int j = 1; j <= r.nele - 1; ++j)
        if ((r.icoup[j] > 0 && r.lbal[j + 1] != 0) || (r.lpas[j] != 0 && r.ires[j] == 0))
            ++r.npas;

    split_equaliser(r.ampcomp, s.ampcomp);
    return r;
}

circuit circuit::prepare_split_copy(const circuit& a, const circuit& b)
{
    if (a.nele <= 0 || (a.rg == c_0 && a.param.prl == 0.0)) return a;
    circuit r = b;
    r.cbal2 = 1;
    if (b.nele > max_elements) return r;
    const long double c = static_cast<long double>(r.param.cutfr);
    for (int p = 1; p <= b.nele; ++p) {
        const bool qualifies =
            a.icoup[p] > 0 ||
            (a.lpas[p] != 0 && (a.typ[p + 1] == compound || a.typ[p + 1] == a.pastyp[p]));
        if (!qualifies) continue;
        split_group(r, a, p);
        r.wo[p] = r.bwo[p] = c;
        r.wo[p + 2] = r.bwo[p + 2] = c;
        r.paswo[p] = r.bpaswo[p] = c;
    }
    return r;
}

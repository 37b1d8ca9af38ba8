// Input impedance and transfer of a lumped ladder at an angular frequency.
//
// Both walk the ladder from the load end to the source end: series positions add their
// impedance, shunt positions are combined in parallel, and what a plain walk cannot reduce is
// evaluated as a block: three-position sections (lattice, bridged T, and the
// constant-resistance equaliser at the load end) and the ranges spanned by bridging elements.
// The transfer remembers the voltage dividers it passes: at every junction where a series run
// meets the structure towards the load it records the impedance seen towards the load, and
// the series impedance (or a block's voltage ratio) between two junctions.
//
// The circuit is only read: positions beyond the load end read as "nothing there", so the
// ladder of a painter or a synthesis is never touched. Positions of a cross-coupled section
// are walked like any others. Nothing is allocated: the junction tables live on the stack,
// so the walks are reentrant.
#include "circuit/analysis_blocks.h"
#include "circuit/ladder_access.h"

namespace {

using namespace ladder;

constexpr long double open_load = 1e20L;      // rl above this: an open load end
constexpr long double open_junction = 1e12L;  // Re Z above this under an ideal source

complexl load_termination(const circuit& c, long double w)
{
    return c.analysed_load_at(w);
}

complexl source_termination(const circuit& c, long double w)
{
    return c.analysed_source_at(w);
}

bool multiplexed(const circuit& c)
{
    return c.param.diplex != 0 || c.param.diplex2 != 0;
}

// A voltage-driven ladder whose load end is open: the first shunt branch sets Z.
bool open_start(const circuit& c)
{
    return c.rg == c_0 && c.rl > open_load;
}

complexl refused(analysis_status* status)
{
    if (status != nullptr) ++status->refused_circuits;
    return cl_zero;
}

complexl input_walk(const circuit& c, const circuit* p1, const circuit* p2, long double w,
                    bool attach_partners, bool as_partner, analysis_status* status);

// The partner channels and the common-port compensation resonators, in parallel at the
// common port.
void join_common_port(const circuit& c, const circuit* p1, const circuit* p2, long double w,
                      complexl& z, analysis_status* status)
{
    if (p1 != nullptr) z.par_combine_with(input_walk(*p1, p1, p1, w, false, true, status));
    if (p1 != nullptr && p2 != nullptr && c.param.diplex2 != 0 &&
        (c.param.dipmid != 0 || p1->param.dipmid != 0 || p2->param.dipmid != 0))
        z.par_combine_with(input_walk(*p2, p2, p2, w, false, true, status));
    if (c.compensate != 0) {
        if (c.Wo != c_0) z.par_combine_with(c.position_impedance_at(-1, w));
        if (c.param.diplex2 != 0 && c.W2 != c_0) z.par_combine_with(c.position_impedance_at(-2, w));
    }
}

enum class equaliser { none, series, shunt, constant_resistance };

equaliser equaliser_kind(const circuit& c)
{
    const bool shunt = c.ampcomp.lacomp != 0;
    const bool series = c.ampcomp.lacomps != 0;
    if (shunt && series) return equaliser::constant_resistance;
    if (series) return equaliser::series;
    if (shunt) return equaliser::shunt;
    return equaliser::none;
}

// Joins the load-end equaliser: before the walk (at the load) or, for a reversed copy, after
// it. `ze` receives the series network, `ratio` the constant-resistance section's ratio.
void join_equaliser(const circuit& c, long double w, bool before_walk, complexl& z, bool& first,
                    complexl* ze, complexl* ratio, analysis_status* status)
{
    if (c.lres == 0) return;
    switch (equaliser_kind(c)) {
        case equaliser::series:
            *ze = series_equaliser(c, w);
            z += *ze;
            break;
        case equaliser::shunt: {
            complexl shunt;
            if (!shunt_equaliser(c, w, &shunt)) break;
            if (before_walk && first) {
                z = shunt;
                first = false;
            } else {
                z.par_combine_with(shunt);
            }
            break;
        }
        case equaliser::constant_resistance:
            z = section_at(c, count(c), w, z, ratio, false, status);
            break;
        case equaliser::none:
            break;
    }
}

bool lattice_end(const circuit& c, int f)
{
    return f > 2 && ori(c, f) == 0 && ori(c, f - 1) == 1 && lbal(c, f - 1) != 0 && icoup(c, f) < 0;
}

bool group_end(const circuit& c, int f)
{
    return f > 2 && lpas(c, f - 2) != 0 && ires(c, f - 2) == 0;
}

// The second half of a shunt resonator pair is evaluated with its first half.
int pair_start(const circuit& c, int f)
{
    if (f > 1 && ires(c, f) < 0 && typ(c, f - 1) == 5 && ori(c, f - 1) == 0) return f - 1;
    return f;
}

bool coupled_pair_arm(const circuit& c, int f)
{
    return (f != 1 && typ(c, f - 1) == 56) || (f != count(c) && typ(c, f + 1) == 56);
}

// A shunt branch in parallel with what lies towards the load (or in place of an open load
// end); the second half of a shunt resonator pair was taken with it. Returns the position
// the walk goes on from.
int join_shunt(const circuit& c, int f, long double w, complexl& z, bool& first)
{
    const complexl branch = c.position_impedance_at(f, w);
    if (first) {
        z = branch;
        first = false;
    } else {
        z.par_combine_with(branch);
    }
    if (f > 1 && ires(c, f) < 0 && typ(c, f) == 5 && ori(c, f - 1) == 0) --f;
    return f;
}

complexl input_walk(const circuit& c, const circuit* p1, const circuit* p2, long double w,
                    bool attach_partners, bool as_partner, analysis_status* status)
{
    if (!fits(c)) return refused(status);
    const int n = count(c);
    bool first = open_start(c);
    const complexl zl = load_termination(c, w);
    complexl z = zl;
    // In a reversed copy this end is the source of the original ladder; a zero resistance
    // across a current source there is an ideal current source, an open end.
    if (zl == cl_zero && c.src == 'I' && c.lrev != 0) z = complexl(ten_300, c_0);
    const bool skip_end = c.ldupcomp != 0 && !(c.compensate != 0 && as_partner);
    const bool join_partners = multiplexed(c) && attach_partners;
    complexl work;
    if (c.lrev == 0) join_equaliser(c, w, true, z, first, &work, &work, status);
    if (join_partners && c.lrev != 0) join_common_port(c, p1, p2, w, z, status);

    const bridged_ranges blocks = find_bridged_ranges(c);
    const int f_min = skip_end && c.lrev == 0 ? 2 : 1;
    for (int f = c.lrev != 0 && skip_end ? n - 1 : n; f >= f_min; --f) {
        f = pair_start(c, f);
        if (lattice_end(c, f) || group_end(c, f)) f -= 2;
        const int block_first = blocks.block_ending_at(f);
        if ((lpas(c, f) != 0 && ires(c, f) == 0) ||
            (f < n - 1 && ori(c, f) == 0 && ori(c, f + 1) == 1 && lbal(c, f + 1) != 0 &&
             icoup(c, f) > 0)) {
            z = section_at(c, f, w, z, &work, false, status);
            first = false;
        } else if (block_first != 0) {
            z = bridged_block(c, block_first, f, w, z, &work, status);
            first = false;
            f = block_first;
        } else if (ori(c, f) == 1 && typ(c, f) != 56) {
            // An attached pair is evaluated from its first position.
            if (f > 1 && lpas(c, f - 1) != 0 && ires(c, f) < 0 && ori(c, f - 1) == 1) --f;
            // An open end under an ideal source: a series element changes nothing.
            if (!(z.re > open_junction && c.rg == c_0)) z += c.position_impedance_at(f, w);
        } else if (typ(c, f) == 56) {
            z.par_combine_with(c.position_impedance_at(f, w));
        } else if (coupled_pair_arm(c, f)) {
            if (!first) z += c.position_impedance_at(f, w);
        } else {
            f = join_shunt(c, f, w, z, first);
        }
    }

    if (join_partners && c.lrev == 0) join_common_port(c, p1, p2, w, z, status);
    if (c.lrev != 0) join_equaliser(c, w, false, z, first, &work, &work, status);
    return z;
}

// Junction tables of one transfer evaluation: one entry per position and one for the source.
struct junctions {
    static constexpr int capacity = circuit::positions + 2;
    int k = 0;
    complexl node[capacity];    // impedance towards the load at junction j
    complexl series[capacity];  // between junction j - 1 and j: series impedance or a ratio
    bool is_ratio[capacity] = {};

    void open(complexl z)
    {
        node[k] = z;
        ++k;
        series[k] = cl_zero;
        is_ratio[k] = false;
    }
};

complexl transfer(const circuit& c, const circuit* p1, const circuit* p2, long double w,
                  analysis_status* status)
{
    if (!fits(c)) return refused(status);
    const int n = count(c);
    const complexl zl = load_termination(c, w);
    const complexl zs = source_termination(c, w);
    complexl z = zl;
    bool first = open_start(c);
    junctions t;
    t.series[0] = cl_zero;
    complexl ze = cl_zero;
    complexl rs = cl_one;
    join_equaliser(c, w, true, z, first, &ze, &rs, status);

    const bridged_ranges blocks = find_bridged_ranges(c);
    const int f_min = c.ldupcomp != 0 && c.compensate == 0 ? 2 : 1;
    for (int f = n; f >= f_min; --f) {
        f = pair_start(c, f);
        const bool lattice = lattice_end(c, f);
        const bool group = group_end(c, f);
        const bool block_end = blocks.block_ending_at(f) != 0;
        const bool shunt = typ(c, f) == 56 ||
                           (ori(c, f) != 1 && !lattice && !block_end && !coupled_pair_arm(c, f));
        if (shunt) {
            f = join_shunt(c, f, w, z, first);
            continue;
        }
        // A series step opens a junction where it meets shunt structure, a block or a
        // section towards the load.
        const bool c1 = f > n - 2 || typ(c, f + 2) != 56;
        if ((c1 && (ori(c, f + 1) == 0 || typ(c, f + 1) == 56 || ipas(c, f + 1) != 0)) ||
            (lpas(c, f + 1) != 0 && ires(c, f + 1) == 0) || lattice || group || block_end)
            t.open(z);
        complexl r;
        if (f >= 3 && (lattice || group)) {
            z = section_at(c, f - 2, w, z, &r, false, status);
            t.series[t.k] += r;
            t.is_ratio[t.k] = true;
            f -= 2;
            first = false;
        } else if (const int block_first = blocks.block_ending_at(f); block_first != 0) {
            z = bridged_block(c, block_first, f, w, z, &r, status);
            t.series[t.k] += r;
            t.is_ratio[t.k] = true;
            f = block_first;
            first = false;
        } else {
            if (f > 1 && lpas(c, f - 1) != 0 && ires(c, f) < 0 && ori(c, f - 1) == 1 &&
                typ(c, f - 1) != 56)
                --f;
            const complexl step = c.position_impedance_at(f, w);
            if (!first) z += step;
            t.series[t.k] += step;
        }
    }

    if (multiplexed(c)) join_common_port(c, p1, p2, w, z, status);

    const bool voltage_source = c.src == 'V';
    if (voltage_source) {
        if (ori(c, 1) == 1 && !multiplexed(c) && !t.is_ratio[t.k]) {
            t.series[t.k] += zs;  // the source resistance joins the last series run
        } else {
            t.node[t.k] = z;
            if (zs != cl_zero) {
                ++t.k;
                t.series[t.k] = zs;
                t.is_ratio[t.k] = false;
            }
        }
    } else if (zs != cl_zero) {
        z.par_combine_with(zs);
    }

    // A current source drives the first junction with the total impedance.
    complexl h = voltage_source ? cl_one : z;
    for (int j = t.k; j >= 1; --j) {
        if (t.is_ratio[j]) {
            h *= t.series[j];
            continue;
        }
        const complexl node = t.node[j - 1];
        // An open junction driven by an ideal source passes its voltage unchanged.
        if (node.re > open_junction && c.rg == c_0) continue;
        h *= node / (node + t.series[j]);
    }
    if (!voltage_source) h = h / zl;  // load current over source current
    switch (equaliser_kind(c)) {
        case equaliser::series:
            h = h * zl / (zl + ze);
            break;
        case equaliser::constant_resistance:
            h *= rs;
            break;
        default:
            break;
    }
    return h;
}

}  // namespace

complexl circuit::analysed_load_at(long double w) const
{
    if ((ntabzl >= 0 && nores == 0) || lzmode != 0) return load_impedance_at(w);
    return complexl(rl, c_0);
}

complexl circuit::analysed_source_at(long double w) const
{
    if ((ntabzs >= 0 && nores == 0) || lzmode != 0) return source_impedance_at(w);
    return complexl(rg + (cbal != 0 ? brg : c_0), c_0);
}

complexl circuit::input_impedance_with_partners_at(const circuit* p1, const circuit* p2,
                                                   long double w, bool attach_partners,
                                                   bool as_partner, analysis_status* status) const
{
    return input_walk(*this, p1, p2, w, attach_partners, as_partner, status);
}

complexl circuit::input_impedance_at(long double w, analysis_status* status) const
{
    return input_walk(*this, this, this, w, false, false, status);
}

complexl circuit::input_impedance_at_index(int i, analysis_status* status) const
{
    if (i < 0 || i >= table_size) return refused(status);
    return input_impedance_at(zomega[i], status);
}

complexl circuit::output_impedance_at(long double w, analysis_status* status) const
{
    // The same ladder seen from its load end, with its terminations exchanged.
    circuit reversed;
    reversed.reverse_from(*this, true);
    return input_walk(reversed, &reversed, &reversed, w, false, false, status);
}

complexl circuit::transfer_with_partners_at(const circuit* p1, const circuit* p2, long double w,
                                            analysis_status* status) const
{
    return transfer(*this, p1, p2, w, status);
}

complexl circuit::transfer_at(long double w, analysis_status* status) const
{
    return transfer(*this, this, this, w, status);
}

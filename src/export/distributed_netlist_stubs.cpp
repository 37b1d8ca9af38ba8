// The stubs of one position of a distributed filter in the netlist: their node numbers (kept in
// the stub records for the dummy-resistor pass) and their element lines. An ordinary position
// carries up to two stubs on each conductor; a position whose stub 3 is present is a lattice
// section of eight stubs.

#include <utility>

#include "circuit/lines/shaped_stub.h"
#include "export/distributed_netlist.h"
#include "export/distributed_netlist_parts.h"
#include "export/netlist_text.h"

namespace {

// Element names of one stub block. `physical` by form (straight, delta or radial, no width)
// and medium (stripline, microstrip); null rows: the block has no physical form.
struct stub_names {
    const char* resistor;
    const char* inductor[5];   // inductor, Q, series, parallel resistor, parasitic capacitor
    const char* capacitor[5];  // capacitor, Q, series, parallel resistor, parasitic inductor
    const char* physical[3][2];
    const char* line;
    bool parallel_before_series = false;
};

const stub_names stub1 = {"R1S",
                          {"L1S", "R1Sq", "R1Ss", "R1Sp", "CXl1p"},
                          {"C1S", "R1Sq", "R1Ss", "R1Sp", "LXc1s"},
                          {{"ST1S", "MT1S"}, {"ST2S", "MT2S"}, {"ST1S", "MT1S"}},
                          "T1S"};
const stub_names stub2_stacked = {"R2S",
                                  {"L2S", "R2Q", "R2Ss", "R2Sp", "CX2s"},
                                  {"C2S", "R2Sq", "R2Ss", "R2Sp", "LX2s"},
                                  {{"ST2S", "MT2S"}, {"ST2S", "MT2S"}, {"ST2S", "MT2S"}},
                                  "T2S",
                                  true};
const stub_names stub2_beside = {"R2S",
                                 {"L2S", "R2Sq", "R2Ss", "R2Sp", "CXl2p"},
                                 {"C2S", "R2Sq", "R2Ss", "R2Sp", "LXc2s"},
                                 {{"ST1S", "MT1S"}, {"ST2S", "MT2S"}, {"ST2S", "MT2S"}},
                                 "T2S"};
const stub_names stub5 = {"R5S",
                          {"L5Sq", "R5Sq", "R5Ss", "R5Sp", "CXl5p"},
                          {"C5S", "R5Sq", "R5Ss", "R5Sp", "LXc5s"},
                          {},
                          "T5S"};
const stub_names stub6 = {"R6S",
                          {"L6Sq", "R6Sq", "R6Ss", "R6Sp", "CXl6p"},
                          {"C6S", "R6Sq", "R6Ss", "R6Sp", "LXc6s"},
                          {},
                          "T6S"};
// Lattice arms and diagonals.
const stub_names lattice3 = {"", {"L3S", "R3Sq", "R3Ss", "R3Sp", "CXl3p"}, {}, {}, "T3S"};
const stub_names lattice4 = {"", {"L4S", "R4Sq", "R4Ss", "R4Sp", "CXl4p"}, {}, {}, "T4S"};
const stub_names lattice7 = {"", {"L7S", "R7Sq", "R7Ss", "R7Sp", "CXl7p"}, {}, {}, "T7S"};
const stub_names lattice8 = {"", {"L8S", "R8Sq", "R8Ss", "R8Sp", "CXl8p"}, {}, {}, "T8S"};

bool nonzero(long double x) { return x != 0.0L; }

struct stub_writer {
    const tsub& sub;
    substrate_text st;
    double lf;
    int D;
    int n;
    bool dispres;
    std::vector<std::string>& out;
    const param& spec;
    int& free_node;  // the free-node counter: the sections of a shaped stub take nodes from it

    double v(long double x) const { return static_cast<double>(x); }
    double len(long double x) const { return static_cast<double>(x) / lf; }
    double per(long double x) const { return static_cast<double>(x) * lf; }

    void two(const char* name, int a, int b, long double value)
    {
        out.push_back(netlist_text("%s%d %d %d %.*G", name, n, a, b, D, v(value)));
    }
    void loss(const char* name, int a, int b, const tstub& s, bool capacitor)
    {
        out.push_back(netlist_text("%s%d %d %d %s", name, n, a, b,
                                   quality_loss(capacitor, s.stubsiz, s.stubsizq, s.stubweq, dispres, D).c_str()));
    }

    void resistor(const stub_names& nm, const tstub& s) { two(nm.resistor, s.node_a, s.node_b, s.stubsiz); }

    // The node the inductor chain ends on.
    static int inductor_end(const tstub& s)
    {
        const bool q = nonzero(s.stubsizq), rs = nonzero(s.stubRser);
        return q && rs ? s.node_d : (q || rs) ? s.node_c : s.node_b;
    }

    void inductor_chain(const stub_names& nm, const tstub& s)
    {
        const bool q = nonzero(s.stubsizq), rs = nonzero(s.stubRser);
        two(nm.inductor[0], s.node_a, s.node_b, s.stubsiz);
        if (q) {
            loss(nm.inductor[1], s.node_b, s.node_c, s, false);
            if (rs) two(nm.inductor[2], s.node_c, s.node_d, s.stubRser);
        } else if (rs) {
            two(nm.inductor[2], s.node_b, s.node_c, s.stubRser);
        }
        if (nonzero(s.stubRpar)) two(nm.inductor[3], s.node_a, q ? s.node_c : s.node_b, s.stubRpar);
        if (nonzero(s.stubsizXr)) two(nm.inductor[4], s.node_a, inductor_end(s), s.stubsizXr);
    }

    // The capacitor chain from A to B with the internal nodes x and y; the number of internal
    // nodes used.
    int capacitor_chain(const stub_names& nm, const tstub& s, int A, int B, int x, int y)
    {
        const bool rs = nonzero(s.stubRser), xr = nonzero(s.stubsizXr);
        const int c_end = (rs || xr) ? x : B;
        const int mid = rs && xr ? y : xr ? x : B;
        two(nm.capacitor[0], A, c_end, s.stubsiz);
        if (nonzero(s.stubsizq)) loss(nm.capacitor[1], A, c_end, s, true);
        if (nm.parallel_before_series && nonzero(s.stubRpar)) two(nm.capacitor[3], A, mid, s.stubRpar);
        if (rs) two(nm.capacitor[2], x, mid, s.stubRser);
        if (!nm.parallel_before_series && nonzero(s.stubRpar)) two(nm.capacitor[3], A, mid, s.stubRpar);
        if (xr) two(nm.capacitor[4], mid, B, s.stubsizXr);
        return rs && xr ? 2 : (rs || xr) ? 1 : 0;
    }

    // The capacitor chain with fresh nodes from the counter g.
    void capacitor_chain(const stub_names& nm, const tstub& s, int& g)
    {
        g += capacitor_chain(nm, s, s.node_a, s.node_b, g + 1, g + 2);
    }

    // A stub that is a line: a physical stub's dimensions in a comment, then the line the
    // analysis computes; an ideal stub lossless ("T") or, with resistance or conductance, an
    // LTRA line.
    void line_form(const stub_names& nm, const tstub& s)
    {
        if (s.stubtximp != 0 && nm.physical[0][0]) {
            physical_comment_line(nm, s);
            physical_equivalent(nm, s);
            return;
        }
        // A shorted stub's far end is shorted on its return node: an LTRA line whose far end is
        // a node of its own (tied to ground by its dummy resistor only) leaves ngspice's
        // operating point singular. A line piece ends in the stub it carries, whatever its end
        // mark says.
        const bool shorted = s.stublshort && !s.stublseg;
        const int c = shorted ? s.node_b : s.node_c;
        const int d = shorted ? s.node_b : s.node_d;
        if (nonzero(s.stubRo) || nonzero(s.stubGo))
            write_ltra(out, netlist_text("%s%d", nm.line, n), s.node_a, s.node_b, c, d, D, len(s.stubSo),
                       per(s.stubLo), per(s.stubCo), per(s.stubRo), per(s.stubGo));
        else
            write_lossless_line(out, netlist_text("%s%d", nm.line, n), s.node_a, s.node_b, c, d, D, len(s.stubSo),
                                v(s.stubZo), line_delay(s.stubVo, s.stubSo), true);
    }

    // A delta or radial stub as the analysis models it: its line sections from the input out
    // to the open edge ("…_1" at the input), each a lossless line of its own impedance and
    // velocity, the edge capacitance across the far end ("CE") and a radial stub's tip
    // capacitance across the input ("CI"). The sections return to node_b, as the stub does.
    void shaped_equivalent(const stub_names& nm, const tstub& s, const shaped_stub_model& m)
    {
        int x = s.node_a;
        int k = 0;
        for (auto g = m.sections.rbegin(); g != m.sections.rend(); ++g) {
            const int next = ++free_node;
            write_lossless_line(out, netlist_text("%s%d_%d", nm.line, n, ++k), x, s.node_b, next, s.node_b, D,
                                len(g->So), v(g->Zo), line_delay_of(g->sqere, g->So), false);
            x = next;
        }
        if (m.edge_capacitance != 0.0L)
            out.push_back(netlist_text("CE%s%d %d %d %.*G", nm.line + 1, n, x, s.node_b, D, v(m.edge_capacitance)));
        if (m.input_capacitance != 0.0L)
            out.push_back(
                netlist_text("CI%s%d %d %d %.*G", nm.line + 1, n, s.node_a, s.node_b, D, v(m.input_capacitance)));
    }

    void physical_comment_line(const stub_names& nm, const tstub& s)
    {
        const int medium = s.stubtximp == 1 ? 0 : 1;
        if (!(s.stubWid > 0.0L)) {
            out.push_back(physical_comment(netlist_text(
                "%s%d %d %d Wid=***** Len=%.*G Er=%.*G %s%.*G%s Thick=%.*G Rho=%.*G Tand=%.*G",
                nm.physical[2][medium], n, s.node_a, s.node_c, D, len(s.stubSo), D, v(sub.tsuber),
                st.height_label, D, len(sub.tsubh), st.height_suffix.c_str(), D, len(sub.tsubt), D,
                v(sub.tsubrho), D, v(sub.tsubtand))));
        } else if (s.stubishape == 0) {
            out.push_back(physical_comment(netlist_text(
                "%s%d %d %d Wid=%.*G Len=%.*G Er=%.*G %s%.*G%s Thick=%.*G Rho=%.*G Tand=%.*G",
                nm.physical[0][medium], n, s.node_a, s.node_c, D, len(s.stubWid), D, len(s.stubSo), D,
                v(sub.tsuber), st.height_label, D, len(sub.tsubh), st.height_suffix.c_str(), D,
                len(sub.tsubt), D, v(sub.tsubrho), D, v(sub.tsubtand))));
        } else if (s.stubishape == 1 || s.stubishape == 2) {
            out.push_back(physical_comment(netlist_text(
                "%s%d %d %d Wid=%.*G Rout=%.*G Ang=%.*G Shape=%s Er=%.*G %s%.*G%s Thick=%.*G "
                "Rho=%.*G Tand=%.*G",
                nm.physical[1][medium], n, s.node_a, s.node_b, D, len(s.stubWid), D, len(s.stubSo), D,
                v(s.stubradang * 57.29577951308232L), s.stubishape == 1 ? "Delta" : "Radial", D,
                v(sub.tsuber), st.height_label, D, len(sub.tsubh), st.height_suffix.c_str(), D,
                len(sub.tsubt), D, v(sub.tsubrho), D, v(sub.tsubtand))));
        }
    }

    // The straight physical stub as the analysis computes it: a lossless line of its impedance
    // and electrical length, open at its far end behind the end capacitance of its open edge, or
    // shorted through its via's inductance. Its far end is (node_c, node_b) when open; a shorted
    // one ends on the return node node_b, through node_d when a via is written.
    void physical_equivalent(const stub_names& nm, const tstub& s)
    {
        if (s.stubWid > 0.0L && s.stubradang != 0.0L && (s.stubishape == 1 || s.stubishape == 2)) {
            const shaped_stub_model m = shaped_stub_sectioned(s, spec, sub, shaped_stub_sections(s.stubradang));
            if (m.valid) {
                shaped_equivalent(nm, s, m);
                return;
            }
        }
        const std::string name = netlist_text("%s%d", nm.line, n);
        const double delay = line_delay_of(s.stubsqere, s.stubSo);
        if (s.stublshort && !s.stublseg) {
            const bool via = nonzero(s.stubviaind);
            const int far = via ? s.node_d : s.node_b;
            write_lossless_line(out, name, s.node_a, s.node_b, far, s.node_b, D, len(s.stubSo), v(s.stubZo), delay,
                                false);
            if (via) out.push_back(netlist_text("LV%s%d %d %d %.*G", nm.line + 1, n, far, s.node_b, D, v(s.stubviaind)));
            return;
        }
        // An open stub's far end returns on node_b, its ground, as the shorted one does: with the
        // return left on a node of its own (node_d, held only by a dummy resistor) the end
        // capacitor of a short line floated, and ngspice's transient stopped ("singular matrix")
        // on the microstrip interdigital array's tuning lines.
        write_lossless_line(out, name, s.node_a, s.node_b, s.node_c, s.node_b, D, len(s.stubSo), v(s.stubZo), delay,
                            false);
        if (nonzero(s.stubcap))
            out.push_back(netlist_text("CE%s%d %d %d %.*G", nm.line + 1, n, s.node_c, s.node_b, D, v(s.stubcap)));
    }

    // The lines of a lumped stub whose nodes are set (and, for an inductor, swapped).
    void lumped(const stub_names& nm, const tstub& s, int& g)
    {
        if (s.stubSo < 0)
            resistor(nm, s);
        else if (s.stublshort)
            inductor_chain(nm, s);
        else
            capacitor_chain(nm, s, g);
    }
};

// The swap rule of an inductor chain: with one loss resistor the inductor ends on the internal
// node and the resistor reaches the far end; with both, the far end moves to node_d.
void swap_inductor_nodes(tstub& s, int& g)
{
    const bool q = nonzero(s.stubsizq), rs = nonzero(s.stubRser);
    if (q != rs) {
        std::swap(s.node_b, s.node_c);
    } else if (q && rs) {
        const int far = s.node_b;
        s.node_d = far;
        s.node_b = s.node_c;
        s.node_c = s.node_b + 1;
        ++g;
    }
}

// The node a stub's element chain ends on, for a stub beside it: the end of an inductor chain
// after its loss resistors; node_b for every other form (a capacitor chain runs from node_a to
// node_b through internal nodes of its own, which no other stub may join).
int chain_end(const tstub& s)
{
    if (!s.stubval) return 0;
    if (s.stublump && s.stubSo >= 0 && s.stublshort) return stub_writer::inductor_end(s);
    return s.node_b;
}

bool lossless_lumped(const tstub& s) { return s.stublump && !nonzero(s.stubsizq) && !nonzero(s.stubRser); }
bool both_losses(const tstub& s) { return nonzero(s.stubsizq) && nonzero(s.stubRser); }
int capacitor_nodes(const tstub& s)
{
    return nonzero(s.stubRser) && nonzero(s.stubsizXr) ? 2 : (nonzero(s.stubRser) || nonzero(s.stubsizXr)) ? 1 : 0;
}

// A stub beside the series stub `first` (stub 2 beside stub 1, stub 6 beside stub 5).
void write_beside(stub_writer& w, const stub_names& nm, tstub& s, const tstub& first, bool lallp,
                  int lallp_node, bool fourth_present, int first_end, int& g)
{
    if (!s.stublump || (s.stublshort && (nonzero(s.stubsizq) || nonzero(s.stubRser)))) ++g;
    s.node_a = lallp ? lallp_node : first.node_a;
    // Beside the whole of the first stub, its loss resistors included, as the analysis puts the
    // two in parallel.
    s.node_b = chain_end(first);
    s.node_c = g;
    if (!s.stublshort && !s.stublump) ++g;
    s.node_d = g;
    if (lallp && !fourth_present) s.node_b = first_end;
    if (!s.stublump) {
        w.line_form(nm, s);
        return;
    }
    if (s.stubSo < 0) {
        w.resistor(nm, s);
    } else if (s.stublshort) {
        if (nonzero(s.stubsizq) != nonzero(s.stubRser)) {
            std::swap(s.node_b, s.node_c);
            ++g;
        } else {
            swap_inductor_nodes(s, g);
        }
        w.inductor_chain(nm, s);
    } else {
        w.capacitor_chain(nm, s, g);
    }
}

// An open lattice stub of an arm from A to B: nodes A, B and the next two of the counter, which
// rises by 2 unless `lumped_step`; then its capacitor chain through those two nodes, or its line
// form. The counter value after the chain.
int write_lattice_capacitor(stub_writer& w, const stub_names& nm, tstub& s, int A, int B, int& counter,
                            bool lumped_step)
{
    s.node_a = A;
    s.node_b = B;
    s.node_c = counter + 1;
    s.node_d = counter + 2;
    if (!lumped_step) counter += 2;
    if (!s.stublump) {
        w.line_form(nm, s);
        return counter;
    }
    return counter + w.capacitor_chain(nm, s, A, B, counter + 1, counter + 2);
}

// A short lattice stub whose nodes are set: with one loss resistor the inductor ends on
// `one_node` and the resistor reaches `far`; with both the chain runs through `both_node` and the
// next node to `far`, and `counter` rises by 1. Then its inductor chain, or its line form.
void write_lattice_inductor(stub_writer& w, const stub_names& nm, tstub& s, int far, int one_node,
                            int both_node, int& counter)
{
    if (!s.stublump) {
        w.line_form(nm, s);
        return;
    }
    if (nonzero(s.stubsizq) != nonzero(s.stubRser)) {
        s.node_b = one_node;
        s.node_c = far;
    } else if (both_losses(s)) {
        s.node_b = both_node;
        s.node_c = both_node + 1;
        s.node_d = far;
        ++counter;
    }
    w.inductor_chain(nm, s);
}

void write_lattice(stub_writer& w, transline& t, int j, int TL, int TR, int BL, int BR, int& g)
{
    tstub& s1 = t.stub[1][j];
    tstub& s2 = t.stub[2][j];
    tstub& s3 = t.stub[3][j];
    tstub& s4 = t.stub[4][j];
    tstub& s5 = t.stub[5][j];
    tstub& s6 = t.stub[6][j];
    tstub& s7 = t.stub[7][j];
    tstub& s8 = t.stub[8][j];
    const bool s4_both = s4.stubval && s4.stublump && both_losses(s4);
    const bool s8_both = s8.stubval && s8.stublump && both_losses(s8);

    // Upper arm: stub 1 (open) and stub 3 (short) from TR to TL.
    int c = write_lattice_capacitor(w, stub1, s1, TR, TL, g, s1.stublump != 0);

    s3.node_a = TR;
    s3.node_b = TL;
    s3.node_c = s3.node_d = c + 1;
    if (!lossless_lumped(s3)) ++c;
    write_lattice_inductor(w, lattice3, s3, TL, c, s3.node_c, c);

    // Lower arm: stub 5 (open) and stub 7 (short) from BR to BL.
    // Its counter step follows stub 1's lumped flag.
    int d = write_lattice_capacitor(w, stub5, s5, BR, BL, c, s1.stublump != 0);

    d += lossless_lumped(s7) ? 1 : 2;
    s7.node_a = BR;
    s7.node_b = BL;
    s7.node_c = s7.node_d = d + 1;
    write_lattice_inductor(w, lattice7, s7, BL, d, d + 1, d);

    // First diagonal: stub 2 (open) from M1 to TL, stub 4 (short) from BR to M1.
    if (s4_both) ++d;
    const int M1 = d + 3;
    s2.node_a = M1;
    s2.node_b = TL;
    s2.node_c = d + 1;
    s2.node_d = d + 2;
    const int h = s2.stublump ? d + 2 : d + 4;
    int e = h;
    if (s2.stublump) {
        w.capacitor_chain(stub2_beside, s2, M1, TL, h + 2, h + 3);
        const int used = capacitor_nodes(s2);
        e = used == 0 ? h : used == 1 ? h + 2 : h + 3;
        if (s4_both) e += 2;
    } else {
        w.line_form(stub2_beside, s2);
    }

    s4.node_a = BR;
    s4.node_b = M1;
    s4.node_c = s4.node_d = e + 1;
    if (!lossless_lumped(s4)) ++e;
    int a = s4.stublump ? e + 1 : e;
    write_lattice_inductor(w, lattice4, s4, M1, a, e, a);

    // Second diagonal: stub 6 (open) from M2 to BL, stub 8 (short) from TR to M2.
    const int M2 = a + 3;
    s6.node_a = M2;
    s6.node_b = BL;
    s6.node_c = a + 1;
    s6.node_d = a + 2;
    if (!s6.stublump) a += 2;
    int k = a;
    if (s6.stublump) {
        const int used = capacitor_nodes(s6);
        if (used == 2) {
            w.capacitor_chain(stub6, s6, M2, BL, a + 4, a + 5);
            k = a + 5;
        } else {
            w.capacitor_chain(stub6, s6, M2, BL, a + 2, a + 3);
            k = used == 1 ? a + 2 : a;
        }
        if (s8_both) k += 2;
    } else {
        w.line_form(stub6, s6);
    }

    s8.node_a = TR;
    s8.node_b = M2;
    s8.node_c = s8.node_d = k + 2;
    const int m = lossless_lumped(s8) ? k + 1 : k + 2;
    if (s8.stublump) {
        if (!nonzero(s8.stubsizq) && !nonzero(s8.stubRser)) {
            g = m + 1;
        } else if (nonzero(s8.stubsizq) != nonzero(s8.stubRser)) {
            s8.node_b = m + 2;
            s8.node_c = M2;
            g = m + 2;
        } else {
            s8.node_b = m;
            s8.node_c = m + 1;
            s8.node_d = M2;
            g = m + 2;
        }
        w.inductor_chain(lattice8, s8);
    } else {
        w.line_form(lattice8, s8);
        g = m;
    }
    ++g;
}

}  // namespace

void write_netlist_stubs(transline& t, const netlist_nodes& nd, int j, int number, double length_factor,
                         int digits, int& g, std::vector<std::string>& lines)
{
    if (j < 1 || j >= transline::positions) return;
    stub_writer w{t.tsub, substrate_text(t.tsub, length_factor, digits), length_factor, digits, number,
                  t.dispres != 0, lines, t.param, g};
    const int TL = nd.top_left[j], TR = nd.top_right[j - 1];
    const int BL = nd.bottom_left[j], BR = nd.bottom_right[j - 1];
    tstub& s1 = t.stub[1][j];
    tstub& s2 = t.stub[2][j];
    tstub& s5 = t.stub[5][j];
    tstub& s6 = t.stub[6][j];

    // Stub 1's nodes.
    s1.node_a = TR;
    s1.node_b = s1.stubval && s1.stubori == 1 ? TL : BR;
    s1.node_c = s1.node_d = 0;
    if (s1.stubval) {
        s1.node_c = (s1.stubtximp != 0 && s1.stublshort) ? 0 : g;
        if (!s1.stublshort) {
            g += (s1.stublump && !nonzero(s1.stubsizXr) && !nonzero(s1.stubRser)) ? -1 : 1;
        } else if (s1.stublump) {
            if (!nonzero(s1.stubsizq) && !nonzero(s1.stubRser)) --g;
            else swap_inductor_nodes(s1, g);
        }
        if (!s1.stublump) s1.node_d = g;
    }

    if (t.stub[3][j].stubval) {
        write_lattice(w, t, j, TL, TR, BL, BR, g);
        return;
    }

    // Two stubs at one position combine as the analysis combines them: of one orientation in
    // parallel (stub 2 beside stub 1), of two orientations in series (stub 2 stacked between
    // the top node and stub 1). Without stub 1, stub 2 is stacked.
    // At a lattice position of two stubs a line (a first-order all-pass section) stub 2 is the
    // diagonal from the bottom node before the position to the top node after it, whatever its
    // orientation.
    const bool lattice = t.lallp[j] != 0;
    const bool stacked = s2.stubval && !lattice && (!s1.stubval || s2.stubori != s1.stubori);
    const bool beside = s2.stubval && s1.stubval && (lattice || s2.stubori == s1.stubori);
    if (stacked) {
        ++g;
        s2.node_a = s1.node_a;
        s1.node_a = g;
        if (!s2.stublump || (s2.stublshort && (nonzero(s2.stubRser) || nonzero(s2.stubsizq)))) ++g;
        if (s2.stublshort && s2.stublump && both_losses(s2)) ++g;
        s2.node_b = s1.node_a;
        s2.node_c = g;
        if (!s2.stublshort && !s2.stublump) ++g;
        s2.node_d = g;
        if (s2.stublseg && !s2.stublump) {
            s2.node_c = s2.node_b;
            s2.node_b = s2.node_d = s1.node_b;
        }
        if (s2.stublump) {
            if (s2.stublshort && s2.stubSo >= 0) swap_inductor_nodes(s2, g);
            w.lumped(stub2_stacked, s2, g);
        } else {
            w.line_form(stub2_stacked, s2);
        }
    }

    int end1 = 0;
    if (s1.stubval) {
        if (s1.stublump) w.lumped(stub1, s1, g);
        else w.line_form(stub1, s1);
        end1 = chain_end(s1);
    }

    if (beside) write_beside(w, stub2_beside, s2, s1, lattice, BR, t.stub[4][j].stubval != 0, end1, g);

    int end5 = 0;
    if (s5.stubval) {
        if (!s5.stublump || (s5.stublshort && (nonzero(s5.stubsizq) || nonzero(s5.stubRser)))) ++g;
        s5.node_a = BR;
        s5.node_b = BL;
        s5.node_c = g;
        if (!s5.stublshort && !s5.stublump) ++g;
        s5.node_d = g;
        if (s5.stublump) {
            if (s5.stublshort && s5.stubSo >= 0) swap_inductor_nodes(s5, g);
            w.lumped(stub5, s5, g);
        } else {
            w.line_form(stub5, s5);
        }
        end5 = chain_end(s5);
    }

    if (s6.stubval && s5.stubval && (s5.stubori == 1 || lattice))
        write_beside(w, stub6, s6, s5, lattice, TR, t.stub[8][j].stubval != 0, end5, g);
}

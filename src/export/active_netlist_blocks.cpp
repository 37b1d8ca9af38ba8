// The stage blocks of the active netlist: for each stage kind, its element and op-amp lines in
// order, its nodes, its output node and how far it advances the node numbering.
//
// Notation: b is the highest node in use when the block starts (the block's own nodes are b+1,
// b+2, ...), c the block's input node, x the extra-node counter from which capacitors with a
// series loss resistance take their inner nodes, x0 its start value.

#include <algorithm>

#include "export/active_netlist.h"
#include "export/netlist_text.h"

namespace active_netlist_detail {

void writer::write_block(int i) {
    switch (kind(i)) {
        case stage_thomas1: thomas(i); break;
        case stage_first_order: first_order(i); break;
        case stage_first_order_inverting: first_order_inverting(i); break;
        case stage_allpass: allpass(i); break;
        case stage_final_gain: final_gain(i); break;
        case stage_gic: gic(i); break;
        case stage_sallen_key: sallen_key(i); break;
        case stage_mfb: mfb(i); break;
        case stage_akerberg_mossberg: akerberg_mossberg(i); break;
        case stage_switched_cap: switched_cap(i); break;
        default: break;  // no block, no node taken
    }
}

// Kind 1: Thomas biquads (also the sections of a leap-frog ladder).
void writer::thomas(int i) {
    const astage& g = st(i);
    const bool r14 = has(i, 14);
    const int x0 = b + 6 + (r14 ? 2 : 0) + (has(i, 22) ? 1 : 0);
    int x = x0;
    if (has(i, 22)) {
        row(x, i, 22, c, b + 1);
        b += 1;
        c = b;
    }
    const bool in_ladder = i < ladder_end();
    int t = c;
    if (a.leap && in_ladder)
        t = b + 7 + (r14 ? 2 : 0) + (kind(i + 1) == stage_first_order_inverting ? 1 : 0) + lossy_capacitors(i);
    row(x, i, 23, c, 0);
    row(x, i, 1, c, b + 6);
    if (g.Rpres[2]) stage_resistor(t, b + 2, i, 2);
    if (g.Cpres[2]) stage_capacitor(x, c, b + 2, i, 2);
    // clang-format off
    rows(x, i, {{3, c, b + 4}, {4, b + 6, b + 1}, {5, b + 2, b + 3}, {6, b + 4, b + 5}, {7, b + 1, b + 2},
                 {8, b + 3, b + 4}, {9, b + 5, b + 6}, {13, b + 1, b + 7}, {14, b + 7, b + 8},
                 {15, b + 8, b + 4}});
    // clang-format on
    if (g.Rpres[16]) stage_resistor(t, b + 7, i, 16);
    if (g.Cpres[16]) stage_capacitor(x, b + 7, b + 4, i, 16);
    if (a.leapb && i > 1 && i <= ladder_end()) {
        const int o = g.pos == 1 ? 1 : 3;
        if (st(i - 1).Rpres[11]) stage_resistor(tap_base + 6, b + o, i - 1, 11);
        if (st(i - 1).Rpres[12]) stage_resistor(tap_base + 2, b + o, i - 1, 12);
    }
    opamp(i, 1, 0, b + 6, b + 1);
    opamp(i, 2, 0, b + 2, b + 3);
    opamp(i, 3, 0, b + 4, b + 5);
    if (r14) opamp(i, 4, 0, b + 7, b + 8);
    // The output the analysis takes: the first integrator for the band-pass tap (pos 1) or
    // a Thomas 2 stage without its second tap, else the second integrator; the ladder's
    // sections hand on the inverter's output.
    int o = (g.pos == 1 || (g.type == stage_thomas2 && g.pos2 == 0)) ? b + 1 : b + 3;
    if ((a.leap || a.leapb) && in_ladder) o = b + 5;
    finish(i, o, 6 + (r14 ? 2 : 0), x, x0);
}

// The branches of a parallel form's summing stage, each from its stage's output node to `node`.
void writer::summing_branches(int& x, int i, int node) {
    out[0] = s;
    bool any_r0 = false;
    for (int k = 0; k <= std::min(a.nbiq, Actcir::max_stage); ++k) {
        if (st(k).Rpres[0]) {
            any_r0 = true;
            stage_resistor(out[k], node, k, 0);
        } else if (st(k).Cpres[0]) {
            stage_capacitor(x, out[k], node, k, 0);
        }
    }
    if (!any_r0) dummy(0, 0, node, i);
}

// Kind 3: first-order section with a non-inverting amplifier; in parallel form also the
// summing stage.
void writer::first_order(int i) {
    const astage& g = st(i);
    const int o = (r_nonzero(i, 4) || c_nonzero(i, 4)) ? b + 3 : b + 2;
    const int x0 = o;
    int x = x0;
    int p = b + 1;
    const int D = 100 * i;
    if (i <= a.nbiq) {
        if (g.R[1] == 0.0L && !g.Cpres[1]) {
            p = c;
        } else {
            polarity_resistor(c, b + 1, i, 1);
            if (g.Cpres[1]) stage_capacitor(x, c, b + 1, i, 1);
        }
    } else {
        summing_branches(x, i, b + 1);
        if (!a.addsum) {
            c = b + 1;
            return;
        }
    }
    polarity_resistor(b + 1, 0, i, 2);
    if (g.Cpres[2]) stage_capacitor(x, b + 1, 0, i, 2);
    if (g.Cpres[1] && g.Cpres[2] && !g.Rpres[1] && !g.Rpres[2]) dummy(D + 2, b + 1, 0, i);
    polarity_resistor(b + 2, 0, i, 3);
    if (g.Cpres[3]) stage_capacitor(x, b + 2, 0, i, 3);
    if (g.Cpres[3] && !g.Rpres[3]) dummy(D + 3, b + 2, 0, i);
    if (r_nonzero(i, 4)) polarity_resistor(b + 2, o, i, 4);
    if (g.Cpres[4]) stage_capacitor(x, b + 2, o, i, 4);
    if (o == b + 2 && i == a.nbiq) dummy(D, o, 0, i);
    opamp(i, 1, p, b + 2, o);
    finish(i, o, o - b, x, x0);
}

// Kind 4: first-order section with an inverting amplifier and a non-inverting network; in
// parallel form also the summing stage.
void writer::first_order_inverting(int i) {
    const astage& g = st(i);
    const int p = (r_nonzero(i, 7) || c_nonzero(i, 7)) ? b + 3 : 0;
    const int x0 = std::max(b + 2, p + 1);
    int x = x0;
    if (i <= a.nbiq) {
        polarity_resistor(c, b + 1, i, 1);
        if (g.Cpres[1]) stage_capacitor(x, c, b + 1, i, 1);
        if (g.Cpres[1] && !g.Rpres[1] && !g.Rpres[2]) dummy(b + 1, c, b + 1, i);
    } else {
        summing_branches(x, i, b + 1);
        if (!a.addsum) {
            c = b + 1;
            return;
        }
    }
    polarity_resistor(b + 1, b + 2, i, 2);
    if (g.Cpres[2]) stage_capacitor(x, b + 1, b + 2, i, 2);
    if (r_nonzero(i, 7)) stage_resistor(p, 0, i, 7);
    if (g.Cpres[7]) stage_capacitor(x, p, 0, i, 7);
    row(x, i, 8, p, b + 2);
    row(x, i, 11, link, b + 1);
    opamp(i, 1, p, b + 1, b + 2);
    finish(i, b + 2, 2 + (p != 0 ? 1 : 0), x, x0);
}

// Kind 5: first-order all-pass.
void writer::allpass(int i) {
    const int x0 = b + 3;
    int x = x0;
    row(x, i, 1, c, b + 1);
    row(x, i, 2, b + 1, 0);
    row(x, i, 3, c, b + 2);
    row(x, i, 4, b + 2, b + 3);
    opamp(i, 1, b + 1, b + 2, b + 3);
    finish(i, b + 3, 3, x, x0);
}

// Kind 6: final gain divider, no op-amp.
void writer::final_gain(int i) {
    const int x0 = b + 1;
    int x = x0;
    row(x, i, 1, c, b + 1);
    row(x, i, 2, b + 1, 0);
    finish(i, b + 1, 1, x, x0);
}

// The DC path across a low-pass FDNR ladder's load capacitor (slot k of the last section, from
// `node` to ground), of the time constant of the one across its source capacitor; written once.
void writer::load_dc_path(int i, int k, int node) {
    const astage& g = st(i);
    if (source_dc_path_ <= 0.0L || !g.Cpres[k] || g.Rpres[k] || g.C[k] <= 0.0L) return;
    lines.push_back(netlist_text("Rgnd%d %d %d %.*G", i == 1 ? 0 : i, node, 0, P,
                                 static_cast<double>(source_dc_path_ / g.C[k])));
    source_dc_path_ = 0.0L;
}

// Kind 7: GIC biquad, or a section of an FDNR ladder.
void writer::gic(int i) {
    const astage& g = st(i);
    const bool section = a.lfdnr && i <= ladder_end();
    const bool r9 = has(i, 9);
    int x0 = b + 5;
    if (section && g.Cpres[0] && g.Rpres[0]) x0 += 1;
    if (!section && r9) x0 += 1;
    if (section && !has(i, 1)) x0 -= 1;
    int x = x0;
    bool no_r1 = false;
    if (section) {
        const int before = ladder, after = c;
        if (g.Cpres[0]) {
            stage_capacitor(x, ladder, c, i, 0);
            if (g.Rpres[0]) {
                stage_resistor(c, c + 1, i, 0);
                c += 1;
                b += 1;
            }
        } else if (g.Rpres[0]) {
            stage_resistor(ladder, c, i, 0);
        }
        if (g.Cpres[0]) {
            bool grounded = false;
            for (int j = i; j <= std::min<long long>(ladder_end(), Actcir::max_stage) && !grounded; ++j)
                grounded = st(j).Rpres[2] && !st(j).Cpres[0];
            // The node behind a series capacitor has no DC path of its own, and SPICE needs one.
            // In a low pass the first stage's capacitor is the source resistance of the 1/s-scaled
            // ladder: a dummy to ground there would put a zero at DC into the filter (its DC gain
            // 0, its delay far off below a thousandth of the cut-off). The dummy goes across that
            // capacitor instead, and one of the same time constant across the load's capacitor
            // (below): at DC the two dummies divide as the two capacitors do, which is the
            // filter's DC gain, and elsewhere they stand 1e9 above the ladder's impedances.
            if (!grounded && a.param.lopas && i == 1 && g.C[0] > 0.0L) {
                lines.push_back(netlist_text("Rgnd%d %d %d %.*G", i, before, after, P, dummy_value(i)));
                source_dc_path_ = static_cast<long double>(dummy_value(i)) * g.C[0];
            } else if (!grounded) {
                lines.push_back(netlist_text("Rgnd%d %d %d %.*G", i, c, 0, P, dummy_value(i)));
            }
        }
        row(x, i, 9, c, 0);
        if (i == ladder_end()) load_dc_path(i, 9, c);
        if (!g.Rpres[0] && !g.Cpres[0])
            c = ladder;
        else
            ladder = c;
        if (!has(i, 1)) {
            b -= 1;
            no_r1 = true;
        }
        row(x, i, 1, c, b + 1);
    } else if (r9) {
        row(x, i, 9, c, b + 1);
        row(x, i, 10, b + 1, 0);
        b += 1;
        row(x, i, 21, b, b + 4);
        row(x, i, 1, b, b + 1);
    } else {
        row(x, i, 1, c, b + 1);
    }
    const int n = no_r1 ? c : b + 1;
    row(x, i, 2, n, 0);
    if (section && i == ladder_end()) load_dc_path(i, 2, n);
    row(x, i, 3, n, b + 2);
    row(x, i, 4, b + 2, b + 3);
    row(x, i, 5, b + 3, b + 4);
    row(x, i, 6, b + 4, b + 5);
    row(x, i, 7, b + 5, 0);
    row(x, i, 8, b + 5, r9 ? c + 1 : c);
    if (section) {
        // Bridges between ladder sections: a section with a span opens one at n, the section
        // `ipas` stages later closes it. A close without an open one, or an open past the
        // stack, is design-file input the synthesis never makes: it writes no bridge.
        if (g.ipas != 0 && bridge_count < bridge_capacity) bridge[bridge_count++] = n;
        for (int j = 1; j < i; ++j) {
            if (static_cast<long long>(st(j).ipas) + j != i || bridge_count == 0) continue;
            resistor_element(100 * j + 11, bridge[bridge_count - 1], n, j, 11);
            --bridge_count;
        }
    }
    if (!(section && r9)) {
        opamp(i, 1, n, b + 3, b + 4);
        opamp(i, 2, b + 5, b + 3, b + 2);
    }
    if (section) {
        out[i] = b + 6;
        b += 6 + (x - x0);
        c = b;
        if (a.nVout == i) plotted = ladder;
    } else {
        out[i] = b + 4;
        c = b + 4;
        if (a.nVout == i) plotted = a.lValt ? b + 2 : b + 4;
        b += 6 + (x - x0);
    }
}

// Kind 8: Sallen and Key.
void writer::sallen_key(int i) {
    const astage& g = st(i);
    const bool z2 = g.Rpres[2] && g.R[2] == 0.0L;
    const bool divider = r_nonzero(i, 7) || c_nonzero(i, 7);
    const bool r9 = has(i, 9), r14 = has(i, 14), r18 = has(i, 18);
    const int o = (divider ? b + 4 : b + 3) + (r9 ? 1 : 0) + (r14 ? 1 : 0) + (r18 ? 1 : 0);
    int x0 = std::max(b + 2, o);
    int m = 0;
    if (r18) {
        m = g.Rpres[7] ? 6 : 5;
        x0 = std::max(x0, b + m);
    }
    int x = x0;
    if (r18) {
        row(x, i, 18, c, b + 1);
        row(x, i, 19, b + 1, b + m);
        row(x, i, 22, b + 1, 0);
        b += 1;
        c = b;
    }
    if (r9) {
        row(x, i, 9, c, b + 1);
        row(x, i, 10, b + 1, 0);
        const int c_prime = c;
        b += 1;
        c = b;
        if (r14) {
            row(x, i, 13, c_prime, b + 1);
            row(x, i, 14, b + 1, b + 2);
            b += 1;
        }
    }
    row(x, i, 1, c, b + 1);
    if (r_nonzero(i, 2)) stage_resistor(b + 1, b + 2, i, 2);
    if (c_nonzero(i, 2)) stage_capacitor(x, b + 1, b + 2, i, 2);
    if (r_nonzero(i, 23)) stage_resistor(c, b + 2, i, 23);
    if (c_nonzero(i, 23)) stage_capacitor(x, c, b + 2, i, 23);
    if (z2) b -= 1;
    row(x, i, 3, b + 2, 0);
    // The feedback element starts at the junction of R1 and R2, or with the bridging R14 (the
    // twin-T notch) at the node of R13 and R14 below that junction. With a 0-ohm R2 both are
    // numbered one lower than they were before (b was lowered above, as R3 and R8 take it).
    const int feedback_from = g.Rpres[14] ? (z2 ? b + 1 : b) : (z2 ? b + 2 : b + 1);
    row(x, i, 4, feedback_from, o);
    row(x, i, 5, c, b + 3);
    row(x, i, 6, b + 3, 0);
    if (r_nonzero(i, 7)) stage_resistor(b + 3, o, i, 7);
    if (g.Cpres[7]) stage_capacitor(x, b + 3, o, i, 7);
    row(x, i, 8, z2 ? b + 2 : b + 1, 0);
    // The inverting input is the feedback divider's tap (R5, R6, R7 meet at b+3) when there
    // is a divider, else the output (a follower).
    opamp(i, 1, b + 2, divider ? b + 3 : o, o);
    finish(i, o, o - b, x, x0);
}

// Kind 9: multiple feedback.
void writer::mfb(int i) {
    const bool r18 = has(i, 18), r9 = has(i, 9);
    int p = 0;
    if (r_nonzero(i, 7) || c_nonzero(i, 7)) p = b + 4 + (r18 ? 1 : 0) + (r9 ? 1 : 0);
    int x0 = r18 ? b + 5 : (r9 ? b + 4 : b + 3);
    x0 = std::max(x0, p);
    int x = x0;
    // Up to two input dividers (R18/R20 bridged by R19, R9/R10 bridged by R21), each taking
    // one node and feeding the next.
    struct divider {
        bool present;
        int series, shunt, bridge, far;
    };
    for (const divider& d : {divider{r18, 18, 20, 19, 5}, divider{r9, 9, 10, 21, 4}}) {
        if (!d.present) continue;
        // clang-format off
        rows(x, i, {{d.series, c, b + 1}, {d.shunt, b + 1, 0}, {d.bridge, b + 1, b + d.far}});
        // clang-format on
        b += 1;
        c = b;
    }
    row(x, i, 1, c, b + 1);
    row(x, i, 2, b + 1, 0);
    row(x, i, 3, b + 1, b + 2);
    row(x, i, 4, b + 1, b + 3);
    row(x, i, 5, b + 2, b + 3);
    row(x, i, 6, c, p);
    row(x, i, 13, c, b + 2);
    if (r_nonzero(i, 7)) stage_resistor(p, 0, i, 7);
    if (st(i).Cpres[7]) stage_capacitor(x, p, 0, i, 7);
    row(x, i, 8, b + 3, p);
    row(x, i, 23, c, b + 3);
    opamp(i, 1, p, b + 2, b + 3);
    const int o = b + 3;
    finish(i, o, 3 + (p != 0 ? 1 : 0), x, x0);
}

// Kind 10: Akerberg-Mossberg biquad, also the leap-frog ladder section.
void writer::akerberg_mossberg(int i) {
    const astage& g = st(i);
    const astage& prev = st(i - 1);
    if (a.leapb && g.ileap == 3) {
        const int x0 = b + 12;
        int x = x0;
        // clang-format off
        rows(x, i, {{1, c, b + 2}, {4, b + 2, b + 3}, {7, b + 3, b + 6}, {9, b + 2, b + 7},
                     {10, b + 6, b + 12}, {13, c, b + 4}, {14, b + 4, b + 5}, {15, b + 5, b + 6},
                     {16, b + 4, b + 7}, {18, b + 6, b + 11}, {19, b + 7, b + 8}, {20, b + 8, b + 12},
                     {21, b + 7, b + 9}, {24, b + 9, b + 11}});
        // clang-format on
        if (prev.Rpres[12]) stage_resistor(tap_base + 2, b + 3, i - 1, 12);
        if (prev.Cpres[13]) capacitor_element(x, designator(prev.Cnum[13], i - 1), tap_base + 2, b + 5, i - 1, 13);
        opamp(i, 1, 0, b + 2, b + 3);
        opamp(i, 2, b + 6, 0, b + 7);
        opamp(i, 3, 0, b + 8, b + 12);
        opamp(i, 4, 0, b + 4, b + 5);
        opamp(i, 5, 0, b + 9, b + 11);
        tap_base = b + 6;
        finish(i, b + 12, 12, x, x0);
        return;
    }

    const int extra = (g.ileap != 0 ? 2 : 0) + (g.ileap == 2 ? 2 : 0);
    const int x0 = b + 6 + extra + (has(i, 22) ? 1 : 0);
    int x = x0;
    const bool input_amp = has(i, 1) || has(i, 9);
    if (has(i, 22)) {
        row(x, i, 22, c, b + 1);
        b += 1;
        c = b;
    }
    int t = c, u = c;
    if (a.leap && i < ladder_end()) {
        t = b + 7;
        u = g.ileap == 2 ? t + 1 : t + 7;
        t += extra;
        u += extra;
        if (kind(i + 1) == stage_first_order_inverting) t += 1;
        if (kind(i + 1) == stage_akerberg_mossberg && st(i + 1).ileap != 1) u -= 1;
        t += lossy_capacitors(i);
        u += lossy_capacitors(i);
    }
    const bool in_chain = i <= ladder_end();
    row(x, i, 23, c, 0);
    row(x, i, 1, c, b + 6);
    row(x, i, 2, t, b + 2);
    if (i > 1 && a.leapb && prev.ileap == 3) row(x, i, 14, t - 1, b + 2);
    row(x, i, 3, c, b + 4);
    row(x, i, 4, b + 6, b + 1);
    row(x, i, 5, b + 2, b + 5);
    row(x, i, 6, b + 4, b + 5);
    row(x, i, 7, input_amp ? b + 1 : c, b + 2);
    row(x, i, 8, b + 3, b + 4);
    row(x, i, 9, b + 3, b + 6);
    if (i > 1 && a.leap && prev.ileap == 2) row(x, i, 11, link, b + 6);
    if (a.leap && in_chain && g.ileap < 2) row(x, i, 12, u, b + 2);
    if (a.leap && in_chain && g.ileap == 2) row(x, i, 12, u, b + 9);
    if (g.ileap == 1) {
        row(x, i, 13, c, b + 7);
        row(x, i, 14, b + 7, b + 8);
        row(x, i, 15, b + 8, b + 2);
        row(x, i, 16, b + 7, b + 3);
    }
    if (g.ileap == 2) {
        row(x, i, 13, b + 10, b + 7);
        row(x, i, 14, b + 7, b + 8);
        row(x, i, 15, b + 8, b + 9);
        row(x, i, 16, b + 6, b + 10);
        row(x, i, 17, b + 1, b + 9);
    }
    if (a.leapb && i > 1 && in_chain) {
        const int o = g.pos == 1 ? 1 : 3;
        if (prev.Rpres[11]) stage_resistor(tap_base + 6, b + o, i - 1, 11);
        if (prev.ileap == 3) {
            if (prev.Rpres[12]) stage_resistor(tap_base + 3, b + o, i - 1, 12);
            if (prev.Rpres[2]) stage_resistor(tap_base + 2, b + o, i - 1, 2);
        } else if (prev.Rpres[12]) {
            stage_resistor(tap_base + 2, b + o, i - 1, 12);
        }
    }
    if (input_amp) opamp(i, 1, 0, b + 6, b + 1);
    opamp(i, 2, b + 2, 0, b + 3);
    opamp(i, 3, 0, b + 4, b + 5);
    if (g.ileap != 0) opamp(i, 4, 0, b + 7, b + 8);
    if (g.ileap == 2) opamp(i, 5, b + 9, 0, b + 10);
    link = b + 10;
    tap_base = b;
    const int o = g.pos == 1 ? b + 1 : (g.pos == 0 ? b + 3 : b + 5);
    finish(i, o, 6 + extra, x, x0);
}

// Kind 12 (and 13): switched-capacitor biquad, written plainly: no loss elements, no lossy
// lines, no extra nodes.
void writer::switched_cap(int i) {
    const astage& g = st(i);
    auto element_pair = [&](int k, int first, int second) {
        if (g.Rpres[k]) {
            if (g.iRpos[k] == 0)
                lines.push_back(netlist_text("R%lld %d %d %.*G", designator(g.Rnum[k], i), first, second, P,
                                             static_cast<double>(g.R[k])));
            else
                polarity_resistor(first, second, i, k);
        }
        if (g.Cpres[k])
            lines.push_back(netlist_text("C%lld %d %d %.*G", designator(g.Cnum[k], i), first, second, P,
                                         static_cast<double>(g.C[k])));
    };
    element_pair(1, c, b + 6);
    element_pair(2, c, b + 2);
    element_pair(4, b + 6, b + 1);
    element_pair(5, b + 2, b + 3);
    element_pair(7, b + 1, b + 2);
    element_pair(9, b + 3, b + 6);
    opamp(i, 1, 0, b + 6, b + 1);
    opamp(i, 2, 0, b + 2, b + 3);
    finish(i, b + 3, 6, 0, 0);
}

}  // namespace active_netlist_detail

// The lumped export into the recording host: the frame (schematic, sweep, terminations, result
// kinds) and the ladder the leg writer draws, checked by the document checks and, end to end,
// by running the schematic's netlist through ngspice against the program's own analysis of the
// values the schematic's equations evaluate to.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "circuit/termination_tables.h"
#include "host/connection.h"
#include "host/document_checks.h"
#include "host/document_netlist.h"
#include "host/export_lumped.h"
#include "host/export_state.h"
#include "host/host_services.h"
#include "host/layout_measures.h"
#include "host/lumped_leg_writer.h"
#include "host/recording_host.h"
#include "host_test_support.h"
#include "support/ladder_fixtures.h"
#include "support/ngspice_run.h"

namespace calvera::host {
// This file's own names, apart from those of the other tests compiled with it.
namespace lumped_export_test_file {
namespace {

namespace fixtures = ::calvera::testing;
using testing::all_released;
using testing::has_wire;

const guid host_id = *parse_guid("{0A0B0C0D-1111-2222-3333-444455550112}");

struct export_bench : testing::export_bench {
    export_bench() : testing::export_bench(host_id) {}
};

sweep_settings sweep(double f1, double f2, int n, bool log = false) {
    return {2 * M_PI * f1, 2 * M_PI * f2, n, log};
}

std::unique_ptr<circuit> legless() { return std::make_unique<circuit>(); }

// The copy of a circuit with the values its exported equations evaluate to: each position's
// part number names its "C", "L" (and for a compound both) equations.
std::unique_ptr<circuit> evaluated_copy(const circuit& c, const recorded_schematic& s) {
    auto copy = std::make_unique<circuit>(c);
    const std::map<std::string, std::string> eq = schematic_equations(s);
    const auto value = [&](const std::string& name, long double fallback) -> long double {
        double v = 0;
        std::vector<std::string> undefined;
        return eq.count(name) && evaluate_expression(name, eq, v, undefined) ? v : fallback;
    };
    for (int i = 1; i <= c.nele; ++i) {
        // The second part of a shunt tank is named under its tank's number.
        const bool tank_partner = i > 1 && c.ires[i] < 0 && c.typ[i - 1] == circuit::compound;
        const int n = c.orvex_part_numbers[tank_partner ? i - 1 : i];
        if (n <= 0) continue;
        const std::string k = std::to_string(n);
        if (c.typ[i] == circuit::capacitor) copy->siz[i] = value("C" + k, c.siz[i]);
        if (c.typ[i] == circuit::inductor) copy->siz[i] = value("L" + k, c.siz[i]);
        if (c.typ[i] == circuit::compound) {
            // A tank's missing part stays missing.
            if (c.tl[i] != 0) copy->tl[i] = value("L" + k, c.tl[i]);
            if (c.tc[i] != 0) copy->tc[i] = value("C" + k, c.tc[i]);
            // A second tank's parts are named after the position with a "t".
            if (c.ltank2[i]) {
                copy->tl2[i] = value("Lt" + k, c.tl2[i]);
                copy->tc2[i] = value("Ct" + k, c.tc2[i]);
            }
        }
        // A bottom-rail copy of the top element's value refers to the same variable.
        if (c.lbal[i] && c.siz[i] == c.bsiz[i]) copy->bsiz[i] = copy->siz[i];
        if (c.lbal[i] && c.tl[i] == c.btl[i] && c.tc[i] == c.btc[i]) {
            copy->btl[i] = copy->tl[i];
            copy->btc[i] = copy->tc[i];
        }
    }
    // A pass element's equation "Cp%d" or "Lp%d" under its position's number, the position's own
    // or the table-held one it opens; a bottom copy of equal value refers to the same variable.
    for (int i = 1; i <= c.nele; ++i) {
        const std::string n = std::to_string(c.orvex_part_numbers[i]);
        const std::string k = (c.pastyp[i] == circuit::capacitor ? "Cp" : "Lp") + n;
        if (c.lpas[i] && eq.count(k)) copy->passiz[i] = value(k, c.passiz[i]);
        if (c.lpas[i] && c.passiz[i] == c.bpassiz[i]) copy->bpassiz[i] = copy->passiz[i];
        if (c.ipas[i] == 0 || !circuit::is_extra_index(c.icr[i])) continue;
        const int slot = c.icr[i];
        const std::string x = (c.xpastyp[slot] == circuit::capacitor ? "Cp" : "Lp") + n;
        if (eq.count(x)) copy->xpassiz[slot] = value(x, c.xpassiz[slot]);
        if (c.xpassiz[slot] == c.bxpassiz[slot]) copy->bxpassiz[slot] = copy->xpassiz[slot];
    }
    // A coupling equation holds the coefficient; the mutual inductance follows the coils.
    for (int i = 2; i < c.nele; ++i) {
        const std::string k = "K" + std::to_string(c.orvex_part_numbers[i]);
        if (c.typ[i] == circuit::merged && eq.count(k))
            copy->siz[i] = value(k, 0) * std::sqrt(copy->siz[i - 1] * copy->siz[i + 1]);
    }
    return copy;
}

struct ladder_case {
    const char* name;
    std::unique_ptr<circuit> (*build)();
    double f1, f2;
};

using namespace fixtures;

std::unique_ptr<circuit> butterworth5_series() {
    return ladder(low_pass(butterworth_g(5), 50, 2 * pi * 1e6L, true), 'V', 50, 50, 2 * M_PI * 1e6);
}
std::unique_ptr<circuit> butterworth5_shunt() {
    return ladder(low_pass(butterworth_g(5), 50, 2 * pi * 1e6L, false), 'V', 50, 50, 2 * M_PI * 1e6);
}
std::unique_ptr<circuit> chebyshev5_current() {
    return ladder(low_pass(chebyshev_g(5, 0.5L), 50, 2 * pi * 1e6L, true), 'I', 50, 50, 2 * M_PI * 1e6);
}
// Band pass as separate series and shunt parts around 10 MHz.
std::unique_ptr<circuit> band_pass3() {
    return ladder(band_pass(butterworth_g(3), 50, 2 * pi * 1e7L, 2 * pi * 2e6L), 'V', 50, 50, 2 * M_PI * 1e7);
}
// An elliptic-like ladder: shunt capacitors and series parallel resonators (compound positions).
std::unique_ptr<circuit> elliptic5() {
    std::vector<part> parts = {{C, P, 2.8e-9L},
                               {T, S, 8.0e-6L, 0.6e-9L},
                               {C, P, 4.0e-9L},
                               {T, S, 7.0e-6L, 1.4e-9L},
                               {C, P, 2.5e-9L}};
    return ladder(parts, 'V', 50, 50, 2 * M_PI * 1e6);
}
// An equal-inductor elliptic-like ladder (not zigzag): both series resonators hold the shared
// inductance "L0" and refer to it; only their capacitances have equations.
std::unique_ptr<circuit> equal_inductor_elliptic() {
    auto c =
        ladder({{C, P, 2.8e-9L}, {T, S, 8.0e-6L, 0.6e-9L}, {C, P, 4.0e-9L}, {T, S, 8.0e-6L, 1.4e-9L}, {C, P, 2.5e-9L}},
               'V', 50, 50, 2 * M_PI * 1e6);
    c->lequalind = 1;
    return c;
}
// The same balanced: the bottom copies hold half the shared inductance, "L0/2".
std::unique_ptr<circuit> balanced_equal_inductor_elliptic();
// A lossy ladder: series and parallel losses widen the parts.
std::unique_ptr<circuit> lossy3() { return fixtures::lossy_butterworth3(); }

// A band-pass section whose shunt resonator is a compound holding only its inductance, paired
// with the shunt capacitor after it (a shunt tank), between two series inductors.
std::unique_ptr<circuit> shunt_tank_ladder() {
    const long double w0 = 2 * pi * 1e7L;
    const long double cp = 3e-10L, lp = 1 / (w0 * w0 * cp);
    auto c = ladder({{L, S, 4e-7L}, {T, P, lp, 0}, {C, P, cp}, {L, S, 4e-7L}}, 'V', 50, 50, 1e7);
    c->ires[2] = 1;
    c->ires[3] = -1;
    return c;
}

// The same with a series loss on the tank's capacitor (the tank then stands as two parts side
// by side) and a resistance under the tank.
std::unique_ptr<circuit> lossy_shunt_tank_ladder() {
    auto c = shunt_tank_ladder();
    c->sizrs[3] = 0.5L;
    c->tr[2] = 5;
    return c;
}

// A low pass whose two shunt coils are coupled: series capacitor, shunt coil, the mutual
// inductance between the coils, shunt coil, series capacitor (drawn as one "MUC2" block).
std::unique_ptr<circuit> coupled_coils() {
    return ladder({{C, S, 2e-9L}, {L, P, 3e-6L}, {circuit::merged, S, 5e-7L}, {L, P, 2e-6L}, {C, S, 1.5e-9L}}, 'V', 50,
                  50, 1e7);
}

// A bridged-T section: the series inductor of position 2 carries a capacitor that bridges it,
// the shunt capacitor after it and the next series inductor (an elliptic-like notch).
std::unique_ptr<circuit> bridged_t() {
    auto c = ladder({{C, P, 2e-9L}, {L, S, 8e-6L}, {C, P, 3e-9L}, {L, S, 8e-6L}, {C, P, 2e-9L}, {L, S, 4e-6L},
                     {C, P, 1e-9L}},
                    'V', 50, 50, 1e6);
    c->lpas[2] = 1;
    c->pastyp[2] = C;
    c->passiz[2] = 0.4e-9L;
    return c;
}

// A band pass whose series resonator pair carries a resistor across it.
std::unique_ptr<circuit> pair_with_resistor() {
    auto c = band_pass3();
    c->ires[1] = 1;
    c->ires[2] = -1;
    c->lpas[1] = 1;
    c->pastyp[1] = circuit::resistor;
    c->passiz[1] = 2000;
    return c;
}

// The ladder drawn on two rails, each series part split into equal halves on the top and the
// bottom rail, the source split likewise; terminated single-ended (a grounded bottom rail at
// the source, a 1:1 transformer at the load).
std::unique_ptr<circuit> balanced(std::unique_ptr<circuit> c) {
    c->cbal = 1;
    c->brg = c->rg / 2;
    c->rg /= 2;
    c->orvex_discretes.leg_graphs = 1;
    for (int i = 1; i <= c->nele; ++i) {
        if (c->ori[i] != circuit::series) continue;
        c->lbal[i] = 1;
        if (c->typ[i] == circuit::compound) {
            c->btl[i] = c->tl[i] /= 2;
            c->btc[i] = c->tc[i] *= 2;
        } else {
            c->bsiz[i] = c->siz[i] = c->typ[i] == circuit::capacitor ? c->siz[i] * 2 : c->siz[i] / 2;
        }
    }
    return c;
}
std::unique_ptr<circuit> balanced_butterworth5() { return balanced(butterworth5_series()); }
std::unique_ptr<circuit> balanced_elliptic5() { return balanced(elliptic5()); }
std::unique_ptr<circuit> balanced_band_pass3() { return balanced(band_pass3()); }

// Amplitude equalisers at the load end of a Butterworth 5 ladder (1 MHz), in finite-Q
// analysis. A value group holds per section k (0, 1): L k, C 2+k, Q 8+k/10+k, series loss
// 12+k/14+k, parallel loss 16+k/18+k, companions 20+k/22+k, the Q frequency 24+k (0: no
// section) and the resistance at 26.
struct tank_values {
    long double L, C, Lq = 0, Cq = 0, Lrs = 0, Crs = 0, Lrp = 0, Crp = 0, LX = 0, CX = 0;
};
void set_section(long double* g, int k, const tank_values& t) {
    g[k] = t.L;
    g[2 + k] = t.C;
    g[8 + k] = t.Lq;
    g[10 + k] = t.Cq;
    g[12 + k] = t.Lrs;
    g[14 + k] = t.Crs;
    g[16 + k] = t.Lrp;
    g[18 + k] = t.Crp;
    g[20 + k] = t.LX;
    g[22 + k] = t.CX;
    g[24 + k] = 2 * pi * 1e6L;
}
// A tank at f MHz of characteristic impedance z.
tank_values tank_at(long double f, long double z) {
    const long double w = 2 * pi * 1e6L * f;
    return {z / w, 1 / (z * w)};
}
std::unique_ptr<circuit> with_losses(std::unique_ptr<circuit> c) {
    c->lres = 1;
    return c;
}
// Shunt arm, one composite section with Q over its resistor, to ground.
std::unique_ptr<circuit> shunt_equaliser_composite() {
    auto c = with_losses(butterworth5_series());
    c->ampcomp.lacomp = 1;
    tank_values t = tank_at(1.2L, 30);
    t.Lq = 80;
    t.Cq = 300;
    set_section(c->ampcomp.shunteq, 0, t);
    c->ampcomp.shunteq[26] = 40;
    return c;
}
// Shunt arm, a full first section (series losses: inductor and capacitor side by side, the
// taller one extended) and a composite second one with a parallel loss.
std::unique_ptr<circuit> shunt_equaliser_two_sections() {
    auto c = with_losses(butterworth5_shunt());
    c->ampcomp.lacomp = 1;
    tank_values t1 = tank_at(1.2L, 30);
    t1.Lrs = 0.8L;
    t1.Crs = 0.3L;
    set_section(c->ampcomp.shunteq, 0, t1);
    tank_values t2 = tank_at(0.7L, 20);
    t2.Lrp = 3e3L;
    set_section(c->ampcomp.shunteq, 1, t2);
    c->ampcomp.shunteq[26] = 60;
    return c;
}
// Series network: a resistor across a composite section with Q and a separate second one
// whose inductor has a parallel loss.
std::unique_ptr<circuit> series_equaliser() {
    auto c = with_losses(butterworth5_shunt());
    c->ampcomp.lacomps = 1;
    tank_values t1 = tank_at(1.1L, 40);
    t1.Lq = 90;
    t1.Cq = 400;
    set_section(c->ampcomp.serieseq, 0, t1);
    tank_values t2 = tank_at(0.6L, 25);
    t2.Lrp = 5e3L;
    t2.LX = 2e-12L;
    set_section(c->ampcomp.serieseq, 1, t2);
    c->ampcomp.serieseq[26] = 20;
    return c;
}
// Both on: the constant-resistance bridged-T (rail resistors, shunt arm, bridge above the rail).
std::unique_ptr<circuit> bridged_t_equaliser(std::unique_ptr<circuit> c) {
    c->lres = 1;
    c->ampcomp.lacomp = c->ampcomp.lacomps = 1;
    tank_values arm = tank_at(1.3L, 50);
    arm.Lq = 70;
    set_section(c->ampcomp.creqshunt, 0, arm);
    c->ampcomp.creqshunt[26] = 30;
    tank_values bridge = tank_at(1.3L, 50);
    bridge.Lrs = 1.5L;
    set_section(c->ampcomp.creqbridge, 0, bridge);
    c->ampcomp.creqbridge[26] = 80;
    for (int k = 0; k < 4; ++k) c->ampcomp.creqseries[k] = 50;
    return c;
}
std::unique_ptr<circuit> bridged_t_equaliser_single() { return bridged_t_equaliser(butterworth5_series()); }

// The equalisers on a balanced ladder: the bottom rail carries its own series network (the
// analysis takes the sections present on the top rail for both).
std::unique_ptr<circuit> balanced_series_equaliser() {
    auto c = balanced(butterworth5_series());
    c->lres = 1;
    c->ampcomp.lacomps = 1;
    tank_values t1 = tank_at(1.1L, 20);
    t1.Lq = 90;
    set_section(c->ampcomp.serieseq, 0, t1);
    set_section(c->ampcomp.serieseq, 1, tank_at(0.8L, 20));
    c->ampcomp.serieseq[26] = 10;
    tank_values b1 = tank_at(1.1L, 20);
    b1.Crp = 4e3L;
    set_section(c->ampcomp.serieseqb, 0, b1);
    tank_values b2 = tank_at(0.8L, 20);
    b2.Lrs = 1;
    set_section(c->ampcomp.serieseqb, 1, b2);
    c->ampcomp.serieseqb[26] = 10;
    return c;
}
// A shunt arm of two sections between the rails of a balanced ladder, its foot below the
// bottom rail.
std::unique_ptr<circuit> balanced_shunt_equaliser() {
    auto c = balanced(butterworth5_series());
    c->lres = 1;
    c->ampcomp.lacomp = 1;
    tank_values t1 = tank_at(1.2L, 30);
    t1.Lrs = 0.8L;
    t1.Cq = 300;
    set_section(c->ampcomp.shunteq, 0, t1);
    tank_values t2 = tank_at(0.7L, 20);
    t2.CX = 1e-10L;
    set_section(c->ampcomp.shunteq, 1, t2);
    c->ampcomp.shunteq[26] = 60;
    return c;
}
std::unique_ptr<circuit> balanced_bridged_t_equaliser() {
    auto c = bridged_t_equaliser(balanced(butterworth5_series()));
    for (int k = 0; k < 4; ++k) c->ampcomp.creqseries[k] = 25;
    tank_values bridge = tank_at(1.3L, 25);
    bridge.Cq = 200;
    set_section(c->ampcomp.creqbridgeb, 0, bridge);
    c->ampcomp.creqbridgeb[26] = 40;
    return c;
}

// Table-held pass elements: a capacitor bridging the series inductor of position 2 (from the
// node before position 2 to the node after the shunt capacitor 3); the nested pair of the
// fixtures; a resistor across the inductor 4, its value written as a number.
std::unique_ptr<circuit> table_held_capacitor() {
    auto c = shunt_first_seven();
    add_table_pass(*c, 2, 1, 0, C, 0.3e-9L);
    return c;
}
std::unique_ptr<circuit> table_held_resistor() {
    auto c = shunt_first_seven();
    add_table_pass(*c, 4, 1, 0, circuit::resistor, 300);
    return c;
}
// The balanced forms: the bottom rail carries the copies of the pass elements, of equal value
// (referring to the top variable) or, for the table-held one, of its own value.
std::unique_ptr<circuit> balanced_table_held() {
    auto c = balanced(table_held_capacitor());
    c->bxpassiz[0] = 0.25e-9L;
    return c;
}
std::unique_ptr<circuit> balanced_bridged_t() {
    auto c = balanced(bridged_t());
    c->bpassiz[2] = c->passiz[2];
    c->lbal2[2] = c->lbal2[4] = 1;  // as the window's balanced sections mark them
    return c;
}
std::unique_ptr<circuit> balanced_pair_with_resistor() {
    auto c = balanced(pair_with_resistor());
    c->bpassiz[1] = 1500;
    return c;
}

std::unique_ptr<circuit> balanced_equal_inductor_elliptic() { return balanced(equal_inductor_elliptic()); }

// Second tanks of compound positions. Across the series tank of position 2 of the elliptic-like
// ladder, a series resonator at 1.45 MHz (tl || tc || (tl2 + tc2)); it shorts the arm there.
std::unique_ptr<circuit> second_tank_series() {
    auto c = elliptic5();
    c->ltank2[2] = 1;
    c->tl2[2] = 3e-6L;
    c->tc2[2] = 4e-9L;
    return c;
}
// Under a shunt series resonator, a parallel resonator at 3.6 MHz (tl + tc + (tl2 || tc2)),
// with a negative capacitance as the synthesis gives some second tanks.
std::unique_ptr<circuit> second_tank_shunt() {
    auto c = ladder({{L, S, 8e-6L}, {T, P, 2e-6L, 5e-9L}, {L, S, 8e-6L}, {C, P, 2e-9L}}, 'V', 50, 50, 2 * M_PI * 1e6);
    c->ltank2[2] = 1;
    c->tl2[2] = 1e-6L;
    c->tc2[2] = -2e-9L;
    return c;
}
// Both with losses on their first tanks: the series tank drawn as separate lossy parts above
// the rail, the shunt branch as a column of lossy parts; the second tank stays lossless.
std::unique_ptr<circuit> lossy_second_tanks() {
    auto c = second_tank_series();
    c->tlrs[2] = 1.5L;
    c->tcrp[2] = 5e4L;
    c->typ[3] = circuit::compound;
    c->tl[3] = 2e-6L;
    c->tc[3] = 4e-9L;
    c->tlrs[3] = 0.8L;
    c->ltank2[3] = 1;
    c->tl2[3] = 1.5e-6L;
    c->tc2[3] = 1e-9L;
    return c;
}
// On two rails: the shunt branch with its second tank reaches from rail to rail.
std::unique_ptr<circuit> balanced_second_tank_shunt() { return balanced(second_tank_shunt()); }

// A series tank of one part (its capacitor alone) across which the second tank stands:
// tc || (tl2 + tc2), the rail joined to the lone part on both sides.
std::unique_ptr<circuit> one_part_series_tank() {
    auto c = elliptic5();
    c->tl[2] = 0;
    return c;
}
std::unique_ptr<circuit> second_tank_beside_one_part_series() {
    auto c = second_tank_series();
    c->tl[2] = 0;
    return c;
}
// A shunt branch of one part, its coil alone.
std::unique_ptr<circuit> one_part_shunt_branch() {
    auto c = ladder({{L, S, 8e-6L}, {T, P, 2e-6L, 0}, {L, S, 8e-6L}, {C, P, 2e-9L}}, 'V', 50, 50, 2 * M_PI * 1e6);
    return c;
}
// A shunt branch of one part (its coil alone) in series with the second tank: tl + (tl2 || tc2).
std::unique_ptr<circuit> second_tank_beside_one_part_shunt() {
    auto c = second_tank_shunt();
    c->tc[2] = 0;
    return c;
}
// A balanced series tank whose top half carries the second tank; the bottom twin has none
// (tl/2 || 2tc || (tl2 + tc2)) + (tl/2 || 2tc).
std::unique_ptr<circuit> second_tank_on_balanced_twin() {
    auto c = balanced(elliptic5());
    c->ltank2[2] = 1;
    c->tl2[2] = 3e-6L;
    c->tc2[2] = 4e-9L;
    return c;
}
// A shunt tank (the compound's coil with the next position's capacitor) over its resistor, with
// the second tank in series below: (tl || cp) + tr + (tl2 || tc2).
std::unique_ptr<circuit> second_tank_on_shunt_tank() {
    auto c = shunt_tank_ladder();
    c->tr[2] = 3;
    c->ltank2[2] = 1;
    c->tl2[2] = 1.5e-7L;
    c->tc2[2] = 6e-10L;
    return c;
}
// Balance marks the analysis does not read at these positions: the second flag alone on a series
// tank (it has no bottom copy) and the first on a shunt branch (balance splits series parts
// only); both second tanks are drawn as without them.
std::unique_ptr<circuit> second_tanks_under_unread_balance_marks() {
    auto c = lossy_second_tanks();
    c->lbal2[2] = 1;
    c->lbal[3] = 1;
    c->orvex_discretes.leg_graphs = 1;  // two rails, terminated single-ended
    return c;
}
// One-part tanks with losses and their resistance, each with a second tank: the series
// capacitor with a series loss and 200 ohms across it, tc || 200 || (tl2 + tc2); the shunt
// coil with a parallel loss and 2 ohms below it, tl + 2 + (tl2 || tc2).
std::unique_ptr<circuit> lossy_one_part_second_tanks() {
    auto c = second_tank_beside_one_part_series();
    c->tcrs[2] = 0.7L;
    c->tr[2] = 200;
    c->typ[3] = circuit::compound;
    c->tl[3] = 2e-6L;
    c->tc[3] = 0;
    c->tlrp[3] = 3e3L;
    c->tr[3] = 2;
    c->ltank2[3] = 1;
    c->tl2[3] = 1.5e-6L;
    c->tc2[3] = 1e-9L;
    return c;
}
// The same on two rails, the tank's parts side by side (a series loss on the capacitor).
std::unique_ptr<circuit> balanced_lossy_second_tank_on_shunt_tank() {
    auto c = balanced(second_tank_on_shunt_tank());
    c->sizrs[3] = 0.5L;
    return c;
}

class ExportedLadder : public ::testing::TestWithParam<ladder_case> {};

TEST_P(ExportedLadder, RespondsInNgspiceAsTheAnalysisOfItsEquations) {
    const ladder_case& lc = GetParam();
    std::unique_ptr<circuit> c = lc.build();
    auto leg2 = legless(), leg3 = legless();
    export_bench bench;
    const export_result r = export_lumped_to_orvex(*c, *leg2, *leg3, false, sweep(lc.f1, lc.f2, 40));
    ASSERT_EQ(r, export_result::built());
    EXPECT_TRUE(all_released(bench.host));
    const recorded_document doc = bench.host.document();
    ASSERT_EQ(doc.schematics.size(), 1u);
    const recorded_schematic& s = doc.schematics[0];
    EXPECT_EQ(s.name, "Pellarin Filter");
    EXPECT_EQ(host_export.orvex_exported_schematic_name, "Pellarin Filter");
    const document_findings findings = check_schematic(doc, s);
    EXPECT_TRUE(findings.clean()) << doc.text();
    for (const std::string& u : findings.undefined) ADD_FAILURE() << "undefined " << u;
    for (const std::string& u : findings.dangling) ADD_FAILURE() << "dangling " << u;
    // Every position bears the number of its equations; the second part of a shunt tank is
    // named under its tank's number and bears none itself.
    const std::map<std::string, std::string> eq = schematic_equations(s);
    for (int i = 1; i <= c->nele; ++i) {
        const bool tank_partner = c->ires[i] < 0 && c->typ[i - 1] == circuit::compound;
        const int n = c->orvex_part_numbers[tank_partner ? i - 1 : i];
        if (tank_partner) { EXPECT_EQ(c->orvex_part_numbers[i], 0) << "position " << i; }
        // Positions past the collapsed count are written with their values as numbers.
        if (n == 0 && i > c->collapsed_element_count()) continue;
        ASSERT_GT(n, 0) << "position " << i;
        // A compound holding the shared inductance has only its capacitance equation.
        const char letter = c->typ[i] == circuit::capacitor ? 'C' : c->typ[i] == circuit::merged ? 'K' : 'L';
        const bool own = eq.count(letter + std::to_string(n)) == 1;
        const bool shared_compound = c->typ[i] == circuit::compound && eq.count("C" + std::to_string(n)) == 1;
        EXPECT_TRUE(own || shared_compound) << "position " << i << "\n" << doc.text();
        // A second tank has its own two equations, and one element refers to each.
        if (c->typ[i] == circuit::compound && c->ltank2[i]) {
            for (const std::string name : {"Lt" + std::to_string(n), "Ct" + std::to_string(n)}) {
                EXPECT_EQ(eq.count(name), 1u) << name << "\n" << doc.text();
                int referring = 0;
                for (const recorded_element& e : s.elements)
                    for (const recorded_parameter_write& w : e.writes) referring += w.value.find(name) != std::string::npos;
                EXPECT_EQ(referring, 1) << name << "\n" << doc.text();
            }
        }
    }

    const document_netlist n = write_document_netlist(s);
    ASSERT_TRUE(n.commented.empty()) << n.text;
    ASSERT_EQ(n.port_nodes.size(), 2u) << n.text;
    std::vector<int> nodes;
    for (const auto& [port, node] : n.port_nodes) nodes.push_back(node);
    const fixtures::node_simulation sim = fixtures::simulate_nodes(n.text, nodes);
    ASSERT_EQ(sim.points.size(), 41u) << sim.log << n.text;
    const std::unique_ptr<circuit> evaluated = evaluated_copy(*c, s);
    // The equations hold the ladder's own values.
    const auto same = [](const char* what, int i, long double want, long double got) {
        EXPECT_LE(std::fabs(static_cast<double>(got - want)), 1e-9 * std::fabs(static_cast<double>(want)))
            << what << " of position " << i;
    };
    for (int i = 1; i <= c->nele; ++i) {
        same("value", i, c->siz[i], evaluated->siz[i]);
        same("tank inductance", i, c->tl[i], evaluated->tl[i]);
        same("tank capacitance", i, c->tc[i], evaluated->tc[i]);
        same("second tank inductance", i, c->tl2[i], evaluated->tl2[i]);
        same("second tank capacitance", i, c->tc2[i], evaluated->tc2[i]);
    }
    evaluated->src = 'V';  // the host drives port 1 with a voltage behind its resistance
    double worst = 0;
    for (const auto& p : sim.points) {
        const complexl h = evaluated->transfer_at(2 * fixtures::pi * p.f);
        const std::complex<double> mine(static_cast<double>(h.re), static_cast<double>(h.im));
        worst = std::max(worst, std::abs(mine - p.v[1]) / std::max(std::abs(mine), std::abs(p.v[0])));
    }
    std::printf("%s: worst relative difference %.3g\n", lc.name, worst);
    EXPECT_LE(worst, 1e-9) << n.text;
    // Pass elements and equalisers change the response: agreement is not that of two netlists
    // that both leave them out.
    auto bare = std::make_unique<circuit>(*evaluated);
    bool stripped = bare->ampcomp.lacomp || bare->ampcomp.lacomps;
    bare->ampcomp.lacomp = bare->ampcomp.lacomps = 0;
    for (int i = 1; i <= bare->nele; ++i) {
        stripped = stripped || bare->lpas[i] || bare->ipas[i] || bare->ltank2[i];
        bare->lpas[i] = 0;
        bare->ipas[i] = 0;
        bare->ltank2[i] = 0;
    }
    if (stripped) {
        double change = 0;
        for (const auto& p : sim.points) {
            const complexl h = evaluated->transfer_at(2 * fixtures::pi * p.f);
            const complexl b = bare->transfer_at(2 * fixtures::pi * p.f);
            change = std::max(change, static_cast<double>(abs(h - b) / abs(h)));
        }
        EXPECT_GT(change, 1e-3) << lc.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ladders, ExportedLadder,
    ::testing::Values(ladder_case{"butterworth5_series", butterworth5_series, 1e5, 1e7},
                      ladder_case{"butterworth5_shunt", butterworth5_shunt, 1e5, 1e7},
                      ladder_case{"chebyshev5_current", chebyshev5_current, 1e5, 1e7},
                      ladder_case{"band_pass3", band_pass3, 2e6, 2e7}, ladder_case{"elliptic5", elliptic5, 1e5, 1e7},
                      ladder_case{"lossy3", lossy3, 1e5, 1e7}, ladder_case{"shunt_tank", shunt_tank_ladder, 2e6, 2e7},
                      ladder_case{"lossy_shunt_tank", lossy_shunt_tank_ladder, 2e6, 2e7},
                      ladder_case{"coupled_coils", coupled_coils, 1e5, 1e7},
                      ladder_case{"bridged_t", bridged_t, 1e5, 1e7},
                      ladder_case{"pair_with_resistor", pair_with_resistor, 2e6, 2e7},
                      ladder_case{"balanced_butterworth5", balanced_butterworth5, 1e5, 1e7},
                      ladder_case{"balanced_elliptic5", balanced_elliptic5, 1e5, 1e7},
                      ladder_case{"balanced_band_pass3", balanced_band_pass3, 2e6, 2e7},
                      ladder_case{"shunt_equaliser", shunt_equaliser_composite, 1e5, 1e7},
                      ladder_case{"shunt_equaliser_two_sections", shunt_equaliser_two_sections, 1e5, 1e7},
                      ladder_case{"series_equaliser", series_equaliser, 1e5, 1e7},
                      ladder_case{"bridged_t_equaliser", bridged_t_equaliser_single, 1e5, 1e7},
                      ladder_case{"balanced_series_equaliser", balanced_series_equaliser, 1e5, 1e7},
                      ladder_case{"balanced_bridged_t_equaliser", balanced_bridged_t_equaliser, 1e5, 1e7},
                      ladder_case{"balanced_shunt_equaliser", balanced_shunt_equaliser, 1e5, 1e7},
                      ladder_case{"table_held_capacitor", table_held_capacitor, 1e5, 1e7},
                      ladder_case{"nested_table_held", nested_table_held, 1e5, 1e7},
                      ladder_case{"equal_inductor_elliptic", equal_inductor_elliptic, 1e5, 1e7},
                      ladder_case{"balanced_equal_inductor_elliptic", balanced_equal_inductor_elliptic, 1e5, 1e7},
                      ladder_case{"table_held_resistor", table_held_resistor, 1e5, 1e7},
                      ladder_case{"balanced_table_held", balanced_table_held, 1e5, 1e7},
                      ladder_case{"balanced_bridged_t", balanced_bridged_t, 1e5, 1e7},
                      ladder_case{"balanced_pair_with_resistor", balanced_pair_with_resistor, 2e6, 2e7},
                      ladder_case{"second_tank_series", second_tank_series, 1e5, 1e7},
                      ladder_case{"second_tank_shunt", second_tank_shunt, 1e5, 1e7},
                      ladder_case{"lossy_second_tanks", lossy_second_tanks, 1e5, 1e7},
                      ladder_case{"balanced_second_tank_shunt", balanced_second_tank_shunt, 1e5, 1e7},
                      ladder_case{"one_part_series_tank", one_part_series_tank, 1e5, 1e7},
                      ladder_case{"second_tank_beside_one_part_series", second_tank_beside_one_part_series, 1e5, 1e7},
                      ladder_case{"one_part_shunt_branch", one_part_shunt_branch, 1e5, 1e7},
                      ladder_case{"second_tank_beside_one_part_shunt", second_tank_beside_one_part_shunt, 1e5, 1e7},
                      ladder_case{"lossy_one_part_second_tanks", lossy_one_part_second_tanks, 1e5, 1e7},
                      ladder_case{"second_tanks_under_unread_balance_marks", second_tanks_under_unread_balance_marks, 1e5, 1e7},
                      ladder_case{"second_tank_on_balanced_twin", second_tank_on_balanced_twin, 1e5, 1e7},
                      ladder_case{"second_tank_on_shunt_tank", second_tank_on_shunt_tank, 2e6, 2e7},
                      ladder_case{"balanced_lossy_second_tank_on_shunt_tank", balanced_lossy_second_tank_on_shunt_tank, 2e6, 2e7}),
    [](const auto& info) { return std::string(info.param.name); });

// The second-tank drawings held to their circuits written out afresh: ngspice on the host
// schematic's netlist against a chain of series and shunt branches from the source resistance
// to the load, each branch the closed form of what the ladder holds (none of the analysis).
TEST(ExportedSecondTanks, RespondInNgspiceAsTheirHandWrittenChains) {
    using cd = std::complex<double>;
    using branch_z = cd (*)(cd);
    struct chain_branch {
        bool series;
        branch_z z;
    };
    static const auto L = [](double v, cd s) { return s * v; };
    static const auto C = [](double v, cd s) { return 1.0 / (s * v); };
    static const auto par = [](cd a, cd b) { return a * b / (a + b); };
    const struct {
        const char* name;
        std::unique_ptr<circuit> (*build)();
        double f1, f2;
        std::vector<chain_branch> chain;
    } cases[] = {
        {"second tank across a one-part series tank", second_tank_beside_one_part_series, 1e5, 1e7,
         {{false, [](cd s) { return C(2.8e-9, s); }},
          {true, [](cd s) { return par(C(0.6e-9, s), L(3e-6, s) + C(4e-9, s)); }},
          {false, [](cd s) { return C(4.0e-9, s); }},
          {true, [](cd s) { return par(L(7.0e-6, s), C(1.4e-9, s)); }},
          {false, [](cd s) { return C(2.5e-9, s); }}}},
        {"second tank under a one-part shunt branch", second_tank_beside_one_part_shunt, 1e5, 1e7,
         {{true, [](cd s) { return L(8e-6, s); }},
          {false, [](cd s) { return L(2e-6, s) + par(L(1e-6, s), C(-2e-9, s)); }},
          {true, [](cd s) { return L(8e-6, s); }},
          {false, [](cd s) { return C(2e-9, s); }}}},
        {"one-part tanks with losses and resistances", lossy_one_part_second_tanks, 1e5, 1e7,
         {{false, [](cd s) { return C(2.8e-9, s); }},
          {true, [](cd s) { return par(par(C(0.6e-9, s) + 0.7, cd(200)), L(3e-6, s) + C(4e-9, s)); }},
          {false, [](cd s) { return par(L(2e-6, s), cd(3e3)) + 2.0 + par(L(1.5e-6, s), C(1e-9, s)); }},
          {true, [](cd s) { return par(L(7.0e-6, s), C(1.4e-9, s)); }},
          {false, [](cd s) { return C(2.5e-9, s); }}}},
        {"second tank across the top half of a balanced series tank", second_tank_on_balanced_twin, 1e5, 1e7,
         {{false, [](cd s) { return C(2.8e-9, s); }},
          {true,
           [](cd s) {
               const cd half = par(L(4.0e-6, s), C(1.2e-9, s));
               return par(half, L(3e-6, s) + C(4e-9, s)) + half;
           }},
          {false, [](cd s) { return C(4.0e-9, s); }},
          {true, [](cd s) { return 2.0 * par(L(3.5e-6, s), C(2.8e-9, s)); }},
          {false, [](cd s) { return C(2.5e-9, s); }}}},
        {"second tank under a shunt tank's resistor", second_tank_on_shunt_tank, 2e6, 2e7,
         {{true, [](cd s) { return L(4e-7, s); }},
          {false,
           [](cd s) {
               const double w0 = 2 * M_PI * 1e7, cp = 3e-10, lp = 1 / (w0 * w0 * cp);
               return par(L(lp, s), C(cp, s)) + 3.0 + par(L(1.5e-7, s), C(6e-10, s));
           }},
          {true, [](cd s) { return L(4e-7, s); }}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<circuit> c = k.build();
        auto leg2 = legless(), leg3 = legless();
        export_bench bench;
        ASSERT_EQ(export_lumped_to_orvex(*c, *leg2, *leg3, false, sweep(k.f1, k.f2, 40)), export_result::built());
        const recorded_document doc = bench.host.document();
        const document_netlist n = write_document_netlist(doc.schematics.at(0));
        ASSERT_EQ(n.port_nodes.size(), 2u) << n.text;
        std::vector<int> nodes;
        for (const auto& [port, node] : n.port_nodes) nodes.push_back(node);
        const fixtures::node_simulation sim = fixtures::simulate_nodes(n.text, nodes);
        ASSERT_EQ(sim.points.size(), 41u) << sim.log << n.text;
        const double rs = static_cast<double>(c->rg + (c->cbal ? c->brg : 0)), rl = static_cast<double>(c->rl);
        double worst = 0;
        for (const auto& p : sim.points) {
            const cd s(0, 2 * M_PI * p.f);
            // From the load back to the source: the impedance looking towards the load and the
            // voltage ratio across each series branch.
            cd z = rl, h = 1;
            for (auto it = k.chain.rbegin(); it != k.chain.rend(); ++it) {
                if (it->series) {
                    h *= z / (z + it->z(s));
                    z += it->z(s);
                } else {
                    z = par(z, it->z(s));
                }
            }
            h *= z / (z + rs);
            worst = std::max(worst, std::abs(h - p.v[1]) / std::max(std::abs(h), std::abs(p.v[1])));
        }
        std::printf("%s: worst relative difference %.3g\n", k.name, worst);
        EXPECT_LE(worst, 1e-9) << n.text;
    }
}

// ---- the frame ---------------------------------------------------------------------------

// The bytes write_circuit_z_file gives for one side over the sweep's ends.
std::string z_file_bytes(const circuit& c, bool source, const sweep_settings& range) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* f = open_memstream(&buffer, &size);
    EXPECT_TRUE(write_circuit_z_file(f, c, source, z_file_range{range.minf, range.maxf}));
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// A three-row table from 2 to 8 MHz on the chosen sides (or the common list with lzmode).
void give_tables(circuit& c, bool source, bool load, bool common = false) {
    const long double w[] = {2 * pi * 2e6L, 2 * pi * 4e6L, 2 * pi * 8e6L};
    for (int k = 0; k < 3; ++k) {
        c.zsomega[k] = c.zlomega[k] = c.zomega[k] = w[k];
        c.zs[k] = complexl(40 + k, -3.0L * k);
        c.zl[k] = complexl(60 - k, 2.0L * k);
    }
    c.ntabzs = source ? 2 : -1;
    c.ntabzl = load ? 2 : -1;
    if (common) {
        c.lzmode = 1;
        c.ntab = 2;
    }
}

std::vector<std::string> temp_files(const export_bench& bench) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(bench.temp.path())) names.push_back(e.path().string());
    return names;
}

TEST(LumpedExportFrame, ResultKindsAndTheSchematicFrame) {
    struct frame_case {
        const char* name;
        bool in_error;
        bool no_host;
        bool nofreq;
        sweep_settings sweep;
        std::vector<double> frequencies;  // hertz
    } cases[] = {
        {"leg in error: no host contact", true, false, false, sweep(1e6, 1e8, 2), {}},
        {"no host", false, true, false, sweep(1e6, 1e8, 2), {}},
        {"linear sweep", false, false, false, sweep(1e6, 3e6, 2), {1e6, 2e6, 3e6}},
        {"log sweep 1, 10, 100 MHz", false, false, false, sweep(1e6, 1e8, 2, true), {1e6, 1e7, 1e8}},
        {"no points: one frequency at the lower end", false, false, false, sweep(1e6, 1e8, 0), {1e6}},
        {"Do Not Export Frequency Limits", false, false, true, sweep(1e6, 1e8, 2), {}},
    };
    for (const frame_case& fc : cases) {
        auto c = butterworth5_series();
        auto leg2 = legless(), leg3 = legless();
        c->disperr = fc.in_error;
        c->orvex_discretes.Taviknofreq = fc.nofreq;
        export_bench bench;
        if (fc.no_host) bench.host.policies().project_always_refused = true;
        const export_result r = export_lumped_to_orvex(*c, *leg2, *leg3, false, fc.sweep);
        const recorded_document doc = bench.host.document();
        if (fc.in_error) {
            EXPECT_EQ(r, export_result::leg_in_error()) << fc.name;
            EXPECT_TRUE(bench.host.calls().empty()) << fc.name;
            continue;
        }
        if (fc.no_host) {
            EXPECT_EQ(r, export_result::no_host()) << fc.name;
            EXPECT_TRUE(doc.schematics.empty()) << fc.name;
            continue;
        }
        EXPECT_EQ(r, export_result::built()) << fc.name;
        ASSERT_EQ(doc.schematics.size(), 1u) << fc.name;
        const recorded_schematic& s = doc.schematics[0];
        EXPECT_EQ(s.use_project_frequencies, fc.nofreq) << fc.name;
        ASSERT_EQ(s.frequencies.size(), fc.frequencies.size()) << fc.name;
        for (std::size_t k = 0; k < fc.frequencies.size(); ++k)
            EXPECT_NEAR(s.frequencies[k], fc.frequencies[k], 1e-9 * fc.frequencies[k]) << fc.name << " " << k;
        EXPECT_EQ(s.window_activations, 1) << fc.name;
        EXPECT_EQ(doc.simulations, 0) << fc.name;
        EXPECT_TRUE(bench.services.pauses.size() == 1) << fc.name;  // the one connection pause
        EXPECT_FALSE(host_export.orvex_ind_q_written || host_export.orvex_cap_q_written) << fc.name;
        EXPECT_TRUE(all_released(bench.host)) << fc.name;
    }
}

TEST(LumpedExportFrame, SimulateAsksBetweenTwoPauses) {
    for (const bool simulate : {false, true}) {
        auto c = butterworth5_series();
        auto leg2 = legless(), leg3 = legless();
        export_bench bench;
        ASSERT_EQ(export_lumped_to_orvex(*c, *leg2, *leg3, simulate, sweep(1e6, 1e8, 2)), export_result::built());
        EXPECT_EQ(bench.host.document().simulations, simulate ? 1 : 0);
        const std::vector<unsigned long> expected =
            simulate ? std::vector<unsigned long>{100, 100, 100} : std::vector<unsigned long>{100};
        EXPECT_EQ(bench.services.pauses, expected);
    }
}

TEST(LumpedExportFrame, NamesAndRenamedSchematics) {
    auto c = butterworth5_series();
    give_tables(*c, false, true);
    auto leg2 = legless(), leg3 = legless();
    export_bench bench;
    ASSERT_EQ(export_lumped_to_orvex(*c, *leg2, *leg3, false, sweep(1e6, 1e8, 2)), export_result::built());
    ASSERT_EQ(export_lumped_to_orvex(*c, *leg2, *leg3, false, sweep(1e6, 1e8, 2)), export_result::built());
    const recorded_document doc = bench.host.document();
    ASSERT_EQ(doc.schematics.size(), 2u);
    EXPECT_EQ(doc.schematics[1].name, "Pellarin Filter1");
    // The last export's name is the host's; the data files keep the name asked for.
    EXPECT_EQ(host_export.orvex_exported_schematic_name, "Pellarin Filter1");
    ASSERT_EQ(doc.data_files.size(), 2u);
    EXPECT_EQ(doc.data_files[1].name, "Pellarin Filter Port 2 Data");

    // A percent sign is taken literally.
    auto named = butterworth5_series();
    give_tables(*named, true, false);
    set_schematic_name(named->orvex_discretes, "100% band");
    export_bench other;
    ASSERT_EQ(export_lumped_to_orvex(*named, *leg2, *leg3, false, sweep(1e6, 1e8, 2)), export_result::built());
    ASSERT_EQ(other.host.document().data_files.size(), 1u);
    EXPECT_EQ(other.host.document().data_files[0].name, "100% band Port 1 Data");
    EXPECT_EQ(other.host.document().schematics[0].name, "100% band");
}

TEST(LumpedExportFrame, TerminationTablesBecomeDataFiles) {
    struct table_case {
        const char* name;
        bool source, load, common, refuse_import;
        std::vector<std::string> files;  // data-file names in import order
        const char* source_port;         // the first port's model
        const char* load_port;
    } cases[] = {
        {"load only", false, true, false, false, {"Pellarin Filter Port 2 Data"}, "PORT", "PORT_TN"},
        {"source only", true, false, false, false, {"Pellarin Filter Port 1 Data"}, "PORT_TN", "PORT"},
        {"one common list", false, false, true, false,
         {"Pellarin Filter Port 2 Data", "Pellarin Filter Port 1 Data"}, "PORT_TN", "PORT_TN"},
        {"failed import: plain ports", true, true, false, true, {}, "PORT", "PORT"},
    };
    for (const table_case& tc : cases) {
        auto c = butterworth5_series();
        give_tables(*c, tc.source, tc.load, tc.common);
        auto leg2 = legless(), leg3 = legless();
        export_bench bench;
        if (tc.refuse_import) bench.host.policies().refused_collections.insert("data_files");
        // A name left from an earlier export never reaches this one's ports.
        host_export.orvex_port1_data_name = host_export.orvex_port2_data_name = "\"stale\"";
        const sweep_settings range = sweep(1e6, 1e8, 2);
        ASSERT_EQ(export_lumped_to_orvex(*c, *leg2, *leg3, false, range), export_result::built()) << tc.name;
        const recorded_document doc = bench.host.document();
        ASSERT_EQ(doc.data_files.size(), tc.files.size()) << tc.name;
        for (std::size_t k = 0; k < tc.files.size(); ++k) {
            EXPECT_EQ(doc.data_files[k].name, tc.files[k]) << tc.name;
            const bool source = tc.files[k].find("Port 1") != std::string::npos;
            EXPECT_EQ(doc.data_files[k].bytes, z_file_bytes(*c, source, range)) << tc.name;
        }
        // The table starts above the sweep's lower end: a first row at 1 MHz repeats its value.
        if (!tc.files.empty()) { EXPECT_EQ(doc.data_files[0].bytes.find("1E+06 "), doc.data_files[0].bytes.find('\n') + 1) << tc.name << "\n" << doc.data_files[0].bytes; }
        const bool has1 = tc.source || tc.common, has2 = tc.load || tc.common;
        EXPECT_EQ(host_export.orvex_port1_data_name, has1 && !tc.refuse_import ? "\"Pellarin Filter Port 1 Data\"" : "")
            << tc.name;
        EXPECT_EQ(host_export.orvex_port2_data_name, has2 && !tc.refuse_import ? "\"Pellarin Filter Port 2 Data\"" : "")
            << tc.name;
        std::vector<std::string> ports;
        for (const recorded_element& e : doc.schematics.at(0).elements)
            if (e.model.rfind("PORT", 0) == 0) ports.push_back(e.model);
        ASSERT_EQ(ports.size(), 2u) << tc.name;
        EXPECT_EQ(ports[0], tc.source_port) << tc.name;
        EXPECT_EQ(ports[1], tc.load_port) << tc.name;
        EXPECT_TRUE(check_schematic(doc, doc.schematics[0]).clean()) << tc.name << "\n" << doc.text();
        // No temporary file is left behind.
        EXPECT_TRUE(temp_files(bench).empty()) << tc.name;
        EXPECT_TRUE(all_released(bench.host)) << tc.name;
    }
}

TEST(LumpedExportFrame, DiplexerCommonPortJunctionAndLegs) {
    for (const bool three : {false, true}) {
        auto leg1 = butterworth5_series(), leg2 = butterworth5_shunt(), leg3 = chebyshev5_current();
        for (circuit* leg : {leg1.get(), leg2.get(), leg3.get()}) {
            leg->param.diplex2 = three;
            leg->param.diplex = !three;
        }
        leg3->param.dipmid = three;
        const int s1 = lumped_schematic_scale(*leg1), s3 = lumped_schematic_scale(*leg3);
        const auto up100 = [](int v) { return (v + 99) / 100 * 100; };
        const int y3 = up100(s1 + 2600), y2 = three ? up100(s1 + 2600 + s3 + 800) : y3;
        const int p = three ? y3 : up100(y2 / 2);
        export_bench bench;
        ASSERT_EQ(export_lumped_to_orvex(*leg1, *leg2, *leg3, false, sweep(1e5, 1e7, 4)), export_result::built());
        const recorded_document doc = bench.host.document();
        const recorded_schematic& s = doc.schematics.at(0);
        // The common port at (0, P), the junction wire through it, vertical-first wires to each leg.
        ASSERT_FALSE(s.elements.empty());
        EXPECT_EQ(s.elements[0].model, "PORT");
        EXPECT_EQ(s.elements[0].x, 0);
        EXPECT_EQ(s.elements[0].y, p);
        EXPECT_TRUE(has_wire(s, {-1000, p, 200, p})) << doc.text();
        for (const int row : three ? std::vector<int>{0, y2, y3} : std::vector<int>{0, y2}) {
            if (row != p) { EXPECT_TRUE(has_wire(s, {200, p, 200, row})) << row << "\n" << doc.text(); }
            EXPECT_TRUE(has_wire(s, {200, row, 1000, row})) << row << "\n" << doc.text();
        }
        // A leg of a multiplexer writes no value equations; ports count on: 1 common, then the legs.
        int ports = 0;
        for (const recorded_element& e : s.elements) ports += e.model == "PORT";
        EXPECT_EQ(ports, three ? 4 : 3);
        const document_findings f = check_schematic(doc, s);
        EXPECT_TRUE(f.clean()) << doc.text();
        for (const std::string& d : f.dangling) ADD_FAILURE() << d;
        EXPECT_TRUE(all_released(bench.host));
    }
}

TEST(LumpedExportFrame, PartsNotDrawnYetAreRefusedBeforeTheHost) {
    constexpr const char* other = "Choose Another Topology and Try Again";
    const struct {
        const char* name;
        void (*mark)(circuit&);
        const char* line1;
        const char* line2;
    } cases[] = {
        {"pass element", [](circuit& c) { c.lpas[2] = 1; }, "Pass Elements do Not Export to Tavik Yet", other},
        {"table-held element ending at the load",
         [](circuit& c) {
             c.ipas[4] = 1;
             c.xpastyp[0] = circuit::capacitor;
             c.xpassiz[0] = 1e-12L;
         },
         "Pass Elements do Not Export to Tavik Yet", other},
        {"cross coupling", [](circuit& c) { c.lcross = 1; }, "Cross-Coupled Ladders do Not Export to Tavik Yet", other},
        {"ideal current source",
         [](circuit& c) {
             c.src = 'I';
             c.rg = 0;
         },
         "Ideal Current Sources do Not Export to Tavik, Whose Port Is a Voltage Behind a Resistance",
         "Enter a Source Resistance or Export a Series-First Ladder"},
        {"second tank under a two-part tank linked to its neighbour",
         [](circuit& c) {
             c.typ[2] = circuit::compound;
             c.tl[2] = 1e-8L;
             c.tc[2] = 1e-12L;
             c.tl2[2] = 2e-8L;
             c.tc2[2] = 3e-12L;
             c.ltank2[2] = 1;
             c.ires[2] = 1;
             c.ires[3] = -1;
         },
         "A Second Tank Under a Two-Part Tank Linked to Its Neighbour Has No Tavik Drawing", other},
        {"second tank on a tank linked to the position before",
         [](circuit& c) {
             c.typ[2] = circuit::compound;
             c.tl[2] = 1e-8L;
             c.tc[2] = 0;
             c.tl2[2] = 2e-8L;
             c.tc2[2] = 3e-12L;
             c.ltank2[2] = 1;
             c.ires[2] = -1;
             c.ires[1] = 1;
         },
         "A Second Tank on a Tank Linked to the Position Before It Has No Tavik Drawing", other},
        {"second tank on a series tank linked to its neighbour",
         [](circuit& c) {
             c.typ[3] = circuit::compound;
             c.tl[3] = 1e-8L;
             c.tc[3] = 0;
             c.tl2[3] = 2e-8L;
             c.tc2[3] = 3e-12L;
             c.ltank2[3] = 1;
             c.ires[3] = 1;
             c.ires[4] = -1;
         },
         "A Second Tank on a Series Tank Linked to Its Neighbour Has No Tavik Drawing", other},
        {"second tank on a coupled-coil position",
         [](circuit& c) {
             c.typ[2] = circuit::compound;
             c.tl[2] = 1e-8L;
             c.tc[2] = 1e-12L;
             c.tl2[2] = 2e-8L;
             c.tc2[2] = 3e-12L;
             c.ltank2[2] = 1;
             c.icoup[2] = 1;
         },
         "A Second Tank on a Coupled-Coil Position Has No Tavik Drawing", other},
        {"second tank on a cross-coupled position",
         [](circuit& c) {
             c.typ[2] = circuit::compound;
             c.tl[2] = 1e-8L;
             c.tc[2] = 1e-12L;
             c.tl2[2] = 2e-8L;
             c.tc2[2] = 3e-12L;
             c.ltank2[2] = 1;
             c.xcoup[2] = 1;
         },
         "A Second Tank on a Cross-Coupled Position Has No Tavik Drawing", other},
        {"second tank beside an empty tank",
         [](circuit& c) {
             c.typ[2] = circuit::compound;
             c.tl[2] = 0;
             c.tc[2] = 0;
             c.tl2[2] = 2e-8L;
             c.tc2[2] = 3e-12L;
             c.ltank2[2] = 1;
         },
         "A Second Tank Beside a Tank With No Inductor and No Capacitor Has No Tavik Drawing", other},
        {"balanced series tank of one part",
         [](circuit& c) {
             c.typ[3] = circuit::compound;
             c.tl[3] = c.btl[3] = 0;
             c.tc[3] = c.btc[3] = 1e-12L;
             c.lbal[3] = 1;
             c.cbal = 1;
         },
         "A Balanced Series Tank of One Part Has No Tavik Drawing", other},
        {"series equaliser of a resistance only",
         [](circuit& c) {
             c.lres = 1;
             c.ampcomp.lacomps = 1;
             c.ampcomp.serieseq[26] = 10;
         },
         "Amplitude Equalizers do Not Export to Tavik Yet", other},
    };
    for (const auto& rc : cases) {
        auto c = butterworth5_series();
        rc.mark(*c);
        auto leg2 = legless(), leg3 = legless();
        export_bench bench;
        const export_result r = export_lumped_to_orvex(*c, *leg2, *leg3, false, sweep(1e6, 1e8, 2));
        EXPECT_EQ(r.kind, export_result_kind::not_exportable) << rc.name;
        EXPECT_EQ(r.title, "Notice!") << rc.name;
        EXPECT_EQ(r.line1, rc.line1) << rc.name;
        EXPECT_EQ(r.line2, rc.line2) << rc.name;
        EXPECT_TRUE(bench.host.calls().empty()) << rc.name;
    }
    // What the refusals leave to the schematic: a second tank on a balanced series tank, beside
    // a one-part tank, and under a one-part shunt tank are drawn (their responses are held in
    // ngspice above); an ideal current source with a resistance exports as its Norton form.
    const struct {
        const char* name;
        void (*mark)(circuit&);
    } drawn[] = {
        {"balanced series tank", [](circuit& c) {
             c.typ[3] = circuit::compound;
             c.tl[3] = c.btl[3] = 1e-8L;
             c.tc[3] = c.btc[3] = 1e-12L;
             c.tl2[3] = 2e-8L;
             c.tc2[3] = 3e-12L;
             c.ltank2[3] = 1;
             c.lbal[3] = 1;
             c.cbal = 1;
         }},
        {"one-part tank", [](circuit& c) {
             c.typ[2] = circuit::compound;
             c.tl[2] = 0;
             c.tc[2] = 1e-12L;
             c.tl2[2] = 2e-8L;
             c.tc2[2] = 3e-12L;
             c.ltank2[2] = 1;
         }},
        {"one-part shunt tank linked to its neighbour", [](circuit& c) {
             c.typ[2] = circuit::compound;
             c.tl[2] = 1e-8L;
             c.tc[2] = 0;
             c.tl2[2] = 2e-8L;
             c.tc2[2] = 3e-12L;
             c.ltank2[2] = 1;
             c.ires[2] = 1;
             c.ires[3] = -1;
         }},
        {"current source with a resistance", [](circuit& c) { c.src = 'I'; }},
    };
    for (const auto& dc : drawn) {
        auto c = butterworth5_series();
        dc.mark(*c);
        EXPECT_TRUE(lumped_leg_unsupported(*c).empty()) << dc.name << ": " << lumped_leg_unsupported(*c).line1;
    }
}

}  // namespace
}  // namespace lumped_export_test_file
}  // namespace calvera::host

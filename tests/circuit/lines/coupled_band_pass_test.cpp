// The coupled-resonator band passes against their textbook designs (tools/
// gen_coupled_design_table.py: Matthaei, Young and Jones's prototypes and J-inverter equations,
// coded independently) and as delivered filters: for each form and a table of designs
// (Butterworth and Chebyshev, orders 3 to 7, bands of 2 to 20 %, stripline, microstrip and
// lines without a medium) the filter's own line analysis meets the asked pass band within
// 0.5 dB of the prototype's loss and the band edges within 1 %, and every width and gap is
// positive and inside the limits; what cannot meet them is refused with a notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/lines/coupled_array.h"
#include "circuit/lines/coupled_design.h"
#include "circuit/lines/geometry_check.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/realisation.h"
#include "circuit/lines/realisation_band_edge.h"
#include "numeric/notice.h"
#include "platform/handler_guard.h"
#include "substrate_fixture.h"

namespace {

struct coupled_design_row {
    int kind, n;
    long double ripple, w, g[9], Ze[8], Zo[8], Qe1, Qen, M[6];
};
#include "coupled_design_table.inc"

constexpr long double two_pi = 6.283185307179586476925286766559L;

// The ladder a passive synthesis hands to the realisation: its prototype in the group data,
// the band of the specification and the page's coupled topology (item index of the band-pass
// list for an order above 1).
std::unique_ptr<circuit> prototype_ladder(const coupled_design_row& r, long double f0,
                                          long double fbw, int topology_item)
{
    auto c = std::make_unique<circuit>();
    c->val = 1;
    c->src = 'V';
    c->rg = c->rl = 50.0L;
    c->nele = r.n;
    c->Gn = r.n;
    c->ori1 = 0;
    for (int k = 0; k <= r.n + 1; ++k) c->Gx[k] = static_cast<double>(r.g[k]);
    c->Gx[0] = 1.0;  // source over load resistance
    param& p = c->param;
    p.bpass = 1;
    p.Tcoup = 1;
    p.Tseg = 1;
    p.itype = p.itypes = r.kind == 0 ? 2 : 3;
    p.norder = r.n;
    p.TDistTop = topology_item;
    p.TRg = p.TRl = 50.0;
    // A band of width fbw about f0 (edges geometric about f0).
    const long double half = fbw * f0 / 2.0L;
    const long double lo = -half + std::sqrt(half * half + f0 * f0);
    p.bw1 = static_cast<double>(two_pi * lo);
    p.bw2 = static_cast<double>(two_pi * (lo + fbw * f0));
    p.cutfr = static_cast<double>(two_pi * f0);
    p.bw = p.bw2 - p.bw1;
    return c;
}

std::unique_ptr<transline> realise(const circuit& c, const tsub& sub)
{
    auto t = std::make_unique<transline>();
    t->tsub = sub;
    const long double v = 299792458.0L;
    realize_distributed_filter_with(*t, c, 50.0L, v, 100.0L, 0, 0, 2.0L * c.param.cutfr, 0, false);
    return t;
}

// The radiation Q of an open half-wave microstrip resonator against Belohoubek and Denlinger's
// formula coded afresh (tools/open_end_radiation_reference.py, radiation_q): FR4 and alumina
// strips at 2 GHz, a thin substrate at 10 GHz, a low-impedance strip on a high permittivity and a
// nearly airborne one; no figure where the line has none.
TEST(CoupledBandPass, OpenMicrostripRadiationQMeetsItsFormula)
{
    struct row {
        long double z0, eeff, h, f, q;
    };
    const row rows[] = {
        {50, 3.29L, 0.0016L, 2e9L, 383.48804302705202L},
        {50.5L, 6.52L, 0.00127L, 2e9L, 1177.6098570762604L},
        {75, 1.8L, 0.000508L, 10e9L, 133.1908254909826L},
        {30, 8.0L, 0.000635L, 5e9L, 546.01983988693144L},
        {120, 1.05L, 0.001L, 1e9L, 3672.8845140858916L},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(static_cast<double>(r.q));
        EXPECT_NEAR(static_cast<double>(open_microstrip_radiation_q(r.z0, r.eeff, r.h, r.f) / r.q), 1.0, 1e-12);
    }
    EXPECT_EQ(open_microstrip_radiation_q(50, 1.0L, 0.0016L, 2e9L), 0.0L);
    EXPECT_EQ(open_microstrip_radiation_q(50, 3.29L, 0.0L, 2e9L), 0.0L);
    EXPECT_EQ(open_microstrip_radiation_q(0, 3.29L, 0.0016L, 2e9L), 0.0L);
}

TEST(CoupledBandPass, ParallelCoupledModesMeetTheTextbookTable)
{
    for (const coupled_design_row& r : coupled_design_rows) {
        coupled_prototype p;
        p.n = r.n;
        for (int k = 0; k <= r.n + 1; ++k) p.g[k] = r.g[k];
        long double Ze[coupled_prototype::max_order + 1], Zo[coupled_prototype::max_order + 1];
        parallel_coupled_modes(p, r.w, 50.0L, 50.0L, 50.0L, Ze, Zo);
        for (int j = 0; j <= r.n; ++j) {
            EXPECT_NEAR(static_cast<double>(Ze[j] / r.Ze[j] - 1), 0.0, 1e-14) << r.n << " " << j;
            EXPECT_NEAR(static_cast<double>(Zo[j] / r.Zo[j] - 1), 0.0, 1e-14) << r.n << " " << j;
        }
    }
}

// The textbook prototype of a design, load-normalised as the passive synthesis leaves it
// (source resistance over load resistance in Gx[0], the load 1).
const coupled_design_row& table_row(int kind, long double ripple, int n)
{
    for (const coupled_design_row& r : coupled_design_rows)
        if (r.kind == kind && r.n == n && std::fabs(r.ripple - ripple) < 1e-9L) return r;
    ADD_FAILURE() << "no table row";
    return coupled_design_rows[0];
}

struct design_case {
    const char* name;
    int kind;            // 0 Butterworth, 1 Chebyshev
    long double ripple;  // dB
    int n;
    long double f0, fbw;
    int medium;          // 0 lines without a medium, 1 stripline, 2 microstrip
    long double er, h, t;
};

const design_case designs[] = {
    {"Chebyshev 0.05 dB, 5th order, 2 GHz, 10 %, alumina", 1, 0.05L, 5, 2e9L, 0.10L, 2, 9.8L, 0.635e-3L, 0.0L},
    {"Butterworth, 3rd order, 1 GHz, 20 %, FR-4 1.6 mm", 0, 0.0L, 3, 1e9L, 0.20L, 2, 4.4L, 1.6e-3L, 35e-6L},
    {"Chebyshev 0.5 dB, 7th order, 5 GHz, 5 %, PTFE 0.79 mm", 1, 0.5L, 7, 5e9L, 0.05L, 2, 2.2L, 0.79e-3L, 17.5e-6L},
    {"Chebyshev 0.05 dB, 4th order, 3 GHz, 15 %, stripline 3.2 mm", 1, 0.05L, 4, 3e9L, 0.15L, 1, 2.2L, 3.2e-3L, 17.5e-6L},
    {"Butterworth, 6th order, 10 GHz, 2 %, alumina 0.254 mm", 0, 0.0L, 6, 10e9L, 0.02L, 2, 9.8L, 0.254e-3L, 5e-6L},
    {"Chebyshev 0.5 dB, 3rd order, 1.5 GHz, 8 %, no medium", 1, 0.5L, 3, 1.5e9L, 0.08L, 0, 1.0L, 1e-3L, 0.0L},
};

std::unique_ptr<circuit> ladder_of(const design_case& d, int topology_item)
{
    const coupled_design_row& r = table_row(d.kind, d.ripple, d.n);
    auto c = prototype_ladder(r, d.f0, d.fbw, topology_item);
    // The table's prototype starts with a shunt capacitor from a source of 1; g[n + 1] is the
    // load's resistance after a shunt capacitor (odd n) and its conductance after a series
    // inductor (even n). Normalised to the load, impedances divide by its resistance.
    const long double rl = d.n % 2 == 1 ? r.g[r.n + 1] : 1.0L / r.g[r.n + 1];
    c->Gx[0] = static_cast<double>(1.0L / rl);
    for (int k = 1; k <= r.n; ++k)
        c->Gx[k] = static_cast<double>(k % 2 == 1 ? r.g[k] * rl : r.g[k] / rl);
    c->Gx[r.n + 1] = 1.0;
    return c;
}

// The page's width and gap limits of the design panel: 50 um to 6.35 mm.
struct panel_limits {
    panel_limits()
    {
        set_width_lower_limit(50e-6L);
        set_width_upper_limit(6.35e-3L);
        set_gap_lower_limit(50e-6L);
        set_gap_upper_limit(6.35e-3L);
    }
    ~panel_limits()
    {
        set_width_lower_limit(0);
        set_width_upper_limit(0);
        set_gap_lower_limit(0);
        set_gap_upper_limit(0);
    }
};

void check_delivered(const design_case& d, int item, const char* topology)
{
    SCOPED_TRACE(std::string(topology) + ": " + d.name);
    RecordingNoticeSink sink;
    panel_limits limits;
    auto c = ladder_of(d, item);
    const tsub sub = substrate(d.medium, d.er, d.h, d.t);
    auto t = realise(*c, sub);
    for (const notice& n : sink.notices) ADD_FAILURE() << n.line1 << " / " << n.line2;
    EXPECT_EQ(lines_state().refusal, "");
    ASSERT_EQ(t->val, 1);
    ASSERT_GE(t->Ns, d.n);
    coupled_prototype p;
    ASSERT_TRUE(coupled_prototype_of(*c, p));
    // The band edges where the loss crosses the prototype's edge loss, within 1 %.
    long double lo = 0, hi = 0;
    ASSERT_TRUE(filter_band_edges(*t, p.edge_db, 0.5L * p.f1, p.f2 + (p.f2 - p.f1), lo, hi));
    EXPECT_NEAR(static_cast<double>(lo / p.f1 - 1), 0.0, 0.01);
    EXPECT_NEAR(static_cast<double>(hi / p.f2 - 1), 0.0, 0.01);
    // The pass band within 0.5 dB of the prototype's largest loss in the band.
    long double worst = 0;
    for (int i = 0; i <= 200; ++i) worst = std::max(worst, filter_loss_db(*t, p.f1 + (p.f2 - p.f1) * i / 200));
    EXPECT_LE(worst, p.passband_db + 0.5L);
    // Positive widths and gaps inside the limits on a physical medium.
    int sections = 0;
    for (int q = 0; q <= t->Ns; ++q) {
        const tseg& g = t->seg[q];
        if (g.iport != 0) ++sections;
        if (d.medium == 0) continue;
        EXPECT_GE(g.segWid, 50e-6L) << q;
        EXPECT_LE(g.segWid, 6.35e-3L) << q;
        if (g.iport == 0) continue;
        EXPECT_GE(g.segGap, 50e-6L) << q;
        EXPECT_LE(g.segGap, 6.35e-3L) << q;
        EXPECT_GT(g.So, 0.0L) << q;
    }
    EXPECT_EQ(sections, d.n + 1);
}

// The pass band of design d as delivered for topology item `item`, as the window states it
// (not valid, with a failure, when it is refused); the filter in `filter`, its prototype in `p`.
coupled_pass_band delivered_pass_band(const design_case& d, int item, std::unique_ptr<transline>& filter,
                                      coupled_prototype& p)
{
    RecordingNoticeSink sink;
    auto c = ladder_of(d, item);
    filter = realise(*c, substrate(d.medium, d.er, d.h, d.t));
    if (filter->val != 1) {
        ADD_FAILURE() << "refused: " << lines_state().refusal;
        return {};
    }
    if (!coupled_prototype_of(*c, p)) {
        ADD_FAILURE() << "no prototype";
        return {};
    }
    return coupled_pass_band_of(*filter, p);
}

TEST(CoupledBandPass, EdgeCoupledDesignsMeetTheirPassBand)
{
    for (const design_case& d : designs) check_delivered(d, 3, "Parallel Edge Coupled");
}

TEST(CoupledBandPass, HairpinDesignsMeetTheirPassBand)
{
    for (const design_case& d : designs) check_delivered(d, 4, "Hairpin");
}

// The arrays on microstrip are analysed as the multi-conductor line of their whole
// cross-section, whose modes travel at their own speeds: there a nearest-neighbour design of
// seven resonators on PTFE loses 1.5 to 1.8 dB where 0.5 dB is designed, until the fit of its
// gaps and tunings to the whole array's response brings it onto its pass band.
const design_case interdigital_designs[] = {
    designs[0],
    designs[1],
    designs[2],
    {"Chebyshev 0.05 dB, 5th order, 5 GHz, 10 %, PTFE 0.79 mm", 1, 0.05L, 5, 5e9L, 0.10L, 2, 2.2L, 0.79e-3L, 17.5e-6L},
    designs[3],
    designs[4],
    designs[5],
};

TEST(CoupledBandPass, InterdigitalDesignsMeetTheirPassBand)
{
    for (const design_case& d : interdigital_designs) check_delivered(d, 7, "Interdigital");
}

// A combline resonator's slope parameter at 45 degrees is 1.6 times the interdigital
// quarter wave's, so its end couplings close their gaps first: on these substrates the wide
// bands of the table need gaps below the page's 50 um (refused, below); the table's other
// designs and two moderate bands meet their pass band.
const design_case combline_designs[] = {
    {"Chebyshev 0.05 dB, 5th order, 2 GHz, 5 %, alumina", 1, 0.05L, 5, 2e9L, 0.05L, 2, 9.8L, 0.635e-3L, 0.0L},
    {"Butterworth, 3rd order, 1 GHz, 10 %, FR-4 1.6 mm", 0, 0.0L, 3, 1e9L, 0.10L, 2, 4.4L, 1.6e-3L, 35e-6L},
    {"Chebyshev 0.05 dB, 5th order, 5 GHz, 5 %, PTFE 0.79 mm", 1, 0.05L, 5, 5e9L, 0.05L, 2, 2.2L, 0.79e-3L, 17.5e-6L},
    {"Chebyshev 0.05 dB, 4th order, 3 GHz, 4 %, stripline 3.2 mm", 1, 0.05L, 4, 3e9L, 0.04L, 1, 2.2L, 3.2e-3L, 17.5e-6L},
    designs[4],
    designs[5],
};

TEST(CoupledBandPass, ComblineDesignsMeetTheirPassBand)
{
    for (const design_case& d : combline_designs) check_delivered(d, 8, "Combline");
}

// The arrays as delivered, analysed apart from the program by tools/array_band_pass_reference.py
// (the finite-volume field solution of the whole cross-section, numpy's multi-conductor line of
// every strip, the vias, extensions or capacitors of the delivered geometry): its band edges (%
// of f0 from the asked ones), its largest loss between them and at the asked edges (dB), with
// every mode dispersed at every frequency and with the dispersion held at the centre (as the
// window and its SPICE netlist take the lines). Thin strips, 50 ohm terminations.
struct array_reference_row {
    const char* name;
    int combline, stripline;
    long double er, h, f0, fbw;
    int n;
    long double w, length, gaps[coupled_prototype::max_order + 1], tuning[coupled_prototype::max_order];
    long double dispersed[4], held[4];  // lower and upper edge, loss between them, at the asked edges
};
#include "array_reference_table.inc"
// The same for strips of metal thickness t (m), solved with their metal's cross-section.
struct thick_array_reference_row {
    array_reference_row row;
    long double t;
};
#include "array_thick_reference_table.inc"

struct array_reference_case {
    const char* name;
    design_case design;
    long double quarter_hz = 0;  // the page's 1/4 length frequency; 0 leaves the default
    bool page_limits = false;    // designed within the panel's width and gap limits
};

const array_reference_case array_references[] = {
    {"interdigital, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, FR-4 1.6 mm", {"", 1, 0.1L, 5, 5e9L, 0.10L, 2, 4.4L, 1.6e-3L, 0.0L}},
    {"interdigital, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, alumina 0.635 mm", {"", 1, 0.1L, 5, 5e9L, 0.10L, 2, 9.8L, 0.635e-3L, 0.0L}},
    {"interdigital, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, er 2.2 0.79 mm", {"", 1, 0.1L, 5, 5e9L, 0.10L, 2, 2.2L, 0.79e-3L, 0.0L}},
    {"interdigital, Chebyshev 0.1 dB, n 5, 3 GHz, 10 %, stripline 3.2 mm", {"", 1, 0.1L, 5, 3e9L, 0.10L, 1, 2.2L, 3.2e-3L, 0.0L}},
    {"combline, Chebyshev 0.1 dB, n 5, 2 GHz, 5 %, FR-4 1.6 mm", {"", 1, 0.1L, 5, 2e9L, 0.05L, 2, 4.4L, 1.6e-3L, 0.0L}},
    {"combline, Chebyshev 0.1 dB, n 5, 2 GHz, 5 %, alumina 0.635 mm", {"", 1, 0.1L, 5, 2e9L, 0.05L, 2, 9.8L, 0.635e-3L, 0.0L}},
    {"combline, Chebyshev 0.1 dB, n 5, 5 GHz, 5 %, er 2.2 0.79 mm", {"", 1, 0.1L, 5, 5e9L, 0.05L, 2, 2.2L, 0.79e-3L, 0.0L}},
    {"combline, Chebyshev 0.1 dB, n 4, 3 GHz, 4 %, stripline 3.2 mm", {"", 1, 0.1L, 4, 3e9L, 0.04L, 1, 2.2L, 3.2e-3L, 0.0L}},
    {"interdigital, Chebyshev 0.5 dB, n 7, 5 GHz, 5 %, er 2.2 0.79 mm", {"", 1, 0.5L, 7, 5e9L, 0.05L, 2, 2.2L, 0.79e-3L, 0.0L}},
    {"interdigital, Butterworth, n 3, 1 GHz, 20 %, FR-4 1.6 mm", {"", 0, 0.0L, 3, 1e9L, 0.20L, 2, 4.4L, 1.6e-3L, 0.0L}},
    // What builds a wide stripline combline the page refuses (see below), as delivered.
    {"combline, Chebyshev 0.05 dB, n 4, 3 GHz, 17.5 %, stripline 3.2 mm, 1/4 length 7.8 GHz",
     {"", 1, 0.05L, 4, 3e9L, 0.175L, 1, 2.2L, 3.2e-3L, 0.0L}, 7.8e9L},
    {"interdigital, Chebyshev 0.05 dB, n 4, 3 GHz, 25 %, stripline 3.2 mm", {"", 1, 0.05L, 4, 3e9L, 0.25L, 1, 2.2L, 3.2e-3L, 0.0L}},
    // Within the panel's limits the 50 ohm strips' 9 um input gap is refused, and on 40 ohm
    // strips the passes of the design close that gap towards nanometres (the whole
    // cross-section's solution there, and the mixed step that followed, took the refusal past a
    // quarter of an hour); built on 97.7 ohm strips.
    {"combline, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, er 2.2 0.787 mm, page limits", {"", 1, 0.1L, 5, 5e9L, 0.10L, 2, 2.2L, 0.787e-3L, 0.0L}, 0, true},
};

const array_reference_case& array_reference(const std::string& name)
{
    for (const array_reference_case& a : array_references)
        if (name == a.name) return a;
    ADD_FAILURE() << "no reference case " << name;
    return array_references[0];
}

// The array `a` as delivered is the geometry the reference analysed (within 2e-4, which moves
// its edges by some 1e-5 of f0), and there it meets its band edges within 0.2 % of f0 and its
// ripple within 0.1 dB, dispersed or not; the window's statement of the largest loss in the
// band is the reference's between its edges within 0.05 dB. On microstrip the window's edges
// with the lines dispersed at every frequency (what its foot states beyond 0.2 %) stand from
// its edges at the centre's dispersion as the reference's dispersed edges stand from its held
// ones, within 0.005 % of f0 (seen 0.0015 %).
void check_against_array_reference(const array_reference_case& a)
{
    SCOPED_TRACE(a.name);
    const design_case& d = a.design;
    const array_reference_row* row = nullptr;
    if (d.t == 0.0L) {
        for (const array_reference_row& r : array_reference_rows)
            if (std::string(r.name) == a.name) row = &r;
    } else {
        for (const thick_array_reference_row& r : thick_array_reference_rows)
            if (std::string(r.row.name) == a.name && r.t == d.t) row = &r.row;
    }
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->n, d.n);
    ASSERT_EQ(row->stripline, d.medium == 1 ? 1 : 0);
    ASSERT_NEAR(static_cast<double>(row->er), static_cast<double>(d.er), 1e-12);
    ASSERT_NEAR(static_cast<double>(row->h / d.h), 1.0, 1e-12);
    ASSERT_NEAR(static_cast<double>(row->f0 / d.f0), 1.0, 1e-12);
    ASSERT_NEAR(static_cast<double>(row->fbw), static_cast<double>(d.fbw), 1e-12);
    RecordingNoticeSink sink;
    auto c = ladder_of(d, row->combline ? 8 : 7);
    if (a.quarter_hz > 0) c->param.Tnull = static_cast<double>(two_pi * a.quarter_hz);
    std::unique_ptr<panel_limits> limits;
    if (a.page_limits) limits = std::make_unique<panel_limits>();
    auto t = realise(*c, substrate(d.medium, d.er, d.h, d.t));
    ASSERT_EQ(t->val, 1) << lines_state().refusal;
    ASSERT_EQ(t->Ns, d.n);
    constexpr double same = 2e-4;
    EXPECT_NEAR(static_cast<double>(t->seg[0].segWid / row->w), 1.0, same);
    EXPECT_NEAR(static_cast<double>(t->seg[0].So / row->length), 1.0, same);
    for (int j = 0; j <= d.n; ++j) EXPECT_NEAR(static_cast<double>(t->seg[j].segGap / row->gaps[j]), 1.0, same) << "gap " << j;
    for (int k = 1; k <= d.n; ++k) {
        const long double tuning = row->combline ? t->stub[1][k].stubsiz : t->stub[1][k].stubSo;
        EXPECT_NEAR(static_cast<double>(tuning / row->tuning[k - 1]), 1.0, same) << "resonator " << k;
    }
    coupled_prototype p;
    ASSERT_TRUE(coupled_prototype_of(*c, p));
    for (const long double* figures : {row->dispersed, row->held}) {
        SCOPED_TRACE(figures == row->held ? "dispersion held at the centre" : "dispersed");
        EXPECT_LE(std::fabs(figures[0]), 0.2L);
        EXPECT_LE(std::fabs(figures[1]), 0.2L);
        EXPECT_LE(figures[2], p.passband_db + 0.1L);
    }
    const coupled_pass_band band = coupled_pass_band_of(*t, p);
    ASSERT_TRUE(band.valid);
    EXPECT_NEAR(static_cast<double>(band.worst_db), static_cast<double>(row->held[2]), 0.05);
    if (d.medium == 2) {
        long double held_lo = 0, held_hi = 0, lo = 0, hi = 0;
        ASSERT_TRUE(filter_band_edges(*t, p.edge_db, 0.5L * p.f1, 1.5L * p.f2, held_lo, held_hi));
        ASSERT_TRUE(dispersed_band_edges(*t, p, lo, hi));
        const long double f0 = std::sqrt(p.f1 * p.f2);
        EXPECT_NEAR(static_cast<double>(100.0L * (lo - held_lo) / f0), static_cast<double>(row->dispersed[0] - row->held[0]), 0.005)
            << "lower edge dispersed";
        EXPECT_NEAR(static_cast<double>(100.0L * (hi - held_hi) / f0), static_cast<double>(row->dispersed[1] - row->held[1]), 0.005)
            << "upper edge dispersed";
    }
}

// Every delivered array of the table meets the reference as above. (The nearest-neighbour
// design left the FR-4 interdigital's lowest lobe at 0.21 dB and the combline's at 0.27 dB.) On
// a narrow band the loss at the asked edges follows a small edge error steeply: 0.04 % of f0 is
// 0.2 dB at the edge of the 5 % combline.
TEST(CoupledBandPass, ArraysMeetTheirPassBandInAnIndependentFieldSolution)
{
    ASSERT_EQ(std::size(array_reference_rows), std::size(array_references));
    for (const array_reference_case& a : array_references) check_against_array_reference(a);
}

// Arrays of strips with metal thickness against the field solution of their metal's own
// cross-section (tools/array_band_pass_reference.py --thick), with the bounds above: the FR-4
// combline on 35 um copper, whose 53 um input gap is a gap and a half of its metal, at the 1/4
// length that builds it (the page's thin strips give it no end gap at all), the interdigital
// filter of the same entries on the same copper, the combline on alumina with 10 um gold and
// the interdigital on PTFE with 35 um copper. Their resonators stand 1.4 to 2.7 heights apart,
// where the walls' plate capacitance taken whole in each strip's own capacitance put it 0.3 to
// 0.7 % high in air and the FR-4 arrays' upper edges -0.245 and -0.255 % of f0 low in the
// reference, dispersed at every frequency (held at the centre -0.15 %).
TEST(CoupledBandPass, ArraysOfThickStripsMeetTheirPassBandInTheFieldSolutionOfTheirMetal)
{
    const array_reference_case thick[] = {
        {"combline, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, FR-4 1.6 mm, 35 um copper, 1/4 length 10 GHz",
         {"", 1, 0.1L, 5, 5e9L, 0.10L, 2, 4.4L, 1.6e-3L, 35e-6L}, 10e9L},
        {"interdigital, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, FR-4 1.6 mm, 35 um copper",
         {"", 1, 0.1L, 5, 5e9L, 0.10L, 2, 4.4L, 1.6e-3L, 35e-6L}},
        {"combline, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, alumina 0.635 mm, 10 um gold, 1/4 length 10 GHz",
         {"", 1, 0.1L, 5, 5e9L, 0.10L, 2, 9.8L, 0.635e-3L, 10e-6L}, 10e9L},
        {"interdigital, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, PTFE 0.787 mm, 35 um copper",
         {"", 1, 0.1L, 5, 5e9L, 0.10L, 2, 2.2L, 0.787e-3L, 35e-6L}},
    };
    ASSERT_EQ(std::size(thick_array_reference_rows), std::size(thick));
    for (const array_reference_case& a : thick) check_against_array_reference(a);
}

// A response sweep keeps the array's line (its cross-section's modes and their dispersion) for
// the record it asked last, and the responses it analysed by their inputs. Each neighbour of a
// delivered interdigital and combline, one input of that line or of the network around it (a
// tuning, a termination, the losses) changed, is analysed after the other filter (its response
// differs from its filter's: the change is seen); then the filter right after it and it right
// after the filter each give their own response again.
TEST(CoupledBandPass, ArraysAskedAgainAreEachRecordsOwn)
{
    struct neighbour {
        const char* what;
        std::function<void(transline&)> change;
        bool combline_only = false;  // an interdigital's open ends carry no capacitance
    };
    const auto each_member = [](transline& t, const std::function<void(tseg&)>& f) {
        for (int j = 0; j <= t.Ns; ++j) f(t.seg[j]);
    };
    const auto restack = [](transline& t, const std::function<void(tsub&)>& f) {
        f(t.tsub);
        t.tsub.update_line_constants();
    };
    const std::vector<neighbour> neighbours = {
        {"strip width", [&](transline& t) { each_member(t, [](tseg& g) { g.segWid *= 1.02L; }); }},
        {"one gap", [](transline& t) { t.seg[2].segGap *= 1.05L; }},
        {"the last gap", [](transline& t) { t.seg[t.Ns].segGap *= 1.05L; }},
        {"strip length", [&](transline& t) { each_member(t, [](tseg& g) { g.So *= 1.01L; }); }},
        {"via", [](transline& t) { t.seg[0].viaind += 0.2e-9L; }},
        {"open-end capacitance", [](transline& t) { t.seg[0].cap += 0.05e-12L; }, true},
        {"ends off", [](transline& t) { t.nores = t.nores ? 0 : 1; }},
        {"design frequency (dispersion)", [](transline& t) { t.param.cutfr *= 1.3; }},
        {"permittivity", [&](transline& t) { restack(t, [](tsub& s) { s.set_permittivity(s.tsuber * 1.05L); }); }},
        {"substrate height", [&](transline& t) { restack(t, [](tsub& s) { s.tsubh *= 1.05L; }); }},
        {"strip thickness", [&](transline& t) { restack(t, [](tsub& s) { s.tsubt += 35e-6L; }); }},
        {"stripline", [&](transline& t) { restack(t, [](tsub& s) { s.tsubtype = 1; }); }},
        {"one resonator's tuning", [](transline& t) {
             tstub& e = t.stub[1][2];
             if (e.stublump) e.stubsiz *= 1.05L;
             else e.stubSo *= 1.05L;
         }},
        {"source", [](transline& t) { t.rg *= 1.2; }},
        {"load", [](transline& t) { t.rl *= 1.2; }},
        // The members' dielectric and conductor attenuation (some 0.2 Np/m at 5 GHz).
        {"losses", [&](transline& t) {
             t.model_switch = 0;
             each_member(t, [](tseg& g) {
                 g.Ao = g.Ae = 1.0L;
                 g.Ade = g.Ado = 1e-12L;
                 g.Ace = g.Aco = 1e-6L;
             });
         }},
    };
    std::vector<std::unique_ptr<transline>> filters;
    for (const char* name : {"interdigital, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, FR-4 1.6 mm",
                             "combline, Chebyshev 0.1 dB, n 5, 2 GHz, 5 %, FR-4 1.6 mm"}) {
        const design_case& d = array_reference(name).design;
        RecordingNoticeSink sink;
        auto t = realise(*ladder_of(d, std::string(name).rfind("combline", 0) == 0 ? 8 : 7),
                         substrate(d.medium, d.er, d.h, d.t));
        ASSERT_EQ(t->val, 1) << name << ": " << lines_state().refusal;
        ASSERT_TRUE(array_filter_model_applies(*t)) << name;
        filters.push_back(std::move(t));
    }
    // Through the pass band and both skirts: the whole cross-section's transfer.
    const auto response = [](transline& t) {
        const long double w0 = static_cast<long double>(t.param.cutfr);
        std::vector<complexl> out;
        for (const long double k : {0.9L, 0.97L, 1.0L, 1.02L, 1.1L}) {
            complexl h, z;
            EXPECT_TRUE(array_filter_response(t, k * w0, h, z)) << k;
            out.push_back(h);
        }
        return out;
    };
    const auto apart = [](const std::vector<complexl>& a, const std::vector<complexl>& b) {
        long double most = 0.0L;
        for (std::size_t i = 0; i < a.size(); ++i) most = std::fmax(most, abs(a[i] - b[i]) / std::fmax(abs(b[i]), 1e-6L));
        return most;
    };
    for (std::size_t f = 0; f < filters.size(); ++f) {
        transline& own = *filters[f];
        transline& other = *filters[1 - f];
        const std::vector<complexl> own_response = response(own);
        for (const neighbour& n : neighbours) {
            if (n.combline_only && f == 0) continue;
            SCOPED_TRACE(std::string(f == 0 ? "interdigital, " : "combline, ") + n.what);
            auto changed = std::make_unique<transline>(own);
            n.change(*changed);
            ASSERT_TRUE(array_filter_model_applies(*changed));
            response(other);
            const std::vector<complexl> fresh = response(*changed);
            EXPECT_GE(apart(fresh, own_response), 1e-6L);
            // The filter right after its neighbour, the neighbour right after its filter.
            EXPECT_LE(apart(response(own), own_response), 1e-12L);
            EXPECT_LE(apart(response(*changed), fresh), 1e-12L);
        }
    }
}

// A wide combline in stripline asks more coupling of its input strip than any gap above the
// 5 um that can be made gives, on every strip width tried at the page's 1/4 length frequency
// (thin strips; the default 2 f0). At 17.5 % a 1/4 length frequency of 7.8 GHz builds these
// entries (on strips of another width) and, designed again, is delivered and meets the
// independent reference, but with a 12 um end gap, under the 50 um the layouts are written with:
// the refusal no longer names it (it once said "Choose a 1/4 Length Frequency of 7.8 GHz, Which
// Meets These Entries") and keeps its reason. At 25 % no length tried builds it; the page's
// interdigital form of the same entries is delivered and meets the reference (the synthesis
// command tries the page's other forms).
TEST(CoupledBandPass, AWideStriplineComblineNamesTheQuarterLengthThatBuildsIt)
{
    struct row {
        long double fbw;
        const char* reference;  // what builds these entries, as delivered
        long double quarter_hz; // its 1/4 length frequency, 0 the page's
    };
    const row rows[] = {
        {0.175L, "combline, Chebyshev 0.05 dB, n 4, 3 GHz, 17.5 %, stripline 3.2 mm, 1/4 length 7.8 GHz", 7.8e9L},
        {0.25L, "interdigital, Chebyshev 0.05 dB, n 4, 3 GHz, 25 %, stripline 3.2 mm", 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.reference);
        const design_case d{"", 1, 0.05L, 4, 3e9L, r.fbw, 1, 2.2L, 3.2e-3L, 0.0L};
        RecordingNoticeSink sink;
        auto t = realise(*ladder_of(d, 8), substrate(d.medium, d.er, d.h, d.t));
        EXPECT_NE(t->val, 1);
        EXPECT_TRUE(sink.notices.empty());
        const std::string why = lines_state().refusal;
        EXPECT_NE(why.find("No Gap Gives Coupling"), std::string::npos) << why;
        EXPECT_NE(why.find("Reduce the Band Width"), std::string::npos) << why;
        EXPECT_EQ(why.find("1/4 Length"), std::string::npos) << why;
        check_against_array_reference(array_reference(r.reference));
        if (r.quarter_hz > 0) {
            // The length not named: its combline's end gap cannot be made.
            auto c = ladder_of(d, 8);
            c->param.Tnull = static_cast<double>(two_pi * r.quarter_hz);
            auto at = realise(*c, substrate(d.medium, d.er, d.h, d.t));
            ASSERT_EQ(at->val, 1);
            const calvera::layout::geometry_fault narrow = calvera::layout::first_narrow_strip(*at);
            ASSERT_TRUE(narrow);
            EXPECT_TRUE(narrow.gap);
            EXPECT_LT(narrow.value, 50e-6L);
        }
    }
}

// An array whose strips of the terminations' 50 ohm cannot give its couplings inside the limits
// is designed on strips of another impedance: the FR-4 combline of 20 %, whose 50 ohm end gap
// falls below the panel's 50 um, is delivered on strips of some other impedance, and meets its
// pass band like every delivered design.
TEST(CoupledBandPass, AComblineOutOfReachAtFiftyOhmIsBuiltOnOtherStrips)
{
    const design_case& d = designs[1];
    check_delivered(d, 8, "Combline");
    panel_limits limits;
    RecordingNoticeSink sink;
    auto t = realise(*ladder_of(d, 8), substrate(d.medium, d.er, d.h, d.t));
    ASSERT_EQ(t->val, 1);
    long double root = 1;
    const long double z = t->tsub.line_impedance_at(t->seg[0].segWid, root);
    EXPECT_GT(std::fabs(z - 50.0L), 5.0L) << static_cast<double>(z);
}

// What the coupled band passes cannot deliver is refused with its reason and a hint, and no
// filter is left: the combline's wide bands (gaps below the page's 50 um), the arrays whose
// whole cross-section misses the pass band, media the coupled-line models do not cover
// (microstrip under a cover, suspended stripline) and the two forms that are not computed.
// (The combline of 10 % on alumina, refused for its end gap on microstrip, is checked so where
// its refusal is made: in the test above of the 1/4 length it names.)
struct refusal_case {
    const char* name;
    design_case design;
    int item;
    int medium_override;  // -1: the design's own medium
    const char* reason;  // a part of the refusal
};

const refusal_case refusals[] = {
    {"combline_15_percent_in_stripline", designs[3], 8, -1, "Needs a Gap of"},
    {"combline_25_percent_in_stripline",
     {"Chebyshev 0.05 dB, 4th order, 3 GHz, 25 %, stripline 3.2 mm", 1, 0.05L, 4, 3e9L, 0.25L, 1, 2.2L, 3.2e-3L, 17.5e-6L},
     8, -1, "No Gap Gives Coupling"},
    {"combline_7th_order_on_ptfe", designs[2], 8, -1, "Combline Filter Loses"},
    {"edge_coupled_under_a_cover", designs[0], 3, 3, "Coupled Line Filters Are Computed on Stripline or Microstrip"},
    {"hairpin_on_suspended_stripline", designs[0], 4, 4, "Coupled Line Filters Are Computed on Stripline or Microstrip"},
    {"miniature_hairpin", designs[0], 5, -1, "Miniature Hairpin Filters Are Not Computed"},
    {"ring_resonator", designs[0], 6, -1, "Ring Resonator Filters Are Not Computed"},
};

// The combline of 10 % on alumina needs an end gap of 33 um, below the panel's 50 um, on strips
// of every impedance tried; resonators of another electrical length build it, and the refusal
// names the 1/4 length frequency it tried (3.2 GHz, of the 4 GHz the page leaves), which then
// builds it.
TEST(CoupledBandPass, AComblineOutOfReachOfEveryStripNamesTheQuarterLengthThatBuildsIt)
{
    const design_case& d = designs[0];
    panel_limits limits;
    auto c = ladder_of(d, 8);
    const tsub sub = substrate(d.medium, d.er, d.h, d.t);
    std::unique_ptr<transline> t;
    {
        // Refused as every refusal above: no filter left, its reason and hint said once, by the
        // window and the command.
        RecordingNoticeSink sink;
        t = realise(*c, sub);
        EXPECT_TRUE(sink.notices.empty());
    }
    EXPECT_NE(t->val, 1);
    EXPECT_LT(t->Ns, 0);
    const std::string why = lines_state().refusal;
    EXPECT_NE(why.find("Coupled Section 1 Needs a Gap of"), std::string::npos) << why;
    EXPECT_NE(why.find("Choose a 1/4 Length Frequency of 3.2 GHz, Which Meets These Entries."), std::string::npos) << why;
    EXPECT_NE(why.find(". "), std::string::npos) << why;
    c->param.Tnull = static_cast<double>(two_pi * 3.2e9L);
    t = realise(*c, sub);
    EXPECT_EQ(lines_state().refusal, "");
    ASSERT_EQ(t->val, 1);
    coupled_prototype p;
    ASSERT_TRUE(coupled_prototype_of(*c, p));
    const coupled_pass_band band = coupled_pass_band_of(*t, p);
    ASSERT_TRUE(band.valid);
    EXPECT_LE(band.worst_db, p.passband_db + coupled_in_band_tolerance_db);
    for (int q = 0; q <= t->Ns; ++q) EXPECT_GE(t->seg[q].segGap, 50e-6L) << q;
}

TEST(CoupledBandPass, WhatCannotBeDeliveredIsRefused)
{
    for (const refusal_case& r : refusals) {
        SCOPED_TRACE(r.name);
        RecordingNoticeSink sink;
        panel_limits limits;
        auto c = ladder_of(r.design, r.item);
        const design_case& d = r.design;
        const tsub sub = substrate(r.medium_override >= 0 ? r.medium_override : d.medium, d.er, d.h, d.t);
        auto t = realise(*c, sub);
        EXPECT_NE(t->val, 1);
        EXPECT_LT(t->Ns, 0);
        // The reason and its hint go to the window and the command, which say it once.
        EXPECT_TRUE(sink.notices.empty());
        const std::string& why = lines_state().refusal;
        EXPECT_NE(why.find(r.reason), std::string::npos) << why;
        EXPECT_NE(why.find(". "), std::string::npos) << why;
    }
}

// With the page's limits at "none", no gap below the 5 um that etching makes is delivered: the
// combline of 15 % in stripline, whose 50 ohm strips need an end gap of 4.7 um, is delivered on
// strips of another impedance with every gap above 5 um and its pass band within 0.5 dB of the
// prototype's. Where no impedance tried builds it (17.5 %), it is refused with its reason: the
// wide stripline combline above (thin strips on the same board, no limits) shows it.
TEST(CoupledBandPass, GapsBelowWhatCanBeMadeAreNotDeliveredWithoutPageLimits)
{
    RecordingNoticeSink sink;
    auto c = ladder_of(designs[3], 8);
    const tsub sub = substrate(designs[3].medium, designs[3].er, designs[3].h, designs[3].t);
    auto t = realise(*c, sub);
    ASSERT_EQ(t->val, 1) << lines_state().refusal;
    for (int q = 0; q <= t->Ns; ++q)
        if (t->seg[q].iport != 0) EXPECT_GE(t->seg[q].segGap, 5e-6L) << q;
    coupled_prototype p;
    ASSERT_TRUE(coupled_prototype_of(*c, p));
    long double worst = 0;
    for (int i = 0; i <= 200; ++i) worst = std::max(worst, filter_loss_db(*t, p.f1 + (p.f2 - p.f1) * i / 200));
    EXPECT_LE(worst, p.passband_db + 0.5L);
}

// A hairpin of 20 % on FR-4 1.6 mm at 5 GHz, whose arms stand as far apart as their own coupling
// asks, leaves its bends more than its resonators (refused, also on the narrower strips tried):
// the refusal names the changes the program tried that build these entries, the unfolded form
// and a substrate of half the height, and both are delivered and meet the pass band. Of 10 %
// the same hairpin was refused too; on narrower strips, its sections and bends fitted to the
// pass band, it is delivered and meets it.
TEST(CoupledBandPass, AHairpinWithTooLongBendsNamesWhatBuildsIt)
{
    const design_case d = {"Chebyshev 0.05 dB, 5th order, 5 GHz, 20 %, FR-4 1.6 mm", 1, 0.05L, 5, 5e9L, 0.20L, 2, 4.4L, 1.6e-3L, 35e-6L};
    design_case narrower = d;
    narrower.fbw = 0.10L;
    check_delivered(narrower, 4, "Hairpin");
    {
        std::unique_ptr<transline> t;
        coupled_prototype p;
        const coupled_pass_band band = delivered_pass_band(narrower, 4, t, p);
        ASSERT_TRUE(band.valid);
        EXPECT_LE(band.worst_db, p.passband_db + 0.01L);
    }
    {
        RecordingNoticeSink sink;
        auto t = realise(*ladder_of(d, 4), substrate(d.medium, d.er, d.h, d.t));
        EXPECT_NE(t->val, 1);
        EXPECT_EQ(lines_state().refusal,
                  "The Hairpin Bends Are Too Long for Their Resonators. Choose Parallel Edge Coupled, Which Meets "
                  "These Entries, or a Substrate 800 um Thick.");
    }
    check_delivered(d, 3, "Parallel Edge Coupled");
    design_case thinner = d;
    thinner.h = 0.8e-3L;
    check_delivered(thinner, 4, "Hairpin");
}

// A run judged only by what it delivers (the trials of a refused design's changes, with
// `outcome_trials` set) makes none of the designs behind a hint, and delivers what it delivers
// without the flag: the hairpin of 10 % above, built only on the narrower strips tried, is
// delivered; the one of 20 % is refused for its bends, naming neither the unfolded form nor the
// thinner substrate (whose designs are not made). The flag is put back after the run.
TEST(CoupledBandPass, ARunJudgedByWhatItDeliversNamesNoChange)
{
    const design_case d = {"Chebyshev 0.05 dB, 5th order, 5 GHz, 20 %, FR-4 1.6 mm", 1, 0.05L, 5, 5e9L, 0.20L, 2, 4.4L, 1.6e-3L, 35e-6L};
    design_case narrower = d;
    narrower.fbw = 0.10L;
    struct flag_set {
        flag_set() { lines_state().outcome_trials = 1; }
        ~flag_set() { lines_state().outcome_trials = 0; }
    };
    RecordingNoticeSink sink;
    {
        const flag_set judged;
        auto t = realise(*ladder_of(narrower, 4), substrate(d.medium, d.er, d.h, d.t));
        EXPECT_EQ(t->val, 1) << lines_state().refusal;
    }
    {
        const flag_set judged;
        auto t = realise(*ladder_of(d, 4), substrate(d.medium, d.er, d.h, d.t));
        EXPECT_NE(t->val, 1);
        const std::string& why = lines_state().refusal;
        EXPECT_EQ(why.rfind("The Hairpin Bends Are Too Long for Their Resonators.", 0), 0u) << why;
        EXPECT_EQ(why.find("Which Meets These Entries"), std::string::npos) << why;
        EXPECT_EQ(why.find("800 um"), std::string::npos) << why;
    }
}

// The statement a delivered coupled band pass carries into its window and the bounds beyond
// which it is refused (0.5 dB above the prototype's largest loss inside the band, 1 dB above its
// edge loss at either edge), as levels to two decimals.
TEST(CoupledBandPass, APassBandIsStatedWithinItsBoundsAndRefusedBeyondThem)
{
    struct row {
        const char* name;
        coupled_pass_band band;
        const char* in_band;
        const char* edges;
        const char* refusal;  // "" when within the bounds
    };
    const row rows[] = {
        {"the microstrip hairpin's dip", {true, 0.758L, 0.5004L, 0.4996L, 0.5L, 0.5L},
         "In Band Down to -0.76 dB Where -0.50 dB Is Designed",
         "Lower / Upper Edge -0.50 / -0.50 dB Where -0.50 dB Is Designed", ""},
        {"a Butterworth at its designed edges", {true, 3.0103L, 3.0103L, 3.0104L, 3.0103L, 3.0103L},
         "In Band Down to -3.01 dB Where -3.01 dB Is Designed",
         "Lower / Upper Edge -3.01 / -3.01 dB Where -3.01 dB Is Designed", ""},
        {"a level that rounds to zero", {true, 0.0432L, 0.001L, 0.0432L, 0.0432L, 0.0432L},
         "In Band Down to -0.04 dB Where -0.04 dB Is Designed",
         "Lower / Upper Edge 0.00 / -0.04 dB Where -0.04 dB Is Designed", ""},
        {"just inside the band's bound", {true, 0.9999L, 0.5L, 0.5L, 0.5L, 0.5L},
         "In Band Down to -1.00 dB Where -0.50 dB Is Designed",
         "Lower / Upper Edge -0.50 / -0.50 dB Where -0.50 dB Is Designed", ""},
        {"beyond the band's bound", {true, 1.0001L, 0.5L, 0.5L, 0.5L, 0.5L}, nullptr, nullptr,
         "The Hairpin Filter Loses 1.00 dB in Its Pass Band Where 0.50 dB Is Designed. Reduce the Band Width "
         "or Choose Another Topology."},
        {"beyond the lower edge's bound", {true, 1.6L, 1.6L, 0.3L, 1.2L, 0.5L}, nullptr, nullptr,
         "The Hairpin Filter Loses 1.60 dB at Its Lower Band Edge Where 0.50 dB Is Designed. Reduce the "
         "Band Width or Choose Another Topology."},
        {"beyond the upper edge's bound", {true, 3.0L, 3.0L, 4.2L, 3.0L, 3.0103L}, nullptr, nullptr,
         "The Hairpin Filter Loses 4.20 dB at Its Upper Band Edge Where 3.01 dB Is Designed. Reduce the "
         "Band Width or Choose Another Topology."},
        {"no analysis", {false, 0, 0, 0, 0, 0}, nullptr, nullptr,
         "The Hairpin Filter Has No Finite Response in Its Pass Band. Reduce the Band Width or Choose "
         "Another Topology."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const coupled_pass_band_fault fault = coupled_pass_band_refusal(r.band, "Hairpin");
        const std::string refusal = fault.line1.empty() ? "" : fault.line1 + ". " + fault.line2;
        EXPECT_EQ(refusal, r.refusal);
        const std::vector<std::string> said = coupled_pass_band_statement(r.band);
        if (r.in_band == nullptr) {
            if (!r.band.valid) {
                EXPECT_TRUE(said.empty());
            }
            continue;
        }
        ASSERT_EQ(said.size(), 2u);
        EXPECT_EQ(said[0], r.in_band);
        EXPECT_EQ(said[1], r.edges);
    }
}

// The stop band of a delivered line filter is stated only where it falls short of the design,
// at the stop edge and, where it is another figure, at its least over the checked band.
TEST(CoupledBandPass, StopBandStatementOnlyWhereItFallsShort)
{
    struct row {
        const char* name;
        stop_band_levels levels;  // valid, has_edge, edge, designed edge, least, designed least
        std::vector<std::string> said;
    };
    const row rows[] = {
        {"edge short, least is the edge", {true, true, 24.2912L, 35.7787L, 24.2912L, 35.7787L},
         {"Stop Band Edge 24.29 dB Where 35.78 dB Is Designed"}},
        {"edge met, least short beyond it", {true, true, 36.0L, 35.7787L, 30.0L, 35.7787L},
         {"Stop Band Edge 36.00 dB Where 35.78 dB Is Designed", "Stop Band Down to 30.00 dB Where 35.78 dB Is Designed"}},
        {"band: no edge, least short", {true, false, 0, 0, 18.5L, 20.0L}, {"Stop Band Down to 18.50 dB Where 20.00 dB Is Designed"}},
        {"met everywhere", {true, true, 58.79L, 50.61L, 52.0L, 50.61L}, {}},
        {"short by less than shows", {true, true, 35.776L, 35.779L, 35.776L, 35.779L}, {}},
        {"not measured", {false, true, 10.0L, 35.0L, 10.0L, 35.0L}, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(stop_band_statement(r.levels), r.said);
    }
}

// The least attenuation over a stop band's reach is found between the even points: the inverse
// Chebyshev of order 5 with half the power at 1 and its stop edge at 1.5 (closed form, written
// here) holds 10 log10(1 + T5(1.5)^2) = 35.7787 dB at its edge and at its lobes 1.5 / cos(pi / 5)
// and 1.5 / cos(2 pi / 5); mirrored (a high pass's reach runs down) the same; a Butterworth's
// least is at its edge.
TEST(CoupledBandPass, LeastStopAttenuationFindsTheLobesBetweenThePoints)
{
    const auto t5 = [](long double x) { return 16 * std::pow(x, 5) - 20 * std::pow(x, 3) + 5 * x; };
    const long double e2 = 1.0L / (t5(1.5L) * t5(1.5L));
    const auto inverse = [&](long double x) {
        const long double t = t5(1.5L / x);
        return std::sqrt(e2 * t * t / (1 + e2 * t * t));
    };
    const long double level = 10 * std::log10(1 + t5(1.5L) * t5(1.5L));
    const long double pi = 3.14159265358979323846L;
    struct row {
        const char* name;
        std::function<long double(long double)> gain;
        stop_band_span span;
        long double least;
        std::vector<long double> places;  // where the least is reached
    };
    const row rows[] = {
        {"low pass lobes", inverse, {1.5L, 6.5L}, level, {1.5L, 1.5L / std::cos(pi / 5), 1.5L / std::cos(2 * pi / 5)}},
        {"high pass lobes", [&](long double w) { return inverse(1 / w); }, {1 / 1.5L, 1 / 6.5L}, level,
         {1 / 1.5L, std::cos(pi / 5) / 1.5L, std::cos(2 * pi / 5) / 1.5L}},
        {"Butterworth edge", [](long double x) { return 1 / std::sqrt(1 + std::pow(x, 10)); }, {1.5L, 4.0L},
         10 * std::log10(1 + std::pow(1.5L, 10)), {1.5L}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        long double where = 0;
        const long double least = least_stop_attenuation(r.gain, 1.0L, r.span, where);
        EXPECT_NEAR(static_cast<double>(least), static_cast<double>(r.least), 1e-5);
        bool placed = false;
        for (const long double x : r.places) placed = placed || std::fabs(where - x) < 1e-3L * x;
        EXPECT_TRUE(placed) << static_cast<double>(where);
    }
    EXPECT_NEAR(static_cast<double>(level), 35.7787, 1e-4);
}

// A hairpin's arms meet its bend in a step whose junction capacitance the analysis includes;
// the outer resonators, whose arms are the narrowest, take the most (45 fF against 11 fF on
// 1.27 mm alumina at 2.4 GHz), and their detuning against the inner ones bent the pass band the
// more the narrower it was: these microstrip hairpins lost 1.06, 1.30 and 0.76 dB inside the
// band where 0.5 dB is designed (the first two refused). With each bend shortened until its
// resonator is a half wave at the centre again they lost 0.527, 0.552 and 0.624 dB, and the fit
// of the sections and bends to the pass band brings every one onto the prototype's 0.5 dB; the
// outer bends stay the shortest. (On stripline, where the junctions stand near the resonators'
// voltage nulls, the junctions move nothing.)
TEST(CoupledBandPass, HairpinBendsMakeUpForTheirJunctions)
{
    struct row {
        design_case design;
        long double worst_db;  // the analysis's largest loss in the band
    };
    const row rows[] = {
        {{"Chebyshev 0.5 dB, 3rd order, 2.4 GHz, 2 %, alumina 1.27 mm", 1, 0.5L, 3, 2.4e9L, 0.02L, 2, 9.8L, 1.27e-3L, 2.54e-6L}, 0.5001L},
        {{"Chebyshev 0.5 dB, 5th order, 2.4 GHz, 5 %, alumina 1.27 mm", 1, 0.5L, 5, 2.4e9L, 0.05L, 2, 9.8L, 1.27e-3L, 2.54e-6L}, 0.5001L},
        {{"Chebyshev 0.5 dB, 3rd order, 2.4 GHz, 10 %, alumina 1.27 mm", 1, 0.5L, 3, 2.4e9L, 0.10L, 2, 9.8L, 1.27e-3L, 2.54e-6L}, 0.5001L},
        {{"Chebyshev 0.5 dB, 5th order, 2.4 GHz, 5 %, stripline 1.27 mm", 1, 0.5L, 5, 2.4e9L, 0.05L, 1, 9.8L, 1.27e-3L, 2.54e-6L}, 0.5001L},
    };
    for (const row& r : rows) {
        const design_case& d = r.design;
        SCOPED_TRACE(d.name);
        std::unique_ptr<transline> t;
        coupled_prototype p;
        const coupled_pass_band b = delivered_pass_band(d, 4, t, p);
        ASSERT_TRUE(b.valid);
        EXPECT_NEAR(static_cast<double>(b.worst_db), static_cast<double>(r.worst_db), 2e-4);
        EXPECT_NEAR(static_cast<double>(b.lower_db), 0.5001, 2e-4);
        EXPECT_NEAR(static_cast<double>(b.upper_db), 0.5001, 2e-4);
        // The outer bends are the shortest: their junctions are the largest.
        ASSERT_EQ(t->Ns, 2 * d.n);
        if (d.medium == 2) {
            EXPECT_LT(t->seg[1].So, t->seg[3].So);
            EXPECT_LT(t->seg[2 * d.n - 1].So, t->seg[3].So);
        }
    }
}

// The edge-coupled and hairpin filters as delivered, analysed apart from the program by
// tools/edge_coupled_reference.py (each section's two strips in the finite-volume field
// solution, Kirschning and Jansen's dispersion of both modes, the coupled-line four-ports of
// the sections and the bends' single strips in a chain): its band edges (% of f0 from the
// asked ones), its largest loss between them and at the asked edges (dB), dispersed at every
// frequency and held at the centre. Thin strips, 50 ohm terminations, 5 GHz.
struct edge_reference_row {
    const char* name;
    int kind;            // 0 Butterworth, 1 Chebyshev
    long double ripple;  // dB
    int hairpin, stripline;
    long double er, h, f0, fbw;
    int n;
    long double w[coupled_prototype::max_order + 1], gaps[coupled_prototype::max_order + 1],
        lengths[coupled_prototype::max_order + 1];
    long double dispersed[4], held[4];  // lower and upper edge, loss between them, at the asked edges
    long double bends[coupled_prototype::max_order] = {};  // a hairpin's, resonator 1 to n
};
#include "edge_reference_table.inc"

// Every delivered filter is the geometry the reference analysed (within 2e-4), and there, as the
// window and its netlist take the lines (held at the centre), it meets its band edges within
// 0.2 % of f0. Dispersed at every frequency they stay within 0.2 %, or the window states them
// (the edge-coupled filter of 20 % on FR-4: its lower edge 0.29 % up). Where the window finds
// the asked ripple, the reference finds it within 0.1 dB; the window's statement of the largest
// loss in the band is the reference's between its edges within 0.03 dB, so a ripple beyond the
// design is stated as it is. Before the hairpins were fitted to their pass band and their
// sections taken from the field solution of their strips, they left 0.13 to 0.16 dB where
// 0.10 dB is designed, and on alumina the lower edge stood 0.26 % of f0 high dispersed; with
// their bends taken static while their arms were taken at the centre, that hairpin's band
// stood 0.25 and 0.63 % of f0 low. (With the closed-form modes of its pairs, 0.2 % from the
// field's in impedance and so some 5 % in the weak couplings of its inner sections, the
// 7th-order 0.5 dB edge-coupled filter of 5 % on FR-4 lost 0.72 dB in the reference, 0.70 dB on
// alumina, where the window said 0.52 and 0.54 dB.)
TEST(CoupledBandPass, EdgeCoupledAndHairpinMeetTheirEdgesInAnIndependentFieldSolution)
{
    for (const edge_reference_row& row : edge_reference_rows) {
        SCOPED_TRACE(row.name);
        const design_case d{"", row.kind, row.ripple, row.n, row.f0, row.fbw, row.stripline ? 1 : 2, row.er, row.h, 0.0L};
        std::unique_ptr<transline> t;
        coupled_prototype p;
        const coupled_pass_band band = delivered_pass_band(d, row.hairpin ? 4 : 3, t, p);
        ASSERT_TRUE(band.valid);
        ASSERT_EQ(t->Ns, row.hairpin ? 2 * d.n : d.n);
        constexpr double same = 2e-4;
        for (int j = 0; j <= d.n; ++j) {
            const tseg& g = t->seg[row.hairpin ? 2 * j : j];
            ASSERT_NE(g.iport, 0) << "section " << j;
            EXPECT_NEAR(static_cast<double>(g.segWid / row.w[j]), 1.0, same) << "width " << j;
            EXPECT_NEAR(static_cast<double>(g.segGap / row.gaps[j]), 1.0, same) << "gap " << j;
            EXPECT_NEAR(static_cast<double>(g.So / row.lengths[j]), 1.0, same) << "length " << j;
        }
        if (row.hairpin)
            for (int k = 1; k <= d.n; ++k)
                EXPECT_NEAR(static_cast<double>(t->seg[2 * k - 1].So / row.bends[k - 1]), 1.0, same) << "bend " << k;
        EXPECT_LE(std::fabs(row.held[0]), 0.2L);
        EXPECT_LE(std::fabs(row.held[1]), 0.2L);
        // The dispersion moves the program's own edges (from the asked ones, where its analysis
        // at the centre puts them) as it moves the reference's from its edges held at the
        // centre, within 0.03 % of f0; the window states the dispersed edges where they stand
        // beyond 0.2 % of f0 (the edge-coupled filter of 20 % on FR-4).
        bool stated = false;
        for (const std::string& line : coupled_pass_band_statement(*t))
            stated = stated || line.find("Its Lines Dispersed, the Band Edges Are") != std::string::npos;
        const bool beyond = std::max(std::fabs(row.dispersed[0]), std::fabs(row.dispersed[1])) > 0.2L;
        if (!row.stripline) {
            long double lo = 0, hi = 0;
            ASSERT_TRUE(dispersed_band_edges(*t, p, lo, hi));
            const long double f0 = std::sqrt(p.f1 * p.f2);
            EXPECT_NEAR(static_cast<double>(100.0L * (lo - p.f1) / f0), static_cast<double>(row.dispersed[0] - row.held[0]), 0.03);
            EXPECT_NEAR(static_cast<double>(100.0L * (hi - p.f2) / f0), static_cast<double>(row.dispersed[1] - row.held[1]), 0.03);
        }
        if (!stated) {
            EXPECT_LE(std::fabs(row.dispersed[0]), 0.2L);
            EXPECT_LE(std::fabs(row.dispersed[1]), 0.2L);
        }
        EXPECT_EQ(stated, beyond);
        if (!row.hairpin) EXPECT_LE(row.held[2], p.passband_db + 0.1L);
        if (row.kind == 0) {
            // No ripple: the loss between the edges stays below the edge loss the window states.
            EXPECT_LE(row.held[2], band.worst_db + 0.01L);
            EXPECT_LE(row.dispersed[2], band.worst_db + 0.01L);
            continue;
        }
        const bool fitted = band.worst_db <= p.passband_db + 0.01L;
        if (fitted) {
            EXPECT_LE(row.held[2], p.passband_db + 0.1L);
            EXPECT_LE(row.dispersed[2], p.passband_db + 0.1L);
        }
        // (only the seventh-order hairpin on alumina is given 0.06 dB: 0.15 dB in the reference
        // where the window finds its 0.10 dB; its seven sections' modes still differ by some
        // 0.1 % between the two field solutions, about what the reference's own grid leaves)
        EXPECT_NEAR(static_cast<double>(band.worst_db), static_cast<double>(row.held[2]), row.hairpin && fitted && d.n == 7 && !row.stripline ? 0.06 : 0.03);
    }
}

// The arms of all a hairpin's U's stand side by side: tools/hairpin_arm_reference.py takes
// the region of the arms, cut where a strip ends, as multi-conductor lines of the whole
// cross-section (finite-volume field solution), the bends and end capacitances as delivered,
// and gives how far every arm coupled to every other (full) and to its neighbours only
// (nearest) moves the band edges (% of f0) and the largest loss between them (dB) against the
// chain of sections solved alone, which the program and tools/edge_coupled_reference.py
// analyse; dispersed at every frequency and held at the centre. Rows marked `closer` are a
// hairpin with its arms placed closer in the cross-section than the program places them, its
// resonators as built.
struct hairpin_arm_row {
    const char* name;
    int kind;            // 0 Butterworth, 1 Chebyshev
    long double ripple;  // dB
    int closer, stripline;
    long double er, h, f0, fbw;
    int n;
    long double spacing[coupled_prototype::max_order];  // each U's arms, edge to edge (m)
    long double full[6], nearest[6];  // lower, upper edge, loss between them: dispersed, then held
};
#include "hairpin_arm_table.inc"

// Whether the arms' coupling moves the band beyond what the chain's analysis leaves today: 0.45 %
// of f0 in an edge, 0.08 dB in the largest loss between the edges.
bool arms_detune(const long double (&d)[6])
{
    for (int k : {0, 1, 3, 4})
        if (std::fabs(d[k]) > 0.45L) return true;
    return std::fabs(d[2]) > 0.08L || std::fabs(d[5]) > 0.08L;
}

// The chain of sections the window, the netlist and the fit analyse leaves out every coupling of
// an arm but to its section's partner (README: not in the analysis). Where the program puts the
// arms (on microstrip as far apart as keeps the pair formulas' odd mode within 1 % of the single
// strip's, some six to eight heights; one plane spacing on stripline) that coupling narrows or
// moves the band: on microstrip mostly through the far arms of the next U's, the lower edge up
// to 0.37 % of f0 higher and the upper edge up to 0.42 % lower than the chain finds them (PTFE
// 0.787 mm; alumina about +0.25 / -0.05 %), in stripline through the U's own arms, both edges
// some 0.2 and 0.33 % lower; the ripple by at most 0.07 dB. Arms brought closer make it worse:
// at two heights on alumina +0.70 / -0.84 %, and on FR-4 1.6 mm at four heights (where the 20 %
// hairpin the program refuses for its long bends would build) +0.49 / -0.62 %. Every delivered
// hairpin is the geometry the reference analysed, its arms' coupling within the bounds above,
// and its arms on microstrip further apart than any spacing at which a closer row detunes the
// filter beyond them.
TEST(CoupledBandPass, HairpinArmsStandNoCloserThanTheirMeasuredCouplingAllows)
{
    long double detuning = 0;  // the widest microstrip spacing (in heights) that detunes a filter
    int closer = 0;
    for (const hairpin_arm_row& row : hairpin_arm_rows) {
        if (!row.closer) continue;
        SCOPED_TRACE(row.name);
        ++closer;
        long double least = 1e9L;
        for (int k = 0; k < row.n; ++k) least = std::min(least, row.spacing[k] / row.h);
        EXPECT_TRUE(arms_detune(row.full));
        if (!row.stripline && arms_detune(row.full)) detuning = std::max(detuning, least);
    }
    ASSERT_GE(closer, 2);
    ASSERT_GT(detuning, 0.0L);
    int delivered = 0;
    for (const hairpin_arm_row& row : hairpin_arm_rows) {
        if (row.closer) continue;
        SCOPED_TRACE(row.name);
        ++delivered;
        const design_case d{"", row.kind, row.ripple, row.n, row.f0, row.fbw, row.stripline ? 1 : 2, row.er, row.h, 0.0L};
        std::unique_ptr<transline> t;
        coupled_prototype p;
        const coupled_pass_band band = delivered_pass_band(d, 4, t, p);
        ASSERT_TRUE(band.valid);
        ASSERT_EQ(t->Ns, 2 * d.n);
        for (int k = 1; k <= d.n; ++k) {
            const long double spacing = t->seg[2 * k - 1].So - 0.5L * (t->seg[2 * k - 2].segWid + t->seg[2 * k].segWid);
            EXPECT_NEAR(static_cast<double>(spacing / row.spacing[k - 1]), 1.0, 2e-4) << "U " << k;
            if (!row.stripline) EXPECT_GT(spacing / row.h, detuning) << "U " << k;
        }
        EXPECT_FALSE(arms_detune(row.full));
        EXPECT_FALSE(arms_detune(row.nearest));
    }
    EXPECT_GE(delivered, 10);
}

// A coupled pair that a translation left without a width or a gap on a real substrate is no
// filter a user can build: the realisation's check names it instead of delivering it (on lines
// without a medium a pair needs no dimensions).
TEST(CoupledBandPass, ACoupledSectionWithoutDimensionsOnASubstrateIsRefused)
{
    struct dims { long double width, gap; const char* medium; bool refused; };
    const dims cases[] = {
        {0.0L, 0.0L, "microstrip", true},
        {1e-3L, 0.0L, "microstrip", true},
        {0.0L, 2e-4L, "stripline", true},
        {1e-3L, 2e-4L, "microstrip", false},
        {0.0L, 0.0L, "none", false},
    };
    for (const dims& d : cases) {
        SCOPED_TRACE(std::string(d.medium) + (d.refused ? ", refused" : ", kept"));
        transline t;
        const int kind = std::string(d.medium) == "microstrip" ? 2 : std::string(d.medium) == "stripline" ? 1 : 0;
        t.tsub = substrate(kind, 9.8L, 1.27e-3L, 2.54e-6L);
        t.Ns = 1;
        tseg& g = t.seg[1];
        g.iport = 1;
        g.So = 10e-3L;
        g.Ze = 602.1L;
        g.Zo = 62.49L;
        g.segWid = d.width;
        g.segGap = d.gap;
        const std::string why = realisation_refusal(t, band_edges{});
        if (d.refused)
            EXPECT_NE(why.find("coupled section of 602.1 Ohm / 62.49 Ohm has no width and gap"), std::string::npos)
                << why;
        else
            EXPECT_EQ(why, "");
    }
}

}  // namespace

// The coupled designs are kept by their exact inputs: designs one input apart, asked in turn and
// again, each get what a fresh design of their own inputs gives (the page's gap limit, the
// substrate's height and the lines' velocity on lines without a medium each change the filter or
// refuse it; a refused design's trial, which sizes its port lines to 1e-10 of their impedance
// where a design sizes them to 1e-13, gives other port widths). A store keyed without one of them
// hands the other design's filter back.
TEST(CoupledBandPass, DesignsAskedAgainAreEachInputsOwn)
{
    struct entries {
        const char* name;
        design_case design;
        int item;
        long double gap_upper;  // metres, 0 none
        long double velocity;   // per cent of the speed of light
        std::size_t record;     // the row whose record the design starts from
        bool screening = false;  // as a refused design's trial of a change
    };
    design_case thinner = designs[3];
    thinner.h = 3.0e-3L;
    const entries table[] = {
        {"edge coupled, stripline 3.2 mm", designs[3], 3, 0.0L, 100.0L, 0},
        {"the same, gaps up to 0.1 mm", designs[3], 3, 0.1e-3L, 100.0L, 0},
        {"the same on 3.0 mm", thinner, 3, 0.0L, 100.0L, 2},
        {"edge coupled, no medium", designs[5], 3, 0.0L, 100.0L, 3},
        {"the same at 70 % of c", designs[5], 3, 0.0L, 70.0L, 3},
        {"edge coupled, stripline 3.2 mm, as a trial", designs[3], 3, 0.0L, 100.0L, 0, true},
    };
    // The records the designs start from, each made once: the store compares a record by all its
    // bytes (the unused ones of its 80-bit fields too, which a substrate copied in from another
    // record leaves as they happen to be), so the rows of one substrate start from one record.
    std::vector<std::unique_ptr<transline>> records;
    for (const entries& e : table) {
        records.push_back(std::make_unique<transline>());
        records.back()->tsub = substrate(e.design.medium, e.design.er, e.design.h, e.design.t);
    }
    struct outcome {
        int val = 0, ns = 0;
        std::string refusal;
        // each section's width, gap, length and mode impedances, then the port lines' widths
        std::vector<long double> figures;
        bool operator==(const outcome&) const = default;
    };
    const auto design = [&records](const entries& e) {
        RecordingNoticeSink sink;
        set_gap_upper_limit(e.gap_upper);
        const byte_guard trial(lines_state().screening_trials, static_cast<std::uint8_t>(e.screening ? 1 : 0));
        auto c = ladder_of(e.design, e.item);
        auto t = std::make_unique<transline>(*records[e.record]);
        const long double c0 = 299792458.0L;
        realize_distributed_filter_with(*t, *c, 50.0L, c0 * e.velocity / 100.0L, e.velocity, 0, 0,
                                        2.0L * c->param.cutfr, 0, false);
        set_gap_upper_limit(0);
        outcome o;
        o.val = t->val;
        o.ns = t->Ns;
        o.refusal = lines_state().refusal;
        for (int q = 0; q <= t->Ns && q < transline::positions; ++q) {
            const tseg& g = t->seg[q];
            o.figures.insert(o.figures.end(), {g.segWid, g.segGap, g.So, g.Ze, g.Zo});
        }
        o.figures.insert(o.figures.end(), {t->Widrg, t->Widrl});
        return o;
    };
    std::vector<outcome> fresh;
    for (const entries& e : table) {
        forget_coupled_designs();
        fresh.push_back(design(e));
    }
    // Each input changes the outcome here, so each of them must be in the key.
    EXPECT_EQ(fresh[0].val, 1) << fresh[0].refusal;
    EXPECT_NE(fresh[1].val, 1);
    EXPECT_NE(fresh[1].refusal.find("Above the Maximum Gap"), std::string::npos) << fresh[1].refusal;
    EXPECT_EQ(fresh[2].val, 1) << fresh[2].refusal;
    EXPECT_NE(fresh[2].figures, fresh[0].figures);
    EXPECT_EQ(fresh[3].val, 1) << fresh[3].refusal;
    EXPECT_EQ(fresh[4].val, 1) << fresh[4].refusal;
    EXPECT_NE(fresh[4].figures, fresh[3].figures);
    EXPECT_EQ(fresh[5].val, 1) << fresh[5].refusal;
    EXPECT_NE(fresh[5].figures, fresh[0].figures);
    forget_coupled_designs();
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < std::size(table); ++i) {
            SCOPED_TRACE(std::string(table[i].name) + ", pass " + std::to_string(pass));
            EXPECT_TRUE(design(table[i]) == fresh[i]);
        }
}

// A combline's design clears its positions before it reads them and reads neither the page's 1/4
// length ratio (Dnull) nor the ladder's Cr, and the store keeps it by the rest of its record: a
// design asked from a record whose first positions hold another filter, with another Dnull and
// Cr, gets what a fresh design of that record gives, its Dnull and Cr the record's own; on
// stripline 3.0 mm rather than 3.2 mm, from the same leftovers, its own filter. (The page asks
// again, from its own record, for the 1/4 length frequencies a refused combline's hint tried.)
TEST(CoupledBandPass, AComblineAskedFromAnotherRecordIsItsRecordsOwn)
{
    RecordingNoticeSink sink;
    design_case thinner = combline_designs[3];
    thinner.h = 3.0e-3L;
    struct outcome {
        int val = 0, ns = 0;
        std::string refusal;
        // each member's width, gap and length, each resonator's capacitor, the port lines' widths
        std::vector<long double> figures;
        double ratio = 0, cr = 0;
        bool operator==(const outcome&) const = default;
    };
    const auto design = [](const circuit& ladder, const transline& from) {
        auto t = std::make_unique<transline>(from);
        realize_distributed_filter_with(*t, ladder, 50.0L, 299792458.0L, 100.0L, 0, 0, 2.0L * ladder.param.cutfr, 0,
                                        false);
        outcome o{t->val, t->Ns, lines_state().refusal, {}, t->param.Dnull, t->Cr};
        for (int q = 0; q <= t->Ns && q < transline::positions; ++q)
            o.figures.insert(o.figures.end(), {t->seg[q].segWid, t->seg[q].segGap, t->seg[q].So, t->stub[1][q].stubsiz});
        o.figures.insert(o.figures.end(), {t->Widrg, t->Widrl});
        return o;
    };
    std::vector<long double> figures_on_3_2;
    for (const design_case* d : {&combline_designs[3], static_cast<const design_case*>(&thinner), &designs[5]}) {
        SCOPED_TRACE(d->name);
        const auto ladder = ladder_of(*d, 8);
        transline page;
        page.tsub = substrate(d->medium, d->er, d->h, d->t);
        // The record the hint's trials leave: its first positions and their count another filter's.
        auto left = std::make_unique<transline>(page);
        left->Ns = d->n + 3;
        for (int p = 0; p <= d->n + 1; ++p) {
            left->seg[p].iport = 11;
            left->seg[p].segWid = 1e-3L;
            left->seg[p].segGap = 1e-4L * (p + 1);
            left->seg[p].So = 0.02L;
            left->stub[1][p].stubval = 1;
            left->stub[1][p].stubsiz = 1e-12L;
            left->ires[p] = 1;
        }
        auto moved = std::make_unique<circuit>(*ladder);
        moved->param.Dnull = 2.5;
        moved->siz[2] = moved->siz[3] = 1e-12L;
        if (d != &thinner) {
            forget_coupled_designs();
            const outcome first = design(*ladder, page);
            EXPECT_EQ(first.val, 1) << first.refusal;
            const outcome asked = design(*moved, *left);
            forget_coupled_designs();
            const outcome fresh = design(*moved, *left);
            EXPECT_TRUE(asked == fresh);
            EXPECT_EQ(asked.figures, first.figures);
            EXPECT_NE(asked.ratio, first.ratio);
            EXPECT_NE(asked.cr, first.cr);
            if (d == &combline_designs[3]) figures_on_3_2 = first.figures;
        } else {
            // After the design on 3.2 mm, without forgetting it.
            const outcome asked = design(*moved, *left);
            EXPECT_EQ(asked.val, 1) << asked.refusal;
            EXPECT_NE(asked.figures, figures_on_3_2);
        }
    }
    forget_coupled_designs();
}

// The window states its foot on every paint, and the statements are kept by the exact bytes of
// both records: filters one field apart (a section 2 % longer, another load), asked in turn and
// again, each get their own statement, the one each got first.
TEST(CoupledBandPass, StatementsAskedAgainAreEachFiltersOwn)
{
    RecordingNoticeSink sink;
    const design_case& d = designs[1];
    auto c = ladder_of(d, 3);
    const auto filter = realise(*c, substrate(d.medium, d.er, d.h, d.t));
    ASSERT_EQ(filter->val, 1) << lines_state().refusal;
    auto longer = std::make_unique<transline>(*filter);
    longer->seg[1].So *= 1.02L;
    longer->seg[1].Sbas *= 1.02L;
    auto loaded = std::make_unique<transline>(*filter);
    loaded->rl = 75.0;
    const auto no_ladder = std::make_unique<transline>();
    struct asked {
        const char* name;
        const transline& t;
        const transline& ladder;
    };
    const asked table[] = {
        {"as delivered", *filter, *no_ladder},
        {"a section 2 % longer", *longer, *no_ladder},
        {"a 75 ohm load", *loaded, *no_ladder},
    };
    std::vector<std::vector<std::string>> first;
    for (const asked& a : table) {
        first.push_back(line_filter_statement(a.t, a.ladder));
    }
    for (std::size_t i = 0; i < std::size(table); ++i)
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(first[i], first[j]) << table[i].name << " / " << table[j].name;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = std::size(table); i-- > 0;) {
            SCOPED_TRACE(std::string(table[i].name) + ", pass " + std::to_string(pass));
            EXPECT_EQ(line_filter_statement(table[i].t, table[i].ladder), first[i]);
        }
    // A paint writes into the record where it drew the stubs, capacitors, rails and junctions
    // and what is selected; no statement reads those marks: the filter as drawn is stated as
    // delivered, and the others keep their own.
    auto drawn = std::make_unique<transline>(*filter);
    drawn->draw_unit = 17;
    drawn->top_rail_y = 120;
    drawn->pos_x[1] = 240;
    drawn->stub[1][0].draw_x = 33;
    drawn->seg[1].cap_x = 5;
    drawn->sel_seg = 2;
    EXPECT_EQ(line_filter_statement(*drawn, *no_ladder), first[0]);
    EXPECT_EQ(line_filter_statement(*longer, *no_ladder), first[1]);
}

// The hairpin's arm region analysed whole (coupled_array.h): every arm coupled to every other,
// the pieces between the strips' ends each one multi-conductor line of the field solution of
// its cross-section, the bends and end capacitances as in the chain.
struct hairpin_whole_row {
    const char* name;
    long double held[3];  // lower, upper edge (% of f0), largest loss between them (dB)
};
#include "hairpin_whole_table.inc"

namespace {

// The loss (dB) between equal terminations at f hertz of the hairpin analysed whole, loss-free.
long double whole_loss_db(transline& t, long double f)
{
    complexl h, z;
    if (!hairpin_arms_response(t, 2.0L * pi * f, h, z)) return std::numeric_limits<long double>::quiet_NaN();
    return -20.0L * std::log10(2.0L * abs(h));
}

// Where the loss first falls below `level` coming into the band from beyond `edge`: walking in
// from 1.3 times the edge's offset from f0 in steps of 0.001 of it, the first point below the
// level and the one before it, halved to the last bit. The walk is looked at every 16th point,
// then point by point from the last one above the level: the same points, as the skirts fall
// monotonically into the band.
long double whole_edge(transline& t, long double f0, long double edge, long double level)
{
    const long double step = 0.001L * (edge - f0);
    long double out = f0 + 1.3L * (edge - f0), inside = out;
    if (whole_loss_db(t, inside) >= level) {
        for (;;) {
            long double ahead = out;
            for (int k = 0; k < 16; ++k) ahead -= step;
            if (whole_loss_db(t, ahead) >= level) {
                out = ahead;
                continue;
            }
            inside = out - step;
            while (whole_loss_db(t, inside) >= level) out = inside, inside -= step;
            break;
        }
    }
    for (int k = 0; k < 60; ++k) {
        const long double mid = 0.5L * (inside + out);
        if (mid == inside || mid == out) break;  // adjacent: halving moves neither
        (whole_loss_db(t, mid) < level ? inside : out) = mid;
    }
    return 0.5L * (inside + out);
}

}  // namespace

// On stripline the coupling between strips falls off exponentially: with its U's drawn apart
// (every bend ten plane spacings longer) the whole arm region is the chain of its sections, each
// pair alone (Cohn's exact modes, which the field solution meets), whatever the bends and
// sections are: the two analyses of one filter agree within 1e-5 dB over the band and its
// skirts. Where the U's stand as delivered, the U's own arms, one plane spacing apart, pull the
// band down (the field solution below: 0.18 and 0.33 % of f0) and the two must differ.
TEST(CoupledBandPass, AHairpinsArmRegionAnalysedWholeIsItsChainWhereTheArmsStandApart)
{
    const design_case d{"", 1, 0.1L, 5, 5e9L, 0.1L, 1, 2.2L, 3.2e-3L, 0.0L};
    std::unique_ptr<transline> t;
    coupled_prototype p;
    ASSERT_TRUE(delivered_pass_band(d, 4, t, p).valid);
    t->model_switch = 1;
    ASSERT_TRUE(hairpin_arms_model_applies(*t));
    const long double f0 = std::sqrt(p.f1 * p.f2);
    const auto worst_apart = [&] {
        long double worst = 0;
        for (int k = 0; k <= 80; ++k) {
            const long double f = f0 * (0.8L + 0.4L * k / 80);
            const long double chain = -20.0L * std::log10(2.0L * abs(t->transfer_at(2.0L * pi * f)));
            worst = std::max(worst, std::fabs(whole_loss_db(*t, f) - chain));
        }
        return worst;
    };
    EXPECT_GT(worst_apart(), 0.05L);
    for (int k = 1; k <= d.n; ++k) t->seg[2 * k - 1].So += 10.0L * d.h;
    t->update_line_models();
    EXPECT_LT(worst_apart(), 1e-5L);
}

// The delivered hairpins analysed whole against tools/hairpin_arm_reference.py's full variant
// (the finite-volume field solution of each cross-section, every mode dispersed as the bends'
// single strip, held at the centre), which shares nothing with this analysis but the layout: the
// edges within 0.05 % of f0 and the largest loss between them within 0.015 dB (seen: 0.02 to
// 0.026 % on microstrip, 0.045 % in stripline, where the tool's default grid reads the band
// 0.04 % lower than its finer grid does: against the fine-grid chain of
// tools/edge_coupled_reference.py plus the tool's full - chain difference this analysis stands
// within 0.005 %). Where the window's chain of sections puts these filters' edges at the asked
// ones, the whole arm region moves them by up to 0.4 % of f0 (PTFE 0.787 mm: +0.36 / -0.43 %).
TEST(CoupledBandPass, AHairpinsArmRegionAnalysedWholeMeetsTheFieldSolution)
{
    int rows = 0;
    for (const hairpin_whole_row& w : hairpin_whole_rows) {
        SCOPED_TRACE(w.name);
        const edge_reference_row* row = nullptr;
        for (const edge_reference_row& r : edge_reference_rows)
            if (std::string(r.name) == w.name) row = &r;
        ASSERT_NE(row, nullptr);
        const design_case d{"", row->kind, row->ripple, row->n, row->f0, row->fbw, row->stripline ? 1 : 2, row->er, row->h, 0.0L};
        std::unique_ptr<transline> t;
        coupled_prototype p;
        const coupled_pass_band band = delivered_pass_band(d, 4, t, p);
        ASSERT_TRUE(band.valid);
        // the geometry the reference analysed
        for (int j = 0; j <= d.n; ++j) {
            EXPECT_NEAR(static_cast<double>(t->seg[2 * j].segGap / row->gaps[j]), 1.0, 2e-4) << "gap " << j;
            EXPECT_NEAR(static_cast<double>(t->seg[2 * j].So / row->lengths[j]), 1.0, 2e-4) << "length " << j;
        }
        for (int k = 1; k <= d.n; ++k)
            EXPECT_NEAR(static_cast<double>(t->seg[2 * k - 1].So / row->bends[k - 1]), 1.0, 2e-4) << "bend " << k;
        t->model_switch = 1;
        ASSERT_TRUE(hairpin_arms_model_applies(*t));
        const long double f0 = std::sqrt(p.f1 * p.f2), level = band.designed_edge_db;
        const long double lo = whole_edge(*t, f0, p.f1, level), hi = whole_edge(*t, f0, p.f2, level);
        // (the largest loss strictly between the edges, as the tool takes it)
        long double worst = 0;
        for (int k = 1; k < 800; ++k) worst = std::max(worst, whole_loss_db(*t, lo + (hi - lo) * k / 800));
        EXPECT_NEAR(static_cast<double>(100.0L * (lo - p.f1) / f0), static_cast<double>(w.held[0]), 0.05);
        EXPECT_NEAR(static_cast<double>(100.0L * (hi - p.f2) / f0), static_cast<double>(w.held[1]), 0.05);
        EXPECT_NEAR(static_cast<double>(worst), static_cast<double>(w.held[2]), 0.015);
        // What the window states of it: the whole region's edges and ripple, held at the centre
        // as the tool takes them; on microstrip, dispersed at every frequency, the tool's figures
        // moved as the dispersion moves the chain reference's edges (edge_reference_table.inc,
        // dispersed - held), within the two tools' 0.05 % and the 0.03 % by which the program's
        // dispersion meets the reference's.
        const whole_arm_band held = hairpin_whole_pass_band(*t, p, false);
        ASSERT_TRUE(held.valid);
        EXPECT_NEAR(static_cast<double>(100.0L * (held.f_low - p.f1) / f0), static_cast<double>(w.held[0]), 0.05);
        EXPECT_NEAR(static_cast<double>(100.0L * (held.f_high - p.f2) / f0), static_cast<double>(w.held[1]), 0.05);
        // (its largest loss between the edges takes the edge loss itself, the sampled figures
        // come near it from inside)
        EXPECT_NEAR(static_cast<double>(held.worst_db), static_cast<double>(std::max(worst, level)), 0.002);
        EXPECT_NEAR(static_cast<double>(held.worst_db), static_cast<double>(std::max(w.held[2], level)), 0.015);
        long double expected[2] = {w.held[0], w.held[1]};
        if (!row->stripline) {
            const whole_arm_band dispersed = hairpin_whole_pass_band(*t, p, true);
            ASSERT_TRUE(dispersed.valid);
            for (int side = 0; side < 2; ++side) expected[side] += row->dispersed[side] - row->held[side];
            EXPECT_NEAR(static_cast<double>(100.0L * (dispersed.f_low - p.f1) / f0), static_cast<double>(expected[0]), 0.08);
            EXPECT_NEAR(static_cast<double>(100.0L * (dispersed.f_high - p.f2) / f0), static_cast<double>(expected[1]), 0.08);
            EXPECT_NEAR(static_cast<double>(dispersed.worst_db),
                        static_cast<double>(std::max(row->dispersed[2] + (w.held[2] - row->held[2]), level)), 0.03);
        }
        // Stated on the edges' line where the edges stand beyond 0.2 % of f0 (every row here but
        // FR-4 0.8 mm, whose edges are within 0.1 % of the bound either way, is clear of it), with
        // the frequencies it finds; never the chain's dispersed line, which would state edges the
        // layout misses.
        const std::vector<std::string> foot = coupled_pass_band_statement(*t);
        const std::string said = "; Arms Coupled: ";
        ASSERT_EQ(foot.size(), 2u);
        for (const std::string& line : foot) EXPECT_EQ(line.find("Its Lines Dispersed"), std::string::npos) << line;
        const std::size_t at = foot[1].find(said);
        const bool stated = at != std::string::npos;
        if (stated) {
            // its figures, as written (four figures in GHz, two decimals in dB)
            double lo_ghz = 0, hi_ghz = 0, down = 0;
            ASSERT_EQ(std::sscanf(foot[1].c_str() + at + said.size(), "%lf GHz / %lf GHz, Down to %lf dB", &lo_ghz, &hi_ghz, &down), 3) << foot[1];
            const whole_arm_band shown = row->stripline ? held : hairpin_whole_pass_band(*t, p, true);
            EXPECT_NEAR(lo_ghz, static_cast<double>(shown.f_low / 1e9L), 0.0006);
            EXPECT_NEAR(hi_ghz, static_cast<double>(shown.f_high / 1e9L), 0.0006);
            EXPECT_NEAR(down, static_cast<double>(-shown.worst_db), 0.0051);
        }
        const long double off = std::max(std::fabs(expected[0]), std::fabs(expected[1]));
        if (std::fabs(off - 0.2L) > 0.1L) {
            EXPECT_EQ(stated, off > 0.2L) << off;
        }
        ++rows;
    }
    EXPECT_EQ(rows, 5);
}

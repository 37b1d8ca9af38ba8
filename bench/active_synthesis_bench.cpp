// Active stage synthesis: one Sallen-Key low-pass notch stage with preferred capacitors, which
// runs the Newton notch search over its topology variants (goal: under 5 ms), and the closed-form
// Sallen-Key low pass for scale. The whole synthesis: a 16-stage elliptic band pass by Sallen and
// Key (goal: under 50 ms), and "Min Cap Spread" over the six transformations of a tenth-order
// switched-capacitor band pass (goal: under 0.5 s). A ninth-order Butterworth low pass as a Leap
// Frog, its ladder set-up (the passive synthesis with its eighteen variant ladders) included
// (goal: under 100 ms).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "active/active_synthesis.h"
#include "active/stage_synthesis.h"
#include "approx/main_window_controls.h"
#include "approx/prototype_chain.h"
#include "approx/prototype_update.h"
#include "approx/transfer_gs.h"
#include "approx/transfer_links.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "platform/forms.h"

#include "active_synthesis_designs.inc"

namespace {

struct circuit {
    std::unique_ptr<Actcir> a = std::make_unique<Actcir>();
    std::unique_ptr<polyml> m = std::make_unique<polyml>();

    circuit(std::initializer_list<long double> num)
    {
        a->casc = 1;
        a->nbiq = a->nVout = 1;
        a->param.cutfr = 1.0;
        m->npol = 1;
        m->k = 1.0L;
        m->meml[1].param.cutfr = 1.0;
        a->stages[1].type = stage_sallen_key;
        polysl n(static_cast<int>(num.size()) - 1);
        int i = 0;
        for (const long double c : num) n.co[i++] = c;
        polysl d(2);
        d.co[0] = 1.0L;
        d.co[1] = 1.0L / 0.9L;
        d.co[2] = 1.0L;
        m->section[1].num = n;
        m->section[1].den = d;
        m->wo[1] = 1.0L;
        m->Q[1] = 0.9L;
    }
};

void BM_SallenKeyNotchSearchWithCapacitors(benchmark::State& state)
{
    circuit c({1.0L, 0.0L, 0.4L});
    if (synthesize_stages(*c.a, *c.m, -1) != stage_ok) state.SkipWithError("no notch design");
    astage& s = c.a->stages[1];
    s.ucap[2] = static_cast<double>(s.C[4] * 1.25L);
    s.ucap[3] = static_cast<double>(s.C[3]);
    const auto saved = std::make_unique<astage>(s);
    for (auto _ : state) {
        s = *saved;
        if (synthesize_stages(*c.a, *c.m, -1) != stage_ok) state.SkipWithError("search failed");
    }
}
BENCHMARK(BM_SallenKeyNotchSearchWithCapacitors)->Unit(benchmark::kMillisecond);

void BM_SallenKeyLowPass(benchmark::State& state)
{
    circuit c({3.0L});
    for (auto _ : state) benchmark::DoNotOptimize(synthesize_stages(*c.a, *c.m, -1));
}
BENCHMARK(BM_SallenKeyLowPass)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- the whole synthesis ------------------------------------------------------------------

namespace {

param bench_param;
void fill_bench_param(param& p) { p = bench_param; }

template <std::size_t N>
void load_roots(rootl& r, const long double (&v)[N][2])
{
    r.clear(static_cast<int>(N));
    for (std::size_t i = 0; i < N; ++i) r.root[i + 1] = complexl(v[i][0], v[i][1]);
}

// The design state of a band pass at 1 kHz with the given roots.
template <std::size_t NZ, std::size_t NP>
void load_design(polyml& m, poly2l& f, const long double (&z)[NZ][2], const long double (&p)[NP][2], long double k)
{
    rootl zr, pr;
    load_roots(zr, z);
    load_roots(pr, p);
    polyl n(zr);
    n = n * k;
    f = poly2l(n, polyl(pr));
    f.param = bench_param;
    f.val = 1;
    m.from_roots(zr, pr, f);
    m.meml[1].param = bench_param;
}

struct options {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    active_synthesis_controls links;
    options()
    {
        links.Sgain = new TEdit(form.get());
        links.Sgain->SetText("1");
        links.Again = new TEdit(form.get());
        links.Again->SetText("1");
        links.SwDigital = new TRadioGroup(form.get());
        for (const char* i : {"Bilinear", "Matched Z", "Imp Invar", "Step Invar", "Imp Mod", "Step Mod"})
            links.SwDigital->Items()->Add(i);
        links.SwDigital->SetItemIndex(0);
        install_active_synthesis_controls(links);
        main_controls.fill_param_from_main = &fill_bench_param;
    }
    ~options() { install_active_synthesis_controls(active_synthesis_controls{}); }
};

void band_pass_param()
{
    bench_param = param{};
    bench_param.cutfr = 2.0 * M_PI * 1000.0;
    bench_param.bw1 = bench_param.cutfr * (std::sqrt(1.04) - 0.2);
    bench_param.bw2 = bench_param.cutfr * (std::sqrt(1.04) + 0.2);
    bench_param.bpass = 1;
    bench_param.rmid = 1.0;
    bpass = 1;
    lopas = hipas = bstop = 0;
}

void BM_SallenKeyEllipticBandPass16Stages(benchmark::State& state)
{
    options o;
    band_pass_param();
    bench_param.norder = norder = 16;
    load_design(gsmp, gs, bench_bp_z, bench_bp_p, bench_bp_k);
    implementation = implementation_flags{};
    auto a = std::make_unique<Actcir>();
    for (auto _ : state)
        if (synthesize_active_filter(*a, 10000.0L, 1.0L, 2) != 1) state.SkipWithError("not built");
}
BENCHMARK(BM_SallenKeyEllipticBandPass16Stages)->Unit(benchmark::kMillisecond);

std::unique_ptr<polyml> sampled_cascade;
void recompute_sampled() { gzmp = *sampled_cascade; }

void BM_MinCapSpreadSwitchedCapBandPass(benchmark::State& state)
{
    options o;
    band_pass_param();
    bench_param.norder = norder = 5;
    bench_param.tn = static_cast<double>(bench_sc_period);
    bench_param.bilin = 1;
    poly2l gzf;
    load_design(gzmp, gzf, bench_sc_z, bench_sc_p, bench_sc_k);
    gz = gzf;
    sampled_cascade = std::make_unique<polyml>(gzmp);
    transfer_hooks.compute_discrete_transfer = &recompute_sampled;
    implementation = implementation_flags{};
    implementation.switchcap = 1;
    gs.den = polyl(2);
    gs.den.co[0] = 1.0L;
    auto a = std::make_unique<Actcir>();
    for (auto _ : state) {
        a->lmincap = 1;
        if (synthesize_active_filter(*a, 1e-12L, 1.0L, 10) != 1) state.SkipWithError("not built");
    }
    transfer_hooks.compute_discrete_transfer = nullptr;
}
BENCHMARK(BM_MinCapSpreadSwitchedCapBandPass)->Unit(benchmark::kMillisecond);

// The specification block from the design globals, as the main window fills it.
void fill_from_globals(param& p)
{
    p = param{};
    p.itype = itype;
    p.itypes = itypes;
    p.norder = norder;
    p.lopas = lopas;
    p.hipas = hipas;
    p.bpass = bpass;
    p.bstop = bstop;
    p.cutfr = cutfr;
    p.bw = bw;
}

void BM_LeapFrogButterworthLowPass9(benchmark::State& state)
{
    options o;
    install_prototype_chain();
    main_controls.fill_param_from_main = &fill_from_globals;
    design_busy = 1;
    itype = itypes = 2;
    norder = 9;
    norderhi = 0;
    lopas = 1;
    hipas = bpass = bstop = 0;
    implementation = implementation_flags{};
    implementation.active = 1;
    cutfr = 2.0 * M_PI * 1000.0;
    bw = cutfr;
    stcut = 1;
    dbcut = cut_atten_db = cutoff_atten_setting = static_cast<double>(half_power_db);
    zeros.or = 0;
    rgvalue = rlvalue = 1.0;
    gsproto.clear();
    gsproto_cir.clear();
    gs.clear();
    update_prototype();
    compute_transfer_gs();
    if (!gs.val) {
        state.SkipWithError("the design chain gave no G(s)");
        return;
    }
    const auto design = std::make_unique<poly2l>(gs);
    auto a = std::make_unique<Actcir>();
    for (auto _ : state) {
        // The set-up leaves G(s) to be computed again for the user's terminations.
        gs = *design;
        if (synthesize_active_filter(*a, 10000.0L, 1.0L, 7) != 1) state.SkipWithError("not built");
    }
    design_busy = 0;
}
BENCHMARK(BM_LeapFrogButterworthLowPass9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Cost of a design as the main window starts it: the prototype (K(s) and G(s) of the low-pass
// prototype) and the transfer function G(s) with its cascade sections, for the designs of the
// speed comparison with scipy (bench/scipy_design_reference.py times the same designs with
// scipy.signal.butter, cheby1 and ellip, analog, polynomial output, on the same machine):
//   Butterworth n = 10, Chebyshev I n = 10 (0.5 dB), elliptic n = 8 (0.5 dB, 60 dB) as a low
//   pass at 1 rad/s and as a band pass from 0.8 to 1.25 rad/s (order 16).

#include <benchmark/benchmark.h>

#include "design_bench_support.h"

#include "approx/main_window_controls.h"
#include "approx/prototype_chain.h"
#include "approx/prototype_update.h"
#include "approx/transfer_gs.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"
#include "numeric/notice.h"

namespace {

// Sets up a design of the type (2 Butterworth, 3 Chebyshev I, 6 elliptic) and order: 0.5 dB
// ripple, for the elliptic 60 dB in the stop band; a low pass at 1 rad/s, or a band pass from
// 0.8 to 1.25 rad/s.
void set_up(int type, int n, bool band_pass)
{
    install_prototype_chain();
    main_controls.fill_param_from_main = &design_bench::fill_from_globals;
    design_busy = 1;  // the specification checks pass inside a design run
    notice_shown = 0;
    itype = itypes = type;
    norder = n;
    norderhi = band_pass ? n : 0;
    lopas = band_pass ? 0 : 1;
    bpass = band_pass ? 1 : 0;
    hipas = bstop = diplex = diplex2 = 0;
    hipasN = bpassN = lopasN = bstopN = 0;
    implementation = implementation_flags{};
    implementation.passive = 1;
    cutfr = 1.0;
    bw1 = band_pass ? 0.8 : 0.5;
    bw2 = band_pass ? 1.25 : 1.5;
    bw = band_pass ? bw2 - bw1 : 1.0;
    dbrip = -0.5L;
    passf = passf_base = passfhi = passf_work = 1.2L;
    ldb = type == 6 ? 1 : 0;
    stopdb = stopdbhi = 60.0;
    stcut = 1;
    dbcut = cut_atten_db = cutoff_atten_setting = static_cast<double>(half_power_db);
    evenor = 0;
    zeros.or = 0;
    zeross.or = 0;
    rgvalue = rlvalue = 50.0;
}

// One design: the prototype and G(s) with its sections, from cleared results.
bool design()
{
    ks.clear();
    gprzero.clear();
    gsproto.clear();
    gsproto_cir.clear();
    gs.clear();
    update_prototype();
    if (!gsproto_cir.val) return false;
    compute_transfer_gs();
    return gs.val != 0;
}

void run(benchmark::State& state, int type, int n, bool band_pass)
{
    set_up(type, n, band_pass);
    if (!design()) {
        state.SkipWithError("the design chain gave no G(s)");
        return;
    }
    for (auto _ : state) {
        const bool ok = design();
        benchmark::DoNotOptimize(ok);
    }
}

BENCHMARK_CAPTURE(run, butterworth_10, 2, 10, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, chebyshev_10, 3, 10, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, elliptic_8_low_pass, 6, 8, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, elliptic_8_band_pass, 6, 8, true)->Unit(benchmark::kMicrosecond);

}  // namespace

// Elliptic low-pass prototypes from the characteristic function: the generator (the iteration
// and its closed form) and G(s) with its zeros and poles, for orders 8 and 20 at 1 dB, 40 dB.
//
// Medians of three on the shared 8-core machine under load. Before: the denominator of an
// order-20 design factored in multi-precision from K's coefficients (the extended polishing
// failing on the crowded poles and the full multi-precision search taking over), and every design
// checked at some 4000 frequencies (timed with the same steps in a test build before these
// changes). After: the poles from their closed form, only the expansion in multi-precision, and
// no check for a design that is exact by construction; what remains is mostly the generator's
// iteration.
//   order 8   before    6.8 ms  after 0.62 ms
//   order 20  before 4000 ms    after 1.07 ms
#include <benchmark/benchmark.h>

#include <cmath>

#include "approx/elliptic.h"
#include "approx/prototype_from_k.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"

namespace {

// A plain low pass, 1 dB ripple, the stop band given as 40 dB (the other design values keep
// their starting values: a low pass at 1 with the standard cut-off).
void set_design(int n)
{
    itype = 6;
    norder = n;
    lopas = 1;
    stcut = 1;
    dbrip = -1.0L;
    atten = std::sqrt(std::pow(10.0L, 0.1L) - 1.0L);
    ldb = 1;
    stopdb = 40.0;
}

void elliptic_design(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        set_design(n);
        ks.clear();
        ks.param.rmid = 1.0;
        elliptic_prototype();
        if (!prototype_from_characteristic()) {
            state.SkipWithError("the design failed");
            break;
        }
        benchmark::DoNotOptimize(gsproto.den.co[0]);
    }
}
BENCHMARK(elliptic_design)->Arg(8)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

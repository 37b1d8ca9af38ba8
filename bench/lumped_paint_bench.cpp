// One paint of a 29-element lossy ladder with its source and load tables on a Qt image: the
// window paint of the lumped schematic (goal: well under a frame, 16 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "circuit/circuit.h"
#include "paint/lumped_painter.h"
#include "qt_paint_bench.h"

namespace {

// A band-pass ladder of 29 positions: shunt tanks and series resonators alternating, lossy,
// with 16-row termination tables.
circuit lossy_ladder() {
    circuit c;
    c.rg = 50;
    c.rl = 50;
    c.param.prl = 50;
    c.param.lopas = 1;
    c.param.itype = 2;
    c.param.norder = 29;
    c.param.cutfr = 1e6;
    c.sigdig = 4;
    c.nele = 29;
    for (int i = 1; i <= 29; ++i) {
        const bool series = i % 2 == 0;
        c.ori[i] = series ? circuit::series : circuit::shunt;
        c.typ[i] = i % 4 == 1 ? circuit::compound : (series ? circuit::inductor : circuit::capacitor);
        c.siz[i] = series ? 1e-5L * i : 1e-9L * i;
        c.sizq[i] = 80;
        c.sizrs[i] = 0.1L;
        c.tl[i] = 1e-6L;
        c.tc[i] = 1e-9L;
        c.tlq[i] = c.tcq[i] = 60;
    }
    c.lzmode = 1;
    c.ntab = c.ntabzs = c.ntabzl = 15;
    for (int j = 0; j <= 15; ++j) {
        c.zomega[j] = 1e5L * (j + 1);
        c.zs[j] = complexl(50, j);
        c.zin[j] = complexl(49, -j);
        c.zl[j] = complexl(51, 2 * j);
    }
    c.number_parts();
    std::strcpy(c.timestamp, "17-Dec-2026 12:00");
    return c;
}

void BM_LumpedPaint(benchmark::State& state) {
    qt_paint_bench qt(1600, 900);
    circuit c = lossy_ladder();
    c.param.zoom = 1;
    for (auto _ : state) {
        draw_lumped_circuit(c, c, qt.window.get(), nullptr, false, false, nullptr);
        benchmark::DoNotOptimize(c.load_x);
    }
}
BENCHMARK(BM_LumpedPaint)->Unit(benchmark::kMillisecond);

}  // namespace

// One paint of a 20-stage leap-frog chain on a Qt image: the window paint of the active
// schematic (goal: under a frame, 16 ms). The layout is complete before the first stroke, so
// one call paints the window.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "active/records.h"
#include "paint/active_painter.h"
#include "qt_paint_bench.h"

namespace {

// Twenty Akerberg-Mossberg stages coupled by their extra op-amps, variants 1 and 2 in turn.
std::unique_ptr<Actcir> leapfrog20() {
    auto a = std::make_unique<Actcir>();
    for (int i = 1; i <= 20; ++i) {
        astage& s = a->stages[i];
        s.type = stage_akerberg_mossberg;
        s.ileap = i % 2 == 1 ? 1 : 2;
        for (int j : {1, 4, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17}) {
            s.Rpres[j] = 1;
            s.R[j] = 1000.0L * j;
        }
        for (int j : {4, 5, 15}) {
            s.Cpres[j] = 1;
            s.C[j] = 1e-9L * j;
        }
        s.Wo = 1000;
        s.Q = 1;
    }
    a->nbiq = 20;
    a->casc = 1;
    a->nVout = 20;
    a->leap = 1;
    a->Atype = 7;
    a->param.sigdig = 4;
    a->param.zoom = 1;
    a->number_parts();
    std::strcpy(a->timestamp, "Fri Dec 18 05:00:00 2026");
    return a;
}

void BM_ActivePaint(benchmark::State& state) {
    qt_paint_bench qt(1600, 900);
    auto a = leapfrog20();
    for (auto _ : state) {
        draw_active_circuit(*a, qt.window.get(), nullptr, false, false);
        benchmark::DoNotOptimize(a->part_size);
    }
}
BENCHMARK(BM_ActivePaint)->Unit(benchmark::kMillisecond);

// The layout pass alone (measure, place, hit tables), without a canvas.
void BM_ActiveLayout(benchmark::State& state) {
    auto a = leapfrog20();
    active_target t;
    t.width = 1600;
    t.height = 900;
    t.button_height = 30;
    for (auto _ : state) {
        const active_layout L = layout_active_circuit(*a, t);
        benchmark::DoNotOptimize(L.items.size());
    }
}
BENCHMARK(BM_ActiveLayout)->Unit(benchmark::kMillisecond);

}  // namespace

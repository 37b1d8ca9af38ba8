// One paint of a 20-position distributed filter with RLGC annotations on a Qt image: the window
// paint of the distributed schematic, and of its layout (goal: well under a frame, 16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstring>
#include <memory>

#include "circuit/lines/records.h"
#include "paint/distributed_painter.h"
#include "paint/formula_painter.h"
#include "paint/graphics_form.h"
#include "platform/qt_canvas.h"

namespace {

// Twenty positions of shunt stubs (rows 1 and 5) between lossy lines whose line constants
// differ from the input line's, so every annotation carries its RLGC rows.
std::unique_ptr<transline> rlgc_filter() {
    auto t = std::make_unique<transline>();
    t->Ns = 20;
    t->lmore = 1;
    t->param.sigdig = 4;
    t->param.cutfr = 2e9;
    t->rg = t->rl = 50;
    t->param.TRl = 50;
    for (int i = 0; i <= 20; ++i) {
        tseg& g = t->seg[i];
        g.So = 0.004L + 0.0001L * i;
        g.segWid = 0.0005L + 0.00005L * (i % 3);
        g.Lo = 3e-7L * (1 + 0.01L * i);
        g.Co = 1.2e-10L * (1 + 0.02L * i);
        g.Ro = 0.5L + i;
        g.Go = 1e-4L * i;
        g.Zo = 50;
        g.Vo = 2e8L;
        g.PVo = 66.7L;
    }
    for (int i = 1; i <= 20; ++i)
        for (int row : {1, 5}) {
            tstub& s = t->stub[row][i];
            s.stubval = 1;
            s.stubori = 0;
            s.stubSo = 0.003L + 0.0001L * i;
            s.stubWid = 0.0008L;
            s.stubRo = 1;
            s.stubGo = 1e-4L;
            s.stubLo = 3e-7L;
            s.stubCo = 1e-10L;
            s.stubindex = i;
        }
    std::strcpy(t->timestamp, "18-Dec-2026 05:00");
    return t;
}

void paint(benchmark::State& state, bool layout) {
    int argc = 1;
    char name[] = "bench_distributed_paint";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    install_qt_canvas();
    Tgraphics form(nullptr);
    form.FormCreate(nullptr);
    Tgraphics* saved = graphics;
    graphics = &form;
    formula_env().strip_height = 30;
    TForm window(nullptr);
    window.SetClientWidth(1600);
    window.SetClientHeight(900);
    auto t = rlgc_filter();
    t->param.zoom = 1;
    t->layout = layout;
    for (auto _ : state) {
        draw_distributed_circuit(*t, *t, &window, nullptr, false, false, nullptr);
        benchmark::DoNotOptimize(t->load_x);
    }
    graphics->Canvas()->SetHandle(nullptr);
    graphics = saved;
    uninstall_qt_canvas();
}

void BM_DistributedSchematicPaint(benchmark::State& state) { paint(state, false); }
void BM_DistributedLayoutPaint(benchmark::State& state) { paint(state, true); }
BENCHMARK(BM_DistributedSchematicPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistributedLayoutPaint)->Unit(benchmark::kMillisecond);

}  // namespace

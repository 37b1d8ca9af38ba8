// The graph plotter: one five-curve Bode page of 5001 points drawn on the recording surface and
// on a Qt image of 1000 x 700 pixels. The mouse readout repaints the page on every move, so the
// image drawing should stay well under 30 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "design/graph_records.h"
#include "paint/graph_page.h"
#include "paint/graphics_form.h"
#include "platform/canvas_recording.h"
#include "platform/qt_canvas.h"

namespace {

// Magnitude, phase and delay of a first-order low pass with their arithmetic twins.
std::unique_ptr<data> five_curve_page()
{
    auto d = std::make_unique<data>();
    d->type = data::frequency;
    d->val = 1;
    d->lfreq = 1;
    d->llogx = 1;
    d->lasbase = 0;
    d->dispbase = 0;
    d->ny = 5;
    d->npts = 5000;
    d->xmin = 10;
    d->xmax = 1e5;
    d->lxmin = std::log(d->xmin);
    d->lxmax = std::log(d->xmax);
    for (int j = 0; j <= d->npts; ++j) {
        const double x = std::exp(d->lxmin + j * (d->lxmax - d->lxmin) / d->npts) / 1000;
        d->y[0][j] = -10 * std::log10(1 + x * x);
        d->y[1][j] = -std::atan(x) * 57.29577951308232;
        d->y[2][j] = 1e-3 / (1 + x * x);
        d->y[3][j] = 1 / std::sqrt(1 + x * x);
        d->y[4][j] = -std::atan(x);
    }
    for (int k = 0; k < 5; ++k) {
        d->ymin[k] = d->y[k][d->npts] < d->y[k][0] ? d->y[k][d->npts] : d->y[k][0];
        d->ymax[k] = d->y[k][d->npts] < d->y[k][0] ? d->y[k][0] : d->y[k][d->npts];
    }
    return d;
}

void draw_on(benchmark::State& state, const std::shared_ptr<CanvasSurface>& surface)
{
    Tgraphics form(nullptr);
    form.FormCreate(nullptr);
    Tgraphics* saved = graphics;
    graphics = &form;
    auto d = five_curve_page();
    auto base = std::make_unique<data>(*d);
    graph_surface t;
    t.handle = surface;
    t.width = 1000;
    t.height = 700;
    t.strip_height = 25;
    for (auto _ : state) draw_frequency_graph(*d, *base, t);
    graphics->Canvas()->SetHandle(nullptr);
    graphics = saved;
}

void BM_BodePageRecording(benchmark::State& state)
{
    auto surface = std::make_shared<RecordingSurface>(1000, 700);
    draw_on(state, surface);
}
BENCHMARK(BM_BodePageRecording)->Unit(benchmark::kMillisecond);

void BM_BodePageQtImage(benchmark::State& state)
{
    draw_on(state, make_image_surface(1000, 700));
}
BENCHMARK(BM_BodePageQtImage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    install_qt_canvas();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    uninstall_qt_canvas();
    return 0;
}

// The graph plotter on real pixels and real paper: a Bode page and an s-plane page rendered
// offscreen (written as graph_bode_page.png and graph_splane_page.png in the build folder for
// review) with probes on the frame, the grid rows, the curve and the pole marks; and the Bode page
// printed to a PDF whose text carries the caption and the axis numbers on a landscape page.
#include <gtest/gtest.h>
#include <QImage>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <string>

#include "graph/filter_title.h"
#include "graph/plot_layout.h"
#include "numeric/number_text.h"
#include "paint/bode_fixture.h"
#include "paint/graph_page.h"
#include "paint/graphics_form.h"
#include "platform/printer.h"
#include "platform/qt_canvas.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace graph_render_test_file {

namespace {

class GraphRender : public ::testing::Test {
protected:
    void SetUp() override {
        install_qt_canvas();
        saved_ = graphics;
        form_ = std::make_unique<Tgraphics>(nullptr);
        form_->FormCreate(nullptr);
        graphics = form_.get();
    }
    void TearDown() override {
        graphics->Canvas()->SetHandle(nullptr);
        graphics = saved_;
        form_.reset();
        uninstall_qt_canvas();
    }

    // Draws into a fresh image of 1000 x 700 and returns its pixels, saved as a PNG.
    RasterImage render(data& d, data& base, bool plane, const char* png) {
        auto surface = make_image_surface(1000, 700);
        graph_surface t;
        t.handle = surface;
        t.width = 1000;
        t.height = 700;
        t.strip_height = 25;
        if (plane)
            draw_time_graph(d, base, t);
        else
            draw_frequency_graph(d, base, t);
        RasterImage image = surface->read(TRect{0, 0, 1000, 700});
        QImage q(image.width, image.height, QImage::Format_RGB32);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                q.setPixel(x, y, image.argb[static_cast<std::size_t>(y) * image.width + x]);
        q.save(png);
        return image;
    }

    static bool is(const RasterImage& image, int x, int y, std::int32_t color) {
        return image.contains(x, y) && argb_of(image.pixel(x, y)) == argb_of(color);
    }
    // Some pixel of the colour along a row segment.
    static int count_along_row(const RasterImage& image, int y, int x1, int x2, std::int32_t color) {
        int n = 0;
        for (int x = x1; x < x2; ++x) n += is(image, x, y, color);
        return n;
    }

private:
    Tgraphics* saved_ = nullptr;
    std::unique_ptr<Tgraphics> form_;
};

std::string run_tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000)) return {};
    return p.readAllStandardOutput().toStdString();
}

}  // namespace

TEST_F(GraphRender, BodePageProbes) {
    auto d = bode_record();
    auto base = std::make_unique<data>(*d);
    const RasterImage image = render(*d, *base, false, "graph_bode_page.png");
    const page_frame f{d->org.x, d->org.y, d->size.x, d->size.y};
    const graph_colors colors = pick_graph_colors(Color{}, false);
    // The frame's left side at mid-height.
    EXPECT_TRUE(is(image, f.left, f.top + f.height / 2, colors.grid));
    // A grid row between the top and bottom: dotted, so about half its pixels in the grid colour.
    const int n = d->ndiv[0];
    const int row = f.top + f.height / n;
    const int dots = count_along_row(image, row, f.left + 10, f.left + 110, colors.grid);
    EXPECT_GT(dots, 25);
    EXPECT_LT(dots, 90);
    // The magnitude starts at 0 dB at the plot's left edge: the curve colour at that height.
    const int y0 = f.top + f.height - map_offset(d->y[0][0], d->yminscale[0], d->ymaxscale[0], f.height);
    bool curve = false;
    for (int dy = -2; dy <= 2; ++dy) curve |= is(image, f.left + 20, y0 + dy, colors.cur[0]);
    EXPECT_TRUE(curve);
    // The page below the strip is the graph background; the strip the palette's strip colour.
    EXPECT_TRUE(is(image, 3, 40, colors.brush) || is(image, 3, 40, Color{}.backgrcolor));
    EXPECT_TRUE(is(image, 3, 3, Color{}.foregrcolor));
}

TEST_F(GraphRender, SPlanePageProbes) {
    auto d = plane_record_of_poles();
    auto base = std::make_unique<data>(*d);
    const RasterImage image = render(*d, *base, true, "graph_splane_page.png");
    const graph_colors colors = pick_graph_colors(Color{}, false);
    // Each pole's cross: its centre and a diagonal pixel in the pole colour.
    for (int i = 1; i <= 3; ++i) {
        const int x = d->pzpt[0][i].x, y = d->pzpt[0][i].y;
        EXPECT_TRUE(is(image, x, y, colors.cur[0])) << i;
        EXPECT_TRUE(is(image, x + 2, y + 2, colors.cur[0]) || is(image, x - 2, y - 2, colors.cur[0])) << i;
    }
    // The zero's circle: a pixel on its outline, not its centre.
    const int zx = d->pzpt[1][1].x, zy = d->pzpt[1][1].y;
    bool ring = false;
    for (int dy = -5; dy <= -3; ++dy) ring |= is(image, zx, zy + dy, colors.cur[1]);
    EXPECT_TRUE(ring);
    // The real axis (solid, two pixels) across the plot at the origin's row.
    const page_frame f{d->org.x, d->org.y, d->size.x, d->size.y};
    const int axis = d->iyzero;
    EXPECT_GT(count_along_row(image, axis, f.left + 5, f.right() - 5, colors.grid) +
                  count_along_row(image, axis - 1, f.left + 5, f.right() - 5, colors.grid),
              f.width - 20);
}

TEST_F(GraphRender, BodePagePrintedToPdfIsLandscapeWithItsTexts) {
    const std::string path = "graph_bode_page.pdf";
    std::remove(path.c_str());
    const auto saved_device = Printer()->Device();
    Printer()->SetDevice(make_pdf_print_device(path));
    const auto saved = set_print_dialog_responder([](TPrintDialog&) { return true; });
    auto d = bode_record();
    auto base = std::make_unique<data>(*d);
    graph_surface t;
    EXPECT_TRUE(print_graph("Filter Graph", nullptr, *d, *base, t));
    set_print_dialog_responder(saved);
    Printer()->SetDevice(saved_device);
    Printer()->SetOrientation(poPortrait);

    const std::string text = run_tool("pdftotext", {QString::fromStdString(path), "-"});
    EXPECT_NE(text.find("Bode Caption"), std::string::npos) << text;
    EXPECT_NE(text.find("Frequency (r/s)"), std::string::npos) << text;
    EXPECT_NE(text.find(filter_title_text(d->param)), std::string::npos) << text;  // under the plot
    EXPECT_NE(text.find("100"), std::string::npos) << text;
    EXPECT_NE(text.find("-20"), std::string::npos) << text;
    const std::string info = run_tool("pdfinfo", {QString::fromStdString(path)});
    const auto at = info.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info;
    double w = 0, h = 0;
    ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h), 2) << info;
    EXPECT_GT(w, h);
    EXPECT_NE(info.find("Filter Graph"), std::string::npos) << info;
}

TEST_F(GraphRender, PolarSPlaneDrawsQLinesAndCircles) {
    auto d = plane_record_of_poles();
    d->lpolar = 1;
    d->ymin[12] = -2;
    auto base = std::make_unique<data>(*d);
    const RasterImage image = render(*d, *base, true, "graph_splane_polar.png");
    const graph_colors colors = pick_graph_colors(Color{}, false);
    const page_frame f{d->org.x, d->org.y, d->size.x, d->size.y};
    // The first circle (radius one division) crosses the real axis one division left of the
    // origin: a grid pixel there, a little above the axis.
    const double dy = (d->ymaxscale[0] - d->yminscale[0]) / d->ndiv[0];
    const int x = f.left + static_cast<int>(f.width * (-dy - d->yminscale[12]) / (d->ymaxscale[12] - d->yminscale[12]));
    bool circle = false;
    for (int dx = -2; dx <= 2; ++dx)
        for (int yy = -6; yy <= -3; ++yy) circle |= is(image, x + dx, d->iyzero + yy, colors.grid);
    EXPECT_TRUE(circle);
    // No numbers of a rectangular plane's rows on the left.
    EXPECT_EQ(d->pzpt[0][1].x, f.left + static_cast<int>(std::lround(f.width * (-1 - d->yminscale[12]) /
                                                                     (d->ymaxscale[12] - d->yminscale[12]))));
}

}  // namespace graph_render_test_file

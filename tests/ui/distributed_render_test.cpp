// The distributed painter on real pixels and real paper: a stepped-impedance microstrip low
// pass, a band pass of shorted stubs on vias and a coupled-line band pass, each as schematic
// and as layout, rendered offscreen (written as distributed_<name>_<view>.png in the build
// folder for review) with probes on rails, stub ends, sections and the scale bar; and both
// views printed to a PDF whose text carries the totals or the section values.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "numeric/number_text.h"
#include "paint/distributed_fixture.h"
#include "paint/distributed_painter.h"
#include "paint/formula_painter.h"
#include "paint/graphics_form.h"
#include "pixel_sheet_support.h"
#include "platform/images.h"
#include "platform/printer.h"
#include "platform/qt_canvas.h"

namespace {

class DistributedRender : public PaintOnPixels {
protected:
    // Paints the filter in a window of 1000 x 700 and returns its pixels, saved as a PNG.
    RasterImage render(transline& t, bool layout, const std::string& png) {
        t.layout = layout;
        TForm window(nullptr);
        window.SetClientWidth(1000);
        window.SetClientHeight(700);
        draw_distributed_circuit(t, t, &window, nullptr, false, false, nullptr);
        auto surface = std::dynamic_pointer_cast<ImageSurface>(window.Canvas()->Handle());
        EXPECT_NE(surface, nullptr);
        if (surface == nullptr) return {};
        RasterImage image = surface->read(TRect{0, 0, 1000, 700});
        QImage q(image.width, image.height, QImage::Format_RGB32);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                q.setPixel(x, y, image.argb[static_cast<std::size_t>(y) * image.width + x]);
        q.save(QString::fromStdString(png));
        return image;
    }

    // Dark (drawn in the pen) within one pixel of (x, y).
    static bool inked(const RasterImage& image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (::inked(image, x + dx, y + dy)) return true;
        return false;
    }
    static bool grey(const RasterImage& image, int x, int y) {
        return image.contains(x, y) && argb_of(image.pixel(x, y)) == argb_of(layout_grey);
    }
    // Probes of a schematic: both rails between the first two positions, and a layout's
    // scale bar.
    static void schematic_probes(const RasterImage& image, const transline& t) {
        const int h = t.draw_unit;
        const int x = (t.pos_x[1] + h / 10 + t.pos_x[2]) / 2;
        EXPECT_TRUE(inked(image, x, t.top_rail_y));
        EXPECT_TRUE(inked(image, x, t.bottom_rail_y));
        EXPECT_FALSE(inked(image, x, t.top_rail_y - h / 4)) << "nothing just above the rail";
    }
    static void scale_bar_probes(const RasterImage& image) {
        EXPECT_TRUE(inked(image, 340 - 40, 140 - 2));
        EXPECT_TRUE(inked(image, 340 + 40, 140 - 2));
        EXPECT_TRUE(inked(image, 340 - 64, 140 - 8)) << "arrowhead";
    }
};

// The layout's sections as the painter walked them, at its fitted origin.
layout_view view_of(transline& t) {
    dist_target target;
    target.width = 1000;
    target.height = 700;
    target.button_row_height = 30;
    const dist_frame f = distributed_frame_of(t, target, nullptr);
    return distributed_layout_view(t, f, target, [](const std::string& s, int) {
        return text_extent{static_cast<int>(s.size()) * 6, 12};
    });
}

// A via pad: a rectangle of the layout whose middle lies under a via hole's circle.
bool holds_hole(const dist_item& rect, const std::vector<dist_item>& items) {
    for (const dist_item& h : items)
        if (h.part == dist_part::hole && std::abs((rect.x + rect.x2) / 2 - h.x) <= h.r + 1
            && std::abs((rect.y + rect.y2) / 2 - h.y) <= h.r + 1)
            return true;
    return false;
}

}  // namespace

TEST_F(DistributedRender, SteppedLowPass) {
    auto t = stepped_lowpass();
    const RasterImage s = render(*t, false, "distributed_lowpass_schematic.png");
    schematic_probes(s, *t);
    const RasterImage l = render(*t, true, "distributed_lowpass_layout.png");
    scale_bar_probes(l);
    const layout_view v = view_of(*t);
    // Every section is grey in its middle; the wide ones are taller than the narrow one.
    int seen = 0;
    for (const dist_item& it : v.walk.items)
        if (it.part == dist_part::rect) {
            EXPECT_TRUE(grey(l, (it.x + it.x2) / 2, (it.y + it.y2) / 2)) << it.x;
            ++seen;
        }
    EXPECT_EQ(seen, 5);
}

TEST_F(DistributedRender, ShortedStubBandPassOnVias) {
    auto t = stub_bandpass();
    const RasterImage s = render(*t, false, "distributed_stubs_schematic.png");
    schematic_probes(s, *t);
    // Each stub's far end: the shorting bar at the end of the leaning conductor.
    const int h = t->draw_unit;
    for (int i = 1; i <= 3; ++i) {
        const int c = h;  // stubs of the mean length are drawn one unit long
        const int xe = t->stub[1][i].draw_x + c / 2, ye = t->bottom_rail_y + c * 866 / 1000;
        EXPECT_TRUE(inked(s, xe + h / 20, ye)) << i;
    }
    const RasterImage l = render(*t, true, "distributed_stubs_layout.png");
    scale_bar_probes(l);
    const layout_view v = view_of(*t);
    // Each stub ends in a grey pad with its via hole drawn round the via's centre.
    int vias = 0, pads = 0;
    for (const dist_item& it : v.walk.items) {
        if (it.part == dist_part::hole) {
            ++vias;
            EXPECT_TRUE(inked(l, it.x + it.r, it.y)) << "via hole at the stub end";
        }
        if (it.part == dist_part::rect) {
            if (holds_hole(it, v.walk.items))
                ++pads;
            else
                EXPECT_TRUE(grey(l, (it.x + it.x2) / 2, (it.y + it.y2) / 2));
        }
    }
    EXPECT_EQ(vias, 3);
    EXPECT_EQ(pads, 3);
}

TEST_F(DistributedRender, CoupledLineBandPass) {
    auto t = coupled_bandpass();
    const RasterImage s = render(*t, false, "distributed_coupled_schematic.png");
    const int h = t->draw_unit;
    // The lower conductor of the first coupled section runs just below the upper rail.
    const int x = (t->pos_x[1] + t->pos_x[2]) / 2;
    EXPECT_TRUE(inked(s, x, t->top_rail_y + (t->bottom_rail_y - t->top_rail_y) / 3));
    EXPECT_TRUE(inked(s, x, t->bottom_rail_y));
    (void)h;
    const RasterImage l = render(*t, true, "distributed_coupled_layout.png");
    scale_bar_probes(l);
    const layout_view v = view_of(*t);
    int rects = 0, pads = 0;
    for (const dist_item& it : v.walk.items)
        if (it.part == dist_part::rect && it.fill == layout_grey) {
            if (holds_hole(it, v.walk.items)) {
                ++pads;
                continue;
            }
            ++rects;
            EXPECT_TRUE(grey(l, (it.x + it.x2) / 2, (it.y + it.y2) / 2));
        }
    EXPECT_EQ(rects, 2 + 2 * 2) << "two feeds and two coupled pairs";
    EXPECT_EQ(pads, 2 * 2) << "a via pad at each shorted end of the pairs";
}

TEST_F(DistributedRender, BothViewsPrintedToPdfCarryTheirTexts) {
    for (bool layout : {true, false}) {
        const std::string path = layout ? "distributed_layout.pdf" : "distributed_schematic.pdf";
        std::remove(path.c_str());
        auto t = stub_bandpass();
        t->layout = layout;
        TForm window(nullptr);
        window.SetClientWidth(1000);
        window.SetClientHeight(700);
        TPrinter printer;
        printer.SetDevice(make_pdf_print_device(path));
        print_distributed_circuit(*t, *t, &window, nullptr, printer);
        const std::string text = run_tool("pdftotext", {QString::fromStdString(path), "-"});
        if (layout) {
            EXPECT_NE(text.find("Total Width:"), std::string::npos) << text;
            EXPECT_NE(text.find("Total Height:"), std::string::npos) << text;
        } else {
            EXPECT_NE(text.find("Zo = 40"), std::string::npos) << text;
            EXPECT_NE(text.find("Len = " + format_value(0.004L, 4, true, "m")), std::string::npos) << text;
        }
        EXPECT_NE(text.find("Microstrip Filter"), std::string::npos) << text;
        const std::string info = run_tool("pdfinfo", {QString::fromStdString(path)});
        const auto at = info.find("Page size:");
        ASSERT_NE(at, std::string::npos) << info;
        double w = 0, h = 0;
        ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h), 2) << info;
        EXPECT_GT(w, h);
    }
}

TEST_F(DistributedRender, RealisedMicrostripLowPass) {
    auto t = realised_lowpass();
    ASSERT_EQ(t->val, 1);
    const RasterImage s = render(*t, false, "distributed_realised_schematic.png");
    schematic_probes(s, *t);
    const RasterImage l = render(*t, true, "distributed_realised_layout.png");
    scale_bar_probes(l);
    const layout_view v = view_of(*t);
    for (const dist_item& it : v.walk.items)
        if (it.part == dist_part::rect && it.fill == layout_grey && it.x2 - it.x > 2 && it.y2 - it.y > 2) {
            EXPECT_TRUE(grey(l, (it.x + it.x2) / 2, (it.y + it.y2) / 2)) << it.x << "," << it.y;
        }
}

TEST_F(DistributedRender, TerminationTablesAndABalancedSource) {
    auto t = stub_bandpass();
    t->lzmode = 1;
    t->ntab = 3;
    t->ntabzs = t->ntabzl = 3;
    t->roerr = 0.02L;
    t->ptroerr = 0.01L;
    t->param.zcart = 1;
    for (int i = 0; i <= 3; ++i) {
        t->zomega[i] = 2e9L * (i + 1);
        t->zin[i] = complexl{50.0L + i, 5.0L * i};
        t->zl[i] = complexl{50.0L - i, -5.0L * i};
    }
    const RasterImage table = render(*t, false, "distributed_tables_schematic.png");
    schematic_probes(table, *t);
    // The source table's box: its left edge h/10 right of the drawing's left edge.
    const int h = t->draw_unit;
    const int x_box = t->src_x - 12 * h / 10 + h / 10;
    EXPECT_TRUE(inked(table, x_box, t->top_rail_y));

    auto b = stub_bandpass();
    b->cbal = 1;
    for (int i = 1; i <= 3; ++i) {
        fixture_shunt_stub(b->stub[5][i], 0.004L, 0.0008L, true);
        b->stub[5][i].stubori = 1;
        b->stub[1][i].stubori = 1;
        b->lbal[i] = 1;
    }
    const RasterImage balanced = render(*b, false, "distributed_balanced_schematic.png");
    schematic_probes(balanced, *b);
    // The balancing resistor below the source resistor.
    EXPECT_TRUE(inked(balanced, b->src_x + b->draw_unit / 2, b->bal_y));
}

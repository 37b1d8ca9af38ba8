// The formula painter on real pixels: one transfer function in each form (standard, cascade,
// parallel) drawn offscreen into a window (written as formula_<form>.png in the build folder for
// review), with probes along the fraction bars that the layout places.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <memory>
#include <string>

#include "graph/formula_layout.h"
#include "numeric/poly.h"
#include "numeric/polyml.h"
#include "numeric/sections.h"
#include "paint/formula_painter.h"
#include "paint/graphics_form.h"
#include "platform/images.h"
#include "pixel_sheet_support.h"
#include "platform/qt_canvas.h"

namespace {

// Adds nothing to the shared fixture, which gives each test a fresh graphics form as the global
// `graphics` and a formula environment with a strip height of 30.
class FormulaOnPixels : public PaintOnPixels {};

// The degree is the list's length less one, so inner zeros must be written out: {1, 0, 0.25} gives
// `or` = 2 with co[0] = 1, co[1] = 0 and co[2] = 0.25.
polyl poly(std::initializer_list<long double> co) {  // constant term first
    polyl p;
    p.or = static_cast<int>(co.size()) - 1;
    int i = 0;
    for (long double c : co) p.co[i++] = c;
    return p;
}

TEST_F(FormulaOnPixels, EachFormRendersWithItsFractionBars) {
    // (0.25 s^2 + 1) / (s^4 + 2.613 s^3 + 3.414 s^2 + 2.613 s + 1) in its three forms.
    poly2l g(poly({1, 0, 0.25}), poly({1, 2.613, 3.414, 2.613, 1}));
    auto cascade = std::make_unique<polyml>(to_sections(g));
    // The parallel form is derived from the cascade sections together with the original g, so the
    // cascade has to be built first.
    auto parallel = std::make_unique<polyml>(to_parallel(*cascade, g));
    auto standard = std::make_unique<polyml>();
    standard->clear(1);
    // The records count from 1: the single section goes into meml[1], the same entry that the loop
    // below labels for every form.
    standard->meml[1] = g;
    struct Case {
        const char* name;
        polyml* record;
        int form;
        std::size_t bars;
    };
    const Case cases[] = {{"standard", standard.get(), 1, 1}, {"cascade", cascade.get(), 2, 1},
                          {"parallel", parallel.get(), 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the whole parameter block comes first, as it would wipe any field set before
        // it.
        c.record->meml[1].param = param();
        c.record->meml[1].param.Sform = c.form;
        c.record->meml[1].param.sigdig = 4;
        c.record->meml[1].param.lopas = 1;
        c.record->meml[1].param.itype = 2;
        c.record->meml[1].param.norder = 4;
        c.record->meml[1].param.cutfr = 1;
        std::strcpy(c.record->meml[1].caption, "Continuous Transfer Function");
        TForm window(nullptr);
        window.SetClientWidth(900);
        window.SetClientHeight(420);
        draw_transfer_function(*c.record, &window, nullptr, false, false);
        const RasterImage image = window.Canvas()->Handle()->read(TRect{0, 0, 900, 420});
        const std::string path = std::string(CALVERA_BINARY_DIR) + "/formula_" + c.name + ".png";
        EXPECT_TRUE(to_qimage(image).save(QString::fromStdString(path), "PNG")) << path;

        // The layout is computed a second time here, apart from the painter's own run. Its width,
        // height and strip must repeat the window's 900 by 420 and the fixture's strip height of
        // 30, or the probes would look in the wrong places.
        formula_target t;
        t.width = 900;
        t.height = 420;
        t.strip = 30;
        t.stored_width = 900;
        const formula_layout layout =
            layout_transfer_function(*c.record, t, canvas_text_measure(*graphics->Canvas()));
        // A fatal check: it ends the test on a wrong count, so front() below never meets an empty
        // list.
        ASSERT_EQ(layout.bars.size(), c.bars);
        for (const formula_bar& b : layout.bars) {
            EXPECT_EQ(b.y, 420 / 2 - 35);
            // x2 is exclusive. Steps of 5 can pass over the last pixel, so x2 - 1 is probed
            // separately, and a blank pixel 3 to the left of x1 shows that the bar starts where
            // the layout says.
            for (int x = b.x1; x < b.x2; x += 5) EXPECT_TRUE(inked(image, x, b.y)) << x;
            EXPECT_TRUE(inked(image, b.x2 - 1, b.y));
            EXPECT_FALSE(inked(image, b.x1 - 3, b.y));
        }
        // Numerator above and denominator below the first bar, each within its span.
        const formula_bar& first = layout.bars.front();
        // One dark pixel on each side is enough. The scan starts 3 pixels away from the bar so
        // that the bar's own ink is not taken for text, and reaches line_height + 2 pixels.
        bool above = false, below = false;
        for (int x = first.x1; x < first.x2; ++x) {
            for (int dy = 3; dy < layout.line_height + 3; ++dy) {
                above = above || inked(image, x, first.y - dy);
                below = below || inked(image, x, first.y + dy);
            }
        }
        EXPECT_TRUE(above);
        EXPECT_TRUE(below);
    }
}

}  // namespace

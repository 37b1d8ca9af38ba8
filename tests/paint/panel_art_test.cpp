// The design panel's artwork as recorded calls: every sketch, glyph and help picture stays in
// its box, draws the same twice, and the curve pictures follow their closed forms (and scipy:
// panel_art_reference.inc, made by tools/gen_panel_art_reference.py).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "paint/panel_art/art.h"
#include "paint/panel_art/curves.h"
#include "paint/panel_art/ladder_sketch.h"
#include "panel_art_buttons.h"
#include "platform/canvas_recording.h"
#include "platform/images.h"

namespace art = calvera::panel_art;

namespace {

// Pairs the surface that took the calls with its text form. The shared pointer keeps the calls
// readable after the canvas in record() is gone, and the transcript lets two drawings be compared
// as plain strings.
struct recorded {
    std::shared_ptr<RecordingSurface> surface;
    std::string transcript;
};

// The surface has exactly the picture's size and the drawing starts at 0, 0, so the recorded
// coordinates are the picture's own and can be checked against its width and height with no
// offset. The handle is taken off again before the local canvas is destroyed.
recorded record(const art::art_picture& p) {
    auto surface = std::make_shared<RecordingSurface>(p.width, p.height);
    TCanvas canvas;
    canvas.SetHandle(surface);
    art::draw_art(canvas, p, 0, 0);
    canvas.SetHandle(nullptr);
    return {surface, surface->transcript()};
}

// The right and bottom edges are outside: in a box of 31 by 24 the point 30, 23 is in and 31, 23
// is not.
bool inside(TPoint p, int w, int h) { return p.X >= 0 && p.Y >= 0 && p.X < w && p.Y < h; }

// Every point a call touches lies in the w × h box.
void expect_calls_inside(const RecordingSurface& s, int w, int h) {
    for (const CanvasCall& c : s.calls) {
        SCOPED_TRACE(canvas_call_text(c));
        switch (c.op) {
            case CanvasOp::LineTo:
                EXPECT_TRUE(inside(c.from, w, h));
                // The last point is optional, so it is tested only when the call carries one.
                if (c.last) {
                    EXPECT_TRUE(inside(*c.last, w, h));
                }
                break;
            case CanvasOp::Polygon:
            case CanvasOp::Polyline:
                for (TPoint p : c.points) EXPECT_TRUE(inside(p, w, h));
                break;
            case CanvasOp::Ellipse:
            case CanvasOp::Arc:
            case CanvasOp::Pie:
            case CanvasOp::TextOut:
            case CanvasOp::Rectangle:
                // These operations are checked by their bounding box, whose right and bottom may
                // equal the size, unlike a point, which must stay below it.
                EXPECT_GE(c.box.Left, 0);
                EXPECT_GE(c.box.Top, 0);
                EXPECT_LE(c.box.Right, w);
                EXPECT_LE(c.box.Bottom, h);
                break;
            // Operations not listed above pass unchecked, so an art picture that begins to use
            // another one needs a case here.
            default: break;
        }
    }
}

// Keeps the name beside the picture so that a test can look the same sketch up a second time, and
// the largest size the sketch may have.
struct named_picture {
    std::string name;
    art::art_picture picture;
    int box_w, box_h;
};

std::vector<named_picture> all_sketches() {
    std::vector<named_picture> out;
    // The list holds pointers to the name functions, not the names themselves; each is called once
    // in the inner loop.
    for (auto names : {&art::lumped_sketch_names, &art::distributed_sketch_names, &art::active_sketch_names,
                       &art::method_sketch_names}) {
        for (const std::string& n : names()) {
            const auto p = art::panel_sketch(n);
            // An EXPECT and not an ASSERT, because a fatal assertion cannot be used in a function
            // that returns a value. The test on the next line then keeps an empty result from
            // being dereferenced.
            EXPECT_TRUE(p.has_value()) << n;
            if (p) out.push_back({n, *p, art::sketch_width, art::sketch_height});
        }
    }
    return out;
}

}  // namespace

TEST(PanelArt, EveryListedPanelHasADrawingOfItsFamilyAndTheOthersNone) {
    EXPECT_EQ(art::lumped_sketch_names().size(), 30u);
    EXPECT_EQ(art::distributed_sketch_names().size(), 44u);
    EXPECT_EQ(art::active_sketch_names().size(), 12u);
    EXPECT_EQ(art::method_sketch_names().size(), 7u);
    EXPECT_EQ(art::glyph_names().size(), 16u);
    // One set across the sketch families and the help pictures: panel_sketch() finds them all by
    // name alone, so a name used in two lists would be ambiguous. Glyph names are left out, as
    // button_glyph() looks them up.
    std::set<std::string> unique;
    for (auto names : {&art::lumped_sketch_names, &art::distributed_sketch_names, &art::active_sketch_names,
                       &art::method_sketch_names, &art::help_picture_names})
        for (const std::string& n : names()) EXPECT_TRUE(unique.insert(n).second) << n;
    // The four sketch lists give 30 + 44 + 12 + 7 = 93 names, which leaves four for the help
    // pictures.
    EXPECT_EQ(unique.size(), 97u);
    // The blank entry and the four lumped panels of no list show nothing.
    for (const char* none : {"ActBlank", "PassResoShunt", "PassResoSeries", "PassTubSeries", "PassTubShunt", "", "Nope"})
        EXPECT_FALSE(art::panel_sketch(none).has_value()) << none;
    // The size is one that known buttons use, so it is the name that makes the lookup fail.
    EXPECT_FALSE(art::button_glyph("Zeros", 64, 48).has_value());
}

TEST(PanelArt, EverySketchStaysInsideItsBoxAndDrawsTheSameTwice) {
    for (const named_picture& p : all_sketches()) {
        SCOPED_TRACE(p.name);
        EXPECT_GT(p.picture.width, 0);
        EXPECT_LE(p.picture.width, p.box_w);
        EXPECT_GT(p.picture.height, 0);
        EXPECT_LE(p.picture.height, p.box_h);
        const recorded first = record(p.picture);
        EXPECT_GT(first.surface->calls.size(), 3u);
        // Checks against the picture's own size, which is tighter than the box, since the picture
        // may be smaller than the box.
        expect_calls_inside(*first.surface, p.picture.width, p.picture.height);
        // The sketch is looked up afresh instead of drawing the first one again, so the building
        // of the picture is repeated as well as its drawing.
        const auto again = art::panel_sketch(p.name);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(record(*again).transcript, first.transcript);
    }
}

TEST(PanelArt, EveryGlyphFillsItsButtonLessTwoPixelsEachSide) {
    for (const auto& b : panel_art_test::panel_buttons) {
        SCOPED_TRACE(b.name);
        const auto g = art::button_glyph(b.name, b.w, b.h);
        ASSERT_TRUE(g.has_value());
        // A button of 35 by 28 gets a glyph of 31 by 24, the size the shape curve tests use for
        // their plot box.
        EXPECT_EQ(g->width, b.w - 4);
        EXPECT_EQ(g->height, b.h - 4);
        const recorded r = record(*g);
        EXPECT_GT(r.surface->calls.size(), 2u);
        expect_calls_inside(*r.surface, g->width, g->height);
        EXPECT_EQ(record(*art::button_glyph(b.name, b.w, b.h)).transcript, r.transcript);
    }
    // Too small a button gets no picture rather than one outside it.
    EXPECT_FALSE(art::button_glyph("Butter_Basic", 10, 10).has_value());
}

TEST(PanelArt, HelpPicturesFitTheirImagesAndTheLogoSaysTheProgramsName) {
    for (const auto& i : panel_art_test::help_images) {
        SCOPED_TRACE(i.name);
        const auto p = art::panel_sketch(i.name);
        ASSERT_TRUE(p.has_value());
        EXPECT_LE(p->width, i.w);
        EXPECT_LE(p->height, i.h);
        const recorded r = record(*p);
        expect_calls_inside(*r.surface, p->width, p->height);
    }
    const recorded logo = record(*art::panel_sketch("PellarinLogo"));
    const auto texts = logo.surface->of(CanvasOp::TextOut);
    // Fatal, because the next line reads the first text and there may be none.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "calvera");
}

// Sets values that the drawing is unlikely to leave behind by chance, draws two pictures on one
// canvas and then reads the values back. The logo contains text, so the font is put to use too.
TEST(PanelArt, DrawingPutsBackThePenBrushAndFont) {
    auto surface = std::make_shared<RecordingSurface>(200, 200);
    TCanvas canvas;
    canvas.SetHandle(surface);
    canvas.Pen()->SetColor(clRed);
    canvas.Pen()->SetWidth(3);
    canvas.Brush()->SetColor(clBlue);
    canvas.Font()->SetName("Arial");
    canvas.Font()->SetHeight(-17);
    art::draw_art(canvas, *art::panel_sketch("VideoPlint"), 10, 10);
    // Starting at row 150 leaves the logo clear of the first picture, which ends by row 116, and
    // within the 200 rows, as it is at most 33 high.
    art::draw_art(canvas, *art::panel_sketch("PellarinLogo"), 0, 150);
    EXPECT_EQ(canvas.Pen()->Color(), clRed);
    EXPECT_EQ(canvas.Pen()->Width(), 3);
    EXPECT_EQ(canvas.Brush()->Color(), clBlue);
    EXPECT_EQ(canvas.Font()->Name(), "Arial");
    EXPECT_EQ(canvas.Font()->Height(), -17);
    canvas.SetHandle(nullptr);
}

TEST(PanelArt, RenderingMakesTheBitmapThePicturesSizeOnItsBackground) {
    TBitmap bitmap;
    const art::art_picture p = *art::panel_sketch("Sallen");
    // The bitmap has been given no size beforehand, so the size read below comes from
    // render_art().
    art::render_art(bitmap, p, clBtnFace);
    EXPECT_EQ(bitmap.Width(), p.width);
    EXPECT_EQ(bitmap.Height(), p.height);
}

// A high-density screen gets every picture at its ratio: sizes, coordinates and pen widths
// multiplied, the drawing otherwise the same.
TEST(PanelArt, ScaledPicturesGrowByTheScreensRatio) {
    // A ratio of 1 must give an identical transcript. The ratio 2 is then used for the item by
    // item comparison because doubling is exact, so no tolerance for rounding is needed.
    const art::art_picture p = *art::panel_sketch("Sallen");
    const art::art_picture same = art::scaled(p, 1.0);
    EXPECT_EQ(record(same).transcript, record(p).transcript);
    const art::art_picture twice = art::scaled(p, 2.0);
    EXPECT_EQ(twice.width, 2 * p.width);
    EXPECT_EQ(twice.height, 2 * p.height);
    // Fatal, as the loop indexes both lists by the same position; the operation counts are
    // compared the same way inside it.
    ASSERT_EQ(twice.items.size(), p.items.size());
    for (std::size_t i = 0; i < p.items.size(); ++i) {
        EXPECT_EQ(twice.items[i].pen_width, 2 * p.items[i].pen_width);
        ASSERT_EQ(twice.items[i].path.ops.size(), p.items[i].path.ops.size());
        for (std::size_t k = 0; k < p.items[i].path.ops.size(); ++k)
            for (std::size_t j = 0; j < 8; ++j) EXPECT_EQ(twice.items[i].path.ops[k].a[j], 2 * p.items[i].path.ops[k].a[j]);
    }
    const recorded r = record(twice);
    expect_calls_inside(*r.surface, twice.width, twice.height);
    const art::art_picture logo = art::scaled(*art::panel_sketch("PellarinLogo"), 1.5);
    // A ratio of 1.5 takes a text height of 24 to 36, so fonts grow along with the coordinates.
    EXPECT_EQ(logo.items[0].font_height, 36);
}

// ---- the curves against their closed forms ---------------------------------------------------

TEST(PanelArtCurves, ShapeGlyphVerticesLieOnTheirClosedForms) {
    const art::plot_box b = art::shape_plot_box(31, 24);
    const std::pair<art::shape_type, double (*)(double)> forms[] = {
        {art::shape_type::butterworth, [](double w) { return -10 * std::log10(1 + std::pow(w, 6)); }},
        {art::shape_type::chebyshev1,
         [](double w) {
             // This is the third-order Chebyshev polynomial with 1 dB of ripple: at w = 1, t is 1
             // and the gain is -10 log10(10^0.1) = -1 dB.
             const double e2 = std::pow(10.0, 0.1) - 1, t = 4 * w * w * w - 3 * w;
             return -10 * std::log10(1 + e2 * t * t);
         }},
        {art::shape_type::bessel,
         [](double w) {
             // |15 / (s^3 + 6 s^2 + 15 s + 15)| at s = jw.
             const double re = 15 - 6 * w * w, im = 15 * w - w * w * w;
             // At w = 0 this is 15 / 15, or 0 dB; at w = 1 it is 15 / hypot(9, 14), about -0.9 dB.
             return 20 * std::log10(15 / std::hypot(re, im));
         }},
    };
    for (const auto& [t, form] : forms) {
        for (int c = 0; c < b.width; ++c) {
            const double w = b.x_at(c);
            EXPECT_NEAR(art::shape_gain_db(t, w), form(w), 1e-9) << c;
        }
    }
    // The elliptic pass band ripples to exactly the ripple and the function is 1 at the edge.
    const double z = art::elliptic3_zero(art::elliptic_selectivity);
    EXPECT_GT(z, 0.5);
    EXPECT_LT(z, 1.0);
    EXPECT_NEAR(art::shape_gain_db(art::shape_type::elliptic, 1.0), -art::shape_ripple_db, 1e-9);
    double worst = 0;
    // Step 1000 is the band edge, already shown above to lie at the ripple depth. What the scan
    // adds is that no dip inside the band goes deeper by more than 0.001 dB.
    for (int i = 0; i <= 1000; ++i) worst = std::min(worst, art::shape_gain_db(art::shape_type::elliptic, i / 1000.0));
    EXPECT_NEAR(worst, -art::shape_ripple_db, 1e-3);
    // Chebyshev II: a transmission zero at 1 / cos(pi / 6).
    EXPECT_LT(art::shape_gain_db(art::shape_type::chebyshev2, 1 / std::cos(3.14159265358979 / 6)), -200);
}

TEST(PanelArtCurves, ThePlotBoxRoundsToTheNearestRowAndClampsToTheBox) {
    art::plot_box b;
    b.left = 3;
    b.top = 2;
    b.width = 11;
    b.height = 11;
    b.x_from = 0;
    b.x_to = 10;
    b.y_top = 0;
    b.y_bottom = -10;
    EXPECT_DOUBLE_EQ(b.x_at(0), 0);
    EXPECT_DOUBLE_EQ(b.x_at(10), 10);
    EXPECT_EQ(b.row_of(0), 2);
    EXPECT_EQ(b.row_of(-4.4), 6);
    EXPECT_EQ(b.row_of(-4.6), 7);
    EXPECT_EQ(b.row_of(5), 2);     // above the box
    EXPECT_EQ(b.row_of(-99), 12);  // below it
    // A value that is not a number has no row of its own; the rule is that it lands in the top
    // row.
    EXPECT_EQ(b.row_of(std::nan("")), 2);
}

#include "panel_art_reference.inc"

// Every vertex of the curve pictures within half a pixel of scipy's value at its column.
TEST(PanelArtCurves, CurveVerticesAgreeWithScipyWithinHalfAPixel) {
    for (const curve_reference& ref : curve_references) {
        SCOPED_TRACE(ref.name);
        art::plot_box b;
        // Stays null for the filter shapes, which go through shape_gain_db() below because that
        // also takes a shape type.
        double (*ours)(double) = nullptr;
        const std::string name = ref.name;
        if (name == "bilinear" || name == "matched_z" || name == "analog") {
            b = art::method_magnitude_box();
            ours = name == "bilinear" ? &art::bilinear_gain_db : name == "matched_z" ? &art::matched_z_gain_db : &art::analog_gain_db;
        } else if (name == "impulse" || name == "step") {
            b = art::method_time_box(name == "step");
            ours = name == "step" ? &art::butterworth2_step : &art::butterworth2_impulse;
        } else {
            b = art::shape_plot_box(31, 24);
        }
        // The reference holds one value for each column, and the loop indexes it by column, so a
        // different length must stop the test.
        ASSERT_EQ(static_cast<int>(ref.values.size()), b.width);
        for (int c = 0; c < b.width; ++c) {
            const double x = b.x_at(c);
            double v = 0;
            if (ours) {
                // The magnitude curves have a logarithmic axis: the column gives the exponent, so
                // x = -1 stands for 0.1. The time curves take x as it is.
                v = ours(name == "bilinear" || name == "matched_z" || name == "analog" ? std::pow(10.0, x) : x);
            } else {
                // Names are matched one by one and whatever remains counts as Bessel, so a new
                // reference curve needs its own branch here.
                const art::shape_type t = name == "butterworth" ? art::shape_type::butterworth
                                          : name == "chebyshev1" ? art::shape_type::chebyshev1
                                          : name == "chebyshev2" ? art::shape_type::chebyshev2
                                          : name == "elliptic"   ? art::shape_type::elliptic
                                                                 : art::shape_type::bessel;
                v = art::shape_gain_db(t, x);
            }
            // The exact row of scipy's value, clamped as the box clamps.
            const double exact_row = b.top + (ref.values[c] - b.y_top) / (b.y_bottom - b.y_top) * (b.height - 1);
            // The reference row keeps its fraction while row_of() returns a whole row. Without the
            // same clamping, a value far below the box would differ by many rows.
            const double clamped = std::clamp(exact_row, double(b.top), double(b.top + b.height - 1));
            // Rounding to the nearest row moves a point by at most half a row; the tiny extra
            // allows for a value that lies exactly between two rows.
            EXPECT_LE(std::abs(b.row_of(v) - clamped), 0.5 + 1e-9) << "column " << c;
        }
    }
}

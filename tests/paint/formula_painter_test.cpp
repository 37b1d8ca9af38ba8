// The formula painter on a recording: measured and drawn widths agree, saturated coefficients
// and the notice take the change colour, the page is drawn on the screen, on paper and into the
// clipboard image, and the paint guard holds.
#include <cstring>
#include <memory>

#include "design/design_state.h"
#include "design/specification.h"
#include "numeric/param.h"
#include "numeric/poly.h"
#include "numeric/polyml.h"
#include "paint/formula_painter.h"
#include "paint_fixture.h"
#include "platform/printer.h"

namespace {

// The order is the number of coefficients less one, and co[i] goes with the i-th power: {1, 1.414,
// 1} gives order 2 with 1.414 as the first-order term.
polyl poly(std::initializer_list<long double> co)  // constant term first
{
    polyl p;
    p.or = static_cast<int>(co.size()) - 1;
    int i = 0;
    for (long double c : co) p.co[i++] = c;
    return p;
}

// The record set up here serves the tests that draw a whole transfer function; the polynomial and
// summary tests pass their own values and use only the base fixture's window, canvas and surface.
class FormulaPainter : public WindowPaintFixture {
protected:
    void SetUp() override {
        WindowPaintFixture::SetUp();
        record = std::make_unique<polyml>();
        record->clear(1);
        // The record is filled at index 1, the same number that clear was given, not at 0.
        record->meml[1].param.Sform = 1;
        record->meml[1].param.sigdig = 4;
        record->meml[1].num = poly({1});
        record->meml[1].den = poly({1, 1.414, 1});
        std::strcpy(record->meml[1].caption, "G(s)");
    }
    // Works on any list of calls, so a printed page or the window's own recording can be searched
    // too. The order of the calls is kept, which lets the tests index the result.
    static std::vector<CanvasCall> of(const std::vector<CanvasCall>& calls, CanvasOp op) {
        std::vector<CanvasCall> out;
        for (const CanvasCall& c : calls)
            if (c.op == op) out.push_back(c);
        return out;
    }

    std::unique_ptr<polyml> record;
};

// The same line goes through the painter twice, first with its drawing flag false and then true.
// The painter advances x past the line, so the difference from the start of 100 is the width in
// both passes.
TEST_F(FormulaPainter, MeasuredWidthEqualsDrawnWidth) {
    param decimal;
    decimal.qtype = 0;
    decimal.sigdig = 4;
    param fixed;
    fixed.qtype = 3;
    fixed.sigdig = 8;
    struct Case {
        const char* name;
        polyl p;
        const param* block;
        bool lead, paren, fit;
        double scale;
    };
    const Case cases[] = {
        {"monic quadratic", poly({2, 1.5, 1}), &decimal, false, false, false, 1.0},
        {"order ten, fitted", poly({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), &decimal, true, true, true, 1.7},
        {"signed fixed point", poly({-0.25, 0.995, 0.5}), &fixed, true, false, false, 1.0},
        {"negative leading coefficient", poly({0.5, -2}), &decimal, true, true, true, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int x = 100, y = 50;
        // One scale variable serves both passes, so drawing starts from whatever value measuring
        // left in it. The position, in contrast, starts afresh at (100, 50) for each pass.
        double scale = c.scale;
        draw_polynomial_line(x, y, c.p, nullptr, *c.block, c.fit, scale, 'S', false, c.paren, false, true, c.lead);
        const int measured = x - 100;
        EXPECT_TRUE(surface->calls.empty()) << "measuring writes nothing";
        int dx = 100, dy = 50;
        draw_polynomial_line(dx, dy, c.p, nullptr, *c.block, c.fit, scale, 'S', true, c.paren, false, true, c.lead);
        EXPECT_EQ(dx - 100, measured);
        const auto outs = calls(CanvasOp::TextOut);
        ASSERT_FALSE(outs.empty());
        // The notice stands apart from the line and is written after it. Where it is the final
        // text, the one before it marks the right end of the polynomial.
        const CanvasCall& last = outs.back().text == "Saturated" ? outs[outs.size() - 2] : outs.back();
        EXPECT_EQ(last.box.Right, 100 + measured);
        EXPECT_EQ(outs.front().args[0], 100);
        // All cases share one surface; without clearing it, the next case's check that measuring
        // writes nothing would see these calls.
        surface->calls.clear();
    }
}

TEST_F(FormulaPainter, SaturatedCoefficientInTheChangeColour) {
    param fixed;
    fixed.qtype = 3;
    fixed.sigdig = 8;
    // A known starting colour lets the test tell unsaturated text from the change colour and see
    // that the painter restores the font.
    canvas().Font()->SetColor(clBlack);
    int x = 10, y = 10;
    double scale = 1;
    // In eight bits with seven for the fraction the largest value is 127/128, about 0.992, so
    // 0.995 is beyond it. -1 is exactly -128/128 and is written as 80 in hexadecimal.
    draw_polynomial_line(x, y, poly({-1, 0.995}), window.get(), fixed, false, scale, 'Z', true, false, false, true, true);
    const TColor change = design_objects().active_palette.changecolor;
    const auto outs = calls(CanvasOp::TextOut);
    // 0.995 saturates, -1 does not; the notice is centred 140 above the bottom.
    ASSERT_EQ(outs.size(), 6u);
    // The highest power is written first, so the first text belongs to 0.995 and the constant term
    // -1 only comes at index 4.
    EXPECT_EQ(outs[0].font.color, change);
    EXPECT_EQ(outs[4].text, "80");
    EXPECT_EQ(outs[4].font.color, clBlack);
    EXPECT_EQ(outs[5].text, "Saturated");
    EXPECT_EQ(outs[5].font.color, change);
    EXPECT_EQ(outs[5].args[1], 600 - 140);
    EXPECT_EQ(outs[5].args[0] + outs[5].box.Width() / 2, 400);
    EXPECT_EQ(canvas().Font()->Color(), clBlack) << "put back";
}

TEST_F(FormulaPainter, DrawsTheStandardFormOnTheWindow) {
    // The last two flags choose the target: both false is the window, the first true is the
    // printer, the second true is the clipboard image.
    draw_transfer_function(*record, window.get(), bar, false, false);
    auto drawn = window_surface();
    ASSERT_NE(drawn, nullptr);
    const auto& c = drawn->calls;
    ASSERT_NE(text_call(c, "G(s)"), nullptr);
    ASSERT_NE(text_call(c, "1"), nullptr);
    // The fraction bar runs under the numerator at the centre line, as wide as the denominator.
    const auto lines = of(c, CanvasOp::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    // The numerator is the constant 1 and has no plus sign, so finding one shows that the
    // denominator was written.
    const CanvasCall* den = text_call(c, " + ");
    ASSERT_NE(den, nullptr);
    EXPECT_EQ(lines[0].from.Y, 600 / 2 - 25 - 10);
    // The stored width is read after drawing, because the draw itself sets it; it exceeds the bar
    // by 100.
    EXPECT_EQ(lines[0].to.X - lines[0].from.X, formula_env().stored_width - 100);
    // The background below the button strip in the window colour.
    const auto fills = of(c, CanvasOp::FillRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].args, (std::vector<int>{0, 30, 800, 600}));
    // The scroll bar along the bottom, hidden for a formula that fits.
    EXPECT_EQ(bar->Top(), 600 - 16);
    EXPECT_EQ(bar->Width(), 800);
    EXPECT_EQ(bar->Max(), 500);
    EXPECT_FALSE(bar->Visible());
    EXPECT_EQ(drawbusy, 0);
    EXPECT_EQ(graphics->Canvas()->HandleAllocated(), false) << "detached";
}

TEST_F(FormulaPainter, PaintGuardMakesItANoOperation) {
    {
        // The inner block bounds the guard's life: the draw runs while drawbusy is held, and the
        // checks come after the guard is gone.
        byte_guard<std::uint8_t> busy(drawbusy, std::uint8_t{1});
        draw_transfer_function(*record, window.get(), bar, false, false);
    }
    auto drawn = window_surface();
    // Both a window without a surface and a surface without calls count as nothing drawn.
    EXPECT_TRUE(drawn == nullptr || drawn->calls.empty());
}

TEST_F(FormulaPainter, CopyDrawsIntoTheClipboardImage) {
    int pictures = 0;
    // The replacement writer captures a local counter by reference, so the saved writer must be
    // back before this test returns.
    const ClipboardPictureWriter saved = set_clipboard_picture_writer([&](TPicture*) { ++pictures; });
    formula_env().stored_width = 1000;  // a wider formula painted before
    draw_transfer_function(*record, window.get(), bar, false, true);
    set_clipboard_picture_writer(saved);
    EXPECT_EQ(pictures, 1);
    // The image takes the earlier stored width of 1000, not the window's 800; its height of 570
    // leaves out the 30 pixels of the button strip.
    EXPECT_EQ(graphics->MonClip->Width(), 1000);
    EXPECT_EQ(graphics->MonClip->Height(), 600 - 30);
    auto image = std::dynamic_pointer_cast<RecordingSurface>(graphics->MonClip->Canvas()->Handle());
    ASSERT_NE(image, nullptr);
    ASSERT_NE(text_call(image->calls, "G(s)"), nullptr);
    // A copy always fits: the stored width becomes the window width.
    EXPECT_EQ(formula_env().stored_width, 800);
}

TEST_F(FormulaPainter, PrintsOnTheScaledPage) {
    // The device is given its size upright; in landscape the page is 2048 wide and 1442 high,
    // which the expected font size and centre line below rely on.
    auto device = std::make_shared<RecordingPrintDevice>(600, TSize{1442, 2048});
    TPrinter printer;
    printer.SetDevice(device);
    printer.SetOrientation(poLandscape);
    printer.BeginDoc();
    graphics->printer = &printer;
    draw_transfer_function(*record, window.get(), bar, true, false);
    // The form holds a plain pointer to a local printer, so it is cleared before that printer goes
    // out of scope.
    graphics->printer = nullptr;
    printer.EndDoc();
    ASSERT_EQ(device->documents.size(), 1u);
    const auto& page = device->documents[0].pages.at(0);
    const CanvasCall* title = text_call(page, "G(s)");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font.size, 36);  // 18 x 2048 / 1024
    const auto lines = of(page, CanvasOp::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pen.width, 2);
    // Centre line: H/2 - 25' - (R + 10)' with the page taken as 1024 x 721.
    EXPECT_EQ(lines[0].from.Y, 1442 / 2 - 25 * 1442 / 721 - 40 * 1442 / 721);
    EXPECT_TRUE(of(page, CanvasOp::FillRect).empty()) << "no background on paper";
}

TEST_F(FormulaPainter, SummaryAndTransformLinesInTheCanvasFont) {
    param p;
    p.lopas = 1;
    p.itype = 2;
    p.norder = 3;
    p.cutfr = 1000;
    p.dbcut = -3.0103;
    draw_filter_spec_summary(400, 100, window.get(), p, false, 'C', 4, false, false);
    const auto outs = calls(CanvasOp::TextOut);
    ASSERT_EQ(outs.size(), 3u);
    EXPECT_EQ(outs[0].text, "3rd Order Low Pass Butterworth");
    EXPECT_EQ(outs[0].font.size, 18);
    EXPECT_EQ(outs[0].args[0] + outs[0].box.Width() / 2, 400);
    EXPECT_EQ(outs[1].text, "Pass Band Frequency = 1.000 KRad/Sec");
    // Only the first line is centred on 400; the second starts at the same left edge whatever its
    // own width.
    EXPECT_EQ(outs[1].args[0], outs[0].args[0]);
    EXPECT_EQ(outs[2].args[1] - outs[1].args[1], outs[1].box.Height());
    // Cleared so that the indices below count the transform's lines alone.
    surface->calls.clear();
    p.z = 1;
    p.zmatched = 1;
    // The sample frequency is the reciprocal of this period: 1 / 0.0005 s = 2000 Hz, written as
    // 2.000 KHz.
    p.tn = 0.5e-3;
    draw_transform_name(p, 20, 40, false);
    const auto lines = calls(CanvasOp::TextOut);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Matched Z Transformation");
    EXPECT_EQ(lines[1].text, "Sample Frequency = 2.000 KHz");
    EXPECT_EQ(lines[1].args[1], 55);
}

}  // namespace

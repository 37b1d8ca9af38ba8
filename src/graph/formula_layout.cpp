/*
 * Works out where every text and fraction bar of a transfer function page goes, without drawing
 * anything. measure_sections builds the polynomial lines for one scale and adds up their widths;
 * layout_transfer_function runs it at scale 1, derives the stored width and scroll state, and runs
 * it again at a reduced or enlarged scale when the formula must fit the page. The lines are then
 * placed around the bar height, followed by the title, summary and timestamp. Widths stay
 * unscrolled until placement, where the scroll offset is subtracted.
 */
#include "graph/formula_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graph/coefficient_texts.h"
#include "numeric/number_text.h"
#include "numeric/param.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"

namespace {

// One polynomial line of the formula: its runs and, once measured, its width.
struct formula_line {
    std::vector<line_run> runs;
    bool shown = false;  // measured and drawn (an unshown line has width 0)
    int width = 0;
};

// One fraction of the formula. In a cascade, section 0 holds the gain alone and has no
// denominator.
struct formula_section {
    formula_line num;
    formula_line den;
    int width = 0;  // max of the two
    int order = 0;  // of the denominator
    int index = 0;
    // Kept after measuring because the Wn and Qn labels are computed from its coefficients.
    polyl numerator;  // as drawn (with the source divider)
};

// The result of measuring at one scale; a change of scale needs a whole new pass.
struct section_pass {
    std::vector<formula_section> sections;
    std::optional<formula_line> constant;  // the parallel form's constant term
    int total = 0, num_total = 0, den_total = 0;
    int formula_width = 0;
    int height = 0;
};

enum class form_kind { standard, cascade, parallel };

// Holds references into the record, so it must not outlive the record being laid out.
struct formula_context {
    const polyml& record;
    const param& block;
    form_kind form;
    char letter;
    long double factor;  // the source divider where it applies, else 1
    bool divide;         // it applies
};

bool text_empty(const char* s) { return s[0] == '\0'; }

// Places the runs at the origin just to learn their size. The height is overwritten on each call,
// so a pass ends with that of the last line measured.
int measure_line(formula_line& line, const line_fonts& fonts, const sized_text_measure& measure, int& height)
{
    const placed_line p = place_polynomial_line(line.runs, 0, 0, fonts, measure);
    line.width = p.width;
    height = p.height;
    return line.width;
}

// Steps of the layout that depend on the scale: build and measure every line.
section_pass measure_sections(const formula_context& c, int gap, bool fit, double scale, const page_scale& page,
                              const sized_text_measure& measure)
{
    section_pass pass;
    const polyml& r = c.record;
    const line_fonts fonts = polynomial_line_fonts(fit, scale, page);
    // A copy, so that the change of qtype reaches the denominators while numerators keep the
    // block's own format.
    param den_block = c.block;
    if (c.block.fir) den_block.qtype = 0;  // an FIR denominator is always decimal

    // Section 0 is the gain factor in a cascade and the constant term in a parallel form, which is
    // handled separately below. The standard form has at most one section.
    const int first = c.form == form_kind::cascade ? 0 : 1;
    const int last = c.form == form_kind::standard ? std::min(1, static_cast<int>(r.npol)) : r.npol;
    int non_constant = 0;
    for (int j = 1; j <= r.npol; ++j)
        if (r.section[j].num.or >= 1) ++non_constant;
    const long double gain = r.section[0].num.co[0] * (c.divide ? c.factor : 1.0L);
    // A gain of 1 is left out only if some numerator of order 1 or more remains; otherwise the
    // space above the bar would be empty.
    const bool gain_hidden = std::fabs(static_cast<double>(gain - 1.0L)) < 1e-12 && non_constant > 0;
    const bool den_paren = c.form == form_kind::cascade && r.npol >= 2;
    // Parentheses are needed only where factors stand side by side: two non-constant numerators,
    // or one next to a visible gain.
    const bool num_paren =
        c.form == form_kind::cascade && (non_constant >= 2 || (non_constant == 1 && !gain_hidden));

    if (c.form == form_kind::parallel && r.section[0].num.co[0] != 0) {
        polyl k(r.section[0].num);
        if (c.divide) k.scale_poly(c.factor);
        formula_line line{polynomial_line_runs(k, c.block, true, false, c.letter), true, 0};
        pass.total += measure_line(line, fonts, measure, pass.height) + gap;
        pass.constant = line;
    }
    for (int j = first; j <= last; ++j) {
        formula_section s;
        s.index = j;
        polyl num, den;
        if (c.form == form_kind::standard) {
            num = r.meml[1].num;
            den = r.meml[1].den;
        } else {
            num = polyl(r.section[j].num);
            den = j == 0 ? polyl_one : polyl(r.section[j].den);
        }
        // The factors of a cascade multiply, so the divider goes into the gain alone; applied to
        // every section it would count several times. The terms of a parallel form add, so each
        // numerator takes it.
        if (c.divide && (c.form != form_kind::cascade || j == 0)) num.scale_poly(c.factor);
        s.numerator = num;
        s.order = den.or;
        if (j >= 1) {
            s.den = {polynomial_line_runs(den, den_block, false, den_paren, c.letter), true, 0};
            measure_line(s.den, fonts, measure, pass.height);
        }
        const bool cascade = c.form == form_kind::cascade;
        // A skipped numerator keeps width 0 and adds no gap, so the numerators that are shown
        // close up.
        const bool skip = cascade && ((j >= 1 && num.or < 1) || (j == 0 && gain_hidden));
        if (!skip) {
            const bool lead = !cascade || j == 0;
            s.num = {polynomial_line_runs(num, c.block, lead, cascade && j >= 1 && num_paren, c.letter), true, 0};
            measure_line(s.num, fonts, measure, pass.height);
            pass.num_total += s.num.width + gap;
        }
        s.width = std::max(s.num.width, s.den.width);
        pass.total += s.width + gap;
        if (j >= 1) pass.den_total += s.den.width + gap;
        pass.sections.push_back(std::move(s));
    }
    // The loop put a gap after each piece, one too many: widths 100 and 60 with gap 40 give 240,
    // less 40 is 200.
    pass.total -= gap;
    pass.num_total -= gap;
    pass.den_total -= gap;
    // A cascade is one long fraction whose two rows run independently, so the wider row decides;
    // the other forms set their fractions side by side.
    pass.formula_width = c.form == form_kind::cascade ? std::max(pass.num_total, pass.den_total) : pass.total;
    return pass;
}

// A text centred on x.
placed_text centred(const std::string& text, int x, int y, int size, const sized_text_measure& measure)
{
    return {text, x - measure(text, size).cx / 2, y, size};
}

// At least 1, so a strong reduction never asks for a font of size 0.
int scaled_size(int size, double scale) { return std::max(1, static_cast<int>(size * scale)); }

}  // namespace

formula_layout layout_transfer_function(const polyml& record, const formula_target& t,
                                        const sized_text_measure& measure)
{
    formula_layout out;
    const poly2l& whole = record.meml[1];
    const param& block = whole.param;
    const page_scale& page = t.page;
    const int W = t.width, H = t.height, R = t.strip;
    const bool print = page.printing;
    const bool screen = !print && !t.copy;
    out.fit = block.zoom != 0 || t.copy;
    out.stored_width = t.stored_width;
    out.scroll_visible = t.scroll_visible;
    // The lower limit matters because the scroll offset is later divided by a page size.
    out.scroll_page_size = std::clamp(t.scroll_page_size, 1, 499);

    const char letter = block.z ? 'Z' : 'S';
    const int code = block.z ? block.Zform : block.Sform;
    const form_kind form = code == 2 ? form_kind::cascade : code == 3 ? form_kind::parallel : form_kind::standard;
    long double factor = 1.0L;
    // Stype 2 takes its divider from prg and prl, 0 and 1 keep the factor 1, and other values use
    // TRg and TRl.
    if (block.Stype == 2)
        factor = source_divider(block.prg, block.prl);
    else if (block.Stype != 0 && block.Stype != 1)
        factor = source_divider(block.TRg, block.TRl);
    // The factor takes effect only under all these conditions; it is computed regardless.
    const bool divide = t.vsg_analysis && block.prg != 0 && letter == 'S' && !block.proto;
    const formula_context ctx{record, block, form, letter, factor, divide};

    // From zor 200 up a message replaces the formula, while the title, summary and timestamp still
    // follow.
    const bool long_fir = block.fir && block.zor >= 200;
    int title_origin = t.copy ? -18 : R - 18;

    if (long_fir) {
        out.message = true;
        title_origin = 0;
        const int size = page.sx(16);
        out.texts.push_back({long_fir_message, (W - measure(long_fir_message, size).cx) / 2, H / 2, size});
    } else {
        int gap = page.sx(form == form_kind::cascade ? 10 : 40);
        section_pass pass = measure_sections(ctx, gap, false, 1.0, page, measure);

        // The stored width and the scroll bar.
        out.stored_width = out.fit ? W : page.sx(100) + pass.formula_width;
        if (screen) {
            out.scroll_visible = W < out.stored_width;
            // The visible share in units of 500: a window of 800 on a stored width of 1600 gives
            // 250.
            out.scroll_page_size = std::clamp(W * 500 / std::max(1, out.stored_width), 1, 499);
        }
        const int b = t.copy ? R : (out.scroll_visible && !print ? t.scroll_height : 0);
        const int small = page.sx(8);
        // With a second name the first moves up a line, from 20 to 32 units above the bottom.
        const bool two = !text_empty(whole.name2);
        if (!text_empty(whole.name1))
            out.texts.push_back({whole.name1, page.sx(10), H - b - page.sy(two ? 32 : 20), small});
        if (two) out.texts.push_back({whole.name2, page.sx(10), H - b - page.sy(20), small});

        if (out.fit) {
            const int t14 = 10 * measure("H", 14).cy;
            // The smaller limit wins. With W = 800, an "H" 20 high, a margin of 100 and a formula
            // 1400 wide, the limits are 400 / 200 = 2 and 700 / 1400 = 0.5, so the scale is 0.5.
            out.scale = std::min(static_cast<double>(W / 2) / std::max(1, t14),
                                 static_cast<double>(W - page.sx(100)) / std::max(1, pass.formula_width));
            gap = static_cast<int>(gap * out.scale);
            // Measured again instead of multiplied, because text widths need not follow the scale
            // exactly.
            pass = measure_sections(ctx, gap, true, out.scale, page, measure);
        }
        out.formula_width = pass.formula_width;
        const int h = pass.height;
        out.line_height = h;

        out.x0 = (W - pass.formula_width) / 2;
        out.xn = (W - pass.num_total) / 2;
        out.xd = (W - pass.den_total) / 2;
        if (!out.fit) {
            // A formula too wide to centre starts at the left margin. Both cascade rows move by
            // the same amount as the bar, so they stay centred on it.
            const int shortfall = std::max(0, page.sx(50) - out.x0);
            out.xn += shortfall;
            out.xd += shortfall;
            out.x0 = std::max(page.sx(50), out.x0);
        }
        out.yc = H / 2 - page.sy(25) - (print || t.copy ? page.sy(R + 10) : page.sy(10)) + (letter == 'Z' ? page.sy(20) : 0);
        // Continuing the example of 800 on 1600, position 250 gives 800 * 250 / 250 = 800, which
        // brings the right half into view.
        const int X = out.scroll_visible ? W * std::clamp(t.scroll_position, 0, 500) / std::max(1, out.scroll_page_size) : 0;
        out.scroll_offset = X;

        const line_fonts fonts = polynomial_line_fonts(out.fit, out.scale, page);
        const int plus_size = scaled_size(page.sx(14), out.scale);
        const int label_size = scaled_size(page.sx(10), out.scale);
        const int yn = out.yc - 3 * h / 2, yd = out.yc + h / 2;
        // Takes an unscrolled right edge and subtracts the offset itself, whereas write expects x
        // already scrolled.
        auto plus_after = [&](int right) {
            const text_extent e = measure("+", plus_size);
            out.texts.push_back({"+", right + gap / 2 - e.cx / 2 - X, out.yc - e.cy / 2, plus_size});
        };
        auto write = [&](const formula_line& line, int x, int y) {
            placed_line p = place_polynomial_line(line.runs, x, y, fonts, measure);
            // Several saturated lines still leave one notice, since each assignment replaces the
            // last.
            if (p.saturated) {
                const int nw = measure("Saturated", fonts.line).cx;
                out.saturated = placed_text{"Saturated", W / 2 - nw / 2, H - page.sy(140), fonts.line};
            }
            out.lines.push_back(std::move(p));
        };

        int run = 0;
        if (pass.constant) {
            // The constant has no fraction bar, so it is centred on the bar height.
            write(*pass.constant, out.x0 - X, out.yc - h / 2);
            run = pass.constant->width + gap;
            plus_after(out.x0 + pass.constant->width);
        }
        int xn = out.xn, xd = out.xd;
        const int digits = block.sigdig;
        for (std::size_t i = 0; i < pass.sections.size(); ++i) {
            const formula_section& s = pass.sections[i];
            int nx = 0, dx = 0;
            if (form == form_kind::cascade) {
                nx = xn - X;
                dx = xd - X;
                // Each row advances only past what it shows, so numerators need not stand above
                // their own denominators.
                if (s.num.shown) xn += s.num.width + gap;
                if (s.den.shown) xd += s.den.width + gap;
            } else {
                // Numerator and denominator are each centred in the section: a numerator 40 wide
                // in a section of 100 starts 30 in.
                nx = out.x0 + run + s.width / 2 - s.num.width / 2 - X;
                dx = out.x0 + run + s.width / 2 - s.den.width / 2 - X;
            }
            if (s.num.shown) write(s.num, nx, yn);
            if (s.den.shown) write(s.den, dx, yd);
            if (letter == 'S' && form != form_kind::standard && s.den.shown && s.order >= 2) {
                const int j = s.index;
                const int top1 = yd + (print ? 3 : 2) * h, top2 = yd + (print ? 4 : 3) * h;
                // A second-order section has one label pair under its middle. From order 3 up this
                // pair moves to three quarters of the width, leaving the first quarter for the
                // wolo and Qlo pair.
                const int at = dx + (s.order == 2 ? s.den.width / 2 : s.den.width * 3 / 4);
                out.texts.push_back(centred("Wo = " + value_to_label_text(record.wo[j], digits), at, top1, label_size, measure));
                if (record.Q[j] != 0)
                    out.texts.push_back(centred("Q = " + value_to_label_text(record.Q[j], digits), at, top2, label_size, measure));
                if (s.order >= 3) {
                    const int lo = dx + s.den.width / 4;
                    out.texts.push_back(
                        centred("Wo = " + value_to_label_text(record.wolo[j], digits), lo, top1, label_size, measure));
                    if (record.Qlo[j] > 0)
                        out.texts.push_back(
                            centred("Q = " + value_to_label_text(record.Qlo[j], digits), lo, top2, label_size, measure));
                }
            }
            if (letter == 'S' && form == form_kind::cascade && s.num.shown && s.index >= 1 && s.numerator.or == 2) {
                const long double c0 = s.numerator.co[0], c1 = s.numerator.co[1], c2 = s.numerator.co[2];
                // Coefficients co[0] to co[2] of 100, 2 and 1 give Wn = 10 and Qn = 1 * 10 / 2 =
                // 5. A zero co[1] drops the Qn label, as it would be the divisor.
                const long double wn = c0 == 0 ? 0.0L : std::sqrt(std::fabs(c0));
                const int at = nx + s.num.width / 2;
                if (wn != 0) {
                    out.texts.push_back(centred("Wn = " + value_to_label_text(wn, digits), at, yd - (print ? 5 : 4) * h,
                                                label_size, measure));
                    if (c1 != 0)
                        out.texts.push_back(centred("Qn = " + value_to_label_text(c2 * wn / c1, digits), at,
                                                    yd - (print ? 4 : 3) * h, label_size, measure));
                }
            }
            if (form != form_kind::cascade) {
                out.bars.push_back({out.x0 + run - X, out.x0 + run + s.width - X, out.yc});
                // Plus signs go between sections, so the last one gets none.
                if (form == form_kind::parallel && i + 1 < pass.sections.size()) plus_after(out.x0 + run + s.width);
            }
            run += s.width + gap;
        }
        if (form == form_kind::cascade) out.bars.push_back({out.x0 - X, out.x0 + pass.formula_width - X, out.yc});
    }

    // Page furniture.
    const int XT = screen && out.scroll_visible ? out.scroll_offset : 0;
    const int title_size = page.sx(18);
    const int title_x = W / 2 - measure(whole.caption, title_size).cx / 2 - XT;
    out.texts.push_back({whole.caption, title_x, page.sy(title_origin + 30), title_size});
    // The transform names share the left edge of the title.
    if (block.z)
        for (placed_text& l : place_transform_lines(transform_name_lines(block), title_x, page.sy(60), page.sx(10), page))
            out.texts.push_back(std::move(l));
    // A copy keeps its lower strip free, so bottom texts are measured from above it.
    const int bottom = t.copy ? H - R : H;
    // A section form states the edges of its own response (the multiplied-out function of a high
    // order keeps no digits of them).
    const bool sectioned = block.z && form != form_kind::standard && record.npol >= 1;
    const spec_summary summary = build_spec_summary(whole, false, sectioned ? &record : nullptr);
    for (placed_text& l : place_spec_summary(summary, W / 2 - XT, print ? bottom - page.sy(140) : bottom - page.sy(140) + 20,
                                             'C', page, measure))
        out.texts.push_back(std::move(l));
    const int small = page.sx(8);
    const int stamp_width = measure(whole.timestamp, small).cx;
    // Raises the timestamp and the hint clear of a visible scroll bar; printing needs no such
    // room.
    const int scroll_gap = out.scroll_visible && !print ? t.scroll_height : 0;
    if (t.copy)
        out.texts.push_back({whole.timestamp, W - page.sx(40) - stamp_width, bottom - page.sy(20), small});
    else
        out.texts.push_back({whole.timestamp, W - page.sx(40) - XT - stamp_width, H - page.sy(20) - scroll_gap, small});
    if (screen && block.z && t.hints) {
        const int y0 = H - 50 - scroll_gap;
        out.texts.push_back({"Hint: Filter Accuracy and Stability are Affected by", 10, y0 + 15, small});
        out.texts.push_back({"Significant Digits and Form Selection", 10, y0 + 30, small});
    }
    return out;
}

#include "graph/spec_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "approx/pass_edge_level.h"
#include "graph/filter_title.h"
#include "graph/realised_edges.h"
#include "numeric/constants.h"
#include "numeric/nearly_equal.h"
#include "numeric/number_text.h"
#include "numeric/param.h"

namespace {

// Four significant digits, trailing zeros kept: every value of the summary.
std::string V(double v, const char* unit = "")
{
    return format_value(v, 4, true, unit);
}

// The significant digits that tell v from a reference it lies within 1 % of: enough that three
// digits of the difference show (a stop band edge 3e-5 above the pass band edge has the ratio
// 1.0000274, never "1"); four otherwise.
int digits_apart(double v, double reference)
{
    const double gap = reference != 0 ? std::fabs(v / reference - 1) : 0;
    if (!(gap > 0 && gap < 0.01)) return 4;
    return std::min(15, static_cast<int>(std::ceil(-std::log10(gap))) + 3);
}

// A band edge ratio: "%.4g", with the digits that tell it from 1 where it lies that close.
std::string ratio_value(double r)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits_apart(r, 1.0), r);
    return buf;
}

std::string printf_text(const char* format, double v)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// The derived values of one summary.
struct summary_values {
    const char* unit;
    double hz;  // divisor of displayed frequencies
    double rl, rh, stop;
    int k;

    explicit summary_values(const param& p)
    {
        unit = p.lhz ? "Hz" : "Rad/Sec";
        hz = p.lhz ? static_cast<double>(two_pi) : 1.0;
        double f = (p.itype == 5 || p.itype == 6) && !p.ldb ? 1.0 : p.cutdel;
        if (f == 0) f = 1.0;
        if (p.hipas || p.bstop) f = 1.0 / f;
        const bool db_forms = p.ldb && p.itype != 4 && p.itype != 5 && p.itype != 6 && !p.fir;
        rl = (db_forms ? p.passfdb : p.passf) / f;
        rh = p.passfhi / f;
        stop = (db_forms ? p.stopfreqdb : p.stopfreq) / f;
        k = p.evenor ? 2 : 1;
    }
    double freq(double w) const { return w / hz; }
};

std::string zero_note(const param& p)
{
    if (!p.zeros || (p.itype != 2 && p.itype != 3)) return "";
    const bool i = p.zeroi != 0, r = p.zeror != 0, q = p.zeroq != 0;
    if (i && !r && !q) return "      Contains Stop Band Zeros";
    if (!i && r && !q) return "      Contains Dual Real Zeros";
    if (!i && !r && q) return "      Contains Quadruplet Zeros";
    if (!i && r && q) return "      Contains Off-Axis Zeros";
    return "      Contains Mixed Tx Zeros";
}

std::string ripple_text(const param& p)
{
    if (p.lapassloss)
        return "Pass Band Ripple Loss = " +
               V(std::fabs(10.0 * std::log10(1.0 - std::pow(10.0, -std::fabs(p.dbrip) / 10.0))), "dB");
    return "Pass Band Ripple = " + V(std::fabs(p.dbrip), "dB");
}

bool stop_band_type(const param& p) { return p.itype == 4 || p.itype == 5 || p.itype == 6; }

// The left column, rows L1 to L7; r is the left-row counter.
void left_rows(const param& p, const summary_values& d, std::vector<summary_row>& rows, int& r)
{
    auto add = [&](std::string text) { rows.push_back({0, r + 2, std::move(text), true}); };
    const bool fir14 = p.fir && p.ftype == 14;
    if (p.bpass || p.bstop || p.diplex || p.diplex2) {
        std::string t;
        if (p.cenfreq) {
            if (p.diplex && p.diptype == 2)
                t = "Center Freqs = " + V(d.freq(std::sqrt(std::fabs(p.bw1 * p.bwd1)))) + " & " +
                    V(d.freq(std::sqrt(std::fabs(p.bwd2 * p.bw2))), d.unit);
            else
                t = "Center Frequency = " + V(d.freq(p.cutfr), d.unit);
        } else {
            t = std::string(p.diplex2 ? "Band Pass Lower Frequency = " : "Lower Corner Frequency = ") +
                V(d.freq(p.bw1), d.unit);
        }
        r = 0;
        add(t + zero_note(p));
        r = 1;
    }
    if (p.lopas || p.hipas || p.lopasN || p.hipasN) {
        if (((p.itype == 8 || p.itype == 9) && !p.fir) || (p.fir && p.ftype >= 13)) {
            const bool rise = p.fir ? p.ftype == 13 : p.itype == 8;
            add(std::string(rise ? "Rise Time = " : "Delay = ") + V(static_cast<double>(two_pi) / p.cutfr, "Sec"));
            ++r;
        }
        std::string t;
        if (p.itype == 9 && !p.fir) {
            if (p.deltime)
                t = "Optimized for Time Response";
            else if (p.Equirip2 != 0)
                t = "Group Delay Roll Off = " + V(p.frol * d.freq(p.cutfr), d.unit);
            else if (p.Ndel2 != 0)
                t = "Group Delay Roll Off = " +
                    V(p.Ndel2 * 0.5 * d.freq(p.cutfr) * (p.norder - 1) / static_cast<double>(pi), d.unit);
            else
                t = "Maximally Flat Group Delay";
        } else if (!fir14) {
            const char* label = p.lopasN ? "Lower Pass Band = "
                                : p.hipasN ? "Upper Pass Band = "
                                : (!p.bpassN && !p.bstopN) ? "Pass Band Frequency = "
                                                           : "";
            t = label + V(d.freq(p.cutfr), d.unit) + zero_note(p);
        }
        add(t);
        ++r;
    } else {
        std::string t;
        if (fir14) {
        } else if (p.npass != 0) {
            const int top = std::clamp(2 * p.npass, 1, 15);
            t = std::string(p.bpassN ? "Total Multi-Band Width = " : p.bstopN ? "Total Multi-Stop Width = " : "") +
                V(static_cast<double>((p.ncpassN[top] - p.ncpassN[1]) * d.freq(p.cutfr)), d.unit);
        } else if (p.cenfreq) {
            if (p.diplex && p.diptype == 2)
                t = "Band Widths = " + V(d.freq(std::fabs(p.bw1 - p.bwd1))) + " & " +
                    V(d.freq(std::fabs(p.bwd2 - p.bw2)), d.unit);
            else
                t = std::string(p.diplex2                      ? "Band Pass Width = "
                                : p.diplex && p.diptype == 1 ? "Inner Band Width = "
                                                             : "Pass Band Width = ") +
                    V(d.freq(p.bw), d.unit);
        } else {
            t = std::string(p.diplex2 ? "Band Pass Upper Frequency = " : "Upper Corner Frequency = ") +
                V(d.freq(p.bw2), d.unit);
        }
        add(t);
        ++r;
    }
    if (p.itype == 1 && p.besequi && !p.fir) {
        add(p.Equirip != 0 || p.Ndel != 0 ? "Group Delay Roll Off = " + V(p.frol * d.freq(p.cutfr), d.unit)
                                          : "Maximally Flat Group Delay");
        ++r;
    }
    const bool ripple_type = p.itype == 3 || p.itype == 6;
    if (!p.fir && p.stcut && ripple_type) {
        add(ripple_text(p));
        ++r;
    } else if (const std::optional<double> own = p.z ? std::nullopt : own_pass_edge_level(p)) {
        // A continuous delay-type design with a level of its own at the pass-band edge (the
        // Gaussian, Bessel and equiripple-delay normalisations, the tabled transitions): that
        // level, which is what the design has at the frequency the block states. A sampled
        // design has it only where its transformation keeps that frequency, so it is not stated.
        add("Pass Band Attenuation = " + V(std::fabs(*own), "dB"));
        ++r;
    } else if (!p.fir && !p.stcut && p.itype != 9) {
        add("Pass Band Attenuation = " + V(std::fabs(p.dbcut), "dB"));
        ++r;
    } else if (p.fir && p.ftype == 8) {
        add("Ripple Ratio = " + V(std::fabs(p.riprat), " "));
        ++r;
    }
    if (p.constrict) {
        const char* of = (p.itype == 4 || p.bandconstrict == 1) ? "Stopband"
                         : p.bandconstrict == 2                 ? "Bands"
                                                                : "Passband";
        add("Equiripple Constriction = " + format_value(p.constrictval, 4, false, "%") + " of " + of);
        ++r;
    }
    if (!p.fir && !p.stcut && ripple_type) add(ripple_text(p));
}

// The right column; m is the right-row mark.
void right_rows(const param& p, const summary_values& d, std::vector<summary_row>& rows, int& m)
{
    auto add = [&](int row, std::string text) { rows.push_back({1, row, std::move(text), false}); };
    const int k = d.k;
    const int band_mark = p.npass != 0 ? 1 : 2;
    // Unequal terminations of "Hi/Lo 2" mark the block asymmetric for the approximation without
    // an asymmetric band: its stop band is the symmetric one, with the attenuation it achieves in
    // stoprip, while stopdb and stopdbhi hold only the attenuation entries (60 dB by default for
    // a design given by its ratio). Only a band entered as asymmetric takes the two-sided rows.
    const bool asymmetric = p.plasym && !(p.lapasshilo2 && !p.plasymCheck);
    if ((!p.fir && stop_band_type(p)) || (p.fir && p.ftype >= 6)) {
        if ((!p.fir && p.itype >= 4) || (p.fir && p.ftype == 8)) {
            std::string t;
            if (asymmetric && !p.fir) {
                if (p.norderhi > k && p.norder > k && !nearly_equal_double(d.rl, d.rh, 1e-5)) {
                    t = "Low Stop Ratio = " + ratio_value(d.rl) + ", High Stop Ratio = " + ratio_value(d.rh);
                } else if (p.norderhi > k && p.norder <= 2) {
                    t = "High Stop Ratio = " + ratio_value(d.rh);
                    m = band_mark;
                } else if (p.norder > k && p.norderhi == 1) {
                    t = "Low Stop Ratio = " + ratio_value(d.rl);
                    m = band_mark;
                }
            }
            if (t.empty()) t = "Stop Band Ratio = " + ratio_value(d.rl);
            add(2, t);
        }
        if (!p.diplex && !p.diplex2 && (!p.fir || p.ftype == 8) && p.npass == 0 && !(asymmetric && p.norderhi != 0)) {
            // The stop band edge as many digits as tell it from the pass band edge.
            add(3, std::string(p.lopas || p.hipas ? "Stop Band Frequency = " : "Stop Band Width = ") +
                       format_value(d.freq(d.stop), digits_apart(d.rl, 1.0), true, d.unit));
            m = 1;
        }
        const int lower = (p.diplex || p.diplex2 || p.npass != 0) ? 3 : 4;
        if (!p.fir && (p.norder > 1 || p.norderhi > 1)) {
            const bool both = asymmetric && p.norderhi > k && p.norder > k;
            const bool same = nearly_equal_double(p.stopdb, p.stopdbhi, 1e-5);
            if (both && !same)
                add(3, "Low Stop Atten = " + V(std::fabs(p.stopdb), "dB") + ", High Stop Atten = " +
                           V(std::fabs(p.stopdbhi), "dB"));
            else if (both)
                add(lower, "Stop Band Attenuation = " + V(std::fabs(p.stopdb), "dB"));
            else if (asymmetric && p.norderhi > k && p.norder <= 2)
                add(3, "High Stop Atten = " + V(std::fabs(p.stopdbhi), "dB"));
            else if (asymmetric && p.norder > k && p.norderhi == 1)
                add(3, "Low Stop Atten = " + V(std::fabs(p.stopdb), "dB"));
            else
                add(lower, "Stop Band Attenuation = " + V(std::fabs(p.stoprip), "dB"));
            m = band_mark;
        } else if (p.norderhi == 0 && p.fir && p.ftype == 7) {
            add(2, "Stop Band Attenuation = " + V(std::fabs(p.stoprip), "dB"));
        }
    }
    if (p.diplex2 || (p.diplex && p.diptype == 1)) {
        if (p.cenfreq) {
            add(4, std::string(p.LoHiMid != 0 || p.diptype == 1 ? "Outer Band Width = " : "Band Stop Width = ") +
                       V(d.freq(p.bwd), d.unit));
        } else {
            add(4, "Band Stop Lower Frequency = " + V(d.freq(p.bwd1), d.unit));
            add(5, "Band Stop Upper Frequency = " + V(d.freq(p.bwd2), d.unit));
            m = 3;
        }
    }
    if (p.fir) {
        if (p.ftype == 6) add(2, printf_text("Kaiser Constant = %.4g", p.kaiscon));
        if (p.ftype == 9 || p.ftype == 10) add(2, printf_text("Alpha = %.4g", p.alpcos));
        return;
    }
    if (p.itype == 10) add(2, printf_text("Alpha = %.2f", p.CosAlpha));
    if (p.itype == 0 && p.GausTrans >= 1 && p.GausTrans <= 5)
        add(2, std::to_string(3 * p.GausTrans) + " dB Transitional");
    if (p.itype == 1) {
        if (p.linstop) add(2, "With Stop Band");
        if (p.besequi)
            add(p.linstop ? 3 : 2, p.Equirip == 0 ? printf_text("Ripple Period = %.4g", p.Ndel)
                                                  : printf_text("Ripple Magnitude = %.1f%%", p.Equirip));
    }
    if (p.itype == 9 && !p.deltime) {
        if (p.Equirip2 != 0)
            add(2, printf_text("Ripple Magnitude = %.1f%%", p.Equirip2));
        else if (p.Ndel2 != 0)
            add(2, printf_text("Ripple Period = %.4g", p.Ndel2));
    }
}

std::string multi_band_text(const param& p, const summary_values& d)
{
    std::string t = "Multi-Bands at: ";
    const int n = std::clamp(p.npass, 0, 7);
    const double c = d.freq(p.cutfr);
    for (int i = 1; i <= n; ++i) {
        const int a = p.hipasN ? 2 * (n - i) + 2 : 2 * i - 1;
        const int b = p.hipasN ? 2 * (n - i) + 1 : 2 * i;
        if (i > 1) t += ",";
        t += "(" + V(c * static_cast<double>(p.ncpassN[a])) + "," + V(c * static_cast<double>(p.ncpassN[b])) + ")";
    }
    return t + " " + d.unit;
}

}  // namespace

spec_summary build_spec_summary(const param& p, bool transform, equaliser_shown equaliser)
{
    spec_summary s;
    s.title = filter_title_text(p);
    s.transform = transform;
    if (p.zlzmode || (p.itype == 7 && p.cusdef > 0)) {
        s.title_only = true;
        s.transform = false;
        return s;
    }
    if (transform) s.transform_lines = transform_name_lines(p);
    s.left_shift = (stop_band_type(p) ? 70 : 0) + (transform ? 30 : 0);
    const summary_values d(p);
    int r = 0, m = 0;
    left_rows(p, d, s.rows, r);
    right_rows(p, d, s.rows, m);
    if (p.equal && p.Nequ > 0 && !p.fir) {
        const int row = r + 2 + ((p.itype == 3 || p.itype == 6) && !p.stcut ? 1 : 0);
        std::string text;
        if (equaliser == equaliser_shown::in_design)
            text = "Equalization Order = " + std::to_string(p.Nequ) +
                   (p.lequw ? printf_text(",  Equalized to %.4g dB", p.equdb) : "");
        else
            text = "Circuit Is the Filter Without Its Delay Equalizer";
        s.rows.push_back({0, row, text, false});
    }
    if (p.lopasN || p.hipasN || p.bpassN || p.bstopN)
        s.rows.push_back({0, std::max(r, m + 1) + 2, multi_band_text(p, d), false});
    return s;
}

spec_summary build_spec_summary(const poly2l& function, bool transform, const polyml* sections)
{
    return build_spec_summary(with_realised_edges(function, sections), transform);
}

std::vector<std::string> transform_name_lines(const param& p)
{
    std::string method;
    if (p.bilin)
        method = p.prewarp ? "Bilinear Transformation with Prewarping" : "Bilinear Transformation with no Prewarping";
    else if (p.zmatched)
        method = "Matched Z Transformation";
    else if (p.impinvar)
        method = "Impulse Invariant Transformation";
    else if (p.stepinvar)
        method = "Step Invariant Transformation";
    else if (p.impmod)
        method = "Modified Impulse Invariant Transformation";
    else if (p.stepmod)
        method = "Modified Step Invariant Transformation";
    else if (p.fir)
        method = p.firapprox ? "FIR Approximation" : "Finite Impulse Response";
    std::vector<std::string> lines{method};
    // A zero interval has no rate: the line is left out rather than showing an infinite value.
    lines.push_back(p.tn != 0 ? std::string(p.z ? "Sample Frequency = " : "Switch Rate = ") +
                                    format_value(1.0 / p.tn, 4, true, "Hz")
                              : "");
    if (p.lsync) {
        static const char* const correction[] = {"With Sin(X)/X Correction", "With 1st Order Sin(X)/X Correction",
                                                 "With 2nd Order Sin(X)/X Correction",
                                                 "With 3rd Order Sin(X)/X Correction"};
        lines.push_back(p.isync >= 0 && p.isync <= 3 ? correction[p.isync] : "");
    }
    return lines;
}

std::vector<placed_text> place_transform_lines(const std::vector<std::string>& lines, int x, int y, int size,
                                               const page_scale& page)
{
    std::vector<placed_text> out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty()) out.push_back({lines[i], x, y + page.sy(15 * static_cast<int>(i)), size});
    return out;
}

std::vector<placed_text> place_spec_summary(const spec_summary& s, int x, int y, char align,
                                            const page_scale& page, const sized_text_measure& measure)
{
    std::vector<placed_text> out;
    const int title_size = page.sx(18);
    const int title_width = measure(s.title, title_size).cx;
    const int title_x = align == 'C' ? x - title_width / 2 : x - title_width;
    out.push_back({s.title, title_x, y, title_size});
    if (s.title_only) return out;

    const int xl = std::max(0, title_x - page.sx(s.left_shift));
    const int size = summary_row_size(page);
    const int h = measure("H", size).cy;
    if (page.printing) y += page.sy(5);
    int w1 = 0, w2 = 0;
    for (const summary_row& r : s.rows) {
        const int w = measure(r.text, size).cx;
        if (r.column == 0 && r.early) w1 = std::max(w1, w);
        if (r.column == 1) w2 = std::max(w2, w);
    }
    const int xr = xl + w1 + page.sx(15);
    for (const summary_row& r : s.rows)
        if (!r.text.empty()) out.push_back({r.text, r.column == 0 ? xl : xr, y + r.row * h, size});
    if (s.transform) {
        // In the font in force: the row font.
        for (placed_text& t : place_transform_lines(s.transform_lines, xr + w2 + page.sx(15), y + 2 * h, size, page))
            out.push_back(std::move(t));
    }
    return out;
}

namespace {

keep_clear_box box_of(const placed_text& t, const sized_text_measure& measure) {
    const text_extent e = measure(t.text, t.size);
    return {t.x, t.y, t.x + e.cx, t.y + e.cy};
}

bool meet(const keep_clear_box& a, const keep_clear_box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::vector<placed_text> shifted(std::vector<placed_text> placed, int dx, int dy) {
    for (placed_text& t : placed) {
        t.x += dx;
        t.y += dy;
    }
    return placed;
}

}  // namespace

std::vector<placed_text> keep_summary_clear(std::vector<placed_text> placed, const std::vector<keep_clear_box>& boxes,
                                            int floor, int right_end, const sized_text_measure& measure) {
    // The boxes met, and how far left and down the summary must go to leave each of them.
    struct met {
        bool any = false;
        int left = 0;   // the shift to the left that ends every text before the boxes met
        int down = 0;   // the shift down that puts every text below the boxes met
        int min_x = 0;  // the summary's left end
        int max_y = 0;  // the summary's lower end
    };
    const auto meeting = [&](const std::vector<placed_text>& p) {
        met m;
        bool first = true;
        for (const placed_text& t : p) {
            if (t.text.empty()) continue;
            const keep_clear_box r = box_of(t, measure);
            m.min_x = first ? r.left : std::min(m.min_x, r.left);
            m.max_y = first ? r.bottom : std::max(m.max_y, r.bottom);
            first = false;
            for (const keep_clear_box& b : boxes) {
                if (!meet(r, b)) continue;
                m.any = true;
                m.left = std::max(m.left, r.right - b.left + 4);
                m.down = std::max(m.down, b.bottom + 2 - r.top);
            }
        }
        return m;
    };
    const met at = meeting(placed);
    if (!at.any) return placed;
    std::vector<placed_text> left = shifted(placed, -at.left, 0);
    const met after_left = meeting(left);
    if (!after_left.any && after_left.min_x >= 2) return left;
    // Down from a start, below whatever it meets, while it stays above the floor.
    const auto moved_down = [&](std::vector<placed_text> p, met m) -> std::optional<std::vector<placed_text>> {
        while (m.any) {
            p = shifted(std::move(p), 0, m.down);
            m = meeting(p);
            if (m.max_y > floor) return std::nullopt;
        }
        return p;
    };
    if (auto down = moved_down(placed, at)) return *down;
    // To the left, then down below the controls it meets there (a column of controls at the right
    // and a shorter one at the left).
    if (after_left.min_x >= 2)
        if (auto down = moved_down(left, after_left)) return *down;
    std::size_t title = 0;
    for (std::size_t i = 1; i < placed.size(); ++i)
        if (placed[i].size > placed[title].size) title = i;
    if (placed.empty() || placed[title].text.empty()) return placed;
    const auto meets_a_box = [&](const placed_text& t) {
        const keep_clear_box r = box_of(t, measure);
        return std::any_of(boxes.begin(), boxes.end(), [&](const keep_clear_box& b) { return meet(r, b); });
    };
    // Then the title alone (the largest text, whose width meets the boxes where the rows are
    // narrow enough) in a smaller size, down to 10 points, centred where it stood: there, or moved
    // left to end 4 pixels before the boxes it meets, when it then meets neither a box nor the
    // other texts and its left end stays at 2 or more.
    const auto clear = [&](const placed_text& t) {
        const keep_clear_box r = box_of(t, measure);
        if (r.left < 2) return false;
        for (const keep_clear_box& b : boxes)
            if (meet(r, b)) return false;
        for (std::size_t i = 0; i < placed.size(); ++i)
            if (i != title && !placed[i].text.empty() && meet(r, box_of(placed[i], measure))) return false;
        return true;
    };
    const auto smaller_title = [&]() -> std::optional<placed_text> {
        const placed_text& t0 = placed[title];
        const int centre = t0.x + measure(t0.text, t0.size).cx / 2;
        for (int size = t0.size - 1; size >= std::min(10, t0.size - 1); --size) {
            placed_text t = t0;
            t.size = size;
            t.x = centre - measure(t.text, size).cx / 2;
            if (clear(t)) return t;
            const keep_clear_box r = box_of(t, measure);
            int shift = 0;
            for (const keep_clear_box& b : boxes)
                if (meet(r, b)) shift = std::max(shift, r.right - b.left + 4);
            t.x -= shift;
            if (shift > 0 && clear(t)) return t;
        }
        return std::nullopt;
    };
    if (meets_a_box(placed[title])) {
        const std::optional<placed_text> t = smaller_title();
        if (!t) return placed;
        placed[title] = *t;
    }
    // Last, with the title clear, the rows alone to the right, past the texts and boxes they meet
    // (a narrow window's substrate lines under the title): each step starts every row 4 pixels
    // past the boxes the rows meet; done when they meet none, given up when a row would end past
    // `right_end`.
    std::vector<placed_text> right = placed;
    for (int step = 0; step < 8; ++step) {
        int shift = 0, end = 0;
        for (std::size_t i = 0; i < right.size(); ++i) {
            if (i == title || right[i].text.empty()) continue;
            const keep_clear_box r = box_of(right[i], measure);
            end = std::max(end, r.right);
            for (const keep_clear_box& b : boxes)
                if (meet(r, b)) shift = std::max(shift, b.right + 4 - r.left);
        }
        if (right_end > 0 && end > right_end) break;
        if (shift == 0) return right;
        for (std::size_t i = 0; i < right.size(); ++i)
            if (i != title) right[i].x += shift;
    }
    return placed;
}

int summary_row_size(const page_scale& page) { return page.printing ? 10 * page.page_width / 1024 : 8; }

std::vector<placed_text> place_summary_notes(const std::vector<std::string>& notes, const std::vector<placed_text>& summary,
                                             int size, int right_end, int floor, const std::vector<keep_clear_box>& boxes,
                                             const sized_text_measure& measure) {
    std::vector<placed_text> out;
    if (notes.empty() || summary.empty()) return out;
    // The title is the summary's largest text; the rows start at the left column.
    std::size_t title = 0;
    for (std::size_t i = 1; i < summary.size(); ++i)
        if (summary[i].size > summary[title].size) title = i;
    const int h = std::max(1, measure("H", size).cy);
    int column = summary[title].x, y = summary[title].y + measure(summary[title].text, summary[title].size).cy;
    bool rows = false;
    for (std::size_t i = 0; i < summary.size(); ++i) {
        if (i == title || summary[i].text.empty()) continue;
        column = rows ? std::min(column, summary[i].x) : summary[i].x;
        y = rows ? std::max(y, summary[i].y + h) : summary[i].y + h;
        rows = true;
    }
    // The room on the row at y: from `from`, past whatever it falls inside, to the first box at
    // the right.
    const auto room = [&](int row_y, int from) {
        int lo = from;
        for (bool moved = true; moved;) {
            moved = false;
            for (const keep_clear_box& b : boxes)
                if (b.top < row_y + h && row_y < b.bottom && b.left <= lo && b.right + 4 > lo) {
                    lo = b.right + 4;
                    moved = true;
                }
        }
        int hi = right_end;
        for (const keep_clear_box& b : boxes)
            if (b.top < row_y + h && row_y < b.bottom && b.left > lo) hi = std::min(hi, b.left - 4);
        return std::pair<int, int>{lo, hi};
    };
    for (const std::string& note : notes) {
        std::vector<std::string> words;
        for (std::size_t at = 0; at < note.size();) {
            const std::size_t end = std::min(note.find(' ', at), note.size());
            if (end > at) words.push_back(note.substr(at, end - at));
            at = end + 1;
        }
        if (boxes.empty()) {
            out.push_back({note, column, y, size});
            y += h;
            continue;
        }
        // The note's lines share one left end, the furthest right any of its rows needs.
        int left = column;
        std::vector<placed_text> lines;
        int next_y = y;
        for (bool again = true; again;) {
            again = false;
            lines.clear();
            next_y = y;
            for (std::size_t w = 0; w < words.size() && !again;) {
                const auto [row_lo, hi] = room(next_y, left);
                if (row_lo > left) {
                    left = row_lo;
                    again = true;
                    break;
                }
                std::string line = words[w];
                if (measure(line, size).cx > hi - left) {
                    if (next_y + 2 * h <= floor) {
                        next_y += h;
                        continue;
                    }
                    lines.push_back({line, column, next_y, size});
                    next_y += h;
                    ++w;
                    continue;
                }
                std::size_t next = w + 1;
                while (next < words.size() && measure(line + " " + words[next], size).cx <= hi - left)
                    line += " " + words[next++];
                lines.push_back({line, left, next_y, size});
                next_y += h;
                w = next;
            }
        }
        out.insert(out.end(), lines.begin(), lines.end());
        y = next_y;
    }
    return out;
}


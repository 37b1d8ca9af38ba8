#include "host/description_note.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "approx/pass_edge_level.h"
#include "graph/filter_title.h"
#include "numeric/nearly_equal.h"
#include "numeric/number_text.h"

namespace calvera::host {
namespace {

constexpr double pi = 3.14159265358979323846;

std::string printed(const char* format, double v) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, 4, v);
    return buffer;
}

std::string printed_plain(const char* format, double v) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

class note_writer {
public:
    note_writer(text_objects& texts, const param& p, int x, int y) : texts_(texts), p_(p), x_(x), y_(y) {
        unit_ = p.lhz ? "Hz" : "Rad/Sec";
    }

    void run();

private:
    void add(int x, int y, const std::string& text, int size = 100, int flag = 0) {
        texts_.add(text_values{x, y, size, text, "Arial", flag, 0});
    }
    void left(const std::string& text) { add(x_, y_ + 200 + 100 * r_, text); }
    void right(int dy, const std::string& text) { add(x_ + 2000, y_ + dy, text); }

    double shown(double f) const { return p_.lhz ? f / (2 * pi) : f; }
    std::string F(double v) const { return format_value(v, 4, true, unit_); }
    std::string F0(double v) const { return format_value(v, 4, true, ""); }
    static std::string D(double v) { return format_value(v, 4, true, "dB"); }
    std::string zeros_suffix() const;
    std::string ripple_line() const {
        if (p_.lapassloss)
            return "Pass Band Ripple Loss = " + D(std::fabs(10 * std::log10(1 - std::pow(10.0, -std::fabs(p_.dbrip) / 10))));
        return "Pass Band Ripple = " + D(std::fabs(p_.dbrip));
    }

    text_objects& texts_;
    const param& p_;
    int x_, y_;
    const char* unit_;
    int r_ = 0;
    int q_ = 0;
};

std::string note_writer::zeros_suffix() const {
    if (!p_.zeros || (p_.itype != 2 && p_.itype != 3)) return {};
    const bool i = p_.zeroi != 0, r = p_.zeror != 0, q = p_.zeroq != 0;
    if (i && !r && !q) return "      Contains Stop Band Zeros";
    if (r && !i && !q) return "      Contains Dual Real Zeros";
    if (q && !i && !r) return "      Contains Quadruplet Zeros";
    if (r && q && !i) return "      Contains Off-Axis Zeros";
    return "      Contains Mixed Tx Zeros";
}

void note_writer::run() {
    const param& p = p_;
    const double c = shown(p.cutfr);
    double s = p.cutdel;
    if ((p.itype == 5 || p.itype == 6) && !p.ldb) s = 1;
    if (s == 0) s = 1;
    if (p.hipas || p.bstop) s = 1 / s;
    const bool first_form = !p.ldb || p.itype == 4 || p.itype == 5 || p.itype == 6 || p.fir;
    const double low_ratio = (first_form ? p.passf : p.passfdb) / s;
    const double high_ratio = p.passfhi / s;
    const double stop_value = shown((first_form ? p.stopfreq : p.stopfreqdb) / s);

    add(x_, y_, filter_title_text(p), 200, 1);
    if (p.zlzmode || (p.itype == 7 && p.cusdef > 0)) return;

    // Band line.
    if (p.bpass || p.bstop || p.diplex || p.diplex2) {
        std::string t;
        if (p.cenfreq && p.diplex && p.diptype == 2)
            t = "Center Freqs = " + F0(shown(std::sqrt(std::fabs(p.bw1 * p.bwd1)))) + " & " +
                F(shown(std::sqrt(std::fabs(p.bwd2 * p.bw2))));
        else if (p.cenfreq)
            t = "Center Frequency = " + F(c);
        else
            t = std::string(p.diplex2 ? "Band Pass Lower Frequency = " : "Lower Corner Frequency = ") + F(shown(p.bw1));
        left(t + zeros_suffix());
        r_ = 1;
    }

    // Second line.
    std::string t;
    if (p.lopas || p.hipas || p.lopasN || p.hipasN) {
        if ((!p.fir && (p.itype == 8 || p.itype == 9)) || (p.fir && (p.ftype == 13 || p.ftype == 14))) {
            const bool rise = p.fir ? p.ftype == 13 : p.itype == 8;
            left(std::string(rise ? "Rise Time = " : "Delay = ") + format_value(2 * pi / p.cutfr, 4, true, "Sec"));
            ++r_;
        }
        if (p.itype == 9 && !p.fir) {
            if (p.deltime) t = "Optimized for Time Response";
            else if (p.Equirip2 != 0) t = "Group Delay Roll Off = " + F(p.frol * c);
            else if (p.Ndel2 != 0) t = "Group Delay Roll Off = " + F(p.Ndel2 * 0.5 * c * (p.norder - 1) / pi);
            else t = "Maximally Flat Group Delay";
        } else if (!(p.fir && p.ftype == 14)) {
            t = std::string(p.lopasN ? "Lower Pass Band = " : p.hipasN ? "Upper Pass Band = " : "Pass Band Frequency = ") +
                F(c);
        }
        if (!t.empty()) t += zeros_suffix();
    } else {
        if (p.npass != 0 && (p.bpassN || p.bstopN)) {
            const double width = static_cast<double>(p.ncpassN[std::clamp(2 * p.npass, 0, 15)] - p.ncpassN[1]) * c;
            t = std::string(p.bpassN ? "Total Multi-Band Width = " : "Total Multi-Stop Width = ") + F(width);
        } else if (p.cenfreq) {
            if (p.diplex2) t = "Band Pass Width = " + F(shown(p.bw));
            else if (p.diplex && p.diptype == 1) t = "Inner Band Width = " + F(shown(p.bw));
            else if (p.diplex && p.diptype == 2)
                t = "Band Widths = " + F0(shown(std::fabs(p.bw1 - p.bwd1))) + " & " + F(shown(std::fabs(p.bwd2 - p.bw2)));
            else t = "Pass Band Width = " + F(shown(p.bw));
        } else {
            t = std::string(p.diplex2 ? "Band Pass Upper Frequency = " : "Upper Corner Frequency = ") + F(shown(p.bw2));
        }
    }
    if (!(p.fir && p.ftype == 14)) left(t);
    ++r_;

    // Bessel delay line.
    if (p.itype == 1 && p.besequi && !p.fir) {
        left(p.Equirip != 0 || p.Ndel != 0 ? "Group Delay Roll Off = " + F(p.frol * c) : "Maximally Flat Group Delay");
        ++r_;
    }

    // Pass-band line.
    if (!p.fir && p.stcut && (p.itype == 3 || p.itype == 6)) {
        left(ripple_line());
        ++r_;
    } else if (const std::optional<double> own = p.z ? std::nullopt : own_pass_edge_level(p)) {
        // A continuous delay-type design with a level of its own at the pass-band edge: that
        // level (the design block's rule).
        left("Pass Band Attenuation = " + D(std::fabs(*own)));
        ++r_;
    } else if (!p.fir && !p.stcut && p.itype != 9) {
        left("Pass Band Attenuation = " + D(std::fabs(p.dbcut)));
        ++r_;
    } else if (p.fir && p.ftype == 8) {
        left("Ripple Ratio = " + format_value(std::fabs(p.riprat), 4, true, " "));
        ++r_;
    }

    // Constriction line.
    if (p.constrict) {
        const std::string v = format_value(p.constrictval, 4, false, "%");
        const char* where = (p.itype == 4 || p.bandconstrict == 1) ? "Stopband" : p.bandconstrict == 2 ? "Bands" : "Passband";
        left("Equiripple Constriction = " + v + " of " + where);
        ++r_;
    }

    // Second ripple line; it takes row r without moving on.
    if (!p.fir && !p.stcut && (p.itype == 3 || p.itype == 6)) left(ripple_line());

    // Stop-band figures.
    if ((!p.fir && (p.itype == 4 || p.itype == 5 || p.itype == 6)) || (p.fir && p.ftype > 5)) {
        const int v = p.evenor ? 2 : 1;
        const int q_after = p.npass == 0 ? 2 : 1;
        if (!p.fir || p.ftype == 8) {
            if (!p.fir && v < p.norderhi && v < p.norder && !nearly_equal_double(low_ratio, high_ratio, 1e-5)) {
                right(200, printed("Low Stop Ratio = %.*g", low_ratio) + printed(", High Stop Ratio = %.*g", high_ratio));
            } else if (!p.fir && v < p.norderhi && p.norder < 3) {
                right(200, printed("High Stop Ratio = %.*g", high_ratio));
                q_ = q_after;
            } else if (!p.fir && v < p.norder && p.norderhi == 1) {
                right(200, printed("Low Stop Ratio = %.*g", low_ratio));
                q_ = q_after;
            } else {
                right(200, printed("Stop Band Ratio = %.*g", low_ratio));
            }
        }
        if (!p.diplex && !p.diplex2 && (!p.fir || p.ftype == 8) && p.npass == 0 && p.norderhi == 0) {
            right(300, std::string(p.lopas || p.hipas ? "Stop Band Frequency = " : "Stop Band Width = ") + F(stop_value));
            q_ = 1;
        }
        if (!p.fir && (p.norder > 1 || p.norderhi > 1)) {
            if (v < p.norderhi && v < p.norder && !nearly_equal_double(p.stopdb, p.stopdbhi, 1e-5))
                right(300, "Low Stop Atten = " + D(std::fabs(p.stopdb)) + ", High Stop Atten = " + D(std::fabs(p.stopdbhi)));
            else if (v < p.norderhi && v < p.norder)
                right(300, "Stop Band Attenuation = " + D(std::fabs(p.stopdb)));
            else if (v < p.norderhi && p.norder < 3)
                right(300, "High Stop Atten = " + D(std::fabs(p.stopdbhi)));
            else if (v < p.norder && p.norderhi == 1)
                right(300, "Low Stop Atten = " + D(std::fabs(p.stopdb)));
            else
                right(p.diplex || p.diplex2 || p.npass != 0 ? 300 : 400, "Stop Band Attenuation = " + D(std::fabs(p.stoprip)));
            q_ = q_after;
        } else if (p.fir && p.ftype == 7 && p.norderhi == 0) {
            right(200, "Stop Band Attenuation = " + D(std::fabs(p.stoprip)));
        }
    }

    // Band-stop line.
    if (p.diplex2 || (p.diplex && p.diptype == 1)) {
        if (p.cenfreq) {
            right(400, std::string(p.LoHiMid != 0 || p.diptype == 1 ? "Outer Band Width = " : "Band Stop Width = ") +
                           F(shown(p.bwd)));
        } else {
            right(400, "Band Stop Lower Frequency = " + F(shown(p.bwd1)));
            right(500, "Band Stop Upper Frequency = " + F(shown(p.bwd2)));
            q_ = 3;
        }
    }

    // Type constants.
    if (p.fir && p.ftype == 6) {
        right(200, printed("Kaiser Constant = %.*g", p.kaiscon));
    } else if (p.fir && (p.ftype == 9 || p.ftype == 10)) {
        right(200, printed("Alpha = %.*g", p.alpcos));
    } else if (!p.fir && p.itype == 10) {
        right(200, printed_plain("Alpha = %.2f", p.CosAlpha));
    } else if (!p.fir && p.itype == 0 && p.GausTrans >= 1 && p.GausTrans <= 5) {
        right(200, std::to_string(3 * p.GausTrans) + " dB Transitional");
    } else if (!p.fir && p.itype == 1) {
        if (p.linstop) right(200, "With Stop Band");
        if (p.besequi)
            right(p.linstop ? 300 : 200, p.Equirip == 0 ? printed_plain("Ripple Period = %.4g", p.Ndel)
                                                        : printed_plain("Ripple Magnitude = %.1f%%", p.Equirip));
    } else if (!p.fir && p.itype == 9 && !p.deltime) {
        if (p.Equirip2 != 0) right(200, printed_plain("Ripple Magnitude = %.1f%%", p.Equirip2));
        else if (p.Ndel2 != 0) right(200, printed("Ripple Period = %.*g", p.Ndel2));
    }

    // No equalisation line: "Delay Equalize" designs no all-pass section, so the note would
    // state an equaliser the design and its circuit lack.

    // Multi-band line, below both columns.
    if (p.lopasN || p.hipasN || p.bpassN || p.bstopN) {
        std::string line = "Multi-Bands at: ";
        const int n = std::clamp(p.npass, 0, 7);
        const auto edge = [&](int k) { return static_cast<double>(p.ncpassN[std::clamp(k, 0, 15)]) * c; };
        for (int i = 1; i <= n; ++i) {
            const double a = p.hipasN ? edge(2 * (n - i) + 2) : edge(2 * i - 1);
            const double b = p.hipasN ? edge(2 * (n - i) + 1) : edge(2 * i);
            line += "(" + F0(a) + "," + F0(b) + ")";
            if (i < 2 * n - 1) line += ",";
        }
        line += " ";
        line += unit_;
        const int row = std::max(r_, q_ + 1);
        add(x_, y_ + 200 + 100 * row, line);
    }
}

}  // namespace

void build_filter_description(schematic& s, const param& prm, int x, int y) {
    const ref<text_objects> texts = s.text_objects();
    if (!texts) return;
    note_writer(*texts, prm, x, y).run();
}

}  // namespace calvera::host

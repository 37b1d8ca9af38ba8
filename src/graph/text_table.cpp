// Text tables of graph records.

#include "graph/text_table.h"

#include <cmath>
#include <complex>
#include <cstdio>

#include "design/graph_records.h"
#include "design/main_values.h"
#include "numeric/guarded.h"

namespace {

// Width of a table column in characters. The header labels are literals padded by hand to the same
// 12, so a new width means repadding them as well.
constexpr int field = 12;
constexpr double rad_to_hz = 0.15915494309189535;
constexpr double rad_to_deg = 57.295779513082320876798;

// Five significant digits, so 1234567 becomes 1.2346e+06.
std::string number(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.5g", v);
    return buffer;
}

// A number blank-padded to its field; a number as long as the field or longer gets one blank.
std::string padded(double v)
{
    std::string s = number(v);
    if (s.size() < field) {
        s.append(field - s.size(), ' ');
    } else {
        // Reached by text such as -1.2346e-100, already 12 characters long; the blank keeps it
        // apart from the next column.
        s += ' ';
    }
    return s;
}

// A line built label by label or column by column: with CSV on, the separating blank at the end
// of what is there becomes a comma before each further entry.
class table_line {
public:
    explicit table_line(bool csv) : csv_(csv) {}
    void add(const std::string& text)
    {
        // Only one blank is replaced, so CSV columns keep their width: "0.5" with nine blanks
        // becomes "0.5", eight blanks and a comma.
        if (csv_ && !text_.empty() && text_.back() == ' ') text_.back() = ',';
        else if (csv_ && !text_.empty()) text_ += ',';
        text_ += text;
    }
    const std::string& text() const { return text_; }

private:
    bool csv_;
    std::string text_;
};

// Normalised impedance from a reflection coefficient: 0 gives 1, 0.5 gives 3, -1 gives 0.
std::complex<double> impedance(std::complex<double> gamma) { return (1.0 + gamma) / (1.0 - gamma); }

// Appends two lines, column names and then units. The codes a, b and c count here only as present
// or absent (-1); their values pick data in write_graph_text_data.
void frequency_headers(const data& r, int a, int b, int c, bool csv, std::vector<std::string>& lines)
{
    const bool smith = r.lsmith != 0;
    const bool polar = r.lpolarchart != 0;
    const bool three = r.ltrace3 != 0;
    const bool present[3] = {a != -1, b != -1, c != -1};
    table_line one(csv);
    one.add("Frequency   ");
    if (smith && three) {
        if (present[0]) { one.add("r (S12/S21) "); one.add("x (S12/S21) "); }
        if (present[1]) {
            one.add(r.lnodelay3 ? "r (S11/S22) " : "r (S11)     ");
            one.add(r.lnodelay3 ? "x (S11/S22) " : "x (S11)     ");
        }
        if (present[2]) { one.add("r (S22)     "); one.add("x (S22)"); }
    } else if (smith) {
        if (present[0]) one.add("r           ");
        if (present[1]) one.add("x           ");
    } else if (three) {
        if (present[0]) {
            one.add("S12/S21     ");
            // A polar trace fills two columns, so a blank label holds the place of the second.
            if (polar) one.add("            ");
        }
        if (present[1]) {
            one.add(r.lnodelay3 ? "S11/S22     " : "S11         ");
            if (polar) one.add("            ");
        }
        if (present[2] && !r.lnodelay3) one.add("S22");
    } else {
        if (present[0]) one.add("Magnitude   ");
        if (present[1]) one.add("Phase       ");
        if (present[2]) one.add("Delay");
    }
    lines.push_back(one.text());

    table_line two(csv);
    two.add(r.param.lhz ? "(Hz)        " : "(R/S)       ");
    if (three && polar) {
        // Finds the last trace present, whose closing label goes without padding so that the line
        // has no trailing blanks.
        int last = -1;
        for (int i = 0; i < 3; ++i)
            if (present[i]) last = i;
        for (int i = 0; i < 3; ++i) {
            if (!present[i]) continue;
            two.add("(Arith)     ");
            two.add(i == last ? "(dB)" : "(dB)        ");
        }
    } else if (!smith) {
        const auto magnitude_unit = [&](bool last) {
            const bool arith = !r.ldb || polar;
            return std::string(arith ? (last ? "(Arith)" : "(Arith)     ") : (last ? "(dB)" : "(dB)        "));
        };
        if (present[0]) two.add(magnitude_unit(false));
        if (three) {
            if (present[1]) two.add(magnitude_unit(!present[2]));
            if (present[2]) two.add(magnitude_unit(true));
        } else {
            if (present[1]) two.add((r.ldeg || polar) ? "(Deg)       " : "(Rad)       ");
            if (present[2] && !polar) two.add("(Sec)");
        }
    }
    lines.push_back(two.text());
}

// The x value of point i. It divides by npts, so the caller must have ruled out npts below 1; the
// logarithmic branch also needs positive limits. From 100 to 10000 with npts 2, point 1 is 1000.
double row_x(const data& r, int i)
{
    double x;
    if (r.llogx) {
        x = std::exp(std::log(r.xmin) + i * (std::log(r.xmax) - std::log(r.xmin)) / r.npts);
    } else if (r.lsampled && r.decim == 1) {
        const double ts = r.param.tn;
        x = r.xstart + i * ts;
        if (ts != 0) {
            const double q = r.xmin / ts;
            // When xmin is not a whole number of sample periods, within 0.001, the points start
            // one period earlier: xmin 2.5 with ts 1 leaves 0.5 over, so x drops by 1.
            if (std::fabs(q - static_cast<double>(round_nearest(q))) > 0.001) x -= ts;
        }
    } else {
        x = r.xmin + i * (r.xmax - r.xmin) / r.npts;
    }
    // Radians per second to hertz, done last so that it applies to whichever spacing was used:
    // 6.2832 becomes 1.
    if (r.lfreq && r.param.lhz && r.param.logdef) x *= rad_to_hz;
    return x;
}

}  // namespace

std::vector<std::string> write_graph_text_data(const data& r, int a, int b, int c)
{
    const bool smith = r.lsmith != 0;
    const bool polar = r.lpolarchart != 0;
    const bool three = r.ltrace3 != 0;
    if (smith && !three) {
        // Any code but -1 will do: it makes the headers show both r and x, while the rows read
        // curves 3 and 4 directly.
        a = b = 2;
        c = -1;
    } else if (polar && !three) {
        c = -1;
    }
    const bool csv = lcsvdata != 0;
    std::vector<std::string> lines;
    lines.emplace_back(r.caption);
    if (r.lfreq) {
        frequency_headers(r, a, b, c, csv, lines);
    } else if (r.ltime) {
        table_line h(csv);
        h.add("Time        ");
        const bool dm = r.ldatamode != 0;
        if (a != -1) h.add(dm ? "Output      " : "Step        ");
        if (b != -1) h.add(dm ? "Input       " : "Ramp        ");
        if (c != -1 && r.limpulse) h.add("Impulse");
        lines.push_back(h.text());
    }
    lines.emplace_back(" ");
    // Without points the caller still gets the caption and headers, and row_x never divides by
    // zero.
    if (r.npts < 1) return lines;

    const int codes[3] = {a, b, c};
    // npts counts intervals, so npts + 1 rows are written, held to the last index of a curve.
    // row_x still divides by the full npts, so a cut table keeps its spacing.
    const int last = std::min(r.npts, data::curve_points - 1);
    for (int i = 0; i <= last; ++i) {
        table_line row(csv);
        row.add(padded(row_x(r, i)));
        if (three && (smith || polar)) {
            for (int t = 0; t < 3; ++t) {
                if (codes[t] == -1) continue;
                // Real and imaginary parts lie in pairs from curve 6: trace 0 in 6 and 7, trace 1
                // in 8 and 9, trace 2 in 10 and 11.
                const std::complex<double> gamma(r.y[6 + 2 * t][i], r.y[7 + 2 * t][i]);
                if (smith) {
                    const std::complex<double> z = impedance(gamma);
                    row.add(padded(z.real()));
                    row.add(padded(z.imag()));
                } else {
                    row.add(padded(std::abs(gamma)));
                    // The angle lies between -180 and 180 degrees; a gamma of 0 + 1i is written as
                    // 1 and 90.
                    row.add(padded(std::atan2(gamma.imag(), gamma.real()) * rad_to_deg));
                }
            }
        } else if (smith) {
            // Curve 3 is taken as magnitude and curve 4 as phase in radians, as std::polar
            // expects.
            const std::complex<double> z = impedance(std::polar(r.y[3][i], r.y[4][i]));
            row.add(padded(z.real()));
            row.add(padded(z.imag()));
        } else {
            // Here the codes are themselves the curve indexes into y.
            if (a != -1) row.add(padded(r.y[a][i]));
            if (b != -1) row.add(padded(r.y[b][i]));
            if (c != -1 && (three || r.limpulse)) row.add(number(r.y[c][i]));
        }
        lines.push_back(row.text());
    }
    return lines;
}

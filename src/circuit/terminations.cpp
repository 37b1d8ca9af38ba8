// Source and load terminations at a frequency, and one-port impedance files.

#include "circuit/circuit.h"
#include "circuit/termination_text.h"

namespace {

// Hertz per rad/s.
constexpr long double hz_per_rad = 0.15915494309189534198L;

// Angular frequency turns into hertz here, so 6.2832 rad/s prints as 1. In the RI form the scale
// multiplies both parts; in the MA form it multiplies only the magnitude, because a positive real
// factor leaves the angle alone.
void write_row(std::FILE* file, long double w, complexl v, bool cartesian, long double scale)
{
    const double hz = static_cast<double>(w * hz_per_rad);
    if (cartesian)
        std::fprintf(file, "%.4G %.4G %.4G\n", hz, static_cast<double>(scale * v.re),
                     static_cast<double>(scale * v.im));
    else
        std::fprintf(file, "%.4G %.4G %.4G\n", hz, static_cast<double>(scale * abs(v)),
                     static_cast<double>(arg_deg(v)));
}

}  // namespace

complexl termination_value_at(const termination_table_view& t, long double w)
{
    // The count is the index of the last entry, so a table with one entry has n = 0 and both end
    // tests look at that same entry.
    const int n = t.count;
    // The end tests come before the search, so entry i + 1 read in the loop lies within the table.
    if (w >= t.freq[n])
        return t.value[n];
    if (w <= t.freq[0])
        return t.value[0];
    for (int i = 0; i < n; ++i) {
        if (w == t.freq[i])
            return t.value[i];
        // With 50 ohms at 10 rad/s and 70 ohms at 20 rad/s, w = 15 gives 50 + 20 * 5 / 10 = 60
        // ohms.
        if (t.freq[i] < w && w <= t.freq[i + 1]) {
            // Equal neighbouring frequencies give a zero divisor, which the complex division
            // by a real answers with 0, so the result is the entry itself.
            return t.value[i] + (t.value[i + 1] - t.value[i]) * (w - t.freq[i]) /
                                    (t.freq[i + 1] - t.freq[i]);
        }
    }
    return t.value[n - 1];  // only reached by an unsorted table
}

bool write_termination_z_file(std::FILE* file, const termination_table_view& t, bool cartesian,
                              long double scale, z_file_range range)
{
    if (file == nullptr)
        return false;
    std::fputs(cartesian ? "# HZ Z RI R 1.0\n" : "# HZ Z MA R 1.0\n", file);
    if (t.count >= 0) {
        // The 0.001 % margin avoids a second row at practically the same frequency: a table
        // starting at 100 gets an extra row for wmin = 99, but none for wmin = 99.9995.
        if (t.freq[0] * 0.99999L > range.wmin)
            write_row(file, range.wmin, t.value[0], cartesian, scale);
        for (int i = 0; i <= t.count; ++i)
            write_row(file, t.freq[i], t.value[i], cartesian, scale);
        if (t.freq[t.count] * 1.00001L < range.wmax)
            write_row(file, range.wmax, t.value[t.count], cartesian, scale);
    }
    // Ownership ends here: the caller must not use or close the handle afterwards.
    std::fclose(file);
    return true;
}

complexl circuit::source_impedance_at(long double w) const
{
    // A balanced source has a resistance in each leg, and the two add up. The sum serves only when
    // the source has no table.
    return termination_at(*this, true, w, cbal ? rg + brg : rg);
}

complexl circuit::load_impedance_at(long double w) const
{
    return termination_at(*this, false, w, rl);
}

bool write_circuit_z_file(std::FILE* file, const circuit& c, bool source, z_file_range range)
{
    return write_record_z_file(file, c, source, range);
}

std::string circuit::termination_table_text(int which) const
{
    // The leading :: is needed because the member of the same name hides the free function. A
    // `which` other than 0 means the load, whose values are not halved.
    return ::termination_table_text(termination_side(*this, which == 0), param.lhz != 0,
                                    cbal && which == 0, param.sigdig);
}

std::string termination_table_text(const termination_table_view& t, bool hz, bool halve,
                                   int digits)
{
    if (t.count < 0)
        return {};
    const char letter = hz ? 'F' : 'W';
    const double divisor = hz ? 6.283185307179586 : 1.0;
    const double factor = halve ? 0.5 : 1.0;

    std::string text = "{TABLE(";
    text += letter;
    text += ',';
    char buffer[128];
    // Runs once for the real and once for the imaginary parts, so both tables list the same
    // frequencies in the same order.
    auto rows = [&](bool imaginary) {
        for (int i = 0; i <= t.count; ++i) {
            const double f = static_cast<double>(t.freq[i]) / divisor;
            const double v =
                factor * static_cast<double>(imaginary ? t.value[i].im : t.value[i].re);
            // The last pair goes without a trailing comma because the closing parenthesis follows
            // it.
            std::snprintf(buffer, sizeof buffer, i < t.count ? " %.*G, %.*G," : " %.*G, %.*G",
                          digits, f, digits, v);
            text += buffer;
        }
    };
    rows(false);
    text += ") + J*TABLE(";
    text += letter;
    text += ',';
    rows(true);
    text += ")}";
    return text;
}

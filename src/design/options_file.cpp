/*
 * Turns a `program_options` record into key=value text and back, and keeps the ascending list of
 * Er values. Writing builds the complete text first and then hands it to the atomic file writer.
 * Reading loads the whole text and sets values in the caller's record line by line, so the record
 * must hold its defaults beforehand. Er entries are gathered apart during the read and enter the
 * list only after the last line, through `insert_er_value`.
 */
#include "design/options_file.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <locale>
#include <sstream>

#include "design/mode_flags.h"
#include "platform/atomic_file.h"
#include "platform/file_read.h"

namespace {

// Each break character becomes one blank, so "\r\n" gives two. Left in, the part after a break
// would be read back as a line of its own: "2\nErManN=0" would empty the Er list.
std::string line_safe(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

// Two decimals with "." whatever the process locale.
std::string two_decimals(double v) {
    std::ostringstream out;
    // Without this the stream follows the global locale and could write "2,55", which
    // `decimal_value` would read as 2.
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed);
    out.precision(2);
    out << v;
    return out.str();
}

// A desktop size of 0 or less sets no upper bound.
int upper_bound_of(int size) { return size > 0 ? size : INT_MAX; }

int clamp_int(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

// strtod in the "C" locale reading of a decimal number; 0 when none.
double decimal_value(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double v = 0;
    in >> v;
    // Text without a number and a number too large for a double both give 0, which the Er range
    // check later drops.
    return in.fail() ? 0 : v;
}

}  // namespace

int options_int_value(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Holding v at INT_MAX + 1 keeps the next multiplication within long long, however many
        // digits follow. The extra 1 is needed for "-2147483648", which must still reach INT_MIN.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v)));
}

std::string options_file_text(const program_options& o) {
    std::string t;
    auto line = [&t](const char* key, const std::string& value) {
        t += key;
        t += '=';
        t += value;
        t += '\n';
    };
    auto num = [](int v) { return std::to_string(v); };
    line("topoption", num(o.top));
    line("leftoption", num(o.left));
    line("helpoption", num(o.hints ? 1 : 0));
    line("RTSoption", num(o.real_time ? 1 : 0));
    line("unitoption", num(o.length_units));
    line("lfreqoption", num(o.auto_freq ? 1 : 0));
    line("tfreqoption", line_safe(o.freq_decades_text));
    line("dashdotoption", num(o.dash_lines ? 1 : 0));
    line("lpassloss", num(o.pass_loss));
    line("ltouchri", num(o.touchstone_ri));
    line("lcsvdata", num(o.csv_data ? 1 : 0));
    line("iwidth", num(o.width));
    line("iheight", num(o.height));
    line("ifreqp", num(o.freq_points));
    line("itimep", num(o.time_points));
    // The count line and the entries share this bound, so the count matches the entry lines that
    // follow it.
    const std::size_t n = std::min<std::size_t>(o.manual_er.size(), er_manual_capacity);
    line("ErManN", num(static_cast<int>(n)));
    for (std::size_t i = 0; i < n; ++i) {
        t += "ErMan[" + std::to_string(i) + "]=" + two_decimals(o.manual_er[i]) + "\n";
    }
    return t;
}

void read_options_text(const std::string& text, program_options& o, int max_width, int max_height, int* row) {
    // -1 means no count line was met, unlike a count of 0, which empties the list. `entries`
    // starts uninitialised, so an element may be read only where `present` is true.
    int count = -1;
    double entries[er_manual_capacity];
    bool present[er_manual_capacity] = {};
    int index = row ? *row : 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        // A line is read whole, however long: a long value's tail never reads as a line.
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Searching from position 1 demands a key of at least one character: "=5" is skipped. `eq`
        // is also the key's length.
        const std::size_t eq = line.find('=', 1);
        if (eq == std::string::npos || eq > 100) continue;
        std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        const std::size_t bracket = key.find('[', 1);
        if (bracket != std::string::npos && bracket < 100) {
            const std::size_t close = key.find(']', bracket);
            // For "ErMan[12]" the bracket is at 5 and the close at 8, so two characters, "12", are
            // parsed. A bracketed index on any key, known or not, replaces the current row.
            index = options_int_value(key.substr(bracket + 1, close == std::string::npos ? std::string::npos
                                                                                        : close - bracket - 1));
            if (row) *row = index;
            key = key.substr(0, bracket);
        }
        // Text without digits gives 0 here, so "helpoption=true" turns hints off and "ifreqp=abc"
        // ends at the minimum of 2 points.
        const int iv = options_int_value(value);
        if (key == "topoption") {
            o.top = iv;
        } else if (key == "leftoption") {
            o.left = iv;
        } else if (key == "helpoption") {
            o.hints = iv != 0;
        } else if (key == "RTSoption") {
            o.real_time = iv != 0;
        } else if (key == "unitoption") {
            o.length_units = clamp_int(iv, 0, 3);
        } else if (key == "lfreqoption") {
            o.auto_freq = iv != 0;
        } else if (key == "tfreqoption") {
            o.freq_decades_text = value;
        } else if (key == "dashdotoption") {
            o.dash_lines = iv != 0;
        } else if (key == "lpassloss") {
            o.pass_loss = clamp_int(iv, 0, 1);
        } else if (key == "ltouchri") {
            o.touchstone_ri = clamp_int(iv, 0, 1);
        } else if (key == "lcsvdata") {
            o.csv_data = iv != 0;
        } else if (key == "iwidth") {
            o.width = clamp_int(iv, 0, upper_bound_of(max_width));
        } else if (key == "iheight") {
            o.height = clamp_int(iv, 0, upper_bound_of(max_height));
        } else if (key == "ifreqp") {
            o.freq_points = clamp_int(iv, min_graph_points, max_graph_points);
        } else if (key == "itimep") {
            o.time_points = clamp_int(iv, min_graph_points, max_graph_points);
        } else if (key == "ErManN") {
            count = clamp_int(iv, 0, er_manual_capacity);
        } else if (key == "FilterType") {
            o.filter_type = iv;
        } else if (key == "embedoption") {
            o.embedded = iv != 0 ? 1 : 0;
        } else if (key == "embedbasic") {
            o.embedded_basic = iv != 0 ? 1 : 0;
        } else if (key == "lbasicpanel") {
            o.basic_panel = iv != 0 ? 1 : 0;
        } else if (key == "ErMan" && index >= 0 && index < er_manual_capacity) {
            // The last line for an index wins. Storing by index lets the count line stand before
            // or after the entries.
            entries[index] = decimal_value(value);
            present[index] = true;
        }
    }
    if (count < 0) return;  // no count line: the entries stay as they were
    // Only indexes below the count are taken, and gaps are skipped: with ErManN=2, lines for 0 and
    // 5 leave one entry.
    o.manual_er.clear();
    for (int i = 0; i < count; ++i) {
        if (!present[i]) continue;
        // The file keeps two decimals; values outside (0, er_value_limit] are no dielectric
        // constants and are dropped.
        const double v = std::round(entries[i] * 100) / 100;
        // The check follows the rounding: 0.004 becomes 0 and is dropped, while 1000.004 becomes
        // 1000 and stays. Rounding can also make two entries equal, and the insertion then keeps
        // one.
        if (!std::isfinite(v) || v <= 0 || v > er_value_limit) continue;
        insert_er_value(o.manual_er, v, er_manual_capacity);
    }
}

bool insert_er_value(std::vector<double>& list, double v, std::size_t capacity) {
    if (!std::isfinite(v)) return false;
    // Tested before the capacity, so a full list that already holds v still reports true.
    if (std::find(list.begin(), list.end(), v) != list.end()) return true;
    if (list.size() >= capacity) return false;
    // `lower_bound` relies on the list being ascending already: 3 goes between 2.2 and 4.5.
    list.insert(std::lower_bound(list.begin(), list.end(), v), v);
    return true;
}

// Matches by exact equality, so v must be the stored double: 2.204 does not remove 2.2. Erasing
// keeps the order of the rest.
bool remove_er_value(std::vector<double>& list, double v) {
    const auto it = std::find(list.begin(), list.end(), v);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

bool write_options_file(const std::string& path, const program_options& o) {
    // An empty result from the writer counts as success.
    return calvera::platform::write_file_atomically(path, options_file_text(o)).empty();
}

bool read_options_file(const std::string& path, program_options& o, int max_width, int max_height, int* row) {
    const std::optional<std::string> text = calvera::platform::read_whole_file(path);
    if (!text) return false;
    read_options_text(*text, o, max_width, max_height, row);
    return true;
}

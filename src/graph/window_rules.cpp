/*
 * Edits and searches the marker lists of a graph record and picks the columns of its text table.
 * Markers are numbered from 1 and slot 0 is left alone, so a returned 0 can mean that nothing was
 * hit. Adding stores both the clicked pixel and a fraction of the plot size; the Cartesian search
 * works its pixel out again from the fraction, while the chart search compares the stored pixel.
 */
#include "graph/window_rules.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

int next_marker_count(int count) {
    // The highest number handed out is data::markers - 1. A negative count also gives 1.
    const int n = count + 1;
    return n >= data::markers ? 1 : std::max(1, n);
}

int cartesian_marker_at(const data& d, int mx) {
    const int n = std::clamp(d.cmarkn, 0, data::markers - 1);
    for (int i = 1; i <= n; ++i) {
        // Plot left 50, width 400 and a stored fraction of 0.25 give 150, so a click from 146 to
        // 154 hits.
        const int at = d.org.x + static_cast<int>(d.size.x * d.cmarkx[i]);
        if (std::abs(at - mx) <= 4) return i;
    }
    return 0;
}

int chart_marker_at(const data& d, int mx, int my) {
    const int n = std::clamp(d.smarkn, 0, data::markers - 1);
    for (int i = 1; i <= n; ++i)
        if (std::abs(d.smarkpt[i].x - mx) <= 30 && std::abs(d.smarkpt[i].y - my) <= 30) return i;
    return 0;
}

void delete_marker(data& d, bool chart, int i) {
    std::int32_t& count = chart ? d.smarkn : d.cmarkn;
    const int n = std::clamp(count, 0, data::markers - 1);
    if (i < 1 || i > n) return;
    // Going upwards reads each slot before it is overwritten: deleting 2 of 4 copies 3 to 2, then
    // 4 to 3. Slot 4 keeps its old contents, beyond the new count of 3.
    for (int j = i; j < n; ++j) {
        if (chart) {
            d.smarkx[j] = d.smarkx[j + 1];
            d.smarky[j] = d.smarky[j + 1];
            d.smarkval[j] = d.smarkval[j + 1];
            d.smarkdx[j] = d.smarkdx[j + 1];
            d.smarkpt[j] = d.smarkpt[j + 1];
            for (auto& row : d.smarktext) std::memcpy(row[j], row[j + 1], sizeof row[j]);
        } else {
            d.cmarkx[j] = d.cmarkx[j + 1];
            d.cmarky[j] = d.cmarky[j + 1];
            d.cmarkval[0][j] = d.cmarkval[0][j + 1];
            d.cmarkval[1][j] = d.cmarkval[1][j + 1];
            d.cmarkdx[j] = d.cmarkdx[j + 1];
            d.cmarkpt[j] = d.cmarkpt[j + 1];
            for (auto& row : d.cmarktext) std::memcpy(row[j], row[j + 1], sizeof row[j]);
        }
    }
    count = n - 1;
}

int add_cartesian_marker(data& d, int mx, int my) {
    d.cmarkn = next_marker_count(d.cmarkn);
    const int i = d.cmarkn;
    d.cmarkpt[i].x = mx;
    d.cmarkpt[i].y = my;
    d.cmarkx[i] = d.size.x > 0 ? static_cast<double>(mx - d.org.x) / d.size.x : 0;
    d.cmarky[i] = d.size.y > 0 ? static_cast<double>(my - d.org.y) / d.size.y : 0;
    return i;
}

int add_chart_marker(data& d, int mx, int my) {
    d.smarkn = next_marker_count(d.smarkn);
    const int i = d.smarkn;
    d.smarkpt[i].x = mx;
    d.smarkpt[i].y = my;
    // A 400 by 300 plot gives r = min(400, 320) / 2 = 160 and a centre 200 pixels from the left,
    // so a click 280 pixels from the left stores 80 / 160 = 0.5.
    const int r = std::min(d.size.x, d.size.y + 20) / 2;
    d.smarkx[i] = r > 0 ? static_cast<double>(mx - d.org.x - d.size.x / 2) / r : 0;
    d.smarky[i] = r > 0 ? static_cast<double>(my - d.org.y - (d.size.y + 20) / 2) / r : 0;
    return i;
}

text_columns frequency_text_columns(const data& d, bool first, bool second, bool third) {
    text_columns t;
    if (d.ltrace3) {
        const int o = d.ldb && !d.lpolarchart ? 0 : 3;
        if (first) t.a = o;
        if (second) t.b = o + 1;
        if (third) t.c = o + 2;
    } else {
        if (first) t.a = d.ldb && !d.lpolarchart ? 0 : 3;
        if (second) t.b = d.ldeg || d.lpolarchart ? 1 : 4;
        if (third) t.c = 2;
    }
    return t;
}

text_columns time_text_columns(bool step, bool ramp, bool impulse) {
    return text_columns{step ? 0 : -1, ramp ? 1 : -1, impulse ? 2 : -1};
}

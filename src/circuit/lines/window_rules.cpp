#include "circuit/lines/window_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "circuit/open_load.h"
#include "numeric/nearly_equal.h"

namespace line_window_rules {

int medium_kind(const substrate_inputs& in) {
    if (!in.substrate_shown) return 0;
    int kind = in.physical_item < 0 ? 0 : in.physical_item;
    if (kind == 3) kind = 4;
    if (kind > 1 && in.cover) ++kind;
    if (kind == 1 && in.unbalanced) kind = 6;
    return kind;
}

long double length_in_metres(long double value, int units) {
    if (units > 0) value *= 0.3048L;
    if (units > 1) value *= 1.0L / 12.0L;
    if (units > 2) value *= 0.001L;
    return value;
}

void read_substrate(const substrate_inputs& in, tsub& s) {
    const int kind = medium_kind(in);
    s.set_medium_kind(kind);
    long double t = in.thickness;
    long double h = kind == 6 ? in.lower_height : in.height;
    long double sus = (kind == 4 || kind == 5) ? in.suspension : 0.0L;
    long double h2 = 0;
    if (kind == 6)
        h2 = in.height;
    else if (kind == 3 || kind == 5)
        h2 = in.cover_height;
    else
        h2 = (h + sus) * 100.0L;
    s.tsubt = length_in_metres(t, in.units);
    s.tsubh = length_in_metres(h, in.units);
    s.tsubs = length_in_metres(sus, in.units);
    s.tsubh2 = length_in_metres(h2, in.units);
    s.tsubrho = in.resistivity;
    s.tsubrhosel = in.resistivity_item;
    s.tsubtand = in.loss_tangent;
    s.tsubtandsel = in.loss_tangent_item;
    s.set_permittivity(in.er);
}

substrate_check check_substrate(const tsub& s, bool physical_group_shown, int physical_item) {
    if (s.tsuber <= 0) return substrate_check::zero_permittivity;
    if (physical_group_shown && physical_item > 0 && s.tsubt <= 0 && s.tsubrho > 0)
        return substrate_check::zero_thickness;
    return substrate_check::ok;
}

bool realises_balanced_blocks(int medium, bool delay_equalize, int itype) {
    return medium == 0 && (delay_equalize || itype == 7 || itype == 9 || itype == 10);
}

bool symmetric_design(bool band_stop, bool coupled, int itype, double rg, double rl, int zeros) {
    if (!band_stop || !coupled) return false;
    return (itype == 2 || itype == 3) && nearly_equal(rg, rl, 1e-4) && zeros == 0;
}

bool sparam_shows(const transline& w) {
    return w.param.TRl != 0 && !w.lhavext && (w.lzmode || w.param.TRg != 0);
}

bool ref_in_shows(const transline& w, bool sparam_shown) { return !sparam_shown && w.param.TRl == 0; }
bool ref_out_shows(const transline& w, bool sparam_shown) { return !sparam_shown && w.param.TRg == 0; }

bool loss_data_shown(const transline& w) {
    const int last = std::min(w.Ns, transline::positions - 2);
    for (int i = 0; i <= last; ++i) {
        const tseg& g = w.seg[i];
        if (g.So != 0 && (g.Ro != 0 || (g.capq != 0 && g.indq != 0))) return true;
        if ((g.lcap && g.capq != 0) || (g.lind && g.indq != 0)) return true;
    }
    for (int r = 1; r < transline::stub_rows; ++r)
        for (int i = 2; i <= last; ++i) {
            const tstub& st = w.stub[r][i];
            if (st.stubval && !st.stublnores && st.stubRo != 0) return true;
        }
    return false;
}

bool resonator_translations_offered(const transline& w, const transline& ref) {
    const param& p = w.param;
    const int itype = p.itype;
    return !w.lzmode && p.TDistTop <= 1 && p.norderhi == 0 && ref.rg > 0 &&
           !calvera::loads::taken_as_open_load(ref.rg, ref.rl) &&
           (itype < 4 || itype == 7 || itype == 12) && p.bpass && w.ntank == 0;
}

int line_digits(const std::string& text) {
    const long long v = std::atoll(text.c_str());
    return v < 1 ? 1 : (v > 20 ? 20 : static_cast<int>(v));
}

std::vector<std::string> export_items(bool physical_medium) {
    std::vector<std::string> items{"Export", "----------", "Tavik Setup", "Tavik Direct"};
    if (physical_medium) {
        items.insert(items.end(), {"Import Tuned", "----------", "Sonnet Setup", "Sonnet Direct", "Sonnet Save",
                                   "----------", "DXF AutoCAD"});
    }
    items.insert(items.end(), {"----------", "Touchstone Z", "Touchstone Y", "Touchstone S"});
    return items;
}

int sonnet_load_flag(int code, bool complex_terminations, int match_option, int box_item, int current) {
    if (code == 10) return current;
    if (code < 3 || code > 5 || !complex_terminations) return 0;
    if (match_option == 1 || match_option == 2) return 2 - match_option;
    return 1 - box_item;
}

}  // namespace line_window_rules

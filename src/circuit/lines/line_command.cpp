// The rules, the termination table and the line set-up of "Synthesize Filter" on the
// distributed pages; see line_command.h.

#include "circuit/lines/line_command.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "circuit/lines/line_controls.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/width_table.h"
#include "circuit/lines/records.h"
#include "circuit/lines/window_rules.h"
#include "circuit/open_load.h"
#include "design/implementation_rules.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/number_text.h"

namespace {

notice two_lines(const char* title, const char* line1, const char* line2) {
    return notice{title, line1, line2, true};
}

bool refuse(notice& refusal, notice n) {
    refusal = std::move(n);
    return false;
}

bool has_real_zero(const std::vector<long double>& kinds) {
    return std::any_of(kinds.begin(), kinds.end(), [](long double k) { return k < 0; });
}

bool butterworth_or_chebyshev(int itype) { return itype == 2 || itype == 3; }

// The topologies whose resonators need at least two of them.
bool needs_two_resonators(const std::string& topology) {
    for (const char* t : {"Hairpin", "Miniature Hairpin", "Ring Resonator", "Interdigital", "Combline"})
        if (topology == t) return true;
    return false;
}

constexpr long double speed_of_light_ms = 299792458.0L;

// The integer at the start of a text as atol reads it, held within the int range so that a
// huge count cannot wrap into a small one.
int leading_int(const std::string& text) {
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The load of one row in ohms from its two columns.
complexl row_load(const line_matching_table_inputs& in, long double f, long double a, long double b) {
    if (in.xdef_shown) {
        if (in.xdef == 1) {
            b = f * b;
        } else if (in.xdef == 2 && b != 0) {
            b = -1 / (b * f);
        }
    }
    if (in.zdef == 0) {
        // A load of +-90 degrees is purely reactive: the rounding of the cosine must not make
        // its resistance negative.
        complexl z = polar(a, b * pi / 180);
        if (std::fabs(z.re) <= 1e-15L * std::fabs(a)) z.re = 0;
        return z;
    }
    if (in.zdef == 2 && b != 0 && a > 0) return par_combine(complexl(a, 0), complexl(0, b));
    return complexl(a, b);
}

void swap_points(transline& t, int i, int j) {
    std::swap(t.zomega[i], t.zomega[j]);
    std::swap(t.zs[i], t.zs[j]);
    std::swap(t.zl[i], t.zl[j]);
    std::swap(t.zin[i], t.zin[j]);
}

void fill_param_from_window(transline& t) {
    if (auto fill = line_controls().fill_param_from_main) fill(t.param);
}

}  // namespace

// ---- the filter rules -------------------------------------------------------------------------

bool early_line_filter_rules(const line_filter_inputs& in, notice& refusal) {
    const bool real_zero = butterworth_or_chebyshev(in.itype) && has_real_zero(in.zero_kinds);
    if (real_zero && in.physical_item != 0)
        return refuse(refusal, two_lines("Error", "Real Zeros not Supported in Striplines and Microstrips",
                                         "Remove Real Zeros and Try Again."));
    const bool band_mode = in.band_pass || in.band_stop || in.diplexer_2 || (in.diplexer_1 && in.dip_type_item > 0);
    if (real_zero && band_mode)
        return refuse(refusal, two_lines("Error", "Real Zeros not Supported in Band Pass or Band Stop Mode.",
                                         "Remove Real Zeros and Try Again."));
    // No suspended-substrate hairpin is offered: the limit is 0.
    constexpr int suspended_hairpin_limit = 0;
    if (in.band_pass && in.physical_item > 2 && in.topology == "Hairpin" && in.norder > suspended_hairpin_limit)
        return refuse(refusal,
                      two_lines("Error",
                                ("Maximum Suspended Substrate Hairpin is " + std::to_string(suspended_hairpin_limit)).c_str(),
                                "Reduce Order and Try Again"));
    return true;
}

bool late_line_filter_rules(const line_filter_inputs& in, notice& refusal) {
    if ((in.low_pass || in.high_pass) && in.tnull_shown && in.tnull <= in.cutfr * 1.0000001L)
        return refuse(refusal, two_lines("Error", "Alias frequency must be greater", "than the cutoff frequency"));
    // A band-pass or band-stop quarter-length frequency inside the band is left to the line
    // length rule of the realisation.
    if (in.tnull_shown && in.tnull > 1000 * in.cutfr)
        return refuse(refusal, two_lines("Error", "Alias frequncy must be less than",
                                         "1000 times the cutoff or center frequency"));
    if (in.tvo == 0) return refuse(refusal, two_lines("Error", "Propagation Speed", "may not be zero."));
    if (in.pvo > 100)
        return refuse(refusal, two_lines("ERROR!", "Dielectric Constant", "Must be Greater Than or Equal to 1.0"));
    if (in.physical_item == 0) return true;
    if (in.norder < 2 && needs_two_resonators(in.topology))
        return refuse(refusal, two_lines("ERROR!", "This filter type", "requires an order of two or greater."));
    if (in.physical_item == 1 && in.unbalanced) {
        if (!(in.diel_height2 > 0))
            return refuse(refusal, two_lines("ERROR!", "Unbalanced Stripline Lower Dielectric Height",
                                             "Must be greater than 0."));
        if (!(in.diel_height > 0))
            return refuse(refusal, two_lines("ERROR!", "Unbalanced Stripline Upper Dielectric Height",
                                             "Must be greater than 0."));
    }
    const char* cannot = "Cannot compute microstrips or striplines";
    if (in.diel_height - in.strip_thick <= 0)
        return refuse(refusal, two_lines("ERROR!", cannot, "Conductor thickness must be less than dielectric height."));
    if (in.cover && in.cover_height - in.strip_thick <= 0)
        return refuse(refusal, two_lines("ERROR!", cannot, "Conductor thickness must be less than cover height."));
    if (in.suspend_shown && in.suspend_height < 0)
        return refuse(refusal, two_lines("ERROR!", cannot, "Suspended Height must be greater or equal to zero."));
    return true;
}

void take_line_terminations(bool rg_shown, long double rg_value, bool rl_shown, long double rl_value,
                            long double& TRg, long double& TRl, long double& TZo) {
    if (rg_shown) TRg = rg_value;
    if (!rl_shown) return;
    TRl = TZo = rl_value;
    // A load the design takes as open (0, or 1e12 times the source and up) is the open load,
    // and the line impedance follows the source, as the page's own load handler has it.
    if (calvera::loads::taken_as_open_load(TRg, TRl)) {
        TRl = calvera::loads::open_load(TRg, TRl);
        TZo = TRg;
    }
}

// ---- the termination table --------------------------------------------------------------------

int line_matching_max_points() { return transline::table_size; }

bool read_line_matching_table(const line_matching_table_inputs& in, transline set[], line_matching_band& band,
                              notice& refusal) {
    if (!in.first_series && !in.first_shunt)
        return refuse(refusal, two_lines("ERROR!", "First Element Shunt and First Element Series are Both Unchecked",
                                         "Select One or Both and Try Again"));
    if (!in.type1 && !in.type2)
        return refuse(refusal, two_lines("ERROR!", "Type I and Type II are Both Unchecked",
                                         "Select One or Both and Try Again"));
    const int n = in.nele_item >= 0 && in.nele_item <= 2 ? in.nele_item + 1 : leading_int(in.tele_text);
    if (n > line_matching_max_elements) return refuse(refusal, notice{"Error", "Maximum No. of Stubs is 10", "", false});
    // A count of none would run the designer on nothing.
    if (n < 1)
        return refuse(refusal, two_lines("Error", "The Number of Elements Must be at Least 1",
                                         "Enter a Number of Elements from 1 to 10"));

    // The points the table holds: reading stops at the first empty frequency.
    std::size_t count = 0;
    while (count < in.rows.size() && !in.rows[count][0].empty()) ++count;
    if (count == 0)
        return refuse(refusal, two_lines("Error", "No Frequency Points Entered",
                                         "Enter Frequencies and Load Impedances in the Table"));
    if (count > static_cast<std::size_t>(transline::table_size))
        return refuse(refusal, two_lines("Error", "Too Many Frequency Points",
                                         ("At Most " + std::to_string(transline::table_size) + " Points are Supported")
                                             .c_str()));

    for (int r = 0; r <= 4; ++r) set[r].clear();
    transline& t = set[0];
    t.clear();
    t.Ns = n;
    t.ntab = 0;
    t.wbas = 1e300L;
    t.zbas = 0;
    complexl sum(0, 0);
    const int points = static_cast<int>(count);
    for (int p = 0; p < points; ++p) {
        const auto& row = in.rows[static_cast<std::size_t>(p)];
        // Every cell of a used row is a number as typed (a text would read as 0), or the row is
        // refused with the cell.
        for (std::size_t col = 0; col < row.size(); ++col) {
            long double v = 0;
            if (read_number_entry(row[col], v)) continue;
            std::string heading = in.headings[col];
            if (heading.find_first_not_of(' ') == std::string::npos) heading = "Column " + std::to_string(col + 1);
            const std::string line1 = "Row " + std::to_string(p + 1) + ", " + heading + ": \"" + row[col] + "\" Is Not a Number";
            return refuse(refusal, two_lines("ERROR!", line1.c_str(), "Enter a Number Such as 10, 2.2k or 1.5e9"));
        }
        long double f = parse_value(row[0]);
        if (in.hertz) f *= two_pi;
        // Every later step divides by the frequency.
        if (!(f > 0) || !std::isfinite(f))
            return refuse(refusal, two_lines("Error", ("The Frequency in Row " + std::to_string(p + 1) +
                                                       " is not Above Zero").c_str(),
                                             "Enter Positive Frequencies"));
        t.zomega[p] = f;
        t.wbas = std::min(t.wbas, f);
        t.zs[p] = complexl(in.line_zo, 0);
        t.zl[p] = row_load(in, f, parse_value(row[1]), parse_value(row[2]));
        t.ntab = p;
        if (t.zl[p].re < 0)
            return refuse(refusal, two_lines("Error!", "Real Part of one of the Load Entries is Negative",
                                             "Negative Real Loads are not Supported"));
        sum = sum + t.zs[p] + t.zl[p];
    }
    t.zbas = (std::fabs(sum.re) + std::fabs(sum.im)) / (4 * points);
    t.ntab = points - 1;

    for (int i = 0; i + 1 < points; ++i)
        for (int j = i + 1; j < points; ++j) {
            if (t.zomega[i] > t.zomega[j]) swap_points(t, i, j);
            if (t.zomega[i] == t.zomega[j])
                return refuse(refusal, two_lines("ERROR!", "Once of Your Frequencies Has Been Entered More Than Once",
                                                 "Please Inspect and Remove Redundant Frequenies"));
        }

    band.bw1 = static_cast<double>(t.zomega[0]);
    band.bw2 = static_cast<double>(t.zomega[points - 1]);
    band.cutfr = std::sqrt(std::fabs(band.bw1 * band.bw2));

    for (int p = 0; p < points; ++p) {
        t.zomega[p] /= t.wbas;
        t.zs[p] = t.zbas != 0 ? t.zs[p] / t.zbas : complexl(0, 0);
        t.zl[p] = t.zbas != 0 ? t.zl[p] / t.zbas : complexl(0, 0);
    }
    return true;
}

// ---- the line set-up --------------------------------------------------------------------------

bool setup_line_matching(const line_matching_setup_inputs& in, transline set[], notice& refusal) {
    transline& t = set[0];
    const long double er = in.er;
    const long double v = speed_of_light_ms / sqrt_abs(er);
    const long double pvo = 100 * v / speed_of_light_ms;
    line_window_rules::substrate_inputs page;
    page.physical_item = in.physical_item;
    page.cover = in.cover;
    page.unbalanced = in.unbalanced;
    const int kind = line_window_rules::medium_kind(page);
    const auto metres = [&in](long double v) { return line_window_rules::length_in_metres(v, in.units); };

    tsub& s = t.tsub;
    s.set_medium_kind(kind);
    s.tsubt = metres(in.strip_thick);
    s.tsubh = metres(kind == 6 ? in.diel_height2 : in.diel_height);
    s.tsubh2 = metres(kind == 6 ? in.diel_height : in.cover_height);
    s.tsubs = metres(in.suspend_height);
    s.tsubrho = in.strip_resis;
    s.tsubrhosel = in.strip_resis_item;
    s.tsubtand = in.diel_loss;
    s.tsubtandsel = in.diel_loss_item;
    s.set_permittivity(er);
    if (!(er > 0)) return refuse(refusal, two_lines("Error", "Dielectric Contrant Cannot be Zero", "Enter a Valid Er"));
    // Co = 1 / (v Zo): a line impedance of none has no line.
    if (!(in.zo > 0))
        return refuse(refusal, two_lines("Error", "Line Zo Must be Greater Than Zero", "Enter a Valid Line Zo"));

    const long double Co = 1 / (v * in.zo);
    const long double Lo = in.zo / v;
    const long double quarter = pi_2 * v / t.wbas;
    const long double root_er = std::sqrt(er);
    const int last = std::min(t.Ns, transline::positions - 2);
    for (int i = 0; i <= last; ++i) {
        tseg& g = t.seg[i];
        g.So = g.Sbas = quarter;
        g.Lo = Lo;
        g.Ro = in.ro;
        g.Go = in.go;
        g.Co = Co;
        g.Zo = in.zo;
        g.Vo = v;
        g.PVo = pvo;
        g.sqere = root_er;
        g.segtximp = kind;
        if (i >= 1) g.seglseg = 1;
        for (int r = 0; r < transline::stub_rows; ++r) {
            tstub& st = t.stub[r][i];
            st.stubSo = st.stubSbas = quarter;
            st.stubLo = Lo;
            st.stubRo = in.ro;
            st.stubGo = in.go;
            st.stubCo = Co;
            st.stubZo = in.zo;
            st.stubVo = v;
            st.stubPVo = pvo;
            st.stubsqere = root_er;
            st.stubtximp = kind;
            st.stubori = 0;
            st.stublshort = in.short_ends ? 1 : 0;
        }
    }
    t.lzmode = 1;
    t.rg = t.rl = static_cast<double>(in.source_resistance);
    fill_param_from_window(t);
    // The designer reads the stub ends from the block: the same choice as the stubs'.
    t.param.zzshort = in.short_ends ? 1 : 0;
    s.update_line_constants();
    t.update_width_limits();
    for (int k = 1; k <= 4; ++k) {
        set[k] = t;
        set[k].index = k;
    }
    return true;
}

// ---- the physical lines -----------------------------------------------------------------------

namespace {

// The page's width limits set aside while a width is solved, so that the width a line needs
// can be told apart from the limit it would be held at.
struct free_widths {
    line_state& st = lines_state();
    long double upper = st.width_upper_limit, lower = st.width_lower_limit;
    free_widths() { st.width_upper_limit = st.width_lower_limit = 0.0L; }
    ~free_widths() {
        st.width_upper_limit = upper;
        st.width_lower_limit = lower;
    }
    free_widths(const free_widths&) = delete;
    free_widths& operator=(const free_widths&) = delete;
};

std::string ohms_text(long double z) { return format_value(z, 4, false, "Ohm"); }
std::string metres_text(long double x) { return format_value(x, 4, false, "m"); }

// Why a line of impedance `z` that needs the width `free` (metres; -1 when the width model has
// none) cannot be built on the substrate within the page's limits, or "".
std::string width_fault(long double z, long double free, const char* what, const tsub& s) {
    const line_state& st = lines_state();
    const std::string line = "The " + ohms_text(z) + " " + what;
    if (free < 0.0L && line_width_table(s.total_height(), s) < 0.0L)
        return "No Strip Width Can Be Solved on This Substrate: Enter a Conductor Thickness Above 0 "
               "and Below the Heights";
    if (free < 0.0L) {
        // The width model gives none: narrower than half the conductor thickness (a high
        // impedance) or wider than a thousand substrate heights (a low one).
        const long double H = s.total_height();
        long double root = 1;
        const bool narrow = z > s.line_impedance_at(H, root);
        if (narrow)
            return line + " Needs a Width Below " +
                   (s.tsubt > 0 ? "Half the Conductor Thickness (" + metres_text(s.tsubt / 2) + ")"
                                : "1e-7 of the Substrate Height (" + metres_text(1e-7L * H) + ")");
        return line + " Needs a Width Above 1000 Substrate Heights (" + metres_text(1000 * H) + ")";
    }
    if (st.width_lower_limit != 0.0L && free < st.width_lower_limit)
        return line + " Needs a Width of " + metres_text(free) + ", Below the Min Width of " +
               metres_text(st.width_lower_limit);
    if (st.width_upper_limit != 0.0L && free > st.width_upper_limit)
        return line + " Needs a Width of " + metres_text(free) + ", Above the Max Width of " +
               metres_text(st.width_upper_limit);
    return {};
}

// Gives every line and stub of a designed network on a physical medium its width on the
// substrate, by the width solver of the filters, and its physical length for the electrical
// length it was designed with (its length so far is that of a line in "Er"). The impedances
// become the solved strips' own. False with `why` filled when a width cannot be made.
bool size_matching_lines(transline& t, std::string& why) {
    if (t.tsub.tsubtype == 0) return true;
    const double w = static_cast<double>(t.param.cutfr > 0 ? t.param.cutfr : t.zomega[0]);
    const int last = std::min(t.Ns, transline::positions - 2);
    for (int i = 0; i <= last; ++i) {
        tseg& g = t.seg[i];
        if (g.So > 0.0L) {
            g.Sbas = g.So;
            tseg probe = g;
            long double free;
            {
                free_widths unlimited;
                free = probe.compute_physical(w, t.tsub, false, t.param);
            }
            why = width_fault(g.Zo, free, "Line", t.tsub);
            if (!why.empty()) return false;
            g.segWid = g.compute_physical(w, t.tsub, false, t.param);
        }
        for (int r = 1; r < transline::stub_rows; ++r) {
            tstub& st = t.stub[r][i];
            if (!st.stubval || st.stublump || !(st.stubSo > 0.0L)) continue;
            st.stubSbas = st.stubSo;
            tstub probe = st;
            long double free;
            {
                free_widths unlimited;
                free = probe.compute_physical(w, t.tsub, t.param);
            }
            why = width_fault(st.stubZo, free, "Stub", t.tsub);
            if (!why.empty()) return false;
            st.stubWid = st.stubWidbas = st.compute_physical(w, t.tsub, t.param);
        }
    }
    return true;
}

}  // namespace

// ---- the design run ---------------------------------------------------------------------------

int run_line_matching_design(transline set[], std::array<bool, 5>& found, std::string* width_refusal) {
    found = {};
    if (width_refusal) width_refusal->clear();
    std::array<bool, 5> completed{};
    const bool one_element = set[0].Ns == 1;
    const int last = one_element ? 2 : 4;
    if (one_element && set[0].ntab == 0 && transline::compute_matching_angles(set)) {
        completed[1] = completed[2] = true;
    } else {
        run_matching_subdesigns(set, &completed);
    }
    int count = 0;
    for (int k = 1; k <= last; ++k) {
        transline& t = set[k];
        const int points = std::min(t.ntab, transline::table_size - 1);
        for (int p = 0; p <= points; ++p) {
            t.zl[p] = t.zl[p] * t.zbas;
            t.zs[p] = t.zs[p] * t.zbas;
            t.zomega[p] *= t.wbas;
        }
        t.seg[0].So = t.seg[0].Sbas = 0;
        found[static_cast<std::size_t>(k)] = t.Ns > 0 && completed[static_cast<std::size_t>(k)];
        fill_param_from_window(t);
        std::string why;
        if (found[static_cast<std::size_t>(k)] && !size_matching_lines(t, why)) {
            found[static_cast<std::size_t>(k)] = false;
            if (width_refusal && width_refusal->empty()) *width_refusal = why;
        }
        if (found[static_cast<std::size_t>(k)]) ++count;
        for (int p = 0; p <= points; ++p)
            if (const auto z = t.input_impedance_at_index(p)) t.zin[p] = *z;
        t.reflection_rms_error();
    }
    return count;
}

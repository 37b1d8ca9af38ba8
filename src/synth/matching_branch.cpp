// The matching-network branch of "Synthesize Filter": the panel's termination table read,
// checked and normalised, up to four lumped matching networks synthesised between its source
// and load impedances, and the hand-over to the result windows.
#include "synth/matching_branch.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

#include "approx/entry_checks.h"
#include "approx/main_window_controls.h"
#include "approx/spec_checks.h"
#include "circuit/circuit.h"
#include "circuit/matching.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/number_text.h"
#include "synth/passive_run.h"
#include "synth/reactance_forms.h"
#include "synth/synthesis_controls.h"

namespace {

enum { form_polar = 0, form_cartesian = 1, form_parallel = 2 };

// 2 pi as the hertz factor of the frequency column.
constexpr double hertz_factor = 6.283185307179586;

// The integer at the start of a text as atol reads it (blanks, a sign, digits), held within the
// int range so that a huge count cannot wrap into a small one.
int leading_int(const std::string& text)
{
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// One impedance pair of a row in ohms: (a, b) with b already a reactance or an angle.
complexl impedance_of(int form, long double a, long double b)
{
    if (form == form_polar) {
        const long double phi = b * (std::numbers::pi_v<long double> / 180.0L);
        return complexl(a * std::cos(phi), a * std::sin(phi));
    }
    // a parallel to jb: a jb / (a + jb); a resistance of 0 or below is taken as entered.
    if (form == form_parallel && b != 0.0L && a > 0.0L) {
        const complexl jb(0.0L, b);
        return (jb * a) / (complexl(a, 0.0L) + jb);
    }
    return complexl(a, b);
}

void swap_rows(circuit& c, int i, int j)
{
    std::swap(c.zomega[i], c.zomega[j]);
    std::swap(c.zs[i], c.zs[j]);
    std::swap(c.zl[i], c.zl[j]);
    std::swap(c.zin[i], c.zin[j]);
}

bool has_kind(const circuit& c, std::uint8_t kind, int m)
{
    for (int j = 1; j <= m; ++j)
        if (c.typ[j] == kind) return true;
    return false;
}

// The hourglass while the fits run; the saved cursor again on every way out.
class matching_busy_cursor {
public:
    explicit matching_busy_cursor(bool on) : on_(on && matching_panel.busy_cursor != nullptr)
    {
        if (on_) matching_panel.busy_cursor(true);
    }
    ~matching_busy_cursor()
    {
        if (on_) matching_panel.busy_cursor(false);
    }
    matching_busy_cursor(const matching_busy_cursor&) = delete;
    matching_busy_cursor& operator=(const matching_busy_cursor&) = delete;

private:
    bool on_;
};

// A network of kinds and values made ready for the fit, which holds every element as one signed
// parameter: an inductance as it is, a capacitance as its negated reciprocal, each with the
// losses of its kind on the normalised scale. Refitted from its own values the network keeps its
// kinds: the capacitors read as inductors would pull every section towards the same one.
void to_signed_parameters(circuit& c)
{
    const long double z = c.zbas != 0.0L ? c.zbas : 1.0L;
    for (int j = 1; j <= c.nele; ++j) {
        const bool capacitor = c.typ[j] == circuit::capacitor;
        if (capacitor && std::isfinite(c.siz[j]) && c.siz[j] > 0.0L) c.siz[j] = -1.0L / c.siz[j];
        if (c.siz[j] == 0.0L) continue;
        const bool inductive = c.siz[j] > 0.0L;
        c.sizq[j] = inductive ? c.Lq : c.Cq;
        c.sizrs[j] = (inductive ? c.Lrs : c.Crs) / z;
        c.sizrp[j] = (inductive ? c.Lrp : c.Crp) / z;
    }
}

// The exact methods at one point with m = 2 or 3 elements; the general search when the
// two-element solver has no solution at all.
void single_point_method(circuit* set, int m)
{
    const bool solved = m == 2 ? build_two_element_match(set) : build_three_element_match(set);
    const bool lossy_l = set[1].Lq != 0.0L;
    const bool lossy_c = set[1].Cq != 0.0L;
    std::array<bool, 5> refined{};
    const auto refit = [m](circuit& c) {
        c.nele = m;
        to_signed_parameters(c);
        c.fit_complex_terminations(false);
    };
    const auto refine = [&](int k) {
        refit(set[k]);
        refined[static_cast<std::size_t>(k)] = true;
    };
    if (lossy_l || lossy_c) {
        // Inductors first when their Q is finite, then capacitors, then the rest.
        if (lossy_l)
            for (int k = 1; k <= 4; ++k)
                if (!refined[static_cast<std::size_t>(k)] && has_kind(set[k], circuit::inductor, m)) refine(k);
        if (lossy_c)
            for (int k = 1; k <= 4; ++k)
                if (!refined[static_cast<std::size_t>(k)] && has_kind(set[k], circuit::capacitor, m)) refine(k);
        for (int k = 1; k <= 4; ++k)
            if (!refined[static_cast<std::size_t>(k)]) refine(k);
    }
    if (!solved) {
        build_alternative_circuits(set);
        return;
    }
    for (int k = 1; k <= 4; ++k)
        if (set[k].nele == 0 || (lossy_l && lossy_c)) refit(set[k]);
}

// Every element value finite and above 0, and the reflection as run_matching_synthesis asks.
bool network_matches(const circuit& c, long double bare_reflection)
{
    for (int j = 1; j <= c.nele; ++j)
        if (!std::isfinite(c.siz[j]) || !(c.siz[j] > 0.0L)) return false;
    if (!std::isfinite(c.roerr)) return false;
    if (c.ntab <= 0) return c.roerr <= matching_point_reflection_limit;
    return c.roerr < bare_reflection;
}

// The network's form from the source: "Series-Shunt", "Shunt-Series-Shunt" ...
std::string network_form(const circuit& c)
{
    std::string form;
    for (int j = 1; j <= c.nele; ++j) {
        if (j > 1) form += "-";
        form += c.ori[j] == circuit::series ? "Series" : "Shunt";
    }
    return form;
}

}  // namespace

bool matching_element_count(int nele_index, const std::string& tele_text, int& count, notice& refusal)
{
    count = nele_index >= 0 && nele_index <= 2 ? nele_index + 1 : leading_int(tele_text);
    if (count > matching_max_elements) {
        refusal = notice{"Error", "Maximum No. of Elements is 20", "", false};
        return false;
    }
    if (count < 1) {
        refusal = notice{"Error", "Minimum No. of Elements is 1", "", false};
        return false;
    }
    return true;
}

bool read_matching_table(const TStringGrid* grid, const matching_table_form& form, circuit& c, notice& refusal)
{
    c.ntab = 0;
    c.wbas = 1e300L;
    complexl sum;
    int i = 0;
    while (grid != nullptr && i < circuit::table_size && grid->RowCount() > i + 1 && !grid->Cells(0, i + 1).empty()) {
        const int r = i + 1;
        // Every cell of a used row is a number as typed, or the row is refused by name.
        long double cell[5];
        for (int col = 0; col < 5; ++col) {
            const std::string text = grid->Cells(col, r);
            if (!read_number_entry(text, cell[col])) {
                if (col == 0) {
                    refusal = notice{"ERROR!", "One of Your Frequencies is Zero, Negative or not a Number",
                                     "Please Enter Positive Frequencies", true};
                    return false;
                }
                std::string heading = grid->Cells(col, 0);
                if (heading.empty()) heading = "Column " + std::to_string(col + 1);
                refusal = notice{"ERROR!", "Row " + std::to_string(r) + ", " + heading + ": \"" + text + "\" Is Not a Number",
                                 "Enter a Number Such as 10, 2.2k or 1.5e9", true};
                return false;
            }
        }
        long double w = cell[0];
        if (form.hertz) w *= hertz_factor;
        c.zomega[i] = w;
        // The smaller one; an unordered comparison keeps the new value, as min-of-two does.
        c.wbas = c.wbas < w ? c.wbas : w;
        const long double a = cell[1];
        long double b = cell[2];
        const long double cc = cell[3];
        long double d = cell[4];
        if (form.reactance_shown) {
            b = reactance_of(form.reactance, w, b);
            d = reactance_of(form.reactance, w, d);
        }
        c.zs[i] = impedance_of(form.impedance, a, b);
        c.zl[i] = impedance_of(form.impedance, cc, d);
        if (c.zl[i].re < 0.0L) {
            refusal = notice{"Error!", "Real Part of one of the Load Entries is Negative",
                             "Negative Real Loads are not Supported", true};
            return false;
        }
        if (c.zs[i].re < 0.0L) {
            refusal = notice{"Error!", "Real Part of one of the Source Entries is Negative",
                             "Negative Real Sources are not Supported", true};
            return false;
        }
        // With no resistance on either side no power flows: there is nothing to match.
        if (c.zs[i].re == 0.0L && c.zl[i].re == 0.0L) {
            refusal = notice{"ERROR!", "Load and Source Resistance Cannot Both be 0 or Infinite", "", false};
            return false;
        }
        sum += c.zs[i];
        sum += c.zl[i];
        ++i;
    }
    // Every later step divides by the row count and by the frequencies: an empty table or a
    // frequency that is not a positive number is refused before anything is derived from it.
    if (i == 0) {
        c.ntab = -1;
        refusal = notice{"ERROR!", "The Termination Table Holds No Frequency",
                         "Please Enter a Frequency and Impedances in the First Row", true};
        return false;
    }
    for (int k = 0; k < i; ++k) {
        if (!(c.zomega[k] > 0.0L) || !std::isfinite(c.zomega[k])) {
            refusal = notice{"ERROR!", "One of Your Frequencies is Zero, Negative or not a Number",
                             "Please Enter Positive Frequencies", true};
            return false;
        }
        if (c.zomega[k] < lowest_design_frequency || c.zomega[k] > highest_design_frequency) {
            refusal = notice{"ERROR!",
                             "Frequencies Must Be Between " + frequency_text(lowest_design_frequency, form.hertz) +
                                 " and " + frequency_text(highest_design_frequency, form.hertz),
                             "", false};
            return false;
        }
    }
    c.zbas = (std::fabs(sum.re) + std::fabs(sum.im)) / (4.0L * i);
    c.ntab = i - 1;
    long double* const targets[8] = {&c.Lq, &c.Cq, &c.Lrs, &c.Crs, &c.Lrp, &c.Crp, &c.Lx, &c.Cx};
    for (std::size_t k = 0; k < 8; ++k) *targets[k] = parse_value(form.defaults[k]);
    return true;
}

bool check_matching_table(circuit& c, int elements, bool first_series, bool first_shunt, notice& refusal)
{
    for (int i = 0; i < c.ntab; ++i)
        for (int j = i + 1; j <= c.ntab; ++j) {
            if (c.zomega[j] < c.zomega[i]) swap_rows(c, i, j);
            if (c.zomega[j] == c.zomega[i]) {
                refusal = notice{"ERROR!", "One of Your FrequeNCZies Has Been Entered More Than Once",
                                 "Please Inspect and Remove Redundant Frequenies", true};
                return false;
            }
        }
    if (c.ntab >= 0) {
        bw1 = static_cast<double>(c.zomega[0]);
        bw2 = static_cast<double>(c.zomega[c.ntab]);
        cutfr = std::sqrt(std::fabs(bw1 * bw2));
        bpass = 1;
    }
    for (int k = 0; k <= c.ntab; ++k) {
        c.zomega[k] /= c.wbas;
        c.zs[k] = c.zs[k] / c.zbas;
        c.zl[k] = c.zl[k] / c.zbas;
    }
    c.nele = elements;
    c.param.zfseries = first_series ? 1 : 0;
    c.param.zfshunt = first_shunt ? 1 : 0;
    c.param.ztype1 = 0;
    c.param.ztype2 = 0;
    c.index = 0;
    if (!first_series && !first_shunt) {
        refusal = notice{"Error!", "Select 1st Element Series", "or 1st Element Shunt", true};
        return false;
    }
    return true;
}

matching_outcome run_matching_synthesis(circuit* set, bool first_series, bool first_shunt)
{
    fill_param_from_main(set[0].param);
    set[0].lzmode = 1;
    for (int k = 1; k <= 4; ++k) {
        set[k] = set[0];
        set[k].index = k;
    }
    const circuit& first = set[1];
    const int count = first.nele;
    const bool one_point = first.ntab == 0;
    const bool unequal = one_point && first.zl[0].re != first.zs[0].re;
    {
        matching_busy_cursor busy(count > 2);
        if (count == 2 && unequal)
            single_point_method(set, 2);
        else if (count == 3 && unequal)
            single_point_method(set, 3);
        else
            build_alternative_circuits(set);
    }

    // What the source wired straight to the load reflects: a network over several points must do
    // better than that to match anything.
    const auto bare = std::make_unique<circuit>(set[1]);
    bare->nele = 0;
    for (int p = 0; p <= bare->ntab; ++p) {
        bare->zl[p] = bare->zl[p] * bare->zbas;
        bare->zs[p] = bare->zs[p] * bare->zbas;
        bare->zomega[p] *= bare->wbas;
    }
    bare->reflection_rms_error();

    matching_outcome out;
    for (int k = 1; k <= 4; ++k) {
        circuit& c = set[k];
        for (int j = 1; j <= c.nele; ++j) {
            if (c.typ[j] == circuit::inductor)
                c.siz[j] *= c.zbas;
            else
                c.siz[j] /= c.zbas;
            c.siz[j] /= c.wbas;
        }
        for (int p = 0; p <= c.ntab; ++p) {
            c.zl[p] = c.zl[p] * c.zbas;
            c.zs[p] = c.zs[p] * c.zbas;
            c.zomega[p] *= c.wbas;
        }
        fill_param_from_main(c.param);
        // The parts' Q become their loss resistances at the network's centre frequency (the
        // cut-off its design block takes from the table, check_matching_table), as every window
        // and the netlist of the network take them; the fit's own values had none.
        if (c.ntab >= 0) c.param.cutfr = std::sqrt(std::fabs(static_cast<double>(c.zomega[0] * c.zomega[c.ntab])));
        c.regroup_elements();
        for (int p = 0; p <= c.ntab; ++p) c.zin[p] = c.input_impedance_at_index(p);
        const bool asked = c.nele > 0 && ((c.ori[1] == 1 && first_series) || (c.ori[1] == 0 && first_shunt));
        c.reflection_rms_error();
        const bool matches = asked && network_matches(c, bare->roerr);
        out.shown[static_cast<std::size_t>(k)] = matches;
        out.count += matches ? 1 : 0;
        if (asked && !matches) {
            out.failed[static_cast<std::size_t>(k)] = true;
            const std::string form = network_form(c);
            if (std::find(out.failed_forms.begin(), out.failed_forms.end(), form) == out.failed_forms.end())
                out.failed_forms.push_back(form);
        }
    }
    return out;
}

void run_matching_branch(passive_run& /*run*/)
{
    const matching_panel_links& p = matching_panel;
    notice refusal;
    int elements = 0;
    if (!matching_element_count(control_item_index(p.Nele), p.Tele != nullptr ? p.Tele->Text() : std::string(),
                                elements, refusal)) {
        show_notice(refusal);
        return;
    }
    // Nine records of about 100 KB each: on the heap for the run.
    const std::unique_ptr<circuit[]> set = std::make_unique<circuit[]>(matching_work_circuits);
    matching_table_form form;
    form.hertz = control_item_index(synthesis_controls.RadHz) == 1;
    form.impedance = control_item_index(p.Zdef);
    form.reactance_shown = p.Xdef != nullptr && p.Xdef->Visible();
    form.reactance = control_item_index(p.Xdef);
    for (std::size_t k = 0; k < form.defaults.size(); ++k)
        if (p.defaults[k] != nullptr) form.defaults[k] = p.defaults[k]->Text();
    if (!read_matching_table(p.Zgrid, form, set[0], refusal)) {
        show_notice(refusal);
        return;
    }
    const bool first_series = synthesis_controls.Fseries != nullptr && synthesis_controls.Fseries->Checked();
    const bool first_shunt = synthesis_controls.Fshunt != nullptr && synthesis_controls.Fshunt->Checked();
    if (!check_matching_table(set[0], elements, first_series, first_shunt, refusal)) {
        show_notice(refusal);
        return;
    }
    const matching_outcome outcome = run_matching_synthesis(set.get(), first_series, first_shunt);
    if (matching_panel.show_networks != nullptr) matching_panel.show_networks(set.get(), outcome);
    if (const std::optional<notice> n = failed_networks_notice(outcome)) show_notice(*n);
}

std::optional<notice> failed_networks_notice(const matching_outcome& outcome)
{
    if (outcome.failed_forms.empty()) return std::nullopt;
    std::string forms;
    for (std::size_t i = 0; i < outcome.failed_forms.size(); ++i) {
        if (i > 0) forms += i + 1 == outcome.failed_forms.size() ? " and " : ", ";
        forms += outcome.failed_forms[i];
    }
    if (outcome.count == 0)
        return notice{"Error!", "No Matching Network Found",
                      "The " + forms + " Networks Cannot Match These Terminations", true};
    return notice{"NOTICE!", "The " + forms + " Networks Cannot Match These Terminations",
                  "Only the Networks That Match Are Shown", true};
}

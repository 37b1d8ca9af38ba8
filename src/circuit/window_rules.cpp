/*
 * Decides what the circuit window shows and offers, working only from control values and circuit
 * records. For the F(S) button, a chain of cheap tests and an element walk give an upper limit for
 * the order, and the ladder's analysed denominator order is then held against it. The analysis
 * result sits in a cache owned by the caller, keyed by a copy of the ladder with its display
 * fields reset. The other functions keep no state between calls and derive the view, tune marks,
 * button positions and export codes directly from their arguments.
 */
#include "circuit/window_rules.h"

#include <algorithm>
#include <utility>

#include "numeric/nearly_equal.h"
#include "numeric/poly2.h"

namespace lumped_window_rules {

// The groups are tried in the order cross, resonators, tubular, and the first one set decides.
// With none set the view keeps its default, the plain ladder. The form is picked separately, so
// each view can combine with each form.
view_choice choose_view(const view_controls& c) {
    view_choice out;
    if (c.cross) {
        out.v = view_plain;  // no cross-coupled records: the plain ladder
    } else if (c.resonators) {
        const int k = c.coupling >= 0 && c.coupling <= 2 ? c.coupling : 0;
        static constexpr view plain_group[3] = {view_res, view_Lres, view_Mres};
        static constexpr view end_group[3] = {view_Eres, view_ELres, view_EMres};
        static constexpr view swap_group[3] = {view_ESres, view_ESLres, view_ESMres};
        // Swapped ends win over coupled ends when both boxes are set. Coupling 2 with only
        // `end_coupled` set gives `view_EMres`.
        out.v = c.end_swap ? swap_group[k] : c.end_coupled ? end_group[k] : plain_group[k];
    } else if (c.tubular) {
        // The item index means different things in the two lists: item 1 is `view_tubaltP` in the
        // short list but `view_tubaltC` in the long one.
        if (c.cross_tube) {
            out.v = c.tube_item == 1 ? view_tubaltP : view_tubaltL;
        } else {
            // The list order differs from the enum order, so the item must be looked up and not
            // added to the first tubular view.
            static constexpr view items[5] = {view_tubaltL, view_tubaltC, view_tubmin, view_tubaltP, view_tubaltT};
            out.v = c.tube_item >= 0 && c.tube_item <= 4 ? items[c.tube_item] : view_tubaltL;
        }
    }
    out.f = c.balance ? form_balanced : c.balance1 ? form_balanced1 : form_plain;
    return out;
}

namespace {

constexpr std::uint8_t cap = circuit::capacitor;
constexpr std::uint8_t ind = circuit::inductor;
constexpr std::uint8_t tank = circuit::compound;

// The element count the walks use: the positions that exist.
int walk_count(const circuit& c) { return std::clamp<int>(c.nele, 0, circuit::max_elements); }

// The second set of values, in the fields with a leading b, counts in the walk only where this
// holds.
bool mirrored_series(const circuit& c, int i) { return c.lbal[i] && c.ori[i] == circuit::series; }

// A compound element at j with no coupling mark.
bool plain_tank(const circuit& c, int j) { return c.typ[j] == tank && c.icoup[j] == 0; }

// The element walk of the test: the expected order E, or nothing when it finds a parasitic
// reactance or a cross coupling.
std::optional<int> walk_expected_order(const circuit& c) {
    const int n = walk_count(c);
    const bool band_pass = c.param.bpass != 0;
    const bool low_or_high = c.param.lopas || c.param.hipas;
    int e = 0;
    for (int i = 1; i <= n; ++i) {
        // Taken before the skips below, so p stays at the element before this pass's starting
        // point even when i moves on.
        const int p = i - 1;
        if (i > 1) {
            // A run of like elements counts once.
            while (i <= n && c.ori[i] == c.ori[i - 1] && c.typ[i] == c.typ[i - 1] && !c.lpas[i] &&
                   !(i >= 4 && c.lpas[i - 3]) && c.icoup[i] == 0 && c.icoup[i - 1] == 0)
                ++i;
            // An element between two alike neighbours of its kind and the other orientation.
            if (i < n && c.typ[i] != tank) {
                // The middle element adds nothing, as its state depends on the other two. For
                // three capacitors in series, shunt, series positions, the first adds 1, the
                // second is skipped and the third adds 1: order 2.
                while (i < n && c.ori[i - 1] == c.ori[i + 1] && c.typ[i - 1] == c.typ[i + 1] &&
                       c.typ[i] == c.typ[i - 1] && c.ori[i] != c.ori[i - 1])
                    ++i;
            }
            if (band_pass && i < n && c.ori[i] == circuit::shunt && c.typ[i] == cap && c.typ[p] == tank &&
                c.ori[p] == circuit::series && c.ori[i + 1] == c.ori[p])
                i += 2;
        }
        // The skips above can carry i past the last element; with n = 5 and i = 4, a step of two
        // gives 6. Leaving here keeps the group tests off such a position.
        if (i > n) break;
        // The group branches come before the single-element ones, since their members would
        // otherwise be counted one by one. Each group covers three positions: i += 2 here and the
        // loop's own ++i lead to the element after it.
        if (c.lquadpas[i] && (c.lpas[i] || (c.typ[i] == tank && c.icoup[i] != 0))) {
            e += 3;
            i += 2;
        } else if (c.lquadpas[i] && c.typ[i] != tank) {
            e += 1;
            i += 2;
        } else if (c.lpas[i]) {
            // A compound element holds two values and so has two altered flags; a single element
            // has one.
            const bool middle_altered = c.typ[i + 1] == tank ? (c.tcalt[i + 1] || c.tlalt[i + 1]) : c.alt[i + 1] != 0;
            const bool altered = c.altpas[i] || c.alt[i] || c.alt[i + 2] || middle_altered;
            // Altered values raise the limit from 2 to 4, which makes the later comparison with
            // the analysed order more lenient.
            e += altered ? 4 : 2;
            i += 2;
            if (c.passizXr[i] != 0 || (mirrored_series(c, i) && c.bpassizXr[i] != 0)) return std::nullopt;
        } else if (c.ipas[i] != 0) {
            return std::nullopt;
        } else if (i <= n - 2 && c.icoup[i] > 0 && c.icoup[i + 2] < 0) {
            // A positive mark at i and a negative one at i + 2 enclose a coupled group. Starting
            // at a shunt compound element it adds 2, or 4 when altered; otherwise 1, or 2 when
            // altered.
            bool altered = false;
            if (c.typ[i] == tank && c.ori[i] == circuit::shunt) {
                for (int j = i; j <= i + 2; ++j)
                    altered = altered || c.tcalt[j] || c.tlalt[j] ||
                              (mirrored_series(c, j) && (c.btcalt[j] || c.btlalt[j]));
                e += altered ? 4 : 2;
            } else {
                for (int j = i; j <= i + 2; ++j)
                    altered = altered || c.alt[j] || (mirrored_series(c, j) && c.balt[j]);
                e += altered ? 2 : 1;
            }
            i += 2;
        } else if (c.typ[i] == cap || c.typ[i] == ind) {
            // Cases a and b are a single element beside a plain compound one of the same
            // orientation, which already accounts for it. Cases cc and d are an element between a
            // compound one and a like element, both of the other orientation. For a shunt tank,
            // series capacitor and shunt capacitor, the parts add 2, 0 and 1.
            const bool a = i > 1 && plain_tank(c, i - 1) && c.ori[i - 1] == c.ori[i];
            const bool b = i < n && plain_tank(c, i + 1) && c.ori[i + 1] == c.ori[i];
            const bool inner = i > 1 && i < n;
            const bool cc = inner && plain_tank(c, i - 1) && c.ori[i - 1] != c.ori[i] && c.typ[i + 1] == c.typ[i] &&
                            c.ori[i + 1] != c.ori[i] && !c.lpas[i + 1];
            const bool d = inner && plain_tank(c, i + 1) && c.ori[i + 1] != c.ori[i] && c.typ[i - 1] == c.typ[i] &&
                           c.ori[i - 1] != c.ori[i] && !(i >= 4 && c.lpas[i - 3]);
            if (!(a || b || cc || d)) e += 1;
            // Checked even for an element that added nothing, because a parasitic reactance
            // anywhere rules the test out.
            if (c.sizXr[i] != 0 || (mirrored_series(c, i) && c.bsizXr[i] != 0)) return std::nullopt;
        } else if (c.typ[i] == tank) {
            if (i == 1 || i == n) {
                e += 2;
            } else if (low_or_high && c.typ[p] == c.typ[i + 1] && c.ori[p] == c.ori[i + 1] && c.typ[p] != tank &&
                       c.ori[p] != c.ori[i]) {
                // In a low or high pass, a compound element between two like single ones of the
                // other orientation adds 1, not 2. Shunt capacitor, series tank, shunt capacitor
                // thus gives 1 + 1 + 1 = 3.
                e += 1;
            } else {
                e += 2;
            }
            if (c.tcXr[i] != 0 || c.tlXr[i] != 0 || (mirrored_series(c, i) && (c.btcXr[i] != 0 || c.btlXr[i] != 0)))
                return std::nullopt;
        }
    }
    return e;
}

// The ladder with the fields that only the display writes set to fixed values: two ladders
// that differ only there have the same transfer function.
void strip_display_fields(circuit& c) {
    // Keep this list in step with the record. A display field left out only causes needless
    // analyses, but resetting a field that affects the transfer function would let the cache
    // return the order of a different ladder.
    c.sigdig = 0;
    c.zoom = 0;
    c.fsiz = 0;
    c.dispres = 0;
    c.param.sigdig = 0;
    c.param.zoom = 0;
    c.param.Stype = 0;
    c.copy = ::copy{};
    std::fill(std::begin(c.Annote1), std::end(c.Annote1), '\0');
    std::fill(std::begin(c.Annote2), std::end(c.Annote2), '\0');
    std::fill(std::begin(c.ix), std::end(c.ix), 0);
    std::fill(std::begin(c.iy), std::end(c.iy), 0);
    std::fill(std::begin(c.ampcomp.anchor_x), std::end(c.ampcomp.anchor_x), 0);
    std::fill(std::begin(c.ampcomp.anchor_y), std::end(c.ampcomp.anchor_y), 0);
    std::fill(std::begin(c.bridge_x), std::end(c.bridge_x), 0);
    c.draw_unit = 0;
    c.load_x = c.load_y = 0;
    c.source_offset_y = 0;
    c.text_bottom_y = 0;
}

}  // namespace

std::optional<int> fs_expected_order(const circuit& c) {
    const param& d = c.param;
    // The counts are last indexes, so 0 already means a table with one entry.
    if (c.ntabzs >= 0 || c.ntabzl >= 0 || c.ntab >= 0 || c.lbridge || c.lcross) return std::nullopt;
    if (d.Xind != 0 || d.Xcap != 0) return std::nullopt;
    const bool band = d.bpass || d.bstop;
    // A zero centre gives an infinite or undefined ratio; only a true ratio of at least the
    // limit passes.
    const double ratio = d.bw / d.cutfr;
    if (band && !(ratio >= 0.1)) return std::nullopt;
    if (c.npas > 7 || d.diplex || d.diplex2) return std::nullopt;
    // With bw / cutfr = 0.3 a band design passes up to order 8; from 0.4 upwards it passes up to
    // order 11.
    if (band && (d.norder >= 12 || (d.norder >= 9 && !(ratio >= 0.4)))) return std::nullopt;
    if (c.nele >= 30) return std::nullopt;
    const std::optional<int> walked = walk_expected_order(c);
    if (!walked) return std::nullopt;
    int order = d.norder;
    // A band pass may have separate orders for its two sides: `norder` 3 with `norderhi` 5 gives
    // 8, while `norderhi` 0 means both sides are alike and gives 6.
    if (d.bpass)
        order = d.norderhi != 0 ? d.norder + d.norderhi : 2 * d.norder;
    else if (d.bstop)
        order = 2 * d.norder;
    if (d.equal) order += d.Nequ;
    // The larger count wins, so a walk that found 5 against a design order of 6 leaves the limit
    // at 6.
    int expected = std::max(*walked, order);
    // Each compensation flag adds its own step, so a band design with both set gains 8.
    const int step = band ? 4 : 2;
    if (c.ampcomp.lacomp) expected += step;
    if (c.ampcomp.lacomps) expected += step;
    return expected;
}

transfer_order_cache::transfer_order_cache() = default;
transfer_order_cache::~transfer_order_cache() = default;

std::optional<int> transfer_order_cache::denominator_order(const circuit& c) {
    // The copy is stripped before the comparison, so zooming or selecting does not trigger an
    // analysis. The caller's ladder stays untouched.
    auto key = std::make_unique<circuit>(c);
    strip_display_fields(*key);
    // An analysis that gave up is remembered too: the same ladder gets the empty answer again
    // without a new run.
    if (key_ && *key_ == *key) return order_;
    // The analysis writes into the ladder (the load's orientation, clamped values): a copy.
    circuit work = c;
    const poly2l h = work.transfer_function();
    ++analyses_;
    // The order and the key are replaced only after the analysis has returned, so the stored pair
    // always belongs together.
    order_ = h.val ? std::optional<int>(h.den.or) : std::nullopt;
    key_ = std::move(key);
    return order_;
}

// The cheap tests run first, so a ladder they reject costs no analysis and leaves the cache as it
// was. An analysis without a result also hides the button.
bool fs_available(const circuit& c, transfer_order_cache& cache) {
    const std::optional<int> expected = fs_expected_order(c);
    if (!expected) return false;
    const std::optional<int> order = cache.denominator_order(c);
    return order && *order <= *expected;
}

tune_marks find_tune_marks(const circuit& c) {
    tune_marks m;
    if (c.param.npass != 0 || c.param.itype == 9 || c.lzmode) return m;
    const int n = walk_count(c);
    for (int i = 1; i <= n; ++i) {
        // The second value of an element counts only where `lbal` is set.
        const bool element_altered = c.alt[i] || (c.lbal[i] && c.balt[i]);
        const bool partner_altered = c.lpas[i] && (c.altpas[i] || c.baltpas[i]);
        // A compound element has one flag for each of its parts, so a single element can set both
        // marks.
        if ((c.typ[i] == cap && element_altered) || (c.typ[i] == tank && (c.tcalt[i] || (c.lbal[i] && c.btcalt[i]))) ||
            (partner_altered && c.pastyp[i] == cap))
            m.capacitor = true;
        if ((c.typ[i] == ind && element_altered) || (c.typ[i] == tank && (c.tlalt[i] || (c.lbal[i] && c.btlalt[i]))) ||
            (partner_altered && c.pastyp[i] == ind))
            m.inductor = true;
    }
    return m;
}

std::string tune_caption(const tune_marks& m) {
    if (m.capacitor && !m.inductor) return "L tune";
    if (m.inductor && !m.capacitor) return "C tune";
    return "Tune";
}

namespace {

bool second_form_group(const circuit& r, const circuit& original) {
    const int n = walk_count(r);
    // A group spans i to i + 2, so the last possible start is n - 2; ladders with fewer than three
    // elements hold none.
    for (int i = 1; i <= n - 2; ++i) {
        if (r.newele[i]) continue;
        // The topology comes from r but the two outer sizes from the original record. They are
        // compared with a tolerance, because computed values that should be equal may differ in
        // their last digits.
        const bool bridge = r.lpas[i] && r.pastyp[i] != 4 && nearly_equal(original.siz[i], original.siz[i + 2], 1e-7) &&
                            (r.typ[i + 1] == r.pastyp[i] || r.typ[i + 1] == tank);
        const bool pair = r.icoup[i] > 0 && r.icoup[i + 2] < 0 && r.typ[i + 1] == cap;
        const bool shunt_coupling = r.icoup[i] > 0 && r.ori[i] == circuit::shunt;
        if (bridge || pair || shunt_coupling) return true;
    }
    return false;
}

}  // namespace

bool has_second_balanced_form(const circuit& working, const circuit& original) {
    // The original is searched as well, so a group that the working record has lost still counts.
    return second_form_group(working, original) || second_form_group(original, original);
}

// Positions outside the grid are clamped to its edge. Rows are h - 1 apart, so neighbouring
// buttons share one pixel line. Column 3, row 2 with w = 60 and h = 20 gives x = 196, y = 38.
grid_point button_grid_point(int col, int row, int w, int h) {
    static constexpr int col_w[5] = {0, 1, 2, 3, 4};
    static constexpr int col_add[5] = {2, 4, 6, 16, 18};
    const int c = std::clamp(col, 0, 4);
    const int r = std::clamp(row, 0, 2);
    return {col_w[c] * w + col_add[c], r * (h - 1)};
}

bool short_resonator_caption(int right_edge, int limit, int caption_width, bool both_balance_boxes) {
    // With limit 300 and width 98 the bound is 200: a right edge of 200 still keeps the long
    // caption, 201 does not.
    return right_edge > limit - caption_width - 2 || both_balance_boxes;
}

// Clamping happens in the wide type before the cast, so an entry of 5000000000 becomes 20 and does
// not wrap.
int clamp_digits(long long value) { return static_cast<int>(std::clamp<long long>(value, 1, 20)); }

int export_target_code(const std::vector<std::string>& items, int chosen) {
    if (chosen < 0 || chosen >= static_cast<int>(items.size())) return 0;
    // Matching is by exact text and not by position, so items can be reordered or left out without
    // changing their codes. A changed caption must be changed here too, or its action becomes 0.
    static const std::pair<const char*, int> codes[] = {
        {"DXF AutoCAD", 1},   {"Tavik Setup", 2},  {"Sonnet Save", 3},     {"Sonnet Launch", 4}, {"Sonnet Direct", 5},
        {"Touchstone Z", 6},  {"Touchstone Y", 7}, {"Touchstone S", 8},    {"Sonnet EM Tune", 9}, {"Tavik Direct", 10},
        {"Sonnet Setup", 11}, {"CST Setup", 13},   {"CST Direct", 14},
    };
    const std::string& text = items[static_cast<std::size_t>(chosen)];
    for (const auto& [name, code] : codes)
        if (text == name) return code;
    // The test for chosen > 0 guards the look at the item above. The order of the list matters for
    // this entry: under anything but the two direct items it yields 0.
    if (text == "Import Tuned" && chosen > 0) {
        // The item above tells which host the read-back belongs to.
        const std::string& above = items[static_cast<std::size_t>(chosen - 1)];
        if (above == "Tavik Direct") return 12;
        if (above == "CST Direct") return 15;
    }
    return 0;
}

}  // namespace lumped_window_rules

// The distributed leg writer's frame: the medium tables, the working values of the leg and the
// order of the stages (see leg_writer.h).
#include "host/leg_writer.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "host/description_note.h"
#include "host/element_steps.h"
#include "host/layout_measures.h"
#include "host/leg_writer_stages.h"

namespace calvera::host {
namespace {

// Lookup is by the medium field, so row order matters only for the first row, which also serves
// any medium the table does not list.
const medium_models medium_table[] = {
#include "host/leg_writer_models.inc"
};


}  // namespace

// Linear search in which the first matching row wins. The reference points into the static table,
// so callers may keep it.
const medium_models& models_of_medium(int medium) {
    for (const medium_models& m : medium_table)
        if (m.medium == medium) return m;
    return medium_table[0];
}

std::string feed_line_model(int medium, bool em) {
    const medium_models& m = models_of_medium(medium);
    return em ? m.line_em : m.line;
}

// Coupled is tested first: a coupled step takes step_coupled even when em is set.
std::string end_step_model(int medium, bool em, bool coupled) {
    const medium_models& m = models_of_medium(medium);
    return coupled ? m.step_coupled : em ? m.step_em : m.step;
}

namespace detail {

// The schematic and the line are held by reference and must outlive the writer. The element and
// wire collections are not fetched here but in run().
stub_geometry_writer::stub_geometry_writer(schematic& s, transline& l, int px, int py, bool with_input_end, int med,
                                           bool a, bool b)
    : sch(s), leg(l), leg_x(px), leg_y(py), input_end(with_input_end), medium(med), multiconductor(a), paired(b),
      models(models_of_medium(med)) {}

// Usable only while run() holds elements_ and wires_, since both are dereferenced without a test.
void stub_geometry_writer::element(int kind, int px, int py, int rotation, int code,
                                   std::initializer_list<std::pair<int, double>> v, int number) {
    element_request r = element_request::of(kind, px, py, code, v, leg.param, number);
    r.mirror = rotation;
    add_orvex_element(*elements_, *wires_, r);
}

ref<host::element> stub_geometry_writer::direct_element(const std::string& model, int px, int py) {
    return elements_->add(model, px, py, 0, 0, 0);
}

// Rows lie 100 apart and n equal to variable_count lands on row_base. With variable_count 10,
// row_base -800 and row_offset 1200, n = 3 gives -1500, or -2700 with the row offset.
int stub_geometry_writer::equation_row(int n, bool with_row_offset) const {
    return 100 * (n - variable_count) + row_base - (with_row_offset ? row_offset : 0);
}

void stub_geometry_writer::equation(equations& eqs, const char* letter, int n, double value, int column,
                                    const equation_flags& f, bool with_row_offset, bool limits_only) {
    // The name drops the sign of n but the row keeps it. Import Tuned skips names whose number is
    // not digits only, so a minus sign would make the value unreadable there.
    equation_at(eqs, c_format("%s%d=%.12g", letter, std::abs(n), value), value, column,
                equation_row(n, with_row_offset), f, limits_only);
}

void stub_geometry_writer::equation_at(equations& eqs, const std::string& text, double value, int column, int y,
                                       const equation_flags& f, bool limits_only) {
    const ref<host::equation> e = eqs.add(text, column, y);
    // Smaller y is further up. The row counts even when the add fails, and run() places the
    // description above the topmost one.
    top_y = std::min(top_y, y);
    if (!e) return;
    // With limits_only the tune, optimise and constrained flags stay untouched, but the bounds
    // below are still set: a value of 10 gets 8.5 to 11.5.
    if (!limits_only) {
        if (f.tunable) {
            e->set_tune(true);
            e->set_optimize(true);
        }
        if (f.constrained) e->set_constrained(true);
    }
    e->set_upper_bound(1.15 * value);
    e->set_lower_bound(0.85 * value);
}

// Derives the working values from the records and resets the per-leg state, so it has to come
// before any drawing step.
void stub_geometry_writer::entry_values() {
    const param& p = prm();
    const int ns = std::max(leg.Ns, 0);
    slen_mode = multiconductor || paired;
    skip = leg.orvex_discretes.cocal_ports_b != 0;
    graphs = leg.orvex_discretes.leg_graphs != 0;
    em_models = leg.orvex_discretes.TavikXcomp != 0;
    x = leg_x;
    main_y = leg_y;
    top_y = leg_y;
    // Sections are drawn as plain lines unless a coupled section of some length meets a stub.
    plain_sections = leg.tsub.tsubtype >= 2;
    for (int i = 0; i <= ns && plain_sections; ++i) {
        const tseg& g = leg.seg[i];
        // Section 0 has no stub position of its own here and is checked against position 1.
        const tstub& s1 = leg.stub[1][i == 0 ? 1 : i];
        if (g.iport != 0 && g.So != 0 && s1.stubval) plain_sections = false;
    }
    feed_width_in = static_cast<double>(leg.Widrg) / length_factor();
    feed_width_out = static_cast<double>(leg.Widrl) / length_factor();
    last_stub_position = ns;
    // The last position is dropped when its split is negative and its section has zero So: with ns
    // = 5 the last stub position becomes 4.
    if (ns > 0 && leg.stub[1][ns].stubisplit < 0 && leg.seg[ns].So == 0) last_stub_position = ns - 1;
    // The equation grid.
    row_base = -800;
    if (p.Tcoup && p.bstop) row_base = p.Tostub ? -1500 : -500;
    // Tested second, so TTapped overrides the row chosen for bstop when both are set.
    if (p.Tcoup && p.TTapped) row_base = p.TViaEnds ? -1800 : -800;
    const bool wide_grid = p.Tsplit || p.Taltstub || (p.bstop && !p.Tcomb);
    row_offset = wide_grid ? 2200 : 1200;
    column_offset = wide_grid ? 2000 + (p.Tshape != 0 ? 1200 : 0) : 0;
    width_names.clear();
    length_terms.clear();
}

// Returns false before anything is drawn when either collection is missing. The order matters:
// entry_values() feeds every later stage, and the description needs the final top_y.
bool stub_geometry_writer::run() {
    elements_ = sch.elements();
    wires_ = sch.wires();
    if (!elements_ || !wires_) return false;
    entry_values();
    if (leg.tsub.tsub_flag1 && medium != 0) substrate_element();

    source_is_table = leg.ntabzs > 0;
    load_is_table = (leg.lzmode && leg.son_export_mode != 0) || leg.ntabzl >= 0;
    has_marked = leg.has_marked_positions();
    leg_bottom = leg_y + distributed_leg_height(leg);
    mid_row = detail::away100((leg_y + leg_bottom) / 2) - 100;

    if (input_end && !skip) input_end_elements();
    if (has_marked && !leg.cbal) element(leg_ground_kind, x, leg_bottom, 0, 1, {{1, 1.0}});

    layout_flags_and_count();
    if (input_section_written()) {
        input_section_equations();
        input_section_elements();
    }
    positions();
    aligned_equations();
    output_end();

    elements_.reset();
    wires_.reset();
    // Legs of a diplex or diplex2 network get no description unless diplo is set. With top_y at
    // -2700 the note goes to y = -5700.
    if (!(prm().diplex || prm().diplex2) || prm().diplo)
        build_filter_description(sch, prm(), slen_mode ? leg_x - 2000 : leg_x, top_y - 3000);
    return true;
}

}  // namespace detail

// The gap limits are set between construction and run() because the drawing happens inside run().
bool write_orvex_stub_geometry(schematic& s, transline& leg, int x, int y, bool input_end, int medium,
                               bool multiconductor, bool paired, const leg_gap_limits& gaps) {
    detail::stub_geometry_writer w(s, leg, x, y, input_end, medium, multiconductor, paired);
    w.gap_max = gaps.upper;
    w.gap_min = gaps.lower;
    return w.run();
}

}  // namespace calvera::host

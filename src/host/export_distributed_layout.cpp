// The layout side of a distributed export (see export_distributed.h): the schematic layout's two
// options, the direction flags of the multiconductor cells, the project's metal layer stack and
// material, the layout view, and on a physical medium the line type, the via stack, the via
// materials and the EM layer mapping the extraction uses. Recorded by the host, run by none here.
#include <array>

#include "host/export_distributed.h"
#include "host/export_state.h"
#include "host/schematic_clearing.h"

namespace calvera::host {
namespace {

constexpr double metal = 5e-6;  // the metal thickness of every layer entry (metres)
constexpr std::int32_t thick_metal_colour = 0x602846, thick_metal_fill = 0xB07896;

bool via_top(int medium) { return medium == 1 || medium == 6; }
bool via_bottom(int medium) { return medium == 4 || medium == 5; }

// Adds a drawing-layer material unless one of that name exists, with its three settings.
void add_material(materials& ms, const material_values& v) {
    // An entry already there keeps its own colours and flags, so exporting again into the same
    // project neither doubles a material nor resets one that was edited.
    if (ms.exists(v.name)) return;
    if (const ref<material> m = ms.add(v)) {
        m->set_flag1(-1);
        m->set_flag2(0);
        m->set_flag3(0);
    }
}

// Callers choose only the name, the two colours and the pattern; the other settings, with the
// shared metal thickness among them, are the same for every material made here.
material_values material_of(const char* name, std::int32_t colour, std::int32_t fill, std::int32_t pattern) {
    return {name, colour, 0, -1, fill, pattern, metal, 0, 0, -1, 0, 0};
}

// The multiconductor cells draw their element from the left or from the right.
void flag_multiconductor_cells(layout& lay) {
    const ref<cells> cs = lay.cells();
    if (!cs) return;
    const std::int32_t n = cs->count();
    // Host collections count from 1, so the loop runs up to and including n. A cell that lacks an
    // element or a first shape is passed over and the rest still get their turn.
    for (std::int32_t i = 1; i <= n; ++i) {
        const ref<cell> c = cs->item(item_key(i));
        if (!c) continue;
        const ref<element> e = c->element();
        if (!e) continue;
        const std::string model = element_model(e->name());
        if (model != "GMCLIN" && model != "GM2CLIN") continue;
        const ref<shapes> ss = c->shapes();
        // The first shape alone decides the direction.
        const ref<shape> s = ss ? ss->item(item_key(1)) : nullptr;
        if (!s) continue;
        const ref<point> start = s->start_point();
        const ref<point> end = s->end_point();
        // An end point the host does not give reads as x = 0. Equal x values count as not
        // leftwards.
        const double x1 = start ? start->x() : 0.0, x2 = end ? end->x() : 0.0;
        const int leftwards = x1 > x2 ? 1 : 0;
        // The comparison acts as an exclusive or on a 0/1 flag: a shape running leftwards turns 0
        // into 1 and 1 into 0, while one running rightwards writes back the flag the cell had.
        c->set_cell_flag(leftwards != c->cell_flag());
    }
}

// The line type, the via stack, the via materials and the EM layer mapping of a physical medium.
int physical_process(project& proj, int medium) {
    // Stays -1 unless the line type is added below. Every early return hands back the value
    // reached by then, so a missing material set or mapping does not lose the count.
    int line_types_after = -1;
    const ref<process_definitions> defs = proj.process_definitions();
    const ref<process_definition> def = defs ? defs->item(item_key(1)) : nullptr;
    if (!def) return line_types_after;
    if (const ref<layered_items> types = def->line_types()) {
        // Removing before adding replaces the entry of an earlier export, so its layers are
        // rebuilt from an empty list instead of piling up. The via stack and the EM mapping below
        // are handled the same way.
        types->remove("Pellarin Line Type");
        if (const ref<layered_item> t = types->add("Pellarin Line Type")) {
            line_types_after = types->count();
            if (const ref<layer_list> ls = t->layers()) ls->add({"Thick Metal", 0.0, metal, 0});
        }
    }
    // The stack takes its name from the shared export state, so em_via_name has to hold its final
    // value before this runs.
    const std::string& via = host_export.em_via_name;
    if (const ref<layered_items> stacks = def->layer_stacks()) {
        stacks->remove(via);
        if (const ref<layered_item> stack = stacks->add(via)) {
            if (const ref<layer_list> ls = stack->layers()) {
                ls->add({"Source Drain", 0.0, metal, 1});
                ls->add({"Cap Bottom", -2e-6, metal, 1});
                ls->add({"Thick Metal", -metal, metal, 1});
                ls->add({"Via", -metal, metal, 1});
                // No medium gets both optional layers: 1 and 6 add the top one, 4 and 5 the bottom
                // one. Medium 4 therefore ends with five layers in the stack, medium 3 with the
                // four common ones.
                if (via_top(medium)) ls->add({"#Via top", -metal, metal, 1});
                if (via_bottom(medium)) ls->add({"#Via bottom", -metal, metal, 1});
            }
        }
    }
    // The line type and the via stack stand on their own: they stay in the project even when there
    // is no material set to continue with.
    const ref<material_set> set = def->material_set();
    if (!set) return line_types_after;
    if (const ref<materials> ms = set->materials()) {
        add_material(*ms, material_of("Via", 0xFF, 0x8080, 2));
        if (medium == 1 || medium == 2) add_material(*ms, material_of("#Via top", 0xFF, thick_metal_fill, 2));
        if (via_bottom(medium)) add_material(*ms, material_of("#Via bottom", 0xFF, thick_metal_fill, 2));
    }
    const ref<em_layer_mappings> mappings = set->em_layer_mappings();
    if (!mappings) return line_types_after;
    mappings->remove("PellarinExtract");
    const ref<em_layer_mapping> map = mappings->add("PellarinExtract");
    const ref<mapping_entries> entries = map ? map->entries() : nullptr;
    if (!entries) return line_types_after;
    struct row {
        const char* layer;
        std::int32_t em_layer;
        bool via;
        bool shown;
    };
    // The last column drops rows the medium has no layer for. With medium 5 "#Via top" is left out
    // and six rows remain; with medium 3 both optional rows go and five remain.
    const std::array<row, 7> rows = {{{"Thick Metal", 2, false, true},
                                      {"Via", 2, true, true},
                                      {"#Via top", 1, true, via_top(medium)},
                                      {"#Via bottom", 3, true, via_bottom(medium)},
                                      {"Nitride Etch", 2, true, true},
                                      {"Tantalum", 2, false, true},
                                      {"Cap Bottom", 2, false, true}}};
    for (const row& r : rows) {
        if (!r.shown) continue;
        // Entries are looked up by layer name, not created, so a layer the new mapping does not
        // list is skipped without stopping the others.
        const ref<mapping_entry> e = entries->item(item_key(std::string(r.layer)));
        if (!e) continue;
        e->set_em_layer(r.em_layer);
        e->set_via_flag(r.via);
        e->set_line_type_name("Trace1");
    }
    return line_types_after;
}

}  // namespace

// Works from the schematic's layout to the shared process definition and then to the parts only a
// physical medium needs. Without a layout it returns before touching the project, and the caller
// sees an empty `lay`.
distributed_layout_state set_up_distributed_layout(project& proj, schematic& s, const transline& leg1) {
    distributed_layout_state st;
    st.lay = s.layout();
    if (!st.lay) return st;
    const int code = leg1.topology_kind;
    // Off for every low pass and for topology codes 1, 4 and 7, on otherwise: a high pass with
    // code 2 gives true, the same filter with code 4 gives false.
    const bool option = !(leg1.param.lopas || code == 1 || code == 4 || code == 7);
    if (const ref<named_values> options = st.lay->options()) {
        for (const std::int32_t i : {5, 9})
            if (const ref<named_value> o = options->item(item_key(i))) o->set_value(option);
    }
    flag_multiconductor_cells(*st.lay);
    {
        const ref<process_definitions> defs = proj.process_definitions();
        const ref<process_definition> def = defs ? defs->item(item_key(1)) : nullptr;
        if (def) {
            if (const ref<layered_items> stacks = def->layer_stacks()) {
                // Unlike the stacks of physical_process, an existing stack of this name is kept as
                // it stands, with whatever layers it has.
                if (!stacks->exists("ML_LINE_1")) {
                    const ref<layered_item> stack = stacks->add("ML_LINE_1");
                    const ref<layer_list> ls = stack ? stack->layers() : nullptr;
                    if (ls) ls->add({"Thick Metal", 0.0, metal, 1});
                }
            }
            const ref<material_set> set = def->material_set();
            // Added here for every design, with or without a physical medium, which is why
            // physical_process adds the via materials only.
            if (const ref<materials> ms = set ? set->materials() : nullptr)
                add_material(*ms, material_of("Thick Metal", thick_metal_colour, thick_metal_fill, 1));
        }
    }
    // Opening the view depends on the flag, but finish runs either way, after the options, cell
    // flags and layer stack have been set.
    if (leg1.orvex_discretes.Taviklayout) st.lay->open_view(0);
    st.lay->finish(0);
    // A substrate type of 0 means no physical medium; line_type_count then keeps its initial
    // value.
    if (leg1.tsub.tsubtype != 0) st.line_type_count = physical_process(proj, leg1.tsub.tsubtype);
    return st;
}

}  // namespace calvera::host

#include "design/design_state.h"

#include <cstddef>
#include <cstring>
#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <type_traits>

int variant_end_style(circuit_variant v)
{
    switch (v) {
    case variant_Eres:
    case variant_ELres:
    case variant_EMres:
        return 1;
    case variant_ESres:
    case variant_ESLres:
    case variant_ESMres:
        return 2;
    default:
        return 0;
    }
}

int active_slot_index(int slot)
{
    if (slot >= 0 && slot <= 8) {
        return slot;
    }
    if (slot >= 10 && slot <= 12) {
        return slot - 1;
    }
    return -1;
}

// Every member is built by its own constructor, in declaration order, and each constructor ends
// in the type's clear or initialiser: the rational functions, sectioned forms, zero sets, zero
// lists, matrices and long polynomials start empty, the palettes get the standard colours, the
// option blocks and graph option blocks their cleared or default values, the circuits and graph
// records are built and cleared. The view records' validity bytes are
// not written by their constructor: the record lives in static storage, so they start at 0.
design_state::design_state() = default;

data_init_table& design_state::graph_table(int n)
{
    return n == graph_table_count ? graph_table_14 : graph_tables_1_13[n - 1];
}

design_state& design_objects()
{
    // Built on first use, destroyed after main returns in the reverse order of its members. The
    // state is some 60 MB that every design reset reads through; it lies on large pages where the
    // system gives them (fewer page walks and page faults on the way), else on ordinary ones.
    struct holder {
        design_state* state = nullptr;
        holder()
        {
            constexpr std::size_t large_page = std::size_t{2} << 20;
            const std::size_t bytes = (sizeof(design_state) + large_page - 1) / large_page * large_page;
            void* storage = std::aligned_alloc(large_page, bytes);
            if (storage == nullptr) throw std::bad_alloc();
            ::madvise(storage, bytes, MADV_HUGEPAGE);
            // Zero first, as static storage is before its constructor runs.
            std::memset(storage, 0, bytes);
            try {
                state = new (storage) design_state();
            } catch (...) {
                std::free(storage);
                throw;
            }
        }
        ~holder()
        {
            state->~design_state();
            std::free(state);
        }
    };
    static holder held;
    return *held.state;
}

#define CALVERA_DEFINE_DESIGN_NAME(type, name, member) \
    std::type_identity_t<type>& name = design_objects().member;
CALVERA_DESIGN_OBJECTS(CALVERA_DEFINE_DESIGN_NAME)
#undef CALVERA_DEFINE_DESIGN_NAME

namespace {

void set_traces(data_init& block, const display_trace_defaults& set)
{
    block.flag[data_init::mag] = set.mag;
    block.flag[data_init::phase] = set.phase;
    block.flag[data_init::delay] = set.delay;
    block.flag[data_init::dB] = set.dB;
    block.flag[data_init::Deg] = set.deg;
}

void set_time(data_init& block)
{
    block.flag[data_init::Step] = display_defaults.step;
    block.flag[data_init::Ramp] = display_defaults.ramp;
    block.flag[data_init::Impulse] = display_defaults.impulse;
}

// The recipes by which the reset takes the display defaults into the graph option blocks.
void recipe_ideal_frequency(data_init& b)
{
    b.flag[data_init::Base] = 0;
    set_traces(b, display_defaults.frequency);
}

void recipe_frequency_without_chart(data_init& b)
{
    b.flag[data_init::Base] = display_defaults.base;
    set_traces(b, display_defaults.frequency);
}

void recipe_frequency(data_init& b)
{
    b.flag[data_init::Base] = display_defaults.base;
    b.flag[data_init::smith] = display_defaults.frequency.smith;
    set_traces(b, display_defaults.frequency);
}

void recipe_sparameter(data_init& b)
{
    b.flag[data_init::Base] = display_defaults.base;
    b.flag[data_init::smith] = display_defaults.sparameter.smith;
    set_traces(b, display_defaults.sparameter);
}

void recipe_third_set(data_init& b)
{
    b.flag[data_init::Base] = display_defaults.base;
    set_traces(b, display_defaults.third);
}

void recipe_ideal_time(data_init& b)
{
    b.flag[data_init::Base] = 0;
    set_traces(b, display_defaults.frequency);  // flags a time graph does not read
    set_time(b);
}

void recipe_time(data_init& b)
{
    b.flag[data_init::Base] = display_defaults.base;
    set_time(b);
}

template <std::size_t N>
void for_each_block(data_init (&blocks)[N], void (*recipe)(data_init&))
{
    for (auto& b : blocks) {
        recipe(b);
    }
}

void set_defaults(data_init& b)
{
    b.set_defaults();
}

// Per-slot option step: both blocks cleared, then the display defaults.
void reset_window_options(design_state& d, int k)
{
    trn_init& line = d.trninit[k];
    cir_init& lumped = d.lcirinit[k];
    line.clear();
    lumped.clear();
    line.sigdig = lumped.sigdig = display_defaults.sigdig;
    line.zoom = lumped.zoom = display_defaults.zoom;
    line.balcheck = lumped.balcheck = display_defaults.balcheck;
    lumped.bal2check = display_defaults.bal2check;
    line.parcheck = lumped.parcheck = display_defaults.parcheck;
}

// The record becomes a copy of the cleared template. A reset runs over some 60 MB of records
// (the circuit tables only once as the program starts: the later resets of the start are told
// they were just put back), and most of them still hold the template from the last reset:
// comparing one reads it, copying it again would read the template and write it whole, so a
// record already equal to the template, byte for byte, is left as it is.
template <class T>
void put_back(T& record, const T& cleared)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if (&record != &cleared && std::memcmp(static_cast<const void*>(&record), static_cast<const void*>(&cleared), sizeof(T)) != 0) {
        record = cleared;
    }
}

// Slot k of every circuit table becomes a copy of the template cir[0]: the 54 variant tables,
// then the result tables in the order cir_def2b, cir2b, cir_defb, cirb, cir_bas, cir_def, cir
// (for k = 0 the last copy is the template onto itself).
void reset_circuit_slot(design_state& d, int k)
{
    const circuit& templ = d.cir[0];
    for (auto& group : d.variant_tables) {
        for (auto& table : group) {
            put_back(table[k], templ);
        }
    }
    for (circuit_table* table : {&d.cir_def2b, &d.cir2b, &d.cir_defb, &d.cirb, &d.cir_bas,
                                 &d.cir_def}) {
        put_back((*table)[k], templ);
    }
    if (k != 0) {
        put_back(d.cir[k], templ);
    }
}

void reset_view_and_graph_records(design_state& d)
{
    for (auto& rec : d.cir_tf_init) {
        rec.param.prl = 1.0;
        rec.param.prg = 0.0;
    }
    for (data* rec : {&d.gsplane, &d.gsprotoplane, &d.gzplane, &d.gsplane_def,
                      &d.gsprotoplane_def, &d.gzplane_def}) {
        rec->init();
    }
    // Slot 0 is the source of active slots 1..8; slots 10..12 are left alone.
    d.act_tf_init[0].param.prl = 1.0;
    d.act_tf_init[0].param.prg = 0.0;
    int source = 0;
    for (int slot : {8, 7, 6, 5, 4, 2, 3, 1}) {
        d.act_tf_init[slot] = d.act_tf_init[source];
        source = slot;
    }
}

void reset_graph_option_blocks(design_state& d)
{
    // Step 1: the defaults, single blocks first, then element k of every table but table 6.
    for (data_init* b : {&d.freq_init, &d.freqz_init, &d.freq_plain_init, &d.spar_init,
                         &d.time_init, &d.timez_init, &d.time_plain_init}) {
        b->set_defaults();
    }
    for_each_block(d.unused_graph_blocks, set_defaults);
    for_each_block(d.act_freq_init, set_defaults);
    for_each_block(d.act_third_init, set_defaults);
    for_each_block(d.act_time_init, set_defaults);
    for (int k = 0; k < slot_count; ++k) {
        for (int n = 1; n <= graph_table_count; ++n) {
            if (n != 6) {
                d.graph_table(n)[k].set_defaults();
            }
        }
    }

    // Step 2: the recipes.
    recipe_ideal_frequency(d.freq_init);
    recipe_ideal_frequency(d.freqz_init);
    recipe_frequency_without_chart(d.freq_plain_init);
    for_each_block(d.act_freq_init, recipe_frequency_without_chart);
    recipe_sparameter(d.spar_init);
    recipe_ideal_time(d.time_init);
    recipe_ideal_time(d.timez_init);
    recipe_time(d.time_plain_init);
    for_each_block(d.act_third_init, recipe_third_set);
    for_each_block(d.act_time_init, recipe_time);
    for_each_block(d.graph_table(1), recipe_frequency);
    for_each_block(d.graph_table(7), recipe_frequency);
    for (int n : {2, 4, 8, 10}) {
        for_each_block(d.graph_table(n), recipe_third_set);
    }
    for (int n : {3, 5, 9, 11}) {
        for_each_block(d.graph_table(n), recipe_sparameter);
    }
    for (int n : {12, 14}) {
        for_each_block(d.graph_table(n), recipe_time);
    }
}

// The step of the view records that sets prl and prg in every cir_tf_init entry also writes them
// into gslcl and gzlcl in the original order of work; the rational-function reset below
// overwrites both, so that write is left out.
void reset_transfer_functions(design_state& d)
{
    d.precise_work.clear();
    d.poly2p_work.clear();

    d.zeros = polyl();
    for (polyl* p : {&d.zerosraw, &d.saved_zeros, &d.zeross}) {
        *p = d.zeros;
    }

    d.ks.clear();
    for (poly2l* f : {&d.gzlcl, &d.gzdef, &d.gz, &d.gslcl, &d.roproto, &d.zsynth, &d.zs, &d.ro,
                      &d.gs, &d.gsproto_cir, &d.gsproto}) {
        *f = d.ks;
    }

    // Every sectioned form but the work form; the discrete window's standard form gzmlcl too,
    // so that no form of the previous design survives a reset.
    d.gsmlcl.clear();
    for (polyml* m : {&d.gsprotoms, &d.gsprotomp, &d.gsprotom, &d.robiq, &d.empty_sections,
                      &d.gzmsdef, &d.gzmpdef, &d.gzmp, &d.gzms, &d.gsmp, &d.gsms, &d.gzmslcl,
                      &d.gzmplcl, &d.gzmlcl, &d.gsmplcl, &d.gsmslcl}) {
        put_back(*m, d.gsmlcl);
    }

    d.gprzero.clear();
    for (rootl* r : {&d.factor_roots, &d.gsallzero, &d.allzero, &d.synth_zeros}) {
        *r = d.gprzero;
    }

    d.scratch_matrix.clear();
}

}  // namespace

void reset_design_data(circuit_tables tables)
{
    design_state& d = design_objects();
    const bool put_back_circuits = tables == circuit_tables::put_back;

    // 1. The template.
    d.cir[0].clear();
    synthesis_ok = 1;

    // 2. Window option blocks and circuit tables, slot by slot.
    for (int k = 0; k < slot_count; ++k) {
        reset_window_options(d, k);
        if (put_back_circuits) {
            reset_circuit_slot(d, k);
        }
    }

    // 3. Auxiliary circuits.
    if (put_back_circuits) {
        for (auto& c : d.cir_raw) {
            put_back(c, d.cir[0]);
        }
    }

    // 4 and 5. View records, graph records and graph option blocks.
    reset_view_and_graph_records(d);
    reset_graph_option_blocks(d);

    // 6. Scalars; the long polynomials are emptied but keep their coefficients.
    for (auto& s : iseq) {
        s = 0;
    }
    for (polyL* p : {&d.gzfir, &d.Rdata}) {
        p->or = 0;
        p->val = 0;
    }
    fir_mode = 0;

    // 7. Transfer-function objects, each family from one cleared template.
    reset_transfer_functions(d);

    // 8. The main window's result invalidation, twice.
    reset_design_followup();
    reset_design_followup();
}

void mark_design_stale()
{
    if (design_busy) {
        return;
    }
    design_state& d = design_objects();
    const std::uint8_t saved_auto_update = auto_update;
    auto_update = 0;
    for (poly2l* f : {&d.ks, &d.gsproto, &d.gsproto_cir, &d.gs, &d.ro, &d.zs, &d.roproto, &d.gslcl}) {
        f->val = 0;
    }
    d.robiq.val = 0;
    d.gsprotom.meml[1].val = 0;
    for (polyml* m : {&d.gsms, &d.gsmp, &d.gzms, &d.gzmp}) {
        m->repr = 0;
    }
    d.gprzero.val = 0;
    d.allzero.or = 0;
    d.scratch_matrix.valid = 0;
    d.gslcl.param.freqscale = 1.0;
    auto_update = saved_auto_update;
}

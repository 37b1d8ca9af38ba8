#pragma once
// The design state: every program-wide object in which the current filter design lives.
//
// All objects are members of one record, `design_state`, declared in the order in which they
// are built; the language builds members in declaration order and destroys them in exactly the
// reverse order, so that order is the construction order of the whole design state. The record
// is built on first use (design_objects()), which makes it independent of the order in which
// translation units start: a static object of another unit may call design_objects() from its
// own constructor and gets a fully built design state. The record is large (every circuit table,
// graph record and sectioned form lives in it) and is never on the stack.
//
// Every object also has its program-wide name, a reference into the record (defined in
// design_state.cpp, bound when that unit starts, before main runs). Static initialisers of other
// units must go through design_objects(), since the names may not be bound yet while they run.
//
// Nothing here allocates after start-up apart from the character buffers of the text strings;
// the design reset only assigns values. Every access happens on the user-interface thread.

#include <string>
#include <type_traits>

#include "design/circuit.h"
#include "design/graph_records.h"
#include "design/mode_flags.h"
#include "design/option_blocks.h"
#include "design/palette.h"
#include "design/specification.h"
#include "numeric/param.h"

inline constexpr int slot_count = 9;  // lumped result slots 0..8; slot 0 is template and scratch

using circuit_table = circuit[slot_count];
using data_init_table = data_init[slot_count];
using tf_init_table = poly2_init[slot_count];

// The nine coupled-resonator variants, in the order in which their tables are built. The
// coupling is "C" (the base name without a letter), "L" or "M"; the end option none, "End
// Coupled" (E) or "Swap End LC" (ES).
enum circuit_variant : int {
    variant_res,     // cirres     C, no end option
    variant_Lres,    // cirLres    L, no end option
    variant_Eres,    // cirEres    C, End Coupled
    variant_ELres,   // cirELres   L, End Coupled
    variant_ESres,   // cirESres   C, Swap End LC
    variant_ESLres,  // cirESLres  L, Swap End LC
    variant_ESMres,  // cirESMres  M, Swap End LC
    variant_Mres,    // cirMres    M, no end option
    variant_EMres,   // cirEMres   M, End Coupled
    variant_count
};

// The six roles of a variant group: working circuit and restore copy of each view of a lumped
// result window (plain, "Balance", "Balance 1"). The table name is the variant's base name
// followed by the role's suffix (none, _def, b, _defb, 2b, _def2b).
enum circuit_role : int {
    role_working,
    role_def,
    role_b,
    role_defb,
    role_2b,
    role_def2b,
    role_count
};

// The end style the coupled-resonator transform gets for a variant: 0 without end option, 1 for
// End Coupled, 2 for Swap End LC.
int variant_end_style(circuit_variant v);

// Active-window slots are 0..8 (active topologies) and 10..12 (switched capacitor); slot 9 has
// no option block and no view record. The index into the twelve-entry families, or -1 for a slot
// that has none.
int active_slot_index(int slot);

inline constexpr int active_block_count = 12;
inline constexpr int graph_table_count = 14;  // the tables of nine graph option blocks

struct design_state {
    // 1. Remembered distributed topology text of each filter class; the reset leaves them.
    std::string lopas_topology;
    std::string hipas_topology;
    std::string bpass_topology;
    std::string bstop_topology;

    // 7. Transfer-function view records: the twelve active-window records (slot order 0..8,
    // 10..12), the lumped-window table and a second table that nothing reads.
    poly2_init act_tf_init[active_block_count];
    tf_init_table cir_tf_init;
    tf_init_table spare_tf_init;

    // 8. Graph records: current and base record of each pole-zero plot.
    data gsplane;
    data gsplane_def;
    data gzplane;
    data gzplane_def;
    data gsprotoplane;
    data gsprotoplane_def;

    // 9. Graph option blocks, in declaration order. Tables 1..13 are graph_tables[0..12] and
    // table 14 is graph_tables[13]; the blocks between them keep their place through the two
    // arrays below.
    data_init freq_init;        // "Continuous Frequency Response"
    data_init freqz_init;       // "Discrete Frequency Response"
    data_init freq_plain_init;  // the third single block, read by nothing
    data_init spar_init;        // the S-parameter graph
    data_init_table graph_tables_1_13[13];
    data_init time_init;        // "Continuous Time Response"
    data_init timez_init;       // "Discrete Time Response"
    data_init time_plain_init;  // the third time block, read by nothing
    data_init_table graph_table_14;
    data_init unused_graph_blocks[6];
    data_init act_freq_init[active_block_count];  // the active views' frequency graphs
    data_init act_third_init[active_block_count];
    data_init act_time_init[active_block_count];

    // 11. Window option blocks.
    cir_init lcirinit[slot_count];
    trn_init trninit[slot_count];
    act_init active_blocks[active_block_count];  // Tom1act_init .. Swladact_init

    // 12. Result circuit tables, then the 54 variant tables (variant by variant in the order of
    // circuit_variant, each in role order).
    circuit_table cir;
    circuit_table cir_def;
    circuit_table cir_bas;
    circuit_table cirb;
    circuit_table cir_defb;
    circuit_table cir2b;
    circuit_table cir_def2b;
    circuit_table variant_tables[variant_count][role_count];

    // 13. Auxiliary circuits, carried through the design file unchanged.
    circuit cir_raw[2];

    // 14. Palettes, all with the standard colours.
    Color active_palette;
    Color default_palette;
    Color edit_palette;
    Color saved_palette;

    // 15. Saved texts of the add-zeros dialog (entries 1..10 used).
    std::string saved_zero_texts[11];

    design_state();
    design_state(const design_state&) = delete;
    design_state& operator=(const design_state&) = delete;

    // Graph option table n (1..14).
    data_init_table& graph_table(int n);
    // A variant table by variant and role.
    circuit_table& variant_table(circuit_variant v, circuit_role r) { return variant_tables[v][r]; }
};

// The design state, built on first use.
design_state& design_objects();

// Returns the whole design state to its start values (window creation, start-up settings,
// opening a design file). The mode flags, the active option blocks, the palettes, the texts and
// the work objects keep their values.
void reset_design_data();

// The design-object part of the main window's result invalidation: does nothing while
// `design_busy` is set; otherwise marks the stored results stale. The main window's own
// invalidation runs it together with its control updates.
void mark_design_stale();

// What the design reset calls, twice, at its end: the main window's result invalidation. Until
// the main window installs its own, the design-object part above runs.
using design_followup = void (*)();
inline constinit design_followup reset_design_followup = &mark_design_stale;

// Program-wide names of the design objects: references into design_objects().
#define CALVERA_DESIGN_OBJECTS(X)                                   \
    X(std::string, lopas_topology, lopas_topology)                  \
    X(std::string, hipas_topology, hipas_topology)                  \
    X(std::string, bpass_topology, bpass_topology)                  \
    X(std::string, bstop_topology, bstop_topology)                  \
    X(poly2_init[active_block_count], act_tf_init, act_tf_init)     \
    X(tf_init_table, cir_tf_init, cir_tf_init)                      \
    X(data, gsplane, gsplane)                                       \
    X(data, gsplane_def, gsplane_def)                               \
    X(data, gzplane, gzplane)                                       \
    X(data, gzplane_def, gzplane_def)                               \
    X(data, gsprotoplane, gsprotoplane)                             \
    X(data, gsprotoplane_def, gsprotoplane_def)                     \
    X(data_init, freq_init, freq_init)                              \
    X(data_init, freqz_init, freqz_init)                            \
    X(data_init, spar_init, spar_init)                              \
    X(data_init_table, cir_freq_init, graph_tables_1_13[0])         \
    X(data_init_table, trn_freq_init, graph_tables_1_13[6])         \
    X(data_init, time_init, time_init)                              \
    X(data_init, timez_init, timez_init)                            \
    X(data_init[active_block_count], act_freq_init, act_freq_init)  \
    X(cir_init[slot_count], lcirinit, lcirinit)                     \
    X(trn_init[slot_count], trninit, trninit)                       \
    X(act_init, Tom1act_init, active_blocks[0])                     \
    X(act_init, Tom2act_init, active_blocks[1])                     \
    X(act_init, VCVSact_init, active_blocks[2])                     \
    X(act_init, BridgeTact_init, active_blocks[3])                  \
    X(act_init, Paraact_init, active_blocks[4])                     \
    X(act_init, GICact_init, active_blocks[5])                      \
    X(act_init, Akeract_init, active_blocks[6])                     \
    X(act_init, Leapact_init, active_blocks[7])                     \
    X(act_init, FDNRact_init, active_blocks[8])                     \
    X(act_init, Swcasact_init, active_blocks[9])                    \
    X(act_init, Swparact_init, active_blocks[10])                   \
    X(act_init, Swladact_init, active_blocks[11])                   \
    X(circuit_table, cir, cir)                                      \
    X(circuit_table, cir_def, cir_def)                              \
    X(circuit_table, cir_bas, cir_bas)                              \
    X(circuit_table, cirb, cirb)                                    \
    X(circuit_table, cir_defb, cir_defb)                            \
    X(circuit_table, cir2b, cir2b)                                  \
    X(circuit_table, cir_def2b, cir_def2b)                          \
    CALVERA_VARIANT_GROUP(X, res)                                   \
    CALVERA_VARIANT_GROUP(X, Lres)                                  \
    CALVERA_VARIANT_GROUP(X, Mres)                                  \
    CALVERA_VARIANT_GROUP(X, Eres)                                  \
    CALVERA_VARIANT_GROUP(X, ELres)                                 \
    CALVERA_VARIANT_GROUP(X, EMres)                                 \
    CALVERA_VARIANT_GROUP(X, ESres)                                 \
    CALVERA_VARIANT_GROUP(X, ESLres)                                \
    CALVERA_VARIANT_GROUP(X, ESMres)                                \
    X(circuit[2], cir_raw, cir_raw)                                 \
    X(Color, active_palette, active_palette)                        \
    X(Color, default_palette, default_palette)                      \
    X(Color, edit_palette, edit_palette)                            \
    X(Color, saved_palette, saved_palette)                          \
    X(std::string[11], saved_zero_texts, saved_zero_texts)

// The six tables of one variant group, named base name + role suffix.
#define CALVERA_VARIANT_GROUP(X, v)                                                  \
    X(circuit_table, cir##v, variant_tables[variant_##v][role_working])              \
    X(circuit_table, cir##v##_def, variant_tables[variant_##v][role_def])            \
    X(circuit_table, cir##v##b, variant_tables[variant_##v][role_b])                 \
    X(circuit_table, cir##v##_defb, variant_tables[variant_##v][role_defb])          \
    X(circuit_table, cir##v##2b, variant_tables[variant_##v][role_2b])               \
    X(circuit_table, cir##v##_def2b, variant_tables[variant_##v][role_def2b])

#define CALVERA_DECLARE_DESIGN_NAME(type, name, member) \
    extern std::type_identity_t<type>& name;
CALVERA_DESIGN_OBJECTS(CALVERA_DECLARE_DESIGN_NAME)
#undef CALVERA_DECLARE_DESIGN_NAME

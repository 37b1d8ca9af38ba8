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

#include "circuit/circuit.h"
#include "design/graph_records.h"
#include "design/mode_flags.h"
#include "design/option_blocks.h"
#include "design/palette.h"
#include "design/specification.h"
#include "numeric/linear.h"
#include "numeric/param.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "numeric/polyp.h"
#include "numeric/precise.h"
#include "numeric/roots.h"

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

    // 2. High-precision work value and work rational function of the Chebyshev II, elliptic and
    // reflection computations (the function also of the passive synthesis command).
    precise precise_work;
    poly2p poly2p_work;

    // 3. Zero lists: zero k (1..or) has its real part in co[k] and its imaginary part in
    // co[k + 50]. `proto_work` is a work polynomial of the prototype computations.
    polyl zeros;        // the stop-band zeros as entered
    polyl zeross;       // a second list read by the prototype computation
    polyl saved_zeros;  // `zeros` as it was when the add-zeros dialog was shown
    polyl zerosraw;     // a third list, saved and restored around the stop-band prototype
    polyl proto_work;   // not reset

    // 4. Rational functions, named after their design-file key prefixes.
    poly2l ks;           // K(s), the characteristic function of the prototype
    poly2l gsproto;      // the normalised prototype G(s)
    poly2l gsproto_cir;  // the prototype the circuit synthesis uses
    poly2l gs;           // G(s), the scaled continuous transfer function
    poly2l ro;           // reflection coefficient of the design
    poly2l zs;           // Z(s), the input impedance
    poly2l zsynth;       // the second function handed to the ladder synthesis beside Z(s)
    poly2l roproto;      // reflection coefficient of the prototype
    poly2l gslcl;        // the continuous transfer-function window's copy of G(s)
    poly2l gz;           // G(z), the digital transfer function
    poly2l gzdef;        // G(z) as computed, beside the window's copy
    poly2l gzlcl;        // the discrete transfer-function window's copy of G(z)

    // 5. Sectioned forms: `mp` is the cascade (product of sections), `ms` the parallel sum. The
    // whole function lives in meml[1]. `section_work` is a work form and is not reset.
    polyml gsmlcl;          // the continuous window's standard form: one section, meml[1] = gs
    polyml gsmslcl;         // the continuous window's copy of gsms
    polyml gsmplcl;         // the continuous window's copy of gsmp
    polyml gzmlcl;          // the discrete window's standard form, meml[1] from gz
    polyml gzmplcl;         // the discrete window's copy of gzmp
    polyml gzmslcl;         // the discrete window's copy of gzms
    polyml gsms;            // G(s), parallel sum
    polyml gsmp;            // G(s), cascade
    polyml gzms;            // G(z), parallel sum
    polyml gzmp;            // G(z), cascade
    polyml gzmpdef;         // gzmp kept with gzdef
    polyml gzmsdef;         // gzms kept with gzdef
    polyml empty_sections;  // always empty; assigned to a sectioned form to empty it
    polyml robiq;           // the reflection coefficient as sections
    polyml gsprotom;        // the prototype in standard form (meml[1])
    polyml gsprotomp;       // the prototype, cascade
    polyml gsprotoms;       // the prototype, parallel sum
    polyml section_work;    // work form of the transforms and the prototype computation

    // 6. Zero sets.
    rootl gprzero;       // transmission zeros of the prototype
    rootl synth_zeros;   // work set of the passive ladder synthesis
    rootl allzero;       // all transmission zeros of the design
    rootl gsallzero;     // all-pass zeros (rad/s) the ladder synthesis appends as sections: the delay
                         // equaliser's while a circuit command runs, or a design file's
    rootl factor_roots;  // work set of the spectral factorisation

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

    // 10. Work matrices: the nodal scratch matrix of circuit analysis and the identity work
    // matrix of the 13 x 13 complex inversion (not reset).
    matrixl scratch_matrix;
    matrixscl invert_work;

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

    // FIR taps (co[0..or]) and the user's time samples (co[0..or], or = -1 for no data; the
    // sampling interval in param.tn). The reset empties both but keeps their coefficients.
    polyL gzfir;
    polyL Rdata;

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

// What a design reset does with the circuit tables (the result tables, the variant tables and
// the auxiliary circuits, some 55 MB of records).
enum class circuit_tables {
    put_back,       // every record becomes a copy of the cleared template
    just_put_back,  // left as they are: the caller's own reset put them back a moment ago and
                    // nothing it ran since writes a circuit record
};

// Returns the whole design state to its start values (window creation, start-up settings,
// opening a design file). The mode flags, the active option blocks, the palettes, the texts and
// the work objects keep their values.
void reset_design_data(circuit_tables tables = circuit_tables::put_back);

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
    X(precise, precise_work, precise_work)                          \
    X(poly2p, poly2p_work, poly2p_work)                             \
    X(polyl, zeros, zeros)                                          \
    X(polyl, zeross, zeross)                                        \
    X(polyl, saved_zeros, saved_zeros)                              \
    X(polyl, zerosraw, zerosraw)                                    \
    X(polyl, proto_work, proto_work)                                \
    X(poly2l, ks, ks)                                               \
    X(poly2l, gsproto, gsproto)                                     \
    X(poly2l, gsproto_cir, gsproto_cir)                             \
    X(poly2l, gs, gs)                                               \
    X(poly2l, ro, ro)                                               \
    X(poly2l, zs, zs)                                               \
    X(poly2l, zsynth, zsynth)                                       \
    X(poly2l, roproto, roproto)                                     \
    X(poly2l, gslcl, gslcl)                                         \
    X(poly2l, gz, gz)                                               \
    X(poly2l, gzdef, gzdef)                                         \
    X(poly2l, gzlcl, gzlcl)                                         \
    X(polyml, gsmlcl, gsmlcl)                                       \
    X(polyml, gsmslcl, gsmslcl)                                     \
    X(polyml, gsmplcl, gsmplcl)                                     \
    X(polyml, gzmlcl, gzmlcl)                                       \
    X(polyml, gzmplcl, gzmplcl)                                     \
    X(polyml, gzmslcl, gzmslcl)                                     \
    X(polyml, gsms, gsms)                                           \
    X(polyml, gsmp, gsmp)                                           \
    X(polyml, gzms, gzms)                                           \
    X(polyml, gzmp, gzmp)                                           \
    X(polyml, gzmpdef, gzmpdef)                                     \
    X(polyml, gzmsdef, gzmsdef)                                     \
    X(polyml, empty_sections, empty_sections)                       \
    X(polyml, robiq, robiq)                                         \
    X(polyml, gsprotom, gsprotom)                                   \
    X(polyml, gsprotomp, gsprotomp)                                 \
    X(polyml, gsprotoms, gsprotoms)                                 \
    X(polyml, section_work, section_work)                           \
    X(rootl, gprzero, gprzero)                                      \
    X(rootl, synth_zeros, synth_zeros)                              \
    X(rootl, allzero, allzero)                                      \
    X(rootl, gsallzero, gsallzero)                                  \
    X(rootl, factor_roots, factor_roots)                            \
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
    X(matrixl, scratch_matrix, scratch_matrix)                      \
    X(matrixscl, invert_work, invert_work)                          \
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
    X(std::string[11], saved_zero_texts, saved_zero_texts)          \
    X(polyL, gzfir, gzfir)                                          \
    X(polyL, Rdata, Rdata)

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

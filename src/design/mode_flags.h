#pragma once
// Mode flags and scalar design state: single program-wide values that every subsystem reads
// and writes directly. All are constant-initialised to zero, so they hold their load values
// before any code runs, whatever the order in which translation units start. A flag holds 0
// or 1 and every writer stores exactly 0 or 1.

#include <cstdint>

// Class flags, one per item of the "Filter Class" group. `lopas` to `bstop` and `lopasN` to
// `bstopN` are each cleared as a block by the class selection.
inline constinit std::uint8_t lopas = 0;    // "Low Pass"
inline constinit std::uint8_t hipas = 0;    // "High Pass"
inline constinit std::uint8_t bpass = 0;    // "Band Pass"
inline constinit std::uint8_t bstop = 0;    // "Band Stop"
inline constinit std::uint8_t diplex = 0;   // "Diplexer 1"
inline constinit std::uint8_t diplex2 = 0;  // "Diplexer 2"
inline constinit std::uint8_t diplexN = 0;  // "N-Plexer"
inline constinit std::uint8_t lopasN = 0;   // "Low/Band"
inline constinit std::uint8_t hipasN = 0;   // "High/Band"
inline constinit std::uint8_t bpassN = 0;   // "Band/Band"
inline constinit std::uint8_t bstopN = 0;   // "Stop/Stop"

// Implementation flags, one per item of the "Implementation" group, kept together in one record
// so that `transline` does not collide with the distributed-line type of the same name. The
// design file saves each under its member name.
struct implementation_flags {
    std::uint8_t digital;    // "Digital"
    std::uint8_t passive;    // "Lumped"
    std::uint8_t active;     // "Active"
    std::uint8_t switchcap;  // "SwCap"
    std::uint8_t transline;  // "Distrib"
};
inline constinit implementation_flags implementation{};

// Window and command flags.
inline constinit std::uint8_t vanter_mode = 0;       // the one-page design panel is shown
// Set after a "No Circuits Found" notice in the design-panel mode: the next panel update stops
// right after its design reset (and clears it).
inline constinit std::uint8_t skip_vanter_update = 0;
inline constinit std::uint8_t embedded_windows = 0;  // result windows are children of the main window
inline constinit std::uint8_t auto_update = 0;       // a specification edit re-runs the synthesis
inline constinit std::uint8_t design_busy = 0;       // invalidation is suppressed
// An export to the host runs: the re-display of the analysis windows waits for its end.
inline constinit std::uint8_t host_export_running = 0;
// A drag on the s-plane recomputes the poles to restore a band's pass band: the band-pass
// checks of the re-display that follows the drag do not apply.
inline constinit std::uint8_t restoring_passband = 0;

// Result flags.
inline constinit std::uint8_t synthesis_ok = 0;  // the passive ladder synthesis did not stop on a notice
inline constinit std::uint8_t fir_mode = 0;      // the digital design is an FIR design
// The present design offers "Match Impedance" (written by the main window's control refresh).
inline constinit std::uint8_t matchz_offered = 0;
// The stop-band prototype computation replaced the design's band ratio by 1 (cleared when it
// starts); the impedance-level transformation of a narrow asymmetric band design reads it.
inline constinit std::uint8_t band_ratio_reduced = 0;

// Sequence numbers (ladder positions) of the stop-band zeros, used from index 1; 0 = not set.
inline constexpr int iseq_count = 21;
inline constinit std::int32_t iseq[iseq_count] = {};

// Coordination flags; the design reset does not touch them.
inline constinit bool lfrinv = false;     // field F1 holds a period instead of a frequency
inline constinit bool lfrinvp = false;    // lfrinv at the previous control refresh
inline constinit bool spec_checked = false;  // the specification check ran for this command
inline constinit bool regraph_running = false;
inline constinit bool raw_roots = false;  // root finders skip their clean-up of tiny coefficients
inline constinit bool filling_result_windows = false;
inline constinit bool colours_loaded = false;  // the colour dialog has read the colours file

// Nominal relative permittivities: the 17 built-in values (set when the main window is
// created), the user's own entries from the options file, and the merged list in use, in
// ascending order. The user list holds 100 entries, the merged list the 17 built-in values plus
// those 100.
inline constexpr int er_nominal_count = 17;
inline constexpr int er_manual_capacity = 100;
inline constexpr int er_table_capacity = er_nominal_count + er_manual_capacity;
inline constinit double er_nominals[er_nominal_count] = {};
inline constinit double ErMan[er_manual_capacity] = {};
inline constinit std::int32_t ErManN = 0;
inline constinit double er_table[er_table_capacity] = {};
inline constinit std::int32_t er_table_count = 0;

#pragma once
// Design values that the main window's specification edits store and every computation reads
// through the specification block: the band bookkeeping of the frequency edits, the graph
// ranges, the line-page values, the lumped parasitics and the result marks of the main window.
// Frequencies in rad/s unless noted. All are constant-initialised: zero at load unless noted.

#include <cstdint>

// ---- band edits
inline constinit double cutfr_unwarped = 0;  // cutfr after the last F1 or F2 edit
inline constinit double outer_lower_edge = 0;  // bwd1: lower edge of a diplexer's outer band
inline constinit long double f1_value = 0;   // the last parsed texts of F1 and F2
inline constinit long double f2_value = 0;
inline constinit std::uint8_t cenfreq = 0;   // the pass band is given by centre and width
inline constinit std::uint8_t band_text_rewrite = 0;  // the band definition rewrites F1 and F2
inline constinit std::uint8_t band_def_changed = 0;   // the band definition was switched
// Multi-band stop corners, entries 1 .. 2 ntpass + 1 (the pass corners are ntcpassN).
inline constinit long double ntcstopN[16] = {};
// The most pass bands the 16-entry corner tables hold (2 n + 1 entries from entry 1).
inline constexpr int max_multi_bands = 7;
// The passive synthesis pre-warps the band edges of a distributed design; the specification
// block then takes cutfr_unwarped as its frequency base.
inline constinit std::uint8_t line_edges_prewarped = 0;
// The lumped design takes its pass-band loss into account (copied into `lapassloss`).
inline constinit std::uint8_t lpasslossin = 0;

// ---- graph ranges
inline constinit double minf = 0;  // rad/s
inline constinit double maxf = 0;  // rad/s
inline constinit double mint = 0;  // seconds
inline constinit double maxt = 0;  // seconds
inline constinit std::uint8_t logdef = 0;        // logarithmic frequency axis
// A range edit runs its display update: the open windows redraw for the new plotted range and
// the variant synthesis keeps its circuits.
inline constinit std::uint8_t range_regraph = 0;
inline constinit std::uint8_t minf_editing = 0;   // the lower frequency limit is being edited
inline constinit std::uint8_t auto_freq_scale = 0;  // "Auto Freq Scale:" on the options page
inline constinit double freq_decades = 2;           // "Decades of Frequency", 0 .. 300
inline constinit double setatten = 0;  // the "Set Order" box's last attenuation; 0 none
inline constinit double setfreq = 0;   // and its last stop-band frequency
// Forms are being resized or a design is read (set from start-up until the main window is first
// activated): value handlers return and the frequency-range check rejects without a notice.
inline constinit std::uint8_t layout_updating = 0;
// Point counts of the graphs: frequency curves (options page), time responses (`Itimep`) and
// the reduced views, each with the value the settings load gave it.
inline constinit int freq_points = 0, freq_points_default = 0;
inline constinit int time_points = 0, time_points_default = 0;
inline constinit int reduced_points = 0, reduced_points_default = 0;
// The "CSV Data Format" option (check box CSVdata of the options page): the text tables are
// comma-separated, and data may be saved through the CSV filter of the data save dialog.
inline constinit std::uint8_t lcsvdata = 0;

// ---- lumped parasitics (edits Lqdef, Cqdef, Lrsdef, Crsdef, Lrpdef, Crpdef, LXdef, CXdef)
inline constinit double rsind = 0, rscap = 0, rpind = 0, rpcap = 0, Xind = 0, Xcap = 0;

// ---- line page
inline constinit std::int32_t ETunits = 0;  // 0 metre, 1 foot, 2 inch, 3 mil
inline constinit long double TRo = 0, TGo = 0, TVo = 0, PVo = 0, TZo = 0, TSo = 0;
inline constinit long double Dsego = 0, Dnull = 0;
inline constinit std::uint8_t Tcomb = 0;  // "Combine Stubs" checked, or hidden
// The eight line-element loss values: Tlq, Tcq, Tls, Tcs, Tlp, Tcp and the two reactances.
inline constinit double line_losses[8] = {};
// The geometry limits of the line page in metres, in the order maximum width, minimum width,
// maximum gap, minimum gap: as entered, and as the distributed synthesis enforces them (0: no
// limit). While `limits_applying` is set ("Apply Limits" runs the four limit handlers) the
// handlers only store.
inline constinit long double entered_limits[4] = {};
inline constinit long double applied_limits[4] = {};
inline constinit std::uint8_t limits_applying = 0;

// ---- order and option handlers
inline constinit std::uint8_t lorderhiset = 0;       // the high-side order was typed while shown
inline constinit std::uint8_t order_edit_last = 0;   // the Order edit (not OrderHi) changed last
inline constinit std::uint8_t data_trans_guard = 0;  // the raised-cosine option boxes uncheck each other
inline constinit std::uint8_t topology_fill_hold = 0;  // a design file restores the topology list

// ---- zero sequencing: the line or active page's handler runs the shared routine
inline constinit std::uint8_t zquen_line = 0;
inline constinit std::uint8_t zquen_active = 0;

// ---- result marks of the main window
inline constinit std::uint8_t lhavecir = 0;        // lumped results are current
// The lumped window being set up (its slot 0..8) and the slot of the circuit tables that holds
// the variant it shows (0..8); set by the commands that run the window's set-up.
inline constinit int new_window_number = 0;
inline constinit int source_circuit_slot = 0;
inline constinit std::uint8_t lhavetrn = 0;        // transmission-line results are current
inline constinit std::uint8_t lumped_synth_ok = 0;  // no lumped variant ended in an exception
inline constinit std::uint8_t zero_sets_current = 0;      // prototype zero sets are derived
inline constinit std::uint8_t discrete_cache_current = 0;  // cache of the discrete transfer

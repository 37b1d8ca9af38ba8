#pragma once
// The program-wide working data of the exports into the host, shared between the exporters
// and element creation. Built before the main window, kept for the whole run; the design
// reset leaves it alone. Used on the user-interface thread only.
//
// Every text is a whole std::string: names the host reports, a 199-character schematic name
// with its suffix and the length expressions all fit, however long they are.
#include <array>
#include <string>

namespace calvera::host {

// The host's unit kinds that the exports read: 2 capacitance, 3 inductance, 4 resistance,
// 6 length and 9 angle (5, 7 and 8 are only stored).
inline constexpr int first_unit_kind = 2;
inline constexpr int last_unit_kind = 9;

// What the distributed export's screening learns of leg 1's row-1 stubs before any leg is
// written; every leg of the export is written with it.
struct distributed_split_state {
    int section_count = 0;       // leg 1's last position
    int split_stub_count = 0;    // split row-1 stubs (0 when only one)
    int unsplit_count = 0;       // the other row-1 positions
    int stubs_before_split = 0;  // plain row-1 stubs before the first split one
    bool split_pairs = false;    // two or more split stubs are drawn as pairs
    bool pair_ends_differ = false;  // the stubs of the first pair differ in their shorted end
    bool operator==(const distributed_split_state&) const = default;
};

struct host_export_state {
    // The host project's unit multipliers for unit kinds 2 to 9, in that order (entry 0 is
    // kind 2). Every export sets all of them to 1.0 and then reads the ones the project has;
    // values are divided by them before they are printed into host texts.
    std::array<double, last_unit_kind - first_unit_kind + 1> orvex_unit_factors{1, 1, 1, 1, 1, 1, 1, 1};
    // The automatic number of the last port placed; each export starts it at 0.
    int orvex_port_counter = 0;
    // The host's names of the imported source and load data sets, between double quotes, as a
    // data-terminated port takes them.
    std::string orvex_port1_data_name;
    std::string orvex_port2_data_name;
    // The host expression for the length of the next line element, left by the distributed
    // exporter's stub-geometry writer for element creation.
    std::string orvex_length_expression;
    // The EM extraction document of the last distributed export, in double quotes.
    std::string em_document_name;
    // The via type name written to a via's "SNAME" parameter; empty when none.
    std::string em_via_name;
    // The schematic names the host gave the last lumped and the last distributed export; the
    // import of tuned values looks the schematics up by them.
    std::string orvex_exported_schematic_name;
    std::string last_distributed_schematic_name;
    // "Use EM Based Components": set from the export page at every export, cleared at start-up;
    // element creation then names the host's EM-based junction models.
    bool use_em_components = false;
    // The side of the next coupled segment of arrangement 1 in the stub-chain placement: each
    // such segment flips it. Cleared with the port counter at the start of every export.
    bool segment_side_toggle = false;
    // "ind_q" and "cap_q" have been written into the schematic of the lumped export under way,
    // so that the legs of a multiplexer write them once. Clear before and after every export.
    bool orvex_ind_q_written = false;
    bool orvex_cap_q_written = false;
    // Parts of active stages at positions their stage's layout has no place for, left out of
    // the last active export; the document host counts them in a notice and clears the count.
    int active_parts_left_out = 0;
    // Equal stubs of the distributed export may be merged; each distributed export sets it and
    // clears it for a modified equal-stub band pass.
    bool orvex_equal_stub_ok = true;
    distributed_split_state orvex_split_stubs;

    // The multiplier of a unit kind; 1.0 for a kind outside 2 to 9.
    double unit_factor(int kind) const {
        return kind < first_unit_kind || kind > last_unit_kind ? 1.0 : orvex_unit_factors[kind - first_unit_kind];
    }
    // Sets every multiplier to 1.0, as each export does first.
    void reset_unit_factors() { orvex_unit_factors.fill(1.0); }
    // What every export clears before it places its first element: the port counter and the
    // side of the alternating segments, so the same design exported twice gives the same
    // schematic.
    void begin_export() {
        orvex_port_counter = 0;
        segment_side_toggle = false;
        active_parts_left_out = 0;
    }

    bool operator==(const host_export_state&) const = default;
};

// The one program-wide instance.
inline host_export_state host_export;

}  // namespace calvera::host

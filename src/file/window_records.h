#pragma once
// The circuit-window records of a design file as the line loop reads them: the lumped circuit
// blocks of every window slot ("CIR_DEF3=7" … "cir_defend="), the coupled-resonator, tubular and
// cross-coupled headers, the distributed window headers and blocks, the window option blocks
// ("lcirinit…", "trninit…", "…act_init…"), the window list and captions ("ShowCircuit", "Circap",
// "resdef", "trn_defTRN_CAP"), the active and switched-capacitor page keys and the active window
// records.
//
// The loop only fills these staging records; nothing here creates a window. After the loop the
// reopen stage copies them into the design's tables (`apply_window_records`) and creates the
// windows they name. That keeps the loop free of windows, so it runs the same against the real
// main window, in tests and in the fuzz target.
//
// Block rules: a header whose key is a kind name followed by one slot digit opens that kind's
// block on the slot (slot 0: the count only, no block); while a lumped block is open, every line
// that no earlier key takes goes to it (the member reader decodes what it knows) until the
// block's own end key. Only the digits a kind has address a slot: "0" … "8" (the raw pair: "1"
// and "2"); a header with any other last character is taken and does nothing. Every window
// number and option index is checked against its table of nine (active: twelve) entries.
#include <array>
#include <span>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <string_view>

#include "active/records.h"
#include "circuit/circuit.h"
#include "circuit/lines/records.h"
#include "design/option_blocks.h"
#include "file/transfer_records.h"
#include "file/line_grammar.h"

struct design_state;

namespace calvera::file {

class design_reader_sink;

inline constexpr int window_record_slots = 9;     // lumped and distributed windows 0 … 8
inline constexpr int lumped_record_kinds = 8;     // the kinds whose member lines are read
inline constexpr int line_record_kinds = 5;
inline constexpr int active_record_count = 12;    // Thomas 1 … ladder switched capacitor
inline constexpr int active_table_slots = 15;     // by implementation code; 9, 13, 14 unused
inline constexpr std::size_t window_caption_room = 100;  // 99 bytes and the end

// The lumped kinds in the order an open block is looked for: "cir_raw", "cir_bas", "cir",
// "cir_def", "cirb", "cir_defb", "cir2b", "cir_def2b".
std::string_view lumped_record_prefix(int kind);
// The distributed kinds in their order: "trn_bas", "trn", "trn_def", "trnb", "trn_defb".
std::string_view line_record_prefix(int kind);

// One active window record: its name (the first line's key and the member prefix), the slot of
// the main window's active table, the implementation code it is created with, the stem of its
// six option keys and its option block.
struct active_record_row {
    std::string_view name;
    int slot;
    std::string_view option_stem;
    int block;
};
const std::array<active_record_row, active_record_count>& active_record_rows();

// The active windows in the design file's order; a window's place keys carry its position in it,
// counted from 1 ("hactdem[1]" is Thomas 1's, "hactdem[8]" Leap Frog's).
inline constexpr std::array<std::string_view, active_record_count> active_file_order{
    "Tom1act", "Tom2act", "BridgeTact", "GICact", "Paraact", "VCVSact",
    "Akeract", "Leapact", "FDNRact", "SwCasact", "SwParact", "SwLadact"};
// The position in that order of the window of an active slot; 0 for a slot without a window.
int active_file_position(int slot);

// The keys of the active and switched-capacitor page controls, in the writer's order: the active
// page's ("Orout" … "Aquen"), then the switched-capacitor page's ("SWrout" … "SwAlias").
enum class page_act : std::uint8_t { text, check, index };
struct page_key {
    std::string_view key;
    std::string_view control;
    page_act act;
};
std::span<const page_key> active_page_keys();
// The first key of the switched-capacitor page.
inline constexpr std::string_view switched_cap_page_first_key = "SWrout";

struct window_records {
    // Starts with the design's option blocks as they are (the preparation has reset them), so a
    // file that gives some members of a block keeps the others.
    window_records();

    // The circuits the lumped blocks filled, by kind * 9 + slot (raw pair: slots 0 and 1).
    std::map<int, circuit> circuits;
    // Element counts the coupled-resonator headers gave, by (variant * 6 + role) * 9 + slot.
    std::map<int, int> resonator_counts;
    // The slot whose block of each kind is open; 0: none.
    std::array<int, lumped_record_kinds> open_lumped{};
    std::array<int, line_record_kinds> open_line{};

    // The circuits the distributed blocks filled, by kind * 9 + slot (slots 1 … 8; each is large,
    // so it lives on the heap).
    std::map<int, std::shared_ptr<transline>> line_circuits;

    // The distributed windows the file's headers named (slots 1 … 8) and their captions.
    std::array<bool, window_record_slots> line_window_loaded{};
    std::array<bool, window_record_slots> line_caption_given{};
    std::array<std::string, window_record_slots> line_captions{};

    // The option blocks of the lumped, distributed and active windows.
    std::array<cir_init, window_record_slots> lumped_options{};
    std::array<trn_init, window_record_slots> line_options{};
    std::array<act_init, active_record_count> active_options{};

    // The lumped windows that were open, their captions and their "Restore" states (-1: none
    // given).
    std::array<bool, window_record_slots> show_circuit{};
    std::array<std::string, window_record_slots> lumped_captions{};
    std::array<int, window_record_slots> restore_shown{-1, -1, -1, -1, -1, -1, -1, -1, -1};

    // The active windows the file's records created, by active slot, and the implementation code.
    std::array<bool, active_table_slots> active_loaded{};
    // Their circuits as the records gave them, by active slot: the working circuit, then the
    // synthesised one (shared, as a window record is copied with the read state).
    std::map<int, std::array<std::shared_ptr<Actcir>, 2>> active_circuits;
    int active_code = 0;

    // The response windows that were open, in the file's order.
    std::vector<response_window_record> responses;
};

// The circuit a distributed block of kind `kind` (line_record_prefix) filled for a slot; null
// when the file had no such block.
const transline* staged_line_circuit(const window_records& records, int kind, int slot);

// One line through the window records, in the key chain's order; true when a record took it
// (a block takes every line while it is open). Controls of the active pages go to the sink;
// A null sink takes those lines and sets nothing.
bool read_window_record_line(const design_line& line, window_records& records, design_reader_sink* sink);

// The records into the design: every circuit a block filled (brought within range) into its
// table, every resonator count into its variant table, and the option blocks.
void apply_window_records(const window_records& records, design_state& state);

// The lumped slots 1 … 8 completed from what a file read, in two steps that the reading runs
// between the upgrades of older files. Files without the product header line are not completed.
// First (version 8.1 and later): an empty balanced, second balanced or default circuit is derived
// from the slot's circuit; so are both balanced circuits when the balanced one halves a series
// compound with a second tank (an older rule that made another circuit).
void complete_lumped_views(design_state& state, bool has_product_header, double file_version);
// Then (version 7.2 and later): an empty balanced or second balanced default circuit from the
// default circuit (both again when the balanced one halves a series second tank); and a band-pass slot whose prototype values are all positive gets the
// coupled-resonator forms the file does not carry: each kind's transform runs again on the
// prototype values of the default circuit, and the form standing for the slot's orientation fills
// the kind's default, balanced and second balanced circuits that are empty, and from them its
// empty working circuits. A kind whose transform fails keeps its tables as they are.
void complete_default_views(design_state& state, bool has_product_header, double file_version);

// Gives a reopened active window's two circuits usable op-amp values: a stage (1 … nbiq, and the
// final gain stage when there is one; counts of the working circuit) whose open-loop gain is 0
// takes Wo · 1e10 / 2π and one whose bandwidth is 0 takes 1.0, both marked as not given. The
// switched-capacitor windows model no op-amps: every stage takes those values and `LAmp` is
// cleared.
void complete_active_circuits(Actcir& current, Actcir& original, bool switched_capacitor);

}  // namespace calvera::file

#pragma once
// Reading a design file ".ftr": the line loop over the file's bytes, the key table of the main
// window's block (the header and version, the specification, implementation, zero, matching,
// termination and distributed keys and the one-page panel's keys), and the checks of the counts a
// file gives before anything reads them.
//
// The loop writes the design values (the globals named by their keys) itself and hands every
// control it restores to a sink, so that it runs against the real main window and, in tests and
// the fuzz target, against a recording sink. Values that later stages of the reading apply are
// kept in `design_read_state`.
//
// Lines: whole lines of the shared grammar (CRLF and Windows-1252 text accepted, no line cut),
// split at the first "=" (keys never hold one; captions and notes do). A line without "=" is no
// key line and is skipped. "ENDOFDATA=…" ends the loop. Keys are compared exactly, case
// included; the first entry of the table that names a key handles its line; keys no entry names
// are skipped. Every index a line carries is checked against the table it addresses: a line
// outside does nothing.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "file/transfer_records.h"
#include "file/window_records.h"

class TComponent;

namespace calvera::file {

// The windows the reader restores controls of.
enum class reader_window : std::uint8_t { main, panel, zeros };

// What the reader sets. Controls are named as the windows name them; a control a window lacks
// is skipped by the implementation.
class design_reader_sink {
public:
    virtual ~design_reader_sink() = default;
    virtual bool has_window(reader_window w) = 0;
    virtual void set_text(reader_window w, std::string_view control, std::string_view text) = 0;
    virtual void set_checked(reader_window w, std::string_view control, bool on) = 0;
    virtual void set_enabled(reader_window w, std::string_view control, bool on) = 0;
    virtual void set_visible(reader_window w, std::string_view control, bool on) = 0;
    // The item index of a radio group, combo box or list; an index the list lacks does nothing.
    virtual void set_index(reader_window w, std::string_view control, int index) = 0;
    // Rows and columns of a grid or value-list editor (heading row included); 0 without one.
    virtual int row_count(reader_window w, std::string_view grid) = 0;
    virtual int column_count(reader_window w, std::string_view grid) = 0;
    virtual void set_cell(reader_window w, std::string_view grid, int column, int row, std::string_view text) = 0;
    // One of the one-page panel's implementation buttons (0 lumped, 1 active, 2 switched
    // capacitor, 3 digital, 4 distributed), pressed for the file.
    virtual void press_implementation(int implementation) = 0;
    // One more line at the end of a memo.
    virtual void append_line(reader_window w, std::string_view memo, std::string_view text) = 0;
    // The zeros dialog's two computed totals ("Zeronordertot", "Zeronseqtot").
    virtual void set_zero_totals(int total_order, int sequence_total) = 0;
    // The line of a plain design value (a key with a rule of its own) has just set it. Later
    // lines may run handlers that derive the value again from the controls; a sink that wants
    // the file's value keeps it here.
    virtual void value_read(std::string_view /*key*/) {}
};

// A sink over windows' controls found by name (the platform's control model, no Qt). Setting a
// control runs its handler as a user's change would.
class component_sink : public design_reader_sink {
public:
    component_sink(TComponent* main, TComponent* panel, TComponent* zeros) : windows_{main, panel, zeros} {}
    bool has_window(reader_window w) override { return window(w) != nullptr; }
    void set_text(reader_window w, std::string_view control, std::string_view text) override;
    void set_checked(reader_window w, std::string_view control, bool on) override;
    void set_enabled(reader_window w, std::string_view control, bool on) override;
    void set_visible(reader_window w, std::string_view control, bool on) override;
    void set_index(reader_window w, std::string_view control, int index) override;
    int row_count(reader_window w, std::string_view grid) override;
    int column_count(reader_window w, std::string_view grid) override;
    void set_cell(reader_window w, std::string_view grid, int column, int row, std::string_view text) override;
    void append_line(reader_window w, std::string_view memo, std::string_view text) override;
    void press_implementation(int) override {}
    void set_zero_totals(int total_order, int sequence_total) override {
        zero_total_order = total_order;
        zero_sequence_total = sequence_total;
    }
    int zero_total_order = 0;
    int zero_sequence_total = 0;

protected:
    TComponent* window(reader_window w) const { return windows_[static_cast<int>(w)]; }
    TComponent* find(reader_window w, std::string_view control) const;

private:
    std::array<TComponent*, 3> windows_;
};

// The sizes of the controls the reading sets: the design-file check (design_check.h) holds item indexes and grid cells to
// them. A window the reading has no controls of answers false; a control a window lacks -1.
class design_control_sizes {
public:
    virtual ~design_control_sizes() = default;
    virtual bool has_window(reader_window w) = 0;
    virtual int item_count(reader_window w, std::string_view control) = 0;
    virtual int row_count(reader_window w, std::string_view grid) = 0;
    virtual int column_count(reader_window w, std::string_view grid) = 0;
};

// The sizes of a component sink's windows' controls, for the design-file check.
class component_sizes : public design_control_sizes {
public:
    component_sizes(TComponent* main, TComponent* panel, TComponent* zeros) : sink_(main, panel, zeros) {}
    bool has_window(reader_window w) override { return sink_.has_window(w); }
    int item_count(reader_window w, std::string_view control) override;
    int row_count(reader_window w, std::string_view grid) override { return sink_.row_count(w, grid); }
    int column_count(reader_window w, std::string_view grid) override { return sink_.column_count(w, grid); }

private:
    class finder : public component_sink {
    public:
        using component_sink::component_sink;
        using component_sink::find;
    };
    finder sink_;
};

// The saved place of one result window (0 height: none saved).
struct saved_geometry {
    int height = 0, width = 0, top = 0, left = 0;
};

inline constexpr int lumped_window_slots = 9;
inline constexpr int active_window_slots = 20;

// What one reading keeps for the stages after the loop, at its start values.
struct design_read_state {
    // Header and version.
    double file_version = 0.0;
    bool has_product_header = false;
    int file_minor = 0;
    // Filter class as saved.
    int filter_class_code = 0;
    int filter_class_index = 0;
    int filter_class_count = 6;
    // Result-window places by slot.
    std::array<saved_geometry, lumped_window_slots> cir_windows{};
    std::array<saved_geometry, lumped_window_slots> trn_windows{};
    std::array<saved_geometry, active_window_slots> act_windows{};
    // Specification values applied after the loop.
    int saved_stopband_index = 0;
    std::string saved_orderhi_text;
    bool saved_passloss_flag = false;
    int saved_norderhi = -1;
    // Zeros: a "zerossor" line was read.
    bool zerossor_seen = false;
    // The matching grids are emptied by their first line.
    bool zgrid_clear_pending = true;
    bool ztgrid_clear_pending = true;
    // The four complex-termination grids likewise.
    std::array<bool, 4> termination_grid_clear_pending{true, true, true, true};
    // Distributed page: the unit the file's lengths are written in, and the topology by name.
    int saved_units = 0;
    bool units_seen = false;
    std::string saved_topology_text;
    bool topology_text_seen = false;
    int saved_topology_index = -1;  // the list's item index, for a list saved hidden (no text)
    // The one-page panel: open when saved, and its five topology texts.
    bool basic_panel_flag = false;
    std::string basic_topo_text, basic_topo_trn_text, basic_topo_act_text, basic_topo_swt_text,
        basic_topo_dig_text;
    // The zeros dialog's two totals as read.
    int zero_total_order = 0;
    int zero_sequence_total = 0;
    // The plain keys of the design values the file gave (those with a rule of their own).
    std::unordered_set<std::string> values_read;
    // The bytes of a design value as its line left it, by key, for the values the sink keeps
    // (design_reader_sink::value_read).
    std::unordered_map<std::string, std::string> value_bytes_read;
    // Lines the reader took as keys of its table (a file with none is no design file), and of
    // them the lines of the transfer-function records.
    int matched_lines = 0;
    int transfer_lines = 0;
    // The options page and its options box were showing when the reading began.
    bool options_page_was_open = false;
    // "ENDOFDATA" was read.
    bool stop_reading = false;
    // The length unit the panel's lengths are shown in (0 m, 1 Ft, 2 In, 3 mil).
    int panel_unit = 0;
    // The transfer-function and pole-zero windows as saved.
    transfer_windows windows;
    // The circuit windows' records, option blocks, list and captions as read.
    window_records circuit_windows;
};

// One line (its end removed) through the key table.
void read_design_line(std::string_view line, design_reader_sink& sink, design_read_state& state);

// Every line of the bytes, until their end or "ENDOFDATA". Returns the number of lines the key
// table took.
int read_design_text(std::string_view bytes, design_reader_sink& sink, design_read_state& state);

// Applies the transfer-function lines of the bytes once more (those the key table does not take),
// then holds their counts: after the closing steps of a reading, which clear the computed
// results, the design keeps the transfer functions, sections, zero sets and plots the file holds.
// A file without that section ("ksval") changes nothing here.
void reapply_transfer_records(std::string_view bytes);

// Whether the bytes hold at least one line that a key of the table takes: a file that holds
// none is refused whole before anything of the current design changes.
bool holds_design_keys(std::string_view bytes);

// Holds every count a file gave within the capacity of its table (zero lists, multi-band
// tables, user data); run right after the loop, before any stage reads the counts.
void validate_design_counts();

// What the key table does with a line, for the design-file check: a control's text, check box,
// item index or visibility, or a rule of its own (`special`); none when no entry takes the line.
enum class design_key_act : std::uint8_t { none, text, check, index, visible, special };
struct design_key_target {
    design_key_act act = design_key_act::none;
    reader_window window = reader_window::main;
    std::string_view control;
};
design_key_target design_key_target_of(const design_line& line);

// The keys of the table, in table order, for tests: the literal, and whether it is compared on
// the key's name (an indexed key).
struct design_table_key {
    std::string_view key;
    bool indexed = false;
};
std::vector<design_table_key> design_table_keys();
// The table entry that takes a line with this whole key and name (the first entry in table
// order, by the table's lookup); -1 when none. `design_table_entry_linear` finds it by walking
// the table in order, as the comparison chain does.
int design_table_entry(std::string_view key, std::string_view name);
int design_table_entry_linear(std::string_view key, std::string_view name);

}  // namespace calvera::file

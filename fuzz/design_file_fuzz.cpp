// Fuzzes the design-file reader: any bytes through the design-file check, which runs the whole
// line loop against a sink that only checks what it is asked (every cell inside the sizes it
// reports, every window one of three), and a file the check takes through the rest of the
// reading: the count checks, the window records and the upgrades of older files. A file is refused or whole: one the check takes has
// every record closed and every count within its table as read (nothing for the count checks to
// hold), and cut before its announced end line, or at a line end the input picks, it is refused.
// Every index the reader used stayed inside its table (the sanitizers see any step outside).
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "design/user_time_data.h"
#include "file/design_check.h"
#include "file/design_reader.h"
#include "file/line_grammar.h"
#include "file/design_upgrades.h"

namespace {

using namespace calvera::file;

// Grids of the sizes the main window gives them; a cell outside is a fault of the reader.
class checking_sink final : public design_reader_sink {
public:
    bool has_window(reader_window) override { return true; }
    void set_text(reader_window, std::string_view, std::string_view) override {}
    void set_checked(reader_window, std::string_view, bool) override {}
    void append_line(reader_window, std::string_view, std::string_view) override {}
    void set_enabled(reader_window, std::string_view, bool) override {}
    void set_visible(reader_window, std::string_view, bool) override {}
    void set_index(reader_window, std::string_view, int) override {}
    int row_count(reader_window, std::string_view grid) override { return grid == "ZTgrid" ? 200 : 150; }
    int column_count(reader_window, std::string_view grid) override { return grid == "Zgrid" ? 5 : 3; }
    void set_cell(reader_window w, std::string_view grid, int column, int row, std::string_view) override {
        if (row < 0 || column < 0 || row >= row_count(w, grid) || column >= column_count(w, grid)) __builtin_trap();
    }
    void press_implementation(int i) override {
        if (i < 0 || i > 4) __builtin_trap();
    }
    void set_zero_totals(int, int) override {}
};

// The main window's lists and grids as the program builds them.
class window_sizes final : public design_control_sizes {
public:
    bool has_window(reader_window) override { return true; }
    int item_count(reader_window, std::string_view control) override { return control == "FilType" ? 12 : -1; }
    int row_count(reader_window, std::string_view grid) override { return grid == "ZTgrid" ? 200 : 150; }
    int column_count(reader_window, std::string_view grid) override { return grid == "Zgrid" ? 5 : 3; }
};

// The byte at which the line holding the end line starts (npos without one), and the byte after
// the line that announces it (npos without one before the end line).
struct end_of_design {
    std::size_t end_line = std::string_view::npos;
    std::size_t announced = std::string_view::npos;
};
end_of_design find_end(std::string_view bytes) {
    end_of_design e;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t next = bytes.find('\n', at);
        if (next == std::string_view::npos) next = bytes.size();
        const std::string_view line = bytes.substr(at, next - at);
        if (line.substr(0, end_line_key.size() + 1) == std::string(end_line_key) + "=") {
            e.end_line = at;
            return e;
        }
        if ((line == "EndLine=ENDOFDATA" || line == "EndLine=ENDOFDATA\r") && e.announced == std::string_view::npos)
            e.announced = next + 1;
        at = next + 1;
    }
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    window_sizes sizes;
    design_read_state state;
    checking_sink sink;
    if (const std::optional<design_refusal> refused = check_design_file(bytes, sizes, false, &state, &sink)) {
        if (refused->reason.empty()) __builtin_trap();  // a refusal says why
        return 0;
    }
    // Taken: cut before the end line it announces, or at a line end the input picks, it is refused.
    const end_of_design end = find_end(bytes);
    if (end.announced != std::string_view::npos) {
        if (end.end_line == std::string_view::npos) __builtin_trap();
        if (!check_design_file(bytes.substr(0, end.end_line), sizes, false)) __builtin_trap();
        // A line end between the announcement and the end line.
        if (end.end_line > end.announced) {
            const std::size_t pick = end.announced + (data[0] * 131u + size) % (end.end_line - end.announced);
            const std::size_t cut = bytes.rfind('\n', pick);
            if (cut != std::string_view::npos && cut + 1 >= end.announced &&
                !check_design_file(bytes.substr(0, cut + 1), sizes, false))
                __builtin_trap();
        }
    }
    // The check's own reading (its loop is the reading's): whole, every record closed, every count within its table as the file gave it.
    for (int open : state.circuit_windows.open_lumped)
        if (open != 0) __builtin_trap();
    for (int open : state.circuit_windows.open_line)
        if (open != 0) __builtin_trap();
    const int counts[] = {zeros.or, zeross.or, ntpass, Rdata.or};
    if (!transfer_count_fault().empty()) __builtin_trap();
    validate_design_counts();
    const int held[] = {zeros.or, zeross.or, ntpass, Rdata.or};
    for (std::size_t i = 0; i < std::size(counts); ++i)
        if (counts[i] != held[i]) __builtin_trap();
    if (zeros.or < 0 || zeros.or >= zero_table_capacity || zerosraw.or < 0 || zerosraw.or >= zero_table_capacity ||
        zeross.or < 0 || zeross.or >= zero_table_capacity)
        __builtin_trap();
    if (ntpass < 0 || ntpass > 7) __builtin_trap();
    if (Rdata.or < -1 || Rdata.or >= user_data_max_samples) __builtin_trap();
    // The counts of the transfer-function records are within their tables, and writing what was
    // read stays within them.
    for (const poly2l* f : {&ks, &gs, &gsproto, &gsproto_cir, &roproto, &ro, &zs, &gslcl, &gz, &gzdef, &gzlcl})
        if (f->num.or < -1 || f->num.or > polyl::max_order || f->den.or < -1 || f->den.or > polyl::max_order)
            __builtin_trap();
    for (const polyml* m : {&gsms, &gsmp, &gzms, &gzmp, &robiq, &gsmslcl, &gsmplcl, &gsprotoms, &gsprotomp, &gzmsdef,
                            &gzmpdef})
        if (m->npol < 0 || m->npol > polyml::max_section) __builtin_trap();
    for (const rootl* z : {&allzero, &gprzero, &gsallzero})
        if (z->or < 0 || z->or > rootl::max_count) __builtin_trap();
    // The circuit windows' records: every staged circuit and count addresses a slot of its
    // table, every open block a slot that exists, and applying them stays within the tables.
    const window_records& w = state.circuit_windows;
    for (const auto& [at, c] : w.circuits)
        if (at < 0 || at >= lumped_record_kinds * window_record_slots || (at < window_record_slots && at > 1))
            __builtin_trap();
    for (const auto& [at, count] : w.resonator_counts)
        if (at < 0 || at >= int{variant_count} * int{role_count} * window_record_slots) __builtin_trap();
    for (int slot : w.open_lumped)
        if (slot < 0 || slot >= window_record_slots) __builtin_trap();
    for (int slot : w.open_line)
        if (slot < 0 || slot >= window_record_slots) __builtin_trap();
    for (const std::string& caption : w.lumped_captions)
        if (caption.size() >= window_caption_room) __builtin_trap();
    apply_window_records(w, design_objects());
    // The upgrades of older files, for the age the file gave, over what was read.
    const file_age age{state.file_version, state.file_minor, state.has_product_header};
    upgrade_early_records(age);
    complete_lumped_views(design_objects(), state.has_product_header, state.file_version);
    upgrade_middle_records(age);
    complete_default_views(design_objects(), state.has_product_header, state.file_version);
    upgrade_late_records(age);
    for (const circuit_table* t : {&cir, &cir_def, &cir_bas, &cirb, &cir_defb, &cir2b, &cir_def2b})
        for (const circuit& c : *t)
            if (c.nele < -1 || c.nele > circuit::max_elements) __builtin_trap();
    for (const auto& variant : design_objects().variant_tables)
        for (const auto& role : variant)
            for (const circuit& c : role)
                if (c.nele < -1 || c.nele > circuit::max_elements) __builtin_trap();
    transfer_windows shown = state.windows;
    shown.gsfunc_shown = shown.gsplane_shown = shown.gzplane_shown = shown.gzfunc_shown = true;
    (void)transfer_function_text(shown);
    (void)discrete_window_text(shown);
    (void)user_data_text();
    (void)holds_design_keys(bytes);
    return 0;
}

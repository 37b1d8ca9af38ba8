// Fuzzes the design-file reader: any bytes through the whole line loop against a sink that only
// checks what it is asked (every cell inside the sizes it reports, every window one of three),
// then the count checks, the window records and the upgrades of older files. Afterwards every count lies within its table, and every index the
// reader used stayed inside its table (the sanitizers see any step outside).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "design/user_time_data.h"
#include "file/design_reader.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checking_sink sink;
    design_read_state state;
    read_design_text(bytes, sink, state);
    validate_design_counts();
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

// Fuzzes the line grammar of the settings and design files and the start-up settings file's
// key dispatch: every line handed on is UTF-8 without a line end, every key is non-empty with
// no "=" after its first character, an index without "[" in the key is the row before, and
// no line names a cell outside its control or an item outside its list, for the dialog's
// reader and the main window's alike.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "file/line_grammar.h"
#include "file/settings_file.h"

namespace {

using namespace calvera::file;

// A window whose grids and lists have fixed sizes; any call outside them traps.
class checking_target final : public settings_target {
public:
    int item_count(const settings_key&) override { return 5; }
    int row_count(const settings_key& k) override { return k.control == "MagGrid" ? 100 : 8; }
    int column_count(const settings_key& k) override { return k.control == "Zgrid" ? 5 : 3; }
    void set_index(const settings_key& k, int index) override {
        if (index < -1 || index >= 5) __builtin_trap();
        if (k.dialog == reading::clamped_index && index < 0) __builtin_trap();
    }
    void set_tick(const settings_key&, std::string_view control, bool) override {
        if (control.empty()) __builtin_trap();
    }
    void set_text(const settings_key&, std::string_view) override {}
    void set_cell(const settings_key& k, int column, int row, std::string_view) override {
        if (row < 1 || row >= row_count(k) || column < 0 || column >= column_count(k)) __builtin_trap();
    }
    void clear_grid(const settings_key&) override {}
    void set_dielectric(std::string_view text) override {
        if (text.find('\n') != std::string_view::npos) __builtin_trap();
    }
    void set_material(int) override {}
    void set_member(const settings_key& k, std::string_view) override {
        if (k.owner != key_owner::member) __builtin_trap();
    }
    void set_limit(const settings_key&, double) override {}
    void set_option(const settings_key&, int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int row = 0;
    for (const std::string& line : text_lines(text)) {
        if (!is_valid_utf8(line) || line.find('\n') != std::string::npos) __builtin_trap();
        if (const auto s = split_settings_line(line, row)) {
            // The "=" is looked for from the second character: a key may begin with one.
            if (s->key.empty() || s->key.find('=', 1) != std::string::npos) __builtin_trap();
            if (s->key.size() + 1 + s->value.size() != line.size()) __builtin_trap();
            if (s->base_key == s->key && s->key.find('[', 1) == std::string::npos && s->row != row) __builtin_trap();
            row = s->row;
        }
        if (const auto d = split_design_line(line)) {
            if (d->key.empty() || d->key.find('=') != std::string::npos) __builtin_trap();
            if (d->name.size() > d->key.size()) __builtin_trap();
            if (d->key.find('[') == std::string::npos && d->index != -1) __builtin_trap();
        }
    }
    // Key dispatch through both readers, in every length unit the first byte picks.
    const int unit = size > 0 ? data[0] % 4 : 0;
    checking_target dialog_window, main_window;
    settings_reader dialog(dialog_window, settings_reader_kind::dialog, unit);
    settings_reader main(main_window, settings_reader_kind::main_window, unit);
    dialog.read_text(text);
    main.read_text(text);
    return 0;
}

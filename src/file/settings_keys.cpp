/*
 * Builds a constant key table by expanding the KEY lines of settings_keys.inc, and finds rows in
 * it by a linear search in which is_indexed picks whether the whole key or the base key is
 * compared.
 */
#include "file/settings_keys.h"

namespace calvera::file {

namespace {

constexpr settings_key keys[] = {
#define KEY(order, key, kind, owner, control, dialog, main, written)                                            \
    {order, key, value_kind::kind, key_owner::owner, control, reading::dialog, reading::main, written_when::written},
#include "file/settings_keys.inc"
#undef KEY
};

}  // namespace

std::span<const settings_key> settings_keys() { return keys; }

bool is_indexed(value_kind kind) {
    switch (kind) {
        case value_kind::impedance_rows:
        case value_kind::magnitude_rows:
        case value_kind::requirement_pair:
        case value_kind::editor_rows:
        case value_kind::saved_requirement_rows: return true;
        default: return false;
    }
}

const settings_key* find_settings_key(std::string_view key, std::string_view base_key) {
    for (const settings_key& k : keys) {
        // The version row takes no part in the search, so its key finds another row of that name
        // or nullptr.
        if (k.kind == value_kind::version) continue;
        if (k.key == (is_indexed(k.kind) ? base_key : key)) return &k;
    }
    return nullptr;
}

}  // namespace calvera::file

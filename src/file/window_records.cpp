#include "file/window_records.h"

#include "file/active_record.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "design/design_state.h"
#include "file/circuit_record.h"
#include "file/param_record.h"
#include "file/design_reader.h"
#include "file/record_keys.h"
#include "file/transline_record.h"
#include "file/window_option_keys.h"
#include "numeric/constants.h"
#include "synth/coupled_resonator_variants.h"
#include "synth/coupled_resonators.h"
#include "synth/tail_append.h"
#include "numeric/number_text.h"

namespace calvera::file {

namespace {

constexpr std::string_view lumped_prefixes[lumped_record_kinds] = {"cir_raw", "cir_bas", "cir",      "cir_def",
                                                                   "cirb",    "cir_defb", "cir2b", "cir_def2b"};
constexpr std::string_view line_prefixes[line_record_kinds] = {"trn_bas", "trn", "trn_def", "trnb", "trn_defb"};
constexpr int raw_kind = 0;

// What a header's kind name stands for.
enum class header_kind : std::uint8_t { lumped, resonator, no_effect, line, line_only };
struct header_meaning {
    header_kind kind;
    int index = 0;  // lumped or line kind; resonator: variant * 6 + role
};

std::string upper(std::string_view prefix) {
    std::string out(prefix);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

const std::unordered_map<std::string, header_meaning>& header_names() {
    static const auto names = [] {
        std::unordered_map<std::string, header_meaning> m;
        for (int k = 0; k < lumped_record_kinds; ++k) m.emplace(upper(lumped_prefixes[k]), header_meaning{header_kind::lumped, k});
        // The coupled-resonator families by their header spelling, and the suffixes by role.
        const std::pair<const char*, circuit_variant> families[] = {
            {"RES", variant_res},     {"LRES", variant_Lres},     {"MRES", variant_Mres},
            {"ERES", variant_Eres},   {"ELRES", variant_ELres},   {"EMRES", variant_EMres},
            {"ESRES", variant_ESres}, {"ESLRES", variant_ESLres}, {"ESMRES", variant_ESMres}};
        const std::pair<const char*, circuit_role> roles[] = {{"", role_working}, {"_DEF", role_def},
                                                              {"B", role_b},      {"_DEFB", role_defb},
                                                              {"2B", role_2b},    {"_DEF2B", role_def2b}};
        for (const auto& [family, variant] : families)
            for (const auto& [suffix, role] : roles)
                m.emplace(std::string("CIR") + family + suffix, header_meaning{header_kind::resonator, static_cast<int>(variant) * role_count + static_cast<int>(role)});
        for (const char* tube : {"MIN", "ALTL", "ALTC", "ALTP", "ALTT"})
            for (const char* suffix : {"", "B", "2B", "_DEF", "_DEFB", "_DEF2B"})
                m.emplace(std::string("CIRTUB") + tube + suffix, header_meaning{header_kind::no_effect});
        for (const char* cross : {"CIRCROSSA", "CIRCROSSB", "CIRCROSSC", "CIRCROSSA_DEF", "CIRCROSSB_DEF", "CIRCROSSC_DEF"})
            m.emplace(cross, header_meaning{header_kind::no_effect});
        for (int k = 0; k < line_record_kinds; ++k) m.emplace(upper(line_prefixes[k]), header_meaning{header_kind::line, k});
        m.emplace("TRNBRES", header_meaning{header_kind::line_only});
        for (const char* family : {"RES", "ERES", "LRES", "ELRES", "PARRES", "PARERES"})
            for (const char* suffix : {"", "_DEF", "B", "_DEFB"})
                m.emplace(std::string("TRN") + family + suffix, header_meaning{header_kind::line_only});
        return m;
    }();
    return names;
}

// The slot a header's last character addresses, or -1: "0" … "8"; the raw pair "1" and "2"
// (its entries 0 and 1).
int header_slot(char last, bool raw) {
    if (last < '0' || last > '8') return -1;
    const int digit = last - '0';
    if (raw) return digit == 1 || digit == 2 ? digit - 1 : -1;
    return digit;
}

bool in_window_slots(int n) { return n >= 0 && n < window_record_slots; }
bool flag_of(std::string_view v) { return parse_int(v) != 0; }

// A header line; true when the key is one (whether its slot exists or not).
bool read_header(const design_line& l, window_records& r) {
    if (l.key.size() < 2 || l.index >= 0 || l.key.find('[') != std::string::npos) return false;
    const auto& names = header_names();
    const auto it = names.find(l.key.substr(0, l.key.size() - 1));
    if (it == names.end()) return false;
    const header_meaning& m = it->second;
    const bool raw = m.kind == header_kind::lumped && m.index == raw_kind;
    const int slot = header_slot(l.key.back(), raw);
    if (slot < 0) return true;
    switch (m.kind) {
        case header_kind::lumped: {
            const auto [c, fresh] = r.circuits.try_emplace(m.index * window_record_slots + slot);
            if (fresh) start_circuit_record(c->second);
            c->second.nele = parse_int(l.value);
            // The raw pair's records are numbered 1 and 2: the open mark is the record number.
            const int number = raw ? slot + 1 : slot;
            r.open_lumped[static_cast<std::size_t>(m.index)] = number;
            break;
        }
        case header_kind::resonator: r.resonator_counts[m.index * window_record_slots + slot] = parse_int(l.value); break;
        case header_kind::no_effect: break;
        case header_kind::line:
            r.open_line[static_cast<std::size_t>(m.index)] = slot;
            if (slot > 0) {
                // A block read again for the same slot starts from a cleared circuit.
                auto& staged = r.line_circuits[m.index * window_record_slots + slot];
                if (!staged) staged = std::make_shared<transline>();
                start_transline_record(*staged);
            }
            [[fallthrough]];
        case header_kind::line_only:
            if (slot > 0) r.line_window_loaded[static_cast<std::size_t>(slot)] = true;
            break;
    }
    return true;
}

constexpr option_key<cir_init> lumped_option_keys[] = {
    {"lcirinitsigdig", &cir_init::sigdig},          {"lcirinitzoom", nullptr, &cir_init::zoom},
    {"lcirinitbalcheck", nullptr, &cir_init::balcheck}, {"lcirinitbal2check", nullptr, &cir_init::bal2check},
    {"lcirinitdispres", nullptr, &cir_init::dispres},   {"lcirinitparcheck", nullptr, &cir_init::parcheck},
    {"lcirinitlohimid", &cir_init::lohimid},
};

constexpr option_key<act_init> active_option_keys[] = {
    {"_initzoom", nullptr, &act_init::zoom}, {"_initsigdig", &act_init::sigdig}, {"_initipart", &act_init::ipart},
    {"_initicap", &act_init::icap},          {"_initicomp", &act_init::icomp},   {"_initldispres", nullptr, &act_init::ldispres},
};

// Stores the value into the member the key names; true when the key is one of the table's.
template <class Block, std::size_t N>
bool store_option(const option_key<Block> (&keys)[N], std::string_view name, std::string_view value, Block* block) {
    for (const option_key<Block>& k : keys) {
        if (k.name != name) continue;
        if (block == nullptr) return true;  // an index outside the blocks: taken, nothing stored
        if (k.number != nullptr)
            block->*k.number = parse_int(value);
        else
            block->*k.flag = flag_of(value) ? 1 : 0;
        return true;
    }
    return false;
}

template <class Block, std::size_t N>
bool indexed_option(const option_key<Block> (&keys)[N], const design_line& l, std::array<Block, window_record_slots>& blocks) {
    Block* block = in_window_slots(l.index) ? &blocks[static_cast<std::size_t>(l.index)] : nullptr;
    return store_option(keys, l.name, l.value, block);
}

// The lumped block that takes lines: the first open kind in routing order.
bool route_lumped(const design_line& l, window_records& r) {
    for (int k = 0; k < lumped_record_kinds; ++k) {
        const int number = r.open_lumped[static_cast<std::size_t>(k)];
        if (number == 0) continue;
        const int slot = k == raw_kind ? number - 1 : number;
        if (const auto c = r.circuits.find(k * window_record_slots + slot); c != r.circuits.end())
            parse_circuit_key(l, lumped_prefixes[k], c->second);
        if (l.key == std::string(lumped_prefixes[k]) + "end") r.open_lumped[static_cast<std::size_t>(k)] = 0;
        return true;
    }
    return false;
}

// The keys that begin with "trn": the caption, the option keys, then the open block, whose
// lines fill the slot's staged circuit until the block's end line.
bool read_line_window_key(const design_line& l, window_records& r) {
    if (l.key.compare(0, 3, "trn") != 0) return false;
    constexpr std::string_view caption_key = "trn_defTRN_CAP";
    if (l.key.compare(0, caption_key.size(), caption_key) == 0) {
        const int n = parse_int(std::string_view(l.key).substr(caption_key.size()));
        if (in_window_slots(n) && r.line_window_loaded[static_cast<std::size_t>(n)]) {
            char room[window_caption_room];
            copy_text(room, sizeof room, l.value);
            r.line_captions[static_cast<std::size_t>(n)] = room;
            r.line_caption_given[static_cast<std::size_t>(n)] = true;
        }
        return true;
    }
    if (indexed_option(line_option_keys, l, r.line_options)) return true;
    for (int k = 0; k < line_record_kinds; ++k) {
        const int slot = r.open_line[static_cast<std::size_t>(k)];
        if (slot == 0) continue;
        if (const auto c = r.line_circuits.find(k * window_record_slots + slot); c != r.line_circuits.end() && c->second)
            parse_transline_key(l, line_prefixes[k], *c->second);
        if (l.key == std::string(line_prefixes[k]) + "end") {
            r.open_line[static_cast<std::size_t>(k)] = 0;
            if (const auto c = r.line_circuits.find(k * window_record_slots + slot); c != r.line_circuits.end() && c->second)
                validate(*c->second);
        }
        return true;
    }
    return false;
}

// The window number after a key's fixed head, `digits` characters at most; -1 when the key
// does not begin with the head.
int number_after(std::string_view key, std::string_view head, std::size_t digits) {
    if (key.compare(0, head.size(), head) != 0) return -1;
    return parse_int(key.substr(head.size(), digits));
}

bool read_lumped_list(const design_line& l, window_records& r) {
    if (const int n = number_after(l.key, "ShowCircuit", 7); l.key.starts_with("ShowCircuit")) {
        if (in_window_slots(n)) r.show_circuit[static_cast<std::size_t>(n)] = true;
        return true;
    }
    if (const int n = number_after(l.key, "Circap", 3); l.key.starts_with("Circap")) {
        if (in_window_slots(n)) {
            char room[window_caption_room];
            copy_text(room, sizeof room, l.value);
            r.lumped_captions[static_cast<std::size_t>(n)] = room;
        }
        return true;
    }
    if (l.key.starts_with("Trncap")) return true;
    if (const int n = number_after(l.key, "resdef", 3); l.key.starts_with("resdef")) {
        if (in_window_slots(n)) r.restore_shown[static_cast<std::size_t>(n)] = flag_of(l.value) ? 1 : 0;
        return true;
    }
    return false;
}

// ---- the active and switched-capacitor pages ----

constexpr page_key page_keys[] = {
    {"Orout", "Orout", page_act::text},         {"Orin", "Orin", page_act::text},
    {"Ocin", "Ocin", page_act::text},           {"Crshuntnew", "Crshunt", page_act::text},
    {"Cqadef", "Cqadef", page_act::text},       {"Crsadef", "Crsadef", page_act::text},
    {"Crpadef", "Crpadef", page_act::text},     {"Ogain", "Ogain", page_act::text},
    {"Obw", "Obw", page_act::text},             {"OpAmpSelect", "OpAmpSelect", page_act::index},
    {"Oideal", "Oideal", page_act::check},      {"Rideal", "Rideal", page_act::check},
    {"Cideal", "Cideal", page_act::check},      {"Again", "Again", page_act::text},
    {"Arcon", "Arcon", page_act::text},         {"Acomp", "Acomp", page_act::text},
    {"Afingain", "Afingain", page_act::check},  {"Anofirst", "Anofirst", page_act::check},
    {"Anosecond", "Anosecond", page_act::check}, {"hilostages", "HiLoStages", page_act::check},
    {"TopCaps", "TopCaps", page_act::check},    {"LeapMinOp", "LeapMinOp", page_act::check},
    {"LeapAlt", "LeapAlt", page_act::check},    {"LeapOpt", "LeapOpt", page_act::check},
    {"fdnrhilo", "FDNRhilo", page_act::index},  {"BTalt", "BTalt", page_act::check},
    {"NTeven", "NTeven", page_act::check},      {"Acompyes", "Acompyes", page_act::check},
    {"PosPart", "PosPart", page_act::check},    {"Tcaps", "Tcaps", page_act::check},
    {"Aquen", "Aquen", page_act::index},
    {"SWrout", "SWrout", page_act::text},       {"SWrin", "SWrin", page_act::text},
    {"SWcin", "SWcin", page_act::text},         {"SWgain", "SWgain", page_act::text},
    {"SWslew", "SWslew", page_act::text},       {"SWclip", "SWclip", page_act::text},
    {"SWideal", "SWideal", page_act::check},    {"SwitchType", "SwitchType", page_act::index},
    {"SwDigital", "SwDigital", page_act::index}, {"Sgain", "Sgain", page_act::text},
    {"Sccon", "Sccon", page_act::text},         {"Srate", "Srate", page_act::text},
    {"Sfingain", "Sfingain", page_act::check},  {"MinCap", "MinCap", page_act::check},
    {"Snofirst", "Snofirst", page_act::check},  {"Shilostages", "SHiLoStages", page_act::check},
    {"Lanalog", "Lanalog", page_act::check},    {"SwAlias", "SwAlias", page_act::check},
};

bool read_active_page_key(const design_line& l, window_records& r, design_reader_sink* sink) {
    constexpr reader_window main = reader_window::main;
    if (l.key == "ActType") {
        r.active_code = parse_int(l.value);
        // The op-amp topology's item of "Active Implementation", whose choice gives the code
        // back (the switched-capacitor structure has its own key).
        static constexpr int items_by_code[] = {0, 1, 3, 4, 6, 7, 2, 5, 8};
        if (sink && r.active_code >= 0 && r.active_code < static_cast<int>(std::size(items_by_code)))
            sink->set_index(main, "ActType", items_by_code[r.active_code]);
        return true;
    }
    if (l.key == "Crshunt") {
        // The older form holds half the capacitance the box shows.
        const long double half = parse_value(l.value);
        if (sink) sink->set_text(main, "Crshunt", half != 0 ? format_value(2 * half, 4, false, "F") : l.value);
        return true;
    }
    for (const page_key& k : page_keys) {
        if (k.key != l.key) continue;
        if (!sink) return true;
        switch (k.act) {
            case page_act::text: sink->set_text(main, k.control, l.value); break;
            case page_act::check: sink->set_checked(main, k.control, flag_of(l.value)); break;
            case page_act::index: sink->set_index(main, k.control, parse_int(l.value)); break;
        }
        return true;
    }
    return false;
}

// The active window records: the record's first line ("Tom1act=") creates its window's circuits;
// a line of the window's option block fills the block; any other line of the record goes to the
// working circuit under the record's name and to the synthesised circuit under the name and
// "_def". A line before the record's first line changes no circuit; a second first line creates
// nothing new.
bool read_active_record(const design_line& l, window_records& r, const design_read_context& context) {
    const std::string_view key = l.key;
    for (const active_record_row& row : active_record_rows()) {
        if (!key.starts_with(row.name) && !key.starts_with(row.option_stem)) continue;
        if (key.starts_with(row.option_stem) &&
            store_option(active_option_keys, key.substr(row.option_stem.size()), l.value,
                         &r.active_options[static_cast<std::size_t>(row.block)]))
            return true;
        const auto slot = static_cast<std::size_t>(row.slot);
        auto found = r.active_circuits.find(row.slot);
        if (key == row.name) {
            if (found != r.active_circuits.end()) return true;
            r.active_loaded[slot] = true;
            auto& pair = r.active_circuits[row.slot];
            for (auto& c : pair) {
                c = std::make_shared<Actcir>();
                // A new circuit is cleared: its record's block starts as every record's does
                // (start_active_record without the second clear of a megabyte of stages).
                start_param_block(c->param);
            }
            return true;
        }
        if (found == r.active_circuits.end()) return true;
        if (!parse_active_key(l, row.name, *found->second[0], context))
            parse_active_key(l, std::string(row.name) + "_def", *found->second[1], context);
        return true;
    }
    return false;
}

}  // namespace

const transline* staged_line_circuit(const window_records& r, int kind, int slot) {
    if (kind < 0 || kind >= line_record_kinds || slot < 1 || slot >= window_record_slots) return nullptr;
    const auto c = r.line_circuits.find(kind * window_record_slots + slot);
    return c == r.line_circuits.end() ? nullptr : c->second.get();
}

std::span<const page_key> active_page_keys() { return page_keys; }

int active_file_position(int slot) {
    for (const active_record_row& row : active_record_rows()) {
        if (row.slot != slot) continue;
        const auto at = std::find(active_file_order.begin(), active_file_order.end(), row.name);
        return at == active_file_order.end() ? 0 : static_cast<int>(at - active_file_order.begin()) + 1;
    }
    return 0;
}

std::string_view lumped_record_prefix(int kind) {
    return kind >= 0 && kind < lumped_record_kinds ? lumped_prefixes[kind] : std::string_view{};
}

std::string_view line_record_prefix(int kind) {
    return kind >= 0 && kind < line_record_kinds ? line_prefixes[kind] : std::string_view{};
}

const std::array<active_record_row, active_record_count>& active_record_rows() {
    static constexpr std::array<active_record_row, active_record_count> rows{{
        {"Tom1act", 0, "Tom1act", 0},      {"Tom2act", 1, "Tom2act", 1},   {"VCVSact", 2, "VCVSact", 2},
        {"BridgeTact", 3, "BridgeTact", 3}, {"Paraact", 4, "Paraact", 4},  {"GICact", 5, "GICact", 5},
        {"Akeract", 6, "Akeract", 6},      {"Leapact", 7, "Leapact", 7},   {"FDNRact", 8, "FDNRact", 8},
        {"SwCasact", 10, "Swcasact", 9},   {"SwParact", 11, "Swparact", 10}, {"SwLadact", 12, "Swladact", 11},
    }};
    return rows;
}

window_records::window_records() {
    const design_state& d = design_objects();
    std::copy(std::begin(d.lcirinit), std::end(d.lcirinit), lumped_options.begin());
    std::copy(std::begin(d.trninit), std::end(d.trninit), line_options.begin());
    std::copy(std::begin(d.active_blocks), std::end(d.active_blocks), active_options.begin());
}

namespace {

// The most response windows a file may reopen: every response of every circuit window.
constexpr std::size_t response_record_limit =
    static_cast<std::size_t>(response_window_kinds) * (2 * window_record_slots + active_table_slots);

constexpr std::string_view response_head = response_window_head;

// "CircuitResponse<kind><slot>_<n>=height,width,top,left"; a line naming no circuit window or no
// response, or past the limit, does nothing.
bool read_response_window(const design_line& l, window_records& r) {
    if (!l.key.starts_with(response_head)) return false;
    const std::string_view rest = std::string_view(l.key).substr(response_head.size());
    const std::size_t bar = rest.find('_');
    if (rest.empty() || bar == std::string_view::npos || bar < 2) return true;
    response_window_record w;
    w.kind = rest[0];
    w.slot = parse_int(rest.substr(1, bar - 1));
    w.which = parse_int(rest.substr(bar + 1));
    const bool slot_ok = w.kind == 'A' ? (w.slot >= 0 && w.slot < active_table_slots)
                                        : ((w.kind == 'L' || w.kind == 'T') && w.slot >= 1 && w.slot < window_record_slots);
    if (!slot_ok || w.which < 0 || w.which >= response_window_kinds) return true;
    int* fields[] = {&w.place.height, &w.place.width, &w.place.top, &w.place.left};
    std::string_view v = l.value;
    for (int* f : fields) {
        const std::size_t comma = v.find(',');
        *f = parse_int(v.substr(0, comma));
        v = comma == std::string_view::npos ? std::string_view() : v.substr(comma + 1);
    }
    if (r.responses.size() < response_record_limit) r.responses.push_back(w);
    return true;
}

}  // namespace

bool read_window_record_line(const design_line& l, window_records& r, design_reader_sink* sink) {
    if (read_header(l, r)) return true;
    if (read_response_window(l, r)) return true;
    if (l.key.starts_with("lcirinit") && indexed_option(lumped_option_keys, l, r.lumped_options)) return true;
    if (route_lumped(l, r)) return true;
    if (read_line_window_key(l, r)) return true;
    if (read_lumped_list(l, r)) return true;
    if (read_active_page_key(l, r, sink)) return true;
    return read_active_record(l, r, current_file_context);
}

void apply_window_records(const window_records& r, design_state& d) {
    for (const auto& [at, staged] : r.circuits) {
        const int kind = at / window_record_slots;
        const auto slot = static_cast<std::size_t>(at % window_record_slots);
        circuit c = staged;
        validate(c);
        if (kind == raw_kind) {
            if (slot < std::size(d.cir_raw)) d.cir_raw[slot] = c;
            continue;
        }
        circuit_table* tables[] = {nullptr, &d.cir_bas, &d.cir, &d.cir_def, &d.cirb, &d.cir_defb, &d.cir2b, &d.cir_def2b};
        (*tables[kind])[slot] = c;
    }
    for (const auto& [at, count] : r.resonator_counts) {
        const int group = at / window_record_slots;
        const auto variant = static_cast<circuit_variant>(group / role_count);
        const auto role = static_cast<circuit_role>(group % role_count);
        d.variant_table(variant, role)[at % window_record_slots].nele = std::clamp(count, -1, circuit::max_elements);
    }
    std::copy(r.lumped_options.begin(), r.lumped_options.end(), std::begin(d.lcirinit));
    std::copy(r.line_options.begin(), r.line_options.end(), std::begin(d.trninit));
    std::copy(r.active_options.begin(), r.active_options.end(), std::begin(d.active_blocks));
    for (const auto& [slot, pair] : r.active_circuits)
        for (const auto& c : pair)
            if (c) validate(*c);
}

namespace {

bool empty_circuit(const circuit& c) { return c.nele <= 0; }

// A balanced copy that halves a series compound carrying a second tank over the two lines (as
// files written before such a compound stayed whole hold it) is another circuit than its ladder.
bool halves_second_tank(const circuit& b) {
    for (int i = 1; i <= std::min(b.nele, circuit::max_elements); ++i)
        if (b.typ[i] == circuit::compound && b.ori[i] == circuit::series && b.ltank2[i] != 0 &&
            (b.lbal[i] != 0 || b.lbal2[i] != 0))
            return true;
    return false;
}

// The coupled-resonator kinds in the order they are rebuilt: the kind, the end option of the
// transform (0 none, 1 end coupled, 2 swapped end), the pair of result forms it takes (0: forms
// 1 and 2, 1: forms 3 and 4, 2: the two tidied copies), whether its coupling value is taken from
// its own table (the swapped-end kinds pass none), and the form whose first orientation decides
// between the pair (the "M" kinds follow form 1, like the "C" kinds).
struct resonator_kind {
    circuit_variant variant;
    int end_option;
    int pair;
    bool own_coupling;
    int driving_form;
};
constexpr resonator_kind resonator_kinds[] = {
    {variant_res, 0, 0, true, 0},     {variant_Lres, 0, 1, true, 2},    {variant_Eres, 1, 0, true, 0},
    {variant_ESres, 2, 0, false, 0},  {variant_ELres, 1, 1, true, 2},   {variant_ESLres, 2, 1, false, 2},
    {variant_Mres, 0, 2, true, 0},    {variant_EMres, 1, 2, true, 0},   {variant_ESMres, 2, 2, false, 0}};

// Whether the default circuit of a slot is a band pass whose prototype values can be laid out
// again as coupled resonators.
bool resonator_forms_possible(const circuit& def) {
    if (!def.param.bpass) return false;
    const long long n = def.Gn;
    if (n >= circuit::group_size) return false;
    for (long long k = 1; k <= n; ++k)
        if (!(def.Gx[k] > 0)) return false;
    return true;
}

// The source resistances the forms are brought to: with impedance matching the equivalent
// sources the file kept per kind, else the prototype's source.
void set_equivalent_sources(circuit& proto, const std::array<circuit*, 6>& forms, design_state& d, int s) {
    if (proto.param.lamatchz) {
        const auto equ = [&](circuit_variant v) { return d.variant_table(v, role_working)[s].rgequ; };
        const long double by_form[] = {equ(variant_res), equ(variant_Eres), equ(variant_Lres),
                                       equ(variant_ELres), equ(variant_Lres), equ(variant_ELres)};
        for (int f = 0; f < 6; ++f) forms[static_cast<std::size_t>(f)]->rgequ = by_form[f];
    } else {
        d.variant_table(variant_res, role_working)[s].rgequ = proto.rg;
        for (circuit* f : forms) f->rgequ = proto.rg;
    }
}

// Which form of a pair stands for the slot's circuit: the orientation the slot's working
// circuit starts with, turned when the default circuit's terminations ask for the other end,
// and the form of the pair whose first orientation matches it.
bool take_second_form(const circuit& def, const circuit& working, const circuit& driving) {
    const bool unmatched_even = def.index % 2 == 0 && !working.param.lamatchz;
    int orientation = 1;
    if (working.ori[1] == 0)
        orientation = def.param.prg > def.param.prl && unmatched_even ? 1 : 0;
    else if (working.ori[1] == 1)
        orientation = def.param.prg < def.param.prl && unmatched_even ? 0 : 1;
    return driving.ori[1] != orientation;
}

void rebuild_resonator_forms(design_state& d, int s) {
    const circuit& def = d.cir_def[s];
    const circuit& base = d.cir_bas[s];
    auto work = std::make_unique<circuit[]>(8);
    circuit& proto = work[0];
    const std::array<circuit*, 6> forms{&work[1], &work[2], &work[3], &work[4], &work[5], &work[6]};
    circuit& chosen = work[7];

    const int n = static_cast<int>(std::llabs(static_cast<long long>(def.Gn)));
    proto.nele = n;
    proto.Gn = def.Gn;
    proto.param = def.param;
    proto.index = def.index;
    proto.ori1 = def.ori1;
    proto.ori[1] = def.ori[1];
    for (int k = 1; k <= n; ++k) proto.Gx[k] = def.Gx[k];
    proto.cbal = 0;
    proto.rl = base.rl;
    proto.rg = base.rg;
    proto.rgorg = base.rgorg;
    proto.rgequ = base.rgequ;
    if (proto.param.lamatchz) proto.rg = d.variant_table(variant_res, role_working)[s].rgequ;
    for (circuit* f : forms) f->nele = 0;
    set_equivalent_sources(proto, forms, d, s);

    // The first position of the default circuit that carries the all-pass tail.
    int tail = 0;
    for (int j = 1; j <= std::min(def.nele, circuit::max_elements) && tail == 0; ++j)
        if (def.lpas[j] || def.icoup[j] != 0) tail = j;

    for (const resonator_kind& kind : resonator_kinds) {
        const auto table = [&](circuit_role r) -> circuit& { return d.variant_table(kind.variant, r)[s]; };
        const double coupling = kind.own_coupling ? table(role_working).Cr : -1.0;
        const bool ok = apply_circuit_transform(proto, *forms[0], *forms[1], *forms[2], *forms[3], *forms[4],
                                                *forms[5], coupling, kind.end_option);
        // The first layout that stops says why the slot's forms are missing.
        if (!ok && slot_forms_failure(s).why == coupled_form_failure::none)
            slot_forms_failure(s) = {last_coupled_form_failure(), kind.end_option};
        circuit& first = *forms[static_cast<std::size_t>(2 * kind.pair)];
        circuit& second = *forms[static_cast<std::size_t>(2 * kind.pair + 1)];
        const double own_cr = table(role_working).Cr;
        if (kind.end_option == 2 && own_cr > 0) {
            for (circuit* c : {&first, &second}) {
                c->transform_end_sections(own_cr);
                c->Cr = own_cr;
            }
        }
        if (proto.param.lamatchz) set_equivalent_sources(proto, forms, d, s);
        if (proto.Gn < 0) {
            for (circuit* f : forms) {
                chosen.reverse_from(*f, false);
                *f = chosen;
                f->Gn = -std::abs(f->Gn);
            }
        }
        std::array<circuit*, tail_target_count> targets{};
        for (int t = 0; t < tail_target_count; ++t) targets[static_cast<std::size_t>(t)] = forms[static_cast<std::size_t>(t % 6)];
        append_circuit_tail(def, targets, tail);
        if (!ok) continue;

        const circuit& driving = *forms[static_cast<std::size_t>(kind.driving_form)];
        chosen = take_second_form(def, d.cir[s], driving) ? second : first;
        chosen.src = def.src;
        // The forms belong to the synthesis of the default circuit, and carry its time.
        std::copy(std::begin(def.timestamp), std::end(def.timestamp), std::begin(chosen.timestamp));
        lay_out_resonator_records(chosen,
                                  {table(role_working), table(role_def), table(role_b), table(role_defb), table(role_2b),
                                   table(role_def2b)},
                                  kind.end_option);
    }
}

}  // namespace

void complete_lumped_views(design_state& d, bool has_product_header, double file_version) {
    if (!has_product_header || !(file_version >= 8.1)) return;
    for (int s = 1; s < window_record_slots; ++s) {
        // A balanced copy of another circuit is built again, its second form with it.
        if (!empty_circuit(d.cir[s]) && halves_second_tank(d.cirb[s])) {
            d.cirb[s].clear();
            d.cir2b[s].clear();
        }
        if (empty_circuit(d.cirb[s]) && !empty_circuit(d.cir[s])) d.cirb[s] = circuit::prepare_display_copy(d.cir[s]);
        if (empty_circuit(d.cir2b[s]) && !empty_circuit(d.cir[s]))
            d.cir2b[s] = circuit::prepare_split_copy(d.cir[s], d.cirb[s]);
        if (empty_circuit(d.cir_def[s]) && !empty_circuit(d.cir[s])) d.cir_def[s] = d.cir[s];
    }
}

void complete_default_views(design_state& d, bool has_product_header, double file_version) {
    // Nothing of the last run's layout failures stays with the file's slots.
    for (int s = 0; s < window_record_slots; ++s) slot_forms_failure(s) = {};
    if (!has_product_header || !(file_version >= 7.2)) return;
    for (int s = 1; s < window_record_slots; ++s) {
        if (!empty_circuit(d.cir_def[s]) && halves_second_tank(d.cir_defb[s])) {
            d.cir_defb[s].clear();
            d.cir_def2b[s].clear();
        }
        if (empty_circuit(d.cir_defb[s]) && !empty_circuit(d.cir_def[s]))
            d.cir_defb[s] = circuit::prepare_display_copy(d.cir_def[s]);
        if (empty_circuit(d.cir_def2b[s]) && !empty_circuit(d.cir_def[s]))
            d.cir_def2b[s] = circuit::prepare_split_copy(d.cir_def[s], d.cir_defb[s]);
        if (resonator_forms_possible(d.cir_def[s])) rebuild_resonator_forms(d, s);
    }
}

void complete_active_circuits(Actcir& current, Actcir& original, bool switched_capacitor) {
    if (switched_capacitor) current.LAmp = original.LAmp = 0;
    const int last = std::clamp(current.nbiq + (current.addsum ? 1 : 0), 0, Actcir::max_stage);
    for (int t = 1; t <= last; ++t) {
        const astage& s = current.stages[t];
        const long double gain = s.Wo * 1e10L / two_pi;
        const bool set_gain = s.Aop == 0 || switched_capacitor;
        const bool set_bandwidth = s.Bwp == 0 || switched_capacitor;
        for (Actcir* a : {&current, &original}) {
            astage& st = a->stages[t];
            if (set_gain) {
                st.lAop = 0;
                st.Aop = gain;
            }
            if (set_bandwidth) {
                st.lBwp = 0;
                st.Bwp = 1.0L;
            }
        }
    }
}

}  // namespace calvera::file

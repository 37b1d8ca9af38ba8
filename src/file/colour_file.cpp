/*
 * Converts between the text of the colours file and a colour_settings object, with one table of
 * names and member pointers serving both directions. Reading splits each line at its '=', looks
 * the key up in the table and stores the number only if it can be drawn. The caller's mode decides
 * which lines count and none takes them all, so filling a whole object needs a profiles reading
 * and a plain_and_custom reading into it, in either order. Writing builds the complete text in
 * memory before the file writer gets it.
 */
#include "file/colour_file.h"

#include <cstdio>
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/file_read.h"

#include "file/layout_file.h"
#include "file/line_chunks.h"

namespace calvera::file {

namespace {

struct entry {
    const char* name;
    // A pointer to member rather than an address, so one table serves the active palette and every
    // stored profile.
    std::int32_t Color::*member;
};

// The order here is the order in which colour_file_text writes the lines; reading accepts them in
// any order.
constexpr entry entries[] = {
    {"backcolor", &Color::backcolor},     {"forecolor", &Color::forecolor},
    {"capturecolor", &Color::capturecolor}, {"changecolor", &Color::changecolor},
    {"cur1grcolor", &Color::cur1grcolor}, {"cur2grcolor", &Color::cur2grcolor},
    {"cur3grcolor", &Color::cur3grcolor}, {"basegrcolor", &Color::basegrcolor},
    {"gridgrcolor", &Color::gridgrcolor}, {"txtgrcolor", &Color::txtgrcolor},
    {"foregrcolor", &Color::foregrcolor}, {"backgrcolor", &Color::backgrcolor},
    {"cur1prcolor", &Color::cur1prcolor}, {"cur2prcolor", &Color::cur2prcolor},
    {"cur3prcolor", &Color::cur3prcolor}, {"baseprcolor", &Color::baseprcolor},
    {"gridprcolor", &Color::gridprcolor}, {"txtprcolor", &Color::txtprcolor},
};

// Eighteen lines of at most 99 characters and a generous allowance for blank lines and
// comments a user may add; a longer file is not a colours file.
constexpr std::size_t longest_colour_file = 64 * 1024;

}  // namespace

bool drawable_colour(std::int32_t word) {
    // Unsigned, so that system colours, which are negative as signed words, compare by their bits:
    // -16777211 is 0xFF000005, index 5, and passes; -1 is 0xFFFFFFFF, whose low 24 bits exceed 24,
    // and fails.
    const auto bits = static_cast<std::uint32_t>(word);
    if (bits <= 0xFFFFFFu) return true;
    return (bits & 0xFF000000u) == 0xFF000000u && (bits & 0x00FFFFFFu) <= 24u;
}

namespace {

// The key and the value of a line, line handling as the header tells; empty for a line
// without '=' at its second character or later.
std::optional<std::pair<std::string_view, std::string_view>> split_line(std::string_view line) {
    // Searching from index 1 keeps every key at least one character long, which key.back() and
    // key.size() - 1 in read_colour_settings depend on. A later '=' stays in the value: "a=b=c"
    // gives "a" and "b=c".
    const auto eq = line.find('=', 1);
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view value = line.substr(eq + 1);
    if (!value.empty() && value.back() == '\n') value.remove_suffix(1);
    return std::pair{line.substr(0, eq), value};
}

const entry* entry_named(std::string_view key) {
    for (const entry& e : entries)
        if (key == e.name) return &e;
    return nullptr;
}

void store_word(Color& palette, const entry& e, std::string_view value) {
    const int word = parse_int(value);
    if (drawable_colour(word)) palette.*e.member = word;
}

}  // namespace

Color read_colour_text(std::string_view text, const Color& start) {
    colour_settings settings;
    settings.active = start;
    read_colour_settings(text, colour_lines::plain, settings);
    return settings.active;
}

void read_colour_settings(std::string_view text, colour_lines which, colour_settings& into) {
    while (const auto chunk = next_line_chunk(text)) {
        std::string_view line = *chunk;
        const auto parts = split_line(line);
        if (!parts) continue;
        const auto [key, value] = *parts;
        if (which == colour_lines::profiles) {
            if (key == "icolor") {
                into.profile_index = parse_int(value);
                continue;
            }
            // The last character of the key selects the profile: its low four bits, at most 4.
            const std::string_view name = key.substr(0, key.size() - 1);
            // '3' is 0x33 and selects profile 3; '7' gives 7 and is held to 4, so the index stays
            // inside the array whatever the character.
            const int profile = std::min(static_cast<unsigned char>(key.back()) & 0x0F, colour_settings::profile_count - 1);
            if (const entry* e = entry_named(name)) store_word(into.profiles[profile], *e, value);
            continue;
        }
        if (const entry* e = entry_named(key)) {
            store_word(into.active, *e, value);
            continue;
        }
        if (which == colour_lines::plain_and_custom && key.substr(0, key.size() - 1) == "Color" &&
            into.custom_colours.size() < colour_settings::custom_colour_count) {
            // The line is kept whole, key included, but without its line end, because
            // colour_file_text adds one to each.
            if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
            into.custom_colours.emplace_back(line);
        }
    }
}

std::optional<Color> read_colour_file(const std::string& path, const Color& start) {
    colour_settings settings;
    settings.active = start;
    if (!read_colour_settings_file(path, colour_lines::plain, settings)) return std::nullopt;
    return settings.active;
}


bool read_colour_settings_file(const std::string& path, colour_lines which, colour_settings& into) {
    const std::optional<std::string> text = calvera::platform::read_whole_file(path, longest_colour_file);
    if (!text) return false;
    read_colour_settings(*text, which, into);
    return true;
}

std::string colour_file_text(const colour_settings& settings) {
    std::string text = "icolor=" + std::to_string(settings.profile_index) + "\n";
    for (const entry& e : entries) text += std::string(e.name) + "=" + std::to_string(settings.active.*e.member) + "\n";
    // The profile number must stay a single digit, since reading takes only the key's last
    // character: "backcolor3" is backcolor of profile 3.
    for (int j = 0; j < colour_settings::profile_count; ++j)
        for (const entry& e : entries)
            text += std::string(e.name) + std::to_string(j) + "=" + std::to_string(settings.profiles[j].*e.member) + "\n";
    for (const std::string& line : settings.custom_colours) text += line + "\n";
    // Reading skips this empty line because it has no '='.
    text += "\n";
    return text;
}

std::string write_colour_file(const std::string& path, const colour_settings& settings) {
    return calvera::platform::write_file_atomically(path, colour_file_text(settings));
}

}  // namespace calvera::file

#include "file/colour_file.h"

#include <cstdio>
#include <memory>

#include "file/layout_file.h"
#include "file/line_chunks.h"

namespace calvera::file {

namespace {

struct entry {
    const char* name;
    std::int32_t Color::*member;
};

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
    const auto bits = static_cast<std::uint32_t>(word);
    if (bits <= 0xFFFFFFu) return true;
    return (bits & 0xFF000000u) == 0xFF000000u && (bits & 0x00FFFFFFu) <= 24u;
}

Color read_colour_text(std::string_view text, const Color& start) {
    Color palette = start;
    while (const auto chunk = next_line_chunk(text)) {
        const std::string_view line = *chunk;
        const auto eq = line.find('=', 1);
        if (eq == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, eq);
        std::string_view value = line.substr(eq + 1);
        if (!value.empty() && value.back() == '\n') value.remove_suffix(1);
        for (const entry& e : entries) {
            if (key != e.name) continue;
            const int word = atol_clamped(value);
            if (drawable_colour(word)) palette.*e.member = word;
        }
    }
    return palette;
}

std::optional<Color> read_colour_file(const std::string& path, const Color& start) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "r"), &std::fclose);
    if (!f) return std::nullopt;
    std::string text(longest_colour_file + 1, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), f.get()));
    if (std::ferror(f.get()) || text.size() > longest_colour_file) return std::nullopt;
    return read_colour_text(text, start);
}

}  // namespace calvera::file

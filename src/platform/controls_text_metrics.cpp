/*
 * Measures text from built-in tables of glyph advances, without asking a font engine. A requested
 * font name is first resolved to a family that the table holds, then face_for picks the closest
 * style in it, and the font's height becomes a pixel size. table_text_size decodes the UTF-8 text,
 * adds up the scaled advances and returns the width with the height of one line. The tables are
 * constant and the substitution map is built once, on first use.
 */
#include "platform/controls_text_metrics.h"

#include "platform/controls_font.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

namespace {

constexpr char32_t first_glyph = 0x20;
constexpr char32_t last_glyph = 0xFF;

struct face {
    const char* family;
    bool bold;
    bool italic;
    int units_per_em;
    int ascender;
    int descender;
    std::array<std::uint16_t, last_glyph - first_glyph + 1> advances;
};

// Everything after the descender goes into the advances, in order from first_glyph on.
#define FACE(family, bold, italic, upem, ascender, descender, ...) \
    face{family, bold, italic, upem, ascender, descender, {__VA_ARGS__}},
const face faces[] = {
#include "platform/controls_text_metrics_table.inc"
};
#undef FACE

constexpr const char* default_family = "DejaVu Sans";

// Keys match exactly, including case. Each list is in order of preference, and callers may keep
// references into the map, as it is never altered after being built.
const std::map<std::string, std::vector<std::string>>& substitutions() {
    static const std::map<std::string, std::vector<std::string>> table = [] {
        std::map<std::string, std::vector<std::string>> t;
        const std::vector<std::string> dialog = {"DejaVu Sans Condensed", "DejaVu Sans"};
        for (const char* n : {"MS Sans Serif", "MS Sans Sarif", "Microsoft Sans Serif", "MS Shell Dlg", "Tahoma"}) {
            t[n] = dialog;
        }
        const std::vector<std::string> sans = {"Liberation Sans", "DejaVu Sans"};
        for (const char* n : {"Arial", "Helvetica"}) t[n] = sans;
        const std::vector<std::string> mono = {"Liberation Mono", "DejaVu Sans Mono"};
        for (const char* n : {"Courier", "Courier New"}) t[n] = mono;
        t["Times New Roman"] = {"Liberation Serif", "DejaVu Serif"};
        return t;
    }();
    return table;
}

bool measured(const std::string& family) {
    return std::any_of(std::begin(faces), std::end(faces), [&](const face& f) { return family == f.family; });
}

// The face of the family closest to the style: the exact one, else the upright one of the
// same weight, else the regular one.
const face& face_for(const std::string& family, bool bold, bool italic) {
    const face* best = nullptr;
    int best_score = -1;
    for (const face& f : faces) {
        if (family != f.family) continue;
        // Weight counts more than slant: for bold italic, a bold upright face scores 2 and a
        // regular italic one 1. On a tie the earlier table entry stays.
        const int score = (f.bold == bold ? 2 : 0) + (f.italic == italic ? 1 : 0);
        if (score > best_score) {
            best = &f;
            best_score = score;
        }
    }
    return best ? *best : faces[0];
}

// Decodes one UTF-8 character at i (moving i past it); malformed bytes read as themselves.
char32_t next_char(const std::string& s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i++);
    if (b < 0x80) return b;
    // The lead byte tells how many continuation bytes follow. For 0xC3 0xA9, extra is 1, the mask
    // 0x1F leaves 3, and 3 << 6 | 0x29 gives 0xE9.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = b & (0x3F >> extra);
    if (extra == 0) return b;
    while (extra-- > 0 && i < s.size() && (byte(i) & 0xC0) == 0x80) c = (c << 6) | (byte(i++) & 0x3F);
    return c;
}

// Rounds to nearest, halves up, for values that are not negative: 1229 units at 11 pixels and 2048
// per em are 6.6, giving 7.
int scaled_round(long long units, int pixels, int units_per_em) {
    return static_cast<int>((units * pixels * 2 + units_per_em) / (2LL * units_per_em));
}

}  // namespace

const std::vector<std::string>& font_substitutes(const std::string& name) {
    static const std::vector<std::string> none;
    const auto it = substitutions().find(name);
    return it == substitutions().end() ? none : it->second;
}

std::vector<std::string> substituted_font_names() {
    std::vector<std::string> out;
    for (const auto& [name, list] : substitutions()) out.push_back(name);
    return out;
}

std::string resolved_font_family(const std::string& name) {
    // Substitutes come before the name itself, even if the table has a face of that name.
    for (const std::string& s : font_substitutes(name)) {
        if (measured(s)) return s;
    }
    return measured(name) ? name : default_family;
}

int font_pixel_size(const TFont& font) {
    // A negative height is the pixel size itself; a positive one is taken as four fifths, rounded,
    // so 16 gives 13. Zero ends up as 1 below.
    const int px = font.Height() < 0 ? -font.Height() : (font.Height() * 4 + 2) / 5;
    return std::max(px, 1);
}

TSize table_text_size(const TFont& font, const std::string& text) {
    const face& f =
        face_for(resolved_font_family(font.Name()), (font.Style() & fsBold) != 0, (font.Style() & fsItalic) != 0);
    const int px = font_pixel_size(font);
    // Advances are added in 1/64 pixel, each rounded, as the font engine keeps them.
    long long width64 = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = next_char(text, i);
        // Control characters, line breaks among them, add no width, so the text is measured as one
        // line.
        if (c < first_glyph) continue;
        if (c > last_glyph) c = U'?';
        // Rounding only the total to whole pixels keeps errors from piling up: three advances of
        // 422/64 make 1266/64, so 20 pixels, where rounding each to 7 would give 21.
        width64 += scaled_round(f.advances[c - first_glyph], px * 64, f.units_per_em);
    }
    const int height = scaled_round(f.ascender, px, f.units_per_em) + scaled_round(f.descender, px, f.units_per_em);
    return {static_cast<int>((width64 + 32) / 64), height};
}

#pragma once
// The colour palette: eighteen colour words, each R + 256 G + 65536 B for an RGB colour or a
// negative system-colour value. The member names are the keys of the colours file
// "filtercolors.ini"; a palette is copied whole.

#include <cstdint>
#include <type_traits>

struct Color {
    std::int32_t forecolor;
    std::int32_t backcolor;
    std::int32_t cur1grcolor;  // "gr": graphs on the monitor
    std::int32_t cur2grcolor;
    std::int32_t cur3grcolor;
    std::int32_t basegrcolor;
    std::int32_t gridgrcolor;
    std::int32_t txtgrcolor;
    std::int32_t foregrcolor;
    std::int32_t backgrcolor;
    std::int32_t cur1prcolor;  // "pr": graphs on the printer
    std::int32_t cur2prcolor;
    std::int32_t cur3prcolor;
    std::int32_t baseprcolor;
    std::int32_t gridprcolor;
    std::int32_t txtprcolor;
    std::int32_t changecolor;
    std::int32_t capturecolor;

    // The button-face system colour, the only system colour among the built-in sets.
    static constexpr std::int32_t button_face = -16777201;

    static constexpr std::int32_t rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

    // The standard profile.
    Color() { set_defaults(0); }

    // All eighteen words to 0, then kind 1 gives the fifth profile ("Tavik Colors") and every
    // other kind the standard profile.
    void set_defaults(int kind);

    friend bool operator==(const Color&, const Color&) = default;
};

static_assert(std::is_trivially_copyable_v<Color>);
static_assert(sizeof(Color) == 18 * 4);

// Fuzzes the polynomial text reader (a line of numbers pasted or typed into the custom
// numerator box) and what the program does with each line next: the cut to a section's order
// and the values of the polynomial. The text shown again (20 significant digits per number)
// must read back as the same polynomial
// (to the shown digits).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "approx/poly_text.h"
#include "numeric/number_text.h"

namespace {

bool close_enough(long double a, long double b)
{
    // The shown text rounds to 20 digits (its last digits are not exact) and shows
    // magnitudes below 1e-300 as 0; an overflowed number has no text to read back.
    if (a == b || !std::isfinite(a)) return true;
    const long double scale = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
    return std::fabs(a - b) <= 1e-15L * scale || scale < 1e-299L;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const polyl p = parse_poly_text(text);
    if (p.or < 0 || p.or >= polyl::capacity) __builtin_trap();
    for (int i = 0; i <= p.or; ++i)
        if (std::isnan(p.co[i])) __builtin_trap();

    const polysl section(p);
    if (section.or > 5) __builtin_trap();
    (void)p.evaluate(0.5L);
    (void)p.evaluate(complexl(0.0L, 1.0L));

    std::string shown;
    for (int i = p.or; i >= 0; --i) {
        shown += value_to_text(p.co[i], 20);
        if (i > 0) shown += ", ";
    }
    const polyl q = parse_poly_text(shown);
    if (q.or != p.or) __builtin_trap();
    for (int i = 0; i <= p.or; ++i)
        if (!close_enough(p.co[i], q.co[i])) __builtin_trap();
    return 0;
}

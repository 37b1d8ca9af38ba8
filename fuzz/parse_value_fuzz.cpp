// Fuzzes the reading of typed numbers: parse_value and the plain decimal reader, and shows
// what was read again with format_value (the path every edit box takes).
#include <cstddef>
#include <cstdint>
#include <string>

#include "numeric/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int digits = data[0] % 24;  // also exercises out-of-range digit counts
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const long double v = parse_value(text);
    const long double w = text_to_long_double(text.c_str());
    (void)w;
    const std::string shown = format_value(v, digits, (data[0] & 0x80) != 0, "Hz");
    (void)parse_value(shown);
    (void)value_to_text(v, digits);
    return 0;
}

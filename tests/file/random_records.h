#pragma once
// Random records for the design-file round trips: values at the limits of their types (ints at
// INT_MIN and INT_MAX, ±0, subnormal and huge reals and 80-bit values) and texts with the
// characters a line could mistake ("=", "%s") and multi-byte UTF-8.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <algorithm>
#include <random>
#include <string>

#include "file/param_record.h"

namespace record_tests {

using namespace calvera::file;

class random_values {
public:
    explicit random_values(std::uint64_t seed) : engine_(seed) {}

    int integer() {
        switch (pick(6)) {
        case 0: return INT_MIN;
        case 1: return INT_MAX;
        case 2: return 0;
        case 3: return -1;
        default: return static_cast<int>(engine_());
        }
    }
    std::uint8_t flag() { return static_cast<std::uint8_t>(pick(2)); }
    double real() {
        static const double special[] = {0.0,      -0.0,     DBL_TRUE_MIN, -DBL_MIN / 3, DBL_MAX, -DBL_MAX, 1e300,
                                         3.01,     1.0,      0.1,          -1e-300,      2.5e-17, 123456789.0};
        if (pick(3) == 0) return special[pick(std::size(special))];
        for (;;) {
            double v;
            const std::uint64_t bits = engine_();
            std::memcpy(&v, &bits, sizeof v);
            if (std::isfinite(v)) return v;
        }
    }
    long double extended() {
        static const long double special[] = {0.0L,       -0.0L,   LDBL_TRUE_MIN, -LDBL_MIN / 7, LDBL_MAX,
                                              -LDBL_MAX,  1e4000L, 0.1L,          1.0L,          -1.0L};
        if (pick(3) == 0) return special[pick(std::size(special))];
        const long double mantissa = static_cast<long double>(engine_() | (1ULL << 63)) * 0x1p-64L;
        const int exponent = static_cast<int>(pick(32760)) - 16380;
        return (pick(2) ? -1 : 1) * std::ldexp(mantissa, exponent);
    }
    std::size_t pick(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
    std::string text(std::size_t most_bytes) {
        static const char* const pieces[] = {"a", "Z", "=", "%s", "%d", " ", "é", "€", "\xF0\x9D\x84\x9E", "[1]", "0.5"};
        std::string t;
        const std::size_t pieces_wanted = pick(most_bytes + 1);
        for (std::size_t i = 0; i < pieces_wanted && t.size() < most_bytes; ++i) t += pieces[pick(std::size(pieces))];
        return t;
    }

private:
    std::mt19937_64 engine_;
};

// The keys of the fields in which two blocks differ.
inline std::string differing_keys(const param& a, const param& b) {
    std::string keys;
    for (const auto& row : param_rows()) {
        for (int e = 0; e < std::max(row.entries, 1); ++e) {
            const long double x = stored_number(row.address(const_cast<param&>(a), e), row.storage);
            const long double y = stored_number(row.address(const_cast<param&>(b), e), row.storage);
            if (!(x == y)) keys += std::string(row.name) + "[" + std::to_string(e) + "] ";
        }
    }
    return keys;
}

// A block as the program can hold it: every written field random (flags 0 or 1), the fields the
// format leaves undetermined (a gated value without its flag, lLoHiMid without LoHiMid, table
// entries beyond the pass bands) at their start values.
inline param random_block(random_values& r) {
    param p;
    for (const auto& row : param_rows()) {
        if (row.rule == write_rule::never) continue;
        for (int e = 0; e < std::max(row.entries, 1); ++e) {
            void* at = row.address(p, e);
            switch (row.storage) {
            case field_storage::i32: *static_cast<std::int32_t*>(at) = r.integer(); break;
            case field_storage::u8: *static_cast<std::uint8_t*>(at) = r.flag(); break;
            case field_storage::f64: *static_cast<double*>(at) = r.real(); break;
            case field_storage::f80: *static_cast<long double*>(at) = r.extended(); break;
            default: break;
            }
        }
    }
    if (r.pick(4) == 0) p.itypes = p.itype;
    if (r.pick(4) == 0) p.passfhi = p.passf;
    p.npass = static_cast<int>(r.pick(8));
    for (int i = p.npass == 0 ? 0 : 2 * p.npass + 2; i < 16; ++i) p.ncpassN[i] = p.ncstopN[i] = 0;
    if (!p.Tfixres) p.Tresval = 0;
    if (!p.Tfixrad) p.Tradval = 0;
    if (!p.Tfixwidrad) p.Twidval = 0;
    if (!p.Tsplit) p.Tsplitrat = 0;
    if (!p.LoHiMid) p.lLoHiMid = 0;
    return p;
}

}  // namespace record_tests

// Fuzzes the reader of user time data with arbitrary file text: a file is either read whole
// (2 to 5001 finite samples) or refused with a notice, never anything in between.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "design/user_time_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const user_data_result r = read_user_time_data(in);
    if (r.status == user_data_status::ok) {
        const auto n = static_cast<int>(r.samples.size());
        if (n < user_data_min_samples || n > user_data_max_samples) __builtin_trap();
        for (const long double v : r.samples) {
            if (!std::isfinite(v)) __builtin_trap();
        }
    } else {
        if (!r.samples.empty()) __builtin_trap();
        if (user_data_refusal(r).line1.empty()) __builtin_trap();
    }
    return 0;
}

#pragma once
// Keys of results kept by their exact inputs: every significant byte of each value (the 80
// bits of the x87 format, the whole value in any other), so a NaN or the sign of a zero never
// passes for another input, and a result found under a key is the one its inputs compute.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

inline constexpr std::size_t significant_bytes =
    std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);

template <std::size_t N>
using exact_key = std::array<unsigned char, significant_bytes * N>;

template <std::size_t N>
exact_key<N> exact_key_of(const std::array<long double, N>& in)
{
    exact_key<N> key{};
    for (std::size_t i = 0; i < N; ++i) std::memcpy(key.data() + significant_bytes * i, &in[i], significant_bytes);
    return key;
}

// A key of a varying number of values: each value's significant bytes after the ones before.
inline void append_exact(std::vector<unsigned char>& key, long double v)
{
    const auto* b = reinterpret_cast<const unsigned char*>(&v);
    key.insert(key.end(), b, b + significant_bytes);
}

// The last results of a function of N long doubles, kept in Slots slots chosen by their inputs
// and compared bit for bit: a result found is the one compute gives for those inputs.
template <int N, class R, std::size_t Slots = 2048>
class kept_results {
public:
    template <class F>
    R operator()(const std::array<long double, N>& in, F compute)
    {
        const exact_key<N> key = exact_key_of<N>(in);
        std::uint64_t h = 1469598103934665603ULL;
        for (unsigned char c : key) h = (h ^ c) * 1099511628211ULL;
        slot& s = slots_[static_cast<std::size_t>(h ^ (h >> 29)) % Slots];
        if (s.used && s.key == key) return s.value;
        const R value = compute();
        s.key = key;
        s.value = value;
        s.used = true;
        return value;
    }

private:
    struct slot {
        exact_key<N> key{};
        R value{};
        bool used = false;
    };
    std::array<slot, Slots> slots_{};
};

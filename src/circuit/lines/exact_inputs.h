#pragma once
// Keys of results kept by their exact inputs: every significant byte of each value (the 80
// bits of the x87 format, the whole value in any other), so a NaN or the sign of a zero never
// passes for another input, and a result found under a key is the one its inputs compute.

#include <array>
#include <cstddef>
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

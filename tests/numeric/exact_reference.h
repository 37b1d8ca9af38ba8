// An exact reference for the multi-precision tests: unsigned big integers in base 2^30, so
// that a precise value M * 2^(30 (E - 10)) (M the ten digits read as one integer) can be
// multiplied, compared and subtracted without any truncation.
#pragma once

#include "numeric/precise.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace numeric_test {

class Big {
public:
    // Little-endian base-2^30 limbs, no leading zero limbs (zero is empty).
    std::vector<std::uint64_t> limbs;

    static Big of(std::uint64_t v)
    {
        Big b;
        while (v != 0) {
            b.limbs.push_back(v % precise::radix);
            v /= precise::radix;
        }
        return b;
    }

    // The ten digits of p as one integer (sign ignored).
    static Big mantissa(const precise& p)
    {
        Big b;
        for (int k = 10; k >= 1; --k) b.limbs.push_back(p.digits[k]);
        b.trim();
        return b;
    }

    Big shifted(int places) const  // times 2^(30 places), places >= 0
    {
        Big b;
        if (limbs.empty()) return b;
        b.limbs.assign(static_cast<std::size_t>(places), 0);
        b.limbs.insert(b.limbs.end(), limbs.begin(), limbs.end());
        return b;
    }

    Big operator*(const Big& o) const
    {
        Big r;
        if (limbs.empty() || o.limbs.empty()) return r;
        r.limbs.assign(limbs.size() + o.limbs.size() + 1, 0);
        for (std::size_t i = 0; i < limbs.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < o.limbs.size(); ++j) {
                const std::uint64_t t = r.limbs[i + j] + limbs[i] * o.limbs[j] + carry;
                r.limbs[i + j] = t % precise::radix;
                carry = t / precise::radix;
            }
            for (std::size_t k = i + o.limbs.size(); carry != 0; ++k) {
                const std::uint64_t t = r.limbs[k] + carry;
                r.limbs[k] = t % precise::radix;
                carry = t / precise::radix;
            }
        }
        r.trim();
        return r;
    }

    Big operator+(const Big& o) const
    {
        Big r;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < std::max(limbs.size(), o.limbs.size()) || carry; ++i) {
            const std::uint64_t t = limb(i) + o.limb(i) + carry;
            r.limbs.push_back(t % precise::radix);
            carry = t / precise::radix;
        }
        r.trim();
        return r;
    }

    // *this - o for *this >= o.
    Big operator-(const Big& o) const
    {
        Big r;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs.size(); ++i) {
            std::int64_t t = static_cast<std::int64_t>(limbs[i]) -
                             static_cast<std::int64_t>(o.limb(i)) - borrow;
            borrow = t < 0 ? 1 : 0;
            if (t < 0) t += static_cast<std::int64_t>(precise::radix);
            r.limbs.push_back(static_cast<std::uint64_t>(t));
        }
        r.trim();
        return r;
    }

    friend bool operator<(const Big& a, const Big& b)
    {
        if (a.limbs.size() != b.limbs.size()) return a.limbs.size() < b.limbs.size();
        for (std::size_t i = a.limbs.size(); i-- > 0;)
            if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i];
        return false;
    }
    friend bool operator<=(const Big& a, const Big& b) { return !(b < a); }

private:
    std::uint64_t limb(std::size_t i) const { return i < limbs.size() ? limbs[i] : 0; }
    void trim()
    {
        while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
    }
};

// A nonnegative exact value M * 2^(30 scale).
struct Exact {
    Big m;
    int scale;
};

inline Exact exact(const precise& p) { return {Big::mantissa(p), p.exponent - 10}; }

inline Exact product(const Exact& a, const Exact& b) { return {a.m * b.m, a.scale + b.scale}; }

// Brings both to the smaller scale, so that their integers compare directly.
inline void common_scale(Exact& a, Exact& b)
{
    const int s = std::min(a.scale, b.scale);
    a = {a.m.shifted(a.scale - s), s};
    b = {b.m.shifted(b.scale - s), s};
}

inline void common_scale(Exact& a, Exact& b, Exact& c)
{
    common_scale(a, b);
    common_scale(c, b);
    common_scale(a, c);
}

// |a - b| for two integers.
inline Big distance(const Big& a, const Big& b) { return a < b ? b - a : a - b; }

}  // namespace numeric_test

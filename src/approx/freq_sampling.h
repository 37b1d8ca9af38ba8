#pragma once
// Frequency-sampling FIR design: the N taps of the linear-phase filter whose amplitude response
// passes through given samples at the DFT frequencies k/N. Types 1 and 2 are symmetric (N odd,
// N even), 3 and 4 antisymmetric (N odd, N even).

#include <memory>
#include <vector>

#include "numeric/fir_filter_design.h"

class FreqSampFilterSpec {
public:
    // Keeps kind, type and length, and the first ceil(taps/2) samples A[0], A[1], ... (the
    // amplitudes at f = k/taps); the other sample slots are 0.
    FreqSampFilterSpec(int kind, int fir_type, int taps, const long double* samples);
    FreqSampFilterSpec(const FreqSampFilterSpec& other) = default;
    FreqSampFilterSpec& operator=(const FreqSampFilterSpec& other) = default;

    long double sample(int k) const { return samples_[static_cast<std::size_t>(k)]; }
    int taps() const { return taps_; }
    int fir_type() const { return fir_type_; }
    int kind() const { return kind_; }

private:
    int kind_;
    int taps_;
    int fir_type_;
    // Fields carried with the request that nothing reads.
    int reserved_set_[4] = {0, 0, 0, 0};
    int reserved_[3] = {0, 0, 0};
    std::vector<long double> samples_;
};

class FreqSampFilterDesign : public FirFilterDesign {
public:
    // Keeps a copy of the request; the tap arrays are sized (zero) for its length.
    explicit FreqSampFilterDesign(const FreqSampFilterSpec* spec);

    // Computes the taps from the request by cosine (types 1, 2) or sine sums (types 3, 4), their
    // angles reduced exactly to the 2N-th roots of unity (full extended precision at any length), then
    // copies them into the second array. A length whose parity does not suit the type computes no
    // tap: the taps stay 0. Type 4 reads A[N/2], which a request never fills: it reads 0.
    void design(const FreqSampFilterSpec* spec);

    int fir_type = 0;

private:
    std::unique_ptr<FreqSampFilterSpec> spec_;
};

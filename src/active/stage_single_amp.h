#pragma once
// Shared pieces of the single-amplifier stage designs: Sallen-Key (kind 8,
// stage_sallen_key.cpp, stage_sk_notch.cpp) and multiple feedback (kind 9, stage_mfb.cpp,
// stage_mfb_notch.cpp). Internal to src/active.

#include <initializer_list>

#include "active/stage_support.h"
#include "numeric/poly.h"
#include "numeric/roots.h"

// The section a single-amplifier design works on: numerator (times the gain factor) and
// denominator coefficients, constant term first, 0 above each order.
struct single_amp_section {
    long double N[6] = {};
    long double D[6] = {};
    int nN = 0;
    int nD = 0;
    // Every numerator coefficient below the highest one is exactly 0 (true for order 0).
    bool monomial() const
    {
        for (int i = 0; i < nN; ++i)
            if (N[i] != 0.0L) return false;
        return true;
    }
};

single_amp_section section_of(const stage_inputs& in);

// The roots of a s^2 + b s + c (fewer when leading coefficients vanish); for real roots root 1
// is the larger.
rootl quadratic_roots(long double a, long double b, long double c);
// A root counts as real only when its imaginary part is exactly 0.
inline bool is_real(const complexl& z) { return z.im == 0.0L; }
// The largest real part among the exactly real roots; `none` when there is none.
long double largest_real_root(const rootl& r, long double none);
// The largest positive exactly real root; `none` when there is none.
long double largest_positive_real_root(const rootl& r, long double none);

// A finite, non-NaN element value (a zero divisor upstream shows here as inf or NaN).
bool finite_value(long double v);
// Every present element of the stage has a finite value, every capacitor a positive one and
// every resistor a non-negative one. A design whose values fail this has not realised its
// section, so it fails rather than hand on an unbuildable circuit.
bool realisable(const astage& s);

// The preferred capacitor j (1..5) is given: above 0.
inline bool given(const astage& s, int j) { return s.ucap[j] > 0.0; }

// The present design rescaled so that capacitor `main` takes the preferred value ucap[1]: the
// other capacitors times the same factor v, the resistors divided by it, so every RC product,
// and with it the response, stays as it was.
inline void rescale_to_given(astage& s, int main, std::initializer_list<int> capacitors, std::initializer_list<int> resistors)
{
    const long double v = s.ucap[1] / s.C[main];
    s.C[main] = s.ucap[1];
    for (const int i : capacitors) s.C[i] *= v;
    for (const int i : resistors) s.R[i] /= v;
}

// A low-pass section of a parallel form is built for unit gain: its gain |n0/d0| goes into the
// stage's summing resistor R[0] (n0 becomes d0).
void parallel_low_pass_gain(const Actcir& a, astage& s, int k, long double& n0, long double d0);

// Sallen-Key sections that are not low, high or band passes: notches, all-passes, general
// biquads and third-order sections (stage_sk_notch.cpp).
int sallen_key_notch_stage(Actcir& a, stage_inputs& in, single_amp_section& sec);
// The kind-8 pruning that follows every Sallen-Key design that ends normally.
void prune_sallen_key(astage& s, int den_order);
// Multiple-feedback notch family (stage_mfb_notch.cpp): true when the stage was filled.
bool mfb_notch_stage(Actcir& a, stage_inputs& in, single_amp_section& sec);

// The two notch searches of the general Sallen-Key path (coefficient_matching.cpp): they write
// stage k on success and return `stage_continue`, or return `stage_failed` when every topology
// variant failed.
int sallen_key_low_pass_notch_search(Actcir& a, int k, const single_amp_section& q);
int sallen_key_high_pass_notch_search(Actcir& a, int k, const single_amp_section& q);

// The variant a notch search uses when its running mode is m: the low-pass search's modes run
// 0..7 (8 ends it), the high-pass search's 0..5 (6 ends it). The gain class is the section's
// normalised DC gain (low pass) or high-frequency gain (high pass) against 1 (within 1e-4);
// `c8_user`: preferred capacitors with C[8] present and ucap[1] given.
enum notch_gain_class { notch_unity, notch_above, notch_below };
int low_pass_notch_mode(int m, notch_gain_class gc, bool user, long double n1);
int high_pass_notch_mode(int m, notch_gain_class gc, bool c8_user);

// The fourth-order multiple-feedback high pass (stage_mfb_hp4.cpp): `stage_continue` or a failure.
int design_mfb_fourth_order_highpass(Actcir& a, stage_inputs& in, const single_amp_section& q);

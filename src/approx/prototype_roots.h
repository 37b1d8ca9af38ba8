#pragma once
// The zero and pole sets of the normalised prototype G(s), kept where they were found more
// accurately than G's extended coefficients hold them (the multi-precision Elliptic
// denominator). At high orders with a sharp transition the poles crowd the band edge so closely
// that no set of 80-bit coefficients keeps the ripple and the attenuation, while the roots
// rounded to 80 bits do: the cascade of G(s), which the response windows evaluate, is built
// from these sets instead of from the roots of the coefficients.

#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "numeric/roots.h"

// Keeps the sets for the prototype f. The numerator of f may be scaled afterwards; any other
// change of f (another design, an edit) leaves the sets unused.
void keep_prototype_roots(const poly2l& f, const rootl& zeros, const rootl& poles);
void forget_prototype_roots();

// The kept sets when they belong to f: its denominator as kept, its numerator a multiple of the
// kept one.
bool kept_prototype_roots(const poly2l& f, rootl& zeros, rootl& poles);

// The same for the characteristic function K = Kn / Kd: the zeros of Kn (reflection zeros) and
// of Kd (transmission zeros) of the elliptic function of edge ratio r, where the generator had
// them in closed form. They belong to K while its denominator is as kept and its numerator a
// multiple of the kept one.
void keep_characteristic_zeros(const poly2l& k, const rootl& reflection, const rootl& transmission,
                               long double r);

// The translations of K that keep w = 1 (approx/zero_translation.h), substitutions in t = s^2:
// the lowest reflection-zero pair to the origin, t -> (t + W) / (1 - W), and the highest
// transmission-zero pair to infinity, t -> (W - 1) t / (t + W).
enum class k_translation { reflection_to_origin, transmission_to_infinity };

// The translations carried so far, in order, with their W.
struct k_translations {
    static constexpr int capacity = 4;
    int count = 0;
    k_translation kind[capacity]{};
    long double W[capacity]{};
    // Each pole p of the untranslated design becomes the left-half-plane root of s^2 = map(p^2):
    // G = 1 / (1 + e^2 K^2) translated with K.
    void apply_to_poles(rootl& poles) const;
};

// The kept zeros of K `before` carried through the translation that made `after` (W taken from
// the kept zeros themselves), and kept for `after`. Nothing is kept when `before` has no zeros
// kept, or the translation has no pair to move.
void carry_characteristic_zeros(const poly2l& before, const poly2l& after, k_translation kind);

bool kept_characteristic_zeros(const poly2l& k, rootl& reflection, rootl& transmission,
                               long double& r, k_translations& translations);

// The zeros and poles of the reflection coefficient rho = F / E where F is a multiple of K's
// numerator whose zeros are kept (they are rho's zeros) and E the denominator of the kept
// prototype (its poles are rho's poles); with them K's kept poles, the transmission zeros,
// where |rho| = 1.
bool kept_reflection_roots(const poly2l& rho, const poly2l& k, rootl& zeros, rootl& poles,
                           rootl& transmission);

// The cascade of f: from the kept sets when they belong to f, otherwise from the roots of f's
// coefficients.
void prototype_cascade(polyml& out, const poly2l& f);

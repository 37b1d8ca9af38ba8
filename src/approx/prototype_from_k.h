#pragma once
// The prototype G(s) of the stop-band types (Butterworth, Chebyshev I and II, Hourglass,
// Elliptic, Legendre) from the characteristic function K(s) = Kn/Kd in `ks` and the ripple
// factor e in `atten`:
//
//   |G(jw)|^2 = 1 / (1 + e^2 |K(jw)|^2),
//
// G = Kd / (c e D) with D the monic Hurwitz factor of e^2 Kn Kn(-s) + Kd Kd(-s) (c the leading
// coefficient of Kn), then scaled to G(0) = 1; plain Butterworth and Chebyshev I designs take
// their closed forms. Band designs get their centre placed; asymmetric Hourglass band designs
// first get K equal at both pass-band edges (its numerator's variable scaled), then the scale of
// K that puts both edges on the pass-band attenuation.

#include "numeric/poly2.h"

// The whole stage: writes `gsproto` (numerator, denominator, rmid := ks.param.rmid), normalises
// K in `ks` and places the band centre (ks.param.rmid). Returns false only when the Hourglass
// scale search found no scale (a notice has been shown; `gsproto` is then not usable).
bool prototype_from_characteristic();

// The closed forms (n = norder), writing gsproto's numerator and denominator and normalising K.
void closed_form_butterworth();
void closed_form_chebyshev1();

// The Hourglass scale search on T = Kd Kd(-s) / (Kd Kd(-s) + g^2 Kn Kn(-s)) (the squared
// prototype magnitude for the scale g): g is solved in closed form so that |T| at the band edge
// (the upper one unless the high-side order is the larger) is the squared pass-band edge
// attenuation. For a narrow band designed widened the edge is its image in the widened band.
// `squared_k` is Kd Kd(-s) over Kn Kn(-s) on entry; on return its denominator is the final
// Kd Kd(-s) + g^2 Kn Kn(-s) and the stop-band attenuations at the outermost extrema are in
// `stopdb`, `stopdbhi` and ks.param. Returns false, with a notice, when no scale exists: a
// target of 1 (no attenuation at the edge), or K vanishing or infinite at the edge.
bool hourglass_scale_search(poly2l& squared_k);
// The same with the pass-band edges lo and hi given (ratios to the centre in K's frequency);
// with `scale`, the squared scale g^2 found is left there; with `k` (K itself, whose mirror
// products `squared_k` holds), the scale is solved from K's own polynomials at the edge.
bool hourglass_scale_search(poly2l& squared_k, long double lo, long double hi, long double* scale = nullptr,
                            const poly2l* k = nullptr);

// G(s) of an asymmetric Hourglass band design from k, whose pass-band edges are lo and hi: k's
// numerator variable scaled until |k| is the same at both edges (its denominator, the
// transmission zeros, kept) and its numerator made monic, `gsproto` = kd / (c e D) with D from
// the scale search at those edges (with `precise`, D factored in multi-precision where the
// orders allow). False, with the search's notice, when no scale exists.
bool hourglass_band_transfer(poly2l& k, long double lo, long double hi, bool precise);

// A narrow asymmetric Hourglass or Chebyshev II band design is computed on a widened band and its
// roots are carried back by (z - j) / c + j, which is no frequency map: the edges land a few
// tenths of a dB off. After that shift this rebuilds `gsproto` from `ks` carried back the same
// way, with the entered edges: both on the pass-band attenuation, the transmission zeros where the
// shift put them, and the legs' attenuations (`stopdb`, `stopdbhi`, ks.param) those of the
// rebuilt design (a Chebyshev II band with legs given by attenuation keeps the figures asked, and
// one whose legs are not both steep enough to have a stop edge states its one leg's figure for
// both). `ks` itself stays the widened design's. True (nothing done) for every other design;
// false, with the notice, when no scale exists.
bool narrow_band_on_its_edges();

// The reflection numerator of the narrow band last rebuilt by narrow_band_on_its_edges: K's
// numerator carried into the band, equalised at the edges and made monic. With the rebuilt
// denominator D and numerator N of `gsproto` (peak 1), D D* = Kn Kn* + N N*: between equal
// terminations the reflection zeros are K's. False when no narrow band was rebuilt.
bool narrow_band_reflection_numerator(polyl& kn);

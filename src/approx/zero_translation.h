#pragma once
// Translations of the characteristic function K(s) = F(s)/P(s) (the roots of F are the
// reflection zeros, the roots of P the transmission zeros) that keep w = 1 in place:
//
//   poly2l::from_roots (3 sets given) and poly2l::rebuild_from_roots (K only) send the highest
//   transmission-zero pair to infinity by s^2 -> (W - 1) s^2 / (W + s^2); in band mode they then
//   send the lowest translated pair to the origin by s^2 -> (s^2 + W')/(1 - W'), carry the band
//   and stop edges along, rescale the band to a geometric centre of 1 and set the gain so that
//   the mean magnitude at the two band edges is 1.
//
//   poly2l::reflection_zeros_to_origin sends the lowest reflection-zero pair to the origin by
//   s^2 -> (s^2 + W)/(1 - W) and records W in `modpass_shift`.
//
// Both carry `passf_work` through their map like the square of a root. They are static members
// of poly2l, declared with the record; they keep function-static root sets and are not
// re-entrant.
//
// Degenerate inputs, which the generators never pass, leave the design values finite:
// - a pole set with fewer than two roots has no pair to send to infinity: from_roots changes
//   nothing (K, both sets, the edge ratio and passf_work keep their values);
// - W' = 1 in band mode (the lowest translated pair already at w = 1) has no map to the origin:
//   the second translation is skipped and the rescaling works on the edges of the first;
// - W = 1 in reflection_zeros_to_origin (the lowest reflection zero at w = 1) has no map: the
//   roots go through unchanged (modpass_shift = 0, the map that changes nothing) and
//   passf_work keeps its value;
// - every other edge, centre, stop-band frequency or pass-band work value whose formula divides
//   by zero keeps its previous value instead of taking an infinity.

#include "numeric/poly2.h"

#pragma once
// The band edges a digital recursive filter really has. Its transformation from the continuous
// design keeps the levels of the response but moves its frequencies: the bilinear transformation
// keeps only the prewarped edges (a low pass keeps its pass edge, not its stop edge; without
// prewarping every edge moves), and the matched Z and invariant transformations move them all.
// The edges are found on the response of G(z) itself: where its attenuation (from the largest
// gain on the unit circle) crosses the design's levels, the pass-band edge level and the
// stop-band attenuation, on the side of each band that faces the transition.

#include <optional>

struct param;
struct poly2l;
struct polyml;

// Angular frequencies (rad/s). Low and high pass: pass[0] and stop[0]. Band pass: pass[0],
// pass[1] the lower and upper corners, stop[0], stop[1] the stop edges below and above. Band
// stop: pass[0], pass[1] the pass edges below and above the stop band, stop[0], stop[1] its
// edges. `has_stop` when the design states a stop band (Chebyshev II, hourglass, elliptic) and
// the response reaches its attenuation there.
struct realised_edges {
    double pass[2] = {0, 0};
    double stop[2] = {0, 0};
    bool has_stop = false;
};

// The level (attenuation, dB) at the pass-band edge of a design: the ripple of a Chebyshev I or
// elliptic design at its ripple edge, 3.0103 dB for the other types at their standard edge, or
// the entered edge attenuation.
double pass_edge_level(const param& p);

// The edges of a digital recursive design of one band (low pass, high pass, band pass, band
// stop) and of a type whose edges are defined by levels (Butterworth, Chebyshev I and II,
// hourglass, elliptic, Legendre); nothing for any other function, or when its response does not
// show the band. With `sections` (a cascade or parallel form of g), the response is taken from
// them: a high order's multiplied-out polynomial keeps no digits near z = 1.
std::optional<realised_edges> measure_realised_edges(const poly2l& g, const polyml* sections = nullptr);

// The block with the frequencies the specification summary states (edges, centre, widths, stop
// ratio) replaced by the edges the function has; the block itself when it has none to measure.
param with_realised_edges(const poly2l& g, const polyml* sections = nullptr);

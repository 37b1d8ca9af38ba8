#pragma once
// The levels the optimisation goals of an export are drawn at: the band ratios that move a
// specified cut-off to the ripple edge (Chebyshev I) or the 3 dB point (Butterworth), the
// prototype's pass-band level at its band edge, and the return-loss level of a pass level.
// Pure functions of their arguments: no program-wide design value is read or changed.
#include <optional>

#include "numeric/param.h"

namespace calvera::host {

// f_b / f_a for an order-n Chebyshev I response whose ripple band (b dB) ends at f_b and whose
// attenuation is a dB at f_a. Signs of a and b are ignored.
long double chebyshev_band_ratio(long double a, long double b, int n);
long double chebyshev_band_ratio(double a, double b, int n);
// The ratio of an order-n Butterworth response's 3.0103 dB frequency to its a dB frequency; 0
// for a = 0.
long double butterworth_band_ratio(long double a, int n);
long double butterworth_band_ratio(double a, int n);

// The return loss 10 log10(1 - 10^(y/10)) of a transmission level y dB; none when it has no
// value (y of 0 dB or above).
std::optional<double> reflection_level(double y);

// The flat loss in dB (0 or negative) a design's ladder carries between the source resistance
// rg and the load rl: where the ladder is a through connection (low-pass DC, high-pass infinity,
// the band-pass centre, the band-stop outer bands) it transmits 4 rg rl / (rg + rl)^2 of the
// available power, while the response shape asks for its own level there: the pass-band peak,
// or the bottom of the ripple for even-order Chebyshev I and elliptic designs without the
// even-order modification. The peak of the delivered response is their ratio, at most 1. A
// two-sided band pass ("Order Hi") has no through point; its ladder passes 4 rg rl / (rg + rl)^2
// at the shape's peak. None for an ideal source, a short or open load, or designs with added
// zeros, whose level there is not known here.
std::optional<double> termination_flat_loss(const param& p, long double rg, long double rl);

// Whether S-parameter goals apply between the source rg and the load rl: a finite source above 0
// and a load above 0 that the design does not take as the open load (`taken_as_open_load`), the
// rule by which the export page offers S-parameter measurements. An ideal source leaves no port resistance to refer the S-parameters to; into an
// open load a lossless ladder's input is a pure reactance (|S11| = 1) and it delivers nothing
// to the load port: no goal the ladder could meet exists.
bool s_parameters_apply(long double rg, long double rl);

// The worst pass-band transmission (dB, negative) of the design between its terminations: the
// shape's pass level `level` lowered by the flat loss; `level` alone where none is known.
double terminated_passband_level(const param& p, double level, long double rg, long double rl);

// The pass level of a design's goals, in dB (normally negative): the ripple of a Chebyshev I
// or elliptic design at its ripple edge, the level of a Gaussian or Bessel prototype of the
// design's order at its band edge, else the design's pass-band attenuation `dbcut`.
// `computed_edge` is the single filter's computed-edge mode (Butterworth and Chebyshev I
// without "Standard Pass Band Atten"): the ripple, or 3.0103 dB for Butterworth.
double prototype_passband_level(const param& p, bool computed_edge);

// The level at its band edge of the order-n equiripple group-delay prototype with the ripple
// period `period` (ripple choice 0) or the tabled delay ripple `ripple` in percent (0.5, 1, 2,
// 5, 10); 0 for an order outside 1 to 20. Changes no program-wide value.
double equiripple_delay_level(int n, double period, double ripple);

// The stop-band edges (rad/s) of a two-sided band pass with transmission zeros ("Asymmetric"
// Chebyshev II, Hourglass or elliptic band pass with "Order Hi"): `below` starts the high-pass
// leg's stop band under the pass band, `above` the low-pass leg's over it, each where the leg's
// ratio puts the edge of a stop band that many times as wide as the pass band about its
// geometric centre (the ratios as the design states them: `passf` for the low-pass leg, `passfhi`
// for the high-pass leg, divided by the band-edge factor `cutdel` where the design moved its
// edges by it). None when the band or a ratio is not a positive finite number. The design block's
// `stopfreq` and `stopfreqhi` are not edges of these designs.
struct two_sided_stop_edges {
    double below = 0, above = 0;
};
std::optional<two_sided_stop_edges> two_sided_goal_edges(const param& p);

// The level of the order-n Gaussian prototype at its band edge: -10 log10(n! sum 1/i!).
double gaussian_edge_level(int n);

}  // namespace calvera::host

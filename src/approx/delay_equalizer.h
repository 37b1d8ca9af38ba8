#pragma once
// The delay equaliser: an all-pass network cascaded with a filter so that the group delay of the
// two together is as flat as it can be made over a band.
//
// The network is `order` all-pass sections: order / 2 second-order sections
//     (s^2 - 2 a s + a^2 + b^2) / (s^2 + 2 a s + a^2 + b^2)   (poles -a +- jb, w0^2 = a^2 + b^2,
//                                                               w0 / Q = 2 a)
// and, for an odd order, one first-order section (a - s) / (s + a). Each has magnitude 1 at every
// frequency and gain +1 at s = 0, so the filter's magnitude is untouched.
//
// Criterion (least squares): the sum over the band's samples of the squared deviation of the
// equalised delay from its own mean, i.e. the standard deviation of the delay over the band, is
// made least. The samples are delay_band_samples frequencies evenly spaced from the band's lower
// to its upper edge, both included. "Dif" is the largest less the smallest sampled delay.
//
// The fit is a Levenberg-Marquardt descent started from a fixed set of starting networks (spread
// over the band, then pseudo-random ones from a fixed seed, so the result is reproducible); the
// best end point is kept. Every pole keeps a real part of at least delay_equalizer_min_damping of
// the band's width: a section sharper than the sample spacing could hide its delay peak between
// two samples.

#include <functional>

#include "numeric/polyml.h"

inline constexpr int delay_band_samples = 401;
inline constexpr int delay_equalizer_max_order = 20;
inline constexpr long double delay_equalizer_min_damping = 0.01L;

struct delay_band {
    long double lo = 0;  // rad/s
    long double hi = 0;  // rad/s, above lo
};

struct delay_spread {
    long double mean = 0;   // s
    long double stdev = 0;  // s, over the band's samples
    long double dif = 0;    // s, largest less smallest sampled delay
};

// The group delay of a cascade (sum of its sections' delays) at w rad/s.
long double cascade_group_delay(const polyml& g, long double w);

// The spread of the cascade's delay over the band's samples.
delay_spread delay_spread_over(const polyml& g, const delay_band& band);
// The spread of any delay (s, a function of rad/s) over the band's samples.
delay_spread delay_spread_of(const std::function<long double(long double)>& delay, const delay_band& band);

// The band the equaliser flattens. pass_band: the pass band (low pass 0 .. cut-off; band pass
// lower .. upper edge). Otherwise out to where |G| has fallen `level_db` (its magnitude is used)
// below its largest value in the pass band: a low pass from 0 to the first frequency above which
// |G| is below that level, a band pass between the first such frequencies below and above the
// centre (geometric centre of the edges). False when |G| never falls that far within 100 times
// the pass band (below a hundredth of the lower edge for a band pass) or the band is empty.
bool equaliser_band(const polyml& g, bool band_pass, bool pass_band, long double level_db, long double cut_off,
                    long double lower_edge, long double upper_edge, delay_band& band);

struct allpass_network {
    int order = 0;
    int second = 0;            // second-order sections
    long double a[11] = {};    // rad/s: section k has poles -a[k] +- j b[k]
    long double b[11] = {};
    bool first = false;        // one first-order section, pole -a_first
    long double a_first = 0;
};

// The delay of the network alone at w rad/s.
long double allpass_group_delay(const allpass_network& n, long double w);

// The numerator and denominator of section k (0 .. second - 1 the second-order sections, then
// the first-order one), in rad/s.
polys2l allpass_section(const allpass_network& n, int k);
inline int allpass_section_count(const allpass_network& n) { return n.second + (n.first ? 1 : 0); }

struct equaliser_fit {
    allpass_network network;
    delay_spread before;  // the filter alone
    delay_spread after;   // filter and network
};

// The least-squares network of the given order (1 .. delay_equalizer_max_order) for the cascade
// g over the band.
equaliser_fit fit_delay_equalizer(const polyml& g, const delay_band& band, int order);

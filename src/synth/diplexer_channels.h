#pragma once
// The channels of a lumped two-channel diplexer: which band each channel ladder takes, as the
// class transformation of the design's prototype, and where the channels meet.
//
//   "Diplexer 1", "LO/HI/MID"  a low and a high pass about one crossover (the cut-off);
//   "Diplexer 1", "BP 1"       two band passes flanking the inner band: from the outer lower edge
//                              to the lower inner edge and from the upper inner edge to the outer
//                              upper edge, the inner and the outer band geometric about the
//                              centre with their widths (F2 and BWd);
//   "Diplexer 1", "BP 2"       the same two band passes from the four edges as the band-pair
//                              edits store them (each pair geometric about its own centre);
//   "Diplexer 2", "BP/BS"      a band pass of the pass-band width and a band stop of the stop-band
//                              width, both about the centre.
//   "Diplexer 2", "Triplexer 1" a low pass up to the outer lower edge, a band pass over the inner
//                              band and a high pass from the outer upper edge, the inner band (F2)
//                              and the outer band (BWd) geometric about the centre: the two guard
//                              bands between the channels are the outer band less the inner one;
//   "Diplexer 2", "Triplexer 2" the same from the four edges as the band-pair edits store them
//                              (the two guard bands, each geometric about its own centre).
#include <vector>

#include "synth/response_check.h"

struct param;

enum class diplexer_kind { none, low_high, band_band, band_stop, three_channel };

struct channel_band {
    ladder_band band = ladder_band::low_pass;  // low_pass, high_pass, band_pass or band_stop
    long double w0 = 0;                        // cut-off or centre, rad/s
    long double bw = 0;                        // band width (band classes), rad/s
    long double lower() const;                 // band edges (band classes): lower x upper = w0^2
    long double upper() const;
};

// The specification values the plan reads (rad/s).
struct diplexer_values {
    bool diplexer1 = false;
    bool diplexer2 = false;
    int dip_type = 0;              // item of "Diplxer Type"
    long double centre = 0;        // cut-off or centre (cutfr)
    long double width = 0;         // pass-band or inner band width (bw)
    long double lower_edge = 0;    // bw1, bw2
    long double upper_edge = 0;
    long double outer_width = 0;   // outer or stop-band width (bwd)
    long double outer_lower = 0;   // bwd1, bwd2 as stored
    long double outer_upper = 0;
};

struct diplexer_plan {
    diplexer_kind kind = diplexer_kind::none;
    // Both channels have a band that can be built: finite positive edges, each band pass of
    // positive width, the two band passes apart (the first below the second), a stop band at
    // least as wide as the pass band.
    bool valid = false;
    channel_band first;   // slot 1 (the low channel of a low/high pair or a triplexer, the band
                          // pass of BP/BS)
    channel_band second;  // slot 2 (the high channel of a triplexer)
    channel_band third;   // slot 3: a triplexer's middle channel
    int channels() const { return kind == diplexer_kind::three_channel ? 3 : 2; }
};

diplexer_plan plan_diplexer_channels(const diplexer_values& v);

// The frequencies (rad/s) where both channels have a band edge: where they must cross (a low/high
// pair's crossover, the shared edges of a BP/BS pair of equal widths or of two band passes that
// touch, a triplexer's guard bands of no width), coincident within 1e-6 relative.
std::vector<long double> shared_channel_edges(const diplexer_plan& p);

// A channel's specification block made that of the filter the channel is on its own: the class
// flags of its band (low pass, high pass, band pass or band stop) and its cut-off or centre,
// width and edges (`cutfr`, `bw`, `bw1`, `bw2`). Its window then names the ladder it shows.
void take_channel_band(param& p, const channel_band& b);

#pragma once
// The temporary widening of a narrow asymmetric band shared by the stop-band generators.
//
// An asymmetric band-pass design whose fractional bandwidth bw/cutfr lies below the threshold k
// of its total order (narrow_band_threshold) is computed on a substitute band: centre 1, width
// k and edges the two roots of 1 - k s - s^2 in magnitude, (sqrt(k^2 + 4) -+ k)/2, so that
// bw2 - bw1 = k and bw1 * bw2 = 1. `narrow_band` tells the later stages; the user's centre and
// width stay in `narrow_center_freq` and `narrow_band_width` (kept by the stop-band driver).

// Sets narrow_band, cutfr = 1, bw = k and bw1, bw2 from the roots of 1 - k s - s^2.
void widen_narrow_band(double k);

// The band edges as one value, to put them back on the exits that restore them.
struct band_edges {
    double cutfr;
    double bw;
    double bw1;
    double bw2;
};

band_edges current_band_edges();
void restore_band_edges(const band_edges& e);

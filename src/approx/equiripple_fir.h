#pragma once
// Equiripple (minimax) design of linear-phase low-pass FIR filters with an odd number of taps:
// the exchange iteration on a dense frequency grid over the pass band [0, pass edge] and the stop
// band [stop edge, 0.5] (cycles per sample), the response interpolated in barycentric form in
// x = cos(2 pi f); the converged response is turned into taps by frequency sampling.

// Capacities of the work record and of the interpolation state.
inline constexpr int equiripple_extremal_capacity = 30013;
inline constexpr int equiripple_grid_capacity = 150065;
inline constexpr int equiripple_interpolation_capacity = 30012;

// The work record of one design (about 2.5 MB: keep it on the heap).
struct EquirippleWork {
    int pass_count;         // Kp, extremals placed in the pass band at the start
    int stop_count;         // Ks, extremals placed in the stop band at the start
    int pass_end;           // grid index of the pass-band edge, Kp * density
    int ntaps;              // number of taps (odd)
    long double pass_step;  // pass-band grid spacing
    long double stop_step;  // stop-band grid spacing
    int density;            // grid points per extremal
    int ncoef;              // M = (ntaps + 1)/2, the number of cosine coefficients
    long double pass_edge;  // pass edge, widened by half a pass-band grid step after the set-up
    long double stop_edge;
    int ext[equiripple_extremal_capacity];        // grid indices of the extremals, M + 1 in use
    long double error[equiripple_grid_capacity];  // weighted error at every grid point
    int grid_last;                                // G, the last grid index
    long double ripple_ratio;                     // pass-band over stop-band deviation
};

// True when the band edges lie in 0 < pass_edge < stop_edge < 0.5 (cycles per sample); the grid
// is defined only for such edges.
bool equiripple_edges_valid(long double pass_edge, long double stop_edge);

// Designs the filter and writes its ntaps taps into `taps`. The exchange on the grid is followed
// by passes off it: each extremal moves to the extreme of the error around it (within a grid
// step), until the extremes lie within 0.01 % of the deviation or no pass levels them further;
// the taps come from the most level of these interpolants (the grid's own when none is). Refused (false, every tap 0) when
// the edges are not valid, ntaps is not odd and positive, density is below 1, or the grid or the
// extremal set would pass the capacities above; nothing is written past the work record. When
// the exchange from the evenly spread extremals ends without an equiripple response (long
// filters with narrow transition bands; given up as soon as the deviation collapses far below the
// arithmetic's resolution), it is run again from the optimal extremals of a filter of about half
// the length scaled to this one. An exchange whose deviation stops rising while the error equals
// it within 0.1 % ends there (the rounding would only circle among sets of one deviation).
// Also false (every tap 0) when that ends without an equiripple response too: the weighted error
// on the grid peaks above 1.05 times the deviation, or the deviation is 0 (a deviation below the
// arithmetic's resolution). Deviations below 1e-7: the taps' own response is checked on the
// grid; where the extended samples of the transition band fall short (a narrow band magnifies
// their rounding), those samples are recomputed in the software precision of numeric/precise.h,
// and taps that still miss the deviation are refused (false, every tap 0) rather than delivered
// as equiripple.
bool design_equiripple_fir(EquirippleWork& work, int ntaps, int density, long double ripple_ratio,
                           long double pass_edge, long double stop_edge, long double* taps);

// The steps of the design, on the work record.
// Grid set-up: the extremal shares of the bands, the steps, the widened pass edge, G and the
// initial extremals.
void equiripple_setup_grid(EquirippleWork& work);
long double equiripple_grid_frequency(const EquirippleWork& work, int index);
long double equiripple_weight(const EquirippleWork& work, long double f);
long double equiripple_desired(const EquirippleWork& work, long double f);
// Set-up of the interpolation state (abscissae, weights, values, deviation) from the extremals.
void equiripple_interpolate_setup(const EquirippleWork& work);
// The interpolated response at f.
long double equiripple_interpolate(long double f);
// The deviation of the last set-up.
long double equiripple_deviation();
// The weighted error at every grid point.
void equiripple_error(EquirippleWork& work);
// The exchange: the new extremal set from the local extremes of the error.
void equiripple_find_extremals(EquirippleWork& work);
// True when the M + 1 extremals equal `previous`.
bool equiripple_extremals_unchanged(const EquirippleWork& work, const int* previous);
// The taps from the last interpolation state, sampled at f = i/ntaps.
void equiripple_to_taps(const EquirippleWork& work, long double* taps);
// The amplitude of symmetric taps (taps[middle - m] = taps[middle + m]) at x = cos(2 pi f),
// summed by Clenshaw's recurrence in the Chebyshev polynomials of x.
long double symmetric_taps_amplitude(const long double* taps, int middle, long double x);

#pragma once
// The step, ramp and impulse responses of the ideal design in a time graph record: of G(s) for
// analogue designs, of G(z) for digital and switched-capacitor designs. In data mode (user time
// data loaded and enabled) curve 0 is the filter's response to the data and curve 1 the data.
//
// Both fills keep function-static work records and use the program-wide delay lines of the
// sample-by-sample filters: GUI thread only, not re-entrant.

struct data;

// The most samples either fill computes per filter. The discrete fill runs tmax/Ts samples
// whatever it stores; a longer span is cut to this many samples, with a notice naming the span
// that was computed.
inline constexpr long sample_cap = 2000000;

// The most time points a continuous record holds beyond point 0 (`Itimep` is clamped to 1..5000).
inline constexpr int max_time_points = 5000;

void compute_continuous_time_response(data& record);
void compute_discrete_time_response(data& record);

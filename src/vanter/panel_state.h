#pragma once
// The design state the panel's rules read: filter class, implementation, filter type, order,
// stop-band zeros, band width and line medium, and the list snapshot, the state for which the
// topology lists were last built.
namespace calvera::vanter {

enum class filter_class { none, low_pass, high_pass, band_pass, band_stop };
enum class implementation { none, lumped, distributed, active, switched_cap, digital };

struct design_choice {
    int itype = 2;  // 1 Bessel, 2 Butterworth, 3 Chebyshev I, 4 Chebyshev II, 5 Hourglass, 6 Elliptic …
    filter_class cls = filter_class::low_pass;
    implementation impl = implementation::lumped;
    int norder = 3;
    int zerosor = 0;          // stop-band zeros the user entered
    double design_w1 = 0.0;   // first frequency (band pass: centre), rad/s
    double design_bw = 0.0;   // pass-band width, rad/s
    bool planar = false;      // the line medium is not "RGLC"
};

// The state the lists were last built for. All zero when the panel is created; opening the
// panel sets the class and a type of -1 so that the lists are rebuilt.
struct list_snapshot {
    int itype = 0;
    filter_class cls = filter_class::none;
    bool zeros = false;
    implementation impl = implementation::none;
    bool planar = false;
    bool operator==(const list_snapshot&) const = default;
};

// The snapshot of the current state, as the view painters record it.
list_snapshot snapshot_of(const design_choice& d);

inline bool is_low_or_high(filter_class c) { return c == filter_class::low_pass || c == filter_class::high_pass; }

}  // namespace calvera::vanter

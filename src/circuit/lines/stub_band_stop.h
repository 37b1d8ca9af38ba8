#pragma once
// The quarter-wave stub band stop: n open shunt stubs, each a quarter wave long at the centre
// of the stop band, joined by n - 1 lines a quarter wave long at the same frequency
// (stub_band_stop.cpp).
//
// Under Richards' mapping Omega = Omega_c tan(theta) / tan(theta_1) (theta the electrical
// length of every stub and line) a low-pass prototype becomes a band stop whose pass-band edges
// lie at theta_1 and pi - theta_1 and whose transmission zeros all lie at theta = pi / 2. The
// series elements of the prototype have no shunt stub of their own: the joining lines carry
// them, and the stubs and lines together have the prototype's response exactly (three stubs
// are the Kuroda transformation of the prototype between two redundant port lines; longer
// chains have the same exact solution). The design finds it by least squares on the
// attenuation, from the start the quarter-wave lines give as impedance inverters.

#include <vector>

// A prototype element in chain order from the source: a shunt capacitor (admittance
// j Omega g) or a series inductor (impedance j Omega g), normalised to 1 ohm.
struct prototype_element {
    long double g = 0;
    bool shunt = true;
};

struct stub_band_stop_design {
    std::vector<long double> stub_z;  // the stubs' impedances in chain order (ohm)
    std::vector<long double> line_z;  // the joining lines' impedances (ohm), one fewer
    long double omega_c = 0;          // the prototype frequency of the pass-band edge
    long double worst_db = 0;         // the largest attenuation difference of the fit (dB)
};

// The prototype's attenuation (dB, 20 log10 of 1/|S21|) at Omega between the source and load
// resistances `rs` and `rl` (normalised like the elements).
long double prototype_loss_db(const std::vector<prototype_element>& proto, long double rs, long double rl,
                              long double omega);

// The attenuation (dB) of the stubs and lines at the electrical length theta, between `rs` and
// `rl` (ohm).
long double stub_band_stop_loss_db(const stub_band_stop_design& d, long double rs, long double rl,
                                   long double theta);

// The prototype frequency of the pass-band edge: the largest Omega at which the attenuation
// is `edge_db` above its pass-band minimum; 0 when there is none.
long double prototype_edge_omega(const std::vector<prototype_element>& proto, long double rs, long double rl,
                                 long double edge_db);

// Designs the stubs and lines for the prototype between `rs` and `rl` (ohm, the prototype's
// 1 ohm being `r`) with the pass-band edge `omega_c` of the prototype at the electrical length
// `theta1` (0 < theta1 < pi / 2). A symmetric prototype between equal resistances gets a
// symmetric chain. False when no stubs and lines meet the prototype's attenuation within
// 1e-6 dB. With `ripple_db` > 0 (a Chebyshev prototype of that ripple between equal
// resistances) the chain is then taken on to the equiripple response of its stubs and lines
// together: the same ripple and edges, and a steeper stop band (stub_band_stop.cpp).
bool design_stub_band_stop(const std::vector<prototype_element>& proto, long double r, long double rs,
                           long double rl, long double theta1, long double omega_c, stub_band_stop_design& out,
                           long double ripple_db = 0.0L);

// Forgets the last design that `design_stub_band_stop` starts from when it fits better: called
// at the start of every realisation, so that a filter depends on its entries alone and not on
// the designs made before it (the fit has more than one solution).
void forget_stub_band_stop_start();

#pragma once
// Free functions beside the line models of `tsub` (records.h): constants, the offset-stripline
// edge function, the edge-capacitance solver and the extension hooks where losses and
// coupled-line field solutions would go. The hooks compute nothing: the line models are
// lossless, and the callers go on with their fixed results.

#include "circuit/lines/records.h"

inline constexpr long double eta0 = 376.730313461L;                       // ohm
inline constexpr long double inverse_light_speed = 3.335640951740977e-9L;  // s/m
inline constexpr long double light_speed = 299792458.0L;                  // m/s
// 1/c to full precision: the segment, stub and gap models (the substrate models above keep
// their stored 3.335640951740977e-9).
inline constexpr long double light_speed_reciprocal = 3.3356409519815204958e-9L;

// The substrate with air for dielectric: permittivity, its root and tsub_ratio 1, and the air
// edge and plate capacitances in place of the dielectric ones.
tsub air_substrate(const tsub& s);

// Characteristic impedance (ohm) and effective relative permittivity of a line.
struct line_quantities {
    long double z0;
    long double eeff;
};

// Microstrip after Hammerstad and Jensen (1980), static: u = W/h, tn = t/h, er the substrate's
// relative permittivity. The strip's thickness widens it by du1 in air and by dur on the
// dielectric; Z0 = Z01(u + dur)/sqrt(eeff0(u + dur)) and
// eeff = eeff0(u + dur) (Z01(u + du1)/Z01(u + dur))^2. tn = 0 is the zero-thickness form.
line_quantities microstrip_line(long double u, long double tn, long double er);
// Z01: the impedance of a zero-thickness microstrip in air.
long double microstrip_air_impedance(long double u);
// eeff0: the effective permittivity of a zero-thickness microstrip.
long double microstrip_zero_thickness_permittivity(long double u, long double er);
// The width increments of a strip of thickness tn (both 0 for tn <= 0).
void microstrip_width_increments(long double u, long double tn, long double er, long double& du1,
                                 long double& dur);

// Open-end length extension of a microstrip after Kirschning, Jansen and Koster (Electronics
// Letters 17, 1981), static: dl/h for u = W/h, the substrate's er and the line's static eeff.
// Fitted for 0.01 <= u <= 100 and er <= 128; the end's capacitance is dl sqrt(eeff)/(c Z0).
long double microstrip_open_end_extension(long double u, long double er, long double eeff);

// Centred stripline between planes b apart, wb = W/b, tb = t/b: Z0 = (eta0/4)/(sqrt(er) c),
// eeff = er, with c = C/(4 eps) (see stripline_line in line_models.cpp for the thickness).
line_quantities stripline_line(long double wb, long double tb, long double er);
// c of a zero-thickness strip: K(k')/K(k), k = sech(pi wb/2) (Cohn's exact map).
long double stripline_zero_thickness_capacitance(long double wb);

// Wheeler's stripline width term W of normalised width uH = x/b and thickness tb = t/b;
// thicknesses up to `thin` count as zero (Z sqrt(er) = 30 ln(1 + W (W + sqrt(W^2 + 6.27))/2)).
long double wheeler_stripline_w(long double uH, long double tb, long double thin);

// The layered-dielectric edge solver: one edge of a strip of width x, side walls L away.
// Writes half the edge capacitance into a and 0 into b.
void suspended_edge_capacitance(long double x, long double L, const tsub& s, long double& a,
                                long double& b);

long double line_loss_hook(const tsub& s, long double z, long double* ao, long double* aco,
                           long double* ado, long double* aro, long double width,
                           long double eeff, double w, const param& p);
long double stub_loss_hook(const tsub& s, const tstub& stub, double w, const param& p);
long double corner_loss_hook(const tsub& s, const tseg& seg, double w, const param& p);
// The coupled-line solution of a pair (coupled_models.cpp): from the width wn and gap gn
// normalised to the total height, writes the even- and odd-mode impedances and the roots of
// their effective permittivities at angular frequency w into modes[0..3]; false, writing
// nothing, on a medium kind without a coupled-line model. The junction places (open-end
// capacitance, via inductance) are left to the segment end model.
bool line_solver_hook(long double* modes, long double wn, long double gn, long double* junction,
                      int ports, const tsub& s, long double w);
bool segment_acceptance_hook(const tseg& seg, const tsub& s, const param& p);

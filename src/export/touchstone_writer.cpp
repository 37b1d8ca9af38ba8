// Two-port Touchstone files: conversion of the scattering matrix and the file's text.

#include "export/touchstone_writer.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "export/netlist_text.h"

namespace calvera::touchstone {

namespace {

using cx = std::complex<long double>;

cx to_cx(complexl z) { return {z.re, z.im}; }

bool finite(const cx& z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

// a b^-1 for 2 x 2 matrices; false when b is singular within the digits of its entries.
bool right_divide(const cx a[2][2], const cx b[2][2], cx out[2][2])
{
    const cx det = b[0][0] * b[1][1] - b[0][1] * b[1][0];
    const long double scale = std::max(std::abs(b[0][0] * b[1][1]), std::abs(b[0][1] * b[1][0]));
    // The entries of S carry the analysis' rounding, some 1e-15 of their size at worst for the
    // long ladders; below a thousand times that the matrix is singular as far as the data say.
    if (!(std::abs(det) > scale * 1e-12L) || !(scale > 0)) return false;
    const cx inv[2][2] = {{b[1][1] / det, -b[0][1] / det}, {-b[1][0] / det, b[0][0] / det}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            out[i][j] = a[i][0] * inv[0][j] + a[i][1] * inv[1][j];
            if (!finite(out[i][j])) return false;
        }
    return true;
}

}  // namespace

const char* two_port_extension(parameter kind)
{
    return kind == parameter::z ? "z2p" : kind == parameter::y ? "y2p" : "s2p";
}

const char* parameter_letter(parameter kind) { return kind == parameter::z ? "Z" : kind == parameter::y ? "Y" : "S"; }

bool convert_scattering(parameter kind, const complexl s[2][2], long double r, complexl out[2][2])
{
    cx m[2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            m[i][j] = to_cx(s[i][j]);
            if (!finite(m[i][j])) return false;
        }
    if (kind == parameter::s) {
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) out[i][j] = s[i][j];
        return true;
    }
    if (!(r > 0) || !std::isfinite(r)) return false;
    const cx one(1), zero(0);
    const cx plus[2][2] = {{one + m[0][0], m[0][1]}, {m[1][0], one + m[1][1]}};
    const cx minus[2][2] = {{one - m[0][0], zero - m[0][1]}, {zero - m[1][0], one - m[1][1]}};
    cx q[2][2];
    // I + S and I - S commute, so either order of the product gives the same matrix.
    if (kind == parameter::z ? !right_divide(plus, minus, q) : !right_divide(minus, plus, q)) return false;
    const long double k = kind == parameter::z ? r : 1.0L / r;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const cx v = q[i][j] * k;
            if (!finite(v)) return false;
            out[i][j] = complexl(v.real(), v.imag());
        }
    return true;
}

two_port_file two_port_text(const std::vector<two_port_sample>& samples, const two_port_request& request)
{
    two_port_file file;
    if (samples.empty()) return file;
    const bool ri = request.real_imaginary;
    std::string text;
    for (const std::string& c : request.comments) text += "! " + c + "\n";
    const double r = request.kind == parameter::s ? request.reference : 1.0;
    text += netlist_text("# HZ %s %s R %.12g\n", parameter_letter(request.kind), ri ? "RI" : "MA", r);
    for (const two_port_sample& p : samples) {
        complexl v[2][2];
        if (!(p.hertz > 0) || !convert_scattering(request.kind, p.s, request.reference, v)) {
            file.missing_at_hertz = p.hertz;
            return file;
        }
        text += netlist_text("%.12g", p.hertz);
        // The format's two-port order: 11, 21, 12, 22.
        for (const complexl& z : {v[0][0], v[1][0], v[0][1], v[1][1]}) {
            const double a = ri ? static_cast<double>(z.re) : static_cast<double>(std::hypot(z.re, z.im));
            const double b = ri ? static_cast<double>(z.im)
                                : (z.re == 0 && z.im == 0 ? 0.0 : static_cast<double>(std::atan2(z.im, z.re)) * 180.0 / M_PI);
            text += netlist_text(" %.12g %.12g", a, b);
        }
        text += "\n";
    }
    file.ok = true;
    file.text = std::move(text);
    return file;
}

}  // namespace calvera::touchstone

#pragma once
// Two-port Touchstone (version 1) files of a filter: ".s2p", ".y2p" or ".z2p", written from the
// circuit's scattering matrix at each frequency of a sweep.
//
// The file holds comment lines ("!"), the option line "# HZ S MA R 50" (frequency in hertz, the
// parameter, magnitude and angle in degrees or real and imaginary part, the reference
// resistance), and one line per frequency, in the two-port order of the format: f, N11, N21,
// N12, N22. S is referred to the reference resistance at both ports (the format has one). Z and
// Y are written in ohms and siemens with "R 1", so that a reader's normalisation leaves them as
// they are.
#include <string>
#include <vector>

#include "numeric/complexl.h"

namespace calvera::touchstone {

enum class parameter { z, y, s };

// One frequency of the sweep: s[i][j] referred to the sample set's reference.
struct two_port_sample {
    double hertz = 0;
    complexl s[2][2];
};

struct two_port_request {
    parameter kind = parameter::s;
    double reference = 50;          // ohms, above 0: the reference of the samples and of an S file
    bool real_imaginary = false;    // "RI" rather than "MA"
    std::vector<std::string> comments;  // written after "! " each, before the option line
};

struct two_port_file {
    bool ok = false;
    std::string text;
    // Where the parameters do not exist (Z of a circuit with no shunt path, Y of one with no
    // series path: I - S or I + S is singular there): the first such frequency, in hertz.
    double missing_at_hertz = 0;
};

// "z2p", "y2p", "s2p".
const char* two_port_extension(parameter kind);
// "Z", "Y", "S".
const char* parameter_letter(parameter kind);

// Z = r (I + S)(I - S)^-1 or Y = (I - S)(I + S)^-1 / r from S referred to r; S itself for
// `parameter::s`. False where the matrix to invert is singular within the digits of the data
// (the parameters do not exist there) or a result is no finite number.
bool convert_scattering(parameter kind, const complexl s[2][2], long double r, complexl out[2][2]);

// The file of `samples` (hertz rising, none at or below 0); `ok` false, with no text, when the
// sweep is empty or some frequency has no such parameters.
two_port_file two_port_text(const std::vector<two_port_sample>& samples, const two_port_request& request);

}  // namespace calvera::touchstone

#pragma once
// The pieces of the recorded document's canonical text: numbers and quoted texts that read the
// same on every machine and in every locale.
#include <string>
#include <string_view>

namespace calvera::host {

// The shortest decimal text that reads back to exactly `value` ("0.1", "1e-12", "-0", "inf"),
// always with "." as the decimal point.
std::string number_text(double value);

// The text between double quotes, with backslash, double quote and control characters
// escaped (\\, \", \n, \r, \t, \xHH); other bytes, UTF-8 included, as they are.
std::string quoted(std::string_view text);

}  // namespace calvera::host

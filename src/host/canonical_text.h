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

namespace calvera::host {

// Reads a quoted text as `quoted` writes it from the start of `in`: the unescaped text, and `in`
// moved past the closing quote. False (and `in` unchanged) when `in` does not start with a
// well-formed quoted text.
bool read_quoted(std::string_view& in, std::string& out);

// Reads a number as `number_text` writes it ("nan", "inf", "-inf" included), locale-free. False
// when `text` is not wholly such a number.
bool read_number(std::string_view text, double& out);

}  // namespace calvera::host

#include "numeric/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/param.h"

namespace {

// ---------------------------------------------------------------------------------------
// Reading

constexpr int parse_copy_limit = 202;

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// The locale the decimal reader uses, so that "1.5" reads the same in every process locale.
locale_t c_locale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// Length of the decimal number at s: [+-] digits [. digits] [(e|E) [+-] digits]. Hexadecimal,
// "inf" and "nan" are not numbers here.
std::size_t decimal_prefix(const char* s) {
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  std::size_t mantissa = 0;
  while (is_digit(s[i])) ++i, ++mantissa;
  if (s[i] == '.') {
    ++i;
    while (is_digit(s[i])) ++i, ++mantissa;
  }
  if (mantissa == 0) return 0;
  if (s[i] == 'e' || s[i] == 'E') {
    std::size_t j = i + 1;
    if (s[j] == '+' || s[j] == '-') ++j;
    if (is_digit(s[j])) {
      while (is_digit(s[j])) ++j;
      i = j;
    }
  }
  return i;
}

long double factor_of(char ch) {
  switch (ch) {
    case 'f': return femto;
    case 'p': return pico;
    case 'n': return nano;
    case 'u': return micro;
    case 'm': return milli;
    case 'k':
    case 'K': return kilo;
    case 'M': return mega;
    case 'G': return giga;
    case 'T': return tera;
    case 'P': return peta;
    default: return c_0;
  }
}

bool in_number_set(char ch) {
  return is_digit(ch) || ch == '+' || ch == '-' || ch == 'e' || ch == 'E' || ch == '.';
}

// ---------------------------------------------------------------------------------------
// Writing

// The C conversions "%.*f" and "%.*G" of v, always with "." as the decimal point: written with
// std::to_chars, which never looks at the process locale.
std::string fixed_or_general_text(double v, int precision, std::chars_format form) {
  if (precision < 0) precision = 6;  // as printf takes a negative precision
  std::string out(400 + static_cast<std::size_t>(precision), '\0');
  const auto r = std::to_chars(out.data(), out.data() + out.size(), v, form, precision);
  out.resize(r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - out.data()) : 0);
  return out;
}

std::string fixed_text(int precision, double v) {
  return fixed_or_general_text(v, precision, std::chars_format::fixed);
}

std::string general_upper_text(int precision, double v) {
  std::string out = fixed_or_general_text(v, precision, std::chars_format::general);
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return out;
}

// Text for values that have no digits: infinities and NaN.
std::string non_finite_text(long double x) {
  if (std::isnan(x)) return "nan";
  return x < c_0 ? "-inf" : "inf";
}

bool plain_unit(const char* unit) {
  static const char* const units[] = {"mil", "In", "Ft", "dB", "/%", " RE", "NOPRE"};
  for (const char* u : units)
    if (std::strcmp(unit, u) == 0) return true;
  return false;
}

// a / 3 rounded towards minus infinity.
int floor_div3(int a) { return a >= 0 ? a / 3 : -((-a + 2) / 3); }

const char* const prefixes[] = {" f", " p", " n", " u", " m", " ", " K", " M", " G", " T", " P"};

// ---------------------------------------------------------------------------------------
// Coefficient bits

constexpr int max_bits = 64;

// Bits of the magnitude m against the first weight w: every bit but the last truncates, the
// last rounds to nearest (0, 1 or 2); a 2 carries into the bits before it. Returns true when
// the carry ran out of the first bit (the bits are then all zero).
bool magnitude_bits(long double m, long double w, int count, int* bits) {
  for (int i = 0; i < count; ++i) {
    const long double q = m / (w > 1e-300L ? w : 1e-300L);
    long double bit;
    if (i < count - 1) {
      bit = floorl(q);
      if (bit > c_1) bit = c_1;
    } else {
      bit = roundl_nearest(q);
      if (bit > c_2) bit = c_2;
    }
    if (!(bit > c_0)) bit = c_0;
    bits[i] = static_cast<int>(bit);
    m = m - w * bit;
    w = w / c_2;
  }
  for (int i = count - 1; i >= 1 && bits[i] == 2; --i) {
    bits[i] = 0;
    ++bits[i - 1];
  }
  if (count > 0 && bits[0] == 2) {
    bits[0] = 0;
    return true;
  }
  return false;
}

// Subtracts one from bit `last` with borrow (a borrow out of bit 0 is dropped).
void subtract_one(int* bits, int last) {
  for (int i = last; i >= 0; --i) {
    if (bits[i] == 1) {
      bits[i] = 0;
      return;
    }
    bits[i] = 1;
  }
}

// Groups 4h bits into h hexadecimal digit values, the first bit most significant.
void group_bits(const int* bits, int h, int* digits) {
  for (int j = 0; j < h; ++j)
    digits[j] = bits[4 * j] * 8 + bits[4 * j + 1] * 4 + bits[4 * j + 2] * 2 + bits[4 * j + 3];
}

// The h digits as text; with right justification of b bits, the pattern first moves right by
// 4h - b places.
std::string digit_text(int* digits, int h, int b, bool right_justify) {
  const int shift = 4 * h - b;
  if (right_justify && shift > 0) {
    int bits[max_bits];
    for (int j = 0; j < h; ++j)
      for (int k = 0; k < 4; ++k) bits[4 * j + k] = (digits[j] >> (3 - k)) & 1;
    for (int i = 4 * h - 1; i >= 0; --i) bits[i] = i >= shift ? bits[i - shift] : 0;
    group_bits(bits, h, digits);
  }
  std::string out;
  for (int j = 0; j < h; ++j) out += digit_to_char64(digits[j]);
  return out;
}

std::string exponent_text(int shown, bool plus) {
  char buf[32];
  std::snprintf(buf, sizeof buf, plus ? "e+%.2X" : "e-%.2X", static_cast<unsigned>(shown));
  return buf;
}

// The significant digits of a finite a > 0 and the decimal exponent of the first: the shortest
// digits that read back to a exactly when there are at most n of them (padded with zeros to n),
// otherwise a correctly rounded to n digits. At n >= 20 (the design file's precision) the
// shortest digits are kept whatever their count, at most 21 for an 80-bit value, so that every
// stored value reads back to itself.
std::string decimal_digits(long double a, int n, int* exponent) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
  std::string text(buf, r.ptr);
  auto mantissa_digits = [](const std::string& t) {
    std::string d;
    for (char ch : t) {
      if (ch == 'e') break;
      if (is_digit(ch)) d += ch;
    }
    return d;
  };
  std::string digits = mantissa_digits(text);
  if (static_cast<int>(digits.size()) > n && n < 20) {
    r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, n - 1);
    text.assign(buf, r.ptr);
    digits = mantissa_digits(text);
  }
  *exponent = std::atoi(text.c_str() + text.find('e') + 1);
  if (static_cast<int>(digits.size()) < n) digits.append(static_cast<std::size_t>(n) - digits.size(), '0');
  return digits;
}

}  // namespace

// ---------------------------------------------------------------------------------------

long double text_to_long_double(const char* text) {
  if (text == nullptr) return c_0;
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' ||
         *text == '\f')
    ++text;
  const std::size_t n = decimal_prefix(text);
  if (n == 0) return c_0;
  const std::string number(text, n);
  return strtold_l(number.c_str(), nullptr, c_locale());
}

long double text_to_long_double(const std::string& text) {
  return text_to_long_double(text.c_str());
}

long double parse_value(const char* text) {
  if (text == nullptr || text[0] == '\0') return c_0;
  // Working copy: the first parse_copy_limit characters (a longer text is cut there), with
  // room for a sign put in front.
  char s[parse_copy_limit + 2];
  std::size_t len = strnlen(text, parse_copy_limit);
  std::memcpy(s, text, len);
  s[len] = '\0';

  for (int i = 0; i < 30 && s[0] == ' '; ++i) {
    std::memmove(s, s + 1, len);
    --len;
  }
  if (s[0] == 'r' || s[0] == 'R') {
    s[0] = '-';
  } else if (len >= 3 && (s[len - 2] == 'r' || s[len - 2] == 'R') &&
             (s[len - 1] == 'e' || s[len - 1] == 'E')) {
    len -= 2;
    std::memmove(s + 1, s, len);
    s[0] = '-';
    ++len;
    s[len] = '\0';
  }

  std::size_t first = 0;
  while (first < len && s[first] == ' ') ++first;
  if (first == len) return c_0;
  const char lead = s[first];
  if (!(lead == '+' || lead == '-' || lead == '.' || is_digit(lead))) return c_0;

  long double factor = c_1;
  bool mr = false;
  for (std::size_t i = 1; i < len; ++i) {
    const char before = s[i - 1];
    const bool mil = s[i + 1] == 'i' && s[i + 2] == 'l';
    if ((before == ' ' || before == '.' || is_digit(before)) && !mil) {
      if (s[i] == 'M' && s[i + 1] == 'r') {
        mr = true;
        s[i] = '\0';
        break;
      }
      const long double f = factor_of(s[i]);
      if (f != c_0) {
        factor = f;
        s[i] = '\0';
        break;
      }
    }
    if (s[i + 1] == 'O' || s[i + 1] == 'o') break;
  }

  if (factor == c_1 && !mr) {
    // Cut the number after its own characters, looking at the first 30 only.
    const std::size_t limit = len < 30 ? len : 30;
    std::size_t i = 0;
    while (i < limit && s[i] != '\0' && !in_number_set(s[i])) ++i;
    if (i < limit && s[i] != '\0') {
      for (++i; i < limit && s[i] != '\0'; ++i) {
        if (!in_number_set(s[i])) {
          s[i] = '\0';
          break;
        }
      }
    }
  }
  return text_to_long_double(s) * factor;
}

long double parse_value(const std::string& text) { return parse_value(text.c_str()); }

namespace {

// The unit words a number field may carry after its value (and prefix), compared without case.
bool unit_word(std::string_view word) {
  // "m" after a prefix is the metre of the length fields ("2.54 um", "1.27 mm").
  static constexpr std::string_view units[] = {"hz", "r/s", "ohm", "ohms", "\u03a9", "db", "%", "s",
                                               "sec", "f", "h", "m", "mil", "in", "ft"};
  std::string lower(word);
  for (char& ch : lower)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  for (const std::string_view u : units)
    if (lower == u) return true;
  // The ohm sign as the capital omega of some keyboards.
  return word == "\u2126";
}

}  // namespace

bool read_number_entry(std::string_view text, long double& value) {
  if (text.size() > static_cast<std::size_t>(parse_copy_limit)) return false;
  std::size_t i = 0;
  const std::size_t n = text.size();
  const auto at = [&](std::size_t k) { return k < n ? text[k] : '\0'; };
  while (at(i) == ' ') ++i;
  bool r_sign = false;
  if (at(i) == 'r' || at(i) == 'R') {
    r_sign = true;
    ++i;
  } else if (at(i) == '+' || at(i) == '-') {
    ++i;
  }
  std::size_t digits = 0;
  while (is_digit(at(i))) ++i, ++digits;
  if (at(i) == '.') {
    ++i;
    while (is_digit(at(i))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (at(i) == 'e' || at(i) == 'E') {
    std::size_t j = i + 1;
    if (at(j) == '+' || at(j) == '-') ++j;
    if (!is_digit(at(j))) return false;  // an exponent without digits ("1e") is no number
    while (is_digit(at(j))) ++j;
    i = j;
  }
  // The tail: blanks, then what parse_value reads as a prefix (the first prefix letter after a
  // blank, a point or a digit, unless it starts "mil"), a unit word, a trailing "re", blanks.
  while (at(i) == ' ') ++i;
  std::size_t end = n;
  while (end > i && text[end - 1] == ' ') --end;
  std::string_view tail = text.substr(i, end - i);
  if (!r_sign && tail.size() >= 2 && (tail[tail.size() - 2] == 'r' || tail[tail.size() - 2] == 'R') &&
      (tail.back() == 'e' || tail.back() == 'E')) {
    tail.remove_suffix(2);
    while (!tail.empty() && tail.back() == ' ') tail.remove_suffix(1);
  }
  if (!tail.empty() && factor_of(tail.front()) != c_0 && tail.substr(0, 3) != "mil") {
    if (tail.size() >= 2 && tail[0] == 'M' && tail[1] == 'r') return false;
    tail.remove_prefix(1);
  }
  if (!tail.empty() && !unit_word(tail)) return false;
  value = parse_value(std::string(text));
  return true;
}

std::string format_value(long double x, int digits, bool keep_zeros, const char* unit) {
  if (unit == nullptr) unit = "";
  if (x == c_0 || absl(x) < 1e-300L) {
    if (!keep_zeros) return "0";
    return fixed_text(digits - 1, 0.0);
  }
  if (plain_unit(unit)) {
    std::string text = general_upper_text(digits, static_cast<double>(x)) + " ";
    if (std::strcmp(unit, "NOPRE") != 0) text += unit;
    return text;
  }
  long double y = x * (c_1 + 1e-13L);
  if (!std::isfinite(y)) return non_finite_text(x) + " " + unit;
  const long double a = absl(y);
  if (digits == 2 || digits == 1) {
    const long double e = pow10l(floorl(log10l_safe(a)));
    if (digits == 2)
      y = roundl_nearest(c_10 * y / e) * e / c_10;
    else
      y = roundl_nearest(y / e) * e;
  }
  const int k = static_cast<int>(ceill(log10l_safe(a)));
  if (k >= 19) return value_to_text(y / 1e15L, digits) + " P" + unit;
  if (k < -14) return value_to_text(y * 999999999999999.9223L, digits) + " f" + unit;
  const int g = floor_div3(k - 1);
  const long double s = pow10_int(3 * g);
  const int d = digits > 3 ? digits : 3;
  std::string text = fixed_text(d - 1 - ((k - 1) - 3 * g), static_cast<double>(y / s));
  const std::size_t point = text.find('.');
  if (!keep_zeros && point != std::string::npos && point > 0) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text + prefixes[g + 5] + unit;
}

std::string format_value(double x, int digits, bool keep_zeros, const char* unit) {
  return format_value(static_cast<long double>(x), digits, keep_zeros, unit);
}

std::string format_int_value(int v, int /*digits*/, const char* unit) {
  std::string text = std::to_string(v);
  if (unit != nullptr && unit[0] != '\0') {
    text += ' ';
    text += unit;
  }
  return text;
}

std::string value_to_text(long double x, int digits) {
  if (x == c_0) return "0";
  if (x == c_1) return "1";
  if (x == c_m1) return "-1";
  if (absl(x - c_1) < 1e-25L) return "1";
  if (absl(x + c_1) < 1e-25L) return "-1";
  if (!std::isfinite(x)) return non_finite_text(x);
  // At least one digit (a count below one has no text of its own).
  int n = digits < 20 ? digits : 20;
  if (n < 1) n = 1;
  if (absl(x) < 1e-300L) return "0";
  const long double near_one = pow10l(c_m1 - static_cast<long double>(digits));
  if (absl(x - c_1) < near_one) return "1";
  if (absl(x + c_1) < near_one) return "-1";

  int e = 0;
  std::string digits_text = decimal_digits(absl(x), n, &e);
  n = static_cast<int>(digits_text.size());
  const std::string sign = x < c_0 ? "-" : "";

  if (e < -1 || e >= n) {
    while (digits_text.size() > 1 && digits_text.back() == '0') digits_text.pop_back();
    std::string text = sign + digits_text.substr(0, 1) + "." + digits_text.substr(1);
    char exponent[32];
    if (e >= 10)
      std::snprintf(exponent, sizeof exponent, "e+%d", e);
    else if (e >= 1)
      std::snprintf(exponent, sizeof exponent, "e+0%d", e);
    else if (e >= -9)
      std::snprintf(exponent, sizeof exponent, "e-0%d", -e);
    else
      std::snprintf(exponent, sizeof exponent, "e-%d", -e);
    return text + exponent;
  }
  const std::size_t lead = static_cast<std::size_t>(e + 1);
  std::string text = sign + digits_text.substr(0, lead) + "." + digits_text.substr(lead);
  if (text.back() == '.') text.pop_back();
  if (text.find('.') != std::string::npos)
    while (text.back() == '0') text.pop_back();
  return text;
}

std::string value_to_label_text(long double x, int digits) {
  std::string text = value_to_text(x, digits);
  if (text.size() > 1 && text.back() == '.') text.pop_back();
  // The exponent form of a single digit: "1.e+05" is "1e+05".
  if (const std::size_t e = text.find(".e"); e != std::string::npos) text.erase(e, 1);
  if (!text.empty() && text[0] == '.') return "0" + text;
  if (text.size() > 1 && text[0] == '-' && text[1] == '.') return "-0" + text.substr(1);
  return text;
}

std::string value_to_trimmed_text(long double x, int digits) {
  if (x == c_0) return "0";
  if (x == c_1 || absl(x - c_1) < 1e-25L) return "1";
  if (x == c_m1 || absl(x + c_1) < 1e-25L) return "-1";
  std::string text = value_to_text(x, digits);
  if (text.find('.') == std::string::npos && text.find('e') == std::string::npos) text += ".0";
  return text;
}

std::string format_coefficient(long double x, const param& p) {
  int b = p.sigdig;
  if (b < 1) b = 1;
  if (b > max_bits) b = max_bits;
  const int h = (b + 3) / 4;
  if (x == c_0) return "0";
  if (!std::isfinite(x)) return non_finite_text(x);
  const bool right_justify = p.rightjust != 0 && b % 4 != 0;
  int bits[max_bits] = {};
  int digits[max_bits / 4] = {};

  switch (p.qtype) {
    case 1: {  // sign bit, magnitude bits and a binary exponent; two's complement if negative
      if (absl(x) < 1e-300L) return "0";
      int e = static_cast<int>(floorl(log2l_safe(absl(x))));
      if (magnitude_bits(absl(x), ldexpl(c_1, e), b - 1, bits + 1)) {
        bits[1] = 1;
        ++e;
      }
      bits[0] = 0;
      if (x < c_0) {
        subtract_one(bits, b - 1);
        for (int i = 0; i < b; ++i) bits[i] ^= 1;
      }
      group_bits(bits, h, digits);
      std::string text = "." + digit_text(digits, h, b, right_justify);
      // The shown exponent is e + 2 for e >= 0 and |e + 1| for e < 0 (so it jumps from +02 at
      // x = 1 to -00 at x = 0.5). Kept as it is: stored designs and readers of these texts
      // expect exactly this form.
      return text + (e >= 0 ? exponent_text(e + 2, true) : exponent_text(-(e + 1), false));
    }
    case 2: {  // sign character, magnitude bits and a binary exponent
      if (absl(x) < 1e-300L) return "0";
      int e = static_cast<int>(floorl(log2l_safe(absl(x))));
      if (magnitude_bits(absl(x), ldexpl(c_1, e), b, bits)) {
        bits[0] = 1;
        ++e;
      }
      group_bits(bits, h, digits);
      std::string text = std::string(x < c_0 ? "-" : "") + "." +
                         digit_text(digits, h, b, right_justify);
      return text + (e >= 0 ? exponent_text(e + 1, true) : exponent_text(-(e + 1), false));
    }
    case 3: {  // fixed point against the range, two's complement
      const long double f = p.range;
      // The full negative scale is a fixed text; right justification applies only to the
      // digits rendered from bits.
      if (x <= -f) return "8" + std::string(static_cast<std::size_t>(h - 1), '0');
      if (absl(x) < 1e-300L) return "0";
      const long double top = f * (c_1 - ldexpl(c_1, 1 - b));
      const long double v = x > top ? top : x;
      magnitude_bits(absl(v), f, b, bits);
      if (v < c_0) subtract_one(bits, b - 1);
      group_bits(bits, h, digits);
      if (v < c_0)
        for (int j = 0; j < h; ++j) digits[j] ^= 15;
      return digit_text(digits, h, b, right_justify);
    }
    case 4: {  // fixed point against the range, sign character and magnitude
      const long double f = p.range;
      if (absl(x) < 1e-300L) return "0";
      const long double top = f * (c_1 - ldexpl(c_1, -b));
      const long double m = absl(x) > top ? top : absl(x);
      magnitude_bits(m, f / c_2, b, bits);
      group_bits(bits, h, digits);
      return std::string(x < c_0 ? "-" : "") + digit_text(digits, h, b, right_justify);
    }
    default:  // 0, and any unknown format: decimal
      return value_to_text(x, b);
  }
}

char digit_to_char64(int v) {
  static const char upper[] = "ABCDEFGHJKMNPQRSTUVWXYZ";  // 10..32
  static const char lower[] = "abcdefghjkmnpqrstuvwxyz";  // 33..55
  static const char tail[] = "Lio?=$+&";                  // 56..63
  if (v < 10) return static_cast<char>(48 + (v & 15));
  if (v <= 32) return upper[v - 10];
  if (v <= 55) return lower[v - 33];
  if (v <= 63) return tail[v - 56];
  return static_cast<char>(v - 10);
}

int char_to_digit64(char ch) {
  for (int v = 0; v < 64; ++v)
    if (digit_to_char64(v) == ch) return v;
  return ch & 15;
}

int char_to_digit33(char ch) {
  if (is_digit(ch)) return ch - '0';
  char up = ch;
  if (up >= 'a' && up <= 'z') up = static_cast<char>(up - 'a' + 'A');
  if (up >= 'A' && up <= 'Z' && up != 'I' && up != 'L' && up != 'O') {
    for (int v = 10; v <= 32; ++v)
      if (digit_to_char64(v) == up) return v;
  }
  return ch & 15;
}

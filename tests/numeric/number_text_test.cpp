/*
 * Checks the conversions between numbers and text in both directions, mostly from tables of cases
 * that feed one parameterised test per function. The lenient reader parse_value takes what it can
 * from a text, while read_number_entry accepts the whole text or refuses it, and the two must
 * agree on what is accepted. The writers are checked for exact text and, at 20 digits, for reading
 * back to the identical value. Further tests cover a locale with a decimal comma, coefficient
 * formats and digit alphabets. Expected values are compared exactly unless a test names a
 * tolerance.
 */
#include "numeric/number_text.h"

#include "numeric/constants.h"
#include "numeric/param.h"
#include "numeric/tolerance.h"
#include "support/comma_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// ---------------------------------------------------------------------------------------
// parse_value

struct ParseCase {
    const char* name;
    const char* text;
    // Long double, because the comparison is exact: a value rounded to double would differ from a
    // correct extended reading of texts such as "4.7p".
    long double expected;
};

// GoogleTest finds this function through the type's namespace and uses it to show the case by name
// and text instead of raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name << " \"" << c.text << "\""; }

class ParseValue : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseValue, ReadsTheNumber)
{
    const ParseCase& c = GetParam();
    EXPECT_EQ(parse_value(c.text), c.expected);
    // The std::string overload must give the same result as the pointer overload.
    EXPECT_EQ(parse_value(std::string(c.text)), c.expected);
}

// Expected values are the decimal literal times the shared prefix constant, which is exactly
// what a correct reading computes.
const ParseCase parse_cases[] = {
    {"empty", "", 0},
    {"blanks_only", "     ", 0},
    {"letters", "abc", 0},
    {"leading_comma", ",5", 0},
    {"leading_slash", "/2", 0},
    {"two_blanks", "  12", 12},
    {"plus_sign", "+5", 5},
    {"pico", "4.7p", 4.7L * pico},
    {"pico_farad", "4.7 pF", 4.7L * pico},
    {"kilo_ohm", "10 kOhm", 10 * kilo},
    {"kilo", "1k", kilo},
    {"upper_kilo", "3K", 3 * kilo},
    {"micro", "2.2u", 2.2L * micro},
    {"giga_hertz", "1.5GHz", 1.5L * giga},
    {"mega", "1M", mega},
    {"mega_not_milli", "2.2MHz", 2.2L * mega},
    {"milli", "2m", 2 * milli},
    {"nano_negative", "-3.3n", -3.3L * nano},
    {"femto", "7f", 7 * femto},
    {"tera", "1T", tera},
    {"peta", "2P", 2 * peta},
    {"mil_with_blank", "3 mil", 3},
    {"mil", "10mil", 10},
    {"minutes_are_milli", "5 min", 5 * milli},
    {"ohm_word", "50 Ohm", 50},
    {"ohm_lower_case", "1.5 ohm", 1.5L},
    {"mega_ohm_r", "10Mr", 10},
    {"exponent", "1e3", 1000},
    {"negative_exponent", "1e-3", 1e-3L},
    {"upper_exponent", "2.5E2", 250},
    {"r_prefix_kilo", "r2k", -2 * kilo},
    {"re_suffix_kilo", "2kre", -2 * kilo},
    {"r_prefix", "r5", -5},
    {"R_prefix", "R5", -5},
    {"re_suffix", "5re", -5},
    {"RE_suffix_blank", "5 RE", -5},
    {"letter_after_sign", "-m", 0},
    {"leading_point", ".25", 0.25L},
    {"hex_is_not_read", "0x10", 0},
    {"inf_is_not_read", "+inf", 0},
    {"volts", "12V", 12},
    {"blank_then_unit", "47 Hz", 47},
};

// The table's names become part of the test names, so within one table they must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(NumberText, ParseValue, ::testing::ValuesIn(parse_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseValueInput, NullAndLongTexts)
{
    // The cast picks the pointer overload, since a bare nullptr could also convert to std::string.
    // A null text reads as zero, like an empty one.
    EXPECT_EQ(parse_value(static_cast<const char*>(nullptr)), 0.0L);
    // Only the first 202 characters are read: 250 blanks leave nothing.
    EXPECT_EQ(parse_value(std::string(250, ' ') + "7"), 0.0L);
    // More than 30 blanks: the first 30 are dropped, the rest are skipped as blanks.
    EXPECT_EQ(parse_value(std::string(40, ' ') + "7"), 7.0L);
    // A long run of digits.
    const std::string digits = "1" + std::string(260, '0');
    // The text has 261 characters, but the 202 that are read hold the 1 and 201 zeros, which gives
    // 1e201 and not 1e260.
    EXPECT_EQ(parse_value(digits), 1e201L);
    EXPECT_TRUE(std::isinf(parse_value("1e99999")));
}

// Texts of every shape, printable or not: the reader must stay inside the text (the sanitizer
// build checks that) and give a finite number or an infinity, never crash.
TEST(ParseValueInput, ArbitraryBytesAreSafe)
{
    // The fixed seed gives the same sequence of texts on each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    // Mostly characters that mean something to the reader, so that random texts get past its first
    // step. The array also holds a terminating zero, which the index below leaves out by using the
    // size minus one.
    const char alphabet[] = " 0123456789+-.eErRkKmMGTPfpnuiloO,/\t\x80\xff";
    for (int round = 0; round < 20000; ++round) {
        const int len = static_cast<int>(rng() % 40);
        std::string text;
        for (int i = 0; i < len; ++i) {
            // About one character in five is an arbitrary byte from 1 to 255. Zero is left out
            // because it would end the text early for a reader of C strings.
            if (rng() % 5 == 0)
                text += static_cast<char>(1 + rng() % 255);
            else
                text += alphabet[rng() % (sizeof alphabet - 1)];
        }
        const long double v = parse_value(text);
        EXPECT_FALSE(std::isnan(v)) << text;
    }
}

// ---------------------------------------------------------------------------------------
// read_number_entry: the whole text one number, or none

struct EntryCase {
    const char* name;
    const char* text;
    // False means that the text must be refused. The expected value of such a row is then not
    // looked at.
    bool number;
    long double expected;  // when it is one
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name << " \"" << c.text << "\""; }

class NumberEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(NumberEntry, ReadsTheWholeTextOrNothing)
{
    const EntryCase& c = GetParam();
    // A start value that no case expects, so a reader that reports success without storing a
    // number is caught.
    long double v = -12345;
    ASSERT_EQ(read_number_entry(c.text, v), c.number);
    if (c.number) { EXPECT_EQ(v, c.expected); }
}

const long double overflowed = std::numeric_limits<long double>::infinity();

// The refusals mark the difference from parse_value: "10Mr" reads as 10 there but is no entry
// here, and "5 V" fails because V is not among the accepted units. A prefix may stand once and
// must come after the digits, so "5 kk" and "1m5" are refused too. Going out of range is not a
// refusal: the value becomes infinite or zero.
const EntryCase entry_cases[] = {
    // No numbers, although parse_value reads something from most of them.
    {"empty", "", false, 0},
    {"blanks", "   ", false, 0},
    {"letters", "abc", false, 0},
    {"exponent_without_digits", "1e", false, 0},
    {"exponent_sign_only", "1e+", false, 0},
    {"two_signs", "--5", false, 0},
    {"sign_then_r", "r-5", false, 0},
    {"two_numbers", "5 5", false, 0},
    {"comma", "5,5", false, 0},
    {"point_only", ".", false, 0},
    {"sign_only", "-", false, 0},
    {"prefix_only", "k", false, 0},
    {"unknown_unit", "5 V", false, 0},
    {"two_prefixes", "5 kk", false, 0},
    {"digit_after_prefix", "1m5", false, 0},
    {"letters_after_number", "12abc", false, 0},
    {"hexadecimal", "0x10", false, 0},
    {"infinity_word", "inf", false, 0},
    {"mega_r", "10Mr", false, 0},
    {"too_long", "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                 "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                 "000",
     false, 0},
    // Numbers as the program writes and users type them.
    {"integer", "12", true, 12},
    {"blanks_round", "  12  ", true, 12},
    {"plus", "+5", true, 5},
    {"negative", "-50", true, -50},
    {"leading_point", ".05", true, 0.05L},
    {"trailing_point", "5.", true, 5},
    {"exponent", "1e3", true, 1000},
    {"exponent_sign", "2.5E-2", true, 2.5E-2L},
    // The extended type holds 1e999 and 1e-999 (the fields judge their ranges); past its range
    // the value is infinite or zero.
    {"beyond_double", "1e999", true, 1e999L},
    {"below_double", "1e-999", true, 1e-999L},
    {"overflow_is_a_number", "1e99999", true, overflowed},
    {"underflow_is_a_number", "1e-99999", true, 0},
    {"giga", "1G", true, giga},
    {"giga_hertz", "1.5 GHz", true, 1.5L * giga},
    {"written_giga_hertz", "1.e+84 PHz", true, 1e84L * peta},
    {"mega", "10M", true, 10 * mega},
    {"kilo_ohm", "10 kOhm", true, 10 * kilo},
    {"ohms", "50 Ohms", true, 50},
    {"ohm_sign", "50 \u03a9", true, 50},
    {"pico_farad", "4.7pF", true, 4.7L * pico},
    {"decibels", "3.010 dB", true, 3.010L},
    {"percent", "50%", true, 50},
    {"mil", "3 mil", true, 3},
    // The lengths of the substrate and geometry fields as the window writes them.
    {"micro_metres", "2.54 um", true, 2.54L * micro},
    {"milli_metres", "1.27 mm", true, 1.27L * milli},
    {"milli_metres_joined", "0.508mm", true, 0.508L * milli},
    {"minutes_read_as_milli_inches", "5 min", true, 5 * milli},
    {"radians_per_second", "2 KR/S", true, 2 * kilo},
    {"nano_seconds", "10 nS", true, 10 * nano},
    {"r_prefix", "r5", true, -5},
    {"re_suffix", "2kre", true, -2 * kilo},
    {"re_suffix_blank", "5 RE", true, -5},
};

INSTANTIATE_TEST_SUITE_P(NumberText, NumberEntry, ::testing::ValuesIn(entry_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every accepted text reads as parse_value reads it: numbers built from the grammar's pieces
// (mantissa, exponent, prefix, unit) give the product of their parts, which no reader computed.
TEST(NumberEntryGrammar, BuiltNumbersReadAsTheirParts)
{
    struct prefix { const char* text; long double factor; };
    const prefix prefixes[] = {{"", 1}, {"f", femto}, {"p", pico}, {"n", nano}, {"u", micro}, {"m", milli},
                               {"k", kilo}, {"K", kilo}, {"M", mega}, {"G", giga}, {"T", tera}, {"P", peta}};
    const char* const units[] = {"", "Hz", "Ohm", "dB", "s", "F", "H"};
    const char* const mantissas[] = {"1", "2.5", ".75", "330"};
    // Runs parallel to the mantissa texts, index by index, so a new mantissa needs an entry in
    // both arrays and a higher loop limit.
    const long double mantissa_values[] = {1, 2.5L, 0.75L, 330};
    for (int m = 0; m < 4; ++m)
        for (const prefix& p : prefixes)
            for (const char* u : units)
                for (const char* gap : {"", " "}) {
                    // The gap goes between mantissa and prefix, as in "2.5 kHz". With empty prefix
                    // and unit it becomes a trailing blank, which must be accepted as well. The
                    // loops build 4 * 12 * 7 * 2 = 672 texts.
                    const std::string text = std::string(mantissas[m]) + gap + p.text + u;
                    long double v = 0;
                    ASSERT_TRUE(read_number_entry(text, v)) << text;
                    // Exact equality holds because the expected value is one extended product of
                    // mantissa and factor, rounded once, just as the reader should form it.
                    EXPECT_EQ(v, mantissa_values[m] * p.factor) << text;
                    EXPECT_EQ(v, parse_value(text)) << text;
                }
}

TEST(TextToLongDouble, DecimalNumbersOnly)
{
    // This reader takes the longest decimal number at the start and ignores the rest, so
    // "1.5e3xyz" is 1500.
    EXPECT_EQ(text_to_long_double("  1.5e3xyz"), 1500.0L);
    EXPECT_EQ(text_to_long_double("-.5e1"), -5.0L);
    // An exponent mark without digits is not part of the number, so the reading ends before the
    // "e" and gives 1 instead of failing.
    EXPECT_EQ(text_to_long_double("1e"), 1.0L);
    EXPECT_EQ(text_to_long_double("1e+"), 1.0L);
    // Prefixes have no meaning here, unlike in parse_value, which would multiply by kilo.
    EXPECT_EQ(text_to_long_double("2k"), 2.0L);
    EXPECT_EQ(text_to_long_double("0x10"), 0.0L);
    EXPECT_EQ(text_to_long_double("nan"), 0.0L);
    EXPECT_EQ(text_to_long_double(""), 0.0L);
    EXPECT_EQ(text_to_long_double("."), 0.0L);
    EXPECT_EQ(text_to_long_double(std::string("0.1")), 0.1L);
}

// ---------------------------------------------------------------------------------------
// format_value

struct FormatCase {
    const char* name;
    long double x;
    // Counts significant digits, not decimals: 1234 with 2 digits becomes "1.2 KHz".
    int digits;
    // Keeps the zeros that fill up the requested digits: 1 with 4 digits is "1.000 Hz" when set
    // and "1 Hz" when not.
    bool keep_zeros;
    const char* unit;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatValue : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatValue, GivesTheText)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(format_value(c.x, c.digits, c.keep_zeros, c.unit), c.expected);
}

// The prefix is chosen from the unrounded value: 999.96 lies below 1000, gets no prefix and then
// rounds to "1000 Hz". Outside the prefix range the nearest prefix stays in use, so 1e18 is "1000
// PHz" and 1e-16 is ".1 fF". An empty unit still leaves the separating blank, as in "10 ", while a
// zero is written without blank or unit.
const FormatCase format_cases[] = {
    {"kilohertz", 1234, 4, false, "Hz", "1.234 KHz"},
    {"millifarad", 0.0015L, 4, false, "F", "1.5 mF"},
    {"negative_millifarad", -0.0015L, 4, false, "F", "-1.5 mF"},
    {"no_unit", 10, 4, false, "", "10 "},
    {"zero_keep_zeros", 0, 4, true, "Hz", "0.000"},
    {"zero", 0, 4, false, "Hz", "0"},
    {"below_1e_300", 1e-301L, 4, false, "Hz", "0"},
    {"one", 1, 4, false, "Hz", "1 Hz"},
    {"one_keep_zeros", 1, 4, true, "Hz", "1.000 Hz"},
    {"prefix_before_rounding", 999.96L, 4, false, "Hz", "1000 Hz"},
    {"four_digit_rounding", 12345.678L, 4, false, "", "12.35 K"},
    {"micro_keep_zeros", 0.000123456L, 4, true, "A", "123.5 uA"},
    {"microfarad", 2.2e-6L, 4, false, "F", "2.2 uF"},
    {"megahertz", 2.2e6L, 4, false, "Hz", "2.2 MHz"},
    {"negative_kilo_ohm", -4700, 4, false, "Ohm", "-4.7 KOhm"},
    {"millisecond", 1e-3L, 4, false, "s", "1 ms"},
    {"two_digits", 1234, 2, false, "Hz", "1.2 KHz"},
    {"one_digit", 1789, 1, false, "", "2 K"},
    {"peta_branch", 1e18L, 4, false, "Hz", "1000 PHz"},
    {"femto_edge", 5e-15L, 4, false, "F", "5 fF"},
    {"below_femto", 1e-16L, 4, false, "F", ".1 fF"},
    {"decibel", -3.0103L, 3, false, "dB", "-3.01 dB"},
    {"re_unit_two_blanks", -3.0103L, 3, false, " RE", "-3.01  RE"},
    {"nopre", 2.5L, 4, false, "NOPRE", "2.5 "},
    {"mil_unit", 12.5L, 4, false, "mil", "12.5 mil"},
    {"percent_unit_is_text", 50, 3, false, "/%", "50 /%"},
    {"unit_is_never_a_format", 1, 4, false, "%s%n", "1 %s%n"},
    {"infinity", std::numeric_limits<long double>::infinity(), 4, false, "Hz", "inf Hz"},
};

INSTANTIATE_TEST_SUITE_P(NumberText, FormatValue, ::testing::ValuesIn(format_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormatValueDouble, SameAsExtended)
{
    EXPECT_EQ(format_value(1234.0, 4, false, "Hz"), "1.234 KHz");
    EXPECT_EQ(format_value(0.0015, 4, false, "F"), "1.5 mF");
    // A null unit is treated like an empty one, and the separating blank remains.
    EXPECT_EQ(format_value(1.0, 4, false, nullptr), "1 ");
}

TEST(FormatIntValue, PlainDecimal)
{
    EXPECT_EQ(format_int_value(3, 4, ""), "3");
    // The digit count does not shorten an integer: 10000 with 4 digits keeps its five digits and
    // gets no prefix. Without a unit there is no trailing blank either, unlike format_value.
    EXPECT_EQ(format_int_value(10000, 4, ""), "10000");
    EXPECT_EQ(format_int_value(-5, 2, "V"), "-5 V");
    EXPECT_EQ(format_int_value(7, 1, nullptr), "7");
}

// ---------------------------------------------------------------------------------------
// value_to_label_text: a label's number keeps the zero before its decimal point and drops a
// point after a whole number

TEST(LabelText, ZeroBeforeALeadingPointOnly)
{
    // The rows differ from the plain decimal text in two ways: ".5" becomes "0.5" and "-.25"
    // becomes "-0.25", while a bare point goes, so that "10." is "10" and "1.e-05" is "1e-05".
    // Digits after a point are kept, as in "1.23e+05".
    const struct {
        long double x;
        int digits;
        const char* text;
    } cases[] = {
        {0.5412L, 4, "0.5412"}, {-0.25L, 4, "-0.25"}, {0.5L, 4, "0.5"},   {1.5L, 4, "1.5"},
        {0, 4, "0"},            {1500, 4, "1500"},    {-3, 4, "-3"},      {1.5e-5L, 3, "1.5e-05"},
        {2, 4, "2"},            {2.0000001L, 4, "2"},
        // The exponent forms: no point before the "e" when one digit is left.
        {1e5L, 3, "1e+05"},     {-1e5L, 3, "-1e+05"}, {1e-5L, 3, "1e-05"}, {123456, 3, "1.23e+05"},
        {0.0123L, 3, "1.23e-02"}, {9.9999999999999999999L, 4, "10"},
    };
    for (const auto& c : cases) EXPECT_EQ(value_to_label_text(c.x, c.digits), c.text) << c.text;
}

// ---------------------------------------------------------------------------------------
// value_to_text and value_to_trimmed_text

struct DecimalCase {
    const char* name;
    long double x;
    int digits;
    const char* text;
    // The result of value_to_trimmed_text, which differs from the plain text in a few rows, where
    // ".0" is added: "1500" becomes "1500.0".
    const char* trimmed;
};

void PrintTo(const DecimalCase& c, std::ostream* os) { *os << c.name; }

class DecimalText : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalText, GivesTheText)
{
    const DecimalCase& c = GetParam();
    EXPECT_EQ(value_to_text(c.x, c.digits), c.text);
    EXPECT_EQ(value_to_trimmed_text(c.x, c.digits), c.trimmed);
}

const DecimalCase decimal_cases[] = {
    {"zero", 0, 20, "0", "0"},
    {"one", 1, 20, "1", "1"},
    {"minus_one", -1, 20, "-1", "-1"},
    {"almost_one", 1 + 1e-26L, 20, "1", "1"},
    {"one_within_digits", 1 + 1e-6L, 4, "1", "1.0"},
    {"carry_raises_exponent", 9.9999999999999999999L, 4, "10.", "10."},
    {"two_full_digits", 2, 20, "2.", "2."},
    {"integer", 1500, 4, "1500", "1500.0"},
    {"one_and_half", 1.5L, 20, "1.5", "1.5"},
    {"half", 0.5L, 20, ".5", ".5"},
    {"minus_quarter", -0.25L, 20, "-.25", "-.25"},
    {"tenth", 0.1L, 20, ".1", ".1"},
    {"small_exponent", 1.5e-5L, 20, "1.5e-05", "1.5e-05"},
    {"point_without_digits", 1e-5L, 20, "1.e-05", "1.e-05"},
    {"large_exponent", 1e25L, 20, "1.e+25", "1.e+25"},
    {"rounded_exponent", 123456, 4, "1.235e+05", "1.235e+05"},
    {"negative_exponent_two_digits", -3.25e-12L, 6, "-3.25e-12", "-3.25e-12"},
    {"rounded_positional", 123.456L, 5, "123.46", "123.46"},
    {"below_1e_300", 1e-301L, 4, "0", "0.0"},
    {"more_than_20_digits", 1.25L, 40, "1.25", "1.25"},
};

INSTANTIATE_TEST_SUITE_P(NumberText, DecimalText, ::testing::ValuesIn(decimal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The design file keeps 20 digits: reading the text back gives the value again.
TEST(DecimalTextRoundTrip, TwentyDigitsReadBack)
{
    for (long double x : {3.14159265358979323846L, -2.718281828459045235L, 1.0e-7L / 3,
                          6.02214076e23L, 0.999999L}) {
        const std::string text = value_to_trimmed_text(x, 20);
        EXPECT_TRUE(numeric_test::relatively_near(text_to_long_double(text), x, 1)) << text;
    }
}

// Numbers whose last digits lie below 1e-300 keep all 20 digits (they had only about ten).
TEST(DecimalTextRoundTrip, TinyNumbersKeepTheirDigits)
{
    // For 1.21e-290 the twentieth digit stands at 1e-309, far below the 1e-300 under which a whole
    // value is written as zero. That limit applies to the value and must not cut off its digits.
    for (long double x : {1.21e-290L, -1.2345678901234567e-285L, 3.3e-280L, 7.7e-299L}) {
        const std::string text = value_to_trimmed_text(x, 20);
        EXPECT_TRUE(numeric_test::relatively_near(text_to_long_double(text), x, 4)) << text;
    }
}

// Every value written with the file's 20 digits reads back to the identical 80-bit value, over
// the whole exponent range and every mantissa bit; a second cycle changes nothing either.
TEST(DecimalTextRoundTrip, EveryExtendedValueReadsBackIdentically)
{
    // A fixed seed, so that a failing value comes up again on the next run.
    std::mt19937_64 random(46);
    // The lower end, 2^-990, is about 1e-298. Much smaller exponents would reach values below
    // 1e-300, which are written as "0" and cannot read back.
    std::uniform_int_distribution<int> exponent(-990, 990);
    int changed = 0;
    std::string first_changed;
    for (int i = 0; i < 200000; ++i) {
        // Setting the top bit makes the number use the full 64-bit mantissa while the other 63
        // bits stay random.
        const std::uint64_t bits = random() | (std::uint64_t{1} << 63);
        // The integer lies from 2^63 up to 2^64, so taking 63 off the exponent puts the value
        // between 2^e and 2^(e+1). The scaling is exact: nothing is rounded before the text is
        // made.
        long double x = ldexpl(static_cast<long double>(bits), exponent(random) - 63);
        if (i % 2 == 1) x = -x;
        const std::string text = value_to_text(x, 20);
        const long double back = parse_value(text);
        // The first part demands the identical value, the second that writing the value read gives
        // the same trimmed text.
        if (back != x || value_to_trimmed_text(back, 20) != value_to_trimmed_text(x, 20)) {
            // Mismatches are counted and the first text is kept, so a broken writer gives one
            // message instead of up to 200000.
            if (changed++ == 0) first_changed = text;
        }
        // Counts the digits of the mantissa alone. A text without an exponent has no "e", and the
        // search result then makes substr return the whole text.
        std::size_t significant = 0;
        for (char ch : text.substr(0, text.find('e')))
            if (ch >= '0' && ch <= '9') ++significant;
        ASSERT_LE(significant, 21u) << text;
    }
    EXPECT_EQ(changed, 0) << "first: " << first_changed;
}

// Fewer digits than a value needs are its correctly rounded digits, and the shortest digits
// are used where they are enough.
TEST(DecimalTextDigits, CorrectlyRoundedAndShortest)
{
    EXPECT_EQ(value_to_text(0.1L, 20), ".1");
    // The double nearest to 0.1, widened, is a different extended number from 0.1L. Writing it as
    // ".1" would read back as 0.1L, so its text needs more digits, while 0.1L itself gets by with
    // one.
    const long double double_tenth = 0.1;
    EXPECT_EQ(parse_value(value_to_text(double_tenth, 20)), double_tenth);
    EXPECT_NE(value_to_text(double_tenth, 20), ".1");
    EXPECT_EQ(value_to_text(2.0L / 3, 5), ".66667");
    EXPECT_EQ(value_to_text(0.125L, 2), ".12");  // an exact tie goes to the even digit
    // The final 4 is right: the stored extended value lies slightly above one third, and its
    // twentieth digit rounds to 4. Asking for 21 digits adds nothing.
    EXPECT_EQ(value_to_text(1.0L / 3, 21), ".33333333333333333334");  // 20 digits are enough
}

// A window program runs under the user's locale, where "," may be the decimal point. Every text
// these functions write and read keeps "." all the same.
TEST(NumberTextLocale, DecimalPointWhateverTheLocale)
{
    // Held for the rest of the test, because the calls below must run while the locale is in
    // force. It changes the numeric category, the one that sets the decimal point for printf and
    // strtold.
    calvera_test::comma_locale german(LC_NUMERIC);
    if (!german.active()) GTEST_SKIP() << "no German locale can be made on this machine";
    char check[16];
    std::snprintf(check, sizeof check, "%.1f", 0.5);
    // Without this check the test would pass on a machine where the locale had no effect, and
    // would prove nothing.
    ASSERT_STREQ(check, "0,5");  // the locale is really in force

    EXPECT_EQ(format_value(0.00127L, 4, true, "m"), "1.270 mm");
    EXPECT_EQ(format_value(0.00127L, 4, false, "m"), "1.27 mm");
    EXPECT_EQ(format_value(0.5L, 3, false, "dB"), "0.5 dB");
    EXPECT_EQ(format_value(0.0L, 3, true, ""), "0.00");
    EXPECT_EQ(value_to_text(1.5e-5L, 20), "1.5e-05");
    // Both texts mean 1.27 thousandths. If reading stopped at the point, both would still agree on
    // 1, so the next check compares with a fixed number.
    EXPECT_EQ(parse_value("1.270 mm"), parse_value(std::string("1.27m")));
    EXPECT_EQ(parse_value("1.5"), 1.5L);
    EXPECT_EQ(text_to_long_double("0.25"), 0.25L);
    const long double x = 1.0L / 3;
    // Writing and reading back under the comma locale must still give the identical value.
    EXPECT_EQ(parse_value(value_to_text(x, 20)), x);
}

// ---------------------------------------------------------------------------------------
// format_coefficient

struct CoefficientCase {
    const char* name;
    long double x;
    // Picks the format: 3 is fixed point in two's complement, 4 is sign and magnitude, 1 and 2 are
    // the floating forms. Zero is decimal, and so is an unknown number such as 9.
    int qtype;
    // Goes into sigdig, whose meaning depends on the format: a bit count in the binary formats,
    // but decimal digits in the decimal one, where 4 turns 0.123456 into ".1235".
    int bits;
    // The full scale by which a fixed-point value is divided before it is turned into an integer.
    double range;
    bool right_justify;
    const char* expected;
};

void PrintTo(const CoefficientCase& c, std::ostream* os) { *os << c.name; }

class Coefficient : public ::testing::TestWithParam<CoefficientCase> {};

TEST_P(Coefficient, GivesTheText)
{
    const CoefficientCase& c = GetParam();
    // Four fields are set from the case and the others keep what the constructor gives them.
    param p;
    p.qtype = c.qtype;
    p.sigdig = c.bits;
    p.range = c.range;
    p.rightjust = c.right_justify ? 1 : 0;
    EXPECT_EQ(format_coefficient(c.x, p), c.expected);
}

// Fixed point scales by the range and by 2^(bits-1): 0.5 with 8 bits and range 2 is 0.5 / 2 * 128
// = 32, hex 20. Negative values wrap, so -0.5 with 16 bits is 10000 - 4000 = C000 in hex.
// Magnitude uses all bits: 0.25 with 6 bits is 16, hex 10, and justified to the left it moves up
// two bits to fill two hex digits, giving 40. Values beyond full scale stop at the largest code
// instead of wrapping.
const CoefficientCase coefficient_cases[] = {
    {"zero", 0, 3, 16, 1, false, "0"},
    {"decimal", 0.123456L, 0, 4, 1, false, ".1235"},
    {"unknown_format_is_decimal", 0.123456L, 9, 4, 1, false, ".1235"},
    {"fixed_minus_full_scale", -1, 3, 16, 1, false, "8000"},
    {"fixed_half", 0.5L, 3, 16, 1, false, "4000"},
    {"fixed_minus_half", -0.5L, 3, 16, 1, false, "C000"},
    {"fixed_clipped_at_full_scale", 2, 3, 16, 1, false, "7FFF"},
    {"fixed_range_two", 0.5L, 3, 8, 2, false, "20"},
    {"magnitude_quarter", 0.25L, 4, 8, 1, false, "40"},
    {"magnitude_minus_quarter", -0.25L, 4, 8, 1, false, "-40"},
    {"magnitude_clipped", 1, 4, 8, 1, false, "FF"},
    {"magnitude_right_justified", 0.25L, 4, 6, 1, true, "10"},
    {"magnitude_left_justified", 0.25L, 4, 6, 1, false, "40"},
    {"signed_float_one", 1, 1, 16, 1, false, ".4000e+02"},
    {"signed_float_half", 0.5L, 1, 16, 1, false, ".4000e-00"},
    {"signed_float_minus_one", -1, 1, 16, 1, false, ".C000e+02"},
    {"signed_float_small", 0.09375L, 1, 8, 1, false, ".60e-03"},
    {"unsigned_float_one", 1, 2, 16, 1, false, ".8000e+01"},
    {"unsigned_float_minus_three", -3, 2, 16, 1, false, "-.C000e+02"},
    {"unsigned_float_rounding_carry", 0.99999L, 2, 4, 1, false, ".8e+01"},
    {"bits_below_one_read_as_one", 0.75L, 2, 0, 1, false, ".8e-00"},
    {"bits_above_64_read_as_64", 1, 2, 100, 1, false, ".8000000000000000e+01"},
    {"not_a_number", std::numeric_limits<long double>::quiet_NaN(), 1, 16, 1, false, "nan"},
};

INSTANTIATE_TEST_SUITE_P(NumberText, Coefficient, ::testing::ValuesIn(coefficient_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Digit alphabets

TEST(DigitAlphabet, SixtyFourDigits)
{
    // Digits come first, then capitals and small letters without I, L and O in either case, which
    // makes 10 + 23 + 23 = 56. Eight more characters fill it up, with L, i and o among them. The
    // order is the encoding itself, so moving a character changes the meaning of texts already
    // written.
    const char* const expected = "0123456789ABCDEFGHJKMNPQRSTUVWXYZabcdefghjkmnpqrstuvwxyzLio?=$+&";
    // Fatal, since the loop reads 64 characters of the string.
    ASSERT_EQ(std::strlen(expected), 64u);
    for (int v = 0; v < 64; ++v) {
        EXPECT_EQ(digit_to_char64(v), expected[v]) << v;
        // The second half of the round trip: both directions must agree for each of the 64 digits.
        EXPECT_EQ(char_to_digit64(expected[v]), v) << v;
    }
    // Out-of-range digits still give a character and raise no error. This one is also the
    // character of digit 59, so it does not read back as -1.
    EXPECT_EQ(digit_to_char64(-1), '?');  // 48 + the low four bits of -1
    EXPECT_EQ(digit_to_char64(64), '6');  // code 64 - 10
    EXPECT_EQ(char_to_digit64('I'), 'I' & 15);
}

TEST(DigitAlphabet, ThirtyThreeDigitsAndHexAgreement)
{
    EXPECT_EQ(char_to_digit33('0'), 0);
    EXPECT_EQ(char_to_digit33('K'), 19);
    EXPECT_EQ(char_to_digit33('k'), 19);
    EXPECT_EQ(char_to_digit33('Z'), 32);
    EXPECT_EQ(char_to_digit33('z'), 32);
    EXPECT_EQ(char_to_digit33('I'), 'I' & 15);
    // The same fallback as in the larger alphabet: the code 35 gives 35 & 15 = 3.
    EXPECT_EQ(char_to_digit33('#'), '#' & 15);
    const char hex[] = "0123456789ABCDEF";
    // The first 16 digits are the same in both alphabets and equal to hexadecimal, so hexadecimal
    // text in capitals can be read with either function.
    for (int v = 0; v < 16; ++v) {
        EXPECT_EQ(digit_to_char64(v), hex[v]);
        EXPECT_EQ(char_to_digit64(hex[v]), v);
        EXPECT_EQ(char_to_digit33(hex[v]), v);
    }
}

}  // namespace

// The typed entries of the main window, one row a field and a text: each is a valid value of its
// field or its notice names the field, with the program's own words where it has them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "approx/entry_checks.h"
#include "design/specification.h"

namespace entry_checks_test_file {

struct entry_case {
    const char* name;
    entry_kind kind;
    const char* text;
    bool hertz;
    // The refusal's first and second line; nullptr: the text is a valid value.
    const char* line1;
    const char* line2;
    const char* zero_line = "";
    const char* negative_line = "";
    bool zero_allowed = false;
};

void PrintTo(const entry_case& c, std::ostream* os) { *os << c.name << " \"" << c.text << "\""; }

class EntryRefusal : public ::testing::TestWithParam<entry_case> {};

TEST_P(EntryRefusal, RefusesWithTheFieldsNameOrTakesTheValue) {
    const entry_case& c = GetParam();
    const entry_field f{"Field", c.text, c.kind, c.zero_line, c.negative_line, c.zero_allowed};
    const int saved_type = itype;
    itype = 2;
    const std::optional<notice> n = entry_refusal(f, c.hertz);
    itype = saved_type;
    if (c.line1 == nullptr) {
        EXPECT_FALSE(n.has_value()) << (n ? n->line1 : "");
        return;
    }
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(n->title, "ERROR!");
    EXPECT_EQ(n->line1, c.line1);
    EXPECT_EQ(n->has_line2, c.line2 != nullptr);
    if (c.line2 != nullptr) { EXPECT_EQ(n->line2, c.line2); }
}

constexpr const char* example = "Enter a Number Such as 10, 2.2k or 1.5e9";

const entry_case cases[] = {
    // Texts that are no numbers, whatever the field.
    {"Empty", entry_kind::frequency, "", true, "Field: \"\" Is Not a Number", example},
    {"Letters", entry_kind::decibels, "abc", true, "Field: \"abc\" Is Not a Number", example},
    {"DanglingExponent", entry_kind::order, "1e", true, "Field: \"1e\" Is Not a Number", example},
    {"TwoSigns", entry_kind::source_resistance, "--5", true, "Field: \"--5\" Is Not a Number", example},
    {"TwoNumbers", entry_kind::rate, "5 5", true, "Field: \"5 5\" Is Not a Number", example},
    {"LongTextIsCut", entry_kind::positive, "123456789012345678901234567890x", true,
     "Field: \"123456789012345678901234...\" Is Not a Number", example},
    // Frequencies: 1 uHz to 1 PHz, in the window's unit.
    {"OneGigahertz", entry_kind::frequency, "1G", true, nullptr, nullptr},
    {"LowestInHertz", entry_kind::frequency, "1u", true, nullptr, nullptr},
    {"HighestInHertz", entry_kind::frequency, "1P", true, nullptr, nullptr},
    {"AboveInHertz", entry_kind::frequency, "1.001P", true, "Field Must Be Between 1 uHz and 1 PHz", "Not \"1.001P\""},
    {"FarAbove", entry_kind::frequency, "1e999", true, "Field Must Be Between 1 uHz and 1 PHz", "Not \"1e999\""},
    {"FarBelow", entry_kind::frequency, "1e-999", true, "Field Must Be Between 1 uHz and 1 PHz", "Not \"1e-999\""},
    {"TinyCutOff", entry_kind::frequency, "1e-300", true, "Field Must Be Between 1 uHz and 1 PHz", "Not \"1e-300\""},
    {"RadiansBelow", entry_kind::frequency, "1u", false, "Field Must Be Between 6.283 uR/S and 6.283 PR/S",
     "Not \"1u\""},
    {"RadiansInside", entry_kind::frequency, "6.3u", false, nullptr, nullptr},
    {"ZeroFrequency", entry_kind::frequency, "0", true, "Field Must Be Greater Than 0", "Not \"0\""},
    {"NegativeFrequency", entry_kind::frequency, "-1M", true, "Field Must Be Greater Than 0", "Not \"-1M\""},
    {"ZeroInTheFieldsWords", entry_kind::frequency, "0", true, "Bandwidth Cannot be Zero", nullptr,
     "Bandwidth Cannot be Zero", "Bandwidth Cannot be Negative"},
    {"NegativeInTheFieldsWords", entry_kind::frequency, "-5", true, "Bandwidth Cannot be Negative", nullptr,
     "Bandwidth Cannot be Zero", "Bandwidth Cannot be Negative"},
    {"ZeroWhereAllowed", entry_kind::frequency, "0", true, nullptr, nullptr, "", "", true},
    {"NegativeWhereZeroIsAllowed", entry_kind::frequency, "-1", true, "Field Must Be Greater Than 0", "Not \"-1\"",
     "", "", true},
    // Rates are hertz whatever the window shows.
    {"RateInHertzOnARadiansWindow", entry_kind::rate, "10G", false, nullptr, nullptr},
    {"RateAbove", entry_kind::rate, "1e999", false, "Field Must Be Between 1 uHz and 1 PHz", "Not \"1e999\""},
    {"RateZero", entry_kind::rate, "0", false, "Field Must Be Greater Than 0", "Not \"0\""},
    // Times stand for 2 pi / T rad/s.
    {"Nanosecond", entry_kind::time, "1n", true, nullptr, nullptr},
    {"TimeTooShort", entry_kind::time, "1e-16", true, "Field Must Be Between 1 fsec and 1 Msec", "Not \"1e-16\""},
    {"TimeZero", entry_kind::time, "0", true, "Field Must Be Greater Than 0", "Not \"0\""},
    // Levels in dB: the sign is not read, 0 is refused in the field's words where it has them.
    {"Ripple", entry_kind::decibels, ".05", true, nullptr, nullptr},
    {"NegativeRippleIsItsMagnitude", entry_kind::decibels, "-0.5", true, nullptr, nullptr},
    {"ZeroRipple", entry_kind::decibels, "0", true, "Passband Ripple Cannot be Zero", nullptr,
     "Passband Ripple Cannot be Zero"},
    {"ZeroLevel", entry_kind::decibels, "0", true, "Field Cannot Be 0 dB", "Not \"0\""},
    {"LevelBeyondDouble", entry_kind::decibels, "1e999", true, "Field Must Be a Finite Number", "Not \"1e999\""},
    // Orders: whole numbers of at least 1, with the type's minimum-order words.
    {"OrderTwelve", entry_kind::order, "12", true, nullptr, nullptr},
    {"OrderFraction", entry_kind::order, "2.5", true, "Field Must Be a Whole Number", "Not \"2.5\""},
    {"OrderZero", entry_kind::order, "0", true, "Minimum Order is 1", nullptr},
    {"OrderNegative", entry_kind::order, "-3", true, "Minimum Order is 1", nullptr},
    {"HighSideOrderZeroIsNone", entry_kind::count, "0", true, nullptr, nullptr},
    {"HighSideOrderNegative", entry_kind::count, "-1", true, "Minimum Order is 1", nullptr},
    {"TapsAnyWholeNumber", entry_kind::taps, "1", true, nullptr, nullptr},
    {"TapsFraction", entry_kind::taps, "20.5", true, "Field Must Be a Whole Number", "Not \"20.5\""},
    // Whole numbers the integer readers would take as another one: "1e3" designs order 1.
    {"OrderWithExponent", entry_kind::order, "1e3", true, "Field Must Be a Whole Number Written in Digits, Such as 5",
     "Not \"1e3\""},
    {"OrderWithPrefix", entry_kind::order, "3k", true, "Field Must Be a Whole Number Written in Digits, Such as 5",
     "Not \"3k\""},
    {"OrderBeyondAnyNumber", entry_kind::order, "1e999", true, "Field Must Be a Whole Number", "Not \"1e999\""},
    {"OrderExponentOfOneReadsTheSame", entry_kind::order, "5e0", true, nullptr, nullptr},
    {"OrderWithDecimalZero", entry_kind::order, "5.0", true, nullptr, nullptr},
    {"OrderWithSignAndBlanks", entry_kind::order, " +7 ", true, nullptr, nullptr},
    {"OrderManyDigits", entry_kind::order, "99999999999", true, nullptr, nullptr},
    {"HighSideOrderWithExponent", entry_kind::count, "2e1", true,
     "Field Must Be a Whole Number Written in Digits, Such as 5", "Not \"2e1\""},
    {"TapsWithPrefix", entry_kind::taps, "1k", true, "Field Must Be a Whole Number Written in Digits, Such as 5",
     "Not \"1k\""},
    {"TapsBeyondAnyNumber", entry_kind::taps, "1e999", true, "Field Must Be a Whole Number", "Not \"1e999\""},
    // Terminations: 0 or more ohms, a negative one named by its side.
    {"Source", entry_kind::source_resistance, "50 Ohms", true, nullptr, nullptr},
    {"ZeroSource", entry_kind::source_resistance, "0", true, nullptr, nullptr},
    {"NegativeSource", entry_kind::source_resistance, "-50", true, "Source Resistance Cannot be Less Than 0.", nullptr},
    {"NegativeLoad", entry_kind::load_resistance, "-1m", true, "Load Resistance Cannot be Less Than 0.", nullptr},
    {"SourceBeyondDouble", entry_kind::source_resistance, "1e999", true, "Field Must Be a Finite Number", "Not \"1e999\""},
    {"OpenLoad", entry_kind::load_resistance, "1e999", true, nullptr, nullptr},
    // Ratios and other positive values.
    {"Ratio", entry_kind::positive, "1.2", true, nullptr, nullptr},
    {"RatioZero", entry_kind::positive, "0", true, "Field Must Be Greater Than 0", "Not \"0\""},
};

INSTANTIATE_TEST_SUITE_P(EntryChecks, EntryRefusal, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The minimum-order words follow the filter type.
TEST(EntryRefusalOrder, TheTypesMinimumOrderWords) {
    const int saved_type = itype;
    const entry_field f{"Order", "0", entry_kind::order, {}, {}, false};
    const std::pair<int, const char*> types[] = {
        {0, "Gaussian Filter Minimum Order Is 1."}, {1, "Bessel Filter Minimum Order Is 1."}, {6, "Minimum Order is 1"}};
    for (const auto& [type, words] : types) {
        itype = type;
        const std::optional<notice> n = entry_refusal(f, true);
        ASSERT_TRUE(n.has_value());
        EXPECT_EQ(n->line1, words);
    }
    itype = saved_type;
}

}  // namespace entry_checks_test_file

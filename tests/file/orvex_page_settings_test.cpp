// The export page's settings-file keys: the table's order and line counts, the reader's line
// rules, the length conversions and the locale-free length text.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cmath>
#include <string>

#include "file/line_grammar.h"
#include "file/orvex_page_settings.h"

using namespace calvera::file;

TEST(OrvexPageSettings, TableHoldsTheSixtyTwoLinesInWriterOrder) {
    const auto keys = orvex_page_keys();
    ASSERT_EQ(keys.size(), 62u);
    EXPECT_STREQ(keys[0].key, "TavikName");
    EXPECT_STREQ(keys[7].key, "TavikEManalysis");
    EXPECT_STREQ(keys[8].key, "TavikEManalysis_txt");
    EXPECT_STREQ(keys[42].key, "Tavikpolar");
    EXPECT_STREQ(keys[43].key, "Taviklsonbufsiz");
    EXPECT_STREQ(keys[58].key, "TavikXgndUp");
    EXPECT_STREQ(keys[61].key, "Tavikmid");
    int always = 0, em = 0, em_lengths = 0, legs = 0;
    for (const auto& k : keys) {
        switch (k.written) {
            case orvex_written::always: ++always; break;
            case orvex_written::em: ++em; break;
            case orvex_written::em_box:
            case orvex_written::em_cell: ++em_lengths; break;
            case orvex_written::leg: ++legs; break;
        }
    }
    EXPECT_EQ(always, 43);
    EXPECT_EQ(em, 12);
    EXPECT_EQ(em_lengths, 4);
    EXPECT_EQ(legs, 3);
    // Keys are case-sensitive.
    EXPECT_NE(find_orvex_page_key("Taviksym"), nullptr);
    EXPECT_EQ(find_orvex_page_key("taviksym"), nullptr);
    EXPECT_STREQ(find_orvex_page_key("TavikSonXboxsiz")->control, "SonXboxSiz");
}

TEST(OrvexPageSettings, FileNamesPerWindowKind) {
    EXPECT_STREQ(orvex_page_file_name(orvex_page_kind::lumped), "Tavikconfig_cir.ini");
    EXPECT_STREQ(orvex_page_file_name(orvex_page_kind::distributed), "Tavikconfig_trn.ini");
    EXPECT_STREQ(orvex_page_file_name(orvex_page_kind::active), "Tavikconfig_act.ini");
}

TEST(OrvexPageSettings, ReaderTakesWholeLinesAndSplitsAtTheFirstEquals) {
    const std::string name(300, 'n');
    const auto lines = read_orvex_page_lines("Taviksym=1\r\nno equals here\n=Tavikrect=0\nTavikName=" + name +
                                             "\nTavikEMpoints=a=b\nTavikpolar=1");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].key, "Taviksym");
    EXPECT_EQ(lines[0].value, "1");
    // The "=" at the first character does not end the key.
    EXPECT_EQ(lines[1].key, "=Tavikrect");
    EXPECT_EQ(lines[1].value, "0");
    // A long line comes back whole, never as pieces read as lines of their own.
    EXPECT_EQ(lines[2].value, name);
    EXPECT_EQ(lines[3].value, "a=b");
    // A last line without a line end counts.
    EXPECT_EQ(lines[4].key, "Tavikpolar");
    EXPECT_EQ(lines[4].value, "1");
}

TEST(OrvexPageSettings, FlagValuesReadAsIntegers) {
    struct row {
        const char* text;
        int value;
    };
    for (const row& r : {row{"1", 1}, row{"7", 7}, row{"0", 0}, row{"", 0}, row{"x", 0}, row{" 3", 3}, row{"-1", -1}})
        EXPECT_EQ(orvex_page_int(r.text), r.value) << r.text;
}

TEST(OrvexPageSettings, LengthsBetweenMetresAndTheUserUnit) {
    // 0.1 m in each unit, as the page shows it before rounding to 4 digits.
    const long double expected[] = {0.1L, 0.32808398950131231941L, 3.9370078740157478329L, 3937.0078740157478329L};
    for (int unit = 0; unit < 4; ++unit) {
        const long double shown = orvex_unit_from_metres(0.1L, unit);
        EXPECT_NEAR(static_cast<double>(shown), static_cast<double>(expected[unit]), 1e-12 * static_cast<double>(expected[unit]));
        // And back at the 4 shown digits.
        const long double rounded = std::stold(std::to_string(static_cast<double>(shown)).substr(0, 6));
        EXPECT_NEAR(static_cast<double>(orvex_metres_from_unit(rounded, unit)), 0.1, 0.1 * 1e-3) << unit;
    }
}

TEST(OrvexPageSettings, LengthTextHasTwentyDigitsAndReadsBack) {
    // 20 significant digits hold every double exactly.
    const double values[] = {0.1, 1e-4, 0.0254 / 3, 0, 12345.678, 3937.0078740157 * 0.0254 / 1000};
    for (double v : values) {
        const std::string text = orvex_length_file_text(v);
        EXPECT_EQ(static_cast<double>(parse_ext(text)), v) << text;
    }
    // The very text the C library's "%.20LG" prints in the C locale.
    for (long double v : {0.5L, 0.1L, 1e-7L, 2.54e-5L / 3, 123456789012345678901.0L, 0.0L, -0.3048L}) {
        char expected[80];
        std::snprintf(expected, sizeof expected, "%.20LG", v);
        EXPECT_EQ(orvex_length_file_text(v), expected);
    }
}

TEST(OrvexPageSettings, LengthTextIgnoresTheLocale) {
    const std::string before = orvex_length_file_text(0.0254L);
    const char* set = std::setlocale(LC_ALL, "de_DE.UTF-8");
    const std::string during = orvex_length_file_text(0.0254L);
    std::setlocale(LC_ALL, "C");
    if (set == nullptr) GTEST_SKIP() << "no comma-decimal locale installed";
    EXPECT_EQ(during, before);
    EXPECT_EQ(during.find(','), std::string::npos);
}

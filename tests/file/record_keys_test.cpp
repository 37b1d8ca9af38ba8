// The record-key mechanism every design-file record shares: how a line is matched against a
// record's rows, how each value kind reads its text, how a text is cut, and what a line that
// matches nothing or an index outside its table does.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "file/record_keys.h"

using namespace calvera::file;

namespace {

// A small record with a field of every storage.
struct sample {
    std::int32_t count = 0;
    std::uint8_t on = 0;
    std::int8_t kind = 0;
    double level = 0;
    long double exact = 0;
    char letter = 0;
    char note[6] = {};
    std::int32_t cells[4] = {};
    double Ro[3] = {};
    std::uint8_t lmore = 0;
};

constexpr auto sample_rows = std::to_array<record_field<sample>>({
    scalar<&sample::lmore>("lmore", value_kind::flag),
    scalar<&sample::count>("count", value_kind::integer),
    scalar<&sample::count>("whole", value_kind::truncated),
    scalar<&sample::on>("on", value_kind::flag),
    scalar<&sample::on>("onreal", value_kind::real_flag),
    scalar<&sample::kind>("kind", value_kind::byte),
    scalar<&sample::kind>("letter8", value_kind::character),
    scalar<&sample::level>("level", value_kind::real),
    scalar<&sample::exact>("exact", value_kind::extended),
    text<&sample::note>("note"),
    table<&sample::cells>("cells", value_kind::integer),
    table<&sample::Ro>("Ro", value_kind::real),
    // A second row of an earlier name: never reached.
    scalar<&sample::count>("count", value_kind::fixed).with(write_rule::never, 99),
});

// Reads one line "key=value" into the record; the name of the row that matched, or "".
std::string read_line(sample& s, const std::string& line, std::string_view prefix = "trn") {
    const auto split = split_design_line(line);
    if (!split) return "-";
    const auto* row = match_record_line<sample>(sample_rows, *split, prefix, s);
    return row == nullptr ? "" : std::string(row->name);
}

struct integer_case {
    const char* text;
    std::int32_t integer;
    std::int32_t truncated;
    std::uint8_t flag;
    std::uint8_t real_flag;
    std::int8_t byte;
};

class IntegerKinds : public ::testing::TestWithParam<integer_case> {};

TEST_P(IntegerKinds, ReadTheirTextsByTheirRules) {
    const integer_case& c = GetParam();
    sample s;
    const std::string v = c.text;
    read_line(s, "trncount=" + v);
    EXPECT_EQ(s.count, c.integer) << "integer of \"" << v << '"';
    read_line(s, "trnwhole=" + v);
    EXPECT_EQ(s.count, c.truncated) << "truncated of \"" << v << '"';
    read_line(s, "trnon=" + v);
    EXPECT_EQ(s.on, c.flag) << "flag of \"" << v << '"';
    read_line(s, "trnonreal=" + v);
    EXPECT_EQ(s.on, c.real_flag) << "real flag of \"" << v << '"';
    read_line(s, "trnkind=" + v);
    EXPECT_EQ(s.kind, c.byte) << "byte of \"" << v << '"';
}

INSTANTIATE_TEST_SUITE_P(
    RecordKeys, IntegerKinds,
    ::testing::Values(integer_case{"", 0, 0, 0, 0, 0}, integer_case{"1e3", 1, 1000, 1, 1, 1},
                      integer_case{"2.9", 2, 2, 1, 1, 2}, integer_case{"-2.9", -2, -2, 1, 1, -2},
                      integer_case{"0.5", 0, 0, 0, 1, 0}, integer_case{"300", 300, 300, 1, 1, 44},
                      integer_case{"-1", -1, -1, 1, 1, -1}, integer_case{"  +7x", 7, 7, 1, 1, 7},
                      integer_case{"abc", 0, 0, 0, 0, 0},
                      // Beyond the int range both integer readings hold at the nearest int.
                      integer_case{"99999999999", INT_MAX, INT_MAX, 1, 1, -1},
                      integer_case{"-99999999999", INT_MIN, INT_MIN, 1, 1, 0},
                      integer_case{"1e300", 1, INT_MAX, 1, 1, 1}));

TEST(RecordKeys, RealsReadLocaleFreeAndExtendedAtFullPrecision) {
    sample s;
    read_line(s, "trnlevel= 2.5e-3junk");
    EXPECT_EQ(s.level, 2.5e-3);
    read_line(s, "trnlevel=0.1");
    EXPECT_EQ(s.level, 0.1);
    read_line(s, "trnexact=0.1");
    EXPECT_EQ(s.exact, 0.1L);
    EXPECT_NE(s.exact, static_cast<long double>(0.1));  // not the double widened
    read_line(s, "trnlevel=");
    EXPECT_EQ(s.level, 0.0);
}

TEST(RecordKeys, CharacterAndTextKinds) {
    sample s;
    read_line(s, "trnletter8=Vx");
    EXPECT_EQ(s.kind, 'V');
    read_line(s, "trnletter8=");
    EXPECT_EQ(s.kind, 0);
    // A text keeps "%s" and "=" as they stand.
    read_line(s, "trnnote=%s=a");
    EXPECT_STREQ(s.note, "%s=a");
    read_line(s, "trnnote=");
    EXPECT_STREQ(s.note, "");
    // Cut to five bytes, but never inside a character: "é" would be split, so it goes whole.
    read_line(s, "trnnote=abcdé");
    EXPECT_STREQ(s.note, "abcd");
    read_line(s, "trnnote=abcdefgh");
    EXPECT_STREQ(s.note, "abcde");
    read_line(s, "trnnote=aé€");
    EXPECT_STREQ(s.note, "aé");
}

struct match_case {
    const char* line;
    const char* row;  // the row that matches, "" for none
};

class Matching : public ::testing::TestWithParam<match_case> {};

TEST_P(Matching, FirstExactMatchWins) {
    sample s;
    EXPECT_EQ(read_line(s, GetParam().line), GetParam().row) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    RecordKeys, Matching,
    ::testing::Values(match_case{"trnlmore=1", "lmore"},
                      // An index makes the key a different key: no scalar row takes it.
                      match_case{"trnlmore[0]=1", ""}, match_case{"trnLmore=1", ""}, match_case{"trnlmore1=1", ""},
                      match_case{"TRNlmore=1", ""}, match_case{"lmore=1", ""}, match_case{"trnRo[2]=1", "Ro"},
                      // Two bracket pairs: the name is trnRo[1], which no row has.
                      match_case{"trnRo[1][2]=1", ""}, match_case{"trnRo=1", ""}, match_case{"trnRo[3]=1", ""},
                      match_case{"trnRo[-1]=1", ""}, match_case{"trnRo[99999999999]=1", ""},
                      match_case{"trnRo[]=1", "Ro"}, match_case{"trnRo[1=1", "Ro"}, match_case{"trncells[3]=1", "cells"},
                      match_case{"trncells[4]=1", ""}, match_case{"trncount=5", "count"}));

TEST(RecordKeys, IndexedLinesFillTheirEntryOnly) {
    sample s;
    read_line(s, "trnRo[2]=1.5");
    read_line(s, "trnRo[]=7");  // no "]" after "[": index 0
    read_line(s, "trnRo[3]=9");  // outside: nothing
    EXPECT_EQ(s.Ro[0], 7.0);
    EXPECT_EQ(s.Ro[1], 0.0);
    EXPECT_EQ(s.Ro[2], 1.5);
    sample untouched;
    read_line(untouched, "trnRo[3]=9");
    read_line(untouched, "trncells[-1]=9");
    read_line(untouched, "trncells[4]=9");
    for (const std::int32_t c : untouched.cells) EXPECT_EQ(c, 0);
    for (const double r : untouched.Ro) EXPECT_EQ(r, 0.0);
}

TEST(RecordKeys, TheFirstRowOfANameIsTheOnlyOneCompared) {
    sample s;
    read_line(s, "trncount=5");
    EXPECT_EQ(s.count, 5);  // the later "count" row (which would store 99) is never reached
}

TEST(RecordKeys, LinesAreWrittenWithPrefixKeyIndexAndValue) {
    std::string out;
    append_key_line(out, "gs.meml[1]", "norder", -1, "5");
    append_key_line(out, "gs", "ncpassN", 3, "12.5");
    append_key_line(out, "gz.meml[1]", "zmatched", -1, "1");
    EXPECT_EQ(out, "gs.meml[1]norder=5\ngsncpassN[3]=12.5\ngz.meml[1]zmatched=1\n");
}

TEST(RecordKeys, StoredTextsNeverLeaveTheirFieldOrTheirLine) {
    char unterminated[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(stored_text(unterminated, field_storage::chars, sizeof unterminated, real_form::general18), "abcd");
    char lines[8] = "a\nb\rc";
    EXPECT_EQ(stored_text(lines, field_storage::chars, sizeof lines, real_form::general18), "a b c");
    char cut[4] = {'a', 'b', '\xC3', '\xA9'};
    terminate_text(cut, sizeof cut);
    EXPECT_STREQ(cut, "ab");
}

TEST(RecordKeys, NumberFormsOfTheWriter) {
    const std::int8_t signed_byte = -3;
    const std::uint8_t byte = 255;
    const double third = 1.0 / 3.0;
    EXPECT_EQ(stored_text(&signed_byte, field_storage::i8, 0, real_form::general18), "-3");
    EXPECT_EQ(stored_text(&byte, field_storage::u8, 0, real_form::general18), "255");
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.18g", third);
    EXPECT_EQ(stored_text(&third, field_storage::f64, 0, real_form::general18), expected);
    std::snprintf(expected, sizeof expected, "%.15e", third);
    EXPECT_EQ(stored_text(&third, field_storage::f64, 0, real_form::exponent15), expected);
    const double one = 1.0;
    EXPECT_EQ(stored_text(&one, field_storage::f64, 0, real_form::general18), "1");
    EXPECT_EQ(stored_text(&one, field_storage::f64, 0, real_form::exponent15), "1.000000000000000e+00");
}

}  // namespace

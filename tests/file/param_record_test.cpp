// The specification block record: the exact lines a block writes (the format's edge cases), the
// key order, and write → read → write round trips of random blocks, with the older spellings
// the reader still takes.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "file/param_record.h"
#include "numeric/number_text.h"
#include "random_records.h"

using namespace calvera::file;
using namespace record_tests;

namespace {

// The writer's keys in the format's order, as the design file has always held them, except the
// block's three that share a name with a record's own field.
const char* const key_order =
    "psigdig qtype rightjust itype itypes ftype norder Sform Zform cusdef custype Tunits Stype isync Nequ "
    "lequw equdb equw1 equw2 GausTrans norderhi plasym plasymCheck LoHiMid pzoom lsync diglim sign lopas "
    "hipas bpass bstop lopasN hipasN bpassN bstopN npass ncpassN ncstopN diplex diplex2 diplexN diplo "
    "diphi dipmid lhz ldb stcut cenfreq z bilin zmatched impinvar stepinvar impmod stepmod prewarp zeros "
    "zeroi zeror zeroq evenor evenorstop evenorpass fir proto logdef ztype1 ztype2 zzshort zfseries "
    "zfshunt zcart zxdef zlzmode lgsplaneup Tcomb Tseg Tcap Tcoup Tstub partximp Tshape Tfixres Tresval "
    "Tfixrad Tradval Tfixwidrad Twidval Tsplit Tsplitrat TOffsetval TDistTop TWide TViaEnds TPinned "
    "TTapped TStubEqu Taltstub hairtune alpas linstop besequi pequal rootraise datatrans datatrans2 "
    "datatrans3 firapprox deltime lLoHiMid diptype Tequal Tostub zor constrict bandconstrict lapassloss "
    "lapasshilo lapasshilo2 lafliphi lamatchz constrictval bitres range ranged cutfr dbcut dbrip riprat "
    "bw bw1 bw2 bwd bwd1 bwd2 passf passfhi stopdb stopdbhi stopfreq stopfreqhi stopfreqdb passfdb "
    "stoprip cutdel tn prl prg freqscale kaiscon alpcos qcap qind rscap rsind rpcap rpind Xcap Xind TRg "
    "TRl TRo TVo PVo TZo TGo TSo Dsego Tnull Dnull Tlq Tcq Tls Tcs Tlp Tcp Ersel lgval ltrans Ndel Ndel2 "
    "Equirip Equirip2 frol CosAlpha rmid invleg pleapalt pleapopt pleapminop";

// Splits at runs of blanks. The literals of key_order are joined by the compiler without a
// separator, so each but the last must end in a space; otherwise two keys would merge into one
// word.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The text starts empty, so the result holds just the lines of this one call, and tests can
// compare it whole.
std::string written(const param& p, std::string_view prefix = "gs") {
    std::string out;
    write_param_record(out, prefix, p);
    return out;
}

// A block read from a text: started, then every line applied. Each line must be a key of the
// block.
param read_back(const std::string& text, std::string_view prefix = "gs",
                const design_read_context& context = current_file_context) {
    // The constructor leaves range and ranged at 1, while start_param_block leaves a block that
    // writes no lines. A field missing from the text therefore has to take its value from the
    // started block: without that call, a block saved with range 0 would come back with 1.
    param p;
    start_param_block(p);
    for (const std::string& line : text_lines(text)) {
        const auto split = split_design_line(line);
        // The function returns a value, so the fatal ASSERT macros cannot be used here. The check
        // lets the loop go on, and the if below keeps an empty split from being dereferenced.
        EXPECT_TRUE(split.has_value()) << line;
        if (split) {
            EXPECT_TRUE(parse_param_key(*split, prefix, p, context)) << line;
        }
    }
    return p;
}

// False means either that the line does not split into key and value or that its key is not one of
// the block's under the prefix "trn". The && stops before an empty split is dereferenced.
bool read_line(param& p, const std::string& line, const design_read_context& context = current_file_context) {
    const auto split = split_design_line(line);
    return split && parse_param_key(*split, "trn", p, context);
}

// Eighteen significant digits are one more than a double needs to survive the trip through text;
// 0.1 becomes 0.100000000000000006. The longest result, with sign and exponent, fits well within
// the 64 characters.
std::string g18(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.18g", v);
    return text;
}

TEST(ParamRecord, StartBlockWritesExactlyEqudbRangeAndRanged) {
    // The constructor's state is not that of start_param_block: range, ranged and equdb differ
    // from it, and these three differences are the whole text.
    const param start;
    EXPECT_EQ(written(start), "gsequdb=" + g18(start.equdb) + "\ngsrange=1\ngsranged=1\n");
    EXPECT_EQ(read_back(written(start)), start);
}

TEST(ParamRecord, BlockOfADefaultMainWindowWritesNoEqudbAndReadsBackEqual) {
    // What the refill leaves for a default design: "3.010" in the attenuation box, a fifth-order
    // Butterworth low pass at 1 kHz, range and ranged carried over at 1.
    param p;
    // This value gets no line, so the comparison at the end holds only because start_param_block
    // puts the same 3.01 into the block being read.
    p.equdb = 3.01;
    // Both are set together because an itypes that differs from itype would add a line of its own.
    p.itype = p.itypes = 2;
    p.norder = 5;
    p.lopas = 1;
    p.stcut = 1;
    p.cutfr = 1000;
    p.dbcut = 3.0103;
    p.dbrip = 0.1;
    p.stopdb = 40;
    p.stopfreq = 2000;
    p.prg = p.prl = 50;
    p.tn = 1e-3;
    const std::string text = written(p);
    EXPECT_EQ(text.find("equdb"), std::string::npos) << text;
    EXPECT_EQ(read_back(text), p);
}

// The expected text is the complete output, not an excerpt, so a line too many fails a case just
// as a missing one does.
struct writer_case {
    const char* what;
    std::function<void(param&)> set;
    std::string lines;  // expected, under the prefix "gs"
};

class ParamWriter : public ::testing::TestWithParam<writer_case> {};

TEST_P(ParamWriter, WritesTheFormatsLines) {
    param p;
    start_param_block(p);  // writes nothing
    GetParam().set(p);
    EXPECT_EQ(written(p), GetParam().lines) << GetParam().what;
}

// Several cases mirror what the reader does. Reading itype also sets itypes, and reading passf
// also sets passfhi, so a second value that differs must be written even when it is 0: itype 3
// with itypes 0 needs "gsitypes=0", or it would read back as 3. An equal second value needs no
// line. Tradval and lLoHiMid depend on their flag instead, and are dropped when it is 0.
INSTANTIATE_TEST_SUITE_P(
    ParamRecord, ParamWriter,
    ::testing::Values(
        writer_case{"nothing", [](param&) {}, ""},
        writer_case{"itypes equal to itype", [](param& p) { p.itype = p.itypes = 3; }, "gsitype=3\n"},
        writer_case{"itypes differing", [](param& p) { p.itype = 2, p.itypes = 4; }, "gsitype=2\ngsitypes=4\n"},
        writer_case{"itypes 0, itype 3", [](param& p) { p.itype = 3; }, "gsitype=3\ngsitypes=0\n"},
        writer_case{"negative int", [](param& p) { p.norder = INT_MIN; }, "gsnorder=-2147483648\n"},
        writer_case{"byte 255", [](param& p) { p.lopas = 255; }, "gslopas=255\n"},
        writer_case{"-0.0", [](param& p) { p.cutfr = -0.0; }, ""},
        writer_case{"LoHiMid 2, lLoHiMid 0", [](param& p) { p.LoHiMid = 2; }, "gsLoHiMid=2\ngslLoHiMid=0\n"},
        writer_case{"LoHiMid 0, lLoHiMid 1", [](param& p) { p.lLoHiMid = 1; }, ""},
        writer_case{"flag without value", [](param& p) { p.Tfixrad = 1; }, "gsTfixrad=1\n"},
        writer_case{"value without flag", [](param& p) { p.Tradval = 90; }, ""},
        writer_case{"flag and value", [](param& p) { p.Tfixrad = 1, p.Tradval = 90; }, "gsTfixrad=1\ngsTradval=90\n"},
        writer_case{"offset without flag", [](param& p) { p.TOffsetval = 2.5; }, "gsTOffsetval=2.5\n"},
        writer_case{"equdb at the reference", [](param& p) { p.equdb = 3.01; }, ""},
        writer_case{"equdb 3", [](param& p) { p.equdb = 3; }, "gsequdb=3\n"},
        writer_case{"equw2 and rmid", [](param& p) { p.equw2 = p.rmid = 2; }, "gsequw2=2\ngsrmid=2\n"},
        writer_case{"passfhi equal to passf", [](param& p) { p.passf = p.passfhi = 5; }, "gspassf=5\n"},
        writer_case{"passfhi cleared", [](param& p) { p.passf = 5; }, "gspassf=5\ngspassfhi=0\n"},
        writer_case{"passfhi alone", [](param& p) { p.passfhi = 5; }, "gspassfhi=5\n"},
        writer_case{"range", [](param& p) { p.range = 0.125; }, "gsrange=0.125\n"},
        writer_case{"the block's own sigdig, zoom and equal",
                    [](param& p) { p.sigdig = 4, p.zoom = 1, p.equal = 1; }, "gspsigdig=4\ngspzoom=1\ngspequal=1\n"},
        writer_case{"a real of 18 digits", [](param& p) { p.cutfr = 0.1; }, "gscutfr=0.100000000000000006\n"},
        writer_case{"npass 1: indexes 0 to 3, pass before stop, zeros skipped",
                    [](param& p) {
                        p.npass = 1;
                        // The tables are written interleaved by index, not one after the other.
                        // With npass 1 the indexes run to 2·1+1 = 3: index 0 is zero in both and
                        // gives nothing, index 1 gives pass then stop, index 2 only pass, index 3
                        // only stop. A whole 80-bit value keeps its point, as in "4.".
                        p.ncpassN[1] = 1.5L, p.ncpassN[2] = 2.5L, p.ncstopN[1] = 1, p.ncstopN[3] = 4;
                        p.ncpassN[4] = p.ncstopN[4] = 9;  // beyond 2·npass+1
                    },
                    "gsnpass=1\ngsncpassN[1]=1.5\ngsncstopN[1]=1\ngsncpassN[2]=2.5\ngsncstopN[3]=4.\n"},
        writer_case{"npass 0 writes no table", [](param& p) { p.ncpassN[1] = p.ncstopN[2] = 1; }, ""},
        writer_case{"negative npass", [](param& p) { p.npass = -1, p.ncpassN[0] = 1; }, "gsnpass=-1\n"}));

// NaN compares unequal to everything, zero and the equdb reference included, so none of the three
// fields may be dropped as being at its start value.
TEST(ParamRecord, NaNIsWritten) {
    param p;
    start_param_block(p);
    p.cutfr = std::numeric_limits<double>::quiet_NaN();
    // Tresval is written only while this flag is set; without it the NaN below would have no line
    // to find.
    p.Tfixres = 1;
    p.Tresval = std::numeric_limits<double>::quiet_NaN();
    p.equdb = std::numeric_limits<double>::quiet_NaN();
    const std::string text = written(p);
    EXPECT_NE(text.find("gsequdb=nan\n"), std::string::npos) << text;
    EXPECT_NE(text.find("gsTresval=nan\n"), std::string::npos) << text;
    EXPECT_NE(text.find("gscutfr=nan\n"), std::string::npos) << text;
}

TEST(ParamRecord, TablesStopAtTheirLastEntryWhateverTheCount) {
    param p;
    start_param_block(p);
    // For this count 2·npass+1 is past what an int holds, so the last index cannot come from that
    // product in int arithmetic; it has to stop at 15.
    p.npass = INT_MAX;  // only a file can bring such a count
    // Entries run from 1 to 16, none of them zero, because a zero entry would be skipped and the
    // line count below would no longer be exact.
    for (int i = 0; i < 16; ++i) p.ncpassN[i] = p.ncstopN[i] = i + 1;
    const std::string text = written(p);
    EXPECT_NE(text.find("gsncstopN[15]=16.\n"), std::string::npos);
    EXPECT_EQ(text.find("[16]"), std::string::npos);
    // One line for npass and sixteen for each of the two tables.
    EXPECT_EQ(text_lines(text).size(), 1u + 32u);
}

TEST(ParamRecord, TwoPrefixesWriteTheSameBlockTwice) {
    param p;
    p.norder = 5;
    p.zmatched = 1;
    const std::string gs = written(p, "gs");
    const std::string meml = written(p, "gs.meml[1]");
    std::string renamed = gs;
    // The step of 10 is the length of "gs.meml[1]"; a smaller one would find the "gs" just
    // inserted and never finish. The replacement hits any "gs" in the text, so a field such as
    // lgsplaneup, whose key contains these letters, must stay unset in this block.
    for (std::size_t at = 0; (at = renamed.find("gs", at)) != std::string::npos; at += 10)
        renamed.replace(at, 2, "gs.meml[1]");
    EXPECT_EQ(meml, renamed);
    // The newline in front proves that the key begins a line. It can match because norder is
    // written ahead of zmatched.
    EXPECT_NE(written(p, "gz.meml[1]").find("\ngz.meml[1]zmatched=1\n"), std::string::npos);
}

TEST(ParamRecord, KeysComeInTheFormatsOrder) {
    // Every field set, so that every row writes its line.
    param p;
    for (const auto& row : param_rows()) {
        if (row.rule == write_rule::never || row.entries > 0) continue;
        // Seven is neither zero nor the equdb reference, and it also sets the flags on which other
        // values depend, so no scalar row is left out. Rows of kind real_flag are stored as plain
        // flags.
        store_value(row.address(p, 0), row.kind == value_kind::real_flag ? value_kind::flag : row.kind, row.storage,
                    0, "7", 7);
    }
    // The loop left itypes equal to itype and passfhi equal to passf, and equal pairs write one
    // line. Making the second of each pair 8 brings its key into the text.
    p.itypes = 8;
    p.passfhi = 8;
    // The loop set npass to 7. One pass band and one non-zero entry per table are enough to make
    // both table keys appear.
    p.npass = 1;
    p.ncpassN[0] = p.ncstopN[0] = 1;
    std::vector<std::string> keys;
    for (const std::string& line : text_lines(written(p, ""))) {
        std::string key = line.substr(0, line.find('='));
        // A scalar key has no bracket; find then returns npos and substr keeps the key whole.
        key = key.substr(0, key.find('['));
        if (!keys.empty() && keys.back() == key) continue;  // a table's entries
        // Pass and stop entries alternate, so comparing with the previous key alone would not fold
        // them. Other keys get no such treatment: one that turns up again later in the text stays
        // in the list and fails the comparison.
        if ((key == "ncpassN" || key == "ncstopN") && std::count(keys.begin(), keys.end(), key) > 0) continue;
        keys.push_back(key);
    }
    EXPECT_EQ(keys, words(key_order));
}

TEST(ParamRecord, EveryFieldIsWrittenOrListedAsUnsaved) {
    // Bytes of the block that some row or the unsaved list names; the others are padding, which
    // the constructor zeroes and no field may leave unnamed.
    std::vector<int> named(sizeof(param), 0);
    param probe;
    auto* base = reinterpret_cast<unsigned char*>(&probe);
    // Indexed by the numeric value of field_storage, so the widths must stand in the order of that
    // enum, and a new storage kind needs its width here.
    const std::size_t width[] = {4, 1, 1, 8, sizeof(long double), 1};
    for (const auto& row : param_rows()) {
        if (row.rule == write_rule::never) continue;
        // A scalar row has entries 0; the max gives it one round, with index 0.
        for (int e = 0; e < std::max(row.entries, 1); ++e) {
            const auto* at = static_cast<unsigned char*>(row.address(probe, e));
            const std::size_t offset = static_cast<std::size_t>(at - base);
            // An 80-bit value fills 10 bytes of its slot. Counting the full sizeof would claim the
            // padding as named and upset the total below.
            const std::size_t size = row.storage == field_storage::f80 ? 10 : width[static_cast<int>(row.storage)];
            for (std::size_t b = 0; b < size; ++b) ++named[offset + b];
        }
    }
    for (const unsaved_field& u : unsaved_param_fields())
        for (std::size_t b = 0; b < u.size; ++b) ++named[u.offset + b];
    std::size_t unnamed = 0;
    for (int n : named) {
        EXPECT_LE(n, 1);  // no field written by two rows
        // Counts the bytes nobody claimed. The expected total is built from sizeof and offsetof;
        // with 16-byte slots the two tables alone account for 32·6 = 192.
        unnamed += n == 0;
    }
    // The two band-edge tables' 80-bit values sit in 16-byte slots: 6 padding bytes each.
    EXPECT_EQ(unnamed, 32u * (sizeof(long double) - 10) + (sizeof(param) - offsetof(param, ncpassN) - 32 * sizeof(long double)) +
                           (offsetof(param, ncpassN) - (offsetof(param, TOffsetval) + sizeof(double))) +
                           (offsetof(param, bitres) - (offsetof(param, adjradlen) + 1)) +
                           (offsetof(param, zoom) - (offsetof(param, lgsplaneup) + 4)));
}

// The lines are separated by blanks and read word by word, so a spelling used here cannot contain
// a blank itself.
struct spelling_case {
    const char* lines;  // in file order
    std::function<bool(const param&)> holds;
    const char* what;
};

class OlderSpellings : public ::testing::TestWithParam<spelling_case> {};

TEST_P(OlderSpellings, FillTheirFields) {
    param p;
    start_param_block(p);
    std::istringstream lines(GetParam().lines);
    for (std::string line; lines >> line;) EXPECT_TRUE(read_line(p, line)) << line;
    EXPECT_TRUE(GetParam().holds(p)) << GetParam().what;
}

// Order matters for the paired keys. "itypes=6" followed by "itype=3" ends with both at 3, because
// itype overwrites its partner; the other way round the 6 survives. This is why the writer's order
// puts itype before itypes and passf before passfhi. Flags are reduced to 0 or 1: pzoom=3 gives 1,
// and invleg=0.5 gives 1 rather than being cut to 0.
INSTANTIATE_TEST_SUITE_P(
    ParamRecord, OlderSpellings,
    ::testing::Values(
        spelling_case{"trngaus6=0", [](const param& p) { return p.GausTrans == 2; }, "gaus6, whatever its value"},
        spelling_case{"trngaus12=7", [](const param& p) { return p.GausTrans == 4; }, "gaus12"},
        spelling_case{"trnTsego=5", [](const param& p) { return p.TSo == 5; }, "Tsego"},
        spelling_case{"trnTsego=5 trnTSo=6", [](const param& p) { return p.TSo == 6; }, "the later line decides"},
        spelling_case{"trnTlx=0.25 trnTcx=0.5", [](const param& p) { return p.reserved1 == 0.25 && p.reserved2 == 0.5; },
                      "Tlx and Tcx"},
        spelling_case{"trnequal=1", [](const param& p) { return p.equal == 1; }, "plain equal"},
        spelling_case{"trnpequal=1", [](const param& p) { return p.equal == 1; }, "pequal"},
        spelling_case{"trnpsigdig=6 trnpzoom=3", [](const param& p) { return p.sigdig == 6 && p.zoom == 1; },
                      "psigdig and pzoom"},
        spelling_case{"trnpassf=1000", [](const param& p) { return p.passf == 1000 && p.passfhi == 1000; },
                      "passf alone sets passfhi"},
        spelling_case{"trnpassf=1000 trnpassfhi=2000",
                      [](const param& p) { return p.passf == 1000 && p.passfhi == 2000; }, "passfhi after passf"},
        spelling_case{"trnitype=3", [](const param& p) { return p.itype == 3 && p.itypes == 3; }, "itype alone"},
        spelling_case{"trnitype=3 trnitypes=6", [](const param& p) { return p.itype == 3 && p.itypes == 6; },
                      "itypes after itype"},
        spelling_case{"trnitypes=6 trnitype=3", [](const param& p) { return p.itype == 3 && p.itypes == 3; },
                      "itypes before itype"},
        spelling_case{"trninvleg=0.5", [](const param& p) { return p.invleg == 1; }, "invleg 0.5"},
        spelling_case{"trninvleg=2 trninvleg=0", [](const param& p) { return p.invleg == 0; }, "invleg 0"},
        spelling_case{"trnncpassN[15]=2.5", [](const param& p) { return p.ncpassN[15] == 2.5L; }, "last entry"}));

TEST(ParamRecord, LinesThatAreNoKeyOfTheBlockChangeNothing) {
    param p;
    start_param_block(p);
    // Kept to show that a refused line also leaves no trace, for instance that an index of 16 or
    // one too large for an int does not touch a neighbouring field.
    const param before = p;
    for (const char* line : {"trnsigdig=4", "trnzoom=1", "trnncpassN[16]=1", "trnncpassN=1", "trnncpassN[-1]=1",
                              "trnncstopN[99999999999]=1", "trnNORDER=5", "trnnorder[0]=5", "gsnorder=5", "trnrg=50"})
        EXPECT_FALSE(read_line(p, line)) << line;
    EXPECT_EQ(p, before);
}

TEST(ParamRecord, DielectricOfOlderFilesIsRenumbered) {
    // A file without a header counts as old, whatever the version number beside it; with a header,
    // the old list ends at version 12.
    const design_read_context no_header{false, 0};
    const design_read_context version11{true, 11};
    const design_read_context version12{true, 12};
    const struct {
        design_read_context context;
        int stored;
        int expected;
    } cases[] = {{no_header, 13, 6}, {version11, 13, 6}, {version12, 13, 13}, {current_file_context, 13, 13},
                 {no_header, 15, 15}, {version12, 15, 15}, {no_header, 6, 7}};
    // The pair 13 to 6 and 6 to 7 shows that the mapping is applied once: a second pass would turn
    // 13 into 7. Index 15 is the same in both lists.
    for (const auto& c : cases) {
        param p;
        EXPECT_TRUE(read_line(p, "trnErsel=" + std::to_string(c.stored), c.context));
        EXPECT_EQ(p.Ersel, c.expected) << c.stored << " header " << c.context.header_seen << " v"
                                       << c.context.header_version;
    }
}

TEST(ParamRecord, ExtendedEntriesReadAtFullPrecision) {
    param p;
    // npass is still 0 here, yet the entry is stored: the reader does not hold table indexes to
    // the count of pass bands.
    EXPECT_TRUE(read_line(p, "trnncstopN[3]=0.1"));
    EXPECT_EQ(p.ncstopN[3], 0.1L);
    // Parsing by way of a double would give exactly this rounded value, so the check tells the two
    // paths apart. It relies on a long double wider than a double.
    EXPECT_NE(p.ncstopN[3], static_cast<long double>(0.1));
}

TEST(ParamRecord, ValidateHoldsThePassBandsWithinTheTables) {
    // The upper limit follows from the tables: 7 pass bands use indexes up to 2·7+1 = 15, the last
    // of sixteen entries. Negative counts become 0.
    for (const auto& [count, kept] : {std::pair{9, 7}, {INT_MAX, 7}, {7, 7}, {0, 0}, {-2, 0}, {INT_MIN, 0}}) {
        param p;
        p.npass = count;
        validate(p);
        EXPECT_EQ(p.npass, kept) << count;
    }
}

// ---- random blocks -----------------------------------------------------------------------------

TEST(ParamRecord, RandomBlocksReadBackExactlyAndWriteTheSameBytes) {
    // The fixed seed gives the same 300 blocks on each run, so a failure can be repeated.
    random_values r(75);
    for (int n = 0; n < 300; ++n) {
        const param p = random_block(r);
        const std::string first = written(p, "cir_def");
        const param back = read_back(first, "cir_def");
        ASSERT_EQ(back, p) << differing_keys(back, p) << "\n" << first;
        for (int i = 0; i < 16; ++i) {
            // 80-bit entries exactly (== already; the sign of a zero is not kept, as it is not written).
            ASSERT_TRUE(back.ncpassN[i] == p.ncpassN[i] && back.ncstopN[i] == p.ncstopN[i]) << i;
        }
        // Stricter than comparing blocks, since it would also show values that compare equal but
        // are written differently. A -0.0 passes: it writes no line, comes back as 0 and again
        // writes none.
        ASSERT_EQ(written(back, "cir_def"), first);
    }
}

TEST(ParamRecord, ExtendedTextsOfExtremeValuesReadBackExactly) {
    // Values such as 1e4000 and LDBL_TRUE_MIN lie outside the range of a double and would turn
    // into infinity or zero on the way through one. The two neighbours of 1 differ from it in the
    // last bit, so a text with too few digits would read back as 1.
    for (const long double v : {LDBL_TRUE_MIN, -LDBL_TRUE_MIN, LDBL_MIN, LDBL_MAX, -LDBL_MAX, 1e4000L, 0.1L,
                                std::nextafter(1.0L, 2.0L), std::nextafter(1.0L, 0.0L)}) {
        param p;
        // Opens indexes 0 to 3 for writing; with npass 0 the entry would get no line and read back
        // as 0.
        p.npass = 1;
        p.ncpassN[2] = v;
        const param back = read_back(written(p));
        EXPECT_EQ(back.ncpassN[2], v) << value_to_trimmed_text(v, 20);
    }
}

}  // namespace

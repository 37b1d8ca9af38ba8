// The transfer functions, sectioned forms, zero sets and pole-zero records of a design file:
// written from the design state, read back into a reset state, written again byte for byte, and
// the reader's rules for single lines (older spellings, gains, twins, indexes out of range).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/specification.h"
#include "file/design_reader.h"
#include "file/line_grammar.h"
#include "file/transfer_records.h"

namespace {

using namespace calvera::file;

// Every line of a text through the reader, as the design file's loop hands them over.
void read_text(const std::string& text, transfer_windows& w, transfer_read_context c = {true, 13.3}) {
    // The ASSERT below leaves only this helper: the rest of the text stays unread, but the calling
    // test goes on. A line that no record takes is reported with its text and reading continues.
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto l = split_design_line(line);
        ASSERT_TRUE(l.has_value()) << line;
        EXPECT_TRUE(read_transfer_line(*l, w, c)) << "no record took: " << line;
    }
}

// Reads one line into windows that are thrown away, so only its effect on the global design
// records can be checked afterwards. False means either that the line did not split or that no
// record took it.
bool read_one(const std::string& line, transfer_read_context c = {true, 13.3}) {
    transfer_windows w;
    const auto l = split_design_line(line);
    return l && read_transfer_line(*l, w, c);
}

// The records are globals shared by the tests here, so each test starts from this reset, directly
// or through fill_design.
void fresh_state() {
    reset_design_data();
    start_transfer_records();
}

// Fills records with pseudo-random content. The engine's sequence is fixed by the standard, so a
// seed repeats its draws; an added or removed draw changes the values of everything filled after
// it.
class filler {
public:
    explicit filler(unsigned seed) : rng_(seed) {}
    // A value of full 64-bit mantissa over a wide range, sometimes a plain one.
    long double value() {
        // One draw in six gives zero, one a multiple of 1/8 from -125 to 125, and the other four a
        // number with a long mantissa. Zeros and short numbers matter because they are written in
        // a different shape from the long ones.
        switch (rng_() % 6) {
        case 0: return 0;
        case 1: return static_cast<long double>(static_cast<int>(rng_() % 2001) - 1000) / 8;
        default: {
            // Dividing by 2 to the power 64 only shifts the exponent, so an 80-bit long double
            // keeps all 64 random bits. The result is below 1, and the exponent from -60 to 59
            // then spreads it over a wide range.
            const long double m = static_cast<long double>(rng_()) / 18446744073709551616.0L;
            const int e = static_cast<int>(rng_() % 120) - 60;
            return (rng_() % 2 ? -1 : 1) * std::ldexp(m, e);
        }
        }
    }
    // Gives 0 to n - 1. n must be above zero, as it is the divisor.
    int below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    void poly(polyl& p, int largest) {
        // The order runs from -1 to largest: with 40, below(42) gives 0 to 41, less one. For -1
        // the loop below still fills co[0].
        p.or = below(largest + 2) - 1;
        for (int i = 0; i <= std::max(p.or, 0); ++i) p.co[i] = value();
    }
    void text(char* field, std::size_t size) {
        // These texts catch a writer that uses a caption as a format string, a reader that splits
        // at a later equals sign, and damage to two-byte characters. The empty text is a case too.
        static const char* const texts[] = {"", "G(s) = 1/(s+1)", "100%s caption", "\xc3\xa9t\xc3\xa9 %d", "a=b"};
        std::snprintf(field, size, "%s", texts[below(5)]);
    }
    // Sets up a whole function with both polynomials, its texts and its parameters. The order of
    // an empty polynomial may be -1, so the reader also meets that count.
    void poly2(poly2l& f, int largest) {
        f.val = 1;
        poly(f.num, largest);
        poly(f.den, largest);
        f.sigdig = below(20);
        f.zoom = static_cast<std::uint8_t>(below(2));
        text(f.caption, sizeof f.caption);
        text(f.timestamp, sizeof f.timestamp);
        f.param.norder = below(30);
        f.param.cutfr = static_cast<double>(value());
        f.param.itype = below(12);
        // Reading an itype line sets both fields, so they start out equal here. The zoom pair
        // below is likewise set together by one zoom line.
        f.param.itypes = f.param.itype;
        f.param.zoom = f.zoom;
    }
    // Fills rows 0 to sections, one more than the section count, because row 0 holds the gain
    // section that a gain line rewrites as k/1.
    void form(polyml& m, int sections) {
        m.val = 1;
        // A form with repr set can be left out of the text, as the discrete window does with its
        // sum form, so it is cleared to have the rows written.
        m.repr = 0;
        m.nopar = static_cast<std::uint8_t>(below(2));
        m.sumvsprod = static_cast<std::uint8_t>(below(2));
        m.npol = sections;
        m.k = value();
        for (int i = 0; i <= sections; ++i) {
            for (long double* a : {m.Q, m.Qn, m.wo, m.wn, m.Qlo, m.wolo, m.womid}) a[i] = value();
            polysl* ps[] = {&m.section[i].num, &m.section[i].den};
            for (polysl* p : ps) {
                // Orders run from 0 to 5, the highest a section holds; validate_transfer_counts
                // cuts a larger one back to 5.
                p->or = below(6);
                for (int j = 0; j <= p->or; ++j) p->co[j] = value();
            }
        }
        poly2(m.meml[1], 12);
    }
    // count is the last index, not the number of roots: 7 fills eight entries. The iseq table has
    // its own fixed length of 21 and is filled whole.
    void roots(rootl& z, int count) {
        z.val = 1;
        z.or = count;
        for (int i = 0; i <= count; ++i) z.root[i] = complexl(value(), value());
        for (int i = 0; i <= 20; ++i) z.iseq[i] = below(5);
    }

private:
    std::mt19937_64 rng_;
};

// A design state with every record the section writes filled.
void fill_design(unsigned seed, int sections) {
    // The reset comes first because the filler writes only up to the orders it draws; leftovers of
    // an earlier test would otherwise remain in the higher entries.
    fresh_state();
    filler f(seed);
    for (poly2l* p : {&ks, &gsproto, &gsproto_cir, &roproto, &gs, &ro, &zs, &gslcl, &gz}) f.poly2(*p, 40);
    // The filler stops at order 40 at most, so the numerator is refilled up to index 203, the last
    // of the table. This also gives the round-trip test a drawn value at co[117].
    gs.num.or = 203;  // a full table
    for (int i = 0; i <= 203; ++i) gs.num.co[i] = f.value();
    for (polyml* m : {&gsms, &gsmp, &gzms, &gzmp, &robiq, &gsmslcl, &gsmplcl, &gsprotom, &gsprotoms, &gsprotomp})
        f.form(*m, sections);
    f.poly2(gsmlcl.meml[1], 20);
    // The window's copies mirror their forms' flags (a line of a copy sets the form's too).
    gsmslcl.repr = gsms.repr;
    gsmslcl.nopar = gsms.nopar;
    gsmplcl.repr = gsmp.repr;
    gsmplcl.nopar = gsmp.nopar;
    f.roots(gprzero, 7);
    f.roots(gsallzero, 3);
    f.roots(allzero, 12);
    atten = f.value();
    gsplane.val = 1;
    gsplane.uplane[0] = 1;  // poles moved by hand
    gsprotoplane.val = 1;
    gzplane.uplane[1] = 1;
}

// Window places are given as height, width, top, left. Each window has its own numbers, so a place
// read into the wrong window shows up. base is true in a new transfer_windows, so the false here
// can only come back through its line.
transfer_windows shown_windows() {
    transfer_windows w;
    w.gsfunc_shown = true;
    w.gsfunc = {300, 400, 50, 60};
    w.gsfunc_proto = true;
    w.gsplane_shown = true;
    w.gsplane = {310, 410, 51, 61};
    w.rtu = true;
    w.base = false;
    w.rtu2_visible = true;
    w.base_visible = true;
    w.update_zeros_visible = true;
    w.gzplane_shown = true;
    w.gzplane = {320, 420, 52, 62};
    return w;
}

TEST(TransferRecordsTest, WriteReadWriteGivesTheSameBytesAndEveryValueExactly) {
    // The section counts cover a form with nothing but its gain row, two ordinary sizes, and 203,
    // which fills the tables to their last row.
    for (auto [seed, sections] : {std::pair{1u, 0}, {2u, 3}, {3u, 12}, {4u, 203}}) {
        SCOPED_TRACE(seed);
        fill_design(seed, sections);
        const transfer_windows shown = shown_windows();
        const std::string first = transfer_function_text(shown);
        // Values are copied out before the reset, because equal texts alone do not prove
        // exactness: a writer with too few digits could give the same text twice while the numbers
        // differ.
        const long double gs_co = gs.num.co[117], ms_co = gsms.section[sections].den.co[gsms.section[sections].den.or];
        const long double mp_q = gsmp.Qlo[sections], root_im = allzero.root[5].im, proto = gsprotomp.wolo[sections];
        const std::string caption = gsmslcl.meml[1].caption;

        // The design records are reset and the windows made new, so whatever the second text
        // contains must have come from the first one.
        fresh_state();
        transfer_windows read;
        read_text(first, read);
        validate_transfer_counts();
        EXPECT_EQ(transfer_function_text(read), first);
        // 80-bit values come back to the last bit.
        EXPECT_EQ(gs.num.co[117], gs_co);
        EXPECT_EQ(gsms.section[sections].den.co[gsms.section[sections].den.or], ms_co);
        EXPECT_EQ(gsmp.Qlo[sections], mp_q);
        EXPECT_EQ(allzero.root[5].im, root_im);
        if (sections >= 1) { EXPECT_EQ(gsprotomp.wolo[sections], proto); }  // its row 0 is not written
        EXPECT_EQ(std::string(gsmslcl.meml[1].caption), caption);
        // The windows as they were.
        EXPECT_TRUE(read.gsfunc_shown);
        EXPECT_TRUE(read.gsfunc_proto);
        EXPECT_EQ(read.gsfunc.height, 300);
        EXPECT_EQ(read.gsplane.left, 61);
        EXPECT_TRUE(read.rtu);
        EXPECT_FALSE(read.base);
        EXPECT_TRUE(read.rtu2_visible_given);
        EXPECT_TRUE(read.gzplane_shown);
        EXPECT_EQ(read.gzplane.top, 52);
        // Hand-moved poles keep the flag that says so.
        EXPECT_EQ(gsplane.uplane[0], 1);
    }
}

TEST(TransferRecordsTest, EachSectionedFormIsWrittenOverItsOwnSectionCountWithFullRows) {
    fill_design(7, 4);
    // The cascade form gsmp keeps 4 sections. A writer using one count for both forms would lose
    // rows 5 and 6 of this one.
    gsms.npol = 6;  // more sections than the cascade form
    // Row 6 gets 0.25 * 6 = 1.5 as its coefficient 5. In the key "gsmsnumco5[6]" the digit is the
    // coefficient and the bracket holds the section.
    for (int i = 5; i <= 6; ++i) gsms.section[i].num.or = 5, gsms.section[i].num.co[5] = 0.25L * i;
    gsmslcl.section[2].den.or = 5;
    gsmslcl.section[2].den.co[4] = 1.5L;
    const std::string text = transfer_function_text(shown_windows());
    EXPECT_NE(text.find("\ngsmsnumco5[6]=1.5\n"), std::string::npos);
    EXPECT_NE(text.find("\ngsmslcldenco4[2]=1.5\n"), std::string::npos);
    fresh_state();
    transfer_windows w;
    read_text(text, w);
    EXPECT_EQ(gsms.section[6].num.co[5], 1.5L);
    EXPECT_EQ(gsmslcl.section[2].den.co[4], 1.5L);
}

// Starts from an empty design, then changes one moved-plane flag and writes again, so the records
// that appear in the second text are due to that flag alone.
TEST(TransferRecordsTest, WriteConditionsFollowTheValidFlagsAndTheMovedPlanes) {
    fresh_state();
    std::string text = transfer_function_text();
    // K(s), the factor, the always-written keys; nothing of G(s), G(z), the prototype or the planes.
    EXPECT_EQ(text.rfind("ksval=0\nksnumor=0\nksdenor=0\nksnumco[0]=0\nksdenco[0]=0\natten=", 0), 0u);
    // The line feed put before each name ties the match to the start of a line; a name inside a
    // longer key does not count.
    for (const char* absent : {"gsval", "roprotoval", "gsprotoval", "gzval", "gsplane", "GSfunc", "robiq"})
        EXPECT_EQ(text.find(std::string("\n") + absent), std::string::npos) << absent;
    EXPECT_NE(text.find("\nallzeroor=0\n"), std::string::npos);
    EXPECT_NE(text.find("\ngzmpnopar=0\n"), std::string::npos);
    // Poles dragged in the s-plane window: the prototype and G(s) records are written.
    gsplane.uplane[1] = 1;
    text = transfer_function_text();
    for (const char* present : {"\ngsprotoval=", "\ngsval=", "\nrobiqk=", "\ngsplaneval=", "\ngsprotoplaneval="})
        EXPECT_NE(text.find(present), std::string::npos) << present;
    EXPECT_EQ(text.find("\ngsmsnpol="), std::string::npos);  // the forms need gs.val
}

// Lines are read one after another into the same state, so later checks rely on what earlier lines
// left. Where a line must be refused or must not touch a neighbour, the old value is checked as
// well.
TEST(TransferRecordsTest, SingleLinesFollowTheRecordRules) {
    fresh_state();
    // The gain line rewrites section 0 as k/1 and leaves the section count.
    gsms.npol = 4;
    // Order 3 and a 7 at co[2] are leftovers that the gain line must clear: afterwards the order
    // is 0 and co[2] is 0.
    gsms.section[0].num.or = 3;
    gsms.section[0].num.co[2] = 7;
    ASSERT_TRUE(read_one("gsmsk=2"));
    EXPECT_EQ(gsms.k, 2.0L);
    EXPECT_EQ(gsms.section[0].num.or, 0);
    EXPECT_EQ(gsms.section[0].num.co[0], 2.0L);
    EXPECT_EQ(gsms.section[0].num.co[2], 0.0L);
    EXPECT_EQ(gsms.section[0].den.co[0], 1.0L);
    EXPECT_EQ(gsms.npol, 4);
    ASSERT_TRUE(read_one("robiqk=2.5"));
    EXPECT_EQ(robiq.section[0].num.co[0], 2.5L);

    // The sum flag's two spellings, each form its own.
    EXPECT_TRUE(read_one("gsmspumvsprod=1"));
    EXPECT_EQ(gsms.sumvsprod, 1);
    // The sum flag has one accepted spelling per form. The refused one carries 0, so the 1 still
    // found below shows that it changed nothing.
    EXPECT_FALSE(read_one("gsmssumvsprod=0"));
    EXPECT_EQ(gsms.sumvsprod, 1);
    EXPECT_TRUE(read_one("gsmslclsumvsprod=1"));
    EXPECT_EQ(gsmslcl.sumvsprod, 1);
    EXPECT_FALSE(read_one("gsmslclpumvsprod=1"));

    // A window copy's repr reaches its form; the form's own line does not reach the copy.
    EXPECT_TRUE(read_one("gsmplclrepr=1"));
    EXPECT_EQ(gsmplcl.repr, 1);
    EXPECT_EQ(gsmp.repr, 1);
    EXPECT_TRUE(read_one("gsmsrepr=1"));
    EXPECT_EQ(gsmslcl.repr, 0);

    // Whole-function shapes of every age fill the same member.
    for (const char* l : {"gsmsmem[1]num.co[4]=1", "gsmsmeml[1]num.co[4]=2", "gsmsmeml[1]numco[4]=3"}) {
        // The three spellings carry 1, 2 and 3 for the same coefficient, so the 3 checked below
        // shows that the last one reached it.
        ASSERT_TRUE(read_one(l)) << l;
    }
    EXPECT_EQ(gsms.meml[1].num.co[4], 3.0L);
    EXPECT_TRUE(read_one("gsmpmeml[1].numor=5"));
    EXPECT_TRUE(read_one("gsmp.meml[1]denor=6"));
    EXPECT_EQ(gsmp.meml[1].num.or, 5);
    EXPECT_EQ(gsmp.meml[1].den.or, 6);
    EXPECT_TRUE(read_one("gsmlcl.meml[1].den.or=3"));
    EXPECT_EQ(gsmlcl.meml[1].den.or, 3);
    // gsmlcl and gsmslcl differ by one letter; the line for the first must leave the second at 0.
    EXPECT_EQ(gsmslcl.meml[1].den.or, 0);
    EXPECT_TRUE(read_one("gsprotomnumor=2"));
    EXPECT_EQ(gsprotom.meml[1].num.or, 2);
    EXPECT_TRUE(read_one("gsprotom.meml[1].num.or=3"));
    EXPECT_EQ(gsprotom.meml[1].num.or, 3);

    // G(s)'s display fields under both spellings; the window copy's digits reach the standard form.
    EXPECT_TRUE(read_one("gsmsigdig=6"));
    EXPECT_EQ(gs.sigdig, 6);
    EXPECT_TRUE(read_one("gssigdig=7"));
    EXPECT_EQ(gs.sigdig, 7);
    EXPECT_TRUE(read_one("gsmcaption=100%s = x"));
    EXPECT_STREQ(gs.caption, "100%s = x");
    EXPECT_TRUE(read_one("gslclsigdig=6"));
    EXPECT_EQ(gslcl.sigdig, 6);
    EXPECT_EQ(gsmlcl.meml[1].param.sigdig, 6);
    EXPECT_TRUE(read_one("gslclzoom=3"));
    // zoom is kept as a flag: the 3 in the line is stored as 1, in the function and in its
    // parameters.
    EXPECT_EQ(gslcl.zoom, 1);
    EXPECT_EQ(gslcl.param.zoom, 1);

    // Coefficients at 80 bits, in every record.
    EXPECT_TRUE(read_one("gsnumco[2]=0.12345678901234567890"));
    EXPECT_EQ(gs.num.co[2], 0.12345678901234567890L);
    // Tells an 80-bit reading from one that passed through double, where the digits past the
    // seventeenth would be lost.
    EXPECT_NE(gs.num.co[2], static_cast<long double>(0.12345678901234567890));
    EXPECT_TRUE(read_one("gsnum.co[3]=0.5"));
    EXPECT_EQ(gs.num.co[3], 0.5L);
    EXPECT_TRUE(read_one("ksnumco[3]=1.5"));
    EXPECT_EQ(ks.num.co[3], 1.5L);
    // A coefficient line does not raise the order: co[3] is set while the order stays 0 until its
    // own line comes.
    EXPECT_EQ(ks.num.or, 0);

    // K(s)'s valid flag survives the lines after it.
    EXPECT_TRUE(read_one("ksval=1"));
    EXPECT_TRUE(read_one("ksdenor=2"));
    EXPECT_EQ(ks.val, 1);

    // Records apart: the prototype's flags, the reflection coefficient's.
    EXPECT_TRUE(read_one("roprotoplasym=1"));
    EXPECT_TRUE(read_one("roplasym=0"));
    EXPECT_EQ(roproto.param.plasym, 1);
    EXPECT_FALSE(read_one("rosigdig=5"));  // not a display record
    EXPECT_FALSE(read_one("zsnumco0=50"));
    EXPECT_TRUE(read_one("gsproto_cirnumor=4"));
    EXPECT_EQ(gsproto_cir.num.or, 4);
    // gsproto is the beginning of the name gsproto_cir, so the longer name has to be told apart
    // before the shorter one takes the line.
    EXPECT_EQ(gsproto.num.or, 0);

    // Zero sets and the attenuation factor.
    EXPECT_TRUE(read_one("allzerore[2]=-1"));
    EXPECT_TRUE(read_one("allzeroim[2]=0.5"));
    EXPECT_EQ(allzero.root[2].re, -1.0L);
    EXPECT_EQ(allzero.root[2].im, 0.5L);
    EXPECT_TRUE(read_one("gprzeroiseq[20]=3"));
    EXPECT_EQ(gprzero.iseq[20], 3);
    EXPECT_TRUE(read_one("atten=0.5088471399095873"));
    // Doubles just above 0.5 lie about 1.1e-16 apart, so this tolerance accepts only the same
    // double.
    EXPECT_NEAR(static_cast<double>(atten), 0.5088471399095873, 1e-16);

    // Pole-zero window keys.
    transfer_windows w;
    EXPECT_TRUE(w.base && w.zeros && w.poles);
    EXPECT_FALSE(w.rtu2_visible_given);
    // Window keys need a transfer_windows that outlives the call; read_one would discard the
    // result.
    const auto l = split_design_line("gsplanertu2visMenu=0");
    EXPECT_TRUE(read_transfer_line(*l, w, {}));
    EXPECT_TRUE(w.rtu2_visible_given);
    EXPECT_FALSE(w.rtu2_visible);
    // True here does not mean that a value was set: an unknown key with this prefix is also
    // reported as taken.
    EXPECT_TRUE(read_one("gsplanefoo=1"));  // finished by the plane group
}

// For version 5.1 a stored 2 becomes 3, from 5.2 on it stays 2. With the first context field false
// the version is not used, so 0 does not count as an old file.
TEST(TransferRecordsTest, ItypeOfFilesBefore52CountsFromOne) {
    struct row {
        transfer_read_context context;
        int expected;
    };
    for (const row& r : {row{{true, 5.1}, 3}, row{{true, 5.2}, 2}, row{{false, 0}, 2}}) {
        fresh_state();
        ASSERT_TRUE(read_one("roitype=2", r.context));
        EXPECT_EQ(ro.param.itype, r.expected);
        EXPECT_EQ(ro.param.itypes, r.expected);
        // The itypes line is not shifted, not even for version 5.1, and sets only its own field,
        // whereas itype above set both.
        ASSERT_TRUE(read_one("roitypes=4", r.context));
        EXPECT_EQ(ro.param.itype, r.expected);
        EXPECT_EQ(ro.param.itypes, 4);
        ASSERT_TRUE(read_one("gsprotom.meml[1]itype=4", r.context));
        // The line holds 4, so the shifted case gives 5 and the others 4, which is two more than
        // the expected value for the 2 above.
        EXPECT_EQ(gsprotom.meml[1].param.itype, r.expected + 2);
    }
}

TEST(TransferRecordsTest, IndexesOutsideTheTablesDoNothingAndCountsAreHeld) {
    fresh_state();
    const std::string snapshot_caption = gs.caption;
    // The tables end at 203, iseq at 20 and section coefficients at 5. "gsnumco=1" has no bracket,
    // so its index is -1. Whether such a line counts as taken is left open; only the state is
    // checked.
    for (const char* l : {"gsnumco[204]=1", "gsnumco[-1]=1", "gsnumco=1", "gsmsQ[300]=1", "gsmsnumco6[1]=1",
                          "gsmsnumco0[204]=1", "gslcl.meml[1].num.co[250]=1", "allzerore[204]=1", "allzeroiseq[21]=1",
                          "gprzeroim[-1]=1", "gsmslcl.meml[1].num.co[204]=1", "gsprotom.meml[1]ncpassN[20]=1"})
        read_one(l);
    EXPECT_EQ(gs.num.co[203], 0.0L);
    EXPECT_EQ(gsms.Q[203], 0.0L);
    // Counts beyond their tables are held at read's end.
    for (const char* l : {"gsnumor=500", "gsdenor=-7", "gsmsnpol=999", "gsmsnumor[3]=9", "allzeroor=400",
                          "gzmpnpol=-3", "gslclnumor=204"})
        ASSERT_TRUE(read_one(l)) << l;
    // Brings each count into its own range: 500 becomes 203, -7 becomes -1, and a section order of
    // 9 becomes 5. A polynomial order may be -1, but a section count stops at 0, so -3 becomes 0.
    validate_transfer_counts();
    EXPECT_EQ(gs.num.or, 203);
    EXPECT_EQ(gs.den.or, -1);
    EXPECT_EQ(gsms.npol, 203);
    EXPECT_EQ(gsms.section[3].num.or, 5);
    EXPECT_EQ(allzero.or, 203);
    EXPECT_EQ(gzmp.npol, 0);
    EXPECT_EQ(gslcl.num.or, 203);
    // The writer stays within the tables whatever the counts.
    EXPECT_FALSE(transfer_function_text().empty());
}

TEST(TransferRecordsTest, ALongTimestampIsCutOnACharacterBoundary) {
    fresh_state();
    std::string value = "gslcltimestamp=";
    for (int i = 0; i < 30; ++i) value += "\xc3\xa9";  // 60 bytes of two-byte characters
    ASSERT_TRUE(read_one(value));
    // 38 bytes are 19 whole two-byte characters; a cut at 39 would leave half of one at the end.
    EXPECT_EQ(std::strlen(gslcl.timestamp), 38u);
}

}  // namespace

namespace {

TEST(UserDataTextTest, WritesTheSamplesOnlyWithDataAndTheStepOnlyWhenNotTheUsualOne) {
    fresh_state();
    // An order of -1 means no samples, and the text is then empty. An order of 4 means five, from
    // index 0 to 4.
    Rdata.or = -1;
    EXPECT_EQ(user_data_text(), "");
    Rdata.or = 4;
    Rdata.val = 0;
    Rdata.param.tn = 0.1;
    for (int i = 0; i <= 4; ++i) Rdata.co[i] = 0.5L * i - 1 / 3.0L;
    const std::string text = user_data_text();
    EXPECT_EQ(text.rfind("Rdataor=4\nRdataco[0]=", 0), 0u);  // no "Rdataval", no "Rdatatn"
    EXPECT_NE(text.find("\nRdataco[4]="), std::string::npos);
    EXPECT_EQ(text.find("Rdataco[5]"), std::string::npos);
    Rdata.val = 1;
    // With val set and a step other than 0.1, both optional lines appear, and they stand before
    // the samples.
    Rdata.param.tn = 1e-3;
    EXPECT_EQ(user_data_text().rfind("Rdataor=4\nRdataval=1\nRdatatn=0.001\nRdataco[0]=", 0), 0u);
}

TEST(UserDataTextTest, FiveHundredSamplesComeBackExactlyThroughTheDesignReader) {
    fresh_state();
    filler f(11);
    Rdata.or = 499;
    Rdata.val = 1;
    Rdata.param.tn = 2.5e-6;
    for (int i = 0; i <= 499; ++i) Rdata.co[i] = f.value();
    const long double sample = Rdata.co[321];
    const std::string text = user_data_text();
    fresh_state();
    // Order and step are set by hand to values the text does not hold, so the 499 and the equal
    // text at the end must come from reading.
    Rdata.or = -1;
    Rdata.param.tn = 0.1;
    // Stands in for the program's windows: it reports each window as present and each table as
    // empty, and ignores what it is told to show. Only the design data is left to check.
    class null_sink : public design_reader_sink {
    public:
        bool has_window(reader_window) override { return true; }
        void set_text(reader_window, std::string_view, std::string_view) override {}
        void set_checked(reader_window, std::string_view, bool) override {}
        void set_enabled(reader_window, std::string_view, bool) override {}
        void set_visible(reader_window, std::string_view, bool) override {}
        void set_index(reader_window, std::string_view, int) override {}
        int row_count(reader_window, std::string_view) override { return 0; }
        int column_count(reader_window, std::string_view) override { return 0; }
        void set_cell(reader_window, std::string_view, int, int, std::string_view) override {}
        void append_line(reader_window, std::string_view, std::string_view) override {}
        void press_implementation(int) override {}
        void set_zero_totals(int, int) override {}
    } sink;
    design_read_state state;
    // The samples go through the reader of the whole design file, not through read_transfer_line
    // as in the other tests, and validate_design_counts follows it.
    read_design_text(text, sink, state);
    validate_design_counts();
    EXPECT_EQ(Rdata.or, 499);
    EXPECT_EQ(Rdata.co[321], sample);
    EXPECT_EQ(user_data_text(), text);
}

TEST(DiscreteWindowTextTest, TheBlockFollowsTheWindowAndEachFormItsOwnSectionCount) {
    fill_design(21, 3);
    filler f(22);
    // fill_design leaves these four forms alone, so they are filled here from a second seed.
    for (polyml* m : {&gzmslcl, &gzmplcl, &gzmsdef, &gzmpdef}) f.form(*m, 3);
    f.poly2(gzlcl, 30);
    f.poly2(gzdef, 30);
    f.poly2(gzmlcl.meml[1], 30);
    gzmlcl.meml[1].param.fir = 0;
    gzlcl.param.fir = 0;
    // The two default forms now have 3 and 5 sections. The row with index 5 appears in the text
    // only if the cascade form is written over its own count.
    gzmpdef.npol = 5;  // more than the sum form
    transfer_windows w;
    EXPECT_EQ(discrete_window_text(w), "");  // window not shown: nothing
    w.gzfunc_shown = true;
    w.gzfunc = {200, 300, 10, 20};
    w.gz_range_text = "1.5";
    w.gz_ranged_text = "";
    const std::string text = discrete_window_text(w);
    EXPECT_EQ(text.rfind("hGZdem=200\nwGZdem=300\ntGZdem=10\nlGZdem=20\nGZfunc=\ngzlclval=1\n", 0), 0u);
    EXPECT_NE(text.find("\ngzmpdefdenor[5]="), std::string::npos);
    EXPECT_NE(text.find("\ngzmslclnpol=3\n"), std::string::npos);

    // Takes the highest coefficient in use, or co[0] when the drawn order is -1, which would
    // otherwise index before the table.
    const long double tap = gzlcl.num.co[gzlcl.num.or < 0 ? 0 : gzlcl.num.or];
    const long double base = gzmpdef.section[5].den.co[0];
    fresh_state();
    transfer_windows read;
    read_text(text, read);
    validate_transfer_counts();
    EXPECT_EQ(discrete_window_text(read), text);
    EXPECT_EQ(gzlcl.num.co[gzlcl.num.or < 0 ? 0 : gzlcl.num.or], tap);
    EXPECT_EQ(gzmpdef.section[5].den.co[0], base);
    EXPECT_EQ(read.gz_range_text, "1.5");
    EXPECT_EQ(read.gzfunc.left, 20);

    // The sum form marked unavailable: neither its header nor its rows, the cascade header still.
    gzmslcl.repr = 1;
    const std::string without = discrete_window_text(read);
    EXPECT_EQ(without.find("gzmslcl"), std::string::npos);
    EXPECT_NE(without.find("\ngzmplclval="), std::string::npos);
}

}  // namespace

namespace {

// Every key the writer writes, with values and indexes at and past the ends of their fields: the
// records take what fits, the counts are held after the reading, and writing what was read stays
// within the tables.
TEST(TransferRecordsTest, ExtremeValuesAndIndexesOfEveryWrittenKeyStayWithinTheTables) {
    // The filled design, the shown windows and the samples serve only to get the keys; their
    // values are cut off, and each key is then read with extreme ones.
    fill_design(31, 4);
    transfer_windows shown = shown_windows();
    shown.gzfunc_shown = true;
    Rdata.or = 3;
    const std::string text = transfer_function_text(shown) + discrete_window_text(shown) + user_data_text();
    std::vector<std::string> keys;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) keys.push_back(line.substr(0, line.find('=')));
    fresh_state();
    transfer_windows w;
    for (const std::string& key : keys) {
        // Only the last bracket is replaced, so an index inside the name, as in meml[1], stays as
        // written. The key with its own valid index is tried too.
        const std::size_t bracket = key.rfind('[');
        std::vector<std::string> variants{key};
        if (bracket != std::string::npos)
            for (const char* index : {"-1", "6", "21", "203", "204", "10004", "2147483647", "99999999999", ""})
                variants.push_back(key.substr(0, bracket + 1) + index + "]");
        for (const std::string& k : variants)
            for (const char* value : {"-2147483648", "2147483647", "1e5000", "-1e5000", "nan", "-inf", "", "x", "-0"}) {
                const auto l = split_design_line(k + "=" + value);
                // Version 5.0 also sends the itype lines through the add-one rule for old files.
                // Whether a line is taken does not matter here, only that the tables stay whole.
                if (l) read_transfer_line(*l, w, {true, 5.0});
            }
    }
    validate_transfer_counts();
    for (const poly2l* f : {&ks, &gs, &gsproto, &gsproto_cir, &roproto, &ro, &zs, &gslcl, &gz, &gzdef, &gzlcl}) {
        EXPECT_GE(f->num.or, -1);
        EXPECT_LE(f->num.or, 203);
        EXPECT_LE(f->den.or, 203);
    }
    for (const polyml* m : {&gsms, &gsmp, &gzms, &gzmp, &robiq, &gsmslcl, &gsmplcl, &gzmsdef, &gzmpdef}) {
        EXPECT_GE(m->npol, 0);
        EXPECT_LE(m->npol, 203);
    }
    EXPECT_LE(allzero.or, 203);
    // Every window is marked as shown, whatever the extreme lines left in the flags, so that the
    // window-dependent blocks are written from the extreme state as well.
    transfer_windows all = w;
    all.gsfunc_shown = all.gsplane_shown = all.gzplane_shown = all.gzfunc_shown = true;
    EXPECT_FALSE(transfer_function_text(all).empty());
    EXPECT_FALSE(discrete_window_text(all).empty());
}

}  // namespace

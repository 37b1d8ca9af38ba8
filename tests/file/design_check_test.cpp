// The design-file check: a file is read only when all of it reads. Each row takes a small whole
// file, changes one thing as a cut, an editor or a damaged copy would, and says where the check
// refuses it and why; files of older writers and the format's own variants are taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "active/records.h"
#include "circuit/lines/records.h"
#include "design/design_state.h"
#include "design/specification.h"
#include "file/active_record.h"
#include "file/design_check.h"
#include "file/line_grammar.h"
#include "file/transline_record.h"

using namespace calvera::file;

namespace {

// The lists and grids of the main window as the program builds them, for the item indexes.
class window_sizes final : public design_control_sizes {
public:
    bool has_window(reader_window) override { return true; }
    int item_count(reader_window, std::string_view control) override {
        if (control == "FilType") return 12;
        if (control == "RadHz") return 2;
        return -1;
    }
    int row_count(reader_window, std::string_view grid) override { return grid == "ZTgrid" ? 200 : 150; }
    int column_count(reader_window, std::string_view grid) override { return grid == "Zgrid" ? 5 : 3; }
};

// A whole file as the writer writes one: header, end-line announcement, specification, a
// lumped circuit record of three parts, G(s), the end line.
const std::string header = "Calvera=13.3\nMinor=1\nEndLine=ENDOFDATA\n";
const std::string specification = "FilterType=2\nFilterClass=0\nFilterClas8=0\nFilterCount=6\nFilterClassesN=0\n"
                                  "RadHz=1\nOrder=3\nF1val=1G\n";
const std::string circuit_record = "CIR1=3\ncirval=1\ncirnorder=3\n"
                                   "cirtyp[1]=2\ncirori[1]=0\ncirsiz[1]=3.1830988618379067153e-12\n"
                                   "cirtyp[2]=3\ncirori[2]=1\ncirsiz[2]=1.5915494309189533576e-08\n"
                                   "cirtyp[3]=2\ncirori[3]=0\ncirsiz[3]=3.1830988618379067153e-12\ncirend=\n";
const std::string transfer = "gsval=1\ngsnumor=0\ngsdenor=3\ngsnumco[0]=1\ngsdenco[0]=1\ngsdenco[1]=2\n"
                             "gsdenco[2]=2\ngsdenco[3]=1\n";
const std::string end_line = "ENDOFDATA=1\n";
const std::string whole = header + specification + circuit_record + transfer + end_line;

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The line of the file the text starts on (1-based).
int line_of(const std::string& file, const std::string& text) {
    const std::size_t at = file.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    return 1 + static_cast<int>(std::count(file.begin(), file.begin() + static_cast<long>(at), '\n'));
}

// An active window record (Thomas 1) of one stage whose resistor 1 has the value.
std::string active_record(long double r1) {
    auto c = std::make_unique<Actcir>();
    start_active_record(*c);
    c->nbiq = 1;
    c->val = 1;
    c->param.norder = 2;
    c->stages[1].Rpres[1] = 1;
    c->stages[1].R[1] = r1;
    std::string out;  // the record opens with its "Tom1act=" line
    write_active_record(out, "Tom1act", *c);
    write_active_record(out, "Tom1act_def", *c);
    return out;
}

// An active record of one stage of the given kind with one resistor (and a capacitor beside it
// when asked).
std::string active_stage_record(std::int32_t kind, int position, long double r, bool capacitor) {
    auto c = std::make_unique<Actcir>();
    start_active_record(*c);
    c->nbiq = 1;
    c->val = 1;
    c->param.norder = 1;
    astage& s = c->stages[1];
    s.type = kind;
    s.Rpres[position] = 1;
    s.R[position] = r;
    if (capacitor) {
        s.Cpres[position] = 1;
        s.C[position] = 1e-9L;
    }
    std::string out;
    write_active_record(out, "Tom1act", *c);
    return out;
}

// A distributed window's designed record (slot 1): a line section at position 1, and there a
// shunt stub that is a line and one that is a lumped part (which has no line impedance).
struct line_values {
    long double section = 50, even_mode = 0, stub = 30, load = 50;
};
std::string line_record(const line_values& v) {
    auto t = std::make_unique<transline>();
    start_transline_record(*t);
    t->Ns = 1;
    t->val = 1;
    t->param.norder = 1;
    t->rg = 50;
    t->rl = static_cast<double>(v.load);
    tseg& g = t->seg[1];
    g.seglseg = 1;
    g.So = 0.01L;
    g.Zo = v.section;
    if (v.even_mode != 0) {
        g.iport = 1;
        g.Ze = v.even_mode;
    }
    tstub& line = t->stub[1][1];
    line.stubval = 1;
    line.stubSo = 0.004L;
    line.stubZo = v.stub;
    tstub& lumped = t->stub[2][1];
    lumped.stubval = lumped.stublump = 1;
    lumped.stubsiz = 1e-12L;  // its line impedance stays 0
    std::string out = "TRN_DEF1=1\n";
    write_transline_record(out, "trn_def", *t);
    return out;
}

// A design file of the test data.
std::string fixture(const char* name) {
    std::ifstream in(std::string(CALVERA_TEST_DATA_DIR) + "/file/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct refusal_row {
    const char* name;
    std::string file;
    int line;            // the line named, 0 for the file as a whole
    const char* reason;  // a part of the reason
};

TEST(DesignCheck, AWholeFileIsTakenAndEachFaultRefusesItAtItsLine) {
    window_sizes sizes;
    ASSERT_EQ(check_design_file(whole, sizes), std::nullopt);
    // The same ladder with its terminations and design frequency, as a synthesis writes it.
    const std::string at_its_level =
        replaced(whole, "cirend=\n", "cirrg=50\ncirrl=50\ncircutfr=6283185307.17958641\ncirend=\n");
    ASSERT_EQ(check_design_file(at_its_level, sizes), std::nullopt);
    const std::string no_end = whole.substr(0, whole.size() - end_line.size());
    const std::string cut_record = header + specification + circuit_record.substr(0, circuit_record.find("cirtyp[3]"));
    const refusal_row rows[] = {
        // Cut short.
        {"cut before the end line", no_end, line_of(whole, "gsdenco[3]"), "cut short"},
        {"cut inside a line (older writer, no announcement)", (specification + transfer).substr(0, 60), 5,
         "ends inside a line"},
        {"cut after the header", "Calvera=13.3\nMinor=1\n", 0, "holds its header and no design"},
        {"cut inside a circuit record (older writer)", replaced(cut_record, "EndLine=ENDOFDATA\n", ""), 0,
         "ends inside the record cir"},
        {"no design at all", "This is not a design.\nauthor=me\n", 0, "holds no design"},
        // Values no control or record holds.
        {"order beyond the records", replaced(whole, "Order=3", "Order=99999"), line_of(whole, "Order=3"),
         "Order=99999 is outside 0 \u2026 203"},
        {"order of 1000000000", replaced(whole, "Order=3", "Order=1000000000"), line_of(whole, "Order=3"),
         "Order=1000000000 is outside 0 \u2026 203"},
        {"order of more digits than a whole number holds", fixture("order_beyond_whole_numbers.ftr"),
         line_of(whole, "Order=3"), "Order=99999999999999999999 is outside 0 \u2026 203"},
        {"order far below", replaced(whole, "Order=3", "Order=-99999999999999999999"), line_of(whole, "Order=3"),
         "Order=-99999999999999999999 is outside 0 \u2026 203"},
        {"a key's index of more digits than a whole number holds", fixture("index_beyond_whole_numbers.ftr"),
         line_of(whole, "cirsiz[2]"),
         "cirsiz[99999999999]: the index 99999999999 is outside the range of a whole number"},
        {"filter type beyond its list", replaced(whole, "FilterType=2", "FilterType=999"),
         line_of(whole, "FilterType=2"), "FilterType=999 is no item of its list"},
        {"check box neither on nor off", replaced(whole, "FilterClassesN=0", "FilterClassesN=2"),
         line_of(whole, "FilterClassesN=0"), "neither 0 nor 1"},
        {"class code beyond the classes", replaced(whole, "FilterClass=0", "FilterClass=7"), line_of(whole, "FilterClass=0"),
         "FilterClass=7 is outside 0 \u2026 4"},
        {"element count beyond the table", replaced(whole, "CIR1=3", "CIR1=100000"), line_of(whole, "CIR1=3"),
         "CIR1 holds 100000 elements"},
        {"negative order of a circuit", replaced(whole, "cirnorder=3", "cirnorder=-7"), line_of(whole, "CIR1=3"),
         "CIR1: norder=-7 is outside"},
        {"zero count beyond the table", replaced(whole, "RadHz=1\n", "RadHz=1\nzerosor=60\n"), line_of(whole, "RadHz=1") + 1,
         "zerosor=60 is outside 0 \u2026 49"},
        {"polynomial order beyond the table", replaced(whole, "gsdenor=3", "gsdenor=250"), 0, "gsdenor=250 is outside"},
        // Numbers no writer of the program writes.
        {"a part value of nan", replaced(whole, "cirsiz[1]=3.1830988618379067153e-12", "cirsiz[1]=nan"),
         line_of(whole, "cirsiz[1]"), "cirsiz[1]=nan is not a number"},
        {"a coefficient beyond the 80-bit range", replaced(whole, "gsdenco[1]=2", "gsdenco[1]=1e4933"),
         line_of(whole, "gsdenco[1]"), "gsdenco[1]=1e4933 is not a finite number"},
        {"a load of minus infinity", replaced(whole, "RadHz=1\n", "RadHz=1\nrlvalue=-inf\n"), line_of(whole, "RadHz=1") + 1,
         "rlvalue=-inf is not a number"},
        {"a block's load of nan", replaced(whole, "gsval=1\n", "gsval=1\ngsprl=nan\n"), line_of(whole, "gsval=1") + 1,
         "gsprl=nan is not a number"},
        {"a unit in a number field", replaced(whole, "cirsiz[2]=1.5915494309189533576e-08", "cirsiz[2]=15 nH"),
         line_of(whole, "cirsiz[2]"), "is not a number"},
        {"a count that is no whole number", replaced(whole, "CIR1=3", "CIR1=3.5"), line_of(whole, "CIR1=3"),
         "is not a whole number"},
        // Elements no synthesis makes: kinds, orientations, a part far outside the ladder.
        {"an element of kind 99", fixture("element_kind_99.ftr"), line_of(whole, "CIR1=3"),
         "CIR1 element 2 is of the kind 99: no synthesis makes such an element"},
        {"an element of kind -1", replaced(whole, "cirtyp[2]=3", "cirtyp[2]=-1"), line_of(whole, "CIR1=3"),
         "CIR1 element 2 is of the kind"},
        {"an element of kind 1e6", replaced(whole, "cirtyp[2]=3", "cirtyp[2]=1000000"), line_of(whole, "CIR1=3"),
         "CIR1 element 2 is of the kind"},
        {"an element without its kind line", replaced(whole, "cirtyp[2]=3\n", ""), line_of(whole, "CIR1=3"),
         "CIR1 element 2 has no kind"},
        {"an orientation of -1", replaced(whole, "cirori[1]=0", "cirori[1]=-1"), line_of(whole, "CIR1=3"),
         "CIR1 element 1 has the orientation"},
        {"an orientation of 7", replaced(whole, "cirori[3]=0", "cirori[3]=7"), line_of(whole, "CIR1=3"),
         "CIR1 element 3 has the orientation 7: no synthesis places an element so"},
        {"an orientation of 99", replaced(whole, "cirori[2]=1", "cirori[2]=99"), line_of(whole, "CIR1=3"),
         "CIR1 element 2 has the orientation 99"},
        {"a capacitor of 1e30 F in a 1 GHz ladder between 50 ohm", fixture("capacitor_1e30.ftr"),
         line_of(whole, "CIR1=3"), "CIR1 element 1 is far outside the ladder (a capacitor of 1e+30 F)"},
        {"an inductor of 1e-30 H there", replaced(at_its_level, "cirsiz[2]=1.5915494309189533576e-08", "cirsiz[2]=1e-30"),
         line_of(whole, "CIR1=3"), "CIR1 element 2 is far outside the ladder (an inductor of 1e-30 H)"},
        // Parts no synthesis makes.
        {"a negative capacitor", replaced(whole, "cirsiz[1]=3.1830988618379067153e-12", "cirsiz[1]=-1.03e-12"),
         line_of(whole, "CIR1=3"), "CIR1 element 1 is negative"},
        {"an inductor of zero", replaced(whole, "cirsiz[2]=1.5915494309189533576e-08", "cirsiz[2]=0"),
         line_of(whole, "CIR1=3"), "CIR1 element 2 is zero"},
        {"a negative active resistor", replaced(whole, end_line, active_record(-1.3e22L) + end_line),
         line_of(whole, end_line), "Tom1act stage 1 resistor 1 is negative"},
        {"a G(s) of no gain", replaced(whole, "gsnumco[0]=1", "gsnumco[0]=0"), line_of(whole, "gsval=1"),
         "gs: a transfer function marked valid whose numerator or denominator is identically zero"},
        {"a G(s) without a denominator", replaced(replaced(replaced(replaced(whole, "gsdenco[0]=1", "gsdenco[0]=0"),
                                                            "gsdenco[1]=2", "gsdenco[1]=0"), "gsdenco[2]=2", "gsdenco[2]=0"),
                                                   "gsdenco[3]=1", "gsdenco[3]=0"),
         line_of(whole, "gsval=1"), "gs: a transfer function marked valid"},
        {"a line section of negative impedance", replaced(whole, end_line, line_record({-50, 0, 30}) + end_line),
         line_of(whole, end_line), "trn_def1 line section 1 has the impedance negative"},
        {"a coupled section of negative even-mode impedance", replaced(whole, end_line, line_record({40, -60, 30}) + end_line),
         line_of(whole, end_line), "trn_def1 coupled section (even mode) 1 has the impedance negative"},
        {"a negative load", replaced(whole, "cirend=\n", "cirrl=-50\ncirend=\n"), line_of(whole, "CIR1=3"),
         "CIR1 load resistance is negative: no synthesis makes such a termination"},
        {"a negative source", replaced(whole, "cirend=\n", "cirrg=-1e-3\ncirend=\n"), line_of(whole, "CIR1=3"),
         "CIR1 source resistance is negative"},
        {"a line filter's negative load", replaced(whole, end_line, line_record({.load = -50}) + end_line),
         line_of(whole, end_line), "trn_def1 load resistance is negative"},
        {"a line stub of zero impedance", replaced(whole, end_line, line_record({50, 0, 0}) + end_line),
         line_of(whole, end_line), "trn_def1 stub 1 at position 1 has the impedance zero"},
    };
    for (const refusal_row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::optional<design_refusal> refused = check_design_file(r.file, sizes);
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->line, r.line) << refused->reason;
        EXPECT_NE(refused->reason.find(r.reason), std::string::npos) << refused->reason;
    }
    // The same active record with a positive resistor is taken, and the line record with
    // positive impedances (its lumped stub without one), a coupled section's even mode too.
    EXPECT_EQ(check_design_file(replaced(whole, end_line, active_record(1e4L) + end_line), sizes), std::nullopt);
    EXPECT_EQ(check_design_file(replaced(whole, end_line, line_record({}) + end_line), sizes), std::nullopt);
    EXPECT_EQ(check_design_file(replaced(whole, end_line, line_record({40, 60, 30}) + end_line), sizes), std::nullopt);
    // Zero terminations (an ideal source, an absent load) and an open end written as a
    // resistance beyond any finite one are the program's own.
    for (const char* ends : {"cirrg=0\ncirrl=50\n", "cirrg=50\ncirrl=0\n", "cirrg=50\ncirrl=1e300\n"})
        EXPECT_EQ(check_design_file(replaced(whole, "cirend=\n", std::string(ends) + "cirend=\n"), sizes), std::nullopt)
            << ends;
    EXPECT_EQ(check_design_file(replaced(whole, end_line, line_record({.load = 0}) + end_line), sizes), std::nullopt);
}

// The non-inverting first-order stage writes its input and feedback wires as zero resistors (the
// buffer behind a GIC ladder, a follower), and the Sallen-Key stage its follower's gain resistor
// and the twin-T notch's tie: those are taken; a zero anywhere else, beside a capacitor or in
// another kind of stage is no part and is refused.
TEST(DesignCheck, AFirstOrderStagesWiresAreTakenAndOtherZeroResistorsRefused) {
    window_sizes sizes;
    struct row {
        const char* name;
        std::int32_t kind;
        int position;
        long double r;
        bool capacitor;
        const char* refusal;  // nullptr: taken
    };
    const row rows[] = {
        {"direct input of a first-order stage", stage_first_order, 1, 0.0L, false, nullptr},
        {"follower's feedback of a first-order stage", stage_first_order, 4, 0.0L, false, nullptr},
        {"zero divider resistor of a first-order stage", stage_first_order, 2, 0.0L, false, "stage 1 resistor 2 is zero"},
        {"zero ground resistor of a first-order stage", stage_first_order, 3, 0.0L, false, "stage 1 resistor 3 is zero"},
        {"zero input resistor beside a capacitor", stage_first_order, 1, 0.0L, true, "stage 1 resistor 1 is zero"},
        {"negative input resistor of a first-order stage", stage_first_order, 1, -1e3L, false,
         "stage 1 resistor 1 is negative"},
        {"zero input resistor of an inverting stage", stage_first_order_inverting, 1, 0.0L, false,
         "stage 1 resistor 1 is zero"},
        {"zero resistor of a GIC stage", stage_gic, 4, 0.0L, false, "stage 1 resistor 4 is zero"},
        {"follower's gain resistor of a Sallen-Key stage", stage_sallen_key, 7, 0.0L, false, nullptr},
        {"twin-T tie of a Sallen-Key stage", stage_sallen_key, 2, 0.0L, false, nullptr},
        {"zero input resistor of a Sallen-Key stage", stage_sallen_key, 1, 0.0L, false, "stage 1 resistor 1 is zero"},
        {"zero ground resistor of a Sallen-Key stage", stage_sallen_key, 3, 0.0L, false, "stage 1 resistor 3 is zero"},
        {"zero gain resistor beside a capacitor", stage_sallen_key, 7, 0.0L, true, "stage 1 resistor 7 is zero"},
        {"negative gain resistor of a Sallen-Key stage", stage_sallen_key, 7, -1e3L, false,
         "stage 1 resistor 7 is negative"},
        {"zero resistor 7 of a multiple-feedback stage", stage_mfb, 7, 0.0L, false, "stage 1 resistor 7 is zero"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string file = replaced(whole, end_line, active_stage_record(r.kind, r.position, r.r, r.capacitor) + end_line);
        const std::optional<design_refusal> refused = check_design_file(file, sizes);
        if (r.refusal == nullptr) {
            EXPECT_EQ(refused, std::nullopt) << (refused ? refused->reason : "");
            continue;
        }
        ASSERT_TRUE(refused.has_value());
        EXPECT_NE(refused->reason.find(r.refusal), std::string::npos) << refused->reason;
    }
}

// Compounds as the synthesis makes them: a shunt tank of a negative inductor carrying a second
// tank with a negative capacitor (the quadruplet section of a low pass from an ideal source), a
// tank of one part, a balanced twin. A file that announces its second tanks is taken with them;
// so is an earlier writer's file, which may have left a second tank out: the reopen holds its
// ladders to the design synthesised again (tests/ui/commands/design_window_reopen_test.cpp), so
// the check refuses only what is no number.
TEST(DesignCheck, CompoundPartsOfEitherSignAreTakenAndOnlyNumbersThatAreNoneRefused) {
    window_sizes sizes;
    const std::string plain_middle = "cirtyp[2]=3\ncirori[2]=1\ncirsiz[2]=1.5915494309189533576e-08\n";
    const auto with_compound = [&](const std::string& compound, bool announced) {
        std::string file = replaced(whole, plain_middle, compound);
        if (announced) file = replaced(file, end_line, "SecondTanks=1\n" + end_line);
        return file;
    };
    struct row {
        const char* name;
        std::string compound;
    };
    const row rows[] = {
        {"second tank under a negative tank inductor",
         "cirtyp[2]=5\ncirtl[2]=-5.2482135737127633296e-09\ncirtc[2]=4.065705187870511523e-12\n"
         "cirltank2[2]=1\ncirtl2[2]=9.261800145153677225e-09\ncirtc2[2]=-7.504315199921454261e-13\ncirori[2]=0\n"},
        {"tank of one part", "cirtyp[2]=5\ncirtl[2]=1.5e-08\ncirtc[2]=0\ncirori[2]=0\n"},
        {"negative balanced twin",
         "cirtyp[2]=5\ncirlbal[2]=1\ncirtl[2]=1e-08\ncirtc[2]=2e-12\ncirbtl[2]=-1e-08\ncirbtc[2]=2e-12\ncirori[2]=1\n"},
        {"positive tank", "cirtyp[2]=5\ncirtl[2]=1e-08\ncirtc[2]=2e-12\ncirori[2]=1\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(check_design_file(with_compound(r.compound, true), sizes), std::nullopt);
        EXPECT_EQ(check_design_file(with_compound(r.compound, false), sizes), std::nullopt);
    }
    // The announcement is the program's own value before the end line, nothing else.
    const std::string tank = rows[0].compound;
    EXPECT_TRUE(keeps_second_tanks(with_compound(tank, true)));
    EXPECT_FALSE(keeps_second_tanks(with_compound(tank, false)));
    EXPECT_FALSE(keeps_second_tanks(replaced(with_compound(tank, false), end_line, "SecondTanks=yes\n" + end_line)));
    EXPECT_FALSE(keeps_second_tanks(with_compound(tank, false) + "SecondTanks=1\n"));
    // Numbers that are none stay refused, with or without the announcement.
    for (bool announced : {true, false}) {
        const std::optional<design_refusal> nan_tank =
            check_design_file(replaced(with_compound(tank, announced), "cirtl[2]=-5.2482135737127633296e-09", "cirtl[2]=nan"), sizes);
        ASSERT_TRUE(nan_tank.has_value()) << announced;
        EXPECT_NE(nan_tank->reason.find("cirtl[2]=nan is not a number"), std::string::npos) << nan_tank->reason;
    }
    const std::optional<design_refusal> not_a_number =
        check_design_file(replaced(with_compound(tank, true), "cirtc2[2]=-7.504315199921454261e-13", "cirtc2[2]=nan"), sizes);
    ASSERT_TRUE(not_a_number.has_value());
    EXPECT_NE(not_a_number->reason.find("cirtc2[2]=nan is not a number"), std::string::npos) << not_a_number->reason;
}

TEST(DesignCheck, TheFormatsOwnVariantsAndOlderWritersFilesAreTaken) {
    window_sizes sizes;
    std::string crlf;
    for (char c : whole) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string older = replaced(whole.substr(0, whole.size() - end_line.size()), "EndLine=ENDOFDATA\n", "");
    const std::string rows[] = {
        crlf,
        older,                                                        // no announcement, no end line
        whole.substr(0, whole.size() - 1),                           // the end line without its line end
        whole.substr(0, whole.size() - 2) + "\n",                    // "ENDOFDATA=": an empty end value
        whole + "ifailpont=3\n\n\n\n*** ini_file_name=pos.ini ***\n50\n60",  // a support file's tail
        replaced(whole, "Calvera=13.3\nMinor=1\n", ""),               // no header (the oldest files)
        replaced(whole, "Order=3", "Order="),                         // an emptied edit
        replaced(whole, "Order=3", "Order=many"),                     // a text the user typed
        replaced(whole, "F1val=1G", "F1val=nan"),                     // an edit's text, not a number field
        replaced(whole, "RadHz=1\n", "RadHz=1\nrlvalue=inf\ntrlvalue=inf\ngsprl=inf\n"),  // an open load
    };
    for (const std::string& file : rows) {
        SCOPED_TRACE(file.substr(0, 40));
        const std::optional<design_refusal> refused = check_design_file(file, sizes);
        EXPECT_EQ(refused, std::nullopt) << refused->line << ": " << refused->reason;
    }
}

// The check runs the reading's loop, which writes the design's objects: they are given back.
TEST(DesignCheck, TheDesignInMemoryIsAsItWasAfterTheCheck) {
    window_sizes sizes;
    gs.den.or = 2;
    gs.den.co[0] = 7;
    gs.den.co[2] = 1;
    zeros.or = 1;
    zeros.co[1] = 2.5L;
    Rdata.or = -1;
    const std::vector<unsigned char> before_gs(reinterpret_cast<const unsigned char*>(&gs),
                                               reinterpret_cast<const unsigned char*>(&gs) + sizeof gs);
    const polyl before_zeros = zeros;
    const std::string changing = replaced(whole, "RadHz=1\n", "RadHz=1\nzerosor=2\nzerosco[1]=9\nRdataor=3\nRdataco[0]=1\n");
    for (const std::string& file : {whole, changing, replaced(whole, "CIR1=3", "CIR1=100000")}) {
        (void)check_design_file(file, sizes);
        EXPECT_EQ(std::memcmp(&gs, before_gs.data(), sizeof gs), 0);
        EXPECT_EQ(zeros.or, before_zeros.or);
        EXPECT_EQ(zeros.co[1], before_zeros.co[1]);
        EXPECT_EQ(Rdata.or, -1);
    }
    gs = poly2l();
    zeros = polyl();
}

// The file alone is judged: a rational function the file does not give starts as a reading
// starts it, not valid and without coefficients, whatever the design in memory holds. The
// continuous window's copy is written only with its window, so a program-written file of a
// design whose copy is valid in memory (a band pass G(s) starts 0, 0, 0, …: its constant term is
// zero) has no line of it. A record the file gives marked valid and of no gain is refused as
// before, and the copy in memory is given back after either verdict.
TEST(DesignCheck, ARecordTheFileDoesNotGiveIsNotJudgedByTheDesignInMemory) {
    window_sizes sizes;
    struct row {
        const char* prefix;
        poly2l* object;
    };
    const row rows[] = {{"gslcl", &gslcl}, {"gzlcl", &gzlcl}, {"gzdef", &gzdef}, {"gsproto", &gsproto}, {"gz", &gz}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.prefix);
        // A band pass numerator s^3 over a seventh-order denominator, marked valid in memory.
        poly2l live;
        live.val = 1;
        live.num.or = 3;
        live.num.co[3] = 6.7683074858939798944e+47L;
        live.den.or = 7;
        for (int i = 0; i <= 7; ++i) live.den.co[i] = 1 + i;
        *r.object = live;
        const std::vector<unsigned char> before(reinterpret_cast<const unsigned char*>(r.object),
                                                reinterpret_cast<const unsigned char*>(r.object) + sizeof(poly2l));
        EXPECT_EQ(check_design_file(whole, sizes), std::nullopt);
        EXPECT_EQ(std::memcmp(r.object, before.data(), sizeof(poly2l)), 0);
        const std::string p = r.prefix;
        const std::string no_gain = p + "val=1\n" + p + "numor=0\n" + p + "denor=1\n" + p + "numco[0]=0\n" + p +
                                    "denco[0]=1\n" + p + "denco[1]=1\n";
        const std::string given = replaced(whole, end_line, no_gain + end_line);
        const std::optional<design_refusal> refused = check_design_file(given, sizes);
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->line, line_of(given, p + "val=1"));
        EXPECT_NE(refused->reason.find(p + ": a transfer function marked valid whose numerator or denominator is "
                                           "identically zero"),
                  std::string::npos)
            << refused->reason;
        EXPECT_EQ(std::memcmp(r.object, before.data(), sizeof(poly2l)), 0);
        // The same record with its gain is taken.
        EXPECT_EQ(check_design_file(replaced(given, p + "numco[0]=0", p + "numco[0]=2"), sizes), std::nullopt);
        *r.object = poly2l();
    }
}

// The number texts of a number field: what the conversions read, and which of them are numbers.
TEST(DesignCheck, NumberTextsOfEveryKind) {
    struct row {
        const char* text;
        bool whole, real;  // a whole number, a real number
    };
    const row rows[] = {
        {"", true, true},         {"  12 ", true, true},    {"-3", true, true},       {"+7", true, true},
        {"2147483647", true, true}, {"2147483648", false, true}, {"-2147483648", true, true},
        {"1.5", false, true},     {".5", false, true},      {"5.", false, true},      {"1e-320", false, true},
        {"-1.25E+3", false, true}, {"1e4933", false, false}, {"nan", false, false},   {"inf", false, false},
        {"-inf", false, false},   {"1.#INF", false, false}, {"5 pF", false, false},   {"1e", false, false},
        {"x", false, false},      {"--1", false, false},    {".", false, false},      {"1,5", false, false},
    };
    for (const row& r : rows) {
        EXPECT_EQ(number_text_fault(r.text, true) == nullptr, r.whole) << r.text;
        EXPECT_EQ(number_text_fault(r.text, false) == nullptr, r.real) << r.text;
    }
}

}  // namespace

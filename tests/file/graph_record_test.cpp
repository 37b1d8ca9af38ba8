// The pole-zero graph record: the lines the format gives (points, drag state, limits, graph-wide
// lines, the block last), the reader's rules, write → read → write round trips of random graphs,
// and a Butterworth pole set read back against its closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "file/graph_record.h"
#include "random_records.h"

using namespace calvera::file;
using namespace record_tests;

namespace {

// A record as the reader starts it (the record is half a megabyte: never on the stack).
std::unique_ptr<data> fresh() {
    auto d = std::make_unique<data>();
    // The starting values matter to the tests, because a field whose line is absent keeps what
    // this call gave it; equdb of the block, for one, starts at 3.01 and not at 0.
    start_graph_record(*d);
    return d;
}

// The prefix is put before each field name to form the key, so one writer can serve several graphs
// of a design file.
std::string written(const data& d, std::string_view prefix = "gsplane") {
    std::string out;
    write_graph_record(out, prefix, d);
    return out;
}

// Offers every line to the record and its base record, as the design-file reader does.
void read_into(const std::string& text, data& plain, data& base, std::string_view prefix = "gsplane") {
    // The plain prefix is also the beginning of the base prefix, so "gsplane_defymin[0]" could be
    // mistaken for a key of the plain record. Each line goes to both readers, and at most one may
    // accept it. A line that neither accepts is no failure here, which the cases with unknown keys
    // rely on.
    const std::string def = std::string(prefix) + "_def";
    for (const std::string& line : text_lines(text)) {
        const auto split = split_design_line(line);
        ASSERT_TRUE(split.has_value()) << line;
        const bool first = parse_graph_key(*split, prefix, plain);
        const bool second = parse_graph_key(*split, def, base);
        EXPECT_FALSE(first && second) << line;
    }
}

// Stricter than read_into: each written line must be accepted by the plain record, so a key that
// the writer produces and the reader does not know fails at once. The && keeps an unsplit line
// from being dereferenced.
std::unique_ptr<data> read_back(const std::string& text) {
    auto plain = fresh();
    auto base = fresh();
    for (const std::string& line : text_lines(text)) {
        const auto split = split_design_line(line);
        EXPECT_TRUE(split && parse_graph_key(*split, "gsplane", *plain)) << line;
    }
    return plain;
}

// The cut is at the equals sign, so an index in brackets stays part of the key, as in
// "gsplanex0[1]".
std::vector<std::string> keys_of(const std::string& text) {
    std::vector<std::string> keys;
    for (const std::string& line : text_lines(text)) keys.push_back(line.substr(0, line.find('=')));
    return keys;
}

// The added line break lets the first line match like the others, and keeps a key from being found
// in the middle of a line.
bool line_starts(const std::string& text, const std::string& key) {
    return ("\n" + text).find("\n" + key) != std::string::npos;
}

// The record of one pole on the real axis and one zero, written line by line as the format
// gives it.
TEST(GraphRecord, WritesTheFormatsLines) {
    // Fields are set to distinct values so that a swapped pair of lines would show. Partner
    // numbers and point flags get a line only when they are not zero: the pole has an onx0 line,
    // the zero has none.
    auto d = fresh();
    d->val = 1;
    d->np[0] = 1;
    d->x[0][1] = -1;
    d->onx[0][1] = 1;
    d->np[1] = 1;
    d->x[1][1] = 0.5;
    d->y[1][1] = -2;
    d->qalt[1] = 1;
    d->prqlat = 2;
    d->ymin[0] = -1.5;
    // The field ymaxcol is written under the key "ymaxloc", so this value has to appear in that
    // line of set 1.
    d->ymaxcol[1] = 2.5;
    d->yminset[12] = 1;
    d->ymax[5] = 7;  // a set the record does not write
    d->xmin = -3;
    d->xmax = 1;
    d->type = data::s_plane;
    d->points = 1;
    d->ny = 2;
    // Entries 0 and 1 share the single line ndivy, and the entry at x_axis becomes ndivx.
    d->ndiv[0] = d->ndiv[1] = 8;
    d->ndiv[data::x_axis] = 6;
    d->dispbase = 0;
    std::strcpy(d->caption, "S Plane");
    std::strcpy(d->timestamp, "Thu Dec 17 22:40:00 2026");
    std::strcpy(d->xtitle, "Real");
    std::strcpy(d->ytitle[0], "Imag");
    d->equal = 1;
    d->param.norder = 1;
    // The graph and its parameter block both have a field named equal. The graph's is written as
    // "equal" and the block's as "pequal", so that the reader can tell them apart.
    d->param.equal = 1;
    const char* zero = "0.000000000000000e+00";
    std::string limits[3];
    // Limits are written for sets 0, 1 and 12 alone. The arrays below are indexed by position in
    // this list, so their third entry belongs to set 12.
    const int sets[3] = {0, 1, 12};
    const char* ymin[3] = {"-1.500000000000000e+00", zero, zero};
    const char* ymaxloc[3] = {zero, "2.500000000000000e+00", zero};
    const int np[3] = {1, 1, 0};
    const int yminset[3] = {0, 0, 1};
    // Builds the thirteen limit lines of one set, from np to ymaxset, in the order of the file.
    for (int s = 0; s < 3; ++s) {
        const std::string k = "[" + std::to_string(sets[s]) + "]=";
        limits[s] = "gsplanenp" + k + std::to_string(np[s]) + "\ngsplaneymin" + k + ymin[s] + "\ngsplaneymax" + k +
                    zero + "\ngsplaneyminloc" + k + zero + "\ngsplaneyminuser" + k + zero + "\ngsplaneymingraf" + k +
                    zero + "\ngsplaneyminauto" + k + zero + "\ngsplaneyminset" + k + std::to_string(yminset[s]) +
                    "\ngsplaneymaxloc" + k + ymaxloc[s] + "\ngsplaneymaxuser" + k + zero + "\ngsplaneymaxgraf" + k +
                    zero + "\ngsplaneymaxauto" + k + zero + "\ngsplaneymaxset" + k + "0\n";
    }
    // The order is part of the expectation: poles, limits of set 0, zeros with their qalt and
    // prqlat, limits of sets 1 and 12, graph-wide lines, then the block. Values this test never
    // sets, such as mfirst=1 and baseen=1, come from start_graph_record.
    const std::string expected =
        "gsplaneval=1\n"
        "gsplanex0[1]=-1.000000000000000e+00\ngsplaney0[1]=0.000000000000000e+00\ngsplaneonx0[1]=1\n" +
        limits[0] +
        "gsplanex1[1]=5.000000000000000e-01\ngsplaney1[1]=-2.000000000000000e+00\ngsplaneqalt[1]=1\n"
        "gsplaneprqlat=2\n" +
        limits[1] + limits[2] +
        "gsplanemfirst=1\ngsplanemcap=1\ngsplaneiyzero=0\ngsplaneixzero=0\n"
        "gsplanexmin=-3.000000000000000e+00\ngsplanexmax=1.000000000000000e+00\ngsplanedispbase=0\n"
        "gsplanebasedef=1\ngsplanetype=4\ngsplanepoints=1\ngsplaneny=2\ngsplanendivx=6\ngsplanendivy=8\n"
        "gsplanedivset=0\ngsplanedivsetx=0\ngsplanendivuser=0\ngsplanendivuserx=0\ngsplanendivauto=0\n"
        "gsplanendivautox=0\ngsplanebaseen=1\ngsplanemodplane=0\ngsplanecaption=S Plane\n"
        "gsplanetimestamp=Thu Dec 17 22:40:00 2026\ngsplanextitle=Real\ngsplaneytitle=Imag\ngsplaneequal=1\n"
        "gsplanenorder=1\ngsplanepequal=1\n";
    EXPECT_EQ(written(*d), expected);
}

TEST(GraphRecord, EmptyGraphWritesNoPointLine) {
    auto d = fresh();
    const std::string text = written(*d);
    std::size_t limit_lines = 0;
    for (const std::string& key : keys_of(text)) {
        for (const char* point : {"x0", "y0", "x1", "y1", "onx", "ony", "yalt", "xalt", "qalt"})
            EXPECT_FALSE(key.starts_with(std::string("gsplane") + point)) << key;
        // Without points, the keys with a bracket left over are the limit lines, and three sets of
        // thirteen lines make the 39 expected below.
        limit_lines += key.find('[') != std::string::npos;
    }
    EXPECT_EQ(limit_lines, 39u);
    EXPECT_TRUE(text.starts_with("gsplaneval=0\n"));
}

TEST(GraphRecord, PointsOfPolesThenZerosNumberedFromOne) {
    // The expected list holds no line for a zero partner or flag: pole 3 lies on the axis and has
    // onx0 but no yalt0. The partner numbers of a pair name each other, so point 1 holds 2 and
    // point 2 holds 1.
    auto d = fresh();
    d->np[0] = 3;
    d->np[1] = 2;
    // A conjugate pair and a pole on the real axis; a zero pair mirrored about the vertical axis.
    d->x[0][1] = d->x[0][2] = -0.5;
    d->y[0][1] = 0.8, d->y[0][2] = -0.8;
    d->yalt[0][1] = 2, d->yalt[0][2] = 1;
    d->x[0][3] = -1;
    d->onx[0][3] = 1;
    d->x[1][1] = 0.5, d->x[1][2] = -0.5;
    // qalt has no index for poles or zeros, since it belongs to the zeros alone; hence the key
    // "qalt[1]" without a plane digit.
    d->qalt[1] = 2, d->qalt[2] = 1;
    std::vector<std::string> points;
    for (const std::string& key : keys_of(written(*d)))
        if (key.find('[') != std::string::npos && !key.starts_with("gsplaneymin") && !key.starts_with("gsplaneymax") &&
            !key.starts_with("gsplanenp"))
            points.push_back(key.substr(7));
    // Seven characters are the length of "gsplane", which leaves the bare field name and index.
    const std::vector<std::string> expected = {"x0[1]",   "y0[1]", "yalt0[1]", "x0[2]", "y0[2]", "yalt0[2]",
                                               "x0[3]",   "y0[3]", "onx0[3]",  "x1[1]", "y1[1]", "qalt[1]",
                                               "x1[2]",   "y1[2]", "qalt[2]"};
    EXPECT_EQ(points, expected);
}

TEST(GraphRecord, DragStateOfTheZerosIsFollowedByTheHeldZerosPartners) {
    // The fields get different non-zero values because a zero drag state may leave its line out,
    // and then there would be no order to check.
    auto d = fresh();
    d->prilat[0] = 1, d->uplane[0] = 1;
    d->altlat[1] = 2, d->alqlat = 3, d->prqlat = 4;
    const auto keys = keys_of(written(*d));
    // A key that is not found gives the position after the last one. The checks below cannot all
    // pass in that case, because the equalities would then need a position beyond the end.
    const auto at = [&](const std::string& k) { return std::find(keys.begin(), keys.end(), "gsplane" + k) - keys.begin(); };
    EXPECT_LT(at("prilat[0]"), at("uplane[0]"));
    EXPECT_LT(at("uplane[0]"), at("np[0]"));
    EXPECT_LT(at("np[0]"), at("altlat[1]"));
    // From here on the lines must be direct neighbours, and prqlat comes before alqlat.
    EXPECT_EQ(at("prqlat"), at("altlat[1]") + 1);
    EXPECT_EQ(at("alqlat"), at("prqlat") + 1);
    EXPECT_EQ(at("np[1]"), at("alqlat") + 1);
}

TEST(GraphRecord, PointLinesStopAtThePointTablesWhateverTheCount) {
    // The counts lie far beyond the 203 points of the tables, and INT_MAX is also the value at
    // which a loop running up to and including the count would never end. The writer must stop at
    // 203 for poles and zeros alike.
    auto d = fresh();
    d->np[0] = 500;
    d->np[1] = INT_MAX;
    const std::string text = written(*d);
    EXPECT_TRUE(line_starts(text, "gsplanex0[203]="));
    EXPECT_FALSE(line_starts(text, "gsplanex0[204]="));
    EXPECT_TRUE(line_starts(text, "gsplaney1[203]="));
    EXPECT_FALSE(line_starts(text, "gsplaney1[204]="));
}

struct reader_case {
    // Blanks separate the lines, so no value in these cases may contain one.
    const char* lines;  // in file order, blank-separated
    // Gets both records, so that a case can also demand that the other record stayed untouched.
    std::function<bool(const data& plain, const data& base)> holds;
    const char* what;
};

class GraphReader : public ::testing::TestWithParam<reader_case> {};

TEST_P(GraphReader, StoresByTheRecordsRules) {
    auto plain = fresh();
    auto base = fresh();
    std::string text = GetParam().lines;
    // Turns the case into file text with one key per line, in the given order. Order matters where
    // one key also sets another field: passf=1000 fills passfhi too, and a following passfhi=2000
    // replaces it.
    for (char& c : text)
        if (c == ' ') c = '\n';
    read_into(text, *plain, *base);
    EXPECT_TRUE(GetParam().holds(*plain, *base)) << GetParam().what;
}

// Some cases follow from field sizes. A type of 260 is 256 + 4, so one byte keeps 4, and a
// timestamp of 50 characters keeps 39. Others follow from the reader's rules: ndivy=8 goes into
// entries 0 and 1, and index 0 of a point table is accepted although the writer numbers points
// from 1.
INSTANTIATE_TEST_SUITE_P(
    GraphRecord, GraphReader,
    ::testing::Values(
        reader_case{"gsplane_defymin[0]=3", [](const data& p, const data& b) { return b.ymin[0] == 3 && p.ymin[0] == 0; },
                    "the base record's line"},
        reader_case{"gsplaneymin[0]=3", [](const data& p, const data& b) { return p.ymin[0] == 3 && b.ymin[0] == 0; },
                    "the record's line"},
        reader_case{"gsplanendivx=5 gsplanendivy=8",
                    [](const data& p, const data&) { return p.ndiv[0] == 8 && p.ndiv[1] == 8 && p.ndiv[12] == 5 && p.ndiv[2] == 0; },
                    "ndivy fills entries 0 and 1"},
        reader_case{"gsplanex0[204]=1 gsplaney0[5001]=1 gsplanenp=7 gsplaneqalt[204]=1 gsplaneprilat[2]=1 gsplanenp[13]=1",
                    [](const data& p, const data&) {
                        // An entry outside its table cannot be looked at, so the checks read
                        // entries inside the tables, such as qalt[203], which a clamped or shifted
                        // index would have hit. The key np without an index must not reach np[0]
                        // either.
                        return p.np[0] == 0 && p.np[12] == 0 && p.qalt[203] == 0 && p.prilat[1] == 0;
                    },
                    "outside the tables: nothing"},
        reader_case{"gsplaney0[5000]=2.5 gsplanex1[203]=1.5 gsplanex0[0]=4",
                    [](const data& p, const data&) { return p.y[0][5000] == 2.5 && p.x[1][203] == 1.5 && p.x[0][0] == 4; },
                    "last entries, and entry 0"},
        reader_case{"gsplanetype=260", [](const data& p, const data&) { return p.type == 4; }, "type keeps its low byte"},
        reader_case{"gsplanetimestamp=01234567890123456789012345678901234567890123456789",
                    [](const data& p, const data&) { return std::string(p.timestamp) == "012345678901234567890123456789012345678"; },
                    "a 50-character timestamp keeps 39"},
        reader_case{"gsplaneequal=0 gsplaneequal=1",
                    [](const data& p, const data&) { return p.equal == 1 && p.param.equal == 0; },
                    "plain equal is the graph's"},
        reader_case{"gsplanepequal=1", [](const data& p, const data&) { return p.equal == 0 && p.param.equal == 1; },
                    "pequal is the block's"},
        reader_case{"gsplanepassf=1000", [](const data& p, const data&) { return p.param.passf == 1000 && p.param.passfhi == 1000; },
                    "passf alone"},
        reader_case{"gsplanepassf=1000 gsplanepassfhi=2000",
                    [](const data& p, const data&) { return p.param.passf == 1000 && p.param.passfhi == 2000; },
                    "passfhi, which the writer writes, is read"},
        reader_case{"gsplaneitype=3 gsplaneitypes=5",
                    [](const data& p, const data&) { return p.param.itype == 3 && p.param.itypes == 5; }, "itypes"},
        reader_case{"gsplaneinvleg=0.5", [](const data& p, const data&) { return p.param.invleg == 1; }, "invleg"},
        reader_case{"gsplanebwd=5 gsplanedbrip=0.5",
                    [](const data& p, const data&) { return p.param.bwd == 5 && p.param.dbrip == 0.5; },
                    "every block key the writer writes is read"},
        reader_case{"gsplaneymaxcol[1]=4 gsplaneymaxloc[0]=3",
                    [](const data& p, const data&) { return p.ymaxcol[1] == 4 && p.ymaxcol[0] == 3; },
                    "both spellings of the limit"},
        reader_case{"gsplaneGARBAGE=1 gsplaneVAL=1 gsplanebasedef=0",
                    [](const data& p, const data&) { return p.val == 0 && p.basedef == 0; },
                    "unknown keys change nothing; a cleared basedef reads back"}));

// Expected read-back of a double written "%.15e": the double nearest its 16-digit text.
double sixteen_digits(double v) {
    // Takes the value through the same format as the writer, so that the comparison can be exact.
    // Sixteen digits do not identify each double, which needs up to 17, so comparing with the
    // original value would fail now and then.
    char text[64];
    std::snprintf(text, sizeof text, "%.15e", v);
    return std::strtod(text, nullptr);
}

// A random double whose 16-digit text stays a number: the doubles within 3e292 of the largest
// one round up to infinity at 16 digits.
double graph_real(random_values& r) {
    // The largest double, about 1.7976931348623157e308, would be written as
    // 1.797693134862316e+308, which is above the range and reads back as infinity. Halving such a
    // value keeps it finite.
    const double v = r.real();
    return std::fabs(v) > 1.797693134862315e308 ? v / 2 : v;
}

// The length asked for goes eight beyond the field, which leaves it to copy_text to fit the text
// into the given size.
void random_text(random_values& r, char* field, std::size_t size) { copy_text(field, size, r.text(size + 8)); }

// A graph as the program can hold it: counts within the point tables, flags 0 or 1, ndiv[1]
// equal to ndiv[0] (the reader's rule), every written field random.
std::unique_ptr<data> random_graph(random_values& r) {
    auto d = fresh();
    d->val = r.flag();
    for (int k = 0; k < 2; ++k) {
        // One draw in four fills the table to its limit, so that the last entry is written and
        // read as well. The other draws may give 0, a graph without points.
        d->np[k] = r.pick(4) == 0 ? most_plane_points : static_cast<int>(r.pick(most_plane_points + 1));
        for (int i = 1; i <= d->np[k]; ++i) {
            d->x[k][i] = graph_real(r);
            d->y[k][i] = graph_real(r);
            d->onx[k][i] = r.flag();
            d->ony[k][i] = r.flag();
            d->yalt[k][i] = r.integer();
            d->xalt[k][i] = r.integer();
            // Drawn for zeros alone, because the record has no such number for poles.
            if (k == 1) d->qalt[i] = r.integer();
        }
        d->prilat[k] = r.integer();
        d->altlat[k] = r.integer();
        d->pralat[k] = r.integer();
        d->alalat[k] = r.integer();
        d->uplane[k] = r.flag();
    }
    d->prqlat = r.integer();
    d->alqlat = r.integer();
    for (const int k : {0, 1, 12}) {
        // Entries 0 and 1 are point counts set above and must keep matching the points drawn.
        // Entry 12 counts no points of these tables, so a random integer does no harm there.
        if (k == 12) d->np[k] = r.integer();
        for (double* limit : {d->ymin, d->ymax, d->yminloc, d->yminuser, d->ymingraf, d->yminauto, d->ymaxcol,
                              d->ymaxuser, d->ymaxgraf, d->ymaxauto})
            limit[k] = graph_real(r);
        d->yminset[k] = r.flag();
        d->ymaxset[k] = r.flag();
    }
    for (std::uint8_t* flag : {&d->mfirst, &d->mcap, &d->dispbase, &d->lpolar, &d->lsquare, &d->basedef, &d->points,
                               &d->divset, &d->divsetx, &d->baseen, &d->modplane, &d->lgoodnote, &d->lsense,
                               &d->restore, &d->equal, &d->repr, &d->protoproto, &d->lzervis})
        *flag = r.flag();
    for (std::int32_t* n : {&d->iyzero, &d->ixzero, &d->ny, &d->ndiv[0], &d->ndiv[12], &d->ndivuser, &d->ndivuserx,
                            &d->ndivauto, &d->ndivautox})
        *n = r.integer();
    // One line carries both entries and the reader fills both from it, so unequal values could not
    // survive a round trip.
    d->ndiv[1] = d->ndiv[0];
    d->xmin = graph_real(r);
    d->xmax = graph_real(r);
    // The field is one byte wide, so the draw is reduced to that range before it is stored;
    // otherwise the read-back would compare unequal values.
    d->type = static_cast<std::int8_t>(r.integer());
    random_text(r, d->caption, sizeof d->caption);
    random_text(r, d->timestamp, sizeof d->timestamp);
    random_text(r, d->xtitle, sizeof d->xtitle);
    random_text(r, d->ytitle[0], sizeof d->ytitle[0]);
    d->param = random_block(r);
    return d;
}

// Every written field of `back` against `d`: reals to their 16 digits, the rest exactly.
void expect_read_back(const data& d, const data& back) {
    // The checks are ASSERTs, which leave this function but not the calling test. The caller
    // therefore has to ask for a fatal failure before it goes on.
    for (int k = 0; k < 2; ++k) {
        for (int i = 1; i <= d.np[k]; ++i) {
            ASSERT_EQ(back.x[k][i], sixteen_digits(d.x[k][i])) << k << " " << i;
            ASSERT_EQ(back.y[k][i], sixteen_digits(d.y[k][i])) << k << " " << i;
            ASSERT_EQ(back.onx[k][i], d.onx[k][i]);
            ASSERT_EQ(back.ony[k][i], d.ony[k][i]);
            ASSERT_EQ(back.yalt[k][i], d.yalt[k][i]);
            ASSERT_EQ(back.xalt[k][i], d.xalt[k][i]);
            // In the pass over the poles the value is compared with itself, which checks nothing,
            // since qalt describes zeros. The real comparison happens at k = 1.
            ASSERT_EQ(back.qalt[i], k == 1 ? d.qalt[i] : back.qalt[i]);
        }
        ASSERT_EQ(back.prilat[k], d.prilat[k]);
        ASSERT_EQ(back.altlat[k], d.altlat[k]);
        ASSERT_EQ(back.pralat[k], d.pralat[k]);
        ASSERT_EQ(back.alalat[k], d.alalat[k]);
        ASSERT_EQ(back.uplane[k], d.uplane[k]);
    }
    ASSERT_EQ(back.prqlat, d.prqlat);
    ASSERT_EQ(back.alqlat, d.alqlat);
    for (int k = 0; k < data::axes; ++k) {
        // Sets other than 0, 1 and 12 have no lines in the file. They must come back as zeros,
        // which also catches a reader that stores into the wrong set.
        const bool kept = k == 0 || k == 1 || k == 12;
        ASSERT_EQ(back.np[k], kept ? d.np[k] : 0);
        for (const auto member : {&data::ymin, &data::ymax, &data::yminloc, &data::yminuser, &data::ymingraf,
                                  &data::yminauto, &data::ymaxcol, &data::ymaxuser, &data::ymaxgraf, &data::ymaxauto})
            ASSERT_EQ((back.*member)[k], kept ? sixteen_digits((d.*member)[k]) : 0.0) << k;
        ASSERT_EQ(back.yminset[k], kept ? d.yminset[k] : 0);
        ASSERT_EQ(back.ymaxset[k], kept ? d.ymaxset[k] : 0);
    }
    for (const auto member : {&data::val, &data::mfirst, &data::mcap, &data::dispbase, &data::lpolar, &data::lsquare,
                              &data::basedef, &data::points, &data::divset, &data::divsetx, &data::baseen,
                              &data::modplane, &data::lgoodnote, &data::lsense, &data::restore, &data::equal,
                              &data::repr, &data::protoproto, &data::lzervis})
        ASSERT_EQ(back.*member, d.*member);
    for (const auto member : {&data::iyzero, &data::ixzero, &data::ny, &data::ndivuser, &data::ndivuserx,
                              &data::ndivauto, &data::ndivautox})
        ASSERT_EQ(back.*member, d.*member);
    // Compares the whole array, including entries that have no line: both graphs began with
    // start_graph_record, so those entries are equal unless the reader touched them.
    ASSERT_EQ(std::vector<int>(back.ndiv, back.ndiv + data::axes), std::vector<int>(d.ndiv, d.ndiv + data::axes));
    ASSERT_EQ(back.xmin, sixteen_digits(d.xmin));
    ASSERT_EQ(back.xmax, sixteen_digits(d.xmax));
    ASSERT_EQ(back.type, d.type);
    ASSERT_STREQ(back.caption, d.caption);
    ASSERT_STREQ(back.timestamp, d.timestamp);
    ASSERT_STREQ(back.xtitle, d.xtitle);
    ASSERT_STREQ(back.ytitle[0], d.ytitle[0]);
    // The block is compared without sixteen_digits, so random_block has to supply values that come
    // back unchanged from their written text.
    ASSERT_EQ(back.param, d.param);
}

TEST(GraphRecord, RandomGraphsReadBackAndWriteTheSameBytes) {
    // The fixed seed gives the same graphs in each run, so the graph number in a failure message
    // is enough to find the case again.
    random_values r(2026);
    for (int n = 0; n < 40; ++n) {
        const auto d = random_graph(r);
        const std::string first = written(*d);
        const auto back = read_back(first);
        expect_read_back(*d, *back);
        // Without this check the loop would go on after a failed comparison and repeat the failure
        // for later graphs.
        if (::testing::Test::HasFatalFailure()) return;
        // The second text must equal the first although the values were rounded on the way: a
        // double read from such a 16-digit text is written as that same text again.
        const std::string second = written(*back);
        // The texts are compared as a whole first, and the search by line serves to name the first
        // difference. The size check after it covers the case where one text is just the beginning
        // of the other.
        if (second != first) {
            const auto a = text_lines(first), b = text_lines(second);
            for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
                ASSERT_EQ(b[i], a[i]) << "graph " << n << ", line " << i;
            ASSERT_EQ(b.size(), a.size()) << "graph " << n;
        }
    }
}

TEST(GraphRecord, ButterworthPolesReadBackToTheClosedForm) {
    // The fifth-order Butterworth poles e^{jπ(2k+4)/10}, k = 1 … 5, as a pole-zero window holds them.
    auto d = fresh();
    d->type = data::s_plane;
    d->np[0] = 5;
    for (int k = 1; k <= 5; ++k) {
        // The angles run from 108 degrees at k = 1 over 180 at k = 3 to 252 at k = 5, so the poles
        // lie in the left half plane on the unit circle.
        const double angle = std::numbers::pi * (2 * k + 4) / 10;
        d->x[0][k] = std::cos(angle);
        d->y[0][k] = std::sin(angle);
    }
    const auto back = read_back(written(*d));
    ASSERT_EQ(back->np[0], 5);
    for (int k = 1; k <= 5; ++k) {
        // The reference angle is taken in long double, so that it does not repeat the rounding of
        // the double angle that was stored. The tolerance of 1e-15 covers that rounding and the
        // sixteen digits of the text.
        const long double angle = std::numbers::pi_v<long double> * (2 * k + 4) / 10;
        EXPECT_NEAR(back->x[0][k], static_cast<double>(std::cos(angle)), 1e-15) << k;
        EXPECT_NEAR(back->y[0][k], static_cast<double>(std::sin(angle)), 1e-15) << k;
        EXPECT_NEAR(std::hypot(back->x[0][k], back->y[0][k]), 1.0, 1e-15) << k;
    }
    EXPECT_NEAR(back->x[0][3], -1.0, 1e-15);  // k = 3: the pole on the real axis
}

// For a graph record, parse_param_key accepts graph keys such as np[1] as well as block keys such
// as norder. It returns false for a name that is neither, so that a caller can try another record.
TEST(GraphRecord, ParamKeyOfAGraphIsTheGraphReader) {
    auto d = fresh();
    EXPECT_TRUE(parse_param_key(*split_design_line("gzplanenp[1]=4"), "gzplane", *d));
    EXPECT_TRUE(parse_param_key(*split_design_line("gzplanenorder=6"), "gzplane", *d));
    EXPECT_FALSE(parse_param_key(*split_design_line("gzplanefoo=1"), "gzplane", *d));
    EXPECT_EQ(d->np[1], 4);
    EXPECT_EQ(d->param.norder, 6);
}

TEST(GraphRecord, StartKeepsTheWindowsPictureAndStartsTheBlockForReading) {
    auto d = std::make_unique<data>();
    // A local integer serves as the picture, because only the pointer is compared. Starting a
    // record must keep the pointer while it clears counts and texts; otherwise a window would lose
    // its picture when a file is read.
    int picture = 0;
    d->image = &picture;
    d->np[0] = 9;
    d->caption[0] = 'x';
    start_graph_record(*d);
    EXPECT_EQ(d->image, &picture);
    EXPECT_EQ(d->np[0], 0);
    EXPECT_EQ(d->caption[0], '\0');
    // The block starts with values meant for reading and not all of them are zero: equdb is 3.01,
    // while range and ranged are 0.
    EXPECT_EQ(d->param.equdb, 3.01);
    EXPECT_EQ(d->param.range, 0.0);
    EXPECT_EQ(d->param.ranged, 0.0);
}

// Counts and partner numbers are treated differently. A count is brought to the nearest limit: 500
// becomes 203, -4 becomes 0, 99 becomes 13. A partner number outside the table becomes 0, because
// moving 204 to 203 would tie the point to a different one.
TEST(GraphRecord, ValidateBringsAFilesCountsAndNumbersWithinTheTables) {
    auto d = fresh();
    d->np[0] = 500;
    d->np[1] = -4;
    // Set 5 is not one of the two point sets, so its limit is 5000 and not 203.
    d->np[5] = 6000;
    d->ny = 99;
    d->yalt[0][3] = 204;
    d->xalt[1][2] = -1;
    // 203 is the last valid partner and must stay, which fixes the edge next to the 204 above.
    d->qalt[7] = 203;
    d->prilat[1] = INT_MAX;
    d->alqlat = -7;
    // Fills the text to its last byte and leaves no terminator. validate has to end it inside the
    // field; otherwise the strlen below would read on into the next member.
    std::memset(d->caption, 'a', sizeof d->caption);
    std::memset(d->timestamp, 'b', sizeof d->timestamp);
    d->param.npass = 40;
    validate(*d);
    EXPECT_EQ(d->np[0], 203);
    EXPECT_EQ(d->np[1], 0);
    EXPECT_EQ(d->np[5], 5000);
    EXPECT_EQ(d->ny, 13);
    EXPECT_EQ(d->yalt[0][3], 0);
    EXPECT_EQ(d->xalt[1][2], 0);
    EXPECT_EQ(d->qalt[7], 203);
    EXPECT_EQ(d->prilat[1], 0);
    EXPECT_EQ(d->alqlat, 0);
    EXPECT_EQ(std::strlen(d->caption), sizeof d->caption - 1);
    EXPECT_EQ(std::strlen(d->timestamp), sizeof d->timestamp - 1);
    EXPECT_EQ(d->param.npass, 7);
}

}  // namespace

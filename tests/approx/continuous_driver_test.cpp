// The continuous transfer-function driver: band edges and limits, the roads to G(s), its
// publication and the time stamps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "transfer_driver_support.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace continuous_driver_test_file {

namespace {

using namespace driver_tests;

// ---- time stamps ---------------------------------------------------------------------------

TEST(TransferTimeStamp, IsTheCtimeTextWithoutSecondsAndNewline)
{
    EXPECT_EQ(transfer_time_stamp(pinned_time()), "Tue Dec 15 14:07 2026");
    std::tm tm{};
    tm.tm_year = 2025 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 3;
    tm.tm_hour = 9;
    tm.tm_min = 5;
    tm.tm_sec = 59;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    EXPECT_EQ(transfer_time_stamp(t), "Mon Mar  3 09:05 2025");
    // The same text as the C library's, seconds and newline removed.
    std::string c = std::ctime(&t);
    c.erase(c.size() - 1);
    c.erase(16, 3);
    EXPECT_EQ(transfer_time_stamp(t), c);
}

// ---- band edges --------------------------------------------------------------------------------

struct edge_case {
    const char* name;
    bool centre_typed, width_typed, lower_typed, upper_typed;
    double centre, width, lower, upper;
    double want_centre, want_width, want_lower, want_upper;
};

TEST(BandEdges, AreMadeGeometricallySymmetricKeepingWhatWasTyped)
{
    const double r5 = std::sqrt(5.0);
    const edge_case cases[] = {
        {"typed centre and width", true, true, false, false, 1, 1, 7, 9, 1, 1, (r5 - 1) / 2, (r5 + 1) / 2},
        {"typed corners", false, false, true, true, 0, 0, 0.5, 2, 1, 1.5, 0.5, 2},
        {"typed cut-off, stale edges", true, false, false, false, 3, 0, 1, 2, 3, 1, (std::sqrt(37.0) - 1) / 2,
         (std::sqrt(37.0) + 1) / 2},
        {"nothing typed: edges come back ascending", false, false, false, false, 0, 0, 4, 1, 2, 3, 1, 4},
    };
    for (const edge_case& c : cases) {
        driver_state_guard guard;
        pass_frequency_entered = c.centre_typed;
        band_width_entered = c.width_typed;
        lower_band_edge_entered = c.lower_typed;
        upper_band_edge_entered = c.upper_typed;
        cutfr = c.centre;
        bw = c.width;
        bw1 = c.lower;
        bw2 = c.upper;
        itype = 2;
        derive_band_edges();
        const double tol = 8 * std::numeric_limits<double>::epsilon();
        EXPECT_NEAR(cutfr, c.want_centre, tol * c.want_centre) << c.name;
        EXPECT_NEAR(bw, c.want_width, tol * c.want_centre) << c.name;
        EXPECT_NEAR(bw1, c.want_lower, tol * c.want_centre) << c.name;
        EXPECT_NEAR(bw2, c.want_upper, tol * c.want_centre) << c.name;
        EXPECT_NEAR(bw1 * bw2, cutfr * cutfr, tol * cutfr * cutfr) << c.name;
    }
}

TEST(BandEdges, DirectEntryKeepsTheCentreAndZeroBandGivesZeroEdges)
{
    driver_state_guard guard;
    pass_frequency_entered = band_width_entered = 0;
    lower_band_edge_entered = upper_band_edge_entered = 0;
    cutfr = 0;
    bw1 = bw2 = 0;
    itype = 2;
    derive_band_edges();
    EXPECT_EQ(bw1, 0.0);
    EXPECT_EQ(bw2, 0.0);
    EXPECT_FALSE(std::isnan(bw1));
}

// ---- band-width limits ------------------------------------------------------------------------

struct limit_case {
    const char* name;
    filter_class cls;
    bool diplexer2;
    double width, outer;
    bool quiet;
    const char* line1;  // nullptr: accepted
};

TEST(BandWidthLimits, RefuseWidthsOutsideTheirBoundsWithTheirNotices)
{
    const limit_case cases[] = {
        {"9.95e-6 accepted", filter_class::band, false, 9.95e-06, 0, false, nullptr},
        {"exactly 9.9e-6 accepted", filter_class::band, false, 9.9e-06, 0, false, nullptr},
        {"exactly 110000 accepted", filter_class::stop, false, 110000.0, 0, false, nullptr},
        {"too narrow band pass", filter_class::band, false, 9.8e-06, 0, false, "Bandwidth may not be less than"},
        {"too wide band stop", filter_class::stop, false, 2e5, 0, false, "Bandwidth may not exceed"},
        {"diplexer 2: narrow pass band", filter_class::low, true, 1e-06, 1.0, false,
         "Stop Band Width may not be less than"},
        {"diplexer 2: narrow stop band", filter_class::low, true, 1.0, 1e-06, false,
         "Stop Band Width may not be less than"},
        {"diplexer 2: wide stop band", filter_class::low, true, 1.0, 2e5, false, "Stop Band Width may not exceed"},
        {"diplexer 2: wide pass band only", filter_class::low, true, 2e5, 1.0, false, nullptr},
        {"low pass has no limit", filter_class::low, false, 1e9, 0, false, nullptr},
        {"quiet while prewarping", filter_class::stop, false, 2e5, 0, true, nullptr},
        {"not a number never counts", filter_class::band, false, std::nan(""), 0, false, nullptr},
    };
    for (const limit_case& c : cases) {
        driver_state_guard guard;
        RecordingNoticeSink sink;
        driver_design(2, c.cls, 3, 1.0, c.width, 1e-3);
        diplex2 = c.diplexer2;
        if (c.diplexer2) lopas = 0;
        outer_band_width = c.outer;
        quiet_checks = c.quiet;
        const bool failed = band_width_limits_fail();
        EXPECT_EQ(failed, c.line1 != nullptr) << c.name;
        if (c.line1 != nullptr) {
            ASSERT_EQ(sink.notices.size(), 1u) << c.name;
            EXPECT_EQ(sink.notices[0].title, "Error!");
            EXPECT_EQ(sink.notices[0].line1, c.line1) << c.name;
            EXPECT_EQ(sink.notices[0].line2, std::string(c.line1).find("less") != std::string::npos
                                                 ? "1.e-05 times the Center Frequency"
                                                 : "1.e+05 times the Center Frequency");
        } else {
            EXPECT_TRUE(sink.notices.empty()) << c.name;
        }
    }
}

// ---- the driver from the main window's values to G(s) -----------------------------------------

struct design_case {
    int type;
    filter_class cls;
    int order;
};

// Relative error of G(s) and its cascade and parallel forms against the textbook transform of
// the closed-form prototype, at points on and off the j axis.
void expect_closed_form(const design_case& c, long double fo, long double b)
{
    const cld points[] = {{0, 0.3L * fo}, {0, 0.9L * fo}, {0, 1.7L * fo}, {0.2L * fo, 1.1L * fo}};
    for (const cld s : points) {
        const cld want = class_value(c.type, c.order, c.cls, fo, b, s);
        const long double scale = std::max(std::abs(want), 1e-3L);
        const long double tol = 1e4L * eps * std::pow(2.0L, c.order);
        EXPECT_LT(std::abs(rational_value(gs, s) - want) / scale, tol)
            << class_name(c.cls) << " type " << c.type << " n " << c.order << " s " << s;
        EXPECT_LT(std::abs(transfer_test::value_of(gsmp, s) - want) / scale, tol) << "cascade";
        if (!gsms.repr) { EXPECT_LT(std::abs(transfer_test::value_of(gsms, s) - want) / scale, tol) << "parallel"; }
    }
}

TEST(ContinuousDriver, BuildsGsOfEveryClassFromTheMainWindowValues)
{
    const design_case cases[] = {
        {2, filter_class::low, 1},  {2, filter_class::low, 5},  {3, filter_class::low, 4},
        {3, filter_class::low, 5},  {2, filter_class::high, 3}, {3, filter_class::high, 3},
        {2, filter_class::band, 2}, {3, filter_class::band, 3}, {2, filter_class::stop, 3},
        {3, filter_class::stop, 2},
    };
    for (const design_case& c : cases) {
        driver_state_guard guard;
        RecordingNoticeSink sink;
        const long double fo = 1000.0L;
        const long double b = 300.0L;
        driver_design(c.type, c.cls, c.order, static_cast<double>(fo), static_cast<double>(b), 1e-4);
        gs.sigdig = 7;
        ntpass = 3;
        compute_continuous_transfer();
        ASSERT_EQ(gs.val, 1) << class_name(c.cls) << " type " << c.type << " n " << c.order
                             << (sink.notices.empty() ? "" : " notice: " + sink.notices[0].line1);
        EXPECT_TRUE(sink.notices.empty());
        EXPECT_EQ(ntpass, 0);
        EXPECT_STREQ(gs.caption, "Continuous Transfer Function");
        EXPECT_STREQ(gs.timestamp, "Tue Dec 15 14:07 2026");
        EXPECT_EQ(gs.sigdig, 7);
        EXPECT_EQ(gs.param.z, 0);
        EXPECT_EQ(gs.param.proto, 0);
        EXPECT_EQ(gsmp.meml[1].param, gs.param);
        EXPECT_EQ(gsms.meml[1].param, gs.param);
        expect_closed_form(c, fo, b);
    }
}

// Entries that leave no transfer function of the design: Chebyshev II with a stop-band
// attenuation of 0 dB (what an emptied box reads as) gave a zero numerator over a denominator of
// order 6 with a pole at +1.6e-10; an edge or cut-off typed as "1e999" (infinity) gave NaN
// coefficients or G(s) = 1; a NaN edge from a design file gave NaN coefficients. Each is refused
// with one notice and no valid G(s); the same design with 40 dB stands.
TEST(ContinuousDriver, EntriesWithoutATransferFunctionAreRefused)
{
    struct faulty_case {
        const char* name;
        int type;
        filter_class cls;
        void (*spoil)();
    };
    const faulty_case cases[] = {
        {"Chebyshev II at 0 dB", 4, filter_class::low, [] { stopdb = 0.0; }},
        {"Chebyshev II band pass at 0 dB", 4, filter_class::band, [] { stopdb = 0.0; }},
        {"Elliptic at 0 dB", 6, filter_class::low, [] { stopdb = 0.0; }},
        {"infinite cut-off", 2, filter_class::low, [] { cutfr = HUGE_VAL; }},
        {"infinite upper edge", 3, filter_class::band,
         [] {
             pass_frequency_entered = band_width_entered = 0;
             lower_band_edge_entered = upper_band_edge_entered = 1;
             bw1 = 800.0;
             bw2 = HUGE_VAL;
         }},
        {"NaN lower edge", 3, filter_class::band,
         [] {
             pass_frequency_entered = band_width_entered = 0;
             lower_band_edge_entered = upper_band_edge_entered = 1;
             bw1 = std::nan("");
             bw2 = 1250.0;
         }},
    };
    for (const faulty_case& c : cases) {
        for (const bool spoiled : {false, true}) {
            driver_state_guard guard;
            RecordingNoticeSink sink;
            driver_design(c.type, c.cls, 5, 1000.0, 450.0, 1e-4);
            stop_ratio = 2.0L;
            ldb = 1;  // the stop band given by its attenuation
            if (spoiled) c.spoil();
            compute_continuous_transfer();
            if (!spoiled) {
                EXPECT_EQ(gs.val, 1) << c.name << (sink.notices.empty() ? "" : " " + sink.notices[0].line1);
                continue;
            }
            EXPECT_EQ(gs.val, 0) << c.name;
            EXPECT_EQ(sink.notices.size(), 1u) << c.name;
        }
    }
}

TEST(ContinuousDriver, PublishesDisplayCopiesAndPrototypeFormsWhenAsked)
{
    driver_state_guard guard;
    driver_design(3, filter_class::low, 4, 2.0, 1.0, 1e-3);
    update_gs_copies = 1;
    compute_continuous_transfer();
    ASSERT_EQ(gs.val, 1);
    EXPECT_EQ(gslcl.val, 1);
    EXPECT_EQ(std::memcmp(&gslcl.num, &gs.num, sizeof gs.num), 0);
    EXPECT_EQ(gsmlcl.npol, 1);
    EXPECT_EQ(gsmplcl.npol, gsmp.npol);
    EXPECT_STREQ(gsmplcl.meml[1].caption, gs.caption);
    EXPECT_STREQ(gsmslcl.meml[1].timestamp, gs.timestamp);
    EXPECT_EQ(gsmslcl.meml[1].val, 1);
    ASSERT_EQ(gsprotom.meml[1].val, 1);
    EXPECT_EQ(gsprotomp.meml[1].param.proto, 1);
    EXPECT_STREQ(gsprotoms.meml[1].caption, "Continuous Transfer Function");
    // The prototype's cascade and parallel forms are the prototype.
    for (const cld p : {cld(0, 0.5L), cld(0, 1.5L), cld(0.3L, 0.7L)}) {
        const cld want = rational_value(gsproto, p);
        EXPECT_LT(std::abs(transfer_test::value_of(gsprotomp, p) - want), 1e3L * eps);
        EXPECT_LT(std::abs(transfer_test::value_of(gsprotoms, p) - want), 1e3L * eps);
    }
}

// What of the form m differs from a cleared form holding the entries' block `block` in meml[0]:
// every section and per-section entry, the header and both whole functions; empty when nothing.
std::string not_cleared(const polyml& m, const param& block)
{
    static const polyml cleared;
    std::string out;
    const auto same_poly = [](const polysl& a, const polysl& b) {
        if (a.or != b.or) return false;
        for (int j = 0; j <= polysl::max_order; ++j)
            if (a.co[j] != b.co[j]) return false;
        return true;
    };
    if (m.npol != 0 || m.val != 0 || m.repr != 0 || m.sumvsprod != 0 || m.nopar != 0 || m.k != cleared.k)
        out += "header ";
    for (int i = 0; i < polyml::capacity; ++i) {
        const polys2l& a = m.section[i];
        const polys2l& b = cleared.section[i];
        const bool same = same_poly(a.num, b.num) && same_poly(a.den, b.den) && a.val == b.val &&
                          a.param == b.param && std::strcmp(a.caption, b.caption) == 0 && m.Q[i] == cleared.Q[i] &&
                          m.Qn[i] == cleared.Qn[i] && m.wo[i] == cleared.wo[i] && m.wn[i] == cleared.wn[i] &&
                          m.Qlo[i] == cleared.Qlo[i] && m.wolo[i] == cleared.wolo[i] && m.womid[i] == cleared.womid[i];
        if (!same) out += "section " + std::to_string(i) + " ";
    }
    for (int w = 0; w < 2; ++w) {
        const poly2l& a = m.meml[w];
        const bool same = a.val == 0 && a.num.or == cleared.meml[w].num.or && a.den.or == cleared.meml[w].den.or &&
                          a.param == (w == 0 ? block : cleared.meml[w].param);
        if (!same) out += "meml[" + std::to_string(w) + "] ";
    }
    return out;
}

// After a design that built the prototype's cascade, a run that ends without building it again
// (no window copies asked, no prototype, an FIR design, a G(s) edited in the s-plane) leaves it
// cleared, with the entries' block the other forms of the run carry.
TEST(ContinuousDriver, ARunThatBuildsNoPrototypeCascadeLeavesItCleared)
{
    struct way_out {
        const char* name;
        void (*set)();
    };
    const way_out cases[] = {
        {"no window copies", [] { update_gs_copies = 0; }},
        {"no prototype",
         [] {
             transfer_hooks.compute_prototype = nullptr;
             prototype_plane.compute_prototype = [] { gsproto.val = 0; };
             gsproto.val = 0;
         }},
        {"an FIR design", [] { fir_mode = 1; }},
        {"an s-plane edit", [] { gsplane.uplane[0] = 1; }},
    };
    for (const way_out& c : cases) {
        driver_state_guard guard;
        RecordingNoticeSink sink;
        driver_design(6, filter_class::low, 7, 1.0, 1.0, 1e-3);
        update_gs_copies = 1;
        compute_continuous_transfer();
        ASSERT_EQ(gs.val, 1) << c.name;
        ASSERT_GE(gsprotomp.npol, 4) << c.name;
        EXPECT_EQ(gsprotomp.val, 1) << c.name;
        gs.val = 0;
        c.set();
        compute_continuous_transfer();
        EXPECT_EQ(not_cleared(gsprotomp, gsmp.meml[0].param), "") << c.name;
    }
}

// Where the sectioned forms of two runs differ, field by field over every section record (those
// above the count included: a form only clears the sections it counts, so a section a longer
// design left above the count of a shorter one would stay), the per-section values within the
// count (above it they are working values the forms' writers set and no reader takes), the header
// and both whole functions; empty when nothing does.
std::string form_differences(const char* name, const polyml& a, const polyml& b)
{
    // A polynomial by its order and coefficients (the slots above the order are no part of it).
    const auto same_poly = [](const polysl& x, const polysl& y) {
        if (x.or != y.or || x.val != y.val || x.or < 0 || x.or > polysl::max_order) return x.or == y.or && x.val == y.val;
        for (int j = 0; j <= x.or; ++j)
            if (!(x.co[j] == y.co[j])) return false;
        return true;
    };
    const auto same_whole = [](const poly2l& x, const poly2l& y) {
        if (x.val != y.val || x.num.or != y.num.or || x.den.or != y.den.or || !(x.param == y.param) ||
            x.sigdig != y.sigdig || x.zoom != y.zoom || x.flag != y.flag ||
            std::strncmp(x.caption, y.caption, sizeof x.caption) != 0 ||
            std::strncmp(x.timestamp, y.timestamp, sizeof x.timestamp) != 0)
            return false;
        for (const auto [p, q] : {std::pair{&x.num, &y.num}, std::pair{&x.den, &y.den}})
            for (int j = 0; j <= std::min(p->or, polyl::max_order); ++j)
                if (!(p->co[j] == q->co[j])) return false;
        return true;
    };
    std::string out;
    if (a.npol != b.npol || a.val != b.val || a.repr != b.repr || a.sumvsprod != b.sumvsprod || a.nopar != b.nopar ||
        !(a.k == b.k))
        out += std::string(name) + " header; ";
    int shown = 0;
    for (int i = 0; i < polyml::capacity && shown < 3; ++i) {
        const polys2l& x = a.section[i];
        const polys2l& y = b.section[i];
        const bool same = same_poly(x.num, y.num) && same_poly(x.den, y.den) && x.val == y.val &&
                          x.param == y.param && std::strncmp(x.caption, y.caption, sizeof x.caption) == 0 &&
                          std::strncmp(x.timestamp, y.timestamp, sizeof x.timestamp) == 0 && x.sigdig == y.sigdig &&
                          x.zoom == y.zoom && x.flag == y.flag && x.mark == y.mark && x.extra == y.extra;
        const bool figures = i > a.npol ||
                             (a.Q[i] == b.Q[i] && a.Qn[i] == b.Qn[i] && a.wo[i] == b.wo[i] && a.wn[i] == b.wn[i] &&
                              a.Qlo[i] == b.Qlo[i] && a.wolo[i] == b.wolo[i] && a.womid[i] == b.womid[i]);
        if (same && figures) continue;
        out += std::string(name) + " section " + std::to_string(i) + " (count " + std::to_string(a.npol) + "); ";
        ++shown;
    }
    for (int w = 0; w < 2; ++w)
        if (!same_whole(a.meml[w], b.meml[w])) out += std::string(name) + " meml[" + std::to_string(w) + "]; ";
    return out;
}

// A design run after a longer one leaves exactly what the same run leaves on forms that held
// nothing: every section of every form the continuous and discrete drivers and their window
// copies write, above the new count too (a band pass places its sections above the count before
// moving them down, a cascade merges sections, the digital forms are converted section by section).
TEST(ContinuousDriver, ARunAfterALongerDesignLeavesWhatAFreshRunLeaves)
{
    struct run_case {
        const char* name;
        int type;  // 2 Butterworth, 3 Chebyshev I, 4 Chebyshev II, 6 elliptic
        filter_class cls;
        int longer, shorter;
        bool digital;
    };
    const run_case cases[] = {
        {"elliptic low pass", 6, filter_class::low, 20, 5, false},
        {"elliptic band pass", 6, filter_class::band, 20, 5, false},
        {"Chebyshev I band pass, odd orders", 3, filter_class::band, 9, 3, false},
        {"Chebyshev II low pass", 4, filter_class::low, 15, 4, false},
        {"Butterworth high pass", 2, filter_class::high, 12, 3, false},
        {"Chebyshev I band stop", 3, filter_class::stop, 10, 3, false},
        {"digital Chebyshev I band pass", 3, filter_class::band, 8, 3, true},
        {"digital Butterworth low pass", 2, filter_class::low, 11, 2, true},
    };
    polyml* const forms[] = {&gsmp,    &gsms,    &gsprotom, &gsprotomp, &gsprotoms, &gsmplcl, &gsmslcl, &gsmlcl,
                             &gzmp,    &gzms,    &gzmplcl,  &gzmslcl,   &gzmlcl,    &gzmpdef, &gzmsdef};
    const char* const names[] = {"gsmp",    "gsms",    "gsprotom", "gsprotomp", "gsprotoms", "gsmplcl", "gsmslcl", "gsmlcl",
                                 "gzmp",    "gzms",    "gzmplcl",  "gzmslcl",   "gzmlcl",    "gzmpdef", "gzmsdef"};
    constexpr int form_count = sizeof forms / sizeof forms[0];
    static const polyml blank;
    static polyml fresh[form_count];
    for (const run_case& c : cases) {
        const auto run = [&c](int n) {
            driver_design(c.type, c.cls, n, 1000.0, 300.0, 1e-5);
            // What a design leaves in the entries it shares with the next one (the elliptic
            // design's cut-off shift, the stop frequency it states), as the main window's entries
            // would hold them for both runs.
            cutdel = 1.0;
            stopfreq = 2000.0;
            stopdb = stopdbhi = 40.0;
            stoprip = 0.0;
            if (c.type == 4 || c.type == 6) ldb = 1;  // the stop band given by its attenuation
            update_gs_copies = 1;
            update_gz_copies = c.digital ? 1 : 0;
            if (c.digital)
                compute_discrete_transfer();
            else
                compute_continuous_transfer();
        };
        driver_state_guard guard;
        RecordingNoticeSink sink;
        for (polyml* m : forms) *m = blank;
        run(c.shorter);
        ASSERT_EQ(gs.val, 1) << c.name << (sink.notices.empty() ? "" : " " + sink.notices[0].line1);
        if (c.digital) ASSERT_EQ(gz.val, 1) << c.name;
        const int fresh_count = gsmp.npol;
        for (int f = 0; f < form_count; ++f) fresh[f] = *forms[f];
        const poly2l fresh_gs = gs;
        const poly2l fresh_gz = gz;

        for (polyml* m : forms) *m = blank;
        run(c.longer);
        ASSERT_EQ(gs.val, 1) << c.name;
        ASSERT_GT(gsmp.npol, fresh_count + 1) << c.name;
        run(c.shorter);
        ASSERT_EQ(gs.val, 1) << c.name;
        std::string differences;
        for (int f = 0; f < form_count; ++f) differences += form_differences(names[f], fresh[f], *forms[f]);
        EXPECT_EQ(differences, "") << c.name;
        EXPECT_TRUE(gs == fresh_gs) << c.name;
        if (c.digital) EXPECT_TRUE(gz == fresh_gz) << c.name;
        EXPECT_TRUE(sink.notices.empty()) << c.name << (sink.notices.empty() ? "" : " " + sink.notices[0].line1);
    }
}

TEST(ContinuousDriver, StopBandFrequencyFollowsTheClass)
{
    struct sf {
        filter_class cls;
        bool diplexer;
        double want;
    };
    for (const sf& c : {sf{filter_class::low, false, 3.0}, sf{filter_class::high, false, 4.0 / 3.0},
                        sf{filter_class::band, false, 0.4}, sf{filter_class::stop, false, 0.1},
                        sf{filter_class::low, true, -7.0}}) {
        driver_state_guard guard;
        driver_design(2, c.cls, 3, 2.0, 0.2, 1e-3);
        if (c.diplexer) {
            lopas = 0;
            diplex = 1;
        }
        passfdb = c.cls == filter_class::low || c.cls == filter_class::high ? 1.5L : 2.0L;
        stopfreqdb = -7.0;
        publish_continuous_transfer();
        EXPECT_NEAR(stopfreqdb, c.want, 4 * std::numeric_limits<double>::epsilon() * std::fabs(c.want));
        EXPECT_EQ(gs.val, 1);
    }
}

TEST(ContinuousDriver, AValidGsIsKeptAndOnlyRestamped)
{
    driver_state_guard guard;
    driver_design(2, filter_class::low, 3, 1.0, 1.0, 1e-3);
    compute_continuous_transfer();
    ASSERT_EQ(gs.val, 1);
    gsmp.section[1].num.co[0] = 12345.0L;  // a mark the keep road must not touch
    gs.timestamp[0] = 'X';
    begin_pass();
    compute_continuous_transfer();
    EXPECT_EQ(gs.val, 1);
    EXPECT_EQ(gsmp.section[1].num.co[0], 12345.0L);
    EXPECT_STREQ(gs.timestamp, "Tue Dec 15 14:07 2026");
    EXPECT_EQ(gslcl.val, 0);
    // Asked for copies with gslcl stale: they are refreshed and the prototype forms built once.
    update_gs_copies = 1;
    compute_continuous_transfer();
    EXPECT_EQ(gslcl.val, 1);
    EXPECT_EQ(gsprotom.meml[1].val, 1);
}

TEST(ContinuousDriver, AFailedRuleInvalidatesAValidGsAndLaterCallsOfThePassStopToo)
{
    driver_state_guard guard;
    RecordingNoticeSink sink;
    driver_design(2, filter_class::low, 3, 1.0, 1.0, 1e-3);
    compute_continuous_transfer();
    ASSERT_EQ(gs.val, 1);
    // A notice of the pass (from any service) stops every later computation of the pass.
    begin_pass();
    spec_checked = true;
    notice_shown = 1;
    compute_continuous_transfer();
    EXPECT_EQ(gs.val, 0);
    EXPECT_TRUE(sink.notices.empty());
}

TEST(ContinuousDriver, AFailedRebuildLeavesTheDefaultDisplaySettings)
{
    driver_state_guard guard;
    driver_design(2, filter_class::low, 3, 1.0, 1.0, 1e-3);
    gs.sigdig = 9;
    transfer_hooks.compute_prototype = nullptr;
    prototype_plane.compute_prototype = [] { gsproto.val = 0; };
    compute_continuous_transfer();
    EXPECT_EQ(gs.val, 0);
    EXPECT_EQ(gs.sigdig, 4);
}

int prototype_runs = 0;

TEST(ContinuousDriver, FirModeBuildsNoPrototypeAndNoGs)
{
    driver_state_guard guard;
    driver_design(2, filter_class::low, 299, 1.0, 1.0, 1e-3);
    fir_mode = 1;
    prototype_runs = 0;
    prototype_plane.compute_prototype = [] { ++prototype_runs; };
    compute_continuous_transfer();
    EXPECT_EQ(gs.val, 0);
    EXPECT_EQ(prototype_runs, 0);
    EXPECT_EQ(gsproto.val, 0);
}

TEST(ContinuousDriver, SPlaneEditsWithoutThePrototypeViewGiveNoGsAndNoNotice)
{
    driver_state_guard guard;
    RecordingNoticeSink sink;
    driver_design(2, filter_class::low, 3, 1.0, 1.0, 1e-3);
    gsplane.uplane[0] = 1;
    static int rtu_cleared = 0;
    rtu_cleared = 0;
    plane_windows.zplane_exists = [] { return true; };
    plane_windows.clear_zplane_rtu = [] { ++rtu_cleared; };
    compute_continuous_transfer();
    EXPECT_EQ(gs.val, 0);
    EXPECT_TRUE(sink.notices.empty());
    EXPECT_EQ(rtu_cleared, 1);
    EXPECT_EQ(gsplane.param.cutfr, 1.0);
}

TEST(ContinuousDriver, DirectEntryGivesTheUnitFunctionWithoutAResult)
{
    driver_state_guard guard;
    RecordingNoticeSink sink;
    driver_design(7, filter_class::band, 3, 5.0, 1.0, 1e-3);
    TForm form(nullptr);
    auto* cusdef = new TRadioGroup(&form);
    for (const char* s : {"Proto S", "Act S", "ActZ"}) cusdef->Items()->Add(s);
    cusdef->SetItemIndex(1);
    main_controls.CusDef = cusdef;
    pass_frequency_entered = 0;
    band_width_entered = 1;
    bw1 = 1.0;
    bw2 = 4.0;
    bw = 1e-9;  // below the width limit, which direct entry does not apply
    compute_continuous_transfer();
    main_controls.CusDef = nullptr;
    EXPECT_EQ(gs.val, 0);
    EXPECT_EQ(cutfr, 5.0);  // the centre is not recomputed from the edges
    EXPECT_EQ(gs.num.or, 0);
    EXPECT_EQ(gs.num.co[0], 1.0L);
    EXPECT_EQ(gs.den.co[0], 1.0L);
}

}  // namespace

}  // namespace continuous_driver_test_file

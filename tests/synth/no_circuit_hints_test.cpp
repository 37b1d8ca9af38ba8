// The notices of a "Synthesize Filter" run without a circuit: every row of the lumped and the
// distributed hint rules, the forbidden source-resistance band against its closed form, the
// prototype's peak ratio against scipy, and the stage's survivor test and design-panel flag.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "synth/no_circuit_hints.h"
#include "synth/passive_run.h"

namespace {

// A design no rule has anything to say about: a 5th-order Butterworth between 50 ohm, both
// first-element boxes ticked.
no_circuit_snapshot quiet_design() {
    // Fields not set here keep the snapshot's own defaults. The "no rule" row of each table checks
    // that this baseline really gives no hint, which every other row relies on.
    no_circuit_snapshot s;
    s.itype = 2;
    s.norder = 5;
    // Equal terminations keep the RS > RL and RS < RL rules silent until a row moves rs. A band
    // computed for a Custom design is scaled by this rl as well.
    s.rs = s.rl = 50;
    s.boxes.first_series = s.boxes.first_shunt = true;
    return s;
}

// One case of a rule table: change edits a fresh quiet design, and hint is the expected second
// line. An empty hint still expects the notice itself, only without that line.
struct hint_row {
    const char* name;
    std::function<void(no_circuit_snapshot&)> change;
    std::optional<std::string> hint;
};

// Runs each row against one of the two notice functions. Title and first line are checked on every
// row, so a rule that gives no hint must still leave the rest of the notice whole.
void expect_rows(const std::vector<hint_row>& rows, bool distributed) {
    for (const hint_row& r : rows) {
        SCOPED_TRACE(r.name);
        // Built anew for each row, so that a field changed by one row cannot trigger a rule in the
        // next.
        no_circuit_snapshot s = quiet_design();
        r.change(s);
        const notice n = distributed ? distributed_no_circuit_notice(s) : lumped_no_circuit_notice(s);
        EXPECT_EQ(n.title, distributed ? "No Distributed Filters Found" : "No Circuits Found");
        EXPECT_EQ(n.line1, "that meet your design requirements");
        // Checked apart from the text: value_or turns a missing hint into an empty string, so the
        // text alone could not tell no second line from an empty one.
        EXPECT_EQ(n.has_line2, r.hint.has_value());
        EXPECT_EQ(n.line2, r.hint.value_or(""));
    }
}

// Each bound as format_value writes it with 4 digits and no unit: the blank before the (here
// empty) prefix stays, so two blanks come before "Ohms".
const std::string both_bounds = "Try a source resistance < 14.42  Ohms or > 173.4  Ohms";

// A Custom design (type 7) with the peak ratio k = 1.2, whose band at RL = 50 ohm is
// (14.4154, 173.4256).
void custom(no_circuit_snapshot& s, long double rs) {
    // Leaves rl, the order and the boxes as they were, so rs alone picks the case: 10 lies below
    // the band, while 20, 50 and 100 lie inside it on either side of RL or equal to it.
    s.itype = 7;
    s.peak_ratio = 1.2L;
    s.rs = rs;
}

// The number in a row's name is the rule's place in the chain. Many rows also set up a later rule
// on purpose: if the chain went on where it should end, that rule's text would appear and the row
// would fail.
TEST(NoCircuitHints, LumpedRules) {
    const std::vector<hint_row> rows = {
        {"no rule", [](no_circuit_snapshot&) {}, std::nullopt},
        {"1: equal inductors with one high-side element",
         [](no_circuit_snapshot& s) {
             // With RS = RL the later rule for a missing series element has nothing to say, so
             // this hint can only come from rule 1.
             s.norderhi = 1;
             s.v1_equal_inductors = true;
             s.boxes.first_series = false;
         },
         "Try Selecting \"1st Ele Series\""},
        {"2: RS = RL inside the band", [](no_circuit_snapshot& s) { custom(s, 50); }, both_bounds},
        {"2: RS < RL inside", [](no_circuit_snapshot& s) { custom(s, 20); }, "Try a source resistance < 14.42  Ohms"},
        {"2: RS > RL inside", [](no_circuit_snapshot& s) { custom(s, 100); }, "Try a source resistance > 173.4  Ohms"},
        {"2: RS outside ends the chain (rule 8 would fire)",
         [](no_circuit_snapshot& s) {
             // 10 ohm is below 14.42, so rule 2 has no advice, yet 10 < 50 without the series box
             // is just what rule 8 looks for. Getting no hint shows that a Custom design stops
             // here.
             custom(s, 10);
             s.boxes.first_series = false;
         },
         std::nullopt},
        {"2: k = 1, an empty band",
         [](no_circuit_snapshot& s) {
             custom(s, 50);
             s.peak_ratio = 1.0L;
             // Entered zeros would bring up rule 10 if the chain ran on past the empty band.
             s.zero_count = 2;
         },
         std::nullopt},
        {"2: no gain at s = 0: no line, the notice stays",
         [](no_circuit_snapshot& s) {
             custom(s, 50);
             s.peak_ratio.reset();
             // The same trap as in the row above: rule 10 must not be reached when there is no
             // peak ratio to compute a band from.
             s.zero_count = 2;
         },
         std::nullopt},
        {"2: RS = 0 goes on to rule 6",
         [](no_circuit_snapshot& s) {
             // A zero source is left to the zero-source rule even for a Custom design. The order
             // is still 5, hence the advice to try an even one.
             custom(s, 0);
             s.boxes.first_series = false;
         },
         "try a series first element or even order"},
        {"3: quadruplet zeros", [](no_circuit_snapshot& s) { s.v1_quad_zeros = 1; }, "Try an Even Order"},
        {"3: odd narrow Chebyshev I band pass with real zeros",
         [](no_circuit_snapshot& s) {
             // The rule is driven by the v1_ fields; itype and norder stay at the quiet design's 2
             // and 5. The width of 0.5 against a centre of 1 counts as narrow.
             s.v1_itype = 3;
             s.v1_band_pass = true;
             s.v1_norder = 5;
             s.v1_centre = 1;
             s.v1_band_width = 0.5L;
             s.v1_real_zeros = 2;
         },
         "Try an Even Order"},
        {"3: not narrow (0.99 centre = width)",
         [](no_circuit_snapshot& s) {
             s.v1_itype = 3;
             s.v1_band_pass = true;
             s.v1_norder = 5;
             s.v1_centre = 1;
             // Exactly at the limit, where the band no longer counts as narrow. The literal is a
             // double, and where long double is wider 0.99L would be a slightly different number,
             // so the suffix matters in this row.
             s.v1_band_width = 0.99;
             s.v1_real_zeros = 2;
         },
         std::nullopt},
        {"4: high/low pass elliptic, q below 0.5",
         [](no_circuit_snapshot& s) {
             s.v1_high_low_pass = true;
             s.itype = 6;
             s.q = 0.4L;
         },
         "Try Removing High/Low Pass Option, or or a wider bandwidth"},
        {"4: q exactly 0.5",
         [](no_circuit_snapshot& s) {
             s.v1_high_low_pass = true;
             s.itype = 5;
             // The limit itself still gets a hint, but not in the wording of the 0.4 row. This row
             // also differs from that one in type, 5 instead of 6.
             s.q = 0.5L;
         },
         "Try Removing High/Low Pass Option or a wider bandwidth"},
        {"4: not with Asymmetric shown and ticked",
         [](no_circuit_snapshot& s) {
             s.v1_high_low_pass = true;
             s.itype = 5;
             // Same type as the row before; the ticked and visible Asymmetric box is what takes
             // the hint away.
             s.boxes.asymmetric_checked_and_shown = true;
         },
         std::nullopt},
        {"5: asymmetric Chebyshev without High / Low Pass",
         [](no_circuit_snapshot& s) {
             s.norderhi = 2;
             s.itype = 4;
             s.boxes.high_low_pass_visible = true;
         },
         "Try High/Low Pass Option or Resequencing Zeros"},
        {"5: not while the box is hidden",
         [](no_circuit_snapshot& s) {
             // Repeats the row above except for the visibility of the box: advice to use an option
             // must not be given while the user cannot see it.
             s.norderhi = 2;
             s.itype = 4;
         },
         std::nullopt},
        {"6: zero source, both boxes: no line, the chain ends",
         [](no_circuit_snapshot& s) {
             s.rs = 0;
             // Three entered zeros would satisfy rule 10, so the empty hint shows that a zero
             // source ends the chain even when it has nothing to advise.
             s.zero_count = 3;
         },
         std::nullopt},
        {"6: zero source, only shunt, odd order",
         [](no_circuit_snapshot& s) {
             s.rs = 0;
             s.boxes.first_series = false;
         },
         "try a series first element or even order"},
        {"6: zero source, only series, even order",
         [](no_circuit_snapshot& s) {
             s.rs = 0;
             s.norder = 4;
             s.boxes.first_shunt = false;
         },
         "try a shunt first element or odd order"},
        {"6: zero source, asymmetric order",
         [](no_circuit_snapshot& s) {
             s.rs = 0;
             // A nonzero norderhi drops the order advice from the line. The hint also comes with
             // the order still at 5, whereas the row above needs an even order.
             s.norderhi = 3;
             s.boxes.first_shunt = false;
         },
         "try a shunt first element"},
        {"6: a source just under RL / 1e12",
         [](no_circuit_snapshot& s) {
             // The limit is 50 / 1e12 = 5e-11, so 4e-11 is treated as zero. Otherwise this would
             // be a plain RS < RL case and give rule 8's shorter line.
             s.rs = 4e-11L;
             s.boxes.first_series = false;
         },
         "try a series first element or even order"},
        {"7: RS > RL without shunt",
         [](no_circuit_snapshot& s) {
             s.rs = 100;
             s.boxes.first_shunt = false;
         },
         "Try a shunt first element"},
        {"8: RS < RL without series",
         [](no_circuit_snapshot& s) {
             s.rs = 20;
             s.boxes.first_series = false;
         },
         "Try a series first element"},
        {"7/8: any order, box ticked: on to rule 10",
         [](no_circuit_snapshot& s) {
             // RS > RL alone is not enough for rule 7: the shunt box is still ticked, so the chain
             // moves on and the entered zero decides the hint.
             s.rs = 100;
             s.norder = 4;
             s.zero_count = 1;
         },
         "Try a different zeros sequencing or differnet zero location"},
        {"9: even elliptic without Even Order Mod",
         [](no_circuit_snapshot& s) {
             s.itype = 6;
             s.norder = 4;
             s.boxes.even_order_visible = true;
         },
         "Try checking Even Order Mod and try again"},
        {"9: odd order",
         [](no_circuit_snapshot& s) {
             // The order stays at 5, so there is nothing for the even-order modification to change
             // although its box is visible.
             s.itype = 6;
             s.boxes.even_order_visible = true;
         },
         std::nullopt},
        {"9: modification already on",
         [](no_circuit_snapshot& s) {
             s.itype = 6;
             s.norder = 4;
             s.even_order_mod = true;
             s.boxes.even_order_visible = true;
         },
         std::nullopt},
        {"10: entered zeros", [](no_circuit_snapshot& s) { s.zero_count = 1; },
         "Try a different zeros sequencing or differnet zero location"},
        {"11: custom magnitude", [](no_circuit_snapshot& s) { s.itype = 11; }, "Try a Smaller Max Q Setting"},
        {"12: wide asymmetric band",
         [](no_circuit_snapshot& s) {
             s.norderhi = 2;
             s.band_pass_class = true;
             s.q = 2;
         },
         "Try a smaller asymmetrical bandwidth"},
        {"12: narrow asymmetric band",
         [](no_circuit_snapshot& s) {
             s.norderhi = 2;
             s.band_pass_class = true;
             s.q = 0.5L;
         },
         "Try a larger asymmetrical bandwidth"},
        {"12: q exactly 1.5: no line, and rule 13 is not reached",
         [](no_circuit_snapshot& s) {
             // 1.5 separates the wide wording (q = 2) from the narrow one (q = 0.5) and belongs to
             // neither. The zig-zag flag below would make rule 13 speak if rule 12 let the chain
             // continue.
             s.norderhi = 2;
             s.band_pass_class = true;
             s.q = 1.5L;
             s.v1_zig_zag = true;
         },
         std::nullopt},
        {"13: zig-zag, q exactly 1.5",
         [](no_circuit_snapshot& s) {
             // Unlike rule 12, this rule does speak at exactly 1.5: it leaves out the bandwidth
             // advice and keeps the advice on order.
             s.v1_zig_zag = true;
             s.q = 1.5L;
         },
         "Try a smaller order or an evenorder equally terminated zigzgag"},
        {"13: wide zig-zag",
         [](no_circuit_snapshot& s) {
             s.v1_zig_zag = true;
             s.q = 2;
         },
         "Try a smaller zigzag bandwidth, smaller order, or an evenorder equally terminated zigzgag"},
        {"13: narrow zig-zag",
         [](no_circuit_snapshot& s) {
             s.v1_zig_zag = true;
             s.q = 0.6L;
         },
         "Try a larger zigzag bandwidth, smaller order, or an evenorder equally terminated zigzgag"},
        {"13: even, equally terminated zig-zag",
         [](no_circuit_snapshot& s) {
             // Order 4 with RS = RL is already what the zig-zag hints recommend, so no line is
             // left to give.
             s.v1_zig_zag = true;
             s.norder = 4;
         },
         std::nullopt},
    };
    expect_rows(rows, false);
}

// The first rule behaves differently here from those of the lumped chain: its line is provisional.
// A later rule that has a line replaces it, and it survives only if the chain ends without one.
TEST(NoCircuitHints, DistributedRules) {
    // Sets up what rule 1 needs. The rows capture this local by reference, so they must run before
    // the function returns, as the call at its end does.
    const auto zeros_asymmetric = [](no_circuit_snapshot& s, long double q) {
        s.norderhi = 2;
        s.zero_count = 1;
        s.q = q;
    };
    const std::string narrow =
        "The Band width may be too narrow, or try a different manual positioning or arrangement of stop band zeros.";
    const std::string general = "try a different manual positioning or arrangement of stop band zeros.";
    const std::vector<hint_row> rows = {
        {"no rule", [](no_circuit_snapshot&) {}, std::nullopt},
        {"1: replaced by rule 7", [&](no_circuit_snapshot& s) { zeros_asymmetric(s, 0.4L); },
         "Try a different zeros sequencing or differnet zero location"},
        {"1: narrow band kept by a Custom design outside the band",
         [&](no_circuit_snapshot& s) {
             // custom does not touch the zeros, norderhi or q, so rule 1 still applies. At 10 ohm
             // the Custom rule ends the chain without a line, which keeps rule 7 from replacing
             // the text as it did in the row above.
             zeros_asymmetric(s, 0.4L);
             custom(s, 10);
         },
         narrow},
        {"1: q exactly 0.5: the general wording",
         [&](no_circuit_snapshot& s) {
             // The narrow wording needs q strictly below 0.5; at the limit only the advice about
             // the zeros remains.
             zeros_asymmetric(s, 0.5L);
             custom(s, 10);
         },
         general},
        {"1: a real band width in rad/s with a small q is narrow",
         [&](no_circuit_snapshot& s) {
             // The quotient is 0.01: narrowness is judged by this ratio and not by the width of
             // 6.3e7, which is a large number taken alone.
             zeros_asymmetric(s, 6.3e7L / 6.3e9L);
             custom(s, 10);
         },
         narrow},
        {"1 then 2: the band line replaces it",
         [&](no_circuit_snapshot& s) {
             zeros_asymmetric(s, 0.4L);
             custom(s, 50);
         },
         both_bounds},
        {"1 then 3 skipped: rule 5 replaces it",
         [&](no_circuit_snapshot& s) {
             // With norderhi = 2 the zero-source rule is passed over, so the line carries no order
             // advice. The zero source then counts as an ordinary RS < RL, and that rule ends the
             // chain before the entered zero is looked at.
             zeros_asymmetric(s, 0.4L);
             s.rs = 0;
             s.boxes.first_series = false;
         },
         "Try a series first element"},
        {"2: RS < RL inside", [](no_circuit_snapshot& s) { custom(s, 20); }, "Try a source resistance < 14.42  Ohms"},
        {"2: RS > RL inside", [](no_circuit_snapshot& s) { custom(s, 100); }, "Try a source resistance > 173.4  Ohms"},
        {"2: no gain at s = 0",
         [](no_circuit_snapshot& s) {
             custom(s, 50);
             s.peak_ratio.reset();
             s.boxes.first_series = false;
         },
         std::nullopt},
        {"2: RS = 0 goes on to rule 3",
         [](no_circuit_snapshot& s) {
             custom(s, 0);
             s.boxes.first_series = false;
         },
         "try a series first element or even order"},
        {"3: both boxes: no line, the chain ends",
         [](no_circuit_snapshot& s) {
             s.rs = 0;
             // On its own an entered zero leads to rule 7, so the missing line shows that the
             // chain stopped at the zero source.
             s.zero_count = 1;
         },
         std::nullopt},
        {"3: only series, even order",
         [](no_circuit_snapshot& s) {
             s.rs = 0;
             s.norder = 6;
             s.boxes.first_shunt = false;
         },
         "try a shunt first element or odd order"},
        {"4: RS > RL without shunt",
         [](no_circuit_snapshot& s) {
             s.rs = 75;
             s.boxes.first_shunt = false;
         },
         "Try a shunt first element"},
        {"5: RS < RL without series",
         [](no_circuit_snapshot& s) {
             s.rs = 25;
             s.boxes.first_series = false;
         },
         "Try a series first element"},
        {"RS = RL never fires rules 4 and 5",
         [](no_circuit_snapshot& s) { s.boxes.first_series = s.boxes.first_shunt = false; }, std::nullopt},
        {"6: even Chebyshev II without Even Order Mod",
         [](no_circuit_snapshot& s) {
             // Order 6 is even and the box is visible while the modification is off; all three are
             // needed. The expected text begins in lower case, unlike its lumped counterpart, and
             // the comparison is exact.
             s.itype = 4;
             s.norder = 6;
             s.boxes.even_order_visible = true;
         },
         "try checking Even Order Mod and try again"},
        {"6: not while the box is hidden",
         [](no_circuit_snapshot& s) {
             s.itype = 4;
             s.norder = 6;
         },
         std::nullopt},
        {"7: entered zeros", [](no_circuit_snapshot& s) { s.zero_count = 2; },
         "Try a different zeros sequencing or differnet zero location"},
        {"8: custom magnitude", [](no_circuit_snapshot& s) { s.itype = 11; }, "Try a Smaller Max Q Setting"},
    };
    expect_rows(rows, true);
}

// The bounds are the roots x of (1 + x)^2 = 4 k^2 x, scaled by RL 1.001 and RL 0.999000999...:
// for k = 1.2 and RL = 50 ohm, 14.415406036501874 and 173.42556939913048 (40-digit decimal
// arithmetic); their product before scaling is exactly 1.
TEST(NoCircuitHints, SourceBandIsTheClosedForm) {
    // For k = 1.2 the equation becomes x^2 - 3.76 x + 1 = 0 with roots 0.28802 and 3.47198. Times
    // 50 and the two scale factors they give 14.4154 and 173.4256.
    const source_resistance_band b = source_resistance_limits(1.2L, 50);
    // EXPECT_NEAR compares in double, where neighbouring values near 14.4 are about 1.8e-15 apart.
    // The allowed 1.44e-14 is therefore only a few rounding steps and cannot be tightened much.
    EXPECT_NEAR(b.low, 14.415406036501874L, 1e-15L * 14.4L);
    EXPECT_NEAR(b.high, 173.42556939913048L, 1e-15L * 173.4L);
    // Dividing each bound by RL and its own scale factor gives back the two roots, whose product
    // is the constant term of the quadratic, 1.
    EXPECT_NEAR((b.low / (50 * 1.001)) * (b.high / (50 * 0.99900099900099911094L)), 1.0L, 1e-15L);
    // k = 1: the band is empty.
    const source_resistance_band empty = source_resistance_limits(1, 50);
    // Both roots are 1 here, and the scaling then pushes the bounds past each other: low becomes
    // 50.05 and high 49.95, so no resistance can lie between them.
    EXPECT_GE(empty.low, empty.high);
    for (long double rs : {49.9L, 50.0L, 50.01L}) EXPECT_FALSE(source_resistance_hint(rs, 50, empty));
    // The band is open: its very bounds give no line.
    EXPECT_FALSE(source_resistance_hint(b.low, 50, b));
    EXPECT_FALSE(source_resistance_hint(b.high, 50, b));
    // One representable step inside either bound already gives a line, so together with the two
    // checks above this pins both comparisons as strict.
    EXPECT_TRUE(source_resistance_hint(std::nextafter(b.low, 100.0L), 50, b));
    EXPECT_TRUE(source_resistance_hint(std::nextafter(b.high, 0.0L), 50, b));
}

// 1 / (s^2 + s / Q + 1), Q = 2.
poly2l second_order_prototype() {
    // The constructor argument is the degree, and co[i] is the coefficient of s^i. The middle
    // coefficient of the denominator is 1 / Q = 0.5.
    polyl n(0);
    n.co[0] = 1;
    polyl d(2);
    d.co[0] = 1;
    d.co[1] = 0.5L;
    d.co[2] = 1;
    return poly2l(n, d);
}

// scipy.signal.freqs([1], [1, 0.5, 1]) on w = 2 i / 250, i = 1..250: the largest magnitude is
// 2.065585824725955 (at w = 0.936); the continuous peak Q / sqrt(1 - 1 / 4Q^2) = 2.0655911 bounds
// it from above.
TEST(NoCircuitHints, PeakRatioOfTheSweepMatchesScipy) {
    // The DC gain of this prototype is 1, so the ratio equals the largest magnitude itself. The
    // sweep hits w = 0.936 at i = 117, close to the true peak at sqrt(0.875) = 0.9354.
    const std::optional<long double> k = prototype_peak_ratio(second_order_prototype());
    ASSERT_TRUE(k);
    EXPECT_NEAR(*k, 2.065585824725955L, 1e-14L);
    // The sampled peak stays about 5e-6 under the continuous one, so a result computed from the
    // closed form would fail here.
    EXPECT_LT(*k, 2.0655911179772892L);
    // A prototype that falls from its DC gain: k = 1.
    polyl d(1);
    d.co[0] = d.co[1] = 1;
    // At every w above 0 the magnitude is below 1, so a ratio of exactly 1 means that the DC gain
    // itself counts as a candidate for the peak.
    EXPECT_EQ(prototype_peak_ratio(poly2l(polyl(0, 1.0L), d)), 1.0L);
    // No gain at s = 0 (a high pass s / (s + 1)): none.
    polyl n(1);
    // Only the s term is set, so the gain at s = 0 is zero and there is nothing to divide the peak
    // by.
    n.co[1] = 1;
    EXPECT_FALSE(prototype_peak_ratio(poly2l(n, d)));
}

// ---- the stage ------------------------------------------------------------------------------

bool window_visible = false;

// The stage takes its inputs from program-wide variables, so the fixture sets each one the tests
// depend on and puts it back afterwards. The starting point matches the quiet design: type 2,
// order 5, 50 ohm on both sides.
class NoCircuitStage : public ::testing::Test {
protected:
    void SetUp() override {
        passive_windows = passive_window_links{};
        // The hook reads the variable at the time of the call, so a test can change the visibility
        // after SetUp without installing the hook again.
        passive_windows.any_window_visible = [](bool) { return window_visible; };
        window_visible = false;
        vanter_mode = skip_vanter_update = 0;
        itype = 2;
        norder = 5;
        norderhi = 0;
        // Lumped runs take their terminations from this pair and distributed runs from the pair
        // below. Both start equal so that no resistance rule fires by itself.
        rgvalue = rlvalue = 50;
        TRg = TRl = 50;
    }
    // These variables outlive the fixture, so whatever a test changed, including the prototype of
    // the Custom test, is cleared to keep later tests independent of the order they run in.
    void TearDown() override {
        passive_windows = passive_window_links{};
        vanter_mode = skip_vanter_update = 0;
        auto_update = 0;
        itype = norder = 0;
        rgvalue = rlvalue = 0;
        TRg = TRl = 0;
        gsproto_cir = poly2l();
        cir[1].clear();
    }
    // Collects the notices of one test. It is a new object for each test but lasts through all
    // passes of a loop, so loops must clear it before every pass.
    RecordingNoticeSink sink_;
};

TEST_F(NoCircuitStage, WhenNothingSurvivedTheNoticeIsShownAndTheRunGoesOn) {
    // One outcome of a run: the first four flags describe the situation and notice says whether
    // the user is told.
    struct row {
        const char* name;
        bool distributed;
        bool found;
        bool visible;
        bool auto_update_at_start;
        bool notice;
    };
    const row rows[] = {
        {"lumped, nothing found", false, false, false, false, true},
        {"lumped, a variant found (a diplexer opens no window)", false, true, false, false, false},
        {"lumped, a window of the kind shows", false, false, true, false, false},
        {"distributed, nothing found", true, false, false, false, true},
        {"distributed after an automatic update", true, false, false, true, false},
        {"lumped after an automatic update", false, false, false, true, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        sink_.notices.clear();
        window_visible = r.visible;
        // Set before the run object exists and its stage begins, because the column describes the
        // state at the start. Only a distributed run is silenced by it; the lumped row still
        // expects its notice.
        auto_update = r.auto_update_at_start;
        passive_run run;
        run.distributed = r.distributed;
        run.begin_synthesis_stage();
        // Recorded after the stage has begun, so that the find belongs to this stage. It has to
        // silence the notice by itself, since no window is visible in that row.
        if (r.found) run.add_found(3);
        // The answer is the same with and without a notice: telling the user never stops the run.
        EXPECT_EQ(no_circuit_notice_stage(run, {true, true}), stage_answer::go_on);
        // A fatal check, because the lines below index the first notice and must not run on an
        // empty list.
        ASSERT_EQ(sink_.notices.size(), r.notice ? 1u : 0u);
        if (r.notice) {
            EXPECT_EQ(sink_.notices[0].title, r.distributed ? "No Distributed Filters Found" : "No Circuits Found");
            EXPECT_EQ(sink_.notices[0].line1, "that meet your design requirements");
        }
        run.put_back();
    }
}

TEST_F(NoCircuitStage, TheSnapshotReadsTheTerminationsOfTheRunsKind) {
    // Both pairs are unbalanced at once and in opposite directions, 20 against 50 and 75 against
    // 50. A snapshot reading the wrong pair would give the other kind's hint and fail.
    rgvalue = 20;  // rule 8 in a lumped run
    TRg = 75;      // rule 4 in a distributed one
    for (const bool distributed : {false, true}) {
        sink_.notices.clear();
        passive_run run;
        run.distributed = distributed;
        // Neither first-element box is ticked, which lets the missing-series and the missing-shunt
        // rule both apply; the resistances alone decide which one does.
        no_circuit_notice_stage(run, {false, false});
        ASSERT_EQ(sink_.notices.size(), 1u);
        EXPECT_EQ(sink_.notices[0].line2, distributed ? "Try a shunt first element" : "Try a series first element");
    }
}

// A Custom design of the second-order prototype between 50 ohm: the band of the sweep's peak.
TEST_F(NoCircuitStage, CustomDesignGetsTheBandOfItsPrototype) {
    // The ratio k is about 2.06559, so the roots solve x^2 - 15.0666 x + 1 = 0: about 0.06667 and
    // 14.9999. RS = RL = 50 lies inside the band, so the line names both bounds.
    itype = 7;
    gsproto_cir = second_order_prototype();
    passive_run run;
    no_circuit_notice_stage(run, {true, true});
    ASSERT_EQ(sink_.notices.size(), 1u);
    // 40-digit decimal arithmetic from scipy's k: 3.33669 and 749.246 ohm.
    EXPECT_EQ(sink_.notices[0].line2, "Try a source resistance < 3.337  Ohms or > 749.2  Ohms");
    // Without gain at s = 0 the notice still comes, without a hint.
    sink_.notices.clear();
    // Replaces the prototype by s / (s + 1), which has no peak ratio; the Custom rule then ends
    // the chain without a line.
    polyl n(1);
    n.co[1] = 1;
    polyl d(1);
    d.co[0] = d.co[1] = 1;
    gsproto_cir = poly2l(n, d);
    no_circuit_notice_stage(run, {true, true});
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_FALSE(sink_.notices[0].has_line2);
}

TEST_F(NoCircuitStage, DesignPanelSkipsItsNextUpdateAfterALumpedNotice) {
    for (const bool distributed : {false, true}) {
        // Reset on every pass, since the lumped pass leaves 1 behind and the distributed pass must
        // show that it does not set the flag itself.
        skip_vanter_update = 0;
        vanter_mode = 1;
        passive_run run;
        run.distributed = distributed;
        no_circuit_notice_stage(run, {true, true});
        EXPECT_EQ(skip_vanter_update, distributed ? 0 : 1);
    }
    // Outside the panel mode nothing is set.
    vanter_mode = 0;
    // Cleared again so that a 1 found below could only come from this last call.
    skip_vanter_update = 0;
    passive_run run;
    no_circuit_notice_stage(run, {true, true});
    EXPECT_EQ(skip_vanter_update, 0);
}

}  // namespace

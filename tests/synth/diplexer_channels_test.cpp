// Which band each channel of a lumped two-channel diplexer takes, and where the channels meet.
#include "synth/diplexer_channels.h"

#include "numeric/param.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Edges of a band of width w geometric about c, from x^2 - w x - c^2 = 0.
std::pair<double, double> edges(double c, double w) {
    // The larger root is taken with a plus sign, so no digits cancel, and the lower edge follows
    // by subtracting the width. The two roots multiply to c^2, which makes c their geometric mean:
    // c = 100, w = 20 gives about 90.50 and 110.50, whose product is 10000. A width of 0 puts both
    // edges on c.
    const double u = w / 2 + std::sqrt(w * w / 4 + c * c);
    return {u - w, u};
}

// One row of the table below. The loop reads the edge fields only when `valid` is true, so the
// zeros in the refused rows are fillers, not expected edges. A low/high row is checked against
// `first_lo` alone.
struct plan_case {
    const char* name;
    diplexer_values v;
    diplexer_kind kind;
    bool valid;
    // expected lower and upper edges of both channels (band classes), or the cut-off of a
    // low/high pair in first_lo
    double first_lo, first_hi, second_lo, second_hi;
    ladder_band second_band;
    int shared;  // number of shared edges
};

// Fills in the centre with both widths and also the four stored edges worked out from them, so the
// two descriptions of a band agree. Rows that need them to disagree overwrite the edges
// afterwards.
diplexer_values values(bool d1, bool d2, int type, double c, double w, double ow) {
    diplexer_values v;
    v.diplexer1 = d1;
    v.diplexer2 = d2;
    v.dip_type = type;
    v.centre = c;
    v.width = w;
    v.outer_width = ow;
    const auto [lo, hi] = edges(c, w);
    v.lower_edge = lo;
    v.upper_edge = hi;
    const auto [olo, ohi] = edges(c, ow);
    v.outer_lower = olo;
    v.outer_upper = ohi;
    return v;
}

TEST(DiplexerChannels, EachKindTakesItsBands) {
    const auto inner = edges(100, 20), outer = edges(100, 50);
    // "BP 1" reads its bands about the centre: stored outer edges an earlier centre left do not
    // count.
    diplexer_values stale = values(true, false, 1, 100, 20, 50);
    // 10..20 lies wholly below the real outer band of about 78.08..128.08, so a plan built from
    // the stored edges would miss the expected values, which are the same as in the plain "BP 1"
    // row.
    stale.outer_lower = 10;
    stale.outer_upper = 20;
    // "BP 2": the four stored edges as they stand (bands 60..80 and 120..150).
    diplexer_values pairs = values(true, false, 2, 100, 0, 0);
    // These edges are not geometric about the centre of 100 (60 * 150 = 9000, 80 * 120 = 9600) and
    // both widths are 0, so the expected bands can only come from the stored edges.
    pairs.outer_lower = 60;
    pairs.lower_edge = 80;
    pairs.upper_edge = 120;
    pairs.outer_upper = 150;
    diplexer_values touching = pairs;
    // The second band now starts at 80, where the first one ends. Touching is still accepted and
    // counts as one shared edge.
    touching.upper_edge = 80;
    diplexer_values overlapping = pairs;
    // The second band would start at 70, inside 60..80, so the plan has to be refused.
    overlapping.upper_edge = 70;
    diplexer_values empty_band = pairs;
    // The first band becomes 80..80. Unlike two bands that touch, a band of no width is refused.
    empty_band.outer_lower = 80;
    // "Triplexer 2": the guard bands 60..80 and 120..150 as the band-pair edits store them.
    diplexer_values guards = pairs;
    guards.diplexer1 = false;
    // With the type still 2, swapping the two flags turns the band pair into a triplexer: low pass
    // up to 60, middle band 80..120, high pass from 150.
    guards.diplexer2 = true;
    diplexer_values guards_overlapping = overlapping;
    guards_overlapping.diplexer1 = false;
    guards_overlapping.diplexer2 = true;
    const std::vector<plan_case> cases = {
        {"low/high", values(true, false, 0, 100, 20, 0), diplexer_kind::low_high, true, 100, 0, 0, 0,
         ladder_band::high_pass, 1},
        {"BP 1", values(true, false, 1, 100, 20, 50), diplexer_kind::band_band, true, outer.first, inner.first,
         inner.second, outer.second, ladder_band::band_pass, 0},
        {"BP 1, stale outer edges", stale, diplexer_kind::band_band, true, outer.first, inner.first, inner.second,
         outer.second, ladder_band::band_pass, 0},
        {"BP 1, outer inside inner", values(true, false, 1, 100, 50, 20), diplexer_kind::band_band, false, 0, 0, 0, 0,
         ladder_band::band_pass, 0},
        {"BP 2", pairs, diplexer_kind::band_band, true, 60, 80, 120, 150, ladder_band::band_pass, 0},
        {"BP 2, bands touching", touching, diplexer_kind::band_band, true, 60, 80, 80, 150, ladder_band::band_pass, 1},
        {"BP 2, bands overlapping", overlapping, diplexer_kind::band_band, false, 0, 0, 0, 0, ladder_band::band_pass, 0},
        {"BP 2, empty band", empty_band, diplexer_kind::band_band, false, 0, 0, 0, 0, ladder_band::band_pass, 0},
        {"BP/BS, equal widths", values(false, true, 0, 100, 20, 20), diplexer_kind::band_stop, true, inner.first,
         inner.second, inner.first, inner.second, ladder_band::band_stop, 2},
        {"BP/BS, wider stop", values(false, true, 0, 100, 20, 50), diplexer_kind::band_stop, true, inner.first,
         inner.second, outer.first, outer.second, ladder_band::band_stop, 0},
        {"BP/BS, narrower stop", values(false, true, 0, 100, 50, 20), diplexer_kind::band_stop, false, 0, 0, 0, 0,
         ladder_band::band_stop, 0},
        // Triplexers: first and second hold the low pass's and the high pass's cut-off (the outer
        // edges), the middle channel the inner band (checked below).
        {"Triplexer 1", values(false, true, 1, 100, 20, 50), diplexer_kind::three_channel, true, outer.first,
         outer.second, inner.first, inner.second, ladder_band::high_pass, 0},
        {"Triplexer 1, no guard bands", values(false, true, 1, 100, 20, 20), diplexer_kind::three_channel, true,
         inner.first, inner.second, inner.first, inner.second, ladder_band::high_pass, 2},
        {"Triplexer 1, outer inside inner", values(false, true, 1, 100, 50, 20), diplexer_kind::three_channel, false,
         0, 0, 0, 0, ladder_band::high_pass, 0},
        {"Triplexer 2", guards, diplexer_kind::three_channel, true, 60, 150, 80, 120, ladder_band::high_pass, 0},
        {"Triplexer 2, bands overlapping", guards_overlapping, diplexer_kind::three_channel, false, 0, 0, 0, 0,
         ladder_band::high_pass, 0},
        {"no diplexer", values(false, false, 0, 100, 20, 50), diplexer_kind::none, false, 0, 0, 0, 0,
         ladder_band::low_pass, 0},
    };
    for (const plan_case& k : cases) {
        SCOPED_TRACE(k.name);
        const diplexer_plan p = plan_diplexer_channels(k.v);
        EXPECT_EQ(p.kind, k.kind);
        EXPECT_EQ(p.valid, k.valid);
        // A refused plan must report no shared edges at all, whatever its kind.
        EXPECT_EQ(static_cast<int>(shared_channel_edges(p).size()), k.valid ? k.shared : 0);
        if (!k.valid) continue;
        EXPECT_EQ(p.second.band, k.second_band);
        EXPECT_EQ(p.channels(), k.kind == diplexer_kind::three_channel ? 3 : 2);
        // The middle channel sits in `third`, while `first` and `second` are the low pass and the
        // high pass, so `first_lo` and `first_hi` hold two separate cut-offs here and `second_lo`
        // and `second_hi` the middle band.
        if (k.kind == diplexer_kind::three_channel) {
            EXPECT_EQ(p.first.band, ladder_band::low_pass);
            EXPECT_NEAR(static_cast<double>(p.first.w0) / k.first_lo, 1, 1e-12);
            EXPECT_NEAR(static_cast<double>(p.second.w0) / k.first_hi, 1, 1e-12);
            EXPECT_EQ(p.third.band, ladder_band::band_pass);
            EXPECT_NEAR(static_cast<double>(p.third.lower()) / k.second_lo, 1, 1e-12);
            EXPECT_NEAR(static_cast<double>(p.third.upper()) / k.second_hi, 1, 1e-12);
            // A shared edge needs to match just one cut-off, because the middle band meets the low
            // pass at its lower end and the high pass at its upper end.
            for (long double e : shared_channel_edges(p))
                EXPECT_TRUE(std::fabs(e / p.first.w0 - 1) < 1e-9L || std::fabs(e / p.second.w0 - 1) < 1e-9L);
            continue;
        }
        if (k.kind == diplexer_kind::low_high) {
            EXPECT_EQ(p.first.band, ladder_band::low_pass);
            // Compared exactly, unlike the band edges: both channels must carry the given centre
            // of 100 unchanged as their cut-off.
            EXPECT_EQ(static_cast<double>(p.first.w0), k.first_lo);
            EXPECT_EQ(static_cast<double>(p.second.w0), k.first_lo);
            EXPECT_EQ(static_cast<double>(shared_channel_edges(p)[0]), k.first_lo);
            continue;
        }
        EXPECT_EQ(p.first.band, ladder_band::band_pass);
        const double tol = 1e-12;
        EXPECT_NEAR(static_cast<double>(p.first.lower()) / k.first_lo, 1, tol);
        EXPECT_NEAR(static_cast<double>(p.first.upper()) / k.first_hi, 1, tol);
        EXPECT_NEAR(static_cast<double>(p.second.lower()) / k.second_lo, 1, tol);
        EXPECT_NEAR(static_cast<double>(p.second.upper()) / k.second_hi, 1, tol);
        for (long double e : shared_channel_edges(p)) {
            const bool on_first = std::fabs(e / p.first.lower() - 1) < 1e-9L || std::fabs(e / p.first.upper() - 1) < 1e-9L;
            const bool on_second = std::fabs(e / p.second.lower() - 1) < 1e-9L || std::fabs(e / p.second.upper() - 1) < 1e-9L;
            // Either end of each band may match. Touching bands meet at the upper edge of one and
            // the lower edge of the other (80), while a band pass and band stop of equal width
            // meet lower to lower and upper to upper.
            EXPECT_TRUE(on_first && on_second) << static_cast<double>(e);
        }
    }
}

// A channel's block takes its band's class and band, and loses the others' flags.
TEST(DiplexerChannels, AChannelBlockTakesItsBand) {
    // A channel band given as kind, `w0` and `bw`, with the four class flags the block should end
    // up with.
    struct band_case {
        channel_band b;
        std::uint8_t lo, hi, bp, bs;
    };
    for (const band_case& k : {band_case{{ladder_band::low_pass, 100, 0}, 1, 0, 0, 0},
                               band_case{{ladder_band::high_pass, 100, 0}, 0, 1, 0, 0},
                               band_case{{ladder_band::band_pass, 80, 30}, 0, 0, 1, 0},
                               band_case{{ladder_band::band_stop, 120, 40}, 0, 0, 0, 1}}) {
        param p;
        // Every flag starts set and the band values start as arbitrary numbers, so a flag that is
        // not cleared or a value that is not written shows up below.
        p.lopas = p.hipas = p.bpass = p.bstop = 1;
        p.cutfr = 1;
        p.bw = 2;
        p.bw1 = 3;
        p.bw2 = 4;
        take_channel_band(p, k.b);
        EXPECT_EQ(p.lopas, k.lo);
        EXPECT_EQ(p.hipas, k.hi);
        EXPECT_EQ(p.bpass, k.bp);
        EXPECT_EQ(p.bstop, k.bs);
        EXPECT_EQ(p.cutfr, static_cast<double>(k.b.w0));
        // The width and edges are checked for the two band classes only; the low-pass and
        // high-pass rows give a width of 0 and are held to their cut-off.
        if (k.bp || k.bs) {
            EXPECT_EQ(p.bw, static_cast<double>(k.b.bw));
            EXPECT_NEAR(p.bw2 - p.bw1, p.bw, 1e-12);
            // Together with the difference above, the product fixes both edges: for 80 and 30 they
            // are about 66.39 and 96.39, which differ by 30 and multiply to 6400.
            EXPECT_NEAR(p.bw1 * p.bw2, p.cutfr * p.cutfr, 1e-10);
        }
    }
}

}  // namespace

// Sharp even-order elliptic ladders with the even-order modification, in their deep stop band
// (more than 80 dB down: beside the transmission zeros and above the highest one), against the
// response of the same designs in 80-digit arithmetic (tools/even_elliptic_stop_reference.py).
// There the response hangs on every element and on the zeros' positions to the last digits: a
// tank tuned 1e-12 off its zero moves it by 1e-3 dB at the nearest samples (1e-8 of the zero's
// frequency away), a design whose stop edge is off by as little moves the whole band; the
// rounding of the samples' frequencies to extended reals moves it by 5e-11 dB at most.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chain_design.h"
#include "synth/response_check.h"

namespace even_elliptic_stop_test_file {

namespace {

using ladder_test::call_circuits;
using ladder_test::chain_case;
using ladder_test::ChainDesign;
using ladder_test::filter_class;

struct stop_point {
    long double w;  // rad/s of the low pass (pass edge 1)
    double db;      // 20 log10 |H(jw)|
};

struct stop_row {
    int n;
    long double ripple_db;
    double stop_db;
    long double edge;  // the stop edge of the modified design
    int count;
    stop_point points[80];
};

const stop_row rows[] = {
#include "even_elliptic_stop_reference.inc"
};

// The ladder frequency of the prototype frequency x: the low pass's own, or a band pass's image
// above (upper) or below the centre, x = (w^2 - w0^2) / (w B).
long double ladder_frequency(const ladder_reference& ref, long double x, bool upper)
{
    if (ref.band == ladder_band::low_pass) return x * ref.w0;
    const long double r = std::sqrt(x * x * ref.bw * ref.bw + 4 * ref.w0 * ref.w0);
    return upper ? (x * ref.bw + r) / 2 : (r - x * ref.bw) / 2;
}

TEST_F(ChainDesign, SharpEvenEllipticLaddersMeetTheExactDeepStopBand)
{
    for (filter_class cls : {filter_class::low_pass, filter_class::band_pass}) {
        for (const stop_row& row : rows) {
            const std::string what = std::string(cls == filter_class::low_pass ? "low pass " : "band pass ") +
                                     std::to_string(row.n) + " / " + std::to_string(row.stop_db);
            SCOPED_TRACE(what);
            ASSERT_NO_FATAL_FAILURE(design(chain_case{"SharpEven", 6, row.n, row.ripple_db, 1.5L, 1.0, cls, true}));
            ldb = 1;
            stopdb = stopdbhi = row.stop_db;
            ASSERT_NO_FATAL_FAILURE(redesign());
            // The design's stop edge is the exact one (its distance from the pass edge to 1e-12).
            EXPECT_NEAR(static_cast<double>((passf - 1) / (row.edge - 1)), 1.0, 1e-12);
            notices.notices.clear();
            call_circuits k;
            ladder_test::synthesize(zs, k);
            for (const auto& m : notices.notices) ADD_FAILURE() << m.title << " / " << m.line1;
            ASSERT_EQ(synthesis_ok, 1);
            const ladder_reference* ref = last_ladder_reference();
            ASSERT_NE(ref, nullptr);
            ASSERT_GT(row.count, 2);
            for (const circuit* l : {&k.ladder(), &k.dual()}) {
                ASSERT_EQ(l->val, 1);
                const circuit a = ladder_test::analysed(*l);
                long double worst = 0;
                for (int i = 0; i < row.count; ++i) {
                    const stop_point& p = row.points[i];
                    for (bool upper : {true, false}) {
                        if (!upper && cls == filter_class::low_pass) break;
                        const long double got = 20 * std::log10(ladder_test::s21(a, ladder_frequency(*ref, p.w, upper)));
                        worst = std::max(worst, std::fabs(got - static_cast<long double>(p.db)));
                    }
                }
                EXPECT_LE(worst, 1e-9L);
            }
        }
    }
}

}  // namespace

}  // namespace even_elliptic_stop_test_file

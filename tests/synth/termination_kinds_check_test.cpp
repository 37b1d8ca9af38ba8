// The closing check of the ladders built for distributed terminations, for complex termination
// tables and with "Zig Zag", through the program's chain (K(s), prototype, G(s), Z(s), the nine
// variants): every variant handed over realises the design between the resistances it was built
// for, one element detuned by 2 % does not, and a ladder that cannot realise it (complex tables
// with unequal resistances, where the ladder is not rebuilt for its own terminations) is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "chain_design.h"
#include "design/main_values.h"
#include "ladder_synthesis_support.h"
#include "platform/controls.h"
#include "synth/ladder_synthesis.h"
#include "synth/response_check.h"
#include "synth/variant_synthesis.h"

namespace termination_kinds_check_file {

namespace {

using ladder_test::chain_case;
using ladder_test::ChainDesign;
using fc = ladder_test::filter_class;

// |G| of the Butterworth design of order n in closed form, 1 / sqrt(1 + x^2n), at the prototype
// frequency x of the class: low pass w / wc, high pass wc / w, band pass (w^2 - w0^2) / (w B),
// band stop w B / (w0^2 - w^2).
long double butterworth_shape(fc cls, int n, long double w, long double wc, long double w0, long double B)
{
    long double x = 0;
    switch (cls) {
    case fc::low_pass: x = w / wc; break;
    case fc::high_pass: x = wc / w; break;
    case fc::band_pass: x = (w * w - w0 * w0) / (w * B); break;
    case fc::band_stop: x = w * B / (w0 * w0 - w * w); break;
    }
    return 1.0L / std::sqrt(1.0L + std::pow(x * x, static_cast<long double>(n)));
}

// The first plain inductor or capacitor, or the first tank's inductance, 2 % off.
circuit detuned(const circuit& c)
{
    circuit d = c;
    for (int i = 1; i <= d.nele; ++i) {
        if (d.typ[i] == circuit::inductor || d.typ[i] == circuit::capacitor) {
            d.siz[i] *= 1.02L;
            break;
        }
        if (d.typ[i] == circuit::compound) {
            d.tl[i] *= 1.02L;
            break;
        }
    }
    return d;
}

struct kind_case {
    const char* name;
    fc cls;
    int type;         // 2 Butterworth, 3 Chebyshev I, 6 elliptic
    double source;    // ohm; load 1 ohm
    bool distributed; // else complex termination tables
    bool refused;     // a ladder of the pair misses the design: its variants are not handed over
    bool zig_zag = false;  // "Zig Zag" checked, between plain resistances
};

void PrintTo(const kind_case& c, std::ostream* os)
{
    *os << c.name;
}

class TerminationKinds : public ChainDesign, public ::testing::WithParamInterface<kind_case> {
protected:
    TerminationKinds()
    {
        for (circuit& c : cir) c.clear();
        range_regraph = 0;
        variant_controls = variant_control_links{};
    }
    ~TerminationKinds() override
    {
        for (circuit& c : cir) c.clear();
        dist_terminations = 0;
        Tnull = 0;
        synthesis_controls = saved_;
        main_controls.ZigZag = nullptr;
    }
    // A complex termination table at both ends: one point, 1 + j0.3 ohm, in cartesian form.
    void complex_tables()
    {
        auto* box = new TCheckBox(form.get());
        box->SetChecked(true);
        box->SetVisible(true);
        auto* grid = new TStringGrid(form.get());
        grid->SetColCount(3);
        grid->SetRowCount(50);
        grid->SetCells(0, 1, "1");
        grid->SetCells(1, 1, "1");
        grid->SetCells(2, 1, "0.3");
        auto* def = new TRadioGroup(form.get());
        for (const char* s : {"Polar", "Cartesian", "Parallel", "Real"}) def->Items()->Add(s);
        def->SetItemIndex(1);
        synthesis_controls.ComplexCir = box;
        synthesis_controls.ZgridCirRS = synthesis_controls.ZgridCirRL = grid;
        synthesis_controls.ZdefCirRS = synthesis_controls.ZdefCirRL = def;
    }
    synthesis_control_links saved_ = synthesis_controls;
};

TEST_P(TerminationKinds, VariantsRealiseTheDesignOrAreRefused)
{
    const kind_case& t = GetParam();
    const int n = 5;
    ASSERT_NO_FATAL_FAILURE(design(chain_case{t.name, t.type, n, 0.5L, 1.5L, t.source, t.cls}));
    if (t.zig_zag) {
        auto* zz = new TCheckBox(form.get());
        zz->SetChecked(true);
        zz->SetVisible(true);
        main_controls.ZigZag = zz;
        ASSERT_NO_FATAL_FAILURE(redesign());
    } else if (t.distributed) {
        dist_terminations = 1;
        TRg = static_cast<long double>(t.source);
        TRl = 1;
        Tnull = 4 * cutfr;
        // The design's own block carries the line terminations, as the main window fills it.
        gs.param.TRg = static_cast<double>(TRg);
        gs.param.TRl = static_cast<double>(TRl);
        ASSERT_NO_FATAL_FAILURE(redesign());
    } else {
        complex_tables();
    }
    synthesize_circuits(1);
    for (const auto& m : notices.notices) ADD_FAILURE() << m.title << " / " << m.line1;
    ASSERT_EQ(synthesis_ok, 1);
    const ladder_reference* ref = last_ladder_reference();
    ASSERT_NE(ref, nullptr);  // the run held its ladders to the design
    const long double bound = ladder_check_bound(ref->order);
    int checked = 0, dropped = 0;
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        if (!cir[k].val) {
            // A slot the run built and the check dropped keeps its elements.
            if (cir[k].nele > 0) ++dropped;
            continue;
        }
        ++checked;
        circuit a = cir[k];
        if (!(a.rg > 0.0L)) drive_from_ideal_source(a);
        EXPECT_LE(ladder_response_misfit(a, *ref), bound);
        EXPECT_GT(ladder_response_misfit(detuned(a), *ref), bound);
        if (t.type != 2) continue;
        // Outside the program's reference: the Butterworth closed form at the band the ladder
        // was built for (the distributed band pass and band stop at their warped edges), over
        // the response at its largest sample.
        const circuit m = ladder_test::analysed(a);
        const long double wc = cutfr, w0 = synth_w0, B = synth_bw;
        long double worst = 0, peak_got = 0, peak_want = 0;
        const long double f[] = {0.3L, 0.6L, 0.8L, 0.9L, 0.95L, 1.0L, 1.05L, 1.1L, 1.25L, 1.6L, 2.5L};
        for (long double r : f) {
            const long double w = r * (t.cls == fc::low_pass || t.cls == fc::high_pass ? wc : w0);
            const long double want = butterworth_shape(t.cls, n, w, wc, w0, B);
            const long double got = abs(m.transfer_at(w));
            if (want > peak_want) {
                peak_want = want;
                peak_got = got;
            }
        }
        for (long double r : f) {
            const long double w = r * (t.cls == fc::low_pass || t.cls == fc::high_pass ? wc : w0);
            const long double want = butterworth_shape(t.cls, n, w, wc, w0, B);
            // (Relative down to 1e-9: the band stop's centre is its notch.)
            worst = std::max(worst, std::fabs(abs(m.transfer_at(w)) * peak_want / peak_got - want) /
                                        std::max(want, 1e-9L));
        }
        EXPECT_LE(worst, 1e-12L);
    }
    EXPECT_GE(checked, 2);
    if (t.refused) {
        // The variants of the ladder that misses (the series-first form, built for equal
        // resistances) are dropped, those of its partner handed over.
        EXPECT_GE(dropped, 2);
    } else {
        EXPECT_EQ(dropped, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TerminationKinds,
    ::testing::Values(kind_case{"DistributedLowPass", fc::low_pass, 2, 1.0, true, false},
                      kind_case{"DistributedHighPass", fc::high_pass, 2, 1.0, true, false},
                      kind_case{"DistributedBandPass", fc::band_pass, 2, 1.0, true, false},
                      kind_case{"DistributedBandStop", fc::band_stop, 2, 1.0, true, false},
                      kind_case{"DistributedEllipticBandPass", fc::band_pass, 6, 1.0, true, false},
                      kind_case{"DistributedChebyshevHighPass", fc::high_pass, 3, 1.0, true, false},
                      kind_case{"ComplexLowPass", fc::low_pass, 2, 1.0, false, false},
                      kind_case{"ComplexBandPass", fc::band_pass, 2, 1.0, false, false},
                      kind_case{"ComplexEllipticLowPass", fc::low_pass, 6, 1.0, false, false},
                      kind_case{"ComplexUnequalButterworth", fc::low_pass, 2, 2.0, false, true},
                      kind_case{"ComplexUnequalEllipticBandPass", fc::band_pass, 6, 2.0, false, true},
                      kind_case{"DistributedButterworthSource2", fc::low_pass, 2, 2.0, true, false},
                      kind_case{"DistributedChebyshevSource2", fc::low_pass, 3, 2.0, true, false},
                      kind_case{"DistributedChebyshevSourceHalf", fc::low_pass, 3, 0.5, true, false},
                      kind_case{"DistributedEllipticSource2", fc::low_pass, 6, 2.0, true, false},
                      kind_case{"ZigZagBandPass", fc::band_pass, 2, 1.0, false, false, true},
                      kind_case{"ZigZagEllipticBandPass", fc::band_pass, 6, 1.0, false, false, true},
                      kind_case{"ZigZagEllipticBandPassSource2", fc::band_pass, 6, 2.0, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace termination_kinds_check_file

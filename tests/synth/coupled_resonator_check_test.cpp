// The coupled-resonator forms of a band pass are narrow-band approximations of its ladder: the
// variant run hands over only the forms that keep the design's response in its pass band and at
// its edges within half a decibel, and keeps the reason for each form it refused. Narrow bands
// are delivered, wide bands and a detuned form refused; a delivered form is held to the
// Butterworth closed form, written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "circuit/open_load.h"
#include "chain_design.h"
#include "export/lumped_netlist.h"
#include "graph/circuit_response.h"
#include "support/ngspice_run.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/specification.h"
#include "ladder_synthesis_support.h"
#include "synth/ladder_synthesis.h"
#include "synth/response_check.h"
#include "synth/variant_synthesis.h"

namespace coupled_resonator_check_file {

namespace {

using ladder_test::chain_case;
using ladder_test::ChainDesign;
using fc = ladder_test::filter_class;

// Attenuation in dB of the Butterworth band pass of order n, centre w0 and width B, in closed
// form: 10 log10(1 + x^2n) with x = (w^2 - w0^2) / (w B).
long double butterworth_db(int n, long double w, long double w0, long double B)
{
    const long double x = (w * w - w0 * w0) / (w * B);
    return 10.0L * std::log10(1.0L + std::pow(x * x, static_cast<long double>(n)));
}

// One resonator 2 % off, the one nearest the middle of the ladder (loaded least, tuned most
// sharply): a capacitor beside an inductor with which it resonates near the centre (1 rad/s),
// or a tank element tuned there; its capacitance is raised by 2 %. False when the form has none.
bool detune_middle_resonator(circuit& d)
{
    const auto near_centre = [](long double l, long double c) { return std::fabs(l * c - 1.0L) < 0.3L; };
    int at = 0;
    bool tank = false;
    for (int i = 1; i <= d.nele; ++i) {
        bool resonator = false;
        if (d.typ[i] == circuit::compound) {
            resonator = near_centre(d.tl[i], d.tc[i]);
        } else if (d.typ[i] == circuit::capacitor) {
            for (int j : {i - 1, i + 1})
                if (j >= 1 && j <= d.nele && d.typ[j] == circuit::inductor && near_centre(d.siz[j], d.siz[i]))
                    resonator = true;
        }
        if (resonator && (at == 0 || std::abs(2 * i - d.nele) < std::abs(2 * at - d.nele))) {
            at = i;
            tank = d.typ[i] == circuit::compound;
        }
    }
    if (at == 0) return false;
    (tank ? d.tc[at] : d.siz[at]) *= 1.02L;
    return true;
}

// The form's name as the window's parameter box gives it.
const char* resonator_form_name_for_test(int v)
{
    static const char* const names[variant_count] = {
        "C Coupled", "L Coupled", "C, End Coupled", "L, End Coupled", "C, Swap End LC",
        "L, Swap End LC", "M, Swap End LC", "M Coupled", "M, End Coupled"};
    return names[v];
}

struct band_case {
    const char* name;
    int type;              // 2 Butterworth, 3 Chebyshev I (0.5 dB)
    long double fraction;  // band width over centre
    int delivered;         // forms handed over (of the eighteen of slots 1 and 2)
    int refused;           // forms refused with their reason
};

void PrintTo(const band_case& c, std::ostream* os)
{
    *os << c.name;
}

class ResonatorForms : public ChainDesign {
protected:
    ResonatorForms()
    {
        for (circuit& c : cir) c.clear();
        range_regraph = 0;
        variant_controls = variant_control_links{};
    }
    ~ResonatorForms() override
    {
        for (circuit& c : cir) c.clear();
        for (int v = 0; v < variant_count; ++v)
            for (int r = 0; r < role_count; ++r)
                for (circuit& c : design_objects().variant_table(static_cast<circuit_variant>(v),
                                                                 static_cast<circuit_role>(r)))
                    c.clear();
    }
    void run(int type, long double fraction)
    {
        ASSERT_NO_FATAL_FAILURE(design(chain_case{"band", type, 5, 0.5L, 1.5L, 1.0, fc::band_pass}));
        transfer_test::set_band(1.0, static_cast<double>(fraction));
        ASSERT_NO_FATAL_FAILURE(redesign());
        synthesize_circuits(1);
        ASSERT_EQ(synthesis_ok, 1);
    }
    static circuit& form(int v, int k, circuit_role r = role_working)
    {
        return design_objects().variant_table(static_cast<circuit_variant>(v), r)[k];
    }
    // The form analysed as the check analyses it.
    static circuit analysed(const circuit& c)
    {
        circuit a = c;
        if (!(a.rg > 0.0L)) drive_from_ideal_source(a);
        analyse_alone(a);
        return a;
    }
};

class ResonatorFormCheck : public ResonatorForms, public ::testing::WithParamInterface<band_case> {};

TEST_P(ResonatorFormCheck, NarrowBandsAreDeliveredWideBandsRefusedWithTheReason)
{
    const band_case& t = GetParam();
    ASSERT_NO_FATAL_FAILURE(run(t.type, t.fraction));
    const ladder_reference* ref = last_ladder_reference();
    ASSERT_NE(ref, nullptr);
    int delivered = 0, refused = 0, detuned = 0;
    for (int v = 0; v < variant_count; ++v)
        for (int k = 1; k <= 8; ++k) {
            SCOPED_TRACE(testing::Message() << "variant " << v << " slot " << k);
            const resonator_refusal why = coupled_resonator_refusal(static_cast<circuit_variant>(v), k);
            if (!why.title.empty()) {
                ++refused;
                // A refused form is gone from every record of its slot.
                for (int r = 0; r < role_count; ++r) {
                    EXPECT_FALSE(form(v, k, static_cast<circuit_role>(r)).val);
                    EXPECT_LT(form(v, k, static_cast<circuit_role>(r)).nele, 1);
                }
                EXPECT_EQ(why.title.rfind("The Coupled Resonator Ladder (", 0), 0u) << why.title;
                EXPECT_NE(why.title.find(" Misses the Design's "), std::string::npos) << why.title;
                EXPECT_NE(why.title.find(" dB at "), std::string::npos) << why.title;
                EXPECT_EQ(why.line, "A Narrower Band or Another Form Is Needed");
                continue;
            }
            const circuit& c = form(v, k);
            if (!c.val || c.nele < 1) continue;
            ++delivered;
            EXPECT_TRUE(pass_band_meets(band_pass_pass_band_fit(analysed(c), *ref)));
            // Held at the level it gives at the centre it meets the design as fitted; held at a
            // level 0.6 dB above (a form that lost that much to its terminations) it misses
            // inside the band by at least that much.
            const long double own = band_pass_centre_s21(analysed(c), *ref);
            EXPECT_GT(own, 0.0L);
            // Into the open load (the source times 1e15, as a design holds it) there is no |S21|
            // to hold a form at: the level is fitted at the centre instead.
            circuit open = c;
            open.rl = calvera::loads::open_load(open.rg, 0.0L);
            EXPECT_EQ(band_pass_centre_s21(analysed(open), *ref), 0.0L);
            if (own > 0.0L) {
                EXPECT_TRUE(pass_band_meets(band_pass_pass_band_fit(analysed(c), *ref, own)));
                const pass_band_fit off = band_pass_pass_band_fit(analysed(c), *ref, own * std::pow(10.0L, 0.6L / 20.0L));
                EXPECT_FALSE(pass_band_meets(off));
                EXPECT_GE(off.inside_db, 0.6L - 1e-9L);
            }
            // One resonator 2 % off is more than a narrow band forgives.
            circuit d = c;
            if (t.fraction <= 0.02L && detune_middle_resonator(d)) {
                ++detuned;
                EXPECT_FALSE(pass_band_meets(band_pass_pass_band_fit(analysed(d), *ref)));
            }
        }
    EXPECT_EQ(delivered, t.delivered);
    EXPECT_EQ(refused, t.refused);
    // (The mutually coupled forms hold no plain resonator to detune.)
    if (t.fraction <= 0.02L) { EXPECT_GE(detuned, 12); }
}

// Measured misses (pass band inside / at the edges, the best and the worst form): Butterworth 5
// at 1 % 0.05-0.07 / 0.09-0.18 dB, 2 % 0.11-0.15 / 0.19-0.37, 5 % 0.30-0.42 / 0.53-0.99, 10 %
// 0.68 and more inside, 1.2-2.2 at the edges; Chebyshev I 0.5 dB at 5 %: 0.09-0.15 inside,
// 0.70-1.12 at the edges (the "Swap End LC" forms refused).
INSTANTIATE_TEST_SUITE_P(Bands, ResonatorFormCheck,
                         ::testing::Values(band_case{"Butterworth1", 2, 0.01L, 18, 0},
                                           band_case{"Butterworth2", 2, 0.02L, 18, 0},
                                           band_case{"Butterworth5", 2, 0.05L, 18, 0},
                                           band_case{"Butterworth10", 2, 0.10L, 0, 18},
                                           band_case{"Butterworth20", 2, 0.20L, 0, 18},
                                           band_case{"Butterworth40", 2, 0.40L, 0, 18},
                                           band_case{"Chebyshev2", 3, 0.02L, 18, 0},
                                           band_case{"Chebyshev5", 3, 0.05L, 12, 6},
                                           band_case{"Chebyshev20", 3, 0.20L, 0, 18}),
                         [](const ::testing::TestParamInfo<band_case>& i) { return std::string(i.param.name); });

// A delivered form keeps the held form as its restore copy (what the lumped window's "Restore"
// brings back); and every record of a form is held, not only the working one: a balanced record
// that misses (as a design file's reader could lay one out) takes the whole form with it, with
// the reason, while the other forms of the slot stay delivered.
TEST_F(ResonatorFormCheck, EveryRecordOfAFormIsHeldAndADeliveredFormKeepsItsRestoreCopy)
{
    ASSERT_NO_FATAL_FAILURE(run(2, 0.02L));
    for (int v = 0; v < variant_count; ++v) {
        SCOPED_TRACE(testing::Message() << "variant " << v);
        const circuit& c = form(v, 1);
        const circuit& restore = form(v, 1, role_def);
        ASSERT_TRUE(c.val);
        EXPECT_TRUE(restore.val);
        EXPECT_EQ(restore.defdat, 1);
        ASSERT_EQ(restore.nele, c.nele);
        for (int i = 1; i <= c.nele; ++i) {
            EXPECT_EQ(restore.typ[i], c.typ[i]) << i;
            EXPECT_EQ(restore.siz[i], c.siz[i]) << i;
            EXPECT_EQ(restore.tl[i], c.tl[i]) << i;
            EXPECT_EQ(restore.tc[i], c.tc[i]) << i;
        }
    }
    circuit detuned = form(variant_res, 1);
    ASSERT_TRUE(detune_middle_resonator(detuned));
    form(variant_res, 1, role_b) = detuned;
    check_reopened_resonator_forms(1);
    const resonator_refusal why = coupled_resonator_refusal(variant_res, 1);
    EXPECT_EQ(why.title.rfind("The Coupled Resonator Ladder (C Coupled) Misses the Design's ", 0), 0u) << why.title;
    for (int r = 0; r < role_count; ++r) EXPECT_LT(form(variant_res, 1, static_cast<circuit_role>(r)).nele, 1) << r;
    for (int v = 1; v < variant_count; ++v) {
        EXPECT_TRUE(coupled_resonator_refusal(static_cast<circuit_variant>(v), 1).title.empty()) << v;
        EXPECT_TRUE(form(v, 1).val) << v;
    }
}

// Outside the program's analysis: the delivered 2 % Butterworth form's netlist as written, run
// in ngspice, against the Butterworth closed form. The load voltage over its value at the centre
// keeps the design's attenuation within the check's bounds; and ngspice agrees with the
// program's own analysis that the check used.
TEST_F(ResonatorFormCheck, DeliveredFormMeetsTheButterworthClosedFormInNgspice)
{
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    ASSERT_NO_FATAL_FAILURE(run(2, 0.02L));
    const circuit& c = form(variant_res, 1);
    ASSERT_TRUE(c.val);
    ASSERT_GT(c.nele, 3);
    ASSERT_GT(c.rg, 0.0L);
    netlist_graph_range range;
    range.Minf = 0.985;  // rad/s, the band 0.99 .. 1.01 and beside it
    range.Maxf = 1.015;
    range.Mint = 0;
    range.Maxt = 100;
    // Designators numbered as the window numbers them before it writes the netlist.
    circuit numbered = c;
    numbered.number_parts();
    std::vector<std::string> lines;
    write_netlist_analysis(numbered, range, lines);
    // As written, but for the sweep card: the window's decade sweep holds three points in so
    // narrow a range, so 401 points across it instead.
    std::string text;
    for (const std::string& l : lines)
        text += (l.rfind(".AC ", 0) == 0 ? std::string(".AC LIN 401 0.156767618946 0.161542267238") : l) + "\n";
    ASSERT_NE(text.find(".AC LIN 401"), std::string::npos) << text;
    const calvera::testing::batch_run spice = calvera::testing::run_as_written(text);
    ASSERT_EQ(spice.status, 0) << spice.log << text;
    const calvera::testing::raw_plot* ac = spice.plot("AC");
    ASSERT_NE(ac, nullptr) << text;
    const std::size_t save = text.find(".SAVE V(");
    ASSERT_NE(save, std::string::npos) << text;
    const int node = std::stoi(text.substr(save + 8));
    const auto* f = ac->vector("frequency");
    const auto* v = ac->vector("v(" + std::to_string(node) + ")");
    ASSERT_TRUE(f && v) << text;
    ASSERT_EQ(f->size(), 401u) << text;
    const auto rad = [f](std::size_t j) { return static_cast<long double>((*f)[j].real()) * 2 * M_PI; };
    // The centre's level, from the sample nearest 1 rad/s.
    std::size_t centre = 0;
    for (std::size_t j = 0; j < f->size(); ++j)
        if (std::fabs(rad(j) - 1) < std::fabs(rad(centre) - 1)) centre = j;
    ASSERT_LT(std::fabs(rad(centre) - 1), 1e-3L);
    const double level = std::abs((*v)[centre]);
    const circuit a = ladder_test::analysed(c);
    const long double own_level = abs(a.transfer_at(rad(centre)));
    double inside = 0, edge = 0, own = 0;
    int in_band = 0;
    for (std::size_t j = 0; j < f->size(); ++j) {
        const long double w = rad(j);
        const double got_db = -20 * std::log10(std::abs((*v)[j]) / level);
        // ngspice against the program's analysis, both over their centre level.
        own = std::max(own, std::fabs(got_db + 20 * std::log10(static_cast<double>(abs(a.transfer_at(w)) / own_level))));
        const long double x = std::fabs((w * w - 1) / (w * 0.02L));
        if (x > 1.0L) continue;
        ++in_band;
        const double miss = std::fabs(got_db - static_cast<double>(butterworth_db(5, w, 1, 0.02L)));
        (x > 0.95L ? edge : inside) = std::max(x > 0.95L ? edge : inside, miss);
    }
    EXPECT_GT(in_band, 100);
    EXPECT_LE(inside, static_cast<double>(pass_band_inside_tolerance_db));
    EXPECT_LE(edge, static_cast<double>(pass_band_edge_tolerance_db));
    EXPECT_LE(own, 1e-3);
    // The miss is real (a narrow-band form, not the ladder itself): a few tenths of a dB at the
    // edges, as the check measured.
    EXPECT_GT(edge, 0.05);
}

// The attenuation in dB of the classical low pass of order n at x in closed form: Butterworth
// 10 log10(1 + x^2n), Chebyshev I 10 log10(1 + e^2 T_n(x)^2) with e^2 = 10^(ripple / 10) - 1;
// and of its band pass about w0 with width B, at x = (w^2 - w0^2) / (w B).
long double low_pass_db(int type, int n, long double ripple_db, long double x)
{
    if (type == 2) return 10.0L * std::log10(1.0L + std::pow(x * x, static_cast<long double>(n)));
    const long double t = std::fabs(x) <= 1 ? std::cos(n * std::acos(x))
                                            : std::cosh(n * std::acosh(std::fabs(x))) * (x < 0 && n % 2 ? -1 : 1);
    return 10.0L * std::log10(1.0L + (std::pow(10.0L, ripple_db / 10) - 1) * t * t);
}

long double band_pass_db(int type, int n, long double ripple_db, long double w, long double w0, long double B)
{
    return low_pass_db(type, n, ripple_db, (w * w - w0 * w0) / (w * B));
}

// The closed forms against scipy's analog band passes (tools/band_pass_attenuation_reference.py:
// scipy.signal.butter / cheby1, btype "bandpass", at 1 GHz), inside the band, at its edges and
// beside it.
TEST(BandPassClosedForm, AgreesWithScipy)
{
    struct point {
        int type, n;
        double ripple, fraction, ratio, db;
    };
    const point table[] = {
        {2, 5, 0.0, 0.02, 1, 2.87202260643e-07},         {2, 5, 0.0, 0.02, 0.995, 0.00435234388199},
        {2, 5, 0.0, 0.02, 1.005, 0.00412885211141},      {2, 5, 0.0, 0.02, 0.98, 30.5477414767},
        {2, 5, 0.0, 0.02, 1.02, 29.6797975727},          {2, 5, 0.0, 0.02, 0.99004999875, 3.01029678264},
        {2, 5, 0.0, 0.02, 1.01004999875, 3.01030190355}, {3, 4, 0.1, 0.05, 1, 0.100000001085},
        {3, 4, 0.1, 0.05, 0.99, 0.000713612165876},      {3, 4, 0.1, 0.05, 1.01, 0.00044845780957},
        {3, 4, 0.1, 0.05, 0.975, 0.146058530672},        {3, 4, 0.1, 0.05, 1.025, 0.0659933295559},
        {3, 4, 0.1, 0.05, 0.95, 24.460912944},           {3, 4, 0.1, 0.05, 1.05, 22.4617199598},
        {3, 4, 0.1, 0.05, 0.975312451187, 0.0999999977942}, {3, 4, 0.1, 0.05, 1.02531245119, 0.0999999977471},
    };
    const long double w0 = 2 * M_PI * 1e9L;
    for (const point& p : table) {
        SCOPED_TRACE(testing::Message() << p.type << " " << p.ratio);
        const long double got = band_pass_db(p.type, p.n, p.ripple, p.ratio * w0, w0, p.fraction * w0);
        EXPECT_NEAR(static_cast<double>(got), p.db, 1e-5 + 1e-7 * p.db);
    }
}

struct outside_case {
    const char* name;
    int type, n;
    long double ripple_db, fraction;
    int delivered;  // forms of slots 1 and 2 handed over (of eighteen)
};
// Measured: Butterworth 5 at 2 %, all eighteen forms delivered, ngspice within 3.6e-5 dB of the
// window's analysis, 0.10-0.14 dB inside the band, 0.20-0.37 dB at the edges; Chebyshev I 0.1 dB
// order 4 at 5 %, the six "End Coupled" forms delivered (0.45 dB inside, 0.95 dB at the edges),
// the plain forms refused at the edges (1.13 dB), the "Swap End LC" forms of slot 1 not
// implementable and of slot 2 refused at the edges (1.35 dB).

void PrintTo(const outside_case& c, std::ostream* os)
{
    *os << c.name;
}

class ResonatorFormsAtOneGigahertz : public ResonatorForms,
                                     public ::testing::WithParamInterface<outside_case> {};

// Each coupled-resonator form the synthesis hands over for a narrow band at 1 GHz (every coupling
// kind, with and without "End Coupled" and "Swap End LC", in slots 1 and 2), and the two balanced
// forms the run lays out beside it: its netlist as
// written (the sweep card made a dense linear one over the band and its skirts, the transient
// cards left out) runs in one ngspice process; the load voltage follows the lumped window's own
// analysis of the form within 1e-3 dB, and, with its level fitted at the centre as the check fits
// it, keeps the design's attenuation in closed form within the check's bounds: 0.5 dB inside the
// band (|x| <= 0.9), 1 dB at both band edges. Forms that miss are refused with their reason.
TEST_P(ResonatorFormsAtOneGigahertz, DeliveredFormsMeetTheDesignInNgspice)
{
    const outside_case& t = GetParam();
    const long double w0 = 2 * M_PI * 1e9L, B = t.fraction * w0;
    ASSERT_NO_FATAL_FAILURE(design(chain_case{"band", t.type, t.n, t.ripple_db, 1.5L, 1.0, fc::band_pass}));
    if (t.type == 3) dbrip = -static_cast<double>(t.ripple_db);
    transfer_test::set_band(static_cast<double>(w0), static_cast<double>(B));
    ASSERT_NO_FATAL_FAILURE(redesign());
    synthesize_circuits(1);
    ASSERT_EQ(synthesis_ok, 1);
    const ladder_reference* ref = last_ladder_reference();
    ASSERT_NE(ref, nullptr);
    EXPECT_NEAR(static_cast<double>(ref->w0 / w0), 1.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(ref->bw / B), 1.0, 1e-12);
    // The prototype the forms are held to is the design's: its attenuation over that at 0
    // follows the closed form.
    ASSERT_NE(ref->prototype, nullptr);
    const long double p0 = ref->prototype->magnitude(complexl(0.0L, 0.0L));
    for (long double x : {0.25L, 0.5L, 0.75L, 0.9L, 1.0L, 1.5L})
        EXPECT_NEAR(static_cast<double>(20 * std::log10(p0 / ref->prototype->magnitude(complexl(0.0L, x)))),
                    static_cast<double>(low_pass_db(t.type, t.n, t.ripple_db, x) - low_pass_db(t.type, t.n, t.ripple_db, 0)),
                    1e-6)
            << x;
    // The design's band edges: w1 w2 = w0^2, w2 - w1 = B.
    const long double w2 = (B + std::sqrt(B * B + 4 * w0 * w0)) / 2, w1 = w0 * w0 / w2;
    const long double edge_want = band_pass_db(t.type, t.n, t.ripple_db, w1, w0, B);
    EXPECT_NEAR(static_cast<double>(edge_want), t.type == 2 ? 3.0103 : static_cast<double>(t.ripple_db), 1e-4);

    const double f_lo = static_cast<double>(w0 * (1 - 3 * t.fraction) / (2 * M_PI));
    const double f_hi = static_cast<double>(w0 * (1 + 3 * t.fraction) / (2 * M_PI));
    char sweep[96];
    std::snprintf(sweep, sizeof sweep, ".AC LIN 901 %.12g %.12g", f_lo, f_hi);
    netlist_graph_range range;
    range.Minf = static_cast<double>(w0 * (1 - 3 * t.fraction));
    range.Maxf = static_cast<double>(w0 * (1 + 3 * t.fraction));
    range.Mint = 0;
    range.Maxt = 1e-6;
    std::vector<std::string> decks, vectors, names;
    std::vector<const circuit*> forms;
    int delivered = 0, refused = 0;
    for (int k = 1; k <= 2; ++k)
        for (int v = 0; v < variant_count; ++v) {
            SCOPED_TRACE(testing::Message() << "variant " << v << " slot " << k);
            const resonator_refusal why = coupled_resonator_refusal(static_cast<circuit_variant>(v), k);
            const circuit& c = form(v, k);
            if (!why.title.empty()) {
                ++refused;
                EXPECT_LT(c.nele, 1);
                if (why.title.find(" Is Not Implementable") != std::string::npos) {
                    EXPECT_EQ(why.line, "Use a Narrower Band or Another Form");
                } else {
                    // A miss at the band edges is named at one of the design's edge frequencies,
                    // by more than the edge bound.
                    const std::size_t by = why.title.find(" Misses the Design's Band Edge by ");
                    ASSERT_NE(by, std::string::npos) << why.title;
                    const std::size_t at = why.title.find(" dB at ");
                    ASSERT_NE(at, std::string::npos) << why.title;
                    EXPECT_GT(std::stod(why.title.substr(by + 34, at - by - 34)),
                              static_cast<double>(pass_band_edge_tolerance_db))
                        << why.title;
                    const long double named = std::stold(why.title.substr(at + 7));
                    EXPECT_LT(std::min(std::fabs(named / w1 - 1), std::fabs(named / w2 - 1)), 1e-3L) << why.title;
                    EXPECT_EQ(why.line, "A Narrower Band or Another Form Is Needed");
                }
                std::printf("[ refused  ] %s slot %d: %s\n", resonator_form_name_for_test(v), k, why.title.c_str());
                continue;
            }
            ASSERT_TRUE(c.val);
            ASSERT_GT(c.nele, 3);
            ASSERT_GT(c.rg, 0.0L);
            ++delivered;
            // The form, and the "Balance" and "Balance 1" forms the run laid out beside it
            // (their sections coupled only magnetically in the M forms).
            const circuit* const shown[] = {&c, &form(v, k, role_b), &form(v, k, role_2b)};
            static const char* const role_names[] = {"", " Balance", " Balance 1"};
            for (int r = 0; r < 3; ++r) {
                const circuit& x = *shown[r];
                ASSERT_TRUE(x.val) << r;
                ASSERT_GT(x.nele, 3) << r;
                std::vector<std::string> lines;
                write_netlist_analysis(x, range, lines);
                std::string deck, out;
                for (const std::string& l : lines) {
                    if (l.rfind(".TRAN", 0) == 0 || l.rfind(".PLOT TRAN", 0) == 0) continue;
                    if (l.rfind(".PLOT AC VDB(", 0) == 0) out = l.substr(13, l.find(')') - 13);
                    deck += (l.rfind(".AC ", 0) == 0 ? std::string(sweep) : l) + "\n";
                }
                ASSERT_FALSE(out.empty()) << deck;
                ASSERT_NE(deck.find(sweep), std::string::npos) << deck;
                // Only the balanced mutually coupled forms have sections without a direct-current
                // path to ground, and only they get resistors to ground for them.
                const bool mutual = v == variant_Mres || v == variant_EMres || v == variant_ESMres;
                EXPECT_EQ(deck.find("\nRdc") != std::string::npos, mutual && r > 0) << deck;
                decks.push_back(deck);
                vectors.push_back("v(" + out + ")");
                forms.push_back(&x);
                names.push_back(std::string(resonator_form_name_for_test(v)) + " slot " + std::to_string(k) +
                                role_names[r]);
            }
        }
    EXPECT_EQ(delivered, t.delivered);
    EXPECT_EQ(refused, 18 - t.delivered);
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    const calvera::testing::run_batch_result spice = calvera::testing::run_batch(decks, vectors);
    for (std::size_t i = 0; i < forms.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const std::vector<std::vector<double>>& rows = spice.runs[i].rows;
        ASSERT_EQ(rows.size(), 901u) << spice.log << decks[i];
        const port_analysis window = lumped_port_analysis(*forms[i]);
        const auto rad = [](double hz) { return static_cast<long double>(hz) * 2 * M_PI; };
        // The sample nearest the centre (the middle of the symmetric sweep).
        const std::size_t centre = rows.size() / 2;
        ASSERT_LT(std::fabs(rad(rows[centre][0]) / w0 - 1), 1e-9L);
        const double level = std::hypot(rows[centre][1], rows[centre][2]);
        const long double own_level = abs(window(rad(rows[centre][0])).h);
        const double want_centre = static_cast<double>(band_pass_db(t.type, t.n, t.ripple_db, w0, w0, B));
        std::vector<double> got_db(rows.size());
        double own = 0, inside = 0;
        for (std::size_t j = 0; j < rows.size(); ++j) {
            const long double w = rad(rows[j][0]);
            const double spice_db = -20 * std::log10(std::hypot(rows[j][1], rows[j][2]) / level);
            const double window_db = static_cast<double>(-20 * std::log10(abs(window(w).h) / own_level));
            if (spice_db < 60) own = std::max(own, std::fabs(spice_db - window_db));
            got_db[j] = spice_db + want_centre;
            const long double x = std::fabs((w * w - w0 * w0) / (w * B));
            if (x <= 0.9L)
                inside = std::max(inside, std::fabs(got_db[j] - static_cast<double>(band_pass_db(t.type, t.n, t.ripple_db,
                                                                                                 w, w0, B))));
        }
        // At the band edges, between the two samples about each.
        const auto at = [&](long double w) {
            const double step = (rows.back()[0] - rows.front()[0]) / (rows.size() - 1);
            const double u = (static_cast<double>(w / (2 * M_PI)) - rows.front()[0]) / step;
            const std::size_t j = static_cast<std::size_t>(u);
            return got_db[j] + (got_db[j + 1] - got_db[j]) * (u - static_cast<double>(j));
        };
        const double edge = std::max(std::fabs(at(w1) - static_cast<double>(edge_want)),
                                     std::fabs(at(w2) - static_cast<double>(edge_want)));
        std::printf("[ measured ] %s: ngspice - window %.2e dB, inside %.3f dB, edges %.3f dB (%.3f / %.3f dB)\n",
                    names[i].c_str(), own, inside, edge, at(w1), at(w2));
        // The balanced forms too: their coils across the rails close inductor loops off ground,
        // which the netlist closes with zero-volt sources (a 1e-9-ohm dummy resistor there gave
        // the "L, Swap End LC" balanced form of slot 1 5.3e-3 dB).
        EXPECT_LE(own, 1e-3) << decks[i];
        EXPECT_LE(inside, static_cast<double>(pass_band_inside_tolerance_db));
        EXPECT_LE(edge, static_cast<double>(pass_band_edge_tolerance_db));
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, ResonatorFormsAtOneGigahertz,
                         ::testing::Values(outside_case{"Butterworth5At2Percent", 2, 5, 0, 0.02L, 18},
                                           outside_case{"Chebyshev4At5Percent", 3, 4, 0.1L, 0.05L, 6}),
                         [](const ::testing::TestParamInfo<outside_case>& i) { return std::string(i.param.name); });

// The part names of a netlist's element lines (the first word of each line that is no card,
// comment or continuation), upper-cased as SPICE reads them.
std::vector<std::string> part_names(const std::vector<std::string>& lines)
{
    std::vector<std::string> names;
    for (const std::string& l : lines) {
        if (l.empty() || l[0] == '.' || l[0] == '*' || l[0] == '+') continue;
        std::string name = l.substr(0, l.find(' '));
        for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        names.push_back(name);
    }
    return names;
}

// Every delivered form of a 2 % Butterworth band pass, written as the synthesis hands it over
// (its parts never numbered by a window): each netlist names every part once, and all of them
// run in one ngspice process as written (only their transient cards left out, the run compares
// frequency responses), their load voltage following the program's own analysis of the form.
TEST_F(ResonatorFormCheck, FormsWrittenUnnumberedNameEachPartOnceAndRunInNgspice)
{
    ASSERT_NO_FATAL_FAILURE(run(2, 0.02L));
    netlist_graph_range range;
    range.Minf = 0.97;  // rad/s: the band and its skirts down to about 50 dB
    range.Maxf = 1.03;
    range.Mint = 0;
    range.Maxt = 100;
    std::vector<std::string> decks, vectors;
    std::vector<circuit> analysed_forms;
    for (int v = 0; v < variant_count; ++v) {
        SCOPED_TRACE(testing::Message() << "variant " << v);
        const circuit& c = form(v, 1);
        ASSERT_TRUE(c.val);
        ASSERT_GT(c.nele, 3);
        std::vector<std::string> lines;
        write_netlist_analysis(c, range, lines);
        std::vector<std::string> names = part_names(lines);
        ASSERT_GT(names.size(), 5u);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << calvera::testing::netlist_text_of(lines);
        std::string deck, node;
        for (const std::string& l : lines) {
            if (l.rfind(".TRAN", 0) == 0 || l.rfind(".PLOT TRAN", 0) == 0) continue;
            if (l.rfind(".SAVE V(", 0) == 0) node = l.substr(8, l.find(')') - 8);
            deck += l + "\n";
        }
        ASSERT_FALSE(node.empty()) << deck;
        decks.push_back(deck);
        vectors.push_back("v(" + node + ")");
        analysed_forms.push_back(analysed(c));
    }
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    const calvera::testing::run_batch_result spice = calvera::testing::run_batch(decks, vectors);
    EXPECT_EQ(spice.log.find("already exists"), std::string::npos) << spice.log;
    for (std::size_t i = 0; i < decks.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "variant " << i);
        const std::vector<std::vector<double>>& rows = spice.runs[i].rows;
        ASSERT_GE(rows.size(), 3u) << spice.log << decks[i];
        // Level of each over its first point: ngspice and the program's analysis alike.
        const auto own = [&](double hz) { return abs(analysed_forms[i].transfer_at(hz * 2 * M_PI)); };
        const double first = std::hypot(rows[0][1], rows[0][2]);
        const long double own_first = own(rows[0][0]);
        for (const std::vector<double>& r : rows) {
            ASSERT_EQ(r.size(), 3u);
            const double got = 20 * std::log10(std::hypot(r[1], r[2]) / first);
            const double want = static_cast<double>(20 * std::log10(own(r[0]) / own_first));
            EXPECT_NEAR(got, want, 1e-3) << r[0] << " Hz";
        }
    }
}

}  // namespace

}  // namespace coupled_resonator_check_file

namespace coupled_resonator_check_file {

// The statement of a delivered form's edges: two decimals, the lower edge first, a level that
// rounds to zero written 0.00 (not -0.00); nothing for levels not measured.
TEST(ResonatorEdgeStatement, StatesBothEdgesAndTheDesignedLevel)
{
    struct row {
        band_edge_levels e;
        const char* want;
    };
    const row table[] = {
        {{true, -0.0108L, -0.3339L, -0.1L}, "Lower / Upper Edge -0.01 / -0.33 dB Where -0.10 dB Is Designed"},
        {{true, -3.7167L, -2.4144L, -3.0103L}, "Lower / Upper Edge -3.72 / -2.41 dB Where -3.01 dB Is Designed"},
        {{true, -0.0049L, -0.7805L, -0.1L}, "Lower / Upper Edge 0.00 / -0.78 dB Where -0.10 dB Is Designed"},
        {{true, 0.0123L, -1.005L, -0.5L}, "Lower / Upper Edge 0.01 / -1.00 dB Where -0.50 dB Is Designed"},
    };
    for (const row& r : table) {
        const std::vector<std::string> got = resonator_edge_statement(r.e);
        ASSERT_EQ(got.size(), 1u) << r.want;
        EXPECT_EQ(got[0], r.want);
    }
    EXPECT_TRUE(resonator_edge_statement(band_edge_levels{}).empty());
}

}  // namespace coupled_resonator_check_file

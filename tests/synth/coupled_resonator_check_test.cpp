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

#include "chain_design.h"
#include "export/lumped_netlist.h"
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

class ResonatorFormCheck : public ChainDesign, public ::testing::WithParamInterface<band_case> {
protected:
    ResonatorFormCheck()
    {
        for (circuit& c : cir) c.clear();
        range_regraph = 0;
        variant_controls = variant_control_links{};
    }
    ~ResonatorFormCheck() override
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

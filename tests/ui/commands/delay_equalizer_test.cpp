// "Delay Equalize" through the main window: "Frequency Resp." of a low or band pass with the box ticked
// shows the filter cascaded with the fitted all-pass network. Each row of the table
// (tools/delay_equalizer_reference.py: the filter from scipy.signal, the least-squares network
// from scipy.optimize over the same samples) holds the filter's delay spread, which the plain
// design must give (the same filter), and scipy's optimum, which the program's network must reach
// within 3 %; the frequency window states the spread of the G(s) it shows. Entries that cannot
// be met end in one notice saying why and no window.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "approx/delay_equalizer.h"
#include "active/records.h"
#include "approx/delay_equalizer_design.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "graph/spec_summary.h"
#include "numeric/notice.h"
#include "ui/graphs/frequency_window.h"
#include "ui/main_window/result_windows.h"
#include "../spec_edits_support.h"

namespace delay_equalizer_test_file {

struct reference_row {
    const char* kind;
    int order;
    double ripple;
    int equaliser;
    bool pass_band;
    double level;
    double width;  // a band pass of this width about 1 rad/s; 0: a low pass
    double band_lo, band_top;
    double filter_stdev, filter_dif;
    double optimum_stdev, optimum_dif;
};

const reference_row reference_rows[] = {
#include "delay_equalizer_reference.inc"
};

class recording_sink final : public NoticeSink {
public:
    recording_sink() : previous_(set_notice_sink(this)) {}
    ~recording_sink() override { set_notice_sink(previous_); }
    recording_sink(const recording_sink&) = delete;
    recording_sink& operator=(const recording_sink&) = delete;
    std::vector<notice> notices;
    void show(const notice& n) override { notices.push_back(n); }
    void significant_error() override { ADD_FAILURE() << "significant error " << ifailpont; }

private:
    NoticeSink* previous_;
};

class DelayEqualizer : public SpecEditTest {
protected:
    // The design of a row typed into the main window, the box set as asked.
    void enter(const std::string& type, int order, double ripple, bool equalise, const std::string& nequ,
               bool pass_band, const std::string& level, double width = 0) {
        click(m->HiLoPass, width > 0 ? "Band Pass" : "Low Pass");
        refresh();
        click(m->FilType, type);
        refresh();
        type_text(m->Order, std::to_string(order));
        type_text(m->F1, "1");
        if (width > 0) {
            // Centre and width: the edges geometric about the centre, as scipy's band pass.
            select(m->BWcorners, "Center Freq");
            cenfreq = 1;
            refresh();
            char w[32];
            std::snprintf(w, sizeof w, "%.17g", width);
            type_text(m->F2, w);
            type_text(m->F1, "1");
        }
        if (m->Ripple->Visible()) type_text(m->Ripple, std::to_string(ripple));
        m->Equal->SetChecked(equalise);
        refresh();
        if (equalise) {
            type_text(m->Nequ, nequ);
            m->Equw->SetChecked(pass_band);
            refresh();
            if (!pass_band) type_text(m->Equdb, level);
        }
        gs.val = 0;
        refresh();
    }
    TFreqGraf* frequency_window() {
        minf = 0.01;
        maxf = 100;
        logdef = 1;
        m->FreqI->Click();
        TFreqGraf* w = m->ContFreqWindow.get();
        return w != nullptr && w->Visible() && w->current().val ? w : nullptr;
    }
};

// The spread of the shown G(s) over the band: sampled from the whole function's coefficients,
// not from the sections the fit worked on.
delay_spread whole_function_spread(const delay_band& band) {
    std::vector<long double> t;
    for (int i = 0; i < delay_band_samples; ++i)
        t.push_back(gs.group_delay_at(band.lo + (band.hi - band.lo) * i / (delay_band_samples - 1)));
    long double mean = 0;
    for (long double v : t) mean += v;
    mean /= t.size();
    long double q = 0, lo = t[0], hi = t[0];
    for (long double v : t) {
        q += (v - mean) * (v - mean);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return {mean, std::sqrt(q / t.size()), hi - lo};
}

// True when scipy's optimum for this row is, within 1e-6, that of the same filter and band with
// an equaliser of one order less: the extra section then adds nothing.
bool adds_nothing_by_scipy(const reference_row& r) {
    for (const reference_row& q : reference_rows)
        if (std::string(q.kind) == r.kind && q.order == r.order && q.ripple == r.ripple && q.pass_band == r.pass_band &&
            q.level == r.level && q.width == r.width && q.equaliser == r.equaliser - 1 &&
            std::fabs(q.optimum_stdev - r.optimum_stdev) <= 1e-6 * q.optimum_stdev)
            return true;
    return false;
}

TEST_F(DelayEqualizer, ReachesTheLeastSquaresOptimumAndStatesTheSpreadItShows) {
    recording_sink sink;
    for (const reference_row& r : reference_rows) {
        const std::string type = std::string(r.kind) == "butter" ? "Butterworth" : "Chebyshev I";
        SCOPED_TRACE(type + (r.width > 0 ? " band pass " : " ") + std::to_string(r.order) + ", equaliser " + std::to_string(r.equaliser) +
                     (r.pass_band ? ", pass band" : ", to " + std::to_string(r.level) + " dB"));
        // The plain filter: scipy's.
        enter(type, r.order, r.ripple, false, "", true, "", r.width);
        ASSERT_NE(frequency_window(), nullptr);
        EXPECT_EQ(gs.param.equal, 0);
        const delay_band band{r.band_lo, r.band_top};
        const delay_spread plain = delay_spread_over(gsmp, band);
        EXPECT_NEAR(plain.stdev, r.filter_stdev, 1e-6 * r.filter_stdev);
        EXPECT_NEAR(plain.dif, r.filter_dif, 1e-6 * r.filter_dif);
        const int plain_order = gs.den.or;
        EXPECT_FALSE(frequency_window()->current().equal);

        // Equalised.
        char level[32];
        std::snprintf(level, sizeof level, "%.17g", r.level);
        enter(type, r.order, r.ripple, true, std::to_string(r.equaliser), r.pass_band, level, r.width);
        if (adds_nothing_by_scipy(r)) {
            // scipy's optimum of this order is that of one order less: the entry is refused.
            EXPECT_EQ(frequency_window(), nullptr);
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0].line1, "A Delay Equalizer of Order " + std::to_string(r.equaliser) +
                                                 " Gives Nothing Over Order " + std::to_string(r.equaliser - 1));
            sink.notices.clear();
            if (m->ContFreqWindow.get() != nullptr) m->ContFreqWindow->Close();
            continue;
        }
        TFreqGraf* w = frequency_window();
        ASSERT_NE(w, nullptr);
        for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
        sink.notices.clear();
        ASSERT_EQ(gs.param.equal, 1);
        EXPECT_EQ(gs.den.or, plain_order + r.equaliser);
        delay_band found;
        ASSERT_TRUE(equaliser_band(gsmp, r.width > 0, r.pass_band, r.level, 1, bw1, bw2, found));
        EXPECT_NEAR(found.lo, r.band_lo, 1e-9 * r.band_top);
        EXPECT_NEAR(found.hi, r.band_top, 1e-9 * r.band_top);
        const delay_spread got = whole_function_spread(band);
        EXPECT_LE(got.stdev, 1.03 * r.optimum_stdev) << "scipy's optimum " << r.optimum_stdev;
        EXPECT_LT(got.stdev, r.filter_stdev);
        // The window's note: the spread of the function it shows.
        const data& d = w->current();
        EXPECT_TRUE(d.equal);
        EXPECT_NEAR(d.stdev, got.stdev, 1e-9 * got.stdev);
        EXPECT_NEAR(d.dif, got.dif, 1e-9 * got.dif);
        // |G| is the filter's: the network is all-pass.
        for (const double x : {0.1, 0.5, 0.9, 2.0, 5.0})
            EXPECT_NEAR(gs.magnitude(complexl(0, x)) / std::sqrt(1.0), gsmp.magnitude_jw(x), 1e-9);
        // The design block says so.
        bool row = false;
        for (const summary_row& s : build_spec_summary(gs.param, false).rows)
            row = row || s.text.rfind("Equalization Order = " + std::to_string(r.equaliser), 0) == 0;
        EXPECT_TRUE(row);
    }
}

struct refusal_row {
    const char* name;
    const char* nequ;
    bool pass_band;
    const char* level;
    const char* line1;
};

TEST_F(DelayEqualizer, EntriesThatCannotBeMetAreRefusedWithTheirReason) {
    const refusal_row rows[] = {
        {"order 0", "0", true, "", "Order of Delay Equalizer Must Be at Least 1"},
        {"order 21", "21", true, "", "Maximum Order of"},
        {"a level the filter never reaches", "2", false, "400", "The Filter Never Falls 400 dB Below Its Pass Band"},
    };
    for (const refusal_row& r : rows) {
        SCOPED_TRACE(r.name);
        recording_sink sink;
        enter("Butterworth", 5, 0, true, r.nequ, r.pass_band, r.level);
        EXPECT_EQ(frequency_window(), nullptr);
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0].line1.rfind(r.line1, 0), 0u) << sink.notices[0].line1;
        if (m->ContFreqWindow.get() != nullptr) m->ContFreqWindow->Close();
    }
}

}  // namespace delay_equalizer_test_file

namespace delay_equalizer_test_file {

// "Synthesize Filter" of an equalised design builds the filter's own ladder followed by the
// network's all-pass sections (one for each second-order section, one for the first-order one),
// and the ideal windows afterwards show the equalised G(s) again.
TEST_F(DelayEqualizer, TheLadderIsTheFiltersWithTheEqualizersSectionsAndTheIdealDesignStaysEqualised) {
    recording_sink sink;
    type_text(m->GenResistor, "50");
    type_text(m->LoadResistor, "50");
    enter("Butterworth", 5, 0, false, "", true, "");
    m->DrawCircuit->Click();
    ASSERT_TRUE(cir[1].val);
    const circuit plain = cir[1];
    enter("Butterworth", 5, 0, true, "4", true, "");
    ASSERT_NE(frequency_window(), nullptr);
    ASSERT_EQ(gs.param.equal, 1);
    m->DrawCircuit->Click();
    ASSERT_TRUE(cir[1].val);
    EXPECT_EQ(plain.npas, 0);
    EXPECT_EQ(cir[1].npas, 2);
    EXPECT_EQ(cir[1].nele, plain.nele + 3 * 2);
    for (int i = 1; i <= plain.nele; ++i) EXPECT_NEAR(cir[1].siz[i], plain.siz[i], 1e-12 * plain.siz[i]) << i;
    EXPECT_EQ(cir[1].param.equal, 1);
    // The open window still shows the equalised design, and computed again it is the same.
    ASSERT_NE(m->ContFreqWindow.get(), nullptr);
    EXPECT_TRUE(m->ContFreqWindow->current().equal);
    m->ContFreqWindow->current().val = 0;
    TFreqGraf* w = frequency_window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gs.param.equal, 1);
    EXPECT_EQ(gs.den.or, 5 + 4);
    EXPECT_TRUE(w->current().equal);
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
}

// A circuit command builds the filter without its equaliser for as long as it runs, and the
// equaliser is back on every way out: after resume, at the end of a command nested in another
// (the outer one still runs without it), and when an exception leaves the command.
TEST_F(DelayEqualizer, ACircuitCommandSuspendsTheEqualiserAndPutsItBackOnEveryWayOut) {
    recording_sink sink;
    enter("Butterworth", 5, 0, true, "3", true, "");
    ASSERT_EQ(delay_equalizer_suspended, 0);
    {
        circuit_equaliser_pause outer;
        EXPECT_EQ(delay_equalizer_suspended, 1);
        {
            circuit_equaliser_pause inner;
            inner.resume();
            EXPECT_EQ(delay_equalizer_suspended, 1) << "the outer command still runs";
        }
        EXPECT_EQ(delay_equalizer_suspended, 1);
        outer.resume();
        EXPECT_EQ(delay_equalizer_suspended, 0);
        outer.resume();  // a second resume changes nothing
        EXPECT_EQ(delay_equalizer_suspended, 0);
    }
    EXPECT_EQ(delay_equalizer_suspended, 0);
    try {
        circuit_equaliser_pause left;
        gs.val = 1;  // the filter alone, built by the command
        throw std::runtime_error("a rule threw");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(delay_equalizer_suspended, 0);
    EXPECT_EQ(gs.val, 0) << "a command left by an exception leaves G(s) stale";
}

}  // namespace delay_equalizer_test_file

namespace delay_equalizer_test_file {

// The digital and switched-capacitor coefficient sets come from G(s) by transforms that do not
// keep a fitted delay: ticked there, the box gets a notice that no equaliser is designed, and
// G(s) claims none.
TEST_F(DelayEqualizer, DigitalAndSwitchedCapacitorPagesSayNoEqualizerIsDesigned) {
    for (const char* page : {"Digital", "SwCap"}) {
        SCOPED_TRACE(page);
        recording_sink sink;
        click(m->FilImp, page);
        refresh();
        enter("Butterworth", 5, 0, true, "3", true, "");
        ASSERT_TRUE(m->Equal->Visible());
        // Sampled at ten times the cut-off (1 rad/s): 10 / (2 pi) Hz.
        type_text(std::string(page) == "Digital" ? m->Frequency : m->Srate, "1.5915494309189535");
        open_frequency_display();
        bool said = false;
        for (const notice& n : sink.notices)
            said = said || (n.line1 == "No Delay Equalizer Is Designed for Digital or Switched Capacitor Filters" &&
                            n.line2 == "The Coefficients Are the Filter's Without One");
        EXPECT_TRUE(said);
        EXPECT_EQ(gs.param.equal, 0);
        EXPECT_EQ(gs.den.or, 5);
    }
    click(m->FilImp, "Lumped");
    refresh();
}

}  // namespace delay_equalizer_test_file

namespace delay_equalizer_test_file {

// The equaliser's order and level shape the design: typed while the box is ticked, they make
// the open window's design stale, and "Frequency Resp." shows the design they give (or refuses
// it), never the one before.
TEST_F(DelayEqualizer, TypingTheOrderOrLevelGivesTheirDesign) {
    recording_sink sink;
    enter("Butterworth", 5, 0, true, "4", true, "");
    ASSERT_NE(frequency_window(), nullptr);
    ASSERT_EQ(gs.den.or, 5 + 4);
    type_text(m->Nequ, "2");
    ASSERT_NE(frequency_window(), nullptr);
    EXPECT_EQ(gs.den.or, 5 + 2);
    const double stdev_pass_band = m->ContFreqWindow->current().stdev;
    m->Equw->SetChecked(false);
    refresh();
    type_text(m->Equdb, "1");
    ASSERT_NE(frequency_window(), nullptr);
    EXPECT_NE(m->ContFreqWindow->current().stdev, stdev_pass_band);
    EXPECT_TRUE(sink.notices.empty());
    type_text(m->Nequ, "0");
    EXPECT_EQ(frequency_window(), nullptr);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "Order of Delay Equalizer Must Be at Least 1");
}

}  // namespace delay_equalizer_test_file

namespace delay_equalizer_test_file {

// The circuit's group delay at x: the phase step of its response over x +- h.
long double circuit_delay_at(Actcir& a, long double x) {
    x = std::max(x, 1e-6L);
    const long double h = 1e-5L * x;
    const complexl step = a.response_at(x + h) / a.response_at(x - h);
    return -std::atan2(step.im, step.re) / (2 * h);
}

// On the active page the stages realise G(s) as designed, the equaliser's all-pass sections
// with it, in every topology: the circuit's delay over the band is the equalised design's, whose
// spread scipy's least-squares optimum bounds (rows of the reference table), and its window
// states the equaliser. (The loop biquads and ladder forms build a stage from the section's pole
// frequency and Q, which the equaliser's sections lacked.)
TEST_F(DelayEqualizer, ActiveStagesRealiseTheEqualiser) {
    click(m->FilImp, "Active");
    refresh();
    struct active_case {
        const char* topology;
        int window;
    };
    const active_case topologies[] = {{"Thomas 1", 0},   {"Thomas 2", 1},  {"Akerberg", 6},
                                      {"Sallen && Key", 2}, {"MFB", 3},      {"Leap Frog", 7},
                                      {"Parallel", 4},   {"GIC Biquad", 5}, {"GIC Ladder", 8}};
    // Butterworth 5 equalised to its pass band by order 2; Butterworth band pass 3 of width 0.3
    // by order 2; Chebyshev I 3, 0.5 dB, by order 2.
    const int rows[] = {2, 11, 6};
    for (const int row : rows) {
        const reference_row& r = reference_rows[row];
        ASSERT_TRUE(r.pass_band && r.equaliser == 2);
        const std::string type = std::string(r.kind) == "butter" ? "Butterworth" : "Chebyshev I";
        for (const active_case& c : topologies) {
            // A GIC ladder band pass beyond one resonator is refused for its width, equalised or not.
            if (c.window == 8 && r.width > 0) continue;
            SCOPED_TRACE(std::string(c.topology) + " " + type + " " + std::to_string(r.order) +
                         (r.width > 0 ? " band pass" : ""));
            recording_sink sink;
            enter(type, r.order, r.ripple, true, "2", true, "", r.width);
            select(m->ActType, c.topology);
            refresh();
            m->DrawActive->Click();
            for (const notice& n : sink.notices) ADD_FAILURE() << n.line1 << " / " << n.line2;
            auto& w = m->CirActWindows[static_cast<std::size_t>(c.window)];
            ASSERT_TRUE(w && w->Visible());
            ASSERT_EQ(gs.param.equal, 1);
            Actcir a = w->Current();
            EXPECT_EQ(a.param.equal, 1);
            // The response is G(s) with its equaliser, one constant apart, phase included (the
            // leap frog's nodal solution keeps about nine digits).
            const complexl k = a.response_at(0.9L) / gs.evaluate(complexl(0, 0.9L));
            for (long double x = 0.05L; x < 5; x *= 1.2L)
                EXPECT_LT(static_cast<double>(abs(a.response_at(x) / (k * gs.evaluate(complexl(0, x))) - complexl(1, 0))), 1e-8)
                    << static_cast<double>(x);
            // The delay over the band: scipy's optimum spread within 3 %, far below the filter's.
            std::vector<long double> t;
            for (int i = 0; i < delay_band_samples; ++i)
                t.push_back(circuit_delay_at(a, r.band_lo + (r.band_top - r.band_lo) * i / (delay_band_samples - 1)));
            long double mean = 0, q = 0;
            for (long double v : t) mean += v;
            mean /= t.size();
            for (long double v : t) q += (v - mean) * (v - mean);
            const double stdev = static_cast<double>(std::sqrt(q / t.size()));
            EXPECT_LE(stdev, 1.03 * r.optimum_stdev) << "scipy's optimum " << r.optimum_stdev;
            EXPECT_LT(stdev, 0.5 * r.filter_stdev);
            // The window's design block states the equaliser.
            bool row_shown = false;
            for (const summary_row& s : build_spec_summary(a.param, false, equaliser_shown::in_design).rows)
                row_shown = row_shown || s.text.rfind("Equalization Order = 2", 0) == 0;
            EXPECT_TRUE(row_shown);
            w->Close();
        }
    }
    // A class that gets no equaliser: the circuit claims none.
    recording_sink sink;
    enter("Butterworth", 5, 0, true, "2", true, "");
    click(m->HiLoPass, "High Pass");
    refresh();
    gs.val = 0;
    select(m->ActType, "MFB");
    refresh();
    m->DrawActive->Click();
    ASSERT_TRUE(m->CirActWindows[3] && m->CirActWindows[3]->Visible());
    EXPECT_EQ(gs.param.equal, 0);
    EXPECT_EQ(m->CirActWindows[3]->Current().param.equal, 0);
}

}  // namespace delay_equalizer_test_file

// A run of digital designs on the real digital page, "Synthesize Filter" after every edit: each
// design's taps or coefficients, as the discrete transfer-function window keeps them, lists them
// in its vectors box and copies them with "Copy Num / Den", and as G(z) holds them, against
// scipy.signal (tests/ui/graphs/digital_sequence_table.inc, written by
// tools/gen_digital_sequence_table.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "graph/filter_title.h"
#include "graph/formula_layout.h"
#include "numeric/notice.h"
#include "numeric/poly2.h"
#include "platform/controls_dialogs.h"
#include "platform/controls_reading.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/result_windows.h"
#include "../ui_test_support.h"

namespace {

#include "digital_sequence_table.inc"

using values = std::vector<long double>;

template <std::size_t N>
values table(const double (&t)[N]) {
    return values(std::begin(t), std::end(t));
}

// Every number of a text, in order (blanks, commas and brackets separate them).
values numbers_in(const std::string& text) {
    std::string s = text;
    for (char& c : s)
        if (c == ',' || c == '[' || c == ']') c = ' ';
    std::istringstream in(s);
    values out;
    for (std::string word; in >> word;) out.push_back(std::strtold(word.c_str(), nullptr));
    return out;
}

// The value list of the assignment "NAME = [...]" in a Copy Num / Den text.
values assigned(const std::string& text, const std::string& name) {
    const std::size_t at = text.find(name + " = [");
    if (at == std::string::npos) return {};
    const std::size_t end = text.find(']', at);
    return numbers_in(text.substr(at + name.size() + 3, end - at - name.size() - 3));
}

// The largest difference relative to the largest reference value; a length mismatch fails.
double relative_error(const values& got, const values& want) {
    if (got.size() != want.size()) return 1e300;
    long double scale = 0, worst = 0;
    for (long double w : want) scale = std::max(scale, std::fabs(w));
    for (std::size_t i = 0; i < want.size(); ++i) worst = std::max(worst, std::fabs(got[i] - want[i]));
    return static_cast<double>(worst / scale);
}

// Coefficients of z^-n, n = 0 .. N, of a polynomial in z of order N.
template <class P>
values in_delays(const P& p, int order) {
    values out;
    for (int n = 0; n <= order; ++n) out.push_back(p.co[order - n]);
    return out;
}

values divided(values v, long double by) {
    for (long double& x : v) x /= by;
    return v;
}

class DigitalDesignSequence : public ShownMainWindowTest {
protected:
    void SetUp() override {
        ShownMainWindowTest::SetUp();
        sink = std::make_unique<RecordingNoticeSink>();
    }
    void TearDown() override {
        sink.reset();
        implementation = {};
        implementation.passive = 1;
        auto_update = real_time_updates = 0;
        continuous_form_choice = discrete_form_code = 1;
        ShownMainWindowTest::TearDown();
    }
    static void choose(TRadioGroup* group, const std::string& item) {
        const int index = group->Items()->IndexOf(item);
        ASSERT_GE(index, 0) << item;
        group->SetItemIndex(index);
        Application()->ProcessMessages();
    }
    static void type(TEdit* edit, const char* text) {
        edit->SetText(text);
        Application()->ProcessMessages();
    }
    TGZfunc* synthesize() {
        Main->Zdomain->Click();
        Application()->ProcessMessages();
        return GZfunc.get();
    }
    std::string copied_text(TGZfunc* w) {
        w->NumDen->Click();
        return services_.clipboard.text();
    }
    // The taps of the vectors box (index, then tap, one line each), as z^-n coefficients.
    static values listed_taps(TGZfunc* w, int order) {
        values out(static_cast<std::size_t>(order + 1), 1e300L);
        for (int i = 0; i < w->Data->Lines()->Count(); ++i) {
            const values row = numbers_in(w->Data->Lines()->Strings(i));
            if (row.size() != 2) return {};
            const int index = static_cast<int>(row[0]);
            if (index < 0 || index > order) return {};
            out[static_cast<std::size_t>(order - index)] = row[1];
        }
        return out;
    }

    // Every tap set the window and G(z) show for an FIR design, against the reference taps.
    void expect_fir(TGZfunc* w, const values& want, double tolerance, const std::string& title) {
        ASSERT_NE(w, nullptr);
        const int N = static_cast<int>(want.size()) - 1;
        const TGZfunc::records r = w->rec();
        EXPECT_EQ(filter_title_text(r.gzlcl->param), title);
        ASSERT_EQ(r.taps->or, N);
        EXPECT_LE(relative_error(in_delays(*r.taps, N), want), tolerance) << "window's taps";
        EXPECT_EQ(r.gzlcl->num.or, N);
        EXPECT_EQ(r.gzlcl->den.or, N);
        EXPECT_LE(relative_error(in_delays(r.gzlcl->num, N), want), tolerance) << "window's G(z)";
        EXPECT_LE(relative_error(in_delays(gz.num, N), want), tolerance) << "G(z)";
        EXPECT_LE(relative_error(in_delays(gzfir, N), want), tolerance) << "the design's taps";
        ASSERT_TRUE(w->Vectors->Visible());
        EXPECT_EQ(w->Data->Lines()->Count(), N + 1);
        EXPECT_LE(relative_error(listed_taps(w, N), want), tolerance) << "vectors box";
        // Copy Num / Den lists the taps from z^0 on.
        EXPECT_LE(relative_error(assigned(copied_text(w), "NUM"), want), tolerance) << "Copy Num / Den";
    }
    void expect_iir(TGZfunc* w, const values& b, const values& a, const std::string& title) {
        ASSERT_NE(w, nullptr);
        const int N = static_cast<int>(a.size()) - 1;
        const TGZfunc::records r = w->rec();
        EXPECT_EQ(filter_title_text(r.gzlcl->param), title);
        ASSERT_EQ(r.gzlcl->den.or, N);
        ASSERT_EQ(r.gzlcl->num.or, N);
        const long double lead = r.gzlcl->den.co[N];
        EXPECT_LE(relative_error(divided(in_delays(r.gzlcl->num, N), lead), b), 1e-12) << "window's numerator";
        EXPECT_LE(relative_error(divided(in_delays(r.gzlcl->den, N), lead), a), 1e-12) << "window's denominator";
        ASSERT_EQ(gz.den.or, N);
        EXPECT_LE(relative_error(divided(in_delays(gz.num, N), gz.den.co[N]), b), 1e-12) << "G(z)";
        const std::string text = copied_text(w);
        const values den = assigned(text, "DEN");
        ASSERT_FALSE(den.empty()) << text;
        EXPECT_LE(relative_error(divided(assigned(text, "NUM"), den[0]), b), 1e-12) << "Copy Num / Den";
        EXPECT_LE(relative_error(divided(den, den[0]), a), 1e-12) << "Copy Num / Den";
    }
    // The first design of the run: a 31-tap Remez low pass at 10 kHz, stop-band ratio 1.3, 48 kHz,
    // its window open with the vectors box showing every digit the design has (so that the box
    // can be compared at 1e-12).
    TGZfunc* remez_design() {
        choose(Main->FilImp, "Digital");
        choose(Main->IIRFIR, "FIR");
        type(Main->Frequency, "48k");
        type(Main->F1, "10k");
        type(Main->Ntaps, "31");
        choose(Main->FIRType, "Remez");
        type(Main->F3, "1.3");
        TGZfunc* w = synthesize();
        if (w == nullptr) return nullptr;
        w->SigDig->SetText("20");
        w->vector->Click();
        return w;
    }
    // The texts of the window's page in its standard or cascade form, as its painter places them.
    static std::vector<std::string> drawn_in_form(TGZfunc* w, bool cascade) {
        (cascade ? w->Casc : w->Stan)->Click();
        Application()->ProcessMessages();
        formula_target page;
        page.width = 800;
        page.height = 600;
        page.stored_width = 800;
        const formula_layout layout =
            layout_transfer_function(w->shown_record(), page, [](const std::string& t, int size) {
                return text_extent{7 * static_cast<int>(t.size()), size + 2};
            });
        std::vector<std::string> drawn;
        for (const placed_text& t : layout.texts) drawn.push_back(t.text);
        return drawn;
    }
    std::unique_ptr<RecordingNoticeSink> sink;
};

// Remez, then Hamming, Kaiser, 33 taps, a 9 kHz band, IIR and FIR again: each "Synthesize
// Filter" shows the design of the page as it is, never the taps of an earlier one.
TEST_F(DigitalDesignSequence, EveryEditDesignsTheTapsAnew) {
    TGZfunc* w = remez_design();
    ASSERT_NE(w, nullptr);
    // scipy's own Remez taps move by 3e-5 with its grid density.
    expect_fir(w, table(remez31_10k), 2e-4, "31 Tap Low Pass Remez");

    choose(Main->FIRType, "Hamming ");
    expect_fir(synthesize(), table(hamming31_10k), 1e-12, "31 Tap Low Pass Hamming");

    choose(Main->FIRType, "Kaiser");
    expect_fir(synthesize(), table(kaiser31_10k), 1e-12, "31 Tap Low Pass Kaiser");

    type(Main->Ntaps, "33");
    expect_fir(synthesize(), table(kaiser33_10k), 1e-12, "33 Tap Low Pass Kaiser");

    type(Main->F1, "9k");
    expect_fir(synthesize(), table(kaiser33_9k), 1e-12, "33 Tap Low Pass Kaiser");

    choose(Main->IIRFIR, "IIR");
    expect_iir(synthesize(), table(butter5_9k_b), table(butter5_9k_a), "5th Order Low Pass Butterworth");

    choose(Main->IIRFIR, "FIR");
    expect_fir(synthesize(), table(kaiser33_9k), 1e-12, "33 Tap Low Pass Kaiser");
    EXPECT_TRUE(sink->notices.empty());
}

// Closing the window and opening it again shows the current design too.
TEST_F(DigitalDesignSequence, AClosedWindowReopensWithTheCurrentDesign) {
    TGZfunc* w = remez_design();
    ASSERT_NE(w, nullptr);
    w->Close();
    Application()->ProcessMessages();
    choose(Main->FIRType, "Hamming ");
    w = synthesize();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    if (!w->Vectors->Visible()) w->vector->Click();
    expect_fir(w, table(hamming31_10k), 1e-12, "31 Tap Low Pass Hamming");
}

// The exports of a design shown at the default 4 digits: Copy Num / Den and the vector file give
// the window's extended taps back exactly (strtold), the box keeps its 4 digits; a 10,001-tap
// design's file keeps the index and the tap apart on every row, and its taps are scipy's.
TEST_F(DigitalDesignSequence, TheExportsCarryEveryDigitWhateverSigDigShows) {
    choose(Main->FilImp, "Digital");
    choose(Main->IIRFIR, "FIR");
    type(Main->Frequency, "48k");
    type(Main->F1, "10k");
    type(Main->Ntaps, "31");
    choose(Main->FIRType, "Hamming ");
    TGZfunc* w = synthesize();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->SigDig->Text(), "4");
    w->vector->Click();
    const std::string path = (dir_ / "vec1.dat").string();
    const auto saved = set_file_dialog_responder([&](TOpenDialog& d) {
        d.SetFileName(path);
        return true;
    });
    // The rows of the vector file, each split into its words.
    const auto saved_rows = [&] {
        w->SaveVec->Click();
        std::ifstream in(path);
        std::vector<values> rows;
        for (std::string line; std::getline(in, line);) rows.push_back(numbers_in(line));
        return rows;
    };
    const polyL& taps = *w->rec().taps;
    ASSERT_EQ(taps.or, 30);
    // The box: 4 digits ("1.201e-03" for the first tap).
    EXPECT_EQ(numbers_in(w->Data->Lines()->Strings(0)), (values{30, 1.201e-03L}));
    const values copied = assigned(copied_text(w), "NUM");
    ASSERT_EQ(copied.size(), 31u);
    for (int n = 0; n <= 30; ++n) EXPECT_EQ(copied[static_cast<std::size_t>(n)], taps.co[30 - n]) << n;
    std::vector<values> rows = saved_rows();
    ASSERT_EQ(rows.size(), 31u);
    for (int r = 0; r <= 30; ++r) {
        ASSERT_EQ(rows[static_cast<std::size_t>(r)].size(), 2u) << r;
        EXPECT_EQ(rows[static_cast<std::size_t>(r)][0], 30 - r);
        EXPECT_EQ(rows[static_cast<std::size_t>(r)][1], taps.co[30 - r]) << r;
    }
    EXPECT_LE(relative_error(copied, table(hamming31_10k)), 1e-12);

    type(Main->Ntaps, "10001");
    type(Main->F1, "1k");
    w = synthesize();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->rec().taps->or, 10000);
    rows = saved_rows();
    set_file_dialog_responder(saved);
    ASSERT_EQ(rows.size(), 10001u);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), 2u) << r;
        ASSERT_EQ(rows[r][0], 10000 - static_cast<long double>(r)) << r;
    }
    // Taps 0, 1, 5000 and 10000 (the listing runs from index 10000 down).
    const values ends{rows[10000][1], rows[9999][1], rows[5000][1], rows[0][1]};
    EXPECT_LE(relative_error(ends, table(hamming10001_1k_ends)), 1e-12);
}

// The stop-band attenuation typed for an elliptic design stays the design's when the stop band
// leaves the page and comes back, through an FIR design or a type without a stop band: the
// "Stop Band Atten" edit shows 40 dB again (not the ratio the page held meanwhile) and
// the design is scipy's ellip at 40 dB.
TEST_F(DigitalDesignSequence, AStopBandAttenuationOutlivesAPageWithoutAStopBand) {
    struct detour {
        const char* name;
        std::function<void()> away, back;
    };
    const detour detours[] = {
        {"FIR", [] { choose(Main->IIRFIR, "FIR"); }, [] { choose(Main->IIRFIR, "IIR"); }},
        {"Butterworth", [] { choose(Main->FilType, "Butterworth"); }, [] { choose(Main->FilType, "Elliptic"); }},
    };
    choose(Main->FilImp, "Digital");
    choose(Main->IIRFIR, "IIR");
    type(Main->Frequency, "48k");
    for (const detour& d : detours) {
        SCOPED_TRACE(d.name);
        type(Main->F1, "10k");
        choose(Main->FilType, "Elliptic");
        Main->RefreshControls();
        type(Main->Order, "5");
        Main->Alias->SetChecked(true);
        type(Main->Ripple, "0.5");
        choose(Main->StopBand, "Atten (dB)");
        Main->StopBandClick(Main->StopBand);
        Main->RefreshControls();
        type(Main->F3, "40");
        Main->F3Change(Main->F3);
        Main->RefreshControls();
        expect_iir(synthesize(), table(ellip5_10k_b), table(ellip5_10k_a), "5th Order Low Pass Elliptic");

        d.away();
        Main->RefreshControls();
        d.back();
        Main->RefreshControls();
        EXPECT_EQ(selected_text(Main->StopBand), "Atten (dB)");
        EXPECT_EQ(numbers_in(Main->F3->Text()), values{40}) << Main->F3->Text();
        expect_iir(synthesize(), table(ellip5_10k_b), table(ellip5_10k_a), "5th Order Low Pass Elliptic");
        EXPECT_EQ(stopdb, 40.0);
    }
    EXPECT_TRUE(sink->notices.empty());
}

// The lines under G(z) state the edges the digital filter has, where its response crosses the
// design's levels (scipy's freqz crossings, tools/gen_digital_edges_table.py): the prewarped
// elliptic keeps its 10 kHz pass edge and reaches 40 dB at 11.82 kHz; the Butterworth without
// prewarping has its 3 dB point at 8.855 kHz, not at the 10 kHz typed; the prewarped one at
// 9 kHz keeps its edge (an angle on the search's grid). The coefficients are scipy's ellip,
// bilinear and butter designs.
TEST_F(DigitalDesignSequence, TheLinesUnderGzStateTheEdgesOfTheDigitalFilter) {
    struct edge_case {
        const char* type;
        const char* edge;
        bool prewarp;
        const values b, a;
        std::vector<std::string> lines;
    };
    const edge_case cases[] = {
        {"Elliptic", "10k", true, table(ellip5_10k_b), table(ellip5_10k_a),
         {"Bilinear Transformation with Prewarping", "Pass Band Frequency = 10.00 KHz", "Pass Band Ripple = 0.5 dB",
          "Stop Band Ratio = 1.182", "Stop Band Frequency = 11.82 KHz", "Stop Band Attenuation = 40 dB"}},
        {"Butterworth", "10k", false, table(butter5_10k_unwarped_b), table(butter5_10k_unwarped_a),
         {"Bilinear Transformation with no Prewarping", "Pass Band Frequency = 8.855 KHz"}},
        {"Butterworth", "9k", true, table(butter5_9k_b), table(butter5_9k_a),
         {"Bilinear Transformation with Prewarping", "Pass Band Frequency = 9.000 KHz"}},
    };
    choose(Main->FilImp, "Digital");
    choose(Main->IIRFIR, "IIR");
    type(Main->Frequency, "48k");
    for (const edge_case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.edge);
        type(Main->F1, c.edge);
        choose(Main->FilType, c.type);
        Main->RefreshControls();
        type(Main->Order, "5");
        Main->Alias->SetChecked(c.prewarp);
        Application()->ProcessMessages();
        if (std::string(c.type) == "Elliptic") {
            type(Main->Ripple, "0.5");
            choose(Main->StopBand, "Atten (dB)");
            Main->StopBandClick(Main->StopBand);
            Main->RefreshControls();
            type(Main->F3, "40");
            Main->F3Change(Main->F3);
            Main->RefreshControls();
        }
        TGZfunc* w = synthesize();
        ASSERT_NE(w, nullptr);
        const TGZfunc::records r = w->rec();
        const int N = static_cast<int>(c.a.size()) - 1;
        ASSERT_EQ(r.gzlcl->den.or, N);
        const long double lead = r.gzlcl->den.co[N];
        EXPECT_LE(relative_error(divided(in_delays(r.gzlcl->num, N), lead), c.b), 1e-12) << "numerator";
        EXPECT_LE(relative_error(divided(in_delays(r.gzlcl->den, N), lead), c.a), 1e-12) << "denominator";
        for (const bool cascade : {false, true}) {
            const std::vector<std::string> drawn = drawn_in_form(w, cascade);
            std::string all;
            for (const std::string& l : drawn) all += l + "\n";
            for (const std::string& line : c.lines)
                EXPECT_NE(std::find(drawn.begin(), drawn.end(), line), drawn.end()) << line << "\n" << all;
        }
    }
    Main->Alias->SetChecked(true);
}

}  // namespace

// The digital frequency and time graphs plot the design whatever range the main window holds:
// a range that shows the design stays, one that misses it (set for a 2.4 GHz design, or lying
// wholly above half the sample rate where only images of the design are) gives way to the
// design's own, a tenth of the cut-off to one step short of half the sample rate (where the
// design has its zero); so do the automatic limits,
// whose ten times the cut-off lies above half the sample rate. The plotted points are scipy's
// freqz of the design at the same frequencies.
TEST_F(DigitalDesignSequence, TheFrequencyGraphPlotsTheDesignWhateverTheMainRange) {
    struct range_case {
        const char* name;
        bool automatic;
        const char* minf;
        const char* maxf;
        double low, high;  // the plotted range, Hz
        const double* want;
        double time_end;   // the end of the time range, s
    };
    // The design's own range: from a tenth of the cut-off, 20 steps, one short of 24 kHz.
    const double own_top = 24000 * std::pow(900.0 / 24000, 1.0 / 21);
    const range_case cases[] = {
        {"microwave range", false, "200M", "5G", 900, own_top, butter5_9k_db_900_24k, 10.0 / 9000},
        {"range showing the design", false, "1k", "20k", 1000, 20000, butter5_9k_db_1k_20k, 2e-3},
        {"range above half the sample rate", false, "30k", "40k", 900, own_top, butter5_9k_db_900_24k, 10.0 / 9000},
        {"automatic limits", true, "", "", 900, own_top, butter5_9k_db_900_24k, 10.0 / 9000},
    };
    choose(Main->FilImp, "Digital");
    choose(Main->IIRFIR, "IIR");
    type(Main->Frequency, "48k");
    type(Main->F1, "9k");
    expect_iir(synthesize(), table(butter5_9k_b), table(butter5_9k_a), "5th Order Low Pass Butterworth");
    const int saved_points = freq_points;
    for (const range_case& c : cases) {
        SCOPED_TRACE(c.name);
        freq_points = 20;
        auto_freq_scale = c.automatic ? 1 : 0;
        type(Main->Maxt, "2m");
        if (c.automatic) {
            Main->ApplyAutoGraphLimits(nullptr);
        } else {
            Main->ApplyAutoGraphLimits(nullptr);
            type(Main->Minf, c.minf);
            type(Main->Maxf, c.maxf);
        }
        const double main_maxt = maxt;
        if (Main->DiscFreqWindow) Main->DiscFreqWindow->current().val = 0;
        Main->FreqZ->Click();
        Application()->ProcessMessages();
        ASSERT_TRUE(Main->DiscFreqWindow && Main->DiscFreqWindow->Visible());
        const data& d = Main->DiscFreqWindow->current();
        ASSERT_EQ(d.val, 1);
        ASSERT_EQ(d.npts, 20);
        ASSERT_EQ(d.llogx, 1);
        EXPECT_NEAR(std::exp(d.lxmin) / two_pi, c.low, c.low * 1e-12);
        EXPECT_NEAR(std::exp(d.lxmax) / two_pi, c.high, c.high * 1e-12);
        double worst = 0;
        for (int j = 0; j <= 20; ++j) worst = std::max(worst, std::fabs(d.y[0][j] - c.want[j]));
        EXPECT_LE(worst, 1e-9) << "dB against freqz";

        if (Main->DiscTimeWindow) Main->DiscTimeWindow->current().val = 0;
        Main->TimeZ->Click();
        Application()->ProcessMessages();
        ASSERT_TRUE(Main->DiscTimeWindow && Main->DiscTimeWindow->Visible());
        const data& t = Main->DiscTimeWindow->current();
        EXPECT_EQ(t.xmin, 0.0);
        // The record ends on a sample: within one period of the range's end.
        EXPECT_NEAR(t.xmax, c.time_end, 1.0 / 48000);
        EXPECT_EQ(maxt, main_maxt) << "the main window's own time range stays";
    }
    freq_points = saved_points;
    auto_freq_scale = 0;
    EXPECT_TRUE(sink->notices.empty());
}

namespace {

// The dB curve of the discrete frequency window as it stands.
std::vector<double> shown_curve() {
    std::vector<double> out;
    const data& d = Main->DiscFreqWindow->current();
    for (int j = 0; j <= d.npts; ++j) out.push_back(d.y[0][j]);
    return out;
}

// An open frequency response follows "Synthesize Filter": after the transformation changes from
// bilinear to impulse invariant the window shows the new G(z), the curve a window opened afresh
// draws, with real-time updates off as on.
TEST_F(DigitalDesignSequence, AnOpenFrequencyResponseFollowsTheNextSynthesis) {
    for (const std::uint8_t updates : {std::uint8_t{0}, std::uint8_t{1}}) {
        SCOPED_TRACE(static_cast<int>(updates));
        auto_update = real_time_updates = updates;
        choose(Main->FilImp, "Digital");
        choose(Main->IIRFIR, "IIR");
        choose(Main->Digital, "Bilinear");
        type(Main->Frequency, "48k");
        type(Main->F1, "9k");
        ASSERT_NE(synthesize(), nullptr);
        Main->FreqZ->Click();
        Application()->ProcessMessages();
        ASSERT_TRUE(Main->DiscFreqWindow && Main->DiscFreqWindow->Visible());
        const std::vector<double> bilinear = shown_curve();
        choose(Main->Digital, "Impulse Invariant");
        ASSERT_NE(synthesize(), nullptr);
        ASSERT_TRUE(Main->DiscFreqWindow->Visible());
        ASSERT_EQ(Main->DiscFreqWindow->current().val, 1);
        const std::vector<double> kept = shown_curve();
        Main->DiscFreqWindow->current().val = 0;
        Main->FreqZ->Click();
        Application()->ProcessMessages();
        const std::vector<double> fresh = shown_curve();
        ASSERT_EQ(kept.size(), fresh.size());
        double moved = 0, off = 0;
        for (std::size_t j = 0; j < fresh.size(); ++j) {
            moved = std::max(moved, std::fabs(fresh[j] - bilinear[j]));
            off = std::max(off, std::fabs(kept[j] - fresh[j]));
        }
        EXPECT_GT(moved, 0.1) << "the two transformations differ";
        EXPECT_LE(off, 1e-9) << "the open window shows the new design";
        Main->DiscFreqWindow->Hide();
    }
    EXPECT_TRUE(sink->notices.empty());
}

}  // namespace

namespace {

struct warped_band_case {
    const char* cls;
    double rate, stop_db, centre, pass_width, stop_width, ratio;
};

const warped_band_case warped_band_cases[] = {
#include "warped_band_summary_table.inc"
};

// The number a summary row states after its label, in Hz where its unit is KHz, and half a unit
// of its last written digit (the rounding of four significant digits); nothing when no drawn
// text starts with the label.
struct stated_number {
    double value = 0, half_unit = 0;
    bool found = false;
};

stated_number stated(const std::vector<std::string>& drawn, const std::string& label) {
    stated_number out;
    for (const std::string& t : drawn) {
        if (t.rfind(label, 0) != 0) continue;
        const std::string rest = t.substr(label.size());
        char* end = nullptr;
        out.value = std::strtod(rest.c_str(), &end);
        const std::string number(rest.c_str(), static_cast<std::size_t>(end - rest.c_str()));
        const std::size_t point = number.find('.');
        const int decimals = point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
        out.half_unit = 0.5 * std::pow(10.0, -decimals);
        if (std::string(end).find("KHz") != std::string::npos) {
            out.value *= 1e3;
            out.half_unit *= 1e3;
        }
        out.found = true;
    }
    return out;
}

// A prewarped elliptic band pass and band stop (order 5, 0.5 dB, 10 kHz centre, 4 kHz wide, stop
// ratio 1.5) at 384 and 768 kHz: the lines under G(z), in each form the window offers, state
// the centre, widths and stop ratio the delivered filter has, scipy's sosfreqz of
// signal.ellip(..., fs=) measured at the same levels (tools/gen_warped_band_summary_table.py). The
// summary once took its reference level from the largest gain on its search grid, which at these
// rates lies 6e-5 dB below the ripple's peak: the outer stop-band lobe, which touches the stop
// level, fell below it and the band pass at 384 kHz stated "Stop Band Ratio = 3.546, Stop Band
// Width = 14.18 KHz".
TEST_F(DigitalDesignSequence, APrewarpedBandStatesTheEdgesOfItsResponse) {
    choose(Main->FilImp, "Digital");
    choose(Main->IIRFIR, "IIR");
    for (const warped_band_case& c : warped_band_cases) {
        const std::string rate = std::to_string(static_cast<int>(c.rate / 1e3)) + "k";
        SCOPED_TRACE(std::string(c.cls) + " at " + rate);
        choose(Main->HiLoPass, c.cls);
        choose(Main->FilType, "Elliptic");
        Main->RefreshControls();
        type(Main->Frequency, rate.c_str());
        type(Main->Order, "5");
        type(Main->Ripple, "0.5");
        type(Main->F1, "10k");
        type(Main->F2, "4k");
        type(Main->F3, "1.5");
        Main->Alias->SetChecked(true);
        Application()->ProcessMessages();
        sink->notices.clear();
        TGZfunc* w = synthesize();
        // The only notice is the window's own where the multiplied-out form keeps too few digits
        // of its sections (at 768 kHz): that form is greyed, and the cascade form is shown.
        std::string notices;
        for (const notice& n : sink->notices) notices += "[" + n.line1 + " / " + n.line2 + "] ";
        ASSERT_TRUE(w != nullptr && w->Visible()) << notices;
        for (const notice& n : sink->notices) {
            EXPECT_EQ(n.line1.rfind("The Standard Form of This G(z) Misses Its Sections by ", 0), 0u) << notices;
            EXPECT_FALSE(w->Stan->Enabled());
        }
        if (c.rate < 5e5) EXPECT_TRUE(w->Stan->Enabled()) << notices;
        for (const bool cascade : {false, true}) {
            SCOPED_TRACE(cascade ? "cascade form" : "standard form");
            if (!cascade && !w->Stan->Enabled()) continue;
            const std::vector<std::string> drawn = drawn_in_form(w, cascade);
            std::string all;
            for (const std::string& l : drawn) all += l + "\n";
            const struct {
                const char* label;
                double want;
            } rows[] = {
                {"Center Frequency = ", c.centre},   {"Pass Band Width = ", c.pass_width},
                {"Stop Band Ratio = ", c.ratio},     {"Stop Band Width = ", c.stop_width},
                {"Stop Band Attenuation = ", c.stop_db},
            };
            for (const auto& row : rows) {
                const stated_number n = stated(drawn, row.label);
                ASSERT_TRUE(n.found) << row.label << "\n" << all;
                EXPECT_NEAR(n.value, row.want, n.half_unit + 1e-9 * std::fabs(row.want)) << row.label << "\n" << all;
            }
        }
    }
}

}  // namespace

// Every kind of netlist the program writes, taken as a user takes it: a design typed into the
// main window, "Synthesize Filter", the result window's "NetList" panel (and once its "Save"),
// and for lumped and active designs the host's netlist of the exported schematic. Each is run
// by `ngspice -b` exactly as written: status 0, no complaint, every analysis it carries, and its
// AC load voltage within 0.01 dB of the window's own analysis of the same circuit over the pass
// band and down to 60 dB below it. A switched-capacitor netlist has a transient analysis only:
// its step response, sampled at the clock, gives the sampled frequency response. The matching
// networks' netlists are two-port fragments: they run in a test bench that adds a source and
// the table's load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "active/records.h"
#include "circuit/lines/records.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "host/connection.h"
#include "host/document_netlist.h"
#include "host/export_active.h"
#include "host/export_lumped.h"
#include "host/recording_host.h"
#include "host/guid.h"
#include "numeric/notice.h"
#include "platform/forms_modal.h"
#include "platform/handler_guard.h"
#include "support/ngspice_run.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/circuit_windows/circuit_window_common.h"
#include "ui/commands/design_file_commands.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/result_windows.h"
#include "../circuit_windows/lumped_window_fixture.h"
#include "../ui_test_support.h"
#include "sc_sampled_reference.inc"

namespace {

using calvera::testing::batch_run;
using calvera::testing::complaint_lines;
using calvera::testing::raw_plot;
using calvera::testing::run_as_written;

constexpr double pi = 3.14159265358979323846;

// The figures of one netlist against its design.
struct agreement {
    std::string faults;     // what ngspice complained of, or why no comparison ran
    double worst_db = -1;   // the largest |dB difference| over the compared points
    int points = 0;         // points compared (within 60 dB of the peak)
};

std::string lines_text(const std::string& text) { return text.back() == '\n' ? text : text + "\n"; }

// The output the netlist saves: ".SAVE V(a)" or ".SAVE V(a) V(b)".
std::pair<std::string, std::string> saved_output(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(".SAVE ", 0) != 0) continue;
        std::istringstream words(line.substr(6));
        std::string a, b;
        words >> a >> b;
        auto node = [](const std::string& v) {
            std::string n = v.size() > 3 ? v.substr(2, v.size() - 3) : std::string();
            for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return n.empty() ? n : "v(" + n + ")";
        };
        return {node(a), node(b)};
    }
    return {};
}

// The run's faults: a status other than 0, every complaint, a missing analysis. With
// `printed_only`, the analyses named there are looked for as the plots the run printed (their
// headings in the log, "Transient Analysis") instead of in its raw file.
std::string run_faults(const batch_run& run, const std::vector<std::string>& analyses,
                       const std::vector<std::string>& printed_only = {}) {
    std::string faults;
    if (run.status != 0) faults += "status " + std::to_string(run.status) + "\n";
    for (const std::string& l : complaint_lines(run.log)) faults += l + "\n";
    for (const std::string& a : analyses) {
        const bool printed = std::find(printed_only.begin(), printed_only.end(), a) != printed_only.end();
        if (printed ? !calvera::testing::printed_plot_of(run.log, a) : run.plot(a) == nullptr)
            faults += "no " + a + " analysis\n";
    }
    return faults;
}

// The AC load voltage of a netlist run as written against `program` (the analysis' transfer at
// f in hertz, for a source of 1 V): the dB difference over the points within 60 dB of the peak.
// The output vectors are the ones the netlist's ".SAVE" line names, or `output` when given.
agreement compare_ac(const std::string& text, const std::function<std::complex<double>(double)>& program,
                     const std::vector<std::string>& analyses = {"AC", "Transient"},
                     const std::string& output = {}) {
    agreement a;
    // The transient as written runs once, printed; the raw file is the AC sweep's alone.
    const batch_run run = calvera::testing::run_as_written_ac_raw(lines_text(text));
    a.faults = run_faults(run, analyses, {"Transient"});
    const raw_plot* ac = run.plot("AC");
    const auto [va, vb] = output.empty() ? saved_output(text) : std::pair<std::string, std::string>{output, {}};
    if (!ac || va.empty()) {
        a.faults += "no AC output\n";
        return a;
    }
    const auto* f = ac->vector("frequency");
    const auto* x = ac->vector(va);
    const auto* y = vb.empty() ? nullptr : ac->vector(vb);
    if (!f || !x || (!vb.empty() && !y)) {
        a.faults += "no saved output " + va + " " + vb + "\n";
        return a;
    }
    std::vector<std::complex<double>> mine;
    double peak = 0;
    for (const auto& p : *f) {
        mine.push_back(program(p.real()));
        peak = std::max(peak, std::abs(mine.back()));
    }
    // ngspice's plot of VDB reports "argument out of range for db" where the load voltage is
    // exactly zero: a band stop's transmission zero on a point of the sweep. That line is the
    // design's own zero, not a fault of the netlist, when the analysis has the zero there too.
    double deepest = peak;
    for (const auto& m : mine) deepest = std::min(deepest, std::abs(m));
    const std::string zero_line = "Error: argument out of range for db\n";
    if (deepest < peak * 1e-9)
        for (std::size_t at; (at = a.faults.find(zero_line)) != std::string::npos;) a.faults.erase(at, zero_line.size());
    a.worst_db = 0;
    for (std::size_t k = 0; k < f->size(); ++k) {
        const double m = std::abs(mine[k]);
        if (!(m > peak * 1e-3)) continue;
        const double got = std::abs((*x)[k] - (y ? (*y)[k] : 0.0));
        a.worst_db = std::max(a.worst_db, std::abs(20 * std::log10(got / m)));
        ++a.points;
    }
    return a;
}

void expect_agreement(const std::string& name, const agreement& a, const std::string& text) {
    EXPECT_EQ(a.faults, "") << name << "\n" << text;
    EXPECT_GT(a.points, 50) << name;
    EXPECT_LE(a.worst_db, 0.01) << name << "\n" << text;
    std::printf("[ngspice] %-44s %4d points, worst %.3g dB\n", name.c_str(), a.points, a.worst_db);
}

// The specification typed as a user types it; "" leaves an edit as it is.
struct spec {
    const char* implementation;
    const char* approximation;
    const char* cls;
    const char* order;
    const char* f1;
    const char* f2 = "";
    const char* ripple = "";
    const char* stop_db = "";  // an attenuation for the stop band ("Atten (dB)")
    const char* min_f = "";    // the graph range
    const char* max_f = "";
};

// The host's netlist of the first schematic of a recording host's document (the document
// host writes it as `<schematic>.cir`), run as written against `program` at its port 2.
agreement host_netlist_agreement(const calvera::host::recording_host& host,
                                 const std::function<std::complex<double>(double)>& program, std::string& text) {
    const calvera::host::recorded_document doc = host.document();
    if (doc.schematics.empty()) return {"no schematic\n"};
    const calvera::host::document_netlist net = calvera::host::write_document_netlist(doc.schematics.at(0));
    text = net.text;
    agreement a = compare_ac(text, program, {"AC"}, "v(" + std::to_string(net.port_nodes.at(2)) + ")");
    for (const std::string& c : net.commented) a.faults += "not in the netlist: " + c + "\n";
    return a;
}

// A recording host registered as the program's host for the scope of one export.
struct host_scope {
    calvera::host::recording_host host;
    calvera::host::scoped_host_registration registration;
    host_scope()
        : registration(host.register_as(*calvera::parse_guid("{0A0B0C0D-1111-2222-3333-444455550145}"))) {
        calvera::host::set_host_instance_id(*calvera::parse_guid("{0A0B0C0D-1111-2222-3333-444455550145}"));
    }
    ~host_scope() { calvera::host::set_host_instance_id(calvera::guid{}); }
};

class NetlistNgspice : public LumpedWindowFixture {
protected:
    void SetUp() override {
        LumpedWindowFixture::SetUp();
        if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
        guard_.reset();  // the program's own synthesis controls and stages
        Main->CloseResultWindows();
    }
    void TearDown() override {
        for (TRef<TCirTline>& w : Main->CirTlineWindows) release_window(w);
        for (TRef<TCirAct>& w : Main->CirActWindows) release_window(w);
        filling_result_windows = false;
        Zmode = 0;
        lhavetrn = 0;
        Main->Zgrid->SetCells(0, 1, "");
        LumpedWindowFixture::TearDown();
    }
    static void pick(TRadioGroup* group, const std::string& item) {
        const int index = group->Items()->IndexOf(item);
        ASSERT_GE(index, 0) << item;
        group->SetItemIndex(index);
        Main->RefreshControls();
    }
    static void type(TEdit* edit, const std::string& text) {
        if (edit->Text() == text) edit->SetText(text + " ");
        edit->SetText(text);
        Main->RefreshControls();
    }
    void enter(const spec& s) {
        ASSERT_NO_FATAL_FAILURE(pick(Main->FilImp, s.implementation));
        ASSERT_NO_FATAL_FAILURE(pick(Main->FilType, s.approximation));
        ASSERT_NO_FATAL_FAILURE(pick(Main->HiLoPass, s.cls));
        type(Main->Order, s.order);
        type(Main->F1, s.f1);
        if (*s.f2) type(Main->F2, s.f2);
        if (*s.ripple) type(Main->Ripple, s.ripple);
        if (*s.stop_db) {
            ASSERT_NO_FATAL_FAILURE(pick(Main->StopBand, "Atten (dB)"));
            type(Main->F3, s.stop_db);
        }
        if (*s.min_f) type(Main->Minf, s.min_f);
        if (*s.max_f) type(Main->Maxf, s.max_f);
        lhavecir = 0;
        lhavetrn = 0;
    }
    void expect_no_notice() {
        for (const notice& n : sink_.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
        sink_.notices.clear();
    }
    RecordingNoticeSink sink_;
};

// ---- lumped ladders -------------------------------------------------------------------------

struct lumped_case {
    const char* name;
    spec s;
};

void PrintTo(const lumped_case& c, std::ostream* os) { *os << c.name; }

const lumped_case lumped_cases[] = {
    {"butterworth_5", {"Lumped", "Butterworth", "Low Pass", "5", "1M", "", "", "", "10k", "10M"}},
    {"chebyshev_5", {"Lumped", "Chebyshev I", "Low Pass", "5", "1M", "", ".5", "", "10k", "10M"}},
    {"elliptic_5_with_traps", {"Lumped", "Elliptic", "Low Pass", "5", "1M", "", ".1", "60", "10k", "10M"}},
    {"chebyshev_3_band_pass", {"Lumped", "Chebyshev I", "Band Pass", "3", "10M", "2M", ".1", "", "1M", "100M"}},
    {"elliptic_3_band_pass", {"Lumped", "Elliptic", "Band Pass", "3", "10M", "2M", ".1", "60", "1M", "100M"}},
    {"butterworth_3_band_stop", {"Lumped", "Butterworth", "Band Stop", "3", "10M", "4M", "", "", "1M", "100M"}},
};

class LumpedNetlists : public NetlistNgspice, public ::testing::WithParamInterface<lumped_case> {};

TEST_P(LumpedNetlists, RunAsWrittenAndMeetTheWindowsAnalysis) {
    const lumped_case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(c.s));
    Main->DrawCircuit->Click();
    Application()->ProcessMessages();
    expect_no_notice();
    TCirDraw* w = Main->CirDrawWindows[1].get();
    ASSERT_NE(w, nullptr);
    w->NetListClick(w);
    ASSERT_TRUE(w->NetBox->Visible());
    const std::string text = w->DataNet->Text();
    const circuit& cir = *w->Working;
    ASSERT_EQ(cir.src, 'V');
    const auto analysis = [&](double f) {
        const complexl h = cir.transfer_at(2 * pi * f);
        return std::complex<double>(static_cast<double>(h.re), static_cast<double>(h.im));
    };
    expect_agreement(std::string("lumped ") + c.name, compare_ac(text, analysis), text);

    // The host's netlist of the same circuit exported (the window's 4 digits).
    auto exported = std::make_unique<circuit>(cir);
    host_scope scope;
    const calvera::host::sweep_settings sweep{minf, maxf, 400, true, false};
    ASSERT_EQ(calvera::host::export_lumped_to_orvex(*exported, *exported, *exported, false, sweep),
              calvera::host::export_result::built());
    std::string host_text;
    expect_agreement(std::string("host lumped ") + c.name, host_netlist_agreement(scope.host, analysis, host_text),
                     host_text);
}

INSTANTIATE_TEST_SUITE_P(Designs, LumpedNetlists, ::testing::ValuesIn(lumped_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a result window that a second design reuses ----------------------------------------------

// The ".AC" card's start and stop (hertz) of a netlist's text; {0, 0} without one.
std::pair<double, double> ac_card_span(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(".AC DEC ", 0) != 0) continue;
        std::istringstream words(line.substr(8));
        double points = 0, start = 0, stop = 0;
        words >> points >> start >> stop;
        return {start, stop};
    }
    return {0, 0};
}

// The netlist panel's text of a window, refilled for the circuit it shows now.
std::string shown_netlist(TCirDraw* w) {
    if (w->NetBox->Visible()) w->NetListClick(w);  // hides the panel
    w->NetListClick(w);
    EXPECT_TRUE(w->NetBox->Visible());
    return w->DataNet->Text();
}

// The first design's graph range (10 kHz - 10 MHz about a 1 MHz low pass) stays in the main
// window when a second design at 100 MHz is made into the same window: the netlist written
// for it sweeps over its own band, and ngspice's run of it as written follows the closed-form
// Butterworth response |H|^2 = 1 / (4 (1 + (f / fc)^10)) between equal terminations, cut-off
// and transitions included. A netlist that swept the first design's range would end at
// 10 MHz, a tenth of the cut-off.
TEST_F(NetlistNgspice, ReusedWindowSweepsTheDesignItShows) {
    ASSERT_NO_FATAL_FAILURE(enter({"Lumped", "Butterworth", "Low Pass", "5", "1M", "", "", "", "10k", "10M"}));
    Main->DrawCircuit->Click();
    Application()->ProcessMessages();
    expect_no_notice();
    TCirDraw* w = Main->CirDrawWindows[1].get();
    ASSERT_NE(w, nullptr);
    // The main range covers the first design: the card is the main range, as the user set it.
    const auto first = ac_card_span(shown_netlist(w));
    EXPECT_DOUBLE_EQ(first.first, 1e4);
    EXPECT_DOUBLE_EQ(first.second, 1e7);

    type(Main->F1, "100M");
    lhavecir = 0;
    lhavetrn = 0;
    Main->DrawCircuit->Click();
    Application()->ProcessMessages();
    expect_no_notice();
    ASSERT_EQ(Main->CirDrawWindows[1].get(), w) << "the second design reuses the window";
    ASSERT_NEAR(static_cast<double>(w->Working->param.cutfr), 2 * pi * 1e8, 1.0);
    const std::string text = shown_netlist(w);
    const auto [start, stop] = ac_card_span(text);
    EXPECT_LE(start, 0.5e8) << text;
    EXPECT_GE(stop, 2e8) << text;

    const batch_run run = run_as_written(lines_text(text));
    EXPECT_EQ(run_faults(run, {"AC", "Transient"}), "") << text;
    const raw_plot* ac = run.plot("AC");
    ASSERT_NE(ac, nullptr);
    const auto* f = ac->vector("frequency");
    const auto* v = ac->vector(saved_output(text).first);
    ASSERT_TRUE(f != nullptr && v != nullptr);
    ASSERT_FALSE(f->empty());
    EXPECT_LE(f->front().real(), 0.5e8);
    EXPECT_GE(f->back().real(), 2e8);
    double worst = 0;
    int compared = 0;
    bool below = false, above = false;
    for (std::size_t k = 0; k < f->size(); ++k) {
        const double x = (*f)[k].real() / 1e8;
        const double closed_db = -10 * std::log10(4 * (1 + std::pow(x, 10)));
        if (closed_db < -66) continue;  // 60 dB below the pass band's -6.02 dB
        worst = std::max(worst, std::abs(20 * std::log10(std::abs((*v)[k])) - closed_db));
        ++compared;
        below = below || x < 0.5;
        above = above || x > 2;
    }
    EXPECT_TRUE(below && above) << "the sweep spans the pass band and the transition";
    EXPECT_GT(compared, 200);
    EXPECT_LE(worst, 0.01) << text;
    std::printf("[ngspice] reused window, 100 MHz Butterworth 5: %d points, worst %.3g dB\n", compared, worst);
}

// ---- active filters -------------------------------------------------------------------------

struct active_case {
    const char* name;
    const char* topology;
    spec s;
};

void PrintTo(const active_case& c, std::ostream* os) { *os << c.name; }

const spec chebyshev_4_low_pass{"Active", "Chebyshev I", "Low Pass", "4", "10k", "", ".5", "", "100", "1M"};
const spec elliptic_4_band_pass{"Active", "Elliptic", "Band Pass", "4", "10k", "2k", ".5", "40", "100", "1M"};
const spec butterworth_6_high_pass{"Active", "Butterworth", "High Pass", "6", "10k", "", "", "", "100", "1M"};
const spec elliptic_5_low_pass{"Active", "Elliptic", "Low Pass", "5", "10k", "", ".1", "50", "100", "1M"};

const active_case active_cases[] = {
    {"thomas_1", "Thomas 1", chebyshev_4_low_pass},
    {"thomas_2", "Thomas 2", chebyshev_4_low_pass},
    {"akerberg", "Akerberg", chebyshev_4_low_pass},
    {"sallen_key", "Sallen && Key", chebyshev_4_low_pass},
    {"mfb", "MFB", chebyshev_4_low_pass},
    {"leap_frog", "Leap Frog", chebyshev_4_low_pass},
    {"parallel", "Parallel", chebyshev_4_low_pass},
    {"gic_biquad", "GIC Biquad", chebyshev_4_low_pass},
    {"gic_ladder", "GIC Ladder", chebyshev_4_low_pass},
    {"sallen_key_elliptic_band_pass", "Sallen && Key", elliptic_4_band_pass},
    {"thomas_2_elliptic_band_pass", "Thomas 2", elliptic_4_band_pass},
    {"gic_ladder_butterworth_high_pass", "GIC Ladder", butterworth_6_high_pass},
    {"gic_ladder_elliptic_low_pass", "GIC Ladder", elliptic_5_low_pass},
    {"leap_frog_elliptic_low_pass", "Leap Frog", elliptic_5_low_pass},
    {"mfb_butterworth_high_pass", "MFB", butterworth_6_high_pass},
};

class ActiveNetlists : public NetlistNgspice, public ::testing::WithParamInterface<active_case> {};

TEST_P(ActiveNetlists, RunAsWrittenAndMeetTheWindowsAnalysis) {
    const active_case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(c.s));
    ASSERT_NO_FATAL_FAILURE(pick(Main->ActType, c.topology));
    Main->DrawActive->Click();
    Application()->ProcessMessages();
    expect_no_notice();
    const std::size_t slot = static_cast<std::size_t>(active_impl_code);
    ASSERT_LT(slot, Main->CirActWindows.size());
    TCirAct* w = Main->CirActWindows[slot].get();
    ASSERT_NE(w, nullptr) << c.topology;
    w->NetList->Click();
    ASSERT_TRUE(w->NetBox->Visible());
    const std::string text = w->DataNet->Text();
    Actcir& a = w->Current();
    const auto analysis = [&](double f) {
        bool valid = false;
        const complexl h = a.response_at(2 * pi * f, &valid);
        EXPECT_TRUE(valid);
        return std::complex<double>(static_cast<double>(h.re), static_cast<double>(h.im));
    };
    expect_agreement(std::string("active ") + c.name, compare_ac(text, analysis), text);
}

INSTANTIATE_TEST_SUITE_P(Designs, ActiveNetlists, ::testing::ValuesIn(active_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Designs whose Sallen-Key stages hold a wire as a resistor of 0 ohms: a unity-gain stage's
// gain resistor (7, the amplifier a follower) and the twin-T notch's tie from its junction to
// the non-inverting input (2). Saved, they open again (a design file holding them was refused as
// "resistor 7 is zero"), and the reopened window's netlist, run as written, has the closed-form
// Butterworth magnitude of the design at unit gain.
struct wire_case {
    const char* name;
    const char* topology;
    bool twin_t;  // "TwinT Notch"
    int position;  // where a Sallen-Key stage holds the 0-ohm resistor
    spec s;
};

void PrintTo(const wire_case& c, std::ostream* os) { *os << c.name; }

// |H| of a Butterworth design of order n at f (Hz): low pass, high pass or band stop (f0 the
// geometric centre, bw the width between the 3 dB edges).
double butterworth_magnitude(const std::string& cls, int n, double f0, double bw, double f) {
    double x = 0;
    if (cls == "Low Pass") x = f / f0;
    else if (cls == "High Pass") x = f0 / f;
    else x = bw * f / std::abs(f0 * f0 - f * f);
    return 1 / std::sqrt(1 + std::pow(x, 2 * n));
}

const wire_case wire_cases[] = {
    {"sallen_key_low_pass_3", "Sallen && Key", false, 7, {"Active", "Butterworth", "Low Pass", "3", "10k", "", "", "", "100", "1M"}},
    {"sallen_key_high_pass_4", "Sallen && Key", false, 7, {"Active", "Butterworth", "High Pass", "4", "10k", "", "", "", "100", "1M"}},
    {"parallel_low_pass_4", "Parallel", false, 7, {"Active", "Butterworth", "Low Pass", "4", "10k", "", "", "", "100", "1M"}},
    {"twin_t_band_stop_2", "Sallen && Key", true, 2, {"Active", "Butterworth", "Band Stop", "2", "10k", "4k", "", "", "100", "1M"}},
};

class ActiveWireDesigns : public NetlistNgspice, public ::testing::WithParamInterface<wire_case> {};

TEST_P(ActiveWireDesigns, OpenAgainAndTheirNetlistsHaveTheButterworthResponse) {
    const wire_case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(c.s));
    ASSERT_NO_FATAL_FAILURE(pick(Main->ActType, c.topology));
    Main->NTeven->SetChecked(c.twin_t);
    Main->RefreshControls();
    Main->DrawActive->Click();
    Application()->ProcessMessages();
    expect_no_notice();
    const auto window = [&]() -> TCirAct* {
        const std::size_t slot = static_cast<std::size_t>(active_impl_code);
        return slot < Main->CirActWindows.size() ? Main->CirActWindows[slot].get() : nullptr;
    };
    ASSERT_NE(window(), nullptr) << c.topology;
    // The design holds the wire this case is about.
    const Actcir& drawn = window()->Current();
    bool wire = false;
    for (int k = 0; k <= drawn.nbiq; ++k) {
        const astage& st = drawn.stages[k];
        wire = wire || (st.type == stage_sallen_key && st.Rpres[c.position] && st.R[c.position] == 0.0L &&
                        !st.Cpres[c.position]);
    }
    ASSERT_TRUE(wire) << "no Sallen-Key stage with a 0-ohm resistor " << c.position;
    const std::string saved = calvera::ui::current_design_text(*Main);
    Main->CloseResultWindows();
    ASSERT_TRUE(Main->read_filter_file(saved)) << Main->design_read_refusal;
    expect_no_notice();
    TCirAct* w = window();
    ASSERT_NE(w, nullptr) << "the reopened design shows no active window";
    w->NetList->Click();
    ASSERT_TRUE(w->NetBox->Visible());
    const std::string text = w->DataNet->Text();
    const int n = std::atoi(c.s.order);
    const double f0 = 1e4, bw = *c.s.f2 ? std::atof(c.s.f2) * 1e3 : 0;
    const auto closed_form = [&](double f) { return std::complex<double>(butterworth_magnitude(c.s.cls, n, f0, bw, f)); };
    expect_agreement(std::string("reopened active ") + c.name, compare_ac(text, closed_form), text);
}

INSTANTIATE_TEST_SUITE_P(Designs, ActiveWireDesigns, ::testing::ValuesIn(wire_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// ---- switched capacitors --------------------------------------------------------------------

struct switched_case {
    const char* name;
    const char* form;  // "Cascade" or "Parallel"
    spec s;
    bool scipy_reference = false;  // the design of butterworth_4_sampled_reference
};

void PrintTo(const switched_case& c, std::ostream* os) { *os << c.name; }

// The value of a sampled waveform at t, linear between its points.
double value_at(const std::vector<std::complex<double>>& t, const std::vector<std::complex<double>>& v, double at) {
    const auto later = std::lower_bound(t.begin(), t.end(), at, [](const std::complex<double>& p, double x) {
        return p.real() < x;
    });
    if (later == t.begin()) return v.front().real();
    if (later == t.end()) return v.back().real();
    const std::size_t k = static_cast<std::size_t>(later - t.begin());
    const double t0 = t[k - 1].real(), t1 = t[k].real();
    const double x = t1 > t0 ? (at - t0) / (t1 - t0) : 1.0;
    return v[k - 1].real() + x * (v[k].real() - v[k - 1].real());
}

// A switched-capacitor netlist run as written: its output sampled once per clock period at
// `phase` of the period gives the step response of the sampled-data filter; its differences are
// the impulse response, whose Fourier sum at f is the transfer H(exp(j 2 pi f T)). Compared with
// `program` from 100 Hz to 0.45 of the clock rate, over the points within 60 dB of the peak.
agreement compare_sampled(const std::string& text, const std::function<std::complex<double>(double)>& program,
                          double period, double phase) {
    agreement a;
    // The raw file holds the run's own doubles: a transient of half a million points is
    // written and read in a fraction of the time its digits take.
    const batch_run run = run_as_written(lines_text(text), calvera::testing::raw_values::binary);
    a.faults = run_faults(run, {"Transient"});
    const raw_plot* tran = run.plot("Transient");
    const std::string out = saved_output(text).first;
    const auto* t = tran ? tran->vector("time") : nullptr;
    const auto* v = tran ? tran->vector(out) : nullptr;
    if (!t || !v || t->size() < 2) {
        a.faults += "no transient output " + out + "\n";
        return a;
    }
    std::vector<double> impulse;
    double last = 0;
    for (double at = phase * period; at <= t->back().real(); at += period) {
        const double y = value_at(*t, *v, at);
        impulse.push_back(y - last);
        last = y;
    }
    const int count = 300;
    const double f0 = 100, f1 = 0.45 / period;
    std::vector<double> mine, theirs;
    double peak = 0;
    for (int k = 0; k < count; ++k) {
        const double f = f0 * std::pow(f1 / f0, k / double(count - 1));
        std::complex<double> sum = 0;
        const std::complex<double> step = std::polar(1.0, -2 * pi * f * period);
        std::complex<double> zn = 1;
        for (double h : impulse) {
            sum += h * zn;
            zn *= step;
        }
        mine.push_back(std::abs(program(f)));
        theirs.push_back(std::abs(sum));
        peak = std::max(peak, mine.back());
    }
    a.worst_db = 0;
    for (int k = 0; k < count; ++k) {
        if (!(mine[k] > peak * 1e-3)) continue;
        a.worst_db = std::max(a.worst_db, std::abs(20 * std::log10(theirs[k] / mine[k])));
        ++a.points;
    }
    return a;
}

const switched_case switched_cases[] = {
    {"cascade", "Cascade", {"SwCap", "Butterworth", "Low Pass", "4", "10k", "", "", "", "100", "1M"}, true},
    {"cascade_chebyshev_high_pass", "Cascade", {"SwCap", "Chebyshev I", "High Pass", "4", "10k", "", ".5", "", "100", "1M"}},
    {"cascade_elliptic_band_pass", "Cascade", {"SwCap", "Elliptic", "Band Pass", "3", "10k", "5k", ".5", "40", "100", "1M"}},
    // A direct term some 1e-6 of the branches: the summing node's weights span 1 pF to 1.1 uF.
    {"parallel", "Parallel", {"SwCap", "Butterworth", "Low Pass", "4", "10k", "", "", "", "100", "1M"}, true},
    {"parallel_chebyshev_high_pass", "Parallel", {"SwCap", "Chebyshev I", "High Pass", "4", "10k", "", ".5", "", "100", "1M"}},
    {"parallel_elliptic_band_pass", "Parallel", {"SwCap", "Elliptic", "Band Pass", "3", "10k", "5k", ".5", "40", "100", "1M"}},
};

class SwitchedNetlists : public NetlistNgspice, public ::testing::WithParamInterface<switched_case> {};

TEST_P(SwitchedNetlists, RunAsWrittenAndMeetTheWindowsAnalysis) {
    const switched_case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(c.s));
    ASSERT_NO_FATAL_FAILURE(pick(Main->SwitchType, c.form));
    type(Main->Srate, "1M");
    Main->DrawSwitch->Click();
    Application()->ProcessMessages();
    expect_no_notice();
    const std::size_t slot = static_cast<std::size_t>(active_impl_code);
    ASSERT_LT(slot, Main->CirActWindows.size());
    TCirAct* w = Main->CirActWindows[slot].get();
    ASSERT_NE(w, nullptr) << c.form;
    w->NetList->Click();
    ASSERT_TRUE(w->NetBox->Visible());
    const std::string text = w->DataNet->Text();
    Actcir& a = w->Current();
    const double period = static_cast<double>(a.param.tn);
    const auto analysis = [&](double f) {
        bool valid = false;
        const complexl h = a.response_at(2 * pi * f, &valid);
        EXPECT_TRUE(valid);
        return std::complex<double>(static_cast<double>(h.re), static_cast<double>(h.im));
    };
    // The window's sampled transfer is the design's: scipy's response of the same design, down
    // to 180 dB below the pass band, where the parallel form's branches cancel to 1e-9 of each.
    if (c.scipy_reference) {
        double worst = 0;
        for (const sampled_reference_point& p : butterworth_4_sampled_reference)
            worst = std::max(worst, std::abs(20 * std::log10(std::abs(analysis(p.f)) / p.magnitude)));
        EXPECT_LE(worst, 1e-6) << c.name;
        std::printf("[scipy] sampled transfer of %-30s worst %.3g dB\n", c.name, worst);
    }
    // Read in the middle of the first half of each period, where every output holds: the
    // charges move in the second half.
    expect_agreement(std::string("switched capacitor ") + c.name, compare_sampled(text, analysis, period, 0.25), text);
}

INSTANTIATE_TEST_SUITE_P(Designs, SwitchedNetlists, ::testing::ValuesIn(switched_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// ---- physical distributed band passes -------------------------------------------------------

struct line_band_pass_case {
    const char* substrate;    // "alumina" or "FR4"
    const char* topology;     // the distributed page's topology item
    spec s;
    const char* quarter_wave = "";  // the page's quarter-wave frequency ("Set Alias") and its
                                    // width limits off, when set
    bool port_steps = false;        // every window steps from its port lines onto its end lines
};

void PrintTo(const line_band_pass_case& c, std::ostream* os) { *os << c.substrate << " " << c.topology; }

// Chebyshev 0.5 dB band passes on microstrip of alumina (9.8, 0.635 mm, 5 um copper) and FR4
// (4.4, 1.6 mm, 35 um): the coupled-line filters of order 3 at 2 GHz, 200 MHz wide; the tuned
// shunt stubs and the stub-and-line translations ("Lumped Translation" and "Inductor
// Translation") of the ladder of order 5 at 1 GHz, 500 MHz
// wide, their quarter wave at 4 (or 2) GHz and the page's width limits off (within them the
// stubs are held at a limit and the filter is refused).
const spec coupled_band_pass{"Distrib", "Chebyshev I", "Band Pass", "3", "2G", "200M", ".5", "", "1G", "3G"};
const spec stub_band_pass{"Distrib", "Chebyshev I", "Band Pass", "5", "1G", "500M", ".5", "", "300M", "2G"};
const line_band_pass_case line_band_pass_cases[] = {
    {"alumina", "Parallel Edge Coupled", coupled_band_pass}, {"alumina", "Hairpin", coupled_band_pass},
    {"alumina", "Interdigital", coupled_band_pass},          {"alumina", "Combline", coupled_band_pass},
    {"alumina", "Shunt Stub Resonators", stub_band_pass, "4G"},
    {"FR4", "Parallel Edge Coupled", coupled_band_pass},     {"FR4", "Hairpin", coupled_band_pass},
    {"FR4", "Interdigital", coupled_band_pass},              {"FR4", "Combline", coupled_band_pass},
    {"FR4", "Shunt Stub Resonators", stub_band_pass, "4G"},
    {"alumina", "Lumped Translation", stub_band_pass, "2G"}, {"FR4", "Lumped Translation", stub_band_pass, "4G"},
    {"alumina", "Inductor Translation", stub_band_pass, "2G"}, {"FR4", "Inductor Translation", stub_band_pass, "4G"},
};

class LineBandPassNetlists : public NetlistNgspice, public ::testing::WithParamInterface<line_band_pass_case> {};

// Each delivered filter's netlist, from the line window's "NetList" panel, against the window's
// own line analysis of the same circuit (windows that show the same netlist run once).
TEST_P(LineBandPassNetlists, RunAsWrittenAndMeetTheWindowsAnalysis) {
    const line_band_pass_case& c = GetParam();
    // The netlists are read here: the changes the page tries for a window's narrow strips (its
    // advice) are the refusal tests' (DistributedDesigns), so they are not tried.
    const byte_guard no_changes(try_refusal_changes, std::uint8_t{0});
    const bool alumina = std::string(c.substrate) == "alumina";
    const bool stripline = std::string(c.substrate) == "duroid";
    const bool suspended = std::string(c.substrate) == "suspended";
    ASSERT_NO_FATAL_FAILURE(enter(c.s));
    Main->PhysType->SetItemIndex(stripline ? 1 : suspended ? 3 : 2);
    Main->RefreshControls();
    type(Main->ETVo, alumina ? "9.8" : stripline || suspended ? "2.2" : "4.4");
    type(Main->Diel_Height, alumina ? "0.635 mm" : stripline ? "3.2 mm" : suspended ? "1.27 mm" : "1.6 mm");
    type(Main->Strip_Thick, alumina ? "5 um" : stripline ? "17 um" : suspended ? "2.54 um" : "35 um");
    if (suspended) type(Main->Suspend_Height, "1.27 mm");
    const int index = Main->ETDistribTop->Items()->IndexOf(c.topology);
    ASSERT_GE(index, 0) << c.topology;
    Main->ETDistribTop->SetItemIndex(index);
    Main->ETDistribTop->SetText(c.topology);
    Main->RefreshControls();
    if (*c.quarter_wave) {
        Main->ETlimits->SetChecked(false);
        Main->ETfixwid->SetChecked(false);
        Main->ETfixres->SetChecked(false);
        Main->ETSetAlias->SetChecked(true);
        Main->RefreshControls();
        type(Main->ETnull, c.quarter_wave);
    }
    Main->DrawTrans->Click();
    Application()->ProcessMessages();
    expect_no_notice();
    std::vector<std::string> run;
    for (int k = 1; k <= 8; ++k) {
        TCirTline* w = Main->CirTlineWindows[static_cast<std::size_t>(k)].get();
        if (w == nullptr || !w->Visible()) continue;
        w->NetList->Click();
        ASSERT_TRUE(w->NetBox->Visible());
        const std::string text = w->DataNet->Lines()->Text();
        if (std::find(run.begin(), run.end(), text) != run.end()) continue;
        run.push_back(text);
        transline& t = w->trn();
        ASSERT_EQ(t.val, 1);
        const auto analysis = [&](double f) {
            const complexl h = t.transfer_at(2 * pi * f);
            return std::complex<double>(static_cast<double>(h.re), static_cast<double>(h.im));
        };
        expect_agreement(std::string(c.substrate) + " " + c.topology + " " + std::to_string(k),
                         compare_ac(text, analysis), text);
        // Where a port line meets a drawn line of another width, its step is written: on
        // stripline the series inductance, before the first line and after the last, where no
        // stub meets the step (a stub form's port line running into its end stub's junction
        // steps through the fringe alone).
        const bool stepped = std::string(c.topology) == "Stepped Impedance";
        for (const bool load : {false, true}) {
            if (c.port_steps) EXPECT_GT(t.port_step_capacitance(load), 1e-15L);
            if (stepped && stripline) EXPECT_GT(t.port_step_inductance(load), 1e-13L);
            if (!stepped && stripline) {
                const bool line_first = t.seg[load ? t.Ns : 0].So > 0;
                if (line_first)
                    EXPECT_GT(t.port_step_inductance(load), 1e-13L);
                else
                    EXPECT_EQ(t.port_step_inductance(load), 0.0L);
            }
            if (t.port_step_capacitance(load) > 0)
                EXPECT_NE(text.find(load ? "\nCjl " : "\nCjs "), std::string::npos) << text;
            if (t.port_step_inductance(load) > 0)
                for (const char* name : {load ? "\nLjla " : "\nLjsa ", load ? "\nLjlb " : "\nLjsb "})
                    EXPECT_NE(text.find(name), std::string::npos) << name << text;
        }
        // And the steps between the lines, as tees of a series inductance either side of the
        // step's capacitance.
        if (stepped && stripline)
            for (int k = 1; k <= t.Ns; ++k) {
                EXPECT_GT(t.seg[k].indj1 + t.seg[k].indj2, 1e-10L) << k;
                EXPECT_GT(t.seg[k].capj, 1e-14L) << k;
                EXPECT_NE(text.find("\nLj" + std::to_string(k) + "a "), std::string::npos) << k << text;
            }
    }
    EXPECT_FALSE(run.empty());
}

// Stepped-impedance low passes on FR4 at 1 GHz, their quarter wave at 3 GHz: a Butterworth of
// order 5 (its ends 3.4 mm against the 3.0 mm port lines) and a Chebyshev 0.5 dB (15 mm ends):
// the steps onto the port lines are in the netlist as the analysis has them. The same on
// stripline (RT/duroid 5880, 3.2 mm between the ground planes), whose steps are inductances in
// series with the lines, each on a node of its own.
const line_band_pass_case stepped_low_pass_cases[] = {
    {"FR4", "Stepped Impedance", {"Distrib", "Butterworth", "Low Pass", "5", "1G", "", "", "", "100M", "3G"}, "3G", true},
    {"FR4", "Stepped Impedance", {"Distrib", "Chebyshev I", "Low Pass", "5", "1G", "", ".5", "", "100M", "3G"}, "3G", true},
    {"duroid", "Stepped Impedance", {"Distrib", "Butterworth", "Low Pass", "5", "1G", "", "", "", "100M", "3G"}, "3G"},
    {"duroid", "Stepped Impedance", {"Distrib", "Chebyshev I", "Low Pass", "5", "1G", "", ".5", "", "100M", "3G"}, "3G"},
};

INSTANTIATE_TEST_SUITE_P(SteppedLowPasses, LineBandPassNetlists, ::testing::ValuesIn(stepped_low_pass_cases),
                         [](const auto& info) {
                             return std::string(info.param.substrate) + "_"
                                    + (info.param.s.approximation[0] == 'B' ? "Butterworth" : "Chebyshev");
                         });

// Stub low passes ("Lumped Translation", shunt stubs between series lines), their quarter wave
// at 3 GHz: the port lines run into the end stubs' junctions (or onto a first series line), and
// those steps are in the netlist as the analysis has them. On microstrip of FR4 and alumina, on
// stripline (RT/duroid 5880, 3.2 mm between the ground planes: the step onto a first series
// line is a tee of inductances about the fringe) and on a suspended substrate (2.2, 1.27 mm on
// 1.27 mm of air).
const line_band_pass_case stub_low_pass_cases[] = {
    {"FR4", "Lumped Translation", {"Distrib", "Butterworth", "Low Pass", "5", "1G", "", "", "", "100M", "3G"}, "3G", true},
    {"alumina", "Lumped Translation", {"Distrib", "Chebyshev I", "Low Pass", "5", "1G", "", ".5", "", "100M", "3G"}, "3G", true},
    {"duroid", "Lumped Translation", {"Distrib", "Butterworth", "Low Pass", "5", "1G", "", "", "", "100M", "3G"}, "3G", true},
    {"duroid", "Lumped Translation", {"Distrib", "Chebyshev I", "Low Pass", "5", "1G", "", ".5", "", "100M", "3G"}, "3G", true},
    {"suspended", "Lumped Translation", {"Distrib", "Butterworth", "Low Pass", "5", "1G", "", "", "", "100M", "3G"}, "3G", true},
};

INSTANTIATE_TEST_SUITE_P(StubLowPasses, LineBandPassNetlists, ::testing::ValuesIn(stub_low_pass_cases),
                         [](const auto& info) {
                             const std::string sub = info.param.substrate;
                             if (sub == "FR4" || sub == "alumina") return sub;
                             return sub + "_" + (info.param.s.approximation[0] == 'B' ? "Butterworth" : "Chebyshev");
                         });

INSTANTIATE_TEST_SUITE_P(Designs, LineBandPassNetlists, ::testing::ValuesIn(line_band_pass_cases),
                         [](const auto& info) {
                             std::string n = std::string(info.param.substrate) + "_" + info.param.topology;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace

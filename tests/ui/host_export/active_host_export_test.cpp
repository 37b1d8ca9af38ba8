// The active window's host export: "Tavik Setup" opens the export page for the window's working
// circuit, "Tavik >" appends through the page set up unseen and "Tavik Direct" overwrites; the
// program's exporter, reached through the page, builds the Sallen && Key design in the
// recording host.
#include <gtest/gtest.h>

#include "platform/forms_modal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "approx/transfer_drivers.h"
#include "approx/transfer_links.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "host/connection.h"
#include "host/document_checks.h"
#include "host/document_netlist.h"
#include "host/export_active.h"
#include "host/export_result.h"
#include "host/export_state.h"
#include "host/recording_host.h"
#include "paint/active_painter.h"
#include "../main_window/refresh_test_support.h"
#include "support/ngspice_run.h"
#include "ui/main_window/main_state.h"
#include "ui/host_export/orvex_page.h"
#include "ui/main_window/result_windows.h"

namespace {

class ActiveHostExportTest : public RefreshTest {
protected:
    void SetUp() override {
        RefreshTest::SetUp();
        saved_links_ = transfer_hooks;
        saved_minf_ = minf;
        minf = 2 * M_PI * 100;  // a logarithmic axis from 0 would refuse the export
        install_transfer_drivers();
        impl("Active");
        refresh();
        select(m->ActType, "Sallen && Key");
        refresh();
        m->DrawActive->Click();
        Main->host_instance_known = true;
    }
    void TearDown() override {
        Main->host_instance_known = false;
        minf = saved_minf_;
        transfer_hooks = saved_links_;
        RefreshTest::TearDown();
    }
    static void choose_export(TCirAct* w, const char* text) {
        int i = w->ExportFil->Items()->Count() - 1;
        while (i >= 0 && w->ExportFil->Items()->Strings(i) != text) --i;
        ASSERT_GE(i, 0) << text;
        w->ExportFil->SetItemIndex(i);
        w->ExportFilChange(w->ExportFil);
    }
    // The main window's design: approximation, class, order (0: as it is) and active topology.
    void choose_design(const char* type, const char* cls, const char* topology, int order) {
        m->FilType->SetItemIndex(m->FilType->Items()->IndexOf(type));
        m->FilTypeClick(m->FilType);
        m->HiLoPass->SetItemIndex(m->HiLoPass->Items()->IndexOf(cls));
        m->HiLoPassClick(m->HiLoPass);
        impl("Active");
        if (order != 0) m->Order->SetText(std::to_string(order));
        refresh();
        select(m->ActType, topology);
        refresh();
    }
    transfer_links saved_links_;
    double saved_minf_ = 0;
};

// The active window's analysis has no output port: "Touchstone Z" and "Touchstone Y" ask for
// no file and say why.
TEST_F(ActiveHostExportTest, TouchstoneEntriesSayTheOutputPortIsNotAnalysed) {
    RecordingNoticeSink sink;
    TCirAct* w = m->SallenKeyWindow().get();
    ASSERT_NE(w, nullptr);
    for (const char* item : {"Touchstone Z", "Touchstone Y"}) {
        sink.notices.clear();
        FileDialogScript script;
        choose_export(w, item);
        EXPECT_TRUE(script.asked().empty()) << item;
        EXPECT_EQ(w->ExportFil->ItemIndex(), 0);
        ASSERT_EQ(sink.notices.size(), 1u) << item;
        EXPECT_EQ(sink.notices[0].line1, std::string(item) + " Is Not Written for an Active Circuit");
    }
}

TEST_F(ActiveHostExportTest, TavikEntriesReachTheActiveExporter) {
    RecordingNoticeSink sink;
    TCirAct* w = m->SallenKeyWindow().get();
    ASSERT_NE(w, nullptr);
    const calvera::guid id = *calvera::parse_guid("{0A0B0C0D-1111-2222-3333-444455551152}");
    calvera::host::recording_host host;
    const calvera::host::scoped_host_registration registration = host.register_as(id);
    calvera::host::set_host_instance_id(id);
    const auto names = [&] {
        std::vector<std::string> v;
        for (const auto& s : host.document().schematics) v.push_back(s.name);
        return v;
    };
    // "Tavik >": the window's working circuit into the host through a page set up unseen; the
    // page writes the circuit back afterwards.
    const auto before = std::make_unique<Actcir>(w->Current());
    w->TavikdirectClick(w->Tavikdirect);
    EXPECT_EQ(names(), std::vector<std::string>{"Pellarin Filter"});
    EXPECT_TRUE(w->Current() == *before);
    ASSERT_TRUE(w->OrvexPage);
    EXPECT_FALSE(w->OrvexPage->Visible()) << "the page is closed again";

    choose_export(w, "Tavik Setup");
    ASSERT_TRUE(w->OrvexPage && w->OrvexPage->Visible());
    EXPECT_EQ(w->OrvexPage->export_mode, 3);
    EXPECT_EQ(w->OrvexPage->window_active, &w->Current());
    EXPECT_TRUE(w->OrvexPage->TavikOK->Enabled());
    w->OrvexPage->TavikOKClick(w->OrvexPage->TavikOK);
    EXPECT_EQ(names(), (std::vector<std::string>{"Pellarin Filter", "Pellarin Filter1"}));
    w->OrvexPage->Close();

    // "Tavik Direct": the earlier exports of the name are removed and the export runs again.
    const auto shown = std::make_unique<Actcir>(w->Current());
    choose_export(w, "Tavik Direct");
    EXPECT_EQ(names(), std::vector<std::string>{"Pellarin Filter"});
    EXPECT_TRUE(w->Current() == *shown);
    EXPECT_EQ(host.live_handles(), 0);
    calvera::host::set_host_instance_id(calvera::guid{});
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
}

// Closing the export page, in every way the user can, leaves the window's working circuit as it
// was: a value the user changed after an "Append to Tavik" stays (the page's copy of the circuit
// from that export never goes back), and so does every other stage value. What the window's
// activation clears when the page goes (the painter's record of where each part was last drawn,
// filled again at the next paint) is the only difference allowed.
TEST_F(ActiveHostExportTest, ClosingThePageLeavesTheCircuitAsItWas) {
    RecordingNoticeSink sink;
    TCirAct* w = m->SallenKeyWindow().get();
    ASSERT_NE(w, nullptr);
    const calvera::guid id = *calvera::parse_guid("{0A0B0C0D-1111-2222-3333-444455551154}");
    calvera::host::recording_host host;
    const calvera::host::scoped_host_registration registration = host.register_as(id);
    calvera::host::set_host_instance_id(id);
    const auto without_hits = [](const Actcir& a) {
        auto copy = std::make_unique<Actcir>(a);
        reset_active_hit_tables(*copy);
        return copy;
    };
    struct way {
        const char* name;
        void (*close)(TOrvexpage&);
    };
    const way ways[] = {
        {"Cancel", [](TOrvexpage& p) { p.TavikCancel->Click(); }},
        {"the page's close box", [](TOrvexpage& p) { p.Close(); }},
        {"Save and Close", [](TOrvexpage& p) { p.Taviksave->Click(); }},
    };
    for (const way& x : ways) {
        SCOPED_TRACE(x.name);
        choose_export(w, "Tavik Setup");
        ASSERT_TRUE(w->OrvexPage && w->OrvexPage->Visible());
        w->OrvexPage->TavikOK->Click();  // the page keeps its copy of the circuit
        ASSERT_FALSE(host.document().schematics.empty());
        w->Current().stages[1].R[1] *= 1.25L;  // the user's change after the export
        w->Repaint();
        const auto before = std::make_unique<Actcir>(w->Current());
        x.close(*w->OrvexPage.get());
        Application()->ProcessMessages();
        EXPECT_FALSE(w->OrvexPage && w->OrvexPage->Visible());
        EXPECT_EQ(w->Current().stages[1].R[1], before->stages[1].R[1]);
        EXPECT_TRUE(*without_hits(w->Current()) == *without_hits(*before));
    }
    calvera::host::set_host_instance_id(calvera::guid{});
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
}

TEST_F(ActiveHostExportTest, AppendBuildsTheSallenKeyDesignInTheHost) {
    RecordingNoticeSink sink;
    TCirAct* w = m->SallenKeyWindow().get();
    ASSERT_NE(w, nullptr);
    const calvera::guid id = *calvera::parse_guid("{0A0B0C0D-1111-2222-3333-444455551150}");
    calvera::host::recording_host host;
    const calvera::host::scoped_host_registration registration = host.register_as(id);
    calvera::host::set_host_instance_id(id);
    auto before = std::make_unique<Actcir>(w->Current());
    w->TavikdirectClick(w->Tavikdirect);
    calvera::host::set_host_instance_id(calvera::guid{});
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
    const calvera::host::recorded_document doc = host.document();
    ASSERT_EQ(doc.schematics.size(), 1u);
    int op_amps = 0, ports = 0;
    for (const auto& e : doc.schematics[0].elements) {
        op_amps += e.model == "OPAMP";
        ports += e.model == "PORT";
    }
    EXPECT_GE(op_amps, 2) << doc.text();
    EXPECT_EQ(ports, 2);
    EXPECT_EQ(host.live_handles(), 0);
    EXPECT_TRUE(w->Current() == *before) << "the window's circuit is unchanged";
}

}  // namespace

// ---- end to end: synthesised designs through the host document and ngspice ---------------------

namespace {

struct design_case {
    const char* type;
    const char* cls;
    const char* topology;
    int kind;        // a stage kind the design must hold, so that its writer is what the case tests
    int order = 0;   // 0: the window's order
    const char* box = nullptr;  // a check box of the topology's options to tick
    bool refused = false;       // the design cannot be built: the command says so and shows no window
    const char* refusal = "Unable to Synthesize Desired Filter";  // the first line of that notice
    int wire = 0;  // a position where a stage of `kind` must hold a 0-ohm resistor (a wire); 0 none
};

class ActiveDesignsThroughTheHost : public ActiveHostExportTest, public ::testing::WithParamInterface<design_case> {};

// The worst relative difference between the exported schematic's netlist run in ngspice
// (output port voltage over input port voltage) and the window's circuit response by formula.
TEST_P(ActiveDesignsThroughTheHost, NetlistAgreesWithTheCircuitResponse) {
    const design_case& dc = GetParam();
    RecordingNoticeSink sink;
    choose_design(dc.type, dc.cls, dc.topology, dc.order);
    if (dc.box != nullptr) {
        const std::string box = dc.box;
        TCheckBox* b = box == "LeapAlt" ? m->LeapAlt : box == "Acompyes" ? m->Acompyes : box == "BTalt" ? m->BTalt
                       : box == "Tcaps" ? m->Tcaps : box == "NTeven" ? m->NTeven : nullptr;
        ASSERT_NE(b, nullptr) << box;
        ASSERT_TRUE(b->Visible()) << box << " is not offered for this design";
        check(b, true);
    }
    m->DrawActive->Click();
    // The window of the chosen topology: one slot per implementation code.
    const int slot = active_impl_code;
    ASSERT_GE(slot, 0);
    ASSERT_LT(slot, static_cast<int>(m->CirActWindows.size()));
    if (dc.refused) {
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0].title, "ERROR!");
        EXPECT_EQ(sink.notices[0].line1, dc.refusal);
        EXPECT_FALSE(m->CirActWindows[static_cast<std::size_t>(slot)]) << "a refused design left its window";
        return;
    }
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
    TCirAct* w = m->CirActWindows[static_cast<std::size_t>(slot)].get();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Visible());
    Actcir& c = w->Current();
    ASSERT_EQ(c.val, 1);
    // The chain forms are what the leap-frog and GIC ladder cases test.
    if (std::string(dc.topology) == "Leap Frog") { EXPECT_TRUE(c.leap || c.leapb); }
    if (std::string(dc.topology) == "GIC Ladder") { EXPECT_TRUE(c.lfdnr); }
    if (dc.kind != 0) {
        bool held = false;
        std::string kinds;
        for (int k = 1; k <= std::min(c.nbiq, Actcir::max_stage); ++k) {
            held = held || c.stages[k].type == dc.kind;
            kinds += " " + std::to_string(c.stages[k].type);
        }
        EXPECT_TRUE(held) << dc.topology << " without a stage of kind " << dc.kind << ", kinds:" << kinds;
    }
    if (dc.wire != 0) {
        bool wired = false;
        for (int k = 1; k <= std::min(c.nbiq, Actcir::max_stage); ++k) {
            const astage& st = c.stages[k];
            wired = wired || (st.type == dc.kind && st.Rpres[dc.wire] && st.R[dc.wire] == 0.0L);
        }
        EXPECT_TRUE(wired) << "no stage of kind " << dc.kind << " with a 0-ohm resistor " << dc.wire;
    }
    c.param.sigdig = 20;  // values exported as they are
    const calvera::guid id = *calvera::parse_guid("{0A0B0C0D-1111-2222-3333-444455551151}");
    calvera::host::recording_host host;
    const calvera::host::scoped_host_registration registration = host.register_as(id);
    calvera::host::set_host_instance_id(id);
    // Two decades either side of the design's cut-off, through pass band, edges and stop band.
    const double cut = c.param.cutfr;
    ASSERT_GT(cut, 0);
    calvera::host::sweep_settings sweep{cut / 100, cut * 100, 49, true, false};
    const auto before = std::make_unique<Actcir>(c);
    const calvera::host::export_result r = calvera::host::export_active_to_orvex(c, false, sweep);
    calvera::host::set_host_instance_id(calvera::guid{});
    ASSERT_EQ(r.kind, calvera::host::export_result_kind::built);
    EXPECT_TRUE(c == *before) << "the export changed the window's circuit";
    EXPECT_EQ(host.live_handles(), 0);
    EXPECT_EQ(calvera::host::host_export.active_parts_left_out, 0) << "a part without a place";
    const calvera::host::recorded_document doc = host.document();
    EXPECT_TRUE(calvera::host::check_schematic(doc, doc.schematics.at(0)).clean()) << doc.text();
    // The formula takes the output unloaded; the output port's 1e4 x rcon1 would load a passive
    // last stage by about R / 1e8, so the comparison opens it.
    calvera::host::recorded_schematic s = doc.schematics.at(0);
    int ports = 0;
    for (auto& e : s.elements)
        if (e.model == "PORT" && ++ports == 2)
            for (auto& w : e.writes)
                if (w.parameter == "Z") w.value = "1e+30";
    const calvera::host::document_netlist net = calvera::host::write_document_netlist(s);
    EXPECT_TRUE(net.commented.empty()) << net.text;
    const int in = net.port_nodes.at(1), out = net.port_nodes.at(2);
    const calvera::testing::node_simulation sim = calvera::testing::simulate_nodes(net.text, {in, out});
    ASSERT_EQ(sim.points.size(), 50u) << net.text << sim.log;
    // Relative to the response, with a floor deep in the stop band. The parallel form's stop band
    // is a sum of stage outputs that cancel; the netlist's op-amps (gain 1e9) leave a residue of
    // a few 1e-9 there, so its floor is higher.
    const double floor = std::string(dc.topology) == "Parallel" ? 1e-2 : 1e-3;
    const double worst = calvera::testing::worst_ratio_difference(
        sim,
        [&](double f) {
            bool valid = false;
            const complexl e = c.response_at(2 * M_PI * f, &valid);
            EXPECT_TRUE(valid);
            return std::complex<double>(static_cast<double>(e.re), static_cast<double>(e.im));
        },
        floor);
    EXPECT_LT(worst, 1e-6) << net.text;
}

// An elliptic band pass in MFB is built with the standard notch stages; with "Alternate Notch"
// ticked the same command refuses it (its notch stages cannot be built in that form) and closes
// the window that showed the earlier circuit.
TEST_F(ActiveHostExportTest, AlternateNotchRefusalClosesTheMfbWindow) {
    RecordingNoticeSink sink;
    choose_design("Elliptic", "Band Pass", "MFB", 0);
    const std::size_t slot = static_cast<std::size_t>(active_impl_code);
    ASSERT_LT(slot, m->CirActWindows.size());
    ASSERT_TRUE(m->BTalt->Visible());
    check(m->BTalt, false);
    m->DrawActive->Click();
    ASSERT_TRUE(sink.notices.empty()) << sink.notices[0].line1;
    ASSERT_TRUE(m->CirActWindows[slot]);
    EXPECT_TRUE(m->CirActWindows[slot]->Visible());
    check(m->BTalt, true);
    m->DrawActive->Click();
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "ERROR!");
    EXPECT_EQ(sink.notices[0].line1, "Unable to Synthesize Desired Filter");
    EXPECT_FALSE(m->CirActWindows[slot]);
}

INSTANTIATE_TEST_SUITE_P(
    Designs, ActiveDesignsThroughTheHost,
    ::testing::Values(design_case{"Butterworth", "Low Pass", "Sallen && Key", stage_sallen_key},
                      design_case{"Butterworth", "High Pass", "Sallen && Key", stage_sallen_key},
                      design_case{"Butterworth", "Band Pass", "Sallen && Key", stage_sallen_key},
                      design_case{"Butterworth", "Band Stop", "Sallen && Key", stage_sallen_key},
                      // The twin-T notch, whose tie from its junction to the amplifier is a wire of 0 ohms.
                      design_case{"Butterworth", "Band Stop", "Sallen && Key", stage_sallen_key, 2, "NTeven", false, "", 2},
                      design_case{"Chebyshev I", "Low Pass", "Sallen && Key", stage_sallen_key},
                      design_case{"Chebyshev I", "High Pass", "Sallen && Key", stage_sallen_key},
                      design_case{"Elliptic", "Low Pass", "Sallen && Key", stage_sallen_key},
                      design_case{"Elliptic", "High Pass", "Sallen && Key", stage_sallen_key},
                      design_case{"Butterworth", "Low Pass", "Parallel", 0},
                      design_case{"Butterworth", "High Pass", "Parallel", 0},
                      design_case{"Chebyshev I", "Band Pass", "Parallel", 0},
                      design_case{"Elliptic", "Low Pass", "Parallel", 0},
                      design_case{"Butterworth", "Low Pass", "MFB", stage_mfb},
                      design_case{"Butterworth", "High Pass", "MFB", stage_mfb},
                      design_case{"Butterworth", "Band Pass", "MFB", stage_mfb},
                      design_case{"Butterworth", "Band Stop", "MFB", stage_mfb},
                      design_case{"Chebyshev I", "Low Pass", "MFB", stage_mfb},
                      design_case{"Elliptic", "Low Pass", "MFB", stage_mfb},
                      design_case{"Elliptic", "High Pass", "MFB", stage_mfb},
                      design_case{"Elliptic", "Band Pass", "MFB", stage_mfb},
                      design_case{"Butterworth", "Low Pass", "GIC Biquad", stage_gic},
                      design_case{"Butterworth", "High Pass", "GIC Biquad", stage_gic},
                      design_case{"Butterworth", "Band Pass", "GIC Biquad", stage_gic},
                      design_case{"Butterworth", "Band Stop", "GIC Biquad", stage_gic},
                      design_case{"Chebyshev I", "Low Pass", "GIC Biquad", stage_gic},
                      design_case{"Elliptic", "Low Pass", "GIC Biquad", stage_gic},
                      design_case{"Elliptic", "High Pass", "GIC Biquad", stage_gic},
                      design_case{"Butterworth", "Low Pass", "GIC Ladder", stage_gic},
                      design_case{"Butterworth", "High Pass", "GIC Ladder", stage_gic},
                      design_case{"Butterworth", "Band Pass", "GIC Ladder", stage_gic, 0, nullptr, true, "Unable to Synthesize Desired GIC Ladder Filter"},
                      design_case{"Chebyshev I", "Low Pass", "GIC Ladder", stage_gic},
                      design_case{"Elliptic", "Low Pass", "GIC Ladder", stage_gic},
                      design_case{"Butterworth", "Low Pass", "Thomas 1", stage_thomas1},
                      design_case{"Butterworth", "High Pass", "Thomas 1", stage_thomas1},
                      design_case{"Butterworth", "Band Pass", "Thomas 1", stage_thomas1},
                      design_case{"Butterworth", "Band Stop", "Thomas 1", stage_thomas1},
                      design_case{"Elliptic", "Low Pass", "Thomas 1", stage_thomas1},
                      design_case{"Butterworth", "Low Pass", "Thomas 2", stage_thomas2},
                      design_case{"Butterworth", "High Pass", "Thomas 2", stage_thomas2},
                      design_case{"Butterworth", "Band Pass", "Thomas 2", stage_thomas2},
                      design_case{"Chebyshev I", "Band Stop", "Thomas 2", stage_thomas2},
                      design_case{"Elliptic", "Low Pass", "Thomas 2", stage_thomas2},
                      design_case{"Butterworth", "Low Pass", "Akerberg", stage_akerberg_mossberg},
                      design_case{"Butterworth", "High Pass", "Akerberg", stage_akerberg_mossberg},
                      design_case{"Butterworth", "Band Pass", "Akerberg", stage_akerberg_mossberg},
                      design_case{"Chebyshev I", "Band Stop", "Akerberg", stage_akerberg_mossberg},
                      design_case{"Elliptic", "Low Pass", "Akerberg", stage_akerberg_mossberg},
                      design_case{"Butterworth", "Low Pass", "Leap Frog", 0},
                      design_case{"Butterworth", "High Pass", "Leap Frog", 0},
                      design_case{"Butterworth", "Band Pass", "Leap Frog", 0},
                      design_case{"Chebyshev I", "Low Pass", "Leap Frog", 0},
                      design_case{"Elliptic", "Low Pass", "Leap Frog", 0},
                      design_case{"Chebyshev I", "High Pass", "Leap Frog", 0},
                      design_case{"Elliptic", "High Pass", "Leap Frog", 0},
                      design_case{"Chebyshev I", "Band Pass", "Leap Frog", 0},
                      design_case{"Butterworth", "Low Pass", "Leap Frog", 0, 3, nullptr},
                      design_case{"Butterworth", "Low Pass", "Leap Frog", 0, 4, "LeapAlt"},
                      design_case{"Chebyshev I", "Low Pass", "Leap Frog", 0, 6, nullptr},
                      design_case{"Chebyshev I", "Low Pass", "Leap Frog", 0, 7, "LeapAlt"},
                      design_case{"Butterworth", "High Pass", "Leap Frog", 0, 4, "LeapAlt"},
                      design_case{"Chebyshev I", "High Pass", "Leap Frog", 0, 8, nullptr},
                      design_case{"Butterworth", "Band Pass", "Leap Frog", 0, 3, "LeapAlt"},
                      design_case{"Butterworth", "Band Pass", "Leap Frog", 0, 4, nullptr},
                      design_case{"Chebyshev I", "Band Pass", "Leap Frog", 0, 6, "LeapAlt"},
                      design_case{"Chebyshev I", "High Pass", "GIC Ladder", stage_gic},
                      design_case{"Elliptic", "High Pass", "GIC Ladder", stage_gic},
                      design_case{"Chebyshev I", "Band Pass", "GIC Ladder", stage_gic, 0, nullptr, true, "Unable to Synthesize Desired GIC Ladder Filter"},
                      design_case{"Butterworth", "Low Pass", "GIC Ladder", stage_gic, 6, nullptr},
                      design_case{"Chebyshev I", "High Pass", "Akerberg", stage_akerberg_mossberg},
                      design_case{"Elliptic", "Band Pass", "Akerberg", stage_akerberg_mossberg},
                      design_case{"Elliptic", "High Pass", "Thomas 1", stage_thomas1},
                      design_case{"Elliptic", "Band Stop", "Thomas 2", stage_thomas2},
                      design_case{"Chebyshev I", "Band Pass", "MFB", stage_mfb},
                      design_case{"Elliptic", "Band Pass", "GIC Biquad", stage_gic},
                      design_case{"Butterworth", "Band Pass", "MFB", stage_mfb, 0, "Acompyes"},
                      design_case{"Elliptic", "Low Pass", "MFB", stage_mfb, 0, "BTalt", true},
                      design_case{"Butterworth", "Band Pass", "MFB", stage_mfb, 0, "Tcaps"}));

}  // namespace

namespace {

// Elliptic MFB designs of the main window whose notch sections have gains N0/D0 and N2/D2
// within 0.01 of each other (0.05 dB ripple, stop band close to the pass band). The equal-gain
// notch builds such a section exactly only where the gains are equal; built 0.04 % to 0.95 %
// apart they came out 0.27 dB to 7.9 dB off G(s) in the pass band, so those designs are refused
// with the synthesis notice and no window. The others are built and are G(s) times one real
// constant.
struct equal_gain_design {
    const char* cls;
    int order;
    const char* stop_band;  // "Ratio" or "Atten (dB)"
    const char* value;      // the stop band's edit
    bool refused;
    bool equal_gain_stage;  // built with an equal-gain notch stage
};

class EqualGainNotchDesigns : public ActiveHostExportTest, public ::testing::WithParamInterface<equal_gain_design> {};

TEST_P(EqualGainNotchDesigns, AreBuiltAsGOfSOrRefused) {
    const equal_gain_design d = GetParam();
    RecordingNoticeSink sink;
    choose_design("Elliptic", d.cls, "MFB", d.order);
    m->Ripple->SetText(".05");
    m->RippleChange(m->Ripple);
    select(m->StopBand, d.stop_band);
    m->StopBandClick(m->StopBand);
    refresh();
    m->F3->SetText(d.value);
    m->F3Change(m->F3);
    refresh();
    check(m->BTalt, false);
    m->DrawActive->Click();
    const std::size_t slot = static_cast<std::size_t>(active_impl_code);
    ASSERT_LT(slot, m->CirActWindows.size());
    if (d.refused) {
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0].title, "ERROR!");
        EXPECT_EQ(sink.notices[0].line1, "Unable to Synthesize Desired Filter");
        EXPECT_FALSE(m->CirActWindows[slot]) << "a refused design left its window";
        return;
    }
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
    ASSERT_TRUE(m->CirActWindows[slot]);
    Actcir& a = m->CirActWindows[slot]->Current();
    bool equal_gain = false;
    for (int k = 1; k <= std::min(a.nbiq, Actcir::max_stage); ++k) {
        const astage& s = a.stages[k];
        // Its two forms: R3, R4, C1, C5 or ("T Caps") R1, R5, C3, C4, with R6 and R7 at N+.
        const bool plain = s.Rpres[3] && s.Rpres[4] && s.Cpres[1] && s.Cpres[5] && !s.Rpres[2];
        const bool tee = s.Rpres[1] && s.Rpres[5] && s.Cpres[3] && s.Cpres[4] && !s.Cpres[2];
        equal_gain = equal_gain || (s.type == stage_mfb && s.Rpres[6] && s.Rpres[7] && (plain || tee));
    }
    EXPECT_EQ(equal_gain, d.equal_gain_stage);
    // G(s) times one real constant, read where G is largest, over two decades either side.
    const long double w0 = a.param.cutfr;
    std::vector<long double> xs;
    for (int i = 0; i < 1000; ++i) xs.push_back(w0 / 20.0L * std::pow(400.0L, i / 999.0L));
    long double peak = 0.0L, x_ref = w0;
    for (const long double x : xs) {
        const long double g = abs(gs.evaluate(complexl(0.0L, x)));
        if (g > peak) {
            peak = g;
            x_ref = x;
        }
    }
    bool valid = true;
    const complexl r = a.response_at(x_ref, &valid) / gs.evaluate(complexl(0.0L, x_ref));
    ASSERT_TRUE(valid);
    EXPECT_LT(absl(r.im), 1e-9L * abs(r));
    long double worst = 0.0L;
    for (const long double x : xs) {
        const complexl h = a.response_at(x, &valid);
        ASSERT_TRUE(valid);
        worst = std::max(worst, abs(h - gs.evaluate(complexl(0.0L, x)) * r.re) / (absl(r.re) * peak));
    }
    EXPECT_LT(worst, 1e-8L);  // the order-16 band pass loses digits in G(s) itself
}

INSTANTIATE_TEST_SUITE_P(
    Elliptic, EqualGainNotchDesigns,
    ::testing::Values(equal_gain_design{"High Pass", 3, "Ratio", "1.014", true, false},
                      equal_gain_design{"Band Pass", 3, "Ratio", "1.014", true, false},
                      equal_gain_design{"Band Pass", 3, "Ratio", "1.081", true, false},
                      equal_gain_design{"Band Stop", 3, "Ratio", "1.081", true, false},
                      equal_gain_design{"Band Stop", 8, "Ratio", "1.023", true, false},
                      equal_gain_design{"Band Stop", 6, "Atten (dB)", "20", true, false},
                      equal_gain_design{"Band Stop", 7, "Atten (dB)", "20", true, false},
                      equal_gain_design{"Band Stop", 8, "Atten (dB)", "20", true, false},
                      equal_gain_design{"Band Stop", 3, "Atten (dB)", "20", false, true},
                      equal_gain_design{"Band Stop", 5, "Atten (dB)", "20", false, true},
                      equal_gain_design{"Band Pass", 8, "Atten (dB)", "20", false, false},
                      equal_gain_design{"Band Pass", 8, "Atten (dB)", "60", false, false}),
    [](const ::testing::TestParamInfo<equal_gain_design>& i) {
        std::string n = std::string(i.param.cls) + std::to_string(i.param.order) +
                        (std::string(i.param.stop_band) == "Ratio" ? "Ratio" : "dB") + i.param.value;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

}  // namespace

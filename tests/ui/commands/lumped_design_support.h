#pragma once
// The fixture of the tests that design lumped filters through the main window and its real
// "Synthesize Filter" (two-sided "Asymmetric" band passes, the Legendre pages, ladders typed as
// element values): no circuit, stop-band zero or distributed termination is left from an earlier
// test, and none is left behind, nor a ticked "Asymmetric".
#include <complex>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "numeric/notice.h"
#include "../spec_edits_support.h"
#include "support/ngspice_run.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/main_window/main_window.h"

class LumpedDesignTest : public SpecEditTest {
protected:
    RecordingNoticeSink sink_;
    void SetUp() override {
        SpecEditTest::SetUp();
        lhavecir = 0;
        zeros = polyl();
        dist_terminations = 0;
    }
    void TearDown() override {
        for (circuit_table* t : {&cir, &cir_def, &cir_bas, &cirb, &cir_defb, &cir2b, &cir_def2b})
            for (circuit& c : *t) c.clear();
        lhavecir = 0;
        gs.val = 0;
        m->Asymmetric->SetChecked(false);
        SpecEditTest::TearDown();
    }
    // The main window's terminations typed, then G(s) and the ladders made as the user makes
    // them ("Transfer Function", then "Synthesize Filter").
    void terminated_and_synthesised(const char* source, const char* load) {
        type_text(m->GenResistor, source);
        type_text(m->LoadResistor, load);
        m->RefreshControls();
        gs.val = 0;
        m->Sdomain->Click();
        Application()->ProcessMessages();
        m->DrawCircuit->Click();
        Application()->ProcessMessages();
    }
    // The netlist of result window s as the window writes it, its ".AC" card replaced by
    // `sweep`; empty when that window is not shown.
    static std::string window_netlist(int s, const std::string& sweep) {
        TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(s)].get();
        if (w == nullptr || !w->Visible()) return {};
        w->NetList->Click();
        Application()->ProcessMessages();
        std::string text;
        for (int i = 0; i < w->DataNet->Lines()->Count(); ++i) {
            const std::string line = w->DataNet->Lines()->Strings(i);
            text += (line.rfind(".AC ", 0) == 0 ? sweep : line) + "\n";
        }
        return text;
    }
    // ngspice on a window's netlist with its sweep replaced (window_netlist; its transient,
    // which nothing here reads, left out): the sweep's frequencies (Hz) and the voltage of the
    // node its ".SAVE V(n)" line names. A failed run, or a result without that node, fails the
    // test and leaves both empty.
    static void saved_node_response(const std::string& text, std::vector<std::complex<double>>& f,
                                    std::vector<std::complex<double>>& v) {
        f.clear();
        v.clear();
        const calvera::testing::batch_run run = calvera::testing::run_ac_sweep(text);
        ASSERT_EQ(run.status, 0) << run.log << text;
        const calvera::testing::raw_plot* ac = run.plot("AC");
        ASSERT_NE(ac, nullptr);
        const std::size_t at = text.find(".SAVE V(");
        ASSERT_NE(at, std::string::npos) << text;
        const auto* frequency = ac->vector("frequency");
        const auto* voltage = ac->vector("v(" + std::to_string(std::stoi(text.substr(at + 8))) + ")");
        ASSERT_TRUE(frequency && voltage) << text;
        f = *frequency;
        v = *voltage;
    }
};

#pragma once
// The fixture of the tests that design two-sided ("Asymmetric") band passes through the main
// window: no circuit, stop-band zero or distributed termination is left from an earlier test,
// and none is left behind.
#include "circuit/circuit.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "numeric/notice.h"
#include "../spec_edits_support.h"
#include "ui/main_window/main_window.h"

class TwoSidedDesignTest : public SpecEditTest {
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
};

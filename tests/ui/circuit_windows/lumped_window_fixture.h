// Shared by the lumped window tests: the main window on screen, the design values and the
// synthesis's own controls kept aside for the test, and every lumped circuit table, variant
// table and window option block cleared before and after it; the lumped windows left open are
// released.
#pragma once

#include <optional>

#include <gtest/gtest.h>

#include "circuit/circuit.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "synth/ladder_synthesis_support.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/main_window/result_windows.h"
#include "../ui_test_support.h"

// Picks the item `text` of a lumped window's Export list and runs its change handler.
inline void choose_lumped_export(TCirDraw* w, const char* text) {
    int i = w->ExportFil->Items()->Count() - 1;
    while (i >= 0 && w->ExportFil->Items()->Strings(i) != text) --i;
    ASSERT_GE(i, 0) << text;
    w->ExportFil->SetItemIndex(i);
    w->ExportFilChange(w->ExportFil);
}

class LumpedWindowFixture : public ShownMainWindowTest {
protected:
    void SetUp() override {
        ShownMainWindowTest::SetUp();
        transfer_.emplace();
        guard_.emplace();
        clear_tables();
    }
    void TearDown() override {
        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
        clear_tables();
        guard_.reset();
        transfer_.reset();
        new_window_number = 0;
        source_circuit_slot = 0;
        ShownMainWindowTest::TearDown();
    }
    static void clear_tables() {
        for (circuit_table* t : {&cir, &cir_def, &cir_bas, &cirb, &cir_defb, &cir2b, &cir_def2b})
            for (circuit& c : *t) c.clear();
        for (auto& variant : design_objects().variant_tables)
            for (auto& role : variant)
                for (circuit& c : role) c.clear();
        for (cir_init& b : lcirinit) b.clear();
        range_regraph = 0;
    }
    std::optional<transfer_test::transfer_guard> transfer_;
    std::optional<ladder_test::synthesis_guard> guard_;
};

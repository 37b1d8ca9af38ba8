// Shared by the tests that make designs on the distributed page through "Synthesize Filter":
// the program's own synthesis controls and stages (not the lumped fixture's stand-ins), every
// line window option block cleared before and after, the line windows left open released, and
// every notice recorded. The changes a refused band pass or band stop is tried with are not run
// (they take seconds per refusal) unless a test sets `try_refusal_changes`.
#pragma once

#include <string>

#include "circuit/lines/records.h"
#include "numeric/notice.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/result_windows.h"
#include "../circuit_windows/lumped_window_fixture.h"
#include "../ui_test_support.h"

class DistributedPageFixture : public LumpedWindowFixture {
protected:
    void SetUp() override
    {
        LumpedWindowFixture::SetUp();
        guard_.reset();
        for (trn_init& o : trninit) o.clear();
        Main->CloseResultWindows();
        try_refusal_changes = 0;
    }
    void TearDown() override
    {
        for (TRef<TCirTline>& w : Main->CirTlineWindows) release_window(w);
        for (trn_init& o : trninit) o.clear();
        filling_result_windows = false;
        pending_circuit_variant = 0;
        pending_line_window_number = 0;
        try_refusal_changes = 1;
        LumpedWindowFixture::TearDown();
    }
    // Selects `item` of the radio group; false when the group does not offer it.
    static bool select(TRadioGroup* g, const std::string& item)
    {
        const int i = g->Items()->IndexOf(item);
        if (i < 0) return false;
        g->SetItemIndex(i);
        return true;
    }
    RecordingNoticeSink sink_;
};

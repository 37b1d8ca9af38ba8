// Start-up fills the hook tables through which the core reaches the windows. Every hook is
// listed here; a hook the built program should have installed and finds empty fails, and so
// does a hook listed as waiting that is filled already (move it to the installed ones). The
// waiting hooks are the one list of what later windows still have to fill, with who fills them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "approx/main_window_controls.h"
#include "approx/prototype_driver.h"
#include "approx/prototype_update.h"
#include "approx/stopband_prototype.h"
#include "approx/transfer_drivers.h"
#include "approx/transfer_links.h"
#include "approx/window_links.h"
#include "graph/graph_links.h"
#include "synth/synthesis_controls.h"
#include "synth/variant_synthesis.h"
#include "ui/permanent_forms.h"
#include "ui_test_support.h"

namespace {

struct Hook {
    const char* name;
    bool filled;
    const char* waits_for;  // nullptr: start-up installs it
};

#define HOOK(h) #h, (h) != nullptr

constexpr const char* graph_windows = "subsystem 11: the graph and pole-zero windows";
constexpr const char* splane_window = "subsystem 11: the s-plane window";
constexpr const char* zero_dialog_format = "subsystem 8: the add-zeros dialog's \"ZeroFormat\" group";

std::vector<Hook> every_hook() {
    return {
        {HOOK(approx_links.splane_roots_moved), nullptr},
        {HOOK(approx_links.prototype_roots_moved), nullptr},
        {HOOK(driver_links.update_prototype), nullptr},
        {HOOK(driver_links.sequence_lumped_zeros), nullptr},
        {HOOK(driver_links.sequence_distributed_zeros), nullptr},
        {HOOK(driver_links.sequence_active_zeros), nullptr},
        {HOOK(driver_links.busy_cursor), nullptr},
        {HOOK(stopband_links.hourglass_prototype), nullptr},
        {HOOK(stopband_links.zero_format), zero_dialog_format},
        {HOOK(stopband_links.prototype_zeros_moved), splane_window},
        {HOOK(stopband_links.default_zero_sequence), nullptr},
        {HOOK(prototype_plane.compute_prototype), nullptr},
        {HOOK(prototype_plane.moved), splane_window},
        {HOOK(prototype_plane.count), splane_window},
        {HOOK(prototype_plane.point), splane_window},
        {HOOK(plane_windows.zplane_exists), nullptr},
        {HOOK(plane_windows.clear_zplane_rtu), nullptr},
        {HOOK(plane_windows.clear_splane_boxes), nullptr},
        {HOOK(zero_dialog.default_sequence), nullptr},
        {HOOK(transfer_hooks.compute_prototype), nullptr},
        {HOOK(transfer_hooks.compute_continuous_transfer), nullptr},
        {HOOK(transfer_hooks.compute_discrete_transfer), nullptr},
        {HOOK(transfer_hooks.compute_stopband_prototype), nullptr},
        {HOOK(transfer_hooks.custom_biquads), nullptr},
        {HOOK(transfer_hooks.splane_window), nullptr},
        {HOOK(synthesis_controls.reset_design), nullptr},
        {HOOK(main_controls.controls_updating), nullptr},
        {HOOK(main_controls.show_busy_cursor), nullptr},
        {HOOK(main_controls.show_default_cursor), nullptr},
        {HOOK(main_controls.fill_param_from_main), nullptr},
        {HOOK(graph_hooks.interpolation_item), nullptr},
    };
}

#undef HOOK

// The number of empty slots of a table made only of pointers (controls and functions).
template <class Table>
int empty_slots(const Table& table) {
    static_assert(sizeof(Table) % sizeof(void*) == 0, "a table of pointers only");
    std::uintptr_t words[sizeof(Table) / sizeof(void*)];
    std::memcpy(words, &table, sizeof(Table));
    int empty = 0;
    for (std::uintptr_t w : words) empty += w == 0 ? 1 : 0;
    return empty;
}

class StartupHooks : public PermanentFormsTest {
protected:
    void SetUp() override {
        PermanentFormsTest::SetUp();
        saved_ = {approx_links, driver_links, stopband_links, prototype_plane,
                  plane_windows, zero_dialog, transfer_hooks, synthesis_controls, variant_controls, main_controls,
                  graph_hooks};
        // Start from nothing, so only what start-up installs counts.
        approx_links = {};
        driver_links = {};
        stopband_links = {};
        prototype_plane = {};
        plane_windows = {};
        zero_dialog = {};
        transfer_hooks = {};
        synthesis_controls = {};
        variant_controls = {};
        main_controls = {};
        graph_hooks = {};
    }
    void TearDown() override {
        PermanentFormsTest::TearDown();
        approx_links = saved_.approx;
        driver_links = saved_.driver;
        stopband_links = saved_.stopband;
        prototype_plane = saved_.plane;
        plane_windows = saved_.plane_windows;
        zero_dialog = saved_.zeros;
        transfer_hooks = saved_.transfer;
        synthesis_controls = saved_.synthesis;
        variant_controls = saved_.variant;
        main_controls = saved_.main;
        graph_hooks = saved_.graph;
    }
    struct Saved {
        approx_window_links approx;
        prototype_driver_links driver;
        stopband_prototype_links stopband;
        prototype_plane_links plane;
        plane_window_links plane_windows;
        zero_dialog_links zeros;
        transfer_links transfer;
        synthesis_control_links synthesis;
        variant_control_links variant;
        main_window_controls main;
        graph_links graph;
    } saved_;
};

TEST_F(StartupHooks, EveryHookIsInstalledOrListedAsWaiting) {
    create_permanent_forms();
    for (const Hook& h : every_hook()) {
        if (h.waits_for == nullptr) {
            EXPECT_TRUE(h.filled) << h.name << " is empty after start-up";
        } else {
            EXPECT_FALSE(h.filled) << h.name << " is filled now: list it as installed (it waited for "
                                   << h.waits_for << ")";
        }
    }
}

// The data-mode time responses read the user-data panel's "Interpolation": item 0 "Cubic",
// item 1 "Linear" (the default). Left empty, every data set was interpolated by the cubic
// spline whatever the choice.
TEST_F(StartupHooks, TimeResponsesReadTheInterpolationChoice) {
    create_permanent_forms();
    ASSERT_NE(graph_hooks.interpolation_item, nullptr);
    EXPECT_EQ(Main->Interp->Items()->Strings(0), "Cubic");
    EXPECT_EQ(Main->Interp->Items()->Strings(1), "Linear");
    for (const int item : {1, 0, 1}) {
        Main->Interp->SetItemIndex(item);
        EXPECT_EQ(graph_hooks.interpolation_item(), item);
    }
}

TEST_F(StartupHooks, ControlTablesHaveEveryControl) {
    create_permanent_forms();
    EXPECT_EQ(empty_slots(main_controls), 0);
    // The add-zeros dialog's "Auto Sequence" box, created with the dialog.
    EXPECT_EQ(synthesis_controls.AutoSequence, AddZeros->AutoSequence);
    EXPECT_EQ(empty_slots(synthesis_controls), 0);
    EXPECT_EQ(empty_slots(variant_controls), 0);
}

TEST_F(StartupHooks, BusyCursorHooksReachTheScreen) {
    create_permanent_forms();
    main_controls.show_busy_cursor();
    EXPECT_EQ(Screen()->Cursor(), crHourGlass);
    main_controls.show_default_cursor();
    EXPECT_EQ(Screen()->Cursor(), crDefault);
    driver_links.busy_cursor(true);
    EXPECT_EQ(Screen()->Cursor(), crHourGlass);
    driver_links.busy_cursor(false);
    EXPECT_EQ(Screen()->Cursor(), crDefault);
    // The main window registers the drag and zoom cursors.
    EXPECT_EQ(Screen()->Cursors(crDragHand), cursor_resource("HAND1"));
    EXPECT_EQ(Screen()->Cursors(crZoomGlass), cursor_resource("GLASS"));
}

}  // namespace

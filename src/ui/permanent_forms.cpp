#include "ui/permanent_forms.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "approx/prototype_chain.h"
#include "approx/main_window_controls.h"
#include "approx/prototype_driver.h"
#include "approx/transfer_drivers.h"
#include "design/design_state.h"
#include "approx/zero_table.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "graph/graph_links.h"
#include "platform/clipboard.h"
#include "platform/controls_reading.h"
#include "synth/synthesis_controls.h"
#include "ui/main_window/active_controls_link.h"
#include "ui/dialogs/default_zero_sequence.h"
#include "ui/graphs/pole_zero_windows.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/prototype_controls_link.h"
#include "ui/commands/synthesis_controls_link.h"

TMain* Main = nullptr;
TAddZeros* AddZeros = nullptr;
TInitialize* Initialize = nullptr;

void create_permanent_forms() {
    Main = Application()->CreateForm<TMain>();
    install_prototype_controls(*Main);
    // The passive synthesis and the variant run read the lumped page's options.
    install_synthesis_controls(*Main);
    // The active synthesis reads the active and switched-capacitor pages' options.
    install_active_controls(*Main);
    // The prototype update, the stop-band stage and the driver call one another.
    install_prototype_chain();
    // The transfer-function drivers, reached through the hook tables.
    install_transfer_drivers();
    // The pole-zero windows and the re-display of the open analysis windows.
    install_pole_zero_windows();
    // The prototype driver re-orders the stop-band zeros through the pages' handlers.
    driver_links.sequence_lumped_zeros = [] { if (Main) Main->ZquenClick(Main->Zquen); };
    driver_links.sequence_distributed_zeros = [] { if (Main) Main->TquenClick(Main->Tquen); };
    driver_links.sequence_active_zeros = [] { if (Main) Main->AquenClick(Main->Aquen); };
    // Long work shows the busy cursor over every window.
    driver_links.busy_cursor = [](bool busy) { Screen()->SetCursor(busy ? crHourGlass : crDefault); };
    // The data-mode time responses interpolate the user data as "Interpolation" says.
    graph_hooks.interpolation_item = [] { return Main != nullptr ? std::max(Main->Interp->ItemIndex(), 0) : 0; };
    main_controls.show_busy_cursor = [] { Screen()->SetCursor(crHourGlass); };
    main_controls.show_default_cursor = [] { Screen()->SetCursor(crDefault); };
    // The design reset ends in the main window's result invalidation.
    reset_design_followup = [] {
        if (Main != nullptr) {
            Main->ResetDesign();
        } else {
            mark_design_stale();
        }
    };
    graphics = Application()->CreateForm<Tgraphics>();
    // The clipboard image of the painters reaches the desktop clipboard.
    set_clipboard_picture_writer([](TPicture* picture) { Clipboard()->Assign(picture); });
    AddZeros = Application()->CreateForm<TAddZeros>();
    // The automatic zero positions for the prototype's zero sets: computed into `iseq` and
    // handed over, with the dialog's own positions put back.
    zero_dialog.default_sequence = [](int force, int* table) {
        if (!AddZeros) return;
        int saved[iseq_count];
        std::copy(std::begin(iseq), std::end(iseq), saved);
        AddZeros->DefaultSequence(force != 0);
        const int n = std::min(zerosor(), sequence_capacity);
        for (int i = 1; i <= n; ++i) table[i] = iseq[i];
        std::copy(std::begin(saved), std::end(saved), iseq);
    };
    Initialize = Application()->CreateForm<TInitialize>();
}

bool is_permanent_form(const TComponent* form) {
    if (!form) return false;
    const std::string& name = form->Name();
    return name == "Main" || name == "graphics" || name == "AddZeros" || name == "Initialize";
}

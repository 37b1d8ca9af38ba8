#pragma once
// The host-export link of the circuit windows: how a lumped, distributed or active window opens
// its export page ("Tavik Setup"). The window passes what the page needs each time; the page is
// created on the first request, owned by the window, and only hidden when it closes.
#include <array>
#include <string>

#include "platform/controls.h"

class TOrvexpage;
class TCirDraw;
class TCirTline;
class TCirAct;
struct Actcir;
struct circuit;
struct transline;
struct orvex_discretes;

namespace calvera::ui {

struct host_export_request {
    int mode = 1;               // 1 lumped, 2 distributed, 3 active
    int window_number = 0;      // the window's slot; the page takes 0 in the one-page panel's mode
    std::array<circuit*, 3> circuits{};    // lumped legs 1, 2, 3 (leg 1 repeated for one leg)
    std::array<transline*, 3> lines{};     // distributed legs 1, 2, 3
    orvex_discretes* options = nullptr;    // leg 1's export options
    std::string annotation;     // the window's first annotation line ("" for none)
    std::string caption;        // the window's caption
    bool no_sparams = false;    // S-parameter measurements do not apply
    bool exported = false;      // the window has exported: "Import Tuned Variables" is enabled
    TCirDraw* lumped_window = nullptr;   // the invoking window, marked after a successful export
    TCirTline* line_window = nullptr;
    Actcir* active = nullptr;            // the active window's working circuit
    bool unseen = false;        // set the page up (its saved settings included) without showing it
};

// "Tavik Setup": creates the window's page on first use (placed at the remembered place, items 2
// and 3 of `placement`, or at the top right of the window's monitor), fills its fields from the
// request, shows it (its show handler loads the saved settings), brings the measurement groups
// into line and brings it to the front. A page already visible keeps the name the user typed.
TOrvexpage* open_export_page(TForm& window, TRef<TOrvexpage>& page, std::array<int, 4>& placement,
                             const host_export_request& request);

// Whether a host is known, so that the host-export entries may run.
bool host_export_available();

// The lumped window's "Tavik Setup": the page for the working circuit of the current view.
// `unseen` sets the page up without showing it.
TOrvexpage* open_lumped_export_page(TCirDraw& window, bool unseen = false);

// "Tavik >": "Append to Tavik" with the saved settings through the window's page, set up unseen
// when it is not open, and closed afterwards.
void append_lumped_directly(TCirDraw& window);

// "Tavik Direct": "Overwrite to Tavik" on the open page; without one, on a fresh page set up
// unseen that is released afterwards, so the window is left without a page.
void overwrite_lumped_directly(TCirDraw& window);

// The distributed window's "Tavik Setup": the page for the working block of the current view
// (one leg); `unseen` sets the page up without showing it.
TOrvexpage* open_line_export_page(TCirTline& window, bool unseen = false);

// The distributed window's "Tavik >" and "Tavik Direct", as the lumped window's.
void append_line_directly(TCirTline& window);
void overwrite_line_directly(TCirTline& window);

// The active window's "Tavik Setup": the page for the window's working circuit; `unseen` sets the
// page up without showing it.
TOrvexpage* open_active_export_page(TCirAct& window, bool unseen = false);

// The active window's "Tavik >": "Append to Tavik" with the saved settings, as the lumped
// window's.
void append_active_directly(TCirAct& window);
// The active window's "Tavik Direct": "Overwrite to Tavik", as the lumped window's.
void overwrite_active_directly(TCirAct& window);

}  // namespace calvera::ui

#pragma once
// TOrvexpage: the page through which a lumped, distributed or active circuit window sends its
// filter to the host ("Tavik Export Selections"). It holds the schematic name, simulate after
// export, frequency limits, optimisation goals, the host graphs with their measurements, the
// legs of a multiplexer and, for distributed designs, the EM extraction with its box, cell and
// ground options. Every show resets the options to the default configuration and then applies
// the settings file of the window kind ("Tavikconfig_cir.ini", "Tavikconfig_trn.ini",
// "Tavikconfig_act.ini"); "Save and Close" writes that file.
//
// The page belongs to its circuit window, which creates it, sets the export mode and its own
// window number before showing it, and hides it rather than destroying it when it closes.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/controls.h"
#include "platform/atomic_file.h"
#include "platform/controls_extra.h"

struct circuit;
struct transline;
struct orvex_discretes;
struct Actcir;
class TCirDraw;
class TCirTline;
namespace calvera::host {
struct export_page_choices;
}

// The web pages the two partner names on the page open.
inline constexpr const char* orvex_maker_address = "https://www.tavik.example/orvex";
inline constexpr const char* sonnet_maker_address = "https://www.sonnet.example/";

// The marker an owner puts into its remembered page top while it runs an export through a
// hidden page: closing that page then stores no position.
inline constexpr int orvex_page_position_marker = -1010101;

class TOrvexpage : public TForm {
public:
    explicit TOrvexpage(TComponent* owner);
    ~TOrvexpage() override;

    // ---- fields the owning window sets
    // 0 until a window opens the page; 1 lumped, 2 distributed, 3 active.
    int export_mode = 0;
    // The owning window's slot in the main window's lumped, distributed or active window table
    // (0 when the page was opened from the one-page panel); -1 for the two other kinds.
    int lumped_number = -1;
    int line_number = -1;
    int active_number = -1;
    // S-parameter measurements do not apply to the design (always set for active filters).
    bool no_sparams = false;
    // The owning window's records of legs 1, 2 and 3 (lumped or distributed), empty otherwise.
    std::array<circuit*, 3> window_circuits{};
    std::array<transline*, 3> window_lines{};
    // Leg 1's export options record, inside the owning window's record.
    orvex_discretes* leg_options = nullptr;
    // The owning window's first annotation line.
    std::string annotation;
    // The owning window itself (lumped or distributed): marked as exported after a success.
    TCirDraw* lumped_window = nullptr;
    TCirTline* line_window = nullptr;
    // The active window's working circuit.
    Actcir* window_active = nullptr;

    // The copies "Append to Tavik" takes of the window's records before it changes them and
    // writes back afterwards (lumped legs, distributed legs, the active circuit); allocated at
    // the first export, they mean something only during one export.
    std::array<std::unique_ptr<circuit>, 3> circuit_legs;
    std::array<std::unique_ptr<transline>, 3> line_legs;
    std::unique_ptr<Actcir> active_copy;

    // The EM default sizes of the distributed design, all lengths in metres; the distributed
    // window provides them. Without it "Default EM Settings" leaves the size edits as they are.
    struct em_box_sizes {
        int x_cells = 0, y_cells = 0;
        double x_cell = 0, y_cell = 0;
        double x_box = 0, y_box = 0;
    };
    std::function<bool(em_box_sizes&)> em_defaults;
    // The system calls "Save and Close" writes its file with (the real ones when empty).
    const calvera::platform::file_system_calls* file_calls = nullptr;

    // ---- controls (form names)
#define ORVEX_CONTROL(kind, name, parent, caption, hint, items, value, left, top, width, height, flags) \
    kind* name = nullptr;
#include "ui/host_export/orvex_page_controls.inc"
#undef ORVEX_CONTROL

    // ---- handlers
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    // Shows or hides the hint of each of the page's 62 option controls.
    void ApplyHints(bool on);

    void TavikCancelClick(TObject* Sender);
    void TaviktunedClick(TObject* Sender);
    void TavikdefClick(TObject* Sender);
    void TaviksaveClick(TObject* Sender);
    void TavikrectClick(TObject* Sender);
    void TaviksmithClick(TObject* Sender);
    void TavikpolarClick(TObject* Sender);
    void TaviktabularClick(TObject* Sender);
    void TavikcmplxClick(TObject* Sender);
    void TavikS11Click(TObject* Sender);
    void TavikS21Click(TObject* Sender) { TavikS11Click(Sender); }
    void TavikS12Click(TObject* Sender) { TavikS11Click(Sender); }
    void TavikS22Click(TObject* Sender) { TavikS11Click(Sender); }
    void TavikgmsubClick(TObject* Sender);
    void TavikAdvancedClick(TObject* Sender);
    void TavikEManalysisChange(TObject* Sender);
    void SonCellNumClick(TObject* Sender);
    void SonCellSizClick(TObject* Sender);
    void SonBufSizClick(TObject* Sender);
    void SonBoxSizClick(TObject* Sender);
    void XgndUpClick(TObject* Sender);
    void XgndLoClick(TObject* Sender);
    void SonDefClick(TObject* Sender);
    void TavikLogoClick(TObject* Sender);
    void SonnetlogoClick(TObject* Sender);
    // "Append to Tavik": protects the window's records with copies, refuses what the host's
    // schematics cannot hold, writes the page's choices into the export options, runs the
    // exporter of the kind and writes the copies back, keeping the host part numbers of a
    // successful export. An exception ends in the invoking window's significant-error report.
    void TavikOKClick(TObject* Sender);
    // "Overwrite to Tavik": removes the earlier export of the schematic name, then appends.
    void TavikoverClick(TObject* Sender);
    // The failure point of the invoking window's export command.
    int export_failure_point() const;

    // The settings file the show reads and "Save and Close" writes, with its folder; empty when
    // no rule names one (the writer also asks that the owner is visible, the reader does not).
    std::string settings_path_to_read() const;
    std::string settings_path_to_write() const;

private:
    // The export itself, without a catch.
    void append_to_host();
    calvera::host::export_page_choices read_export_choices() const;
    // Lays the measurements group, the outer frame and the page out below the EM group.
    void lay_out();
    void bind_handlers();
    std::string settings_text() const;
    void apply_settings_line(const std::string& key, const std::string& value);
    bool em_block_applies() const;
};

// The standard edit height plus one, as the page sizes its edits.
int orvex_edit_height();

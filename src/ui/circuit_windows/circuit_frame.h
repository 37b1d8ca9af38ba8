#pragma once
// TCirFrame: what the lumped (TCirDraw), distributed (TCirTline) and active (TCirAct) circuit
// windows share. The frame holds the tool buttons and boxes every circuit window carries, wires
// their events, and runs the commands that are the same in all three: the netlist box with its
// Print, Copy, Save and Close, the annotation box, print and copy of the drawing, the rubber
// band, the C and Enter keys, the Export list's host items and "Tavik >", "Freeze" into the
// frozen-copy table, the panel rule, the hint switch and the response windows attached to the
// schematic. Each window builds its controls in its own order with the frame's builders and
// keeps what is its own: its records, its painter, its views and options; the frame asks it
// through the virtual steps below.
//
// The circuit-response buttons ("Freq", "Time", "Z in", "Z out", "Ref in", "Ref out", "S parm",
// "F(S)") all come to `ResponseClick`, which names the response and passes it to
// `ShowResponse`; the response windows are attached in `FreqGraph` … `TFWindow`.
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "circuit/copy.h"
#include "platform/controls.h"
#include "platform/handler_guard.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/main_window/main_state.h"

class TOrvexpage;
struct circuit_response_source;
struct data_init;
class TFreqGraf;
class TTimeGraf;
class TPrinter;

// Set before a window's NetListClick while its netlist panel is open, so that the panel is
// rebuilt instead of closed; the handler clears it.
inline constinit std::uint8_t refill_netlists = 0;

class TCirFrame : public TForm {
public:
    // The circuit-response buttons, in the order of `response_buttons`.
    enum class response : int {
        frequency,          // "Freq"
        time,               // "Time"
        impedance_in,       // "Z in"
        impedance_out,      // "Z out"
        reflection_in,      // "Ref in"
        reflection_out,     // "Ref out"
        s_parameters,       // "S parm"
        transfer_function,  // "F(S)"
    };
    static constexpr int response_count = 8;

    // The failure points of the frame's handlers (plus WindowNumber x 100).
    struct failure_points {
        int paint, copy, mouse_down, mouse_move, netlist, copy_net, freeze, tavik, export_list;
    };

    // Every circuit window starts with the least client size of circuit_window_layout (its tool
    // rows, digits row and drawing stay readable down to it).
    TCirFrame(TComponent* owner, const failure_points& points);
    ~TCirFrame() override;
    // A window whose drawing needs more height keeps the shared least width and raises only the
    // least height (never below the shared one).
    void keep_least_client_height(int height);

    // ---- the fields every circuit window has
    int WindowNumber = 0;                // slot or implementation code of the window
    TRef<TOrvexpage> OrvexPage;          // the host-export page, empty when none
    std::array<int, 4> PagePlacement{-10000, -10000, -10000, -10000};  // items 2, 3: the page's top, left
    std::uint8_t Printing = 0;           // the mouse handlers do nothing while set
    std::uint8_t Exported = 0;           // a host export of this window succeeded
    std::uint8_t Frozen = 0;             // a copy made by "Freeze"
    std::uint8_t PanelMirroring = 0;     // the design panel copies this window: lay out, draw nothing
    std::uint8_t Creating = 0;           // the set-up runs: show and resize do nothing
    int LastWindowState = 0;
    ::copy Selection;                    // the rubber band
    // Response windows attached to the schematic (owned by the main window).
    TRef<TFreqGraf> FreqGraph, RefInGraph, RefOutGraph, ZinGraph, ZoutGraph, SparamGraph;
    TRef<TTimeGraf> TimeGraph;
    TRef<TForm> TFWindow;

    // ---- the controls every circuit window has (the form names are the window's own)
    TButton *Print = nullptr, *NetList = nullptr, *Freeze = nullptr, *Copy = nullptr, *Annote = nullptr;
    TButton *ResDef1 = nullptr, *MCarlo = nullptr, *Sensitive = nullptr, *Exit = nullptr, *Tavikdirect = nullptr;
    // The circuit-response buttons; null where the window has none.
    TButton *Frequency = nullptr, *Time = nullptr, *Impedance = nullptr, *Zout = nullptr;
    TButton *Reflect = nullptr, *Roout = nullptr, *Sparam = nullptr, *Sfil = nullptr;
    TComboBox* ExportFil = nullptr;
    TEdit* SigDig = nullptr;
    TLabel* SigDigtxt = nullptr;
    TCheckBox* Zoom = nullptr;
    TRadioButton *Dispr = nullptr, *Dispq = nullptr;
    TScrollBar* ScrollBar = nullptr;
    TGroupBox *NetBox = nullptr, *AnnoteBox = nullptr, *SensBox = nullptr;
    TMemo* DataNet = nullptr;
    TButton *PrintNet = nullptr, *CopyNet = nullptr, *SaveNet = nullptr, *CloseNet = nullptr;
    TEdit *Annote1 = nullptr, *Annote2 = nullptr;
    TButton *OKannote = nullptr, *ClearAnnote = nullptr, *CancelAnnotate = nullptr;
    // "Tavik Information", shown when an export needs a host and none is known (null where the
    // window shows the partner frame instead).
    TGroupBox* TavikBox = nullptr;
    TLabel* TavikBoxText = nullptr;

    // The response buttons in the order of `response`.
    std::array<TButton*, response_count> response_buttons() const {
        return {Frequency, Time, Impedance, Zout, Reflect, Roout, Sparam, Sfil};
    }

    // ---- events the frame runs for every window
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormPaint(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ScrollBarChange(TObject* Sender);
    void ExitClick(TObject* Sender);
    // ---- events each window answers itself
    virtual void FormCreate(TObject* Sender) = 0;
    virtual void FormResize(TObject* Sender) = 0;
    virtual void ZoomClick(TObject* Sender) = 0;     // "Fit"
    virtual void SigDigChange(TObject* Sender) = 0;  // the digits
    virtual void ResDef1Click(TObject*) {}           // "Restore"

    // ---- the netlist panel: "NetList" opens it with the SPICE netlist of the circuit shown (a
    // second click closes it; with refill_netlists set it is rewritten and stays open)
    void NetListClick(TObject* Sender);
    void PrintNetClick(TObject* Sender);
    void CopyNetClick(TObject* Sender);
    void SaveNetClick(TObject* Sender);
    void CloseNetClick(TObject* Sender);
    // ---- the annotation box: "Annote" opens it with the circuit's two lines; "OK" (or Enter in
    // a line) stores them, cut to the records' field on a character boundary
    void AnnotateClick(TObject* Sender);
    void OKannoteClick(TObject* Sender);
    void ClearAnnoteClick(TObject* Sender);
    void CancelAnnotateClick(TObject* Sender);
    // ---- printing and copying the drawing
    void printClick(TObject* Sender);
    void CopyClick(TObject* Sender);
    // The C key: copies the drawing from the form and from every control that takes no text;
    // in an edit the letter is typed and nothing is copied.
    void ControlKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void FormKeyPress(TObject* Sender, char32_t& Key);
    void AnnoteKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    // ---- "Freeze": an independent copy of the window in the first free slot of its frozen
    // table, captioned " --FROZEN" and without its own Freeze button; "ERROR!" when all slots
    // show a copy
    void SaveClick(TObject* Sender);
    // ---- the Export list and "Tavik >": with no host known the host information shows
    // instead; "Touchstone Z", "Touchstone Y" and "Touchstone S" save the shown circuit's
    // two-port (export_touchstone)
    virtual void ExportFilChange(TObject* Sender);
    void TavikdirectClick(TObject* Sender);
    // ---- the circuit-response buttons
    void ResponseClick(TObject* Sender);
    // Opens, raises or refreshes the response window of `which` for the circuit shown
    // (ui/graphs/circuit_graphs.h): filled from the window's circuit as it stands, with the
    // circuit with ideal parts as its "Base" trace; a circuit without that response says so.
    void ShowResponse(response which);
    // Marks the data of the attached response windows stale (flag set: their base records too).
    void MarkResponsesStale(int flag);
    // Runs the buttons of the attached response windows that are shown again, in the order of
    // `response`, without bringing them forward (the refresh after a change of the circuit).
    void RerunResponses();
    // Closes the response windows attached to this window.
    void ReleaseResponses();
    // The window attached for `which` (null when none).
    TCustomForm* ResponseWindow(response which) const;
    // The export controls show only while no box is open over the drawing.
    void ApplyPanelRule();
    // Hint switch of the window's controls.
    virtual void ApplyHints(bool on);

protected:
    // ---- builders, run by each window's constructor in its own order
    // The tool buttons the frame holds, with the names, captions and hints of the lumped window.
    enum class tool : int {
        print, netlist, freeze, frequency, sparam, copy, mcarlo, restore, time, impedance, annote, sensitive, sfil,
        zout, reflect, roout, exit, tavik
    };
    void build_tools(std::initializer_list<tool> tools);
    // A tool button under a window's own name, caption and hint.
    struct button_spec {
        tool which;
        const char* name;
        const char* caption;
        const char* hint;
    };
    void build_buttons(std::initializer_list<button_spec> buttons);
    // The digits edit and its label.
    void build_digits(const char* label_name, const char* hint, int left, int top, int width, int label_top);
    // The annotation box, 104 pixels high, with its two lines and "OK", "Clear", "Cancel".
    void build_annotation_box(int left, int top, int width);
    // The netlist box made from the graph windows' text box; `own_names` gives its memo and
    // buttons the window's names ("DataNet", "PrintNet" …) instead of the text box's.
    void build_net_box(bool own_names);
    void build_host_box();
    void build_scroll_bar(int top, int width);
    // Binds the frame's events; run once all controls exist. `key_press_copies`: the C key
    // pressed on the form copies as well.
    void wire_frame_events(bool key_press_copies);

    // ---- layout helpers of the paint and resize steps
    // Lays the 3 x 5 tool-button grid out (null: no button there); the rows below the first
    // stand in front of the row above. `w`, `h`: the button size used.
    void lay_out_button_grid(TButton* const (&grid)[3][5], int& w, int& h);
    static void set_tab_order(std::initializer_list<TButton*> buttons);
    // "Ref in" / "Ref out" take the place of "S parm" when shown there.
    void place_at_sparam(TButton* button, bool show, int w, int h);
    // The Export list below the grid's third row and "Tavik >" below it.
    void place_export_controls(int w);
    // The digits, their label and Fit at the right edge, after `lead` pixels past "Restore".
    void place_digits_row(int lead, int zoom_gap, int margin);
    // "Res" at the right edge and "Q" left of it.
    void place_display_choice();
    // The scroll bar along the bottom and the embedded-window rules of a resize.
    void finish_resize();
    void set_canvas_colours();
    // Rewrites an open netlist panel.
    void refill_open_netlist();
    // The attached response windows repaint with the two annotation lines.
    void annotate_responses(const char* line1, const char* line2);
    bool drag_surface_active_default() const;
    int failure_point(int point) const { return WindowNumber * 100 + point; }
    // The text of a record's fixed-size text field (up to its first NUL).
    template <std::size_t N>
    static std::string record_text(const char (&field)[N]) {
        return std::string(field, strnlen(field, N));
    }
    const failure_points& points() const { return points_; }

    // Template for the frozen table of a window kind: the first free slot's window, built when
    // the slot is empty; null when all slots show a copy.
    template <class W, std::size_t N>
    static W* take_frozen_slot(std::array<TRef<W>, N>& table, TComponent* owner);

    // ---- the window's own steps
    // What the response windows read from the circuit shown; false when the window has none.
    virtual bool response_source(circuit_response_source&) { return false; }
    // The option block a new response window of `which` takes its check boxes from (null: the
    // defaults).
    virtual data_init* response_options(response) { return nullptr; }
    virtual void paint_window() = 0;
    // Whether a paint waits (the default: a drawing, a layout update, a suspended paint or the
    // set-up in progress).
    virtual bool paint_held() const;
    // Whether the paint holds drawbusy while it runs.
    virtual bool paint_marks_busy() const { return true; }
    // Chooses the records the window shows before a command reads them.
    virtual void select_shown_circuit() {}
    // The SPICE netlist lines of the circuit shown.
    virtual std::vector<std::string> netlist_lines() = 0;
    virtual void lay_out_net_box() = 0;
    // The colour of the netlist and annotation boxes.
    virtual TColor box_colour() const;
    // The two annotation lines of the circuit shown, and their store.
    virtual std::pair<std::string, std::string> annotation_lines() = 0;
    virtual void store_annotation() = 0;
    // Whether an opened annotation box gives its lines the row height.
    virtual bool sizes_annotation_lines() const { return true; }
    // Print and copy of the drawing.
    virtual void print_circuit(TPrinter& printer) = 0;
    virtual bool copy_held() const;
    virtual bool copies_selection() const { return true; }
    virtual void copy_circuit() = 0;
    // The repaint after a print or copy.
    virtual void repaint_after_command() { Repaint(); }
    // The rubber band.
    virtual bool drag_surface_active() const { return drag_surface_active_default(); }
    virtual void drag_to(TPoint point);
    // Steps of show, activation and close.
    virtual void on_show() {}
    virtual void on_shown() {}
    virtual void on_activate() {}
    virtual void on_close() {}
    // The Export list and "Tavik >".
    virtual bool export_list_free() const { return true; }
    virtual bool host_button_offered() const { return true; }
    virtual void show_host_information();
    // Runs the host item of `code` (2 "Tavik Setup", 10 "Tavik Direct", 12 "Import Tuned") with
    // a host known; false when the list keeps its choice.
    virtual bool export_to_host(int) { return true; }
    // Whether the window's analysis gives the circuit's whole two-port (a passive circuit,
    // reciprocal, with an input and an output impedance); an amplifier's output port is not
    // analysed.
    virtual bool offers_two_port() const { return true; }
    // The Touchstone items (codes 6 Z, 7 Y, 8 S): the two-port of the circuit shown, from the
    // port analysis its response windows take, over the frequencies its graphs plot, saved as
    // ".z2p", ".y2p" or ".s2p" through the Touchstone save dialog (form "Re/Im" or "Mag/Ang"
    // as the options page sets it). Parameters that do not exist at some frequency are
    // refused with a notice that names the ones that do.
    void export_touchstone(int code);
    // "Tavik >" with a host known.
    virtual void append_to_host() = 0;
    // "Freeze".
    struct freeze_holds {
        std::optional<byte_guard<std::uint8_t>> first, second;
    };
    virtual void hold_for_freeze(freeze_holds& holds);
    virtual TCirFrame* frozen_slot() = 0;
    virtual const char* frozen_limit_notice() const = 0;
    virtual void copy_into_frozen(TCirFrame& copy) = 0;
    virtual void frozen_placed(TCirFrame&) {}
    virtual void before_frozen_shown(TCirFrame&) {}

private:
    void release_response(response which);
    failure_points points_;
};

template <class W, std::size_t N>
W* TCirFrame::take_frozen_slot(std::array<TRef<W>, N>& table, TComponent* owner) {
    const int slot = free_frozen_slot(table);
    if (slot < 0) return nullptr;
    if (!table[slot]) {
        // Built as any window of its kind; the copy replaces what a set-up would have put there.
        byte_guard building(creating_result_window, std::uint8_t{1});
        table[slot] = CreateForm<W>(owner);
    }
    return table[slot].get();
}

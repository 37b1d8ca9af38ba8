#pragma once
// TCirDraw: the lumped circuit window ("Lumped Filter n", "Lumped Matching Network n"). It
// shows one synthesised ladder as a schematic and keeps, for every way of drawing it (plain,
// coupled resonators, tubular; each plain, "Balance" and "Balance 1"), a working record that the
// commands change and an original record that "Restore" copies back. The view boxes choose the
// pair; every paint chooses again, lays the window out and has the schematic painter draw it.
//
// The window's rules that need no window are in circuit/window_rules.h.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "circuit/circuit.h"
#include "circuit/window_rules.h"
#include "numeric/param.h"
#include "platform/controls.h"

class TOrvexpage;
class TFreqGraf;
class TTimeGraf;

class TCirDraw : public TForm {
public:
    using view = lumped_window_rules::view;
    static constexpr int view_count = lumped_window_rules::view_count;
    static constexpr int role_count = 6;  // working, _def, b, _defb, 2b, _def2b

    explicit TCirDraw(TComponent* owner);
    ~TCirDraw() override;

    // ---- the window's own fields
    int WindowNumber = 0;                     // slot in the main window's table (0: the one-page panel's view)
    TRef<TOrvexpage> OrvexPage;               // the host-export page, empty when none
    std::array<int, 4> PagePlacement{-10000, -10000, -10000, -10000};
    std::uint8_t ResConEdited = 0;
    std::uint8_t Printing = 0;                // the mouse handlers do nothing while set
    std::uint8_t Exported = 0;
    std::uint8_t Frozen = 0;
    std::uint8_t PanelMirroring = 0;          // the design panel copies this window: lay out, draw nothing
    std::uint8_t Creating = 0;                // the set-up runs: show and resize do nothing
    // The set-up takes a design file's circuits: the window shows their annotation and their
    // "Q"/"Res" choice instead of giving them its own (set by the design file's reopen stage).
    std::uint8_t FromDesignFile = 0;
    int LastWindowState = 0;
    // Response windows attached to the schematic.
    TRef<TFreqGraf> FreqGraph, RefInGraph, RefOutGraph, ZinGraph, ZoutGraph, SparamGraph;
    TRef<TTimeGraf> TimeGraph;
    TRef<TForm> TFWindow;
    poly2_init ViewInit;                      // the window's copy of its transfer-function view record
    ::copy Selection;                         // the rubber band

    // The working and original record of the current view; null until the first selection.
    circuit* Working = nullptr;
    circuit* Original = nullptr;

    // ---- the records
    // The base circuit (not a view record).
    circuit& base_record() { return *base_; }
    // The record of a view in a role (0 working, 1 _def, 2 b, 3 _defb, 4 2b, 5 _def2b). A view's
    // six records are built when one of them is first used; a record built late carries every
    // setting the window wrote into all its records before, as if it had been there all along.
    circuit& record(view v, int role);
    // Whether the view's records have been built.
    bool view_built(view v) const { return records_[v] != nullptr; }
    // Whether `c` is one of the window's live records (the base record or a built view record).
    bool holds_record(const circuit* c) const;
    // Runs `write` on every view record (90), under `key`: a later write with the same key
    // replaces the earlier one for records built later.
    void write_all_view_records(const std::string& key, std::function<void(circuit&, view, int)> write);
    // Replaces a view's six records by a copy of the given six (a null source: a cleared record
    // carrying no window settings, as a copy of a cleared circuit would).
    void copy_view_records(view v, const std::array<const circuit*, role_count>& source);

    // ---- the view selection
    lumped_window_rules::view_choice CurrentView() const;
    circuit& WorkingViewRecord();
    circuit& OriginalViewRecord();
    void SelectCircuitView();

    // ---- controls (form names)
    TButton *Print, *NetList, *Freeze, *Frequency, *Sparam;
    TButton *Copy, *MCarlo, *ResDef1, *Time, *Impedance;
    TButton *Annote, *Sensitive, *Ltune, *Sfil, *Zout;
    TButton *Reflect, *Roout, *Exit, *Comp, *Tavikdirect, *Recalc;
    TCheckBox *Cross, *Reso, *Tubular, *Balance, *Balance2, *Zoom, *Acomp, *Acomps;
    TRadioGroup* CrossBox;
    TGroupBox* ResBox;
    TCheckBox *EndSwap, *EndCup;
    TRadioGroup *ResCup, *TubeType;
    TLabel *ResContxt, *IndRangetxt;
    TEdit* ResCon;
    TCheckBox* ShMutual;
    TLabel* ShMutualtxt;
    TRadioButton *Dispr, *Dispq;
    TEdit* SigDig;
    TLabel* SigDigtxt;
    TComboBox *ExportFil, *Tune, *PartsSel, *IndSel, *AmpEqu;
    TGroupBox *AnnoteBox, *NetBox, *SensBox;
    TMemo* DataNet;
    TButton *PrintNet, *CopyNet, *SaveNet, *CloseNet;
    TEdit *Annote1, *Annote2;
    TButton *OKannote, *ClearAnnote, *CancelAnnotate;
    TScrollBar* ScrollBar;

    // ---- events and commands of the window
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormPaint(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ZoomClick(TObject* Sender);
    void SigDigChange(TObject* Sender);
    void ResDef1Click(TObject* Sender);
    void ExitClick(TObject* Sender);
    void ViewBoxClick(TObject* Sender);
    void ScrollBarChange(TObject* Sender);

    // ---- the netlist panel: "NetList" opens it with the SPICE netlist of the working record
    // (a second click closes it; with refill_netlists set it is rewritten and stays open)
    void NetListClick(TObject* Sender);
    void PrintNetClick(TObject* Sender);
    void CopyNetClick(TObject* Sender);
    void SaveNetClick(TObject* Sender);
    void CloseNetClick(TObject* Sender);
    // ---- the annotation box: "Annote" opens it with the working record's two lines; "OK" (or
    // Enter in a line) stores them, cut to the record's field, into the plain view's records,
    // the coupled-resonator views' working records and the attached response windows
    void AnnotateClick(TObject* Sender);
    void OKannoteClick(TObject* Sender);
    void ClearAnnoteClick(TObject* Sender);
    void CancelAnnotateClick(TObject* Sender);
    // ---- "Balance" / "Balance 1": one of the two at most, stored for the window number and in
    // every view record, then everything that shows the circuit is brought up to date
    void BalanceClick(TObject* Sender);
    void Balance2Click(TObject* Sender);
    // ---- "Freeze": an independent copy of the window in the first free frozen slot, captioned
    // " --FROZEN" and without its own Freeze button; "ERROR!" when all 51 slots show a copy
    void SaveClick(TObject* Sender);
    // ---- the Export list and "Tavik >": the host export through lumped_host_export; with no
    // host known the "Tavik Information" box shows instead; Touchstone items give a notice
    void ExportFilChange(TObject* Sender);
    void TavikdirectClick(TObject* Sender);
    TGroupBox* TavikBox;    // "Tavik Information", shown when an export needs a host and none is known
    TLabel* TavikBoxText;
    // ---- printing and copying the schematic
    void printClick(TObject* Sender);
    void CopyClick(TObject* Sender);
    // The C key: copies the schematic from the form and from every control that takes no
    // text; in an edit or the netlist memo the letter is typed and nothing is copied.
    void ControlKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void FormKeyPress(TObject* Sender, char32_t& Key);
    void AnnoteKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    // The panel rule: the export controls show only while no panel is open.
    void ApplyPanelRule();
    // Hint switch of the window's controls.
    void ApplyHints(bool on);
    void ResCupClick(TObject* Sender);
    void TubeTypeClick(TObject* Sender);
    void CrossBoxClick(TObject* Sender);
    void PartsSelChange(TObject* Sender);
    void IndSelChange(TObject* Sender);
    void FrequencyClick(TObject* Sender);
    void TimeClick(TObject* Sender);
    // Marks the data of the attached response windows stale (flag 1: their base records too).
    void InvalidateResponses(int flag);
    // After a change of the circuit or view: stale responses, repaint, an open netlist panel
    // rewritten, the attached response windows' buttons run again.
    void RefreshViews(int flag);

    // The suppression byte of the Balance handlers, kept with the plain working record.
    std::uint8_t balance_refresh_hold = 0;
    // The transfer-function order of the working record, remembered between paints.
    lumped_window_rules::transfer_order_cache fs_cache;

private:
    void build_view(view v);
    void balance_click(TCheckBox* clicked, bool second);
    // Every circuit record of `source` (the base record and all views, with the settings that
    // views built later take up) as independent copies.
    void copy_records_from(const TCirDraw& source);
    void show_host_information();
    void import_tuned();
    void clear_selection_flags();
    void place_check_row();
    void set_up();
    void paint_window();
    void resize_window();

    std::unique_ptr<circuit> base_;
    std::array<std::unique_ptr<std::array<circuit, role_count>>, view_count> records_;
    // The settings written into every record, in order; a view built later gets the writes
    // made since the window last replaced its records.
    struct all_view_write {
        long sequence = 0;
        std::function<void(circuit&, view, int)> write;
    };
    std::map<std::string, all_view_write> all_view_writes_;
    long write_sequence_ = 0;
    std::array<long, view_count> view_writes_from_{};
};

// The host side of a lumped window's export: the host-export page and the read-back of tuned
// values. Installed by the host link; without it a known host still gets no export, and says so.
class lumped_host_export {
public:
    virtual ~lumped_host_export() = default;
    // "Tavik Setup": open and prepare the window's export page.
    virtual void open_page(TCirDraw& window) = 0;
    // "Tavik Direct" and "Tavik >": overwrite the previous export with the saved settings.
    virtual void overwrite(TCirDraw& window) = 0;
    // "Import Tuned": the tuned values of the host schematic `schematic` into `working`; false
    // when the schematic or its element list is not found.
    virtual bool import_tuned(circuit& working, const std::string& schematic) = 0;
};
inline lumped_host_export* lumped_host = nullptr;
// The host schematic name of the latest lumped export of any window.
inline std::string last_lumped_schematic;

// Set before a window's NetListClick while its netlist panel is open, so that the panel is
// rebuilt instead of closed; the handler clears it.
inline constinit std::uint8_t refill_netlists = 0;

// The window numbers and circuit slots the set-up accepts.
inline bool lumped_window_slot_ok(int n) { return n >= 0 && n <= 8; }

// Opens the lumped result window `window_number` (1..8) with the variant of circuit slot
// `source_slot`: builds the window when the main window has none there (its create event's
// set-up returning at once), sets it up, captions it "Lumped Filter n" or, for a matching
// network, "Lumped Matching Network n", and shows it. Numbers outside 0..8 are refused with a
// notice (null).
TCirDraw* open_lumped_window(int window_number, int source_slot);

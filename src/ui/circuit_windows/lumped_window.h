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
#include <vector>

#include "circuit/circuit.h"
#include "circuit/window_rules.h"
#include "numeric/param.h"
#include "platform/controls.h"
#include "synth/variant_synthesis.h"
#include "ui/circuit_windows/circuit_frame.h"

class TCirDraw : public TCirFrame {
public:
    using view = lumped_window_rules::view;
    static constexpr int view_count = lumped_window_rules::view_count;
    static constexpr int role_count = 6;  // working, _def, b, _defb, 2b, _def2b

    explicit TCirDraw(TComponent* owner);
    ~TCirDraw() override;

    // ---- the window's own fields (the shared ones are TCirFrame's; WindowNumber is the slot in
    // the main window's table, 0 the one-page panel's view)
    std::uint8_t ResConEdited = 0;
    // The set-up takes a design file's circuits: the window shows their annotation and their
    // "Q"/"Res" choice instead of giving them its own (set by the design file's reopen stage).
    std::uint8_t FromDesignFile = 0;
    poly2_init ViewInit;                      // the window's copy of its transfer-function view record
    int SourceSlot = 0;                       // the circuit slot the last set-up took its records from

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

    // ---- the window's own controls (form names)
    TButton *Ltune, *Comp, *Recalc;
    TCheckBox *Cross, *Reso, *Tubular, *Balance, *Balance2, *Acomp, *Acomps;
    TRadioGroup* CrossBox;
    TGroupBox* ResBox;
    TCheckBox *EndSwap, *EndCup;
    TRadioGroup *ResCup, *TubeType;
    TLabel *ResContxt, *IndRangetxt;
    TEdit* ResCon;
    TCheckBox* ShMutual;
    TLabel* ShMutualtxt;
    TComboBox *Tune, *PartsSel, *IndSel, *AmpEqu;

    // ---- events and commands of the window
    void FormCreate(TObject* Sender) override;
    void FormResize(TObject* Sender) override;
    void ZoomClick(TObject* Sender) override;
    void SigDigChange(TObject* Sender) override;
    void ResDef1Click(TObject* Sender) override;
    void ViewBoxClick(TObject* Sender);
    void explain_refused_resonator_form();
    // ---- "Balance" / "Balance 1": one of the two at most, stored for the window number and in
    // every view record, then everything that shows the circuit is brought up to date
    void BalanceClick(TObject* Sender);
    void Balance2Click(TObject* Sender);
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
    // "Import Tuned" (the export list's item and the export page's "Import Tuned Variables"):
    // the tuned values of the last export into the window, or the notice that says why not.
    void import_tuned();

    // The suppression byte of the Balance handlers, kept with the plain working record.
    std::uint8_t balance_refresh_hold = 0;
    // The transfer-function order of the working record, remembered between paints.
    lumped_window_rules::transfer_order_cache fs_cache;

protected:
    bool response_source(circuit_response_source& source) override;
    data_init* response_options(response which) override;
    void paint_window() override;
    void select_shown_circuit() override { SelectCircuitView(); }
    std::vector<std::string> netlist_lines() override;
    void lay_out_net_box() override;
    std::pair<std::string, std::string> annotation_lines() override;
    // The two lines go into the plain view's records, the coupled-resonator views' working
    // records and the attached response windows.
    void store_annotation() override;
    void print_circuit(TPrinter& printer) override;
    void copy_circuit() override;
    void on_show() override;
    void on_shown() override;
    void on_activate() override;
    void on_close() override;
    // The Export list's host items through the window's export page; "Import Tuned" reads the
    // host's values.
    bool export_to_host(int code) override;
    void append_to_host() override;
    TCirFrame* frozen_slot() override;
    const char* frozen_limit_notice() const override { return "Number of Lumped Schematics Exceeded"; }
    void copy_into_frozen(TCirFrame& copy) override;

private:
    void build_view(view v);
    void balance_click(TCheckBox* clicked, bool second);
    // Every circuit record of `source` (the base record and all views, with the settings that
    // views built later take up) as independent copies.
    void copy_records_from(const TCirDraw& source);
    void clear_selection_flags();
    void place_check_row();
    void show_view_choices();
    resonator_refusal refused_resonator_form();
    std::vector<std::string> resonator_edge_notes();
    std::vector<std::string> reopened_ladder_notes();
    std::vector<std::string> form_edge_notes();
    bool draw_refused_resonator_view();
    void set_up();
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

// The window numbers and circuit slots the set-up accepts.
inline bool lumped_window_slot_ok(int n) { return n >= 0 && n <= 8; }

// Opens the lumped result window `window_number` (1..8) with the variant of circuit slot
// `source_slot`: builds the window when the main window has none there (its create event's
// set-up returning at once), sets it up, captions it "Lumped Filter n" or, for a matching
// network, "Lumped Matching Network n", and shows it. Numbers outside 0..8 are refused with a
// notice (null).
TCirDraw* open_lumped_window(int window_number, int source_slot);

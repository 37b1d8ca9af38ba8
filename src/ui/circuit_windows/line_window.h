#pragma once
// TCirTline: the distributed filter window ("Distributed Filter n", "Distributed Matching
// Network n"). It keeps five line blocks of one design: the lossless base, the working design
// in its plain and balanced views, and an as-synthesised copy of each. Its set-up reads the
// substrate from the line page and realises the variant the synthesis command names; every
// paint chooses the working and reference block ("Balance") and has the distributed painter
// draw them as a schematic or, with "Layout View", as the physical layout.
//
// The window's rules that need no window are in circuit/lines/window_rules.h.
#include <array>
#include <cstdint>
#include <memory>

#include "circuit/copy.h"
#include "circuit/lines/line_state.h"
#include "platform/controls.h"
#include "ui/circuit_windows/circuit_frame.h"

class TLandingFrame;
struct transline;
class TSonnetOptions;

// The variant and the window slot the next set-up of a distributed window takes (0..8); set by
// the commands that run the set-up, as the lumped window's pair.
inline constinit int pending_circuit_variant = 0;
inline constinit int pending_line_window_number = 0;

// The controls of the "Coupled Resonator Parameters" box, owned by `owner` inside `box`: the
// window's and the design panel's distributed view carry the same ones (names, kinds, texts,
// items, first states). The results in the order of the window's members.
struct resonator_box_controls {
    TLabel *ResContxt1, *ResContxt2, *ResContxt3, *HairContxt, *HairContxt2;
    TEdit *ResCon, *HairCon;
    TScrollBar *ResConTab, *HairConTab;
    TButton* ReRes;
    TRadioGroup *ResCup, *ResType;
    TCheckBox *EndCup, *ParCup, *ParEqu;
};
resonator_box_controls build_resonator_box(TComponent* owner, TWinControl* box);
// The "ResType" item that names the resonators of a filter built in topology `topology_kind`
// ("Parallel Coup", "Hairpin", "Interdigital", "Comb Line"); -1, no item, for any other circuit.
int resonator_type_item(int topology_kind);
inline constexpr int resonator_box_width = 250;
inline constexpr int resonator_box_height = 170;

class TCirTline : public TCirFrame {
public:
    explicit TCirTline(TComponent* owner);
    ~TCirTline() override;

    // ---- the window's own fields (the shared ones are TCirFrame's; WindowNumber is the slot in
    // the main window's table, a frozen copy keeps its source's; Exported: a host export with a
    // physical medium succeeded)
    std::uint8_t CopyInProgress = 0; // Freeze fills this window: its option handlers store nothing
    TRef<TSonnetOptions> SonnetPage;
    std::uint8_t Building = 0;       // the set-up runs: RefreshViews does nothing

    // ---- the five blocks, on the heap (each is large)
    transline& trn_bas() { return *blocks_[0]; }
    transline& trn() { return *blocks_[1]; }
    transline& trnb() { return *blocks_[2]; }
    transline& trn_def() { return *blocks_[3]; }
    transline& trn_defb() { return *blocks_[4]; }
    const transline& block(int i) const { return *blocks_[static_cast<std::size_t>(i)]; }
    // The blocks "Balance" chooses: working and reference; base is always trn_bas.
    transline* Working = nullptr;
    transline* Reference = nullptr;
    transline* Base = nullptr;
    void SelectLayoutView();
    transline* WorkingBlock();
    transline* ReferenceBlock();
    transline* BaseBlock();
    // transline::clear on all five blocks.
    void ClearBlocks();
    // The setup reported a substrate refusal: the window holds no design of this run.
    bool SetupRefused = false;
    // Why the realisation of this run's design was refused ("" when it was delivered); the
    // set-up is then refused too.
    std::string RealisationRefusal;
    // The change of the page that refusal names as building the design, where it names one.
    named_line_change RealisationChange;
    // What the window recommends under the warning of a strip or gap too narrow to make in its
    // design: the change of the page the synthesis command tried for this design (see
    // formula_environment::narrow_advice); empty until the command has tried one, and again
    // whenever the window takes another design.
    std::string NarrowAdvice;
    // What the window recommends under the mark of a microstrip strip outside the junction or
    // step models' range: the synthesis command's trial of the page's limits at that range (see
    // formula_environment::range_advice); empty until the command has tried it, and again
    // whenever the window takes another design.
    std::string RangeAdvice;
    // What the window recommends after its statement that its open ends radiate past the
    // in-band bound: the synthesis command's trial of a thinner substrate; empty until the
    // command has tried it, and again whenever the window takes another design.
    std::string RadiationAdvice;
    // The statement at the foot of its view (line_filter_statement), the radiation advice joined
    // to the radiation's line.
    std::vector<std::string> foot_statement();

    // ---- the window's own controls (form names)
    TButton *Edit, *CSTdirect, *Comp;
    TCheckBox *Balance, *Acomp, *Reso, *Layout;
    TGroupBox* ResBox;
    // "Sonnet Matching Network Export Option": the load model of a matching network's Sonnet export.
    TGroupBox* SonExportOpt;
    TRadioGroup* SonExpOpt;
    TLabel *SonExpNote1, *SonExpNote2;
    TButton* SonExpOK;
    // The partner-information frame shown when an export needs a program that is not there.
    TLandingFrame* LandingFrame1;
    // Inside ResBox: the coupled-resonator values. The window keeps what is entered (the design
    // panel's view passes its entries on and copies them back); no computation reads them.
    resonator_box_controls Res;

    // ---- events and commands
    void FormCreate(TObject* Sender) override;
    void FormResize(TObject* Sender) override;
    void ZoomClick(TObject* Sender) override;
    void SigDigChange(TObject* Sender) override;
    void AcompClick(TObject* Sender);
    void LayoutClick(TObject* Sender);
    void BalanceClick(TObject* Sender);
    void DispqClick(TObject* Sender);
    void DisprClick(TObject* Sender);
    void ScrollBarScroll(TObject* Sender) { ScrollBarChange(Sender); }
    // The Export list: the DXF layout, the Sonnet project, the host entries and the load choice.
    void ExportFilChange(TObject* Sender) override;
    void TavikClick(TObject* Sender);
    void SonExpOptClick(TObject* Sender);
    void SonExpOKClick(TObject* Sender);
    void UpdateResonatorPanel();
    void InvalidateResponses(int all);
    void RefreshViews(int all);
    // "Import Tuned" (the export list's item and the export page's "Import Tuned Variables"):
    // the tuned values of the last export into the window, or the notice that says why not.
    void import_tuned();

protected:
    bool response_source(circuit_response_source& source) override;
    data_init* response_options(response which) override;
    void paint_window() override;
    bool paint_held() const override;
    bool paint_marks_busy() const override { return false; }
    void select_shown_circuit() override { UpdateResonatorPanel(); }
    std::vector<std::string> netlist_lines() override;
    // The netlist panel covers the resonator box where it would reach it.
    void lay_out_net_box() override;
    TColor box_colour() const override { return clWindow; }
    std::pair<std::string, std::string> annotation_lines() override;
    void store_annotation() override;
    void print_circuit(TPrinter& printer) override;
    bool copy_held() const override;
    void copy_circuit() override;
    void repaint_after_command() override;
    bool drag_surface_active() const override { return Active(); }
    void on_activate() override { SelectLayoutView(); }
    void on_close() override;
    // While the Sonnet load choice is open the list stays hidden: the box's OK continues.
    bool export_list_free() const override;
    void show_host_information() override;
    void append_to_host() override;
    void hold_for_freeze(freeze_holds& holds) override;
    TCirFrame* frozen_slot() override;
    const char* frozen_limit_notice() const override { return "Number of Lumped Schematics Exceeded"; }
    void copy_into_frozen(TCirFrame& copy) override;
    void frozen_placed(TCirFrame& copy) override;
    void before_frozen_shown(TCirFrame& copy) override;

private:
    bool set_up();
    bool build_design();
    void restore_options();
    void resize_window();
    // The netlist panel covers the resonator box where it would reach it; the annotation box
    // ends before it.
    std::vector<std::string> prototype_stop_notes();
    void fit_boxes_beside_resonators();
    void draw(bool print, bool copy);
    // The partner frame with one of its boxes, at the left edge below `above`.
    void show_partner_box(TGroupBox* box, const TControl* above);
    // Whether a program is registered for Sonnet projects; shows the partner frame's Sonnet
    // box or the repair notice when not.
    bool sonnet_registered();
    void sonnet_setup();
    void sonnet_direct();
    std::array<std::unique_ptr<transline>, 5> blocks_;
};

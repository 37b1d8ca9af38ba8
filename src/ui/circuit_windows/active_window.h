#pragma once
// TCirAct: the window of one synthesised active (op-amp) or switched-capacitor filter, one per
// implementation code ("Thomas 1 Active Filter" … "Ladder Switched Capacitor Filter"). It holds
// the circuit it draws, prints, copies and writes as a netlist (`Current`) and the circuit as
// synthesised (`Original`), which "Restore" brings back. The active painter draws it.
//
// The rules that need no window are in active/window_rules.h.
#include <array>
#include <cstdint>
#include <memory>

#include "active/records.h"
#include "numeric/param.h"
#include "platform/controls.h"
#include "ui/circuit_windows/circuit_frame.h"

class TCirAct : public TCirFrame {
public:
    explicit TCirAct(TComponent* owner);
    ~TCirAct() override;

    // ---- the window's own fields (the shared ones are TCirFrame's; WindowNumber is the
    // implementation code the window shows; no command of this window attaches a response window)
    poly2_init ViewInit;                  // copy of the window number's transfer-function view record

    // The working circuit and the circuit as synthesised or loaded (the restore source).
    Actcir& Current() { return *current_; }
    Actcir& Original() { return *original_; }
    const Actcir& Current() const { return *current_; }
    const Actcir& Original() const { return *original_; }

    // ---- controls (form names): the frame's under the window's own names, and its own
    TButton*& print = Print;
    TButton*& Annotate = Annote;
    TButton*& Save = Freeze;
    TButton*& Monte = MCarlo;
    TButton*& Zin = Impedance;
    TButton*& GS = Sfil;
    TLabel*& Label1 = SigDigtxt;
    TComboBox *PartsSel, *CapCompute, *CapSelect;
    TLabel *ResSelecttxt, *CapComputetxt, *CapsSelecttxt;

    // ---- events
    // Sets the window up for the current implementation code (again, after a new synthesis).
    void FormCreate(TObject* Sender) override;
    void FormResize(TObject* Sender) override;

    // ---- commands
    void ZoomClick(TObject* Sender) override;       // "Fit"
    void SigDigChange(TObject* Sender) override;    // the digits, 1 to 20
    void ResDef1Click(TObject* Sender) override;    // "Restore"
    // The standard-part lists ("Resis Select", "Cap Compute", "Caps Select"); the snapping of
    // values to standard parts is not built, so these change nothing.
    void PartsSelChange(TObject* Sender);
    void CapComputeChange(TObject* Sender);
    void CapSelectChange(TObject* Sender);
    // After a new synthesis of an op-amp window, the standard-part choices the user made are
    // applied again to the new circuit.
    void ReapplyStandardParts();
    // Hint switch of the window's 26 controls.
    void ApplyHints(bool on) override;
    // Marks the data of the attached response windows stale and repaints; an open netlist
    // panel is rewritten.
    void RefreshViews();

protected:
    bool response_source(circuit_response_source& source) override;
    data_init* response_options(response which) override;
    void paint_window() override;
    std::vector<std::string> netlist_lines() override;
    void lay_out_net_box() override;
    std::pair<std::string, std::string> annotation_lines() override;
    bool sizes_annotation_lines() const override { return false; }
    // The two lines go into both circuits.
    void store_annotation() override;
    void print_circuit(TPrinter& printer) override;
    bool copies_selection() const override { return false; }
    void copy_circuit() override;
    bool drag_surface_active() const override { return true; }
    void drag_to(TPoint point) override;
    void on_show() override;
    void on_activate() override;
    void on_close() override;
    // "Tavik >" and the host items only for the op-amp implementations.
    bool host_button_offered() const override { return WindowNumber < 10; }
    bool export_to_host(int code) override;
    bool offers_two_port() const override { return false; }
    void append_to_host() override;
    TCirFrame* frozen_slot() override;
    const char* frozen_limit_notice() const override { return "Number of Active Schematics Exceeded"; }
    void copy_into_frozen(TCirFrame& copy) override;

private:
    void set_up();
    void resize_window();
    // The scroll bar the drawing uses: the design panel's view bar for the panel's window.
    TScrollBar* drawing_scroll_bar();
    // The top of the netlist panel and the annotation box.
    int box_top() const;
    void place_net_box();

    std::unique_ptr<Actcir> current_;
    std::unique_ptr<Actcir> original_;
};

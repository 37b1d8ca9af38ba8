#pragma once
// TFreqGraf: the frequency graph window. It shows the current record of a frequency response
// (magnitude, phase and group delay on a Cartesian page, or a polar or Smith chart, or the
// S-parameter traces in three-trace mode) with its base record behind it, the cursor readout,
// markers, the limits dialog, a text table, printing, copying and frozen copies. It computes
// nothing: the main window's commands fill its records.
#include <memory>

#include "design/graph_records.h"
#include "platform/controls.h"

class TFreqGraf : public TForm {
public:
    explicit TFreqGraf(TComponent* owner);

    data& current() { return *current_; }
    data& base() { return *base_; }

    data_init* settings = nullptr;  // the option record of the window's kind, shared with it
    bool creating = false;
    std::uint8_t reentry = 0;       // the chart-kind boxes are being set by the program
    int last_window_state = 0;

    TButton* print;
    TButton* copy;
    TButton* limits;
    TButton* Text;
    TButton* Save;
    TButton* Exit;
    TCheckBox* Base;
    TCheckBox* mag;
    TCheckBox* phase;
    TCheckBox* delay;
    TCheckBox* dB;
    TCheckBox* Deg;
    TCheckBox* smith;
    TCheckBox* polar;
    TCheckBox* cart;
    TCheckBox* Zgrid;
    TCheckBox* Ygrid;
    TGroupBox* DataBox;
    TMemo* DataText;
    TButton* PrintDat;
    TButton* CopyDat;
    TButton* SaveDat;
    TButton* Close1;
    TImage* Note;
    TImage* Line;
    TImage* Monte;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void printClick(TObject* Sender);
    void copyClick(TObject* Sender);
    void limitsClick(TObject* Sender);
    void magClick(TObject* Sender);
    void phaseClick(TObject* Sender);
    void delayClick(TObject* Sender);
    void dBClick(TObject* Sender);
    void DegClick(TObject* Sender);
    void BaseClick(TObject* Sender);
    void smithClick(TObject* Sender);
    void polarClick(TObject* Sender);
    void cartClick(TObject* Sender);
    void ZgridClick(TObject* Sender);
    void YgridClick(TObject* Sender);
    void TextClick(TObject* Sender);
    void PrintDatClick(TObject* Sender);
    void CopyDatClick(TObject* Sender);
    void SaveDatClick(TObject* Sender);
    void Close1Click(TObject* Sender);
    void SaveClick(TObject* Sender);
    void ExitClick(TObject* Sender);
    void ApplyHints(bool on);

    // Redraws the readouts of the existing markers after a refill (chart markers on a Smith or
    // polar chart, Cartesian markers otherwise), as the opening commands do.
    void RedrawMarkerReadouts();

private:
    void store_trace_box(TCheckBox* box, std::uint8_t& field, int flag, int flag3);
    TImage* readout_note();
    TImage* readout_line();
    void chart_kind_click(TCheckBox* chosen, int which);
    void grid_click(TCheckBox* chosen, TCheckBox* other);
    void redraw_chart_markers();
    void refill_text();
    std::unique_ptr<data> current_;
    std::unique_ptr<data> base_;
};

// The refill request of the "Text" (and "Vec") boxes: set by a caller before it runs the box's
// button handler, which then refills an open box instead of hiding it.
inline constinit std::uint8_t text_refill_request = 0;

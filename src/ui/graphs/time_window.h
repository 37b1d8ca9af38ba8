#pragma once
// TTimeGraf: the time graph window. It shows the step, ramp and impulse responses of the ideal
// filter (or, in data mode, the filtered user data and the data) as one Cartesian graph with the
// cursor readout, markers, the limits dialog, a text table, printing, copying and frozen copies.
// The main window's time-response command fills its records.
#include <memory>

#include "design/graph_records.h"
#include "platform/controls.h"

class TTimeGraf : public TForm {
public:
    explicit TTimeGraf(TComponent* owner);

    data& current() { return *current_; }
    data& base() { return *base_; }

    data_init* settings = nullptr;
    bool creating = false;
    int last_window_state = 0;

    TButton* print;
    TButton* copy;
    TButton* limits;
    TButton* Text;
    TButton* Save;
    TButton* Exit;
    TCheckBox* Base;
    TCheckBox* Step;
    TCheckBox* Ramp;
    TCheckBox* Impulse;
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
    void StepClick(TObject* Sender);
    void RampClick(TObject* Sender);
    void ImpulseClick(TObject* Sender);
    void BaseClick(TObject* Sender);
    void TextClick(TObject* Sender);
    void PrintDatClick(TObject* Sender);
    void CopyDatClick(TObject* Sender);
    void SaveDatClick(TObject* Sender);
    void Close1Click(TObject* Sender);
    void SaveClick(TObject* Sender);
    void ExitClick(TObject* Sender);
    void ApplyHints(bool on);
    void RedrawMarkerReadouts();

    // The boxes' captions for data mode ("Output", "Input", no "Impulse") or the responses.
    void SetDataModeCaptions(bool data_mode);

private:
    void load_boxes();
    void box_click(int point, TCheckBox* box, std::uint8_t& field, int flag);
    std::unique_ptr<data> current_;
    std::unique_ptr<data> base_;
};

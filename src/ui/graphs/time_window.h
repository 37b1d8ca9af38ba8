#pragma once
// TTimeGraf: the time graph window. It shows the step, ramp and impulse responses of the ideal
// filter (or, in data mode, the filtered user data and the data) as one Cartesian graph with the
// cursor readout, markers, the limits dialog, a text table, printing, copying and frozen copies.
// The main window's time-response command fills its records.
#include <memory>

#include "design/graph_records.h"
#include "platform/controls.h"
#include "ui/graphs/graph_frame.h"

class TTimeGraf : public TTraceGraf {
public:
    explicit TTimeGraf(TComponent* owner);

    TCheckBox* Step;
    TCheckBox* Ramp;
    TCheckBox* Impulse;

    void StepClick(TObject* Sender);
    void RampClick(TObject* Sender);
    void ImpulseClick(TObject* Sender);
    void ApplyHints(bool on) override;

    // The boxes' captions for data mode ("Output", "Input", no "Impulse") or the responses.
    void SetDataModeCaptions(bool data_mode);

protected:
    void load_options() override;
    void show_options() override;
    void paint_page() override;
    void lay_out_boxes() override;
    std::vector<std::string> text_lines() override;
    const char* text_title() const override { return "Time DataText"; }
    void text_shown() override { Repaint(); }
    TTraceGraf* frozen_slot(int& slot) override;
    const char* frozen_name() const override { return "FrozenTimeGraf"; }
    const char* frozen_limit_notice() const override { return "Number of Time Graphs Exceeded"; }
    void copy_into_frozen(TTraceGraf& copy) override;

private:
    void load_boxes();
    void box_click(int point, TCheckBox* box, std::uint8_t& field, int flag);
};

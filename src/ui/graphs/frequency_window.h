#pragma once
// TFreqGraf: the frequency graph window. It shows the current record of a frequency response
// (magnitude, phase and group delay on a Cartesian page, or a polar or Smith chart, or the
// S-parameter traces in three-trace mode) with its base record behind it, the cursor readout,
// markers, the limits dialog, a text table, printing, copying and frozen copies. It computes
// nothing: the main window's commands fill its records.
#include <memory>

#include "design/graph_records.h"
#include "platform/controls.h"
#include "ui/graphs/graph_frame.h"

class TFreqGraf : public TTraceGraf {
public:
    explicit TFreqGraf(TComponent* owner);

    std::uint8_t reentry = 0;       // the chart-kind boxes are being set by the program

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

    void magClick(TObject* Sender);
    void phaseClick(TObject* Sender);
    void delayClick(TObject* Sender);
    void dBClick(TObject* Sender);
    void DegClick(TObject* Sender);
    void smithClick(TObject* Sender);
    void polarClick(TObject* Sender);
    void cartClick(TObject* Sender);
    void ZgridClick(TObject* Sender);
    void YgridClick(TObject* Sender);
    void ApplyHints(bool on) override;

protected:
    void load_options() override;
    void show_options() override;
    bool boxes_held() const override { return reentry != 0; }
    bool paint_held() const override;
    void paint_page() override;
    void lay_out_boxes() override;
    std::vector<std::string> text_lines() override;
    const char* text_title() const override { return "Frequency Data"; }
    bool chart_page() override;
    chart_pixels readout_pixels() override;
    // The readout's value box and cursor line: the frequency view's while the window is the
    // design panel's response graph.
    TImage* readout_note() override;
    TImage* readout_line() override;
    TTraceGraf* frozen_slot(int& slot) override;
    const char* frozen_name() const override { return "FrozenFreqGraf"; }
    const char* frozen_limit_notice() const override { return "Number of Frequency Graphs Exceeded"; }
    void copy_into_frozen(TTraceGraf& copy) override;
    void show_frozen(TTraceGraf& copy) override;

private:
    void check_trace_boxes();
    void store_trace_boxes();
    void store_trace_box(TCheckBox* box, std::uint8_t& field, int flag, int flag3);
    void chart_kind_click(TCheckBox* chosen, int which);
    void grid_click(TCheckBox* chosen, TCheckBox* other);
    void redraw_chart_markers();
    int chart_boxes_left() const;
};

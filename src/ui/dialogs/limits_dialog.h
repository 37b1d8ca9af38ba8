#pragma once
// `TLimits`, the graph limits dialog "Change Form Limits" that every graph window's "Limits"
// command opens: the minimum and maximum of up to three vertical axes (on a plane the vertical
// and horizontal axes), the division counts, each with its automatic default, and "Freeze
// Limits". `edit_graph_limits` fills it from a graph record, runs it modally and writes the
// result back; what the entries mean is graph/limits_model.h.
#include <cstdint>

#include "design/graph_records.h"
#include "graph/limits_model.h"
#include "platform/controls.h"

class TLimits : public TForm {
public:
    explicit TLimits(TComponent* owner);

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void RegrafClick(TObject* Sender);
    void CancelClick(TObject* Sender);
    void res1defClick(TObject* Sender);
    void res2defClick(TObject* Sender);
    void res3defClick(TObject* Sender);
    void resdivdefClick(TObject* Sender);
    void resdivdefxClick(TObject* Sender);
    void ResallClick(TObject* Sender);

    // Fills the controls from the dialog's content for `record`.
    void Fill(data* record, const limits_form& content);
    // The texts of the edits and the state of "Freeze Limits".
    limits_entries Entries() const;

    TPanel* Panel1;
    TLabel* Label1;
    TLabel* Min;
    TLabel* Max;
    TLabel* graflabel[3];
    TEdit* grafmin[3];
    TEdit* grafmax[3];
    TLabel* grafmintxt[3];
    TLabel* grafmaxtxt[3];
    TButton* resdef[3];
    TLabel* divslabel;
    TEdit* divs;
    TLabel* divstxt;
    TButton* resdivdef;
    TLabel* divslabelx;
    TEdit* divsx;
    TLabel* divstxtx;
    TButton* resdivdefx;
    TCheckBox* Freeze;
    TButton* Resall;
    TButton* Regraf;
    TButton* Cancel;

    // The record being edited: null until the dialog has been filled.
    data* record = nullptr;
    // Set from creation until the dialog has been filled.
    bool filling = true;

private:
    void restore_row(int row);
};

// Set by "Cancel", cleared each time the dialog is shown.
inline constinit std::uint8_t limits_cancelled = 0;

// Fills, runs and applies the dialog for one graph record. The form is created on demand into
// `Limits` with the main window as owner and released when it returns, after "O.K." and after
// "Cancel" alike. True when the record may have changed ("O.K.").
bool edit_graph_limits(data& record);

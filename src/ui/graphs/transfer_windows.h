#pragma once
// The transfer-function windows: `TGSfunc` ("Continuous Transfer Function") shows G(s) of the
// design or of its normalised prototype as a typeset formula, `TGZfunc` ("Discrete Transfer
// Function") shows G(z) with its coefficients in decimal or in one of the binary formats. Both
// offer the standard, cascade and parallel forms, the digit count, "Fit", printing, copying (the
// whole display or a rubber-band part), frozen copies and the "Vectors" box with the coefficient
// listing and "Copy Num / Den"; the continuous one also "Send to Custom".
//
// The windows compute nothing: the main window's "Transfer Function" command (TMain::idomainClick,
// transfer_command.cpp) copies the design's records into the live window. A window draws only
// from its own copies; only the live window writes its display choices back into the design.
#include <cstdint>
#include <memory>
#include <string>

#include "circuit/copy.h"
#include "platform/controls.h"

struct poly2l;
struct polyml;
struct polyL;

// The program-wide form choices of the live windows (1 standard, 2 cascade, 3 parallel; standard
// until a form button is pressed): fill_param_from_main copies them into `Sform` and `Zform` of
// every block it fills.
inline constinit std::int32_t continuous_form_choice = 1;
inline constinit std::int32_t discrete_form_code = 1;
// The refill request of the continuous window's "Vec": set before a caller runs vectorClick on an
// open box, so that the box is refilled instead of closed. (The discrete "Vec" shares the graph
// windows' text_refill_request.)
inline constinit std::uint8_t vectors_refill_request = 0;

// What both windows share: the tool row, the form choice, "Sig Dig", "Fit", the scroll bar, the
// "Vectors" box with its buttons and name edits, the rubber band and the C key.
class TFunctionWindow : public TForm {
public:
    TFunctionWindow(TComponent* owner, bool discrete);

    const bool discrete;
    // The width of the "Vectors" box where the window holds it.
    static constexpr int vectors_box_width = 520;

    TButton* print;
    TButton* Copy;
    TButton* vector;
    TButton* Save;
    TButton* Exit;
    TRadioButton* Stan;
    TRadioButton* Casc;
    TRadioButton* Para;
    TEdit* SigDig;
    TLabel* Label1;
    TCheckBox* Zoom;
    TScrollBar* ScrollBar;
    TGroupBox* Vectors;
    TMemo* Data;
    TButton* NumDen;
    TButton* Cust;
    TButton* PrintVec;
    TButton* CopyVec;
    TButton* SaveVec;
    TButton* Close1;
    TEdit* NumVar;
    TEdit* DenVar;
    TEdit* ConVar;
    TLabel* NumVartxt;
    TLabel* DenVartxt;
    TLabel* ConVartxt;

    std::uint8_t frozen = 0;    // 1 in a frozen copy: its choices change only its own display
    std::uint8_t creating = 0;  // FormCreate runs: the control handlers do nothing
    int last_window_state = 0;
    ::copy selection;           // the rubber band

    // The live window (not a frozen copy): the only one that writes into the design.
    bool live() const;
    // The form code of the radios: 1 standard, 2 cascade, 3 parallel.
    int checked_form() const;
    // The digit count of "Sig Dig": its leading integer (0 for no number) clamped to 1..limit.
    int read_digits(int limit) const;
    // The leading integer of the "Sig Dig" text, 0 when it does not begin with a number.
    long long typed_digits() const;
    // A text above text_limit is replaced by that limit (no handler runs); then read_digits.
    int correct_digits(int text_limit, int read_limit);

    void FormClick(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormKeyPress(TObject* Sender, char32_t& Key);
    void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormActivate(TObject* Sender);
    void ExitClick(TObject* Sender);
    void ScrollBarScroll(TObject* Sender);
    void PrintVecClick(TObject* Sender);
    void CopyVecClick(TObject* Sender);
    void SaveVecClick(TObject* Sender);
    void Close1Click(TObject* Sender);

    virtual void printClick(TObject* Sender) = 0;
    virtual void CopyClick(TObject* Sender) = 0;
    virtual void vectorClick(TObject* Sender) = 0;
    virtual void FormPaint(TObject* Sender) = 0;
    virtual void ApplyHints(bool on) = 0;
    // The text "Save" of the vectors box writes: the listing as the box shows it.
    virtual std::string vector_file_text();

    // Forgets the rubber-band selection.
    void cancel_selection() { end_selection_record(); }

protected:
    // The C key copies the display from the form and every control that is not a text control
    // (run once every control exists).
    void bind_copy_keys();
    // The tool row's buttons, form radios, "Sig Dig" and "Fit" from the left; `after_vector` are
    // the buttons between "Vec" and "Freeze" (the discrete window's "Code" and "Test").
    void layout_tool_row(std::initializer_list<TButton*> after_vector, int right_margin,
                         std::initializer_list<TControl*> before_stan);
    // The "Vectors" box for the client height: the listing, the name edits with their buttons,
    // and the box's own buttons along its bottom.
    void layout_vectors_box();
    // What showing the window does in both: the selection cancelled, the focus on "Print", the
    // hints, the box laid out, a digit text of "0" shown as "4", the formula scrolled home.
    void show_steps();
    // The heights of the name edits: the tool row's height - 1.
    void size_name_edits();
    // Shows the box, sizes the name edits and shows "Constant" outside the standard form.
    void open_vectors_box(int form);
    // Prints the whole display on the system printer (landscape, "Filter Function").
    void print_display(const polyml& record);
    // The whole display, or the rubber-band part, to the clipboard.
    void copy_display(const polyml& record);
    // Sets a radio or box without running the handlers' work.
    void set_quietly(TRadioButton* r, bool checked);
    void set_quietly(TCheckBox* c, bool checked);
    // Runs the display commands' refresh of controls when an embedded window changes state.
    void follow_state();

private:
    void end_selection_record();
};

// The continuous window. Its nine records are copies of the design's G(s) records.
class TGSfunc : public TFunctionWindow {
public:
    explicit TGSfunc(TComponent* owner, const std::string& name = "GSfunc");
    ~TGSfunc() override;

    struct records {
        poly2l* gs;
        poly2l* gslcl;
        poly2l* gsproto;
        polyml* gsmlcl;
        polyml* gsmplcl;
        polyml* gsmslcl;
        polyml* gsprotom;
        polyml* gsprotomp;
        polyml* gsprotoms;
    };
    records rec() const;
    // Copies the nine design records (or another window's) into this window's.
    void take_design_records();
    void take_records(const TGSfunc& from);
    // Shows the function h (s in rad/s) of a circuit instead of the design's: its standard,
    // cascade and parallel forms with the specification block `shown`, no prototype. The window
    // is not the design's: it writes nothing into the design and has no "Send to Custom".
    void take_function(const poly2l& h, const param& shown, const std::string& caption);
    // Set by take_function: the window shows a circuit's function.
    bool circuit_function() const { return circuit_function_; }

    TCheckBox* Proto;

    // The record the paint, print and copy draw: by form and Prototype.
    polyml& shown_record();
    // The function on display (Prototype shown: the prototype's whole function).
    poly2l& shown_function();
    bool prototype_shown() const;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormPaint(TObject* Sender) override;
    void printClick(TObject* Sender) override;
    void CopyClick(TObject* Sender) override;
    void vectorClick(TObject* Sender) override;
    void NumDenClick(TObject* Sender);
    void CustClick(TObject* Sender);
    void SaveClick(TObject* Sender);
    void StanClick(TObject* Sender);
    void CascClick(TObject* Sender);
    void ParaClick(TObject* Sender);
    void ProtoClick(TObject* Sender);
    void SigDigChange(TObject* Sender);
    void SigDigExit(TObject* Sender);
    void SigDigClick(TObject* Sender);
    void SigDigKeyPress(TObject* Sender, char32_t& Key);
    void ZoomClick(TObject* Sender);
    void ApplyHints(bool on) override;

private:
    struct owned;
    std::unique_ptr<owned> own_;
    bool circuit_function_ = false;
    void form_click(int code);
    // A generated G(s) is exact in its cascade, which comes from the design's zeros and poles;
    // its standard form, and the parallel form derived from it, are offered only while they hold
    // that cascade (`departure_on_axis`), for the design and for its prototype as shown. A form
    // that does not is greyed; when it was the one shown, the cascade is shown instead, and a
    // notice says by how much the refused form misses and that the cascade form is exact.
    void hold_forms_to_cascade();
    // Digits, Fit and form into the display blocks the painter reads.
    void sync_display_state();
    void sigdig_into_records(int digits);
    void refill_open_box();
    void reread_digits();
};

// The discrete window. Its records are copies of the design's G(z) records and FIR taps.
class TGZfunc : public TFunctionWindow {
public:
    explicit TGZfunc(TComponent* owner, const std::string& name = "GZfunc");
    ~TGZfunc() override;

    struct records {
        poly2l* gz;
        poly2l* gzlcl;
        poly2l* gzdef;
        polyml* gzmlcl;
        polyml* gzmplcl;
        polyml* gzmslcl;
        polyml* gzmpdef;
        polyml* gzmsdef;
        polyL* taps;
    };
    records rec() const;
    void take_design_records();
    void take_records(const TGZfunc& from);

    // The "Digital Format" group holds five rows of 13 pixels (the radio indicator) below its
    // caption: 83 pixels, where 76 would squeeze each row to 11; 110 wide for "Unsign Fix Bin".
    static constexpr int format_group_width = 110;
    static constexpr int format_group_height = 83;

    TButton* GenCode;
    TButton* Test;
    TListBox* TestSel;
    TRadioGroup* Signed;
    TEdit* Range;
    TEdit* RangeD;
    TLabel* Rangetxt;
    TLabel* RangeDtxt;
    TCheckBox* RightJust;
    TImage* Line;
    TImage* Note;
    TSaveDialog* SaveC;

    std::uint8_t PanelMirroring = 0;  // the design panel copies the window: settings only

    // The record drawn for the form code of `gzlcl`.
    polyml& shown_record();
    // The digit limit of the "Digital Format": 20 for "Decimal", 64 for the binary formats.
    int digit_limit() const;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormPaint(TObject* Sender) override;
    void printClick(TObject* Sender) override;
    void CopyClick(TObject* Sender) override;
    void vectorClick(TObject* Sender) override;
    // The shown form's listing with every coefficient in the export's digits.
    std::string vector_file_text() override;
    void NumDenClick(TObject* Sender);
    void SaveClick(TObject* Sender);
    void StanClick(TObject* Sender);
    void CascClick(TObject* Sender);
    void ParaClick(TObject* Sender);
    void SigDigChange(TObject* Sender);
    void SigDigExit(TObject* Sender);
    void SigDigClick(TObject* Sender);
    void SigDigKeyPress(TObject* Sender, char32_t& Key);
    void ZoomClick(TObject* Sender);
    void RightJustClick(TObject* Sender);
    void ApplyHints(bool on) override;
    // The visibility rules of the scale edits and the binary-format controls.
    void show_format_controls();
    // The number format, scales and "Right Justify" as the user left them here, into the
    // design's discrete blocks: the command's next run (a refill of this window, or a new
    // window) takes them from there.
    void hand_on_format() const;
    // A recursive G(z) made by a transformation is exact in the sections that transformation
    // built (the cascade, or the parallel form of the plain invariant forms); the standard form
    // multiplied out of them, and the other section form where it is derived from that, are
    // offered only while they hold those sections (`departure_from_sections`). A form that
    // does not is greyed; when it was the one shown, the built form is shown instead, and a
    // notice says by how much the refused form misses and which form is exact.
    void hold_forms_to_sections();

private:
    struct owned;
    std::unique_ptr<owned> own_;
    void form_click(int code, int failure_point);
    void sync_display_state();
    void scale_labels();
    void refill_open_box();
    void reread_digits();
};

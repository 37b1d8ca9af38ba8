#pragma once
// TGraphFrame: what the frequency (TFreqGraf), time (TTimeGraf) and pole-zero (TGSplane,
// TGZplane) windows share: the tool strip's "Print", "Copy", "Limits", "Freeze", "Exit" and
// "Base" with the readout's value box, print, copy and limits of the page the window shows, and
// for the frequency and time windows their text table ("Text" with Print/Copy/Save/Close), the
// strip's layout, the page size and its markers, the Cartesian cursor readout and "Freeze" into
// the frozen table. Each window keeps its own page: its records, its boxes and their options.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "design/graph_records.h"
#include "graph/cursor_readout.h"
#include "platform/controls.h"
#include "platform/handler_guard.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/main_window/main_state.h"

// The refill request of the "Text" (and "Vec") boxes: set by a caller before it runs the box's
// button handler, which then refills an open box instead of hiding it.
inline constinit std::uint8_t text_refill_request = 0;

class TGraphFrame : public TForm {
public:
    // The failure points of the frame's handlers (0: a handler the window does not have).
    struct handler_points {
        int print, copy, limits;
        int text = 0, print_text = 0, copy_text = 0, save_text = 0, close_text = 0;
        int press = 0, move = 0, release = 0, freeze = 0, close = 0;
        int create = 0, show = 0, paint = 0, resize = 0, base = 0, exit = 0;
    };

    TGraphFrame(TComponent* owner, const handler_points& points);
    ~TGraphFrame() override;

    // The records of the page the window shows (current and base).
    virtual data& shown() = 0;
    virtual data& shown_base() = 0;

    // ---- the tool strip
    TButton *print = nullptr, *copy = nullptr, *limits = nullptr, *Save = nullptr, *Exit = nullptr;
    TCheckBox* Base = nullptr;
    // The readout's value box.
    TImage* Note = nullptr;

    // "Print" ("Filter Graph"), "Copy" and "Limits" (the window is repainted after the dialog).
    void printClick(TObject* Sender);
    void copyClick(TObject* Sender);
    virtual void limitsClick(TObject* Sender);
    // Hint switch of the window's controls.
    virtual void ApplyHints(bool on) = 0;

protected:
    const handler_points& points() const { return points_; }

private:
    handler_points points_;
};

// The frequency and time windows: a current and a base record of their own, the option record
// of the window's kind, the text table, the Cartesian readout and frozen copies.
class TTraceGraf : public TGraphFrame {
public:
    TTraceGraf(TComponent* owner, const handler_points& points);
    ~TTraceGraf() override;

    data& current() { return *current_; }
    data& base() { return *base_; }
    data& shown() override { return current(); }
    data& shown_base() override { return base(); }

    data_init* settings = nullptr;  // the option record of the window's kind, shared with it
    bool creating = false;
    int last_window_state = 0;

    TButton* Text = nullptr;
    TGroupBox* DataBox = nullptr;
    TMemo* DataText = nullptr;
    TButton *PrintDat = nullptr, *CopyDat = nullptr, *SaveDat = nullptr, *Close1 = nullptr;
    TImage *Line = nullptr, *Monte = nullptr;

    // "Text" shows the table of the curves shown (a second click hides it; with
    // text_refill_request set it is rewritten and stays open), with its Print/Copy/Save/Close.
    void TextClick(TObject* Sender);
    void PrintDatClick(TObject* Sender);
    void CopyDatClick(TObject* Sender);
    void SaveDatClick(TObject* Sender);
    void Close1Click(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    // The cursor readout: the left button shows the value under the mouse while it is held, the
    // right button adds a marker there or deletes the one it is on.
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // "Freeze": an independent copy in the first free slot of the window kind's frozen table,
    // captioned " --FROZEN" and without its own Freeze button.
    void SaveClick(TObject* Sender);
    // Redraws the readouts of the existing markers after a refill.
    void RedrawMarkerReadouts();
    // Create (the option record of the window's kind taken when the window is made for it, the
    // boxes loaded from it), show (the boxes loaded again), paint, resize, "Base" and "Exit".
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormResize(TObject* Sender);
    void BaseClick(TObject* Sender);
    void ExitClick(TObject* Sender);

protected:
    // The strip's images, buttons and "Base", with the window's hints.
    struct strip_hints {
        const char *print, *copy, *text, *freeze, *base;
    };
    void build_strip(const strip_hints& hints);
    // Binds the strip's buttons, the form events, the C key (which copies the page) and the
    // hand-over of the readout images' mouse events to the form; run once all controls exist.
    void wire_trace_events();
    // The text table, made in the window's constructor.
    void build_text_table(const char* memo_hint);
    // Rewrites an open text table.
    void refill_text();
    // The strip's buttons from the left, "Exit" after "Freeze" (or in its place when hidden),
    // and the text table down to the window's bottom.
    void lay_out_tool_strip();
    // The page takes the client area below its origin; the markers follow it.
    void size_page();

    // ---- the window's own steps
    // The boxes from the option record at creation and at each show; whether the boxes are
    // being set by the program (their handlers then store nothing).
    virtual void load_options() = 0;
    virtual void show_options() = 0;
    virtual bool boxes_held() const { return creating; }
    // The page and its boxes, each paint and resize.
    virtual bool paint_held() const;
    virtual void paint_page() = 0;
    virtual void lay_out_boxes() = 0;
    // The table's lines (the window may set the memo's scroll bars for them).
    virtual std::vector<std::string> text_lines() = 0;
    virtual const char* text_title() const = 0;
    virtual void text_shown() {}
    // Whether the page is a Smith or polar chart (markers and readout of the chart).
    virtual bool chart_page() { return false; }
    virtual chart_pixels readout_pixels() { return {}; }
    // The readout's value box and cursor line (the design panel's may stand in).
    virtual TImage* readout_note() { return Note; }
    virtual TImage* readout_line() { return Line; }
    // "Freeze": the first free slot's window (built with this window's option record), its name
    // prefix and the notice when all slots show a copy; the copy of this window's boxes.
    virtual TTraceGraf* frozen_slot(int& slot) = 0;
    virtual const char* frozen_name() const = 0;
    virtual const char* frozen_limit_notice() const = 0;
    virtual void copy_into_frozen(TTraceGraf& copy) = 0;
    virtual void show_frozen(TTraceGraf& copy);

    // The first free slot of a frozen table, its window built with `settings` as the option
    // record when the slot is empty; null when all slots show a copy.
    template <class W, std::size_t N>
    static W* take_frozen_slot(std::array<TRef<W>, N>& table, data_init* settings, TComponent* owner, int& slot);

private:
    std::unique_ptr<data> current_;
    std::unique_ptr<data> base_;
};

template <class W, std::size_t N>
W* TTraceGraf::take_frozen_slot(std::array<TRef<W>, N>& table, data_init* settings, TComponent* owner, int& slot) {
    slot = free_frozen_slot(table);
    if (slot < 0) return nullptr;
    if (table[slot].get() == nullptr) {
        W* made = nullptr;
        {
            byte_guard keep(creating_result_window, std::uint8_t{0});
            data_init* keep_pending = pending_graph_init;
            pending_graph_init = settings;
            on_scope_exit restore([&] { pending_graph_init = keep_pending; });
            made = CreateForm<W>(owner);
        }
        table[slot] = made;
    }
    return table[slot].get();
}

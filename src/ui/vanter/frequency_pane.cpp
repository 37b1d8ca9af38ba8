// The frequency pane and its mirroring of the panel's response graph.
#include "ui/vanter/frequency_pane.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "design/design_state.h"
#include "design/graph_records.h"
#include "design/mode_flags.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/main_window/main_state.h"
#include "ui/vanter/view_picture.h"
#include "ui/graphs/frequency_window.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/vanter/vanter_panel.h"
#include "vanter/control_mirror.h"
#include "vanter/frequency_view_layout.h"

namespace {

namespace v = calvera::vanter;
using P = v::control_prop;

// The pane owns what it makes, and the parent only decides where it lies. That is why
// FindComponent on the pane also finds the buttons inside DataBox. An empty caption is passed
// over, so the control keeps what it has after SetName.
template <class T>
T* make(TVanterFreq* pane, TWinControl* parent, const char* name, const char* caption) {
    auto* c = new T(pane);
    c->SetName(name);
    c->SetParent(parent);
    if (*caption) c->SetCaption(caption);
    return c;
}

// The main window's panel, when its pane may pass a click on: its graph exists and no copy
// onto the pane runs.
TVanterBasic* forwarding_panel() {
    // A result other than null promises that Main, its panel and FreqWindow exist, so callers use
    // them without further tests.
    if (Main == nullptr || Main->MainBasic == nullptr) return nullptr;
    TVanterBasic* p = Main->MainBasic;
    return p->FreqWindow && !p->MirroringFreq ? p : nullptr;
}

// The names are the link between pane and window, so they must match on both sides. The list
// serves twice: pane_rules takes the nine boxes other than Smith and Polar, while pane_rows copies
// back all eleven.
const char* const check_boxes[] = {"smith", "polar", "cart", "Ygrid", "Zgrid", "mag", "Deg", "phase", "delay", "Base", "dB"};

// The hooks capture nothing and look the panel up when called, so a graph window replaced after
// the pane was bound is the one reached.
v::forward_hooks pane_hooks() {
    v::forward_hooks h;
    h.window = []() -> TComponent* {
        TVanterBasic* p = forwarding_panel();
        return p != nullptr ? p->FreqWindow.get() : nullptr;
    };
    h.blocked = [] { return forwarding_panel() == nullptr; };
    // Nothing is tested here: Main and its panel must exist when this runs, which holds once
    // `blocked` has answered false.
    h.refresh = [] { Main->MainBasic->VanterRefresh(); };
    return h;
}

// The option boxes but Smith and Polar, which set the window's Grp Delay box first.
std::vector<v::forward_rule> pane_rules() {
    std::vector<v::forward_rule> rules;
    for (const char* box : check_boxes)
        if (std::string_view(box) != "smith" && std::string_view(box) != "polar")
            rules.push_back({box, v::forward_rule::copy_checked, v::follow_up::refresh, 2});
    // Text has no rule because the constructor gives it TextClick, which mirrors the pane itself.
    for (const char* button : {"print", "copy", "limits", "PrintDat", "CopyDat", "SaveDat"})
        rules.push_back({button, v::forward_rule::click, v::follow_up::none});
    rules.push_back({"Close1", v::forward_rule::click, v::follow_up::refresh, 1});
    return rules;
}

// The copy rows of the pane, in their order.
const std::vector<v::mirror_row>& pane_rows() {
    // Built at the first call and kept for the life of the program, so a row must not depend on
    // the state of one panel.
    static const std::vector<v::mirror_row> rows = [] {
        std::vector<v::mirror_row> r;
        // Height is not among the properties here, so mirroring leaves a box's height to the
        // pane's own layout.
        r.push_back({{std::begin(check_boxes), std::end(check_boxes)},
                     {P::caption, P::visible, P::left, P::top, P::width, P::checked, P::tab_order, P::parent_color},
                     [](const TControl&, TControl& to) {
                         // The pane's boxes take the panel's colour whatever the window's have.
                         to.SetColor(static_cast<TColor>(design_objects().active_palette.forecolor));
                     }});
        r.push_back({{"print", "copy", "limits", "Text", "PrintDat", "CopyDat", "SaveDat", "Close1"},
                     {P::caption, P::visible, P::left, P::top, P::width, P::height, P::tab_order},
                     nullptr});
        r.push_back({{"DataBox"}, {P::visible, P::left, P::top, P::height, P::width, P::tab_order, P::parent_color, P::color}, nullptr});
        return r;
    }();
    return rows;
}

// Kept apart from pane_rows so that MirrorFreqPane can leave the text lines uncopied while the
// text box is hidden.
const std::vector<v::mirror_row>& memo_row() {
    static const std::vector<v::mirror_row> rows = {{{"DataText"}, {P::top, P::width, P::height, P::lines, P::visible}, nullptr}};
    return rows;
}

// Smith or Polar clicked: the window's Grp Delay box shows while the panel's "View Group Delay"
// is visible and clear, else only while neither chart is checked and shown on the pane; then
// the chart box is passed on like the other options.
void chart_click(const char* box) {
    TVanterBasic* p = forwarding_panel();
    if (p == nullptr) return;
    auto* pane = dynamic_cast<TVanterFreq*>(p->FreqFrame);
    if (pane == nullptr) return;
    // The pane's boxes are read, not the window's, because the window gets the new tick only from
    // forward_action below. With ViewGroup hidden, ticking Smith makes the second half false and
    // hides Grp Delay; clearing it again while Polar is clear shows it.
    const bool shown = (p->ViewGroup->Visible() && !p->ViewGroup->Checked()) ||
                       (!is_checked_and_visible(pane->polar) && !is_checked_and_visible(pane->smith));
    p->FreqWindow->delay->SetVisible(shown);
    v::forward_action(*pane, {box, v::forward_rule::copy_checked, v::follow_up::refresh, 2}, pane_hooks());
}

// The pane's controls as designed: left, top, width, height.
struct designed {
    // Places are relative to the parent, so those of the DataBox children count from the box's
    // corner. DataText, for example, ends at 16 + 293 = 309, just above the buttons at 312, and
    // these end at 329 in a box 335 high.
    const char* name;
    int left, top, width, height;
};
constexpr designed design_places[] = {
    {"Line", 432, 0, 5, 105},       {"Note", 712, 118, 105, 105},   {"Monte", 631, 244, 105, 105},
    {"mag", 456, 0, 52, 17},        {"phase", 510, 0, 52, 17},      {"print", 2, 0, 48, 17},
    {"copy", 52, 0, 48, 17},        {"limits", 102, 0, 48, 17},     {"Exit", 252, 0, 48, 17},
    {"DataBox", 0, 20, 417, 335},   {"Close1", 158, 312, 48, 17},   {"DataText", 8, 16, 401, 293},
    {"CopyDat", 58, 312, 48, 17},   {"PrintDat", 8, 312, 48, 17},   {"SaveDat", 108, 312, 48, 17},
    {"Save", 202, 0, 48, 17},       {"delay", 564, 0, 74, 17},      {"dB", 638, 0, 38, 17},
    {"Deg", 684, 0, 48, 17},        {"Base", 336, 0, 44, 17},       {"smith", 560, 23, 48, 17},
    {"polar", 614, 23, 48, 17},     {"cart", 682, 23, 48, 17},      {"Zgrid", 614, 38, 48, 17},
    {"Ygrid", 668, 38, 48, 17},     {"Text", 152, 0, 48, 17},
};

// The result view's size and the command-button metrics of the result windows.
v::frequency_view_inputs layout_inputs(const TVanterFreq& pane) {
    v::frequency_view_inputs in;
    // A default size of zero or less counts as not set, and the fixed size is used instead.
    in.view_width = default_window_width > 0 ? default_window_width : 660;
    in.view_height = default_window_height > 0 ? default_window_height : 462;
    const tool_row_metrics m = main_tool_row();
    in.button_height = m.h;
    in.button_width = m.w;
    in.button_gap = m.g;
    in.base_width = Main != nullptr && Main->FreqControlBaseWid != nullptr ? Main->FreqControlBaseWid->Width() : 52;
    // The table gives only the names here; the places are the present ones. A left and width
    // become a left and right: "mag" still at its designed place goes in as 456, 0, 508, 17. A
    // name the pane lacks is left out of the map.
    for (const designed& d : design_places)
        if (const auto* c = dynamic_cast<const TControl*>(pane.FindComponent(d.name)))
            in.now[d.name] = TRect{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
    in.save_visible = pane.Save->Visible();
    in.cart_visible = pane.cart->Visible();
    return in;
}

}  // namespace

// The order matters: controls first, then places and states, and the handlers last. Setting a tick
// or the frame's size in here therefore neither forwards anything to the window nor runs the
// layout.
TVanterFreq::TVanterFreq(TComponent* owner) : TFrame(owner) {
    smith = make<TCheckBox>(this, this, "smith", "Smith");
    polar = make<TCheckBox>(this, this, "polar", "Polar");
    cart = make<TCheckBox>(this, this, "cart", "Cart");
    Ygrid = make<TCheckBox>(this, this, "Ygrid", "Ygrid");
    Zgrid = make<TCheckBox>(this, this, "Zgrid", "Zgrid");
    mag = make<TCheckBox>(this, this, "mag", "Mag");
    Deg = make<TCheckBox>(this, this, "Deg", "Deg");
    phase = make<TCheckBox>(this, this, "phase", "Phase");
    delay = make<TCheckBox>(this, this, "delay", "Grp Delay");
    Base = make<TCheckBox>(this, this, "Base", "Base");
    dB = make<TCheckBox>(this, this, "dB", "dB");
    print = make<TButton>(this, this, "print", "Print");
    copy = make<TButton>(this, this, "copy", "Copy");
    limits = make<TButton>(this, this, "limits", "Limits");
    Text = make<TButton>(this, this, "Text", "Text");
    Exit = make<TButton>(this, this, "Exit", "Exit");
    Exit->SetVisible(false);
    // Made before the buttons and the memo that take it as their parent.
    DataBox = make<TGroupBox>(this, this, "DataBox", "");
    DataBox->SetVisible(false);
    PrintDat = make<TButton>(this, DataBox, "PrintDat", "Print");
    CopyDat = make<TButton>(this, DataBox, "CopyDat", "Copy");
    SaveDat = make<TButton>(this, DataBox, "SaveDat", "Save");
    Close1 = make<TButton>(this, DataBox, "Close1", "Close");
    DataText = make<TMemo>(this, DataBox, "DataText", "");
    DataText->SetReadOnly(true);
    DataText->SetScrollBars(ssVertical);
    Save = make<TButton>(this, this, "Save", "Freeze");
    Line = make<TImage>(this, this, "Line", "");
    Note = make<TImage>(this, this, "Note", "");
    Monte = make<TImage>(this, this, "Monte", "");
    SetBounds(0, 0, 846, 588);
    for (const designed& d : design_places)
        if (auto* c = dynamic_cast<TControl*>(FindComponent(d.name))) c->SetBounds(d.left, d.top, d.width, d.height);
    // Line and Note must start hidden, since a visible one makes GrafPaintMouseMove pass moves on
    // to the window.
    for (TControl* c : std::initializer_list<TControl*>{Line, Note, Monte, Base, cart, Zgrid, Ygrid}) c->SetVisible(false);
    for (TCheckBox* b : {mag, phase, delay, dB, Deg, Base, Zgrid}) b->SetChecked(true);
    smith->SetParentColor(false);
    smith->SetColor(clBtnFace);
    DataBox->SetParentColor(false);
    DataBox->SetColor(clAqua);
    DataText->SetWordWrap(false);
    // Smith, Polar and Text have no rule in pane_rules, so the handlers assigned below do not
    // displace a bound one.
    v::bind_forwarding(*this, pane_rules(), pane_hooks());
    smith->OnClick = [](TObject*) { chart_click("smith"); };
    polar->OnClick = [](TObject*) { chart_click("polar"); };
    Text->OnClick = [this](TObject* s) { TextClick(s); };
    OnResize = [this](TObject* s) { FrameResize(s); };
}

void TVanterFreq::FrameResize(TObject*) {
    // Nested runs (the frame's own resize) set the same places.
    if (laying_out_) return;
    // The guard gives the flag back however the layout ends, so a failed run does not block the
    // next resize.
    byte_guard running(laying_out_, true);
    guarded_handler(110201, [&] {
        // The present places are all read before the first control moves, so the layout does not
        // see a mixture of old and new ones.
        const v::frequency_view_layout l = v::lay_out_frequency_view(layout_inputs(*this));
        SetBounds(Left(), Top(), l.width, l.height);
        // GrafPaint is not made by the pane, so the lookup by name fails for it and the attached
        // picture is placed instead. Before AttachPicture the entry is passed over.
        for (const auto& [name, r] : l.places)
            if (auto* c = dynamic_cast<TControl*>(FindComponent(name)))
                c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
            else if (name == "GrafPaint" && picture_ != nullptr)
                picture_->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        SetColor(static_cast<TColor>(design_objects().active_palette.forecolor));
    });
}

// The pane keeps a bare pointer and does not delete the picture, so the picture has to outlive the
// pane's use of it.
void TVanterFreq::AttachPicture(TImage* picture) {
    picture_ = picture;
    attach_view_picture(picture, this, &TVanterFreq::GrafPaintMouseDown, &TVanterFreq::GrafPaintMouseMove,
                        &TVanterFreq::GrafPaintMouseUp);
}

void TVanterFreq::GrafPaintMouseDown(TObject* s, TMouseButton button, TShiftState shift, int x, int y) {
    TVanterBasic* p = forwarding_panel();
    if (p == nullptr) return;
    // The press goes to the window first, so the redraw after a right press already has the
    // changed marker. That redraw fetches the graph again instead of using `p`, and is skipped if
    // the press left none.
    p->FreqWindow->FormMouseDown(s, button, shift, x, y);
    // A right press adds or removes a marker: the graph is drawn again with it.
    if (button == mbRight)
        if (TFreqGraf* w = Main->MainBasic->FreqWindow.get()) w->FormPaint(this);
}

void TVanterFreq::GrafPaintMouseMove(TObject* s, TShiftState shift, int x, int y) {
    TVanterBasic* p = forwarding_panel();
    if (p == nullptr) return;
    // Moves pass on only while a cursor readout shows, between a left press and its release.
    const auto* pane = dynamic_cast<const TVanterFreq*>(p->FreqFrame);
    // In the panel's mode these are the images panel_graph_image hands the window for its readout,
    // so the window opens this gate by showing one of them.
    if (pane != nullptr && (pane->Note->Visible() || pane->Line->Visible()))
        p->FreqWindow->FormMouseMove(s, shift, x, y);
}

void TVanterFreq::GrafPaintMouseUp(TObject* s, TMouseButton button, TShiftState shift, int x, int y) {
    if (TVanterBasic* p = forwarding_panel()) p->FreqWindow->FormMouseUp(s, button, shift, x, y);
}

void TVanterFreq::TextClick(TObject*) {
    TVanterBasic* p = forwarding_panel();
    if (p == nullptr) return;
    // The window acts first because it decides whether the text box shows; the mirroring then
    // brings that decision to the pane.
    p->FreqWindow->TextClick(this);
    p->MirrorFreqPane();
}

// While MirroringFreq is set, forwarding_panel returns null, so the events raised by the copied
// ticks are not sent back to the window. The base tick is settled on the window before the copy,
// so the pane receives the final state.
void TVanterBasic::MirrorFreqPane() {
    TFreqGraf* w = FreqWindow.get();
    auto* pane = dynamic_cast<TVanterFreq*>(FreqFrame);
    if (w == nullptr || pane == nullptr || MirroringFreq) return;
    // Cleared on every way out: a failed copy leaves the pane able to follow again.
    byte_guard copying(MirroringFreq, std::uint8_t{1});
    // The digital design, and a window whose box is hidden, show the base trace: the window's
    // own handler stores the choice.
    if (implementation.digital || !w->Base->Visible()) w->Base->SetChecked(true);
    v::mirror_controls(*w, *pane, pane_rows());
    // The rows above have just copied the box's visibility, so this test already sees the window's
    // present choice.
    if (pane->DataBox->Visible()) v::mirror_controls(*w, *pane, memo_row());
    pane->Save->SetVisible(false);
    if (pending_graph_init != nullptr) w->settings = pending_graph_init;
}

void calvera::ui::give_panel_buffer_image(TVanterBasic& p) {
    auto* pane = dynamic_cast<TVanterFreq*>(p.FreqFrame);
    TFreqGraf* g = p.FreqWindow.get();
    if (pane == nullptr || g == nullptr) return;
    // The image belongs to the pane and the records only refer to it, so a new pane or a new graph
    // needs this call again.
    g->current().image = pane->Monte;
    g->base().image = pane->Monte;
}

TImage* calvera::ui::panel_graph_image(const TForm* window, const char* name) {
    if (!vanter_mode || Main == nullptr || Main->MainBasic == nullptr || window == nullptr) return nullptr;
    TVanterBasic& p = *Main->MainBasic;
    // The comparison is by address, so another frequency window open at the same time gets null
    // and draws on its own images.
    if (!p.FreqWindow || p.FreqWindow.get() != window) return nullptr;
    // Answered before the pane is looked at, so the graph image is found even when the panel has
    // no frequency pane.
    if (std::string_view(name) == "GrafPaint") return p.GrafPaint;
    auto* pane = dynamic_cast<TVanterFreq*>(p.FreqFrame);
    // A name that belongs to something other than an image, such as "smith", gives null through
    // the cast.
    return pane != nullptr ? dynamic_cast<TImage*>(pane->FindComponent(name)) : nullptr;
}

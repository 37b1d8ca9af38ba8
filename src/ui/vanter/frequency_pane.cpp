// The frequency pane and its mirroring of the panel's response graph.
#include "ui/vanter/frequency_pane.h"

#include <cstdint>
#include <vector>

#include "design/design_state.h"
#include "design/graph_records.h"
#include "design/mode_flags.h"
#include "platform/handler_guard.h"
#include "ui/graphs/frequency_window.h"
#include "ui/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/vanter_panel.h"
#include "vanter/control_mirror.h"

namespace {

namespace v = calvera::vanter;
using P = v::control_prop;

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
    if (Main == nullptr || Main->MainBasic == nullptr) return nullptr;
    TVanterBasic* p = Main->MainBasic;
    return p->FreqWindow && !p->MirroringFreq ? p : nullptr;
}

const char* const check_boxes[] = {"smith", "polar", "cart", "Ygrid", "Zgrid", "mag", "Deg", "phase", "delay", "Base", "dB"};

v::forward_hooks pane_hooks() {
    v::forward_hooks h;
    h.window = []() -> TComponent* {
        TVanterBasic* p = forwarding_panel();
        return p != nullptr ? p->FreqWindow.get() : nullptr;
    };
    h.blocked = [] { return forwarding_panel() == nullptr; };
    h.refresh = [] { Main->MainBasic->VanterRefresh(); };
    return h;
}

std::vector<v::forward_rule> pane_rules() {
    std::vector<v::forward_rule> rules;
    for (const char* box : check_boxes) rules.push_back({box, v::forward_rule::copy_checked, v::follow_up::refresh, 2});
    for (const char* button : {"print", "copy", "limits", "PrintDat", "CopyDat", "SaveDat"})
        rules.push_back({button, v::forward_rule::click, v::follow_up::none});
    rules.push_back({"Close1", v::forward_rule::click, v::follow_up::refresh, 1});
    return rules;
}

// The copy rows of the pane, in their order.
const std::vector<v::mirror_row>& pane_rows() {
    static const std::vector<v::mirror_row> rows = [] {
        std::vector<v::mirror_row> r;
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

const std::vector<v::mirror_row>& memo_row() {
    static const std::vector<v::mirror_row> rows = {{{"DataText"}, {P::top, P::width, P::height, P::lines, P::visible}, nullptr}};
    return rows;
}

}  // namespace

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
    v::bind_forwarding(*this, pane_rules(), pane_hooks());
    Text->OnClick = [this](TObject* s) { TextClick(s); };
}

void TVanterFreq::TextClick(TObject*) {
    TVanterBasic* p = forwarding_panel();
    if (p == nullptr) return;
    p->FreqWindow->TextClick(this);
    p->MirrorFreqPane();
}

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
    if (pane->DataBox->Visible()) v::mirror_controls(*w, *pane, memo_row());
    pane->Save->SetVisible(false);
    if (pending_graph_init != nullptr) w->settings = pending_graph_init;
}

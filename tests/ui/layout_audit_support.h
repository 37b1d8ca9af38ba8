// What the layout audits of the main window and of the other forms share.
#pragma once

#include <QWidget>

#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/controls_layout_audit.h"
#include "platform/controls_std.h"
#include "platform/forms.h"
#include "platform/qt_mirror.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"

namespace layout_audit {

// While it lives the form's window is not painted: an audit that reads where the controls lie,
// what a press reaches and the metrics of their captions, never their pixels, would otherwise
// paint the whole window after every click. Painting is back when it ends.
class unpainted_window {
public:
    explicit unpainted_window(TControl& form) : window_(qt_widget(&form)->window()) { window_->setUpdatesEnabled(false); }
    ~unpainted_window() { window_->setUpdatesEnabled(true); }
    unpainted_window(const unpainted_window&) = delete;
    unpainted_window& operator=(const unpainted_window&) = delete;

private:
    QWidget* window_;
};

// Overlaps the circuit windows (lumped, distributed, active) and their views in the design panel
// make on purpose, with the reason.
inline const std::vector<LayoutException>& circuit_window_exceptions() {
    static constexpr const char* grid_rows =
        "the circuit windows' three rows of buttons overlap by one pixel, as their form places them; "
        "the lower row is in front and every caption stays inside its button";
    static constexpr const char* part_lists =
        "the standard-part lists (shown disabled: no standard parts are built) are placed one row "
        "apart at the right edge; at the lists' 21-pixel height the lower one covers the upper one's "
        "bottom frame by one to three pixels, the texts stay clear";
    static const std::vector<LayoutException> exceptions = {
        // Lumped and distributed windows: the columns of the button grid.
        {"Print", "Copy", grid_rows},
        {"Copy", "Annote", grid_rows},
        {"NetList", "MCarlo", grid_rows},
        {"MCarlo", "Sensitive", grid_rows},
        {"MCarlo", "Edit", grid_rows},
        {"Freeze", "ResDef1", grid_rows},
        {"ResDef1", "Ltune", grid_rows},
        {"Frequency", "Time", grid_rows},
        {"Time", "Sfil", grid_rows},
        {"Sparam", "Impedance", grid_rows},
        {"Reflect", "Impedance", grid_rows},
        {"Roout", "Impedance", grid_rows},
        {"Impedance", "Zout", grid_rows},
        // Active windows.
        {"print", "Copy", grid_rows},
        {"Copy", "Annotate", grid_rows},
        {"NetList", "Monte", grid_rows},
        {"Monte", "Sensitive", grid_rows},
        {"Save", "ResDef1", grid_rows},
        {"Time", "GS", grid_rows},
        {"PartsSel", "IndSel", part_lists},
        {"PartsSel", "CapCompute", part_lists},
        {"CapCompute", "CapSelect", part_lists},
    };
    return exceptions;
}

// A finding without its coordinates, which vary with the state.
inline std::string without_place(const std::string& finding) {
    const auto at = finding.rfind(" (");
    const bool place = at != std::string::npos && at + 2 < finding.size() &&
                       (std::isdigit(static_cast<unsigned char>(finding[at + 2])) || finding[at + 2] == '-');
    return place ? finding.substr(0, at) : finding;
}

// A user's click on the item of that text, when the group shows it.
inline bool click(TRadioGroup* group, const std::string& text) {
    const int index = group->Items()->IndexOf(text);
    if (index < 0 || !group->Showing() || !group->Enabled()) return false;
    group->ClickItem(index);
    Application()->ProcessMessages();
    return true;
}

// A Chebyshev band pass of 50 % on 0.635 mm alumina with lines of their own widths, which the
// distributed topologies can realise: the page's default Butterworth of 20 % on 1.27 mm with its
// fixed widths is mostly refused with its reason.
inline void choose_realisable_distributed_band_pass() {
    click(Main->FilType, "Chebyshev I");
    Main->Ripple->SetText("0.5");
    Main->F2->SetText("500M");
    Main->Diel_Height->SetText("0.635 mm");
    Main->Strip_Thick->SetText("5 um");
    Main->ETfixwid->SetChecked(false);
    Main->ETfixres->SetChecked(false);
    Main->ETlimits->SetChecked(false);
    Application()->ProcessMessages();
}

// The first visible window of a table of result windows, or null.
template <class Windows>
auto first_visible(Windows& windows) -> decltype(windows[0].get()) {
    for (auto& w : windows)
        if (w && w->Visible()) return w.get();
    return nullptr;
}

// The findings of an audit over many states, one a line with the first state that showed it;
// empty when there were none.
inline std::string listed(const std::map<std::string, std::string>& found) {
    std::ostringstream out;
    for (const auto& [finding, state] : found) out << finding << "   [first in: " << state << "]\n";
    return out.str();
}

// Every visible, enabled control a user acts on that a visible sibling in front of it covers
// wholly: the overlap audit leaves such a control out (as it does a page of a stack), so it
// would go unseen. Overlaps made on purpose are excepted as in the overlap audit.
inline std::vector<std::string> wholly_covered(const TWinControl& root,
                                               std::span<const LayoutException> exceptions = {}) {
    std::vector<std::string> out;
    for (std::string& f : audit_layout(root, exceptions, covered_controls::reported))
        if (f.find(" is wholly under ") != std::string::npos) out.push_back(std::move(f));
    return out;
}

}  // namespace layout_audit

// The distributed filter window's "Freeze" and its Export list: the DXF layout, the Sonnet
// project (saved, written and opened directly, or set up in the options dialog), the host
// entries and the load choice of a matching network's Sonnet export.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "circuit/lines/records.h"
#include "circuit/lines/window_rules.h"
#include "circuit/window_rules.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "export/layout_export.h"
#include "file/sonnet_options.h"
#include "host/import_tuned.h"
#include "numeric/notice.h"
#include "platform/handler_guard.h"
#include "platform/shell_open.h"
#include "ui/circuit_windows/circuit_window_common.h"
#include "ui/host_export/host_export_link.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/sonnet_options.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/dialogs/landing_frame.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/host_export/orvex_page.h"
#include "ui/main_window/result_windows.h"

namespace rules = line_window_rules;

namespace {

// Failure points of the handlers (plus WindowNumber x 100).
constexpr int fail_tavik = 4016;
constexpr int fail_export = 4021;

// Export codes of the list's texts.
constexpr int code_dxf = 1;
constexpr int code_tavik_setup = 2;
constexpr int code_sonnet_save = 3;
constexpr int code_sonnet_direct = 5;
constexpr int code_tavik_direct = 10;
constexpr int code_sonnet_setup = 11;
constexpr int code_import_tuned = 12;

bool host_known() { return calvera::ui::host_export_available(); }

void copy_items(TComboBox* to, const TComboBox* from) {
    to->Items()->Clear();
    for (const std::string& item : circuit_windows::combo_items(from)) to->Items()->Add(item);
    to->SetItemIndex(from->ItemIndex());
}

}  // namespace

// ---- Freeze ---------------------------------------------------------------------------------

void TCirTline::hold_for_freeze(freeze_holds& holds) {
    holds.first.emplace(painting_suspended, std::uint8_t{1});
    holds.second.emplace(controls_updating, std::uint8_t{1});
    SelectLayoutView();
}

TCirFrame* TCirTline::frozen_slot() { return take_frozen_slot(Main->FrozenCirTline, Main); }

void TCirTline::copy_into_frozen(TCirFrame& copy) {
    auto& f = static_cast<TCirTline&>(copy);
    f.CopyInProgress = 1;
    for (int i : {0, 1, 2, 3, 4}) *f.blocks_[static_cast<std::size_t>(i)] = *blocks_[static_cast<std::size_t>(i)];
    // The copy shows what this window shows: the view's check as well as its visibility.
    f.Layout->SetVisible(Layout->Visible());
    f.Layout->SetChecked(Layout->Checked());
    f.SigDig->SetText(SigDig->Text());
    f.Zoom->SetChecked(Zoom->Checked());
    f.Dispq->SetChecked(Dispq->Checked());
    f.Dispr->SetChecked(Dispr->Checked());
    f.Balance->SetChecked(false);
    f.Balance->SetVisible(Balance->Visible());
    for (auto [to, from] : {std::pair<TCheckBox*, TCheckBox*>{f.Acomp, Acomp}, {f.Reso, Reso}}) {
        to->SetChecked(from->Checked());
        to->SetVisible(from->Visible());
    }
    for (auto [to, from] : {std::pair<TButton*, TButton*>{f.Roout, Roout}, {f.Reflect, Reflect}, {f.Sparam, Sparam},
                            {f.Zout, Zout}, {f.Impedance, Impedance}})
        to->SetVisible(from->Visible());
    f.ExportFil->SetVisible(ExportFil->Visible());
    copy_items(f.ExportFil, ExportFil);
    f.Building = Building;
    f.Exported = 0;
    f.SelectLayoutView();
}

void TCirTline::frozen_placed(TCirFrame& copy) {
    static_cast<TCirTline&>(copy).CopyInProgress = 0;
    UpdateResonatorPanel();
}

// The copy's controls take their places for its size.
void TCirTline::before_frozen_shown(TCirFrame& copy) { copy.FormResize(nullptr); }

// ---- the Export list ------------------------------------------------------------------------

void TCirTline::show_partner_box(TGroupBox* box, const TControl* above) {
    LandingFrame1->HideBoxes();
    LandingFrame1->SetBounds(0, above->Top() + above->Height() + 2, TLandingFrame::frame_width,
                             TLandingFrame::frame_height);
    box->SetVisible(true);
    LandingFrame1->SetVisible(true);
    LandingFrame1->BringToFront();
}

void TCirTline::show_host_information() {
    show_partner_box(LandingFrame1->TavikBox,
                     Tavikdirect->Visible() ? static_cast<TControl*>(Tavikdirect) : static_cast<TControl*>(ExportFil));
}

void TCirTline::ExportFilChange(TObject*) {
    if (ExportFil->ItemIndex() < 1 && !SonExportOpt->Visible()) return;
    guarded_handler(WindowNumber * 100 + fail_export, [&] {
        UpdateResonatorPanel();
        SelectLayoutView();
        transline& w = *Working;
        int code = lumped_window_rules::export_target_code(circuit_windows::combo_items(ExportFil),
                                                           ExportFil->Visible() ? ExportFil->ItemIndex() : -1);
        if (code == 0 && SonExportOpt->Visible()) code = code_sonnet_direct;
        if (code == 0) return;
        const auto& o = calvera::file::sonnet_settings;
        const bool sonnet = code == code_sonnet_save || code == 4 || code == code_sonnet_direct;
        if (sonnet && w.lzmode && !SonExportOpt->Visible() && o.matching_export == 0) {
            // The user chooses the load model first; the box's OK continues the export.
            SonExportOpt->SetBounds(0, ExportFil->Top(), SonExportOpt->Width(), SonExportOpt->Height());
            SonExportOpt->SetColor(clWindow);
            SonExportOpt->SetVisible(true);
            SonExportOpt->BringToFront();
            SonExpOptClick(nullptr);
            ExportFil->SetVisible(false);
            return;
        }
        w.son_export_mode =
            rules::sonnet_load_flag(code, w.lzmode != 0, o.matching_export, SonExpOpt->ItemIndex(), w.son_export_mode);
        LandingFrame1->SetVisible(false);
        LandingFrame1->HideBoxes();
        bool back_to_export = true;
        switch (code) {
        case code_dxf:
            run_layout_export(w, Main != nullptr ? Main->DxfExportDialog : nullptr);
            break;
        case code_tavik_setup:
            if (host_known()) {
                TavikClick(nullptr);
            } else {
                show_host_information();
                back_to_export = false;
            }
            break;
        case code_sonnet_save:
            copy_sonnet_switches(w.orvex_discretes, o.cell_size_choice);
            run_layout_export(w, Main != nullptr ? Main->SonnetExportDialog : nullptr);
            break;
        case code_sonnet_direct:
            back_to_export = false;
            sonnet_direct();
            break;
        case code_tavik_direct:
            if (!host_known()) {
                show_host_information();
                back_to_export = false;
            } else {
                // Through the open page, or a page set up unseen and released afterwards.
                calvera::ui::overwrite_line_directly(*this);
            }
            break;
        case code_sonnet_setup:
            back_to_export = false;
            sonnet_setup();
            break;
        case code_import_tuned:
            back_to_export = false;
            if (!host_known())
                show_host_information();
            else
                import_tuned();
            break;
        case 6:
        case 7:
        case 8:
            // The line analysis drives the filter from its source only; its output impedance is
            // inferred from the transfer under other loads, which says nothing where the filter
            // passes next to nothing (a stub's short at the input leaves |H| near 1e-15), so the
            // output side of the two-port is not known there and no file is written.
            show_notice("NOTICE!", "Touchstone Files Are Not Written for Line Filters",
                        "Their Analysis Drives the Filter From Its Source Only: the Output Side Is Not Known in the Stop Band");
            break;
        default:
            break;
        }
        if (back_to_export) ExportFil->SetItemIndex(0);
    });
}

bool TCirTline::sonnet_registered() {
    TSaveDialog* dialog = Main != nullptr ? Main->SonnetExportDialog : nullptr;
    const int found = open_with_registered_program_ex("son", dialog != nullptr ? dialog->FileName() : "", true);
    if (found == 0) {
        show_partner_box(LandingFrame1->SONBox, ExportFil);
        return false;
    }
    if (found < 0) {
        show_notice("Error!", "Sonnet Installation is in Need of a Repair", "Do a Sonnet Repair Opration and Try Again");
        return false;
    }
    return true;
}

void TCirTline::sonnet_direct() {
    if (!sonnet_registered()) return;
    transline& w = *Working;
    if (calvera::layout::check_sonnet_export(w)) return;
    export_sonnet_direct(w, calvera::file::sonnet_settings.cell_size_choice);
    w.orvex_discretes.spare_cocal = 0;
    ExportFil->SetItemIndex(0);
}

void TCirTline::sonnet_setup() {
    if (!sonnet_registered()) return;
    if (Main == nullptr || !Main->Visible()) return;
    const bool was_visible = SonnetPage && SonnetPage->Visible();
    TSonnetOptions* dialog = show_sonnet_options(SonnetPage, this, *Working);
    dialog->ask_load_definition = [this] {
        SonExportOpt->SetBounds(0, ExportFil->Top(), SonExportOpt->Width(), SonExportOpt->Height());
        SonExportOpt->SetVisible(true);
        SonExportOpt->BringToFront();
        SonExpOptClick(nullptr);
    };
    if (!was_visible) {
        // Half-way between the main window's right edge and the monitor's, inside the monitor.
        if (const TMonitor* m = Monitor()) {
            const int right = m->Left() + m->Width() - dialog->Width();
            dialog->SetLeft(std::min((Main->Left() + Main->Width() + right) / 2, right));
        }
    }
    dialog->BringToFront();
    ExportFil->SetItemIndex(0);
}

void TCirTline::import_tuned() {
    if (!Exported) {
        show_notice("NOTICE!", "Need to Export Filter to Tavik, and Tune or Optimize the Filter First");
        return;
    }
    // The block the export page exported (the view "Balance" chooses) holds the host's part
    // numbers; the tuned values go there, and for an ordinary topology into its reference
    // block too, so that the window's other views and a later restore keep them.
    transline& working = *WorkingBlock();
    if (!calvera::host::import_tuned_of_last_distributed_export(working)) {
        show_notice("NOTICE!", "Unable to Retrieve Tuned Variables");
        return;
    }
    if (working.topology_kind == 0) {
        *Reference = working;
        Reference->defdat = 1;
    }
    Repaint();
    RefreshViews(0);
}

void TCirTline::TavikClick(TObject*) {
    guarded_handler(WindowNumber * 100 + fail_tavik, [&] {
        UpdateResonatorPanel();
        calvera::ui::open_line_export_page(*this);
    });
}

void TCirTline::append_to_host() { calvera::ui::append_line_directly(*this); }

void TCirTline::SonExpOptClick(TObject*) {
    const bool hints = hints_enabled != 0;
    SonExpNote1->SetVisible(hints && SonExpOpt->ItemIndex() == 0);
    SonExpNote2->SetVisible(hints && SonExpOpt->ItemIndex() == 1);
}

void TCirTline::SonExpOKClick(TObject*) {
    SelectLayoutView();
    Working->son_export_mode = 1 - SonExpOpt->ItemIndex();
    const bool no_panel = !AnnoteBox->Visible() && !NetBox->Visible();
    ExportFil->SetVisible(no_panel);
    Tavikdirect->SetVisible(Main != nullptr && Main->host_link_mode && no_panel);
    ExportFilChange(nullptr);
    SonExportOpt->SetVisible(false);
    ApplyPanelRule();
}

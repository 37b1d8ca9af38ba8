// The main window's commands that open the design-entry dialogs: "Add Stop Band Zeros",
// "Set Order" and the "&Options" menu ("&Options Panel", "&Initialization", "&Colors"), and the
// "&Parts" items, which have no effect and are shown disabled.
#include <string>

#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/handler_guard.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/settings/options_page.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"

void TMain::bind_dialog_commands() {
    Zeros->OnClick = bind_event(this, &TMain::ZerosClick);
    FindOrder->OnClick = bind_event(this, &TMain::FindOrderClick);
    OptionsPanelM->OnClick = bind_event(this, &TMain::OptionsPanelMClick);
    InitializationM->OnClick = bind_event(this, &TMain::InitializationMClick);
    ColorsM->OnClick = bind_event(this, &TMain::ColorsMClick);
    PartsList1->OnClick = bind_event(this, &TMain::PartsList1Click);
    PartsList2->OnClick = bind_event(this, &TMain::PartsList2Click);
    PartsList3->OnClick = bind_event(this, &TMain::PartsList3Click);
    Parts1But->OnClick = bind_event(this, &TMain::Parts1ButClick);
    Parts2But->OnClick = bind_event(this, &TMain::Parts2ButClick);
    Parts3But->OnClick = bind_event(this, &TMain::Parts3ButClick);
}

void TMain::ZerosClick(TObject* /*Sender*/) {
    if (AddZeros == nullptr) return;
    guarded_handler(27, [&] {
        AddZeros->LayoutFields();
        if (!AddZeros->AutoSequence->Checked()) {
            for (int k = 1; k <= TAddZeros::box_count; ++k) AddZeros->Seq[k]->SetVisible(AddZeros->Zero[k]->Visible());
        }
        if (!zeros_resize_only) AddZeros->Show();
        if (AddZeros->Visible()) AddZeros->BringToFront();
    });
}

void TMain::FollowOrderBox(TObject* Sender) {
    if (OptionsPage && OptionsPage->Visible() && OptionsPage->OrderBox->Visible() && FindOrder->Visible())
        FindOrderClick(Sender);
}

void TMain::FindOrderClick(TObject* /*Sender*/) {
    if (startup_pending) return;
    guarded_handler(75, [&] {
        order_box_request = 1;
        long double s = 1;
        auto default_ratio = [] { return itype == 9 ? 2.0 : (itype >= 4 && itype <= 6) ? static_cast<double>(passf) : 10.0; };
        const bool existed = static_cast<bool>(OptionsPage);
        TOptionsPage* page = ensure_options_page();
        if (!existed) page->StopRatio = default_ratio();
        if (page->Visible()) {
            page->FormShow(page);
        } else {
            page->StopRatio = default_ratio();
            page->Show();
        }
        const long double r = page->StopRatio;
        if (itype == 9) {
            const bool ripple_choice = Equirip2->Visible() && Equirip2->ItemIndex() > 0;
            page->Atten->SetVisible(!ripple_choice);
            page->Attentxt->SetVisible(!ripple_choice);
            if (!ripple_choice) page->Attentxt->SetCaption("Maximum Group delay Error (%)");
            page->Freqtxt->SetCaption("Group Delay Cutoff");
            s = cutfr * r;
        } else {
            page->Atten->SetVisible(true);
            page->Attentxt->SetVisible(true);
            page->Attentxt->SetCaption("Stop Band Attenuation (dB)");
            if (hipas) {
                page->Freqtxt->SetCaption("Stop Band Frequency");
                s = cutfr / r;
            } else if (bpass) {
                page->Freqtxt->SetCaption("Stop Band Width");
                s = bw * r;
            } else if (bstop) {
                page->Freqtxt->SetCaption("Stop Band Width");
                s = bw / r;
            } else {
                page->Freqtxt->SetCaption("Stop Band Frequency");
                s = cutfr * r;
            }
        }
        if (lhz) s /= two_pi;
        const int edit_height = row_height > 1 ? row_height - 1 : 21;
        for (TEdit* e : {page->SetFreq, page->Atten, page->Freq}) e->SetHeight(edit_height);
        const char* unit = lhz ? "Hz" : "R/S";
        page->Freq->SetText(format_value(s, 4, false, unit));
        if (itype == 9) {
            page->Atten->SetText("5");
        } else if (itype >= 4 && itype <= 6 && ldb) {
            page->Atten->SetText(format_value(stopdb, 4, false, ""));
        } else {
            page->Atten->SetText("60");
        }
        if (!order_search_from_class) {
            if (setatten != 0) page->Atten->SetText(format_value(setatten, 4, false, "dB"));
            if (setfreq != 0) page->Freq->SetText(format_value(setfreq, 4, false, unit));
        }
        page->Entry->SetVisible(false);
        page->SetVisible(true);
        page->BringToFront();
    });
}

void TMain::OptionsPanelMClick(TObject* /*Sender*/) {
    if (startup_pending) return;
    guarded_handler(83, [&] {
        byte_guard automatic(auto_update, std::uint8_t{0});
        order_box_request = 0;
        TOptionsPage* page = ensure_options_page();
        if (page->Visible()) {
            page->FormShow(page);
        } else {
            page->Show();
        }
        page->SetFormStyle(fsStayOnTop);
        page->BringToFront();
    });
}

void TMain::InitializationMClick(TObject* /*Sender*/) {
    if (startup_pending || Initialize == nullptr) return;
    guarded_handler(84, [&] {
        // The "Circut Load Impedance" group comes with the settings dialog's own controls.
        if (TControl* zbox = Initialize->FindChildControl("Zbox")) zbox->SetVisible(vanter_mode != 0);
        Initialize->Show();
        Initialize->SetFormStyle(fsStayOnTop);
        Initialize->BringToFront();
    });
}

void TMain::ColorsMClick(TObject* /*Sender*/) {
    if (startup_pending) return;
    if (!ColorPage) ColorPage = CreateForm<TColorPage>(this);
    if (embedded_windows) ColorPage->SetFormStyle(fsStayOnTop);
    ColorPage->Show();
    ColorPage->SetFormStyle(fsStayOnTop);
    ColorPage->BringToFront();
}

namespace {

// No parts list is made: the items say so and where the standard part values are chosen,
// rather than sitting greyed out without a reason.
void say_no_parts_list() {
    show_notice("NOTICE!", "Parts Lists Are Not Available",
                "Choose \"1% Standard\" to \"20% Standard\" in a Circuit Window's Parts Selection");
}

}  // namespace

void TMain::PartsList1Click(TObject* Sender) {
    Parts1ButClick(Sender);
    say_no_parts_list();
}
void TMain::PartsList2Click(TObject* Sender) {
    Parts2ButClick(Sender);
    say_no_parts_list();
}
void TMain::PartsList3Click(TObject* Sender) {
    Parts3ButClick(Sender);
    say_no_parts_list();
}
void TMain::Parts1ButClick(TObject* /*Sender*/) {}
void TMain::Parts2ButClick(TObject* /*Sender*/) {}
void TMain::Parts3ButClick(TObject* /*Sender*/) {}

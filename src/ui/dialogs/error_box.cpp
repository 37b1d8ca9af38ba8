#include "ui/dialogs/error_box.h"

#include <algorithm>
#include <initializer_list>

#include "design/specification.h"
#include "numeric/capacity.h"
#include "numeric/notice.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"

using calvera::platform::join;
using calvera::platform::services;
using calvera::platform::with_trailing_separator;

TError* Error = nullptr;

namespace {

TLabel* make_label(TError* box, const char* name, int top, int pixel_height) {
    auto* label = new TLabel(box);
    label->SetName(name);
    label->SetParent(box->Panel);
    label->SetLeft(136);
    label->SetTop(top);
    label->Font()->SetName("MS Sans Serif");
    label->Font()->SetHeight(-pixel_height);
    // Notice texts are shown as they are: a file name with "&" keeps it.
    label->SetShowAccelChar(false);
    label->SetCaption("Text");
    label->SetVisible(false);
    return label;
}

}  // namespace

TError::TError(TComponent* owner) : TForm(owner) {
    SetName("Error");
    SetVisible(false);
    SetBorderStyle(bsNone);
    SetClientWidth(319);
    SetClientHeight(161);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);

    Panel = new TPanel(this);
    Panel->SetName("Panel");
    Panel->SetParent(this);
    Panel->SetBounds(8, 8, 300, 145);
    Panel->SetCaption("");

    Text1 = make_label(this, "Text1", 16, 20);
    Text2 = make_label(this, "Text2", 48, 16);
    Text3 = make_label(this, "Text3", 72, 16);

    OK = new TButton(this);
    OK->SetName("OK");
    OK->SetParent(Panel);
    OK->SetBounds(120, 110, 75, 25);
    OK->SetCaption("OK");
    OK->Font()->SetColor(clBlack);
    OK->Font()->SetHeight(-11);

    OK->OnClick = bind_event(this, &TError::OKClick);
    Panel->OnMouseMove = bind_event(this, &TError::PanelMouseMove);
    OnCreate = bind_event(this, &TError::FormCreate);
    OnShow = bind_event(this, &TError::FormShow);
    OnPaint = bind_event(this, &TError::FormPaint);
    OnClose = bind_event(this, &TError::FormClose);
    OnActivate = bind_event(this, &TError::FormActivate);
    OnMouseMove = bind_event(this, &TError::FormMouseMove);
}

void TError::FormCreate(TObject* /*Sender*/) {
    // Over a maximised frame of embedded windows the box must stay in front of them.
    if (Main && Main->WindowState() == wsMaximized && Main->FormStyle() == fsMDIForm) SetFormStyle(fsStayOnTop);
    SetColor(notice_box_color);
    Panel->SetColor(notice_box_color);
}

void TError::fit_to_labels() {
    int width = Width();
    for (TLabel* label : {Text1, Text2, Text3})
        if (label->Visible()) width = std::max(width, label->Width() * 12 / 10);
    SetBounds(Left(), Top(), width, notice_box_height);
    SetWindowState(wsNormal);
}

void TError::FormShow(TObject* /*Sender*/) {
    notice_shown = 1;
    if (!popup_notices) {
        // Out of sight until the first paint moves the text to the message strip.
        SetBounds(Left(), Top(), 1, 1);
        return;
    }
    fit_to_labels();
    const int panel_width = ClientWidth() - 16;
    const int panel_height = ClientHeight() - 16;
    Panel->SetBounds((ClientWidth() - panel_width) / 2, (ClientHeight() - panel_height) / 2, panel_width, panel_height);
    for (TControl* c : std::initializer_list<TControl*>{Text1, Text2, Text3, OK})
        c->SetLeft((Panel->ClientWidth() - c->Width()) / 2);
    SetCaption("");
    if (const TMonitor* m = Main ? Main->Monitor() : Screen()->Monitors(0))
        SetBounds(m->Left() + (m->Width() - Width()) / 2, m->Top() + (m->Height() - Height()) / 2, Width(), Height());
    Beep();
}

std::string strip_first_line(const std::string& title, const std::string& line1) { return title + "  " + line1; }

void TError::FormPaint(TObject* /*Sender*/) {
    notice_painted = 1;
    if (popup_notices) {
        fit_to_labels();
    } else {
        Hide();
        if (Main) {
            if (!Main->ErrorMemo->Visible()) Main->ShowErrorStrip(true);
            TStrings* lines = Main->ErrorMemo->Lines();
            lines->Clear();
            lines->BeginUpdate();
            if (Text1->Visible() && Text2->Visible()) {
                lines->Add(strip_first_line(Text1->Caption(), Text2->Caption()));
            } else if (Text1->Visible()) {
                lines->Add(Text1->Caption());
            }
            if (Text3->Visible()) lines->Add(Text3->Caption());
            lines->EndUpdate();
            Main->FitErrorStrip();
        }
        popup_notices = 0;
        const TRef<TError> self(this);
        Close();
        if (Main && Main->Visible()) {
            Main->SetFocus();
            Main->BringToFront();
        }
        if (!self) return;
    }
    if (!keep_popup_notices) popup_notices = 0;
}

void TError::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) {
    Text1->SetVisible(false);
    Text2->SetVisible(false);
    Text3->SetVisible(false);
}

void TError::OKClick(TObject* /*Sender*/) { (Error ? Error : this)->Close(); }

void TError::show_arrow_cursor() {
    SetCursor(crArrow);
    Panel->SetCursor(crArrow);
}

void TError::FormActivate(TObject* /*Sender*/) { show_arrow_cursor(); }

void TError::FormMouseMove(TObject* /*Sender*/, TShiftState /*Shift*/, int /*X*/, int /*Y*/) { show_arrow_cursor(); }

void TError::PanelMouseMove(TObject* /*Sender*/, TShiftState /*Shift*/, int /*X*/, int /*Y*/) { show_arrow_cursor(); }

// ---- the notice sequence --------------------------------------------------------------------------

void show_notice_box(const std::string& title, const std::string& line1, const std::string* line2) {
    if (!Error) Error = CreateForm<TError>(Main ? static_cast<TComponent*>(Main) : Application());
    TError* box = Error;
    box->Text1->SetCaption(title);
    box->Text2->SetCaption(line1);
    if (line2) box->Text3->SetCaption(*line2);
    box->Text1->SetVisible(true);
    box->Text2->SetVisible(true);
    if (box->Visible()) {
        // A notice raised while the box is up (from a handler run by its modal loop): the box
        // shows the newer text; the notice that opened it disposes of it.
        box->Text3->SetVisible(line2 != nullptr);
        box->Repaint();
        return;
    }
    if (line2) box->Text3->SetVisible(true);
    try {
        box->ShowModal();
    } catch (...) {
        dispose_notice_box();
        throw;
    }
    dispose_notice_box();
}

void dispose_notice_box() {
    TError* box = Error;
    if (!box) return;
    try {
        const TRef<TError> alive(box);
        if (box->Visible()) box->Close();
        if (!alive) {
            Error = nullptr;
            return;
        }
        if (!is_permanent_form(box)) {
            box->Release();
            delete box;  // at once; the deferred release lapses with it
            Error = nullptr;
        }
    } catch (...) {
        Error = nullptr;
    }
}

// ---- the significant-error report -------------------------------------------------------------------

std::string current_settings_folder() {
    if (!settings_folder.empty()) return settings_folder;
    return with_trailing_separator(services().folders->settings_folder());
}

void run_significant_error_report() {
    popup_notices = 1;
    struct end_popups {
        ~end_popups() { popup_notices = 0; }
    } at_end;

    const std::string folder = current_settings_folder();
    const std::string path = join(folder, support_file_name);
    bool written = false;
    try {
        written = write_design_file(path.c_str());
    } catch (...) {
        written = false;
    }

    TOpenDialog* open = Main ? Main->OpenDial : nullptr;
    const std::string title = "A Significant Error Has Occurred";
    if (written) {
        if (open) open->SetInitialDir(folder);
        const std::string line2 = "to " + support_email_address + " for Analysis";
        show_notice_box(title, "Please email file \"Email_Me_to_Pellarin_Support.ftr\" in the upcoming pop-up window",
                        &line2);
        if (open) open->Execute();  // the user's choice is not used
    } else {
        // Nothing to send: tell the user what to report instead of pointing at a missing file.
        const std::string line2 =
            "Please report failure point " + std::to_string(ifailpont) + " to " + support_email_address;
        show_notice_box(title, "The support file \"Email_Me_to_Pellarin_Support.ftr\" could not be written", &line2);
    }
}

// ---- installation ---------------------------------------------------------------------------------------

namespace {

class NoticeBoxSink final : public NoticeSink {
public:
    void show(const notice& n) override { show_notice_box(n.title, n.line1, n.has_line2 ? &n.line2 : nullptr); }
    void significant_error() override { run_significant_error_report(); }
};

void show_capacity_notice(const capacity_notice& c) {
    show_notice("Notice!", std::string("Result Too Large in ") + (c.operation ? c.operation : "a computation"),
                "It needs " + std::to_string(c.needed) + " where at most " + std::to_string(c.limit) + " fit");
}

}  // namespace

void install_notice_box() {
    static NoticeBoxSink sink;
    set_notice_sink(&sink);
    set_capacity_notice_handler(&show_capacity_notice);
}

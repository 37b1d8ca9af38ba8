/*
 * Shows the about box and works out centred window positions. The constructor creates the controls
 * with the dialog makers and binds the events, FormCreate fills in the link and the title, and
 * FormShow colours the box from the active palette and lays it out at each show.
 * centre_on_main_monitor takes the form's size as it is at the call, so a caller sizes the form
 * first.
 */
#include "ui/dialogs/about_page.h"

#include "design/design_state.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "platform/shell_open.h"
#include "ui/dialog_controls.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"

namespace dialog = calvera::ui::dialog;

namespace {

constexpr int logo_width = 220;
constexpr int logo_height = 70;

// The program's logo: its name on the foreground colour of the standard palette, framed.
void paint_logo(TImage* logo) {
    // Needs the bounds of the image set beforehand, since both fills use them. The second fill is
    // inset by 4 and leaves the first as a frame: on 220 by 70 it covers 4 to 216 across and 4 to
    // 66 down.
    TCanvas* c = logo->Canvas();
    c->Brush()->SetColor(Color::rgb(26, 109, 166));
    c->FillRect(TRect(0, 0, logo->Width(), logo->Height()));
    c->Brush()->SetColor(Color::rgb(142, 177, 185));
    c->FillRect(TRect(4, 4, logo->Width() - 4, logo->Height() - 4));
    c->Font()->SetHeight(-28);
    c->Font()->SetColor(Color::rgb(26, 60, 110));
    c->TextOut(44, 16, "calvera");
}

}  // namespace

centred_place centre_in(int area_left, int area_top, int area_width, int area_height, int width, int height) {
    // The area's own left counts, which matters on a second monitor: 1920 + (1280 - 260) / 2 =
    // 2430. A window larger than the area starts before its edge.
    return {area_left + (area_width - width) / 2, area_top + (area_height - height) / 2};
}

void centre_on_main_monitor(TForm& form) {
    const TForm& on = Main != nullptr ? static_cast<const TForm&>(*Main) : form;
    const TMonitor* m = on.Monitor();
    // Without a monitor the form keeps its position.
    if (m == nullptr) return;
    const centred_place p = centre_in(m->Left(), m->Top(), m->Width(), m->Height(), form.Width(), form.Height());
    form.SetLeft(p.left);
    form.SetTop(p.top);
}

TAboutPage::TAboutPage(TComponent* owner) : TForm(owner) {
    SetName("AboutPage");
    SetVisible(false);
    SetBorderStyle(bsDialog);
    GroupBox1 = dialog::box(this, this, "GroupBox1", "", 10, 10, logo_width + 20, 170);
    Logo = dialog::owned<TImage>(this, GroupBox1, "Logo");
    Logo->SetBounds(10, 16, logo_width, logo_height);
    paint_logo(Logo);
    Text1 = dialog::label(this, GroupBox1, "Text1", "Version", 10, 96);
    Link = dialog::label(this, GroupBox1, "Link", "", 10, 116);
    Link->SetCursor(crHandPoint);
    Link->Font()->SetColor(clBlue);
    OK = dialog::button(this, GroupBox1, "OK", "OK", "", 10, 136, 75);
    Link->OnClick = bind_event(this, &TAboutPage::LinkClick);
    OK->OnClick = bind_event(this, &TAboutPage::OKClick);
    OnCreate = bind_event(this, &TAboutPage::FormCreate);
    OnShow = bind_event(this, &TAboutPage::FormShow);
}

void TAboutPage::FormCreate(TObject* /*Sender*/) {
    Link->SetCaption(maker_web_address);
    Logo->BringToFront();
    SetCaption("About Calvera");
    if (Main != nullptr && Main->WindowState() == wsMaximized) SetFormStyle(fsStayOnTop);
}

void TAboutPage::FormShow(TObject* /*Sender*/) {
    const ::Color& palette = design_objects().active_palette;
    SetColor(palette.backcolor);
    GroupBox1->SetColor(palette.forecolor);
    // Each step uses the one before: the group takes 220 + 20 = 240, the client area 240 + 20 =
    // 260, and only then is the form's size ready for the centring on the monitor.
    GroupBox1->SetWidth(Logo->Width() + 20);
    Logo->SetLeft(GroupBox1->Width() / 2 - Logo->Width() / 2);
    SetClientWidth(GroupBox1->Width() + 20);
    GroupBox1->SetLeft(ClientWidth() / 2 - GroupBox1->Width() / 2);
    SetClientHeight(GroupBox1->Height() + 20);
    GroupBox1->SetTop(ClientHeight() / 2 - GroupBox1->Height() / 2);
    centre_on_main_monitor(*this);
    for (TControl* c : {static_cast<TControl*>(Text1), static_cast<TControl*>(Link), static_cast<TControl*>(OK)})
        c->SetLeft(GroupBox1->Width() / 2 - c->Width() / 2);
}

// A browser that cannot be started leaves nothing to tell.
void TAboutPage::LinkClick(TObject* /*Sender*/) { open_html(maker_web_address); }

void TAboutPage::OKClick(TObject* /*Sender*/) { Close(); }

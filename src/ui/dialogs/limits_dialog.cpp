/*
 * Lets the user edit the limits and division counts of a graph record in a modal dialog.
 * edit_graph_limits turns the record into a limits_form, Fill puts that into the controls, and
 * after "O.K." the texts from Entries go to apply_limits_form; the form itself neither parses nor
 * tests them. The restore buttons take their values from the default captions below the edits.
 * limits_cancelled carries the "Cancel" click from the form to edit_graph_limits and is cleared
 * whenever the form is shown.
 */
#include "ui/dialogs/limits_dialog.h"

#include <memory>
#include <string>

#include "design/design_state.h"
#include "ui/dialog_controls.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"

namespace dialog = calvera::ui::dialog;

namespace {

// The three limit rows start at 52, 108 and 164, and the two division rows continue the same pitch
// at 220 and 276.
constexpr int row_top = 52;
constexpr int row_pitch = 56;
constexpr int min_left = 150;
constexpr int max_left = 260;
constexpr int edit_width = 90;
constexpr int restore_left = 364;

// Centres a label under its edit.
void centre_under(TLabel* label, const TEdit* edit) {
    // An edit at 150 that is 90 wide puts a label 40 wide at 150 + 25 = 175; a label wider than
    // the edit sticks out equally on both sides. The current label width counts, so the caption
    // has to be set first.
    label->SetLeft(edit->Left() + (edit->Width() - label->Width()) / 2);
}

// The restore button is switched with the rest of the row because ResallClick reads its visibility
// as the sign that the row is in use.
void show_row(TLimits& f, int i, bool shown) {
    for (TControl* c : std::initializer_list<TControl*>{f.graflabel[i], f.grafmin[i], f.grafmax[i], f.grafmintxt[i],
                                                        f.grafmaxtxt[i], f.resdef[i]})
        c->SetVisible(shown);
}

}  // namespace

TLimits::TLimits(TComponent* owner) : TForm(owner) {
    SetName("Limits");
    SetVisible(false);
    SetCaption("Change Form Limits");
    SetBorderStyle(bsDialog);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);

    Panel1 = dialog::owned<TPanel>(this, this, "Panel1");
    Panel1->SetCaption("");
    Panel1->SetBounds(8, 8, 470, 350);
    Label1 = dialog::label(this, Panel1, "Label1", "Select Desired Graph Limits", 16, 8);
    Min = dialog::label(this, Panel1, "Min", "Min", min_left + 36, 32);
    Max = dialog::label(this, Panel1, "Max", "Max", max_left + 34, 32);
    // The column order is fixed by the indexes in the loop below: label, minimum, maximum, the two
    // default captions, restore button.
    static const char* names[3][6] = {{"graf1label", "graf1min", "graf1max", "graf1mintxt", "graf1maxtxt", "res1def"},
                                      {"graf2label", "graf2min", "graf2max", "graf2mintxt", "graf2maxtxt", "res2def"},
                                      {"graf3label", "graf3min", "graf3max", "graf3mintxt", "graf3maxtxt", "res3def"}};
    for (int i = 0; i < 3; ++i) {
        const int top = row_top + i * row_pitch;
        graflabel[i] = dialog::label(this, Panel1, names[i][0], "", 8, top + 3);
        grafmin[i] = dialog::edit(this, Panel1, names[i][1], "Enter Minimim Limit", min_left, top, edit_width);
        grafmax[i] = dialog::edit(this, Panel1, names[i][2], "Enter Maximim Limit", max_left, top, edit_width);
        grafmintxt[i] = dialog::label(this, Panel1, names[i][3], "", min_left, top + 24);
        grafmaxtxt[i] = dialog::label(this, Panel1, names[i][4], "", max_left, top + 24);
        resdef[i] = dialog::button(this, Panel1, names[i][5], "Restore Defaults", "", restore_left, top - 2, 96);
    }
    const int divs_top = row_top + 3 * row_pitch;
    divslabel = dialog::label(this, Panel1, "divslabel", "No. of Divisions", 8, divs_top + 3);
    divs = dialog::edit(this, Panel1, "divs", "Enter Number of VerticlalDivisions", min_left, divs_top, edit_width);
    divstxt = dialog::label(this, Panel1, "divstxt", "", min_left, divs_top + 24);
    resdivdef = dialog::button(this, Panel1, "resdivdef", "Restore Default", "", restore_left, divs_top - 2, 96);
    // The horizontal count of a plane on a row of its own below the vertical one.
    const int divsx_top = divs_top + row_pitch;
    divslabelx = dialog::label(this, Panel1, "divslabelx", "No. of Divisions", 8, divsx_top + 3);
    divsx =
        dialog::edit(this, Panel1, "divsx", "Enter Number of Horizontal Divisions", min_left, divsx_top, edit_width);
    divstxtx = dialog::label(this, Panel1, "divstxtx", "", min_left, divsx_top + 24);
    resdivdefx = dialog::button(this, Panel1, "resdivdefx", "Restore Default", "", restore_left, divsx_top - 2, 96);
    const int bottom = divsx_top + 48;
    Freeze = dialog::check(this, Panel1, "Freeze", "Freeze Limits",
                           "Freeze Selected Limits for All Graphs of Same Type", 8, bottom + 4, 110);
    Resall = dialog::button(this, Panel1, "Resall", "Restore All Defaults", "", 124, bottom, 124);
    Regraf = dialog::button(this, Panel1, "Regraf", "O.K.", "", 262, bottom, 90);
    Cancel = dialog::button(this, Panel1, "Cancel", "Cancel", "", 364, bottom, 96);
    // Replaces the provisional height of 350: the last division row starts at 276, so bottom is
    // 324 and the panel becomes 364 high. FormCreate derives the window size from this, so it must
    // be final before that runs.
    Panel1->SetHeight(bottom + 40);

    OnCreate = bind_event(this, &TLimits::FormCreate);
    OnShow = bind_event(this, &TLimits::FormShow);
    OnActivate = bind_event(this, &TLimits::FormActivate);
    Regraf->OnClick = bind_event(this, &TLimits::RegrafClick);
    Cancel->OnClick = bind_event(this, &TLimits::CancelClick);
    resdef[0]->OnClick = bind_event(this, &TLimits::res1defClick);
    resdef[1]->OnClick = bind_event(this, &TLimits::res2defClick);
    resdef[2]->OnClick = bind_event(this, &TLimits::res3defClick);
    resdivdef->OnClick = bind_event(this, &TLimits::resdivdefClick);
    resdivdefx->OnClick = bind_event(this, &TLimits::resdivdefxClick);
    Resall->OnClick = bind_event(this, &TLimits::ResallClick);
}

void TLimits::FormCreate(TObject*) {
    // With the panel at 8, 8 and 470 x 364 in size, the client area becomes 470 + 20 = 490 wide
    // and 364 + 40 = 404 high.
    SetClientWidth(Panel1->Width() + 5 * Panel1->Left() / 2);
    SetClientHeight(Panel1->Height() + 5 * Panel1->Top());
    SetWindowState(wsNormal);
    if (Main != nullptr) {
        const TMonitor* m = Main->Monitor();
        if (m != nullptr) {
            // Centres the dialog across the main window's monitor and puts it at that monitor's
            // top. Adding m->Left() matters on a second screen: one that starts at 1920 and is
            // 1920 wide places a 500 pixel wide dialog at 1920 + 710 = 2630.
            SetLeft(m->Left() + (m->Width() - Width()) / 2);
            SetTop(m->Top());
        }
        if (Main->WindowState() == wsMaximized) SetFormStyle(fsStayOnTop);
    }
    // Until Fill has run the form belongs to no record.
    record = nullptr;
    filling = true;
}

void TLimits::FormShow(TObject*) {
    // The flag lives outside the form, so a "Cancel" from an earlier dialog would otherwise make
    // edit_graph_limits reject the next "O.K.".
    limits_cancelled = 0;
    for (TControl* c : std::initializer_list<TControl*>{grafmin[0], grafmin[1], grafmin[2], grafmax[0], grafmax[1],
                                                        grafmax[2], divs, divsx, Freeze})
        c->SetShowHint(hints_enabled != 0);
    // The first visible edit of this list gets the focus. The search ends there even if that edit
    // cannot take it. Fill has to come before showing, since it decides which rows are visible.
    for (TWinControl* c : std::initializer_list<TWinControl*>{grafmax[0], grafmax[1], divs}) {
        if (c->Visible()) {
            if (c->CanFocus()) c->SetFocus();
            break;
        }
    }
}

// The colours are read again at each activation, so the form follows a palette changed in the
// meantime. The labels get the panel's colour, so that they do not stand out as patches.
void TLimits::FormActivate(TObject*) {
    const ::Color& palette = design_objects().active_palette;
    SetColor(palette.backcolor);
    Panel1->SetColor(palette.forecolor);
    Freeze->SetColor(palette.forecolor);
    for (int i = 0; i < 3; ++i) {
        graflabel[i]->SetColor(palette.forecolor);
        grafmintxt[i]->SetColor(palette.forecolor);
        grafmaxtxt[i]->SetColor(palette.forecolor);
    }
    for (TLabel* l : {divslabel, divstxt, divslabelx, divstxtx}) l->SetColor(palette.forecolor);
}

// Nothing is applied here; edit_graph_limits reads the edits once ShowModal has returned.
void TLimits::RegrafClick(TObject*) {
    SetModalResult(mrOk);
    Close();
}

void TLimits::CancelClick(TObject*) {
    // edit_graph_limits tests this flag besides the modal result, and either one is enough to drop
    // the entries.
    limits_cancelled = 1;
    Close();
}

// Works from the captions that Fill wrote, so their wording has to stay readable for
// default_value_text. Only the edits change; the record keeps its limits until "O.K.".
void TLimits::restore_row(int row) {
    grafmin[row]->SetText(default_value_text(grafmintxt[row]->Caption()));
    grafmax[row]->SetText(default_value_text(grafmaxtxt[row]->Caption()));
}

void TLimits::res1defClick(TObject*) { restore_row(0); }
void TLimits::res2defClick(TObject*) { restore_row(1); }
void TLimits::res3defClick(TObject*) { restore_row(2); }
void TLimits::resdivdefClick(TObject*) { divs->SetText(default_value_text(divstxt->Caption())); }
void TLimits::resdivdefxClick(TObject*) { divsx->SetText(default_value_text(divstxtx->Caption())); }

// Visibility decides what is restored, because Fill writes no default captions for a hidden row
// and there would be nothing valid to restore from.
void TLimits::ResallClick(TObject*) {
    for (int i = 0; i < 3; ++i)
        if (resdef[i]->Visible()) restore_row(i);
    if (divs->Visible()) resdivdefClick(this);
    if (divsx->Visible()) resdivdefxClick(this);
}

void TLimits::Fill(data* r, const limits_form& content) {
    // Everything optional is hidden first and shown again only as the content asks, so a form
    // filled a second time keeps no row of the previous graph. The vertical division row is not
    // switched here.
    for (int i = 0; i < 3; ++i) show_row(*this, i, false);
    for (TControl* c : std::initializer_list<TControl*>{divslabelx, divsx, divstxtx, resdivdefx}) c->SetVisible(false);
    divslabel->SetCaption(content.divs_label);
    Freeze->SetChecked(content.freeze);
    for (int i = 0; i < 3; ++i) {
        const limits_row& row = content.rows[i];
        // A skipped row keeps whatever its edits held before, which is empty text on a new form.
        if (!row.shown) continue;
        show_row(*this, i, true);
        graflabel[i]->SetCaption(row.label);
        grafmin[i]->SetText(row.min_text);
        grafmax[i]->SetText(row.max_text);
        grafmintxt[i]->SetCaption(row.min_default);
        grafmaxtxt[i]->SetCaption(row.max_default);
        centre_under(grafmintxt[i], grafmin[i]);
        centre_under(grafmaxtxt[i], grafmax[i]);
    }
    if (content.divs_x_shown) {
        for (TControl* c : std::initializer_list<TControl*>{divslabelx, divsx, divstxtx, resdivdefx})
            c->SetVisible(true);
        divslabelx->SetCaption(content.divs_x_label);
        divsx->SetText(content.divs_x_text);
        divstxtx->SetCaption(content.divs_x_default);
        centre_under(divstxtx, divsx);
    }
    divs->SetText(content.divs_text);
    divstxt->SetCaption(content.divs_default);
    centre_under(divstxt, divs);
    record = r;
    // FormCreate set filling; it is cleared last, when all texts and captions are in place.
    filling = false;
}

// Hidden edits are read as well. The rows that count are known from the limits_form, which is why
// apply_limits_form gets it along with these entries.
limits_entries TLimits::Entries() const {
    limits_entries e;
    for (int i = 0; i < 3; ++i) {
        e.min[i] = grafmin[i]->Text();
        e.max[i] = grafmax[i]->Text();
    }
    e.divs = divs->Text();
    e.divs_x = divsx->Text();
    e.freeze = Freeze->Checked();
    return e;
}

bool edit_graph_limits(data& record) {
    // A form that already exists is reused; either way this call takes it over and releases it at
    // its end.
    if (!Limits) {
        TLimits* form = CreateForm<TLimits>(Main);
        Limits = form;
        if (Main != nullptr && Main->FormStyle() == fsMDIForm) form->SetFormStyle(fsStayOnTop);
    }
    // Released however the dialog ends.
    std::unique_ptr<TLimits> owned(Limits.get());
    // The same content fills the form and later goes to apply_limits_form, so the entries are
    // matched with the rows the user really saw.
    const limits_form content = fill_limits_form(record);
    owned->Fill(&record, content);
    // Only "O.K." applies: closing the dialog by its title bar counts as "Cancel".
    const bool accepted = owned->ShowModal() == mrOk && limits_cancelled == 0;
    if (accepted) apply_limits_form(record, content, owned->Entries());
    // Has to follow Entries, which reads the check box; cleared earlier, the user's choice to
    // freeze would be lost.
    owned->Freeze->SetChecked(false);
    if (owned->Visible()) owned->Close();
    // True means that "O.K." was chosen and apply_limits_form has run; after any other ending the
    // record has not been handed to it.
    return accepted;
}

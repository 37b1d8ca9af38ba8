/*
 * Lets the user edit the program's colours in five profiles and brings the result to the open
 * windows. The active palette is the one in use, while the edit palette is the working copy that
 * the swatches show and change. LoadProfile copies the selected profile into the edit palette, and
 * ApplyClick copies the edit palette into the active one and calls repaint_all_windows. FormClose
 * applies and stores everything unless CancelClick has set cancelled and put shown_colors back.
 * The order of swatch_rows gives the index that ties an image, its button and its palette field
 * together.
 */
#include "ui/dialogs/colour_page.h"

#include <string>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "platform/canvas.h"
#include "platform/canvas_recording.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "ui/dialogs/about_page.h"
#include "ui/dialog_controls.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/settings/options_page.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"
#include "ui/dialogs/zeros_dialog.h"

namespace dialog = calvera::ui::dialog;
using calvera::file::colour_lines;
using calvera::file::colour_settings;

namespace {

struct swatch_row {
    const char* image;
    const char* button;
    const char* label;
    // A pointer to member lets the same code read or write this colour in any palette, as in
    // edit_colors().*field.
    std::int32_t ::Color::*field;
    int group;  // 1..4
};

// The swatches, group by group, in the order the page lists them.
constexpr swatch_row swatch_rows[TColorPage::swatch_count] = {
    {"backim", "backbut", "Background", &::Color::backcolor, 1},
    {"foreim", "forebut", "Foreground", &::Color::forecolor, 1},
    {"cur1grim", "curgr1but", "Curve 1", &::Color::cur1grcolor, 2},
    {"cur2grim", "cur2grbut", "Curve 2", &::Color::cur2grcolor, 2},
    {"cur3grim", "cur3grbut", "Curve 3", &::Color::cur3grcolor, 2},
    {"basegrim", "basegrbut", "Base Curves", &::Color::basegrcolor, 2},
    {"gridgrim", "gridgrbut", "Grid", &::Color::gridgrcolor, 2},
    {"txtgrim", "txtgrbut", "Text", &::Color::txtgrcolor, 2},
    {"foregrim", "foregrbut", "Forground", &::Color::foregrcolor, 2},
    {"backgrim", "backgrbut", "Background", &::Color::backgrcolor, 2},
    {"cur1prim", "cur1prbut", "Curve 1", &::Color::cur1prcolor, 3},
    {"cur2prim", "cur2prbut", "Curve 2", &::Color::cur2prcolor, 3},
    {"cur3prim", "cur3prbut", "Curve 3", &::Color::cur3prcolor, 3},
    {"baseprim", "baseprbut", "Base Curves", &::Color::baseprcolor, 3},
    {"gridprim", "gridprbut", "Grid", &::Color::gridprcolor, 3},
    {"txtprim", "txtprbut", "Text", &::Color::txtprcolor, 3},
    {"captureim", "Capturebut", "Captured", &::Color::capturecolor, 4},
    {"changeim", "Changebut", "Changed", &::Color::changecolor, 4},
};

// The order LoadProfile paints in: fore, back, captured, changed, the monitor swatches, the
// printer swatches.
constexpr int load_order[TColorPage::swatch_count] = {1, 0, 16, 17, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

constexpr int row_pitch = 26;
constexpr int swatch_width = 50;
constexpr int swatch_height = 20;
constexpr int group_width = 240;

std::string colour_file_path() { return calvera::platform::join(settings_folder, calvera::file::colour_file_name); }

::Color& active_colors() { return design_objects().active_palette; }
::Color& edit_colors() { return design_objects().edit_palette; }

}  // namespace

// A rim above 0 draws a black frame of that width. Rim 0 draws no frame but still insets the
// colour by 2, so the outer 2 pixels keep what was there: on a 50 by 20 swatch that had a rim of
// 4, it fills 2 to 48 across and 2 to 18 down and leaves a black frame of 2. This is how the wide
// rim under the pointer goes back to the usual one.
void paint_colour_swatch(TCanvas& canvas, int width, int height, TColor colour, int rim) {
    if (rim > 0) {
        canvas.Brush()->SetColor(clBlack);
        canvas.FillRect(TRect(0, 0, width, height));
    }
    const int inset = rim > 0 ? rim : 2;
    canvas.Brush()->SetColor(colour);
    canvas.FillRect(TRect(inset, inset, width - inset, height - inset));
}

TColorPage::TColorPage(TComponent* owner) : TForm(owner) {
    SetName("ColorPage");
    SetVisible(false);
    SetCaption("Change Color Settings");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);

    ColorProfile = dialog::owned<TComboBox>(this, this, "ColorProfile");
    for (const char* item : {"Color Profile 1", "Color Profile 2", "Color Profile 3", "Color Profile 4"})
        ColorProfile->Items()->Add(item);
    ColorProfile->SetText("Color Profiles");
    ColorProfile->SetHint("Select Profile to Load and Save Colors");
    ColorProfile->SetBounds(10, 10, 150, 21);
    OK = dialog::button(this, this, "OK", "OK", "", 170, 8, 70);
    Default = dialog::button(this, this, "Default", "Default", "", 250, 8, 70);
    Cancel = dialog::button(this, this, "Cancel", "Cancel", "", 330, 8, 70);
    Apply = dialog::button(this, this, "Apply", "Apply", "", 410, 8, 70);
    ColorDialog = new TColorDialog(this);
    ColorDialog->SetName("ColorDialog");

    // Room for the rows plus 26 for caption and margin: 2 rows give 78, 8 rows 234. The counts
    // passed below have to match the number of entries each group has in swatch_rows.
    auto group_height = [](int rows) { return rows * row_pitch + 26; };
    GroupBox1 = dialog::box(this, this, "GroupBox1", "Main Colors", 10, 42, group_width, group_height(2));
    GroupBox2 = dialog::box(this, this, "GroupBox2", "Monitor Graph Colors", 10, GroupBox1->Top() + GroupBox1->Height() + 8,
                            group_width, group_height(8));
    GroupBox3 = dialog::box(this, this, "GroupBox3", "Printer Graph Colors", 260, 42, group_width, group_height(6));
    GroupBox4 = dialog::box(this, this, "GroupBox4", "Circuits", 260, GroupBox3->Top() + GroupBox3->Height() + 8,
                            group_width, group_height(2));
    TGroupBox* groups[] = {nullptr, GroupBox1, GroupBox2, GroupBox3, GroupBox4};
    int row_in_group[5] = {};
    for (int i = 0; i < swatch_count; ++i) {
        const swatch_row& r = swatch_rows[i];
        swatch& s = swatches[i];
        s.group = groups[r.group];
        s.field = r.field;
        // Each group counts its own rows: its first swatch gets top 20, the next 46, whatever
        // their index in swatch_rows. Groups are numbered from 1, so entry 0 of both arrays is not
        // used.
        const int top = 20 + row_in_group[r.group]++ * row_pitch;
        s.label = dialog::label(this, s.group, (std::string(r.image) + "txt").c_str(), r.label, 10, top + 3);
        s.image = dialog::owned<TImage>(this, s.group, r.image);
        s.image->SetBounds(100, top, swatch_width, swatch_height);
        s.default_button = dialog::button(this, s.group, r.button, "Default", "", 160, top - 2, 70);
        s.image->OnClick = bind_event(this, &TColorPage::SwatchClick);
        s.image->OnMouseMove = bind_event(this, &TColorPage::SwatchMouseMove);
        s.default_button->OnClick = bind_event(this, &TColorPage::SwatchDefaultClick);
    }
    // A move over the group box itself means that the pointer is not on a swatch, so this handler
    // takes the wide rim off again.
    for (TGroupBox* g : {GroupBox1, GroupBox2, GroupBox3, GroupBox4})
        g->OnMouseMove = bind_event(this, &TColorPage::GroupMouseMove);

    OK->OnClick = bind_event(this, &TColorPage::OKClick);
    Default->OnClick = bind_event(this, &TColorPage::DefaultClick);
    Cancel->OnClick = bind_event(this, &TColorPage::CancelClick);
    Apply->OnClick = bind_event(this, &TColorPage::ApplyClick);
    ColorProfile->OnChange = bind_event(this, &TColorPage::ColorProfileChange);
    OnCreate = bind_event(this, &TColorPage::FormCreate);
    OnShow = bind_event(this, &TColorPage::FormShow);
    OnActivate = bind_event(this, &TColorPage::FormActivate);
    OnPaint = bind_event(this, &TColorPage::FormPaint);
    OnClose = bind_event(this, &TColorPage::FormClose);
}

void TColorPage::FormCreate(TObject* /*Sender*/) {
    // The left column is the taller one and sets the height: GroupBox2 ends at 128 + 234 = 362,
    // GroupBox4 at 232 + 78 = 310. The size has to be set before the centring, which reads it.
    SetClientWidth(GroupBox3->Left() + GroupBox3->Width() + 10);
    SetClientHeight(GroupBox2->Top() + GroupBox2->Height() + 10);
    centre_on_main_monitor(*this);
    if (Main != nullptr && Main->WindowState() == wsMaximized) SetFormStyle(fsStayOnTop);
    cancelled = false;
    ColorProfile->Items()->Add("Tavik Colors");
    // The defaults go in before the file is read, and stored starts from the present profiles, so
    // whatever the read leaves alone keeps its value.
    fifth_profile_defaults.set_defaults(1);
    profiles[fifth_profile] = fifth_profile_defaults;
    colour_settings stored;
    stored.profiles = profiles;
    stored.profile_index = ColorProfile->ItemIndex();
    calvera::file::read_colour_settings_file(colour_file_path(), colour_lines::profiles, stored);
    profiles = stored.profiles;
    // An out-of-range selection from the file selects nothing.
    const int index = stored.profile_index;
    ColorProfile->SetItemIndex(index >= 0 && index < ColorProfile->Items()->Count() ? index : -1);
    if (ColorProfile->ItemIndex() < 0) ColorProfile->SetText("Color Profiles");
}

void TColorPage::FormShow(TObject* /*Sender*/) {
    ColorProfile->SetShowHint(hints_enabled != 0);
    shown_colors = active_colors();
    design_objects().saved_palette = shown_colors;
    cancelled = false;
    // The palette and the custom colours are read from the file on the first show only; later
    // shows go on with what is in memory.
    if (colours_loaded) return;
    colours_loaded = true;
    TStrings* custom = ColorDialog->CustomColors();
    custom->BeginUpdate();
    custom->Clear();
    colour_settings read;
    read.active = active_colors();
    if (calvera::file::read_colour_settings_file(colour_file_path(), colour_lines::plain_and_custom, read)) {
        active_colors() = read.active;
        for (const std::string& line : read.custom_colours) custom->Add(line);
    } else {
        // When the read fails the dialog gets 16 white custom colours, ColorA to ColorP, in the
        // Name=hex form that TColorDialog uses.
        for (char letter = 'A'; letter <= 'P'; ++letter) custom->Add(std::string("Color") + letter + "=FFFFFF");
    }
    custom->EndUpdate();
}

void TColorPage::FormActivate(TObject* /*Sender*/) {
    LoadProfile();
    Repaint();
}

void TColorPage::FormPaint(TObject* /*Sender*/) {
    // Uses the active palette, not the edited one, so a new background colour shows on the page
    // only once it is applied.
    SetColor(active_colors().backcolor);
    for (TGroupBox* g : {GroupBox1, GroupBox2, GroupBox3, GroupBox4}) g->SetColor(active_colors().forecolor);
}

// No selection counts as profile 0 for loading and storing, while FormClose writes the plain
// ItemIndex, so the file can still record that nothing was selected.
int TColorPage::selected_profile() const { return ColorProfile->ItemIndex() < 0 ? 0 : ColorProfile->ItemIndex(); }

const ::Color& TColorPage::defaults_for_selection() const {
    return ColorProfile->ItemIndex() == fifth_profile ? fifth_profile_defaults : design_objects().default_palette;
}

void TColorPage::ColorProfileChange(TObject* /*Sender*/) {
    LoadProfile();
    Repaint();
}

void TColorPage::ApplyClick(TObject* /*Sender*/) {
    active_colors() = edit_colors();
    repaint_all_windows();
    Repaint();
}

// Storing is left to FormClose, so closing the window by other means than Cancel saves as well.
void TColorPage::OKClick(TObject* /*Sender*/) { Close(); }

void TColorPage::CancelClick(TObject* /*Sender*/) {
    active_colors() = shown_colors;
    edit_colors() = active_colors();
    repaint_all_windows();
    // Has to be set before Close, because FormClose tests it to skip the storing.
    cancelled = true;
    Close();
}

void TColorPage::FormClose(TObject* /*Sender*/, TCloseAction& Action) {
    // Hiding keeps the page object, and with it the profiles and colours_loaded, for the next
    // show.
    Action = caHide;
    if (cancelled) return;
    // Has to come before the file is filled in: it makes the edit palette the active one, which is
    // then written as file.active.
    ApplyClick(this);
    shown_colors = edit_colors();
    design_objects().saved_palette = shown_colors;
    profiles[selected_profile()] = edit_colors();
    colour_settings file;
    file.profile_index = ColorProfile->ItemIndex();
    file.active = active_colors();
    file.profiles = profiles;
    const TStrings* custom = ColorDialog->CustomColors();
    for (int i = 0; i < custom->Count() && file.custom_colours.size() < colour_settings::custom_colour_count; ++i)
        file.custom_colours.push_back(custom->Strings(i));
    // A colours file that cannot be written costs only the remembered colours.
    calvera::file::write_colour_file(colour_file_path(), file);
}

void TColorPage::DefaultClick(TObject* /*Sender*/) {
    edit_colors() = defaults_for_selection();
    // LoadProfile copies the profile back into the edit palette, so without this line the defaults
    // would be overwritten at once.
    profiles[selected_profile()] = edit_colors();
    LoadProfile();
}

// Accepts both the image and the Default button of a swatch, as they share their lookup. Any other
// sender gives -1, on which the handlers do nothing.
int TColorPage::swatch_of(TObject* sender) const {
    for (int i = 0; i < swatch_count; ++i)
        if (sender == swatches[i].image || sender == swatches[i].default_button) return i;
    return -1;
}

void TColorPage::paint_swatch(int i, int rim) {
    TImage* im = swatches[i].image;
    paint_colour_swatch(*im->Canvas(), im->Width(), im->Height(), edit_colors().*swatches[i].field, rim);
    im->Repaint();
}

void TColorPage::fill_swatch(int i) { paint_swatch(i, 0); }

void TColorPage::SwatchClick(TObject* Sender) {
    const int i = swatch_of(Sender);
    if (i < 0) return;
    // The printer text swatch opens the dialog on the colour of its previous use.
    if (swatches[i].field != &::Color::txtprcolor) ColorDialog->SetColor(edit_colors().*swatches[i].field);
    // A dismissed dialog leaves the palette as it is. A chosen colour goes into the edit palette
    // only and reaches the other windows on Apply or on a close that saves.
    if (!ColorDialog->Execute()) return;
    edit_colors().*swatches[i].field = ColorDialog->Color();
    paint_swatch(i, 2);
}

void TColorPage::SwatchDefaultClick(TObject* Sender) {
    const int i = swatch_of(Sender);
    if (i < 0) return;
    edit_colors().*swatches[i].field = defaults_for_selection().*swatches[i].field;
    fill_swatch(i);
}

void TColorPage::SwatchMouseMove(TObject* Sender, TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
    if (const int i = swatch_of(Sender); i >= 0) paint_swatch(i, 4);
}

void TColorPage::GroupMouseMove(TObject* Sender, TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
    for (int i = 0; i < swatch_count; ++i)
        if (swatches[i].group == Sender) fill_swatch(i);
}

void TColorPage::ApplyHints(bool on) { ColorProfile->SetShowHint(on); }

// Replaces the whole edit palette, so swatch changes not yet stored in the profile are dropped.
// load_order names each of the 18 swatches once, so all of them are repainted.
void TColorPage::LoadProfile() {
    edit_colors() = profiles[selected_profile()];
    for (int i : load_order) paint_swatch(i, 2);
}

// ---- every window with the new palette -----------------------------------------------------------

namespace {

template <class T>
void repaint_shown(T* form) {
    if (form != nullptr && form->Visible()) form->Repaint();
}

template <class W>
void repaint_with_pages(const TRef<W>& w) {
    if (!w) return;
    // The requires test lets window types without a SonnetPage member use this template: for them
    // the statement is discarded at compile time.
    if constexpr (requires { w->SonnetPage; }) repaint_shown(w->SonnetPage.get());
    repaint_shown(w->OrvexPage.get());
    repaint_shown(w.get());
}

}  // namespace

// The windows are named one by one, so a new kind of window has to be added here to be repainted
// on a palette change. Without a main window nothing is repainted, the other pages included.
void repaint_all_windows() {
    if (Main == nullptr) return;
    TMain& m = *Main;
    // Entry 0 is passed over. CirTlineWindows is read with the same index, so it must be at least
    // as long as CirDrawWindows.
    for (std::size_t i = 1; i < m.CirDrawWindows.size(); ++i) {
        repaint_with_pages(m.CirDrawWindows[i]);
        repaint_with_pages(m.CirTlineWindows[i]);
    }
    repaint_shown(GSfunc.get());
    repaint_shown(GSplane.get());
    repaint_shown(GZfunc.get());
    repaint_shown(GZplane.get());
    repaint_shown(m.ContFreqWindow.get());
    repaint_shown(m.ContTimeWindow.get());
    repaint_shown(m.SParamWindow.get());
    repaint_shown(AboutPage.get());
    repaint_shown(Initialize);
    repaint_shown(AddZeros);
    repaint_shown(OptionsPage.get());
    m.CollectActiveWindows();
    for (const auto& w : m.CirActWindows) repaint_with_pages(w);
    for (std::size_t i = 0; i < frozen_slots; ++i) {
        repaint_with_pages(m.FrozenCirDraw[i]);
        repaint_with_pages(m.FrozenCirTline[i]);
        repaint_shown(m.FrozenFreqGraf[i].get());
        repaint_shown(m.FrozenTimeGraf[i].get());
        repaint_shown(m.FrozenGSplane[i].get());
        repaint_shown(m.FrozenGSfunc[i].get());
        repaint_with_pages(m.FrozenCirAct[i]);
        repaint_shown(m.FrozenGZplane[i].get());
        repaint_shown(m.FrozenGZfunc[i].get());
    }
    m.ApplyColorScheme();
    // The main window comes last, so that its repaint follows ApplyColorScheme.
    repaint_shown(static_cast<TForm*>(&m));
}

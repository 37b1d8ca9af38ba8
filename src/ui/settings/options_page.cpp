// The options box of the "Options Selections" dialog, the options file and the Er editor.
#include "ui/settings/options_page.h"
#include "ui/settings/settings_refresh.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/handler_guard.h"
#include "ui/control_helpers.h"
#include "ui/dialog_controls.h"
#include "ui/dialogs/error_box.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/refresh_state.h"
#include "ui/vanter/substrate_dialog.h"


namespace dialog = calvera::ui::dialog;

namespace {

// Formats with two decimals and then turns a decimal comma into a point, so the Er lists read the
// same whatever the C locale: 3.5 comes out as "3.50" even where printf writes "3,50".
std::string two_decimals(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    std::string t = buffer;
    std::replace(t.begin(), t.end(), ',', '.');
    return t;
}

// The desktop the saved sizes and places are held within.
int desktop_width() { return Screen()->DesktopWidth(); }
int desktop_height() { return Screen()->DesktopHeight(); }

// The length edits on screen that follow the unit choice.
constexpr const char* length_edits[] = {"Strip_Thick", "Diel_Height", "Diel_Height2", "Suspend_Height",
                                        "Cover_Height", "GapMax", "GapMin", "WidMax", "WidMin",
                                        "ETHWidval", "ETHgap", "ETRHgap", "HairExt"};
// Indexed by the unit code, in the order of the ETunits radio items: 0 metres (a zero is written
// in um), 1 feet, 2 inches, 3 mil. Adding or moving a unit means changing both lists and each 0 to
// 3 clamp together.
constexpr const char* zero_length_texts[] = {"0 um", "0 Ft", "0 In", "0 mil"};

// The result-window size the main window chose before the options file was read ("Default").
int builtin_window_width = 0;
// Both sizes stay 0 until remember_builtin_window_size runs; DefaultOptClick takes a 0 as "not
// known" and falls back to the size in force.
int builtin_window_height = 0;

}  // namespace

// ---- the design state and the file

std::vector<double> manual_er_entries() {
    // The count is held to the array's capacity before it is used as a length, so an ErManN
    // outside the range can neither give a negative size nor read past ErMan. With no entries the
    // result is an empty vector.
    const int n = std::clamp<int>(ErManN, 0, er_manual_capacity);
    return std::vector<double>(ErMan, ErMan + n);
}

// The one place in this file that writes the manual entries and the combined table, so that the
// two cannot drift apart. The combined table is rebuilt from the built-in nominals each time
// instead of being edited, which is why a deleted manual value disappears from it without a
// search.
void set_manual_er_entries(const std::vector<double>& manual) {
    // Entries beyond the manual capacity are dropped from the end of the list.
    const int n = static_cast<int>(std::min<std::size_t>(manual.size(), er_manual_capacity));
    // Cleared first, so that a shorter list leaves no old values behind the new count: going from
    // three entries to one zeroes the other two slots.
    std::fill(std::begin(ErMan), std::end(ErMan), 0.0);
    std::copy(manual.begin(), manual.begin() + n, ErMan);
    ErManN = n;
    std::vector<double> table(er_nominals, er_nominals + er_nominal_count);
    // The table's capacity is handed to the insertion because the copy into er_table below has no
    // bound of its own.
    for (int i = 0; i < n; ++i) insert_er_value(table, ErMan[i], er_table_capacity);
    std::fill(std::begin(er_table), std::end(er_table), 0.0);
    std::copy(table.begin(), table.end(), er_table);
    er_table_count = static_cast<int>(table.size());
}

// Gathers the options from the program-wide variables, the counterpart of apply_program_options.
// An option added to one of the two has to be added to the other, or it is lost between saving and
// loading.
program_options current_program_options() {
    program_options o;
    o.top = options_top;
    o.left = options_left;
    o.hints = hints_enabled != 0;
    o.real_time = real_time_updates != 0;
    o.length_units = std::clamp<int>(ETunits, 0, 3);
    o.auto_freq = auto_freq_scale != 0;
    // While the dialog exists its edit text is taken as typed, not reformatted from the number;
    // without the dialog the text is made from freq_decades. Trailing blanks are stripped in both
    // cases, so they do not reach the file.
    o.freq_decades_text = OptionsPage ? OptionsPage->SetFreq->Text() : format_value(freq_decades, 4, false, "NOPRE");
    while (!o.freq_decades_text.empty() && o.freq_decades_text.back() == ' ') o.freq_decades_text.pop_back();
    o.dash_lines = dash_patterns != 0;
    o.pass_loss = ripple_as_return_loss ? 1 : 0;
    o.touchstone_ri = touchstone_re_im ? 1 : 0;
    o.csv_data = lcsvdata != 0;
    o.width = default_window_width;
    o.height = default_window_height;
    o.freq_points = freq_points;
    o.time_points = time_points;
    o.manual_er = manual_er_entries();
    return o;
}

// Writes a whole set of options into the program-wide variables without touching any control. The
// dialog picks the values up the next time FormShow fills it, and the caller has to pass the hint
// switch on to the main window itself.
void apply_program_options(const program_options& o) {
    options_top = o.top;
    options_left = o.left;
    hints_enabled = o.hints ? 1 : 0;
    // Both flags move together here and in RTSClick. real_time_updates is the user's choice, while
    // auto_update is the working flag that the guards in this file set to 0 for a while; after a
    // guard ends it is back at the choice.
    real_time_updates = auto_update = o.real_time ? 1 : 0;
    ETunits = std::clamp(o.length_units, 0, 3);
    auto_freq_scale = o.auto_freq ? 1 : 0;
    // The text is the stored form and the number is derived from it, so a text such as "2" gives
    // freq_decades 2.
    freq_decades = static_cast<double>(parse_value(o.freq_decades_text));
    dash_patterns = o.dash_lines ? 1 : 0;
    // Any code other than 1 means attenuation; the same reading applies to the Touchstone format,
    // where anything but 1 means magnitude and angle.
    ripple_as_return_loss = o.pass_loss == 1 ? 1 : 0;
    touchstone_re_im = o.touchstone_ri == 1 ? 1 : 0;
    lcsvdata = o.csv_data ? 1 : 0;
    // A width or height of 0 or less means "no size given" and leaves the present size alone.
    if (o.width > 0) default_window_width = o.width;
    if (o.height > 0) default_window_height = o.height;
    // Point counts are held to the range the graph arrays can take, here as well as in the edit
    // handlers, since these numbers can come from a file.
    freq_points = std::clamp(o.freq_points, min_graph_points, max_graph_points);
    time_points = std::clamp(o.time_points, min_graph_points, max_graph_points);
    set_manual_er_entries(o.manual_er);
}

// Has to run before the options file is applied, because apply_program_options overwrites the very
// variables copied here.
void remember_builtin_window_size() {
    builtin_window_width = default_window_width;
    builtin_window_height = default_window_height;
}

void load_program_options() {
    remember_builtin_window_size();
    // The built-in defaults (the main window's sizes and point counts), then the file over them.
    program_options o;
    // The present values are put in before the read, so that an option set that comes back
    // unchanged applies as a no-op for these four.
    o.width = default_window_width;
    o.height = default_window_height;
    o.freq_points = freq_points;
    o.time_points = time_points;
    // The desktop size goes along as the limit for the sizes and places in the file.
    read_options_file(current_settings_folder() + options_file_name, o, desktop_width(), desktop_height());
    apply_program_options(o);
    if (Main != nullptr) Main->ApplyShowHints(hints_enabled != 0);
}

// Returns what the file writer reports.
bool save_program_options() {
    return write_options_file(current_settings_folder() + options_file_name, current_program_options());
}

// Saves only while the dialog is on screen; a hidden or never created dialog has no newer
// position, and false then means that nothing was written. The position is copied into the
// variables first because current_program_options reads it from there.
bool save_program_options_on_close() {
    if (!OptionsPage || !OptionsPage->Visible()) return false;
    options_top = OptionsPage->Top();
    options_left = OptionsPage->Left();
    return save_program_options();
}

// Creates the dialog on first use and again after it has been released, as the reference then
// reads null. The pointer returned is for use only; OptionsPage keeps hold of the form.
TOptionsPage* ensure_options_page() {
    if (!OptionsPage) {
        OptionsPage = CreateForm<TOptionsPage>(Main);
        // With embedded result windows the dialog has to stay above the main window that contains
        // them.
        if (embedded_windows) OptionsPage->SetFormStyle(fsStayOnTop);
    }
    return OptionsPage.get();
}

// ---- the dialog

TOptionsPage::TOptionsPage(TComponent* owner) : TForm(owner) {
    // Builds all controls hidden and in code. The two boxes share the same corner of the form, and
    // FormShow decides from order_box_request which one is seen. The handlers are bound last, so
    // the initial texts and states set here do not run them.
    SetName("OptionsPage");
    SetVisible(false);
    SetCaption("Options Selections");
    SetBorderStyle(bsDialog);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);

    OptionsBox = dialog::box(this, this, "OptionsBox", "Options", 8, 8, 420, 312);
    RTS = dialog::check(this, OptionsBox, "RTS", "Enable Real Time Updates", "Check to Enable Real Time Updates", 10, 20, 190);
    CursEn = dialog::check(this, OptionsBox, "CursEn", "Enable Hints", "Check to Enable Hints", 10, 42, 190);
    AutoFreq = dialog::check(this, OptionsBox, "AutoFreq", "Auto Freq Scale:",
                          "Check to Automatically Scale Frequency and Time Axes", 10, 64, 190);
    SetFreqtxt = dialog::label(this, OptionsBox, "SetFreqtxt", "Decades of Frequency", 26, 88);
    SetFreq = dialog::edit(this, OptionsBox, "SetFreq", "Enter Decades of Visible Frequency Scaling", 140, 85, 50);
    DashLines = dialog::check(this, OptionsBox, "DashLines", "Use Dash Pattern in Graphs",
                           "Use Dash Patterns in Graphs to Aid in Visual Identification", 10, 112, 190);
    CSVdata = dialog::check(this, OptionsBox, "CSVdata", "CSV Data Format", "Check to UseCSV Data Formst in Text Data", 10,
                         134, 190);
    TavikErNom = dialog::check(this, OptionsBox, "TavikErNom", "Edit Tavik Er Nominals", "", 10, 156, 190);
    // The item index is the unit code itself: it goes unchanged into ::ETunits and from there into
    // the options file, so reordering the items would change the meaning of saved settings.
    ETunits = dialog::radio(this, OptionsBox, "ETunits", "Length Units", "Select Desired Units", {"m", "Ft", "In", "mil"}, 4,
                         210, 14, 200, 40);
    // Index 0 is attenuation and 1 is return loss; PassRipDefClick tests for 1.
    PassRipDef = dialog::radio(this, OptionsBox, "PassRipDef", "Pass Band Ripple Definition",
                            "Select Desired Pass Band Ripple Definition", {"Attenuation (dB)", "Return Loss (dB)"}, 1,
                            210, 58, 200, 56);
    TouchstoneOpt = dialog::radio(this, OptionsBox, "TouchstoneOpt", "Touchstone Exports",
                               "Select Desired Touchstone Format", {"Mag/Ang", "Re/Im"}, 2, 210, 118, 200, 40);
    WinDim = dialog::box(this, OptionsBox, "WinDim", "Window Height, Width", 10, 180, 190, 82);
    dialog::label(this, WinDim, "WinDimXtxt", "X Pixels", 10, 24);
    Iwidth = dialog::edit(this, WinDim, "Iwidth", "Enter default window width in pixels", 100, 20, 70);
    dialog::label(this, WinDim, "WinDimYtxt", "Y Pixels", 10, 52);
    Iheight = dialog::edit(this, WinDim, "Iheight", "Enter default window height in pixels", 100, 48, 70);
    PointsBox = dialog::box(this, OptionsBox, "PointsBox", "Data Points to Graph", 210, 162, 200, 100);
    dialog::label(this, PointsBox, "Freqptxt", "Freq", 10, 22);
    Ifreqp = dialog::edit(this, PointsBox, "Ifreqp", "Enter number of data points to plot in frequency analysis graphs", 120,
                       18, 66);
    dialog::label(this, PointsBox, "Timeptxt", "Time", 10, 46);
    Itimep = dialog::edit(this, PointsBox, "Itimep", "Enter number of data points to plot in time analysis graphs", 120, 42,
                       66);
    dialog::label(this, PointsBox, "Multptxt", "Multi Conductor", 10, 66);
    dialog::label(this, PointsBox, "Multptxt2", "Frequency Analysis", 10, 80);
    Ifreqp_Mult = dialog::edit(this, PointsBox, "Ifreqp_Mult",
                            "Enter number of data points to plot in multi conductor frequency analysis graphs", 120, 68,
                            66);
    CloseForm = dialog::button(this, OptionsBox, "CloseForm", "Save and Close", "", 10, 276, 120);
    CancelOpt = dialog::button(this, OptionsBox, "CancelOpt", "Cancel", "", 150, 276, 120);
    DefaultOpt = dialog::button(this, OptionsBox, "DefaultOpt", "Default", "", 290, 276, 120);

    // Placed at top 316, below the 312 pixels the options box starts with, so it needs the box to
    // grow before it can be seen; TavikErNomClick does that.
    TavikErEditBox = dialog::box(this, OptionsBox, "TavikErEditBox", "Edit Er Nominals", 10, 316, 400, 128);
    TavikErEditBox->SetVisible(false);
    dialog::label(this, TavikErEditBox, "NewErtxt", "Er Nominal to Add/Delete:", 10, 22);
    NewEr = dialog::edit(this, TavikErEditBox, "NewEr", "", 150, 18, 60);
    AddEr = dialog::button(this, TavikErEditBox, "AddEr", "Add New Er Nominal", "", 10, 46, 150);
    DelEr = dialog::button(this, TavikErEditBox, "DelEr", "Delete Existing Er Nominal", "", 10, 76, 150);
    dialog::label(this, TavikErEditBox, "ManErtxt", "Nominal Er Manual Entries", 230, 14);
    // Both lists get the form as owner, which releases them with it; there is no delete for them
    // here.
    ViewNewEr = new TComboBox(this);
    ViewNewEr->SetName("ViewNewEr");
    ViewNewEr->SetParent(TavikErEditBox);
    ViewNewEr->SetBounds(230, 30, 150, 21);
    ViewNewEr->SetText("View Manual Er Nominals");
    dialog::label(this, TavikErEditBox, "AllErtxt", "Manual Er Nominal Tables", 230, 56);
    ViewNomEr = new TComboBox(this);
    ViewNomEr->SetName("ViewNomEr");
    ViewNomEr->SetParent(TavikErEditBox);
    ViewNomEr->SetBounds(230, 72, 150, 21);
    ViewNomEr->SetText("View All Er Nominals");
    dialog::label(this, TavikErEditBox, "Notetxt", "Note:", 10, 104);
    dialog::label(this, TavikErEditBox, "Notetxt2", "Must Match Orvex", 50, 104);
    dialog::label(this, TavikErEditBox, "Notetxt3", "To Insure Porper Operation", 170, 104);

    // Occupies the same corner as OptionsBox, so exactly one of the two may be visible at a time.
    OrderBox = dialog::box(this, this, "OrderBox", "Set Order", 8, 8, 320, 150);
    Attentxt = dialog::label(this, OrderBox, "Attentxt", "Stop Band Attenuation (dB)", 12, 24);
    Atten = dialog::edit(this, OrderBox, "Atten", "Enter the Minimum Stop Band Attenuation", 200, 20, 100);
    Freqtxt = dialog::label(this, OrderBox, "Freqtxt", "Stop Band Frequency", 12, 54);
    Freq = dialog::edit(this, OrderBox, "Freq", "Enter the Stop Band Frequency or Band Width", 200, 50, 100);
    SetOrder = dialog::button(this, OrderBox, "SetOrder", "Set Minimum Order",
                           "Calulate the Minimum Order and Send to Control Panel", 12, 84, 130);
    ClosePage = dialog::button(this, OrderBox, "ClosePage", "Close", "Close Display", 170, 84, 130);
    Entry = dialog::label(this, OrderBox, "Entry", "Order Entry Has Been Updated", 12, 122);
    Entry->SetVisible(false);
    OrderBox->SetVisible(false);

    // From here on, setting a control from code can reach its handler. FormShow therefore fills
    // the page under guards.
    RTS->OnClick = bind_event(this, &TOptionsPage::RTSClick);
    CursEn->OnClick = bind_event(this, &TOptionsPage::CursEnClick);
    ETunits->OnClick = bind_event(this, &TOptionsPage::ETunitsClick);
    AutoFreq->OnClick = bind_event(this, &TOptionsPage::AutoFreqClick);
    SetFreq->OnChange = bind_event(this, &TOptionsPage::SetFreqChange);
    DashLines->OnClick = bind_event(this, &TOptionsPage::DashLinesClick);
    PassRipDef->OnClick = bind_event(this, &TOptionsPage::PassRipDefClick);
    TouchstoneOpt->OnClick = bind_event(this, &TOptionsPage::TouchstoneOptClick);
    CSVdata->OnClick = bind_event(this, &TOptionsPage::CSVdataClick);
    Iwidth->OnChange = bind_event(this, &TOptionsPage::IwidthChange);
    Iheight->OnChange = bind_event(this, &TOptionsPage::IheightChange);
    Ifreqp->OnChange = bind_event(this, &TOptionsPage::IfreqpChange);
    Itimep->OnChange = bind_event(this, &TOptionsPage::ItimepChange);
    Ifreqp_Mult->OnChange = bind_event(this, &TOptionsPage::Ifreqp_MultChange);
    TavikErNom->OnClick = bind_event(this, &TOptionsPage::TavikErNomClick);
    AddEr->OnClick = bind_event(this, &TOptionsPage::AddErClick);
    DelEr->OnClick = bind_event(this, &TOptionsPage::DelErClick);
    CloseForm->OnClick = bind_event(this, &TOptionsPage::CloseFormClick);
    CancelOpt->OnClick = bind_event(this, &TOptionsPage::CancelOptClick);
    DefaultOpt->OnClick = bind_event(this, &TOptionsPage::DefaultOptClick);
    SetOrder->OnClick = bind_event(this, &TOptionsPage::SetOrderClick);
    Freq->OnChange = bind_event(this, &TOptionsPage::FreqChange);
    Atten->OnChange = bind_event(this, &TOptionsPage::AttenChange);
    ClosePage->OnClick = bind_event(this, &TOptionsPage::ClosePageClick);

    // The form's own events come after the control events; FormCreate relies on CancelOpt
    // existing, as it measures the box from that button.
    OnCreate = bind_event(this, &TOptionsPage::FormCreate);
    OnShow = bind_event(this, &TOptionsPage::FormShow);
    OnActivate = bind_event(this, &TOptionsPage::FormActivate);
    OnPaint = bind_event(this, &TOptionsPage::FormPaint);
    OnClose = bind_event(this, &TOptionsPage::FormClose);
}

// The program-wide reference reads null by itself once the page is gone.
TOptionsPage::~TOptionsPage() = default;

void TOptionsPage::FormCreate(TObject* /*Sender*/) {
    byte_guard updating(controls_updating, std::uint8_t{1});
    // The closed height of the options box is measured from the bottom button (its top, its height
    // and a margin of 12) and kept, so that the Er editor can be folded away to the same height
    // again.
    options_height_ = CancelOpt->Top() + CancelOpt->Height() + 12;
    filling_ = false;
    placed_ = false;
}

// Sizes the form around one box with a margin of 8 to the right and below. For the order box at 8,
// 8 with 320 x 150 the client area becomes 336 x 166.
void TOptionsPage::fit_client_to(TControl* box) {
    SetClientWidth(box->Left() + box->Width() + 8);
    SetClientHeight(box->Top() + box->Height() + 8);
}

// Fills both lists from the tables afresh. It has to be called after each change by
// set_manual_er_entries, or the lists go on showing the old values. The lists show two decimals
// while the tables keep the full value.
void TOptionsPage::refill_er_lists() {
    ViewNewEr->Items()->Clear();
    for (const double v : manual_er_entries()) ViewNewEr->Items()->Add(two_decimals(v));
    ViewNomEr->Items()->Clear();
    for (int i = 0; i < std::clamp<int>(er_table_count, 0, er_table_capacity); ++i)
        ViewNomEr->Items()->Add(two_decimals(er_table[i]));
}

// Fills the page from the program-wide variables each time it is shown. controls_updating makes
// RTSClick and ETunitsClick return at once, and filling_ does the same for the frequency, size and
// point handlers, so that loading a value is not taken for a change by the user.
void TOptionsPage::FormShow(TObject* /*Sender*/) {
    byte_guard updating(controls_updating, std::uint8_t{1});
    if (order_box_request) {
        OrderBox->SetVisible(true);
        OptionsBox->SetVisible(false);
        Entry->SetVisible(false);
        SetCaption("Set Order");
        fit_client_to(OrderBox);
    } else {
        // Held until the end of this branch, which covers each SetText and SetChecked below.
        byte_guard filling(filling_, true);
        OptionsBox->SetHeight(options_height_);
        TavikErEditBox->SetVisible(false);
        OptionsBox->SetVisible(true);
        OrderBox->SetVisible(false);
        SetCaption("Options Selections");
        // CursEnClick has no guard, but it would write back the value just read from
        // hints_enabled, so the state does not change.
        CursEn->SetChecked(hints_enabled != 0);
        {
            // Automatic updates are off just while these two boxes are set; the guard's own scope
            // restores the flag before the rest is filled.
            byte_guard automatic(auto_update, std::uint8_t{0});
            RTS->SetChecked(real_time_updates != 0);
            AutoFreq->SetChecked(auto_freq_scale != 0);
        }
        std::string decades = format_value(freq_decades, 4, false, "NOPRE");
        while (!decades.empty() && decades.back() == ' ') decades.pop_back();
        SetFreq->SetText(decades);
        // The decades edit and its label make sense only with automatic scaling, so they follow
        // its check box. AutoFreqClick does this too, but it returns early during the fill, hence
        // the two lines here.
        SetFreq->SetVisible(AutoFreq->Checked());
        SetFreqtxt->SetVisible(AutoFreq->Checked());
        PassRipDef->SetItemIndex(ripple_as_return_loss ? 1 : 0);
        TouchstoneOpt->SetItemIndex(touchstone_re_im ? 1 : 0);
        DashLines->SetChecked(dash_patterns != 0);
        CSVdata->SetChecked(lcsvdata != 0);
        // The Er editor starts folded at each showing.
        TavikErNom->SetChecked(false);
        // The leading :: reaches the program-wide unit code; the plain name is this form's radio
        // group. A code outside 0 to 3 is shown as metres.
        ETunits->SetItemIndex(::ETunits >= 0 && ::ETunits <= 3 ? ::ETunits : 0);
        Iwidth->SetText(std::to_string(default_window_width));
        Iheight->SetText(std::to_string(default_window_height));
        Ifreqp->SetText(std::to_string(freq_points));
        Itimep->SetText(std::to_string(time_points));
        Ifreqp_Mult->SetText(std::to_string(reduced_points));
        // One less than the main window's row height, or 21 while no usable row height is known.
        const int edit_height = row_height > 1 ? row_height - 1 : 21;
        for (TEdit* e : {SetFreq, Iwidth, Iheight, Ifreqp, Itimep, Ifreqp_Mult}) e->SetHeight(edit_height);
        refill_er_lists();
        fit_client_to(OptionsBox);
    }
    // Placed at the first showing alone, so later showings keep the spot the user moved it to.
    // This comes after fit_client_to because centring needs the final width and height.
    if (!placed_) {
        placed_ = true;
        const int dl = Screen()->DesktopLeft();
        const int dt = Screen()->DesktopTop();
        const int dw = desktop_width();
        const int dh = desktop_height();
        // A coordinate below -999999 stands for "no saved position". The form is then centred on
        // the main window's monitor, or on the primary screen without one: on a monitor with left
        // 1920 and width 1920, a form 440 wide gets left 1920 + (1920 - 440) / 2 = 2660.
        if (options_top < -999999 || options_left < -999999) {
            const TMonitor* m = Main != nullptr ? Main->Monitor() : nullptr;
            const int ml = m ? m->Left() : 0, mt = m ? m->Top() : 0;
            const int mw = m ? m->Width() : Screen()->Width(), mh = m ? m->Height() : Screen()->Height();
            SetLeft(ml + (mw - Width()) / 2);
            SetTop(mt + (mh - Height()) / 2);
        } else {
            // At least 30 pixels stay on the desktop in each direction. With a desktop top of 0
            // and height of 1080, a form 500 high may have its top from -470 to 1050. The
            // desktop's own left and top are added because they can be negative with several
            // monitors.
            SetTop(std::clamp(options_top, dt - Height() + 30, dt + dh - 30));
            SetLeft(std::clamp(options_left, dl - Width() + 30, dl + dw - 30));
        }
    }
    // These five values are what CancelOptClick puts back. They are read from the controls after
    // the fill, so they match what the user saw on opening.
    shown_rts_ = RTS->Checked();
    shown_hints_ = CursEn->Checked();
    shown_auto_freq_ = AutoFreq->Checked();
    shown_units_ = ETunits->ItemIndex();
    shown_decades_ = SetFreq->Text();
}

void TOptionsPage::colour_from_palette() {
    const auto& palette = design_objects().active_palette;
    SetColor(palette.backcolor);
    OptionsBox->SetColor(palette.forecolor);
    OrderBox->SetColor(palette.forecolor);
}

void TOptionsPage::FormActivate(TObject* /*Sender*/) {
    colour_from_palette();
    const int edit_height = row_height > 1 ? row_height - 1 : 21;
    // FormShow sizes the edits of the options box; the two of the order box get their height here.
    for (TEdit* e : {SetFreq, Atten, Freq}) e->SetHeight(edit_height);
    ApplyHints(hints_enabled != 0);
}

void TOptionsPage::FormPaint(TObject* /*Sender*/) { colour_from_palette(); }

void TOptionsPage::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) {
    // Runs for either box: the order entries are read whichever one was shown. Clearing the
    // request afterwards makes the next showing the options page, unless it is set again first.
    setatten = static_cast<double>(parse_value(Atten->Text()));
    setfreq = static_cast<double>(parse_value(Freq->Text()));
    order_box_request = 0;
}

void TOptionsPage::ApplyHints(bool show) {
    for (TControl* c : std::initializer_list<TControl*>{RTS, CursEn, AutoFreq, ETunits, TouchstoneOpt, PassRipDef,
                                                        CSVdata, Ifreqp, Itimep, Ifreqp_Mult, Iheight, Iwidth, Atten,
                                                        Freq, SetOrder, ClosePage})
        c->SetShowHint(show);
}

// ---- option handlers

void TOptionsPage::RTSClick(TObject* /*Sender*/) {
    // Set by FormShow during the fill and by ETunitsClick during a conversion; in both cases the
    // change does not come from the user.
    if (controls_updating || layout_updating) return;
    real_time_updates = auto_update = RTS->Checked() ? 1 : 0;
    if (Main == nullptr) return;
    if (Main->ErrorMemo->Visible()) Main->ShowErrorStrip(false);
    Main->RefreshControls();
}

void TOptionsPage::CursEnClick(TObject* /*Sender*/) {
    hints_enabled = CursEn->Checked() ? 1 : 0;
    if (Main != nullptr) Main->ApplyShowHints(hints_enabled != 0);
    ApplyHints(hints_enabled != 0);
}

// Changes the length unit and rewrites the length edits of the main window so that they mean the
// same lengths in the new unit. The old code has to be read before ::ETunits is overwritten, since
// the conversion needs both.
void TOptionsPage::ETunitsClick(TObject* /*Sender*/) {
    if (controls_updating || layout_updating) return;
    const int from = std::clamp<int>(::ETunits, 0, 3);
    const int to = ETunits->ItemIndex();
    // A radio group without a selection gives -1, which is no unit.
    if (to < 0 || to > 3) return;
    {
        // With automatic updates off and layout_updating set, the edits can be rewritten one after
        // another without handlers that test these flags acting on a half-converted set. Both
        // flags return to their old values at the end of the block.
        byte_guard automatic(auto_update, std::uint8_t{0});
        byte_guard rebuilding(layout_updating, std::uint8_t{1});
        ::ETunits = to;
        if (Main != nullptr) {
            for (const char* name : length_edits) {
                auto* edit = dynamic_cast<TEdit*>(Main->FindChildControl(name));
                // A name the main window does not have, or one that is not an edit, is passed
                // over.
                if (edit == nullptr) continue;
                // A zero hair extension is written as a fixed text instead of being converted:
                // changing to mil gives "0 mil", changing to metres "0 um".
                if (std::string(name) == "HairExt" && parse_value(edit->Text()) == 0) {
                    edit->SetText(zero_length_texts[to]);
                } else {
                    convert_control_length_units(edit, from, to);
                }
            }
            // The results were computed from the old entries, so they are dropped before the
            // controls are refreshed.
            Main->ClearLineResults();
            Main->ClearLineResults();
            Main->RefreshControls();
        }
        // Outside the test for the main window, as the substrate dialog has lengths of its own,
        // but still under the two guards.
        convert_substrate_dialog_lengths(from, to);
    }
    // The distributed windows and the one-page panel follow the unit when they exist.
}

void TOptionsPage::AutoFreqClick(TObject* /*Sender*/) {
    if (filling_) return;
    auto_freq_scale = AutoFreq->Checked() ? 1 : 0;
    SetFreq->SetVisible(AutoFreq->Checked());
    SetFreqtxt->SetVisible(AutoFreq->Checked());
    if (Main == nullptr) return;
    // The graph limits are recomputed first, so that the refresh and the settings dialog show the
    // new ones.
    Main->ApplyAutoGraphLimits(this);
    Main->RefreshControls();
    refresh_settings_dialog_if_shown();
    if (vanter_mode) Main->ClearFrequencyResults();
}

void TOptionsPage::SetFreqChange(TObject* /*Sender*/) {
    if (filling_) return;
    // Read again at each change of the text, so the graph limits follow while the user is still
    // typing.
    freq_decades = static_cast<double>(parse_value(SetFreq->Text()));
    if (Main != nullptr) Main->ApplyAutoGraphLimits(this);
}

void TOptionsPage::DashLinesClick(TObject* /*Sender*/) { dash_patterns = DashLines->Checked() ? 1 : 0; }
void TOptionsPage::TouchstoneOptClick(TObject* /*Sender*/) { touchstone_re_im = TouchstoneOpt->ItemIndex() == 1 ? 1 : 0; }
void TOptionsPage::CSVdataClick(TObject* /*Sender*/) { lcsvdata = CSVdata->Checked() ? 1 : 0; }

void TOptionsPage::PassRipDefClick(TObject* Sender) {
    // Stored before the guard is tested. During the fill this is harmless to the state, because
    // the index was just set from the same flag.
    ripple_as_return_loss = PassRipDef->ItemIndex() == 1 ? 1 : 0;
    if (filling_ || Main == nullptr) return;
    // The ripple entry is read again under the new definition before the design is reset and the
    // controls are refreshed.
    Main->RippleChange(Sender);
    Main->ResetDesign();
    Main->RefreshControls();
}

// Window sizes are held within the desktop and point counts within 2 .. 5000 (the graphs hold
// 5001 points); a value outside is taken at its limit, and the edit shows the value in force
// once the dialog is shown again.
void TOptionsPage::IwidthChange(TObject* /*Sender*/) {
    if (filling_) return;
    // On a desktop 1920 wide, an entry of 5000 gives 1920, and an entry of 0 or less gives 0 and
    // leaves the size as it was. The cascade width is set along with the default, so windows
    // placed next already use it.
    const int v = std::clamp(options_int_value(Iwidth->Text()), 0, desktop_width());
    if (v > 0) default_window_width = cascade_width = v;
}

void TOptionsPage::IheightChange(TObject* /*Sender*/) {
    if (filling_) return;
    const int v = std::clamp(options_int_value(Iheight->Text()), 0, desktop_height());
    if (v > 0) default_window_height = cascade_height = v;
}

void TOptionsPage::IfreqpChange(TObject* /*Sender*/) {
    if (filling_) return;
    // Applied at each change of the text, so partly typed numbers pass through: typing 1000 gives
    // 1, 10, 100 and 1000, and the 1 is held at the lower limit of 2.
    freq_points = std::clamp(options_int_value(Ifreqp->Text()), min_graph_points, max_graph_points);
}

void TOptionsPage::ItimepChange(TObject* /*Sender*/) {
    if (filling_) return;
    time_points = std::clamp(options_int_value(Itimep->Text()), min_graph_points, max_graph_points);
}

void TOptionsPage::Ifreqp_MultChange(TObject* /*Sender*/) {
    if (filling_) return;
    reduced_points = std::clamp(options_int_value(Ifreqp_Mult->Text()), min_graph_points, max_graph_points);
}

// ---- Er editor

void TOptionsPage::TavikErNomClick(TObject* /*Sender*/) {
    if (TavikErNom->Checked()) {
        TavikErEditBox->SetVisible(true);
        TavikErEditBox->BringToFront();
        // Grows the box to the editor's bottom edge plus half the box's own top margin: 316 + 128
        // + 8 / 2 = 448 at the positions given in the constructor.
        OptionsBox->SetHeight(TavikErEditBox->Top() + TavikErEditBox->Height() + OptionsBox->Top() / 2);
    } else {
        TavikErEditBox->SetVisible(false);
        OptionsBox->SetHeight(options_height_);
    }
    // Needed in both cases, since the form's client area follows the height of the box.
    fit_client_to(OptionsBox);
}

void TOptionsPage::AddErClick(TObject* /*Sender*/) {
    // Narrowed to double before the search, because the tables hold doubles and the comparison is
    // exact.
    const double v = static_cast<double>(parse_value(NewEr->Text()));
    // A value already in the combined table, built-in or manual, is passed over without a notice.
    // A NaN equals nothing, so it gets past this search and is caught by the isfinite test below.
    if (std::find(er_table, er_table + std::clamp<int>(er_table_count, 0, er_table_capacity), v) !=
        er_table + std::clamp<int>(er_table_count, 0, er_table_capacity))
        return;
    if (!std::isfinite(v) || v <= 0 || v > er_value_limit) {
        show_notice("Notice!", "Er Nominal Value of " + NewEr->Text(), "Is Not a Valid Dielectric Constant");
        return;
    }
    // Works on a copy, so when the manual table is full the notice is shown and the tables in
    // force stay untouched.
    std::vector<double> manual = manual_er_entries();
    if (!insert_er_value(manual, v, er_manual_capacity)) {
        show_notice("Notice!", "Manual Er Nominal Table Is Full",
                    "Delete an Entry Before Adding Er Nominal Value of " + NewEr->Text());
        return;
    }
    set_manual_er_entries(manual);
    refill_er_lists();
}

void TOptionsPage::DelErClick(TObject* /*Sender*/) {
    const double v = static_cast<double>(parse_value(NewEr->Text()));
    // Searches the manual entries alone, so a built-in nominal cannot be deleted; asking for one
    // gives the "Not Found" notice.
    std::vector<double> manual = manual_er_entries();
    if (!remove_er_value(manual, v)) {
        show_notice("Notice!", "Manual Entry for Er Nominal Value of " + NewEr->Text() + " Not Found");
        return;
    }
    set_manual_er_entries(manual);
    refill_er_lists();
}

// ---- buttons

void TOptionsPage::CloseFormClick(TObject* /*Sender*/) {
    if (order_box_request) return;
    // Has to precede the save, which takes the position from these two variables and not from the
    // form.
    options_top = Top();
    options_left = Left();
    save_program_options();
    if (Main != nullptr) Main->ApplyAutoGraphLimits(this);
    Close();
}

void TOptionsPage::CancelOptClick(TObject* /*Sender*/) {
    // Puts back the five remembered values while no fill guard is held, so the handlers that run
    // act in full and carry the old values into the program-wide variables.
    RTS->SetChecked(shown_rts_);
    CursEn->SetChecked(shown_hints_);
    AutoFreq->SetChecked(shown_auto_freq_);
    ETunits->SetItemIndex(shown_units_);
    SetFreq->SetText(shown_decades_);
    if (ViewNewEr->Items()->Count() > 0) ViewNewEr->SetItemIndex(0);
    if (ViewNomEr->Items()->Count() > 0) ViewNomEr->SetItemIndex(0);
    NewEr->SetText("");
    Close();
}

// Sets the controls and leaves the rest to their handlers; it does not write the options file or
// close the page. The manual Er entries are not touched.
void TOptionsPage::DefaultOptClick(TObject* /*Sender*/) {
    RTS->SetChecked(false);
    DashLines->SetChecked(false);
    CursEn->SetChecked(true);
    AutoFreq->SetChecked(false);
    SetFreq->SetText("2");
    PassRipDef->SetItemIndex(0);
    TouchstoneOpt->SetItemIndex(0);
    ETunits->SetItemIndex(0);
    CSVdata->SetChecked(false);
    // The size remembered before the options file was read, or the present one when none was
    // remembered.
    Iwidth->SetText(std::to_string(builtin_window_width > 0 ? builtin_window_width : default_window_width));
    Iheight->SetText(std::to_string(builtin_window_height > 0 ? builtin_window_height : default_window_height));
    Ifreqp->SetText(std::to_string(freq_points_default));
    Itimep->SetText(std::to_string(time_points_default));
    Ifreqp_Mult->SetText(std::to_string(reduced_points_default));
    // Folds the Er editor if it is open.
    TavikErNom->SetChecked(false);
}

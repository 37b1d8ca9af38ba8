// The "Add Stop Band Zeros" dialog: building the zero list from the boxes, the ratio/frequency
// switch, the position boxes and the default sequencing.
#include "ui/dialogs/zeros_dialog.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "approx/main_window_controls.h"
#include "approx/zero_entry.h"
#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/options_file.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "synth/synthesis_controls.h"
#include "ui/control_helpers.h"
#include "ui/dialog_controls.h"
#include "ui/dialogs/default_zero_sequence.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/settings/startup_settings.h"
#include "ui/main_window/zero_kind_labels.h"

namespace dialog = calvera::ui::dialog;

namespace {

constexpr int group_width = 400;
constexpr int group_height = 330;
// Row k of a column starts at 56 + 26 * (k - 1), so the fifth and last row starts at 160, above
// the syntax hints that begin at 196. Moving a step or adding a row has to keep that gap.
constexpr int first_row = 56;
constexpr int row_step = 26;
constexpr int zero_width = 100;
constexpr int seq_width = 36;
constexpr int column_width = 190;

// The offsets of the proposed positions of empty boxes around the middle of the ladder.
constexpr int empty_box_offsets[TAddZeros::box_count + 1] = {0, 0, 2, -2, 4, -4, 5, -5, 6, -6, 8};

// Takes a fresh snapshot of the design globals on every call, so the order figures and the
// sequencing follow the design as it stands now and nothing has to be invalidated here.
zero_sequence_inputs current_sequence_inputs() {
    zero_sequence_inputs in;
    in.N = norder;
    in.H = norderhi;
    in.itype = itype;
    // "Asymmetric" and "High / Low Pass" steer the positions only while they show: a class that
    // hides them (a low or high pass after a band pass) is sequenced as the prototype and the
    // ladder synthesis read it, which count a hidden box as unchecked.
    in.asym = is_checked_and_visible(main_controls.Asymmetric);
    in.pashilo = is_checked_and_visible(main_controls.PasHiLo);
    in.diplexer = diplex || diplex2;
    // With distributed terminations the working pair comes from TRg and TRl; the lumped pair below
    // is filled from rgvalue and rlvalue in either case.
    in.rs = dist_terminations ? static_cast<double>(TRg) : rgvalue;
    in.rl = dist_terminations ? static_cast<double>(TRl) : rlvalue;
    in.rg_lumped = rgvalue;
    in.rl_lumped = rlvalue;
    return in;
}

// The order of the tests matters: a diplexer yields `other` even while one of the pass type flags
// is also set, and a design with no flag set ends there too.
zero_class current_zero_class() {
    if (diplex || diplex2 || diplexN) return zero_class::other;
    if (lopas) return zero_class::low_pass;
    if (hipas) return zero_class::high_pass;
    if (bpass) return zero_class::band_pass;
    if (bstop) return zero_class::band_stop;
    return zero_class::other;
}

// A frequency in the unit the main window shows.
long double shown_frequency(double rad_per_s) {
    // The factor is 1 / (2 pi): with lhz set, 6.2832 rad/s is shown as 1. Otherwise the value
    // stays in rad/s.
    return lhz ? static_cast<long double>(rad_per_s) * 0.15915494309189534L : rad_per_s;
}

// Both candidates go in already converted to the shown unit, because the texts in the boxes are in
// that unit as well; mixing the units would scale each ratio by 2 pi.
long double current_reference_frequency() {
    return zero_reference_frequency(current_zero_class(), norderhi != 0, shown_frequency(cutfr), shown_frequency(bw));
}

// Strips leading blanks and tabs only. Its callers just test the result for empty, so a box
// holding nothing but blanks counts as empty.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

TAddZeros::TAddZeros(TComponent* owner) : TForm(owner) {
    SetName("AddZeros");
    SetVisible(false);
    SetCaption("Add Stop Band Zeros");
    SetBorderStyle(bsDialog);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);

    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetParent(this);
    GroupBox1->SetCaption("");
    GroupBox1->SetBounds(10, 10, group_width, group_height);

    Label1 = dialog::label(this, GroupBox1, "Label1", "Enter Desired Transmission Zeros", 16, 14);
    Zerotxt1 = dialog::label(this, GroupBox1, "Zerotxt1", "Zeros", 16, 38);
    Seqtxt1 = dialog::label(this, GroupBox1, "Seqtxt1", "Position", 16 + zero_width + 6, 38);
    Zerotxt2 = dialog::label(this, GroupBox1, "Zerotxt2", "Zeros", 16 + column_width, 38);
    Seqtxt2 = dialog::label(this, GroupBox1, "Seqtxt2", "Position", 16 + column_width + zero_width + 6, 38);
    Hint1 = dialog::label(this, GroupBox1, "Hint1", "Syntax Hints:", 16, 196);
    Hint2 = dialog::label(this, GroupBox1, "Hint2", "2           Imaginary", 16, 214);
    Hint3 = dialog::label(this, GroupBox1, "Hint3", "0.4 Re  Real", 16, 232);
    Hint4 = dialog::label(this, GroupBox1, "Hint4", "0.2, 0.7 Quad", 16, 250);

    // Slot 0 of the three arrays stays null, so every loop over the boxes has to start at 1.
    for (int k = 1; k <= box_count; ++k) {
        const std::string n = std::to_string(k);
        Zero[k] = new TEdit(this);
        Zero[k]->SetName("Zero" + n);
        Zero[k]->SetParent(GroupBox1);
        Zero[k]->SetText("");
        Zero[k]->OnChange = [this](TObject*) { ApplyZeros(); };
        Seq[k] = new TEdit(this);
        Seq[k]->SetName("Seq" + n);
        Seq[k]->SetParent(GroupBox1);
        Seq[k]->SetText("");
        Seq[k]->OnChange = [this](TObject*) { ApplyZeros(); };
        SeqTab[k] = new TScrollBar(this);
        SeqTab[k]->SetName("Seq" + n + "Tab");
        SeqTab[k]->SetParent(GroupBox1);
        SeqTab[k]->SetKind(sbVertical);
        SeqTab[k]->SetParams(0, -100000000, 100000000);
        // k is captured by value, since the handler runs long after the loop variable is gone. The
        // bar starts at 0, as SpinPos does, and its wide range leaves room to step either way.
        SeqTab[k]->OnChange = [this, k](TObject*) { SeqTabChange(k); };
    }

    ZeroFormat = new TRadioGroup(this);
    ZeroFormat->SetName("ZeroFormat");
    ZeroFormat->SetParent(GroupBox1);
    ZeroFormat->SetCaption("Select Format");
    ZeroFormat->SetColumns(2);
    ZeroFormat->Items()->Add("Ratio");
    ZeroFormat->Items()->Add("Frequency");
    ZeroFormat->SetItemIndex(0);
    ZeroFormat->SetBounds(200, 190, 180, 40);
    ZeroFormat->OnClick = bind_event(this, &TAddZeros::ZeroFormatClick);

    AutoSequence = new TCheckBox(this);
    AutoSequence->SetName("AutoSequence");
    AutoSequence->SetParent(GroupBox1);
    AutoSequence->SetCaption("Auto Sequence");
    AutoSequence->SetBounds(200, 236, 110, 17);
    AutoSequence->SetChecked(true);
    AutoSequence->OnClick = bind_event(this, &TAddZeros::AutoSequenceClick);

    DefSeq = dialog::button(this, GroupBox1, "DefSeq", "Default Sequnce", "", 200, 258, 110);
    DefSeq->OnClick = bind_event(this, &TAddZeros::DefSeqClick);
    // The left edge of 0 is a placeholder for the three bottom buttons; size_and_centre places
    // them.
    OK = dialog::button(this, GroupBox1, "OK", "OK", "", 0, 294, 75);
    OK->OnClick = bind_event(this, &TAddZeros::OKClick);
    Clear = dialog::button(this, GroupBox1, "Clear", "Clear", "", 0, 294, 75);
    Clear->OnClick = bind_event(this, &TAddZeros::ClearClick);
    Cancel = dialog::button(this, GroupBox1, "Cancel", "Cancel", "", 0, 294, 75);
    Cancel->OnClick = bind_event(this, &TAddZeros::CancelClick);

    OnCreate = bind_event(this, &TAddZeros::FormCreate);
    OnShow = bind_event(this, &TAddZeros::FormShow);
    OnActivate = bind_event(this, &TAddZeros::FormActivate);
    OnPaint = bind_event(this, &TAddZeros::FormPaint);

    // The synthesis reads the "Auto Sequence" choice through its control links.
    synthesis_controls.AutoSequence = AutoSequence;
}

TAddZeros::~TAddZeros() {
    // The link is cleared only if it still points to this form's check box, so a link that was
    // since set to another control survives, and the synthesis is not left with a pointer to a
    // dead one.
    if (synthesis_controls.AutoSequence == AutoSequence) synthesis_controls.AutoSequence = nullptr;
}

void TAddZeros::size_and_centre() {
    SetClientWidth(GroupBox1->Width() + 20);
    SetClientHeight(GroupBox1->Height() + 20);
    GroupBox1->SetLeft((ClientWidth() - GroupBox1->Width()) / 2);
    GroupBox1->SetTop((ClientHeight() - GroupBox1->Height()) / 2);
    Label1->SetLeft((GroupBox1->Width() - Label1->Width()) / 2);
    const int half = GroupBox1->Width() / 2;
    // In the 400 wide group, with buttons 75 wide, Clear starts at 69, Cancel at 163 and OK at
    // 256, which leaves 18 to 19 pixels between neighbours.
    Clear->SetLeft(half - Clear->Width() * 7 / 4);
    Cancel->SetLeft(half - Cancel->Width() / 2);
    OK->SetLeft(half + OK->Width() * 3 / 4);
}

void TAddZeros::FormCreate(TObject* /*Sender*/) {
    size_and_centre();
    TotalOrder = 0;
    OrderSpread = 0;
    if (Main != nullptr) {
        const TMonitor* m = Main->Monitor();
        // Without a monitor the dialog is centred on the whole screen, with its origin taken as 0,
        // 0.
        const int mon_left = m ? m->Left() : 0;
        const int mon_top = m ? m->Top() : 0;
        const int mon_width = m ? m->Width() : Screen()->Width();
        const int mon_height = m ? m->Height() : Screen()->Height();
        SetLeft(mon_left + (mon_width - Width()) / 2);
        SetTop(mon_top + (mon_height - Height()) / 2);
        if (Main->WindowState() == wsMaximized) SetFormStyle(fsStayOnTop);
    }
    std::fill(std::begin(SpinPos), std::end(SpinPos), 0);
    // The format the start-up settings chose; no zero is entered yet to convert.
    byte_guard updating(controls_updating, std::uint8_t{1});
    // The guard above makes ZeroFormatClick return at once, so this is no user switch that would
    // convert texts. The clamp keeps a stored value outside 0 to 1 from selecting an item that
    // does not exist.
    ZeroFormat->SetItemIndex(std::clamp(stop_zero_format, 0, 1));
}

void TAddZeros::colour_from_palette() {
    const auto& palette = design_objects().active_palette;
    SetColor(palette.backcolor);
    GroupBox1->SetColor(palette.forecolor);
}

void TAddZeros::FormShow(TObject* /*Sender*/) {
    AutoSequence->SetVisible(!startup_pending);
    // CancelClick puts these texts back. The edits act on the design while the dialog is open, so
    // undoing them needs the state from before.
    for (int k = 1; k <= box_count; ++k) saved_zero_texts[k] = Zero[k]->Text();
    // The middle of the ladder, rounded up to an even number: a total order of 7 gives 3, then 4,
    // and the three boxes that order allows are offered 4, 6 and 2 when empty.
    int base = (TotalOrder - 1) / 2;
    if (base % 2 != 0) base += 1;
    // Filling the position boxes must not look like typing: while the flag is set, ApplyZeros
    // returns before it touches the zero list or resets the design.
    byte_guard updating(controls_updating, std::uint8_t{1});
    for (int k = 1; k <= box_count; ++k) {
        const int position = trimmed(Zero[k]->Text()).empty() ? base + empty_box_offsets[k] : iseq[k];
        Seq[k]->SetText(std::to_string(position));
    }
    ShowSyntaxHints(hints_enabled != 0);
}

void TAddZeros::LayoutFields() {
    const zero_sequence_orders o = zero_sequence_order_figures(current_sequence_inputs());
    TotalOrder = o.total;
    OrderSpread = o.spread;
    const int height = row_height > 1 ? row_height - 1 : 21;
    for (int k = 1; k <= box_count; ++k) {
        // The same limit as TotalOrder / 2 in ApplyZeros: order 7 shows boxes 1 to 3, order 8
        // shows 1 to 4. The two have to change together, or hidden boxes would be read or visible
        // ones ignored.
        const bool shown = TotalOrder > 2 * k - 1;
        Zero[k]->SetVisible(shown);
        Zero[k]->SetHeight(height);
        Seq[k]->SetHeight(height);
        attach_spin_bar(Seq[k], SeqTab[k]);
    }
}

void TAddZeros::title_for_format() {
    if (!frequency_format()) {
        Label1->SetCaption("Enter Transmission Zero Ratios");
    } else if (lopas || hipas || (bpass && norderhi != 0)) {
        Label1->SetCaption("Enter Transmission Zero Frequencies");
    } else {
        Label1->SetCaption("Enter Transmission Zero Bandwidths");
    }
    // The caption's width has just changed, so the label is centred again.
    Label1->SetLeft((GroupBox1->Width() - Label1->Width()) / 2);
}

bool TAddZeros::frequency_format() const { return ZeroFormat->ItemIndex() == 1; }

void TAddZeros::FormActivate(TObject* /*Sender*/) {
    colour_from_palette();
    // Has to come before AutoSequenceClick, which reads the total order, the height of the first
    // box and the visibility of each zero box set here.
    LayoutFields();
    size_and_centre();
    AutoSequenceClick(this);
    // Diplexers take their zeros as ratios only.
    if (diplex || diplex2) {
        if (ZeroFormat->Items()->Count() == 2) {
            byte_guard updating(controls_updating, std::uint8_t{1});
            // Ratio is selected before the second item is deleted, so the selection never rests on
            // the removed item. The guard keeps the switch from converting the texts.
            ZeroFormat->SetItemIndex(0);
            ZeroFormat->Items()->Delete(1);
        }
    } else if (ZeroFormat->Items()->Count() < 2) {
        ZeroFormat->Items()->Add("Frequency");
    }
    title_for_format();
    ShowSyntaxHints(hints_enabled != 0);
}

void TAddZeros::FormPaint(TObject* /*Sender*/) { colour_from_palette(); }

void TAddZeros::AutoSequenceClick(TObject* /*Sender*/) {
    // Order 12 is the first at which box 6 is allowed (12 > 11), so the second column appears
    // exactly when it has something to hold.
    const bool two_columns = TotalOrder >= 12;
    const bool positions = AutoSequence->Visible() && !AutoSequence->Checked();
    const int height = Zero[1]->Height();
    for (int k = 1; k <= box_count; ++k) {
        // Box 7 in two columns lands in column 1, row 1: left 206, top 82. With the positions
        // hidden, each zero box moves 25 to the right to sit centred in the space the pair would
        // take.
        const int column = (two_columns && k > 5) ? 1 : 0;
        const int row = (k - 1) % 5;
        int left = 16 + column * column_width;
        if (!positions) left += (zero_width + seq_width + 14 - zero_width) / 2;
        if (!two_columns && k > 5) {
            // One column holds five boxes; the later ones follow below only when shown.
            Zero[k]->SetVisible(false);
        }
        Zero[k]->SetBounds(left, first_row + row * row_step, zero_width, height);
        Seq[k]->SetBounds(16 + column * column_width + zero_width + 6, first_row + row * row_step, seq_width, height);
        // Tested after the zero box has its final visibility, so that no position box stands
        // alone.
        Seq[k]->SetVisible(positions && Zero[k]->Visible());
        attach_spin_bar(Seq[k], SeqTab[k]);
    }
    Zerotxt1->SetLeft(Zero[1]->Left());
    Zerotxt2->SetLeft(Zero[6]->Left());
    Zerotxt2->SetVisible(two_columns);
    Seqtxt1->SetVisible(positions);
    Seqtxt2->SetVisible(positions && two_columns);
    DefSeq->SetVisible(positions);
    // Switching the check box changes where the positions come from, so the list is rebuilt.
    // FormActivate passes through here too, so activating the dialog also rebuilds it.
    ApplyZeros();
}

void TAddZeros::ShowSyntaxHints(bool show) {
    Hint1->SetCaption(vanter_mode ? "Real Numbers Only" : "Syntax Hints:");
    Hint1->SetVisible(show);
    Hint2->SetVisible(show && !vanter_mode);
    Hint3->SetVisible(show && !vanter_mode);
    Hint4->SetVisible(show && !vanter_mode);
    SetShowHint(show);
}

// The path of every edit: read the boxes into `zeros`, keep a copy as entered, convert frequencies
// to ratios, assign positions, then pass the result on to the main window. The steps depend on
// this order.
void TAddZeros::ApplyZeros() {
    // Programmatic changes of the boxes set one of these flags; without the test each of them
    // would rebuild the list from half-filled controls and reset the design.
    if (controls_updating || design_loading || layout_updating) return;
    const zero_sequence_orders o = zero_sequence_order_figures(current_sequence_inputs());
    TotalOrder = o.total;
    OrderSpread = o.spread;
    if (zeros.or < 0) return;
    const int boxes = std::min(box_count, TotalOrder / 2);
    const bool automatic = AutoSequence->Checked();
    int n = 0;
    for (int k = 1; k <= boxes; ++k) {
        const zero_entry_value v = parse_zero_text(Zero[k]->Text());
        // Skipped boxes leave no gap in the list: with box 2 empty, the entry of box 3 becomes
        // number 2 and brings the position typed beside box 3 with it.
        if (v.empty || (v.a == 0 && v.b == 0)) continue;
        ++n;
        zeros.co[n] = v.a;
        zeros.co[n + zero_table_capacity] = v.b;
        // In automatic mode 0 only holds the place until DefaultSequence fills in the computed
        // position.
        iseq[n] = automatic ? 0 : options_int_value(Seq[k]->Text());
    }
    zeros.or = n;
    // Copied before the conversion, so zerosraw keeps the values in the format they were typed in,
    // while `zeros` and zeross end up holding ratios.
    zerosraw = zeros;
    if (frequency_format()) {
        const zero_class c = current_zero_class();
        const long double fref = current_reference_frequency();
        for (int i = 1; i <= n; ++i) {
            long double a = zeros.co[i];
            long double b = zeros.co[i + zero_table_capacity];
            // Replaces both parts in place, so they are copied out of the table first and stored
            // back afterwards.
            frequency_entry_to_ratio(a, b, c, norderhi != 0, fref);
            zeros.co[i] = a;
            zeros.co[i + zero_table_capacity] = b;
        }
    }
    DefaultSequence(false);
    zeross = zeros;
    update_zero_kind_labels();
    // Without a main window the list is complete, but there is no design to refresh.
    if (Main == nullptr) return;
    if (implementation.transline) {
        // Automatic updating is held off only for the topology refresh; the guard ends with this
        // block, so ResetDesign runs with the flag back at its former value.
        byte_guard automatic_update(auto_update, std::uint8_t{0});
        Main->RefreshDistributedTopologies();
    }
    Main->ResetDesign();
}

void TAddZeros::DefaultSequence(bool force) {
    // Capped so that the writes to `iseq` stay within its capacity even if the list is longer.
    const int n = std::min(zerosor(), sequence_capacity);
    const zero_sequence_inputs in = current_sequence_inputs();
    const zero_sequence_orders o = zero_sequence_order_figures(in);
    TotalOrder = o.total;
    OrderSpread = o.spread;
    if (n <= 0) return;
    // The typed positions are put into `iseq` by ApplyZeros.
    if (!force && !AutoSequence->Checked()) return;
    // One element more than needed, because zeros and positions both count from 1; element 0 is
    // unused.
    std::vector<zero_list_entry> e(n + 1);
    for (int i = 1; i <= n; ++i) e[i] = {zerosco(i), zeroscoim(i)};
    const std::vector<int> p = automatic_zero_sequence(in, e);
    for (int i = 1; i <= n; ++i) iseq[i] = p[i];
}

void TAddZeros::ZeroFormatClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    // The radio group already shows the new choice when this runs, so the current format is the
    // one to convert to and the texts are still in the other.
    const bool to_frequency = frequency_format();
    const zero_class c = current_zero_class();
    const long double fref = current_reference_frequency();
    title_for_format();
    for (int k = 1; k <= box_count; ++k) {
        const std::string text = Zero[k]->Text();
        if (trimmed(text).empty()) continue;
        Zero[k]->SetText(convert_zero_text(text, to_frequency, c, norderhi != 0, fref));
    }
}

// Checks the list ApplyZeros built, not the texts. A refusal returns without closing, so the user
// can correct the boxes.
void TAddZeros::OKClick(TObject* /*Sender*/) {
    const int n = zerosor();
    if (vanter_mode) {
        for (int i = 1; i <= n; ++i) {
            if (zeroscoim(i) != 0 || zerosco(i) < 0) {
                show_notice("Error!", "At least one of your Stop Band Zeros is not a positive real number",
                            "Vanter support positive real numbers only");
                return;
            }
        }
    }
    if (norderhi == 0) {
        for (int i = 1; i <= n; ++i) {
            // The list holds ratios in both formats, so one test serves all classes: exactly 1 is
            // refused, 1.01 passes. Entries with a nonzero second part, or not above 0, are left
            // out of this check.
            if (zeroscoim(i) != 0 || zerosco(i) <= 0 || zerosco(i) > 1) continue;
            std::string third = "has a ratio of less than or equal to 1.";
            // In frequency format the message is worded per class, because a ratio of 1 or less
            // means a frequency too low for a low pass but too high for a high pass.
            if (frequency_format()) {
                if (lopas) third = "is less than or equal to the pass band frequency";
                else if (hipas) third = "is greater than or equal to the pass band frequency";
                else if (bpass) third = "is less than or equal to the pass band width";
                else if (bstop) third = "is greater than or equal to the pass band width";
            }
            show_notice("Error!", "At least one of your Stop Band Zeros", third);
            return;
        }
    }
    if (Main != nullptr) {
        Main->ResetDesign();
        Main->ClearErrorClick(this);
    }
    Close();
}

void TAddZeros::ClearClick(TObject* /*Sender*/) {
    for (int k = 1; k <= box_count; ++k) Zero[k]->SetText("");
    ApplyZeros();
}

void TAddZeros::CancelClick(TObject* /*Sender*/) {
    for (int k = 1; k <= box_count; ++k) Zero[k]->SetText(saved_zero_texts[k]);
    // Rebuilding from the restored texts is what takes the edits back out of the design.
    ApplyZeros();
    Close();
}

void TAddZeros::DefSeqClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    {
        // The guard has its own block so that it ends before the ApplyZeros below, which would
        // otherwise return without doing anything. DefaultSequence does not test the flag and runs
        // under it.
        byte_guard updating(controls_updating, std::uint8_t{1});
        DefaultSequence(true);
        for (int k = 1; k <= box_count; ++k) {
            // `iseq` is read only within its capacity; a box beyond it gets 0 and so an empty
            // text, as does a hidden box.
            const int p = k <= sequence_capacity ? iseq[k] : 0;
            Seq[k]->SetText(!Seq[k]->Visible() || p <= 0 ? std::string() : std::to_string(p));
        }
    }
    // Reads the new positions back from the boxes as if they had been typed, so the list and the
    // design take them.
    ApplyZeros();
}

void TAddZeros::SeqTabChange(int k) {
    // Slot 0 holds no controls and there is nothing past box_count, so any other index is ignored.
    if (k < 1 || k > box_count) return;
    spin_edit_int(Seq[k], SeqTab[k], SpinPos[k], 1, 20);
}

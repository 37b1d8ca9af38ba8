/*
 * Holds the state and behaviour of the standard controls, apart from drawing. A typical setter
 * returns early when nothing changes, stores the value and then calls update_view with the
 * property a view must refresh; the early return also stops needless events and endless loops
 * between handlers. Controls with items own a TStrings and hook its OnChange, so edits made
 * straight to the list bring index, selection and text back in line. Methods ending in from_view
 * take input from the widget and run the user events. Selection positions count UTF-8 characters,
 * not bytes.
 */
#include "platform/controls_std.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Counts the bytes that start a character by skipping continuation bytes (10xxxxxx), so "é", two
// bytes long, counts as 1.
int utf8_length(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

// Byte offset of code point `index` (clamped to the end).
std::size_t utf8_offset(const std::string& s, int index) {
    std::size_t i = 0;
    int n = 0;
    while (i < s.size()) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // In "aéb" index 2 gives byte 3, as the "é" takes bytes 1 and 2. An index equal to the
            // length falls through to the end of the string, which lets a selection reach the end.
            if (n == index) return i;
            ++n;
        }
        ++i;
    }
    return s.size();
}

// The size of a caption as drawn; an empty caption keeps the height of one line.
TSize caption_size(const TFont& font, const std::string& shown) {
    return measure_text(font, shown.empty() ? std::string(" ") : shown);
}

}  // namespace

// ---- labels ------------------------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TControl(owner) {
    init_color(clBtnFace, true);
    SetBounds(0, 0, 65, 17);
    // With automatic sizing on, this replaces the default size just set; otherwise the default
    // stands.
    adjust_size();
}

// Switching this off keeps the size the label has at that moment.
void TLabel::SetAutoSize(bool v) {
    if (v == auto_size_) return;
    auto_size_ = v;
    adjust_size();
}

void TLabel::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    update_view(ViewProp::Color);
}

void TLabel::SetAlignment(TAlignment v) {
    if (v == alignment_) return;
    alignment_ = v;
    update_view(ViewProp::Style);
}

void TLabel::SetShowAccelChar(bool v) {
    if (v == show_accel_char_) return;
    show_accel_char_ = v;
    update_view(ViewProp::Text);
    // Showing or hiding the accelerator markers changes the width of the drawn text, so the size
    // is taken again.
    adjust_size();
}

std::string TLabel::DisplayText() const { return show_accel_char_ ? strip_accelerators(text_) : text_; }

void TLabel::TextChanged() {
    TControl::TextChanged();
    adjust_size();
}

void TLabel::FontChanged() {
    TControl::FontChanged();
    adjust_size();
}

void TLabel::adjust_size() {
    if (!auto_size_) return;
    const TSize size = caption_size(*Font(), DisplayText());
    int left = Left();
    // A right-justified label keeps its right edge: at left 100 and 50 wide, a new text of 30
    // moves left to 120, and the edge stays at 150.
    if (alignment_ == taRightJustify) left = Left() + Width() - size.cx;
    SetBounds(left, Top(), size.cx, size.cy);
}

TStaticText::TStaticText(TComponent* owner) : TWinControl(owner) {
    init_color(clBtnFace, true);
    SetTabStop(false);
    SetBounds(0, 0, 65, 17);
    adjust_size();
}

void TStaticText::SetAutoSize(bool v) {
    if (v == auto_size_) return;
    auto_size_ = v;
    adjust_size();
}

void TStaticText::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    update_view(ViewProp::Color);
}

void TStaticText::TextChanged() {
    TWinControl::TextChanged();
    adjust_size();
}

void TStaticText::FontChanged() {
    TWinControl::FontChanged();
    adjust_size();
}

// Unlike a label, this grows and shrinks from its left edge.
void TStaticText::adjust_size() {
    if (!auto_size_) return;
    const TSize size = caption_size(*Font(), DisplayText());
    SetBounds(Left(), Top(), size.cx, size.cy);
}

// ---- buttons -----------------------------------------------------------------------------

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    init_color(clBtnFace, false);
    SetBounds(0, 0, 75, 25);
}

// The glyph gets a callback that refreshes the view, so a change made to the picture itself
// reaches the screen without a setter of the button.
TSpeedButton::TSpeedButton(TComponent* owner)
    : TControl(owner), glyph_([this] { update_view(ViewProp::Picture); }) {
    init_color(clBtnFace, false);
    SetBounds(0, 0, 23, 22);
}

void TSpeedButton::SetFlat(bool v) {
    if (v == flat_) return;
    flat_ = v;
    update_view(ViewProp::Style);
}

// ---- check boxes and radio buttons -------------------------------------------------------

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
    init_color(clBtnFace, true);
    SetBounds(0, 0, 97, 17);
}

// Setting the state from code runs the click event as a user's click does, but only on a real
// change.
void TCheckBox::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    update_view(ViewProp::Checked);
    // The base version is named because this class's own Click toggles the box; calling that here
    // would flip the state again without end.
    TWinControl::Click();
}

void TCheckBox::Click() { SetChecked(!checked_); }

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {
    init_color(clBtnFace, true);
    SetBounds(0, 0, 113, 17);
}

void TRadioButton::SetChecked(bool checked) {
    if (checked == checked_) return;
    // The new state is stored before the partners are cleared and the event runs, so a handler
    // that asks already sees this button checked.
    checked_ = checked;
    update_view(ViewProp::Checked);
    // Being unchecked raises no click, so moving the choice from one button to another runs only
    // the click of the newly checked one.
    if (!checked_) return;
    // The group is made of the radio buttons directly under the same parent; those in a nested
    // panel are separate. Without a parent there is nothing to clear.
    if (Parent()) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* partner = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
            if (partner && partner != this) partner->SetChecked(false);
        }
    }
    TWinControl::Click();
}

// Clicking a button that is already checked changes nothing and runs no event.
void TRadioButton::Click() { SetChecked(true); }

// ---- containers --------------------------------------------------------------------------

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
    init_color(clBtnFace, false);
    SetBounds(0, 0, 185, 41);
}

void TPanel::SetBevelOuter(TBevelCut v) {
    if (v == bevel_outer_) return;
    bevel_outer_ = v;
    update_view(ViewProp::Style);
}

void TPanel::SetBevelInner(TBevelCut v) {
    if (v == bevel_inner_) return;
    bevel_inner_ = v;
    update_view(ViewProp::Style);
}

void TPanel::SetParentBackground(bool v) {
    if (v == parent_background_) return;
    parent_background_ = v;
    update_view(ViewProp::Color);
}

void TPanel::SetAlignment(TAlignment v) {
    if (v == alignment_) return;
    alignment_ = v;
    update_view(ViewProp::Style);
}

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) {
    init_color(clBtnFace, true);
    SetBounds(0, 0, 185, 105);
}

// The area left for aligned children starts below the caption line. With a caption 13 high, a box
// of 185 by 105 gives 2, 15, 183, 103. The maxima keep right and bottom from falling before left
// and top in a very small box.
TRect TGroupBox::AlignRect() const {
    const int top = Caption().empty() ? 0 : group_caption_height(*Font());
    return {2, top + 2, std::max(Width() - 2, 2), std::max(Height() - 2, top + 2)};
}

int group_caption_height(const TFont& font) { return measure_text(font, "0").cy; }

int check_caption_left(const TFont& font) { return check_caption_left(measure_text(font, "0").cx); }

TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner), items_(std::make_unique<TStrings>()) {
    items_->OnChange = [this] { items_changed(); };
}

void TRadioGroup::SetItemIndex(int index) {
    // An index past the end selects the last item, unlike the combo and list boxes, where it
    // clears the selection. With no items both limits are -1.
    index = std::clamp(index, -1, items_->Count() - 1);
    if (index == item_index_) return;
    item_index_ = index;
    update_view(ViewProp::ItemIndex);
    // Choosing an item from code runs the click event too; clearing the selection does not.
    if (item_index_ >= 0) Click();
}

void TRadioGroup::SetColumns(int columns) {
    // The lower limit of 1 matters to ItemRect, which divides by the column count.
    columns = std::clamp(columns, 1, 16);
    if (columns == columns_) return;
    columns_ = columns;
    update_view(ViewProp::Columns);
}

// Items fill the first column downwards, then the next. In a group 185 by 105 with a line height
// of 13, 5 items in 2 columns make 3 rows of 29 pixels, each column 87 wide. Item 4 is in column
// 1, row 1, so its cell is 95, 43, 182, 72. An index out of range gives an empty rectangle.
TRect TRadioGroup::ItemRect(int i) const {
    const int n = items_->Count();
    if (i < 0 || i >= n) return {};
    const int line = group_caption_height(*Font());
    // Rounds up so that the last column may be short; n is at least 1 here, which keeps the
    // divisions by per_column valid.
    const int per_column = (n + columns_ - 1) / columns_;
    const int width = (Width() - 10) / columns_;
    const int rows_height = std::max(Height() - line - 5, 0);
    const int height = rows_height / per_column;
    // Pixels left over by the row division are shared above and below: 89 pixels for 3 rows leave
    // 2, so the rows start 1 lower.
    const int top = line + 1 + (rows_height % per_column) / 2;
    const int left = (i / per_column) * width + 8;
    const int y = (i % per_column) * height + top;
    return {left, y, left + width, y + height};
}

void TRadioGroup::items_changed() {
    // The selected index stays as it was, limited to the new item count; nothing runs.
    if (item_index_ >= items_->Count()) item_index_ = items_->Count() - 1;
    // A view makes the buttons of added items now, or would have, were it waiting to be shown.
    const auto count = static_cast<std::size_t>(items_->Count());
    if (count > item_tickets_.size()) {
        // Items already there keep their tickets; only the added ones get the new value, which is
        // 0 while the group has no view ticket.
        item_tickets_.resize(count, ViewTicket() != 0 ? next_view_ticket() : 0);
    } else {
        item_tickets_.resize(count);
    }
    update_view(ViewProp::Items);
}

// Gives the later of the item's own ticket and the group's. An index out of range counts as 0 and
// so yields the group's ticket.
std::uint64_t TRadioGroup::ItemTicket(int i) const {
    const std::uint64_t added = i >= 0 && i < static_cast<int>(item_tickets_.size()) ? item_tickets_[static_cast<std::size_t>(i)] : 0;
    return std::max(added, ViewTicket());
}

// ---- edits -------------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    init_color(clWindow, false);
    SetBounds(0, 0, 121, 21);
}

void TCustomEdit::SetReadOnly(bool v) {
    if (v == read_only_) return;
    read_only_ = v;
    update_view(ViewProp::ReadOnly);
}

void TCustomEdit::SetBorderStyle(TBorderStyle v) {
    if (v == border_style_) return;
    border_style_ = v;
    update_view(ViewProp::Style);
}

// Moving the start drops the selection, so code that selects a range must set the start first and
// the length after it.
void TCustomEdit::SetSelStart(int start) {
    sel_start_ = std::clamp(start, 0, utf8_length(Text()));
    sel_length_ = 0;
    update_view(ViewProp::Selection);
}

void TCustomEdit::SetSelLength(int length) {
    // The length is limited to what follows the start: with 5 characters and a start of 3, it is
    // at most 2.
    sel_length_ = std::clamp(length, 0, utf8_length(Text()) - sel_start_);
    update_view(ViewProp::Selection);
}

std::string TCustomEdit::SelText() const {
    const std::string text = Text();
    const std::size_t a = utf8_offset(text, sel_start_);
    const std::size_t b = utf8_offset(text, sel_start_ + sel_length_);
    return text.substr(a, b - a);
}

// Replaces the selected characters, or inserts when none are selected, and puts the caret after
// the new text. In "hello" with start 1 and length 3, "i" gives "hio" and a caret of 2.
void TCustomEdit::SetSelText(const std::string& replacement) {
    const std::string text = Text();
    const std::size_t a = utf8_offset(text, sel_start_);
    const std::size_t b = utf8_offset(text, sel_start_ + sel_length_);
    const int caret = sel_start_ + utf8_length(replacement);
    const std::string next = text.substr(0, a) + replacement + text.substr(b);
    // The caret is stored before the text is set, so a change handler already finds it in its new
    // place.
    sel_start_ = caret;
    sel_length_ = 0;
    SetText(next);
    // The text may differ from next by now, for instance after a handler rewrote it, so the caret
    // is limited to the text that is really there.
    sel_start_ = std::min(caret, utf8_length(Text()));
    update_view(ViewProp::Selection);
}

void TCustomEdit::SelectAll() {
    sel_start_ = 0;
    sel_length_ = utf8_length(Text());
    update_view(ViewProp::Selection);
}

void TCustomEdit::clamp_selection() {
    const int n = utf8_length(Text());
    sel_start_ = std::clamp(sel_start_, 0, n);
    sel_length_ = std::clamp(sel_length_, 0, n - sel_start_);
}

void TCustomEdit::TextChanged() {
    // Clamping comes first so that OnChange cannot see a selection reaching past a shortened text.
    clamp_selection();
    TWinControl::TextChanged();
    if (OnChange) OnChange(this);
}

void TCustomEdit::text_from_view(const std::string& text, int caret) {
    // SetText can run a handler that destroys this edit. The reference tells whether the object
    // still exists, and no member may be touched before that is checked.
    TRef<TControl> alive(this);
    const bool typed_with_focus = Focused();
    // The limit comes from the incoming text, as Text() still returns the old one.
    sel_start_ = std::clamp(caret, 0, utf8_length(text));
    sel_length_ = 0;
    SetText(text);
    if (!alive) return;
    // Also when the model still names this edit: a handler that hid and showed one of its parents
    // (a page rebuilt) has moved the focus of the widgets away without telling the model.
    if (typed_with_focus && CanFocus()) SetFocus();
    if (Text() != text) return;  // the handler rewrote the text: its caret stands
    // A handler may have moved the selection although it left the text alone, so the typed caret
    // is put back.
    selection_from_view(caret, 0);
    update_view(ViewProp::Selection);
}

// Only stores the clamped values; no view update is asked for, as the values come from the view.
void TCustomEdit::selection_from_view(int start, int length) {
    const int n = utf8_length(Text());
    sel_start_ = std::clamp(start, 0, n);
    sel_length_ = std::clamp(length, 0, n - sel_start_);
}

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}

TMemo::TMemo(TComponent* owner) : TCustomEdit(owner), lines_(std::make_unique<TStrings>()) {
    SetBounds(0, 0, 185, 89);
    lines_->OnChange = [this] { lines_changed(); };
}

// The lines are joined with a newline between them and none at the end, so no lines and one empty
// line both read as an empty text.
std::string TMemo::Text() const {
    std::string text;
    for (int i = 0; i < lines_->Count(); ++i) {
        if (i > 0) text += '\n';
        text += lines_->Strings(i);
    }
    return text;
}

// The lines are the real store, and text_ follows them in lines_changed; writing text_ directly
// would leave the two apart.
void TMemo::SetText(const std::string& text) { lines_->SetText(text); }

void TMemo::lines_changed() {
    std::string now = Text();
    // Comparing with the stored copy keeps a change of lines that yields the same text from
    // raising OnChange.
    if (now == text_) return;
    store_text(now);
    TCustomEdit::TextChanged();
}

void TMemo::SetWordWrap(bool v) {
    if (v == word_wrap_) return;
    word_wrap_ = v;
    update_view(ViewProp::Style);
}

void TMemo::SetScrollBars(TScrollStyle v) {
    if (v == scroll_bars_) return;
    scroll_bars_ = v;
    update_view(ViewProp::Style);
}

// ---- item lists --------------------------------------------------------------------------

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner), items_(std::make_unique<TStrings>()) {
    init_color(clWindow, false);
    SetBounds(0, 0, 145, 21);
    items_->OnChange = [this] { items_changed(); };
}

// Selects silently: neither Click nor OnChange runs. An invalid index becomes -1 and empties the
// text.
void TComboBox::SetItemIndex(int index) {
    if (index < 0 || index >= items_->Count()) index = -1;
    const std::string text = index >= 0 ? items_->Strings(index) : std::string();
    // The text is compared as well, because an edit box can hold typed text while the index is -1;
    // setting -1 must then still clear it.
    if (index == item_index_ && text == text_) return;
    item_index_ = index;
    store_text(text);
    clamp_selection();
    update_view(ViewProp::ItemIndex);
}

void TComboBox::SetText(const std::string& text) {
    const auto& items = items_->items();
    const auto it = std::find(items.begin(), items.end(), text);
    const int match = it == items.end() ? -1 : static_cast<int>(it - items.begin());
    // A drop-down list can show only its own items, so a text that matches none is ignored and the
    // selection stays.
    if (style_ == csDropDownList) {
        if (match >= 0) SetItemIndex(match);
        return;
    }
    if (text == text_ && match == item_index_) return;
    item_index_ = match;
    store_text(text);
    clamp_selection();
    update_view(ViewProp::ItemIndex);
}

void TComboBox::SetStyle(TComboBoxStyle v) {
    if (v == style_) return;
    style_ = v;
    // Typed text that matches no item cannot remain once the box becomes a pure list.
    if (style_ == csDropDownList && item_index_ < 0) store_text("");
    update_view(ViewProp::Style);
}

void TComboBox::SetSelStart(int v) {
    sel_start_ = std::clamp(v, 0, utf8_length(text_));
    sel_length_ = 0;
    update_view(ViewProp::Selection);
}

void TComboBox::SetSelLength(int v) {
    sel_length_ = std::clamp(v, 0, utf8_length(text_) - sel_start_);
    update_view(ViewProp::Selection);
}

void TComboBox::clamp_selection() {
    const int n = utf8_length(text_);
    sel_start_ = std::clamp(sel_start_, 0, n);
    sel_length_ = std::clamp(sel_length_, 0, n - sel_start_);
}

void TComboBox::items_changed() {
    if (items_->Count() == 0) {
        // Emptying the list keeps an edit box's text, as the form library's combo does when its
        // items are cleared before they are filled again; a drop-down list has no text then.
        item_index_ = -1;
        if (style_ == csDropDownList) store_text("");
    } else if (item_index_ >= items_->Count()) {
        item_index_ = -1;
        if (style_ == csDropDownList) store_text("");
    } else if (item_index_ >= 0 && style_ == csDropDownList) {
        // Another string may now stand at the kept index, so the text shown by a drop-down list is
        // read again; an edit box keeps what it holds.
        store_text(items_->Strings(item_index_));
    }
    clamp_selection();
    update_view(ViewProp::Items);
}

// The events run even when the user picks the item already selected, as SetItemIndex raises none
// itself.
void TComboBox::select_from_view(int index) {
    SetItemIndex(index);
    Click();
    if (OnChange) OnChange(this);
}

void TComboBox::text_from_view(const std::string& text) {
    if (text == text_) return;
    const auto& items = items_->items();
    const auto it = std::find(items.begin(), items.end(), text);
    // Typing the exact text of an item selects it, and any other text leaves no item selected.
    item_index_ = it == items.end() ? -1 : static_cast<int>(it - items.begin());
    store_text(text);
    clamp_selection();
    if (OnChange) OnChange(this);
}

TListBox::TListBox(TComponent* owner) : TWinControl(owner), items_(std::make_unique<TStrings>()) {
    init_color(clWindow, false);
    SetBounds(0, 0, 121, 97);
    items_->OnChange = [this] { items_changed(); };
}

void TListBox::SetItemIndex(int index) {
    if (index < 0 || index >= items_->Count()) index = -1;
    if (index == item_index_) return;
    item_index_ = index;
    update_view(ViewProp::ItemIndex);
}

void TListBox::SetItemHeight(int v) {
    // Zero and negative heights are refused, as ItemAtPos divides by this value.
    if (v <= 0 || v == item_height_) return;
    item_height_ = v;
    update_view(ViewProp::Style);
}

void TListBox::SetTopIndex(int v) {
    v = std::clamp(v, 0, std::max(items_->Count() - 1, 0));
    if (v == top_index_) return;
    top_index_ = v;
    update_view(ViewProp::Position);
}

// With top index 3 and rows of 16, a point at Y 40 is in row 2 and gives item 5. When no item is
// hit, the result is -1 if existing is set, else the item count, which is the position after the
// last item.
int TListBox::ItemAtPos(TPoint p, bool existing) const {
    const TRect client = ClientRect();
    if (client.Contains(p)) {
        const int i = top_index_ + p.Y / item_height_;
        if (i < items_->Count()) return i;
    }
    return existing ? -1 : items_->Count();
}

// Rows above the top index get negative positions, and the index is not checked against the count.
TRect TListBox::ItemRect(int i) const {
    const int y = (i - top_index_) * item_height_;
    return {0, y, ClientWidth(), y + item_height_};
}

// An index out of range clears the selection, and the click still runs.
void TListBox::ClickItem(int i) {
    SetItemIndex(i);
    Click();
}

TColor TListBox::ItemColor(int i) const {
    return i >= 0 && i < static_cast<int>(item_colors_.size()) ? item_colors_[i] : clNone;
}

void TListBox::SetItemColor(int i, TColor color) {
    if (i < 0 || i >= items_->Count()) return;
    // The colour list is grown only when a colour is first needed, so ItemColor must cope with one
    // shorter than the items.
    if (static_cast<int>(item_colors_.size()) < items_->Count()) item_colors_.resize(items_->Count(), clNone);
    if (item_colors_[i] == color) return;
    item_colors_[i] = color;
    update_view(ViewProp::Repaint);
}

void TListBox::items_changed() {
    // Colours belong to positions, not to strings, so any change of the items resets them all;
    // they must be set again after filling the list.
    item_colors_.assign(items_->Count(), clNone);
    if (item_index_ >= items_->Count()) item_index_ = -1;
    top_index_ = std::clamp(top_index_, 0, std::max(items_->Count() - 1, 0));
    update_view(ViewProp::Items);
}

// ---- scroll bars -------------------------------------------------------------------------

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
    init_color(clBtnFace, false);
    SetBounds(0, 0, 121, 17);
}

void TScrollBar::SetKind(TScrollBarKind v) {
    if (v == kind_) return;
    kind_ = v;
    // Width and height change places when the direction does: a bar of 121 by 17 becomes 17 by 121
    // at the same corner.
    SetBounds(Left(), Top(), Height(), Width());
    update_view(ViewProp::Style);
}

void TScrollBar::SetParams(int position, int min, int max) {
    // Thrown before anything is stored, so a refused range leaves the bar as it was.
    if (max < min) throw std::invalid_argument("Scroll bar property out of range");
    position = std::clamp(position, min, max);
    if (min != min_ || max != max_) {
        min_ = min;
        max_ = max;
        // A page can be no larger than the number of positions: a range of 0..9 allows 10.
        page_size_ = std::min(page_size_, max_ - min_ + 1);
        update_view(ViewProp::Range);
    }
    // OnChange reports only a moved position; a new range that leaves the position alone updates
    // the view and stops here.
    if (position == position_) return;
    position_ = position;
    update_view(ViewProp::Position);
    if (OnChange) OnChange(this);
}

void TScrollBar::SetPageSize(int v) {
    v = std::clamp(v, 0, max_ - min_ + 1);
    if (v == page_size_) return;
    page_size_ = v;
    update_view(ViewProp::Range);
}

void TScrollBar::scroll_from_view(TScrollCode code, int position) {
    int pos = position;
    // The handler runs before the bar moves, and SetPosition then takes whatever pos holds
    // afterwards.
    if (OnScroll) OnScroll(this, code, pos);
    SetPosition(pos);
}

// The standard controls: labels, buttons, check boxes, radio buttons and groups, panels,
// group boxes, edits, memos, combo boxes, list boxes and scroll bars.
//
// Setting a value from code follows the form library's rules: Checked of a check box,
// ItemIndex of a radio group, Checked of a radio button (on becoming checked), Text of an
// edit or memo, and Position of a scroll bar run the click or change handler at once, once,
// and only when the value changes. ItemIndex and Text of a combo box, ItemIndex of a list
// box and every other property run nothing.
#pragma once

#include "platform/controls_base.h"
#include "platform/controls_strings.h"

#include <functional>
#include <memory>
#include <string>

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// ---- labels ------------------------------------------------------------------------------

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);

    // Sizes itself to its caption (in its font) whenever caption or font change.
    bool AutoSize() const { return auto_size_; }
    void SetAutoSize(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    // When set (the default) "&&" shows as "&" and a single "&" marks an accelerator.
    bool ShowAccelChar() const { return show_accel_char_; }
    void SetShowAccelChar(bool v);
    // The text as drawn.
    std::string DisplayText() const;

protected:
    void TextChanged() override;
    void FontChanged() override;

private:
    void adjust_size();

    bool auto_size_ = true;
    bool transparent_ = false;
    bool show_accel_char_ = true;
    TAlignment alignment_ = taLeftJustify;
};

// A label with a window of its own (it can sit above other windowed controls).
class TStaticText : public TWinControl {
public:
    explicit TStaticText(TComponent* owner);
    bool AutoSize() const { return auto_size_; }
    void SetAutoSize(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    std::string DisplayText() const { return strip_accelerators(text_); }

protected:
    void TextChanged() override;
    void FontChanged() override;

private:
    void adjust_size();
    bool auto_size_ = true;
    bool transparent_ = false;
};

// ---- buttons -----------------------------------------------------------------------------

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);
};

class TBitmap;

// The picture of a button (images.cpp). The bitmap is made empty on first use; loading it,
// assigning it or drawing on it shows it on the button. Its bottom-left pixel's colour is
// left out (transparent), as the form library draws glyphs.
class ButtonGlyph {
public:
    explicit ButtonGlyph(std::function<void()> changed);
    ~ButtonGlyph();
    ButtonGlyph(const ButtonGlyph&) = delete;
    ButtonGlyph& operator=(const ButtonGlyph&) = delete;
    TBitmap* get();
    // The bitmap, or nullptr while there is none or it is empty.
    const TBitmap* shown() const;

private:
    std::function<void()> changed_;
    std::unique_ptr<TBitmap> bitmap_;
};

// A button with a picture before its caption.
class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* owner) : TButton(owner), glyph_([this] { update_view(ViewProp::Picture); }) {}
    TBitmap* Glyph() { return glyph_.get(); }
    const TBitmap* ShownGlyph() const { return glyph_.shown(); }

private:
    ButtonGlyph glyph_;
};

// A tool button without a window, showing its picture (and its caption, when it has one); it
// never stays down.
class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TComponent* owner);
    bool Flat() const { return flat_; }
    void SetFlat(bool v);
    TBitmap* Glyph() { return glyph_.get(); }
    const TBitmap* ShownGlyph() const { return glyph_.shown(); }

private:
    bool flat_ = false;
    ButtonGlyph glyph_;
};

// ---- check boxes and radio buttons -------------------------------------------------------

// Check boxes and radio buttons (also the items of a radio group) draw a 13-pixel indicator
// at their left edge, centred in their height, and their caption after it, half the width of
// a "0" further on: 16 pixels in the 8-point dialog font. The caption has the room from there
// to the control's right edge. The layout audit and the Qt style both take the caption's left
// edge from check_caption_left.
constexpr int check_indicator_size = 13;
constexpr int check_caption_left(int digit_width) { return check_indicator_size + digit_width / 2; }
int check_caption_left(const TFont& font);

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* owner);
    bool Checked() const { return checked_; }
    // Runs OnClick when the state changes.
    void SetChecked(bool checked);
    // A click toggles the box (and so runs OnClick once).
    void Click() override;

private:
    bool checked_ = false;
};

// Radio buttons with the same parent form one group: checking one clears the others.
class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* owner);
    bool Checked() const { return checked_; }
    // Runs OnClick only when the button becomes checked; its partners are cleared silently.
    void SetChecked(bool checked);
    // A click checks the button.
    void Click() override;

private:
    bool checked_ = false;
};

// ---- containers --------------------------------------------------------------------------

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);
    TBevelCut BevelOuter() const { return bevel_outer_; }
    void SetBevelOuter(TBevelCut v);
    TBevelCut BevelInner() const { return bevel_inner_; }
    void SetBevelInner(TBevelCut v);
    bool ParentBackground() const { return parent_background_; }
    void SetParentBackground(bool v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);

private:
    TBevelCut bevel_outer_ = bvRaised;
    TBevelCut bevel_inner_ = bvNone;
    bool parent_background_ = true;
    TAlignment alignment_ = taCenter;
};

// A framed box. Its caption is drawn at x = 8 on the top line, in the box's font; the
// children keep the coordinates they are given (relative to the box's outer corner), and
// aligned children fill AlignRect: inside the frame and, with a caption, below it.
class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);
    TRect AlignRect() const override;
};

// Where a group box draws its caption: the left edge of the text and the height of one line.
constexpr int group_caption_left = 8;
int group_caption_height(const TFont& font);

// A group box of radio items laid out in columns; ItemIndex is the selected item or -1.
class TRadioGroup : public TGroupBox {
public:
    explicit TRadioGroup(TComponent* owner);
    TStrings* Items() const { return items_.get(); }
    int ItemIndex() const { return item_index_; }
    // Clamped to -1..Count-1. A change to an item runs OnClick; clearing the selection
    // (-1) runs nothing, as no item becomes selected.
    void SetItemIndex(int index);
    // 1 to 16.
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    // A click on item i (what the user does): selects it, and runs OnClick when it changed.
    void ClickItem(int i) { SetItemIndex(i); }
    // The place of item i in the group, as the form library arranges its buttons: items fill
    // the columns top to bottom; every column is (Width - 10) / Columns wide from x = 8; the
    // rows share the height below the caption line equally, and the rest of that height is
    // split above and below them. Empty for an index outside the items.
    TRect ItemRect(int i) const;
    // When item i got its button in the views (a view ticket): the group's own ticket for
    // items it had when its view was due, later for items added after (0 before any view).
    std::uint64_t ItemTicket(int i) const;

private:
    void items_changed();

    std::unique_ptr<TStrings> items_;
    std::vector<std::uint64_t> item_tickets_;
    int item_index_ = -1;
    int columns_ = 1;
};

// ---- edits -------------------------------------------------------------------------------

class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* owner);

    bool ReadOnly() const { return read_only_; }
    void SetReadOnly(bool v);
    TBorderStyle BorderStyle() const { return border_style_; }
    void SetBorderStyle(TBorderStyle v);

    // The selection, in characters (code points) of the text.
    int SelStart() const { return sel_start_; }
    void SetSelStart(int start);
    int SelLength() const { return sel_length_; }
    void SetSelLength(int length);
    std::string SelText() const;
    // Replaces the selection (a text change: runs OnChange when the text differs).
    void SetSelText(const std::string& text);
    void SelectAll();
    void ClearSelection() { SetSelText(""); }

    // Runs when the text changes, from code or from typing.
    TNotifyEvent OnChange;

    // Typing through the mirror: the widget's new text and caret. The caret is in force while
    // OnChange runs, and whatever the handler does (rebuilding controls, focusing another
    // control, updating other windows in real time), an edit that had the focus keeps it, and
    // keeps its caret when the handler left the typed text as it was: no keystroke goes to
    // another control or lands elsewhere in the text.
    void text_from_view(const std::string& text, int caret);
    void selection_from_view(int start, int length);

protected:
    void TextChanged() override;
    void clamp_selection();

private:
    bool read_only_ = false;
    TBorderStyle border_style_ = bsSingle;
    int sel_start_ = 0;
    int sel_length_ = 0;
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* owner);
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line edit. Text is the lines joined by "\n"; every change of the lines (outside
// an update bracket) or of the text that alters the text runs OnChange once; changes
// inside Lines()->BeginUpdate/EndUpdate run it once at EndUpdate.
class TMemo : public TCustomEdit {
public:
    explicit TMemo(TComponent* owner);

    TStrings* Lines() const { return lines_.get(); }
    std::string Text() const override;
    void SetText(const std::string& text) override;
    bool WordWrap() const { return word_wrap_; }
    void SetWordWrap(bool v);
    TScrollStyle ScrollBars() const { return scroll_bars_; }
    void SetScrollBars(TScrollStyle v);

private:
    void lines_changed();

    std::unique_ptr<TStrings> lines_;
    bool word_wrap_ = true;
    TScrollStyle scroll_bars_ = ssNone;
    bool setting_text_ = false;
};

// ---- item lists --------------------------------------------------------------------------

enum TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* owner);

    TStrings* Items() const { return items_.get(); }
    int ItemIndex() const { return item_index_; }
    // Selects an item (outside 0..Count-1: none) and shows its text. Runs nothing.
    void SetItemIndex(int index);
    // Editable box: shows the text and selects the item of exactly that text, if any.
    // Drop-down list: selects the item of that text; other texts change nothing. Runs nothing.
    void SetText(const std::string& text) override;
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle v);
    int SelStart() const { return sel_start_; }
    void SetSelStart(int v);
    int SelLength() const { return sel_length_; }
    void SetSelLength(int v);
    // The width of the open list; 0 (or anything narrower than the box): the box's width.
    int DropDownWidth() const { return drop_down_width_; }
    void SetDropDownWidth(int v) { drop_down_width_ = v > 0 ? v : 0; }

    // A user selection runs OnClick then OnChange; typing runs OnChange.
    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

    // What the user does through the mirror.
    void select_from_view(int index);
    void text_from_view(const std::string& text);
    void drop_down_from_view() { if (OnDropDown) OnDropDown(this); }
    void close_up_from_view() { if (OnCloseUp) OnCloseUp(this); }

private:
    void items_changed();
    void clamp_selection();

    std::unique_ptr<TStrings> items_;
    int item_index_ = -1;
    TComboBoxStyle style_ = csDropDown;
    int sel_start_ = 0;
    int sel_length_ = 0;
    int drop_down_width_ = 0;
};

class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* owner);

    TStrings* Items() const { return items_.get(); }
    int ItemIndex() const { return item_index_; }
    // Outside 0..Count-1 selects nothing. Runs nothing.
    void SetItemIndex(int index);
    int ItemHeight() const { return item_height_; }
    void SetItemHeight(int v);
    int TopIndex() const { return top_index_; }
    void SetTopIndex(int v);
    // The item under a client point; with existing set, -1 when no item is there,
    // otherwise the index where an item there would be.
    int ItemAtPos(TPoint p, bool existing) const;
    // The rectangle of item i in client coordinates.
    TRect ItemRect(int i) const;

    // A click on item i (what the user does): selects it and runs OnClick.
    void ClickItem(int i);

    // A row's own background, painted behind its text (clNone: the list's colour). Rows a
    // program highlights keep the list's native look otherwise; new items start as clNone.
    TColor ItemColor(int i) const;
    void SetItemColor(int i, TColor color);

private:
    void items_changed();

    std::unique_ptr<TStrings> items_;
    int item_index_ = -1;
    int item_height_ = 13;
    int top_index_ = 0;
    std::vector<TColor> item_colors_;
};

// ---- scroll bars -------------------------------------------------------------------------

enum TScrollBarKind { sbHorizontal, sbVertical };

class TScrollBar : public TWinControl {
public:
    explicit TScrollBar(TComponent* owner);

    TScrollBarKind Kind() const { return kind_; }
    void SetKind(TScrollBarKind v);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    int PageSize() const { return page_size_; }
    int LargeChange() const { return large_change_; }
    int SmallChange() const { return small_change_; }
    // Position is kept within Min..Max. A change of position runs OnChange (never OnScroll).
    void SetPosition(int v) { SetParams(v, min_, max_); }
    void SetMin(int v) { SetParams(position_, v, max_); }
    void SetMax(int v) { SetParams(position_, min_, v); }
    // Throws std::invalid_argument when max < min.
    void SetParams(int position, int min, int max);
    void SetPageSize(int v);
    void SetLargeChange(int v) { large_change_ = v; }
    void SetSmallChange(int v) { small_change_ = v; }

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

    // A user scroll through the mirror: OnScroll (which may alter the position), then the
    // new position (and OnChange when it moved).
    void scroll_from_view(TScrollCode code, int position);

private:
    TScrollBarKind kind_ = sbHorizontal;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int page_size_ = 0;
    int large_change_ = 1;
    int small_change_ = 1;
};

#include "ui/main_window/control_set.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <typeinfo>
#include <unordered_set>
#include <stdexcept>

namespace calvera::ui {

namespace {

using factory = TControl* (*)(TComponent* owner);

struct row {
    control_spec spec;
    factory make;
};

const row rows[] = {
#define CONTROL(kind, name, parent, caption, hint, items, value, options) \
    {{#kind, #name, #parent, caption, hint, items, value, options},       \
     [](TComponent* owner) -> TControl* { return new kind(owner); }},
#include "ui/main_window/control_set.inc"
#undef CONTROL
};


std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::string::size_type start = 0;
    while (true) {
        const auto at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// The parsed option words of a row.
struct options {
    bool fixed = false;  // @left,top,width,height
    int left = 0, top = 0, width = 0, height = 0;
    int w = 0, h = 0;    // size only
    bool hidden = false;
    bool same_row = false;
    bool read_only = false;
    bool bold = false;
    bool narrow = false;
    bool tabs_bottom = false;
    bool vertical = false;
    bool back = false;
    bool drop_down_list = false;
    bool kept = false;  // left out of reflow: the control refresh places it
    int cols = 0, rows = 0;
    bool has_range = false;
    int range_min = 0, range_max = 0;
    std::string at;  // at=Name: the place and size of an earlier control (alternatives share a place)
    bool has_flow = false;  // flow=x,y,bottom[,gap]: where the automatic layout of the children starts
    int flow_x = 0, flow_y = 0, flow_bottom = 0, flow_gap = -1;
    bool around = false;    // the flow steps down past the controls placed by position
    bool has_spill = false;  // spill=left,right: where rows go that pass the bottom
    int spill_left = 0, spill_right = 0;
    struct crowded_layout {
        int x = 0, spill_right = 0;
        bool short_column = false;
    };
    std::vector<crowded_layout> crowded;  // crowded=x,spill_right[,short]: layouts to try when crowded
};

int to_int(const std::string& s) { return std::stoi(s); }

options parse_options(const char* text) {
    options o;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word[0] == '@') {
            const auto v = split(word.substr(1), ',');
            if (v.size() != 4) throw std::logic_error("bad place " + word);
            o.fixed = true;
            o.left = to_int(v[0]);
            o.top = to_int(v[1]);
            o.width = to_int(v[2]);
            o.height = to_int(v[3]);
        } else if (word.rfind("w=", 0) == 0) {
            o.w = to_int(word.substr(2));
        } else if (word.rfind("h=", 0) == 0) {
            o.h = to_int(word.substr(2));
        } else if (word.rfind("cols=", 0) == 0) {
            o.cols = to_int(word.substr(5));
        } else if (word.rfind("rows=", 0) == 0) {
            o.rows = to_int(word.substr(5));
        } else if (word.rfind("range=", 0) == 0) {
            const auto v = split(word.substr(6), ',');
            o.has_range = v.size() == 2;
            if (o.has_range) {
                o.range_min = to_int(v[0]);
                o.range_max = to_int(v[1]);
            }
        } else if (word.rfind("at=", 0) == 0) {
            o.at = word.substr(3);
        } else if (word.rfind("flow=", 0) == 0) {
            const auto v = split(word.substr(5), ',');
            if (v.size() != 3 && v.size() != 4) throw std::logic_error("bad flow " + word);
            o.has_flow = true;
            o.flow_x = to_int(v[0]);
            o.flow_y = to_int(v[1]);
            o.flow_bottom = to_int(v[2]);
            if (v.size() == 4) o.flow_gap = to_int(v[3]);
        } else if (word.rfind("spill=", 0) == 0) {
            const auto v = split(word.substr(6), ',');
            if (v.size() != 2) throw std::logic_error("bad spill " + word);
            o.has_spill = true;
            o.spill_left = to_int(v[0]);
            o.spill_right = to_int(v[1]);
        } else if (word.rfind("crowded=", 0) == 0) {
            const auto v = split(word.substr(8), ',');
            if (v.size() != 2 && !(v.size() == 3 && v[2] == "short")) throw std::logic_error("bad crowded " + word);
            o.crowded.push_back({to_int(v[0]), to_int(v[1]), v.size() == 3});
        } else if (word == "around") {
            o.around = true;
        } else if (word == "hidden") {
            o.hidden = true;
        } else if (word == "+") {
            o.same_row = true;
        } else if (word == "ro") {
            o.read_only = true;
        } else if (word == "bold") {
            o.bold = true;
        } else if (word == "narrow") {
            o.narrow = true;
        } else if (word == "bottom") {
            o.tabs_bottom = true;
        } else if (word == "vert") {
            o.vertical = true;
        } else if (word == "back") {
            o.back = true;
        } else if (word == "list") {
            o.drop_down_list = true;
        } else if (word == "kept") {
            o.kept = true;
        } else {
            throw std::logic_error(std::string("unknown option ") + word);
        }
    }
    return o;
}

// ---- sizes ----------------------------------------------------------------------------------

constexpr int line_height = 17;  // edits, buttons and check boxes: the standard row height minus one
constexpr int item_height = 16;  // one row of radio items
constexpr int gap = 3;
constexpr int check_margin = 22;  // a check box's indicator, its space and a little room after the caption

int text_width(const TControl& c, const std::string& text) {
    return measure_text(*c.Font(), strip_accelerators(text)).cx;
}

// The natural size of a control that the table gives no size for.
TSize natural_size(const TControl& c, const control_spec& spec, const options& o) {
    const std::string caption = spec.caption;
    TSize s{c.Width(), c.Height()};
    if (dynamic_cast<const TLabel*>(&c) || dynamic_cast<const TStaticText*>(&c)) {
        s = {std::max(text_width(c, caption), 1), measure_text(*c.Font(), "Xg").cy};
    } else if (dynamic_cast<const TRadioGroup*>(&c)) {
        const auto items = spec_items(spec);
        const int cols = std::max(o.cols, 1);
        int widest = 0;
        for (const auto& item : items) widest = std::max(widest, text_width(c, item));
        const int item_rows = (static_cast<int>(items.size()) + cols - 1) / cols;
        s = {std::max(cols * (widest + 22) + 12, text_width(c, caption) + 20), 18 + item_rows * item_height};
    } else if (dynamic_cast<const TCheckBox*>(&c) || dynamic_cast<const TRadioButton*>(&c)) {
        s = {text_width(c, caption) + check_margin, line_height};
    } else if (dynamic_cast<const TButton*>(&c)) {
        s = {std::max(75, text_width(c, caption) + 16), line_height};
    } else if (dynamic_cast<const TScrollBar*>(&c)) {
        s = o.vertical ? TSize{9, line_height} : TSize{100, 9};
    } else if (dynamic_cast<const TComboBox*>(&c)) {
        s = {120, 21};
    } else if (dynamic_cast<const TCustomEdit*>(&c)) {
        s = {64, line_height};
    }
    if (o.w > 0) s.cx = o.w;
    if (o.h > 0) s.cy = o.h;
    return s;
}

// ---- layout -----------------------------------------------------------------------------------

// Flows the controls of one parent in rows, top to bottom, starting a new column when a row
// would pass the bottom. A control marked "+" stays on the row of the one before it; a spin bar
// on the row sits right against the control before it. A flow marked "around" goes around the
// controls the table places by position: a new row steps down past them, and a control that
// would meet one or pass the parent's right edge (or the spill area's) on its row starts a row
// of its own, indented under the row's first control. A flow with a spill area continues there,
// below the lowest control placed by position, when a row would pass the bottom, instead of
// opening a column out of the box; its rows reach the box's edge around what the column holds,
// and a control that starts a row joins the row before when it fits there whole; one the spill
// rows cannot hold takes the room the column left below its last row when it fits there, and a
// control wider than the room to the edge starts further left, ending at the edge, when nothing
// is in the way. A flow that still opens a column out of the box is run again with each of its
// crowded layouts in turn.
class flow {
public:
    flow(const TWinControl& parent, const ControlSet::flow_origin& o, std::function<bool(const TControl&)> flowed)
        : parent_(parent), o_(o), flowed_(std::move(flowed)) {
        col_x_ = o.left;
        right_ = parent.ClientWidth() - 4;
        bottom_ = o.short_column ? lowest_fixed(o.spill_left, o.spill_right) : o.bottom;
    }

    // A row was put in a column out of the box: the controls did not all fit.
    bool overflowed() const { return overflowed_; }

    static ControlSet::flow_origin origin(const TWinControl& parent, const options& o) {
        const bool group = dynamic_cast<const TGroupBox*>(&parent) != nullptr;
        const int caption_top = group ? (parent.Caption().empty() ? 8 : 16) : 4;
        ControlSet::flow_origin f{o.has_flow ? o.flow_x : group ? 8 : 4, o.has_flow ? o.flow_y : caption_top,
                                  o.has_flow ? o.flow_bottom : parent.ClientHeight() - 4};
        if (o.flow_gap >= 0) f.gap = o.flow_gap;
        f.around = o.around;
        f.spill = o.has_spill;
        f.spill_left = o.spill_left;
        f.spill_right = o.spill_right;
        for (const options::crowded_layout& c : o.crowded) {
            ControlSet::flow_origin alternative = f;
            alternative.left = c.x;
            alternative.spill_right = c.spill_right;
            alternative.short_column = c.short_column;
            f.crowded.push_back(alternative);
        }
        return f;
    }

    // The space between two controls of a row.
    int spacing() const { return o_.gap + 1; }

    // Places the control; row_width is the width of the whole row it starts, when known.
    void place(TControl& c, TSize s, bool same_row, int row_width = 0) {
        const auto* bar = dynamic_cast<const TScrollBar*>(&c);
        const bool tight = bar != nullptr && bar->Kind() == sbVertical;
        if (same_row && started_) {
            const int x = tight ? x_ - o_.gap - 1 : x_;
            if (!o_.around || fits(TRect{x, row_y_, x + s.cx, row_y_ + s.cy}) || (tight && row_.size() == 1)) {
                set_bounds(c, TRect{x, row_y_, x + s.cx, row_y_ + s.cy});
                rows_.back() = std::max(rows_.back(), x + s.cx);
                x_ = x + s.cx + o_.gap + 1;
                row_h_ = std::max(row_h_, s.cy);
                col_w_ = std::max(col_w_, x_ - o_.gap - 1 - col_x_);
                row_.push_back({&c, s});
                return;
            }
            wrap(c, s, tight);
            return;
        }
        // In the spill area rows are short of room: a control that starts a row goes on at the
        // end of the row before when the whole of it fits there.
        if (spilled_ && started_ && o_.around && fits(TRect{x_, row_y_, x_ + s.cx, row_y_ + s.cy})) {
            set_bounds(c, TRect{x_, row_y_, x_ + s.cx, row_y_ + s.cy});
            rows_.back() = std::max(rows_.back(), x_ + s.cx);
            x_ += s.cx + o_.gap + 1;
            row_h_ = std::max(row_h_, s.cy);
            col_w_ = std::max(col_w_, x_ - o_.gap - 1 - col_x_);
            row_.assign(1, {&c, s});
            return;
        }
        row_width_ = std::max(row_width, s.cx);
        new_row(c, s, col_x_);
    }

private:
    static constexpr int wrap_indent = 16;  // under the caption of a check box that starts the row

    // The control does not fit on its row: it starts a new one, indented under the row's first
    // control. What belongs with it goes along: a spin bar's edit, an edit's caption label (with
    // what follows it), and the whole row when the new one would have to go to the spill area
    // and the row fits there in one piece.
    void wrap(TControl& c, TSize s, bool tight) {
        std::size_t from = row_.size();
        int indent = wrap_indent;
        for (std::size_t k = row_.size() - 1; k > 0; --k) {
            if (dynamic_cast<const TLabel*>(row_[k].first) && k + 1 < row_.size() &&
                dynamic_cast<const TCustomEdit*>(row_[k + 1].first)) {
                from = k;
                indent = 0;
                break;
            }
        }
        if (tight && from == row_.size()) from = row_.size() - 1;
        if (o_.spill && !spilled_) {
            const int next = clear_y(col_x_, row_y_ + row_h_ + o_.gap, s);
            int whole = s.cx;
            for (const auto& m : row_) whole += m.second.cx + spacing();
            if (next + s.cy > bottom_ && std::max(whole, row_width_) <= o_.spill_right - o_.spill_left) {
                from = 0;
                indent = 0;
            }
        }
        std::vector<std::pair<TControl*, TSize>> carried(row_.begin() + static_cast<std::ptrdiff_t>(from), row_.end());
        placed_.resize(placed_.size() - carried.size());
        row_.resize(from);
        if (!row_.empty()) rows_.back() = row_.back().first->Left() + row_.back().first->Width();
        if (carried.empty()) {
            new_row(c, s, col_x_ + indent);
            return;
        }
        new_row(*carried.front().first, carried.front().second, col_x_ + indent);
        for (std::size_t k = 1; k < carried.size(); ++k) place(*carried[k].first, carried[k].second, true);
        place(c, s, true);
    }

    void new_row(TControl& c, TSize s, int x) {
        int y = started_ ? row_y_ + row_h_ + o_.gap : o_.top;
        if (o_.around) clear_row(x, y, s);
        if ((started_ || o_.short_column) && y + s.cy > bottom_ && (y > o_.top || o_.short_column)) {
            if (o_.spill && !spilled_) {
                spilled_ = true;
                column_end_ = o_.top;  // (a row carried along to the spill area is no longer in it)
                for (const TRect& r : placed_) column_end_ = std::max(column_end_, r.Bottom);
                bottom_ = o_.bottom;
                col_x_ = x = o_.spill_left;
                // The spill rows start below the controls placed by position between its left and
                // right and reach the box's edge, around what the flow placed in the column.
                right_ = parent_.ClientWidth() - 4;
                y = clear_y(x, lowest_fixed(o_.spill_left, o_.spill_right) + o_.gap, s);
            }
            // A control the spill area cannot hold takes the room the column left below its
            // last row when the whole of it fits there.
            if (spilled_ && y + s.cy > bottom_ && room_below_column(s, x, y)) {
                column_end_ = y + s.cy;
            } else if (y + s.cy > bottom_) {
                // No room left: a column of its own beyond the last, where the box cuts it
                // off rather than drawing it over its neighbours. A column that starts inside
                // the box keeps to its right edge: a control that would pass it starts a row of
                // its own, as in the first column.
                overflowed_ = true;
                col_x_ = spilled_ ? std::max(parent_.ClientWidth(), col_x_ + col_w_ + 10) : col_x_ + column_width() + 10;
                right_ = col_x_ < parent_.ClientWidth() - 4 ? parent_.ClientWidth() - 4 : std::numeric_limits<int>::max();
                x = col_x_;
                col_w_ = 0;
                rows_.clear();
                y = o_.top;
                if (o_.around) y = clear_y(x, y, s);
            }
        }
        // In a flow with a spill area, a control wider than the room left of the box's edge
        // starts further left, ending at the edge, when nothing is in the way there.
        if (o_.spill && !overflowed_ && x + s.cx > right_ && !meeting(TRect{right_ - s.cx, y, right_, y + s.cy}).Bottom)
            x = std::max(right_ - s.cx, 0);
        row_y_ = y;
        row_h_ = s.cy;
        set_bounds(c, TRect{x, y, x + s.cx, y + s.cy});
        rows_.push_back(x + s.cx);
        x_ = x + s.cx + o_.gap + 1;
        started_ = true;
        row_.assign(1, {&c, s});
        col_w_ = std::max(col_w_, x_ - o_.gap - 1 - col_x_);
    }

    bool fits(const TRect& r) const { return r.Right <= right_ && !blocked(r); }

    // The place below the column's last row (at the column's left) for a control of size s,
    // when it fits there whole, clear of everything placed; false otherwise.
    bool room_below_column(TSize s, int& x, int& y) const {
        const TRect r{o_.left, column_end_ + o_.gap, o_.left + s.cx, column_end_ + o_.gap + s.cy};
        if (r.Bottom > o_.bottom || r.Right > parent_.ClientWidth() - 4 || meeting(r).Bottom != 0) return false;
        x = r.Left;
        y = r.Top;
        return true;
    }

    void set_bounds(TControl& c, const TRect& r) {
        c.SetBounds(r.Left, r.Top, r.Width(), r.Height());
        placed_.push_back(r);
    }

    // The width of the current column for the next one: a first row wider than the rest (the
    // terminations above the options) does not count, the next column steps down past it.
    int column_width() const {
        if (!o_.around || rows_.size() < 2) return col_w_;
        return *std::max_element(rows_.begin() + 1, rows_.end()) - col_x_;
    }

    // A visible control placed by position, or one this flow placed, that the rectangle would
    // meet: its bounds, or an empty rectangle when it meets none.
    TRect meeting(const TRect& r) const {
        const auto meets = [&r](const TRect& b) {
            return r.Left < b.Right && b.Left < r.Right && r.Top < b.Bottom && b.Top < r.Bottom;
        };
        for (const TRect& b : placed_) {
            if (meets(b)) return b;
        }
        for (int i = 0; i < parent_.ControlCount(); ++i) {
            const TControl* c = parent_.Controls(i);
            if (!c->Visible() || flowed_(*c)) continue;
            TRect b = c->BoundsRect();
            // An empty captioned frame behind the rows holds them: only its caption line is in the way.
            const auto* frame = dynamic_cast<const TGroupBox*>(c);
            if (frame && typeid(*frame) == typeid(TGroupBox) && frame->ControlCount() == 0 && !frame->Caption().empty())
                b.Bottom = b.Top + group_caption_height(*frame->Font());
            if (meets(b)) return b;
        }
        return {};
    }
    // The bottom of what the rectangle would meet; 0 when it meets nothing.
    int obstacle(const TRect& r) const { return meeting(r).Bottom; }

    // A new row starts right of the controls placed by position on its line when it fits
    // there, otherwise below them.
    void clear_row(int& x, int& y, TSize s) const {
        while (true) {
            int shifted = x;
            TRect m;
            while ((m = meeting(TRect{shifted, y, shifted + s.cx, y + s.cy})).Bottom != 0 &&
                   m.Right + spacing() + s.cx <= right_)
                shifted = m.Right + spacing();
            if (m.Bottom == 0) {
                x = shifted;
                return;
            }
            y = obstacle(TRect{x, y, x + s.cx, y + s.cy}) + o_.gap;
            if (y + s.cy > bottom_) return;
        }
    }
    bool blocked(const TRect& r) const { return o_.around && obstacle(r) != 0; }

    // The first row top from y down at which a control of size s at x meets no such control.
    int clear_y(int x, int y, TSize s) const {
        while (const int bottom = obstacle(TRect{x, y, x + s.cx, y + s.cy})) y = bottom + o_.gap;
        return y;
    }

    // The bottom of the lowest visible control placed by position between left and right above
    // the flow's bottom.
    int lowest_fixed(int left, int right) const {
        int low = o_.top;
        for (int i = 0; i < parent_.ControlCount(); ++i) {
            const TControl* c = parent_.Controls(i);
            if (!c->Visible() || flowed_(*c) || c->Top() >= o_.bottom) continue;
            if (c->Left() < right && c->Left() + c->Width() > left) low = std::max(low, c->Top() + c->Height());
        }
        return low;
    }

    const TWinControl& parent_;
    ControlSet::flow_origin o_;
    std::function<bool(const TControl&)> flowed_;
    int col_x_ = 0, col_w_ = 0, right_ = 0;
    int x_ = 0, row_y_ = 0, row_h_ = 0;
    int bottom_ = 0;  // where the current column ends
    int column_end_ = 0;  // after spilling: the bottom of the column's last row
    bool started_ = false, spilled_ = false, overflowed_ = false;
    std::vector<std::pair<TControl*, TSize>> row_;  // the controls of the current row
    int row_width_ = 0;  // the width of the whole current row, as far as known when it started
    std::vector<TRect> placed_;  // what this flow placed, in order
    std::vector<int> rows_;      // the right edge of each row of the current column
};

// ---- properties -------------------------------------------------------------------------------

void apply_value(TControl& c, const control_spec& spec, const options& o) {
    const std::string value = spec.value;
    const auto items = spec_items(spec);
    if (auto* g = dynamic_cast<TRadioGroup*>(&c)) {
        g->Items()->BeginUpdate();
        for (const auto& item : items) g->Items()->Add(item);
        g->Items()->EndUpdate();
        if (o.cols > 0) g->SetColumns(o.cols);
        if (!value.empty()) g->SetItemIndex(to_int(value));
    } else if (auto* b = dynamic_cast<TCheckBox*>(&c)) {
        b->SetChecked(value == "1");
    } else if (auto* r = dynamic_cast<TRadioButton*>(&c)) {
        r->SetChecked(value == "1");
    } else if (auto* m = dynamic_cast<TMemo*>(&c)) {
        m->SetReadOnly(o.read_only);
        m->SetText(value);
    } else if (auto* e = dynamic_cast<TCustomEdit*>(&c)) {
        e->SetReadOnly(o.read_only);
        e->SetText(value);
    } else if (auto* cb = dynamic_cast<TComboBox*>(&c)) {
        cb->Items()->BeginUpdate();
        for (const auto& item : items) cb->Items()->Add(item);
        cb->Items()->EndUpdate();
        cb->SetStyle(o.drop_down_list ? csDropDownList : csDropDown);
        if (!value.empty()) cb->SetItemIndex(to_int(value));
    } else if (auto* lb = dynamic_cast<TListBox*>(&c)) {
        for (const auto& item : items) lb->Items()->Add(item);
        if (!value.empty()) lb->SetItemIndex(to_int(value));
    } else if (auto* t = dynamic_cast<TTabControl*>(&c)) {
        for (const auto& item : items) t->Tabs()->Add(item);
        t->SetTabPosition(o.tabs_bottom ? tpBottom : tpTop);
        if (!value.empty()) t->SetTabIndex(to_int(value));
    } else if (auto* s = dynamic_cast<TScrollBar*>(&c)) {
        s->SetKind(o.vertical ? sbVertical : sbHorizontal);
        s->SetTabStop(false);
        if (o.has_range) s->SetParams(std::clamp(value.empty() ? 0 : to_int(value), o.range_min, o.range_max),
                                      o.range_min, o.range_max);
    } else if (auto* grid = dynamic_cast<TStringGrid*>(&c)) {
        if (o.cols > 0) grid->SetColCount(o.cols);
        if (o.rows > 0) grid->SetRowCount(o.rows);
        grid->SetFixedCols(0);
        grid->SetFixedRows(1);
        grid->SetEditing(true);
    }
}

bool has_caption_label(const TControl& c) {
    return dynamic_cast<const TCustomEdit*>(&c) != nullptr || dynamic_cast<const TComboBox*>(&c) != nullptr;
}

}  // namespace

std::span<const control_spec> control_specs() {
    static const std::vector<control_spec> all = [] {
        std::vector<control_spec> v;
        for (const row& r : rows) v.push_back(r.spec);
        return v;
    }();
    return all;
}

std::vector<std::string> spec_items(const control_spec& spec) { return split(spec.items, '|'); }

bool spec_has_option(const control_spec& spec, const std::string& word) {
    std::istringstream in(spec.options);
    std::string w;
    while (in >> w) {
        if (w == word) return true;
    }
    return false;
}

TRect spec_place(const std::string& name) {
    for (const row& r : rows) {
        if (name != r.spec.name) continue;
        const options o = parse_options(r.spec.options);
        if (!o.fixed) return {};
        return {o.left, o.top, o.left + o.width, o.top + o.height};
    }
    return {};
}

int spec_width(const std::string& name) {
    for (const row& r : rows) {
        if (name != r.spec.name) continue;
        const options o = parse_options(r.spec.options);
        return o.fixed ? o.width : o.w;
    }
    return 0;
}

void ControlSet::reflow() {
    std::unordered_set<const TControl*> by_flow;
    for (const flowed& e : flowed_) {
        by_flow.insert(e.control);
        by_flow.insert(e.alternates.begin(), e.alternates.end());
    }
    const auto placed_by_flow = [&by_flow](const TControl& c) { return by_flow.count(&c) != 0; };
    std::vector<bool> shown(flowed_.size());
    for (std::size_t i = 0; i < flowed_.size(); ++i) {
        const flowed& e = flowed_[i];
        const TControl* owner = e.labelled ? e.labelled : e.control;
        bool visible = owner->Visible();
        for (const TControl* a : e.alternates) visible = visible || a->Visible();
        if (e.labelled) e.control->SetVisible(visible);
        shown[i] = visible;
        // A check box whose caption the refresh changed takes the width the new caption needs.
        if (visible && e.sized_by_caption) e.control->SetWidth(text_width(*e.control, e.control->Caption()) + check_margin);
    }
    // The caption of an edit placed by position shows and hides with its edit.
    for (const auto& [control, label] : caption_labels_) {
        if (!by_flow.count(label)) label->SetVisible(control->Visible());
    }
    // Flows the shown controls of one parent from the origin; true when they all fit.
    const auto run = [&](const TWinControl* parent, const flow_origin& origin) {
        flow f(*parent, origin, placed_by_flow);
        for (std::size_t i = 0; i < flowed_.size(); ++i) {
            const flowed& e = flowed_[i];
            if (!shown[i] || e.parent != parent) continue;
            // A row's first control comes with the width of the whole row it starts.
            int row_width = e.control->Width();
            for (std::size_t j = i + 1; !e.same_row && j < flowed_.size() && flowed_[j].same_row; ++j) {
                if (shown[j]) row_width += f.spacing() + flowed_[j].control->Width();
            }
            f.place(*e.control, {e.control->Width(), e.control->Height()}, e.same_row, row_width);
            for (TControl* a : e.alternates) a->SetBounds(e.control->Left(), e.control->Top(), a->Width(), a->Height());
        }
        return !f.overflowed();
    };
    overfull_.clear();
    for (const auto& [parent, origin] : origins_) {
        if (run(parent, origin)) continue;
        // Crowded: the first of the other layouts that holds every control, else the first one.
        const bool held = std::any_of(origin.crowded.begin(), origin.crowded.end(),
                                      [&](const flow_origin& other) { return run(parent, other); });
        if (held) continue;
        if (!origin.crowded.empty()) run(parent, origin);
        overfull_.push_back(parent);
    }
}

bool ControlSet::overfull(const TWinControl* box) const {
    return std::find(overfull_.begin(), overfull_.end(), box) != overfull_.end();
}

void ControlSet::join_row(const TControl* control, bool join) {
    for (flowed& e : flowed_) {
        if (e.control == control) e.same_row = join || e.table_same_row;
    }
}

TLabel* ControlSet::caption_label(const TControl* control) const {
    for (const auto& [c, label] : caption_labels_) {
        if (c == control) return label;
    }
    return nullptr;
}

void build_control_set(TCustomForm& form, ControlSet& set) {
    std::map<std::string, TWinControl*> parents;
    std::map<const TWinControl*, flow> flows;
    std::map<const TControl*, std::size_t> flowed_index;
    std::unordered_set<const TControl*> by_flow;
    const auto placed_by_flow = [&by_flow](const TControl& c) { return by_flow.count(&c) != 0; };
    std::map<std::string, options> container_options;
    std::map<std::string, TControl*> by_name;
    std::vector<TControl*> made;
    made.reserve(std::size(rows));
    for (const row& r : rows) {
        const control_spec& spec = r.spec;
        const options o = parse_options(spec.options);
        TWinControl* parent = &form;
        if (*spec.parent != '\0') {
            const auto it = parents.find(spec.parent);
            if (it == parents.end()) throw std::logic_error(std::string("unknown parent ") + spec.parent);
            parent = it->second;
        }
        TControl* c = r.make(&form);
        c->SetName(spec.name);
        c->SetParent(parent);
        if (o.bold) c->Font()->SetStyle(c->Font()->Style() | fsBold);
        if (o.narrow) c->Font()->SetName(narrow_font_name);
        if (!has_caption_label(*c) && *spec.caption != '\0') c->SetCaption(spec.caption);
        c->SetHint(spec.hint);
        apply_value(*c, spec, o);
        if (auto* w = dynamic_cast<TWinControl*>(c)) parents.emplace(spec.name, w);

        by_name.emplace(spec.name, c);
        container_options.emplace(spec.name, o);
        if (o.fixed) {
            c->SetBounds(o.left, o.top, o.width, o.height);
            if (has_caption_label(*c) && *spec.caption != '\0') {
                // An edit placed by position has its caption on its line, ending just before it.
                auto* label = new TLabel(&form);
                label->SetParent(parent);
                label->SetCaption(spec.caption);
                const TSize s = natural_size(*label, control_spec{"TLabel", "", "", spec.caption, "", "", "", ""}, {});
                label->SetBounds(o.left - gap - s.cx, o.top + (o.height - s.cy) / 2, s.cx, s.cy);
                label->SetVisible(!o.hidden);
                set.caption_labels_.emplace_back(c, label);
            }
        } else if (!o.at.empty()) {
            const auto it = by_name.find(o.at);
            if (it == by_name.end()) throw std::logic_error("unknown place " + o.at);
            c->SetBounds(it->second->Left(), it->second->Top(), it->second->Width(), it->second->Height());
            if (const auto fi = flowed_index.find(it->second); fi != flowed_index.end()) {
                set.flowed_[fi->second].alternates.push_back(c);
                by_flow.insert(c);
            }
        } else {
            auto f = flows.find(parent);
            if (f == flows.end()) {
                const auto co = container_options.find(parent->Name());
                const auto origin = flow::origin(*parent, co == container_options.end() ? options{} : co->second);
                set.origins_.emplace_back(parent, origin);
                f = flows.emplace(parent, flow(*parent, origin, placed_by_flow)).first;
            }
            bool same_row = o.same_row;
            if (has_caption_label(*c) && *spec.caption != '\0') {
                auto* label = new TLabel(&form);
                label->SetParent(parent);
                label->SetCaption(spec.caption);
                label->SetVisible(!o.hidden);
                by_flow.insert(label);
                f->second.place(*label, natural_size(*label, control_spec{"TLabel", "", "", spec.caption, "", "", "", ""}, {}),
                                same_row);
                set.caption_labels_.emplace_back(c, label);
                set.flowed_.push_back({parent, label, same_row, c, {}, false, same_row});
                same_row = true;
            }
            by_flow.insert(c);
            f->second.place(*c, natural_size(*c, spec, o), same_row);
            if (!o.kept) {
                flowed_index.emplace(c, set.flowed_.size());
                const bool by_caption =
                    o.w == 0 && (dynamic_cast<const TCheckBox*>(c) || dynamic_cast<const TRadioButton*>(c));
                set.flowed_.push_back({parent, c, same_row, nullptr, {}, by_caption, same_row});
            }
        }
        if (o.back) c->SendToBack();
        c->SetVisible(!o.hidden);
        made.push_back(c);
    }

    std::size_t i = 0;
#define CONTROL(kind, name, parent, caption, hint, items, value, options) \
    set.name = static_cast<kind*>(made.at(i++));
#include "ui/main_window/control_set.inc"
#undef CONTROL
}

}  // namespace calvera::ui

/*
 * Builds the controls of a form from the table in ui/control_set.inc and keeps what is needed to
 * lay them out again later. The table is included twice with a different CONTROL macro: once to
 * fill rows and once to set the members of ControlSet in the same order. For each row
 * build_control_set parses the option words, creates the control, applies its value and gives it a
 * place: fixed, shared with an earlier control, or flowed after its siblings. The flowed entries
 * and the origins of their parents stay in the ControlSet for reflow, which therefore needs a
 * finished build.
 */
#include "ui/control_set.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

namespace calvera::ui {

namespace {

using factory = TControl* (*)(TComponent* owner);

struct row {
    control_spec spec;
    factory make;
};

// A lambda without captures converts to a plain function pointer, so each row can carry its own
// maker. The second expansion uses the same name as a member of ControlSet, so it must match one.
const row rows[] = {
#define CONTROL(kind, name, parent, caption, hint, items, value, options) \
    {{#kind, #name, #parent, caption, hint, items, value, options},       \
     [](TComponent* owner) -> TControl* { return new kind(owner); }},
#include "ui/control_set.inc"
#undef CONTROL
};


// Empty text gives no parts, but an empty part between or after separators is kept: "a||b" gives
// three parts and "a|" gives two, the last one empty.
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
    bool tabs_bottom = false;
    bool vertical = false;
    bool back = false;
    bool drop_down_list = false;
    bool kept = false;  // left out of reflow: the control refresh places it
    int cols = 0, rows = 0;
    bool has_range = false;
    int range_min = 0, range_max = 0;
    std::string at;  // at=Name: the place and size of an earlier control (alternatives share a place)
    bool has_flow = false;  // flow=x,y,bottom: where the automatic layout of the children starts
    int flow_x = 0, flow_y = 0, flow_bottom = 0;
};

int to_int(const std::string& s) { return std::stoi(s); }

// Words are separated by white space, so a list such as "@10,20,100,17" must be written without
// blanks. A word that matches nothing throws, and so does a number that std::stoi cannot read,
// which brings a mistake in the table to light on the first build.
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
            if (v.size() != 3) throw std::logic_error("bad flow " + word);
            o.has_flow = true;
            o.flow_x = to_int(v[0]);
            o.flow_y = to_int(v[1]);
            o.flow_bottom = to_int(v[2]);
        } else if (word == "hidden") {
            o.hidden = true;
        } else if (word == "+") {
            o.same_row = true;
        } else if (word == "ro") {
            o.read_only = true;
        } else if (word == "bold") {
            o.bold = true;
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

// Measures without the accelerator marks and in the control's present font, so a bold style has to
// be set before the control is sized.
int text_width(const TControl& c, const std::string& text) {
    return measure_text(*c.Font(), strip_accelerators(text)).cx;
}

// The natural size of a control that the table gives no size for.
TSize natural_size(const TControl& c, const control_spec& spec, const options& o) {
    const std::string caption = spec.caption;
    TSize s{c.Width(), c.Height()};
    if (dynamic_cast<const TLabel*>(&c) || dynamic_cast<const TStaticText*>(&c)) {
        // The height of "Xg" covers a capital and a descender, so the height depends on the font
        // and not on the caption. An empty caption still gets a width of 1.
        s = {std::max(text_width(c, caption), 1), measure_text(*c.Font(), "Xg").cy};
    } else if (dynamic_cast<const TRadioGroup*>(&c)) {
        const auto items = spec_items(spec);
        const int cols = std::max(o.cols, 1);
        int widest = 0;
        for (const auto& item : items) widest = std::max(widest, text_width(c, item));
        // Rounds up to whole rows: 5 items in 2 columns give (5 + 1) / 2 = 3 rows and a height of
        // 18 + 3 * 16 = 66.
        const int item_rows = (static_cast<int>(items.size()) + cols - 1) / cols;
        s = {std::max(cols * (widest + 22) + 12, text_width(c, caption) + 20), 18 + item_rows * item_height};
    } else if (dynamic_cast<const TCheckBox*>(&c) || dynamic_cast<const TRadioButton*>(&c)) {
        s = {text_width(c, caption) + 22, line_height};
    } else if (dynamic_cast<const TButton*>(&c)) {
        s = {std::max(75, text_width(c, caption) + 16), line_height};
    } else if (dynamic_cast<const TScrollBar*>(&c)) {
        s = o.vertical ? TSize{9, line_height} : TSize{100, 9};
    } else if (dynamic_cast<const TComboBox*>(&c)) {
        s = {120, 21};
    } else if (dynamic_cast<const TCustomEdit*>(&c)) {
        s = {64, line_height};
    }
    // A size from the table wins over the natural one, each side on its own: w=40 alone makes an
    // edit 40 by 17.
    if (o.w > 0) s.cx = o.w;
    if (o.h > 0) s.cy = o.h;
    return s;
}

// ---- layout -----------------------------------------------------------------------------------

// Flows the controls of one parent in rows, top to bottom, starting a new column when a row
// would pass the parent's bottom. A control marked "+" stays on the row of the one before it;
// a spin bar on the row sits right against the control before it.
class flow {
public:
    flow(const TWinControl& parent, const ControlSet::flow_origin& o) {
        left_ = o.left;
        top_ = o.top;
        bottom_ = o.bottom;
        col_x_ = left_;
    }

    // A flow= option gives all three values at once. Otherwise the children of a group box start
    // at x 8 and at y 16 below a caption or 8 without one, and those of other parents at 4,4. The
    // caption and client height are read here, so the parent must already have both.
    static ControlSet::flow_origin origin(const TWinControl& parent, const options& o) {
        const bool group = dynamic_cast<const TGroupBox*>(&parent) != nullptr;
        const int caption_top = group ? (parent.Caption().empty() ? 8 : 16) : 4;
        return {o.has_flow ? o.flow_x : group ? 8 : 4, o.has_flow ? o.flow_y : caption_top,
                o.has_flow ? o.flow_bottom : parent.ClientHeight() - 4};
    }

    // x_ holds the left of the next control on the row, already past the spacing: a control 64
    // wide at x 4 leaves x_ at 4 + 64 + 4 = 72. A scroll bar's Kind is read here, so apply_value
    // has to set it before the bar is placed.
    void place(TControl& c, TSize s, bool same_row) {
        const auto* bar = dynamic_cast<const TScrollBar*>(&c);
        const bool tight = bar != nullptr && bar->Kind() == sbVertical;
        if (same_row && started_) {
            // Takes the spacing back so that the bar touches its neighbour: 72 becomes 68, where
            // the control before it ends.
            if (tight) x_ -= gap + 1;
            c.SetBounds(x_, row_y_, s.cx, s.cy);
            x_ += s.cx + gap + 1;
            row_h_ = std::max(row_h_, s.cy);
        } else {
            int y = started_ ? row_y_ + row_h_ + gap : top_;
            // Only the start of a row can open a new column; a control that stays on its row never
            // wraps. The first control is placed even when it is taller than the area. With col_x_
            // at 4 and a widest row of 120 the new column starts at 134.
            if (started_ && y + s.cy > bottom_ && y > top_) {
                col_x_ += col_w_ + 10;
                col_w_ = 0;
                y = top_;
            }
            row_y_ = y;
            row_h_ = s.cy;
            c.SetBounds(col_x_, row_y_, s.cx, s.cy);
            x_ = col_x_ + s.cx + gap + 1;
            started_ = true;
        }
        // Leaves out the trailing spacing to get the width of the row: 72 - 4 - 4 = 64 for one
        // control 64 wide at x 4.
        col_w_ = std::max(col_w_, x_ - gap - 1 - col_x_);
    }

private:
    int left_ = 0, top_ = 0, bottom_ = 0;
    int col_x_ = 0, col_w_ = 0;
    int x_ = 0, row_y_ = 0, row_h_ = 0;
    bool started_ = false;
};

// ---- properties -------------------------------------------------------------------------------

void apply_value(TControl& c, const control_spec& spec, const options& o) {
    const std::string value = spec.value;
    const auto items = spec_items(spec);
    // The first matching kind takes the value: an item index for the lists, "1" for a checked box,
    // the text for an edit. Items are added before the index is set, since the index refers to
    // them.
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
        // The start value is held within the range: with range=1,10 and no value the position is
        // 1. std::clamp needs a minimum that is not above the maximum.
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

// The specs are copied out of rows once, on the first call, so the span stays valid for later use.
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

// Lays the flowed controls out again in build order, with fresh flows but the origins stored by
// the build, so a parent height changed since then does not move the column break. Fixed controls
// and those marked kept have no entry of their own in flowed_ and stay where they are.
void ControlSet::reflow() {
    std::map<const TWinControl*, flow> flows;
    for (const flowed& e : flowed_) {
        // A caption label follows the visibility of the control it belongs to; any other entry is
        // judged by itself. An entry also counts as shown when one of its alternates is, so that
        // the shared place stays reserved.
        const TControl* owner = e.labelled ? e.labelled : e.control;
        bool shown = owner->Visible();
        for (const TControl* a : e.alternates) shown = shown || a->Visible();
        if (e.labelled) e.control->SetVisible(shown);
        // A hidden entry takes no room, so what comes after it closes up. The build, by contrast,
        // gives hidden controls their room too.
        if (!shown) continue;
        auto f = flows.find(e.parent);
        if (f == flows.end()) {
            const auto o = std::find_if(origins_.begin(), origins_.end(), [&](const auto& p) { return p.first == e.parent; });
            f = flows.emplace(e.parent, flow(*e.parent, o->second)).first;
        }
        // The present size is used, not the natural one, so a size set since the build is kept.
        // The alternates then take over the place but keep their own sizes.
        f->second.place(*e.control, {e.control->Width(), e.control->Height()}, e.same_row);
        for (TControl* a : e.alternates) a->SetBounds(e.control->Left(), e.control->Top(), a->Width(), a->Height());
    }
}

// Returns nullptr for a control without a label of its own; only flowed edits and combo boxes with
// a caption get one.
TLabel* ControlSet::caption_label(const TControl* control) const {
    for (const auto& [c, label] : caption_labels_) {
        if (c == control) return label;
    }
    return nullptr;
}

// A row can refer only to rows above it, both for its parent and for at=. An unknown name throws
// and leaves the form partly built.
void build_control_set(TCustomForm& form, ControlSet& set) {
    std::map<std::string, TWinControl*> parents;
    std::map<const TWinControl*, flow> flows;
    std::map<const TControl*, std::size_t> flowed_index;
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
        if (!has_caption_label(*c) && *spec.caption != '\0') c->SetCaption(spec.caption);
        c->SetHint(spec.hint);
        apply_value(*c, spec, o);
        if (auto* w = dynamic_cast<TWinControl*>(c)) parents.emplace(spec.name, w);

        by_name.emplace(spec.name, c);
        container_options.emplace(spec.name, o);
        if (o.fixed) {
            c->SetBounds(o.left, o.top, o.width, o.height);
        } else if (!o.at.empty()) {
            const auto it = by_name.find(o.at);
            if (it == by_name.end()) throw std::logic_error("unknown place " + o.at);
            c->SetBounds(it->second->Left(), it->second->Top(), it->second->Width(), it->second->Height());
            // A flowed control takes this one along as an alternate, so reflow moves both. If the
            // earlier control is fixed, kept or itself an alternate, this one just keeps the place
            // copied from it.
            if (const auto fi = flowed_index.find(it->second); fi != flowed_index.end()) {
                set.flowed_[fi->second].alternates.push_back(c);
            }
        } else {
            auto f = flows.find(parent);
            // The flow of a parent starts with its first flowed child, by which time the parent's
            // own row has set its size and caption. The form itself has no row and falls back to
            // plain options.
            if (f == flows.end()) {
                const auto co = container_options.find(parent->Name());
                const auto origin = flow::origin(*parent, co == container_options.end() ? options{} : co->second);
                set.origins_.emplace_back(parent, origin);
                f = flows.emplace(parent, flow(*parent, origin)).first;
            }
            bool same_row = o.same_row;
            // The label takes over the "+" of the row, and the control then joins the label's row:
            // a label 30 wide at x 4 puts the control at 4 + 30 + 4 = 38.
            if (has_caption_label(*c) && *spec.caption != '\0') {
                auto* label = new TLabel(&form);
                label->SetParent(parent);
                label->SetCaption(spec.caption);
                label->SetVisible(!o.hidden);
                f->second.place(*label, natural_size(*label, control_spec{"TLabel", "", "", spec.caption, "", "", "", ""}, {}),
                                same_row);
                set.caption_labels_.emplace_back(c, label);
                set.flowed_.push_back({parent, label, same_row, c, {}});
                same_row = true;
            }
            f->second.place(*c, natural_size(*c, spec, o), same_row);
            if (!o.kept) {
                // The index is taken before the push, so it names the entry added next.
                flowed_index.emplace(c, set.flowed_.size());
                set.flowed_.push_back({parent, c, same_row, nullptr, {}});
            }
        }
        if (o.back) c->SendToBack();
        c->SetVisible(!o.hidden);
        made.push_back(c);
    }

    std::size_t i = 0;
// The cast relies on both expansions giving the same rows in the same order: the control at
// position i was created as the very kind named here.
#define CONTROL(kind, name, parent, caption, hint, items, value, options) \
    set.name = static_cast<kind*>(made.at(i++));
#include "ui/control_set.inc"
#undef CONTROL
}

}  // namespace calvera::ui

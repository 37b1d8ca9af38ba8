/*
 * Carries the behaviour shared by components and controls: named ownership, parenting, inherited
 * font and colour, layout, focus, and the link to the views that show them. The model holds the
 * state; a property setter typically returns when nothing changes, otherwise stores the value,
 * notifies the view through update_view and lets the parent Realign where space is affected. Views
 * come from the installed backend, parents before children, and input returns through the
 * _from_view methods to the event handlers. Destruction runs from the end of the lists, and
 * begin_destroy marks an object first so that nothing is arranged on its way out.
 */
#include "platform/controls_base.h"

#include "platform/controls_extra.h"
#include "platform/controls_std.h"
#include "platform/controls_text_metrics.h"
#include "platform/forms.h"

#include <algorithm>
#include <array>
#include <stdexcept>

// ---- colours and fonts -------------------------------------------------------------------

TColor ColorToRGB(TColor color) {
    // Plain colours, clNone and clDefault skip the theme and give their low 24 bits.
    if ((color & clSystemColor) != clSystemColor || color == clNone || color == clDefault) {
        return color & 0xFFFFFF;
    }
    // A light desktop theme (as R, G, B), indexed by the system colour number.
    static constexpr std::array<TColor, 25> theme = {
        RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
        RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(51, 153, 255),  RGB(255, 255, 255),
        RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(67, 78, 84),
        RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
    };
    // The low byte is the system colour number; a number beyond the table gives black.
    const auto index = static_cast<std::size_t>(color & 0xFF);
    return index < theme.size() ? theme[index] : clBlack;
}

int MulDiv(int a, int b, int c) {
    // The product is formed in 64 bits and rounded to the nearest integer, halves away from zero.
    // MulDiv(10, 96, 72) is (960 + 36) / 72 = 13, and MulDiv(-10, 96, 72) is -13. A zero divisor
    // gives -1.
    if (c == 0) return -1;
    const long long p = static_cast<long long>(a) * b;
    const long long half = (c > 0 ? c : -c) / 2;
    const bool negative = (p < 0) != (c < 0);
    const long long q = ((p < 0 ? -p : p) + half) / (c > 0 ? c : -c);
    return static_cast<int>(negative ? -q : q);
}

void TFont::SetName(const std::string& name) {
    if (name == name_) return;
    name_ = name;
    changed();
}
void TFont::SetHeight(int pixels) {
    if (pixels == height_) return;
    height_ = pixels;
    changed();
}
void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    changed();
}
void TFont::SetStyle(TFontStyles style) {
    if (style == style_) return;
    style_ = style;
    changed();
}
void TFont::Assign(const TFont& other) {
    // Between resolutions the point size is kept rather than the pixel height: 10 points assigned
    // to a font at 600 pixels per inch gives MulDiv(10, 600, 72) = 83, stored as -83 because a
    // negative height is a character height.
    const int height =
        other.pixels_per_inch_ == pixels_per_inch_ ? other.height_ : -MulDiv(other.Size(), pixels_per_inch_, 72);
    // The fields are compared and set together, so OnChange runs at most once for the whole
    // assignment.
    if (name_ == other.name_ && height_ == height && color_ == other.color_ && style_ == other.style_) return;
    name_ = other.name_;
    height_ = height;
    color_ = other.color_;
    style_ = other.style_;
    changed();
}
// The resolution is left out of the comparison.
bool TFont::SameAs(const TFont& other) const {
    return name_ == other.name_ && height_ == other.height_ && color_ == other.color_ && style_ == other.style_;
}
void TFont::changed() {
    if (OnChange) OnChange();
}

// ---- backend -----------------------------------------------------------------------------

namespace {
PlatformBackend* g_backend = nullptr;
}

PlatformBackend* platform_backend() { return g_backend; }

PlatformBackend* set_platform_backend(PlatformBackend* backend) {
    // After the swap the parameter holds the previous backend, which the caller can install again
    // later. The pointer is not owned here.
    std::swap(g_backend, backend);
    return backend;
}

TSize fallback_text_size(const TFont& font, const std::string& text) { return table_text_size(font, text); }

TSize measure_text(const TFont& font, const std::string& text) {
    return g_backend ? g_backend->measure_text(font, text) : fallback_text_size(font, text);
}

std::string strip_accelerators(const std::string& caption) {
    std::string out;
    out.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // "&File" gives "File" and "Save && Close" gives "Save & Close"; a single ampersand at the
        // end is dropped.
        if (caption[i] != '&') {
            out += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            out += '&';
            ++i;
        }
    }
    return out;
}

// ---- components --------------------------------------------------------------------------

namespace {

// Takes `item` out of `list`, which holds it at most once. Components and controls go last
// first (an owner's or a parent's destructor takes them from the end), so the search runs
// from the end: a whole form goes in time linear in its controls.
template <class T, class U>
void erase_last(std::vector<T*>& list, U* item) {
    const auto it = std::find(list.rbegin(), list.rend(), item);
    // The base of a reverse iterator lies one element further on: with b found in {a, b, c},
    // it.base() points at c and std::next(it).base() at b.
    if (it != list.rend()) list.erase(std::next(it).base());
}

}  // namespace

// self_ is a shared cell with the object's address; begin_destroy writes null into it, so whoever
// still holds the cell can see that the object is going.
TComponent::TComponent(TComponent* owner) : self_(std::make_shared<TComponent*>(this)) {
    if (owner) owner->insert(this);
}

TComponent::~TComponent() {
    // Marks the object before its components go. Each deleted component takes itself out of
    // components_ through remove, which is what ends the loop below.
    begin_destroy();
    while (!components_.empty()) delete components_.back();
    if (owner_) owner_->remove(this);
}

// Called by the destructor of each class level, so the mark is already set while the derived parts
// are torn down; repeating it changes nothing.
void TComponent::begin_destroy() {
    destroying_ = true;
    *self_ = nullptr;
}

void TComponent::SetName(const std::string& name) {
    if (name == name_) return;
    if (!name.empty() && owner_) {
        // The duplicate check comes before any change, so a throw leaves both the old name and the
        // owner's index as they were.
        TComponent* other = owner_->FindComponent(name);
        if (other && other != this) throw std::invalid_argument("A component named " + name + " already exists");
    }
    // named_ is keyed by the name, so the old entry must go while name_ still holds it.
    if (owner_ && !name_.empty()) owner_->named_.erase(name_);
    name_ = name;
    if (owner_ && !name_.empty()) owner_->named_.emplace(name_, this);
}

// at() throws for an index out of range, and a negative one becomes a huge unsigned value that
// throws too.
TComponent* TComponent::Components(int i) const { return components_.at(static_cast<std::size_t>(i)); }

TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty()) return nullptr;
    const auto it = named_.find(name);
    return it != named_.end() ? it->second : nullptr;
}

void TComponent::ChangeOwner(TComponent* owner) {
    if (owner == owner_) return;
    // Checked before leaving the present owner, so a refused move keeps the component where it is.
    if (owner && !name_.empty() && owner->FindComponent(name_)) {
        throw std::invalid_argument("A component named " + name_ + " already exists");
    }
    if (owner_) owner_->remove(this);
    if (owner) owner->insert(this);
}

void TComponent::insert(TComponent* c) {
    components_.push_back(c);
    c->owner_ = this;
    if (!c->name_.empty()) named_.emplace(c->name_, c);
}

void TComponent::remove(TComponent* c) {
    // Owners destroy their components last first, so the one going is looked for from the end.
    erase_last(components_, c);
    if (!c->name_.empty()) named_.erase(c->name_);
    c->owner_ = nullptr;
}

// ---- controls ----------------------------------------------------------------------------

TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
    // A font change from outside cuts the link to the parent's font, while one made by
    // inherit_font does not, as inheriting_ is set. Either way it passes on to the children that
    // follow this font, and from them further down. The cast is made when the handler runs, once
    // the derived object exists.
    font_->OnChange = [this] {
        if (!inheriting_) parent_font_ = false;
        FontChanged();
        if (auto* w = dynamic_cast<TWinControl*>(this)) {
            for (TControl* c : w->controls_) {
                if (c->parent_font_) c->inherit_font();
            }
        }
    };
}

TControl::~TControl() {
    begin_destroy();
    // The view goes while the control is still in its parent's lists; only then is it unlinked and
    // the gap closed.
    view_.reset();
    if (parent_) {
        erase_last(parent_->controls_, this);
        erase_last(parent_->tab_list_, this);
        // A parent being destroyed is about to lose all its children, so arranging the rest would
        // be wasted. arranged() reads parent_, which is why that is cleared last.
        if (!parent_->Destroying() && arranged()) parent_->Realign();
        parent_ = nullptr;
    }
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    // Walks up from the new parent before anything is changed; finding this control there would
    // close a loop that the upward walks could never leave.
    for (const TControl* p = parent; p; p = p->parent_) {
        if (p == this) throw std::invalid_argument("A control cannot be its own parent");
    }
    if (parent_) {
        // The views of the whole subtree are given up, since they were made under the old parent's
        // view.
        destroy_views();
        erase_last(parent_->controls_, this);
        erase_last(parent_->tab_list_, this);
        if (arranged()) parent_->Realign();
    }
    parent_ = parent;
    if (parent_) {
        parent_->controls_.push_back(this);
        if (auto* w = dynamic_cast<TWinControl*>(this)) parent_->tab_list_.push_back(w);
        // Font and colour are inherited before the views are made, so the new views start from the
        // final values.
        if (parent_font_) inherit_font();
        if (parent_color_) inherit_color();
        // A parent that only holds a ticket is itself waiting for a view; create_views then gives
        // this control a ticket to wait with.
        if (parent_->view_ || parent_->view_ticket_ != 0) {
            create_views();
            if (PlatformBackend* backend = platform_backend(); backend && view_) backend->views_made(*this);
        }
        if (arranged()) parent_->Realign();
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Clamped before the comparison, so a negative width on a control of width 0 counts as no
    // change.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    const bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    update_view(ViewProp::Bounds);
    BoundsChanged(resized);
}

void TControl::BoundsChanged(bool resized) {
    if (resized && OnResize) OnResize(this);
    // While the parent is arranging, its own SetBounds calls arrive here, and they must not start
    // another pass.
    if (parent_ && arranged() && !parent_->aligning_) parent_->Realign();
}

// The frame, the difference between outer and client width, is added back: at width 200 with
// client width 184, asking for 300 sets 316.
void TControl::SetClientWidth(int v) { SetWidth(v + (width_ - ClientWidth())); }
void TControl::SetClientHeight(int v) { SetHeight(v + (height_ - ClientHeight())); }

void TControl::SetAlign(TAlign align) {
    if (align == align_) return;
    align_ = align;
    // Runs for alNone too, because the space the control gave up must go back to its siblings.
    if (parent_) parent_->Realign();
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    // A control waiting for its view gets it as it was (hidden), then is shown as any other.
    if (visible && !view_ && view_ticket_ != 0 && parent_ && parent_->view_) make_view_now();
    visible_ = visible;
    update_view(ViewProp::Visible);
    if (parent_ && arranged()) parent_->Realign();
}

// True when the parent's layout decides the position, through this control's alignment or because
// the parent arranges all its children itself.
bool TControl::arranged() const { return align_ != alNone || (parent_ && parent_->ArrangesChildren()); }

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->parent_) {
        if (!c->visible_) return false;
    }
    return true;
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    update_view(ViewProp::Enabled);
}

void TControl::SetText(const std::string& text) {
    if (text == Text()) return;
    text_ = text;
    TextChanged();
}

void TControl::TextChanged() { update_view(ViewProp::Text); }

void TControl::FontChanged() { update_view(ViewProp::Font); }

void TControl::SetHint(const std::string& hint) {
    if (hint == hint_) return;
    hint_ = hint;
    update_view(ViewProp::Hint);
}

void TControl::SetShowHint(bool show) {
    if (show == show_hint_) return;
    show_hint_ = show;
    update_view(ViewProp::Hint);
}

void TControl::SetColor(TColor color) {
    // Comes before the equality test, so setting even the present colour cuts the link to the
    // parent's colour.
    if (!inheriting_) parent_color_ = false;
    if (color == color_) return;
    color_ = color;
    update_view(ViewProp::Color);
    if (auto* w = dynamic_cast<TWinControl*>(this)) {
        for (TControl* c : w->controls_) {
            if (c->parent_color_) c->inherit_color();
        }
    }
}

void TControl::SetParentColor(bool parent_color) {
    parent_color_ = parent_color;
    if (parent_color_ && parent_) inherit_color();
}

void TControl::SetParentFont(bool parent_font) {
    parent_font_ = parent_font;
    if (parent_font_ && parent_) inherit_font();
}

// Sets the starting values directly, with no view update, no inheritance and no passing on to
// children.
void TControl::init_color(TColor color, bool parent_color) {
    color_ = color;
    parent_color_ = parent_color;
}

void TControl::inherit_font() {
    // Assign fires the font's OnChange, which would otherwise clear parent_font_. parent_ must be
    // set; the callers check it.
    inheriting_ = true;
    font_->Assign(*parent_->font_);
    inheriting_ = false;
    parent_font_ = true;
}

void TControl::inherit_color() {
    inheriting_ = true;
    SetColor(parent_->color_);
    inheriting_ = false;
    parent_color_ = true;
}

void TControl::SetCursor(TCursor cursor) {
    if (cursor == cursor_) return;
    cursor_ = cursor;
    update_view(ViewProp::Cursor);
}

TPopupMenu* TControl::PopupMenu() const { return static_cast<TPopupMenu*>(popup_menu_.get()); }

void TControl::SetPopupMenu(TPopupMenu* menu) { popup_menu_ = menu; }

void TControl::context_menu_from_view(int screen_x, int screen_y) {
    if (TPopupMenu* menu = PopupMenu()) {
        menu->SetPopupComponent(this);
        menu->Popup(screen_x, screen_y);
    }
}

void TControl::BringToFront() {
    if (!parent_) return;
    auto& list = parent_->controls_;
    // The list order is the z-order with the front control last, so the control is taken out and
    // appended. Tab order has its own list and stays.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
    update_view(ViewProp::ZOrder);
}

void TControl::SendToBack() {
    if (!parent_) return;
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.insert(list.begin(), this);
    update_view(ViewProp::ZOrder);
}

void TControl::Repaint() { update_view(ViewProp::Repaint); }
void TControl::Invalidate() { update_view(ViewProp::Repaint); }

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::update_view(ViewProp what) const {
    // Without a view the change stays in the model, which create_view receives when the view is
    // made.
    if (view_) view_->update(what);
}

void TControl::HandleNeeded() {
    if (view_) return;
    // Climbs until an ancestor has a view or there is no parent, then makes the views from the top
    // down.
    if (parent_ && !parent_->view_) parent_->HandleNeeded();
    make_view_now();
}

namespace {

std::uint64_t last_view_ticket = 0;
bool views_wait = true;
// The control HandleNeeded makes a view for, hidden or not.
const TControl* view_asked_for = nullptr;

}  // namespace

// The first ticket is 1, so 0 can mean that a control has none. Tickets rise in the order in which
// views would have been made.
std::uint64_t next_view_ticket() { return ++last_view_ticket; }
void set_views_wait_until_shown(bool wait) { views_wait = wait; }
bool views_wait_until_shown() { return views_wait; }

void TControl::make_view_now() {
    // Saved and restored because making views can lead to another request before this one has
    // finished. The backend hears of the new views once, after the whole subtree is done.
    const TControl* saved = view_asked_for;
    view_asked_for = this;
    create_views();
    view_asked_for = saved;
    if (PlatformBackend* backend = platform_backend(); backend && view_) backend->views_made(*this);
}

// Hidden controls (forms aside) take a ticket where their view would be made and wait; so do
// all their children, which cannot have views before them. Most of a window's controls are on
// pages that are not shown, and many windows are closed again before the user shows them.
void TControl::create_views() {
    if (!view_) {
        PlatformBackend* backend = platform_backend();
        if (!backend) return;
        // A parent with neither view nor ticket has not been reached yet; this control gets its
        // turn when the parent does.
        if (parent_ && !parent_->view_ && parent_->view_ticket_ == 0) return;
        // A ticket already held is kept, so a control shown late still knows its original place in
        // the order.
        if (view_ticket_ == 0) view_ticket_ = next_view_ticket();
        // A tab control's bar shares the widget of its pages, whose stacking against it follows
        // when they were made: its pages are made with it.
        const bool waits = parent_ && (!parent_->view_ || (views_wait && !visible_ && view_asked_for != this &&
                                                           !dynamic_cast<TCustomForm*>(this) &&
                                                           !dynamic_cast<TTabControl*>(parent_) &&
                                                           !dynamic_cast<TRadioGroup*>(parent_)));
        // A waiting control skips this but still goes on to its children, which take their tickets
        // now. On a shown form, a hidden panel with a button takes a ticket, and the button, whose
        // parent has no view, takes the next one.
        if (!waits) {
            view_ = backend->create_view(*this);
            if (!view_) return;
        }
    }
    // Also runs when this control already had a view, so children still without one are reached.
    if (auto* w = dynamic_cast<TWinControl*>(this)) {
        for (TControl* c : w->controls_) c->create_views();
        // Children were made in z-order; the last made is in front, as in the model.
    }
}

void TControl::destroy_views() {
    if (auto* w = dynamic_cast<TWinControl*>(this)) {
        // Children first, so no child's view outlives the view it was made under. Clearing the
        // ticket gives the control a new place in the order when its views are made again.
        for (TControl* c : w->controls_) c->destroy_views();
    }
    view_.reset();
    view_ticket_ = 0;
}

void TControl::mouse_down_from_view(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}
void TControl::mouse_up_from_view(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}
void TControl::mouse_move_from_view(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

// ---- windowed controls -------------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // Each child's destructor takes it out of controls_, which ends the loop below; the mark keeps
    // those removals from calling Realign.
    begin_destroy();
    while (!controls_.empty()) delete controls_.back();
}

TControl* TWinControl::Controls(int i) const { return controls_.at(static_cast<std::size_t>(i)); }

TControl* TWinControl::FindChildControl(const std::string& name) const {
    if (name.empty()) return nullptr;
    // Direct children are all tested before any subtree, so a near match wins over a deeper one
    // with the same name.
    for (TControl* c : controls_) {
        if (c->Name() == name) return c;
    }
    for (TControl* c : controls_) {
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            if (TControl* found = w->FindChildControl(name)) return found;
        }
    }
    return nullptr;
}

bool TWinControl::CanFocus() const {
    if (!GetParentForm(this)) return false;
    // One hidden or disabled ancestor is enough to refuse the focus, the form included.
    for (const TControl* c = this; c; c = c->Parent()) {
        if (!c->Visible() || !c->Enabled()) return false;
    }
    return true;
}

bool TWinControl::Focused() const {
    TCustomForm* form = GetParentForm(this);
    return form && form->Active() && form->ActiveControl() == this;
}

void TWinControl::SetFocus() {
    if (!CanFocus()) return;
    TCustomForm* form = GetParentForm(this);
    // The active control is recorded before the form is activated, so the form already knows its
    // target when it gets the focus.
    form->SetActiveControl(this);
    if (!form->Active()) form->SetFocus();
    update_view(ViewProp::Focus);
}

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    const auto& tabs = Parent()->tab_list_;
    return static_cast<int>(std::find(tabs.begin(), tabs.end(), this) - tabs.begin());
}

void TWinControl::SetTabOrder(int order) {
    if (!Parent()) return;
    auto& tabs = Parent()->tab_list_;
    // Removed before the clamp, so the limit counts the other controls only: among four controls,
    // an order of 9 becomes 3, the last place.
    tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
    order = std::clamp(order, 0, static_cast<int>(tabs.size()));
    tabs.insert(tabs.begin() + order, this);
}

void TWinControl::BoundsChanged(bool resized) {
    // The parent's layout goes first, as it may change this control's size again before the
    // children are fitted into it.
    TControl::BoundsChanged(resized);
    if (resized) Realign();
}

void TWinControl::Realign() {
    // Guards against re-entry: the SetBounds calls below can lead back here through BoundsChanged.
    if (aligning_ || Destroying()) return;
    aligning_ = true;
    // r is the space still free, and each group cuts its part off in the order top, bottom, left,
    // right, client. From 400 by 300, a top bar of 30, a bottom bar of 20 and a left panel of 100
    // leave the client control 300 by 250 at (100, 30).
    TRect r = AlignRect();
    auto pick = [this](TAlign a) {
        std::vector<TControl*> v;
        for (TControl* c : controls_) {
            if (c->Align() == a && c->Visible()) v.push_back(c);
        }
        return v;
    };
    auto top = pick(alTop);
    // The present position decides the stacking, so moving a bar above another reorders them;
    // equal positions keep their order in controls_.
    std::stable_sort(top.begin(), top.end(), [](TControl* a, TControl* b) { return a->Top() < b->Top(); });
    for (TControl* c : top) {
        c->SetBounds(r.Left, r.Top, r.Width(), c->Height());
        // The height is read back after SetBounds, so the space cut off is what the control really
        // takes.
        r.Top += c->Height();
    }
    auto bottom = pick(alBottom);
    // Sorted by the lower edge, lowest first, because this group is stacked upwards from the
    // bottom.
    std::stable_sort(bottom.begin(), bottom.end(),
                     [](TControl* a, TControl* b) { return a->Top() + a->Height() > b->Top() + b->Height(); });
    for (TControl* c : bottom) {
        c->SetBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
        r.Bottom -= c->Height();
    }
    auto left = pick(alLeft);
    std::stable_sort(left.begin(), left.end(), [](TControl* a, TControl* b) { return a->Left() < b->Left(); });
    for (TControl* c : left) {
        c->SetBounds(r.Left, r.Top, c->Width(), std::max(r.Height(), 0));
        r.Left += c->Width();
    }
    auto right = pick(alRight);
    std::stable_sort(right.begin(), right.end(),
                     [](TControl* a, TControl* b) { return a->Left() + a->Width() > b->Left() + b->Width(); });
    for (TControl* c : right) {
        c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), std::max(r.Height(), 0));
        r.Right -= c->Width();
    }
    // The free space is not shared out: several client controls get the same rectangle and lie on
    // top of each other.
    for (TControl* c : pick(alClient)) c->SetBounds(r.Left, r.Top, std::max(r.Width(), 0), std::max(r.Height(), 0));
    // Runs with aligning_ still set, so a container can place its children without starting a new
    // pass; Realigned follows once the flag is cleared.
    ArrangeChildren(r);
    aligning_ = false;
    Realigned();
}

std::uint16_t TWinControl::key_down_from_view(std::uint16_t key, TShiftState shift) {
    TCustomForm* form = GetParentForm(this);
    // With KeyPreview the form's handler goes first, and a key that is 0 after it does not reach
    // the control's own. A form receiving the key itself is excluded, or its handler would run
    // twice.
    if (form && form != this && form->KeyPreview() && form->OnKeyDown) form->OnKeyDown(form, key, shift);
    if (key != 0 && OnKeyDown) OnKeyDown(this, key, shift);
    return key;
}

std::uint16_t TWinControl::key_up_from_view(std::uint16_t key, TShiftState shift) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->OnKeyUp) form->OnKeyUp(form, key, shift);
    if (key != 0 && OnKeyUp) OnKeyUp(this, key, shift);
    return key;
}

char32_t TWinControl::key_press_from_view(char32_t key) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->OnKeyPress) form->OnKeyPress(form, key);
    if (key != 0 && OnKeyPress) OnKeyPress(this, key);
    return key;
}

TCustomForm* GetParentForm(const TControl* control) {
    if (!control) return nullptr;
    while (control->Parent()) control = control->Parent();
    // The topmost ancestor is the one tested: a form without a parent returns itself, and a
    // control whose chain does not end in a form gives nullptr.
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(control));
}

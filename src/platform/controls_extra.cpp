/*
 * Implements the non-visual side of tab controls, tool bars, images, timers and menus: state lives
 * here, and a setter that really changes something tells the view or the menu's on_change hook.
 * User actions come in through methods such as tab_from_view and Click, which run the program's
 * events. Timers and pop-up menus go through the platform backend and stay idle when there is
 * none. Menu items form a tree of plain pointers, so insertion, removal and destruction must keep
 * the parent link and the parent's list in step.
 */
#include "platform/controls_extra.h"
#include "platform/controls_std.h"

#include <algorithm>
#include <stdexcept>

// ---- tab control -------------------------------------------------------------------------

TTabControl::TTabControl(TComponent* owner) : TWinControl(owner), tabs_(std::make_unique<TStrings>()) {
    init_color(clBtnFace, true);
    SetBounds(0, 0, 289, 193);
    tabs_->OnChange = [this] { tabs_changed(); };
}

void TTabControl::SetTabIndex(int v) {
    // An index past the end clears the selection instead of being clamped: with 3 tabs, 3 becomes
    // -1.
    if (v < 0 || v >= tabs_->Count()) v = -1;
    if (v == tab_index_) return;
    tab_index_ = v;
    update_view(ViewProp::ItemIndex);
}

void TTabControl::SetTabPosition(TTabPosition v) {
    if (v == tab_position_) return;
    tab_position_ = v;
    update_view(ViewProp::Style);
}

void TTabControl::tabs_changed() {
    // If the selected last tab is removed, the choice falls to the first tab: index 2 with 2 tabs
    // left becomes -1 here, then 0 below. OnChange is not run.
    if (tab_index_ >= tabs_->Count()) tab_index_ = -1;
    // The first tab added to an empty control becomes the selected one.
    if (tab_index_ < 0 && tabs_->Count() > 0) tab_index_ = 0;
    update_view(ViewProp::Tabs);
}

void TTabControl::tab_from_view(int index) {
    // Filtering before SetTabIndex keeps a stale index from the view from clearing the selection,
    // and a repeated choice from running OnChange.
    if (index < 0 || index >= tabs_->Count() || index == tab_index_) return;
    SetTabIndex(index);
    if (OnChange) OnChange(this);
}

// ---- tool bar ----------------------------------------------------------------------------

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner) {
    init_color(clBtnFace, true);
    SetBounds(0, 0, 150, 29);
    SetAlign(alTop);
}

void TToolBar::SetButtonHeight(int v) {
    if (v == button_height_) return;
    button_height_ = std::max(v, 1);
    Realign();
}

void TToolBar::ArrangeChildren(const TRect& room) {
    int x = room.Left;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible() || c->Align() != alNone) continue;
        const bool button = dynamic_cast<TButton*>(c) != nullptr || dynamic_cast<TSpeedButton*>(c) != nullptr;
        const int height = button ? button_height_ : c->Height();
        // Centres lower controls in the button height: 16 pixels in 22 gives an offset of 3. A
        // taller control would give a negative offset, so it starts at the top.
        c->SetBounds(x, room.Top + std::max((button_height_ - height) / 2, 0), c->Width(), height);
        x += c->Width();
    }
}

// ---- image -------------------------------------------------------------------------------

TImage::TImage(TComponent* owner) : TControl(owner) {
    init_color(clBtnFace, true);
    SetBounds(0, 0, 105, 105);
}

void TImage::SetStretch(bool v) {
    if (v == stretch_) return;
    stretch_ = v;
    update_view(ViewProp::Picture);
}

void TImage::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    update_view(ViewProp::Picture);
}

void TImage::SetCenter(bool v) {
    if (v == center_) return;
    center_ = v;
    update_view(ViewProp::Picture);
}

// ---- timer -------------------------------------------------------------------------------

TTimer::TTimer(TComponent* owner) : TComponent(owner) { restart(); }

TTimer::~TTimer() {
    begin_destroy();
    if (stop_) stop_();
}

void TTimer::SetInterval(int ms) {
    // Negative intervals become 0, which restart treats as stopped even while Enabled is true.
    ms = std::max(ms, 0);
    if (ms == interval_) return;
    interval_ = ms;
    restart();
}

void TTimer::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    restart();
}

// Cancels the running countdown before starting another, so there is at most one and a changed
// interval counts from now. Without a backend nothing starts, and only a later real change of
// Interval or Enabled tries again.
void TTimer::restart() {
    if (stop_) {
        stop_();
        stop_ = nullptr;
    }
    PlatformBackend* backend = platform_backend();
    if (!enabled_ || interval_ == 0 || !backend) return;
    // The callback holds a TRef, not a bare pointer, so a tick arriving after the timer's
    // destruction finds nothing to call.
    TRef<TTimer> self(this);
    stop_ = backend->start_timer(interval_, [self] {
        if (TTimer* t = self.get()) t->Tick();
    });
}

void TTimer::Tick() {
    if (enabled_ && OnTimer) OnTimer(this);
}

// ---- menus -------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
    begin_destroy();
    // Sub-items belong to their owners, so they are only detached here; a leftover parent_ would
    // dangle.
    for (TMenuItem* item : items_) item->parent_ = nullptr;
    if (parent_) {
        auto& siblings = parent_->items_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_->changed();
    }
}

TMenuItem* TMenuItem::Items(int i) const { return items_.at(static_cast<std::size_t>(i)); }

int TMenuItem::IndexOf(const TMenuItem* item) const {
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (index < 0 || index > Count()) throw std::out_of_range("Menu index out of range");
    if (!item || item == this) throw std::invalid_argument("Invalid menu item");
    // Walks up from this item to the root; accepting an ancestor would close a loop, and menu()
    // would never reach a root.
    for (const TMenuItem* p = this; p; p = p->parent_) {
        if (p == item) throw std::invalid_argument("A menu item cannot hold its own parent");
    }
    if (item->parent_) item->parent_->Remove(item);
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    changed();
}

void TMenuItem::Delete(int index) {
    // Items throws for a bad index before anything is erased.
    TMenuItem* item = Items(index);
    items_.erase(items_.begin() + index);
    item->parent_ = nullptr;
    changed();
}

void TMenuItem::Remove(TMenuItem* item) {
    const int i = IndexOf(item);
    if (i >= 0) Delete(i);
}

// Works because each deleted item takes itself out of items_ in its destructor, which is what ends
// the loop.
void TMenuItem::Clear() {
    while (!items_.empty()) delete items_.back();
}

TMenu* TMenuItem::menu() const {
    const TMenuItem* root = this;
    while (root->parent_) root = root->parent_;
    return root->menu_;
}

void TMenuItem::changed() const {
    if (Destroying()) return;
    if (TMenu* m = menu(); m && !m->Destroying() && m->on_change) m->on_change();
}

void TMenuItem::SetCaption(const std::string& v) {
    if (v == caption_) return;
    caption_ = v;
    changed();
}

void TMenuItem::SetHint(const std::string& v) {
    if (v == hint_) return;
    hint_ = v;
    changed();
}

void TMenuItem::SetShortCut(TShortCut v) {
    if (v == shortcut_) return;
    shortcut_ = v;
    changed();
}

void TMenuItem::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    changed();
}

void TMenuItem::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    changed();
}

void TMenuItem::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    changed();
}

void TMenuItem::Click() {
    if (OnClick) OnClick(this);
}

TMenu::TMenu(TComponent* owner) : TComponent(owner), root_(new TMenuItem(this)) { root_->menu_ = this; }

TMenu::~TMenu() {
    begin_destroy();
    on_change = nullptr;
}

void TPopupMenu::Popup(int x, int y) {
    TRef<TPopupMenu> self(this);
    // OnPopup runs first so the handler can still adjust the items; it may also destroy this menu,
    // hence the check after it.
    if (OnPopup) OnPopup(this);
    if (!self) return;
    if (PlatformBackend* backend = platform_backend()) backend->popup_menu(*this, x, y);
}

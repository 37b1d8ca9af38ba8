// Tab controls, images, timers and menus.
#pragma once

#include "platform/controls_base.h"
#include "platform/controls_strings.h"

#include <memory>
#include <string>
#include <vector>

class TCustomForm;

// ---- tab control -------------------------------------------------------------------------

enum TTabPosition { tpTop, tpBottom };

// A row of tabs; the pages are other controls that the program raises with BringToFront.
// Setting TabIndex from code runs nothing; a user's choice of a tab runs OnChange.
class TTabControl : public TWinControl {
public:
    explicit TTabControl(TComponent* owner);

    TStrings* Tabs() const { return tabs_.get(); }
    int TabIndex() const { return tab_index_; }
    // Outside 0..Count-1: no tab.
    void SetTabIndex(int v);
    TTabPosition TabPosition() const { return tab_position_; }
    void SetTabPosition(TTabPosition v);

    TNotifyEvent OnChange;

    void tab_from_view(int index);

private:
    void tabs_changed();

    std::unique_ptr<TStrings> tabs_;
    int tab_index_ = -1;
    TTabPosition tab_position_ = tpTop;
};

// ---- tool bar ----------------------------------------------------------------------------

// A strip along the top of its parent (Align alTop, 29 pixels high when new) that places its
// visible children in one row from the left, in the order they were added, each at its own
// width; buttons (TButton, TSpeedButton) take ButtonHeight, other controls keep theirs and are
// centred in it.
class TToolBar : public TWinControl {
public:
    explicit TToolBar(TComponent* owner);
    int ButtonHeight() const { return button_height_; }
    void SetButtonHeight(int v);
    bool ArrangesChildren() const override { return true; }

protected:
    void ArrangeChildren(const TRect& room) override;

private:
    int button_height_ = 22;
};

// ---- image -------------------------------------------------------------------------------

class TCanvas;
class TPicture;

// A picture control (105 × 105 when new). Picture and Canvas are in images.h/images.cpp:
// the canvas draws on the picture's bitmap, which it makes at the control's size of that
// moment when the picture has none.
class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    TPicture* Picture();
    TCanvas* Canvas();
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    bool Center() const { return center_; }
    void SetCenter(bool v);

private:
    bool stretch_ = false;
    bool transparent_ = false;
    bool center_ = false;
    std::shared_ptr<TPicture> picture_;
};

// ---- timer -------------------------------------------------------------------------------

// Runs OnTimer every Interval milliseconds from the event loop while Enabled.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    // Whether the event loop is counting down for it.
    bool Running() const { return static_cast<bool>(stop_); }

    TNotifyEvent OnTimer;

    // One tick, as the event loop gives it.
    void Tick();

private:
    void restart();

    int interval_ = 1000;
    bool enabled_ = true;
    std::function<void()> stop_;
};

// ---- menus -------------------------------------------------------------------------------

// Shortcut words: a virtual key plus modifier bits.
using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut ShortCut(std::uint16_t key, TShiftState shift) {
    return static_cast<TShortCut>(key | ((shift & ssShift) ? scShift : 0) | ((shift & ssCtrl) ? scCtrl : 0) |
                                  ((shift & ssAlt) ? scAlt : 0));
}

class TMenu;

// A menu entry; a caption "-" makes a separator. Its sub-items are listed in Items order.
// An item belongs to its owner (for destruction); Remove/Delete only take it out of the menu.
class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& v);
    TShortCut ShortCut() const { return shortcut_; }
    void SetShortCut(TShortCut v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    bool IsLine() const { return caption_ == "-"; }

    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int i) const;
    TMenuItem* Parent() const { return parent_; }
    int IndexOf(const TMenuItem* item) const;
    int MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }
    void Add(TMenuItem* item);
    // Throws std::out_of_range for an index outside 0..Count.
    void Insert(int index, TMenuItem* item);
    // Takes item `index` out (it is not destroyed).
    void Delete(int index);
    void Remove(TMenuItem* item);
    void Clear();  // takes out and destroys every sub-item

    TNotifyEvent OnClick;
    // Runs OnClick.
    void Click();

    // The menu this item belongs to (through its parents), or nullptr.
    TMenu* menu() const;

private:
    friend class TMenu;
    void changed() const;

    std::string caption_;
    std::string hint_;
    TShortCut shortcut_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool checked_ = false;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;  // set on a menu's root item
    std::vector<TMenuItem*> items_;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* owner);
    ~TMenu() override;
    // The invisible root; its sub-items are the menu's entries.
    TMenuItem* Items() const { return root_; }
    // Called whenever an item of the menu changes (the mirror rebuilds).
    std::function<void()> on_change;

private:
    TMenuItem* root_;
};

// The menu bar of a form (attach with TCustomForm::SetMenu).
class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* owner) : TMenu(owner) {}
};

// A pop-up menu: shown at a screen point, or by a right click on a control whose
// PopupMenu it is.
class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* owner) : TMenu(owner) {}
    // The control it was last shown for.
    TControl* PopupComponent() const { return popup_component_.get(); }
    void SetPopupComponent(TControl* c) { popup_component_ = c; }
    // Runs OnPopup and shows the menu at the screen point (when a backend shows menus).
    void Popup(int x, int y);
    TNotifyEvent OnPopup;

private:
    TRef<TControl> popup_component_;
};

// Components and controls: ownership, names, parents, geometry, visibility, colours, fonts,
// hints, z-order and the handlers every control has. Properties are read with a method
// named after them and written with Set<Name>: Ripple->Text(), FilType->SetItemIndex(3).
#pragma once

#include "platform/controls_font.h"
#include "platform/controls_types.h"
#include "platform/controls_view.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TWinControl;
class TCustomForm;
class TPopupMenu;

// ---- components --------------------------------------------------------------------------

// A component is destroyed with its owner; its name is unique among the components of the
// owner and is how a form finds its controls.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    // Throws std::invalid_argument when another component of the same owner has the name.
    void SetName(const std::string& name);

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int i) const;
    // The owned component of that name (exact, case-sensitive), or nullptr.
    TComponent* FindComponent(const std::string& name) const;
    // Passes ownership to another owner (nullptr: nobody owns it).
    void ChangeOwner(TComponent* owner);

    bool Destroying() const { return destroying_; }

    // Shared cell that holds this object's address and is cleared when it is destroyed.
    const std::shared_ptr<TComponent*>& self_cell() const { return self_; }

protected:
    // Derived destructors call this first, so that code running during the teardown of
    // children (handlers, lookups) sees the object as going away.
    void begin_destroy();

private:
    void insert(TComponent* c);
    void remove(TComponent* c);

    TComponent* owner_ = nullptr;
    std::string name_;
    std::vector<TComponent*> components_;
    // The named ones among components_, by name (names are unique among an owner's components).
    std::unordered_map<std::string, TComponent*> named_;
    std::shared_ptr<TComponent*> self_;
    bool destroying_ = false;
};

// A pointer that reads as nullptr once the component is destroyed.
template <class T>
class TRef {
public:
    TRef() = default;
    TRef(T* p) : cell_(p ? p->self_cell() : nullptr) {}  // NOLINT: implicit on purpose
    T* get() const { return cell_ && *cell_ ? static_cast<T*>(*cell_) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::shared_ptr<TComponent*> cell_;
};

// The next of the increasing stamps that order the making of views (TControl::ViewTicket):
// also taken by a view for parts of its widget that it makes later, at that moment.
std::uint64_t next_view_ticket();
// Whether hidden controls wait for their views until first shown (the program's way), or
// every control of a shown form has one at once. Tests compare the two.
void set_views_wait_until_shown(bool wait);
bool views_wait_until_shown();

// The owned component of that name and kind, or nullptr.
template <class T>
T* find_component(const TComponent* owner, const std::string& name) {
    return owner ? dynamic_cast<T*>(owner->FindComponent(name)) : nullptr;
}

// ---- controls ----------------------------------------------------------------------------

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    // ---- parent and geometry (pixels, relative to the parent's client area)
    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
    // The inner size; equals the outer size except for forms (their frame) and group boxes.
    virtual int ClientWidth() const { return width_; }
    virtual int ClientHeight() const { return height_; }
    virtual void SetClientWidth(int v);
    virtual void SetClientHeight(int v);
    // The client area, in the control's own coordinates.
    virtual TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    // ---- visibility: the control's own flag, whatever its parents are
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible itself and through every parent.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // ---- text: Caption and Text are one property, as in the form library
    virtual std::string Text() const { return text_; }
    virtual void SetText(const std::string& text);
    std::string Caption() const { return Text(); }
    void SetCaption(const std::string& text) { SetText(text); }

    // ---- hints, colours, fonts, cursor
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);
    bool ShowHint() const { return show_hint_; }
    void SetShowHint(bool show);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool ParentColor() const { return parent_color_; }
    void SetParentColor(bool parent_color);
    TFont* Font() const { return font_.get(); }
    bool ParentFont() const { return parent_font_; }
    void SetParentFont(bool parent_font);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    // The pop-up menu a right click on the control shows, or nullptr.
    TPopupMenu* PopupMenu() const;
    void SetPopupMenu(TPopupMenu* menu);

    // ---- z-order among the parent's children (last = front); forms: among the forms
    virtual void BringToFront();
    virtual void SendToBack();

    // ---- painting
    virtual void Repaint();
    virtual void Invalidate();
    void Refresh() { Repaint(); }

    // ---- events
    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnResize;

    // Runs OnClick (what a click on the control does).
    virtual void Click();

    // ---- mirror
    ControlView* View() const { return view_.get(); }
    // Makes views for this control and its children when a backend exists and the parent
    // (or, for a form, the form itself) is on screen. Forms do this when first shown. A
    // hidden control gets its view here too, its hidden children still wait (see ViewTicket).
    void HandleNeeded();
    bool HandleAllocated() const { return view_ != nullptr; }
    // A hidden control inside a form's views has no view of its own until it is first shown
    // or its view is asked for; its ticket records when its view would have been made had
    // every control had one from the start (0: never, since the last destroy_views). Views
    // and their widgets keep the order of their tickets where the order shows (tab order).
    std::uint64_t ViewTicket() const { return view_ticket_; }

    // Mouse input from the mirror, in control coordinates.
    void mouse_down_from_view(TMouseButton button, TShiftState shift, int x, int y);
    void mouse_up_from_view(TMouseButton button, TShiftState shift, int x, int y);
    void mouse_move_from_view(TShiftState shift, int x, int y);
    // A right click asked for the control's pop-up menu at a screen point.
    void context_menu_from_view(int screen_x, int screen_y);

protected:
    void update_view(ViewProp what) const;
    // The text was stored; derived kinds fire their change events or resize here.
    virtual void TextChanged();
    virtual void FontChanged();
    virtual void BoundsChanged(bool resized);
    // Default colour and whether it follows the parent, for kinds that differ.
    void init_color(TColor color, bool parent_color);
    void store_text(const std::string& text) { text_ = text; }
    // Sets the visibility flag alone: no view update, no layout.
    void store_visible(bool visible) { visible_ = visible; }
    void create_views();
    void destroy_views();

    std::string text_;

private:
    friend class TWinControl;
    // Whether the parent lays this control out (it is aligned, or the parent arranges all).
    bool arranged() const;
    // The view now, hidden or not (HandleNeeded).
    void make_view_now();
    std::uint64_t view_ticket_ = 0;
    void inherit_font();
    void inherit_color();

    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    bool visible_ = true;
    bool enabled_ = true;
    std::string hint_;
    bool show_hint_ = false;
    TColor color_ = clBtnFace;
    bool parent_color_ = false;
    std::unique_ptr<TFont> font_;
    bool parent_font_ = true;
    bool inheriting_ = false;
    TCursor cursor_ = crDefault;
    TRef<TComponent> popup_menu_;
    std::unique_ptr<ControlView> view_;
};

// A control that holds other controls and can take the keyboard focus.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    // Children in z-order: 0 is the back, the last is the front.
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int i) const;
    // The child (at any depth) of that name, or nullptr.
    TControl* FindChildControl(const std::string& name) const;

    // Focus: a request on a control that cannot take the focus (hidden, disabled, or on a
    // hidden form) does nothing.
    bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return tab_stop_; }
    void SetTabStop(bool v) { tab_stop_ = v; }

    // Lays out the aligned children in AlignRect.
    void Realign();
    // The part of the client area that aligned children fill (a captioned group box keeps its
    // caption line out of it).
    virtual TRect AlignRect() const { return ClientRect(); }
    // True for containers that place every child themselves (tool bars): a child added,
    // shown, hidden or resized then re-runs Realign.
    virtual bool ArrangesChildren() const { return false; }

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // Key input from the mirror: the form's handler first when it previews keys, then the
    // control's own. Returns the key as the handlers left it (0: swallowed).
    std::uint16_t key_down_from_view(std::uint16_t key, TShiftState shift);
    std::uint16_t key_up_from_view(std::uint16_t key, TShiftState shift);
    char32_t key_press_from_view(char32_t key);

protected:
    void BoundsChanged(bool resized) override;
    // After every Realign (the aligned children have their places).
    virtual void Realigned() {}
    // Runs at the end of Realign with the room the aligned children left.
    virtual void ArrangeChildren(const TRect& /*room*/) {}

private:
    friend class TControl;
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tab_list_;
    bool tab_stop_ = true;
    bool aligning_ = false;
};

// The form that (at any depth) holds the control, or nullptr.
TCustomForm* GetParentForm(const TControl* control);

// The label text with the accelerator marks removed: "&&" shows as "&", a single "&" is dropped.
std::string strip_accelerators(const std::string& caption);

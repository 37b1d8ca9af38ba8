// Internal to the Qt mirror: the view base class and the conversions at the widget boundary.
#pragma once

#include "platform/controls.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>

inline QString qstr(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string ustr(const QString& s) { return s.toUtf8().toStdString(); }
QColor to_qcolor(TColor color);
QFont to_qfont(const TFont& font);

// One widget mirroring one control. The view copies model state to the widget (with the
// widget's signals blocked), and turns user input on the widget into calls of the model's
// setters, after which it copies the model state back (a handler may have changed it).
class QtView : public QObject, public ControlView {
public:
    QtView(TControl& model, QWidget* widget);
    ~QtView() override;

    void update(ViewProp what) override;
    QWidget* widget() const { return widget_; }
    // The widget that holds the children's widgets.
    virtual QWidget* container() const { return widget_; }
    TControl& model() const { return model_; }
    // Copies every property to the widget.
    void sync_all();
    // sync_all, or for a control that is not on screen (hidden itself or inside a view still
    // waiting) only what is copied while hidden: the rest waits until the control is shown.
    void sync_or_wait();
    // Copies what waited, then brings up the visible children that wait; nothing if none.
    void bring_up();

protected:
    // Kind-specific properties; the base handles geometry, visibility, enabling, hints,
    // colours, fonts, cursor, z-order, focus and repaint.
    virtual void update_kind(ViewProp /*what*/) {}
    // True for kinds whose widget may wait, while hidden, for the properties that are not
    // copied_while_hidden: those copy model state alone, so copied once when the control is
    // shown they leave the widget as copying every change would.
    virtual bool waits_while_hidden() const { return false; }
    // What a waiting view still copies at once: the widget's place, size, visibility and
    // enabling, its tip and cursor, and its stacking among its siblings.
    virtual bool copied_while_hidden(ViewProp what) const;
    virtual void apply_bounds();
    virtual void apply_colors();
    // Runs `input` (a call into the model for a user action) and then re-syncs `what`.
    template <class F>
    void from_user(F&& input, ViewProp what) {
        TRef<TControl> alive(&model_);
        QPointer<QObject> self(this);
        input();
        if (alive && self) update(what);
    }
    // Watches a (sub-)widget for mouse, key and focus input.
    void watch(QWidget* w);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A point of a watched (sub-)widget in the control's coordinates (a form's: its client area).
    virtual QPoint to_model(QWidget* source, QPoint p) const;
    // The widget whose entering and leaving are the control's (a form's: its client area).
    virtual QWidget* mouse_area() const { return widget_; }

    bool syncing_ = false;  // set while copying model state into the widget
    bool colour_is_base_ = false;  // the colour fills the text area (edits, lists)
    bool click_on_release_ = false;  // a left click on the widget runs the model's Click

private:
    TControl& model_;
    QPointer<QWidget> widget_;
    bool left_pressed_ = false;
    // A button was pressed on this control itself: Qt sends the release to it, also over a
    // child that appeared under the pointer meanwhile (a graph's cursor line).
    bool holds_mouse_ = false;
    bool dying_ = false;
    bool waiting_ = false;  // properties not copied_while_hidden are still to be copied

    enum class SyncPart { all, while_hidden, waited };
    void sync_part(SyncPart part);
    // The parent's widget shows the model's state (no parent view counts as shown).
    bool parent_brought_up() const;
};

// Records when `widget` would have been made had every control had its view from the start
// (a view ticket, TControl::ViewTicket); parts of a view's widget without one of their own
// count as made with it. The window's tab order follows these tickets.
void set_widget_ticket(QWidget* widget, std::uint64_t ticket);

class QMenu;
// Fills a Qt menu with the visible sub-items of a menu item (recursively); choosing an
// entry runs the item's Click.
void fill_qt_menu(QMenu* menu, const TMenuItem& item);

// Blocks the widget's signals and marks the view as syncing for a scope.
class SyncScope {
public:
    SyncScope(bool& flag, QObject* object) : flag_(flag), old_(flag), blocked_(object->blockSignals(true)), object_(object) {
        flag_ = true;
    }
    ~SyncScope() {
        object_->blockSignals(blocked_);
        flag_ = old_;
    }
    SyncScope(const SyncScope&) = delete;
    SyncScope& operator=(const SyncScope&) = delete;

private:
    bool& flag_;
    bool old_;
    bool blocked_;
    QObject* object_;
};

// The control's view with every property copied (see QtView::sync_or_wait), or nullptr.
QtView* brought_up_view(const TControl* control);
// The widget that a new child of `control`'s parent goes into, or nullptr.
QWidget* parent_container(const TControl& control);
// Views of the standard controls (nullptr for kinds that are not shown).
std::unique_ptr<ControlView> make_control_view(TControl& control);

// The Qt backend of the control model and the views of forms.
#include "platform/qt_mirror.h"
#include "platform/controls_text_metrics.h"

#include "platform/controls_dialogs.h"
#include "platform/qt_canvas.h"
#include "platform/qt_canvas_internal.h"
#include "platform/qt_mirror_views.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

// ---- conversions -------------------------------------------------------------------------

QColor to_qcolor(TColor color) {
    const TColor c = ColorToRGB(color);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QFont to_qfont(const TFont& font) {
    install_font_substitutions();
    QFont f(qstr(font.Name()));
    f.setPixelSize(font_pixel_size(font));
    f.setBold((font.Style() & fsBold) != 0);
    f.setItalic((font.Style() & fsItalic) != 0);
    f.setUnderline((font.Style() & fsUnderline) != 0);
    f.setStrikeOut((font.Style() & fsStrikeOut) != 0);
    // The form library draws text unkerned; so does the glyph-table model.
    f.setKerning(false);
    return f;
}

void install_font_substitutions() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const std::string& name : substituted_font_names()) {
        QStringList faces;
        for (const std::string& face : font_substitutes(name)) faces << qstr(face);
        QFont::insertSubstitutions(qstr(name), faces);
    }
}

namespace {

TShiftState shift_of(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    TShiftState s = 0;
    if (mods & Qt::ShiftModifier) s |= ssShift;
    if (mods & Qt::ControlModifier) s |= ssCtrl;
    if (mods & Qt::AltModifier) s |= ssAlt;
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

bool button_of(Qt::MouseButton b, TMouseButton& out) {
    switch (b) {
        case Qt::LeftButton: out = mbLeft; return true;
        case Qt::RightButton: out = mbRight; return true;
        case Qt::MiddleButton: out = mbMiddle; return true;
        default: return false;
    }
}

// The virtual key code of a Qt key, or 0 for keys the program never looks at.
std::uint16_t virtual_key(int key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return static_cast<std::uint16_t>(key);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<std::uint16_t>(112 + (key - Qt::Key_F1));
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Delete: return VK_DELETE;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        default: return 0;
    }
}

// Marks widgets whose input some view handles.
constexpr const char* watched_property = "calvera_watched";

// True when a mouse event at `pos` of `source` was first meant for a watched widget inside
// it, and has only been passed up to `source` because that widget ignored it. Each control
// sees a mouse event once, as the form library delivers it to the window under the mouse.
bool passed_up_from_child(QWidget* source, QPoint pos) {
    for (QWidget* w = source->childAt(pos); w && w != source; w = w->parentWidget()) {
        if (w->property(watched_property).isValid()) return true;
    }
    return false;
}

// Key events go to the focused control; Qt passes keys that a widget ignored up to its
// parents, which then must not see them again.
bool key_meant_for(QWidget* source) {
    QWidget* focus = source->window()->focusWidget();
    if (!focus || focus == source || !source->isAncestorOf(focus)) return true;
    for (QWidget* w = focus; w && w != source; w = w->parentWidget()) {
        if (w->property(watched_property).isValid()) return false;
    }
    return true;
}

Qt::CursorShape cursor_shape(TCursor c) {
    switch (c) {
        case crHourGlass: return Qt::WaitCursor;
        case crHandPoint: return Qt::PointingHandCursor;
        case crCross: return Qt::CrossCursor;
        case crIBeam: return Qt::IBeamCursor;
        default: return Qt::ArrowCursor;
    }
}

// A registered picture (Screen()->SetCursors) or the standard shape.
QCursor qt_cursor(TCursor c) {
    if (const CursorPicture* picture = Screen()->Cursors(c)) {
        int width = 0;
        for (const std::string& row : picture->rows) width = std::max(width, static_cast<int>(row.size()));
        QImage image(std::max(width, 1), std::max(static_cast<int>(picture->rows.size()), 1),
                     QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (std::size_t y = 0; y < picture->rows.size(); ++y) {
            const std::string& row = picture->rows[y];
            for (std::size_t x = 0; x < row.size(); ++x) {
                if (row[x] == '#') image.setPixel(static_cast<int>(x), static_cast<int>(y), qRgba(0, 0, 0, 255));
                if (row[x] == '.') image.setPixel(static_cast<int>(x), static_cast<int>(y), qRgba(255, 255, 255, 255));
            }
        }
        return QCursor(QPixmap::fromImage(image), picture->hot_x, picture->hot_y);
    }
    return QCursor(cursor_shape(c));
}

// True when raising `widgets` one after another would change nothing: they are the last
// children of one parent, in this order, and that parent's window is not made yet. Raising a
// widget moves it to the end of its parent's children, so raising the last children in their
// own order puts each back where it was; under a window that is not made there is nothing to
// restack or repaint, and the z-order notices it would send are read by no view. This is how
// every control's widget meets its siblings while a window builds its widgets (each raise
// moving its own earlier siblings made that quadratic in a box's controls).
bool stacked_in_order(const std::vector<QWidget*>& widgets) {
    if (widgets.empty()) return true;
    QWidget* parent = widgets.front()->parentWidget();
    if (!parent || parent->testAttribute(Qt::WA_WState_Created)) return false;
    const QObjectList& children = parent->children();
    if (children.size() < static_cast<qsizetype>(widgets.size())) return false;
    const qsizetype first = children.size() - static_cast<qsizetype>(widgets.size());
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        if (children[first + static_cast<qsizetype>(i)] != widgets[i]) return false;
    }
    return true;
}

constexpr const char* ticket_property = "calvera_ticket";

// Whether the Tab key can move the focus to `w`: only those widgets' order in the window's focus
// chain shows.
bool takes_tab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy(); }

std::uint64_t widget_ticket(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(ticket_property);
        if (v.isValid()) return v.toULongLong();
        if (w->isWindow()) break;
    }
    return 0;
}

// Qt puts every widget at the end of its window's focus chain when it is made, so the tab order
// is the order widgets were made in. A control's view may be made later than it would have been
// had every control had one from the start (it waited, hidden); its widgets are moved to where
// they would have stood, so the tab order is the same either way.
void order_focus_chain(QWidget* window) {
    std::vector<std::pair<std::uint64_t, QWidget*>> chain;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (takes_tab(w)) chain.emplace_back(widget_ticket(w), w);
    }
    auto sorted = chain;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t first_moved = 0;
    while (first_moved < chain.size() && chain[first_moved].second == sorted[first_moved].second) ++first_moved;
    if (first_moved == chain.size()) return;
    // Qt moves a widget in the chain together with a child whose focus it takes (the line edit
    // of an editable combo box), as if they stood side by side. They need not (that child is made
    // when the box is first shown), so while widgets move, such children pass on no focus; they
    // take none from Tab either way.
    std::vector<std::pair<QWidget*, QPointer<QWidget>>> passing;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (QWidget* proxy = w->focusProxy(); proxy && proxy->isAncestorOf(w)) passing.emplace_back(w, proxy);
    }
    for (const auto& [w, proxy] : passing) w->setFocusProxy(nullptr);
    for (std::size_t i = std::max<std::size_t>(first_moved, 1); i < sorted.size(); ++i) {
        QWidget::setTabOrder(sorted[i - 1].second, sorted[i].second);
    }
    for (const auto& [w, proxy] : passing) w->setFocusProxy(proxy);
}

}  // namespace

void set_widget_ticket(QWidget* widget, std::uint64_t ticket) {
    widget->setProperty(ticket_property, QVariant::fromValue<qulonglong>(ticket));
}

// ---- the view base -----------------------------------------------------------------------

QtView::QtView(TControl& model, QWidget* widget) : model_(model), widget_(widget) { watch(widget); }

QtView::~QtView() {
    // The control is going away: whatever the widgets report while they are torn down
    // must not reach it.
    dying_ = true;
    syncing_ = true;
    if (widget_) {
        widget_->removeEventFilter(this);
        delete widget_.data();
    }
}

void QtView::watch(QWidget* w) {
    w->installEventFilter(this);
    w->setProperty(watched_property, true);
    w->setMouseTracking(true);
    // Pop-up menus are the program's own (attached through the model), never the widget's.
    w->setContextMenuPolicy(Qt::NoContextMenu);
}

namespace {

constexpr ViewProp sync_order[] = {ViewProp::Font, ViewProp::Color, ViewProp::Bounds, ViewProp::Enabled, ViewProp::Hint,
                                   ViewProp::Cursor, ViewProp::Text, ViewProp::Style, ViewProp::Items, ViewProp::ItemIndex,
                                   ViewProp::Checked, ViewProp::Range, ViewProp::Position, ViewProp::Columns,
                                   ViewProp::ReadOnly, ViewProp::Selection, ViewProp::Cells, ViewProp::Tabs,
                                   ViewProp::FormStyle, ViewProp::WindowState, ViewProp::Menu, ViewProp::Picture,
                                   ViewProp::ZOrder, ViewProp::Visible};

}  // namespace

void QtView::sync_all() { sync_part(SyncPart::all); }

void QtView::sync_part(SyncPart part) {
    for (ViewProp p : sync_order) {
        if (part != SyncPart::all && copied_while_hidden(p) != (part == SyncPart::while_hidden)) continue;
        if (p == ViewProp::Color) {
            // The font step has just applied the colours (the text colour is the font's), and
            // no view's own font step touches a palette or a colour: the same palette again
            // would only be resolved against the parent's and found equal. The view's own part
            // of the colour step still runs.
            if (!widget_) continue;
            SyncScope scope(syncing_, widget_);
            update_kind(p);
            continue;
        }
        update(p);
    }
}

bool QtView::copied_while_hidden(ViewProp what) const {
    switch (what) {
        case ViewProp::Font:
        case ViewProp::Color:
        case ViewProp::Text:
        case ViewProp::Style:
        case ViewProp::Items:
        case ViewProp::ItemIndex:
        case ViewProp::Checked:
        case ViewProp::Range:
        case ViewProp::Position:
        case ViewProp::Columns:
        case ViewProp::ReadOnly:
        case ViewProp::Selection:
        case ViewProp::Cells:
        case ViewProp::Tabs:
        case ViewProp::Picture: return false;
        default: return true;
    }
}

bool QtView::parent_brought_up() const {
    const TWinControl* parent = model_.Parent();
    const auto* v = parent ? dynamic_cast<const QtView*>(parent->View()) : nullptr;
    return v == nullptr || !v->waiting_;
}

// Most of a window's controls are on pages and panels that are not shown when it opens (the
// main window shows about one in ten); their fonts, palettes, texts and items are copied when
// they are first shown, or when a widget is asked for (qt_widget).
void QtView::sync_or_wait() {
    if (waits_while_hidden() && !(model_.Visible() && parent_brought_up())) {
        waiting_ = true;
        sync_part(SyncPart::while_hidden);
        return;
    }
    sync_all();
}

void QtView::bring_up() {
    if (!waiting_) return;
    waiting_ = false;
    sync_part(SyncPart::waited);
    // Children in model order, each before its parent's widget is shown (the caller shows it).
    if (const auto* w = dynamic_cast<const TWinControl*>(&model_)) {
        for (int i = 0; i < w->ControlCount(); ++i) {
            const TControl* c = w->Controls(i);
            auto* v = dynamic_cast<QtView*>(c->View());
            if (v && v->waiting_ && c->Visible()) v->bring_up();
        }
    }
}

void QtView::apply_bounds() { widget_->setGeometry(model_.Left(), model_.Top(), model_.Width(), model_.Height()); }

void QtView::apply_colors() {
    QPalette p = widget_->palette();
    p.setColor(colour_is_base_ ? QPalette::Base : QPalette::Window, to_qcolor(model_.Color()));
    // The font colour for an enabled control; a disabled one shows its text in the theme's grey,
    // as the form library draws it, so that a command that cannot be used looks it.
    const QColor text = to_qcolor(model_.Font()->Color());
    const QColor disabled = to_qcolor(clGrayText);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Active, role, text);
        p.setColor(QPalette::Inactive, role, text);
        p.setColor(QPalette::Disabled, role, disabled);
    }
    widget_->setPalette(p);
}

void QtView::update(ViewProp what) {
    if (!widget_) return;
    if (waiting_) {
        if (what == ViewProp::Visible && model_.Visible() && parent_brought_up()) {
            bring_up();
        } else if (!copied_while_hidden(what)) {
            return;
        }
    }
    SyncScope scope(syncing_, widget_);
    switch (what) {
        case ViewProp::Bounds: apply_bounds(); break;
        case ViewProp::Visible: widget_->setVisible(model_.Visible()); break;
        case ViewProp::Enabled: widget_->setEnabled(model_.Enabled()); break;
        case ViewProp::Hint:
            widget_->setToolTip(model_.ShowHint() && Application()->ShowHint() ? qstr(model_.Hint()) : QString());
            break;
        case ViewProp::Color: apply_colors(); break;
        case ViewProp::Font:
            widget_->setFont(to_qfont(*model_.Font()));
            apply_colors();
            break;
        case ViewProp::Cursor:
            if (model_.Cursor() == crDefault) {
                widget_->unsetCursor();
            } else {
                widget_->setCursor(qt_cursor(model_.Cursor()));
            }
            break;
        case ViewProp::ZOrder:
            if (const TWinControl* parent = model_.Parent()) {
                // Raise every sibling's widget in model order, the last ends in front. This
                // view may still be in the making (not yet the control's view).
                std::vector<QWidget*> order;
                order.reserve(static_cast<std::size_t>(parent->ControlCount()));
                for (int i = 0; i < parent->ControlCount(); ++i) {
                    const TControl* sibling = parent->Controls(i);
                    auto* v = sibling == &model_ ? this : dynamic_cast<QtView*>(sibling->View());
                    if (v && v->widget_) order.push_back(v->widget_);
                }
                if (!stacked_in_order(order)) {
                    for (QWidget* w : order) w->raise();
                }
            }
            break;
        case ViewProp::Focus: widget_->setFocus(Qt::OtherFocusReason); break;
        case ViewProp::Repaint: widget_->update(); break;
        default: break;
    }
    update_kind(what);
}

QPoint QtView::to_model(QWidget* source, QPoint p) const {
    return source == widget_ ? p : source->mapTo(widget_, p);
}

bool QtView::eventFilter(QObject* watched, QEvent* event) {
    auto* source = qobject_cast<QWidget*>(watched);
    if (!source || !widget_ || dying_) return false;
    TRef<TControl> alive(&model_);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            TMouseButton b;
            if (!button_of(me->button(), b)) return false;
            const bool held_release = event->type() == QEvent::MouseButtonRelease && holds_mouse_;
            if (!held_release && passed_up_from_child(source, me->position().toPoint())) return false;
            const QPoint p = to_model(source, me->position().toPoint());
            const TShiftState s = shift_of(me->modifiers(), me->buttons() | me->button());
            if (event->type() == QEvent::MouseButtonPress) {
                holds_mouse_ = true;
                if (b == mbLeft) left_pressed_ = true;
                model_.mouse_down_from_view(b, s, p.x(), p.y());
                return !alive;
            }
            if (me->buttons() == Qt::NoButton) holds_mouse_ = false;
            model_.mouse_up_from_view(b, s, p.x(), p.y());
            if (!alive) return true;
            const bool inside = QRect(QPoint(0, 0), widget_->size()).contains(p);
            if (b == mbLeft && left_pressed_ && inside && click_on_release_) {
                left_pressed_ = false;
                model_.Click();
                if (!alive) return true;
            }
            if (b == mbLeft) left_pressed_ = false;
            if (b == mbRight && inside && model_.PopupMenu()) {
                const QPoint g = me->globalPosition().toPoint();
                model_.context_menu_from_view(g.x(), g.y());
            }
            return !alive;
        }
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (passed_up_from_child(source, me->position().toPoint())) return false;
            const QPoint p = to_model(source, me->position().toPoint());
            model_.mouse_move_from_view(shift_of(me->modifiers(), me->buttons()), p.x(), p.y());
            return !alive;
        }
        case QEvent::Enter:
            if (source == mouse_area() && model_.OnMouseEnter) model_.OnMouseEnter(&model_);
            return !alive;
        case QEvent::Leave:
            if (source == mouse_area() && model_.OnMouseLeave) model_.OnMouseLeave(&model_);
            return !alive;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* control = dynamic_cast<TWinControl*>(&model_);
            if (!control || !key_meant_for(source)) return false;
            auto* ke = static_cast<QKeyEvent*>(event);
            const std::uint16_t vk = virtual_key(ke->key());
            const TShiftState s = shift_of(ke->modifiers(), Qt::NoButton);
            if (event->type() == QEvent::KeyRelease) {
                if (vk != 0 && control->key_up_from_view(vk, s) == 0) return true;
                return !alive;
            }
            if (vk != 0 && control->key_down_from_view(vk, s) == 0) return true;
            if (!alive) return true;
            const QList<uint> chars = ke->text().toUcs4();
            if (!chars.isEmpty() && control->key_press_from_view(chars.front()) == 0) return true;
            return !alive;
        }
        case QEvent::FocusIn:
            if (auto* control = dynamic_cast<TWinControl*>(&model_); control && !syncing_) {
                if (TCustomForm* form = GetParentForm(control); form && form != control) {
                    form->SetActiveControl(control);
                }
            }
            return !alive;
        default: return false;
    }
}

QWidget* parent_container(const TControl& control) {
    const TWinControl* parent = control.Parent();
    auto* v = parent ? dynamic_cast<QtView*>(parent->View()) : nullptr;
    return v ? v->container() : nullptr;
}

// ---- menus -------------------------------------------------------------------------------

namespace {

QKeySequence key_sequence(TShortCut shortcut) {
    if (shortcut == 0) return {};
    int key = shortcut & 0x0FFF;
    if (key >= 112 && key <= 123) key = Qt::Key_F1 + (key - 112);  // function keys
    int mods = 0;
    if (shortcut & scShift) mods |= Qt::SHIFT;
    if (shortcut & scCtrl) mods |= Qt::CTRL;
    if (shortcut & scAlt) mods |= Qt::ALT;
    return QKeySequence(key | mods);
}

void add_item(QWidget* menu, const TMenuItem& item);

}  // namespace

void fill_qt_menu(QMenu* menu, const TMenuItem& item) {
    for (int i = 0; i < item.Count(); ++i) add_item(menu, *item.Items(i));
}

namespace {

void add_item(QWidget* target, const TMenuItem& item) {
    if (!item.Visible()) return;
    auto* menu = qobject_cast<QMenu*>(target);
    auto* bar = qobject_cast<QMenuBar*>(target);
    if (item.IsLine()) {
        if (menu) menu->addSeparator();
        if (bar) bar->addSeparator();
        return;
    }
    if (item.Count() > 0) {
        auto* sub = new QMenu(qstr(item.Caption()), target);
        sub->setEnabled(item.Enabled());
        sub->setToolTipsVisible(false);
        fill_qt_menu(sub, item);
        if (menu) menu->addMenu(sub);
        if (bar) bar->addMenu(sub);
        return;
    }
    auto* action = new QAction(qstr(item.Caption()), target);
    action->setEnabled(item.Enabled());
    action->setStatusTip(qstr(item.Hint()));
    action->setShortcut(key_sequence(item.ShortCut()));
    action->setCheckable(item.Checked());
    action->setChecked(item.Checked());
    TRef<TMenuItem> ref(const_cast<TMenuItem*>(&item));
    QObject::connect(action, &QAction::triggered, action, [ref] {
        if (TMenuItem* i = ref.get()) i->Click();
    });
    target->addAction(action);
}

}  // namespace

// ---- forms -------------------------------------------------------------------------------

namespace {

class FormView;

class FormWidget : public QWidget {
public:
    explicit FormWidget(FormView& view) : QWidget(nullptr, Qt::Window), view_(&view) {}
    void detach() { view_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    FormView* view_;
};

// The window flags a form decides: the kind of window, no frame, stay on top.
constexpr Qt::WindowFlags form_window_flags = Qt::WindowType_Mask | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

QWidget* shown_window_of(const TCustomForm* f) {
    if (!f || !f->Visible()) return nullptr;
    auto* v = dynamic_cast<QtView*>(f->View());
    QWidget* w = v ? v->widget() : nullptr;
    return w && w->isVisible() ? w->window() : nullptr;
}

// The window on the screen that a dialog opened now belongs to: the form that owns the
// dialog when it is shown, else the active form, else the main form; never `except`.
QWidget* opener_window(const TComponent* owner, const TCustomForm* except) {
    for (const TComponent* c = owner; c; c = c->Owner()) {
        if (const auto* f = dynamic_cast<const TCustomForm*>(c)) {
            if (f != except) {
                if (QWidget* w = shown_window_of(f)) return w;
            }
            break;
        }
    }
    const TCustomForm* candidates[] = {Screen()->ActiveForm(), Application()->MainForm()};
    for (const TCustomForm* f : candidates) {
        if (f == except) continue;
        if (QWidget* w = shown_window_of(f)) return w;
    }
    return nullptr;
}

bool stays_on_top(const QWidget* w) { return w && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }


class FormView : public QtView {
public:
    explicit FormView(TCustomForm& form) : QtView(form, new FormWidget(*this)), form_(form) {
        client_ = make_form_client_widget(form, widget());  // shows the retained image
        client_->setAutoFillBackground(true);
        widget()->setAutoFillBackground(true);
        watch(client_);
    }

    ~FormView() override {
        static_cast<FormWidget*>(widget())->detach();
        if (sub_) {
            // The window goes with the view; the frame's area must not keep an empty frame.
            sub_->removeEventFilter(this);
            widget()->setParent(nullptr);
            delete sub_.data();
        }
    }

    QWidget* container() const override { return client_; }
    QMdiArea* area() const { return area_; }

    // The bar is also rebuilt from inside the handler of one of its own items (Save As adds the
    // file to the File menu's recent list). Qt still writes to the triggered item's menu after
    // the handler returns, so the old bar is only hidden here and goes once the event loop has
    // it again; deleting it at once let that write land in freed memory.
    void rebuild_menu() {
        if (bar_) {
            bar_->hide();
            bar_->setParent(nullptr);
            bar_->deleteLater();
        }
        bar_ = nullptr;
        if (TMainMenu* menu = form_.Menu()) {
            bar_ = new QMenuBar(widget());
            bar_->setNativeMenuBar(false);
            for (int i = 0; i < menu->Items()->Count(); ++i) add_item(bar_, *menu->Items()->Items(i));
            bar_->show();
        }
        apply_bounds();
    }

    void user_closed() {
        form_.close_from_view();
    }
    void user_activated() {
        if (!syncing_ && !sub_) form_.activate_from_view();
    }
    // The window manager moved or resized the window. A window of a fixed design shown smaller
    // than its client keeps that client, which scrolls.
    void user_moved() {
        if (syncing_ || sub_ || form_.WindowState() != wsNormal) return;
        const FrameMetrics m = frame_metrics(form_.BorderStyle());
        const QRect g = widget()->geometry();
        int width = g.width(), height = g.height();
        if (scrolls()) {
            width = std::max(width, form_.ClientWidth());
            height = std::max(height, form_.ClientHeight() + menu_height());
        }
        const bool was = user_sizing_;
        user_sizing_ = true;
        form_.SetBounds(g.x() - m.border, g.y() - m.border - m.caption, width + 2 * m.border,
                        height + 2 * m.border + m.caption);
        user_sizing_ = was;
        lay_out_client();
    }

    // The client area in the window: whole, or, for a window of a fixed design that is smaller
    // than its client, a view onto it with a scroll bar along each side that does not fit. The
    // menu bar stays at the top.
    void lay_out_client() {
        const int menu = menu_height();
        const int cw = form_.ClientWidth(), ch = form_.ClientHeight();
        bool across = false, down = false;
        int vw = cw, vh = ch;
        if (scrolls()) {
            const int t = widget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget());
            vw = widget()->width();
            vh = widget()->height() - menu;
            across = cw > vw;
            down = ch > vh;
            if (across) vh -= t;
            if (down) vw -= t;
            if (!across && cw > vw) {  // the vertical bar took the room the client needed
                across = true;
                vh -= t;
            }
            if (across && !hbar_) hbar_ = make_scroll_bar(Qt::Horizontal);
            if (down && !vbar_) vbar_ = make_scroll_bar(Qt::Vertical);
            if (across) {
                hbar_->setGeometry(0, menu + vh, vw, t);
                hbar_->setRange(0, cw - vw);
                hbar_->setPageStep(vw);
            }
            if (down) {
                vbar_->setGeometry(vw, menu, t, vh);
                vbar_->setRange(0, ch - vh);
                vbar_->setPageStep(vh);
            }
        }
        const int sx = across ? hbar_->value() : 0;
        const int sy = down ? vbar_->value() : 0;
        client_->setGeometry(-sx, menu - sy, cw, ch);
        for (QScrollBar* b : {hbar_.data(), vbar_.data()}) {
            if (!b) continue;
            b->setVisible(b == hbar_.data() ? across : down);
            b->raise();
        }
        if (bar_) {
            bar_->setGeometry(0, 0, across || down ? widget()->width() : cw, MainMenuHeight);
            bar_->raise();
        }
    }

    // ---- embedded windows: a frame's area holds the embedded windows' frames (QMdiSubWindow)

    // Creates or removes the area as the form becomes or stops being a frame, and places it
    // in the client area less the aligned controls, under every control of the form.
    void apply_frame() {
        if (form_.FormStyle() != fsMDIForm) {
            delete area_.data();  // the model lets a frame go only once it holds no window
            return;
        }
        if (!area_) {
            area_ = new QMdiArea(client_);
            set_widget_ticket(area_, next_view_ticket());
            area_->setBackground(to_qcolor(clAppWorkSpace));
            QObject::connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
                for (int i = 0; sub && i < form_.MDIChildCount(); ++i) {
                    auto* child = dynamic_cast<FormView*>(form_.MDIChildren(i)->View());
                    if (child && child->sub_ == sub && !child->syncing_) {
                        child->form_.activate_from_view();
                        return;
                    }
                }
            });
            area_->show();
        }
        const TRect r = form_.MDIClientRect();
        area_->setGeometry(r.Left, r.Top, r.Width(), r.Height());
        area_->lower();
        for (int i = 0; i < form_.MDIChildCount(); ++i) {
            if (auto* child = dynamic_cast<FormView*>(form_.MDIChildren(i)->View())) child->apply_embedding();
        }
    }

    // Moves the window into the frame's area or out of it, as the form style says; no form
    // event runs.
    void apply_embedding() {
        TCustomForm* frame = form_.MDIFrame();
        auto* frame_view = frame ? dynamic_cast<FormView*>(frame->View()) : nullptr;
        QMdiArea* target = frame_view ? frame_view->area() : nullptr;
        if (sub_ && sub_->mdiArea() == target) return;
        SyncScope scope(syncing_, widget());
        QWidget* w = widget();
        // A control of the window that holds the focus is also remembered by the frame's
        // widgets; moving the window out without clearing it leaves them pointing at a widget
        // that later goes, and the frame's own teardown then crashes.
        if (QWidget* focused = w->focusWidget()) focused->clearFocus();
        if (sub_) {
            sub_->removeEventFilter(this);
            w->setParent(nullptr, Qt::Window);
            delete sub_.data();
        }
        if (target) {
            sub_ = new QMdiSubWindow();
            sub_->setWidget(w);
            target->addSubWindow(sub_);
            sub_->installEventFilter(this);
            sub_->setWindowTitle(qstr(form_.Caption()));
        } else {
            apply_flags();
        }
        apply_bounds();
        if (form_.Visible()) {
            w->show();
            if (sub_) sub_->show();
            apply_state();
        } else if (sub_) {
            sub_->hide();
        }
    }

    // The user moved, resized, minimised or closed an embedded window's frame.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!sub_ || watched != sub_.data()) return QtView::eventFilter(watched, event);
        if (syncing_) return false;
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                if (form_.WindowState() == wsNormal && !sub_->isMinimized() && !sub_->isMaximized()) {
                    const QRect g = sub_->geometry();
                    form_.SetBounds(g.x(), g.y(), g.width(), g.height());
                }
                break;
            case QEvent::WindowStateChange: {
                const TWindowState state = sub_->isMinimized()   ? wsMinimized
                                           : sub_->isMaximized() ? wsMaximized
                                                                 : wsNormal;
                if (state != form_.WindowState()) from_user([&] { form_.SetWindowState(state); }, ViewProp::WindowState);
                break;
            }
            default: break;
        }
        return false;
    }

    QPoint to_model(QWidget* source, QPoint p) const override {
        if (source == client_) return p;
        if (source == widget()) return p - client_->pos();
        return source->mapTo(client_, p);
    }
    QWidget* mouse_area() const override { return client_; }

protected:
    int menu_height() const { return form_.Menu() ? MainMenuHeight : 0; }

    // A floating window of a fixed design in its normal state: its client is laid out for the
    // size the program gives it.
    bool fixed_floating() const {
        const TFormBorderStyle b = form_.BorderStyle();
        return !sub_ && form_.WindowState() == wsNormal && (b == bsSingle || b == bsDialog || b == bsToolWindow);
    }
    bool scrolls() const { return fixed_floating(); }

    // The largest window (client and menu bar) that the work area of the form's screen holds
    // with the frame; unlimited when no screen is known.
    QSize room() const {
        const QPoint centre(form_.Left() + form_.Width() / 2, form_.Top() + form_.Height() / 2);
        const QScreen* screen = QGuiApplication::screenAt(centre);
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (!screen) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
        const FrameMetrics m = frame_metrics(form_.BorderStyle());
        const QRect a = screen->availableGeometry();
        return {std::max(1, a.width() - 2 * m.border), std::max(1, a.height() - 2 * m.border - m.caption)};
    }

    // The window's size on the screen: the client and the menu bar, for a fixed design no larger
    // than the work area holds (the client then scrolls).
    QSize shown_size() const {
        QSize s(form_.ClientWidth(), form_.ClientHeight() + menu_height());
        if (fixed_floating()) s = s.boundedTo(room());
        return s;
    }

    QScrollBar* make_scroll_bar(Qt::Orientation o) {
        auto* b = new QScrollBar(o, widget());
        set_widget_ticket(b, next_view_ticket());
        QObject::connect(b, &QScrollBar::valueChanged, this, [this] { lay_out_client(); });
        return b;
    }

    // A window whose border does not size (single, dialog, tool window) is laid out for the
    // client size the program gives it: the user may make it larger but not smaller than that,
    // so no control is ever cut off; where the work area is smaller, the window may be as
    // small as the work area, and its client scrolls. A sizeable window keeps the smallest client size the
    // program set for it (none by default). An embedded window, or one that is not in its
    // normal state, has no such limit.
    void apply_size_limit() {
        QWidget* w = widget();
        const TFormBorderStyle b = form_.BorderStyle();
        const bool fixed_design = b == bsSingle || b == bsDialog || b == bsToolWindow;
        if (sub_ || form_.WindowState() != wsNormal) {
            w->setMinimumSize(0, 0);
            return;
        }
        if (!fixed_design) {
            const TSize least = form_.MinClientSize();
            const int menu = form_.Menu() && least.cy > 0 ? MainMenuHeight : 0;
            w->setMinimumSize(least.cx, least.cy + menu);
            return;
        }
        if (user_sizing_) return;  // the user's own size keeps the program's limit
        w->setMinimumSize(shown_size());
    }

    void apply_bounds() override {
        const FrameMetrics m = frame_metrics(form_.BorderStyle());
        apply_size_limit();
        if (sub_) {
            if (form_.WindowState() == wsNormal) sub_->setGeometry(form_.Left(), form_.Top(), form_.Width(), form_.Height());
        } else if (form_.WindowState() == wsNormal && !user_sizing_) {
            const QSize shown = shown_size();
            widget()->setGeometry(form_.Left() + m.border, form_.Top() + m.border + m.caption, shown.width(),
                                  shown.height());
        }
        lay_out_client();
    }

    void apply_colors() override {
        QtView::apply_colors();
        client_->setPalette(widget()->palette());
    }

    void update_kind(ViewProp what) override {
        QWidget* w = widget();
        switch (what) {
            case ViewProp::Text:
                w->setWindowTitle(qstr(form_.Caption()));
                if (sub_) sub_->setWindowTitle(qstr(form_.Caption()));
                break;
            case ViewProp::FormStyle:
                apply_frame();
                apply_embedding();
                if (!sub_) apply_flags();
                break;
            case ViewProp::Style:
                if (area_ || form_.FormStyle() == fsMDIForm) apply_frame();
                apply_size_limit();
                break;
            case ViewProp::Visible:
                break;
            case ViewProp::WindowState:
                if (form_.Visible()) apply_state();
                break;
            case ViewProp::Activate:
                if (!form_.Visible()) break;
                if (sub_) {
                    if (QMdiArea* a = sub_->mdiArea()) a->setActiveSubWindow(sub_);
                } else {
                    w->raise();
                    w->activateWindow();
                }
                break;
            case ViewProp::ZOrder: {
                if (!form_.Visible()) break;
                // SendToBack leaves the form last among the forms: its window goes behind.
                const bool at_back = Screen()->FormCount() > 1 && Screen()->Forms(Screen()->FormCount() - 1) == &form_;
                QWidget* target = sub_ ? static_cast<QWidget*>(sub_.data()) : w;
                if (at_back) {
                    target->lower();
                } else {
                    target->raise();
                }
                break;
            }
            case ViewProp::Menu: rebuild_menu(); break;
            case ViewProp::Repaint:
                // The client fills its own background, so Qt counts it opaque and an update
                // of the frame alone leaves the client's old picture on the screen.
                client_->update();
                break;
            default: break;
        }
    }

    void apply_flags() {
        if (sub_) return;
        QWidget* w = widget();
        Qt::WindowFlags flags = Qt::Window;
        switch (form_.BorderStyle()) {
            case bsNone: flags |= Qt::FramelessWindowHint; break;
            case bsToolWindow:
            case bsSizeToolWin: flags = Qt::Tool; break;
            default: break;
        }
        if (form_.FormStyle() == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
        // Qt adds its own title and button hints to a shown window; only the kind of window
        // and the two hints above are the form's.
        const Qt::WindowFlags now = w->windowFlags();
        const Qt::WindowFlags changed = (now ^ flags) & form_window_flags;
        if (!changed) return;
        // Stay-on-top alone is told to the window system in place. Giving the widget new flags
        // recreates its window: it is unmapped and mapped again at once, and a window manager
        // can miss the second map, so that the window is gone from the screen for good.
        if (changed == Qt::WindowStaysOnTopHint && w->windowHandle()) {
            const Qt::WindowFlags next = (now & ~form_window_flags) | flags;
            w->overrideWindowFlags(next);
            w->windowHandle()->setFlags(next);
            return;
        }
        const bool shown = w->isVisible();
        w->setWindowFlags(flags);  // hides the window; show it again without any event
        apply_bounds();
        if (shown) w->show();
    }

    void apply_state() {
        apply_size_limit();
        QWidget* w = sub_ ? static_cast<QWidget*>(sub_.data()) : widget();
        switch (form_.WindowState()) {
            case wsNormal: w->setWindowState(Qt::WindowNoState); break;
            case wsMinimized: w->setWindowState(Qt::WindowMinimized); break;
            case wsMaximized: w->setWindowState(Qt::WindowMaximized); break;
        }
        if (sub_ && form_.WindowState() == wsMinimized) {
            const TRect icon = form_.IconRect();
            sub_->setGeometry(icon.Left, icon.Top, icon.Width(), icon.Height());
        } else if (sub_ && form_.WindowState() == wsNormal) {
            apply_bounds();
        }
    }

public:
    void show_or_hide() {
        SyncScope scope(syncing_, widget());
        QWidget* w = widget();
        // A control of the window that holds the focus is also remembered by the frame's
        // widgets; moving the window out without clearing it leaves them pointing at a widget
        // that later goes, and the frame's own teardown then crashes.
        if (QWidget* focused = w->focusWidget()) focused->clearFocus();
        if (sub_) {
            w->show();
            sub_->setVisible(form_.Visible());
            if (form_.Visible()) apply_state();
        } else if (form_.Visible()) {
            w->setWindowModality(form_.Modal() ? Qt::ApplicationModal : Qt::NonModal);
            if (form_.Modal()) hold_above(opener_window(nullptr, &form_));
            apply_bounds();
            w->show();
            apply_state();
        } else {
            w->hide();
            w->setWindowModality(Qt::NonModal);
            if (held_above_) hold_above(nullptr);
        }
    }

    void update(ViewProp what) override {
        if (what == ViewProp::Visible) {
            show_or_hide();
            return;
        }
        QtView::update(what);
    }

private:
    // A modal form belongs to the window it was opened from while it is shown, and stays on
    // top with it; nullptr gives the form its own flags back.
    void hold_above(QWidget* opener) {
        QWidget* w = widget();
        w->winId();  // the window exists before it is told what it belongs to
        QWindow* window = w->windowHandle();
        if (!window) return;
        window->setTransientParent(opener ? opener->windowHandle() : nullptr);
        held_above_ = opener != nullptr;
        const bool on_top = form_.FormStyle() == fsStayOnTop || stays_on_top(opener);
        if (on_top != w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            const Qt::WindowFlags next = w->windowFlags() ^ Qt::WindowStaysOnTopHint;
            w->overrideWindowFlags(next);
            window->setFlags(next);
        }
    }

    TCustomForm& form_;
    bool held_above_ = false;
    bool user_sizing_ = false;  // the window manager's size is being handed to the form
    QWidget* client_ = nullptr;
    QPointer<QMenuBar> bar_;
    QPointer<QMdiArea> area_;         // while the form is a frame
    QPointer<QMdiSubWindow> sub_;     // while the form is embedded
    QPointer<QScrollBar> hbar_, vbar_;  // while a fixed design is shown smaller than its client
};

void FormWidget::closeEvent(QCloseEvent* event) {
    // The model decides: OnClose runs and the action hides, minimises or releases.
    event->ignore();
    if (view_) view_->user_closed();
}

void FormWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (view_ && event->type() == QEvent::ActivationChange && isActiveWindow()) view_->user_activated();
}

void FormWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (view_ && event->spontaneous()) view_->user_moved();
}

void FormWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!view_) return;
    if (event->spontaneous()) view_->user_moved();
    else view_->lay_out_client();
}

// ---- the backend -------------------------------------------------------------------------

class QtBackend : public PlatformBackend {
public:
    std::unique_ptr<ControlView> create_view(TControl& control) override {
        const std::uint64_t ticket = control.ViewTicket();
        if (ticket < newest_ticket_) out_of_order_ = true;
        newest_ticket_ = std::max(newest_ticket_, ticket);
        if (auto* form = dynamic_cast<TCustomForm*>(&control)) {
            auto view = std::make_unique<FormView>(*form);
            set_widget_ticket(view->widget(), ticket);
            view->sync_all();
            return view;
        }
        if (!parent_container(control)) return nullptr;
        auto view = make_control_view(control);
        if (auto* v = dynamic_cast<QtView*>(view.get()); v && v->widget()) set_widget_ticket(v->widget(), ticket);
        return view;
    }

    void views_made(TControl& root) override {
        if (!out_of_order_) return;
        out_of_order_ = false;
        auto* v = dynamic_cast<QtView*>(root.View());
        if (v && v->widget()) order_focus_chain(v->widget()->window());
    }

    // The layout of a window measures the same captions in the same fonts over and over (each
    // refresh reflows its rows): the canvas's store of measured texts answers most of them.
    TSize measure_text(const TFont& font, const std::string& text) override { return qt_text_extent(font, text, nullptr); }

    void wake() override {
        if (wake_pending_) return;
        wake_pending_ = true;
        QMetaObject::invokeMethod(
            qApp,
            [this] {
                wake_pending_ = false;
                Application()->RunQueued();
            },
            Qt::QueuedConnection);
    }

    void process_events() override {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    void run_until(const std::function<bool()>& done) override {
        while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    void quit() override {
        QMetaObject::invokeMethod(qApp, [] {}, Qt::QueuedConnection);  // wakes a waiting loop
    }

    std::vector<MonitorInfo> monitors() override {
        std::vector<MonitorInfo> out;
        const QScreen* primary = QGuiApplication::primaryScreen();
        for (const QScreen* s : QGuiApplication::screens()) {
            const QRect g = s->geometry();
            const QRect a = s->availableGeometry();
            MonitorInfo m;
            m.bounds = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
            m.work_area = {a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
            m.primary = s == primary;
            m.pixel_ratio = s->devicePixelRatio();
            out.push_back(m);
        }
        return out;
    }

    bool run_file_dialog(TOpenDialog& dialog, bool save) override {
        // Nobody can answer a dialog on the offscreen platform: it is cancelled, as the print
        // dialog is.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) return false;
        QFileDialog fd(nullptr, qstr(dialog.Title()), qstr(dialog.InitialDir()));
        keep_dialog_above_opener(fd, dialog.Owner());
        fd.setOption(QFileDialog::DontUseNativeDialog, true);
        fd.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        fd.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::AnyFile);
        const std::vector<FileFilter> filters = dialog.Filters();
        QStringList names;
        for (const FileFilter& f : filters) names << qstr(file_filter_label(f));
        if (!names.isEmpty()) {
            fd.setNameFilters(names);
            const int index = std::clamp(dialog.FilterIndex(), 1, static_cast<int>(names.size())) - 1;
            fd.selectNameFilter(names.at(index));
        }
        if (!dialog.DefaultExt().empty()) fd.setDefaultSuffix(qstr(dialog.DefaultExt()));
        if (!dialog.FileName().empty())
            fd.selectFile(qstr(save ? suggested_file_name(dialog.FileName(), dialog.DefaultExt()) : dialog.FileName()));
        if (fd.exec() != QDialog::Accepted || fd.selectedFiles().isEmpty()) return false;
        dialog.SetFileName(ustr(fd.selectedFiles().front()));
        dialog.SetFilterIndex(static_cast<int>(names.indexOf(fd.selectedNameFilter())) + 1);
        return true;
    }

    bool run_color_dialog(TColorDialog& dialog) override {
        QColorDialog cd(to_qcolor(dialog.Color()));
        keep_dialog_above_opener(cd, dialog.Owner());
        cd.setOption(QColorDialog::DontUseNativeDialog, true);
        for (int i = 0; i < QColorDialog::customCount() && i < 16; ++i) {
            const TColor c = dialog.CustomColor(static_cast<char>('A' + i));
            if (c != clNone) QColorDialog::setCustomColor(i, to_qcolor(c));
        }
        if (cd.exec() != QDialog::Accepted) return false;
        const QColor chosen = cd.selectedColor();
        dialog.SetColor(RGB(chosen.red(), chosen.green(), chosen.blue()));
        for (int i = 0; i < QColorDialog::customCount() && i < 16; ++i) {
            const QColor c = QColorDialog::customColor(i);
            dialog.SetCustomColor(static_cast<char>('A' + i), RGB(c.red(), c.green(), c.blue()));
        }
        return true;
    }

    std::function<void()> start_timer(int interval_ms, std::function<void()> tick) override {
        auto* timer = new QTimer(qApp);
        timer->setInterval(interval_ms);
        QObject::connect(timer, &QTimer::timeout, timer, std::move(tick));
        timer->start();
        QPointer<QTimer> guard(timer);
        return [guard] {
            if (!guard) return;
            guard->stop();
            guard->deleteLater();  // may be stopping from inside its own tick
        };
    }

    void set_screen_cursor(TCursor cursor) override {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
        if (cursor != crDefault) QGuiApplication::setOverrideCursor(qt_cursor(cursor));
    }

    void popup_menu(TPopupMenu& popup, int x, int y) override {
        auto* menu = new QMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        fill_qt_menu(menu, *popup.Items());
        last_popup_ = menu;
        menu->popup(QPoint(x, y));
    }

    QMenu* last_popup() const { return last_popup_; }

private:
    // The latest ticket of a view made so far, and whether a view made since the last
    // views_made came before it.
    std::uint64_t newest_ticket_ = 0;
    bool out_of_order_ = false;
    bool wake_pending_ = false;
    QPointer<QMenu> last_popup_;
};

QtBackend* g_qt_backend = nullptr;

}  // namespace

void install_qt_mirror() {
    install_font_substitutions();
    install_qt_canvas();  // forms' retained images and pictures hold real pixels
    if (!g_qt_backend) g_qt_backend = new QtBackend();  // lives as long as the program
    set_platform_backend(g_qt_backend);
}

void uninstall_qt_mirror() {
    if (platform_backend() == g_qt_backend) set_platform_backend(nullptr);
}

// A modal dialog opened from a window stays above it: it belongs to that window (the window
// manager keeps it in front of it) and stays on top when that window does.
void keep_dialog_above_opener(QDialog& dialog, const TComponent* owner) {
    QWidget* opener = opener_window(owner, nullptr);
    if (!opener) return;
    dialog.setParent(opener, dialog.windowFlags() | (stays_on_top(opener) ? Qt::WindowStaysOnTopHint : Qt::WindowFlags{}));
}

QMenu* qt_last_popup_menu() { return g_qt_backend ? g_qt_backend->last_popup() : nullptr; }

QWidget* qt_menu_bar(const TCustomForm* form) {
    QWidget* w = qt_widget(form);
    return w ? w->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget* qt_form_client(const TCustomForm* form) {
    auto* v = form ? dynamic_cast<QtView*>(form->View()) : nullptr;
    return v ? v->container() : nullptr;
}

QtView* brought_up_view(const TControl* control) {
    // A control still waiting for its view gets it (hidden, as it would have been).
    if (control && !control->View() && control->ViewTicket() != 0 && platform_backend() == g_qt_backend) {
        const_cast<TControl*>(control)->HandleNeeded();
    }
    auto* v = control ? dynamic_cast<QtView*>(control->View()) : nullptr;
    if (v) v->bring_up();  // whoever reads the widget sees the model's state
    return v;
}

QWidget* qt_widget(const TControl* control) {
    QtView* v = brought_up_view(control);
    return v ? v->widget() : nullptr;
}

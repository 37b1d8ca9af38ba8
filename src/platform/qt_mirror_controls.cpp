// Views of the standard controls.
#include "platform/qt_mirror.h"
#include "platform/qt_canvas_internal.h"
#include "platform/qt_mirror_views.h"
#include "platform/images.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QTabBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Copies a list of strings into a widget's item list when they differ.
template <class Widget>
bool same_items(const Widget* w, const TStrings& items) {
    if (w->count() != items.Count()) return false;
    for (int i = 0; i < items.Count(); ++i) {
        if (w->itemText(i) != qstr(items.Strings(i))) return false;
    }
    return true;
}

Qt::Alignment qt_alignment(TAlignment a) {
    switch (a) {
        case taRightJustify: return Qt::AlignRight | Qt::AlignTop;
        case taCenter: return Qt::AlignHCenter | Qt::AlignTop;
        default: return Qt::AlignLeft | Qt::AlignTop;
    }
}

// ---- labels ------------------------------------------------------------------------------

class LabelView : public QtView {
public:
    explicit LabelView(TLabel& label) : QtView(label, new QLabel(parent_container(label))), label_(label) {
        click_on_release_ = true;
    }

protected:
    bool waits_while_hidden() const override { return true; }
    void update_kind(ViewProp what) override {
        auto* w = static_cast<QLabel*>(widget());
        switch (what) {
            case ViewProp::Text: w->setText(qstr(label_.DisplayText())); break;
            case ViewProp::Style: w->setAlignment(qt_alignment(label_.Alignment())); break;
            case ViewProp::Color: w->setAutoFillBackground(!label_.Transparent()); break;
            default: break;
        }
    }

private:
    TLabel& label_;
};

class StaticTextView : public QtView {
public:
    explicit StaticTextView(TStaticText& text) : QtView(text, new QLabel(parent_container(text))), text_(text) {
        click_on_release_ = true;
    }

protected:
    bool waits_while_hidden() const override { return true; }
    void update_kind(ViewProp what) override {
        auto* w = static_cast<QLabel*>(widget());
        if (what == ViewProp::Text) w->setText(qstr(text_.DisplayText()));
        if (what == ViewProp::Color) w->setAutoFillBackground(!text_.Transparent());
    }

private:
    TStaticText& text_;
};

// The form library's check boxes and radio buttons: a 13-pixel indicator, and the caption
// from check_caption_left (the layout audit's figure) to the control's right edge, for both
// kinds alike. Qt's common style starts a check box's text one pixel before a radio button's
// and ends it one pixel short of the box's right edge, clipping what reaches further; so the
// caption is drawn in the rectangle this style reports as the contents, and the label spacing
// (the gap after the indicator) only enters Qt's size hints.
class IndicatorStyle : public QProxyStyle {
public:
    IndicatorStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight: return check_indicator_size;
            case PM_CheckBoxLabelSpacing:
            case PM_RadioButtonLabelSpacing: {
                const QFontMetrics metrics =
                    option ? option->fontMetrics : QFontMetrics(widget ? widget->font() : QApplication::font());
                return caption_left(metrics) - check_indicator_size;
            }
            default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override {
        if (element == SE_CheckBoxContents || element == SE_RadioButtonContents) return caption_rect(*option);
        return QProxyStyle::subElementRect(element, option, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (button && widget && (element == CE_CheckBoxLabel || element == CE_RadioButtonLabel)) {
            // The common style hands the label its own contents rectangle: draw it in ours.
            QStyleOptionButton label = *button;
            label.rect = widget->rect();
            label.rect = caption_rect(label);
            QProxyStyle::drawControl(element, &label, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    static int caption_left(const QFontMetrics& metrics) {
        return check_caption_left(metrics.horizontalAdvance(QLatin1Char('0')));
    }
    // The caption's room in a check box or radio button whose whole rectangle the option holds.
    static QRect caption_rect(const QStyleOption& option) {
        const QRect& r = option.rect;
        const int left = caption_left(option.fontMetrics);
        return visualRect(option.direction, r, QRect(r.x() + left, r.y(), std::max(r.width() - left, 0), r.height()));
    }
};

QStyle* indicator_style() {
    static QPointer<IndicatorStyle> style;
    if (!style) {
        style = new IndicatorStyle();
        style->setParent(qApp);  // lives as long as the application
    }
    return style;
}

// Check boxes and radio buttons react to a click anywhere on the control, not only on the
// indicator and the caption text.
template <class Base>
class WholeAreaButton : public Base {
public:
    explicit WholeAreaButton(QWidget* parent) : Base(parent) { this->setStyle(indicator_style()); }

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};
using CheckBoxWidget = WholeAreaButton<QCheckBox>;
using RadioButtonWidget = WholeAreaButton<QRadioButton>;

// ---- buttons -----------------------------------------------------------------------------

// Buttons, bitmap buttons and speed buttons; the glyph shows before the caption.
class ButtonView : public QtView {
public:
    explicit ButtonView(TControl& button, QAbstractButton* w) : QtView(button, w) {
        QObject::connect(w, &QAbstractButton::clicked, this, [this] {
            if (!syncing_) from_user([this] { model().Click(); }, ViewProp::Text);
        });
    }

protected:
    bool waits_while_hidden() const override { return true; }
    void update_kind(ViewProp what) override {
        auto* w = static_cast<QAbstractButton*>(widget());
        if (what == ViewProp::Text) {
            w->setText(qstr(model().Caption()));
            if (auto* tool = qobject_cast<QToolButton*>(w)) {
                tool->setToolButtonStyle(model().Caption().empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
            }
        }
        if (what == ViewProp::Picture) {
            const TBitmap* glyph = nullptr;
            if (auto* b = dynamic_cast<TBitBtn*>(&model())) glyph = b->ShownGlyph();
            if (auto* b = dynamic_cast<TSpeedButton*>(&model())) glyph = b->ShownGlyph();
            if (glyph == nullptr) {
                w->setIcon(QIcon());
                return;
            }
            const QImage picture = transparent_picture(glyph->ToRaster());
            // A high-density glyph shows at its pixel size divided by its ratio.
            const double ratio = glyph->PixelRatio();
            QPixmap pixmap = QPixmap::fromImage(picture);
            pixmap.setDevicePixelRatio(ratio);
            w->setIcon(QIcon(pixmap));
            w->setIconSize(QSize(static_cast<int>(std::lround(picture.width() / ratio)),
                                 static_cast<int>(std::lround(picture.height() / ratio))));
        }
    }
};

// Check boxes and radio buttons: a click runs the model's Click (toggle, or check), after
// which the widget shows the model's state again.
template <class Model, class Widget>
class CheckableView : public QtView {
public:
    explicit CheckableView(Model& model) : QtView(model, new Widget(parent_container(model))), model_(model) {
        auto* w = static_cast<Widget*>(widget());
        w->setAutoExclusive(false);  // radio partners are cleared by the model
        QObject::connect(w, &Widget::clicked, this, [this] {
            if (!syncing_) from_user([this] { model_.Click(); }, ViewProp::Checked);
        });
    }

protected:
    bool waits_while_hidden() const override { return true; }
    void update_kind(ViewProp what) override {
        auto* w = static_cast<Widget*>(widget());
        if (what == ViewProp::Text) w->setText(qstr(model_.Caption()));
        if (what == ViewProp::Checked) w->setChecked(model_.Checked());
    }
    void apply_colors() override {
        QtView::apply_colors();
        // A box given a colour of its own fills with it and hides what lies under it.
        widget()->setAutoFillBackground(!model_.ParentColor());
    }

private:
    Model& model_;
};
using CheckBoxView = CheckableView<TCheckBox, CheckBoxWidget>;
using RadioButtonView = CheckableView<TRadioButton, RadioButtonWidget>;

// ---- containers --------------------------------------------------------------------------

class PanelWidget : public QFrame {
public:
    explicit PanelWidget(QWidget* parent, TPanel& panel) : QFrame(parent), panel_(&panel) { setAutoFillBackground(true); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        const TPanel* panel = panel_.get();
        if (!panel) return;
        const std::string caption = strip_accelerators(panel->Caption());
        if (caption.empty()) return;
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const Qt::Alignment h = panel->Alignment() == taLeftJustify    ? Qt::AlignLeft
                                : panel->Alignment() == taRightJustify ? Qt::AlignRight
                                                                       : Qt::AlignHCenter;
        p.drawText(contentsRect(), static_cast<int>(h | Qt::AlignVCenter), qstr(caption));
    }

private:
    TRef<TPanel> panel_;
};

class PanelView : public QtView {
public:
    explicit PanelView(TPanel& panel) : QtView(panel, new PanelWidget(parent_container(panel), panel)), panel_(panel) {
        click_on_release_ = true;
    }

protected:
    bool waits_while_hidden() const override { return true; }
    void update_kind(ViewProp what) override {
        auto* w = static_cast<QFrame*>(widget());
        if (what == ViewProp::Style) {
            w->setFrameShape(panel_.BevelOuter() == bvNone ? QFrame::NoFrame : QFrame::Panel);
            w->setFrameShadow(panel_.BevelOuter() == bvLowered ? QFrame::Sunken : QFrame::Raised);
            w->update();
        }
        if (what == ViewProp::Text) w->update();
    }

private:
    TPanel& panel_;
};

// A plain container: frames.
class ContainerView : public QtView {
public:
    explicit ContainerView(TControl& control) : QtView(control, new QWidget(parent_container(control))) {
        widget()->setAutoFillBackground(true);
        click_on_release_ = true;
    }

protected:
    bool waits_while_hidden() const override { return true; }
};

// A group box drawn as the form library draws it: an etched frame from the middle of the
// caption line, the caption at x = 8 on the box's colour.
class GroupBoxWidget : public QGroupBox {
public:
    explicit GroupBoxWidget(QWidget* parent) : QGroupBox(parent) {}

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter p(this);
        const QFontMetrics fm(font());
        const int line = fm.height();
        const QRect frame(0, line / 2, width() - 1, height() - line / 2 - 1);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(frame.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(frame.adjusted(1, 1, 0, 0));
        const QString caption = title();
        if (caption.isEmpty()) return;
        const QRect text(group_caption_left, 0, fm.horizontalAdvance(caption), line);
        p.fillRect(text, palette().color(QPalette::Window));
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, caption);
    }
};

class GroupBoxView : public QtView {
public:
    explicit GroupBoxView(TGroupBox& box) : QtView(box, new GroupBoxWidget(parent_container(box))) {
        widget()->setAutoFillBackground(true);
        click_on_release_ = true;
    }

protected:
    bool waits_while_hidden() const override { return true; }
    void update_kind(ViewProp what) override {
        if (what == ViewProp::Text) static_cast<QGroupBox*>(widget())->setTitle(qstr(model().Caption()));
    }
};

// A group box whose radio items are laid out in columns, items filling a column first.
class RadioGroupView : public GroupBoxView {
public:
    explicit RadioGroupView(TRadioGroup& group) : GroupBoxView(group), group_(group) {
        click_on_release_ = false;  // only a click on an item selects (and runs OnClick)
    }

    QRadioButton* button(int i) const { return i >= 0 && i < static_cast<int>(buttons_.size()) ? buttons_[i] : nullptr; }

protected:
    // The items make the buttons, whose place in the window's focus chain is the order they
    // are made in.
    bool copied_while_hidden(ViewProp what) const override {
        return what == ViewProp::Items || GroupBoxView::copied_while_hidden(what);
    }
    void update_kind(ViewProp what) override {
        GroupBoxView::update_kind(what);
        switch (what) {
            case ViewProp::Items: rebuild(); break;
            case ViewProp::ItemIndex: check(); break;
            case ViewProp::Bounds:
            case ViewProp::Columns:
            case ViewProp::Font: layout(); break;
            default: break;
        }
    }

private:
    void rebuild() {
        const TStrings& items = *group_.Items();
        while (static_cast<int>(buttons_.size()) > items.Count()) {
            delete buttons_.back();
            buttons_.pop_back();
        }
        while (static_cast<int>(buttons_.size()) < items.Count()) {
            const int index = static_cast<int>(buttons_.size());
            auto* b = new RadioButtonWidget(widget());
            set_widget_ticket(b, group_.ItemTicket(index));
            b->setAutoExclusive(false);
            watch(b);
            QObject::connect(b, &QRadioButton::clicked, this, [this, index] {
                if (!syncing_) from_user([this, index] { group_.ClickItem(index); }, ViewProp::ItemIndex);
            });
            buttons_.push_back(b);
            b->show();
        }
        for (int i = 0; i < items.Count(); ++i) buttons_[i]->setText(qstr(items.Strings(i)));
        layout();
        check();
    }

    void check() {
        for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
            const QSignalBlocker block(buttons_[i]);
            buttons_[i]->setChecked(i == group_.ItemIndex());
        }
    }

    void layout() {
        for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
            const TRect r = group_.ItemRect(i);
            buttons_[i]->setGeometry(r.Left, r.Top, r.Width(), r.Height());
        }
    }

    TRadioGroup& group_;
    std::vector<QRadioButton*> buttons_;
};

// ---- edits -------------------------------------------------------------------------------

class EditView : public QtView {
public:
    explicit EditView(TEdit& edit) : QtView(edit, new QLineEdit(parent_container(edit))), edit_(edit) {
        colour_is_base_ = true;
        auto* w = static_cast<QLineEdit*>(widget());
        QObject::connect(w, &QLineEdit::textEdited, this, [this, w](const QString& text) {
            if (syncing_) return;
            from_user([this, w, text] { edit_.text_from_view(ustr(text), w->cursorPosition()); }, ViewProp::Text);
        });
        QObject::connect(w, &QLineEdit::selectionChanged, this, [this, w] {
            if (syncing_) return;
            if (w->hasSelectedText()) {
                edit_.selection_from_view(w->selectionStart(), static_cast<int>(w->selectedText().size()));
            } else {
                edit_.selection_from_view(w->cursorPosition(), 0);
            }
        });
        QObject::connect(w, &QLineEdit::cursorPositionChanged, this, [this, w](int, int pos) {
            if (!syncing_ && !w->hasSelectedText()) edit_.selection_from_view(pos, 0);
        });
    }

protected:
    bool waits_while_hidden() const override { return true; }
    // The caret ends where the last of a new text and a new selection put it: both are
    // copied as they come, with the edit's frame and read-only state.
    bool copied_while_hidden(ViewProp what) const override {
        return what == ViewProp::Text || what == ViewProp::Selection || what == ViewProp::ReadOnly ||
               what == ViewProp::Style || QtView::copied_while_hidden(what);
    }
    void update_kind(ViewProp what) override {
        auto* w = static_cast<QLineEdit*>(widget());
        switch (what) {
            case ViewProp::Text:
                if (w->text() != qstr(edit_.Text())) {
                    w->setText(qstr(edit_.Text()));
                    // A text set while the user is elsewhere is shown from its start, as the form
                    // library's edit shows it: Qt leaves the caret at the end, so a text longer
                    // than the box read by its end ("0 Ohms" for "50 Ohms").
                    if (!w->hasFocus()) w->setCursorPosition(0);
                }
                break;
            case ViewProp::ReadOnly: w->setReadOnly(edit_.ReadOnly()); break;
            case ViewProp::Style: w->setFrame(edit_.BorderStyle() != bsNone); break;
            case ViewProp::Selection:
                if (edit_.SelLength() > 0) {
                    w->setSelection(edit_.SelStart(), edit_.SelLength());
                } else {
                    w->setCursorPosition(edit_.SelStart());
                }
                break;
            default: break;
        }
    }

private:
    TEdit& edit_;
};

class MemoView : public QtView {
public:
    explicit MemoView(TMemo& memo) : QtView(memo, new QPlainTextEdit(parent_container(memo))), memo_(memo) {
        colour_is_base_ = true;
        click_on_release_ = true;  // a left click on the memo runs its OnClick
        auto* w = static_cast<QPlainTextEdit*>(widget());
        watch(w->viewport());
        QObject::connect(w, &QPlainTextEdit::textChanged, this, [this, w] {
            if (syncing_) return;
            // The widget keeps what was typed (a trailing line break, say) while the model
            // holds its lines; copying back would move the caret.
            const int caret = w->textCursor().position();
            TRef<TControl> alive(&model());
            typing_ = true;
            memo_.text_from_view(ustr(w->toPlainText()), caret);
            if (alive) typing_ = false;
        });
    }

protected:
    bool waits_while_hidden() const override { return true; }
    void update_kind(ViewProp what) override {
        auto* w = static_cast<QPlainTextEdit*>(widget());
        switch (what) {
            case ViewProp::Text:
                if (!typing_ && w->toPlainText() != qstr(memo_.Text())) w->setPlainText(qstr(memo_.Text()));
                break;
            case ViewProp::ReadOnly: w->setReadOnly(memo_.ReadOnly()); break;
            case ViewProp::Style:
                w->setLineWrapMode(memo_.WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
                w->setFrameShape(memo_.BorderStyle() == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
                w->setVerticalScrollBarPolicy(memo_.ScrollBars() == ssVertical || memo_.ScrollBars() == ssBoth
                                                  ? Qt::ScrollBarAlwaysOn
                                                  : Qt::ScrollBarAlwaysOff);
                w->setHorizontalScrollBarPolicy(memo_.ScrollBars() == ssHorizontal || memo_.ScrollBars() == ssBoth
                                                    ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff);
                break;
            default: break;
        }
    }

private:
    TMemo& memo_;
    bool typing_ = false;
};

// ---- item lists --------------------------------------------------------------------------

class ComboWidget : public QComboBox {
public:
    ComboWidget(QWidget* parent, TComboBox& box) : QComboBox(parent), box_(&box) {}
    void showPopup() override {
        if (TComboBox* box = box_.get()) box->drop_down_from_view();
        if (TComboBox* box = box_.get()) {
            // The drop-down handler may have asked for a list wider than the box.
            view()->setMinimumWidth(box->DropDownWidth());
            QComboBox::showPopup();
        }
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        if (TComboBox* box = box_.get()) box->close_up_from_view();
    }

private:
    TRef<TComboBox> box_;  // reads as null while the control is being destroyed
};

class ComboBoxView : public QtView {
public:
    explicit ComboBoxView(TComboBox& box) : QtView(box, new ComboWidget(parent_container(box), box)), box_(box) {
        colour_is_base_ = true;
        auto* w = static_cast<QComboBox*>(widget());
        QObject::connect(w, &QComboBox::activated, this, [this, w](int index) {
            if (!syncing_) from_user([this, index] { box_.select_from_view(index); }, ViewProp::ItemIndex);
            // A text the user chose from the list reads from its start, as one the program shows:
            // Qt leaves the caret at its end, which in a box narrower than the text shows only
            // the end ("hunt Stub Resonators").
            if (w->isEditable()) w->lineEdit()->setCursorPosition(0);
        });
    }

protected:
    // The line edit of an editable box, made by its style, passes its focus to the box, so
    // where it joins the window's focus chain changes no tab order: the style waits too.
    bool waits_while_hidden() const override { return true; }
    void update_kind(ViewProp what) override {
        auto* w = static_cast<QComboBox*>(widget());
        switch (what) {
            case ViewProp::Style: apply_style(); break;
            case ViewProp::Items:
                if (!same_items(w, *box_.Items())) {
                    w->clear();
                    for (const std::string& s : box_.Items()->items()) w->addItem(qstr(s));
                }
                show_selection();
                break;
            case ViewProp::ItemIndex:
            case ViewProp::Text: show_selection(); break;
            default: break;
        }
    }

private:
    void apply_style() {
        auto* w = static_cast<QComboBox*>(widget());
        const bool editable = box_.Style() == csDropDown;
        if (w->isEditable() != editable) {
            w->setEditable(editable);
            if (editable) {
                // Return confirms the typed text and adds no item: Qt's default would append the
                // text to the widget's list only and then report choosing that item, which the
                // control's own list does not hold, so the box would come back empty.
                w->setInsertPolicy(QComboBox::NoInsert);
                watch(w->lineEdit());
                QObject::connect(w->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
                    if (!syncing_) from_user([this, text] { box_.text_from_view(ustr(text)); }, ViewProp::Text);
                });
            }
        }
        show_selection();
    }

    void show_selection() {
        auto* w = static_cast<QComboBox*>(widget());
        const QSignalBlocker block(w);
        w->setCurrentIndex(box_.ItemIndex());
        if (w->isEditable() && w->currentText() != qstr(box_.Text())) w->setEditText(qstr(box_.Text()));
        // As an edit's: a text shown while the user is elsewhere reads from its start.
        if (w->isEditable() && !w->lineEdit()->hasFocus()) w->lineEdit()->setCursorPosition(0);
    }

    TComboBox& box_;
};

class ListBoxView : public QtView {
public:
    explicit ListBoxView(TListBox& list) : QtView(list, new QListWidget(parent_container(list))), list_(list) {
        colour_is_base_ = true;
        auto* w = static_cast<QListWidget*>(widget());
        watch(w->viewport());
        // The selection, not the current row: a list taking the focus makes a row current
        // without selecting it, and that is no click.
        QObject::connect(w, &QListWidget::itemSelectionChanged, this, [this, w] {
            if (syncing_) return;
            const QList<QListWidgetItem*> selected = w->selectedItems();
            if (selected.isEmpty()) return;
            const int row = w->row(selected.front());
            from_user([this, row] { list_.ClickItem(row); }, ViewProp::ItemIndex);
        });
    }

protected:
    void update_kind(ViewProp what) override {
        auto* w = static_cast<QListWidget*>(widget());
        switch (what) {
            case ViewProp::Items: {
                w->clear();
                for (const std::string& s : list_.Items()->items()) {
                    auto* item = new QListWidgetItem(qstr(s), w);
                    item->setSizeHint(QSize(0, list_.ItemHeight()));
                }
                show_selection();
                break;
            }
            case ViewProp::ItemIndex: show_selection(); break;
            case ViewProp::Repaint:
                for (int i = 0; i < w->count(); ++i) {
                    const TColor c = list_.ItemColor(i);
                    w->item(i)->setBackground(c == clNone ? QBrush() : QBrush(to_qcolor(c)));
                }
                break;
            case ViewProp::Position:
                if (QListWidgetItem* item = w->item(list_.TopIndex())) w->scrollToItem(item, QAbstractItemView::PositionAtTop);
                break;
            default: break;
        }
    }

private:
    void show_selection() {
        auto* w = static_cast<QListWidget*>(widget());
        const QSignalBlocker block(w);
        const QSignalBlocker block_selection(w->selectionModel());
        w->clearSelection();
        if (list_.ItemIndex() >= 0) w->setCurrentRow(list_.ItemIndex());
    }

    TListBox& list_;
};

// ---- scroll bars -------------------------------------------------------------------------

TScrollCode scroll_code(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: return scLineDown;
        case QAbstractSlider::SliderSingleStepSub: return scLineUp;
        case QAbstractSlider::SliderPageStepAdd: return scPageDown;
        case QAbstractSlider::SliderPageStepSub: return scPageUp;
        case QAbstractSlider::SliderToMinimum: return scTop;
        case QAbstractSlider::SliderToMaximum: return scBottom;
        case QAbstractSlider::SliderMove: return scTrack;
        default: return scPosition;
    }
}

class ScrollBarView : public QtView {
public:
    explicit ScrollBarView(TScrollBar& bar) : QtView(bar, new QScrollBar(parent_container(bar))), bar_(bar) {
        auto* w = static_cast<QScrollBar*>(widget());
        QObject::connect(w, &QScrollBar::actionTriggered, this, [this, w](int action) {
            if (syncing_ || action == QAbstractSlider::SliderNoAction) return;
            // The slider position already holds the target of the action.
            const int target = w->sliderPosition();
            // Every action ends as the window system ends a scroll: with an end-of-scroll event
            // at the position reached.
            from_user(
                [this, action, target] {
                    bar_.scroll_from_view(scroll_code(action), target);
                    bar_.scroll_from_view(scEndScroll, bar_.Position());
                },
                ViewProp::Position);
            if (!syncing_) w->setSliderPosition(bar_.Position());
        });
    }

protected:
    void update_kind(ViewProp what) override {
        auto* w = static_cast<QScrollBar*>(widget());
        switch (what) {
            case ViewProp::Style:
                w->setOrientation(bar_.Kind() == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
                break;
            case ViewProp::Range:
                w->setRange(bar_.Min(), bar_.Max());
                w->setPageStep(std::max(bar_.LargeChange(), 1));
                w->setSingleStep(std::max(bar_.SmallChange(), 1));
                w->setValue(bar_.Position());
                break;
            case ViewProp::Position:
                w->setValue(bar_.Position());
                w->setSliderPosition(bar_.Position());
                break;
            default: break;
        }
    }

private:
    TScrollBar& bar_;
};

// ---- grids -------------------------------------------------------------------------------

// A table whose open cell editor hands its text to the cell before the table's own key
// handlers see Enter: Qt commits an edit only after the editor has had the key (queued), so
// without this the grid's Enter handler would read the cell as it was before the edit.
class EditedTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // Commits the cell editor that has the focus, if one is open; true when it did.
    bool commit_open_editor() {
        QWidget* editor = QApplication::focusWidget();
        if (state() != EditingState || editor == nullptr || !viewport()->isAncestorOf(editor)) return false;
        commitData(editor);
        return true;
    }
};

// The grid views' key filter: Enter or Return from the open cell editor commits the edit
// first, so that the grid's key-down handler finds the value the user typed.
bool enter_from_cell_editor(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A table without Qt's headers: the fixed rows and columns are ordinary cells painted in
// the button colour, as the grid shows them.
class GridTable : public EditedTable {
public:
    explicit GridTable(QWidget* parent) : EditedTable(parent) {
        horizontalHeader()->hide();
        verticalHeader()->hide();
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setWordWrap(false);
    }
};

class StringGridView : public QtView {
public:
    explicit StringGridView(TStringGrid& grid) : QtView(grid, new GridTable(parent_container(grid))), grid_(grid) {
        colour_is_base_ = true;
        auto* w = static_cast<QTableWidget*>(widget());
        watch(w->viewport());
        QObject::connect(w, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
            if (syncing_) return;
            const int col = item->column();
            const int row = item->row();
            const std::string text = ustr(item->text());
            from_user([this, col, row, text] { grid_.edit_from_view(col, row, text); }, ViewProp::Cells);
        });
        QObject::connect(w, &QTableWidget::cellPressed, this, [this](int row, int col) {
            if (!syncing_) from_user([this, col, row] { grid_.select_from_view(col, row); }, ViewProp::Selection);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (enter_from_cell_editor(event)) static_cast<GridTable*>(widget())->commit_open_editor();
        return QtView::eventFilter(watched, event);
    }
    void update_kind(ViewProp what) override {
        auto* w = static_cast<QTableWidget*>(widget());
        switch (what) {
            case ViewProp::Cells:
            case ViewProp::Style:
            case ViewProp::ReadOnly: refill(w); break;
            case ViewProp::Selection: w->setCurrentCell(grid_.Row(), grid_.Col()); break;
            default: break;
        }
    }

private:
    void refill(QTableWidget* w) {
        const QSignalBlocker block(w);
        w->setColumnCount(grid_.ColCount());
        w->setRowCount(grid_.RowCount());
        const QColor fixed = to_qcolor(clBtnFace);
        for (int c = 0; c < grid_.ColCount(); ++c) w->setColumnWidth(c, grid_.ColWidths(c));
        for (int r = 0; r < grid_.RowCount(); ++r) {
            w->setRowHeight(r, grid_.RowHeights(r));
            for (int c = 0; c < grid_.ColCount(); ++c) {
                QTableWidgetItem* item = w->item(r, c);
                if (!item) {
                    item = new QTableWidgetItem();
                    w->setItem(r, c, item);
                }
                const QString text = qstr(grid_.Cells(c, r));
                if (item->text() != text) item->setText(text);
                const bool is_fixed = c < grid_.FixedCols() || r < grid_.FixedRows();
                Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
                if (grid_.Editing() && !is_fixed) flags |= Qt::ItemIsEditable;
                // Setting the same flags again changes nothing but reports the cell changed
                // (a grid is refilled for its cells, style and read-only state alike).
                if (item->flags() != flags) item->setFlags(flags);
                if (is_fixed) item->setBackground(fixed);
            }
        }
    }

    TStringGrid& grid_;
};

// The value editor's table: the value column takes what the key column leaves, so there is
// nothing to scroll to sideways; choosing a row scrolls only up and down, and the keys stay in
// view even where the value column is narrower than Qt would make a column of its own.
class ValueTable : public EditedTable {
public:
    using EditedTable::EditedTable;
    void scrollTo(const QModelIndex& index, ScrollHint hint) override {
        QTableWidget::scrollTo(index, hint);
        horizontalScrollBar()->setValue(0);
    }
};

// Data rows only; the title row is the header.
class ValueListView : public QtView {
public:
    explicit ValueListView(TValueListEditor& editor)
        : QtView(editor, new ValueTable(parent_container(editor))), editor_(editor) {
        colour_is_base_ = true;
        auto* w = static_cast<QTableWidget*>(widget());
        w->verticalHeader()->hide();
        w->setColumnCount(2);
        w->horizontalHeader()->setStretchLastSection(true);
        w->horizontalHeader()->setMinimumSectionSize(1);
        w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        w->setSelectionMode(QAbstractItemView::SingleSelection);
        watch(w->viewport());
        QObject::connect(w, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
            if (syncing_) return;
            const int col = item->column();
            const int row = item->row() + 1;
            const std::string text = ustr(item->text());
            from_user([this, col, row, text] { editor_.edit_from_view(col, row, text); }, ViewProp::Cells);
        });
        QObject::connect(w, &QTableWidget::cellPressed, this, [this](int row, int) {
            if (!syncing_) from_user([this, row] { editor_.select_from_view(row + 1); }, ViewProp::Selection);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (enter_from_cell_editor(event)) static_cast<ValueTable*>(widget())->commit_open_editor();
        return QtView::eventFilter(watched, event);
    }
    void update_kind(ViewProp what) override {
        auto* w = static_cast<QTableWidget*>(widget());
        switch (what) {
            case ViewProp::Cells:
            case ViewProp::Style: {
                const QSignalBlocker block(w);
                w->setHorizontalHeaderLabels({qstr(editor_.Cells(0, 0)), qstr(editor_.Cells(1, 0))});
                w->setRowCount(editor_.RowCount() - 1);
                w->setColumnWidth(0, editor_.ColWidths(0));
                for (int r = 1; r < editor_.RowCount(); ++r) {
                    w->setRowHeight(r - 1, editor_.DefaultRowHeight());
                    for (int c = 0; c < 2; ++c) {
                        QTableWidgetItem* item = w->item(r - 1, c);
                        if (!item) {
                            item = new QTableWidgetItem();
                            w->setItem(r - 1, c, item);
                        }
                        const QString text = qstr(editor_.Cells(c, r));
                        if (item->text() != text) item->setText(text);
                        // Keys are fixed; values are edited.
                        item->setFlags(c == 0 ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                              : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
                    }
                }
                break;
            }
            case ViewProp::Selection: w->setCurrentCell(editor_.Row() - 1, 1); break;
            default: break;
        }
    }

private:
    TValueListEditor& editor_;
};

// ---- tab control -------------------------------------------------------------------------

// A frame holding the pages' controls, with the tab bar along its top or bottom edge.
class TabControlView : public QtView {
public:
    explicit TabControlView(TTabControl& tabs) : QtView(tabs, new QFrame(parent_container(tabs))), tabs_(tabs) {
        auto* frame = static_cast<QFrame*>(widget());
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setAutoFillBackground(true);
        bar_ = new QTabBar(frame);
        bar_->setDrawBase(false);
        bar_->setExpanding(false);
        watch(bar_);
        QObject::connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
            if (!syncing_) from_user([this, index] { tabs_.tab_from_view(index); }, ViewProp::ItemIndex);
        });
    }

    QTabBar* bar() const { return bar_; }

protected:
    void update_kind(ViewProp what) override {
        const QSignalBlocker block(bar_);
        switch (what) {
            case ViewProp::Tabs:
                while (bar_->count() > 0) bar_->removeTab(bar_->count() - 1);
                for (const std::string& s : tabs_.Tabs()->items()) bar_->addTab(qstr(s));
                bar_->setCurrentIndex(tabs_.TabIndex());
                place_bar();
                break;
            case ViewProp::ItemIndex: bar_->setCurrentIndex(tabs_.TabIndex()); break;
            case ViewProp::Style:
                bar_->setShape(tabs_.TabPosition() == tpBottom ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
                place_bar();
                break;
            case ViewProp::Bounds:
            case ViewProp::Font: place_bar(); break;
            default: break;
        }
    }

private:
    void place_bar() {
        const int h = bar_->sizeHint().height();
        const int y = tabs_.TabPosition() == tpBottom ? tabs_.Height() - h : 0;
        bar_->setGeometry(0, y, tabs_.Width(), h);
        bar_->raise();
    }

    TTabControl& tabs_;
    QTabBar* bar_ = nullptr;
};

template <class V, class M, class... A>
std::unique_ptr<ControlView> make(M& model, A&&... args) {
    auto view = std::make_unique<V>(model, std::forward<A>(args)...);
    view->sync_or_wait();
    return view;
}

}  // namespace

std::unique_ptr<ControlView> make_control_view(TControl& c) {
    QWidget* parent = parent_container(c);
    if (auto* x = dynamic_cast<TLabel*>(&c)) return make<LabelView>(*x);
    if (auto* x = dynamic_cast<TStaticText*>(&c)) return make<StaticTextView>(*x);
    if (auto* x = dynamic_cast<TButton*>(&c)) return make<ButtonView>(*x, new QPushButton(parent));
    if (auto* x = dynamic_cast<TSpeedButton*>(&c)) return make<ButtonView>(*x, new QToolButton(parent));
    if (auto* x = dynamic_cast<TToolBar*>(&c)) return make<ContainerView>(*x);
    if (auto* x = dynamic_cast<TCheckBox*>(&c)) return make<CheckBoxView>(*x);
    if (auto* x = dynamic_cast<TRadioButton*>(&c)) return make<RadioButtonView>(*x);
    if (auto* x = dynamic_cast<TRadioGroup*>(&c)) return make<RadioGroupView>(*x);
    if (auto* x = dynamic_cast<TGroupBox*>(&c)) return make<GroupBoxView>(*x);
    if (auto* x = dynamic_cast<TPanel*>(&c)) return make<PanelView>(*x);
    if (auto* x = dynamic_cast<TMemo*>(&c)) return make<MemoView>(*x);
    if (auto* x = dynamic_cast<TEdit*>(&c)) return make<EditView>(*x);
    if (auto* x = dynamic_cast<TComboBox*>(&c)) return make<ComboBoxView>(*x);
    if (auto* x = dynamic_cast<TListBox*>(&c)) return make<ListBoxView>(*x);
    if (auto* x = dynamic_cast<TScrollBar*>(&c)) return make<ScrollBarView>(*x);
    if (auto* x = dynamic_cast<TFrame*>(&c)) return make<ContainerView>(*x);
    if (auto* x = dynamic_cast<TImage*>(&c)) return make_image_view(*x);
    if (auto* x = dynamic_cast<TStringGrid*>(&c)) return make<StringGridView>(*x);
    if (auto* x = dynamic_cast<TValueListEditor*>(&c)) return make<ValueListView>(*x);
    if (auto* x = dynamic_cast<TTabControl*>(&c)) return make<TabControlView>(*x);
    return nullptr;
}

QWidget* qt_tab_bar(const TTabControl* tabs) {
    auto* v = dynamic_cast<TabControlView*>(brought_up_view(tabs));
    return v ? v->bar() : nullptr;
}

// Lets tests reach the button of one radio item.
QWidget* qt_radio_item(const TRadioGroup* group, int index) {
    auto* v = dynamic_cast<RadioGroupView*>(brought_up_view(group));
    return v ? v->button(index) : nullptr;
}

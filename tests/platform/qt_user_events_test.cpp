// What a user's action on a widget runs: a table of control kinds, each acted on through
// its Qt widget, counting handler runs. Together with the code table (controls_events_test)
// this gives, per kind, {same value, new value, user action} -> handler runs.
#include "platform/controls.h"
#include "platform/qt_mirror.h"
#include "qt_test_support.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

struct UserCase {
    std::string name;
    // Builds the control on the form and hooks `runs` to the event under test.
    std::function<TControl*(TForm&, int& runs)> make;
    // Acts on the control's widget as a user would.
    std::function<void(TControl*)> act;
    int expected_runs;
    // The model state afterwards.
    std::function<bool(TControl*)> check;
};

void PrintTo(const UserCase& c, std::ostream* os) { *os << c.name; }

template <class W>
W* widget_of(const TControl* c) {
    return qobject_cast<W*>(qt_widget(c));
}

template <class T>
T* place(TForm& form, int left, int top, int width, int height) {
    auto* c = new T(&form);
    c->SetParent(&form);
    c->SetBounds(left, top, width, height);
    return c;
}

TNotifyEvent count(int& runs) {
    return [&runs](TObject*) { ++runs; };
}

TComboBox* make_combo(TForm& form, TComboBoxStyle style) {
    auto* box = place<TComboBox>(form, 10, 10, 150, 21);
    box->SetStyle(style);
    for (const char* s : {"Copper", "Gold", "Silver"}) box->Items()->Add(s);
    box->SetItemIndex(0);
    return box;
}

// An edit box with its list, its changes counted.
TControl* edit_combo(TForm& form, int& runs) {
    auto* box = make_combo(form, csDropDown);
    box->OnChange = count(runs);
    return box;
}

// Types over the whole text of an edit box with a list, key by key.
void type_over(TControl* box, const char* keys) {
    QLineEdit* line = widget_of<QComboBox>(box)->lineEdit();
    line->selectAll();
    QTest::keyClicks(line, keys);
}

TRadioGroup* make_group(TForm& form) {
    auto* group = place<TRadioGroup>(form, 10, 10, 200, 120);
    for (const char* s : {"Low Pass", "High Pass", "Band Pass"}) group->Items()->Add(s);
    group->SetItemIndex(0);
    return group;
}

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

const UserCase user_cases[] = {
    {"CheckBoxClick",
     [](TForm& f, int& n) {
         auto* c = place<TCheckBox>(f, 10, 10, 120, 17);
         c->OnClick = count(n);
         return c;
     },
     [](TControl* c) { click(widget_of<QCheckBox>(c)); }, 1,
     [](TControl* c) { return static_cast<TCheckBox*>(c)->Checked(); }},
    {"CheckBoxTwoClicks",
     [](TForm& f, int& n) {
         auto* c = place<TCheckBox>(f, 10, 10, 120, 17);
         c->OnClick = count(n);
         return c;
     },
     [](TControl* c) {
         click(widget_of<QCheckBox>(c));
         click(widget_of<QCheckBox>(c));
     },
     2, [](TControl* c) { return !static_cast<TCheckBox*>(c)->Checked(); }},
    {"RadioButtonClick",
     [](TForm& f, int& n) {
         place<TRadioButton>(f, 10, 40, 120, 17)->SetChecked(true);
         auto* c = place<TRadioButton>(f, 10, 10, 120, 17);
         c->OnClick = count(n);
         return c;
     },
     [](TControl* c) { click(widget_of<QRadioButton>(c)); }, 1,
     [](TControl* c) { return static_cast<TRadioButton*>(c)->Checked(); }},
    {"RadioButtonClickWhenChecked",
     [](TForm& f, int& n) {
         auto* c = place<TRadioButton>(f, 10, 10, 120, 17);
         c->SetChecked(true);
         c->OnClick = count(n);
         return c;
     },
     [](TControl* c) { click(widget_of<QRadioButton>(c)); }, 0,
     [](TControl* c) { return static_cast<TRadioButton*>(c)->Checked() && widget_of<QRadioButton>(c)->isChecked(); }},
    {"RadioGroupItemClick",
     [](TForm& f, int& n) {
         auto* g = make_group(f);
         g->OnClick = count(n);
         return g;
     },
     [](TControl* c) { click(qt_radio_item(static_cast<TRadioGroup*>(c), 2)); }, 1,
     [](TControl* c) { return static_cast<TRadioGroup*>(c)->ItemIndex() == 2; }},
    {"RadioGroupSelectedItemClick",
     [](TForm& f, int& n) {
         auto* g = make_group(f);
         g->OnClick = count(n);
         return g;
     },
     [](TControl* c) { click(qt_radio_item(static_cast<TRadioGroup*>(c), 0)); }, 0,
     [](TControl* c) {
         auto* g = static_cast<TRadioGroup*>(c);
         return g->ItemIndex() == 0 && qobject_cast<QRadioButton*>(qt_radio_item(g, 0))->isChecked();
     }},
    {"EditTypingRunsOncePerKey",
     [](TForm& f, int& n) {
         auto* e = place<TEdit>(f, 10, 10, 100, 21);
         e->OnChange = count(n);
         return e;
     },
     [](TControl* c) { QTest::keyClicks(widget_of<QLineEdit>(c), "1k5"); }, 3,
     [](TControl* c) { return c->Text() == "1k5"; }},
    {"EditArrowKeyChangesNothing",
     [](TForm& f, int& n) {
         auto* e = place<TEdit>(f, 10, 10, 100, 21);
         e->SetText("12");
         e->OnChange = count(n);
         return e;
     },
     [](TControl* c) { QTest::keyClick(widget_of<QLineEdit>(c), Qt::Key_Left); }, 0,
     [](TControl* c) { return c->Text() == "12"; }},
    {"MemoTyping",
     [](TForm& f, int& n) {
         auto* m = place<TMemo>(f, 10, 10, 150, 80);
         m->OnChange = count(n);
         return m;
     },
     [](TControl* c) { QTest::keyClicks(widget_of<QPlainTextEdit>(c), "s2"); }, 2,
     [](TControl* c) { return c->Text() == "s2"; }},
    {"ScrollBarStep",
     [](TForm& f, int& n) {
         auto* s = place<TScrollBar>(f, 10, 10, 17, 40);
         s->SetKind(sbVertical);
         s->SetParams(5, 0, 10);
         s->OnChange = count(n);
         return s;
     },
     [](TControl* c) { widget_of<QScrollBar>(c)->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, 1,
     [](TControl* c) {
         return static_cast<TScrollBar*>(c)->Position() == 6 && widget_of<QScrollBar>(c)->value() == 6;
     }},
    {"ScrollBarStepRunsOnScroll",
     [](TForm& f, int& n) {
         auto* s = place<TScrollBar>(f, 10, 10, 100, 17);
         s->SetParams(5, 0, 10);
         // The step, then the end of the scroll at the position reached.
         s->OnScroll = [&n](TObject*, TScrollCode code, int& pos) {
             EXPECT_EQ(code, n == 0 ? scLineUp : scEndScroll);
             EXPECT_EQ(pos, 4);
             ++n;
         };
         return s;
     },
     [](TControl* c) { widget_of<QScrollBar>(c)->triggerAction(QAbstractSlider::SliderSingleStepSub); }, 2,
     [](TControl* c) { return static_cast<TScrollBar*>(c)->Position() == 4; }},
    {"ScrollBarStepAtTheEnd",
     [](TForm& f, int& n) {
         auto* s = place<TScrollBar>(f, 10, 10, 100, 17);
         s->SetParams(10, 0, 10);
         s->OnChange = count(n);
         return s;
     },
     [](TControl* c) { widget_of<QScrollBar>(c)->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, 0,
     [](TControl* c) { return static_cast<TScrollBar*>(c)->Position() == 10; }},
    {"ComboBoxSelection",
     [](TForm& f, int& n) {
         auto* b = make_combo(f, csDropDownList);
         b->OnChange = count(n);
         return b;
     },
     [](TControl* c) { QTest::keyClick(widget_of<QComboBox>(c), Qt::Key_Down); }, 1,
     [](TControl* c) { return static_cast<TComboBox*>(c)->ItemIndex() == 1 && c->Text() == "Gold"; }},
    {"ComboBoxTyping", edit_combo,
     [](TControl* c) { type_over(c, "Tin"); },
     3, [](TControl* c) { return c->Text() == "Tin" && static_cast<TComboBox*>(c)->ItemIndex() == -1; }},
    // Return confirms a typed text: it stays the box's text and joins no list (Qt's own default
    // would append it to the widget's list alone and report choosing it, emptying the box).
    {"ComboBoxTypingConfirmedWithReturn", edit_combo,
     [](TControl* c) {
         type_over(c, "4.4");
         QTest::keyClick(widget_of<QComboBox>(c)->lineEdit(), Qt::Key_Return);
     },
     3, [](TControl* c) {
         return c->Text() == "4.4" && static_cast<TComboBox*>(c)->ItemIndex() == -1 &&
                widget_of<QComboBox>(c)->count() == 3 && widget_of<QComboBox>(c)->currentText() == "4.4";
     }},
    {"ListBoxClick",
     [](TForm& f, int& n) {
         auto* l = place<TListBox>(f, 10, 10, 180, 136);
         for (const char* s : {"Pi", "Tee", "Bridged Tee"}) l->Items()->Add(s);
         l->OnClick = count(n);
         return l;
     },
     [](TControl* c) {
         auto* w = widget_of<QListWidget>(c);
         QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, w->visualItemRect(w->item(1)).center());
     },
     1, [](TControl* c) { return static_cast<TListBox*>(c)->ItemIndex() == 1; }},
    {"TabClick",
     [](TForm& f, int& n) {
         auto* t = place<TTabControl>(f, 10, 10, 300, 200);
         t->SetTabPosition(tpBottom);
         for (const char* s : {"Topology", "Parasitics"}) t->Tabs()->Add(s);
         t->OnChange = count(n);
         return t;
     },
     [](TControl* c) {
         auto* bar = qobject_cast<QTabBar*>(qt_tab_bar(static_cast<TTabControl*>(c)));
         QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
     },
     1, [](TControl* c) { return static_cast<TTabControl*>(c)->TabIndex() == 1; }},
    {"GridCellEdit",
     [](TForm& f, int& n) {
         auto* g = place<TStringGrid>(f, 10, 10, 300, 150);
         g->SetEditing(true);
         g->OnSetEditText = [&n](TObject*, int col, int row, const std::string& v) {
             EXPECT_EQ(col, 2);
             EXPECT_EQ(row, 1);
             EXPECT_EQ(v, "22p");
             ++n;
         };
         return g;
     },
     [](TControl* c) {
         auto* w = widget_of<QTableWidget>(c);
         w->setCurrentCell(1, 2);
         w->editItem(w->item(1, 2));
         auto* editor = w->viewport()->findChild<QLineEdit*>();
         ASSERT_NE(editor, nullptr);
         QTest::keyClicks(editor, "22p");
         QTest::keyClick(editor, Qt::Key_Return);
         QCoreApplication::processEvents();  // the table commits an edit from its queue
     },
     1, [](TControl* c) { return static_cast<TStringGrid*>(c)->Cells(2, 1) == "22p"; }},
    {"GridFixedCellIsNotEditable",
     [](TForm& f, int& n) {
         auto* g = place<TStringGrid>(f, 10, 10, 300, 150);
         g->SetEditing(true);
         g->OnSetEditText = [&n](TObject*, int, int, const std::string&) { ++n; };
         return g;
     },
     [](TControl* c) {
         auto* w = widget_of<QTableWidget>(c);
         EXPECT_FALSE(w->item(0, 2)->flags() & Qt::ItemIsEditable);
         EXPECT_FALSE(w->item(3, 0)->flags() & Qt::ItemIsEditable);
         EXPECT_TRUE(w->item(1, 1)->flags() & Qt::ItemIsEditable);
     },
     0, [](TControl*) { return true; }},
    {"ValueListEdit",
     [](TForm& f, int& n) {
         auto* v = place<TValueListEditor>(f, 10, 10, 300, 150);
         v->InsertRow("Order", "5", true);
         v->InsertRow("Ripple", "0.1", true);
         v->OnSetEditText = [&n](TObject*, int, int, const std::string&) { ++n; };
         return v;
     },
     [](TControl* c) { widget_of<QTableWidget>(c)->item(1, 1)->setText("0.5"); }, 1,
     [](TControl* c) { return static_cast<TValueListEditor*>(c)->Values("Ripple") == "0.5"; }},
    {"LabelClick",
     [](TForm& f, int& n) {
         auto* l = place<TLabel>(f, 10, 10, 0, 0);
         l->SetCaption("Tutorial");
         l->OnClick = count(n);
         return l;
     },
     [](TControl* c) { click(qt_widget(c)); }, 1, [](TControl*) { return true; }},
    {"PanelClick",
     [](TForm& f, int& n) {
         auto* p = place<TPanel>(f, 10, 10, 100, 50);
         p->OnClick = count(n);
         return p;
     },
     [](TControl* c) { click(qt_widget(c)); }, 1, [](TControl*) { return true; }},
    {"ImageClick",
     [](TForm& f, int& n) {
         auto* i = place<TImage>(f, 10, 10, 64, 48);
         i->OnClick = count(n);
         return i;
     },
     [](TControl* c) { click(qt_widget(c)); }, 1, [](TControl*) { return true; }},
    {"ImagePressAndReleaseElsewhere",
     [](TForm& f, int& n) {
         auto* i = place<TImage>(f, 10, 10, 64, 48);
         i->OnClick = count(n);
         return i;
     },
     [](TControl* c) {
         QTest::mousePress(qt_widget(c), Qt::LeftButton, {}, QPoint(5, 5));
         QTest::mouseRelease(qt_widget(c), Qt::LeftButton, {}, QPoint(100, 5));
     },
     0, [](TControl*) { return true; }},
    {"ButtonClick",
     [](TForm& f, int& n) {
         auto* b = place<TButton>(f, 10, 10, 75, 25);
         b->SetCaption("&Save");
         b->OnClick = count(n);
         return b;
     },
     [](TControl* c) { click(widget_of<QPushButton>(c)); }, 1, [](TControl*) { return true; }},
    {"DisabledButtonClick",
     [](TForm& f, int& n) {
         auto* b = place<TButton>(f, 10, 10, 75, 25);
         b->SetEnabled(false);
         b->OnClick = count(n);
         return b;
     },
     [](TControl* c) { click(widget_of<QPushButton>(c)); }, 0, [](TControl*) { return true; }},
};

class UserActsOnWidget : public WithQtMirror<TForm, ::testing::TestWithParam<UserCase>> {
protected:
    void SetUp() override {
        WithQtMirror::SetUp();
        form->SetBounds(50, 50, 400, 300);
    }
};

TEST_P(UserActsOnWidget, RunsTheHandlerAsOften) {
    const UserCase& c = GetParam();
    int runs = 0;
    TControl* control = c.make(*form, runs);
    runs = 0;  // setting up may have run it
    show();
    if (auto* w = dynamic_cast<TWinControl*>(control)) w->SetFocus();
    c.act(control);
    EXPECT_EQ(runs, c.expected_runs);
    EXPECT_TRUE(c.check(control));
}

INSTANTIATE_TEST_SUITE_P(Controls, UserActsOnWidget, ::testing::ValuesIn(user_cases),
                         [](const auto& info) { return info.param.name; });

}  // namespace

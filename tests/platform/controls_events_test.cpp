// When setting a control's value from code runs its handler: a table of control kinds and
// properties, each set to its current value and to a new one, counting handler runs.
#include "platform/controls.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Runs a table of controls through three parameterized checks: setting the current value, setting
// a new one, and setting a new one while hidden, each time comparing the handler runs with the
// row's numbers. A row's make gives the control any starting value first and hooks the event last,
// so set-up is not counted. The hooked handlers keep the Counter's address and add to that one
// object. The tests after the table cover what a count cannot show: nesting and order of handlers,
// radio partners, user actions entering through the from_view calls, and the text, selection and
// caret of combo boxes, memos and edits.
struct Counter {
    int runs = 0;
    TNotifyEvent handler() {
        return [this](TObject*) { ++runs; };
    }
};

// One row: build the control (hooking the counter to the event under test), then set the
// property to its current value and to a new value.
struct CodeCase {
    std::string name;
    // The form is passed as the control's owner, so a row returns a plain pointer and the tests
    // never delete it.
    std::function<TControl*(TForm&, Counter&)> make;
    // May also pass a value that settles on the current one, such as index 7 in a three-item group
    // whose last item is chosen.
    std::function<void(TControl*)> set_same;
    std::function<void(TControl*)> set_new;
    int runs_for_same;
    int runs_for_new;
    bool set_new_is_idempotent = true;  // false: the second set_new is another change
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name for a failing case
// instead of its raw bytes.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

template <class T>
T* as(TControl* c) {
    // An unchecked downcast: T must be the kind that the same row's make created, or the behaviour
    // is undefined.
    return static_cast<T*>(c);
}

// Items go in before the index, which needs them to select from. Callers hook OnClick on the
// returned group, after this selection has been made.
TRadioGroup* make_group(TForm& form, std::initializer_list<const char*> items, int index) {
    auto* g = new TRadioGroup(&form);
    g->SetParent(&form);
    for (const char* s : items) g->Items()->Add(s);
    g->SetItemIndex(index);
    return g;
}

const CodeCase code_cases[] = {
    {"CheckBoxChecked",
     [](TForm& f, Counter& n) {
         auto* c = new TCheckBox(&f);
         c->SetParent(&f);
         c->OnClick = n.handler();
         return c;
     },
     [](TControl* c) { as<TCheckBox>(c)->SetChecked(false); },
     [](TControl* c) { as<TCheckBox>(c)->SetChecked(true); }, 0, 1},
    {"CheckBoxUnchecked",
     [](TForm& f, Counter& n) {
         auto* c = new TCheckBox(&f);
         c->SetParent(&f);
         // Checked before the handler is hooked; the other way round, set-up itself would count
         // one run.
         c->SetChecked(true);
         c->OnClick = n.handler();
         return c;
     },
     [](TControl* c) { as<TCheckBox>(c)->SetChecked(true); },
     [](TControl* c) { as<TCheckBox>(c)->SetChecked(false); }, 0, 1},
    {"RadioButtonChecked",
     [](TForm& f, Counter& n) {
         // The checked partner makes the new value a real switch within the group. It has no
         // handler, so the row counts c's click alone.
         auto* partner = new TRadioButton(&f);
         partner->SetParent(&f);
         partner->SetChecked(true);
         auto* c = new TRadioButton(&f);
         c->SetParent(&f);
         c->OnClick = n.handler();
         return c;
     },
     [](TControl* c) { as<TRadioButton>(c)->SetChecked(false); },
     [](TControl* c) { as<TRadioButton>(c)->SetChecked(true); }, 0, 1},
    {"RadioButtonCleared",  // a radio button raises its click only on becoming checked
     [](TForm& f, Counter& n) {
         auto* c = new TRadioButton(&f);
         c->SetParent(&f);
         c->SetChecked(true);
         c->OnClick = n.handler();
         return c;
     },
     [](TControl* c) { as<TRadioButton>(c)->SetChecked(true); },
     [](TControl* c) { as<TRadioButton>(c)->SetChecked(false); }, 0, 0},
    {"RadioGroupItemIndex",
     [](TForm& f, Counter& n) {
         auto* g = make_group(f, {"Gaussian", "Bessel", "Butterworth"}, 0);
         g->OnClick = n.handler();
         return g;
     },
     [](TControl* c) { as<TRadioGroup>(c)->SetItemIndex(0); },
     [](TControl* c) { as<TRadioGroup>(c)->SetItemIndex(2); }, 0, 1},
    {"RadioGroupItemIndexBeyondLastIsLast",
     [](TForm& f, Counter& n) {
         // Three items make 2 the last index, so 7 settles on 2, which is already chosen, and
         // nothing runs.
         auto* g = make_group(f, {"a", "b", "c"}, 2);
         g->OnClick = n.handler();
         return g;
     },
     [](TControl* c) { as<TRadioGroup>(c)->SetItemIndex(7); },
     [](TControl* c) { as<TRadioGroup>(c)->SetItemIndex(1); }, 0, 1},
    {"RadioGroupSelectionCleared",
     [](TForm& f, Counter& n) {
         // Going from 1 to -1 does change the selection, yet no click is expected, as no item
         // becomes chosen.
         auto* g = make_group(f, {"a", "b"}, 1);
         g->OnClick = n.handler();
         return g;
     },
     [](TControl* c) { as<TRadioGroup>(c)->SetItemIndex(1); },
     [](TControl* c) { as<TRadioGroup>(c)->SetItemIndex(-1); }, 0, 0},
    {"EditText",
     [](TForm& f, Counter& n) {
         auto* e = new TEdit(&f);
         e->SetParent(&f);
         e->SetText("0.5");
         e->OnChange = n.handler();
         return e;
     },
     [](TControl* c) { as<TEdit>(c)->SetText("0.5"); },
     [](TControl* c) { as<TEdit>(c)->SetText("0.25"); }, 0, 1},
    {"EditSelText",
     [](TForm& f, Counter& n) {
         auto* e = new TEdit(&f);
         e->SetParent(&f);
         e->SetText("1k");
         // The selection covers the "1" of "1k". Replacing it with "1" leaves the text equal, so
         // nothing runs; "2" gives "2k". The selection is then empty with the caret after the 2,
         // so a repeat would insert and give "22k", which is why the row is marked as not
         // idempotent.
         e->SetSelStart(0);
         e->SetSelLength(1);
         e->OnChange = n.handler();
         return e;
     },
     [](TControl* c) { as<TEdit>(c)->SetSelText("1"); },
     [](TControl* c) { as<TEdit>(c)->SetSelText("2"); }, 0, 1, false},
    {"MemoText",
     [](TForm& f, Counter& n) {
         auto* m = new TMemo(&f);
         m->SetParent(&f);
         m->SetText("1 2\n3");
         m->OnChange = n.handler();
         return m;
     },
     [](TControl* c) { as<TMemo>(c)->SetText("1 2\n3"); },
     [](TControl* c) { as<TMemo>(c)->SetText("1 2"); }, 0, 1},
    {"MemoLinesAdd",
     [](TForm& f, Counter& n) {
         // The memo starts empty, so Clear changes nothing. Add appends a further line each time
         // it is called, so repeating set_new would be another change.
         auto* m = new TMemo(&f);
         m->SetParent(&f);
         m->OnChange = n.handler();
         return m;
     },
     [](TControl* c) { as<TMemo>(c)->Lines()->Clear(); },
     [](TControl* c) { as<TMemo>(c)->Lines()->Add("pole"); }, 0, 1, false},
    {"MemoRefillInOneUpdate",
     [](TForm& f, Counter& n) {
         auto* m = new TMemo(&f);
         m->SetParent(&f);
         m->Lines()->Add("a");
         m->OnChange = n.handler();
         return m;
     },
     [](TControl* c) {
         TStrings* lines = as<TMemo>(c)->Lines();
         // Inside the update the memo is briefly empty, but the handler is judged by the result at
         // EndUpdate: "a" replaced by "a" counts as no change.
         lines->BeginUpdate();
         lines->Clear();
         lines->Add("a");
         lines->EndUpdate();
     },
     [](TControl* c) {
         TStrings* lines = as<TMemo>(c)->Lines();
         // Clear and two Adds are three changes outside an update; within one they count as a
         // single run.
         lines->BeginUpdate();
         lines->Clear();
         lines->Add("b");
         lines->Add("c");
         lines->EndUpdate();
     },
     0, 1},
    {"ScrollBarPositionOnChange",
     [](TForm& f, Counter& n) {
         auto* s = new TScrollBar(&f);
         s->SetParent(&f);
         // The arguments are position, minimum and maximum, so the bar starts at 50 in the range 0
         // to 100.
         s->SetParams(50, 0, 100);
         s->OnChange = n.handler();
         return s;
     },
     [](TControl* c) { as<TScrollBar>(c)->SetPosition(50); },
     [](TControl* c) { as<TScrollBar>(c)->SetPosition(49); }, 0, 1},
    {"ScrollBarPositionBeyondMax",
     [](TForm& f, Counter& n) {
         auto* s = new TScrollBar(&f);
         s->SetParent(&f);
         // Starts at the maximum: 501 is held to 500 and changes nothing, while -3 is held to 0
         // and runs the handler once. A second -3 lands on 0 again and stays silent.
         s->SetParams(500, 0, 500);
         s->OnChange = n.handler();
         return s;
     },
     [](TControl* c) { as<TScrollBar>(c)->SetPosition(501); },
     [](TControl* c) { as<TScrollBar>(c)->SetPosition(-3); }, 0, 1},
    {"ScrollBarPositionNeverScrolls",
     [](TForm& f, Counter& n) {
         auto* s = new TScrollBar(&f);
         s->SetParent(&f);
         // OnScroll reports scrolling by the user, so even a move from 0 to 10 by code leaves the
         // count at 0.
         s->OnScroll = [&n](TObject*, TScrollCode, int&) { ++n.runs; };
         return s;
     },
     [](TControl* c) { as<TScrollBar>(c)->SetPosition(0); },
     [](TControl* c) { as<TScrollBar>(c)->SetPosition(10); }, 0, 0},
    {"ComboBoxItemIndex",
     [](TForm& f, Counter& n) {
         auto* b = new TComboBox(&f);
         b->SetParent(&f);
         b->Items()->Add("Copper");
         b->Items()->Add("Gold");
         b->SetItemIndex(0);
         // Both events feed one counter, so an expected 0 rules out either of them running.
         b->OnChange = n.handler();
         b->OnClick = n.handler();
         return b;
     },
     [](TControl* c) { as<TComboBox>(c)->SetItemIndex(0); },
     [](TControl* c) { as<TComboBox>(c)->SetItemIndex(1); }, 0, 0},
    {"ComboBoxText",
     [](TForm& f, Counter& n) {
         auto* b = new TComboBox(&f);
         b->SetParent(&f);
         b->Items()->Add("Copper");
         // This text is not among the items; changing it to "Copper", which is one, must stay just
         // as silent.
         b->SetText("Color Profiles");
         b->OnChange = n.handler();
         return b;
     },
     [](TControl* c) { as<TComboBox>(c)->SetText("Color Profiles"); },
     [](TControl* c) { as<TComboBox>(c)->SetText("Copper"); }, 0, 0},
    {"ListBoxItemIndex",
     [](TForm& f, Counter& n) {
         auto* l = new TListBox(&f);
         l->SetParent(&f);
         // Adding items chooses none, so -1 is still the current index.
         l->Items()->Add("Pi");
         l->Items()->Add("Tee");
         l->OnClick = n.handler();
         return l;
     },
     [](TControl* c) { as<TListBox>(c)->SetItemIndex(-1); },
     [](TControl* c) { as<TListBox>(c)->SetItemIndex(1); }, 0, 0},
    {"TabControlTabIndex",
     [](TForm& f, Counter& n) {
         auto* t = new TTabControl(&f);
         t->SetParent(&f);
         t->Tabs()->Add("Topology");
         t->Tabs()->Add("Parasitics");
         t->OnChange = n.handler();
         return t;
     },
     [](TControl* c) { static_cast<TTabControl*>(c)->SetTabIndex(0); },
     [](TControl* c) { static_cast<TTabControl*>(c)->SetTabIndex(1); }, 0, 0},
    {"StringGridCells",
     [](TForm& f, Counter& n) {
         auto* g = new TStringGrid(&f);
         g->SetParent(&f);
         g->SetCells(1, 1, "50");
         // This event takes four arguments, so it needs its own lambda in place of Counter's
         // handler.
         g->OnSetEditText = [&n](TObject*, int, int, const std::string&) { ++n.runs; };
         g->OnClick = n.handler();
         return g;
     },
     [](TControl* c) { static_cast<TStringGrid*>(c)->SetCells(1, 1, "50"); },
     [](TControl* c) { static_cast<TStringGrid*>(c)->SetCells(1, 1, "75"); }, 0, 0},
    {"ValueListCells",
     [](TForm& f, Counter& n) {
         auto* v = new TValueListEditor(&f);
         v->SetParent(&f);
         // The inserted pair puts its value "5" in cell 1,1, the cell that both setters write.
         v->InsertRow("Order", "5", true);
         v->OnSetEditText = [&n](TObject*, int, int, const std::string&) { ++n.runs; };
         return v;
     },
     [](TControl* c) { static_cast<TValueListEditor*>(c)->SetCells(1, 1, "5"); },
     [](TControl* c) { static_cast<TValueListEditor*>(c)->SetCells(1, 1, "7"); }, 0, 0},
    {"LabelCaption",
     [](TForm& f, Counter& n) {
         auto* l = new TLabel(&f);
         l->SetParent(&f);
         l->SetCaption("Order");
         l->OnClick = n.handler();
         return l;
     },
     [](TControl* c) { c->SetCaption("Order"); },
     [](TControl* c) { c->SetCaption("Ripple"); }, 0, 0},
};

// GoogleTest builds a fresh fixture for every test and row, so each starts with a new form and a
// count of 0.
class CodeSetsValue : public ::testing::TestWithParam<CodeCase> {
protected:
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    Counter counter;
};

TEST_P(CodeSetsValue, SameValueRunsNothing) {
    const CodeCase& c = GetParam();
    TControl* control = c.make(*form, counter);
    c.set_same(control);
    EXPECT_EQ(counter.runs, c.runs_for_same);
}

TEST_P(CodeSetsValue, NewValueRunsHandlerOnceAtOnce) {
    const CodeCase& c = GetParam();
    TControl* control = c.make(*form, counter);
    c.set_new(control);
    EXPECT_EQ(counter.runs, c.runs_for_new);  // synchronously: before any message is handled
    // Counting again after the messages are handled catches a second notification that was only
    // queued.
    Application()->ProcessMessages();
    EXPECT_EQ(counter.runs, c.runs_for_new);
    if (c.set_new_is_idempotent) {
        c.set_new(control);  // the value is now current
        EXPECT_EQ(counter.runs, c.runs_for_new);
    }
}

TEST_P(CodeSetsValue, HiddenControlRunsTheSame) {
    const CodeCase& c = GetParam();
    TControl* control = c.make(*form, counter);
    control->Hide();
    // The form was never shown either, so the handler cannot depend on anything being on screen.
    ASSERT_FALSE(form->Visible());
    c.set_new(control);
    EXPECT_EQ(counter.runs, c.runs_for_new);
}

// Row names become test names, so they must be unique and hold only letters, digits and
// underscores. These cases run under Controls/CodeSetsValue, apart from the plain CodeSetsValue
// tests below.
INSTANTIATE_TEST_SUITE_P(Controls, CodeSetsValue, ::testing::ValuesIn(code_cases),
                         [](const auto& info) { return info.param.name; });

// ---- the handler sees the new value and may call other handlers --------------------------

TEST(CodeSetsValue, HandlerSeesNewValue) {
    TForm form(nullptr);
    auto* box = new TCheckBox(&form);
    box->SetParent(&form);
    bool seen = false;
    box->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, box);
        // The new state must be stored before the handler is called, or this would read false.
        seen = box->Checked();
    };
    box->SetChecked(true);
    EXPECT_TRUE(seen);
}

TEST(CodeSetsValue, NestedChangeFromHandlerRunsInside) {
    // Selecting a type from code may set a class inside its handler; the inner handler
    // runs within the outer assignment.
    TForm form(nullptr);
    TRadioGroup* type = make_group(form, {"Gaussian", "Bessel"}, 0);
    TRadioGroup* cls = make_group(form, {"Low", "High"}, 0);
    std::string log;
    cls->OnClick = [&](TObject*) { log += "class;"; };
    type->OnClick = [&](TObject*) {
        log += "type<;";
        // Runs the inner handler before the next line; a queued run would log "type<;type>;class;"
        // instead.
        cls->SetItemIndex(1);
        log += "type>;";
    };
    type->SetItemIndex(1);
    EXPECT_EQ(log, "type<;class;type>;");
}

TEST(RadioButtons, CheckingOneClearsItsPartnersSilently) {
    TForm form(nullptr);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    auto* q = new TRadioButton(&form);
    auto* r = new TRadioButton(&form);
    auto* other = new TRadioButton(&form);  // another parent: another group
    q->SetParent(panel);
    r->SetParent(panel);
    other->SetParent(&form);
    other->SetChecked(true);
    // Checked before the counters are hooked, so a run counted for q could come only from being
    // cleared.
    q->SetChecked(true);
    int q_runs = 0, r_runs = 0;
    q->OnClick = [&](TObject*) { ++q_runs; };
    r->OnClick = [&](TObject*) { ++r_runs; };
    r->SetChecked(true);
    EXPECT_FALSE(q->Checked());
    EXPECT_TRUE(r->Checked());
    EXPECT_TRUE(other->Checked());
    EXPECT_EQ(q_runs, 0);
    EXPECT_EQ(r_runs, 1);
}

TEST(CheckBox, ClickTogglesAndRunsOnce) {
    TForm form(nullptr);
    auto* box = new TCheckBox(&form);
    int runs = 0;
    box->OnClick = [&](TObject*) { ++runs; };
    box->Click();
    EXPECT_TRUE(box->Checked());
    box->Click();
    EXPECT_FALSE(box->Checked());
    // Two clicks, two runs: raising OnClick for the toggle and again for the click would give 4.
    EXPECT_EQ(runs, 2);
}

TEST(ScrollBar, UserScrollRunsOnScrollThenOnChange) {
    TForm form(nullptr);
    auto* bar = new TScrollBar(&form);
    bar->SetParams(10, 0, 100);
    std::string log;
    bar->OnScroll = [&](TObject*, TScrollCode code, int& pos) {
        log += "scroll(" + std::to_string(static_cast<int>(code)) + "," + std::to_string(pos) + ");";
    };
    bar->OnChange = [&](TObject*) { log += "change(" + std::to_string(bar->Position()) + ");"; };
    // Plays the user's scroll from 10 to 11. The log shows the scroll code as its number, 1, and
    // OnChange already reads the new position.
    bar->scroll_from_view(scLineDown, 11);
    EXPECT_EQ(log, "scroll(1,11);change(11);");
}

TEST(ScrollBar, NarrowingTheRangeMovesPositionAndRunsOnChange) {
    TForm form(nullptr);
    auto* bar = new TScrollBar(&form);
    bar->SetParams(90, 0, 100);
    int runs = 0;
    bar->OnChange = [&](TObject*) { ++runs; };
    // Position 90 no longer fits under a maximum of 50, so it is pulled down to 50, and that move
    // counts as a change.
    bar->SetMax(50);
    EXPECT_EQ(bar->Position(), 50);
    EXPECT_EQ(runs, 1);
    // A minimum of 10 above a maximum of 5 is refused before anything is stored: the old range of
    // 0 to 50 stays.
    EXPECT_THROW(bar->SetParams(0, 10, 5), std::invalid_argument);
    EXPECT_EQ(bar->Min(), 0);
    EXPECT_EQ(bar->Max(), 50);
}

TEST(ComboBox, UserSelectionRunsClickThenChange) {
    TForm form(nullptr);
    auto* box = new TComboBox(&form);
    box->Items()->Add("Copper");
    box->Items()->Add("Gold");
    std::string log;
    box->OnClick = [&](TObject*) { log += "click;"; };
    box->OnChange = [&](TObject*) { log += "change(" + box->Text() + ");"; };
    // Goes in as the user's choice, so both events run, unlike SetItemIndex from code in the table
    // above. The text is already "Gold" when OnChange reads it.
    box->select_from_view(1);
    EXPECT_EQ(log, "click;change(Gold);");
    EXPECT_EQ(box->ItemIndex(), 1);
}

// A list cleared and filled again (as a window's set-up rebuilds its Export list on every new
// result): an edit box keeps its text whether or not an item was chosen; a drop-down list loses
// its selection and its text.
TEST(ComboBox, ClearingTheItemsKeepsAnEditBoxsText) {
    TForm form(nullptr);
    struct Case {
        TComboBoxStyle style;
        int chosen;  // -1: the text was typed, not chosen
        const char* text_after;
    } cases[] = {{csDropDown, -1, "Export"}, {csDropDown, 0, "Export"}, {csDropDownList, 0, ""}};
    for (const Case& c : cases) {
        auto* box = new TComboBox(&form);
        box->SetStyle(c.style);
        for (const char* item : {"Export", "Touchstone Z"}) box->Items()->Add(item);
        if (c.chosen >= 0)
            box->SetItemIndex(c.chosen);
        else
            box->SetText("Export");
        // The second round clears a refilled list, so the text has to survive repeated rebuilding
        // and not just the first.
        for (int round = 0; round < 2; ++round) {
            box->Items()->Clear();
            EXPECT_EQ(box->Text(), c.text_after) << c.style << " " << c.chosen << " round " << round;
            EXPECT_EQ(box->ItemIndex(), -1);
            // "Export" is in the list again after this, but a drop-down list must not pick its old
            // choice up by itself: its text stays empty.
            for (const char* item : {"Export", "Touchstone Z"}) box->Items()->Add(item);
            EXPECT_EQ(box->Text(), c.text_after);
        }
    }
}

TEST(ComboBox, TextSelectsMatchingItemWithoutEvents) {
    TForm form(nullptr);
    auto* box = new TComboBox(&form);
    box->Items()->Add("Copper");
    box->Items()->Add("Gold");
    box->SetText("Gold");
    EXPECT_EQ(box->ItemIndex(), 1);
    // In the default style the box accepts text that matches no item and reports that as index -1.
    box->SetText("Color Profiles");
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(box->Text(), "Color Profiles");

    box->SetStyle(csDropDownList);
    box->SetText("Copper");
    EXPECT_EQ(box->ItemIndex(), 0);
    box->SetText("Silver");  // not an item: a drop-down list keeps its selection
    EXPECT_EQ(box->ItemIndex(), 0);
    EXPECT_EQ(box->Text(), "Copper");
    // With two items, 5 is out of range and clears the selection, whereas a radio group settles on
    // its last item.
    box->SetItemIndex(5);
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(box->Text(), "");
}

TEST(Memo, TextIsLinesJoined) {
    TForm form(nullptr);
    auto* memo = new TMemo(&form);
    // Both \r\n and \n end a line, and the final \n closes "c" without starting a fourth line.
    memo->SetText("a\r\nb\nc\n");
    ASSERT_EQ(memo->Lines()->Count(), 3);
    EXPECT_EQ(memo->Lines()->Strings(2), "c");
    // The memo's text puts breaks only between lines; the text of its Lines also ends the last
    // one.
    EXPECT_EQ(memo->Text(), "a\nb\nc");
    EXPECT_EQ(memo->Lines()->Text(), "a\nb\nc\n");
}

TEST(Edit, SelectionCountsCharactersNotBytes) {
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetText("5 kΩ load");
    // Ω takes two bytes in UTF-8 but counts as one character, so start 2 and length 2 cover
    // exactly "kΩ".
    edit->SetSelStart(2);
    edit->SetSelLength(2);
    EXPECT_EQ(edit->SelText(), "kΩ");
    edit->SetSelText("M");
    EXPECT_EQ(edit->Text(), "5 M load");
    // The caret lands after the inserted text: start 2 plus one character.
    EXPECT_EQ(edit->SelStart(), 3);
    EXPECT_EQ(edit->SelLength(), 0);
    // "5 M load" has 8 characters, so 99 is held to 8, the end of the text.
    edit->SetSelStart(99);
    EXPECT_EQ(edit->SelStart(), 8);
}

// Typing: the change handler sees the caret where the user typed, and whatever it does to the
// focus (a rebuild focusing another edit, another window brought up), the typed edit keeps the
// focus and its caret; a handler that rewrites the text keeps its own caret.
TEST(Edit, TypingKeepsTheFocusAndTheCaretWhateverTheHandlerDoes) {
    struct handler_case {
        const char* name;
        bool steal;      // the handler focuses the other edit
        bool rewrite;    // the handler rewrites the typed text
    };
    // The third case both moves the focus and rewrites the text, so the focus must come back even
    // after a rewrite.
    for (const handler_case c : {handler_case{"Nothing", false, false}, handler_case{"Steals", true, false},
                                 handler_case{"Rewrites", true, true}}) {
        SCOPED_TRACE(c.name);
        TForm form(nullptr);
        auto* typed = new TEdit(&form);
        auto* other = new TEdit(&form);
        typed->SetParent(&form);
        other->SetParent(&form);
        // Shown before the focus is set; the assertion below ends the test if the focus did not
        // arrive, since the later checks build on it.
        form.Show();
        typed->SetText("10M");
        typed->SetFocus();
        ASSERT_TRUE(typed->Focused());
        // Starts at a value no caret can have, so a handler that never ran fails the check as
        // well.
        int caret_seen = -1;
        typed->OnChange = [&](TObject*) {
            caret_seen = typed->SelStart();
            if (c.steal) other->SetFocus();
            // A nested run of this handler would set the text already there, which runs nothing,
            // so the rewrite cannot recurse without end.
            if (c.rewrite) typed->SetText("100 M");
        };
        typed->text_from_view("100M", 2);  // a "0" typed after "10"
        EXPECT_EQ(caret_seen, 2);
        EXPECT_TRUE(typed->Focused());
        EXPECT_FALSE(other->Focused());
        // After a rewrite the caret belongs to the handler, so only the text is checked; otherwise
        // the caret must still be at 2 with nothing selected.
        if (c.rewrite) {
            EXPECT_EQ(typed->Text(), "100 M");
        } else {
            EXPECT_EQ(typed->Text(), "100M");
            EXPECT_EQ(typed->SelStart(), 2);
            EXPECT_EQ(typed->SelLength(), 0);
        }
    }
    // An edit typed into without the focus (a programmatic view change) takes none.
    TForm form(nullptr);
    auto* typed = new TEdit(&form);
    auto* other = new TEdit(&form);
    typed->SetParent(&form);
    other->SetParent(&form);
    form.Show();
    other->SetFocus();
    // Here the other edit holds the focus, so giving it back to the typed edit after a change must
    // depend on that edit having had it before.
    typed->text_from_view("5", 1);
    EXPECT_TRUE(other->Focused());
}

}  // namespace

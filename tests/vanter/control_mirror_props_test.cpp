// The mirror's properties on plain controls: lists and choices, texts, scroll positions, radio
// checks, font sizes and enabled states go across, raise the target's own event where the form
// library would, and leave a pair of other kinds alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "vanter/control_mirror.h"

namespace {

using namespace calvera::vanter;

// Runs a table of single-property copies, then one complete mirror row. cases() supplies the
// pairs; the first test builds each pair under a fresh owner, calls copy_prop twice and compares
// the target's state and its event count. The counter is passed by reference into make, whose
// handlers go on adding to it during the copies. A case that counts events attaches its handler
// last, so preparing the pair adds nothing. The second test uses mirror_controls instead, to show
// the order of properties and rule.
struct prop_case {
    const char* name;
    control_prop prop;
    // Builds the pair in `owner`, sets the source's state and counts the target's events.
    std::function<std::pair<TControl*, TControl*>(TComponent& owner, int& events)> make;
    // The target's state after the copy.
    std::function<bool(const TControl& target)> copied;
    // The total expected after the first copy and again after the second. Where make attaches no
    // handler, 0 is simply the counter's starting value.
    int events;
};

// The control is created with its owner and is not deleted anywhere in these tests; callers keep
// plain pointers that are valid for as long as the owner lives.
template <class T>
T* make(TComponent& owner) {
    return new T(&owner);
}

std::vector<prop_case> cases() {
    return {
        {"combo items then choice", control_prop::items,
         [](TComponent& o, int&) {
             // The target starts with an empty list, so the expected text can come only from the
             // copy. Text() ends each item with a line break, the last one included.
             auto* a = make<TComboBox>(o);
             for (const char* s : {"Export", "Tavik Setup"}) a->Items()->Add(s);
             return std::pair<TControl*, TControl*>{a, make<TComboBox>(o)};
         },
         [](const TControl& t) { return static_cast<const TComboBox&>(t).Items()->Text() == "Export\nTavik Setup\n"; }, 0},
        {"combo choice", control_prop::item_index,
         [](TComponent& o, int&) {
             // Both lists get the same three items, because this property carries the index and
             // not the list: index 2 must already mean "z" in the target.
             auto* a = make<TComboBox>(o);
             auto* b = make<TComboBox>(o);
             for (TComboBox* c : {a, b})
                 for (const char* s : {"x", "y", "z"}) c->Items()->Add(s);
             a->SetItemIndex(2);
             return std::pair<TControl*, TControl*>{a, b};
         },
         [](const TControl& t) { return static_cast<const TComboBox&>(t).ItemIndex() == 2; }, 0},
        {"combo without a choice takes the text", control_prop::item_index,
         [](TComponent& o, int&) {
             // The source has text but no chosen item. The target starts with item 0 chosen, so
             // the copy has to clear a real choice to -1 as well as bring the text over.
             auto* a = make<TComboBox>(o);
             auto* b = make<TComboBox>(o);
             a->SetText("Caps Select");
             b->Items()->Add("y");
             b->SetItemIndex(0);
             return std::pair<TControl*, TControl*>{a, b};
         },
         [](const TControl& t) {
             const auto& c = static_cast<const TComboBox&>(t);
             return c.ItemIndex() == -1 && c.Text() == "Caps Select";
         },
         0},
        {"radio group choice runs its click", control_prop::item_index,
         [](TComponent& o, int& events) {
             // Setting the index from code counts as a click on the target. The repeated copy
             // finds index 1 already there, so the count stays at 1.
             auto* a = make<TRadioGroup>(o);
             auto* b = make<TRadioGroup>(o);
             for (TRadioGroup* g : {a, b})
                 for (const char* s : {"C", "L", "M"}) g->Items()->Add(s);
             a->SetItemIndex(1);
             b->OnClick = [&events](TObject*) { ++events; };
             return std::pair<TControl*, TControl*>{a, b};
         },
         [](const TControl& t) { return static_cast<const TRadioGroup&>(t).ItemIndex() == 1; }, 1},
        {"edit text runs its change", control_prop::text,
         [](TComponent& o, int& events) {
             // The handler sits on the target only; setting the source's text beforehand is not
             // counted.
             auto* a = make<TEdit>(o);
             auto* b = make<TEdit>(o);
             a->SetText("20");
             b->OnChange = [&events](TObject*) { ++events; };
             return std::pair<TControl*, TControl*>{a, b};
         },
         [](const TControl& t) { return t.Text() == "20"; }, 1},
        {"position within the range", control_prop::scroll_place,
         [](TComponent& o, int& events) {
             // Both bars keep the range they were created with, and 40 fits in it, so the place
             // goes across without touching the range and raises one change.
             auto* a = make<TScrollBar>(o);
             auto* b = make<TScrollBar>(o);
             a->SetPosition(40);
             b->OnChange = [&events](TObject*) { ++events; };
             return std::pair<TControl*, TControl*>{a, b};
         },
         [](const TControl& t) { return static_cast<const TScrollBar&>(t).Position() == 40; }, 1},
        {"position beyond the target's range widens it", control_prop::scroll_place,
         [](TComponent& o, int&) {
             // The parameters are position, minimum and maximum. The target must take over the
             // maximum of 500 too, or a position of 300 would not fit the range it was created
             // with.
             auto* a = make<TScrollBar>(o);
             a->SetParams(300, 0, 500);
             return std::pair<TControl*, TControl*>{a, make<TScrollBar>(o)};
         },
         [](const TControl& t) {
             const auto& b = static_cast<const TScrollBar&>(t);
             return b.Position() == 300 && b.Max() == 500;
         },
         0},
        {"radio button check clears its partner", control_prop::checked,
         [](TComponent& o, int& events) {
             // Radio buttons form a group through their parent, so b and partner share the form.
             // The source gets no parent and stays outside that group, which keeps its own check
             // from disturbing the partner.
             auto* form = make<TForm>(o);
             auto* a = make<TRadioButton>(o);
             auto* b = make<TRadioButton>(o);
             auto* partner = make<TRadioButton>(o);
             b->SetParent(form);
             partner->SetParent(form);
             // Checked before the handler is attached and before the copy, so the target starts
             // unchecked in a group whose choice is taken.
             partner->SetChecked(true);
             a->SetChecked(true);
             b->OnClick = [&events](TObject*) { ++events; };
             return std::pair<TControl*, TControl*>{a, b};
         },
         [](const TControl& t) { return static_cast<const TRadioButton&>(t).Checked(); }, 1},
        {"font size", control_prop::font_size,
         [](TComponent& o, int&) {
             auto* a = make<TButton>(o);
             a->Font()->SetSize(7);
             return std::pair<TControl*, TControl*>{a, make<TButton>(o)};
         },
         [](const TControl& t) { return t.Font()->Size() == 7; }, 0},
        {"enabled", control_prop::enabled,
         [](TComponent& o, int&) {
             // The source is disabled because a new control is enabled: copying the default could
             // not be told from copying nothing.
             auto* a = make<TComboBox>(o);
             a->SetEnabled(false);
             return std::pair<TControl*, TControl*>{a, make<TComboBox>(o)};
         },
         [](const TControl& t) { return !t.Enabled(); }, 0},
        {"label transparency", control_prop::transparent,
         [](TComponent& o, int&) {
             auto* a = make<TLabel>(o);
             a->SetTransparent(true);
             return std::pair<TControl*, TControl*>{a, make<TLabel>(o)};
         },
         [](const TControl& t) { return static_cast<const TLabel&>(t).Transparent(); }, 0},
        {"a pair of other kinds is left alone", control_prop::text,
         [](TComponent& o, int&) {
             // An edit's text has no counterpart on a button, so the caption must still read
             // "Print" and not "typed".
             auto* a = make<TEdit>(o);
             a->SetText("typed");
             auto* b = make<TButton>(o);
             b->SetCaption("Print");
             return std::pair<TControl*, TControl*>{a, b};
         },
         [](const TControl& t) { return t.Caption() == "Print"; }, 0},
    };
}

TEST(ControlMirrorProps, EachPropertyGoesAcrossWithTheEventsOfItsKind) {
    for (const prop_case& c : cases()) {
        // Adds the case's name to a failure message, since the assertions below are the same lines
        // for the whole table.
        SCOPED_TRACE(c.name);
        // A new owner per case keeps controls and handlers of one case out of the next.
        TComponent owner(nullptr);
        int events = 0;
        auto [from, to] = c.make(owner, events);
        copy_prop(*from, *to, c.prop);
        EXPECT_TRUE(c.copied(*to));
        EXPECT_EQ(events, c.events);
        // The same copy again changes nothing and raises nothing.
        copy_prop(*from, *to, c.prop);
        // The counter is not reset between the copies, so the same expected number means the
        // second one added nothing: the radio group's count stays 1 and does not become 2.
        EXPECT_EQ(events, c.events);
    }
}

TEST(ControlMirrorProps, ARowCopiesItsPropertiesInOrderThenRunsItsRule) {
    // Two owners let both edits carry the name "SigDig", which is how the engine pairs them.
    TComponent from(nullptr), to(nullptr);
    auto* a = make<TEdit>(from);
    auto* b = make<TEdit>(to);
    a->SetName("SigDig");
    b->SetName("SigDig");
    a->SetText("6");
    a->SetEnabled(false);
    std::string log;
    b->OnChange = [&](TObject*) { log += "text;"; };
    // The rule logs the target's enabled state at the moment it runs. Run before the properties it
    // would log "enabled;" first, and run between them it would not yet see the disabled state.
    const mirror_row row{{"SigDig"}, {control_prop::text, control_prop::enabled}, [&](const TControl&, TControl& t) {
                             log += t.Enabled() ? "enabled;" : "disabled;";
                         }};
    mirror_controls(from, to, {row});
    // One string records both the handler and the rule, so it proves their order as well as their
    // number.
    EXPECT_EQ(log, "text;disabled;");
    EXPECT_EQ(b->Text(), "6");
}

}  // namespace

// The settings dialog "Initialize Calvera": its controls, the built-in defaults of "Default",
// the handlers that keep it consistent with itself, its place on the screen and its showing.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "numeric/number_text.h"
#include "platform/controls_view.h"
#include "ui/control_helpers.h"
#include "ui/main_window/control_set.h"
#include "ui/main_window/main_state.h"
#include "ui/settings/settings_defaults.h"
#include "settings_dialog_support.h"
#include "../ui_test_support.h"

using calvera::ui::control_specs;
using calvera::ui::default_rows;
using calvera::ui::default_table;
using calvera::ui::main_differences;

namespace {

// The value a control shows, in the tables' terms.
std::string value_of(const TComponent* c) {
    // The casts run from the specific to the general. A combo box is reported by its item index
    // before the edit case could return its text, and a list with nothing chosen gives "-1".
    if (auto* g = dynamic_cast<const TRadioGroup*>(c)) return std::to_string(g->ItemIndex());
    if (auto* b = dynamic_cast<const TCheckBox*>(c)) return b->Checked() ? "1" : "0";
    if (auto* r = dynamic_cast<const TRadioButton*>(c)) return r->Checked() ? "1" : "0";
    if (auto* cb = dynamic_cast<const TComboBox*>(c)) return std::to_string(cb->ItemIndex());
    if (auto* l = dynamic_cast<const TListBox*>(c)) return std::to_string(l->ItemIndex());
    if (auto* e = dynamic_cast<const TCustomEdit*>(c)) return e->Text();
    // Controls without a value, such as labels or grids, end here. snapshot() catches exactly this
    // exception type, so a change of type here must be made there too.
    throw std::logic_error("no value");
}

// Every value, caption, visibility and grid cell of a window, for before/after comparisons.
std::map<std::string, std::string> snapshot(const TComponent& owner) {
    // The map is keyed by control name, so two snapshots compare equal when every control agrees,
    // and a control that appears or vanishes shows up as a difference as well.
    std::map<std::string, std::string> out;
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        const TComponent* c = owner.Components(i);
        const auto* control = dynamic_cast<const TControl*>(c);
        if (!control) continue;
        // Unnamed controls take their place in the component list as key, for example "#12". Such
        // a key matches between two snapshots as long as no component was added or removed in
        // between.
        const std::string key = c->Name().empty() ? "#" + std::to_string(i) : c->Name();
        std::string v = control->Caption() + "|" + (control->Visible() ? "v" : "h");
        // The caption and visibility are already in v, so a control without a value still takes
        // part in the comparison with those two.
        try {
            v += "|" + value_of(c);
        } catch (const std::logic_error&) {
        }
        // Cells takes the column first and the row second. The title row is included, so a changed
        // heading counts as a difference.
        if (auto* g = dynamic_cast<const TStringGrid*>(c))
            for (int r = 0; r < g->RowCount(); ++r)
                for (int col = 0; col < g->ColCount(); ++col) v += "|" + g->Cells(col, r);
        if (auto* e = dynamic_cast<const TValueListEditor*>(c))
            for (int r = 0; r < e->RowCount(); ++r) v += "|" + e->Cells(0, r) + "=" + e->Cells(1, r);
        out[key] = v;
        // The panel's controls are reached through the panel and not through the dialog's own
        // component list, hence the recursion. The prefix keeps a panel control from overwriting a
        // dialog control of the same name.
        if (auto* panel = dynamic_cast<const TVanterBasic*>(c))
            for (const auto& [name, value] : snapshot(*panel)) out["MainBasic." + name] = value;
    }
    return out;
}

// Rows of table F1 name controls of the design panel, all other tables name controls of the dialog
// itself. The cast gives both branches one pointer type.
const TComponent* default_owner(TInitialize& d, default_table table) {
    return table == default_table::F1 ? static_cast<const TComponent*>(d.MainBasic) : &d;
}

// ---- the built-in defaults ------------------------------------------------------------------------------

class DefaultTableTest : public SettingsDialogTest, public ::testing::WithParamInterface<default_table> {};

// Every control of a table shows its table value after "Default", also after the user changed it;
// a control named in several tables ends with its last value.
TEST_P(DefaultTableTest, EveryControlShowsItsDefault) {
    const default_table table = GetParam();
    const TComponent* owner = default_owner(dialog(), table);
    // Disturb every control of the table first.
    for (const auto& row : default_rows()) {
        // Only the rows of the table under test are disturbed, and the null check stops the test
        // at a row whose control the owner does not have, before value_of() would be given a null
        // pointer.
        if (row.table != table) continue;
        auto* c = owner->FindComponent(row.control);
        ASSERT_NE(c, nullptr) << row.control;
        // Edits get a text and check boxes are flipped, so a "Default" that skipped one of them
        // would leave a visible trace. Other kinds of control are checked in the state in which
        // they stand.
        if (auto* e = dynamic_cast<TEdit*>(c)) e->SetText("7");
        if (auto* b = dynamic_cast<TCheckBox*>(c)) b->SetChecked(!b->Checked());
    }
    dialog().DefaultClick(nullptr);
    // This covers all tables of the same owner, not just the one under test. If an earlier table
    // gives a control "2" and a later one "5", the later assignment wins and "5" is expected in
    // the runs of both tables.
    std::map<std::string, std::string> last;
    for (const auto& row : default_rows())
        if (default_owner(dialog(), row.table) == owner) last[row.control] = row.value;
    int checked = 0;
    for (const auto& row : default_rows()) {
        if (row.table != table) continue;
        SCOPED_TRACE(row.control);
        std::string expected = last[row.control];
        // A value that starts with "=" and names a control is a reference, not a text to show.
        // This one resolves to item 1, the state in which "Default" leaves the material list.
        if (expected == "=ETVo_Select") expected = "1";
        if (std::string(row.control) == "HairExt") expected = "0 um";  // the unit word of the option
        EXPECT_EQ(value_of(owner->FindComponent(row.control)), expected);
        ++checked;
    }
    // A table without rows would pass the loop without a single comparison; the counter turns that
    // into a failure.
    EXPECT_GT(checked, 0);
}

// Each table is a test case of its own, so a failure points to one table. A new table has to be
// added here to be covered.
INSTANTIATE_TEST_SUITE_P(Tables, DefaultTableTest,
                         ::testing::Values(default_table::S1, default_table::I1, default_table::S2, default_table::I2,
                                           default_table::I3, default_table::I4, default_table::S3, default_table::S4,
                                           default_table::I5, default_table::I6, default_table::F1));

TEST_F(SettingsDialogTest, DefaultTwiceLeavesWhatDefaultOnceLeaves) {
    // The first press brings the dialog from its start state to the defaults. The second starts
    // from the defaults, so a handler that toggles or adds something on each press shows as a
    // difference.
    dialog().DefaultClick(nullptr);
    const auto once = snapshot(dialog());
    dialog().DefaultClick(nullptr);
    EXPECT_EQ(snapshot(dialog()), once);
}

// The table of the form definition starts the main window with the built-in defaults, except
// where the main window's start differs from the dialog; so the two never drift apart.
TEST(SettingsDefaults, FormDefinitionHoldsTheMainWindowDefaults) {
    // This test uses no fixture: it compares the static tables with each other and makes no forms.
    std::map<std::string, std::string> spec_value;
    for (const auto& spec : control_specs()) spec_value[spec.name] = spec.value;
    std::map<std::string, std::string> main_value;
    // The F1 rows belong to the design panel and have no counterpart among the main window's
    // controls. For a name in several tables the last row stays, as in the dialog.
    for (const auto& row : default_rows())
        if (row.table != default_table::F1) main_value[row.control] = row.value;
    std::set<std::string> differing;
    for (const auto& d : main_differences()) {
        differing.insert(d.control);
        // A difference marked "hidden" concerns the showing of the control and not its value, so
        // the built-in default remains the expected value there.
        if (std::string(d.main_value) != "hidden") main_value[d.control] = d.main_value;
        // The dialog's value is the table's.
        if (*d.dialog_value) {
            const char* table = calvera::ui::default_value(d.control);
            ASSERT_NE(table, nullptr) << d.control;
            EXPECT_EQ(std::string(table), d.dialog_value) << d.control;
        }
    }
    int compared = 0;
    for (const auto& [name, value] : main_value) {
        const auto it = spec_value.find(name);
        if (it == spec_value.end()) continue;  // the dialog's own controls
        std::string expected = value == "=ETVo_Select" ? "1" : value;
        // These three are expected at "0" in the form definition whatever the default table says,
        // so this override comes after the general rule.
        if (name == "DataTrans" || name == "DataTrans2" || name == "DataTrans3") expected = "0";
        EXPECT_EQ(it->second, expected) << name;
        ++compared;
    }
    // Names missing from the form definition are skipped above. Without a lower bound, a renaming
    // that broke most matches would leave the test green with hardly anything compared.
    EXPECT_GT(compared, 250);
}

TEST_F(SettingsDialogTest, DefaultKeepsRowsItDoesNotNameAndCopiesTheSourceTable) {
    // The marked rows lie below those that "Default" fills: row 5 of MagGrid and row 4 of Zgrid
    // must survive, while row 3 of MagGrid is written and is checked as the contrast.
    dialog().MagGrid->SetCells(0, 5, "7G");
    dialog().MagGrid->SetCells(1, 5, "-9");
    // This mark goes into the source table before "Default". It must turn up in the three other
    // termination tables, which shows that whole tables are copied and not just the rows with
    // defaults.
    dialog().ZgridCirRS->SetCells(0, 7, "3G");
    dialog().Zgrid->SetCells(0, 4, "5G");
    dialog().DefaultClick(nullptr);
    EXPECT_EQ(dialog().MagGrid->Cells(0, 5), "7G");
    EXPECT_EQ(dialog().MagGrid->Cells(1, 5), "-9");
    EXPECT_EQ(dialog().Zgrid->Cells(0, 4), "5G");
    EXPECT_EQ(dialog().MagGrid->Cells(1, 3), "-60");
    // Every cell of the source table, title row and lower rows included, in the three others.
    for (TStringGrid* copy : {dialog().ZgridCirRL, dialog().ZgridTrnRS, dialog().ZgridTrnRL})
        for (int r = 0; r < dialog().ZgridCirRS->RowCount(); ++r)
            for (int c = 0; c < dialog().ZgridCirRS->ColCount(); ++c)
                EXPECT_EQ(copy->Cells(c, r), dialog().ZgridCirRS->Cells(c, r)) << copy->Name() << c << "," << r;
    // Row 7 carries the mark set at the start and row 3 a built-in default, so the copy is taken
    // after the source table has received its defaults.
    EXPECT_EQ(dialog().ZgridTrnRL->Cells(0, 7), "3G");
    EXPECT_EQ(dialog().ZgridTrnRL->Cells(0, 3), "10.00G");
    // The material handler ran: the dielectric edit follows the chosen material.
    EXPECT_EQ(dialog().ETVo->Text(), "9.8");
    EXPECT_EQ(dialog().F1txt->Caption(), "Pass Band Freq");
    // The remembered low-pass topology is empty after "Default", so the choice made by the
    // defaults does not count as one made by the user.
    EXPECT_TRUE(dialog().LPtopology.empty());
}

TEST_F(SettingsDialogTest, DefaultLeavesTheMainWindowAndTheDesignAlone) {
    // The snapshot is taken before the edits, so a handler of the dialog that writes through to
    // the main window is caught as well as "Default" itself.
    const auto main_before = snapshot(*Main);
    dialog().F1->SetText("3G");
    dialog().FilImp->SetItemIndex(2);
    dialog().DefaultClick(nullptr);
    EXPECT_EQ(snapshot(*Main), main_before);
}

// ---- lengths in the option's unit ----------------------------------------------------------------------

class LengthUnitTest : public SettingsDialogTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        // The unit is a global that outlives the fixture. It returns to metric so that tests run
        // later in the same process read and write lengths as they expect.
        ETunits = 0;
        SettingsDialogTest::TearDown();
    }
};

TEST_P(LengthUnitTest, EveryLengthShowsInTheUnitAndReadsBackToItsMetricDefault) {
    const int unit = GetParam();
    // The unit must be set before "Default" runs, because the handler writes the length texts in
    // the unit valid at that moment.
    ETunits = unit;
    dialog().MainBasic->BaseDistribClick(nullptr);
    dialog().DefaultClick(nullptr);
    // Both arrays are indexed by the unit code: 0 metric, 1 feet, 2 inches, 3 mils. The first word
    // merely keeps the indices aligned, as the metric case skips the search for it.
    static const char* const word[] = {"m", "Ft", "In", "mil"};
    static const char* const zero[] = {"0 um", "0 Ft", "0 In", "0 mil"};
    for (const char* name : calvera::ui::length_edit_names()) {
        SCOPED_TRACE(name);
        const std::string text = dynamic_cast<TEdit*>(dialog().FindComponent(name))->Text();
        // This length is zero, so the ratio formed below would divide by zero. Its text is
        // compared directly instead.
        if (std::string(name) == "HairExt") {
            EXPECT_EQ(text, zero[unit]);
            continue;
        }
        const long double metres = parse_value(calvera::ui::default_value(name));
        if (unit != 0) {
            EXPECT_NE(text.find(word[unit]), std::string::npos) << text;
        }
        // The shown number times the unit's factor gives metres again. The comparison is relative,
        // 5e-4 of the value, which leaves room for the digits lost in rounding the text, at any
        // size of length.
        const long double back = parse_value(text) * length_factor(unit, 0);
        EXPECT_NEAR(static_cast<double>(back / metres), 1.0, 5e-4) << text;
    }
    // The panel's width and gap rows follow the same unit.
    const std::string stored = dialog().MainBasic->RequireSav->Cells(1, 4);
    // The stored and the shown requirement must both be 0.00635 m, which is 0.25 inch or 250 mil.
    // The tolerance scales with the value and is about 3.2e-6 m here.
    EXPECT_NEAR(static_cast<double>(parse_value(stored) * length_factor(unit, 0)), 0.00635, 0.00635 * 5e-4) << stored;
    const std::string shown = dialog().MainBasic->Requirements->Cells(1, 5);
    EXPECT_NEAR(static_cast<double>(parse_value(shown) * length_factor(unit, 0)), 0.00635, 0.00635 * 5e-4) << shown;
}

INSTANTIATE_TEST_SUITE_P(Units, LengthUnitTest, ::testing::Values(0, 1, 2, 3));

// ---- the control handlers -------------------------------------------------------------------------------

struct exclusion_case {
    const char* box;
    std::vector<const char*> set_before;  // checked first
    std::vector<const char*> unchecked;   // after checking `box`
    std::vector<const char*> still_checked;
};

class ExclusionTest : public SettingsDialogTest, public ::testing::WithParamInterface<exclusion_case> {};

// Setting a box in code runs its handler just as a click does, so the exclusions can be tested
// without the mouse.
TEST_P(ExclusionTest, CheckingABoxUnchecksItsPartnersOnly) {
    const exclusion_case& e = GetParam();
    auto box = [&](const char* name) { return dynamic_cast<TCheckBox*>(dialog().FindComponent(name)); };
    // All six boxes are cleared first, because the start-up defaults could otherwise leave one
    // checked and change the outcome of a pair.
    for (const char* name : {"ZigZag", "EqualInd", "PasHiLo", "PasHiLo2", "CapGround", "MatchZ"})
        box(name)->SetChecked(false);
    for (const char* name : e.set_before) box(name)->SetChecked(true);
    box(e.box)->SetChecked(true);
    EXPECT_TRUE(box(e.box)->Checked());
    for (const char* name : e.unchecked) EXPECT_FALSE(box(name)->Checked()) << name;
    for (const char* name : e.still_checked) EXPECT_TRUE(box(name)->Checked()) << name;
}

// The rows also hold the pairs that may stand together: ZigZag leaves EqualInd checked, and MatchZ
// leaves ZigZag checked although CapGround clears it. ZigZag and PasHiLo, and CapGround and
// MatchZ, are tried in both directions.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ExclusionTest,
    ::testing::Values(exclusion_case{"ZigZag", {"PasHiLo"}, {"PasHiLo"}, {}},
                      exclusion_case{"ZigZag", {"EqualInd"}, {}, {"EqualInd"}},
                      exclusion_case{"EqualInd", {"PasHiLo2"}, {"PasHiLo2"}, {}},
                      exclusion_case{"PasHiLo", {"ZigZag", "EqualInd"}, {"ZigZag", "EqualInd"}, {}},
                      exclusion_case{"PasHiLo2", {"PasHiLo"}, {"PasHiLo"}, {}},
                      exclusion_case{"CapGround", {"MatchZ", "ZigZag", "PasHiLo"}, {"MatchZ", "ZigZag", "PasHiLo"}, {}},
                      exclusion_case{"MatchZ", {"CapGround", "ZigZag"}, {"CapGround"}, {"ZigZag"}}));

TEST_F(SettingsDialogTest, PairedBoxesKeepOneChecked) {
    TInitialize& d = dialog();
    // Fseries is checked before Fshunt is cleared, so one of the pair stands at each moment.
    // Clearing the last one must then bring its partner back, since a pair may not be empty.
    d.Fseries->SetChecked(true);
    d.Fshunt->SetChecked(false);
    d.Fseries->SetChecked(false);
    EXPECT_TRUE(d.Fshunt->Checked());
    d.Tshunt->SetChecked(false);
    EXPECT_TRUE(d.Tseries->Checked());
    d.HairTune1->SetChecked(false);
    EXPECT_TRUE(d.HairTune2->Checked());
    d.HairTune1->SetChecked(true);
    EXPECT_FALSE(d.HairTune2->Checked());
    // For these two pairs the later check wins and clears the earlier one. Unlike the pairs above,
    // they are not tested for being refilled when both are cleared.
    d.InvLegendre->SetChecked(true);
    d.InvLegendre2->SetChecked(true);
    EXPECT_FALSE(d.InvLegendre->Checked());
    d.ETadjradlen->SetChecked(true);
    d.ETadjradwid->SetChecked(true);
    EXPECT_FALSE(d.ETadjradlen->Checked());
}

struct spinner_case {
    const char* edit;
    const char* bar;
    const char* start;
    int step;  // -1 up (lower position), +1 down
    const char* expected;
};

// The arrows are scroll bars: their handler turns a change of position into a step of the
// neighbouring edit.
class SpinnerTest : public SettingsDialogTest, public ::testing::WithParamInterface<spinner_case> {};

TEST_P(SpinnerTest, ArrowsStayWithinTheBounds) {
    const spinner_case& s = GetParam();
    auto* edit = dynamic_cast<TEdit*>(dialog().FindComponent(s.edit));
    auto* bar = dynamic_cast<TScrollBar*>(dialog().FindComponent(s.bar));
    // Away from the bar's ends first (itself a move), then the arrow under test.
    bar->SetPosition(bar->Position() + 10);
    // The text is written after the first move, because that move already runs the arrow handler
    // and would change a text set before it.
    edit->SetText(s.start);
    // A lower position means a higher value, so step -1 takes "5" to "6" and step +1 takes it to
    // "4".
    bar->SetPosition(bar->Position() + s.step);
    EXPECT_EQ(edit->Text(), s.expected);
}

// Rows that start at the upper bound must stay there: 20 for Order and MagZ, 10001 for Ntaps and
// FIRtaps, 201 for Nataps. Tele covers the lower end: a step down from "0" ends at "1".
INSTANTIATE_TEST_SUITE_P(Bounds, SpinnerTest,
                         ::testing::Values(spinner_case{"Order", "OrderTab", "20", -1, "20"},
                                           spinner_case{"Order", "OrderTab", "5", -1, "6"},
                                           spinner_case{"Order", "OrderTab", "5", 1, "4"},
                                           spinner_case{"Ntaps", "NtapsTab", "10001", -1, "10001"},
                                           spinner_case{"Nataps", "NatapsTab", "201", -1, "201"},
                                           spinner_case{"FIRtaps", "FIRtapsTab", "10001", -1, "10001"},
                                           spinner_case{"Tele", "TeleTab", "0", 1, "1"},
                                           spinner_case{"MagZ", "MagZTab", "20", -1, "20"}));

TEST_F(SettingsDialogTest, DisabledOrderIgnoresItsArrows) {
    dialog().Order->SetText("5");
    dialog().Order->SetEnabled(false);
    // The bar itself still moves here; it is the handler that has to look at the enabled state of
    // the edit and leave its text alone.
    dialog().OrderTab->SetPosition(dialog().OrderTab->Position() - 1);
    EXPECT_EQ(dialog().Order->Text(), "5");
}

TEST_F(SettingsDialogTest, MaterialChoiceSetsTheDielectricAndTheSecondList) {
    TInitialize& d = dialog();
    d.ETVo_Select->SetItemIndex(16);
    // The handler is called by hand after each change of the list, so each step of the test
    // controls when it runs.
    d.ETVo_SelectChange(d.ETVo_Select);
    EXPECT_EQ(d.ETVo->Text(), "6.30");
    EXPECT_EQ(d.ETVo_Select2->ItemIndex(), 16);
    // A typed value: entering empties the list, the typed text goes to both.
    d.ETVo_SelectEnter(d.ETVo_Select);
    EXPECT_EQ(d.ETVo_Select->ItemIndex(), -1);
    EXPECT_EQ(d.ETVo->Text(), "6.30");
    d.ETVo_Select->SetText("3.5");
    d.ETVo_SelectChange(d.ETVo_Select);
    EXPECT_EQ(d.ETVo->Text(), "3.5");
    EXPECT_EQ(d.ETVo_Select2->Text(), "3.5");
    // The second list drives the first.
    d.ETVo_Select2->SetItemIndex(2);
    d.ETVo_Select2Change(d.ETVo_Select2);
    EXPECT_EQ(d.ETVo_Select->ItemIndex(), 2);
    EXPECT_EQ(d.ETVo->Text(), "12.9");
    // While the program writes controls the handler does nothing.
    controls_updating = 1;
    d.ETVo_Select->SetItemIndex(0);
    d.ETVo_SelectChange(d.ETVo_Select);
    controls_updating = 0;
    EXPECT_EQ(d.ETVo->Text(), "12.9");
}

TEST_F(SettingsDialogTest, TopologyArrowWrapsAndIsRememberedPerClass) {
    TInitialize& d = dialog();
    d.DefaultClick(nullptr);
    const int last = d.ETDistribTop->Items()->Count() - 1;
    d.ETDistribTop->SetItemIndex(last);
    // One step past the last item lands on item 0. The step also runs the change handler, which is
    // why the topology is remembered without a separate call.
    d.ETDistribTopTab->SetPosition(d.ETDistribTopTab->Position() + 1);  // down: the next item
    EXPECT_EQ(d.ETDistribTop->ItemIndex(), 0);
    EXPECT_EQ(d.LPtopology, "Lumped Translation");
    d.HiLoPass->SetItemIndex(1);  // the refresh lists the high-pass topologies
    // The change of class has refilled the list, so the item is looked up by its text and not by a
    // fixed index. The lookup must follow the refresh.
    d.ETDistribTop->SetItemIndex(index_of_text(d.ETDistribTop, "Inductor Translation"));
    d.ETDistribTopChange(d.ETDistribTop);
    EXPECT_EQ(d.HPtopology, "Inductor Translation");
    EXPECT_EQ(d.LPtopology, "Lumped Translation");
    d.HiLoPass->SetItemIndex(2);  // "Diplexer 1": nothing stored
    d.ETDistribTop->SetItemIndex(0);
    d.ETDistribTopChange(d.ETDistribTop);
    // Class item 2 has no memory of its own. A choice made there must not spill into the band-pass
    // or band-stop memory, nor disturb the high-pass one set before.
    EXPECT_EQ(d.BPtopology, "");
    EXPECT_EQ(d.BStopology, "");
    EXPECT_EQ(d.HPtopology, "Inductor Translation");
}

TEST_F(SettingsDialogTest, TerminationButtonsOpenSwitchAndCloseTheBox) {
    TInitialize& d = dialog();
    d.ComplexCir->SetChecked(true);  // the termination buttons and the box need complex terminations
    ASSERT_TRUE(d.CirCompSrc->Visible());
    // Visibility of the button is asserted first: the presses that follow mean nothing if the
    // complex terminations are not switched on.
    d.CirCompSrc->Click();
    EXPECT_TRUE(d.Zbox->Visible());
    EXPECT_EQ(d.Zbox->Caption(), "Lumped Circuit Source Impedance");
    EXPECT_TRUE(d.ZgridCirRS->Visible());
    EXPECT_FALSE(d.ZgridCirRL->Visible());
    // One box serves all terminations. A press on another button changes its caption, table and
    // list in place; a press on the button whose table is already open closes it.
    d.CirCompLoad->Click();  // switches to the load table
    EXPECT_TRUE(d.Zbox->Visible());
    EXPECT_EQ(d.Zbox->Caption(), "Lumped Circuit Load Impedance");
    EXPECT_TRUE(d.ZgridCirRL->Visible());
    EXPECT_FALSE(d.ZgridCirRS->Visible());
    EXPECT_TRUE(d.ZdefCirRL->Visible());
    EXPECT_FALSE(d.ZdefCirRS->Visible());
    d.CirCompLoad->Click();  // a second press closes it
    EXPECT_FALSE(d.Zbox->Visible());
    // A real source termination shows its edit, filled from the source resistor.
    d.ZdefCirRS->SetItemIndex(3);
    d.GenResistor->SetText("75");
    d.CirCompSrc->Click();
    EXPECT_TRUE(d.GenResistorz->Visible());
    EXPECT_EQ(d.GenResistorz->Text(), "75");
    EXPECT_FALSE(d.LoadResistorz->Visible());
}

TEST_F(SettingsDialogTest, GridCommandsActOnTheDialogsGridOnly) {
    TInitialize& d = dialog();
    d.DefaultClick(nullptr);
    const auto main_before = snapshot(*Main);
    std::vector<unsigned char> design_before(sizeof(design_state));
    // The whole design state is copied as raw bytes, so a write to any of its fields is found
    // without naming the fields.
    std::memcpy(design_before.data(), &design_objects(), sizeof(design_state));
    // A right click on row 2 of the source table, then "Delete Row".
    const TRect cell = d.ZgridCirRS->CellRect(0, 2);
    // The row comes from the mouse position: one pixel below the top of row 2 lies inside that
    // row. The mouse press must come before the command, which acts on the row it picked.
    d.ZgridCirRS->OnMouseDown(d.ZgridCirRS, mbRight, {}, 2, cell.Top + 1);
    // The menu is shared by several grids. Its popup component tells the commands which grid they
    // act on, so it is set before each command.
    d.GridMenu->SetPopupComponent(d.ZgridCirRS);
    d.DeleteRow->Click();
    EXPECT_EQ(d.ZgridCirRS->Cells(0, 1), "0.100G");
    // The row below moves up: "10.00G" stood in row 3 and is now in row 2, and the row it left is
    // empty.
    EXPECT_EQ(d.ZgridCirRS->Cells(0, 2), "10.00G");
    EXPECT_EQ(d.ZgridCirRS->Cells(0, 3), "");
    d.GridMenu->SetPopupComponent(d.MagGrid);
    d.ClearForm->Click();
    EXPECT_EQ(d.MagGrid->Cells(0, 1), "");
    // "Clear" empties the data rows and keeps the title row, so the grid stays readable.
    EXPECT_EQ(d.MagGrid->Cells(0, 0), "Frequency");
    // Opened on no grid, the commands do nothing.
    d.GridMenu->SetPopupComponent(nullptr);
    // A fresh mark in a grid that was not touched so far shows that neither command falls back to
    // some other grid when the popup component is null.
    d.ZgridCirRL->SetCells(0, 1, "5G");
    d.DeleteRow->Click();
    d.ClearForm->Click();
    EXPECT_EQ(d.ZgridCirRL->Cells(0, 1), "5G");
    EXPECT_EQ(snapshot(*Main), main_before);
    EXPECT_EQ(std::memcmp(design_before.data(), &design_objects(), sizeof(design_state)), 0);
}

TEST_F(SettingsDialogTest, ImplementationChoicesFollowEachOtherExceptWhileLoading) {
    TInitialize& d = dialog();
    d.FilImp->SetItemIndex(1);
    EXPECT_EQ(d.FilImpZ->ItemIndex(), 1);
    d.FilImpZ->SetItemIndex(0);
    EXPECT_EQ(d.FilImp->ItemIndex(), 0);
    // The implementations the matching panel does not offer stay chosen.
    for (int item : {2, 3, 4}) {
        // FilImpZ has no matching items for 2, 3 and 4. It stays at its item 0, and this must not
        // be mirrored back as a change of FilImp to 0.
        d.FilImp->SetItemIndex(item);
        EXPECT_EQ(d.FilImp->ItemIndex(), item);
        EXPECT_EQ(d.FilImpZ->ItemIndex(), 0);
    }
    d.FilImp->SetItemIndex(0);
    // While settings are loaded both groups receive their values from the file, so the mirroring
    // is suspended. FilImp moves to 1 here and FilImpZ stays at 0.
    d.LoadingSettings = true;
    d.FilImp->SetItemIndex(1);
    EXPECT_EQ(d.FilImpZ->ItemIndex(), 0);
    d.LoadingSettings = false;
}

// ---- failures inside Default ---------------------------------------------------------------------------

TEST_F(SettingsDialogTest, AHandlerThatThrowsInsideDefaultLeavesTheRefreshByteAsItWas) {
    TInitialize& d = dialog();
    // Both start values are tried because the byte has to be restored and not merely cleared: a
    // handler that ended with 0 in every case would pass the first round and fail the second.
    for (std::uint8_t before : {std::uint8_t{0}, std::uint8_t{1}}) {
        // The throwing handler of the previous round is taken off first, otherwise emptying the
        // text would throw here. The text is emptied so that writing the default is a real change
        // and fires the handler inside "Default".
        d.F1->OnChange = nullptr;
        d.F1->SetText("");
        d.F1->OnChange = [](TObject*) { throw std::runtime_error("handler failed"); };
        refresh_hold = before;
        EXPECT_THROW(d.DefaultClick(nullptr), std::runtime_error);
        EXPECT_EQ(refresh_hold, before);
    }
    // The handler and the global byte are reset so that taking the forms down meets neither the
    // exception nor a held refresh.
    d.F1->OnChange = nullptr;
    refresh_hold = 0;
}

// ---- place and showing ------------------------------------------------------------------------------------

TEST_F(SettingsDialogTest, SizeComesFromTheDesignPositionsAndCentresOnTheMainWindowsMonitor) {
    TInitialize& d = dialog();
    EXPECT_EQ(d.ClientWidth(), 779);
    EXPECT_EQ(d.ClientHeight(), 285);
    const TMonitor* m = Main->Monitor();
    // The position uses the outer size of the window, frame included, while the two sizes checked
    // above are those of the client area.
    EXPECT_EQ(d.Left(), m->Left() + (m->Width() - d.Width()) / 2);
    EXPECT_EQ(d.Top(), m->Top() + (m->Height() - d.Height()) / 2);
    EXPECT_EQ(d.BorderStyle(), bsSingle);
    EXPECT_EQ(d.Caption(), "Initialize Calvera");
}

// A backend with two monitors side by side; everything else goes to the one in use.
class TwoMonitors : public PlatformBackend {
public:
    // The inner backend is borrowed and may be null, as when none is installed. Each forwarding
    // method therefore checks it and otherwise does nothing or returns a plain substitute.
    explicit TwoMonitors(PlatformBackend* inner, TRect second) : inner_(inner), second_(second) {}
    std::unique_ptr<ControlView> create_view(TControl& c) override { return inner_ ? inner_->create_view(c) : nullptr; }
    TSize measure_text(const TFont& f, const std::string& t) override {
        return inner_ ? inner_->measure_text(f, t) : fallback_text_size(f, t);
    }
    void wake() override {
        if (inner_) inner_->wake();
    }
    void process_events() override {
        if (inner_) inner_->process_events();
    }
    void run_until(const std::function<bool()>& done) override {
        if (inner_) inner_->run_until(done);
    }
    void quit() override {
        if (inner_) inner_->quit();
    }
    // The first monitor is fixed at 1920 by 1080 from the origin; the second takes the rectangle
    // of the test, which serves as both its full and its usable area.
    std::vector<MonitorInfo> monitors() override {
        MonitorInfo a{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, true};
        MonitorInfo b{second_, second_, false};
        return {a, b};
    }
    bool run_file_dialog(TOpenDialog& d, bool save) override { return inner_ && inner_->run_file_dialog(d, save); }
    std::function<void()> start_timer(int ms, std::function<void()> tick) override {
        // Without an inner backend the caller still gets a callable stop function, so calling it
        // does no harm where an empty std::function would throw.
        return inner_ ? inner_->start_timer(ms, std::move(tick)) : [] {};
    }
    void popup_menu(TPopupMenu& menu, int x, int y) override {
        if (inner_) inner_->popup_menu(menu, x, y);
    }

private:
    PlatformBackend* inner_;
    TRect second_;
};

TEST_F(SettingsDialogTest, CentresOnTheSecondMonitorAndStartsHalfTheExcessBeforeASmallOne) {
    // The rectangle is left, top, right, bottom: a monitor of 600 by 200 starting at (1920, 100),
    // smaller than the dialog in both directions.
    TwoMonitors small(platform_backend(), {1920, 100, 1920 + 600, 100 + 200});
    PlatformBackend* previous = set_platform_backend(&small);
    // The main window is moved onto the second monitor, and the creation handler is run again
    // because it is what places the dialog.
    Main->SetBounds(2000, 150, 300, 100);
    dialog().FormCreate(nullptr);
    // Wider and taller than the monitor: half the excess before its edges, truncated.
    EXPECT_EQ(dialog().Left(), 1920 + (600 - dialog().Width()) / 2);
    EXPECT_EQ(dialog().Top(), 100 + (200 - dialog().Height()) / 2);
    EXPECT_LT(dialog().Left(), 1920);
    // The real backend goes back before the next one is built, so that the second wrapper forwards
    // to it and not to the first wrapper. It also ends the use of a local object through a global
    // pointer.
    set_platform_backend(previous);

    TwoMonitors large(platform_backend(), {1920, 0, 1920 + 1600, 1200});
    previous = set_platform_backend(&large);
    dialog().FormCreate(nullptr);
    EXPECT_EQ(dialog().Left(), 1920 + (1600 - dialog().Width()) / 2);
    EXPECT_EQ(dialog().Top(), (1200 - dialog().Height()) / 2);
    set_platform_backend(previous);
}

TEST_F(SettingsDialogTest, InitializationShowsTheDefaultsAndAgainNeitherResetsNorRereads) {
    TInitialize& d = dialog();
    // A text entered before the first showing must be lost, as showing the hidden dialog applies
    // the defaults.
    d.F1->SetText("7G");
    Main->InitializationM->Click();
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.FormStyle(), fsStayOnTop);
    EXPECT_EQ(d.F1->Text(), "1G");  // the defaults on showing
    d.F1->SetText("3G");
    // The dialog is already visible, so the menu command must not run the defaults again and wipe
    // out what the user typed.
    Main->InitializationM->Click();
    EXPECT_EQ(d.F1->Text(), "3G");
    d.Cancel->Click();
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(d.F1->Text(), "3G");  // kept until the next showing
    Main->InitializationM->Click();
    EXPECT_EQ(d.F1->Text(), "1G");
    d.Cancel->Click();
}

TEST_F(SettingsDialogTest, HintListNamesExistingControlsAndTheSwitchReachesThem) {
    std::set<std::string> names;
    for (const char* name : settings_hint_controls()) {
        // The cast gives null both for a name that is not found and for a component that is not a
        // control, so either mistake in the list fails with the name in the message.
        EXPECT_NE(dynamic_cast<TControl*>(dialog().FindComponent(name)), nullptr) << name;
        names.insert(name);
    }
    // The set drops duplicates, so this counts distinct names. The number has to follow when
    // controls are added to or taken from the list.
    EXPECT_EQ(names.size(), 267u);
    dialog().ApplyHints(true);
    EXPECT_TRUE(dialog().GenResistor->ShowHint());
    EXPECT_TRUE(dialog().MainBasic->ShowHint());
    // The first call goes to the dialog directly. This one goes through the main window and must
    // reach the dialog from there.
    Main->ApplyShowHints(false);
    EXPECT_FALSE(dialog().FilImpZ->ShowHint());
}

// In panel mode the creation steps show the design panel and click its buttons for the current
// design: a type without a button of its own takes Butterworth; while an updating byte is set
// (start-up) only the implementation button acts.
struct panel_case {
    int type_code;
    std::uint8_t starting;  // the second updating byte, as during start-up
    int expected_type_item;
    int expected_class_item;
};

class PanelModeTest : public SettingsDialogTest, public ::testing::WithParamInterface<panel_case> {
protected:
    // The creation steps read these globals, so they are reset before the base class takes the
    // forms down and the next test makes new ones.
    void TearDown() override {
        vanter_mode = 0;
        implementation = {};
        hipas = bstop = 0;
        layout_updating = 0;
        SettingsDialogTest::TearDown();
    }
};

TEST_P(PanelModeTest, CreationClicksThePanelsButtonsForTheDesign) {
    const panel_case& p = GetParam();
    TInitialize& d = dialog();
    // Both groups start at item 0, so any other item afterwards comes from the panel's buttons.
    // The start-up row expects them still at 0.
    d.FilType->SetItemIndex(0);
    d.HiLoPass->SetItemIndex(0);
    vanter_mode = 1;
    implementation = {};
    implementation.active = 1;
    itype = p.type_code;
    hipas = 0;
    bstop = 1;
    // The byte is set for the creation call alone and cleared before the checks, so it stands for
    // the start-up without blocking later refreshes.
    layout_updating = p.starting;
    d.FormCreate(nullptr);
    layout_updating = 0;
    EXPECT_TRUE(d.MainBasic->Visible());
    EXPECT_TRUE(d.MainBasic->active);
    EXPECT_FALSE(d.MainBasic->lumped);
    // The implementation must follow in every row, including the one that runs as during start-up.
    EXPECT_EQ(d.FilImp->ItemIndex(), 2);
    EXPECT_EQ(d.MainBasic->Requirements->Keys(4), "R Constant");
    EXPECT_EQ(d.FilType->ItemIndex(), p.expected_type_item);
    EXPECT_EQ(d.HiLoPass->ItemIndex(), p.expected_class_item);
    EXPECT_EQ(d.ClientWidth(), d.MainBasic->ClientWidth());
}

// Type codes and list items differ: code 3 ends at item 4 and code 6 at item 7. Code 5 falls back
// to item 2. Class item 4 comes from hipas 0 with bstop 1.
INSTANTIATE_TEST_SUITE_P(Types, PanelModeTest,
                         ::testing::Values(panel_case{5, 0, 2, 4},   // Hourglass: the Butterworth button
                                           panel_case{3, 0, 4, 4},   // Chebyshev I: its own button
                                           panel_case{6, 0, 7, 4},   // Elliptic
                                           panel_case{3, 1, 0, 0}));  // at start-up: implementation only

// The place of a child among its siblings; the later, the more in front.
int z_order(const TWinControl& parent, const TControl* child) {
    for (int i = 0; i < parent.ControlCount(); ++i)
        if (parent.Controls(i) == child) return i;
    return -1;
}

TEST_F(SettingsDialogTest, ImplementationGroupHiddenOnTheMainWindowBringsNoPanelForward) {
    TInitialize& d = dialog();
    Main->FilImp->SetVisible(false);
    d.FilImp->SetItemIndex(4);
    d.FormCreate(nullptr);
    // The refresh that ends the creation shows the group whatever the main window shows; a
    // hidden group still brings no page forward on activation.
    EXPECT_TRUE(d.FilImp->Visible());
    d.FilImp->SetVisible(false);
    // This gives a known order to start from, so the comparison after activation shows whether
    // activation moved a page.
    d.Passive_Tabs->BringToFront();
    d.FormActivate(nullptr);
    // selected_text of a hidden group is empty: the lumped page stays in front.
    EXPECT_GT(z_order(d, d.Passive_Tabs), z_order(d, d.DigBox));
    // The counterpart: creation shows the group again, item 4 is readable, and activation now
    // brings the digital page to the front.
    Main->FilImp->SetVisible(true);
    d.FormCreate(nullptr);
    d.FormActivate(nullptr);
    EXPECT_GT(z_order(d, d.DigBox), z_order(d, d.Passive_Tabs));
}

// ---- on screen ----------------------------------------------------------------------------------------------

class ShownSettingsDialog : public ShownMainWindowTest {};

// The dialog after "Default", rendered offscreen: the commands sit where the layout puts them
// and the three top boxes do not overlap.
TEST_F(ShownSettingsDialog, DefaultShowsTheLayoutOfTheForm) {
    Main->InitializationM->Click();
    Initialize->Default->Click();
    // Pending events are handled before waiting, so the showing and the changes made by "Default"
    // have reached the widgets. Geometry and picture are read only once the window is exposed.
    Application()->ProcessMessages();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(qt_widget(Initialize)->window()));
    struct place {
        TControl* control;
        QRect rect;
    };
    // Each rectangle is x, y, width and height relative to the widget's parent. The top boxes
    // leave gaps: FilType ends at 98 and FilAttBox begins at 102, which ends at 482 before Ideal
    // at 493.
    for (const place& p : {place{Initialize->Save, {493, 265, 75, 17}}, place{Initialize->Default, {590, 265, 75, 17}},
                           place{Initialize->Cancel, {696, 265, 75, 17}}, place{Initialize->FilType, {4, 6, 94, 190}},
                           place{Initialize->FilAttBox, {102, 6, 380, 190}}, place{Initialize->Ideal, {493, 6, 278, 253}}}) {
        QWidget* w = qt_widget(p.control);
        ASSERT_NE(w, nullptr) << p.control->Name();
        EXPECT_TRUE(w->isVisible()) << p.control->Name();
        EXPECT_EQ(w->geometry(), p.rect) << p.control->Name();
    }
    EXPECT_TRUE(qt_widget(Initialize->Save)->isEnabled());
    EXPECT_TRUE(qt_widget(Initialize->Default)->isEnabled());
    const QRect types = qt_widget(Initialize->FilType)->geometry();
    const QRect attributes = qt_widget(Initialize->FilAttBox)->geometry();
    const QRect response = qt_widget(Initialize->Ideal)->geometry();
    EXPECT_FALSE(types.intersects(attributes));
    EXPECT_FALSE(attributes.intersects(response));
    const QImage shot = qt_widget(Initialize)->window()->grab().toImage();
    // The picture is measured in device pixels, so this equality expects a display scale of 1.
    EXPECT_EQ(shot.width(), Initialize->ClientWidth());
    const std::string file = (dir_ / "settings_dialog.png").string();
    EXPECT_TRUE(shot.save(QString::fromStdString(file)));
    // The picture always goes to the test's own folder. If the environment variable is set, its
    // value is taken as the path of a further copy for viewing.
    if (const char* keep = std::getenv("CALVERA_SCREENSHOT_DIALOG")) shot.save(keep);
    Initialize->Cancel->Click();
}

}  // namespace

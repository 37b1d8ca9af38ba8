// The parasitic and op-amp fields of the active and switched-capacitor pages through the real
// main window (offscreen platform) and the pages' real "Synthesize Filter": each field of a box
// the user has opened (an "Ideal ..." box unticked, the "Op Amp Paramters" box shown) takes a
// valid value or the command stops with one notice naming the field; a valid value designs the
// same circuit as the start values do.
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "active/records.h"
#include "numeric/notice.h"
#include "platform/qt_mirror.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/dialogs/error_box.h"
#include "ui/main_window/result_windows.h"
#include "passing_notice_sink.h"
#include "../ui_test_support.h"

namespace parasitic_entries_test_file {

using recording_sink = passing_notice_sink;

TEdit* edit(const char* name) { return dynamic_cast<TEdit*>(Main->FindComponent(name)); }
TCheckBox* box(const char* name) { return dynamic_cast<TCheckBox*>(Main->FindComponent(name)); }

void pick(TRadioGroup* g, const char* item) {
    const int i = g->Items()->IndexOf(item);
    ASSERT_GE(i, 0) << item;
    g->SetItemIndex(i);
}

enum class page { active, switched_cap };
// What a field may hold beyond a positive finite number: 0 (none), or the word "Inf".
enum class range { zero_or_more, positive_or_inf };

struct field {
    page where;
    const char* name;
    const char* caption;
    range holds;
    const char* ideal_box;  // the box to untick so that the field shows; nullptr: none
};

// Every typed field of the two pages' parameter boxes.
const field fields[] = {
    {page::active, "Orout", "R Out", range::zero_or_more, "Oideal"},
    {page::active, "Orin", "R In", range::positive_or_inf, "Oideal"},
    {page::active, "Ocin", "C In", range::zero_or_more, "Oideal"},
    {page::active, "Ogain", "Gain*BW", range::positive_or_inf, "Oideal"},
    {page::active, "Obw", "BW (Hz)", range::positive_or_inf, "Oideal"},
    {page::active, "Crshunt", "Default Resistor Shunt Capacitance", range::zero_or_more, "Rideal"},
    {page::active, "Cqadef", "Def Cap Q", range::positive_or_inf, "Cideal"},
    {page::active, "Crsadef", "Def Cap Rs", range::zero_or_more, "Cideal"},
    {page::active, "Crpadef", "Def Cap Rp", range::positive_or_inf, "Cideal"},
    {page::switched_cap, "SWrout", "R Out", range::zero_or_more, nullptr},
    {page::switched_cap, "SWrin", "R In", range::positive_or_inf, nullptr},
    {page::switched_cap, "SWcin", "C In", range::zero_or_more, "SWideal"},
    {page::switched_cap, "SWgain", "Gain*BW", range::positive_or_inf, "SWideal"},
    {page::switched_cap, "SWslew", "Slew Rate", range::positive_or_inf, nullptr},
    {page::switched_cap, "SWclip", "Clip Voltage", range::positive_or_inf, nullptr},
};

// One typed text and, when it is refused, the notice's two lines; line1 nullptr: it designs.
struct entry {
    std::string text;
    std::string line1;
    std::string line2;
};

const char* const number_example = "Enter a Number Such as 10, 2.2k or 1.5e9";

std::vector<entry> entries_of(const field& f) {
    const std::string c = f.caption;
    const bool inf = f.holds == range::positive_or_inf;
    const std::string example = inf ? std::string(number_example) + ", or Inf" : std::string(number_example);
    std::vector<entry> list = {
        {"1q", c + ": \"1q\" Is Not a Number", example},
        {"", c + ": \"\" Is Not a Number", example},
        {"10 kk", c + ": \"10 kk\" Is Not a Number", example},
        {"1e999", c + (inf ? " Must Be a Finite Number or Inf" : " Must Be a Finite Number"), "Not \"1e999\""},
        {"2.2k", "", ""},
    };
    if (inf) {
        list.push_back({"-5", c + " Must Be Greater Than 0", "Not \"-5\""});
        list.push_back({"0", c + " Must Be Greater Than 0", "Not \"0\""});
        list.push_back({"Infinity", c + ": \"Infinity\" Is Not a Number", example});
        list.push_back({" inf ", "", ""});
        list.push_back({"Inf", "", ""});
    } else {
        list.push_back({"-5", c + " Cannot Be Negative", "Not \"-5\""});
        list.push_back({"0", "", ""});
        list.push_back({"Inf", c + ": \"Inf\" Is Not a Number", example});
    }
    return list;
}

struct row {
    field f;
    entry e;
};

std::vector<row> all_rows() {
    std::vector<row> rows;
    for (const field& f : fields)
        for (const entry& e : entries_of(f)) rows.push_back({f, e});
    return rows;
}

std::string row_name(const row& r) {
    std::string text;
    for (char ch : r.e.text) {
        if ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) text += ch;
        else if (ch == '-') text += "Minus";
        else if (ch == '.') text += "Point";
    }
    return std::string(r.f.name) + "_" + (text.empty() ? std::string("Empty") : text);
}

void PrintTo(const row& r, std::ostream* os) { *os << row_name(r); }

// A control's place in its parent's stack: higher is in front.
int z_order(const TControl* c) {
    const TWinControl* p = c->Parent();
    for (int i = 0; i < p->ControlCount(); ++i)
        if (p->Controls(i) == c) return i;
    return -1;
}

// The parts of every shown active or switched-capacitor window, in slot order.
struct parts {
    std::vector<long double> values;
    std::vector<int> lamp;
};

parts shown_parts() {
    parts p;
    for (const auto& w : Main->CirActWindows) {
        if (w.get() == nullptr || !w->Visible()) continue;
        const Actcir& a = w->Current();
        p.lamp.push_back(a.LAmp);
        p.values.push_back(a.nbiq);
        for (int s = 0; s <= a.nbiq + 1 && s < Actcir::stage_capacity; ++s)
            for (int i = 0; i < astage::elements; ++i) {
                p.values.push_back(a.stages[s].R[i]);
                p.values.push_back(a.stages[s].C[i]);
            }
    }
    return p;
}

class ParasiticEntries : public ShownMainWindowTest, public ::testing::WithParamInterface<row> {
protected:
    void SetUp() override {
        ShownMainWindowTest::SetUp();
        before_ = current_notice_sink();
        install_notice_box();
    }
    void TearDown() override {
        set_notice_sink(before_);
        ShownMainWindowTest::TearDown();
    }

    // The page of the field with its box opened as a user opens it: the tick taken off its
    // "Ideal ..." box, the active page's "Parasitics" tab or the "Op Amp Paramters" button.
    // The box is unticked first, so that the tab or the button shows it whatever the tick
    // itself does (the test below holds the tick).
    TButton* open_page(const field& f) {
        pick(Main->FilImp, f.where == page::active ? "Active" : "SwCap");
        Application()->ProcessMessages();
        if (f.ideal_box != nullptr) box(f.ideal_box)->SetChecked(false);
        Application()->ProcessMessages();
        if (f.where == page::active) {
            Main->Active_Tabs->SetTabIndex(1);
            Main->Active_TabsChange(Main->Active_Tabs);
        } else {
            edit("Srate")->SetText("200k");
            edit("F1")->SetText("10k");
            Main->SwOpAmpSet->Click();
        }
        Application()->ProcessMessages();
        return f.where == page::active ? Main->DrawActive2 : Main->DrawSwitch2;
    }
    NoticeSink* before_ = nullptr;
};

TEST_P(ParasiticEntries, EachFieldTakesAValueOrTheCommandRefusesItNamingTheField) {
    const row& r = GetParam();
    TButton* command = open_page(r.f);
    TEdit* e = edit(r.f.name);
    ASSERT_NE(e, nullptr) << r.f.name;
    ASSERT_TRUE(e->Showing()) << r.f.name;
    ASSERT_TRUE(command->Showing());

    // The start values design.
    parts start;
    {
        recording_sink sink;
        command->Click();
        Application()->ProcessMessages();
        for (const notice& n : sink.notices) ADD_FAILURE() << "start values: " << n.line1 << " / " << n.line2;
        start = shown_parts();
        ASSERT_FALSE(start.values.empty());
    }

    e->SetText(r.e.text);
    Application()->ProcessMessages();
    recording_sink sink;
    command->Click();
    Application()->ProcessMessages();
    if (r.e.line1.empty()) {
        for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
        const parts now = shown_parts();
        EXPECT_EQ(now.values, start.values);
        EXPECT_EQ(now.lamp, start.lamp);
        return;
    }
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "ERROR!");
    EXPECT_EQ(sink.notices[0].line1, r.e.line1);
    EXPECT_EQ(sink.notices[0].line2, r.e.line2);
    // The refusal builds nothing, and no window goes on showing the design of the values the
    // field held before as the current one; the strip shows the notice.
    EXPECT_TRUE(shown_parts().values.empty()) << "a window of the earlier design is still shown";
    ASSERT_TRUE(Main->ErrorMemo->Visible());
    EXPECT_NE(Main->ErrorMemo->Lines()->Strings(0).find(r.e.line1), std::string::npos);

    // Mended, the notice goes from the strip as the text changes, and the page designs again.
    e->SetText(r.f.holds == range::positive_or_inf ? "Inf" : "0");
    Application()->ProcessMessages();
    EXPECT_FALSE(Main->ErrorMemo->Visible() &&
                 Main->ErrorMemo->Lines()->Strings(0).find(r.e.line1) != std::string::npos);
    sink.notices.clear();
    command->Click();
    Application()->ProcessMessages();
    EXPECT_TRUE(sink.notices.empty());
    EXPECT_EQ(shown_parts().values, start.values);
}

INSTANTIATE_TEST_SUITE_P(Window, ParasiticEntries, ::testing::ValuesIn(all_rows()),
                         [](const auto& info) { return row_name(info.param); });

// A field that is not read is not judged: with its "Ideal ..." box ticked, or the switched-
// capacitor op-amp box closed, a text that is no number stands in the hidden field and the
// page designs; unticking the box (the tick alone, no other click) shows the field again and the
// next command refuses it.
using HiddenParasitics = ParasiticEntries;

TEST_F(HiddenParasitics, AFieldOfAClosedBoxIsNotReadAndItsBoxShowsWithTheTick) {
    pick(Main->FilImp, "Active");
    Application()->ProcessMessages();
    Main->Active_Tabs->SetTabIndex(1);
    Main->Active_TabsChange(Main->Active_Tabs);
    Application()->ProcessMessages();
    ASSERT_TRUE(Main->Oideal->Checked());
    EXPECT_FALSE(Main->OpAmpPar->Showing());
    edit("Ogain")->SetText("1q");
    recording_sink sink;
    Main->DrawActive2->Click();
    Application()->ProcessMessages();
    EXPECT_TRUE(sink.notices.empty());
    EXPECT_FALSE(shown_parts().values.empty());

    Main->Oideal->SetChecked(false);
    Application()->ProcessMessages();
    EXPECT_TRUE(Main->OpAmpPar->Showing());
    Main->DrawActive2->Click();
    Application()->ProcessMessages();
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "Gain*BW: \"1q\" Is Not a Number");

    // Ticked again: the box goes, and the notice of its field with it.
    Main->Oideal->SetChecked(true);
    Application()->ProcessMessages();
    EXPECT_FALSE(Main->OpAmpPar->Showing());
    EXPECT_FALSE(Main->ErrorMemo->Visible() &&
                 Main->ErrorMemo->Lines()->Strings(0).find("Gain*BW") != std::string::npos);

    for (const char* name : {"Rideal", "Cideal"}) {
        box(name)->SetChecked(false);
        Application()->ProcessMessages();
    }
    EXPECT_TRUE(Main->ActResPar->Showing());
    EXPECT_TRUE(Main->ActCapPar->Showing());

    // The switched-capacitor op-amp box: closed by "Circuit Paramters", its fields are not read;
    // its input capacitance and gain-bandwidth show with the tick off "Ideal Op Amps".
    pick(Main->FilImp, "SwCap");
    Application()->ProcessMessages();
    edit("Srate")->SetText("200k");
    edit("F1")->SetText("10k");
    Main->SwOpAmpSet->Click();
    Application()->ProcessMessages();
    // The box covers the design box it shares its place with (it was put behind it, out of sight).
    EXPECT_GT(z_order(Main->SwOpAmpDef), z_order(Main->SWparm));
    EXPECT_FALSE(Main->SWgain->Showing());
    Main->SWideal->SetChecked(false);
    Application()->ProcessMessages();
    EXPECT_TRUE(Main->SWgain->Showing());
    EXPECT_TRUE(Main->SWcin->Showing());
    edit("SWslew")->SetText("1q");
    Main->SwActSet->Click();
    Application()->ProcessMessages();
    EXPECT_FALSE(Main->SWslew->Showing());
    sink.notices.clear();
    Main->DrawSwitch->Click();
    Application()->ProcessMessages();
    EXPECT_TRUE(sink.notices.empty());
    EXPECT_FALSE(shown_parts().values.empty());
}

}  // namespace parasitic_entries_test_file

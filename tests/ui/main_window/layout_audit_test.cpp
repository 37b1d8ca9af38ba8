// The main window is readable in every state a user reaches with the four choices that reshape
// it: implementation x filter class x filter type x pass-band definition, each chosen by a
// click (the handlers and the control refresh run as they do for a user), and in each of them
// with an odd and an even order and with each option box of the Filter Attributes panel turned
// the other way, since the order's parity and the options show further options; the pages behind
// the tabs of each implementation are chosen and looked at too. In every state no two
// visible sibling controls overlap, no control a user reads or acts on lies wholly under a
// sibling in front of it, nothing reaches out of its box, every caption and radio item
// fits its control and every shown entry is named in its notices by its caption, measured with Qt's metrics (offscreen, 96 dpi). Overlaps made
// on purpose are listed with their reason; findings not mended yet are listed as open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "approx/entry_checks.h"
#include "approx/main_window_controls.h"
#include "design/mode_flags.h"
#include "platform/controls_layout_audit.h"
#include "platform/controls_reading.h"
#include "platform/forms_modal.h"
#include "platform/qt_mirror.h"
#include "ui/main_window/control_set.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/program.h"
#include "../layout_audit_support.h"
#include "../ui_test_support.h"

namespace {

// Overlaps the form makes on purpose, with the reason.
const LayoutException main_window_exceptions[] = {
    {"PanelMask", "*", "the one-pixel strip above everything in an MDI frame"},
    {"ClassesN", "HiLoPass",
     "the 60-pixel class box holds three rows of classes under their caption and nothing below: "
     "Multiple Bands sits on the caption line, right of \"Filter Class\""},
    {"Logdef", "RadHz",
     "the 60-pixel frequency box holds three rows of units and nothing below: Log covers the third, "
     "\"Dumb\", a placeholder that reads as rad/s and is never offered"},
    {"F1", "Dcen1",
     "a diplexer's two bands (\"BP 2\"): the centre-frequency edits are brought to the front over the "
     "frequency edits, which stay shown (their visibility steers which band handlers run) and take no input"},
    {"F2", "Dcen2", "as F1 under Dcen1, for the second centre frequency"},
};

// The settings dialog's own overlaps made on purpose, besides the main window's.
const LayoutException settings_dialog_exceptions[] = {
    main_window_exceptions[0],
    main_window_exceptions[1],
    main_window_exceptions[2],
    main_window_exceptions[3],
    main_window_exceptions[4],
    {"Label1", "HiLoBox",
     "the dialog's title in its 20-pixel font starts one pixel above the class box's lower edge; "
     "the line's leading is above its letters, which start below the box"},
};

// Findings still open: each must still be found, so the list shrinks as they are mended, and
// nothing else may be found. None is open.
const std::vector<std::string> open_findings = {};

using layout_audit::without_place;

class MainWindowLayout : public ShownMainWindowTest {
protected:
    static bool click(TRadioGroup* group, const std::string& text) { return layout_audit::click(group, text); }

    // Audits the window and files each finding under the first state that shows it.
    void audit(const std::string& state) {
        ++states_;
        if (std::getenv("CALVERA_AUDIT_STATES")) std::printf("state %s\n", state.c_str());
        for (const std::string& f : layout_audit::wholly_covered(*Main, main_window_exceptions))
            findings_.emplace(f, state);
        for (const std::string& f : audit_layout(*Main, main_window_exceptions))
            findings_.emplace(without_place(f), state);
        // A refused entry's notice names its field by the caption the user reads beside it,
        // never by the edit's name in the code.
        if (main_controls.entry_fields != nullptr)
            for (const entry_field& f : main_controls.entry_fields())
                if (Main->FindComponent(f.caption) != nullptr && !some_label_reads(f.caption))
                    findings_.emplace("the notices name the entry " + f.caption + " by its code name", state);
    }

    // Whether a label of the window reads the text ("Order" is both a caption and a name).
    static bool some_label_reads(const std::string& text) {
        for (int i = 0; i < Main->ComponentCount(); ++i)
            if (const auto* label = dynamic_cast<const TLabel*>(Main->Components(i)))
                if (label->Caption() == text) return true;
        return false;
    }

    // The order's parity and the option boxes of the Filter Attributes panel show further
    // controls: the state is audited again with an even order, and with each option box it
    // shows turned the other way (one at a time, put back after), at both parities.
    void audit_options(const std::string& state) {
        if (!Main->Order->Showing()) return;
        const std::string order = Main->Order->Text();
        for (const char* parity : {"5", "6"}) {
            Main->Order->SetText(parity);
            Application()->ProcessMessages();
            const std::string at = state + " / order " + parity;
            if (std::string(parity) != order) audit(at);
            std::vector<TCheckBox*> boxes;
            for (int i = 0; i < Main->FilAttBox->ControlCount(); ++i) {
                auto* box = dynamic_cast<TCheckBox*>(Main->FilAttBox->Controls(i));
                if (box && box->Showing() && box->Enabled()) boxes.push_back(box);
            }
            for (TCheckBox* box : boxes) {
                if (!box->Showing() || !box->Enabled()) continue;
                const bool was = box->Checked();
                box->SetChecked(!was);
                Application()->ProcessMessages();
                audit(at + " / " + box->Name() + (was ? " off" : " on"));
                box->SetChecked(was);
                Application()->ProcessMessages();
            }
        }
        Main->Order->SetText(order);
        Application()->ProcessMessages();
    }

    int states_ = 0;
    std::map<std::string, std::string> findings_;
};

TEST_F(MainWindowLayout, EveryReachableStateIsReadable) {
    ModalScript notices;  // notices a choice raises are closed, as a user would
    const layout_audit::unpainted_window unpainted(*Main);
    for (const char* implementation : {"Lumped", "Distrib", "Active", "SwCap", "Digital"}) {
        ASSERT_TRUE(click(Main->FilImp, implementation));
        // The pages behind the other tabs of the implementation, each chosen as a user would.
        for (TTabControl* tabs : {Main->Passive_Tabs, Main->Trans_Tabs, Main->Active_Tabs}) {
            if (!tabs->Showing()) continue;
            for (int tab = 1; tab < tabs->Tabs()->Count(); ++tab) {
                tabs->tab_from_view(tab);
                Application()->ProcessMessages();
                audit(std::string(implementation) + " / tab " + tabs->Tabs()->Strings(tab));
            }
            tabs->tab_from_view(0);
            Application()->ProcessMessages();
        }
        const std::vector<std::string> classes = Main->HiLoPass->Items()->items();
        const std::vector<std::string> types = Main->FilType->Items()->items();
        for (const std::string& cls : classes) {
            click(Main->FilType, "Butterworth");  // time-domain types lock the class
            if (!click(Main->HiLoPass, cls)) continue;
            for (const std::string& type : types) {
                if (!click(Main->FilType, type)) continue;
                const std::string state =
                    std::string(implementation) + " / " + selected_text(Main->HiLoPass) + " / " + type;
                audit(state);
                audit_options(state);
                // A diplexer's band-pass types ("BP 1", "BP 2", the triplexers) show edits of their own.
                const std::vector<std::string> dip_types =
                    Main->DipType->Showing() ? Main->DipType->Items()->items() : std::vector<std::string>{};
                for (std::size_t dip = 1; dip < dip_types.size(); ++dip) {
                    if (!click(Main->DipType, dip_types[dip])) continue;
                    audit(state + " / " + dip_types[dip]);
                    audit_options(state + " / " + dip_types[dip]);
                }
                if (!dip_types.empty()) click(Main->DipType, dip_types.front());
                if (!Main->BWcorners->Showing()) continue;
                for (const std::string& def : Main->BWcorners->Items()->items()) {
                    if (click(Main->BWcorners, def)) audit(state + " / " + def);
                }
            }
        }
    }
    EXPECT_GT(states_, 1500);
    std::ostringstream fresh;
    for (const auto& [finding, state] : findings_) {
        if (std::find(open_findings.begin(), open_findings.end(), finding) == open_findings.end()) {
            fresh << finding << "   [first in: " << state << "]\n";
        }
    }
    EXPECT_EQ(fresh.str(), "") << "findings over " << states_ << " states";
    for (const std::string& open : open_findings)
        EXPECT_TRUE(findings_.count(open)) << "mended, take it off the list: " << open;
}

// The switched-capacitor page is readable in every state its own choices reach besides FIR mode:
// for each filter class and type, each implementation and transformation, with the spread box
// ticked (the transformation hides) and with the prewarping turned the other way. No control of
// the design box moves when another hides, so a state's controls never meet.
TEST_F(MainWindowLayout, TheSwitchedCapacitorPageIsReadableInEveryState) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "SwCap"));
    ASSERT_TRUE(Main->SWparm->Showing());
    int states = 0;
    std::set<std::string> shown;
    std::map<std::string, std::string> found;
    const auto audit_page = [&](const std::string& state) {
        Main->RefreshControls();  // the page's option handlers end with the refresh
        Application()->ProcessMessages();
        ++states;
        for (int i = 0; i < Main->SWparm->ControlCount(); ++i) {
            if (Main->SWparm->Controls(i)->Showing()) shown.insert(Main->SWparm->Controls(i)->Name());
        }
        for (const std::string& f : audit_layout(*Main->Switch, main_window_exceptions))
            found.emplace(without_place(f), state);
    };
    const std::vector<std::string> classes = Main->HiLoPass->Items()->items();
    const std::vector<std::string> types = Main->FilType->Items()->items();
    for (const std::string& cls : classes) {
        click(Main->FilType, "Butterworth");
        if (!click(Main->HiLoPass, cls)) continue;
        for (const std::string& type : types) {
            if (!click(Main->FilType, type)) continue;
            const std::string state = cls + " / " + type;
            audit_page(state);
            if (type != "Butterworth" && type != "Elliptic") continue;
            for (const std::string& structure : Main->SwitchType->Items()->items()) {
                ASSERT_TRUE(click(Main->SwitchType, structure));
                for (const std::string& transformation : Main->SwDigital->Items()->items()) {
                    if (!click(Main->SwDigital, transformation)) continue;
                    audit_page(state + " / " + structure + " / " + transformation);
                    if (Main->SwAlias->Showing()) {
                        Main->SwAlias->SetChecked(!Main->SwAlias->Checked());
                        Application()->ProcessMessages();
                        audit_page(state + " / " + structure + " / " + transformation + " / Prewarp turned");
                        Main->SwAlias->SetChecked(!Main->SwAlias->Checked());
                        Application()->ProcessMessages();
                    }
                }
                click(Main->SwDigital, "Bilinear");
                Main->MinCap->SetChecked(true);
                Application()->ProcessMessages();
                audit_page(state + " / " + structure + " / Min Cap Spread");
                Main->MinCap->SetChecked(false);
                Application()->ProcessMessages();
            }
            click(Main->SwitchType, "Cascade");
        }
    }
    EXPECT_GT(states, 150);
    EXPECT_EQ(layout_audit::listed(found), "") << "findings over " << states << " states";
    // Every control of the design box outside FIR mode was seen, the high/low box among them.
    for (const char* name : {"SwitchType", "Sgaintxt", "Sgain", "Sccontxt", "Sccon", "MinCap", "Srate", "SwDigital",
                             "SwAlias", "SwFir", "Snofirst", "SHiLoStages", "Sfingain", "Lanalog", "SwOpAmpSet",
                             "DrawSwitch"})
        EXPECT_TRUE(shown.count(name)) << name;
}

// A control no visible sibling in front of it covers, even in part: it can be read and clicked.
// (The audit leaves out a control wholly under a box in front, as it would a page of a stack.)
std::string covered_by(const TControl& c) {
    const TWinControl* parent = c.Parent();
    bool behind = false;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* other = parent->Controls(i);
        if (other == &c) {
            behind = true;
            continue;
        }
        const TRect a = c.BoundsRect(), b = other->BoundsRect();
        if (behind && other->Visible() && a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom)
            return other->Name();
    }
    return "";
}

// In FIR mode the switched-capacitor page shows the fifteen FIR types, the taps, the "Optimize
// Option" of band designs and every control that still acts (the "FIR" box, the way back to IIR,
// among them), each readable and none under another, for every class and FIR type; leaving FIR
// mode puts every control back where it was.
// The parameter boxes open with their ticks off: on the active page's "Parasitics" tab every
// combination of "Ideal Op Amps", "Ideal Resistors" and "Ideal Capacitors" keeps each box and
// field inside the tab (the op-amp gain choice and "Def Cap Rp" reached out of their boxes, and
// "Synthesize Filter" below the tab, with all three open); the switched-capacitor op-amp box
// opened by "Op Amp Paramters" lies in front of the design box it covers (it was put behind it)
// with "Ideal Op Amps" ticked and not.
TEST_F(MainWindowLayout, TheParameterBoxesAreReadableWithTheirTicksOff) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Active"));
    Main->Active_Tabs->tab_from_view(1);
    Application()->ProcessMessages();
    TCheckBox* const ticks[] = {Main->Oideal, Main->Rideal, Main->Cideal};
    TGroupBox* const boxes[] = {Main->OpAmpPar, Main->ActResPar, Main->ActCapPar};
    std::map<std::string, std::string> found;
    for (int combination = 0; combination < 8; ++combination) {
        for (int k = 0; k < 3; ++k) ticks[k]->SetChecked((combination >> k & 1) == 0);
        Application()->ProcessMessages();
        const std::string state = "Parasitics " + std::to_string(combination);
        for (const std::string& f : audit_layout(*Main, main_window_exceptions)) found.emplace(without_place(f), state);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(boxes[k]->Showing(), (combination >> k & 1) != 0) << state << " " << boxes[k]->Name();
            if (!boxes[k]->Showing()) continue;
            for (int i = 0; i < boxes[k]->ControlCount(); ++i) {
                const TControl* c = boxes[k]->Controls(i);
                EXPECT_EQ(covered_by(*c), "") << state << " " << c->Name();
            }
        }
        EXPECT_TRUE(Main->DrawActive2->Showing()) << state;
        EXPECT_EQ(covered_by(*Main->DrawActive2), "") << state;
    }
    EXPECT_EQ(layout_audit::listed(found), "");

    ASSERT_TRUE(click(Main->FilImp, "SwCap"));
    Main->SwOpAmpSet->Click();
    Application()->ProcessMessages();
    for (bool ideal : {true, false}) {
        Main->SWideal->SetChecked(ideal);
        Application()->ProcessMessages();
        const std::string state = std::string("op-amp box, ideal ") + (ideal ? "on" : "off");
        for (const std::string& f : audit_layout(*Main, main_window_exceptions)) found.emplace(without_place(f), state);
        EXPECT_EQ(covered_by(*Main->SwOpAmpDef), "") << state;
        EXPECT_EQ(Main->SWgain->Showing(), !ideal) << state;
    }
    EXPECT_EQ(layout_audit::listed(found), "");
    Main->SwActSet->Click();
    Application()->ProcessMessages();
    EXPECT_FALSE(Main->SwOpAmpDef->Showing());
    EXPECT_TRUE(Main->DrawSwitch->Showing());
    EXPECT_EQ(covered_by(*Main->DrawSwitch), "");
}

TEST_F(MainWindowLayout, TheSwitchedCapacitorPageIsReadableInFirMode) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "SwCap"));
    std::map<std::string, TRect> before;
    for (int i = 0; i < Main->SWparm->ControlCount(); ++i)
        before[Main->SWparm->Controls(i)->Name()] = Main->SWparm->Controls(i)->BoundsRect();
    std::map<std::string, std::string> found;
    int states = 0;
    bool option_seen = false;
    const std::vector<std::string> classes = Main->HiLoPass->Items()->items();
    for (const std::string& cls : classes) {
        click(Main->FilType, "Butterworth");
        if (!click(Main->HiLoPass, cls)) continue;
        Main->SwFir->SetChecked(true);
        Application()->ProcessMessages();
        ASSERT_TRUE(Main->SwFIRType->Showing()) << cls;
        for (const std::string& window : Main->SwFIRType->Items()->items()) {
            ASSERT_TRUE(click(Main->SwFIRType, window)) << cls << " / " << window;
            const std::string state = cls + " / FIR / " + window;
            ++states;
            for (const std::string& f : audit_layout(*Main, main_window_exceptions)) found.emplace(without_place(f), state);
            option_seen = option_seen || Main->SwFIRopt->Showing();
            std::vector<TControl*> acting{Main->SwFir, Main->Sfingain, Main->Lanalog, Main->SwOpAmpSet, Main->DrawSwitch,
                                          Main->SwFIRType, Main->Sgain, Main->Sccon, Main->Srate, Main->Snofirst,
                                          Main->SWdomain, Main->FreqSW, Main->TimeSW, Main->SWplane, Main->Nataps};
            if (Main->SwFIRopt->Visible()) acting.push_back(Main->SwFIRopt);
            for (TControl* c : acting) {
                EXPECT_TRUE(c->Showing()) << state << " " << c->Name();
                EXPECT_EQ(covered_by(*c), "") << state << " " << c->Name();
            }
        }
        // The data-transmission types lock the class: the first type frees it for the next.
        ASSERT_TRUE(click(Main->SwFIRType, Main->SwFIRType->Items()->Strings(0)));
        Main->SwFir->SetChecked(false);
        Application()->ProcessMessages();
        for (int i = 0; i < Main->SWparm->ControlCount(); ++i) {
            const TControl* c = Main->SWparm->Controls(i);
            if (!c->Visible() || c->Name().empty()) continue;
            EXPECT_EQ(c->BoundsRect(), before[c->Name()]) << cls << " " << c->Name() << " after FIR";
        }
    }
    EXPECT_TRUE(option_seen);
    EXPECT_GE(states, 4 * 15);
    EXPECT_EQ(layout_audit::listed(found), "") << "findings over " << states << " states";
}

// A custom numerator typed on the switched-capacitor page out of FIR mode puts the gain edit's
// label beside its edit, not onto the capacitance label's row.
TEST_F(MainWindowLayout, ACustomNumeratorLeavesTheGainLabelBesideItsEdit) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "SwCap"));
    ASSERT_TRUE(click(Main->FilType, "Custom"));
    Main->CusNum->SetText("1\n2");
    Application()->ProcessMessages();
    EXPECT_EQ(Main->Sgaintxt->Top() - Main->Sgain->Top(), Main->Sccontxt->Top() - Main->Sccon->Top());
    EXPECT_EQ(audit_layout(*Main->SWparm, main_window_exceptions), std::vector<std::string>{});
}

// The digital page in FIR mode: the fifteen FIR types, the taps and the "Optimize Option" of band
// designs, for every class and FIR type.
TEST_F(MainWindowLayout, TheDigitalPageIsReadableInFirMode) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Digital"));
    std::map<std::string, std::string> found;
    int states = 0;
    for (const std::string& cls : Main->HiLoPass->Items()->items()) {
        click(Main->FilType, "Butterworth");
        if (!click(Main->HiLoPass, cls)) continue;
        ASSERT_TRUE(click(Main->IIRFIR, "FIR"));
        for (const std::string& window : Main->FIRType->Items()->items()) {
            ASSERT_TRUE(click(Main->FIRType, window)) << cls << " / " << window;
            ++states;
            for (const std::string& f : audit_layout(*Main, main_window_exceptions))
                found.emplace(without_place(f), cls + " / FIR / " + window);
        }
        ASSERT_TRUE(click(Main->FIRType, Main->FIRType->Items()->Strings(0)));
        ASSERT_TRUE(click(Main->IIRFIR, "IIR"));
    }
    EXPECT_GE(states, 4 * 15);
    EXPECT_EQ(layout_audit::listed(found), "") << "findings over " << states << " states";
}

// The line page's substrate tab in every medium, with and without the cover (microstrip,
// suspended) or the unbalanced stripline, and the lossy Er choice: every field stays inside the
// substrate box.
TEST_F(MainWindowLayout, TheSubstratePageIsReadableInEveryMedium) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Distrib"));
    Main->Trans_Tabs->tab_from_view(1);
    Application()->ProcessMessages();
    ASSERT_TRUE(Main->Trans_Sub->Showing());
    std::map<std::string, std::string> found;
    int states = 0;
    for (const std::string& medium : Main->PhysType->Items()->items()) {
        ASSERT_TRUE(click(Main->PhysType, medium));
        for (TCheckBox* option : {Main->ETCover, Main->ETUnbal}) {
            for (const bool ticked : {false, true}) {
                if (!option->Showing()) continue;
                option->SetChecked(ticked);
                Application()->ProcessMessages();
                for (const bool lossy : {false, true}) {
                    Main->ER_Loss->SetChecked(lossy);
                    Application()->ProcessMessages();
                    const std::string state = medium + " / " + option->Name() + (ticked ? " on" : " off") +
                                              (lossy ? " / Er losses" : "");
                    ++states;
                    if (std::getenv("DBG")) {
                        std::printf("== %s\n", state.c_str());
                        for (int i = 0; i < Main->Trans_Sub->ControlCount(); ++i) {
                            const TControl* c = Main->Trans_Sub->Controls(i);
                            if (c->Visible()) std::printf("  %-20s %s %d,%d,%d,%d\n", c->Name().c_str(), c->Caption().c_str(), c->Left(), c->Top(), c->Width(), c->Height());
                        }
                    }
                    EXPECT_TRUE(Main->ER_Loss->Showing()) << state;
                    EXPECT_TRUE(Main->DrawTrans_2->Showing()) << state;
                    for (const std::string& f : audit_layout(*Main, main_window_exceptions))
                        found.emplace(without_place(f), state);
                }
                option->SetChecked(false);
                Application()->ProcessMessages();
            }
        }
        ++states;
        for (const std::string& f : audit_layout(*Main, main_window_exceptions)) found.emplace(without_place(f), medium);
    }
    EXPECT_GE(states, 4 + 3 * 4);
    EXPECT_EQ(layout_audit::listed(found), "") << "findings over " << states << " states";
    Main->Trans_Tabs->tab_from_view(0);
    Application()->ProcessMessages();
}

// The line page's band-pass topologies, each with the option boxes it shows ticked and not: the
// page stays readable, and the hairpin and ring extension edit stays inside the design box on
// the row of its caption ("Extension Length", "End Curl Extension", "End Gap Extension").
TEST_F(MainWindowLayout, TheLineTopologiesKeepEveryEditBesideItsCaption) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Distrib"));
    ASSERT_TRUE(click(Main->HiLoPass, "Band Pass"));
    std::map<std::string, std::string> found;
    int extension_states = 0;
    for (const std::string& topology : Main->ETDistribTop->Items()->items()) {
        const int item = Main->ETDistribTop->Items()->IndexOf(topology);
        Main->ETDistribTop->select_from_view(item);
        Application()->ProcessMessages();
        for (TCheckBox* option : {static_cast<TCheckBox*>(nullptr), Main->ETViaEnds, Main->ETSetZ, Main->ETSetHgap,
                                  Main->ETSetRHgap, Main->HairTune2}) {
            if (option != nullptr && !option->Showing()) continue;
            const bool was = option != nullptr && option->Checked();
            if (option != nullptr) option->SetChecked(!was);
            Application()->ProcessMessages();
            const std::string state = topology + (option ? " / " + option->Name() : std::string());
            for (const std::string& f : audit_layout(*Main, main_window_exceptions))
                found.emplace(without_place(f), state);
            if (Main->HairExt->Showing()) {
                ++extension_states;
                const TControl* edit = Main->HairExt;
                const TControl* caption = Main->HairExttxt;
                EXPECT_TRUE(caption->Showing()) << state;
                EXPECT_LE(edit->Left() + edit->Width(), Main->TBoxother->ClientWidth()) << state;
                EXPECT_LE(caption->Left() + caption->Width(), edit->Left()) << state;
                EXPECT_LT(caption->Top(), edit->Top() + edit->Height()) << state;
                EXPECT_GT(caption->Top() + caption->Height(), edit->Top()) << state;
                EXPECT_LT(edit->Left() - (caption->Left() + caption->Width()), 20) << state;
            }
            if (option != nullptr) option->SetChecked(was);
            Application()->ProcessMessages();
        }
    }
    EXPECT_GE(extension_states, 3);
    EXPECT_EQ(layout_audit::listed(found), "") << "findings";
}

// The digital design box holds the sample rate and the sin(x)/x correction beside the IIR/FIR
// choice, and the correction's order list beside the prewarping or the modified invariant, for
// every transformation with the correction on and off.
TEST_F(MainWindowLayout, TheDigitalDesignBoxIsReadableWithEveryTransformation) {
    ModalScript notices;
    ASSERT_TRUE(click(Main->FilImp, "Digital"));
    ASSERT_TRUE(click(Main->IIRFIR, "IIR"));
    std::ostringstream found;
    bool order_list_seen = false;
    for (const std::string& transformation : Main->Digital->Items()->items()) {
        if (!click(Main->Digital, transformation)) continue;
        for (const bool correction : {false, true}) {
            Main->SyncDroop->SetChecked(correction);
            Main->RefreshControls();
            Application()->ProcessMessages();
            EXPECT_TRUE(Main->Frequency->Showing()) << transformation;
            EXPECT_TRUE(Main->SyncDroop->Showing()) << transformation;
            order_list_seen = order_list_seen || Main->Syncor->Showing();
            for (const std::string& f : audit_layout(*Main->DigBox, main_window_exceptions))
                found << f << "   [" << transformation << (correction ? " / Sinx/x" : "") << "]\n";
        }
    }
    // The FIR designs: the FIR list and "Optimize Option" stay in the box beside the correction's
    // order list (which once pushed the FIR list out of the box, under the response buttons).
    ASSERT_TRUE(click(Main->IIRFIR, "FIR"));
    for (const bool correction : {false, true}) {
        Main->SyncDroop->SetChecked(correction);
        Main->RefreshControls();
        Application()->ProcessMessages();
        EXPECT_TRUE(Main->FIRType->Showing());
        EXPECT_EQ(Main->Syncor->Showing(), correction);
        for (const std::string& f : audit_layout(*Main->DigBox, main_window_exceptions))
            found << f << "   [FIR" << (correction ? " / Sinx/x" : "") << "]\n";
    }
    ASSERT_TRUE(click(Main->IIRFIR, "IIR"));
    Main->SyncDroop->SetChecked(false);
    Main->RefreshControls();
    EXPECT_TRUE(order_list_seen);
    EXPECT_EQ(found.str(), "");
}

// The matching panel and the matching-only buttons of the lumped and distributed pages are
// readable in every state its own choices reach: each realisation, element count (the free
// count's edit shows with "4+"), impedance definition and frequency choice, with the other
// termination's edit shown and hidden; nothing pokes out below the panel's lower box.
TEST_F(MainWindowLayout, TheMatchingPanelIsReadableInEveryState) {
    ModalScript notices;
    Main->Tessaly1->Click();
    Application()->ProcessMessages();
    ASSERT_TRUE(Main->Tessaly->Showing());
    int states = 0;
    std::ostringstream found;
    for (const std::string& realisation : Main->FilImpZ->Items()->items()) {
        ASSERT_TRUE(click(Main->FilImpZ, realisation));
        for (const std::string& count : Main->Nele->Items()->items()) {
            ASSERT_TRUE(click(Main->Nele, count));
            for (const std::string& z : Main->Zdef->Items()->items()) {
                ASSERT_TRUE(click(Main->Zdef, z));
                for (const std::string& frequencies : Main->Distrib->Items()->items()) {
                    ASSERT_TRUE(click(Main->Distrib, frequencies));
                    for (bool autofill : {true, false}) {
                        Main->PsZautofil->SetChecked(autofill);
                        Application()->ProcessMessages();
                        ++states;
                        const std::string state = realisation + " / " + count + " / " + z + " / " + frequencies +
                                                  (autofill ? " / autofill" : "");
                        for (const std::string& f : audit_layout(*Main, main_window_exceptions))
                            found << f << "   [" << state << "]\n";
                    }
                }
            }
        }
    }
    EXPECT_EQ(states, 2 * 4 * 3 * 2 * 2);
    EXPECT_EQ(found.str(), "");
    // The lower box covers the boxes of the filter design below the panel to their last pixel.
    const auto bottom = [](const TControl* c) { return c->Top() + c->Height(); };
    for (const TControl* below : {static_cast<const TControl*>(Main->HiLoBox), static_cast<const TControl*>(Main->FreqBox),
                                  static_cast<const TControl*>(Main->LimitsBox)})
        EXPECT_GE(bottom(Main->Zmisc), bottom(below)) << below->Name();
    Main->Button1->Click();
    Application()->ProcessMessages();
    EXPECT_FALSE(Main->Tessaly->Showing());
}

// The settings dialog, opened from its menu item, is readable for each implementation and each
// page behind the tabs: it shares the main window's controls, and adds its own.
TEST_F(MainWindowLayout, TheSettingsDialogIsReadableOnEveryPage) {
    ModalScript notices;
    Main->InitializationM->Click();
    Application()->ProcessMessages();
    ASSERT_TRUE(Initialize->Showing());
    std::map<std::string, std::string> found;
    int pages = 0;
    for (const std::string& implementation : Initialize->FilImp->Items()->items()) {
        ASSERT_TRUE(click(Initialize->FilImp, implementation));
        for (TTabControl* tabs : {Initialize->Passive_Tabs, Initialize->Trans_Tabs, Initialize->Active_Tabs}) {
            if (!tabs->Showing()) continue;
            for (int tab = 0; tab < tabs->Tabs()->Count(); ++tab) {
                tabs->tab_from_view(tab);
                Application()->ProcessMessages();
                ++pages;
                for (const std::string& f : layout_audit::wholly_covered(*Initialize, settings_dialog_exceptions))
                    found.emplace(f, implementation + " / " + tabs->Tabs()->Strings(tab));
                for (const std::string& f : audit_layout(*Initialize, settings_dialog_exceptions))
                    found.emplace(without_place(f), implementation + " / " + tabs->Tabs()->Strings(tab));
            }
            tabs->tab_from_view(0);
            Application()->ProcessMessages();
        }
    }
    EXPECT_GT(pages, 8);
    // The dialog's FIR modes for every class, and its substrate page in every medium with the
    // cover or the unbalanced stripline.
    const auto audit_dialog = [&](const std::string& state) {
        Application()->ProcessMessages();
        ++pages;
        for (const std::string& f : layout_audit::wholly_covered(*Initialize, settings_dialog_exceptions))
            found.emplace(f, state);
        for (const std::string& f : audit_layout(*Initialize, settings_dialog_exceptions))
            found.emplace(without_place(f), state);
    };
    // The band classes with the types that define a stop band: the band definition and the
    // stop-band choice both show, each readable, with the options an even order brings.
    ASSERT_TRUE(click(Initialize->FilImp, "Lumped"));
    for (const char* cls : {"Band Pass", "Band Stop", "Diplexer 1"}) {
        ASSERT_TRUE(click(Initialize->HiLoPass, cls));
        for (const char* type : {"Chebyshev II", "Hourglass", "Elliptic"}) {
            ASSERT_TRUE(click(Initialize->FilType, type));
            for (const char* order : {"5", "6"}) {
                Initialize->Order->SetText(order);
                Initialize->RefreshControls();
                audit_dialog(std::string("Lumped / ") + cls + " / " + type + " / order " + order);
                if (std::string(cls) != "Diplexer 1") {
                    EXPECT_TRUE(Initialize->StopBand->Showing()) << cls << " / " << type;
                    EXPECT_TRUE(Initialize->BWcorners->Showing()) << cls << " / " << type;
                }
            }
        }
    }
    // The second diplexer's crowded option sets: "% of Band" and "Ripple Def." inside the box.
    ASSERT_TRUE(click(Initialize->HiLoPass, "Diplexer 2"));
    for (const auto& [type, box, option] : {std::tuple{"Elliptic", Initialize->ConstrictPassband, Initialize->BandSelect},
                                            std::tuple{"Bessel", Initialize->BesEqui, Initialize->Equirip}}) {
        ASSERT_TRUE(click(Initialize->FilType, type));
        for (const char* order : {"5", "6"}) {
            Initialize->Order->SetText(order);
            box->SetChecked(true);
            Initialize->RefreshControls();
            EXPECT_TRUE(option->Showing()) << type << " / order " << order;
            audit_dialog(std::string("Lumped / Diplexer 2 / ") + type + " / order " + order + " / " + box->Name());
            box->SetChecked(false);
            Initialize->RefreshControls();
        }
    }
    // A diplexer's two band widths with the constricted ripple of an elliptic design.
    for (const auto& [cls, dip] : {std::pair{"Diplexer 1", "BP 2"}, std::pair{"Diplexer 2", "Triplexer 2"}}) {
        ASSERT_TRUE(click(Initialize->HiLoPass, cls));
        ASSERT_TRUE(click(Initialize->FilType, "Elliptic"));
        ASSERT_TRUE(click(Initialize->DipType, dip));
        for (const char* order : {"5", "6"}) {
            Initialize->Order->SetText(order);
            Initialize->ConstrictPassband->SetChecked(true);
            Initialize->RefreshControls();
            EXPECT_TRUE(Initialize->BandSelect->Showing()) << cls << " / order " << order;
            EXPECT_TRUE(Initialize->Dbw2->Showing()) << cls << " / order " << order;
            EXPECT_EQ(Initialize->Dbw2->Top(), Initialize->Dbw1->Top()) << cls << " / order " << order;
            audit_dialog(std::string("Lumped / ") + cls + " / Elliptic / " + dip + " / order " + order +
                         " / ConstrictPassband");
            Initialize->ConstrictPassband->SetChecked(false);
            Initialize->RefreshControls();
        }
        ASSERT_TRUE(click(Initialize->DipType, Initialize->DipType->Items()->Strings(0)));
    }
    Initialize->Order->SetText("5");
    click(Initialize->FilType, "Butterworth");
    click(Initialize->HiLoPass, "Low Pass");
    Initialize->RefreshControls();
    for (const char* implementation : {"SwCap", "Digital"}) {
        ASSERT_TRUE(click(Initialize->FilImp, implementation));
        for (const std::string& cls : Initialize->HiLoPass->Items()->items()) {
            if (!click(Initialize->HiLoPass, cls)) continue;
            if (std::string(implementation) == "SwCap") {
                Initialize->SwFir->SetChecked(true);
            } else {
                ASSERT_TRUE(click(Initialize->IIRFIR, "FIR"));
            }
            audit_dialog(std::string(implementation) + " / " + cls + " / FIR");
            EXPECT_EQ(Initialize->SwitchType->Showing(), false);
            Initialize->SwFir->SetChecked(false);
            click(Initialize->IIRFIR, "IIR");
            audit_dialog(std::string(implementation) + " / " + cls);
        }
    }
    ASSERT_TRUE(click(Initialize->FilImp, "Distrib"));
    Initialize->Trans_Tabs->tab_from_view(1);
    for (const std::string& medium : Initialize->PhysType->Items()->items()) {
        ASSERT_TRUE(click(Initialize->PhysType, medium));
        for (TCheckBox* option : {Initialize->ETCover, Initialize->ETUnbal}) {
            if (!option->Showing()) continue;
            option->SetChecked(true);
            audit_dialog("Distrib / Substrate / " + medium + " / " + option->Name());
            EXPECT_TRUE(Initialize->ER_Loss->Showing()) << medium;
            option->SetChecked(false);
        }
        audit_dialog("Distrib / Substrate / " + medium);
    }
    Initialize->Trans_Tabs->tab_from_view(0);
    std::ostringstream fresh;
    for (const auto& [finding, state] : found) fresh << finding << "   [" << state << "]\n";
    EXPECT_EQ(fresh.str(), "");
}

// A user's choice of a tab of the implementation pages brings its page to the front.
TEST_F(MainWindowLayout, ATabChoiceShowsItsPage) {
    struct tab_case {
        const char* implementation;
        TTabControl* TMain::*tabs;
        int tab;
        TGroupBox* TMain::*page;
        TGroupBox* TMain::*first;
    };
    const tab_case cases[] = {
        {"Lumped", &TMain::Passive_Tabs, 1, &TMain::Pass_Ele, &TMain::Pass_Set},
        {"Distrib", &TMain::Trans_Tabs, 1, &TMain::Trans_Sub, &TMain::Trans_Set},
        {"Distrib", &TMain::Trans_Tabs, 2, &TMain::Trans_Geo, &TMain::Trans_Set},
        {"Active", &TMain::Active_Tabs, 1, &TMain::Act_Ele, &TMain::Act_Set},
    };
    for (const tab_case& c : cases) {
        ASSERT_TRUE(click(Main->FilImp, c.implementation));
        TTabControl* tabs = Main->*c.tabs;
        const auto order = [tabs](const TControl* page) {
            for (int i = 0; i < tabs->ControlCount(); ++i) {
                if (tabs->Controls(i) == page) return i;
            }
            return -1;
        };
        tabs->tab_from_view(c.tab);
        Application()->ProcessMessages();
        EXPECT_GT(order(Main->*c.page), order(Main->*c.first)) << c.implementation << " tab " << c.tab;
        tabs->tab_from_view(0);
        Application()->ProcessMessages();
        EXPECT_GT(order(Main->*c.first), order(Main->*c.page)) << c.implementation << " tab 0";
    }
}

// The options an even order, a cleared box or a ticked box show lie inside the Filter
// Attributes box, readable and clear of every other control there, each in a state of its own.
TEST_F(MainWindowLayout, OptionsOfEveryKindStayInsideTheFilterAttributesBox) {
    struct option_case {
        const char* cls;
        const char* type;
        const char* order;
        const char* toggled;  // the box turned the other way after the choices, or ""
        std::vector<const char*> shown;
    };
    const option_case cases[] = {
        // Even Order Mod (ticked from the start) once was cut off at the box's right edge.
        {"Low Pass", "Chebyshev I", "6", "", {"EvenOrder"}},
        {"Low Pass", "Chebyshev I", "6", "EvenOrder", {"SourceCmp"}},
        {"Low Pass", "Hourglass", "6", "", {"EvenOrder", "EvenPass", "EvenStop"}},
        {"Band Pass", "Elliptic", "6", "",
         {"Asymmetric", "EvenOrder", "EvenPass", "EvenStop"}},
        // The pass-band attenuation once lay on the ripple edit, the constriction on the ripple.
        {"Low Pass", "Chebyshev I", "5", "StandardCut", {"CutOffAtten", "Ripple"}},
        {"Low Pass", "Chebyshev I", "5", "ConstrictPassband",
         {"FCon", "FConTab", "F2lohitxt", "Ripple"}},
        {"Low Pass", "Butterworth", "5", "Equal", {"Nequ", "Equw"}},
        // The Gaussian transition once sat beside the band definition, past the box's edge.
        {"Band Pass", "Gaussian", "5", "", {"GausTrans", "BWcorners"}},
        // The band definition once lay over the whole stop-band choice.
        {"Band Pass", "Elliptic", "5", "", {"StopBand", "BWcorners", "F3"}},
        {"Band Stop", "Chebyshev II", "5", "", {"StopBand", "BWcorners", "F3"}},
        {"Band Pass", "Hourglass", "6", "", {"StopBand", "BWcorners", "EvenOrder", "EvenPass"}},
        {"Diplexer 1", "Elliptic", "5", "", {"StopBand", "BWcorners", "DipType"}},
        // Crowded: once the equaliser's "Passband", the ripple's "% of Band" and the Bessel
        // ripple's definition went to a column past the box's edge.
        {"Band Pass", "Elliptic", "6", "Equal",
         {"StopBand", "BWcorners", "Asymmetric", "ConstrictPassband", "EvenOrder", "EvenPass", "EvenStop", "Nequ",
          "Equw"}},
        {"Band Pass", "Chebyshev II", "6", "Equal", {"StopBand", "BWcorners", "EvenOrder", "Nequ", "Equw"}},
        {"Band Pass", "Elliptic", "5", "ConstrictPassband", {"StopBand", "BWcorners", "FCon", "BandSelect"}},
        {"Diplexer 1", "Bessel", "5", "BesEqui", {"DipType", "Ndel", "Equirip"}},
        {"Diplexer 1", "Elliptic", "6", "ConstrictPassband", {"StopBand", "BWcorners", "DipType", "BandSelect"}},
        // The second diplexer's "Diplxer Type" needs two rows and its band-stop width the edits'
        // lowest row: "% of Band" and "Ripple Def." once went to a column past the box's edge.
        {"Diplexer 2", "Elliptic", "5", "ConstrictPassband", {"StopBand", "DipType", "BWd", "FCon", "BandSelect"}},
        {"Diplexer 2", "Elliptic", "6", "ConstrictPassband", {"StopBand", "DipType", "BWd", "FCon", "BandSelect"}},
        {"Diplexer 2", "Bessel", "5", "BesEqui", {"DipType", "BWd", "Ndel", "Equirip"}},
        {"Diplexer 2", "Bessel", "6", "BesEqui", {"DipType", "BWd", "Ndel", "Equirip"}},
    };
    const auto child = [](const std::string& name) -> TControl* {
        for (int i = 0; i < Main->FilAttBox->ControlCount(); ++i) {
            if (Main->FilAttBox->Controls(i)->Name() == name) return Main->FilAttBox->Controls(i);
        }
        return nullptr;
    };
    ModalScript notices;
    for (const option_case& c : cases) {
        const std::string state = std::string(c.cls) + " / " + c.type + " / order " + c.order;
        click(Main->FilType, "Butterworth");
        ASSERT_TRUE(click(Main->HiLoPass, c.cls)) << state;
        ASSERT_TRUE(click(Main->FilType, c.type)) << state;
        Main->Order->SetText(c.order);
        Application()->ProcessMessages();
        auto* box = dynamic_cast<TCheckBox*>(child(c.toggled));
        if (box) {
            ASSERT_TRUE(box->Showing()) << state << " " << box->Name();
            box->SetChecked(!box->Checked());
            Application()->ProcessMessages();
        }
        for (const char* name : c.shown) {
            const TControl* shown = child(name);
            ASSERT_NE(shown, nullptr) << name;
            EXPECT_TRUE(shown->Showing()) << state << " " << name;
        }
        EXPECT_EQ(audit_layout(*Main->FilAttBox, main_window_exceptions), std::vector<std::string>{})
            << state << (box ? " / " + box->Name() : std::string());
        EXPECT_EQ(layout_audit::wholly_covered(*Main->FilAttBox, main_window_exceptions), std::vector<std::string>{})
            << state << (box ? " / " + box->Name() : std::string());
        if (box) {
            box->SetChecked(!box->Checked());
            Application()->ProcessMessages();
        }
        Main->Order->SetText("5");
        Application()->ProcessMessages();
    }
    // The changed caption of the constriction box is measured again: it holds "to:".
    click(Main->FilType, "Chebyshev I");
    Main->ConstrictPassband->SetChecked(true);
    Application()->ProcessMessages();
    EXPECT_EQ(Main->ConstrictPassband->Caption(), "Constrict Ripple to:");
    EXPECT_GE(Main->ConstrictPassband->Width(),
              check_caption_left(*Main->ConstrictPassband->Font()) +
                  measure_text(*Main->ConstrictPassband->Font(), "Constrict Ripple to:").cx);
}

// With a stop band and a band definition both shown, a user chooses how the stop band is
// given: a click on "Freq" makes the stop-band edit a band width, on "Ratio" a ratio again; the
// band definition beside it still switches to the corner frequencies.
TEST_F(MainWindowLayout, TheStopBandChoiceOfABandDesignTakesAClick) {
    ModalScript notices;
    click(Main->FilType, "Butterworth");
    ASSERT_TRUE(click(Main->HiLoPass, "Band Stop"));
    ASSERT_TRUE(click(Main->FilType, "Chebyshev II"));
    ASSERT_TRUE(Main->StopBand->Showing());
    ASSERT_TRUE(Main->BWcorners->Showing());
    ASSERT_TRUE(click(Main->StopBand, "Freq"));
    EXPECT_EQ(Main->F3txt->Caption(), "Stop Band Width");
    ASSERT_TRUE(click(Main->StopBand, "Ratio"));
    EXPECT_EQ(Main->F3txt->Caption(), "Stop Band Ratio");
    ASSERT_TRUE(click(Main->BWcorners, "Corner Freqs"));
    EXPECT_EQ(Main->F1txt->Caption(), "Lower Corner Freq");
    ASSERT_TRUE(click(Main->BWcorners, "Center Freq"));
    EXPECT_EQ(layout_audit::wholly_covered(*Main->FilAttBox, main_window_exceptions), std::vector<std::string>{});
}

// The place of every visible named control of the Filter Attributes box, the labels with them
// or not.
std::map<std::string, TRect> filatt_places(bool labels) {
    std::map<std::string, TRect> at;
    for (int i = 0; i < Main->FilAttBox->ControlCount(); ++i) {
        const TControl* c = Main->FilAttBox->Controls(i);
        if (c->Visible() && !c->Name().empty() && (labels || !dynamic_cast<const TLabel*>(c)))
            at[c->Name()] = c->BoundsRect();
    }
    return at;
}

// The crowded layouts are tried only when the options do not fit: a state that fits keeps the
// places it had before a crowded state was shown, and so do the band choices after a class
// without a band definition.
TEST_F(MainWindowLayout, LeavingACrowdedStatePutsTheOptionsBack) {
    ModalScript notices;
    // (A caption label takes the width of its caption, which follows the class.)
    const auto places = [] { return filatt_places(false); };
    click(Main->FilType, "Butterworth");
    ASSERT_TRUE(click(Main->HiLoPass, "Low Pass"));
    ASSERT_TRUE(click(Main->FilType, "Elliptic"));
    Main->Order->SetText("6");
    Application()->ProcessMessages();
    const auto low_pass = places();
    EXPECT_EQ(low_pass.at("StopBand"), calvera::ui::spec_place("StopBand")) << "the stop-band choice's own place";
    ASSERT_TRUE(click(Main->HiLoPass, "Band Pass"));
    const auto band_pass = places();
    Main->Equal->SetChecked(true);
    Application()->ProcessMessages();
    ASSERT_TRUE(Main->Equw->Showing());
    EXPECT_NE(places().at("Asymmetric"), band_pass.at("Asymmetric")) << "the crowded layout moves the options";
    Main->Equal->SetChecked(false);
    Application()->ProcessMessages();
    EXPECT_EQ(places(), band_pass);
    ASSERT_TRUE(click(Main->HiLoPass, "Low Pass"));
    EXPECT_EQ(places(), low_pass);
    Main->Order->SetText("5");
    Application()->ProcessMessages();

    // The second diplexer makes room only in its crowded states: the narrow "Diplxer Type" in
    // one row of three for "% of Band", the band-stop width a row up for "Ripple Def.". Unticking
    // puts every control, and the choice's face, back.
    ASSERT_TRUE(click(Main->HiLoPass, "Diplexer 2"));
    const std::string face = Main->DipType->Font()->Name();
    EXPECT_NE(face, calvera::ui::narrow_font_name);
    for (const auto& [type, box] : {std::pair{"Elliptic", Main->ConstrictPassband}, std::pair{"Bessel", Main->BesEqui}}) {
        ASSERT_TRUE(click(Main->FilType, type));
        const auto fitting = places();
        EXPECT_EQ(Main->DipType->Columns(), 2) << type << ": the box's face holds two columns of its items";
        box->SetChecked(true);
        Application()->ProcessMessages();
        const auto crowded = places();
        if (std::string(type) == "Elliptic") {
            EXPECT_EQ(Main->DipType->Font()->Name(), calvera::ui::narrow_font_name);
            EXPECT_EQ(Main->DipType->Columns(), 3);
            EXPECT_LT(crowded.at("DipType").Height(), fitting.at("DipType").Height());
            EXPECT_EQ(crowded.at("DipType").Right, crowded.at("StopBand").Right + 4) << "ends at the box's edge";
            EXPECT_EQ(crowded.at("BWd"), fitting.at("BWd"));
        } else {
            EXPECT_EQ(Main->DipType->Font()->Name(), face) << "the first step made room";
            EXPECT_EQ(crowded.at("BWd").Top, calvera::ui::spec_place("Ripple").Top);
            EXPECT_EQ(Main->BWdtxt->Top(), crowded.at("BWd").Top + 2) << "the label stays beside its edit";
            EXPECT_EQ(crowded.at("DipType"), fitting.at("DipType"));
        }
        for (const char* kept : {"Order", "F1", "F2", "StandardCut"})
            EXPECT_EQ(crowded.at(kept), fitting.at(kept)) << type << " " << kept;
        box->SetChecked(false);
        Application()->ProcessMessages();
        EXPECT_EQ(places(), fitting) << type;
        EXPECT_EQ(Main->DipType->Font()->Name(), face) << type;
        EXPECT_EQ(Main->DipType->Columns(), 2) << type;
    }
    click(Main->FilType, "Butterworth");
    ASSERT_TRUE(click(Main->HiLoPass, "Low Pass"));
}

// A diplexer's two band widths ("BP 2", "Triplexer 2") with the constricted ripple of an
// elliptic design: the options fit only with the stop-band choice in one row and the widths
// side by side in one row, each caption before its edit, all readable inside the box. Unticking
// puts every control and every face back.
TEST_F(MainWindowLayout, CrowdedBandWidthsShareOneRow) {
    ModalScript notices;
    const auto places = [] { return filatt_places(true); };
    const std::string face = Main->FilAttBox->Font()->Name();
    for (const auto& [cls, dip] : {std::pair{"Diplexer 1", "BP 2"}, std::pair{"Diplexer 2", "Triplexer 2"}}) {
        click(Main->FilType, "Butterworth");
        ASSERT_TRUE(click(Main->HiLoPass, cls));
        ASSERT_TRUE(click(Main->FilType, "Elliptic"));
        ASSERT_TRUE(click(Main->DipType, dip));
        for (const char* order : {"5", "6"}) {
            const std::string state = std::string(cls) + " / " + dip + " / order " + order;
            Main->Order->SetText(order);
            Application()->ProcessMessages();
            const auto fitting = places();
            ASSERT_TRUE(fitting.count("Dbw2")) << state;
            EXPECT_LT(fitting.at("Dbw1").Top, fitting.at("Dbw2").Top) << state << ": a row each while they fit";
            Main->ConstrictPassband->SetChecked(true);
            Application()->ProcessMessages();
            ASSERT_TRUE(Main->BandSelect->Showing()) << state;
            const auto crowded = places();
            EXPECT_EQ(audit_layout(*Main->FilAttBox, main_window_exceptions), std::vector<std::string>{}) << state;
            EXPECT_EQ(layout_audit::wholly_covered(*Main->FilAttBox, main_window_exceptions),
                      std::vector<std::string>{})
                << state;
            EXPECT_EQ(Main->StopBand->Columns(), 3) << state;
            // One row, left to right: caption, edit, caption, edit, none on the next.
            const TRect row[] = {crowded.at("Dbw1txt"), crowded.at("Dbw1"), crowded.at("Dbw2txt"), crowded.at("Dbw2")};
            for (std::size_t k = 1; k < std::size(row); ++k) {
                EXPECT_EQ(row[k].Top, row[0].Top) << state << " item " << k;
                EXPECT_LT(row[k - 1].Right, row[k].Left) << state << " item " << k;
            }
            EXPECT_GE(row[0].Top, crowded.at("StopBand").Bottom) << state;
            EXPECT_LE(row[3].Right, Main->FilAttBox->ClientWidth() - 4) << state;
            for (TLabel* caption : {Main->Dbw1txt, Main->Dbw2txt}) {
                EXPECT_EQ(caption->Font()->Name(), calvera::ui::narrow_font_name) << state;
                EXPECT_GE(caption->Width(), measure_text(*caption->Font(), caption->Caption()).cx) << state;
            }
            for (const char* kept : {"Order", "F1", "F2", "F3", "Ripple", "FilImp"})
                EXPECT_EQ(crowded.at(kept), fitting.at(kept)) << state << " " << kept;
            Main->ConstrictPassband->SetChecked(false);
            Application()->ProcessMessages();
            EXPECT_EQ(places(), fitting) << state;
            for (TControl* c : std::initializer_list<TControl*>{Main->Dbw1txt, Main->Dbw2txt, Main->StopBand})
                EXPECT_EQ(c->Font()->Name(), face) << state << " " << c->Name();
        }
        Main->Order->SetText("5");
        ASSERT_TRUE(click(Main->DipType, Main->DipType->Items()->Strings(0)));
    }
    click(Main->FilType, "Butterworth");
    ASSERT_TRUE(click(Main->HiLoPass, "Low Pass"));
}

}  // namespace

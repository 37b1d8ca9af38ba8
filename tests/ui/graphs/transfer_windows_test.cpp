// The transfer-function windows in the running main window: "Transfer Function" opens the
// continuous window on the start-up Butterworth design (checked against its closed form), the
// digital page's "Synthesize Filter" the discrete one (checked against the bilinear design of the
// same filter); "Sig Dig", the form radios, Prototype, Fit, the binary formats and long FIR designs
// set what is drawn and listed; a frozen copy changes no design record; the vectors box, "Copy Num
// / Den" and "Send to Custom" hand over exactly the texts of the coefficient builders; the C key
// copies the display except in a text control; printing goes to paper (PDF) or nowhere on
// cancel; and offscreen pictures (transfer_*.png in the build folder) show the two windows.
#include <QImage>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "graph/coefficient_texts.h"
#include "numeric/notice.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "paint/graphics_form.h"
#include "platform/controls_dialogs.h"
#include "platform/printer.h"
#include "platform/qt_canvas.h"
#include "platform/qt_mirror.h"
#include "ui/graphs/frequency_window.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/result_windows.h"
#include "../ui_test_support.h"

namespace {

std::vector<unsigned char> bytes_of(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    return {b, b + n};
}
template <class T>
std::vector<unsigned char> bytes_of(const T& v) {
    return bytes_of(&v, sizeof v);
}

std::vector<std::string> memo_lines(TMemo* memo) {
    std::vector<std::string> out;
    for (int i = 0; i < memo->Lines()->Count(); ++i) out.push_back(memo->Lines()->Strings(i));
    return out;
}

class TransferWindows : public ShownMainWindowTest {
protected:
    void SetUp() override {
        ShownMainWindowTest::SetUp();
        sink = std::make_unique<RecordingNoticeSink>();
    }
    void TearDown() override {
        sink.reset();
        implementation = {};
        implementation.passive = 1;
        vsg_analysis = 0;
        auto_update = real_time_updates = 0;
        continuous_form_choice = discrete_form_code = 1;
        ShownMainWindowTest::TearDown();
    }
    static void click(TRadioGroup* group, const std::string& item) {
        const int index = group->Items()->IndexOf(item);
        ASSERT_GE(index, 0) << item;
        group->SetItemIndex(index);
    }
    TGSfunc* open_continuous() {
        Main->Sdomain->Click();
        Application()->ProcessMessages();
        return GSfunc.get();
    }
    TGZfunc* open_discrete() {
        Main->Zdomain->Click();
        Application()->ProcessMessages();
        return GZfunc.get();
    }
    void digital(const char* transformation = "Bilinear") {
        click(Main->FilImp, "Digital");
        click(Main->Digital, transformation);
        Application()->ProcessMessages();
    }
    void save_png(TCustomForm* form, const std::string& name) {
        Application()->ProcessMessages();
        if (QWidget* w = qt_widget(form)) {
            const std::string path = std::string(CALVERA_BINARY_DIR) + "/" + name;
            EXPECT_TRUE(w->grab().save(QString::fromStdString(path), "PNG")) << path;
        }
    }
    std::unique_ptr<RecordingNoticeSink> sink;
};

TEST_F(TransferWindows, TransferFunctionShowsTheButterworthGOfS) {
    TGSfunc* w = open_continuous();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Caption(), "Continuous Transfer Function");
    EXPECT_TRUE(w->Stan->Checked());
    EXPECT_EQ(w->SigDig->Text(), "4");
    EXPECT_FALSE(w->Vectors->Visible());
    EXPECT_EQ(painting_suspended, 0);
    EXPECT_EQ(drawbusy, 0);
    // 5th order Butterworth at 1 GHz: D(s) = s^5 + 3.236 w s^4 + 5.236 w^2 s^3 + 5.236 w^3 s^2
    // + 3.236 w^4 s + w^5, N(s) = w^5, with w = 2 pi 1e9.
    const poly2l& g = *w->rec().gslcl;
    const long double wc = 2 * std::numbers::pi_v<long double> * 1e9L;
    const long double a = 1 + std::sqrt(5.0L);  // 3.236...
    const long double b = 3 + std::sqrt(5.0L);  // 5.236...
    const long double expected[6] = {std::pow(wc, 5), a * std::pow(wc, 4), b * std::pow(wc, 3), b * wc * wc, a * wc, 1};
    ASSERT_EQ(g.den.or, 5);
    const long double lead = g.den.co[5];
    for (int i = 0; i <= 5; ++i) EXPECT_NEAR(g.den.co[i] / lead / expected[i], 1.0L, 1e-9L) << i;
    ASSERT_EQ(g.num.or, 0);
    EXPECT_NEAR(g.num.co[0] / lead / expected[0], 1.0L, 1e-9L);
    // The window holds copies: the design's records are not the window's.
    EXPECT_NE(w->rec().gslcl, &gslcl);
    EXPECT_EQ(bytes_of(w->rec().gs->den), bytes_of(gs.den));
    // The cascade has three sections, the parallel form too.
    EXPECT_EQ(w->rec().gsmplcl->npol, 3);
    EXPECT_EQ(&w->shown_record(), w->rec().gsmlcl);
    // The hints option reaches the window's controls.
    Main->ApplyShowHints(true);
    EXPECT_TRUE(w->print->ShowHint());
    EXPECT_TRUE(w->NumVar->ShowHint());
    Main->ApplyShowHints(false);
    EXPECT_FALSE(w->Proto->ShowHint());
}

TEST_F(TransferWindows, SigDigIsClampedAndCorrected) {
    TGSfunc* w = open_continuous();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* typed;
        const char* shown;
        int digits;
    };
    for (const Case& c : {Case{"25", "20", 20}, Case{"7", "7", 7}, Case{"0", "0", 1}, Case{"abc", "abc", 1},
                          Case{"-3", "-3", 1}, Case{"12x", "12x", 12}}) {
        SCOPED_TRACE(c.typed);
        w->SigDig->SetText(c.typed);
        EXPECT_EQ(w->SigDig->Text(), c.shown);
        EXPECT_EQ(w->rec().gslcl->param.sigdig, c.digits);
        EXPECT_EQ(gslcl.param.sigdig, c.digits) << "the live window writes the design's block";
        w->FormPaint(nullptr);
        EXPECT_EQ(w->shown_record().meml[1].param.sigdig, c.digits);
    }
    // A stored 0 shows as 4 once the window is shown.
    w->rec().gslcl->param.sigdig = 0;
    w->FormCreate(nullptr);
    EXPECT_EQ(w->SigDig->Text(), "0");
    w->FormShow(nullptr);
    EXPECT_EQ(w->SigDig->Text(), "4");
    EXPECT_EQ(w->rec().gslcl->param.sigdig, 4);
}

TEST_F(TransferWindows, FormsAndPrototypeChooseTheDrawnRecord) {
    TGSfunc* w = open_continuous();
    ASSERT_NE(w, nullptr);
    const auto r = w->rec();
    w->Casc->Click();
    EXPECT_EQ(&w->shown_record(), r.gsmplcl);
    EXPECT_EQ(gslcl.param.Sform, 2);
    EXPECT_EQ(continuous_form_choice, 2);
    w->Para->Click();
    EXPECT_EQ(&w->shown_record(), r.gsmslcl);
    w->Proto->SetChecked(true);
    EXPECT_EQ(&w->shown_record(), r.gsprotoms);
    EXPECT_EQ(&w->shown_function(), &r.gsprotom->meml[1]);
    // A hidden Prototype box counts as unchecked.
    w->Proto->SetVisible(false);
    EXPECT_EQ(&w->shown_record(), r.gsmslcl);
    w->Proto->SetVisible(true);
    w->Stan->Click();
    EXPECT_EQ(&w->shown_record(), r.gsprotom);
    // A later run takes the form choice into the refilled window.
    Main->Sdomain->Click();
    EXPECT_TRUE(w->Stan->Checked());
    EXPECT_EQ(w->rec().gslcl->param.Sform, 1);
    // A form code above 3 draws the parallel record.
    w->Proto->SetChecked(false);
    w->rec().gslcl->param.Sform = 4;
    EXPECT_EQ(&w->shown_record(), r.gsmslcl);
}

TEST_F(TransferWindows, AnOrderEditRefillsTheOpenWindows) {
    TGSfunc* w = open_continuous();
    ASSERT_NE(w, nullptr);
    w->vector->Click();
    // With "Enable Real Time Updates" an edit re-runs the open windows' commands.
    auto_update = real_time_updates = 1;
    Main->Order->SetText("3");
    Application()->ProcessMessages();
    EXPECT_EQ(w->rec().gslcl->den.or, 3);
    EXPECT_EQ(w->Data->Lines()->Count(), 4) << "the open box follows the edit";
    digital();
    TGZfunc* z = open_discrete();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->rec().gzlcl->den.or, 3);
    Main->Order->SetText("4");
    Application()->ProcessMessages();
    EXPECT_EQ(z->rec().gzlcl->den.or, 4);
}

TEST_F(TransferWindows, EmbeddedTheWindowsAreChildrenAndOpenAgainAfterClosing) {
    Main->EmbeddedWindows1Click(nullptr);
    TGSfunc* w = open_continuous();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->FormStyle(), fsMDIChild);
    EXPECT_TRUE(w->Visible());
    w->Exit->Click();
    Application()->ProcessMessages();
    EXPECT_FALSE(w->Visible());
    // The next command releases the hidden window and shows a new child.
    w = open_continuous();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->FormStyle(), fsMDIChild);
    w->SaveClick(nullptr);
    ASSERT_NE(Main->FrozenGSfunc[0].get(), nullptr);
    EXPECT_EQ(Main->FrozenGSfunc[0]->FormStyle(), fsMDIChild);
    Main->FloatingWindows1Click(nullptr);
    EXPECT_NE(w->FormStyle(), fsMDIChild);
    EXPECT_TRUE(w->Visible());
}

TEST_F(TransferWindows, RepeatedPolesHideParaAndCheckStan) {
    TGSfunc* w = open_continuous();
    ASSERT_NE(w, nullptr);
    w->Para->Click();
    ASSERT_TRUE(w->Para->Visible());
    // A parallel form that cannot exist (repeated poles) is not offered.
    gsms.repr = 1;
    Main->Sdomain->Click();
    EXPECT_FALSE(w->Para->Visible());
    EXPECT_TRUE(w->Stan->Checked());
    EXPECT_EQ(gslcl.param.Sform, 1);
}

TEST_F(TransferWindows, FreezeCopiesTheWindowAndChangesNoDesignRecord) {
    TGSfunc* w = open_continuous();
    ASSERT_NE(w, nullptr);
    w->SaveClick(nullptr);
    TGSfunc* f = Main->FrozenGSfunc[0].get();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Visible());
    EXPECT_EQ(f->Caption(), "Continuous Transfer Function --FROZEN");
    EXPECT_FALSE(f->Save->Visible());
    EXPECT_EQ(f->frozen, 1);
    EXPECT_EQ(bytes_of(f->rec().gslcl->den), bytes_of(w->rec().gslcl->den));
    const auto gs_before = bytes_of(gs);
    const auto gslcl_before = bytes_of(gslcl.param);
    const int choice = continuous_form_choice;
    f->Casc->Click();
    f->SigDig->SetText("9");
    f->Zoom->SetChecked(true);
    f->FormPaint(nullptr);
    EXPECT_EQ(bytes_of(gs), gs_before);
    EXPECT_EQ(bytes_of(gslcl.param), gslcl_before);
    EXPECT_EQ(continuous_form_choice, choice);
    EXPECT_TRUE(w->Stan->Checked());
    EXPECT_EQ(w->SigDig->Text(), "4");
    // The 51 slots fill; the 52nd freeze is refused; a hidden copy's slot and window are reused.
    for (int i = 1; i < frozen_slots; ++i) w->SaveClick(nullptr);
    EXPECT_TRUE(sink->notices.empty());
    w->SaveClick(nullptr);
    ASSERT_EQ(sink->notices.size(), 1u);
    EXPECT_EQ(sink->notices[0].title, "ERROR!");
    EXPECT_EQ(sink->notices[0].line1, "Number of Transfer Function Graphs Exceeded");
    TGSfunc* hidden = Main->FrozenGSfunc[7].get();
    hidden->Hide();
    w->SaveClick(nullptr);
    EXPECT_EQ(Main->FrozenGSfunc[7].get(), hidden);
    EXPECT_TRUE(hidden->Visible());
    EXPECT_EQ(sink->notices.size(), 1u);
}

TEST_F(TransferWindows, VectorsBoxAndCopyNumDenGiveTheBuilderTexts) {
    TGSfunc* w = open_continuous();
    ASSERT_NE(w, nullptr);
    const auto r = w->rec();
    // First "Vec" opens and fills the box, in standard form without the constant.
    w->vector->Click();
    ASSERT_TRUE(w->Vectors->Visible());
    EXPECT_FALSE(w->ConVar->Visible());
    EXPECT_EQ(memo_lines(w->Data), continuous_vector_listing(*r.gslcl, *r.gsmslcl, 1, 4, 1.0L));
    EXPECT_EQ(w->Data->Lines()->Count(), 6);
    // In standard form the names carry no number and an empty line comes before the last line.
    w->NumDen->Click();
    const std::string standard = services_.clipboard.text();
    EXPECT_EQ(standard, continuous_num_den_text(*r.gslcl, *r.gsmslcl, 1, 4, 1.0L, vector_names{}));
    EXPECT_EQ(standard.substr(0, 7), "NUM = [");
    EXPECT_NE(standard.find("]\r\nDEN = ["), std::string::npos);
    EXPECT_NE(standard.find("]\r\n\r\n%Hit Enter Key: "), std::string::npos);
    // Changing the digits or the form refills the open box instead of closing it.
    w->SigDig->SetText("6");
    ASSERT_TRUE(w->Vectors->Visible());
    EXPECT_EQ(memo_lines(w->Data), continuous_vector_listing(*r.gslcl, *r.gsmslcl, 1, 6, 1.0L));
    w->Casc->Click();
    ASSERT_TRUE(w->Vectors->Visible());
    EXPECT_TRUE(w->ConVar->Visible());
    EXPECT_EQ(memo_lines(w->Data), continuous_vector_listing(*r.gslcl, *r.gsmplcl, 2, 6, 1.0L));
    w->Proto->SetChecked(true);
    EXPECT_EQ(memo_lines(w->Data), continuous_vector_listing(r.gsprotom->meml[1], *r.gsprotomp, 2, 6, 1.0L));
    // A re-run of the command refills it too.
    Main->Sdomain->Click();
    ASSERT_TRUE(w->Vectors->Visible());
    EXPECT_EQ(vectors_refill_request, 0);
    // Copy Num / Den with the names as typed; "VSG Analysis" halves the cascade gain of the
    // design (50 ohm source and load) but never the prototype's.
    w->NumVar->SetText("b");
    w->DenVar->SetText("a");
    w->ConVar->SetText("");
    w->NumDen->Click();
    const vector_names names{"b", "a", ""};
    EXPECT_EQ(services_.clipboard.text(),
              continuous_num_den_text(r.gsprotom->meml[1], *r.gsprotomp, 2, 6, 1.0L, names));
    vsg_analysis = 1;
    w->Proto->SetChecked(false);
    w->NumDen->Click();
    const std::string halved = continuous_num_den_text(*r.gslcl, *r.gsmplcl, 2, 6, 0.5L, names);
    EXPECT_EQ(services_.clipboard.text(), halved);
    EXPECT_NE(halved.find("NUM1") == std::string::npos ? halved.find("b1 = [") : 0, std::string::npos);
    // The box's own buttons: Copy copies the listing; Close and a second "Vec" hide the box.
    w->CopyVec->Click();
    EXPECT_EQ(services_.clipboard.text().substr(0, 4), "K = ");
    w->Close1->Click();
    EXPECT_FALSE(w->Vectors->Visible());
    w->vector->Click();
    EXPECT_TRUE(w->Vectors->Visible());
    w->vector->Click();
    EXPECT_FALSE(w->Vectors->Visible());
}

// "VSG Analysis" folds the source divider R_L / (R_S + R_L) into the listed and copied numerators
// of a lumped design: 1/2 between 50 ohm ends, 2/3 into 100 ohm. Into the open load ("Load Res" 0 or "Inf",
// where the box hides but stays ticked) no load current flows and the load sees the source's
// voltage whole: the factor is 1, as in the frequency graph. Before, the listing, Copy Num / Den and
// Send to Custom took the open load's stored 0 and gave every numerator as 0; and a listing refilled
// by the command before the window had painted left the divider out (the block's termination kind
// was set only by the paint).
TEST_F(TransferWindows, VsgAnalysisIntoAnOpenLoadListsTheFunctionWhole) {
    Main->GenBias->SetChecked(true);
    ASSERT_EQ(vsg_analysis, 1);
    TGSfunc* w = open_continuous();
    ASSERT_NE(w, nullptr);
    w->vector->Click();
    struct row {
        const char* load;
        long double factor;
    };
    for (const row& c : {row{"50", 0.5L}, row{"0", 1.0L}, row{"100", 2.0L / 3}, row{"Inf", 1.0L}}) {
        SCOPED_TRACE(std::string("load ") + c.load);
        Main->LoadResistor->SetText(c.load);
        Application()->ProcessMessages();
        Main->Sdomain->Click();
        Application()->ProcessMessages();
        ASSERT_TRUE(w->Vectors->Visible());
        EXPECT_EQ(vsg_analysis, 1);
        const auto r = w->rec();
        EXPECT_EQ(memo_lines(w->Data), continuous_vector_listing(*r.gslcl, *r.gsmslcl, 1, 4, c.factor));
        w->NumDen->Click();
        EXPECT_EQ(services_.clipboard.text(), continuous_num_den_text(*r.gslcl, *r.gsmslcl, 1, 4, c.factor, vector_names{}));
        Main->CusType->SetItemIndex(0);
        Main->CusNum->Lines()->Clear();
        Main->CusDen->Lines()->Clear();
        w->Cust->Click();
        EXPECT_EQ(memo_lines(Main->CusNum), send_to_custom_lines(0, *r.gslcl, *r.gsmplcl, 4, c.factor).numerator);
    }
    Main->LoadResistor->SetText("50");
    Main->GenBias->SetChecked(false);
}

TEST_F(TransferWindows, SaveWritesTheListingToTheChosenFile) {
    TGSfunc* w = open_continuous();
    ASSERT_NE(w, nullptr);
    w->vector->Click();
    const std::string path = (dir_ / "vec1.dat").string();
    const auto saved = set_file_dialog_responder([&](TOpenDialog& d) {
        d.SetFileName(path);
        return true;
    });
    w->SaveVec->Click();
    set_file_dialog_responder(saved);
    std::ifstream in(path);
    std::vector<std::string> written;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        written.push_back(line);
    }
    EXPECT_EQ(written, memo_lines(w->Data));
}

TEST_F(TransferWindows, FitScalesTheFormulaToTheWidthAndHidesTheScrollBar) {
    TGSfunc* w = open_continuous();
    ASSERT_NE(w, nullptr);
    w->SetBounds(0, 0, 420, 400);
    w->FormPaint(nullptr);
    EXPECT_EQ(w->ScrollBar->Max(), 500);
    EXPECT_EQ(w->ScrollBar->LargeChange(), 100);
    EXPECT_EQ(w->ScrollBar->SmallChange(), 2);
    EXPECT_TRUE(w->ScrollBar->Visible()) << "the formula is wider than the window";
    w->ScrollBar->SetPosition(40);
    w->Zoom->SetChecked(true);
    EXPECT_EQ(w->ScrollBar->Position(), 0);
    EXPECT_EQ(gslcl.param.zoom, 1);
    w->FormPaint(nullptr);
    EXPECT_FALSE(w->ScrollBar->Visible()) << "fitted to the width";
    EXPECT_EQ(w->shown_record().meml[1].param.zoom, 1);
}

TEST_F(TransferWindows, SendToCustomAppendsToTheCustomMemos) {
    TGSfunc* w = open_continuous();
    ASSERT_NE(w, nullptr);
    const auto r = w->rec();
    Main->CusNum->Lines()->Clear();
    Main->CusDen->Lines()->Clear();
    struct Case {
        int mode;
        bool proto;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{0, true}}) {
        SCOPED_TRACE(c.mode);
        Main->CusNum->Lines()->Clear();
        Main->CusDen->Lines()->Clear();
        Main->CusType->SetItemIndex(c.mode);
        w->Proto->SetChecked(c.proto);
        const poly2l& shown = c.proto ? r.gsprotom->meml[1] : *r.gslcl;
        const custom_lines expected =
            send_to_custom_lines(c.mode, shown, c.proto ? *r.gsprotomp : *r.gsmplcl, 4, 1.0L);
        w->Cust->Click();
        EXPECT_EQ(memo_lines(Main->CusNum), expected.numerator);
        EXPECT_EQ(memo_lines(Main->CusDen), expected.denominator);
        // A second press adds the same lines again.
        w->Cust->Click();
        EXPECT_EQ(memo_lines(Main->CusNum).size(), 2 * expected.numerator.size());
    }
}

TEST_F(TransferWindows, TheCKeyCopiesTheDisplayButNotInATextControl) {
    TGSfunc* w = open_continuous();
    ASSERT_NE(w, nullptr);
    services_.clipboard.set_text("user text");
    // In the constant's name edit C is a letter: the clipboard keeps the user's text.
    w->vector->Click();
    for (TWinControl* edit : {static_cast<TWinControl*>(w->ConVar), static_cast<TWinControl*>(w->SigDig),
                              static_cast<TWinControl*>(w->Data)}) {
        EXPECT_EQ(edit->key_down_from_view(0x43, TShiftState{}), 0x43);
        EXPECT_EQ(services_.clipboard.text(), "user text") << edit->Name();
    }
    // On a button or the form it copies the display as a picture.
    w->Zoom->key_down_from_view(0x43, TShiftState{});
    ASSERT_TRUE(services_.clipboard.bitmap().has_value());
    services_.clipboard.set_text("user text");
    std::uint16_t key = 0x43;
    w->OnKeyDown(w, key, TShiftState{});
    EXPECT_TRUE(services_.clipboard.bitmap().has_value());
}

TEST_F(TransferWindows, PrintPutsTheFormulaOnPaperAndACancelPrintsNothing) {
    TGSfunc* w = open_continuous();
    ASSERT_NE(w, nullptr);
    const auto saved_device = Printer()->Device();
    bool answer = false;
    const auto saved = set_print_dialog_responder([&](TPrintDialog&) { return answer; });
    auto recorder = std::make_shared<RecordingPrintDevice>();
    Printer()->SetDevice(recorder);
    w->print->Click();
    EXPECT_TRUE(recorder->documents.empty());
    EXPECT_EQ(graphics->printer, nullptr);
    const std::string path = std::string(CALVERA_BINARY_DIR) + "/transfer_print.pdf";
    std::remove(path.c_str());
    Printer()->SetDevice(make_pdf_print_device(path));
    answer = true;
    w->print->Click();
    set_print_dialog_responder(saved);
    Printer()->SetDevice(saved_device);
    EXPECT_EQ(graphics->printer, nullptr);
    EXPECT_EQ(drawbusy, 0);
    QProcess text;
    text.start("pdftotext", {QString::fromStdString(path), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const std::string printed = text.readAllStandardOutput().toStdString();
    EXPECT_NE(printed.find("Continuous Transfer Function"), std::string::npos) << printed;
    EXPECT_NE(printed.find("5th Order Low Pass Butterworth"), std::string::npos) << printed;
    EXPECT_NE(printed.find("9.793e+48"), std::string::npos) << printed;
}

class DiscreteTransferWindow : public TransferWindows {};

TEST_F(DiscreteTransferWindow, SynthesizeFilterShowsTheBilinearButterworth) {
    digital();
    TGZfunc* w = open_discrete();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Caption(), "Discrete Transfer Function");
    EXPECT_FALSE(w->Exit->Visible());
    for (TControl* c : std::initializer_list<TControl*>{w->GenCode, w->Test, w->TestSel, w->Cust})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    // scipy.signal.butter(5, 0.2): the same filter (1 GHz at 10 GHz, prewarped bilinear).
    const poly2l& g = *w->rec().gzlcl;
    const double b[6] = {0.00128258107896069, 0.00641290539480343, 0.01282581078960685,
                         0.01282581078960685, 0.00641290539480343, 0.00128258107896069};
    const double a[6] = {1.0, -2.9754221097456828, 3.8060181193204103, -2.5452528683304663, 0.8811300754378365,
                         -0.1254306221553556};
    ASSERT_EQ(g.den.or, 5);
    ASSERT_EQ(g.num.or, 5);
    const long double lead = g.den.co[5];
    for (int i = 0; i <= 5; ++i) {
        EXPECT_NEAR(static_cast<double>(g.den.co[5 - i] / lead), a[i], 1e-9) << i;
        EXPECT_NEAR(static_cast<double>(g.num.co[5 - i] / lead), b[i], 1e-9) << i;
    }
    EXPECT_EQ(g.param.z, 1);
}

// The coefficient file dialog starts in the folder its memory names only when that is an
// absolute folder that exists now.
TEST_F(DiscreteTransferWindow, TheCoefficientFolderMemoryNamesAnAbsoluteFolderThatExists) {
    digital();
    const std::string kept_folder = settings_folder;
    settings_folder = (dir_ / "settings").string() + "/";
    std::filesystem::create_directories(dir_ / "settings");
    std::filesystem::create_directories(dir_ / "coefficients");
    // Without a memory the dialog keeps the folder it has.
    std::filesystem::remove(dir_ / "settings" / "digfildirectory.ini");
    TGZfunc* first = open_discrete();
    ASSERT_NE(first, nullptr);
    const std::string absent = first->SaveC->InitialDir();
    release_window(GZfunc);
    Application()->ProcessMessages();
    struct row {
        std::string memory;
        std::string shown;
    };
    const std::string there = (dir_ / "coefficients").string();
    const row rows[] = {
        {there, there},
        {there + "\r\nsecond line", there},
        {"coefficients", absent},                          // relative
        {(dir_ / "gone").string(), absent},                // does not exist
        {(dir_ / "settings" / "digfildirectory.ini").string(), absent},  // a file
        {std::string(300, 'x'), absent},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.memory);
        std::ofstream(dir_ / "settings" / "digfildirectory.ini", std::ios::binary) << r.memory;
        TGZfunc* w = open_discrete();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->SaveC->InitialDir(), r.shown);
        release_window(GZfunc);
        Application()->ProcessMessages();
    }
    settings_folder = kept_folder;
}

TEST_F(DiscreteTransferWindow, SwitchedCapacitorDesignsUseTheDiscreteWindowWithoutTheDigitalControls) {
    click(Main->FilImp, "SwCap");
    Application()->ProcessMessages();
    Main->SWdomain->Click();
    Application()->ProcessMessages();
    TGZfunc* w = GZfunc.get();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(GSfunc.get(), nullptr);
    for (TControl* c : std::initializer_list<TControl*>{w->GenCode, w->Signed, w->Test, w->Cust})
        EXPECT_FALSE(c->Visible()) << c->Name();
    EXPECT_EQ(w->Signed->ItemIndex(), 0);
    EXPECT_EQ(w->rec().gzlcl->param.z, 1);
}

TEST_F(DiscreteTransferWindow, PrintWritesTheCoefficientsAndTheSummary) {
    digital();
    TGZfunc* w = open_discrete();
    ASSERT_NE(w, nullptr);
    const std::string path = std::string(CALVERA_BINARY_DIR) + "/transfer_discrete_print.pdf";
    std::remove(path.c_str());
    const auto saved_device = Printer()->Device();
    Printer()->SetDevice(make_pdf_print_device(path));
    const auto saved = set_print_dialog_responder([](TPrintDialog&) { return true; });
    w->print->Click();
    set_print_dialog_responder(saved);
    Printer()->SetDevice(saved_device);
    QProcess text;
    text.start("pdftotext", {QString::fromStdString(path), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const std::string printed = text.readAllStandardOutput().toStdString();
    for (const char* expected : {"Discrete Transfer Function", "Bilinear Transformation with Prewarping",
                                 "Sample Frequency = 10.00 GHz", "5th Order Low Pass Butterworth", "1.283e-03",
                                 "2.975"})
        EXPECT_NE(printed.find(expected), std::string::npos) << expected << "\n" << printed;
}

TEST_F(DiscreteTransferWindow, DigitsFollowTheDigitalFormat) {
    digital();
    TGZfunc* w = open_discrete();
    ASSERT_NE(w, nullptr);
    struct Case {
        int format;
        const char* typed;
        const char* shown;
        int digits;
    };
    for (const Case& c : {Case{0, "25", "20", 20}, Case{0, "abc", "abc", 1}, Case{0, "0", "0", 1},
                          Case{1, "100", "64", 64}, Case{3, "40", "40", 40}}) {
        SCOPED_TRACE(c.typed);
        // The format reaches the window when the command runs again.
        w->Signed->SetItemIndex(c.format);
        Main->Zdomain->Click();
        w->SigDig->SetText(c.typed);
        EXPECT_EQ(w->SigDig->Text(), c.shown);
        EXPECT_EQ(w->rec().gzlcl->param.sigdig, c.digits);
        EXPECT_EQ(w->rec().gzlcl->param.qtype, c.format);
        EXPECT_EQ(gzlcl.param.qtype, c.format);
    }
}

TEST_F(DiscreteTransferWindow, RightJustifyShowsForBinaryFormatsOffANibble) {
    digital();
    TGZfunc* w = open_discrete();
    ASSERT_NE(w, nullptr);
    struct Case {
        int format;
        const char* bits;
        bool shown;
    };
    for (const Case& c : {Case{3, "12", false}, Case{3, "10", true}, Case{0, "10", false}, Case{1, "7", true},
                          Case{4, "16", false}}) {
        SCOPED_TRACE(std::to_string(c.format) + " " + c.bits);
        w->Signed->SetItemIndex(c.format);
        Main->Zdomain->Click();
        w->SigDig->SetText(c.bits);
        w->FormPaint(nullptr);
        EXPECT_EQ(w->RightJust->Visible(), c.shown);
        // The scale edits show for the fixed-point formats only.
        w->FormActivate(nullptr);
        w->show_format_controls();
        EXPECT_EQ(w->Range->Visible(), c.format > 2);
    }
}

TEST_F(DiscreteTransferWindow, LongFirDesignsShowTheStandardFormOnly) {
    digital("FIR Approx");
    Main->FIRtaps->SetText("201");
    TGZfunc* w = open_discrete();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Stan->Checked());
    for (TControl* c : std::initializer_list<TControl*>{w->Stan, w->Casc, w->Para, w->Cust})
        EXPECT_FALSE(c->Visible()) << c->Name();
    EXPECT_EQ(w->TestSel->Items()->Count(), 3);
    EXPECT_EQ(w->rec().gzlcl->param.fir, 1);
    // The vectors box lists the taps, one line each.
    w->vector->Click();
    EXPECT_EQ(w->Data->Lines()->Count(), w->rec().taps->or + 1);
    EXPECT_EQ(memo_lines(w->Data), discrete_vector_listing(w->rec().gzlcl->param, *w->rec().gzlcl, *w->rec().taps,
                                                           *w->rec().gzmslcl, 1));
    w->NumDen->Click();
    const std::string text = services_.clipboard.text();
    EXPECT_EQ(text.substr(0, 7), "NUM = [");
    EXPECT_EQ(text.find("DEN"), std::string::npos);
    // One tap fewer (tap index 199) brings the form choice back.
    Main->FIRtaps->SetText("200");
    Main->Zdomain->Click();
    for (TControl* c : std::initializer_list<TControl*>{w->Stan, w->Casc, w->Cust}) EXPECT_TRUE(c->Visible()) << c->Name();
    EXPECT_FALSE(w->Para->Visible()) << "an FIR design has no parallel form";
    EXPECT_EQ(w->TestSel->Items()->Count(), 4);
}

TEST_F(DiscreteTransferWindow, OnlyTheLiveWindowWritesTheFirCascadeIntoTheDesign) {
    digital("FIR Approx");
    Main->FIRtaps->SetText("21");
    TGZfunc* w = open_discrete();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->rec().gzmplcl->val, 0) << "the FIR cascade is built on demand";
    w->SaveClick(nullptr);
    TGZfunc* f = Main->FrozenGZfunc[0].get();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Discrete Transfer Function --FROZEN");
    const auto gz_before = bytes_of(gz);
    const auto gzmp_before = bytes_of(gzmp);
    const auto gzlcl_before = bytes_of(gzlcl.param);
    const int code = discrete_form_code;
    f->Casc->Click();
    f->SigDig->SetText("7");
    f->RightJust->SetChecked(true);
    f->Zoom->SetChecked(true);
    f->FormPaint(nullptr);
    EXPECT_EQ(f->rec().gzmplcl->val, 1) << "the frozen copy builds its own cascade";
    EXPECT_GT(f->rec().gzmplcl->npol, 0);
    EXPECT_EQ(bytes_of(gz), gz_before);
    EXPECT_EQ(bytes_of(gzmp), gzmp_before);
    EXPECT_EQ(bytes_of(gzlcl.param), gzlcl_before);
    EXPECT_EQ(discrete_form_code, code);
    EXPECT_EQ(w->rec().gzmplcl->val, 0);
    // The live window's choice does reach the design.
    w->Casc->Click();
    EXPECT_EQ(gzmp.npol, w->rec().gzmplcl->npol);
    EXPECT_EQ(gzlcl.param.Zform, 2);
    EXPECT_EQ(discrete_form_code, 2);
    // Its vectors and Copy Num / Den list the sections.
    w->vector->Click();
    EXPECT_EQ(memo_lines(w->Data), discrete_vector_listing(w->rec().gzlcl->param, *w->rec().gzlcl, *w->rec().taps,
                                                           *w->rec().gzmplcl, 2));
    w->NumDen->Click();
    EXPECT_EQ(services_.clipboard.text(),
              discrete_num_den_text(w->rec().gzlcl->param, w->rec().gzmplcl->meml[1].param, *w->rec().gzlcl,
                                    *w->rec().taps, *w->rec().gzmplcl, 2, vector_names{}));
}

TEST_F(TransferWindows, PicturesOfBothWindows) {
    TGSfunc* w = open_continuous();
    ASSERT_NE(w, nullptr);
    w->SetBounds(0, 0, 1000, 520);
    w->Casc->Click();
    save_png(w, "transfer_continuous_cascade.png");
    digital();
    TGZfunc* z = open_discrete();
    ASSERT_NE(z, nullptr);
    z->Signed->SetItemIndex(3);
    Main->Zdomain->Click();
    z->SigDig->SetText("10");
    z->SetBounds(0, 0, 1000, 520);
    save_png(z, "transfer_discrete_sign_fix_bin.png");
    const QImage image(QString::fromStdString(std::string(CALVERA_BINARY_DIR) + "/transfer_discrete_sign_fix_bin.png"));
    ASSERT_FALSE(image.isNull());
    // The saturated coefficients and the "Saturated" notice are written in the change colour (a
    // colour word holds red in its low byte).
    const auto change = static_cast<std::uint32_t>(ColorToRGB(design_objects().active_palette.changecolor));
    const int r = change & 0xFF, g = (change >> 8) & 0xFF, b = (change >> 16) & 0xFF;
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - r) < 24 && std::abs(p.green() - g) < 24 && std::abs(p.blue() - b) < 24) ++inked;
        }
    EXPECT_GT(inked, 50);
}

}  // namespace

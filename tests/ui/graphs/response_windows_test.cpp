// The frequency and time graph windows in the running program: the main window's buttons open
// them, their boxes follow and write the option flags, markers are added and removed with the
// right button, the text table takes the chosen columns, Freeze fills the frozen table and the
// S-parameter command applies its termination rule.
#include <gtest/gtest.h>

#include "ui/graphs/display_regraph.h"

#include <QImage>
#include <QProcess>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

#include "approx/transfer_drivers.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "graph/window_rules.h"
#include "numeric/notice.h"
#include "paint/chart_page.h"
#include "paint/graphics_form.h"
#include "platform/canvas_recording.h"
#include "platform/printer.h"
#include "platform/qt_canvas.h"
#include "platform/qt_mirror.h"
#include "ui/graphs/frequency_window.h"
#include "ui/graphs/text_printing.h"
#include "ui/graphs/time_window.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/result_windows.h"
#include "../canvas_audit_support.h"
#include "../ui_test_support.h"

namespace {

using F = data_init::flag_index;

// Runs each test on a shown main window with known ranges, empty result records and ticked option
// boxes. The tests press the real buttons through open_frequency() and open_time(), then read the
// window's record. Design values, ranges and options are program-wide, so SetUp sets what the
// tests depend on instead of taking what is there.
class ResponseWindows : public ShownMainWindowTest {
protected:
    void SetUp() override {
        // The base class goes first because the steps below use Main and the design.
        ShownMainWindowTest::SetUp();
        // Four decades about the cut-off of the start-up design, on a logarithmic axis.
        compute_continuous_transfer();
        // With cutfr at 1000, the range is 10 to 100000 and the time axis ends at 0.1. The records
        // are cleared only after these values are set, so the first open fills them from the new
        // ranges.
        logdef = 1;
        minf = gs.param.cutfr / 100;
        maxf = gs.param.cutfr * 100;
        mint = 0;
        maxt = 100 / gs.param.cutfr;
        if (time_points < 1) time_points = 300;
        Main->ClearFrequencyResults();
        Main->ClearTimeResults();
        // Every trace and unit box ticked, as the options file's defaults have them.
        for (data_init* b : {&design_objects().freq_init, &design_objects().spar_init, &design_objects().time_init})
            b->set_defaults();
        scope = std::make_unique<ScopedNoticeSink>(&sink);
    }
    // The scope points at the member sink, so it is ended before the base class takes the window
    // down.
    void TearDown() override {
        scope.reset();
        ShownMainWindowTest::TearDown();
    }
    // Opens the window, or refills it if it exists: tests call this again and go on using their
    // first pointer. The window belongs to Main's slot and must not be deleted by the test. The
    // pointer also comes back for a window that was refused and hidden, so a non-null result does
    // not mean it is visible.
    TFreqGraf* open_frequency() {
        Main->FreqI->Click();
        Application()->ProcessMessages();
        return Main->ContFreqWindow.get();
    }
    TTimeGraf* open_time() {
        Main->TimeI->Click();
        Application()->ProcessMessages();
        return Main->ContTimeWindow.get();
    }
    // Writes to the working directory. The result of save() is not checked and a form without a
    // widget is skipped, so a missing picture does not fail a test.
    void save_png(TCustomForm* form, const char* name) {
        Application()->ProcessMessages();
        QWidget* w = qt_widget(form);
        if (w != nullptr) w->grab().save(name);
    }
    // Declared before scope on purpose: members are destroyed in reverse order, so the scope ends
    // while the sink it points at still exists.
    RecordingNoticeSink sink;
    std::unique_ptr<ScopedNoticeSink> scope;
};

}  // namespace

TEST_F(ResponseWindows, FrequencyButtonOpensTheContinuousWindowWithAValidRecord) {
    TFreqGraf* w = open_frequency();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Caption(), "Continuous Frequency Response");
    EXPECT_EQ(w->Name(), "GSfreq");
    EXPECT_TRUE(w->current().val);
    EXPECT_GT(w->current().npts, 0);
    EXPECT_EQ(w->settings, &design_objects().freq_init);
    // Two markers by the right button, readouts stored; a picture of the window for review.
    const data& d = w->current();
    // Positions come from the record's own origin and size, so the clicks land inside the plot at
    // whatever size the window opens.
    const int y = d.org.y + d.size.y / 2;
    w->FormMouseDown(nullptr, mbRight, {}, d.org.x + d.size.x / 3, y);
    w->FormMouseDown(nullptr, mbRight, {}, d.org.x + 2 * d.size.x / 3, y);
    EXPECT_EQ(d.cmarkn, 2);
    save_png(w, "response_bode_two_markers.png");
    // Within 4 pixels of marker 1: deleted.
    const int at = d.org.x + static_cast<int>(d.size.x * d.cmarkx[1]);
    // cmarkx holds a marker's place as a fraction of the plot width, counted from index 1. With an
    // origin of 60 and a width of 600, a marker at 1/3 sits at pixel 260 and this click falls on
    // 264, still near enough to delete it.
    w->FormMouseDown(nullptr, mbRight, {}, at + 4, y);
    EXPECT_EQ(d.cmarkn, 1);
}

TEST_F(ResponseWindows, ABaseCopyFollowsARefillAfterADesignChange) {
    TFreqGraf* w = open_frequency();
    ASSERT_NE(w, nullptr);
    // Clearing makes the record invalid but leaves the window open. That is what lets the next
    // open keep the earlier curve as the base copy.
    Main->ClearFrequencyResults();
    EXPECT_FALSE(w->current().val);
    open_frequency();
    EXPECT_TRUE(w->current().val);
    EXPECT_TRUE(w->current().baseen);
    EXPECT_TRUE(w->base().lasbase);
    EXPECT_TRUE(w->Base->Visible());
}

// The re-display after an edit refills the open frequency and time windows through their own
// commands.
TEST_F(ResponseWindows, TheReDisplayRefillsTheOpenWindows) {
    TFreqGraf* f = open_frequency();
    TTimeGraf* t = open_time();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(t, nullptr);
    Main->ClearFrequencyResults();
    Main->ClearTimeResults();
    EXPECT_FALSE(f->current().val);
    EXPECT_FALSE(t->current().val);
    // The checks follow without ProcessMessages, so both windows have to be refilled by the time
    // this call returns.
    regraph_continuous_displays(false);
    EXPECT_TRUE(f->current().val);
    EXPECT_TRUE(t->current().val);
}

TEST_F(ResponseWindows, BoxesWriteTheirFlagsAndSmithUnchecksTheOthers) {
    TFreqGraf* w = open_frequency();
    ASSERT_NE(w, nullptr);
    // This is the object the window's settings pointer refers to. A box writes twice: its flag
    // here, and the matching switch in the record that is drawn.
    data_init& flags = design_objects().freq_init;
    w->dB->SetChecked(false);
    EXPECT_EQ(flags.flag[F::dB], 0);
    EXPECT_FALSE(w->current().ldb);
    // Ticked before "smith" so that there is a checked box for "smith" to clear.
    w->polar->SetChecked(true);
    EXPECT_TRUE(w->current().lpolarchart);
    w->smith->SetChecked(true);
    EXPECT_FALSE(w->polar->Checked());
    EXPECT_FALSE(w->cart->Checked());
    EXPECT_TRUE(w->Zgrid->Visible());
    EXPECT_TRUE(w->Ygrid->Visible());
    EXPECT_EQ(flags.flag[F::smith], 1);
    EXPECT_EQ(flags.flag[F::polar], 0);
    // The base copy has to switch with the current record, since both curves share one chart.
    EXPECT_TRUE(w->current().lsmith && w->base().lsmith);
    // The two grids exclude each other; ticking them in turn tests both directions.
    w->Zgrid->SetChecked(true);
    EXPECT_FALSE(w->Ygrid->Checked());
    w->Ygrid->SetChecked(true);
    EXPECT_FALSE(w->Zgrid->Checked());
    EXPECT_TRUE(w->current().lygrid);
    EXPECT_EQ(flags.flag[F::Ygrid], 1);
    w->Repaint();
    Application()->ProcessMessages();
    EXPECT_FALSE(w->mag->Visible());
    EXPECT_FALSE(w->dB->Visible());
    save_png(w, "response_smith_chart.png");
    const chart_trace_store& traces = chart_traces_of(w->current());
    // npts is the last index, not the number of points: with npts at 300 the points run from 0 to
    // 300 and the store holds 301 traces.
    EXPECT_EQ(traces.count, w->current().npts + 1);

    // A chart marker within 30 pixels is deleted, otherwise added.
    const data& d = w->current();
    w->FormMouseDown(nullptr, mbRight, {}, d.org.x + d.size.x / 2 + 40, d.org.y + d.size.y / 2);
    EXPECT_EQ(d.smarkn, 1);
    // The second click is 20 pixels right of and 20 below the first, about 28.3 pixels away. That
    // is inside the limit of 30, so it deletes the marker instead of adding a second.
    w->FormMouseDown(nullptr, mbRight, {}, d.org.x + d.size.x / 2 + 60, d.org.y + d.size.y / 2 + 20);
    EXPECT_EQ(d.smarkn, 0);
}

TEST_F(ResponseWindows, TextColumnsFollowTheBoxes) {
    TFreqGraf* w = open_frequency();
    ASSERT_NE(w, nullptr);
    w->dB->SetChecked(true);
    w->Deg->SetChecked(true);
    w->delay->SetChecked(false);
    w->Text->Click();
    ASSERT_TRUE(w->DataBox->Visible());
    // Caption, two header lines, the blank line and the rows.
    EXPECT_EQ(w->DataText->Lines()->Count(), 4 + w->current().npts + 1);
    EXPECT_EQ(w->DataText->Lines()->Strings(0), w->current().caption);
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    EXPECT_EQ(w->DataText->Lines()->Strings(1).rfind("Frequency", 0), 0u);
    // Toggling a box refills the open table; a second "Text" closes it.
    w->polar->SetChecked(true);
    EXPECT_TRUE(w->DataBox->Visible());
    w->Text->Click();
    EXPECT_FALSE(w->DataBox->Visible());
}

TEST_F(ResponseWindows, FreezeFillsTheTableAndThe52ndIsRefused) {
    TFreqGraf* w = open_frequency();
    ASSERT_NE(w, nullptr);
    w->Save->Click();
    TFreqGraf* copy = Main->FrozenFreqGraf[0].get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Caption(), "Continuous Frequency Response --FROZEN");
    EXPECT_FALSE(copy->Save->Visible());
    // The copy shares the live window's option object rather than owning one.
    EXPECT_EQ(copy->settings, w->settings);
    EXPECT_EQ(copy->current().npts, w->current().npts);
    // The click above took slot 0, so this loop starts at 1 and fills exactly the rest.
    for (int i = 1; i < frozen_slots; ++i) w->Save->Click();
    EXPECT_TRUE(sink.notices.empty());
    int shown = 0;
    // A slot counts only if its window exists and is visible. The null test must come first, as a
    // slot may be empty.
    for (auto& f : Main->FrozenFreqGraf) shown += f.get() != nullptr && f->Visible();
    EXPECT_EQ(shown, frozen_slots);
    w->Save->Click();
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "Number of Frequency Graphs Exceeded");
    // A hidden copy frees its slot.
    Main->FrozenFreqGraf[7]->Close();
    // With every other slot taken, the copy can only go to slot 7. The notice count staying at 1
    // shows that the freeze was not refused again.
    w->Save->Click();
    EXPECT_EQ(sink.notices.size(), 1u);
    EXPECT_TRUE(Main->FrozenFreqGraf[7]->Visible());
}

TEST_F(ResponseWindows, TimeWindowShowsResponsesAndDataModeCaptions) {
    TTimeGraf* w = open_time();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Caption(), "Continuous Time Response");
    EXPECT_TRUE(w->current().val);
    EXPECT_EQ(w->Step->Caption(), "Step");
    EXPECT_TRUE(w->Impulse->Visible());
    save_png(w, "response_time_page.png");
    w->Ramp->SetChecked(false);
    EXPECT_EQ(design_objects().time_init.flag[F::Ramp], 0);
    // One user sample: no data mode; two: "Output", "Input", no "Impulse".
    Rdata.val = 1;
    Rdata.or = 0;
    open_time();
    EXPECT_EQ(w->Step->Caption(), "Step");
    Rdata.or = 1;
    Rdata.co[0] = 0;
    Rdata.co[1] = 1;
    Rdata.param.tn = 1e-3;
    open_time();
    EXPECT_EQ(w->Step->Caption(), "Output");
    EXPECT_EQ(w->Ramp->Caption(), "Input");
    EXPECT_FALSE(w->Impulse->Visible());
    // Rdata is program-wide: left valid, it would put time windows opened later into data mode.
    Rdata.val = 0;
    Rdata.or = 0;
    w->Save->Click();
    for (int i = 1; i < frozen_slots; ++i) w->Save->Click();
    w->Save->Click();
    ASSERT_FALSE(sink.notices.empty());
    EXPECT_EQ(sink.notices.back().line1, "Number of Time Graphs Exceeded");
}

TEST_F(ResponseWindows, AnInvalidFillClosesTheWindowUnlessAutoUpdate) {
    TFreqGraf* w = open_frequency();
    ASSERT_NE(w, nullptr);
    // The invalid record forces the next click to fill it again, and so to meet the range check.
    Main->ClearFrequencyResults();
    const double keep = maxf;
    maxf = minf;  // the range check refuses
    open_frequency();
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(sink.notices.size(), 1u);
    // With automatic updates on, the window stays as it was.
    {
        const std::uint8_t keep_auto = auto_update;
        auto_update = 1;
        // The refusal above hid the window, so it must be shown again before this case can tell
        // that it stays open.
        w->Show();
        open_frequency();
        EXPECT_TRUE(w->Visible());
        auto_update = keep_auto;
    }
    // Rebuilds the range of SetUp from the saved upper end. With cutfr at 1000, keep is 100000 and
    // minf becomes 10.
    minf = keep / 1e4;
    maxf = keep;
    open_frequency();
    EXPECT_TRUE(w->Visible());
}

TEST_F(ResponseWindows, SParametersOpenRelabelledOrRefuseByTheRule) {
    Main->ReflS->Click();
    TFreqGraf* w = Main->SParamWindow.get();
    // The command may also refuse the start-up design. The labels are then not checked and the
    // test goes on to the refusal case.
    if (w != nullptr && w->Visible()) {
        EXPECT_EQ(w->Caption(), "S Parameters");
        EXPECT_EQ(w->mag->Caption(), "S21");
        EXPECT_EQ(w->phase->Caption(), "S11");
        EXPECT_FALSE(w->delay->Visible());
        EXPECT_FALSE(w->Deg->Visible());
        EXPECT_TRUE(w->current().ltrace3);
        save_png(w, "response_sparameters.png");
    }
    // An even-order Chebyshev II with equal terminations: the notice, no window.
    release_window(Main->SParamWindow);
    sink.notices.clear();
    itype = 4;
    norder = 4;
    norderhi = 0;
    evenor = 0;
    rlvalue = rgvalue = 50;
    Main->ReflSClick(nullptr);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "ERROR!");
    EXPECT_EQ(sink.notices[0].line1, "\"Even Order Mod\" must be checked for even order Chebyshev II circuits");
    EXPECT_EQ(Main->SParamWindow.get(), nullptr);
}

namespace {

// The texts written on each page of the recorded document.
std::vector<std::vector<std::string>> page_texts(const RecordingPrintDevice::Document& doc) {
    std::vector<std::vector<std::string>> out;
    // Each page gets its entry before its calls are read, so a page without text appears as an
    // empty list and is still counted.
    for (const auto& page : doc.pages) {
        out.emplace_back();
        for (const CanvasCall& c : page)
            if (c.op == CanvasOp::TextOut) out.back().push_back(c.text);
    }
    return out;
}

}  // namespace

TEST_F(ResponseWindows, PrintTextDataPagesEmptyMemoAndCancel) {
    auto device = std::make_shared<RecordingPrintDevice>();
    const auto saved_device = Printer()->Device();
    Printer()->SetDevice(device);
    bool answer = true;
    // The responder holds answer by reference, so setting it to false later turns the same dialog
    // into a cancelled one.
    const auto saved = set_print_dialog_responder([&](TPrintDialog&) { return answer; });
    struct page_case {
        int lines;
        std::vector<std::size_t> per_page;
    };
    // The first page takes 57 lines and later ones 56: 114 lines give 57, 56 and 1. An empty memo
    // still prints one page, with no text on it.
    for (const page_case& c : {page_case{57, {57}}, page_case{58, {57, 1}}, page_case{0, {0}},
                               page_case{57 + 56 + 1, {57, 56, 1}}}) {
        TMemo memo(nullptr);
        for (int i = 0; i < c.lines; ++i) memo.Lines()->Add("line " + std::to_string(i));
        device->documents.clear();
        EXPECT_TRUE(print_text_data(&memo, "Frequency Data"));
        ASSERT_EQ(device->documents.size(), 1u);
        const auto& doc = device->documents[0];
        EXPECT_EQ(doc.job.title, "Filter Netlist");
        EXPECT_EQ(doc.job.orientation, poPortrait);
        EXPECT_TRUE(doc.ended);
        const auto pages = page_texts(doc);
        // Must stop the test on a mismatch, because the loop below indexes pages by the expected
        // count.
        ASSERT_EQ(pages.size(), c.per_page.size()) << c.lines;
        for (std::size_t p = 0; p < pages.size(); ++p) EXPECT_EQ(pages[p].size(), c.per_page[p]) << c.lines;
        if (c.lines == 58) { EXPECT_EQ(pages[1][0], "line 57"); }
    }
    answer = false;
    device->documents.clear();
    TMemo memo(nullptr);
    memo.Lines()->Add("x");
    EXPECT_FALSE(print_text_data(&memo, "Frequency Data"));
    EXPECT_TRUE(device->documents.empty());
    // The installed responder refers to a local variable, so it has to be replaced before this
    // function returns.
    set_print_dialog_responder(saved);
    Printer()->SetDevice(saved_device);
}

TEST_F(ResponseWindows, ReleasingTheButtonOverTheCursorLineTakesTheReadoutAway) {
    TFreqGraf* w = open_frequency();
    ASSERT_NE(w, nullptr);
    const data& d = w->current();
    const int x = d.org.x + d.size.x / 2, y = d.org.y + d.size.y / 2;
    w->FormMouseDown(nullptr, mbLeft, {}, x, y);
    ASSERT_TRUE(w->Note->Visible());
    ASSERT_TRUE(w->Line->Visible());
    // The line sits under the mouse: its release reaches the window and ends the readout.
    ASSERT_TRUE(static_cast<bool>(w->Line->OnMouseUp));
    // The line's handler takes coordinates relative to the line: with its top at 40, a window y of
    // 300 is passed as 260.
    w->Line->OnMouseUp(w->Line, mbLeft, {}, 0, y - w->Line->Top());
    EXPECT_FALSE(w->Note->Visible());
    EXPECT_FALSE(w->Line->Visible());
    EXPECT_FALSE(d.readout_button[0]);
}

// The readout box's lines stand one text height less two pixels apart: each is written over the
// box's colour without a cell of its own, so that no line erases the descenders of the one
// above ("Deg" of the phase line read "Deq").
TEST_F(ResponseWindows, TheReadoutsLinesKeepTheirDescenders) {
    TFreqGraf* w = open_frequency();
    ASSERT_NE(w, nullptr);
    w->phase->SetChecked(true);
    w->delay->SetChecked(true);
    Application()->ProcessMessages();
    const data& d = w->current();
    // The box drawn on a recording: images made now are recordings measured with Qt's metrics.
    SurfaceFactory* pixels = set_surface_factory(nullptr);
    w->FormMouseDown(nullptr, mbLeft, {}, d.org.x + d.size.x / 2, d.org.y + d.size.y / 2);
    // Put back at once, so that only surfaces made during the click are recordings.
    set_surface_factory(pixels);
    auto recording = std::dynamic_pointer_cast<RecordingSurface>(w->Note->Canvas()->Handle());
    ASSERT_NE(recording, nullptr);
    const std::vector<canvas_audit::drawn_text> lines = canvas_audit::texts_of(recording->calls);
    ASSERT_EQ(lines.size(), 4u);  // magnitude, phase, delay, frequency
    bool degrees = false;
    for (const canvas_audit::drawn_text& t : lines) degrees = degrees || t.text.find("Deg") != std::string::npos;
    EXPECT_TRUE(degrees);
    // Comparing with an empty list, not just testing for one, makes a failure print the
    // overlapping texts.
    EXPECT_EQ(canvas_audit::overlapping_texts(lines), std::vector<std::string>{});
    w->FormMouseUp(nullptr, mbLeft, {}, d.org.x + d.size.x / 2, d.org.y + d.size.y / 2);
}

TEST_F(ResponseWindows, PrintTextDataOnPaper) {
    const std::string path = "response_text_data.pdf";
    // A file left by an earlier run could otherwise pass the checks below.
    std::remove(path.c_str());
    const auto saved_device = Printer()->Device();
    Printer()->SetDevice(make_pdf_print_device(path));
    const auto saved = set_print_dialog_responder([](TPrintDialog&) { return true; });
    TMemo memo(nullptr);
    for (int i = 0; i < 58; ++i) memo.Lines()->Add("row" + std::to_string(i));
    EXPECT_TRUE(print_text_data(&memo, "Time DataText"));
    set_print_dialog_responder(saved);
    Printer()->SetDevice(saved_device);
    QProcess info;
    // Needs pdfinfo, and pdftotext below, on the search path. If a program cannot start,
    // waitForFinished returns false and the test fails there.
    info.start("pdfinfo", {QString::fromStdString(path)});
    ASSERT_TRUE(info.waitForFinished(30000));
    const std::string meta = info.readAllStandardOutput().toStdString();
    const std::size_t at = meta.find("Pages:");
    ASSERT_NE(at, std::string::npos) << meta;
    // "Pages:" is six characters long; stoi skips the blanks after it and stops at the end of the
    // number.
    EXPECT_EQ(std::stoi(meta.substr(at + 6)), 2) << meta;
    QProcess text;
    text.start("pdftotext", {"-f", "2", "-l", "2", QString::fromStdString(path), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const std::string page2 = text.readAllStandardOutput().toStdString();
    // Of the 58 rows, row0 to row56 fill the first page, so row57 must stand alone on the second.
    EXPECT_NE(page2.find("row57"), std::string::npos) << page2;
    EXPECT_EQ(page2.find("row56"), std::string::npos) << page2;
}

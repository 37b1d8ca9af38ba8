// Opening a design brings back its windows: lumped circuit windows with their circuits, captions,
// option blocks and "Restore" states at their saved places, floating and embedded; a hidden
// window is not written; hostile places and numbers leave every window reachable; the analysis
// windows come back at their places; and a second save gives the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cmath>
#include <numbers>
#include <vector>
#include <sstream>
#include <string>

#include "design/axis_scaling.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "file/circuit_record.h"
#include "file/design_reader.h"
#include "file/window_records.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/handler_guard.h"
#include "ui/permanent_forms.h"
#include "ui/dialogs/zeros_dialog.h"
#include "platform/forms_modal.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/commands/design_file_commands.h"
#include "ui/commands/design_window_reopen.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/commands/passive_command_windows.h"
#include "ui/main_window/result_windows.h"
#include "synth/ladder_synthesis_support.h"
#include "synth/variant_synthesis.h"
#include "../circuit_windows/lumped_window_fixture.h"
#include "../circuit_windows/coupled_form_terminations_table.inc"

using calvera::ui::current_design_text;
using namespace ladder_test;

namespace {

struct window_state {
    int left, top, width, height;
    std::string caption;
    bool operator==(const window_state&) const = default;
};
void PrintTo(const window_state& w, std::ostream* os) {
    *os << w.left << "," << w.top << " " << w.width << "x" << w.height << " '" << w.caption << "'";
}
// The first line in which two texts differ, for a readable failure.
std::string first_difference(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const std::size_t start = a.rfind('\n', i == 0 ? 0 : i - 1);
    const std::size_t from = start == std::string::npos ? 0 : start + 1;
    return "'" + a.substr(from, a.find('\n', i) - from) + "' / '" + b.substr(from, b.find('\n', i) - from) + "'";
}

window_state state_of(const TCustomForm& w) { return {w.Left(), w.Top(), w.Width(), w.Height(), w.Caption()}; }

// The working circuits of a window as the design file writes them: the plain, "Balance" and
// "Balance 1" records of its plain view and its base circuit.
std::string records_of(TCirDraw& w) {
    std::string out;
    circuit table[9];
    const circuit reference[9] = {};
    const std::uint8_t shown[9] = {0, 1};
    for (int r : {0}) {
        table[1] = w.record(lumped_window_rules::view_plain, r);
        calvera::file::write_circuit_record(out, "cir", table, reference, shown);
    }
    table[1] = w.base_record();
    calvera::file::write_circuit_record(out, "cir", table, reference, shown);
    return out;
}

// The transfer of every record of the window's plain view (restore copies included) at 50
// frequencies from a tenth of the cut-off to ten times it.
std::vector<complexl> responses_of(TCirDraw& w) {
    std::vector<complexl> out;
    for (int r = 0; r < TCirDraw::role_count; ++r)
        for (int k = 0; k < 50; ++k)
            out.push_back(w.record(lumped_window_rules::view_plain, r).transfer_at(2.5e4L * std::pow(100.0L, k / 49.0L)));
    return out;
}

class DesignWindowReopenTest : public LumpedWindowFixture {
protected:
    void TearDown() override {
        set_embedded(false);
        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
        // Opened designs may have frozen graph limits; later tests of the process start unfrozen.
        clear_frozen_graph_limits();
        LumpedWindowFixture::TearDown();
    }
    // The main window's "Embedded Windows" and "Floating Windows" commands.
    static void set_embedded(bool on) {
        if (on && !embedded_windows) Main->EmbeddedWindows1Click(nullptr);
        if (!on && embedded_windows) Main->FloatingWindows1Click(nullptr);
    }
    static TCirDraw* window(int s) { return Main->CirDrawWindows[static_cast<std::size_t>(s)].get(); }
    // Window 1 of the run opened, its circuits stored, the design saved, everything cleared, and the
    // file read back (its windows reopened).
    void save_and_reopen_first_window() {
        ASSERT_NE(open_lumped_window(1, 1), nullptr);
        calvera::ui::store_lumped_window_circuits(*window(1), 1);
        const std::string saved = current_design_text(*Main);
        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
        clear_tables();
        gsproto_cir.val = 0;
        ASSERT_TRUE(Main->read_filter_file(saved)) << Main->design_read_refusal;
        Application()->ProcessMessages();
    }

    // A 4th-order Butterworth band pass synthesised into slot 1, its window open and its circuits
    // (the coupled-resonator forms among them) in the tables.
    // A 2 % band: narrow enough that the synthesis hands over every coupled-resonator form (at
    // 10 % most of them miss the design and are refused).
    void open_band_pass_window() {
        ASSERT_NO_FATAL_FAILURE(
            design_between(design_case{"bw4", 2, 4, 0, 1}, 50.0, 50.0, filter_class::band_pass, 1e6, 2e4));
        synthesize_circuits(1);
        ASSERT_EQ(synthesis_ok, 1);
        ASSERT_NE(open_lumped_window(1, 1), nullptr);
        calvera::ui::store_lumped_window_circuits(*window(1), 1);
    }
    // A 5th-order Butterworth ladder in slots 1 to 5, each slot's first element scaled by its
    // number so that the windows are told apart; windows 2 and 5 open and moved, 3 open and then
    // hidden.
    void open_windows() {
        ASSERT_NO_FATAL_FAILURE(
            design_between(design_case{"bw5", 2, 5, 0, 1}, 50.0, 50.0, filter_class::low_pass, 2.5e5));
        synthesize_circuits(1);
        ASSERT_EQ(synthesis_ok, 1);
        for (int s = 2; s <= 5; ++s)
            for (circuit_table* t : {&cir, &cir_def, &cir_bas, &cirb, &cir_defb, &cir2b, &cir_def2b}) {
                (*t)[s] = (*t)[1];
                (*t)[s].siz[1] *= s;
            }
        // The balanced forms as the synthesis builds them for every found variant.
        for (int s = 1; s <= 5; ++s) {
            cirb[s] = circuit::prepare_display_copy(cir[s]);
            cir_defb[s] = circuit::prepare_display_copy(cir_def[s]);
            cir2b[s] = circuit::prepare_split_copy(cir[s], cirb[s]);
            cir_def2b[s] = circuit::prepare_split_copy(cir_def[s], cir_defb[s]);
        }
        lcirinit[2].sigdig = 6;
        lcirinit[5].zoom = 1;
        for (int s : {2, 3, 5}) ASSERT_NE(open_lumped_window(s, s), nullptr);
        window(2)->SetBounds(130, 170, 420, 330);
        window(5)->SetBounds(610, 240, 380, 290);
        window(5)->SetCaption("Edited caption of window 5");
        window(3)->Hide();
        Application()->ProcessMessages();
    }
};

TEST_F(DesignWindowReopenTest, LumpedWindowsComeBackWithTheirCircuitsPlacesAndCaptionsAndWriteTheSameBytes) {
    for (const bool embedded : {false, true}) {
        SCOPED_TRACE(embedded ? "embedded" : "floating");
        set_embedded(embedded);
        ASSERT_NO_FATAL_FAILURE(open_windows());
        const window_state two = state_of(*window(2)), five = state_of(*window(5));
        const std::string circuits_two = records_of(*window(2)), circuits_five = records_of(*window(5));
        const std::vector<complexl> response_two = responses_of(*window(2)), response_five = responses_of(*window(5));
        const bool restore_five = window(5)->ResDef1->Visible();
        const std::string saved = current_design_text(*Main);
        for (const char* key : {"\nhcirdem[2]=", "\nhcirdem[5]=", "\nShowCircuit2=\n", "\nShowCircuit5=\n",
                                "\nCircap5=Edited caption of window 5\n", "\nlcirinitsigdig[2]=6\n", "\nlcirinitzoom[5]=1\n",
                                "\nCIR2=5\n", "\nCIR5=5\n", "\nresdef5="})
            EXPECT_NE(saved.find(key), std::string::npos) << key;
        for (const char* key : {"hcirdem[3]", "ShowCircuit3", "Circap3", "\nCIR3="}) EXPECT_EQ(saved.find(key), std::string::npos) << key;

        // Another design's windows and tables, then the file.
        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
        clear_tables();
        ASSERT_TRUE(Main->read_filter_file(saved));
        Application()->ProcessMessages();
        ASSERT_NE(window(2), nullptr);
        ASSERT_NE(window(5), nullptr);
        EXPECT_EQ(window(3), nullptr);
        EXPECT_TRUE(window(2)->Visible() && window(5)->Visible());
        EXPECT_EQ(state_of(*window(2)), two);
        EXPECT_EQ(state_of(*window(5)), five);
        EXPECT_EQ(window(2)->FormStyle() == fsMDIChild, embedded);
        EXPECT_TRUE(records_of(*window(2)) == circuits_two) << first_difference(records_of(*window(2)), circuits_two);
        EXPECT_TRUE(records_of(*window(5)) == circuits_five) << first_difference(records_of(*window(5)), circuits_five);
        for (const auto& [s, before] : {std::pair{2, &response_two}, std::pair{5, &response_five}}) {
            const std::vector<complexl> after = responses_of(*window(s));
            ASSERT_EQ(after.size(), before->size());
            for (std::size_t k = 0; k < after.size(); ++k) {
                EXPECT_EQ(after[k].re, (*before)[k].re) << s << " " << k;
                EXPECT_EQ(after[k].im, (*before)[k].im) << s << " " << k;
            }
        }
        EXPECT_EQ(lcirinit[2].sigdig, 6);
        EXPECT_EQ(lcirinit[5].zoom, 1);
        EXPECT_EQ(window(2)->WindowNumber, 2);
        EXPECT_EQ(window(5)->ResDef1->Visible(), restore_five);
        EXPECT_EQ(controls_updating, 0);
        EXPECT_EQ(painting_suspended, 0);
        const std::string again = current_design_text(*Main);
        EXPECT_TRUE(again == saved) << first_difference(again, saved);
        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
        clear_tables();
    }
}

TEST_F(DesignWindowReopenTest, AWindowWithoutASavedHeightGoesToTheCascadeAndHostilePlacesStayReachable) {
    ASSERT_NO_FATAL_FAILURE(open_windows());
    const std::string saved = current_design_text(*Main);
    struct row {
        const char* name;
        std::string height, width, top, left;
    };
    const row rows[] = {
        {"no saved height", "0", "400", "50", "50"},
        {"far below and right", "300", "400", "2147483647", "2147483647"},
        {"far above and left", "300", "400", "-2147483648", "-2147483648"},
        {"huge size", "2147483647", "2147483647", "0", "0"},
        {"negative size", "-5", "-5", "10", "10"},
    };
    for (const bool embedded : {false, true}) {
        set_embedded(embedded);
        for (const row& r : rows) {
            SCOPED_TRACE(std::string(r.name) + (embedded ? " embedded" : " floating"));
            std::string text = saved;
            const auto put = [&text](const std::string& key, const std::string& value) {
                const std::size_t at = text.find("\n" + key + "=");
                ASSERT_NE(at, std::string::npos) << key;
                const std::size_t end = text.find('\n', at + 1);
                text.replace(at + 1, end - at - 1, key + "=" + value);
            };
            put("hcirdem[2]", r.height);
            put("wcirdem[2]", r.width);
            put("tcirdem[2]", r.top);
            put("lcirdem[2]", r.left);
            for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
            ASSERT_TRUE(Main->read_filter_file(text));
            Application()->ProcessMessages();
            TCirDraw* w = window(2);
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->Visible());
            EXPECT_GT(w->Width(), 0);
            EXPECT_GT(w->Height(), 0);
            if (embedded) {
                // At least 200 pixels of it inside the main window's embedding area.
                EXPECT_GE(std::min(w->Left() + w->Width(), Main->ClientWidth()) - std::max(w->Left(), 0), 200);
                EXPECT_GE(std::min(w->Top() + w->Height(), Main->ClientHeight()) - std::max(w->Top(), 0), 200);
            } else {
                const TScreen& s = *Screen();
                EXPECT_GE(std::min(w->Left() + w->Width(), s.DesktopLeft() + s.DesktopWidth()) -
                              std::max(w->Left(), s.DesktopLeft()),
                          200);
                EXPECT_GE(std::min(w->Top() + w->Height(), s.DesktopTop() + s.DesktopHeight()) -
                              std::max(w->Top(), s.DesktopTop()),
                          200);
            }
        }
    }
}

TEST_F(DesignWindowReopenTest, NoLumpedWindowForADiplexerAndNoneForAFileNamingNone) {
    ASSERT_NO_FATAL_FAILURE(open_windows());
    std::string saved = current_design_text(*Main);
    for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
    // The file's slot 1 as a diplexer channel: its record line sets the flag (five parts of a
    // ladder, shunt capacitors and series inductors).
    const std::string mark = "ShowCircuit2=\n";
    std::string channel = "CIR1=5\ncirdiplex=1\n";
    for (int i = 1; i <= 5; ++i)
        channel += "cirtyp[" + std::to_string(i) + "]=" + (i % 2 ? "2" : "3") + "\ncirori[" + std::to_string(i) +
                   "]=" + (i % 2 ? "0" : "1") + "\ncirsiz[" + std::to_string(i) + "]=" + (i % 2 ? "1e-9" : "1e-6") + "\n";
    saved.replace(saved.find(mark), mark.size(), mark + channel + "cirend=\n");
    ASSERT_TRUE(Main->read_filter_file(saved));
    for (int s = 1; s < 9; ++s) EXPECT_EQ(window(s), nullptr) << s;

    ASSERT_TRUE(Main->read_filter_file("Calvera=13.3\nOrder=3\n"));
    for (int s = 1; s < 9; ++s) EXPECT_EQ(window(s), nullptr) << s;
    EXPECT_EQ(controls_updating, 0);
    EXPECT_EQ(painting_suspended, 0);
}

TEST_F(DesignWindowReopenTest, TheStoredTopPairUndoesItself) {
    for (const std::uint8_t mode : {std::uint8_t{0}, std::uint8_t{1}}) {
        set_embedded(mode != 0);
        ASSERT_NO_FATAL_FAILURE(open_windows());
        const int stored = calvera::ui::stored_top(*window(2));
        EXPECT_EQ(mode ? calvera::ui::embedded_top(stored) : stored, window(2)->Top());
        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
        clear_tables();
    }
}

// The largest files of the design-file fuzz corpus (windows of every kind among them) through the
// real reopen stage, floating and embedded: each opens, leaves no byte raised, and every window it
// reopens stands at least partly on the screen.
TEST_F(DesignWindowReopenTest, TheLargestCorpusFilesOpenThroughTheReopenStage) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(CALVERA_DESIGN_CORPUS)) files.push_back(e.path());
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return fs::file_size(a) > fs::file_size(b); });
    files.resize(std::min<std::size_t>(files.size(), 8));
    files.push_back(fs::path(CALVERA_DESIGN_CORPUS) / "circuit_window_records.ftr");
    for (const bool embedded : {false, true}) {
        set_embedded(embedded);
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.filename().string() + (embedded ? " embedded" : " floating"));
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NO_THROW(Main->read_filter_file(bytes));
            Application()->ProcessMessages();
            EXPECT_EQ(controls_updating, 0);
            EXPECT_EQ(painting_suspended, 0);
            EXPECT_EQ(design_loading, 0);
            for (int s = 1; s < 9; ++s)
                if (TCirDraw* w = window(s); w != nullptr && w->Visible()) {
                    EXPECT_GT(w->Width(), 0);
                    EXPECT_GT(w->Height(), 0);
                }
        }
    }
}

// The design of the main window: a 5th-order Butterworth low pass.
void butterworth_in_main_window() {
    const int index = Main->FilType->Items()->IndexOf("Butterworth");
    ASSERT_GE(index, 0);
    Main->FilType->SetItemIndex(index);
    Main->RefreshControls();
    Main->Order->SetText("5");
}

TEST_F(DesignWindowReopenTest, TransferFunctionAndPoleZeroWindowsComeBackAtTheirPlacesWithTheirBoxes) {
    struct boxes {
        bool base, polar, square, zeros, poles;
    };
    const boxes rows[] = {{true, false, false, true, true}, {false, true, true, false, true}, {true, true, false, true, false}};
    for (const bool embedded : {false, true}) {
        for (const boxes& b : rows) {
            SCOPED_TRACE(std::string(embedded ? "embedded" : "floating") + " base " + std::to_string(b.base) + " polar " +
                         std::to_string(b.polar));
            set_embedded(embedded);
            ASSERT_NO_FATAL_FAILURE(butterworth_in_main_window());
            Main->Sdomain->Click();
            Main->IplaneClick(nullptr);
            TGSfunc* f = GSfunc.get();
            TGSplane* p = GSplane.get();
            ASSERT_TRUE(f != nullptr && f->Visible() && p != nullptr && p->Visible());
            f->SetBounds(40, 120, 460, 360);
            p->SetBounds(520, 140, 400, 380);
            f->Proto->SetChecked(true);
            for (const auto& [box, on] : {std::pair{p->Base, b.base}, {p->Polar, b.polar}, {p->Square, b.square},
                                          {p->Zeros, b.zeros}, {p->Poles, b.poles}})
                box->SetChecked(on);
            // Painted, as the user sees them before saving (a paint stores the plot's limits).
            f->Repaint();
            p->Repaint();
            Application()->ProcessMessages();
            const window_state function = state_of(*f), plane = state_of(*p);
            const std::string saved = current_design_text(*Main);

            ASSERT_TRUE(Main->read_filter_file(saved));
            Application()->ProcessMessages();
            f = GSfunc.get();
            p = GSplane.get();
            ASSERT_TRUE(f != nullptr && f->Visible() && p != nullptr && p->Visible());
            EXPECT_EQ(state_of(*f).left, function.left);
            EXPECT_EQ(state_of(*f).top, function.top);
            EXPECT_EQ(state_of(*f).width, function.width);
            EXPECT_EQ(state_of(*f).height, function.height);
            EXPECT_EQ(state_of(*p).left, plane.left);
            EXPECT_EQ(state_of(*p).top, plane.top);
            EXPECT_EQ(state_of(*p).width, plane.width);
            EXPECT_EQ(state_of(*p).height, plane.height);
            EXPECT_TRUE(f->Proto->Checked());
            EXPECT_EQ(p->Base->Checked(), b.base);
            EXPECT_EQ(p->Polar->Checked(), b.polar);
            EXPECT_EQ(p->Square->Checked(), b.square);
            EXPECT_EQ(p->Zeros->Checked(), b.zeros);
            EXPECT_EQ(p->Poles->Checked(), b.poles);
            const std::string again = current_design_text(*Main);
            EXPECT_TRUE(again == saved) << first_difference(again, saved);
        }
    }
}

// A saved s-plane size of 0 (a file with "gsplanevis" and no size lines) opens the window at the
// next cascade place with a size, not as an invisible 0 x 0 window in the main window's corner.
TEST_F(DesignWindowReopenTest, AnSPlaneWindowWithoutASavedSizeGoesToTheCascade) {
    ASSERT_NO_FATAL_FAILURE(butterworth_in_main_window());
    Main->IplaneClick(nullptr);
    std::string saved = current_design_text(*Main);
    for (const char* key : {"gsplaneheight", "gsplanewidth", "gsplanetop", "gsplaneleft"}) {
        const std::size_t at = saved.find(std::string("\n") + key + "=");
        ASSERT_NE(at, std::string::npos) << key;
        saved.erase(at + 1, saved.find('\n', at + 1) - at);
    }
    ASSERT_TRUE(Main->read_filter_file(saved));
    TGSplane* p = GSplane.get();
    ASSERT_TRUE(p != nullptr && p->Visible());
    EXPECT_GT(p->Width(), 100);
    EXPECT_GT(p->Height(), 100);
}

}  // namespace

namespace {

// The network of every coupled-resonator table at one slot: element count, terminations and,
// position by position, kind, orientation and values (the specification block and the display
// fields, which the synthesis fills in its later stages, aside).
std::vector<std::string> resonator_texts(int slot) {
    std::vector<std::string> out;
    for (int v = 0; v < variant_count; ++v)
        for (int r = 0; r < role_count; ++r) {
            const circuit& c =
                design_objects().variant_table(static_cast<circuit_variant>(v), static_cast<circuit_role>(r))[slot];
            std::string text = "n " + std::to_string(c.nele) + " rg " + value_to_text(c.rg, 20) + " rl " +
                               value_to_text(c.rl, 20) + " src " + std::to_string(c.src);
            for (int i = 1; i <= std::min(c.nele, circuit::max_elements); ++i)
                text += "\n" + std::to_string(i) + ": " + std::to_string(c.typ[i]) + " " + std::to_string(c.ori[i]) +
                        " " + value_to_text(c.siz[i], 20) + " " + value_to_text(c.tl[i], 20) + " " +
                        value_to_text(c.tc[i], 20) + " " + std::to_string(c.icoup[i]) + " " + std::to_string(c.lpas[i]);
            out.push_back(std::move(text));
        }
    return out;
}

// Which coupled-resonator tables of the slot hold a circuit, by variant and role.
std::vector<bool> resonator_tables_made(int slot) {
    std::vector<bool> made;
    for (int v = 0; v < variant_count; ++v)
        for (int r = 0; r < role_count; ++r)
            made.push_back(design_objects().variant_table(static_cast<circuit_variant>(v), static_cast<circuit_role>(r))[slot].nele > 0);
    return made;
}

// A Butterworth 5 at 1 GHz from an ideal source into 50 ohm, with one stop-band zero entry,
// entered in the main window as a user enters it: a low pass, or the "High / Low Pass" band
// pass 5/3 with its upper edge.
struct second_tank_design {
    const char* cls;
    const char* f2;
    bool high_low;
    const char* zero;
};
const second_tank_design second_tank_low_pass{"Low Pass", nullptr, false, "0.8, 1.2"};
const second_tank_design second_tank_high_low{"Band Pass", "400M", true, "0.3, 1.6"};

void pick_item(TRadioGroup* g, const char* item) {
    const int i = g->Items()->IndexOf(item);
    ASSERT_GE(i, 0) << item;
    g->SetItemIndex(i);
    Main->RefreshControls();
}

void enter_second_tank_design(const second_tank_design& d) {
    ASSERT_NO_FATAL_FAILURE(pick_item(Main->FilImp, "Lumped"));
    ASSERT_NO_FATAL_FAILURE(pick_item(Main->FilType, "Butterworth"));
    ASSERT_NO_FATAL_FAILURE(pick_item(Main->HiLoPass, d.cls));
    Main->Order->SetText("5");
    Main->F1->SetText("1G");
    if (d.f2 != nullptr) Main->F2->SetText(d.f2);
    Main->GenResistor->SetText("0");
    Main->LoadResistor->SetText("50");
    if (d.high_low) {
        Main->Asymmetric->SetChecked(true);
        Main->RefreshControls();
        Main->OrderHi->SetText("3");
        Main->RefreshControls();
        ASSERT_TRUE(Main->PasHiLo->Visible());
        Main->PasHiLo->SetChecked(true);
        Main->RefreshControls();
    }
    Main->ZerosClick(Main->Zeros);
    AddZeros->Zero[1]->SetText(d.zero);
    AddZeros->OKClick(AddZeros->OK);
}

void leave_second_tank_design(const second_tank_design& d) {
    if (!d.high_low) return;
    Main->PasHiLo->SetChecked(false);
    Main->Asymmetric->SetChecked(false);
    Main->RefreshControls();
}

// Ladders with second tanks, synthesised from the main window as a user makes them and saved:
// the low pass 5 at 1 GHz from an ideal source into 50 ohm with the zero quadruplet
// +-0.8 +-j1.2 (a shunt tank of a negative inductor with a second tank under it), and the High /
// Low band pass 5/3 with the quadruplet 0.3, 1.6 (a second tank across a series tank). The file
// keeps the second tanks and reopens: the windows show the same ladders, the same netlists and
// the same responses, and the low pass meets its closed form |G|^2 = 1 / (1 + |K|^2), K(s) =
// s^5 N(j) / N(s), N(s) = (s^2 + 2.08)^2 - 2.56 s^2 (3.01 dB at the cut-off). The same file as an
// earlier writer wrote it (no second-tank lines, no announcement) opens whole too: the reader
// finds its ladders in the design synthesised again and gives them their second tanks.
TEST_F(DesignWindowReopenTest, LaddersWithSecondTanksComeBackWhole) {
    ModalScript notices;
    RecordingNoticeSink sink;
    guard_.reset();  // the program's own synthesis controls and stages
    Main->CloseResultWindows();
    for (const second_tank_design& d : {second_tank_low_pass, second_tank_high_low}) {
        SCOPED_TRACE(d.cls);
        ASSERT_NO_FATAL_FAILURE(enter_second_tank_design(d));
        Main->DrawCircuit->Click();
        Application()->ProcessMessages();
        for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
        sink.notices.clear();
        ASSERT_NE(window(1), nullptr);
        ASSERT_TRUE(window(1)->Visible());
        const auto second_tanks = [](const circuit& c) {
            int n = 0;
            for (int i = 1; i <= c.nele; ++i) n += c.typ[i] == circuit::compound && c.ltank2[i];
            return n;
        };
        ASSERT_EQ(second_tanks(window(1)->base_record()), 1);
        const std::string circuits = records_of(*window(1));
        const std::vector<complexl> response = responses_of(*window(1));
        const circuit before = window(1)->base_record();
        window(1)->NetList->Click();
        Application()->ProcessMessages();
        const std::string netlist = window(1)->DataNet->Lines()->Text();
        window(1)->NetList->Click();
        const std::string saved = current_design_text(*Main);
        EXPECT_NE(saved.find("ltank2["), std::string::npos);
        EXPECT_NE(saved.find("\nSecondTanks=1\nENDOFDATA=1\n"), std::string::npos);

        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
        clear_tables();
        ASSERT_TRUE(Main->read_filter_file(saved)) << Main->design_read_refusal;
        Application()->ProcessMessages();
        ASSERT_NE(window(1), nullptr);
        const circuit& after = window(1)->base_record();
        EXPECT_EQ(second_tanks(after), 1);
        // The window shows the first window's ladder: its records, responses and netlist.
        const auto expect_first_window = [&] {
            EXPECT_TRUE(records_of(*window(1)) == circuits) << first_difference(records_of(*window(1)), circuits);
            const std::vector<complexl> again = responses_of(*window(1));
            ASSERT_EQ(again.size(), response.size());
            for (std::size_t k = 0; k < again.size(); ++k) {
                EXPECT_EQ(again[k].re, response[k].re) << k;
                EXPECT_EQ(again[k].im, response[k].im) << k;
            }
            window(1)->NetList->Click();
            Application()->ProcessMessages();
            EXPECT_EQ(window(1)->DataNet->Lines()->Text(), netlist);
            window(1)->NetList->Click();
        };
        expect_first_window();
        if (!d.high_low) {
            // The closed form, from an ideal source: |V(load)| / |V(source)| = |G|.
            const auto closed_form = [](long double x) {
                const auto n_abs = [](long double w) {
                    const long double s2 = -w * w;
                    return std::fabs((s2 + 2.08L) * (s2 + 2.08L) - 2.56L * s2);
                };
                const long double k = std::pow(x, 5) * n_abs(1) / n_abs(x);
                return 1 / std::sqrt(1 + (std::pow(10.0L, 0.30103L) - 1) * k * k);
            };
            for (long double x : {0.05L, 0.5L, 0.9L, 1.0L, 1.1L, 1.3L, 2.0L, 5.0L}) {
                const long double got = abs(after.transfer_at(2 * std::numbers::pi_v<long double> * 1e9L * x));
                EXPECT_NEAR(static_cast<double>(got), static_cast<double>(closed_form(x)), 1e-6 * static_cast<double>(closed_form(x)))
                    << static_cast<double>(x);
            }
        } else {
            // The band pass's closed form in x = f / 1 GHz: |G|^2 = 1 / (1 + |K|^2), K(s) =
            // c ((y s)^2 + 1)^4 / (s^3 Q(s)), Q(s) = (s^2 + 2.65)^2 - 0.36 s^2 (the quadruplet
            // +-0.3 +-j1.6), y making |K| equal at the edges 1 / e and e = (sqrt(4.16) + 0.4) / 2, c
            // putting both at 3.01 dB. The ladder from its ideal source keeps this shape; its level
            // is not |G| = 1 at the centre (it stands 7.92 dB above it), so, as the synthesis's own
            // check fits the level, the ratio to the centre is compared.
            const auto k_abs = [](long double y, long double x) {
                const long double s2 = -x * x;
                return std::pow(std::fabs(1 - y * y * x * x), 4) / (x * x * x * std::fabs((s2 + 2.65L) * (s2 + 2.65L) - 0.36L * s2));
            };
            const long double upper = (std::sqrt(4.16L) + 0.4L) / 2, lower = 1 / upper;
            const auto mismatch = [&](long double y) { return std::log(k_abs(y, lower)) - std::log(k_abs(y, upper)); };
            long double y_lo = 0.5L, y_hi = 2.0L;
            ASSERT_LT(mismatch(y_lo) * mismatch(y_hi), 0);
            for (int i = 0; i < 200; ++i) {
                const long double mid = (y_lo + y_hi) / 2;
                (mismatch(mid) * mismatch(y_lo) > 0 ? y_lo : y_hi) = mid;
            }
            const long double y = (y_lo + y_hi) / 2;
            const long double c2 = (std::pow(10.0L, 0.30103L) - 1) / (k_abs(y, lower) * k_abs(y, lower));
            const auto closed_form = [&](long double x) { return 1 / std::sqrt(1 + c2 * k_abs(y, x) * k_abs(y, x)); };
            const long double w0 = 2 * std::numbers::pi_v<long double> * 1e9L;
            const long double centre = abs(after.transfer_at(w0));
            for (long double x : {0.3L, 0.6L, lower, 0.9L, 1.1L, upper, 1.6L, 3.0L}) {
                const long double got = abs(after.transfer_at(w0 * x)) / centre;
                const long double want = closed_form(x) / closed_form(1);
                EXPECT_NEAR(static_cast<double>(got), static_cast<double>(want), 1e-6 * static_cast<double>(want))
                    << static_cast<double>(x);
            }
        }

        // As an earlier writer wrote it: without the second-tank lines and the announcement.
        std::string earlier;
        for (std::size_t at = 0; at < saved.size();) {
            const std::size_t end = saved.find('\n', at);
            const std::string line = saved.substr(at, end - at + 1);
            at = end + 1;
            if (line.find("ltank2[") != std::string::npos || line.find("tl2[") != std::string::npos ||
                line.find("tc2[") != std::string::npos || line == "SecondTanks=1\n")
                continue;
            earlier += line;
        }
        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
        clear_tables();
        {
            // The reader synthesises the design again, finds the stored ladder in that run but
            // for its second tank and gives it back: the same records, responses and netlist.
            ASSERT_TRUE(Main->read_filter_file(earlier)) << Main->design_read_refusal;
            Application()->ProcessMessages();
            for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
            ASSERT_NE(window(1), nullptr);
            const circuit& completed = window(1)->base_record();
            EXPECT_EQ(second_tanks(completed), 1);
            for (int i = 1; i <= before.nele; ++i) {
                EXPECT_EQ(completed.tl2[i], before.tl2[i]) << i;
                EXPECT_EQ(completed.tc2[i], before.tc2[i]) << i;
            }
            expect_first_window();
        }
        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
        clear_tables();
        leave_second_tank_design(d);
    }
}

// "Transfer Function" publishes the window's copy of G(s) for that window; a synthesis computes
// G(s) without republishing it. An earlier design's "Transfer Function" (its window closed, or
// open on the later design with its own digits and form), then the High / Low band pass with
// its quadruplet zeros synthesised: the synthesis leaves the copy as it was (not valid, or the
// window's own), and the saved file opens with the ladder, the window's digits and form.
TEST_F(DesignWindowReopenTest, ASynthesisAfterTheTransferFunctionCommandLeavesTheWindowsCopyAndTheFileOpens) {
    ModalScript notices;
    RecordingNoticeSink sink;
    guard_.reset();  // the program's own synthesis controls and stages
    // The window's form choice is program-wide: later tests of the process start on theirs.
    byte_guard form(continuous_form_choice);
    for (const bool window_open : {false, true}) {
        SCOPED_TRACE(window_open ? "window open on the band pass" : "window closed");
        Main->CloseResultWindows();
        ASSERT_NO_FATAL_FAILURE(enter_second_tank_design(second_tank_low_pass));
        Main->Sdomain->Click();
        Application()->ProcessMessages();
        ASSERT_NE(GSfunc.get(), nullptr);
        ASSERT_EQ(gslcl.val, 1);
        release_window(GSfunc);
        ASSERT_NO_FATAL_FAILURE(enter_second_tank_design(second_tank_high_low));
        ASSERT_EQ(gslcl.val, 0) << "a new design forgets the earlier design's copy";
        if (window_open) {
            Main->Sdomain->Click();
            Application()->ProcessMessages();
            ASSERT_NE(GSfunc.get(), nullptr);
            GSfunc->Casc->Click();
            GSfunc->SigDig->SetText("9");
            Application()->ProcessMessages();
        }
        const poly2l copy_before = gslcl;
        Main->DrawCircuit->Click();
        Application()->ProcessMessages();
        for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
        sink.notices.clear();
        ASSERT_NE(window(1), nullptr);
        EXPECT_EQ(update_gs_copies, 0);
        EXPECT_EQ(gslcl.val, copy_before.val);
        EXPECT_EQ(gslcl.sigdig, copy_before.sigdig);
        EXPECT_EQ(gslcl.param.sigdig, copy_before.param.sigdig);
        EXPECT_EQ(gslcl.param.Sform, copy_before.param.Sform);
        EXPECT_TRUE(gslcl.num.equals(copy_before.num));
        EXPECT_TRUE(gslcl.den.equals(copy_before.den));
        const std::string circuits = records_of(*window(1));
        const std::string saved = current_design_text(*Main);
        EXPECT_EQ(saved.find("\ngslclval="), window_open ? saved.find("\ngslclval=1\n") : std::string::npos);

        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
        release_window(GSfunc);
        clear_tables();
        ASSERT_TRUE(Main->read_filter_file(saved)) << Main->design_read_refusal;
        Application()->ProcessMessages();
        ASSERT_NE(window(1), nullptr);
        EXPECT_TRUE(records_of(*window(1)) == circuits) << first_difference(records_of(*window(1)), circuits);
        if (window_open) {
            ASSERT_NE(GSfunc.get(), nullptr);
            EXPECT_EQ(GSfunc->SigDig->Text(), "9");
            EXPECT_TRUE(GSfunc->Casc->Checked());
        } else {
            EXPECT_EQ(GSfunc.get(), nullptr);
        }
        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
        release_window(GSfunc);
        clear_tables();
        leave_second_tank_design(second_tank_high_low);
    }
}

// The coupled-resonator forms a file does not carry come back from the band-pass prototype
// values of the slot's default circuit: equal, table by table, to those the synthesis made.
TEST_F(DesignWindowReopenTest, CoupledResonatorFormsAreRebuiltAsTheSynthesisMadeThem) {
    ASSERT_NO_FATAL_FAILURE(open_band_pass_window());
    ASSERT_TRUE(cir_def[1].param.bpass);
    const std::vector<std::string> synthesised = resonator_texts(1);
    const std::vector<bool> made = resonator_tables_made(1);
    // What a file carries of them: nothing but the coupling values.
    for (auto& variant : design_objects().variant_tables)
        for (auto& role : variant) {
            const double coupling = role[1].Cr;
            const long double source = role[1].rgequ;
            role[1].clear();
            role[1].Cr = coupling;
            role[1].rgequ = source;
        }
    calvera::file::complete_default_views(design_objects(), true, 14.0);
    const std::vector<std::string> rebuilt = resonator_texts(1);
    ASSERT_EQ(rebuilt.size(), synthesised.size());
    // Every circuit the synthesis made for the window comes back; at least each kind's working one.
    EXPECT_GE(std::count(made.begin(), made.end(), true), variant_count);
    for (std::size_t i = 0; i < rebuilt.size(); ++i)
        if (made[i]) {
            EXPECT_TRUE(rebuilt[i] == synthesised[i])
            << "variant " << i / role_count << " role " << i % role_count << ": "
            << first_difference(rebuilt[i], synthesised[i]);
        }
}

}  // namespace

namespace {

// The coupled-resonator forms of a band-pass lumped window, opened from a file of this program or
// of an older one: files carry none of them, and the reading lays them out again from the
// prototype values of the slot's default circuit (files of version 7.2 on with the product
// header): equal, table by table, to those the synthesis made. An older file (before 7.2, or
// without the header) gets none.
TEST_F(DesignWindowReopenTest, CoupledResonatorFormsOfAnOpenedFileAreTheSynthesisOnesFromVersion72On) {
    ASSERT_NO_FATAL_FAILURE(open_band_pass_window());
    const std::vector<std::string> synthesised = resonator_texts(1);
    const std::vector<bool> made = resonator_tables_made(1);
    ASSERT_GE(std::count(made.begin(), made.end(), true), variant_count);
    const std::string saved = current_design_text(*Main);
    ASSERT_EQ(saved.find("cirresCr"), std::string::npos);  // no record of the forms in the file
    // The same design as older writers wrote it: their header, no end line.
    const std::string body = saved.substr(saved.find("FilterType="), saved.rfind("ENDOFDATA=1\n") - saved.find("FilterType="));
    struct age {
        const char* header;
        bool rebuilt;
    };
    const age ages[] = {
        {"Calvera=13.3\nMinor=1\nEndLine=ENDOFDATA\n", true},
        {"Calvera=12.2\nMinor=7\n", true},
        {"Calvera=11\nMinor=0\n", true},
        {"", false},  // no product header: the file counts as version 0
    };
    for (const age& a : ages) {
        SCOPED_TRACE(*a.header ? a.header : "no header");
        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
        clear_tables();
        const bool current = std::string(a.header).find("EndLine") != std::string::npos;
        ASSERT_TRUE(Main->read_filter_file(a.header + body + (current ? "ENDOFDATA=1\n" : ""))) << Main->design_read_refusal;
        Application()->ProcessMessages();
        TCirDraw* w = window(1);
        ASSERT_NE(w, nullptr);
        calvera::ui::store_lumped_window_circuits(*w, 1);
        const std::vector<std::string> reopened = resonator_texts(1);
        ASSERT_EQ(reopened.size(), synthesised.size());
        for (std::size_t i = 0; i < reopened.size(); ++i) {
            if (!made[i]) continue;
            if (a.rebuilt) {
                EXPECT_TRUE(reopened[i] == synthesised[i]) << "variant " << i / role_count << " role " << i % role_count
                                                          << ": " << first_difference(reopened[i], synthesised[i]);
            } else {
                EXPECT_EQ(reopened[i].rfind("n 0 ", 0), 0u) << "variant " << i / role_count << " role " << i % role_count;
            }
        }
    }
}

// A band-pass design file opened again: the coupled-resonator forms its reading lays out again
// are held to the design as the synthesis held them. A 2 % band's forms come back delivered; a
// 10 % band's forms, which the synthesis refused, come back refused with the same reasons (laid
// out again unchecked they were shown as valid circuits), the window offers its box and a
// refused view says why; a file that keeps no prototype gives nothing to hold them to, so none is
// delivered.
TEST_F(DesignWindowReopenTest, ReopenedCoupledResonatorFormsAreHeldToTheDesignAsTheSynthesisHeldThem) {
    struct row {
        const char* name;
        double width;
        bool keep_prototype;
    };
    const auto verdicts = [] {
        std::vector<std::string> titles;
        for (int v = 0; v < variant_count; ++v)
            titles.push_back(coupled_resonator_refusal(static_cast<circuit_variant>(v), 1).title);
        return titles;
    };
    for (const row r : {row{"2 % band", 2e4, true}, row{"10 % band", 1e5, true}, row{"no prototype", 2e4, false}}) {
        SCOPED_TRACE(r.name);
        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
        clear_tables();
        ASSERT_NO_FATAL_FAILURE(
            design_between(design_case{"bw4", 2, 4, 0, 1}, 50.0, 50.0, filter_class::band_pass, 1e6, r.width));
        synthesize_circuits(1);
        ASSERT_EQ(synthesis_ok, 1);
        const std::vector<std::string> synthesised = verdicts();
        const auto refused = static_cast<int>(
            std::count_if(synthesised.begin(), synthesised.end(), [](const std::string& t) { return !t.empty(); }));
        EXPECT_EQ(refused > 0, r.width > 5e4) << refused;
        ASSERT_NE(open_lumped_window(1, 1), nullptr);
        calvera::ui::store_lumped_window_circuits(*window(1), 1);
        std::string saved = current_design_text(*Main);
        if (!r.keep_prototype) {
            std::string kept;
            std::istringstream lines(saved);
            for (std::string line; std::getline(lines, line);)
                if (line.rfind("gsproto_cir", 0) != 0) kept += line + "\n";
            ASSERT_NE(kept.size(), saved.size());
            saved = kept;
        }
        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
        clear_tables();
        gsproto_cir.val = 0;
        ASSERT_TRUE(Main->read_filter_file(saved)) << Main->design_read_refusal;
        Application()->ProcessMessages();
        TCirDraw* w = window(1);
        ASSERT_NE(w, nullptr);
        const std::vector<std::string> reopened = verdicts();
        for (int v = 0; v < variant_count; ++v) {
            SCOPED_TRACE(testing::Message() << "variant " << v);
            if (r.keep_prototype)
                EXPECT_EQ(reopened[static_cast<std::size_t>(v)], synthesised[static_cast<std::size_t>(v)]);
            else
                EXPECT_NE(reopened[static_cast<std::size_t>(v)].find(") Was Not Checked"), std::string::npos)
                    << reopened[static_cast<std::size_t>(v)];
            // A refused form holds no circuit in any of its six records; a delivered one its own.
            for (int role = 0; role < role_count; ++role) {
                const circuit& c = design_objects().variant_table(static_cast<circuit_variant>(v),
                                                                  static_cast<circuit_role>(role))[1];
                if (reopened[static_cast<std::size_t>(v)].empty())
                    EXPECT_TRUE(c.val && c.nele > 3) << "role " << role;
                else
                    EXPECT_TRUE(!c.val && c.nele < 1) << "role " << role;
            }
        }
        // The window offers the forms; the C-coupled view shows its circuit or says why not.
        ASSERT_TRUE(w->Reso->Visible());
        RecordingNoticeSink sink;
        w->Reso->SetChecked(true);
        Application()->ProcessMessages();
        EXPECT_EQ(w->Working, &w->record(lumped_window_rules::view::view_res, 0));
        if (reopened[variant_res].empty()) {
            EXPECT_GT(w->Working->nele, 3);
            EXPECT_TRUE(sink.notices.empty());
        } else {
            EXPECT_LT(w->Working->nele, 1);
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0].title, reopened[variant_res]);
        }
        w->Reso->SetChecked(false);
    }
}

// Between unequal terminations the reopened forms are held at the design's own level as the run
// held them: every form's edge statement is the run's, in the terms of the window's "S21 (dB)"
// (the prototype's flat loss included: scipy's band pass times 4 Rs Rl / (Rs + Rl)^2, from
// tools/gen_coupled_form_terminations.py), and the same forms are refused.
TEST_F(DesignWindowReopenTest, ReopenedFormsBetweenUnequalTerminationsStateTheRunsLevels) {
    for (const double load : {75.0, 200.0}) {
        SCOPED_TRACE(testing::Message() << "50 to " << load << " ohm");
        const coupled_termination_row* want = nullptr;
        for (const coupled_termination_row& t : coupled_termination_rows)
            if (t.type == 2 && t.order == 4 && t.rs == 50 && t.rl == load && std::fabs(t.width - 0.02) < 1e-9) want = &t;
        ASSERT_NE(want, nullptr);
        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
        clear_tables();
        ASSERT_NO_FATAL_FAILURE(design_between(design_case{"bw4", 2, 4, 0, 1}, 50.0, load, filter_class::band_pass, 1e6, 2e4));
        synthesize_circuits(1);
        ASSERT_EQ(synthesis_ok, 1);
        std::vector<band_edge_levels> run;
        std::vector<std::string> run_refusals;
        int stated = 0;
        for (int v = 0; v < variant_count; ++v) {
            run.push_back(coupled_resonator_edges(static_cast<circuit_variant>(v), 1));
            run_refusals.push_back(coupled_resonator_refusal(static_cast<circuit_variant>(v), 1).title);
            if (run.back().valid) {
                ++stated;
                EXPECT_NEAR(static_cast<double>(run.back().designed_db), want->designed_db, 1e-6) << "variant " << v;
            }
        }
        EXPECT_GE(stated, 6);
        ASSERT_NO_FATAL_FAILURE(save_and_reopen_first_window());
        for (int v = 0; v < variant_count; ++v) {
            SCOPED_TRACE(testing::Message() << "variant " << v);
            const band_edge_levels e = coupled_resonator_edges(static_cast<circuit_variant>(v), 1);
            EXPECT_EQ(coupled_resonator_refusal(static_cast<circuit_variant>(v), 1).title, run_refusals[static_cast<std::size_t>(v)]);
            ASSERT_EQ(e.valid, run[static_cast<std::size_t>(v)].valid);
            if (!e.valid) continue;
            EXPECT_NEAR(static_cast<double>(e.designed_db), want->designed_db, 1e-6);
            EXPECT_NEAR(static_cast<double>(e.lower_db), static_cast<double>(run[static_cast<std::size_t>(v)].lower_db), 1e-9);
            EXPECT_NEAR(static_cast<double>(e.upper_db), static_cast<double>(run[static_cast<std::size_t>(v)].upper_db), 1e-9);
        }
    }
}

// A band pass whose coupled-resonator forms the synthesis could not lay out (from an ideal source;
// a 20 % band from 50 into 25 ohm, where a resonator of the end-coupled layout comes out below
// zero) reopens as it was shown: "Coupled Resonators" offered, and every one of the nine views
// with a reason and no form; from an ideal source the reasons are the run's own.
TEST_F(DesignWindowReopenTest, ReopenedBandPassWithoutFormsSaysWhyAsTheRunDid) {
    struct row {
        const char* name;
        design_case d;
        double load, source, width;
        bool same_reasons;
    };
    for (const row& r : {row{"ideal source", design_case{"bw3", 2, 3, 0, 1}, 50.0, 0.0, 2e4, true},
                         row{"20 % from 50 into 25 ohm", design_case{"bw4", 2, 4, 0, 1}, 25.0, 50.0, 2e5, false}}) {
        SCOPED_TRACE(r.name);
        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
        clear_tables();
        ASSERT_NO_FATAL_FAILURE(design_between(r.d, r.load, r.source, filter_class::band_pass, 1e6, r.width));
        synthesize_circuits(1);
        ASSERT_EQ(synthesis_ok, 1);
        std::vector<std::string> run_refusals;
        for (int v = 0; v < variant_count; ++v) {
            run_refusals.push_back(coupled_resonator_refusal(static_cast<circuit_variant>(v), 1).title);
            EXPECT_FALSE(run_refusals.back().empty()) << "variant " << v;
            EXPECT_FALSE(coupled_resonator_edges(static_cast<circuit_variant>(v), 1).valid) << "variant " << v;
        }
        EXPECT_TRUE(resonator_forms_laid_out(1));
        ASSERT_NO_FATAL_FAILURE(save_and_reopen_first_window());
        EXPECT_TRUE(resonator_forms_laid_out(1));
        for (int v = 0; v < variant_count; ++v) {
            SCOPED_TRACE(testing::Message() << "variant " << v);
            const std::string why = coupled_resonator_refusal(static_cast<circuit_variant>(v), 1).title;
            EXPECT_FALSE(why.empty());
            if (r.same_reasons) {
                EXPECT_EQ(why, run_refusals[static_cast<std::size_t>(v)]);
            }
            EXPECT_FALSE(coupled_resonator_edges(static_cast<circuit_variant>(v), 1).valid);
        }
        TCirDraw* w = window(1);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->Reso->Visible());
    }
}

// The coupled-resonator view a lumped window shows is saved with its circuits ("rescheck",
// "endcheck", "swpcheck", "rescupitem") and the window opens on it again: the boxes as saved, and
// the form of that view drawn, for each coupling and end option. A file without those keys (as
// every file was written before) opens on the plain ladder as it did.
TEST_F(DesignWindowReopenTest, TheCoupledResonatorViewIsSavedAndOpensAgain) {
    using lumped_window_rules::view;
    struct pick {
        const char* name;
        bool end, swap;
        int coupling;
        view v;
    };
    const pick picks[] = {{"C", false, false, 0, view::view_res},
                          {"L, End Coupled", true, false, 1, view::view_ELres},
                          {"M, Swap End LC", false, true, 2, view::view_ESMres},
                          {"C, both ends (Swap End LC first)", true, true, 0, view::view_ESres}};
    for (const pick& p : picks) {
        SCOPED_TRACE(p.name);
        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
        clear_tables();
        ASSERT_NO_FATAL_FAILURE(open_band_pass_window());
        TCirDraw* w = window(1);
        // Offered as the command offers it after a run that laid out the forms.
        w->Reso->SetVisible(true);
        w->Reso->SetChecked(true);
        w->EndCup->SetChecked(p.end);
        w->EndSwap->SetChecked(p.swap);
        w->ResCup->SetItemIndex(p.coupling);
        Application()->ProcessMessages();
        ASSERT_EQ(w->Working, &w->record(p.v, 0));
        const circuit shown = *w->Working;
        ASSERT_GT(shown.nele, 3);
        const std::string saved = current_design_text(*Main);
        EXPECT_NE(saved.find("\ncirrescheck=1\n"), std::string::npos);
        EXPECT_EQ(saved.find("\ncirendcheck=1\n") != std::string::npos, p.end);
        EXPECT_EQ(saved.find("\ncirswpcheck=1\n") != std::string::npos, p.swap);
        EXPECT_EQ(saved.find("\ncirrescupitem=" + std::to_string(p.coupling) + "\n") != std::string::npos,
                  p.coupling != 0);

        for (const bool keys : {true, false}) {
            SCOPED_TRACE(keys ? "as saved" : "without the view keys");
            std::string text;
            std::istringstream lines(saved);
            for (std::string line; std::getline(lines, line);) {
                const bool view_key = line.find("rescheck=") != std::string::npos ||
                                      line.find("endcheck=") != std::string::npos ||
                                      line.find("swpcheck=") != std::string::npos ||
                                      line.find("rescupitem=") != std::string::npos;
                if (keys || !view_key) text += line + "\n";
            }
            for (TRef<TCirDraw>& old : Main->CirDrawWindows) release_window(old);
            clear_tables();
            ASSERT_TRUE(Main->read_filter_file(text)) << Main->design_read_refusal;
            Application()->ProcessMessages();
            TCirDraw* r = window(1);
            ASSERT_NE(r, nullptr);
            ASSERT_TRUE(r->Reso->Visible());
            if (!keys) {
                EXPECT_FALSE(r->Reso->Checked());
                EXPECT_EQ(r->Working, &r->record(view::view_plain, 0));
                continue;
            }
            EXPECT_TRUE(r->Reso->Checked());
            EXPECT_EQ(r->EndCup->Checked(), p.end);
            EXPECT_EQ(r->EndSwap->Checked(), p.swap);
            EXPECT_EQ(r->ResCup->ItemIndex(), p.coupling);
            ASSERT_EQ(r->Working, &r->record(p.v, 0));
            ASSERT_EQ(r->Working->nele, shown.nele);
            for (int i = 1; i <= shown.nele; ++i) {
                EXPECT_EQ(r->Working->typ[i], shown.typ[i]) << i;
                EXPECT_EQ(r->Working->siz[i], shown.siz[i]) << i;
            }
            // Saved again, the file keeps the view (this fixture's main window does not hold the
            // design's class, so the whole text is not compared here).
            const std::string again = current_design_text(*Main);
            for (const char* key : {"\ncirrescheck=", "\ncirendcheck=", "\ncirswpcheck=", "\ncirrescupitem="}) {
                const auto value = [key](const std::string& t) {
                    const std::size_t at = t.find(key);
                    return at == std::string::npos ? std::string() : t.substr(at, t.find('\n', at + 1) - at);
                };
                EXPECT_EQ(value(again), value(saved)) << key;
            }
        }
    }
    for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
    clear_tables();
}

// A design saved with its lumped window open, opened again and synthesised again: the window the
// synthesis refills keeps its options, and the next save writes its digits as before (the whole
// file's bytes after such a run are checked in the real window, where the controls hold the
// design).
TEST_F(DesignWindowReopenTest, SynthesisAfterAnOpenSavesWhatWasSaved) {
    struct design {
        const char* name;
        int type, order;
        filter_class cls;
        double width;
    };
    for (const design& d : {design{"bw5", 2, 5, filter_class::low_pass, 0.0},
                            design{"ch4", 3, 4, filter_class::band_pass, 2.5e4}}) {
        SCOPED_TRACE(d.name);
        ASSERT_NO_FATAL_FAILURE(
            design_between(design_case{d.name, d.type, d.order, 0.5L, 1}, 50.0, 50.0, d.cls, 2.5e5, d.width));
        synthesize_circuits(1);
        ASSERT_EQ(synthesis_ok, 1);
        ASSERT_NE(open_lumped_window(1, 1), nullptr);
        Application()->ProcessMessages();
        const std::string saved = current_design_text(*Main);
        ASSERT_NE(saved.find("\ncirsigdig=4"), std::string::npos);

        ASSERT_TRUE(Main->read_filter_file(saved));
        Application()->ProcessMessages();
        ASSERT_NE(window(1), nullptr);
        EXPECT_EQ(lcirinit[1].sigdig, 4);

        // The synthesis's window stage refills the open window.
        synthesize_circuits(1);
        ASSERT_EQ(synthesis_ok, 1);
        ShowLumpedResult(window(1), false, 1, 1, 1, nullptr);
        Application()->ProcessMessages();
        const std::string again = current_design_text(*Main);
        EXPECT_NE(again.find("\ncirsigdig=4"), std::string::npos);
        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
    }
}

}  // namespace

namespace {

// Replaces the value of a key line of a design text (the line must be there).
void set_key(std::string& text, const std::string& key, const std::string& value) {
    const std::size_t at = text.find("\n" + key + "=");
    ASSERT_NE(at, std::string::npos) << key;
    const std::size_t from = at + key.size() + 2;
    text.replace(from, text.find('\n', from) - from, value);
}

// After the reading: a dielectric saved as a velocity factor shows as its dielectric constant (in
// both material lists, no material being chosen), and a typed dielectric stays as saved.
TEST_F(DesignWindowReopenTest, AVelocityFactorDielectricOpensAsItsConstant) {
    ASSERT_NO_FATAL_FAILURE(butterworth_in_main_window());
    std::string saved = current_design_text(*Main);
    ASSERT_NO_FATAL_FAILURE(set_key(saved, "ETVo_Select", "-1"));
    struct row {
        const char* saved;
        const char* shown;
    };
    for (const row& r : {row{"66%", "2.30"}, row{"4.5", "4.5"}, row{"", ""}}) {
        ASSERT_NO_FATAL_FAILURE(set_key(saved, "ETVo", r.saved));
        ASSERT_TRUE(Main->read_filter_file(saved));
        EXPECT_EQ(Main->ETVo->Text(), r.shown) << r.saved;
        EXPECT_EQ(Main->ETVo_Select->Text(), r.shown) << r.saved;
        EXPECT_EQ(Main->ETVo_Select2->Text(), r.shown) << r.saved;
        EXPECT_EQ(controls_updating, 0);
    }
}

}  // namespace

namespace {

void pick_class(TRadioGroup* group, const std::string& item) {
    const int index = group->Items()->IndexOf(item);
    ASSERT_GE(index, 0) << item;
    group->SetItemIndex(index);
    Main->HiLoPassClick(group);
    Main->RefreshControls();
}

// An opened band pass has band edges of the closed form: bw1 · bw2 = p² and bw2 − bw1 = bw for
// the centre p and width bw, entered by centre and width and by corner frequencies.
TEST_F(DesignWindowReopenTest, AnOpenedBandPassHasItsBandEdgesInClosedForm) {
    struct row {
        int corners;
        const char* f1;
        const char* f2;
    };
    for (const row& r : {row{0, "1G", "200M"}, row{1, "900M", "1.1G"}, row{0, "10k", "9k"}}) {
        SCOPED_TRACE(std::string(r.f1) + " " + r.f2);
        ASSERT_NO_FATAL_FAILURE(butterworth_in_main_window());
        ASSERT_NO_FATAL_FAILURE(pick_class(Main->HiLoPass, "Band Pass"));
        Main->BWcorners->SetItemIndex(r.corners);
        Main->F1->SetText(r.f1);
        Main->F2->SetText(r.f2);
        const std::string saved = current_design_text(*Main);
        bw1 = bw2 = cutfr = bw = 0;
        ASSERT_TRUE(Main->read_filter_file(saved));
        EXPECT_EQ(Main->F1->Text(), r.f1);
        ASSERT_GT(bw1, 0);
        const double p = cutfr;
        EXPECT_NEAR(bw1 * bw2 / (p * p), 1.0, 1e-12);
        EXPECT_NEAR((bw2 - bw1) / bw, 1.0, 1e-12);
    }
}

}  // namespace

// ---- the picture of a reopened embedded layout --------------------------------------------------

#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "approx/transfer_drivers.h"
#include "platform/qt_mirror.h"

namespace {

// Where an embedded window's frame stands in the main window's picture.
QRect frame_in_main(const TCustomForm& form) {
    QWidget* top = qt_widget(Main)->window();
    QWidget* w = qt_widget(&form);
    while (w != nullptr && qobject_cast<QMdiSubWindow*>(w) == nullptr) w = w->parentWidget();
    if (w == nullptr) return {};
    return QRect(w->mapTo(top, QPoint(0, 0)), w->size());
}

// The pixels of `area` that differ between two pictures of the same size.
int differing_pixels(const QImage& a, const QImage& b, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// The picture of the main window with its embedded windows, the lumped window active (the active
// embedded window's frame is drawn in the highlight colour), saved as a PNG in the build folder.
QImage main_window_picture(TCustomForm& active, const char* name) {
    active.BringToFront();
    QWidget* w = qt_widget(&active);
    while (w != nullptr && qobject_cast<QMdiSubWindow*>(w) == nullptr) w = w->parentWidget();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub != nullptr && sub->mdiArea() != nullptr)
        sub->mdiArea()->setActiveSubWindow(sub);
    Application()->ProcessMessages();
    const QImage picture = qt_widget(Main)->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    picture.save(QString::fromStdString(std::string(CALVERA_BINARY_DIR) + "/" + name), "PNG");
    return picture;
}

std::time_t pinned_clock() { return 1797000000; }

// Three embedded windows - a lumped circuit window, the G(s) window and the s-plane window, made
// as a user makes them - are rendered offscreen, saved, the windows closed and the file opened:
// the picture of the reopened layout has each window's frame at the same rectangle and the same
// pixels inside it. The tolerance is none: every window is repainted from the reopened design,
// the same window is active (its frame is drawn in the highlight colour), and the time stamps
// are the circuit's own (the lumped window's, which the file carries) or the clock's, which the
// test holds still (the G(s) and s-plane windows stamp their paint).
TEST_F(DesignWindowReopenTest, AnEmbeddedLayoutOfThreeWindowsLooksAsItDidBeforeSaving) {
    const transfer_clock_fn clock = transfer_clock;
    transfer_clock = &pinned_clock;
    struct clock_back {
        transfer_clock_fn fn;
        ~clock_back() { transfer_clock = fn; }
    } restore{clock};
    guard_.reset();  // the synthesis runs from the main window's controls
    set_embedded(true);
    ASSERT_NO_FATAL_FAILURE(butterworth_in_main_window());
    Main->DrawCircuit->Click();
    Application()->ProcessMessages();
    ASSERT_NE(window(1), nullptr);
    for (int s = 2; s < 9; ++s) release_window(Main->CirDrawWindows[static_cast<std::size_t>(s)]);
    Main->Sdomain->Click();
    Main->IplaneClick(nullptr);
    Application()->ProcessMessages();
    TGSfunc* f = GSfunc.get();
    TGSplane* p = GSplane.get();
    ASSERT_TRUE(f != nullptr && f->Visible() && p != nullptr && p->Visible());
    ASSERT_GE(Main->ClientWidth(), 1020);
    window(1)->SetBounds(10, 20, 400, 400);
    f->SetBounds(420, 20, 300, 400);
    p->SetBounds(730, 20, 290, 400);
    p->Poles->SetChecked(true);
    p->Zeros->SetChecked(true);
    const auto frames = [&] {
        return std::vector<QRect>{frame_in_main(*window(1)), frame_in_main(*GSfunc.get()), frame_in_main(*GSplane.get())};
    };
    const QImage before = main_window_picture(*window(1), "design_reopen_embedded_before.png");
    const std::vector<QRect> rects = frames();
    for (const QRect& r : rects) ASSERT_TRUE(before.rect().contains(r)) << r.x() << "," << r.y() << " " << r.width();
    const std::string saved = current_design_text(*Main);

    // Another layout in between: the windows closed, the design tables cleared.
    for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
    release_window(GSfunc);
    release_window(GSplane);
    clear_tables();
    Application()->ProcessMessages();

    ASSERT_TRUE(Main->read_filter_file(saved));
    Application()->ProcessMessages();
    ASSERT_NE(window(1), nullptr);
    ASSERT_TRUE(GSfunc.get() != nullptr && GSplane.get() != nullptr);
    const QImage after = main_window_picture(*window(1), "design_reopen_embedded_after.png");
    ASSERT_EQ(after.size(), before.size());
    const std::vector<QRect> again = frames();
    const char* names[] = {"lumped window", "G(s) window", "s-plane window"};
    for (std::size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(again[i], rects[i]);
        EXPECT_EQ(differing_pixels(before, after, rects[i]), 0);
    }
}

}  // namespace

// ---- the transfer-function windows before saving and after opening -----------------------------

#include "graph/spec_summary.h"
#include "ui/graphs/transfer_windows.h"

namespace {

// A design made in the main window as a user makes it, its transfer-function window saved and
// the file opened again: the window is drawn from the record the file keeps.
class TransferWindowReopenTest : public DesignWindowReopenTest {
protected:
    void SetUp() override {
        DesignWindowReopenTest::SetUp();
        guard_.reset();  // the computations fill their blocks from the main window's controls
        clock_ = transfer_clock;
        transfer_clock = &pinned_clock;
    }
    void TearDown() override {
        transfer_clock = clock_;
        release_window(GZfunc);
        release_window(GSfunc);
        implementation = {};
        implementation.passive = 1;
        auto_update = real_time_updates = 0;
        continuous_form_choice = discrete_form_code = 1;
        DesignWindowReopenTest::TearDown();
    }
    static void pick(TRadioGroup* group, const std::string& item) {
        const int index = group->Items()->IndexOf(item);
        ASSERT_GE(index, 0) << item;
        group->SetItemIndex(index);
        Application()->ProcessMessages();
    }
    // A 5th-order low pass at 1 GHz ("Hertz"), lumped or digital (10 GHz sample rate, bilinear
    // with prewarping); a stop band in the given form ("" for a type without one).
    static void design(const char* implementation_item, const char* type, const char* stop_band = "",
                       const char* value = "") {
        ASSERT_NO_FATAL_FAILURE(pick(Main->FilImp, implementation_item));
        ASSERT_NO_FATAL_FAILURE(pick(Main->FilType, type));
        Main->RefreshControls();
        Main->Order->SetText("5");
        if (*stop_band != 0) {
            ASSERT_TRUE(Main->StopBand->Visible());
            ASSERT_NO_FATAL_FAILURE(pick(Main->StopBand, stop_band));
            Main->StopBandClick(Main->StopBand);
            Main->RefreshControls();
            Main->F3->SetText(value);
            Main->F3Change(Main->F3);
            Main->RefreshControls();
        }
    }
    // "Synthesize Filter" of the digital page, or "Transfer Function" of the lumped page, and the
    // window's cascade form when asked for.
    static TFunctionWindow* open_window(bool digital, bool cascade) {
        (digital ? Main->Zdomain : Main->Sdomain)->Click();
        Application()->ProcessMessages();
        TFunctionWindow* w = digital ? static_cast<TFunctionWindow*>(GZfunc.get()) : GSfunc.get();
        if (w != nullptr && cascade) w->Casc->Click();
        return w;
    }
    // Saves the design, closes the window and opens the file.
    static TFunctionWindow* save_and_reopen(bool digital) {
        const std::string saved = current_design_text(*Main);
        release_window(GZfunc);
        release_window(GSfunc);
        Application()->ProcessMessages();
        if (!Main->read_filter_file(saved)) return nullptr;
        Application()->ProcessMessages();
        return digital ? static_cast<TFunctionWindow*>(GZfunc.get()) : GSfunc.get();
    }
    // The transformation lines under the title of a function of z, then the rows under the
    // formula, as the window draws them.
    static std::vector<std::string> lines_of(TFunctionWindow& w) {
        auto* z = dynamic_cast<TGZfunc*>(&w);
        const poly2l& function = z != nullptr ? z->shown_record().meml[1] : dynamic_cast<TGSfunc&>(w).shown_record().meml[1];
        const param& block = function.param;
        std::vector<std::string> out = block.z ? transform_name_lines(block) : std::vector<std::string>{};
        for (const summary_row& r : build_spec_summary(function, false).rows) out.push_back(r.text);
        return out;
    }
    static QImage picture_of(TCustomForm& w) {
        w.Repaint();
        Application()->ProcessMessages();
        return qt_widget(&w)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    transfer_clock_fn clock_ = nullptr;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// The stop band given three ways, for the digital and the lumped design. The block the window
// draws and the design file keeps holds the values the computation derived, not what the
// stop-band cell last left in the design values: a ratio and a frequency give the attenuation
// (the elliptic degree equation with scipy.special.ellipk: 25.274224 dB at 1.2 for 5th order,
// 0.05 dB ripple), an attenuation gives the ratio and frequency (the -40 dB edge of
// scipy.signal.ellipap(5, .05, 40), 1.4903782). The cases run in this order, so each one
// follows a design whose stop band was given another way. The digital design's lines state the
// stop edge its response has: the bilinear map keeps the prewarped pass edge and moves the stop
// edge to fs/pi atan(r tan(pi fp/fs)), 1.1834 and 1.4355 GHz at fs = 10 GHz.
TEST_F(TransferWindowReopenTest, TheLinesUnderTheFormulaHoldTheComputedStopBandBeforeAndAfterOpening) {
    struct stop_case {
        const char* mode;
        const char* value;
        double ratio, attenuation;
        const char* ratio_line;
        const char* frequency_line;
        const char* attenuation_line;
        const char* digital_ratio_line;
        const char* digital_frequency_line;
    };
    const stop_case cases[] = {
        {"Ratio", "1.2", 1.2, 25.27422423577178, "Stop Band Ratio = 1.2", "Stop Band Frequency = 1.200 GHz",
         "Stop Band Attenuation = 25.27 dB", "Stop Band Ratio = 1.183", "Stop Band Frequency = 1.183 GHz"},
        {"Freq", "1.2G", 1.2, 25.27422423577178, "Stop Band Ratio = 1.2", "Stop Band Frequency = 1.200 GHz",
         "Stop Band Attenuation = 25.27 dB", "Stop Band Ratio = 1.183", "Stop Band Frequency = 1.183 GHz"},
        {"Atten (dB)", "40", 1.4903781732896417, 40.0, "Stop Band Ratio = 1.49", "Stop Band Frequency = 1.490 GHz",
         "Stop Band Attenuation = 40 dB", "Stop Band Ratio = 1.435", "Stop Band Frequency = 1.435 GHz"},
    };
    for (const bool digital : {true, false}) {
        for (const stop_case& c : cases) {
            SCOPED_TRACE(std::string(digital ? "digital " : "lumped ") + c.mode);
            ASSERT_NO_FATAL_FAILURE(design(digital ? "Digital" : "Lumped", "Elliptic", c.mode, c.value));
            TFunctionWindow* w = open_window(digital, true);
            ASSERT_NE(w, nullptr);
            const std::vector<std::string> before = lines_of(*w);
            const param& block = digital ? gzlcl.param : gslcl.param;
            EXPECT_NEAR(block.passf, c.ratio, 1e-9 * c.ratio);
            EXPECT_NEAR(block.stopfreq, c.ratio * 2e9 * std::numbers::pi, 1e-9 * c.ratio * 2e9 * std::numbers::pi);
            EXPECT_NEAR(block.stoprip, c.attenuation, 1e-9 * c.attenuation);
            std::vector<const char*> expected{"Pass Band Frequency = 1.000 GHz",
                                              digital ? c.digital_ratio_line : c.ratio_line,
                                              digital ? c.digital_frequency_line : c.frequency_line,
                                              c.attenuation_line};
            if (digital) expected.insert(expected.end(), {"Bilinear Transformation with Prewarping",
                                                          "Sample Frequency = 10.00 GHz"});
            for (const char* line : expected)
                EXPECT_NE(std::find(before.begin(), before.end(), line), before.end()) << line << "\n" << joined(before);

            w = save_and_reopen(digital);
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->Casc->Checked());
            EXPECT_EQ(joined(lines_of(*w)), joined(before));
            release_window(GZfunc);
            release_window(GSfunc);
        }
    }
}

// The window of a fresh digital design and the same window after saving and opening the file
// are the same picture, pixel for pixel: the header lines (transformation, sample frequency),
// the formula, the lines under it and the time stamp, which the file carries (the clock is held
// still all the same). A Butterworth in standard form and an elliptic with its stop band in dB in
// cascade form.
TEST_F(TransferWindowReopenTest, TheDigitalWindowLooksAsItDidBeforeSaving) {
    struct picture_case {
        const char* type;
        const char* stop_band;
        const char* value;
        bool cascade;
        const char* name;
    };
    const picture_case cases[] = {{"Butterworth", "", "", false, "butterworth"},
                                  {"Elliptic", "Atten (dB)", "40", true, "elliptic_db_cascade"}};
    for (const picture_case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(design("Digital", c.type, c.stop_band, c.value));
        TFunctionWindow* w = open_window(true, c.cascade);
        ASSERT_NE(w, nullptr);
        w->SetBounds(30, 60, 760, 420);
        const QImage before = picture_of(*w);
        const std::string stem = std::string(CALVERA_BINARY_DIR) + "/discrete_reopen_" + c.name;
        before.save(QString::fromStdString(stem + "_before.png"), "PNG");
        w = save_and_reopen(true);
        ASSERT_NE(w, nullptr);
        const QImage after = picture_of(*w);
        after.save(QString::fromStdString(stem + "_after.png"), "PNG");
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(differing_pixels(before, after, before.rect()), 0);
        release_window(GZfunc);
    }
}


// Digital designs of the FIR and IIR pages saved with their window open (vectors box shown,
// the window narrowed) and opened again: the title, the header lines, the lines under the
// formula and the listing are the fresh design's, the vectors box ends left of the "Digital
// Format" group, and the window is the same picture.
TEST_F(TransferWindowReopenTest, DigitalDesignsOpenAsTheFreshDesignShowedThem) {
    struct digital_case {
        const char* name;
        const char* page;      // "FIR" or "IIR"
        const char* type;      // the FIR type or the filter type
        const char* stop_band; // stop-band form, "" for none
        const char* value;
        const char* taps;
    };
    const digital_case cases[] = {
        {"remez_ratio", "FIR", "Remez", "Ratio", "1.3", "31"},
        {"remez_frequency", "FIR", "Remez", "Freq", "13k", "31"},
        {"hamming", "FIR", "Hamming ", "", "", "31"},
        {"kaiser", "FIR", "Kaiser", "", "", "31"},
        {"dolph", "FIR", "Dolph-Cheby", "", "", "31"},
        {"hamming_199", "FIR", "Hamming ", "", "", "199"},
        {"elliptic_frequency", "IIR", "Elliptic", "Freq", "13k", ""},
    };
    for (const bool embedded : {false, true})
    for (const digital_case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (embedded ? " embedded" : " floating"));
        set_embedded(embedded);
        ASSERT_NO_FATAL_FAILURE(pick(Main->FilImp, "Digital"));
        ASSERT_NO_FATAL_FAILURE(pick(Main->IIRFIR, c.page));
        Main->Frequency->SetText("48k");
        Main->F1->SetText("10k");
        if (std::string(c.page) == "FIR") {
            Main->Ntaps->SetText(c.taps);
            ASSERT_NO_FATAL_FAILURE(pick(Main->FIRType, c.type));
        } else {
            ASSERT_NO_FATAL_FAILURE(pick(Main->FilType, c.type));
            Main->Order->SetText("5");
        }
        Main->RefreshControls();
        if (*c.stop_band != 0) {
            ASSERT_TRUE(Main->StopBand->Visible());
            ASSERT_NO_FATAL_FAILURE(pick(Main->StopBand, c.stop_band));
            Main->StopBandClick(Main->StopBand);
            Main->RefreshControls();
            Main->F3->SetText(c.value);
            Main->F3Change(Main->F3);
            Main->RefreshControls();
        }
        auto* w = dynamic_cast<TGZfunc*>(open_window(true, false));
        ASSERT_NE(w, nullptr);
        w->SetBounds(30, 60, 640, 460);
        w->vector->Click();
        Application()->ProcessMessages();
        const auto texts_of = [](TGZfunc& z) {
            std::vector<std::string> out{z.shown_record().meml[1].caption};
            for (const std::string& l : lines_of(z)) out.push_back(l);
            for (int i = 0; i < z.Data->Lines()->Count(); ++i) out.push_back(z.Data->Lines()->Strings(i));
            return joined(out);
        };
        const std::string before = texts_of(*w);
        EXPECT_LE(w->Vectors->Left() + w->Vectors->Width(), w->Signed->Left());
        const QImage fresh = picture_of(*w);

        // Saved, then another design made before the file is opened again.
        const std::string saved = current_design_text(*Main);
        if (std::string(c.page) == "FIR")
            ASSERT_NO_FATAL_FAILURE(pick(Main->FIRType, "Rectangular "));
        else
            ASSERT_NO_FATAL_FAILURE(pick(Main->IIRFIR, "FIR"));
        ASSERT_NE(open_window(true, false), nullptr);
        release_window(GZfunc);
        Application()->ProcessMessages();
        ASSERT_TRUE(Main->read_filter_file(saved)) << Main->design_read_refusal;
        Application()->ProcessMessages();
        w = GZfunc.get();
        ASSERT_NE(w, nullptr);
        if (!w->Vectors->Visible()) w->vector->Click();
        Application()->ProcessMessages();
        EXPECT_EQ(texts_of(*w), before) << first_difference(texts_of(*w), before);
        EXPECT_TRUE(w->Signed->Visible());
        EXPECT_LE(w->Vectors->Left() + w->Vectors->Width(), w->Signed->Left())
            << "the vectors box ends left of the Digital Format group";
        const QImage opened = picture_of(*w);
        ASSERT_EQ(opened.size(), fresh.size());
        EXPECT_EQ(differing_pixels(fresh, opened, fresh.rect()), 0);
        // "Synthesize Filter" on the opened design computes the same design again.
        ASSERT_EQ(open_window(true, false), w);
        EXPECT_EQ(texts_of(*w), before) << first_difference(texts_of(*w), before);
        release_window(GZfunc);
    }
}

}  // namespace

namespace {

// A saved design as a writer before the second tanks wrote it: without the second-tank lines
// and the announcement; with `positive`, every tank part made positive as well (a compound whose
// second tank was left out and whose tank parts pass the part check).
std::string as_earlier_writer(const std::string& saved, bool positive) {
    std::string earlier;
    for (std::size_t at = 0; at < saved.size();) {
        const std::size_t end = saved.find('\n', at);
        std::string line = saved.substr(at, end - at + 1);
        at = end + 1;
        if (line.find("ltank2[") != std::string::npos || line.find("tl2[") != std::string::npos ||
            line.find("tc2[") != std::string::npos || line == "SecondTanks=1\n")
            continue;
        if (positive && (line.find("tl[") != std::string::npos || line.find("tc[") != std::string::npos))
            if (const std::size_t eq = line.find("=-"); eq != std::string::npos) line.erase(eq + 1, 1);
        earlier += line;
    }
    return earlier;
}

// Records without their time stamps (a synthesis run stamps its circuits).
std::string without_time_stamps(const std::string& records) {
    std::string out;
    for (std::size_t at = 0; at < records.size();) {
        const std::size_t end = std::min(records.find('\n', at), records.size() - 1);
        const std::string line = records.substr(at, end - at + 1);
        at = end + 1;
        if (line.find("timestamp=") == std::string::npos) out += line;
    }
    return out;
}

}  // namespace

// Files of an earlier writer, which kept compounds without their second tanks. The reader
// synthesises the design again and holds every stored ladder with a compound to that run: a
// ladder of the design's tanks (an elliptic band stop: compounds, no second tanks) opens as it
// was saved and says nothing; a ladder whose compound lost its second tank (the low pass 5 from
// an ideal source with the quadruplet +-0.8 +-j1.2, its tank parts all positive) is not shown as
// the design: its window stays closed, one notice says why, and "Synthesize Filter" then gives
// the whole ladder.
TEST_F(DesignWindowReopenTest, LaddersOfAnEarlierWriterOpenOnlyWhenTheDesignGivesThemWhole) {
    ModalScript notices;
    RecordingNoticeSink sink;
    guard_.reset();
    Main->CloseResultWindows();
    const auto pick = [](TRadioGroup* g, const char* item) {
        const int i = g->Items()->IndexOf(item);
        ASSERT_GE(i, 0) << item;
        g->SetItemIndex(i);
        Main->RefreshControls();
    };
    const auto second_tanks = [](const circuit& c) {
        int n = 0;
        for (int i = 1; i <= c.nele; ++i) n += c.typ[i] == circuit::compound && c.ltank2[i];
        return n;
    };
    struct design {
        const char* type;
        const char* cls;
        const char* order;
        const char* source;
        const char* zero;
        bool opens;
    };
    for (const design& d : {design{"Elliptic", "Band Stop", "4", "50", "", true},
                            design{"Butterworth", "Low Pass", "5", "0", "0.8, 1.2", false}}) {
        SCOPED_TRACE(std::string(d.type) + " " + d.cls);
        ASSERT_NO_FATAL_FAILURE(pick(Main->FilImp, "Lumped"));
        ASSERT_NO_FATAL_FAILURE(pick(Main->FilType, d.type));
        ASSERT_NO_FATAL_FAILURE(pick(Main->HiLoPass, d.cls));
        Main->Order->SetText(d.order);
        Main->F1->SetText("1G");
        Main->F2->SetText("200M");
        Main->GenResistor->SetText(d.source);
        Main->LoadResistor->SetText("50");
        Main->ZerosClick(Main->Zeros);
        AddZeros->Zero[1]->SetText(d.zero);
        AddZeros->OKClick(AddZeros->OK);
        Main->DrawCircuit->Click();
        Application()->ProcessMessages();
        for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
        sink.notices.clear();
        ASSERT_NE(window(1), nullptr);
        const int tanks = second_tanks(window(1)->base_record());
        EXPECT_EQ(tanks, d.opens ? 0 : 1);
        const std::string circuits = without_time_stamps(records_of(*window(1)));
        const std::string saved = current_design_text(*Main);
        const std::string earlier = as_earlier_writer(saved, !d.opens);
        ASSERT_EQ(earlier.find("SecondTanks"), std::string::npos);

        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
        clear_tables();
        ASSERT_TRUE(Main->read_filter_file(earlier)) << Main->design_read_refusal;
        Application()->ProcessMessages();
        if (d.opens) {
            EXPECT_TRUE(sink.notices.empty()) << sink.notices.front().line1;
            ASSERT_NE(window(1), nullptr);
            const std::string again = without_time_stamps(records_of(*window(1)));
            EXPECT_TRUE(again == circuits) << first_difference(again, circuits);
            // The run that held the ladders leaves nothing behind: saved again, the design is
            // the file the program first wrote.
            const std::string resaved = current_design_text(*Main);
            EXPECT_TRUE(resaved == saved) << first_difference(resaved, saved);
        } else {
            // Both ladders of the design (the shunt-first one and its dual) had their tanks.
            for (int s = 1; s <= 2; ++s) EXPECT_TRUE(window(s) == nullptr || !window(s)->Visible()) << s;
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0].line1,
                      "Lumped Filter 1, Lumped Filter 2 Were Not Opened: This File Keeps No Second Tanks and Its "
                      "Ladder Is Not the Design's");
            EXPECT_EQ(sink.notices[0].line2, "Synthesize the Filter Again to Get the Whole Ladder");
            for (int s = 1; s <= 2; ++s) EXPECT_FALSE(cir[s].nele > 0 && second_tanks(cir[s]) == 0) << s;
            // The design itself is back: synthesised again it gives the whole ladder.
            sink.notices.clear();
            Main->DrawCircuit->Click();
            Application()->ProcessMessages();
            ASSERT_NE(window(1), nullptr);
            EXPECT_EQ(second_tanks(window(1)->base_record()), 1);
            const std::string again = without_time_stamps(records_of(*window(1)));
            EXPECT_TRUE(again == circuits) << first_difference(again, circuits);
        }
        sink.notices.clear();
        for (TRef<TCirDraw>& w : Main->CirDrawWindows) release_window(w);
        clear_tables();
        Main->ZerosClick(Main->Zeros);
        AddZeros->Zero[1]->SetText("");
        AddZeros->OKClick(AddZeros->OK);
    }
}

// Opening designs in the main window: what the writer writes reads back into a fresh window and
// writes the same bytes again, for every kind of design the main window holds; a file that
// cannot be read changes nothing; File → Open, the recent items and the start-up file read
// designs through the reader.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "design/axis_scaling.h"
#include "design/design_state.h"
#include "graph/spec_summary.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "approx/prototype_update.h"
#include "approx/transfer_drivers.h"
#include "approx/transfer_gs.h"
#include "file/design_reader.h"
#include "file/graph_record.h"
#include "file/param_record.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/forms_modal.h"
#include "circuit/lines/records.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/commands/design_file_commands.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/settings/options_page.h"
#include "ui/main_window/refresh_state.h"
#include "ui/vanter/vanter_panel.h"
#include "ui/dialogs/zeros_dialog.h"
#include "../line_results_support.h"
#include "../ui_test_support.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace design_file_reader_test_file {

namespace fs = std::filesystem;
using calvera::ui::current_design_text;

namespace {

std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_bytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The lines of `a` that `b` lacks and the other way round, for a readable failure.
std::string difference(const std::string& a, const std::string& b) {
    const std::vector<std::string> la = lines_of(a), lb = lines_of(b);
    std::string out;
    const std::size_t n = std::max(la.size(), lb.size());
    int shown = 0;
    for (std::size_t i = 0; i < n && shown < 12; ++i) {
        const std::string x = i < la.size() ? la[i] : "<none>";
        const std::string y = i < lb.size() ? lb[i] : "<none>";
        if (x != y) {
            out += "line " + std::to_string(i + 1) + ": " + x + "  |  " + y + "\n";
            ++shown;
        }
    }
    return out;
}

void text(const char* name, const std::string& value) { main_window_control<TControl>(name)->SetText(value); }
void tick(const char* name, bool on) { main_window_control<TCheckBox>(name)->SetChecked(on); }
void item(const char* name, int index) {
    if (auto* g = dynamic_cast<TRadioGroup*>(Main->FindComponent(name))) {
        g->SetItemIndex(index);
    } else if (auto* b = dynamic_cast<TComboBox*>(Main->FindComponent(name))) {
        b->SetItemIndex(index);
    } else {
        ADD_FAILURE() << name;
    }
}
// Selects the item of a list by its text.
void choose(const char* name, const char* item_text) {
    auto* g = main_window_control<TRadioGroup>(name);
    const int i = g->Items()->IndexOf(item_text);
    ASSERT_GE(i, 0) << name << " has no " << item_text;
    g->SetItemIndex(i);
}

}  // namespace

// Every design value the reader writes directly, put back byte for byte after each test so that
// the next tests start from the values they expect.
class design_values_snapshot {
public:
    design_values_snapshot() {
        for (auto* flag : {&freqfrez, &zinfrez, &rofreqfrez, &timefrez, &planefrez, &planezfrez, &Tcomb, &lhavecir,
                           &lhavetrn, &lgsplaneup, &Zmode, &lorderhiset, &lpass, &lfreq, &ldb, &lfliphi, &constrictvar,
                           &constrictorg, &logdef})
            keep(*flag);
        keep(implementation);
        for (auto* table : {&freqmin, &freqmax, &zinmin, &zinmax, &rofreqmin, &rofreqmax, &timemin, &timemax, &planemin,
                            &planemax, &planezmin, &planezmax})
            keep(*table);
        for (int* n : {&freqdiv, &zindiv, &rofreqdiv, &timediv, &planediv, &planedivx, &planezdiv, &planezdivx, &itype,
                       &itypes, &norder, &norderhi, &ntpass, &ETunits})
            keep(*n);
        keep(iseq);
        for (double* x : {&rgvalue, &rgrovalue, &rlvalue, &alpcos, &stoprip, &stopdb, &stopdbhi, &stopfreq, &stopfreqhi,
                          &stopfreqdb, &setatten, &setfreq, &cutfr, &bw, &bw1, &bw2, &outer_band_width,
                          &sample_interval, &dbcut, &cutoff_atten_setting, &constrictval, &riprat, &kaiscon})
            keep(*x);
        for (long double* x : {&Tnull, &TRo, &TGo, &TVo, &TZo, &PVo, &TRg, &TRl, &TSo, &Dnull, &Dsego, &passf, &passfhi,
                               &passfdb, &cutdel, &dbrip, &passf_base, &passf_copy, &f3_value, &f3a_value})
            keep(*x);
        keep(ntcpassN);
        keep(ntcstopN);
        keep(lfrinv);
        keep(lfrinvp);
        keep(zeros);
        keep(zerosraw);
        keep(zeross);
        keep(Rdata.or);
        keep(Rdata.val);
        keep(Rdata.param.tn);
    }
    ~design_values_snapshot() {
        for (auto& [address, bytes] : kept_) std::memcpy(address, bytes.data(), bytes.size());
    }

private:
    template <class T>
    void keep(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        kept_.emplace_back(static_cast<void*>(&value),
                           std::string(reinterpret_cast<const char*>(&value), sizeof(T)));
    }
    std::vector<std::pair<void*, std::string>> kept_;
};

class DesignReaderTest : public PermanentFormsTest {
protected:
    design_values_snapshot values_;
    void SetUp() override {
        PermanentFormsTest::SetUp();
        start();
        designs_ = dir_ / "designs";
        fs::create_directories(designs_);
    }
    void TearDown() override {
        calvera::ui::set_design_file_reader({});
        PermanentFormsTest::TearDown();
    }
    // A fresh main window, as after a restart, with the design values a test set put back.
    void restart() {
        calvera::ui::set_design_file_reader({});
        Zmode = 0;
        notice_shown = 0;
        ntpass = 0;
        for (auto& x : ntcpassN) x = 0;
        for (auto& x : ntcstopN) x = 0;
        freqfrez = planezfrez = 0;
        freqdiv = planezdivx = 0;
        zeros = zerosraw = zeross = polyl();
        for (auto& x : iseq) x = 0;
        setatten = setfreq = 0;
        norderhi = 0;
        lfliphi = 0;
        ETunits = 0;
        destroy_forms();
        start();
    }
    // The forms as the program starts them: after the start-up the handlers follow every edit.
    static void start() {
        create_permanent_forms();
        design_busy = 0;
        layout_updating = 0;
        // A notice an earlier test's design showed belongs to that test's pass (the program
        // starts a pass with every command; these tests call the computations directly).
        notice_shown = 0;
        calvera::ui::install_design_file_reader();
    }
    std::string path(const char* name) const { return (designs_ / name).string(); }
    // A fresh window with one kind of design set on its controls.
    void start_kind(const std::function<void()>& set) {
        restart();
        set();
        // The refresh settles some choices one pass later, as after a user's next edit.
        Main->RefreshControls();
        Main->RefreshControls();
    }
    fs::path designs_;
};

TEST_F(DesignReaderTest, TheStartUpDesignReadsBackToTheSameBytes) {
    const std::string saved = current_design_text(*Main);
    ASSERT_TRUE(Main->read_filter_file(saved));
    const std::string again = current_design_text(*Main);
    EXPECT_TRUE(saved == again) << difference(saved, again);
}

// The prototype G(s) of the design as the window holds it, field by field: its valid mark,
// numerator and denominator (order and every coefficient), display fields and its
// specification block as the block's writer writes it.
struct prototype_fields {
    int val = 0, num_order = 0, den_order = 0, sigdig = 0, zoom = 0, flag = 0;
    std::vector<long double> num, den;
    std::string block;
    bool operator==(const prototype_fields&) const = default;
};
void PrintTo(const prototype_fields& p, std::ostream* os) {
    *os << "val " << p.val << " num order " << p.num_order << " den order " << p.den_order;
    for (long double x : p.den) *os << " " << static_cast<double>(x);
}

prototype_fields prototype_now() {
    const std::uint8_t hold = refresh_hold;
    refresh_hold = 1;
    Main->ResetDesign();
    update_prototype();
    refresh_hold = hold;
    prototype_fields p;
    p.val = gsproto.val;
    p.num_order = gsproto.num.or;
    p.den_order = gsproto.den.or;
    for (int i = 0; i <= std::clamp(gsproto.num.or, -1, 203); ++i) p.num.push_back(gsproto.num.co[i]);
    for (int i = 0; i <= std::clamp(gsproto.den.or, -1, 203); ++i) p.den.push_back(gsproto.den.co[i]);
    p.sigdig = gsproto.sigdig;
    p.zoom = gsproto.zoom;
    p.flag = gsproto.flag;
    calvera::file::write_param_record(p.block, "gsproto", gsproto.param);
    return p;
}

// One kind of design, set on the controls as a user sets them.
struct design_kind {
    const char* name;
    std::function<void()> set;
};

TEST_F(DesignReaderTest, EveryKindOfDesignReadsBackIntoAFreshWindowAndWritesTheSameBytes) {
    const design_kind kinds[] = {
        {"lumped Butterworth low pass",
         [] {
             choose("FilType", "Butterworth");
             text("Order", "7");
             text("F1", "2.5e6");
             text("Minf", "100000");
             text("Maxf", "1e8");
             tick("Logdef", false);
             tick("Qcomp", true);
             text("Lqdef", "120");
             text("Cqdef", "800");
             text("GenResistor", "75");
             text("LoadResistor", "75");
             tick("ZigZag", true);
             item("Zquen", 2);
         }},
        {"Chebyshev band pass in corner form",
         [] {
             choose("FilType", "Chebyshev I");
             choose("HiLoPass", "Band Pass");
             item("BWcorners", 1);
             text("Order", "5");
             text("Ripple", "0.25");
             text("F1", "90e6");
             text("F2", "110e6");
         }},
        {"elliptic band pass with stop-band zeros and Hi/Lo",
         [] {
             choose("FilType", "Elliptic");
             choose("HiLoPass", "Band Pass");
             text("Order", "4");
             text("Ripple", "0.1");
             tick("PasHiLo", true);
             tick("Asymmetric", true);
             text("OrderHi", "6");
             zeros.or = zerosraw.or = 2;
             zeros.co[1] = zerosraw.co[1] = 1.75L;
             zeros.co[2] = zerosraw.co[2] = 2.5L;
             zeros.co[52] = 0.125L;
             zerosraw.co[52] = 0.125L;
             zeross = zeros;
             iseq[1] = 2;
             iseq[3] = 1;
             AddZeros->Zero[1]->SetText("1.75");
             AddZeros->Zero[2]->SetText("2.5");
             AddZeros->AutoSequence->SetChecked(false);
             AddZeros->ZeroFormat->SetItemIndex(1);
         }},
        {"diplexer",
         [] {
             choose("HiLoPass", "Diplexer 1");
             text("Dcen1", "10e6");
             text("Dcen2", "20e6");
             text("Dbw1", "1e6");
             text("Dbw2", "2e6");
             item("DipType", 1);
         }},
        {"multi-band",
         [] {
             tick("ClassesN", true);
             // The class flags follow the box at the next class choice; here at once.
             Main->DeriveDesignGlobals();
             ntpass = 2;
             ntcpassN[0] = 1e6L;
             ntcpassN[1] = 2e6L;
             ntcpassN[2] = 3.5e6L;
             ntcstopN[3] = 4e6L;
         }},
        {"complex terminations",
         [] {
             tick("ComplexCir", true);
             main_window_control<TStringGrid>("ZgridCirRS")->SetCells(0, 1, "1e6");
             main_window_control<TStringGrid>("ZgridCirRS")->SetCells(1, 1, "50");
             main_window_control<TStringGrid>("ZgridCirRS")->SetCells(2, 1, "12");
             main_window_control<TStringGrid>("ZgridCirRL")->SetCells(1, 3, "75");
             tick("ZtuneCir", false);
             text("ZorCirRS", "2");
         }},
        {"matching network",
         [] {
             Zmode = 1;
             tick("Type2", true);
             text("ZTerm", "75");
             item("Nele", 2);
             item("Zdef", 2);
             text("Tele", "5");
             main_window_control<TStringGrid>("Zgrid")->SetCells(2, 4, "33");
         }},
        {"distributed hairpin saved in feet",
         [] {
             ETunits = 1;
             item("FilImp", 1);
             tick("ETSetAlias", true);
             text("ETZo", "60");
             text("Strip_Thick", "0.0001 Ft");
             text("Diel_Height", "0.02 Ft");
             tick("HairTune2", true);
             tick("ETcomb", true);
             item("PhysType", 2);
             item("ETVo_Select", 3);
         }},
        {"frozen graph limits and stop-band figures",
         [] {
             freqfrez = 1;
             freqmin[0] = -80;
             freqmax[0] = 5;
             freqdiv = 8;
             planezfrez = 1;
             planezmin[2] = -1.5;
             planezdivx = 4;
             stopdb = 45.5;
             setatten = 40;
             setfreq = 1.5;
         }},
        {"custom magnitude",
         [] {
             choose("FilType", "Custom");
             item("Custom", 1);
             main_window_control<TStringGrid>("MagGrid")->SetCells(0, 2, "1e6");
             main_window_control<TStringGrid>("MagGrid")->SetCells(1, 2, "-3");
             text("MagOrder", "9");
         }},
        {"active",
         [] {
             choose("FilImp", "Active");
             choose("FilType", "Chebyshev I");
             item("ActType", 3);
             text("Order", "6");
         }},
        {"switched capacitor",
         [] {
             choose("FilImp", "SwCap");
             item("SwitchType", 1);
             tick("SwFir", true);
             item("SwFIRType", 3);
         }},
        {"digital IIR",
         [] {
             choose("FilImp", "Digital");
             item("IIRFIR", 0);
             item("Digital", 3);
             tick("Alias", false);
             tick("Invarmod", true);
         }},
        {"distributed complex terminations",
         [] {
             choose("FilImp", "Distrib");
             tick("ComplexTrn", true);
             main_window_control<TStringGrid>("ZgridTrnRL")->SetCells(0, 2, "2e9");
             main_window_control<TStringGrid>("ZgridTrnRL")->SetCells(1, 2, "35");
             text("ETRgz", "40");
         }},
        {"digital FIR",
         [] {
             item("FilImp", 4);
             item("IIRFIR", 1);
             text("FIRtaps", "63");
             item("FIRType", 6);
             text("Frequency", "48000");
         }},
    };
    for (const design_kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        start_kind(kind.set);
        const std::string saved = current_design_text(*Main);
        const prototype_fields before = prototype_now();
        restart();
        ETunits = saved.find("\nETunits=1\n") != std::string::npos ? 1 : 0;
        ASSERT_TRUE(Main->read_filter_file(saved));
        const std::string again = current_design_text(*Main);
        EXPECT_TRUE(saved == again) << difference(saved, again);
        // The prototype the opened design computes is the saved design's.
        EXPECT_EQ(prototype_now(), before);
        // Opened over another design, nothing of that design stays.
        restart();
        const std::string plain = current_design_text(*Main);
        kind.set();
        ETunits = 0;  // the window's length unit is the program's, not the design's
        ASSERT_TRUE(Main->read_filter_file(plain));
        const std::string over = current_design_text(*Main);
        EXPECT_TRUE(over == plain) << difference(plain, over);
        ETunits = 0;
    }
}

// A design that differs from the start-up design, to see whether a failed open leaves it alone.
void set_own_design() {
    choose("FilType", "Chebyshev I");
    text("Order", "9");
    text("Ripple", "0.3");
    tick("Qcomp", true);
    Main->RefreshControls();
}

TEST_F(DesignReaderTest, AFileThatCannotBeReadSaysSoAndChangesNothing) {
    set_own_design();
    Main->AddRecentFile(path("mine.ftr"));
    const std::string before = current_design_text(*Main);
    const std::vector<std::string> recent = Main->recent_files;
    fs::create_directories(designs_ / "folder.ftr");
    write_bytes(designs_ / "empty.ftr", "");
    write_bytes(designs_ / "binary.ftr", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe\x00=\x01", 16));
    write_bytes(designs_ / "notes.ftr", "This is not a design.\nauthor=me\n");
    write_bytes(designs_ / "locked.ftr", before);
    ::chmod(path("locked.ftr").c_str(), 0);
    const bool can_lock = ::geteuid() != 0;  // the superuser reads a file whatever its mode
    std::vector<std::string> refused{path("missing.ftr"), path("folder.ftr"), path("empty.ftr"), path("binary.ftr"),
                                     path("notes.ftr")};
    if (can_lock) refused.push_back(path("locked.ftr"));
    const std::uint8_t busy = design_busy, updating = controls_updating, layout = layout_updating;
    for (const std::string& file : refused) {
        SCOPED_TRACE(file);
        RecordingNoticeSink notices;
        FileDialogScript dialogs;
        dialogs.choose(file);
        Main->OpenMClick(nullptr);
        ASSERT_EQ(notices.notices.size(), 1u);
        EXPECT_EQ(notices.notices[0].title, "File Read Error");
        const std::string after = current_design_text(*Main);
        EXPECT_TRUE(after == before) << difference(before, after);
        EXPECT_EQ(Main->recent_files, recent);
        EXPECT_FALSE(fs::exists(settings_file("cirdirectory.ini")));
        EXPECT_EQ(design_busy, busy);
        EXPECT_EQ(design_loading, 0);
        EXPECT_EQ(controls_updating, updating);
        EXPECT_EQ(layout_updating, layout);
    }
}

TEST_F(DesignReaderTest, OpenReadsTheDesignAndNamesItsFileAndFolder) {
    set_own_design();
    const std::string saved = current_design_text(*Main);
    write_bytes(designs_ / "cheby.ftr", saved);
    restart();
    // Every byte the reading raises ends as it was.
    const std::uint8_t busy = design_busy, updating = controls_updating, layout = layout_updating;
    {
        // Cancelled: nothing happens.
        RecordingNoticeSink notices;
        FileDialogScript dialogs;
        dialogs.cancel();
        Main->OpenMClick(nullptr);
        EXPECT_TRUE(notices.notices.empty());
        EXPECT_EQ(design_busy, busy);
        EXPECT_FALSE(fs::exists(settings_file("cirdirectory.ini")));
    }
    RecordingNoticeSink notices;
    FileDialogScript dialogs;
    dialogs.choose(path("cheby.ftr"));
    Main->OpenMClick(nullptr);
    EXPECT_TRUE(notices.notices.empty());
    const std::string again = current_design_text(*Main);
    EXPECT_TRUE(again == saved) << difference(saved, again);
    EXPECT_EQ(Main->Order->Text(), "9");
    EXPECT_TRUE(Main->has_design_file);
    EXPECT_EQ(Main->design_file_path, path("cheby.ftr"));
    EXPECT_EQ(Main->recent_files, std::vector<std::string>{path("cheby.ftr")});
    EXPECT_EQ(read_bytes(settings_file("cirdirectory.ini")), designs_.string());
    EXPECT_EQ(Main->OpenDial->InitialDir(), designs_.string());
    EXPECT_EQ(Main->SaveDial->InitialDir(), designs_.string());
    EXPECT_EQ(design_busy, busy);
    EXPECT_EQ(design_loading, 0);
    EXPECT_EQ(controls_updating, updating);
    EXPECT_EQ(layout_updating, layout);
    // Ctrl+O is the menu's shortcut.
    EXPECT_EQ(Main->OpenM->ShortCut(), ShortCut('O', ssCtrl));
}

TEST_F(DesignReaderTest, CrlfWindowsAndHeaderlessCopiesReadLikeTheirOriginal) {
    set_own_design();
    const std::string saved = current_design_text(*Main);
    std::string crlf, headerless;
    for (const std::string& line : lines_of(saved)) {
        crlf += line + "\r\n";
        if (line.rfind("Calvera=", 0) != 0 && line.rfind("Minor=", 0) != 0) headerless += line + "\n";
    }
    for (const std::string* copy : {&crlf, &headerless}) {
        restart();
        ASSERT_TRUE(Main->read_filter_file(*copy));
        const std::string again = current_design_text(*Main);
        EXPECT_TRUE(again == saved) << difference(saved, again);
    }
}

TEST_F(DesignReaderTest, TheRecentItemsAndTheStartUpFileReadDesigns) {
    set_own_design();
    const std::string saved = current_design_text(*Main);
    write_bytes(designs_ / "a.ftr", saved);
    restart();
    Main->open_startup_file(path("a.ftr"));
    EXPECT_EQ(Main->Order->Text(), "9");
    EXPECT_EQ(Main->recent_files, std::vector<std::string>{path("a.ftr")});
    EXPECT_TRUE(Main->has_design_file);
    restart();
    Main->LoadRecentFiles();
    ASSERT_EQ(Main->recent_items.size(), 1u);
    EXPECT_TRUE(Main->recent_items[0]->Enabled());
    Main->OpenRecentFile(0);
    const std::string again = current_design_text(*Main);
    EXPECT_TRUE(again == saved) << difference(saved, again);
}

// A design named on the command line (a file manager's double click) that cannot be read is
// said as File > Open says it, and the program starts with its own design.
TEST_F(DesignReaderTest, AStartUpFileThatCannotBeReadSaysSo) {
    fs::create_directories(designs_ / "folder.ftr");
    write_bytes(designs_ / "empty.ftr", "");
    write_bytes(designs_ / "binary.ftr", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe\x00=\x01", 16));
    write_bytes(designs_ / "huge.ftr", "Calvera=13.3\n");
    fs::resize_file(designs_ / "huge.ftr", std::uintmax_t{200} << 20);
    for (const char* name : {"missing.ftr", "empty.ftr", "binary.ftr", "huge.ftr", "folder.ftr"}) {
        SCOPED_TRACE(name);
        restart();
        // The design of a start without a file (the second start's: the first derives a value
        // or two of the design again).
        Main->open_startup_file("");
        Main->open_startup_file("");
        const std::string plain = current_design_text(*Main);
        RecordingNoticeSink notices;
        Main->open_startup_file(path(name));
        ASSERT_EQ(notices.notices.size(), 1u);
        EXPECT_EQ(notices.notices[0].title, "File Read Error");
        EXPECT_EQ(notices.notices[0].line1, path(name));
        EXPECT_TRUE(Main->recent_files.empty());
        EXPECT_FALSE(Main->has_design_file);
        const std::string after = current_design_text(*Main);
        EXPECT_TRUE(after == plain) << difference(plain, after);
    }
    // A name that is no design file's is not the user's design: nothing is said.
    RecordingNoticeSink notices;
    Main->open_startup_file(path("notes.txt"));
    EXPECT_TRUE(notices.notices.empty());
}

TEST_F(DesignReaderTest, LengthsSavedInAnotherUnitAreShownInTheWindowsUnit) {
    ETunits = 1;
    choose("FilImp", "Distrib");
    text("Diel_Height", "0.02 Ft");
    text("Strip_Thick", "0.0001 Ft");
    text("HairExt", "0 Ft");
    const std::string saved = current_design_text(*Main);
    ASSERT_NE(saved.find("\nETunits=1\n"), std::string::npos);
    restart();
    ETunits = 0;
    ASSERT_TRUE(Main->read_filter_file(saved));
    // 0.02 ft = 6.096 mm, 0.0001 ft = 30.48 um.
    EXPECT_EQ(Main->Diel_Height->Text(), "6.096 mm");
    EXPECT_EQ(Main->Strip_Thick->Text(), "30.48 um");
    EXPECT_EQ(Main->HairExt->Text(), "0 um");
    restart();
    ETunits = 3;
    ASSERT_TRUE(Main->read_filter_file(saved));
    EXPECT_EQ(Main->Diel_Height->Text(), "240 mil");  // 0.02 ft = 0.24 in
    ETunits = 0;
}

TEST_F(DesignReaderTest, TheSavedUpperOrderSurvivesTheAsymmetricBox) {
    ASSERT_FALSE(Main->Asymmetric->Checked());
    choose("FilType", "Elliptic");
    choose("HiLoPass", "Band Pass");
    std::string text = current_design_text(*Main);
    // Lines a hand added before the file's end line.
    text.insert(text.rfind("ENDOFDATA=1\n"), "Order=3\nOrderHi=5\nlorderhiset=0\nparametric=1\n");
    ASSERT_TRUE(Main->read_filter_file(text));
    EXPECT_TRUE(Main->Asymmetric->Checked());
    EXPECT_EQ(Main->OrderHi->Text(), "5");
    EXPECT_EQ(Main->Order->Text(), "3");
}

TEST_F(DesignReaderTest, UserDataAndThePanelsValuesComeBack) {
    const std::string text =
        "Calvera=13.3\nMinor=1\n"
        "Rdataor=2\nRdataval=1\nRdatatn=0.5\nRdataco[0]=1\nRdataco[1]=0.5\nRdataco[2]=0.25\n"
        "lbasicpanel=1\nBasic_ForceOrder=1\nBasic_BasOrd=7\nBasic_BasOrdE=0\nBasic_LinFreq=1\n"
        "Basic_AutoFreq=0\nMinBasicFreq=10M\nMaxBasicFreq=3G\nBasic_ToposelectText=Minimum Inductors\n"
        "Basic_requirements[2]=-40\n";
    ASSERT_TRUE(Main->read_filter_file(text));
    EXPECT_EQ(Rdata.or, 2);
    EXPECT_EQ(Rdata.val, 1);
    EXPECT_EQ(Rdata.param.tn, 0.5);
    EXPECT_EQ(Rdata.co[1], 0.5L);
    EXPECT_EQ(Main->Datatxt->Caption(), "3 User Data Points");
    EXPECT_EQ(Main->Datatxt3->Caption(), "ON");
    EXPECT_TRUE(Main->EnableData->Enabled());
    TVanterBasic& panel = *Main->MainBasic;
    EXPECT_TRUE(panel.ForceOrder->Checked());
    EXPECT_EQ(panel.BasOrd->Text(), "7");
    EXPECT_FALSE(panel.BasOrd->Enabled());
    EXPECT_TRUE(panel.LinFreq->Checked());
    EXPECT_EQ(panel.Minf->Text(), "10M");
    EXPECT_EQ(panel.Maxf->Text(), "3G");
    EXPECT_EQ(panel.Requirements->Cells(1, 2), "-40");
    ASSERT_TRUE(Main->last_read_state);
    EXPECT_TRUE(Main->last_read_state->basic_panel_flag);
    EXPECT_EQ(Main->last_read_state->basic_topo_text, "Minimum Inductors");
    Rdata.or = -1;
    Rdata.val = 0;
}

TEST_F(DesignReaderTest, TheOptionsPageClosesAndTheReadingRemembersThatItWasOpen) {
    const std::string saved = current_design_text(*Main);
    Main->OptionsPanelMClick(nullptr);
    ASSERT_TRUE(OptionsPage && OptionsPage->Visible());
    ASSERT_TRUE(Main->read_filter_file(saved));
    EXPECT_TRUE(!OptionsPage || !OptionsPage->Visible());  // closed (and released)
    ASSERT_TRUE(Main->last_read_state);
    EXPECT_TRUE(Main->last_read_state->options_page_was_open);
    ASSERT_TRUE(Main->read_filter_file(saved));
    EXPECT_FALSE(Main->last_read_state->options_page_was_open);
}

TEST_F(DesignReaderTest, AFailureWhileReadingLeavesEveryGuardByteAsItWas) {
    text("Ripple", "0.3");  // the reading changes this box twice: back to the default, then 0.3
    const std::string saved = current_design_text(*Main);
    write_bytes(designs_ / "d.ftr", saved);
    const std::uint8_t busy = design_busy, updating = controls_updating, layout = layout_updating,
                       painting = painting_suspended, automatic = auto_update, limits = auto_freq_scale;
    // A handler that fails while the file sets its control.
    Main->Ripple->OnChange = [](TObject*) { throw std::runtime_error("handler failed"); };
    RecordingNoticeSink notices;
    FileDialogScript dialogs;
    dialogs.choose(path("d.ftr"));
    Main->OpenMClick(nullptr);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, "File Read Error");
    EXPECT_EQ(design_loading, 0);
    EXPECT_EQ(design_busy, busy);
    EXPECT_EQ(controls_updating, updating);
    EXPECT_EQ(layout_updating, layout);
    EXPECT_EQ(painting_suspended, painting);
    EXPECT_EQ(auto_update, automatic);
    EXPECT_EQ(auto_freq_scale, limits);
    EXPECT_TRUE(Main->recent_files.empty());
    EXPECT_FALSE(Main->has_design_file);
}

// Values outside what a key's control or record holds: the file is refused with the line, the
// design stays as it was, and the window still reads and writes a design. (The reading's loop
// meets every one of these lines while the file is checked.)
TEST_F(DesignReaderTest, EveryKeyWithValuesOutsideItsControlIsRefusedAndLeavesAWorkingWindow) {
    set_own_design();
    const std::string before = current_design_text(*Main);
    std::string text = "Calvera=13.3\nMinor=1\n";
    for (const char* value : {"-1", "2147483647", "", "x=y", "1e400"}) {
        for (const calvera::file::design_table_key& k : calvera::file::design_table_keys()) {
            const std::string key(k.key);
            if (key == "Calvera" || key == "Minor") continue;
            for (const char* index : {"[-5]", "[0]", "[99999999]", "[7]"})
                text += key + (k.indexed ? index : "") + "=" + value + "\n";
        }
    }
    EXPECT_FALSE(Main->read_filter_file(text));
    EXPECT_NE(Main->design_read_refusal.find("Line "), std::string::npos) << Main->design_read_refusal;
    EXPECT_EQ(design_loading, 0);
    const std::string after = current_design_text(*Main);
    EXPECT_TRUE(after == before) << difference(before, after);
    // The window still reads and writes a design.
    restart();
    ASSERT_TRUE(Main->read_filter_file(before));
}

TEST_F(DesignReaderTest, ValuesAFileDoesNotGiveComeFromItsControls) {
    // A short file, as an older program or a hand wrote it: no termination or stop-band values.
    ASSERT_TRUE(Main->read_filter_file("Calvera=13.3\nMinor=1\nGenResis=75\nLoadResis=100\nETRg=60\nETRl=40\n"));
    EXPECT_EQ(rgvalue, 75.0);
    EXPECT_EQ(rlvalue, 100.0);
    EXPECT_EQ(TRg, 60.0L);
    EXPECT_EQ(TRl, 40.0L);
    EXPECT_EQ(stopdb, 60.0);
}

namespace {

// The lumped ladder of slot 1 after "Synthesize Filter": kind and value of every part.
std::vector<std::pair<int, long double>> synthesised_ladder() {
    lhavecir = 0;
    Main->RefreshControls();
    Main->DrawCircuit->Click();
    Application()->ProcessMessages();
    std::vector<std::pair<int, long double>> parts;
    for (int j = 1; j <= cir[1].nele; ++j) parts.emplace_back(cir[1].typ[j], cir[1].siz[j]);
    return parts;
}

// The value of a "key=value" line of a design text, "" without one.
std::string value_of(const std::string& file, const std::string& key) {
    const std::string start = "\n" + key + "=";
    const std::size_t at = file.find(start);
    if (at == std::string::npos) return {};
    const std::size_t from = at + start.size();
    return file.substr(from, file.find('\n', from) - from);
}

bool infinite_or_nan_text(std::string v) {
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!v.empty() && (v[0] == '+' || v[0] == '-')) v.erase(0, 1);
    return v == "inf" || v == "nan" || v == "infinity";
}

}  // namespace

// A load typed past a double's range or as "Inf" is the open load, as 1e14 is: the same singly
// terminated Butterworth 5 from 50 ohms at 1 GHz of the closed form (983.6 fF, 7.118 nH,
// 4.399 pF, 13.48 nH, 4.918 pF). The saved file holds finite loads that open as the
// same design; an earlier file's "inf" loads open as that open load.
TEST_F(DesignReaderTest, AnOpenLoadIsSavedFiniteAndOpensAsTheSameLadder) {
    const auto design = [&](const char* load) {
        restart();
        text("Order", "5");
        text("LoadResistor", load);
        return synthesised_ladder();
    };
    const auto reference = design("1e14");
    // tools/singly_terminated_butterworth.py --parts 5 50 1e9 (the closed form).
    const long double closed_form[] = {9.83631643083e-13L, 7.11762543417e-09L, 4.39893443751e-12L,
                                       1.34838231578e-08L, 4.91815821542e-12L};
    ASSERT_EQ(reference.size(), std::size(closed_form));
    for (std::size_t j = 0; j < reference.size(); ++j)
        EXPECT_NEAR(static_cast<double>(reference[j].second / closed_form[j]), 1.0, 1e-10) << j;
    const auto same_ladder = [&](const std::vector<std::pair<int, long double>>& got) {
        ASSERT_EQ(got.size(), reference.size());
        for (std::size_t j = 0; j < got.size(); ++j) {
            EXPECT_EQ(got[j].first, reference[j].first) << j;
            EXPECT_NEAR(static_cast<double>(got[j].second / reference[j].second), 1.0, 1e-12) << j;
        }
    };
    std::string saved_open;
    for (const char* load : {"1e400", "1e309", "inf", "Inf"}) {
        SCOPED_TRACE(load);
        same_ladder(design(load));
        EXPECT_EQ(rlvalue, 5e16);
        const std::string saved = current_design_text(*Main);
        for (const char* key : {"rlvalue", "trlvalue", "gsprl"})
            EXPECT_FALSE(infinite_or_nan_text(value_of(saved, key))) << key << "=" << value_of(saved, key);
        restart();
        ASSERT_TRUE(Main->read_filter_file(saved));
        EXPECT_EQ(rlvalue, 5e16);
        same_ladder(synthesised_ladder());
        saved_open = saved;
    }
    // An earlier version's file: both loads kept as "inf".
    std::string earlier = saved_open;
    for (const char* key : {"rlvalue", "trlvalue"}) {
        const std::string line = "\n" + std::string(key) + "=" + value_of(earlier, key) + "\n";
        ASSERT_NE(earlier.find(line), std::string::npos) << key;
        earlier.replace(earlier.find(line), line.size(), "\n" + std::string(key) + "=inf\n");
    }
    restart();
    ASSERT_TRUE(Main->read_filter_file(earlier));
    EXPECT_EQ(rlvalue, 5e16);
    EXPECT_EQ(TRl, TRg * 1e15L);
    same_ladder(synthesised_ladder());
}

TEST_F(DesignReaderTest, ValuesALaterLinesHandlerDerivesAgainComeBackAsTheFileGaveThem) {
    // "Fshunt" runs its handler, whose refresh derives the stop-band mode and frequency from the
    // controls again; the lines before it gave the design's own.
    ASSERT_TRUE(Main->read_filter_file("Calvera=13.3\nMinor=1\nstopfreq=1234.5\nlpass=0\nldb=1\nlfreq=0\n"
                                       "stopdb=47\nFshunt=0\n"));
    EXPECT_EQ(stopfreq, 1234.5);
    EXPECT_EQ(lpass, 0);
    EXPECT_EQ(ldb, 1);
    EXPECT_EQ(lfreq, 0);
    EXPECT_EQ(stopdb, 47.0);
}

namespace {

// The computed transfer function of the design and its two sectioned forms, as a text of every
// value at full precision.
std::string transfer_fields() {
    std::ostringstream out;
    out.precision(21);
    const auto poly = [&](const char* name, const polyl& p) {
        out << name << " " << p.or << ":";
        for (int i = 0; i <= std::clamp(p.or, -1, 203); ++i) out << " " << p.co[i];
        out << "\n";
    };
    poly("gs.num", gs.num);
    poly("gs.den", gs.den);
    out << "gs.val " << int(gs.val) << "\n";
    for (const polyml* m : {&gsmp, &gsms}) {
        out << "npol " << m->npol << " repr " << int(m->repr) << " k " << m->k << "\n";
        for (int i = 0; i <= std::clamp(m->npol, 0, 203); ++i) {
            out << " Q " << m->Q[i] << " wo " << m->wo[i];
            for (const polysl* p : {&m->section[i].num, &m->section[i].den}) {
                out << " |" << p->or;
                for (int j = 0; j <= std::clamp(p->or, 0, 5); ++j) out << " " << p->co[j];
            }
            out << "\n";
        }
    }
    poly("gsproto.den", gsproto.den);
    return out.str();
}

}  // namespace

TEST_F(DesignReaderTest, TheComputedTransferFunctionAndItsSectionsComeBackExactly) {
    const design_kind kinds[] = {
        {"Butterworth low pass n = 5", [] { choose("FilType", "Butterworth"); text("Order", "5"); }},
        {"Chebyshev I band pass n = 6",
         [] {
             choose("FilType", "Chebyshev I");
             choose("HiLoPass", "Band Pass");
             text("Order", "6");
         }},
        {"Bessel low pass n = 4", [] { choose("FilType", "Bessel"); text("Order", "4"); }},
    };
    for (const design_kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        start_kind(kind.set);
        update_prototype();
        compute_transfer_gs();
        ASSERT_EQ(gs.val, 1);
        const std::string fields = transfer_fields();
        const std::string saved = current_design_text(*Main);
        ASSERT_NE(saved.find("\ngsmpnpol="), std::string::npos);
        restart();
        reset_design_data();
        ASSERT_TRUE(Main->read_filter_file(saved));
        EXPECT_EQ(transfer_fields(), fields);
        const std::string again = current_design_text(*Main);
        EXPECT_TRUE(saved == again) << difference(saved, again);
    }
}

TEST_F(DesignReaderTest, TheCustomPolynomialComesBackLineByLine) {
    Main->CusNum->Lines()->Clear();
    for (const char* l : {"1", "", "2.5e3 = x", "  3"}) Main->CusNum->Lines()->Add(l);
    Main->CusDen->Lines()->Add("1, 2, 1");
    Main->CusDef->SetItemIndex(2);
    Main->CusType->SetItemIndex(1);
    const std::string saved = current_design_text(*Main);
    EXPECT_NE(saved.find("\nCusNum=1\nCusNum=\nCusNum=2.5e3 = x\nCusNum=  3\nCusDen=1, 2, 1\nCusDef=2\nCusTyp=1\n"),
              std::string::npos);
    restart();
    ASSERT_TRUE(Main->read_filter_file(saved));
    ASSERT_EQ(Main->CusNum->Lines()->Count(), 4);
    EXPECT_EQ(Main->CusNum->Lines()->Strings(2), "2.5e3 = x");
    EXPECT_EQ(Main->CusNum->Lines()->Strings(3), "  3");
    EXPECT_EQ(Main->CusDen->Text(), "1, 2, 1");
    EXPECT_EQ(Main->CusDef->ItemIndex(), 2);
    EXPECT_EQ(Main->CusType->ItemIndex(), 1);
    const std::string again = current_design_text(*Main);
    EXPECT_TRUE(saved == again) << difference(saved, again);
    // Opened over it, a design without custom lines leaves the memos empty.
    restart();
    const std::string plain = current_design_text(*Main);
    ASSERT_TRUE(Main->read_filter_file(saved));
    ASSERT_TRUE(Main->read_filter_file(plain));
    EXPECT_EQ(Main->CusNum->Lines()->Count(), 0);
}

TEST_F(DesignReaderTest, ThePoleZeroWindowAndItsPlotComeBackAsSaved) {
    start_kind([] {
        choose("FilType", "Butterworth");
        text("Order", "5");
    });
    Main->IplaneClick(nullptr);
    ASSERT_TRUE(GSplane.get() != nullptr && GSplane.get()->Visible());
    GSplane.get()->Base->SetChecked(false);
    // A pole moved by hand: the plot says so, and G(s) is kept as it stands.
    gsplane.uplane[0] = 1;
    const std::string saved = current_design_text(*Main);
    for (const char* key : {"\ngsplanevis=1\n", "\ngsplanebasMenu=0\n", "\ngsplaneval=", "\ngsplane_defval=", "\ngsval=1\n",
                            "\ngsprotoval="})
        EXPECT_NE(saved.find(key), std::string::npos) << key;
    std::string plane;
    calvera::file::write_graph_record(plane, "gsplane", gsplane);
    const std::string fields = transfer_fields();
    const int left = GSplane.get()->Left();

    restart();
    ASSERT_TRUE(Main->read_filter_file(saved));
    ASSERT_TRUE(Main->last_read_state);
    const calvera::file::transfer_windows& w = Main->last_read_state->windows;
    EXPECT_TRUE(w.gsplane_shown);
    EXPECT_EQ(w.gsplane.left, left);
    EXPECT_FALSE(w.base);
    EXPECT_TRUE(w.zeros && w.poles);
    std::string plane_again;
    calvera::file::write_graph_record(plane_again, "gsplane", gsplane);
    EXPECT_EQ(plane_again, plane);
    EXPECT_EQ(gsplane.uplane[0], 1);
    EXPECT_EQ(transfer_fields(), fields);
}

TEST_F(DesignReaderTest, AnEmbeddedPoleZeroWindowKeepsItsTopCountedFromTheMainWindowsOuterTop) {
    start_kind([] { choose("FilType", "Butterworth"); });
    Main->IplaneClick(nullptr);
    ASSERT_TRUE(GSplane.get() != nullptr && GSplane.get()->Visible());
    const int top = GSplane.get()->Top();
    const auto saved_top = [] {
        const std::string text = current_design_text(*Main);
        const std::size_t at = text.find("\ngsplanetop=");
        return at == std::string::npos ? -99999 : std::atoi(text.c_str() + at + 12);
    };
    EXPECT_EQ(saved_top(), top);
    const std::uint8_t was = embedded_windows;
    embedded_windows = 1;
    const int offset = Main->PanelMask->Height() + Main->Height() - Main->ClientHeight();
    EXPECT_EQ(saved_top(), top + offset);
    embedded_windows = was;
}

TEST_F(DesignReaderTest, TheTransferFunctionWindowsBlocksComeBackWithTheirRecords) {
    start_kind([] { choose("FilType", "Butterworth"); });
    Main->Sdomain->Click();
    ASSERT_TRUE(GSfunc.get() != nullptr && GSfunc.get()->Visible());
    GSfunc.get()->Proto->SetChecked(true);
    std::string saved = current_design_text(*Main);
    for (const char* key : {"\nGSfunc=\n", "\ngsfuncproto=1\n", "\ngslclval=", "\ngsmplclnpol=", "\ngsprotompnpol="})
        EXPECT_NE(saved.find(key), std::string::npos) << key;

    start_kind([] {
        choose("FilImp", "Digital");
        choose("Digital", "Bilinear");
    });
    Main->Zdomain->Click();
    TGZfunc* z = GZfunc.get();
    ASSERT_TRUE(z != nullptr && z->Visible());
    const int height = z->Height();
    saved = current_design_text(*Main);
    ASSERT_NE(saved.find("\nGZfunc=\n"), std::string::npos);
    restart();
    ASSERT_TRUE(Main->read_filter_file(saved));
    const calvera::file::transfer_windows& w = Main->last_read_state->windows;
    EXPECT_TRUE(w.gzfunc_shown);
    EXPECT_EQ(w.gzfunc.height, height);
    // The discrete block of the opened design is the saved one, byte for byte.
    const std::string block = calvera::file::discrete_window_text(w);
    ASSERT_FALSE(block.empty());
    EXPECT_NE(saved.find("\n" + block), std::string::npos);
}

// An earlier program saved impulse and step invariant designs of a high pass, whose G(z) folds
// back over the whole band (a Butterworth prototype made a 2.4 GHz high pass and sampled at
// 10 GHz was 5.5 dB up at DC). Such a file opens without that G(z) and its window, with the
// notice a design gets today, and "Synthesize Filter" refuses it again; the same file as a
// bilinear design reopens its window with its G(z). The file is a bilinear save with its
// transformation keys changed to the impulse form's (the coefficients do not decide).
TEST_F(DesignReaderTest, AFoldedInvariantHighPassOfAnEarlierFileIsNotReopened) {
    start_kind([] {
        choose("FilImp", "Digital");
        choose("HiLoPass", "High Pass");
        choose("Digital", "Bilinear");
    });
    Main->Zdomain->Click();
    ASSERT_TRUE(GZfunc.get() != nullptr && GZfunc.get()->Visible());
    const std::string saved = current_design_text(*Main);
    ASSERT_NE(saved.find("\nGZfunc=\n"), std::string::npos);
    std::string folded;
    int changed = 0;
    for (std::string line : lines_of(saved)) {
        const std::size_t at = line.find("bilin=1");
        if (at != std::string::npos && at + 7 == line.size()) {
            line = line.substr(0, at) + "impinvar=1";
            ++changed;
        }
        if (line == "DigType=0") line = "DigType=3", ++changed;
        folded += line + "\n";
    }
    ASSERT_GE(changed, 3);
    for (const bool is_folded : {false, true}) {
        SCOPED_TRACE(is_folded ? "impulse invariant" : "bilinear");
        restart();
        RecordingNoticeSink sink;
        ASSERT_TRUE(Main->read_filter_file(is_folded ? folded : saved));
        const bool shown = GZfunc.get() != nullptr && GZfunc.get()->Visible();
        if (!is_folded) {
            EXPECT_TRUE(sink.notices.empty());
            EXPECT_TRUE(shown);
            EXPECT_EQ(gz.val, 1);
            continue;
        }
        EXPECT_EQ(Main->Digital->Items()->Strings(Main->Digital->ItemIndex()), "Impulse Invariant");
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0].line1, "Impulse and Step Invariant Transformations");
        EXPECT_EQ(sink.notices[0].line2, "Alias a High Pass or Band Stop: Use Bilinear or Matched Z");
        EXPECT_FALSE(shown);
        EXPECT_EQ(gz.val, 0);
        EXPECT_EQ(gzlcl.val, 0);
        Main->Zdomain->Click();
        ASSERT_EQ(sink.notices.size(), 2u);
        EXPECT_EQ(sink.notices[1].line1, "Impulse and Step Invariant Transformations");
        EXPECT_FALSE(GZfunc.get() != nullptr && GZfunc.get()->Visible());
    }
}

// The switched-capacitor windows of such a design are circuits of the folded G(z): an earlier
// program saved them too. The file is a bilinear high pass's save, synthesised on the page, with
// its transformation keys changed to each invariant form's ("bilin" in every design block,
// including the circuit's own, and the page's choice): none of them reopens its circuit window,
// each says why once, and the bilinear file reopens its window with the circuit.
TEST_F(DesignReaderTest, TheSwitchedCapacitorWindowOfAFoldedInvariantFileIsNotReopened) {
    start_kind([] {
        choose("FilImp", "SwCap");
        choose("HiLoPass", "High Pass");
        choose("SwDigital", "Bilinear");
    });
    Main->DrawSwitch->Click();
    TCirAct* built = Main->ScCascadeWindow().get();
    ASSERT_TRUE(built != nullptr && built->Visible());
    const std::string saved = current_design_text(*Main);
    struct form {
        const char* key;
        const char* item;  // the page's choice as saved
    };
    const auto changed_to = [&](const form& f, int& changed) {
        std::string out;
        for (std::string line : lines_of(saved)) {
            const std::size_t at = line.find("bilin=1");
            if (at != std::string::npos && at + 7 == line.size()) {
                line = line.substr(0, at) + f.key + "=1";
                ++changed;
            }
            if (line == "SwDigital=0") line = std::string("SwDigital=") + f.item, ++changed;
            out += line + "\n";
        }
        return out;
    };
    for (const form f : {form{"bilin", "0"}, form{"impinvar", "2"}, form{"stepinvar", "3"}, form{"impmod", "4"},
                         form{"stepmod", "5"}}) {
        SCOPED_TRACE(f.key);
        int changed = 0;
        const std::string text = changed_to(f, changed);
        ASSERT_GE(changed, 4);
        restart();
        RecordingNoticeSink sink;
        ASSERT_TRUE(Main->read_filter_file(text));
        TCirAct* w = Main->ScCascadeWindow().get();
        const bool shown = w != nullptr && w->Visible();
        if (std::string(f.key) == "bilin") {
            EXPECT_TRUE(sink.notices.empty());
            EXPECT_TRUE(shown);
            continue;
        }
        EXPECT_FALSE(shown);
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0].line1, "Impulse and Step Invariant Transformations");
        EXPECT_EQ(sink.notices[0].line2, "Alias a High Pass or Band Stop: Use Bilinear or Matched Z");
        EXPECT_EQ(gz.val, 0);
    }
}

// The multi-band classes reach the digital page only from a design file: no band table can be
// entered, and the computation refuses them ("No Multi-Bands Defined"), so what reaches a user
// is a G(z) an earlier program saved. "High/Band" keeps its level up to half the sample rate as
// a high pass does, and "Stop/Stop" as a band stop does: by an invariant form each folds back
// over the whole band, and such a G(z) opens without its window, with the notice, as a folded
// high pass does. "Low/Band" and "Band/Band" fall away above their top band and reopen. The
// fixtures are the digital page's bilinear saves of the single-band class with the window open,
// turned into the multi-band class ("Multiple Bands" on, one band, every block's class key
// renamed) and into the impulse-invariant form.
TEST_F(DesignReaderTest, MultiBandClassesThatPassAtHalfTheRateAreNotReopenedByTheInvariantForms) {
    struct row {
        const char* saved_class;
        const char* key;  // the single-band class key of the blocks
        bool folds;
    };
    for (const row r : {row{"High Pass", "hipas", true}, row{"Band Stop", "bstop", true},
                        row{"Low Pass", "lopas", false}, row{"Band Pass", "bpass", false}}) {
        SCOPED_TRACE(std::string(r.key) + "N");
        start_kind([&] {
            choose("FilImp", "Digital");
            choose("HiLoPass", r.saved_class);
            choose("Digital", "Bilinear");
        });
        Main->Zdomain->Click();
        ASSERT_TRUE(GZfunc.get() != nullptr && GZfunc.get()->Visible());
        const std::string saved = current_design_text(*Main);
        std::string multi;
        int renamed = 0;
        const std::string single = std::string(r.key) + "=1";
        for (std::string line : lines_of(saved)) {
            const std::size_t at = line.find("bilin=1");
            if (at != std::string::npos && at + 7 == line.size()) line = line.substr(0, at) + "impinvar=1";
            const std::size_t c = line.find(single);
            if (c != std::string::npos && c + single.size() == line.size()) {
                line = line.substr(0, c) + r.key + "N=1";
                ++renamed;
            }
            if (line == "DigType=0") line = "DigType=3";
            if (line == "FilterClassesN=0") line = "FilterClassesN=1";
            multi += line + "\n";
            if (line.rfind("FilterClassesN=", 0) == 0) multi += "ntpass=1\nntcpassN[1]=.4\nntcpassN[2]=.6\n";
        }
        ASSERT_GE(renamed, 2);
        restart();
        RecordingNoticeSink sink;
        ASSERT_TRUE(Main->read_filter_file(multi));
        EXPECT_EQ(ntpass, 1);
        const bool shown = GZfunc.get() != nullptr && GZfunc.get()->Visible();
        std::string all;
        for (const notice& n : sink.notices) all += "[" + n.line1 + " / " + n.line2 + "] ";
        if (r.folds) {
            ASSERT_EQ(sink.notices.size(), 1u) << all;
            EXPECT_EQ(sink.notices[0].line1, "Impulse and Step Invariant Transformations");
            EXPECT_EQ(sink.notices[0].line2, "Alias a High Pass or Band Stop: Use Bilinear or Matched Z");
            EXPECT_FALSE(shown);
            EXPECT_EQ(gz.val, 0);
        } else {
            EXPECT_TRUE(sink.notices.empty()) << all;
            EXPECT_TRUE(shown);
            EXPECT_EQ(gz.val, 1);
        }
    }
}

// The G(z) window of a twentieth-order bilinear Butterworth low pass at wcT = 0.1 (763.9 Hz at
// 48 kHz): its multiplied-out form keeps no digits of the design (tools/gz_polynomial_digits.py:
// even scipy's coefficients, right to 1e-15, are 88 dB off), so the window offers the cascade
// form, which is exact, and not the standard one, and says why; the same from its saved file.
// The tenth order keeps every form.
TEST_F(DesignReaderTest, TheStandardFormOfAGzThatKeepsNoDigitsIsNotOffered) {
    // The twentieth order moves the window to its cascade form, which the program keeps for the
    // designs after it: the standard form it starts with is given back.
    struct give_back {
        ~give_back() { discrete_form_code = 1; }
    } form_given_back;
    for (const char* order : {"10", "20"}) {
        SCOPED_TRACE(order);
        const bool high = std::string(order) == "20";
        start_kind([&] {
            choose("FilImp", "Digital");
            choose("HiLoPass", "Low Pass");
            choose("FilType", "Butterworth");
            choose("Digital", "Bilinear");
            text("Order", order);
            text("Frequency", "48k");
            text("F1", "763.9437268410977");
        });
        RecordingNoticeSink sink;
        Main->Zdomain->Click();
        TGZfunc* z = GZfunc.get();
        ASSERT_TRUE(z != nullptr && z->Visible());
        // The window moves off the standard form it starts in; the file keeps the form shown.
        const auto expect_forms = [&](const char* when, const char* shown_note) {
            SCOPED_TRACE(when);
            EXPECT_EQ(z->Stan->Enabled(), !high);
            EXPECT_TRUE(z->Casc->Enabled());
            EXPECT_TRUE(z->Para->Enabled());
            if (!high) {
                // The standard form the window starts in stays.
                EXPECT_TRUE(z->Stan->Checked());
                EXPECT_TRUE(sink.notices.empty());
                return;
            }
            EXPECT_TRUE(z->Casc->Checked());
            ASSERT_FALSE(sink.notices.empty());
            const notice& n = sink.notices.back();
            EXPECT_EQ(n.title, "Notice");
            EXPECT_EQ(n.line1.rfind("The Standard Form of This G(z) Misses Its Sections by ", 0), 0u) << n.line1;
            EXPECT_EQ(n.line2, std::string("Their Coefficients Keep Too Few Digits: the Cascade Form Is Exact") + shown_note);
        };
        expect_forms("computed", " and Shown");
        // The window's summary states the edge of the response it shows, measured on the cascade:
        // the 3.01 dB point at 763.9 Hz (on the multiplied-out form it read 105.5 Hz).
        const spec_summary summary = build_spec_summary(gzmplcl.meml[1], false, &gzmplcl);
        bool edge_stated = false;
        for (const summary_row& row : summary.rows) edge_stated = edge_stated || row.text == "Pass Band Frequency = 763.9 Hz";
        EXPECT_TRUE(edge_stated);
        const std::string saved = current_design_text(*Main);
        restart();
        sink.notices.clear();
        ASSERT_TRUE(Main->read_filter_file(saved));
        z = GZfunc.get();
        ASSERT_TRUE(z != nullptr && z->Visible());
        expect_forms("reopened", "");
    }
}

// The G(z) window of a tenth-order Chebyshev I low pass by impulse and by step invariance at 0.02
// of the sample rate (960 Hz at 48 kHz): the design is exact in its parallel form, and the
// cascade derived from it meets the exact mapping within 1e-9 of its peak (the core test checks
// both against mpmath); the multiplied-out form misses it by 6e-6 of the peak, so the window
// offers the parallel and cascade forms and not the standard one, and says by how much.
TEST_F(DesignReaderTest, TheStandardFormOfAnInvariantGzHeldToItsPeak) {
    // The window moves off the standard form, and the program keeps the form for the designs
    // after it: the standard form it starts with is given back.
    struct give_back {
        ~give_back() { discrete_form_code = 1; }
    } form_given_back;
    for (const char* method : {"Impulse Invariant", "Step Invariant"}) {
        SCOPED_TRACE(method);
        start_kind([&] {
            choose("FilImp", "Digital");
            choose("HiLoPass", "Low Pass");
            choose("FilType", "Chebyshev I");
            choose("Digital", method);
            text("Order", "10");
            text("Ripple", "0.5");
            text("Frequency", "48k");
            text("F1", "960");
        });
        RecordingNoticeSink sink;
        Main->Zdomain->Click();
        TGZfunc* z = GZfunc.get();
        ASSERT_TRUE(z != nullptr && z->Visible());
        EXPECT_FALSE(z->Stan->Enabled());
        EXPECT_TRUE(z->Casc->Enabled());
        EXPECT_TRUE(z->Para->Enabled());
        EXPECT_FALSE(z->Stan->Checked());
        ASSERT_FALSE(sink.notices.empty());
        const notice& n = sink.notices.back();
        EXPECT_EQ(n.line1.rfind("The Standard Form of This G(z) Misses Its Sections by ", 0), 0u) << n.line1;
        EXPECT_NE(n.line1.find("of Its Peak"), std::string::npos) << n.line1;
        EXPECT_EQ(n.line2.rfind("Their Coefficients Keep Too Few Digits: the Parallel Form Is Exact", 0), 0u) << n.line2;
    }
}

// The G(s) window of an elliptic low pass of order 18, 0.5 dB, 40 dB: no set of extended
// coefficients holds it (its exact coefficients rounded to 64 bits miss the ripple by 37 dB,
// tools/gen_elliptic_coefficient_limit.py), so the window offers the cascade, built from its
// zeros and poles, and not the standard form, for the design and for its prototype, and says
// why. Order 10 keeps every form.
TEST_F(DesignReaderTest, TheStandardFormOfAGsThatKeepsNoDigitsIsNotOffered) {
    struct give_back {
        ~give_back() { continuous_form_choice = 1; }
    } form_given_back;
    for (const char* order : {"10", "18"}) {
        SCOPED_TRACE(order);
        const bool high = std::string(order) == "18";
        start_kind([&] {
            choose("FilType", "Elliptic");
            choose("HiLoPass", "Low Pass");
            text("Order", order);
            text("Ripple", "0.5");
        });
        auto* stop = main_window_control<TRadioGroup>("StopBand");
        stop->SetItemIndex(stop->Items()->IndexOf("Atten (dB)"));
        Main->StopBandClick(stop);
        Main->RefreshControls();
        text("F3", "40");
        Main->RefreshControls();
        RecordingNoticeSink sink;
        Main->Sdomain->Click();
        TGSfunc* w = GSfunc.get();
        ASSERT_TRUE(w != nullptr && w->Visible());
        EXPECT_EQ(w->Stan->Enabled(), !high);
        EXPECT_TRUE(w->Casc->Enabled());
        if (!high) {
            EXPECT_TRUE(w->Stan->Checked());
            EXPECT_TRUE(sink.notices.empty());
            continue;
        }
        EXPECT_TRUE(w->Casc->Checked());
        ASSERT_FALSE(sink.notices.empty());
        const notice& n = sink.notices.back();
        EXPECT_EQ(n.title, "Notice");
        EXPECT_EQ(n.line1.rfind("The Standard Form", 0), 0u) << n.line1;
        EXPECT_NE(n.line1.find("of This G(s) Miss"), std::string::npos) << n.line1;
        EXPECT_EQ(n.line2, "Their Coefficients Keep Too Few Digits: the Cascade Form Is Exact and Shown");
        // The prototype: the same low pass at 1 rad/s, its cascade from the same zeros and poles.
        sink.notices.clear();
        w->Proto->SetChecked(true);
        w->ProtoClick(w->Proto);
        EXPECT_FALSE(w->Stan->Enabled());
        EXPECT_TRUE(w->Casc->Checked());
        ASSERT_FALSE(sink.notices.empty());
        EXPECT_EQ(sink.notices.back().line2, "Their Coefficients Keep Too Few Digits: the Cascade Form Is Exact");
    }
}

TEST_F(DesignReaderTest, TheDiscreteWindowOfALongFirDesignIsNotWritten) {
    for (auto [taps, written] : {std::pair{"63", true}, {"200", true}, {"201", false}}) {
        SCOPED_TRACE(taps);
        start_kind([taps = taps] {
            choose("FilImp", "Digital");
            choose("Digital", "FIR Approx");
            text("FIRtaps", taps);
        });
        Main->Zdomain->Click();
        ASSERT_TRUE(GZfunc.get() != nullptr && GZfunc.get()->Visible());
        const std::string saved = current_design_text(*Main);
        EXPECT_EQ(saved.find("\nGZfunc=\n") != std::string::npos, written);
    }
}

namespace {

// The start-up design's file with some lines changed (an empty value takes the line out), as an
// older program version wrote it.
std::string older_file(const std::string& text, const std::vector<std::pair<std::string, std::string>>& changes) {
    std::string out;
    for (const std::string& line : lines_of(text)) {
        const std::string key = line.substr(0, line.find('='));
        auto it = std::find_if(changes.begin(), changes.end(), [&](const auto& c) { return c.first == key; });
        if (it == changes.end()) {
            out += line + "\n";
        } else if (!it->second.empty()) {
            out += key + "=" + it->second + "\n";
        }
    }
    return out;
}

}  // namespace

TEST_F(DesignReaderTest, FilesOfOlderVersionsOpenInTodaysLists) {
    choose("FilType", "Chebyshev I");
    Main->RefreshControls();
    const std::string today = current_design_text(*Main);
    struct row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> lines;
        const char* filter_class;  // the class item shown
        int filter_type;           // the "Filter Type" item; -1 not checked
        int digital;               // the "Digital" item; -1 not checked
    };
    const std::vector<row> rows = {
        {"7.2, a four-item list: item 3 is the band stop",
         {{"Calvera", "7.2"}, {"Minor", "0"}, {"FilterClass", "3"}, {"FilterClas8", "3"}, {"FilterCount", "4"}},
         "Band Stop", -1, -1},
        {"7.1: the class by its code",
         {{"Calvera", "7.1"}, {"Minor", "0"}, {"FilterClass", "2"}, {"FilterClas8", "2"}, {"FilterCount", "4"}},
         "Band Pass", -1, -1},
        {"10 minor 32: the filter type moves one item down",
         {{"Calvera", "10"}, {"Minor", "32"}, {"FilterType", "4"}}, "Low Pass", 5, -1},
        {"10 minor 33 keeps it", {{"Calvera", "10"}, {"Minor", "33"}, {"FilterType", "4"}}, "Low Pass", 4, -1},
        {"8.1 minor 18: the digital transformation moves one item down",
         {{"Calvera", "8.1"}, {"Minor", "18"}, {"DigType", "2"}}, "Low Pass", -1, 3},
        {"12.2 minor 7: nothing moves",
         {{"Calvera", "12.2"}, {"Minor", "7"}, {"FilterType", "4"}, {"DigType", "2"}}, "Low Pass", 4, 2},
        {"no header: by the index, nothing moves",
         {{"Calvera", ""}, {"Minor", ""}, {"FilterClass", "3"}, {"FilterClas8", "3"}, {"FilterType", "4"}},
         "Band Pass", 4, -1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        restart();
        ASSERT_TRUE(Main->read_filter_file(older_file(today, r.lines)));
        auto* classes = main_window_control<TRadioGroup>("HiLoPass");
        ASSERT_GE(classes->ItemIndex(), 0);
        EXPECT_EQ(classes->Items()->Strings(classes->ItemIndex()), r.filter_class);
        EXPECT_EQ(bstop != 0, std::string(r.filter_class) == "Band Stop");
        EXPECT_EQ(bpass != 0, std::string(r.filter_class) == "Band Pass");
        if (r.filter_type >= 0) { EXPECT_EQ(main_window_control<TRadioGroup>("FilType")->ItemIndex(), r.filter_type); }
        if (r.digital >= 0) { EXPECT_EQ(main_window_control<TRadioGroup>("Digital")->ItemIndex(), r.digital); }
    }
}

TEST_F(DesignReaderTest, AMultipleBandClassOpensWithItsMultipleBandFlag) {
    tick("ClassesN", true);
    Main->RefreshControls();
    item("HiLoPass", 3);
    Main->RefreshControls();
    const std::string saved = current_design_text(*Main);
    restart();
    ASSERT_TRUE(Main->read_filter_file(saved));
    EXPECT_TRUE(main_window_control<TCheckBox>("ClassesN")->Checked());
    EXPECT_EQ(main_window_control<TRadioGroup>("HiLoPass")->ItemIndex(), 3);
    EXPECT_EQ(bpassN, 1);
    EXPECT_EQ(bpass, 0);
    const std::string again = current_design_text(*Main);
    EXPECT_TRUE(saved == again) << difference(saved, again);
}

// The band edges the opened design takes from its controls: bw1·bw2 = p² and bw2 − bw1 = bw
// for a band given by its centre, the corners themselves when given by them; and "Synthesize
// Filter" after the open builds the circuit the saved design built.
TEST_F(DesignReaderTest, AnOpenedBandPassHasItsBandEdgesAndSynthesisesTheSavedCircuit) {
    for (int corners : {0, 1}) {
        SCOPED_TRACE(corners ? "by corners" : "by centre");
        restart();
        choose("FilType", "Chebyshev I");
        choose("HiLoPass", "Band Pass");
        item("BWcorners", corners);
        text("Order", "5");
        text("Ripple", "0.1");
        text("F1", corners ? "90e6" : "100e6");
        text("F2", corners ? "110e6" : "20e6");
        Main->RefreshControls();
        Main->DrawCircuit->Click();
        Application()->ProcessMessages();
        const circuit before = cir[1];
        ASSERT_GT(before.nele, 0);
        const std::string saved = current_design_text(*Main);
        restart();
        ASSERT_TRUE(Main->read_filter_file(saved));
        const std::string opened = current_design_text(*Main);
        EXPECT_TRUE(saved == opened) << difference(saved, opened);
        const double p = cutfr;
        if (corners) {
            EXPECT_NEAR(p, std::sqrt(bw1 * bw2), 1e-9 * p);
            EXPECT_NEAR(bw, std::fabs(bw2 - bw1), 1e-9 * p);
        } else {
            EXPECT_NEAR(bw1 * bw2, p * p, 1e-12 * p * p);
            EXPECT_NEAR(bw2 - bw1, bw, 1e-9 * p);
        }
        EXPECT_GT(bw, 0);
        lhavecir = 0;
        Main->DrawCircuit->Click();
        Application()->ProcessMessages();
        ASSERT_EQ(cir[1].nele, before.nele);
        for (int j = 1; j <= before.nele; ++j) {
            EXPECT_EQ(cir[1].typ[j], before.typ[j]) << j;
            EXPECT_EQ(cir[1].ori[j], before.ori[j]) << j;
            EXPECT_NEAR(static_cast<double>(cir[1].siz[j]), static_cast<double>(before.siz[j]),
                        1e-12 * std::fabs(static_cast<double>(before.siz[j])))
                << j;
        }
        Main->CloseResultWindows();
    }
}

// The records a design holds beside its coupled-resonator forms (their restore copies and
// balanced forms) that hold something other than what a cleared record holds, as
// "variant/role/slot" names; a record keeps its plot, copy and host part list through a clear.
std::vector<std::string> records_beside_no_form_not_cleared() {
    std::vector<std::string> out;
    for (int v = 0; v < variant_count; ++v)
        for (int r = role_def; r < role_count; ++r)
            for (int k = 1; k < slot_count; ++k) {
                const circuit& form = design_objects().variant_table(circuit_variant(v), role_working)[k];
                if (form.val && form.nele > 0) continue;
                const circuit& c = design_objects().variant_table(circuit_variant(v), circuit_role(r))[k];
                circuit cleared = c;
                cleared.clear();
                if (!(c == cleared)) out.push_back(std::to_string(v) + "/" + std::to_string(r) + "/" + std::to_string(k));
            }
    return out;
}

// The forms whose restore copy is not the form itself or whose "Balance" form is not the form's
// balanced form.
std::vector<std::string> forms_not_laid_out_afresh() {
    std::vector<std::string> out;
    for (int v = 0; v < variant_count; ++v)
        for (int k = 1; k < slot_count; ++k) {
            const auto record = [v, k](circuit_role r) -> const circuit& {
                return design_objects().variant_table(circuit_variant(v), r)[k];
            };
            const circuit& form = record(role_working);
            if (!form.val || form.nele < 1) continue;
            circuit restore = form;
            restore.defdat = 1;
            if (!(record(role_def) == restore) || !(record(role_b) == circuit::prepare_display_copy(form)))
                out.push_back(std::to_string(v) + "/" + std::to_string(k));
        }
    return out;
}

int laid_out_forms() {
    int n = 0;
    for (int v = 0; v < variant_count; ++v)
        for (int k = 1; k < slot_count; ++k) {
            const circuit& def = design_objects().variant_table(circuit_variant(v), role_def)[k];
            if (def.val && def.nele > 0) ++n;
        }
    return n;
}

// A narrow band pass lays out its coupled-resonator forms beside its ladders, and another one run
// after it lays out its own; a low pass run or read after it, and a band pass read after a low
// pass, hold nothing of them: every record beside no form is a cleared one, whether the run or
// the file reader left it.
TEST_F(DesignReaderTest, NothingOfAnEarlierDesignStaysBesideTheCoupledResonatorForms) {
    const auto band_pass = [] {
        choose("FilType", "Chebyshev I");
        choose("HiLoPass", "Band Pass");
        text("Order", "5");
        text("Ripple", "0.1");
        text("F1", "100e6");
        text("F2", "2e6");
    };
    const auto low_pass = [] {
        choose("FilType", "Chebyshev I");
        choose("HiLoPass", "Low Pass");
        text("Order", "7");
        text("Ripple", "0.2");
        text("F1", "50e6");
    };
    const auto draw = [] {
        Main->RefreshControls();
        Main->DrawCircuit->Click();
        Application()->ProcessMessages();
    };
    restart();
    band_pass();
    draw();
    ASSERT_GT(cir[1].nele, 0);
    ASSERT_GT(laid_out_forms(), 0) << "the narrow band pass lays out no coupled-resonator form";
    EXPECT_EQ(forms_not_laid_out_afresh(), std::vector<std::string>{});
    const std::string band_file = current_design_text(*Main);
    Main->CloseResultWindows();

    // Another band pass: the records beside its forms are its own.
    text("Order", "4");
    text("F2", "3e6");
    draw();
    ASSERT_GT(laid_out_forms(), 0);
    EXPECT_EQ(forms_not_laid_out_afresh(), std::vector<std::string>{});
    EXPECT_EQ(records_beside_no_form_not_cleared(), std::vector<std::string>{});
    Main->CloseResultWindows();

    // The low pass run after it.
    low_pass();
    draw();
    ASSERT_GT(cir[1].nele, 0);
    EXPECT_EQ(laid_out_forms(), 0);
    EXPECT_EQ(records_beside_no_form_not_cleared(), std::vector<std::string>{});
    const std::string low_file = current_design_text(*Main);
    Main->CloseResultWindows();

    // Read after the band pass, and the band pass read after it.
    ASSERT_TRUE(Main->read_filter_file(band_file)) << Main->design_read_refusal;
    ASSERT_GT(laid_out_forms(), 0) << "the band pass read lays out no coupled-resonator form";
    ASSERT_TRUE(Main->read_filter_file(low_file)) << Main->design_read_refusal;
    EXPECT_EQ(laid_out_forms(), 0);
    EXPECT_EQ(records_beside_no_form_not_cleared(), std::vector<std::string>{});
    // A run again on the low pass read leaves them so.
    draw();
    EXPECT_EQ(records_beside_no_form_not_cleared(), std::vector<std::string>{});
    Main->CloseResultWindows();
    ASSERT_TRUE(Main->read_filter_file(band_file)) << Main->design_read_refusal;
    EXPECT_GT(laid_out_forms(), 0);
    EXPECT_EQ(records_beside_no_form_not_cleared(), std::vector<std::string>{});
    Main->CloseResultWindows();
}

// The counted part of a sectioned form as text: its count, valid and form marks, gain, and per
// section the two polynomials with the pole and zero frequencies and qualities.
std::string counted_sections(const polyml& m) {
    std::ostringstream out;
    out.precision(21);
    out << "npol " << m.npol << " val " << int(m.val) << " repr " << int(m.repr) << " sum " << int(m.sumvsprod)
        << " k " << m.k << "\n";
    for (int i = 0; i <= std::min(m.npol, polyml::max_section); ++i) {
        const polys2l& s = m.section[i];
        out << i << ":";
        for (const polysl* p : {&s.num, &s.den}) {
            out << " [" << p->or << "]";
            for (int j = 0; j <= std::min(p->or, polysl::max_order); ++j) out << " " << p->co[j];
        }
        out << " Q " << m.Q[i] << " wo " << m.wo[i] << " Qn " << m.Qn[i] << " wn " << m.wn[i] << "\n";
    }
    return out.str();
}

std::time_t held_clock() { return 1797000000; }

// A short design run after a long one through "Transfer Function" counts, shows and saves the
// sections it counts, shows and saves when it is run without it: no section of the long design
// stays in the window's forms, the design's own, the texts the window lists for each form or the
// file. The long designs hold 10 and 20 sections per form (the band pass's placed above the count
// before they are moved down).
TEST_F(DesignReaderTest, NothingOfALongerDesignStaysInTheTransferFunctionForms) {
    const transfer_clock_fn clock = transfer_clock;
    transfer_clock = &held_clock;
    struct clock_back {
        transfer_clock_fn fn;
        ~clock_back() { transfer_clock = fn; }
    } restore{clock};
    struct entries {
        const char* type;
        const char* cls;
        const char* order;
        const char* ripple;
        const char* f1;
        const char* f2;  // band width of a band pass
    };
    struct sequence {
        entries longer, shorter;
        int long_count, short_count;
    };
    const sequence sequences[] = {
        {{"Chebyshev I", "Band Pass", "10", "0.1", "100e6", "20e6"}, {"Chebyshev I", "Low Pass", "3", "0.2", "50e6", ""}, 10, 2},
        {{"Elliptic", "Low Pass", "20", "0.5", "10e6", ""}, {"Elliptic", "Low Pass", "5", "0.5", "10e6", ""}, 10, 3},
        {{"Elliptic", "Band Pass", "20", "0.5", "100e6", "20e6"}, {"Elliptic", "Band Pass", "5", "0.5", "100e6", "20e6"}, 20, 5},
    };
    const auto enter = [](const entries& e) {
        choose("FilType", e.type);
        choose("HiLoPass", e.cls);
        text("Order", e.order);
        text("Ripple", e.ripple);
        text("F1", e.f1);
        if (*e.f2 != '\0') text("F2", e.f2);
        // The stop-band ratio too (in both of its boxes): a run settles its own.
        text("F3", "1.5");
        text("F3a", "1.5");
    };
    const auto run = []() -> TGSfunc* {
        Main->RefreshControls();
        Main->Sdomain->Click();
        Application()->ProcessMessages();
        return GSfunc.get();
    };
    const auto forms = [](TGSfunc* w) {
        std::string out;
        const TGSfunc::records r = w->rec();
        for (const polyml* m : {r.gsmplcl, r.gsmslcl, r.gsprotomp, r.gsprotoms, &gsmplcl, &gsmslcl, &gsmp, &gsms,
                                &gsprotomp, &gsprotoms})
            out += counted_sections(*m);
        return out;
    };
    // What the window lists for its cascade, parallel and standard forms (the last the one it
    // shows at first, so that it is left showing what it showed).
    const auto listings = [](TGSfunc* w) {
        std::string out;
        for (void (TGSfunc::*form)(TObject*) : {&TGSfunc::CascClick, &TGSfunc::ParaClick, &TGSfunc::StanClick}) {
            (w->*form)(nullptr);
            w->vectorClick(nullptr);
            Application()->ProcessMessages();
            out += w->Data->Text() + "\n--\n";
        }
        return out;
    };

    for (const sequence& q : sequences) {
        SCOPED_TRACE(std::string(q.longer.type) + " " + q.longer.cls + " " + q.longer.order + " then " +
                     q.shorter.cls + " " + q.shorter.order);
        // Both runs start with the window shown once on the start-up design (three sections), so
        // that the window's own state is the same in both.
        restart();
        ASSERT_NE(run(), nullptr);
        enter(q.longer);
        TGSfunc* w = run();
        ASSERT_TRUE(w != nullptr && w->Visible());
        ASSERT_EQ(w->rec().gsmplcl->npol, q.long_count);
        ASSERT_EQ(w->rec().gsmslcl->npol, q.long_count);
        // The form the window shows for it (the cascade where the standard form cannot hold it):
        // the window of the other run is put in the same form.
        const int long_form = w->rec().gslcl->param.Sform;
        enter(q.shorter);
        w = run();
        ASSERT_TRUE(w != nullptr);
        ASSERT_EQ(w->rec().gsmplcl->npol, q.short_count);
        const std::string after_long = forms(w);
        const std::string texts_after_long = listings(w);
        const std::string file_after_long = current_design_text(*Main);
        Main->CloseResultWindows();

        // The same entries, the short design run without the long one.
        restart();
        w = run();
        ASSERT_NE(w, nullptr);
        (w->*(long_form == 2 ? &TGSfunc::CascClick : long_form == 3 ? &TGSfunc::ParaClick : &TGSfunc::StanClick))(nullptr);
        enter(q.longer);
        enter(q.shorter);
        w = run();
        ASSERT_TRUE(w != nullptr);
        const std::string alone = forms(w);
        const std::string texts_alone = listings(w);
        const std::string file_alone = current_design_text(*Main);
        Main->CloseResultWindows();
        EXPECT_TRUE(after_long == alone) << difference(after_long, alone);
        EXPECT_TRUE(file_after_long == file_alone) << difference(file_after_long, file_alone);
        EXPECT_TRUE(texts_after_long == texts_alone) << difference(texts_after_long, texts_alone);
        EXPECT_NE(texts_alone.find("Term"), std::string::npos) << texts_alone;
    }
}

// The digits the Transfer Function window shows are the ones the design file keeps, on its first
// showing (where the start-up's empty digits are shown as 4) as on a later one, typed ones too, and
// a file reads back into the window with the digits it was saved with.
TEST_F(DesignReaderTest, TheDesignFileKeepsTheDigitsTheTransferFunctionWindowShows) {
    const auto kept_digits = [](const std::string& file) {
        const std::string key = "\ngslclsigdig=";
        const std::size_t at = file.find(key);
        return at == std::string::npos ? std::string("(none)") : file.substr(at + key.size(), file.find('\n', at + 1) - at - key.size());
    };
    const auto show = []() -> TGSfunc* {
        Main->RefreshControls();
        Main->Sdomain->Click();
        Application()->ProcessMessages();
        return GSfunc.get();
    };
    restart();
    for (const char* showing : {"first", "second"}) {
        SCOPED_TRACE(std::string(showing) + " showing");
        TGSfunc* w = show();
        ASSERT_TRUE(w != nullptr && w->Visible());
        EXPECT_EQ(w->SigDig->Text(), "4");
        EXPECT_EQ(kept_digits(current_design_text(*Main)), "4");
    }
    // Typed digits are kept too, and a file holding them shows them again.
    GSfunc->SigDig->SetText("7");
    Application()->ProcessMessages();
    const std::string file = current_design_text(*Main);
    EXPECT_EQ(kept_digits(file), "7");
    Main->CloseResultWindows();
    restart();
    ASSERT_TRUE(Main->read_filter_file(file));
    TGSfunc* w = show();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->SigDig->Text(), "7");
    Main->CloseResultWindows();
    // A file written before kept the start-up's 1 there beside the shown digits: it still reads,
    // and shows the digits its window showed.
    std::string older = file;
    const std::size_t at = older.find("\ngslclsigdig=7\n");
    ASSERT_NE(at, std::string::npos);
    older.replace(at, 15, "\ngslclsigdig=1\n");
    restart();
    ASSERT_TRUE(Main->read_filter_file(older));
    w = show();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->SigDig->Text(), "7");
    EXPECT_EQ(kept_digits(current_design_text(*Main)), "7");
    Main->CloseResultWindows();
}

// The zeros dialog after an open: the loaded zeros in the boxes the file left empty, a box the
// file filled keeps its text, and every sequence box shows the loaded sequence number.
TEST_F(DesignReaderTest, TheZerosDialogShowsTheLoadedZeros) {
    choose("FilType", "Elliptic");
    Main->RefreshControls();
    // The boxes first: an edit of a box re-reads the zeros from the boxes.
    AddZeros->ZeroFormat->SetItemIndex(0);
    AddZeros->Zero[3]->SetText("4.000");
    AddZeros->Seq[3]->SetText("2");
    zeros.or = zerosraw.or = 3;
    zeros.co[1] = zerosraw.co[1] = -2;
    zeros.co[2] = zerosraw.co[2] = -1;
    zeros.co[52] = zerosraw.co[52] = -3;
    zeros.co[3] = zerosraw.co[3] = 4;
    zeross = zeros;
    iseq[3] = 5;
    const std::string saved = current_design_text(*Main);
    restart();
    ASSERT_TRUE(Main->read_filter_file(saved));
    EXPECT_EQ(AddZeros->Zero[1]->Text(), "2 RE");
    EXPECT_EQ(AddZeros->Zero[2]->Text(), "1, 3");
    EXPECT_EQ(AddZeros->Zero[3]->Text(), "4.000");
    EXPECT_EQ(AddZeros->Zero[4]->Text(), "");
    EXPECT_EQ(AddZeros->Seq[3]->Text(), "5");
    EXPECT_EQ(AddZeros->Seq[1]->Text(), "0");
    EXPECT_EQ(zeros.or, 3);
}

// A ripple saved as return loss opens as the same ripple: the design takes its attenuation, and
// a program that shows attenuation shows it converted; one of the same definition keeps the text.
TEST_F(DesignReaderTest, ARippleSavedAsReturnLossOpensAsTheSameRipple) {
    choose("FilType", "Chebyshev I");
    Main->RefreshControls();
    const std::string today = current_design_text(*Main);
    const std::uint8_t own = lpasslossin;
    for (std::uint8_t program : {0, 1}) {
        SCOPED_TRACE(program ? "program shows return loss" : "program shows attenuation");
        restart();
        lpasslossin = program;
        std::string file = older_file(today, {{"Ripple", "20"}});
        file.insert(file.find("\nRipple="), "\nlpasslossin=1");
        ASSERT_TRUE(Main->read_filter_file(file));
        EXPECT_NEAR(static_cast<double>(dbrip), 10 * std::log10(0.99), 1e-12);
        const std::string shown = main_window_control<TControl>("Ripple")->Text();
        if (program) {
            EXPECT_EQ(shown, "20");
        } else {
            EXPECT_EQ(shown, "43.65 m");
            EXPECT_NEAR(static_cast<double>(parse_value(shown)), -10 * std::log10(0.99), 5e-6);  // 4 digits
        }
    }
    lpasslossin = own;
}

// ---- whole files of older versions ---------------------------------------------------------------

namespace {

// One hand-made design, written as each older version wrote it (its header lines, or none),
// through the real reader: the type lists' items, the element kinds, the series-first and saved
// loss flags of the circuit in slot 1 and the s-plane's graph kind come out as the upgrades of
// that age make them. The body holds "FilterType=4", "DigType=2", "FIRType=5", a two-element
// circuit with kinds 2 and 3 (a kind every numbering has: today's capacitor and inductor, an
// older writer's resistor and compound), "lserfirst" and "lres" set (no "lares", no default circuit) and an
// s-plane record of kind 1.
TEST_F(DesignReaderTest, OldVersionFilesComeOutUpgradedAsTheirAgeAsks) {
    std::ifstream in(std::string(CALVERA_DESIGN_CORPUS) + "/lumped_butterworth_low_pass.ftr", std::ios::binary);
    const std::string base((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(base.empty());
    std::string body;
    for (const std::string& line : lines_of(base)) {
        if (line.rfind("Calvera=", 0) == 0 || line.rfind("Minor=", 0) == 0) continue;
        if (line.rfind("FilterType=", 0) == 0) body += "FilterType=4\n";
        else if (line.rfind("DigType=", 0) == 0) body += "DigType=2\n";
        else if (line.rfind("FIRType=", 0) == 0) body += "FIRType=5\n";
        else body += line + "\n";
    }
    body += "CIR1=2\ncirval=1\ncirlserfirst=1\ncirlres=1\ncirtyp[1]=2\ncirori[1]=1\ncirsiz[1]=1e-6\ncirtyp[2]=3\ncirori[2]=0\n"
            "cirsiz[2]=50\ncirend=\n"
            "gsplaneval=1\ngsplanetype=1\n";
    struct row {
        const char* header;    // the lines before the body
        int filter_type;       // "Filter Type" items 3 … 10 one down: header, version <= 10, minor < 33
        int digital;           // before 6 the file's index is one up; then items 2 … one down up to 8.1 minor 21
        int fir_type;          // types 5 … one down: header, version < 7.1
        int kind1, kind2;      // kinds 0 … 4 become 2 … 6: header, version < 10 or 10 with minor <= 29
        int series_first;      // from the default circuit's first orientation: header, version < 11;
                               // from 8.1 on the default circuit is first copied from the circuit
                               // (orientation 1), before that the file's missing one has 0
        int saved_loss;        // "lares" from "lres": header, version <= 8.1
        int plane_kind;        // the pole-zero records become kind 4: header, version < 8
    };
    const row rows[] = {
        {"", 4, 2, 5, 2, 3, 1, 0, 1},
        {"Calvera=5.1\nMinor=0\n", 5, 4, 6, 4, 5, 0, 1, 4},
        {"Calvera=7.1\nMinor=10\n", 5, 3, 5, 4, 5, 0, 1, 4},
        {"Calvera=8.1\nMinor=18\n", 5, 3, 5, 4, 5, 1, 1, 1},
        {"Calvera=10\nMinor=29\n", 5, 2, 5, 4, 5, 1, 0, 1},
        {"Calvera=11\nMinor=0\n", 4, 2, 5, 2, 3, 1, 0, 1},
        {"Calvera=12.2\nMinor=7\n", 4, 2, 5, 2, 3, 1, 0, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(*r.header ? r.header : "no header");
        restart();
        ASSERT_TRUE(Main->read_filter_file(std::string(r.header) + body));
        EXPECT_EQ(Main->FilType->ItemIndex(), r.filter_type);
        EXPECT_EQ(Main->Digital->ItemIndex(), r.digital);
        EXPECT_EQ(Main->FIRType->ItemIndex(), r.fir_type);
        EXPECT_EQ(cir[1].typ[1], r.kind1);
        EXPECT_EQ(cir[1].typ[2], r.kind2);
        EXPECT_EQ(cir[1].lserfirst, r.series_first);
        EXPECT_EQ(cir[1].lares, r.saved_loss);
        EXPECT_EQ(gsplane.type, r.plane_kind);
        EXPECT_EQ(Main->Order->Text(), "7");
    }
}

// A distributed design opened from its file shows the line page it was saved from: the saved
// topology with that topology's options shown and ticked as they were (not those of the list's
// first topology, which the page had before the file's was selected), and a new run of the
// synthesis on it lays out the saved line. The rows take each class's topologies whose options
// differ from the first one's: the band pass resonator forms (an interdigital one also with its
// wide-band option, which shows the pinned box in place of the tapped one), the low pass stepped
// lines and the band stop's spaced stubs. A row's entries make it a design the page delivers
// (on the page's substrate, or the thinner or lower-permittivity one given).
TEST_F(DesignReaderTest, AnOpenedLineDesignShowsItsTopologysOptionsAndSynthesisesTheSavedLine) {
    struct row {
        const char* filter_class;
        const char* topology;
        std::vector<std::pair<const char*, bool>> boxes;
        std::vector<std::pair<const char*, const char*>> entries;
    };
    const std::vector<row> rows = {
        {"Band Pass", "Interdigital", {}},
        {"Band Pass", "Interdigital", {{"ETWideBand", true}}},
        {"Band Pass", "Hairpin", {}},
        {"Band Pass", "Hairpin", {{"ETViaEnds", true}}},
        {"Band Pass", "Combline", {}, {{"F2", "50M"}}},
        {"Band Pass", "Parallel Edge Coupled", {}},
        {"Low Pass", "Stepped Impedance", {{"ETfixwid", false}, {"ETfixres", false}, {"ETSetAlias", true}},
         {{"Ripple", "0.5"}, {"Diel_Height", "0.635 mm"}, {"ETnull", "3G"}}},
        {"Band Stop", "Spaced Stubs", {}, {{"F2", "400M"}, {"Order", "3"}, {"ETVo", "4.4"}, {"Diel_Height", "1.6 mm"}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.filter_class) + " " + r.topology + (r.boxes.empty() ? "" : " with options"));
        restart();
        choose("FilImp", "Distrib");
        choose("FilType", "Chebyshev I");
        choose("HiLoPass", r.filter_class);
        text("Order", "5");
        auto* topology = main_window_control<TComboBox>("ETDistribTop");
        const int index = topology->Items()->IndexOf(r.topology);
        ASSERT_GT(index, 0) << r.topology;
        topology->SetItemIndex(index);
        Main->ETDistribTopChange(topology);
        for (auto [box, on] : r.boxes) {
            ASSERT_TRUE(main_window_control<TCheckBox>(box)->Visible()) << box;
            tick(box, on);
        }
        for (auto [edit, value] : r.entries) text(edit, value);
        RecordingNoticeSink notices;
        Main->DrawTrans->Click();
        Application()->ProcessMessages();
        TCirTline* w = Main->CirTlineWindows[1].get();
        ASSERT_NE(w, nullptr) << (notices.notices.empty() ? "" : notices.notices[0].line2);
        ASSERT_EQ(w->trn().val, 1);
        const auto synthesised = std::make_unique<transline>(w->trn());
        const std::map<std::string, std::string> page = line_page_shown();
        const std::string saved = current_design_text(*Main);

        restart();
        ASSERT_TRUE(Main->read_filter_file(saved));
        Application()->ProcessMessages();
        EXPECT_EQ(page_difference(page, line_page_shown()), "");
        const std::string opened = current_design_text(*Main);
        EXPECT_TRUE(saved == opened) << difference(saved, opened);

        // The synthesis run again on the opened design, as after an edit of the page.
        Main->ClearLineResults();
        Main->DrawTrans->Click();
        Application()->ProcessMessages();
        w = Main->CirTlineWindows[1].get();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->trn().val, 1);
        EXPECT_EQ(line_difference(*synthesised, w->trn()), "");
        EXPECT_EQ(page_difference(page, line_page_shown()), "");
        Main->CloseResultWindows();
    }
}

}  // namespace

}  // namespace design_file_reader_test_file

// The optimisation goals of a lumped export between unequal terminations, through the real
// windows: a design made with "Synthesize Filter", its circuit window's "Tavik Setup", the
// page's "Append to Tavik" into the program's document host, and the project file and netlist
// that host writes. An independent check (tools/host_passband_goal_check.py) runs ngspice on
// the netlist as written and holds every S(2,1) and S(1,1) goal of the project file against it:
// each is met (within 1e-3 dB) and comes within 1e-3 dB of the response, so a goal neither asks
// more than the exported ladder gives nor says nothing about it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/connection.h"
#include "host/document_host.h"
#include "host/guid.h"
#include "../commands/lumped_design_support.h"
#include "../main_window/refresh_test_support.h"
#include "support/ngspice_run.h"
#include "support/reference_server.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/commands/passive_command.h"
#include "ui/host_export/orvex_page.h"
#include "ui/main_window/main_window.h"

namespace {

namespace fs = std::filesystem;

struct terminated_row {
    const char* label;
    const char* kind;  // "Low Pass", "High Pass", "Band Pass"
    const char* type;  // "Butterworth", "Chebyshev I"
    int order;
    std::vector<double> zeros;  // added transmission zeros, as the zero list holds them
    const char* rl;             // the load behind a 50 ohm source
    double s21;                 // the ladder's worst pass-band S(2,1) in ngspice (dB)
};

// What the check printed for one goal.
struct checked_goal {
    std::string line;
    double margin = 0, level = 0;
};

class TerminatedGoalExportTest : public LumpedDesignTest {
protected:
    void SetUp() override {
        LumpedDesignTest::SetUp();
        kept_minf_ = minf;
        kept_maxf_ = maxf;
        documents_ = fs::path(folder_.path()) / "documents";
    }
    void TearDown() override {
        calvera::host::set_host_instance_id(calvera::guid{});
        Main->host_instance_known = false;
        minf = kept_minf_;
        maxf = kept_maxf_;
        std::error_code ignored;
        fs::remove_all(documents_, ignored);
        LumpedDesignTest::TearDown();
    }
    void design(const terminated_row& t) {
        click(m->RadHz, "Hertz");
        click(m->FilImp, "Lumped");
        click(m->FilType, t.type);
        click(m->HiLoPass, t.kind);
        m->RefreshControls();
        type_text(m->Order, std::to_string(t.order));
        const bool band = std::string(t.kind).find("Band") == 0;
        type_text(m->F1, "1e9");
        if (band) type_text(m->F2, "4e8");
        if (m->Ripple->Visible()) type_text(m->Ripple, "0.5");
        type_text(m->GenResistor, "50");
        type_text(m->LoadResistor, t.rl);
        zeros.or = 0;
        int k = 0;
        for (double z : t.zeros) set_zero(++k, z, 0);
        m->RefreshControls();
        gs.val = 0;
    }
    // The design's first lumped window through "Tavik Setup" and "Append to Tavik" into the
    // document host; the project file and the netlist it wrote.
    std::pair<fs::path, fs::path> export_first_window(bool goals_offered = true) {
        sink_.notices.clear();
        m->DrawCircuit->Click();
        Application()->ProcessMessages();
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " | " << n.line1 << " | " << n.line2;
        TCirDraw* w = nullptr;
        for (int s = 1; s < passive_slots && w == nullptr; ++s) {
            TCirDraw* v = Main->CirDrawWindows[static_cast<std::size_t>(s)].get();
            if (v != nullptr && v->Visible()) w = v;
        }
        if (w == nullptr) {
            ADD_FAILURE() << "no circuit window";
            return {};
        }
        minf = 2 * M_PI * 1e8;
        maxf = 2 * M_PI * 1e10;
        calvera::host::document_host* host = calvera::host::install_document_host(documents_.string());
        if (host == nullptr) {
            ADD_FAILURE() << "no document host";
            return {};
        }
        host->host().load(calvera::host::recorded_document{});
        calvera::host::set_host_instance_id(*calvera::parse_guid(calvera::host::host_class_id));
        Main->host_instance_known = true;
        int i = w->ExportFil->Items()->Count() - 1;
        while (i >= 0 && w->ExportFil->Items()->Strings(i) != "Tavik Setup") --i;
        if (i < 0) {
            ADD_FAILURE() << "no Tavik Setup";
            return {};
        }
        w->ExportFil->SetItemIndex(i);
        w->ExportFilChange(w->ExportFil);
        if (!(w->OrvexPage && w->OrvexPage->Visible())) {
            ADD_FAILURE() << "the export page did not open";
            return {};
        }
        EXPECT_EQ(w->OrvexPage->Tavikoptgoals->Visible(), goals_offered);
        EXPECT_TRUE(w->OrvexPage->Tavikoptgoals->Checked());
        w->OrvexPage->TavikOKClick(w->OrvexPage->TavikOK);
        w->OrvexPage->Close();
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " | " << n.line1 << " | " << n.line2;
        const fs::path folder = fs::path(host->folder());
        return {folder / calvera::host::project_file_name, folder / "Pellarin Filter.cir"};
    }
    // The design's first line window through "Tavik Setup" and "Append to Tavik".
    std::pair<fs::path, fs::path> export_first_line_window() {
        sink_.notices.clear();
        m->DrawTrans->Click();
        Application()->ProcessMessages();
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " | " << n.line1 << " | " << n.line2;
        TCirTline* w = nullptr;
        for (std::size_t s = 1; s < Main->CirTlineWindows.size() && w == nullptr; ++s) {
            TCirTline* v = Main->CirTlineWindows[s].get();
            if (v != nullptr && v->Visible()) w = v;
        }
        if (w == nullptr) {
            ADD_FAILURE() << "no line window";
            return {};
        }
        minf = 2 * M_PI * 1e7;
        maxf = 2 * M_PI * 1e10;
        calvera::host::document_host* host = calvera::host::install_document_host(documents_.string());
        if (host == nullptr) {
            ADD_FAILURE() << "no document host";
            return {};
        }
        host->host().load(calvera::host::recorded_document{});
        calvera::host::set_host_instance_id(*calvera::parse_guid(calvera::host::host_class_id));
        Main->host_instance_known = true;
        const int i = w->ExportFil->Items()->IndexOf("Tavik Setup");
        if (i < 0) {
            ADD_FAILURE() << "no Tavik Setup";
            return {};
        }
        w->ExportFil->SetItemIndex(i);
        w->ExportFilChange(w->ExportFil);
        if (!(w->OrvexPage && w->OrvexPage->Visible())) {
            ADD_FAILURE() << "the export page did not open";
            return {};
        }
        EXPECT_TRUE(w->OrvexPage->Tavikoptgoals->Visible());
        w->OrvexPage->TavikOKClick(w->OrvexPage->TavikOK);
        w->OrvexPage->Close();
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " | " << n.line1 << " | " << n.line2;
        const fs::path folder = fs::path(host->folder());
        return {folder / calvera::host::project_file_name, folder / "Pellarin Filter.cir"};
    }
    // The independent check on the written files; its exit status and one entry per goal.
    int check(const std::pair<fs::path, fs::path>& files, std::vector<checked_goal>& goals) {
        // The check, loaded once for the shard.
        static calvera::testing::reference_server server(CALVERA_HOST_GOAL_CHECK);
        const calvera::testing::reference_answer answer =
            server.ask({"--touch", "0.001", files.first.string(), files.second.string()});
        const int status = answer.status;
        const std::string& text = answer.out;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t at = line.find("margin ");
            if (line.rfind("DB(", 0) != 0 || at == std::string::npos) continue;
            const std::size_t level = line.find(" level ");
            goals.push_back({line, std::stod(line.substr(at + 7)), std::stod(line.substr(level + 7))});
        }
        // The check's error stream is the test's own.
        if (status != 0) ADD_FAILURE() << text;
        return status;
    }
    calvera::testing::temp_folder folder_;
    fs::path documents_;
    double kept_minf_ = 0, kept_maxf_ = 0;
};

// Added zeros between unequal terminations: the pass and stop goals carry the level the ladder
// really passes between its own source and load.
TEST_F(TerminatedGoalExportTest, AddedZeroGoalsMeetAndTouchTheExportedLadder) {
    const terminated_row rows[] = {
        {"Chebyshev I 5 low pass, zero 1.5, 50 to 25", "Low Pass", "Chebyshev I", 5, {1.5}, "25", -1.01153},
        {"Chebyshev I 5 low pass, zero 1.5, 50 to 75", "Low Pass", "Chebyshev I", 5, {1.5}, "75", -0.677288},
        {"Chebyshev I 5 low pass, zero 1.5, 50 to 200", "Low Pass", "Chebyshev I", 5, {1.5}, "200", -2.4382},
        {"Chebyshev I 4 low pass, zero 2, 50 to 200", "Low Pass", "Chebyshev I", 4, {2}, "200", -2.4382},
        {"Butterworth 5 low pass, zeros 1.8 and 3, 50 to 75", "Low Pass", "Butterworth", 5, {1.8, 3}, "75", -3.18759},
        {"Chebyshev I 5 high pass, zero 1.5, 50 to 25", "High Pass", "Chebyshev I", 5, {1.5}, "25", -1.01153},
        {"Chebyshev I 5 high pass, zero 1.5, 50 to 75", "High Pass", "Chebyshev I", 5, {1.5}, "75", -0.677288},
        {"Chebyshev I 5 high pass, zero 1.5, 50 to 200", "High Pass", "Chebyshev I", 5, {1.5}, "200", -2.4382},
        {"Butterworth 5 high pass, zero 2, 50 to 25", "High Pass", "Butterworth", 5, {2}, "25", -3.52183},
        {"Chebyshev I 5 band pass, zero 1.5, 50 to 25", "Band Pass", "Chebyshev I", 5, {1.5}, "25", -1.01153},
        {"Chebyshev I 5 band pass, zero 1.5, 50 to 75", "Band Pass", "Chebyshev I", 5, {1.5}, "75", -0.677288},
        {"Chebyshev I 5 band pass, zero 1.5, 50 to 200", "Band Pass", "Chebyshev I", 5, {1.5}, "200", -2.4382},
        {"Butterworth 6 band pass, zero 2, 50 to 75", "Band Pass", "Butterworth", 6, {2}, "75", -3.18759},
    };
    for (const terminated_row& t : rows) {
        SCOPED_TRACE(t.label);
        ASSERT_NO_FATAL_FAILURE(design(t));
        const auto files = export_first_window();
        ASSERT_TRUE(fs::exists(files.first));
        ASSERT_TRUE(fs::exists(files.second));
        std::vector<checked_goal> goals;
        check(files, goals);
        int s21 = 0;
        for (const checked_goal& g : goals) {
            std::printf("[ goals ] %s: %s\n", t.label, g.line.c_str());
            if (g.line.rfind("DB(|S(2,1)|) kind 2", 0) != 0) continue;
            ++s21;
            EXPECT_NEAR(g.level, t.s21, 1e-5) << g.line;
        }
        EXPECT_EQ(s21, 1) << "one pass-band goal";
        EXPECT_EQ(goals.size(), 2u) << "the pass band's S(2,1) and S(1,1) goals";
    }
}

// A lumped diplexer's channel window holds its channel alone, built for an ideal source (the
// common port's junction is what terminates it): the page offers no goals for it and the
// project file carries none. In ngspice its netlist as written (a 1e-9 ohm port 1) passes the
// whole source voltage to the load at low frequencies, yet S(2,1) referred to the two ports is
// -100.97 dB there and |S(1,1)| is 0 dB everywhere: a pass goal at the channel's own level
// would be one the exported channel misses across its whole band.
TEST_F(TerminatedGoalExportTest, DiplexerChannelsExportWithoutGoals) {
    for (const char* type : {"Butterworth", "Chebyshev I"}) {
        SCOPED_TRACE(type);
        const terminated_row t{"Diplexer 1", "Diplexer 1", type, 5, {}, "50", 0};
        ASSERT_NO_FATAL_FAILURE(design(t));
        ASSERT_TRUE(m->DipType->Visible());
        m->DipType->SetItemIndex(0);
        m->RefreshControls();
        if (m->BWd->Visible()) type_text(m->BWd, "8e8");
        gs.val = 0;
        const auto files = export_first_window(false);
        ASSERT_TRUE(fs::exists(files.first));
        ASSERT_TRUE(fs::exists(files.second));
        std::ifstream in(files.first);
        std::string line;
        int elements = 0;
        while (std::getline(in, line)) {
            EXPECT_NE(line.rfind("goal ", 0), 0u) << line;
            if (line.find("element ") != std::string::npos) ++elements;
        }
        EXPECT_GT(elements, 0) << "the channel's ladder is exported";
        std::vector<checked_goal> goals;
        EXPECT_EQ(check(files, goals), 0);
        EXPECT_TRUE(goals.empty());
    }
}

// The flat goals of line filters (ideal RGLC lines, run as LTRA lines in ngspice) at 1 GHz,
// 50 ohm. A line filter's response is not its prototype's: its bands repeat and its frequency
// axis is warped. Each flat goal now ends where the filter leaves its band, at the design's
// level where the filter reaches it and at its own worst level where it does not, and every
// flat goal is met and touches the filter within 1e-3 dB in ngspice. The rows give each flat
// goal as measurement, kind, range (Hz) and level (dB), as the check printed them.
//
// From the distributed page: a Butterworth 5 high pass (with an added zero at 1.5, and without)
// whose stubs are an eighth of a wave at 1 GHz passes only up to about 2 GHz in ngspice (-3.2 dB
// at 2 GHz, -73 dB at 4 GHz); its pass goals ran to 10 GHz. The elliptic and Chebyshev II
// designs (stop ratio 1.5, quarter wave at 4 GHz) are refused on the distributed page at its
// defaults by the band-edge check, so they are realised from the lumped design through the
// distributed synthesis command, pressed in code: ngspice finds that band pass back at 0 dB at
// 1.602 GHz (Chebyshev II: 1.804 GHz) and that high pass stopping again from 3.0 GHz. Before,
// the band pass asked for -50.61 dB up to 12.26 GHz (missed by 50.6 dB at 10.84 GHz) and below
// 326.2 MHz, where the filter reaches -34.26 dB (missed by 16.3 dB); the high pass's S(1,1) goal
// ran to 10 GHz (missed by 9.64 dB at 7.27 GHz).
struct line_goal {
    const char* measurement;
    int kind;
    double from, to, level;
};
struct line_row {
    const char* label;
    const char* kind;
    const char* type;
    bool page;                 // from the distributed page, else realised from the lumped design
    std::vector<double> zeros;  // added zeros
    std::vector<line_goal> goals;
    const char* quarter_wave = nullptr;  // "1/4 Len Freq" typed on the page, else its own
};

TEST_F(TerminatedGoalExportTest, LineFilterFlatGoalsEndWhereTheFilterLeavesItsBand) {
    const line_row rows[] = {
        // At the page's own 1/4 Len Freq (twice the cut-off) its pass band ended at 1.96 GHz, short
        // of the quarter wave, and it is refused; the refusal names 6 GHz, where the filter holds
        // its edge loss (-3.432 dB with the zero) over the whole export range.
        {"Butterworth 5 high pass, zero 1.5", "High Pass", "Butterworth", true, {1.5},
         {{"DB(|S(2,1)|)", 2, 1e9, 1e10, -3.43206}, {"DB(|S(1,1)|)", 1, 1e9, 1e10, -2.62589}}, "6G"},
        // The same at the page's own 1/4 Len Freq: the Butterworth's lines lose 2.18 dB at the
        // quarter wave where the design loses 0.004 dB, and the refusal names 6 GHz; there its
        // pass band runs beyond 10 GHz, the Chebyshev's return loss falling to 1.28 dB by then.
        {"Butterworth 5 high pass", "High Pass", "Butterworth", true, {}, {{"DB(|S(1,1)|)", 1, 1e9, 1e10, -3.0103}}, "6G"},
        {"Chebyshev I 5 high pass", "High Pass", "Chebyshev I", true, {}, {{"DB(|S(1,1)|)", 1, 1e9, 1e10, -1.27674}}, "6G"},
        {"Elliptic 5 low pass", "Low Pass", "Elliptic", false, {},
         {{"DB(|S(2,1)|)", 1, 1.5e9, 2e9, -50.6071}, {"DB(|S(1,1)|)", 1, 0, 1e9, -9.63574}}},
        {"Chebyshev II 5 low pass", "Low Pass", "Chebyshev II", false, {},
         {{"DB(|S(2,1)|)", 1, 1.5e9, 2e9, -35.7787}, {"DB(|S(1,1)|)", 1, 0, 1e9, -3.0103}}},
        {"Elliptic 5 high pass", "High Pass", "Elliptic", false, {},
         {{"DB(|S(2,1)|)", 1, 0, 6.66667e8, -50.6071}, {"DB(|S(1,1)|)", 1, 1e9, 2.99951e9, -9.63574}}},
        {"Elliptic 5 band pass", "Band Pass", "Elliptic", false, {},
         {{"DB(|S(2,1)|)", 1, 0, 3.26209e8, -34.2574},
          {"DB(|S(2,1)|)", 1, 1.22621e9, 1.46196e9, -50.6071},
          {"DB(|S(1,1)|)", 1, 4e8, 1e9, -9.63574}}},
        {"Chebyshev II 5 band pass", "Band Pass", "Chebyshev II", false, {},
         {{"DB(|S(2,1)|)", 1, 0, 3.26209e8, -23.0477},
          {"DB(|S(2,1)|)", 1, 1.22621e9, 1.46196e9, -35.7787},
          {"DB(|S(1,1)|)", 1, 4e8, 1e9, -3.0103}}},
    };
    for (const line_row& r : rows) {
        SCOPED_TRACE(r.label);
        const terminated_row t{r.label, r.kind, r.type, 5, r.zeros, "50", 0};
        ASSERT_NO_FATAL_FAILURE(design(t));
        if (r.page) click(m->FilImp, "Distrib");
        m->PhysType->SetItemIndex(0);  // RGLC: ideal lines
        if (m->StopBand->Visible()) {
            select(m->StopBand, "Ratio");
            m->StopBandClick(m->StopBand);
        }
        if (m->F3->Visible()) type_text(m->F3, "1.5");
        m->RefreshControls();
        if (m->ETSetAlias->Visible()) {
            m->ETSetAlias->SetChecked(r.quarter_wave != nullptr);
            m->RefreshControls();
        }
        if (r.quarter_wave != nullptr) {
            ASSERT_TRUE(m->ETnull->Visible());
            m->ETnull->SetText(r.quarter_wave);
            m->RefreshControls();
        }
        gs.val = 0;
        const auto files = export_first_line_window();
        ASSERT_TRUE(fs::exists(files.first));
        ASSERT_TRUE(fs::exists(files.second));
        // The flat goals alone (the sloped chains follow the same analysis and are held elsewhere).
        const fs::path flat = fs::path(folder_.file("flat.txt"));
        {
            std::ifstream in(files.first);
            std::ofstream out(flat);
            std::string line;
            while (std::getline(in, line)) {
                if (line.rfind("goal ", 0) != 0) continue;
                std::istringstream words(line);
                std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
                if (w.size() > 4 && w[w.size() - 3] == w[w.size() - 4]) out << line << "\n";
            }
        }
        std::vector<checked_goal> goals;
        EXPECT_EQ(check({flat, files.second}, goals), 0);
        EXPECT_EQ(goals.size(), r.goals.size());
        if (goals.size() != r.goals.size()) continue;
        for (std::size_t i = 0; i < goals.size(); ++i) {
            SCOPED_TRACE(goals[i].line);
            const line_goal& e = r.goals[i];
            std::istringstream l(goals[i].line);
            std::string what, word, range;
            int kind = 0;
            l >> what >> word >> kind >> range;
            const std::size_t dots = range.find("..");
            const double from = std::stod(range.substr(0, dots)), to = std::stod(range.substr(dots + 2));
            EXPECT_EQ(what, e.measurement);
            EXPECT_EQ(kind, e.kind);
            EXPECT_NEAR(from, e.from, 1e-5 * e.to);
            EXPECT_NEAR(to, e.to, 1e-5 * e.to);
            EXPECT_NEAR(goals[i].level, e.level, 1e-3);
        }
    }
}

}  // namespace

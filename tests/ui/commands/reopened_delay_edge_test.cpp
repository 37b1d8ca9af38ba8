// A design file whose delay-type design asks a typed "Pass Band Atten" but whose stored ladders
// are the design's own 3 dB ones (what an earlier writer kept: its fits took the typed level in
// the entries, not in the ladder; the record reads the same). Reopened, each ladder keeps its
// values and its window says what it has at the pass-band edge, measured by ngspice on the
// window's netlist as written; a file whose ladders meet the typed level says nothing more.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/main_values.h"
#include "platform/atomic_file.h"
#include "synth/passive_run.h"
#include "ui/commands/design_file_commands.h"
#include "lumped_design_support.h"
#include "../canvas_audit_support.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/main_window/main_window.h"

namespace reopened_delay_edge_test_file {

// The lines under a window's summary that state a reopened ladder's edge level.
std::vector<std::string> edge_statements(TCirDraw& w) {
    std::vector<std::string> out;
    for (const canvas_audit::drawn_text& t : canvas_audit::texts_of(canvas_audit::painted(w)))
        if (t.text.rfind("Circuit Is ", 0) == 0) out.push_back(t.text);
    return out;
}

// The element-value lines of the circuit records ("cirsiz[3]=...").
bool value_line(const std::string& line) { return line.rfind("cirsiz[", 0) == 0 && line.find('=') != std::string::npos; }

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

class ReopenedDelayEdgeTest : public LumpedDesignTest {
protected:
    // Bessel low pass order 5 at 1 rad/s between 50 ohm with a typed attenuation, synthesised;
    // the design file's text.
    std::string designed_text(const char* atten) {
        click(m->FilImp, "Lumped");
        click(m->FilType, "Bessel");
        click(m->HiLoPass, "Low Pass");
        m->RefreshControls();
        if (m->BesEqui->Visible()) m->BesEqui->SetChecked(false);
        type_text(m->Order, "5");
        type_text(m->F1, "1");
        m->StandardCut->SetChecked(false);
        m->RefreshControls();
        type_text(m->CutOffAtten, atten);
        type_text(m->GenResistor, "50");
        type_text(m->LoadResistor, "50");
        m->RefreshControls();
        gs.val = 0;
        m->Sdomain->Click();
        Application()->ProcessMessages();
        EXPECT_EQ(gslcl.val, 1);
        m->DrawCircuit->Click();
        Application()->ProcessMessages();
        return calvera::ui::current_design_text(*m);
    }

    // ngspice's attenuation of window s's netlist at 1 rad/s (0 dB: half the source voltage).
    double ngspice_edge_db(int s) {
        const std::string text = window_netlist(s, ".AC LIN 3 0.159154943091895 0.318309886183791");
        std::vector<std::complex<double>> f, v;
        saved_node_response(text, f, v);
        for (std::size_t i = 0; i < f.size(); ++i)
            if (std::fabs(2 * M_PI * f[i].real() - 1) < 1e-9) return -20 * std::log10(std::abs(v[i]) / 0.5);
        ADD_FAILURE() << "no point at 1 rad/s\n" << text;
        return 0;
    }

    // Opens `text` as a design file; the visible lumped windows.
    std::vector<int> reopen(const std::string& text) {
        const std::string path = folder_.file("design.ftr");
        EXPECT_EQ(calvera::platform::write_file_atomically(path, text), "");
        EXPECT_TRUE(m->read_design_file(path));
        Application()->ProcessMessages();
        std::vector<int> shown;
        for (int s = 1; s < passive_slots; ++s)
            if (TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(s)].get(); w != nullptr && w->Visible())
                shown.push_back(s);
        return shown;
    }

    calvera::testing::temp_folder folder_;
};

TEST_F(ReopenedDelayEdgeTest, AReopenedLadderStatesWhatItHasAtTheEdge) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice is not installed";
    // The earlier writer's fit left the ladder at the half-power level whatever was typed.
    const std::string own = designed_text("3.0103");
    const std::string typed = designed_text("1");
    // The earlier writer's file: the typed design with the 3 dB design's element values.
    const std::vector<std::string> own_lines = lines_of(own), typed_lines = lines_of(typed);
    std::vector<std::string> own_values;
    for (const std::string& l : own_lines)
        if (value_line(l)) own_values.push_back(l);
    std::string earlier;
    std::size_t k = 0;
    for (const std::string& l : typed_lines) {
        if (value_line(l)) {
            ASSERT_LT(k, own_values.size());
            ASSERT_EQ(l.substr(0, l.find('=')), own_values[k].substr(0, own_values[k].find('='))) << "the same ladder";
            earlier += own_values[k++] + "\n";
        } else {
            earlier += l + "\n";
        }
    }
    ASSERT_EQ(k, own_values.size());
    ASSERT_GT(k, 0u);

    struct file_row {
        const char* name;
        const std::string* text;
        double edge_db;  // what the ladders have at 1 rad/s
        bool stated;
    };
    const file_row rows[] = {{"earlier writer", &earlier, 3.0103, true}, {"fitted ladders", &typed, 1.0, false}};
    for (const file_row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::vector<int> shown = reopen(*r.text);
        ASSERT_FALSE(shown.empty());
        for (int s : shown) {
            SCOPED_TRACE("window " + std::to_string(s));
            TCirDraw& w = *Main->CirDrawWindows[static_cast<std::size_t>(s)].get();
            const double spice = ngspice_edge_db(s);
            EXPECT_NEAR(spice, r.edge_db, 1e-3) << "the fixture's ladder";
            const std::vector<std::string> said = edge_statements(w);
            if (!r.stated) {
                EXPECT_TRUE(said.empty()) << said.front();
                continue;
            }
            ASSERT_EQ(said.size(), 1u);
            double got = 0, designed = 0;
            char tail[64] = {};
            ASSERT_EQ(std::sscanf(said[0].c_str(), "Circuit Is %lf dB Down at the Pass Band Edge Where %lf dB Is %63s",
                                  &got, &designed, tail),
                      3)
                << said[0];
            EXPECT_EQ(std::string(tail), "Designed");
            EXPECT_NEAR(got, spice, 0.0051) << "the stated level is ngspice's";
            EXPECT_EQ(designed, 1.0);
        }
    }
}

}  // namespace reopened_delay_edge_test_file

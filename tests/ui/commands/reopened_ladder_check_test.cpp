// A design file whose lumped ladder was changed by hand (a part line lost, a value edited) opens
// as written, and the window says at its foot that the ladder no longer gives its design's
// response: the synthesis's own closing check, run on the reopen. An untouched file says nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "file/line_grammar.h"
#include "numeric/number_text.h"
#include "platform/atomic_file.h"
#include "ui/commands/design_file_commands.h"
#include "lumped_design_support.h"
#include "support/ngspice_run.h"
#include "../canvas_audit_support.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/main_window/main_window.h"

namespace reopened_ladder_check_test_file {

constexpr const char* warning = "WARNING: Circuit Response Is Not Its Design's";

class ReopenedLadderCheckTest : public LumpedDesignTest {
protected:
    // An elliptic low pass of order 5 at 1 rad/s between 50 ohm, synthesised; the file's text.
    std::string designed_text() {
        click(m->FilImp, "Lumped");
        click(m->FilType, "Elliptic");
        click(m->HiLoPass, "Low Pass");
        m->RefreshControls();
        type_text(m->Order, "5");
        type_text(m->F1, "1");
        terminated_and_synthesised("50", "50");
        return calvera::ui::current_design_text(*m);
    }
    // Opens `text`; per shown lumped window, the warnings its foot writes.
    std::vector<std::vector<std::string>> reopen(const std::string& text) {
        const std::string path = folder_.file("design.ftr");
        EXPECT_EQ(calvera::platform::write_file_atomically(path, text), "");
        EXPECT_TRUE(m->read_design_file(path));
        Application()->ProcessMessages();
        std::vector<std::vector<std::string>> shown;
        for (int s = 1; s < passive_slots; ++s) {
            TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(s)].get();
            if (w == nullptr || !w->Visible()) continue;
            std::vector<std::string> said;
            for (const canvas_audit::drawn_text& t : canvas_audit::texts_of(canvas_audit::painted(*w)))
                if (t.text.rfind(warning, 0) == 0) said.push_back(t.text);
            shown.push_back(said);
        }
        return shown;
    }
    static std::string without_line(std::string text, const std::string& start) {
        const std::size_t at = text.find("\n" + start);
        EXPECT_NE(at, std::string::npos) << start;
        if (at == std::string::npos) return text;
        return text.erase(at + 1, text.find('\n', at + 1) - at);
    }
    calvera::testing::temp_folder folder_;
};

TEST_F(ReopenedLadderCheckTest, AChangedLadderSaysItIsNotItsDesigns) {
    const std::string own = designed_text();
    if (const char* dump = std::getenv("CALVERA_DUMP_DESIGN")) std::ofstream(dump) << own;
    {
        SCOPED_TRACE("untouched");
        const auto shown = reopen(own);
        ASSERT_FALSE(shown.empty());
        for (const auto& said : shown) EXPECT_TRUE(said.empty()) << said.front();
    }
    std::ifstream in(std::string(CALVERA_TEST_DATA_DIR) + "/ui/elliptic_trap_capacitor_lost.ftr", std::ios::binary);
    const std::string lost((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(lost.empty());
    // A value edited by hand: the first plain part half as large again.
    std::string edited = own;
    const std::size_t at = edited.find("\ncirsiz[1]=");
    ASSERT_NE(at, std::string::npos);
    const std::size_t from = at + std::string("\ncirsiz[1]=").size(), to = edited.find('\n', from);
    edited.replace(from, to - from, value_to_trimmed_text(1.5L * calvera::file::parse_ext(edited.substr(from, to - from)), 20));
    const std::pair<const char*, const std::string*> cases[] = {{"a trap capacitor's line lost", &lost},
                                                                {"a part edited", &edited}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const auto shown = reopen(*c.second);
        ASSERT_FALSE(shown.empty());
        int warned = 0;
        for (const auto& said : shown) {
            if (said.empty()) continue;
            ++warned;
            double db = 0;
            EXPECT_EQ(std::sscanf(said[0].c_str(), "WARNING: Circuit Response Is Not Its Design's: Off by %lf dB", &db), 1)
                << said[0];
            EXPECT_GT(db, 0.1) << said[0];
        }
        EXPECT_GE(warned, 1);
    }
}

}  // namespace reopened_ladder_check_test_file

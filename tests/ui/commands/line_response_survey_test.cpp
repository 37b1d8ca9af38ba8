// The survey of the distributed page that tools/line_response_survey.py reads: not run with the
// suite (it takes minutes), run by the script with --gtest_also_run_disabled_tests. Every class,
// approximation, order, band and topology of a grid on the start-up microstrip through
// "Synthesize Filter"; for each delivered window its analysed loss (the analysis its netlist
// meets in ngspice) at points across its bands and what its foot states, for each refusal its
// reason. The script checks the losses against scipy's analog response of what was asked.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "circuit/lines/coupled_design.h"
#include "circuit/lines/records.h"
#include "export/distributed_netlist.h"
#include "numeric/notice.h"
#include "platform/handler_guard.h"
#include "support/ngspice_run.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/result_windows.h"
#include "distributed_page_fixture.h"

namespace {

// The survey counts the refusals that name a change the page tried: the changes are run.
class LineResponseSurvey : public DistributedPageFixture {
protected:
    void SetUp() override
    {
        DistributedPageFixture::SetUp();
        try_refusal_changes = 1;
    }
};

// One text field of the printed rows: no '|' inside.
std::string field(std::string s)
{
    for (char& c : s)
        if (c == '|') c = '/';
    return s;
}

TEST_F(LineResponseSurvey, DISABLED_Grid)
{
    const char* classes[] = {"Low Pass", "High Pass", "Band Pass", "Band Stop"};
    const char* types[] = {"Butterworth", "Chebyshev I"};
    const int orders[] = {3, 5, 7};
    const char* bands[] = {"100M", "300M", "500M"};  // of 1 GHz, band passes and stops
    // A part of the grid: the rows whose class, type, order and band ("Band Stop|Chebyshev I|")
    // begin with the text of SURVEY_ROWS.
    const char* only = std::getenv("SURVEY_ROWS");
    // With SURVEY_NETLISTS naming a folder, each delivered window's netlist as written goes
    // there (its file name the row's last field), for the script to run ngspice on.
    const char* netlists = std::getenv("SURVEY_NETLISTS");
    int written = 0;
    for (const char* cls : classes) {
        const bool band_kind = std::string(cls) == "Band Pass" || std::string(cls) == "Band Stop";
        for (const char* type : types)
            for (int order : orders)
                for (const char* band : bands) {
                    if (!band_kind && std::string(band) != "100M") continue;
                    const std::string key = std::string(cls) + "|" + type + "|" + std::to_string(order) + "|"
                                            + (band_kind ? band : "-") + "|";
                    if (only != nullptr && key.rfind(only, 0) != 0) continue;
                    byte_guard by_hand(auto_update, std::uint8_t{0});
                    if (!select(Main->FilImp, "Distrib") || !select(Main->FilType, type) || !select(Main->HiLoPass, cls))
                        continue;
                    Main->RefreshControls();
                    Main->Order->SetText(std::to_string(order));
                    if (Main->Ripple->Visible()) Main->Ripple->SetText("0.5");
                    Main->F1->SetText("1G");
                    if (Main->F2->Visible()) Main->F2->SetText(band);
                    Main->RefreshControls();
                    const int items = Main->ETDistribTop->Items()->Count();
                    for (int k = 0; k < items; ++k) {
                        const std::string topology = Main->ETDistribTop->Items()->Strings(k);
                        Main->ETDistribTop->SetItemIndex(k);
                        Main->ETDistribTop->SetText(topology);
                        Main->ETDistribTop->OnChange(Main->ETDistribTop);
                        Main->RefreshControls();
                        Main->CloseResultWindows();
                        sink_.notices.clear();
                        Main->DrawTrans->Click();
                        Application()->ProcessMessages();
                        const std::string head = std::string(cls) + "|" + type + "|" + std::to_string(order) + "|"
                                                 + (band_kind ? band : "-") + "|" + field(topology);
                        int delivered = 0;
                        for (std::size_t n = 1; n < Main->CirTlineWindows.size(); ++n) {
                            TCirTline* w = Main->CirTlineWindows[n].get();
                            if (w == nullptr || !w->Visible() || w->trn().val != 1) continue;
                            ++delivered;
                            transline& t = w->trn();
                            const param& p = t.param;
                            std::string row = "DELIVERED|" + head + "|" + std::to_string(n);
                            char text[96];
                            std::snprintf(text, sizeof text, "|%.9g|%.9g|%.9g|%.9g|%.9g|%.9g|%.9g", p.cutfr / (2 * M_PI),
                                          p.bw1 / (2 * M_PI), p.bw2 / (2 * M_PI), p.stopfreq / (2 * M_PI),
                                          p.Tnull / (2 * M_PI), static_cast<double>(t.rg), static_cast<double>(t.rl));
                            row += text;
                            // The analysed loss at 400 points from 0.02 to 5 GHz.
                            auto copy = std::make_unique<transline>(t);
                            std::string losses;
                            for (int i = 0; i < 400; ++i) {
                                const double f = 0.02e9 + (5e9 - 0.02e9) * i / 399.0;
                                std::snprintf(text, sizeof text, "%s%.5g:%.6g", i ? "," : "", f,
                                              static_cast<double>(filter_loss_db(*copy, f)));
                                losses += text;
                            }
                            row += "|" + losses + "|";
                            const std::vector<std::string> said = line_filter_statement(t, w->trn_bas());
                            for (std::size_t i = 0; i < said.size(); ++i) row += (i ? " ; " : "") + field(said[i]);
                            if (netlists != nullptr) {
                                distributed_netlist_range range;
                                range.Minf = 2 * M_PI * 2e7;
                                range.Maxf = 2 * M_PI * 5e9;
                                const std::string name = std::string(netlists) + "/" + std::to_string(++written) + ".cir";
                                auto net = std::make_unique<transline>(t);
                                std::ofstream(name, std::ios::binary)
                                    << calvera::testing::netlist_text_of(write_distributed_netlist(*net, range));
                                row += "|" + name;
                            }
                            std::printf("%s\n", row.c_str());
                        }
                        if (delivered == 0) {
                            std::string why;
                            for (const auto& note : sink_.notices) why += field(note.line1 + " / " + note.line2) + " ";
                            std::printf("REFUSED|%s|%s\n", head.c_str(), why.c_str());
                        }
                        std::fflush(stdout);
                    }
                }
    }
}

}  // namespace

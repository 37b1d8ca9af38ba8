// The coupled-resonator view of a lumped band pass, through the main window as a user designs
// it: the capacitively coupled form is a narrow-band approximation, so the window states where
// it puts the design's pass-band edges ("Lower / Upper Edge -0.01 / -0.33 dB Where -0.10 dB Is
// Designed") or, beyond the check's bounds, shows no circuit and says why. The figures are held
// to an outside ladder: the textbook capacitively coupled resonator filter built afresh, run in
// ngspice against scipy's band pass (tools/gen_coupled_form_edges.py), and the window's own
// netlist, as written, run in ngspice at the design's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "numeric/notice.h"
#include "platform/forms_modal.h"
#include "platform/qt_mirror.h"
#include "synth/response_check.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/result_windows.h"
#include "support/ngspice_run.h"
#include "coupled_form_edges_table.inc"
#include "coupled_form_terminations_table.inc"
#include "../canvas_audit_support.h"
#include "../layout_audit_support.h"
#include "../ui_test_support.h"

namespace coupled_form_edges_test_file {

class CoupledFormEdges : public ShownMainWindowTest {
protected:
    // A band pass about 1 GHz as a user enters it: the type (2 Butterworth, 3 Chebyshev I of
    // 0.1 dB), the order, the width over the centre and the terminations.
    void enter_band_pass(int type, int order, double width, double rs, double rl) {
        ASSERT_TRUE(layout_audit::click(Main->FilType, type == 2 ? "Butterworth" : "Chebyshev I"));
        Main->RefreshControls();
        Main->Order->SetText(std::to_string(order));
        Main->F1->SetText("1G");
        char text[32];
        std::snprintf(text, sizeof text, "%.0fM", width * 1000);
        Main->F2->SetText(text);
        if (type == 3) Main->Ripple->SetText("0.1");
        std::snprintf(text, sizeof text, "%g", rs);
        Main->GenResistor->SetText(text);
        std::snprintf(text, sizeof text, "%g", rl);
        Main->LoadResistor->SetText(text);
        Application()->ProcessMessages();
    }
    // "Synthesize Filter", and the lumped windows it shows.
    std::vector<TCirDraw*> synthesize() {
        Main->DrawCircuit->Click();
        Application()->ProcessMessages();
        std::vector<TCirDraw*> shown;
        for (auto& held : Main->CirDrawWindows)
            if (held.get() != nullptr && held.get()->Visible()) shown.push_back(held.get());
        return shown;
    }
};

struct stated {
    bool found = false;
    double lower = 0, upper = 0, designed = 0;
};

// The edge statement among the texts the window paints.
stated statement_of(TCirDraw& w) {
    stated s;
    for (const canvas_audit::drawn_text& t : canvas_audit::texts_of(canvas_audit::painted(w))) {
        if (t.text.rfind("Lower / Upper Edge ", 0) != 0) continue;
        char tail[64] = {};
        s.found = std::sscanf(t.text.c_str(), "Lower / Upper Edge %lf / %lf dB Where %lf dB Is %63s", &s.lower,
                              &s.upper, &s.designed, tail) == 4 &&
                  std::string(tail) == "Designed";
        EXPECT_TRUE(s.found) << t.text;
    }
    return s;
}

// The window's netlist as its "NetList" button writes it, each deck's sweep made the single
// frequency f (hertz), the transient cards left out; and the node its response is read at.
// `bare`: without the 50 Gohm resistors the netlist puts across series capacitors for SPICE's
// direct-current paths, so that the deck is the form alone.
std::string deck_at(const std::vector<std::string>& lines, double f, std::string& node, bool bare) {
    std::string deck;
    char sweep[96];
    std::snprintf(sweep, sizeof sweep, ".AC LIN 1 %.15g %.15g", f, f);
    for (const std::string& l : lines) {
        if (l.rfind(".TRAN", 0) == 0 || l.rfind(".PLOT TRAN", 0) == 0) continue;
        if (bare && l.rfind("Rq", 0) == 0) continue;
        if (l.rfind(".PLOT AC VDB(", 0) == 0) node = l.substr(13, l.find(')') - 13);
        deck += (l.rfind(".AC ", 0) == 0 ? std::string(sweep) : l) + "\n";
    }
    return deck;
}

// Orders 3 to 7 of Butterworth and 0.1 dB Chebyshev I (odd orders: equal terminations), widths
// 1 to 20 %: where the check's bounds hold (0.5 dB inside the band, 1 dB at its edges, the level
// fitted at the centre) the form is shown with its edges stated as the outside ladder puts them
// (mirrored for the form that starts with a series element, the dual of the shunt-resonator
// ladder under s -> 1/s); and ngspice on the window's netlist reaches the same levels. Beyond the
// bounds the view holds no circuit and says why.
TEST_F(CoupledFormEdges, TheWindowStatesWhereTheFormPutsTheEdgesOrRefusesIt) {
    ModalScript modal;
    ASSERT_TRUE(layout_audit::click(Main->FilImp, "Lumped"));
    ASSERT_TRUE(layout_audit::click(Main->HiLoPass, "Band Pass"));
    const bool spice = !calvera::testing::find_ngspice().empty();
    std::vector<std::string> decks, vectors;
    struct pending {
        const coupled_form_edge_row* row;
        bool mirrored;
        stated said;
    };
    std::vector<pending> checks;
    int shown = 0, refused = 0, mirrored_seen = 0, plain_seen = 0;
    for (const coupled_form_edge_row& r : coupled_form_edge_rows) {
        char name[64];
        std::snprintf(name, sizeof name, "%s %d at %.0f %%", r.type == 2 ? "Butterworth" : "Chebyshev I", r.order,
                      r.width * 100);
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(enter_band_pass(r.type, r.order, r.width, 50, 50));
        Main->DrawCircuit->Click();
        Application()->ProcessMessages();
        const double edge_miss = std::max(std::fabs(r.lower_db - r.designed_db), std::fabs(r.upper_db - r.designed_db));
        const bool within = r.inside_db <= static_cast<double>(pass_band_inside_tolerance_db) &&
                            edge_miss <= static_cast<double>(pass_band_edge_tolerance_db);
        int windows = 0;
        for (auto& held : Main->CirDrawWindows) {
            TCirDraw* w = held.get();
            if (w == nullptr || !w->Visible()) continue;
            ++windows;
            ASSERT_TRUE(w->Reso->Visible());
            // The ladder's own view states nothing of the sort.
            EXPECT_FALSE(statement_of(*w).found);
            RecordingNoticeSink sink;
            w->EndCup->SetChecked(false);
            w->EndSwap->SetChecked(false);
            w->ResCup->SetItemIndex(0);
            w->Reso->SetChecked(true);
            Application()->ProcessMessages();
            if (!within) {
                ++refused;
                EXPECT_LT(w->Working->nele, 1);
                ASSERT_EQ(sink.notices.size(), 1u);
                EXPECT_EQ(sink.notices[0].title.rfind("The Coupled Resonator Ladder (C Coupled) Misses the Design's ", 0),
                          0u)
                    << sink.notices[0].title;
                EXPECT_FALSE(statement_of(*w).found);
            } else {
                ++shown;
                EXPECT_TRUE(sink.notices.empty());
                ASSERT_GT(w->Working->nele, 3);
                const bool mirrored = w->Working->ori[1] == circuit::series;
                (mirrored ? mirrored_seen : plain_seen)++;
                const stated s = statement_of(*w);
                ASSERT_TRUE(s.found);
                const double lower = mirrored ? r.upper_db : r.lower_db, upper = mirrored ? r.lower_db : r.upper_db;
                // Two decimals, as written.
                EXPECT_NEAR(s.lower, lower, 0.0051);
                EXPECT_NEAR(s.upper, upper, 0.0051);
                EXPECT_NEAR(s.designed, r.designed_db, 0.0051);
                // The netlist as the window writes it, at the centre and both designed edges.
                w->NetList->Click();
                Application()->ProcessMessages();
                std::vector<std::string> lines;
                for (int i = 0; i < w->DataNet->Lines()->Count(); ++i) lines.push_back(w->DataNet->Lines()->Strings(i));
                w->NetList->Click();
                Application()->ProcessMessages();
                const double b = r.width * 1e9, f2 = (b + std::sqrt(b * b + 4e18)) / 2, f1 = 1e18 / f2;
                for (const bool bare : {false, true})
                    for (double f : {1e9, f1, f2}) {
                        std::string node;
                        decks.push_back(deck_at(lines, f, node, bare));
                        ASSERT_FALSE(node.empty()) << decks.back();
                        vectors.push_back("v(" + node + ")");
                    }
                checks.push_back({&r, mirrored, s});
            }
            w->Reso->SetChecked(false);
            Application()->ProcessMessages();
            w->Hide();
            Application()->ProcessMessages();
        }
        EXPECT_GE(windows, 1);
    }
    EXPECT_GE(shown, 30);
    EXPECT_GE(refused, 12);
    EXPECT_GT(mirrored_seen, 0);
    EXPECT_GT(plain_seen, 0);
    if (!spice) GTEST_SKIP() << "ngspice not installed";
    const calvera::testing::run_batch_result run = calvera::testing::run_batch(decks, vectors);
    ASSERT_EQ(run.runs.size(), 6 * checks.size());
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const coupled_form_edge_row& r = *checks[i].row;
        SCOPED_TRACE(testing::Message() << r.type << " " << r.order << " " << r.width << (checks[i].mirrored ? " mirrored" : ""));
        // The edge levels of one deck triple, the level fitted at the centre (the design is at
        // its peak there: odd orders, Butterworth).
        const auto levels = [&](std::size_t first, double& lower, double& upper) {
            double v[3];
            for (int k = 0; k < 3; ++k) {
                const auto& rows = run.runs[first + k].rows;
                ASSERT_EQ(rows.size(), 1u) << run.log << decks[first + k];
                v[k] = std::hypot(rows[0][1], rows[0][2]);
            }
            lower = 20 * std::log10(v[1] / v[0]);
            upper = 20 * std::log10(v[2] / v[0]);
        };
        double lower = 0, upper = 0, bare_lower = 0, bare_upper = 0;
        ASSERT_NO_FATAL_FAILURE(levels(6 * i, lower, upper));
        ASSERT_NO_FATAL_FAILURE(levels(6 * i + 3, bare_lower, bare_upper));
        const double want_lower = checks[i].mirrored ? r.upper_db : r.lower_db;
        const double want_upper = checks[i].mirrored ? r.lower_db : r.upper_db;
        // The window's form is the textbook ladder (or its dual), to the digits the netlist
        // carries.
        EXPECT_NEAR(bare_lower, want_lower, 1e-6) << decks[6 * i + 3];
        EXPECT_NEAR(bare_upper, want_upper, 1e-6);
        // As written, the dummy resistors across the dual's series capacitors (Q about 1e7)
        // cost up to 8e-4 dB at 1 % widths.
        EXPECT_NEAR(lower, want_lower, 1e-3);
        EXPECT_NEAR(upper, want_upper, 1e-3);
        // And what the window states is what ngspice measures on its netlist as written.
        EXPECT_NEAR(checks[i].said.lower, lower, 0.0051);
        EXPECT_NEAR(checks[i].said.upper, upper, 0.0051);
    }
}

// The levels of a form terminated at both ends, in dB as the circuit window's "S21 (dB)" shows
// them: 4 Rs / Rl |V_load|^2 for the netlist's 1 V source.
double s21_db(const std::vector<double>& row, double rs, double rl) {
    const double v = std::hypot(row[1], row[2]);
    return 10 * std::log10(4 * rs / rl * v * v);
}

// Between any source and load (50/50, 50/75, 50/25, 75/50 and 50/200 ohm; Butterworth 3 to 7 and
// 0.1 dB Chebyshev I 3, 5, 7; widths 1 to 20 %) each form is held at the design's own level, the
// one the circuit window's "S21 (dB)" shows (the prototype's flat loss 4 Rs Rl / (Rs + Rl)^2
// included), and its statement gives its levels and the design's in those terms: for 50/75 ohm
// "Where -3.19 dB Is Designed" for a Butterworth band pass, as the plain ladder's response reads.
// Held to the outside ladder (tools/gen_coupled_form_terminations.py: the textbook coupled
// resonator filter between Rs and Rl, in ngspice, against scipy's band pass with the flat loss):
// the C-coupled form is shown exactly where that ladder is within the bounds, with its edges; and
// the window's netlist (without its dummy resistors) in ngspice meets the design's centre level,
// stays within the bounds inside the band and at the edges, and gives what the window states.
// Every form (C, L, M coupled; none, "End Coupled", "Swap End LC") at the 5 % widths.
TEST_F(CoupledFormEdges, EachFormIsHeldAtTheLevelTheWindowShowsBetweenAnyTerminations) {
    ModalScript modal;
    ASSERT_TRUE(layout_audit::click(Main->FilImp, "Lumped"));
    ASSERT_TRUE(layout_audit::click(Main->HiLoPass, "Band Pass"));
    const bool spice = !calvera::testing::find_ngspice().empty();
    // The netlist as written at the centre, the edges and the images of 0.5 and 0.9; then the C
    // form's centre and edges without the dummy resistors (the other forms need some of them:
    // a node between two end coupling capacitors has no other direct-current path).
    constexpr int per_form = 10;
    std::vector<std::string> decks, vectors;
    struct pending {
        const coupled_termination_row* row;
        int form;
        bool mirrored;
        double rs, rl;
        stated said;
        std::size_t first;
    };
    std::vector<pending> checks;
    int shown = 0, refused = 0, others_shown = 0, others_refused = 0, unequal_shown = 0, not_offered = 0, not_laid_out = 0;
    for (const coupled_termination_row& r : coupled_termination_rows) {
        char name[96];
        std::snprintf(name, sizeof name, "%s %d at %.0f %% between %g and %g ohm",
                      r.type == 2 ? "Butterworth" : "Chebyshev I", r.order, r.width * 100, r.rs, r.rl);
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(enter_band_pass(r.type, r.order, r.width, r.rs, r.rl));
        Main->DrawCircuit->Click();
        Application()->ProcessMessages();
        const bool textbook = !std::isnan(r.lower_db);
        const double edge_miss = textbook ? std::max(std::fabs(r.lower_db - r.designed_db), std::fabs(r.upper_db - r.designed_db))
                                          : std::numeric_limits<double>::infinity();
        const bool within = textbook && r.inside_db <= static_cast<double>(pass_band_inside_tolerance_db) &&
                            edge_miss <= static_cast<double>(pass_band_edge_tolerance_db);
        // The window's form and the textbook one differ by a few thousandths of a dB (their ends
        // are matched to the terminations in different ways): no verdict this close to a bound.
        const bool near = textbook && (std::fabs(r.inside_db - static_cast<double>(pass_band_inside_tolerance_db)) < 0.01 ||
                                       std::fabs(edge_miss - static_cast<double>(pass_band_edge_tolerance_db)) < 0.01);
        const int forms = std::fabs(r.width - 0.05) < 1e-9 ? 9 : 1;
        int windows = 0;
        for (auto& held : Main->CirDrawWindows) {
            TCirDraw* w = held.get();
            if (w == nullptr || !w->Visible()) continue;
            ++windows;
            // Every band pass offers the view; where no form could be laid out (a resonator at or
            // below zero for the band) its views say so.
            if (!w->Reso->Visible()) {
                ++not_offered;
                ADD_FAILURE() << "no coupled-resonator view offered";
                w->Hide();
                Application()->ProcessMessages();
                continue;
            }
            for (int form = 0; form < forms; ++form) {
                SCOPED_TRACE(testing::Message() << "coupling " << form / 3 << " end option " << form % 3);
                RecordingNoticeSink sink;
                w->EndCup->SetChecked(form % 3 == 1);
                w->EndSwap->SetChecked(form % 3 == 2);
                w->ResCup->SetItemIndex(form / 3);
                w->Reso->SetChecked(true);
                Application()->ProcessMessages();
                const stated s = statement_of(*w);
                if (w->Working->nele < 1) {
                    (form == 0 ? refused : others_refused)++;
                    if (form == 0 && !near) {
                        EXPECT_FALSE(within) << "refused where the textbook ladder meets the design";
                    }
                    ASSERT_EQ(sink.notices.size(), 1u);
                    EXPECT_EQ(sink.notices[0].title.rfind("The Coupled Resonator Ladder (", 0), 0u) << sink.notices[0].title;
                    const std::string& t = sink.notices[0].title;
                    if (form == 0 && t.find(" Misses the Design's ") == std::string::npos) {
                        ++not_laid_out;
                        EXPECT_TRUE(t.find(" Is Not Implementable") != std::string::npos ||
                                    t.find(" Is Not Built") != std::string::npos)
                            << t;
                        EXPECT_NE(sink.notices[0].line1.find(": a Narrower Band Is Needed"), std::string::npos)
                            << sink.notices[0].line1;
                        // No form to hold: the textbook ladder must miss too.
                        if (!near) {
                            EXPECT_FALSE(within) << "no form laid out where the textbook ladder meets the design";
                        }
                    }
                    EXPECT_FALSE(s.found);
                } else {
                    (form == 0 ? shown : others_shown)++;
                    if (r.rs != r.rl) ++unequal_shown;
                    EXPECT_TRUE(sink.notices.empty());
                    ASSERT_TRUE(s.found);
                    // The design's edge level as the plain ladder's response shows it.
                    EXPECT_NEAR(s.designed, r.designed_db, 0.0051);
                    const bool mirrored = w->Working->ori[1] == circuit::series;
                    if (form == 0) {
                        if (!near) {
                            EXPECT_TRUE(within) << "shown where the textbook ladder misses the design";
                        }
                        EXPECT_NEAR(s.lower, mirrored ? r.upper_db : r.lower_db, 0.0051 + 0.003);
                        EXPECT_NEAR(s.upper, mirrored ? r.lower_db : r.upper_db, 0.0051 + 0.003);
                    }
                    // The netlist panel is written and the view painted within each click: the
                    // queued events are taken with the next form's.
                    w->NetList->Click();
                    std::vector<std::string> lines;
                    for (int i = 0; i < w->DataNet->Lines()->Count(); ++i) lines.push_back(w->DataNet->Lines()->Strings(i));
                    w->NetList->Click();
                    const double b = r.width * 1e9, f2 = (b + std::sqrt(b * b + 4e18)) / 2, f1 = 1e18 / f2;
                    const auto image = [&](double x, bool upper) {
                        const double h = (x * b + std::sqrt(x * x * b * b + 4e18)) / 2;
                        return upper ? h : 1e18 / h;
                    };
                    const std::size_t first = decks.size();
                    std::vector<std::pair<double, bool>> at{{1e9, false},           {f1, false},           {f2, false},
                                                            {image(0.5, 0), false}, {image(0.5, 1), false}, {image(0.9, 0), false},
                                                            {image(0.9, 1), false}};
                    if (form == 0)
                        for (double f : {1e9, f1, f2}) at.push_back({f, true});
                    for (const auto& [f, bare] : at) {
                        std::string node;
                        decks.push_back(deck_at(lines, f, node, bare));
                        ASSERT_FALSE(node.empty()) << decks.back();
                        vectors.push_back("v(" + node + ")");
                    }
                    checks.push_back({&r, form, mirrored, static_cast<double>(w->Working->rg),
                                      static_cast<double>(w->Working->rl), s, first});
                }
                w->Reso->SetChecked(false);
            }
            w->Hide();
            Application()->ProcessMessages();
        }
        EXPECT_GE(windows, 1);
    }
    EXPECT_GE(shown, 200);
    EXPECT_GE(refused, 60);
    EXPECT_GE(unequal_shown, 400);
    EXPECT_GT(others_shown, 300);
    EXPECT_GT(others_refused, 0);
    EXPECT_EQ(not_offered, 0);
    // Butterworth 4 to 7 at 20 % between 50 and 25 ohm, 6 and 7 between 75 and 50 ohm: two
    // windows each.
    EXPECT_EQ(not_laid_out, 12);
    if (!spice) GTEST_SKIP() << "ngspice not installed";
    // In batches of a hundred decks: one ngspice process slows down with the circuits it has
    // run (each deck's figures are the same in any batch).
    calvera::testing::run_batch_result run;
    constexpr std::size_t batch = 100;
    for (std::size_t from = 0; from < decks.size(); from += batch) {
        const std::size_t to = std::min(decks.size(), from + batch);
        const calvera::testing::run_batch_result part = calvera::testing::run_batch(
            std::vector<std::string>(decks.begin() + from, decks.begin() + to),
            std::vector<std::string>(vectors.begin() + from, vectors.begin() + to));
        ASSERT_EQ(part.runs.size(), to - from);
        run.runs.insert(run.runs.end(), part.runs.begin(), part.runs.end());
        if (part.runs.empty() || part.runs.back().rows.empty()) run.log += part.log;
    }
    ASSERT_EQ(run.runs.size(), decks.size());
    for (const pending& p : checks) {
        const coupled_termination_row& r = *p.row;
        SCOPED_TRACE(testing::Message() << r.type << " " << r.order << " " << r.width << " " << r.rs << "/" << r.rl
                                        << " form " << p.form << (p.mirrored ? " mirrored" : ""));
        const int count = p.form == 0 ? per_form : 7;
        std::vector<double> db(count);
        for (int k = 0; k < count; ++k) {
            const auto& rows = run.runs[p.first + k].rows;
            ASSERT_EQ(rows.size(), 1u) << run.log << decks[p.first + k];
            db[k] = s21_db(rows[0], p.rs, p.rl);
        }
        // The design's own level at the centre (scipy's band pass with the flat loss).
        EXPECT_NEAR(db[0], r.centre_db, 1e-3) << decks[p.first];
        // Shown only within the bounds, measured on the netlist against the design.
        for (double e : {db[1], db[2]}) EXPECT_LE(std::fabs(e - r.designed_db), static_cast<double>(pass_band_edge_tolerance_db) + 1e-3);
        for (int k : {3, 4}) EXPECT_LE(std::fabs(db[k] - r.half_db), static_cast<double>(pass_band_inside_tolerance_db) + 1e-3);
        for (int k : {5, 6}) EXPECT_LE(std::fabs(db[k] - r.ninety_db), static_cast<double>(pass_band_inside_tolerance_db) + 1e-3);
        // What the window states is what ngspice measures on its form (two decimals; the dummy
        // resistors of the netlist cost up to 2e-3 dB at 5 %).
        EXPECT_NEAR(p.said.lower, db[1], 0.0051 + 0.002);
        EXPECT_NEAR(p.said.upper, db[2], 0.0051 + 0.002);
        if (p.form != 0) continue;
        // The C-coupled form is the textbook ladder between the same terminations (or its dual,
        // mirrored about the centre), bare and as written.
        const double want_lower = p.mirrored ? r.upper_db : r.lower_db, want_upper = p.mirrored ? r.lower_db : r.upper_db;
        EXPECT_NEAR(db[7], r.centre_db, 1e-3);
        EXPECT_NEAR(db[8], want_lower, 0.003);
        EXPECT_NEAR(db[9], want_upper, 0.003);
        EXPECT_NEAR(db[1], want_lower, 0.003);
        EXPECT_NEAR(db[2], want_upper, 0.003);
        // Bare, the statement is the form's own level to its two decimals.
        EXPECT_NEAR(p.said.lower, db[8], 0.0051);
        EXPECT_NEAR(p.said.upper, db[9], 0.0051);
    }
}

// Band passes whose coupled-resonator forms the synthesis cannot lay out, as a user designs them:
// from an ideal source, into an open load entered as 0 or as a load past 1e12 times the source
// (the forms load their end resonators with both terminations), and wide bands between unequal terminations where a resonator of the end-coupled
// layout comes out at or below zero, or no end coupling gives the terminations' loading. Each
// window still offers "Coupled Resonators"; every one of the nine views holds no circuit, draws its
// reason where the schematic would stand and says it once, naming the layout that stopped; no
// edge statement. A low pass from an ideal source offers no such view at all.
TEST_F(CoupledFormEdges, ABandPassWhoseFormsCannotBeLaidOutSaysWhyInEveryView) {
    ModalScript modal;
    ASSERT_TRUE(layout_audit::click(Main->FilImp, "Lumped"));
    struct row {
        int type, order;
        double width, rs, rl;
        const char* own;    // the verdict of the views the layout stopped in (or of all nine)
        const char* line;   // its line, without where it stopped
        int stopped;        // the end option that stopped (-1: all nine alike)
    };
    const std::string both = "Its End Resonators Need Both Terminations: Enter a ";
    const std::vector<row> rows = {
        {2, 3, 0.05, 0, 50, " Is Not Built From an Ideal Source", "", -1},
        {3, 5, 0.02, 0, 50, " Is Not Built From an Ideal Source", "", -1},
        {2, 3, 0.05, 50, 0, " Is Not Built Into an Open Load", "", -1},
        {3, 4, 0.05, 50, 0, " Is Not Built Into an Open Load", "", -1},
        {2, 5, 0.02, 50, 1e16, " Is Not Built Into an Open Load", "", -1},
        {2, 4, 0.20, 50, 25, " Is Not Implementable", "A Resonator Comes Out at or Below Zero", 1},
        {2, 6, 0.20, 75, 50, " Is Not Implementable", "A Resonator Comes Out at or Below Zero", 1},
        {2, 7, 0.20, 50, 25, " Is Not Implementable", "No End Coupling Gives the Terminations' Loading", 1},
    };
    ASSERT_TRUE(layout_audit::click(Main->HiLoPass, "Band Pass"));
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.type << " order " << r.order << " at " << r.width << " between " << r.rs
                                        << " and " << r.rl);
        ASSERT_NO_FATAL_FAILURE(enter_band_pass(r.type, r.order, r.width, r.rs, r.rl));
        const std::vector<TCirDraw*> windows = synthesize();
        EXPECT_FALSE(windows.empty());
        for (TCirDraw* w : windows) {
            ASSERT_TRUE(w->Reso->Visible());
            for (int form = 0; form < 9; ++form) {
                const int end = form % 3;
                SCOPED_TRACE(testing::Message() << "coupling " << form / 3 << " end option " << end);
                RecordingNoticeSink sink;
                w->EndCup->SetChecked(end == 1);
                w->EndSwap->SetChecked(end == 2);
                w->ResCup->SetItemIndex(form / 3);
                w->Reso->SetChecked(true);
                Application()->ProcessMessages();
                EXPECT_LT(w->Working->nele, 1);
                ASSERT_EQ(sink.notices.size(), 1u);
                const notice& n = sink.notices[0];
                std::string title = "The Coupled Resonator Ladder (";
                title += form / 3 == 0 ? "C" : form / 3 == 1 ? "L" : "M";
                title += std::string(" Coupled") + (end == 1 ? ", End Coupled" : end == 2 ? ", Swap End LC" : "") + ")";
                if (r.stopped < 0) {
                    EXPECT_EQ(n.title, title + r.own);
                    EXPECT_EQ(n.line1, both + (r.rs == 0 ? "Source" : "Load") + " Resistance");
                } else if (end == r.stopped) {
                    EXPECT_EQ(n.title, title + r.own);
                    EXPECT_EQ(n.line1, std::string(r.line) + ": a Narrower Band Is Needed");
                } else {
                    // Built with the forms that stopped, and emptied with them.
                    EXPECT_EQ(n.title, title + " Is Not Built");
                    EXPECT_EQ(n.line1, std::string(r.line) + " in the End Coupled Forms: a Narrower Band Is Needed");
                }
                // The reason stands where the schematic would, with no edge statement.
                bool drawn = false;
                for (const canvas_audit::drawn_text& t : canvas_audit::texts_of(canvas_audit::painted(*w)))
                    drawn = drawn || t.text == n.title;
                EXPECT_TRUE(drawn);
                EXPECT_FALSE(statement_of(*w).found);
                w->Reso->SetChecked(false);
                Application()->ProcessMessages();
            }
            w->Hide();
            Application()->ProcessMessages();
        }
    }
    // A low pass has no coupled-resonator forms to offer, whatever its source.
    ASSERT_TRUE(layout_audit::click(Main->HiLoPass, "Low Pass"));
    Main->RefreshControls();
    Main->Order->SetText("3");
    Main->F1->SetText("1G");
    Main->GenResistor->SetText("0");
    Main->LoadResistor->SetText("50");
    Application()->ProcessMessages();
    const std::vector<TCirDraw*> windows = synthesize();
    EXPECT_FALSE(windows.empty());
    for (TCirDraw* w : windows) EXPECT_FALSE(w->Reso->Visible());
}

}  // namespace coupled_form_edges_test_file


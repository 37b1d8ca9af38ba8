// The coupled-line band passes of the distributed page, through the main window as a user
// designs them: the J-inverter design is a narrow-band approximation, and on microstrip the even
// and odd modes travel at different speeds, so a delivered filter does not hold its prototype's
// ripple exactly. Its window states where its pass band stands ("In Band Down to -0.76 dB Where
// -0.50 dB Is Designed", "Lower / Upper Edge -0.50 / -0.50 dB Where -0.50 dB Is Designed"); a
// filter beyond 0.5 dB inside the band or 1 dB at an edge is refused with the reason, and one
// whose loss anywhere in the band stands more than 0.5 dB above the design's says where and how
// much after the in-band figure. The designed levels come from the closed-form Chebyshev and
// Butterworth responses; the stated in-band level, and the departure where one is stated (or
// its absence), are held to ngspice on the window's own netlist for a few designs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <complex>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/lines/records.h"
#include "numeric/notice.h"
#include "platform/forms_modal.h"
#include "platform/handler_guard.h"
#include "platform/qt_mirror.h"
#include "support/ngspice_run.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/result_windows.h"
#include "../canvas_audit_support.h"
#include "../layout_audit_support.h"
#include "../ui_test_support.h"

namespace coupled_line_pass_band_test_file {

class CoupledLinePassBand : public ShownMainWindowTest {
protected:
    RecordingNoticeSink sink_;
};

struct stated {
    bool in_band = false, edges = false;
    double worst = 0, designed = 0, lower = 0, upper = 0, designed_edge = 0;
    // Where the pass band departs from the design's shape beyond the bound: the level there, the
    // frequency (hertz) and the design's level there.
    bool departs = false;
    double departure_level = 0, departure_at = 0, departure_designed = 0;
    // A hairpin's band with its arm region analysed whole, where it misses: its edges (hertz) and
    // its largest loss between them, after the edges' line ("; Arms Coupled: 2.289 GHz / 2.522
    // GHz, Down to -0.50 dB").
    bool arms = false;
    double arms_low = 0, arms_high = 0, arms_worst = 0;
};

// The two statement lines among the texts the window paints.
stated statement_of(TCirTline& w) {
    stated s;
    for (const canvas_audit::drawn_text& t : canvas_audit::texts_of(canvas_audit::painted(w))) {
        char tail[64] = {};
        if (t.text.rfind("In Band Down to ", 0) == 0) {
            // "In Band Down to -0.76 dB Where -0.50 dB Is Designed", then where the shape departs
            // ", -1.94 dB at 1.136 GHz Where -0.23 dB Is Designed".
            int end = 0;
            s.in_band = std::sscanf(t.text.c_str(), "In Band Down to %lf dB Where %lf dB Is Designed%n", &s.worst,
                                    &s.designed, &end) == 2 &&
                        end > 0;
            const std::string rest = s.in_band ? t.text.substr(static_cast<std::size_t>(end)) : std::string();
            if (!rest.empty()) {
                char unit[8] = {};
                int used = 0;
                s.departs = std::sscanf(rest.c_str(), ", %lf dB at %lf %7s Where %lf dB Is Designed%n",
                                        &s.departure_level, &s.departure_at, unit, &s.departure_designed, &used) == 4 &&
                            used == static_cast<int>(rest.size()) &&
                            (std::string(unit) == "GHz" || std::string(unit) == "MHz");
                s.departure_at *= std::string(unit) == "GHz" ? 1e9 : 1e6;
                s.in_band = s.departs;
            }
            EXPECT_TRUE(s.in_band) << t.text;
        } else if (t.text.rfind("Lower / Upper Edge ", 0) == 0) {
            int end = 0;
            s.edges = std::sscanf(t.text.c_str(), "Lower / Upper Edge %lf / %lf dB Where %lf dB Is %63s%n", &s.lower,
                                  &s.upper, &s.designed_edge, tail, &end) == 4 &&
                      std::string(tail).rfind("Designed", 0) == 0;
            std::string rest = s.edges ? t.text.substr(static_cast<std::size_t>(end)) : std::string();
            if (s.edges && std::string(tail) != "Designed") {
                // the tail word ran into the whole arm region's figures
                rest = std::string(tail).substr(8) + rest;
            }
            if (!rest.empty()) {
                char unit[2][8] = {};
                int used = 0;
                s.arms = std::sscanf(rest.c_str(), "; Arms Coupled: %lf %7s / %lf %7s Down to %lf dB%n", &s.arms_low,
                                     unit[0], &s.arms_high, unit[1], &s.arms_worst, &used) == 5 &&
                         used == static_cast<int>(rest.size());
                for (int k = 0; k < 2 && s.arms; ++k) {
                    const std::string u(unit[k]);
                    const double scale = u.rfind("GHz", 0) == 0 ? 1e9 : u.rfind("MHz", 0) == 0 ? 1e6 : 0;
                    (k == 0 ? s.arms_low : s.arms_high) *= scale;
                    s.arms = s.arms && scale > 0 && u.size() == (k == 0 ? 3u : 4u);
                }
                s.edges = s.arms;
            }
            EXPECT_TRUE(s.edges) << t.text;
        }
    }
    return s;
}

// The closed-form loss (dB) of the all-pole prototype at the normalised frequency W.
double prototype_db(bool chebyshev, int n, double ripple, double W) {
    if (!chebyshev) return 10 * std::log10(1 + std::pow(W, 2 * n));
    const double e2 = std::pow(10.0, ripple / 10) - 1;
    const double a = std::fabs(W);
    const double T = a <= 1 ? std::cos(n * std::acos(a)) : std::cosh(n * std::acosh(a));
    return 10 * std::log10(1 + e2 * T * T);
}

struct design_row {
    bool chebyshev;
    int order;
    double width;  // fractional
    const char* topology;
    int physical;  // 1 stripline, 2 microstrip, 3 suspended substrate
};

// What the run gave: the window's record and statement, or the refusal.
struct outcome {
    bool shown = false;
    std::string notice;
    std::vector<std::string> netlist;
    stated said;
    // What the window's layout audit finds against the statement's two lines.
    std::vector<std::string> statement_findings;
};

constexpr double f0 = 2.4e9;

void set_design(const design_row& r) {
    byte_guard by_hand(auto_update, std::uint8_t{0});
    ASSERT_TRUE(layout_audit::click(Main->FilImp, "Distrib"));
    ASSERT_TRUE(layout_audit::click(Main->FilType, r.chebyshev ? "Chebyshev I" : "Butterworth"));
    ASSERT_TRUE(layout_audit::click(Main->HiLoPass, "Band Pass"));
    Main->RefreshControls();
    Main->Order->SetText(std::to_string(r.order));
    if (Main->Ripple->Visible()) Main->Ripple->SetText("0.5");
    Main->F1->SetText("2.4G");
    char width[32];
    std::snprintf(width, sizeof width, "%.6gM", r.width * f0 / 1e6);
    Main->F2->SetText(width);
    Main->GenResistor->SetText("50");
    Main->LoadResistor->SetText("50");
    Main->PhysType->SetItemIndex(r.physical);
    Main->RefreshControls();
    Main->ETVo->SetText("9.8");
    Main->Diel_Height->SetText("1.27 mm");
    Main->Strip_Thick->SetText("2.54 um");
    Main->RefreshControls();
    const int index = Main->ETDistribTop->Items()->IndexOf(r.topology);
    ASSERT_GE(index, 0) << r.topology;
    // As the user picks it: the choice runs the list's handler, which makes the last results stale.
    Main->ETDistribTop->select_from_view(index);
    Main->RefreshControls();
    ASSERT_EQ(Main->ETDistribTop->Text(), r.topology);
}

void band_of(double width, double& f1, double& f2);

outcome run_design(const design_row& r, RecordingNoticeSink& sink, bool want_netlist) {
    outcome o;
    set_design(r);
    if (::testing::Test::HasFatalFailure()) return o;
    sink.notices.clear();
    Main->DrawTrans->Click();
    Application()->ProcessMessages();
    for (int k = 1; k <= 8; ++k) {
        TCirTline* w = Main->CirTlineWindows[static_cast<std::size_t>(k)].get();
        if (w == nullptr || !w->Visible()) continue;
        // Variants of one design may fill several windows: the first is the one looked at, each
        // carries its statement.
        const bool first = !o.shown;
        o.shown = true;
        EXPECT_EQ(w->trn().val, 1);
        EXPECT_NE(w->trn().topology_kind, 0);
        const stated said = statement_of(*w);
        EXPECT_TRUE(said.in_band && said.edges);
        // (only a hairpin's arm region is analysed whole; its band there stands near the asked one)
        if (said.arms) {
            EXPECT_EQ(std::string(r.topology), "Hairpin");
            double f1 = 0, f2 = 0;
            band_of(r.width, f1, f2);
            EXPECT_NEAR(said.arms_low, f1, 0.02 * f0);
            EXPECT_NEAR(said.arms_high, f2, 0.02 * f0);
            EXPECT_LE(said.arms_worst, 0.0);
        }
        if (first) {
            o.said = said;
            for (const std::string& finding : canvas_audit::audit_canvas(*w, {}, true))
                if (finding.find("In Band Down to") != std::string::npos ||
                    finding.find("Lower / Upper Edge") != std::string::npos)
                    o.statement_findings.push_back(finding);
        }
        if (want_netlist && first) {
            w->NetList->Click();
            Application()->ProcessMessages();
            for (int i = 0; i < w->DataNet->Lines()->Count(); ++i) o.netlist.push_back(w->DataNet->Lines()->Strings(i));
            w->NetList->Click();
            Application()->ProcessMessages();
        }
    }
    if (!sink.notices.empty())
        o.notice = sink.notices[0].title + " / " + sink.notices[0].line1 + " / " + sink.notices[0].line2;
    return o;
}

// The band edges of a design: the asked width about the geometric centre 2.4 GHz.
void band_of(double width, double& f1, double& f2) {
    const double b = width * f0;
    f2 = (b + std::sqrt(b * b + 4 * f0 * f0)) / 2;
    f1 = f0 * f0 / f2;
}

// The designed levels: the prototype's largest loss in the band and its loss at the edge.
void designed_of(const design_row& r, double& in_band, double& edge) {
    edge = prototype_db(r.chebyshev, r.order, 0.5, 1.0);
    in_band = 0;
    for (int i = 0; i <= 4000; ++i) in_band = std::max(in_band, prototype_db(r.chebyshev, r.order, 0.5, i / 4000.0));
}

// One design shown or refused as its statement allows: shown, both lines say the designed levels
// (closed form) and levels within the bounds; refused, one notice with the reason and no window.
void expect_stated_or_refused(const design_row& r, const outcome& o, int& shown, int& refused) {
    double in_band = 0, edge = 0;
    designed_of(r, in_band, edge);
    if (!o.shown) {
        ++refused;
        EXPECT_FALSE(o.notice.empty());
        EXPECT_NE(o.notice.find("No Distributed Filters Found"), std::string::npos) << o.notice;
        return;
    }
    ++shown;
    ASSERT_TRUE(o.said.in_band);
    ASSERT_TRUE(o.said.edges);
    for (const std::string& finding : o.statement_findings) ADD_FAILURE() << finding;
    EXPECT_NEAR(o.said.designed, -in_band, 0.0051);
    EXPECT_NEAR(o.said.designed_edge, -edge, 0.0051);
    EXPECT_GE(o.said.worst, -in_band - 0.5 - 0.0051);
    EXPECT_LE(o.said.worst, std::min(o.said.lower, o.said.upper) + 0.0051);
    EXPECT_GE(o.said.lower, -edge - 1.0 - 0.0051);
    EXPECT_GE(o.said.upper, -edge - 1.0 - 0.0051);
}

// The netlist as written, its sweep made a linear one of `points` over f1..f2 and the transient
// cards left out; the output it saves (".SAVE V(a)" or ".SAVE V(a) V(b)").
std::string band_deck(const std::vector<std::string>& lines, double f1, double f2, int points, std::string& a,
                      std::string& b) {
    std::string deck;
    char sweep[128];
    std::snprintf(sweep, sizeof sweep, ".AC LIN %d %.15g %.15g", points, f1, f2);
    for (const std::string& l : lines) {
        if (l.rfind(".TRAN", 0) == 0 || l.rfind(".PLOT TRAN", 0) == 0) continue;
        if (l.rfind(".SAVE ", 0) == 0) {
            std::istringstream words(l.substr(6));
            words >> a >> b;
        }
        deck += (l.rfind(".AC ", 0) == 0 ? std::string(sweep) : l) + "\n";
    }
    const auto lower = [](std::string& v) {
        for (char& ch : v) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    };
    lower(a);
    lower(b);
    return deck;
}

// Designs whose statement is held to ngspice on the window's own netlist (the sweep made a dense
// one over the asked band): the microstrip hairpin of 10 % (Chebyshev I 3, 0.5 dB, 2.4 GHz,
// alumina 1.27 mm) that dipped to 0.758 dB without a word (0.687 dB once its bends made up for
// the junctions at their ends, 0.50 dB now that its sections and bends are fitted to the pass
// band), the same hairpin at 2 % (refused at 1.06 dB before, its outer resonators detuned by the
// junctions), the fourth-order hairpin of 20 %, which its even-order prototype leaves unsymmetric
// end for end and so outside the fit, stated at 0.83 dB,
// the edge-coupled form of the design, and forms of other orders and widths on stripline and microstrip. `textbook` is the worst
// in-band loss of the textbook design (J-inverters, Kirschning-Jansen microstrip or ideal TEM
// lines for stripline, centre and width trimmed to the edges) from
// tools/coupled_band_pass_reference.py --tune; 0 where not compared.
struct spice_row {
    design_row design;
    double stated_worst;  // as the window states it, two decimals
    double textbook;
    // The textbook design's even- and odd-mode impedances of the first two sections (ohm) from
    // the same tool, where compared: on stripline the modes travel alike and the window's
    // sections are the textbook's.
    std::vector<double> modes;
};

// The even- and odd-mode impedances the netlist's section comments give, in order.
std::vector<double> netlist_modes(const std::vector<std::string>& lines) {
    std::vector<double> out;
    for (const std::string& l : lines) {
        const std::size_t even = l.find("even mode "), odd = l.find("odd mode ");
        if (l.rfind("* Strips", 0) != 0 || even == std::string::npos || odd == std::string::npos) continue;
        out.push_back(std::atof(l.c_str() + even + 10));
        out.push_back(std::atof(l.c_str() + odd + 9));
    }
    return out;
}

TEST_F(CoupledLinePassBand, TheStatementIsWhatNgspiceFindsOnTheWindowsNetlist) {
    ModalScript modal;
    const spice_row rows[] = {
        {{true, 3, 0.1, "Hairpin", 2}, -0.50, 0.0, {}},
        {{true, 3, 0.02, "Hairpin", 2}, -0.50, 0.0, {}},
        {{true, 3, 0.1, "Parallel Edge Coupled", 2}, -0.50, 0.0, {}},
        {{true, 3, 0.1, "Parallel Edge Coupled", 1}, -0.50, 0.5001, {70.6855, 39.2171, 56.6874, 44.7400}},
        {{true, 5, 0.05, "Hairpin", 1}, -0.50, 0.0, {}},
        {{false, 4, 0.1, "Interdigital", 2}, -3.01, 0.0, {}},
        {{true, 4, 0.05, "Combline", 2}, -0.57, 0.0, {}},
        // Higher orders and wider bands of the two pair forms on microstrip, where the modes'
        // speeds differ most (the edge-coupled sections' static modes from the field solution
        // of their strips: -0.52 and -0.56 dB with the closed form's).
        {{true, 5, 0.05, "Parallel Edge Coupled", 2}, -0.51, 0.0, {}},
        {{true, 7, 0.1, "Parallel Edge Coupled", 2}, -0.55, 0.0, {}},
        {{true, 4, 0.2, "Hairpin", 2}, -0.83, 0.0, {}},
        {{true, 7, 0.1, "Hairpin", 2}, -0.50, 0.0, {}},
    };
    const bool spice = !calvera::testing::find_ngspice().empty();
    for (const spice_row& row : rows) {
        const design_row& r = row.design;
        char name[128];
        std::snprintf(name, sizeof name, "%s %s %d at %.0f %% on %s", r.topology, r.chebyshev ? "Chebyshev I" : "Butterworth",
                      r.order, r.width * 100, r.physical == 2 ? "microstrip" : "stripline");
        SCOPED_TRACE(name);
        const outcome o = run_design(r, sink_, true);
        ASSERT_TRUE(o.shown) << o.notice;
        ASSERT_TRUE(o.said.in_band);
        ASSERT_TRUE(o.said.edges);
        // The two lines stand clear of every other text, the parameter box and the drawing.
        for (const std::string& finding : o.statement_findings) ADD_FAILURE() << finding;
        double in_band = 0, edge = 0;
        designed_of(r, in_band, edge);
        EXPECT_NEAR(o.said.designed, -in_band, 0.0051);
        EXPECT_NEAR(o.said.designed_edge, -edge, 0.0051);
        EXPECT_NEAR(o.said.worst, row.stated_worst, 0.0051);
        // The band edges are tuned onto the asked ones.
        EXPECT_NEAR(o.said.lower, -edge, 0.0051);
        EXPECT_NEAR(o.said.upper, -edge, 0.0051);
        if (row.textbook > 0) {
            EXPECT_NEAR(-o.said.worst, row.textbook, 0.0051);
        }
        const std::vector<double> modes = netlist_modes(o.netlist);
        for (std::size_t k = 0; k < row.modes.size(); ++k) {
            ASSERT_LT(k, modes.size());
            EXPECT_NEAR(modes[k], row.modes[k], 0.002) << k;
        }
        if (!spice) continue;
        double f1 = 0, f2 = 0;
        band_of(r.width, f1, f2);
        std::string a, b;
        const std::string deck = band_deck(o.netlist, f1, f2, 801, a, b);
        ASSERT_FALSE(a.empty()) << deck;
        const calvera::testing::batch_run run = calvera::testing::run_ac_sweep(deck);
        const calvera::testing::raw_plot* ac = run.plot("AC");
        ASSERT_NE(ac, nullptr) << run.log << deck;
        const auto* f = ac->vector("frequency");
        const auto* x = ac->vector(a);
        const auto* y = b.empty() ? nullptr : ac->vector(b);
        ASSERT_TRUE(f != nullptr && x != nullptr && (b.empty() || y != nullptr)) << run.log;
        ASSERT_EQ(f->size(), 801u);
        // Equal terminations, a source of 1 V: the transducer loss is -20 log10 (2 |V|).
        std::vector<double> loss;
        for (std::size_t k = 0; k < f->size(); ++k)
            loss.push_back(-20 * std::log10(2 * std::abs((*x)[k] - (y ? (*y)[k] : 0.0))));
        const double worst = *std::max_element(loss.begin(), loss.end());
        // The statement is written to two decimals: the netlist's levels are those within 0.01 dB.
        EXPECT_NEAR(-worst, o.said.worst, 0.01) << deck;
        // Against the closed-form prototype at each point (W = f0 / B (f / f0 - f0 / f)): where the
        // loss stands more than 0.5 dB above it, the statement says how much and where.
        double departure = 0, departure_at = 0, departure_loss = 0, departure_design = 0;
        for (std::size_t k = 0; k < f->size(); ++k) {
            const double fk = std::real((*f)[k]), W = f0 / (f2 - f1) * (fk / f0 - f0 / fk);
            const double design = prototype_db(r.chebyshev, r.order, 0.5, std::fabs(W));
            if (loss[k] - design > departure)
                departure = loss[k] - design, departure_at = fk, departure_loss = loss[k], departure_design = design;
        }
        if (departure > 0.55) {
            EXPECT_TRUE(o.said.departs) << departure << " dB at " << departure_at;
        }
        if (departure < 0.45) {
            EXPECT_FALSE(o.said.departs) << departure << " dB at " << departure_at;
        }
        if (o.said.departs) {
            EXPECT_NEAR(-o.said.departure_level, departure_loss, 0.1);
            EXPECT_NEAR(-o.said.departure_designed, departure_design, 0.1);
            EXPECT_NEAR(o.said.departure_at, departure_at, 0.01 * (f2 - f1));
        }
        EXPECT_NEAR(-loss.front(), o.said.lower, 0.01);
        EXPECT_NEAR(-loss.back(), o.said.upper, 0.01);
        char figures[160];
        std::snprintf(figures, sizeof figures, "ngspice in band %.4f dB, edges %.4f / %.4f dB", worst, loss.front(),
                      loss.back());
        RecordProperty(name, figures);
        std::string sections;
        for (const std::string& l : o.netlist)
            if (l.rfind("*MXTcoup", 0) == 0 || l.rfind("* Strips", 0) == 0 || l.rfind("*TLIN", 0) == 0) sections += l + "\n";
        std::printf("NETLIST %s\n%s", name, sections.c_str());
    }
}

// Orders 3 to 7, widths 2 to 20 %, Butterworth and Chebyshev I 0.5 dB, every coupled form the
// page computes, on microstrip and stripline (alumina 1.27 mm): each design shown with its
// statement within the bounds, or refused with its reason; the two forms that are not computed
// and the suspended substrate are refused. A short table by default; CALVERA_COUPLED_SCAN=1 runs
// every order and width.
TEST_F(CoupledLinePassBand, EveryCoupledFormIsShownWithItsDeviationOrRefused) {
    ModalScript modal;
    // A refusal is read for its reason here and a shown form for its statement: the page's
    // changes a refusal tries, and the advice a shown form's narrow strips are given, are the
    // refusal tests' (DistributedDesigns), so they are not tried.
    const byte_guard no_changes(try_refusal_changes, std::uint8_t{0});
    const bool full = std::getenv("CALVERA_COUPLED_SCAN") != nullptr;
    const std::vector<int> orders = {3, 4, 5, 6, 7};
    const std::vector<double> widths = {0.02, 0.05, 0.1, 0.2};
    const char* only = std::getenv("CALVERA_COUPLED_SCAN");
    // "1": both media; "2" microstrip only, "1s" stripline only.
    const std::vector<int> media = only != nullptr && std::string(only) == "2"    ? std::vector<int>{2}
                                   : only != nullptr && std::string(only) == "1s" ? std::vector<int>{1}
                                                                                  : std::vector<int>{2, 1};
    std::vector<design_row> rows;
    if (full) {
        for (int physical : media)
            for (const char* topology : {"Parallel Edge Coupled", "Hairpin", "Interdigital", "Combline"})
                for (bool chebyshev : {false, true})
                    for (int n : orders)
                        for (double w : widths) rows.push_back({chebyshev, n, w, topology, physical});
    } else {
        for (const char* topology : {"Parallel Edge Coupled", "Hairpin", "Interdigital", "Combline"}) {
            rows.push_back({true, 3, 0.05, topology, 2});
            rows.push_back({false, 6, 0.2, topology, 2});
        }
        rows.push_back({true, 5, 0.1, "Hairpin", 1});
        // (an even order, unsymmetric end for end and so left by the fit: shown with its deviation)
        rows.push_back({true, 4, 0.2, "Hairpin", 2});
    }
    int shown = 0, refused = 0, dips = 0;
    for (const design_row& r : rows) {
        char name[128];
        std::snprintf(name, sizeof name, "%s %s %d at %.0f %% on %s", r.topology, r.chebyshev ? "Chebyshev I" : "Butterworth",
                      r.order, r.width * 100, r.physical == 2 ? "microstrip" : "stripline");
        SCOPED_TRACE(name);
        const outcome o = run_design(r, sink_, false);
        ASSERT_NO_FATAL_FAILURE(expect_stated_or_refused(r, o, shown, refused));
        double in_band = 0, edge = 0;
        designed_of(r, in_band, edge);
        if (o.shown && o.said.worst < -in_band - 0.0051) ++dips;
        if (full) std::printf("SCAN %s | %s | %s\n", name, o.shown ? "shown" : "refused",
                              o.shown ? (std::to_string(o.said.worst) + " / " + std::to_string(o.said.designed) + " ; " +
                                         std::to_string(o.said.lower) + " / " + std::to_string(o.said.upper))
                                            .c_str()
                                      : o.notice.c_str());
    }
    for (const design_row& r : {design_row{true, 3, 0.1, "Miniature Hairpin", 2}, design_row{true, 3, 0.1, "Ring Resonator", 2},
                                design_row{true, 3, 0.1, "Parallel Edge Coupled", 3}}) {
        SCOPED_TRACE(r.topology);
        const outcome o = run_design(r, sink_, false);
        EXPECT_FALSE(o.shown);
        EXPECT_FALSE(o.notice.empty());
    }
    RecordProperty("shown", shown);
    RecordProperty("refused", refused);
    RecordProperty("shown_below_design", dips);
    EXPECT_GT(shown, 0);
    EXPECT_GT(refused, 0);
    EXPECT_GT(dips, 0);
}

// A coupled band pass is shown in one window, and its "Coupled Resonator Parameters" box names
// the resonators the circuit is built of, whichever form was asked for.
TEST_F(CoupledLinePassBand, TheResonatorBoxNamesTheCircuitsResonators) {
    ModalScript modal;
    struct row {
        design_row design;
        const char* resonators;
    };
    const row rows[] = {
        {{true, 3, 0.1, "Parallel Edge Coupled", 1}, "Parallel Coup"},
        {{true, 3, 0.1, "Hairpin", 2}, "Hairpin"},
        {{true, 3, 0.1, "Interdigital", 2}, "Interdigital"},
        {{true, 3, 0.1, "Combline", 2}, "Comb Line"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.design.topology);
        const outcome o = run_design(r.design, sink_, false);
        ASSERT_TRUE(o.shown) << o.notice;
        // The page hides the first-element boxes for these forms: the series- and shunt-first
        // ladders give the same coupled filter, shown once.
        EXPECT_FALSE(Main->Tshunt->Visible());
        EXPECT_FALSE(Main->Tseries->Visible());
        int windows = 0;
        for (int k = 1; k <= 8; ++k) {
            TCirTline* w = Main->CirTlineWindows[static_cast<std::size_t>(k)].get();
            if (w == nullptr || !w->Visible()) continue;
            ++windows;
            ASSERT_TRUE(w->ResBox->Visible());
            TRadioGroup* type = w->Res.ResType;
            ASSERT_GE(type->ItemIndex(), 0);
            EXPECT_EQ(type->Items()->Strings(type->ItemIndex()), r.resonators);
        }
        EXPECT_EQ(windows, 1);
    }
    // A translated ladder is none of the four: its box, when shown, names no resonator type (on
    // ideal lines: on this microstrip its pass band departs from the design and it is refused).
    ASSERT_NO_FATAL_FAILURE(set_design({false, 3, 0.3, "Shunt Stub Resonators", 0}));
    sink_.notices.clear();
    Main->DrawTrans->Click();
    Application()->ProcessMessages();
    int shown = 0;
    for (int k = 1; k <= 8; ++k) {
        TCirTline* w = Main->CirTlineWindows[static_cast<std::size_t>(k)].get();
        if (w == nullptr || !w->Visible()) continue;
        ++shown;
        EXPECT_EQ(w->trn().topology_kind, 0);
        EXPECT_EQ(w->Res.ResType->ItemIndex(), -1);
    }
    EXPECT_GT(shown, 0) << (sink_.notices.empty() ? std::string() : sink_.notices[0].title + " / " + sink_.notices[0].line1 + " / " + sink_.notices[0].line2);
}

}  // namespace coupled_line_pass_band_test_file

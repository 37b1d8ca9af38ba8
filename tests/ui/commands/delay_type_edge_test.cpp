// What the design block and the host description note say about the pass-band edge of the
// delay-type designs (Gaussian, Bessel, Bessel with equiripple delay), low and band pass, orders
// 2 to 8, with the standard cut-off and with a typed "Pass Band Atten", designed through the main
// window. Every stated "Pass Band Attenuation" is held against scipy's |G| of the delivered G(s)
// at the stated edges (tools/delay_type_edge_reference.py); with the standard cut-off the
// prototypes keep their own normalisations, checked against scipy's phase-normalised Bessel and
// the Gaussian series' roots found by numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/main_values.h"
#include "design/specification.h"
#include "graph/spec_summary.h"
#include "host/description_note.h"
#include "host/recording_host.h"
#include "support/ngspice_run.h"
#include "synth/passive_run.h"
#include "lumped_design_support.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/main_window/main_window.h"

namespace {

std::string coefficient_list(const polyl& p) {
    std::string s;
    char b[48];
    for (int i = 0; i <= p.or; ++i) {
        std::snprintf(b, sizeof b, "%s%.21Lg", i == 0 ? "" : ",", p.co[i]);
        s += b;
    }
    return s;
}

// Runs the reference once for many runs (its --batch): the values of each run's lines, in order.
std::vector<std::vector<double>> references(const std::vector<std::vector<std::string>>& runs) {
    calvera::testing::temp_folder folder;
    const std::string batch = folder.file("ref.batch"), out = folder.file("ref.out"), err = folder.file("ref.err");
    {
        std::ofstream f(batch);
        for (const auto& run : runs) {
            for (std::size_t i = 0; i < run.size(); ++i) f << (i == 0 ? "" : " ") << run[i];
            f << '\n';
        }
    }
    EXPECT_EQ(calvera::testing::run_program({"/usr/bin/python3", CALVERA_DELAY_EDGE_REFERENCE, "--batch", batch}, out, err), 0)
        << calvera::testing::read_all(err);
    std::vector<std::vector<double>> values;
    std::istringstream in(calvera::testing::read_all(out));
    std::string name, v;
    while (in >> name >> v) {
        if (name == "case") {
            values.emplace_back();
        } else if (!values.empty()) {
            values.back().push_back(std::stod(v));
        }
    }
    EXPECT_EQ(values.size(), runs.size());
    values.resize(runs.size());
    return values;
}

// The figure of the "Pass Band Attenuation = X dB" row; -1 when there is none.
double stated(const std::vector<std::string>& texts) {
    const std::string key = "Pass Band Attenuation = ";
    for (const std::string& t : texts)
        if (t.rfind(key, 0) == 0) return std::stod(t.substr(key.size()));
    return -1;
}

std::vector<std::string> block_texts(const poly2l& g) {
    std::vector<std::string> out;
    for (const summary_row& r : build_spec_summary(g.param, false).rows) out.push_back(r.text);
    return out;
}

std::vector<std::string> note_texts(const param& p) {
    calvera::host::recording_host host;
    const auto proj = host.application()->open_project();
    const auto s = proj->schematics()->add("F");
    calvera::host::build_filter_description(*s, p, 0, -4000);
    const auto notes = host.document().schematics[0].notes;
    std::vector<std::string> out;
    for (const auto& n : notes) out.push_back(n.text);
    return out;
}

struct delay_row {
    const char* type;  // "Gaussian", "Bessel", or "Equiripple" (Bessel with equiripple delay, 1 %)
    const char* cls;   // "Low Pass" or "Band Pass" (0.4 to 1 rad/s)
    const char* atten; // typed "Pass Band Atten", or nullptr for the standard cut-off
    int transition = 0; // Gaussian "Transition" item (1 "3 dB" .. 5 "15 dB"), shown from order 3
};

class DelayTypeEdgeTest : public LumpedDesignTest {
protected:
    void design(const delay_row& r, int order) {
        const bool equiripple = std::string(r.type) == "Equiripple";
        click(m->FilImp, "Lumped");
        click(m->FilType, equiripple ? "Bessel" : r.type);
        click(m->HiLoPass, r.cls);
        m->RefreshControls();
        type_text(m->Order, std::to_string(order));
        type_text(m->F1, "1");
        if (std::string(r.cls) == "Band Pass") type_text(m->F2, "0.4");
        if (m->BesEqui->Visible()) {
            m->BesEqui->SetChecked(equiripple);
            m->RefreshControls();
            if (equiripple) m->Equirip->SetItemIndex(2);
        }
        if (m->GausTrans->Visible()) {
            m->GausTrans->SetItemIndex(r.transition);
            m->RefreshControls();
        }
        // A transition hides the box: its designs always take the standard cut-off.
        if (m->StandardCut->Visible()) m->StandardCut->SetChecked(r.atten == nullptr);
        m->RefreshControls();
        if (r.atten != nullptr) {
            ASSERT_TRUE(m->CutOffAtten->Visible());
            type_text(m->CutOffAtten, r.atten);
        }
        m->RefreshControls();
        gs.val = 0;
        m->Sdomain->Click();
        Application()->ProcessMessages();
        ASSERT_EQ(gslcl.val, 1) << r.type << " " << r.cls << " " << order;
    }
};

// Every stated figure (design block and host note alike, to the four digits they print) is the
// attenuation scipy finds on the delivered G(s) at each stated edge; a typed attenuation is met
// there (the fit), and with the standard cut-off the Bessel and Gaussian are the independent
// references' own functions.
TEST_F(DelayTypeEdgeTest, StatedPassBandAttenuationIsTheDeliveredOne) {
    const delay_row rows[] = {
        {"Bessel", "Low Pass", nullptr},     {"Bessel", "Low Pass", "1"},       {"Bessel", "Band Pass", nullptr},
        {"Bessel", "Band Pass", "6"},        {"Gaussian", "Low Pass", nullptr}, {"Gaussian", "Low Pass", "1"},
        {"Gaussian", "Band Pass", nullptr},  {"Gaussian", "Band Pass", "6"},    {"Equiripple", "Low Pass", nullptr},
        {"Equiripple", "Low Pass", "1"},     {"Equiripple", "Band Pass", nullptr}, {"Equiripple", "Band Pass", "6"},
        {"Gaussian", "Low Pass", nullptr, 5}, {"Gaussian", "Band Pass", nullptr, 1},
    };
    // Every design first, with what it states; then one run of the reference for all of them.
    struct designed {
        delay_row r;
        int order;
        std::vector<std::string> args;
        double block, note;
    };
    std::vector<designed> cases;
    for (const delay_row& r : rows) {
        for (int order = r.transition != 0 ? 3 : 2; order <= 8; ++order) {
            SCOPED_TRACE(std::string(r.type) + " " + r.cls + " order " + std::to_string(order));
            ASSERT_NO_FATAL_FAILURE(design(r, order));
            const bool band = std::string(r.cls) == "Band Pass";
            std::vector<std::string> args = {"--gs", coefficient_list(gslcl.num), coefficient_list(gslcl.den), "1"};
            if (band) args.push_back("0.4");
            // The references' own functions: the phase-normalised Bessel, the plain Gaussian.
            const std::string kind = r.transition != 0 ? "Transitional" : r.type;
            if (r.atten == nullptr && kind == "Bessel") args.insert(args.end(), {"--bessel", std::to_string(order)});
            if (r.atten == nullptr && kind == "Gaussian") args.insert(args.end(), {"--gaussian", std::to_string(order)});
            cases.push_back({r, order, args, stated(block_texts(gslcl)), stated(note_texts(gslcl.param))});
        }
    }
    std::vector<std::vector<std::string>> runs;
    for (const designed& c : cases) runs.push_back(c.args);
    const std::vector<std::vector<double>> refs = references(runs);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const delay_row& r = cases[i].r;
        const std::vector<double>& ref = refs[i];
        {
            SCOPED_TRACE(std::string(r.type) + " " + r.cls + " order " + std::to_string(cases[i].order) + " atten " +
                         (r.atten ? r.atten : "standard"));
            const bool band = std::string(r.cls) == "Band Pass";
            const std::string kind = r.transition != 0 ? "Transitional" : r.type;
            const bool own = r.atten == nullptr && (kind == "Bessel" || kind == "Gaussian");
            ASSERT_EQ(ref.size(), (band ? 2u : 1u) + (own ? (kind == "Bessel" ? 2u : 1u) : 0u));
            const double at_edge = -ref[0];
            if (band) EXPECT_NEAR(-ref[1], at_edge, 1e-6) << "the two band edges differ";
            if (r.atten != nullptr) EXPECT_NEAR(at_edge, std::stod(r.atten), 1e-6) << "the typed attenuation is not met";
            if (own)
                EXPECT_NEAR(at_edge, -ref[band ? 2 : 1], 1e-6) << "not the reference's own normalisation";
            const double digits = std::pow(10.0, std::floor(std::log10(at_edge)) - 3);
            EXPECT_NEAR(cases[i].block, at_edge, 0.51 * digits) << "design block";
            EXPECT_NEAR(cases[i].note, at_edge, 0.51 * digits) << "host note";
        }
    }
}

// The ladders "Synthesize Filter" delivers for a typed attenuation: every circuit window states
// the attenuation its netlist, as written, has in ngspice at the pass-band edge (1 rad/s, between
// 50 ohm terminations: half the source voltage at the load is 0 dB).
TEST_F(DelayTypeEdgeTest, LaddersOfATypedAttenuationMeetItInNgspice) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice is not installed";
    for (const delay_row& r : {delay_row{"Bessel", "Low Pass", "1"}, delay_row{"Equiripple", "Low Pass", "6"},
                               delay_row{"Bessel", "Band Pass", "1"}}) {
        SCOPED_TRACE(std::string(r.type) + " " + r.cls + " atten " + r.atten);
        ASSERT_NO_FATAL_FAILURE(design(r, 5));
        type_text(m->GenResistor, "50");
        type_text(m->LoadResistor, "50");
        m->DrawCircuit->Click();
        Application()->ProcessMessages();
        const bool band = std::string(r.cls) == "Band Pass";
        int windows = 0;
        for (int s = 1; s < passive_slots; ++s) {
            TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(s)].get();
            if (w == nullptr || !w->Visible()) continue;
            ++windows;
            SCOPED_TRACE("window " + std::to_string(s));
            std::vector<std::string> texts;
            for (const summary_row& row : build_spec_summary(cir[s].param, false).rows) texts.push_back(row.text);
            EXPECT_EQ(stated(texts), std::stod(r.atten));
            const std::string text = window_netlist(s, band ? ".AC LIN 11 0.0636619772367581 0.159154943091895"
                                                            : ".AC LIN 11 0.159154943091895 0.3");
            std::vector<std::complex<double>> frequencies, voltages;
            ASSERT_NO_FATAL_FAILURE(saved_node_response(text, frequencies, voltages));
            const auto* f = &frequencies;
            const auto* v = &voltages;
            // The points at the edges: 1 rad/s, and 0.4 rad/s for the band pass.
            int seen = 0;
            for (std::size_t i = 0; i < f->size(); ++i) {
                const double wr = 2 * M_PI * (*f)[i].real();
                if (std::fabs(wr - 1) > 1e-9 && !(band && std::fabs(wr / 0.4 - 1) < 1e-9)) continue;
                ++seen;
                const double edge = -20 * std::log10(std::abs((*v)[i]) / 0.5);
                std::printf("[ delay-type edge ]   %s %s window %d: ngspice %.6f dB at %.6g rad/s\n", r.type, r.cls, s,
                            edge, wr);
                EXPECT_NEAR(edge, std::stod(r.atten), 1e-4) << "at " << wr << " rad/s";
            }
            EXPECT_EQ(seen, band ? 2 : 1) << text;
        }
        EXPECT_GT(windows, 0);
        for (circuit_table* t : {&cir, &cir_def, &cir_bas}) for (circuit& c : *t) c.clear();
    }
}

}  // namespace

// "Touchstone Z", "Touchstone Y" and "Touchstone S" of the lumped window's Export list, on
// designs made through the main window as the user makes them: the file the save dialog is
// given holds the circuit's two-port over the frequencies its graphs plot, and ngspice on the
// window's own netlist, as written, gives the same two-port. ngspice is run twice per
// frequency: once as written (the source drives port 1 through its resistor) and once with the
// source silenced and a 1 A current driven into the load node; the two runs fix the impedance
// matrix of the circuit with both terminations across its ports, and taking the terminations'
// conductances off gives Y, from which Z and S (on the file's reference) follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../commands/lumped_design_support.h"
#include "design/options_file.h"
#include "platform/forms_modal.h"
#include "support/ngspice_run.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/main_window/main_window.h"
#include "lumped_window_fixture.h"

namespace touchstone_export_test_file {

using cx = std::complex<double>;
using matrix = std::array<std::array<cx, 2>, 2>;

struct read_file {
    std::string option_line;
    char kind = 0;
    double reference = 0;
    bool ri = false;
    std::vector<double> hertz;
    std::vector<matrix> values;
};

read_file parse(const std::string& text) {
    read_file f;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '!') continue;
        if (line[0] == '#') {
            f.option_line = line;
            std::istringstream o(line.substr(1));
            std::string unit, kind, form, r;
            o >> unit >> kind >> form >> r >> f.reference;
            f.kind = kind.empty() ? 0 : kind[0];
            f.ri = form == "RI";
            continue;
        }
        std::istringstream d(line);
        double hz = 0, v[8] = {};
        d >> hz;
        for (double& x : v) d >> x;
        if (!d) continue;
        matrix m;
        const int order[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int k = 0; k < 4; ++k) {
            const double a = v[2 * k], b = v[2 * k + 1];
            m[order[k][0]][order[k][1]] = f.ri ? cx(a, b) : std::polar(a, b * M_PI / 180.0);
        }
        f.hertz.push_back(hz);
        f.values.push_back(m);
    }
    return f;
}

matrix inverse(const matrix& a) {
    const cx d = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    return {{{a[1][1] / d, -a[0][1] / d}, {-a[1][0] / d, a[0][0] / d}}};
}

matrix product(const matrix& a, const matrix& b) {
    matrix m;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) m[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j];
    return m;
}

double largest(const matrix& m) {
    double x = 0;
    for (const auto& row : m)
        for (const cx& v : row) x = std::max(x, std::abs(v));
    return x;
}

// The netlist's port nodes and terminations: the source resistor "R0 1 p1 Rs" and the load
// resistor from the node its ".SAVE V(n)" names to ground.
struct ports {
    int p1 = 0, p2 = 0;
    double rs = 0, rl = 0;
};

ports find_ports(const std::string& net) {
    ports p;
    std::istringstream in(net);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    for (const std::string& l : lines) {
        if (l.rfind(".SAVE V(", 0) == 0) p.p2 = std::stoi(l.substr(8));
        if (l.rfind("R0 ", 0) == 0) {
            std::istringstream s(l.substr(3));
            int a = 0;
            s >> a >> p.p1 >> p.rs;
        }
    }
    for (const std::string& l : lines) {
        if (l.empty() || l[0] != 'R' || l.rfind("R0 ", 0) == 0) continue;
        std::istringstream s(l);
        std::string name;
        int a = -1, b = -1;
        double v = 0;
        s >> name >> a >> b >> v;
        if ((a == p.p2 && b == 0) || (a == 0 && b == p.p2)) p.rl = v;
    }
    return p;
}

// Y of the two-port between the netlist's ports at each frequency, from ngspice.
std::vector<matrix> spice_admittances(const std::string& net, const ports& p, const std::vector<double>& hz,
                                      std::string& log) {
    std::vector<matrix> out;
    const std::string program = calvera::testing::find_ngspice();
    calvera::testing::temp_folder folder;
    if (const char* missing = calvera::testing::run_missing(program, folder)) {
        log = missing;
        return out;
    }
    std::vector<std::vector<cx>> runs[2];
    for (int run = 0; run < 2; ++run) {
        const std::string cir = folder.file("n" + std::to_string(run) + ".cir");
        const std::string dat = folder.file("v" + std::to_string(run) + ".dat");
        {
            std::ofstream f(cir);
            std::istringstream in(net);
            std::string line;
            while (std::getline(in, line)) {
                if (line == ".END") break;
                if (line.rfind(".AC", 0) == 0 || line.rfind(".TRAN", 0) == 0 || line.rfind(".PLOT", 0) == 0 ||
                    line.rfind(".SAVE", 0) == 0)
                    continue;
                if (run == 1 && line.rfind("V1 ", 0) == 0) line = "V1 1 0 AC 0";
                f << line << "\n";
            }
            if (run == 1) f << "IP2 0 " << p.p2 << " AC 1\n";
            f << ".control\nset filetype=ascii\nset wr_singlescale\nset appendwrite\noption numdgt=15\n";
            for (const double h : hz) {
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, "%.15g", h);
                f << "ac lin 1 " << buffer << " " << buffer << "\nwrdata " << dat << " vr(" << p.p1 << ") vi(" << p.p1
                  << ") vr(" << p.p2 << ") vi(" << p.p2 << ")\ndestroy all\n";
            }
            f << ".endc\n.end\n";
        }
        const std::string err = folder.file("e" + std::to_string(run));
        const int status = calvera::testing::run_program({program, "-b", cir}, folder.file("o" + std::to_string(run)), err);
        // Batch mode without a ".PLOT" card ends with status 1 after a complete run: the
        // points written decide.
        if (status != 0 && status != 1) {
            log = "ngspice exit " + std::to_string(status) + "\n" + calvera::testing::read_all(err);
            return {};
        }
        std::ifstream in(dat);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream s(line);
            double f = 0, a = 0, b = 0, c = 0, d = 0;
            if (!(s >> f >> a >> b >> c >> d)) continue;
            runs[run].push_back({cx(a, b), cx(c, d)});
        }
    }
    if (runs[0].size() != hz.size() || runs[1].size() != hz.size()) {
        log = "ngspice gave " + std::to_string(runs[0].size()) + " and " + std::to_string(runs[1].size()) + " points";
        return {};
    }
    for (std::size_t k = 0; k < hz.size(); ++k) {
        // Run 0: the source is a current 1 / Rs into p1 beside Rs; run 1: 1 A into p2.
        const matrix zt = {{{p.rs * runs[0][k][0], runs[1][k][0]}, {p.rs * runs[0][k][1], runs[1][k][1]}}};
        matrix y = inverse(zt);
        y[0][0] -= 1.0 / p.rs;
        y[1][1] -= 1.0 / p.rl;
        out.push_back(y);
    }
    return out;
}

matrix from_admittance(const matrix& y, char kind, double r) {
    if (kind == 'Y') return y;
    if (kind == 'Z') return inverse(y);
    const matrix ry = {{{r * y[0][0], r * y[0][1]}, {r * y[1][0], r * y[1][1]}}};
    const matrix minus = {{{1.0 - ry[0][0], -ry[0][1]}, {-ry[1][0], 1.0 - ry[1][1]}}};
    const matrix plus = {{{1.0 + ry[0][0], ry[0][1]}, {ry[1][0], 1.0 + ry[1][1]}}};
    return product(minus, inverse(plus));
}

struct design_row {
    const char* name;
    const char* type;
    const char* band;   // "Low Pass", "Band Pass"
    const char* order;
    const char* f1;
    const char* f2;     // the band's second entry, or null
    const char* source;
    const char* load;
    double reference;   // the reference the S file names
    bool real_imaginary;
};

class TouchstoneExportTest : public LumpedDesignTest {
protected:
    void TearDown() override {
        touchstone_re_im = 0;
        LumpedDesignTest::TearDown();
    }
    void design(const design_row& d) {
        click(m->RadHz, "Hertz");
        click(m->FilImp, "Lumped");
        click(m->FilType, d.type);
        click(m->HiLoPass, d.band);
        m->RefreshControls();
        type_text(m->Order, d.order);
        type_text(m->F1, d.f1);
        if (d.f2 != nullptr) type_text(m->F2, d.f2);
        if (m->Ripple->Visible()) type_text(m->Ripple, "0.5");
        terminated_and_synthesised(d.source, d.load);
    }
    // The item chosen with the dialog answered by `path`; the file's text ("" when none).
    std::string exported(TCirDraw* w, const char* item, const std::string& path) {
        FileDialogScript script;
        script.choose(path, 1);
        choose_lumped_export(w, item);
        EXPECT_EQ(w->ExportFil->ItemIndex(), 0);
        EXPECT_EQ(script.asked().size(), 1u) << item;
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    calvera::testing::temp_folder folder_;
};

const design_row rows[] = {
    {"ButterworthLowPass", "Butterworth", "Low Pass", "5", "1e6", nullptr, "50", "50", 50, false},
    {"EllipticBandPass", "Elliptic", "Band Pass", "4", "1e6", "3e5", "50", "50", 50, true},
    {"ChebyshevUnequalEnds", "Chebyshev I", "Low Pass", "5", "1e6", nullptr, "50", "30", 30, false},
};

class TouchstoneDesigns : public TouchstoneExportTest, public ::testing::WithParamInterface<design_row> {};

TEST_P(TouchstoneDesigns, FilesHoldTheTwoPortNgspiceFindsOnTheNetlist) {
    const design_row& d = GetParam();
    touchstone_re_im = d.real_imaginary ? 1 : 0;
    design(d);
    TCirDraw* w = Main->CirDrawWindows[1].get();
    ASSERT_TRUE(w != nullptr && w->Visible()) << (sink_.notices.empty() ? "" : sink_.notices[0].line1);
    const std::string net = window_netlist(1, ".AC DEC 10 1 10");
    // The netlist panel covers the export controls: closed again, as the user closes it.
    w->CloseNet->Click();
    ASSERT_TRUE(w->ExportFil->Visible());
    const ports p = find_ports(net);
    ASSERT_TRUE(p.p1 > 0 && p.p2 > 0 && p.rs > 0 && p.rl > 0) << net;
    for (const char* item : {"Touchstone Z", "Touchstone Y", "Touchstone S"}) {
        SCOPED_TRACE(item);
        const char letter = item[11];
        const std::string path = folder_.file(std::string("f.") + static_cast<char>(std::tolower(letter)) + "2p");
        sink_.notices.clear();
        const std::string text = exported(w, item, path);
        EXPECT_TRUE(sink_.notices.empty()) << sink_.notices[0].line1;
        const read_file f = parse(text);
        // The comments name both terminations (resistances here, no tables).
        EXPECT_NE(text.find(std::string("! Terminations of the design: source ") + d.source + " Ohm, load " + d.load +
                            " Ohm\n"),
                  std::string::npos)
            << text.substr(0, 300);
        EXPECT_EQ(f.kind, letter) << f.option_line;
        EXPECT_EQ(f.ri, d.real_imaginary) << f.option_line;
        EXPECT_DOUBLE_EQ(f.reference, letter == 'S' ? d.reference : 1.0) << f.option_line;
        ASSERT_GE(f.hertz.size(), 50u) << text;
        EXPECT_TRUE(std::is_sorted(f.hertz.begin(), f.hertz.end()));
        // Every tenth frequency, and the last, through ngspice.
        std::vector<double> hz;
        std::vector<matrix> ours;
        for (std::size_t k = 0; k < f.hertz.size(); k += (k + 10 < f.hertz.size() ? 10 : f.hertz.size() - 1 - k)) {
            hz.push_back(f.hertz[k]);
            ours.push_back(f.values[k]);
            if (k == f.hertz.size() - 1) break;
        }
        std::string log;
        const std::vector<matrix> y = spice_admittances(net, p, hz, log);
        ASSERT_EQ(y.size(), hz.size()) << log;
        for (std::size_t k = 0; k < hz.size(); ++k) {
            const matrix want = from_admittance(y[k], letter, f.reference);
            // S within 1e-6; Z and Y within 1e-6 of the matrix's largest entry (a zero of
            // z21 or y21 is rounding's next to the rest).
            const double tolerance = 1e-6 * (letter == 'S' ? 1.0 : largest(want));
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    EXPECT_LE(std::abs(ours[k][i][j] - want[i][j]), tolerance)
                        << hz[k] << " Hz, " << letter << i + 1 << j + 1 << ": file " << ours[k][i][j] << ", ngspice "
                        << want[i][j];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TouchstoneDesigns, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });

// The frequencies of a file written before any graph of this start: the page's range, as the
// graphs take it (a fresh start shows the range edits' texts without having read them). They
// came from the design's own band instead, so the same export gave other frequencies before a
// response was first shown than after it.
TEST_F(TouchstoneExportTest, AFileWrittenBeforeAnyGraphHasThePagesRange) {
    const design_row d = {"Butterworth", "Butterworth", "Low Pass", "5", "1e9", nullptr, "50", "50", 50, false};
    design(d);
    TCirDraw* w = Main->CirDrawWindows[1].get();
    ASSERT_TRUE(w != nullptr && w->Visible());
    type_text(m->Minf, "200 MHz");
    type_text(m->Maxf, "5 GHz");
    // As a fresh start leaves them: the edits' texts unread.
    minf = maxf = 0;
    const read_file f = parse(exported(w, "Touchstone S", folder_.file("fresh.s2p")));
    ASSERT_GE(f.hertz.size(), 2u);
    EXPECT_NEAR(f.hertz.front(), 200e6, 1e-6 * 200e6);
    EXPECT_NEAR(f.hertz.back(), 5e9, 1e-6 * 5e9);
}

}  // namespace touchstone_export_test_file

namespace touchstone_export_test_file {

// A first-order ladder is one arm: a shunt capacitor has no Y matrix, a series inductor no Z.
// The item that cannot be written says so and names the two that can; those two are written.
TEST_F(TouchstoneExportTest, ParametersThatDoNotExistAreRefusedNamingThoseThatDo) {
    design({"first", "Butterworth", "Low Pass", "1", "1e6", nullptr, "50", "50", 50, false});
    TCirDraw* w = Main->CirDrawWindows[1].get();
    ASSERT_TRUE(w != nullptr && w->Visible());
    ASSERT_EQ(w->Working->nele, 1);
    std::vector<std::string> refused, written;
    for (const char* item : {"Touchstone Z", "Touchstone Y", "Touchstone S"}) {
        sink_.notices.clear();
        FileDialogScript script;
        const std::string path = folder_.file(std::string("one") + item[11]);
        script.choose(path, 1);
        choose_lumped_export(w, item);
        EXPECT_EQ(w->ExportFil->ItemIndex(), 0);
        if (sink_.notices.empty()) {
            EXPECT_EQ(script.asked().size(), 1u) << item;
            EXPECT_FALSE(parse(calvera::testing::read_all(path)).hertz.empty()) << item;
            written.push_back(item);
            continue;
        }
        ASSERT_EQ(sink_.notices.size(), 1u);
        EXPECT_TRUE(script.asked().empty()) << item;
        EXPECT_EQ(sink_.notices[0].line1.rfind(std::string(1, item[11]) + " Parameters of This Circuit Do Not Exist at ", 0), 0u)
            << sink_.notices[0].line1;
        refused.push_back(item);
        refused.push_back(sink_.notices[0].line2);
    }
    ASSERT_EQ(refused.size(), 2u);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1], std::string("Touchstone S"));
    EXPECT_EQ(refused[1], "Choose " + written[0] + " or " + written[1] + ": They Exist at Every Frequency");
}

}  // namespace touchstone_export_test_file

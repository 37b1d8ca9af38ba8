// The lumped netlists run through ngspice's AC analysis in batch mode: the load voltage that
// the simulator finds for each netlist agrees with the program's own analysis of the circuit
// at every frequency of the sweep.
//
// The ladders are built from known prototype element values (g values) scaled to 50 ohm:
// Butterworth and Chebyshev low passes, elliptic ladders with parallel and series tanks, band
// passes made by the low-pass to band-pass transformation, lossy elements, balanced ladders,
// voltage and current sources. Netlists use 20 significant digits, so the simulator reads the
// same double values that the analysis rounds from.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "export/lumped_netlist.h"

extern char** environ;

namespace {

constexpr long double pi = 3.14159265358979323846264338327950288L;

// ---- fixtures ------------------------------------------------------------------------------

struct part {
    std::uint8_t typ;
    std::uint8_t ori;
    long double value;        // siz, or the tank inductance
    long double tank_c = 0;   // tank capacitance
    long double rs = 0;       // series loss
    long double rp = 0;       // parallel loss
};

constexpr std::uint8_t C = circuit::capacitor;
constexpr std::uint8_t L = circuit::inductor;
constexpr std::uint8_t T = circuit::compound;
constexpr std::uint8_t S = circuit::series;
constexpr std::uint8_t P = circuit::shunt;

std::unique_ptr<circuit> ladder(const std::vector<part>& parts, char source, long double rg,
                                long double rl, double cutoff)
{
    auto c = std::make_unique<circuit>();
    c->rg = rg;
    c->rl = rl;
    c->src = source;
    c->param.sigdig = 20;
    c->param.cutfr = cutoff;
    int i = 0;
    for (const part& p : parts) {
        ++i;
        c->typ[i] = p.typ;
        c->ori[i] = p.ori;
        if (p.typ == T) {
            c->tl[i] = p.value;
            c->tc[i] = p.tank_c;
        } else {
            c->siz[i] = p.value;
            c->sizrs[i] = p.rs;
            c->sizrp[i] = p.rp;
        }
    }
    c->nele = i;
    c->number_parts();
    return c;
}

// Element values of a low-pass prototype g1..gn at impedance R and cut-off wc, alternating
// series inductors and shunt capacitors (series first when `series_first`).
std::vector<part> low_pass(const std::vector<long double>& g, long double R, long double wc,
                           bool series_first)
{
    std::vector<part> parts;
    for (std::size_t k = 0; k < g.size(); ++k) {
        const bool series = (k % 2 == 0) == series_first;
        if (series) parts.push_back({L, S, g[k] * R / wc});
        else parts.push_back({C, P, g[k] / (R * wc)});
    }
    return parts;
}

// The same prototype as a band pass of centre w0 and bandwidth bw: a series inductor becomes a
// series inductor and capacitor, a shunt capacitor a shunt inductor and capacitor.
std::vector<part> band_pass(const std::vector<long double>& g, long double R, long double w0,
                            long double bw)
{
    std::vector<part> parts;
    for (std::size_t k = 0; k < g.size(); ++k) {
        if (k % 2 == 0) {
            const long double Ls = g[k] * R / bw;
            parts.push_back({L, S, Ls});
            parts.push_back({C, S, 1.0L / (w0 * w0 * Ls)});
        } else {
            const long double Cp = g[k] / (R * bw);
            parts.push_back({L, P, 1.0L / (w0 * w0 * Cp)});
            parts.push_back({C, P, Cp});
        }
    }
    return parts;
}

std::vector<long double> butterworth_g(int n)
{
    std::vector<long double> g;
    for (int k = 1; k <= n; ++k) g.push_back(2.0L * std::sin((2 * k - 1) * pi / (2 * n)));
    return g;
}

// Chebyshev prototype of odd order n and ripple r dB (equal terminations).
std::vector<long double> chebyshev_g(int n, long double ripple_db)
{
    const long double beta = std::log(1.0L / std::tanh(ripple_db / 17.37L));
    const long double gamma = std::sinh(beta / (2 * n));
    std::vector<long double> a(n + 1), b(n + 1), g(n + 1);
    for (int k = 1; k <= n; ++k) {
        a[k] = std::sin((2 * k - 1) * pi / (2 * n));
        b[k] = gamma * gamma + std::sin(k * pi / n) * std::sin(k * pi / n);
    }
    g[1] = 2.0L * a[1] / gamma;
    for (int k = 2; k <= n; ++k) g[k] = 4.0L * a[k - 1] * a[k] / (b[k - 1] * g[k - 1]);
    return {g.begin() + 1, g.end()};
}

struct design {
    const char* name;
    std::function<std::unique_ptr<circuit>()> build;
    double f_lo, f_hi;  // sweep, Hz
};

constexpr long double R0 = 50.0L;
constexpr long double wc = 2.0L * pi * 1e6L;

std::vector<design> designs()
{
    // A third-order elliptic prototype: shunt capacitors around a series parallel tank, and its
    // dual with series inductors around a shunt series resonator.
    const long double c1 = 0.8534L, l2 = 0.9318L, c2 = 0.1256L, c3 = 0.8534L;
    return {
        {"butterworth5_voltage",
         [] { return ladder(low_pass(butterworth_g(5), R0, wc, true), 'V', R0, R0, wc); }, 1e5, 1e7},
        {"butterworth4_current",
         [] { return ladder(low_pass(butterworth_g(4), R0, wc, false), 'I', R0, R0, wc); }, 1e5, 1e7},
        {"chebyshev5_voltage",
         [] { return ladder(low_pass(chebyshev_g(5, 0.5L), R0, wc, false), 'V', R0, R0, wc); }, 1e5, 1e7},
        {"chebyshev5_current",
         [] { return ladder(low_pass(chebyshev_g(5, 0.5L), R0, wc, true), 'I', R0, R0, wc); }, 1e5, 1e7},
        {"elliptic3_series_tank",
         [=] {
             return ladder({{C, P, c1 / (R0 * wc)},
                            {T, S, l2 * R0 / wc, c2 / (R0 * wc)},
                            {C, P, c3 / (R0 * wc)}},
                           'V', R0, R0, wc);
         },
         1e5, 1e7},
        {"elliptic3_shunt_tank_current",
         [=] {
             return ladder({{L, S, c1 * R0 / wc},
                            {T, P, c2 * R0 / wc, l2 / (R0 * wc)},
                            {L, S, c3 * R0 / wc}},
                           'I', R0, R0, wc);
         },
         1e5, 1e7},
        {"butterworth3_band_pass",
         [] {
             return ladder(band_pass(butterworth_g(3), R0, 2.0L * pi * 10e6L, 2.0L * pi * 2e6L),
                           'V', R0, R0, 2.0 * M_PI * 10e6);
         },
         1e6, 1e8},
        {"chebyshev3_band_pass_current",
         [] {
             return ladder(band_pass(chebyshev_g(3, 0.1L), R0, 2.0L * pi * 10e6L, 2.0L * pi * 3e6L),
                           'I', R0, R0, 2.0 * M_PI * 10e6);
         },
         1e6, 1e8},
        {"lossy_elements",
         [] {
             std::vector<part> parts = low_pass(butterworth_g(3), R0, wc, true);
             parts[0].rs = 0.5L;
             parts[0].rp = 2e4L;
             parts[1].rs = 0.25L;
             parts[1].rp = 1e5L;
             parts[2].rs = 1.5L;
             return ladder(parts, 'V', R0, R0, wc);
         },
         1e5, 1e7},
        {"balanced_butterworth5",
         [] {
             // Both rails carry half of each series inductor; the source resistance is split.
             auto c = ladder(low_pass(butterworth_g(5), R0, wc, true), 'V', R0 / 2, R0, wc);
             c->cbal = 1;
             c->brg = R0 / 2;
             for (int i = 1; i <= c->nele; ++i) {
                 if (c->ori[i] != S) continue;
                 c->siz[i] /= 2;
                 c->lbal[i] = 1;
                 c->bsiz[i] = c->siz[i];
             }
             c->number_parts();
             return c;
         },
         1e5, 1e7},
        {"balanced_tanks",
         [=] {
             auto c = ladder({{C, P, c1 / (R0 * wc)},
                              {T, S, l2 * R0 / wc / 2, 2 * c2 / (R0 * wc)},
                              {C, P, c3 / (R0 * wc)}},
                             'V', R0 / 2, R0, wc);
             c->cbal = 1;
             c->brg = R0 / 2;
             c->lbal[2] = 1;
             c->btl[2] = c->tl[2];
             c->btc[2] = c->tc[2];
             c->number_parts();
             return c;
         },
         1e5, 1e7},
        {"coupled_series_inductors",
         [] {
             auto c = ladder(low_pass(butterworth_g(3), R0, wc, true), 'V', R0, R0, wc);
             c->icoup[1] = 1;
             c->icoup[3] = -1;
             c->indk[1] = c->indk[3] = 0.3;
             return c;
         },
         1e5, 1e7},
        {"bridging_capacitor",
         [] {
             auto c = ladder(low_pass(chebyshev_g(5, 0.5L), R0, wc, true), 'V', R0, R0, wc);
             c->lpas[1] = 1;
             c->pastyp[1] = C;
             c->passiz[1] = 0.05L / (R0 * wc);
             c->number_parts();
             return c;
         },
         1e5, 1e7},
        {"cross_coupling",
         [] {
             auto c = ladder(low_pass(chebyshev_g(5, 0.5L), R0, wc, true), 'V', R0, R0, wc);
             c->lcross = 1;
             c->ipas[1] = 2;
             c->icr[1] = 1;
             c->xpastyp[1] = C;
             c->xpassiz[1] = 0.05L / (R0 * wc);
             c->number_parts();
             return c;
         },
         1e5, 1e7},
        {"no_source_resistor",
         [] { return ladder(low_pass(butterworth_g(3), R0, wc, true), 'V', 0.0L, R0, wc); }, 1e5, 1e7},
    };
}

// ---- running ngspice -----------------------------------------------------------------------

std::string find_ngspice()
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = folder + "/ngspice";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// A private folder of its own, removed with everything in it at the end.
class temp_folder {
public:
    temp_folder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/calvera-spice-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~temp_folder()
    {
        for (const std::string& f : files_) ::unlink(f.c_str());
        if (!path_.empty()) ::rmdir(path_.c_str());
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name)
    {
        files_.push_back(path_ + "/" + name);
        return files_.back();
    }

private:
    std::string path_;
    std::vector<std::string> files_;
};

std::string read_all(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the program with an argument vector, its output and errors into files; the exit status.
int run_program(const std::vector<std::string>& args, const std::string& out, const std::string& err)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct sample {
    double f;
    std::complex<double> v;  // voltage between the two nodes
    double size;             // the larger magnitude of the two node voltages
};

struct simulation {
    std::vector<sample> points;
    std::string log;
};

// The netlist as written, with a control block before ".END" that runs it and writes the AC
// voltage between the nodes a and b (b = 0: ground) with 15 digits.
simulation simulate(const std::vector<std::string>& netlist, int a, int b)
{
    simulation result;
    const std::string program = find_ngspice();
    if (program.empty()) {
        result.log = "ngspice not found";
        return result;
    }
    temp_folder folder;
    if (folder.path().empty()) {
        result.log = "no temporary folder";
        return result;
    }
    const std::string cir = folder.file("netlist.cir");
    const std::string dat = folder.file("ac.dat");
    const std::string out = folder.file("out.txt");
    const std::string err = folder.file("err.txt");
    {
        std::ofstream f(cir);
        for (const std::string& line : netlist) {
            if (line == ".END") break;
            f << line << "\n";
        }
        f << ".control\nset filetype=ascii\nset wr_singlescale\noption numdgt=15\nrun\n"
          << "setplot ac1\n"
          << "wrdata " << dat << " vr(" << a << ") vi(" << a << ")";
        if (b != 0) f << " vr(" << b << ") vi(" << b << ")";
        f << "\n.endc\n.END\n";
    }
    const int status = run_program({program, "-b", cir}, out, err);
    result.log = "exit " + std::to_string(status) + "\n" + read_all(err);
    std::ifstream in(dat);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        double f, ar, ai, br = 0.0, bi = 0.0;
        if (!(s >> f >> ar >> ai)) continue;
        if (b != 0 && !(s >> br >> bi)) continue;
        const std::complex<double> va(ar, ai), vb(br, bi);
        result.points.push_back({f, va - vb, std::max(std::abs(va), std::abs(vb))});
    }
    return result;
}

// The output nodes: the two ends of the load resistor.
std::pair<int, int> load_nodes(const circuit& c, const std::vector<std::string>& netlist)
{
    const std::string name = "R" + std::to_string(c.desig[c.nele + 1]) + " ";
    for (const std::string& line : netlist) {
        if (line.rfind(name, 0) == 0) {
            int a = 0, b = 0;
            if (std::sscanf(line.c_str() + name.size(), "%d %d", &a, &b) == 2) return {a, b};
        }
    }
    return {-1, -1};
}

class NgspiceComparison : public ::testing::TestWithParam<design> {};

TEST_P(NgspiceComparison, LoadVoltageAgreesWithTheAnalysis)
{
    const design& d = GetParam();
    const std::unique_ptr<circuit> c = d.build();
    netlist_graph_range range;
    range.Minf = 2.0 * M_PI * d.f_lo;
    range.Maxf = 2.0 * M_PI * d.f_hi;
    range.Mint = 0.0;
    range.Maxt = 1e-5;
    std::vector<std::string> netlist;
    write_netlist_analysis(*c, range, netlist);
    const auto [a, b] = load_nodes(*c, netlist);
    ASSERT_GT(a, 0);

    const simulation sim = simulate(netlist, a, b);
    ASSERT_GE(sim.points.size(), 200u) << sim.log;

    // The source: 1 V, or the netlist's current into node 1.
    const long double drive =
        c->src == 'I' ? (c->rg == 0.0L ? 1.0L / c->rl : (c->rg + c->rl) / (c->rg * c->rl)) : 1.0L;
    double worst = 0.0;
    for (const sample& p : sim.points) {
        const long double w = 2.0L * pi * p.f;
        const complexl h = c->transfer_at(w);
        // The analysis gives the load voltage per source voltage, or the load current per
        // source current, which the load resistor turns into a voltage.
        const long double scale = c->src == 'I' ? drive * c->rl : 1.0L;
        const std::complex<double> mine(static_cast<double>(h.re * scale),
                                        static_cast<double>(h.im * scale));
        // Relative to the node voltages the simulator solved for: a voltage between two
        // nodes of a balanced ladder is a difference of them.
        const double err = std::abs(mine - p.v) / std::max(std::abs(mine), p.size);
        worst = std::max(worst, err);
    }
    std::printf("%s: %zu points, worst relative difference %.3g\n", d.name, sim.points.size(), worst);
    const double tol = static_cast<double>((1ull << 24) * std::numeric_limits<long double>::epsilon());
    EXPECT_LE(worst, tol);
}

INSTANTIATE_TEST_SUITE_P(Designs, NgspiceComparison, ::testing::ValuesIn(designs()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#pragma once
// Running ngspice in batch mode from a test: the program found on PATH, a private temporary
// folder removed with its files, the program started with an argument vector (never a shell),
// and an AC run that writes the voltages of chosen nodes.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace calvera::testing {

inline std::string find_ngspice()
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

inline std::string read_all(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The exit status run_program reports for a program it had to kill.
inline constexpr int timed_out = -2;
inline constexpr int run_timeout_ms = 60000;

// Runs the program with an argument vector, its output and errors into files; the exit status.
// `extra_environment` ("NAME=value" entries) is added to the test's own environment.
inline int run_program(const std::vector<std::string>& args, const std::string& out, const std::string& err,
                       const std::vector<std::string>& extra_environment = {})
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) envp.push_back(*e);
    for (const std::string& e : extra_environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    // Waits at most `run_timeout_ms`: a simulator that loops is killed (only the child started
    // here) and the run reports the timeout, so that no test can hang.
    // A short run (most take a few milliseconds) is looked at every millisecond, a long one
    // every ten.
    int status = 0;
    for (int waited_us = 0;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return -1;
        if (waited_us >= run_timeout_ms * 1000) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return timed_out;
        }
        const int step_us = waited_us < 200000 ? 1000 : 10000;
        ::usleep(static_cast<useconds_t>(step_us));
        waited_us += step_us;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether Debian's interpreter imports `module` ("ezdxf", "scipy.signal"): asked once per test
// process, the answer kept for every later test that needs the module.
inline bool python_has(const std::string& module)
{
    static std::map<std::string, bool> known;
    const auto found = known.find(module);
    if (found != known.end()) return found->second;
    const bool has = run_program({"/usr/bin/python3", "-c", "import " + module}, "/dev/null", "/dev/null") == 0;
    known.emplace(module, has);
    return has;
}

// One frequency of an AC run: the complex voltage of each node asked for, in that order.
struct node_sample {
    double f;
    std::vector<std::complex<double>> v;
};

struct node_simulation {
    std::vector<node_sample> points;
    std::string log;
};

// Why a run cannot start: no ngspice, or no private folder; nullptr when it can.
inline const char* run_missing(const std::string& program, const temp_folder& folder)
{
    if (program.empty()) return "ngspice not found";
    if (folder.path().empty()) return "no temporary folder";
    return nullptr;
}

// Runs a netlist text (ending with ".end") through ngspice with a control block that runs its
// AC analysis (its transient cards are left out: this run compares frequency responses) and
// writes the voltages of `nodes` (none of them ground) with 15 digits.
inline node_simulation simulate_nodes(const std::string& netlist, const std::vector<int>& nodes)
{
    node_simulation result;
    const std::string program = find_ngspice();
    temp_folder folder;
    if (const char* missing = run_missing(program, folder)) {
        result.log = missing;
        return result;
    }
    const std::string cir = folder.file("netlist.cir");
    const std::string dat = folder.file("ac.dat");
    const std::string out = folder.file("out.txt");
    const std::string err = folder.file("err.txt");
    {
        std::ofstream f(cir);
        std::istringstream lines(netlist);
        std::string line;
        while (std::getline(lines, line)) {
            std::string lower = line;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower == ".end") break;
            if (lower.rfind(".tran", 0) == 0 || lower.rfind(".plot tran", 0) == 0) continue;
            f << line << "\n";
        }
        f << ".control\nset filetype=ascii\nset wr_singlescale\noption numdgt=15\nrun\nsetplot ac1\nwrdata " << dat;
        for (const int n : nodes) f << " vr(" << n << ") vi(" << n << ")";
        f << "\n.endc\n.end\n";
    }
    const int status = run_program({program, "-b", cir}, out, err);
    result.log = (status == timed_out ? std::string("ngspice timed out (killed) on this netlist:\n") + netlist
                                      : "exit " + std::to_string(status) + "\n") +
                 read_all(err) + read_all(out);
    std::ifstream in(dat);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        node_sample p;
        if (!(s >> p.f)) continue;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            double re = 0, im = 0;
            if (!(s >> re >> im)) break;
            p.v.emplace_back(re, im);
        }
        if (p.v.size() == nodes.size()) result.points.push_back(p);
    }
    return result;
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

// The netlist lines as written (up to ".END") run with a control block that writes the AC
// voltage between the nodes a and b (b = 0: ground) with 15 digits.
inline simulation simulate(const std::vector<std::string>& netlist, int a, int b)
{
    std::string text;
    for (const std::string& line : netlist) text += line + "\n";
    const node_simulation run = simulate_nodes(text, b != 0 ? std::vector<int>{a, b} : std::vector<int>{a});
    simulation result;
    result.log = run.log;
    for (const node_sample& p : run.points) {
        const std::complex<double> va = p.v[0], vb = b != 0 ? p.v[1] : std::complex<double>();
        result.points.push_back({p.f, va - vb, std::max(std::abs(va), std::abs(vb))});
    }
    return result;
}

// The worst relative difference over an AC run of two nodes between the ratio v(second)/v(first)
// and `expected(f)` (f in hertz), taken relative to the larger of |expected| and `floor`.
template <class Expected>
double worst_ratio_difference(const node_simulation& run, Expected expected, double floor = 0)
{
    double worst = 0;
    for (const node_sample& p : run.points) {
        const std::complex<double> h = p.v[1] / p.v[0], e = expected(p.f);
        worst = std::max(worst, std::abs(h - e) / std::max(std::abs(e), floor));
    }
    return worst;
}

// ---- a netlist run as written ------------------------------------------------------------

// One analysis of a raw file: its vectors by name, each with one value per point (the real
// part alone in a real analysis).
struct raw_plot {
    std::string name;  // "AC Analysis", "Transient Analysis", ...
    std::vector<std::string> variables;
    std::vector<std::vector<std::complex<double>>> values;  // [variable][point]
    const std::vector<std::complex<double>>* vector(const std::string& variable) const
    {
        for (std::size_t i = 0; i < variables.size(); ++i)
            if (variables[i] == variable) return &values[i];
        return nullptr;
    }
};

// Reads the raw file ngspice writes with -r: every plot in it, its values as text (ASCII, with
// SPICE_ASCIIRAWFILE set) or as the doubles of the run (binary: per point and variable the real
// part, and the imaginary part in a complex plot).
inline std::vector<raw_plot> read_raw(const std::string& text)
{
    std::vector<raw_plot> plots;
    std::istringstream in(text);
    std::string line;
    raw_plot* p = nullptr;
    bool complex = false;
    std::size_t nvars = 0, npoints = 0;
    auto value_after = [](const std::string& l) { return l.substr(l.find(':') + 1); };
    while (std::getline(in, line)) {
        if (line.rfind("Plotname:", 0) == 0) {
            plots.emplace_back();
            p = &plots.back();
            std::string name = value_after(line);
            name.erase(0, name.find_first_not_of(' '));
            p->name = name;
        } else if (p && line.rfind("Flags:", 0) == 0) {
            complex = line.find("complex") != std::string::npos;
        } else if (p && line.rfind("No. Variables:", 0) == 0) {
            nvars = std::stoul(value_after(line));
        } else if (p && line.rfind("No. Points:", 0) == 0) {
            npoints = std::stoul(value_after(line));
        } else if (p && line.rfind("Variables:", 0) == 0) {
            for (std::size_t i = 0; i < nvars && std::getline(in, line); ++i) {
                std::istringstream v(line);
                std::string index, name;
                v >> index >> name;
                p->variables.push_back(name);
            }
            p->values.assign(nvars, {});
        } else if (p && line.rfind("Values:", 0) == 0) {
            for (std::size_t k = 0; k < npoints; ++k) {
                for (std::size_t i = 0; i < nvars; ++i) {
                    std::string word;
                    if (i == 0) {
                        std::string index;
                        if (!(in >> index)) return plots;
                    }
                    if (!(in >> word)) return plots;
                    double re = 0, im = 0;
                    const std::size_t comma = word.find(',');
                    re = std::strtod(word.c_str(), nullptr);
                    if (complex && comma != std::string::npos) im = std::strtod(word.c_str() + comma + 1, nullptr);
                    p->values[i].emplace_back(re, im);
                }
            }
            p = nullptr;
        } else if (p && line.rfind("Binary:", 0) == 0) {
            std::vector<double> point(nvars * (complex ? 2 : 1));
            for (std::size_t k = 0; k < npoints; ++k) {
                if (!in.read(reinterpret_cast<char*>(point.data()), static_cast<std::streamsize>(point.size() * sizeof(double))))
                    return plots;
                for (std::size_t i = 0; i < nvars; ++i)
                    p->values[i].emplace_back(complex ? std::complex<double>(point[2 * i], point[2 * i + 1])
                                                      : std::complex<double>(point[i], 0));
            }
            p = nullptr;
        }
    }
    return plots;
}

// A netlist run by `ngspice -b` exactly as written, in a private folder: the exit status and
// what ngspice printed, and (from a second run of the same file with -r) every vector it saved.
struct batch_run {
    int status = -1;
    std::string log;
    std::vector<raw_plot> plots;
    const raw_plot* plot(const std::string& name_start) const
    {
        for (const raw_plot& p : plots)
            if (p.name.rfind(name_start, 0) == 0) return &p;
        return nullptr;
    }
};

// How the raw file of a run holds its values: as text, or as the run's own doubles (no digits
// printed by ngspice and read back; a long sweep is written and read in a fraction of the time).
enum class raw_values { text, binary };

// Whether what `ngspice -b` printed holds a plot of the analysis named ("AC", "Transient"): the
// heading line "<name> Analysis <date>" it prints above every .PLOT and .PRINT of that analysis,
// each from the analysis' own plot, as the raw file's "Plotname: <name> Analysis" names it.
inline bool printed_plot_of(const std::string& log, const std::string& analysis)
{
    const std::string heading = analysis + " Analysis ";
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const std::size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos && line.compare(first, heading.size(), heading) == 0) return true;
    }
    return false;
}

// The netlist run by ngspice in a private folder: once with -b as written when `printed`
// (status and log from that run, the raw file from a second run with -r of `raw_deck`, the
// netlist itself when empty), else once with -r (status, log and raw file from it). A printed
// run whose output holds a plot of every analysis of `printed_enough` (when it names one) ends
// there: the caller needs no vector of the raw file.
inline batch_run run_netlist(const std::string& netlist, bool printed, raw_values values = raw_values::text,
                             const std::string& raw_deck = {}, const std::vector<std::string>& printed_enough = {})
{
    batch_run result;
    const std::string program = find_ngspice();
    temp_folder folder;
    if (const char* missing = run_missing(program, folder)) {
        result.log = missing;
        return result;
    }
    const std::string cir = folder.file("netlist.cir");
    const std::string raw_cir = raw_deck.empty() ? cir : folder.file("raw_deck.cir");
    const std::string raw = folder.file("netlist.raw");
    const std::string out = folder.file("out.txt");
    const std::string err = folder.file("err.txt");
    {
        std::ofstream f(cir, std::ios::binary);
        f << netlist;
    }
    if (!raw_deck.empty()) {
        std::ofstream f(raw_cir, std::ios::binary);
        f << raw_deck;
    }
    const std::vector<std::string> raw_run = {program, "-b", "-r", raw, raw_cir};
    const std::vector<std::string> raw_environment = {values == raw_values::text ? "SPICE_ASCIIRAWFILE=1" : "SPICE_ASCIIRAWFILE=0"};
    result.status = printed ? run_program({program, "-b", cir}, out, err) : run_program(raw_run, out, err, raw_environment);
    result.log = read_all(err) + read_all(out);
    if (result.status == timed_out) result.log = "ngspice timed out (killed)\n" + result.log;
    const bool enough = printed && !printed_enough.empty() &&
                        std::all_of(printed_enough.begin(), printed_enough.end(),
                                    [&](const std::string& a) { return printed_plot_of(result.log, a); });
    if (enough) return result;
    if (printed) run_program(raw_run, "/dev/null", "/dev/null", raw_environment);
    result.plots = read_raw(read_all(raw));
    return result;
}

inline batch_run run_as_written(const std::string& netlist, raw_values values = raw_values::text)
{
    return run_netlist(netlist, true, values);
}

// The lines of an ngspice log that report a fault: an error, a warning, something unknown,
// unparsed or not found. Empty for a clean run.
inline std::vector<std::string> complaint_lines(const std::string& log)
{
    static const char* const marks[] = {"error", "warning", "unknown", "can't", "cannot", "could not",
                                        "unable", "not found", "mismatch", "undefined", "aborted"};
    std::vector<std::string> found;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        std::string lower = line;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* m : marks)
            if (lower.find(m) != std::string::npos) {
                found.push_back(line);
                break;
            }
    }
    return found;
}

// A netlist whose sweep card a test replaced to measure its AC response: one run with -r,
// the transient cards left out (the deck is a measurement, not the netlist as written; the
// transient of each window's netlist as written is run by the netlist tests), the status and
// log of that run and its plots.
inline bool is_transient_card(const std::string& line)
{
    std::string lower;
    for (const char c : line) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    lower.erase(0, lower.find_first_not_of(" \t"));
    if (lower.rfind(".tran", 0) == 0 || lower.rfind(".four", 0) == 0) return true;
    for (const char* card : {".plot", ".print", ".probe", ".meas"})
        if (lower.rfind(card, 0) == 0) {
            std::istringstream words(lower);
            std::string first, analysis;
            words >> first >> analysis;
            return analysis == "tran";
        }
    return false;
}

inline std::string without_transient_cards(const std::string& netlist)
{
    std::string deck;
    std::istringstream lines(netlist);
    for (std::string line; std::getline(lines, line);)
        if (!is_transient_card(line)) deck += line + "\n";
    return deck;
}

inline batch_run run_ac_sweep(const std::string& netlist, raw_values values = raw_values::text)
{
    return run_netlist(without_transient_cards(netlist), false, values);
}

// The netlist run as written with -b (status and log, with the plots its cards print), and its
// raw file from a run of its AC sweep alone: for a caller that reads the AC plot and needs the
// transient as written only to run clean (the AC analysis does not depend on the transient's,
// and a long line filter's transient takes seconds). The raw file holds no transient plot: the
// log's printed plot headings ("Transient Analysis") show which analyses ran.
inline batch_run run_as_written_ac_raw(const std::string& netlist, raw_values values = raw_values::text)
{
    return run_netlist(netlist, true, values, without_transient_cards(netlist));
}

// ---- several runs in one process -------------------------------------------------------

// What `wrdata` wrote for one run: a row of numbers per point (a transient's time and value; an
// AC run's frequency, real and imaginary part).
struct batch_rows {
    std::vector<std::vector<double>> rows;
};

struct run_batch_result {
    std::vector<batch_rows> runs;  // one per netlist, empty where the run gave nothing
    std::string log;
};

// Runs the netlists (each a whole deck up to ".END", with its own analysis cards and no control
// block) in one ngspice process, one after the other, and writes the vector `vectors[i]` of
// netlist i ("v(7)") with 15 digits.
inline run_batch_result run_batch(const std::vector<std::string>& netlists, const std::vector<std::string>& vectors)
{
    run_batch_result result;
    result.runs.resize(netlists.size());
    const std::string program = find_ngspice();
    temp_folder folder;
    if (const char* missing = run_missing(program, folder)) {
        result.log = missing;
        return result;
    }
    const std::string control = folder.file("batch.cir");
    const std::string out = folder.file("out.txt");
    const std::string err = folder.file("err.txt");
    std::vector<std::string> data;
    {
        std::ofstream c(control);
        c << "* batch\n.control\nset filetype=ascii\nset wr_singlescale\noption numdgt=15\n";
        for (std::size_t i = 0; i < netlists.size(); ++i) {
            const std::string cir = folder.file("c" + std::to_string(i) + ".cir");
            data.push_back(folder.file("t" + std::to_string(i) + ".dat"));
            std::ofstream f(cir, std::ios::binary);
            f << netlists[i];
            c << "source " << cir << "\nrun\nwrdata " << data.back() << " " << vectors[i] << "\nremcirc\n";
        }
        c << ".endc\n.end\n";
    }
    const int status = run_program({program, "-b", control}, out, err);
    result.log = (status == timed_out ? std::string("ngspice timed out (killed)\n") : std::string()) + read_all(err) +
                 read_all(out);
    for (std::size_t i = 0; i < netlists.size(); ++i) {
        std::ifstream in(data[i]);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::vector<double> row;
            double x = 0;
            while (words >> x) row.push_back(x);
            if (!row.empty()) result.runs[i].rows.push_back(row);
        }
    }
    return result;
}

// ---- probe lines ---------------------------------------------------------------------------

// The lines of a netlist as one text, each ended by a line feed.
inline std::string netlist_text_of(const std::vector<std::string>& lines)
{
    std::string t;
    for (const std::string& l : lines) t += l + "\n";
    return t;
}

// The netlist with one line (a probe source, a save or an option line) added before ".END".
inline std::vector<std::string> with_line_before_end(std::vector<std::string> lines, const std::string& line)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == ".END") {
            lines.insert(lines.begin() + static_cast<long>(i), line);
            break;
        }
    return lines;
}

// The netlist as written, saved and run by `ngspice -b`: status 0, no complaint, and a plot of
// every analysis named ("AC", "Transient"), printed by that run or else in the raw file of a
// second run. An empty text when it does; else what went wrong, followed by the netlist.
inline std::string as_written_faults(const std::string& netlist, const std::vector<std::string>& analyses)
{
    const batch_run run = run_netlist(netlist, true, raw_values::text, {}, analyses);
    std::string faults;
    if (run.status != 0) faults += "status " + std::to_string(run.status) + "\n";
    for (const std::string& l : complaint_lines(run.log)) faults += l + "\n";
    // Every analysis printed: the raw file was not written, and is not needed.
    const bool printed = std::all_of(analyses.begin(), analyses.end(),
                                     [&](const std::string& a) { return printed_plot_of(run.log, a); });
    for (const std::string& analysis : analyses)
        if (!printed && run.plot(analysis) == nullptr) faults += "no " + analysis + " analysis\n";
    return faults.empty() ? faults : faults + netlist;
}

inline std::string as_written_faults(const std::vector<std::string>& lines, const std::vector<std::string>& analyses)
{
    return as_written_faults(netlist_text_of(lines), analyses);
}

}  // namespace calvera::testing

#include "file/design_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "active/records.h"
#include "approx/transfer_soundness.h"
#include "approx/zero_table.h"
#include "circuit/circuit.h"
#include "circuit/lines/records.h"
#include "design/axis_scaling.h"
#include "design/design_state.h"
#include "design/implementation_rules.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "design/user_time_data.h"
#include "file/active_record.h"
#include "file/circuit_record.h"
#include "file/design_upgrades.h"
#include "file/line_grammar.h"
#include "file/transfer_records.h"
#include "file/transline_record.h"
#include "file/window_records.h"
#include "numeric/number_text.h"

namespace calvera::file {

std::string refusal_text(const design_refusal& r) {
    return r.line > 0 ? "Line " + std::to_string(r.line) + ": " + r.reason : r.reason;
}

int largest_edit_count(std::string_view control) {
    for (std::string_view taps : {"Ntaps", "Nataps", "FIRtaps"})
        if (control == taps) return polyL::max_order;
    for (std::string_view order : {"Order", "OrderHi", "Nequ", "Tele", "MagOrder", "MagZ", "ZorCirRS", "ZorCirRL",
                                   "ZorTrnRS", "ZorTrnRL", "BasOrd"})
        if (control == order) return polyl::max_order;
    return -1;
}

namespace {

// ---- what the line loop writes, kept and given back -------------------------------------------------

// The bytes of every object the line loop can write: the design values its rules set, the
// transfer-function records, zero sets and plot records, the user's data. Trivially copyable
// objects only, so the bytes are the objects.
class loop_objects {
public:
    loop_objects() {
        for (auto* x : {&stoprip, &stopdb, &stopdbhi, &stopfreq, &stopfreqhi, &stopfreqdb, &setatten, &setfreq,
                        &rgvalue, &rgrovalue, &rlvalue, &alpcos, &tnsav})
            keep(*x);
        for (auto* x : {&passf, &passfhi, &passfdb, &cutdel, &Tnull, &TRo, &TGo, &TVo, &TZo, &PVo, &TRg, &TRl, &TSo,
                        &Dnull, &Dsego, &atten})
            keep(*x);
        for (auto* x : {&lpass, &lfliphi, &lfreq, &ldb, &constrictvar, &constrictorg, &lorderhiset, &Tcomb, &Zmode,
                        &lhavecir, &lhavetrn, &lgsplaneup, &logdef})
            keep(*x);
        for (auto* x : {&ntpass, &itype, &itypes, &norder}) keep(*x);
        keep(lfrinv);
        keep(lfrinvp);
        keep(ntcpassN);
        keep(ntcstopN);
        keep(iseq);
        keep(implementation);
        for (int kind = data::frequency; kind <= data::z_plane; ++kind) {
            frozen_limits f{};
            if (!frozen_limits_of(kind, f)) continue;
            keep(*f.flag);
            keep_bytes(f.min, sizeof(double) * data::axes);
            keep_bytes(f.max, sizeof(double) * data::axes);
            keep(*f.div);
            if (f.divx) keep(*f.divx);
        }
        design_state& d = design_objects();
        for (polyl* p : {&d.zeros, &d.zeross, &d.zerosraw}) keep(*p);
        for (poly2l* p : {&d.ks, &d.gsproto, &d.gsproto_cir, &d.gs, &d.ro, &d.zs, &d.roproto, &d.gslcl, &d.gz, &d.gzdef,
                          &d.gzlcl})
            keep(*p);
        for (polyml* m : {&d.gsmlcl, &d.gsmslcl, &d.gsmplcl, &d.gzmlcl, &d.gzmplcl, &d.gzmslcl, &d.gsms, &d.gsmp,
                          &d.gzms, &d.gzmp, &d.gzmpdef, &d.gzmsdef, &d.robiq, &d.gsprotom, &d.gsprotomp, &d.gsprotoms})
            keep(*m);
        for (rootl* z : {&d.gprzero, &d.allzero, &d.gsallzero}) keep(*z);
        for (data* p : {&d.gsplane, &d.gsplane_def, &d.gzplane, &d.gzplane_def, &d.gsprotoplane, &d.gsprotoplane_def})
            keep(*p);
        keep(d.Rdata);
    }
    ~loop_objects() {
        for (const kept& k : kept_) std::memcpy(k.address, k.bytes.get(), k.size);
    }
    loop_objects(const loop_objects&) = delete;
    loop_objects& operator=(const loop_objects&) = delete;

private:
    struct kept {
        void* address;
        std::size_t size;
        std::unique_ptr<unsigned char[]> bytes;
    };
    template <class T>
    void keep(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        keep_bytes(&value, sizeof(T));
    }
    void keep_bytes(void* address, std::size_t size) {
        kept k{address, size, std::make_unique<unsigned char[]>(size)};
        std::memcpy(k.bytes.get(), address, size);
        kept_.push_back(std::move(k));
    }
    std::vector<kept> kept_;
};

// The objects a reading starts from (what the preparation of a reading leaves): the file's
// lines are judged on top of these, not on the current design's.
// The check judges counts, blocks and the rational functions' valid marks with their
// coefficients: those start again (the other values are judged by their texts).
void start_loop_objects() {
    design_state& d = design_objects();
    for (polyl* p : {&d.zeros, &d.zeross, &d.zerosraw}) p->or = 0;
    start_transfer_counts();
    d.Rdata.or = -1;
    d.Rdata.val = 0;
    d.Rdata.param.tn = 0.1;
    ntpass = 0;
    std::fill(std::begin(iseq), std::end(iseq), 0);
}

// ---- the first fault -------------------------------------------------------------------------------

std::string shown_value(std::string_view value) {
    constexpr std::size_t longest = 40;
    if (value.size() <= longest) return std::string(value);
    std::size_t cut = longest;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    return std::string(value.substr(0, cut)) + "\u2026";
}

std::string range_text(long long low, long long high) {
    return "outside " + std::to_string(low) + " \u2026 " + std::to_string(high);
}

class faults {
public:
    bool any() const { return first_.has_value(); }
    void add(int line, std::string reason) {
        if (!first_) first_ = design_refusal{line, std::move(reason)};
    }
    std::optional<design_refusal> take() { return std::move(first_); }

    // The line a key was last read on (0 when the file has none).
    int line_of(const std::string& key) const {
        const auto it = lines_.find(key);
        return it == lines_.end() ? 0 : it->second;
    }
    void saw(const std::string& key, int line) { lines_[key] = line; }

private:
    std::optional<design_refusal> first_;
    std::unordered_map<std::string, int> lines_;
};

// The line being read, for the watcher and the sink: its text, and once it is split its key
// and value.
struct current_line {
    int number = 0;
    std::string_view text;
    const design_line* line = nullptr;
    std::string shown() const { return line ? line->key + "=" + shown_value(line->value) : shown_value(text); }
};

class number_watch final : public number_text_watcher {
public:
    number_watch(faults& f, const current_line& at) : faults_(f), at_(at) {}
    // Before its line is split only a key's index is read.
    void bad_number(std::string_view text, const char* fault) override {
        if (at_.line == nullptr)
            faults_.add(at_.number,
                        shown_value(at_.text.substr(0, at_.text.find('='))) + ": the index " + shown_value(text) + " " + fault);
        else
            faults_.add(at_.number, at_.shown() + " " + fault);
    }

private:
    faults& faults_;
    const current_line& at_;
};

// The reader's sink of the check: sets nothing, holds item indexes and cells to the sizes, and
// passes every operation on to an observer when there is one.
class checking_sink final : public design_reader_sink {
public:
    checking_sink(design_control_sizes& sizes, faults& f, const current_line& at, design_reader_sink* observer)
        : sizes_(sizes), faults_(f), at_(at), observer_(observer) {}
    bool has_window(reader_window w) override { return sizes_.has_window(w); }
    void set_text(reader_window w, std::string_view control, std::string_view text) override {
        if (observer_) observer_->set_text(w, control, text);
        const int largest = largest_edit_count(control);
        if (largest < 0) return;
        // A count of more digits than any whole number holds is as far outside as 1000000000;
        // a text that is no whole number at all is the edit's to refuse when it is used.
        const char* fault = number_text_fault(text, true);
        if (fault != nullptr && std::strcmp(fault, outside_whole_number_range) != 0) return;
        const int n = fault != nullptr ? -1 : parse_whole(text);
        if (n < 0 || n > largest) faults_.add(at_.number, at_.shown() + " is " + range_text(0, largest));
    }
    void set_checked(reader_window w, std::string_view control, bool on) override {
        if (observer_) observer_->set_checked(w, control, on);
    }
    void set_enabled(reader_window w, std::string_view control, bool on) override {
        if (observer_) observer_->set_enabled(w, control, on);
    }
    void set_visible(reader_window w, std::string_view control, bool on) override {
        if (observer_) observer_->set_visible(w, control, on);
    }
    void set_index(reader_window w, std::string_view control, int index) override {
        if (observer_) observer_->set_index(w, control, index);
        const int count = sizes_.item_count(w, control);
        if (count < 0) return;
        if (index < -1 || index >= count)
            faults_.add(at_.number, at_.shown() + " is no item of its list (" + range_text(-1, count - 1) + ")");
    }
    int row_count(reader_window w, std::string_view grid) override { return sizes_.row_count(w, grid); }
    int column_count(reader_window w, std::string_view grid) override { return sizes_.column_count(w, grid); }
    void set_cell(reader_window w, std::string_view grid, int column, int row, std::string_view text) override {
        if (observer_) observer_->set_cell(w, grid, column, row, text);
    }
    void press_implementation(int implementation) override {
        if (observer_) observer_->press_implementation(implementation);
    }
    void append_line(reader_window w, std::string_view memo, std::string_view text) override {
        if (observer_) observer_->append_line(w, memo, text);
    }
    void set_zero_totals(int order, int sequence) override {
        if (observer_) observer_->set_zero_totals(order, sequence);
    }

private:
    // The value of a text that is a whole number (number_text_fault said so); the watcher does
    // not see this reading.
    static int parse_whole(std::string_view text) {
        number_text_watcher* watcher = watch_number_texts(nullptr);
        const int n = parse_int(text);
        watch_number_texts(watcher);
        return n;
    }
    design_control_sizes& sizes_;
    faults& faults_;
    const current_line& at_;
    design_reader_sink* observer_;
};

// The watcher installed for the loop, taken away on every way out.
class watching {
public:
    explicit watching(number_text_watcher* w) : previous_(watch_number_texts(w)) {}
    ~watching() { watch_number_texts(previous_); }
    watching(const watching&) = delete;
    watching& operator=(const watching&) = delete;

private:
    number_text_watcher* previous_;
};

// ---- the objects the file filled ------------------------------------------------------------------

bool is_zero_or_one(std::string_view value) {
    std::size_t b = 0, e = value.size();
    while (b < e && (value[b] == ' ' || value[b] == '\t')) ++b;
    while (e > b && (value[e - 1] == ' ' || value[e - 1] == '\t')) --e;
    const std::string_view v = value.substr(b, e - b);
    return v == "0" || v == "1";
}

// A specification block's counts: orders and pass bands within what the records hold.
std::string block_fault(const param& p, std::string_view record) {
    const std::string key = std::string(record) + ": ";
    if (p.norder < 0 || p.norder > polyL::max_order)
        return key + "norder=" + std::to_string(p.norder) + " is " + range_text(0, polyL::max_order);
    if (p.norderhi < 0 || p.norderhi > polyl::max_order)
        return key + "norderhi=" + std::to_string(p.norderhi) + " is " + range_text(0, polyl::max_order);
    constexpr int most_pass_bands = 7;
    if (p.npass < 0 || p.npass > most_pass_bands)
        return key + "npass=" + std::to_string(p.npass) + " is " + range_text(0, most_pass_bands);
    return {};
}

// A part value the topology needs: positive and finite.
bool real_part(long double v) { return std::isfinite(v) && v > 0; }

std::string part_text(std::string_view record, std::string_view what, int at, long double v,
                      std::string_view why = ": no synthesis makes such a part") {
    return std::string(record) + " " + std::string(what) + " " + std::to_string(at) + " is " +
           (std::isfinite(v) ? std::string(v < 0 ? "negative" : "zero") : std::string("not finite")) + std::string(why);
}

// A termination: zero (an ideal source, a shorted or absent load) or a positive resistance; an
// open end may be written as a resistance beyond any finite one. A negative or unreadable one
// is no termination any synthesis makes.
std::string termination_fault(std::string_view record, std::string_view what, long double v) {
    if (!std::isnan(v) && v >= 0) return {};
    return std::string(record) + " " + std::string(what) + " is " +
           (std::isnan(v) ? std::string("not a number") : std::string("negative")) +
           ": no synthesis makes such a termination";
}

// The element kinds a synthesis puts at a ladder's positions: the plain parts, the compound
// element and the coupling position of merged inductors. A position without its kind line
// reads as no element at all.
bool synthesised_kind(int kind) {
    return kind == circuit::capacitor || kind == circuit::inductor || kind == circuit::resistor ||
           kind == circuit::compound || kind == circuit::merged;
}

// How far a plain inductor's or capacitor's reactance at the ladder's own design frequency may
// lie from its termination: a ladder keeps its parts within a few decades of the impedance it
// works at (the resonators of a band pass a hundred-thousandth wide stay within 1e6), so a part
// a million million times off the termination is no part of a design (a capacitor of 1e30 F in
// a 1 GHz ladder between 50 ohm: 1.6e-42 of it).
constexpr long double farthest_reactance_ratio = 1e12L;

// Why a plain part is far outside any design: its reactance at w against the resistance r, or
// empty when it is within (or nothing says the ladder's frequency or level).
std::string far_part_text(std::string_view record, std::string_view what, int at, int kind, long double v,
                          long double w, long double r) {
    if (!(w > 0) || !std::isfinite(w) || !(r > 0) || !std::isfinite(r) || !(v > 0) || !std::isfinite(v)) return {};
    if (kind != circuit::capacitor && kind != circuit::inductor) return {};
    const long double x = kind == circuit::inductor ? w * v : 1 / (w * v);
    const long double ratio = x / r;
    if (ratio >= 1 / farthest_reactance_ratio && ratio <= farthest_reactance_ratio) return {};
    return std::string(record) + " " + std::string(what) + " " + std::to_string(at) + " is far outside the ladder (" +
           (kind == circuit::inductor ? "an inductor" : "a capacitor") + " of " + value_to_label_text(v, 4) +
           (kind == circuit::inductor ? " H" : " F") + "): no synthesis makes such a part";
}

// `kinds_shifted`: the file numbers the element kinds as files before version 10 minor 30 did
// (0 … 4 for today's 2 … 6), which the reading's upgrade turns into today's.
std::string lumped_fault(const circuit& staged, std::string_view record, bool kinds_shifted) {
    if (const std::string count = circuit_count_fault(staged); !count.empty()) {
        if (count.rfind("nele=", 0) == 0)
            return std::string(record) + " holds " + std::to_string(staged.nele) + " elements (" +
                   range_text(-1, circuit::max_elements) + ")";
        return std::string(record) + " holds a count outside its table: " + count;
    }
    if (std::string f = block_fault(staged.param, record); !f.empty()) return f;
    // The ladder's design frequency and the level it works at.
    const long double w = staged.param.cutfr;
    const long double level = staged.rg > 0 ? staged.rg : staged.rl;
    for (int i = 1; i <= staged.nele; ++i) {
        const int kind = kinds_shifted && staged.typ[i] <= 4 ? staged.typ[i] + 2 : staged.typ[i];
        if (!synthesised_kind(kind))
            return std::string(record) + " element " + std::to_string(i) +
                   (kind == circuit::unset ? " has no kind" : " is of the kind " + std::to_string(staged.typ[i])) +
                   ": no synthesis makes such an element";
        if (staged.ori[i] != circuit::shunt && staged.ori[i] != circuit::series)
            return std::string(record) + " element " + std::to_string(i) + " has the orientation " +
                   std::to_string(staged.ori[i]) + ": no synthesis places an element so";
        switch (kind) {
            case circuit::capacitor:
            case circuit::inductor:
            case circuit::resistor:
                if (!real_part(staged.siz[i])) return part_text(record, "element", i, staged.siz[i]);
                if (staged.lbal[i] && !real_part(staged.bsiz[i]))
                    return part_text(record, "balanced element", i, staged.bsiz[i]);
                if (std::string f = far_part_text(record, "element", i, kind, staged.siz[i], w, level); !f.empty())
                    return f;
                break;
            case circuit::compound:
                // A compound is realised as its branch as a whole: the synthesis makes tank parts
                // of either sign (the sections of transmission zeros off the axis and of a second
                // tank, the band compounds' direct form, the all-pass sections) and tanks of one
                // part, so only a value that is no number is refused. A file of an earlier writer,
                // which kept no second tanks, is taken too: the reopen holds each of its ladders
                // with a compound to the design synthesised again (file/earlier_second_tanks.h)
                // and shows none that it cannot confirm whole.
                if (!std::isfinite(staged.tl[i])) return part_text(record, "tank inductor", i, staged.tl[i]);
                if (!std::isfinite(staged.tc[i])) return part_text(record, "tank capacitor", i, staged.tc[i]);
                if (staged.ltank2[i] && !std::isfinite(staged.tl2[i]))
                    return part_text(record, "second tank inductor", i, staged.tl2[i]);
                if (staged.ltank2[i] && !std::isfinite(staged.tc2[i]))
                    return part_text(record, "second tank capacitor", i, staged.tc2[i]);
                if (staged.lbal[i] && !std::isfinite(staged.btl[i]))
                    return part_text(record, "balanced tank inductor", i, staged.btl[i]);
                if (staged.lbal[i] && !std::isfinite(staged.btc[i]))
                    return part_text(record, "balanced tank capacitor", i, staged.btc[i]);
                break;
            default: break;
        }
        if (staged.lpas[i] && !real_part(staged.passiz[i])) return part_text(record, "added element", i, staged.passiz[i]);
    }
    if (std::string f = termination_fault(record, "source resistance", staged.rg); !f.empty()) return f;
    return termination_fault(record, "load resistance", staged.rl);
}

// Where a stage writes a wire as a present resistor of exactly 0 ohms, with no capacitor at the
// same position: the synthesis makes these, and the analysis (a 0-ohm resistor shorts its
// position), the drawing and the netlist all take the zero as a short.
// - The non-inverting first-order stage: its input resistor (1) as a direct feed and its
//   feedback resistor (4) as a follower's (the buffer behind a GIC ladder, a unity-gain
//   first-order section).
// - The Sallen-Key stage (the cascade's and the parallel form's): its gain resistor (7) as a
//   follower's, the amplifier's inverting input tied to its output (a unity-gain low or high
//   pass, a band pass's or a twin-T notch's follower), and the twin-T notch's resistor from the
//   junction to the non-inverting input (2) as a direct tie.
bool zero_resistor_is_wire(const astage& st, int j) {
    struct wires {
        int kind;
        int positions[2];
    };
    static constexpr wires table[] = {{stage_first_order, {1, 4}}, {stage_sallen_key, {2, 7}}};
    if (!st.Rpres[j] || st.Cpres[j] || st.R[j] != 0.0L) return false;
    for (const wires& w : table)
        if (st.type == w.kind && (j == w.positions[0] || j == w.positions[1])) return true;
    return false;
}

std::string active_fault(const Actcir& staged, std::string_view record) {
    if (const std::string count = active_count_fault(staged); !count.empty())
        return std::string(record) + " holds a count outside its table: " + count;
    if (std::string f = block_fault(staged.param, record); !f.empty()) return f;
    const int last = std::min(staged.nbiq + (staged.addsum ? 1 : 0), Actcir::max_stage);
    for (int s = 0; s <= last; ++s) {
        const astage& st = staged.stages[s];
        for (int j = 0; j < astage::elements; ++j) {
            if (st.Rpres[j] && !zero_resistor_is_wire(st, j) && !real_part(st.R[j]))
                return part_text(record, "stage " + std::to_string(s) + " resistor", j, st.R[j]);
            if (st.Cpres[j] && !real_part(st.C[j]))
                return part_text(record, "stage " + std::to_string(s) + " capacitor", j, st.C[j]);
        }
    }
    return {};
}

std::string line_text(std::string_view record, std::string_view what, int at, long double v) {
    return std::string(record) + " " + std::string(what) + " " + std::to_string(at) + " has the impedance " +
           (std::isfinite(v) ? std::string(v < 0 ? "negative" : "zero") : std::string("not finite")) +
           ": no synthesis makes such a line";
}

// The line impedances the filter's lines need: every line section (the odd and, for a coupled
// pair, the even mode) and every stub that is a line at the positions in use. A lumped stub has
// no line impedance; the widths are not judged (a design without a physical realisation keeps
// -1 there).
std::string line_fault(const transline& staged, std::string_view record) {
    auto held = std::make_unique<transline>(staged);
    if (!validate(*held)) return std::string(record) + " holds a count outside its table";
    if (std::string f = block_fault(staged.param, record); !f.empty()) return f;
    const transline& t = *held;
    if (std::string f = termination_fault(record, "source resistance", t.rg); !f.empty()) return f;
    if (std::string f = termination_fault(record, "load resistance", t.rl); !f.empty()) return f;
    const int last = std::min(t.Ns, transline::positions - 1);
    for (int i = 0; i <= last; ++i) {
        const tseg& g = t.seg[i];
        if (g.seglseg) {
            if (!real_part(g.Zo)) return line_text(record, "line section", i, g.Zo);
            if (g.iport != 0 && !real_part(g.Ze)) return line_text(record, "coupled section (even mode)", i, g.Ze);
        }
        for (int row = 1; row < transline::stub_rows; ++row) {
            const tstub& s = t.stub[row][i];
            if (s.stubval && !s.stublump && !real_part(s.stubZo))
                return line_text(record, "stub " + std::to_string(row) + " at position", i, s.stubZo);
        }
    }
    return {};
}

// A record's header key ("TRN_DEF1") from its prefix and slot ("trn_def1").
std::string upper_case(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char ch) { return std::toupper(ch); });
    return out;
}

void check_staged_records(const window_records& r, const file_age& age, faults& f) {
    const bool kinds_shifted = upgrade_applies(design_upgrade::element_kind_codes, age);
    for (int k = 0; k < lumped_record_kinds; ++k) {
        if (r.open_lumped[static_cast<std::size_t>(k)] != 0)
            f.add(0, "the file ends inside the record " + std::string(lumped_record_prefix(k)) + ": it is cut short");
    }
    for (int k = 0; k < line_record_kinds; ++k) {
        if (r.open_line[static_cast<std::size_t>(k)] != 0)
            f.add(0, "the file ends inside the record " + std::string(line_record_prefix(k)) + ": it is cut short");
    }
    for (const auto& [at, c] : r.circuits) {
        const int kind = at / window_record_slots, slot = at % window_record_slots;
        const std::string record = upper_case(lumped_record_prefix(kind)) + std::to_string(kind == 0 ? slot + 1 : slot);
        if (const std::string fault = lumped_fault(c, record, kinds_shifted); !fault.empty())
            f.add(f.line_of(record), fault);
    }
    for (const auto& [at, count] : r.resonator_counts)
        if (count < -1 || count > circuit::max_elements)
            f.add(0, "a coupled-resonator record holds " + std::to_string(count) + " elements (" +
                         range_text(-1, circuit::max_elements) + ")");
    for (const auto& [at, t] : r.line_circuits) {
        if (!t) continue;
        const std::string record = std::string(line_record_prefix(at / window_record_slots)) +
                                   std::to_string(at % window_record_slots);
        if (const std::string fault = line_fault(*t, record); !fault.empty()) f.add(f.line_of(upper_case(record)), fault);
    }
    for (const auto& [slot, pair] : r.active_circuits) {
        // The record by the name its first line gives it ("Tom1act"); its synthesised circuit
        // under that name and "_def".
        std::string name = "active window " + std::to_string(slot);
        for (const active_record_row& row : active_record_rows())
            if (row.slot == slot) name = std::string(row.name);
        for (std::size_t i = 0; i < pair.size(); ++i)
            if (pair[i])
                if (const std::string fault = active_fault(*pair[i], i == 0 ? name : name + "_def"); !fault.empty())
                    f.add(f.line_of(name), fault);
    }
}

void check_design_values(const design_read_state& s, faults& f) {
    const auto count = [&f](const std::string& key, long long value, long long low, long long high) {
        if (value < low || value > high) f.add(f.line_of(key), key + "=" + std::to_string(value) + " is " + range_text(low, high));
    };
    count("zerosor", zeros.or, 0, zero_table_capacity - 1);
    count("zerossor", zeross.or, 0, zero_table_capacity - 1);
    count("ntpass", ntpass, 0, max_multi_bands);
    count("Rdataor", Rdata.or, -1, user_data_max_samples - 1);
    if (Rdata.param.tn < 0)
        f.add(f.line_of("Rdatatn"), "Rdatatn: the sample interval of the user's data is negative");
    // The class as saved: a code of the six-item list (0 low pass … 4 diplexer), an item of it,
    // and the number of items the list had (four or six).
    count("FilterClass", s.filter_class_code, 0, 4);
    count("FilterClas8", s.filter_class_index, 0, 5);
    if (s.filter_class_count != 4 && s.filter_class_count != 6)
        f.add(f.line_of("FilterCount"), "FilterCount=" + std::to_string(s.filter_class_count) + " is neither 4 nor 6");
    count("StopBand", s.saved_stopband_index, -1, 2);
    if (s.units_seen) count("ETunits", s.saved_units, 0, 3);
    // The records start with counts within their tables: only a file that gave their lines can
    // have moved one outside.
    if (s.transfer_lines > 0)
        if (const std::string fault = transfer_count_fault(); !fault.empty()) f.add(0, fault);
    for (const auto& [prefix, p] :
         {std::pair<std::string_view, const param*>{"G(s) (gs)", &gs.param}, {"G(z) (gz)", &gz.param},
          {"G(s) window (gslcl)", &gslcl.param}, {"G(z) window (gzlcl)", &gzlcl.param}, {"gzdef", &gzdef.param},
          {"K(s) (ks)", &ks.param}, {"prototype (gsproto)", &gsproto.param}})
        if (const std::string fault = block_fault(*p, prefix); !fault.empty()) f.add(0, fault);
    // A transfer function marked valid has gain and poles: the gate every computed or typed
    // function passes before it is marked valid refuses an identically zero numerator or
    // denominator (G(s) = 1 / 0 where the file's denominator is all zeros). K(s) is no transfer
    // function: an all-pole design's is 0. Only a file that gave transfer-function lines has
    // put them there.
    if (s.transfer_lines == 0) return;
    for (const auto& [prefix, fn] :
         {std::pair<std::string_view, const poly2l*>{"gs", &gs}, {"gz", &gz}, {"gslcl", &gslcl}, {"gzlcl", &gzlcl},
          {"gzdef", &gzdef}, {"gsproto", &gsproto}})
        if (fn->val != 0 && transfer_function_fault(*fn, -1, false) == transfer_fault::no_gain) {
            const std::string key = std::string(prefix) + "val";
            f.add(f.line_of(key), std::string(prefix) + ": a transfer function marked valid whose numerator or "
                                                       "denominator is identically zero: no synthesis makes it");
        }
}

}  // namespace

bool keeps_second_tanks(std::string_view bytes) {
    for (const std::string& text : text_lines(bytes)) {
        const std::optional<design_line> l = split_design_line(text);
        if (!l) continue;
        if (l->key == end_line_key) return false;
        if (l->key == second_tank_announcement && l->value == "1") return true;
    }
    return false;
}

std::optional<design_refusal> check_design_file(std::string_view bytes, design_control_sizes& sizes, bool keep_design,
                                                design_read_state* read, design_reader_sink* observer) {
    const std::vector<std::string> lines = text_lines(bytes);
    // The end: announced and there, or the last line whole.
    std::size_t end = lines.size();
    bool announced = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::optional<design_line> l = split_design_line(lines[i]);
        if (!l) continue;
        if (l->key == end_line_key) {
            end = i;
            break;
        }
        if (l->key == end_line_announcement && l->value == end_line_key) announced = true;
    }
    const int count = static_cast<int>(lines.size());
    if (end == lines.size()) {
        if (announced) return design_refusal{count, "the file ends before its end line (ENDOFDATA=1): it is cut short"};
        if (!bytes.empty() && bytes.back() != '\n') return design_refusal{count, "the file ends inside a line: it is cut short"};
    }

    faults f;
    std::optional<loop_objects> kept;
    if (keep_design) kept.emplace();
    start_loop_objects();
    current_line at;
    number_watch numbers(f, at);
    checking_sink sink(sizes, f, at, observer);
    design_read_state state;
    int header_lines = 0;
    {
        const watching watch(&numbers);
        for (std::size_t i = 0; i < end && !state.stop_reading && !f.any(); ++i) {
            at.number = static_cast<int>(i) + 1;
            at.text = lines[i];
            at.line = nullptr;
            const std::optional<design_line> l = split_design_line(lines[i]);
            at.line = l ? &*l : nullptr;
            if (l) {
                f.saw(l->key, at.number);
                if (l->key == "Calvera" || l->key == "Minor") ++header_lines;
                const design_key_target target = design_key_target_of(*l);
                if ((target.act == design_key_act::check || target.act == design_key_act::visible) &&
                    !is_zero_or_one(l->value))
                    f.add(at.number, at.shown() + " is neither 0 nor 1");
            }
            read_design_line(lines[i], sink, state);
            at.line = nullptr;
        }
    }
    if (f.any()) return f.take();
    if (state.matched_lines == 0) return design_refusal{0, "the file holds no design"};
    if (header_lines >= state.matched_lines) return design_refusal{0, "the file holds its header and no design: it is cut short"};
    check_staged_records(state.circuit_windows, {state.file_version, state.file_minor, state.has_product_header}, f);
    check_design_values(state, f);
    if (read != nullptr && !keep_design) *read = std::move(state);
    return f.take();
}

}  // namespace calvera::file

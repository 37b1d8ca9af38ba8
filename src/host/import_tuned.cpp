/*
 * Brings values tuned in the host back into a lumped or distributed design. Both imports hand
 * read_tuned_values an accept function, which interprets a name's letters, and a factor function
 * for the units, and get back a list of SI values. The list is then applied to a copy of the
 * design, which replaces the caller's record at the end, so an import that returns false leaves
 * that record untouched. Design parts are matched to equations by the part numbers stored in the
 * record.
 */
#include "host/import_tuned.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "host/canonical_text.h"
#include "host/connection.h"
#include "host/export_state.h"

namespace calvera::host {
namespace {

std::string trimmed(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

// The part number of a name whose number starts at `from`: digits only, at least one.
std::optional<int> part_number(const std::string& name, std::size_t from) {
    // Nine digits at most, so the largest number, 999999999, still fits an int.
    if (from >= name.size() || name.size() - from > 9) return std::nullopt;
    int n = 0;
    for (std::size_t i = from; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// One tuned equation, ready to apply: its letter, whether it names a companion part, its part
// number and its value in SI units (K: the coupling factor).
struct tuned_value {
    char letter = 0;
    bool companion = false;
    bool second_tank = false;  // "Lt%d", "Ct%d": a compound's second tank
    int number = 0;
    long double value = 0;
};

// A project unit multiplier, read once, when first needed.
class unit_factor {
public:
    explicit unit_factor(int kind) : kind_(kind) {}
    double get() {
        // A failed read is remembered too: the -1 stays for the rest of the import, and each value
        // that needs this unit is then dropped by usable_factor.
        if (!read_) {
            value_ = orvex_unit_multiplier(kind_);
            read_ = true;
        }
        return value_;
    }

private:
    int kind_;
    bool read_ = false;
    double value_ = -1;
};

// Refuses the -1 of a failed unit read as well as zero, NaN and infinity, any of which would spoil
// the part value.
bool usable_factor(double f) { return std::isfinite(f) && f > 0; }

// Writes v into a part and, where the position has a return-rail copy, into the copy; clears
// both "held" flags.
void write_part(long double& value, std::uint8_t& held, long double* copy, std::uint8_t* copy_held, long double v) {
    // copy_held is written whenever copy is given, so it may be null only together with copy.
    value = v;
    held = 0;
    if (copy != nullptr) {
        *copy = v;
        *copy_held = 0;
    }
}

void apply_lumped(circuit& c, const tuned_value& t) {
    const long double v = t.value;
    // The walk does not stop at the first match: every position carrying the part number takes the
    // value.
    for (int j = 1; j <= c.nele && j < circuit::positions; ++j) {
        if (c.orvex_part_numbers[j] != t.number) continue;
        // A part's own value is copied to the return rail only for a series position with lbal
        // set, whereas a companion's copy needs lbal alone.
        const bool series_copy = c.ori[j] == circuit::series && c.lbal[j] != 0;
        const bool copy = c.lbal[j] != 0;
        if (t.letter == 'K') {
            // A coupling needs a neighbour on both sides, so the first and last positions are
            // passed over, as is any position that is not merged.
            if (j < 2 || j > c.nele - 1 || c.typ[j] != circuit::merged) continue;
            // Turns the coupling factor back into an element value: K = 0.1 between neighbours of
            // 4e-9 and 9e-9 gives 0.1 * 6e-9 = 6e-10. The neighbours must already hold their tuned
            // values.
            c.siz[j] = v * std::sqrt(std::fabs(c.siz[j - 1] * c.siz[j + 1]));
            c.alt[j] = 0;
            continue;
        }
        const std::uint8_t own = t.letter == 'L' ? circuit::inductor : circuit::capacitor;
        if (t.second_tank) {
            if (c.typ[j] != circuit::compound || !c.ltank2[j]) continue;
            (t.letter == 'L' ? c.tl2[j] : c.tc2[j]) = v;
        } else if (t.companion) {
            // With ipas set, the companion's value lives at the index icr[j], which is
            // range-checked before use. Otherwise it lives at j, and the letter must agree with
            // the companion's type.
            if (c.ipas[j] != 0) {
                const int k = c.icr[j];
                if (k < 0 || k >= circuit::positions) continue;
                write_part(c.xpassiz[k], c.altxpas, copy ? &c.bxpassiz[k] : nullptr, &c.baltxpas, v);
            } else if (c.lpas[j] != 0 && c.pastyp[j] == own) {
                write_part(c.passiz[j], c.altpas[j], copy ? &c.bpassiz[j] : nullptr, &c.baltpas[j], v);
            }
        } else if (c.typ[j] == own) {
            // A simple part takes only the letter of its own type, while a compound has both an
            // inductor and a capacitor and takes either.
            write_part(c.siz[j], c.alt[j], series_copy ? &c.bsiz[j] : nullptr, &c.balt[j], v);
        } else if (c.typ[j] == circuit::compound) {
            if (t.letter == 'L')
                write_part(c.tl[j], c.tlalt[j], series_copy ? &c.btl[j] : nullptr, &c.btlalt[j], v);
            else
                write_part(c.tc[j], c.tcalt[j], series_copy ? &c.btc[j] : nullptr, &c.btcalt[j], v);
        }
    }
}

void apply_distributed(transline& line, const tuned_value& t) {
    const long double v = t.value;
    // Ns is itself a valid index, so the limit is the last element of the array.
    const int last = std::min(line.Ns, transline::positions - 1);
    for (int i = 0; i <= last; ++i) {
        tseg& seg = line.seg[i];
        const bool numbered = seg.host_element_number == t.number;
        // Number 0 is shared by the segments whose seglseg is clear: a tuned W0 sets the width of
        // all of them, while W3 reaches only segments numbered 3. Gaps are left out of this
        // sharing and need an exact number.
        if (numbered || (t.number == 0 && !seg.seglseg)) {
            switch (t.letter) {
            case 'S':
                // A segment whose So is not positive keeps it. Where it is changed, Sbas follows,
                // so that the two stay equal.
                if (seg.So > 0) seg.So = seg.Sbas = v;
                break;
            case 'W': seg.segWid = v; break;
            case 'G':
                if (numbered) seg.segGap = v;
                break;
            case 'C': seg.segtc = v; break;
            case 'L': seg.indval = v; break;
            default: break;
            }
        }
        // Stubs are checked for each segment whether or not the segment itself matched, and they
        // need an exact number.
        for (int r = 1; r < transline::stub_rows; ++r) {
            tstub& stub = line.stub[r][i];
            if (!stub.stubval || stub.host_element_number != t.number) continue;
            switch (t.letter) {
            case 'S': stub.stubSo = stub.stubSbas = v; break;
            case 'W': stub.stubWid = v; break;
            case 'A':
                if (stub.stubishape != 0) stub.stubradang = v;
                break;
            case 'C':
                // For a lumped stub the letter must suit its kind: C sets the size of one that is
                // not shorted, L the size of a shorted one.
                if (stub.stublump && !stub.stublshort) stub.stubsiz = v;
                break;
            case 'L':
                if (stub.stublump && stub.stublshort) stub.stubsiz = v;
                break;
            default: break;
            }
        }
    }
}

// The walk both imports share: every tuned or optimised equation with a plain number, its
// letter, companion mark and part number checked by `accept`, its value turned into SI units by
// `factor_of` (a letter without a factor gives 1). True when at least one was taken.
template <class Accept, class Factor>
bool read_tuned_values(const std::string& name, Accept accept, Factor factor_of, std::vector<tuned_value>& values) {
    // The schematic is looked up just to make sure that it exists; the values come from its
    // equation list.
    const ref<schematic> s = find_orvex_schematic(name);
    if (!s) return false;
    const ref<equations> list = find_orvex_schematic_equations(name);
    if (!list) return false;
    const std::int32_t count = list->count();
    if (count <= 0) return false;
    bool taken = false;
    // The host's list is numbered from 1, so count itself is a valid index.
    for (std::int32_t i = 1; i <= count; ++i) {
        const ref<equation> eq = list->item(i);
        if (!eq) continue;
        std::string var;
        double value = 0;
        if (!parse_orvex_equation(*eq, var, value)) continue;
        if (!eq->read_tune() && !eq->read_optimize()) continue;
        // parse_orvex_equation reports a value that is no plain number as NaN, and such an
        // equation is passed over here.
        if (!std::isfinite(value)) continue;
        tuned_value t;
        t.letter = var.empty() ? '\0' : var[0];
        std::size_t from = 1;
        if (!accept(var, t, from)) {
            taken = true;  // another name of the schematic: read, changes nothing
            continue;
        }
        const std::optional<int> number = part_number(var, from);
        // A name with an accepted letter but no proper number after it, such as "Length", is
        // skipped without counting as taken.
        if (!number) continue;
        t.number = *number;
        // Asked for only now, so a unit that no tuned part needs is never read from the host.
        const double factor = factor_of(t.letter);
        if (!usable_factor(factor)) continue;
        t.value = static_cast<long double>(factor * value);
        values.push_back(t);
        taken = true;
    }
    // True can come with an empty list, when all the tuned names were foreign ones. The import
    // then succeeds and changes nothing.
    return taken;
}

}  // namespace

bool split_orvex_equation(const std::string& expression, std::string& name, std::string& value_text) {
    // Splits at the first equals sign; a later one stays in the value text. Without any, both
    // results keep what they held.
    const std::size_t eq = expression.find('=');
    if (eq == std::string::npos) return false;
    name = trimmed(expression.substr(0, eq));
    value_text = trimmed(expression.substr(eq + 1));
    return true;
}

bool parse_orvex_equation(equation& eq, std::string& name, double& value) {
    std::string n, text;
    if (!split_orvex_equation(eq.read_expression(), n, text)) return false;
    double v = 0;
    name = n;
    // True means that the text was an equation, not that its value is usable, so callers must test
    // for NaN.
    value = read_number(text, v) && std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
    return true;
}

double orvex_unit_multiplier(int unit_kind) {
    // Connects anew on each call, which is why the imports go through unit_factor. Every missing
    // step gives -1, a value no real multiplier has.
    const ref<project> proj = connect_orvex();
    if (!proj) return -1;
    const ref<host::units> list = proj->units();
    if (!list) return -1;
    const ref<unit> u = list->item(unit_kind);
    if (!u) return -1;
    return u->multiplier();
}

bool import_tuned_lumped(circuit& c, const std::string& name) {
    unit_factor inductance(3), capacitance(2);
    std::vector<tuned_value> values;
    const auto accept = [](const std::string& var, tuned_value& t, std::size_t& from) {
        if (t.letter != 'L' && t.letter != 'C' && t.letter != 'K') return false;
        // The second character tells the families apart: "Cp12" is the companion capacitor of part
        // 12, "Lt3" the second-tank inductor of part 3 and "L3" the part itself. The number starts
        // after the mark.
        t.companion = t.letter != 'K' && var.size() > 1 && var[1] == 'p';
        t.second_tank = t.letter != 'K' && var.size() > 1 && var[1] == 't';
        from = t.companion || t.second_tank ? 2 : 1;
        return true;
    };
    const auto factor_of = [&](char letter) {
        return letter == 'K' ? 1.0 : letter == 'L' ? inductance.get() : capacitance.get();
    };
    if (!read_tuned_values(name, accept, factor_of, values)) return false;

    // Every read went through: the changes go into a copy and then into the window's record.
    auto tuned = std::make_unique<circuit>(c);
    // Inductors and capacitors go first, because a coupling is computed from its neighbours'
    // sizes. Applied in list order, a K ahead of its L would use the old inductance.
    for (const tuned_value& t : values)
        if (t.letter != 'K') apply_lumped(*tuned, t);
    for (const tuned_value& t : values)
        if (t.letter == 'K') apply_lumped(*tuned, t);
    c = *tuned;
    return true;
}

bool import_tuned_distributed(transline& line, const std::string& name) {
    unit_factor length(6), angle(9), capacitance(2), inductance(3);
    std::vector<tuned_value> values;
    const auto accept = [](const std::string&, tuned_value& t, std::size_t& from) {
        from = 1;
        return t.letter == 'S' || t.letter == 'W' || t.letter == 'G' || t.letter == 'A' || t.letter == 'C' ||
               t.letter == 'L';
    };
    const auto factor_of = [&](char letter) {
        switch (letter) {
        case 'A': return angle.get();
        case 'C': return capacitance.get();
        case 'L': return inductance.get();
        // S, W and G are all lengths and share one factor.
        default: return length.get();
        }
    };
    if (!read_tuned_values(name, accept, factor_of, values)) return false;
    auto tuned = std::make_unique<transline>(line);
    // Applied in the order of the host's list, so of two equations for the same value the later
    // one wins.
    for (const tuned_value& t : values) apply_distributed(*tuned, t);
    line = *tuned;
    return true;
}

bool import_tuned_of_last_lumped_export(circuit& c) {
    // The name comes from the shared export state, so this reads whichever schematic is recorded
    // there at the time of the call.
    return import_tuned_lumped(c, host_export.orvex_exported_schematic_name);
}

bool import_tuned_of_last_distributed_export(transline& line) {
    // Distributed designs have a name of their own in that state, so a lumped export's name is not
    // used here.
    return import_tuned_distributed(line, host_export.last_distributed_schematic_name);
}

}  // namespace calvera::host

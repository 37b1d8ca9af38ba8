#include "file/active_record.h"

#include <algorithm>
#include <array>

#include "file/param_record.h"

namespace calvera::file {

namespace {

using K = value_kind;
using W = write_rule;
using circuit_row = record_field<Actcir>;
using stage_field = record_field<astage>;

#define CALVERA_ACT_FLAG(f) scalar<&Actcir::f>(#f, K::flag).with(W::nonzero)
#define CALVERA_ACT_INT(f) scalar<&Actcir::f>(#f, K::integer).with(W::nonzero)

// The circuit's header, in the writer's order.
constexpr auto header_rows = std::to_array<circuit_row>({
    scalar<&Actcir::Atype>("Atype", K::integer).with(W::always),
    CALVERA_ACT_INT(icomp),
    CALVERA_ACT_INT(ifdhilo),
    CALVERA_ACT_FLAG(addsum),
    CALVERA_ACT_FLAG(casc),
    CALVERA_ACT_FLAG(lfdnr),
    CALVERA_ACT_FLAG(leap),
    CALVERA_ACT_FLAG(leapb),
    CALVERA_ACT_FLAG(lswitch),
    scalar<&Actcir::nbiq>("nbiq", K::integer).with(W::always),
    CALVERA_ACT_FLAG(lmincap),
    CALVERA_ACT_INT(nall),
    CALVERA_ACT_FLAG(lM),
    text<&Actcir::timestamp>("timestamp").with(W::always),
    text<&Actcir::Annote1>("Annote1").with(W::always),
    text<&Actcir::Annote2>("Annote2").with(W::always),
    CALVERA_ACT_FLAG(LAmp),
    CALVERA_ACT_INT(nVout),
    CALVERA_ACT_FLAG(lValt),
    CALVERA_ACT_FLAG(leapminop),
    CALVERA_ACT_FLAG(leapalt),
    CALVERA_ACT_FLAG(lsecrun),
});

// The prototype ladder, written only when Gn > 0; the three tables after these rows.
constexpr auto ladder_rows = std::to_array<circuit_row>({
    scalar<&Actcir::Gn>("Gn", K::integer).with(W::always),
    scalar<&Actcir::cirn>("cirn", K::integer).with(W::always),
    CALVERA_ACT_FLAG(lorg),
    CALVERA_ACT_FLAG(notopcap),
    scalar<&Actcir::rg>("rg", K::real).with(W::not_reference, 1.0),
    scalar<&Actcir::rl>("rl", K::real).with(W::not_reference, 1.0),
});
constexpr auto ladder_tables = std::to_array<circuit_row>({
    table<&Actcir::Gx>("Gx", K::real).with(W::nonzero),
    table<&Actcir::Gxc>("Gxc", K::real).with(W::nonzero),
    table<&Actcir::Gxl>("Gxl", K::real).with(W::nonzero),
});

constexpr auto closing_rows = std::to_array<circuit_row>({
    scalar<&Actcir::sfilvis>("sfilvis", K::flag).with(W::when_zero),
    scalar<&Actcir::ltcap>("ltcap", K::flag).with(W::when_zero),
    CALVERA_ACT_FLAG(lcrosstub),
});

// Taken from files that carry it; never written.
constexpr auto read_only_rows = std::to_array<circuit_row>({
    scalar<&Actcir::val>("val", K::flag),
});

// Which presence table gates a part line (and which one its key sets).
enum class part_gate : std::uint8_t { none, R, C, Rf, Cf };

struct part_row {
    stage_field field;
    part_gate gate;
    bool sets_presence;
};

constexpr part_row part(stage_field f, part_gate g, bool sets = false) { return {f, g, sets}; }

#define CALVERA_PART(f, k) table<&astage::f>(#f, k)

// The lines of one element position, in the writer's order.
constexpr auto part_rows = std::to_array<part_row>({
    part(CALVERA_PART(mR, K::flag).with(W::nonzero), part_gate::R),
    part(CALVERA_PART(R, K::extended).with(W::always), part_gate::R, true),
    part(CALVERA_PART(Crnew, K::extended).with(W::nonzero), part_gate::R),
    part(CALVERA_PART(Rtol, K::extended).with(W::nonzero), part_gate::R),
    part(CALVERA_PART(mC, K::flag).with(W::nonzero), part_gate::C),
    part(CALVERA_PART(C, K::extended).with(W::always), part_gate::C, true),
    part(CALVERA_PART(Ctol, K::extended).with(W::nonzero), part_gate::C),
    part(CALVERA_PART(Qc, K::extended).with(W::nonzero), part_gate::C),
    part(CALVERA_PART(Rq, K::extended).with(W::nonzero), part_gate::C),
    part(CALVERA_PART(Rs, K::extended).with(W::nonzero), part_gate::C),
    part(CALVERA_PART(Rp, K::extended).with(W::nonzero), part_gate::C),
    // Written whenever present, 1.0 included, so that the element comes back.
    part(CALVERA_PART(Rf, K::extended).with(W::always), part_gate::Rf, true),
    part(CALVERA_PART(Crnewf, K::extended).with(W::nonzero), part_gate::Rf),
    part(CALVERA_PART(Cf, K::extended).with(W::always), part_gate::Cf, true),
    part(CALVERA_PART(Qcf, K::extended).with(W::nonzero), part_gate::Cf),
    part(CALVERA_PART(Rqf, K::extended).with(W::nonzero), part_gate::Cf),
    part(CALVERA_PART(Rsf, K::extended).with(W::nonzero), part_gate::Cf),
    part(CALVERA_PART(Rpf, K::extended).with(W::nonzero), part_gate::Cf),
    part(CALVERA_PART(iRpos, K::integer).with(W::nonzero), part_gate::none),
    // An older spelling of the resistor's distributed capacitance; never written.
    part(table<&astage::Crnew>("Cr", K::extended), part_gate::none),
});

// What a stage line needs of the circuit besides its own rule.
enum class stage_gate : std::uint8_t { none, ladder, ladder_cross, amp };

struct stage_row {
    stage_field field;
    stage_gate gate;
};

constexpr stage_row stage(stage_field f, stage_gate g = stage_gate::none) { return {f, g}; }

#define CALVERA_STAGE(f, k, rule) stage(scalar<&astage::f>(#f, k).with(rule))

// The stage's own lines before and after its `ucap` lines, in the writer's order. The 80-bit
// values are read at full precision.
constexpr auto stage_rows_before = std::to_array<stage_row>({
    CALVERA_STAGE(lunstab, K::flag, W::nonzero),
    CALVERA_STAGE(lodd, K::flag, W::nonzero),
    CALVERA_STAGE(ileap, K::integer, W::nonzero),
    CALVERA_STAGE(ipas, K::integer, W::nonzero),
    stage(scalar<&astage::stori>("stori", K::byte).with(W::always), stage_gate::ladder),
    stage(scalar<&astage::sttyp>("sttyp", K::byte).with(W::always), stage_gate::ladder),
    stage(scalar<&astage::stsiz>("stsiz", K::extended).with(W::nonzero), stage_gate::ladder),
    stage(scalar<&astage::sttc>("sttc", K::extended).with(W::nonzero), stage_gate::ladder),
    stage(scalar<&astage::sttl>("sttl", K::extended).with(W::nonzero), stage_gate::ladder),
    stage(scalar<&astage::stpassiz>("stpassiz", K::extended).with(W::nonzero), stage_gate::ladder_cross),
});
constexpr auto stage_rows_after = std::to_array<stage_row>({
    // Q and Wo start at 1: written always, so that a 0 comes back.
    CALVERA_STAGE(Q, K::extended, W::always),
    CALVERA_STAGE(Qn, K::extended, W::nonzero),
    CALVERA_STAGE(Wo, K::extended, W::always),
    CALVERA_STAGE(Qlo, K::extended, W::nonzero),
    CALVERA_STAGE(Wolo, K::extended, W::nonzero),
    CALVERA_STAGE(Womid, K::extended, W::nonzero),
    stage(scalar<&astage::Wn>("Wn", K::extended).with(W::not_reference, -1.0)),
    CALVERA_STAGE(rcon1, K::extended, W::always),
    CALVERA_STAGE(Sgain, K::extended, W::always),
    CALVERA_STAGE(Again, K::extended, W::always),
    CALVERA_STAGE(gain, K::extended, W::always),
    CALVERA_STAGE(pos, K::integer, W::positive),
    CALVERA_STAGE(posorg, K::integer, W::positive),
    CALVERA_STAGE(pos2, K::integer, W::positive),
    CALVERA_STAGE(type, K::integer, W::always),
    CALVERA_STAGE(BTalt, K::flag, W::nonzero),
    CALVERA_STAGE(ntwin, K::flag, W::nonzero),
    CALVERA_STAGE(lAmp, K::flag, W::nonzero),
    CALVERA_STAGE(lAop, K::flag, W::nonzero),
    CALVERA_STAGE(lBwp, K::flag, W::nonzero),
    CALVERA_STAGE(lRop, K::flag, W::nonzero),
    CALVERA_STAGE(lCip, K::flag, W::nonzero),
    CALVERA_STAGE(lRip, K::flag, W::nonzero),
    CALVERA_STAGE(lLip, K::flag, W::nonzero),
    CALVERA_STAGE(lCrstage, K::flag, W::nonzero),
    CALVERA_STAGE(K8rat, K::extended, W::nonzero),
    CALVERA_STAGE(K6rat, K::extended, W::nonzero),
    CALVERA_STAGE(captype, K::integer, W::nonzero),
    stage(scalar<&astage::Aop>("Aop", K::extended).with(W::always), stage_gate::amp),
    stage(scalar<&astage::Bwp>("Bwp", K::extended).with(W::always), stage_gate::amp),
    stage(scalar<&astage::Rop>("Rop", K::extended).with(W::always), stage_gate::amp),
    stage(scalar<&astage::Cip>("Cip", K::extended).with(W::always), stage_gate::amp),
    stage(scalar<&astage::Rip>("Rip", K::extended).with(W::always), stage_gate::amp),
    stage(scalar<&astage::Lip>("Lip", K::extended).with(W::always), stage_gate::amp),
    stage(scalar<&astage::Sl>("Sl", K::extended).with(W::always), stage_gate::amp),
    stage(scalar<&astage::Cl>("Cl", K::extended).with(W::always), stage_gate::amp),
});

constexpr int ucap_count = 6;

// Block keys an active record does not carry: their lines are taken and change nothing, and the
// writer leaves them out, so that what is written reads back.
constexpr std::string_view foreign_block_keys[] = {
    "Tshape", "TDistTop", "hairtune", "Tunits", "LoHiMid", "diptype", "zcart", "zxdef", "partximp", "constrict",
    "lapasshilo", "lapasshilo2", "Tcomb", "Tseg", "Tcap", "Tcoup", "Tstub", "Tfixres", "Tfixwidrad", "Tfixrad",
    "Tsplit", "Taltstub", "TWide", "TViaEnds", "TPinned", "TTapped", "TStubEqu", "Tequal", "Tostub", "lLoHiMid",
    "ltrans", "ztype1", "ztype2", "zzshort", "zfseries", "zfshunt", "zlzmode", "lgval", "bwd", "bwd1", "bwd2",
    "qind", "qcap", "rsind", "rscap", "rpind", "rpcap", "Xind", "Xcap", "TRg", "TRl", "TRo", "TGo", "TVo", "PVo",
    "TZo", "TSo", "Tsego", "Dsego", "Tnull", "Dnull", "Tradval", "Twidval", "TOffsetval", "Tsplitrat", "Tlq",
    "Tcq", "Tls", "Tcs", "Tlp", "Tcp", "Tlx", "Tcx", "Ersel", "Widrl", "Widrg",
    // Written with the block but not read back into an active circuit.
    "qtype", "rightjust", "Stype", "isync", "lsync", "diglim", "sign", "z", "proto", "logdef",
    "Tresval", "zor", "lamatchz", "bitres", "range", "ranged", "riprat", "freqscale", "kaiscon", "alpcos",
};

bool present(const astage& s, part_gate g, int p) {
    switch (g) {
    case part_gate::R: return s.Rpres[p] != 0;
    case part_gate::C: return s.Cpres[p] != 0;
    case part_gate::Rf: return s.Rfpres[p] != 0;
    case part_gate::Cf: return s.Cfpres[p] != 0;
    case part_gate::none: return true;
    }
    return true;
}

std::uint8_t* presence_flag(astage& s, part_gate g, int p) {
    switch (g) {
    case part_gate::R: return &s.Rpres[p];
    case part_gate::C: return &s.Cpres[p];
    case part_gate::Rf: return &s.Rfpres[p];
    case part_gate::Cf: return &s.Cfpres[p];
    case part_gate::none: return nullptr;
    }
    return nullptr;
}

bool stage_gate_open(const Actcir& a, const astage& s, stage_gate g) {
    switch (g) {
    case stage_gate::none: return true;
    case stage_gate::ladder: return a.lfdnr != 0;
    case stage_gate::ladder_cross: return a.lfdnr != 0 && a.lcrosstub != 0;
    case stage_gate::amp: return s.lAmp != 0;
    }
    return true;
}

// The number form of a row: doubles "%.20e", 80-bit values their exact text.
real_form form_of(field_storage storage) {
    return storage == field_storage::f64 ? real_form::exponent20 : real_form::general18;
}

template <class Record>
void write_row(std::string& out, std::string_view prefix, const record_field<Record>& row, const Record& r, int entry,
               int index) {
    if (row_is_written(row, r, entry)) append_row_line(out, prefix, row, r, entry, index, form_of(row.storage));
}

void write_stage_rows(std::string& out, std::string_view prefix, const Actcir& a, int s,
                      std::span<const stage_row> rows) {
    const astage& st = a.stages[s];
    for (const stage_row& row : rows)
        if (stage_gate_open(a, st, row.gate)) write_row(out, prefix, row.field, st, 0, s);
}

void write_stage(std::string& out, std::string_view prefix, const Actcir& a, int s) {
    const astage& st = a.stages[s];
    for (int p = 0; p < astage::elements; ++p) {
        const int n = 100 * s + p;
        for (const part_row& row : part_rows) {
            if (row.field.rule == W::never || !present(st, row.gate, p)) continue;
            write_row(out, prefix, row.field, st, p, n);
        }
    }
    write_stage_rows(out, prefix, a, s, stage_rows_before);
    for (int j = 0; j < ucap_count; ++j) {
        if (st.ucap[j] == -1.0) continue;
        std::string key = "ucap[" + std::to_string(j) + "]";
        append_key_line(out, prefix, key, s, stored_text(&st.ucap[j], field_storage::f64, 0, real_form::exponent20));
    }
    write_stage_rows(out, prefix, a, s, stage_rows_after);
}

// A stage or part row of the line: stores the value into the stage's field; false when the
// name is not one of the rows.
bool read_stage_line(const design_line& line, std::string_view prefix, Actcir& a) {
    const int n = line.index;
    for (const std::span<const stage_row> rows : {std::span<const stage_row>(stage_rows_before), std::span<const stage_row>(stage_rows_after)}) {
        for (const stage_row& row : rows) {
            if (!key_is(line, prefix, row.field.name, true)) continue;
            if (n >= 0 && n < Actcir::stage_capacity)
                store_value(row.field.address(a.stages[n], 0), row.field.kind, row.field.storage, 0, line.value, 0.0);
            return true;
        }
    }
    for (const part_row& row : part_rows) {
        if (!key_is(line, prefix, row.field.name, true)) continue;
        const int s = n / 100, p = n % 100;
        if (n < 0 || s >= Actcir::stage_capacity || p >= astage::elements) return true;
        astage& st = a.stages[s];
        store_value(row.field.address(st, p), row.field.kind, row.field.storage, 0, line.value, 0.0);
        if (row.sets_presence) *presence_flag(st, row.gate, p) = 1;
        return true;
    }
    for (int j = 0; j < ucap_count; ++j) {
        const std::string name = "ucap[" + std::to_string(j) + "]";
        if (!key_is(line, prefix, name, true)) continue;
        if (n >= 0 && n < Actcir::stage_capacity)
            store_value(&a.stages[n].ucap[j], K::real, field_storage::f64, 0, line.value, 0.0);
        return true;
    }
    return false;
}

// The block's key of the line (the key after the prefix, its index removed), or nothing when the
// key does not start with the prefix.
std::string_view block_name(const design_line& line, std::string_view prefix) {
    std::string_view name = line.index >= 0 ? std::string_view(line.name) : std::string_view(line.key);
    if (!name.starts_with(prefix)) return {};
    return name.substr(prefix.size());
}

bool foreign_block_key(std::string_view name) {
    return std::find(std::begin(foreign_block_keys), std::end(foreign_block_keys), name) != std::end(foreign_block_keys);
}

// The block's lines under the prefix, without those of the keys an active record does not carry.
void write_active_block(std::string& out, std::string_view prefix, const param& block) {
    std::string lines;
    write_param_record(lines, prefix, block);
    std::size_t at = 0;
    while (at < lines.size()) {
        std::size_t end = lines.find('\n', at);
        end = end == std::string::npos ? lines.size() : end + 1;
        const std::string_view line(lines.data() + at, end - at);
        std::string_view key = line.substr(0, line.find('='));
        key.remove_prefix(std::min(prefix.size(), key.size()));
        key = key.substr(0, key.find('['));
        if (!foreign_block_key(key)) out.append(line);
        at = end;
    }
}

}  // namespace

void write_active_record(std::string& out, std::string_view prefix, const Actcir& a) {
    append_key_line(out, prefix, "", -1, "");
    for (const circuit_row& row : header_rows) write_row(out, prefix, row, a, 0, -1);
    if (a.Gn > 0) {
        for (const circuit_row& row : ladder_rows) write_row(out, prefix, row, a, 0, -1);
        const int last = std::min(a.Gn, Actcir::positions - 1);
        for (const circuit_row& row : ladder_tables)
            for (int i = 0; i <= last; ++i) write_row(out, prefix, row, a, i, i);
    }
    for (const circuit_row& row : closing_rows) write_row(out, prefix, row, a, 0, -1);
    write_active_block(out, prefix, a.param);
    const int last = std::clamp(a.casc ? a.nbiq : a.nbiq + 1, -1, Actcir::max_stage);
    for (int s = 0; s <= last; ++s) write_stage(out, prefix, a, s);
}

void start_active_record(Actcir& a) {
    a.clear();
    start_param_block(a.param);
}

bool parse_active_key(const design_line& line, std::string_view prefix, Actcir& a, const design_read_context& context) {
    using rows = std::span<const circuit_row>;
    for (const rows r : {rows(header_rows), rows(ladder_rows), rows(closing_rows), rows(read_only_rows)})
        if (match_record_line<Actcir>(r, line, prefix, a) != nullptr) return true;
    for (const circuit_row& row : ladder_tables) {
        if (!key_is(line, prefix, row.name, true)) continue;
        if (line.index >= 0 && line.index < row.entries)
            store_value(row.address(a, line.index), row.kind, row.storage, 0, line.value, 0.0);
        return true;
    }
    if (read_stage_line(line, prefix, a)) return true;
    const std::string_view name = block_name(line, prefix);
    if (name.empty()) return false;
    if (foreign_block_key(name)) return true;
    if (line.index < 0 && name == "zoom") {
        store_value(&a.param.zoom, K::flag, field_storage::u8, 0, line.value, 0.0);
        return true;
    }
    return parse_param_key(line, prefix, a.param, context);
}

std::string active_count_fault(const Actcir& a) {
    const auto outside = [](const char* name, int v, int low, int high) -> std::string {
        if (v >= low && v <= high) return {};
        return std::string(name) + "=" + std::to_string(v) + " (" + std::to_string(low) + " \u2026 " + std::to_string(high) + ")";
    };
    const int nbiq = std::clamp(a.nbiq, 0, Actcir::max_stage - 1);
    for (const std::string& f : {outside("nbiq", a.nbiq, 0, Actcir::max_stage - 1), outside("nall", a.nall, 0, nbiq),
                                 outside("nVout", a.nVout, 0, nbiq + 1), outside("Gn", a.Gn, 0, Actcir::positions - 1),
                                 outside("cirn", a.cirn, 0, Actcir::positions - 1)})
        if (!f.empty()) return f;
    return {};
}

void validate(Actcir& a) {
    a.nbiq = std::clamp(a.nbiq, 0, Actcir::max_stage - 1);
    a.nall = std::clamp(a.nall, 0, a.nbiq);
    a.nVout = std::clamp(a.nVout, 0, a.nbiq + 1);
    a.Gn = std::clamp(a.Gn, 0, Actcir::positions - 1);
    a.cirn = std::clamp(a.cirn, 0, Actcir::positions - 1);
    terminate_text(a.timestamp, sizeof a.timestamp);
    terminate_text(a.Annote1, sizeof a.Annote1);
    terminate_text(a.Annote2, sizeof a.Annote2);
    validate(a.param);
}

}  // namespace calvera::file

#include "file/transline_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "file/param_record.h"
#include "file/record_keys.h"
#include "file/window_option_keys.h"

namespace calvera::file {

namespace {

using K = value_kind;
using W = write_rule;
using S = field_storage;

// Rows are written by two rules only: `always`, or (any other rule) when the field differs from
// the same field of the reference the writer passes (a cleared record, or what the index-0 fill
// has put there).
template <class R>
consteval record_field<R> by_address(std::string_view name, K kind, S storage, field_address<R> address,
                                     int entries = 0) {
    record_field<R> f;
    f.name = name;
    f.kind = kind;
    f.storage = storage;
    f.entries = entries;
    f.address = address;
    return f;
}

// ---- the filter's own fields -------------------------------------------------------------------

using trow = record_field<transline>;

void* src_at(transline& t, int) { return &t.src; }
void* zsre_at(transline& t, int i) { return &t.zs[i].re; }
void* zsim_at(transline& t, int i) { return &t.zs[i].im; }
void* zlre_at(transline& t, int i) { return &t.zl[i].re; }
void* zlim_at(transline& t, int i) { return &t.zl[i].im; }
void* zinre_at(transline& t, int i) { return &t.zin[i].re; }
void* zinim_at(transline& t, int i) { return &t.zin[i].im; }

#define CALVERA_TFLAG(f) scalar<&transline::f>(#f, K::flag).with(W::nonzero)
#define CALVERA_TINT(f) scalar<&transline::f>(#f, K::integer).with(W::nonzero)
#define CALVERA_TREAL(f) scalar<&transline::f>(#f, K::real).with(W::nonzero)
#define CALVERA_TEXT_ALWAYS(f) scalar<&transline::f>(#f, K::extended).with(W::always)

// A. The head: source, terminations and the section count.
constexpr auto head_rows = std::to_array<trow>({
    by_address<transline>("src", K::character, S::u8, &src_at).with(W::always),
    scalar<&transline::rg>("rg", K::real).with(W::always),
    scalar<&transline::xbrg>("xbrg", K::real).with(W::always),
    scalar<&transline::rl>("rl", K::real).with(W::always),
    scalar<&transline::Ns>("Ns", K::truncated).with(W::always),
});

// A, after the substrate. `iDistribTop` is a topology index: read as a byte, not as a flag.
constexpr auto general_rows = std::to_array<trow>({
    CALVERA_TFLAG(cbal), CALVERA_TFLAG(lmore), CALVERA_TFLAG(layout), CALVERA_TFLAG(defdat),
    CALVERA_TFLAG(parcomp), CALVERA_TFLAG(lreal),
    scalar<&transline::index>("index", K::integer).with(W::always),
    scalar<&transline::ntank>("ntank", K::integer).with(W::always),
    CALVERA_TFLAG(lhit), CALVERA_TFLAG(lmod), CALVERA_TFLAG(lhrg), CALVERA_TFLAG(lhbrg), CALVERA_TFLAG(lhrl),
    CALVERA_TFLAG(disperr), CALVERA_TFLAG(lrev), CALVERA_TFLAG(lsym),
    scalar<&transline::iDistribTop>("iDistribTop", K::byte).with(W::nonzero),
    scalar<&transline::ori1>("ori1", K::byte).with(W::nonzero),
    // The form of a coupled-resonator band pass (its layout and exports), 0 for the rest.
    CALVERA_TINT(topology_kind),
    text<&transline::timestamp>("timestamp").with(W::always),
    text<&transline::Annote1>("Annote1").with(W::always),
    text<&transline::Annote2>("Annote2").with(W::always),
    // B. Flags and options.
    CALVERA_TFLAG(alttrn), CALVERA_TFLAG(lalt), CALVERA_TFLAG(rescheck), CALVERA_TFLAG(lres), CALVERA_TFLAG(nores),
    CALVERA_TFLAG(val), CALVERA_TFLAG(rtu), CALVERA_TFLAG(resfil), CALVERA_TFLAG(init), CALVERA_TFLAG(balcheck),
    CALVERA_TFLAG(lacomp),
    CALVERA_TINT(rescupitem),
    CALVERA_TFLAG(endcheck), CALVERA_TFLAG(cupcheck), CALVERA_TFLAG(equcheck), CALVERA_TFLAG(cupcheck2),
    CALVERA_TINT(Gn),
    CALVERA_TREAL(Cr), CALVERA_TREAL(wcur), CALVERA_TREAL(wdipcur1), CALVERA_TREAL(wdipcur2),
    CALVERA_TFLAG(dispres), CALVERA_TFLAG(ltrnq), CALVERA_TFLAG(ldupcomp), CALVERA_TFLAG(optimized),
    CALVERA_TFLAG(lhavext), CALVERA_TFLAG(lzmode),
    CALVERA_TEXT_ALWAYS(wbas), CALVERA_TEXT_ALWAYS(zbas), CALVERA_TEXT_ALWAYS(roerr), CALVERA_TEXT_ALWAYS(ptroerr),
});

// The per-position tables, entry p written with position p; `womod` and `womodb` always.
constexpr auto position_rows = std::to_array<trow>({
    table<&transline::lpas>("lpas", K::flag).with(W::nonzero),
    table<&transline::ires>("ires", K::integer).with(W::nonzero),
    table<&transline::lbal>("lbal", K::flag).with(W::nonzero),
    table<&transline::lallp>("lallp", K::flag).with(W::nonzero),
    table<&transline::womod>("womod", K::flag).with(W::always),
    table<&transline::womodb>("womodb", K::flag).with(W::always),
});

constexpr auto gx_row = table<&transline::Gx>("Gx", K::real).with(W::nonzero);

// The termination tables and their counts.
constexpr int points = transline::table_size;
constexpr auto source_rows = std::to_array<trow>({
    by_address<transline>("zsre", K::extended, S::f80, &zsre_at, points).with(W::always),
    by_address<transline>("zsim", K::extended, S::f80, &zsim_at, points).with(W::always),
    table<&transline::zsomega>("zsomega", K::extended).with(W::always),
});
constexpr auto load_rows = std::to_array<trow>({
    by_address<transline>("zlre", K::extended, S::f80, &zlre_at, points).with(W::always),
    by_address<transline>("zlim", K::extended, S::f80, &zlim_at, points).with(W::always),
});
constexpr auto own_load_rows = std::to_array<trow>({
    table<&transline::zlomega>("zlomega", K::extended).with(W::always),
});
constexpr auto shared_load_rows = std::to_array<trow>({
    by_address<transline>("zinre", K::extended, S::f80, &zinre_at, points).with(W::always),
    by_address<transline>("zinim", K::extended, S::f80, &zinim_at, points).with(W::always),
    table<&transline::zomega>("zomega", K::extended).with(W::always),
});
constexpr auto source_count_rows = std::to_array<trow>({
    scalar<&transline::ntabzs>("ntabzs", K::integer).with(W::always),
    CALVERA_TINT(lpolzs), CALVERA_TINT(lpolxs),
});
constexpr auto load_count_rows = std::to_array<trow>({
    scalar<&transline::ntabzl>("ntabzl", K::integer).with(W::always),
    scalar<&transline::ntab>("ntab", K::integer).with(W::always),
    CALVERA_TINT(lpolzl), CALVERA_TINT(lpolxl),
});
constexpr auto closing_rows = std::to_array<trow>({
    scalar<&transline::Capwid>("Capwid", K::extended).with(W::nonzero),
    scalar<&transline::Widrl>("Widrl", K::extended).with(W::nonzero),
    scalar<&transline::Widrg>("Widrg", K::extended).with(W::nonzero),
});

constexpr auto transline_rows = join_rows(head_rows, general_rows, position_rows, std::array<trow, 1>{gx_row},
                                          source_rows, load_rows, own_load_rows, shared_load_rows, source_count_rows,
                                          load_count_rows, closing_rows);

// ---- the substrate -----------------------------------------------------------------------------

using srow = record_field<tsub>;
#define CALVERA_SEXT(f, rule) scalar<&tsub::f>(#f, K::extended).with(rule)
// "tsuber" and "tsubtype" have a rule of their own in the reader (read_substrate_key).
constexpr auto substrate_rows = std::to_array<srow>({
    CALVERA_SEXT(tsubh, W::always), CALVERA_SEXT(tsubh2, W::always), CALVERA_SEXT(tsubt, W::always),
    CALVERA_SEXT(tsubs, W::nonzero), CALVERA_SEXT(tsubrho, W::always), CALVERA_SEXT(tsubtand, W::always),
    CALVERA_SEXT(tsuber, W::always),
    scalar<&tsub::tsubtype>("tsubtype", K::integer).with(W::always),
    scalar<&tsub::tsubrhosel>("tsubrhosel", K::truncated).with(W::nonzero),
    scalar<&tsub::tsubtandsel>("tsubtandsel", K::truncated).with(W::nonzero),
});

// ---- segments ----------------------------------------------------------------------------------

using grow = record_field<tseg>;
void* captyp_at(tseg& g, int) { return &g.captyp; }
#define CALVERA_GEXT(f) scalar<&tseg::f>(#f, K::extended).with(W::nonzero)
#define CALVERA_GFLAG(f) scalar<&tseg::f>(#f, K::flag).with(W::nonzero)
#define CALVERA_GINT(f) scalar<&tseg::f>(#f, K::integer).with(W::nonzero)

// The thirteen line values an index-0 line gives every segment in use, in the order the second
// table writes them ("Zo" first; "So" before "Sbas", "sqere" and "sqero").
constexpr auto fill_rows = std::to_array<grow>({
    CALVERA_GEXT(Zo), CALVERA_GEXT(So), CALVERA_GEXT(Sbas), CALVERA_GEXT(Ro), CALVERA_GEXT(Go), CALVERA_GEXT(Co),
    CALVERA_GEXT(Lo), CALVERA_GEXT(Vo), CALVERA_GEXT(PVo), CALVERA_GEXT(Ve), CALVERA_GEXT(PVe),
    CALVERA_GEXT(sqere), CALVERA_GEXT(sqero),
});
// The same values in the second table: "dZo" ... "dsqero".
constexpr auto second_fill_rows = std::to_array<grow>({
    fill_rows[0].named("dZo"), fill_rows[1].named("dSo"), fill_rows[2].named("dSbas"), fill_rows[3].named("dRo"),
    fill_rows[4].named("dGo"), fill_rows[5].named("dCo"), fill_rows[6].named("dLo"), fill_rows[7].named("dVo"),
    fill_rows[8].named("dPVo"), fill_rows[9].named("dVe"), fill_rows[10].named("dPVe"),
    fill_rows[11].named("dsqere"), fill_rows[12].named("dsqero"),
});
constexpr int fill_Zo = 0, fill_So = 1, fill_Sbas = 2, fill_Ro = 3, fill_Go = 4, fill_Co = 5, fill_Lo = 6,
              fill_Vo = 7, fill_PVo = 8, fill_Ve = 9, fill_PVe = 10, fill_sqere = 11, fill_sqero = 12;

// Values of one first-table segment that need an index of 0 or more.
constexpr auto segment_value_rows = std::to_array<grow>({
    CALVERA_GFLAG(lgaponly), CALVERA_GFLAG(lcorner), CALVERA_GFLAG(lump), CALVERA_GFLAG(lumppar), CALVERA_GFLAG(lind),
    CALVERA_GFLAG(lcap), CALVERA_GFLAG(lhcap), CALVERA_GFLAG(lhind), CALVERA_GFLAG(lostub), CALVERA_GFLAG(lhRe),
    CALVERA_GFLAG(lhGe), CALVERA_GFLAG(lhZe),
    by_address<tseg>("captyp", K::byte, S::i8, &captyp_at).with(W::nonzero),
    CALVERA_GEXT(Re), CALVERA_GEXT(Ge), CALVERA_GEXT(Le), CALVERA_GEXT(Ce), CALVERA_GEXT(Ze),
    CALVERA_GEXT(cap), CALVERA_GEXT(viaind), CALVERA_GEXT(capj), CALVERA_GEXT(indj1), CALVERA_GEXT(indj2),
    CALVERA_GEXT(indval), CALVERA_GEXT(capval),
    CALVERA_GEXT(indq), CALVERA_GEXT(capq), CALVERA_GEXT(indrs), CALVERA_GEXT(caprs), CALVERA_GEXT(indrp),
    CALVERA_GEXT(caprp), CALVERA_GEXT(indXr), CALVERA_GEXT(capXr),
    CALVERA_GEXT(Ao), CALVERA_GEXT(Ae), CALVERA_GEXT(Aco), CALVERA_GEXT(Ado), CALVERA_GEXT(Ace), CALVERA_GEXT(Ade),
    CALVERA_GEXT(Aro), CALVERA_GEXT(Are),
    CALVERA_GEXT(Zo1), CALVERA_GEXT(Vo1), CALVERA_GEXT(Lo1), CALVERA_GEXT(Co1), CALVERA_GEXT(sqere1),
    CALVERA_GEXT(Aco1), CALVERA_GEXT(Ado1), CALVERA_GEXT(Aro1), CALVERA_GEXT(Ao1),
});

// Hold flags, port number and segment options of the first table.
constexpr auto segment_option_rows = std::to_array<grow>({
    CALVERA_GFLAG(lhWid), CALVERA_GFLAG(lhGap), CALVERA_GFLAG(lhZo), CALVERA_GFLAG(lhSo), CALVERA_GFLAG(lhRo),
    CALVERA_GFLAG(lhGo), CALVERA_GFLAG(lhVo),
    CALVERA_GINT(iport),
    CALVERA_GFLAG(seglseg), CALVERA_GFLAG(seglfat), CALVERA_GINT(segindex), CALVERA_GFLAG(seglspace),
    CALVERA_GFLAG(seglrev), CALVERA_GFLAG(seglrevtrn), CALVERA_GINT(segtximp), CALVERA_GFLAG(segnores),
    CALVERA_GFLAG(seglhtc), CALVERA_GFLAG(seglhbtc), CALVERA_GFLAG(seglfix), CALVERA_GFLAG(segldipseg),
    CALVERA_GEXT(segWid), CALVERA_GEXT(segGap), CALVERA_GEXT(segwidfat), CALVERA_GEXT(segsqerefat),
    CALVERA_GEXT(segtl), CALVERA_GEXT(segtc), CALVERA_GEXT(segtcq), CALVERA_GEXT(segtcrs), CALVERA_GEXT(segtcrp),
    CALVERA_GEXT(segtcXr), CALVERA_GEXT(segbtc), CALVERA_GEXT(segbtcq), CALVERA_GEXT(segbtcrs),
    CALVERA_GEXT(segbtcrp), CALVERA_GEXT(segwo),
    CALVERA_GFLAG(seglhwo), CALVERA_GFLAG(segllres),
});

// The second (common-port) table's keys besides the thirteen: the names with "d" in front.
constexpr auto second_value_rows = std::to_array<grow>({
    CALVERA_GEXT(Ao).named("dAo"), CALVERA_GEXT(Ae).named("dAe"), CALVERA_GEXT(Aco).named("dAco"),
    CALVERA_GEXT(Ado).named("dAdo"), CALVERA_GEXT(Ace).named("dAce"), CALVERA_GEXT(Ade).named("dAde"),
    CALVERA_GEXT(Aro).named("dAro"), CALVERA_GEXT(Are).named("dAre"),
    CALVERA_GEXT(indq).named("dsegindq"), CALVERA_GEXT(capq).named("dsegcapq"),
    CALVERA_GEXT(indrs).named("dsegindrs"), CALVERA_GEXT(caprs).named("dsegcaprs"),
    CALVERA_GEXT(indrp).named("dsegindrp"), CALVERA_GEXT(caprp).named("dsegcaprp"),
    CALVERA_GEXT(indXr).named("dsegindXr"), CALVERA_GEXT(capXr).named("dsegcapXr"),
});
constexpr auto second_option_rows = std::to_array<grow>({
    CALVERA_GFLAG(lhWid).named("ldWid"), CALVERA_GFLAG(lhGap).named("ldGap"), CALVERA_GFLAG(lhZo).named("ldZo"),
    CALVERA_GFLAG(lhSo).named("ldSo"), CALVERA_GFLAG(lhRo).named("ldRo"), CALVERA_GFLAG(lhGo).named("ldGo"),
    CALVERA_GFLAG(lhVo).named("ldVo"),
    CALVERA_GFLAG(seglseg).named("dseglseg"), CALVERA_GFLAG(seglrevtrn).named("dseglrevtrn"),
    CALVERA_GFLAG(seglrev).named("dseglrev"), CALVERA_GFLAG(seglfat).named("dseglfat"),
    CALVERA_GINT(segindex).named("dsegindex"), CALVERA_GFLAG(seglspace).named("dseglspace"),
    CALVERA_GINT(segtximp).named("dsegtximp"), CALVERA_GFLAG(segnores).named("dsegnores"),
    CALVERA_GFLAG(seglhtc).named("dseglhtc"), CALVERA_GFLAG(seglhbtc).named("dseglhbtc"),
    CALVERA_GFLAG(seglfix).named("dseglfix"),
    CALVERA_GEXT(segWid).named("dsegWid"), CALVERA_GEXT(segGap).named("dsegGap"),
    CALVERA_GEXT(segwidfat).named("dsegwidfat"), CALVERA_GEXT(segsqerefat).named("dsegsqerefat"),
    CALVERA_GEXT(segtc).named("dsegtc"), CALVERA_GEXT(segtcq).named("dsegtcq"),
    CALVERA_GEXT(segtcrs).named("dsegtcrs"), CALVERA_GEXT(segtcrp).named("dsegtcrp"),
    CALVERA_GEXT(segtcXr).named("dsegtcXr"), CALVERA_GEXT(segbtc).named("dsegbtc"),
    CALVERA_GEXT(segbtcq).named("dsegbtcq"), CALVERA_GEXT(segbtcrs).named("dsegbtcrs"),
    CALVERA_GEXT(segbtcrp).named("dsegbtcrp"), CALVERA_GEXT(segwo).named("dsegwo"),
    CALVERA_GFLAG(seglhwo).named("dseglhwo"), CALVERA_GFLAG(segllres).named("dsegllres"),
});

// ---- stubs -------------------------------------------------------------------------------------

using brow = record_field<tstub>;
#define CALVERA_BEXT(f) scalar<&tstub::f>(#f, K::extended).with(W::nonzero)
#define CALVERA_BFLAG(f) scalar<&tstub::f>(#f, K::flag).with(W::nonzero)
#define CALVERA_BINT(f) scalar<&tstub::f>(#f, K::integer).with(W::nonzero)

// The stub keys in the writer's order, by group.
constexpr auto stub_head_rows = std::to_array<brow>({
    CALVERA_BFLAG(stubval), CALVERA_BFLAG(stubwfixed), CALVERA_BFLAG(stublnores),
    scalar<&tstub::stubori>("stubori", K::byte).with(W::always),
    CALVERA_BFLAG(stublshort), CALVERA_BFLAG(stubloffstub), CALVERA_BFLAG(stublallp),
    CALVERA_BFLAG(stublhWid), CALVERA_BFLAG(stublhZo), CALVERA_BFLAG(stublhSo), CALVERA_BFLAG(stublhRo),
    CALVERA_BFLAG(stublhGo), CALVERA_BFLAG(stublhVo), CALVERA_BFLAG(stublump),
    CALVERA_BINT(stubindex), CALVERA_BINT(stubjloc),
    CALVERA_BFLAG(stublup), CALVERA_BFLAG(stublback), CALVERA_BFLAG(stublcomp), CALVERA_BFLAG(stublstubq),
    CALVERA_BFLAG(stubnewstub), CALVERA_BFLAG(stublfixangwid), CALVERA_BFLAG(stublfixz), CALVERA_BFLAG(stublserequ),
    CALVERA_BFLAG(stublpointup), CALVERA_BFLAG(stubldipstub),
});
constexpr auto stub_So_row = CALVERA_BEXT(stubSo);
constexpr auto stub_Sbas_row = CALVERA_BEXT(stubSbas);
constexpr auto stub_Wid_row = CALVERA_BEXT(stubWid);
constexpr auto stub_Widbas_row = CALVERA_BEXT(stubWidbas);
constexpr auto stub_shape_rows = std::to_array<brow>({CALVERA_BEXT(stubradang), CALVERA_BEXT(stubradin)});
constexpr auto stub_physical_rows = std::to_array<brow>({
    CALVERA_BINT(stubisplit), CALVERA_BINT(stubishape), CALVERA_BFLAG(stublradshunt), CALVERA_BFLAG(stublcirc),
    CALVERA_BEXT(stubradineff), CALVERA_BEXT(stubSoeff),
});
constexpr auto stub_electrical_rows = std::to_array<brow>({
    CALVERA_BEXT(stubRo), CALVERA_BEXT(stubLo), CALVERA_BEXT(stubGo), CALVERA_BEXT(stubCo), CALVERA_BEXT(stubAo),
    CALVERA_BEXT(stubAco), CALVERA_BEXT(stubAdo), CALVERA_BEXT(stubAro), CALVERA_BEXT(stubZo), CALVERA_BEXT(stubVo),
    CALVERA_BEXT(stubPVo), CALVERA_BEXT(stubsqere), CALVERA_BEXT(stubviaind), CALVERA_BEXT(stubcap),
});
// The closing lines; the four "s"/"p" part values exist in the first table only.
constexpr auto stub_closing_rows = std::to_array<brow>({
    CALVERA_BEXT(stubsiz), CALVERA_BEXT(stubtl), CALVERA_BEXT(stubtc), CALVERA_BEXT(stubtr), CALVERA_BEXT(stubsizq),
    CALVERA_BEXT(stubtlq), CALVERA_BEXT(stubtcq), CALVERA_BEXT(stubRser), CALVERA_BEXT(stubtls), CALVERA_BEXT(stubtcs),
    CALVERA_BEXT(stubRpar), CALVERA_BEXT(stubtlp), CALVERA_BEXT(stubtcp), CALVERA_BEXT(stubsizXr),
    CALVERA_BEXT(stubtcXr), CALVERA_BEXT(stubtlXr), CALVERA_BEXT(stubwo), CALVERA_BEXT(stubweq),
    CALVERA_BFLAG(stublseg), CALVERA_BINT(stubtximp),
});
// Rows the reader matches by the plain rule (everything but the rows with a rule of their own).
constexpr auto stub_plain_rows =
    join_rows(stub_head_rows, std::array<brow, 1>{stub_Sbas_row}, stub_shape_rows, stub_physical_rows,
              stub_electrical_rows, stub_closing_rows);

bool first_table_only(std::string_view name) {
    return name == "stubtls" || name == "stubtlp" || name == "stubtcs" || name == "stubtcp";
}

// ---- values and rules --------------------------------------------------------------------------

// The value text: long doubles and doubles in exponent form with 20 decimals (every digit an
// 80-bit value needs to read back exactly), the rest as the record keys write them.
std::string value_text(const void* at, S storage, std::size_t text_size) {
    char buffer[80];
    if (storage == S::f80) {
        long double v;
        std::memcpy(&v, at, sizeof v);
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 20);
        return std::string(buffer, r.ptr);
    }
    if (storage == S::f64) {
        double v;
        std::memcpy(&v, at, sizeof v);
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 20);
        return std::string(buffer, r.ptr);
    }
    return stored_text(at, storage, text_size, real_form::exponent20);
}

bool same_field(const void* a, const void* b, S storage, std::size_t text_size) {
    if (storage == S::chars)
        return std::strncmp(static_cast<const char*>(a), static_cast<const char*>(b), text_size) == 0;
    return stored_number(a, storage) == stored_number(b, storage);
}

template <class R>
void* field(const record_field<R>& row, const R& record, int entry) {
    return row.address(const_cast<R&>(record), entry);
}

template <class R>
bool differs(const record_field<R>& row, const R& record, const R& reference, int entry = 0) {
    return !same_field(field(row, record, entry), field(row, reference, entry), row.storage, row.text_size);
}

// No index: a scalar key. Every other index, negative ones included, is written in brackets.
constexpr int no_index = std::numeric_limits<int>::min();

template <class R>
void line_of(std::string& out, std::string_view prefix, const record_field<R>& row, const R& record, int entry,
             int index) {
    out.append(prefix).append(row.name);
    if (index != no_index) out.append("[").append(std::to_string(index)).append("]");
    out.append("=");
    if (row.kind == K::character)
        out += *static_cast<const char*>(field(row, record, entry));  // one character, as it stands
    else
        out.append(value_text(field(row, record, entry), row.storage, row.text_size));
    out.append("\n");
}

// Writes a row by its rule: always, or when it differs from the reference.
template <class R>
void emit(std::string& out, std::string_view prefix, const record_field<R>& row, const R& record, const R& reference,
          int entry = 0, int index = no_index) {
    if (row.rule == W::always || differs(row, record, reference, entry)) line_of(out, prefix, row, record, entry, index);
}

const transline& cleared_line() {
    static const std::unique_ptr<transline> t = std::make_unique<transline>();
    return *t;
}
const tseg& cleared_segment() {
    static const tseg g;
    return g;
}
const tstub& cleared_stub() {
    static const tstub s;
    return s;
}

bool two_channel(const transline& t) { return t.param.diplex != 0 || t.param.diplex2 != 0 || t.param.diplexN != 0; }

// The last first-table segment an index-0 line reaches.
int last_filled(const transline& t) { return std::min(t.Ns, transline::positions - 1); }

void copy_fill_values(tseg& to, const tseg& from) {
    for (const grow& row : fill_rows) std::memcpy(field(row, to, 0), field(row, from, 0), sizeof(long double));
}


long double& fill_value(tseg& g, int which) { return *static_cast<long double*>(field(fill_rows[static_cast<std::size_t>(which)], g, 0)); }

// Stores one of the thirteen values the way a line of it does: "So" also into "Sbas", and in
// the second table also 1 into "sqere" and "sqero".
void store_fill(tseg& g, int which, long double v, bool second) {
    fill_value(g, which) = v;
    if (which != fill_So) return;
    g.Sbas = v;
    if (second) g.sqere = g.sqero = 1.0L;
}

// The second segment table, written first for a two- or three-channel design: segment 0's
// thirteen values (each fills the whole table and the first segments 0 ... Ns), then what
// segments 1 and 2 hold besides, then every other value of the table, then its stubs.
void write_second_table(std::string& out, std::string_view prefix, const transline& t) {
    for (const grow& row : second_fill_rows) line_of(out, prefix, row, t.dseg[0], 0, 0);
    for (int n = 1; n < transline::dip_positions; ++n) {
        tseg held = cleared_segment();
        copy_fill_values(held, t.dseg[0]);
        for (std::size_t k = 0; k < second_fill_rows.size(); ++k) {
            const int which = static_cast<int>(k);
            long double v = fill_value(const_cast<tseg&>(t.dseg[n]), which);
            if (v == fill_value(held, which)) continue;
            line_of(out, prefix, second_fill_rows[k], t.dseg[n], 0, n);
            store_fill(held, which, v, true);
        }
    }
    for (int n = 0; n < transline::dip_positions; ++n) {
        for (const grow& row : second_value_rows) emit(out, prefix, row, t.dseg[n], cleared_segment(), 0, n);
        for (const grow& row : second_option_rows) emit(out, prefix, row, t.dseg[n], cleared_segment(), 0, n);
    }
    for (int p = 0; p < transline::dip_positions; ++p)
        for (int r = 0; r < transline::dip_rows; ++r) {
            // Index 0 names the first table's stub: this one has no key.
            if (p == 0 && r == 0) continue;
            if (t.dstub[r][p].stubval != 0) write_stub_records(out, prefix, -(100 * p + r), t.dstub[r][p]);
        }
}

// What a reader holds in first segment p before the position's own lines.
tseg expected_segment(const transline& t, int p) {
    tseg held = cleared_segment();
    if (p > last_filled(t)) return held;
    if (two_channel(t))
        copy_fill_values(held, t.dseg[0]);
    else if (p > 0)
        copy_fill_values(held, t.seg[0]);
    return held;
}

void write_terminations(std::string& out, std::string_view prefix, const transline& t) {
    const transline& reset = cleared_line();
    const int last_point = points - 1;
    if (t.ntabzs >= 0 || t.ntab >= 0) {
        const int last = std::min(std::max(t.ntabzs, t.ntab), last_point);
        for (int i = 0; i <= last; ++i)
            for (const trow& row : source_rows) line_of(out, prefix, row, t, i, i);
        for (const trow& row : source_count_rows) emit(out, prefix, row, t, reset);
    }
    if (t.ntabzl >= 0 || t.ntab >= 0) {
        const int last = std::min(std::max(t.ntabzl, t.ntab), last_point);
        for (int i = 0; i <= last; ++i) {
            for (const trow& row : load_rows) line_of(out, prefix, row, t, i, i);
            if (t.ntab < 0)
                for (const trow& row : own_load_rows) line_of(out, prefix, row, t, i, i);
            else
                for (const trow& row : shared_load_rows) line_of(out, prefix, row, t, i, i);
        }
        for (const trow& row : load_count_rows) emit(out, prefix, row, t, reset);
    }
}

template <class R, std::size_t N>
const record_field<R>* row_named(const std::array<record_field<R>, N>& rows, const design_line& l,
                                 std::string_view prefix) {
    for (const record_field<R>& row : rows)
        if (key_is(l, prefix, row.name, true)) return &row;
    return nullptr;
}

void store_row(const grow& row, tseg& g, std::string_view value) {
    store_value(field(row, g, 0), row.kind, row.storage, row.text_size, value, 0.0);
}

// The thirteen values of the first table (index-0 rule): -1 when the key is none of them, 1 when
// taken, 0 when it is one but the line has no index (the key goes on to the block's keys).
int read_first_fill(const design_line& l, std::string_view prefix, transline& t) {
    for (std::size_t k = 0; k < fill_rows.size(); ++k) {
        if (!key_is(l, prefix, fill_rows[k].name, true)) continue;
        if (l.index < 0) return 0;
        const long double v = parse_ext(l.value);
        const int which = static_cast<int>(k);
        if (l.index == 0 && t.seg_defaults_seen == 0) {
            for (int i = 0; i <= last_filled(t); ++i) store_fill(t.seg[i], which, v, false);
        } else if (l.index < transline::positions) {
            store_fill(t.seg[l.index], which, v, false);
        }
        return 1;
    }
    return -1;
}

bool read_second_fill(const design_line& l, std::string_view prefix, transline& t) {
    for (std::size_t k = 0; k < second_fill_rows.size(); ++k) {
        if (!key_is(l, prefix, second_fill_rows[k].name, true)) continue;
        const long double v = parse_ext(l.value);
        const int which = static_cast<int>(k);
        if (l.index == 0) {
            for (tseg& g : t.dseg) store_fill(g, which, v, true);
            for (int i = 0; i <= last_filled(t); ++i) store_fill(t.seg[i], which, v, true);
            if (which == fill_Zo) t.seg_defaults_seen = 1;
        } else if (l.index > 0 && l.index < transline::dip_positions) {
            store_fill(t.dseg[l.index], which, v, true);
        }
        return true;
    }
    return false;
}

bool read_segment_key(const design_line& l, std::string_view prefix, transline& t) {
    const int n = l.index;
    const bool first_in = n >= 0 && n < transline::positions;
    const bool second_in = n >= 0 && n < transline::dip_positions;
    if (const grow* row = row_named(segment_value_rows, l, prefix); row != nullptr && n >= 0) {
        if (first_in) store_row(*row, t.seg[n], l.value);
        return true;
    }
    if (read_second_fill(l, prefix, t)) return true;
    if (const grow* row = row_named(second_value_rows, l, prefix); row != nullptr && n >= 0) {
        if (second_in) store_row(*row, t.dseg[n], l.value);
        return true;
    }
    if (const grow* row = row_named(segment_option_rows, l, prefix)) {
        if (first_in) store_row(*row, t.seg[n], l.value);
        return true;
    }
    if (const grow* row = row_named(second_option_rows, l, prefix)) {
        if (second_in) store_row(*row, t.dseg[n], l.value);
        return true;
    }
    return false;
}

// The stub an index names: 100 p + r in the first table, -(100 p + r) in the second; null
// outside the tables.
tstub* stub_at(transline& t, int n) {
    if (n >= 0) {
        const int p = n / 100, r = n % 100;
        return p < transline::positions && r < transline::stub_rows ? &t.stub[r][p] : nullptr;
    }
    const long long m = -static_cast<long long>(n);
    const long long p = m / 100, r = m % 100;
    return p < transline::dip_positions && r < transline::dip_rows ? &t.dstub[r][p] : nullptr;
}

bool read_stub_key(const design_line& l, std::string_view prefix, transline& t) {
    const std::string_view name = std::string_view(l.name).substr(std::min(prefix.size(), l.name.size()));
    if (!l.name.starts_with(prefix) || !name.starts_with("stub")) return false;
    if (l.index < 0 && first_table_only(name)) return false;
    tstub* s = stub_at(t, l.index);
    const auto ext = [&] { return parse_ext(l.value); };
    if (name == "stubSo" || name == "stubslen") {
        if (s != nullptr) {
            s->stubSo = ext();
            if (name == "stubSo") {
                s->stubSbas = s->stubSo;
                s->stubsqere = 1.0L;
            }
        }
        return true;
    }
    if (name == "stubWid") {
        if (s != nullptr) {
            s->stubWid = ext();
            if (s->stubWidbas == 0) s->stubWidbas = s->stubWid;
        }
        return true;
    }
    if (name == "stubWidbas") {
        if (s != nullptr) s->stubWidbas = ext();
        return true;
    }
    if (name == "stublhLo") {
        if (s != nullptr) s->stublhSo = parse_int(l.value) != 0 ? 1 : 0;
        return true;
    }
    if (name == "stublcirc") {
        if (s != nullptr) s->stublcirc = 1;
        return true;
    }
    for (const brow& row : stub_plain_rows) {
        if (row.name != name) continue;
        if (s != nullptr) store_value(field(row, *s, 0), row.kind, row.storage, row.text_size, l.value, 0.0);
        return true;
    }
    return false;
}

bool read_substrate_key(const design_line& l, std::string_view prefix, tsub& s) {
    if (key_is(l, prefix, "tsuber", false)) {
        s.set_permittivity(parse_ext(l.value));
        return true;
    }
    if (key_is(l, prefix, "tsubtype", false)) {
        s.set_medium_kind(parse_int(l.value));
        return true;
    }
    return match_record_line<tsub>(substrate_rows, l, prefix, s) != nullptr;
}

}  // namespace

void write_segment_records(std::string& out, std::string_view prefix, int p, const tseg& g, const tseg& expected,
                           bool first) {
    const tseg& reset = cleared_segment();
    const auto row_of = [](std::string_view name) -> const grow& {
        for (const grow& r : segment_value_rows)
            if (r.name == name) return r;
        for (const grow& r : segment_option_rows)
            if (r.name == name) return r;
        for (const grow& r : fill_rows)
            if (r.name == name) return r;
        std::abort();
    };
    const auto plain = [&](std::initializer_list<std::string_view> names) {
        for (std::string_view name : names) emit(out, prefix, row_of(name), g, reset, 0, p);
    };
    const auto fill = [&](int which, bool forced) {
        const grow& row = fill_rows[static_cast<std::size_t>(which)];
        if (forced || differs(row, g, expected)) line_of(out, prefix, row, g, 0, p);
    };
    plain({"lgaponly", "lcorner"});
    // "So" also sets "Sbas": "Sbas" goes with every "So".
    const bool so_written = differs(fill_rows[fill_So], g, expected);
    fill(fill_So, false);
    fill(fill_Sbas, so_written);
    // Dimensions are written whatever the medium mark says: a width the filter holds is one its
    // line models use.
    {
        plain({"segWid"});
        if (g.iport != 0) plain({"segGap"});
        if (g.seglfat != 0) plain({"segwidfat", "segsqerefat"});
    }
    // The line values are written for a physical segment too (its width alone would leave them
    // to the segment-0 fill, and the filter would come back with other line values).
    {
        const bool forced = g.segtximp != 0;
        fill(fill_Zo, forced || first);
        fill(fill_Ro, forced);
        fill(fill_Go, forced);
        fill(fill_Lo, forced || first);
        fill(fill_Co, forced || first);
        fill(fill_Vo, forced);
        fill(fill_PVo, forced);
        // A coupled pair's even mode has a velocity of its own (the segment-0 fill would give
        // it the odd mode's or a single line's).
        fill(fill_Ve, forced && g.iport != 0);
        fill(fill_PVe, forced && g.iport != 0);
        fill(fill_sqere, forced);
        fill(fill_sqero, forced);
        plain({"Ze", "Le", "Ce", "Re", "Ge", "Ao", "Ae", "Aco", "Ace", "Ado", "Ade", "Aro", "Are", "cap", "viaind",
               "capj", "indj1", "indj2"});
    }
    plain({"indval", "capval", "captyp", "lump", "lumppar", "lind", "lcap", "lhind", "lhcap", "indq", "capq", "indrs",
           "caprs", "indrp", "caprp", "indXr", "capXr", "lhZe", "lhRe", "lhGe", "lhWid", "lhGap", "lhZo", "lhSo",
           "lhRo", "lhGo", "lhVo", "seglrev", "seglrevtrn", "seglseg", "seglfat", "segindex", "seglspace", "segtximp",
           "segnores", "seglfix", "segldipseg", "segtl", "segtc", "segtcq", "segtcrs", "segtcrp", "segtcXr", "segbtc",
           "segbtcq", "segbtcrs", "segbtcrp", "segwo", "seglhwo", "segllres", "seglhtc", "seglhbtc", "iport"});
    // A coupled pair's single-strip values: a resonator array's end lines and the corner and
    // step models read them.
    if (g.iport != 0) plain({"lostub", "Zo1", "Vo1", "Lo1", "Co1", "sqere1", "Aco1", "Ado1", "Aro1", "Ao1"});
}

void write_stub_records(std::string& out, std::string_view prefix, int index, const tstub& s) {
    const tstub& reset = cleared_stub();
    const auto rows = [&](const auto& list) {
        for (const brow& row : list)
            if (index >= 0 || !first_table_only(row.name)) emit(out, prefix, row, s, reset, 0, index);
    };
    rows(stub_head_rows);
    const bool so_written = differs(stub_So_row, s, reset);
    emit(out, prefix, stub_So_row, s, reset, 0, index);
    // "stubSo" also sets "stubSbas": "stubSbas" goes with every "stubSo".
    if (so_written || differs(stub_Sbas_row, s, reset)) line_of(out, prefix, stub_Sbas_row, s, 0, index);
    {
        emit(out, prefix, stub_Wid_row, s, reset, 0, index);
        // The "stubWid" line copies the width into a clear "stubWidbas": the base width follows
        // it when it differs from what that leaves.
        const long double left = s.stubWid != 0 ? s.stubWid : 0.0L;
        if (s.stubWidbas != left) line_of(out, prefix, stub_Widbas_row, s, 0, index);
        if (s.stubishape != 0) rows(stub_shape_rows);
        rows(stub_physical_rows);
    }
    // The line values go with the width: without them a physical stub would come back with its
    // start values.
    rows(stub_electrical_rows);
    rows(stub_closing_rows);
}

void write_transline_record(std::string& out, std::string_view prefix, const transline& t) {
    const transline& reset = cleared_line();
    for (const trow& row : head_rows) emit(out, prefix, row, t, reset);
    for (const srow& row : substrate_rows) {
        if (row.name == "tsubh2" && t.tsub.tsubtype != 3 && t.tsub.tsubtype != 5 && t.tsub.tsubtype != 6) continue;
        emit(out, prefix, row, t.tsub, reset.tsub);
    }
    for (const trow& row : general_rows) emit(out, prefix, row, t, reset);
    if (two_channel(t)) write_second_table(out, prefix, t);
    const int last = std::min(t.Ns + 1, transline::positions - 1);
    for (int p = 0; p <= std::max(last, 0); ++p) {
        write_segment_records(out, prefix, p, t.seg[p], expected_segment(t, p), p == 0);
        for (const trow& row : position_rows) emit(out, prefix, row, t, reset, p, p);
        for (int r = 0; r < transline::stub_rows; ++r)
            if (t.stub[r][p].stubval != 0) write_stub_records(out, prefix, 100 * p + r, t.stub[r][p]);
    }
    if (t.Gn != 0) {
        const int last_g = std::min(std::abs(t.Gn), transline::positions - 1);
        for (int i = 0; i <= last_g; ++i) emit(out, prefix, gx_row, t, reset, i, i);
    }
    write_terminations(out, prefix, t);
    for (const trow& row : closing_rows) emit(out, prefix, row, t, reset);
    write_param_record(out, prefix, t.param);
    append_key_line(out, prefix, "end", -1, "");
}

void start_transline_record(transline& t) {
    t.clear();
    // The design-parameter block starts as every other record's does: from the values its
    // writer leaves out.
    start_param_block(t.param);
}

bool parse_transline_key(const design_line& l, std::string_view prefix, transline& t,
                         const design_read_context& context) {
    if (l.key.size() < prefix.size() || l.key.compare(0, prefix.size(), prefix) != 0) return false;
    if (key_is(l, prefix, "end", false)) return true;
    if (read_substrate_key(l, prefix, t.tsub)) return true;
    if (match_record_line<transline>(transline_rows, l, prefix, t) != nullptr) return true;
    // A table key of the filter whose index lies outside its table is taken and changes nothing.
    for (const trow& row : transline_rows)
        if (row.entries > 0 && key_is(l, prefix, row.name, true)) return true;
    const int first = read_first_fill(l, prefix, t);
    if (first > 0) return true;
    if (first < 0) {
        if (read_segment_key(l, prefix, t)) return true;
        if (read_stub_key(l, prefix, t)) return true;
    }
    return parse_param_key(l, prefix, t.param, context);
}

bool validate(transline& t) {
    bool unchanged = true;
    const auto clamp = [&](std::int32_t& v, int low, int high) {
        const std::int32_t c = std::clamp<std::int32_t>(v, low, high);
        if (c != v) unchanged = false;
        v = c;
    };
    clamp(t.Ns, -1, transline::positions - 2);
    clamp(t.Gn, -(transline::positions - 1), transline::positions - 1);
    for (std::int32_t* n : {&t.ntab, &t.ntabzs, &t.ntabzl}) clamp(*n, -1, transline::table_size - 1);
    if (t.tsub.tsubtype < 0) {
        t.tsub.tsubtype = 0;
        unchanged = false;
    }
    // The substrate's fringe and plate constants are not written: they follow from its record,
    // and the steps onto the port lines are taken from them in every analysis.
    t.tsub.update_line_constants();
    terminate_text(t.timestamp, sizeof t.timestamp);
    terminate_text(t.Annote1, sizeof t.Annote1);
    terminate_text(t.Annote2, sizeof t.Annote2);
    validate(t.param);
    return unchanged;
}

// ---- the window block ---------------------------------------------------------------------------

void write_line_init_flags(std::string& out, int slot, const trn_init& o) {
    for (const option_key<trn_init>& k : line_option_keys) {
        const int value = k.value(o);
        if (value == 0 && !k.written_when_zero) continue;
        append_key_line(out, k.name, "", slot, std::to_string(value));
    }
}

bool working_circuit_kept(const transline& working, const transline& designed) {
    return working.alttrn != 0 || working.lalt != 0 || working.ltrnq != 0 || working.optimized != 0 ||
           working.differs_from(designed);
}

void write_line_window_block(std::string& out, int slot, const line_window_save& w) {
    if (!w.shown) return;
    for (const transline* b : w.blocks)
        if (b == nullptr) return;
    const transline& base = *w.blocks[0];
    const transline& plain = *w.blocks[1];
    const transline& balanced = *w.blocks[2];
    const transline& plain_def = *w.blocks[3];
    const transline& balanced_def = *w.blocks[4];
    const std::string n = std::to_string(slot);
    const auto marker = [&](std::string_view name) { out.append(name).append(n).append("=").append(n).append("\n"); };
    write_line_init_flags(out, slot, w.options);
    if (working_circuit_kept(plain, plain_def)) {
        marker("TRN");
        write_transline_record(out, "trn", plain);
    }
    marker("TRN_DEF");
    write_transline_record(out, "trn_def", plain_def);
    std::string caption = w.caption;
    for (char& c : caption)
        if (c == '\n' || c == '\r') c = ' ';
    out.append("trn_defTRN_CAP").append(n).append("=").append(caption).append("\n");
    if (working_circuit_kept(balanced, balanced_def)) {
        marker("TRNB");
        write_transline_record(out, "trnb", balanced);
    }
    marker("TRN_BAS");
    write_transline_record(out, "trn_bas", base);
    append_key_line(out, "htrndem", "", slot, std::to_string(w.height));
    append_key_line(out, "wtrndem", "", slot, std::to_string(w.width));
    append_key_line(out, "ttrndem", "", slot, std::to_string(w.top));
    append_key_line(out, "ltrndem", "", slot, std::to_string(w.left));
}

}  // namespace calvera::file

#include "file/circuit_record.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "design/design_state.h"
#include "file/param_record.h"

namespace calvera::file {

namespace {

using K = value_kind;
using W = write_rule;
using S = field_storage;
using row = record_field<circuit>;

// A per-position table: entries 0 … 49 whatever room the circuit keeps for sentinels.
consteval row positions(row f) {
    f.entries = record_positions;
    return f;
}
// A byte field written as a signed byte ("typ", "ori", "pastyp", "ori1", "typesense").
consteval row as_signed(row f) {
    f.storage = S::i8;
    return f;
}
// Entry `entry` of another per-position table, for a row's partner.
template <auto M>
consteval field_ref<circuit> same_position() {
    using T = std::remove_extent_t<typename detail::member_of<M>::type>;
    return {&detail::table_at<M>, detail::storage_of<T>()};
}
// A field the member templates cannot name (inside an embedded record, a part of a complex
// point, a character): its address function and storage given by hand.
consteval row by_address(std::string_view name, K kind, S storage, field_address<circuit> address, int entries = 0) {
    row f;
    f.name = name;
    f.kind = kind;
    f.storage = storage;
    f.entries = entries;
    f.address = address;
    return f;
}

void* lacomp_at(circuit& c, int) { return &c.ampcomp.lacomp; }
void* src_at(circuit& c, int) { return &c.src; }
void* spare1_at(circuit& c, int) { return &c.param.reserved1; }
void* spare2_at(circuit& c, int) { return &c.param.reserved2; }
void* ltrans_at(circuit& c, int) { return &c.param.ltrans; }
void* zsre_at(circuit& c, int i) { return &c.zs[i].re; }
void* zsim_at(circuit& c, int i) { return &c.zs[i].im; }
void* zlre_at(circuit& c, int i) { return &c.zl[i].re; }
void* zlim_at(circuit& c, int i) { return &c.zl[i].im; }
void* zinre_at(circuit& c, int i) { return &c.zin[i].re; }
void* zinim_at(circuit& c, int i) { return &c.zin[i].im; }

#define CALVERA_FLAG(f) scalar<&circuit::f>(#f, K::flag).with(W::nonzero)
#define CALVERA_INT(f) scalar<&circuit::f>(#f, K::integer).with(W::nonzero)
#define CALVERA_WIDE(f) scalar<&circuit::f>(#f, K::widened).with(W::nonzero)
#define CALVERA_WIDE_ALWAYS(f) scalar<&circuit::f>(#f, K::widened).with(W::always)
// A loss resistance kept with a Q: written, before the Q, whenever the Q is not zero.
#define CALVERA_WITH_Q(f, q) scalar<&circuit::f>(#f, K::widened).with_partner(W::partner_nonzero, field_of<&circuit::q>())
#define CALVERA_PFLAG(f) positions(table<&circuit::f>(#f, K::flag)).with(W::nonzero)
#define CALVERA_PINT(f) positions(table<&circuit::f>(#f, K::integer)).with(W::nonzero)
#define CALVERA_PWIDE(f) positions(table<&circuit::f>(#f, K::widened)).with(W::nonzero)
#define CALVERA_PWIDE_NOT1(f) positions(table<&circuit::f>(#f, K::widened)).with(W::not_reference, 1.0)
#define CALVERA_PEXT(f) positions(table<&circuit::f>(#f, K::extended)).with(W::nonzero)
#define CALVERA_PEXT_ALWAYS(f) positions(table<&circuit::f>(#f, K::extended)).with(W::always)
#define CALVERA_PWITH_Q(f, q) \
    positions(table<&circuit::f>(#f, K::widened)).with_partner(W::partner_nonzero, same_position<&circuit::q>())

// A. The first diplexer end network (gate G1).
constexpr auto diplexer1_rows = std::to_array<row>({
    CALVERA_WIDE(dipCtol), CALVERA_WIDE(dipLtol),
    CALVERA_WIDE_ALWAYS(Co), CALVERA_WIDE_ALWAYS(Lo), CALVERA_WIDE_ALWAYS(Ro),
    CALVERA_WIDE(Coq), CALVERA_WITH_Q(Cor, Coq),
    CALVERA_WIDE(Cors), CALVERA_WIDE(Corp), CALVERA_WIDE(CoXr),
    CALVERA_WIDE(Loq), CALVERA_WITH_Q(Lor, Loq),
    CALVERA_WIDE(Lors), CALVERA_WIDE(Lorp), CALVERA_WIDE(LoXr),
    CALVERA_WIDE_ALWAYS(Wo),
    CALVERA_FLAG(Coalt), CALVERA_FLAG(Loalt), CALVERA_FLAG(changefreqo),
});

// B. The second diplexer end network (gate G2). "Change" repeats "L2alt".
constexpr auto diplexer2_rows = std::to_array<row>({
    CALVERA_WIDE_ALWAYS(C2), CALVERA_WIDE_ALWAYS(L2), CALVERA_WIDE_ALWAYS(R2),
    CALVERA_WIDE(C2q), CALVERA_WITH_Q(C2r, C2q),
    CALVERA_WIDE(C2rs), CALVERA_WIDE(C2rp), CALVERA_WIDE(C2Xr),
    CALVERA_WIDE(L2q), CALVERA_WITH_Q(L2r, L2q),
    CALVERA_WIDE(L2rs), CALVERA_WIDE(L2rp), CALVERA_WIDE(L2Xr),
    CALVERA_WIDE_ALWAYS(W2),
    scalar<&circuit::C2alt>("C2alt", K::flag).with(W::always),
    CALVERA_FLAG(L2alt),
    scalar<&circuit::L2alt>("Change", K::flag).with(W::nonzero),
    CALVERA_FLAG(changefreq2),
});

// C. The circuit's flags and settings. "rgorg" is written when it is not zero (the reader
// takes "rg" into it as well) and also when it differs from "rg", so that a cleared one reads
// back cleared.
constexpr auto settings_rows = std::to_array<row>({
    CALVERA_FLAG(val),
    by_address("lacomp", K::flag, S::u8, &lacomp_at).with(W::nonzero),
    CALVERA_FLAG(disperr), CALVERA_FLAG(lrev), CALVERA_FLAG(lsym), CALVERA_FLAG(lohimid), CALVERA_FLAG(ldupcomp),
    CALVERA_FLAG(lcross), CALVERA_FLAG(lupcross), CALVERA_FLAG(lmutual), CALVERA_FLAG(badcross),
    CALVERA_INT(icross), CALVERA_INT(ifirstcross), CALVERA_INT(ilastcross),
    CALVERA_FLAG(mod), CALVERA_FLAG(dele),
    as_signed(scalar<&circuit::ori1>("ori1", K::byte).with(W::not_reference, circuit::no_orientation)),
    scalar<&circuit::sigdig>("sigdig", K::integer).with(W::always),
    CALVERA_FLAG(zoom),
    scalar<&circuit::fsiz>("fsiz", K::integer).with(W::always),
    scalar<&circuit::index>("index", K::integer).with(W::always),
    CALVERA_FLAG(defdat),
    CALVERA_WIDE_ALWAYS(rl),
    CALVERA_WIDE_ALWAYS(rg).also_into(field_of<&circuit::rgorg>()),
    scalar<&circuit::rgorg>("rgorg", K::widened).with_partner(W::nonzero_or_not_partner, field_of<&circuit::rg>()),
    by_address("src", K::character, S::u8, &src_at).with(W::always),
    CALVERA_WIDE(altol), CALVERA_WIDE(actol), CALVERA_WIDE(alstol), CALVERA_WIDE(acstol),
    CALVERA_FLAG(rlalt), CALVERA_FLAG(rgalt), CALVERA_FLAG(compensate), CALVERA_FLAG(indcomp),
    text<&circuit::timestamp>("timestamp").with(W::always),
    text<&circuit::Annote1>("Annote1").with(W::always),
    text<&circuit::Annote2>("Annote2").with(W::always),
    CALVERA_FLAG(dispres),
    CALVERA_INT(npas), CALVERA_INT(ntank), CALVERA_INT(Gn),
    CALVERA_FLAG(cbal), CALVERA_FLAG(cbal2),
    CALVERA_FLAG(balcheck), CALVERA_FLAG(bal2check),
    CALVERA_FLAG(rescheck), CALVERA_FLAG(tubcheck), CALVERA_FLAG(endcheck), CALVERA_FLAG(swpcheck),
    CALVERA_FLAG(crosscheck),
    CALVERA_INT(rescupitem), CALVERA_INT(tubetype),
    CALVERA_FLAG(altcir), CALVERA_FLAG(altcoup),
    CALVERA_INT(icount),
    CALVERA_FLAG(lzig), CALVERA_FLAG(lcapgnd), CALVERA_FLAG(lequalind), CALVERA_FLAG(lmincap),
    CALVERA_FLAG(lpashilo), CALVERA_FLAG(lcrossonly), CALVERA_FLAG(lcrosstub), CALVERA_FLAG(lbridge),
    CALVERA_FLAG(lciraltori), CALVERA_FLAG(rzig), CALVERA_FLAG(lres), CALVERA_FLAG(lares), CALVERA_FLAG(nores),
    CALVERA_FLAG(rtu), CALVERA_FLAG(lserfirst),
    CALVERA_WIDE(cLmin), CALVERA_WIDE(cLmax), CALVERA_WIDE(CapGnd),
    CALVERA_INT(icompsense), CALVERA_INT(isenseindex),
    CALVERA_FLAG(lbalsense), CALVERA_FLAG(lpasense),
    as_signed(scalar<&circuit::typesense>("typesense", K::byte).with(W::nonzero)),
});

// D. The balanced source resistance (only with `cbal`).
constexpr auto balance_rows = std::to_array<row>({
    CALVERA_FLAG(brgalt),
    CALVERA_WIDE_ALWAYS(brg),
});

// F. Entry i of the group values (0 … |Gn|).
constexpr auto group_rows = std::to_array<row>({
    table<&circuit::Gx>("Gx", K::real).with(W::nonzero),
    table<&circuit::Gxc>("Gxc", K::real).with(W::nonzero),
    table<&circuit::Gxl>("Gxl", K::real).with(W::nonzero),
});

// G1. The common values of position i.
constexpr auto position_rows = std::to_array<row>({
    as_signed(positions(table<&circuit::typ>("typ", K::byte))).with(W::not_reference, circuit::unset),
    CALVERA_PFLAG(xcoup),
    CALVERA_PWIDE_NOT1(wo),
    CALVERA_PFLAG(newele),
    CALVERA_PINT(icoup), CALVERA_PINT(ires),
    CALVERA_PFLAG(lpas),
    CALVERA_PINT(ipas), CALVERA_PINT(icr),
    CALVERA_PFLAG(lquadpas),
    CALVERA_PFLAG(lbal), CALVERA_PFLAG(lbal2),
    CALVERA_PFLAG(changefreq),
    positions(table<&circuit::indk>("indk", K::real)).with(W::not_reference, 1.0),
    CALVERA_PFLAG(zlfix),
    CALVERA_PWIDE(tr),
    positions(table<&circuit::btr>("btr", K::widened)).with_partner(W::gated, same_position<&circuit::lbal>()),
});

// G2. Position i with a balance mark.
constexpr auto balance_mark_rows = std::to_array<row>({
    CALVERA_PWIDE_NOT1(bwo),
    CALVERA_PFLAG(bchangefreq),
    positions(table<&circuit::bindk>("bindk", K::real)).with(W::not_reference, 1.0),
});

// G3. The second element of position i, then its balanced counterpart.
constexpr auto partner_rows = std::to_array<row>({
    CALVERA_PWIDE(pastol),
    CALVERA_PEXT_ALWAYS(passiz),
    CALVERA_PWITH_Q(passizr, passizq), CALVERA_PWIDE(passizq),
    CALVERA_PWIDE(passizrs), CALVERA_PWIDE(passizrp), CALVERA_PWIDE(passizXr),
    CALVERA_PWIDE_NOT1(paswo),
    as_signed(positions(table<&circuit::pastyp>("pastyp", K::byte))).with(W::not_reference, circuit::unset),
    CALVERA_PFLAG(altpas), CALVERA_PFLAG(newelepas),
});
constexpr auto balanced_partner_rows = std::to_array<row>({
    CALVERA_PEXT(bpassiz),
    CALVERA_PWITH_Q(bpassizr, bpassizq), CALVERA_PWIDE(bpassizq),
    CALVERA_PWIDE(bpassizrs), CALVERA_PWIDE(bpassizrp), CALVERA_PWIDE(bpassizXr),
    CALVERA_PWIDE_NOT1(bpaswo),
    CALVERA_PFLAG(baltpas),
});

// G4. The values of a compound element, then of its balanced counterpart.
constexpr auto compound_rows = std::to_array<row>({
    CALVERA_PEXT(tltol), CALVERA_PEXT(tctol),
    CALVERA_PEXT_ALWAYS(tl), CALVERA_PEXT_ALWAYS(tc),
    CALVERA_PWITH_Q(tlr, tlq), CALVERA_PWIDE(tlq),
    CALVERA_PWIDE(tlrs), CALVERA_PWIDE(tlrp), CALVERA_PWIDE(tlXr),
    CALVERA_PWITH_Q(tcr, tcq), CALVERA_PWIDE(tcq),
    CALVERA_PWIDE(tcrs), CALVERA_PWIDE(tcrp), CALVERA_PWIDE(tcXr),
    CALVERA_PFLAG(tcalt), CALVERA_PFLAG(tlalt),
});
// G4. The second tank of a compound that carries one (a lossless resonator across its tank):
// the mark, then its inductance and capacitance. Written only at such a position, so a ladder
// without second tanks gives the lines it always gave, and a reader that does not know these
// keys skips them as it skips every key it does not know.
constexpr auto second_tank_rows = std::to_array<row>({
    CALVERA_PFLAG(ltank2),
    CALVERA_PEXT_ALWAYS(tl2), CALVERA_PEXT_ALWAYS(tc2),
});
constexpr auto balanced_compound_rows = std::to_array<row>({
    CALVERA_PEXT_ALWAYS(btl), CALVERA_PEXT_ALWAYS(btc),
    CALVERA_PWITH_Q(btlr, btlq), CALVERA_PWIDE(btlq),
    CALVERA_PWIDE(btlrs), CALVERA_PWIDE(btlrp), CALVERA_PWIDE(btlXr),
    CALVERA_PWITH_Q(btcr, btcq), CALVERA_PWIDE(btcq),
    CALVERA_PWIDE(btcrs), CALVERA_PWIDE(btcrp), CALVERA_PWIDE(btcXr),
    CALVERA_PFLAG(btlalt), CALVERA_PFLAG(btcalt),
});

// G4. The values of a plain capacitor, inductor or resistor, then of its counterpart.
constexpr auto plain_rows = std::to_array<row>({
    CALVERA_PEXT(siztol),
    CALVERA_PEXT_ALWAYS(siz),
    CALVERA_PWITH_Q(sizr, sizq), CALVERA_PWIDE(sizq),
    CALVERA_PWIDE(sizrs), CALVERA_PWIDE(sizrp), CALVERA_PWIDE(sizXr),
    CALVERA_PFLAG(alt),
});
constexpr auto balanced_plain_rows = std::to_array<row>({
    CALVERA_PEXT_ALWAYS(bsiz),
    CALVERA_PWITH_Q(bsizr, bsizq), CALVERA_PWIDE(bsizq),
    CALVERA_PWIDE(bsizrs), CALVERA_PWIDE(bsizrp), CALVERA_PWIDE(bsizXr),
    CALVERA_PFLAG(balt),
});

// G5. The orientation, last line of every position that holds an element.
constexpr auto orientation_rows = std::to_array<row>({
    as_signed(positions(table<&circuit::ori>("ori", K::byte))).with(W::always),
});

constexpr int points = circuit::table_size;

// H. Point i of the source table: its value, its own frequency, the shared frequency and the
// third table's value; then the table's settings.
constexpr auto source_point_rows = std::to_array<row>({
    by_address("zsre", K::widened, S::f80, &zsre_at, points).with(W::always),
    by_address("zsim", K::widened, S::f80, &zsim_at, points).with(W::always),
});
constexpr auto source_frequency_rows = std::to_array<row>({
    table<&circuit::zsomega>("zsomega", K::widened).with(W::always),
});
constexpr auto shared_point_rows = std::to_array<row>({
    table<&circuit::zomega>("zomega", K::widened).with(W::always),
    by_address("zinre", K::widened, S::f80, &zinre_at, points).with(W::always),
    by_address("zinim", K::widened, S::f80, &zinim_at, points).with(W::always),
});
constexpr auto source_table_rows = std::to_array<row>({
    scalar<&circuit::ntabzs>("ntabzs", K::integer).with(W::always),
    CALVERA_INT(lpolzs), CALVERA_INT(lpolxs),
    CALVERA_FLAG(ltunzs),
});

// I. The load table likewise.
constexpr auto load_point_rows = std::to_array<row>({
    by_address("zlre", K::widened, S::f80, &zlre_at, points).with(W::always),
    by_address("zlim", K::widened, S::f80, &zlim_at, points).with(W::always),
});
constexpr auto load_frequency_rows = std::to_array<row>({
    table<&circuit::zlomega>("zlomega", K::widened).with(W::always),
});
constexpr auto load_table_rows = std::to_array<row>({
    scalar<&circuit::ntabzl>("ntabzl", K::integer).with(W::always),
    CALVERA_INT(lpolzl), CALVERA_INT(lpolxl),
    CALVERA_FLAG(ltunzl),
});

// J. The shared table's settings and the part-loss defaults.
constexpr auto shared_table_rows = std::to_array<row>({
    scalar<&circuit::ntab>("ntab", K::integer).with(W::always),
    scalar<&circuit::lzmode>("lzmode", K::flag).with(W::always),
    CALVERA_FLAG(lLq), CALVERA_FLAG(lCq), CALVERA_FLAG(lLrs), CALVERA_FLAG(lCrs),
    CALVERA_FLAG(lLrp), CALVERA_FLAG(lCrp), CALVERA_FLAG(lLx), CALVERA_FLAG(lCx),
    CALVERA_WIDE_ALWAYS(wbas), CALVERA_WIDE_ALWAYS(zbas), CALVERA_WIDE_ALWAYS(roerr), CALVERA_WIDE_ALWAYS(ptroerr),
    CALVERA_WIDE(Lq), CALVERA_WIDE(Cq), CALVERA_WIDE(Lrs), CALVERA_WIDE(Crs),
    CALVERA_WIDE(Lrp), CALVERA_WIDE(Crp), CALVERA_WIDE(Lx), CALVERA_WIDE(Cx),
});

// K. The tail, written in every record, a marker record's too.
constexpr auto tail_rows = std::to_array<row>({
    scalar<&circuit::Cr>("Cr", K::real).with(W::nonzero),
    CALVERA_WIDE(rgequ),
    scalar<&circuit::TubVal>("TubVal", K::widened).with(W::positive),
    scalar<&circuit::tubsel>("tubsel", K::integer).with(W::positive),
});

// Keys of older files, never written.
constexpr auto older_rows = std::to_array<row>({
    scalar<&circuit::resfil>("resfil", K::flag),
    by_address("pTlx", K::real, S::f64, &spare1_at),
    by_address("pTcx", K::real, S::f64, &spare2_at),
    by_address("ltrans", K::real_flag, S::u8, &ltrans_at),
    positions(table<&circuit::ix>("ix", K::integer)),
    positions(table<&circuit::iy>("iy", K::integer)),
    scalar<&circuit::len>("len", K::integer),
});

// The cross entries of older files: "xpassiz[n]" fills entry 0 when `icr`[n] is 0.
constexpr auto cross_rows = std::to_array<row>({
    element<&circuit::xpastol, 0>("xpastol", K::extended),
    element<&circuit::xpassiz, 0>("xpassiz", K::extended),
    element<&circuit::xpassizr, 0>("xpassizr", K::extended),
    element<&circuit::xpassizq, 0>("xpassizq", K::extended),
    element<&circuit::xpassizrs, 0>("xpassizrs", K::extended),
    element<&circuit::xpassizrp, 0>("xpassizrp", K::extended),
    element<&circuit::xpassizXr, 0>("xpassizXr", K::extended),
    element<&circuit::xpaswo, 0>("xpaswo", K::extended),
    element<&circuit::bxpassiz, 0>("bxpassiz", K::extended),
    element<&circuit::bxpassizr, 0>("bxpassizr", K::extended),
    element<&circuit::bxpassizq, 0>("bxpassizq", K::extended),
    element<&circuit::bxpassizrs, 0>("bxpassizrs", K::extended),
    element<&circuit::bxpassizrp, 0>("bxpassizrp", K::extended),
    element<&circuit::bxpassizXr, 0>("bxpassizXr", K::extended),
    element<&circuit::bxpaswo, 0>("bxpaswo", K::extended),
    scalar<&circuit::altxpas>("altxpas", K::flag),
    scalar<&circuit::baltxpas>("baltxpas", K::flag),
    element<&circuit::xpastyp, 0>("xpastyp", K::byte),
});

#undef CALVERA_FLAG
#undef CALVERA_INT
#undef CALVERA_WIDE
#undef CALVERA_WIDE_ALWAYS
#undef CALVERA_WITH_Q
#undef CALVERA_PFLAG
#undef CALVERA_PINT
#undef CALVERA_PWIDE
#undef CALVERA_PWIDE_NOT1
#undef CALVERA_PEXT
#undef CALVERA_PEXT_ALWAYS
#undef CALVERA_PWITH_Q

constexpr auto rows = join_rows(diplexer1_rows, diplexer2_rows, settings_rows, balance_rows, group_rows, position_rows,
                                balance_mark_rows, partner_rows, balanced_partner_rows, compound_rows,
                                second_tank_rows, balanced_compound_rows, plain_rows, balanced_plain_rows, orientation_rows,
                                source_point_rows, source_frequency_rows, shared_point_rows, source_table_rows,
                                load_point_rows, load_frequency_rows, load_table_rows, shared_table_rows, tail_rows,
                                older_rows);

// The value text of a row's entry: reals written through a double "%.20e", the element values
// by their exact 20-digit text, `src` as its character (a character that cannot stand in a line
// of text is written as an empty value, which reads back as 0).
std::string value_text(const row& f, const circuit& c, int entry) {
    auto& r = const_cast<circuit&>(c);  // read only: the addresses are shared with the reader
    if (f.kind == K::character) {
        const auto ch = static_cast<unsigned char>(stored_number(f.address(r, entry), f.storage));
        return ch >= 0x20 && ch < 0x7F ? std::string(1, static_cast<char>(ch)) : std::string();
    }
    const bool through_double = f.kind == K::widened || f.storage == S::f64;
    return stored_text(f.address(r, entry), f.storage, f.text_size,
                       through_double ? real_form::exponent20 : real_form::general18);
}

// Appends the lines of the rows that their rules write: scalar keys (index < 0) or entry
// `index` of table rows.
void write_rows(std::string& out, std::string_view prefix, std::span<const row> group, const circuit& c,
                int index = -1) {
    const int entry = std::max(index, 0);
    for (const row& f : group)
        if (row_is_written(f, c, entry)) append_key_line(out, prefix, f.name, index, value_text(f, c, entry));
}

// The last index of a loop from a count a file may have set, held within a table.
int last_index(long long count, int last_entry) { return static_cast<int>(std::min<long long>(count, last_entry)); }

void write_position(std::string& out, std::string_view prefix, const circuit& c, int i) {
    write_rows(out, prefix, position_rows, c, i);
    if (c.lbal[i] != 0 || c.lbal2[i] != 0) write_rows(out, prefix, balance_mark_rows, c, i);
    if (c.lpas[i] != 0) {
        write_rows(out, prefix, partner_rows, c, i);
        if (c.lbal[i] != 0) write_rows(out, prefix, balanced_partner_rows, c, i);
    }
    if (c.typ[i] == circuit::unset) return;
    const bool compound = c.typ[i] == circuit::compound;
    write_rows(out, prefix, compound ? std::span<const row>(compound_rows) : plain_rows, c, i);
    if (compound && c.ltank2[i] != 0) write_rows(out, prefix, second_tank_rows, c, i);
    if (c.lbal[i] != 0)
        write_rows(out, prefix, compound ? std::span<const row>(balanced_compound_rows) : balanced_plain_rows, c, i);
    write_rows(out, prefix, orientation_rows, c, i);
}

// One termination table: point i's value, its frequency on the table's own list (while the
// table has one) and, for the source, the shared list's point (while there is one), for i up to
// the larger of the table's last index and the shared list's; then the table's settings.
void write_termination(std::string& out, std::string_view prefix, const circuit& c, int own_last,
                       std::span<const row> point, std::span<const row> frequency, std::span<const row> shared,
                       std::span<const row> settings) {
    if (own_last < 0 && c.ntab < 0) return;
    const int last = last_index(std::max(own_last, c.ntab), last_table_point);
    for (int i = 0; i <= last; ++i) {
        write_rows(out, prefix, point, c, i);
        if (own_last >= 0) write_rows(out, prefix, frequency, c, i);
        if (c.ntab >= 0) write_rows(out, prefix, shared, c, i);
    }
    if (own_last >= 0) write_rows(out, prefix, settings, c);
}

void write_terminations(std::string& out, std::string_view prefix, const circuit& c) {
    write_termination(out, prefix, c, c.ntabzs, source_point_rows, source_frequency_rows, shared_point_rows,
                      source_table_rows);
    write_termination(out, prefix, c, c.ntabzl, load_point_rows, load_frequency_rows, {}, load_table_rows);
    if (c.ntab >= 0) write_rows(out, prefix, shared_table_rows, c);
}

void write_full_record(std::string& out, std::string_view prefix, const circuit& c, int slot) {
    const param& p = c.param;
    const bool second_network = (p.diplex2 != 0 && slot <= 2) || (p.dipmid != 0 && slot == 3);
    if (p.diplex != 0 || second_network) write_rows(out, prefix, diplexer1_rows, c);
    if (second_network) write_rows(out, prefix, diplexer2_rows, c);
    write_rows(out, prefix, settings_rows, c);
    if (c.cbal != 0) write_rows(out, prefix, balance_rows, c);
    write_param_record(out, prefix, p);
    const int groups = last_index(std::llabs(static_cast<long long>(c.Gn)), circuit::group_size - 1);
    for (int i = 0; i <= groups; ++i) write_rows(out, prefix, group_rows, c, i);
    const int elements = last_index(c.nele, circuit::max_elements);
    for (int i = 1; i <= elements; ++i) write_position(out, prefix, c, i);
    write_terminations(out, prefix, c);
}

// One record: the record line, the body (a marker record has none), the tail and the end line.
void write_record(std::string& out, std::string_view prefix, int number, const circuit& c, int slot, bool marker) {
    out += circuit_record_name(prefix);
    out += std::to_string(number);
    out += '=';
    out += std::to_string(marker ? -1 : c.nele);
    out += '\n';
    if (!marker) write_full_record(out, prefix, c, slot);
    write_rows(out, prefix, tail_rows, c);
    append_key_line(out, prefix, "end", -1, "");
}

bool user_changed(const circuit& c) {
    return c.altcir != 0 || c.mod != 0 || has_balance_marks(c) || has_amp_compensation(c);
}

// The written side of the content test: for the balanced tables of a diplexer, any channel of
// the window (slots 1 and 2, and 3 when it holds a circuit).
bool written_side_changed(std::string_view prefix, std::span<const circuit> table, int slot) {
    const param& p = table[static_cast<std::size_t>(slot)].param;
    if ((prefix == "cirb" || prefix == "cir2b") && (p.diplex != 0 || p.diplex2 != 0) && table.size() > 3)
        return user_changed(table[1]) || user_changed(table[2]) || (table[3].nele > 0 && user_changed(table[3]));
    return user_changed(table[static_cast<std::size_t>(slot)]);
}

bool slot_selected(std::span<const circuit> table, std::span<const std::uint8_t> shown, int s) {
    const auto is_shown = [&](int k) { return k >= 0 && static_cast<std::size_t>(k) < shown.size() && shown[static_cast<std::size_t>(k)] != 0; };
    const circuit& c = table[static_cast<std::size_t>(s)];
    const param& p = c.param;
    return (is_shown(s) && c.nele > 0) || (is_shown(s - 1) && p.diphi != 0 && (p.diplex != 0 || p.diplex2 != 0)) ||
           (s >= 2 && is_shown(s - 2) && p.dipmid != 0 && p.diplex2 != 0);
}

constexpr std::string_view raw_prefix = "cir_raw";

// Whether the row is one of the group's, by name. The names of each group are gathered once:
// a check of what a record carries asks about every field and entry, two dozen groups each.
bool in_group(std::span<const row> group, const row& f) {
    static std::unordered_map<const row*, std::unordered_set<std::string_view>> names;
    auto [it, fresh] = names.try_emplace(group.data());
    if (fresh)
        for (const row& g : group) it->second.insert(g.name);
    return it->second.contains(f.name);
}

// Whether the writer's groups, gates and loops reach entry `entry` of the row.
bool group_reaches(const row& f, const circuit& c, int slot, int entry) {
    const param& p = c.param;
    const bool second_network = (p.diplex2 != 0 && slot <= 2) || (p.dipmid != 0 && slot == 3);
    if (in_group(diplexer1_rows, f)) return p.diplex != 0 || second_network;
    if (in_group(diplexer2_rows, f)) return second_network;
    if (in_group(settings_rows, f) || in_group(tail_rows, f)) return true;
    if (in_group(balance_rows, f)) return c.cbal != 0;
    if (in_group(group_rows, f)) return entry <= last_index(std::llabs(static_cast<long long>(c.Gn)), circuit::group_size - 1);
    if (in_group(source_table_rows, f)) return c.ntabzs >= 0;
    if (in_group(load_table_rows, f)) return c.ntabzl >= 0;
    if (in_group(shared_table_rows, f)) return c.ntab >= 0;
    const bool source = in_group(source_point_rows, f) || in_group(source_frequency_rows, f) || in_group(shared_point_rows, f);
    if (source || in_group(load_point_rows, f) || in_group(load_frequency_rows, f)) {
        const int own = source ? c.ntabzs : c.ntabzl;
        if (own < 0 && c.ntab < 0) return false;
        if ((in_group(source_frequency_rows, f) || in_group(load_frequency_rows, f)) && own < 0) return false;
        if (in_group(shared_point_rows, f) && c.ntab < 0) return false;
        return entry <= last_index(std::max(own, c.ntab), last_table_point);
    }
    if (entry < 1 || entry > last_index(c.nele, circuit::max_elements)) return false;
    const int i = entry;
    if (in_group(position_rows, f)) return true;
    if (in_group(balance_mark_rows, f)) return c.lbal[i] != 0 || c.lbal2[i] != 0;
    if (in_group(partner_rows, f)) return c.lpas[i] != 0;
    if (in_group(balanced_partner_rows, f)) return c.lpas[i] != 0 && c.lbal[i] != 0;
    if (c.typ[i] == circuit::unset) return false;
    const bool compound = c.typ[i] == circuit::compound;
    if (in_group(compound_rows, f)) return compound;
    if (in_group(second_tank_rows, f)) return compound && c.ltank2[i] != 0;
    if (in_group(plain_rows, f)) return !compound;
    if (in_group(balanced_compound_rows, f)) return compound && c.lbal[i] != 0;
    if (in_group(balanced_plain_rows, f)) return !compound && c.lbal[i] != 0;
    return in_group(orientation_rows, f);
}

}  // namespace

std::span<const record_field<circuit>> circuit_rows() { return rows; }

bool circuit_record_carries(const record_field<circuit>& f, const circuit& c, int slot, int entry) {
    if (f.rule == W::never || !group_reaches(f, c, slot, entry)) return false;
    if (f.rule != W::partner_nonzero && f.rule != W::gated) return true;
    auto& r = const_cast<circuit&>(c);  // read only
    return stored_number(f.partner.address(r, entry), f.partner.storage) != 0;
}

std::string circuit_record_name(std::string_view prefix) {
    std::string name(prefix);
    for (char& ch : name)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return name;
}

int circuit_record_slot(const design_line& line, std::string_view prefix, int slots) {
    const std::string name = circuit_record_name(prefix);
    const std::string_view key = line.key;
    if (key.size() != name.size() + 1 || !key.starts_with(name)) return -1;
    const char digit = key.back();
    if (digit < '0' || digit > '9') return -1;
    const int slot = (digit - '0') - (prefix == raw_prefix ? 1 : 0);
    return slot >= 0 && slot < slots ? slot : -1;
}

bool has_balance_marks(const circuit& c) {
    const int elements = last_index(c.nele, circuit::max_elements);
    for (int i = 1; i <= elements; ++i) {
        if (c.cbal == 0 && c.cbal2 == 0 && (c.lbal[i] != 0 || c.lbal2[i] != 0)) return true;
        if (c.cbal != 0 && c.cbal2 == 0 && c.lbal2[i] != 0) return true;
        if (c.cbal2 != 0 && (c.lpas[i] != 0 || c.icoup[i] != 0) && c.lbal2[i] == 0) return true;
    }
    return false;
}

bool has_amp_compensation(const circuit& c) {
    return c.lares != 0 && (c.ampcomp.lacomp != 0 || c.ampcomp.lacomps != 0);
}

void write_circuit_record(std::string& out, std::string_view prefix, std::span<const circuit> table,
                          std::span<const circuit> reference, std::span<const std::uint8_t> shown) {
    if (prefix == raw_prefix) {
        for (std::size_t s = 0; s < std::min<std::size_t>(table.size(), 2); ++s)
            write_record(out, prefix, static_cast<int>(s) + 1, table[s], static_cast<int>(s), false);
        return;
    }
    const bool content_test = prefix == "cir_def" || prefix == "cirb" || prefix == "cir_defb" || prefix == "cir2b" ||
                              prefix == "cir_def2b";
    const int last_slot = std::min<int>(static_cast<int>(table.size()), slot_count) - 1;
    for (int s = 1; s <= last_slot; ++s) {
        if (!slot_selected(table, shown, s)) continue;
        const circuit& c = table[static_cast<std::size_t>(s)];
        const bool reference_changed =
            static_cast<std::size_t>(s) < reference.size() && user_changed(reference[static_cast<std::size_t>(s)]);
        write_record(out, prefix, s, c, s, content_test && !written_side_changed(prefix, table, s) && !reference_changed);
    }
}

void start_circuit_record(circuit& c) {
    c.clear();
    c.nele = -1;
    start_param_block(c.param);
}

bool parse_circuit_key(const design_line& line, std::string_view prefix, circuit& c,
                       const design_read_context& context) {
    if (match_record_line<circuit>(rows, line, prefix, c) != nullptr) return true;
    for (const row& f : cross_rows) {
        if (!key_is(line, prefix, f.name, true)) continue;
        if (line.index >= 0 && line.index < record_positions && c.icr[line.index] == 0)
            store_value(f.address(c, 0), f.kind, f.storage, 0, line.value, 0.0);
        return true;
    }
    // The block's older "Tlx" and "Tcx" are read under "pTlx" and "pTcx" in a circuit record.
    if (key_is(line, prefix, "Tlx", false) || key_is(line, prefix, "Tcx", false)) return true;
    return parse_param_key(line, prefix, c.param, context);
}

std::string circuit_count_fault(const circuit& c) {
    const auto outside = [](const char* name, int v, int low, int high) -> std::string {
        if (v >= low && v <= high) return {};
        return std::string(name) + "=" + std::to_string(v) + " (" + std::to_string(low) + " \u2026 " + std::to_string(high) + ")";
    };
    for (const std::string& f :
         {outside("nele", c.nele, -1, circuit::max_elements), outside("Gn", c.Gn, -(circuit::group_size - 1), circuit::group_size - 1),
          outside("npas", c.npas, 0, circuit::max_elements), outside("ntab", c.ntab, -1, last_table_point),
          outside("ntabzs", c.ntabzs, -1, last_table_point), outside("ntabzl", c.ntabzl, -1, last_table_point)})
        if (!f.empty()) return f;
    return {};
}

void validate(circuit& c) {
    c.nele = std::clamp(c.nele, -1, circuit::max_elements);
    c.Gn = std::clamp(c.Gn, -(circuit::group_size - 1), circuit::group_size - 1);
    c.npas = std::clamp(c.npas, 0, circuit::max_elements);
    c.ntab = std::clamp(c.ntab, -1, last_table_point);
    c.ntabzs = std::clamp(c.ntabzs, -1, last_table_point);
    c.ntabzl = std::clamp(c.ntabzl, -1, last_table_point);
    terminate_text(c.timestamp, sizeof c.timestamp);
    terminate_text(c.Annote1, sizeof c.Annote1);
    terminate_text(c.Annote2, sizeof c.Annote2);
    validate(c.param);
}

// ---- the lumped window store ---------------------------------------------------------------------

void store_circuit_slot(const lumped_window_circuits* window, int slot, design_state& state) {
    if (window == nullptr || slot < 0 || slot >= slot_count) return;
    const auto at = static_cast<std::size_t>(slot);
    const circuit* members = *window;
    state.cir_bas[at] = members[0];
    // The window's views in member order: the plain ladder, then the coupled-resonator views C,
    // L, M without end couplers, with "End Coupled", with "Swap End LC".
    constexpr circuit_variant views[] = {variant_res,  variant_Lres,  variant_Mres,   variant_Eres,  variant_ELres,
                                         variant_EMres, variant_ESres, variant_ESLres, variant_ESMres};
    // Within a view: working plain, "Balance", "Balance 1", then their restore copies.
    constexpr circuit_role roles[] = {role_working, role_b, role_2b, role_def, role_defb, role_def2b};
    circuit_table* plain[] = {&state.cir, &state.cirb, &state.cir2b, &state.cir_def, &state.cir_defb, &state.cir_def2b};
    for (int j = 0; j < 6; ++j) (*plain[j])[at] = members[2 + j];
    for (int v = 0; v < 9; ++v)
        for (int j = 0; j < 6; ++j) state.variant_table(views[v], roles[j])[at] = members[2 + 6 * (v + 1) + j];
}

void store_circuit_slot(const lumped_window_circuits* window, int slot) {
    store_circuit_slot(window, slot, design_objects());
}

}  // namespace calvera::file

/*
 * Writes a `param` block as prefixed key=value lines and reads such lines back, both driven by the
 * compile-time table `rows`. The writer walks the table in order and lets each row's rule decide
 * whether a line appears; a value it leaves out is recovered only because start_param_block puts
 * it in place before any line is read. A reader therefore calls start_param_block once, then
 * parse_param_key for each line, and validate after the last one, since a band count from the file
 * is stored as it stands until then.
 */
#include "file/param_record.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace calvera::file {

namespace {

using K = value_kind;
using W = write_rule;
using row = record_field<param>;

// The key the main window's default "3.010" in `Equdb` gives: such a block writes no line.
constexpr double equdb_reference = 3.01;

// The key is the member's own name turned into text, so renaming such a member also renames its
// key, and existing files lose the value. A field at 0 gets no line, so a read has to start with
// it at 0. The member must be a 32-bit int, or the table does not compile.
#define CALVERA_INT(f) scalar<&param::f>(#f, K::integer).with(W::nonzero)
// Needs an 8-bit unsigned member. The reader stores any number but 0 as 1, while the writer puts
// out the byte as it stands: a flag holding 5 is written as 5 and reads back as 1.
#define CALVERA_FLAG(f) scalar<&param::f>(#f, K::flag).with(W::nonzero)
// Needs a double member; an 80-bit one stops the build, which is why the band-edge tables have
// rows of their own kind.
#define CALVERA_REAL(f) scalar<&param::f>(#f, K::real).with(W::nonzero)

// The writer's order is the table's order. Each row reads back what it writes.
constexpr auto rows = std::to_array<row>({
    scalar<&param::sigdig>("psigdig", K::integer).with(W::nonzero),
    CALVERA_INT(qtype),
    CALVERA_FLAG(rightjust),
    CALVERA_INT(itype).also_into(field_of<&param::itypes>()),
    CALVERA_INT(itypes).with_partner(W::not_partner, field_of<&param::itype>()),
    CALVERA_INT(ftype),
    CALVERA_INT(norder),
    CALVERA_INT(Sform),
    CALVERA_INT(Zform),
    CALVERA_INT(cusdef),
    CALVERA_INT(custype),
    CALVERA_INT(Tunits),
    CALVERA_INT(Stype),
    CALVERA_INT(isync),
    CALVERA_INT(Nequ),
    CALVERA_FLAG(lequw),
    scalar<&param::equdb>("equdb", K::real).with(W::not_reference, equdb_reference),
    CALVERA_REAL(equw1),
    scalar<&param::equw2>("equw2", K::real).with(W::not_reference, 1.0),
    CALVERA_INT(GausTrans),
    CALVERA_INT(norderhi),
    CALVERA_FLAG(plasym),
    CALVERA_FLAG(plasymCheck),
    CALVERA_INT(LoHiMid),
    scalar<&param::zoom>("pzoom", K::flag).with(W::nonzero),
    CALVERA_FLAG(lsync),
    CALVERA_FLAG(diglim),
    CALVERA_FLAG(sign),
    CALVERA_FLAG(lopas),
    CALVERA_FLAG(hipas),
    CALVERA_FLAG(bpass),
    CALVERA_FLAG(bstop),
    CALVERA_FLAG(lopasN),
    CALVERA_FLAG(hipasN),
    CALVERA_FLAG(bpassN),
    CALVERA_FLAG(bstopN),
    CALVERA_INT(npass),
    table<&param::ncpassN>("ncpassN", K::extended).with(W::band_edges),
    table<&param::ncstopN>("ncstopN", K::extended).with(W::with_band_edges),
    CALVERA_FLAG(diplex),
    CALVERA_FLAG(diplex2),
    CALVERA_FLAG(diplexN),
    CALVERA_FLAG(diplo),
    CALVERA_FLAG(diphi),
    CALVERA_FLAG(dipmid),
    CALVERA_FLAG(lhz),
    CALVERA_FLAG(ldb),
    CALVERA_FLAG(stcut),
    CALVERA_FLAG(cenfreq),
    CALVERA_FLAG(z),
    CALVERA_FLAG(bilin),
    CALVERA_FLAG(zmatched),
    CALVERA_FLAG(impinvar),
    CALVERA_FLAG(stepinvar),
    CALVERA_FLAG(impmod),
    CALVERA_FLAG(stepmod),
    CALVERA_FLAG(prewarp),
    CALVERA_FLAG(zeros),
    CALVERA_INT(zeroi),
    CALVERA_INT(zeror),
    CALVERA_INT(zeroq),
    CALVERA_FLAG(evenor),
    CALVERA_FLAG(evenorstop),
    CALVERA_FLAG(evenorpass),
    CALVERA_FLAG(fir),
    CALVERA_FLAG(proto),
    CALVERA_FLAG(logdef),
    CALVERA_FLAG(ztype1),
    CALVERA_FLAG(ztype2),
    CALVERA_FLAG(zzshort),
    CALVERA_FLAG(zfseries),
    CALVERA_FLAG(zfshunt),
    CALVERA_INT(zcart),
    CALVERA_INT(zxdef),
    CALVERA_FLAG(zlzmode),
    CALVERA_INT(lgsplaneup),
    CALVERA_FLAG(Tcomb),
    CALVERA_FLAG(Tseg),
    CALVERA_FLAG(Tcap),
    CALVERA_FLAG(Tcoup),
    CALVERA_FLAG(Tstub),
    CALVERA_INT(partximp),
    CALVERA_INT(Tshape),
    CALVERA_FLAG(Tfixres),
    scalar<&param::Tresval>("Tresval", K::real).with_partner(W::gated, field_of<&param::Tfixres>()),
    CALVERA_FLAG(Tfixrad),
    scalar<&param::Tradval>("Tradval", K::real).with_partner(W::gated, field_of<&param::Tfixrad>()),
    CALVERA_FLAG(Tfixwidrad),
    scalar<&param::Twidval>("Twidval", K::real).with_partner(W::gated, field_of<&param::Tfixwidrad>()),
    CALVERA_FLAG(Tsplit),
    scalar<&param::Tsplitrat>("Tsplitrat", K::real).with_partner(W::gated, field_of<&param::Tsplit>()),
    CALVERA_REAL(TOffsetval),
    CALVERA_INT(TDistTop),
    CALVERA_FLAG(TWide),
    CALVERA_FLAG(TViaEnds),
    CALVERA_FLAG(TPinned),
    CALVERA_FLAG(TTapped),
    CALVERA_FLAG(TStubEqu),
    CALVERA_FLAG(Taltstub),
    CALVERA_INT(hairtune),
    CALVERA_FLAG(alpas),
    CALVERA_FLAG(linstop),
    CALVERA_FLAG(besequi),
    scalar<&param::equal>("pequal", K::flag).with(W::nonzero),
    CALVERA_FLAG(rootraise),
    CALVERA_FLAG(datatrans),
    CALVERA_FLAG(datatrans2),
    CALVERA_FLAG(datatrans3),
    CALVERA_FLAG(firapprox),
    CALVERA_FLAG(deltime),
    scalar<&param::lLoHiMid>("lLoHiMid", K::flag).with_partner(W::partner_nonzero, field_of<&param::LoHiMid>()),
    CALVERA_INT(diptype),
    CALVERA_FLAG(Tequal),
    CALVERA_FLAG(Tostub),
    CALVERA_INT(zor),
    CALVERA_FLAG(constrict),
    CALVERA_INT(bandconstrict),
    CALVERA_FLAG(lapassloss),
    CALVERA_FLAG(lapasshilo),
    CALVERA_FLAG(lapasshilo2),
    CALVERA_FLAG(lafliphi),
    CALVERA_FLAG(lamatchz),
    CALVERA_REAL(constrictval),
    CALVERA_REAL(bitres),
    CALVERA_REAL(range),
    CALVERA_REAL(ranged),
    CALVERA_REAL(cutfr),
    CALVERA_REAL(dbcut),
    CALVERA_REAL(dbrip),
    CALVERA_REAL(riprat),
    CALVERA_REAL(bw),
    CALVERA_REAL(bw1),
    CALVERA_REAL(bw2),
    CALVERA_REAL(bwd),
    CALVERA_REAL(bwd1),
    CALVERA_REAL(bwd2),
    CALVERA_REAL(passf).also_into(field_of<&param::passfhi>()),
    // The reader copies "passf" into "passfhi", so "passfhi" is written when it differs from
    // "passf" (a cleared one included), as "itypes" is against "itype".
    scalar<&param::passfhi>("passfhi", K::real).with_partner(W::not_partner, field_of<&param::passf>()),
    CALVERA_REAL(stopdb),
    CALVERA_REAL(stopdbhi),
    CALVERA_REAL(stopfreq),
    CALVERA_REAL(stopfreqhi),
    CALVERA_REAL(stopfreqdb),
    CALVERA_REAL(passfdb),
    CALVERA_REAL(stoprip),
    CALVERA_REAL(cutdel),
    CALVERA_REAL(tn),
    // The block's terminations: "inf" an open end.
    scalar<&param::prl>("prl", K::resistance).with(W::nonzero),
    scalar<&param::prg>("prg", K::resistance).with(W::nonzero),
    CALVERA_REAL(freqscale),
    CALVERA_REAL(kaiscon),
    CALVERA_REAL(alpcos),
    CALVERA_REAL(qcap),
    CALVERA_REAL(qind),
    CALVERA_REAL(rscap),
    CALVERA_REAL(rsind),
    CALVERA_REAL(rpcap),
    CALVERA_REAL(rpind),
    CALVERA_REAL(Xcap),
    CALVERA_REAL(Xind),
    CALVERA_REAL(TRg),
    CALVERA_REAL(TRl),
    CALVERA_REAL(TRo),
    CALVERA_REAL(TVo),
    CALVERA_REAL(PVo),
    CALVERA_REAL(TZo),
    CALVERA_REAL(TGo),
    CALVERA_REAL(TSo),
    CALVERA_REAL(Dsego),
    CALVERA_REAL(Tnull),
    CALVERA_REAL(Dnull),
    CALVERA_REAL(Tlq),
    CALVERA_REAL(Tcq),
    CALVERA_REAL(Tls),
    CALVERA_REAL(Tcs),
    CALVERA_REAL(Tlp),
    CALVERA_REAL(Tcp),
    CALVERA_INT(Ersel),
    CALVERA_FLAG(lgval),
    CALVERA_FLAG(ltrans),
    CALVERA_REAL(Ndel),
    CALVERA_REAL(Ndel2),
    CALVERA_REAL(Equirip),
    CALVERA_REAL(Equirip2),
    CALVERA_REAL(frol),
    CALVERA_REAL(CosAlpha),
    scalar<&param::rmid>("rmid", K::real).with(W::not_reference, 1.0),
    scalar<&param::invleg>("invleg", K::real_flag).with(W::nonzero),
    CALVERA_FLAG(pleapalt),
    CALVERA_FLAG(pleapopt),
    CALVERA_FLAG(pleapminop),
    // Older spellings, read only.
    scalar<&param::equal>("equal", K::flag),
    scalar<&param::GausTrans>("gaus6", K::fixed).with(W::never, 2),
    scalar<&param::GausTrans>("gaus12", K::fixed).with(W::never, 4),
    scalar<&param::TSo>("Tsego", K::real),
    scalar<&param::reserved1>("Tlx", K::real),
    scalar<&param::reserved2>("Tcx", K::real),
});

#undef CALVERA_INT
#undef CALVERA_FLAG
#undef CALVERA_REAL

#define CALVERA_UNSAVED(f) unsaved_field{offsetof(param, f), sizeof(param::f)}
// "reserved1" and "reserved2" belong here although two older keys still fill them: no row writes
// them, so what was read from such a file is gone after the next save.
constexpr auto unsaved = std::to_array<unsaved_field>({
    CALVERA_UNSAVED(groundside),
    CALVERA_UNSAVED(adjlen),
    CALVERA_UNSAVED(openshuntstubs),
    CALVERA_UNSAVED(indtrans),
    CALVERA_UNSAVED(adjradwid),
    CALVERA_UNSAVED(adjradlen),
    CALVERA_UNSAVED(reserved1),  // read from the older "Tlx"
    CALVERA_UNSAVED(reserved2),  // read from the older "Tcx"
    CALVERA_UNSAVED(reserved3),
    CALVERA_UNSAVED(reserved4),
});
#undef CALVERA_UNSAVED

// The name must be one of the table's, without a prefix, because the search result is dereferenced
// without a test for the end.
const row& find_row(std::string_view name) {
    return *std::find_if(rows.begin(), rows.end(), [name](const row& r) { return r.name == name; });
}

// The writer indexes both band-edge tables up to this count without asking their rows for
// `entries`, so it must not exceed the length of either member.
constexpr int band_edge_entries = 16;
constexpr int most_pass_bands = (band_edge_entries - 2) / 2;  // indexes 0 … 2·7+1 = 15

}  // namespace

// The view stays valid for the whole run. It includes the rows with the rule `never`, so a caller
// that walks it to write must ask each row's rule.
std::span<const record_field<param>> param_rows() { return rows; }

std::span<const unsaved_field> unsaved_param_fields() { return unsaved; }

void write_param_record(std::string& out, std::string_view prefix, const param& block) {
    // The order matters to the reader, because an "itype" line also sets "itypes" and must come
    // first. With itype 2 and itypes 0 the lines are "itype=2" and "itypes=0", and the second
    // undoes the copy; with both at 2 only "itype=2" is written.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const row& f = rows[r];
        if (f.rule == W::band_edges) {
            // The stop table's row must directly follow the pass table's row in `rows`, since it
            // is found by position and not by name.
            const row& stop = rows[r + 1];
            // Without pass bands, entries still left in the two tables are not saved.
            if (block.npass == 0) continue;
            // The sum is taken in 64 bits because a block that has not been through validate may
            // hold any int. A count of 3 gives entries 0 to 7, a count of 9 stops at 15 instead of
            // 19, and a negative count gives a negative end, so the loop does not run.
            const long long last = std::min<long long>(2LL * block.npass + 1, band_edge_entries - 1);
            for (int i = 0; i <= last; ++i) {
                // The index is passed twice, as the entry to read and as the number in brackets.
                // The 18-digit form does not shorten these 80-bit entries: stored_text treats only
                // exponent20 differently for them.
                if (block.ncpassN[i] != 0) append_row_line(out, prefix, f, block, i, i, real_form::general18);
                if (block.ncstopN[i] != 0) append_row_line(out, prefix, stop, block, i, i, real_form::general18);
            }
            continue;
        }
        // The stop table's own row also arrives here, but row_is_written answers false for its
        // rule, so its entries are not written a second time.
        write_scalar_row(out, prefix, f, block, real_form::general18);
    }
}

void start_param_block(param& block) {
    // Replaces the whole block, the unsaved fields included. "equw2" and "rmid" are left unwritten
    // at 1.0 and are not set below, so they rely on `param` itself starting them at 1.0.
    block = param();
    block.equdb = equdb_reference;
    block.range = 0;
    block.ranged = 0;
}

bool parse_param_key(const design_line& line, std::string_view prefix, param& block,
                     const design_read_context& context) {
    // The record type is spelled out because it cannot be deduced from an array that still has to
    // be converted to a span.
    const row* matched = match_record_line<param>(rows, line, prefix, block);
    if (matched == nullptr) return false;
    // Looked up once and kept. Comparing addresses is enough to recognise the row, since the match
    // returns a pointer into this same table.
    static const row* const ersel = &find_row("Ersel");
    // The line has just stored the file's own number, so it is renumbered exactly once. A second
    // pass would spoil it: 6 becomes 7, and 7 would then become 10.
    if (matched == ersel && context.old_dielectric_list()) block.Ersel = remap_dielectric_index(block.Ersel);
    return true;
}

void validate(param& block) { block.npass = std::clamp(block.npass, 0, most_pass_bands); }

}  // namespace calvera::file

/*
 * Describes a pole-zero graph as tables of rows, each tying a key to a field, and uses them both
 * to write the record and to read it back. The writer walks the row groups one by one, because
 * point, drag and limit lines alternate set by set; the reader searches all groups joined. A
 * reading starts from start_graph_record, feeds lines to parse_graph_key, and can then be judged
 * by graph_record_fault or repaired by validate. Those two share their bounds, and the
 * specification block is handed to the param routines throughout.
 */
#include "file/graph_record.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <iterator>
#include <utility>
#include <vector>

#include "file/param_record.h"

namespace calvera::file {

namespace {

using K = value_kind;
using W = write_rule;
using row = record_field<data>;

constexpr auto head_rows = std::to_array<row>({
    scalar<&data::val>("val", K::flag).with(W::always),
});

// The lines of point i of set 0 and of set 1, each entry i of its row.
constexpr auto pole_rows = std::to_array<row>({
    table_row<&data::x, 0>("x0", K::real).with(W::always),
    table_row<&data::y, 0>("y0", K::real).with(W::always),
    table_row<&data::onx, 0>("onx0", K::flag).with(W::nonzero),
    table_row<&data::ony, 0>("ony0", K::flag).with(W::nonzero),
    table_row<&data::yalt, 0>("yalt0", K::integer).with(W::nonzero),
    table_row<&data::xalt, 0>("xalt0", K::integer).with(W::nonzero),
});
// The zeros' group has one row more than the poles': qalt has no set index, so it is listed here
// alone.
constexpr auto zero_rows = std::to_array<row>({
    table_row<&data::x, 1>("x1", K::real).with(W::always),
    table_row<&data::y, 1>("y1", K::real).with(W::always),
    table_row<&data::onx, 1>("onx1", K::flag).with(W::nonzero),
    table_row<&data::ony, 1>("ony1", K::flag).with(W::nonzero),
    table_row<&data::yalt, 1>("yalt1", K::integer).with(W::nonzero),
    table_row<&data::xalt, 1>("xalt1", K::integer).with(W::nonzero),
    table<&data::qalt>("qalt", K::integer).with(W::nonzero),
});

// The drag state of set k, entry k; after the zeros' the two scalars of the held zero.
constexpr auto drag_rows = std::to_array<row>({
    table<&data::prilat>("prilat", K::integer).with(W::nonzero),
    table<&data::altlat>("altlat", K::integer).with(W::nonzero),
    table<&data::pralat>("pralat", K::integer).with(W::nonzero),
    table<&data::alalat>("alalat", K::integer).with(W::nonzero),
    table<&data::uplane>("uplane", K::flag).with(W::nonzero),
});
// Single values rather than one per set, so they stand apart from the drag rows, which are written
// once for each of the two sets.
constexpr auto held_zero_rows = std::to_array<row>({
    scalar<&data::prqlat>("prqlat", K::integer).with(W::nonzero),
    scalar<&data::alqlat>("alqlat", K::integer).with(W::nonzero),
});

// The limits of set k, entry k: sets 0, 1 and 12.
constexpr auto limit_rows = std::to_array<row>({
    table<&data::np>("np", K::integer).with(W::always),
    table<&data::ymin>("ymin", K::real).with(W::always),
    table<&data::ymax>("ymax", K::real).with(W::always),
    table<&data::yminloc>("yminloc", K::real).with(W::always),
    table<&data::yminuser>("yminuser", K::real).with(W::always),
    table<&data::ymingraf>("ymingraf", K::real).with(W::always),
    table<&data::yminauto>("yminauto", K::real).with(W::always),
    table<&data::yminset>("yminset", K::flag).with(W::always),
    table<&data::ymaxcol>("ymaxloc", K::real).with(W::always),
    table<&data::ymaxuser>("ymaxuser", K::real).with(W::always),
    table<&data::ymaxgraf>("ymaxgraf", K::real).with(W::always),
    table<&data::ymaxauto>("ymaxauto", K::real).with(W::always),
    table<&data::ymaxset>("ymaxset", K::flag).with(W::always),
});

// `basedef` starts set, so it is written whatever its value: a cleared one would otherwise
// read back set.
constexpr auto graph_wide_rows = std::to_array<row>({
    scalar<&data::mfirst>("mfirst", K::flag).with(W::always),
    scalar<&data::mcap>("mcap", K::flag).with(W::always),
    scalar<&data::iyzero>("iyzero", K::integer).with(W::always),
    scalar<&data::ixzero>("ixzero", K::integer).with(W::always),
    scalar<&data::xmin>("xmin", K::real).with(W::always),
    scalar<&data::xmax>("xmax", K::real).with(W::always),
    scalar<&data::dispbase>("dispbase", K::flag).with(W::when_zero),
    scalar<&data::lpolar>("lpolar", K::flag).with(W::nonzero),
    scalar<&data::lsquare>("lsquare", K::flag).with(W::nonzero),
    scalar<&data::basedef>("basedef", K::flag).with(W::always),
    scalar<&data::type>("type", K::byte).with(W::always),
    scalar<&data::points>("points", K::flag).with(W::nonzero),
    scalar<&data::ny>("ny", K::integer).with(W::always),
    element<&data::ndiv, data::x_axis>("ndivx", K::integer).with(W::always),
    element<&data::ndiv, 0>("ndivy", K::integer).with(W::always).also_into(element_of<&data::ndiv, 1>()),
    scalar<&data::divset>("divset", K::flag).with(W::always),
    scalar<&data::divsetx>("divsetx", K::flag).with(W::always),
    scalar<&data::ndivuser>("ndivuser", K::integer).with(W::always),
    scalar<&data::ndivuserx>("ndivuserx", K::integer).with(W::always),
    scalar<&data::ndivauto>("ndivauto", K::integer).with(W::always),
    scalar<&data::ndivautox>("ndivautox", K::integer).with(W::always),
    scalar<&data::baseen>("baseen", K::flag).with(W::always),
    scalar<&data::modplane>("modplane", K::flag).with(W::always),
    text<&data::caption>("caption").with(W::always),
    text<&data::timestamp>("timestamp").with(W::always),
    text<&data::xtitle>("xtitle").with(W::always),
    text_row<&data::ytitle, 0>("ytitle").with(W::always),
    scalar<&data::lgoodnote>("lgoodnote", K::flag).with(W::nonzero),
    scalar<&data::lsense>("lsense", K::flag).with(W::nonzero),
    scalar<&data::restore>("restore", K::flag).with(W::nonzero),
    scalar<&data::equal>("equal", K::flag).with(W::nonzero),
    scalar<&data::repr>("repr", K::flag).with(W::nonzero),
    scalar<&data::protoproto>("protoproto", K::flag).with(W::nonzero),
    scalar<&data::lzervis>("lzervis", K::flag).with(W::nonzero),
});

// Fills the same field as the "ymaxloc" row. The writer does not visit this group, so the key is
// read but not written.
constexpr auto older_rows = std::to_array<row>({
    table<&data::ymaxcol>("ymaxcol", K::real),
});

// The reader's view of the groups. A new group has to be added here to be read and in
// write_graph_record to be written; doing one without the other loses the field on reopening.
constexpr auto rows = join_rows(head_rows, pole_rows, zero_rows, drag_rows, held_zero_rows, limit_rows, graph_wide_rows,
                           older_rows);

// Fifteen decimals in exponent form, 16 significant digits: 1.5 is written as
// 1.500000000000000e+00.
constexpr real_form graph_real_form = real_form::exponent15;

void write_rows_entry(std::string& out, std::string_view prefix, std::span<const row> group, const data& record,
                      int entry) {
    // The row's write rule is asked for this entry, so a flag with the nonzero rule leaves no line
    // where it is 0. On reading, such a field keeps its start value, which is why the record has
    // to be reset before its lines arrive.
    for (const row& f : group)
        if (row_is_written(f, record, entry)) append_row_line(out, prefix, f, record, entry, entry, graph_real_form);
}

// With 204 marks, 203 stays 203, while 204 and -1 become 0. Entry 0 of the tables names no point,
// so 0 can stand for "none".
int partner_or_none(int number) { return number >= 0 && number < data::marks ? number : 0; }

}  // namespace

std::span<const record_field<data>> graph_rows() { return rows; }

void write_graph_record(std::string& out, std::string_view prefix, const data& record) {
    for (const row& f : head_rows) write_scalar_row(out, prefix, f, record, graph_real_form);
    for (int k = 0; k < 2; ++k) {
        // Only this local count is clamped. With np at 250, 203 points are written, but the "np"
        // line still carries 250, and it is validate that brings the number down after reading.
        const int points = std::clamp(record.np[k], 0, most_plane_points);
        // Points count from 1. The two groups are arrays of different lengths and so of different
        // types; the cast to span gives both branches one type.
        for (int i = 1; i <= points; ++i) write_rows_entry(out, prefix, k == 0 ? std::span<const row>(pole_rows) : zero_rows, record, i);
        write_rows_entry(out, prefix, drag_rows, record, k);
        if (k == 1)
            for (const row& f : held_zero_rows) write_scalar_row(out, prefix, f, record, graph_real_form);
        write_rows_entry(out, prefix, limit_rows, record, k);
    }
    // The horizontal range has limits but no point or drag lines, so it is written outside the
    // loop over the two sets.
    write_rows_entry(out, prefix, limit_rows, record, data::x_axis);
    for (const row& f : graph_wide_rows) write_scalar_row(out, prefix, f, record, graph_real_form);
    write_param_record(out, prefix, record.param);
}

void start_graph_record(data& record) {
    // Constructing the record anew overwrites every member, the owner's image pointer included, so
    // that pointer is saved first and put back afterwards. The block is a member too and must
    // therefore be started after the construction, not before.
    void* const image = record.image;
    std::construct_at(&record);
    record.image = image;
    start_param_block(record.param);
}

bool parse_graph_key(const design_line& line, std::string_view prefix, data& record,
                     const design_read_context& context) {
    // The graph's own rows are tried first, so a key known to both the graph and its block goes to
    // the graph; the block sees only what is left over.
    if (match_record_line<data>(rows, line, prefix, record) != nullptr) return true;
    return parse_param_key(line, prefix, record.param, context);
}

// Every partner and drag number of a record, by its name.
template <class F>
void for_each_partner(const data& record, F&& f) {
    // The visiting order decides which bad number is reported first: all of set 0, then set 1,
    // then the values that exist for the zeros only.
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < data::marks; ++i) {
            f("yalt", record.yalt[k][i]);
            f("xalt", record.xalt[k][i]);
        }
        f("prilat", record.prilat[k]);
        f("altlat", record.altlat[k]);
        f("pralat", record.pralat[k]);
        f("alalat", record.alalat[k]);
    }
    for (const int q : record.qalt) f("qalt", q);
    f("prqlat", record.prqlat);
    f("alqlat", record.alqlat);
}

// Reports one fault at a time: counts by set, then ny, then the partner numbers. The bounds repeat
// those of validate and must be changed together with them, or a record could pass here and still
// be altered there. An np[0] of 204 gives "np[0]=204 is outside 0 … 203".
std::string graph_record_fault(const data& record) {
    const auto outside = [](const std::string& key, int value, int low, int high) {
        return key + "=" + std::to_string(value) + " is outside " + std::to_string(low) + " \u2026 " +
               std::to_string(high);
    };
    for (int k = 0; k < data::axes; ++k) {
        const int most = k < 2 ? most_plane_points : most_curve_points;
        if (record.np[k] < 0 || record.np[k] > most)
            return outside("np[" + std::to_string(k) + "]", record.np[k], 0, most);
    }
    if (record.ny < 0 || record.ny > data::axes) return outside("ny", record.ny, 0, data::axes);
    std::string fault;
    // The visit cannot be stopped early, so later faults are ignored once one is held. A number is
    // bad exactly when partner_or_none would change it. The message names the field without its
    // index, such as "yalt=300".
    for_each_partner(record, [&](const char* name, int v) {
        if (fault.empty() && partner_or_none(v) != v) fault = outside(name, v, 0, data::marks - 1);
    });
    return fault;
}

void start_graph_counts(data& record) {
    // Built once, on the first call, and kept off the stack, since the record holds large tables.
    // It is only read, as the source of the start values.
    static const data start;
    std::copy(std::begin(start.np), std::end(start.np), std::begin(record.np));
    record.ny = start.ny;
    // Partner tables and drag numbers exist for the two point sets only, whereas np above is
    // copied for every set. Coordinates, limits and texts are left alone.
    for (int k = 0; k < 2; ++k) {
        std::copy(std::begin(start.yalt[k]), std::end(start.yalt[k]), std::begin(record.yalt[k]));
        std::copy(std::begin(start.xalt[k]), std::end(start.xalt[k]), std::begin(record.xalt[k]));
        record.prilat[k] = start.prilat[k];
        record.altlat[k] = start.altlat[k];
        record.pralat[k] = start.pralat[k];
        record.alalat[k] = start.alalat[k];
    }
    std::copy(std::begin(start.qalt), std::end(start.qalt), std::begin(record.qalt));
    record.prqlat = start.prqlat;
    record.alqlat = start.alqlat;
    start_param_block(record.param);
}

void validate(data& record) {
    // Counts are clamped to the nearest limit, so as many points as fit are kept: an np[0] of 300
    // becomes 203, an np[2] of 6000 becomes 5000, and a negative count becomes 0.
    for (int k = 0; k < data::axes; ++k)
        record.np[k] = std::clamp(record.np[k], 0, k < 2 ? most_plane_points : most_curve_points);
    record.ny = std::clamp(record.ny, 0, data::axes);
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < data::marks; ++i) {
            // Partner numbers are dropped to 0 instead of clamped: turning 300 into 203 would tie
            // the point to an unrelated one.
            record.yalt[k][i] = partner_or_none(record.yalt[k][i]);
            record.xalt[k][i] = partner_or_none(record.xalt[k][i]);
        }
        record.prilat[k] = partner_or_none(record.prilat[k]);
        record.altlat[k] = partner_or_none(record.altlat[k]);
        record.pralat[k] = partner_or_none(record.pralat[k]);
        record.alalat[k] = partner_or_none(record.alalat[k]);
    }
    for (int& q : record.qalt) q = partner_or_none(q);
    record.prqlat = partner_or_none(record.prqlat);
    record.alqlat = partner_or_none(record.alqlat);
    // Later code may read these fields as C strings, so each must end within its own size.
    terminate_text(record.caption, sizeof record.caption);
    terminate_text(record.xtitle, sizeof record.xtitle);
    terminate_text(record.timestamp, sizeof record.timestamp);
    for (auto& title : record.ytitle) terminate_text(title, sizeof title);
    // Picks the overload for the block by its type; this is no recursion.
    validate(record.param);
}

}  // namespace calvera::file

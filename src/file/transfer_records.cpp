/*
 * Moves transfer-function records between global objects and the key=value lines of a design file.
 * Tables of record_field rows tie keys to addresses for the readers and the section writer.
 * read_transfer_line offers a line to one reader after another until one takes it, so longer
 * prefixes come before shorter ones. transfer_function_text and its neighbours write the same
 * objects in a fixed order, with a form's k line before its section rows. Around a read, the start
 * functions reset state, transfer_count_fault reports counts out of range and
 * validate_transfer_counts clamps them.
 */
#include "file/transfer_records.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "design/design_state.h"
#include "design/specification.h"
#include "file/graph_record.h"
#include "file/param_record.h"
#include "file/record_keys.h"
#include "numeric/number_text.h"

namespace calvera::file {

namespace {

using K = value_kind;

// ---- the member table of the rational-function records ----------------------------------------

// Which records take a member.
enum record_set : unsigned {
    every_record = 1,  // "ks", "gs", "gsproto", "gsproto_cir", "roproto", "ro", "zs", "gslcl", "gz", "gzdef", "gzlcl"
    display_set = 2,   // "ks", "gs", "gsproto", "roproto", "gslcl", "gzdef", "gzlcl"
};

// The set is kept beside the field so that one table can serve records with and without display
// fields; read_poly2_line does the filtering.
struct poly2_row {
    record_field<poly2l> field;
    record_set set;
};

// Which chooses the polynomial at compile time: 0 the numerator, 1 the denominator. An order is a
// single value, so the index is not used.
template <int Which>
void* order_at(poly2l& p, int) { return Which == 0 ? &p.num.or : &p.den.or; }
// The index is used as it comes, so the entries of the row must not exceed the length of co;
// coefficient_row gives polyl::capacity for that.
template <int Which>
void* coefficient_at(poly2l& p, int i) { return Which == 0 ? &p.num.co[i] : &p.den.co[i]; }

// A row of a member the pointer-to-member helpers cannot name (a field of a nested record):
// integers for orders, 80-bit reals for coefficients, texts.
template <class Record>
constexpr record_field<Record> nested_row(std::string_view name, K kind, int entries, field_address<Record> at,
                                          std::size_t text_size = 0) {
    record_field<Record> f;
    f.name = name;
    f.kind = kind;
    // The storage follows from the kind, so a wrong kind would make the reader write the wrong
    // width through the void pointer. A kind other than integer, flag or text is taken as an
    // 80-bit real.
    f.storage = kind == K::integer ? field_storage::i32
              : kind == K::flag    ? field_storage::u8
              : kind == K::text    ? field_storage::chars
                                   : field_storage::f80;
    f.entries = entries;
    f.address = at;
    f.text_size = text_size;
    return f;
}

template <int Which>
constexpr record_field<poly2l> order_row(std::string_view name) {
    return nested_row<poly2l>(name, K::integer, 0, &order_at<Which>);
}
template <int Which>
constexpr record_field<poly2l> coefficient_row(std::string_view name) {
    return nested_row<poly2l>(name, K::extended, polyl::capacity, &coefficient_at<Which>);
}

// Orders and coefficients appear under two spellings that reach the same address: "gsnumco[2]" and
// "gsnum.co[2]" both set gs.num.co[2]. The first row that takes the line ends the search.
const std::array<poly2_row, 13> poly2_rows{{
    {scalar<&poly2l::val>("val", K::flag), every_record},
    {order_row<0>("numor"), every_record},
    {order_row<1>("denor"), every_record},
    {coefficient_row<0>("numco"), every_record},
    {coefficient_row<1>("denco"), every_record},
    {order_row<0>("num.or"), every_record},
    {order_row<1>("den.or"), every_record},
    {coefficient_row<0>("num.co"), every_record},
    {coefficient_row<1>("den.co"), every_record},
    {scalar<&poly2l::sigdig>("sigdig", K::integer), display_set},
    {scalar<&poly2l::zoom>("zoom", K::flag), display_set},
    {text<&poly2l::caption>("caption"), display_set},
    {text<&poly2l::timestamp>("timestamp"), display_set},
}};

struct poly2_record {
    std::string_view prefix;
    poly2l* object;
    bool display;
    bool has_param;
};

// Longer prefixes first: "gsproto_cir" before "gsproto", "gslcl" and the prototype before "gs".
std::array<poly2_record, 11> poly2_records() {
    return {{{"gsproto_cir", &gsproto_cir, false, false},
             {"gsproto", &gsproto, true, true},
             {"gslcl", &gslcl, true, true},
             {"gzlcl", &gzlcl, true, true},
             {"gzdef", &gzdef, true, true},
             {"roproto", &roproto, true, true},
             {"ks", &ks, true, true},
             {"gs", &gs, true, true},
             {"gz", &gz, true, true},
             {"ro", &ro, false, true},
             {"zs", &zs, false, true}}};
}

// The "itype" of files older than 5.2 counted from 0: one is added.
void correct_old_itype(const design_line& l, std::string_view prefix, param& block,
                       const transfer_read_context& c) {
    if (!c.header_seen || !(c.version < 5.2)) return;
    // Exact length and name: a longer key that merely begins with "itype" is left alone. For the
    // prefix "gs" the line "gsitype=0" of a 5.1 file ends as 1 in both itype and itypes.
    if (l.key.size() != prefix.size() + 5 || l.key.compare(prefix.size(), 5, "itype") != 0) return;
    if (block.itype < std::numeric_limits<int>::max()) block.itype += 1;  // a damaged file's largest value stays
    block.itypes = block.itype;
}

// The correction comes after parse_param_key has taken the line, since it works on the value
// already stored in the block; done earlier, it would be overwritten.
bool read_param_line(const design_line& l, std::string_view prefix, param& block, const transfer_read_context& c) {
    if (!parse_param_key(l, prefix, block)) return false;
    correct_old_itype(l, prefix, block, c);
    return true;
}

// False means the line is free for the next record. A key that begins with "gsproto_cir" but fits
// none of its rows is thus tried again as "gsproto" and then as "gs".
bool read_poly2_line(const design_line& l, const poly2_record& r, const transfer_read_context& c) {
    if (l.key.compare(0, r.prefix.size(), r.prefix) != 0) return false;
    for (const poly2_row& row : poly2_rows) {
        if (row.set == display_set && !r.display) continue;
        const std::span<const record_field<poly2l>> one(&row.field, 1);
        // Rows go in one at a time because the set is decided for each row, while
        // match_record_line takes a span of bare fields.
        if (match_record_line(one, l, r.prefix, *r.object) != nullptr) return true;
    }
    return r.has_param && read_param_line(l, r.prefix, r.object->param, c);
}

// The 20-digit text of an 80-bit value that reads back to it exactly, the sign of a zero included.
std::string exact_text(long double x) { return x == 0 && std::signbit(x) ? std::string("-0") : value_to_text(x, 20); }

void write_poly2_coefficients(std::string& out, std::string_view prefix, const polyl& p, std::string_view name) {
    // Coefficient 0 to the order inclusive: order 2 gives three lines, and order -1, an empty
    // polynomial, gives none. The cap keeps an order beyond the array from reading past its end.
    for (int i = 0; i <= std::min(p.or, polyl::max_order); ++i) append_key_line(out, prefix, name, i, exact_text(p.co[i]));
}

void line(std::string& out, std::string_view key, std::string_view value) { append_key_line(out, key, "", -1, value); }
void line(std::string& out, std::string_view key, long long v) { line(out, key, std::to_string(v)); }
// Has its own name because a long double given to line would convert to long long and lose its
// fraction.
void real_line(std::string& out, std::string_view key, long double v) { line(out, key, exact_text(v)); }
void text_line(std::string& out, std::string_view key, const char* text, std::size_t size) {
    line(out, key, stored_text(text, field_storage::chars, size, real_form::general18));
}

// "val", "numor", "denor", the lines `between` writes, then the coefficient lines.
template <class Between>
void write_poly2_core(std::string& out, std::string_view prefix, const poly2l& p, Between between) {
    line(out, std::string(prefix) + "val", p.val);
    line(out, std::string(prefix) + "numor", p.num.or);
    line(out, std::string(prefix) + "denor", p.den.or);
    // Lets a record place extra lines between the orders and the coefficients;
    // write_discrete_display puts its display fields and block here.
    between();
    write_poly2_coefficients(out, prefix, p.num, "numco");
    write_poly2_coefficients(out, prefix, p.den, "denco");
}
void write_poly2_core(std::string& out, std::string_view prefix, const poly2l& p) {
    write_poly2_core(out, prefix, p, [] {});
}

void write_display(std::string& out, std::string_view prefix, const poly2l& p) {
    const std::string s(prefix);
    line(out, s + "sigdig", p.sigdig);
    line(out, s + "zoom", p.zoom);
    text_line(out, s + "caption", p.caption, sizeof p.caption);
    text_line(out, s + "timestamp", p.timestamp, sizeof p.timestamp);
}

// ---- zero sets ---------------------------------------------------------------------------------

void write_zero_set(std::string& out, std::string_view prefix, const rootl& z) {
    const std::string s(prefix);
    // A value of 0 gets no line, and read_zero_set changes just what a line names, so a missing
    // line leaves what the set held before the read. A negative zero compares equal to 0 and is
    // left out too.
    if (z.val != 0) line(out, s + "val", z.val);
    if (z.or != 0) line(out, s + "or", z.or);
    for (int i = 0; i <= std::min(z.or, rootl::max_count); ++i) {
        if (z.root[i].im != 0) append_key_line(out, s, "im", i, exact_text(z.root[i].im));
        if (z.root[i].re != 0) append_key_line(out, s, "re", i, exact_text(z.root[i].re));
        // Written for indexes 0 to 20 at most, whatever the number of roots.
        if (i <= 20 && z.iseq[i] != 0) append_key_line(out, s, "iseq", i, std::to_string(z.iseq[i]));
    }
}

bool read_zero_set(const design_line& l, std::string_view prefix, rootl& z) {
    if (l.key.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string_view rest = std::string_view(l.key).substr(prefix.size());
    // The comma operator stores the value and then returns true. These two keys have no index, so
    // the rest of the whole key is compared.
    if (rest == "or") return z.or = parse_int(l.value), true;
    if (rest == "val") return z.val = parse_int(l.value) != 0 ? 1 : 0, true;
    const std::string_view name = std::string_view(l.name).substr(std::min(prefix.size(), l.name.size()));
    if (l.name.compare(0, prefix.size(), prefix) != 0) return false;
    // An index outside the roots stores nothing, yet the line still counts as taken, so it does
    // not fall through to another record.
    const bool root_index = l.index >= 0 && l.index < rootl::capacity;
    if (name == "re" || name == "im") {
        if (root_index) {
            const long double v = parse_ext(l.value);
            (name == "re" ? z.root[l.index].re : z.root[l.index].im) = v;
        }
        return true;
    }
    if (name == "iseq") {
        if (l.index >= 0 && l.index < static_cast<int>(std::size(z.iseq))) z.iseq[l.index] = parse_int(l.value);
        return true;
    }
    return false;
}

// ---- the member table of the sectioned forms ----------------------------------------------------

template <int Which>
void* section_order_at(polyml& m, int i) { return Which == 0 ? &m.section[i].num.or : &m.section[i].den.or; }
// Here the file's index is the section, so the coefficient number J has to be part of the key name
// and a template argument: "gsmsnumco2[3]" is section[3].num.co[2].
template <int Which, int J>
void* section_coefficient_at(polyml& m, int i) { return Which == 0 ? &m.section[i].num.co[J] : &m.section[i].den.co[J]; }

template <int Which>
constexpr record_field<polyml> section_order_row(std::string_view name) {
    return nested_row<polyml>(name, K::integer, polyml::capacity, &section_order_at<Which>);
}
template <int Which, int J>
constexpr record_field<polyml> section_coefficient_row(std::string_view name) {
    return nested_row<polyml>(name, K::extended, polyml::capacity, &section_coefficient_at<Which, J>);
}

// One section row as the writer writes it: the per-section values, then each polynomial's order
// and coefficients up to that order.
const std::array<record_field<polyml>, 7> section_value_rows{{
    table<&polyml::Q>("Q", K::extended), table<&polyml::Qn>("Qn", K::extended), table<&polyml::wo>("wo", K::extended),
    table<&polyml::wn>("wn", K::extended), table<&polyml::Qlo>("Qlo", K::extended),
    table<&polyml::wolo>("wolo", K::extended), table<&polyml::womid>("womid", K::extended),
}};
// write_section_row finds rows here by position: 0 is the numerator's order, 1 to 6 its
// coefficients, 7 the denominator's order, 8 to 13 its coefficients. Adding or moving a row means
// changing the bases there as well.
const std::array<record_field<polyml>, 14> section_polynomial_rows{{
    section_order_row<0>("numor"),
    section_coefficient_row<0, 0>("numco0"), section_coefficient_row<0, 1>("numco1"),
    section_coefficient_row<0, 2>("numco2"), section_coefficient_row<0, 3>("numco3"),
    section_coefficient_row<0, 4>("numco4"), section_coefficient_row<0, 5>("numco5"),
    section_order_row<1>("denor"),
    section_coefficient_row<1, 0>("denco0"), section_coefficient_row<1, 1>("denco1"),
    section_coefficient_row<1, 2>("denco2"), section_coefficient_row<1, 3>("denco3"),
    section_coefficient_row<1, 4>("denco4"), section_coefficient_row<1, 5>("denco5"),
}};
// read_form_line tests for the names "k", "repr" and "nopar" after a match, so renaming one of
// these rows would also drop its side effect.
const std::array<record_field<polyml>, 5> form_header_rows{{
    scalar<&polyml::val>("val", K::flag), scalar<&polyml::repr>("repr", K::flag),
    scalar<&polyml::nopar>("nopar", K::flag), scalar<&polyml::npol>("npol", K::integer),
    scalar<&polyml::k>("k", K::extended),
}};

// The whole function of a form lives in meml[1]; these helpers fix that element, and the index is
// the coefficient's or is ignored.
template <int Which>
void* whole_order_at(polyml& m, int) { return Which == 0 ? &m.meml[1].num.or : &m.meml[1].den.or; }
template <int Which>
void* whole_coefficient_at(polyml& m, int i) { return Which == 0 ? &m.meml[1].num.co[i] : &m.meml[1].den.co[i]; }
void* whole_sigdig(polyml& m, int) { return &m.meml[1].sigdig; }
void* whole_zoom(polyml& m, int) { return &m.meml[1].zoom; }
void* whole_caption(polyml& m, int) { return &m.meml[1].caption[0]; }
void* whole_timestamp(polyml& m, int) { return &m.meml[1].timestamp[0]; }

// The whole-function member's display fields.
const std::array<record_field<polyml>, 4> whole_display_rows{{
    nested_row<polyml>("sigdig", K::integer, 0, &whole_sigdig),
    nested_row<polyml>("zoom", K::flag, 0, &whole_zoom),
    nested_row<polyml>("caption", K::text, 0, &whole_caption, sizeof(poly2l::caption)),
    nested_row<polyml>("timestamp", K::text, 0, &whole_timestamp, sizeof(poly2l::timestamp)),
}};

// The whole-function member's orders and coefficients in every shape files hold: "mem[1]num.or",
// ".mem[1].num.or" (with "meml[1]" alike) and the shapes the writer writes ("meml[1].numor",
// "meml[1]numco", ".meml[1]denor", "meml[1]numor", "meml[1]denor", "meml[1]denco"); last the
// prototype's third set ("gsprotomnumor" …).
std::vector<record_field<polyml>> make_whole_rows() {
    // Each shape lists its four names as numerator order, denominator order, numerator
    // coefficients, denominator coefficients, and the pushes below rely on it. The bare names have
    // to stay last, because read_form_line cuts off the last four rows for records without
    // third_set.
    static constexpr std::string_view shapes[][4] = {
        {"mem[1]num.or", "mem[1]den.or", "mem[1]num.co", "mem[1]den.co"},
        {"meml[1]num.or", "meml[1]den.or", "meml[1]num.co", "meml[1]den.co"},
        {".mem[1].num.or", ".mem[1].den.or", ".mem[1].num.co", ".mem[1].den.co"},
        {".meml[1].num.or", ".meml[1].den.or", ".meml[1].num.co", ".meml[1].den.co"},
        {"meml[1].numor", ".meml[1]denor", "meml[1]numco", "meml[1]denco"},
        {"meml[1]numor", "meml[1]denor", "meml[1]numco", "meml[1]denco"},
        {"numor", "denor", "numco", "denco"},
    };
    std::vector<record_field<polyml>> rows;
    for (const auto& s : shapes) {
        rows.push_back(nested_row<polyml>(s[0], K::integer, 0, &whole_order_at<0>));
        rows.push_back(nested_row<polyml>(s[1], K::integer, 0, &whole_order_at<1>));
        rows.push_back(nested_row<polyml>(s[2], K::extended, polyl::capacity, &whole_coefficient_at<0>));
        rows.push_back(nested_row<polyml>(s[3], K::extended, polyl::capacity, &whole_coefficient_at<1>));
    }
    return rows;
}
const std::vector<record_field<polyml>>& whole_rows() {
    static const std::vector<record_field<polyml>> rows = make_whole_rows();
    return rows;
}
// Rows of whole_rows() the prototype's third set uses (the last four) and the others never.
constexpr std::size_t third_set_rows = 4;

// One entry says which groups of keys a form takes, so read_form_line can serve all of them with
// the same code. Plain forms such as gsmlcl have sections and header off and take just the whole
// function and its block.
struct form_record {
    std::string_view prefix;
    polyml* object;
    std::string_view sumvsprod;  // its key name ("pumvsprod" or "sumvsprod"); empty: none
    bool sections;               // the arrays and sections
    bool header;                 // val, repr, nopar, npol, k and the display fields
    bool third_set;              // "numor" … of the whole function
    polyml* twin;                // a form whose repr and nopar a line of this one sets too
};

// Longer prefixes first where one begins another.
std::array<form_record, 16> form_records() {
    return {{{"gsprotoms", &gsprotoms, "pumvsprod", true, true, false, nullptr},
             {"gsprotomp", &gsprotomp, "pumvsprod", true, true, false, nullptr},
             {"gsprotom", &gsprotom, "pumvsprod", false, true, true, nullptr},
             {"gsmslcl", &gsmslcl, "sumvsprod", true, true, false, &gsms},
             {"gsmplcl", &gsmplcl, "sumvsprod", true, true, false, &gsmp},
             {"gsmlcl", &gsmlcl, "", false, false, false, nullptr},
             {"gsms", &gsms, "pumvsprod", true, true, false, nullptr},
             {"gsmp", &gsmp, "pumvsprod", true, true, false, nullptr},
             {"gzmslcl", &gzmslcl, "sumvsprod", true, true, false, nullptr},
             {"gzmplcl", &gzmplcl, "sumvsprod", true, true, false, nullptr},
             {"gzmlcl", &gzmlcl, "", false, false, false, nullptr},
             {"gzmsdef", &gzmsdef, "sumvsprod", true, true, false, nullptr},
             {"gzmpdef", &gzmpdef, "sumvsprod", true, true, false, nullptr},
             {"gzms", &gzms, "pumvsprod", true, true, false, nullptr},
             {"gzmp", &gzmp, "pumvsprod", true, true, false, nullptr},
             {"robiq", &robiq, "sumvsprod", true, true, false, nullptr}}};
}

// The k line: the gain, and section 0 the constant k/1.
void set_form_gain(polyml& m) {
    // Has to run after m.k is stored. With k=2.5 section 0 becomes 2.5/1 and whatever it held is
    // lost, so its own lines must follow the k line in the file.
    polys2l& s = m.section[0];
    s.num = polysl();
    s.den = polysl();
    s.num.co[0] = m.k;
    s.den.co[0] = 1;
}

template <std::size_t N>
const record_field<polyml>* match_rows(const std::array<record_field<polyml>, N>& rows, const design_line& l,
                                       std::string_view prefix, polyml& m) {
    return match_record_line(std::span<const record_field<polyml>>(rows), l, prefix, m);
}

// Tries the groups from the header to the specification block and stops at the first that matches.
// False passes the line on, so a key that begins with "gsms" but fits no row can still be tried
// under "gs".
bool read_form_line(const design_line& l, const form_record& r, const transfer_read_context& c) {
    if (l.key.compare(0, r.prefix.size(), r.prefix) != 0) return false;
    polyml& m = *r.object;
    if (r.header) {
        if (const record_field<polyml>* row = match_rows(form_header_rows, l, r.prefix, m)) {
            // Storing the gain alone is not enough: section 0 has to carry it too, and files that
            // start their rows at section 1 rely on this.
            if (row->name == "k") set_form_gain(m);
            // The same line is matched again with the same prefix but into the twin, so
            // "gsmslclrepr=1" sets repr in both gsmslcl and gsms.
            if (r.twin != nullptr && (row->name == "repr" || row->name == "nopar"))
                match_rows(form_header_rows, l, r.prefix, *r.twin);
            return true;
        }
        // Compared outside the table because the key's name differs from form to form while the
        // member is the same.
        if (!r.sumvsprod.empty() && l.key.size() == r.prefix.size() + r.sumvsprod.size() &&
            l.key.compare(r.prefix.size(), std::string_view::npos, r.sumvsprod) == 0) {
            m.sumvsprod = parse_int(l.value) != 0 ? 1 : 0;
            return true;
        }
        if (match_rows(whole_display_rows, l, r.prefix, m) != nullptr) return true;
    }
    if (r.sections) {
        if (match_rows(section_value_rows, l, r.prefix, m) != nullptr) return true;
        if (match_rows(section_polynomial_rows, l, r.prefix, m) != nullptr) return true;
    }
    const std::vector<record_field<polyml>>& whole = whole_rows();
    // With third_set off the last four rows are hidden, so bare "numor" and "numco" reach the
    // whole function just for gsprotom.
    const std::size_t usable = whole.size() - (r.third_set ? 0 : third_set_rows);
    if (match_record_line(std::span<const record_field<polyml>>(whole.data(), usable), l, r.prefix, m) != nullptr)
        return true;
    // The whole function's specification block.
    const std::string block_prefix = std::string(r.prefix) + ".meml[1]";
    // The prefix itself holds a "[", so the test runs on the whole key and not on the name.
    if (l.key.compare(0, block_prefix.size(), block_prefix) == 0) return read_param_line(l, block_prefix, m.meml[1].param, c);
    return false;
}

void write_form_header(std::string& out, std::string_view prefix, const polyml& m, std::string_view sumvsprod_key) {
    const std::string s(prefix);
    line(out, s + "val", m.val);
    line(out, s + "repr", m.repr);
    line(out, s + "nopar", m.nopar);
    line(out, s + std::string(sumvsprod_key), m.sumvsprod);
    line(out, s + "npol", m.npol);
    // Comes before any section row the caller adds, since reading it resets section 0.
    real_line(out, s + "k", m.k);
}

// Section row i: the per-section values, then each polynomial's order and coefficients 0 up to
// that order (never past 5).
void write_section_row(std::string& out, std::string_view prefix, const polyml& m, int i) {
    auto& form = const_cast<polyml&>(m);  // read only: the addresses are shared with the reader
    const auto value = [&](const record_field<polyml>& row) {
        // Fits rows of 80-bit reals alone, as the void pointer is read as long double. The orders
        // are therefore written separately through p.or.
        append_key_line(out, prefix, row.name, i, exact_text(*static_cast<const long double*>(row.address(form, i))));
    };
    for (const record_field<polyml>& row : section_value_rows) value(row);
    const polys2l& s = m.section[i];
    for (int which = 0; which < 2; ++which) {
        const polysl& p = which == 0 ? s.num : s.den;
        const std::size_t base = which == 0 ? 0 : 7;
        append_key_line(out, prefix, section_polynomial_rows[base].name, i, std::to_string(p.or));
        for (int j = 0; j <= std::min(p.or, polysl::max_order); ++j)
            value(section_polynomial_rows[base + 1 + static_cast<std::size_t>(j)]);
    }
}

void write_section_rows(std::string& out, std::string_view prefix, const polyml& m, int first) {
    // npol is the last section's index, not a count: with first 0 and npol 3 the sections 0, 1, 2
    // and 3 are written. Callers pass 1 where section 0 is left to the k line.
    for (int i = first; i <= std::min(m.npol, polyml::max_section); ++i) write_section_row(out, prefix, m, i);
}

// The whole function as order, coefficients, order, coefficients under four key names.
void write_whole(std::string& out, std::string_view prefix, const poly2l& p, std::string_view num_or,
                 std::string_view num_co, std::string_view den_or, std::string_view den_co) {
    const std::string s(prefix);
    // Prefix and name are simply joined, so the caller chooses the spelling; it must be one that
    // poly2_rows or make_whole_rows lists, or the lines will not read back.
    line(out, s + std::string(num_or), p.num.or);
    write_poly2_coefficients(out, prefix, p.num, num_co);
    line(out, s + std::string(den_or), p.den.or);
    write_poly2_coefficients(out, prefix, p.den, den_co);
}

bool plane_updated(const data& d) { return d.uplane[0] != 0 || d.uplane[1] != 0; }

// G(s) or G(z) with its two sectioned forms (p "gs"/"gz").
void write_function_and_forms(std::string& out, std::string_view p, const poly2l& f, const polyml& ms,
                              const polyml& mp) {
    const std::string s(p);
    write_display(out, s, f);
    write_display(out, s + "mp", mp.meml[1]);
    write_display(out, s + "ms", ms.meml[1]);
    line(out, s + "val", f.val);
    // repr and nopar are missing here because transfer_function_text has already written them for
    // the four forms, valid or not.
    line(out, s + "msval", ms.val);
    line(out, s + "mspumvsprod", ms.sumvsprod);
    line(out, s + "msnpol", ms.npol);
    real_line(out, s + "msk", ms.k);
    line(out, s + "mpval", mp.val);
    line(out, s + "mppumvsprod", mp.sumvsprod);
    line(out, s + "mpnpol", mp.npol);
    real_line(out, s + "mpk", mp.k);
    // The function's own block goes out under "gs.meml[1]" or "gz.meml[1]"; read_transfer_line
    // sends these two prefixes back to gs.param and gz.param by a test of their own.
    write_param_record(out, s + ".meml[1]", f.param);
    write_param_record(out, s + "ms.meml[1]", ms.meml[1].param);
    write_param_record(out, s + "mp.meml[1]", mp.meml[1].param);
    line(out, s + "numor", f.num.or);
    line(out, s + "denor", f.den.or);
    write_poly2_coefficients(out, s, f.num, "numco");
    write_poly2_coefficients(out, s, f.den, "denco");
    // Each form over its own section count.
    if (ms.repr == 0) write_section_rows(out, s + "ms", ms, 0);
    write_section_rows(out, s + "mp", mp, 0);
    // The same function a second time under the dotted names; both spellings reach the same
    // members, so these lines repeat the earlier values.
    write_whole(out, s, f, "num.or", "num.co", "den.or", "denco");
    // The cascade form's member under the writer's own spellings.
    line(out, s + "mpmeml[1].numor", mp.meml[1].num.or);
    // The prefix carries "meml[1]", so the keys come out as "gsmpmeml[1]numco[0]", a shape
    // make_whole_rows lists.
    write_poly2_coefficients(out, s + "mpmeml[1]", mp.meml[1].num, "numco");
    line(out, s + "mp.meml[1]denor", mp.meml[1].den.or);
    write_poly2_coefficients(out, s + "mpmeml[1]", mp.meml[1].den, "denco");
    write_whole(out, s + "msmeml[1]", ms.meml[1], "numor", "numco", "denor", "denco");
}

// The four keys are given as height, width, top, left, and the callers must keep this order for
// the numbers to land under the right names.
void write_place(std::string& out, std::string_view h, std::string_view w, std::string_view t, std::string_view l,
                 const transfer_window_place& p) {
    line(out, h, p.height);
    line(out, w, p.width);
    line(out, t, p.top);
    line(out, l, p.left);
}

void write_gsfunc(std::string& out, const transfer_windows& win) {
    line(out, "GSfunc", "");
    write_place(out, "hGSdem", "wGSdem", "tGSdem", "lGSdem", win.gsfunc);
    line(out, "gsfuncproto", win.gsfunc_proto ? 1 : 0);
    line(out, "gslclval", gslcl.val);
    line(out, "gslclnumor", gslcl.num.or);
    line(out, "gslcldenor", gslcl.den.or);
    write_display(out, "gslcl", gslcl);
    write_param_record(out, "gslcl", gslcl.param);
    write_poly2_coefficients(out, "gslcl", gslcl.num, "numco");
    write_poly2_coefficients(out, "gslcl", gslcl.den, "denco");
    // Both headers go out before the rows below, which start at section 1; section 0 comes back
    // from the k line through set_form_gain.
    for (auto [prefix, m] : {std::pair<const char*, const polyml*>{"gsmslcl", &gsmslcl}, {"gsmplcl", &gsmplcl}}) {
        write_form_header(out, prefix, *m, "sumvsprod");
        write_display(out, prefix, m->meml[1]);
    }
    if (gsmslcl.repr == 0) write_section_rows(out, "gsmslcl", gsmslcl, 1);
    write_section_rows(out, "gsmplcl", gsmplcl, 1);
    write_whole(out, "gsmlcl", gsmlcl.meml[1], ".meml[1].num.or", ".meml[1].num.co", ".meml[1].den.or",
                ".meml[1].den.co");
    write_display(out, "gsprotom", gsprotom.meml[1]);
    write_display(out, "gsprotomp", gsprotomp.meml[1]);
    write_display(out, "gsprotoms", gsprotoms.meml[1]);
    write_form_header(out, "gsprotom", gsprotom, "pumvsprod");
    write_form_header(out, "gsprotoms", gsprotoms, "pumvsprod");
    write_form_header(out, "gsprotomp", gsprotomp, "pumvsprod");
    write_param_record(out, "gsprotom.meml[1]", gsprotom.meml[1].param);
    write_param_record(out, "gsprotoms.meml[1]", gsprotoms.meml[1].param);
    write_param_record(out, "gsprotomp.meml[1]", gsprotomp.meml[1].param);
    // gsprotom alone is read back under the bare names, through third_set; the loop below writes
    // the same function again under ".meml[1].".
    write_whole(out, "gsprotom", gsprotom.meml[1], "numor", "numco", "denor", "denco");
    if (gsprotoms.repr == 0) write_section_rows(out, "gsprotoms", gsprotoms, 1);
    write_section_rows(out, "gsprotomp", gsprotomp, 1);
    for (auto [prefix, m] : {std::pair<const char*, const polyml*>{"gsprotom", &gsprotom}, {"gsprotomp", &gsprotomp},
                             {"gsprotoms", &gsprotoms}})
        write_whole(out, prefix, m->meml[1], ".meml[1].num.or", ".meml[1].num.co", ".meml[1].den.or", ".meml[1].den.co");
}

// The s-plane window's boxes, in the order written, with the flag that says a visibility was given.
struct box_key {
    std::string_view key;
    bool transfer_windows::*field;
    bool transfer_windows::*given;
};
constexpr box_key box_keys[] = {
    {"gsplanertuMenu", &transfer_windows::rtu, nullptr},
    {"gsplanertu2Menu", &transfer_windows::rtu2, nullptr},
    {"gsplanertu2visMenu", &transfer_windows::rtu2_visible, &transfer_windows::rtu2_visible_given},
    {"gsplanebasMenu", &transfer_windows::base, nullptr},
    {"gsplanebasvisMenu", &transfer_windows::base_visible, &transfer_windows::base_visible_given},
    {"gsplaneupzerosvisMenu", &transfer_windows::update_zeros_visible, &transfer_windows::update_zeros_visible_given},
    {"gsplanepolarMenu", &transfer_windows::polar, nullptr},
    {"gsplanesquareMenu", &transfer_windows::square, nullptr},
    {"gsplaneprotoMenu", &transfer_windows::proto, nullptr},
    {"gsplanezerosMenu", &transfer_windows::zeros, nullptr},
    {"gsplanepolesMenu", &transfer_windows::poles, nullptr},
};

// A pole-zero window's "…vis" line and its place, left, width, top, height.
void write_plane_window(std::string& out, std::string_view prefix, const transfer_window_place& p) {
    const std::string s(prefix);
    line(out, s + "vis", 1);
    line(out, s + "left", p.left);
    line(out, s + "width", p.width);
    line(out, s + "top", p.top);
    line(out, s + "height", p.height);
}

// Compares whole keys, so the order of the tests does not matter; what matters is that
// read_transfer_line calls this before read_plane_line, which takes anything that begins with
// "gsplane" or "gzplane".
bool read_window_line(const design_line& l, transfer_windows& w) {
    const std::string_view k = l.key;
    // A box's state, read only for a line that names a box (a number the line does not hold
    // is not asked for).
    const auto flag = [&l] { return parse_int(l.value) != 0; };
    struct int_key { std::string_view key; int* field; };
    const int_key places[] = {{"hGSdem", &w.gsfunc.height}, {"wGSdem", &w.gsfunc.width}, {"tGSdem", &w.gsfunc.top},
                              {"lGSdem", &w.gsfunc.left}, {"gsplaneheight", &w.gsplane.height},
                              {"gsplanewidth", &w.gsplane.width}, {"gsplanetop", &w.gsplane.top},
                              {"gsplaneleft", &w.gsplane.left}, {"gzplaneheight", &w.gzplane.height},
                              {"gzplanewidth", &w.gzplane.width}, {"gzplanetop", &w.gzplane.top},
                              {"gzplaneleft", &w.gzplane.left}};
    for (const int_key& p : places)
        if (k == p.key) return *p.field = parse_int(l.value), true;
    // "GSfunc=" is a marker with an empty value: its presence means the window was shown.
    if (k == "GSfunc") return w.gsfunc_shown = true, true;
    if (k == "gsfuncproto") return w.gsfunc_proto = flag(), true;
    if (k == "GZfunc") return w.gzfunc_shown = true, true;
    const int_key gz_places[] = {{"hGZdem", &w.gzfunc.height}, {"wGZdem", &w.gzfunc.width},
                                 {"tGZdem", &w.gzfunc.top}, {"lGZdem", &w.gzfunc.left}};
    for (const int_key& p : gz_places)
        if (k == p.key) return *p.field = parse_int(l.value), true;
    if (k == "gzdefrangeedt") return w.gz_range_text = l.value, true;
    if (k == "gzdefrangededt") return w.gz_ranged_text = l.value, true;
    if (k == "gsplanevis") return w.gsplane_shown = flag(), true;
    if (k == "gzplanevis") return w.gzplane_shown = flag(), true;
    for (const box_key& b : box_keys) {
        if (k != b.key) continue;
        w.*b.field = flag();
        // Marks that the file named the visibility, so that a stored 0 can be told from a missing
        // line.
        if (b.given != nullptr) w.*b.given = true;
        return true;
    }
    return false;
}

bool starts(std::string_view key, std::string_view prefix) { return key.compare(0, prefix.size(), prefix) == 0; }

// The plot records: the current record, then its base record, take the line.
bool read_plane_line(const design_line& l) {
    struct plane { std::string_view prefix; data* current; std::string_view def_prefix; data* def; };
    // Each prefix of a base record begins with the prefix of its current record, so one test on
    // the shorter prefix covers both.
    const plane planes[] = {{"gsprotoplane", &gsprotoplane, "gsprotoplane_def", &gsprotoplane_def},
                            {"gsplane", &gsplane, "gsplane_def", &gsplane_def},
                            {"gzplane", &gzplane, "gzplane_def", &gzplane_def}};
    for (const plane& p : planes) {
        if (!starts(l.key, p.prefix)) continue;
        // The longer base prefix is tried first, so that a "gsplane_def" key is not offered to the
        // current record when the base record takes it. The result of the second try is ignored: a
        // line with a plot prefix counts as taken even if neither record knows it.
        if (!parse_graph_key(l, p.def_prefix, *p.def)) parse_graph_key(l, p.prefix, *p.current);
        return true;
    }
    return false;
}

// -1 is a legal order, an empty polynomial, and so the lower bound; sections use 0 as theirs in
// validate_transfer_counts.
void clamp_poly(polyl& p) { p.or = std::clamp(p.or, -1, polyl::max_order); }
void clamp_poly2(poly2l& p) {
    clamp_poly(p.num);
    clamp_poly(p.den);
    terminate_text(p.caption, sizeof p.caption);
    terminate_text(p.timestamp, sizeof p.timestamp);
    validate(p.param);
}

// A display record of the discrete window: its header, block, then its coefficients.
void write_discrete_display(std::string& out, std::string_view prefix, const poly2l& f) {
    const std::string s(prefix);
    write_poly2_core(out, s, f, [&] {
        write_display(out, s, f);
        line(out, s + "qtype", f.param.qtype);
        write_param_record(out, s, f.param);
    });
}

// Leaves out repr and nopar. The key "sumvsprod" is fixed because the records gzmslcl, gzmplcl,
// gzmsdef and gzmpdef all use this name in form_records.
void write_short_header(std::string& out, std::string_view prefix, const polyml& m) {
    const std::string s(prefix);
    line(out, s + "val", m.val);
    line(out, s + "sumvsprod", m.sumvsprod);
    line(out, s + "npol", m.npol);
    real_line(out, s + "k", m.k);
}

}  // namespace

// Empty unless the discrete window was shown, so neither gzlcl nor gzdef and their forms reach the
// text without it.
std::string discrete_window_text(const transfer_windows& win) {
    std::string out;
    if (!win.gzfunc_shown) return out;
    write_place(out, "hGZdem", "wGZdem", "tGZdem", "lGZdem", win.gzfunc);
    line(out, "GZfunc", "");
    write_discrete_display(out, "gzlcl", gzlcl);
    write_discrete_display(out, "gzdef", gzdef);
    line(out, "gzdefrangeedt", win.gz_range_text);
    line(out, "gzdefrangededt", win.gz_ranged_text);
    // Header and rows of gzmslcl depend on the same condition, kept in one flag so that a header
    // is not written without rows or rows without the k line they follow.
    const bool sums = gzmslcl.repr == 0 && gzmlcl.meml[1].param.fir == 0;
    if (sums) write_short_header(out, "gzmslcl", gzmslcl);
    write_short_header(out, "gzmplcl", gzmplcl);
    // The header of gzmplcl is written in any case; its rows need a valid whole function or an fir
    // of 0 in gzlcl.
    if (gzmplcl.meml[1].val != 0 || gzlcl.param.fir == 0) write_section_rows(out, "gzmplcl", gzmplcl, 0);
    if (sums) write_section_rows(out, "gzmslcl", gzmslcl, 0);
    write_whole(out, "gzmlcl", gzmlcl.meml[1], ".meml[1].num.or", ".meml[1].num.co", ".meml[1].den.or",
                ".meml[1].den.co");
    write_short_header(out, "gzmsdef", gzmsdef);
    write_short_header(out, "gzmpdef", gzmpdef);
    write_section_rows(out, "gzmsdef", gzmsdef, 0);
    write_section_rows(out, "gzmpdef", gzmpdef, 0);
    return out;
}

std::string user_data_text() {
    std::string out;
    if (Rdata.or == -1) return out;
    line(out, "Rdataor", Rdata.or);
    if (Rdata.val != 0) line(out, "Rdataval", Rdata.val);
    if (Rdata.param.tn != 0.1) {
        // The step is a double: its shortest text reads back to it.
        char buffer[32];
        // A shortest double takes at most 24 characters, so 32 are enough and r.ec needs no test.
        // 0.25 is written as "0.25".
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, Rdata.param.tn);
        line(out, "Rdatatn", std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)));
    }
    for (int i = 0; i <= std::min(Rdata.or, polyL::capacity - 1); ++i) append_key_line(out, "Rdata", "co", i, exact_text(Rdata.co[i]));
    return out;
}

std::string transfer_function_text(const transfer_windows& win) {
    std::string out;
    // K(s) and the attenuation factor.
    write_poly2_core(out, "ks", ks);
    line(out, "atten", value_to_trimmed_text(atten, 20));
    // roproto is written on the mark of ro, not on its own val, which goes into the first line
    // either way.
    if (ro.val != 0) {
        write_poly2_core(out, "roproto", roproto);
        write_param_record(out, "roproto", roproto.param);
    }
    if (gsproto.val != 0 || plane_updated(gsprotoplane) || plane_updated(gsplane)) {
        write_poly2_core(out, "gsproto", gsproto);
        write_poly2_core(out, "gsproto_cir", gsproto_cir);
        write_param_record(out, "gsproto", gsproto.param);
    }
    write_zero_set(out, "gprzero", gprzero);
    write_zero_set(out, "gsallzero", gsallzero);
    write_zero_set(out, "allzero", allzero);
    if (gs.val != 0 || plane_updated(gsplane) || gsplane.lzervis != 0) {
        write_poly2_core(out, "gs", gs);
        write_poly2_core(out, "ro", ro);
        write_param_record(out, "ro", ro.param);
        write_poly2_core(out, "zs", zs);
        write_param_record(out, "zs", zs.param);
        write_form_header(out, "robiq", robiq, "sumvsprod");
        // Starts at section 1, as the k line in the header has already given section 0.
        write_section_rows(out, "robiq", robiq, 1);
    }
    // Outside the condition: the block of G(s) is written even when the function is not.
    write_param_record(out, "gs", gs.param);
    // allzero is given a second time, now from root 1 and with zeros included, so that a part
    // equal to 0 also has its own line.
    line(out, "allzeroor", allzero.or);
    for (int i = 1; i <= std::min(allzero.or, rootl::max_count); ++i) {
        append_key_line(out, "allzero", "re", i, exact_text(allzero.root[i].re));
        append_key_line(out, "allzero", "im", i, exact_text(allzero.root[i].im));
    }
    // These eight lines are written whether or not gs and gz are valid, while
    // write_function_and_forms, which leaves them out, runs for a valid function only.
    for (auto [key, v] : {std::pair{"gsmsrepr", gsms.repr}, {"gsmprepr", gsmp.repr}, {"gzmsrepr", gzms.repr},
                          {"gzmprepr", gzmp.repr}, {"gsmsnopar", gsms.nopar}, {"gsmpnopar", gsmp.nopar},
                          {"gzmsnopar", gzms.nopar}, {"gzmpnopar", gzmp.nopar}})
        line(out, key, v);
    if (gs.val != 0) {
        write_function_and_forms(out, "gs", gs, gsms, gsmp);
    }
    if (gz.val != 0) {
        write_function_and_forms(out, "gz", gz, gzms, gzmp);
    }
    if (win.gsfunc_shown) write_gsfunc(out, win);
    // The prototype's plot goes out on a mark of either plot, the plot of gs just on its own, so
    // gsplane records are accompanied by gsprotoplane records.
    if (win.gsplane_shown || gsprotoplane.val != 0 || gsplane.val != 0 || plane_updated(gsprotoplane) ||
        plane_updated(gsplane)) {
        write_graph_record(out, "gsprotoplane", gsprotoplane);
        write_graph_record(out, "gsprotoplane_def", gsprotoplane_def);
    }
    if (win.gsplane_shown || gsplane.val != 0 || plane_updated(gsplane)) {
        write_graph_record(out, "gsplane", gsplane);
        write_graph_record(out, "gsplane_def", gsplane_def);
    }
    if (win.gsplane_shown) {
        write_plane_window(out, "gsplane", win.gsplane);
        for (const box_key& b : box_keys) line(out, b.key, win.*b.field ? 1 : 0);
    }
    if (win.gzplane_shown || gzplane.val != 0 || plane_updated(gzplane)) {
        write_graph_record(out, "gzplane", gzplane);
        write_graph_record(out, "gzplane_def", gzplane_def);
    }
    if (win.gzplane_shown) write_plane_window(out, "gzplane", win.gzplane);
    return out;
}

// The first reader to take the line ends the search, and false means no record here knows the key.
// The order matters where one reader's prefix begins another's key.
bool read_transfer_line(const design_line& l, transfer_windows& windows, const transfer_read_context& c) {
    const std::string_view k = l.key;
    if (k == "atten") return atten = static_cast<long double>(parse_value(l.value)), true;
    if (read_window_line(l, windows)) return true;
    for (auto [prefix, set] : {std::pair<std::string_view, rootl*>{"gprzero", &gprzero}, {"gsallzero", &gsallzero},
                               {"allzero", &allzero}})
        if (read_zero_set(l, prefix, *set)) return true;
    if (read_plane_line(l)) return true;
    // The display fields of G(s) under their older spelling.
    for (std::string_view field : {"sigdig", "zoom", "caption", "timestamp"}) {
        // Exact length keeps this to "gsm" plus the field, so "gsmsigdig" goes to gs while
        // "gsmssigdig" goes on to the form gsms.
        if (k.size() == 3 + field.size() && starts(k, "gsm") && k.substr(3) == field) {
            const poly2_record r{"gsm", &gs, true, false};
            return read_poly2_line(l, r, c);
        }
    }
    // The window copy's further keys: its digits also reach the standard form's block, its fit flag
    // its own block; "equw" and "Nequw" are older spellings.
    if (k == "gslclsigdig") gsmlcl.meml[1].param.sigdig = parse_int(l.value);
    if (k == "gslclzoom") gslcl.param.zoom = parse_int(l.value) != 0 ? 1 : 0;
    if (k == "gslclequw") return gslcl.param.lequw = parse_int(l.value) != 0 ? 1 : 0, true;
    if (k == "gslclNequw") return gslcl.param.Nequ = parse_int(l.value), true;
    // Sectioned forms come before the plain functions because each of their prefixes begins with
    // one of the others: "gsms" with "gs", "gsprotom" with "gsproto", "robiq" with "ro".
    for (const form_record& r : form_records())
        if (read_form_line(l, r, c)) return true;
    for (const poly2_record& r : poly2_records())
        if (read_poly2_line(l, r, c)) return true;
    // The sectioned-form records' own blocks, and "gs.meml[1]" (the block of G(s) itself).
    if (starts(k, "gs.meml[1]")) return read_param_line(l, "gs.meml[1]", gs.param, c);
    if (starts(k, "gz.meml[1]")) return read_param_line(l, "gz.meml[1]", gz.param, c);
    return false;
}

// Covers the param blocks and the plots; coefficients, orders and sections are left as they are.
// start_transfer_counts is the one that resets the orders.
void start_transfer_records() {
    for (const poly2_record& r : poly2_records()) start_param_block(r.object->param);
    for (const form_record& r : form_records()) start_param_block(r.object->meml[1].param);
    for (data* d : {&gsplane, &gsplane_def, &gzplane, &gzplane_def, &gsprotoplane, &gsprotoplane_def})
        start_graph_record(*d);
}

namespace {

// outside("n", 9, 0, 5) gives "n=9 is outside 0 … 5"; key and value look as they do in the file.
std::string outside(std::string_view key, long long value, long long low, long long high) {
    return std::string(key) + "=" + std::to_string(value) + " is outside " + std::to_string(low) + " \u2026 " +
           std::to_string(high);
}

}  // namespace

// Gives a text for the first count out of range, or an empty string when all are in range. It has
// to run before validate_transfer_counts, which clamps the counts and so would hide the fault.
// Nothing is changed here.
std::string transfer_count_fault() {
    // Shared by the plain functions and the whole functions of the forms, for which -1 is a legal
    // order; section orders start at 0 and are checked apart.
    const auto order_fault = [](std::string_view prefix, const polyl& p, std::string_view name) -> std::string {
        if (p.or >= -1 && p.or <= polyl::max_order) return {};
        return outside(std::string(prefix) + std::string(name), p.or, -1, polyl::max_order);
    };
    for (const poly2_record& r : poly2_records()) {
        for (const std::string& f : {order_fault(r.prefix, r.object->num, "numor"), order_fault(r.prefix, r.object->den, "denor")})
            if (!f.empty()) return f;
    }
    for (const form_record& r : form_records()) {
        const polyml& m = *r.object;
        if (m.npol < 0 || m.npol > polyml::max_section)
            return outside(std::string(r.prefix) + "npol", m.npol, 0, polyml::max_section);
        // Runs over all sections, also those above npol, since a file may hold lines for them.
        for (int i = 0; i < polyml::capacity; ++i) {
            const polys2l& s = m.section[i];
            for (const auto& [order, name] : {std::pair{s.num.or, "numor"}, std::pair{s.den.or, "denor"}})
                if (order < 0 || order > polysl::max_order)
                    return outside(std::string(r.prefix) + name + "[" + std::to_string(i) + "]", order, 0,
                                   polysl::max_order);
        }
        for (const std::string& f : {order_fault(r.prefix, m.meml[1].num, "meml[1].numor"),
                                     order_fault(r.prefix, m.meml[1].den, "meml[1].denor")})
            if (!f.empty()) return f;
    }
    for (const auto& [prefix, z] : {std::pair<std::string_view, const rootl*>{"gprzero", &gprzero},
                                    {"gsallzero", &gsallzero}, {"allzero", &allzero}})
        if (z->or < 0 || z->or > rootl::max_count) return outside(std::string(prefix) + "or", z->or, 0, rootl::max_count);
    for (const auto& [prefix, d] : {std::pair<std::string_view, const data*>{"gsplane", &gsplane},
                                    {"gsplane_def", &gsplane_def}, {"gzplane", &gzplane}, {"gzplane_def", &gzplane_def},
                                    {"gsprotoplane", &gsprotoplane}, {"gsprotoplane_def", &gsprotoplane_def}}) {
        if (const std::string f = graph_record_fault(*d); !f.empty()) return std::string(prefix) + ": " + f;
    }
    return {};
}

void start_transfer_counts() {
    // A rational function the file does not give is read as the preparation leaves it: not
    // valid, no coefficients. A valid mark or coefficients of the current design must not be
    // judged as the file's (the continuous window's copy is written only with its window).
    for (const poly2_record& r : poly2_records()) {
        r.object->val = 0;
        r.object->num = polyl();
        r.object->den = polyl();
        start_param_block(r.object->param);
    }
    for (const form_record& r : form_records()) {
        polyml& m = *r.object;
        m.npol = 0;
        // Zero orders are enough for the counts; the sections' coefficients stay, unlike those of
        // the plain functions above, which are replaced whole.
        for (polys2l& s : m.section) s.num.or = s.den.or = 0;
        m.meml[1].num.or = m.meml[1].den.or = 0;
        start_param_block(m.meml[1].param);
    }
    for (rootl* z : {&gprzero, &gsallzero, &allzero}) z->or = 0;
    for (data* d : {&gsplane, &gsplane_def, &gzplane, &gzplane_def, &gsprotoplane, &gsprotoplane_def})
        start_graph_counts(*d);
}

// Clamps instead of reporting, so that loops over the orders and counts stay inside their arrays
// afterwards. An order above polyl::max_order becomes that maximum, and one of -5 becomes -1.
void validate_transfer_counts() {
    for (const poly2_record& r : poly2_records()) clamp_poly2(*r.object);
    for (const form_record& r : form_records()) {
        polyml& m = *r.object;
        m.npol = std::clamp(m.npol, 0, polyml::max_section);
        // Sections above the file's count keep nothing of the design read before it.
        m.drop_sections(polyml::max_section);
        for (polys2l& s : m.section) {
            // A section has no empty polynomial: the lowest order is 0, the constant.
            s.num.or = std::clamp(s.num.or, 0, polysl::max_order);
            s.den.or = std::clamp(s.den.or, 0, polysl::max_order);
        }
        clamp_poly2(m.meml[1]);
    }
    for (rootl* z : {&gprzero, &gsallzero, &allzero}) z->or = std::clamp(z->or, 0, rootl::max_count);
    for (data* d : {&gsplane, &gsplane_def, &gzplane, &gzplane_def, &gsprotoplane, &gsprotoplane_def}) validate(*d);
}

std::string response_windows_text(const std::vector<response_window_record>& windows) {
    std::string out;
    for (const response_window_record& w : windows) {
        // One line per window: the head, kind, slot, "_" and which, then height, width, top and
        // left. Kind "g", slot 2, which 1 and a place of 300, 400, 10, 20 give the head followed
        // by "g2_1=300,400,10,20".
        out += std::string(response_window_head) + w.kind + std::to_string(w.slot) + "_" + std::to_string(w.which) + "=";
        out += std::to_string(w.place.height) + "," + std::to_string(w.place.width) + "," +
               std::to_string(w.place.top) + "," + std::to_string(w.place.left) + "\n";
    }
    return out;
}

}  // namespace calvera::file

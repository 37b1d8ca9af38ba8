#pragma once
// Record keys of the design file: how one record (a specification block, a pole-zero graph, and
// later the circuits) is written as prefixed key=value lines and read back from them.
//
// Every record kind describes its fields once, in a table of `record_field` rows: the key name,
// how the value text is read (the value kind), where it is stored, when the writer writes it and
// with which number form. The writer walks the table; the reader matches a line against the same
// rows, so every key the writer writes is one the reader takes.
//
// Reading one line (the same for every record): the rows are taken in table order; a scalar row
// matches when the line's whole key is the prefix followed by the row's name, a table row when
// the key's name (the key before its last "[") is, and the line's index lies inside the table.
// The first row that matches stores the value and ends the line; a line that no row matches
// changes nothing. Keys are case-sensitive. No line is an error: a value text that is not a
// number reads as 0.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "file/line_grammar.h"
#include "file/reader_utilities.h"

namespace calvera::file {

// How a value text is read.
enum class value_kind : std::uint8_t {
    integer,    // atol: blanks, a sign, the digits up to the first other character; held within int
    flag,       // the integer rule, then 1 when not 0
    byte,       // the integer rule, then its low eight bits (300 gives 44, -1 gives 255)
    real,       // atof, "." as the point whatever the locale
    real_flag,  // the real rule, then 1 when not 0 (0.5 gives 1)
    extended,   // the real rule at the full 80-bit precision
    widened,    // the real rule, the double widened into an 80-bit field (a value written through a double)
    resistance, // a termination resistance: the real rule (widened in an 80-bit field), "inf" an open end
    truncated,  // the real rule, cut toward zero and held within int (1e3 gives 1000)
    character,  // the first character of the text, 0 for an empty text
    text,       // the text as it stands, cut to the field on a UTF-8 character boundary
    fixed,      // the text is not read: the field receives the row's `reference`
};

// What the field is, found from its C++ type.
enum class field_storage : std::uint8_t { i32, u8, i8, f64, f80, chars };

// When the writer writes a row.
enum class write_rule : std::uint8_t {
    never,           // read only (older spellings)
    always,
    nonzero,         // a real compares as a double with 0: -0.0 is not written, a NaN is
    when_zero,       // a flag whose start value is 1, written only when cleared
    not_reference,   // a real that differs from `reference`
    not_partner,     // differs from the `partner` field ("itypes" against "itype")
    gated,           // written when the `partner` flag is set and the value is not zero
    partner_nonzero, // written (whatever its own value) when the `partner` field is not zero
    positive,        // greater than 0
    nonzero_or_not_partner,  // not zero, or differs from the `partner` field (which the reader copies into it)
    band_edges,      // the band-edge tables, written by their count (the record's writer says how)
    with_band_edges, // the second band-edge table, written together with the first
};

// Where a row's value lives: the address of entry `entry` of the field inside the record.
template <class Record>
using field_address = void* (*)(Record&, int entry);

// Another field of the record, with its storage.
template <class Record>
struct field_ref {
    field_address<Record> address = nullptr;
    field_storage storage = field_storage::i32;
};

template <class Record>
struct record_field {
    std::string_view name;  // the key after the prefix
    value_kind kind = value_kind::integer;
    field_storage storage = field_storage::i32;
    int entries = 0;        // 0: a scalar; else a table of that many entries, indexed by the key
    std::size_t text_size = 0;  // a text field's size, its terminating zero included
    field_address<Record> address = nullptr;
    write_rule rule = write_rule::never;
    double reference = 0.0;                   // `not_reference` and `fixed`
    field_ref<Record> partner;  // `not_partner`, `gated`, `partner_nonzero`
    field_ref<Record> also;     // a second field the reader stores the value into

    constexpr record_field with(write_rule r, double ref = 0.0) const {
        record_field f = *this;
        f.rule = r;
        f.reference = ref;
        return f;
    }
    constexpr record_field with_partner(write_rule r, field_ref<Record> p) const {
        record_field f = *this;
        f.rule = r;
        f.partner = p;
        return f;
    }
    constexpr record_field also_into(field_ref<Record> a) const {
        if (a.storage != storage) throw "a second field of another type";
        record_field f = *this;
        f.also = a;
        return f;
    }
    constexpr record_field named(std::string_view n) const {
        record_field f = *this;
        f.name = n;
        return f;
    }
};

namespace detail {

template <auto Member>
struct member_of;
template <class R, class T, T R::*M>
struct member_of<M> {
    using record = R;
    using type = T;
};

template <class T>
consteval field_storage storage_of() {
    if constexpr (std::is_same_v<T, std::int32_t>) return field_storage::i32;
    else if constexpr (std::is_same_v<T, std::uint8_t>) return field_storage::u8;
    else if constexpr (std::is_same_v<T, std::int8_t>) return field_storage::i8;
    else if constexpr (std::is_same_v<T, double>) return field_storage::f64;
    else if constexpr (std::is_same_v<T, long double>) return field_storage::f80;
    else if constexpr (std::is_same_v<T, char>) return field_storage::chars;
    else static_assert(sizeof(T) == 0, "a record field of a type the record keys do not know");
}

// Whether a value kind can be stored into a field: a mismatch is a compile error.
consteval bool fits(value_kind kind, field_storage s) {
    switch (kind) {
    case value_kind::integer:
    case value_kind::truncated: return s == field_storage::i32;
    case value_kind::flag:
    case value_kind::real_flag: return s == field_storage::u8;
    case value_kind::byte:
    case value_kind::character: return s == field_storage::u8 || s == field_storage::i8;
    case value_kind::real: return s == field_storage::f64;
    case value_kind::extended:
    case value_kind::widened: return s == field_storage::f80;
    case value_kind::resistance: return s == field_storage::f64 || s == field_storage::f80;
    case value_kind::text: return s == field_storage::chars;
    case value_kind::fixed: return s != field_storage::chars;
    }
    return false;
}

template <auto M>
void* scalar_at(typename member_of<M>::record& r, int) { return &(r.*M); }
template <auto M, int I>
void* element_at(typename member_of<M>::record& r, int) { return &(r.*M)[I]; }
template <auto M>
void* table_at(typename member_of<M>::record& r, int i) { return &(r.*M)[i]; }
template <auto M, int Row>
void* row_at(typename member_of<M>::record& r, int i) { return &(r.*M)[Row][i]; }
template <auto M, int Row>
void* text_row_at(typename member_of<M>::record& r, int) { return &(r.*M)[Row][0]; }

template <class T>
consteval void check(value_kind kind) {
    if (!fits(kind, storage_of<T>())) throw "the value kind does not fit the field";
}

}  // namespace detail

// A scalar field: `scalar<&param::norder>("norder", value_kind::integer)`.
template <auto M>
consteval auto scalar(std::string_view name, value_kind kind) {
    using R = typename detail::member_of<M>::record;
    using T = typename detail::member_of<M>::type;
    detail::check<T>(kind);
    record_field<R> f;
    f.name = name;
    f.kind = kind;
    f.storage = detail::storage_of<T>();
    f.address = &detail::scalar_at<M>;
    return f;
}

// One fixed entry of a table member, read and written under a scalar key.
template <auto M, int I>
consteval auto element(std::string_view name, value_kind kind) {
    using R = typename detail::member_of<M>::record;
    using T = std::remove_extent_t<typename detail::member_of<M>::type>;
    static_assert(I >= 0 && I < static_cast<int>(std::extent_v<typename detail::member_of<M>::type>));
    detail::check<T>(kind);
    record_field<R> f;
    f.name = name;
    f.kind = kind;
    f.storage = detail::storage_of<T>();
    f.address = &detail::element_at<M, I>;
    return f;
}

// A table member, each entry under the key name[index].
template <auto M>
consteval auto table(std::string_view name, value_kind kind) {
    using R = typename detail::member_of<M>::record;
    using A = typename detail::member_of<M>::type;
    using T = std::remove_extent_t<A>;
    detail::check<T>(kind);
    record_field<R> f;
    f.name = name;
    f.kind = kind;
    f.storage = detail::storage_of<T>();
    f.entries = static_cast<int>(std::extent_v<A>);
    f.address = &detail::table_at<M>;
    return f;
}

// Row `Row` of a two-dimensional table member, each entry under the key name[index].
template <auto M, int Row>
consteval auto table_row(std::string_view name, value_kind kind) {
    using R = typename detail::member_of<M>::record;
    using A = typename detail::member_of<M>::type;
    using T = std::remove_all_extents_t<A>;
    static_assert(std::rank_v<A> == 2 && Row >= 0 && Row < static_cast<int>(std::extent_v<A, 0>));
    detail::check<T>(kind);
    record_field<R> f;
    f.name = name;
    f.kind = kind;
    f.storage = detail::storage_of<T>();
    f.entries = static_cast<int>(std::extent_v<A, 1>);
    f.address = &detail::row_at<M, Row>;
    return f;
}

// A text member (a character array, its terminating zero included).
template <auto M>
consteval auto text(std::string_view name) {
    using R = typename detail::member_of<M>::record;
    using A = typename detail::member_of<M>::type;
    static_assert(std::rank_v<A> == 1);
    detail::check<std::remove_extent_t<A>>(value_kind::text);
    record_field<R> f;
    f.name = name;
    f.kind = value_kind::text;
    f.storage = field_storage::chars;
    f.text_size = std::extent_v<A>;
    f.address = &detail::scalar_at<M>;
    return f;
}

// Text `Row` of a table of texts.
template <auto M, int Row>
consteval auto text_row(std::string_view name) {
    using R = typename detail::member_of<M>::record;
    using A = typename detail::member_of<M>::type;
    static_assert(std::rank_v<A> == 2 && Row >= 0 && Row < static_cast<int>(std::extent_v<A, 0>));
    detail::check<std::remove_all_extents_t<A>>(value_kind::text);
    record_field<R> f;
    f.name = name;
    f.kind = value_kind::text;
    f.storage = field_storage::chars;
    f.text_size = std::extent_v<A, 1>;
    f.address = &detail::text_row_at<M, Row>;
    return f;
}

// A scalar member, or one entry of a table member, for a row's `partner` or `also`.
template <auto M>
consteval auto field_of() {
    using R = typename detail::member_of<M>::record;
    using T = typename detail::member_of<M>::type;
    return field_ref<R>{&detail::scalar_at<M>, detail::storage_of<T>()};
}
template <auto M, int I>
consteval auto element_of() {
    using R = typename detail::member_of<M>::record;
    using T = std::remove_extent_t<typename detail::member_of<M>::type>;
    return field_ref<R>{&detail::element_at<M, I>, detail::storage_of<T>()};
}

// The rows of several groups as one table, in the groups' order.
template <class Row, std::size_t... N>
constexpr auto join_rows(const std::array<Row, N>&... parts) {
    std::array<Row, (N + ...)> all{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
    return all;
}

// ---- the untyped core the typed tables use ----------------------------------------------------

// Stores a value text into the field at `at` by the kind (the `fixed` kind stores `fixed_value`).
void store_value(void* at, value_kind kind, field_storage storage, std::size_t text_size, std::string_view value,
                 double fixed_value);

// A stored field as a number (texts give 0), for the write rules.
long double stored_number(const void* at, field_storage storage);

// The value text of a stored field: ints and bytes "%d" (bytes unsigned unless the field is
// signed), reals in the record's form, extended reals as their 20-digit text or, where that
// would not read back exactly, the shortest text that does (in the "%.20e" form an extended
// real is written through a double, as the circuit records write most of theirs), texts as they stand up to their terminator (never past the field), with a line
// end inside a text written as a blank so that it cannot end the line early.
enum class real_form : std::uint8_t { general18, exponent15, exponent20 };
std::string stored_text(const void* at, field_storage storage, std::size_t text_size, real_form form);

// Appends the line prefix + key (+ "[index]" when index >= 0) + "=" + value + "\n".
void append_key_line(std::string& out, std::string_view prefix, std::string_view name, int index,
                     std::string_view value);

// Whether the line's key is prefix + name: its whole key for a scalar, its name (the key before
// its last "[") for an indexed key. The key is not built: prefix and name are compared in place.
bool key_is(const design_line& line, std::string_view prefix, std::string_view name, bool indexed);

// Copies a text into a field of `size` bytes: at most size - 1 bytes, cut back to the start of
// a UTF-8 character, then a terminating zero.
void copy_text(char* field, std::size_t size, std::string_view text);
// Ends a text field within its size and cuts a character that the end would split.
void terminate_text(char* field, std::size_t size);

// ---- matching and writing with a table -------------------------------------------------------

// Matches one line against the rows in order, stores the value of the first row that matches
// (and into its `also` field) and returns that row; nullptr when no row matches.
template <class Record>
const record_field<Record>* match_record_line(std::span<const record_field<Record>> rows, const design_line& line,
                                              std::string_view prefix, Record& record) {
    for (const record_field<Record>& row : rows) {
        const bool indexed = row.entries > 0;
        if (!key_is(line, prefix, row.name, indexed)) continue;
        if (indexed && (line.index < 0 || line.index >= row.entries)) continue;
        const int entry = indexed ? line.index : 0;
        store_value(row.address(record, entry), row.kind, row.storage, row.text_size, line.value, row.reference);
        if (row.also.address != nullptr)
            store_value(row.also.address(record, entry), row.kind, row.storage, row.text_size, line.value,
                        row.reference);
        return &row;
    }
    return nullptr;
}

// Whether the writer writes entry `entry` of a row by its rule (the band-edge rules are left to
// the record's writer and answer false here).
template <class Record>
bool row_is_written(const record_field<Record>& row, const Record& record, int entry) {
    auto& r = const_cast<Record&>(record);  // read only: the addresses are shared with the reader
    const long double v = stored_number(row.address(r, entry), row.storage);
    // A NaN compares unequal to everything, so it is always written; -0.0 counts as 0.
    const auto partner = [&] { return stored_number(row.partner.address(r, entry), row.partner.storage); };
    switch (row.rule) {
    case write_rule::always: return true;
    case write_rule::nonzero: return v != 0;
    case write_rule::when_zero: return v == 0;
    case write_rule::not_reference: return !(static_cast<double>(v) == row.reference);
    case write_rule::not_partner: return v != partner();
    case write_rule::gated: return partner() != 0 && v != 0;
    case write_rule::partner_nonzero: return partner() != 0;
    case write_rule::positive: return v > 0;
    case write_rule::nonzero_or_not_partner: return v != 0 || v != partner();
    default: return false;
    }
}

// Appends the line of entry `entry` of a row (index < 0: a scalar key without brackets).
template <class Record>
void append_row_line(std::string& out, std::string_view prefix, const record_field<Record>& row, const Record& record,
                     int entry, int index, real_form form) {
    auto& r = const_cast<Record&>(record);
    append_key_line(out, prefix, row.name, index, stored_text(row.address(r, entry), row.storage, row.text_size, form));
}

// Appends the line of a scalar row when its rule says so.
template <class Record>
void write_scalar_row(std::string& out, std::string_view prefix, const record_field<Record>& row, const Record& record,
                      real_form form) {
    if (row_is_written(row, record, 0)) append_row_line(out, prefix, row, record, 0, -1, form);
}

}  // namespace calvera::file

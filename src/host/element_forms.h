#pragma once
// The entry forms of element creation: each takes the common head (pass-through word, element
// and wire collections, kind, x, y, mirror flag, orientation code), its first N values, the
// design block and the arguments its name lists, fills the rest with the defaults (values 0,
// mode 0, adjacent-element numbers -100, trailing flag 0) and calls add_orvex_element.
//
// Names: vN takes values 1 to N; _mode the mode code; _adj the adjacent-element numbers
// (_v3_mode_adj, _v4_mode_adj and _v14_mode_adj take one, the second; _v10_mode_adj takes the
// second before the first); _flag the trailing flag. Every form takes the element number after
// those, except _v14_mode_adj, which always gives 0. _v0 gives value 1 = 1.0.
//
// The forms are one table at the end of this header: each name is an element_form of its value
// count and the fields it takes after the design block, in the order it takes them.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "host/element_frame.h"
#include "host/object_model.h"
#include "numeric/param.h"

namespace calvera::host {

// The fields after the design block a form may take.
enum class form_field { mode, adjacent1, adjacent2, number, flag };

namespace detail {

template <std::size_t>
using form_value = double;
template <form_field>
using form_tail = std::int32_t;

// The request of a form's head and its `count` values (none: value 1 = 1.0).
element_request form_request(std::int32_t pass, int kind, std::int32_t x, std::int32_t y, std::int32_t mirror, int code,
                             const double* values, std::size_t count, const param& design);
void set_form_tail(element_request& r, form_field field, std::int32_t value);

template <class Values, form_field... Tail>
struct form_call;

template <std::size_t... I, form_field... Tail>
struct form_call<std::index_sequence<I...>, Tail...> {
    bool operator()(std::int32_t pass, elements& into, wires& ws, int kind, std::int32_t x, std::int32_t y,
                    std::int32_t mirror, int code, form_value<I>... values, const param& design,
                    form_tail<Tail>... tails) const {
        const double given[] = {values..., 0.0};
        element_request r = form_request(pass, kind, x, y, mirror, code, given, sizeof...(I), design);
        (set_form_tail(r, Tail, tails), ...);
        return add_orvex_element(into, ws, r);
    }
};

}  // namespace detail

// A form taking values 1 to N and then the fields `Tail` in that order.
template <std::size_t N, form_field... Tail>
using element_form = detail::form_call<std::make_index_sequence<N>, Tail...>;

inline constexpr element_form<0, form_field::number> add_orvex_element_v0{};
inline constexpr element_form<1, form_field::number> add_orvex_element_v1{};
inline constexpr element_form<2, form_field::number> add_orvex_element_v2{};
inline constexpr element_form<3, form_field::number> add_orvex_element_v3{};
inline constexpr element_form<3, form_field::mode, form_field::number> add_orvex_element_v3_mode{};
inline constexpr element_form<4, form_field::number> add_orvex_element_v4{};
inline constexpr element_form<3, form_field::mode, form_field::adjacent2, form_field::number>
    add_orvex_element_v3_mode_adj{};
inline constexpr element_form<4, form_field::mode, form_field::adjacent2, form_field::number>
    add_orvex_element_v4_mode_adj{};
inline constexpr element_form<5, form_field::number> add_orvex_element_v5{};
inline constexpr element_form<6, form_field::number> add_orvex_element_v6{};
inline constexpr element_form<6, form_field::number, form_field::flag> add_orvex_element_v6_flag{};
inline constexpr element_form<7, form_field::number> add_orvex_element_v7{};
inline constexpr element_form<7, form_field::number, form_field::flag> add_orvex_element_v7_flag{};
inline constexpr element_form<8, form_field::number> add_orvex_element_v8{};
inline constexpr element_form<8, form_field::mode, form_field::number> add_orvex_element_v8_mode{};
inline constexpr element_form<8, form_field::number, form_field::flag> add_orvex_element_v8_flag{};
inline constexpr element_form<9, form_field::number> add_orvex_element_v9{};
inline constexpr element_form<10, form_field::number> add_orvex_element_v10{};
inline constexpr element_form<10, form_field::mode, form_field::adjacent2, form_field::adjacent1, form_field::number>
    add_orvex_element_v10_mode_adj{};
inline constexpr element_form<10, form_field::mode, form_field::number> add_orvex_element_v10_mode{};
inline constexpr element_form<11, form_field::number> add_orvex_element_v11{};
inline constexpr element_form<12, form_field::number> add_orvex_element_v12{};
inline constexpr element_form<12, form_field::mode, form_field::adjacent1, form_field::adjacent2, form_field::number>
    add_orvex_element_v12_mode_adj{};
inline constexpr element_form<12, form_field::mode, form_field::adjacent1, form_field::adjacent2, form_field::number,
                              form_field::flag>
    add_orvex_element_v12_mode_adj_flag{};
inline constexpr element_form<13, form_field::number> add_orvex_element_v13{};
inline constexpr element_form<13, form_field::mode, form_field::number, form_field::flag>
    add_orvex_element_v13_mode_flag{};
inline constexpr element_form<13, form_field::mode, form_field::adjacent1, form_field::adjacent2, form_field::number,
                              form_field::flag>
    add_orvex_element_v13_mode_adj_flag{};
inline constexpr element_form<14, form_field::number> add_orvex_element_v14{};
inline constexpr element_form<14, form_field::mode, form_field::adjacent2> add_orvex_element_v14_mode_adj{};
inline constexpr element_form<14, form_field::mode, form_field::number, form_field::flag>
    add_orvex_element_v14_mode_flag{};
inline constexpr element_form<14, form_field::mode, form_field::adjacent1, form_field::adjacent2, form_field::number,
                              form_field::flag>
    add_orvex_element_v14_mode_adj_flag{};
inline constexpr element_form<15, form_field::number> add_orvex_element_v15{};
inline constexpr element_form<15, form_field::mode, form_field::adjacent1, form_field::adjacent2, form_field::number>
    add_orvex_element_v15_mode_adj{};
inline constexpr element_form<15, form_field::mode, form_field::number, form_field::flag>
    add_orvex_element_v15_mode_flag{};

}  // namespace calvera::host

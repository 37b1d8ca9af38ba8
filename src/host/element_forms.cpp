// The entry forms of element creation: the request of a form's head, values and tail.
#include "host/element_forms.h"

namespace calvera::host::detail {

// Gathers a form's head and values into one request, which set_form_tail then completes one
// trailing field at a time; tail fields that are not set keep element_request's defaults.
element_request form_request(std::int32_t pass, int kind, std::int32_t x, std::int32_t y, std::int32_t mirror, int code,
                             const double* values, std::size_t count, const param& design) {
    element_request r;
    r.pass_through = pass;
    r.kind = static_cast<std::int8_t>(kind);
    r.x = x;
    r.y = y;
    r.mirror = mirror;
    r.code = static_cast<std::int8_t>(code);
    // Only the address is kept, so the caller's design must outlive the request.
    r.design = &design;
    // A form without values still gets 1.0 in the first slot; values is not read then.
    if (count == 0) r.values[0] = 1.0;
    for (std::size_t i = 0; i < count; ++i) r.values[i] = values[i];
    return r;
}

void set_form_tail(element_request& r, form_field field, std::int32_t value) {
    switch (field) {
        case form_field::mode: r.mode = value; break;
        case form_field::adjacent1: r.adjacent1 = value; break;
        case form_field::adjacent2: r.adjacent2 = value; break;
        case form_field::number: r.number = value; break;
        // Keeps the low eight bits: 1 stays 1, 256 becomes 0.
        case form_field::flag: r.flag = static_cast<std::uint8_t>(value); break;
    }
}

}  // namespace calvera::host::detail

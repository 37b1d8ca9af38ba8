// The entry forms of element creation: thin wrappers that fill the defaults.
#include "host/element_forms.h"

#include <initializer_list>

namespace calvera::host {
namespace {

// The head of every form, with values 1 to N given and the rest 0.
element_request head(std::int32_t pass, int kind, std::int32_t x, std::int32_t y, std::int32_t mirror, int code,
                     const param& design, std::initializer_list<double> values) {
    element_request r;
    r.pass_through = pass;
    r.kind = static_cast<std::int8_t>(kind);
    r.x = x;
    r.y = y;
    r.mirror = mirror;
    r.code = static_cast<std::int8_t>(code);
    r.design = &design;
    std::size_t i = 0;
    for (const double v : values) r.values[i++] = v;
    return r;
}

}  // namespace

bool add_orvex_element_v0(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, const param& design, std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {1.0});
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v1(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, double v1, const param& design, std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1});
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v2(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, double v1, double v2, const param& design,
                          std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1, v2});
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v3(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, double v1, double v2, double v3, const param& design,
                          std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1, v2, v3});
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v3_mode(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                               std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                               const param& design, std::int32_t mode, std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1, v2, v3});
    r.mode = mode;
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v4(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, double v1, double v2, double v3, double v4,
                          const param& design, std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4});
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v3_mode_adj(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                   std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                   const param& design, std::int32_t mode, std::int32_t adjacent2,
                                   std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1, v2, v3});
    r.mode = mode;
    r.adjacent2 = adjacent2;
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v4_mode_adj(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                   std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                   double v4, const param& design, std::int32_t mode, std::int32_t adjacent2,
                                   std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4});
    r.mode = mode;
    r.adjacent2 = adjacent2;
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v5(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                          const param& design, std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5});
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v6(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                          double v6, const param& design, std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6});
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v6_flag(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                               std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                               double v4, double v5, double v6, const param& design, std::int32_t number, int flag) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6});
    r.number = number;
    r.flag = static_cast<std::uint8_t>(flag);
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v7(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                          double v6, double v7, const param& design, std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7});
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v7_flag(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                               std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                               double v4, double v5, double v6, double v7, const param& design, std::int32_t number,
                               int flag) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7});
    r.number = number;
    r.flag = static_cast<std::uint8_t>(flag);
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v8(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                          double v6, double v7, double v8, const param& design, std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7, v8});
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v8_mode(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                               std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                               double v4, double v5, double v6, double v7, double v8, const param& design,
                               std::int32_t mode, std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7, v8});
    r.mode = mode;
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v8_flag(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                               std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                               double v4, double v5, double v6, double v7, double v8, const param& design,
                               std::int32_t number, int flag) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7, v8});
    r.number = number;
    r.flag = static_cast<std::uint8_t>(flag);
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v9(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                          double v6, double v7, double v8, double v9, const param& design, std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7, v8, v9});
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v10(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                           std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                           double v6, double v7, double v8, double v9, double v10, const param& design,
                           std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10});
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v10_mode_adj(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                    std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                    double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                    const param& design, std::int32_t mode, std::int32_t adjacent2,
                                    std::int32_t adjacent1, std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10});
    r.mode = mode;
    r.adjacent2 = adjacent2;
    r.adjacent1 = adjacent1;
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v10_mode(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                const param& design, std::int32_t mode, std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10});
    r.mode = mode;
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v11(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                           std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                           double v6, double v7, double v8, double v9, double v10, double v11, const param& design,
                           std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11});
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v12(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                           std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                           double v6, double v7, double v8, double v9, double v10, double v11, double v12,
                           const param& design, std::int32_t number) {
    element_request r =
        head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12});
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v12_mode_adj(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                    std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                    double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                    double v11, double v12, const param& design, std::int32_t mode,
                                    std::int32_t adjacent1, std::int32_t adjacent2, std::int32_t number) {
    element_request r =
        head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12});
    r.mode = mode;
    r.adjacent1 = adjacent1;
    r.adjacent2 = adjacent2;
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v12_mode_adj_flag(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                         std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                         double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                         double v11, double v12, const param& design, std::int32_t mode,
                                         std::int32_t adjacent1, std::int32_t adjacent2, std::int32_t number,
                                         int flag) {
    element_request r =
        head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12});
    r.mode = mode;
    r.adjacent1 = adjacent1;
    r.adjacent2 = adjacent2;
    r.number = number;
    r.flag = static_cast<std::uint8_t>(flag);
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v13(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                           std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                           double v6, double v7, double v8, double v9, double v10, double v11, double v12, double v13,
                           const param& design, std::int32_t number) {
    element_request r =
        head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13});
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v13_mode_flag(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                     std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                     double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                     double v11, double v12, double v13, const param& design, std::int32_t mode,
                                     std::int32_t number, int flag) {
    element_request r =
        head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13});
    r.mode = mode;
    r.number = number;
    r.flag = static_cast<std::uint8_t>(flag);
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v13_mode_adj_flag(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                         std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                         double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                         double v11, double v12, double v13, const param& design, std::int32_t mode,
                                         std::int32_t adjacent1, std::int32_t adjacent2, std::int32_t number,
                                         int flag) {
    element_request r =
        head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13});
    r.mode = mode;
    r.adjacent1 = adjacent1;
    r.adjacent2 = adjacent2;
    r.number = number;
    r.flag = static_cast<std::uint8_t>(flag);
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v14(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                           std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                           double v6, double v7, double v8, double v9, double v10, double v11, double v12, double v13,
                           double v14, const param& design, std::int32_t number) {
    element_request r =
        head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14});
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v14_mode_adj(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                    std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                    double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                    double v11, double v12, double v13, double v14, const param& design,
                                    std::int32_t mode, std::int32_t adjacent2) {
    element_request r =
        head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14});
    r.mode = mode;
    r.adjacent2 = adjacent2;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v14_mode_flag(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                     std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                     double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                     double v11, double v12, double v13, double v14, const param& design,
                                     std::int32_t mode, std::int32_t number, int flag) {
    element_request r =
        head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14});
    r.mode = mode;
    r.number = number;
    r.flag = static_cast<std::uint8_t>(flag);
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v14_mode_adj_flag(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                         std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                         double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                         double v11, double v12, double v13, double v14, const param& design,
                                         std::int32_t mode, std::int32_t adjacent1, std::int32_t adjacent2,
                                         std::int32_t number, int flag) {
    element_request r =
        head(pass, kind, x, y, mirror, code, design, {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14});
    r.mode = mode;
    r.adjacent1 = adjacent1;
    r.adjacent2 = adjacent2;
    r.number = number;
    r.flag = static_cast<std::uint8_t>(flag);
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v15(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                           std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                           double v6, double v7, double v8, double v9, double v10, double v11, double v12, double v13,
                           double v14, double v15, const param& design, std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design,
                             {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14, v15});
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v15_mode_adj(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                    std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                    double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                    double v11, double v12, double v13, double v14, double v15, const param& design,
                                    std::int32_t mode, std::int32_t adjacent1, std::int32_t adjacent2,
                                    std::int32_t number) {
    element_request r = head(pass, kind, x, y, mirror, code, design,
                             {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14, v15});
    r.mode = mode;
    r.adjacent1 = adjacent1;
    r.adjacent2 = adjacent2;
    r.number = number;
    return add_orvex_element(into, wires, r);
}

bool add_orvex_element_v15_mode_flag(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                     std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                     double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                     double v11, double v12, double v13, double v14, double v15, const param& design,
                                     std::int32_t mode, std::int32_t number, int flag) {
    element_request r = head(pass, kind, x, y, mirror, code, design,
                             {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14, v15});
    r.mode = mode;
    r.number = number;
    r.flag = static_cast<std::uint8_t>(flag);
    return add_orvex_element(into, wires, r);
}

}  // namespace calvera::host

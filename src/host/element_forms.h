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
#include <cstdint>

#include "host/element_frame.h"
#include "host/object_model.h"
#include "numeric/param.h"

namespace calvera::host {

bool add_orvex_element_v0(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, const param& design, std::int32_t number);
bool add_orvex_element_v1(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, double v1, const param& design, std::int32_t number);
bool add_orvex_element_v2(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, double v1, double v2, const param& design,
                          std::int32_t number);
bool add_orvex_element_v3(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, double v1, double v2, double v3, const param& design,
                          std::int32_t number);
bool add_orvex_element_v3_mode(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                               std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                               const param& design, std::int32_t mode, std::int32_t number);
bool add_orvex_element_v4(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, double v1, double v2, double v3, double v4,
                          const param& design, std::int32_t number);
bool add_orvex_element_v3_mode_adj(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                   std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                   const param& design, std::int32_t mode, std::int32_t adjacent2, std::int32_t number);
bool add_orvex_element_v4_mode_adj(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                   std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                   double v4, const param& design, std::int32_t mode, std::int32_t adjacent2,
                                   std::int32_t number);
bool add_orvex_element_v5(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                          const param& design, std::int32_t number);
bool add_orvex_element_v6(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                          double v6, const param& design, std::int32_t number);
bool add_orvex_element_v6_flag(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                               std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                               double v4, double v5, double v6, const param& design, std::int32_t number, int flag);
bool add_orvex_element_v7(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                          double v6, double v7, const param& design, std::int32_t number);
bool add_orvex_element_v7_flag(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                               std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                               double v4, double v5, double v6, double v7, const param& design, std::int32_t number,
                               int flag);
bool add_orvex_element_v8(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                          double v6, double v7, double v8, const param& design, std::int32_t number);
bool add_orvex_element_v8_mode(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                               std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                               double v4, double v5, double v6, double v7, double v8, const param& design,
                               std::int32_t mode, std::int32_t number);
bool add_orvex_element_v8_flag(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                               std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                               double v4, double v5, double v6, double v7, double v8, const param& design,
                               std::int32_t number, int flag);
bool add_orvex_element_v9(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                          std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                          double v6, double v7, double v8, double v9, const param& design, std::int32_t number);
bool add_orvex_element_v10(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                           std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                           double v6, double v7, double v8, double v9, double v10, const param& design,
                           std::int32_t number);
bool add_orvex_element_v10_mode_adj(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                    std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                    double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                    const param& design, std::int32_t mode, std::int32_t adjacent2,
                                    std::int32_t adjacent1, std::int32_t number);
bool add_orvex_element_v10_mode(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                const param& design, std::int32_t mode, std::int32_t number);
bool add_orvex_element_v11(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                           std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                           double v6, double v7, double v8, double v9, double v10, double v11, const param& design,
                           std::int32_t number);
bool add_orvex_element_v12(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                           std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                           double v6, double v7, double v8, double v9, double v10, double v11, double v12,
                           const param& design, std::int32_t number);
bool add_orvex_element_v12_mode_adj(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                    std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                    double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                    double v11, double v12, const param& design, std::int32_t mode,
                                    std::int32_t adjacent1, std::int32_t adjacent2, std::int32_t number);
bool add_orvex_element_v12_mode_adj_flag(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                         std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                         double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                         double v11, double v12, const param& design, std::int32_t mode,
                                         std::int32_t adjacent1, std::int32_t adjacent2, std::int32_t number, int flag);
bool add_orvex_element_v13(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                           std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                           double v6, double v7, double v8, double v9, double v10, double v11, double v12, double v13,
                           const param& design, std::int32_t number);
bool add_orvex_element_v13_mode_flag(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                     std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                     double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                     double v11, double v12, double v13, const param& design, std::int32_t mode,
                                     std::int32_t number, int flag);
bool add_orvex_element_v13_mode_adj_flag(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                         std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                         double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                         double v11, double v12, double v13, const param& design, std::int32_t mode,
                                         std::int32_t adjacent1, std::int32_t adjacent2, std::int32_t number, int flag);
bool add_orvex_element_v14(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                           std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                           double v6, double v7, double v8, double v9, double v10, double v11, double v12, double v13,
                           double v14, const param& design, std::int32_t number);
bool add_orvex_element_v14_mode_adj(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                    std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                    double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                    double v11, double v12, double v13, double v14, const param& design,
                                    std::int32_t mode, std::int32_t adjacent2);
bool add_orvex_element_v14_mode_flag(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                     std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                     double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                     double v11, double v12, double v13, double v14, const param& design,
                                     std::int32_t mode, std::int32_t number, int flag);
bool add_orvex_element_v14_mode_adj_flag(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                         std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                         double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                         double v11, double v12, double v13, double v14, const param& design,
                                         std::int32_t mode, std::int32_t adjacent1, std::int32_t adjacent2,
                                         std::int32_t number, int flag);
bool add_orvex_element_v15(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x, std::int32_t y,
                           std::int32_t mirror, int code, double v1, double v2, double v3, double v4, double v5,
                           double v6, double v7, double v8, double v9, double v10, double v11, double v12, double v13,
                           double v14, double v15, const param& design, std::int32_t number);
bool add_orvex_element_v15_mode_adj(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                    std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                    double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                    double v11, double v12, double v13, double v14, double v15, const param& design,
                                    std::int32_t mode, std::int32_t adjacent1, std::int32_t adjacent2,
                                    std::int32_t number);
bool add_orvex_element_v15_mode_flag(std::int32_t pass, elements& into, wires& wires, int kind, std::int32_t x,
                                     std::int32_t y, std::int32_t mirror, int code, double v1, double v2, double v3,
                                     double v4, double v5, double v6, double v7, double v8, double v9, double v10,
                                     double v11, double v12, double v13, double v14, double v15, const param& design,
                                     std::int32_t mode, std::int32_t number, int flag);

}  // namespace calvera::host

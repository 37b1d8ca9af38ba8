#pragma once

// The option keys of the circuit windows' blocks ("lcirinit…", "trninit…", "_init…"): each
// key's name and the member of the block it stands for. The reader matches lines against these
// tables; the distributed window's writer walks its table, so a key cannot be written under a
// name the reader does not know.

#include <cstdint>
#include <string_view>

#include "design/option_blocks.h"

namespace calvera::file {

template <class Block>
struct option_key {
    std::string_view name;
    std::int32_t Block::*number = nullptr;
    std::uint8_t Block::*flag = nullptr;
    bool written_when_zero = true;  // false: the writer leaves the key out while its value is 0

    int value(const Block& b) const { return number != nullptr ? b.*number : b.*flag; }
};

// In the order the writer puts them out.
inline constexpr option_key<trn_init> line_option_keys[] = {
    {"trninitsigdig", &trn_init::sigdig},
    {"trninitrescupitem", &trn_init::rescupitem},
    {"trninitzoom", nullptr, &trn_init::zoom},
    {"trninitbalcheck", nullptr, &trn_init::balcheck},
    {"trninitrescheck", nullptr, &trn_init::rescheck},
    {"trninitacompcheck", nullptr, &trn_init::acompcheck},
    {"trninitacompscheck", nullptr, &trn_init::acompscheck},
    {"trninitparcheck", nullptr, &trn_init::parcheck},
    {"trninitlohimid", &trn_init::lohimid, nullptr, false},
    {"trninitdispres", nullptr, &trn_init::dispres},
    {"trninitendcheck", nullptr, &trn_init::endcheck},
    {"trninitcupcheck", nullptr, &trn_init::cupcheck},
    {"trninitequcheck", nullptr, &trn_init::equcheck},
    {"trninitlmore", nullptr, &trn_init::lmore},
    {"trninitlayout", nullptr, &trn_init::layout},
    {"trninitparcomp", nullptr, &trn_init::parcomp},
    {"trninitifinger", &trn_init::ifinger},
};

}  // namespace calvera::file

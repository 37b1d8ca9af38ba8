#pragma once
// The identity of the host instance that started the program ("-CLSID" followed by the
// instance's class identifier in braces), and the text form of such identifiers.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/command_line.h"

namespace calvera {

// A 128-bit class identifier in the registry's layout: one 32-bit, two 16-bit and eight
// 8-bit fields.
struct guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    bool is_null() const { return *this == guid{}; }
    friend bool operator==(const guid&, const guid&) = default;
};

// Reads "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hexadecimal digits in either case, braces
// required). Anything else, including a text of the right length with a stray character, is
// refused: the result is empty.
std::optional<guid> parse_guid(std::string_view text);

// The upper-case text form with braces, as parse_guid reads it.
std::string format_guid(const guid& g);

// The host instance as the command line gives it.
struct host_instance {
    bool host_link_mode = false;  // started by the host with "-CLSID" and a non-empty id
    guid id;                      // null until resolved
    bool known = false;           // id is not the null identifier
};

// host_link_mode is set when "-CLSID" was followed by a non-empty id. The id is converted from
// that text; a malformed id is refused and leaves the null identifier (the host link then
// reports that it cannot connect), so the program starts normally.
host_instance host_instance_from(const command_line& cl);

}  // namespace calvera

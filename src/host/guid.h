#pragma once
// Class identifiers: the 128-bit ids that name the host application class and the host
// instance that started the program, and their braced text form. Shared by the program, the
// host link and the add-in, none of which needs a window library for them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace calvera

namespace calvera::host {

// The class identifier that the host's registration must carry for its versioned program ids
// to be searched. It is fixed by this program: the host's own registration on a Linux desktop
// is written by its installer into the registry file.
inline constexpr const char* host_class_id = "{6B1F2C9E-3D4A-4E8B-9A51-7C0D2E6F8A13}";

}  // namespace calvera::host

#pragma once
// Key-path text helpers shared by the registry stores (inside the platform layer only).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calvera::platform::registry_keys {

std::string lower(std::string_view text);
bool same_text_ignoring_case(std::string_view a, std::string_view b);
// A key path split at '\'; empty names (doubled or outer separators) are dropped.
std::vector<std::string> key_names(std::string_view key);
// The text without blanks, tabs and line ends at either end.
std::string trimmed(std::string_view text);
// The next line of a text taken off its front, without its line end ("\n" or "\r\n");
// empty once the text is used up.
std::optional<std::string_view> next_text_line(std::string_view& text);

}  // namespace calvera::platform::registry_keys

#pragma once
// The one way the program reads a file whole. Users copy, edit and exchange the files the
// program reads, so a file is taken only when it is a regular file that can be read to its end
// within a bound: a folder, a device or a pipe (which could block the program or never end) and
// a file larger than the bound give nothing, and nothing of a larger file is read first.
#include <cstddef>
#include <optional>
#include <string>

namespace calvera::platform {

// The bound of every file the program reads whole unless a reader keeps a smaller one: far
// beyond any design, settings or data file the program writes.
inline constexpr std::size_t longest_file = std::size_t{64} << 20;

// The bytes of the file; nothing when it is not a regular file, cannot be opened or read to its
// end, or holds more than `limit` bytes.
std::optional<std::string> read_whole_file(const std::string& path, std::size_t limit = longest_file);

// At most the first `count` bytes of a regular file, for the readers that look at no more of a
// file than its head; nothing when it is not a regular file or cannot be opened or read.
std::optional<std::string> read_file_head(const std::string& path, std::size_t count);

}  // namespace calvera::platform

// Fuzzes the recent-file list: whatever the list file holds, the list keeps at most eight
// non-empty entries, each on its own line of the rewritten file, and adding and removing keep
// the entries distinct from the head on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "file/recent_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace calvera::file;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> list = parse_recent_list(bytes);
    if (list.size() > recent_list_capacity) __builtin_trap();
    for (const std::string& entry : list)
        if (entry.empty() || entry.find('\n') != std::string::npos) __builtin_trap();
    const std::string path = list.empty() ? std::string("/a.ftr") : list.back();
    add_recent_file(list, path);
    if (list.empty() || list.front() != path || list.size() > recent_list_capacity) __builtin_trap();
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i] == path) __builtin_trap();
    remove_recent_file(list, static_cast<int>(size % 10));
    // The rewritten file reads back as the list it came from: every entry on its own line.
    const std::string text = recent_list_text(list);
    if (recent_list_text(parse_recent_list(text)) != text) __builtin_trap();
    return 0;
}

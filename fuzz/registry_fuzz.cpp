// Fuzzes the registry store's file reader: every key a section names can be asked for, and a
// default value never reaches past its line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace calvera::platform;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MemoryRegistry store;
    FileRegistry::parse(text, store);
    std::size_t from = 0;
    while (from < text.size()) {
        auto end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(from, end - from);
        from = end + 1;
        const auto open = line.find('[');
        const auto cut = line.find('\\', open == std::string_view::npos ? 0 : open);
        if (open == std::string_view::npos || cut == std::string_view::npos) continue;
        const std::string key(line.substr(cut + 1, line.find(']', cut) - cut - 1));
        for (const registry_root root : {registry_root::classes_root, registry_root::local_machine}) {
            if (const auto value = store.read_default(root, key)) {
                if (value->find('\n') != std::string::npos) __builtin_trap();
            }
        }
    }
    return 0;
}

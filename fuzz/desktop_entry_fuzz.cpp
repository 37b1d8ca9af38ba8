// Fuzzes the reading of desktop entries and xdg-mime answers and the splitting of registered
// commands into argument vectors: an accepted command always starts a named program with the
// file among its arguments, every word quoted and split again comes back unchanged, and an
// accepted entry id names a plain file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/desktop_entry.h"
#include "platform/launcher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace calvera::platform;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    for (const std::string& word : split_command_text(text)) {
        const auto again = split_command_text(quote_command_word(word));
        if (again.size() != 1 || again.front() != word) __builtin_trap();
    }

    if (const auto command = command_of_desktop_entry_text(text)) {
        const std::string file = "/home/user/filter 1.cir";
        const auto arguments = command_arguments(*command, file, "/opt/programs");
        if (arguments.empty() || arguments.front().empty()) __builtin_trap();
        bool file_given = false;
        for (std::size_t i = 1; i < arguments.size(); ++i)
            file_given = file_given || arguments[i].find(file) != std::string::npos;
        if (!file_given) __builtin_trap();
    }

    if (const auto id = desktop_entry_id_of_answer(text)) {
        if (id->find('/') != std::string::npos || id->find("..-") == 0) __builtin_trap();
    }
    return 0;
}

#include "platform/controls_dialogs.h"

#include <utility>

namespace {
FileDialogResponder g_file_dialog_responder;
}

FileDialogResponder set_file_dialog_responder(FileDialogResponder responder) {
    std::swap(g_file_dialog_responder, responder);
    return responder;
}

std::vector<FileFilter> parse_file_filter(const std::string& filter) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    std::vector<FileFilter> out;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) out.push_back({parts[i], parts[i + 1]});
    return out;
}

bool TOpenDialog::Execute() {
    if (g_file_dialog_responder) return g_file_dialog_responder(*this);
    if (PlatformBackend* backend = platform_backend()) return backend->run_file_dialog(*this, IsSaveDialog());
    return false;
}

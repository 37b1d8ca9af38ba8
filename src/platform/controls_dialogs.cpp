#include "platform/controls_dialogs.h"

#include <utility>

#include <cstdio>
#include <cstdlib>

namespace {
FileDialogResponder g_file_dialog_responder;
ColorDialogResponder g_color_dialog_responder;

std::string custom_color_key(char letter) { return std::string("Color") + letter; }
}  // namespace

ColorDialogResponder set_color_dialog_responder(ColorDialogResponder responder) {
    std::swap(g_color_dialog_responder, responder);
    return responder;
}

TColorDialog::TColorDialog(TComponent* owner) : TComponent(owner), custom_colors_(std::make_unique<TStrings>()) {}

TColor TColorDialog::CustomColor(char letter) const {
    const std::string key = custom_color_key(letter) + "=";
    for (int i = 0; i < custom_colors_->Count(); ++i) {
        const std::string& line = custom_colors_->Strings(i);
        if (line.rfind(key, 0) != 0) continue;
        const std::string hex = line.substr(key.size());
        char* end = nullptr;
        const long v = std::strtol(hex.c_str(), &end, 16);
        if (hex.empty() || *end != '\0' || v < 0 || v > 0xFFFFFF) return clNone;
        return static_cast<TColor>(v);
    }
    return clNone;
}

void TColorDialog::SetCustomColor(char letter, TColor color) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(color) & 0xFFFFFFu);
    const std::string key = custom_color_key(letter) + "=";
    for (int i = 0; i < custom_colors_->Count(); ++i) {
        if (custom_colors_->Strings(i).rfind(key, 0) == 0) {
            custom_colors_->SetStrings(i, key + hex);
            return;
        }
    }
    custom_colors_->Add(key + hex);
}

bool TColorDialog::Execute() {
    if (g_color_dialog_responder) return g_color_dialog_responder(*this);
    if (PlatformBackend* backend = platform_backend()) return backend->run_color_dialog(*this);
    return false;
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

std::string file_filter_label(const FileFilter& f) {
    std::string patterns = f.patterns;
    for (char& c : patterns)
        if (c == ';') c = ' ';
    const auto ends_with = [&](const std::string& tail) {
        return f.name.size() >= tail.size() && f.name.compare(f.name.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (ends_with("(" + patterns + ")") || ends_with("(" + f.patterns + ")")) return f.name;
    return f.name + " (" + patterns + ")";
}

std::string suggested_file_name(const std::string& name, const std::string& default_ext) {
    if (name.empty() || default_ext.empty()) return name;
    const std::size_t slash = name.find_last_of('/');
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return name;
    return name + "." + default_ext;
}

bool TOpenDialog::Execute() {
    if (g_file_dialog_responder) return g_file_dialog_responder(*this);
    if (PlatformBackend* backend = platform_backend()) return backend->run_file_dialog(*this, IsSaveDialog());
    return false;
}

/*
 * Keeps the one current set of services and hands it out. services() fills the null members with
 * real services, while ScopedServices overlays replacements and later restores its saved copy.
 * Both work on the same static set, so a reference from services() shows later replacements too.
 */
#include "platform/services.h"

#include "platform/paths.h"

#include <memory>
#include <vector>

namespace calvera::platform {
namespace {

struct real_services {
    XdgFolders folders;
    // Built from folders, which must stay declared above it, since members are made in order of
    // declaration.
    LayeredRegistry registry{layers(folders)};
    DetachedLauncher launcher;
    SystemClipboard clipboard;
    RealSystemActions system;

    static std::vector<std::unique_ptr<RegistryStore>> layers(XdgFolders& folders) {
        std::vector<std::unique_ptr<RegistryStore>> stores;
        // The file store goes first, so its keys override the desktop's answers.
        stores.push_back(std::make_unique<FileRegistry>(join(folders.settings_folder(), registry_file_name)));
        stores.push_back(std::make_unique<DesktopAssociations>());
        return stores;
    }
};

// The installed set; a null member means the real service.
service_set& current() {
    static service_set set;
    return set;
}

}  // namespace

const service_set& services() {
    service_set& now = current();
    if (now.folders == nullptr || now.registry == nullptr || now.launcher == nullptr ||
        now.clipboard == nullptr || now.system == nullptr) {
        // Made only when some service has no double in place, so tests never touch the
        // user's real folders.
        static real_services real;
        // Only null members are filled, so doubles already installed stay in place.
        if (now.folders == nullptr) now.folders = &real.folders;
        if (now.registry == nullptr) now.registry = &real.registry;
        if (now.launcher == nullptr) now.launcher = &real.launcher;
        if (now.clipboard == nullptr) now.clipboard = &real.clipboard;
        if (now.system == nullptr) now.system = &real.system;
    }
    return now;
}

ScopedServices::ScopedServices(const service_set& replacement) : previous_(current()) {
    service_set& now = current();
    if (replacement.folders != nullptr) now.folders = replacement.folders;
    if (replacement.registry != nullptr) now.registry = replacement.registry;
    if (replacement.launcher != nullptr) now.launcher = replacement.launcher;
    if (replacement.clipboard != nullptr) now.clipboard = replacement.clipboard;
    if (replacement.system != nullptr) now.system = replacement.system;
}

// Copies back nulls as well; services() then fills them again from the same real objects. Nested
// scopes must end in reverse order.
ScopedServices::~ScopedServices() { current() = previous_; }

}  // namespace calvera::platform

#pragma once
// The system services the program uses, reached through one current set, so that tests can
// put doubles in place of the real ones.
#include "platform/clipboard.h"
#include "platform/folders.h"
#include "platform/launcher.h"
#include "platform/registry.h"
#include "platform/system.h"

#include <string>

namespace calvera::platform {

struct service_set {
    Folders* folders = nullptr;
    RegistryStore* registry = nullptr;
    ProgramLauncher* launcher = nullptr;
    Clipboard* clipboard = nullptr;
    SystemActions* system = nullptr;
};

// The current services. Until a set is installed these are the real ones, made on first use:
// the XDG folders, the registry file in the settings folder over the desktop's default
// applications, the detached launcher, the desktop clipboard and the real system actions.
const service_set& services();

// Installs a set of services for its lifetime and puts the previous set back afterwards.
// Members left null keep the service of the previous set.
class ScopedServices {
public:
    explicit ScopedServices(const service_set& replacement);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    service_set previous_;
};

// A full set of doubles, installed while it lives; for tests of code that uses the services.
struct TestServices {
    FixedFolders folders;
    MemoryRegistry registry;
    RecordingLauncher launcher;
    MemoryClipboard clipboard;
    RecordingSystemActions system;

private:
    ScopedServices scope_{service_set{&folders, &registry, &launcher, &clipboard, &system}};
};

}  // namespace calvera::platform

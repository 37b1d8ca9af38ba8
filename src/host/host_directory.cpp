/*
 * Keeps a process-wide list of host factories, at most one for each class id, and creates
 * applications from it. Both registration and the scoped class go through register_host, where an
 * empty factory means removal.
 */
#include "host/host_directory.h"

#include <utility>
#include <vector>

namespace calvera::host {

namespace {

struct entry {
    guid id;
    application_factory factory;
};

std::vector<entry>& directory() {
    static std::vector<entry> entries;
    return entries;
}

entry* find(const guid& id) {
    for (entry& e : directory())
        if (e.id == id) return &e;
    return nullptr;
}

application_factory factory_of(const guid& id) {
    const entry* e = find(id);
    return e ? e->factory : application_factory{};
}

}  // namespace

void register_host(const guid& id, application_factory factory) {
    if (!factory) {
        unregister_host(id);
        return;
    }
    if (entry* e = find(id))
        e->factory = std::move(factory);
    else
        directory().push_back({id, std::move(factory)});
}

void unregister_host(const guid& id) {
    std::erase_if(directory(), [&](const entry& e) { return e.id == id; });
}

ref<application> create_host_application(const guid& id) {
    if (id.is_null()) return nullptr;
    // This is a copy, so a factory that registers or unregisters hosts while it runs does not
    // destroy itself.
    const application_factory factory = factory_of(id);
    return factory ? factory() : nullptr;
}

scoped_host_registration::scoped_host_registration(const guid& id, application_factory factory)
    : id_(id), previous_(factory_of(id)) {
    register_host(id, std::move(factory));
}

// If the id had no entry before, previous_ is empty and this call removes the entry.
scoped_host_registration::~scoped_host_registration() { register_host(id_, std::move(previous_)); }

}  // namespace calvera::host

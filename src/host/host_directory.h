#pragma once
// The host directory: where the program finds the running host instance named by a class id.
//
// On the host's own platform the program creates the host application as a local server from
// the class id. Here every host that can be reached registers a factory under its instance id;
// creating the application asks that factory. A null id or an id nobody registered gives none
// at once, without waiting. Tests register a recording host; the document host registers
// itself. Used on the user-interface thread only.
#include <functional>

#include "host/guid.h"
#include "host/object_model.h"

namespace calvera::host {

using application_factory = std::function<ref<application>()>;

// Registers (or replaces) the factory for an id; an empty factory removes the entry.
void register_host(const guid& id, application_factory factory);
void unregister_host(const guid& id);

// The host application of the instance `id`, or none.
ref<application> create_host_application(const guid& id);

// Registers a factory for its lifetime and puts back whatever was registered before.
class scoped_host_registration {
public:
    scoped_host_registration(const guid& id, application_factory factory);
    ~scoped_host_registration();
    scoped_host_registration(const scoped_host_registration&) = delete;
    scoped_host_registration& operator=(const scoped_host_registration&) = delete;

private:
    guid id_;
    application_factory previous_;
};

}  // namespace calvera::host

/*
 * Tests two local-machine keys in the current registry; with the real services only the registry
 * file can supply them, as desktop associations answer the classes root alone.
 */
#include "platform/sonnet_lookup.h"

#include "platform/services.h"

using namespace calvera::platform;

bool find_sonnet_program() {
    const RegistryStore& registry = *services().registry;
    return registry.key_exists(registry_root::local_machine, "SOFTWARE\\CLASSES\\Tavik\\Sonnet.sonnettavik") ||
           registry.key_exists(registry_root::local_machine,
                               "SOFTWARE\\Tavik\\Orvex\\EMSimulators\\Sonnet.sonnettavik");
}

/*
 * Holds the one registry and resets its pieces in PROTK_HOST_STATE_LIST order.
 */
#include "host/HostRegistry.h"

namespace protk {

HostRegistry& HostRegistry::instance()
{
    // Built on first use.
    static HostRegistry registry;
    return registry;
}

void HostRegistry::reset()
{
#define PROTK_HOST_STATE_RESET(Type, name) m_##name.reset();
    PROTK_HOST_STATE_LIST(PROTK_HOST_STATE_RESET)
#undef PROTK_HOST_STATE_RESET
}

}  // namespace protk

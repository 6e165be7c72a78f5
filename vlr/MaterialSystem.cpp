/*
 * Creates the context's material system through the SDK and holds its handle.
 */
#include "vlr/MaterialSystem.h"

#include "vlr/Context.h"

namespace vlr {

MaterialSystem::MaterialSystem(Context& context)
{
    void* handle = nullptr;
    checkStatus(vlrContextCreateMaterialSystem(context.handle(), 0, &handle));
    reset(handle);
}

}  // namespace vlr

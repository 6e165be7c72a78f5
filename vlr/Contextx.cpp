/*
 * Makes the support library's context from a material system's handle and deletes it with
 * vlrxDeleteContext.
 */
#include "vlr/Contextx.h"

#include "vlr/MaterialSystem.h"

namespace vlr {

Contextx::Contextx(MaterialSystem& materialSystem)
{
    _vlrxcontext* handle = nullptr;
    checkStatus(vlrxCreateContext(materialSystem.handle(), 1, &handle));
    reset(handle);
}

Contextx::~Contextx()
{
    if (m_handle != nullptr) {
        const int status = vlrxDeleteContext(m_handle);
        // Clearing the handle before the base destructor runs keeps that destructor from also
        // calling vlrObjectDelete on it.
        m_handle = nullptr;
        if (status != 0) detail::reportFailedDelete("vlrxDeleteContext", status);
    }
}

}  // namespace vlr
